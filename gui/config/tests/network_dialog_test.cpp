// The network dialog and the start of the updater, run headless against a stub updater.

#include "gui/config/network_dialog.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/settings_passwords.h"
#include "database/maintenance/updater_start.h"
#include "gui/common/tests/ui_test_support.h"
#include "platform/secret/secret.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::config {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using namespace net;

// Ten lower-case letters, ten digits and ten capitals make exactly 30 characters, the one length
// the dialog accepts without a message.
const std::string kPassword30 = "abcdefghij0123456789ABCDEFGHIJ";

// Each test starts from a fresh settings file on disk, but the folder, language and settings block
// are globals of core. A test that needs another value sets it itself before it opens a dialog.
class NetworkDialogTest : public gui::testing::DriveRootTest {
 protected:
  // The base set-up runs first. The folder globals are set before BuildDataPaths, and the WorkData
  // folder is created before the settings file is written into it.
  void SetUp() override {
    DriveRootTest::SetUp();
    core::DataFolder = "C:\\Corvane\\RiVodi";
    core::PrimaryDataFolder = core::DataFolder;
    core::BuildDataPaths();
    core::CurrentLanguage = 0;
    std::filesystem::create_directories(Host("WorkData"));
    // The file on disk starts as a full block of zero bytes, so credentials are in it only after
    // Store has written them.
    ASSERT_TRUE(platform::fs::WriteFileAtomically(core::DataFolder + "\\WorkData\\OCdata.dat",
                                                  std::string(core::kSettingsBlockSize, '\0')));
  }
  // Maps a path below the data folder, which is written Windows style, to the real path on the
  // machine that runs the tests.
  static std::filesystem::path Host(const std::string& sub) {
    return platform::fs::HostPath(core::DataFolder + "\\" + sub);
  }
  // Stored credentials in the settings file, as a previous OK left them.
  static void Store(const std::string& id, const std::string& password, const std::string& group) {
    // The fields go into the block in memory first and AccessSettingsFile then writes it out. A
    // failed ASSERT in this helper leaves the helper alone; the calling test goes on.
    platform::text::CopyToField(id, core::SettingsBlock.UploadCustomerId);
    platform::text::CopyToField(group, core::SettingsBlock.UploadGroupId);
    platform::text::CopyToField("Shop Nine", core::SettingsBlock.UploadCustomerName);
    ASSERT_TRUE(core::SetUploadPassword(password));
    ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteSystem), 0);
  }
  // A stub updater that records its arguments and its standard input, each file complete
  // once it appears.
  std::filesystem::path InstallStub() {
    // The stub must lie in TL_WPX below the data folder under this name to be found. The folder is
    // returned, not the script, because the script writes its records beside itself.
    const std::filesystem::path stub = Host("TL_WPX") / "kvrupdate";
    std::filesystem::create_directories(stub.parent_path());
    // The credential run records its arguments and its input; the update run its arguments
    // and working folder.
    std::ofstream(stub) << "#!/bin/sh\n"
                        << "d=$(dirname \"$0\")\n"
                        << "if [ \"$1\" = --store-credentials ]; then\n"
                        << "  printf '%s\\n' \"$@\" > \"$d/store.txt\"; cat > \"$d/stdin.txt\"; exit 0\n"
                        << "fi\n"
                        << "printf '%s\\n' \"$@\" > \"$d/args.tmp\"; pwd > \"$d/cwd.txt\"\n"
                        << "mv \"$d/args.tmp\" \"$d/args.txt\"\n";
    // The temporary stream above closes at the end of its statement, so the script is complete on
    // disk before it is made executable.
    std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
    return stub.parent_path();
  }
  // Reads at once without waiting, so it suits the records of the credential run, which has ended
  // before the click returns.
  static std::string ReadText(const std::filesystem::path& file) {
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // The stub's record, once it has written it (bounded: the stub ends at once).
  static std::string AwaitRecord(const std::filesystem::path& file) {
    // At most 1000 waits of 10 ms, about ten seconds. If the file still does not appear, the
    // stream fails to open and an empty string comes back, so the comparison fails instead of
    // hanging.
    for (int i = 0; i < 1000 && !std::filesystem::exists(file); ++i)
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::ifstream in(file);
    return {std::istreambuf_iterator<char>(in), {}};
  }
};

