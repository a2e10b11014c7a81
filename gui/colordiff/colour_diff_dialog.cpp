/*
 * Runs the colour difference viewer: a large picture in one of 25 display modes, a side panel of
 * figures and colour strips, and the controls that steer them. PrepareComparisonData fills the
 * shared comparison record from the current work, and PaintComparisonMode reads it and hands it to
 * the painter of the chosen mode. Mode, toggles, scale and first shown geometry live in core
 * globals, so OnInitDialog resets them before each run and the handlers change them and then
 * repaint. The view_ member owns the turning and zooming and calls back into PaintColorDiffGraph.
 * Opening the dialog also changes the shared report type, which has to be put back after it
 * closes.
 */
#include "gui/colordiff/colour_diff_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/colour/colour_types.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/explanation_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/report_type.h"
#include "core/data/work_tables.h"
#include "gui/colordiff/common/ciecam02_table.h"
#include "gui/colordiff/common/colour_value_table.h"
#include "gui/colordiff/common/comparison_data.h"
#include "gui/colordiff/common/delta_lab_graph.h"
#include "gui/colordiff/common/image_graph.h"
#include "gui/colordiff/common/lab_3d_graph.h"
#include "gui/colordiff/common/metamerism_views.h"
#include "gui/colordiff/common/pixel_distributions.h"
#include "gui/colordiff/common/plot_pen.h"
#include "gui/colordiff/common/reflectance_3d_graph.h"
#include "gui/colordiff/common/reflectance_contour.h"
#include "gui/colordiff/common/reflectance_panels.h"
#include "gui/colordiff/common/sample_image_views.h"
#include "gui/colordiff/common/sparkle_graph.h"
#include "gui/colordiff/common/total_image_views.h"
#include "gui/colordiff/common/view_modes.h"
#include "gui/colordiff/open.h"
#include "gui/common/explanation.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/off_screen.h"
#include "platform/text/text.h"

