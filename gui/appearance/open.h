#pragma once
// The appearance dialogs other areas and the main windows open.

namespace gui::appearance {

// Opens the dialog modally, as "Graph -1" and "Color Graph 1" do.
int RunAngleDisplay();
// Opens the dialog modally without a parent, as "Graph -2", "Calibration Data Viewing" and the
// confocal viewer's "Color Graph 2" do. `calibration_view` 0 or 1 is set before it opens;
// any other value keeps what the last caller or opening left.
inline constexpr int kKeepCalibrationView = -1;
int RunSimulation6(int calibration_view = kKeepCalibrationView);
// Opens the dialog modally, as "Simulation1" of the measurement windows does.
int RunSimulation3();

// Opens the dialog modally without a parent, as the primary-data check's "Detail" does.
int RunAngleCheck();

}  // namespace gui::appearance
