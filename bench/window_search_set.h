/*
 * Writes a synthetic database to disk and points the global settings, data paths and current work
 * at it, so that a search in the same process runs on it without further setup. The building
 * happens in the initialiser of a function-local static, and its order matters: drive root,
 * settings and paths, then the record files, then work 0. The root path is kept apart from the
 * set, so that the clean-up can tell whether anything was built without starting a build itself.
 */
#pragma once
// A stored formula database of 40,000 entries over the three sets (private, user, general)
// for the edition windows' search benches: one step per entry, every tenth one close to the
// work's target (those get their step file, which only the steps a colour search reads need),
// the rest far from it in lightness. Work 0 holds the target. Built once per process in a
// temporary drive root.

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "core/colour/tristimulus.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/work_files.h"
#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/store/db_records.h"
#include "database/store/entry_registration.h"
#include "database/store/search_index.h"
#include "platform/fs/fs.h"

namespace bench {

struct WindowSearchSet {
  std::filesystem::path root;
  core::AngleSpectra target{};
  // The first is the total asked for over the three sets; the second counts the entries close to
  // the target, which are the ones with a step file.
  int entries = 0, near = 0;
};

// A bell over the bands around `centre`, darker towards the flop.
inline core::AngleSpectra BellSample(double base, double peak, double centre) {
  core::AngleSpectra a{};
  // At the centre the bell is base + peak: the target's 0.2 and 0.5 give 0.7 at geometry 0, and at
  // geometry 5 the divisor 1 + 0.2 * 5 = 2 leaves 0.35.
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b)
      a[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] =
          (base + peak * std::exp(-(b - centre) * (b - centre) / 18.0)) / (1.0 + 0.2 * g);
  return a;
}

// The drive root of the set once built; empty before.
inline std::filesystem::path& WindowSearchRoot() {
  static std::filesystem::path root;
  return root;
}

