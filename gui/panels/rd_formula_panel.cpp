/*
 * Turns a formula into a list of positioned texts and colour strips, then paints that list onto
 * three canvases: formula (panel 0), totals (1) and names (2). BuildRdFormulaPanel asks
 * RdPainterKind for the layout, lets one of TwoCoat, ThreeCoat, Layer or Append fill the model
 * through a Builder, and adds the header names last. PaintRdFormulaPanel works from the finished
 * model and does no weighing arithmetic. The order of the texts matters, because the model places
 * an icon by the index of the text it must precede.
 */
#include "gui/panels/rd_formula_panel.h"

#include <algorithm>
#include <cmath>

#include "core/data/tables/edition_profile.h"
#include "core/data/tables/language_table.h"
#include "gui/panels/formula_list_panel.h"
#include "platform/text/rounded_zero.h"
#include "platform/text/text.h"

namespace gui::panels {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

constexpr gfx::Color kRowColour = gfx::RGB(80, 210, 210);
constexpr gfx::Color kGreen = gfx::RGB(55, 255, 55);
constexpr gfx::Color kHeader = gfx::RGB(255, 255, 0);
constexpr gfx::Color kCostColour = gfx::RGB(250, 250, 250);
constexpr gfx::Color kWhite = gfx::RGB(255, 255, 255);
constexpr int kRowX = 42;

// Works by comparing with the first slot of each group, so those constants must stay in ascending
// order. The result is also the category passed on for names and strips.
int CategoryOfSlot(int s) {
  return s < core::kMetallicSlot0 ? 0 : s < core::kPearlSlot0 ? 1 : s < core::kFlopSlot0 ? 2 : 3;
}
// Ids above 99 show colorant 99; a negative id from a damaged file is as empty as -1.
int ShownId(int id) { return std::min(id, 99); }
bool Empty(int id) { return id < 0; }
// The id is capped here and in Strip alike, so an id of 150 shows both the name and the strip of
// colorant 99.
std::string Name(int category, int id) { return panels::FormulaColorantName(category, ShownId(id)); }
std::string Cut(const std::string& s, std::size_t n) { return s.size() > n ? s.substr(0, n) : s; }

// Collects texts and strips for one layout. It keeps references to the input and the model, so
// both must outlive it; the pitch is the row height in pixels.
class Builder {
 public:
  Builder(const RdFormulaInput& in, RdFormulaModel& m, double pitch) : in_(in), m_(m), pitch_(pitch) {}

  // Rows may be fractional and the result is cut, not rounded: row 3 at pitch 17.5 is 52.5 and
  // gives 52.
  int Y(double row) const { return static_cast<int>(row * pitch_); }
  void Text(int panel, int x, int y, std::string text, gfx::Color c) {
    m_.texts.push_back({panel, x, y, std::move(text), c});
  }
  void Row(double row, std::string text, gfx::Color c = kRowColour) { Text(0, kRowX, Y(row), std::move(text), c); }
  void Strip(double row, int category, int id) {
    // Row and pitch are stored unconverted, since the strip painter takes both. An empty slot
    // leaves no strip.
    if (!Empty(id)) m_.strips.push_back({row, pitch_, category, ShownId(id)});
  }
  void Header(int x) {
    // P is the candidate view, F step 0, and C1, C2 and so on are the corrections.
    const std::string h = in_.step < 0 ? "P" : in_.step == 0 ? "F" : Format("C%d", in_.step);
    Text(0, x, 8, h, kHeader);
  }
  void Cost() { Text(0, 170, 8, RdCostText(in_.cost, in_.language), kCostColour); }

