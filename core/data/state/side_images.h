#pragma once
// The sample images of the two appearance sides: their files (BuildSampleImagePath kind 6,
// "IMV_A…" and "IMV_B…" in the image work folder) and the four loaded slots of each side
// (core::SideImages) with their present flags. Which files fill which slots follows
// MeasureType. User-interface thread only.

#include <cstdint>
#include <string>

#include "core/data/state/measure_sides.h"

namespace core {

inline constexpr int kSideImageSlots = 4;
// 1 where the slot of SideImages holds a loaded image.
extern std::int32_t SideImagePresent[kSideCount][kSideImageSlots];

// The file of image index 0..7 (none, "_M", "_S15", "_S45", "_S75", "_C2", "_C3", "_LAB").
std::string SideImagePath(int side, int index);

// The slot a MeasureType puts image index `index` in, or -1 when it keeps no such image.
// For types 7 and 8 the "_LAB" image takes slot 1 after and instead of the "_C2" image.
int SideImageSlotOf(int measure_type, int index);

// Loads the side's files by MeasureType, each slot emptied before its load and present when
// the load succeeded; a slot the type loads nothing into keeps what it holds.
void LoadSideImages(int side);

// Empties the slots of both sides and clears their flags (the files stay).
void ClearSideImageSlots();

// Deletes the side's image files of indexes 0..`last` (0..6 unless said); a missing file is
// no error.
void DeleteSideImageFiles(int side, int last = 6);

}  // namespace core
