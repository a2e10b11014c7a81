// The Vexa measurement window driven headless on a small generated result folder: its opening
// state, the read of the folder and its views, zoom and pan, the data-set selector and the
// instrument rules that differ from the measurement window; then the view painters' figures
// and edges on records set directly.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include "core/data/global_objects.h"
#include "core/data/records/appearance_export.h"
#include "core/data/records/image_stores.h"
#include "core/data/records/vexa_primary.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_side_inputs.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vexa_view_state.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/measurement/vexa_measure_dialog.h"
#include "gui/measurement/vexa_views.h"
#include "instruments/device_ports.h"
#include "instruments/instrument_models.h"
#include "instruments/protocols.h"
#include "instruments/reader_thread.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::measurement {
namespace {

namespace fs = std::filesystem;
namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using platform::text::Format;

// The record is a flat byte array, so values go in with memcpy, which needs no alignment. The
// offset is in bytes but the index counts elements of T, which is deduced from v: a float index
// must be given a float literal (20.0f, not 20.0), or both the stride and the stored bytes would
// be wrong. Integer fields name their type outright for the same reason.
template <class T>
void Put(int slot, std::size_t offset, std::size_t index, T v) {
  std::memcpy(core::VexaPrimaryRecord + slot * core::vexa::kSlotSize + offset + index * sizeof(T), &v, sizeof v);
}
// Reads one L* value back, with line as the slow index and value as the fast one: (10, 12) is
// element 6012, byte 24048 of the slot. No field offset is added, so this agrees with Put only
// while the L* image starts the slot.
float L(int slot, int line, int value) {
  float v;
  std::memcpy(&v, core::VexaPrimaryRecord + slot * core::vexa::kSlotSize + (line * 600 + value) * 4, 4);
  return v;
}
// Overwrites all 600 x 600 values of the slot's image, so a test that wants single odd values must
// put them in afterwards.
void FillL(int slot, float v) {
  for (int p = 0; p < 360000; ++p) Put(slot, core::vexa::kLImage, static_cast<std::size_t>(p), v);
}
// Matches any part of a recorded call. A pattern without the closing bracket, such as
// "BitBlt(0,0,600,600", therefore leaves the remaining arguments open, while quotes inside a
// pattern pin the whole printed text, padding included.
bool HasCall(const gfx::Canvas& dc, const std::string& part) {
  const auto calls = dc.Calls();
  return std::any_of(calls.begin(), calls.end(),
                     [&](const std::string& c) { return c.find(part) != std::string::npos; });
}

// The views take their input from these globals, which outlive a test, so each fixture puts them
// back to one known state. The records must be zeroed too, since several tests expect zeros in
// slots that they never fill.
void ResetViewState() {
  std::memset(core::VexaPrimaryRecord, 0, sizeof core::VexaPrimaryRecord);
  std::memset(&core::AppearanceExportRecord, 0, sizeof core::AppearanceExportRecord);
  core::VexaView = 5;
  core::VexaDataSet = 0;
  core::VexaZoomLevel = 0;
  core::VexaPanX = core::VexaPanY = 0;
  core::PictureWidth = core::PictureHeight = 600;
}

// Gives each test its own result folder with three angles, cleared view globals and instrument
// model 45. A test that needs another model must set it before it opens its window.
class VexaWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = testing::UniqueTempFolder("vexa-window");
    fs::remove_all(root_);
    // The three angles land in slots 0, 1 and 2 in this order. Slot 3 gets nothing from the
    // folder.
    for (int a : {20, 40, 60}) Angle(a);
    ResetViewState();
    core::SettingsBlock.InstrumentPortSetting = 0;
    SetModel(45);
  }
  void TearDown() override {
    // The reader thread is stopped before the port is closed, so that it cannot be left reading a
    // port that has gone. Both come before the model is changed back to 0.
    instruments::StopInstrumentReaderThread();
    instruments::CloseInstrumentPort();
    core::ClearMeasurementResult();
    core::DeviceOperationCode = 0;
    SetModel(0);
    fs::remove_all(root_);
  }
  // Number and geometry belong together: setting the global alone would leave the geometry of the
  // previous model loaded.
  static void SetModel(int m) {
    core::CurrentInstrumentModel = m;
    instruments::LoadInstrumentGeometry();
  }
  // Binary mode keeps the "\r\n" of the texts as written on every platform. The stream is a
  // temporary, so the file is flushed and closed by the end of the statement and can be read at
  // once.
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  // A 40 x 40 corner of L* 40 with one bright pixel at line 10, value 12 (a peak), the rest
  // of the image 0; the angle tags the curve.
  void Angle(int angle) {
    const fs::path dir = root_ / "multi" / std::to_string(angle);
    fs::create_directories(dir);
    std::string ldata;
    for (int line = 0; line < 40; ++line) {
      // The comma goes before each value but the first, so a line has 40 fields and no empty one
      // at its end.
      for (int v = 0; v < 40; ++v) ldata += (v ? "," : "") + std::string(line == 10 && v == 12 ? "90" : "40");
      ldata += "\r\n";
    }
    Write(dir / "Ldata.csv", ldata);
    // Two heading lines, then index and value pairs. The middle value carries the angle, 20.25 for
    // angle 20, so the curves of the three folders can be told apart.
    Write(dir / "freq.csv", Format("h1\r\nh2\r\n0,0.5\r\n1,%d.25\r\n2,1\r\n", angle));
    Write(dir / "mm.csv", "h\r\nh\r\n0,1,2,3.5,4,5,6,7,8.5\r\n");
    std::string cv = "a\r\nb\r\nc\r\nd\r\n";
    std::string row = "x,y,100";
    // Each of the ten groups adds five fields to the three leading ones, 53 in a row. The first
    // group is 50,0,40,0,3600 and the last 140,0,40,0,3600.
    for (int g = 0; g < 10; ++g) row += Format(",%d,0,%d,0,%d", 50 + 10 * g, 40, 3600);
    for (int r = 0; r < 30; ++r) cv += row + "\r\n";
    // Blocks of 30, 20 and 24 rows are parted by three separator lines each, after four heading
    // lines. These counts are the layout that the reader is given, so a changed count moves every
    // later block.
    cv += "s\r\ns\r\ns\r\n";
    for (int r = 0; r < 20; ++r) cv += row + "\r\n";
    cv += "s\r\ns\r\ns\r\n";
    for (int r = 0; r < 24; ++r) cv += row + "\r\n";
    Write(dir / "CVresult.csv", cv);
  }
  fs::path root_;
  testkit::Prompts prompts;
};

