// History: the list each window names opens in its history mode, and the marks it leaves in the
// steps are stored for that work whatever it answers; before the data model is started nothing
// opens and nothing is stored.

#include "app/mainwindow/tools/history_tool.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/work_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/dialog_words.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/work_tables.h"
#include "gui/candidates/candidate_dialog.h"
#include "gui/candidates/tablet_dialog.h"
#include "platform/testkit/driver.h"
#include "platform/ui/styles.h"

namespace app {
namespace {

namespace ui = platform::ui;

class HistoryToolTest : public core::testing::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
    core::CandidateDialogMode = 0;
    core::MeasureConditions.Started = 1;
  }

  static int StoredTrialKind(int work, int step) {
    core::ClearHistoryData(0);
    EXPECT_EQ(core::AccessHistoryData(work, step, core::kHistoryRead), 0);
    return core::HistoryTable[step].TrialKind;
  }

  platform::testkit::ModalAnswers answers_;
};

TEST_F(HistoryToolTest, EachListStoresTheStepsItMarkedEvenWhenCancelled) {
  struct Case {
    HistoryList list;
    int dialog_id;
    int answer;
  };
  const Case cases[] = {
      {HistoryList::kCandidate, gui::candidates::kCandidateDialogId, ui::IDCANCEL},
      {HistoryList::kCandidate, gui::candidates::kCandidateDialogId, ui::IDOK},
      {HistoryList::kTablet, gui::candidates::kCandidateTabletDialogId, ui::IDCANCEL},
  };
  for (const Case& c : cases) {
    int mode_seen = -1;
    answers_.AnswerNext(c.dialog_id, [&] {
      mode_seen = core::CandidateDialogMode;
      core::HistoryTable[0].TrialKind = 2;  // the marks the list leaves in memory
      core::HistoryTable[9].TrialKind = 1;
      return c.answer;
    });
    core::ClearHistoryData(0);
    EXPECT_TRUE(OnHistoryCommand(3, c.list));
    EXPECT_EQ(mode_seen, 1) << c.dialog_id << " opens on the history, not the candidates";
    EXPECT_EQ(StoredTrialKind(3, 0), 2) << c.dialog_id << " answered " << c.answer;
    EXPECT_EQ(StoredTrialKind(3, 9), 1);
    EXPECT_EQ(StoredTrialKind(2, 0), 0) << "only the work asked for";
    EXPECT_EQ(StoredTrialKind(4, 9), 0);
  }
  EXPECT_EQ(answers_.Answered(),
            (std::vector<int>{gui::candidates::kCandidateDialogId, gui::candidates::kCandidateDialogId,
                              gui::candidates::kCandidateTabletDialogId}));
}

TEST_F(HistoryToolTest, BeforeTheDataModelIsStartedNothingOpensAndTheStepsStayOnFile) {
  // The work's step 0 on file was measured; memory holds cleared steps, as before a start.
  core::HistoryTable[0].TrialKind = 2;
  ASSERT_EQ(core::AccessHistoryData(3, 0, core::kHistoryWrite), 0);
  core::ClearHistoryData(0);
  const std::vector<std::uint8_t> before = Bytes(core::DataPathTable.HSTdataPath);
  ASSERT_FALSE(before.empty());
  for (const int started : {0, 2}) {
    core::MeasureConditions.Started = started;
    EXPECT_FALSE(OnHistoryCommand(3, HistoryList::kCandidate)) << started;
    EXPECT_EQ(core::CandidateDialogMode, 0) << "the list was not prepared";
  }
  EXPECT_TRUE(answers_.Answered().empty()) << "no list opened";
  EXPECT_EQ(Bytes(core::DataPathTable.HSTdataPath), before);
  EXPECT_EQ(StoredTrialKind(3, 0), 2);
}

}  // namespace
}  // namespace app
