// The eight-language window's weighing places and readings: what a layer's weighing lists and
// stores, and the trial and target measurements.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "app/editions/eight_language/tests/rd_window_fixture.h"
#include "app/mainwindow/tests/send_command.h"
#include "core/data/records/sample_images.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/weighing_job.h"

namespace app {
namespace {

namespace testkit = platform::testkit;
namespace id = rd_ids;
namespace ui = platform::ui;
using namespace rd_testing;

TEST_F(RdWindowTest, WeighingFillsAnEmptyFirstBatchAndMakesTheLayerUpWithClear) {
  std::strcpy(core::ColorantName[core::kFlopControl][4], "Clear 04");
  core::ColorantCount[core::kFlopControl] = 10;
  core::FfLayerRole[4] = 3;
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 0;
  engine::BatchSize(w) = 400.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::OutputRecord& c = core::OutputTable[2];
  Empty(c.Formula);
  c.Formula.Ids[0] = 1, c.Formula.Amounts[0] = 60.0;
  c.Formula.Ids[core::kMetallicSlot0] = 2, c.Formula.Amounts[core::kMetallicSlot0] = 35.0;  // 95 %
  std::fill(std::begin(c.ExtraIds), std::end(c.ExtraIds), std::int16_t{-1});
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  struct Case {
    int first_batch_kind;  // what step 0 holds before the weighing
    bool candidate_taken;
  };
  for (const Case k : {Case{0, true}, Case{2, false}}) {
    SCOPED_TRACE(k.first_batch_kind);
    core::HistoryRecord first{};
    Empty(first.Formula);
    std::fill(std::begin(first.ExtraIds), std::end(first.ExtraIds), std::int16_t{-1});
    first.Formula.Ids[0] = 7, first.Formula.Amounts[0] = 100.0;
    first.TrialKind = k.first_batch_kind;
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 2;
    std::vector<std::pair<int, double>> listed;  // (colorant, grams)
    int weighed_first = -1;
    weigh_ = [&] {
      weighed_first = core::HistoryTable[0].Formula.Ids[0];
      for (int i = 0; i < core::kWeighingComponents; ++i)
        if (core::WeighingJob.components[i].target_weight != 0.0)
          listed.emplace_back(core::WeighingJob.components[i].colorant, core::WeighingJob.components[i].target_weight);
      return platform::ui::IDCANCEL;
    };
    RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
      core::CurrentHistoryStep = -1;
      core::CurrentOutput = 2;
      core::HistoryTable[0] = first;
      dlg.WeighLayer(0);
    });
    EXPECT_EQ(weighed_first, k.candidate_taken ? 1 : 7);
    EXPECT_EQ(core::HistoryTable[0].Formula.Ids[0], 7) << "cancelled: the first batch as it was";
    if (k.candidate_taken) {
      ASSERT_EQ(listed.size(), 3u);
      EXPECT_EQ(listed[2].first, 4) << "the clear";
      EXPECT_DOUBLE_EQ(listed[2].second, 20.0) << "5 % of 400 g";
    }
  }
  core::FfLayerRole[4] = 0;
}

