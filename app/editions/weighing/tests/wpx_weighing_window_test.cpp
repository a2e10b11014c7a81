// The weighing window's weighings on the scale: the gate without a scale, the remaining paint,
// and the lines, targets and totals of a first batch and of a correction by method, step and
// coat.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <tuple>

#include "app/editions/weighing/tests/wpx_window_fixture.h"
#include "app/editions/weighing/wpx_click_areas.h"
#include "app/editions/weighing/wpx_weighing.h"
#include "app/mainwindow/tests/stored_entries.h"
#include "app/mainwindow/tools/weighing_launch.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/weighing_job.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "gui/common/tests/click_table.h"
#include "gui/panels/tests/recorded_lines.h"
#include "gui/reinput/reinput_dialog.h"
#include "platform/prompt/prompt.h"

namespace app {
namespace {

using namespace wpx_testing;

TEST_F(WpxWindowTest, WithoutAScaleARemakeWeighingClickDoesNothing) {
  MeasuredFirstBatch(1);
  core::HistoryTable[0].TrialKind = 1;
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
  std::size_t shown = 0;
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
    shown = prompts_.Count();
    core::CurrentScaleModel = instruments::kNoScale;
    core::CurrentCorrectionMix = 0;
    for (int id = wpx_ids::kWeighFirst; id <= wpx_ids::kWeighRemaining; ++id) Press(d, id);
    DoublePress(d, wpx_ids::kWeighFirst);  // the two-coat total box
    // With a scale the same click reaches the weighing.
    core::CurrentScaleModel = 100;
    Press(d, wpx_ids::kWeighFirst);
    // In APPEND, without a scale, the remaining paint is still typed in.
    core::CurrentScaleModel = instruments::kNoScale;
    core::CurrentCorrectionMix = 1;
    Press(d, wpx_ids::kWeighRemaining);
  });
  EXPECT_EQ(remains_, 1);
  EXPECT_EQ(weighings_, 1);
  EXPECT_EQ(prompts_.Count(), shown);
}

// APPEND, a layered first batch weighed in cups of 30 g and 40 g: with a scale the scale dialog
// weighs what is left in both cups, without one (or with a code below the option dialog's
// scales) it is typed in; the scale showing less than an empty cup is refused.
TEST_F(WpxWindowTest, TheRemainingPaintIsWeighedOnTheScaleWhenThereIsOne) {
  struct Case {
    int scale;
    double gross[2];
    bool on_scale;
    bool stored;
  };
  const Case cases[] = {{100, {180.0, 440.0}, true, true},
                        {104, {20.0, 440.0}, true, false},  // the first cup weighs 30 g
                        {50, {}, false, false},
                        {instruments::kNoScale, {}, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    CorrectedLayeredWork();
    core::HistoryRecord& first = core::HistoryTable[0];
    first.CupGrams[0] = 30.0f, first.CupGrams[1] = 40.0f;
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    core::CurrentCorrectionMix = 1;
    std::int16_t cups = 0, mode = -1;
    std::int32_t caller = 0;
    float cup_weights[2] = {};
    weigh_ = [&] {
      core::WeighingJobRecord& job = core::WeighingJob;
      cups = job.remain_cups, mode = job.weigh_mode, caller = job.caller_flag;
      cup_weights[0] = job.remain_cup_weights[0], cup_weights[1] = job.remain_cup_weights[1];
      job.components[0].weighed = c.gross[0], job.components[1].weighed = c.gross[1];
      return platform::ui::IDOK;
    };
    const int weighed_before = weighings_, typed_before = remains_;
    std::size_t shown = 0;
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      core::CurrentScaleModel = c.scale;
      core::CurrentHistoryStep = 0;
      shown = prompts_.Count();
      Press(d, wpx_ids::kWeighRemaining);
      shown = prompts_.Count() - shown;
    });
    weigh_ = nullptr;
    EXPECT_EQ(weighings_ - weighed_before, c.on_scale ? 1 : 0);
    EXPECT_EQ(remains_ - typed_before, c.on_scale ? 0 : 1);
    if (c.on_scale) {
      EXPECT_EQ(cups, 2);
      EXPECT_EQ(mode, 1);
      EXPECT_EQ(caller, 1);
      EXPECT_FLOAT_EQ(cup_weights[0], 30.0f);
      EXPECT_FLOAT_EQ(cup_weights[1], 40.0f);
    }
    EXPECT_EQ(shown, c.on_scale && !c.stored ? 1u : 0u);
    if (shown == 1) {
      EXPECT_EQ(prompts_.Texts().back(), "Cup or Total Remain weight is Invalid. Please check it.");
    }
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
    core::HistoryRecord& h = core::HistoryTable[0];
    EXPECT_DOUBLE_EQ(engine::BaseFinalWeight(h), c.stored ? 150.0 : 200.0);
    EXPECT_DOUBLE_EQ(engine::FinalWeight(h), c.stored ? 400.0 : 500.0);
    EXPECT_EQ(WpxWeighState(h, 0), c.stored ? 2 : 1);
    EXPECT_EQ(WpxWeighState(h, 1), c.stored ? 2 : 1);
  }
}

