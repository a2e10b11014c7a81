// The weighing launch: what the tablet's policy changes against the standard window's, and
// the trial's cup weight.

#include "app/mainwindow/tools/weighing_launch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/mainwindow/tests/work_data_fixture.h"
#include "core/data/records/history_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/weighing_job.h"
#include "core/data/tables/coat_layout.h"
#include "database/store/trial_fields.h"
#include "gui/weighing/weighing_dialog.h"
#include "platform/ui/styles.h"

namespace app {
namespace {

class TabletWeighingTest : public testing::WorkDataTest {
 protected:
  static constexpr int kWork = 2;
  void SetUp() override {
    WorkDataTest::SetUp();
    core::CurrentWork = kWork;
    core::ClearWorkSlot(kWork);
    core::ClearHistoryData(0);
    core::WorkTable[kWork].CoatType = 0;
    database::WorkBatchQuantity(core::WorkTable[kWork]) = 200.0;
    core::CurrentScaleModel = 1;
    core::ColorantCount[core::kFlopControl] = 10;
    for (int id = 0; id < 10; ++id) core::FfLayerRole[id] = 0;
    core::FfLayerRole[4] = 3;  // the clear component
    answers_.Answer(gui::weighing::kWeighingDialogId, [this] {
      seen_ = core::WeighingJob;
      ++opened_;
      return platform::ui::IDCANCEL;
    });
  }
  void TearDown() override {
    core::CurrentScaleModel = 0;
    WorkDataTest::TearDown();
  }
  bool Weigh(int layer) {
    return LaunchWeighing(
        kTabletWeighing, layer,
        {&gui::weighing::RunWeighing, [this](std::string_view t) { messages_.emplace_back(t); }, [] {}});
  }
  // The listed lines as (colorant, grams).
  std::vector<std::pair<int, double>> Lines() const {
    std::vector<std::pair<int, double>> out;
    for (const auto& c : seen_.components)
      if (c.colorant != -1) out.emplace_back(c.colorant, c.target_weight);
    return out;
  }
  static void Trial(core::HistoryRecord& h, std::initializer_list<std::pair<int, double>> slots) {
    for (auto& id : h.Formula.Ids) id = -1;
    std::fill(std::begin(h.ExtraIds), std::end(h.ExtraIds), std::int16_t{-1});
    int k = 0;
    for (const auto& [slot, percent] : slots) h.Formula.Ids[slot] = 10 + k++, h.Formula.Amounts[slot] = percent;
  }

  // Step 1 of a work of `coat`, after a measured step, holding the trial `slots`.
  static core::HistoryRecord& StepOne(int coat, std::initializer_list<std::pair<int, double>> slots) {
    core::WorkTable[kWork].CoatType = coat;
    core::CurrentHistoryStep = 1;
    core::HistoryRecord& h = core::HistoryTable[1];
    h.TrialKind = 2;
    Trial(h, slots);
    return h;
  }

