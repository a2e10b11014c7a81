/*
 * Runs the GP-IB layer against a fake library that records the calls it gets and hands out queued
 * replies. The fixture opens the library file for its control functions, while the binding opens
 * the same file as the driver, so both work on one shared state. A test installs the bound board,
 * queues the replies, calls the command set and compares the log. Replies must be queued before
 * the call that reads them, and reading the log also empties it, so each comparison covers just
 * the calls since the one before.
 */
#include "instruments/gonio/linux_gpib.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/data/state/gonio_state.h"
#include "instruments/gonio/gpib_layer.h"
#include "platform/dynlib/dynlib.h"

namespace instruments::gonio {
namespace {

class LinuxGpibTest : public ::testing::Test {
 protected:
  // The assertion has to precede the lookups, because they dereference the optional. The function
  // pointers point into the library and hold only as long as fake_ keeps it loaded.
  void SetUp() override {
    fake_ = platform::dynlib::Library::Open(FAKE_GPIB_FILE);
    ASSERT_TRUE(fake_);
    queue_ = fake_->Function<void(const char*)>("FakeGpibQueue");
    log_ = fake_->Function<const char*()>("FakeGpibLog");
    srq_ = fake_->Function<void(int)>("FakeGpibSetSrq");
    fake_->Function<void()>("FakeGpibReset")();
  }
  // The installed board is shared by the whole process. Removing it here, before the members are
  // destroyed, lets go of it while the fake is still loaded.
  void TearDown() override { InstallGpibBoard(nullptr); }
  std::string Log() { return log_(); }
  // Binds the fake as the installed layer and forgets the bind's own calls.
  void Bind() {
    std::string why;
    auto board = BindLinuxGpib({0, 7}, &why, FAKE_GPIB_FILE);
    ASSERT_TRUE(board) << why;
    InstallGpibBoard(board);
    Log();
  }

