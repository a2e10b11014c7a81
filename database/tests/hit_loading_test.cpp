/*
 * Loads one stored search hit into the current work or into a measure side and checks the global
 * tables, the data files and the copied sample images that result. SetUp lays out the record files
 * and image folders and enters a single hit; StoreHit then writes the database records that hit
 * refers to, and a test sets what it varies before calling the loader. Tables, selector and
 * current work are globals that outlive a test, so SetUp resets them first. The last two tests
 * reuse the same fixture for the hit text table and the start-up search.
 */
#include "database/hit_loading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "core/data/global_objects.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/hit_load_state.h"
#include "core/data/state/measure_sides.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/hit_texts.h"
#include "database/master_start.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {
namespace {

// The sample image (source, part, number, sub-number, view) of the loads.
std::string ImageOf(int source, int part, int number, int sub, int view) {
  return core::BuildSampleImagePath(source, part, number, sub, 0, view);
}

class HitLoadingTest : public core::testing::DataFolderTest {
 protected:
  // Different numbers, none of them 0, so that an entry, step or work index used in place of
  // another lands on a record without the expected data.
  static constexpr int kEntry = 2, kStep = 1, kWork = 3;

  void SetUp() override {
    DataFolderTest::SetUp();
    // StoreHit fills ten geometries, but 3 count here, so index 3 is the first one a load has to
    // leave alone.
    core::MeasureConditions.GeometryCount = 3;
    core::MeasureConditions.BandCount = 31;
    core::MeasureConditions.MeasureType = 0;
    // Target data are checked by file size later: 0 bytes in TDdataPath means that no target
    // record was written.
    const core::DataPathTableRecord& t = core::DataPathTable;
    for (const std::string* p :
         {&t.DBHPath,     &t.DBH3Path,         &t.DBTPath,          &t.DBCMPath,          &t.TDdataPath,
          &t.TDCdataPath, &t.TLdataPath,       &t.TDdataImagePath,  &t.TDdataImage2Path,  &t.TDdataImage3Path,
          &t.OPTdataPath, &t.OPTCMPLXdataPath, &t.OPTdataImagePath, &t.OPTdataImage2Path, &t.OPTdataImage3Path,
          &t.HSTdataPath, &t.HSTSdataPath,     &t.HSTdataImagePath, &t.HSTdataImage2Path, &t.HSTdataImage3Path})
      Zeros(*p, 1, 0);
    for (int w = 0; w < core::kWorkCount; ++w) core::ClearWorkSlot(w);
    core::ClearOutputData(0);
    core::ClearHistoryData(0);
    core::CurrentWork = kWork;
    core::DBSetSelector = kGeneralSet;
    ClearHitTable();
    DBHitTable.entry[0] = kEntry;
    DBHitTable.step[0] = kStep;
    DBHitTable.set_code[0] = kGeneralSet;
    DBHitTable.count = 1;
    for (const std::string* folder :
         {&t.ImageDataBaseFolder, &t.ImageWorkTDFolder, &t.ImageWorkHDFolder, &t.ImageWorkMVFolder})
      std::filesystem::create_directories(Host(*folder));
    std::memset(core::SideSpectra, 0, sizeof core::SideSpectra);
    std::memset(core::SideImageStats, 0, sizeof core::SideImageStats);
    std::memset(core::SideEffectValues, 0, sizeof core::SideEffectValues);
  }
  void TearDown() override {
    core::CurrentWork = 0;
    DataFolderTest::TearDown();
  }