namespace gui::colordiff {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using ui::ControlKind;

// Each row gives the mode, its button, its mark and the caption. The modes jump from 22 to 24
// because mode 23 has no painter and so no button; the mode must therefore be read from the row
// and not taken from its index.
const ModeButton kModeButtons[kModeButtonCount] = {
    {0, 1479, 1478, "Delta L*a*b* 3D Graph (1)"},
    {1, 1480, 1481, "Delta L*a*b* 3D Graph (2)"},
    {2, 1482, 1483, "L*a*b* 3D Graph"},
    {3, 1484, 1485, "Reflectance 3D Graph"},
    {4, 1486, 1487, "Reflectance Contour Graph"},
    {5, 1488, 1489, "Color Image"},
    {6, 1490, 1491, "Pixel Image"},
    {7, 1492, 1493, "Total Image"},
    {8, 1494, 1495, "Delta L*a*b* Graph Metamerism"},
    {9, 1496, 1497, "Color Image Metamerism"},
    {10, 1498, 1499, "Total Image Metamerism"},
    {11, 1500, 1501, "Metamerism Graph"},
    {12, 1502, 1503, "Metamerism Value"},
    {13, 1504, 1505, "Reflectance Value"},
    {14, 1506, 1507, "Reflectance Graph"},
    {15, 1508, 1509, "Delta Reflectance Graph"},
    {16, 1510, 1511, "Delta Reflectance 3D Graph"},
    {17, 1512, 1513, "Pixel 3D L*a*b* Distribution"},
    {18, 1514, 1515, "Pixel L*a*b* Distribution"},
    {19, 1516, 1517, "Color Value"},
    {20, 1518, 1519, "3D-Image"},
    {21, 1520, 1521, "Image Graph"},
    {22, 1522, 1523, "CIECAM02"},
    {24, 1527, 1524, "Image Delta Si,Sa,Sg G 3D"},
    {25, 1528, 1530, "Image Delta Si,Sa,Sg G 3D (2)"},
};

// The first number is the slot in core::ColorDiffToggles, not a position in this table.
const ToggleButton kToggleButtons[6] = {
    {1, 1045, 1043, "Number"}, {2, 1047, 1046, "Dot"},     {3, 1059, 1048, "Flame"},
    {4, 1061, 1060, "Line"},   {5, 1063, 1062, "Connect"}, {6, 1065, 1064, "Limit"},
};

namespace {

// Client pixels: the picture and the panel where the help regions of the right double click lie.
constexpr int kPictureX = 8, kPictureY = 7, kPictureW = 768, kPictureH = 742;
constexpr int kPanelX = 787, kPanelY = 7, kPanelW = 196, kPanelH = 406;
constexpr int kSideX = 787, kModeX = 1000;

// Lays the window out in three columns: the picture, the side controls from kSideX and the mode
// buttons from kModeX.
std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  c.push_back({kPicture, ControlKind::kFrame, "", kPictureX, kPictureY, kPictureW, kPictureH, ui::SS_BLACKFRAME});
  c.push_back({kPanel, ControlKind::kFrame, "", kPanelX, kPanelY, kPanelW, kPanelH, ui::SS_BLACKFRAME});
  const char* const kViews[] = {"TRI", "AB", "LA", "LB"};
  // The four view ids must follow each other from kButtonTri in this order, since the message map
  // takes them as one range up to kButtonLb.
  for (int v = 0; v < 4; ++v)
    c.push_back({kButtonTri + v, ControlKind::kOwnerDrawButton, kViews[v], kSideX + 42 * v, 420, 38, 38});
  c.push_back({kBarTurn, ControlKind::kScrollBar, "", kSideX, 464, 168, 14});
  c.push_back({kBarZoom, ControlKind::kScrollBar, "", kSideX, 482, 168, 14});
  c.push_back({kBarTilt, ControlKind::kScrollBar, "", kSideX + 176, 420, 14, 76, ui::SBS_VERT});
  // Two columns of three: toggle 3 lands at x = 787 + 100 = 887 and y = 506 + 26 = 532.
  for (int t = 0; t < 6; ++t) {
    const int x = kSideX + 100 * (t % 2), y = 506 + 26 * (t / 2);
    c.push_back({kToggleButtons[t].mark, ControlKind::kFrame, "", x, y + 2, 8, 18, ui::SS_BLACKFRAME});
    c.push_back(
        {kToggleButtons[t].button, ControlKind::kButton, kToggleButtons[t].caption, x + 12, y, 80, 22, ui::WS_TABSTOP});
  }
  c.push_back({kScaleUp, ControlKind::kButton, "\u25b2", kSideX, 590, 40, 24, ui::WS_TABSTOP});
  c.push_back({kScaleAuto, ControlKind::kButton, "\u25a0", kSideX + 44, 590, 40, 24, ui::WS_TABSTOP});
  c.push_back({kScaleDown, ControlKind::kButton, "\u25bc", kSideX + 88, 590, 40, 24, ui::WS_TABSTOP});
  c.push_back({kVariantButton, ControlKind::kButton, "\u25c6", kSideX + 132, 590, 28, 24, ui::WS_TABSTOP});
  c.push_back({kImageButton, ControlKind::kButton, "\u25cf", kSideX + 164, 590, 28, 24, ui::WS_TABSTOP});
  // Captions carry the id -1 because no handler or painter looks them up.
  c.push_back({-1, ControlKind::kStatic, "Angle", kSideX, 626, 60, 14});
  c.push_back({kAngleBar, ControlKind::kScrollBar, "", kSideX, 642, 196, 14});
  c.push_back({-1, ControlKind::kStatic, "Image", kSideX, 664, 60, 14});
  c.push_back({kImageBar, ControlKind::kScrollBar, "", kSideX, 680, 196, 14});
  // The last of the 25 buttons starts at 7 + 29 * 24 = 703 and ends at 729, which leaves 11 pixels
  // before Return at 740. One more button at this spacing would run into it.
  for (int m = 0; m < kModeButtonCount; ++m) {
    const int y = 7 + 29 * m;
    // A mark as tall as its button: the 25 buttons stand 29 pixels apart in this window, so a
    // mark of 24 dialog units (about 36 pixels) would reach into the next button's.
    c.push_back({kModeButtons[m].mark, ControlKind::kFrame, "", kModeX, y + 2, 8, 22, ui::SS_BLACKFRAME});
    c.push_back({kModeButtons[m].button, ControlKind::kButton, kModeButtons[m].caption, kModeX + 12, y, 228, 26,
                 ui::WS_TABSTOP});
  }
  c.push_back({ui::IDOK, ControlKind::kDefButton, "Return", kModeX + 12, 740, 228, 30, ui::WS_TABSTOP});
  return c;
}

// Both statics are built on the first call and last as long as the program. The controls come
// first because the template takes them.
const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kColourDiffDialogId,
                                    "Color Difference",
                                    1250,
                                    780,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls,
                                    true};
  return t;
}

// The "Image" bar's end by the image variation: how many image angles a measurement carries.
int ImageBarMax(int variation) {
  // The result is the last index, not a count: 2 lets the bar stand at 0, 1 and 2.
  if (variation == 6 || variation == 8) return 2;
  if (variation == 3 || variation == 4 || variation == 5 || variation == 7) return 1;
  return 0;
}

// Capped at 10, the length of the angle arrays that the painters fill and index with this count.
int GeometryCount() { return std::clamp(static_cast<int>(core::MeasureConditions.GeometryCount), 0, 10); }

// Without a valid current work this is formula 0, the plain difference.
int WorkFormula() {
  const int w = core::CurrentWork;
  return w >= 0 && w < core::kWorkCount ? core::WorkTable[w].Tolerance.DeltaEFormula : 0;
}

// Null when there is no valid current work; the painters receive the pointer as it is.
const core::ToleranceRecord* WorkTolerance() {
  const int w = core::CurrentWork;
  return w >= 0 && w < core::kWorkCount ? &core::WorkTable[w].Tolerance : nullptr;
}

