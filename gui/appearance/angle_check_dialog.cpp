/*
 * Runs a modal dialog that charts how a chosen colorant mixes with a partner colorant, or one of
 * four other views of the same setup. Nearly all choices (graph kind, scale, wavelength, angle,
 * partner, substrate) live in shared core state, which the handlers write and the painters read
 * back. OnInitDialog resets that state before the first paint. PaintGraph then picks a painter by
 * graph kind and lays the axes on top, while view_ handles turning, zooming and the view scroll
 * bars. The colorant itself comes from core::CheckKind and core::CheckNumber, which are only read
 * here.
 */
#include "gui/appearance/angle_check_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "appearance/cg/cg_output.h"
#include "appearance/mixed_reflectance.h"
#include "core/colour/geometry_angles.h"
#include "core/data/settings_block.h"
#include "core/data/state/angle_check_state.h"
#include "core/data/state/angle_display_state.h"
#include "core/data/state/appearance_simulation.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measure_sides.h"
#include "core/data/tables/colorant_tables.h"
#include "gui/appearance/angle_display_dialog.h"
#include "gui/appearance/illuminant_painters.h"
#include "gui/appearance/open.h"
#include "gui/colordiff/colour_diff_dialog.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/off_screen.h"
#include "gui/graphs/view3d_state.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::appearance {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace model = ::appearance;
using platform::text::Format;
using ui::ControlKind;
using namespace check;

namespace {

// Returns a reference into shared state, so assigning through it changes the value for every
// reader of BrdfImageDisplayMode. Values 0 to 9 match the ten graph buttons, and PaintGraph serves
// them in pairs.
int& GraphKind() { return core::BrdfImageDisplayMode; }
// 0 is the NT scale, 1 automatic and 2 a step set by hand with Up or Down.
int& GraphScaleMode() { return core::AppearanceSimulation.SimScaleMode; }
// An index into the scale table. It is kept apart from the mode, so switching Auto on and off
// leaves it as it was.
int& GraphScaleStep() { return core::AppearanceSimulation.SimScaleIndex; }

// The lower limit of 1 keeps Bands() - 1 a valid scroll bar end even when no bands are set; 31
// matches the band index limit of 30 in the mixed graph.
int Bands() { return std::clamp(core::MeasureConditions.BandCount, 1, 31); }
int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 1, 10); }

