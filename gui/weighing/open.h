#pragma once
// The weighing dialogs the main windows open.

namespace gui::weighing {

// The guided weighing of WeighingJob (CWeighingDlg) and the eight-language edition's weighing,
// modally; the dialog's result.
int RunWeighing();
int RunEditionWeighing();

}  // namespace gui::weighing
