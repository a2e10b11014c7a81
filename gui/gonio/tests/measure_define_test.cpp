// The Measure Define editor over a private data folder.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/data/measure_geometry.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measure_define_state.h"
#include "gui/gonio/geometry_plots.h"
#include "gui/gonio/measure_define_dialog.h"
#include "gui/graphs/view3d_state.h"
#include "instruments/tests/gonio_test_support.h"
#include "platform/testkit/driver.h"

namespace gui::gonio {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

// Tests the editor for measurement geometries, from its flag codes, range rules and plots up to
// the whole dialog. Typed cells, sliders and clicks work on core::MeasureDefineEditor, which holds
// each row both as NORMAL and as RUDU angles and converts a change in one to the other. OK stores
// the table of the chosen input system in the settings, while leaving by Return keeps the stored
// definition. The plots read the same editor tables and the global core::View3DState, so tests
// that draw without a dialog must prepare both.
TEST(MeasureDefineFlags, UsageClicksFollowTheBitsOfAMeasuredRow) {
  // Code 0 is a row not measured; otherwise the code is 1 plus a bit for each of columns 1 to 3,
  // worth 1, 2 and 4. Code 6 holds the bits 1 and 4, and a click in column 2 adds 2, which gives 1
  // + 7 = 8. Column 0 switches the row itself and drops the other bits, and an unmeasured row
  // ignores columns 1 to 3.
  const struct {
    int code, column, after;
  } cases[] = {{0, 0, 1}, {8, 0, 0}, {0, 1, 0}, {1, 1, 2}, {2, 1, 1}, {1, 2, 3}, {6, 2, 8}, {1, 3, 5}, {8, 3, 4}};
  for (const auto& c : cases) EXPECT_EQ(ToggledUsage(c.code, c.column), c.after) << c.code << " " << c.column;
  // The list's cells scale with its picture; a click on a cell's last pixel still hits it.
  const FlagListLayout l = FlagListCells(310, 610);
  EXPECT_EQ(l.column[0][0], 60);
  EXPECT_EQ(l.column[0][1], 100);
  EXPECT_EQ(l.column[4][0], 260);
  EXPECT_EQ(l.row[0][0], 10);
  EXPECT_EQ(l.row[0][1], 30);
  EXPECT_EQ(l.row[19][0], 580);
  EXPECT_EQ(FlagListHit(l, 100, 30).column, 0);
  EXPECT_EQ(FlagListHit(l, 100, 30).row, 0);
  EXPECT_EQ(FlagListHit(l, 101, 30).column, -1) << "the gap between two columns";
  EXPECT_EQ(FlagListHit(l, 270, 20).column, -1) << "the error column takes no click";
  EXPECT_EQ(FlagListCells(620, 1220).column[1][0], 2 * l.column[1][0]);
  // An empty text means the range is accepted. The four refused ones have a zero step, an end
  // before the start, a span of 305 that is no multiple of 10, and ends beyond 390 and 730.
  EXPECT_EQ(RangeRefusal(390, 730, 10), "");
  for (auto [s, e, i] : {std::array{400, 700, 0}, {700, 400, 10}, {400, 705, 10}, {380, 740, 10}})
    EXPECT_NE(RangeRefusal(s, e, i), "") << s << " " << e << " " << i;
}

// Starts each dialog test from the same two-row definition, held in the settings block and written
// to the settings file. Optical mode 0 is the reflection path, in which both rows lie within the
// goniometer's limits.
class MeasureDefineTest : public instruments::gonio_testing::GonioTest {
 protected:
  void SetUp() override {
    GonioTest::SetUp();
    core::GeometryOpticalMode = 0;
    auto& b = core::SettingsBlock;
    // A row whose angles are all zero counts as empty, so clearing the geometry first leaves just
    // the two rows set below.
    std::memset(&b.WorkingGeometry, 0, sizeof b.WorkingGeometry);
    std::memset(b.GeometryKinds, 0, sizeof b.GeometryKinds);
    b.GeometryCoordinateSetting = 0;
    b.WavelengthRange[0] = 400, b.WavelengthRange[1] = 700, b.WavelengthRange[2] = 10;
    b.DataWavelengthRange[0] = 400, b.DataWavelengthRange[1] = 700, b.DataWavelengthRange[2] = 10;
    b.WorkingGeometry.IncidenceTheta[0] = -45;
    b.WorkingGeometry.DetectionTheta[0] = 30;
    // Usage code 2 is a measured row that is also Base; the second row gets 1, measured only.
    b.GeometryKinds[0] = 2;
    b.WorkingGeometry.IncidenceTheta[1] = -45;
    b.WorkingGeometry.DetectionTheta[1] = 60;
    b.GeometryKinds[1] = 1;
    // The folders have to exist before the settings file is written and before a test exports into
    // them.
    for (const char* sub : {"\\WorkData", "\\csv"})
      std::filesystem::create_directories(platform::fs::HostPath(core::DataFolder + sub));
    // Lays down a file of the full block size, filled with zero bytes, before the settings are
    // written to it.
    ASSERT_TRUE(platform::fs::WriteFileAtomically(core::DataFolder + "\\WorkData\\OCdata.dat",
                                                  std::string(core::kSettingsBlockSize, '\0')));
    ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteData), 0);
  }
  // A point 60 pixels inside the plot picture, in the dialog's client coordinates.
  static ui::Point InPlot(CZQMesdef& dlg, testkit::Driver& d) {
    // The window rectangle is in screen coordinates, so the screen position of the dialog's client
    // origin is subtracted. With the plot at 300 and the origin at 200, x becomes 160.
    const ui::Rect plot = d.Control(md::kPlot).GetWindowRect();
    ui::Point origin{0, 0};
    dlg.ClientToScreen(&origin);
    return {plot.left - origin.x + 60, plot.top - origin.y + 60};
  }
};

