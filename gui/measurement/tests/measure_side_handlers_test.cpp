// The measurement window's instrument picture and values panel per model (drawn into a
// recording canvas), the Micro Tri Effect pictures, and the side handlers driven headless: the
// explanation zones of a right double click, the BYK-mac file list of a left double click,
// the simulations' OK, the colour-difference inputs, the CG output, the VR file setting, the
// export's file names, "Detail" and the copy from the counterpart.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "appearance/cg/cg_output.h"
#include "core/colour/cielab.h"
#include "core/data/global_objects.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/image_stores.h"
#include "core/data/settings_block.h"
#include "core/data/state/data_file_picker.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measure_side_inputs.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/state/vexa_view_state.h"
#include "core/data/work_tables.h"
#include "gui/appearance/simulation_dialog.h"
#include "gui/colordiff/colour_diff_dialog.h"
#include "gui/images/topography_dialog.h"
#include "gui/measurement/measure_dialog.h"
#include "gui/measurement/measure_value_panels.h"
#include "gui/measurement/vexa_measure_dialog.h"
#include "gui/simulation/graph/appearance_simulate_dialog.h"
#include "instruments/device_ports.h"
#include "instruments/instrument_models.h"
#include "instruments/reader_thread.h"
#include "platform/fs/fs.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/gfx/resources.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::measurement {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;

// One text of a recorded painter with the text colour it was drawn in.
struct Text {
  // `call` keeps the whole recorded TextOut call, position and quotes included. `colour` is the
  // argument of the last SetTextColor call before it, or empty when the text was drawn before the
  // first such call.
  std::string call, colour;
};
// Replays the recorded calls in order and carries the current text colour along, so each text gets
// the colour in force at the moment it was drawn. Calls of other kinds are skipped.
std::vector<Text> TextsOf(const gfx::Canvas& dc) {
  std::vector<Text> out;
  std::string colour;
  for (const std::string& c : dc.Calls()) {
    // The prefix is 13 characters long, and 14 leaves off the closing bracket as well:
    // "SetTextColor(RGB(0,255,0))" has 26 characters, so 12 are kept, "RGB(0,255,0)".
    if (c.rfind("SetTextColor(", 0) == 0) colour = c.substr(13, c.size() - 14);
    if (c.rfind("TextOut(", 0) == 0) out.push_back({c, colour});
  }
  return out;
}
// The colour of the text drawn at (x, y) as `text`; nullopt when no such text was drawn.
std::optional<std::string> ColourOf(const std::vector<Text>& texts, int x, int y, const std::string& text) {
  // Rebuilds the recorded call and compares it whole, so a text one pixel off, or with one space
  // more, counts as not drawn. The text must be given as the recorder writes it, which doubles
  // backslashes.
  const std::string call = "TextOut(" + std::to_string(x) + "," + std::to_string(y) + ",\"" + text + "\")";
  for (const Text& t : texts)
    if (t.call == call) return t.colour;
  return std::nullopt;
}
// Searches the whole call and not just the drawn words, so a part such as "TextOut(20,159," asks
// whether anything was drawn at that position.
bool AnyTextContains(const std::vector<Text>& texts, const std::string& part) {
  for (const Text& t : texts)
    if (t.call.find(part) != std::string::npos) return true;
  return false;
}

// The geometry load takes no argument, so the model is stored first for it to work from. Code that
// reads SlotGeometryCount() or the working geometry for a model has to come after this call.
void SetModel(int model) {
  core::CurrentInstrumentModel = model;
  instruments::LoadInstrumentGeometry();
}

// The panels read global state that outlives a test. The fixtures run this before and after each
// test, so values left by one cannot switch on a block in the next. Tests with a table of cases
// also run it between cases.
void ResetPanelState() {
  core::ClearMeasurementResult();
  core::ClearMeasurementSlotValues();
  std::memset(core::ImageExposureTable, 0, sizeof core::ImageExposureTable);
  std::memset(core::DatSideBuffer, 0, sizeof core::DatSideBuffer);
  std::fill(std::begin(core::ProfilerValues), std::end(core::ProfilerValues), 0.0f);
  core::VrFilePath.clear();
  core::SurfaceResult.gloss60 = 0;
  core::MeasureConditions.MeasureType = 0;
  std::fill(std::begin(core::SampleImageState), std::end(core::SampleImageState), 0);
}

class ValuesPanel : public ::testing::Test {
 protected:
  void SetUp() override { ResetPanelState(); }
  void TearDown() override {
    ResetPanelState();
    SetModel(0);
  }
  // Sets the global model and passes the same number to the painter, so the geometry rows and the
  // model's block belong together. It reloads the geometry, so changes made by hand to the working
  // geometry do not belong before it.
  std::vector<Text> Paint(int model, bool vexa) {
    SetModel(model);
    auto dc = gfx::Canvas::Recording({600, 300});
    PaintValuesPanel(*dc, {600, 300}, model, vexa);
    return TextsOf(*dc);
  }
};

TEST_F(ValuesPanel, BykMacBlockShowsEffectsTheirSpreadAndTheCameraFigures) {
  // With this measure type the effect table and the camera figures are drawn. The next test shows
  // that types 0, 2 and 5 leave both out.
  core::MeasureConditions.MeasureType = 3;
  core::TextureValues& r = core::MeasurementResult.TextureValues;
  // By meaning: S_G, S_i, S_a per angle.
  r[core::kTextureSg15] = 1.25f, r[core::kTextureSi15] = 2.5f, r[core::kTextureSa15] = 3.75f;
  r[core::kTextureSg45] = 4.0f, r[core::kTextureG] = 9.5f;
  // Two slots measured S_G 15; the spread is the larger distance. An unmeasured slot (0) has none.
  core::SlotEffectValues[0][core::kTextureSg15] = 1.0f;
  // The result is 1.25 and the slots hold 1.0 and 2.0, so the distances are 0.25 and 0.75 and the
  // panel shows 0.75. Had the slots left at 0 been counted, the spread would be 1.25. For G, 9.5
  // against 9.0 gives 0.50.
  core::SlotEffectValues[3][core::kTextureSg15] = 2.0f;
  core::SlotEffectValues[1][core::kTextureG] = 9.0f;
  for (int m = 0; m < 4; ++m) {
    // Each m is one camera row, 16 pixels below the one before: m = 3 gives 400, 13.25 and 1.5 at
    // y = 175. The value 13.25 is exact in binary, so with one decimal the tie goes to the even
    // digit and 13.2 is shown, just as 10.25 becomes 10.2.
    core::ImageExposureTable[0][m] = 100.0f * (m + 1);
    core::ImageExposureTable[1][m] = 10.25f + m;
    core::ImageExposureTable[2][m] = 0.5f * m;
  }
  platform::text::CopyToField("PANEL-7", core::MeasurementResult.FurtherTexts[0]);
  // Both models and both windows must draw the same block at the same places, so one set of
  // expectations serves the four combinations and `where` names the failing one.
  for (int model : {12, 13}) {
    for (bool vexa : {false, true}) {
      const auto t = Paint(model, vexa);
      const std::string where = std::to_string(model) + (vexa ? " vexa" : "");
      // Comparing the optional with a colour fails when the text is missing as well as when its
      // colour differs. The checks with EXPECT_TRUE ask just for the text at its place and leave
      // the colour open.
      EXPECT_EQ(ColourOf(t, 20, 111, "     S_G    S_i    S_a"), "RGB(70,180,180)") << where;
      EXPECT_TRUE(ColourOf(t, 20, 127, "15:  1.25   2.50   3.75")) << where;
      EXPECT_TRUE(ColourOf(t, 20, 143, "45:  4.00   0.00   0.00")) << where;
      EXPECT_TRUE(ColourOf(t, 20, 175, " G:  9.50")) << where;
      EXPECT_EQ(ColourOf(t, 20, 215, "15:  0.75   0.00   0.00"), "RGB(80,120,80)") << where;
      EXPECT_TRUE(ColourOf(t, 20, 263, " G:  0.50")) << where;
      EXPECT_EQ(ColourOf(t, 200, 111, "  ExT.  Pos.   DC "), "RGB(150,150,70)") << where;
      EXPECT_TRUE(ColourOf(t, 200, 127, "   100  10.2   0.0")) << where;
      EXPECT_TRUE(ColourOf(t, 200, 175, "   400  13.2   1.5")) << where;
      EXPECT_EQ(ColourOf(t, 160, 266, "PANEL-7"), "RGB(20,250,100)") << where;
    }
  }
}