// The control list and the template are static, so they are built on the first call and reused by
// each later dialog.
const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = [] {
    std::vector<ui::ControlTemplate> c;
    const auto frame = [&](int id, int x, int y, int w, int h) {
      c.push_back({id, ControlKind::kFrame, "", x, y, w, h, ui::SS_BLACKFRAME});
    };
    // A button with shown set to false is still created, only hidden, so its id stays valid for
    // the message map.
    const auto button = [&](int id, const char* text, int x, int y, int w, int h, bool shown = true) {
      c.push_back({id, ControlKind::kButton, text, x, y, w, h, ui::WS_TABSTOP, 0, shown ? 0u : ui::kHidden});
    };
    const auto label = [&](const char* text, int x, int y, int w) {
      c.push_back({-1, ControlKind::kStatic, text, x, y, w, 11, ui::SS_LEFT});
    };
    frame(kGraph, 1, 1, 569, 368);
    frame(kFlake, 573, 1, 91, 69);
    // Ten buttons stand in two columns of five, each with its lamp 10 units to the left. For i =
    // 7, "Graph 8" goes in the right column at x 630, row kRows[2] = 96, and its lamp at x 620.
    static const int kRows[5] = {72, 84, 96, 107, 118};
    for (int i = 0; i < 10; ++i) {
      const bool left = i < 5;
      static const char* kNames[10] = {"Graph 1", "Graph 2", "Graph 3", "Graph 4", "Graph 5",
                                       "Graph 6", "Graph 7", "Graph 8", "Graph 9", "Graph 10"};
      button(kGraphButtons[i], kNames[i], left ? 583 : 630, kRows[i % 5], 33, 10);
      frame(kGraphLamps[i], left ? 573 : 620, kRows[i % 5], 9, 10);
    }
    label("W.L.", 571, 134, 21);
    c.push_back({kWavelengthBar, ControlKind::kScrollBar, "", 596, 134, 37, 11});
    c.push_back({kWavelengthText, ControlKind::kStatic, "", 635, 134, 29, 11, ui::SS_LEFT});
    label("Angle", 571, 148, 21);
    c.push_back({kAngleBar, ControlKind::kScrollBar, "", 596, 148, 37, 11});
    c.push_back({kAngleText, ControlKind::kStatic, "", 635, 148, 29, 11, ui::SS_LEFT});
    label("Type", 571, 168, 18);
    c.push_back(
        {kType, ControlKind::kComboBox, "", 591, 168, 73, 60, ui::CBS_DROPDOWN | ui::CBS_SORT | ui::WS_TABSTOP});
    button(kPartnerNext, "<", 591, 182, 35, 11);
    button(kPartnerPrevious, ">", 629, 182, 35, 11);
    label("Substrate", 571, 209, 33);
    frame(kWhiteLamp, 614, 203, 5, 11);
    button(kWhite, "White", 622, 203, 39, 11);
    frame(kBlackLamp, 614, 216, 5, 11);
    button(kBlack, "Black", 622, 216, 39, 11);
    c.push_back({-1, ControlKind::kGroupBox, "", 579, 254, 44, 99});
    // The view presets show the pictures their captions name ("TRIU"/"TRID", ...).
    AddViewPresetButtons(c, 583, {260, 278, 296, 314}, 20, 18);
    c.push_back({kViewV, ControlKind::kScrollBar, "", 609, 261, 9, 71, ui::SBS_VERT});
    c.push_back({kViewH, ControlKind::kScrollBar, "", 583, 334, 35, 8});
    c.push_back({kMagnify, ControlKind::kScrollBar, "", 583, 342, 35, 8});
    c.push_back({-1, ControlKind::kGroupBox, "Scale", 622, 254, 34, 99});
    button(kUp, "Up", 627, 270, 27, 12);
    button(kNt, "NT", 627, 284, 27, 12);
    button(kDown, "Down", 627, 298, 27, 12);
    frame(kScaleLamp, 627, 338, 5, 12);
    button(kAuto, "Auto", 633, 338, 20, 12);
    button(ui::IDCANCEL, "Return", 579, 355, 76, 13);
    button(kToCg, "to CG", 465, 234, 35, 17, false);
    button(kShader, "Shader", 503, 234, 35, 17, false);
    c.push_back({kHiddenCombo, ControlKind::kComboBox, "", 494, 210, 35, 55, ui::CBS_DROPDOWNLIST, 0, ui::kHidden});
    return c;
  }();
  static const ui::DialogTemplate t{kAngleCheckDialogId,
                                    "Base Data Check",
                                    666,
                                    371,
                                    "Meiryo UI",
                                    10,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// The last position a scroll bar can reach is max - page + 1. With a page of 1 that is max itself,
// so 31 bands give max 30 and the last band can be selected.
void SetBar(ui::ScrollBar bar, int max, int page, int position) {
  ui::ScrollInfo info;
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS;
  info.nMin = 0;
  info.nMax = max;
  info.nPage = static_cast<unsigned>(page);
  info.nPos = position;
  bar.SetScrollInfo(info);
}

// Only text that may hold localised names asks for by_character_set; set 1 then takes a Korean
// font and set 2 a simplified Chinese one. Everything else falls back to the Japanese font.
gfx::Font TextFont(int height, bool by_character_set) {
  if (by_character_set && core::CurrentCharacterSet == 1)
    return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::HANGUL_CHARSET, "Dotumche");
  if (by_character_set && core::CurrentCharacterSet == 2)
    return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::GB2312_CHARSET, "SimSun");
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

}  // namespace

// view_ gets the ids of the three view bars and calls back into this dialog for hit testing and
// repainting. The callbacks capture this, which holds because view_ is a member and ends with the
// dialog.
CZQBaseCheck2::CZQBaseCheck2(ui::Window parent)
    : Dialog(Template(), parent),
      view_(*this, {17,
                    kViewH,
                    kViewV,
                    kMagnify,
                    [this](ui::Point pt) { return OverGraph(pt); },
                    [this] { PaintGraph(); },
                    [](const ui::Rect& own) {
                      return ui::Point{own.right - 360, own.top};
                    },
                    true,
                    false,
                    true,
                    // The turn follows the drag past what the angle bars show, and each wheel notch moves
                    // the eye on past the ends of the perspective bar.
                    {.turn_within_bars = false, .wheel_within_bar = false}}) {}

CZQBaseCheck2::~CZQBaseCheck2() = default;

// The two strings are the source of the labels: change them first, then call UpdateData(false) to
// show them.
void CZQBaseCheck2::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, kWavelengthText, wavelength_text_);
  ui::DDX_Text(dx, kAngleText, angle_text_);
}

