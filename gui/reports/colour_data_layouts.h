#pragma once
// The layouts of the colour-data reports that draw their own twips pages; the dispatch is in
// colour_data_report.h.

#include <ctime>

#include "gui/colordiff/common/verdict_table.h"
#include "platform/gfx/canvas.h"

namespace gui::reports {

// Report type 1: the single-work viewer's comparison of the target with the trial.
void DrawColorDiffReport(platform::gfx::Canvas& dc, std::time_t now);

// Report types 2 and 3: the trend items' differences in one shared graph (display mode 0) or
// one small graph each with its limits and verdict (1), the difference list, then the header.
// `client` is the report view's client size in pixels: the small graphs' cells follow it.
void DrawDeltaLab3DReport(platform::gfx::Canvas& dc, platform::gfx::Size client, std::time_t now);

// Report type 4: the standard and compare points of the trend items in CIELAB space, then the
// header. The full scale of L* and twice |a*| and |b*| (stored as the viewer's step).
void DrawLab3DGraphReport(platform::gfx::Canvas& dc, std::time_t now);
double Lab3DReportScale(double largest);

// Report types 5, 8 and 15: the trend items' reflectance, log reflectance or reflectance
// difference as a fence graph of items and wavelengths, the density list, then the header.
void DrawReflectance3DReport(platform::gfx::Canvas& dc, int type, platform::gfx::Size client, std::time_t now);
// The fence graphs' full scale in percent (stored as the viewer's step), and the decades of
// the log graph: hi and lo round the largest and smallest logarithm out by one, toward zero.
double FenceReportScale(double largest_percent);
struct LogRange {
  int hi = 0, lo = 0, range = 0, offset = 0;
};
LogRange FenceLogRange(double largest_log, double smallest_log);

// Report types 17 to 20: the header, then the trend graph bands of the type (the items'
// differences, their L*a*b* values, or the sets' sparkle values or differences) with the
// patches and flake strips under the last. The bands follow the view's client size `rc`.
void DrawTrendGraphReport(platform::gfx::Canvas& dc, int type, platform::gfx::Size rc, std::time_t now);
// The type's full scale of `largest` (stored as the viewer's step).
double TrendGraphPageScale(int type, double largest);

// Report types 13 and 14: the header, then a small graph per trend item of its reflectance
// curves or their difference, in cells that follow the view's client size `rc`.
void DrawReflectanceGraphReport(platform::gfx::Canvas& dc, int type, platform::gfx::Size rc, std::time_t now);

// Report type 7: the header, then per trend item the appearance images of its standard and
// compare sets and the patches of its rows, in cells that follow the view's client size `rc`.
void DrawColorImageReport(platform::gfx::Canvas& dc, platform::gfx::Size rc, std::time_t now);

// Report type 16, the page of items `first` .. `first` + 4: the header, then a column per
// item of its differences judged against the limits, its values and its verdict, and the
// TOTAL of these columns and `carried`, the verdict of the pages before. On paper
// (`printing`) the geometry lines start further left, as the printed sheet has them.
void DrawColourValueReport(platform::gfx::Canvas& dc, int first, bool printing, const colordiff::ColumnVerdict& carried,
                           std::time_t now);

// Report types 9 to 12, the page of items `first` .. `first` + 4: the header, then each
// item's appearance images and patches under the five illuminants (9), its differences under
// them as profiles (10) or values (11), or its reflectance band by band (12). The profiles' scale of the page's largest
// difference.
void DrawMetamerismReport(platform::gfx::Canvas& dc, int type, int first, platform::gfx::Size rc, std::time_t now);
double MetamerismGraphScale(double largest);

}  // namespace gui::reports
