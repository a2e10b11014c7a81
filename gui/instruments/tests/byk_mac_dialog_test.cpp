// The BYK-mac measurement window against a scripted BYK-mac behind the USB library's stand-in.

#include "gui/instruments/byk_mac_dialog.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/settings_block.h"
#include "core/data/state/byk_dialog_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/texture_values.h"
#include "instruments/byk_mac.h"
#include "instruments/device_object.h"
#include "instruments/sim/byk_devices.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"

namespace gui::instruments {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;

// A blue metallic: falling with the angle, highest near 480 nm.
double Percent(int g, int b) {
  // Runs the BYK-mac window on synthetic spectra and camera frames and checks three things: the
  // run record while the window is open, the data handed over after OK, and the exact commands the
  // device received. The helpers build the answers, the fixture's Script loads them into the
  // device, and a test may then replace single answers. A run happens while the window opens, so
  // conditions, slot and answers must be set before that, and the callbacks find a finished run.
  // The record, buffer and settings are process-wide, so the fixture resets them.
  static constexpr double kLevel[6] = {80, 60, 40, 20, 8, 5};
  // Band 8 is 480 nm (400 + 8 * 10), where the exponential is 1 and the result equals the level:
  // 80 percent for geometry 0, 20 for geometry 3. Far from the peak it sinks towards 0.3 of the
  // level. The tests rely on these two peak values.
  return kLevel[g] * (0.3 + 0.7 * std::exp(-std::pow((b - 8) / 6.0, 2)));
}

// Writes 6 * 31 = 186 cells, geometry by geometry, with a tab after each cell including the last.
// Values are percentages with three decimals, so 80.000 is read back as the fraction 0.80.
std::string SpectraList(double factor) {
  std::string text;
  char cell[32];
  for (int g = 0; g < 6; ++g) {
    for (int b = 0; b < 31; ++b) {
      std::snprintf(cell, sizeof cell, "%.3f\t", Percent(g, b) * factor);
      text += cell;
    }
  }
  return text;
}

// A camera frame of flakes: a soft field with a bright dot every 23 pixels.
std::vector<std::uint8_t> Frame(int base) {
  // 640 * 480 pixels of two bytes each make 614400 bytes, the same size the run offers as answer
  // buffer for a picture.
  std::vector<std::uint8_t> bytes(614400);
  for (int y = 0; y < 480; ++y) {
    for (int x = 0; x < 640; ++x) {
      const bool flake = (x * 7 + y * 13) % 23 == 0;
      // The field stays within base - 120 to base + 120, thus 280 to 520 for base 400, well below
      // the 2600 of a flake.
      const int v = flake ? 2600 : base + static_cast<int>(120 * std::sin(x / 25.0) * std::cos(y / 19.0));
      // Pixels are stored low byte first: 2600 is 0x0A28 and goes out as 28, then 0A.
      bytes[2 * (640 * y + x)] = static_cast<std::uint8_t>(v & 0xFF);
      bytes[2 * (640 * y + x) + 1] = static_cast<std::uint8_t>(v >> 8);
    }
  }
  return bytes;
}

class BykMacDialogTest : public ::testing::Test {
 protected:
  // Puts all shared state a run reads into a known condition. Both records are replaced as a whole
  // first and their fields filled afterwards; in the other order the reset would wipe the fields.
  void SetUp() override {
    core::BykMacWaitPercent = 0;
    // One folder per test process: ctest runs the cases of this fixture side by side.
    folder_ = std::filesystem::temp_directory_path() / ("orbanth_bykmac_dialog_" + std::to_string(::getpid()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
    core::DataPathTable.ImageDataFolder = folder_.string() + "/";
    core::DataPathTable.ImageDataPrefix = folder_.string() + "/";
    // The blank picture has the size of a camera frame and lies in the image folder before any
    // window opens.
    gfx::Image blank = gfx::Image::Create(640, 480);
    blank.Save(folder_ / "BLANK_BYK.bmp");
    core::SettingsBlock = core::SettingsRecord{};
    core::SettingsBlock.IlluminantIndexSetting = -1;
    // 400 to 700 nm in steps of 10 gives 31 bands, which has to agree with BandCount below and
    // with the list length SpectraList writes.
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::SettingsBlock.RgbWorkingSpaceSetting = 14;
    // Angles are counted from the mirror direction, which is +45 for light coming in at -45.
    // Detection is therefore 45 minus the angle: -15 becomes 60 and 110 becomes -65.
    static constexpr float kAngles[6] = {-15, 15, 25, 45, 75, 110};
    for (int g = 0; g < 6; ++g) {
      core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = -45.0f;
      core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = 45.0f - kAngles[g];
    }
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 6;
    // The measurement window's view of the reflectance surface.
    core::ResetGraphViewStateForTests();
    auto& view = core::View3DState;
    view.scaleX = view.scaleY = view.scaleZ = 1;
    view.tiltAngle = 30;
    view.turnAngle = 35;
    view.viewerDistance = 5000;
    core::CurrentInstrumentModel = 12;
    core::MeasureConditions.MeasureType = 3;
    core::MeasureConditions.MeasuredGeometryCount = 6;
    core::MeasureConditions.BandCount = 31;
    core::BykMacResult = {};
    core::ClearMeasurementBuffer();
  }
  // Undoes the process-wide changes, including the installed dialog runner, and removes the folder
  // with the pictures saved there.
  void TearDown() override {
    core::BykMacWaitPercent = 100;
    ::instruments::BykMacDialog().Reset();
    core::DataPathTable.ImageDataFolder.clear();
    core::DataPathTable.ImageDataPrefix.clear();
    core::SettingsBlock = core::SettingsRecord{};
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::CurrentInstrumentModel = 0;
    std::filesystem::remove_all(folder_);
    core::ResetGraphViewStateForTests();
  }
  // Loads the answers of a complete run. The exposure argument applies to picture 1 alone, the
  // 45-degree one; the other three keep 1000, so a test can disable a single picture. The device
  // keeps these answers until a later SetAnswer for the same command replaces them.
  void Script(::instruments::sim::ScriptedBykUsb& device, const char* exposure = "1000") {
    device.SetDeviceList("4\tBYK-mac i\t", 1);
    for (int i = 0; i < 4; ++i) {
      char hex[16];
      // The picture number is the last byte of the command. 66 answers the dark current and 68 the
      // exposure time, as the record checks after a run show.
      std::snprintf(hex, sizeof hex, "66 00 %02X", i);
      device.SetAnswer(hex, "12.5");
      std::snprintf(hex, sizeof hex, "68 00 %02X", i);
      device.SetAnswer(hex, i == 1 ? exposure : "1000");
    }
    // The same frame answers for all four pictures, which is why figures that compare two pictures
    // come out as zero.
    device.SetRawAnswer("6E 00 00", Frame(400));
    device.SetAnswer("A7 00 00", "3.1\t2.2\t4.5\t2.8\t1.9\t3.7\t1.2\t0.8\t2.1\t5.6\t");
    // The first curve set is the full metallic, the second the same at nine tenths. B1 gets 62
    // empty cells, an answer with separators but no values.
    device.SetAnswer("EB 00", SpectraList(1.0));
    device.SetAnswer("B4 01", SpectraList(0.9));
    device.SetAnswer("B1 01", std::string(31 * 2, '\t'));
  }
  std::filesystem::path folder_;
};

TEST(BykMacFigures, GreyMeanGraininessAndScale) {
  // The factor depends on the picture: 2000 gives 100 for picture 0, while 1000 gives 150 for
  // picture 3. Results are held within 0 to 255, as the huge and the negative flux show.
  EXPECT_EQ(BykMacGreyLevel(2000, 0), 100);
  EXPECT_EQ(BykMacGreyLevel(1000, 3), 150);
  EXPECT_EQ(BykMacGreyLevel(1e9f, 1), 255);
  EXPECT_EQ(BykMacGreyLevel(-5, 2), 0);
  std::int32_t h[1024] = {};
  // An empty histogram must give 0 and not divide by its zero total.
  EXPECT_EQ(BykMacMeanBin(h), 0);
  EXPECT_EQ(BykMacGraininess(h, 0, 0.0f), 0.0f);  // no crossings: keeps its value
  for (int b = 400; b < 600; ++b) h[b] = 100;
  // Equal counts in bins 400 to 599 have their mean at 499.5, which is cut to 499.
  EXPECT_EQ(BykMacMeanBin(h), 499);
  // The figure is the width between the crossings divided by 20, here 199 / 20 = 9.95.
  EXPECT_NEAR(BykMacGraininess(h, 499, 0.0f), 199 / 20.0f, 0.2f);
  // The scale rounds up to a whole number: 1.01 becomes 2 and 79.9 becomes 80, while an exact 1.0
  // stays 1. Zero is a special case and gives 200000.
  EXPECT_EQ(BykMacSpectralScale(0), 200000);
  EXPECT_EQ(BykMacSpectralScale(1.0), 1);
  EXPECT_EQ(BykMacSpectralScale(1.01), 2);
  EXPECT_EQ(BykMacSpectralScale(79.9), 80);
  // The texture rows show Sg, Si, Sa of each angle under their captions, whatever order the
  // reading holds them in.
  float t[10] = {};
  t[core::kTextureSg45] = 1.5f, t[core::kTextureSi45] = 2.25f, t[core::kTextureSa45] = 3.75f;
  EXPECT_EQ(BykMacTextureRow(t, 1), "45:    1.50       2.25       3.75");
}

// Takes the whole route through the installed runner: MeasureWithBykMacDialog opens the window,
// the callback checks the record and clicks OK, and the buffer is checked after the call returns.
// The callback must be registered before the call, since the call blocks until the window closes.
TEST_F(BykMacDialogTest, CameraRunShowsPicturesAndSpectraAndHandsThemOver) {
  ::instruments::sim::ScriptedBykUsb device(BYKUSBCOM_STANDIN);
  ASSERT_TRUE(device.installed());
  Script(device);
  testkit::Prompts prompts;
  ::instruments::BykMacDialog().Install(std::make_shared<BykMacDialogRunner>());
  testkit::OnNextModal([&](testkit::Driver& d) {
    const core::BykMacRunRecordType& run = core::BykMacRunRecord;
    for (int i = 0; i < 4; ++i) EXPECT_EQ(run.ImagePresent[i], 1) << i;
    EXPECT_EQ(run.ExposureTime[2], 1000);
    EXPECT_FLOAT_EQ(run.DarkCurrent[3], 12.5f);
    EXPECT_NEAR(run.MeanGrey[0], 200, 3);  // flux about 800 over the field: bin 200
    EXPECT_EQ(run.SparkleIndex, 0.0f);     // the same pictures at 15 and 75 degrees
    EXPECT_GT(run.SharpnessLevel[0], 0.0f);
    EXPECT_EQ(run.SpectraValid, 1);
    EXPECT_NEAR(run.MainSpectra[0][8], 0.80, 1e-9);
    EXPECT_GT(run.MainLab[3][0], 0.0);
    EXPECT_EQ(run.Phase, 5);
    EXPECT_FLOAT_EQ(run.Texture[9], 5.6f);
    // The status line reads in yellow on black after a complete run.
    d.Paint();
    EXPECT_TRUE(d.Screenshot("byk_mac_dialog_measured.png"));
    d.Click(ui::IDOK);
  });
  ASSERT_EQ(::instruments::MeasureWithBykMacDialog(0), 0);
  // Indices are slot, geometry and band. Geometry 3 at 480 nm was sent as 20 percent and arrives
  // as 0.20.
  EXPECT_NEAR(core::MeasurementBuffer.Slots[0][3][8], 0.20, 1e-9);
  EXPECT_NEAR(core::MeasurementBuffer.Slots[0][0][8], 0.80, 1e-9);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[0].load(), 1);
  EXPECT_FLOAT_EQ(core::SlotTextureValues[0][0], 3.1f);
  EXPECT_EQ(core::ImageExposureTable[0][1], 1000.0f);
  EXPECT_TRUE(std::filesystem::exists(folder_ / "BYKMac_15.bmp"));
  EXPECT_TRUE(std::filesystem::exists(folder_ / "BYKMac_di.bmp"));
  // The commands of the 45-degree picture, in order.
  const std::vector<std::string> commands = device.Commands();
  const auto first = std::find(commands.begin(), commands.end(), "64 00 01");
  // Has to be fatal: the next check reads six entries from this position, which would be invalid
  // at the end of the list.
  ASSERT_NE(first, commands.end());
  EXPECT_EQ(std::vector<std::string>(first, first + 6),
            (std::vector<std::string>{"64 00 01", "66 00 01", "68 00 01", "83 00 00", "A7 00 00", "6E 00 00"}));
  EXPECT_EQ(prompts.Count(), 0u);
}

// An exposure of zero drops only its own picture; the other pictures and the spectra of the same
// run still arrive.
TEST_F(BykMacDialogTest, ZeroExposureSkipsThatPictureAndOtherSlotsReadNone) {
  ::instruments::sim::ScriptedBykUsb device(BYKUSBCOM_STANDIN);
  Script(device, "0");
  CZQMeasureDialogByk dialog;
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    EXPECT_EQ(core::BykMacRunRecord.ImagePresent[1], 0);
    EXPECT_EQ(core::BykMacRunRecord.ImagePresent[0], 1);
    EXPECT_EQ(core::BykMacRunRecord.SpectraValid, 1);
    d.CloseBox();
  });
  // Slot 3: no pictures at all.
  device.ClearCommands();
  // The slot is set before the second window opens because the run starts with it. The command log
  // was cleared just above, so picture reads of the first run cannot upset the last check.
  core::BykMacResult.SlotIndex = 3;
  CZQMeasureDialogByk second;
  testkit::RunModal(second, [&](testkit::Driver& d) {
    EXPECT_EQ(core::BykMacRunRecord.ImagePresent[0], 0);
    EXPECT_EQ(core::BykMacRunRecord.SpectraValid, 1);
    d.CloseBox();
  });
  for (const std::string& c : device.Commands()) EXPECT_NE(c, "6E 00 00");
}