TEST_F(ValuesPanel, BykMacWithoutImageMeasureTypeShowsOnlyGeometriesAndTheName) {
  platform::text::CopyToField("NAME", core::MeasurementResult.FurtherTexts[0]);
  // An exposure is present on purpose: the camera figures must stay away because of the measure
  // type, not because there is nothing to show.
  core::ImageExposureTable[0][0] = 55;
  for (int type : {0, 2, 5}) {
    core::MeasureConditions.MeasureType = type;
    const auto t = Paint(12, false);
    EXPECT_FALSE(AnyTextContains(t, "S_G")) << type;
    EXPECT_FALSE(AnyTextContains(t, "ExT.")) << type;
    EXPECT_TRUE(ColourOf(t, 160, 266, "NAME")) << type;
    EXPECT_TRUE(ColourOf(t, 10, 3, "Thi  Phi   Tho  Pho")) << type;
  }
}

TEST_F(ValuesPanel, MicroTriEffectShowsExtOfTwoAnglesAndNoCameraFigures) {
  core::MeasureConditions.MeasureType = 1;
  core::TextureValues& r = core::MeasurementResult.TextureValues;
  // The effect values are stored in the same array as for the BYK-mac, but for this model the 75
  // degree places S_G and S_a carry the Ext figures of the first and second row.
  r[core::kTextureSg15] = 1, r[core::kTextureSg45] = 2;
  r[core::kTextureSg75] = 123.5f, r[core::kTextureSa75] = 67.25f;  // the Ext values of 15 and 45 degrees
  const auto t = Paint(41, false);
  EXPECT_TRUE(ColourOf(t, 20, 111, "     S_G    S_i    S_a     Ext"));
  EXPECT_TRUE(ColourOf(t, 20, 127, "15:  1.00   0.00   0.00   123.50"));
  EXPECT_TRUE(ColourOf(t, 20, 143, "45:  2.00   0.00   0.00    67.25"));
  // The rows lie 16 pixels apart, at 127 and 143, so a third row would start at y = 159.
  EXPECT_FALSE(AnyTextContains(t, "TextOut(20,159,"));  // no 75 degree row
  EXPECT_FALSE(AnyTextContains(t, " G:"));
  EXPECT_FALSE(AnyTextContains(t, "ExT."));
}

TEST_F(ValuesPanel, Spectra2AndCm36dgBlocksComeFromTheirOwnFigures) {
  const float guide[3] = {12.5f, 3.25f, 7.0f};
  // The panel reads these three floats out of a raw side buffer, so they are copied in as bytes at
  // the offset it uses. The order is gloss, Fl, woFl.
  std::memcpy(core::DatSideBuffer + core::kGuideValuesOffset, guide, sizeof guide);
  // Each value is its index plus one, so a number on the panel tells which entry it came from: "R
  // :  4.00" is entry 3 and "mA   : 15.00" is entry 14. Two swapped entries would show at once.
  for (int i = 0; i < core::kProfilerValueCount; ++i) core::ProfilerValues[i] = static_cast<float>(i + 1);
  core::SurfaceResult.gloss60 = 88.75f;
  // The result's own gloss edit value is not what the CM36-dG block shows.
  core::MeasurementResult.SurfaceValues[0] = 5.0f;

  auto t = Paint(43, false);
  EXPECT_EQ(ColourOf(t, 10, 111, "Gloss: 12.50  Fl:  3.25  woFl:  7.00"), "RGB(100,200,200)");

  t = Paint(44, false);
  EXPECT_EQ(ColourOf(t, 10, 111, "Cn:  1.00  Cs:  2.00  Ca:  3.00"), "RGB(100,200,200)");
  EXPECT_TRUE(ColourOf(t, 10, 127, "R :  4.00  Rc:  5.00  Rh:  6.00  Rv:  7.00"));
  EXPECT_TRUE(ColourOf(t, 10, 143, "Hs:  8.00  FF:  9.00"));
  EXPECT_EQ(ColourOf(t, 10, 199, "CsMin: 10.00  CsMax: 11.00  CsDev: 12.00"), "RGB(100,200,100)");
  EXPECT_TRUE(ColourOf(t, 10, 215, "mRc  : 13.00  mPd  : 14.00  mA   : 15.00"));
  EXPECT_FALSE(AnyTextContains(t, "VR File"));  // none chosen
  // The path has single backslashes. The recorder writes them doubled inside the quoted text,
  // which is why the expected string below has four in the source for each one.
  core::VrFilePath = "c:\\data\\vr.csv";
  t = Paint(44, false);
  EXPECT_EQ(ColourOf(t, 10, 271, "VR File:c:\\\\data\\\\vr.csv"), "RGB(200,100,200)");

  t = Paint(45, false);
  EXPECT_EQ(ColourOf(t, 10, 111, "Gloss: 88.75"), "RGB(100,200,200)");
}

TEST_F(ValuesPanel, VexaWindowShowsNoBlockForModels41To45) {
  // Fills the figures that the standard window's blocks draw from, so that a block missing in the
  // Vexa window is missing because of the window and not for lack of data.
  core::MeasureConditions.MeasureType = 3;
  core::MeasurementResult.TextureValues[0] = 1;
  core::SurfaceResult.gloss60 = 50;
  core::VrFilePath = "vr.csv";
  platform::text::CopyToField("NAME", core::MeasurementResult.FurtherTexts[0]);
  for (int model : {41, 42, 43, 44, 45}) {
    const auto standard = Paint(model, false);
    const auto vexa = Paint(model, true);
    // Read after Paint(), which loaded this model's geometry; taken earlier, it would be the count
    // of the model before.
    const int rows = core::SlotGeometryCount();
    // Two headers and two texts per geometry row, nothing else.
    EXPECT_EQ(vexa.size(), static_cast<std::size_t>(2 + 2 * rows)) << model;
    // The standard window draws the same geometry rows plus its block, so it must have more texts.
    // This guards the count above against a panel that draws no block in either window.
    EXPECT_GT(standard.size(), vexa.size()) << model;
  }
}

TEST_F(ValuesPanel, GeometryRowsShowAspecularAngleAndStoredLabWithoutSpectra) {
  // The model is set before the angles are changed, and the panel is painted directly instead of
  // through Paint(), because that helper loads the model's geometry once more after the changes.
  SetModel(12);
  auto& w = core::SettingsBlock.WorkingGeometry;
  // Light coming in at -45 degrees is mirrored at +45, and the row shows the distance of the
  // detector from there: 45 - 30 = 15 in the first row, 45 - (-65) = 110 in the second.
  w.IncidenceTheta[0] = -45, w.DetectionTheta[0] = 30;
  w.IncidenceTheta[1] = -45, w.DetectionTheta[1] = -65;
  // The spectra stay empty, so the first row must take this stored Lab as it is. The second
  // geometry has neither, and its row is still drawn, with zeros.
  core::ResultLab[0][0] = 50.25, core::ResultLab[0][1] = -3.5, core::ResultLab[0][2] = 4.0;
  auto dc = gfx::Canvas::Recording({600, 300});
  PaintValuesPanel(*dc, {600, 300}, 12, false);
  const auto t = TextsOf(*dc);
  EXPECT_TRUE(ColourOf(t, 150, 16, " 15: 50.25  -3.50   4.00"));
  EXPECT_TRUE(ColourOf(t, 150, 30, "110:  0.00   0.00   0.00"));
}