  int opened_ = 0;
  core::WeighingJobRecord seen_{};
  std::vector<std::string> messages_;
};

TEST_F(TabletWeighingTest, TheClearLineFillsTheCountedPigmentUpTo100) {
  struct Case {
    const char* name;
    int coat, layer;
    std::initializer_list<std::pair<int, double>> slots;
    std::vector<std::pair<int, double>> lines;
    int job_layer;  // the coat every line is weighed for
  };
  const Case cases[] = {
      {"two-coat at 95 %", 1, 0, {{0, 95.0}}, {{10, 190.0}, {4, 10.0}}, 0},
      {"two-coat by the second coat's button", 1, 1, {{0, 95.0}}, {{10, 190.0}, {4, 10.0}}, 0},
      {"two-coat at 99.95 %", 1, 0, {{0, 99.95}}, {{10, 199.9}}, 0},
      // The second coat's absorption colorants are weighed but not counted.
      {"three-coat second coat",
       4,
       1,
       {{4, 30.0}, {core::kMetallicSlot0, 20.0}},
       {{10, 60.0}, {11, 40.0}, {4, 160.0}},
       1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StepOne(c.coat, c.slots);
    EXPECT_FALSE(Weigh(c.layer));  // cancelled
    const auto lines = Lines();
    ASSERT_EQ(lines.size(), c.lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(lines[i].first, c.lines[i].first) << i;
      EXPECT_NEAR(lines[i].second, c.lines[i].second, 1e-9) << i;
      EXPECT_EQ(seen_.components[i].layer, c.job_layer) << i;
    }
  }
}

// A paint line without a clear material lists no line for the rest of the coat; the colourist
// makes it up off the scale, so the rest keeps its share: the colorants come back as they would
// beside a weighed clear line, not as the coat's whole.
TEST_F(TabletWeighingTest, WithoutAClearMaterialTheRestKeepsItsShare) {
  core::CurrentHistoryStep = 1;
  core::HistoryRecord& h = core::HistoryTable[1];
  for (bool clear : {true, false}) {
    SCOPED_TRACE(clear ? "with a clear material" : "without one");
    core::FfLayerRole[4] = clear ? 3 : 0;
    h.TrialKind = 2;
    Trial(h, {{0, 10.0}, {1, 20.0}});  // 20 g and 40 g of 200 g
    answers_.Answer(gui::weighing::kWeighingDialogId, [&] {
      seen_ = core::WeighingJob;
      core::WeighingJob.components[0].weighed = 21.0;
      core::WeighingJob.components[1].weighed = 40.0;
      if (clear) core::WeighingJob.components[2].weighed = 140.0;
      return platform::ui::IDOK;
    });
    ASSERT_TRUE(LaunchWeighing(kStandardWeighing, 0, {&gui::weighing::RunWeighing, [](std::string_view) {}, [] {}}));
    ASSERT_EQ(Lines().size(), clear ? 3u : 2u);
    EXPECT_NEAR(h.Formula.Amounts[0], 21.0 / 201.0 * 100.0, 1e-9);
    EXPECT_NEAR(h.Formula.Amounts[1], 40.0 / 201.0 * 100.0, 1e-9);
    EXPECT_EQ(h.ExtraIds[0], clear ? 4 : -1);
    const double* totals = core::TrialLayerTotals(h, 0, 0);
    EXPECT_NEAR(totals[2], 201.0, 1e-9);  // what is in the can
    EXPECT_NEAR(totals[1], 140.0, 1e-9);  // of which the other materials
  }
  // A coat over 100 % has no rest: what was weighed is the whole coat.
  h.TrialKind = 2;
  Trial(h, {{0, 60.0}, {1, 40.5}});
  answers_.Answer(gui::weighing::kWeighingDialogId, [] {
    core::WeighingJob.components[0].weighed = 120.0;
    core::WeighingJob.components[1].weighed = 80.0;
    return platform::ui::IDOK;
  });
  ASSERT_TRUE(LaunchWeighing(kStandardWeighing, 0, {&gui::weighing::RunWeighing, [](std::string_view) {}, [] {}}));
  EXPECT_NEAR(h.Formula.Amounts[0] + h.Formula.Amounts[1], 100.0, 1e-9);
  EXPECT_NEAR(core::TrialLayerTotals(h, 0, 0)[2], 200.0, 1e-9);
}

// A multi-layer formula weighed coat by coat in the standard window keeps each coat's totals
// where its formula panel and Re-Input read them: the first of two coats in the side doubles, the
// second and a single coat in the step doubles. The tablet keeps a first coat's totals aside too.
TEST_F(TabletWeighingTest, AMultiLayerFormulasCoatKeepsItsTotalsWhereTheyAreRead) {
  struct Case {
    const char* name;
    bool tablet, two_coats;
    int layer;
    bool side;  // the weighed totals in the side doubles, else in the step doubles
  };
  const Case cases[] = {{"second of two coats", false, true, 1, false},
                        {"first of two coats", false, true, 0, true},
                        {"a single coat", false, false, 0, false},
                        {"the tablet, first of two coats", true, true, 0, true}};
  core::WorkTable[kWork].CoatType = 109;
  core::CurrentHistoryStep = 1;
  core::HistoryRecord& h = core::HistoryTable[1];
  int listed = 0;  // each line weighs a gram over its target
  answers_.Answer(gui::weighing::kWeighingDialogId, [&listed] {
    listed = 0;
    for (auto& c : core::WeighingJob.components)
      if (c.colorant != -1) c.weighed = c.target_weight + 1.0, ++listed;
    return platform::ui::IDOK;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    h.TrialKind = 2;
    std::fill(std::begin(h.ExtraIds), std::end(h.ExtraIds), std::int16_t{-1});
    for (int s = 0; s < core::kSlotCount; ++s) h.Slots.Ids[s] = -1;
    h.Slots.Ids[0] = 20, h.Slots.Layers[0] = 0, h.Slots.Classes[0] = 0, h.Slots.Amounts[0] = 50.0;
    h.Slots.Ids[1] = 21, h.Slots.Layers[1] = c.two_coats ? 1 : 0, h.Slots.Classes[1] = 0, h.Slots.Amounts[1] = 10.0;
    for (int k = 0; k < 3; ++k) h.SideDoubles[k] = h.StepDoubles[k] = -7.0;
    ASSERT_TRUE(LaunchWeighing(c.tablet ? kTabletWeighing : kStandardWeighing, c.layer,
                               {&gui::weighing::RunWeighing, [](std::string_view) {}, [] {}}));
    const double* weighed = c.side ? h.SideDoubles : h.StepDoubles;
    const double* other = c.side ? h.StepDoubles : h.SideDoubles;
    EXPECT_NEAR(weighed[2], 200.0 + listed, 1e-9);  // the coat made up to its 200 g
    EXPECT_EQ(other[2], -7.0);
  }
}

// The tablet stores what was weighed by the coat its button weighed: the first coat of a layered
// formula in the first coat's totals, a one-coat formula (by either button) and a second coat in
// the step's own, with the next step starting from it.
TEST_F(TabletWeighingTest, TheTabletsTotalsFollowTheCoatWeighed) {
  struct Case {
    const char* name;
    int coat, layer, slot;  // the one colorant, at 50 %
    bool side;
  };
  const Case cases[] = {{"one coat by Weighing (F)", 0, 0, 0, false},
                        {"one coat by Weighing (S)", 0, 1, 0, false},
                        {"solid by Weighing (S)", 3, 1, 0, false},
                        {"three-coat first coat", 4, 0, 0, true},
                        {"three-coat second coat", 4, 1, core::kMetallicSlot0, false},
                        {"candy first coat", 6, 0, 0, true}};
  answers_.Answer(gui::weighing::kWeighingDialogId, [] {
    for (auto& c : core::WeighingJob.components)
      if (c.colorant != -1) c.weighed = c.target_weight + 1.0;
    return platform::ui::IDOK;
  });
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core::HistoryRecord& h = StepOne(c.coat, {{c.slot, 50.0}});
    for (core::HistoryRecord* step : {&h, &core::HistoryTable[2]})
      for (int k = 0; k < 3; ++k) step->SideDoubles[k] = step->StepDoubles[k] = -7.0;
    ASSERT_TRUE(Weigh(c.layer));
    const double* weighed = c.side ? h.SideDoubles : h.StepDoubles;
    const double* other = c.side ? h.StepDoubles : h.SideDoubles;
    EXPECT_NEAR(weighed[2], 202.0, 1e-9);  // 100 g of colorant and 100 g of clear, a gram over each
    EXPECT_NEAR(weighed[1], 101.0, 1e-9);  // of which the clear
    EXPECT_EQ(other[2], -7.0);
    const core::HistoryRecord& next = core::HistoryTable[2];
    EXPECT_NEAR((c.side ? next.SideDoubles : next.StepDoubles)[0], 202.0, 1e-9);
    EXPECT_EQ((c.side ? next.StepDoubles : next.SideDoubles)[0], -7.0);
  }
}

// A multi-layer formula lists every slot of the coat that holds a colorant, also one of no share;
// the standard window leaves that one out.
TEST_F(TabletWeighingTest, AMultiLayerSlotOfNoShareIsStillListed) {
  core::WorkTable[kWork].CoatType = 108;
  core::CurrentHistoryStep = 1;
  core::HistoryRecord& h = core::HistoryTable[1];
  h.TrialKind = 2;
  Trial(h, {});
  for (auto& id : h.Slots.Ids) id = -1;
  const auto slot = [&](int s, int id, int layer, double percent) {
    h.Slots.Ids[s] = static_cast<std::int16_t>(id);
    h.Slots.Layers[s] = static_cast<std::uint8_t>(layer);
    h.Slots.Classes[s] = 0;
    h.Slots.Amounts[s] = percent;
  };
  slot(0, 20, 0, 40.0);
  slot(1, 21, 0, 0.0);
  slot(2, 22, 1, 30.0);
  h.ExtraIds[0] = 4;  // no clear line
  h.ExtraAmounts[0] = 0.0f;
  for (const auto& [policy, lines] :
       {std::pair{kTabletWeighing, std::vector<std::pair<int, double>>{{20, 80.0}, {21, 0.0}}},
        std::pair{kStandardWeighing, std::vector<std::pair<int, double>>{{20, 80.0}}}}) {
    seen_ = {};
    EXPECT_FALSE(LaunchWeighing(policy, 0, {&gui::weighing::RunWeighing, [](std::string_view) {}, [] {}}));
    EXPECT_EQ(Lines(), lines);
  }
}

// What the dialog is given, and what a cancelled weighing leaves: the candidate shown, and the
// first batch as it was in memory and on file.
TEST_F(TabletWeighingTest, ACandidateNeverReplacesAFirstBatchThatHoldsATrial) {
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  for (auto& id : core::OutputTable[0].Formula.Ids) id = -1;
  std::fill(std::begin(core::OutputTable[0].ExtraIds), std::end(core::OutputTable[0].ExtraIds), std::int16_t{-1});
  core::OutputTable[0].Formula.Ids[0] = 7, core::OutputTable[0].Formula.Amounts[0] = 50.0;
  int step_in_dialog = -2;
  answers_.Answer(gui::weighing::kWeighingDialogId, [&] {
    seen_ = core::WeighingJob;
    step_in_dialog = core::CurrentHistoryStep;
    return platform::ui::IDCANCEL;
  });

  // Measured first batch: it stays and is what is weighed.
  core::HistoryRecord& first = core::HistoryTable[0];
  first.TrialKind = 2;
  Trial(first, {{0, 100.0}});
  Weigh(0);
  EXPECT_EQ(step_in_dialog, 0);
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0].first, 10);
  EXPECT_EQ(first.Formula.Ids[0], 10);
  EXPECT_EQ(first.TrialKind, 2);
  EXPECT_EQ(core::CurrentHistoryStep, -1);

