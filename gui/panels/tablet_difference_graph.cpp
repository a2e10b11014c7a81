/*
 * Turns target and sample L*a*b* values into differences, picks one scale for them and paints them
 * as vectors and bars over a cached coloured background. PaintTabletDifferenceGraph drives the
 * work: it copies the field's image in device pixels, switches to the logical mapping, computes
 * differences and scale, then draws grid, data, frames and labels in that order. The image is
 * rendered under the same mapping, which makes its hues line up with the grid. The field object
 * keeps the image between calls, so the caller has to pass the same one again for the cache to
 * work.
 */
#include "gui/panels/tablet_difference_graph.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/colour/delta_e.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/tables/local_text.h"
#include "gui/common/script_font.h"
#include "gui/graphs/enlarged_graph_painters.h"
#include "gui/graphs/stepped_scale.h"
#include "platform/text/text.h"

namespace gui::panels {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;

namespace {

constexpr int kCentre = 200;
constexpr double kPi = 3.1415926;
constexpr const char* kLabels[] = {"", "15", "15", "45", "45", "105"};
// The scale is labelled in English and Japanese only; another language leaves it unlabelled.
constexpr core::LocalText kScaleLabel{"SCALE:%4.1f", "\xEF\xBD\xBD\xEF\xBD\xB9\xEF\xBD\xB0\xEF\xBE\x99 :%4.1f"};

// The negative viewport height turns y upward, and the origin lies 3 percent in from the left and
// 95 percent down. An isotropic mapping shrinks one viewport extent to keep circles round, so the
// window extent has to be set first.
void Mapping(gfx::Canvas& dc, gfx::Size client) {
  dc.SetMapMode(gfx::MM_ISOTROPIC);
  dc.SetWindowExt(640, 470);
  dc.SetViewportExt(client.cx, -client.cy);
  dc.SetViewportOrg(static_cast<int>(client.cx * 0.03), static_cast<int>(client.cy * 0.95));
}

void Pen(gfx::Canvas& dc, gfx::Color c, int width = 1) { dc.SelectPen(gfx::Pen{gfx::PS_SOLID, width, c}); }

void Line(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

int Plot(double v, double s) { return graphs::graph_paint::Plot(v, s, kCentre, kCentre); }

// A solid colour shows geometry 3 alone; otherwise 0, 2 and 4 are left out, the same three that
// TabletDifferenceScale skips.
bool Shown(int g, bool solid) { return solid ? g == 3 : g != 0 && g != 2 && g != 4; }

}  // namespace

TabletDifferences ComputeTabletDifferences(const TabletDifferenceInput& in) {
  TabletDifferences out;
  const int n = std::clamp(in.geometry_count, 0, 10);
  // An L* of 0 at geometry 0 on either side leaves the differences at 0. The flop difference below
  // does not depend on this test.
  if (n > 0 && in.target[0][0] != 0.0 && in.sample[0][0] != 0.0) {
    for (int g = 0; g < n; ++g) {
      for (int c = 0; c < 3; ++c) out.d[g][c] = in.sample[g][c] - in.target[g][c];
    }
  }
  if (n > 0) out.flop = core::FlopIndex(in.sample, 0) - core::FlopIndex(in.target, 0);
  // A NaN or infinity would otherwise reach the scale and the bar's position.
  if (!std::isfinite(out.flop)) out.flop = 0.0;
  return out;
}

double TabletDifferenceScale(const TabletDifferences& d, int geometry_count) {
  double m = std::fabs(d.flop);
  for (int g = 0; g < std::clamp(geometry_count, 0, 10); ++g) {
    if (g == 0 || g == 2 || g == 4) continue;
    for (int c = 0; c < 3; ++c) m = std::max(m, std::fabs(d.d[g][c]));
  }
  // A largest difference of 6.2 lies between the steps 5 and 8 and gives 8. When nothing differs,
  // m is 0 and the widest scale, 200, is returned whatever the index.
  const int i =
      graphs::SteppedScaleIndex(kTabletDifferenceScales, m, static_cast<int>(std::size(kTabletDifferenceScales)) - 1);
  return m == 0.0 ? 200.0 : kTabletDifferenceScales[i];
}

const gfx::Image& TabletDifferenceField::For(gfx::Size client) {
  // The hues are those of the light source and the working space in place: the white point of
  // the current illuminant and observer stands for both of them and the user table's row.
  const core::ColourTriple white = core::IlluminantWhitePoint(99, 99);
  const int working_space = core::SettingsBlock.RgbWorkingSpaceSetting;
  // The render count is tested first because a new object holds a zero size, which could match a
  // client before there is an image.
  if (renders_ > 0 && client.cx == size_.cx && client.cy == size_.cy && white == white_ &&
      working_space == working_space_)
    return image_;
  size_ = client;
  white_ = white;
  working_space_ = working_space;
  ++renders_;
  image_ = gfx::Image::Create(std::max(client.cx, 1), std::max(client.cy, 1));
  gfx::Canvas dc(image_);
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, RGB(0, 0, 0));
  Mapping(dc, client);
  for (int i = 0; i < 200; ++i)
    for (int j = 0; j < 200; ++j) {
      // Cells are 2 by 2 units at L* 50, with a* and b* in steps of 0.4: i 0 gives -40, i 100
      // gives 0 at x 200, the plane's centre, and i 199 gives 39.6. This range stays the same
      // whatever scale the vectors use.
      const core::ColourTriple lab{50.0, (2.0 * i - 200) / 5, (2.0 * j - 200) / 5};
      dc.FillSolidRect(gfx::Rect{2 * i, 2 * j, 2 * i + 2, 2 * j + 2}, graphs::graph_paint::LabDisplayColour(lab));
    }
  // The ramp climbs from L* 0 at the bottom to 399 / 6 = 66.5 at the top.
  for (int i = 0; i < 400; ++i)
    dc.FillSolidRect(gfx::Rect{420, i, 580, i + 1}, graphs::graph_paint::LabDisplayColour({i / 6.0, 0.0, 0.0}));
  return image_;
}

double PaintTabletDifferenceGraph(gfx::Canvas& dc, gfx::Size client, const TabletDifferenceInput& in,
                                  TabletDifferenceField& field) {
  const int saved = dc.SaveDC();
  dc.BitBlt(0, 0, client.cx, client.cy, field.For(client), 0, 0, gfx::SRCCOPY);
  dc.SelectFont(GothicFont(client.cy / 9));
  Mapping(dc, client);
  dc.SelectClipRect(gfx::Rect{0, 0, client.cx, client.cy});

  Pen(dc, RGB(100, 100, 100));
  for (int k = 1; k <= 10; ++k) {
    const double r = 20.0 * k;
    for (int s = 0; s <= 180; ++s) {
      const double a0 = 2.0 * s * kPi / 180.0, a1 = (2.0 * s + 2.0) * kPi / 180.0;
      Line(dc, static_cast<int>(kCentre + r * std::cos(a0)), static_cast<int>(kCentre + r * std::sin(a0)),
           static_cast<int>(kCentre + r * std::cos(a1)), static_cast<int>(kCentre + r * std::sin(a1)));
    }
  }
  for (int v = 20; v <= 380; v += 20) {
    if (v == kCentre) continue;
    Line(dc, v, 0, v, 400);
    Line(dc, 0, v, 400, v);
    Line(dc, 420, v, 580, v);
    if (!in.solid) Line(dc, 610, v, 660, v);
  }
  Pen(dc, RGB(0, 0, 0));
  Line(dc, kCentre, 0, kCentre, 400);
  Line(dc, 0, kCentre, 400, kCentre);

  const TabletDifferences d = ComputeTabletDifferences(in);
  const int n = std::clamp(in.geometry_count, 0, 10);
  const double s = TabletDifferenceScale(d, n);
  dc.SelectBrush(gfx::Brush::Solid(RGB(255, 255, 255)));
  for (int g = 0; g < n; ++g) {
    if (!Shown(g, in.solid)) continue;
    const int x = Plot(d.d[g][1], s), y = Plot(d.d[g][2], s);
    Pen(dc, RGB(150, 150, 150));
    Line(dc, x, kCentre, x, y);
    Line(dc, kCentre, y, x, y);
    Pen(dc, RGB(0, 255, 0));
    Line(dc, kCentre, kCentre, x, y);
    Pen(dc, RGB(255, 5, 5));
    dc.Ellipse(x - 10, y - 10, x + 10, y + 10);
    const double dl = d.d[g][0];
    // Bars start 25 units apart per geometry number, so 1, 3 and 5 begin at 440, 490 and 540. The
    // min and max below keep the rectangle's ends in order when a bar hangs under the zero line.
    const int bx = 440 + (g - 1) * 25, by = Plot(dl, s);
    dc.FillSolidRect(gfx::Rect{bx, std::min(kCentre, by), bx + 30, std::max(kCentre, by)},
                     dl > 0 ? RGB(130, 180, 100) : RGB(50, 150, 130));
    dc.SetBkMode(gfx::TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    // Geometries from 5 upward share the last label.
    const char* label = kLabels[std::min(g, 5)];
    dc.TextOut(x + 15, y + 15, label);
    // With y upward, by + 30 puts the label above a rising bar and by - 3 puts it under a falling
    // one.
    dc.TextOut(bx, dl < 0 ? by - 3 : by + 30, label);
  }
  if (!in.solid) {
    const int fy = Plot(d.flop, s);
    dc.FillSolidRect(gfx::Rect{620, std::min(kCentre, fy), 650, std::max(kCentre, fy)}, RGB(150, 150, 150));
  }
  // Frames and zero lines come after the data so that bars and vectors do not cover them; the null
  // brush keeps the rectangles from filling over the graph.
  Pen(dc, RGB(200, 220, 220));
  dc.SelectBrush(gfx::Brush::Null());
  dc.Rectangle(0, 0, 400, 400);
  dc.Rectangle(420, 0, 580, 400);
  Line(dc, 0, kCentre, 400, kCentre);
  Line(dc, kCentre, 0, kCentre, 400);
  Line(dc, 420, kCentre, 580, kCentre);
  if (!in.solid) {
    dc.Rectangle(610, 0, 660, 400);
    Line(dc, 610, kCentre, 660, kCentre);
  }
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetTextColor(RGB(255, 0, 0));
  if (const std::string_view label = kScaleLabel.Own(in.language); !label.empty())
    dc.TextOut(0, 435, Format(label.data(), s));
  dc.SetTextColor(RGB(255, 255, 0));
  dc.TextOut(330, 435, "DH*");
  dc.TextOut(440, 435, "DL*");
  if (!in.work_solid) dc.TextOut(610, 435, "DF");
  dc.RestoreDC(saved);
  return s;
}

}  // namespace gui::panels