// Which pictures a run reads, and every command of the run with its answer buffer size.
TEST_F(BykMacDialogTest, PicturePlanAndCommandsOfARun) {
  // An empty pictures list means four times false. Cases with pictures come first, so values left
  // in the shared record by an earlier run would make the later cases fail.
  struct Case {
    int measure_type, model, slot;
    bool pictures[4];
  } cases[] = {
      {4, 12, 0, {true, true, true, false}},
      {3, 12, 0, {true, true, true, true}},
      {1, 13, 0, {false, false, false, true}},
      {2, 12, 0, {}},
      {3, 14, 0, {}},  // BYK-Color has no camera
      {3, 12, 2, {}},  // only slot 0 reads pictures
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "type " << c.measure_type << " model " << c.model << " slot " << c.slot);
    ::instruments::sim::ScriptedBykUsb device(BYKUSBCOM_STANDIN);
    // Each case has its own device, so the command log, the buffer sizes and the count of closes
    // start from nothing.
    Script(device);
    core::MeasureConditions.MeasureType = c.measure_type;
    core::CurrentInstrumentModel = c.model;
    core::BykMacResult.SlotIndex = c.slot;
    CZQMeasureDialogByk dialog;
    testkit::RunModal(dialog, [&](testkit::Driver& d) {
      const core::BykMacRunRecordType& run = core::BykMacRunRecord;
      for (int i = 0; i < 4; ++i) EXPECT_EQ(run.ImagePresent[i], c.pictures[i] ? 1 : 0) << i;
      // Graininess comes from the diffuse picture only.
      EXPECT_EQ(run.Graininess != 0.0f, c.pictures[3]);
      EXPECT_EQ(run.SpectraValid, 1);
      d.CloseBox();
    });
    // The two lists are built in parallel, one buffer size per command. A run consists of one
    // opening command, six per picture and seven closing ones: 32 with all four pictures, 8 with
    // none.
    std::vector<std::string> commands = {"00 00"};
    std::vector<int> capacities = {200};
    for (int i = 0; i < 4; ++i) {
      if (!c.pictures[i]) continue;
      char hex[3][16];
      std::snprintf(hex[0], sizeof hex[0], "64 00 %02X", i);
      std::snprintf(hex[1], sizeof hex[1], "66 00 %02X", i);
      std::snprintf(hex[2], sizeof hex[2], "68 00 %02X", i);
      commands.insert(commands.end(), {hex[0], hex[1], hex[2], "83 00 00", "A7 00 00", "6E 00 00"});
      capacities.insert(capacities.end(), {200, 200, 200, 4096, 4096, 614400});
    }
    commands.insert(commands.end(), {"A3 00", "EB 00", "B4 01", "B1 01", "B2 01", "83 00 00", "A7 00 00"});
    capacities.insert(capacities.end(), {1024, 8096, 8096, 8096, 8096, 4096, 4096});
    EXPECT_EQ(device.Commands(), commands);
    EXPECT_EQ(device.AnswerCapacities(), capacities);
    // The one device opened is number 4, the number in front of the name in the scripted device
    // list.
    EXPECT_EQ(device.OpenedDevices(), std::vector<int>{4});
    EXPECT_EQ(device.closes(), 1);
    EXPECT_EQ(device.SettingsTexts(), std::vector<std::string>{"CheckOnlyUsb 1\r\n"});
  }
}

