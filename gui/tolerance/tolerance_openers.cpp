#include "gui/tolerance/tolerance_openers.h"

#include "core/data/target_files.h"
#include "core/data/work_tables.h"
#include "gui/tolerance/tolerance_dialog.h"
#include "platform/ui/styles.h"

namespace gui::tolerance {

int EditWorkTolerance(int work) {
  if (work < 0 || work >= core::kWorkCount) return -1;
  core::WorkRecord& w = core::WorkTable[work];
  core::ToleranceRecord edited = w.Tolerance;
  const int answer = RunToleranceEditor(edited, {&w.TargetSpectra, w.Illuminant, w.Observer});
  if (answer == platform::ui::IDOK) {
    w.Tolerance = edited;
    core::AccessTargetData(work, core::kTargetWrite);
  }
  return answer;
}

}  // namespace gui::tolerance
