// One weighing without a window: the order, the steps and their bounds, the gauge's
// over-weighing test and the correction multiple.

#include "gui/weighing/weighing_run.h"

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/tables/language_table.h"
#include "core/data/work_tables.h"
#include "gui/weighing/colour_check_painter.h"
#include "gui/weighing/gauge_painter.h"
#include "gui/weighing/weighing_session.h"

namespace gui::weighing {
namespace {

struct Item {
  int kind;
  double grams;
};

core::WeighingJobRecord Job(std::initializer_list<Item> items, double batch = 100.0) {
  core::WeighingJobRecord job{};
  for (auto& c : job.components) c.colorant = -1;
  int i = 0;
  for (const Item& it : items) {
    job.components[i].kind = it.kind;
    job.components[i].colorant = 10 + i;
    job.components[i].slot = i;
    job.components[i].target_weight = it.grams;
    ++i;
  }
  job.batch_quantity = batch;
  job.caller_flag = 1;  // as the openers that fill it from a trial
  return job;
}

std::vector<double> OrderedTargets(const WeighingRun& run) {
  std::vector<double> out;
  for (int i = 0; i < run.ComponentCount(); ++i) out.push_back(run.Component(run.OrderAt(i)).target_weight);
  return out;
}

// Weighs the listed grams step by step after the cup; the tare in between is the dialog's.
void WeighAll(WeighingRun& run, double cup, std::initializer_list<double> grams) {
  run.StartSession();
  ASSERT_TRUE(run.GoToStep(-1, cup));
  run.AfterTare();
  for (double g : grams) {
    run.Tick(g, false);
    ASSERT_TRUE(run.GoToStep(-1, g));
    run.AfterTare();
  }
}

TEST(WeighingRun, AdditivesFirstThenFallingTargetsWithTheExchangeSortsTieOrder) {
  WeighingRun run(kStandardWeighing);
  run.Open(Job({{0, 2}, {core::kWeighAdditive, 40}, {0, 10}, {0, 40}}), 0, 0);
  EXPECT_EQ(OrderedTargets(run), (std::vector<double>{40, 40, 10, 2}));
  EXPECT_EQ(run.OrderAt(0), 1);  // the additive

  run.Open(Job({{0, 1}, {0, 1}, {0, 2}}), 0, 0);
  EXPECT_EQ(run.OrderAt(0), 2);
  EXPECT_EQ(run.OrderAt(1), 1);  // the second 1 g before the first
  EXPECT_EQ(run.OrderAt(2), 0);

  // The second coat's additive is weighed among its colorants by falling target.
  core::WeighingJobRecord upper = Job({{0, 30}, {core::kWeighAdditive, 20}, {0, 50}});
  for (int c = 0; c < 3; ++c) upper.components[c].layer = 1;
  run.Open(upper, 0, 0);
  EXPECT_EQ(OrderedTargets(run), (std::vector<double>{50, 30, 20}));

  run.Open(Job({{0, 1}}, 250.04), 0, 0);
  EXPECT_DOUBLE_EQ(run.TotalGrams(), 250.0);
  EXPECT_DOUBLE_EQ(run.ReferenceTotal(), 250.0);
}

TEST(WeighingRun, StepsCommitTheReadingAndStopAfterTheLastComponent) {
  WeighingRun run(kStandardWeighing);
  run.Open(Job({{0, 30}, {0, 20}}), 0, 0);
  EXPECT_FALSE(run.GoToStep(-1, 5.0));  // idle until the first paint
  WeighAll(run, 12.5, {30.2, -1.0});
  EXPECT_DOUBLE_EQ(run.Cup(), 12.5);
  EXPECT_DOUBLE_EQ(run.Measured(0), 30.2);
  EXPECT_DOUBLE_EQ(run.Measured(1), 0.0);  // a negative reading counts 0
  EXPECT_EQ(run.Step(), 3);                // finished
  for (int i = 0; i < 30; ++i) EXPECT_FALSE(run.GoToStep(-1, 1.0));
  EXPECT_EQ(run.Step(), 3);
  EXPECT_EQ(run.StepComponent(), -1);
  // A button without a component, or the current step's, does nothing.
  EXPECT_FALSE(run.GoToStep(3, 1.0));
  EXPECT_FALSE(run.GoToStep(7, 1.0));
  // Going back adds to what the component holds.
  ASSERT_TRUE(run.GoToStep(1, 0.0));
  run.AfterTare();
  ASSERT_TRUE(run.GoToStep(-1, 0.5));
  EXPECT_DOUBLE_EQ(run.Measured(0), 30.7);
}

// The TOTAL line: the sums of what was planned and weighed, and the sum of the absolute
// differences, how accurately the batch was weighed: over and under do not cancel out.
TEST(WeighingRun, TheTotalLineSumsTheAbsoluteDifferences) {
  WeighingRun run(kStandardWeighing);
  run.Open(Job({{0, 600}, {0, 300}, {0, 100}}), 0, 0);
  EXPECT_DOUBLE_EQ(run.TotalLine(15).target, 1000.0);
  EXPECT_DOUBLE_EQ(run.TotalLine(15).Delta(), 1000.0);  // nothing weighed yet: all of it short
  WeighAll(run, 10.0, {597.0, 298.0, 101.0});
  const WeighingRun::TableLine total = run.TotalLine(15);
  EXPECT_DOUBLE_EQ(total.weighed, 996.0);
  EXPECT_DOUBLE_EQ(total.Delta(), 6.0);
  EXPECT_DOUBLE_EQ(run.TotalLine(2).Delta(), 5.0);  // only the rows shown
  EXPECT_DOUBLE_EQ(run.Line(2).Delta(), 1.0);
  EXPECT_DOUBLE_EQ(run.Line(0).Delta(), -3.0) << "a component keeps its sign";
}

// The standard gauge writes its weights in the installation's decimals, in each language;
// the edition's gauge keeps its two.
TEST(WeightGauge, WeightsInTheInstallationsDecimals) {
  const Gauge g{2, 50.0, 40.0, 1.0, 48.25};
  struct Case {
    int language, decimals;
    const char* target;
    const char* label;
  };
  const Case cases[] = {
      {0, 0, "\"TARGET    50.0 g\"", "\"  55.0\""},
      {0, 1, "\"TARGET   50.00 g\"", "\" 55.00\""},
      {core::kLanguageJapanese, 2, "\"目標    50.000 g\"", "\"55.000\""},
      {3, 7, "\"TARGET    50.0 g\"", "\"  55.0\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.language << "/" << c.decimals);
    auto dc = platform::gfx::Canvas::Recording({600, 600});
    dc->SetRecording(true);
    GaugeMemory memory;
    PaintWeightGauge(*dc, g, 1, true, true, true, StandardGaugeLayout(c.language, c.decimals), memory);
    bool target = false, label = false;
    for (const std::string& call : dc->Calls()) {
      target = target || call.find(c.target) != std::string::npos;
      label = label || call.find(c.label) != std::string::npos;
    }
    EXPECT_TRUE(target);
    EXPECT_TRUE(label);
  }
}

// A step's full scale is single precision (50 g: 55 g in 11, its target line at y 76; 0.3 g:
// 0.4 g in 4), and the ACTUAL line takes its colour by its own rule: at exactly the target
// minus the tolerance it is still yellow.
TEST(WeightGauge, StepScaleAndTheActualColourAtTheEdges) {
  const GaugeScale fifty = GaugeScaleOf(Gauge{2, 50.0, 40.0, 1.0, 0.0});
  EXPECT_EQ(fifty.full, 55.0);
  EXPECT_EQ(fifty.divisions, 11);
  const GaugeScale small = GaugeScaleOf(Gauge{2, 0.3, 0.0, 0.1, 0.0});
  EXPECT_NEAR(small.full, 0.4, 1e-6);
  EXPECT_EQ(small.divisions, 4);

  namespace gfx = platform::gfx;
  struct Case {
    double shown;
    gfx::Color actual;
  } const cases[] = {
      {-1.0, gfx::RGB(50, 50, 220)},  {8.0, gfx::RGB(180, 180, 180)}, {9.0, gfx::RGB(200, 200, 80)},
      {9.5, gfx::RGB(200, 200, 80)},  {9.75, gfx::RGB(80, 200, 80)},  {10.5, gfx::RGB(80, 200, 80)},
      {10.75, gfx::RGB(200, 80, 80)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    auto dc = gfx::Canvas::Recording({600, 600});
    dc->SetRecording(true);
    GaugeMemory memory;
    PaintWeightGauge(*dc, Gauge{2, 10.0, 9.0, 0.5, c.shown}, 1, true, true, true, StandardGaugeLayout(0), memory);
    std::string colour;
    bool found = false;
    for (const std::string& call : dc->Calls()) {
      if (call.rfind("SetTextColor(", 0) == 0) colour = call;
      if (call.rfind("TextOut(80,505,", 0) == 0) {
        found = true;
        break;
      }
    }
    ASSERT_TRUE(found);
    EXPECT_EQ(colour, "SetTextColor(RGB(" + std::to_string(gfx::GetRValue(c.actual)) + "," +
                          std::to_string(gfx::GetGValue(c.actual)) + "," + std::to_string(gfx::GetBValue(c.actual)) +
                          "))");
  }
  auto dc = gfx::Canvas::Recording({600, 600});
  dc->SetRecording(true);
  GaugeMemory memory;
  PaintWeightGauge(*dc, Gauge{2, 50.0, 40.0, 1.0, 10.0}, 1, true, true, true, StandardGaugeLayout(0), memory);
  EXPECT_EQ(memory.target_y, 76);
}

TEST(WeighingRun, GaugeWarnsOnlyAboveTargetPlusTolerance) {
  WeighingRun run(kStandardWeighing);
  run.Open(Job({{0, 5}, {0, 30}, {0, 0.5}}), 0, 0);
  run.StartSession();
  run.GoToStep(-1, 0.0);
  run.AfterTare();
  ASSERT_EQ(run.OrderAt(1), 0);  // 30 g first, then the 5 g
  run.GoToStep(2, 0.0);
  run.AfterTare();
  struct Case {
    double reading;
    int banner;
  } const cases[] = {{4.0, kWeighingPrompt}, {5.1, kWeighingPrompt}, {5.2, kOverWeighing}, {5.0, kWeighingPrompt}};
  for (const Case& c : cases) {
    run.Tick(c.reading, false);
    EXPECT_EQ(run.Banner(), c.banner) << c.reading;
  }
  EXPECT_DOUBLE_EQ(run.GaugeState().approach, 4.0);
  EXPECT_EQ(ZoneOf(5.1, run.GaugeState()), GaugeZone::kOnTarget);
  EXPECT_EQ(ZoneOf(5.2, run.GaugeState()), GaugeZone::kOver);
  EXPECT_EQ(ZoneOf(4.5, run.GaugeState()), GaugeZone::kApproach);
  EXPECT_EQ(ZoneOf(3.9, run.GaugeState()), GaugeZone::kBelow);
  run.Tick(5.2, false);
  EXPECT_EQ(run.BannerText("Red"), "Red is Over Weighing!!");
  run.Tick(5.1, false);
  EXPECT_EQ(run.BannerText("Red"), "Weighing Red.....");

  run.GoToStep(1, 0.0);
  run.AfterTare();
  run.Tick(0.0, false);
  EXPECT_DOUBLE_EQ(run.GaugeState().approach, 27.0);
  run.GoToStep(3, 0.0);
  run.AfterTare();
  run.Tick(0.0, false);
  EXPECT_DOUBLE_EQ(run.GaugeState().approach, 0.0);
}

// The standard dialog's banner in Japanese and Chinese; every other language, and the
// eight-language dialog, in English.
TEST(WeighingRun, BannerInTheLanguageOfTheInstallation) {
  struct Case {
    int language;
    const char *tare, *weighing, *over;
  } const cases[] = {
      {0, "Tare Please.....", "Weighing Red.....", "Red is Over Weighing!!"},
      {3, "Tare Please.....", "Weighing Red.....", "Red is Over Weighing!!"},
      {core::kLanguageJapanese, "ゼロリセットして下さい", "計量中 Red.......", "Red 計量オーバーです!!"},
      {core::kLanguageChinese, "清行零点重置", "称重中 Red.......", "Red 超寸称重!!"},
  };
  for (const Case& c : cases) {
    WeighingRun run(kStandardWeighing);
    run.Open(Job({{0, 5}}), 0, 0);
    run.StartSession();
    EXPECT_EQ(run.BannerText("Red", c.language), c.tare) << c.language;
    run.GoToStep(-1, 0.0);
    run.AfterTare();
    EXPECT_EQ(run.BannerText("Red", c.language), c.weighing) << c.language;
    run.Tick(9.0, false);
    ASSERT_EQ(run.Banner(), kOverWeighing);
    EXPECT_EQ(run.BannerText("Red", c.language), c.over) << c.language;
  }
  WeighingRun edition(kEightLanguageWeighing);
  edition.Open(Job({{0, 5}}), 0, 0);
  edition.StartSession();
  EXPECT_EQ(edition.BannerText("Red"), "Tearing Please.....");
}

// The left-over banner and the colours of every code; a code without a prompt is blank.
TEST(WeighingRun, LeftOverBannerAndTheColoursOfEachCode) {
  EXPECT_EQ(BannerTextOf(kLeftOverWeighing, kStandardWeighing, "", 0), "Left Over Weighing......");
  EXPECT_EQ(BannerTextOf(kLeftOverWeighing, kStandardWeighing, "", 3), "Left Over Weighing......");
  EXPECT_EQ(BannerTextOf(kLeftOverWeighing, kStandardWeighing, "", core::kLanguageJapanese), "残塗料計量中......");
  EXPECT_EQ(BannerTextOf(kLeftOverWeighing, kStandardWeighing, "", core::kLanguageChinese), "残油漆称重中......");
  EXPECT_EQ(BannerTextOf(7, kStandardWeighing, "Red", 0), "");
  EXPECT_EQ(BannerTextOf(kPromptNone, kStandardWeighing, "Red", core::kLanguageJapanese), "");
  namespace gfx = platform::gfx;
  const gfx::Color colours[] = {gfx::RGB(230, 230, 230), gfx::RGB(30, 230, 230), gfx::RGB(230, 230, 230),
                                gfx::RGB(230, 30, 30),   gfx::RGB(30, 230, 30),  gfx::RGB(230, 230, 30)};
  for (int code = kTarePlease; code <= kLeftOverWeighing; ++code)
    EXPECT_EQ(BannerColour(code), colours[code - 1]) << code;
}

TEST(WeighingRun, CorrectionScalesToTheMostOverWeighedComponent) {
  struct Case {
    double weighed[2];
    CorrectionCheck check;
    double additions[2];
  } const cases[] = {
      {{130, 50}, CorrectionCheck::kAsk, {0, 15}},
      {{110, 50}, CorrectionCheck::kReady, {0, 5}},
      {{0, 0}, CorrectionCheck::kReady, {100, 50}},  // nothing weighed: the full targets
      {{100, 50.01}, CorrectionCheck::kReady, {0, 0}},
  };
  for (const Case& c : cases) {
    WeighingRun run(kStandardWeighing);
    run.Open(Job({{0, 100}, {0, 50}}), 0, 0);
    WeighAll(run, 20.0, {c.weighed[0], c.weighed[1]});
    double m = 0.0;
    EXPECT_EQ(run.CheckCorrection(0.0, &m), c.check);
    run.ApplyCorrection(m);
    EXPECT_NEAR(run.CorrectionTarget(0), c.additions[0], 1e-9);
    EXPECT_NEAR(run.CorrectionTarget(1), c.additions[1], 1e-9);
    EXPECT_EQ(run.Phase(), kCorrectionPass);
    // The pass starts at the first step with an addition.
    EXPECT_EQ(run.Step(), c.additions[0] != 0 ? 1 : c.additions[1] != 0 ? 2 : 1);
  }
}

TEST(WeighingRun, CorrectionNeedsACupAndIgnoresStepsWithoutATarget) {
  WeighingRun run(kStandardWeighing);
  run.Open(Job({{core::kWeighAdditive, 0}, {0, 50}}), 0, 0);
  run.StartSession();
  run.GoToStep(-1, 0.0);  // a cup of 0 g
  run.AfterTare();
  run.GoToStep(-1, 3.0);  // grams on the balance material without a target
  run.AfterTare();
  run.GoToStep(-1, 60.0);
  double m = 0.0;
  EXPECT_EQ(run.CheckCorrection(0.0, &m), CorrectionCheck::kNoCup);
  EXPECT_EQ(run.CheckCorrection(15.0, &m), CorrectionCheck::kReady);  // the trial's cup serves
  EXPECT_DOUBLE_EQ(m, 1.2);

  WeighingRun eight(kEightLanguageWeighing);
  eight.Open(Job({{0, 100}, {0, 50}}), 0, 0);
  WeighAll(eight, 20.0, {130, 50});
  EXPECT_EQ(eight.CheckCorrection(0.0, &m), CorrectionCheck::kReady);  // 1.3 is within 1.5
  eight.ApplyCorrection(m);
  EXPECT_DOUBLE_EQ(eight.StepTarget(1), 65.0);
}

// A job no opener prepared from a trial starts before the cup, showing the scale against the
// batch, in the standard dialog; the eight-language dialog always starts at the cup.
TEST(WeighingRun, TheCupStepStartsOnlyAPreparedJob) {
  struct Case {
    const WeighingEdition* edition;
    int caller_flag, step;
  } const cases[] = {{&kStandardWeighing, 1, 0}, {&kStandardWeighing, 0, -1}, {&kEightLanguageWeighing, 0, 0}};
  for (const Case& c : cases) {
    core::WeighingJobRecord job = Job({{0, 60}, {0, 40}});
    job.caller_flag = c.caller_flag;
    WeighingRun run(*c.edition);
    run.Open(job, 0, 0);
    run.StartSession();
    EXPECT_EQ(run.Step(), c.step) << c.caller_flag;
    run.Tick(50.0, false);  // half the batch on the scale, cup 0
    if (c.step == -1) {
      EXPECT_DOUBLE_EQ(run.StepWeighed(0), 30.0);
    }
  }
}

// A failed scale check at the first paint leaves the steps inactive, but the session holds the
// scale from then on (the gauge's star), so a tare can start the reader.
TEST(WeighingRun, AFailedScaleCheckKeepsTheSessionButNoStepMoves) {
  WeighingRun run(kStandardWeighing);
  core::WeighingJobRecord job = Job({{0, 60}});
  job.caller_flag = 1;
  run.Open(job, 0, 0);
  EXPECT_FALSE(run.SessionActive());
  run.StartSession();
  run.StopSession();
  EXPECT_TRUE(run.SessionActive());
  EXPECT_FALSE(run.GoToStep(-1, 12.0));
  // Correction still acts, with the trial's cup, and its pass makes the steps move.
  double m = 0.0;
  ASSERT_EQ(run.CheckCorrection(15.0, &m), CorrectionCheck::kReady);
  run.ApplyCorrection(m);
  EXPECT_EQ(run.Phase(), kCorrectionPass);
  EXPECT_TRUE(run.GoToStep(-1, 12.0));
  run.Open(job, 0, 0);
  EXPECT_FALSE(run.SessionActive()) << "each opening starts without a session";
}

// The weighing edition weighs any multiple without asking; the others ask above 1.2.
TEST(WeighingRun, TheCorrectionLimitFollowsTheEdition) {
  const std::pair<int, CorrectionCheck> cases[] = {
      {0, CorrectionCheck::kAsk}, {8, CorrectionCheck::kAsk}, {12, CorrectionCheck::kReady}};
  for (const auto& [edition, check] : cases) {
    WeighingRun run(StandardWeighingFor(core::ProfileFor(edition)));
    run.Open(Job({{0, 100}, {0, 50}}), 0, 0);
    WeighAll(run, 20.0, {300, 50});
    double m = 0.0;
    EXPECT_EQ(run.CheckCorrection(0.0, &m), check) << edition;
    EXPECT_DOUBLE_EQ(m, 3.0);
  }
}

TEST(WeighingRun, PercentsOfTheCupAndResimulationOnlyOnChange) {
  WeighingRun run(kStandardWeighing);
  run.Open(Job({{0, 60}, {3, 40}}), 0, 0);
  WeighAll(run, 10.0, {});
  double p[kSteps];
  bool changed = false;
  EXPECT_FALSE(run.WeighedPercents(0.0, p, &changed));
  run.Tick(30.0, false);
  ASSERT_TRUE(run.WeighedPercents(30.0, p, &changed));
  EXPECT_TRUE(changed);
  EXPECT_DOUBLE_EQ(p[0], 100.0);
  run.WeighedPercents(30.0, p, &changed);
  EXPECT_FALSE(changed);
  run.GoToStep(-1, 30.0);
  run.AfterTare();
  ASSERT_TRUE(run.WeighedPercents(10.0, p, &changed));
  EXPECT_TRUE(changed);
  EXPECT_DOUBLE_EQ(p[0], 75.0);
  EXPECT_DOUBLE_EQ(p[1], 25.0);
  core::GroupedFormula f;
  run.FillGrouped(0, p, f);
  EXPECT_EQ(f.Ids[0], 10);
  EXPECT_EQ(f.Ids[core::kFlopSlot0], 11);
  EXPECT_DOUBLE_EQ(f.Amounts[core::kFlopSlot0], 25.0);
}

// A job no opener prepared from a trial predicts the standard dialog's cup as an empty
// formula; the eight-language dialog predicts its grams whatever the job.
TEST(WeighingRun, OnlyAPreparedJobPredictsItsGramsInTheStandardDialog) {
  for (const WeighingEdition* edition : {&kStandardWeighing, &kEightLanguageWeighing}) {
    core::WeighingJobRecord job = Job({{0, 60}, {3, 40}});
    job.caller_flag = 0;
    job.components[0].weighed = 30.0;
    WeighingRun run(*edition);
    run.Open(job, 0, 0);
    double p[kSteps];
    bool changed = false;
    ASSERT_TRUE(run.WeighedPercents(0.0, p, &changed));
    EXPECT_DOUBLE_EQ(p[0], edition == &kStandardWeighing ? 0.0 : 100.0);
  }
}

// A layered coat's top is placed (absorption from slot 4, its flop control after the base's)
// when the first component is of the second coat, whatever slot it came from.
TEST(WeighingRun, TheFirstComponentsCoatPlacesALayeredFormula) {
  for (const int layer : {0, 1}) {
    WeighingRun run(kStandardWeighing);
    core::WeighingJobRecord job = Job({{0, 60}, {3, 40}});
    for (int c = 0; c < 2; ++c) job.components[c].layer = layer;
    run.Open(job, 0, 0);
    const double p[kSteps] = {60, 40};
    core::GroupedFormula f;
    run.FillGrouped(4, p, f);
    EXPECT_EQ(f.Ids[layer == 1 ? 4 : 0], 10) << layer;
    EXPECT_EQ(f.Ids[core::kFlopSlot0 + layer], 11) << layer;
  }
}

TEST(WeighingRun, GroupsTakeNoMoreComponentsThanTheirPlaces) {
  WeighingRun run(kStandardWeighing);
  run.Open(Job({{1, 1}, {1, 1}, {1, 1}, {1, 1}, {0, 1}}), 0, 0);
  double p[kSteps] = {10, 20, 30, 40, 50};
  core::GroupedFormula f;
  run.FillGrouped(0, p, f);
  EXPECT_EQ(f.Ids[core::kMetallicSlot0 + 2], 12);
  EXPECT_EQ(f.Ids[core::kPearlSlot0], -1);  // the fourth metallic is left out, not spilled
  EXPECT_EQ(f.Ids[0], 14);
}

TEST(WeighingRun, CancelLeavesTheJobAndOkWritesTheGrams) {
  core::WeighingJobRecord job = Job({{0, 30}, {0, 20}});
  WeighingRun run(kStandardWeighing);
  run.Open(job, 0, 0);
  WeighAll(run, 12.0, {29.0, 21.0});
  EXPECT_DOUBLE_EQ(job.components[0].weighed, 0.0);  // nothing reaches the job before OK
  run.WriteBack(job);
  EXPECT_DOUBLE_EQ(job.components[0].weighed, 29.0);
  EXPECT_DOUBLE_EQ(job.components[1].weighed, 21.0);
  EXPECT_FLOAT_EQ(job.scale_value, 12.0f);
}

}  // namespace
}  // namespace gui::weighing

namespace gui::weighing {
namespace {

// The eight-language edition's saving, double click and table rows.
TEST(WeighingRun, EditionSavesWhatEachStepWeighedAndCompletesVirtually) {
  WeighingRun run(kEightLanguageWeighing);
  run.Open(Job({{0, 10}, {0, 20}}), 0, 0);
  WeighAll(run, 15.0, {20.0, 10.5});  // steps by falling target: 20 g, then 10 g
  double m = 0.0;
  ASSERT_EQ(run.CheckCorrection(0.0, &m), CorrectionCheck::kReady);
  EXPECT_DOUBLE_EQ(m, 1.05);
  run.ApplyCorrection(m);
  EXPECT_EQ(run.Step(), 1);  // the 20 g step gets 1 g, the other nothing
  EXPECT_DOUBLE_EQ(run.CorrectionTarget(0), 1.0);
  EXPECT_DOUBLE_EQ(run.CorrectionTarget(1), 0.0);
  run.AddLiveReading(0.9);  // agreed at saving
  run.Settle();
  core::WeighingJobRecord job = Job({{0, 10}, {0, 20}});
  run.WriteBack(job);
  EXPECT_DOUBLE_EQ(job.components[1].weighed, 20.9);
  EXPECT_DOUBLE_EQ(job.components[0].weighed, 10.5);
  EXPECT_FLOAT_EQ(job.scale_value, 15.0f);

  // A double click after a correction completes to the raised targets, as Enter keeps them.
  WeighingRun raised(kEightLanguageWeighing);
  raised.Open(Job({{0, 10}, {0, 20}}), 0, 0);
  WeighAll(raised, 15.0, {20.0, 10.5});
  ASSERT_EQ(raised.CheckCorrection(0.0, &m), CorrectionCheck::kReady);
  raised.ApplyCorrection(m);
  raised.CompleteVirtually();
  raised.WriteBack(job);
  EXPECT_DOUBLE_EQ(job.components[1].weighed, 21.0);
  EXPECT_DOUBLE_EQ(job.components[0].weighed, 10.5);

  WeighingRun quick(kEightLanguageWeighing);
  quick.Open(Job({{0, 10}, {3, 30}}), 0, 0);
  quick.StartSession();
  quick.CompleteVirtually();
  EXPECT_EQ(quick.Step(), 3);
  EXPECT_EQ(quick.StepComponent(), -1);
  quick.WriteBack(job);
  EXPECT_FLOAT_EQ(job.scale_value, 10.0f);
  EXPECT_DOUBLE_EQ(job.components[1].weighed, 30.0);

  const std::pair<int, int> rows[] = {{124, 1}, {147, 1}, {148, 2}, {450, 14}};
  for (const auto& [y, step] : rows) EXPECT_EQ(WeighingRun::RowStep(y), step) << y;
}

}  // namespace
}  // namespace gui::weighing

namespace gui::weighing {
namespace {

TEST(WeighingRun, LeftOverWeighingOfTwoBases) {
  core::WeighingJobRecord job{};
  for (auto& c : job.components) c.colorant = -1;
  job.remain_cups = 2;
  job.caller_flag = 1;
  WeighingRun run(kStandardWeighing);
  run.Open(job, 0, 0);
  run.StartSession();
  EXPECT_FALSE(run.GoToRemainStep(2, 0.0));  // no third base
  ASSERT_TRUE(run.GoToRemainStep(-1, 5.0));  // from the start: nothing weighed yet
  EXPECT_EQ(run.Step(), 1);
  EXPECT_EQ(run.PromptCode(), kTarePlease);
  run.GoToRemainStep(-1, 50.0);
  EXPECT_EQ(run.Step(), 2);
  EXPECT_EQ(run.PromptCode(), kTarePlease);
  run.AfterTare();  // the banner then names the second base
  EXPECT_EQ(run.PromptCode(), kWeighingPrompt);
  run.RemainTick(0.0);
  EXPECT_EQ(run.Banner(), kWeighingPrompt);
  run.GoToRemainStep(-1, -3.0);  // a negative reading counts as nothing
  EXPECT_EQ(run.Step(), 3);
  EXPECT_EQ(run.PromptCode(), kCompleted);
  run.GoToRemainStep(1, 0.0);  // the second base again
  run.GoToRemainStep(-1, 60.0);
  EXPECT_EQ(run.Step(), 3);
  EXPECT_EQ(run.PromptCode(), kCompleted);
  EXPECT_FALSE(run.GoToRemainStep(-1, 70.0));
  job.scale_value = 9.0f;
  run.WriteBack(job);
  EXPECT_DOUBLE_EQ(job.components[0].weighed, 50.0);
  EXPECT_DOUBLE_EQ(job.components[1].weighed, 60.0);
  EXPECT_FLOAT_EQ(job.scale_value, 9.0f);
}

// The cup's prediction carries the texture with the colour: none while the cup is empty, the
// texture of what is in it once a reading comes, the same as the whole formula's at the end.
// A slot formula's grams are predicted in the layer the opener weighs.
TEST(WeighingRun, SlotFormulaTakesTheWeighedLayer) {
  WeighingRun run(kStandardWeighing);
  core::WeighingJobRecord job = Job({{0, 60}, {1, 40}});
  for (int c = 0; c < 2; ++c) job.components[c].layer = 1;
  run.Open(job, 0, 0);
  const double p[kSteps] = {60, 40};
  core::SlotFormula s;
  run.FillSlots(p, s);
  EXPECT_EQ(s.Ids[1], 11);
  EXPECT_EQ(s.Classes[1], 1);
  EXPECT_EQ(s.Layers[0], 1);
  EXPECT_EQ(s.Layers[1], 1);
  EXPECT_DOUBLE_EQ(s.Amounts[1], 40.0);
  EXPECT_EQ(s.Ids[2], -1);
}

TEST(PredictCup, TextureFollowsTheCup) {
  core::CurrentWork = 0;
  core::WorkTable[0].CoatType = 0;
  WeighingRun run(kStandardWeighing);
  run.Open(Job({{1, 60}, {0, 40}}), 0, 0);  // metallic, then absorption
  CupColour whole;
  PredictWhole(run, whole);
  EXPECT_NE(whole.texture, core::TextureValues{});
  run.StartSession();
  ASSERT_TRUE(run.GoToStep(-1, 10.0));  // the cup
  run.AfterTare();
  CupColour cup;
  cup.texture.fill(5.0f);
  ASSERT_TRUE(PredictCup(run, 0.0, cup));
  EXPECT_EQ(cup.texture, core::TextureValues{});
  run.Tick(60.0, false);
  ASSERT_TRUE(PredictCup(run, 60.0, cup));
  const core::TextureValues metallic_only = cup.texture;
  EXPECT_NE(metallic_only, core::TextureValues{});
  ASSERT_TRUE(run.GoToStep(-1, 60.0));
  run.AfterTare();
  run.Tick(40.0, false);
  ASSERT_TRUE(PredictCup(run, 40.0, cup));
  EXPECT_EQ(cup.texture, whole.texture);
}

// A work of no coat type is weighed by the coat type the opener put in the job.
TEST(PredictCup, TheJobsCoatTypeSelectsTheModel) {
  core::CurrentWork = 0;
  core::WorkTable[0].CoatType = -1;
  WeighingRun run(kStandardWeighing);
  core::WeighingJobRecord job = Job({{1, 60}, {0, 40}});
  job.coat_type = 0;
  run.Open(job, 0, 0);
  CupColour whole;
  PredictWhole(run, whole);
  core::WorkTable[0].CoatType = 0;
  EXPECT_NE(whole.texture, core::TextureValues{});
}

// What the weighing edition's display scale shows: the step's target and colorant, the
// additions of a correction, the completion, and after a tare what to put on it.
TEST(ScaleDisplay, RowsOfTheStepAndWhatATareAsksFor) {
  WeighingRun run(kStandardWeighing);
  run.Open(Job({{0, 100}, {0, 50}}), 0, 0);
  EXPECT_EQ(TareDisplayText(run, 0), "PLEASE PUT CUP.");
  WeighAll(run, 20.0, {});
  double preset = -1.0;
  const std::string name = "SYN-RED-OXIDE 2";
  const auto rows = [](const std::string& a, const std::string& b, const std::string& c, const std::string& d) {
    auto row = [](std::string t) { return t.append(20 - t.size(), ' '); };
    return row(a) + row(b) + row(c) + row(d);
  };
  EXPECT_EQ(StepDisplayText(run, name, 0, 0, &preset), rows("100.0", "", "OXIDE 2", "SYN-RED"));
  EXPECT_DOUBLE_EQ(preset, 100.0);
  EXPECT_EQ(StepDisplayText(run, name, 1, 0, &preset), rows("100.00", "", "OXIDE 2", "SYN-RED"));
  EXPECT_EQ(StepDisplayText(run, name, 2, 0, &preset), rows("", "", "OXIDE 2", "SYN-RED"));
  EXPECT_EQ(TareDisplayText(run, 0), "");
  run.GoToStep(-1, 130.0);
  run.GoToStep(-1, 50.0);
  EXPECT_EQ(StepDisplayText(run, name, 0, 0, &preset), rows("WEIGHING COMPLETED", "PLS. CHECK PC SCREEN", "", ""));
  EXPECT_DOUBLE_EQ(preset, 0.0);
  double m = 0.0;
  run.CheckCorrection(0.0, &m);
  run.ApplyCorrection(m);  // 1.3: the second step adds 15 g
  EXPECT_EQ(StepDisplayText(run, "A", 0, 0, &preset), rows("15.0", "", "", "A"));
  EXPECT_DOUBLE_EQ(preset, 15.0);

  core::WeighingJobRecord job{};
  for (auto& c : job.components) c.colorant = -1;
  job.remain_cups = 2;
  job.caller_flag = 1;
  WeighingRun remain(kStandardWeighing);
  remain.Open(job, 0, 0);
  remain.StartSession();
  EXPECT_EQ(TareDisplayText(remain, 0), "PLEASE PUT BASE-1.");
  remain.GoToRemainStep(1, 0.0);
  EXPECT_EQ(TareDisplayText(remain, 0), "PLEASE PUT BASE-2.");
  remain.GoToRemainStep(0, 0.0);
  EXPECT_EQ(TareDisplayText(remain, 5), "ﾀﾞｲ1ﾍﾞｰｽｦ､ﾉｾﾃｸﾀﾞｻｲ.");
}

// Before anything is weighed the cup predicts nothing: no differences to chart, but the
// standard dialog's angles' ΔE*ab tell how far the whole formula lies from black, where the
// eight-language dialog shows none at all (its flop difference still counts); identical
// predictions differ by nothing.
TEST(ColourCheck, AnEmptyCupShowsTheWholeFormulasDistanceFromBlack) {
  core::MeasureConditions.GeometryCount = 5;
  core::AngleSpectra whole{};
  for (auto& g : whole) g.fill(0.5);
  const core::ColourTriple lab = core::SpectrumToLab(whole[0]);
  const double from_black = std::sqrt(lab[0] * lab[0] + lab[1] * lab[1] + lab[2] * lab[2]);
  const ColourDifferences empty = DifferencesOf(whole, core::AngleSpectra{});
  for (int g : {0, 2, 4}) EXPECT_NEAR(empty.d[g][3], from_black, 1e-9) << g;
  for (int g : {1, 3}) EXPECT_EQ(empty.d[g][3], 0.0) << g;
  for (int k = 0; k < 3; ++k) EXPECT_EQ(empty.d[0][k], 0.0) << k;
  // Either prediction empty: the cup's, or the whole formula's.
  const ColourDifferences none[2] = {DifferencesOf(whole, core::AngleSpectra{}, EmptyPrediction::kNoDifferences),
                                     DifferencesOf(core::AngleSpectra{}, whole, EmptyPrediction::kNoDifferences)};
  for (int e = 0; e < 2; ++e) {
    for (int g = 0; g < 10; ++g)
      for (int k = 0; k < 4; ++k) EXPECT_EQ(none[e].d[g][k], 0.0) << e << ": " << g << " " << k;
    EXPECT_EQ(none[e].flop, e == 0 ? empty.flop : -empty.flop);
  }
  const ColourDifferences same = DifferencesOf(whole, whole);
  for (int g = 0; g < 5; ++g) EXPECT_EQ(same.d[g][3], 0.0) << g;
  EXPECT_DOUBLE_EQ(ChartScale(same), 200.0);
}

}  // namespace
}  // namespace gui::weighing
