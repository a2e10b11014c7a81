#pragma once
// The term switches of the database export dialog, kept between openings.

#include <cstdint>

namespace core {

// The working copies (entries 0..11 of the text terms used) and the snapshot Reset restores.
extern std::int32_t ExportDialogTermFlags[20];
extern std::int32_t ExportDialogBitmapFlags[5];
struct ExportTermsSnapshot {
  std::int32_t terms[20];
  std::int32_t bitmaps[5];
};
extern ExportTermsSnapshot ExportDialogTermsAtOpen;

}  // namespace core
