#include "gui/measured/unbuilt_dialogs.h"

#include <string>
#include <string_view>

#include "platform/prompt/prompt.h"
#include "platform/ui/dialog.h"

namespace gui::measured {

namespace {

int NotBuilt(std::string_view what) {
  platform::prompt::MessageBox(std::string(what) + " is not available in this build.", "",
                               platform::prompt::MB_OK | platform::prompt::MB_ICONINFORMATION);
  return platform::ui::IDCANCEL;
}

}  // namespace

int RunIlluminantDialog() { return NotBuilt("The light-source settings"); }
int RunColourPalette() { return NotBuilt("The colour palette"); }
int RunColourCoordinate3d() { return NotBuilt("The 3D colour coordinate view"); }
int RunColourDifference3d() { return NotBuilt("The 3D colour difference view"); }
int RunColourDifferenceTrend() { return NotBuilt("The colour-difference trend"); }
int RunCharacteristicsDialog() { return NotBuilt("The colorant characteristics"); }
int RunDatabaseEntryEditor() { return NotBuilt("The database entry editor"); }
int RunExportOptions() { return NotBuilt("The export options"); }

}  // namespace gui::measured
