/*
 * Shows how the differences between two samples change with illuminant and observer, as 3D cells,
 * as profile or value panels, and as lines of indices. DifferencesAt is the common source of the
 * differences in the cells, the panels and the search for the largest one, while the index lines
 * work from the spectra. The painters clear the picture, return early when there is no compared
 * record, and restore the canvas state they saved. The panels change the mapping, so the caller's
 * mapping is captured first and brought back for the index lines.
 */
#include "gui/colordiff/common/metamerism_views.h"

#include <algorithm>
#include <cmath>

#include "core/colour/geometry_angles.h"
#include "core/colour/metamerism.h"
#include "gui/colordiff/common/delta_lab_graph.h"
#include "gui/colordiff/common/device_frame.h"
#include "gui/colordiff/common/difference_space.h"
#include "gui/colordiff/common/plot_pen.h"
#include "platform/text/text.h"

namespace gui::colordiff {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

// The differences sample minus standard under illuminant i and observer o at geometry g.
struct Differences {
  double dl, da, db, dc, dh, de;
};

// The indices of MetamerismLabCh are observer, standard (0) or sample (1), illuminant, geometry
// and channel, the last being L*, a*, b*, C*. `single` rounds both values before they are
// subtracted, which can differ slightly from rounding the difference.
Differences DifferencesAt(const core::ColorDiffDataRecord& d, int o, int i, int g, bool single = false) {
  double t[4], s[4];
  for (int k = 0; k < 4; ++k) {
    t[k] = d.MetamerismLabCh[o][0][i][g][k], s[k] = d.MetamerismLabCh[o][1][i][g][k];
    if (single) t[k] = static_cast<float>(t[k]), s[k] = static_cast<float>(s[k]);
  }
  Differences x{s[0] - t[0], s[1] - t[1], s[2] - t[2], s[3] - t[3], 0, 0};
  x.de = std::sqrt(x.dl * x.dl + x.da * x.da + x.db * x.db);
  // The hue part is what remains of the total: with dl = 1, da = db = 2 and dc = 2, de is 3, r is
  // 9 - 1 - 4 = 4 and dh is 2. Rounding can push r just below zero, hence the test before the
  // root. The result is a magnitude without a sign.
  const double r = x.de * x.de - x.dl * x.dl - x.dc * x.dc;
  x.dh = r > 0 ? std::sqrt(r) : 0.0;
  return x;
}

// The cast drops any fraction of the angle, and without an angle table the label is 0.
int Label(const MetamerismInput& in, int g) { return in.angles ? static_cast<int>(in.angles[g]) : 0; }

const char* const kIlluminants[5] = {"A", "C", "D65", "F6", "F10"};
const char* const kLightCaptions[5] = {"Light: A ", "Light: C ", "Light: D65", "Light: F6 ", "Light: F10"};
const char* const kViewCaptions[2] = {"View: 2 Deg.", "View: 10 Deg."};

void IndexLines(gfx::Canvas& dc, const DeviceFrame& frame, const gfx::Rect& client, const MetamerismInput& in,
                int count) {
  const int saved = dc.SaveDC();
  // The panels call this under their own flipped mapping, so the caller's is put back here, inside
  // a save of its own that leaves theirs untouched.
  frame.Restore(dc);
  dc.SelectFont(GothicFont(14));
  dc.SetTextColor(gfx::RGB(200, 200, 100));
  const char* const kHeads[2] = {"MI( 2 Deg.)", "MI(10 Deg.)"};
  for (int o = 0; o < 2; ++o) {
    std::string line = kHeads[o];
    for (int m = 0; m < 5; ++m) {
      const int g = in.first_shown + m;
      // Stops at the first place outside the geometries, so a short list gives a shorter line and
      // an empty one just the heading.
      if (g < 0 || g >= count) break;
      const core::ColorDiffDataRecord& d = *in.data;
      line += Format("    %3d:%5.2f", Label(in, g),
                     core::MetamerismIndex(0, o, d.TargetSpectra[g].data(), d.TrialSpectra[g].data()));
    }
    // The offsets are fixed: the 2 degree line starts 698 below the top of the client area and the
    // 10 degree line at 714.
    dc.TextOut(client.left + 20, client.top + 698 + 16 * o, line);
  }
  dc.RestoreDC(saved);
}

}  // namespace

// Needs in.data to be set, and gives 0 when there are no geometries. The values are rounded as in
// the difference cells when multi_angle_form is set, so a scale taken from here fits what the
// cells draw.
double LargestMetamerismDifference(const MetamerismInput& in, int observer) {
  double m = 0;
  const int count = std::clamp(in.geometry_count, 0, 10);
  for (int o = 0; o < 2; ++o) {
    if (observer >= 0 && o != observer) continue;
    for (int i = 0; i < 5; ++i)
      for (int g = 0; g < count; ++g) m = std::max(m, DifferencesAt(*in.data, o, i, g, in.multi_angle_form).de);
  }
  return m;
}

