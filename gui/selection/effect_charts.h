#pragma once
// The two effect charts of the correction's selection dialogs: for every marked colorant the
// path its predicted colour takes about the target as its amount steps (ColorantEffectTable,
// FlopEffectTable), and where the trial being corrected lies. The colour-difference strip holds
// three charts (a*-b*, a*-L*, b*-L*), the flop chart image value across and lightness flop up.

#include <cstdint>

#include "core/data/work_tables.h"
#include "platform/ui/window.h"

namespace gui::selection {

struct EffectChartSource {
  int work = 0;
  const std::int32_t (*states)[100] = nullptr;  // [category][colorant] of the lower coat
  // The detail dialog: the marked colorants of the other categories in dark grey.
  int shown_category = -1;
  // The detail dialog: geometries 1..5 of the strip drawn while their flag is set, none past
  // the fifth; null draws every geometry.
  const std::int32_t* angle_flags = nullptr;
};

// The trial being corrected: the history step before the current one, if there is one.
const core::HistoryRecord* CorrectedTrial();

void DrawLabEffectCharts(platform::ui::Window panel, const EffectChartSource& source);
void DrawFlopEffectChart(platform::ui::Window panel, const EffectChartSource& source);

}  // namespace gui::selection