TEST_F(MeasureDefineTest, TypedAnglesRoundThroughTheCellFormatAndConvertAtOnce) {
  CZQMesdef dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // Bound by reference, so each later check reads the tables as they are at that moment. The
    // first index is the angle, the second the row.
    const auto& e = core::MeasureDefineEditor;
    EXPECT_EQ(e.NormTable[2][1], 60.0f);
    const float rudu_before = e.RuduTable[1][0];
    // Both texts end at 12.35 because the value passes through a float before it is rounded to two
    // decimals: 12.345 is held slightly above itself and goes up, 12.355 slightly below and goes
    // down. The rounded value is also what the table keeps, so the cell and the table agree.
    for (const char* typed : {"12.345", "12,355"}) {  // a decimal comma reads as a point
      d.Type(md::CellId(2, 0), typed);
      d.Leave(md::CellId(2, 0));
      EXPECT_EQ(e.NormTable[2][0], 12.35f) << typed;
      EXPECT_EQ(d.Text(md::CellId(2, 0)), "  12.35");
    }
    {
      // A text that is no number is refused with the message; the angle stays.
      testkit::Prompts prompts;
      for (const char* typed : {"deg", "12..3"}) {
        d.Type(md::CellId(2, 0), typed);
        d.Leave(md::CellId(2, 0));
        EXPECT_EQ(e.NormTable[2][0], 12.35f) << typed;
        EXPECT_EQ(d.Text(md::CellId(2, 0)), "  12.35") << typed;
      }
      EXPECT_EQ(prompts.Texts(), std::vector<std::string>(2, "Enter a number."));
    }
    EXPECT_NE(e.RuduTable[1][0], rudu_before);  // the goniometer row follows the typed angle
    // Row 1 is measured and Base, row 2 measured only: each flag in its column's colour, and a
    // click lands on the cell drawn under it.
    const ui::Rect list = d.Control(md::kFlagList).GetClientRect();
    // The cells come from the layout function for the control's actual size, so the test points
    // stay on the cells at whatever size the list has.
    const FlagListLayout cells = FlagListCells(list.right, list.bottom);
    auto centre = [&](int column, int row) {
      return ui::Point{(cells.column[column][0] + cells.column[column][1]) / 2,
                       (cells.row[row][0] + cells.row[row][1]) / 2};
    };
    auto pixel = [&](int column, int row) {
      const ui::Point p = centre(column, row);
      return d.Pixel(md::kFlagList, p.x, p.y);
    };
    EXPECT_EQ(pixel(1, 0), platform::gfx::RGB(50, 255, 255));
    EXPECT_EQ(pixel(0, 1), platform::gfx::RGB(50, 255, 50));
    EXPECT_EQ(pixel(1, 1), platform::gfx::RGB(50, 50, 50));
    ui::Point at = centre(2, 1);
    // The cell's centre is relative to the list, while the click is given relative to the dialog;
    // the way between the two leads over screen coordinates.
    d.Control(md::kFlagList).ClientToScreen(&at);
    dlg.ScreenToClient(&at);
    d.LeftClickAt(at);
    // Code 1 has no extra bits; the click adds the one worth 2, which makes 3.
    EXPECT_EQ(e.Usage[1], 3) << "Ref. Gr. set on the measured row 2";
    EXPECT_EQ(pixel(2, 1), platform::gfx::RGB(255, 255, 50));
    EXPECT_EQ(d.Text(md::kCountRef), "  1");
    // The column header names the input system's angles.
    auto header = [&] {
      const ui::Rect r = d.Control(md::kColumnHeader).GetClientRect();
      std::string white;
      for (int y = 0; y < r.bottom; ++y)
        for (int x = 0; x < r.right; ++x)
          white += d.Pixel(md::kColumnHeader, x, y) == platform::gfx::RGB(255, 255, 255);
      return white;
    };
    const std::string normal_header = header();
    // Without this check two headers with no white text at all would compare equal further down.
    EXPECT_NE(normal_header.find('\1'), std::string::npos);
    d.Click(md::kInputRudu);
    EXPECT_NE(header(), normal_header);
    d.Click(md::kInputNormal);
    EXPECT_EQ(header(), normal_header);
    EXPECT_EQ(d.Pixel(md::kInputNormalLamp, 1, 1), platform::gfx::RGB(255, 255, 0));
    // A page shows 20 rows. Nineteen steps from row 0 reach row 19, the last one on the page, and
    // the next step scrolls by one, so rows 1 to 20 are shown. The click on the second row's flag
    // did not move the current row, or the count would differ.
    for (int i = 0; i < 19; ++i) d.Click(md::kNext);
    EXPECT_EQ(dlg.page_top(), 0);
    d.Click(md::kNext);
    EXPECT_EQ(dlg.current_row(), 20);
    EXPECT_EQ(dlg.page_top(), 1);
    d.Screenshot("gonio_measure_define.png");
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(core::SettingsBlock.WorkingGeometry.DetectionTheta[0], 30.0f);  // Return saves nothing
}

