#pragma once
// MainWindowTitle: the caption of the running main window, for the reports that print it.
// The main windows write it whenever they set their caption. User-interface thread.

#include <string_view>

namespace core {

inline constexpr int kMainWindowTitleSize = 256;

extern char MainWindowTitle[kMainWindowTitleSize];

// Stores `caption`, cut to 255 characters and always terminated.
void SetMainWindowTitle(std::string_view caption);

}  // namespace core
