/*
 * Paints the three metamerism modes of one record: colour strips (9), difference profiles (11) and
 * value lists (12), each as ten panels for five illuminants across and two observers down.
 * PaintMultiAngleMetamerism clears the area, checks the input and picks the record. Mode 9 goes to
 * PaintStrips, which turns the spectra into display colours itself; the other two first run
 * Compute, whose Values feed PaintProfiles or PaintValues. PanelMapping sets a y-up pixel grid for
 * each panel.
 */
#include "gui/colordiff/multi_angle_metamerism.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/spectra.h"
#include "gui/colordiff/common/plot_pen.h"
#include "platform/text/text.h"

namespace gui::colordiff {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

// The indices are the illuminant and observer numbers passed to the colour functions, so
// reordering the captions would mislabel the panels.
const char* const kLightCaptions[5] = {"Light: A ", "Light: C ", "Light: D65", "Light: F6 ", "Light: F10"};
const char* const kViewCaptions[2] = {"View: 2 Deg.", "View: 10 Deg."};

// The first `bands` stored values of a slot, widened; the rest 0.
core::Spectrum31 Widened(const float* stored, int bands) {
  // The count is held to 0..31, so 40 reads 31 values and -1 reads none. Bands left at 0 add
  // nothing to the colour sums.
  core::Spectrum31 s{};
  for (int b = 0; b < std::clamp(bands, 0, 31); ++b) s[static_cast<std::size_t>(b)] = stored[b];
  return s;
}

// L*, a*, b* of a stored spectrum under illuminant `i` and observer `o`, kept in single
// precision as the tables hold colour values.
struct Lab3 {
  float v[3] = {0, 0, 0};
};
// Both steps take the same illuminant and observer, so L*a*b* refers to the white of the light
// that gave the XYZ values.
Lab3 LabOf(const float* stored, int bands, int i, int o) {
  const core::Spectrum31 s = Widened(stored, bands);
  core::ColourTriple xyz{}, lab{};
  core::SpectrumToXYZ(s, xyz, i, o);
  core::XYZToLab(xyz, lab, i, o);
  return {{static_cast<float>(lab[0]), static_cast<float>(lab[1]), static_cast<float>(lab[2])}};
}

// Per observer, illuminant and geometry: the standard's and the sample's values.
struct Values {
  // Indexed by observer, illuminant, geometry slot. Slots from `count` on may still hold an
  // earlier record's values, so loops must stop at `count`.
  Lab3 standard[2][5][10], sample[2][5][10];
  int count = 0;
  // Sample minus standard: a positive L* difference means a lighter sample.
  double Delta(int o, int i, int g, int c) const {
    return static_cast<double>(sample[o][i][g].v[c]) - static_cast<double>(standard[o][i][g].v[c]);
  }
  // Plain Euclidean distance: differences of 1, 2 and 2 give 3.
  double DeltaE(int o, int i, int g) const {
    const double l = Delta(o, i, g, 0), a = Delta(o, i, g, 1), b = Delta(o, i, g, 2);
    return std::sqrt(l * l + a * a + b * b);
  }
};

// Refills the slots below the clamped count for record `r`, which the caller must already have
// brought into range.
void Compute(const MultiAngleMetamerismInput& in, int r, Values& v) {
  const core::MultiAngleDataSetRecord& set = *in.set;
  v.count = std::clamp(set.GeometryCount, 0, 10);
  for (int g = 0; g < v.count; ++g)
    for (int i = 0; i < 5; ++i)
      for (int o = 0; o < 2; ++o) {
        v.standard[o][i][g] = LabOf(set.StdSpectraTable[r][g], in.stored_band_count, i, o);
        v.sample[o][i][g] = LabOf(set.SmpSpectraTable[r][g], in.stored_band_count, i, o);
      }
}

// Window and viewport extents have equal size and opposite vertical sign, so one unit is one pixel
// and y grows upwards from the panel's origin: y 280 in a panel at 331 lies 51 pixels below the
// client top. The mapping mode comes first, since extents are ignored in the fixed modes.
void PanelMapping(gfx::Canvas& dc, const gfx::Rect& client, int x, int y) {
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(client.Width(), client.Height());
  dc.SetViewportExt(client.Width(), -client.Height());
  dc.SetViewportOrg(client.left + x, client.top + y);
}

void PaintStrips(gfx::Canvas& dc, const gfx::Rect& client, const MultiAngleMetamerismInput& in, int r) {
  const core::MultiAngleDataSetRecord& set = *in.set;
  // The strip runs upwards from slot 4 to slot 0 and back to slot 2. Each segment starts with the
  // slot the last one ended on, so the blend has no break.
  constexpr int kSegments[6][2] = {{4, 3}, {3, 2}, {2, 1}, {1, 0}, {0, 1}, {1, 2}};
  for (int i = 0; i < 5; ++i)
    for (int o = 0; o < 2; ++o) {
      PanelMapping(dc, client, 16 + 130 * i, 331 + 350 * o);
      dc.SetBkColor(gfx::RGB(0, 0, 0));
      dc.SetTextColor(gfx::RGB(50, 200, 50));
      dc.TextOut(10, 280, kLightCaptions[i]);
      dc.TextOut(10, 265, kViewCaptions[o]);
      for (int side = 0; side < 2; ++side) {
        int colours[5][3] = {};
        for (int l = 0; l < 5; ++l) {
          const float* stored = side == 0 ? set.StdSpectraTable[r][l] : set.SmpSpectraTable[r][l];
          const core::Spectrum31 s = Widened(stored, in.instrument_band_count);
          core::SpectrumToDisplayRGBEx(s.data(), colours[l], i, o);
        }
        // The standard fills the left 50 pixels and the sample the right 50, edge to edge, so a
        // colour difference shows as a seam.
        const int x0 = 50 * side;
        for (int sg = 0; sg < 6; ++sg) {
          const int* a = colours[kSegments[sg][0]];
          const int* b = colours[kSegments[sg][1]];
          for (int m = 0; m < 40; ++m) {
            int c[3];
            // Linear blend over 40 rows: from 100 to 200, row 10 gives 75 + 50 = 125.
            for (int ch = 0; ch < 3; ++ch) c[ch] = static_cast<int>(a[ch] * (40 - m) / 40.0 + b[ch] * m / 40.0) & 255;
            const int y = 40 * sg + m;
            dc.FillSolidRect(gfx::Rect{x0, y, x0 + 50, y + 1}, gfx::RGB(c[0], c[1], c[2]));
          }
        }
      }
    }
}

void PaintProfiles(gfx::Canvas& dc, const gfx::Rect& client, const Values& v) {
  double largest = 0;
  for (int o = 0; o < 2; ++o)
    for (int i = 0; i < 5; ++i)
      for (int g = 0; g < v.count; ++g) largest = std::max(largest, v.DeltaE(o, i, g));
  // One scale serves all ten panels, so they can be compared by eye. DeltaE is never smaller than
  // any single difference, so its maximum covers all four curves.
  const double s = MultiAngleMetamerismScale(largest);
  const int n = v.count;
  const gfx::Pen frame{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)};
  // Slot 0 is at the top and the last slot at the bottom. The division by n - 1 is reached only
  // from the curve loop, which needs at least two slots; a single slot leaves the frame without
  // curves.
  auto y_of = [&](int g) { return 285 - static_cast<int>(static_cast<float>(g) * 285.0f / static_cast<float>(n - 1)); };
  for (int i = 0; i < 5; ++i)
    for (int o = 0; o < 2; ++o) {
      PanelMapping(dc, client, 16 + 130 * i, 331 + 350 * o);
      dc.SetTextColor(gfx::RGB(50, 200, 50));
      dc.TextOut(10, 320, kLightCaptions[i]);
      dc.TextOut(10, 308, kViewCaptions[o]);
      dc.SelectPen(frame);
      const gfx::Point box[5] = {{0, 0}, {100, 0}, {100, 285}, {0, 285}, {0, 0}};
      dc.Polyline(box);
      dc.MoveTo(50, 0), dc.LineTo(50, 285);
      for (int k = 1; k <= n - 2; ++k) {
        const int y = static_cast<int>(static_cast<float>(k) * 285.0f / static_cast<float>(n - 1));
        dc.MoveTo(0, y), dc.LineTo(100, y);
      }
      const gfx::Color pens[4] = {gfx::RGB(200, 220, 220), gfx::RGB(255, 255, 255), gfx::RGB(120, 0, 0),
                                  gfx::RGB(0, 255, 0)};
      // The first three curves are signed and centred on the middle line, the fourth starts at the
      // left edge. At scale 2 a difference of -1 lands at 25 and a DeltaE of 1 at 50.
      for (int c = 0; c < 4; ++c) {
        dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, pens[c]});
        auto x_of = [&](int g) {
          return c < 3 ? static_cast<int>(v.Delta(o, i, g, c) / s * 50 + 50)
                       : static_cast<int>(v.DeltaE(o, i, g) / s * 100);
        };
        for (int g = 0; g + 1 < n; ++g) {
          dc.MoveTo(x_of(g), y_of(g));
          dc.LineTo(x_of(g + 1), y_of(g + 1));
        }
      }
    }
}