  // An empty first batch takes the candidate while the dialog is open, and gives it back on Cancel.
  first = core::HistoryRecord{};
  ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryWrite), 0);
  Weigh(0);
  EXPECT_EQ(step_in_dialog, 0);
  ASSERT_EQ(Lines().size(), 2u);  // the candidate's colorant and the clear line
  EXPECT_EQ(Lines()[0].first, 7);
  EXPECT_EQ(core::CurrentHistoryStep, -1);
  EXPECT_EQ(first.TrialKind, 0);
  EXPECT_EQ(first.Formula.Ids[0], 0);
  ASSERT_EQ(core::AccessHistoryData(kWork, 0, core::kHistoryRead), 0);
  EXPECT_EQ(first.TrialKind, 0);
  EXPECT_EQ(first.Formula.Ids[0], 0);
}

// A work of no coat type weighs the layers of the shown candidate's coat type.
TEST_F(TabletWeighingTest, AWorkOfNoCoatTypeIsWeighedByTheCandidatesCoatType) {
  core::WorkTable[kWork].CoatType = -1;
  core::CurrentOutput = 3;
  database::OutputCoatType(core::OutputTable[3]) = 4;  // three-coat
  core::CurrentHistoryStep = 0;
  core::HistoryTable[0].TrialKind = -1;
  Trial(core::HistoryTable[0], {{0, 40.0}, {4, 30.0}, {core::kMetallicSlot0, 20.0}});
  Weigh(1);
  EXPECT_EQ(Lines(), (std::vector<std::pair<int, double>>{{11, 60.0}, {12, 40.0}, {4, 160.0}}))
      << "the second coat of a three-coat formula";
  EXPECT_EQ(seen_.coat_type, 4);  // and its grams are predicted by it
}

