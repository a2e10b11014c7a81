/*
 * Shows up to five colorants as columns of colour ribbons, lightness graphs, image bars and
 * pictures, and runs the buttons that page, sort and change category. A button changes the shared
 * core::Detail state through the base_detail_core functions, after which the picture frame and the
 * lamps are painted directly from that state. The dialog itself keeps just the cache of loaded
 * pictures. OnInitDialog has to fill the summary tables before the first paint.
 */
#include "gui/primarydata/base_detail_dialog.h"

#include <algorithm>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/base_detail_state.h"
#include "core/data/tables/colorant_tables.h"
#include "gui/common/script_font.h"
#include "gui/graphs/simulation_painters.h"
#include "gui/graphs/view3d_state.h"
#include "gui/primarydata/base_detail_core.h"
#include "gui/primarydata/open.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace gui::primarydata {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using gfx::RGB;
using namespace detail_id;
using platform::text::Format;
using ui::ControlKind;

namespace {

std::vector<ui::ControlTemplate> Controls() {
  std::vector<ui::ControlTemplate> c;
  const auto button = [&c](int id, const char* text, int x, int y, int w, int h) {
    c.push_back({id, ControlKind::kButton, text, x, y, w, h, ui::WS_TABSTOP});
  };
  c.push_back({kPicture, ControlKind::kFrame, "", 1, 4, 685, 500});
  button(kNumber, "Number", 689, 5, 40, 15);
  button(kFlop, "Flop", 689, 79, 40, 15);
  const char* flops[4] = {"Flop-1", "Flop-2", "Flop-3", "Flop-4"};
  // The loop index ties kFlops[i] to set i, the same pairing that OnButton relies on.
  for (int i = 0; i < 4; ++i) button(kFlops[i], flops[i], 689, 95 + 12 * i, 40, 11);
  button(kImage, "Image", 689, 166, 40, 15);
  const char* images[4] = {"Image-1", "Image-2", "Image-3", "Image-4"};
  for (int i = 0; i < 4; ++i) button(kImages[i], images[i], 689, 182 + 12 * i, 40, 11);
  button(kDistribution, "Distribution", 689, 235, 40, 15);
  button(kColor, "Color", 689, 255, 40, 15);
  button(kPrevious, "<", 689, 377, 20, 20);
  button(kNext, ">", 709, 377, 20, 20);
  button(kMetallic, "Metallic", 689, 402, 40, 20);
  c.push_back({kMetallicLamp, ControlKind::kFrame, "", 689, 423, 40, 5});
  button(kPearlescent, "Pearlescent", 689, 432, 40, 20);
  c.push_back({kPearlLamp, ControlKind::kFrame, "", 689, 453, 40, 5});
  button(ui::IDCANCEL, "Return", 689, 480, 40, 20);
  return c;
}

const ui::DialogTemplate& Template() {
  // Both statics are built at the first call and reused by later openings; controls comes first
  // because the template is built from it.
  static const std::vector<ui::ControlTemplate> controls = Controls();
  static const ui::DialogTemplate t{kBaseDetailDialogId,
                                    "Base Data Detail Information",
                                    730,
                                    506,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

void Line(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

void Outline(gfx::Canvas& dc, int w, int h) {
  const gfx::Point box[5] = {{0, 0}, {0, h}, {w, h}, {w, 0}, {0, 0}};
  dc.Polyline(box);
}

void LogicalMapping(gfx::Canvas& dc, gfx::Size client, double fx, double fy) {
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(5500, 4000);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(static_cast<int>(client.cx * fx), static_cast<int>(client.cy * fy));
}

// The tiles of one picture row by MeasureType: view kind, width, place.
struct Tile {
  int view, width, x;
};
std::vector<Tile> TilesOf(int measure_type) {
  // The tiles of a row share about 220 pixels: one of 220, two of 110, three of 73 or four of 55.
  // An unlisted type yields no tiles, and the rows stay black.
  switch (measure_type) {
    case 1:
      return {{1, 220, 0}};
    case 2:
      return {{0, 220, 0}};
    case 3:
      return {{1, 55, 0}, {2, 55, 55}, {3, 55, 110}, {4, 55, 165}};
    case 4:
      return {{0, 55, 0}, {2, 55, 55}, {3, 55, 110}, {4, 55, 165}};
    case 5:
    case 7:
      return {{0, 110, 0}, {5, 110, 110}};
    case 6:
    case 8:
      return {{0, 73, 0}, {5, 73, 73}, {6, 73, 146}};
    default:
      return {};
  }
}

void DrawTile(gfx::Canvas& dc, DetailPictures& pictures, const std::string& path, int x, int y, int w) {
  const gfx::Image* image = path.empty() ? nullptr : pictures.Get(path);
  if (!image) return;
  // Cuts a piece of the tile's own size out of the middle, so nothing is scaled: in a 640 by 480
  // image a 220 wide tile starts at 210, 200.
  const int sx = (image->Width() - w) / 2, sy = (image->Height() - 80) / 2;
  image->Draw(dc, {x, y, x + w, y + 80}, {sx, sy, sx + w, sy + 80});
}

// Each block saves and restores the canvas because it sets its own mapping. The ribbon block comes
// first, since it fills the lab values that the lightness graphs draw.
void PaintColumn(gfx::Canvas& dc, gfx::Size client, DetailPictures& pictures, int column, int n) {
  const int category = core::DetailCategory == 1 ? 1 : 0;
  const int model = core::CurrentInstrumentModel;
  // Five geometries are read from g0 on, so on a model that leads with the minus 15 geometry they
  // are indices 1 to 5.
  const int g0 = instruments::LeadsWithMinus15Geometry(model) ? 1 : 0;
  const int bands = std::clamp<int>(core::MeasureConditions.BandCount, 0, 31);
  const double cx = 0.2 * column;

  dc.SaveDC();
  LogicalMapping(dc, client, cx + 0.004545454545454545, 0.18);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetTextColor(RGB(0, 255, 255));
  // The number counts from 1 on screen. The name table is shifted by one against DetailCategory:
  // metallic names are at index 1, pearl names at 2.
  dc.TextOut(0, 700, Format("%d: %.63s", n + 1, core::ColorantName[category + 1][n]));
  core::ColourTriple lab[4][5] = {};
  for (int s = 0; s < 4; ++s) {
    const core::AngleSpectra& set = BaseDetailSet(category, n, s + 1);
    int rgb[5][3] = {};
    for (int j = 0; j < 5; ++j) {
      core::Spectrum31 curve{};  // bands past the calculation count stay 0
      for (int b = 0; b < bands; ++b) curve[b] = set[g0 + j][b];
      core::SpectrumToDisplayRGB(curve.data(), rgb[j]);
      core::ColourTriple xyz{};
      core::SpectrumToXYZ(curve, xyz, 99, 99);
      core::XYZToLab(xyz, lab[s][j], 99, 99);
    }
    // Geometry 5 at the bottom, 1 at y 400, back to 3 at the top.
    static constexpr int kG[7] = {5, 4, 3, 2, 1, 2, 3};
    const int x = 262 * s;
    for (int m = 0; m < 6; ++m) {
      const int* from = rgb[kG[m] - 1];
      const int* to = rgb[kG[m + 1] - 1];
      for (int t = 0; t < 50; ++t) {
        int ch[3];
        // Blends linearly in 50 strips: at t = 25, channel values 100 and 200 give 150. t stops at
        // 49, and the following section starts with the exact colour of its geometry.
        for (int k = 0; k < 3; ++k) ch[k] = static_cast<int>(from[k] * (50 - t) / 50.0 + to[k] * t / 50.0);
        const int y = 100 * m + 2 * t;
        dc.FillSolidRect({x, y, x + 240, y + 2}, RGB(ch[0] & 0xFF, ch[1] & 0xFF, ch[2] & 0xFF));
      }
    }
    // Filling the strips also changes the text background, so black is set again before the number
    // is written.
    dc.SetBkColor(RGB(0, 0, 0));
    dc.SetTextColor(RGB(200, 200, 200));
    dc.TextOut(x, 0, Format("%5.2f", core::DetailFlopValues[category][n][s]));
  }
  dc.RestoreDC();

  static constexpr int kX[5] = {0, 52, 184, 342, 500};
  // The left graph takes the first two sets and the right one the other two; within a pair the
  // first curve is yellow and the second grey.
  for (int graph = 0; graph < 2; ++graph) {
    dc.SaveDC();
    LogicalMapping(dc, client, cx + (graph == 0 ? 0.004545454545454545 : 0.10363636363636364), 0.33);
    dc.SelectPen({gfx::PS_SOLID, 1, RGB(50, 50, 200)});
    for (int x : {52, 184, 342}) Line(dc, x, 0, x, 500);
    for (int y = 50; y < 500; y += 50) Line(dc, 0, y, 500, y);
    for (int k = 0; k < 2; ++k) {
      dc.SelectPen({gfx::PS_SOLID, 1, k == 0 ? RGB(255, 255, 0) : RGB(200, 200, 200)});
      const core::ColourTriple* l = lab[2 * graph + k];
      // The height of 500 stands for an L* of 150, so 90 is drawn at 300 and the grid lines are 15
      // apart.
      for (int j = 0; j < 4; ++j)
        Line(dc, kX[j], static_cast<int>(l[j][0] * 500 / 150), kX[j + 1], static_cast<int>(l[j + 1][0] * 500 / 150));
    }
    dc.SelectPen({gfx::PS_SOLID, 1, RGB(0, 255, 255)});
    Outline(dc, 500, 500);
    dc.RestoreDC();
  }

  dc.SaveDC();
  LogicalMapping(dc, client, cx + 0.00909090909090909, 0.45);
  dc.SelectPen({gfx::PS_SOLID, 1, RGB(50, 50, 200)});
  for (int x = 50; x < 1000; x += 50) Line(dc, x, 0, x, 400);
  static const gfx::Color kFills[4] = {RGB(50, 200, 50), RGB(200, 50, 50), RGB(50, 50, 200), RGB(100, 100, 100)};
  for (int k = 0; k < 4; ++k) {
    const double v = core::DetailImageValues[category][n][k];
    // Ten units stand for 1, so a value of 20 makes a bar about 200 long, and the grid lines mark
    // steps of 5.
    const int w = graphs::ToPixel(10 * v);
    dc.FillSolidRect({0, 320 - 100 * k, w, 380 - 100 * k}, kFills[k]);
    dc.SetBkColor(RGB(0, 0, 0));
    dc.SetTextColor(RGB(200, 200, 200));
    dc.TextOut(w + 10, 395 - 100 * k, Format("%5.2f", v));
  }
  dc.SelectPen({gfx::PS_SOLID, 1, RGB(0, 255, 255)});
  Outline(dc, 1000, 400);
  dc.RestoreDC();

  dc.SaveDC();
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  // Equal extents make one unit one pixel with y downward, so the pictures keep their size while
  // the origin still follows the window.
  dc.SetWindowExt(client.cx, client.cy);
  dc.SetViewportExt(client.cx, client.cy);
  dc.SetViewportOrg(static_cast<int>(client.cx * (cx + 0.00909090909090909)), static_cast<int>(client.cy * 0.46));
  const int part = category + 1;
  static constexpr int kRowSets[4][2] = {{0, 0}, {0, 1}, {1, 0}, {11, 0}};  // image set, variant
  const std::vector<Tile> tiles = TilesOf(core::MeasureConditions.MeasureType);
  for (int r = 0; r < 4; ++r)
    for (const Tile& t : tiles)
      DrawTile(dc, pictures,
               core::BuildSampleImagePath(core::kImageSourcePrimary, part, n, kRowSets[r][0], kRowSets[r][1], t.view),
               t.x, 80 * r, t.width);
  DrawTile(dc, pictures, graphs::BuildSampleImageBasePath(core::kImageSourcePrimary, part, n, 0, 2), 0, 320, 220);
  dc.RestoreDC();
}

}  // namespace

const gfx::Image* DetailPictures::Get(const std::string& path) {
  auto it = images_.find(path);
  if (it == images_.end()) {
    gfx::Image image;
    ++loads_;
    // A file that fails to load is stored as an empty image, so later paints do not go to the disk
    // for it again. The counter above includes failed attempts.
    if (!image.Load(platform::fs::HostPath(path))) image = gfx::Image{};
    it = images_.emplace(path, std::move(image)).first;
  }
  return it->second.IsNull() ? nullptr : &it->second;
}

void PaintBaseDetail(gfx::Canvas& dc, gfx::Size client, DetailPictures& pictures) {
  dc.SelectFont(ScriptFont(72));
  // The whole picture is cleared first, so a column past the end of the order stays black.
  dc.FillSolidRect({0, 0, client.cx, client.cy}, RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  for (int c = 0; c < 5; ++c) {
    const int n = BaseDetailColumnColorant(c);
    if (n >= 0 && n < core::kDetailColorants) PaintColumn(dc, client, pictures, c, n);
  }
}

CBaseDataDetail::CBaseDataDetail() : Dialog(Template()) {}

bool CBaseDataDetail::OnInitDialog() {
  Dialog::OnInitDialog();
  // The viewer state is shared and outlives the dialog, so an opening resets it here, before
  // anything is painted.
  OpenBaseDetail();
  return true;
}

void CBaseDataDetail::PaintDetail() {
  ui::Window picture = GetDlgItem(kPicture);
  ui::ClientDC dc(picture);
  const gfx::Rect r = picture.GetClientRect();
  PaintBaseDetail(dc, {r.right - r.left, r.bottom - r.top}, pictures_);
}

void CBaseDataDetail::PaintCategoryLamps() {
  const auto fill = [this](int id, bool on) {
    ui::Window lamp = GetDlgItem(id);
    ui::ClientDC dc(lamp);
    const gfx::Rect r = lamp.GetClientRect();
    dc.FillSolidRect(r, on ? RGB(0, 255, 0) : RGB(0, 0, 0));
  };
  if (core::DetailCategory != 0 && core::DetailCategory != 1) return;
  fill(kMetallicLamp, core::DetailCategory == 0);
  fill(kPearlLamp, core::DetailCategory == 1);
}

void CBaseDataDetail::OnPaint() {
  // Nothing is drawn on this canvas, but creating it marks the dialog's area as painted; without
  // that Windows would keep sending paint messages.
  ui::PaintDC dc(*this);
  PaintDetail();
  PaintCategoryLamps();
}

void CBaseDataDetail::OnButton(int id) {
  bool redraw = true;
  // A step past either end still draws the window again; only a category already on show does not.
  if (id == kPrevious)
    BaseDetailPrevious();
  else if (id == kNext)
    BaseDetailNext();
  else if (id == kMetallic)
    redraw = BaseDetailCategory(0);
  else if (id == kPearlescent)
    redraw = BaseDetailCategory(1);
  else if (id == kNumber)
    BaseDetailNumberOrder();
  else if (id == kFlop)
    BaseDetailSortByFlop(4);
  else if (id == kImage)
    BaseDetailSortByImage(4);
  else if (id == kDistribution)
    BaseDetailSortByDistribution();
  else if (id == kColor)
    BaseDetailSortByColour();
  else {
    // For the numbered buttons the loop index is the set or row to sort by; an id that matches
    // none leaves the window as it is.
    redraw = false;
    for (int i = 0; i < 4; ++i) {
      if (id == kFlops[i]) BaseDetailSortByFlop(i), redraw = true;
      if (id == kImages[i]) BaseDetailSortByImage(i), redraw = true;
    }
  }
  if (!redraw) return;
  PaintDetail();
  PaintCategoryLamps();
}

const ui::MessageMap* CBaseDataDetail::GetMessageMap() const {
  using M = ui::MessageMapOf<CBaseDataDetail>;
  // One handler serves the ids from kPrevious to kFlop, so a new button needs an id inside that
  // range and a branch in OnButton.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CBaseDataDetail::OnPaint),
                                      M::ClickedRange(kPrevious, kFlop, &CBaseDataDetail::OnButton),
                                  });
  return &map;
}

int RunBaseDataDetail() {
  // The picture cache lives for this one modal run and is released with the viewer.
  CBaseDataDetail viewer;
  return viewer.DoModal();
}

}  // namespace gui::primarydata