TEST_F(VexaWindow, OpensOnSampleImagesReadsTheFolderAndShowsItsLImage) {
  // All four globals start away from their defaults, so the checks below can tell what the window
  // resets on opening (view, data set and pan) from what it keeps (the zoom).
  core::VexaZoomLevel = 2;  // kept from a previous window
  core::VexaView = 3;
  core::VexaDataSet = 2;
  core::VexaPanX = 7;
  CZQMeasureDlgMarrett dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::VexaView, 5);
    EXPECT_EQ(core::VexaDataSet, 0);
    EXPECT_EQ(core::VexaZoomLevel, 2);
    EXPECT_EQ(core::VexaPanX, 0);
    EXPECT_EQ(core::PictureWidth, 600);
    auto combo = d.Get<ui::ComboBox>(kMeasureInstrumentCombo);
    EXPECT_EQ(combo.GetCount(), 37);
    EXPECT_EQ(combo.GetCurSel(), -1) << "model 45 is not listed";
    EXPECT_FALSE(d.TimerRunning(kMeasureTimer));
    EXPECT_FALSE(instruments::InstrumentReaderRunning());
    auto sets = d.Get<ui::ComboBox>(kVexaDataSetCombo);
    ASSERT_EQ(sets.GetCount(), 4);
    EXPECT_EQ(sets.GetCurSel(), 0);
    // At X4 the pan bar's page is the quarter of the pane, started centred.
    const gfx::Rect pane = d.Control(kMeasureImagePane).GetClientRect();
    ui::ScrollInfo info;
    ASSERT_TRUE(d.Get<ui::ScrollBar>(kVexaPanBarX).GetScrollInfo(&info));
    // With a pane 400 wide, for example, the page is 400 / 4 + 1 = 101, the position 300 - 50 =
    // 250 and the largest position 600 - 101 = 499.
    EXPECT_EQ(static_cast<int>(info.nPage), pane.Width() / 4 + 1);
    EXPECT_EQ(info.nPos, 300 - (pane.Width() / 4 + 1) / 2);
    EXPECT_EQ(core::VexaPanMaxX, 600 - (pane.Width() / 4 + 1));

    EXPECT_EQ(d.Pixel(kMeasureImagePane, pane.Width() / 2, pane.Height() / 2), gfx::RGB(0, 0, 0))
        << "no sample images: a black pane";
    // Slot buttons of a model above 36 only repaint.
    d.Click(kMeasureSlotButton1);
    EXPECT_EQ(core::SlotUse[0], 0);
    EXPECT_EQ(prompts.Count(), 0u);

    // The pan bars step by 1 and move the image by the bar's offset from its middle.
    const int start = info.nPos, max = core::VexaPanMaxX;
    d.Scroll(kVexaPanBarX, ui::SB_LINERIGHT);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kVexaPanBarX).GetScrollPos(), start + 1);
    // The pan runs against the bar: for a 400-pixel pane one step right goes from 250 to 251 and
    // gives 249 - 251 = -2, the right end gives 249 - 499 = -250 and the left end +249.
    EXPECT_EQ(core::VexaPanX, max / 2 - (start + 1));
    d.Scroll(kVexaPanBarX, ui::SB_RIGHT);
    EXPECT_EQ(core::VexaPanX, max / 2 - max);
    d.Scroll(kVexaPanBarX, ui::SB_LINERIGHT);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kVexaPanBarX).GetScrollPos(), max) << "clamped at the end";
    d.Scroll(kVexaPanBarY, ui::SB_LEFT);
    EXPECT_EQ(core::VexaPanY, core::VexaPanMaxY / 2);

    // Going back to X1 also clears the pan that the scrolling left. The pixel positions worked out
    // further down hold only at this zoom and with no pan.
    d.Click(kVexaZoomX1);
    EXPECT_EQ(core::VexaZoomLevel, 0);
    EXPECT_EQ(core::VexaPanX, 0);
    EXPECT_EQ(core::VexaPanY, 0);
    // The answer has to be queued before the click, because the folder prompt comes up while the
    // click is being handled.
    prompts.AnswerFolder(root_.string());
    d.Click(kVexaDataRead);
    EXPECT_EQ(prompts.Count(), 0u) << (prompts.Texts().empty() ? "" : prompts.Texts()[0]);
    EXPECT_EQ(core::VexaView, 0);
    for (int s = 0; s < 3; ++s) EXPECT_EQ(L(s, 10, 12), 90.0f) << s;
    // The read fills the peak map as well as the image: the single 90 among values of 40 is marked
    // at the same line and value.
    EXPECT_EQ(core::AppearanceExportRecord.PeakMap[0][10][12], 1);
    EXPECT_GE(core::AppearanceExportRecord.PeakCount[0], 1);

    // The L* image at X1, centred in the pane: pixel (line, value) at (x0 + line, y0 + value).
    const int x0 = (pane.Width() - 600) / 2, y0 = (pane.Height() - 600) / 2;
    auto pixel = [&](int line, int value) { return d.Pixel(kMeasureImagePane, x0 + line, y0 + value); };
    if (x0 + 12 >= 0 && y0 + 12 >= 0) {
      EXPECT_EQ(pixel(10, 12), gfx::RGB(90, 90, 90));
      EXPECT_EQ(pixel(20, 30), gfx::RGB(40, 40, 40));
    }
    EXPECT_TRUE(d.Screenshot("vexa_window_l_image.png"));

    d.Click(kVexaViewLPrj);
    EXPECT_EQ(core::VexaView, 1);
    // The first index is the L* value and the second the image line, the reverse of the order in
    // the image itself.
    EXPECT_EQ(core::LProjectionHistogram[40][10], 39) << "line 10: 39 values of L* 40 and the peak";
    EXPECT_EQ(core::LProjectionHistogram[90][10], 1);
    EXPECT_TRUE(d.Screenshot("vexa_window_l_projection.png"));
    d.Click(kVexaViewActDist);
    EXPECT_EQ(core::VexaView, 3);
    EXPECT_TRUE(d.Screenshot("vexa_window_act_distribution.png"));
    d.Click(kVexaViewL3d);
    EXPECT_EQ(core::VexaView, 2);
    EXPECT_TRUE(d.Screenshot("vexa_window_l_3d.png"));
    d.Choose(kVexaDataSetCombo, 3);  // "12": slot 3, never filled by a folder
    EXPECT_EQ(core::VexaDataSet, 3);
    EXPECT_EQ(core::VexaView, 2) << "the view stays";
    d.Click(kVexaViewPeakInfo);
    EXPECT_EQ(core::VexaView, 6);
    d.Click(kVexaViewCalDist);
    EXPECT_EQ(core::VexaView, 7);

    // A cancelled read clears the record but keeps the view and the derived arrays.
    prompts.AnswerFolder(std::nullopt);
    d.Click(kVexaDataRead);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Empty Folder."});
    // The record is cleared even though no folder was chosen, while the peak map checked below
    // still holds the marks of the earlier read. After a cancelled read the two no longer belong
    // together.
    EXPECT_EQ(L(0, 10, 12), 0.0f);
    EXPECT_EQ(core::VexaView, 7);
    EXPECT_EQ(core::AppearanceExportRecord.PeakMap[0][10][12], 1);
    // The modal loop ends only when the dialog closes, so each script has to finish by closing its
    // window.
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(VexaWindow, EmptyAngleFolderKeepsTheViewAndTheSlotsBefore) {
  // The folder is emptied but made again, so the angle is present and only its files are lacking.
  // As it is the last angle, slots 0 and 1 are already filled when the read gives up.
  fs::remove_all(root_ / "multi" / "60");
  fs::create_directories(root_ / "multi" / "60");
  CZQMeasureDlgMarrett dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    prompts.AnswerFolder(root_.string());
    d.Click(kVexaDataRead);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"No File."});
    EXPECT_EQ(core::VexaView, 5);
    EXPECT_EQ(L(1, 10, 12), 90.0f);
    EXPECT_EQ(L(2, 10, 12), 0.0f);
    EXPECT_EQ(core::AppearanceExportRecord.PeakCount[0], 0) << "no derived arrays from a partial read";
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(VexaWindow, CalibrationAndDataLoadFollowTheVexaRules) {
  SetModel(9);  // entering calibration disables slots 3-7 for every model
  CZQMeasureDlgMarrett dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_TRUE(d.Enabled(kMeasureCalibration));
    EXPECT_FALSE(d.Enabled(kMeasureDataLoad));
    d.Click(kMeasureCalibration);
    EXPECT_EQ(core::DeviceOperationCode.load(), 1);
    for (int s = 0; s < 7; ++s) EXPECT_EQ(d.Enabled(kMeasureSlotButton1 + s), s < 2) << s;
    EXPECT_FALSE(d.Enabled(kMeasureDataLoad));
    // The button is a toggle: the first click starts calibration and leaves only the first two
    // slot buttons enabled, the second ends it and enables all seven again.
    d.Click(kMeasureCalibration);
    for (int s = 0; s < 7; ++s) EXPECT_TRUE(d.Enabled(kMeasureSlotButton1 + s)) << s;
    d.Click(ui::IDCANCEL);
  });
  SetModel(33);  // a BYK XML model: "Data Load" only repaints
  CZQMeasureDlgMarrett second;
  testkit::RunModal(second, [&](testkit::Driver& d) {
    // "Setting" keeps its state here, whatever the measurement window's table says of the model.
    EXPECT_TRUE(d.Enabled(kMeasureSetting));
    EXPECT_TRUE(d.Enabled(kMeasureDataLoad));
    d.Click(kMeasureDataLoad);
    EXPECT_EQ(prompts.Count(), 0u);
    EXPECT_EQ(core::SlotUse[0], 0);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Count(), 0u);
}

