/*
 * Paints the formula panel of one candidate or history step: a title, then per coat the filled
 * slots as rows of grams with their change, colour bars and a totals box, and at the bottom the
 * identification lines. PaintQfFormulaPanel drives the drawing and takes slot lists, positions and
 * remainder rules from QfFormulaLayoutFor; a coat type without a layout paints nothing. Background
 * mode, background colour and text colour set by one step carry over into the next, so the order
 * of the drawing calls matters. The canvas state is saved before the first change and restored at
 * the end.
 */
#include "gui/panels/qf_formula_panel.h"

#include <algorithm>
#include <cmath>

#include "core/data/tables/coat_layout.h"
#include "core/data/tables/language_table.h"
#include "platform/text/rounded_zero.h"
#include "platform/text/text.h"

namespace gui::panels {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;

namespace {

constexpr gfx::Color kPanel = RGB(39, 37, 40);

// Each list holds indices into the view's per-slot arrays, in row order. The lists ascend, which
// the painter relies on to keep the bars level with their names.
constexpr int kOneCoat[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24};
// The two three-coat lists share out slots 0 to 14 with each slot in exactly one of them, and so
// do the two candy lists. A slot left out of both would be missing from the rows and from the
// totals.
constexpr int kThreeCoatFirst[] = {0, 1, 2, 3, 12};
constexpr int kThreeCoatSecond[] = {4, 5, 6, 7, 8, 9, 10, 11, 13, 14};
constexpr int kCandyFirst[] = {0, 1, 2, 3, 6, 7, 8, 9, 10, 11, 12, 13};
constexpr int kCandySecond[] = {4, 5, 14};

struct Texts {
  const char* candidate;
  const char* first_step;
  const char* step;
  const char* first_coat;
  const char* second_coat;
  const char* total;
  const char* weight;
  const char* ids[4];
};
// Indexed by language code, with entry 0 as the fallback. The strings serve as formats, so a
// translation must keep the same conversions. Every ids label is 13 characters up to its %s, which
// lines the values up in the fixed-pitch font.
constexpr Texts kTexts[] = {
    {"CANDIDATE :%02d",
     "HISTORY    :F",
     "HISTORY    :C%d",
     "FIRST COAT",
     "SECOND COAT",
     "TOTAL",
     "CURRENT WEIGHT",
     {"  CAR MAKER: %s", " COLOR CODE: %s", "    CB CODE: %s", "      NOTES: %s"}},
    {"CANDIDATO :%02d",
     "STORIA     :F",
     "STORIA     :C%d",
     "PRIMA TINTA",
     "SECONDA TINTA",
     "TOTALE",
     "PESO ATTUALE",
     {"  PROD.AUTO: %s", "COD. COLORE: %s", "    CB COD.: %s", "       NOTE: %s"}},
    {"CANDIDAT  :%02d",
     "HISTOIRE   :F",
     "HISTOIRE   :C%d",
     "PREMIERE COUCHE",
     "DEUXIEME COUCHE",
     "TOTAL",
     "POIDS ACTUEL",
     {"CONSTR.AUT.: %s", " CODE COUL.: %s", "    CB COD.: %s", "      NOTES: %s"}},
    {"KANDIDAT  :%02d",
     "HISTORIE   :F",
     "HISTORIE   :C%d",
     "VORLACK",
     "DECKLACK",
     "SUMME",
     "GEGENWART.GEW.",
     {" PKW-HERST.: %s", "   FARBCODE: %s", "    CB COD.: %s", "    ANMERK.: %s"}},
    {"CANDIDATO :%02d",
     "HISTORIE   :F",
     "HISTORIE   :C%d",
     "PRIMERA CAPA",
     "SEGUNDA CAPA",
     "TOTAL",
     "PESO ACTUAL",
     {"FABRIC.AUT.: %s", "CODIGO COL.: %s", "    CB COD.: %s", "      NOTES: %s"}},
};

// The splash keeps the language within 0..4; anything else reads in English.
const Texts& TextsOf(int language) { return kTexts[core::IsFiveLanguageCode(language) ? language : 0]; }

gfx::Font Gothic(int height, int width) {
  return gfx::Font::Create(height, width, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::ANSI_CHARSET, "MS Gothic");
}

// The bounds check matters because substr throws when the start lies past the end, as it would for
// the second note line of a short note.
std::string Cut(const std::string& s, std::size_t from, std::size_t count) {
  return from < s.size() ? s.substr(from, count) : std::string();
}

// The bar beside a row: 60 bands in six segments blending between the geometries' colours,
// from 45 degrees up to the highlight and down to 110 degrees.
void Bar(gfx::Canvas& dc, int row, int h, const std::array<gfx::Color, 5>& c) {
  constexpr int kStops[6][2] = {{2, 1}, {1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}};
  for (int b = 0; b < 60; ++b) {
    // The 60 bands cover three quarters of a row, leaving a gap below. With h = 18 and row 2 they
    // run from y 36 to 49, so most bands are less than a pixel high and are skipped when both
    // edges truncate to the same y.
    const int y0 = static_cast<int>(std::trunc(h * (row + b / 80.0)));
    const int y1 = static_cast<int>(std::trunc(h * (row + (b + 1) / 80.0)));
    if (y0 == y1) continue;
    const gfx::Color a = c[static_cast<std::size_t>(kStops[b / 10][0])];
    const gfx::Color z = c[static_cast<std::size_t>(kStops[b / 10][1])];
    const int i = b % 10;
    // i runs from 0 to 9, so a segment stops short of its end colour and the next one starts on
    // it. From 100 to 200 at i = 3 gives 70 + 60 = 130.
    auto mix = [i](int p, int q) { return static_cast<int>(std::trunc(p * (10 - i) / 10.0 + q * i / 10.0)); };
    dc.FillSolidRect(gfx::Rect{10, y0, 40, y1},
                     RGB(mix(gfx::GetRValue(a), gfx::GetRValue(z)), mix(gfx::GetGValue(a), gfx::GetGValue(z)),
                         mix(gfx::GetBValue(a), gfx::GetBValue(z))));
  }
}

// Two 25-pixel lines over a grey gradient from 30 to 177. It returns with a transparent background
// and weight_colour as the text colour, so the caller sets its own colours again.
void TotalsBox(gfx::Canvas& dc, gfx::Size client, int y0, const Texts& t, double total, double weight,
               gfx::Color weight_colour) {
  const int x0 = 20, x1 = client.cx - 20;
  for (int k = 0; k < 50; ++k)
    dc.FillSolidRect(gfx::Rect{x0, y0 + k, x1, y0 + k + 1}, RGB(30 + 3 * k, 30 + 3 * k, 30 + 3 * k));
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(255, 255, 255)});
  const gfx::Point outline[] = {{x0, y0}, {x1, y0}, {x1, y0 + 50}, {x0, y0 + 50}, {x0, y0}};
  dc.Polyline(outline);
  dc.MoveTo(x0, y0 + 25);
  dc.LineTo(x1, y0 + 25);
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SetTextColor(RGB(240, 240, 240));
  dc.TextOut(50, y0 + 7, t.total);
  dc.TextOut(240, y0 + 7, Format("%6.1f(G)", total));
  dc.SetTextColor(weight_colour);
  dc.TextOut(50, y0 + 32, t.weight);
  dc.TextOut(240, y0 + 32, Format("%6.1f(G)", weight));
}

}  // namespace

