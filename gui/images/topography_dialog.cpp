/*
 * Runs a modal viewer with twelve pages: four show loaded pictures or an instrument's map, eight
 * show graphs. Opening it loads the picture slots that the image variation calls for, then
 * analyses the pixels into shared tables that the painters read. The current page, level, zoom and
 * pan live in core globals, so handlers change a global and then redraw through RedrawImage3,
 * which picks the painter for the page. Turn, tilt and magnification belong to the base class's
 * view object, which calls back into the same redraw. Slots must be loaded before the analysis,
 * and the sample size must be set before the pan bars are ranged.
 */
#include "gui/images/topography_dialog.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/data/records/image_stores.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/state/topography_state.h"
#include "gui/graphs/off_screen.h"
#include "gui/graphs/view3d_presets.h"
#include "gui/images/bispectral_matrix.h"
#include "gui/images/confocal_colours.h"
#include "gui/images/density_ramp.h"
#include "gui/images/lab_analysis.h"
#include "gui/images/open.h"
#include "gui/images/topography_shared.h"
#include "gui/images/view_plot.h"
#include "instruments/model_traits.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace gui::images::topography {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using ui::ControlKind;
using namespace shared;

namespace {

constexpr const char* kPageCaptions[12] = {"Image-1", "Image-2", "Image-3", "Image-4", "Graph-1", "Graph-2",
                                           "Gprah-3", "Graph-4", "Graph-5", "Graph-6", "Graph-7", "Graph-8"};
// Positions and sizes are in dialog units, so they scale with the template's font. Lamp k and
// button k share a row, and both ids are built by adding k to a base id, which OnPage and the lamp
// painter undo by subtracting or adding the same base.
std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  c.push_back({kGraphArea, ControlKind::kFrame, "", 2, 2, 594, 369, ui::SS_SUNKEN});
  for (int k = 0; k < 12; ++k) {
    // Rows are 13 units apart, with a gap between the image pages and the graph pages: k = 3
    // stands at 42, k = 4 at 55 and k = 11 at 146.
    const int y = k < 4 ? 3 + 13 * k : 55 + 13 * (k - 4);
    c.push_back({kModeLamp0 + k, ControlKind::kFrame, "", 608, y, 5, 12, ui::SS_SUNKEN});
    c.push_back({kPageButton0 + k, ControlKind::kButton, kPageCaptions[k], 618, y, 60, 12, ui::WS_TABSTOP});
  }
  c.push_back({kGraphKindCombo, ControlKind::kComboBox, "", 608, 162, 70, 100, ui::WS_TABSTOP});
  c.push_back({kIlluminantCombo, ControlKind::kComboBox, "", 608, 177, 70, 100, ui::WS_TABSTOP});
  c.push_back({kZoomCombo, ControlKind::kComboBox, "", 608, 192, 70, 100, ui::WS_TABSTOP});
  c.push_back({kLevelBar, ControlKind::kScrollBar, "", 612, 209, 12, 109, ui::SBS_VERT});
  c.push_back({-1, ControlKind::kGroupBox, "", 628, 205, 48, 113});
  const char* const kViews[] = {"TRI", "AB", "LA", "LB"};
  // The four view buttons need consecutive ids in this order, because OnView turns id - kButtonTri
  // straight into a ViewButton.
  for (int v = 0; v < 4; ++v)
    c.push_back({kButtonTri + v, ControlKind::kOwnerDrawButton, kViews[v], 634, 212 + 20 * v, 20, 18});
  c.push_back({kBarTilt, ControlKind::kScrollBar, "", 661, 212, 10, 77, ui::SBS_VERT});
  c.push_back({kBarTurn, ControlKind::kScrollBar, "", 634, 292, 37, 10});
  c.push_back({kBarZoom, ControlKind::kScrollBar, "", 634, 304, 37, 10});
  c.push_back({kPanXBar, ControlKind::kScrollBar, "", 2, 372, 594, 7});
  c.push_back({kPanYBar, ControlKind::kScrollBar, "", 598, 2, 8, 369, ui::SBS_VERT});
  c.push_back({kReadImage, ControlKind::kButton, "Read Image", 608, 321, 70, 18, ui::WS_TABSTOP});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 608, 341, 70, 18, ui::WS_TABSTOP});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 608, 361, 70, 18, ui::WS_TABSTOP});
  return c;
}

// Both statics are built on the first call and last until the program ends; the control list has
// to come first because the template is built from it.
const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kTopographyDialogId,
                                    "Laser Conforcal Microscope Image",
                                    679,
                                    382,
                                    "Meiryo UI",
                                    10,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// Each view bar remembers its own last position.
RememberedBars topography_bars{0, 0, 0, true};
// Last position accepted by OnVScroll for the level bar. It is at file scope, so it outlives the
// dialog and opening the viewer again does not reset it.
int level_bar_last = 0;

// Takes a zero-based entry, while MeasurementImagePath counts from one. At most 128 characters are
// read, so a field filled to its end without a terminator is not overrun, and a null field gives
// an empty string.
std::string PathEntry(int entry) {
  const char* p = core::MeasurementImagePath(entry + 1);
  return p ? std::string(p, strnlen(p, 128)) : std::string();
}

}  // namespace

// Lists the items to load for a variation, in loading order, with -1 for an unused place.
// Image3SlotFor turns an item into a picture slot, except item 7, which stands for the Lab file.
// Variation 7, for example, gives 0, 5, 7: slot 0, slot 2, then the Lab analysis. An unknown
// variation loads nothing.
LoadItems Image3ItemsFor(int variation) {
  switch (variation) {
    case 1:
      return {{1, -1, -1, -1, -1}};
    case 2:
      return {{0, -1, -1, -1, -1}};
    case 3:
      return {{1, 2, 3, 4, -1}};
    case 4:
      return {{0, 2, 3, 4, -1}};
    case 5:
      return {{0, 5, -1, -1, -1}};
    case 6:
      return {{0, 5, 6, -1, -1}};
    case 7:
      return {{0, 5, 7, -1, -1}};
    case 8:
      return {{0, 5, 6, 7, -1}};
    default:
      return {};
  }
}

// Names the pages drawn in perspective. The view object asks this before it reacts to the mouse,
// so a flat page added here by mistake would let a drag turn the hidden view.
bool Image3PageHasView(int page) { return page == 4 || page == 5 || page == 8 || page == 9; }

