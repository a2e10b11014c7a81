// The database searches over a synthetic general set of 40,000 entries (one step each):
// the colour search (index pre-filter, then the records of the steps near the target) and
// header-text searches, against reading one entry's records in the same run; and how the
// colour search's cost grows over sets of 10,000, 40,000 and 160,000 entries.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "bench/ratio_reporter.h"
#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/work_files.h"
#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/search/database_search.h"
#include "database/store/db_records.h"
#include "database/store/entry_registration.h"
#include "database/store/record_access.h"
#include "database/store/search_index.h"
#include "platform/fs/fs.h"

namespace {

constexpr int kEntries = 40000;

struct SyntheticSet {
  std::filesystem::path root;
  bool built = false;
  core::AngleSpectra target{};
  int entries = 0;
  std::vector<int> near;  // entries whose step passes the colour pre-filter
  int step_files = 0;
};

// A smooth paint-like sample over five geometries, darker towards the flop: a mixture of
// three broad primaries over a floor, spread over hue, chroma and lightness.
core::AngleSpectra RandomSample(std::mt19937_64& rng) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const double floor = 0.005 + 0.08 * u(rng), scale = 0.05 + 0.9 * u(rng);
  double w[3];
  for (double& v : w) v = std::pow(u(rng), 3.0);
  const double peak = std::max({w[0], w[1], w[2], 1e-6});
  const double flop = 0.1 + 0.6 * u(rng);
  core::AngleSpectra a{};
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) {
      const double nm = 400.0 + 10.0 * b;
      auto band = [&](double centre, double width) {
        return std::exp(-((nm - centre) / width) * ((nm - centre) / width));
      };
      const double mix = (w[0] * band(620.0, 60.0) + w[1] * band(530.0, 45.0) + w[2] * band(450.0, 45.0)) / peak;
      a[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] =
          (floor + scale * std::min(mix, 1.0)) / (1.0 + flop * g);
    }
  return a;
}

bool PassesPrefilter(const std::int16_t (&tag)[3][3], const core::ColourTriple (&t)[3]) {
  double d[3];
  for (int a = 0; a < 3; ++a) {
    const double dL = tag[a][0] / 50.0 - t[a][0], da = tag[a][1] / 50.0 - t[a][1], db = tag[a][2] / 50.0 - t[a][2];
    d[a] = std::sqrt((a == 0 ? dL * dL / 1.2 : dL * dL) + da * da + db * db);
  }
  return d[0] < 30.0 && d[1] < 15.0 && d[2] < 15.0;
}

std::filesystem::path SetRoot() {
  static const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("orbanth_database_bench_" + std::to_string(::getpid()));
  return root;
}