QfFormulaLayout QfFormulaLayoutFor(int coat_type, bool rest_total_when_drawn) {
  using enum QfRestTotal;
  // The single-layer branch keeps this default geometry and fills in only the coat.
  QfFormulaLayout l;
  if (core::IsSingleLayerGrouped(coat_type)) {
    l.coat[0] = {kOneCoat, -1, 2, 300, true, kAlways, RGB(10, 10, 10)};
  } else if (core::IsThreeCoat(coat_type)) {
    l = {18, 2, 58, 2, {}, 388};
    l.coat[0] = {kThreeCoatFirst, 18, 2, 140, false, kNever, RGB(10, 10, 10)};
    // The heading at 198 is row 11 at 18 pixels, directly above the first colorant row, 12.
    l.coat[1] = {kThreeCoatSecond, 198, 12, 330, true, rest_total_when_drawn ? kWhenDrawn : kNever, RGB(0, 0, 0)};
  } else if (core::IsCandy(coat_type)) {
    l = {18, 2, 58, 2, {}, 388};
    l.coat[0] = {kCandyFirst, 18, 2, 197, false, kNever, RGB(10, 10, 10)};
    l.coat[1] = {kCandySecond, 252, 15, 330, true, rest_total_when_drawn ? kWhenDrawn : kAlways, RGB(0, 0, 0)};
  } else {
    l.coats = 0;
  }
  return l;
}

// Candidates count from 0 but show from 1, so candidate 0 reads 01. A negative step means that no
// history step is shown.
std::string QfFormulaTitle(int shown_step, int candidate, int language) {
  const Texts& t = TextsOf(language);
  if (shown_step < 0) return Format(t.candidate, candidate + 1);
  if (shown_step == 0) return t.first_step;
  return Format(t.step, shown_step);
}

// Names are padded to six characters but not cut. A raw difference of -0.04 would print as -0.0,
// so it first goes through RoundedZero at the format's one decimal.
std::string QfFormulaRowText(int number, const std::string& name, double grams, double difference) {
  return Format("%02d:%-6s %6.1f (%+6.1f)G", number, name.c_str(), grams, platform::text::RoundedZero(difference, 1));
}