// The order matters. OnViewTri paints the graph at once, so the shared indices, the scale and the
// labels must be set before it. The type list can be filled afterwards because the painter reads
// AngleCheckTypeIndex, not the combo box.
bool CZQBaseCheck2::OnInitDialog() {
  Dialog::OnInitDialog();
  view_.Create();
  GraphKind() = 0;
  core::FirstShownGeometry = 0;
  core::AngleCheckPartnerNumber = 0;
  core::AngleCheckSubstrate = 0;
  core::AngleCheckTypeIndex = 0;
  core::AngleCheckIlluminantTheta = 0;
  GraphScaleMode() = 0;
  GraphScaleStep() = 0;
  SetBar(GetDlgItem<ui::ScrollBar>(kWavelengthBar), Bands() - 1, 1, 0);
  wavelength_text_ = Format("%3dnm", core::SettingsBlock.WavelengthRange[0]);
  core::AngleCheckWavelengthIndex = 0;
  SetBar(GetDlgItem<ui::ScrollBar>(kAngleBar), Geometries() - 1, 1, 0);
  angle_text_ = Format("%3.0f deg.", core::AspecularAngle(0));
  core::AngleCheckAngleIndex = 0;
  UpdateData(false);
  // The graph dialogs of this program share no pan offsets: there are none to reset here.
  OnViewTri();
  // The box has CBS_SORT, and its selected index is used directly as the type index. Both pairs
  // are added in alphabetical order, so sorting leaves them in place; a new entry that sorts
  // earlier would shift the meaning of the indices.
  ui::ComboBox type = GetDlgItem<ui::ComboBox>(kType);
  const int kind = core::CheckKind;
  if (kind == 0 || kind == 3) {
    type.AddString("METALLIC");
    type.AddString("PEARL");
  } else if (kind == 1 || kind == 2) {
    type.AddString("ABSORPTION");
    type.AddString("FLOP CONTROLER");
  }
  type.SetCurSel(0);
  TakeCgSampleCode();
  return true;
}

// Handlers also call this directly as a full repaint. The picture, preview and lamps are drawn
// into their own frame controls, not into the dialog's paint context.
void CZQBaseCheck2::OnPaint() {
  ui::PaintDC dc(*this);
  PaintGraph();
  PaintFlakePreview();
  PaintLamps();
}

// The two kinds of a pair share a painter, but they may differ elsewhere: kind 5 takes view
// presets and mouse input, kind 4 does not. The axes come last because the painters cover the
// whole picture.
void CZQBaseCheck2::PaintGraph() {
  const int kind = GraphKind();
  if (kind == 0 || kind == 1) {
    PaintMixedReflectanceGraph();
  } else if (kind == 2 || kind == 3) {
    PaintSpectralPassFailGraph();
  } else if (kind == 4 || kind == 5) {
    PaintIlluminantSurfaceGraph();
  } else if (kind == 6 || kind == 7) {
    PaintIlluminantHemisphereGraph();
  } else if (kind == 8 || kind == 9) {
    PaintIlluminantMapGraph();
  }
  view_.DrawAxes();
}

void CZQBaseCheck2::PaintSpectralPassFailGraph() {
  // The colour-difference viewer's reflectance graph with its verdicts, over whatever the
  // viewer last compared; the geometries go by their number here.
  graphs::PaintOffScreen(GetDlgItem(kGraph), [](gfx::Canvas& dc, gfx::Rect client) {
    colordiff::PaintComparisonMode(dc, client, 3, true);
  });
}

void CZQBaseCheck2::PaintIlluminantSurfaceGraph() {
  // Outside the manual mode the stored step itself is overwritten, so a later Up starts from 1 and
  // moves to step 2.
  if (GraphScaleMode() == 0 || GraphScaleMode() == 1) GraphScaleStep() = 1;
  // The partner has no data over the viewing directions: the level surface lies on the floor.
  static ReliefGrid level;
  FillReliefGrid(level, [](double, double) { return ::appearance::LogReflectanceHeight(0.01); });
  graphs::PaintOffScreen(GetDlgItem(kGraph), [&](gfx::Canvas& dc, gfx::Rect client) {
    PaintReliefView(dc, client, level, core::AngleCheckIlluminantTheta);
  });
}

void CZQBaseCheck2::PaintIlluminantHemisphereGraph() {
  static const ColourGrid black;  // no colour data: black patches, the light and the frame show
  graphs::PaintOffScreen(GetDlgItem(kGraph), [&](gfx::Canvas& dc, gfx::Rect client) {
    PaintColourDome(dc, client, black, core::AngleCheckIlluminantTheta, DomeDot::kLastPatch);
  });
}

// No colour data is passed, only the illuminant angle.
void CZQBaseCheck2::PaintIlluminantMapGraph() {
  graphs::PaintOffScreen(GetDlgItem(kGraph), [&](gfx::Canvas& dc, gfx::Rect client) {
    PaintColourMap(dc, client, nullptr, {}, nullptr, core::AngleCheckIlluminantTheta);
  });
}

// The number of rows equals the angle index, so the row at that index is not included: index 0
// leaves the preview dark, and index 3 shows rows 0, 1 and 2.
void CZQBaseCheck2::PaintFlakePreview() {
  ui::Window picture = GetDlgItem(kFlake);
  const gfx::Rect client = picture.GetClientRect();
  if (auto dc = picture.GetDC()) dc->FillSolidRect(client, gfx::RGB(0, 0, 0));
  // The current appearance sample's geometry rows up to the chosen angle; the rest stay dark.
  static graphs::GridSpectrum spectra[100];
  // The buffer is static and must be cleared on each call, or moving to a smaller angle would
  // leave rows from the larger one.
  std::fill(std::begin(spectra), std::end(spectra), graphs::GridSpectrum{});
  // The side is clamped before it indexes SideSpectra, so an unset or stale side number cannot
  // read outside the array.
  const int side = std::clamp(static_cast<int>(core::CurrentSide), 0, core::kSideCount - 1);
  const int rows = std::clamp(core::AngleCheckAngleIndex, 0, 100);
  for (int r = 0; r < rows; ++r) std::copy_n(core::SideSpectra[side][r], 35, spectra[r].begin());
  static core::ColourTriple xyz[100];
  std::fill(std::begin(xyz), std::end(xyz), core::ColourTriple{});
  graphs::PaintFlakeImageOnGrid(picture, graphs::FlakeStripLayout(client, 300, 800, 0.1f, 1.0f, 0, 240, 100, 700, 500),
                                spectra, xyz, 0, 0);
}

