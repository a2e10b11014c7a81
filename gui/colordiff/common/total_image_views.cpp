/*
 * Renders both samples pixel by pixel or in bands, with colours interpolated between geometries,
 * and adds texture taken from the sample images. AngleProfile fits a polynomial through the
 * colours of five geometries, and AngleProfileAt reads it for each pixel row. The curved panel
 * interpolates optical densities, while the textured illuminant panels interpolate the channel
 * values directly. The untextured illuminant panels leave the interpolation to the shared flake
 * painter. Panels use a mapping with y upward from their lower left corner, which must be undone
 * before the index lines are painted.
 */
#include "gui/colordiff/common/total_image_views.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/numeric/matrix_inversion.h"
#include "gui/colordiff/common/device_frame.h"
#include "gui/colordiff/common/plot_pen.h"
#include "gui/colordiff/common/sample_image_views.h"
#include "gui/graphs/flake_painters.h"

namespace gui::colordiff {

namespace gfx = platform::gfx;

namespace {

// Inverts the matrix of powers of the seven nodes, so that a fit is just a matrix product. The
// nodes never change, so the inverse is computed once, on the first call. Rows are 10 elements
// apart, although only 7 by 7 of them are used.
const std::array<double, 100>& InverseNodeMatrix() {
  static const std::array<double, 100> inverse = [] {
    std::array<double, 100> v{}, out{};
    for (int k = 0; k < 7; ++k) {
      const double t = k / 6.0;
      // The last column is the constant term, and each column to its left is one power higher.
      // Node k = 3 has t = 0.5, so its row runs from 1/64 up to 1/2 and 1.
      v[static_cast<std::size_t>(10 * k + 6)] = 1;
      for (int j = 5; j >= 0; --j)
        v[static_cast<std::size_t>(10 * k + j)] = v[static_cast<std::size_t>(10 * k + j + 1)] * t;
    }
    core::InvertMatrix10(7, v.data(), out.data());
    return out;
  }();
  return inverse;
}

// Cuts the fraction off and limits to a display channel; a value that is infinite or not a number
// becomes 0.
int Channel(double v) { return std::isfinite(v) ? std::clamp(static_cast<int>(v), 0, 255) : 0; }

// Each side's three channels: profile coefficients from the display colours of geometries 0..4.
using Profiles = std::array<std::array<double, 7>, 3>;
// With `densities` a channel is stored as -log10(v / 255): 255 gives 0. A channel of 0 is raised
// to 1, about 2.41, since the logarithm of 0 has no finite value. The reader of such a profile
// must raise 10 to the negated result.
Profiles ProfilesOf(const int (&rgb)[5][3], bool densities) {
  Profiles p{};
  for (int c = 0; c < 3; ++c) {
    double q[5];
    for (int g = 0; g < 5; ++g) q[g] = densities ? -std::log10(std::max(rgb[g][c], 1) / 255.0) : rgb[g][c];
    p[static_cast<std::size_t>(c)] = AngleProfile(q);
  }
  return p;
}

// Makes one logical unit match one unit of the client, with y upward, and places logical (0, 0) at
// (ox, oy).
void SetPanelMapping(gfx::Canvas& dc, const DeviceFrame& frame, int w, int h, int ox, int oy) {
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(w, h);
  frame.SetViewportExt(dc, w, -h);
  frame.SetViewportOrg(dc, ox, oy);
}

}  // namespace

std::array<double, 7> AngleProfile(const double (&q)[5]) {
  // Geometries 1 and 2 are used twice, once on each side of geometry 0, so the curve falls off
  // again after its highlight.
  const double d[7] = {q[4], q[3], q[2], q[1], q[0], q[1], q[2]};
  const auto& inv = InverseNodeMatrix();
  std::array<double, 7> c{};
  for (int j = 0; j < 7; ++j)
    for (int k = 0; k < 7; ++k) c[static_cast<std::size_t>(j)] += inv[static_cast<std::size_t>(10 * j + k)] * d[k];
  return c;
}

double AngleProfileAt(const std::array<double, 7>& c, double t) {
  double v = 0;
  // Horner's scheme, which depends on the coefficients being stored highest power first.
  for (const double k : c) v = v * t + k;
  return v;
}

// Uses the first five geometries of each sample whatever the number measured, as the profile has a
// fixed set of nodes.
void PaintTotalImage(gfx::Canvas& dc, const gfx::Rect& client, const core::ColorDiffDataRecord& d) {
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  if (!ImagesComplete(d)) return;
  const int w = client.right - client.left, h = client.bottom - client.top;
  const int x0 = (w - 350) / 2, y0 = (h - 480) / 2;
  const DeviceFrame frame(dc);
  const int saved = dc.SaveDC();
  SetPanelMapping(dc, frame, w, h, client.left, client.top + h);
  for (int side = 0; side < 2; ++side) {
    const core::ColorDiffImage& im = d.Images[side];
    // The texture: each channel's deviation from its row mean, compressed to +-60.
    std::vector<std::array<float, 3>> texture(480 * 175);
    for (int r = 0; r < 480; ++r) {
      float mean[3] = {0, 0, 0};
      for (int c = 0; c < 175; ++c)
        for (int k = 0; k < 3; ++k) {
          // Takes every third pixel and wraps at the end of the image: row 171 reads index 513 %
          // 512 = 1, and column 128 starts again at 0.
          const float v = im.Rgb[(3 * r) % 512][(3 * c) % 384][k] / 255.0f;
          texture[static_cast<std::size_t>(175 * r + c)][static_cast<std::size_t>(k)] = v;
          mean[k] += v;
        }
      for (float& m : mean) m /= 175.0f;
      for (int c = 0; c < 175; ++c)
        for (int k = 0; k < 3; ++k) {
          float& v = texture[static_cast<std::size_t>(175 * r + c)][static_cast<std::size_t>(k)];
          const float dv = v - mean[k];
          // Weak deviations are pressed down and strong ones capped. A deviation of 0.1 gives
          // about 39.6, and from about 0.126 upward the result stays at 60; the sign is put back
          // last.
          v = 100.0f * std::min(25.0f * std::pow(std::fabs(dv), 1.8f), 0.6f) * (dv < 0 ? -1.0f : 1.0f);
        }
    }
    int rgb[5][3];
    const core::AngleSpectra& spectra = side == 0 ? d.TargetSpectra : d.TrialSpectra;
    for (int g = 0; g < 5; ++g) core::SpectrumToDisplayRGB(spectra[g].data(), rgb[g]);
    const Profiles profile = ProfilesOf(rgb, true);
    for (int p = 0; p < 480; ++p) {
      // Rows run up to 320 and then fold back: row 400 uses 240. The largest t is 320 / 479, about
      // 0.668, close to the highlight node at 4/6. Colour and texture both use the folded row, so
      // they mirror together.
      const int b = p <= 320 ? p : 640 - p;
      const double t = b / 479.0;
      int colour[3];
      for (int k = 0; k < 3; ++k)
        colour[k] = static_cast<int>(std::pow(10.0, -AngleProfileAt(profile[static_cast<std::size_t>(k)], t)) * 255);
      // The texture is strongest at the highlight: the weight is 1 at row 320, 0 at row 0 and
      // about 0.54 at row 479. The 0.02 added below keeps a trace of texture at row 0, while the
      // highlight still gets exactly the full amount.
      const double weight = std::pow(std::sin((1 - std::abs(320 - p) / 320.0) * 3.1415926 * 0.5), 1.8);
      for (int q = 0; q < 175; ++q) {
        const auto& tex = texture[static_cast<std::size_t>(175 * std::clamp(b, 0, 479) + q)];
        int v[3];
        for (int k = 0; k < 3; ++k)
          v[k] = Channel(colour[k] + tex[static_cast<std::size_t>(k)] * (weight + 0.02) / 1.02);
        dc.SetPixel(x0 + 175 * side + q, y0 + p, gfx::RGB(v[0], v[1], v[2]));
      }
    }
  }
  dc.RestoreDC(saved);
}

// Mode 9 needs only a compared record, while mode 10 also needs both images. The early returns
// leave a black client without the index lines.
void PaintImageMetamerism(gfx::Canvas& dc, const gfx::Rect& client, int mode, const MetamerismInput& in) {
  if (!in.data || !in.data->Compared || (mode != 9 && mode != 10)) {
    dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
    return;
  }
  const core::ColorDiffDataRecord& d = *in.data;
  const bool total = mode == 10;
  dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  if (total && !ImagesComplete(d)) return;
  const int w = client.right - client.left, h = client.bottom - client.top;
  const int count = std::clamp(in.geometry_count, 0, 10);
  // The texture of mode 10: each image's grey deviation from its mean, times 150.
  std::vector<float> texture[2];
  if (total)
    for (int side = 0; side < 2; ++side) {
      texture[side].resize(240 * 50);
      double sum = 0;
      for (int i = 0; i < 240; ++i)
        for (int j = 0; j < 50; ++j) {
          // 240 rows at a step of 3 run past the image, so row 171 continues at index 1.
          const int x = 3 * i > 511 ? 3 * i - 512 : 3 * i;
          const auto& p = d.Images[side].Rgb[x][3 * j];
          const float v = static_cast<float>(p[0] + p[1] + p[2]) / 765.0f;
          texture[side][static_cast<std::size_t>(50 * i + j)] = v;
          sum += v;
        }
      const float mean = static_cast<float>(sum / 12000);
      // The grey value lies between 0 and 1 for byte channels, so 0.6 against a mean of 0.5
      // becomes an offset of 15. With a mean of 0 the values are left as they are.
      if (mean != 0)
        for (float& v : texture[side]) v = (v - mean) * 150;
    }
  const DeviceFrame frame(dc);
  const int saved = dc.SaveDC();
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  const char* const kLight[5] = {"Light: A ", "Light: C ", "Light: D65", "Light: F6 ", "Light: F10"};
  const char* const kView[2] = {"View: 2 Deg.", "View: 10 Deg."};
  for (int l = 0; l < 5; ++l)
    for (int o = 0; o < 2; ++o) {
      // One column per light and one row per observer. The point is the lower left corner of the
      // pair of strips, which rise 240 from it, so the captions at 265 and 280 stand above them.
      const int px = 16 + 130 * l, py = 331 + 350 * o;
      SetPanelMapping(dc, frame, w, h, client.left + px, client.top + py);
      dc.SelectFont(GothicFont(13));
      dc.SetBkColor(gfx::RGB(0, 0, 0));  // the bands of the panel before took the background colour
      dc.SetTextColor(gfx::RGB(50, 200, 50));
      dc.TextOut(10, 280, kLight[l]);
      dc.TextOut(10, 265, kView[o]);
      for (int side = 0; side < 2; ++side) {
        const core::AngleSpectra& spectra = side == 0 ? d.TargetSpectra : d.TrialSpectra;
        if (!total) {
          std::vector<core::ColourTriple> xyz(static_cast<std::size_t>(count));
          // The tristimulus values are computed anew for each light and observer, since these are
          // what sets the panels apart.
          for (int g = 0; g < count; ++g) core::SpectrumToXYZ(spectra[g], xyz[static_cast<std::size_t>(g)], l, o);
          graphs::FlakeImageLayout layout;
          layout.target = client;
          layout.logical_width = w, layout.logical_height = h;
          // The layout wants the panel's origin as a fraction of the client; it must agree with
          // the origin given to SetPanelMapping.
          layout.origin_x = static_cast<float>(px) / w, layout.origin_y = static_cast<float>(py) / h;
          layout.x_left = 50 * side, layout.x_right = 50 * (side + 1);
          layout.y0 = 0, layout.y1 = 240;
          layout.band_count = 500;
          graphs::PaintFlakeBands(dc, layout, std::span<const core::Spectrum31>(spectra.data(), count), xyz, 1, 0);
          continue;
        }
        int rgb[5][3];
        for (int g = 0; g < 5; ++g) core::SpectrumToDisplayRGBEx(spectra[g].data(), rgb[g], l, o);
        // Plain channel values here, so the result below is used as a colour without a power of
        // 10.
        const Profiles profile = ProfilesOf(rgb, false);
        for (int f = 0; f < 240; ++f) {
          int colour[3];
          // Runs over the whole profile without folding: geometry 4 at the bottom, the highlight
          // near row 159 and geometry 2 at the top.
          for (int k = 0; k < 3; ++k)
            colour[k] = static_cast<int>(AngleProfileAt(profile[static_cast<std::size_t>(k)], f / 239.0));
          for (int e = 0; e < 50; ++e) {
            const float tex = texture[side][static_cast<std::size_t>(50 * f + e)];
            dc.SetPixel(50 * side + e, f,
                        gfx::RGB(Channel(colour[0] + tex), Channel(colour[1] + tex), Channel(colour[2] + tex)));
          }
        }
      }
    }
  // The index lines are painted with the caller's mapping, so the panel mapping has to be gone
  // first.
  dc.RestoreDC(saved);
  PaintMetamerismIndexLines(dc, client, in);
}

}  // namespace gui::colordiff
