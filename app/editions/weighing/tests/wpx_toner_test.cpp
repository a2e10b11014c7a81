// The weighing edition's automatic toner addition: which colorants the usage strings allow
// for each coat type and layer, the refusals before it starts and the spray instructions a
// database entry gives the work.
#include "app/editions/weighing/wpx_toner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "app/editions/weighing/wpx_search.h"
#include "calc/correction_flow.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "platform/text/text.h"

namespace app {
namespace {

class WpxTonerSelection : public ::testing::Test {
 protected:
  void SetUp() override {
    std::memcpy(saved_info_, core::ColorantInfo, sizeof saved_info_);
    std::memcpy(saved_parent_, core::ColorantParent, sizeof saved_parent_);
    std::memset(core::ColorantInfo, 0, sizeof core::ColorantInfo);
    saved_work_ = core::WorkTable[5];
  }
  void TearDown() override {
    std::memcpy(core::ColorantInfo, saved_info_, sizeof saved_info_);
    std::memcpy(core::ColorantParent, saved_parent_, sizeof saved_parent_);
    core::WorkTable[5] = saved_work_;
  }
  // Colorant `id` of every category allowed at `place` only.
  static void Allow(int id, int place, char mark = '1') {
    for (int category = 0; category < core::kColorantCategories; ++category) {
      std::memset(core::ColorantInfo[category][id], '0', 31);
      core::ColorantInfo[category][id][place] = mark;
    }
  }
  // Which of the eight selection tables of work 5 hold colorant `id`: a string of '0' and '1'
  // (first set absorption, metallic, pearl, flop control, then the second set).
  static std::string Selected(int id) {
    std::string s;
    for (const auto& row : core::WorkTable[5].SelectionStates) s += row[id] == 1 ? '1' : '0';
    return s;
  }

