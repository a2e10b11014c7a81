// The X-Rite USB link's packets over the loop-back transport, and the MA-98 readings against
// the simulated instrument: the triggered reading of the reader thread and the program's own.

#include "instruments/ma98_protocol.h"

#include <gtest/gtest.h>

#include <cmath>

#include "instruments/sim/ma98_device.h"
#include "instruments/tests/instrument_test_support.h"
#include "instruments/xrite_usb_link.h"

namespace instruments {
namespace {

using namespace testing_support;

class XriteLinkTest : public ::testing::Test {
 protected:
  // The link is shared by the whole process, and its transport calls back into this fixture. It
  // has to be closed before the fixture is destroyed, and the factory removed so that a later open
  // cannot reach it.
  void TearDown() override {
    XriteLink.Close();
    XriteUsbLink::SetTransportFactory(nullptr);
  }
  // A device that answers every write with `transfer`, and keeps what it was sent.
  void Answer(std::string transfer) {
    // The factory takes effect at the next Open, so a test opens the link again after each Answer.
    // The reply text is copied into the callback and outlives this call.
    XriteUsbLink::SetTransportFactory([this, transfer] {
      return std::make_unique<platform::usb::LoopbackTransport>([this, transfer](std::string_view written) {
        sent.emplace_back(written);
        return std::vector<std::string>{transfer};
      });
    });
  }
  std::vector<std::string> sent;
};

TEST_F(XriteLinkTest, PacketsAreFramedAndCheckedByTheirLength) {
  Answer(XritePacket("OK 0"));
  ASSERT_EQ(XriteLink.Open(kMa98ProductId), 1);
  ASSERT_EQ(XriteLink.SendCommand("measure"), 1);
  ASSERT_EQ(sent.size(), 1u);
  // A packet is "~", a four-byte length with the high byte first, the payload and 0x7F: 1 + 4 + 7
  // + 1 = 13 for "measure". The explicit 13 is needed because the literal contains zero bytes, at
  // which a plain conversion would stop.
  EXPECT_EQ(sent[0], std::string("~\0\0\0\x07measure\x7F", 13));
  std::string reply;
  // The result is the payload length, 4 for "OK 0", so 0 is free to mean failure. That is also why
  // an empty payload has to be refused.
  EXPECT_EQ(XriteLink.ReceiveReply(reply, 100), 4);
  EXPECT_EQ(reply, "OK 0");
  // Nothing more to read: a time-out, not a hang.
  EXPECT_EQ(XriteLink.ReceiveReply(reply, 60), 0);
  EXPECT_EQ(XriteLink.ErrorText(), "Receive Timeout");
  // A length of 10 arriving with 15 bytes, and an empty payload, are refused.
  Answer(std::string("~\0\0\0\x0a", 5) + "abcdefghi" + "\x7F");
  ASSERT_EQ(XriteLink.Open(kMa98ProductId), 1);
  XriteLink.SendCommand("x");
  EXPECT_EQ(XriteLink.ReceiveReply(reply, 100), 0);
  Answer(XritePacket(""));
  ASSERT_EQ(XriteLink.Open(kMa98ProductId), 1);
  XriteLink.SendCommand("x");
  EXPECT_EQ(XriteLink.ReceiveReply(reply, 100), 0);
  // Framing adds 6 bytes, so 1043 characters make 1049 and 1042 is the longest command that fits.
  EXPECT_EQ(XriteLink.SendCommand(std::string(1043, 'a')), 0);  // past the 1,048-byte packet
}

TEST_F(XriteLinkTest, MissingInstrumentFailsToOpen) {
  // The false makes the transport act as an absent device, so the open fails in the link itself
  // and the command after it is refused without a transport.
  XriteUsbLink::SetTransportFactory([] { return std::make_unique<platform::usb::LoopbackTransport>(nullptr, false); });
  EXPECT_EQ(XriteLink.Open(kMa98ProductId), 0);
  EXPECT_EQ(XriteLink.IsOpen(), 0);
  EXPECT_EQ(XriteLink.ErrorText().rfind("CODE 0x", 0), 0u) << XriteLink.ErrorText();
  EXPECT_EQ(XriteLink.SendCommand("measure"), 0);
}

TEST(Ma98Replies, StatusWordAndMa91Derivation) {
  // The status is the second word, read as hexadecimal, so "1f" is 31. What the first word says
  // does not matter, and a missing or unreadable second word gives -1, apart from the success
  // value 0.
  EXPECT_EQ(Ma98ReplyStatus("OK 0"), 0);
  EXPECT_EQ(Ma98ReplyStatus("measure 1f rest"), 0x1f);
  EXPECT_EQ(Ma98ReplyStatus("OK"), -1);
  EXPECT_EQ(Ma98ReplyStatus("OK zz"), -1);

  Ma98Rows rows = {};
  rows[2][0] = 0.40, rows[3][0] = 0.20, rows[4][0] = 0.10;
  rows[2][1] = 0.40, rows[3][1] = 0.0, rows[4][1] = 0.10;  // no logarithm: absorbance 10
  DeriveMa91Rows(rows);
  // Rows 2 to 4 are measured and rows 1 and 5 derived from them in absorbance. Row 1 extends the
  // line through rows 2 and 3 by 10/20 of their distance: 0.398 - 0.151 = 0.247, or 0.566. Row 5
  // lies between rows 3 and 4, at 30/65 of the way: 0.699 + 0.139 = 0.838, or 0.145.
  EXPECT_NEAR(rows[1][0], 0.566, 1e-3);
  EXPECT_NEAR(-std::log10(rows[5][0]), 0.699 + 30 * 0.301 / 65, 1e-3);
  EXPECT_NEAR(rows[5][0], 0.145, 1e-3);
  // The zero counts as absorbance 10, which gives 0.398 - 4.801 = -4.403. The derived reflectance
  // is thus far above 1 and is not limited.
  EXPECT_NEAR(-std::log10(rows[1][1]), 0.398 - 10 * (10 - 0.398) / 20, 1e-3);
}

class Ma98Test : public InstrumentTest {
 protected:
  // The base goes first because it resets the exchange and installs the prompter. Trigger setting
  // 0 is the one under which the reader thread watches the instrument.
  void SetUp() override {
    InstrumentTest::SetUp();
    XriteUsbLink::SetTransportFactory([this] { return device.MakeTransport(); });
    core::SettingsBlock.MeasureTriggerSetting = 0;
  }
  void TearDown() override {
    // The base stops the reader thread first. Closing the link before that would pull it away from
    // a pass still running.
    InstrumentTest::TearDown();
    XriteLink.Close();
    XriteUsbLink::SetTransportFactory(nullptr);
    core::SettingsBlock.MeasureTriggerSetting = 0;
  }
  // The value the slot should hold for a name of the full list.
  static double Stored(int full_index, int band) { return sim::Ma98Device::Value(full_index, band) / 100.0; }
  sim::Ma98Device device;
};

TEST_F(Ma98Test, TriggeredReadingOfModel17FillsSixGeometries) {
  core::CurrentInstrumentModel = 17;
  core::CurrentSlot = 3;
  // Row 6 gets a marker value because model 17 fills rows 0 to 5 only.
  core::MeasurementBuffer.Slots[3][6][0] = 0.9;
  device.SetTriggered(true);
  StartInstrumentReaderThread();
  ASSERT_TRUE(Eventually(DataReady, 5000));
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[3].load(), 1);
  for (int g = 0; g < 6; ++g) EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[3][g][10], Stored(g, 10)) << g;
  EXPECT_EQ(core::MeasurementBuffer.Slots[3][6][0], 0.9);  // beyond the six: untouched
  EXPECT_EQ(StopInstrumentReaderThread(), 0);
  // The list is taken after the stop, when the thread can no longer add to it.
  const std::vector<std::string> commands = device.Commands();
  ASSERT_GE(commands.size(), 8u);
  EXPECT_EQ(commands[0], "measure triggered?");
  EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                          [](const std::string& c) { return c.starts_with("GetResult Refl "); }),
            6);
  EXPECT_EQ(XriteLink.IsOpen(), 0);  // closed after the pass
  EXPECT_TRUE(prompter->Texts().empty());
}