  // Stores one database entry with the hit's step: target L* 50 and trial L* 52 at every
  // geometry, spectra 0.4 and 0.45, and the formula of `coat_code`.
  void StoreHit(std::int16_t coat_code) {
    DBHeaderRecord h{};
    std::strcpy(h.headerText1, "Entry one");
    std::strcpy(h.headerText5, "Maker");
    for (int g = 0; g < 10; ++g) {
      for (int b = 0; b < 31; ++b) h.targetSpectra[g][b] = 0.4f, h.substrateSpectra[g][b] = 0.9f;
      h.targetLab[g][0] = 50.0f;
    }
    // Packing goes to global buffers, and the one write at the end stores all of them, so header,
    // comment, step and slots must be packed before it.
    PackHeaderRecord(h, core::DBHeaderRecordBuffer);
    DBCommentRecord c{};
    std::strcpy(c.comment, "from the database");
    // The target's texture belongs to the work and the step's to the history record; different
    // types and values keep the two apart.
    c.targetTexture[core::kTextureSa15] = 2.0f;
    c.stepTexture[core::kTextureSi15] = 3.0f;
    for (int i = 0; i < 10; ++i) c.auxMaterialIds[i] = -1;
    c.auxMaterialIds[0] = 4;
    c.auxMaterialAmounts[0] = 1.5f;
    PackCommentRecord(c, core::DBCommentRecordBuffer);
    DBStepRecord s{};
    for (int g = 0; g < 10; ++g) {
      for (int b = 0; b < 31; ++b) s.trialSpectra[g][b] = 0.45f;
      // Against the target's 50, 0, 0 this gives differences of 2, 3 and 0 and a total of sqrt(4 +
      // 9), the values checked in the output record.
      s.trialLab[g][0] = 52.0f, s.trialLab[g][1] = 3.0f;
    }
    // These amounts add up to 21 and the three metallic ones to 30, which makes the solid hit's
    // total 51.
    for (int i = 0; i < 6; ++i) s.absorptionIds[i] = i, s.absorptionAmounts[i] = 1.0f + i;
    for (int i = 0; i < 3; ++i) s.metallicIds[i] = 10 + i, s.metallicAmounts[i] = 10.0f;
    for (int i = 0; i < 3; ++i) s.pearlIds[i] = -1, s.flopIds[i] = -1;
    s.coatCode = coat_code;
    PackStepRecord(s, core::DBStepRecordBuffer);
    DBSlotView v{};
    for (int i = 0; i < 30; ++i) v.slotIds[i] = -1;
    // Slots of 10 and 20 in layer 0 and 30 in layer 1 give both layers a total of 30.
    const std::uint8_t layer[3] = {0, 0, 1};
    for (int i = 0; i < 3; ++i)
      v.slotIds[i] = static_cast<std::int16_t>(20 + i), v.slotLayer[i] = layer[i], v.slotClass[i] = 1,
      v.slotAmounts[i] = 10.0f * (i + 1);
    // Its layer is 0, so counting it would raise the first total from 30 to 129.
    v.slotAmounts[3] = 99.0f;  // an empty slot's amount does not count
    PackSlotView(v, core::DBStepRecordBuffer2);
    ASSERT_EQ(AccessDatabaseRecord(kDbWrite, kPartAll, kEntry, kStep), 0);
  }
};

TEST_F(HitLoadingTest, AMultiLayerHitGivesTheLayerTotalsAndIsWrittenToTheWork) {
  StoreHit(kCoatMultiLayer);
  core::SettingsBlock.CopyHitTextsSetting = 1;
  // A step other than 0, so the 0 expected at the end has to come from a change.
  core::CurrentHistoryStep = 4;
  LoadSearchHitIntoWork(0);
  EXPECT_TRUE(Shown().empty());  // an empty work is not asked about

  // Read the work back from its files.
  core::ClearWorkSlot(kWork);
  // With the tables emptied, the checks below can pass on file contents alone, not on what the
  // load left in memory.
  core::ClearOutputData(0);
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetRead), 0);
  ASSERT_EQ(core::AccessOutputData(kWork, core::kOutputReadAll, 0), 0);
  ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryRead), 0);
  const core::WorkRecord& w = core::WorkTable[kWork];
  EXPECT_EQ(w.CoatType, 108);
  EXPECT_EQ(w.JobDouble5208, 30.0);
  EXPECT_EQ(w.JobDouble5248, 30.0);
  EXPECT_EQ(w.JobDouble5216, 100.0);
  EXPECT_STREQ(w.HeaderText1, "Entry one");
  EXPECT_STREQ(w.HeaderText5, "Maker");
  EXPECT_FLOAT_EQ(static_cast<float>(w.TargetSpectra[2][30]), 0.4f);
  EXPECT_EQ(w.TargetSpectra[3][0], 0.0);                 // beyond the geometry count
  EXPECT_EQ(w.TextureValues[core::kTextureSa15], 2.0f);  // mapped by meaning

  const core::OutputRecord& out = core::OutputTable[0];
  EXPECT_EQ(out.Slots.Ids[2], 22);
  EXPECT_EQ(out.Slots.Layers[2], 1);
  EXPECT_EQ(out.Slots.Amounts[1], 20.0);
  EXPECT_EQ(out.ExtraIds[0], 4);
  EXPECT_FLOAT_EQ(static_cast<float>(out.PredictedSpectra[0][0]), 0.45f);
  EXPECT_EQ(out.ColourValues[1][0], 2.0);
  EXPECT_EQ(out.ColourValues[1][1], 3.0);
  EXPECT_NEAR(out.ColourValues[1][3], std::sqrt(13.0), 1e-12);
  const core::HistoryRecord& h = core::HistoryTable[0];
  EXPECT_EQ(h.TrialKind, 2);
  EXPECT_EQ(h.Slots.Ids[0], 20);
  EXPECT_EQ(h.TextureValues[core::kTextureSi15], 3.0f);
  EXPECT_EQ(core::CurrentHistoryStep, 0);
}