// A state value outside its known range leaves the matching lamps as they are instead of guessing
// a colour.
void CZQBaseCheck2::PaintLamps() {
  const auto fill = [&](int id, gfx::Color c) {
    ui::Window w = GetDlgItem(id);
    if (auto dc = w.GetDC()) dc->FillSolidRect(w.GetClientRect(), c);
  };
  const int kind = GraphKind();
  if (kind >= 0 && kind <= 9)
    for (int i = 0; i < 10; ++i) fill(kGraphLamps[i], i == kind ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  const int mode = GraphScaleMode();
  // Dim green stands for the NT scale, bright green for automatic and black for a step set by
  // hand.
  if (mode >= 0 && mode <= 2)
    fill(kScaleLamp, mode == 0 ? gfx::RGB(80, 130, 80) : mode == 1 ? gfx::RGB(0, 255, 0) : gfx::RGB(0, 0, 0));
  if (core::AngleCheckSubstrate == 0 || core::AngleCheckSubstrate == 1) {
    fill(kWhiteLamp, core::AngleCheckSubstrate == 0 ? gfx::RGB(0, 255, 0) : gfx::RGB(0, 0, 0));
    fill(kBlackLamp, core::AngleCheckSubstrate == 1 ? gfx::RGB(0, 255, 0) : gfx::RGB(0, 0, 0));
  }
}

// Draws a surface of reflectance over the amounts of the two colorants at one angle and one
// wavelength. Chart units run from 0 to 300 on each axis. The mesh heights come from
// MixedReflectanceTable, which this method reads but does not itself write; the prediction's
// return value serves to choose the scale.
void CZQBaseCheck2::PaintMixedReflectanceGraph() {
  ui::Window picture = GetDlgItem(kGraph);
  const gfx::Rect client = picture.GetClientRect();
  const int W = client.Width(), H = client.Height();
  // A collapsed control gives no area to draw on, so no image is created for it.
  if (W <= 0 || H <= 0) return;
  const int kind = core::CheckKind, number = core::CheckNumber;
  const int partner = model::AngleCheckPartnerCategory(kind, core::AngleCheckTypeIndex);
  // These limits keep the indices within ten angles and 31 bands for the table and substrate
  // lookups below.
  const int angle = std::clamp(core::AngleCheckAngleIndex, 0, 9);
  const int band = std::clamp(core::AngleCheckWavelengthIndex, 0, 30);
  const double largest = model::PredictMixedReflectance(kind, number, partner, core::AngleCheckPartnerNumber,
                                                        core::AngleCheckSubstrate, angle, band);
  const int step = model::MixedGraphScaleStep(GraphScaleMode(), GraphScaleStep(), largest);
  // The reflectance in percent that reaches the top of the vertical axis. With full at 50, a value
  // of 25 is drawn at height 25 * 300 / 50 = 150.
  const double full = model::kReflectanceScaleTable[step];

  // Everything is drawn into an image of the control's size and copied over in one step at the
  // end, so the half-drawn chart does not show.
  gfx::Image image = gfx::Image::Create(W, H);
  gfx::Canvas dc(image);
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  dc.SelectFont(TextFont(12, false));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  // Takes a chart point through the view projection and then into the plot rectangle. A false
  // result means there is no usable pixel, and callers must then skip the point.
  const auto plot = [&](double x, double y, double z, gfx::Point& p) {
    double u = 0, v = 0;
    graphs::ProjectViewPoint(x, y, z, u, v);
    graphs::MapToPlotRect(client, 561, 532, 1, -1, 0.5f, 0.5f, 1, u, v);
    return graphs::ToPixel(u, v, p);
  };
  // Leaves out the view projection, so the captions stay put while the chart is turned.
  const auto flat = [&](double x, double y, gfx::Point& p) {
    graphs::MapToPlotRect(client, 561, 532, 1, -1, 0.5f, 0.5f, 1, x, y);
    return graphs::ToPixel(x, y, p);
  };
  // If either end has no pixel the whole segment is dropped; it is not clipped.
  const auto line = [&](double x0, double y0, double z0, double x1, double y1, double z1) {
    gfx::Point a, b;
    if (!plot(x0, y0, z0, a) || !plot(x1, y1, z1, b)) return;
    dc.MoveTo(a);
    dc.LineTo(b);
  };
  const auto pen = [&](gfx::Color c) { dc.SelectPen({gfx::PS_SOLID, 1, c}); };

  dc.SetTextColor(gfx::RGB(180, 220, 150));
  // The labels turn chart units into shares: g = 5 prints "0.5" at 150 on both floor axes.
  for (int g = 0; g <= 10; ++g) {
    gfx::Point p;
    const std::string t = Format("%3.1f", g / 10.0);
    if (plot(300, 30 * g, 0, p)) dc.TextOut(p.x + 10, p.y + 10, t);
    if (plot(30 * g, 300, 0, p)) dc.TextOut(p.x - 20, p.y + 10, t);
  }
  pen(gfx::RGB(80, 80, 80));
  // Grid lines lie 15 units apart, a share of 0.05, on the floor and the two back walls. The loop
  // stops at 285; the outer edges at 300 belong to the brighter frame drawn next.
  for (int k = 0; k < 20; ++k) {
    const double t = 15.0 * k;
    line(t, 0, 0, t, 300, 0);
    line(0, t, 0, 300, t, 0);
    line(0, t, 0, 0, t, 300);
    line(0, 0, t, 0, 300, t);
    line(t, 0, 0, t, 0, 300);
    line(0, 0, t, 300, 0, t);
  }
  pen(gfx::RGB(170, 170, 170));
  line(0, 0, 0, 0, 300, 0);
  line(0, 300, 0, 300, 300, 0);
  line(300, 300, 0, 300, 0, 0);
  line(300, 0, 0, 0, 0, 0);
  line(0, 0, 0, 0, 0, 300);
  line(0, 0, 300, 0, 300, 300);
  line(0, 300, 300, 0, 300, 0);
  line(0, 0, 300, 300, 0, 300);
  line(300, 0, 300, 300, 0, 0);
  const core::AngleSpectra& substrate =
      core::AngleCheckSubstrate == 1 ? core::StdSubstrateSpectraB : core::StdSubstrateSpectraW;
  // The substrate spectra are fractions while the mixture table is already in percent, hence the
  // extra factor of 100 here and not in z below. The level is drawn as a line on both back walls.
  const double zs = substrate[angle][band] * 100 * 300 / full;
  pen(gfx::RGB(50, 200, 200));
  line(300, 0, zs, 0, 0, zs);
  line(0, 300, zs, 0, 0, zs);
  pen(gfx::RGB(255, 255, 0));
  // The first table index runs along y and the second along x. For i = 4 and j = 6 the point lies
  // at x 90, y 60, which the axes label as 0.3 and 0.2. Swapping the indices would mirror the
  // surface.
  const auto z = [&](int i, int j) { return core::MixedReflectanceTable[i][j][angle][band] * 300 / full; };
  // Only points with i + j up to 20 are used, since two shares cannot add up to more than 1. The
  // test covers the far end of each segment, so row 20 draws nothing along x.
  for (int i = 0; i <= 20; ++i)
    for (int j = 0; j <= 19; ++j)
      if (i + j + 1 <= 20) line(15.0 * j, 15.0 * i, z(i, j), 15.0 * (j + 1), 15.0 * i, z(i, j + 1));
  // The same mesh in the other direction; here the far end is the next row, i + 1.
  for (int i = 0; i <= 19; ++i)
    for (int j = 0; j <= 20; ++j)
      if (i + j + 1 <= 20) line(15.0 * j, 15.0 * i, z(i, j), 15.0 * j, 15.0 * (i + 1), z(i + 1, j));
  // Closes the slanted edge where the shares add up to 1. The first segment runs from x 300, y 0
  // to x 285, y 15.
  for (int i = 0; i <= 19; ++i)
    line(15.0 * (20 - i), 15.0 * i, z(i, 20 - i), 15.0 * (19 - i), 15.0 * (i + 1), z(i + 1, 19 - i));

  dc.SelectFont(TextFont(16, true));
  const auto text = [&](double x, double y, gfx::Color c, const std::string& s) {
    gfx::Point p;
    if (!flat(x, y, p)) return;
    dc.SetTextColor(c);
    dc.TextOut(p.x, p.y, s);
  };
  text(-380, 260, gfx::RGB(250, 80, 80), Format("SCALE:%4.1f", full));
  text(-380, 245, gfx::RGB(200, 200, 200), core::AngleCheckSubstrate == 1 ? "Black Substrate" : "White Substrate");
  text(70, 260, gfx::RGB(180, 220, 220), "Reflectance Graph about Absorption and Effect Mixed.");
  // A category or slot outside ColorantName gives an empty name, so the caption is still drawn but
  // without one.
  const auto name = [](int category, int n) {
    if (category < 0 || category >= core::kColorantCategories || n < 0 || n >= core::kColorantSlots)
      return std::string();
    return platform::text::FromField(core::ColorantName[category][n]);
  };
  static const char* kOwnFormats[4] = {"Absorption: %s", "Effect    : %s", "Effect    : %s", "FF Agents : %s"};
  if (kind >= 0 && kind <= 3)
    text(180, 245, gfx::RGB(180, 220, 220), Format(kOwnFormats[kind], name(kind, number).c_str()));
  // A negative partner category draws no partner caption at all.
  if (partner >= 0)
    text(180, 230, gfx::RGB(180, 220, 220),
         Format(kOwnFormats[partner], name(partner, core::AngleCheckPartnerNumber).c_str()));
  if (auto out = picture.GetDC()) out->BitBlt(0, 0, W, H, image, 0, 0, gfx::SRCCOPY);
}

// The hidden CG output: the preview's rows of the current appearance sample, no texture.
void CZQBaseCheck2::OnToCg() {
  static ::appearance::MeasurementRow spectra[::appearance::kCgRows];
  // The rows are static and cleared first, so output for a smaller angle carries nothing over from
  // an earlier call.
  std::fill(std::begin(spectra), std::end(spectra), ::appearance::MeasurementRow{});
  const int side = std::clamp(static_cast<int>(core::CurrentSide), 0, core::kSideCount - 1);
  // Unlike Bands(), this may be 0, and the upper limit is the row length of the side data. The
  // copy below therefore cannot run past a source row.
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, core::kSideRowValues);
  const int rows = std::clamp(core::AngleCheckAngleIndex, 0, ::appearance::kCgRows);
  for (int r = 0; r < rows; ++r) std::copy_n(core::SideSpectra[side][r], bands, spectra[r].begin());
  // No parameter block is kept for the appearance records, and the sides hold no CG data of
  // their own: the block is empty and the opening's sample code stands in place of its first
  // value, as the export reads it.
  float image_bands[3][7] = {};
  // Copies the four bytes as they stand; an assignment would convert the number and change its bit
  // pattern.
  std::memcpy(&image_bands[0][0], &core::BrdfSampleCode, sizeof(float));
  float texture[10] = {};
  const ::appearance::CgSample sample{spectra, nullptr, &image_bands[0][0], texture};
  // The length is capped at 256, so a name field without a terminator still ends there. An empty
  // name is replaced by a fixed one when the output is written.
  const std::string name(core::SideSampleName[side], ::strnlen(core::SideSampleName[side], 256));
  ::appearance::WriteCgOutput(sample, name.empty() ? "KVR_MTRL" : name);
}