  std::optional<platform::dynlib::Library> fake_;
  void (*queue_)(const char*) = nullptr;
  const char* (*log_)() = nullptr;
  void (*srq_)(int) = nullptr;
};

TEST_F(LinuxGpibTest, BindingNeedsTheLibraryAndAConfiguredBoard) {
  std::string why;
  EXPECT_EQ(BindLinuxGpib({}, &why, "/nonexistent/libgpib.so.0"), nullptr);
  EXPECT_FALSE(why.empty());
  EXPECT_EQ(BindLinuxGpib({9, 1}, &why, FAKE_GPIB_FILE), nullptr);
  EXPECT_EQ(why, "no GP-IB board 9 is configured");
  // The device opens at its address with a 10 s time-out, EOI on the last byte, reads ending at LF.
  EXPECT_NE(BindLinuxGpib({0, 7}, &why, FAKE_GPIB_FILE), nullptr);
  // Board 9 is logged too, so its refusal comes from the attempt to open the device. The
  // end-of-string value 1034 is 1024, the flag that ends reads at the character, plus 10 for LF.
  // The board returned above is dropped at the end of its statement, which takes handle 3 offline.
  EXPECT_EQ(Log(), "dev 9,1 tmo 13 eoi 1 eos 1034|dev 0,7 tmo 13 eoi 1 eos 1034|onl 3,0|");
}

TEST_F(LinuxGpibTest, AnExchangeSendsOneLineAndReadsTheReplyIntoTheBuffer) {
  Bind();
  EXPECT_TRUE(GpibBoardPresent());
  EXPECT_EQ(GpibOpen(), 0);  // already open: accepted again
  EXPECT_EQ(GpibSetWaitMode(0), 0);
  EXPECT_EQ(GpibSetTimeout(20000), 0);
  EXPECT_EQ(GpibSendCommand("M11350"), 0);
  EXPECT_EQ(GpibSetWaitMode(1), 0);
  queue_("1350\r\n");
  EXPECT_EQ(GpibWaitReply(), 0);
  EXPECT_STREQ(GpibReplyBuffer, "1350");
  // Neither the repeated open nor the wait modes reach the library. The layer adds CR LF to the
  // command and strips it from the reply.
  EXPECT_EQ(Log(), "tmo 14|wrt M11350\r\n|");
  // A late reply is a time-out and leaves the buffer as it was.
  EXPECT_EQ(GpibWaitReply(), 254);
  EXPECT_STREQ(GpibReplyBuffer, "1350");
  // The time-outs the command set uses, each to the next code up.
  for (const auto& [ms, code] : {std::pair{1000, 11}, {6000, 13}, {10000, 13}, {20000, 14}}) {
    GpibSetTimeout(ms);
    EXPECT_EQ(Log(), "tmo " + std::to_string(code) + "|") << ms;
  }
  // The service request line shows in the code's second byte.
  srq_(1);
  EXPECT_EQ(GpibSendCommand("A1"), 0x100);
  std::string text;
  // No reply is queued, so the code is 254 + 0x100, and the text has to report both the time-out
  // and the service request.
  EXPECT_EQ(GpibErrorText("Send", GpibWaitReply(), text), 1);
  EXPECT_EQ(text, "Send : タイムアウトしました。 -- [SRQ]を受信<STATUS>");
  // Closed, the link opens again on the next GpibOpen.
  GpibClose();
  // The service request is still raised, yet a closed link returns the bare 252 without the second
  // byte.
  EXPECT_EQ(GpibSendCommand("A1"), 252);
  EXPECT_EQ(GpibOpen(), 0);
}

TEST_F(LinuxGpibTest, TheMonitorsReadThroughTheCommandSet) {
  Bind();
  queue_("0450");
  queue_("1350");
  GpibReadEncoder();
  const auto& state = core::GonioMachineState;
  EXPECT_DOUBLE_EQ(state.EncoderAngles[1], 45.0);
  EXPECT_DOUBLE_EQ(state.EncoderAngles[2], 135.0);
  EXPECT_DOUBLE_EQ(state.EncoderAngles[0], 90.0);
  // Replies are taken in order: RAG gets "0450", in tenths of a degree, and IAG gets "1350". Only
  // two queries go out, so element 0 is not read from the device.
  EXPECT_EQ(Log(), "tmo 11|wrt RAG\r\n|tmo 11|wrt IAG\r\n|");

  queue_("$00");
  char line[16];
  for (int block = 0; block < 3; ++block) {
    if (block > 0) queue_("-----");
    for (int b = 0; b < 35; ++b) {
      std::snprintf(line, sizeof line, "L%03d %05d", b, (block + 1) * 100 + b);
      queue_(line);
    }
  }
  GpibReadLevel();
  EXPECT_EQ(state.LevelTable[0][0], 100);
  EXPECT_EQ(state.LevelTable[34][1], 234);
  EXPECT_EQ(state.LevelTable[7][2], 307);
  EXPECT_EQ(Log(), "tmo 13|wrt TST\r\n|");
}

TEST_F(LinuxGpibTest, TheInterfaceTestTalksToTheBoard) {
  Bind();
  int own = -1, not_master = -1;
  EXPECT_EQ(GpibInitialiseBoard(own, not_master), 0);
  EXPECT_EQ(own, 21);
  EXPECT_EQ(not_master, 0);
  const int addresses[] = {0, 7, 8};
  EXPECT_EQ(GpibTalk(addresses, "*IDN?", kGpibDelimiterCrLf), 0);
  EXPECT_EQ(GpibTalk(addresses, "X", kGpibDelimiterLf), 0);
  // The first array entry is not addressed; only 7 and 8 are. For CR LF the layer adds both
  // characters itself, while for LF the text goes out unchanged and end mode 2 makes the library
  // append the newline.
  EXPECT_EQ(Log(), "send 0 7;8; *IDN?\r\n eot 1|send 0 7;8; X eot 2|");
  queue_("RUDU-2B\n");
  char buffer[32];
  int length = -1;
  const int talker[] = {7};
  EXPECT_EQ(GpibListen(talker, buffer, length, kGpibDelimiterLf), 0);
  // The LF counts and stays in the buffer, unlike in GpibReplyBuffer.
  EXPECT_EQ(length, 8);
  EXPECT_STREQ(buffer, "RUDU-2B\n");
  EXPECT_EQ(GpibDeviceGet(7), 0);
  int poll[kGpibPollEntries];
  const int polled[] = {4, 5, 6};
  EXPECT_EQ(GpibSerialPoll(polled, poll), 0);
  EXPECT_EQ(poll[0], 2);
  EXPECT_EQ(poll[1], 0x01);
  // 0x41 contains 0x40, the bit by which an IEEE 488 status byte marks the device requesting
  // service.
  EXPECT_EQ(poll[2], 0x41);
  EXPECT_EQ(Log(), "receive 7 term 10|trigger 7|");
}

TEST_F(LinuxGpibTest, TheDeviceSettingReadsBoardAndAddress) {
  struct Case {
    const char* setting;
    std::optional<std::pair<int, int>> device;
  } cases[] = {{nullptr, {{0, 1}}}, {"", {{0, 1}}}, {"1,12", {{1, 12}}}, {"0,30", {{0, 30}}}, {"0,31", {}},
               {"16,1", {}},        {"1", {}},      {"a,1", {}},         {"1,2,3", {}},       {"-1,2", {}}};
  // A null or empty setting falls back to board 0, address 1. Address 30 is the last one accepted,
  // and a missing, extra, signed or non-numeric field gives no device instead of the default.
  for (const auto& c : cases) {
    const auto device = LinuxGpibDeviceFrom(c.setting);
    ASSERT_EQ(device.has_value(), c.device.has_value()) << (c.setting ? c.setting : "null");
    if (device) {
      EXPECT_EQ(std::pair(device->board, device->address), *c.device);
    }
  }
}

}  // namespace
}  // namespace instruments::gonio
