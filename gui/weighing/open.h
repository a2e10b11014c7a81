#pragma once
// The weighing dialogs the main windows open.

namespace gui::weighing {

int RunWeighing();
int RunEditionWeighing();

}  // namespace gui::weighing
