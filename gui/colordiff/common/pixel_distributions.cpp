#include "gui/colordiff/common/pixel_distributions.h"

#include <algorithm>
#include <cmath>

#include "core/data/state/graph_view_state.h"
#include "gui/colordiff/common/difference_space.h"
#include "gui/colordiff/common/plot_pen.h"
#include "gui/colordiff/common/sample_image_views.h"
#include "gui/graphs/view3d_state.h"

namespace gui::colordiff {

namespace gfx = platform::gfx;

namespace {

// Projects through the shared view and truncates to the logical units of the box mapping;
// false for a point that cannot be shown.
bool Logical(double x, double y, double z, gfx::Point& p) {
  const core::View3DStateRecord& view = core::View3DState;
  double u = 0, v = 0, depth = 0;
  graphs::ProjectPoint(view, x, y, z, u, v, depth);
  if (depth >= 0.95 * view.viewerDistance) return false;
  return graphs::ToPixel(u, v, p);
}

class BoxPen {
 public:
  explicit BoxPen(gfx::Canvas& dc) : dc_(dc) {}
  void Select(gfx::Color c) { dc_.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, c}); }
  void Line(double x0, double y0, double z0, double x1, double y1, double z1) {
    gfx::Point a, b;
    if (!Logical(x0, y0, z0, a) || !Logical(x1, y1, z1, b)) return;
    dc_.MoveTo(a.x, a.y);
    dc_.LineTo(b.x, b.y);
  }
  void Closed(const double (*p)[3], int n) {
    for (int i = 0; i < n; ++i) {
      const double* a = p[i];
      const double* b = p[(i + 1) % n];
      Line(a[0], a[1], a[2], b[0], b[1], b[2]);
    }
  }

 private:
  gfx::Canvas& dc_;
};

void SetBoxMapping(gfx::Canvas& dc, int w, int h) {
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(3600, 3600);
  dc.SetViewportExt(w, -h);
  dc.SetViewportOrg(w / 2, h / 2);
}

}  // namespace

void PaintPixel3DDistribution(gfx::Image& picture, int mode, const core::ColorDiffDataRecord& d, int variant,
                              int image) {
  const int w = picture.Width(), h = picture.Height();
  if (w <= 0 || h <= 0) return;
  picture.Fill(gfx::RGB(0, 0, 0));
  if (!ImagesComplete(d) || (mode != 17 && mode != 20)) return;
  {
    gfx::Canvas dc(picture);
    dc.SelectFont(GothicFont(12));
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    dc.SetBkMode(gfx::OPAQUE);
    dc.SetTextColor(gfx::RGB(255, 0, 0));
    dc.TextOut(15, 15, "SCALE:100.0");
    const int channel = std::clamp(variant, 0, 2);
    if (mode == 20) {
      const char* const kChannels[3] = {"L* Value", "a* Value", "b* Value"};
      dc.SetTextColor(gfx::RGB(255, 255, 0));
      dc.TextOut(15, 30, kChannels[channel]);
      dc.TextOut(15, 45, image == 1 ? "Trial" : "Target");
    }
    SetBoxMapping(dc, w, h);
    BoxPen pen(dc);
    pen.Select(gfx::RGB(40, 40, 130));
    for (int i = 1; i <= 39; ++i) {
      const double v = 50.0 * i - 1000, z = 50.0 * i;
      pen.Line(v, -1000, 0, v, 1000, 0);
      pen.Line(-1000, v, 0, 1000, v, 0);
      pen.Line(-1000, v, 0, -1000, v, 2000);
      pen.Line(v, -1000, 0, v, -1000, 2000);
      pen.Line(-1000, -1000, z, -1000, 1000, z);
      pen.Line(-1000, -1000, z, 1000, -1000, z);
    }
    pen.Select(gfx::RGB(170, 170, 170));
    const double floor[4][3] = {{-1000, -1000, 0}, {-1000, 1000, 0}, {1000, 1000, 0}, {1000, -1000, 0}};
    const double wall_x[4][3] = {{-1000, -1000, 0}, {-1000, -1000, 2000}, {-1000, 1000, 2000}, {-1000, 1000, 0}};
    const double wall_y[4][3] = {{-1000, -1000, 0}, {-1000, -1000, 2000}, {1000, -1000, 2000}, {1000, -1000, 0}};
    pen.Closed(floor, 4), pen.Closed(wall_x, 4), pen.Closed(wall_y, 4);
    if (mode == 20) {
      if (channel != 0) {
        pen.Line(1000, -1000, 1000, -1000, -1000, 1000);
        pen.Line(-1000, -1000, 1000, -1000, 1000, 1000);
      }
      const gfx::Color kPens[3] = {gfx::RGB(255, 0, 0), gfx::RGB(0, 255, 0), gfx::RGB(0, 100, 255)};
      pen.Select(kPens[channel]);
      const core::ColorDiffImage& im = d.Images[image == 1 ? 1 : 0];
      const double offset = channel == 0 ? 0 : 1000;
      auto node_z = [&](int x, int y) { return 20.0 * im.Lab[x][y][channel] + offset; };
      for (int y = 0; y < 50; ++y)
        for (int x = 0; x < 49; ++x)
          pen.Line(40.0 * y - 1000, 40.0 * x - 1000, node_z(x, y), 40.0 * y - 1000, 40.0 * (x + 1) - 1000,
                   node_z(x + 1, y));
      for (int y = 0; y < 49; ++y)
        for (int x = 0; x < 50; ++x)
          pen.Line(40.0 * y - 1000, 40.0 * x - 1000, node_z(x, y), 40.0 * (y + 1) - 1000, 40.0 * x - 1000,
                   node_z(x, y + 1));
      return;
    }
    pen.Line(-1000, 0, 0, 1000, 0, 0);
    pen.Line(0, -1000, 0, 0, 1000, 0);
    pen.Line(-1000, 0, 0, -1000, 0, 2000);
    pen.Line(0, -1000, 0, 0, -1000, 2000);
    DrawArrows(pen, SpaceArrows(2300, 1300, false));
  }
  // The crosses, 2 units across at well under a pixel a unit: each sets the pixels of its four
  // stroke ends; the passes keep their order so later ones cover earlier ones.
  const double sx = w / 3600.0, sy = h / 3600.0;
  auto cross = [&](double x, double y, double z, gfx::Color colour) {
    gfx::Point p;
    if (!Logical(x, y, z, p)) return;
    for (const int dx : {-1, 1})
      for (const int dy : {-1, 1})
        picture.SetPixel(w / 2 + static_cast<int>(std::lround((p.x + dx) * sx)),
                         h / 2 - static_cast<int>(std::lround((p.y + dy) * sy)), colour);
  };
  struct Pass {
    gfx::Color target, trial;
  };
  const Pass passes[4] = {{gfx::RGB(120, 0, 0), gfx::RGB(255, 100, 100)},
                          {gfx::RGB(10, 120, 10), gfx::RGB(0, 255, 0)},
                          {gfx::RGB(0, 100, 255), gfx::RGB(50, 200, 200)},
                          {gfx::RGB(120, 120, 0), gfx::RGB(255, 255, 0)}};
  for (int pass = 0; pass < 4; ++pass)
    for (int x = 0; x < core::kDiffImageWidth; ++x)
      for (int y = 0; y < core::kDiffImageHeight; ++y)
        for (int s = 0; s < 2; ++s) {
          const float* lab = d.Images[s].Lab[x][y];
          const double l = 20.0 * lab[0], a = 10.0 * lab[1], b = 10.0 * lab[2];
          const gfx::Color colour = s == 0 ? passes[pass].target : passes[pass].trial;
          if (pass == 0) cross(b, a, 0, colour);
          if (pass == 1) cross(-1000, a, l, colour);
          if (pass == 2) cross(b, -1000, l, colour);
          if (pass == 3) cross(b, a, l, colour);
        }
}