// The slot panel and the spectral plot, drawn into a recording canvas 400 x 240 (a row of 30).
class SlotAndSpectralPanels : public ::testing::Test {
 protected:
  // Puts the slot panel and the plot in a known state: no slot in use, the first slot current, two
  // geometries of 31 bands for the curves and three measured angles for the deviations.
  void SetUp() override {
    ResetPanelState();
    std::fill(std::begin(core::SlotUse), std::end(core::SlotUse), 0);
    // Another window's test may leave the calibration mode on, which draws the steps instead.
    core::DeviceOperationCode = 0;
    core::CurrentSlot = 0;
    core::MeasureConditions.GeometryCount = 2;
    core::MeasureConditions.InstrumentBandCount = 31;
    core::MeasureConditions.MeasuredGeometryCount = 3;
  }
  // Undoes what these tests change beyond the panel state, above all the calibration flags and the
  // operation code, which would make a slot panel painted later show calibration steps.
  void TearDown() override {
    ResetPanelState();
    std::fill(std::begin(core::SlotUse), std::end(core::SlotUse), 0);
    core::MeasureConditions = conditions_;
    core::DeviceOperationCode = 0;
    core::CurrentSlot = 0;
    for (auto& done : core::CalibrationDone) done = 0;
    core::Cm36dgMeasurementType = 0;
  }
  // Marks a slot as measured with the given grade and use and fills its ten geometries with one
  // flat reflectance, as a fraction: 0.8 is 80 percent. Grade 0 leaves the slot empty although its
  // spectra hold values.
  static void Measure(int slot, int grade, int use, double reflectance) {
    core::MeasurementBuffer.SlotFilled[slot].store(grade);
    core::SlotUse[slot] = use;
    for (int g = 0; g < 10; ++g) core::MeasurementBuffer.Slots[slot][g].fill(reflectance);
  }
  static std::vector<std::string> SlotCalls(int model, bool vexa = false) {
    auto dc = gfx::Canvas::Recording({400, 240});
    PaintSlotPanel(*dc, {400, 240}, model, vexa);
    return dc->Calls();
  }
  static bool Has(const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  }
  // The call that fills the small use box at the right end of a slot's row. For slot 0 on the 400
  // x 240 canvas it runs from x 376 to 392 and from y 29 to 45. The fractions are cut off, not
  // rounded, so 29.1 gives 29 and 45.3 gives 45.
  static std::string UseBox(int slot, const char* colour) {
    return "FillSolidRect(" + std::to_string(static_cast<int>(0.94 * 400)) + "," +
           std::to_string(static_cast<int>((slot + 0.97) * 30)) + "," + std::to_string(static_cast<int>(0.98 * 400)) +
           "," + std::to_string(static_cast<int>((slot + 1.51) * 30)) + "," + colour + ")";
  }
  // Copied when the fixture is constructed, which happens anew for each test and before SetUp
  // changes the record; TearDown puts it back.
  core::MeasureConditionsRecord conditions_ = core::MeasureConditions;
};

TEST_F(SlotAndSpectralPanels, SlotRowsShowTheirDeviationsGradeAndUse) {
  Measure(0, 1, 1, 0.3);
  Measure(1, 4, 1, 0.3);  // the worst slot
  Measure(2, 2, 2, 0.3);  // excluded with a click: its figures stay
  Measure(4, 3, 1, 0.3);
  // With three measuring angles the row shows the maximum 0.90, the minimum 0.20 and the mean (0.2
  // + 0.9 + 0.4) / 3 = 0.50.
  const double deviations[3] = {0.2, 0.9, 0.4};
  for (int k = 0; k < 3; ++k) core::SlotDeviation[0][k] = core::SlotDeviation[2][k] = deviations[k];
  // MeasuredGeometryCount is 3, so index 3 must be left out. If it were counted, the maximum would
  // be 5.00 and the mean 1.63.
  core::SlotDeviation[0][3] = 5.0;  // beyond the measuring angles
  // The current slot's frame runs from 2.92 to 3.53 rows of 30 pixels, which is y 87 to 105. The
  // slot is also excluded, so this shows that the frame does not depend on the slot's use.
  core::CurrentSlot = 2;
  const auto calls = SlotCalls(0);
  // Painted a second time, because the boxes and the frame are looked up in the raw calls while
  // the texts are looked up together with their colours.
  auto dc = gfx::Canvas::Recording({400, 240});
  PaintSlotPanel(*dc, {400, 240}, 0, false);
  const auto t = TextsOf(*dc);
  EXPECT_EQ(ColourOf(t, 4, 3, "       max.   min.   ave."), "RGB(0,255,0)");
  // Text colour and box colour are separate signals. Slot 4 with grade 3 has red text but a green
  // box, slot 1 with grade 4 is red in both, and the excluded slot 2 has its own greys. Slots 3
  // and 6 were not measured and show zeros in grey beside a black box.
  struct Row {
    int slot;
    const char* text;
    const char* colour;
    const char* box;  // nullptr: not filled
  } rows[] = {
      {0, "  01:  0.90   0.20   0.50", "RGB(0,255,255)", "RGB(0,255,0)"},
      {1, "  02:  0.00   0.00   0.00", "RGB(255,0,0)", "RGB(255,0,0)"},
      {2, "  03:  0.90   0.20   0.50", "RGB(180,140,140)", "RGB(70,70,70)"},
      {3, "  04:  0.00   0.00   0.00", "RGB(100,100,100)", "RGB(0,0,0)"},
      {4, "  05:  0.00   0.00   0.00", "RGB(255,0,0)", "RGB(0,255,0)"},
      {6, "  07:  0.00   0.00   0.00", "RGB(100,100,100)", "RGB(0,0,0)"},
  };
  // Slot numbers are shown counted from 1, and the row of slot n starts at (n + 1) * 30, because
  // the heading takes the first row.
  for (const Row& row : rows) {
    EXPECT_EQ(ColourOf(t, 4, (row.slot + 1) * 30, row.text), row.colour) << row.slot;
    EXPECT_TRUE(Has(calls, UseBox(row.slot, row.box))) << row.slot;
  }
  // The frame surrounds the current slot's row.
  EXPECT_TRUE(Has(calls, "Rectangle(4," + std::to_string(static_cast<int>(2.92 * 30)) + ",396," +
                             std::to_string(static_cast<int>(3.53 * 30)) + ")"));
}

TEST_F(SlotAndSpectralPanels, CalibrationModeShowsTheInstrumentsSteps) {
  // Operation code 1 makes the slot panel show the instrument's calibration steps in place of the
  // slot rows; CurrentSlot then tells which step comes next.
  core::DeviceOperationCode = 1;
  auto texts = [](int model, bool vexa = false) {
    auto dc = gfx::Canvas::Recording({400, 240});
    PaintSlotPanel(*dc, {400, 240}, model, vexa);
    return TextsOf(*dc);
  };
  // The CM36-dG: three numbered steps in reflectance, two in transmittance, its next step framed.
  core::CurrentSlot = 1;
  auto t = texts(45);
  EXPECT_EQ(ColourOf(t, 4, 3, " ----CALIBRATION MODE----"), "RGB(200,200,70)");
  EXPECT_TRUE(ColourOf(t, 4, 63, "2:WHITE CALIB.(SET WHITE TILE)"));
  EXPECT_TRUE(ColourOf(t, 4, 93, "3:GLOSS CALIB.(SET GLOSS TILE)"));
  // Step 1, counted from 0, is framed from y 57 to 75, around the text of the second step at y =
  // 63.
  EXPECT_TRUE(Has(SlotCalls(45), "Rectangle(4," + std::to_string(static_cast<int>(1.92 * 30)) + ",396," +
                                     std::to_string(static_cast<int>(2.53 * 30)) + ")"));
  core::Cm36dgMeasurementType = 1;
  t = texts(45);
  // The heading and two steps. The gloss step belongs to reflectance alone.
  EXPECT_EQ(t.size(), 3u);
  EXPECT_FALSE(AnyTextContains(t, "GLOSS"));
  EXPECT_TRUE(texts(45, true).empty()) << "the Vexa window shows no CM36-dG steps";

  // The CM-3600d after its first step frames the line of the second.
  t = texts(25);
  // CurrentSlot is still 1, but the second step of this instrument stands lower in its
  // instructions, at y = 123. Its frame therefore runs from y 117 to 135, not along row 1 as for
  // the CM36-dG.
  EXPECT_TRUE(ColourOf(t, 4, 123, "  2:WHITE CALIBRATION"));
  EXPECT_TRUE(Has(SlotCalls(25), "Rectangle(4," + std::to_string(static_cast<int>(3.92 * 30)) + ",396," +
                                     std::to_string(static_cast<int>(4.53 * 30)) + ")"));

  // The i7 colours its two steps by their flags and draws no frame.
  core::CalibrationDone[0] = 1;
  core::CalibrationDone[1] = 0;
  // The steps take their colours from CalibrationDone, green for done and red for still open, and
  // not from CurrentSlot, which is still 1 here. The line between them keeps the yellow of the
  // instructions.
  t = texts(9);
  EXPECT_EQ(ColourOf(t, 4, 33, "  [1]:WHITE CALIB."), "RGB(20,250,20)");
  EXPECT_EQ(ColourOf(t, 4, static_cast<int>(3.2 * 30) + 3, "  [2]:ZERO CALIB."), "RGB(250,20,20)");
  EXPECT_EQ(ColourOf(t, 4, static_cast<int>(1.7 * 30) + 3, "      (Plezse Set"), "RGB(200,200,70)");
  EXPECT_EQ(t.size(), 9u);
  // rfind with start 0 returns 0 when the call begins with "Rectangle(", so anything but 0 means
  // that this call is no frame.
  for (const std::string& c : SlotCalls(9)) EXPECT_NE(c.rfind("Rectangle(", 0), 0u) << c;

  // An instrument without instructions, and any other operation code, leave the pane black.
  EXPECT_TRUE(texts(0).empty());
  // The same model drew its steps under code 1, so an empty pane here comes from the operation
  // code.
  core::DeviceOperationCode = 2;
  EXPECT_TRUE(texts(45).empty());
  for (const std::string& c : SlotCalls(45)) EXPECT_NE(c.rfind("Rectangle(", 0), 0u) << c;
}

