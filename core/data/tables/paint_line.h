#pragma once
// The data folder of each paint line (PaintLine, command_loop.h): installation data, fixed
// at build time. The command-file window's start-up takes its data folder from here and the
// demo data generator writes that folder.

#include <array>
#include <string_view>

namespace core {

// One drive path of at most 32 characters per paint line 0..4.
inline constexpr std::array<std::string_view, 5> PaintLineFolders = {
    "C:\\Corvane\\Line1", "C:\\Corvane\\Line2", "C:\\Corvane\\Line3", "C:\\Corvane\\Line4", "C:\\Corvane\\Line5"};

}  // namespace core