// Leaving the field and pressing OK treat a wrong length differently: both show the message, but
// leaving keeps the last accepted password while OK stores the text as typed.
TEST_F(NetworkDialogTest, APasswordNotOf30CharactersIsRefusedOnLeavingButStoredByOk) {
  Store("C-100", kPassword30, "U123");
  testkit::Prompts prompts;
  Update dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(kCustomerIdEdit), "C-100");
    EXPECT_EQ(d.Text(kPasswordEdit), kPassword30);
    EXPECT_EQ(d.Text(kUpload), "Upload");
    // One character below the limit and one above it.
    for (std::size_t length : {29u, 31u}) {
      d.Type(kPasswordEdit, std::string(length, 'p'));
      d.Leave(kPasswordEdit);
      EXPECT_EQ(dlg.live_password(), kPassword30) << length;
    }
    d.Type(kCustomerIdEdit, "C-200");
    d.Leave(kCustomerIdEdit);
    EXPECT_EQ(dlg.live_customer_id(), "C-200");
    // There is no Leave after this text, so the click on OK has to bring the third message and
    // still store the 29 characters.
    d.Type(kPasswordEdit, std::string(29, 'q'));
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(prompts.Texts(),
            (std::vector<std::string>{"Total string length is not 30.", "Total string length is not 30.",
                                      "Total string length is not 30."}));
  EXPECT_EQ(core::UploadPasswordText(), std::string(29, 'q'));
  EXPECT_EQ(platform::text::FromField(core::SettingsBlock.UploadCustomerId), "C-200");
  // Sealed: the settings file never holds the password as text.
  const auto file = platform::fs::ReadWholeFile(core::DataFolder + "\\WorkData\\OCdata.dat").value();
  const std::string bytes(file.begin(), file.end());
  EXPECT_EQ(bytes.find(std::string(29, 'q')), std::string::npos);
}

// A password that cannot be sealed is said at OK; the dialog stays and stores nothing.
TEST_F(NetworkDialogTest, OkWithoutAUsableKeySaysSoAndStoresNothing) {
  // Store seals the password, so it has to run while the key file can still be used, before its
  // mode is changed.
  Store("C-100", kPassword30, "U123");
  ::chmod(platform::secret::UserKeyPath().c_str(), 0644);  // readable by others: refused
  testkit::Prompts prompts;
  Update dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Type(kCustomerIdEdit, "C-200");
    d.Type(kPasswordEdit, kPassword30);
    d.Click(ui::IDOK);
    // The refused OK must leave the dialog open with the typed text in place; the Cancel below is
    // what ends the modal run.
    EXPECT_TRUE(d.dialog().IsModalRunning());
    EXPECT_EQ(d.Text(kPasswordEdit), kPassword30);
    d.Click(ui::IDCANCEL);
  });
  ::chmod(platform::secret::UserKeyPath().c_str(), 0600);
  // The key file is back at 0600 by now, because UploadPasswordText below needs the key to open
  // the stored password.
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"The password could not be stored."});
  // The new customer id was typed correctly, yet it is held back together with the password that
  // could not be sealed.
  EXPECT_EQ(platform::text::FromField(core::SettingsBlock.UploadCustomerId), "C-100");
  EXPECT_EQ(core::UploadPasswordText(), kPassword30);
}

TEST_F(NetworkDialogTest, JapaneseCaptionsAndOtherLanguagesShowNoLengthMessage) {
  core::CurrentLanguage = 5;  // also in the copy the dialog reads
  ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteSystem), 0);
  testkit::Prompts prompts;
  Update dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(kUpdate), "更新");
    EXPECT_EQ(d.Text(ui::IDCANCEL), "戻る");
    d.Type(kPasswordEdit, "short");
    d.Leave(kPasswordEdit);
    // The five-character text is still in the field. Under language 3 the second Leave adds no
    // message, so the list below holds just the Japanese one.
    core::CurrentLanguage = 3;
    d.Leave(kPasswordEdit);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"文字数が30ではありません。"});
}

TEST_F(NetworkDialogTest, UploadChecksTheStoredTextsAndAnEmptyPrivateSet) {
  const std::filesystem::path stub = InstallStub();
  // The stored id is empty while the dialog's field gets a text. The message shows that Upload
  // looks at the stored value and not at the typed one.
  Store("", kPassword30, "U1");
  testkit::Prompts prompts;
  Update dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Type(kCustomerIdEdit, "typed but not stored");
    d.Leave(kCustomerIdEdit);
    d.Click(kUpload);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"User ID not inputed."});

  // Cleared so that the second list holds the second dialog's message alone. With an id stored,
  // the check goes on to the data and finds none.
  prompts.Clear();
  Store("C-1", kPassword30, "U1");
  Update again;
  testkit::RunModal(again, [&](testkit::Driver& d) {
    d.Click(kUpload);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"No Data in Data Base."});
  EXPECT_FALSE(std::filesystem::exists(stub / "args.txt"));
}

