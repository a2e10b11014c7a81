// Opening the device line for each kind of device: naming, complete line records, the
// colour-sensor library's power hint and dead ports.

#include "instruments/device_ports.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/state/device_ports.h"
#include "instruments/instrument_models.h"
#include "instruments/sensor_library.h"
#include "instruments/sim/pty_device.h"
#include "platform/dynlib/dynlib.h"
#include "platform/prompt/prompt.h"

namespace instruments {
namespace {

using platform::serial::FlowControl;
using platform::serial::kMaxTimeout;
using platform::serial::Parity;

// Indexes count from 0 and port names from 1, which is why the path mapping below uses kIndex + 1.
constexpr int kIndex = 36;  // COM37, the pseudo-terminal's name in these tests

// Maps one COM name to a pseudo-terminal and points the instrument, scale and surface analyzer
// settings at it. The port handle, its name and the open flag are global, so both SetUp and
// TearDown put them in order.
class DevicePortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without its
    // pseudo-terminal.
    ASSERT_FALSE(device.slave_path().empty()) << "no pseudo-terminal";
    platform::serial::SetComPortPath(kIndex + 1, device.slave_path());
    core::SettingsBlock.InstrumentPortSetting = kIndex;
    core::SettingsBlock.ScalePortSetting = kIndex;
    core::SettingsBlock.SurfaceAnalyzerPortSetting = kIndex;
    // A model without its own port falls back on this name, so a leftover from an earlier test
    // would let an open succeed that has to fail.
    core::DevicePortName.clear();
    platform::prompt::InstallPrompter(prompter);
    UnloadSensorLibrary();
  }
  void TearDown() override {
    // Some tests end with the port still open, and the next one reuses the same global handle.
    core::DevicePortHandle.Close();
    core::DevicePortName.clear();
    core::DevicePortOpen = 0;
    platform::serial::SetComPortPath(kIndex + 1, "");
    core::SettingsBlock = core::SettingsRecord{};
    core::CurrentInstrumentModel = 0;
    core::CurrentScaleModel = 0;
    core::CurrentSurfaceAnalyzer = 0;
    core::EditionCode = core::kDefaultEditionCode;
    platform::prompt::InstallPrompter(nullptr);
    // Takes away the mapping to the probe library, so that a later load cannot find it under this
    // name.
    platform::dynlib::MapLibrary("Dravik", "");
    UnloadSensorLibrary();
  }
  sim::PtyDevice device;
  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter = std::make_shared<platform::prompt::ScriptedPrompter>();
};

TEST(DevicePortNames, IndexesStandForComPorts) {
  // Valid indexes are 0 to 39, for COM1 to COM40. Both neighbours of the range give an empty path.
  EXPECT_EQ(DevicePathForIndex(0), "\\\\.\\COM1");
  EXPECT_EQ(DevicePathForIndex(39), "\\\\.\\COM40");
  EXPECT_EQ(DevicePathForIndex(40), "");
  EXPECT_EQ(DevicePathForIndex(-1), "");
}

// Opens six models one after another on the same line and compares the full settings each time. A
// model that set only part of its line would show what the previous one left.
TEST_F(DevicePortTest, SerialModelsGetTheirOwnCompleteLine) {
  struct Case {
    int model, baud;
    FlowControl flow;
  };
  // Model 4 first: its CTS flow must not stay on for the MA-68II opened after it.
  for (const Case c :
       {Case{4, 9600, FlowControl::RtsCts}, Case{0, 9600, FlowControl::None}, Case{9, 38400, FlowControl::None},
        Case{26, 9600, FlowControl::None}, Case{11, 9600, FlowControl::None}, Case{35, 9600, FlowControl::None}}) {
    core::CurrentInstrumentModel = c.model;
    ASSERT_EQ(OpenInstrumentPort(), 1) << c.model;
    EXPECT_EQ(core::DevicePortName, "\\\\.\\COM37");
    EXPECT_EQ(core::DevicePortHandle.path(), device.slave_path());
    EXPECT_EQ(core::DevicePortSettings.baud, c.baud) << c.model;
    EXPECT_EQ(core::DevicePortSettings.data_bits, 8);
    EXPECT_EQ(core::DevicePortSettings.parity, Parity::None);
    EXPECT_EQ(core::DevicePortSettings.flow, c.flow) << c.model;
    // Reads never wait without a bound: at once, or (CM-M6) after 100 ms at most.
    const auto t = core::DevicePortHandle.timeouts();
    EXPECT_EQ(t.read_interval, kMaxTimeout) << c.model;
    // Per Win32 rules, a maximal interval with zero totals returns at once with whatever has
    // arrived. Model 35 sets a constant of 100 ms instead.
    EXPECT_EQ(t.read_total_constant, c.model == 35 ? 100u : 0u) << c.model;
    EXPECT_GT(t.write_total_constant, 0u);
    EXPECT_EQ(CloseInstrumentPort(), 1);
    EXPECT_FALSE(core::DevicePortHandle.IsOpen());
  }
  EXPECT_EQ(core::DevicePortOpen, 0);  // the instrument routines leave the flag
}