// Gathers the input for modes 0 and 1. The area is blackened before the test, so a comparison that
// is not ready shows as an empty black picture and not as the previous one.
void PaintDeltaLab(gfx::Canvas& dc, const gfx::Rect& client, int mode) {
  const core::ColorDiffDataRecord& d = core::ColorDiffData();
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  if (!d.Compared) return;
  const int count = GeometryCount();
  double m = 0;
  // The peak is taken over every geometry and not just those from FirstShownGeometry on, so the
  // scale stays the same while the angle bar moves. Differences of 3, 4 and 0 give 5.
  for (int g = 0; g < count; ++g) {
    const double* t = d.TargetLabCh[g];
    const double* s = d.TrialLabCh[g];
    m = std::max(m, std::sqrt(std::pow(s[0] - t[0], 2) + std::pow(s[1] - t[1], 2) + std::pow(s[2] - t[2], 2)));
  }
  float angles[10];
  GeometryAngles(angles);
  DeltaLabInput in;
  in.target = d.TargetLabCh;
  in.trial = d.TrialLabCh;
  const int formula = WorkFormula();
  // Null means the chosen formula has no differences of its own in the record.
  in.formula_difference = FormulaDifferenceRow(d, formula);
  // A formula without its own differences shows the plain difference under its name.
  in.formula_name = in.formula_difference ? core::DeltaEFormulaName(formula) : core::DeltaEFormulaName(0);
  in.angles = angles;
  in.geometry_count = count;
  in.first_shown = core::FirstShownGeometry;
  in.tolerance = WorkTolerance();
  in.toggles = core::ColorDiffToggles;
  in.scale = DifferenceScale(m);
  PaintDeltaLabGraph(dc, client, mode, in);
}

}  // namespace

// Decides only whether PaintColorDiffGraph warns about incomplete pictures; it does not keep a
// mode from being painted.
bool NeedsSampleImages(int mode) {
  return mode == 6 || mode == 7 || mode == 10 || mode == 17 || mode == 18 || mode == 20;
}