int Image3LabImageCount(int variation) {
  if (variation == 5 || variation == 7) return 2;
  if (variation == 6 || variation == 8) return 3;
  return 0;
}

// Here v is the image variation. The result is a string literal that nobody has to free, and it is
// empty rather than null when the page has no caption, so the caller can test its first character.
const char* Image3PageCaption(int page, int v) {
  if (page == 3) return "75 Deg. IMAGE";
  if (page == 0) return v == 1 || v == 3 ? "GRAY IMAGE" : v == 2 || v == 4 ? "COLOR IMAGE" : "";
  if (page == 1) return v == 3 || v == 4 ? "15 Deg. IMAGE" : v == 5 || v == 7 ? "COLOR 2 IMAGE" : "";
  if (page == 2) return v == 3 || v == 4 ? "45 Deg. IMAGE" : v == 6 || v == 8 ? "COLOR 3 IMAGE" : "";
  return "";
}

// The page test reads Image3ViewMode each time it is called, so one set of parameters serves all
// twelve pages. The redraw callback holds this, so the view must not call it after the viewer is
// gone.
CZQImage3::CZQImage3(ui::Window parent)
    : ViewerDialog(Template(), parent,
                   ViewParams{graphs::kOwnerTopography, kGraphArea, 60, -1000, PopupAnchor::kInsidePictureRight,
                              &topography_bars, [] { return Image3PageHasView(core::Image3ViewMode); },
                              NearWheelDistance, [this] { RedrawImage3(); }}) {}

bool CZQImage3::OnInitDialog() {
  Dialog::OnInitDialog();
  view_.Create();
  core::Image3ViewMode = 0;
  // The bar runs from 0 to 200 and the level is 200 minus its position, so position 100 and level
  // 100 belong together here.
  SetBarRange(GetDlgItem<ui::ScrollBar>(kLevelBar), 200, 1, 100);
  core::Image3LSLevel = 100;
  core::Image3GraphKind = 0;
  auto kinds = GetDlgItem<ui::ComboBox>(kGraphKindCombo);
  const int model = core::CurrentInstrumentModel;
  // The index in this list is the kind number the painters receive: for the bispectral matrix 0 is
  // the logarithmic scale and 1 the linear one, for surface maps 0 picks the reflection and 1 the
  // height map. Reordering the strings would change what each choice draws.
  const std::vector<const char*> kind_items =
      instruments::DeliversBispectralMatrix(model) ? std::vector<const char*>{"Log", "Normal", "Auto Scale Normal"}
      : instruments::DeliversSurfaceMaps(model)    ? std::vector<const char*>{"Reflection", "3D TopoGraph"}
                                                   : std::vector<const char*>{"L*", "C*", "L* X C*"};
  for (const char* item : kind_items) kinds.AddString(item);
  kinds.SetCurSel(0);
  core::Image3Illuminant = 0;
  auto illuminants = GetDlgItem<ui::ComboBox>(kIlluminantCombo);
  for (const char* item : {"Illuminant 1", "Illuminant 2", "Illuminant 3"}) illuminants.AddString(item);
  illuminants.SetCurSel(0);
  // OnZoom ranges the pan bars from these sizes, so they need a value before any picture is
  // loaded. At X1 a size of 512 gives a page of 512 and a pan limit of 0. The analysis at the end
  // of this method replaces the sizes.
  core::SampleImageWidth = core::SampleImageHeight = 512;
  core::Image3Zoom = 0;
  auto zoom = GetDlgItem<ui::ComboBox>(kZoomCombo);
  for (const char* item : {"X1", "X2", "X4", "X8", "X16", "X32"}) zoom.AddString(item);
  zoom.SetCurSel(0);
  OnZoom();
  // LoadImage3Data only ever raises these flags. Without the reset, a slot filled in an earlier
  // viewer would still count as loaded while this viewer's picture is empty.
  std::fill(std::begin(core::Image3SlotLoaded), std::end(core::Image3SlotLoaded), 0);
  for (int item : Image3ItemsFor(ImageVariation()).items)
    if (item >= 0) LoadImage3Data(0, item);
  // The images are loaded only here, so the analysis of the colour and height images that the
  // views and the shared image tables read follows at once.
  AnalyseConfocalImages();
  return true;
}

// Maps an item to its picture slot; several items share one, such as 0 and 1 on slot 0, or 2 and 5
// on different slots 1 and 2. Item 7 and negative items have no slot. The checks also keep the
// index inside the table's seven entries, since items above 7 take the first slot without a lookup
// of their own number.
std::optional<int> Image3SlotFor(int item) {
  static constexpr int kSlots[7] = {0, 0, 1, 2, 3, 2, 3};
  if (item < 0 || item == 7) return std::nullopt;
  return item > 7 ? kSlots[0] : kSlots[item];
}

// Only loading is done: the viewer shows the images it opened with and no caller asks for a
// slot or the Lab images to be saved.
void CZQImage3::LoadImage3Data(int op, int item) {
  // Op 0 loads; another value only resets the level at the end.
  if (op == 0) {
    if (const std::optional<int> slot = Image3SlotFor(item)) {
      slot_images_[*slot].Destroy();
      const std::string path = PathEntry(*slot);
      // The flag is raised only after a successful load, so an empty path or an unreadable file
      // leaves the slot out of the painting and the analysis.
      if (!path.empty() && slot_images_[*slot].Load(platform::fs::HostPath(path))) core::Image3SlotLoaded[*slot] = 1;
    } else if (item == 7) {
      // A path whose bitmap name has no ".bmp" names no Lab file: the tables are cleared
      // and nothing is analysed.
      LoadLabAnalysis(PathEntry(0), Image3LabImageCount(ImageVariation()));
    }
  }
  core::Image3LSLevel = 100;
}

