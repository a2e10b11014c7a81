// The shared tool dialogs: what each keeps after OK and after Cancel, and the password before
// the configuration.

#include "app/mainwindow/tools/tool_dialogs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/records/target_files.h"
#include "core/data/records/work_files.h"
#include "core/data/settings_passwords.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/work_tables.h"
#include "gui/common/pass_word_check.h"
#include "gui/conditions/set_mode_dialog.h"
#include "gui/config/configuration_dialog.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"
#include "platform/ui/styles.h"

namespace app {
namespace {

namespace ui = platform::ui;
using platform::text::CopyToField;
using platform::text::FromField;

// Scripts the answers of the modal dialogs by their ids, so that the tools run without a user, and
// then checks what they leave behind. The set mode test tells from the work's name whether the
// record was read back; the configuration tests go by the order in which the dialogs were
// answered.
class ToolDialogsTest : public core::testing::DataFolderTest {
 protected:
  platform::testkit::ModalAnswers answers_;
};

TEST_F(ToolDialogsTest, SetModeReadsTheWorkBackOnlyAfterOk) {
  ASSERT_EQ(core::CreateEmptyWorkFiles(), 0);
  const int work = 4;
  CopyToField("Stored", core::WorkTable[work].Name);
  ASSERT_EQ(core::AccessTargetData(work, core::kTargetWrite), 0);
  ASSERT_EQ(core::AccessTargetData(work, core::kTargetReadBuffers), 0);
  for (int answer : {ui::IDCANCEL, ui::IDOK}) {
    // Changes the name in memory only, while the stored record keeps "Stored". Each pass edits it
    // again, so a read-back shows as "Stored" and a skipped one as "Edited".
    CopyToField("Edited", core::WorkTable[work].Name);
    answers_.AnswerNext(gui::conditions::kSetModeDialogId, [answer] { return answer; });
    EXPECT_EQ(EditSetMode(work), answer == ui::IDOK);
    EXPECT_EQ(FromField(core::WorkTable[work].Name), answer == ui::IDOK ? "Stored" : "Edited");
  }
}

TEST_F(ToolDialogsTest, TheConfigurationOpensBehindASetPasswordOnly) {
  // Queues one answer for one dialog. The result is captured by value because the dialog asks for
  // it after this call has returned.
  auto answer = [this](int id, int with) { answers_.AnswerNext(id, [with] { return with; }); };
  answer(gui::config::kConfigurationDialogId, ui::IDOK);
  EditConfiguration({});
  ASSERT_TRUE(core::SetConfigurationPassword("*open sesame"));
  // No configuration answer is queued with this Cancel: the run must end at the password.
  answer(gui::kPassWordDialogId, ui::IDCANCEL);
  EditConfiguration({});
  answer(gui::kPassWordDialogId, ui::IDOK);
  answer(gui::config::kConfigurationDialogId, ui::IDOK);
  EditConfiguration({});
  // One configuration entry comes from the run without a password, one password entry from the
  // cancelled run, and the last pair from the accepted one.
  EXPECT_EQ(answers_.Answered(), (std::vector<int>{gui::config::kConfigurationDialogId, gui::kPassWordDialogId,
                                                   gui::kPassWordDialogId, gui::config::kConfigurationDialogId}));
}

// The edition windows ask only for a password that begins with "*"; the standard window for any.
TEST_F(ToolDialogsTest, TheEditionWindowsAskOnlyForAStarredPassword) {
  auto answer = [this](int id, int with) { answers_.AnswerNext(id, [with] { return with; }); };
  ASSERT_TRUE(core::SetConfigurationPassword("open sesame"));
  answer(gui::config::kConfigurationDialogId, ui::IDOK);
  EditConfiguration({}, ConfigurationLock::kWhenStarred);
  // The password is still the unstarred one; only the lock differs from the run before, and now it
  // asks.
  answer(gui::kPassWordDialogId, ui::IDCANCEL);
  EditConfiguration({}, ConfigurationLock::kWhenSet);
  ASSERT_TRUE(core::SetConfigurationPassword("*open sesame"));
  answer(gui::kPassWordDialogId, ui::IDCANCEL);
  EditConfiguration({}, ConfigurationLock::kWhenStarred);
  // The single configuration entry belongs to the unstarred password under the starred lock; both
  // later runs stop at the cancelled password.
  EXPECT_EQ(answers_.Answered(),
            (std::vector<int>{gui::config::kConfigurationDialogId, gui::kPassWordDialogId, gui::kPassWordDialogId}));
}

}  // namespace
}  // namespace app