// Paints one mode into rect of whatever canvas it is given, reading the comparison and the view
// settings from the shared state. It returns true once a painter was chosen, even when that left
// only black for lack of data, and false for mode 23 and unknown numbers. The numbered_geometries
// flag matters to modes 3 and 16 alone.
bool PaintComparisonMode(gfx::Canvas& dc, const gfx::Rect& rect, int mode, bool numbered_geometries) {
  switch (mode) {
    case 0:
    case 1:
      PaintDeltaLab(dc, rect, mode);
      return true;
    case 2: {
      const core::ColorDiffDataRecord& d = core::ColorDiffData();
      dc.FillSolidRect(rect, gfx::RGB(0, 0, 0));
      if (!d.Compared) return true;
      // The scale of 1.0 is provisional: LabExtent needs the input before the step can be chosen,
      // and the real value replaces it in the next statement.
      Lab3DInput in{d.TargetLabCh, d.TrialLabCh, GeometryCount(), core::ColorDiffToggles, 1.0};
      int stored = core::ColorDiffScaleIndex;
      in.scale = kLab3DScaleSteps[static_cast<std::size_t>(ChooseScaleIndex(
          kLab3DScaleSteps, LabExtent(in), {0, 14, 15, true, true}, core::ColorDiffAutoScale, stored))];
      // The index is written back after the choice, so the next repaint starts from the step
      // settled on here.
      core::ColorDiffScaleIndex = stored;
      PaintLab3DGraph(dc, rect, in);
      return true;
    }
    case 3:
    case 16: {
      float angles[10];
      GeometryAngles(angles);
      const core::ColorDiffDataRecord& d = core::ColorDiffData();
      const Reflectance3DInput in{&d,
                                  WorkTolerance(),
                                  angles,
                                  GeometryCount(),
                                  core::FirstShownGeometry,
                                  core::MeasureConditions.BandCount,
                                  core::MeasureConditions.InstrumentBandCount,
                                  numbered_geometries,
                                  numbered_geometries};
      // Without a comparison there is no peak to measure, so the scale stays at 1.0 unless the
      // input asks for empty data to count as zero.
      const double scale = d.Compared || in.empty_as_zero ? ReflectanceScale(ReflectancePeak(in, mode)) : 1.0;
      PaintReflectance3DGraph(dc, rect, mode, in, scale);
      return true;
    }
    case 4: {
      float angles[10];
      GeometryAngles(angles);
      PaintReflectanceContour(dc, rect,
                              {&core::ColorDiffData(), angles, GeometryCount(), core::FirstShownGeometry,
                               core::MeasureConditions.InstrumentBandCount},
                              true);
      return true;
    }
    case 13:
    case 14:
    case 15: {
      float angles[10];
      GeometryAngles(angles);
      const core::ColorDiffDataRecord& d = core::ColorDiffData();
      const ReflectancePanelInput in{&d,
                                     angles,
                                     GeometryCount(),
                                     core::FirstShownGeometry,
                                     core::MeasureConditions.BandCount,
                                     core::MeasureConditions.InstrumentBandCount};
      // Mode 13 keeps 1.0 because no peak is taken for it; 14 and 15 take theirs from the data
      // once compared.
      const double scale = mode != 13 && d.Compared ? ReflectanceScale(ReflectancePanelPeak(in, mode)) : 1.0;
      PaintReflectancePanels(dc, rect, mode, in, scale);
      return true;
    }
    case 19: {
      float angles[10];
      GeometryAngles(angles);
      PaintColourValueTable(dc, rect,
                            {&core::ColorDiffData(), WorkTolerance(), angles, GeometryCount(), core::FirstShownGeometry,
                             core::kObserverCurrent});
      return true;
    }
    case 22: {
      float angles[10];
      GeometryAngles(angles);
      PaintCiecam02Table(dc, rect, {&core::ColorDiffData(), angles, GeometryCount(), core::FirstShownGeometry});
      return true;
    }
    case 5:
      PaintColourImage(dc, rect, core::ColorDiffData(), GeometryCount());
      return true;
    case 6:
      PaintPixelImage(dc, rect, core::ColorDiffData(), core::ColorDiffVariant);
      return true;
    case 17:
    case 20: {
      // This painter draws into an image and not onto a canvas, so the picture is built in one the
      // size of rect and then copied to its place.
      gfx::Image picture = gfx::Image::Create(rect.Width(), rect.Height());
      PaintPixel3DDistribution(picture, mode, core::ColorDiffData(), core::ColorDiffVariant,
                               core::ColorDiffToggles[core::kToggleImage]);
      dc.BitBlt(rect.left, rect.top, rect.Width(), rect.Height(), picture, 0, 0, gfx::SRCCOPY);
      return true;
    }
    case 18:
      PaintPixelLabHistograms(dc, rect, core::ColorDiffData());
      return true;
    case 21: {
      const core::ColorDiffDataRecord& d = core::ColorDiffData();
      if (d.Compared)
        PaintImageGraph(dc, rect, d.TargetTexture, d.TrialTexture);
      else
        dc.FillSolidRect(rect, gfx::RGB(0, 0, 0));
      return true;
    }
    case 7:
      PaintTotalImage(dc, rect, core::ColorDiffData());
      return true;
    case 9:
    case 10: {
      float angles[10];
      GeometryAngles(angles);
      PaintImageMetamerism(
          dc, rect, mode,
          {&core::ColorDiffData(), angles, GeometryCount(), core::FirstShownGeometry, core::ColorDiffToggles});
      return true;
    }
    case 8:
    case 11:
    case 12: {
      float angles[10];
      GeometryAngles(angles);
      const MetamerismInput in{&core::ColorDiffData(), angles, GeometryCount(), core::FirstShownGeometry,
                               core::ColorDiffToggles};
      // Mode 8 clears its own background and draws only when compared. Modes 11 and 12 leave both
      // to their painter.
      if (mode == 8) {
        dc.FillSolidRect(rect, gfx::RGB(0, 0, 0));
        if (core::ColorDiffData().Compared)
          PaintDeltaLabMetamerism(dc, rect, in, DifferenceScale(LargestMetamerismDifference(in, 1)));
      } else {
        PaintMetamerismPanels(dc, rect, mode, in);
      }
      return true;
    }
    case 24:
    case 25: {
      const core::ColorDiffDataRecord& d = core::ColorDiffData();
      dc.FillSolidRect(rect, gfx::RGB(0, 0, 0));
      if (!d.Compared) return true;
      // Worked out once and used twice, so the scale always belongs to the very differences that
      // are plotted.
      const SparkleDifferences differences = SparkleDifferencesOf(d.TargetTexture, d.TrialTexture);
      PaintSparkleDifferenceGraph(dc, rect, mode, differences, core::ColorDiffToggles,
                                  DifferenceScale(LargestSparkleDifference(differences)));
      return true;
    }
    default:
      // Mode 23 has no painter and leaves the picture as it was; an unknown mode shows black.
      if (mode >= 0 && mode < kModeCount && mode != 23) dc.FillSolidRect(rect, gfx::RGB(0, 0, 0));
      return false;
  }
}

CColorDiff::CColorDiff()
    : Dialog(Template()), view_(*this, kPicture, graphs::kOwnerColourDiff, [this] { PaintColorDiffGraph(); }) {}