// Takes the sample size from slot 0, copies the loaded pictures into the shared maps and analyses
// both. It needs the slots and their flags to be settled first, and it may be called again on the
// same pictures.
void CZQImage3::AnalyseConfocalImages() {
  const gfx::Image& colour = slot_images_[0];
  core::SampleImageWidth = colour.IsNull() ? 0 : colour.Width();
  core::SampleImageHeight = colour.IsNull() ? 0 : colour.Height();
  // The analysed window is capped while the sample size keeps the full picture. A 600 x 400
  // picture is analysed over 512 x 384, or 196608 pixels, yet reports 600 x 400. The window comes
  // from the colour picture for the heights as well, so without that picture it is 0 x 0.
  const int w = std::min(core::SampleImageWidth, 512), h = std::min(core::SampleImageHeight, 384);
  microscope::ConfocalMaps& maps = microscope::ConfocalMapTables();
  const bool colour_loaded = core::Image3SlotLoaded[0] == 1, height_loaded = core::Image3SlotLoaded[3] == 1;
  // Only the colour and the height colour pictures are analysed; the laser pictures of slots 2
  // and 3 are shown, never read as pixels here.
  if (colour_loaded) microscope::CopyPixelMap(colour, maps.optics);
  if (height_loaded) microscope::CopyPixelMap(slot_images_[3], maps.height_colour);
  microscope::AnalyseConfocalHeights(height_loaded, maps, w, h);
  // Leaving out the primaries means that a pure red pixel adds an RGB cell but no chromaticity
  // cell. A picture half red and half grey thus has two RGB cells, one chromaticity cell and a
  // ratio of 0.5.
  microscope::AnalyseConfocalColours(colour_loaded, maps, w, h, microscope::PrimaryChromaticity::kLeftOut);
}

// The page number is stored first because both calls after it read it. Ending with the TRI preset
// means that pressing the current page's button again undoes any turn, for example from -40 back
// to -45 degrees.
void CZQImage3::SelectImage3Mode(int mode) {
  core::Image3ViewMode = mode;
  PaintImage3ModeLamps();
  OnView(kButtonTri);
}

// Lights one lamp yellow and blacks out the others by drawing straight onto the lamp controls.
// Such drawing is lost when the window is covered, so OnPaint calls this again.
void CZQImage3::PaintImage3ModeLamps() {
  if (core::Image3ViewMode < 0 || core::Image3ViewMode > 11) return;
  for (int k = 0; k < 12; ++k) {
    ui::Window lamp = GetDlgItem(kModeLamp0 + k);
    ui::ClientDC dc(lamp);
    dc.FillSolidRect(lamp.GetClientRect(), k == core::Image3ViewMode ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  }
}

// The page numbers tested are disjoint, so at most one painter runs. The axes come last because a
// painter starts by filling its picture area and would wipe out axes drawn before it.
void CZQImage3::RedrawImage3() {
  const int mode = core::Image3ViewMode;
  if (mode >= 0 && mode <= 3) PaintImage3ImagePage();
  if (mode == 8) PaintImage3MeanPaths();
  if (mode == 10 || mode == 11) PaintImage3EntropyCurves();
  if (mode == 5) PaintImage3LabBox();
  if (mode == 6) PaintImage3LevelSlice();
  if (mode == 4) PaintImage3LabPlanes();
  if (mode == 7) PaintImage3BandSlices();
  if (mode == 9) PaintImage3InstrumentView();
  view_.DrawAxes();
}

namespace {

// Polyline does not close a figure by itself, so the first corner is repeated as the fifth point.
void Outline(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  const gfx::Point p[5] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}, {x0, y0}};
  dc.Polyline(p);
}

gfx::Color PageRamp(double v) { return DensityColourRamp(v, RampSteps::kSixteen); }

// The colour bar of the two instruments' pages: white at the top down to blue.
void PageColourBar(gfx::Canvas& dc, int x0, int x1, int y0) {
  // One row per step, from level 70 at i = 0 to 0.14 at i = 499. Level 0 is never reached, so the
  // black that PageRamp gives for it does not appear in the bar.
  for (int i = 0; i < 500; ++i)
    dc.FillSolidRect(gfx::Rect{x0, y0 + i, x1, y0 + i + 1}, PageRamp((500 - i) * 70.0 / 500));
  UsePen(dc, gfx::RGB(200, 200, 200));
  Outline(dc, x0, y0, x1, y0 + 500);
}

}  // namespace

// Brings a matrix value onto the ramp's scale, where 70 is white. Kind 0 spreads four decades:
// 0.01 gives 0, 1 gives 35 and 100 gives 70. Kind 1 is linear, with 100 again at 70. Other kinds
// take the value as it stands.
double BispectralPageLevel(double m, int kind) {
  if (kind == 0) return (std::log10(m) + 2) * 17.5;
  if (kind == 1) return 0.7 * m;
  return m;
}

// On the logarithmic scale a value under 0.01 falls below zero and turns grey: 0.005 gives about
// -5.3. A negative value has no logarithm; the result is NaN, which fails the comparison and goes
// on to the ramp, where it comes out black.
gfx::Color BispectralPageColour(double m, int kind) {
  const double v = BispectralPageLevel(m, kind);
  return v < 0 ? gfx::RGB(50, 50, 50) : PageRamp(v);
}

// Kind 0 spreads 0 to 2800 over levels 0 to 70. Kind 1 spreads -100 to 100 over the same range,
// with 0 in the middle at 35. Other kinds give level 0 whatever the value.
double ProfilerPageLevel(double value, int kind) {
  if (kind == 0) return 0.025 * value;
  if (kind == 1) return 0.35 * value + 35;
  return 0.0;
}