TEST_F(MeasureDefineTest, AnExportedDefinitionImportsBackEqual) {
  testkit::Prompts prompts;
  CZQMesdef dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // The range is changed from the fixture's values, so that the import has to bring back
    // something that only the exported file holds.
    d.Type(md::kMeasureStart, "390");
    d.Leave(md::kMeasureStart);
    d.Type(md::kMeasureEnd, "730");
    d.Leave(md::kMeasureEnd);
    // A full copy, which the clearing below cannot touch.
    const core::MeasureDefineEditorState saved = core::MeasureDefineEditor;
    prompts.AnswerFile("C:\\GonioData\\csv\\definition.csv");
    d.Click(md::kExport);
    // The answer is queued before the click, because clearing all rows asks for confirmation.
    prompts.Answer(ui::IDYES);
    d.Click(md::kAllClear);
    EXPECT_EQ(core::MeasureDefineEditor.Ranges[0], 0);
    prompts.AnswerFile("C:\\GonioData\\csv\\definition.csv");
    d.Click(md::kImport);
    const auto& e = core::MeasureDefineEditor;
    // Compared byte by byte, so an angle that lost anything on its way through the text file would
    // show.
    EXPECT_EQ(std::memcmp(e.NormTable, saved.NormTable, sizeof e.NormTable), 0);
    EXPECT_EQ(std::memcmp(e.RuduTable, saved.RuduTable, sizeof e.RuduTable), 0);
    EXPECT_EQ(std::memcmp(e.Usage, saved.Usage, sizeof e.Usage), 0);
    EXPECT_EQ(std::memcmp(e.Ranges, saved.Ranges, sizeof e.Ranges), 0);
    EXPECT_EQ(d.Text(md::kCountBase), "  1");
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(core::SettingsBlock.WavelengthRange[0], 390);
  EXPECT_EQ(core::SettingsBlock.WavelengthRange[1], 730);
}