void PaintDeltaLabMetamerism(gfx::Canvas& dc, const gfx::Rect& client, const MetamerismInput& in, double scale) {
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  // The negated test also turns away a NaN scale; the picture is already black by then.
  if (!in.data || !in.data->Compared || !(scale > 0)) return;
  const int width = client.right - client.left, height = client.bottom - client.top;
  if (width <= 0 || height <= 0) return;
  const int saved = dc.SaveDC();
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetTextColor(gfx::RGB(255, 0, 0));
  dc.TextOut(client.left + 15, client.top + 15, Format("SCALE:%4.1f", scale));
  dc.SelectFont(GothicFont(in.multi_angle_form ? 12 : 10));
  auto on = [&](int slot) { return in.toggles && in.toggles[slot] == 1; };
  const int count = std::clamp(in.geometry_count, 0, 10);
  const char* const kCellNames[5] = {"  15 Deg.", "  25 Deg.", "  45 Deg.", "  75 Deg.", " 110 Deg."};
  for (int j = 0; j < 5; ++j) {
    const int g = in.first_shown + j;
    // In the other form a cell without a geometry still shows the empty space, with its grid,
    // outlines and arrows.
    if (in.multi_angle_form && (g < 0 || g >= count)) continue;  // no geometry: the cell stays black
    const gfx::Rect cell = DeltaLabCell(client, j);
    PlotMapping mapping{client, 10800, 7200, 0, 0};
    // The mapping spans the whole client area, so the cell's centre is given as a fraction of it:
    // a cell from 200 to 400 in a width of 1000 gives 0.3. This is why an empty client area
    // returned earlier.
    mapping.origin_x = static_cast<float>(cell.left - client.left + (cell.right - cell.left) / 2.0f) / width;
    mapping.origin_y = static_cast<float>(cell.top - client.top + (cell.bottom - cell.top) / 2.0f) / height;
    // Clip regions can only be narrowed by intersection, so each cell restores the former one at
    // its end; otherwise the next cell would be cut by this one.
    const int clip = dc.SaveDC();
    dc.IntersectClipRect(cell);
    PlotPen pen(dc, mapping);
    DrawSpaceGrid(pen);
    DrawSpaceOutlines(pen);
    DrawSpaceArrows(pen);
    if (g >= 0 && g < count) {
      double de[5];
      for (int k = 0; k < 5; ++k) {
        // Observer 1 is the 10 degree one. de[k] is kept for the text lines drawn after all five
        // vectors.
        const Differences x = DifferencesAt(*in.data, 1, k, g, in.multi_angle_form);
        de[k] = x.de;
        // A difference equal to `scale` lies on the cube's face: with a scale of 5, db = -2.5 goes
        // to x = -500.
        const SpacePoint p{x.db * 1000 / scale, x.da * 1000 / scale, x.dl * 1000 / scale};
        DrawPointBox(pen, p, on(3), on(4));
        gfx::Point px;
        // The multi-angle viewer marks the illuminants as its difference graph marks the records.
        if (DrawPointDot(dc, pen, p, on(2), px, in.multi_angle_form ? 5 : 3) && on(1)) {
          dc.SetTextColor(gfx::RGB(200, 200, 200));
          dc.TextOut(px.x + 15, px.y + 12, kIlluminants[k]);
        }
      }
      // Places a line of text by graph coordinates, so that it moves with the cell, and leaves it
      // out when the place has no pixel.
      auto text = [&](double v, gfx::Color colour, const std::string& s) {
        gfx::Point p;
        if (!pen.PlanePixel(1100, v, p)) return;
        dc.SetTextColor(colour);
        dc.TextOut(p.x, p.y, s);
      };
      text(-600, gfx::RGB(50, 200, 200),
           in.multi_angle_form ? std::string(kCellNames[j]) : Format("ANGL:%3.0f", core::SignedAspecularAngle(g)));
      const char* const kLines[5] = {"  A:%6.2f", "  C:%6.2f", "D65:%6.2f", " F6:%6.2f", "F10:%6.2f"};
      // The five lines stand 130 units apart, from -730 down to -1250.
      for (int k = 0; k < 5; ++k) text(-730 - 130.0 * k, gfx::RGB(50, 200, 50), Format(kLines[k], de[k]));
    }
    dc.RestoreDC(clip);
  }
  dc.RestoreDC(saved);
}

void PaintMetamerismIndexLines(gfx::Canvas& dc, const gfx::Rect& client, const MetamerismInput& in) {
  // The frame is taken from the canvas as passed in, so it must still have the caller's mapping.
  if (in.data) IndexLines(dc, DeviceFrame(dc), client, in, std::clamp(in.geometry_count, 0, 10));
}