TEST_F(HitLoadingTest, ASolidHitPutsEveryAmountIntoTheFirstTotal) {
  StoreHit(kCoatSolid);
  core::CurrentWork = 199;
  // A marker value: a solid coat has a single total, so the second one must not be written.
  core::WorkTable[199].JobDouble5248 = 7.0;
  core::WorkTable[199].TargetSpectra[0][0] = 0.5;  // measured but unnamed: no question
  LoadSearchHitIntoWork(0);
  EXPECT_TRUE(Shown().empty());
  const core::WorkRecord& w = core::WorkTable[199];
  EXPECT_EQ(w.CoatType, 3);
  EXPECT_EQ(w.JobDouble5208, 1 + 2 + 3 + 4 + 5 + 6 + 30.0);
  EXPECT_EQ(w.JobDouble5248, 7.0);  // left as it was
  // The grouped formula is one array, with the metallic ids starting at kMetallicSlot0, so the
  // third metallic id, 12, sits two further on.
  EXPECT_EQ(core::OutputTable[0].Formula.Ids[core::kMetallicSlot0 + 2], 12);
  EXPECT_EQ(core::HistoryTable[0].Formula.Amounts[5], 6.0);
}

TEST_F(HitLoadingTest, DecliningTheQuestionChangesNothing) {
  StoreHit(kCoatTwoCoat);
  // A name is what makes the work count as occupied here; the measured but unnamed work of the
  // solid test raises no question.
  std::strcpy(core::WorkTable[kWork].Name, "My work");
  core::WorkTable[kWork].CoatType = 6;
  prompter_->QueueAnswer(platform::prompt::IDNO);
  LoadSearchHitIntoWork(0);
  EXPECT_EQ(Shown(), std::vector<std::string>{"Coution! Work Area has Data. Do you still want to OVERWRITE?"});
  EXPECT_EQ(core::WorkTable[kWork].CoatType, 6);
  EXPECT_EQ(core::WorkTable[kWork].TargetSpectra[0][0], 0.0);
  EXPECT_EQ(platform::fs::FileSize(core::DataPathTable.TDdataPath).value_or(0), 0u);
}

TEST_F(HitLoadingTest, AHitThatCannotBeReadLeavesTheWork) {
  DBHitTable.entry[0] = 9;  // no such entry
  core::WorkTable[kWork].CoatType = 6;
  // The hit has to be read before the work is changed: CoatType 6 stays and the target file
  // remains empty.
  LoadSearchHitIntoWork(0);
  EXPECT_EQ(core::WorkTable[kWork].CoatType, 6);
  EXPECT_EQ(platform::fs::FileSize(core::DataPathTable.TDdataPath).value_or(0), 0u);
}