// The settings are globals that survive the last run, so each is put back here. The view is
// created after the base class has set up the dialog, because it works on the picture control. The
// comparison is prepared last, and the painting that follows finds it complete.
bool CColorDiff::OnInitDialog() {
  Dialog::OnInitDialog();
  view_.Create();
  core::ColourDiffDisplayMode = 0;
  core::ColorDiffVariant = 0;
  core::ColorDiffToggles[core::kToggleImage] = 0;
  core::ColourDiffFullRepaint = 1;
  core::ColorDiffAutoScale = 1;
  const int count = GeometryCount();
  // Both indices go to 0 together with their bars, which are set to position 0 just below.
  // OnHScroll ignores a move to the index already stored, so the two must agree from the start.
  core::FirstShownGeometry = 0;
  core::ShownImageIndex = 0;
  SetBarRange(GetDlgItem<ui::ScrollBar>(kAngleBar), std::max(0, count - 1), 5, 0);
  SetBarRange(GetDlgItem<ui::ScrollBar>(kImageBar), ImageBarMax(core::MeasureConditions.MeasureType), 1, 0);
  core::SampleImageWidth = core::kDiffImageWidth;
  core::SampleImageHeight = core::kDiffImageHeight;
  core::ColorDiffData().Compared = false;  // nothing to draw until the data are in
  view_.Preset(graphs::ViewButton::kTri);
  // Relies on the slots from Number to Limit being consecutive; all of them start switched on.
  for (int slot = core::kToggleNumber; slot <= core::kToggleLimit; ++slot) core::ColorDiffToggles[slot] = 1;
  // A mark for the report code that stays set after the dialog closes; whoever opened the viewer
  // has to restore it.
  core::ReportType = 1;
  PrepareComparisonData();
  return true;
}

// Loads the two sample pictures of the current work and fills the shared record. A side whose path
// is empty or whose file does not load is passed as null, and without a comparison item the whole
// input is null. The pictures belong to images_, so they last beyond this call.
void CColorDiff::PrepareComparisonData() {
  const auto item = CurrentWorkComparison();
  const gfx::Image* images[2] = {nullptr, nullptr};
  for (int s = 0; s < 2; ++s) {
    // Dropped even when nothing new is loaded, so a picture from an earlier comparison cannot
    // linger.
    images_[s].Destroy();
    if (item && !item->image_path[s].empty() && images_[s].Load(item->image_path[s])) images[s] = &images_[s];
  }
  // The qualification is needed: inside this member the bare name would find the member itself and
  // not the free function.
  colordiff::PrepareComparisonData(item ? &*item : nullptr, images, core::ColorDiffData());
}

// Everything is drawn on the child controls through their own canvases, yet the PaintDC must still
// be created: it marks the window as painted, and without it Windows would keep sending paint
// messages. The full-repaint flag is raised only around the picture.
void CColorDiff::OnPaint() {
  ui::PaintDC paint(*this);
  core::ColourDiffFullRepaint = 1;
  PaintColorDiffGraph();
  core::ColourDiffFullRepaint = 0;
  PaintAngleDifferencePanel();
  PaintSelectionMarks();
  if (view_.Popup()) view_.Popup()->DrawViewAxes();
}

// Repaints the picture alone. The handlers call it directly after a change and view_ calls it back
// when the view moves, so it must work outside a paint message.
void CColorDiff::PaintColorDiffGraph() {
  const int mode = core::ColourDiffDisplayMode;
  ui::Window picture = GetDlgItem(kPicture);
  // Mode 23 and values outside the table have no painter: the picture keeps what it shows.
  if (mode >= 0 && mode < kModeCount && mode != 23)
    graphs::PaintOffScreen(picture, [mode](gfx::Canvas& dc, const gfx::Rect& r) { PaintComparisonMode(dc, r, mode); });
  if (view_.Popup()) view_.Popup()->DrawViewAxes();
  // Once per choice of the mode, so that the repaint after the box closes does not bring it back.
  // The image modes then show black rather than the picture of the mode shown before.
  if (NeedsSampleImages(mode) && !ImagesComplete(core::ColorDiffData()) && image_prompt_due_) {
    // Cleared before the box opens, because the box runs its own message loop and a repaint
    // handled there comes through here again.
    image_prompt_due_ = false;
    MessageBox(" Image Data is not Complete.", {}, platform::prompt::MB_OK);
  }
}

