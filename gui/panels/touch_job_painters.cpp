/*
 * Computes colour differences between two sets of spectra and paints them as charts, alone or
 * inside the progress panel, and paints texture differences as vectors. Differences are sample
 * minus standard and become pixels by multiplying by a pixel length and dividing by a scale. The
 * progress panel may replace the caller's scale before it hands the same values to the chart
 * painter, so the scale carries over from one painting to the next. Each chart painter saves the
 * pen, brush, font, colour and background mode it changes and restores them when done.
 */
#include "gui/panels/touch_job_painters.h"

#include <cmath>
#include <cstdio>
#include <string>

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "engine/recipe/touch_correction.h"

namespace gui::panels {

namespace gfx = platform::gfx;

namespace {

constexpr gfx::Color kTextGrey = gfx::RGB(220, 220, 220);
constexpr gfx::Color kNearWhite = gfx::RGB(250, 250, 250);
constexpr gfx::Color kDarkGrey = gfx::RGB(50, 50, 50);

gfx::Font Gothic(int height, int width = 0) {
  gfx::Font f;
  f.height = height;
  f.width = width;
  f.weight = gfx::FW_NORMAL;
  f.charset = gfx::SHIFTJIS_CHARSET;
  f.face = "MS Gothic";
  return f;
}

// Text beyond 63 bytes is cut off, so this suits only short formats with a single double.
std::string Format(const char* format, double v) {
  char text[64];
  std::snprintf(text, sizeof text, format, v);
  return text;
}

// An offset of `d` on a chart of `scale`, truncated towards zero.
int Offset(double d, int pixels, double scale) { return static_cast<int>(d * pixels / scale); }

// `half` is the distance from the centre to each side: a half of 4 at (428, 448) gives the box
// (424, 444, 432, 452).
void Point(gfx::Canvas& dc, int x, int y, int half) { dc.Ellipse(x - half, y - half, x + half, y + half); }

// k must be 0 to 2. The pointer leads to a string literal, so it stays valid after the call.
const char* GeometryName(int k, int language) {
  static constexpr core::LocalText kNames[3] = {
      {"HILITE", "ﾊｲﾗｲﾄ", "HILITE"}, {"45 Deg.", "45°", "45°"}, {"SHADE", "ｼｪｰﾄﾞ", "SHADE"}};
  return kNames[k].For(language).data();
}

constexpr core::LocalText kHilite{"HILITE", "ﾊｲﾗｲﾄ"};

// The progress panel's titles, in the touch edition's three languages.
struct TitleRow {
  core::LocalText first, second;
};
// Indexed by the panel's kind, 0 to 3. The painter writes the second text for kind 3 only.
constexpr TitleRow kTitles[4] = {
    {{"     CALCULATING    ", "      計 算 中      ", "     TINH TOAN    "}, {"", "", ""}},
    {{"      COMPLETE      ", "      計算終了      ", "      DA TINH XONG      "}, {"", "", ""}},
    {{"  S.L.DATA READING  ", "   学習データ読込   ", "  DOC DU LIEU HOC  "}, {"", "", ""}},
    {{"  AUTOMATIC ADD-ON  ", "オートカラーチャージ", "  ACC  "},
     {"    CALCULATING     ", "      計 算 中      ", "    TINH TOAN     "}}};
// The work screen spaces two Vietnamese titles otherwise.
constexpr TitleRow kWorkTitles[4] = {
    kTitles[0],
    kTitles[1],
    {{"  S.L.DATA READING  ", "   学習データ読込   ", " DOC DU LIEU HOC  "}, {"", "", ""}},
    {kTitles[3].first, {"    CALCULATING     ", "      計 算 中      ", "    TINH TOAN    "}}};

}  // namespace

// Both spectra are converted to Lab with the same settings, so equal spectra give exact zeros.
TouchDifferences ComputeTouchDifferences(const core::AngleSpectra& standard, const core::AngleSpectra& sample) {
  TouchDifferences d;
  for (int k = 0; k < 3; ++k) {
    // The three charts use the spectra at indices 1, 3 and 5.
    const int g = 2 * k + 1;
    core::ColourTriple xyz{}, lab_standard{}, lab_sample{};
    core::SpectrumToXYZ(standard[g], xyz, 99, 99);
    core::XYZToLab(xyz, lab_standard, 99, 99);
    core::SpectrumToXYZ(sample[g], xyz, 99, 99);
    core::XYZToLab(xyz, lab_sample, 99, 99);
    for (int c = 0; c < 3; ++c) {
      d.delta[k][c] = lab_sample[c] - lab_standard[c];
      // The largest value runs over the nine L*, a* and b* differences without their sign; the ΔE
      // values do not count, although they can be larger.
      d.largest = std::max(d.largest, std::abs(d.delta[k][c]));
    }
    d.delta_e[k] = core::DeltaEab(lab_sample, lab_standard);
  }
  return d;
}

void PaintDifferenceCharts(gfx::Canvas& dc, const DifferenceChartsLayout& l, const TouchDifferences& values,
                           double scale, int language) {
  // Written this way the test also turns away NaN. It comes before any canvas state is changed and
  // keeps the scale from being a zero divisor.
  if (!(scale > 0)) return;
  const gfx::Font old_font = dc.SelectFont(Gothic(12));
  const int old_mode = dc.SetBkMode(gfx::TRANSPARENT);
  const gfx::Color old_colour = dc.SetTextColor(kTextGrey);
  // The pen is only read here, since the loop selects a new one for each chart and would lose the
  // caller's.
  const gfx::Pen old_pen = dc.CurrentPen();
  const gfx::Brush old_brush = dc.SelectBrush(gfx::Brush{gfx::BS_SOLID, gfx::RGB(255, 255, 255)});
  for (int k = 0; k < 3; ++k) {
    const int x = l.centre_x[k], y = l.centre_y;
    dc.TextOut(x + l.label_dx, y + l.name_dy, GeometryName(k, language));
    dc.TextOut(x + l.label_dx, y + l.value_dy, Format("ΔE*=%5.1f", values.delta_e[k]));
    // The first chart's points get a dark outline and the other two a near-white one.
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, k == 0 ? kDarkGrey : kNearWhite});
    const core::ColourTriple& d = values.delta[k];
    // a* goes to the right and b* upwards; pixel rows count downwards, so the vertical offset is
    // subtracted. With 48 pixels per scale, a b* of -1 on scale 2 lands 24 pixels below the
    // centre.
    Point(dc, x + Offset(d[1], l.pixels_per_scale, scale), y - Offset(d[2], l.pixels_per_scale, scale), 4);
    // L* has no horizontal part: its point moves up and down in a column beside the a*b* plot.
    Point(dc, x + l.lightness_dx, y - Offset(d[0], l.pixels_per_scale, scale), 4);
  }
  dc.SelectPen(old_pen);
  dc.SelectBrush(old_brush);
  dc.SetTextColor(old_colour);
  dc.SetBkMode(old_mode);
  dc.SelectFont(old_font);
}

