#pragma once
// The painters of the trend viewer: its two lists, the difference graphs of modes A and B,
// the reflectance graph of mode D, the colour value table of mode O and the trend graphs of
// modes P and Q. Each reads the trend data set and the viewer globals and draws onto any
// canvas, so the screen and the paper can share them.

#include "core/data/state/colour_diff_state.h"
#include "gui/colordiff/common/verdict_table.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace gui::colordiff {

// The item that the graphs draw large and the lists frame: the chosen geometry in angle
// mode, the compared set in set mode.
int TrendHighlightedItem(const core::TrendDataSetRecord& t);

// The main list (positions of the page) and the second list (ten rows from SetListTop).
void PaintTrendMainList(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                        const core::TrendDataSetRecord& t);
void PaintTrendSetList(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, const core::TrendDataSetRecord& t);

// Modes A (0) and B (1) at full scale `scale`.
void PaintTrendDifference(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, int mode,
                          const core::TrendDataSetRecord& t, const int* toggles, double scale);
// Mode C: the page's standard and compared colours in the viewer's colour space (four
// illuminants in the CIECAM02 spaces), with difference lines, series and numbers.
void PaintTrendLab3D(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, const core::TrendDataSetRecord& t,
                     const int* toggles);
// Mode D at full scale `scale` percent.
void PaintTrendReflectance3D(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                             const core::TrendDataSetRecord& t, const int* toggles, double scale);
// Modes G (8) and N (16): the page's log reflectances of the standard and the compared rows
// over whole decades (G), or their reflectance difference at full scale `scale` percent
// around a zero plane (N), with the positions' ODR and DOD.
void PaintTrendSpectrumSurfaces(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, int mode,
                                const core::TrendDataSetRecord& t, double scale);
// Mode O: one column per position from `column_top`; returns how many columns fit. The
// TOTAL verdict adds `carried`, the verdict of columns shown before (a printed page's
// predecessors).
// Mode F: per list row the flake images of the standard and the compared set over all their
// angles and the flat colours of the row's two entries, in a cell grid by page size.
struct TrendColourCell {
  platform::gfx::Size window;
  float fx = 0, fy = 0;  // the cell's logical origin as fractions of the area
};
TrendColourCell TrendColourImageCell(int page_size, int row, platform::gfx::Size client);
void PaintTrendColourImage(platform::ui::Window area, const core::TrendDataSetRecord& t, bool clear);

// Mode K: per page column the compared sample's reflectance and its difference from the
// standard at every band; answers the page columns that fit.
int PaintTrendReflectanceValues(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                                const core::TrendDataSetRecord& t, int column_top);
int PaintTrendColourValues(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                           const core::TrendDataSetRecord& t, int column_top, const ColumnVerdict& carried = {});
// The verdict one column of mode O adds to its TOTAL (nothing for a position without data).
ColumnVerdict TrendColourValueVerdict(const core::TrendDataSetRecord& t, int position);
// The rows of one column of mode O, each "label:values" with its verdict (none for a position
// without data); and a column's flags as the one verdict it adds to a TOTAL.
std::vector<VerdictRow> TrendColourValueRows(const core::TrendDataSetRecord& t, int position);
RowVerdict ColumnOutcome(const ColumnVerdict& column);
// Modes P (20) and Q (21) at scale `scale`.
void PaintTrendGraph(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, int mode,
                     const core::TrendDataSetRecord& t, const int* toggles, double scale);

// Modes L (14) and M (15): one cell per position of the page with the standard's and the
// compared reflectance and density and their colour strength (L), or their difference (M).
void PaintTrendReflectanceCells(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, int mode,
                                const core::TrendDataSetRecord& t);

// Modes R (22) and S (23) at scale `scale`: the sets' sparkle area, intensity and grade at
// 15, 45 and 75 degrees and their graininess (S: less the standard's), set by set.
void PaintTrendImageGraph(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, int mode,
                          const core::TrendDataSetRecord& t, double scale);
// The scale steps of modes R and S.
inline constexpr double kTrendImageSteps[12] = {0, 1, 2.5, 5, 10, 15, 20, 25, 30, 50, 80, 100};

// The full scales under ColorDiffAutoScale (the choice stored in ColorDiffScaleIndex): mode D
// for the largest reflectance (a fraction), mode Q for the largest L*a*b* value, modes R and S
// for the largest texture value or difference.
double TrendReflectanceScale(double max_reflectance);
double TrendLabScale(double max_lab);
double TrendImageScale(double largest);
// The largest reflectance difference (a fraction) of the rows from the page's first position
// on, as many as a set has geometries: what the difference graphs scale to.
double TrendPageDifference(const core::TrendDataSetRecord& t);
// The first item a report page prints: the view on screen. "Disp. All" widens only the
// viewer's own 3D graphs, never a printed page.
inline int TrendReportFirstItem(const core::TrendDataSetRecord& t) { return t.PageStart > 0 ? t.PageStart : 0; }

// The scale steps of mode D, percent.
inline constexpr double kTrendReflectanceSteps[28] = {0.1, 0.2, 0.3, 0.5, 0.8,  1,    2,    3,    4,   5,
                                                      8,   10,  20,  30,  40,   50,   80,   100,  120, 150,
                                                      200, 250, 300, 500, 1000, 2000, 5000, 10000};
// The scale steps of mode Q.
inline constexpr double kTrendLabSteps[12] = {0, 1, 2.5, 5, 10, 20, 25, 50, 80, 100, 120, 150};

}  // namespace gui::colordiff
