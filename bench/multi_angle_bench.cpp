// The multi-angle viewer over 15,000 hits (1,500 entries of ten steps): building its data set
// from the database as its opening does, and one repaint of modes A, B, C and D as a drag
// step makes it (the view turned by one degree, 898 x 1004 picture).

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "core/data/records/data_paths.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/database_set.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/work_tables.h"
#include "database/store/db_records.h"
#include "database/store/search_types.h"
#include "gui/colordiff/multi_angle_data.h"
#include "gui/colordiff/multi_angle_dialog.h"
#include "platform/fs/fs.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/application.h"

namespace {

// Times the multi-angle viewer's data set build and its repaint in four modes against fixed
// limits. BuildSet writes the database files directly as records and points the shared hit table
// at them; every benchmark calls it first. BM_MultiAngleDataSet fills the shared data set from
// those files, and ModeDragStep reuses that set or builds it if it is still empty, so a mode can
// also be run alone. main turns the rates into seconds and removes the temporary folder.
constexpr int kEntries = 1500, kSteps = 10;

// A bell curve over the bands on a floor of 0.03, with its peak between bands 8 and 24 and a
// height of 0.1 to 0.6. Dividing by 1 + 0.4 g darkens it with the angle: factor 1 at g = 0, about
// 0.56 at g = 2 and 0.38 at g = 4. Only five angles are filled; the rest stay zero.
core::AngleSpectra Sample(std::mt19937_64& rng, double lift) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const double centre = 8 + 16 * u(rng), level = 0.1 + 0.5 * u(rng);
  core::AngleSpectra a{};
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) {
      const double x = (b - centre) / 6.0;
      a[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] =
          lift * (0.03 + level * std::exp(-x * x)) / (1.0 + 0.4 * g);
    }
  return a;
}

// The set and its hits, written once.
void BuildSet() {
  static bool built = false;
  if (built) return;
  built = true;
  // main builds the same path again to delete the folder, so the two expressions must stay alike.
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("orbanth_multi_angle_bench_" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  std::filesystem::create_directories(root);
  platform::fs::SetDriveRoot(root);
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::MeasureConditions.GeometryCount = 5;
  core::DataFolder = "C:\\Orbanth\\Bench";
  core::BuildDataPaths();
  const std::string folder = core::DataFolder + "\\DataBase\\";
  std::filesystem::create_directories(platform::fs::HostPath(folder));
  // DBT.dat and DBH.dat are missing from this list because they are created below, when they are
  // opened as record files.
  for (const char* f : {"DBH2.dat", "DBH3.dat", "DBCM.dat", "DBT2.dat"})
    platform::fs::WriteFileAtomically(folder + f, std::string_view());
  std::mt19937_64 rng(47101);
  platform::fs::RecordFile dbt, dbh;
  dbt.Open(folder + "DBT.dat", database::kDBIndexRecordSize, platform::fs::RecordFile::Access::ReadWriteCreate);
  dbh.Open(folder + "DBH.dat", database::kDBHeaderRecordSize, platform::fs::RecordFile::Access::ReadWriteCreate);
  // Static, which keeps the record off the stack; it is therefore cleared by hand for each entry.
  static database::DBHeaderRecord header;
  std::vector<std::uint8_t> header_bytes(database::kDBHeaderRecordSize), index_bytes(database::kDBIndexRecordSize);
  std::vector<std::uint8_t> step_bytes(database::kDBStepRecordSize);
  database::ClearHitTable();
  for (int e = 0; e < kEntries; ++e) {
    const core::AngleSpectra standard = Sample(rng, 1.0);
    std::memset(&header, 0, sizeof header);
    std::snprintf(header.headerText3, 64, "COLOUR %05d", e);
    // The loop covers ten angles although Sample fills five, so angles 5 to 9 are stored as zeros.
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b)
        header.targetSpectra[g][b] =
            static_cast<float>(standard[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)]);
    std::fill(header_bytes.begin(), header_bytes.end(), 0);
    database::PackHeaderRecord(header, header_bytes);
    // WriteAt takes a byte offset, while Write further down takes a record number. Both put entry
    // e at record e of its file, and the steps' entry numbers rely on that.
    dbh.WriteAt(static_cast<std::uint64_t>(e) * database::kDBHeaderRecordSize, header_bytes);
    database::DBIndexRecord index{};
    index.entryId = e;
    database::PackIndexRecord(index, index_bytes);
    dbt.Write(static_cast<std::uint64_t>(e), index_bytes);
    char name[32];
    // Each entry has a step file of its own, named by its number: entry 42 goes to
    // DB000000042.dat, with its ten steps as records 0 to 9.
    std::snprintf(name, sizeof name, "DB%09d.dat", e);
    platform::fs::RecordFile file;
    file.Open(folder + name, database::kDBStepRecordSize, platform::fs::RecordFile::Access::ReadWriteCreate);
    for (int s = 0; s < kSteps; ++s) {
      database::DBStepRecord step{};
      // The steps are the standard scaled from 0.97 to 1.024; step 5 comes out at 1.0 and so
      // practically matches it, while the others are darker or lighter.
      const double lift = 0.97 + 0.006 * s;
      for (int g = 0; g < 10; ++g)
        for (int b = 0; b < 31; ++b)
          step.trialSpectra[g][b] =
              static_cast<float>(standard[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] * lift);
      step.status = 1;
      std::fill(step_bytes.begin(), step_bytes.end(), 0);
      database::PackStepRecord(step, step_bytes);
      file.Write(static_cast<std::uint64_t>(s), step_bytes);
      // Hits lie entry by entry: entry 1499, step 9 is hit 14999, the last one.
      const int h = e * kSteps + s;
      database::DBHitTable.entry[h] = e;
      database::DBHitTable.step[h] = static_cast<std::int16_t>(s);
      database::DBHitTable.set_code[h] = 0;
    }
  }
  database::DBHitTable.count = kEntries * kSteps;
  // Closed here so that the index and header files are complete before a benchmark reads them.
  dbt.Close();
  dbh.Close();
  core::CurrentWork = 0;
  core::WorkTable[0].Illuminant = 2;
  core::WorkTable[0].Observer = 1;
  core::DBSetSelector = 0;
}