TEST_F(WpxWindowTest, TheBaseMaterialLineNeedsARestAboveTheScalesResolution) {
  struct Case {
    double second;  // percent of the second colorant beside 60 %
    double batch;   // grams
    int decimals;   // WeightDecimals
    bool line;      // a base-material line is weighed
  };
  const Case cases[] = {
      {39.99, 1000.0, 0, true},                               // 0.01 % of 1000 g: 0.1 g
      {39.995, 1000.0, 2, false},                             // a rest of 0.005 % is none, whatever the scale resolves
      {39.9951, 1000.0, 2, false}, {39.99, 500.0, 0, false},  // 0.05 g: not above one decimal's 0.05 g
      {39.99, 500.0, 1, true},                                // but above two decimals' 0.005 g
  };
  std::int16_t saved_roles[core::kColorantSlots];
  std::copy(std::begin(core::FfLayerRole), std::end(core::FfLayerRole), saved_roles);
  std::fill(std::begin(core::FfLayerRole), std::end(core::FfLayerRole), std::int16_t{0});
  core::FfLayerRole[2] = 3;  // the base material
  const std::int32_t saved_count = core::ColorantCount[core::kFlopControl];
  core::ColorantCount[core::kFlopControl] = std::max<std::int32_t>(saved_count, 3);
  const std::int32_t saved_decimals = core::CurrentWeightDecimals;
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.second << " " << c.batch << " " << c.decimals);
    MeasuredFirstBatch(1);
    core::HistoryRecord& first = core::HistoryTable[0];
    first.Formula.Amounts[1] = c.second;
    first.TrialKind = 1;
    engine::BatchSize(core::WorkTable[0]) = c.batch;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    bool base_line = false;
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      core::CurrentScaleModel = 100;
      core::CurrentWeightDecimals = c.decimals;
      weighings_ = 0;
      Press(d, wpx_ids::kWeighFirst);
      ASSERT_EQ(weighings_, 1);
      for (const core::WeighingComponent& line : core::WeighingJob.components)
        base_line = base_line || (line.colorant == 2 && line.kind == core::kWeighAdditive);
    });
    EXPECT_EQ(base_line, c.line);
  }
  core::CurrentWeightDecimals = saved_decimals;
  core::ColorantCount[core::kFlopControl] = saved_count;
  std::copy(std::begin(saved_roles), std::end(saved_roles), core::FfLayerRole);
}