TEST_F(Ma98Test, ButtonModeLeavesTheLinkAlone) {
  core::CurrentInstrumentModel = 15;
  core::SettingsBlock.MeasureTriggerSetting = 1;
  StartInstrumentReaderThread();
  // A thread that rightly does nothing gives no signal, so the pause is the window in which a
  // wrong open would be counted.
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(StopInstrumentReaderThread(), 0);
  EXPECT_EQ(device.Opens(), 0);
}

TEST_F(Ma98Test, MissingInstrumentIsReportedOnceAndRetried) {
  device.SetPresent(false);
  core::CurrentInstrumentModel = 27;
  StartInstrumentReaderThread();
  // A second open proves the retry, and the single text below proves that the repeated failure
  // stays silent.
  ASSERT_TRUE(Eventually([&] { return device.Opens() >= 2; }, 4000));
  const auto start = Clock::now();
  EXPECT_EQ(StopInstrumentReaderThread(), 0);
  EXPECT_LT(MsSince(start), 200);  // the second's pause ends at the stop
  EXPECT_EQ(prompter->Texts(), std::vector<std::string>{"MA91 Connection Error."});
}

TEST_F(Ma98Test, ProgramMeasurementByModel) {
  core::CurrentInstrumentModel = 18;
  ASSERT_EQ(Ma98Measure(2), 0);
  // The MA68-compatible list: 45as15 .. 45as110 are full-list names 1..5.
  for (int g = 0; g < 5; ++g) EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[2][g][0], Stored(g + 1, 0)) << g;
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[2].load(), 1);
  EXPECT_EQ(device.Commands().front(), "measure");

  // Model 15 without both lamps reads only the ten 45-degree geometries.
  device.SetBothLamps(false);
  core::CurrentInstrumentModel = 15;
  ASSERT_EQ(Ma98Measure(7), 0);
  // Model 15's curves are looked up in MeasurementResult and not in a slot. Row 9 is the last of
  // the ten.
  EXPECT_DOUBLE_EQ(core::MeasurementResult.Spectra[9][30], Stored(9, 30));
  const std::vector<std::string> commands = device.Commands();
  // The history still contains the model 18 run, but that asks for no such name either, so zero
  // over the whole list holds for both.
  EXPECT_EQ(std::count_if(commands.begin(), commands.end(),
                          [](const std::string& c) { return c.starts_with("GetResult Refl 15"); }),
            0);

  // Model 16 with both lamps: rows 0..5 and 10..13.
  device.SetBothLamps(true);
  core::CurrentInstrumentModel = 16;
  ASSERT_EQ(Ma98ReadLastResult(4), 0);
  // The rows are closed up: full-list entries 10 to 13 land in rows 6 to 9, and entries 6 to 9 are
  // dropped.
  EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[4][6][0], Stored(10, 0));
  EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[4][9][0], Stored(13, 0));
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[4].load(), 0);  // the caller marks it
}