ProgressTitle ProgressPanelTitle(int kind, int language, ProgressTexts texts) {
  // Checked before the tables are indexed; an unknown kind or a language outside the touch set
  // yields the default title.
  if (kind < 0 || kind >= 4 || !core::IsTouchLanguage(language)) return {};
  const TitleRow& row = (texts == ProgressTexts::kWorkScreen ? kWorkTitles : kTitles)[kind];
  return {row.first.For(language).data(), row.second.For(language).data()};
}

// Paints from back to front: box, outline, background picture, title, charts. A changed order
// would let the fill or the picture cover the texts.
void PaintProgressPanel(gfx::Canvas& dc, const ProgressPanelLayout& l, const ProgressPanelState& state,
                        const TouchDifferences& values, double& scale, const gfx::Image* background) {
  const gfx::Rect& box = l.box;
  dc.FillSolidRect(box, gfx::RGB(52, 52, 52));
  const gfx::Pen old_pen = dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(255, 255, 50)});
  dc.MoveTo(box.left, box.top);
  dc.LineTo(box.right, box.top);
  dc.LineTo(box.right, box.bottom);
  dc.LineTo(box.left, box.bottom);
  dc.LineTo(box.left, box.top);
  dc.SelectPen(old_pen);
  // Only kind 0 sets a new scale, and it is written back to the caller. A later painting of
  // another kind reuses it: a scale of 10 stays 10 even when the largest difference is 250.
  if (state.kind == 0) scale = engine::DifferenceScale(values.largest);
  const gfx::Rect& src = l.background_source;
  // The picture part is placed at the size of its source rectangle, so it is not stretched.
  // Without a picture the plain box stays.
  if (background && !background->IsNull())
    background->Draw(dc,
                     gfx::Rect{l.background_at.x, l.background_at.y, l.background_at.x + src.right - src.left,
                               l.background_at.y + src.bottom - src.top},
                     src);
  const ProgressTitle title = ProgressPanelTitle(state.kind, state.language, state.texts);
  const gfx::Font old_font = dc.SelectFont(Gothic(32, 11));
  const int old_mode = dc.SetBkMode(gfx::TRANSPARENT);
  const gfx::Color old_colour = dc.SetTextColor(gfx::RGB(240, 240, 100));
  if (state.kind == 3) {
    dc.TextOut(l.title_first.x, l.title_first.y, title.first);
    dc.TextOut(l.title_second.x, l.title_second.y, title.second);
    // The counter appears from the first round on. `second` counts from zero and is shown one
    // higher: 2 and 0 give "2 - 1".
    if (state.first >= 1) {
      char counter[48];
      std::snprintf(counter, sizeof counter, "   %d - %d   ", state.first, state.second + 1);
      dc.TextOut(l.counter.x, l.counter.y, counter);
    }
  } else {
    dc.TextOut(l.title.x, l.title.y, title.first);
  }
  dc.SetTextColor(old_colour);
  dc.SetBkMode(old_mode);
  dc.SelectFont(old_font);
  // Comes after the scale was settled above, and draws nothing if the caller's scale is not above
  // zero.
  PaintDifferenceCharts(dc, l.charts, values, scale, state.language);
}

