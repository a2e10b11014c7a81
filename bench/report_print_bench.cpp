// The colour-data reports: a 1,000-page print of the metamerism value list (report type 11)
// over 5,000 batches into a PDF file, with the resident memory after the first 100 pages and
// at the end, and one screen page of the same report as the print frame shows it; one screen
// page each of the single-work report (five small graphs with their limits) and of the trend
// items' small graphs.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>

#include "bench/ratio_reporter.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/report_type.h"
#include "core/data/work_tables.h"
#include "gui/graphs/view3d_presets.h"
#include "gui/reports/colour_data_report.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/print/print_job.h"
#include "platform/ui/application.h"

namespace {

// Sets both the set count and the loop that fills the spectra, so it must stay within what
// SpectraTable can hold.
constexpr int kBatches = 5000;

// Resident memory in MB.
double ResidentMb() {
  // Linux gives the figure as text in kB, such as "VmRSS: 204800 kB": substr(6) drops the label,
  // stod skips the blanks and stops before the unit, and the division gives 200. Without the file
  // or the line the result is 0.
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
  return 0;
}

// 5,000 batches of one geometry, each a little lighter than the one before, in batch mode.
void PrepareBatches() {
  core::SettingsBlock.WorkingGeometry.IncidenceTheta[0] = -45.0f;
  core::SettingsBlock.WorkingGeometry.DetectionTheta[0] = 0.0f;
  core::TrendDataSetRecord& t = core::TrendDataSet();
  t.SetCount = kBatches;
  t.GeometryCount = 1;
  t.BandCount = 31;
  // 31 bands from 400 to 700 in steps of 10; BandCount and the inner loop below must agree with
  // this range.
  t.FirstWavelength = 400, t.LastWavelength = 700, t.WavelengthStep = 10;
  t.StandardSet = 0, t.CompareSet = 1, t.CurrentGeometry = 0;
  t.AxisMode = 1;
  t.PageStart = 0, t.PageSize = 10;
  // Band 0 runs from 0.3 in the first batch to about 0.33 in the last, as the factor grows from 1
  // to 1.09998; no value passes 0.55.
  for (int k = 0; k < kBatches; ++k)
    for (int b = 0; b < 31; ++b)
      t.SpectraTable[k][b] = static_cast<float>((0.1 + 0.4 * (1 + std::sin(0.2 * b)) / 2) * (1 + 0.00002 * k));
  core::ReportType = 11;
}

// Written by the print benchmark and read by main after the run; g_print_seconds still at 0 tells
// main that no print was timed.
double g_print_seconds = 0, g_rss_early = 0, g_rss_end = 0;

void BM_ThousandPagePrint(benchmark::State& state) {
  PrepareBatches();
  const int pages = gui::reports::ColourDataPageCount(11);
  const std::filesystem::path pdf = std::filesystem::temp_directory_path() / "orbanth_report_print_bench.pdf";
  for (auto _ : state) {
    // A clock of its own gives main the seconds of the whole job, from opening the PDF to EndDoc.
    const auto start = std::chrono::steady_clock::now();
    auto job = platform::print::PrintJob::ToPdf(pdf, {});
    for (int p = 1; p <= pages; ++p) {
      platform::gfx::Canvas* dc = job->StartPage();
      if (!dc) break;
      gui::reports::DrawColourDataReport(*dc, 11, {p, pages, true}, {1100, 1100}, 1767225600);
      job->EndPage();
      // Read once page 100 is ended; set against the reading at the end, it shows whether memory
      // grows with the pages printed.
      if (p == 100) g_rss_early = ResidentMb();
    }
    job->EndDoc();
    // Both closing readings come after EndDoc, so they include finishing the file, and job is
    // still alive here.
    g_rss_end = ResidentMb();
    g_print_seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  state.counters["pages"] = pages;
  state.SetItemsProcessed(state.iterations());
  std::filesystem::remove(pdf);
}

void BM_ScreenPage(benchmark::State& state) {
  PrepareBatches();
  platform::gfx::Image page = platform::gfx::Image::Create(1100, 1100);
  platform::gfx::Canvas dc(page);
  for (auto _ : state) {
    dc.FillSolidRect(platform::gfx::Rect{0, 0, 1100, 1100}, platform::gfx::RGB(255, 255, 255));
    gui::reports::DrawColourDataReport(dc, 11, {}, {1100, 1100}, 1767225600);
    dc.Flush();
  }
  state.SetItemsProcessed(state.iterations());
}

// Five geometries of the single work compared, limits on, and the trend set in ten cells.
void PrepareDifferences() {
  core::MeasureConditions.GeometryCount = 5;
  core::ColorDiffDataRecord& d = core::ColorDiffData();
  d.Compared = true;
  for (int g = 0; g < 5; ++g) {
    const double lab[3] = {60.0 - 5 * g, 20.0, -10.0};
    // Trial values lie 0.3, 0.6 and 0.9 above the target, a distance of sqrt(0.09 + 0.36 + 0.81) =
    // 1.12, just over the DeltaEab limit of 1 set below.
    for (int k = 0; k < 3; ++k) d.TargetLabCh[g][k] = lab[k], d.TrialLabCh[g][k] = lab[k] + 0.3 * (k + 1);
    for (int b = 0; b < 31; ++b) {
      d.TargetSpectra[g][b] = 0.1 + 0.3 * (1 + std::sin(0.2 * b)) / 2;
      d.TrialSpectra[g][b] = d.TargetSpectra[g][b] * 1.02;
    }
    core::WorkTable[0].Tolerance.DeltaEab[g] = 1;
    core::WorkTable[0].Tolerance.DeltaECmc[g] = 1;
    core::TrendDataSet().Tolerance.DeltaEab[g] = 1;
  }
  core::ColourDiffDisplayMode = 1;
  for (int k = 1; k <= 6; ++k) core::ColorDiffToggles[k] = 1;
  core::View3DState =
      gui::graphs::ViewPresetFor(gui::graphs::kOwnerColourDiff, gui::graphs::ViewButton::kTri, 200)->view;
  // Has to follow the preset, because assigning the whole view would overwrite these scales.
  core::View3DState.scaleX = core::View3DState.scaleY = core::View3DState.scaleZ = 1;
}

// Types 1 and 3 share one preparation and differ only in the type passed to the drawing call.
void ScreenPageOf(benchmark::State& state, int type) {
  PrepareBatches();
  PrepareDifferences();
  platform::gfx::Image page = platform::gfx::Image::Create(1100, 1100);
  platform::gfx::Canvas dc(page);
  for (auto _ : state) {
    dc.FillSolidRect(platform::gfx::Rect{0, 0, 1100, 1100}, platform::gfx::RGB(255, 255, 255));
    gui::reports::DrawColourDataReport(dc, type, {}, {1100, 1100}, 1767225600);
    dc.Flush();
  }
  state.SetItemsProcessed(state.iterations());
}
void BM_ScreenPageType1(benchmark::State& state) { ScreenPageOf(state, 1); }
void BM_ScreenPageType3(benchmark::State& state) { ScreenPageOf(state, 3); }

// One fixed iteration keeps the library from repeating the long print to fill its minimum time,
// and leaves a single set of readings for main.
BENCHMARK(BM_ThousandPagePrint)->Unit(benchmark::kSecond)->Iterations(1)->Repetitions(1);
BENCHMARK(BM_ScreenPage)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenPageType1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ScreenPageType3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  platform::ui::Application::Options options;
  options.headless = true;
  platform::ui::Application app(argc, argv, options);  // fonts for the texts
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  if (g_print_seconds > 0) {
    bench::PrintGoal("Type 11, 1,000 pages to PDF", g_print_seconds, g_print_seconds, "s", "<", 40);
    std::printf("Resident memory after 100 pages %.1f MB, after 1,000 pages %.1f MB\n", g_rss_early, g_rss_end);
  }
  // Each iteration counts as one item, so the rate is pages per second and its inverse the seconds
  // for a page: 40 per second give 0.025, within the goal of 0.05. A rate of 0 prints nothing,
  // which also avoids dividing by zero.
  const double screen = reporter.Rate("BM_ScreenPage");
  if (screen > 0) bench::PrintGoal("Type 11, one screen page", 1 / screen, 1 / screen, "s", "<", 0.05);
  for (const auto& [name, label] : {std::pair{"BM_ScreenPageType1", "Type 1, one screen page"},
                                    std::pair{"BM_ScreenPageType3", "Type 3, one screen page"}}) {
    const double rate = reporter.Rate(name);
    if (rate > 0) bench::PrintGoal(label, 1 / rate, 1 / rate, "s", "<", 0.05);
  }
  return 0;
}