TEST_F(VexaWindow, Spectra2MemoryLoadDoesNothingHere) {
  // The settings may still name a Spectra2 model, which this window does not list: its
  // companion program is not started from here.
  for (int model : {43, 44}) {
    // The model is set before the dialog is made, so the window opens with it already in force.
    SetModel(model);
    CZQMeasureDlgMarrett dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Click(kMeasureMemoryDataLoad);
      d.Click(ui::IDCANCEL);
    });
    EXPECT_EQ(prompts.Count(), 0u) << model;
    EXPECT_EQ(core::SlotUse[0], 0) << model;
  }
}

TEST_F(VexaWindow, Cm36dgCalibrationStepsOnlyInTheMeasurementWindow) {
  core::Cm36dgMeasurementType = 0;
  // Counts the pixels of the slot pane that are not black. The test needs only "none" or "some",
  // so it does not depend on the wording or font of what is drawn.
  const auto lit_pixels = [](testkit::Driver& d) {
    const gfx::Rect pane = d.Control(kMeasureSlotPane).GetClientRect();
    int lit = 0;
    for (int y = 0; y < pane.Height(); ++y)
      for (int x = 0; x < pane.Width(); ++x) lit += d.Pixel(kMeasureSlotPane, x, y) != gfx::RGB(0, 0, 0);
    return lit;
  };
  CZQMeasureDlg measure;
  testkit::RunModal(measure, [&](testkit::Driver& d) {
    d.Click(kMeasureCalibration);
    ASSERT_EQ(core::DeviceOperationCode.load(), 1);
    d.Paint();
    EXPECT_GT(lit_pixels(d), 0);
    d.Click(ui::IDCANCEL);
  });
  // Same model, same clicks, other window class. The first window was closed in mid-calibration,
  // so the code of 1 expected below also needs this click to start calibration afresh and not to
  // switch a leftover one off.
  CZQMeasureDlgMarrett vexa;
  testkit::RunModal(vexa, [&](testkit::Driver& d) {
    d.Click(kMeasureCalibration);
    ASSERT_EQ(core::DeviceOperationCode.load(), 1);
    d.Paint();
    EXPECT_EQ(lit_pixels(d), 0) << "the slot pane stays black";
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(VexaWindow, InstallationVariantChoosesTheWindow) {
  // The fixture does not restore this global, so the test saves it and puts it back itself.
  const int saved = core::DeltaEVariant;
  for (int variant : {20, 0, 12}) {
    core::DeltaEVariant = variant;
    bool vexa = false;
    // The script is registered first because RunMeasurementWindow blocks until its dialog closes.
    // The pointer form of dynamic_cast gives null for the other window class, which makes the flag
    // tell which one was opened.
    testkit::OnNextModal([&](testkit::Driver& d) {
      vexa = dynamic_cast<CZQMeasureDlgMarrett*>(&d.dialog()) != nullptr;
      d.Click(ui::IDCANCEL);
    });
    EXPECT_EQ(RunMeasurementWindow(), ui::IDCANCEL);
    EXPECT_EQ(vexa, variant == 20) << variant;
  }
  core::DeltaEVariant = saved;
}

TEST_F(VexaWindow, LeavesTheSpectra2ReadingAndSetsItsPictureSize) {
  // Marks are left in the readings so that a window which cleared them on opening would be
  // noticed. The picture size is set to 0 for the opposite reason: the window must set it to 600
  // itself.
  core::ProfilerValues[0] = 3.0f;
  core::VrFilePath = "vr.csv";
  core::DaBBuffer[8] = 0x41;
  core::PictureWidth = core::PictureHeight = 0;
  CZQMeasureDlgMarrett dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::ProfilerValues[0], 3.0f);
    EXPECT_EQ(core::VrFilePath, "vr.csv");
    EXPECT_EQ(core::DaBBuffer[8], 0x41);
    EXPECT_EQ(core::PictureWidth, 600);
    EXPECT_EQ(core::PictureHeight, 600);
    d.Click(ui::IDCANCEL);
  });
  // TearDown does not touch these three, so they are cleared here to keep them out of later tests.
  core::ProfilerValues[0] = 0;
  core::VrFilePath.clear();
  core::DaBBuffer[8] = 0;
}

