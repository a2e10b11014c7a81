// The wait window, the password prompt and the appearance-file progress window, run headless.

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <vector>

#include "core/data/settings_passwords.h"
#include "gui/common/pass_word_check.h"
#include "gui/common/progress.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/common/wait_dlg.h"
#include "platform/testkit/driver.h"
#include "platform/thread/thread.h"
#include "platform/ui/controls.h"
#include "platform/ui/user_input.h"

namespace gui {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

class SmallDialogsTest : public testing::DriveRootTest {};

int BarOf(const CWaitDlg& dlg) { return dlg.GetDlgItem<ui::ProgressBar>(kWaitProgressId).GetPos(); }

TEST_F(SmallDialogsTest, WaitDialogShowsTheMessageAndTheClampedPosition) {
  CWaitDlg dlg("Loading Primary Data");
  ASSERT_TRUE(dlg.IsWindow());
  EXPECT_TRUE(ui::Window(dlg).IsWindowVisible());
  EXPECT_EQ(ui::Window(dlg).GetWindowText(), "Loading Primary Data");

  EXPECT_EQ(dlg.SetProgress("Reading colorant 40 of 100", 40), 1);
  EXPECT_EQ(dlg.GetDlgItemText(kWaitMessageId), "Reading colorant 40 of 100");
  EXPECT_EQ(BarOf(dlg), 40);
  EXPECT_TRUE(testkit::Screenshot(dlg, "wait_40.png"));

  struct Case {
    int asked, shown;
  };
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
  EXPECT_EQ(BarOf(dlg), 10);
  dlg.SetProgress("c", 51);
  EXPECT_EQ(BarOf(dlg), 51);
}

TEST_F(SmallDialogsTest, WaitDialogLetsWaitingMessagesRun) {
  CWaitDlg dlg("Processing...");
  bool ran = false;
  ui::input::Post([&] { ran = true; });
  dlg.SetProgress("busy", 5);
  EXPECT_TRUE(ran);
}

TEST_F(SmallDialogsTest, WaitDialogClosedByTheUserAnswersZero) {
  {
    CWaitDlg dlg("Processing...");
    testkit::Driver d(dlg);
    ASSERT_TRUE(d.Escape());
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
      if (!dlg.IsModalRunning()) {
        ADD_FAILURE() << "closed before \"" << t << "\"";
        return;
      }
      prompts.Answer(ui::IDOK);
      d.Type(kPassWordEditId, t);
      d.Click(ui::IDOK);
    }
    if (cancel_at_end && dlg.IsModalRunning()) d.Click(ui::IDCANCEL);
  });
}

TEST_F(SmallDialogsTest, PassWordCheckAcceptsOnlyTheConfigurationPassword) {
  ASSERT_TRUE(core::SetConfigurationPassword("*Kvr-2024"));
  testkit::Prompts prompts;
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
  EXPECT_EQ(RunPassword({"", "*"}, true, prompts), ui::IDCANCEL);
  EXPECT_EQ(prompts.Count(), 2u);
}

TEST_F(SmallDialogsTest, PassWordCheckNeverCutsALongerText) {
  const std::string stored(31, 'p');
  ASSERT_TRUE(core::SetConfigurationPassword(stored));
  testkit::Prompts prompts;
  EXPECT_EQ(RunPassword({stored + "x", stored}, false, prompts), ui::IDOK);
  EXPECT_EQ(prompts.Count(), 1u);
}

// A writer that reports what the test lets it, as the appearance writers do.
struct FakeWriter {
  std::atomic<std::int32_t> position{0};
  std::atomic<int> step{0};  // what the test allows: 1 report 400, 2 finish
  std::atomic<int> runs{0};
  std::atomic<bool> finished{false};

  void Run() {
    runs.fetch_add(1);
    position.store(0, std::memory_order_release);
    while (step.load() < 1) platform::thread::SleepMs(1);
    position.store(400, std::memory_order_release);
    while (step.load() < 2) platform::thread::SleepMs(1);
    finished.store(true);
    position.store(1000, std::memory_order_release);
  }
  void WaitFor(std::int32_t value) {
    while (position.load(std::memory_order_acquire) != value) platform::thread::SleepMs(1);
  }
};

class ProgressTest : public SmallDialogsTest {
 protected:
  void SetUp() override {
    SmallDialogsTest::SetUp();
    ExportWriters w;
    w.psbrdf = [this] {
      names.push_back("psbrdf");
      writer.Run();
    };
    w.sbrdf = [this] {
      names.push_back("sbrdf");
      writer.Run();
    };
    w.brdf_surface = [this] {
      names.push_back("brdf");
      writer.Run();
    };
    w.position = &writer.position;
    InstallExportWriters(std::move(w));
  }
  void TearDown() override {
    writer.step.store(2);
    JoinExportWriter();
    InstallExportWriters({});
    SmallDialogsTest::TearDown();
  }
  static int Bar(testkit::Driver& d) { return d.Get<ui::ProgressBar>(kProgressBarId).GetPos(); }

  FakeWriter writer;
  std::vector<std::string> names;
};

TEST_F(ProgressTest, FollowsTheWriterAndClosesWhenItsFileIsDone) {
  core::SettingsBlock.CgOutputTypeSetting = 2;
  Progress dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.TimerInterval(kProgressTimerId), 50u);
    int lo = -1, hi = -1;
    d.Get<ui::ProgressBar>(kProgressBarId).GetRange(lo, hi);
    EXPECT_EQ(hi, 1000);
    writer.step.store(1);
    writer.WaitFor(400);
    d.FireTimer(kProgressTimerId);
    EXPECT_EQ(Bar(d), 400);
    writer.step.store(2);
    writer.WaitFor(1000);
    d.FireTimer(kProgressTimerId);
    EXPECT_FALSE(dlg.IsModalRunning());
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_TRUE(writer.finished.load());
  EXPECT_EQ(names, std::vector<std::string>{"psbrdf"});
}

TEST_F(ProgressTest, CanselLeavesTheWriterToFinishItsFile) {
  core::SettingsBlock.CgOutputTypeSetting = 5;
  Progress dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) { d.Click(ui::IDCANCEL); });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_FALSE(writer.finished.load());
  writer.step.store(2);
  JoinExportWriter();
  EXPECT_TRUE(writer.finished.load());
  EXPECT_EQ(names, std::vector<std::string>{"sbrdf"});
}

TEST_F(ProgressTest, TheLastRunsEndIsNotTheNextOnes) {
  // The previous export left 1000 behind; the new writer has not reported yet.
  writer.position.store(1000);
  core::SettingsBlock.CgOutputTypeSetting = 6;
  Progress dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.FireTimer(kProgressTimerId);
    EXPECT_TRUE(dlg.IsModalRunning());
    EXPECT_EQ(Bar(d), 0);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(names, std::vector<std::string>{"brdf"});
}

TEST_F(ProgressTest, OtherOutputTypesStartNoWriter) {
  for (const std::int16_t type : {0, 1, 3, 4, 7}) {
    core::SettingsBlock.CgOutputTypeSetting = type;
    Progress dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.FireTimer(kProgressTimerId);
      EXPECT_TRUE(dlg.IsModalRunning());
      d.Click(ui::IDCANCEL);
    });
  }
  EXPECT_EQ(writer.runs.load(), 0);
  EXPECT_TRUE(names.empty());
}

}  // namespace
}  // namespace gui