 private:
  const RdFormulaInput& in_;
  RdFormulaModel& m_;
  double pitch_;
};

core::EightLanguageLayout Layout(const RdFormulaInput& in) {
  return core::ProfileFor(in.edition).eight_language_layout;
}
// The plant edition draws only the 2C panel, with its own rows.
bool PlantLayout(const RdFormulaInput& in) { return Layout(in) == core::EightLanguageLayout::kPlant; }

void Names(const RdFormulaInput& in, Builder& b) {
  // The standard layout leads with header text 4, the plant layout with text 3.
  const int standard[4] = {3, 0, 1, 2}, plant[4] = {2, 0, 1, 3};
  const int* order = PlantLayout(in) ? plant : standard;
  const int ys[4] = {8, 33, 58, 83};
  // Cutting and padding to 24 characters gives the four names the same length. The y values are
  // pixels, so the Builder's pitch has no effect here.
  for (int k = 0; k < 4; ++k)
    b.Text(2, 5, ys[k], Format("%-24s", Cut(in.headers[static_cast<std::size_t>(order[k])], 24).c_str()), kWhite);
}

void TwoCoat(const RdFormulaInput& in, RdFormulaModel& m) {
  Builder b(in, m, 17.0);
  const bool plant = PlantLayout(in);
  // Without a basis the weights are worked out for 100 g, so the percentages read as grams: 12.5 %
  // gives 12.50, and with a basis of 400 it gives 50.00.
  const double t = in.basis == 0.0 ? 100.0 : in.basis;
  const bool correction = in.step >= 1;
  b.Header(36);
  b.Cost();
  struct Group {
    int first_slot, count;
    double first_row;
  };
  constexpr Group kGroups[] = {
      {0, 6, 2}, {core::kMetallicSlot0, 3, 9}, {core::kPearlSlot0, 3, 13}, {core::kFlopSlot0, 3, 17}};
  double sum_amounts = 0.0, sum_weights = 0.0, sum_shown = 0.0;
  for (const Group& g : kGroups)
    for (int k = 0; k < g.count; ++k) {
      const int s = g.first_slot + k;
      const int id = in.formula.Ids[s];
      const double row = g.first_row + k;
      const double weight = in.formula.Amounts[s] * t / 100.0;
      // A plant correction lists what has to be added, not the weight in the formula. That is why
      // sum_shown is kept apart from sum_weights, which stays with the formula.
      const double value = plant && correction ? in.additions[static_cast<std::size_t>(s)] : weight;
      // An empty slot still writes its row, so the numbers and positions of the others do not
      // move.
      if (Empty(id)) {
        b.Row(row, plant ? Format("%01d:---------------      0.00", k + 1)
                         : Format("%01d:---------------     0.00(g)", k + 1));
        continue;
      }
      sum_amounts += in.formula.Amounts[s];
      sum_weights += weight;
      sum_shown += value;
      const std::string name = Name(CategoryOfSlot(s), id);
      b.Row(row, plant ? Format("%01d:%-15s %9.2f", k + 1, name.c_str(), value)
                       : Format("%01d:%-15s %8.2f(g)", k + 1, name.c_str(), value));
      b.Strip(row, CategoryOfSlot(s), id);
    }
  // A top of 0 means no icon, so this layout has just one.
  m.icon_tops = {370, 0};
  if (!plant) {
    // The binder is what the colorants leave of 100 %: amounts adding up to 60 with a basis of 500
    // give 200.00. Hiding it leaves the two totals below visible.
    b.Text(1, 6, 11,
           in.hide_binder ? "----------"
                          : Format("%7.2f(g)", platform::text::RoundedZero((100.0 - sum_amounts) * t / 100.0, 2)),
           kRowColour);
    b.Text(1, 6, 30, Format("%7.2f(g)", sum_weights), kGreen);
    b.Text(1, 6, 49, Format("%7.2f(g)", t), kGreen);
    return;
  }
  // The first additive, then the weighing totals whose labels stand left of the panel.
  const int a = in.additive_ids[0];
  // The additive is weighed on the same basis as the colorants, but it joins sum_shown and not
  // sum_weights; the candidate branch below therefore adds it separately.
  const double a_weight = static_cast<double>(in.additive_amounts[0]) * t / 100.0;
  const double a_value = correction ? static_cast<double>(in.first_additive_addition) : a_weight;
  b.Text(0, kRowX, 17 * 20 + 5,
         Empty(a) ? std::string("A:---------------      0.00") : Format("A:%-15s %9.2f", Name(3, a).c_str(), a_value),
         kRowColour);
  if (!Empty(a)) sum_shown += a_value;
  // Step 0 shows the basis as both added and gross weight. In a correction, gross is previous plus
  // added: 12.50 added to 400.00 gives 412.50, with batch_method choosing which quantity counts as
  // previous. A candidate keeps the work quantity as both previous and gross.
  double added = 0.0, previous = in.work_quantity, gross = 0.0;
  if (in.step == 0) {
    added = t, previous = in.quantity_before, gross = t;
  } else if (correction) {
    added = sum_shown;
    previous = in.batch_method == 1 ? in.quantity_before : in.work_quantity;
    gross = previous + added;
  } else {
    // The candidate view has no additions: the batch is what it adds.
    added = sum_weights + (!Empty(a) ? a_weight : 0.0);
    gross = previous;
  }
  // The three labels have the same length, so the figures line up in one column.
  b.Text(1, -162, 25, Format("additional weight%8.2f", added), kRowColour);
  b.Text(1, -162, 44, Format("  previous weight%8.2f", previous), kGreen);
  b.Text(1, -162, 63, Format("     gross weight%8.2f", gross), kGreen);
}

// Writes one coat of the three-coat panel: n slot rows, empty ones included, then binder, colour
// and total in the next three rows. The basis is used as given, without the 100 g that TwoCoat
// puts in for zero.
void Block(Builder& b, const RdFormulaInput& in, const int* slots, int n, double first_row, double t) {
  double sum_amounts = 0.0, sum_weights = 0.0;
  for (int k = 0; k < n; ++k) {
    const int s = slots[k];
    const int id = in.formula.Ids[s];
    const double row = first_row + k;
    if (Empty(id)) {
      b.Row(row, ":----------------     0.00(g)");
      continue;
    }
    const double weight = in.formula.Amounts[s] * t / 100.0;
    sum_amounts += in.formula.Amounts[s];
    sum_weights += weight;
    b.Row(row, Format(":%16s %8.2f(g)", Name(CategoryOfSlot(s), id).c_str(), weight));
    b.Strip(row, CategoryOfSlot(s), id);
  }
  b.Row(first_row + n,
        Format("           Binder %8.2f(g)", platform::text::RoundedZero((100.0 - sum_amounts) * t / 100.0, 2)));
  b.Row(first_row + n + 1, Format("            Color %8.2f(g)", sum_weights), kGreen);
  b.Row(first_row + n + 2, Format("     Total Weight %8.2f(g)", t), kGreen);
}

void ThreeCoat(const RdFormulaInput& in, RdFormulaModel& m) {
  Builder b(in, m, 17.5);
  b.Header(18);
  b.Cost();
  constexpr int kBase[] = {0, 1, 2, 3, core::kFlopSlot0};
  constexpr int kTop[] = {4, 5, 6, 7, 8, 9, 10, 11, 13, 14};
  // The first coat fills rows 2..6 and its sums 7..9; row 10 stays blank. The second starts at 11
  // and ends with its total in row 23, so a longer first list would need a later start here.
  Block(b, in, kBase, 5, 2, in.basis);
  Block(b, in, kTop, 10, 11, in.basis);
  m.icon_tops = {130, 370};
}

void Layer(const RdFormulaInput& in, RdFormulaModel& m) {
  Builder b(in, m, 17.5);
  b.Header(18);
  b.Cost();
  double row = 2;
  for (int layer = 0; layer < 2; ++layer) {
    int number = 1;
    double sum_amounts = 0.0, sum_weights = 0.0;
    for (int s = 0; s < core::kSlotCount; ++s) {
      const int id = in.slots.Ids[s];
      // The first pass skips slots marked 1 and the second those marked 0. Layers must hold one of
      // these two values, as another would be listed and weighed in both passes.
      if (Empty(id) || in.slots.Layers[s] == (layer == 0 ? 1 : 0)) continue;
      // The cap keeps the class within the four categories 0..3.
      const int category = std::min<int>(in.slots.Classes[s], 3);
      const double weight = in.slots.Amounts[s] * in.basis / 100.0;
      sum_amounts += in.slots.Amounts[s];
      sum_weights += weight;
      // Unlike the other layouts, empty slots take no row here, so the numbering runs on and the
      // sums move up behind the last colorant.
      b.Row(row, Format("%01d:%-15s %8.2f(g)", number++, Name(category, id).c_str(), weight));
      b.Strip(row, category, id);
      ++row;
    }
    b.Row(row, Format("           Binder %8.2f(g)",
                      platform::text::RoundedZero((100.0 - sum_amounts) * in.basis / 100.0, 2)));
    // With three colorants in the first layer the binder is in row 5 (y 87) and the colour sum in
    // row 6 (y 105), so the icon starts at 90 and overlaps the binder row.
    m.icon_tops[static_cast<std::size_t>(layer)] = b.Y(row + 1) - 15;
    // Taken after the binder row and before the colour row: the icon is painted between them, and
    // the sums are written over it. Moving this line changes which text the icon covers.
    m.icon_before_text[static_cast<std::size_t>(layer)] = m.texts.size();
    b.Row(row + 1, Format("            Color %8.2f(g)", sum_weights), kGreen);
    b.Row(row + 2, Format("     Total Weight %8.2f(g)", in.basis), kGreen);
    row += 4;  // one row left empty
  }
}

void Append(const RdFormulaInput& in, RdFormulaModel& m) {
  Builder b(in, m, 17.0);
  b.Header(36);
  struct Group {
    int first_slot, count;
    double first_row;
  };
  constexpr Group kGroups[] = {
      {0, 6, 2}, {core::kMetallicSlot0, 3, 8.5}, {core::kPearlSlot0, 3, 12}, {core::kFlopSlot0, 3, 15.5}};
  const bool candidate = in.step < 0;
  double sum = 0.0;
  for (const Group& g : kGroups)
    for (int k = 0; k < g.count; ++k) {
      const int s = g.first_slot + k;
      const int id = in.formula.Ids[s];
      const double row = g.first_row + k;
      if (Empty(id)) {
        b.Row(row, Format("%01d:---------------     0.00(g)", k + 1));
        continue;
      }
      const std::string name = Name(CategoryOfSlot(s), id);
      const double value =
          candidate ? in.formula.Amounts[s] * in.basis / 100.0 : in.additions[static_cast<std::size_t>(s)];
      sum += value;
      b.Row(row, candidate ? Format("%01d:(%13s) %8.2f(g)", k + 1, name.c_str(), value)
                           : Format("%01d:%15s %8.2f(g)", k + 1, name.c_str(), value));
      b.Strip(row, CategoryOfSlot(s), id);
    }
  // r_value is shown but not added to sum, so it is missing from the sum printed in the totals
  // panel.
  b.Text(0, kRowX, 323,
         candidate ? Format("R:(%13s) %8.2f(g)", in.r_text.c_str(), in.r_value)
                   : Format("R:%15s %8.2f(g)", in.r_text.c_str(), in.r_value),
         kRowColour);
  // This strip brings its own spectra, so its category and id of 0 are not looked up. The model
  // holds just a pointer, and the spectra must last until painting is done.
  if (in.r_spectra) m.strips.push_back({19.0, 17.0, 0, 0, in.r_spectra});
  m.icon_tops = {370, 0};
  b.Text(1, 6, 11, Format("%7.2f(g)", candidate ? in.work_quantity - sum : in.aux_quantity), kRowColour);
  b.Text(1, 6, 30, Format("%7.2f(g)", sum), kGreen);
  // The batch the rows belong to: the work's in the candidate view, the step's total in the history.
  b.Text(1, 6, 49, Format("%7.2f(g)", in.basis), kGreen);
}

}  // namespace