// A second curve set beyond 1000 (as a fraction) from one geometry on, and a further curve
// with one such value, are not kept; what came before is.
TEST_F(BykMacDialogTest, OverflowingCurvesAreDropped) {
  ::instruments::sim::ScriptedBykUsb device(BYKUSBCOM_STANDIN);
  Script(device);
  std::string second;
  for (int g = 0; g < 6; ++g) {
    // 150000 percent is the fraction 1500 and exceeds the limit of 1000. It sits in the middle of
    // geometry 3, so the bands before it must be dropped too, along with geometries 4 and 5.
    for (int b = 0; b < 31; ++b) second += g == 3 && b == 12 ? "150000.0\t" : "40.0\t";
  }
  device.SetAnswer("B4 01", second);
  device.SetAnswer("B1 01", ::instruments::sim::BykPercentList(12.0) + "\t");
  std::string extra = ::instruments::sim::BykPercentList(12.0) + "\t";
  // Replaces the first cell up to its tab with 200000 percent, the fraction 2000; one such value
  // discards the whole curve.
  extra.replace(0, extra.find('\t'), "200000");
  device.SetAnswer("B2 01", extra);
  // Slot 1 reads no pictures, which keeps this run to the spectra.
  core::BykMacResult.SlotIndex = 1;
  CZQMeasureDialogByk dialog;
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    const core::BykMacRunRecordType& run = core::BykMacRunRecord;
    EXPECT_DOUBLE_EQ(run.SecondSpectra[2][12], 0.40);
    EXPECT_GT(run.SecondLab[2][0], 0.0);
    for (int g = 3; g < 6; ++g) {
      for (int b = 0; b < 31; ++b) EXPECT_EQ(run.SecondSpectra[g][b], 0.0) << g << " " << b;
      for (int c = 0; c < 3; ++c) EXPECT_EQ(run.SecondLab[g][c], 0.0) << g;
    }
    EXPECT_DOUBLE_EQ(run.ExtraCurves[0][30], 0.12);
    for (int b = 0; b < 31; ++b) EXPECT_EQ(run.ExtraCurves[1][b], 0.0) << b;
    d.CloseBox();
  });
}

