/*
 * Finds the largest plotted value of each quantity, draws the quantities as curves in side-by-side
 * panels, one per geometry, and draws their legend. The drawing takes its scales as an argument
 * instead of using the maxima itself, so a caller can round them up to steps between the two
 * calls. Both drawing functions set their own mapping and leave it on the canvas. The kinds, the
 * shown flags and the scales are parallel arrays with one index per quantity.
 */
#include "gui/graphs/quantity_panels.h"

#include <algorithm>

namespace gui::graphs {

namespace gfx = platform::gfx;

namespace {

void Line(gfx::Canvas& dc, int x0, int y0, int x1, int y1) {
  dc.MoveTo(x0, y0);
  dc.LineTo(x1, y1);
}

// Exactly 1 counts as shown; other nonzero values do not.
bool Shown(const QuantityShown& shown, int k) { return shown[static_cast<std::size_t>(k)] == 1; }

}  // namespace

// Takes the maximum per kind first and then overwrites it by group, so the light paths and the
// shared groups must come after the search. The search starts from 0, so negative values never
// lower a maximum.
std::array<double, kQuantityKinds> QuantityMaxima(const QuantityKinds& kinds, const QuantityShown& shown,
                                                  const QuantityPanels& p) {
  std::array<double, kQuantityKinds> maximum{};
  const int bands = std::clamp(p.bands, 0, 31);
  for (int k = 0; k < kQuantityKinds; ++k) {
    if (!Shown(shown, k)) continue;
    const QuantityKind& q = kinds[static_cast<std::size_t>(k)];
    for (int c = 0; c < q.count; ++c) {
      const core::AngleSpectra* v = q.series[static_cast<std::size_t>(c)].values;
      if (!v) continue;
      for (int i = 0; i < p.panels; ++i) {
        const int g = p.first_geometry + i;
        // Skips panels with no geometry behind them, and keeps the index inside the ten rows of
        // the spectra.
        if (g < 0 || g >= p.geometries || g >= 10) continue;
        for (int w = 0; w < bands; ++w)
          maximum[static_cast<std::size_t>(k)] =
              std::max(maximum[static_cast<std::size_t>(k)],
                       (*v)[static_cast<std::size_t>(g)][static_cast<std::size_t>(w)] * 100);
      }
    }
  }
  // The light paths get 100 whether shown or not, in place of what the search found.
  for (int k = 0; k < kQuantityKinds; ++k)
    if (kinds[static_cast<std::size_t>(k)].group == QuantityGroup::kLightPath)
      maximum[static_cast<std::size_t>(k)] = 100;
  // One pass finds the group's largest value and a second hands it to the members, so curves of
  // one group can be compared by height. With reflectances of 40 and 62 both get 62. Hidden
  // members neither raise the common value nor receive it.
  for (QuantityGroup shared : {QuantityGroup::kReflectance, QuantityGroup::kScatterAbsorb}) {
    double common = 0;
    for (int k = 0; k < kQuantityKinds; ++k)
      if (kinds[static_cast<std::size_t>(k)].group == shared && Shown(shown, k))
        common = std::max(common, maximum[static_cast<std::size_t>(k)]);
    for (int k = 0; k < kQuantityKinds; ++k)
      if (kinds[static_cast<std::size_t>(k)].group == shared && Shown(shown, k))
        maximum[static_cast<std::size_t>(k)] = common;
  }
  return maximum;
}

void DrawQuantityPanels(gfx::Canvas& dc, gfx::Size client, const QuantityKinds& kinds, const QuantityShown& shown,
                        const std::array<double, kQuantityKinds>& scale,
                        const std::array<std::string, kQuantityKinds>& labels, const QuantityPanels& p,
                        const QuantityPanelStyle& style) {
  const int bands = std::clamp(p.bands, 0, 31);
  // A panel is 300 units wide and takes 320 with its gap, plus 20 at the left: 5 * 320 + 20 = 1620
  // and 6 * 320 + 20 = 1940.
  const int width = p.panels == 6 ? 1940 : 1620;
  // Index of the first orientation kind, or -1 when there is none and no reference line is drawn.
  const int orientation = [&] {
    for (int k = 0; k < kQuantityKinds; ++k)
      if (kinds[static_cast<std::size_t>(k)].group == QuantityGroup::kOrientation) return k;
    return -1;
  }();
  for (int i = 0; i < p.panels; ++i) {
    const int g = p.first_geometry + i;
    const bool measured = g >= 0 && g < p.geometries && g < 10;
    // One quotient of whole numbers: a sum of two rounded quotients lands a pixel short.
    const int ox = static_cast<int>(client.cx * (320.0 * i + 20.0) / width);
    const int oy = static_cast<int>(client.cy * 0.98);
    if (style.clip) {
      dc.SelectClipRect(gfx::Rect{ox - 2, oy - static_cast<int>(client.cy * 400.0 / 420.0) - 2,
                                  ox + static_cast<int>(client.cx * 300.0 / width) + 2, oy + 2});
    }
    dc.SetMapMode(gfx::MM_ANISOTROPIC);
    dc.SetWindowExt(width, 440);
    // The negative extent turns y upwards from the panel's base line, which lies at 98 percent of
    // the client height.
    dc.SetViewportExt(client.cx, -client.cy);
    dc.SetViewportOrg(ox, oy);
    dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(30, 30, 120)});
    for (int x = 20; x <= 280; x += 20) Line(dc, x, 0, x, 400);
    for (int y = 40; y <= 360; y += 40) Line(dc, 0, y, 300, y);
    if (orientation >= 0 && Shown(shown, orientation)) {
      dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(180, 70, 70)});
      // A coefficient of 1 is plotted as 100, so its line stands at 100 * 400 / scale; a full
      // scale of 200 puts it at 200. The scale is a divisor here and in the curves, so an entry
      // used there must not be 0.
      const int y =
          style.fixed_orientation ? 200 : static_cast<int>(40000 / scale[static_cast<std::size_t>(orientation)]);
      Line(dc, 0, y, 300, y);
    }
    for (int k = 0; k < kQuantityKinds; ++k) {
      if (!Shown(shown, k)) continue;
      const QuantityKind& q = kinds[static_cast<std::size_t>(k)];
      const double s = scale[static_cast<std::size_t>(k)];
      const bool inverted = style.fixed_orientation && q.group == QuantityGroup::kOrientation;
      // On the inverted scale a value of 50 stands at (200 - 50) * 2 = 300; on an ordinary full
      // scale of 200 it stands at 100.
      auto y_of = [&](double v) {
        return inverted ? static_cast<int>((200 - v) * 400 / 200) : static_cast<int>(v * 400 / s);
      };
      for (int c = 0; c < q.count; ++c) {
        const QuantitySeries& series = q.series[static_cast<std::size_t>(c)];
        // Values not filled in stay 0, so a panel without data gets a flat curve on the base line,
        // or on the top edge when inverted. With fewer than 31 bands the rest of the curve runs at
        // 0.
        double v[31] = {};
        if (measured && series.values)
          for (int w = 0; w < bands; ++w)
            v[w] = (*series.values)[static_cast<std::size_t>(g)][static_cast<std::size_t>(w)] * 100;
        dc.SelectPen({gfx::PS_SOLID, 1, series.colour});
        for (int w = 0; w < 30; ++w) Line(dc, 10 * w, y_of(v[w]), 10 * w + 10, y_of(v[w + 1]));
      }
      dc.SetTextColor(q.label_colour);
      dc.TextOut(q.label_x, style.label_y, labels[static_cast<std::size_t>(k)]);
    }
    // The frame comes last and covers the flat curves lying on its edges.
    dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(0, 180, 180)});
    const gfx::Point frame[] = {{0, 0}, {0, 400}, {300, 400}, {300, 0}, {0, 0}};
    dc.Polyline(frame);
  }
  // Widens the clip again, so later drawing is not held to the last panel.
  if (style.clip) dc.SelectClipRect(gfx::Rect{0, 0, client.cx, client.cy});
}

// Sets mode, extents and origin afresh, so it can follow the panels, whose mapping is still on the
// canvas with y upwards.
void DrawQuantityLegend(gfx::Canvas& dc, gfx::Size client, const QuantityKinds& kinds, const QuantityShown& shown,
                        int window_width, int window_height) {
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(window_width, window_height);
  dc.SetViewportExt(client.cx, client.cy);
  dc.SetViewportOrg(0, 0);
  for (int k = 0; k < kQuantityKinds; ++k) {
    if (!Shown(shown, k)) continue;
    const QuantityKind& q = kinds[static_cast<std::size_t>(k)];
    for (int c = 0; c < q.count; ++c) {
      const QuantitySeries& s = q.series[static_cast<std::size_t>(c)];
      dc.SelectPen({gfx::PS_SOLID, 1, s.colour});
      Line(dc, s.legend_x, s.legend_y, s.legend_x + 50, s.legend_y);
      dc.SetTextColor(s.colour);
      dc.TextOut(s.legend_x + 60, s.legend_y - 12, s.caption);
    }
  }
}

}  // namespace gui::graphs
