// Saving the touch configuration: what each settings file receives, the restart on a
// changed installation word, and no write after a failed read.

#include "core/data/touch_configuration.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "core/data/program_exit.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/settings_file.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/touch_state.h"

namespace core::testing {
namespace {

class RecordedExit final : public ProgramExit {
 public:
  void Exit(int code) override { codes.push_back(code); }
  std::vector<int> codes;
};

class TouchConfigurationTest : public DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    ProgramExitService().Install(exit_);
    DataFolder = "C:\\Corvane\\Paint1";
    PrimaryDataFolder = DataFolder;
    BuildDataPaths();
    SettingsRecord master{};
    master.LanguageSetting = 0;
    master.PaintSystemSetting = 2;
    AreaByte(master) = 1;
    master.ScalePortSetting = 7;
    master.WorkCountTotal = 41;
    std::snprintf(master.DataFolderSetting, sizeof master.DataFolderSetting, "%s", DataFolder.c_str());
    SettingsRecord data = master;
    data.ScalePortSetting = 3;
    data.WorkCountTotal = 0;
    Put(kMaster, Packed(master));
    Put(kData, Packed(data));
    // One round through the settings routines first: they settle the password fields.
    ASSERT_EQ(AccessSettingsFile(kSettingsReadSystem), 0);
    ASSERT_EQ(AccessSettingsFile(kSettingsWriteSystem), 0);
    master_bytes_ = Bytes(kMaster);
    ASSERT_EQ(AccessSettingsFile(kSettingsReadData), 0);
  }
  void TearDown() override {
    ProgramExitService().Reset();
    CurrentLanguage = 0;
    PaintType = 0;
    CurrentPaintSystem = 0;
    DataFolderTest::TearDown();
  }
  static std::vector<std::uint8_t> Packed(const SettingsRecord& b) {
    std::vector<std::uint8_t> bytes(kSettingsBlockSize);
    PackSettings(b, bytes);
    return bytes;
  }
  // Offsets at which the master file changed.
  std::vector<std::size_t> MasterChanges() const {
    const auto now = Bytes(kMaster);
    std::vector<std::size_t> changed;
    for (std::size_t i = 0; i < now.size() && i < master_bytes_.size(); ++i)
      if (now[i] != master_bytes_[i]) changed.push_back(i);
    return changed;
  }
  const std::string kMaster = "C:\\Corvane\\RiVodi\\WorkData\\OCdata.dat";
  const std::string kData = "C:\\Corvane\\Paint1\\WorkData\\OCdata.dat";
  std::vector<std::uint8_t> master_bytes_;
  std::shared_ptr<RecordedExit> exit_ = std::make_shared<RecordedExit>();
};

TEST_F(TouchConfigurationTest, MasterTakesOnlyTheInstallationWords) {
  const MasterChoices opening{0, 1, 2, 0};
  const MasterChoices chosen{12, 3, 4, 1};
  SettingsBlock.ScalePortSetting = 5;  // as the screen sets it
  const auto result = SaveConfiguration(opening, chosen, false);
  EXPECT_EQ(result, ConfigurationSaved::kRestart);
  EXPECT_EQ(exit_->codes, std::vector<int>{0});
  // Language 0x910 (low byte), paint type 0x912, variant 0x0A0A, area 0x0CF1.
  EXPECT_EQ(MasterChanges(), (std::vector<std::size_t>{0x910, 0x912, 0x0A0A, 0x0CF1}));
  EXPECT_EQ(I32At(Bytes(kData), 0x0934), 5);
  EXPECT_EQ(I32At(Bytes(kMaster), 0x0934), 7);
  // The touch screens' paint type and the workers' copy of it.
  EXPECT_EQ(PaintType, 4);
  EXPECT_EQ(CurrentPaintSystem, 4);
  // The new language speaks already; only the area change is reported.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Da luu cau hinh hoan toan.",
                                               "ADa thay doi vi tri vung, hay khoi dong lai he thong"}));
}

TEST_F(TouchConfigurationTest, NothingChangedStaysAndFailedMasterReadWritesNothing) {
  const MasterChoices same{0, 1, 2, 0};
  EXPECT_EQ(SaveConfiguration(same, same, false), ConfigurationSaved::kStored);
  EXPECT_TRUE(MasterChanges().empty());
  EXPECT_TRUE(exit_->codes.empty());
  EXPECT_EQ(Shown(), std::vector<std::string>{"Configration Settings Stored."});

  prompter_->Clear();
  std::filesystem::remove(Host(kMaster));
  EXPECT_EQ(SaveConfiguration(same, MasterChoices{5, 1, 2, 0}, false), ConfigurationSaved::kFailed);
  EXPECT_FALSE(platform::fs::FileExists(kMaster));
  for (const std::string& text : Shown()) EXPECT_EQ(text.find("Stored"), std::string::npos) << text;
  EXPECT_TRUE(exit_->codes.empty());
}