// The set of `entries` entries, built again in its folder when it holds another count.
SyntheticSet& SetOf(int entries) {
  static SyntheticSet set;
  if (set.built && set.entries == entries) return set;
  {
    SyntheticSet& s = set;
    s = SyntheticSet{};
    s.entries = entries;
    s.root = SetRoot();
    std::filesystem::remove_all(s.root);
    std::filesystem::create_directories(s.root);
    platform::fs::SetDriveRoot(s.root);
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65
    core::SettingsBlock.ObserverSetting = core::kObserver10;
    core::SettingsBlock.TestIlluminant1Setting = -1;
    core::SettingsBlock.TestIlluminant2Setting = -1;
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.MeasuredGeometryCount = 5;
    core::DataFolder = "C:\\Orbanth\\Bench";
    core::BuildDataPaths();
    for (int c = 0; c < 4; ++c)
      for (int id = 0; id < 20; ++id) std::snprintf(core::ColorantName[c][id], 64, "COLORANT %d-%d", c, id);
    const std::string folder = core::DataFolder + "\\DataBase\\";
    std::filesystem::create_directories(platform::fs::HostPath(folder));
    for (const char* f : {"DBH2.dat", "DBH3.dat", "DBCM.dat"})
      platform::fs::WriteFileAtomically(folder + f, std::string_view());

    std::mt19937_64 rng(20240607);
    s.target = RandomSample(rng);
    core::ColourTriple target_tags[3];
    for (int a = 0; a < 3; ++a) target_tags[a] = core::SpectrumToLab(s.target[static_cast<std::size_t>(2 * a)]);

    platform::fs::RecordFile dbt, dbh;
    dbt.Open(folder + "DBT.dat", database::kDBIndexRecordSize, platform::fs::RecordFile::Access::ReadWriteCreate);
    dbh.Open(folder + "DBH.dat", database::kDBHeaderRecordSize, platform::fs::RecordFile::Access::ReadWriteCreate);
    static database::DBHeaderRecord header;
    std::vector<std::uint8_t> header_bytes(database::kDBHeaderRecordSize), index_bytes(database::kDBIndexRecordSize);
    std::vector<std::uint8_t> step_bytes(database::kDBStepRecordSize);
    for (int e = 0; e < entries; ++e) {
      const core::AngleSpectra sample = RandomSample(rng);
      database::DBIndexRecord index{};
      database::DBStepRecord step{};
      index.entryId = e;
      std::memset(&header, 0, sizeof header);
      std::snprintf(header.headerText1, 64, "2CM/P");
      std::snprintf(header.headerText2, 32, "VOR-%03d", e % 1000);
      std::snprintf(header.headerText3, 64, "COLOUR %05d", e);
      std::snprintf(header.headerText4, 32, "MAKER%02d", e % 100);
      std::snprintf(header.headerText5, 32, "LINE %d", e % 7);
      for (int k = 0; k < 5; ++k) {
        const char* texts[5] = {header.headerText1, header.headerText2, header.headerText3, header.headerText4,
                                header.headerText5};
        std::strncpy(index.shortText[k], texts[k], 10);
      }
      for (int g = 0; g < 10; ++g)
        for (int b = 0; b < 31; ++b)
          step.trialSpectra[g][b] =
              static_cast<float>(sample[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)]);
      for (int g = 0; g < 5; ++g) {
        double stored[31];
        for (int b = 0; b < 31; ++b) stored[b] = step.trialSpectra[g][b];
        const core::ColourTriple lab = core::SpectrumToLab(stored);
        for (int c = 0; c < 3; ++c) step.trialLab[g][c] = static_cast<float>(lab[static_cast<std::size_t>(c)]);
      }
      for (int a = 0; a < 3; ++a)
        for (int c = 0; c < 3; ++c) index.stepColourTag[0][a][c] = database::ColourTagValue(step.trialLab[2 * a][c]);
      std::memcpy(header.targetSpectra, step.trialSpectra, sizeof header.targetSpectra);
      std::fill(std::begin(header_bytes), std::end(header_bytes), 0);
      database::PackHeaderRecord(header, header_bytes);
      database::PackIndexRecord(index, index_bytes);
      // The record files hold what the index build and the searches read: a header's texts
      // and spectra (the rest of its record reads as zeros).
      dbh.WriteAt(static_cast<std::uint64_t>(e) * database::kDBHeaderRecordSize,
                  std::span<const std::uint8_t>(header_bytes.data(), database::layout::kHeaderTargetLab + 120));
      dbt.Write(static_cast<std::uint64_t>(e), index_bytes);

      const bool near = PassesPrefilter(index.stepColourTag[0], target_tags);
      if (near) s.near.push_back(e);
      if (!near && e % 100 != 7) continue;  // only steps that a search reads get their file
      for (auto* ids : {step.absorptionIds, step.metallicIds, step.pearlIds, step.flopIds}) std::fill(ids, ids + 6, -1);
      step.absorptionIds[0] = e % 20, step.absorptionAmounts[0] = 70.0f;
      step.metallicIds[0] = (e / 20) % 20, step.metallicAmounts[0] = 30.0f;
      step.extraIds[0] = step.extraIds[1] = -1;
      step.status = 1;
      std::fill(std::begin(step_bytes), std::end(step_bytes), 0);
      database::PackStepRecord(step, step_bytes);
      char name[32];
      std::snprintf(name, sizeof name, "DB%09d.dat", e);
      platform::fs::RecordFile file;
      file.Open(folder + name, database::kDBStepRecordSize, platform::fs::RecordFile::Access::ReadWriteCreate);
      file.Write(0, step_bytes);
      ++s.step_files;
    }
    dbt.Close();
    dbh.Close();
    database::ManageDatabaseEntry(4, 1, 0);
    core::WorkTable[0].TargetSpectra = s.target;
    core::CurrentWork = 0;
    s.built = true;
  }
  return set;
}

SyntheticSet& Set() { return SetOf(kEntries); }

void BM_ColourSearch(benchmark::State& state) {
  SyntheticSet& s = Set();
  std::memset(&database::DBSearchCriteria, 0, sizeof database::DBSearchCriteria);
  int hits = 0;
  for (auto _ : state) hits = database::SearchDatabase(1, 0, database::DBCoatTypeFilter{}, 0);
  state.counters["hits"] = hits;
  state.counters["near"] = static_cast<double>(s.near.size());
  state.counters["steps"] = s.step_files;
  state.SetItemsProcessed(state.iterations());
}

