// The GP-IB interface test panel on the goniometer simulator and on the empty binding.

#include "gui/gonio/interface_dialog.h"

#include <gtest/gtest.h>

#include <string>

#include "core/data/global_objects.h"
#include "core/data/state/interface_test_state.h"
#include "gui/gonio/maintenance_dialog.h"
#include "instruments/tests/gonio_test_support.h"
#include "platform/testkit/driver.h"

namespace gui::gonio {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

// Drives the interface panel as a user would and compares the texts it shows, the record in
// core::InterfaceTest and what the simulated instrument received. The fixture clears that global
// record and the message text before each test, because both outlive a panel. A test builds a
// CInterface, runs it modally with a script of clicks and closes it within the script. The
// simulator stands behind the panel as its GP-IB board, so a test can move its address, raise a
// service request or replace it by no board.
class InterfacePanelTest : public instruments::gonio_testing::GonioTest {
 protected:
  void SetUp() override {
    GonioTest::SetUp();
    core::InterfaceTest = core::InterfaceTestRecord{};
    core::GpibMessage.clear();
  }
};

TEST_F(InterfacePanelTest, InitializeRemovesTheBoardsOwnAddressFromTheInstrumentList) {
  // The full list holds addresses 0 to 30. Without its own entry 30 remain and the lowest one is
  // selected: own address 0 leaves "1" on top, own address 3 or 30 leaves "0".
  const struct {
    int own;
    const char* shown;  // the instrument address shown afterwards
    int code;           // the position the own address had in the list
  } cases[] = {{0, "1", 0}, {3, "0", 3}, {30, "0", 30}};
  for (const auto& c : cases) {
    sim_->SetBoard(c.own, true);
    // Each case needs a new panel, since Initialize takes an entry out of the list of the one it
    // runs in.
    CInterface dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      EXPECT_EQ(d.Text(ic::kMachineAddress), "0");
      d.Click(ic::kInitialize);
      EXPECT_EQ(d.Text(ic::kOwnAddress), std::to_string(c.own));
      EXPECT_EQ(d.Text(ic::kMachineAddress), c.shown) << c.own;
      auto list = d.Get<ui::ComboBox>(ic::kMachineAddress);
      EXPECT_EQ(list.GetCount(), 30);
      // Only an exact search will do: looking for "3" by prefix would also find "30". The result
      // -1 means not found.
      EXPECT_EQ(list.FindStringExact(-1, std::to_string(c.own)), -1);
      EXPECT_EQ(core::InterfaceTest.last_code, c.code);
      EXPECT_EQ(core::InterfaceTest.machine_address, std::stoi(c.shown));
      d.Click(ic::kExit);
    });
  }
  sim_->SetBoard(0, false);
  CInterface dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(ic::kInitialize);
    EXPECT_EQ(d.Text(ic::kMessage), "この機器はマスタではありません。");
    EXPECT_EQ(d.Get<ui::ComboBox>(ic::kMachineAddress).GetCount(), 31) << "a board that is not master changes nothing";
    d.Click(ic::kExit);
  });
}

TEST_F(InterfacePanelTest, SendAndReceiveTalkToTheInstrument) {
  CInterface dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Choose(ic::kMachineAddress, "1");
    d.Click(ic::kSend);
    EXPECT_EQ(d.Text(ic::kMessage), "送信データがありません。");
    EXPECT_TRUE(sim_->Commands().empty()) << "an empty send never reaches the board";

    d.Type(ic::kSendText, "MEA");
    d.Click(ic::kSend);
    EXPECT_EQ(d.Text(ic::kMessage), "GpTalk : 正常終了しました。");
    EXPECT_EQ(sim_->CountOf("MEA"), 1);
    EXPECT_EQ(core::InterfaceTest.addresses[0], 2);
    EXPECT_EQ(core::InterfaceTest.addresses[2], 1) << "the instrument listens";

    // CR+LF ends the read at the instrument's line end; without a delimiter the line end is data.
    d.Click(ic::kReceive);
    // One MEA yields two answers: this read takes "$00", three bytes without the line end, and the
    // next read gets the data line.
    EXPECT_EQ(d.Text(ic::kReceivedText), "$00");
    EXPECT_EQ(d.Text(ic::kMessage), "データを [ 3 ] バイト取得しました。");
    d.Choose(ic::kDelimiter, 0);
    EXPECT_EQ(core::InterfaceTest.delimiter_changed, 1);
    d.Click(ic::kReceive);
    // "D000 02000" is ten characters; CR and LF, now kept as data, make twelve.
    EXPECT_EQ(core::InterfaceTest.length, 12);
    EXPECT_EQ(std::string(core::InterfaceTest.data), "D000 02000\r\n");
    EXPECT_EQ(d.Text(ic::kMessage), "データを [ 12 ] バイト取得しました。");

    // A talker that is not there: the received text stays, the error line is shown.
    d.Choose(ic::kMachineAddress, "7");
    d.Click(ic::kReceive);
    EXPECT_EQ(d.Text(ic::kMessage), "GpListen : GPIBエラーです。");
    EXPECT_EQ(d.Text(ic::kReceivedText), "D000 02000\r\n");

    // This button empties the send text and the received text together, while kReceiveDelete
    // clears the message line.
    d.Click(ic::kSendDelete);
    EXPECT_EQ(d.Text(ic::kSendText), "");
    EXPECT_EQ(d.Text(ic::kReceivedText), "");
    d.Click(ic::kReceiveDelete);
    EXPECT_EQ(d.Text(ic::kMessage), "");
    d.Click(ic::kExit);
  });
}