void PaintValues(gfx::Canvas& dc, const gfx::Rect& client, const Values& v) {
  const gfx::Pen frame{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)};
  struct Block {
    const char* head;
    gfx::Color colour;
  };
  const Block blocks[4] = {{"L*:", gfx::RGB(200, 200, 200)},
                           {"a*:", gfx::RGB(200, 50, 50)},
                           {"b*:", gfx::RGB(200, 200, 50)},
                           {"DE*:", gfx::RGB(50, 200, 50)}};
  for (int i = 0; i < 5; ++i)
    for (int o = 0; o < 2; ++o) {
      PanelMapping(dc, client, 10 + 128 * i, 330 + 350 * o);
      dc.SetTextColor(gfx::RGB(30, 150, 30));
      dc.TextOut(10, 315, kLightCaptions[i]);
      dc.TextOut(10, 303, kViewCaptions[o]);
      dc.SelectPen(frame);
      const gfx::Point box[5] = {{0, -15}, {118, -15}, {118, 285}, {0, 285}, {0, -15}};
      dc.Polyline(box);
      // A block takes six lines of 12 pixels, a heading and up to five slots: the a* heading is at
      // 280 - 72 = 208 and its first slot at 196.
      for (int b = 0; b < 4; ++b) {
        dc.SetTextColor(blocks[b].colour);
        dc.TextOut(10, 280 - 12 * (6 * b), blocks[b].head);
        // Slots without a measurement have no values to list.
        for (int g = 0; g < std::min(v.count, 5); ++g) {
          // The standard's values are those of the 2 degree observer in both rows.
          const std::string text = b < 3 ? Format("%3d:%6.2f %6.2f", g + 1,
                                                  static_cast<double>(v.standard[0][i][g].v[b]), v.Delta(o, i, g, b))
                                         : Format("%3d:%6.2f", g + 1, v.DeltaE(o, i, g));
          dc.TextOut(10, 280 - 12 * (6 * b + 1 + g), text);
        }
      }
    }
}

}  // namespace