void CZQImage3::PaintImage3ImagePage() {
  const int page = core::Image3ViewMode;
  const int model = core::CurrentInstrumentModel;
  const int kind = core::Image3GraphKind;
  graphs::PaintOffScreen(GetDlgItem(kGraphArea), [&](gfx::Canvas& dc, const gfx::Rect& r) {
    dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
    // For the two instrument types the four image pages show the same map, whatever the page
    // number, and return before the slot pictures are looked at.
    if (instruments::DeliversBispectralMatrix(model)) {
      // The bispectral matrix: emission across, excitation up, 360 nm of both bottom left.
      static BispectralMatrix m;
      // The matrix is built from the buffer at each paint, so new data in the buffer appears with
      // the next redraw.
      BuildBispectralMatrix(core::DatSideBuffer, m);
      // Isotropic mapping uses one scale for both axes, set by the tighter one. The mode has to be
      // chosen before the extents, and the window extent before the viewport extent. Drawing
      // beyond x = 590, such as the colour bar at 643, has room only when the area is
      // proportionally wider than 590 by 540.
      dc.SetMapMode(gfx::MM_ISOTROPIC);
      dc.SetWindowExt(590, 540);
      dc.SetViewportExt(r.Width(), r.Height());
      dc.SetViewportOrg(0, 0);
      dc.SetBkMode(gfx::TRANSPARENT);
      dc.SetTextColor(gfx::RGB(240, 240, 60));
      for (int c = 0; c < kBispectralSize; ++c)
        for (int row = 0; row < kBispectralSize; ++row) {
          const double v = m[row][c];
          // Empty cells are skipped and stay black; on the logarithmic scale they would otherwise
          // come out as minus infinity and be painted grey.
          if (v == 0.0) continue;
          // Cells are 7.5 units wide, and both edges are truncated from the same formula, so
          // neighbours meet without a gap: column 0 covers 80 to 87 and column 1 covers 87 to 95.
          // Rows count upwards, so row 0 lies at the bottom, from 515 to 522.
          dc.FillSolidRect(gfx::Rect{static_cast<int>(80 + 7.5 * c), static_cast<int>(5 + 7.5 * (68 - row)),
                                     static_cast<int>(80 + 7.5 * c + 7.5), static_cast<int>(5 + 7.5 * (69 - row))},
                           BispectralPageColour(v, kind));
        }
      // A line every 10 nm is 15 units, or two cells, so a cell stands for 5 nm. The offsets 84
      // and 9 put the lines through the middle of the cells: 360 nm crosses column 0 at x = 84,
      // and 700 nm is at x = 594 for k = 34. The other axis runs downwards from 700 nm.
      for (int k = 0; k <= 34; ++k) {
        const auto label = [](int w) {
          return w == 360 || w == 400 || w == 500 || w == 600 || w == 700 ? Format("%dnm", w) : std::string();
        };
        const auto pen = [&](int w) {
          UsePen(dc, w == 400 || w == 500 || w == 600 ? gfx::RGB(50, 180, 50) : gfx::RGB(150, 150, 150));
        };
        const int across = 360 + 10 * k, up = 700 - 10 * k;
        if (const std::string t = label(across); !t.empty()) dc.TextOut(static_cast<int>(15 * k - 4) + 80, 527, t);
        pen(across);
        Line(dc, 84 + 15 * k, 5, 84 + 15 * k, 523);
        if (const std::string t = label(up); !t.empty()) dc.TextOut(40, static_cast<int>(15 * k - 4) + 5, t);
        pen(up);
        Line(dc, 80, 9 + 15 * k, 598, 9 + 15 * k);
      }
      UsePen(dc, gfx::RGB(200, 200, 200));
      Outline(dc, 80, 5, 598, 523);
      PageColourBar(dc, 643, 658, 10);
      Outline(dc, 643, 10, 658, 510);
      dc.SetTextColor(gfx::RGB(160, 160, 160));
      UsePen(dc, gfx::RGB(200, 200, 200));
      for (int k = 0; k <= 20; ++k) {
        Line(dc, 635, 10 + 25 * k, 641, 10 + 25 * k);
        dc.TextOut(610, 7 + 25 * k, Format("%4.1f", (20 - k) * 0.5));
      }
      return;
    }
    if (instruments::DeliversSurfaceMaps(model)) {
      // The reflection or height map in pixels, the first index across.
      const int x0 = (r.Width() - 512) / 2, y0 = (r.Height() - 512) / 2;
      dc.SetBkMode(gfx::TRANSPARENT);
      dc.SetTextColor(gfx::RGB(240, 240, 60));
      if (kind == 0 || kind == 1) dc.TextOut(5, 10, kind == 0 ? "Reflection" : "3D TopoGraph");
      // A kind other than 0 reads the height buffer; one that is neither 0 nor 1 still paints
      // level 0 throughout, because ProfilerPageLevel ignores the value.
      platform::bytes::ByteReader map(kind == 0 ? core::DaBBuffer : core::DaCBuffer);
      gfx::Image picture = gfx::Image::Create(512, 512);
      picture.Fill(gfx::RGB(0, 0, 0));
      for (int y = 0; y < 512; ++y) {
        // Runs of one colour along a row are one fill.
        int start = 0;
        gfx::Color run = 0;
        // The loop goes one step past the last pixel so that the run still open at the right edge
        // is filled too.
        for (int x = 0; x <= 512; ++x) {
          gfx::Color c = 0;
          if (x < 512) {
            // The buffer holds four-byte floats with x as the slow index: the point (100, 200) is
            // at (100 * 512 + 200) * 4 = 205600. A position beyond the buffer's end counts as the
            // value 0.
            const std::size_t at = (static_cast<std::size_t>(x) * 512 + y) * 4;
            const double v = ProfilerPageLevel(at + 4 <= map.size() ? map.F32(at) : 0.0f, kind);
            c = v < 0 ? gfx::RGB(0, 0, 0) : PageRamp(v);
          }
          // A run is closed when the colour changes. At x = 0 the test on start keeps the initial
          // run colour, which belongs to no pixel, from being drawn. For colours A, A, B the fill
          // of 0 to 2 in A happens at x = 2, and B starts there.
          if (x == 512 || (x > start && c != run)) {
            picture.FillRect(start, y, x, y + 1, run);
            start = x;
          }
          run = c;
        }
      }
      dc.BitBlt(x0, y0, 512, 512, picture, 0, 0, gfx::SRCCOPY);
      UsePen(dc, gfx::RGB(200, 200, 200));
      Outline(dc, x0, y0, x0 + 512, y0 + 512);
      PageColourBar(dc, x0 + 572, x0 + 592, y0 + 6);
      Outline(dc, x0 + 572, y0 + 6, x0 + 592, y0 + 506);
      dc.SelectFont(GothicFont(12));
      dc.SetTextColor(gfx::RGB(160, 160, 160));
      UsePen(dc, gfx::RGB(200, 200, 200));
      for (int k = 0; k <= 20; ++k) {
        Line(dc, x0 + 559, y0 + 6 + 25 * k, x0 + 565, y0 + 6 + 25 * k);
        if (kind == 0 || kind == 1)
          dc.TextOut(x0 + 530, y0 + 1 + 25 * k, Format("%4.0f", kind == 0 ? (20 - k) * 140.0 : (10 - k) * 35.0));
      }
      // 34.1333 is 512 / 15, so the sixteen ticks from 0 to 15 span the whole map: k = 0 is at its
      // left edge and k = 15 at its right, to within a pixel.
      for (int k = 0; k <= 15; ++k) {
        const int p = static_cast<int>(x0 + 34.1333 * k), q = static_cast<int>(y0 + 34.1333 * k);
        Line(dc, p, y0 + 517, p, y0 + 522);
        dc.TextOut(p - 5, y0 + 532, Format("%d", k));
        Line(dc, x0 - 9, q, x0 - 3, q);
        dc.TextOut(x0 - 23, q - 5, Format("%d", k));
      }
      dc.TextOut(x0 - 32, y0 - 22, "(mm)");
      dc.TextOut(x0 + 500, y0 + 547, "(mm)");
      return;
    }
    dc.SelectFont(GothicFont(16));
    dc.SetTextColor(gfx::RGB(255, 255, 0));
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    const char* caption = Image3PageCaption(page, ImageVariation());
    if (*caption) dc.TextOut(10, 5, caption);
    // The page number doubles as the slot index, so it is checked against 0 to 3 before the array
    // is touched. An empty slot leaves only the caption on black.
    if (page < 0 || page > 3 || core::Image3SlotLoaded[page] <= 0) return;
    const gfx::Image& image = slot_images_[page];
    // A picture larger than the area gets a negative origin, so its middle is what shows.
    image.Draw(dc, (r.Width() - image.Width()) / 2, (r.Height() - image.Height()) / 2);
  });
}