// The message map sends 13 ids here for ten buttons, so an id that is not in kGraphButtons must
// fall through with kind -1. Pressing the current button again changes nothing, which keeps the
// user's view and scale.
void CZQBaseCheck2::OnGraphButton(int id) {
  int kind = -1;
  for (int i = 0; i < 10; ++i)
    if (kGraphButtons[i] == id) kind = i;
  if (kind < 0 || GraphKind() == kind) return;
  // Only the mode goes back to NT; the stored step stays. The lamps are painted separately because
  // OnViewTri repaints just the graph.
  GraphScaleMode() = 0;
  GraphKind() = kind;
  PaintLamps();
  OnViewTri();
}

void CZQBaseCheck2::ScaleRepaint() {
  PaintLamps();
  PaintGraph();
  PaintFlakePreview();
}

// Switches to the manual mode and stops at step 24. From the NT scale, where the step is 0, the
// first press gives step 1.
void CZQBaseCheck2::OnScaleUp() {
  GraphScaleMode() = 2;
  if (GraphScaleStep() < 24) ++GraphScaleStep();
  ScaleRepaint();
}

void CZQBaseCheck2::OnScaleNt() {
  GraphScaleMode() = 0;
  GraphScaleStep() = 0;
  ScaleRepaint();
}

// Stops at step 1. After NT the step is 0, and pressing Down switches to the manual mode but
// leaves it at 0.
void CZQBaseCheck2::OnScaleDown() {
  GraphScaleMode() = 2;
  if (GraphScaleStep() > 1) --GraphScaleStep();
  ScaleRepaint();
}