TEST_F(DevicePortTest, ScaleTimeoutsDoNotCarryOverToTheInstrument) {
  // The scale has finite read timeouts, the instrument opened later does not wait between bytes.
  // Opening them in this order shows whether the first set lingers.
  core::CurrentScaleModel = 100;
  ASSERT_EQ(OpenScalePort(), 1);
  EXPECT_EQ(core::DevicePortOpen, 1);
  EXPECT_EQ(core::DevicePortSettings.baud, 2400);
  EXPECT_EQ(core::DevicePortSettings.data_bits, 7);
  EXPECT_EQ(core::DevicePortSettings.parity, Parity::Even);
  const auto scale = core::DevicePortHandle.timeouts();
  EXPECT_EQ(scale.read_interval, 100u);
  EXPECT_EQ(scale.read_total_multiplier, 10u);
  // Under the Win32 rule the total is the constant plus the multiplier per byte: a read of 10
  // bytes waits 1000 + 10 * 10 = 1100 ms at most.
  EXPECT_EQ(scale.read_total_constant, 1000u);
  EXPECT_EQ(scale.write_total_multiplier, 100u);
  EXPECT_EQ(CloseScalePort(), 1);
  // Unlike the instrument routines, the scale ones keep this flag, raising it on open and clearing
  // it on close.
  EXPECT_EQ(core::DevicePortOpen, 0);

  core::CurrentInstrumentModel = 0;
  ASSERT_EQ(OpenInstrumentPort(), 1);
  EXPECT_EQ(core::DevicePortHandle.timeouts().read_interval, kMaxTimeout);
}

// Tests the table on its own, without opening a port, and then an unknown code through the real
// open.
TEST_F(DevicePortTest, ScaleLineByCode) {
  struct Case {
    int code, baud, bits;
    Parity parity;
    bool checked;  // a garbled reading is not taken for digits
  };
  for (const Case c : {Case{100, 2400, 7, Parity::Even, true}, Case{101, 9600, 7, Parity::Odd, true},
                       Case{102, 4800, 7, Parity::Odd, true}, Case{103, 9600, 8, Parity::Even, true},
                       Case{105, 2400, 7, Parity::Odd, true}, Case{106, 1200, 7, Parity::Even, false},
                       Case{108, 9600, 8, Parity::None, false}}) {
    platform::serial::LineSettings s;
    platform::serial::Timeouts t;
    ASSERT_TRUE(ScaleLineSettings(c.code, s, t)) << c.code;
    EXPECT_EQ(s.baud, c.baud) << c.code;
    EXPECT_EQ(s.data_bits, c.bits) << c.code;
    EXPECT_EQ(s.parity, c.parity) << c.code;
    // Not derivable from the parity: codes 100 and 106 both use even parity, but only 100 checks
    // it.
    EXPECT_EQ(s.check_parity, c.checked) << c.code;
    EXPECT_EQ(s.flow, FlowControl::None);
  }
  core::CurrentScaleModel = 199;  // no scale: nothing is opened
  // An unknown scale is refused before the port is touched, although the mapped line would open.
  EXPECT_EQ(OpenScalePort(), -1);
  EXPECT_FALSE(core::DevicePortHandle.IsOpen());
  EXPECT_EQ(core::DevicePortOpen, 0);
}

TEST_F(DevicePortTest, ModelWithoutNamingReopensTheLastPath) {
  core::CurrentInstrumentModel = 15;    // X-Rite MA-98: no port of its own
  EXPECT_EQ(OpenInstrumentPort(), -1);  // nothing named in the run yet
  core::CurrentInstrumentModel = 0;
  ASSERT_EQ(OpenInstrumentPort(), 1);
  // Closing leaves DevicePortName as it was, and that name is what model 15 opens next.
  CloseInstrumentPort();
  core::CurrentInstrumentModel = 15;
  EXPECT_EQ(OpenInstrumentPort(), 1);
  EXPECT_EQ(core::DevicePortHandle.path(), device.slave_path());
}

TEST_F(DevicePortTest, DeadOrMissingPortsFail) {
  // The COM name stays valid but leads nowhere, so the failure comes from opening the device and
  // not from the naming.
  platform::serial::SetComPortPath(kIndex + 1, "/nonexistent/ttyORBANTH");
  for (int model : {0, 1, 4, 8, 9, 10, 11, 26, 31, 32, 35, 36}) {
    core::CurrentInstrumentModel = model;
    EXPECT_EQ(OpenInstrumentPort(), -1) << model;
    EXPECT_FALSE(core::DevicePortHandle.IsOpen()) << model;
  }
  // Runs over the whole range of scale codes, so a code without a scale is covered as well; both
  // kinds must return -1 and leave the flag at 0.
  for (int code = kFirstScaleModel; code <= kLastScaleModel; ++code) {
    core::CurrentScaleModel = code;
    EXPECT_EQ(OpenScalePort(), -1) << code;
    EXPECT_EQ(core::DevicePortOpen, 0) << code;
  }
  core::CurrentInstrumentModel = 0;
  // Index 40 has no COM name at all, a failure one step earlier than the dead path above.
  core::SettingsBlock.InstrumentPortSetting = 40;  // past COM40
  EXPECT_EQ(OpenInstrumentPort(), -1);
}