// No scripted device is constructed here, so the run ends at phase 0 and the window still opens to
// report it.
TEST_F(BykMacDialogTest, WithoutTheLibraryTheStatusLineSaysNoCommunication) {
  testkit::Prompts prompts;
  ::instruments::BykMacDialog().Install(std::make_shared<BykMacDialogRunner>());
  testkit::OnNextModal([&](testkit::Driver& d) {
    EXPECT_EQ(core::BykMacRunRecord.Phase, 0);
    EXPECT_EQ(core::BykMacRunRecord.StatusStep, 6);
    // Red text on black somewhere along the status line.
    bool red = false;
    // Searches an area for the exact text colour, since where the strokes fall depends on the
    // font.
    for (int x = 10; x < 400 && !red; ++x) {
      for (int y = 2; y < 20 && !red; ++y) red = d.Pixel(kBykMacStatusLine, x, y) == gfx::RGB(255, 50, 50);
    }
    EXPECT_TRUE(red);
    d.Click(ui::IDOK);
  });
  // OK after a run that read no spectra hands nothing over.
  EXPECT_EQ(::instruments::MeasureWithBykMacDialog(2), -1);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[2].load(), 0);
  EXPECT_EQ(prompts.Count(), 0u);
}

// Models 28 to 30 read through the device object this window's class owns: it has none, so
// the reading says "Not Plugged" and leaves the slot as it was, without opening the window.
TEST_F(BykMacDialogTest, TheDeviceObjectOwnerHasNoDeviceSoAReadingIsNotPlugged) {
  testkit::Prompts prompts;
  ::instruments::DialogDevices().Install(std::make_shared<BykMacDeviceObjects>());
  // The marker value shows that the slot was left alone. The owner object is reset within the test
  // because TearDown resets only the other one, BykMacDialog.
  core::MeasurementBuffer.Slots[3][0][0] = 0.25;
  EXPECT_EQ(::instruments::MeasureWithDialogDevice(3, 0), -1);
  ::instruments::DialogDevices().Reset();
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Not Plugged"});
  EXPECT_EQ(core::MeasurementBuffer.Slots[3][0][0], 0.25);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[3].load(), 0);
}

}  // namespace
}  // namespace gui::instruments