void PaintQfFormulaPanel(gfx::Canvas& dc, gfx::Size client, const QfFormulaView& v) {
  const QfFormulaLayout layout = QfFormulaLayoutFor(v.coat_type, v.rest_total_when_drawn);
  if (layout.coats == 0) return;
  const Texts& t = TextsOf(v.language);
  const int saved = dc.SaveDC();
  // A long colorant name pushes its row past the panel; what lies outside would stay behind on
  // the window when the panel is painted again.
  dc.IntersectClipRect(0, 0, client.cx, client.cy);
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, kPanel);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kPanel);
  dc.SetTextColor(RGB(255, 255, 0));
  dc.SelectFont(Gothic(13, 12));
  const int h = layout.row_height;
  dc.TextOut(120, layout.title_y, QfFormulaTitle(v.shown_step, v.candidate, v.language));
  for (int c = 0; c < layout.coats; ++c) {
    const QfCoatLayout& coat = layout.coat[static_cast<std::size_t>(c)];
    // Opaque for the first coat only: its totals box leaves the text transparent from then on.
    if (c == 0) dc.SetBkMode(gfx::OPAQUE);
    if (coat.heading_y >= 0) {
      dc.SetTextColor(RGB(170, 170, 170));
      dc.TextOut(layout.row_x, coat.heading_y, c == 0 ? t.first_coat : t.second_coat);
    }
    dc.SetTextColor(RGB(120, 210, 210));
    int n = 0, bars = 0;
    double percent = 0.0, grams = 0.0, reference = 0.0;
    for (int slot : coat.slots) {
      const auto s = static_cast<std::size_t>(slot);
      // Empty slots take no row: n advances only for filled ones, so numbering and rows stay
      // packed.
      if (v.ids[s] == -1) continue;
      const double p = v.amounts[s], g = p * v.batch / 100.0;
      const double d = (p - v.previous[s]) * v.target_volume / 100.0;
      dc.SetBkColor(kPanel);  // a bar's fill leaves its colour as the text background
      dc.TextOut(layout.row_x, (n + coat.first_row) * h, QfFormulaRowText(n + 1, v.names[s], g, d));
      ++n;
      percent += p, grams += g, reference += v.reference[s];
      // Bars have their own row counter, as slots from kQfColorantSlots up get a row but no bar.
      if (slot < kQfColorantSlots) Bar(dc, bars++ + coat.first_row, h, v.bar_colours[s]);
    }
    if (coat.rest && n > 0) {
      // The remainder fills this coat up to 100 percent, never below zero. With 95 percent used,
      // 97 in the reference and a batch of 200, it is 10 G against 6 G, shown as +4.0.
      const double r = std::max(0.0, 100.0 - percent), gr = r * v.batch / 100.0;
      const double rr = std::max(0.0, 100.0 - reference);
      // Anything above 0.05 prints as at least 0.1, so the row never reads 0.0.
      const bool drawn = gr > 0.05;
      if (drawn) {
        dc.SetBkColor(kPanel);
        dc.SetTextColor(RGB(120, 210, 210));
        dc.TextOut(layout.row_x, (n + coat.first_row) * h,
                   QfFormulaRowText(n + 1, v.rest_name, gr, gr - rr * v.batch / 100.0));
      }
      // kAlways counts even a remainder too small for a row, while kWhenDrawn keeps the total in
      // step with the visible rows.
      if (coat.rest_total == QfRestTotal::kAlways || (coat.rest_total == QfRestTotal::kWhenDrawn && drawn)) grams += gr;
    }
    // Painted even for a coat without filled slots, with a total of 0.0.
    TotalsBox(dc, client, coat.box_top, t, grams, v.batch, coat.weight_colour);
  }
  dc.SelectFont(Gothic(11, 8));
  dc.SetBkColor(kPanel);
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SetTextColor(RGB(170, 170, 170));
  // The note takes two lines of 30 characters, and anything past 60 is not shown.
  const std::string lines[5] = {
      Format(t.ids[0], Cut(v.car_maker, 0, 24).c_str()), Format(t.ids[1], Cut(v.colour_code, 0, 24).c_str()),
      Format(t.ids[2], Cut(v.cb_code, 0, 24).c_str()), Format(t.ids[3], Cut(v.note, 0, 30).c_str()),
      Format("             %s", Cut(v.note, 30, 30).c_str())};
  for (int k = 0; k < 5; ++k) dc.TextOut(10, layout.identification_y + 14 * k, lines[k]);
  dc.RestoreDC(saved);
}

}  // namespace gui::panels