// Writes the panel's figures into any canvas: three blocks for L*, a* and b* with target, trial
// and difference, and a green column for the total difference. The space is 400 by 1000 units with
// y growing downwards from 45 % of the height. The last row starts at 360 + 30 + 120 = 510 and
// ends near 536 with the font of 26, inside the 550 units that remain.
void PaintAngleDifferenceText(gfx::Canvas& dc, const gfx::Rect& client) {
  const core::ColorDiffDataRecord& d = core::ColorDiffData();
  const int w = client.Width(), h = client.Height();
  float angles[10];
  GeometryAngles(angles);
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  if (!d.Compared) return;
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(400, 1000);
  dc.SetViewportExt(w, h);
  dc.SetViewportOrg(0, static_cast<int>(h * 0.45));
  dc.SelectFont(GothicFont(26));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  const int formula = WorkFormula();
  // When this is null, the upper green column falls back to the plain difference and so repeats
  // the lower one.
  const double* row = FormulaDifferenceRow(d, formula);
  auto text = [&](gfx::Color colour, int x, int y, const std::string& s) {
    dc.SetTextColor(colour);
    dc.TextOut(x, y, s);
  };
  struct Block {
    gfx::Color colour;
    int y, channel;
    const char* head;
  };
  const Block blocks[3] = {{gfx::RGB(200, 200, 200), 0, 0, "      L*1    L*2    DL*"},
                           {gfx::RGB(200, 50, 50), 180, 1, "      a*1    a*2    Da*"},
                           {gfx::RGB(200, 200, 50), 360, 2, "      b*1    b*2    Db*"}};
  const gfx::Color green = gfx::RGB(50, 200, 50);
  text(green, 270, 70, row ? core::DeltaEFormulaName(formula) : core::DeltaEFormulaName(0));
  text(green, 270, 290, " (DE*)");
  for (const Block& b : blocks) text(b.colour, 10, b.y, b.head);
  // Every block keeps its five rows: below five geometries the rows past the count show what
  // their slots of the comparison hold.
  for (int i = 0; i < 5; ++i) {
    const int g = core::FirstShownGeometry + i;
    // The record and the angles have ten slots. A first geometry of 7 would leave rows 3 and 4 out
    // instead of reading past them.
    if (g < 0 || g >= 10) continue;
    const double* t = d.TargetLabCh[g];
    const double* s = d.TrialLabCh[g];
    // The cast cuts off the fraction, so an angle of 25.5 is labelled 25.
    const int label = static_cast<std::int16_t>(angles[g]);
    // The difference is trial minus target, in line with the heading's order of 1 and 2.
    for (const Block& b : blocks)
      text(b.colour, 10, b.y + 30 + 30 * i,
           Format("%3d:%6.2f %6.2f %6.2f", label, t[b.channel], s[b.channel], s[b.channel] - t[b.channel]));
    const double de = std::sqrt(std::pow(t[0] - s[0], 2) + std::pow(t[1] - s[1], 2) + std::pow(t[2] - s[2], 2));
    text(green, 270, 100 + 30 * i, Format("%6.2f", row ? row[g] : de));
    text(green, 270, 320 + 30 * i, Format("%6.2f", de));
  }
}

// Draws the text through an off-screen image and then the two colour strips straight onto the
// panel. The order matters: the image covers the whole panel and would wipe out strips drawn
// before it.
void CColorDiff::PaintAngleDifferencePanel() {
  const core::ColorDiffDataRecord& d = core::ColorDiffData();
  ui::Window panel = GetDlgItem(kPanel);
  const gfx::Rect r = panel.GetClientRect();
  // A collapsed panel has nothing to draw on and would give the off-screen image no size.
  if (r.Width() <= 0 || r.Height() <= 0) return;
  const int count = GeometryCount();
  graphs::PaintOffScreen(panel, [](gfx::Canvas& dc, const gfx::Rect& client) { PaintAngleDifferenceText(dc, client); });
  if (!d.Compared) return;
  // The strips: target then trial over the viewing angle. They end above the text's first row
  // (0.42 against 0.45 of the height), so drawing them after the text, over the one copy of the
  // off-screen image, shows what drawing them first would.
  for (int s = 0; s < 2; ++s) {
    const core::AngleSpectra& spectra = s == 0 ? d.TargetSpectra : d.TrialSpectra;
    // The colours are computed for the same number of geometries as the span passed below, so the
    // two lists match one to one.
    const std::vector<core::ColourTriple> xyz = CurrentXYZ(spectra, count);
    graphs::FlakeImageLayout layout;
    layout.target = r;
    // The strips run from y = 100 to 700 of 1600 above an origin at 0.48 of the height, that is
    // from about 0.04 to 0.42 of it. Across, the two widths of 120 in 300 fill 0.1 to 0.9 of the
    // panel.
    layout.logical_width = 300, layout.logical_height = 1600;
    layout.origin_x = 0.1f, layout.origin_y = 0.48f;
    layout.x_left = 120 * s, layout.x_right = 120 * (s + 1);
    layout.y0 = 100, layout.y1 = 700;
    layout.band_count = 500;
    graphs::PaintFlakeImage(panel, layout, std::span<const core::Spectrum31>(spectra.data(), count), xyz, 1, 0);
  }
}

