// Models 28 to 30 through a device object.
#include "instruments/device_object.h"

#include <gtest/gtest.h>

#include "core/data/state/measurement_exchange.h"
#include "instruments/tests/instrument_test_support.h"

namespace instruments {
namespace {

// Holds the answers of the fake device and the log of calls made to it. The defaults describe a
// device that works; a test changes only what should go wrong.
struct Script {
  bool plugged = true, connection_error = false, measure_fails = false;
  std::vector<std::string> calls;
};

// Logs each call before giving its scripted answer, so the order can be checked even when a step
// fails.
class FakeDevice : public DialogDevice {
 public:
  explicit FakeDevice(Script& s) : s_(s) {
    for (int r = 0; r < 10; ++r) {
      // Row r holds (r + 1) / 16, which a float stores exactly; the value is then unchanged as a
      // double and can be compared for equality.
      for (int i = 0; i < 31; ++i) Results[r][i] = static_cast<float>(r + 1) / 16;
    }
  }
  int Query() override { return Call("query"), 0; }
  bool Plugged() override { return Call("plugged"), s_.plugged; }
  void Connect(int) override { Call("connect"); }
  bool ConnectionError() override { return Call("connection error"), s_.connection_error; }
  // True means that the measurement failed, so the script value is returned as it is.
  bool Measure(int) override { return Call("measure"), s_.measure_fails; }

 private:
  void Call(const char* what) { s_.calls.push_back(what); }
  // A reference, because the code under test owns the device and may destroy it, while the log
  // must remain readable afterwards.
  Script& s_;
};

class Source : public DialogDeviceSource {
 public:
  explicit Source(Script& s) : s_(s) {}
  std::unique_ptr<DialogDevice> Open() override { return std::make_unique<FakeDevice>(s_); }
  Script& s_;
};

class DeviceObject : public testing_support::InstrumentTest {
 protected:
  void SetUp() override {
    InstrumentTest::SetUp();
    // The wait is 3000 ms by default; TearDown sets it back.
    DialogDeviceSettleMs = 0;
    // The source refers to the script member of this fixture, so TearDown has to remove it before
    // the fixture is destroyed.
    DialogDevices().Install(std::make_shared<Source>(script));
  }
  void TearDown() override {
    DialogDevices().Reset();
    DialogDeviceSettleMs = 3000;
    InstrumentTest::TearDown();
  }
  Script script;
};

TEST_F(DeviceObject, RowsByModeInTheCallingOrder) {
  // Marks geometry 5, the first one mode 2 leaves alone. That mode takes rows 1 to 5 into
  // geometries 0 to 4.
  core::MeasurementBuffer.Slots[4][5].fill(0.9);
  ASSERT_EQ(MeasureWithDialogDevice(4, 2), 0);
  // The whole list is compared, so an extra, missing or reordered call fails here too.
  EXPECT_EQ(script.calls, (std::vector<std::string>{"plugged", "connect", "connection error", "query", "measure"}));
  EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[4][0][0], 2 / 16.0);  // row 1
  EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[4][4][30], 6 / 16.0);
  EXPECT_EQ(core::MeasurementBuffer.Slots[4][5][0], 0.9);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[4].load(), 1);

  ASSERT_EQ(MeasureWithDialogDevice(7, 0), 0);
  // Mode 0 takes all ten rows, so geometry 9 is row 9 with 10 / 16.
  EXPECT_DOUBLE_EQ(core::MeasurementResult.Spectra[9][0], 10 / 16.0);
  // Slot 4 is still marked from the first measurement; target 7 must not mark a slot of its own.
  for (int s = 0; s < 7; ++s) EXPECT_EQ(core::MeasurementBuffer.SlotFilled[s].load(), s == 4 ? 1 : 0);
  EXPECT_EQ(core::DataReady.load(), 1);
}

TEST_F(DeviceObject, FailuresLeaveTheSlot) {
  // The cases fail one step later each time: not plugged, then the connection, then the
  // measurement.
  struct Case {
    bool plugged, connection_error, measure_fails;
    const char* text;
  } cases[] = {
      {false, false, false, "Not Plugged"}, {true, true, false, "Not Connected"}, {true, false, true, "Measure Fail"}};
  for (const Case& c : cases) {
    // Assigns into the same object, so the installed source sees the new answers, and the empty
    // list clears the call log.
    script = {c.plugged, c.connection_error, c.measure_fails, {}};
    EXPECT_EQ(MeasureWithDialogDevice(1, 1), -1);
    EXPECT_EQ(prompter->Texts().back(), c.text);
  }
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[1].load(), 0);
  EXPECT_EQ(core::MeasurementBuffer.Slots[1][0][0], 0.0);
  // Edition 16 keeps the result codes and shows none of the three.
  core::EditionCode = 16;
  // The prompter still holds the three messages from the first loop, so the count is compared
  // instead of expecting none.
  const std::size_t shown = prompter->Texts().size();
  for (const Case& c : cases) {
    script = {c.plugged, c.connection_error, c.measure_fails, {}};
    EXPECT_EQ(MeasureWithDialogDevice(1, 1), -1);
  }
  EXPECT_EQ(prompter->Texts().size(), shown);
  core::EditionCode = core::kDefaultEditionCode;
  // Without a device source installed.
  DialogDevices().Reset();
  // Having no source gives the same code and text as an unplugged device.
  EXPECT_EQ(MeasureWithDialogDevice(1, 1), -1);
  EXPECT_EQ(prompter->Texts().back(), "Not Plugged");
}

}  // namespace
}  // namespace instruments