TEST_F(HitLoadingTest, SampleImagesAreCopiedForTheMeasureType) {
  StoreHit(kCoatTwoCoat);
  core::MeasureConditions.MeasureType = 2;  // the plain image only
  // Each source image gets its own width, so the width of a copy tells which one it came from.
  // ASSERT_TRUE needs a function returning void, which this lambda is.
  auto save = [](const std::string& path, int width) {
    ASSERT_TRUE(platform::gfx::Image::Create(width, 3).Save(Host(path)));
  };
  save(ImageOf(core::kImageSourceDatabase, 0, kEntry, kStep, 0), 4);  // the entry's target image
  save(ImageOf(core::kImageSourceDatabase, 1, kEntry, kStep, 0), 5);  // the step's
  save(ImageOf(core::kImageSourceDatabase, 1, kEntry, kStep, 1), 6);  // not taken with type 2
  LoadSearchHitIntoWork(0);
  const std::string target = ImageOf(core::kImageSourceWork, 0, kWork, 0, 0);
  // A step's image is part 1 in the database but part 2 in the work, where it belongs to history
  // step 0.
  const std::string history = ImageOf(core::kImageSourceWork, 2, kWork, 0, 0);
  EXPECT_EQ(target, core::DataFolder + "\\ImageData\\WorkData\\TD\\IWT003_TARGT.bmp");
  platform::gfx::Image image;
  ASSERT_TRUE(image.Load(Host(target)));
  EXPECT_EQ(image.Width(), 4);
  ASSERT_TRUE(image.Load(Host(history)));
  EXPECT_EQ(image.Width(), 5);
  EXPECT_FALSE(platform::fs::FileExists(ImageOf(core::kImageSourceWork, 2, kWork, 0, 1)));
  EXPECT_EQ(std::string(core::CurrentSampleFilePath), history);

  // A missing image is skipped; the other is still copied.
  std::filesystem::remove(Host(target));
  std::filesystem::remove(Host(ImageOf(core::kImageSourceDatabase, 0, kEntry, kStep, 0)));
  std::memset(core::CurrentSampleFilePath, 0, sizeof core::CurrentSampleFilePath);
  prompter_->QueueAnswer(platform::prompt::IDYES);  // the work now holds the first load
  LoadSearchHitIntoWork(0);
  EXPECT_FALSE(platform::fs::FileExists(target));
  EXPECT_EQ(std::string(core::CurrentSampleFilePath), history);
}

}  // namespace
}  // namespace database

