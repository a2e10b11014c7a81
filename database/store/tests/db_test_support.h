/*
 * Builds a throwaway drive root for each test and resets the process-wide state that the database
 * store reads, so that tests start from empty sets and known settings. The fixture's SetUp fixes
 * the root first, then the settings and data paths, then creates the set files, and last clears
 * the tables left by an earlier test. Tests place work slots, trials and raw record bytes through
 * the static builders, call the store, and compare the files read back through the path helpers.
 * Messages the store shows are collected by a scripted prompter and read at the end of a test. The
 * byte writers at the bottom build little-endian fields at fixed offsets.
 */
#pragma once
// A private drive root with empty database sets, the measuring conditions of a five-angle
// instrument, and builders of works, trials and stored records for the database tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/edition.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/operation_log.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_sides.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tests/raw_bytes.h"
#include "core/data/tests/shared_work_files.h"
#include "core/data/work_tables.h"
#include "database/store/control_state.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_index.h"
#include "database/store/search_types.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace database::testing {

// A smooth reflectance curve with a hue peak, as a fraction.
inline core::Spectrum31 Curve(double base, double peak, double centre_band) {
  core::Spectrum31 s{};
  for (int b = 0; b < 31; ++b) {
    // The peak falls off with a width of five bands: Curve(0.1, 0.5, 15) gives 0.6 at band 15 and
    // about 0.284 at band 20, where x is 1.
    const double x = (b - centre_band) / 5.0;
    s[static_cast<std::size_t>(b)] = base + peak * std::exp(-x * x);
  }
  return s;
}

// A sample over five geometries, darker towards the flop.
inline core::AngleSpectra Sample(double base, double peak, double centre_band) {
  // The divisor 1 + 0.3g runs 1.0, 1.3, 1.6, 1.9, 2.2, so a base of 0.44 ends at 0.2 for the fifth
  // geometry. Base and peak shrink together, which keeps the curve's shape.
  core::AngleSpectra a{};
  for (int g = 0; g < 5; ++g)
    a[static_cast<std::size_t>(g)] = Curve(base / (1.0 + 0.3 * g), peak / (1.0 + 0.3 * g), centre_band);
  return a;
}

// Reads 31 values from the pointer, so the caller must pass a whole curve and not a shorter array.
inline core::ColourTriple Lab(const double* curve) { return core::SpectrumToLab({curve, 31}); }

// The L*a*b* of a curve as the store computes it: from its float values.
inline core::ColourTriple StoredLab(const core::Spectrum31& s) {
  // Each value is narrowed to float and widened again before the conversion. Without that rounding
  // an expected value could differ in its last digits from one computed out of a stored record.
  double stored[31];
  for (int b = 0; b < 31; ++b) stored[b] = static_cast<float>(s[static_cast<std::size_t>(b)]);
  return Lab(stored);
}

