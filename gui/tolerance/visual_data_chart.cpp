/*
 * Judges one colour-difference formula against colour pairs with recorded visual differences, and
 * paints the pairs in an L*a*b* box on the left and V against E on the right. The pairs and the
 * differences of the last paint live in two function-local statics, which no lock guards. A reload
 * replaces the pairs, and each paint takes the current set, sizes the difference vector to it, has
 * the fit computed and then draws the scatter from the same vector.
 */
#include "gui/tolerance/visual_data_chart.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/colour/delta_e.h"
#include "gui/graphs/chart_pen.h"
#include "platform/text/text.h"

namespace gui::tolerance {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

// The pairs as the editor last read them; the example until it first opens.
core::ColourPairSet& Pairs() {
  static core::ColourPairSet set = [] {
    core::ColourPairSet example;
    const auto pairs = core::ExampleColourPairs();
    example.pairs.assign(pairs.begin(), pairs.end());
    return example;
  }();
  return set;
}

// The formula's differences of the last paint.
std::vector<double>& LastDifferences() {
  static std::vector<double> differences;
  return differences;
}

void Point(gfx::Canvas& dc, int x, int y) { dc.Ellipse(x - 3, y - 3, x + 3, y + 3); }

// A scatter offset truncated to whole pixels; a laboratory's pair far off the scale still
// falls outside the clip instead of past what an int holds.
int Offset(double pixels) { return static_cast<int>(std::clamp(pixels, -1e6, 1e6)); }

}  // namespace

// The span points into the shared set, so it must not be kept across ReloadVisualDifferencePairs,
// which replaces the vector behind it.
std::span<const VisualPair> VisualDifferencePairs() { return Pairs().pairs; }

std::vector<std::string> ReloadVisualDifferencePairs() {
  Pairs() = core::ReadColourPairFile();
  return Pairs().problems;
}

VisualFit JudgeVisualPairs(std::span<const VisualPair> pairs, int formula, double gamma,
                           std::span<double> differences) {
  // The shorter span limits the work, so differences beyond it are neither written nor summed.
  const std::size_t count = std::min(pairs.size(), differences.size());
  if (formula == core::kDeltaEAudi2000) {
    std::fill_n(differences.begin(), count, 0.0);
  } else if (formula >= 0 && formula <= 6) {
    // The batch call wants absolute colours, while a pair holds a standard and its offsets: L* 50
    // with dl -2 becomes a sample of L* 48.
    std::vector<core::ColourTriple> samples(count), standards(count);
    for (std::size_t j = 0; j < count; ++j) {
      const VisualPair& p = pairs[j];
      standards[j] = {p.l, p.a, p.b};
      samples[j] = {p.l + p.dl, p.a + p.da, p.b + p.db};
    }
    core::ColourDifferenceBatch(samples.data(), standards.data(), count, formula, 0, gamma, differences.data());
  }
  double sum_v = 0, sum_e = 0;
  for (std::size_t j = 0; j < count; ++j) {
    sum_v += pairs[j].v;
    sum_e += differences[j];
  }
  VisualFit fit;
  // No pairs, or visual differences that sum to 0, give k 0 and misfit 0 instead of a division by
  // zero.
  if (sum_v == 0) return fit;
  // With V 1 and 2 and E 2 and 3, k is 5 / 3 = 1.67, the residuals are 0.33 and -0.33, and the
  // misfit is 0.47. The misfit is a root of a sum, not of a mean, so it grows with the number of
  // pairs.
  fit.k = sum_e / sum_v;
  double squares = 0;
  for (std::size_t j = 0; j < count; ++j)
    squares += (differences[j] - fit.k * pairs[j].v) * (differences[j] - fit.k * pairs[j].v);
  fit.misfit = std::sqrt(squares);
  return fit;
}

