#pragma once
// The point table of the database scatter views: per loaded item two colour sets (the
// entry's target and the step's trial) computed once at opening, and the plotted points the
// painters leave for the click handling. One chip painter draws every scatter glyph.

#include <optional>
#include <string>
#include <vector>

#include "core/data/spectra.h"
#include "core/data/state/scatter_state.h"
#include "core/data/texture_values.h"
#include "platform/gfx/canvas.h"

namespace gui::database {

// What a colour set is computed under: the coordinate view takes the work's illuminant and
// observer over the calculation's bands; the difference view takes those of its reference
// (the current illuminant and observer, all 31 bands), so that a difference compares like
// with like.
enum class ScatterColourBasis { kWork, kReference };

// One colour set from spectra (fractions) per geometry, with the record's ten texture values
// (Sg, Sa, Si per angle, then G); set B also takes whiteness and tint.
void ComputeScatterColourSet(const core::AngleSpectra& spectra, const float texture[10], core::ScatterColourSet& set,
                             core::ScatterPoint* whiteness_of = nullptr,
                             ScatterColourBasis basis = ScatterColourBasis::kWork);

// Loads the items of PaletteMode's source (1 the database hits, each from its own set; 2 the
// measured-data list; 3 the measure-and-formulation file): all, or the selected ones when
// any is; an item that cannot be read is left out. The target sample, when there is one,
// follows as the last entry. A source larger than the table gives the refusal text and
// loads nothing.
struct ScatterLoadResult {
  std::optional<std::string> refusal;
  int skipped = 0;
  int source_count = 0;  // the items of the source, taken or not
};
ScatterLoadResult LoadScatterHits();
// `second_textures`, when given, receives per entry the ten texture values of its second
// colour set (in the in-memory order), which the points keep only in part.
ScatterLoadResult LoadScatterItems(bool with_target, ScatterColourBasis basis = ScatterColourBasis::kWork,
                                   std::vector<core::TextureValues>* second_textures = nullptr);

// The current work's target and current trial (the target again without one); number 0
// when the work has no measured target.
void SetScatterTargetFromCurrentWork();
void ClearScatterPoints();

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

// The current work's target under the current illuminant and observer.
void SetReferenceFromCurrentWork();

// The items as LoadScatterItems loads them without the target, with their differences to
// ScatterReference; ScatterDataCount keeps the number of items of the source. A reference
// without Sg, Sa and Si at 15 degrees takes the middle of the points' range of each of the ten
// texture values.
ScatterLoadResult LoadScatterDifferences();
// The difference graph of ScatterGraphType (0 L*-a*-b*, 1 Flop-Sg-G, 2 L*-Flop, 3 Sg-G,
// 4 a*-b*, 5 G-Si-Sa).
void DrawDifferenceScatter(platform::gfx::Canvas& dc, platform::gfx::Size size);
// The entry whose chip box holds a picture point (the last one), or -1.
int HitScatterBox(int x, int y);

}  // namespace gui::database