TEST_F(VexaWindow, ReaderSetLeavesOutModels37And38) {
  for (int m : {0, 36}) EXPECT_TRUE(InVexaReaderThreadSet(m)) << m;
  for (int m : {12, 13, 14, 19, 33, 34, 37, 38, 45}) EXPECT_FALSE(InVexaReaderThreadSet(m)) << m;
  for (int m : {37, 38}) EXPECT_TRUE(InReaderThreadSet(m)) << "the measurement window's set keeps " << m;

  // Opening on one of them prepares no reader at all (starting one installs the missing
  // protocol handlers), rather than starting it and stopping it again.
  SetModel(37);
  // The handler is removed before the window opens. Starting a reader would fill the gap, so a
  // handler still null inside the window shows that no reader was started even briefly, which the
  // running flag alone could not show.
  instruments::SetReaderHandler(0, nullptr);
  CZQMeasureDlgMarrett dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_FALSE(instruments::InstrumentReaderRunning());
    EXPECT_EQ(instruments::ReaderHandlerFor(0), nullptr);
    d.Click(ui::IDCANCEL);
  });
  // Handlers are shared by the whole process, so the one removed above is put back for the tests
  // that follow.
  instruments::InstallReaderHandlers(true);
  EXPECT_NE(instruments::ReaderHandlerFor(0), nullptr);
}

