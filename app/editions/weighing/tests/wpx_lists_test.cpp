// The weighing window's car-maker and colour lists over a small master table, and what a pick
// in them writes into the work.
#include "app/editions/weighing/wpx_lists.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <initializer_list>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/data/records/master_files.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/reference_colour_list.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace app {
namespace {

using platform::text::FromField;

class WpxListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(kept_.get(), core::DbMasterTable, sizeof core::DbMasterTable);
    std::memset(core::DbMasterTable, 0, sizeof core::DbMasterTable);
  }
  void TearDown() override { std::memcpy(core::DbMasterTable, kept_.get(), sizeof core::DbMasterTable); }

  // Master record `r`: maker key, colour name, coat code, and the maker's text at 65 (a
  // number, then the display text at 68).
  static void Record(int r, const char* key, const char* colour, const char* code, const char* maker) {
    std::uint8_t* rec = core::DbMasterTable[r];
    std::strncpy(reinterpret_cast<char*>(rec), key, 12);
    std::strncpy(reinterpret_cast<char*>(rec + 13), colour, 12);
    std::strncpy(reinterpret_cast<char*>(rec + 39), code, 12);
    std::strncpy(reinterpret_cast<char*>(rec + 65), maker, 60);
  }
  // Three makers: 001 with two colours, 002 with one, the measured-colour maker 065.
  static void ThreeMakers() {
    Record(0, "001", "RED", "1", "001ALDEN");
    Record(1, "001", "BLUE", "104", "001ALDEN");
    Record(2, "002", "WHITE", "0", "002BREM");
    Record(3, "065", "", "", "065MEASURED");
  }

  std::unique_ptr<WpxMakerLists> lists_ = std::make_unique<WpxMakerLists>();
  std::unique_ptr<std::uint8_t[]> kept_ = std::make_unique<std::uint8_t[]>(sizeof core::DbMasterTable);
};

TEST_F(WpxListsTest, TheMakerListHasARowPerRunAndTheColourListTheMakersRecords) {
  ThreeMakers();
  EXPECT_EQ(FillWpxMakerList(*lists_), (std::vector<std::string>{"ALDEN", "BREM", "MEASURED"}));
  EXPECT_EQ(std::vector<int>(lists_->maker_rows, lists_->maker_rows + 6), (std::vector<int>{-1, 0, 2, 3, 4, -1}));
  EXPECT_EQ(FromField(lists_->maker_keys[2]), "002");

  EXPECT_EQ(FillWpxColourList(*lists_, 1), (std::vector<std::string>{"RED", "BLUE"}));
  EXPECT_EQ(std::vector<int>(lists_->colour_rows, lists_->colour_rows + 4), (std::vector<int>{-1, 0, 1, -1}));
  EXPECT_EQ(FromField(lists_->colour_texts[2]), "BLUE");
  // Row 0, a row beyond the list and the measured-colour maker without reference colours leave
  // the empty row alone.
  for (const int row : {0, 4, 3}) {
    EXPECT_TRUE(FillWpxColourList(*lists_, row).empty()) << row;
    EXPECT_EQ(lists_->colour_rows[1], -1) << row;
  }
}

TEST_F(WpxListsTest, AnEmptyTableListsNoMaker) {
  EXPECT_TRUE(FillWpxMakerList(*lists_).empty());
  EXPECT_EQ(lists_->maker_rows[1], 0) << "the end entry: the scan stopped at record 0";
}

TEST_F(WpxListsTest, ListsAreBoundedAndKeepRecordNumbersAbove32767) {
  // 400 makers of one record each fill the 299 rows; the last row's run ends at the 300th.
  for (int m = 0; m < 400; ++m) {
    const std::string key = platform::text::Format("%03d", m + 100);
    Record(m, key.c_str(), "C", "0", (key + "M").c_str());
  }
  EXPECT_EQ(FillWpxMakerList(*lists_).size(), 299u);
  EXPECT_EQ(lists_->maker_rows[300], 299);
  EXPECT_EQ(FillWpxColourList(*lists_, 299).size(), 1u);

  // One maker of 6,000 records from record 33,000: 4,999 colour rows with their full numbers.
  std::memset(core::DbMasterTable, 0, sizeof core::DbMasterTable);
  for (int r = 0; r < 33000; ++r) Record(r, "001", "X", "0", "001A");
  for (int r = 33000; r < 39000; ++r) Record(r, "002", "Y", "0", "002B");
  FillWpxMakerList(*lists_);
  EXPECT_EQ(FillWpxColourList(*lists_, 2).size(), 4999u);
  EXPECT_EQ(lists_->colour_rows[1], 33000);
  EXPECT_EQ(lists_->colour_rows[4999], 37998);
}