// A cost file that cannot be written says so, and the save goes on: the settings are stored,
// and a changed area still ends the program.
TEST_F(TouchConfigurationTest, AFailedCostWriteDoesNotStopTheSave) {
  ASSERT_FALSE(platform::fs::FileExists(DataPathTable.clcostPath));
  const MasterChoices opening{0, 1, 2, 0};
  EXPECT_EQ(SaveConfiguration(opening, MasterChoices{0, 3, 2, 0}, true), ConfigurationSaved::kRestart);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Can not open Cost Data file.", "Configration Settings Stored.",
                                               "Area was changed. Need System Restart"}));
  EXPECT_EQ(exit_->codes, std::vector<int>{0});
  EXPECT_EQ(MasterChanges(), std::vector<std::size_t>{0x0CF1});
}

// Runs `hook` with the text of each box before it is answered.
class HookedPrompter final : public platform::prompt::ScriptedPrompter {
 public:
  explicit HookedPrompter(std::function<void(const std::string&)> hook) : hook_(std::move(hook)) {}
  int MessageBox(const platform::prompt::MessageRequest& request) override {
    hook_(request.text);
    return ScriptedPrompter::MessageBox(request);
  }

 private:
  std::function<void(const std::string&)> hook_;
};

// After the restart message the master file is written once more: an older copy put back while
// the message stood does not outlive the program.
TEST_F(TouchConfigurationTest, EachRestartWritesTheMasterFileAgainAfterItsMessage) {
  struct Case {
    MasterChoices chosen;
    const char* message;
  };
  const MasterChoices opening{0, 1, 2, 0};
  const Case cases[] = {{{0, 3, 2, 0}, "Area was changed. Need System Restart"},
                        {{0, 1, 4, 0}, "Paint Series was changed. Need System Restart"},
                        {{5, 1, 2, 0}, "言語が変更になりました。プログラムを再起動してください。"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.message);
    Put(kMaster, master_bytes_);
    std::vector<std::uint8_t> stored;
    auto prompter = std::make_shared<HookedPrompter>([&](const std::string& text) {
      if (text == "Configration Settings Stored." || text == "設定を保存しました。") stored = Bytes(kMaster);
      if (text == c.message) Put(kMaster, master_bytes_);
    });
    platform::prompt::InstallPrompter(prompter);
    exit_->codes.clear();
    EXPECT_EQ(SaveConfiguration(opening, c.chosen, false), ConfigurationSaved::kRestart);
    EXPECT_EQ(prompter->Texts().back(), c.message);
    EXPECT_EQ(exit_->codes, std::vector<int>{0});
    ASSERT_FALSE(stored.empty());
    EXPECT_NE(stored, master_bytes_);
    EXPECT_TRUE(Bytes(kMaster) == stored) << "the older copy stayed";
    CurrentLanguage = 0;
  }
}

TEST(TouchPriceList, PagesRowsAndTypedValues) {
  std::memset(ColorantName, 0, sizeof ColorantName);
  EXPECT_EQ(BuildPriceList().count, 0);
  EXPECT_EQ(BuildPriceList().lastPage, 0);
  EXPECT_EQ(PriceEntryAt(BuildPriceList(), 0, 0), nullptr);
  for (int i = 0; i < 20; ++i) std::snprintf(ColorantName[1][i * 2], 64, "M%d", i);
  EXPECT_EQ(BuildPriceList().lastPage, 0);  // exactly 20: one page
  std::snprintf(ColorantName[3][7], 64, "F7");
  const PriceList list = BuildPriceList();
  EXPECT_EQ(list.count, 21);
  EXPECT_EQ(list.lastPage, 1);
  const PriceListEntry* e = PriceEntryAt(list, 1, 0);
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->category, 3);
  EXPECT_EQ(e->index, 7);
  EXPECT_EQ(PriceEntryAt(list, 1, 1), nullptr);
  EXPECT_EQ(PriceEntryAt(list, 0, 20), nullptr);  // the bottom edge
  EXPECT_EQ(PriceEntryAt(list, 19, 19), nullptr);
  std::memset(ColorantName, 0, sizeof ColorantName);

  EXPECT_FLOAT_EQ(PriceOf(12.75), 12.75f);
  EXPECT_FLOAT_EQ(PriceOf(-3), 0.0f);
  bool raised = false;
  EXPECT_FLOAT_EQ(DefaultQuantityOf(30, raised), 50.0f);
  EXPECT_TRUE(raised);
  EXPECT_FLOAT_EQ(DefaultQuantityOf(49.9995, raised), 49.9995f);
  EXPECT_FALSE(raised);
  // Kept in single precision.
  EXPECT_FLOAT_EQ(PriceOf(1e99), std::numeric_limits<float>::max());
  EXPECT_FLOAT_EQ(DefaultQuantityOf(1e99, raised), std::numeric_limits<float>::max());
}

}  // namespace
}  // namespace core::testing
