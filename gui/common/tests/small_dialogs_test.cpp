// The wait window, the password prompt and the appearance-file progress window, run headless.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/data/settings_passwords.h"
#include "core/data/state/export_progress.h"
#include "gui/common/new_or_all.h"
#include "gui/common/pass_word_check.h"
#include "gui/common/progress.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/common/wait_dlg.h"
#include "platform/testkit/driver.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_input.h"

namespace gui {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

class SmallDialogsTest : public testing::DriveRootTest {
 protected:
  // The writers' progress word is the program's one global; no test inherits another's.
  void SetUp() override {
    DriveRootTest::SetUp();
    core::ExportProgressPosition.store(0);
  }
};

// Reads the position from the control itself, so the tests see what the bar shows rather than what
// the dialog was asked for.
int BarOf(const CWaitDlg& dlg) { return dlg.GetDlgItem<ui::ProgressBar>(kWaitProgressId).GetPos(); }

TEST_F(SmallDialogsTest, WaitDialogShowsTheMessageAndTheClampedPosition) {
  CWaitDlg dlg("Loading Primary Data");
  ASSERT_TRUE(dlg.IsWindow());
  EXPECT_TRUE(ui::Window(dlg).IsWindowVisible());
  EXPECT_EQ(ui::Window(dlg).GetWindowText(), "Loading Primary Data");

  // SetProgress answers 1 while the window is open and 0 once the user has closed it, which is how
  // a long job can learn of the closing.
  EXPECT_EQ(dlg.SetProgress("Reading colorant 40 of 100", 40), 1);
  EXPECT_EQ(dlg.GetDlgItemText(kWaitMessageId), "Reading colorant 40 of 100");
  EXPECT_EQ(BarOf(dlg), 40);
  EXPECT_TRUE(testkit::Screenshot(dlg, "wait_40.png"));

  struct Case {
    int asked, shown;
  };
  // The order makes every step a real change: the bar goes from 40 to 100, 0, 100 and 0. Two equal
  // positions in a row would not set the bar again and would prove nothing.
  for (const Case& c : std::vector<Case>{{150, 100}, {-5, 0}, {100, 100}, {0, 0}}) {
    EXPECT_EQ(dlg.SetProgress("step", c.asked), 1);
    EXPECT_EQ(BarOf(dlg), c.shown) << c.asked;
  }
}

TEST_F(SmallDialogsTest, WaitDialogTouchesTheBarOnlyForANewPosition) {
  CWaitDlg dlg("Processing...");
  dlg.SetProgress("a", 50);
  // Whatever else moved the bar, the same position does not set it again.
  dlg.GetDlgItem<ui::ProgressBar>(kWaitProgressId).SetPos(10);
  dlg.SetProgress("b", 50);
  // Still 10 shows that the second 50 never reached the bar; 51 differs from the last position
  // asked for and does.
  EXPECT_EQ(BarOf(dlg), 10);
  dlg.SetProgress("c", 51);
  EXPECT_EQ(BarOf(dlg), 51);
}

TEST_F(SmallDialogsTest, WaitDialogLetsWaitingMessagesRun) {
  CWaitDlg dlg("Processing...");
  bool ran = false;
  // The posted function runs only when messages are dispatched, and nothing but SetProgress does
  // that before the check.
  ui::input::Post([&] { ran = true; });
  dlg.SetProgress("busy", 5);
  EXPECT_TRUE(ran);
}

TEST_F(SmallDialogsTest, WaitDialogClosedByTheUserAnswersZero) {
  {
    CWaitDlg dlg("Processing...");
    testkit::Driver d(dlg);
    ASSERT_TRUE(d.Escape());
    // Only the window is gone. The dialog object lives on, and a late SetProgress must still
    // answer, with 0.
    EXPECT_FALSE(dlg.IsWindow());
    EXPECT_EQ(dlg.SetProgress("late", 70), 0);
  }
  {
    CWaitDlg dlg("Processing...");
    testkit::Driver d(dlg);
    ASSERT_TRUE(d.CloseBox());
    EXPECT_EQ(dlg.SetProgress("late", 70), 0);
    dlg.Close();  // a second close does nothing
  }
}

// Types each text in turn and presses OK; returns the dialog's result.
int RunPassword(const std::vector<std::string>& texts, bool cancel_at_end, testkit::Prompts& prompts) {
  CPassWordCheck dlg;
  return testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (const std::string& t : texts) {
      // Typing needs an open dialog, so an early close is reported together with the text that was
      // still to come.
      if (!dlg.IsModalRunning()) {
        ADD_FAILURE() << "closed before \"" << t << "\"";
        return;
      }
      // A wrong text brings up a message that needs an answer. One is queued each round, before OK
      // is clicked; the accepted text leaves its answer unused.
      prompts.Answer(ui::IDOK);
      d.Type(kPassWordEditId, t);
      d.Click(ui::IDOK);
    }
    if (cancel_at_end && dlg.IsModalRunning()) d.Click(ui::IDCANCEL);
  });
}