std::string RdCostText(double cost, int language) {
  return Format("%9.2f %s/Kg", cost, core::LanguageRowOf(language).currency);
}

int RdPainterKind(const RdFormulaInput& in) {
  if (Layout(in) == core::EightLanguageLayout::kNone) return -1;
  // The plant edition gets the two-coat layout whatever kind was asked for, even one outside the
  // range.
  const int kind = PlantLayout(in) ? kRdTwoCoat : in.kind;
  return kind < kRdTwoCoat || kind > kRdAppend ? -1 : kind;
}

RdFormulaModel BuildRdFormulaPanel(const RdFormulaInput& in) {
  RdFormulaModel m;
  const int kind = RdPainterKind(in);
  // The model stays undrawn, and the painter then returns before clearing, leaving the canvases as
  // they were.
  if (kind == -1) return m;
  m.drawn = true;
  m.kind_code = kind;
  m.wide_clear = kind != kRdTwoCoat;
  switch (kind) {
    case kRdTwoCoat:
      TwoCoat(in, m);
      break;
    case kRdThreeCoat:
      ThreeCoat(in, m);
      break;
    case kRdLayer:
      Layer(in, m);
      break;
    default:
      Append(in, m);
      break;
  }
  // Added after the layout, so the text indices already stored for the icons still hold.
  Builder names(in, m, 17.0);
  Names(in, names);
  return m;
}

