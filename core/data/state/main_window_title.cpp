/*
 * Keeps the main window's caption in one fixed buffer, which is empty until the first call of the
 * setter and overwritten by each later one.
 */
#include "core/data/state/main_window_title.h"

#include "platform/text/text.h"

namespace core {

char MainWindowTitle[kMainWindowTitleSize] = {};

void SetMainWindowTitle(std::string_view caption) { platform::text::CopyToField(caption, MainWindowTitle); }

}  // namespace core
