#pragma once
// The QR-picture library of the touch edition's labels: "QRBmp.dll" exports the drawing call
// by ordinal only (3). Linux libraries have no ordinals, so the stand-in (libqrbmp.so, built
// on libqrencode) exports it under the name below and callers look it up by that name.
//
// Plain C shape, as it crosses a library boundary.

extern "C" {
// Draws the QR code of `text` (a zero-terminated byte string) into a bitmap file at `path`;
// 0 when the file was written, otherwise the library's own failure code.
typedef int QrBmpMakeFn(const char* text, const char* path);
}

namespace platform::vendor {

inline constexpr const char* kQrBmpLibrary = "QRBmp.dll";
inline constexpr const char* kQrBmpOrdinal3 = "QRBmpOrdinal3";

}  // namespace platform::vendor
