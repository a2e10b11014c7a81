#pragma once
// The confirmation a main window asks before it starts a calculation.

namespace gui::panels {

int RunCalculationConfirmation();

}  // namespace gui::panels