TEST_F(MeasureDefineTest, AnEmptyDefinitionKeepsTheLastOpeningsInputAndPlotChoices) {
  auto& b = core::SettingsBlock;
  std::memset(&b.WorkingGeometry, 0, sizeof b.WorkingGeometry);
  b.GeometryCoordinateSetting = 1;
  ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteData), 0);
  // These are the opposite of the stored system 1, so a kept choice can be told from a loaded one.
  core::MeasureDefineEditor.InputCoordinateSystem = 0;
  core::GeometryPlotCoordinates = 0;
  core::GeometryPlotShowMode = 0;
  CZQMesdef dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(core::MeasureDefineEditor.InputCoordinateSystem, 0);
    EXPECT_EQ(core::GeometryPlotCoordinates, 0);
    EXPECT_EQ(core::GeometryPlotShowMode, 0) << "Disp All stays";
    d.Click(ui::IDCANCEL);
  });
  // With a row, the stored system decides and the plot shows the current row.
  b.WorkingGeometry.IncidenceTheta[3] = 45;
  ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteData), 0);
  CZQMesdef again;
  testkit::RunModal(again, [&](testkit::Driver& d) {
    EXPECT_EQ(core::MeasureDefineEditor.InputCoordinateSystem, 1);
    EXPECT_EQ(core::GeometryPlotCoordinates, 1);
    EXPECT_EQ(core::GeometryPlotShowMode, 1);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(MeasureDefineTest, OkRefusesARangeWithoutWholePositiveSteps) {
  testkit::Prompts prompts;
  CZQMesdef dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Type(md::kMeasureInterval, "0");
    // Leaving the field accepts the zero without a word; the refusal comes with OK, which keeps
    // the dialog open. That is why exactly one message is counted below.
    d.Leave(md::kMeasureInterval);
    d.Click(ui::IDOK);
    EXPECT_TRUE(dlg.IsModalRunning());
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  ASSERT_EQ(prompts.Count(), 1u);
  EXPECT_EQ(core::SettingsBlock.WavelengthRange[2], 10);
}

TEST_F(MeasureDefineTest, OkInRuduStoresTheRuduTableAndReturnKeepsOnlyTheModelInMemory) {
  CZQMesdef dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const auto& e = core::MeasureDefineEditor;
    d.Click(md::kInputRudu);
    // Read after the switch to RUDU input, so the difference checked below comes from the typed
    // angle and not from the switch.
    const float normal_before = e.NormTable[0][0];
    d.Type(md::CellId(0, 0), "20");
    d.Leave(md::CellId(0, 0));
    EXPECT_EQ(e.RuduTable[0][0], 20.0f);
    EXPECT_NE(e.NormTable[0][0], normal_before) << "the NORMAL row follows the typed RUDU angle";
    // The last page: row 4999 (numbered 5000) on top and no rows below it.
    d.Scroll(md::kTableBar, ui::SB_BOTTOM);
    EXPECT_EQ(dlg.page_top(), core::kEditorRows - 1);
    EXPECT_EQ(d.Text(md::CellId(0, 0)), "  0.00");
    EXPECT_EQ(d.Text(md::CellId(3, 19)), "");
    d.Choose(md::kModel, 1);
    d.Click(ui::IDOK);
  });
  const auto& b = core::SettingsBlock;
  // The coordinate setting and the stored angles belong together: the same geometry fields hold
  // NORMAL or RUDU angles, and this number tells which.
  EXPECT_EQ(b.GeometryCoordinateSetting, 1);
  EXPECT_EQ(b.WorkingGeometry.IncidenceTheta[0], 20.0f) << "the RUDU table is the one stored";
  // The second row was never typed in RUDU, so its stored angle is the converted one.
  EXPECT_EQ(b.WorkingGeometry.IncidenceTheta[1], core::MeasureDefineEditor.RuduTable[0][1]);
  EXPECT_EQ(b.GonioModelSetting, 1);

  CZQMesdef again;
  testkit::RunModal(again, [&](testkit::Driver& d) {
    d.Choose(md::kModel, 0);
    d.Click(ui::IDCANCEL);
  });
  // Has to be checked before the file is read back, as reading replaces the block in memory.
  EXPECT_EQ(core::SettingsBlock.GonioModelSetting, 0) << "the combo sets the model at once";
  ASSERT_EQ(core::AccessSettingsFile(core::kSettingsReadData), 0);
  EXPECT_EQ(core::SettingsBlock.GonioModelSetting, 1) << "Return writes no file";
}