// The lines of a correction weighing by mixing method, step and coat: REMAKE makes the coat
// afresh; APPEND on step 0 weighs what the work quantity still lacks; APPEND on a later step
// weighs the additions plus the fill paint that brings the coat to its work quantity.
TEST_F(WpxWindowTest, ACorrectionWeighingOfALayeredWorkGetsItsTargetsByMethodAndStep) {
  struct Line {
    int slot;
    double grams;
  };
  struct Case {
    const char* name;
    int mix, step, area;
    double batch;
    std::vector<Line> lines;
    double before;  // the weighed coat's quantity before the step afterwards (-1: not looked at)
  };
  const Case cases[] = {
      {"remake first coat", 0, 1, 2, 400.0, {{0, 240.0}, {1, 160.0}}, -1.0},
      {"remake second coat", 0, 1, 3, 1000.0, {{4, 1000.0}}, -1.0},
      // 400 g less the 200 g already in the first cup.
      {"append step 0 first coat", 1, 0, 2, 200.0, {{0, 120.0}, {1, 80.0}}, -1.0},
      // R = 400 - 300 - (6 + 4) = 90: 60 % and 40 % of it plus the additions.
      {"append step 1 first coat", 1, 1, 2, 400.0, {{0, 60.0}, {1, 40.0}}, 200.0},
      // R = 1000 - 600 - 10 = 390.
      {"append step 1 second coat", 1, 1, 3, 1000.0, {{4, 400.0}}, 500.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CorrectedLayeredWork();
    core::CurrentCorrectionMix = c.mix;
    std::vector<Line> listed;
    double batch = -1.0;
    weigh_ = [&] {
      batch = core::WeighingJob.batch_quantity;
      for (const core::WeighingComponent& line : core::WeighingJob.components)
        if (line.colorant != -1) listed.push_back({line.slot, line.target_weight});
      return platform::ui::IDCANCEL;
    };
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      core::CurrentScaleModel = 100;
      core::CurrentHistoryStep = c.step;
      Press(d, wpx_ids::kWeighFirst + c.area);
    });
    EXPECT_DOUBLE_EQ(batch, c.batch);
    ASSERT_EQ(listed.size(), c.lines.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
      EXPECT_EQ(listed[i].slot, c.lines[i].slot);
      EXPECT_NEAR(listed[i].grams, c.lines[i].grams, 1e-9);
    }
    if (c.before >= 0.0) {
      core::HistoryRecord& h = core::HistoryTable[1];
      EXPECT_DOUBLE_EQ(c.area == 2 ? engine::BaseWeightBeforeAdding(h) : engine::WeightBeforeAdding(h), c.before);
    }
  }
  weigh_ = nullptr;
}

// An APPEND correction weighing adds what was weighed to the paint in the cup: the first coat
// grows from its 200 g before, the percents mix with the previous step's, the additions are
// the grams weighed, and the coat is marked weighed after a correction.
TEST_F(WpxWindowTest, AnAppendCorrectionWeighingAddsTheWeighedPaintToTheCup) {
  CorrectedLayeredWork();
  core::CurrentCorrectionMix = 1;
  weigh_ = [] {
    core::WeighingJob.components[0].weighed = 70.0;
    core::WeighingJob.components[1].weighed = 30.0;
    return platform::ui::IDOK;
  };
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
    core::CurrentScaleModel = 100;
    core::CurrentHistoryStep = 1;
    Press(d, wpx_ids::kWeighFirstCorrected);
  });
  weigh_ = nullptr;
  ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryRead), 0);
  core::HistoryRecord& h = core::HistoryTable[1];
  EXPECT_DOUBLE_EQ(engine::BaseFinalWeight(h), 300.0);
  EXPECT_NEAR(h.Formula.Amounts[0], (60.0 * 2.0 + 70.0) / 300.0 * 100.0, 1e-9);
  EXPECT_NEAR(h.Formula.Amounts[1], (40.0 * 2.0 + 30.0) / 300.0 * 100.0, 1e-9);
  EXPECT_DOUBLE_EQ(engine::GroupedAdditions(h)[0], 70.0);
  EXPECT_EQ(h.SideInt16[0], 3);
  EXPECT_EQ(h.SideInt16[1], 0);  // the second coat is not weighed yet
  EXPECT_DOUBLE_EQ(h.Formula.Amounts[4], 100.0);
}