// Takes the upper end of the first interval that holds the value. If the steps ran 1, 2, 5, then 3
// would give 5 and 2 would give 2. A value in no interval gets the last step.
double MultiAngleMetamerismScale(double largest) {
  const auto& steps = core::ColorDiffScaleSteps;
  for (std::size_t k = 0; k + 1 < steps.size(); ++k)
    if (steps[k] <= largest && largest <= steps[k + 1]) return steps[k + 1];
  return steps.back();
}

void PaintMultiAngleMetamerism(gfx::Canvas& dc, const gfx::Rect& client, int mode,
                               const MultiAngleMetamerismInput& in) {
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  if (!in.set || in.set->RecordCount <= 0 || client.Width() <= 0 || client.Height() <= 0) return;
  if (mode != 9 && mode != 11 && mode != 12) return;
  // The count is known to be at least 1 here, so the clamp has a valid range, and a stale index
  // shows the nearest record.
  const int r = std::clamp(in.current, 0, in.set->RecordCount - 1);
  // Saved because the panels change mapping, pens and colours; without the restore, later drawing
  // on this canvas would be shifted and upside down.
  const int saved = dc.SaveDC();
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SelectFont(GothicFont(mode == 12 ? 12 : 13));
  if (mode == 9) {
    PaintStrips(dc, client, in, r);
  } else {
    static Values values;  // about 1 KB a side per slot; kept off the stack
    Compute(in, r, values);
    if (mode == 11)
      PaintProfiles(dc, client, values);
    else
      PaintValues(dc, client, values);
  }
  dc.RestoreDC(saved);
}

}  // namespace gui::colordiff
