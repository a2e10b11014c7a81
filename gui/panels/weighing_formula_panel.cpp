/*
 * Paints the formula of a candidate or correction step as one or two blocks of weighed rows, each
 * closed by a totals box. The coat code selects a layout, whose runs say which formula slots feed
 * a block and whose places say where label, rows and box go. BlockRows gathers the entries, the
 * painter turns them into grams and remembers their swatches, and the strips are drawn later in
 * one go. Blocks are painted in order because a place may count from where the block before it
 * ended. The row height, box positions and totals go back to the caller.
 */
#include "gui/panels/weighing_formula_panel.h"

#include <algorithm>
#include <vector>

#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/local_text.h"
#include "gui/panels/formula_list_panel.h"
#include "gui/panels/tablet_panels.h"
#include "gui/panels/totals_box.h"
#include "platform/text/text.h"

namespace gui::panels {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;

namespace {

using P = FormulaPlace;
// A run takes the slots from the first number up to, but not including, the second, counted within
// its own category. The order of the runs is the order of the rows on the panel.
constexpr FormulaRun kTwoCoat[] = {
    {P::kAbsorption, 0, 6}, {P::kMetallic, 0, 3}, {P::kPearl, 0, 3}, {P::kFlopControl, 0, 3}, {P::kAdditive, 0, 10}};
// The two three-coat lists share out the slots without overlap: absorption 0 to 3 here and 4 to 5
// in the second coat, flop control 0 here and 1 to 2 there, additives 0 to 4 here and 5 to 9
// there.
constexpr FormulaRun kThreeCoat1[] = {{P::kAbsorption, 0, 4}, {P::kFlopControl, 0, 1}, {P::kAdditive, 0, 5}};
constexpr FormulaRun kThreeCoat2[] = {
    {P::kAbsorption, 4, 6}, {P::kMetallic, 0, 3}, {P::kPearl, 0, 3}, {P::kFlopControl, 1, 3}, {P::kAdditive, 5, 10}};
constexpr FormulaRun kCandy1[] = {
    {P::kAbsorption, 0, 4}, {P::kMetallic, 0, 3}, {P::kPearl, 0, 3}, {P::kFlopControl, 0, 2}, {P::kAdditive, 0, 5}};
constexpr FormulaRun kCandy2[] = {{P::kAbsorption, 4, 6}, {P::kFlopControl, 2, 3}, {P::kAdditive, 5, 10}};
// For kLayer the first number is the layer whose entries are taken; the second is not read.
constexpr FormulaRun kLayer1[] = {{P::kLayer, 0, 0}, {P::kAdditive, 0, 5}};
constexpr FormulaRun kLayer2[] = {{P::kLayer, 1, 0}, {P::kAdditive, 5, 10}};

// Y is a pixel position, AtRow a row of the panel, and After an offset from a moving row: a label
// counts from the box before it, rows from their label, and a box from the first free row below
// its entries.
constexpr BlockPlace Y(int y) { return {Anchor::kFixedY, y}; }
constexpr BlockPlace AtRow(int r) { return {Anchor::kRow, r}; }
constexpr BlockPlace After(int r) { return {Anchor::kAfter, r}; }

}  // namespace

const WeighingFormulaLayout kWeighingTwoCoatLayout{
    20, 10, 57, {{{kTwoCoat, CoatLabel::kNone, false, Y(0), AtRow(2), Y(300)}, {}}}, 1, {140, 575}, true, false, true};
const WeighingFormulaLayout kWeighingThreeCoatLayout{
    18,
    2,
    58,
    {{{kThreeCoat1, CoatLabel::kFirst, false, Y(18), AtRow(2), Y(140)},
      {kThreeCoat2, CoatLabel::kSecond, false, Y(198), AtRow(12), Y(350)}}},
    2,
    {10, 546},
    true,
    false};
// The second coat moves with the length of the first: six entries fill rows 2 to 7, the box stands
// at row 8, the second label at row 12 and its entries start at row 13.
const WeighingFormulaLayout kWeighingCandyLayout{
    18,
    2,
    58,
    {{{kCandy1, CoatLabel::kFirst, false, Y(18), AtRow(2), After(0)},
      {kCandy2, CoatLabel::kSecond, false, After(4), After(1), After(0), true}}},
    2,
    {10, 546},
    false,
    false};
const WeighingFormulaLayout kWeighingLayerLayout{
    0,
    2,
    58,
    {{{kLayer1, CoatLabel::kFirst, true, AtRow(1), AtRow(2), After(1), false, true},
      {kLayer2, CoatLabel::kSecond, false, After(4), After(1), After(1), false, true}}},
    2,
    {10, 546},
    false,
    true};

// Returns null for a coat code that none of the tests accepts, so a caller must check the result
// before passing it on as a layout reference.
const WeighingFormulaLayout* WeighingFormulaLayoutFor(int coat_code) {
  // -1, a work without a structure yet, is weighed as two-coat.
  if (coat_code == -1 || core::IsSingleLayerGrouped(coat_code)) return &kWeighingTwoCoatLayout;
  if (core::IsThreeCoat(coat_code)) return &kWeighingThreeCoatLayout;
  if (core::IsCandy(coat_code)) return &kWeighingCandyLayout;
  if (core::IsWorkSlotCoatType(coat_code)) return &kWeighingLayerLayout;
  return nullptr;
}

std::string WeighingWeight(double grams, bool two_decimals) { return TabletWeight(grams, two_decimals ? 1 : 0); }

namespace {

// The panel is in Japanese under Japanese and in English under every other language.
constexpr core::LocalText kCandidateHeader{"CANDIDATE :%02d", "候補      :%02d"};
constexpr core::LocalText kFirstBatchHeader{"HISTORY    :F", "初回       :F"};
constexpr core::LocalText kCorrectionHeader{"HISTORY    :C%d", "補正       :C%d"};
constexpr core::LocalText kFirstCoat{"FIRST COAT", "第１ベース"};
constexpr core::LocalText kSecondCoat{"SECOND COAT", "第２ベース"};
constexpr core::LocalText kTotal{"TOTAL", "合計"};
constexpr core::LocalText kCurrentWeight{"CURRENT WEIGHT", "現在の計量"};
constexpr core::LocalText kFootLines[4] = {{"CAR PRODUCER: %s", "カーメーカー: %s"},
                                           {"  COLOR CODE: %s", "カラーコード: %s"},
                                           {"   ID NUMBER: %s", "    管理番号: %s"},
                                           {"       NOTES:", "    コメント:"}};
// The first line takes three strings and the second four single characters, so a translation must
// keep the number, type and order of the placeholders; %% prints one percent sign.
constexpr core::LocalText kSprayLines[2] = {{"        LS NUMBER:%s         Dilution(1st/2nd):%s%%/%s%%",
                                             "          LS番号:%s           希釈量(第1/第2):%s%%/%s%%"},
                                            {"Wet Coat(1st/2nd):%c#/%c# Control Coat(1st/2nd):%c#/%c#",
                                             "ｺｰﾄ回数(第1/第2):%c回/%c回 ｺﾝﾄﾛｰﾙ回数(第1/第2):%c回/%c回"}};

// One entry of the slot formula.
struct SlotEntry {
  int slot, id, layer, cls;
};

// The used slots sorted by layer, class and id: the exchange sort, swapping on a greater key.
std::vector<SlotEntry> SortedSlots(const core::SlotFormula& f) {
  std::vector<SlotEntry> e;
  for (int i = 0; i < core::kSlotCount; ++i)
    if (f.Ids[i] != -1) e.push_back({i, f.Ids[i], f.Layers[i], f.Classes[i]});
  // Layer 1, class 2, id 7 gives 1207 and so follows layer 0, class 3, id 40 with 340. The digits
  // stay apart only while ids are below 100 and classes below 10.
  const auto key = [](const SlotEntry& s) { return s.layer * 1000 + s.cls * 100 + s.id; };
  // Writing the bound as i + 1 keeps an empty list from wrapping the unsigned size around.
  for (std::size_t i = 0; i + 1 < e.size(); ++i)
    for (std::size_t j = i + 1; j < e.size(); ++j)
      if (key(e[i]) > key(e[j])) std::swap(e[i], e[j]);
  return e;
}

// One row of a block: a colorant of a category (0..3) or an additive (-1).
struct Row {
  int category, id;
  double percent, addition;
};

// Slots with id -1 are dropped, so the rows close up without gaps. Layer runs follow the order of
// the sorted list but read amounts and additions through the entry's original slot number, since
// sorting moved the entries and not the formula's arrays.
std::vector<Row> BlockRows(const WeighingBlockLayout& block, const WeighingFormulaView& v,
                           const std::vector<SlotEntry>& sorted) {
  static constexpr int kGroupStart[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
  std::vector<Row> rows;
  for (const FormulaRun& run : block.runs) {
    if (run.place == P::kLayer) {
      for (const SlotEntry& e : sorted)
        if (e.layer == run.from)
          rows.push_back({e.cls, e.id, v.slots.Amounts[e.slot], v.slot_additions[static_cast<std::size_t>(e.slot)]});
    } else if (run.place == P::kAdditive) {
      for (int i = run.from; i < run.to; ++i) {
        const auto k = static_cast<std::size_t>(i);
        if (v.additive_ids[k] != -1)
          rows.push_back({-1, v.additive_ids[k], v.additive_amounts[k], v.additive_additions[k]});
      }
    } else {
      // The place's enum value serves as category number and as index into kGroupStart, so the
      // grouped places must keep the values 0 to 3. A flop-control run from 1 to 3 reads
      // kFlopSlot0 + 1 and + 2.
      const int category = static_cast<int>(run.place);
      for (int i = kGroupStart[category] + run.from; i < kGroupStart[category] + run.to; ++i)
        if (v.formula.Ids[i] != -1)
          rows.push_back(
              {category, v.formula.Ids[i], v.formula.Amounts[i], v.grouped_additions[static_cast<std::size_t>(i)]});
    }
  }
  return rows;
}

// The panel shows a colorant's name from its fourth character on; additives carry flop-control names.
std::string RowName(const Row& r) {
  // Category -1 cannot be looked up itself, hence the switch to flop control. A name of three
  // characters or fewer gives an empty string instead of a failing substr.
  const std::string name = FormulaColorantName(r.category < 0 ? core::kFlopControl : r.category, r.id);
  return name.size() > 3 ? name.substr(3) : std::string{};
}

void Text(gfx::Canvas& dc, int x, int y, gfx::Color colour, std::string_view text) {
  dc.SetTextColor(colour);
  dc.TextOut(x, y, text);
}

}  // namespace

// Works on a saved canvas state and restores it before returning. A block that is skipped keeps
// the default box position and total in the result.
WeighingFormulaDrawn PaintWeighingFormulaPanel(gfx::Canvas& dc, const gfx::Rect& client,
                                               const WeighingFormulaLayout& layout, const WeighingFormulaView& v) {
  const int language = v.language;
  const std::vector<SlotEntry> sorted = SortedSlots(v.slots);
  const bool layer0 = std::any_of(sorted.begin(), sorted.end(), [](const SlotEntry& e) { return e.layer == 0; });
  const bool layer1 = std::any_of(sorted.begin(), sorted.end(), [](const SlotEntry& e) { return e.layer == 1; });
  const bool both_layers = layer0 && layer1;
  WeighingFormulaDrawn drawn;
  // A layout with row height 0 lets the content decide: 18 pixels when both layers have entries,
  // otherwise 20.
  const int h = layout.row_height != 0 ? layout.row_height : both_layers ? 18 : 20;
  drawn.row_height = h;

  dc.FillSolidRect(client, RGB(0, 0, 0));
  const int saved = dc.SaveDC();
  const gfx::Font font_a = TabletPanelFont(14, 10), font_b = TabletPanelFont(12, 8), font_c = TabletPanelFont(20, 14);
  dc.SelectFont(font_a);
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  // A negative step means a candidate, whose index is shown from 1; step 0 is the first batch, and
  // step 3 reads C3.
  const std::string header = v.step < 0    ? Format(kCandidateHeader.For(language).data(), v.candidate + 1)
                             : v.step == 0 ? std::string(kFirstBatchHeader.For(language))
                                           : Format(kCorrectionHeader.For(language).data(), v.step);
  Text(dc, 120, layout.header_y, RGB(255, 255, 0), header);

  struct Swatch {
    int row, category, id;
  };
  // Strips wait here with their row until paint_swatches runs. It empties the list afterwards, so
  // a later call does not draw the same strips again.
  std::vector<Swatch> swatches;
  // The geometry count becomes an index from 0 to 5: a count of 0 or 1 gives 0, and 6 or more
  // gives 5.
  FormulaStripStyle strip{static_cast<double>(h), 10, 40, 1, std::clamp(v.geometry_count - 1, 0, 5), RGB(0, 0, 0)};
  strip.single_precision = true;
  const auto paint_swatches = [&] {
    for (const Swatch& s : swatches) {
      // The id selects a strip set, so one outside the colorant table is left without a swatch
      // while its text row remains.
      if (s.id < 0 || s.id >= core::kColorantSlots) continue;
      const bool solid = v.solid_work && layout.solid_swatches;
      PaintFormulaStrip(dc, &FormulaStripSet(s.category, s.id, solid), s.row, strip);
    }
    swatches.clear();
  };
  int box_row = 2;  // where the box before the next block stands, in row positions
  for (int b = 0; b < layout.block_count; ++b) {
    const WeighingBlockLayout& block = layout.blocks[static_cast<std::size_t>(b)];
    // Only the first run is examined: a block that does not start with a layer run counts as
    // filled, even when its slots are empty.
    const bool has_layer =
        block.runs.empty() || block.runs[0].place != P::kLayer || (block.runs[0].from == 0 ? layer0 : layer1);
    const auto place = [&](const BlockPlace& p, int after_row) {
      return p.anchor == Anchor::kAfter ? after_row + p.value : p.value;
    };
    const int label_row = place(block.label_at, box_row);
    // A skipped block still has to leave a starting point for the next one. With its rows at
    // AtRow(2) it leaves box_row at 2, and a following label placed After(4) goes to row 6.
    if (block.only_with_entries && !has_layer) {
      box_row = block.rows_at.anchor == Anchor::kAfter ? label_row : block.rows_at.value;
      continue;
    }
    const std::vector<Row> rows = BlockRows(block, v, sorted);
    if (block.label != CoatLabel::kNone && (!block.label_needs_both_layers || both_layers)) {
      const int y = block.label_at.anchor == Anchor::kFixedY ? label_row : label_row * h;
      dc.SelectFont(font_a);
      Text(dc, 58, y, RGB(170, 170, 170), (block.label == CoatLabel::kFirst ? kFirstCoat : kSecondCoat).For(language));
    }
    const int first_row = place(block.rows_at, label_row);
    // With percentages 30 and 20 and a basis of 1000, the fixed divisor 100 gives 300 and 200 g.
    // In amount mode 1 with per_block_divisor the divisor is 50, giving 600 and 400 g, so the
    // block fills its whole basis.
    double divisor = 100.0;
    if (layout.per_block_divisor && v.amount_mode == 1) {
      divisor = 0.0;
      for (const Row& r : rows) divisor += r.percent;
    }
    double total = 0.0;
    int row = first_row, number = 0;
    dc.SelectFont(font_a);
    for (const Row& r : rows) {
      // Per 1000 g a block whose percentages add up to nothing shows zero weights.
      const double grams = v.amount_mode == 2 ? (v.step < 0 ? 0.0 : r.addition)
                           : divisor > 0.0    ? r.percent * v.basis[static_cast<std::size_t>(b)] / divisor
                                              : 0.0;
      // The total adds the unrounded grams, so it can differ in the last digit from a sum of the
      // printed lines.
      total += grams;
      // Numbering by row follows the position on the panel, so an entry on row 2 gets number 3;
      // otherwise each block counts from 1.
      number = block.numbered_by_row ? row + 1 : number + 1;
      Text(dc, layout.row_x, row * h, RGB(120, 210, 210),
           TabletFormulaLine(number, RowName(r), grams, v.two_decimals ? 1 : 0));
      if (r.category >= 0) swatches.push_back({row, r.category, r.id});
      ++row;
    }
    // Drawing the strips now lets the totals box cover whatever reaches into it; without this flag
    // they are drawn after the last box and lie on top.
    if (layout.swatches_before_box) paint_swatches();
    const int box = place(block.box_at, row);
    const int box_y = block.box_at.anchor == Anchor::kFixedY ? box : box * h;
    // A box fixed in pixels is converted back to a row, rounded down, because the next block
    // counts in rows: y 140 with 18-pixel rows becomes row 7.
    box_row = block.box_at.anchor == Anchor::kFixedY ? box / h : box;
    const std::string sum = WeighingWeight(total, v.two_decimals) + "(g)";
    const std::string basis = WeighingWeight(v.basis[static_cast<std::size_t>(b)], v.two_decimals) + "(g)";
    PaintTotalsBox(dc, client.left + 10, client.right - 10, box_y,
                   {170, kTotal.For(language), sum, kCurrentWeight.For(language), basis, b == 0});
    drawn.box_top[static_cast<std::size_t>(b)] = box_y;
    drawn.total[static_cast<std::size_t>(b)] = total;
  }

  // Draws what the loop left waiting; after a layout that paints before each box the list is
  // already empty.
  paint_swatches();

  dc.SelectFont(font_b);
  const gfx::Color grey = RGB(170, 170, 170);
  // FitCharacters supplies the length to keep for a limit of 24, so long texts are shortened
  // before they are formatted.
  const auto cut = [](const std::string& s) { return s.substr(0, platform::text::FitCharacters(s, 24)); };
  Text(dc, 10, 488, grey, Format(kFootLines[0].For(language).data(), cut(v.car_producer).c_str()));
  Text(dc, 10, 502, grey, Format(kFootLines[1].For(language).data(), cut(v.colour_code).c_str()));
  Text(dc, 10, 516, grey, Format(kFootLines[2].For(language).data(), cut(v.id_number).c_str()));
  Text(dc, 10, 530, grey, kFootLines[3].For(language));
  gfx::Rect notes{122, 530, 410, 589};
  dc.DrawText(v.notes, notes, gfx::DT_WORDBREAK | gfx::DT_EDITCONTROL);
  // One filled field is enough to show both spray lines, with a dash standing for each empty
  // field.
  if (std::any_of(v.spray.begin(), v.spray.end(), [](const std::string& f) { return !f.empty(); })) {
    const auto field = [&](int i) {
      const std::string& f = v.spray[static_cast<std::size_t>(i)];
      return f.empty() ? std::string("-") : f;
    };
    // field never returns an empty string, so index 0 always finds a character; only that first
    // one is printed.
    const auto first = [&](int i) { return field(i)[0]; };
    Text(dc, 10, 586, grey,
         Format(kSprayLines[0].For(language).data(), field(0).c_str(), field(1).c_str(), field(2).c_str()));
    Text(dc, 10, 600, grey, Format(kSprayLines[1].For(language).data(), first(3), first(4), first(5), first(6)));
  }
  if (!v.progress.empty()) {
    dc.SelectFont(font_c);
    Text(dc, layout.progress_at.x, layout.progress_at.y, RGB(255, 255, 0), v.progress);
  }
  if (v.ccm_labels >= 0) PaintWeighingCcmLabels(dc, v.ccm_labels, v.language);
  dc.RestoreDC(saved);
  return drawn;
}

// Selector 0 draws the first label, 2 draws both, and any other value draws nothing. The canvas
// state is saved here as well, since the function can also be called on its own.
void PaintWeighingCcmLabels(gfx::Canvas& dc, int selector, int language) {
  if (selector != 0 && selector != 2) return;
  struct Label {
    int x0, width;
    core::LocalText text;
    core::LocalChoice<int> dx;
  };
  static constexpr Label kLabels[2] = {{3, 130, {"SOLID CCM", "ｿﾘｯﾄﾞCCM"}, {10, 13}},
                                       {150, 150, {"HG WHITE CCM", "HGﾎﾜｲﾄCCM"}, {4, 20}}};
  static constexpr core::LocalChoice<int> kWeight{gfx::FW_NORMAL, gfx::FW_BOLD};
  const int saved = dc.SaveDC();
  gfx::Font font = TabletPanelFont(16, 12);
  font.weight = kWeight.For(language);
  for (int k = 0; k < (selector == 2 ? 2 : 1); ++k) {
    const Label& l = kLabels[k];
    // Each band is two pixels high but starts one pixel below the last, so the next band covers
    // its lower half and no gap shows. The colour runs from (50, 50, 40) at the top to (148, 197,
    // 187) at the bottom.
    for (int i = 0; i < 50; ++i)
      dc.FillSolidRect(gfx::Rect{l.x0, 557 + i, l.x0 + l.width, 557 + i + 2}, RGB(2 * i + 50, 3 * i + 50, 3 * i + 40));
    const gfx::Pen old = dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, RGB(255, 255, 255)});
    const gfx::Point outline[] = {{l.x0, 557}, {l.x0 + l.width, 557}, {l.x0 + l.width, 609}, {l.x0, 609}, {l.x0, 557}};
    dc.Polyline(outline);
    dc.SelectPen(old);
    dc.SelectFont(font);
    dc.SetBkMode(gfx::TRANSPARENT);
    const int x = l.x0 + l.dx.For(language);
    const std::string_view text = l.text.For(language);
    // The dark copy goes first and the light one over it, one pixel up and to the left, which
    // leaves a shadow at the lower right edge.
    Text(dc, x, 577, RGB(20, 20, 20), text);
    Text(dc, x - 1, 576, RGB(240, 240, 240), text);
  }
  dc.RestoreDC(saved);
}

}  // namespace gui::panels
