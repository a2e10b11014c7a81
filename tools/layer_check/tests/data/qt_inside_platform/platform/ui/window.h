#pragma once
// The platform's window, without Qt in its interface.

namespace platform::ui {

void Show();

}  // namespace platform::ui