TEST_F(InterfacePanelTest, PollAndGetReportTheInstrumentsServiceRequest) {
  sim_->SetBusAddress(5);
  // Bit 0x40 of a GP-IB status byte is the request for service. The poll reports the byte as read,
  // 41 in hex, and clears that bit, which leaves 0x01.
  sim_->SetStatusByte(0x41);
  CInterface dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Choose(ic::kMachineAddress, "5");
    // The SRQ line is up: Get passes the whole code, the note included, and keeps the answer.
    d.Click(ic::kGet);
    EXPECT_EQ(sim_->Triggers(), 1);
    EXPECT_EQ(d.Text(ic::kMessage), "GpGet : 正常終了しました。 -- [SRQ]を受信<STATUS>");
    EXPECT_EQ(core::InterfaceTest.last_code, 0);

    d.Click(ic::kPoll);
    EXPECT_EQ(d.Text(ic::kMessage), "[SRQ] を認識しました。トーカ=[ 5 ]:ステータスバイト=[ 41 ]H");
    EXPECT_EQ(core::InterfaceTest.poll[0], 1);
    EXPECT_EQ(sim_->StatusByte(), 0x01) << "the poll took the request";
    // No request left: code 0x80 has its own line, not the board text of 128.
    d.Click(ic::kPoll);
    EXPECT_EQ(core::InterfaceTest.last_code, 0x80);
    EXPECT_EQ(d.Text(ic::kMessage), "[SRQ] を確認できませんでした。");
    d.Choose(ic::kMachineAddress, "6");
    d.Click(ic::kPoll);
    // Nobody answers at address 6, which is a timeout and must not read like an instrument that
    // answered without a request.
    EXPECT_EQ(d.Text(ic::kMessage), "GpPoll : タイムアウトしました。");
    d.Screenshot("gonio_interface.png");
    d.Click(ic::kExit);
  });
}

TEST_F(InterfacePanelTest, EscapeKeepsThePanelAndExitClosesTheLink) {
  // The link is opened by hand so that there is something for Exit to close; Escape must leave
  // both the panel and the link as they are.
  instruments::gonio::GpibOpen();
  ASSERT_TRUE(sim_->LinkOpen());
  CInterface dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Choose(ic::kDelimiter, 3);
    d.Escape();
    EXPECT_TRUE(d.dialog().IsModalRunning());
    EXPECT_TRUE(sim_->LinkOpen());
    d.Click(ic::kExit);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_FALSE(sim_->LinkOpen());
  // The state outlives the panel: the next opening shows the delimiter in use and the address.
  EXPECT_EQ(core::InterfaceTest.delimiter, 3);
  CInterface again;
  testkit::RunModal(again, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(ic::kDelimiter), "LF");
    d.CloseBox();
  });
  EXPECT_FALSE(sim_->LinkOpen());
}

TEST_F(InterfacePanelTest, TheMaintenanceDialogsGpibCheckOpensThePanel) {
  RUDUMachine maintenance;
  testkit::RunModal(maintenance, [&](testkit::Driver& d) {
    bool opened = false;
    // The script has to be registered first, because OnGpibCheck runs the panel modally. If no
    // panel opens, the script never runs and the flag stays false.
    testkit::OnNextModal([&](testkit::Driver& panel) {
      opened = panel.dialog().GetWindowText() == "Interface Control";
      panel.Click(ic::kExit);
    });
    maintenance.OnGpibCheck();
    EXPECT_TRUE(opened);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(InterfacePanelTest, WithoutABoardEveryOperationIsRefused) {
  instruments::gonio::InstallGpibBoard(nullptr);
  // Any non-zero value would do: it shows at the end whether a refused operation stored a code.
  core::InterfaceTest.last_code = 7;
  CInterface dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (int button : {ic::kInitialize, ic::kGet, ic::kPoll, ic::kReceive}) {
      // Empties the message line, so the refusal read below comes from this button and not from
      // the one before.
      d.Click(ic::kReceiveDelete);
      d.Click(button);
      EXPECT_EQ(d.Text(ic::kMessage), instruments::gonio::kGpibNoBoardText) << button;
    }
    d.Type(ic::kSendText, "MEA");
    d.Click(ic::kSend);
    EXPECT_EQ(d.Text(ic::kMessage), instruments::gonio::kGpibNoBoardText);
    EXPECT_EQ(d.Text(ic::kReceivedText), "");
    EXPECT_EQ(d.Get<ui::ComboBox>(ic::kMachineAddress).GetCount(), 31);
    d.Click(ic::kExit);
  });
  EXPECT_EQ(core::InterfaceTest.last_code, 7) << "no code is made up for an operation never performed";
}

}  // namespace
}  // namespace gui::gonio