TEST_F(DevicePortTest, SurfaceAnalyzerLine) {
  core::CurrentSurfaceAnalyzer = 0;
  ASSERT_EQ(OpenSurfaceAnalyzerPort(), 1);
  EXPECT_EQ(core::DevicePortSettings.baud, 38400);
  // Hardware flow control is part of this line, as it is for instrument model 4 but not for the
  // scales.
  EXPECT_EQ(core::DevicePortSettings.flow, FlowControl::RtsCts);
  EXPECT_NE(core::DevicePortHandle.timeouts().read_total_constant, 0u);
  // The surface analyzer keeps the open flag in the same way as the scale.
  EXPECT_EQ(core::DevicePortOpen, 1);
  EXPECT_EQ(CloseSurfaceAnalyzerPort(), 1);
  EXPECT_EQ(core::DevicePortOpen, 0);
}

TEST_F(DevicePortTest, SensorLibraryPortShowsThePowerHintAndSucceeds) {
  // No colour-sensor library is installed: its open fails like a switched-off instrument.
  core::CurrentInstrumentModel = 25;
  // The open reports 1 even though the library failed. The message is the only sign, so callers
  // cannot use this result to tell whether the instrument is on.
  EXPECT_EQ(OpenInstrumentPort(), 1);
  EXPECT_EQ(prompter->Texts(), std::vector<std::string>{"Please turn on power of CM-3600d"});
  EXPECT_FALSE(core::DevicePortHandle.IsOpen());  // the library owns that line
  EXPECT_EQ(CloseInstrumentPort(), 1);

  prompter->Clear();
  // Edition 16 hides the hint, and the result stays 1.
  core::EditionCode = 16;
  EXPECT_EQ(OpenInstrumentPort(), 1);
  EXPECT_TRUE(prompter->Texts().empty());

  core::CurrentInstrumentModel = 45;  // CM36-dG: reached through its SDK, no line
  EXPECT_EQ(OpenInstrumentPort(), 1);
  EXPECT_FALSE(core::DevicePortHandle.IsOpen());
}

TEST_F(DevicePortTest, SensorLibraryGetsThePortNumberAndItsRate) {
  // Lets the library name resolve to a probe that records the arguments it receives. It must be
  // mapped before the first open, which is when the library gets loaded.
  platform::dynlib::MapLibrary("Dravik", SENSOR_PROBE_FILE);
  // The test opens the same file itself to set answers and read the records; this relies on the
  // loader giving both users one shared copy of its state.
  auto probe = platform::dynlib::Library::Open(SENSOR_PROBE_FILE);
  ASSERT_TRUE(probe);
  const auto set_open_result = probe->Function<void(int)>("ProbeSetOpenResult");
  const auto open_port = probe->Function<int()>("ProbeLastOpenPort");
  const auto open_baud = probe->Function<int()>("ProbeLastOpenBaud");
  const auto close_port = probe->Function<int()>("ProbeLastClosePort");
  // A missing export would leave an empty function, so stop before calling any of them.
  ASSERT_TRUE(set_open_result && open_port && open_baud && close_port);

  core::CurrentInstrumentModel = 25;
  core::SettingsBlock.InstrumentPortSetting = 4;  // COM5
  set_open_result(0);
  EXPECT_EQ(OpenInstrumentPort(), 1);
  // The library receives the port number and not the index: 4 + 1 = 5.
  EXPECT_EQ(open_port(), 5);
  EXPECT_EQ(open_baud(), 9600);
  EXPECT_TRUE(prompter->Texts().empty());
  // "OK00,1" takes seven bytes with its terminator, so it fits the eight given.
  char reply[8];
  EXPECT_EQ(SensorSendToCmd("IDR", reply, sizeof reply), 0);
  EXPECT_STREQ(reply, "OK00,1");
  EXPECT_EQ(CloseInstrumentPort(), 1);
  EXPECT_EQ(close_port(), 5);

  // Set before the open, because the probe hands this answer to the next open call.
  set_open_result(-3);                             // the library found no instrument on its line
  core::SettingsBlock.InstrumentPortSetting = 40;  // past COM40: still the library's to refuse
  EXPECT_EQ(OpenInstrumentPort(), 1);
  // The range check of the COM names does not apply on this path. Index 40 has no path of its own,
  // yet the library is still asked for port 41.
  EXPECT_EQ(open_port(), 41);
  // The earlier successful open showed nothing, so this one hint is the complete list.
  EXPECT_EQ(prompter->Texts(), std::vector<std::string>{"Please turn on power of CM-3600d"});
}

}  // namespace
}  // namespace instruments
