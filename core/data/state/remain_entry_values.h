#pragma once
// The working values of the hand-typed remaining-paint entry (dialog 406): they outlive the
// dialog, and each start of the dialog sets them again from the weighing job. User-interface
// thread.

#include <cstdint>

namespace core {

struct RemainEntryRecord {
  float CupEntry[2];    // the empty cup of the first (or only) layer, then of the second
  float TotalEntry[2];  // the cup with the paint left, by layer as above
  std::int32_t PictureDrawn;
};

extern RemainEntryRecord RemainEntryValues;

}  // namespace core
