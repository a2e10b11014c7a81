// "BYK Multi Control" against a scripted 3-angle instrument behind the USB library's stand-in.

#include "gui/instruments/byk3_dialog.h"

#include <gtest/gtest.h>

#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "instruments/byk_usb_link.h"
#include "instruments/sim/byk_devices.h"
#include "platform/testkit/driver.h"

namespace gui::instruments {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

// Drives the BYK3_Dialog modally with typed text and button clicks, then checks the command bytes
// the scripted USB device logged and the messages the prompter collected. The fixture takes out
// the link's settling delay and pins language and edition, so message texts are predictable. A
// device must be constructed before the dialog runs; a test that constructs none sees the
// connection messages instead.
class Byk3DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ::instruments::BykLinkSettleMs = 0;
    core::CurrentLanguage = 0;
    core::EditionCode = core::kDefaultEditionCode;
  }
  void TearDown() override {
    ::instruments::BykLinkSettleMs = 500;
    core::EditionCode = core::kDefaultEditionCode;
  }
};

// The cases share one edit field, so order matters: "abc" shows 1 because "0" was just raised to
// 1, and "4x" shows 42 from the case before. Both refusals raise "Enter a number.".
TEST_F(Byk3DialogTest, MaximumIsBoundedAndTheSettingsGoOut) {
  ::instruments::sim::ScriptedBykUsb device(BYKUSBCOM_STANDIN);
  device.SetDeviceList("2\tBYK-multi\t", 1);
  testkit::Prompts prompts;
  BYK3_Dialog dialog;
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(kByk3MaximumEdit), "10");
    EXPECT_EQ(d.Get<ui::ComboBox>(kByk3AveragesList).GetCurSel(), 1);
    struct Case {
      const char* typed;
      const char* shown;
    } cases[] = {{"250", "100"}, {"0", "1"}, {"abc", "1"}, {"42", "42"}, {"4x", "42"}};  // letters: refused
    for (const Case& c : cases) {
      d.Type(kByk3MaximumEdit, c.typed);
      d.Leave(kByk3MaximumEdit);
      EXPECT_EQ(d.Text(kByk3MaximumEdit), c.shown) << c.typed;
    }
    d.Choose(kByk3AveragesList, "10");
    d.Click(kByk3SendAverages);
    d.Click(kByk3SendMaximum);
    d.Click(kByk3Return);
  });
  // The third byte is the value in hexadecimal: 0A is the chosen 10 averages, 2A the maximum of
  // 42.
  EXPECT_EQ(device.Commands(), (std::vector<std::string>{"04 00 0A 00", "06 00 2A 00"}));
  EXPECT_EQ(prompts.Texts(),
            (std::vector<std::string>{"Enter a number.", "Enter a number.", "Send Completed!", "Send Completed!"}));
}

TEST_F(Byk3DialogTest, WithoutAnInstrumentBothMessagesShow) {
  testkit::Prompts prompts;
  BYK3_Dialog dialog;
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    d.Click(kByk3SendAverages);
    d.Click(kByk3Return);
  });
  // One click on the send button raises both messages, in this order.
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"Please check Spectrophotometer connection ! (Error 3)",
                                                       "Please check Spectrophotometer connection!"}));
}

}  // namespace
}  // namespace gui::instruments