// Projects the three two-way histograms onto the floor and two walls of one box. The frame is
// painted first so that the filled squares lie over it.
void CZQImage3::PaintImage3LabBox() {
  const LabAnalysisTables& t = LabTables();
  constexpr double S = 100;
  graphs::PaintOffScreen(GetDlgItem(kGraphArea), [&](gfx::Canvas& dc, const gfx::Rect& r) {
    dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
    dc.SelectFont(GothicFont(14));
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    dc.SetTextColor(gfx::RGB(255, 0, 0));
    dc.TextOut(15, 15, Format("SCALE  :%4.1f", S));
    dc.SetTextColor(gfx::RGB(220, 220, 0));
    dc.TextOut(15, 35,
               Format("Entropy:%6.2f  %6.2f", static_cast<double>(t.ImageColourEntropy[0]),
                      static_cast<double>(t.ImageColourEntropy[1])));
    dc.TextOut(15, 55, Format("Color N:%6d  %6d", t.ImageColourCount[0], t.ImageColourCount[1]));
    const ViewPlot p{r};
    PaintLabBoxFrame(dc, p);
    const auto square = [&](const double(&a)[3], const double(&b)[3], gfx::Color c) {
      FillProjectedSquare(dc, p, a, b, c);
    };
    // One bin is 20 scene units and bin 75 is the zero of a* and b*, so bin 100 lands at (100 -
    // 75) * 20 = 500. Lightness starts at bin 0, so its bin 50 stands at a height of 1000.
    const double k = 2000 / S;
    // The first index is a* and goes along y, the second is b* and goes along x, hence the swapped
    // order in the square's corners. The count function answers 0 beyond the last bin, so a
    // request past the table's edge reads nothing outside it.
    DensityCells(
        150, 150, [&](int i, int j) { return i <= 150 && j <= 150 ? t.LabHistogramAB[i][j] : 0; },
        [&](double u0, double w0, double u1, double w1, gfx::Color c) {
          square({(w0 - 75) * k, (u0 - 75) * k, 0}, {(w1 - 75) * k, (u1 - 75) * k, 0}, c);
        });
    DensityCells(
        100, 150, [&](int i, int j) { return i <= 100 && j <= 150 ? t.LabHistogramLA[i][j] : 0; },
        [&](double u0, double w0, double u1, double w1, gfx::Color c) {
          square({-1000, (w0 - 75) * k, u0 * k}, {-1000, (w1 - 75) * k, u1 * k}, c);
        });
    DensityCells(
        100, 150, [&](int i, int j) { return i <= 100 && j <= 150 ? t.LabHistogramLB[i][j] : 0; },
        [&](double u0, double w0, double u1, double w1, gfx::Color c) {
          square({(w0 - 75) * k, -1000, u0 * k}, {(w1 - 75) * k, -1000, u1 * k}, c);
        });
  });
}

// Sorts the view direction into eight classes, one per quarter turn, with 4 added when the tilt is
// below -10. A turn of 45 with tilt 30 gives 3; 135 with -30 gives 6. The intervals are open, so a
// turn of exactly -90, 0, 90 or 180 falls through to class 0 whatever the tilt.
int LabPlanesViewClass(double turn, double tilt) {
  struct Span {
    double from, to;
    int upper, lower;
  };
  static constexpr Span kSpans[] = {{-405, -360, 0, 4}, {-360, -270, 3, 7}, {-270, -180, 2, 6},
                                    {-180, -90, 1, 5},  {-90, 0, 0, 4},     {0, 90, 3, 7},
                                    {90, 180, 2, 6},    {180, 270, 1, 5},   {270, 312, 0, 4}};
  for (const Span& s : kSpans)
    if (turn > s.from && turn < s.to) return tilt >= -10 ? s.upper : s.lower;
  return 0;
}

// Entry n is the step at which layer n is drawn, not the layer drawn at step n. Class 1 holds 0,
// 4, 2, 1, 3, so the layers come out as 0, 3, 2, 4, 1. From below the floor has step 4 and comes
// last. An out-of-range class is clamped to the nearest row.
const int (&LabPlanesLayerOrder(int view_class))[5] {
  static constexpr int kOrder[8][5] = {{0, 1, 3, 2, 4}, {0, 4, 2, 1, 3}, {0, 3, 1, 4, 2}, {0, 2, 4, 3, 1},
                                       {4, 0, 2, 1, 3}, {4, 3, 1, 0, 2}, {4, 2, 0, 3, 1}, {4, 1, 3, 2, 0}};
  return kOrder[std::clamp(view_class, 0, 7)];
}