// How the colour search's cost grows with the set: `entries` entries of the same make (the
// first ones of each larger set are those of the smaller). The set is built again for each
// size, so these run last.
constexpr int kGrowthEntries[] = {10000, 40000, 160000};
void RunColourSearchGrowth(benchmark::State& state, int entries) {
  SyntheticSet& s = SetOf(entries);
  std::memset(&database::DBSearchCriteria, 0, sizeof database::DBSearchCriteria);
  int hits = 0;
  for (auto _ : state) hits = database::SearchDatabase(1, 0, database::DBCoatTypeFilter{}, 0);
  state.counters["hits"] = hits;
  state.counters["near"] = static_cast<double>(s.near.size());
  state.SetItemsProcessed(state.iterations());
}

// A maker shared by 1 % of the entries (400 entries read).
void BM_TextSearchByMaker(benchmark::State& state) {
  Set();
  std::memset(&database::DBSearchCriteria, 0, sizeof database::DBSearchCriteria);
  std::strcpy(database::DBSearchCriteria.header_pattern4, "MAKER07");
  int hits = 0;
  for (auto _ : state) hits = database::SearchDatabase(0, 0, database::DBCoatTypeFilter{}, 0);
  state.counters["hits"] = hits;
  state.SetItemsProcessed(state.iterations());
}

// A colour name that no entry carries: the in-memory texts alone decide.
void BM_TextSearchNoMatch(benchmark::State& state) {
  Set();
  std::memset(&database::DBSearchCriteria, 0, sizeof database::DBSearchCriteria);
  std::strcpy(database::DBSearchCriteria.header_pattern3, "*NOSUCH*");
  int hits = 0;
  for (auto _ : state) hits = database::SearchDatabase(0, 0, database::DBCoatTypeFilter{}, 0);
  state.counters["hits"] = hits;
  state.SetItemsProcessed(state.iterations());
}

// The reference: the records of one entry near the target (header, comment and step), as a
// search reads them, one entry per iteration.
void BM_ReadOneEntry(benchmark::State& state) {
  SyntheticSet& s = Set();
  const database::DatabaseReadSession session(true);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        database::AccessDatabaseRecord(database::kDbRead, database::kPartHeaderCommentStep, s.near[i], 0));
    i = (i + 1) % s.near.size();
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_BuildSearchIndex(benchmark::State& state) {
  Set();
  for (auto _ : state) benchmark::DoNotOptimize(database::ManageDatabaseEntry(4, 1, 0));
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_ColourSearch)->Unit(benchmark::kMillisecond)->UseRealTime();  // its reads run on every core
BENCHMARK(BM_TextSearchByMaker)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_TextSearchNoMatch)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadOneEntry)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BuildSearchIndex)->Unit(benchmark::kMillisecond);

// A registration into the full general set followed by the rebuild of its index, as the
// standard database window does after every registration: the set is held at 40,000 entries
// by cutting the registered entry off again outside the timing.
void BM_RegisterThenRebuild(benchmark::State& state) {
  Set();
  core::DBSetSelector = 0;
  char last[32];
  std::snprintf(last, sizeof last, "DB%09d.dat", kEntries - 1);
  platform::fs::AppendToFile(core::DataFolder + "\\DataBase\\" + last, "");  // the last entry may have no step file
  database::AccessDatabaseRecord(database::kDbTruncate, database::kPartAll, kEntries - 1, 0);
  core::ClearHistoryData(0);
  core::HistoryRecord& h = core::HistoryTable[0];
  h.TrialKind = 2;
  h.TrialSpectra = Set().target;
  std::fill(std::begin(h.Formula.Ids), std::end(h.Formula.Ids), -1);
  h.Formula.Ids[0] = 3, h.Formula.Amounts[0] = 100.0;
  std::memset(&database::DBSearchCriteria, 0, sizeof database::DBSearchCriteria);
  std::strcpy(database::DBSearchCriteria.header_pattern3, "REGISTERED");
  int failures = 0;
  for (auto _ : state) {
    failures += database::ManageDatabaseEntry(1, 0, 0) != 0;
    database::ManageDatabaseEntry(4, 1, 0);
    state.PauseTiming();
    core::DBSetSelector = 0;
    database::AccessDatabaseRecord(database::kDbTruncate, database::kPartAll, kEntries - 1, 0);
    state.ResumeTiming();
  }
  state.counters["failures"] = failures;
  state.counters["indexed"] = database::DBSearchIndex.general.count;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RegisterThenRebuild)->Unit(benchmark::kMillisecond);

