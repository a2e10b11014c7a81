#pragma once
// The paint line that the command-file installation serves, and the data folder of each
// line. Program data, never changed at run time: the command-file window's start-up takes
// its data folder from here and the demo data generator writes that folder.

#include <array>
#include <string_view>

namespace core {

// 0..4; it also numbers the protocol's command and output folders (PaintLine + 1).
inline constexpr int PaintLine = 3;

// One drive path of at most 32 characters per paint line.
inline constexpr std::array<std::string_view, 5> PaintLineFolders = {
    "C:\\Corvane\\Line1", "C:\\Corvane\\Line2", "C:\\Corvane\\Line3", "C:\\Corvane\\Line4", "C:\\Corvane\\Line5"};

static_assert(PaintLine >= 0 && PaintLine < static_cast<int>(PaintLineFolders.size()));

}  // namespace core