TEST_F(NetworkDialogTest, UpdateStartsTheInstalledUpdaterWithCredentialsOnItsInput) {
  const std::filesystem::path stub = InstallStub();
  Store("C-7", kPassword30, "G55");
  testkit::Prompts prompts;
  Update dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kUpdate);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Please Restart Software to Activate Share Data Base."});
  // The credentials went first, on the input of a run that was waited for.
  EXPECT_EQ(ReadText(stub / "store.txt"), "--store-credentials\nWPX\n");
  // The id and the password go in on a line each, in this order.
  EXPECT_EQ(ReadText(stub / "stdin.txt"), "C-7\n" + kPassword30 + "\n");
  // The stub prints one argument per line into a temporary file and renames it, so args.txt is
  // complete as soon as it exists.
  EXPECT_EQ(AwaitRecord(stub / "args.txt"), "WPX\nR\nRVD\nC:\\Corvane\\RiVodi\n");
  // The stub writes the folder before it renames args.txt, so after the wait above this record is
  // complete too.
  std::string cwd = AwaitRecord(stub / "cwd.txt");
  if (!cwd.empty() && cwd.back() == '\n') cwd.pop_back();
  // The shell may report the folder with symbolic links resolved, so the expected path is made
  // canonical before the two are compared.
  EXPECT_EQ(std::filesystem::path(cwd), std::filesystem::canonical(platform::fs::TempFolder()));
}

TEST_F(NetworkDialogTest, TheLaunchKeepsSecretsOffTheCommandLine) {
  const std::filesystem::path stub = InstallStub() / "kvrupdate";
  // The folder is still recognised in lower case, and its path with the blank arrives as one
  // argument, unsplit and in the case given here.
  core::DataFolder = "C:\\Corvane\\My Data\\rivodi";  // blanks, another case
  std::filesystem::create_directories(Host("TL_WPX"));
  std::filesystem::copy_file(stub, Host("TL_WPX") / "kvrupdate");
  const auto launch = database::PrepareUpdater('U', {"id-1", "pw with blanks"});
  ASSERT_TRUE(launch);
  EXPECT_EQ(launch->arguments, (std::vector<std::string>{"WPX", "U", "RVD", "C:\\Corvane\\My Data\\rivodi"}));
  EXPECT_EQ(launch->credential_arguments, (std::vector<std::string>{"--store-credentials", "WPX"}));
  // Both command lines are searched, the one of the credential run and the one of the update run,
  // since other users of a machine can often list them.
  for (const auto* list : {&launch->arguments, &launch->credential_arguments}) {
    for (const std::string& a : *list) {
      EXPECT_EQ(a.find("pw"), std::string::npos);
      EXPECT_EQ(a.find("id-1"), std::string::npos);
    }
  }
  EXPECT_EQ(launch->credential_input, "id-1\npw with blanks\n");
}

TEST_F(NetworkDialogTest, AnUnknownPaintTypeOrNoUpdaterIsReported) {
  testkit::Prompts prompts;
  core::DataFolder = "C:\\Corvane\\Elsewhere";
  EXPECT_FALSE(database::StartUpdater('R', {"a", "b"}));
  core::DataFolder = "C:\\Corvane\\RiVodi";
  EXPECT_FALSE(database::StartUpdater('R', {"a", "b"}));  // nothing installed
  // One message for each refused start: first the folder name that stands for no known paint type,
  // then the known one without an updater in it.
  ASSERT_EQ(prompts.Count(), 2u);
  EXPECT_EQ(prompts.Texts()[0], "Update failed. PaintType C:\\Corvane\\Elsewhere is not supported");
  EXPECT_EQ(prompts.Captions()[0], database::WeighingEditionProductName);
  EXPECT_NE(prompts.Texts()[1].find("not installed"), std::string::npos);

  // An updater that refuses the credentials is not started for the update.
  const std::filesystem::path stub = Host("TL_WPX") / "kvrupdate";
  // This script ends with status 1 on the credential run, before it reaches touch. The file named
  // ran can therefore appear only if the update run was started after the refusal.
  std::filesystem::create_directories(stub.parent_path());
  std::ofstream(stub) << "#!/bin/sh\n[ \"$1\" = --store-credentials ] && exit 1\ntouch \"$(dirname \"$0\")/ran\"\n";
  std::filesystem::permissions(stub, std::filesystem::perms::owner_all);
  EXPECT_FALSE(database::StartUpdater('U', {"a", "b"}));
  ASSERT_EQ(prompts.Count(), 3u);
  EXPECT_NE(prompts.Texts()[2].find("did not take the credentials"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(stub.parent_path() / "ran"));
}

}  // namespace
}  // namespace gui::config