TEST_F(TabletWeighingTest, NoScaleNoWeighing) {
  core::CurrentScaleModel = instruments::kNoScale;
  core::CurrentHistoryStep = 1;
  const std::pair<int, const char*> cases[] = {
      {0, "Need Scale Setting."}, {5, "天秤設定が必要です。"}, {9, "Need Scale Setting."}};
  for (const auto& [language, text] : cases) {
    core::CurrentLanguage = language;
    messages_.clear();
    EXPECT_FALSE(Weigh(0));
    EXPECT_EQ(messages_, (std::vector<std::string>{text})) << language;
  }
  core::CurrentLanguage = 0;
  EXPECT_EQ(opened_, 0);
}

// The trial's cup weight goes into the dialog as the cup already weighed, and what the dialog
// weighed comes back to the trial: shared by both
// layers in the standard windows, one per layer in the weighing edition; stored with the step.
TEST_F(TabletWeighingTest, TheTrialsCupGoesInAndComesBack) {
  core::CurrentHistoryStep = 1;
  core::HistoryTable[1].TrialKind = 2;
  Trial(core::HistoryTable[1], {{0, 50.0}});
  float cup_given = -1.0f;
  float weigh_cup = 0.0f;
  answers_.Answer(gui::weighing::kWeighingDialogId, [&] {
    cup_given = core::WeighingJob.scale_value;
    core::WeighingJob.scale_value = weigh_cup;
    core::WeighingJob.components[0].weighed = 100.0;
    return platform::ui::IDOK;
  });
  auto weigh = [&](const WeighingPolicy& policy, int layer, float cup) {
    weigh_cup = cup;
    return LaunchWeighing(policy, layer, {&gui::weighing::RunWeighing, [](std::string_view) {}, [] {}});
  };
  WeighingPolicy per_layer = kStandardWeighing;
  per_layer.cup_per_layer = true;
  core::WorkTable[kWork].CoatType = 4;  // three-coat: two layers
  Trial(core::HistoryTable[1], {{0, 50.0}, {4, 30.0}});

  ASSERT_TRUE(weigh(kStandardWeighing, 0, 25.0f));
  EXPECT_FLOAT_EQ(cup_given, 0.0f);
  EXPECT_FLOAT_EQ(core::HistoryTable[1].CupGrams[0], 25.0f);
  ASSERT_TRUE(weigh(kStandardWeighing, 1, 25.0f));
  EXPECT_FLOAT_EQ(cup_given, 25.0f);

  ASSERT_TRUE(weigh(per_layer, 1, 31.0f));
  EXPECT_FLOAT_EQ(cup_given, 0.0f);  // the top layer's own cup: none yet
  EXPECT_FLOAT_EQ(core::HistoryTable[1].CupGrams[1], 31.0f);
  EXPECT_FLOAT_EQ(core::HistoryTable[1].CupGrams[0], 25.0f);
  ASSERT_TRUE(weigh(per_layer, 1, 0.0f));
  EXPECT_FLOAT_EQ(cup_given, 31.0f);

  const float top = core::HistoryTable[1].CupGrams[1];
  core::HistoryTable[1].CupGrams[0] = core::HistoryTable[1].CupGrams[1] = -1.0f;
  ASSERT_EQ(core::AccessHistoryData(kWork, 1, core::kHistoryRead), 0);
  EXPECT_FLOAT_EQ(core::HistoryTable[1].CupGrams[0], 25.0f) << "read back from the step's record";
  EXPECT_FLOAT_EQ(core::HistoryTable[1].CupGrams[1], top);
}