TEST_F(SlotAndSpectralPanels, SpectralFullScaleIsTheFirstStepAtOrAboveTheLargestReflectance) {
  // The values are in percent. A largest value of 0 means there is nothing to scale by and gives
  // the full 500, not the smallest step. A value equal to a step stays on it, so 80 gives 80 and
  // 80.01 gives 100, and above the last step the scale stays at 500.
  struct Case {
    double largest, full;
  } cases[] = {{0, 500}, {0.001, 10}, {10, 10}, {50.5, 80}, {80, 80}, {80.01, 100}, {499, 500}, {500, 500}, {520, 500}};
  for (const Case& c : cases) EXPECT_EQ(SpectralFullScale(c.largest), c.full) << c.largest;
}

TEST_F(SlotAndSpectralPanels, SpectralPlotScalesByTheMeasuredSlotsOnly) {
  // Paints the plot on a fresh canvas and returns its calls; the full scale that the painter chose
  // comes back through the reference.
  auto plot = [](double& full) {
    auto dc = gfx::Canvas::Recording({500, 410});
    full = PaintSpectralPlot(*dc, {500, 410});
    return dc->Calls();
  };
  // Lines drawn with the pen of that colour.
  auto lines = [](const std::vector<std::string>& calls, const std::string& colour) {
    std::vector<std::string> out;
    std::string pen;
    for (const std::string& c : calls) {
      if (c.rfind("SelectPen(", 0) == 0) pen = c;
      if (c.rfind("LineTo(", 0) == 0 && pen.find(colour) != std::string::npos) out.push_back(c);
    }
    return out;
  };
  double full = 0;
  auto calls = plot(full);  // nothing measured, no result
  EXPECT_EQ(full, 500);
  EXPECT_TRUE(Has(calls, "TextOut(0,-2,\"SCALE:500.0\")"));
  EXPECT_TRUE(lines(calls, "RGB(150,150,150)").empty());
  EXPECT_TRUE(lines(calls, "RGB(220,220,0)").empty());
  // These lines do not depend on data: all 14 + 9 are there although nothing is measured, while
  // the grey and yellow curves are missing.
  EXPECT_EQ(lines(calls, "RGB(50,50,200)").size(), 14u + 9u);

  Measure(0, 1, 1, 0.8);
  // If this slot counted, its 95 percent would push the scale from 80 to 100, and the grey
  // segments below would double from 60 to 120.
  Measure(3, 0, 0, 0.95);  // an empty slot counts for nothing
  calls = plot(full);
  EXPECT_EQ(full, 80);
  EXPECT_TRUE(Has(calls, "TextOut(0,-2,\"SCALE:80.0\")"));
  auto grey = lines(calls, "RGB(150,150,150)");
  EXPECT_EQ(grey.size(), 2u * 30u);  // one slot, two geometries
  // Full scale is 250 units high with y growing upwards, and one band is 15 units wide. The slot's
  // 80 percent on a scale of 80 therefore reaches y = 250 at the second band.
  EXPECT_EQ(grey.front(), "LineTo(15,250)");

  // Above 500 percent: the last step, and the curves run on above the plot.
  Measure(0, 2, 1, 5.2);
  // Just the first geometry gets a spectrum, yet curves for both geometries are expected below:
  // once there is a result, each of its geometries is drawn, an empty one along zero.
  for (int b = 0; b < 31; ++b) core::MeasurementResult.Spectra[0][b] = 0.4;
  calls = plot(full);
  EXPECT_EQ(full, 500);
  // 520 percent on the scale of 500 gives 250 * 520 / 500 = 260, so the curve is not cut off at
  // the top of the plot.
  EXPECT_EQ(lines(calls, "RGB(150,150,150)").front(), "LineTo(15,260)");
  const auto result = lines(calls, "RGB(220,220,0)");
  // Ends the test when the curves are missing, since front() on an empty vector is undefined. The
  // first point below is 250 * 40 / 500 = 20.
  ASSERT_EQ(result.size(), 2u * 30u);
  EXPECT_EQ(result.front(), "LineTo(15,20)");
}

TEST(InstrumentPicture, TablePicksThePictureOfEachModel) {
  // An id of 0 stands for no picture; model numbers outside the table, such as -1 and 46, give it
  // too. The Vexa window has a narrower choice: it shares the pictures of models 0 and 41, but
  // models 43 and 45 have one in the standard window alone.
  struct Case {
    int model;
    bool vexa;
    int id;
  };
  const Case cases[] = {{0, false, 134},  {11, false, 134},  {31, false, 134},  {1, false, 142},  {12, false, 216},
                        {13, false, 216}, {25, false, 2286}, {28, false, 337},  {30, false, 337}, {41, false, 2288},
                        {43, false, 432}, {44, false, 433},  {45, false, 2290}, {2, false, 0},    {7, false, 0},
                        {-1, false, 0},   {46, false, 0},    {41, true, 2288},  {36, true, 2289}, {37, true, 0},
                        {40, true, 0},    {43, true, 0},     {45, true, 0},     {0, true, 134}};
  for (const Case& c : cases)
    EXPECT_EQ(InstrumentPictureResource(c.model, c.vexa), c.id) << c.model << (c.vexa ? " vexa" : "");
}

TEST(InstrumentPicture, PaneShowsThePictureAndStaysWhiteWithoutOne) {
  // An installation's own bitmap registered before stays; the others are drawn plates.
  gfx::Image own = gfx::Image::Create(20, 20);
  own.Fill(gfx::RGB(200, 0, 0));
  // Must come before RegisterInstrumentPictures(), which keeps a resource that is already there.
  // In the other order this would not test that rule.
  gfx::RegisterResource(142, own);
  RegisterInstrumentPictures();
  ASSERT_TRUE(gfx::LoadResource(2286));
  EXPECT_EQ(gfx::LoadResource(2286)->Width(), 298);

  const auto paint = [](int model, bool vexa) {
    gfx::Image pane = gfx::Image::Create(120, 80);
    // Filled with blue, a colour the painter has no use for, so a white pixel later proves that
    // the pane was cleared and not merely left alone.
    pane.Fill(gfx::RGB(0, 0, 255));
    {
      // The canvas lives in its own block so that it is gone, with its drawing finished, before
      // the pane is returned and its pixels are read.
      gfx::Canvas dc(pane);
      PaintInstrumentPicture(dc, {120, 80}, model, vexa);
    }
    return pane;
  };
  // Stops at the first pixel that is not pure white; being true for the whole image means that no
  // picture was drawn.
  const auto white_everywhere = [](const gfx::Image& img) {
    for (int y = 0; y < img.Height(); ++y)
      for (int x = 0; x < img.Width(); ++x)
        if (img.GetPixel(x, y) != gfx::RGB(255, 255, 255)) return false;
    return true;
  };
  gfx::Image own_pane = paint(1, false);
  // The bitmap measures 20 x 20, so (5,5) lies on it. The white pixel at (50,50) shows that it is
  // drawn in its own size and not stretched over the pane.
  EXPECT_EQ(own_pane.GetPixel(5, 5), gfx::RGB(200, 0, 0));
  EXPECT_EQ(own_pane.GetPixel(50, 50), gfx::RGB(255, 255, 255));  // beyond the small bitmap
  EXPECT_FALSE(white_everywhere(paint(25, false)));
  EXPECT_NE(paint(25, false).GetPixel(60, 60), paint(25, false).GetPixel(1, 1)) << "a plate, not a flat fill";
  EXPECT_TRUE(white_everywhere(paint(2, false)));
  EXPECT_TRUE(white_everywhere(paint(45, true)));
}