namespace plots {

// Adds up exact colour matches. The tests know a marker by its colour alone, so they can tell
// drawn from not drawn without fixing its place.
int Count(const platform::gfx::Canvas& dc, platform::gfx::Size size, platform::gfx::Color c) {
  int n = 0;
  for (int y = 0; y < size.cy; ++y)
    for (int x = 0; x < size.cx; ++x) n += dc.GetPixel(x, y) == c;
  return n;
}

}  // namespace plots

TEST(GeometryPlots, AnglesAndTheMarkersOfTheCurrentAndEveryRow) {
  // The light comes in at 45 degrees and would be mirrored to 45 on the opposite side. The
  // receiver stands at 30 on that side, 15 away from the mirror direction and 45 + 30 = 75 away
  // from the light.
  const float norm[4] = {45, 0, 30, 180};
  EXPECT_NEAR(GeometryAspecularAngle(norm), 15, 1e-4);
  EXPECT_NEAR(GeometryInOutAngle(norm), 75, 1e-4);

  namespace gfx = platform::gfx;
  // The plot functions take the view from this global, which no dialog has set up here.
  core::View3DState = {0, 0, 0, 1, 1, 1, 15, 0, -15, 5000};
  auto& e = core::MeasureDefineEditor;
  std::memset(&e, 0, sizeof e);
  // Rows 0 and 2 with a gap between; row 2 out of the limits.
  const float rows[2][4] = {{30, 0, 20, 180}, {60, 90, 40, 270}};
  // The table is indexed by angle first, so the two rows are filled across it. Row 1 stays empty
  // and must be skipped, not taken as the end of the list.
  for (int k = 0; k < 4; ++k) e.NormTable[k][0] = rows[0][k], e.NormTable[k][2] = rows[1][k];
  // Status -1 marks a row outside the goniometer's limits, which the plot draws in a colour of its
  // own.
  e.ConversionStatus[2] = -1;
  const gfx::Size size{500, 420};
  auto dc = gfx::Canvas::Recording(size);
  GeometryPlotInput in;
  std::copy(norm, norm + 4, in.norm);
  in.show_mode = 1;
  DrawNormalGeometryPlot(*dc, {0, 0, size.cx, size.cy}, in);
  EXPECT_GT(plots::Count(*dc, size, gfx::RGB(0, 255, 0)), 20) << "the current illumination, in the limits";
  EXPECT_EQ(plots::Count(*dc, size, gfx::RGB(120, 0, 120)), 0) << "Each: no other row";
  in.show_mode = 0;
  in.status = -1;
  DrawNormalGeometryPlot(*dc, {0, 0, size.cx, size.cy}, in);
  EXPECT_GT(plots::Count(*dc, size, gfx::RGB(120, 0, 120)), 20) << "row 2 behind the gap, out of the limits";
  EXPECT_GT(plots::Count(*dc, size, gfx::RGB(10, 120, 10)), 5) << "row 0";
  EXPECT_GT(plots::Count(*dc, size, gfx::RGB(255, 0, 255)), 20) << "the current row out of the limits";
  // The same canvas is used again, so a count of zero also shows that the earlier green marker was
  // cleared before drawing.
  EXPECT_EQ(plots::Count(*dc, size, gfx::RGB(0, 255, 0)), 0);
  in.rudu[0] = 45, in.rudu[1] = 60, in.rudu[2] = 10, in.status = 0;
  DrawRuduGeometryPlot(*dc, {0, 0, size.cx, size.cy}, in);
  EXPECT_GT(plots::Count(*dc, size, gfx::RGB(255, 255, 0)), 20) << "the receiver arrow";
  // The editor tables are global; left filled, these rows would still be there for a later test.
  std::memset(&e, 0, sizeof e);
}