// Each iteration rebuilds the same shared set from the database. The set is left filled
// afterwards, which spares the mode benchmarks their own build.
void BM_MultiAngleDataSet(benchmark::State& state) {
  BuildSet();
  for (auto _ : state) {
    gui::colordiff::BuildMultiAngleDataSet(gui::colordiff::CurrentMultiAngleConditions(), core::MultiAngleDataSet());
    benchmark::DoNotOptimize(core::MultiAngleDataSet().RecordCount);
  }
  state.counters["records"] = core::MultiAngleDataSet().RecordCount;
  state.SetItemsProcessed(state.iterations());
}

// The common body of the four mode benchmarks. Google Benchmark may call it several times while it
// looks for an iteration count, so the switches and the view are set again on each call and every
// call starts from the same view.
void ModeDragStep(benchmark::State& state, int mode) {
  BuildSet();
  // Skipped when the set already holds records; either way the build stays outside the timed loop.
  if (core::MultiAngleDataSet().RecordCount == 0)
    gui::colordiff::BuildMultiAngleDataSet(gui::colordiff::CurrentMultiAngleConditions(), core::MultiAngleDataSet());
  for (int& t : core::ColorDiffToggles) t = 1;
  for (int f = 0; f < 5; ++f) core::ColorDiff2AngleSwitches[f] = 1;
  core::ColorDiffAutoScale = 1;
  core::ColourDiffDisplayMode = mode;
  // Modes 2 and 3 have starting views of their own; modes 0 and 1 share the last one.
  core::View3DState = mode == 3   ? core::View3DStateRecord{-150, -150, -150, 1, 1, 1, 15, 0, -45, 1500}
                      : mode == 2 ? core::View3DStateRecord{0, 0, -750, 1, 1, 1, 15, 0, -45, 5000}
                                  : core::View3DStateRecord{0, 0, 0, 1, 1, 1, 15, 0, -45, 6000};
  platform::gfx::Image picture = platform::gfx::Image::Create(898, 1004);
  platform::gfx::Canvas dc(picture);
  for (auto _ : state) {
    // Turning the view before each paint means that consecutive iterations do not draw the same
    // picture.
    core::View3DState.turnAngle += 1;
    gui::colordiff::PaintMultiAngleMode(dc, {0, 0, 898, 1004}, mode);
    // Inside the loop, so that drawing the canvas may still hold back counts in the time.
    dc.Flush();
  }
  state.SetItemsProcessed(state.iterations());
}

// One plain function per mode, because BENCHMARK registers a function that takes only the state,
// and main looks the results up by these names.
void BM_ModeADragStep(benchmark::State& state) { ModeDragStep(state, 0); }
void BM_ModeBDragStep(benchmark::State& state) { ModeDragStep(state, 1); }
void BM_ModeCDragStep(benchmark::State& state) { ModeDragStep(state, 2); }
void BM_ModeDDragStep(benchmark::State& state) { ModeDragStep(state, 3); }

// Registered first, so in a full run the set is already built when the modes start. Three
// iterations are fixed because each one goes through all 15,000 hits.
BENCHMARK(BM_MultiAngleDataSet)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_ModeADragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModeBDragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModeCDragStep)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ModeDDragStep)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  platform::ui::Application::Options options;
  options.headless = true;
  platform::ui::Application app(argc, argv, options);  // fonts for the texts
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  // One item is one iteration, so 1 / rate is seconds per iteration: 20 per second gives 0.05 s,
  // within a limit of 0.06. Without a best rate the mean stands in for it, and a benchmark without
  // a rate prints nothing.
  auto goal = [&](const char* name, const char* what, double limit) {
    const double rate = reporter.Rate(name), best = reporter.BestRate(name);
    if (rate > 0) bench::PrintGoal(what, 1 / rate, best > 0 ? 1 / best : 1 / rate, "s", "<", limit);
  };
  goal("BM_MultiAngleDataSet", "Multi-angle data set of 15,000 hits", 1.0);
  goal("BM_ModeADragStep", "Multi-angle mode A drag step, 15,000 records", 0.06);
  goal("BM_ModeBDragStep", "Multi-angle mode B drag step, 15,000 records", 0.06);
  goal("BM_ModeCDragStep", "Multi-angle mode C drag step, 15,000 records", 0.06);
  goal("BM_ModeDDragStep", "Multi-angle mode D drag step, 8.2 M segments", 0.4);
  // If no benchmark called BuildSet the folder does not exist, and remove_all then does nothing.
  std::filesystem::remove_all(std::filesystem::temp_directory_path() /
                              ("orbanth_multi_angle_bench_" + std::to_string(::getpid())));
  return 0;
}