TEST_F(SmallDialogsTest, NewOrAllEndsWithTheChosenModeAndCancelsOnlyAfterConfirmation) {
  {
    CNewOrAll dlg;
    EXPECT_EQ(testkit::RunModal(dlg, [](testkit::Driver& d) { d.Click(kForceUpdateAllId); }), kForceUpdateAll);
  }
  {
    CNewOrAll dlg;
    // Enter takes the default choice, which is to update only what is new.
    EXPECT_EQ(testkit::RunModal(dlg, [](testkit::Driver& d) { d.Enter(); }), kUpdateOnlyNew);
  }
  testkit::Prompts prompts;
  CNewOrAll dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // The same question is asked twice. No leaves the dialog running after Esc, and Yes lets the
    // close box end it as cancelled.
    prompts.Answer(ui::IDNO);  // No keeps the choice open
    d.Escape();
    ASSERT_TRUE(dlg.IsModalRunning());
    prompts.Answer(ui::IDYES);
    d.CloseBox();
  });
  EXPECT_EQ(result, kUpdateCancelled);
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>(2, "Are you sure you want to cancel update?")));
}

TEST_F(SmallDialogsTest, PassWordCheckAcceptsOnlyTheConfigurationPassword) {
  ASSERT_TRUE(core::SetConfigurationPassword("*Kvr-2024"));
  testkit::Prompts prompts;
  // The first text lacks the leading star and the second differs in case, so each brings one
  // message. The third matches exactly and closes the dialog without one.
  EXPECT_EQ(RunPassword({"Kvr-2024", "*kvr-2024", "*Kvr-2024"}, false, prompts), ui::IDOK);
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"Pass Word is not Correct.", "Pass Word is not Correct."}));
  EXPECT_EQ(prompts.Styles(), (std::vector<unsigned>{platform::prompt::MB_OK, platform::prompt::MB_OK}));

  prompts.Clear();
  EXPECT_EQ(RunPassword({"wrong"}, true, prompts), ui::IDCANCEL);
  EXPECT_EQ(prompts.Count(), 1u);
}

TEST_F(SmallDialogsTest, PassWordCheckByEnter) {
  ASSERT_TRUE(core::SetConfigurationPassword("abc"));
  testkit::Prompts prompts;
  CPassWordCheck dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Type(kPassWordEditId, "abc");
    d.Enter();
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(prompts.Count(), 0u);
}

TEST_F(SmallDialogsTest, PassWordCheckWithoutAPasswordOpensNothing) {
  ASSERT_FALSE(core::ConfigurationPasswordSet());
  testkit::Prompts prompts;
  // With no password stored neither text is accepted: each brings its message, and the dialog ends
  // only by Cancel.
  EXPECT_EQ(RunPassword({"", "*"}, true, prompts), ui::IDCANCEL);
  EXPECT_EQ(prompts.Count(), 2u);
}

