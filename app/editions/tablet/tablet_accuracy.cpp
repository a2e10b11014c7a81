/*
 * Scores the optical model against the stored works in two passes. The first reads step 0 of each
 * work into the shared history table and keeps the formulas of the works that can be compared; the
 * second has the caller's function predict each formula and adds up the Lab differences per
 * geometry. The sums then become averages and one total, which a separate function formats as a
 * line of text.
 */
#include "app/editions/tablet/tablet_accuracy.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "platform/text/text.h"

namespace app {

TabletAccuracy TabletAccuracySurvey(const TabletPredict& predict) {
  struct Entry {
    int work;
    core::GroupedFormula formula;
  };
  std::vector<Entry> taking_part;
  for (int w = 0; w < core::kWorkCount; ++w) {
    core::AccessHistoryData(w, 0, core::kHistoryRead);
    // This refers to the shared table, which the next read overwrites; the entry therefore takes a
    // copy of the formula.
    const core::GroupedFormula& f = core::HistoryTable[0].Formula;
    const bool has_colorant = std::any_of(std::begin(f.Ids), std::end(f.Ids), [](std::int32_t id) { return id != -1; });
    if (core::WorkTable[w].TargetSpectra[0][0] != 0.0 && has_colorant &&
        core::IsGroupedCoatType(core::WorkTable[w].CoatType))
      taking_part.push_back({w, f});
  }
  core::AccessHistoryData(std::clamp(core::CurrentWork, 0, core::kWorkCount - 1), 0, core::kHistoryRead);

  TabletAccuracy a;
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  std::vector<double> sum(static_cast<std::size_t>(geometries), 0.0);
  auto prediction = std::make_unique<core::AngleSpectra>();
  for (const Entry& e : taking_part) {
    const core::WorkRecord& w = core::WorkTable[e.work];
    *prediction = core::AngleSpectra{};
    if (predict) predict(e.formula, *prediction, w.SubstrateSpectra, w.CoatType);
    for (int g = 0; g < geometries; ++g) {
      const auto at = static_cast<std::size_t>(g);
      sum[at] += core::DeltaEab(core::SpectrumToLab((*prediction)[at]), core::SpectrumToLab(w.TargetSpectra[at]));
    }
  }
  a.works = static_cast<int>(taking_part.size());
  for (int g = 0; g < std::min(geometries, 5) && a.works > 0; ++g)
    a.average[static_cast<std::size_t>(g)] = sum[static_cast<std::size_t>(g)] / a.works;
  // Always over five geometries, whatever the instrument measures.
  for (double v : a.average) a.total += v;
  // Geometries that were not measured count as 0: averages of 1.0, 2.0 and 3.0 over three
  // geometries give 6.0 / 5 = 1.2.
  a.total /= 5.0;
  return a;
}

std::string TabletAccuracyText(const TabletAccuracy& a) {
  return platform::text::Format("TE:%5.2f V0:%5.2f V1:%5.2f V2:%5.2f V3:%5.2f V4:%5.2f", a.total, a.average[0],
                                a.average[1], a.average[2], a.average[3], a.average[4]);
}

}  // namespace app