// A drawn plate's name stays in the corner the measuring window's pane shows, also the
// longest names (set on two lines, the part in brackets below).
TEST(InstrumentPicture, APlatesNameStaysInTheCornerASmallPaneShows) {
  // Registered here as well, so the test does not depend on another one having run before it in
  // the same process.
  RegisterInstrumentPictures();
  for (int id : {134, 294, 302, 2286, 2288}) {  // 2288: "BYK Micro Tricolor(BYK mac CMPTBL)"
    const auto plate = gfx::LoadResource(id);
    ASSERT_TRUE(plate && !plate->IsNull()) << id;
    // The plate's plain background, taken to the right of the area where the name may stand.
    // Pixels that differ from it count as ink.
    const gfx::Color fill = plate->GetPixel(200, 20);
    int inked = 0;
    for (int y = 5; y < 43; ++y) {
      // Ink is counted from x 5 to 151, and one single inked pixel from x 152 to 289 ends the
      // test. The name thus has to be both present and within the corner.
      for (int x = 5; x < 152; ++x) inked += plate->GetPixel(x, y) != fill;
      for (int x = 152; x < 290; ++x) ASSERT_EQ(plate->GetPixel(x, y), fill) << id << " at " << x << "," << y;
    }
    EXPECT_GT(inked, 20) << id << ": the name is drawn";
  }
}

TEST(TriEffectImages, FourCropsWithCaptionsForTheLoadedHolders) {
  // The fifth holder stays a null image although its state below says loaded. Holders 2 and 3 do
  // contain pictures, so if those are missing from the pane it is because of their states.
  gfx::Image holders[5];
  const gfx::Color colours[4] = {gfx::RGB(200, 0, 0), gfx::RGB(0, 200, 0), gfx::RGB(0, 0, 200), gfx::RGB(200, 200, 0)};
  for (int h = 0; h < 4; ++h) {
    holders[h] = gfx::Image::Create(640, 480);
    holders[h].Fill(colours[h]);
  }
  // Positive states are drawn, both 2 and 1; 0 and -1 are not, and their places stay black without
  // a caption.
  const int state[5] = {2, 1, 0, -1, 2};
  std::copy(std::begin(state), std::end(state), core::SampleImageState);
  gfx::Image pane = gfx::Image::Create(700, 500);
  gfx::Canvas dc(pane);
  // The canvas draws into the pane and records its calls at once, so the pixels and the caption
  // colours come from the same painting.
  dc.SetRecording(true);
  PaintTriEffectImages(dc, {700, 500}, holders);
  // The canvas stays alive for its call list, so the drawing is flushed by hand before the pixels
  // are read.
  dc.Flush();
  // Corner of the four crops in the pane, the place of a 640 x 480 block centred in 700 x 500:
  // (700 - 640) / 2 = 30 and (500 - 480) / 2 = 10. The second column and row are probed at x0 +
  // 420 and y0 + 340.
  const int x0 = 30, y0 = 10;
  EXPECT_EQ(pane.GetPixel(x0 + 100, y0 + 100), colours[0]);         // 15 deg. contour
  EXPECT_EQ(pane.GetPixel(x0 + 100, y0 + 340), colours[1]);         // 15 deg. monochromatic
  EXPECT_EQ(pane.GetPixel(x0 + 420, y0 + 100), gfx::RGB(0, 0, 0));  // state 0: not drawn
  EXPECT_EQ(pane.GetPixel(x0 + 420, y0 + 340), gfx::RGB(0, 0, 0));  // cleared
  EXPECT_EQ(pane.GetPixel(x0 - 5, y0 + 100), gfx::RGB(0, 0, 0));    // outside the crops
  const auto t = TextsOf(dc);
  EXPECT_EQ(ColourOf(t, x0, y0 + 5, "15 deg. Contour"), "RGB(240,240,60)");
  EXPECT_TRUE(ColourOf(t, x0, y0 + 245, "15 deg. Monochromatic"));
  EXPECT_FALSE(AnyTextContains(t, "45 deg."));
  std::fill(std::begin(core::SampleImageState), std::end(core::SampleImageState), 0);
}

// --- the window

class SideHandlers : public ::testing::Test {
 protected:
  // Gives each test its own empty drive. Paths such as c:\Data are mapped below the drive root, so
  // files written by the window land in the temporary folder and can be looked up with HostPath().
  void SetUp() override {
    // The process id keeps test programs that run at the same time apart, and the counter does so
    // for the tests within one program.
    static std::atomic<int> counter{0};
    root_ = fs::temp_directory_path() /
            ("orbanth-measure-side-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    fs::create_directories(root_);
    // The old root has to be read before the new one is set, since TearDown restores it from here.
    saved_root_ = platform::fs::DriveRoot();
    platform::fs::SetDriveRoot(root_);
    ResetPanelState();
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65 and the 10-degree observer
    SetModel(12);                                     // no reader thread
  }
  void TearDown() override {
    core::MeasureGraphMode = 0;
    core::SelectedImageAngle = 0;
    ResetPanelState();
    SetModel(0);
    platform::fs::SetDriveRoot(saved_root_);
    // With an error code, remove_all reports a failure instead of throwing, so a file that cannot
    // be deleted does not fail the test.
    std::error_code ec;
    fs::remove_all(root_, ec);
  }
  // Makes a slot count as measured and in use, with the same flat spectrum in all ten geometries.
  // The tests call it once the window is open, so that nothing done on opening can replace the
  // values.
  static void FillSlot(int slot, double value) {
    for (int g = 0; g < 10; ++g) core::MeasurementBuffer.Slots[slot][g].fill(value);
    core::MeasurementBuffer.SlotFilled[slot].store(1);
    core::SlotUse[slot] = 1;
  }

  fs::path root_, saved_root_;
  // Takes the place of message boxes and file questions for the whole test. Texts() lists the
  // messages shown, and Scripted().Records() the questions with their arguments.
  testkit::Prompts prompts;
};

TEST_F(SideHandlers, RightDoubleClickOpensTheExplanationOfItsZone) {
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const gfx::Rect client = dlg.GetClientRect();
    struct Case {
      ui::Point pt;
      int angle, graph_mode;
      const char* caption;  // nullptr: nothing opens
    };
    const Case cases[] = {
        {{323, 8}, 0, 0, "EXPLAIN:MEASURE-1-1"},  // edges belong to the zone
        {{554, 225}, 1, 0, "EXPLAIN:MEASURE-1-2"},
        {{400, 100}, 2, 0, "EXPLAIN:MEASURE-1-3"},
        {{400, 100}, 7, 0, "EXPLAIN:MEASURE-1-3"},  // an angle without a picture keeps the last name
        {{8, 270}, 0, 0, "EXPLAIN:MEASURE-2"},
        {{564, 307}, 0, 0, "EXPLAIN:MEASURE-3-1"},
        {{600, 400}, 0, 1, "EXPLAIN:MEASURE-3-2"},
        {{874, 323}, 0, 0, "EXPLAIN:MEASURE-4"},
        {{564, 8}, 0, 0, "EXPLAIN:MEASURE-5"},
        {{874, 8}, 0, 0, "EXPLAIN:MEASURE-6"},
        {{555, 100}, 0, 0, nullptr},
        {{300, 250}, 0, 0, nullptr},
        {{4, 4}, 0, 0, nullptr},
    };
    for (const Case& c : cases) {
      // Skipped without a failure, so the cases that are run depend on the window's size here.
      if (c.pt.x >= client.Width() || c.pt.y >= client.Height()) continue;  // beyond this window's size
      core::SelectedImageAngle = c.angle;
      core::MeasureGraphMode = c.graph_mode;
      std::string caption;
      if (c.caption) {
        // The script is queued before the click, because the explanation runs modally inside the
        // click and the click does not return until the dialog is closed.
        testkit::OnNextModal([&](testkit::Driver& e) {
          caption = e.dialog().GetWindowText();
          e.Escape();
        });
      }
      // An unexpected explanation has no script: the test kit fails the test then.
      d.RightDoubleClickAt(c.pt);
      if (c.caption) {
        EXPECT_EQ(caption, c.caption) << c.pt.x << "," << c.pt.y;
      }
      // Nothing may be left in the queue: a script still waiting means that the expected
      // explanation did not open, and it would otherwise run in the next dialog.
      EXPECT_EQ(testkit::PendingModalScripts(), 0u) << c.pt.x << "," << c.pt.y;
    }
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(SideHandlers, LeftDoubleClickOpensTheBykMacFileListForModels12To14Only) {
  // Set to another value first, so the 12 read inside the dialog must come from the double click.
  core::DataFilePickerMode = 0;
  // Points relative to the instrument picture: strictly inside opens, its edges do not.
  enum Where { kTopLeft, kBottomRight, kMiddle, kLeftEdge, kBottomEdge };
  struct Case {
    int model;
    Where where;
    bool opens;
  };
  const Case cases[] = {{13, kTopLeft, true},   {12, kBottomRight, true}, {14, kMiddle, true},
                        {13, kLeftEdge, false}, {13, kBottomEdge, false}, {19, kMiddle, false}};
  for (const Case& c : cases) {
    // The model is set before the window is constructed, so the window is built for it.
    SetModel(c.model);
    CZQMeasureDlg dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      // The control's rectangle comes in screen coordinates, while the double click takes client
      // coordinates of the window.
      ui::Rect r = d.Control(kMeasurePicturePane).GetWindowRect();
      d.dialog().ScreenToClient(&r);
      const int mx = (r.left + r.right) / 2, my = (r.top + r.bottom) / 2;
      // The first two points lie one pixel inside opposite corners and still open the list. The
      // last two lie exactly on the left and bottom edges and do not.
      const ui::Point at[] = {
          {r.left + 1, r.top + 1}, {r.right - 1, r.bottom - 1}, {mx, my}, {r.left, my}, {mx, r.bottom}};
      const ui::Point pt = at[c.where];
      int mode = -1;
      std::string caption;
      if (c.opens) {
        testkit::OnNextModal([&](testkit::Driver& e) {
          // Read while the list is open, which is the moment the mode matters to it; the value
          // after closing is not part of this check.
          mode = core::DataFilePickerMode;
          caption = e.dialog().GetWindowText();
          e.Click(ui::IDCANCEL);
        });
      }
      d.DoubleClickAt(pt);
      EXPECT_EQ(testkit::PendingModalScripts(), 0u) << c.model;
      if (c.opens) {
        EXPECT_EQ(mode, 12) << c.model;
        EXPECT_EQ(caption, "Reading Data File");
      }
      d.Click(ui::IDCANCEL);
    });
  }
}

