#pragma once
// The optical-quantity panels of the check windows: one spectral panel per geometry from a
// first geometry on, each with the curves of every switched-on quantity (reflectance,
// optical density, scattering, absorption, light paths, effect reflectances, orientation,
// transmittance or hiding, K/S) on full scales the panels share, and the legend of those
// curves. The windows differ in their scale steps, the orientation's scale and the legend's
// extent; each passes its own table and style.

#include <array>
#include <cstdint>
#include <string>

#include "core/data/spectra.h"
#include "platform/gfx/canvas.h"

namespace gui::graphs {

inline constexpr int kQuantityKinds = 12;

// Kinds that share one full scale, the light paths' fixed one and the orientation.
enum class QuantityGroup : std::uint8_t { kOwn, kReflectance, kScatterAbsorb, kLightPath, kOrientation };

struct QuantitySeries {
  const core::AngleSpectra* values = nullptr;  // fractions; plotted times 100
  const char* caption = "";
  platform::gfx::Color colour = 0;
  int legend_x = 0, legend_y = 0;  // start of the legend's line sample
};

struct QuantityKind {
  std::array<QuantitySeries, 3> series{};
  int count = 0;
  QuantityGroup group = QuantityGroup::kOwn;
  int label_x = 0;
  platform::gfx::Color label_colour = 0;
};

using QuantityKinds = std::array<QuantityKind, kQuantityKinds>;
using QuantityShown = std::array<int, kQuantityKinds>;  // 1 = shown

struct QuantityPanels {
  int first_geometry = 0;
  int panels = 5;      // five or six
  int geometries = 0;  // panels past them stay empty
  int bands = 31;
};

// The largest plotted value of each shown kind over the panels (0 when none is positive);
// the light paths 100; the shown members of the reflectance and the scattering/absorption
// groups each the largest of their group.
std::array<double, kQuantityKinds> QuantityMaxima(const QuantityKinds& kinds, const QuantityShown& shown,
                                                  const QuantityPanels& p);

struct QuantityPanelStyle {
  int label_y = 425;
  // Clip each panel's drawing to it plus two pixels.
  bool clip = false;
  // The orientation on the fixed inverted scale 0..200 with its line at 200 (a coefficient of
  // 1), else on its own full scale with the line at 100 / full scale of the height.
  bool fixed_orientation = true;
};

// The panels with the kinds' full scales and scale texts.
void DrawQuantityPanels(platform::gfx::Canvas& dc, platform::gfx::Size client, const QuantityKinds& kinds,
                        const QuantityShown& shown, const std::array<double, kQuantityKinds>& scale,
                        const std::array<std::string, kQuantityKinds>& labels, const QuantityPanels& p,
                        const QuantityPanelStyle& style);

// The legend: per shown series a 50-unit line in its colour and its caption 10 units after
// it, over a window of the given extent (y downwards).
void DrawQuantityLegend(platform::gfx::Canvas& dc, platform::gfx::Size client, const QuantityKinds& kinds,
                        const QuantityShown& shown, int window_width, int window_height);

}  // namespace gui::graphs