// With APPEND the cup confirmed on step 0 reaches every step; one confirmed later is not kept.
TEST_F(WpxWindowTest, AppendCopiesTheFirstStepsCupIntoEveryStep) {
  for (int step : {0, 1}) {
    SCOPED_TRACE(step);
    CorrectedLayeredWork();
    core::CurrentCorrectionMix = 1;
    weigh_ = [] {
      core::WeighingJob.scale_value = 42.5f;
      return platform::ui::IDOK;
    };
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      core::CurrentScaleModel = 100;
      core::CurrentHistoryStep = step;
      Press(d, wpx_ids::kWeighSecondCorrected);
    });
    weigh_ = nullptr;
    for (int t = 0; t < core::kHistorySteps; ++t) {
      ASSERT_EQ(core::AccessHistoryData(0, t, core::kHistoryRead), 0);
      EXPECT_FLOAT_EQ(core::HistoryTable[t].CupGrams[1], step == 0 ? 42.5f : 0.0f) << t;
      EXPECT_FLOAT_EQ(core::HistoryTable[t].CupGrams[0], 0.0f) << t;
    }
  }
}

// A correction weighing on the candidate view takes the candidate over with the APPEND batch
// quantities (800 g second coat) and weighs only what the 1000 g work quantity still lacks; a
// cancel gives the candidate back.
TEST_F(WpxWindowTest, ACorrectionWeighingOnACandidateWeighsWhatTheDefaultBatchLacks) {
  CorrectedLayeredWork();
  core::ClearHistoryData(0);
  ClearStoredHistory();
  core::CurrentCorrectionMix = 1;
  const float saved_first = core::SettingsBlock.DefaultQuantity,
              saved_second = core::SettingsBlock.SecondDefaultQuantity;
  core::SettingsBlock.DefaultQuantity = 300.0f, core::SettingsBlock.SecondDefaultQuantity = 800.0f;
  double batch = -1.0, target = -1.0, second_coat_before_cancel = -1.0;
  weigh_ = [&] {
    batch = core::WeighingJob.batch_quantity;
    target = core::WeighingJob.components[0].target_weight;
    second_coat_before_cancel = engine::FinalWeight(core::HistoryTable[0]);
    return platform::ui::IDCANCEL;
  };
  RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
    core::OutputRecord& o = ShowEmptyLayeredCandidate();
    o.Formula.Ids[4] = 5, o.Formula.Amounts[4] = 100.0;
    Press(d, wpx_ids::kWeighSecondCorrected);
  });
  weigh_ = nullptr;
  core::SettingsBlock.DefaultQuantity = saved_first, core::SettingsBlock.SecondDefaultQuantity = saved_second;
  EXPECT_DOUBLE_EQ(second_coat_before_cancel, 800.0);
  EXPECT_DOUBLE_EQ(batch, 200.0);
  EXPECT_DOUBLE_EQ(target, 200.0);
  EXPECT_EQ(core::CurrentHistoryStep, -1);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 0);
}

// A grouped line needs more than 0.005 %; a slot line of a multi-layer formula more than
// 0.005 g of target weight, whatever its percent.
TEST_F(WpxWindowTest, LinesOfFiveThousandthsOrLessAreNotWeighed) {
  struct Case {
    bool slots;
    double amount;  // the second colorant's percent, of 1000 g
    bool listed;
  };
  const Case cases[] = {
      {false, 0.005, false}, {false, 0.0051, true}, {true, 0.004, true}, {true, 0.0005, false}, {true, 0.00051, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.slots << " " << c.amount);
    if (c.slots) {
      MeasuredSlotBatch(108);
      core::HistoryRecord& first = core::HistoryTable[0];
      first.Slots.Amounts[1] = c.amount;
    } else {
      MeasuredFirstBatch(1);
      core::HistoryTable[0].Formula.Amounts[1] = c.amount;
    }
    core::HistoryTable[0].TrialKind = 1;
    engine::BaseBatchSize(core::WorkTable[0]) = 1000.0;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    std::vector<int> slots;
    weigh_ = [&] {
      for (const core::WeighingComponent& line : core::WeighingJob.components)
        if (line.colorant != -1 && line.kind != core::kWeighAdditive) slots.push_back(line.slot);
      return platform::ui::IDCANCEL;
    };
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      core::CurrentScaleModel = 100;
      core::CurrentHistoryStep = 0;
      Press(d, wpx_ids::kWeighFirst);
    });
    EXPECT_EQ(slots, c.listed ? (std::vector<int>{0, 1}) : (std::vector<int>{0}));
  }
  weigh_ = nullptr;
}