// For painters called directly on a recording canvas: no window, folder or instrument is needed,
// only the globals that the painters read.
class VexaViews : public ::testing::Test {
 protected:
  void SetUp() override { ResetViewState(); }
  void TearDown() override { ResetViewState(); }
};

TEST_F(VexaViews, LImageFiguresCoverOnlyTheDrawnPixels) {
  // Lines 0..299 at L* 20, lines 300..599 at L* 60.
  for (int line = 0; line < 600; ++line)
    for (int v = 0; v < 600; ++v)
      Put(0, core::vexa::kLImage, static_cast<std::size_t>(line * 600 + v), line < 300 ? 20.0f : 60.0f);
  struct Case {
    int level, pan_x;
    gfx::Size size;
    int drawn;
    double l_average;
  };
  const Case cases[] = {
      {0, 0, {600, 600}, 360000, 40.0},  // the whole image
      {0, 0, {300, 300}, 90000, 40.0},   // centred, the overhang not drawn
      {1, 0, {300, 300}, 150 * 150, 40.0},
      {1, 75, {300, 300}, 150 * 150, 20.0},   // panned right: only the dark half shows
      {1, -75, {300, 300}, 150 * 150, 60.0},  // panned left: only the bright half
  };
  for (const Case& c : cases) {
    core::VexaZoomLevel = c.level;
    core::VexaPanX = c.pan_x;
    auto dc = gfx::Canvas::Recording(c.size);
    const LImageFigures f = DrawLImageView(*dc, c.size);
    EXPECT_EQ(f.drawn, c.drawn) << c.level << " " << c.pan_x;
    EXPECT_NEAR(f.l_average, c.l_average, 1e-4) << c.level << " " << c.pan_x;
    EXPECT_EQ(core::PictureWidth, 600);
  }
  // The deviation of the two halves and Y of L* 20 and 60 (2.98 and 28.12).
  core::VexaZoomLevel = 0;
  // The loop ends zoomed and panned to the bright half, so both are cleared to bring the whole
  // image back.
  core::VexaPanX = 0;
  auto dc = gfx::Canvas::Recording({600, 600});
  const LImageFigures f = DrawLImageView(*dc, {600, 600});
  // Half the pixels are at 20 and half at 60, so each lies exactly 20 from the mean of 40.
  EXPECT_NEAR(f.l_deviation, 20.0, 1e-3);
  // Y is worked out for each pixel and then averaged, which gives about 15.56. The Y of the mean
  // L* 40 would be only about 11.25.
  EXPECT_NEAR(f.y_average, (2.9891 + 28.1233) / 2, 0.05) << "single-precision sums of 360,000 terms";
  EXPECT_TRUE(HasCall(*dc, "BitBlt(0,0,600,600")) << "one block transfer";
}