TEST(GeometryPlots, TheSamplePlanesOuterRingIsDrawnInTheAxisColour) {
  namespace gfx = platform::gfx;
  core::View3DState = {0, 0, 0, 1, 1, 1, 15, 0, -15, 5000};
  std::memset(&core::MeasureDefineEditor, 0, sizeof core::MeasureDefineEditor);
  const gfx::Size size{500, 420};
  auto dc = gfx::Canvas::Recording(size);
  GeometryPlotInput in;
  const float norm[4] = {45, 0, 30, 180};
  std::copy(norm, norm + 4, in.norm);
  in.show_mode = 1;
  DrawNormalGeometryPlot(*dc, {0, 0, size.cx, size.cy}, in);
  // Points of the horizontal circles away from every spoke, axis and vertical circle.
  auto colour_near = [&](double radius, double degrees, gfx::Color c) {
    double x = 0, y = 0;
    const double a = degrees * 3.1415926 / 180;
    graphs::ProjectViewPoint(radius * std::cos(a), radius * std::sin(a), 0, x, y);
    graphs::MapToPlotRect({0, 0, size.cx, size.cy}, 3400, 2800, 1, -1, 0.5f, 0.5f, 1, x, y);
    gfx::Point p;
    if (!graphs::ToPixel(x, y, p)) return false;
    for (int dy = -1; dy <= 1; ++dy)
      for (int dx = -1; dx <= 1; ++dx)
        if (dc->GetPixel(p.x + dx, p.y + dy) == c) return true;
    return false;
  };
  // One point in each quadrant, 90 degrees apart.
  for (double degrees : {46.0, 136.0, 226.0, 316.0}) {
    EXPECT_TRUE(colour_near(1000, degrees, gfx::RGB(50, 200, 200))) << "outer ring at " << degrees;
    EXPECT_TRUE(colour_near(500, degrees, gfx::RGB(40, 40, 130))) << "inner ring at " << degrees;
  }
}