TEST_F(SideHandlers, Simulation1OkMarksSlot0AndRecomputesTheMean) {
  // Counts the openings, so that an unchanged result cannot pass because the button did nothing.
  int runs = 0;
  testkit::ModalAnswers answers;
  // Stands in for the simulation dialog: the function runs instead of showing it, and what it
  // returns is taken as the button that closed it.
  answers.Answer(appearance::kSimulation3DialogId, [&] {
    ++runs;
    // What the simulation's OK leaves: its spectra in the result and slot 0, its effect values.
    for (int g = 0; g < 10; ++g) {
      core::MeasurementBuffer.Slots[0][g].fill(0.2);
      core::MeasurementResult.Spectra[g].fill(0.2);
    }
    core::SlotEffectValues[0][0] = 3.0f;
    return static_cast<int>(ui::IDOK);
  });
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    FillSlot(1, 0.4);
    core::SlotEffectValues[1][0] = 5.0f;
    d.Click(kMeasureSimulation1);
    EXPECT_EQ(runs, 1);
    EXPECT_GE(core::MeasurementBuffer.SlotFilled[0].load(), core::kSlotMeasured);
    EXPECT_EQ(core::SlotUse[0], 1);
    // Slot 0 at 0.2 and slot 1 at 0.4 give the mean 0.3. The simulation alone had left 0.2 in the
    // result, so 0.3 shows that the mean was formed again after OK. The effect value goes the same
    // way: (3 + 5) / 2 = 4.
    EXPECT_NEAR(core::MeasurementResult.Spectra[0][0], 0.3, 1e-12);
    EXPECT_NEAR(core::MeasurementResult.Spectra[4][30], 0.3, 1e-12);
    EXPECT_FLOAT_EQ(core::MeasurementResult.TextureValues[0], 4.0f);

    // A cancelled simulation changes nothing.
    answers.Answer(appearance::kSimulation3DialogId, [] { return static_cast<int>(ui::IDCANCEL); });
    // An excluded mark is used as a probe: handling the cancel like an OK would turn it back to 1.
    core::SlotUse[0] = 2;
    d.Click(kMeasureSimulation1);
    EXPECT_EQ(core::SlotUse[0], 2);
    EXPECT_NEAR(core::MeasurementResult.Spectra[0][0], 0.3, 1e-12);
    d.Click(ui::IDCANCEL);
  });
}

// Simulation2 writes no measurement slot: an empty slot 0 stays out of the mean.
TEST_F(SideHandlers, Simulation2OkLeavesAnEmptySlot0OutOfTheMean) {
  testkit::ModalAnswers answers;
  answers.Answer(simulation::kSimulateAppearanceDialogId, [] { return static_cast<int>(ui::IDOK); });
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    FillSlot(1, 0.4);
    d.Click(kMeasureSimulation2);
    EXPECT_EQ(core::SlotUse[0], 0);
    EXPECT_EQ(core::MeasurementBuffer.SlotFilled[0].load(), 0);
    // Counting the empty slot as zeros would give (0 + 0.4) / 2 = 0.2, which is the value that
    // must not appear.
    EXPECT_GT(std::abs(core::MeasurementResult.Spectra[2][10] - 0.2), 1e-6);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(SideHandlers, Simulation1OpensTheSimulationAndReturnMarksNothing) {
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    bool opened = false;
    // Here the real simulation dialog opens, unlike in the tests above that answer in its place,
    // so its title can be checked as well.
    testkit::OnNextModal([&](testkit::Driver& sim) {
      opened = sim.dialog().GetWindowText() == "Simulation";
      sim.Click(ui::IDCANCEL);
    });
    d.Click(kMeasureSimulation1);
    EXPECT_TRUE(opened);
    EXPECT_EQ(core::SlotUse[0], 0);
    EXPECT_EQ(core::MeasurementBuffer.SlotFilled[0].load(), 0);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(SideHandlers, ColorDifferenceComparesTheCallersDataWithTheResult) {
  // The caller's sample, then a result of the window.
  core::AngleSpectra caller{};
  for (auto& row : caller) row.fill(0.5);
  // The images, ranges, grids and rows are empty; the comparison below looks at the spectra and
  // the effect values.
  std::int16_t histograms[3][20][20][20] = {};
  float ranges[3][3][2] = {}, grids[3][4][7][14] = {}, rows[3][4][8] = {};
  char name[64] = "C";
  core::ExchangeMeasurementImages(0, caller, histograms, ranges, grids, rows, name, 0);
  // Set before the window opens, so it belongs to the caller's sample and is expected in the first
  // row of the effect values. The value set inside the window further down belongs to the result,
  // the second row.
  core::MeasurementResult.TextureValues[2] = 6.5f;
  const int geometries = core::SlotGeometryCount();
  // Needed because geometries - 1 is used as an index below.
  ASSERT_GT(geometries, 0);
  int flag_inside = -1;
  core::AngleSpectra seen[2];
  float seen_effects[2][10];
  testkit::ModalAnswers answers;
  answers.Answer(colordiff::kColourDiffDialogId, [&] {
    // Copied while the dialog is up: the flag is 1 just for that time and is back at 0 once the
    // handler is done.
    flag_inside = core::ColorDiffExternalSamples;
    seen[0] = core::ColorDiffSamples[0], seen[1] = core::ColorDiffSamples[1];
    std::memcpy(seen_effects, core::ColorDiffEffectValues, sizeof seen_effects);
    return static_cast<int>(ui::IDOK);
  });
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_TRUE(d.Enabled(kMeasureColorDifference));
    // All ten rows are filled, more than the instrument may have, so the zero expected in the
    // first row past its geometries shows that the rest was not handed over.
    for (int g = 0; g < 10; ++g) core::MeasurementResult.Spectra[g].fill(0.25);
    core::MeasurementResult.TextureValues[1] = 2.5f;
    d.Click(kMeasureColorDifference);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(flag_inside, 1);
  EXPECT_EQ(core::ColorDiffExternalSamples, 0);
  EXPECT_DOUBLE_EQ(seen[0][geometries - 1][30], 0.5);
  EXPECT_DOUBLE_EQ(seen[1][0][0], 0.25);
  EXPECT_DOUBLE_EQ(seen[1][geometries - 1][30], 0.25);
  // With ten geometries there is no row beyond them to look at.
  if (geometries < 10) {
    EXPECT_EQ(seen[1][geometries][0], 0.0) << "only the instrument's geometries";
  }
  EXPECT_FLOAT_EQ(seen_effects[0][2], 6.5f);  // as the caller put them in
  EXPECT_FLOAT_EQ(seen_effects[1][1], 2.5f);
}

TEST_F(SideHandlers, CgOutputWritesTheResultThroughTheAppearanceOutput) {
  core::SettingsBlock.CgOutputTypeSetting = 0;
  core::SettingsBlock.BrdfResourceSetting = 0;
  core::CurrentWork = 0;
  std::memset(core::WorkTable[0].Name, 0, sizeof core::WorkTable[0].Name);
  const fs::path out = platform::fs::HostPath("c:\\Corvane\\BRDF\\KVR_MTRL.gbrdf");
  // Each geometry has its own level, so rows passed in the wrong order would change the file.
  const double level[10] = {0.9, 0.6, 0.3, 0.15, 0.1, 0.05, 0.05, 0.05, 0.05, 0.05};
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (int g = 0; g < 10; ++g) core::MeasurementResult.Spectra[g].fill(level[g]);
    core::MeasurementResult.TextureValues[0] = 1.5f;
    core::MeasureConditions.MeasureType = 3;
    core::ImageExposureTable[0][0] = 120;
    // The values were changed after the window was first drawn, so it is painted again before its
    // pixels are read.
    dlg.Invalidate();
    d.Paint();
    EXPECT_TRUE(d.Screenshot("measure_window_picture_and_values.png"));
    EXPECT_NE(d.Pixel(kMeasurePicturePane, 30, 30), gfx::RGB(255, 255, 255)) << "the mac i's picture";
    d.Click(kMeasureCgOutput);
    d.Click(ui::IDCANCEL);
  });
  const auto written = platform::fs::ReadWholeFile(out.string());
  ASSERT_TRUE(written);
  EXPECT_EQ(written->size(), 9042900u);
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Output completed."});

  // The same sample handed over directly gives the same file: the window passed its result's
  // geometries, no more.
  fs::remove(out);
  std::vector<::appearance::MeasurementRow> spectra(::appearance::kCgRows, ::appearance::MeasurementRow{});
  // Fills the instrument's geometries and leaves the other rows at zero, as the window is expected
  // to do, although its result had all ten rows filled.
  for (int g = 0; g < core::SlotGeometryCount(); ++g)
    for (int b = 0; b < 31; ++b) spectra[g][b] = level[g];
  std::vector<core::ColourTriple> xyz(::appearance::kCgRows, core::ColourTriple{});
  float bands[21] = {}, texture[10] = {1.5f};
  ::appearance::CgSample sample{spectra.data(), xyz.data(), bands, texture};
  ::appearance::ExportCgMaterial(sample);
  const auto direct = platform::fs::ReadWholeFile(out.string());
  ASSERT_TRUE(direct);
  // Compared inside EXPECT_TRUE, so a failure does not print two files of nine million bytes each.
  EXPECT_TRUE(*direct == *written);
}