TEST_F(VexaViews, NothingDrawnPrintsZerosAndBadValuesDoNotBreakTheViews) {
  core::VexaZoomLevel = 5;  // a 32-pixel square is larger than the pane
  auto dc = gfx::Canvas::Recording({20, 20});
  const LImageFigures f = DrawLImageView(*dc, {20, 20});
  // 20 / 32 is 0 whole squares, so no pixel enters the sums, and the mean must come out as 0
  // instead of the NaN of 0 / 0.
  EXPECT_EQ(f.drawn, 0);
  EXPECT_EQ(f.l_average, 0.0);

  // Negative, huge and non-finite L* reach the image, the projection and the mesh.
  FillL(0, -5.0f);
  Put(0, core::vexa::kLImage, 1, 1e30f);
  Put(0, core::vexa::kLImage, 2, std::numeric_limits<float>::quiet_NaN());
  Put(0, core::vexa::kLImage, 50 * 600 + 50, std::numeric_limits<float>::quiet_NaN());  // inside the mesh window
  Put(0, core::vexa::kLImage, 3, 250.0f);
  Put(0, core::vexa::kLImage, 4, 100.0f);
  auto projection = gfx::Canvas::Recording({400, 300});
  DrawLProjectionView(*projection, {400, 300});
  EXPECT_EQ(core::LProjectionHistogram[100][0], 1);
  int counted = 0;
  for (auto& row : core::LProjectionHistogram)
    for (auto n : row) counted += n;
  EXPECT_EQ(counted, 1) << "values outside 0..200 are not counted";
  core::VexaZoomLevel = 0;
  auto mesh = gfx::Canvas::Recording({400, 300});
  const L3dFigures m = DrawL3dView(*mesh, {400, 300});
  EXPECT_EQ(m.window.x0, 50);
  EXPECT_EQ(m.taken, 501 * 501 - 1) << "the NaN point is left out";
}

TEST_F(VexaViews, MeshWindowFollowsZoomAndPan) {
  struct Case {
    int level, pan, step, n, first;
  };
  const Case cases[] = {{0, 0, 2, 501, 50},  {1, 0, 2, 501, 50},  {2, 0, 4, 251, 175},  {3, 0, 8, 126, 237},
                        {4, 0, 16, 63, 269}, {5, 0, 32, 32, 284}, {5, 10, 32, 32, 274}, {0, -3, 2, 501, 53}};
  // The table fits n = 1000 / step + 1 and first = 300 - n / 2 - pan, in whole numbers. Step 16
  // gives 62 + 1 = 63 points from 300 - 31 = 269, and at step 32 a pan of 10 moves the start from
  // 284 to 274.
  for (const Case& c : cases) {
    core::VexaZoomLevel = c.level;
    core::VexaPanX = core::VexaPanY = c.pan;
    const L3dWindow w = VexaL3dWindow();
    EXPECT_EQ(w.step, c.step) << c.level;
    EXPECT_EQ(w.n, c.n) << c.level;
    EXPECT_EQ(w.x0, c.first) << c.level << " " << c.pan;
    EXPECT_EQ(w.y0, c.first) << c.level << " " << c.pan;
  }
  // S.I. is the mean height over the window points that lie in the image.
  FillL(0, 80.0f);
  core::VexaZoomLevel = 5;
  core::VexaPanX = core::VexaPanY = 0;
  auto dc = gfx::Canvas::Recording({400, 300});
  const L3dFigures f = DrawL3dView(*dc, {400, 300});
  EXPECT_EQ(f.taken, 32 * 32);
  // S.I. is given in mesh heights, not in L*: an even image of 80 stands 200 high at every point,
  // so the mean is 200 too.
  EXPECT_DOUBLE_EQ(f.si, 200.0);
  // At X1 a window panned past the image's edge takes only the points inside it.
  core::VexaZoomLevel = 0;
  core::VexaPanX = -100;  // lines 150 .. 650: 450 of them inside
  EXPECT_EQ(DrawL3dView(*dc, {400, 300}).taken, 450 * 501);
}