void CZQBaseCheck2::OnScaleAuto() {
  // Pressing Auto again returns to NT, not to a step set by hand earlier: mode 2 goes to 1 and
  // then to 0.
  GraphScaleMode() = GraphScaleMode() == 1 ? 0 : 1;
  ScaleRepaint();
}

void CZQBaseCheck2::OnSubstrateWhite() {
  core::AngleCheckSubstrate = 0;
  PaintLamps();
}

void CZQBaseCheck2::OnSubstrateBlack() {
  core::AngleCheckSubstrate = 1;
  PaintLamps();
}

void CZQBaseCheck2::OnTypeChange() {
  // With nothing selected the combo box answers -1, which is taken as the first type.
  core::AngleCheckTypeIndex = std::max(0, GetDlgItem<ui::ComboBox>(kType).GetCurSel());
  OnPaint();
}

// The partner number stays within 0 to 99, and at either end the press only repaints.
void CZQBaseCheck2::OnPartnerNext() {
  if (core::AngleCheckPartnerNumber < 99) ++core::AngleCheckPartnerNumber;
  OnPaint();
}

void CZQBaseCheck2::OnPartnerPrevious() {
  if (core::AngleCheckPartnerNumber > 0) --core::AngleCheckPartnerNumber;
  OnPaint();
}