TEST_F(MeasureDefineTest, PlotViewFollowsDragsWheelPresetsAndModes) {
  CZQMesdef dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const ui::Point in = InPlot(dlg, d);
    auto bar = [&](int id) { return dlg.GetDlgItem<ui::ScrollBar>(id).GetScrollPos(); };
    EXPECT_EQ(core::View3DState.turnAngle, -15) << "TRI on opening";
    EXPECT_EQ(d.Pixel(md::kTri, 3, 3), platform::gfx::RGB(0, 0, 0)) << "the preset buttons show their pictures";
    EXPECT_EQ(bar(md::kTurnBar), 360);
    d.Mouse(ui::WM_LBUTTONDOWN, in, ui::MK_LBUTTON);
    // The bar moves one step for each full ten pixels of the drag: 25 pixels give 2 steps, and 5
    // more give the third. The remainder of the first move therefore counts.
    d.Mouse(ui::WM_MOUSEMOVE, {in.x + 25, in.y}, ui::MK_LBUTTON);
    EXPECT_EQ(bar(md::kTurnBar), 362);
    d.Mouse(ui::WM_MOUSEMOVE, {in.x + 30, in.y}, ui::MK_LBUTTON);
    EXPECT_EQ(bar(md::kTurnBar), 363);
    // After a drag the angle follows from the bar's position less 405, here -42.
    EXPECT_EQ(core::View3DState.turnAngle, 363 - 405);
    d.Mouse(ui::WM_LBUTTONUP, {in.x + 30, in.y});
    d.Mouse(ui::WM_RBUTTONDOWN, in, ui::MK_RBUTTON);
    d.Mouse(ui::WM_MOUSEMOVE, {in.x, in.y + 7}, ui::MK_RBUTTON);
    EXPECT_EQ(bar(md::kZoomBar), 102);
    // The zoom bar reads in percent, so 102 stands for a scale of 1.02.
    EXPECT_DOUBLE_EQ(core::View3DState.scaleX, 1.02);
    d.Mouse(ui::WM_RBUTTONUP, {in.x, in.y + 7});
    ui::Point screen = in;
    // A wheel message carries screen coordinates, unlike the button and move messages above.
    dlg.ClientToScreen(&screen);
    d.Wheel(screen, 120);
    // One wheel notch is 120. The expected distance comes to about 6528.
    EXPECT_NEAR(core::View3DState.viewerDistance, std::pow(410.0 / 400, 410.0 / 120) * 6000, 1e-6);
    d.Click(md::kAb);
    EXPECT_EQ(core::View3DState.tiltAngle, 90);
    // The tilt bar stands 360 above the angle, so 90 degrees is at 450; the same offset turns 380
    // into 20 further down.
    EXPECT_EQ(bar(md::kTiltBar), 450);
    EXPECT_EQ(core::GeometryPlotShowMode, 1);
    d.Click(md::kDispAll);
    EXPECT_EQ(core::GeometryPlotShowMode, 0);
    d.Screenshot("measure_define_plot_normal.png");
    d.Click(md::kPlotRudu);
    EXPECT_EQ(core::GeometryPlotCoordinates, 1);
    EXPECT_EQ(core::View3DState.tiltAngle, 15) << "a new plot starts from TRI";
    d.Screenshot("measure_define_plot_rudu.png");
    d.Scroll(md::kTiltBar, ui::SB_PAGEDOWN);
    EXPECT_EQ(bar(md::kTiltBar), 380);
    EXPECT_EQ(core::View3DState.tiltAngle, 380 - 360) << "the vertical view bar turns the view";
    d.Click(ui::IDCANCEL);
  });
}

// A left release ends a left drag only: a right drag alone goes on magnifying until its own
// release.
TEST_F(MeasureDefineTest, ALeftReleaseLeavesARightDragRunning) {
  CZQMesdef dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const ui::Point in = InPlot(dlg, d);
    auto zoom = [&] { return dlg.GetDlgItem<ui::ScrollBar>(md::kZoomBar).GetScrollPos(); };
    d.Mouse(ui::WM_RBUTTONDOWN, in, ui::MK_RBUTTON);
    // The key state still names the right button, as it is held down while the left one is
    // released.
    d.Mouse(ui::WM_LBUTTONUP, in, ui::MK_RBUTTON);
    d.Mouse(ui::WM_MOUSEMOVE, {in.x, in.y + 7}, ui::MK_RBUTTON);
    EXPECT_EQ(zoom(), 102);
    d.Mouse(ui::WM_RBUTTONUP, {in.x, in.y + 7});
    // With the right button up, another 13 pixels of movement must not change the zoom.
    d.Mouse(ui::WM_MOUSEMOVE, {in.x, in.y + 20});
    EXPECT_EQ(zoom(), 102);
    d.Click(ui::IDCANCEL);
  });
}