TEST_F(VexaViews, PanBarsAtEachZoom) {
  struct Case {
    int level, client, page, position, max;
  };
  const Case cases[] = {{0, 400, 600, 0, 0},
                        {1, 400, 201, 200, 399},
                        {1, 301, 151, 225, 449},
                        {5, 400, 13, 294, 587},
                        {1, 1400, 701, 0, 0}};  // a pane wider than the picture: no pan
  // At X2 a client of 301 gives page 301 / 2 + 1 = 151, position 300 - 75 = 225 and maximum 600 -
  // 151 = 449. X1 is a case of its own, with the whole picture as page and no travel. When the
  // page exceeds the picture, position and maximum are held at 0 and do not go negative.
  for (const Case& c : cases) {
    const VexaPanBar b = VexaPanBarAt(c.level, 600, c.client);
    EXPECT_EQ(b.page, c.page) << c.level << " " << c.client;
    EXPECT_EQ(b.position, c.position) << c.level << " " << c.client;
    EXPECT_EQ(b.max, c.max) << c.level << " " << c.client;
  }
}

TEST_F(VexaViews, FrequencyCurvePeakAndEmptyCurve) {
  // With an all-zero curve there is no maximum to scale by, so the axis falls back to 1.0.
  auto empty = gfx::Canvas::Recording({400, 300});
  DrawFrequencyView(*empty, {400, 300});
  EXPECT_TRUE(HasCall(*empty, "\"MAX. = 0.000\""));
  EXPECT_TRUE(HasCall(*empty, "\"P.P. =   0\""));
  EXPECT_TRUE(HasCall(*empty, "\"1.000\"")) << "scale 1.0 on the top tick";
  // Two equal maxima: the first wins.
  Put(0, core::vexa::kFrequencyCurve, 40, 2.5f);
  Put(0, core::vexa::kFrequencyCurve, 90, 2.5f);
  Put(0, core::vexa::kMmValues, 3, 12.5f);
  auto dc = gfx::Canvas::Recording({400, 300});
  DrawFrequencyView(*dc, {400, 300});
  EXPECT_TRUE(HasCall(*dc, "\"MAX. = 2.500\""));
  EXPECT_TRUE(HasCall(*dc, "\"P.P. =  40\""));
  // The peak line stands at the index times 4 pixels in this 400-pixel pane: 40 x 4 = 160. Had the
  // later maximum won, it would not be at this place.
  EXPECT_TRUE(HasCall(*dc, "MoveTo(160,0)"));
  EXPECT_TRUE(HasCall(*dc, "\"PARTICLE. =  12.50\""));
  EXPECT_TRUE(HasCall(*dc, "\"3.000\"")) << "scale 1.2 x max";
}