// The weighing edition's job names the coat weighed and whether that coat was weighed in the
// step already; the dialog's cup fallback and remain row go by it. The other windows leave it 0.
TEST_F(TabletWeighingTest, TheWeighingEditionsJobNamesTheCoatWeighed) {
  WeighingPolicy by_coat = kStandardWeighing;
  by_coat.cup_per_layer = by_coat.coat_weigh_mode = true;
  core::CurrentHistoryStep = 1;
  core::HistoryRecord& h = core::HistoryTable[1];
  h.TrialKind = 1;
  struct Case {
    int coat_type, layer;
    std::int16_t state;
    std::int16_t mode;
  };
  const int single = 0, layered = 4;
  const Case cases[] = {{single, 0, 0, 0},  {single, 0, 1, 3},  {single, 1, 0, 0},  {layered, 0, 0, 1},
                        {layered, 0, 2, 4}, {layered, 1, 0, 2}, {layered, 1, 1, 5}, {layered, 1, 3, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.coat_type << " layer " << c.layer << " state " << c.state);
    core::WorkTable[kWork].CoatType = c.coat_type;
    Trial(h, {{0, 50.0}, {4, 30.0}});
    h.SideInt16[0] = h.SideInt16[1] = 0;
    h.SideInt16[c.coat_type == layered ? c.layer : 0] = c.state;
    LaunchWeighing(by_coat, c.layer, {&gui::weighing::RunWeighing, [](std::string_view) {}, [] {}});
    EXPECT_EQ(seen_.weigh_mode, c.mode);
    LaunchWeighing(kStandardWeighing, c.layer, {&gui::weighing::RunWeighing, [](std::string_view) {}, [] {}});
    EXPECT_EQ(seen_.weigh_mode, 0);
  }
}