// On the candidate view the weighing works on the candidate's coat type, which the work takes
// once weighed; a cancel leaves the work its own.
TEST_F(WpxWindowTest, ACandidateIsWeighedByItsOwnCoatType) {
  for (const bool ok : {false, true}) {
    SCOPED_TRACE(ok);
    CorrectedLayeredWork();
    core::WorkTable[0].CoatType = 0;
    // The weighing weighs texture when the target has texture values, whatever ran before.
    core::WorkTable[0].TextureValues[0] = ok ? 2.5f : 0.0f;
    core::TextureKind = ok ? 0 : 3;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
    core::ClearHistoryData(0);
    ClearStoredHistory();
    int coat = -1, texture_kind = -1;
    std::vector<int> slots;
    double batch = -1.0;
    weigh_ = [&] {
      texture_kind = core::TextureKind;
      coat = core::WeighingJob.coat_type;
      batch = core::WeighingJob.batch_quantity;
      for (const core::WeighingComponent& line : core::WeighingJob.components)
        if (line.colorant != -1 && line.kind != core::kWeighAdditive) slots.push_back(line.slot);
      core::WeighingJob.components[0].weighed = 400.0;
      return ok ? platform::ui::IDOK : platform::ui::IDCANCEL;
    };
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      core::OutputRecord& o = ShowEmptyLayeredCandidate();
      o.Formula.Ids[0] = 3, o.Formula.Amounts[0] = 100.0;  // first coat
      o.Formula.Ids[4] = 5, o.Formula.Amounts[4] = 100.0;  // second coat
      Press(d, wpx_ids::kWeighFirst);
    });
    EXPECT_EQ(coat, kLayeredCoat);
    EXPECT_EQ(texture_kind, ok ? 3 : 0);
    EXPECT_EQ(slots, std::vector<int>{0}) << "the first coat of the layered candidate";
    EXPECT_DOUBLE_EQ(batch, 400.0) << "the work's first-coat quantity";
    core::WorkTable[0].CoatType = -5;
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_EQ(core::WorkTable[0].CoatType, ok ? kLayeredCoat : 0);
  }
  weigh_ = nullptr;
}

// A two-layer slot formula weighs its first coat into the first-coat totals; each line gives
// its slot the colorant it was weighed as, also when nothing was weighed, which leaves the
// percentages and gives the coat 0 g.
TEST_F(WpxWindowTest, ASlotFormulaTakesBackItsLinesAndWeighsItsFirstCoatIntoTheFirstCoatTotals) {
  struct Case {
    double grams[2];
    double base, percent0;
  };
  const Case cases[] = {{{150.0, 50.0}, 200.0, 75.0}, {{0.0, 0.0}, 0.0, 60.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.base);
    MeasuredSlotBatch(108);
    core::HistoryTable[0].TrialKind = 1;
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    engine::BaseWeightBeforeAdding(core::HistoryTable[1]) = 123.0;
    ASSERT_EQ(core::AccessHistoryData(0, 1, core::kHistoryWrite), 0);
    weigh_ = [&] {
      core::WeighingJob.components[0].weighed = c.grams[0];
      core::WeighingJob.components[1].weighed = c.grams[1];
      core::WeighingJob.components[1].colorant = 7;  // weighed as another colorant
      return platform::ui::IDOK;
    };
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      core::CurrentScaleModel = 100;
      core::CurrentHistoryStep = 0;
      Press(d, wpx_ids::kWeighFirst);
    });
    // The next step starts from the coat as weighed (in memory; the weighing stores its own step).
    EXPECT_DOUBLE_EQ(engine::BaseWeightBeforeAdding(core::HistoryTable[1]), c.base);
    EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(core::HistoryTable[1]), 500.0);
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
    core::HistoryRecord& h = core::HistoryTable[0];
    EXPECT_DOUBLE_EQ(engine::BaseFinalWeight(h), c.base);
    EXPECT_DOUBLE_EQ(engine::FinalWeight(h), 500.0) << "the second coat is not touched";
    EXPECT_EQ(h.Slots.Ids[1], 7);
    EXPECT_EQ(h.Slots.Layers[1], 0);
    EXPECT_NEAR(h.Slots.Amounts[0], c.percent0, 1e-9);
    EXPECT_EQ(h.SideInt16[0], 1);
  }
  weigh_ = nullptr;
}

