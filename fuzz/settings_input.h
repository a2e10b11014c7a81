#pragma once
// How a settings input is cut into the block and the password side file.

#include <string_view>

namespace fuzz {

inline constexpr std::string_view kSideFileMark = "\n==orbanth-side-file==\n";

}  // namespace fuzz