TEST_F(WpxListsTest, PicksWriteTheMakerTheColourAndTheCoatType) {
  ThreeMakers();
  Record(4, "003", "GREEN", "7", "003CORA");
  FillWpxMakerList(*lists_);
  auto w = std::make_unique<core::WorkRecord>();
  w->CoatType = 1;
  int colour_row = 2;
  PickWpxMaker(*lists_, 1, colour_row, *w);
  EXPECT_EQ(FromField(w->HeaderText4), "001ALDEN");
  EXPECT_EQ(w->CoatType, 1);
  EXPECT_EQ(colour_row, 2) << "a maker keeps the colour row";

  struct Case {
    int maker, colour, coat_before, coat_after;
    const char* colour_text;
  };
  const Case cases[] = {
      {1, 1, 9, 3, "RED"},     // code 1: solid
      {1, 2, 9, 108, "BLUE"},  // code 104
      {2, 1, 9, 0, "WHITE"},   // code 0
      {4, 1, 9, 9, "GREEN"},   // code 7 keeps the coat type
      {1, 0, 9, 0, ""},        // no colour: coat type 0
  };
  for (const Case& c : cases) {
    FillWpxColourList(*lists_, c.maker);
    std::strcpy(w->HeaderText3, "OLD");
    w->CoatType = c.coat_before;
    engine::BatchSize(*w) = 0;
    engine::BaseBatchSize(*w) = 250;
    PickWpxColour(*lists_, c.maker, c.colour, *w);
    EXPECT_EQ(w->CoatType, c.coat_after) << c.colour_text;
    EXPECT_EQ(FromField(w->HeaderText3), c.colour_text);
    EXPECT_EQ(w->WorkListRows[0], c.maker);
    EXPECT_EQ(w->WorkListRows[1], c.colour);
    EXPECT_EQ(engine::BatchSize(*w), 1000.0) << "an unset quantity becomes 1000 g";
    EXPECT_EQ(engine::BaseBatchSize(*w), 250.0);
  }

  // The measured-colour maker makes a solid; its empty colour clears the target.
  w->TargetSpectra[0][5] = 0.4;
  PickWpxMaker(*lists_, 3, colour_row, *w);
  EXPECT_EQ(w->CoatType, 3);
  FillWpxColourList(*lists_, 3);
  PickWpxColour(*lists_, 3, 0, *w);
  EXPECT_EQ(w->TargetSpectra[0][5], 0.0);
  EXPECT_EQ(w->CoatType, 3);

  // No maker clears the five header texts and the colour row.
  std::strcpy(w->HeaderText1, "T1");
  std::strcpy(w->HeaderText5, "T5");
  PickWpxMaker(*lists_, 0, colour_row, *w);
  EXPECT_EQ(colour_row, 0);
  EXPECT_EQ(FromField(w->HeaderText1) + FromField(w->HeaderText4) + FromField(w->HeaderText5), "");
  EXPECT_EQ(w->WorkListRows[0], 0);
}