// A DE formula is weighed with both its coats whichever place is clicked; each coat takes back
// its percentages from its own weighed sum and its weighed total goes into its own batch words:
// the base's where the base's final weight is read, the top's where the top's is. A paint line
// without a clear material lists no line for the top's rest: the rest still counts at its
// planned grams, so the coat comes back as it would beside a clear line weighed exactly.
TEST_F(RdWindowTest, ADeFormulaIsWeighedWholeAndEachCoatKeepsItsOwnTotal) {
  core::ColorantCount[core::kFlopControl] = 10;
  core::WorkRecord& w = core::WorkTable[0];
  w.CoatType = 108;
  engine::BatchSize(w) = 500.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::HistoryRecord trial{};
  trial.TrialKind = 2;
  std::fill(std::begin(trial.Slots.Ids), std::end(trial.Slots.Ids), std::int16_t{-1});
  std::fill(std::begin(trial.ExtraIds), std::end(trial.ExtraIds), std::int16_t{-1});
  const auto slot = [&](int s, int id, int layer, int kind, double percent) {
    trial.Slots.Ids[s] = static_cast<std::int16_t>(id);
    trial.Slots.Layers[s] = static_cast<std::uint8_t>(layer);
    trial.Slots.Classes[s] = static_cast<std::uint8_t>(kind);
    trial.Slots.Amounts[s] = percent;
  };
  slot(0, 1, 0, 0, 60.0);
  slot(1, 2, 0, 1, 30.0);
  slot(2, 3, 1, 3, 80.0);
  trial.ExtraIds[0] = 6, trial.ExtraAmounts[0] = 10.0f;  // the base's binder: no clear there
  // (colorant, coat, target grams, weighed grams): the base weighed short, the top over.
  struct Line {
    int colorant, layer;
    double target, weighed;
  };
  struct Case {
    bool clear;  // the paint line has a clear material
    int place;
  };
  for (const Case k : {Case{true, 0}, Case{true, 1}, Case{false, 0}, Case{false, 1}}) {
    const int place = k.place;
    SCOPED_TRACE(::testing::Message() << (k.clear ? "a clear material" : "no clear material") << ", place " << place);
    core::FfLayerRole[4] = k.clear ? 3 : 0;
    std::vector<Line> lines = {{1, 0, 300.0, 280.0}, {2, 0, 150.0, 135.0}, {6, 0, 50.0, 45.0}, {3, 1, 400.0, 420.0}};
    if (k.clear) lines.push_back({4, 1, 100.0, 100.0});
    trial.TrialKind = place == 0 ? 2 : -1;  // measured before, or opened and never weighed
    std::vector<Line> listed;
    weigh_ = [&] {
      for (int i = 0; i < core::kWeighingComponents; ++i) {
        core::WeighingComponent& c = core::WeighingJob.components[i];
        if (c.colorant == -1) continue;
        listed.push_back({c.colorant, c.layer, c.target_weight, 0.0});
        for (const Line& l : lines)
          if (l.colorant == c.colorant) c.weighed = l.weighed;
      }
      return platform::ui::IDOK;
    };
    // The steps as the weighing leaves them (leaving the window may still take the typed weight).
    core::HistoryRecord h{}, next{};
    RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
      core::CurrentHistoryStep = 0;
      core::HistoryTable[0] = trial;
      core::HistoryTable[1] = core::HistoryRecord{};
      dlg.WeighLayer(place);
      h = core::HistoryTable[0], next = core::HistoryTable[1];
    });
    ASSERT_EQ(listed.size(), lines.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(listed[i].colorant, lines[i].colorant) << i;
      EXPECT_EQ(listed[i].layer, lines[i].layer) << i;
      EXPECT_DOUBLE_EQ(listed[i].target, lines[i].target) << i;
    }
    EXPECT_DOUBLE_EQ(engine::BaseFinalWeight(h), 460.0);
    EXPECT_DOUBLE_EQ(h.SideDoubles[1], 45.0) << "the base's other materials";
    EXPECT_DOUBLE_EQ(engine::FinalWeight(h), 520.0);
    EXPECT_DOUBLE_EQ(h.StepDoubles[1], 100.0) << "the top's other materials: its clear or its rest";
    EXPECT_DOUBLE_EQ(next.SideDoubles[0], 460.0) << "the next step starts from each coat";
    EXPECT_DOUBLE_EQ(next.StepDoubles[0], 520.0);
    EXPECT_DOUBLE_EQ(h.Slots.Amounts[0], 280.0 / 460.0 * 100.0);
    EXPECT_DOUBLE_EQ(h.Slots.Amounts[1], 135.0 / 460.0 * 100.0);
    EXPECT_FLOAT_EQ(h.ExtraAmounts[0], static_cast<float>(45.0 / 460.0 * 100.0));
    EXPECT_DOUBLE_EQ(h.Slots.Amounts[2], 420.0 / 520.0 * 100.0);
    if (k.clear) {
      EXPECT_EQ(h.ExtraIds[5], 4) << "the top's clear line becomes its additive";
      EXPECT_FLOAT_EQ(h.ExtraAmounts[5], static_cast<float>(100.0 / 520.0 * 100.0));
    } else {
      EXPECT_EQ(h.ExtraIds[5], -1) << "no material to name";
    }
    EXPECT_EQ(h.SideInt16[1], 1) << "weighed";
    EXPECT_EQ(h.TrialKind, 1) << "a weighed step: an earlier reading no longer judges it";
    core::HistoryTable[0] = core::HistoryRecord{};
    ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
    EXPECT_EQ(core::HistoryTable[0].TrialKind, 1) << "stored so";
  }
  // A DE formula of the base only is one coat: its total stays where a single coat's is read,
  // and the missing top gets no clear line.
  core::FfLayerRole[4] = 3;
  trial.Slots.Ids[2] = -1;
  std::vector<int> listed;
  weigh_ = [&] {
    for (core::WeighingComponent& c : core::WeighingJob.components)
      if (c.colorant != -1) {
        listed.push_back(c.colorant);
        c.weighed = c.target_weight - 10.0;
      }
    return platform::ui::IDOK;
  };
  core::HistoryRecord h{};
  RunRd([&](testkit::Driver&, COrbanthDlgRD& dlg) {
    core::CurrentHistoryStep = 0;
    core::HistoryTable[0] = trial;
    dlg.WeighLayer(0);
    h = core::HistoryTable[0];
  });
  EXPECT_EQ(listed, (std::vector<int>{1, 2, 6}));
  EXPECT_DOUBLE_EQ(engine::FinalWeight(h), 470.0);
  EXPECT_DOUBLE_EQ(engine::BaseFinalWeight(h), 0.0);
  core::FfLayerRole[4] = 0;
}