// The count matters on the first call only; a later call with another count gets the first set
// back.
inline const WindowSearchSet& BuildWindowSearchSet(int entries = 40000) {
  static const WindowSearchSet set = [entries] {
    WindowSearchSet s;
    s.entries = entries;
    s.root = std::filesystem::temp_directory_path() / ("orbanth_window_search_" + std::to_string(::getpid()));
    std::filesystem::remove_all(s.root);
    std::filesystem::create_directories(s.root);
    // Recorded before any record file is written, so the clean-up finds the folder even if the
    // build throws later.
    WindowSearchRoot() = s.root;
    // Must come before the first use of a "C:\\" path, which is then resolved below the temporary
    // root.
    platform::fs::SetDriveRoot(s.root);
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65
    core::SettingsBlock.ObserverSetting = core::kObserver10;
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.MeasuredGeometryCount = 5;
    core::MeasureConditions.BandCount = 31;
    core::DataFolder = "C:\\Orbanth\\WindowBench";
    core::PrimaryDataFolder = core::DataFolder;
    core::BuildDataPaths();
    core::CreateEmptyWorkFiles();
    for (int c = 0; c < 4; ++c)
      for (int id = 0; id < 20; ++id) std::snprintf(core::ColorantName[c][id], 64, "COLORANT %d-%d", c, id);
    // The standard library knows nothing of the drive root, so its calls need HostPath; the
    // platform::fs calls take the program's own paths.
    for (const char* f : {"ImageData\\DataBase", "ImageData\\WorkData\\OD", "Information"})
      std::filesystem::create_directories(platform::fs::HostPath(core::DataFolder + "\\" + f));
    s.target = BellSample(0.2, 0.5, 12.0);

    // The fixed seed gives every run the same entries.
    std::mt19937_64 rng(20261228);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const char* folders[3] = {"DataBase", "DataBaseP", "DataBaseU"};
    // Rounded up, with the last set taking the rest: 40,000 gives 13,334, 13,334 and 13,332.
    const int per_set = (entries + 2) / 3;
    std::vector<std::uint8_t> header_bytes(database::kDBHeaderRecordSize), index_bytes(database::kDBIndexRecordSize);
    std::vector<std::uint8_t> step_bytes(database::kDBStepRecordSize);
    static database::DBHeaderRecord header;
    for (int set = 0; set < 3; ++set) {
      const std::string folder = core::DataFolder + "\\" + folders[set] + "\\";
      std::filesystem::create_directories(platform::fs::HostPath(folder));
      for (const char* f : {"DBH2.dat", "DBH3.dat", "DBCM.dat", "DBT2.dat"})
        platform::fs::WriteFileAtomically(folder + f, std::string_view());
      platform::fs::RecordFile dbt, dbh;
      dbt.Open(folder + "DBT.dat", database::kDBIndexRecordSize, platform::fs::RecordFile::Access::ReadWriteCreate);
      dbh.Open(folder + "DBH.dat", database::kDBHeaderRecordSize, platform::fs::RecordFile::Access::ReadWriteCreate);
      const int count = std::min(per_set, entries - set * per_set);
      for (int e = 0; e < count; ++e) {
        // The set number shifts the pattern: entries 0, 10, 20 in the first set, 9, 19, 29 in the
        // second, 8, 18, 28 in the third.
        const bool near = (e + set) % 10 == 0;
        const core::AngleSpectra sample = near ? BellSample(0.2 + 0.01 * u(rng), 0.5 + 0.02 * u(rng), 12.0)
                                               : BellSample(0.02 + 0.05 * u(rng), 0.9, 3.0 + 25.0 * u(rng));
        database::DBIndexRecord index{};
        database::DBStepRecord step{};
        index.entryId = e;
        // The header is one static object used for every entry, so nothing of the entry before may
        // stay in it.
        std::memset(&header, 0, sizeof header);
        std::snprintf(header.headerText3, 64, "COLOUR %d-%05d", set, e);
        // Entry 42 of set 1 is "COLOUR 1-00042" in the header but "COLOUR 1-0" here, so many
        // entries share an index text.
        std::memcpy(index.shortText[2], header.headerText3, 10);  // the index keeps 10 characters
        for (int g = 0; g < 10; ++g)
          for (int b = 0; b < 31; ++b)
            step.trialSpectra[g][b] =
                static_cast<float>(sample[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)]);
        // Computed from the spectrum after its rounding to float, so the Lab values agree with the
        // stored spectrum.
        for (int g = 0; g < 5; ++g) {
          double stored[31];
          for (int b = 0; b < 31; ++b) stored[b] = step.trialSpectra[g][b];
          const core::ColourTriple lab = core::SpectrumToLab(stored);
          for (int c = 0; c < 3; ++c) step.trialLab[g][c] = static_cast<float>(lab[static_cast<std::size_t>(c)]);
        }
        // The three tags come from geometries 0, 2 and 4.
        for (int a = 0; a < 3; ++a)
          for (int c = 0; c < 3; ++c) index.stepColourTag[0][a][c] = database::ColourTagValue(step.trialLab[2 * a][c]);
        std::memcpy(header.targetSpectra, step.trialSpectra, sizeof header.targetSpectra);
        std::fill(std::begin(header_bytes), std::end(header_bytes), 0);
        database::PackHeaderRecord(header, header_bytes);
        database::PackIndexRecord(index, index_bytes);
        // Only the front of each record is written, at whole-record offsets. The gap before the
        // next record reads as zeros; the last record has no successor, hence the single byte
        // written after the loop.
        dbh.WriteAt(static_cast<std::uint64_t>(e) * database::kDBHeaderRecordSize,
                    std::span<const std::uint8_t>(header_bytes.data(), database::layout::kHeaderTargetLab + 120));
        dbt.Write(static_cast<std::uint64_t>(e), index_bytes);
        // The other entries end here: they have a header and an index record but no step file.
        if (!near) continue;
        ++s.near;
        // Zero is a valid colorant id, so unused places need -1; zeros would name colorant 0.
        for (auto* ids : {step.absorptionIds, step.metallicIds, step.pearlIds, step.flopIds})
          std::fill(ids, ids + 6, -1);
        // Entry 250 gets absorption colorant 10 and metallic colorant 12; the amounts add up to
        // 100.
        step.absorptionIds[0] = e % 20, step.absorptionAmounts[0] = 70.0f;
        step.metallicIds[0] = (e / 20) % 20, step.metallicAmounts[0] = 30.0f;
        step.extraIds[0] = step.extraIds[1] = -1;
        step.status = 1;
        std::fill(std::begin(step_bytes), std::end(step_bytes), 0);
        database::PackStepRecord(step, step_bytes);
        char name[32];
        // Entry numbers restart in each set, so only the folder keeps equal file names apart.
        std::snprintf(name, sizeof name, "DB%09d.dat", e);
        platform::fs::RecordFile file;
        file.Open(folder + name, database::kDBStepRecordSize, platform::fs::RecordFile::Access::ReadWriteCreate);
        file.Write(0, step_bytes);
      }
      // Every header record reads whole, the last one too.
      const std::uint8_t zero = 0;
      dbh.WriteAt(static_cast<std::uint64_t>(count) * database::kDBHeaderRecordSize - 1, {&zero, 1});
      dbt.Close();
      dbh.Close();
    }
    database::ManageDatabaseEntry(4, 0, 0);
    // Clearing comes first, as it would otherwise wipe the target set next.
    core::ClearWorkSlot(0);
    core::WorkTable[0].TargetSpectra = s.target;
    core::WorkTable[0].CoatType = 0;
    core::CurrentWork = 0;
    return s;
  }();
  return set;
}

// Removes the set's files, when it was built.
inline void RemoveWindowSearchSet() {
  // The set object itself stays: building again after this returns it without its files, so this
  // belongs after the last search.
  if (!WindowSearchRoot().empty()) std::filesystem::remove_all(WindowSearchRoot());
}

}  // namespace bench