// button must be 0 to 3, as it indexes the preset tables directly. Within each table the rows
// share the same first four numbers and the last one. The graph is repainted in every case, and
// callers rely on that.
void CZQBaseCheck2::Preset(int button) {
  static constexpr ViewPreset kMixed[4] = {{1500, -150, -150, -150, 15, -45, 360, 375, 100},
                                           {1500, -150, -150, -150, 90, 270, 315, 450, 100},
                                           {1500, -150, -150, -150, 0, 270, 315, 360, 100},
                                           {1500, -150, -150, -150, 0, 0, 405, 360, 100}};
  static constexpr ViewPreset kSpectral[4] = {{5000, 0, 0, -500, 15, -45, 360, 375, 100},
                                              {5000, 0, 0, -500, 90, 90, 315, 450, 100},
                                              {5000, 0, 0, -500, 0, 90, 315, 360, 100},
                                              {5000, 0, 0, -500, 0, 0, 405, 360, 100}};
  const int kind = GraphKind();
  if (kind == 0 || kind == 1) {
    view_.Apply(kMixed[button], 1.0);
  } else if (kind == 2 || kind == 3 || kind == 5) {
    view_.Apply(kSpectral[button], 1.0);
  } else {
    // For kinds 4 and 6 to 9 all four presets do the same: they reset the scale factors and leave
    // the viewing angles alone.
    auto& v = core::View3DState;
    v.scaleX = v.scaleY = v.scaleZ = 1.0;
  }
  PaintGraph();
}

void CZQBaseCheck2::OnViewTri() { Preset(0); }
void CZQBaseCheck2::OnViewAb() { Preset(1); }
void CZQBaseCheck2::OnViewLa() { Preset(2); }
void CZQBaseCheck2::OnViewLb() { Preset(3); }

// Handles the wavelength and angle bars itself and passes any other horizontal bar to view_.
void CZQBaseCheck2::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  if (id == kWavelengthBar || id == kAngleBar) {
    const bool wl = id == kWavelengthBar;
    // The angle may go up to the measured geometry count when that is larger than Geometries().
    // The clamp's limits stay in order because Geometries() is at most 10.
    const int top = wl ? Bands() - 1 : std::clamp(core::MeasureConditions.MeasuredGeometryCount, Geometries(), 10) - 1;
    int p = bar.GetScrollPos();
    switch (code) {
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
      case ui::SB_LEFT:
        p = 0;
        break;
      case ui::SB_RIGHT:
        p = wl ? Bands() - 1 : 4;
        break;
      // Codes such as the end of a scroll keep the bar's position, but the labels and the graph
      // are still refreshed.
      default:
        break;
    }
    // One clamp covers every case above, including steps past either end and the fixed angle index
    // 4 when there are fewer angles than that.
    p = std::clamp(p, 0, top);
    bar.SetScrollPos(p, true);
    if (wl) {
      core::AngleCheckWavelengthIndex = p;
      // Bands are 10 nm apart: with a first wavelength of 400, position 5 reads 450nm.
      wavelength_text_ = Format("%3dnm", core::SettingsBlock.WavelengthRange[0] + 10 * p);
    } else {
      core::AngleCheckAngleIndex = p;
      angle_text_ = Format("%3.0f deg.", core::AspecularAngle(p));
    }
    UpdateData(false);
    PaintGraph();
    return;
  }
  view_.Scroll(code, pos, bar);
}

void CZQBaseCheck2::OnVScroll(int code, int pos, ui::ScrollBar bar) { view_.Scroll(code, pos, bar); }

// Tells view_ whether the mouse may act on the graph. Kinds 4 and 6 to 9 answer false everywhere.
// The graph's client rectangle starts at 0, so the fixed offset moves it to where pt is measured,
// and points exactly on the border do not count.
bool CZQBaseCheck2::OverGraph(ui::Point pt) const {
  const int kind = GraphKind();
  if (kind != 0 && kind != 1 && kind != 2 && kind != 3 && kind != 5) return false;
  const ui::Rect r = GetDlgItem(kGraph).GetClientRect();
  const int x0 = kAngleCheckHitOffset.x, y0 = kAngleCheckHitOffset.y;
  return x0 < pt.x && pt.x < r.Width() + x0 && y0 < pt.y && pt.y < r.Height() + y0;
}

void CZQBaseCheck2::OnLButtonDown(unsigned flags, ui::Point pt) {
  // The default handling runs only when view_ answers true; the right button and the double click
  // follow the same rule.
  if (view_.LeftDown(pt)) Dialog::OnLButtonDown(flags, pt);
}

void CZQBaseCheck2::OnRButtonDown(unsigned flags, ui::Point pt) {
  if (view_.RightDown(pt)) Dialog::OnRButtonDown(flags, pt);
}