TEST_F(RdWindowTest, MeasuringTheShownCandidateMakesAMeasuredFirstBatch) {
  core::WorkRecord& w = core::WorkTable[0];
  w.TargetSpectra[0][0] = 0.5;
  engine::BatchSize(w) = 250.0;
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetWrite), 0);
  core::OutputRecord& c = core::OutputTable[0];
  Empty(c.Formula);
  c.Formula.Ids[0] = 6, c.Formula.Amounts[0] = 100.0;
  ASSERT_EQ(core::AccessOutputData(0, core::kOutputWriteAll, 0), 0);
  int dialogs = 0;
  COrbanthDlgRD::Hooks hooks = RdHooks();
  std::string handed;
  hooks.measure_compact = [&] {
    ++dialogs;
    handed = platform::text::FromField(core::MeasurementResult.Texts[0]);
    core::MeasurementResult.Spectra[0][0] = 0.3;
    return platform::ui::IDOK;
  };
  hooks.measure_full = [] { return platform::ui::IDCANCEL; };
  RunRd(hooks, [&](testkit::Driver& d, COrbanthDlgRD& dlg) {
    ASSERT_EQ(core::CurrentHistoryStep, -1);
    core::CurrentOutput = 0;
    Press(d, dlg, id::kMeasureTrial);
  });
  EXPECT_EQ(dialogs, 1) << "edition 5 measures in the compact dialog";
  // The dialog is handed the candidate's picture path with the sample.
  EXPECT_EQ(handed, core::BuildSampleImagePath(core::kImageSourceWork, 1, 0, 0, 0, 0));
  EXPECT_FALSE(handed.empty());
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(0, 0, core::kHistoryRead), 0);
  EXPECT_EQ(core::HistoryTable[0].TrialKind, 2);
  EXPECT_EQ(core::HistoryTable[0].Formula.Ids[0], 6);
  EXPECT_EQ(StepSourceCandidate(core::HistoryTable[0]), 0);
  EXPECT_EQ(engine::FinalWeight(core::HistoryTable[0]), 250.0) << "the new first batch is the work's batch";
  EXPECT_EQ(engine::WeightBeforeAdding(core::HistoryTable[0]), 250.0) << "and starts from it";
}

// Edition 13 measures the target in the measurement window and compares every step that
// holds a reading with the new target, also one after an emptied step.
TEST_F(RdWindowTest, TheFullTargetMeasurementComparesEveryMeasuredStep) {
  core::EditionCode = 13;
  core::CurrentInstrumentModel = 0;
  const core::MeasureConditionsRecord conditions = core::MeasureConditions;
  core::MeasureConditions.GeometryCount = 3;
  core::MeasureConditions.BandCount = 31;
  MeasuredFirstBatch();
  core::HistoryRecord& third = core::HistoryTable[2];
  third.TrialSpectra = core::HistoryTable[0].TrialSpectra;
  third.TrialKind = 2;
  ASSERT_EQ(core::AccessHistoryData(0, 2, core::kHistoryWrite), 0);
  COrbanthDlgRD::Hooks hooks = RdHooks();
  int full = 0;
  hooks.measure_full = [&] {
    ++full;
    for (auto& geometry : core::MeasurementResult.Spectra) std::fill(std::begin(geometry), std::end(geometry), 0.6);
    return platform::ui::IDOK;
  };
  hooks.measure_compact = [] { return platform::ui::IDCANCEL; };
  RunRd(hooks, [&](testkit::Driver&, COrbanthDlgRD& dlg) { testing::SendCommand(dlg, rd_ids::kMeasureTarget); });
  core::MeasureConditions = conditions;
  ASSERT_EQ(full, 1);
  core::ClearHistoryData(0);
  for (const int step : {0, 2}) {
    ASSERT_EQ(core::AccessHistoryData(0, step, core::kHistoryRead), 0);
    EXPECT_GT(core::HistoryTable[step].ColourValues[0][3], 1.0) << "step " << step;
  }
}

}  // namespace
}  // namespace app