// A work save: the targets of every work, the current work's outputs and its ten history
// steps, into a full work folder (no image records).
void BM_SaveWork(benchmark::State& state) {
  Set();
  static const bool created = [] {
    core::MeasureConditions.MeasureType = 0;
    return core::CreateEmptyWorkFiles() == 0;
  }();
  int failures = !created;
  for (auto _ : state) {
    core::HistoryTable[3].StepValue = static_cast<std::int32_t>(state.iterations() % 100);
    failures += core::AccessWorkFiles(core::kWorkFilesWrite, 7) != 0;
  }
  state.counters["failures"] = failures;
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SaveWork)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  for (int entries : kGrowthEntries)
    benchmark::RegisterBenchmark(("BM_ColourSearchGrowth/" + std::to_string(entries)).c_str(), RunColourSearchGrowth,
                                 entries)
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
  benchmark::Initialize(&argc, argv);
  bench::RatioReporter reporter({"hits", "near", "steps", "indexed", "failures"});
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto rate = [&](const char* n) { return reporter.Rate(n); };
  const double colour = rate("BM_ColourSearch"), maker = rate("BM_TextSearchByMaker");
  const double none = rate("BM_TextSearchNoMatch"), read = rate("BM_ReadOneEntry"), build = rate("BM_BuildSearchIndex");
  if (colour > 0.0 && read > 0.0) {
    std::printf("\nSynthetic general set: %d entries, %.0f near the target, %.0f step files\n", kEntries,
                reporter.Counter("BM_ColourSearch.near"), reporter.Counter("BM_ColourSearch.steps"));
    std::printf(
        "colour search: %.2f ms per search (%.0f hits) = %.0f entry reads; reading every entry: %.0f ms (%.1f x "
        "slower)\n",
        1e3 / colour, reporter.Counter("BM_ColourSearch.hits"), read / colour, 1e3 * kEntries / read,
        kEntries * colour / read);
    if (maker > 0.0)
      std::printf("text search, 1 %% of the entries match: %.2f ms per search (%.0f hits) = %.0f entry reads\n",
                  1e3 / maker, reporter.Counter("BM_TextSearchByMaker.hits"), read / maker);
    if (none > 0.0)
      std::printf("text search, nothing matches: %.3f ms per search = %.1f entry reads\n", 1e3 / none, read / none);
    std::printf("one entry's records (header, comment, step): %.1f us\n", 1e6 / read);
    if (build > 0.0) std::printf("search index build from DBT.dat and DBH.dat: %.1f ms\n", 1e3 / build);
    bench::PrintGoal("database colour search, 40,000 entries", 1e3 / colour, 1e3 / reporter.BestRate("BM_ColourSearch"),
                     "ms", "<", 20.0);
  }
  if (const double reg = rate("BM_RegisterThenRebuild"); reg > 0.0)
    std::printf("registration then index rebuild at %d entries: %.1f ms (%.0f entries indexed, %.0f failures)\n",
                kEntries, 1e3 / reg, reporter.Counter("BM_RegisterThenRebuild.indexed"),
                reporter.Counter("BM_RegisterThenRebuild.failures"));
  if (const double save = rate("BM_SaveWork"); save > 0.0)
    std::printf("work save (200 targets, 100 outputs, 10 history steps): %.2f ms (%.0f failures)\n", 1e3 / save,
                reporter.Counter("BM_SaveWork.failures"));
  // The growth of the colour search's cost from each size to the next.
  double previous_time = 0.0;
  int previous_entries = 0;
  bool grown = false;
  for (int entries : kGrowthEntries) {
    const double r = rate(("BM_ColourSearchGrowth/" + std::to_string(entries)).c_str());
    if (r <= 0.0) break;
    grown = true;
    std::printf("database colour search, %d entries: %.2f ms (%.0f near the target)", entries, 1e3 / r,
                reporter.Counter("BM_ColourSearchGrowth/" + std::to_string(entries) + ".near"));
    if (previous_time > 0.0)
      std::printf(", growth factor %.2f for %.0f x the entries", (1.0 / r) / previous_time,
                  static_cast<double>(entries) / previous_entries);
    std::printf("\n");
    previous_time = 1.0 / r, previous_entries = entries;
  }
  benchmark::Shutdown();
  if (colour > 0.0 || maker > 0.0 || none > 0.0 || read > 0.0 || build > 0.0 || rate("BM_RegisterThenRebuild") > 0.0 ||
      rate("BM_SaveWork") > 0.0 || grown)
    std::filesystem::remove_all(SetRoot());
  return 0;
}