// With a least line (the weighing edition's 0.005) a group line needs more than that share and
// a multi-layer slot more than that many grams; without one every share but none is weighed.
TEST_F(TabletWeighingTest, ALeastLineLeavesOutTracesAndNegativeShares) {
  core::CurrentHistoryStep = 1;
  core::HistoryRecord& h = core::HistoryTable[1];
  h.TrialKind = 1;
  core::WorkTable[kWork].CoatType = 0;
  WeighingPolicy least = kStandardWeighing;
  least.least_line = 0.005;
  least.fill_up_below = 0.0;  // no clear line
  Trial(h, {{0, 0.005}, {1, 0.006}, {2, -1.0}, {3, 50.0}});
  LaunchWeighing(least, 0, {&gui::weighing::RunWeighing, [](std::string_view) {}, [] {}});
  std::vector<int> ids;
  for (const auto& line : Lines()) ids.push_back(line.first);
  EXPECT_EQ(ids, (std::vector<int>{11, 13}));
  WeighingPolicy every = least;
  every.least_line = 0.0;
  LaunchWeighing(every, 0, {&gui::weighing::RunWeighing, [](std::string_view) {}, [] {}});
  EXPECT_EQ(Lines().size(), 4u);

  // A multi-layer slot: the grams decide (0.004 % of 200 g is 0.008 g, 0.002 % is 0.004 g).
  const int kSlotCoat = 108;
  core::WorkTable[kWork].CoatType = kSlotCoat;
  for (int s = 0; s < core::kSlotCount; ++s) h.Slots.Ids[s] = -1;
  h.Slots.Ids[0] = 20, h.Slots.Layers[0] = 0, h.Slots.Classes[0] = 0, h.Slots.Amounts[0] = 0.004;
  h.Slots.Ids[1] = 21, h.Slots.Layers[1] = 0, h.Slots.Classes[1] = 0, h.Slots.Amounts[1] = 0.002;
  LaunchWeighing(least, 0, {&gui::weighing::RunWeighing, [](std::string_view) {}, [] {}});
  ASSERT_EQ(Lines().size(), 1u);
  EXPECT_EQ(Lines()[0].first, 20);
}

// The weighing edition weighs a candidate taken over by the candidate's coat type, which the
// work takes; a cancelled weighing gives both back.
TEST_F(TabletWeighingTest, ACandidateTakenOverBringsItsCoatType) {
  WeighingPolicy policy = kStandardWeighing;
  policy.candidate_into_empty_first_batch_only = policy.candidate_coat_type = true;
  core::WorkTable[kWork].CoatType = 0;
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  core::HistoryTable[0] = core::HistoryRecord{};
  core::OutputRecord& o = core::OutputTable[0];
  for (auto& id : o.Formula.Ids) id = -1;
  std::fill(std::begin(o.ExtraIds), std::end(o.ExtraIds), std::int16_t{-1});
  o.Formula.Ids[0] = 7, o.Formula.Amounts[0] = 50.0;
  o.Formula.Ids[4] = 8, o.Formula.Amounts[4] = 30.0;
  database::OutputCoatType(o) = 4;  // three-coat: its absorption slot 4 lies in the second coat
  int answer = platform::ui::IDCANCEL;
  answers_.Answer(gui::weighing::kWeighingDialogId, [&] {
    seen_ = core::WeighingJob;
    core::WeighingJob.components[0].weighed = 10.0;
    return answer;
  });
  const WeighingWindow window{&gui::weighing::RunWeighing, [](std::string_view) {}, [] {}};
  EXPECT_FALSE(LaunchWeighing(policy, 1, window));
  EXPECT_EQ(seen_.coat_type, 4);
  EXPECT_EQ(Lines().front(), (std::pair<int, double>{8, 60.0})) << "the second coat's colorant only";
  EXPECT_EQ(core::WorkTable[kWork].CoatType, 0) << "given back with the candidate";

  answer = platform::ui::IDOK;
  core::CurrentHistoryStep = -1;
  EXPECT_TRUE(LaunchWeighing(policy, 1, window));
  EXPECT_EQ(core::WorkTable[kWork].CoatType, 4);
  core::WorkTable[kWork].CoatType = -7;
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetRead), 0);
  EXPECT_EQ(core::WorkTable[kWork].CoatType, 4) << "stored with the work";
}

}  // namespace
}  // namespace app
