#pragma once
// The point table of the database scatter views and what their painters leave for the click
// handling: per loaded item two colour sets (the entry's target and the step's trial) computed
// once at opening. Written and read on the user-interface thread by the scatter views.

#include <array>
#include <cstdint>
#include <vector>

#include "core/data/spectra.h"

namespace core {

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
// The target the coordinate view adds as its last entry: the target's and the trial's
// spectra and texture values (in-memory order, target then trial); number 1 when it holds a
// target.
struct ScatterTargetRecord {
  std::int32_t number = 0;
  AngleSpectra spectra[2]{};
  float texture[20] = {};
};
extern ScatterTargetRecord ScatterTarget;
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
// The difference view's reference: per geometry L*, a*, b*, C*, h, then the ten texture values
// (in-memory order) and the lightness flop index.
struct ScatterReferenceRecord {
  double colour[10][5] = {};
  float texture[11] = {};
};
extern ScatterReferenceRecord ScatterReference;
// Each entry's trial against the reference: dL*, da*, db*, dC*, dh per geometry, the ten
// texture differences (in-memory order) and the flop difference.
struct ScatterDifference {
  double colour[10][5] = {};
  float texture[10] = {};
  float flop = 0;
};
extern std::vector<ScatterDifference> ScatterDifferences;

}  // namespace core