TEST_F(SideHandlers, CgOutputOfAColourOnlyResultPassesItsXyzRowByRow) {
  core::SettingsBlock.CgOutputTypeSetting = 2;  // the five-angle table takes the XYZ when there are no spectra
  core::SettingsBlock.BrdfResourceSetting = 0;
  core::CurrentWork = 0;
  platform::text::CopyToField("LABONLY", core::WorkTable[0].Name);
  const fs::path out = platform::fs::HostPath("c:\\Corvane\\BRDF\\LABONLY.pbrdf");
  const int geometries = core::SlotGeometryCount();
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // Sets colours without spectra; the second geometry, for example, gets L 78, a 2, b -4. The
    // steps differ for L, a and b, so swapped rows or components would change the output.
    for (int g = 0; g < geometries; ++g) {
      core::ResultLab[g][0] = 90.0 - 12 * g;
      core::ResultLab[g][1] = 2.0 * g;
      core::ResultLab[g][2] = -5.0 + g;
    }
    d.Click(kMeasureCgOutput);
    d.Click(ui::IDCANCEL);
  });
  const auto written = platform::fs::ReadWholeFile(out.string());
  ASSERT_TRUE(written);
  EXPECT_EQ(written->size(), 1572916u);

  // Removed so that the file read next can come from the direct export alone.
  fs::remove(out);
  std::vector<::appearance::MeasurementRow> spectra(::appearance::kCgRows, ::appearance::MeasurementRow{});
  std::vector<core::ColourTriple> xyz(::appearance::kCgRows, core::ColourTriple{});
  for (int g = 0; g < geometries; ++g) {
    const core::ColourTriple lab{90.0 - 12 * g, 2.0 * g, -5.0 + g};
    // The window has to convert with the current illuminant and observer as well, or the two files
    // would differ.
    core::LabToXYZ(lab, xyz[g], core::kIlluminantCurrent, core::kObserverCurrent);
  }
  float bands[21] = {}, texture[10] = {};
  ::appearance::CgSample sample{spectra.data(), xyz.data(), bands, texture};
  ::appearance::ExportCgMaterial(sample);
  const auto direct = platform::fs::ReadWholeFile(out.string());
  ASSERT_TRUE(direct);
  EXPECT_TRUE(*direct == *written);
  // Without any result the table stays empty, so the colours did reach the output.
  fs::remove(out);
  // The sample holds a pointer to these elements. Refilling them in place, without resizing the
  // vector, changes what the next export reads.
  std::fill(xyz.begin(), xyz.end(), core::ColourTriple{});
  ::appearance::ExportCgMaterial(sample);
  const auto empty = platform::fs::ReadWholeFile(out.string());
  ASSERT_TRUE(empty);
  EXPECT_FALSE(*empty == *written);
  std::memset(core::WorkTable[0].Name, 0, sizeof core::WorkTable[0].Name);
}

TEST_F(SideHandlers, VexaWindowLeavesOutTheSpectra2BlockTheStandardWindowShows) {
  SetModel(43);
  const float guide[3] = {12.5f, 3.25f, 7.0f};
  std::memcpy(core::DatSideBuffer + core::kGuideValuesOffset, guide, sizeof guide);
  // Lit pixels of the line where the block's text goes.
  const auto lit = [](testkit::Driver& d) {
    int n = 0;
    for (int y = 111; y < 123; ++y)
      for (int x = 10; x < 150; ++x) n += d.Pixel(kMeasureValuesPane, x, y) != gfx::RGB(0, 0, 0);
    return n;
  };
  // Started at -1, a count that fails both checks below if a window's script never runs.
  int standard_lit = -1, vexa_lit = -1;
  {
    CZQMeasureDlg dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      standard_lit = lit(d);
      d.Click(ui::IDCANCEL);
    });
  }
  {
    CZQMeasureDlgMarrett dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      vexa_lit = lit(d);
      d.Click(ui::IDCANCEL);
    });
  }
  EXPECT_GT(standard_lit, 20);
  EXPECT_EQ(vexa_lit, 0);
}

TEST_F(SideHandlers, VrFileSettingStoresThePickedPathForModel44Only) {
  SetModel(44);
  core::DataFolder = "c:\\Data";
  // The answers are used up in order: the first click gets the path, the second a cancelled
  // choice.
  prompts.AnswerFile("c:\\Data\\csv\\profile.csv");
  prompts.AnswerFile(std::nullopt);
  {
    CZQMeasureDlg dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      EXPECT_TRUE(d.Click(kMeasureSetting));
      EXPECT_EQ(core::VrFilePath, "c:\\Data\\csv\\profile.csv");
      d.Click(kMeasureSetting);  // a cancelled choice keeps the file
      EXPECT_EQ(core::VrFilePath, "c:\\Data\\csv\\profile.csv");
      d.Click(ui::IDCANCEL);
    });
  }
  const auto records = prompts.Scripted().Records();
  ASSERT_EQ(records.size(), 2u);
  // The question starts in the csv folder below the data folder and shows files of that type.
  EXPECT_EQ(records[0].file.initial_folder, "c:\\Data\\csv");
  EXPECT_EQ(records[0].file.initial_name, "*.csv");
  EXPECT_EQ(records[0].file.default_extension, "csv");

  // The Vexa window has no VR file at all.
  {
    CZQMeasureDlgMarrett vexa;
    testkit::RunModal(vexa, [&](testkit::Driver& d) {
      d.Click(kMeasureSetting);
      d.Click(ui::IDCANCEL);
    });
  }
  // Still the two questions of the standard window, so the click in the Vexa window asked nothing.
  EXPECT_EQ(prompts.Scripted().Records().size(), 2u);
}

