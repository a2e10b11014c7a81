#include "database/series_kinds.h"

#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"

namespace database {

namespace {

bool SeriesColorant(int category, int id) {
  return id >= 0 && id < core::kColorantSlots && core::ColorantName[category][id][0] == '4';
}

// One-coat and two-coat marker additives of paint lines 4 and 5.
bool Markers(int line, int& one_coat, int& two_coat) {
  if (line != 4 && line != 5) return false;
  one_coat = line == 4 ? 7 : 5;
  two_coat = line == 4 ? 6 : 4;
  return true;
}

}  // namespace

bool PaintLineWithoutSolidKinds(int line) { return line == 3 || line == 6 || line == 7 || line == 8; }

int TrialLacksSeriesColorant() {
  const int chosen = core::CurrentOutput;
  if (chosen < 0 || chosen >= core::kOutputCount) return -1;
  core::OutputRecord& o = core::OutputTable[chosen];
  int coat = database::OutputCoatType(o);
  // A candidate of a run that records no coat type was made for the work's.
  if (coat == -1) coat = engine::CurrentJob().CoatType;
  if (!core::IsSolid(coat)) return -1;
  int one_coat, two_coat;
  if (Markers(core::CurrentPaintSystem, one_coat, two_coat)) {
    for (const std::int16_t id : o.ExtraIds) {
      if (id == one_coat) return 0;
      if (id == two_coat) return 1;
    }
    return 1;
  }
  for (int i = 0; i < core::kAbsorptionSlots; ++i)
    if (SeriesColorant(core::kAbsorption, o.Formula.Ids[i])) return 0;
  for (int i = 0; i < core::kEffectSlots; ++i)
    if (SeriesColorant(core::kFlopControl, o.Formula.Ids[core::kFlopSlot0 + i])) return 0;
  return 1;
}

bool StepHasSeries(const DBStepRecord& step, const DBSlotView& slots, const DBCommentRecord& comment) {
  int one_coat, two_coat;
  if (Markers(core::CurrentPaintSystem, one_coat, two_coat)) {
    for (const std::int16_t id : comment.auxMaterialIds)
      if (id == one_coat) return true;
    return false;
  }
  // Every code above 99 is stored in the slot form, not only 104 and 105: read as grouped
  // ids, the slot bytes of a 108 or 109 step would name colorants it does not use.
  if (step.coatCode >= database::kSlotViewCoatCodes) {
    for (int s = 0; s < database::kDBSlots; ++s) {
      if (slots.slotClass[s] == 0 && SeriesColorant(core::kAbsorption, slots.slotIds[s])) return true;
      if (slots.slotClass[s] == 3 && SeriesColorant(core::kFlopControl, slots.slotIds[s])) return true;
    }
    return false;
  }
  for (int i = 0; i < 6; ++i)
    if (SeriesColorant(core::kAbsorption, step.absorptionIds[i])) return true;
  for (int i = 0; i < 3; ++i)
    if (SeriesColorant(core::kFlopControl, step.flopIds[i])) return true;
  return false;
}

}  // namespace database