void PaintRdFormulaPanel(gfx::Canvas& formula, gfx::Size formula_size, gfx::Canvas& totals, gfx::Size totals_size,
                         gfx::Canvas& names, gfx::Size names_size, const RdFormulaModel& model, int geometries,
                         bool solid, const gfx::Image* icon, int icon_x) {
  if (!model.drawn) return;
  const gfx::Color black = gfx::RGB(0, 0, 0);
  formula.FillSolidRect(gfx::Rect{0, 0, formula_size.cx, formula_size.cy}, black);
  totals.FillSolidRect(gfx::Rect{0, 0, totals_size.cx, totals_size.cy}, black);
  names.FillSolidRect(gfx::Rect{0, 0, names_size.cx, names_size.cy}, black);
  // Clears beyond the canvas rectangle as well, from 40 pixels left of it to 83 below its height.
  if (model.wide_clear) formula.FillSolidRect(gfx::Rect{-40, 35, 240, formula_size.cy + 83}, black);
  const gfx::Font gothic =
      gfx::Font::Create(16, 10, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::ANSI_CHARSET, "MS Gothic");
  const gfx::Font dotum =
      gfx::Font::Create(16, 10, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::ANSI_CHARSET, "Dotumche");
  formula.SelectFont(gothic);
  totals.SelectFont(gothic);
  names.SelectFont(dotum);
  // An icon comes before the rows it lies under: a row's text, on its black background, stands
  // over an icon that reaches under it.
  const auto draw_icons_before = [&](std::size_t text) {
    // A missing or empty icon just leaves the texts and strips on their own.
    if (!icon || icon->IsNull()) return;
    for (std::size_t k = 0; k < model.icon_tops.size(); ++k)
      if (model.icon_tops[k] != 0 && model.icon_before_text[k] == text)
        formula.BitBlt(icon_x, model.icon_tops[k], icon->Width(), icon->Height(), *icon, 0, 0, gfx::SRCCOPY);
  };
  // The order must match the panel numbers stored in the texts.
  gfx::Canvas* panels[3] = {&formula, &totals, &names};
  for (gfx::Canvas* c : panels) c->SetBkColor(black);
  const auto draw_texts = [&](bool names_panel) {
    for (std::size_t i = 0; i < model.texts.size(); ++i) {
      // Called for each index before the panel test, so an icon tied to a text of the names panel
      // is not lost when that text is skipped.
      if (!names_panel) draw_icons_before(i);
      const RdPanelText& t = model.texts[i];
      const int panel = std::clamp(t.panel, 0, 2);
      if ((panel == 2) != names_panel) continue;
      gfx::Canvas& dc = *panels[panel];
      dc.SetTextColor(t.colour);
      dc.TextOut(t.x, t.y, t.text);
    }
    // Catches an icon whose index is the number of texts, which stands behind the last one and is
    // not reached in the loop.
    if (!names_panel) draw_icons_before(model.texts.size());
  };
  draw_texts(false);
  for (const RdPanelStrip& s : model.strips) {
    const panels::FormulaStripStyle style{s.pitch, 10, 36, 0, std::clamp(geometries, 0, 5), black};
    // Spectra carried by the strip win over the lookup by category and id. The solid flag counts
    // for category 0 alone.
    panels::PaintFormulaStrip(
        formula, s.spectra ? s.spectra : &panels::FormulaStripSet(s.category, s.id, solid && s.category == 0), s.row,
        style);
  }
  draw_texts(true);  // the names panel last
}

}  // namespace gui::panels