// The measured-colour maker lists the reference colours by name; a pick reads its record from the
// reference colour file into the target (the first two geometries from the third) and makes the
// work a solid, and a record the file does not hold changes nothing.
TEST_F(WpxListsTest, TheMeasuredColourMakerTakesAReferenceColourIntoTheTarget) {
  const std::filesystem::path root =
      std::filesystem::temp_directory_path() / ("orbanth-jvq-" + std::to_string(::getpid()));
  std::filesystem::remove_all(root);
  const std::filesystem::path old_root = platform::fs::DriveRoot();
  const std::string old_folder = core::DataFolder;
  const core::MeasureConditionsRecord old_conditions = core::MeasureConditions;
  platform::fs::SetDriveRoot(root);
  core::DataFolder = "C:\\Wpx";
  core::MeasureConditions.GeometryCount = 5;
  core::MeasureConditions.InstrumentBandCount = 31;
  core::MeasureConditions.BandCount = 31;
  const std::string path = WpxReferenceColourPath();
  std::filesystem::create_directories(platform::fs::HostPath(path).parent_path());
  ASSERT_EQ(core::AccessMdFile(path, core::kMdCountOrCreate, 0), 0);
  ASSERT_EQ(core::AccessMdFile(path, core::kMdSetLength, 2), 0);
  for (int r = 0; r < 2; ++r) {
    auto rec = std::make_unique<core::measure_codec::MeasureSetRecord>();
    rec->id = r == 0 ? "A LONG REFERENCE COLOUR NAME" : "BLUE";
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b)
        rec->spectra[g][b] = 0.1f * static_cast<float>(g + 1) + 0.001f * static_cast<float>(b);
    std::fill(std::begin(core::MeasureDataSetRecordBuffer), std::end(core::MeasureDataSetRecordBuffer), 0);
    core::measure_codec::Pack(*rec, core::MeasureDataSetRecordBuffer);
    ASSERT_EQ(core::AccessMdFile(path, core::kMdWrite, r), 0);
  }
  std::fill(std::begin(core::ReferenceColourList), std::end(core::ReferenceColourList), core::ReferenceColourEntry{});
  std::strcpy(core::ReferenceColourList[0].name, "A LONG REFERENCE COLOUR NAME");
  core::ReferenceColourList[0].number = 0;
  std::strcpy(core::ReferenceColourList[1].name, "BLUE");
  core::ReferenceColourList[1].number = 1;
  std::strcpy(core::ReferenceColourList[2].name, "GONE");
  core::ReferenceColourList[2].number = 7;  // past the file's records

  ThreeMakers();
  FillWpxMakerList(*lists_);
  EXPECT_EQ(FillWpxColourList(*lists_, 3), (std::vector<std::string>{"A LONG REFERENCE COLOUR NAME", "BLUE", "GONE"}));
  EXPECT_EQ(FromField(lists_->colour_texts[1]), "A LONG REFERENCE COLOUR") << "23 characters kept";
  EXPECT_EQ(lists_->colour_rows[2], 1);

  auto w = std::make_unique<core::WorkRecord>();
  w->CoatType = 0;
  PickWpxColour(*lists_, 3, 1, *w);
  EXPECT_EQ(FromField(w->HeaderText3), "A LONG REFER");
  EXPECT_EQ(w->CoatType, 3);
  EXPECT_FLOAT_EQ(static_cast<float>(w->TargetSpectra[4][30]), 0.5f + 0.03f);
  for (int g : {0, 1, 2}) EXPECT_FLOAT_EQ(static_cast<float>(w->TargetSpectra[g][0]), 0.3f) << g;
  EXPECT_EQ(w->TargetSpectra[5][0], 0.0) << "only the instrument's geometries";
  EXPECT_EQ(w->WorkListRows[1], 1);
  // The bands taken are those of the instrument's range, whatever the calculation range holds.
  for (const auto& [instrument, calculation] : {std::pair{16, 31}, std::pair{31, 16}}) {
    SCOPED_TRACE(instrument);
    core::MeasureConditions.InstrumentBandCount = instrument;
    core::MeasureConditions.BandCount = calculation;
    auto taken = std::make_unique<core::WorkRecord>();
    PickWpxColour(*lists_, 3, 1, *taken);
    EXPECT_FLOAT_EQ(static_cast<float>(taken->TargetSpectra[4][instrument - 1]),
                    0.5f + 0.001f * static_cast<float>(instrument - 1));
    if (instrument < 31) {
      EXPECT_EQ(taken->TargetSpectra[4][instrument], 0.0);
    }
  }
  core::MeasureConditions.InstrumentBandCount = core::MeasureConditions.BandCount = 31;

  const core::AngleSpectra before = w->TargetSpectra;
  platform::testkit::Prompts prompts;
  PickWpxColour(*lists_, 3, 3, *w);  // the file has no record 7: a message, nothing taken
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"MD File Read Faile."});
  EXPECT_EQ(w->TargetSpectra, before);
  EXPECT_EQ(FromField(w->HeaderText3), "A LONG REFER");
  EXPECT_EQ(w->WorkListRows[1], 1);

  std::fill(std::begin(core::ReferenceColourList), std::end(core::ReferenceColourList), core::ReferenceColourEntry{});
  core::MeasureConditions = old_conditions;
  core::DataFolder = old_folder;
  platform::fs::SetDriveRoot(old_root);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace app
