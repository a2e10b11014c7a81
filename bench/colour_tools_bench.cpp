// The colour tools at their full sizes: the palette's opening over 30,000 entries (colour
// figures, Munsell and PCCS of both sets, both exchange sorts as written; goal under 1 s), a
// palette repaint from its cached chip predictions (goal under 10 ms), the illuminant
// dialog's chromaticity field (180,000 conversions; goal under 20 ms) and the
// characteristics chart over 40,000 items (goal under 60 ms).

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <memory>

#include "bench/ratio_reporter.h"
#include "core/data/settings_block.h"
#include "core/data/state/characteristic_state.h"
#include "core/data/state/palette_state.h"
#include "core/data/work_tables.h"
#include "engine/optics/synthetic_colorants.h"
#include "gui/colourtools/characteristic_items.h"
#include "gui/colourtools/characteristics_dialog.h"
#include "gui/colourtools/illuminant_painters.h"
#include "gui/colourtools/palette_dialog.h"
#include "gui/colourtools/palette_items.h"
#include "platform/ui/application.h"

namespace {

namespace ct = gui::colourtools;

// Entries whose colours sweep the hue circle, with many equal sort keys.
class SweepSource : public ct::PaletteSource {
 public:
  explicit SweepSource(int count) : count_(count) {}
  int Count() override { return count_; }
  bool Flagged(int) const override { return false; }
  // Builds an entry from its index alone, so repeated openings load the same data. Any index
  // succeeds, and only the fields set here are written.
  bool Read(int s, ct::PaletteEntry& entry) override {
    entry.name = "entry";
    // The phase step of 0.065 over 97 values covers about 6.3 radians, one full turn, so entry 97
    // has the same spectra as entry 0. The divisor applies to the sine term only: values stay
    // between 0.05 and 0.55, and higher g flattens the curve around 0.3. The second set (k = 1) is
    // the same curve shifted by 0.1 radian.
    for (int k = 0; k < 2; ++k)
      for (std::size_t g = 0; g < 10; ++g)
        for (std::size_t b = 0; b < 31; ++b)
          entry.spectra[k][g][b] =
              0.3 + 0.25 * std::sin(0.2 * static_cast<double>(b) + (s % 97) * 0.065 + 0.1 * k) / (1.0 + 0.1 * g);
    // Only 13 distinct values, so indices 0, 13 and 26 tie.
    entry.texture[0] = entry.texture[1] = static_cast<float>(s % 13);
    return true;
  }

 private:
  int count_;
};

void BM_PaletteOpening(benchmark::State& state) {
  // Allocated before the loop, so the timing holds the load alone.
  core::PaletteTables.Allocate();
  SweepSource source(core::kPaletteCapacity);
  for (auto _ : state) {
    const ct::PaletteLoadResult r = ct::LoadPaletteItems(source);
    benchmark::DoNotOptimize(r.source_count);
  }
  // One item is a whole opening, not one palette entry, so the inverse of the item rate is the
  // time of an opening.
  state.SetItemsProcessed(state.iterations());
}

void BM_PaletteRepaint(benchmark::State& state) {
  // The library may call this function several times while it settles the iteration count. The
  // static pointer keeps one dialog across those calls, so the setup and the first paint run once
  // and stay outside the timed loop.
  static ct::CZQBasePalett* dlg = nullptr;
  if (!dlg) {
    core::PaletteState.mode = 0;
    dlg = new ct::CZQBasePalett();
    dlg->Create();
    dlg->OnPaint();  // the chip predictions of the page, once
  }
  for (auto _ : state) dlg->OnPaint();
  state.SetItemsProcessed(state.iterations());
}

void BM_ChromaticityField(benchmark::State& state) {
  for (auto _ : state) {
    platform::gfx::Image field = ct::ChromaticityField();
    // Using the width keeps the otherwise unused image from being optimised away.
    benchmark::DoNotOptimize(field.Width());
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_CharacteristicChart(benchmark::State& state) {
  static ct::CharactorMrt* dlg = nullptr;
  if (!dlg) {
    core::CharactorState.source_mode = 1;
    dlg = new ct::CharactorMrt();
    dlg->Create();
    core::CharacteristicTable.Create(ct::kCharacteristicListTable);
    for (int i = 0; i < ct::kCharacteristicListTable; ++i) {
      core::CharacteristicItem& it = core::CharacteristicTable.items[static_cast<std::size_t>(i)];
      for (int g = 0; g < 10; ++g) {
        it.main.lab[g][0] = static_cast<float>(30 + i % 60);
        it.main.lab[g][3] = static_cast<float>(20 + i % 40);
        // 7 and 360 share no factor, so 360 consecutive items take every whole value from 0 to 359
        // before repeating; item 52 gives 364 % 360 = 4.
        it.main.lab[g][4] = static_cast<float>((i * 7) % 360);
        it.main.xyzxy[g][1] = static_cast<float>(10 + i % 70);
        // The multipliers 3, 4 and 5 make the channels differ: item 100 gets 44, 144 and 244.
        for (int c = 0; c < 3; ++c) it.main.rgb[g][c] = (i * (c + 3)) % 256;
      }
      it.main.sparkle = static_cast<float>(i % 9);
    }
    core::CharacteristicTable.count = ct::kCharacteristicListTable;
  }
  // The control lookup is inside the loop and counts towards each paint.
  for (auto _ : state) ct::PaintCharacteristicChart(dlg->GetDlgItem(ct::charactor::kChart));
  state.SetItemsProcessed(state.iterations());
}

}  // namespace

// Sets up the application and the shared colour data before any benchmark runs, since the dialogs
// are built inside the benchmarks.
int main(int argc, char** argv) {
  platform::ui::Application::Options options;
  options.headless = true;
  platform::ui::Application app(argc, argv, options);
  engine::synthetic::SetFiveAngleInstrument();
  engine::synthetic::WritePrimaryData(engine::synthetic::MakeColorantSet(5));
  // Selects work 0, whose illuminant and observer are set next.
  core::CurrentWork = 0;
  core::WorkTable[0].Illuminant = 2;
  core::WorkTable[0].Observer = 1;
  core::SettingsBlock.IlluminantIndexSetting = -1;
  // The goal lines below find their results by these names, so a renamed benchmark needs both
  // places changed.
  benchmark::RegisterBenchmark("BM_PaletteOpening", BM_PaletteOpening)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_PaletteRepaint", BM_PaletteRepaint)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_ChromaticityField", BM_ChromaticityField)->Unit(benchmark::kMillisecond);
  benchmark::RegisterBenchmark("BM_CharacteristicChart", BM_CharacteristicChart)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // Goals are given in seconds, so 0.010 below means 10 ms.
  bench::PrintTimeGoal(reporter, "BM_PaletteOpening", "Palette opening, 30,000 entries", 1.0);
  bench::PrintTimeGoal(reporter, "BM_PaletteRepaint", "Palette repaint from cached chips", 0.010);
  bench::PrintTimeGoal(reporter, "BM_ChromaticityField", "Chromaticity field", 0.020);
  bench::PrintTimeGoal(reporter, "BM_CharacteristicChart", "Characteristics chart, 40,000 items", 0.060);
  benchmark::Shutdown();
  // The exit code does not depend on the goals.
  return 0;
}
