#pragma once
// What the parts of the touch job page share, read by them only: the screen itself
// (touch_job_screen.cpp), its weighings (touch_job_weighing.cpp), its steps
// (touch_job_steps.cpp) and its painting (touch_job_painting.cpp). The step record's words as
// the page reads them, the quantity a can starts from, the rows' names and the page's geometry
// that both its template and its painting place things by.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/touch_state.h"
#include "core/data/work_tables.h"
#include "engine/recipe/batch_amounts.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/touch_job_state.h"
#include "gui/common/picture_face.h"

namespace app::touch::job_page {

// The weigh state of a step's can: the (base or only) can in SideInt16[1], where the other
// editions keep their one "weighed" word, the top can in SideInt16[0].
inline std::int16_t& WeighState(core::HistoryRecord& h, int can) { return h.SideInt16[can == 0 ? 1 : 0]; }
inline int WeighState(const core::HistoryRecord& h, int can) { return h.SideInt16[can == 0 ? 1 : 0]; }

inline int Language() { return core::CurrentLanguage; }

inline bool WorkInDbEdit() { return core::WorkDbMode[static_cast<std::size_t>(core::CurrentWork)] == 2; }

// What a can's first batch starts with: the target (remake) or the batch size of the
// settings' code, else the smallest batch of the target. The screen keeps it as a float, so a
// typed target such as 333.3 g starts the rows from its single-precision value.
inline double FirstQuantity(bool append, double target, int code) {
  if (!append) return static_cast<float>(target);
  return code != 0 ? static_cast<double>(engine::BatchSizeForCode(static_cast<unsigned>(code)))
                   : static_cast<float>(engine::MinimumBatchAmount(target));
}

inline std::string FieldText(const char* field, std::size_t width) {
  return std::string(field, ::strnlen(field, width));
}

// The job's coat type (or `coat` when given), mode and can targets as the rows' state takes them.
inline void SetJobOf(engine::TouchJobState& state, int cans, int coat = -1) {
  core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  const double top = engine::BatchSize(w), base = engine::BaseBatchSize(w);
  state.SetJob(coat != -1 ? coat : w.CoatType, w.CorrectionType != 0, cans == 2 ? base : top, cans == 2 ? top : 0);
}

// Additive rows hold materials of the flop-control list, under their names there.
inline int NameTable(int category) { return category == engine::kAdditiveRow ? core::kFlopControl : category; }

inline std::string ColorantText(int category, int id) {
  const int table = NameTable(category);
  if (id < 0 || id >= core::kColorantSlots || table < 0 || table >= core::kColorantCategories) return {};
  return FieldText(core::ColorantName[table][id], 64);
}

// Screen three's picture has twenty row sliders, the work screen's twenty-eight; the amount cell
// of each, the rows' release areas.
inline constexpr std::array<gui::ClickRect, 20> kScreenThreeCells = {{
    {1049, 77, 1139, 97},   {1049, 99, 1139, 119},  {1049, 121, 1139, 140}, {1049, 142, 1139, 162},
    {1049, 164, 1139, 184}, {1049, 186, 1139, 206}, {1049, 208, 1139, 228}, {1049, 230, 1139, 249},
    {1049, 251, 1139, 271}, {1049, 273, 1139, 293}, {1049, 295, 1139, 315}, {1049, 317, 1139, 337},
    {1049, 339, 1139, 358}, {1049, 360, 1139, 380}, {1049, 382, 1139, 402}, {1049, 404, 1139, 424},
    {1049, 426, 1139, 446}, {1049, 448, 1139, 467}, {1049, 469, 1139, 489}, {1049, 491, 1139, 513},
}};

// Screen three's one total stands after its caption right of the knobs.
inline constexpr int kScreenThreeTotalCaptionY = 520;

}  // namespace app::touch::job_page