// The goniometer's limits depend on the light path: switching it judges every row again and
// recounts the errors, without moving a single angle.
TEST_F(MeasureDefineTest, TheLightPathJudgesEveryRowAgain) {
  CZQMesdef dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const auto& e = core::MeasureDefineEditor;
    EXPECT_EQ(d.Text(md::kCountError), "  0");
    // A copy of the state before the switch, while e goes on following the live one.
    const core::MeasureDefineEditorState before = e;
    d.Click(md::kTransmission);
    EXPECT_EQ(core::GeometryOpticalMode, 1);
    EXPECT_EQ(e.ConversionStatus[0], -1);
    EXPECT_EQ(e.ConversionStatus[1], -1);
    // Empty rows are not judged, so the error count is 2 and not nearly the whole table.
    EXPECT_EQ(e.ConversionStatus[2], 0) << "an empty row";
    EXPECT_EQ(d.Text(md::kCountError), "  2");
    EXPECT_EQ(std::memcmp(e.NormTable, before.NormTable, sizeof e.NormTable), 0);
    EXPECT_EQ(std::memcmp(e.RuduTable, before.RuduTable, sizeof e.RuduTable), 0);
    d.Click(md::kReflection);
    EXPECT_EQ(d.Text(md::kCountError), "  0");
    EXPECT_EQ(e.ConversionStatus[0], 0);
    d.Click(ui::IDCANCEL);
  });
}

// The value panels fill their backgrounds once a paint: a redraw between paints writes its
// opaque texts over the old ones and leaves the rest of the panel, the next paint fills again.
TEST_F(MeasureDefineTest, ValuePanelBackgroundsAreFilledOncePerPaint) {
  namespace gfx = platform::gfx;
  CZQMesdef dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    constexpr gfx::Color kMark = gfx::RGB(255, 0, 255);
    for (int panel : {md::kColumnHeader, md::kAngleNames, md::kAngleValues}) {
      SCOPED_TRACE(panel);
      const ui::Rect r = d.Control(panel).GetClientRect();
      const ui::Point corner{r.right - 2, r.bottom - 2};  // clear of every text
      // If the background already had the marking colour, the checks below would prove nothing.
      ASSERT_NE(d.Pixel(panel, corner.x, corner.y), kMark);
      const gfx::Color back = d.Pixel(panel, corner.x, corner.y);
      { ui::ClientDC(dlg.GetDlgItem(panel)).FillSolidRect({corner.x, corner.y, r.right, r.bottom}, kMark); }
      // The mark must survive this redraw, which shows that only the texts were written.
      d.Click(md::kApply);  // redraws the value panels
      EXPECT_EQ(d.Pixel(panel, corner.x, corner.y), kMark);
      // Invalidating without erase leaves the old pixels in place, so it is the paint itself that
      // has to fill over the mark.
      dlg.Invalidate(false);
      d.Paint();
      EXPECT_EQ(d.Pixel(panel, corner.x, corner.y), back);
    }
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(MeasureDefineTest, SlidersMoveTheWorkingCopyUntilApplyAndResetReloadsTheRow) {
  CZQMesdef dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const auto& e = core::MeasureDefineEditor;
    auto slider = [&](int k) { return dlg.GetDlgItem<ui::ScrollBar>(md::kSliders[k]).GetScrollPos(); };
    // The sliders count in tenths of a degree, so a position of 355 means 35.5.
    EXPECT_EQ(slider(0), -450) << "row 1's Theta-in of -45 in tenths";
    EXPECT_EQ(slider(2), 300);
    // Moves the working copy only; Apply is what writes the angle to the table and converts the
    // row.
    d.Scroll(md::kSliders[2], ui::SB_THUMBPOSITION, 355);
    EXPECT_EQ(e.NormTable[2][0], 30.0f) << "the table waits for Apply";
    d.Click(md::kApply);
    EXPECT_FLOAT_EQ(e.NormTable[2][0], 35.5f);
    // Read after Apply, so it belongs to 35.5 degrees and must survive the slider move that Reset
    // takes back.
    const float rudu = e.RuduTable[1][0];
    // One page is ten tenths, a whole degree. Reset then returns to the applied 355, not to the
    // 300 from the opening.
    d.Scroll(md::kSliders[2], ui::SB_PAGERIGHT);
    EXPECT_EQ(slider(2), 365);
    d.Click(md::kReset);
    EXPECT_EQ(slider(2), 355) << "back to the row as applied";
    EXPECT_EQ(e.RuduTable[1][0], rudu);
    d.Screenshot("measure_define_sliders.png");
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
}  // namespace gui::gonio