// Base fixture of the database tests. The store works on globals, so whatever a test changes there
// must either be reset in SetUp or restored by the derived fixture.
class DatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // Process id, suite and test name together keep test processes running at the same time out of
    // each other's files.
    root_ = std::filesystem::temp_directory_path() /
            ("orbanth_db_" + std::to_string(::getpid()) + "_" + info->test_suite_name() + "_" + info->name());
    // A run that was cut short may have left a folder of the same name; its records would
    // otherwise be counted as entries of this test.
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_);
    // Host paths are resolved through this root, so it has to be set before the first Host or
    // Touch call below.
    platform::fs::SetDriveRoot(root_);
    core::testing::ShareEmptyWorkFiles();
    // The fixture keeps its own reference to the prompter, because Shown asks it for the collected
    // texts.
    prompter_ = std::make_shared<platform::prompt::ScriptedPrompter>();
    platform::prompt::InstallPrompter(prompter_);

    core::SettingsBlock = core::SettingsRecord{};
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65
    core::SettingsBlock.ObserverSetting = core::kObserver10;
    core::SettingsBlock.TestIlluminant1Setting = -1;
    core::SettingsBlock.TestIlluminant2Setting = -1;
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.MeasuredGeometryCount = 5;
    core::CurrentInstrumentModel = 0;
    core::DataFolder = "C:\\Corvane\\RiVodi";
    core::PrimaryDataFolder = core::DataFolder;
    // The paths are derived from DataFolder, so a test that changes the folder has to call this
    // again, as the overlong path test does.
    core::BuildDataPaths();
    // Each set gets its files with zero length, which the store counts as zero records. A missing
    // file is a different case and makes the count fail, so tests that want it remove the file
    // themselves.
    for (const char* set : {"DataBase", "DataBaseP", "DataBaseU"}) {
      const std::string folder = core::DataFolder + "\\" + set + "\\";
      for (const char* file : {"DBT.dat", "DBH.dat", "DBH2.dat", "DBH3.dat", "DBCM.dat", "DBT2.dat"})
        Touch(folder + file);
    }
    std::filesystem::create_directories(Host(core::DataFolder + "\\ImageData\\DataBase"));
    std::filesystem::create_directories(Host(core::DataFolder + "\\Information"));
    std::filesystem::create_directories(Host(core::DataFolder + "\\csv"));

    core::ClearTargetData(0);
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    core::CurrentWork = 0;
    core::CurrentHistoryStep = 0;
    core::DBSetSelector = 0;
    // With the table zeroed, the reading-folder selectors from 10 upwards have no path until a
    // test fills in a row.
    std::memset(DBReadingFolderTable, 0, sizeof DBReadingFolderTable);
    ClearHitTable();
    std::memset(&DBSearchCriteria, 0, sizeof DBSearchCriteria);
    // A test that appended to a search leaves the control window's append mode on, which keeps
    // the next test's control window open after its search.
    DBAppendMode = 0;
    DBSearchIndex.general.count = DBSearchIndex.private_set.count = DBSearchIndex.user.count = 0;
    DBSearchIndex.current.count = 0;
    for (DBSearchIndexCopy* copy :
         {&DBSearchIndex.general, &DBSearchIndex.private_set, &DBSearchIndex.user, &DBSearchIndex.current})
      copy->overflowed = false;
    core::EditionCode = core::kDefaultEditionCode;
    std::memset(core::SideSpectra, 0, sizeof core::SideSpectra);
    std::memset(core::SideImageStats, 0, sizeof core::SideImageStats);
    std::memset(core::SideEffectValues, 0, sizeof core::SideEffectValues);
    std::memset(core::ColorantName, 0, sizeof core::ColorantName);
    std::memset(core::FfLayerRole, 0, sizeof core::FfLayerRole);
    // Gives every colorant a distinct name built from category and id, for example "C2-7" for
    // category 2, id 7.
    for (int c = 0; c < 4; ++c)
      for (int id = 0; id < 20; ++id) Name(c, id, "C" + std::to_string(c) + "-" + std::to_string(id));
  }
  // The prompter is uninstalled before the folder goes. The data globals stay as the test left
  // them, and the next SetUp resets them.
  void TearDown() override {
    platform::prompt::InstallPrompter(nullptr);
    std::filesystem::remove_all(root_);
  }

 public:
  static std::filesystem::path Host(const std::string& path) { return platform::fs::HostPath(path); }
  static void Touch(const std::string& path) {
    // Creates the parent folder first, so a file can be placed in a set that does not exist yet.
    // The assertion below ends only this helper on failure; the calling test goes on.
    std::filesystem::create_directories(Host(path).parent_path());
    ASSERT_TRUE(platform::fs::WriteFileAtomically(path, std::string_view()));
  }
  static std::vector<std::uint8_t> Bytes(const std::string& path) {
    // A missing file gives the same empty vector as an empty one, so a test that must tell them
    // apart has to ask FileExists.
    return platform::fs::ReadWholeFile(path).value_or(std::vector<std::uint8_t>{});
  }
  static std::string TextOf(const std::string& path) {
    const auto b = Bytes(path);
    return std::string(b.begin(), b.end());
  }
  static void Name(int category, int id, const std::string& name) {
    // All 64 bytes are cleared and at most 63 copied, so a shorter name leaves no tail of the old
    // one and a long one still ends in a zero.
    std::memset(core::ColorantName[category][id], 0, 64);
    std::memcpy(core::ColorantName[category][id], name.data(), std::min<std::size_t>(name.size(), 63));
  }

  static std::string SetFile(const char* file, const char* set = "DataBase") {
    return core::DataFolder + "\\" + set + "\\" + file;
  }
  static std::string StepFile(int entry, const char* set = "DataBase") {
    char name[32];
    // The entry number is padded to nine digits: entry 3 becomes DB000000003.dat.
    std::snprintf(name, sizeof name, "DB%09d.dat", entry);
    return SetFile(name, set);
  }

  std::vector<std::string> Shown() const { return prompter_->Texts(); }

  // The registration texts of the next entry.
  static void Texts(const char* t1, const char* t2, const char* t3, const char* t4, const char* t5) {
    // strncpy writes no terminator when a text fills the whole limit. The zero after it then comes
    // from the cleared criteria, so call ClearPatterns before replacing such a text.
    std::strncpy(DBSearchCriteria.header_pattern1, t1, 63);
    std::strncpy(DBSearchCriteria.header_pattern2, t2, 31);
    std::strncpy(DBSearchCriteria.header_pattern3, t3, 63);
    std::strncpy(DBSearchCriteria.header_pattern4, t4, 31);
    std::strncpy(DBSearchCriteria.header_pattern5, t5, 31);
  }
  // Clears the whole criteria record, not just the five texts.
  static void ClearPatterns() { std::memset(&DBSearchCriteria, 0, sizeof DBSearchCriteria); }

  // Work `slot` with a target, and measured trials with a two-coat formula.
  static void MakeWork(int slot, const core::AngleSpectra& target, std::int32_t coat_type = 0) {
    // Clearing first keeps fields of an earlier work out of the slot. The substrate is a flat 0.05
    // before the darkening by geometry.
    core::ClearWorkSlot(slot);
    core::WorkTable[slot].TargetSpectra = target;
    core::WorkTable[slot].SubstrateSpectra = Sample(0.05, 0.0, 15);
    core::WorkTable[slot].CoatType = coat_type;
  }
  static void MakeTrial(int t, const core::AngleSpectra& spectra, std::int32_t first_colorant) {
    // The record is not cleared here, so fields not set below keep their values. The two amounts,
    // 60 and 40, add up to 100.
    core::HistoryRecord& h = core::HistoryTable[t];
    h.TrialKind = 2;
    h.TrialSpectra = spectra;
    h.Formula.Ids[0] = first_colorant, h.Formula.Amounts[0] = 60.0;
    h.Formula.Ids[core::kMetallicSlot0] = 1, h.Formula.Amounts[core::kMetallicSlot0] = 40.0;
    h.StepInt16 = 1;  // used for self-learning
    std::snprintf(h.Comment, sizeof h.Comment, "trial %d", t);
  }

  std::filesystem::path root_;
  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_;
};

using core::testing::F32At;
using core::testing::I16At;
using core::testing::I32At;

// Writes the low byte first: 104 becomes 68 00 in hexadecimal and -1 becomes FF FF. The buffer
// must hold two bytes from the offset on.
inline void PutI16(std::uint8_t* b, std::size_t o, std::int16_t v) {
  b[o] = static_cast<std::uint8_t>(v & 0xFF), b[o + 1] = static_cast<std::uint8_t>((v >> 8) & 0xFF);
}
inline void PutI32(std::uint8_t* b, std::size_t o, std::int32_t v) {
  // The value is shifted as unsigned so that negative numbers split into their two's complement
  // bytes; 0x01020304 is stored as 04 03 02 01.
  for (int i = 0; i < 4; ++i)
    b[o + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>((static_cast<std::uint32_t>(v) >> (8 * i)) & 0xFF);
}
inline void PutF32(std::uint8_t* b, std::size_t o, float v) {
  std::uint32_t bits;
  // Copies the bit pattern instead of converting the number, so 1.0f is stored as 00 00 80 3F.
  std::memcpy(&bits, &v, 4);
  PutI32(b, o, static_cast<std::int32_t>(bits));
}

}  // namespace database::testing
