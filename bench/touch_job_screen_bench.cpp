// The touch job page (screen three) in simulation mode: one thumb drag move of a formula row
// (the row's amount from the pointer, the prediction of the displayed formula and the
// formulation panel's repaint) against the prediction alone, the step a move cannot do
// without. Synthetic colorants, a two-coat job of three colorants.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>

#include "app/editions/touch/hrw_dialog03.h"
#include "app/editions/touch/touch_bitmaps.h"
#include "app/editions/touch/touch_calc_hooks.h"
#include "bench/ratio_reporter.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/synthetic_colorants.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/application.h"

namespace {

// The code builds a small job in the global work and output tables, opens the job page inside a
// headless host dialog, and times the page's prediction and its mouse-move handler. The access
// object grants every action and ignores load and change notices, so nothing replaces the job that
// was set up. Both benchmarks act on the one page that main publishes through a file-level
// pointer, so state left by one run carries into the next.
class BenchAccess : public app::touch::TouchWorkAccess {
 public:
  bool MayAct() const override { return true; }
  void LoadCurrentWork() override {}
  void WorkChanged() override {}
};

// Not owned: main sets it once the screen is ready and clears it before the screen is destroyed.
app::touch::HRWDialog03* page = nullptr;

void SetUpJob() {
  engine::synthetic::SetFiveAngleInstrument();
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::SettingsBlock.ObserverSetting = 1;
  engine::synthetic::WritePrimaryData(engine::synthetic::MakeColorantSet(20));
  // The ready flag is set directly, since this setup does not call CalculateBaseData.
  core::BaseDataReady.store(1);
  core::ClearWorkSlot(0);
  core::ClearOutputData(0);
  core::ClearHistoryData(0);
  core::CurrentWork = 0;
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 0;
  core::FormulaTotal(w) = 100.0;
  core::OutputRecord& o = core::OutputTable[0];
  // An id of -1 marks an empty place. The formula, the slots and the extra materials are all
  // emptied before the three colorants go in, so no leftover entry takes part in the prediction.
  for (int s = 0; s < core::kGroupedSlots; ++s) o.Formula.Ids[s] = -1, o.Formula.Amounts[s] = 0;
  for (int s = 0; s < core::kSlotCount; ++s) o.Slots.Ids[s] = -1;
  for (int k = 0; k < core::kExtraMaterials; ++k) o.ExtraIds[k] = -1;
  o.Formula.Ids[0] = 2, o.Formula.Amounts[0] = 3.0;
  o.Formula.Ids[1] = 4, o.Formula.Amounts[1] = 1.5;
  o.Formula.Ids[core::kMetallicSlot0] = 1, o.Formula.Amounts[core::kMetallicSlot0] = 8.0;
  // The target is the simulation of the job's own formula, so the stored prediction matches it
  // exactly at the start. The formula must be complete before this call.
  engine::SimulateStoredFormulaReflectance(0, o.Formula, o.Slots, w.TargetSpectra, w.SubstrateSpectra);
  o.PredictedSpectra = w.TargetSpectra;
}

void BM_Prediction(benchmark::State& state) {
  for (auto _ : state) page->PredictDisplayedFormulation();
  state.SetItemsProcessed(state.iterations());
}
// Registered first, so in a default run it measures the formula before the drag changes the first
// row's amount.
BENCHMARK(BM_Prediction)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_KnobDragMove(benchmark::State& state) {
  const auto& layout = *page->Tables().layout;
  const gui::ClickRect cell = page->Tables().row_cells[0];
  // Grab the first row's thumb, then sweep the track back and forth.
  for (int x = layout.row_cell_left; x <= layout.row_cell_right && page->DragTarget() < 0; ++x)
    page->OnLButtonDown(0, {x, cell.top + 5});
  int x = layout.row_cell_left + 20, dx = 1;
  for (auto _ : state) {
    // The pointer moves one pixel per iteration and turns 20 pixels from either end of the cell.
    // With a cell from 100 to 300 it would run from 120 to 280 and back.
    x += dx;
    if (x >= layout.row_cell_right - 20 || x <= layout.row_cell_left + 20) dx = -dx;
    page->OnMouseMove(0, {x, cell.top + 5});
  }
  // Reads 1 if the first row is still being dragged at the end; 0 means the timed moves were not a
  // drag of that row.
  state.counters["dragging"] = page->DragTarget() == 0 ? 1 : 0;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_KnobDragMove)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  platform::ui::Application::Options ui;
  ui.headless = true;
  ui.install_prompter = false;
  int qt_argc = 1;
  platform::ui::Application application(qt_argc, argv, ui);
  platform::prompt::InstallPrompter(std::make_shared<platform::prompt::UnattendedPrompter>([](std::string_view) {}));
  app::touch::RegisterTouchBitmaps();
  SetUpJob();
  static const platform::ui::DialogTemplate kHost{
      1, "", app::touch::kScreenWidth, app::touch::kScreenHeight, "MS UI Gothic", 9, platform::ui::WS_POPUP, {}, true};
  // The page needs a parent window. The host, the access object and the core are declared before
  // the screen, so they outlive it.
  platform::ui::Dialog host(kHost);
  host.Create();
  BenchAccess access;
  app::touch::TouchEditionHooks hooks({});
  app::MainWindowCore core(hooks, app::touch::TouchSetup());
  auto screen = std::make_unique<app::touch::HRWDialog03>(core, access, app::touch::JobScreenHost{}, host);
  screen->Create(host);
  screen->ShowWindow(platform::ui::SW_SHOW);
  screen->OnReset();
  // Set after OnReset, so that the reset does not have the last word on the mode.
  screen->State().SetFormEdit(false);  // simulation mode: every move is predicted
  page = screen.get();

  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  const double move = reporter.TimeOf("BM_KnobDragMove"), prediction = reporter.TimeOf("BM_Prediction");
  if (move > 0.0 && prediction > 0.0)
    std::printf("\nTouch job page: drag move %.2f ms, prediction alone %.2f ms (%.1f x)\n", move * 1e3,
                prediction * 1e3, move / prediction);
  if (move > 0.0)
    bench::PrintGoal("touch job page knob drag move", move * 1e3, 1e3 / reporter.BestRate("BM_KnobDragMove"), "ms", "<",
                     16.0);
  // The shared pointer is cleared before its page is destroyed, so it never dangles.
  page = nullptr;
  screen.reset();
  benchmark::Shutdown();
  return 0;
}
