#include "gui/primarydata/primary_panels.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/spectra.h"
#include "core/data/state/primary_editor_state.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/stepped_scale.h"
#include "gui/primarydata/editor_core.h"
#include "gui/primarydata/record_fields.h"
#include "platform/bytes/bytes.h"
#include "platform/gfx/gdi.h"
#include "platform/text/text.h"

namespace gui::primarydata {

namespace {

namespace gfx = platform::gfx;
using P = RecordPart;

// Where a row's spectra over white and over black lie.
struct RowSource {
  P part;
  std::uint32_t white, black;
};

struct Point2 {
  int x, y;
};

// One panel: its rows, mapping and the positions of its texts.
struct PanelLayout {
  int rows;
  int wx, wy;
  float fx, a, b;  // viewport origin (W fx, H (a r + b))
  int plot_height;
  std::span<const double> steps;
  int font_height;
  bool scale_text;
  Point2 scale_at;
  Point2 white_list, black_list;  // line 0; lines go down by list_step
  int list_step;
  RowSource (*source)(int row);
  int flake_y0, flake_y1;  // the flake images' y range
};

constexpr std::uint32_t kBlock = 2480;

RowSource ColorOrdinary(int r) {
  if (r == 0) return {P::kMain, 14952, 17432};
  return {P::kMain, 72 + kBlock * (r - 1), 7512 + kBlock * (r - 1)};
}
RowSource AbsorptionSolid(int r) {
  if (r < 2) return {P::kMix, kBlock * r, 4960 + kBlock * r};
  return {P::kMix, 9920 + kBlock * (r - 2), 27280 + kBlock * (r - 2)};
}
RowSource EffectOrdinary(int r) {
  if (r < 4) return ColorOrdinary(r);
  if (r < 6) return {P::kMain, 19984 + 2 * kBlock * (r - 4), 22464 + 2 * kBlock * (r - 4)};
  return {P::kExtra, kBlock * (r - 6), 24800 + kBlock * (r - 6)};
}
RowSource EffectSolid(int r) {
  if (r == 0) return {P::kMain, 14952, 17432};
  return {P::kSecond, 72 + kBlock * (r - 1), 7512 + kBlock * (r - 1)};
}
RowSource FlopRows(int r) {
  if (r == 0) return {P::kMain, 34792, 37272};
  return {P::kMain, 39976 + kBlock * (r - 1), 47416 + kBlock * (r - 1)};
}

const PanelLayout kAbsorptionOrdinary{
    4,        2015,       1220,      0.19f, 0.22f,         0.2f, 200, kReflectanceScaleSteps, 18, true,
    {0, 230}, {330, 208}, {330, 88}, 22,    ColorOrdinary, 0,    240};
const PanelLayout kAbsorptionSolid{
    9,      2015,       1900,        0.19f, 0.109f,          0.116f, 200, kReflectanceScaleSteps, 32, false,
    {0, 0}, {330, 184}, {1000, 184}, 36,    AbsorptionSolid, 0,      180};
const PanelLayout kMetallicOrdinary{
    7,        2215,       830,       0.175f, 0.14f,          0.142f, 100, kEffectScaleSteps, 11, true,
    {0, 112}, {330, 104}, {330, 44}, 11,     EffectOrdinary, -5,     105};
const PanelLayout kPearlOrdinary{
    8,        2215,       910,       0.175f, 0.124f,         0.127f, 100, kEffectScaleSteps, 11, true,
    {0, 111}, {330, 106}, {330, 51}, 11,     EffectOrdinary, -2,     102};
const PanelLayout kEffectSolid{4,  2215, 800,      0.175f,     0.16f,     0.17f, 100,         kEffectScaleSteps,
                               11, true, {0, 115}, {330, 104}, {330, 44}, 11,    EffectSolid, 0,
                               120};
const PanelLayout kFlopPanel{4,  2015, 1350,     0.19f,      0.19f,     0.18f, 200,      kReflectanceScaleSteps,
                             20, true, {0, 230}, {330, 208}, {330, 88}, 22,    FlopRows, 0,
                             240};

const PanelLayout* LayoutOf(int kind, int mode) {
  if (mode != 0 && mode != 1) return nullptr;
  switch (kind) {
    case 0:
      return mode == 0 ? &kAbsorptionOrdinary : &kAbsorptionSolid;
    case 1:
      return mode == 0 ? &kMetallicOrdinary : &kEffectSolid;
    case 2:
      return mode == 0 ? &kPearlOrdinary : &kEffectSolid;
    case 3:
      return &kFlopPanel;
    default:
      return nullptr;
  }
}

core::AngleSpectra ReadSpectra(int kind, P part, std::uint32_t offset) {
  core::AngleSpectra s{};
  platform::bytes::ByteReader in(RecordPartBytes(kind, part));
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  for (int g = 0; g < geometries; ++g)
    for (int l = 0; l < bands; ++l) s[g][l] = in.F64(offset + (g * 31 + l) * 8u);
  return s;
}

// A plot coordinate of a value; non-finite and huge values stay inside the integer range.
int PlotY(double reflectance, double full_scale, int height) {
  const double y = full_scale > 0 ? reflectance * 100.0 * height / full_scale : 0.0;
  if (!std::isfinite(y)) return 0;
  return static_cast<int>(std::clamp(y, -32767.0, 32767.0));
}

void DrawRow(gfx::Canvas& dc, const PanelLayout& layout, int kind, int row, const gfx::Rect& client) {
  const int w = client.Width(), h = client.Height();
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(layout.wx, layout.wy);
  dc.SetViewportExt(w, -h);
  dc.SetViewportOrg(static_cast<int>(static_cast<float>(w) * layout.fx),
                    static_cast<int>(static_cast<float>(h) * (layout.a * static_cast<float>(row) + layout.b)));
  const int ph = layout.plot_height;

  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 50, 200)});
  for (int x = 20; x <= 280; x += 20) {
    dc.MoveTo(x, 0);
    dc.LineTo(x, ph);
  }
  for (int y = ph / 10; y < ph; y += ph / 10) {
    dc.MoveTo(0, y);
    dc.LineTo(300, y);
  }

  const RowSource src = layout.source(row);
  const core::AngleSpectra white = ReadSpectra(kind, src.part, src.white);
  const core::AngleSpectra black = ReadSpectra(kind, src.part, src.black);
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  double m = 0;
  for (int g = 0; g < geometries; ++g)
    for (int l = 0; l < bands; ++l) m = std::max({m, 100.0 * white[g][l], 100.0 * black[g][l]});
  const int k = graphs::SteppedScaleIndex(layout.steps, m, static_cast<int>(layout.steps.size()) - 1);
  const double full = layout.steps[static_cast<std::size_t>(k)];

  auto curves = [&](const core::AngleSpectra& s, gfx::Color colour) {
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, colour});
    for (int g = 0; g < geometries; ++g)
      for (int l = 0; l + 1 < bands; ++l) {
        dc.MoveTo(10 * l, PlotY(s[g][l], full, ph));
        dc.LineTo(10 * (l + 1), PlotY(s[g][l + 1], full, ph));
      }
  };
  curves(white, kind == 0 ? gfx::RGB(230, 230, 20) : gfx::RGB(220, 220, 0));
  curves(black, gfx::RGB(200, 200, 200));
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(0, 255, 255)});
  dc.MoveTo(0, 0);
  dc.LineTo(0, ph);
  dc.LineTo(300, ph);
  dc.LineTo(300, 0);
  dc.LineTo(0, 0);

  dc.SetBkColor(gfx::RGB(0, 0, 0));
  if (layout.scale_text) {
    dc.SetTextColor(gfx::RGB(255, 0, 0));
    dc.TextOut(layout.scale_at.x, layout.scale_at.y, platform::text::Format("SCALE:%4.1f", full));
  }
  const int first = std::clamp(core::PrimaryEditor.ListFirstAngle, 0, 5);
  auto list = [&](const core::AngleSpectra& s, Point2 at, gfx::Color colour) {
    dc.SetTextColor(colour);
    for (int j = 0; j < 5; ++j) {
      const int g = first + j;
      core::ColourTriple xyz{}, lab{};
      core::SpectrumToXYZ(s[g], xyz, 99, 99);
      core::XYZToLab(xyz, lab, 99, 99);
      const double angle = g < 10 ? static_cast<double>(core::MeasureConditions.AspecularAngles[g]) : 0.0;
      dc.TextOut(at.x, at.y - layout.list_step * j,
                 platform::text::Format("%3.0f: L* %6.2f a* %6.2f b* %6.2f", angle, lab[0], lab[1], lab[2]));
    }
  };
  list(white, layout.white_list, gfx::RGB(220, 220, 220));
  list(black, layout.black_list, gfx::RGB(160, 160, 160));

  // The flake images over white and over black, left of the plot, in the row's mapping.
  auto flake = [&](const core::AngleSpectra& s, int x_left) {
    graphs::FlakeImageLayout f;
    f.target = client;
    f.logical_width = layout.wx;
    f.logical_height = layout.wy;
    f.x_left = x_left;
    f.x_right = x_left + 150;
    f.y0 = layout.flake_y0;
    f.y1 = layout.flake_y1;
    f.band_count = 500;
    std::vector<core::ColourTriple> xyz(static_cast<std::size_t>(geometries));
    graphs::PaintFlakeBands(dc, f, std::span<const core::Spectrum31>(s.data(), static_cast<std::size_t>(geometries)),
                            xyz, 0, 0);
  };
  flake(white, -350);
  flake(black, -200);
}

}  // namespace

void PaintPrimaryPanel(gfx::Canvas& dc, const gfx::Rect& client, int kind, int mode) {
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  const PanelLayout* layout = LayoutOf(kind, mode);
  if (!layout || client.Width() <= 0 || client.Height() <= 0) return;
  const int saved = dc.SaveDC();
  dc.SelectFont(gfx::Font::Create(layout->font_height, 0, 0, 0, gfx::FW_NORMAL, false, false, false,
                                  gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  for (int r = 0; r < layout->rows; ++r) DrawRow(dc, *layout, kind, r, client);
  dc.RestoreDC(saved);
}

}  // namespace gui::primarydata
