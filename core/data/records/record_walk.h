#pragma once
// One description of a record's layout serves both directions: a walk over the fields
// with an Unpack visitor reads them, the same walk with a Pack visitor writes them, so the
// two cannot drift apart.

#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/bytes/bytes.h"

namespace core::record_walk {

struct Unpack {
  platform::bytes::ByteReader r;
  void I16(std::size_t o, std::int16_t& v) { v = r.I16(o); }
  void I32(std::size_t o, std::int32_t& v) { v = r.I32(o); }
  void F32(std::size_t o, float& v) { v = r.F32(o); }
  void F64(std::size_t o, double& v) { v = r.F64(o); }
  void U8(std::size_t o, std::uint8_t& v) { v = r.U8(o); }
  void I8AsI32(std::size_t o, std::int32_t& v) { v = r.I8(o); }  // signed byte widened
  void I16AsI32(std::size_t o, std::int32_t& v) { v = r.I16(o); }
  void F32AsF64(std::size_t o, double& v) { v = r.F32(o); }  // float widened
  // `width` bytes copied as they stand (texts, blocks).
  void Raw(std::size_t o, void* p, std::size_t width) {
    r.RawInto(o, std::span<std::uint8_t>(static_cast<std::uint8_t*>(p), width));
  }
};

struct Pack {
  platform::bytes::ByteWriter w;
  void I16(std::size_t o, std::int16_t v) { w.I16(o, v); }
  void I32(std::size_t o, std::int32_t v) { w.I32(o, v); }
  void F32(std::size_t o, float v) { w.F32(o, v); }
  void F64(std::size_t o, double v) { w.F64(o, v); }
  void U8(std::size_t o, std::uint8_t v) { w.U8(o, v); }
  void I8AsI32(std::size_t o, std::int32_t v) { w.I8(o, static_cast<std::int8_t>(v)); }
  void I16AsI32(std::size_t o, std::int32_t v) { w.I16(o, static_cast<std::int16_t>(v)); }
  void F32AsF64(std::size_t o, double v) { w.F32(o, static_cast<float>(v)); }
  void Raw(std::size_t o, const void* p, std::size_t width) {
    w.Raw(o, std::span<const std::uint8_t>(static_cast<const std::uint8_t*>(p), width));
  }
};

// Arrays of a field type at a stride of its size.
template <class Io, class T, std::size_t N>
void I16s(Io& io, std::size_t o, T (&v)[N]) {
  for (std::size_t i = 0; i < N; ++i) io.I16(o + 2 * i, v[i]);
}
template <class Io, class T, std::size_t N>
void I32s(Io& io, std::size_t o, T (&v)[N]) {
  for (std::size_t i = 0; i < N; ++i) io.I32(o + 4 * i, v[i]);
}
template <class Io, class T, std::size_t N>
void F32s(Io& io, std::size_t o, T (&v)[N]) {
  for (std::size_t i = 0; i < N; ++i) io.F32(o + 4 * i, v[i]);
}
template <class Io, class T, std::size_t N>
void F64s(Io& io, std::size_t o, T (&v)[N], std::size_t count = N) {
  for (std::size_t i = 0; i < count && i < N; ++i) io.F64(o + 8 * i, v[i]);
}
template <class Io, class T, std::size_t N>
void U8s(Io& io, std::size_t o, T (&v)[N]) {
  for (std::size_t i = 0; i < N; ++i) io.U8(o + i, v[i]);
}
template <class Io, class T, std::size_t N>
void I8sAsI32(Io& io, std::size_t o, T (&v)[N], std::size_t count = N) {
  for (std::size_t i = 0; i < count && i < N; ++i) io.I8AsI32(o + i, v[i]);
}
// A geometry-major block of spectra (double[10][31]).
template <class Io, class S>
void Spectra(Io& io, std::size_t o, S& spectra) {
  for (std::size_t g = 0; g < 10; ++g)
    for (std::size_t b = 0; b < 31; ++b) io.F64(o + (31 * g + b) * 8, spectra[g][b]);
}
// The grouped formula of the work, output and history records: identifiers (int32 6+3+3+3)
// at `ids`, amounts (double 6+3+3+3) at `amounts`.
template <class Io, class F>
void Grouped(Io& io, std::size_t ids, std::size_t amounts, F& formula) {
  for (std::size_t i = 0; i < 15; ++i) io.I32(ids + 4 * i, formula.Ids[i]);
  for (std::size_t i = 0; i < 15; ++i) io.F64(amounts + 8 * i, formula.Amounts[i]);
}

}  // namespace core::record_walk