void PaintPixelLabHistograms(gfx::Canvas& dc, const gfx::Rect& client, const core::ColorDiffDataRecord& d) {
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  if (!ImagesComplete(d)) return;
  const int w = client.right - client.left, h = client.bottom - client.top;
  const int saved = dc.SaveDC();
  dc.SelectFont(GothicFont(12));
  double m = 0;
  for (const core::ColorDiffImage& im : d.Images)
    for (int c = 0; c < 3; ++c)
      for (int i = 0; i < 100; ++i) m = std::max(m, static_cast<double>(im.LabHistogram[c][i]));
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(w, h);
  dc.SetViewportExt(w, -h);
  dc.SetViewportOrg(client.left + 100, client.top + 580);
  auto line = [&](int x0, int y0, int x1, int y1) { dc.MoveTo(x0, y0), dc.LineTo(x1, y1); };
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(40, 40, 130)});
  for (int y = 50; y <= 450; y += 50) line(0, y, 500, y);
  for (int x = 10; x <= 490; x += 10) line(x, 0, x, 500);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)});
  const gfx::Point frame[5] = {{0, 0}, {500, 0}, {500, 500}, {0, 500}, {0, 0}};
  dc.Polyline(frame);
  line(250, 0, 250, 500);
  if (m > 0) {
    const gfx::Color kPens[3][2] = {{gfx::RGB(110, 110, 110), gfx::RGB(200, 220, 220)},
                                    {gfx::RGB(120, 0, 0), gfx::RGB(255, 0, 0)},
                                    {gfx::RGB(120, 120, 0), gfx::RGB(255, 255, 0)}};
    const gfx::Pen pens[3][2] = {{{gfx::PS_SOLID, 1, kPens[0][0]}, {gfx::PS_SOLID, 1, kPens[0][1]}},
                                 {{gfx::PS_SOLID, 1, kPens[1][0]}, {gfx::PS_SOLID, 1, kPens[1][1]}},
                                 {{gfx::PS_SOLID, 1, kPens[2][0]}, {gfx::PS_SOLID, 1, kPens[2][1]}}};
    for (int c = 0; c < 3; ++c)
      for (int i = 0; i < 99; ++i)
        for (int s = 0; s < 2; ++s) {
          const auto& n = d.Images[s].LabHistogram[c];
          dc.SelectPen(pens[c][s]);
          line(5 * i + 2, static_cast<int>(400.0 * n[i] / m), 5 * i + 7, static_cast<int>(400.0 * n[i + 1] / m));
        }
  }
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  struct Label {
    gfx::Color colour;
    const char* texts[4];
    int y;
  };
  const Label labels[3] = {{gfx::RGB(250, 250, 250), {"L*", "  0.0", " 50.0", "100.0"}, -10},
                           {gfx::RGB(250, 50, 50), {"a*", "-60.0", "  0.0", " 60.0"}, -25},
                           {gfx::RGB(250, 250, 50), {"b*", "-60.0", "  0.0", " 60.0"}, -40}};
  for (const Label& l : labels) {
    dc.SetTextColor(l.colour);
    const int xs[4] = {-30, 0, 240, 490};
    for (int k = 0; k < 4; ++k) dc.TextOut(xs[k], l.y, l.texts[k]);
  }
  dc.RestoreDC(saved);
}

}  // namespace gui::colordiff
