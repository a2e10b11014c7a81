// The five-language window's Measure of Trial hands the measuring window the sample it replaces.

#include <gtest/gtest.h>

#include <string>

#include "app/mainwindow/tests/work_data_fixture.h"
#include "app/mainwindow/tools/five_language_work.h"
#include "core/data/records/sample_images.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/work_tables.h"
#include "gui/readings/compact_measure_qt.h"
#include "platform/ui/styles.h"

namespace app {
namespace {

class FiveLanguageMeasureTest : public testing::WorkDataTest {
 protected:
  void TearDown() override {
    core::CurrentHistoryStep = -1;
    core::CurrentOutput = 0;
    WorkDataTest::TearDown();
  }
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

}  // namespace
}  // namespace app