// Draws three planes through the centre that cut each other. Nothing tests depth here, so the
// upright planes are split into halves and the five pieces are painted from back to front for the
// current view.
void CZQImage3::PaintImage3LabPlanes() {
  const LabAnalysisTables& t = LabTables();
  constexpr double S = 100, k = 2000 / S;
  const auto& view = core::View3DState;
  const auto& order = LabPlanesLayerOrder(LabPlanesViewClass(view.turnAngle, view.tiltAngle));
  graphs::PaintOffScreen(GetDlgItem(kGraphArea), [&](gfx::Canvas& dc, const gfx::Rect& r) {
    dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
    dc.SelectFont(GothicFont(12));
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    dc.SetBkMode(gfx::OPAQUE);
    dc.SetTextColor(gfx::RGB(255, 0, 0));
    dc.TextOut(15, 15, Format("SCALE:%4.1f", S));
    dc.SetTextColor(gfx::RGB(220, 220, 0));
    dc.TextOut(15, 35, Format("Color Area:%5d", t.ColorAreaCount[0] + t.ColorAreaCount[1] + t.ColorAreaCount[2]));
    dc.IntersectClipRect(r);
    const ViewPlot p{r};
    const auto line = [&](const double(&a)[3], const double(&b)[3]) { p.Line(dc, a[0], a[1], a[2], b[0], b[1], b[2]); };
    const auto outline = [&](const double(&path)[5][3], int points) {
      UsePen(dc, gfx::RGB(170, 170, 170));
      for (int i = 0; i + 1 < points; ++i) line(path[i], path[i + 1]);
    };
    // Draws a range of histogram columns as if it were a table of its own: first is added when a
    // count is read, and again when a corner is turned into a scene point, so the half lands at
    // its true place.
    const auto cells = [&](auto count, int rows, int first, int last, auto point) {
      // The half's columns only; a corner past the half's last column still counts.
      DensityCells(
          rows, last - first + 1, [&](int i, int j) { return count(i, j + first); },
          [&](double u0, double w0, double u1, double w1, gfx::Color c) {
            double a[3], b[3];
            point(u0, w0 + first, a);
            point(u1, w1 + first, b);
            FillProjectedSquare(dc, p, a, b, c);
          });
    };
    const auto ab = [&](int i, int j) { return i <= 150 && j <= 150 ? t.LabHistogramAB[i][j] : 0; };
    const auto la = [&](int i, int j) { return i <= 100 && j <= 150 ? t.LabHistogramLA[i][j] : 0; };
    const auto lb = [&](int i, int j) { return i <= 100 && j <= 150 ? t.LabHistogramLB[i][j] : 0; };
    const auto on_x0 = [&](double u, double w, double(&q)[3]) { q[0] = 0, q[1] = (w - 75) * k, q[2] = u * k; };
    const auto on_y0 = [&](double u, double w, double(&q)[3]) { q[0] = (w - 75) * k, q[1] = 0, q[2] = u * k; };
    const auto layer = [&](int n) {
      UsePen(dc, gfx::RGB(90, 90, 90));
      if (n == 0) {
        for (int i = 1; i <= 19; ++i) {
          const double d = 100 * i - 1000;
          line({1000, d, 0}, {-1000, d, 0});
          line({d, 1000, 0}, {d, -1000, 0});
        }
        outline({{-1000, -1000, 0}, {-1000, 1000, 0}, {1000, 1000, 0}, {1000, -1000, 0}, {-1000, -1000, 0}}, 5);
        // The floor is drawn as one piece with all 150 columns, as it is wholly behind or wholly
        // in front of the upright halves.
        cells(ab, 150, 0, 149,
              [&](double u, double w, double(&q)[3]) { q[0] = (w - 75) * k, q[1] = (u - 75) * k, q[2] = 0; });
        return;
      }
      // Layers 1 and 2 stand on x = 0, 3 and 4 on y = 0; the odd ones hold the negative half.
      const bool x0 = n <= 2, negative = n % 2 == 1;
      const auto at = [x0](double along, double z) { return std::array<double, 3>{x0 ? 0 : along, x0 ? along : 0, z}; };
      const auto seg = [&](std::array<double, 3> a, std::array<double, 3> b) {
        p.Line(dc, a[0], a[1], a[2], b[0], b[1], b[2]);
      };
      // The negative half gets lines from -900 to -100 and the positive half from 100 to 900. The
      // middle and the borders are left to the brighter pen.
      for (int i = negative ? 1 : 11; i <= (negative ? 9 : 19); ++i)
        seg(at(100 * i - 1000, 0), at(100 * i - 1000, 2000));
      for (int i = 1; i <= 19; ++i) seg(at(negative ? -1000 : 0, 100 * i), at(negative ? 0 : 1000, 100 * i));
      UsePen(dc, gfx::RGB(170, 170, 170));
      if (negative) {
        // Only three sides are drawn. The fourth is the vertical line the halves share, and it is
        // drawn once after all layers so that no later layer covers it.
        seg(at(0, 0), at(-1000, 0));
        seg(at(-1000, 0), at(-1000, 2000));
        seg(at(-1000, 2000), at(0, 2000));
      } else {
        seg(at(0, 2000), at(1000, 2000));
        seg(at(1000, 2000), at(1000, 0));
        seg(at(1000, 0), at(0, 0));
      }
      // Column 75 begins at zero, so columns 0 to 74 belong to the negative half and 75 to 149 to
      // the positive one.
      const int first = negative ? 0 : 75, last = negative ? 74 : 149;
      if (x0)
        cells(la, 100, first, last, on_x0);
      else
        cells(lb, 100, first, last, on_y0);
    };
    // Looks up which layer has the current step. Each row of the order table holds 0 to 4 once, so
    // each layer is drawn exactly once.
    for (int step = 0; step < 5; ++step)
      for (int n = 0; n < 5; ++n)
        if (order[n] == step) layer(n);
    UsePen(dc, gfx::RGB(170, 170, 170));
    p.Line(dc, 0, 0, 0, 0, 0, 2000);
    PaintLabArrows(dc, p);
  });
}

