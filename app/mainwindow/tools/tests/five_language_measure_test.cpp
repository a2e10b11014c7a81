// The five-language window's Measure of Trial hands the measuring window the sample it replaces.

#include <gtest/gtest.h>

#include <string>

#include "app/mainwindow/tests/work_data_fixture.h"
#include "app/mainwindow/tools/five_language_work.h"
#include "app/mainwindow/work_context.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/trial_marks.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/readings/compact_measure_qt.h"
#include "platform/ui/styles.h"

namespace app {
namespace {

class FiveLanguageMeasureTest : public testing::WorkDataTest {
 protected:
  void SetUp() override {
    WorkDataTest::SetUp();
    kept_work_ = core::WorkTable[1];
  }
  void TearDown() override {
    core::WorkTable[1] = kept_work_;
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
    WorkDataTest::TearDown();
  }
  core::WorkRecord kept_work_{};
  platform::testkit::ModalAnswers answers_;
};

// The candidate view measures the shown candidate, a step view the shown step: the window gets
// that sample's picture path as the reading's name.
TEST_F(FiveLanguageMeasureTest, TrialReadingIsNamedAfterTheSampleItReplaces) {
  constexpr int kJob = 1;
  struct Case {
    int step, candidate, part, index;
  } const cases[] = {{-1, 2, 1, 2}, {1, 2, 2, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.step);
    core::CurrentHistoryStep = c.step;
    core::CurrentOutput = c.candidate;
    const std::string path = core::BuildSampleImagePath(core::kImageSourceWork, c.part, kJob, c.index, 0, 0);
    ASSERT_FALSE(path.empty());
    ASSERT_LT(path.size(), 64u) << "the reading's name holds the whole path";
    std::string named;
    answers_.AnswerNext(gui::readings::kCompactQtDialogId, [&] {
      named = core::MeasurementResult.Texts[0];
      return platform::ui::IDCANCEL;
    });
    EXPECT_FALSE(MeasureTrial(kJob));
    EXPECT_EQ(named, path);
  }
}

core::AngleSpectra Flat(double r) {
  core::AngleSpectra s{};
  for (auto& g : s) g.fill(r);
  return s;
}

// A target measured on a work whose correction basis is 2 is its first trial as well, measured;
// on another basis the steps are left alone. Both are read back from the files.
TEST_F(FiveLanguageMeasureTest, MeasuredTargetIsTheFirstTrialTooOnBasisTwo) {
  constexpr int kJob = 1;
  core::CurrentWork = kJob;
  for (const int basis : {2, 0}) {
    SCOPED_TRACE(basis);
    core::ClearHistoryData(0);
    ASSERT_EQ(core::AccessHistoryData(kJob, 0, core::kHistoryWrite), 0);  // an empty first step
    core::CurrentHistoryStep = -1;
    core::WorkTable[kJob].CorrectionType = basis;
    answers_.AnswerNext(gui::readings::kCompactQtDialogId, [] {
      core::MeasurementResult.Spectra = Flat(0.4);
      return platform::ui::IDOK;
    });
    ASSERT_TRUE(MeasureTarget(kJob));
    EXPECT_EQ(core::CurrentHistoryStep, basis == 2 ? 0 : -1);
    core::ClearHistoryData(0);
    ASSERT_EQ(core::AccessTargetData(kJob, core::kTargetRead), 0);
    ASSERT_EQ(core::AccessHistoryData(kJob, 0, core::kHistoryRead), 0);
    EXPECT_DOUBLE_EQ(core::WorkTable[kJob].TargetSpectra[0][0], 0.4);
    const core::HistoryRecord& first = core::HistoryTable[0];
    EXPECT_EQ(first.TrialKind, basis == 2 ? 2 : 0);
    EXPECT_DOUBLE_EQ(first.TrialSpectra[0][0], basis == 2 ? 0.4 : 0.0);
  }
}

// A trial measured from the candidate view is the first batch of the shown candidate: its
// formula, its source, the work's batch as both weights, measured and compared with the target.
TEST_F(FiveLanguageMeasureTest, TrialMeasuredFromACandidateIsItsFirstBatch) {
  constexpr int kJob = 1;
  core::CurrentWork = kJob;
  core::WorkRecord& w = core::WorkTable[kJob];
  w.TargetSpectra = Flat(0.4);
  engine::BatchSize(w) = 250.0;
  core::OutputRecord& candidate = core::OutputTable[2];
  candidate.Formula.Ids[0] = 7;
  candidate.Formula.Amounts[0] = 40.0;
  core::CurrentOutput = 2;
  core::CurrentHistoryStep = -1;
  answers_.AnswerNext(gui::readings::kCompactQtDialogId, [] {
    core::MeasurementResult.Spectra = Flat(0.5);
    return platform::ui::IDOK;
  });
  ASSERT_TRUE(MeasureTrial(kJob));
  EXPECT_EQ(core::CurrentHistoryStep, 0);
  core::ClearHistoryData(0);
  ASSERT_EQ(core::AccessHistoryData(kJob, 0, core::kHistoryRead), 0);
  core::HistoryRecord& h = core::HistoryTable[0];
  EXPECT_EQ(h.Formula.Ids[0], 7);
  EXPECT_DOUBLE_EQ(h.Formula.Amounts[0], 40.0);
  EXPECT_EQ(StepSourceCandidate(h), 2);
  EXPECT_DOUBLE_EQ(engine::WeightBeforeAdding(h), 250.0);
  EXPECT_DOUBLE_EQ(engine::FinalWeight(h), 250.0);
  EXPECT_EQ(h.TrialKind, 2);
  EXPECT_EQ(core::TrialMeasuredMark(h), 1);
  EXPECT_DOUBLE_EQ(h.TrialSpectra[0][0], 0.5);
  EXPECT_GT(h.ColourValues[0][0], 0.0) << "the lighter trial's dL* against the target";
}

}  // namespace
}  // namespace app