// Fills the small marks beside the buttons directly, so a choice shows at once without waiting for
// a paint message. OnPaint has to repeat it, since nothing else restores the marks after the
// window was covered.
void CColorDiff::PaintSelectionMarks() {
  auto fill = [this](int id, gfx::Color colour) {
    ui::Window mark = GetDlgItem(id);
    ui::ClientDC dc(mark);
    dc.FillSolidRect(mark.GetClientRect(), colour);
  };
  // One mark at most is yellow, as each mode has a single row. Every mark is filled each time,
  // which clears the one chosen before.
  for (const ModeButton& m : kModeButtons)
    fill(m.mark, m.mode == core::ColourDiffDisplayMode ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  for (const ToggleButton& t : kToggleButtons)
    fill(t.mark, core::ColorDiffToggles[t.slot] == 1 ? gfx::RGB(100, 200, 200) : gfx::RGB(0, 0, 0));
}

// Does not paint the picture itself but leaves that to view_.Preset, so the mode, the automatic
// scale and the repaint flag must all be set before that call. A scale step picked by hand for one
// mode is dropped here, as it need not suit the next. The image warning becomes due again with
// each choice, even of the same mode.
void CColorDiff::SetDisplayMode(int mode) {
  image_prompt_due_ = true;
  core::ColorDiffAutoScale = 1;
  core::ColourDiffDisplayMode = mode;
  PaintSelectionMarks();
  core::ColourDiffFullRepaint = 1;
  view_.Preset(graphs::ViewButton::kTri);
  core::ColourDiffFullRepaint = 0;
}

// The clicked range also takes in ids of marks and unused numbers. Those match no button in the
// table and change nothing.
void CColorDiff::OnModeButton(int id) {
  for (const ModeButton& m : kModeButtons)
    if (m.button == id) SetDisplayMode(m.mode);
}

void CColorDiff::OnToggle(int id) {
  for (const ToggleButton& t : kToggleButtons) {
    if (t.button != id) continue;
    // Any value other than 0 turns to 0, so the slot holds 0 or 1 afterwards; the marks light up
    // only for 1.
    core::ColorDiffToggles[t.slot] = core::ColorDiffToggles[t.slot] == 0 ? 1 : 0;
    PaintSelectionMarks();
    PaintColorDiffGraph();
  }
}

// Steps through 0, 1, 2 and back to 0. Modes 6, 17 and 20 read the value; the others are simply
// repainted.
void CColorDiff::OnVariant() {
  core::ColorDiffVariant = (core::ColorDiffVariant + 1) % 3;
  PaintColorDiffGraph();
}

// Takes effect in modes 17 and 20, which pass this slot to their painter. It has no mark, so only
// the picture is redrawn.
void CColorDiff::OnImageToggle() {
  core::ColorDiffToggles[core::kToggleImage] = core::ColorDiffToggles[core::kToggleImage] == 1 ? 0 : 1;
  PaintColorDiffGraph();
}

// Serves the angle and image bars after view_ has had first call on its own bars. The new position
// is worked out from the scroll code, limited to the bar's range, and stored and painted only if
// it differs from the current one.
void CColorDiff::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  if (view_.HScroll(code, pos, bar)) return;
  const int id = bar.GetDlgCtrlID();
  // The end of a scroll brings no new position, and other bars are not handled here.
  if (code == ui::SB_ENDSCROLL || (id != kAngleBar && id != kImageBar)) return;
  int p = bar.GetScrollPos();
  switch (code) {
    // A page moves by one, just like an arrow, so no geometry or image is skipped.
    case ui::SB_LINELEFT:
    case ui::SB_PAGELEFT:
      --p;
      break;
    case ui::SB_LINERIGHT:
    case ui::SB_PAGERIGHT:
      ++p;
      break;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK:
      p = pos;
      break;
    // The jumps to either end act on the angle bar only; for the image bar p keeps its value and
    // the call ends below as unchanged.
    case ui::SB_LEFT:
      if (id == kAngleBar) p = 0;
      break;
    case ui::SB_RIGHT:
      // Goes past the last useful start on purpose of range: with 10 geometries this gives 9,
      // which the clamp below brings to 5.
      if (id == kAngleBar) p = GeometryCount() - 1;
      break;
    default:
      break;
  }
  if (id == kAngleBar) {
    // The panel lists five geometries from the first shown, so with 10 the highest start is 5.
    // With five or fewer the bar is held at 0.
    p = std::clamp(p, 0, std::max(0, GeometryCount() - 5));
    // Dragging the thumb sends many messages for the same position; leaving here spares a repaint
    // for each.
    if (p == core::FirstShownGeometry) return;
    bar.SetScrollPos(p, true);
    core::FirstShownGeometry = p;
    PaintColorDiffGraph();
    PaintAngleDifferencePanel();
  } else {
    // The limit is read from the bar itself, where OnInitDialog put it according to the
    // measurement type.
    ui::ScrollInfo info;
    info.fMask = ui::SIF_RANGE;
    bar.GetScrollInfo(&info);
    p = std::clamp(p, 0, std::max(0, info.nMax));
    if (p == core::ShownImageIndex) return;
    bar.SetScrollPos(p, true);
    core::ShownImageIndex = p;
    // The side panel does not depend on the image index, so unlike the angle bar this repaints the
    // picture alone.
    PaintColorDiffGraph();
  }
}

void CColorDiff::OnRButtonDblClk(unsigned, ui::Point pt) {
  // The help regions in client pixels, bounds included: the picture's reaches one pixel past it.
  auto within = [pt](int left, int top, int right, int bottom) {
    return pt.x >= left && pt.x <= right && pt.y >= top && pt.y <= bottom;
  };
  // Stays null for modes above 17, and the shared file name is then left untouched.
  const char* name = nullptr;
  if (within(kPictureX, kPictureY, kPictureX + kPictureW, kPictureY + kPictureH)) {
    const int mode = core::ColourDiffDisplayMode;
    if (mode == 0) name = "COLDIFF-1-1.bmp";
    if (mode == 1) name = "MEASURE-1-2.bmp";
    if (mode >= 2 && mode <= 17) name = "MEASURE-1-3.bmp";
  } else if (within(kPanelX, kPanelY, kPanelX + kPanelW - 1, kPanelY + kPanelH - 1)) {
    name = "MEASURE-2.bmp";
  } else {
    // Outside both regions no help opens.
    return;
  }
  // The later modes have no picture of their own: the one named last is shown.
  if (name) std::snprintf(core::ExplanationFileName, sizeof core::ExplanationFileName, "%s", name);
  gui::Explanation explanation;
  explanation.DoModal();
}