// Draws a pair of panels for each image and band: above, the a*-b* slice at the chosen level;
// below, the lightness against a* with a red line at that level. All pairs share one flat
// coordinate system, placed by fractions of the area.
void CZQImage3::PaintImage3BandSlices() {
  const LabAnalysisTables& t = LabTables();
  constexpr double S = 100, unit = 600 / S;
  const int level = std::clamp<int>(core::Image3LSLevel, 0, 200);
  // A level step is 0.4 of a lightness bin, cut to a whole number: level 50 reads bin 20 and the
  // highest level, 200, reads bin 80. The clamp above keeps the index within that range.
  const int bin = static_cast<int>(static_cast<float>(level) * 0.4f);
  graphs::PaintOffScreen(GetDlgItem(kGraphArea), [&](gfx::Canvas& dc, const gfx::Rect& r) {
    dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
    dc.IntersectClipRect(r);
    dc.SelectFont(GothicFont(10));
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    dc.SetBkMode(gfx::OPAQUE);
    for (int m = 0; m < kLabImages; ++m)
      for (int o = 0; o < kBands; ++o) {
        // Panels are 480 units wide and stand 500 apart, which leaves 20 units between
        // neighbouring bands.
        const float fx = static_cast<float>(500 * o + 260) / 4020.0f;
        const auto text = [&](const ViewPlot& plot, int x, int y, gfx::Color c, const std::string& s_text) {
          gfx::Point at;
          if (!plot.Map(x, y, 0, at)) return;
          // The fills leave their colour as the background.
          dc.SetBkColor(gfx::RGB(0, 0, 0));
          dc.SetTextColor(c);
          dc.TextOut(at.x, at.y, s_text);
        };
        const ViewPlot upper{r, 4020, 2700, fx, static_cast<float>(890 * m + 260) / 2700.0f, false};
        const auto& slice = t.BandLabHistogram[m][o][bin];
        // The fifth root flattens the counts so that sparse bins stay visible beside crowded ones:
        // a count of 1 gives 20, 32 gives 40 and 1024 gives 80.
        images::DensityCells(
            151, 151, [&](int a, int b) { return a <= 150 && b <= 150 ? slice[a][b] : 0; },
            [](double c) { return 20 * std::pow(c, 0.2); },
            [&](double a0, double b0, double a1, double b1, gfx::Color c) {
              FillBetween(dc, upper, (a0 - 75) * unit, (b0 - 75) * unit, (a1 - 75) * unit, (b1 - 75) * unit, c);
            },
            0.2);
        UsePen(dc, gfx::RGB(50, 50, 50));
        for (int i = 1; i <= 7; ++i) {
          // The fourth line would be at zero, which is drawn afterwards in the brighter pen.
          if (i == 4) continue;
          upper.Line(dc, -240, 60 * i - 240, 240, 60 * i - 240);
          upper.Line(dc, 60 * i - 240, -240, 60 * i - 240, 240);
        }
        UsePen(dc, gfx::RGB(150, 150, 150));
        const int box[5][2] = {{-240, 240}, {-240, -240}, {240, -240}, {240, 240}, {-240, 240}};
        for (int s = 0; s < 4; ++s) upper.Line(dc, box[s][0], box[s][1], box[s + 1][0], box[s + 1][1]);
        upper.Line(dc, 0, -240, 0, 240);
        upper.Line(dc, -240, 0, 240, 0);
        text(upper, -230, 235, gfx::RGB(255, 0, 0), Format("L:%3d", level));
        text(upper, 130, 235, gfx::RGB(220, 220, 0), Format("C:%4d", t.BandLevelPixelCount[m][o][bin]));

        const ViewPlot lower{r, 4020, 2700, fx, static_cast<float>(890 * m + 880) / 2700.0f, false};
        DensityCells(
            100, 150, [&](int l, int a) { return l <= 100 && a <= 150 ? t.BandLAHistogram[m][o][l][a] : 0; },
            [&](double l0, double a0, double l1, double a1, gfx::Color c) {
              FillBetween(dc, lower, (a0 - 75) * unit, l0 * unit, (a1 - 75) * unit, l1 * unit, c);
            });
        UsePen(dc, gfx::RGB(50, 50, 50));
        for (int i = 1; i <= 7; ++i) lower.Line(dc, 60 * i - 240, 0, 60 * i - 240, 360);
        for (int i = 1; i <= 5; ++i) lower.Line(dc, -240, 60 * i, 240, 60 * i);
        UsePen(dc, gfx::RGB(220, 50, 50));
        // 2.4 is 0.4 bins per level times 6 units per bin, so the line marks the bin shown in the
        // panel above: level 50 gives 120, the height of bin 20.
        const double y = static_cast<float>(level) * 2.4f;
        lower.Line(dc, -240, y, 240, y);
        UsePen(dc, gfx::RGB(150, 150, 150));
        const int frame[5][2] = {{-240, 360}, {-240, 0}, {240, 0}, {240, 360}, {-240, 360}};
        for (int s = 0; s < 4; ++s) lower.Line(dc, frame[s][0], frame[s][1], frame[s + 1][0], frame[s + 1][1]);
        lower.Line(dc, 0, 0, 0, 360);
        lower.Line(dc, -240, 0, 240, 0);
        text(lower, -230, 355, gfx::RGB(255, 0, 0), Format("L:%3d", level));
        text(lower, 130, 355, gfx::RGB(220, 220, 0), Format("C:%4d", t.WindowColourCount[m][90 * o]));
      }
  });
}

// The PaintDC has to exist even though the painters use the child controls, because creating it
// marks the window as painted; otherwise the paint message would keep coming.
void CZQImage3::OnPaint() {
  ui::PaintDC paint(*this);
  PaintImage3ModeLamps();
  RedrawImage3();
}

void CZQImage3::OnPage(int id) { SelectImage3Mode(id - kPageButton0); }

// Starts from the common preset for the button and, on page 9, overrides it before it is applied.
// The bar positions in the preset have to change together with the view values, or the next scroll
// would start from a stale position.
void CZQImage3::OnView(int id) {
  const auto button = static_cast<graphs::ViewButton>(std::clamp(id - kButtonTri, 0, 3));
  PresetView p = PresetFor(button, -1000);
  // The instrument view has presets of its own: nearer, smaller, centred on the map, and AB
  // seen without a turn.
  if (core::Image3ViewMode == 9) {
    const bool profiler = instruments::DeliversSurfaceMaps(core::CurrentInstrumentModel);
    p.view.viewerDistance = 3000;
    // For the surface maps -256 is half of the 512 points along a side, which puts the middle of
    // the map at the centre of the turn.
    p.view.offsetX = profiler ? -256 : -360;
    p.view.offsetY = profiler ? -256 : -260;
    p.view.offsetZ = -250;
    p.view.scaleX = p.view.scaleY = p.view.scaleZ = 0.9;
    p.m = 60;
    if (button == graphs::ViewButton::kAb) {
      p.view.turnAngle = 0;
      p.h = 405;
    }
  }
  view_.ApplyPreset(p);
}

// The view gets the first chance at its own bars and reports whether it took the message; only
// then is the pan bar tried.
void CZQImage3::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  if (view_.HScroll(code, pos, bar)) return;
  if (bar.GetDlgCtrlID() == kPanXBar) PanScroll(code, pos, bar, true);
}