void PaintMetamerismPanels(gfx::Canvas& dc, const gfx::Rect& client, int mode, const MetamerismInput& in) {
  const DeviceFrame device(dc);
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  if (!in.data || !in.data->Compared || (mode != 11 && mode != 12)) return;
  const int width = client.right - client.left, height = client.bottom - client.top;
  if (width <= 0 || height <= 0) return;
  const core::ColorDiffDataRecord& d = *in.data;
  const int count = std::clamp(in.geometry_count, 0, 10);
  const bool graph = mode == 11;
  const int saved = dc.SaveDC();
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SelectFont(GothicFont(graph ? 13 : 12));
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  // Window and viewport extents have the same size, so a unit stays one of the caller's units, and
  // the minus sign below just turns y upwards within each panel.
  dc.SetWindowExt(width, height);
  device.SetViewportExt(dc, width, -height);
  // Alike under every light: nothing to divide by, the profiles lie at the centre and the left.
  const double largest = LargestMetamerismDifference(in, -1);
  const double m = largest > 0 ? largest : 1.0;
  auto shown = [&](int k) {
    const int g = in.first_shown + k;
    return g >= 0 && g < count;
  };
  const gfx::Pen frame{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)};
  for (int i = 0; i < 5; ++i)
    for (int o = 0; o < 2; ++o) {
      // Moving the origin is all that sets one panel apart from another: illuminants go across and
      // observers down. In mode 11 D65 at 10 degrees (i = 2, o = 1) starts 276 right of and 681
      // below the client's corner.
      device.SetViewportOrg(dc, client.left + (graph ? 130 * i + 16 : 128 * i + 10),
                            client.top + 350 * o + (graph ? 331 : 330));
      dc.SetTextColor(graph ? gfx::RGB(50, 200, 50) : gfx::RGB(30, 150, 30));
      dc.TextOut(10, graph ? 320 : 315, kLightCaptions[i]);
      dc.TextOut(10, graph ? 308 : 303, kViewCaptions[o]);
      dc.SelectPen(frame);
      if (graph) {
        const gfx::Point box[5] = {{0, 0}, {100, 0}, {100, 280}, {0, 280}, {0, 0}};
        dc.Polyline(box);
        dc.MoveTo(50, 0), dc.LineTo(50, 280);
        for (const int y : {210, 140, 70}) dc.MoveTo(0, y), dc.LineTo(100, y);
        struct Profile {
          gfx::Color colour;
          // A pointer to member lets one loop draw all six quantities.
          double Differences::*value;
          bool magnitude;
        };
        const Profile profiles[6] = {
            {gfx::RGB(200, 220, 220), &Differences::dl, false}, {gfx::RGB(255, 255, 255), &Differences::da, false},
            {gfx::RGB(120, 0, 0), &Differences::db, false},     {gfx::RGB(255, 0, 0), &Differences::dc, false},
            {gfx::RGB(120, 120, 0), &Differences::dh, false},   {gfx::RGB(0, 255, 0), &Differences::de, true},
        };
        for (const Profile& p : profiles) {
          dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, p.colour});
          auto x_of = [&](int g) {
            const double v = DifferencesAt(d, o, i, g).*p.value;
            // Signed differences have zero in the middle of the 100 wide box, the magnitude at its
            // left side. With m = 4, a dl of -2 is drawn at 25 and a de of 2 at 50. No L*, a* or
            // b* part exceeds its de, so dividing by the largest de keeps them in the box.
            return static_cast<int>(p.magnitude ? 100 * v / m : 50 + 50 * v / m);
          };
          for (int s = 0; s < 4; ++s) {
            // A segment needs both its ends, so a single shown geometry leaves the profile empty.
            if (!shown(s) || !shown(s + 1)) continue;
            const int g = in.first_shown + s;
            // The first shown geometry is at the top: segment 0 runs from 280 down to 210, and
            // segment 3 from 70 to 0.
            dc.MoveTo(x_of(g), 280 - 70 * s);
            dc.LineTo(x_of(g + 1), 210 - 70 * s);
          }
        }
      } else {
        const gfx::Point box[5] = {{0, -15}, {118, -15}, {118, 285}, {0, 285}, {0, -15}};
        dc.Polyline(box);
        struct Block {
          const char* head;
          gfx::Color colour;
          int channel;
        };
        const Block blocks[4] = {{"L*:", gfx::RGB(200, 200, 200), 0},
                                 {"a*:", gfx::RGB(200, 50, 50), 1},
                                 {"b*:", gfx::RGB(200, 200, 50), 2},
                                 {"DE*:", gfx::RGB(50, 200, 50), 3}};
        for (int b = 0; b < 4; ++b) {
          dc.SetTextColor(blocks[b].colour);
          // Each block takes six rows of 12 units, a heading and five geometries. For a* (b = 1)
          // the heading is at 208 and the third geometry (k = 2) at 172. A geometry that is not
          // shown leaves its row blank, so the others keep their places.
          dc.TextOut(10, 280 - 12 * (6 * b), blocks[b].head);
          for (int k = 0; k < 5; ++k) {
            if (!shown(k)) continue;
            const int g = in.first_shown + k;
            const Differences x = DifferencesAt(d, o, i, g);
            const double delta[3] = {x.dl, x.da, x.db};
            const std::string text =
                b < 3 ? Format("%3d:%6.2f %6.2f", Label(in, g), d.MetamerismLabCh[o][0][i][g][b], delta[b])
                      : Format("%3d:%6.2f", g + 1, x.de);
            dc.TextOut(10, 280 - 12 * (6 * b + 1 + k), text);
          }
        }
      }
    }
  IndexLines(dc, device, client, in, count);
  dc.RestoreDC(saved);
}

}  // namespace gui::colordiff
