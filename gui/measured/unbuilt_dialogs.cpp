/*
 * Answers each of these dialog entry points with ReportNotBuilt and a text that names the feature,
 * and returns its result as the dialog's code. Some callers compare that code with IDOK, so it
 * decides whether they go on.
 */
#include "gui/measured/unbuilt_dialogs.h"

#include "gui/common/not_built.h"

namespace gui::measured {

int RunIlluminantDialog() { return ReportNotBuilt("The light-source settings"); }
int RunColourPalette() { return ReportNotBuilt("The colour palette"); }
int RunColourCoordinate3d() { return ReportNotBuilt("The 3D colour coordinate view"); }
int RunColourDifference3d() { return ReportNotBuilt("The 3D colour difference view"); }
int RunColourDifferenceTrend() { return ReportNotBuilt("The colour-difference trend"); }
int RunCharacteristicsDialog() { return ReportNotBuilt("The colorant characteristics"); }
int RunDatabaseEntryEditor() { return ReportNotBuilt("The database entry editor"); }
int RunExportOptions() { return ReportNotBuilt("The export options"); }

}  // namespace gui::measured
