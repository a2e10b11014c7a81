#pragma once
// The point table of the database scatter views: per loaded item two colour sets (the
// entry's target and the step's trial) computed once at opening, and the plotted points the
// painters leave for the click handling. One chip painter draws every scatter glyph.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/data/spectra.h"
#include "platform/gfx/canvas.h"

namespace gui::db {

struct ScatterColourSet {
  float lab[10][3] = {};
  float chroma[10] = {}, hue[10] = {};
  float xyz[10][3] = {};
  float xy[10][2] = {};
  int rgb[10][3] = {};
  float flop = 0;
  float texture[4] = {};  // Sg15, Si15, Sa15, G
};

struct ScatterPoint {
  ScatterColourSet a, b;
  char name[64] = {};
  float whiteness[10] = {}, tint[10] = {};  // of set B
  std::int16_t out_of_range = 0;
};

// The table of the open view (room for kScatterCapacity entries), the item each entry came
// from, and the counts.
extern std::vector<ScatterPoint> ScatterPoints;
extern std::vector<std::uint16_t> ScatterEntrySource;
extern int ScatterEntryCount;
extern int ScatterDataCount;

// One colour set from spectra (fractions) per geometry under the work's illuminant and
// observer, with the record's ten texture values (Sg, Sa, Si per angle, then G); set B also
// takes whiteness and tint.
void ComputeScatterColourSet(const core::AngleSpectra& spectra, const float texture[10], ScatterColourSet& set,
                             ScatterPoint* whiteness_of = nullptr);

// Loads the items of PaletteMode's source (1 the database hits, each from its own set; 2 the
// measured-data list; 3 the measure-and-formulation file): all, or the selected ones when
// any is; an item that cannot be read is left out. The target sample, when there is one,
// follows as the last entry. A source larger than the table gives the refusal text and
// loads nothing.
struct ScatterLoadResult {
  std::optional<std::string> refusal;
  int skipped = 0;
};
ScatterLoadResult LoadScatterHits();
ScatterLoadResult LoadScatterItems(bool with_target);

// The target the coordinate view adds as its last entry: the target's and the trial's
// spectra and texture values (in-memory order, target then trial); number 1 when it holds a
// target.
struct ScatterTargetRecord {
  std::int32_t number = 0;
  core::AngleSpectra spectra[2]{};
  float texture[20] = {};
};
extern ScatterTargetRecord ScatterTarget;
// The current work's target and current trial (the target again without one); number 0
// when the work has no measured target.
void SetScatterTargetFromCurrentWork();
void ClearScatterPoints();

// What the last paint left per plotted point, for the click handling.
struct ScatterPlotRecord {
  std::vector<float> depth;         // by drawing position, far to near
  std::vector<std::int16_t> order;  // plotted point drawn at each position
  std::vector<std::int16_t> entry, angle;
  std::vector<float> x, y;         // a drawn chip's left and top
  std::vector<std::int16_t> size;  // its width
  // The difference view's chip boxes by entry: left, right, top, bottom.
  std::vector<std::array<float, 4>> box;
  int count = 0;
  int drawn = 0;  // the chips the last paint drew (those counted in its statistics)
  int target_plot = -1;
};
extern ScatterPlotRecord ScatterPlot;
// True when the last entry of the table is the target entry the opening appended.
extern bool ScatterTargetAppended;

// The entry under a client point of the picture (the last hit in plotting order), or -1.
int HitScatterEntry(int x, int y, bool all_geometries);

// The chip glyph: six bands of r rows from colour c2 up through c0 and down to c4, spanning
// trunc(px - w r) .. trunc(px + w r) from trunc(py - 3 r), w the view's half width (1.7 in
// the coordinate view, 2 in the difference view). Gives the left edge, the top and the right
// edge.
struct ChipBox {
  int left = 0, top = 0, right = 0;
};
ChipBox PaintScatterChip(platform::gfx::Canvas& dc, float px, float py, int r, const int colours[5][3],
                         float half_width = 1.7f);

// The L*-a*-b* graph of the loaded points into a canvas of `size`.
void DrawLabScatter(platform::gfx::Canvas& dc, platform::gfx::Size size);

// The difference view's reference: per geometry L*, a*, b*, C*, h, then the ten texture values
// (in-memory order) and the lightness flop index.
struct ScatterReferenceRecord {
  double colour[10][5] = {};
  float texture[11] = {};
};
extern ScatterReferenceRecord ScatterReference;
// The current work's target under the current illuminant and observer.
void SetReferenceFromCurrentWork();

// Each entry's trial against the reference: dL*, da*, db*, dC*, dh per geometry, and the
// differences of Sg15, G, the flop index, Si15 and Sa15.
struct ScatterDifference {
  double colour[10][5] = {};
  float sg = 0, g = 0, flop = 0, si = 0, sa = 0;
};
extern std::vector<ScatterDifference> ScatterDifferences;
// The hits as LoadScatterHits loads them, with their differences.
ScatterLoadResult LoadScatterDifferences();
// The difference graph of ScatterGraphType (0 L*-a*-b*, 1 Flop-Sg-G, 2 L*-Flop, 3 Sg-G,
// 4 a*-b*, 5 G-Si-Sa).
void DrawDifferenceScatter(platform::gfx::Canvas& dc, platform::gfx::Size size);
// The entry whose chip box holds a picture point (the last one), or -1.
int HitScatterBox(int x, int y);

}  // namespace gui::db