namespace database {
namespace {

TEST_F(HitLoadingTest, APreviewFillsOnlyTheChosenSide) {
  StoreHit(kCoatTwoCoat);
  core::MeasureConditions.MeasureType = 2;
  ASSERT_TRUE(platform::gfx::Image::Create(7, 2).Save(Host(ImageOf(core::kImageSourceDatabase, 1, kEntry, kStep, 0))));
  core::HitLoadTarget[0] = 1;
  // Side 1 is the one filled; side 0 keeps the zeros from SetUp and gets no image.
  core::HitLoadTarget[1] = 1;
  core::CurrentHistoryStep = 3;
  // Leftovers of an earlier sample: bands 0 and 33 lie outside the database's range and must be
  // cleared, while geometry 3 lies past the count of 3 and must keep its 0.8.
  core::SideSpectra[1][0][0] = 7.0;
  core::SideSpectra[1][0][33] = 7.0;
  core::SideSpectra[1][3][0] = 0.8;
  LoadSearchHitPreview(0);
  // The database's 400..700 nm go to the side's bands 1..31 (390 nm is band 0); the bands
  // the database has no value for hold nothing of the side's previous sample.
  EXPECT_FLOAT_EQ(static_cast<float>(core::SideSpectra[1][2][core::kSideBand400]), 0.45f);
  EXPECT_FLOAT_EQ(static_cast<float>(core::SideSpectra[1][2][31]), 0.45f);
  EXPECT_EQ(core::SideSpectra[1][0][0], 0.0);
  EXPECT_EQ(core::SideSpectra[1][0][33], 0.0);
  EXPECT_TRUE(core::SideHoldsData(1));
  EXPECT_EQ(core::SideSpectra[1][3][0], 0.8);  // beyond the geometry count: kept
  EXPECT_EQ(core::SideSpectra[0][0][0], 0.0);
  EXPECT_EQ(core::SideEffectValues[1].texture_values[core::kTextureSi15], 3.0f);
  EXPECT_EQ(core::SideEffectValues[0].texture_values[core::kTextureSi15], 0.0f);
  const std::string side_image = ImageOf(core::kImageSourceSide, 1, 0, 0, 0);
  EXPECT_EQ(side_image, core::DataFolder + "\\ImageData\\WorkData\\MV\\IMV_B.bmp");
  platform::gfx::Image image;
  ASSERT_TRUE(image.Load(Host(side_image)));
  EXPECT_EQ(image.Width(), 7);
  EXPECT_FALSE(platform::fs::FileExists(ImageOf(core::kImageSourceSide, 0, 0, 0, 0)));
  EXPECT_EQ(std::string(core::CurrentSampleFilePath), side_image);
  EXPECT_EQ(core::WorkTable[kWork].TargetSpectra[0][0], 0.0);
  EXPECT_EQ(platform::fs::FileSize(core::DataPathTable.TDdataPath).value_or(0), 0u);
  EXPECT_EQ(core::CurrentHistoryStep, 0);
}

TEST_F(HitLoadingTest, HitTextsReadTheSetTheReferenceNamesAndRestoreTheSelector) {
  const core::DataPathTableRecord& t = core::DataPathTable;
  for (const std::string* p : {&t.DBHPathP, &t.DBH3PathP}) Zeros(*p, 1, 0);
  // The selector decides which set a write goes to. It returns to the general set below, so
  // finding these texts requires the table builder to follow the P at the end of the reference.
  core::DBSetSelector = kPrivateSet;
  DBHeader3Record h3{};
  std::strcpy(h3.item16[0], "first");
  std::strcpy(h3.item16[3], "JPN0000000001");
  std::strcpy(h3.item512[3], "last");
  PackHeader3Record(h3, core::DBHeader3RecordBuffer);
  ASSERT_EQ(AccessDatabaseRecord(kDbWrite, kPartHeader, 2, 0), 0);
  core::DBSetSelector = kGeneralSet;

  // 00000002 is the entry number and P the private set; the surrounding spaces must not disturb
  // the reading.
  std::strcpy(core::OutputTable[0].Comment, " 00000002abP ");
  std::strcpy(core::OutputTable[0].HeaderText5, " T01 ");
  std::strcpy(core::OutputTable[0].HeaderText2, "U2401051230");
  std::strcpy(core::OutputTable[0].HeaderText4, "OLD-CODE");
  // Old text from an earlier fill, which has to be gone from column 9 afterwards.
  core::HitDisplayRows[0][9] = "stale";
  BuildHitTextTable(1);
  // A reference to an array of exactly 17 strings, so a change in the column count stops
  // compilation; the highest index used is 16.
  const std::string(&row)[17] = core::HitDisplayRows[0];
  // The columns read the texts where the touch registration writes them.
  EXPECT_EQ(row[0], "T01");
  EXPECT_EQ(row[4], "U2401051230");
  EXPECT_EQ(row[5], "OLD-CODE");
  EXPECT_EQ(row[3], "first");
  EXPECT_EQ(row[12], "JPN0000000001");
  EXPECT_EQ(row[16], "last");
  EXPECT_EQ(row[9], "");
  EXPECT_EQ(core::DBSetSelector, kGeneralSet);
}

}  // namespace
}  // namespace database

namespace database {
namespace {

TEST_F(HitLoadingTest, TheStartUpSearchEmptiesThePatternsAndPutsTheTargetBack) {
  std::strcpy(DBSearchCriteria.header_pattern3, "pattern");
  std::strcpy(DBSearchCriteria.comment_pattern, "comment");
  // One nonzero value is enough to show a target that the search left cleared or replaced.
  core::WorkTable[kWork].TargetSpectra[1][4] = 0.25;
  const core::AngleSpectra before = core::WorkTable[kWork].TargetSpectra;
  BuildDbMasterData();
  EXPECT_EQ(DBSearchCriteria.header_pattern3[0], 0);
  EXPECT_EQ(DBSearchCriteria.comment_pattern[0], 0);
  EXPECT_EQ(core::WorkTable[kWork].TargetSpectra, before);
}

}  // namespace
}  // namespace database