  char saved_info_[core::kColorantCategories][core::kColorantSlots][32];
  std::int16_t saved_parent_[core::kColorantCategories][core::kColorantSlots];
  core::WorkRecord saved_work_;
};

TEST_F(WpxTonerSelection, EachCoatTypeAndLayerReadsItsOwnPlaceOfTheUsageString) {
  struct Case {
    int coat, variant;
    std::string at[11];  // Selected(place) for a colorant allowed at place 0..10 only
  };
  const std::string none = "00000000";
  const Case cases[] = {
      // solid: absorption only, place 1 for the solid and mono-coat variants, 10 for double coat
      {3, 0, {none, "10000000", none, none, none, none, none, none, none, none, none}},
      {3, 1, {none, "10000000", none, none, none, none, none, none, none, none, none}},
      {3, 2, {none, none, none, none, none, none, none, none, none, none, "10000000"}},
      {3, 3, {none, none, none, none, none, none, none, none, none, none, none}},
      // two coat and the second codes of the three-coat and candy families: the first set at 2
      {0, 0, {none, none, "11110000", none, none, none, none, none, none, none, none}},
      {5, 0, {none, none, "11110000", none, none, none, none, none, none, none, none}},
      {7, 0, {none, none, "11110000", none, none, none, none, none, none, none, none}},
      // three coat (and its slot variant 109): base absorption and flop control at 4, top at 3
      {4, 0, {none, none, none, "00001111", "10010000", none, none, none, none, none, none}},
      {109, 0, {none, none, none, "00001111", "10010000", none, none, none, none, none, none}},
      // candy: base all four at 6, top absorption and flop control at 5
      {6, 0, {none, none, none, none, none, "00001001", "11110000", none, none, none, none}},
      // multi-layer: base at 8, top at 7
      {108, 0, {none, none, none, none, none, none, none, "00001111", "11110000", none, none}},
  };
  for (const Case& c : cases) {
    for (int place = 0; place <= 10; ++place) {
      SCOPED_TRACE(std::to_string(c.coat) + "/" + std::to_string(c.variant) + " place " + std::to_string(place));
      std::memset(core::ColorantInfo, 0, sizeof core::ColorantInfo);
      Allow(7, place);
      core::WorkRecord& w = core::WorkTable[5];
      w.CoatType = c.coat;
      w.SolidCoatKind = static_cast<std::int16_t>(c.variant);
      w.SelectionStates[0][9] = 2;  // a must-use mark the user left: cleared
      WpxSelectTonerColorants(5);
      EXPECT_EQ(Selected(7), c.at[place]);
      EXPECT_EQ(w.SelectionStates[0][9], 0);
    }
  }
}

TEST_F(WpxTonerSelection, OnlyTheMarksOneAndTwoAllowAColorant) {
  core::WorkTable[5].CoatType = 0;
  for (const char mark : {'1', '2', '0', ' ', '3'}) {
    SCOPED_TRACE(mark);
    Allow(7, 2, mark);
    WpxSelectTonerColorants(5);
    EXPECT_EQ(Selected(7)[0], mark == '1' || mark == '2' ? '1' : '0');
  }
}

TEST_F(WpxTonerSelection, LinkedColorantsComeFromTheParentsOfThePrimaryData) {
  for (auto& category : core::ColorantParent)
    for (auto& parent : category) parent = -1;
  core::ColorantParent[0][4] = 11;
  core::ColorantParent[3][2] = 0;
  core::LowAmountSubstitute[1][1] = 5;  // left from another window
  WpxLoadLinkedColorants();
  EXPECT_EQ(core::LowAmountSubstitute[0][4], 11);
  EXPECT_EQ(core::LowAmountSubstitute[3][2], 0);
  EXPECT_EQ(core::LowAmountSubstitute[1][1], -1);
  core::ResetLowAmountSubstitutes();
}

TEST(WpxToner, UpdateIsRefusedBeforeC1AndBeforeTheStepsCorrection) {
  struct Case {
    int step, kind;
    WpxTonerRefusal refusal;
  };
  const Case cases[] = {
      {-1, 1, WpxTonerRefusal::kNotFromC1},     {0, 2, WpxTonerRefusal::kNotFromC1},
      {1, -1, WpxTonerRefusal::kNotCalculated}, {1, 0, WpxTonerRefusal::kNotCalculated},
      {1, 1, WpxTonerRefusal::kNone},           {3, 2, WpxTonerRefusal::kNone},
  };
  for (const Case& c : cases) {
    if (c.step >= 0) core::HistoryTable[c.step].TrialKind = c.kind;
    EXPECT_EQ(WpxTonerRefusalAt(c.step), c.refusal) << c.step << "/" << c.kind;
  }
  EXPECT_EQ(WpxTonerRefusalText(WpxTonerRefusal::kNotFromC1, 0), "Automatic Calculation can do from C1 position");
  EXPECT_EQ(WpxTonerRefusalText(WpxTonerRefusal::kNotCalculated, 5), "原色の自動追加は計算後に可能となります。");
  EXPECT_TRUE(WpxTonerRefusalText(WpxTonerRefusal::kNotFromC1, 3).empty());
  EXPECT_TRUE(WpxTonerNoRoomText(WpxTonerPrepared::kNoSpace, 4).empty()) << "no box in other languages";
  for (int s = 0; s < core::kHistorySteps; ++s) core::HistoryTable[s].TrialKind = 0;
}

// From the second correction on, an APPEND toner run must build on the shown step's formula:
// a laboratory-refinishing work would otherwise be corrected from the first batch.
TEST(WpxToner, AnAppendTonerRunAtStepTwoStartsFromTheShownStepsFormula) {
  const core::WorkRecord saved = core::WorkTable[0];
  const int saved_work = core::CurrentWork, saved_step = core::CurrentHistoryStep;
  const int saved_mix = core::CurrentCorrectionMix;
  core::CurrentWork = 0;
  core::CurrentHistoryStep = 2;
  core::CurrentCorrectionMix = 1;  // APPEND
  core::WorkTable[0].CoatType = 0;
  core::WorkTable[0].JobMode = 0;  // "Laboratory Refinishing"
  calc::CorrectionJob job;
  std::string_view reason;
  auto prepare = [&](bool room) {
    return [room](int) {
      core::CorrectionSelection.work = 0;
      for (auto& row : core::CorrectionSelection.states) std::fill(std::begin(row), std::end(row), 0);
      core::CorrectionSelection.states[0][7] = 1;
      core::CalcProgressBlock.stageCount[core::FinalMatch].total.store(room ? 4 : 0);
      return true;
    };
  };
  ASSERT_EQ(WpxPrepareToner(0, prepare(false)), WpxTonerPrepared::kNoSpace);
  ASSERT_TRUE(calc::ReadCorrectionJob(job, reason)) << reason;
  EXPECT_EQ(calc::CorrectionBaseRow(job), 0) << "without the toner an APPEND correction starts from the first batch";
  ASSERT_EQ(WpxPrepareToner(0, prepare(true)), WpxTonerPrepared::kReady);
  EXPECT_EQ(core::WorkTable[0].CorrectionType, 1);
  ASSERT_TRUE(calc::ReadCorrectionJob(job, reason)) << reason;
  EXPECT_EQ(job.correction_type, 1);
  EXPECT_EQ(calc::CorrectionBaseRow(job), 1) << "the toner run corrects from the formula before the shown step 2";
  core::WorkTable[0] = saved;
  core::CurrentWork = saved_work, core::CurrentHistoryStep = saved_step, core::CurrentCorrectionMix = saved_mix;
  core::CalcProgressBlock.stageCount[core::FinalMatch].total.store(0);
  core::CorrectionSelection.work = -1;
}

TEST(WpxSpray, AnEntrysHeaderItemsBecomeTheSevenFieldsCutAtTheirWidths) {
  database::DBHeader3Record items{};
  platform::text::CopyToField("07X", items.item16[1]);     // LS number, 2 characters
  platform::text::CopyToField("12.5", items.item16[2]);    // first-coat dilution
  platform::text::CopyToField("8", items.item16[3]);       // second-coat dilution, shorter
  platform::text::CopyToField("2coats", items.item16[4]);  // wet coat first: one character
  platform::text::CopyToField("3", items.item16[7]);       // control coat second
  core::WorkRecord w{};
  std::memset(w.ComplexBlock33592, 'z', sizeof w.ComplexBlock33592);
  WpxTakeSprayInstructions(items, w.ComplexBlock33592);
  const std::array<std::string, 7> f = WpxSprayFields(w);
  EXPECT_EQ(f, (std::array<std::string, 7>{"07", "12.5", "8", "2", "", "", "3"}));
  for (int i = 14; i < kWpxSprayBytes; ++i) EXPECT_EQ(w.ComplexBlock33592[i], 0) << "the rest is zero";
}

}  // namespace
}  // namespace app
