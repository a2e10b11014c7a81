#pragma once
// The tolerance bodies of a target in CIELAB space, drawn as wire frames around the target's
// colour: the three mid-planes, the axes, the target's hue plane, and a sphere, ellipsoids,
// boxes and a cylinder for the limits of one geometry of a tolerance record. Chart space has
// x = Db*, y = Da*, z = DL*; a difference d lies at d * 1000 / scale.
//
// Also the per-angle colour table of the tolerance editor: L*, a*, b* per geometry and a
// colour strip through the geometries' display colours.

#include "core/colour/colour_types.h"
#include "core/data/records/tolerance_record.h"
#include "gui/graphs/page_placement.h"
#include "platform/gfx/canvas.h"

namespace gui::graphs {

// Where chart space lands in the plot rectangle: the units its width and height span and the
// fractions where the origin lies (MapToPlotRect).
struct ToleranceSolidMapping {
  int range_x = 3600, range_y = 3600;
  float origin_x = 0.5f, origin_y = 0.5f;
  int aspect_mode = 1;                  // 1: one scale for both axes; 0: each axis its own
  const PagePlacement* page = nullptr;  // a printed page's placement in place of the rectangle
};

struct ToleranceSolidInput {
  const core::ToleranceRecord* record = nullptr;
  int geometry = 0;        // the limits drawn
  int geometry_count = 1;  // the limits of geometries 0..count-1 set the scale
  core::ColourTriple target_lab{};
};

// The extended editor's chart also draws the Audi 2000 and custom bodies (whose limits then
// enter the scale), a caption per formula body and the geometry's angles; it needs the
// target's L*a*b* at every geometry for the Audi 2000 terms.
struct ToleranceSolidOptions {
  bool extended = false;
  const core::ColourTriple* geometry_lab = nullptr;  // geometry_count entries
  // The difference graphs: the custom body as well, the CIEDE2000 body in their colour, and
  // the formula terms of the pair (the sample first, the target second) where a sample is given.
  bool custom_body = false;
  platform::gfx::Color de2000_colour = platform::gfx::RGB(255, 0, 255);
  const core::ColourTriple* sample_lab = nullptr;
  // The single-work viewer's cells: only the CMC and DIN 6175-2 bodies take the pair's terms;
  // the CIE 1994, CIEDE2000 and custom bodies keep the target's own shape whatever the sample.
  bool pair_terms_cmc_din_only = false;
  // The trend cells: the custom body with unit terms, whatever the edition's custom formula.
  bool custom_unit_terms = false;
  // The printed difference graphs: only the sphere, the CMC and CIE 1994 bodies and the three boxes.
  bool printed_bodies = false;
  // Set Mode stacks five charts on one surface: panel k of them leaves the surface as it is
  // (the caller fills it once) and only panel 0 carries the scale readout, above its cube.
  int stacked_panel = -1;
};

// The chart scale: the smallest of 0.1, 0.25, 0.5, 1, 2.5, 5, 10, 20, 25, 50, 100 strictly
// above the largest limit of the bodies over the geometries (100 from 100 on); negative limits
// never raise it.
float ToleranceChartScale(const core::ToleranceRecord& record, int geometry_count, bool extended = false);

// Draws the chart on black into `rect` of `dc`, with the shared 3D view. Points at or behind
// 0.95 of the viewer distance are left out, so no line runs through the eye.
void DrawToleranceSolids(platform::gfx::Canvas& dc, const platform::gfx::Rect& rect, const ToleranceSolidInput& input,
                         const ToleranceSolidMapping& mapping = {}, const ToleranceSolidOptions& options = {});

// The bodies alone at full scale `scale`, without fill, frame, texts or clipping, for a graph
// that draws its own axes; the pen of the last body stays selected.
void DrawToleranceBodies(platform::gfx::Canvas& dc, const platform::gfx::Rect& rect, const ToleranceSolidInput& input,
                         const ToleranceSolidMapping& mapping, double scale, const ToleranceSolidOptions& options = {});

// The colour table: geometries 0..count-1 (at most 5) with their L*a*b* and display colours;
// the columns and strip bands of missing geometries stay blank.
void DrawToleranceColourTable(platform::gfx::Canvas& dc, const platform::gfx::Rect& rect, const core::ColourTriple* lab,
                              const int (*rgb)[3], int count);

}  // namespace gui::graphs