void CColorDiff::OnButtonUp(unsigned, ui::Point) {
  // A turn ends with the viewer in front again, whichever window the drag passed over.
  const bool turning = view_.LeftDragging();
  view_.ButtonUp();
  if (turning) ui::SetActiveWindow(*this);
}

// A right release counts only if a right drag is under way, so one that follows a right double
// click does not disturb the view.
void CColorDiff::OnRButtonUp(unsigned flags, ui::Point pt) {
  if (view_.RightDragging()) OnButtonUp(flags, pt);
}

bool CColorDiff::OnCopyData(ui::Window, const ui::CopyData& data) {
  view_.CopyData(data);
  return true;
}

const ui::MessageMap* CColorDiff::GetMessageMap() const {
  using M = ui::MessageMapOf<CColorDiff>;
  // Built once and chained to the base dialog's map, which takes the messages not listed here. The
  // toggles are entered one id at a time because ids of marks, such as 1046 and 1060, lie between
  // them.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CColorDiff::OnPaint),
                                      M::ClickedRange(1479, 1528, &CColorDiff::OnModeButton),
                                      M::ClickedRange(1045, 1045, &CColorDiff::OnToggle),
                                      M::ClickedRange(1047, 1047, &CColorDiff::OnToggle),
                                      M::ClickedRange(1059, 1059, &CColorDiff::OnToggle),
                                      M::ClickedRange(1061, 1061, &CColorDiff::OnToggle),
                                      M::ClickedRange(1063, 1063, &CColorDiff::OnToggle),
                                      M::ClickedRange(1065, 1065, &CColorDiff::OnToggle),
                                      M::Clicked(kScaleUp, &CColorDiff::OnScaleUp),
                                      M::Clicked(kScaleDown, &CColorDiff::OnScaleDown),
                                      M::Clicked(kScaleAuto, &CColorDiff::OnScaleAuto),
                                      M::Clicked(kVariantButton, &CColorDiff::OnVariant),
                                      M::Clicked(kImageButton, &CColorDiff::OnImageToggle),
                                      M::ClickedRange(kButtonTri, kButtonLb, &CColorDiff::OnView),
                                      M::HScroll(&CColorDiff::OnHScroll),
                                      M::VScroll(&CColorDiff::OnVScroll),
                                      M::Mouse(ui::WM_LBUTTONDOWN, &CColorDiff::OnLButtonDown),
                                      M::Mouse(ui::WM_RBUTTONDOWN, &CColorDiff::OnRButtonDown),
                                      M::Mouse(ui::WM_LBUTTONUP, &CColorDiff::OnButtonUp),
                                      M::Mouse(ui::WM_RBUTTONUP, &CColorDiff::OnRButtonUp),
                                      M::Mouse(ui::WM_MOUSEMOVE, &CColorDiff::OnMouseMove),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &CColorDiff::OnLButtonDblClk),
                                      M::Mouse(ui::WM_RBUTTONDBLCLK, &CColorDiff::OnRButtonDblClk),
                                      M::MouseWheel(&CColorDiff::OnMouseWheel),
                                      M::CopyData(&CColorDiff::OnCopyData),
                                      M::Message(graphs::kViewRedrawMessage, &CColorDiff::OnViewChanged),
                                      M::Destroy(&CColorDiff::OnDestroy),
                                  });
  return &map;
}

// The result is kept in a local because the report type has to be reset between the end of the
// dialog and the return.
int RunColourDifferenceViewer() {
  CColorDiff viewer;
  const int result = viewer.DoModal();
  // Also for the measurement window, which resets nothing itself: a later Print Out of the
  // opener would otherwise print this viewer's layout from stale tables.
  core::ReportType = core::kFormulaReport;
  return result;
}

// Leaves the report type as OnInitDialog set it, so a caller has to reset it afterwards, as
// OpenFromMainWindow does.
int RunColourDifference() {
  CColorDiff dialog;
  return dialog.DoModal();
}

bool OpenFromMainWindow(const std::function<void()>& before, const std::function<void()>& after) {
  // One gate for every main window, the tablet's included: before the start-up has loaded the
  // measuring conditions the viewer would compare spectra over geometries and bands not known.
  if (!core::MeasureConditionsStarted()) return false;
  // Both callbacks run only once the gate is passed, and as a pair around the dialog, so a window
  // may undo in after() what it did in before(). Both must hold a function, since calling an empty
  // std::function throws.
  before();
  RunColourDifference();
  // Reset before after() runs, so the main window already sees its own report type there.
  core::ReportType = core::kFormulaReport;
  after();
  return true;
}

}  // namespace gui::colordiff