// The export's file follows what the window measures: a target or trial by the work and
// step, primary data by category, colorant and panel, the other kinds by their own names.
TEST_F(SideHandlers, DataExportNamesItsFileByWhatTheWindowMeasures) {
  core::DataFolder = "c:\\Data";
  // Created up front, so the export finds its folder on the otherwise empty drive of this test.
  fs::create_directories(platform::fs::HostPath("c:\\Data\\Csv"));
  core::CurrentWork = 0;
  core::CurrentHistoryStep = 2;
  platform::text::CopyToField("BLUE", core::WorkTable[0].Name);
  struct Case {
    int kind, part, sub, number;
    const char* file;
  };
  // The colorant and panel numbers are counted from 1 with three digits: number 7 and sub 0 give
  // 008 and 001, number 0 and sub 2 give 001 and 003. `part` is the digit after the B, and the
  // ending is W for kind 3 and B for kind 4.
  const Case cases[] = {
      {0, 0, 0, 0, "CD01030_BLUE.csv"},  // the work and the step, each counted from 1
      {3, 2, 0, 7, "B2008001_W.csv"},    // pearl colorant 7, its first panel
      {4, 1, 2, 0, "B1001003_B.csv"},    // metallic colorant 0, its third panel on black
      {6, 0, 0, 0, "BLUE.csv"},          // one side of a sample: the work's name
      {7, 1, 0, 0, "MeasureMode.csv"},
  };
  for (const Case& c : cases) {
    ResetPanelState();
    std::int32_t* args = core::MeasurementResult.ViewerArgs;
    // Set after the reset, so the reset cannot wipe them. Index 1 is left out here; it holds the
    // import's source code that the "Detail" test deals with.
    args[0] = c.kind, args[2] = c.part, args[3] = c.sub, args[4] = c.number;
    const fs::path file = platform::fs::HostPath(std::string("c:\\Data\\Csv\\") + c.file);
    // Removed first, so the file found afterwards was written by this case.
    fs::remove(file);
    // Drops the messages of the case before, so exactly one message is expected each time.
    prompts.Clear();
    CZQMeasureDlg dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      for (int g = 0; g < 10; ++g) core::MeasurementResult.Spectra[g].fill(0.4);
      d.Click(kMeasureDataExport);
      d.Click(ui::IDCANCEL);
    });
    EXPECT_TRUE(fs::exists(file)) << c.file;
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Color Data Text Out Completed."}) << c.file;
  }
  std::memset(core::WorkTable[0].Name, 0, sizeof core::WorkTable[0].Name);
  core::CurrentHistoryStep = 0;
  core::DataFolder.clear();
}

// "Detail" opens the topography viewer with the ASC import's source code cleared, so the
// measured-data list no longer offers that import's identifier.
TEST_F(SideHandlers, DetailClearsTheAscSourceBeforeTheViewerOpens) {
  int code_inside = -1;
  testkit::ModalAnswers answers;
  answers.Answer(images::topography::kTopographyDialogId, [&] {
    // Read at the moment the viewer would open: clearing the code after the viewer had closed
    // would leave 15 here.
    code_inside = core::MeasurementResult.ViewerArgs[1];
    return static_cast<int>(ui::IDCANCEL);
  });
  CZQMeasureDlg dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    core::MeasurementResult.ViewerArgs[1] = 15;
    d.Click(kMeasureDetail);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(code_inside, 0);
  EXPECT_EQ(core::MeasurementResult.ViewerArgs[1], 0);
}

// "Copy T/T" takes the counterpart of what is measured into slot 0: a target takes the
// current trial, or the shown output when the trial is a calculation's; a trial takes the
// work's target. Each of the image type's holders counts as new even without its file.
TEST_F(SideHandlers, CopyTakesTheCounterpartAndMarksItsHoldersWithoutTheirFiles) {
  // The work, output and trial lie at different indices, 1, 2 and 3, so an index used for the
  // wrong table would not find the filled record.
  core::CurrentWork = 1;
  core::CurrentOutput = 2;
  core::HistoryRecord& trial = core::HistoryTable[3];
  core::OutputRecord& output = core::OutputTable[2];
  core::WorkRecord& work = core::WorkTable[1];
  // The three sources have different spectra, effect values and gloss, so each number found in
  // slot 0 tells which record it was copied from.
  for (auto& row : trial.TrialSpectra) row.fill(0.31);
  for (auto& row : output.PredictedSpectra) row.fill(0.42);
  for (auto& row : work.TargetSpectra) row.fill(0.53);
  trial.TextureValues[core::kTextureG] = 1.5f, trial.ImageValues[0] = 41.0f;
  output.TextureValues[core::kTextureG] = 2.5f, output.ImageValues[0] = 52.0f;
  work.TextureValues[core::kTextureG] = 3.5f, work.ImageValues[0] = 63.0f;
  struct Case {
    int kind, current_trial;
    double spectrum;
    float texture_g, gloss;
  };
  // Kind 0 is the target and takes the trial at step 3, or the output when the step is -1, for
  // which there is no trial record. Kind 1 is the trial and takes the work's target whatever the
  // step is.
  const Case cases[] = {{0, 3, 0.31, 1.5f, 41.0f}, {0, -1, 0.42, 2.5f, 52.0f}, {1, 3, 0.53, 3.5f, 63.0f}};
  for (const Case& c : cases) {
    ResetPanelState();
    core::MeasureConditions.MeasureType = 5;  // the base picture and the second angle's colour picture
    // Comes after the reset and before the window is built, so the window opens already knowing
    // what it measures.
    core::MeasurementResult.ViewerArgs[0] = c.kind;
    core::CurrentHistoryStep = c.current_trial;
    CZQMeasureDlg dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Click(kMeasureCopy);
      EXPECT_EQ(core::MeasurementResult.ViewerArgs[0], c.kind);  // turned round for the loads only
      EXPECT_EQ(core::SlotUse[0], 1);
      EXPECT_DOUBLE_EQ(core::MeasurementBuffer.Slots[0][1][7], c.spectrum) << c.kind << " " << c.current_trial;
      EXPECT_FLOAT_EQ(core::SlotEffectValues[0][core::kTextureG], c.texture_g);
      EXPECT_FLOAT_EQ(core::MeasurementResult.SurfaceValues[0], c.gloss);
      // Type 5 uses holders 0 and 3, and both are marked. Holder 1 belongs to another picture and
      // must stay at 0. No image files exist here, so the marked holders are still null images.
      EXPECT_EQ(core::SampleImageState[0], 2);
      EXPECT_EQ(core::SampleImageState[3], 2);
      EXPECT_EQ(core::SampleImageState[1], 0);
      EXPECT_TRUE(dlg.Holder(0).IsNull());
      EXPECT_TRUE(dlg.Holder(3).IsNull());
      d.Click(ui::IDCANCEL);
    });
  }
  // The tables are global, and the references still point into them, so assigning empty records
  // clears what later tests would otherwise find.
  trial = core::HistoryRecord{};
  output = core::OutputRecord{};
  work = core::WorkRecord{};
  core::CurrentHistoryStep = 0;
  core::CurrentWork = 0;
  core::CurrentOutput = 0;
}

// In the Vexa window the places of "Detail" and "CR" are its frequency and sample-image
// views: neither opens the topography viewer nor the ASC import, whatever the variant.
TEST_F(SideHandlers, VexaWindowsFrequencyAndSampleImageButtonsTakeTheirViews) {
  // A variant other than 0 is chosen on purpose, so that the buttons are tested where their place
  // in the standard window might act on it.
  core::DeltaEVariant = 15;
  core::VexaView = 0;
  CZQMeasureDlgMarrett dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(kVexaViewFreq), "Freq.");
    EXPECT_EQ(d.Text(kVexaViewSpImg), "Sp. Img.");
    EXPECT_EQ(d.Text(kMeasureFile), "Data File");
    EXPECT_EQ(d.Text(kMeasureCopy), "Copy from Targ./Trial");
    d.Click(kVexaViewFreq);
    // Each click shows up as a new view number, 4 and then 5. Starting from 0 makes sure the first
    // change is seen.
    EXPECT_EQ(core::VexaView, 4);
    d.Click(kVexaViewSpImg);
    EXPECT_EQ(core::VexaView, 5);
    d.Click(ui::IDCANCEL);
  });
  // An unexpected dialog or file question would have failed the test kit's run.
  EXPECT_TRUE(prompts.Scripted().Records().empty());
  // Puts back both globals, as the fixture's TearDown does not touch them.
  core::DeltaEVariant = 0;
  core::VexaView = 0;
}

}  // namespace
}  // namespace gui::measurement
