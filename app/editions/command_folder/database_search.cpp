#include "app/editions/command_folder/database_search.h"

#include "core/data/state/command_folder_window.h"
#include "core/data/work_tables.h"
#include "engine/recipe/touch_calculation.h"

namespace app::vld {

// The search's own angle weights (the tolerance record's, which the search reads) take the same
// five presets as the job's.
const MatchSearchPolicy kVldSearchPolicy{{70, 0, 100, 0, 90},
                                         true,
                                         {100, 100, 100, 100, 100, 100, 100, 100, 100, 0},
                                         {50, 100, 100, 100, 100, 100, 100, 100, 0, 100},
                                         false,
                                         {1, 2, 3, 4, 5},
                                         true,
                                         true,
                                         true,
                                         true,
                                         true,
                                         true,
                                         true};

namespace {
// A reading whose sparkle grade is missing while its intensity and area are there is searched,
// and stored, with the grade they give: the texture then counts in the search's priorities.
void CompleteCurrentSparkleGrades() {
  if (core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount)
    engine::CompleteSparkleGrades(core::WorkTable[core::CurrentWork].TextureValues);
}
}  // namespace

int SearchAndCorrectCurrentWork(int indicator_style, const std::function<bool()>& correct) {
  core::PanelMessageMode = 2;
  CompleteCurrentSparkleGrades();
  const int made = MatchSearchAndCorrectCurrentWork(kVldSearchPolicy, core::FinishKind, indicator_style == 2, correct);
  core::PanelMessageMode = 0;
  return made;
}

bool CurrentTargetMeasured() {
  return core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount &&
         core::WorkTable[core::CurrentWork].TargetSpectra[0][0] != 0.0;
}

int SearchCurrentWork() {
  core::PanelMessageMode = 1;
  // Unlike the search and correction, the search completes the grades of a measured target only.
  const bool measured = CurrentTargetMeasured();
  if (measured) CompleteCurrentSparkleGrades();
  const int stored = MatchSearchCurrentWork(kVldSearchPolicy, core::FinishKind);
  // Also an entry that could not be read before any output was stored answers as no hit: the
  // request's answer would otherwise hand on empty outputs as found ones.
  core::PanelMessageMode = stored == 0 && measured ? -1 : 0;
  return stored;
}

}  // namespace app::vld
