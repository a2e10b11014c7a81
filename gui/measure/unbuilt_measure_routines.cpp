/*
 * Answers for routines that can't be run: each one passes its name to a shared helper, which shows
 * a message and returns a fixed code without touching any measurement data.
 */
#include "gui/measure/unbuilt_measure_routines.h"

#include <string>
#include <string_view>

#include "platform/prompt/prompt.h"
#include "platform/ui/dialog.h"

namespace gui::measure {

namespace {

// The default of -1 serves the shader launcher; the dialog runners pass IDCANCEL.
int NotBuilt(std::string_view what, int answer = -1) {
  platform::prompt::MessageBox(std::string(what) + " is not available in this build.", "",
                               platform::prompt::MB_OK | platform::prompt::MB_ICONINFORMATION);
  return answer;
}

}  // namespace

int RunMeasureVarDialog() { return NotBuilt("The BRDF Measure dialog", platform::ui::IDCANCEL); }
int RunColorDifferenceViewer() { return NotBuilt("The Color Difference viewer", platform::ui::IDCANCEL); }
int RunSimulation3() { return NotBuilt("Simulation1", platform::ui::IDCANCEL); }
int RunSimulation4() { return NotBuilt("Simulation2", platform::ui::IDCANCEL); }
int LaunchBrdfShader() { return NotBuilt("The shader viewer"); }
int RunMicroscopeImageViewer() { return NotBuilt("The microscope image viewer", platform::ui::IDCANCEL); }

SideDialogRunners& MeasureSideDialogs() {
  // Created on the first call and shared by all callers, so a runner installed through the
  // reference stays in place until replaced.
  static SideDialogRunners runners;
  return runners;
}

}  // namespace gui::measure