TEST_F(SmallDialogsTest, PassWordCheckNeverCutsALongerText) {
  const std::string stored(31, 'p');
  ASSERT_TRUE(core::SetConfigurationPassword(stored));
  testkit::Prompts prompts;
  // The first text is the stored 31 characters plus one. If the input were cut to 31 it would
  // match, so it must be refused once before the exact text is accepted.
  EXPECT_EQ(RunPassword({stored + "x", stored}, false, prompts), ui::IDOK);
  EXPECT_EQ(prompts.Count(), 1u);
}

// Writers that report what the test lets them, as the appearance writers do. A writer parks
// before its first report until the test allows step 1 (report 0, then 400) and step 2
// (finish, report 1000).
class FakeWriters final : public ExportWriterService {
 public:
  void WritePsbrdfFile() override { Run("psbrdf"); }
  void WriteSbrdfFile() override { Run("sbrdf"); }
  void WriteBrdfSurfaceFile() override { Run("brdf"); }

  // Steps add up: a writer waits only while the step is below the one it needs, so Allow(2) alone
  // lets it run to its end.
  void Allow(int step) {
    step_.store(step);
    step_.notify_all();
  }
  // Waits for one exact value, so that value must stay until it is seen. Waiting for 400 works
  // because the writer is held there until step 2 is allowed.
  void WaitFor(std::int32_t value) {
    for (std::int32_t now = position.load(std::memory_order_acquire); now != value;
         now = position.load(std::memory_order_acquire)) {
      position.wait(now, std::memory_order_acquire);
    }
  }

  // The program's own progress word, not a copy, so what the writer reports here is what the
  // progress window reads.
  std::atomic<std::int32_t>& position = core::ExportProgressPosition;
  std::atomic<int> runs{0};
  std::atomic<bool> finished{false};
  // Written by the writer thread: read it only after JoinExportWriter().
  std::vector<std::string> names;

 private:
  void Run(const char* name) {
    names.push_back(name);
    runs.fetch_add(1);
    Await(1);
    Report(0);
    Report(400);
    Await(2);
    // Set before the final report, so whoever has seen 1000 also finds this true.
    finished.store(true);
    Report(1000);
  }
  void Await(int step) {
    // The wait returns at once if the step has changed since it was loaded, so an Allow between
    // the two is not missed. The loop then checks the step again.
    for (int now = step_.load(); now < step; now = step_.load()) step_.wait(now);
  }
  void Report(std::int32_t value) {
    // The release store pairs with the acquire loads in WaitFor, and comes before the notification
    // so that a woken thread finds the new value.
    position.store(value, std::memory_order_release);
    position.notify_all();
  }

  std::atomic<int> step_{0};
};

class ProgressTest : public SmallDialogsTest {
 protected:
  void SetUp() override { SmallDialogsTest::SetUp(); }
  void TearDown() override {
    // A writer may still be parked when a test ends. It must be let go before the join, which
    // would otherwise wait for ever.
    writer->Allow(2);
    JoinExportWriter();
    SmallDialogsTest::TearDown();
  }
  // Lets a writer that is still running finish, and waits for it.
  void FinishWriter() {
    writer->Allow(2);
    JoinExportWriter();
  }
  static int Bar(testkit::Driver& d) { return d.Get<ui::ProgressBar>(kProgressBarId).GetPos(); }

  // Shared because a cancelled window can be gone while the writer thread is still at work.
  std::shared_ptr<FakeWriters> writer = std::make_shared<FakeWriters>();
};

