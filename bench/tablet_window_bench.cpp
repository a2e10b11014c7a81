// The tablet main window: "Search" over a stored database of 40,000 entries to its painted
// formula panel, against the colour search of the three sets alone; a database search's ranking of 40,000 hits down to
// the 20 outputs and the formula panel painted (only the 20 best are ordered: the exchange sort stops after 20 passes,
// and each output is written once), and one repaint of the colour-difference graph with its hue field rendered once for
// the panel's size.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <numeric>
#include <vector>

#include "app/editions/tablet/tablet_search.h"
#include "app/mainwindow/tools/search_rank.h"
#include "app/mainwindow/tools/set_search.h"
#include "bench/ratio_reporter.h"
#include "bench/window_search_set.h"
#include "core/data/work_tables.h"
#include "gui/panels/tablet_difference_graph.h"
#include "gui/panels/tablet_panels.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/application.h"

namespace {

constexpr int kHits = 40000;
constexpr int kOutputs = 20;

// 40,000 hits with scores in a scrambled order.
const database::DBHitTableRecord& Hits() {
  static const auto table = [] {
    auto t = std::make_unique<database::DBHitTableRecord>();
    t->count = kHits;
    for (int i = 0; i < kHits; ++i) {
      t->entry[i] = i;
      t->step[i] = static_cast<std::int16_t>(i % 10);
      t->set_code[i] = static_cast<std::int16_t>(i % 3);
      t->score[i] = static_cast<double>((static_cast<long long>(i) * 7919) % 100003) / 1000.0;
    }
    return t;
  }();
  return *table;
}

void BM_SearchToPainted(benchmark::State& state) {
  auto hits = std::make_unique<database::DBHitTableRecord>();
  platform::gfx::Image panel = platform::gfx::Image::Create(430, 660);
  platform::gfx::Canvas dc(panel);
  gui::panels::TabletFormulaView view;
  view.batch = 1000.0;
  for (auto _ : state) {
    *hits = Hits();
    app::StoreBestHits(*hits, kOutputs, [&](int m) {
      core::OutputRecord& o = core::OutputTable[m];
      o.Formula.Ids[0] = hits->entry[m] % 100;
      o.Formula.Amounts[0] = hits->score[m];
      return true;
    });
    view.formula = core::OutputTable[0].Formula;
    gui::panels::PaintTabletFormulaPanel(dc, {0, 0, 430, 660}, view);
    dc.Flush();
  }
  state.SetItemsProcessed(state.iterations());
}

// The least a ranking can do: the same copy and the 20 best by a library partial sort.
void BM_PartialSortReference(benchmark::State& state) {
  auto hits = std::make_unique<database::DBHitTableRecord>();
  std::vector<int> order(kHits);
  for (auto _ : state) {
    *hits = Hits();
    std::iota(order.begin(), order.end(), 0);
    std::partial_sort(order.begin(), order.begin() + kOutputs, order.end(),
                      [&](int a, int b) { return hits->score[a] < hits->score[b]; });
    benchmark::DoNotOptimize(order.data());
  }
  state.SetItemsProcessed(state.iterations());
}

gui::panels::TabletDifferenceInput Pair() {
  gui::panels::TabletDifferenceInput in;
  in.geometry_count = 6;
  for (int g = 0; g < 6; ++g) {
    in.target[g] = {50.0 - 4 * g, 3.0, -2.0};
    in.sample[g] = {51.0 - 4 * g, 4.5, -1.0 + 0.3 * g};
  }
  return in;
}

void BM_DifferenceRepaint(benchmark::State& state) {
  gui::panels::TabletDifferenceField field;
  platform::gfx::Image panel = platform::gfx::Image::Create(330, 330);
  platform::gfx::Canvas dc(panel);
  const auto in = Pair();
  for (auto _ : state) {
    gui::panels::PaintTabletDifferenceGraph(dc, {330, 330}, in, field);
    dc.Flush();
  }
  state.SetItemsProcessed(state.iterations());
}

// The repaint with the field rendered again each time (40,000 Lab conversions).
void BM_DifferenceRepaintUncached(benchmark::State& state) {
  platform::gfx::Image panel = platform::gfx::Image::Create(330, 330);
  platform::gfx::Canvas dc(panel);
  const auto in = Pair();
  for (auto _ : state) {
    gui::panels::TabletDifferenceField field;
    gui::panels::PaintTabletDifferenceGraph(dc, {330, 330}, in, field);
    dc.Flush();
  }
  state.SetItemsProcessed(state.iterations());
}

// "Search" over a stored database of 40,000 entries: the three sets searched, every hit
// scored again from its stored step, the 20 best written as outputs once, the formula panel
// painted.
void BM_DatabaseSearchToPainted(benchmark::State& state) {
  const bench::WindowSearchSet& set = bench::BuildWindowSearchSet();
  platform::gfx::Image panel = platform::gfx::Image::Create(430, 660);
  platform::gfx::Canvas dc(panel);
  gui::panels::TabletFormulaView view;
  view.batch = 1000.0;
  int stored = 0;
  for (auto _ : state) {
    core::WorkTable[0].TargetSpectra = set.target;
    stored = app::TabletSearchToOutputs(0, {});
    view.formula = core::OutputTable[0].Formula;
    gui::panels::PaintTabletFormulaPanel(dc, {0, 0, 430, 660}, view);
    dc.Flush();
  }
  state.counters["hits"] = database::DBHitTable.count;
  state.counters["outputs"] = stored;
  state.SetItemsProcessed(state.iterations());
}

// The colour search of the same three sets alone.
void BM_SetSearchReference(benchmark::State& state) {
  const bench::WindowSearchSet& set = bench::BuildWindowSearchSet();
  for (auto _ : state) {
    core::WorkTable[0].TargetSpectra = set.target;
    benchmark::DoNotOptimize(app::SearchAllSets({1, app::TabletSearchFilter(0), 4, -1}));
  }
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_SearchToPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DatabaseSearchToPainted)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SetSearchReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PartialSortReference)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DifferenceRepaint)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DifferenceRepaintUncached)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  platform::ui::Application::Options options;
  options.headless = true;
  platform::ui::Application app(argc, argv, options);  // fonts for the texts
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  bench::RemoveWindowSearchSet();
  const double search = reporter.Rate("BM_SearchToPainted"), reference = reporter.Rate("BM_PartialSortReference");
  if (search > 0) {
    bench::PrintGoal("Search to painted, 40,000 hits to 20 outputs", 1 / search,
                     1 / reporter.BestRate("BM_SearchToPainted"), "s", "<", 0.3);
    if (reference > 0) std::printf("Search to painted / partial-sort reference: %.2f\n", reference / search);
  }
  const double db = reporter.Rate("BM_DatabaseSearchToPainted"), sets = reporter.Rate("BM_SetSearchReference");
  if (db > 0) {
    bench::PrintGoal("Database search to painted, 40,000 entries to 20 outputs", 1 / db,
                     1 / reporter.BestRate("BM_DatabaseSearchToPainted"), "s", "<", 0.3);
    if (sets > 0) std::printf("Database search to painted / colour search of the sets alone: %.2f\n", sets / db);
  }
  const double repaint = reporter.Rate("BM_DifferenceRepaint"),
               uncached = reporter.Rate("BM_DifferenceRepaintUncached");
  if (repaint > 0) {
    bench::PrintGoal("Difference graph repaint, 330x330", 1 / repaint, 1 / reporter.BestRate("BM_DifferenceRepaint"),
                     "s", "<", 0.01);
    if (uncached > 0)
      std::printf("Difference graph repaint, rendered field / cached field: %.2f\n", repaint / uncached);
  }
  return 0;
}