TEST_F(VexaViews, HueSlicesWithoutPixelsAndClusterCells) {
  // Hue range 0: total 200, ten clusters of 10 counts, cluster 0 in L* bin 3, C* bin 4;
  // cluster 1 names bins outside the table and is not drawn.
  Put<std::int32_t>(0, core::vexa::kHueSliceTotal, 0, 200);
  for (int g = 0; g < 10; ++g) Put<std::int32_t>(0, core::vexa::kHueSliceCount, static_cast<std::size_t>(g * 24), 10);
  // Replaces the 10 that the loop gave to cluster 0, so the counts add up to 3600 + 9 x 10 = 3690
  // and the printed ratio is 3690 / 200 = 18.450.
  Put<std::int32_t>(0, core::vexa::kHueSliceCount, 0, 3600);
  Put<std::uint8_t>(0, core::vexa::kHueSliceCell, 0, 3);
  Put<std::uint8_t>(0, core::vexa::kHueSliceCell, 1, 4);
  // Cells are byte pairs, L* bin then C* bin, at (cluster x 24 + hue range) x 2, so 48 is the L*
  // bin of cluster 1 in range 0. Its C* bin stays 0, and drawn at 50 pixels a bin it would start
  // at (0, 1250).
  Put<std::uint8_t>(0, core::vexa::kHueSliceCell, 48, 25);
  auto dc = gfx::Canvas::Recording({670, 517});
  DrawActDistributionView(*dc, {670, 517});
  EXPECT_TRUE(HasCall(*dc, "\"F:200\""));
  EXPECT_TRUE(HasCall(*dc, Format("\"R:%5.3f\"", 3690.0 / 200)));
  EXPECT_TRUE(HasCall(*dc, "\"F:0\""));
  // The hue ranges left without a total print dashes, as there is nothing to divide by.
  EXPECT_TRUE(HasCall(*dc, "\"R:-.---\""));
  EXPECT_TRUE(HasCall(*dc, "FillSolidRect(200,150,250,200")) << "cluster 0 at C* bin 4, L* bin 3";
  EXPECT_FALSE(HasCall(*dc, "FillSolidRect(0,1250")) << "an out-of-table bin";
  // The calculated view reads the derived distribution of the slot shown.
  core::AppearanceExportRecord.ColourDistribution[1][2][5][0] = 1.0f;
  core::VexaDataSet = 1;
  auto cal = gfx::Canvas::Recording({670, 517});
  DrawCalDistributionView(*cal, {670, 517});
  EXPECT_TRUE(HasCall(*cal, "FillSolidRect(250,100,300,150"));
  EXPECT_TRUE(HasCall(*cal, "\"R:-.---\"")) << "slot 1 has no hue totals";
}

TEST_F(VexaViews, PeakProfileShowsTheSlotsCount) {
  core::AppearanceExportRecord.PeakCount[2] = 321;
  core::AppearanceExportRecord.PeakDistribution[2][5][5] = 4.0f;
  core::VexaDataSet = 2;
  auto dc = gfx::Canvas::Recording({600, 500});
  DrawPeakProfileView(*dc, {600, 500});
  EXPECT_TRUE(HasCall(*dc, "\"Peak Count =   321\""));
  EXPECT_TRUE(HasCall(*dc, "BitBlt(0,0,600,500")) << "the cells in one transfer";
  // The corner cell of bin (5, 5) is the full value: c = 20 x sqrt(4) = 40, red. The reference
  // paint draws each cell with its own call.
  SetVexaReferencePaint(true);
  auto cells = gfx::Canvas::Recording({600, 500});
  DrawPeakProfileView(*cells, {600, 500});
  // The switch is global and the fixture does not reset it, so it goes back to the buffered paint
  // as soon as the reference picture is drawn.
  SetVexaReferencePaint(false);
  // Bin (5, 5) starts at 5 x 20 = 100 both ways. A scale value of 40 is the joint of two bands,
  // where red has just reached full and green has not begun to fall, hence RGB(255,255,0).
  EXPECT_TRUE(HasCall(*cells, "FillSolidRect(100,100,101,101,RGB(255,255,0))"));
}

TEST(VexaScale, ContinuousBands) {
  struct Case {
    double v;
    int factor;
    gfx::Color colour;
  };
  const Case cases[] = {
      {1.9, 255, gfx::RGB(0, 0, 0)},    {5, 255, gfx::RGB(0, 0, 127)},      {15, 255, gfx::RGB(0, 127, 255)},
      {25, 255, gfx::RGB(0, 255, 127)}, {35, 255, gfx::RGB(127, 255, 0)},   {45, 255, gfx::RGB(255, 127, 0)},
      {55, 255, gfx::RGB(255, 0, 127)}, {65, 255, gfx::RGB(255, 127, 255)}, {70, 255, gfx::RGB(255, 255, 255)},
      {0, 256, gfx::RGB(0, 0, 0)},      {0.5, 256, gfx::RGB(0, 0, 12)},     {9.99, 256, gfx::RGB(0, 0, 255)},
      {5, 256, gfx::RGB(0, 0, 128)},
  };
  // Each band is 10 wide and moves one channel, cut to a whole number: 5 gives 127 with factor 255
  // and 128 with 256, and 9.99 with 256 gives 255. With factor 255 low values such as 1.9 are
  // black, while with 256 even 0.5 already gives blue 12.
  for (const Case& c : cases) EXPECT_EQ(VexaScaleColour(c.v, c.factor), c.colour) << c.v << " " << c.factor;
}

}  // namespace
}  // namespace gui::measurement