TEST_F(ProgressTest, FollowsTheWriterAndClosesWhenItsFileIsDone) {
  // The output type picks the writer: 2 runs psbrdf, 5 sbrdf and 6 brdf.
  core::SettingsBlock.CgOutputTypeSetting = 2;
  Progress dlg(writer);
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.TimerInterval(kProgressTimerId), 50u);
    int lo = -1, hi = -1;
    d.Get<ui::ProgressBar>(kProgressBarId).GetRange(lo, hi);
    EXPECT_EQ(hi, 1000);
    writer->Allow(1);
    // The tick is fired by hand only after the report has been stored, so the bar must show
    // exactly 400 whatever the threads' timing.
    writer->WaitFor(400);
    d.FireTimer(kProgressTimerId);
    EXPECT_EQ(Bar(d), 400);
    writer->Allow(2);
    writer->WaitFor(1000);
    d.FireTimer(kProgressTimerId);
    // The tick that reads 1000 closes the window itself.
    EXPECT_FALSE(dlg.IsModalRunning());
  });
  // Finishing normally gives the same result as pressing the button, so callers cannot tell the
  // two apart by it.
  EXPECT_EQ(result, ui::IDCANCEL);
  // The last tick joined the writer.
  EXPECT_TRUE(writer->finished.load());
  EXPECT_EQ(writer->names, std::vector<std::string>{"psbrdf"});
}

TEST_F(ProgressTest, CanselLeavesTheWriterToFinishItsFile) {
  core::SettingsBlock.CgOutputTypeSetting = 5;
  Progress dlg(writer);
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) { d.Click(ui::IDCANCEL); });
  EXPECT_EQ(result, ui::IDCANCEL);
  // Certain, not a matter of timing: no step has been allowed yet, so the writer cannot have got
  // past its first wait.
  EXPECT_FALSE(writer->finished.load());
  FinishWriter();
  EXPECT_TRUE(writer->finished.load());
  EXPECT_EQ(writer->names, std::vector<std::string>{"sbrdf"});
}

TEST_F(ProgressTest, TheLastRunsEndIsNotTheNextOnes) {
  // The previous export left 1000 behind; the new writer is parked before its first report.
  writer->position.store(1000);
  core::SettingsBlock.CgOutputTypeSetting = 6;
  Progress dlg(writer);
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // The parked writer cannot have replaced the old 1000 itself, yet this tick must not take it
    // for the end: the window stays open and the bar stays at 0.
    d.FireTimer(kProgressTimerId);
    EXPECT_TRUE(dlg.IsModalRunning());
    EXPECT_EQ(Bar(d), 0);
    d.Click(ui::IDCANCEL);
  });
  FinishWriter();
  EXPECT_EQ(writer->runs.load(), 1);
  EXPECT_EQ(writer->names, std::vector<std::string>{"brdf"});
}

TEST_F(ProgressTest, OtherOutputTypesStartNoWriter) {
  // The types around 2, 5 and 6, none of which may start a writer. The window stays open on a tick
  // and has to be closed by its button.
  for (const std::int16_t type : {0, 1, 3, 4, 7}) {
    core::SettingsBlock.CgOutputTypeSetting = type;
    Progress dlg(writer);
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.FireTimer(kProgressTimerId);
      EXPECT_TRUE(dlg.IsModalRunning());
      d.Click(ui::IDCANCEL);
    });
  }
  JoinExportWriter();
  EXPECT_EQ(writer->runs.load(), 0);
  EXPECT_TRUE(writer->names.empty());
}

// Writers that write nothing leave the bar at 0, and the window waits for "Cansel".
TEST_F(SmallDialogsTest, ProgressOverWritersThatWriteNothingWaitsForCansel) {
  // These return at once and never report 1000, the value that closes the window.
  struct NoWrites final : ExportWriterService {
    void WritePsbrdfFile() override {}
    void WriteSbrdfFile() override {}
    void WriteBrdfSurfaceFile() override {}
  };
  for (const std::int16_t type : {2, 5, 6}) {
    core::SettingsBlock.CgOutputTypeSetting = type;
    Progress dlg(std::make_shared<NoWrites>());
    const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.FireTimer(kProgressTimerId);
      EXPECT_TRUE(dlg.IsModalRunning());
      EXPECT_EQ(d.Get<ui::ProgressBar>(kProgressBarId).GetPos(), 0);
      d.Click(ui::IDCANCEL);
    });
    EXPECT_EQ(result, ui::IDCANCEL);
  }
  // The windows were closed by the button, so the last writer's thread is joined here before the
  // test ends.
  JoinExportWriter();
}

}  // namespace
}  // namespace gui