void CZQImage3::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  if (view_.VScroll(code, pos, bar)) return;
  const int id = bar.GetDlgCtrlID();
  if (id == kPanYBar) {
    PanScroll(code, pos, bar, false);
  } else if (id == kLevelBar && code != ui::SB_ENDSCROLL) {
    // A page of the level slider is ten levels.
    const int p = code == ui::SB_PAGEUP     ? std::max(0, bar.GetScrollPos() - 10)
                  : code == ui::SB_PAGEDOWN ? std::min(200, bar.GetScrollPos() + 10)
                                            : graphs::StepScrollPosition(bar.GetScrollPos(), code, pos, 200);
    // A repeated position is ignored without moving the bar or redrawing, which saves a repaint
    // when the thumb message follows tracking to the same place.
    if (p == level_bar_last) return;
    level_bar_last = p;
    bar.SetScrollPos(p, true);
    // The bar runs downwards while the level rises upwards: position 150 is level 50, and a page
    // down to 160 makes it 40.
    core::Image3LSLevel = 200 - p;
    RedrawImage3();
  }
}

// Moves one pan bar and turns its position into an offset from the centre. It relies on
// pan_limit_, which OnZoom sets for the current size and zoom.
void CZQImage3::PanScroll(int code, int pos, ui::ScrollBar bar, bool horizontal) {
  const int limit = pan_limit_[horizontal ? 0 : 1];
  int p = bar.GetScrollPos();
  // The horizontal scroll codes have the same values as the vertical ones, so one switch serves
  // both bars. Codes not listed, such as the end of a scroll, leave without a redraw.
  switch (code) {
    case ui::SB_LINEUP:
      --p;
      break;
    case ui::SB_LINEDOWN:
      ++p;
      break;
    case ui::SB_PAGEUP:
      p -= 5;
      break;
    case ui::SB_PAGEDOWN:
      p += 5;
      break;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK:
      p = pos;
      break;
    case ui::SB_TOP:
      p = 0;
      break;
    case ui::SB_BOTTOM:
      p = limit;
      break;
    default:
      return;
  }
  p = std::clamp(p, 0, std::max(0, limit));
  // The offset is positive at the start of the bar and negative at its end. With a limit of 149,
  // the end gives 74 - 149 = -75; with a limit of 112, the start gives 56.
  bar.SetScrollPos(p, true);
  (horizontal ? core::Image3PanX : core::Image3PanY) = limit / 2 - p;
  // Both bars move the instrument view's window; it is redrawn for either.
  RedrawImage3();
}

void CZQImage3::OnGraphKind() {
  core::Image3GraphKind = GetDlgItem<ui::ComboBox>(kGraphKindCombo).GetCurSel();
  RedrawImage3();
}

void CZQImage3::OnIlluminant() {
  core::Image3Illuminant = GetDlgItem<ui::ComboBox>(kIlluminantCombo).GetCurSel();
  RedrawImage3();
}

// Sets the zoom, centres the view and ranges both pan bars for the current sample size. The zoom
// is a power of two, so choice 2 means X4; the clamp also turns the -1 of an empty selection into
// X1.
void CZQImage3::OnZoom() {
  core::Image3Zoom = std::clamp(GetDlgItem<ui::ComboBox>(kZoomCombo).GetCurSel(), 0, 5);
  core::Image3PanX = core::Image3PanY = 0;
  const int sizes[2] = {core::SampleImageWidth, core::SampleImageHeight};
  const int bars[2] = {kPanXBar, kPanYBar};
  for (int k = 0; k < 2; ++k) {
    const int size = std::max(1, sizes[k]);
    // The visible part is the thumb size. A width of 200 at X4 gives 200 / 4 + 1 = 51 and a limit
    // of 149; the added one keeps the thumb from reaching zero for small pictures. At X1 the thumb
    // fills the bar and nothing can be panned.
    const int page = core::Image3Zoom == 0 ? size : size / (1 << core::Image3Zoom) + 1;
    SetBarRange(GetDlgItem<ui::ScrollBar>(bars[k]), size - 1, page, size / 2 - page / 2);
    pan_limit_[k] = size - page;
  }
  // Only the instrument view shows the zoom: another page is not painted over.
  if (core::Image3ViewMode == 9) PaintImage3InstrumentView();
}

void CZQImage3::OnLButtonDblClk(unsigned flags, ui::Point pt) {
  // A double click within the picture's size from (575, 297) asks the enlarged graph for its
  // spectral page, bounds included.
  const ui::Rect r = GetDlgItem(kGraphArea).GetClientRect();
  const int x = pt.x - 575, y = pt.y - 297;
  if (x >= 0 && x <= r.Width() && y >= 0 && y <= r.Height()) core::ExGraphKind = 0;
  // The base class gets every double click, also one that has just set the graph kind, so its own
  // handling still takes place.
  ViewerDialog::OnLButtonDblClk(flags, pt);
}

const ui::MessageMap* CZQImage3::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQImage3>;
  // Built once and shared by all viewers. Messages without an entry here go on to the base class's
  // map. The ranges work only while the page buttons and the view buttons keep consecutive ids.
  static const ui::MessageMap map(ViewerDialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQImage3::OnPaint),
                                      M::ClickedRange(kPageButton0, kPageButton0 + 11, &CZQImage3::OnPage),
                                      M::ClickedRange(kButtonTri, kButtonLb, &CZQImage3::OnView),
                                      M::Clicked(kReadImage, &CZQImage3::OnReadImage),
                                      M::SelChange(kGraphKindCombo, &CZQImage3::OnGraphKind),
                                      M::SelChange(kIlluminantCombo, &CZQImage3::OnIlluminant),
                                      M::SelChange(kZoomCombo, &CZQImage3::OnZoom),
                                      M::HScroll(&CZQImage3::OnHScroll),
                                      M::VScroll(&CZQImage3::OnVScroll),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &CZQImage3::OnLButtonDblClk),
                                  });
  return &map;
}

// Blocks until the dialog closes and returns its result. The slot pictures go away with the local
// viewer, while the page, level and zoom it chose stay behind in the core globals.
int RunTopographyViewer() {
  CZQImage3 viewer;
  return viewer.DoModal();
}

}  // namespace gui::images::topography