void CZQBaseCheck2::OnMouseMove(unsigned flags, ui::Point pt) {
  Dialog::OnMouseMove(flags, pt);
  view_.Move(pt);
}

// Each release ends its own drag, and the other with it; a release of the button that is not
// dragging leaves a running drag alone.
void CZQBaseCheck2::OnLButtonUp(unsigned flags, ui::Point pt) {
  Dialog::OnLButtonUp(flags, pt);
  view_.Release(true);
}

void CZQBaseCheck2::OnRButtonUp(unsigned flags, ui::Point pt) {
  view_.Release(false);
  Dialog::OnRButtonUp(flags, pt);
}

bool CZQBaseCheck2::OnMouseWheel(unsigned, short delta, ui::Point pt) { return view_.Wheel(delta, pt); }

void CZQBaseCheck2::OnLButtonDblClk(unsigned flags, ui::Point pt) {
  if (view_.DoubleClick(pt)) Dialog::OnLButtonDblClk(flags, pt);
}

bool CZQBaseCheck2::OnCopyData(ui::Window, const ui::CopyData& data) {
  view_.CopyData(data);
  return true;
}

// Only an lparam of 1 repaints the graph; the answer is 1 either way.
std::intptr_t CZQBaseCheck2::OnViewSettingsChanged(std::uintptr_t, std::intptr_t lparam) {
  if (lparam == 1) PaintGraph();
  return 1;
}

// Counterpart of view_.Create in OnInitDialog.
void CZQBaseCheck2::OnDestroy() { view_.Destroy(); }

const ui::MessageMap* CZQBaseCheck2::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQBaseCheck2>;
  // Built once and chained to the base dialog's map. The two id ranges for the graph buttons are
  // wider than the set of buttons, so OnGraphButton has to filter them.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQBaseCheck2::OnPaint),
                                      M::HScroll(&CZQBaseCheck2::OnHScroll),
                                      M::VScroll(&CZQBaseCheck2::OnVScroll),
                                      M::ClickedRange(1463, 1468, &CZQBaseCheck2::OnGraphButton),
                                      M::ClickedRange(1478, 1484, &CZQBaseCheck2::OnGraphButton),
                                      M::Clicked(kUp, &CZQBaseCheck2::OnScaleUp),
                                      M::Clicked(kNt, &CZQBaseCheck2::OnScaleNt),
                                      M::Clicked(kDown, &CZQBaseCheck2::OnScaleDown),
                                      M::Clicked(kAuto, &CZQBaseCheck2::OnScaleAuto),
                                      M::Clicked(kWhite, &CZQBaseCheck2::OnSubstrateWhite),
                                      M::Clicked(kBlack, &CZQBaseCheck2::OnSubstrateBlack),
                                      M::SelChange(kType, &CZQBaseCheck2::OnTypeChange),
                                      // The hidden combo's change repaints the whole dialog.
                                      M::SelChange(kHiddenCombo, &CZQBaseCheck2::OnPaint),
                                      M::Clicked(kPartnerNext, &CZQBaseCheck2::OnPartnerNext),
                                      M::Clicked(kPartnerPrevious, &CZQBaseCheck2::OnPartnerPrevious),
                                      M::Clicked(kToCg, &CZQBaseCheck2::OnToCg),
                                      M::Clicked(kTri, &CZQBaseCheck2::OnViewTri),
                                      M::Clicked(kAb, &CZQBaseCheck2::OnViewAb),
                                      M::Clicked(kLa, &CZQBaseCheck2::OnViewLa),
                                      M::Clicked(kLb, &CZQBaseCheck2::OnViewLb),
                                      M::Mouse(ui::WM_LBUTTONDOWN, &CZQBaseCheck2::OnLButtonDown),
                                      M::Mouse(ui::WM_LBUTTONUP, &CZQBaseCheck2::OnLButtonUp),
                                      M::Mouse(ui::WM_RBUTTONDOWN, &CZQBaseCheck2::OnRButtonDown),
                                      M::Mouse(ui::WM_RBUTTONUP, &CZQBaseCheck2::OnRButtonUp),
                                      M::Mouse(ui::WM_MOUSEMOVE, &CZQBaseCheck2::OnMouseMove),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &CZQBaseCheck2::OnLButtonDblClk),
                                      M::MouseWheel(&CZQBaseCheck2::OnMouseWheel),
                                      M::CopyData(&CZQBaseCheck2::OnCopyData),
                                      M::Message(graphs::kViewRedrawMessage, &CZQBaseCheck2::OnViewSettingsChanged),
                                      M::Destroy(&CZQBaseCheck2::OnDestroy),
                                  });
  return &map;
}

// The caller must set core::CheckKind and core::CheckNumber beforehand, because they decide the
// type list and the colorant shown. The call returns when the dialog closes, and the choices made
// stay in the shared state until the next opening resets them.
int RunAngleCheck() {
  CZQBaseCheck2 dlg;
  return dlg.DoModal();
}

}  // namespace gui::appearance