// An APPEND correction weighing of a slot formula weighs its fill paint less the additions of
// the coat it weighs: of two coats that coat's own, of a single coat every slot's and additive's.
TEST_F(WpxWindowTest, AnAppendCorrectionWeighingOfASlotFormulaFillsLessTheWeighedCoatsAdditions) {
  struct Line {
    int slot;
    double grams;
  };
  struct Case {
    const char* name;
    bool two_coats;
    int area;
    std::vector<Line> lines;
  };
  const Case cases[] = {
      // R = 400 - 300 - (6 + 4): 60 % and 40 % of it plus the additions.
      {"first of two coats", true, 2, {{0, 60.0}, {1, 40.0}}},
      // R = 1000 - 600 - (10 + 5).
      {"second of two coats", true, 3, {{2, 395.0}}},
      // R = 1000 - 600 - (6 + 4 + 5).
      {"single coat", false, 2, {{0, 237.0}, {1, 158.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CorrectedSlotWork(c.two_coats);
    core::CurrentCorrectionMix = 1;
    std::vector<Line> listed;
    weigh_ = [&] {
      for (const core::WeighingComponent& line : core::WeighingJob.components)
        if (line.colorant != -1) listed.push_back({line.slot, line.target_weight});
      return platform::ui::IDCANCEL;
    };
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      core::CurrentScaleModel = 100;
      core::CurrentHistoryStep = 1;
      Press(d, wpx_ids::kWeighFirst + c.area);
    });
    ASSERT_EQ(listed.size(), c.lines.size());
    for (std::size_t i = 0; i < listed.size(); ++i) {
      EXPECT_EQ(listed[i].slot, c.lines[i].slot);
      EXPECT_NEAR(listed[i].grams, c.lines[i].grams, 1e-9);
    }
  }
  weigh_ = nullptr;
}

// A REMAKE correction weighing of a slot formula's second coat adds to that coat when the coat
// was weighed in the step already, whatever the first coat's state, and replaces it otherwise;
// the work's target record is stored with the step either way.
TEST_F(WpxWindowTest, ARemakeCorrectionWeighingAddsToACoatOnlyWhenThatCoatWasWeighed) {
  struct Case {
    std::int16_t first_state, second_state;
    double quantity;  // of the second coat afterwards
  };
  const Case cases[] = {{0, 1, 600.0}, {1, 0, 100.0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.first_state << " " << c.second_state);
    MeasuredSlotBatch(108);
    core::HistoryRecord& first = core::HistoryTable[0];
    first.TrialKind = 1;
    first.SideInt16[0] = c.first_state, first.SideInt16[1] = c.second_state;
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryWrite), 0);
    weigh_ = [] {
      core::WeighingJob.components[0].weighed = 100.0;
      return platform::ui::IDOK;
    };
    RunWpx([&](testkit::Driver& d, COrbanthDlgWPX&) {
      core::CurrentScaleModel = 100;
      core::CurrentHistoryStep = 0;
      std::strcpy(core::WorkTable[0].Name, "weighed");  // not stored before the weighing
      Press(d, wpx_ids::kWeighSecondCorrected);
    });
    EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(core::HistoryTable[1]), c.quantity);
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
    EXPECT_DOUBLE_EQ(engine::FinalWeight(core::HistoryTable[0]), c.quantity);
    EXPECT_EQ(core::HistoryTable[0].SideInt16[1], 3);
    std::strcpy(core::WorkTable[0].Name, "");
    ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
    EXPECT_STREQ(core::WorkTable[0].Name, "weighed");
  }
  weigh_ = nullptr;
}

}  // namespace
}  // namespace app