void PaintSparkleCharts(gfx::Canvas& dc, const SparkleChartsLayout& l, const core::TextureValues& standard,
                        const core::TextureValues& sample, int language, const gfx::Image* chart_back) {
  const int kSa[2] = {core::kTextureSa15, core::kTextureSa45}, kSi[2] = {core::kTextureSi15, core::kTextureSi45};
  double m = 0;
  // Relies on the texture indices from Sg15 to Sa45 being consecutive. Sg15 counts here although
  // no Sg value is plotted, so it can widen the scale and shorten the drawn vectors.
  for (int i = core::kTextureSg15; i <= core::kTextureSa45; ++i)
    m = std::max(m, std::abs(double{sample[i]} - standard[i]));
  const double scale = engine::DifferenceScale(m);
  for (const gfx::Point& at : l.chart_at)
    if (chart_back && !chart_back->IsNull()) chart_back->Draw(dc, at.x, at.y);
  // The fill wipes the text panel, so the new figures do not mix with those of an earlier painting
  // drawn over transparent background.
  dc.FillSolidRect(l.panel, gfx::RGB(55, 52, 52));
  const gfx::Font old_font = dc.SelectFont(Gothic(12));
  const int old_mode = dc.SetBkMode(gfx::TRANSPARENT);
  const gfx::Color old_colour = dc.SetTextColor(kTextGrey);
  const gfx::Pen old_pen = dc.CurrentPen();
  const gfx::Brush old_brush = dc.SelectBrush(gfx::Brush{gfx::BS_SOLID, gfx::RGB(255, 255, 255)});
  double d_sa[2], d_si[2];
  for (int k = 0; k < 2; ++k) {
    // Converted to double before subtracting, as in the search for the largest value, so vectors
    // and scale rest on the same differences.
    d_sa[k] = double{sample[kSa[k]]} - standard[kSa[k]];
    d_si[k] = double{sample[kSi[k]]} - standard[kSi[k]];
    const int x = l.centre_x[k], y = l.centre_y;
    dc.TextOut(x - 68, y - 65, GeometryName(k, language));
    // Sa runs to the right and Si upwards, with 48 pixels for a full scale: an Si of -2 on scale 5
    // ends 19 pixels below the centre.
    const int px = x + Offset(d_sa[k], 48, scale), py = y - Offset(d_si[k], 48, scale);
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 250, 50)});
    dc.MoveTo(x, y);
    dc.LineTo(px, py);
    dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kDarkGrey});
    // Drawn after the line, so the white disc covers the line's end.
    Point(dc, px, py, 3);
  }
  dc.SelectFont(Gothic(14));
  // The caller's colour is already held in old_colour, so the result of this call is not needed.
  dc.SetTextColor(kNearWhite);
  // The order is the layout: the scale, then the first class's name with its Sa and Si, then the
  // same for the second class. Line i is written i text steps below the first.
  const std::string lines[7] = {Format("Scale = %4.1f", scale),
                                std::string(kHilite.For(language)),
                                Format(" ⊿Sa:%5.1f", d_sa[0]),
                                Format(" ⊿Si:%5.1f", d_si[0]),
                                "45°",
                                Format(" ⊿Sa:%5.1f", d_sa[1]),
                                Format(" ⊿Si:%5.1f", d_si[1])};
  for (int i = 0; i < 7; ++i) dc.TextOut(l.text_x, l.text_y + i * l.text_step, lines[i]);
  dc.SelectPen(old_pen);
  dc.SelectBrush(old_brush);
  dc.SetTextColor(old_colour);
  dc.SetBkMode(old_mode);
  dc.SelectFont(old_font);
}

}  // namespace gui::panels