void DrawVisualDataChart(gfx::Canvas& dc, const gfx::Rect& rect, int formula, double gamma) {
  if (rect.IsEmpty()) return;
  // The clip, font, pens, brushes and text colours set below all last until RestoreDC at the end,
  // so a return added in between must restore too.
  const int saved = dc.SaveDC();
  dc.FillSolidRect(rect, gfx::RGB(0, 0, 0));
  dc.IntersectClipRect(rect);
  dc.SelectFont(
      gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  const int ox = rect.left, oy = rect.top;
  graphs::ChartPen pen(dc, rect);

  dc.SetTextColor(gfx::RGB(150, 200, 200));
  auto label = [&](const std::string& text, double x, double y, double z, int dx, int dy) {
    gfx::Point p;
    if (pen.Pixel(x, y, z, p)) dc.TextOut(p.x + dx, p.y + dy, text);
  };
  // The box has 3 units to one colour unit: a* and b* run from 70 at 0 to -70 at 420, and L* rises
  // from 0 to 140.
  for (int i = 0; i <= 14; ++i) {
    label(Format("%3d", 70 - 10 * i), 420, 30.0 * i, 0, 0, 10);
    label(Format("%3d", 70 - 10 * i), 30.0 * i, 420, 0, -10, 10);
    label(Format("%3d", 10 * i), 435, -50, 30.0 * i, -30, 0);
  }
  label("a*", 470, 100, 0, 0, 10);
  label("b*", 100, 450, 0, -10, 10);
  label("L*", 435, -50, 440, -60, 0);

  pen.Select(gfx::RGB(40, 40, 130));
  pen.BoxGrid(420, 15, 405);
  pen.Select(gfx::RGB(110, 110, 110));
  // 210 is where a* or b* is 0, and height 300 is L* 100.
  pen.Line(210, 420, 0, 210, 0, 0);
  pen.Line(210, 0, 0, 210, 0, 420);
  pen.Line(420, 210, 0, 0, 210, 0);
  pen.Line(0, 210, 0, 0, 210, 420);
  pen.Line(420, 0, 300, 0, 0, 300);
  pen.Line(0, 0, 300, 0, 420, 300);
  pen.Select(gfx::RGB(200, 220, 220));
  pen.BoxEdges(420);

  const std::span<const VisualPair> pairs = VisualDifferencePairs();
  std::vector<double>& differences = LastDifferences();
  // Must come before the fit, which covers only as many pairs as there are slots. With an
  // unchanged pair count the old values survive, so a formula code that computes nothing draws the
  // previous differences again.
  differences.resize(pairs.size(), 0.0);
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(150, 150, 0)});
  dc.SelectStockObject(gfx::WHITE_BRUSH);
  for (const VisualPair& p : pairs) {
    gfx::Point at;
    if (pen.Pixel(210 - 3 * p.b, 210 - 3 * p.a, 3 * p.l, at)) Point(dc, at.x, at.y);
  }
  const VisualFit fit = JudgeVisualPairs(pairs, formula, gamma, differences);

  dc.SetTextColor(gfx::RGB(120, 120, 150));
  for (int i = 0; i <= 15; ++i) {
    dc.TextOut(ox + 560 + 34 * i, oy + 523, Format("%5.1f", 0.2 * i));
    dc.TextOut(ox + 1090, oy + 4 + 34 * i, Format("%5.1f", 3 - 0.2 * i));
  }
  // 170 pixels make one unit and a 34 pixel grid step 0.2, so the 510 pixel square spans 0 to 3. V
  // 1 and E 1.5 land at x 750, y 265 from the corner.
  for (std::size_t j = 0; j < pairs.size(); ++j)
    Point(dc, ox + 580 + Offset(170 * pairs[j].v), oy + 520 - Offset(170 * differences[j]));
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)});
  // The frame is drawn over the points, and a filled rectangle would cover them.
  dc.SelectStockObject(gfx::NULL_BRUSH);
  dc.Rectangle(ox + 580, oy + 10, ox + 1090, oy + 520);
  for (int i = 1; i <= 14; ++i) {
    dc.MoveTo(ox + 580 + 34 * i, oy + 10);
    dc.LineTo(ox + 580 + 34 * i, oy + 520);
    dc.MoveTo(ox + 580, oy + 10 + 34 * i);
    dc.LineTo(ox + 1090, oy + 10 + 34 * i);
  }
  dc.SetTextColor(gfx::RGB(220, 220, 50));
  dc.TextOut(ox + 10, oy + 10, Format("S:%6.2f", fit.k));
  dc.TextOut(ox + 10, oy + 23, Format("E:%6.2f", fit.misfit));
  dc.RestoreDC(saved);
}

}  // namespace gui::tolerance