TEST_F(Ma98Test, ResultCommandsNameTheInstrumentsGeometriesInListOrder) {
  // The instrument's own geometry names, in the order each model's reader asks for them.
  const std::vector<std::string> full = {
      "45as-15",     "45as15",        "45as25",         "45as45",          "45as75",          "45as110", "45as25az90",
      "45as25az-90", "45as60az125.3", "45as60az-125.3", "15as-45",         "15as-15",         "15as15",  "15as45",
      "15as80",      "15as38.3az43",  "15as38.3az-43",  "15as46.9az104.5", "15as46.9az-104.5"};
  // Model 16 asks for all 19 names although it keeps ten rows. Without both lamps model 15 stops
  // after the tenth name, before the first one that starts with "15as".
  const struct {
    int model;
    bool both_lamps;
    std::vector<std::string> names;
  } cases[] = {
      {15, true, full},
      {16, true, full},
      {15, false, std::vector<std::string>(full.begin(), full.begin() + 10)},
      {17, true, {"45as-15", "45as15", "45as25", "45as45", "45as75", "45as110"}},
      {18, true, {"45as15", "45as25", "45as45", "45as75", "45as110"}},
  };
  for (const auto& c : cases) {
    core::CurrentInstrumentModel = c.model;
    device.SetBothLamps(c.both_lamps);
    // The device keeps its commands over the whole loop, so each case compares only what was added
    // after this count.
    const std::size_t before = device.Commands().size();
    ASSERT_EQ(Ma98ReadLastResult(0), 0) << c.model;
    const std::vector<std::string> all = device.Commands();
    // The lamp setting is asked first because it decides how long the list is. No "measure"
    // appears, since the call fetches the last result without a new reading.
    std::vector<std::string> expected = {"ParamGet MeasLampSelect"};
    for (const std::string& name : c.names) expected.push_back("GetResult Refl " + name);
    EXPECT_EQ(std::vector<std::string>(all.begin() + static_cast<std::ptrdiff_t>(before), all.end()), expected)
        << c.model;
  }
}

TEST_F(Ma98Test, FailedMeasurementsLeaveTheSlot) {
  core::CurrentInstrumentModel = 17;
  core::MeasurementBuffer.Slots[1][0][0] = 0.9;
  device.SetMeasureStatus(3);
  EXPECT_EQ(Ma98Measure(1), -1);
  EXPECT_EQ(prompter->Texts().back(), "MA98 Measure Recieve Error.");
  // A result reply short of its 31 values is no reading either.
  device.SetMeasureStatus(0);
  // With the status good again, the short reply is the only fault left: 20 values where 31 are
  // needed.
  device.SetValueCount(20);
  EXPECT_EQ(Ma98Measure(1), -1);
  // The 0.9 has survived both failures, so curves reach the slot only after the whole reading has
  // succeeded.
  EXPECT_EQ(core::MeasurementBuffer.Slots[1][0][0], 0.9);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[1].load(), 0);
  EXPECT_EQ(core::DataReady.load(), 0);
  // The MA-91 has no result list.
  core::CurrentInstrumentModel = 27;
  // The full value count is restored so that the model alone causes this refusal.
  device.SetValueCount(31);
  EXPECT_EQ(Ma98Measure(1), -1);
  device.SetPresent(false);
  core::CurrentInstrumentModel = 17;
  EXPECT_EQ(Ma98Measure(1), -1);
  EXPECT_EQ(prompter->Texts().back(), "MA98 Connection Error.");
}

}  // namespace
}  // namespace instruments
