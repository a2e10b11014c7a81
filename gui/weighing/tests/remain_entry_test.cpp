// The remaining-paint entry: what is kept of a typed weight, which entries are refused, and
// what OK and Return leave in the weighing job for one and for two cups.

#include "gui/weighing/remain_entry.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/remain_entry_values.h"
#include "core/data/state/weighing_job.h"
#include "gui/common/tests/ui_test_support.h"
#include "platform/testkit/driver.h"

namespace gui::weighing {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

TEST(RemainEntry, KeepsOneDecimalAndRefusesImpossibleWeights) {
  EXPECT_FLOAT_EQ(RemainValue("12.345"), 12.3f);
  EXPECT_FLOAT_EQ(RemainValue("abc"), 0.0f);
  EXPECT_EQ(RemainText(12.3f), "  12.3");
  struct Case {
    bool two_layers;
    float cup0, total0, cup1, total1;
    bool valid;
  } const cases[] = {
      {false, 120.0f, 120.0f, 0.0f, 0.0f, true},   // nothing left is an answer
      {false, 120.1f, 120.0f, 0.0f, 0.0f, false},  // a cup heavier than cup and paint
      {true, 0.0f, 0.0f, 80.0f, 95.5f, true},      // the first layer may be empty
      {true, 50.0f, 70.0f, 0.0f, 95.5f, false},    // the second layer needs its cup
      {true, 50.0f, 70.0f, 80.0f, 0.0f, false},    // and its total
      {true, 50.0f, 70.0f, 96.0f, 95.5f, false},
  };
  for (const Case& c : cases) {
    const core::RemainEntryRecord e{{c.cup0, c.cup1}, {c.total0, c.total1}, 0};
    EXPECT_EQ(RemainEntryValid(e, c.two_layers), c.valid)
        << c.cup0 << " " << c.total0 << " " << c.cup1 << " " << c.total1;
  }
  EXPECT_EQ(RemainPicture(5), "C:\\Corvane\\TL_WPX\\WPX_REMAIN.bmp");
  EXPECT_EQ(RemainPicture(0), "C:\\Corvane\\TL_WPX\\WPX_REMAIN_eng.bmp");
}

class RemainWpxTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::ClearWeighingJob();
    core::CurrentLanguage = 0;
  }
  void TearDown() override {
    core::CurrentLanguage = 0;
    DriveRootTest::TearDown();
  }
  testkit::Prompts prompts_;
};

TEST_F(RemainWpxTest, OneCupWritesOnlyTheFirstPair) {
  core::WeighingJobRecord& job = core::WeighingJob;
  job.scale_value = 110.0f;
  job.components[0].weighed = 150.0;
  job.components[1].weighed = 7.0;
  job.remain_cup_weights[1] = 3.0f;
  RemainWpx dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(ids::kFirstCup), " 110.0");
    EXPECT_EQ(d.Text(ids::kSecondCup), "----.-");
    d.Type(ids::kSecondTotal, "99");
    d.Leave(ids::kSecondTotal);
    EXPECT_EQ(d.Text(ids::kSecondTotal), "----.-");
    EXPECT_TRUE(d.Screenshot("remain_entry.png"));
    d.Type(ids::kFirstCup, "160.04");
    d.LeftClickAt({400, 420});  // OK: the cup now outweighs cup and paint
    EXPECT_TRUE(d.dialog().IsModalRunning());
    d.Type(ids::kFirstCup, "120.04");
    d.Enter();
  });
  EXPECT_EQ(result, ui::IDOK);
  ASSERT_EQ(prompts_.Texts().size(), 1u);
  EXPECT_EQ(prompts_.Texts()[0], "Cup or Total Remain weight is Invalid. Please check it.");
  EXPECT_FLOAT_EQ(job.scale_value, 120.0f);
  EXPECT_DOUBLE_EQ(job.components[0].weighed, 150.0);
  EXPECT_DOUBLE_EQ(job.components[1].weighed, 7.0);
  EXPECT_FLOAT_EQ(job.remain_cup_weights[1], 3.0f);
}

// A typed weight that is no weight the float keeps is refused with the message and the edit
// shows its weight again: a text that is no number, a negative weight, one past the float or
// the 255 characters it is read through, one "%6.1f" cannot show in 15 characters.
TEST_F(RemainWpxTest, TypedWeightsThatAreNoWeightAreRefused) {
  core::WeighingJob.scale_value = 110.0f;
  RemainWpx dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const std::string long_text = "1" + std::string(255, '0');
    struct Case {
      std::string typed;
      const char* shown;
      const char* message;  // "" taken
    };
    const Case cases[] = {
        {"12,34", "  12.3", ""},
        {"cup", "  12.3", "Enter a number."},
        {"-2", "  12.3", "Enter a number of at least 0."},
        {"3.4e39", "  12.3", "Enter a number."},
        {"1e14", "  12.3", "Enter a number."},  // 17 characters through "%6.1f"
        {long_text, "  12.3", "Enter no more than 255 characters."},
        {"0", "   0.0", ""},
    };
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      const testkit::TypedEntry e = testkit::TypeAndLeave(d, prompts_, ids::kFirstCup, c.typed);
      EXPECT_EQ(e.shown, c.shown);
      EXPECT_EQ(e.said, testkit::Saying(c.message));
    }
    d.LeftClickAt({550, 420});  // Return
  });
}

TEST_F(RemainWpxTest, TwoCupsAndReturn) {
  core::WeighingJobRecord& job = core::WeighingJob;
  job.weigh_mode = 1;
  job.remain_cups = 2;
  job.remain_cup_weights[0] = 50.0f, job.remain_cup_weights[1] = 60.0f;
  job.components[0].weighed = 70.0, job.components[1].weighed = 90.0;
  {
    RemainWpx dlg;
    const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Type(ids::kSecondCup, "0");
      d.Leave(ids::kSecondCup);
      d.LeftClickAt({550, 420});  // Return
    });
    EXPECT_EQ(result, ui::IDCANCEL);
    EXPECT_FLOAT_EQ(job.remain_cup_weights[1], 60.0f);
  }
  // The working values outlive the dialog; the next start takes them from the job again.
  EXPECT_FLOAT_EQ(core::RemainEntryValues.CupEntry[1], 0.0f);
  EXPECT_FLOAT_EQ(core::RemainEntryValues.TotalEntry[1], 90.0f);
  core::CurrentLanguage = 5;
  RemainWpx dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(ids::kSecondTotal), "  90.0");
    EXPECT_EQ(d.Text(ids::kSecondCup), "  60.0");
    EXPECT_FLOAT_EQ(core::RemainEntryValues.CupEntry[1], 60.0f);
    d.Type(ids::kSecondCup, "0");
    d.Leave(ids::kSecondCup);
    d.LeftClickAt({363, 395});  // OK, its corner: refused
    EXPECT_TRUE(d.dialog().IsModalRunning());
    d.Type(ids::kSecondCup, "65.56");
    d.Leave(ids::kSecondCup);
    d.LeftClickAt({459, 440});
  });
  EXPECT_EQ(result, ui::IDOK);
  ASSERT_EQ(prompts_.Texts().size(), 1u);
  EXPECT_EQ(prompts_.Texts()[0], "カップ重量、または残塗料重量が無効です。再度入力してください。");
  EXPECT_FLOAT_EQ(job.remain_cup_weights[0], 50.0f);
  EXPECT_FLOAT_EQ(job.remain_cup_weights[1], 65.6f);
  EXPECT_DOUBLE_EQ(job.components[1].weighed, 90.0);
}

}  // namespace
}  // namespace gui::weighing
