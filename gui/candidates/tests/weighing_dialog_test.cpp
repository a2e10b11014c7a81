#include "gui/candidates/weighing_dialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/state/candidate_words.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/texture_values.h"
#include "database/store/control_state.h"
#include "database/store/db_records.h"
#include "database/store/entry_registration.h"
#include "database/store/record_access.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "gui/candidates/tests/candidate_test_support.h"
#include "gui/candidates/weighing_difference_area.h"
#include "platform/testkit/driver.h"

namespace gui::candidates {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using namespace wpx;

class WeighingListTest : public testing::CandidateTest {
 protected:
  void SetUp() override {
    CandidateTest::SetUp();
    for (int r = 0; r < 7; ++r) GroupedRow(r, r, 0);
    database::WorkBatchQuantity(core::WorkTable[0]) = 500.0;
    core::AmountDisplayMode = 0;
    core::WeighingMode = 0;
    core::CurrentLanguage = 0;
  }
  static std::string Row(const std::string& name) { return name + std::string(22 - name.size(), ' ') + " "; }
  static std::string TextAt(const std::vector<WeighingLine>& lines, int x, int y) {
    for (const WeighingLine& l : lines)
      if (l.x == x && l.y == y) return l.text;
    return "<none>";
  }
  // Registers work 0 with one trial as an entry of `set`; its number.
  int RegisterEntry(int set) {
    MakeWork(0, database::testing::Sample(0.3, 0.5, 12));
    MakeTrial(0, database::testing::Sample(0.31, 0.5, 12), 1);
    core::DBSetSelector = static_cast<std::int16_t>(set);
    EXPECT_EQ(database::ManageDatabaseEntry(1, 0, 0), 0);
    return 0;  // the set's first entry
  }
};

TEST_F(WeighingListTest, FaceRectanglesPageSelectAndReturn) {
  CZQCandidateWpx dlg;
  const int result = testkit::RunModal(dlg, [](testkit::Driver& d) {
    EXPECT_EQ(core::CandidateCount, 7);
    for (int i = 0; i < 5; ++i) d.LeftClickAt({1104, 200});  // ">" stops at count - 4
    EXPECT_EQ(core::CandidatePageFirst, 3);
    d.LeftClickAt({38, 282});
    EXPECT_EQ(core::CandidatePageFirst, 2);
    EXPECT_FALSE(d.Enter());  // Enter presses nothing
    EXPECT_TRUE(d.dialog().IsModalRunning());
    d.LeftClickAt({326, 700});  // select strip 2: row 3
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(core::CurrentOutput, 3);
}

TEST_F(WeighingListTest, EscIsTheReturnPlace) {
  core::CurrentOutput = 1;
  CZQCandidateWpx dlg;
  const int result = testkit::RunModal(dlg, [](testkit::Driver& d) { EXPECT_TRUE(d.Escape()); });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_EQ(core::CurrentOutput, 1);  // nothing adopted
}

TEST_F(WeighingListTest, AmountViewsAndTheirGrams) {
  core::OutputTable[0].Formula.Amounts[0] = 12.0;
  EXPECT_EQ(TextAt(WeighingPanelLines(0), 29, 18 * 11), Row("C0-0") + "  60.0g");
  CycleAmountView();
  EXPECT_EQ(core::AmountDisplayMode, 1);
  EXPECT_EQ(TextAt(WeighingPanelLines(0), 29, 18 * 11), Row("C0-0") + " 120.0g");
  CycleAmountView();
  EXPECT_EQ(core::AmountDisplayMode, 0);  // REMAKE has two views
  core::WeighingMode = 1;
  CycleAmountView();
  CycleAmountView();
  EXPECT_EQ(core::AmountDisplayMode, 2);
  EXPECT_EQ(TextAt(WeighingPanelLines(0), 29, 18 * 15), "    Total    0.0g");
  CycleAmountView();
  EXPECT_EQ(core::AmountDisplayMode, 0);
  EXPECT_EQ(CoatTypeOfStepCode(1, 7), 3);
  EXPECT_EQ(CoatTypeOfStepCode(105, 7), 109);
  EXPECT_EQ(CoatTypeOfStepCode(200, 7), 7);
}

// A two-layer candidate weighs its base coat on the base batch and its upper coat on the
// upper batch: the work's two batches when remaking, the two default quantities when appending.
TEST_F(WeighingListTest, EachLayerOfACandidateTakesItsOwnBatch) {
  GroupedRow(0, 1, 4);  // three-coat: absorption 1 to 4 in the base coat
  core::OutputRecord& o = core::OutputTable[0];
  o.Formula.Ids[4] = 9, o.Formula.Amounts[4] = 20.0;  // absorption 5, the upper coat
  core::WorkRecord& w = core::WorkTable[0];
  engine::BaseBatchSize(w) = 200.0, engine::BatchSize(w) = 500.0;
  core::SettingsBlock.DefaultQuantity = 300.0f, core::SettingsBlock.SecondDefaultQuantity = 800.0f;
  const auto grams = [](const std::string& name) {
    for (const WeighingLine& l : WeighingPanelLines(0))
      if (l.text.rfind(name + " ", 0) == 0) return l.text.substr(23);
    return std::string("<none>");
  };
  const struct {
    int mode;
    const char *base, *top;
  } cases[] = {{0, "  20.0g", " 100.0g"}, {1, "  30.0g", " 160.0g"}};
  for (const auto& c : cases) {
    core::WeighingMode = c.mode;
    EXPECT_EQ(grams("C0-1"), c.base) << c.mode;  // 10 % of the base batch
    EXPECT_EQ(grams("C0-9"), c.top) << c.mode;   // 20 % of the upper batch
  }
  GroupedRow(0, 1, 0);  // one layer: the work's batch, or the first default quantity
  core::WeighingMode = 0;
  EXPECT_EQ(grams("C0-1"), "  50.0g");
  core::WeighingMode = 1;
  EXPECT_EQ(grams("C0-1"), "  30.0g");
}

// Appending to a history step, each line shows what it adds, the additives' additions included.
TEST_F(WeighingListTest, AppendingAHistoryStepShowsWhatEveryLineAdds) {
  core::CandidateDialogMode = 1;
  core::WeighingMode = 1;
  core::AmountDisplayMode = 2;
  core::HistoryRecord& h = core::HistoryTable[1];
  h = core::HistoryRecord{};
  std::fill(std::begin(h.Formula.Ids), std::end(h.Formula.Ids), -1);
  std::fill(std::begin(h.Slots.Ids), std::end(h.Slots.Ids), std::int16_t{-1});
  std::fill(std::begin(h.ExtraIds), std::end(h.ExtraIds), std::int16_t{-1});
  h.Formula.Ids[0] = 1, h.Formula.Amounts[0] = 10.0, h.SecondAmounts[0] = 4.5;
  h.ExtraIds[0] = 2, h.ExtraAmounts[0] = 1.0f, engine::AdditiveAdditions(h)[0] = 2.5f;
  const std::vector<WeighingLine> lines = WeighingPanelLines(1);
  EXPECT_EQ(TextAt(lines, 29, 18 * 11), Row("C0-1") + "   4.5g");
  EXPECT_EQ(TextAt(lines, 29, 18 * 12), Row("C3-2") + "   2.5g");
  EXPECT_EQ(TextAt(lines, 29, 18 * 13), "    Total    7.0g");
}

// A history step shows its formula on the batch in the cup after the step, as the main panel
// does: not on the weight before adding, nor on the weight of other materials.
TEST_F(WeighingListTest, AHistoryStepTakesItsBatchAfterTheStep) {
  core::CandidateDialogMode = 1;
  core::HistoryRecord& h = core::HistoryTable[1];
  h = core::HistoryRecord{};
  std::fill(std::begin(h.Formula.Ids), std::end(h.Formula.Ids), -1);
  std::fill(std::begin(h.Slots.Ids), std::end(h.Slots.Ids), std::int16_t{-1});
  std::fill(std::begin(h.ExtraIds), std::end(h.ExtraIds), std::int16_t{-1});
  h.Formula.Ids[0] = 1, h.Formula.Amounts[0] = 10.0;  // base coat of a three-coat
  h.Formula.Ids[4] = 9, h.Formula.Amounts[4] = 20.0;  // upper coat
  engine::WeightBeforeAdding(h) = 1000.0, engine::FinalWeight(h) = 600.0;
  h.StepDoubles[1] = 7.0;  // other materials of the upper coat
  engine::BaseWeightBeforeAdding(h) = 900.0, engine::BaseFinalWeight(h) = 300.0;
  const auto grams = [](const std::string& name) {
    for (const WeighingLine& l : WeighingPanelLines(1))
      if (l.text.rfind(name + " ", 0) == 0) return l.text.substr(23);
    return std::string("<none>");
  };
  for (int mode : {0, 1}) {
    core::WeighingMode = mode;
    core::WorkTable[0].CoatType = 0;
    EXPECT_EQ(grams("C0-1"), "  60.0g") << mode;  // 10 % of 600 g
    core::WorkTable[0].CoatType = 4;
    EXPECT_EQ(grams("C0-1"), "  30.0g") << mode;  // 10 % of the base coat's 300 g
    EXPECT_EQ(grams("C0-9"), " 120.0g") << mode;  // 20 % of the upper coat's 600 g
  }
}

// The entry line names the set and the numbers; the Japanese shared line adds the entry's first
// extra text, and the Japanese private line names the step instead. Every other language reads
// the English lines.
TEST_F(WeighingListTest, TheEntryLineOfEachSetInEachLanguage) {
  core::EditionCode = 12;
  core::OutputRecord& o = core::OutputTable[0];
  std::memset(o.ComplexBlock444, 0, sizeof o.ComplexBlock444);
  std::memcpy(o.ComplexBlock444, "BOOTH-7", 7);
  const auto reference = [] {
    for (const WeighingLine& l : WeighingPanelLines(0))
      if (l.colour == gfx::RGB(100, 190, 190)) return l.text;
    return std::string("<none>");
  };
  const struct {
    int set, step, language;
    const char* line;
  } cases[] = {
      {2, 1, core::kLanguageJapanese, "  共有DB:000042-1,BOOTH-7"},
      {2, 1, core::kLanguageEnglish, " ShareDB:000042-1"},
      {2, 1, core::kLanguageChinese, " ShareDB:000042-1"},
      {0, 3, core::kLanguageJapanese, "   汎用DB:000042-3"},
      {0, 3, core::kLanguageKorean, "GeneralDB:000042-3"},
      {1, 0, core::kLanguageJapanese, "       初回(ﾕｰｻﾞｰﾃﾞｰﾀ)"},
      {1, -1, core::kLanguageJapanese, "       ----(ﾕｰｻﾞｰﾃﾞｰﾀ)"},
      {1, 3, core::kLanguageJapanese, "       修正 3 回目(ﾕｰｻﾞｰﾃﾞｰﾀ)"},
      {1, 3, core::kLanguageEnglish, "PrivateDB:000042-3"},
      {1, 3, core::kLanguageVietnamese, "PrivateDB:000042-3"},
  };
  for (const auto& c : cases) {
    o.OutputMark2 = 42, o.OutputMark3 = c.step;
    o.OutputMark4 = static_cast<std::int16_t>(c.set), o.OutputMark5 = c.set == 0 ? 0 : 1;
    core::CurrentLanguage = c.language;
    EXPECT_EQ(reference(), c.line) << c.set << " " << c.step << " " << c.language;
  }
  core::CurrentLanguage = 0;
}

TEST_F(WeighingListTest, DeletionMarksTheStepOnceInItsOwnSet) {
  const int entry = RegisterEntry(1);
  core::OutputRecord& o = core::OutputTable[2];
  o.OutputMark2 = entry, o.OutputMark3 = 0, o.OutputMark4 = 1, o.OutputMark5 = 1;
  core::DBSetSelector = 0;
  const auto status = [&] {
    core::DBSetSelector = 1;
    EXPECT_EQ(database::AccessDatabaseRecord(database::kDbRead, database::kPartStep, entry, 0), 0);
    core::DBSetSelector = 0;
    return database::LoadedStepStatus();
  };
  prompter_->QueueAnswer(platform::prompt::IDNO);
  EXPECT_FALSE(DeleteListedStep(2));
  EXPECT_NE(status(), database::kStatusDeleted);
  prompter_->QueueAnswer(platform::prompt::IDYES);
  core::DBSetSelector = 1;
  EXPECT_TRUE(DeleteListedStep(2));
  EXPECT_EQ(core::DBSetSelector, 0);  // back to the general set, whichever was selected before
  EXPECT_EQ(status(), database::kStatusDeleted);
  EXPECT_EQ(core::OutputTable[2].OutputMark2, -1);
  EXPECT_EQ(core::DBSetSelector, 0);
  // Listed twice: the second deletion finds it deleted and leaves it so.
  o.OutputMark2 = entry;
  prompter_->QueueAnswer(platform::prompt::IDYES);
  EXPECT_TRUE(DeleteListedStep(2));
  EXPECT_EQ(status(), database::kStatusDeleted);
}

// A database row with nothing to adopt keeps the list open, and Return then leaves the work as
// it was: neither the entry's coat type nor its coating-process codes reach the work.
TEST_F(WeighingListTest, ARefusedDatabaseRowLeavesTheWorkAsItWas) {
  const int entry = RegisterEntry(1);  // a two-coat entry
  core::WorkTable[0].CoatType = 4;
  std::memcpy(database::CoatingProcessCodes(0), "LS", 3);
  core::OutputRecord& o = core::OutputTable[1];
  for (auto& g : o.PredictedSpectra) g.fill(0.0);
  o.OutputMark2 = entry, o.OutputMark3 = 0, o.OutputMark4 = 1, o.OutputMark5 = 1;
  CZQCandidateWpx dlg;
  const int result = testkit::RunModal(dlg, [](testkit::Driver& d) {
    d.LeftClickAt({326, 700});  // select strip 2: row 1
    EXPECT_TRUE(d.dialog().IsModalRunning());
    EXPECT_TRUE(d.Escape());
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_EQ(core::WorkTable[0].CoatType, 4);
  EXPECT_STREQ(database::CoatingProcessCodes(0), "LS");
  std::memset(database::CoatingProcessCodes(0), 0, 32);
}

TEST_F(WeighingListTest, Screenshot) {
  core::EditionCode = 12;
  SlotRow(1);
  CZQCandidateWpx dlg;
  testkit::RunModal(dlg, [](testkit::Driver& d) {
    d.LeftClickAt({500, 40});  // the amount header: per 1000 g
    EXPECT_TRUE(d.Screenshot("candidate_weighing.png"));
    d.LeftClickAt({1000, 50});
  });
}

// The difference area's views: a double click on a panel cycles appearance, curves, table.
TEST_F(WeighingListTest, DifferenceAreaViews) {
  core::EditionCode = 12;
  core::MeasureConditions.GeometryCount = 6;
  core::MeasureConditions.BandCount = 31;
  for (auto& g : core::WorkTable[0].TargetSpectra) g.fill(0.25);
  core::WorkTable[0].TextureValues[core::kTextureSi15] = 4.0f;
  core::OutputTable[0].TextureValues[core::kTextureSi15] = 5.5f;
  EXPECT_DOUBLE_EQ(DifferenceAreaScale(25.0), 30.0);
  EXPECT_DOUBLE_EQ(DifferenceAreaScale(30.0), 30.0);
  EXPECT_DOUBLE_EQ(DifferenceAreaScale(0.0), 300.0);
  EXPECT_DOUBLE_EQ(DifferenceAreaScale(301.0), 300.0);
  core::CurrentInstrumentModel = 0;
  std::vector<std::string> lines = DifferenceAreaTable(0);
  ASSERT_EQ(lines.size(), 6u);
  EXPECT_EQ(lines[4], "       [ 15]   [ 45]   [105]");
  core::CurrentInstrumentModel = 12;
  lines = DifferenceAreaTable(0);
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[5], "[ 15]   1.50    0.00            0.00");
  EXPECT_TRUE(DifferenceAreaTable(40).empty());  // no spectrum
  core::DifferenceViewMode = 0;
  CZQCandidateWpx dlg;
  testkit::RunModal(dlg, [](testkit::Driver& d) {
    EXPECT_TRUE(d.Screenshot("candidate_weighing_appearance.png"));
    d.DoubleClickAt({150, 300});
    EXPECT_EQ(core::DifferenceViewMode, 1);
    EXPECT_TRUE(d.Screenshot("candidate_weighing_curves.png"));
    d.DoubleClickAt({150, 300});
    EXPECT_TRUE(d.Screenshot("candidate_weighing_table.png"));
    d.LeftClickAt({1000, 50});
  });
  core::DifferenceViewMode = 0;
  core::CurrentInstrumentModel = 0;
}

// In the database edit mode a deleted step's panel keeps its title only: no difference area.
TEST_F(WeighingListTest, ADeletedStepsPanelDrawsNoDifferenceArea) {
  core::MeasureConditions.GeometryCount = 6;
  core::MeasureConditions.BandCount = 31;
  FillTarget();
  database::UserDbEditMode = 1;
  for (int r = 0; r < 2; ++r) core::OutputTable[r].OutputMark2 = 5 + r, core::OutputTable[r].OutputMark5 = 1;
  core::OutputTable[0].OutputMark2 = -1;  // deleted from the list
  core::DifferenceViewMode = 1;           // the reflectance curves
  CZQCandidateWpx dlg;
  testkit::RunModal(dlg, [](testkit::Driver& d) {
    d.dialog().Invalidate();
    const auto drawn = [&](int panel) {
      int n = 0;
      for (int y = 30; y < 200; y += 3)
        for (int x = 3; x < 220; x += 3) n += d.Pixel(panel, x, y) != gfx::RGB(0, 0, 0);  // inside the frame
      return n;
    };
    EXPECT_EQ(drawn(kPanel[0]), 0);
    EXPECT_GT(drawn(kPanel[1]), 0);
    d.LeftClickAt({1000, 50});
  });
  core::DifferenceViewMode = 0;
}

// A layered formula lists each layer's colorants and additives in its own block.
TEST_F(WeighingListTest, LayeredPanelsListEachLayersColorants) {
  for (const LayerNames& c : LayeredCases()) {
    FullGroupedRow(0, c.coat_type);
    std::vector<std::string> base, top;
    for (const WeighingLine& l : WeighingPanelLines(0)) {
      if (l.colour == gfx::RGB(80, 200, 200)) base.push_back(NameOf(l.text));
      if (l.colour == gfx::RGB(200, 200, 80)) top.push_back(NameOf(l.text));
    }
    EXPECT_EQ(base, c.base) << c.coat_type;
    EXPECT_EQ(top, c.top) << c.coat_type;
  }
}

// A solid work's absorption swatches come from the solid-colour table in the one-block and
// three-coat panels; candy and multi-layer panels always take the first spectral block.
TEST_F(WeighingListTest, OnlyOneBlockAndThreeCoatPanelsOfASolidWorkTakeTheSolidSwatches) {
  using core::CoatFamily;
  core::MeasureConditions.GeometryCount = 6;
  core::MeasureConditions.BandCount = 31;
  core::WorkTable[0].CoatType = static_cast<std::int16_t>(core::GroupedCoatTypeOf(CoatFamily::kSolid));
  const core::AngleSpectra level0 = core::ClLevelSpectraW[0][0], level4 = core::ClLevelSpectraW[4][0];
  const core::AngleSpectra step0 = core::ClStepSpectraW[0][2], step4 = core::ClStepSpectraW[4][2];
  for (int id : {0, 4})
    for (int g = 0; g < 10; ++g) {
      core::ClLevelSpectraW[id][0][g].fill(0.03);  // dark
      core::ClStepSpectraW[id][2][g].fill(0.9);    // bright
    }
  const struct {
    int coat_type;
    bool slots, solid_block;
  } cases[] = {
      {core::GroupedCoatTypeOf(CoatFamily::kSolid), false, true},
      {core::GroupedCoatTypeOf(CoatFamily::kThreeCoat), false, true},
      {core::GroupedCoatTypeOf(CoatFamily::kCandy), false, false},
      {core::WorkSlotCoatTypeOf(CoatFamily::kMultiLayer), true, false},
  };
  for (const auto& c : cases) {
    if (c.slots)
      SlotRow(0, c.coat_type);  // its first line: absorption colorant 4 of the base layer
    else
      GroupedRow(0, 0, c.coat_type);  // its first line: absorption colorant 0
    core::CandidateCount = 1;
    // The first line's swatch: x 5 to 25 beyond the panel's 2 % margin, on the line's row.
    const int y = c.coat_type == core::GroupedCoatTypeOf(CoatFamily::kSolid) ? 18 * 11 + 3 : 15 * 13 + 3;
    int green = -1;
    CZQCandidateWpx dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.dialog().Invalidate();
      green = gfx::GetGValue(d.Pixel(kPanel[0], 4 + 15, y));
      d.LeftClickAt({1000, 50});
    });
    if (c.solid_block)
      EXPECT_GT(green, 150) << c.coat_type;
    else
      EXPECT_LT(green, 100) << c.coat_type;
  }
  core::ClLevelSpectraW[0][0] = level0, core::ClLevelSpectraW[4][0] = level4;
  core::ClStepSpectraW[0][2] = step0, core::ClStepSpectraW[4][2] = step4;
}

TEST(WeighingCarMaker, PrefixAndColonRules) {
  EXPECT_EQ(WeighingCarMaker("K01Maker-J:Maker-E", core::kLanguageEnglish), "Maker-E");
  EXPECT_EQ(WeighingCarMaker("K01Maker-J:Maker-E", core::kLanguageJapanese), "Maker-J");
  EXPECT_EQ(WeighingCarMaker("K01Maker-J:Maker-E", core::kLanguageChinese), "Maker-E");
  EXPECT_EQ(WeighingCarMaker("K01Maker", core::kLanguageEnglish), "K01Maker");
  EXPECT_EQ(WeighingCarMaker("K01Maker", core::kLanguageJapanese), "Maker");
  EXPECT_EQ(WeighingCarMaker("", core::kLanguageEnglish), "");
}

// The cost in the tablet edition with its switch, unknown once a line has no price; the
// weighing edition's information block and its names without their prefix.
TEST_F(WeighingListTest, CostAndTheEditionsInformationBlocks) {
  const int switch5 = core::TabletOptionSwitches[5];
  float prices[4];
  std::copy(core::ColorantCost[0], core::ColorantCost[0] + 4, prices);
  core::EditionCode = 8;
  core::TabletOptionSwitches[5] = 1;
  for (int s = 0; s < 4; ++s) core::ColorantCost[0][s] = 200.0f;
  auto text_of = [](const std::vector<WeighingLine>& lines, int x, int y) {
    for (const WeighingLine& l : lines)
      if (l.x == x && l.y == y) return l.text;
    return std::string("<none>");
  };
  // 50, 100, 150, 200 g at 2.00 a gram.
  EXPECT_EQ(text_of(WeighingPanelLines(0), 70, 438), "      COST: 1000");
  core::ColorantCost[0][3] = 0.0f;
  EXPECT_EQ(text_of(WeighingPanelLines(0), 70, 438), "<none>");
  core::TabletOptionSwitches[5] = switch5;
  std::copy(prices, prices + 4, core::ColorantCost[0]);

  // Outside the weighing edition: the captions, then the adopted candidate's notes on the
  // two-coat panel and each entry's own notes in a box under the captions on the layered ones.
  core::CurrentOutput = 1;
  std::strcpy(core::OutputTable[0].Comment, "own notes");
  std::strcpy(core::OutputTable[1].Comment, "adopted notes");
  EXPECT_EQ(text_of(WeighingPanelLines(0), 0, 11 * 43), std::string(16, ' ') + ":" + std::string(20, ' '));
  EXPECT_EQ(text_of(WeighingPanelLines(0), 0, 11 * 48), "Comment:");
  EXPECT_EQ(text_of(WeighingPanelLines(0), 0, 11 * 49), "adopted notes");
  core::CurrentOutput = -1;  // nothing adopted: no other candidate's notes stand in
  EXPECT_EQ(text_of(WeighingPanelLines(0), 0, 11 * 49), "");
  core::CurrentOutput = 1;
  EXPECT_EQ(text_of(WeighingPanelLines(0), 28, 11 * 48), "<none>");
  for (const WeighingLine& line : WeighingPanelLines(0)) {  // every 12-pixel line ends in the panel
    EXPECT_LE(line.y + 12, wpx::kPanelAreas[0].bottom - wpx::kPanelAreas[0].top) << line.text;
  }
  for (int coat : {4, 6, 108}) {
    core::OutputTable[0].OutputMark1 = static_cast<std::int16_t>(coat);
    core::WorkTable[0].CoatType = coat;
    if (coat == 108) SlotRow(0, 108);
    const std::vector<WeighingLine> l = WeighingPanelLines(0);
    EXPECT_EQ(text_of(l, 28, 11 * 48), "NOTES:own notes") << coat;
    EXPECT_EQ(text_of(l, 0, 11 * 48), "<none>") << coat;
    for (const WeighingLine& line : l) {  // nothing stands over the captions or below the panel
      if (line.y >= 11 * 43 && line.y < 11 * 48) {
        EXPECT_EQ(line.x, 0) << coat << " " << line.text;
      }
      EXPECT_LE(line.bottom, wpx::kPanelAreas[0].bottom - wpx::kPanelAreas[0].top + 1) << coat;
    }
  }
  core::WorkTable[0].CoatType = 0;
  GroupedRow(0, 0, 0);

  core::EditionCode = 12;
  std::snprintf(core::OutputTable[0].HeaderText4, 32, "K01Maker-J:Maker-E");
  std::snprintf(core::OutputTable[0].HeaderText3, 64, "PX-100");
  const std::vector<WeighingLine> lines = WeighingPanelLines(0);
  EXPECT_EQ(text_of(lines, 0, 11 * 43), "CAR MAKER:Maker-E");
  EXPECT_EQ(text_of(lines, 0, 11 * 44), "     CODE:PX-100");
  EXPECT_EQ(text_of(lines, 0, 11 * 45), "  ID CODE:");
  const auto notes = std::find_if(lines.begin(), lines.end(), [](const WeighingLine& l) { return l.x == 71; });
  ASSERT_NE(notes, lines.end());
  EXPECT_EQ(notes->right, 250);
  core::CurrentLanguage = core::kLanguageJapanese;  // the Japanese maker name stands before the colon
  const std::vector<WeighingLine> japanese = WeighingPanelLines(0);
  EXPECT_EQ(text_of(japanese, 0, 11 * 43), "   ｶｰﾒｰｶｰ:Maker-J");
  EXPECT_EQ(text_of(japanese, 0, 11 * 44), "  ｶﾗｰｺｰﾄﾞ:PX-100");
  EXPECT_EQ(text_of(japanese, 0, 11 * 46), " コメント:");
  core::CurrentLanguage = core::kLanguageEnglish;
}

}  // namespace
}  // namespace gui::candidates
