/*
 * Paints the formula of the shown history step or candidate as rows of text on black, each
 * colorant with a colour strip, followed by remainder, total and weight lines and the work's
 * captions. PaintFormulaList picks a coat code, which selects either a fixed slot-to-row table or
 * a list built from the slot formula. ShownFormula then gathers pointers into the core tables, and
 * both block painters turn percentages into quantities through BlockWeights and Quantity, add up
 * the rows and hand the sums to Summary. The choice between step and candidate comes from
 * core::CurrentHistoryStep and core::CurrentOutput, read afresh on each drawing, so these must be
 * set before painting.
 */
#include "gui/panels/formula_list_panel.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/colour/screen_colours.h"
#include "core/data/formula_types.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "gui/common/script_font.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace gui::panels {

namespace {
using L = FormulaListLine;
// Each pair is a slot and its row in units of kPitch; the row numbers skip one after slots 5, 8
// and 11 to leave a blank line there.
constexpr L kTwoCoatLines[] = {{0, 3},  {1, 4},  {2, 5},   {3, 6},   {4, 7},   {5, 8},   {6, 10}, {7, 11},
                               {8, 12}, {9, 14}, {10, 15}, {11, 16}, {12, 18}, {13, 19}, {14, 20}};
// The three numbers after the lines are the rows of the remainder, total and weight lines.
constexpr FormulaListBlock kTwoCoatBlocks[] = {{FormulaBlockWeights::kSingle, kTwoCoatLines, 22, 23, 24}};

// Base and top together name each of the slots 0 to 14 once. A slot listed twice would be counted
// twice in the sums, and one left out would be missing from its block's total and swell the
// remainder. Half rows such as 6.5 give a gap of half a line.
constexpr L kThreeCoatBase[] = {{0, 2}, {1, 3}, {2, 4}, {3, 5}, {12, 6.5}};
constexpr L kThreeCoatTop[] = {{4, 11.5}, {5, 12.5},  {6, 14},    {7, 15},  {8, 16},
                               {9, 17.5}, {10, 18.5}, {11, 19.5}, {13, 21}, {14, 22}};
constexpr FormulaListBlock kThreeCoatBlocks[] = {{FormulaBlockWeights::kBase, kThreeCoatBase, 8, 9, 10},
                                                 {FormulaBlockWeights::kSingle, kThreeCoatTop, 23.5, 24.5, 25.5}};

// Here the base takes twelve slots and leaves 4, 5 and 14 to the top block; the two tables again
// cover 0 to 14 without overlap.
constexpr L kCandyBase[] = {{0, 2},   {1, 3},  {2, 4},   {3, 5},   {6, 6.5},   {7, 7.5},
                            {8, 8.5}, {9, 10}, {10, 11}, {11, 12}, {12, 13.5}, {13, 14.5}};
constexpr L kCandyTop[] = {{4, 19.5}, {5, 20.5}, {14, 22}};
constexpr FormulaListBlock kCandyBlocks[] = {{FormulaBlockWeights::kBase, kCandyBase, 16, 17, 18},
                                             {FormulaBlockWeights::kSingle, kCandyTop, 23.5, 24.5, 25.5}};

// The two frames differ in where the header, identity lines and progress caption go, in how much
// of the comment is shown, and in the Dual Condition mark, which only the single-layer frame has.
constexpr FormulaListFrame kSingleLayerFrame{18, 18, true, 27.5, 50, 90, 10};
constexpr FormulaListFrame kLayeredFrame{9, 20, false, 28.5, 40, 50, 5};
}  // namespace

// The last number is the row of the correction type line, below the lowest weight line: row 26
// after 24 here, 27 after 25.5 in the layered lists.
const FormulaListLayout kTwoCoatFormulaList{kSingleLayerFrame, kTwoCoatBlocks, 26};
const FormulaListLayout kThreeCoatFormulaList{kLayeredFrame, kThreeCoatBlocks, 27};
const FormulaListLayout kCandyFormulaList{kLayeredFrame, kCandyBlocks, 27};
const FormulaListFrame kSlotFormulaListFrame = kLayeredFrame;

namespace {

namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;
using platform::text::FromField;

constexpr double kPitch = 18.0;
constexpr int kLineX = 42;
constexpr gfx::Color kLineColour = RGB(80, 210, 210);
constexpr gfx::Color kTotalColour = RGB(55, 255, 55);

// Truncates to whole pixels, so row 6.5 lands at y 117 and row 32.9 at 592 (from 592.2).
int RowY(double row) { return static_cast<int>(kPitch * row); }

gfx::Font PanelFont(int height) { return ScriptFont(height); }

// Leaves its colour selected in the canvas, so later text must set its own.
void Text(gfx::Canvas& dc, int x, int y, gfx::Color c, const std::string& text) {
  dc.SetTextColor(c);
  dc.TextOut(x, y, text);
}

// The formula on display and what its quantities are computed from.
struct Shown {
  // Besides marking a candidate, a negative value makes Quantity and Summary use the target weight
  // instead of the weights of a step.
  int step = -1;  // -1 a candidate
  // Both formula forms are filled in for any shown record; the chosen layout decides which one is
  // read. The pointers refer straight into the core tables, so a Shown is meant for one drawing
  // and not for keeping.
  const core::GroupedFormula* grouped = nullptr;
  const core::SlotFormula* slots = nullptr;
  // An added step (a correction of an Append work): the previous step's formula, and the
  // quantities this step adds.
  bool added = false;
  const core::GroupedFormula* previous_grouped = nullptr;
  const core::SlotFormula* previous_slots = nullptr;
  // Set for any history step, but meaningful only when `added` is true; for a candidate it stays
  // null, so test `added` before reading it.
  const double* additions = nullptr;
  const double* slot_additions = nullptr;
  const char* comment = nullptr;
  const core::HistoryRecord* history = nullptr;
};

const core::OutputRecord& CandidateRow() { return ShownCandidateRecord(); }

// An index outside the history table means that a candidate is on display, which is how the rest
// of the list tells the two apart.
bool ShowsStep() { return core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps; }

// Candidates return early with only the formula pointers and the comment. For them `history` stays
// null, and BlockWeights relies on that to leave the start and current weights at 0.
Shown ShownFormula(const core::WorkRecord& work) {
  Shown s;
  if (!ShowsStep()) {
    const core::OutputRecord& o = CandidateRow();
    s.grouped = &o.Formula;
    s.slots = &o.Slots;
    s.comment = o.Comment;
    return s;
  }
  s.step = core::CurrentHistoryStep;
  const core::HistoryRecord& h = core::HistoryTable[s.step];
  s.history = &h;
  s.grouped = &h.Formula;
  s.slots = &h.Slots;
  s.comment = h.Comment;
  s.additions = h.SecondAmounts;
  s.slot_additions = h.SecondSlotAmounts;
  // Step 0 has no predecessor, so even in an Append work it is listed as a plain formula; this
  // test also keeps the index step - 1 below from going negative.
  s.added = s.step >= 1 && work.CorrectionType == 1;
  if (s.added) {
    s.previous_grouped = &core::HistoryTable[s.step - 1].Formula;
    s.previous_slots = &core::HistoryTable[s.step - 1].Slots;
  }
  return s;
}

// W for a candidate; the start and current weight of a step.
struct Weights {
  double target = 0, start = 0, current = 0;
};

// Of the three leading values in the history record's array, the first is the weight before the
// step and the third the weight after it. kNone yields zeros, so each quantity computed from it
// prints as 0.00.
Weights BlockWeights(const core::WorkRecord& work, const Shown& shown, FormulaBlockWeights kind) {
  if (kind == FormulaBlockWeights::kNone) return {};
  const bool base = kind == FormulaBlockWeights::kBase;
  Weights w;
  w.target = base ? work.JobDouble5224 : work.JobDouble5216;
  if (shown.history) {
    const double* pair = base ? shown.history->SideDoubles : shown.history->StepDoubles;
    w.start = pair[0];
    w.current = pair[2];
  }
  return w;
}

// The running sums of a block.
struct Sums {
  // Sums of percentages, quantities and additions over the rows drawn, in that order.
  double p = 0, q = 0, a = 0;
};

// Three cases. A candidate at 12.5 % of a 400 target gives 50.00. An added step shows what was
// there before it: a previous 10 % of a start weight of 500 gives 50.00, and the new amount goes
// into the addition column. Any other step takes its own percentage of the current weight.
double Quantity(const Shown& shown, const Weights& w, double percent, double previous_percent) {
  if (shown.step < 0) return percent * w.target / 100.0;
  if (shown.added) return previous_percent * w.start / 100.0;
  return percent * w.current / 100.0;
}

// The standard list's strips: pitch 18, x 10 to 36, from the instrument's first in-plane
// geometry; text stays on black after the fills.
FormulaStripStyle ListStripStyle() {
  return {kPitch, 10, 36, instruments::FirstStandardGeometry(core::CurrentInstrumentModel), 5, RGB(0, 0, 0)};
}

void Strip(gfx::Canvas& dc, const core::AngleSpectra* set, double row) {
  PaintFormulaStrip(dc, set, row, ListStripStyle());
}

// Tests the group boundaries from the lowest up, so the three start constants must ascend; a slot
// from kFlopSlot0 on counts as flop control.
int CategoryOfSlot(int slot) {
  if (slot < core::kMetallicSlot0) return core::kAbsorption;
  if (slot < core::kPearlSlot0) return core::kMetallic;
  if (slot < core::kFlopSlot0) return core::kPearl;
  return core::kFlopControl;
}

// Indexed by category, so the category constants must run from 0 to 3 in the order of this table.
int GroupStart(int category) {
  constexpr int kStart[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
  return kStart[category];
}

std::string ColorantName(int category, int id) { return FormulaColorantName(category, id); }

// The remainder, total and weight lines of a block.
struct SummaryStyle {
  // The strings of this struct become part of a printf-style format in Summary, so a literal
  // percent sign in them would have to be doubled.
  const char* others_prefix;   // up to the colon
  const char* others_percent;  // "%7.2f" or "%7.3f"
  const char* indent;          // before "total" and "Current Weight"
  bool others_addition;        // the forms with the addition column
  bool total_addition;
};

// Needs the sums of the whole block, so it runs after the block's rows. The remainder is not
// stored anywhere; it is what the listed percentages lack to 100.
void Summary(gfx::Canvas& dc, const Shown& shown, const Weights& w, const Sums& sums, const FormulaListBlock& rows,
             const SummaryStyle& style) {
  // A formula that adds up to 100 % leaves no remainder: its sum's round-off must not show as "-0.00".
  double o = 100.0 - sums.p;
  if (std::fabs(o) < 1e-9) o = 0.0;
  double quantity = 0, addition = 0, total = 0;
  // For an added step this is the weight after the addition, while the quantity column still
  // refers to the weight before it.
  const double weight = shown.step < 0 ? w.target : w.current;
  if (shown.step < 0) {
    quantity = o * w.target / 100.0;
  } else if (shown.added) {
    // For an added step the remainder is worked out in weight, not percent. With start 500,
    // current 550, listed quantities of 480 and additions of 42, it shows 20.00 and +8.00, so each
    // column adds up to its own weight.
    quantity = w.start - sums.q;
    addition = w.current - w.start - sums.a;
  } else {
    quantity = o * w.current / 100.0;
  }
  // An added step must sum the printed quantities: its percentages belong to the new formula, its
  // quantities to the previous one, and multiplying the two would mix them.
  total = shown.added ? sums.q : sums.p * weight / 100.0;
  // Joined as format text, so the doubled percent signs stay doubled until Format prints them. The
  // form with the addition column takes three values and the plain form two; the format and its
  // argument list must change together.
  const std::string others =
      std::string(style.others_prefix) + "           Others or Clear " + style.others_percent + "%% %8.2f";
  Text(dc, kLineX, RowY(rows.others_row), kLineColour,
       style.others_addition ? Format((others + " +%8.2f").c_str(), o, quantity, addition)
                             : Format(others.c_str(), o, quantity));
  const std::string indent = style.indent;
  Text(dc, kLineX, RowY(rows.total_row), kTotalColour,
       style.total_addition ? Format((indent + "total %7.3f%% %8.2f +%8.2f").c_str(), sums.p, total, sums.a)
                            : Format((indent + "total %7.3f%% %8.2f").c_str(), sums.p, total));
  Text(dc, kLineX, RowY(rows.weight_row), kTotalColour, Format((indent + "Current Weight %8.2f").c_str(), weight));
}

constexpr const char* kGroupedIndent = "                       ";  // 23 blanks
constexpr const char* kSlotIndent = "                        ";    // 24 blanks

// Draws one block of a fixed layout. Rows come from the table, so an empty slot keeps its line as
// dashes and the rows below never move up.
void GroupedBlock(gfx::Canvas& dc, const core::WorkRecord& work, const Shown& shown, const FormulaListBlock& block) {
  const Weights w = BlockWeights(work, shown, block.weights);
  const bool solid = core::IsSolid(work.CoatType);
  Sums sums;
  dc.SetTextColor(kLineColour);
  for (const FormulaListLine& line : block.lines) {
    const int category = CategoryOfSlot(line.slot);
    // Numbering restarts at 1 in each category, so the same number can appear more than once in a
    // block.
    const int k = line.slot - GroupStart(category) + 1;
    const int id = shown.grouped->Ids[line.slot];
    const double p = shown.grouped->Amounts[line.slot];
    const double a = shown.added ? shown.additions[line.slot] : 0.0;
    const int y = RowY(line.row);
    if (id < 0) {
      Text(dc, kLineX, y, kLineColour,
           shown.added ? Format("%01d:--------------------------   0.000%%     0.00 +    0.00", k)
                       : Format("%01d:--------------------------   0.000%%     0.00", k));
    } else {
      // The previous percentage is looked up by slot, not by colorant id, so the quantity is right
      // only if the colorant held the same slot in the step before.
      const double q = Quantity(shown, w, p, shown.added ? shown.previous_grouped->Amounts[line.slot] : 0.0);
      const std::string name = ColorantName(category, id);
      Text(dc, kLineX, y, kLineColour,
           shown.added ? Format("%01d:%-26s %7.3f%% %8.2f +%8.2f", k, name.c_str(), p, q, a)
                       : Format("%01d:%-26s %7.3f%% %8.2f", k, name.c_str(), p, q));
      sums.p += p;
      sums.q += q;
      // Ids past the tables have a name (the last colorant's) but no strip.
      if (id < core::kColorantSlots) Strip(dc, &FormulaStripSet(category, id, solid), line.row);
    }
    if (shown.added) sums.a += a;
  }
  Summary(dc, shown, w, sums, block, {" :", "%7.2f", kGroupedIndent, shown.added, shown.added});
}

// `slot` leads back to the formula's arrays after sorting, because only these entries are
// reordered and not the formula itself.
struct SlotEntry {
  int slot;
  int key;
  bool placeholder;
};

struct SlotRows {
  int base = 0, top = 0;  // u and t
};

// Unlike the fixed layouts, this list has as many rows as there are used slots. The entries hold
// the base layer first and then the top layer, and the counts u and t mark where each part begins.
SlotRows SlotBlocks(gfx::Canvas& dc, const core::WorkRecord& work, const Shown& shown) {
  const core::SlotFormula& f = *shown.slots;
  std::vector<SlotEntry> entries;
  // The key orders by class and then by id: class 2 with id 15 gives 415. This holds while ids
  // stay below 200.
  for (int i = 0; i < core::kSlotCount; ++i)
    if (f.Ids[i] != -1 && f.Layers[i] == 0) entries.push_back({i, f.Classes[i] * 200 + f.Ids[i], false});
  // Keeps at least one base row, so u is never 0. Its key 0 is below the top layer's 1000 and
  // more, which leaves it first after the sort.
  if (entries.empty()) entries.push_back({0, 0, true});
  const int u = static_cast<int>(entries.size());
  for (int i = 0; i < core::kSlotCount; ++i)
    if (f.Ids[i] != -1 && f.Layers[i] == 1) entries.push_back({i, f.Classes[i] * 200 + f.Ids[i] + 1000, false});
  // Counted before the sort, which is valid because sorting does not move entries across the
  // boundary between the layers.
  const int t = static_cast<int>(entries.size()) - u;
  // Exchange sort by key; keys of 1000 and more keep the top entries after the base ones.
  for (std::size_t i = 0; i + 1 < entries.size(); ++i)
    for (std::size_t j = i + 1; j < entries.size(); ++j)
      if (entries[j].key < entries[i].key) std::swap(entries[i], entries[j]);

  // Without top entries the formula is a single layer and takes the single weight. The top summary
  // is still drawn, with weight 0 and a remainder of 100 %.
  const bool layered = t > 0;
  const Weights base_w = BlockWeights(work, shown, layered ? FormulaBlockWeights::kBase : FormulaBlockWeights::kSingle);
  const Weights top_w = BlockWeights(work, shown, layered ? FormulaBlockWeights::kSingle : FormulaBlockWeights::kNone);
  // Chooses the row form with the addition column, while `shown.added` decides whether there is
  // anything to put in it. A candidate or step 0 of an Append work therefore shows +0.00 on each
  // colorant row.
  const bool append = work.CorrectionType == 1;

  // Draws `count` sorted entries from index `first`, numbering them from 1 again, and adds the
  // drawn ones to the caller's sums. Entries shown as dashes add nothing.
  auto block = [&](int first, int count, int first_row, const Weights& w, Sums& sums) {
    for (int n = 0; n < count; ++n) {
      const SlotEntry& e = entries[first + n];
      const double row = first_row + n;
      const int y = RowY(row);
      const int id = f.Ids[e.slot];
      const int cls = f.Classes[e.slot];
      // The placeholder of an empty base layer is drawn empty: slot 0 may hold a top-layer
      // colorant, which its own block already counts.
      if (e.placeholder || id < 0 || cls > 3) {
        Text(dc, kLineX, y, kLineColour,
             append ? Format("%02d:--------------------------   0.000%%     0.00    +0.00", n + 1)
                    : Format("%02d:--------------------------   0.000%%     0.00", n + 1));
        // A null set paints the strip's area in black.
        if (e.placeholder) Strip(dc, nullptr, row);
        continue;
      }
      const double p = f.Amounts[e.slot];
      const double q = Quantity(shown, w, p, shown.added ? shown.previous_slots->Amounts[e.slot] : 0.0);
      const double a = shown.added ? shown.slot_additions[e.slot] : 0.0;
      const std::string name = ColorantName(cls, id);
      Text(dc, kLineX, y, kLineColour,
           append ? Format("%02d:%-26s %7.3f%% %8.2f +%8.2f", n + 1, name.c_str(), p, q, a)
                  : Format("%02d:%-26s %7.3f%% %8.2f", n + 1, name.c_str(), p, q));
      sums.p += p;
      sums.q += q;
      sums.a += a;
      if (id < core::kColorantSlots) Strip(dc, &FormulaStripSet(cls, id, false), row);
    }
  };
  Sums base_sums, top_sums;
  // The row arithmetic leaves one blank row around each part. With u = 3 and t = 2 the base takes
  // rows 2 to 4 and its summary 6 to 8, the top takes 10 and 11 and its summary 13 to 15.
  block(0, u, 2, base_w, base_sums);
  const FormulaListBlock base_rows{FormulaBlockWeights::kBase, {}, u + 3.0, u + 4.0, u + 5.0};
  Summary(dc, shown, base_w, base_sums, base_rows, {"  :", "%7.2f", kSlotIndent, shown.added, shown.added});
  dc.SetTextColor(kLineColour);
  block(u, t, u + 7, top_w, top_sums);
  const FormulaListBlock top_rows{FormulaBlockWeights::kSingle, {}, u + t + 8.0, u + t + 9.0, u + t + 10.0};
  Summary(dc, shown, top_w, top_sums, top_rows, {"  :", "%7.3f", kSlotIndent, append, append});
  return {u, t};
}

// The candidate number is shown from 1, so CurrentOutput 4 reads "CANDIDATE NO:05". Step 0 is
// marked F and the later steps C1, C2 and so on.
void Header(gfx::Canvas& dc, const core::WorkRecord& work, const Shown& shown, const FormulaListFrame& frame) {
  dc.SetTextColor(RGB(255, 255, 0));
  std::string header = Format("CANDIDATE NO:%02d", core::CurrentOutput + 1);
  if (shown.step == 0) header = "HISTORY   NO:F";
  if (shown.step > 0) header = Format("HISTORY   NO:C%d", shown.step);
  dc.TextOut(18, frame.header_y, header);
  if (!frame.dual_condition) return;
  if (work.DualCondition == 1) Text(dc, 160, 18, RGB(255, 255, 0), "Dual Condition-1");
  if (work.DualCondition == 2) Text(dc, 160, 18, RGB(0, 255, 0), "Dual Condition-2");
}

// Null means that the line is left out, which happens for any type or append mode not listed here.
// AppendMode counts only for type 1.
const char* CorrectionTypeText(const core::WorkRecord& work) {
  switch (work.CorrectionType) {
    case 0:
      return "Correction Type: REMAKE";
    case 1:
      switch (work.AppendMode) {
        case 0:
          return "Correction Type: Append with Limit";
        case 1:
          return "Correction Type: Append without Limit";
        case 2:
          return "Correction Type: Append Up to Limit";
        case 3:
          return "Correction Type: Append Up to Limit with Dump";
        case 4:
          return "Correction Type: Simple Scale Up";
        default:
          return nullptr;
      }
    case 2:
      return "Correction Type: Initial Formula";
    default:
      return nullptr;
  }
}

// Only the correction line moves with the length of the list; the identity, comment and caption
// rows are fixed by the frame or by constants.
void Footer(gfx::Canvas& dc, const core::WorkRecord& work, const Shown& shown, const FormulaListFrame& frame,
            double correction_row, const gfx::Font& caption_font, const FormulaListDisplay& display) {
  if (const char* type = CorrectionTypeText(work)) Text(dc, 18, RowY(correction_row), RGB(240, 240, 30), type);

  // Product ID, product name, colour code, car maker, car maker colour code.
  const std::string texts[5] = {FromField(work.HeaderText3), FromField(work.HeaderText1), FromField(work.HeaderText2),
                                FromField(work.HeaderText4), FromField(work.HeaderText5)};
  dc.SetBkColor(RGB(0, 0, 0));
  // Five lines at 0.9 of the pitch fit above the comment: from row 28.5 the last one is at 32.1,
  // before "Comment:" at 32.9. The text is cut to 24 characters by hand because %-24s only pads.
  for (int k = 0; k < 5; ++k) {
    const std::string label = FromField(core::SettingsBlock.TermCaptions[k]);
    Text(dc, 18, RowY(frame.first_ident_row + 0.9 * k), RGB(160, 160, 160),
         Format("%-20s:%-24s", label.c_str(), texts[k].substr(0, 24).c_str()));
  }
  Text(dc, 18, RowY(32.9), RGB(170, 170, 60), "Comment:");
  // `comment` must point to at least 128 characters, since the span is built from the bare pointer
  // with that fixed length.
  const std::string comment = FromField(std::span<const char>(shown.comment, 128));
  Text(dc, 18, RowY(33.8), RGB(170, 170, 60), comment.substr(0, frame.comment_chars));

  static const char* const kCaptions[5] = {nullptr, "Calculate Work Progress.", "Search Work Progress.",
                                           "Color Diff. Work Progress.", "Simulation Work Progress."};
  // Values outside 1 to 4 print no caption; entry 0 of the table is null and must not reach Text.
  const int wip = display.work_in_progress;
  if (wip < 1 || wip > 4) return;
  // Selected last and not put back here; the RestoreDC in PaintFormulaList undoes it.
  dc.SelectFont(caption_font);
  Text(dc, frame.caption_x, static_cast<int>(34 * kPitch) - frame.caption_lift, RGB(100, 250, 250), kCaptions[wip]);
}

}  // namespace

// Hands out a reference, either to the live table row or to one static empty record, so callers
// need no null test. The ids of the empty record must be -1, because a zeroed record would list
// colorant 0 in each slot, and its mark of -1 makes FormulaListCoatCode fall back to the work's
// coat type.
const core::OutputRecord& ShownCandidateRecord() {
  static const core::OutputRecord kNone = [] {
    core::OutputRecord o{};
    std::fill(std::begin(o.Formula.Ids), std::end(o.Formula.Ids), -1);
    std::fill(std::begin(o.Slots.Ids), std::end(o.Slots.Ids), std::int16_t{-1});
    std::fill(std::begin(o.ExtraIds), std::end(o.ExtraIds), std::int16_t{-1});
    o.OutputMark1 = -1;
    return o;
  }();
  const int c = core::CurrentOutput;
  return c >= 0 && c < core::kOutputCount ? core::OutputTable[c] : kNone;
}

// Clamps both indices, so an id past the table yields the last name and a negative one the first.
// The list filters out negative ids before asking.
std::string FormulaColorantName(int category, int id) {
  return FromField(core::ColorantName[std::clamp(category, 0, core::kColorantCategories - 1)]
                                     [std::clamp(id, 0, core::kColorantSlots - 1)]);
}

// The id is used as an index without clamping, so callers must keep it within 0 to kColorantSlots
// - 1, as the list does before each strip. `solid` matters for the absorption category alone, and
// a category that is not named here falls to the last table.
const core::AngleSpectra& FormulaStripSet(int category, int id, bool solid) {
  switch (category) {
    case core::kAbsorption:
      return solid ? core::ClStepSpectraW[id][2] : core::ClLevelSpectraW[id][0];
    case core::kMetallic:
      return core::EmLevelSpectraW[id][0];
    case core::kPearl:
      return core::EpLevelSpectraW[id][1];
    default:
      return core::FfLevelSpectraW[id][0];
  }
}

// From the third geometry up to the first, back, and down to the fifth, over the upper three
// quarters of the row.
void PaintFormulaStrip(gfx::Canvas& dc, const core::AngleSpectra* set, double row, const FormulaStripStyle& style) {
  // Bounded by the 31 places of the curve that is filled below; bands beyond the count stay 0
  // there.
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  const int measured = std::clamp(style.geometries, 0, 5);
  // Starts black, and stays black throughout when `set` is null or no geometry is measured.
  int colour[5][3] = {};
  for (int i = 0; i < measured && set; ++i) {
    core::Spectrum31 curve{};
    std::copy_n((*set)[style.first_geometry + i].begin(), bands, curve.begin());
    core::SpectrumToDisplayRGB(curve.data(), colour[i]);
  }
  // Geometries the instrument lacks repeat its last one: the colorant's files hold nothing
  // there, and black bands would read as a flop the colorant does not have.
  for (int i = std::max(measured, 1); i < 5; ++i) std::copy_n(colour[i - 1], 3, colour[i]);
  // Pairs of geometry indices that the colour runs between, ten steps to a pair. Step 25 lies in
  // the third pair, halfway from geometry 0 to geometry 1. A style that brings its own table must
  // supply six pairs with indices 0 to 4.
  constexpr int kOutward[6][2] = {{2, 1}, {1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}};
  const int(*segments)[2] = style.segments ? style.segments : kOutward;
  for (int i = 0; i < 60; ++i) {
    const int t = i % 10;
    const int* from = colour[segments[i / 10][0]];
    const int* to = colour[segments[i / 10][1]];
    int c[3];
    for (int k = 0; k < 3; ++k) c[k] = static_cast<int>(from[k] * (10 - t) / 10.0 + to[k] * t / 10.0);
    // Both branches compute the same edge, but truncating a float or a double product can give
    // different pixels, so the style's choice has to be kept.
    const auto edge = [&](int k) {
      if (!style.single_precision) return static_cast<int>(style.pitch * (row + k / double(style.steps_per_row)));
      return static_cast<int>(
          static_cast<float>(style.pitch) *
          (static_cast<float>(row) + static_cast<float>(k) / static_cast<float>(style.steps_per_row)));
    };
    // The lower edge of one step is computed just like the upper edge of the next, so rounding
    // leaves no gaps. At a pitch of 18 the 60 steps share fewer than 14 pixels, and many of the
    // rectangles are empty.
    const int y0 = edge(i) + style.top;
    const int y1 = edge(i + 1) + style.top;
    dc.FillSolidRect(gfx::Rect{style.left, y0, style.right, y1}, RGB(c[0], c[1], c[2]));
  }
  dc.SetBkColor(style.background);  // the fills leave their colour as the text background
}

// A history step follows the work's coat type, while a candidate can carry its own code in
// OutputMark1.
int FormulaListCoatCode(int work) {
  const int coat = work >= 0 && work < core::kWorkCount ? core::WorkTable[work].CoatType : -1;
  if (ShowsStep()) return coat;
  const core::OutputRecord& o = CandidateRow();
  // A first predicted value of exactly 0 is taken as a record without a prediction, whose mark is
  // then ignored.
  if (o.PredictedSpectra[0][0] == 0.0 || o.OutputMark1 == -1) return coat;
  return o.OutputMark1;
}

namespace {
// The list draws this two-coat type in the candy layout, as the candy variant's.
constexpr int kCandyListedTwoCoat = 1;
}  // namespace

// The candy test comes first so that code 1 gets the candy layout whatever the later tests would
// say of it. Null tells the caller to try the slot list.
const FormulaListLayout* GroupedFormulaListLayout(int coat_code) {
  if (core::IsCandy(coat_code) || coat_code == kCandyListedTwoCoat) return &kCandyFormulaList;
  if (core::IsSingleLayerGrouped(coat_code)) return &kTwoCoatFormulaList;
  if (core::IsThreeCoat(coat_code)) return &kThreeCoatFormulaList;
  return nullptr;
}

bool IsSlotFormulaListCode(int coat_code) { return core::IsSlotCoatType(coat_code); }

// Returns false before touching the canvas when the work is out of range or its code has no list,
// so the old picture then stays.
bool PaintFormulaList(gfx::Canvas& dc, gfx::Size client, int work, const FormulaListDisplay& display) {
  if (work < 0 || work >= core::kWorkCount) return false;
  const int code = FormulaListCoatCode(work);
  const FormulaListLayout* grouped = GroupedFormulaListLayout(code);
  if (!grouped && !IsSlotFormulaListCode(code)) return false;
  const FormulaListFrame& frame = grouped ? grouped->frame : kSlotFormulaListFrame;

  // Fonts, colours and modes set from here on are undone by RestoreDC, which has to run before the
  // two local fonts go out of scope while still selected.
  const int saved = dc.SaveDC();
  const gfx::Font font_a = PanelFont(14);
  const gfx::Font font_b = PanelFont(frame.caption_font);
  dc.SelectFont(font_a);
  dc.FillSolidRect(gfx::Rect{0, 0, client.cx, client.cy}, RGB(0, 0, 0));
  // Opaque text fills its own background, so the background colour must be black whenever a row is
  // written; PaintFormulaStrip sets it again after its fills.
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(RGB(0, 0, 0));
  dc.SetTextColor(RGB(255, 255, 0));

  const core::WorkRecord& record = core::WorkTable[work];
  const Shown shown = ShownFormula(record);
  Header(dc, record, shown, frame);
  double correction_row = 0;
  if (grouped) {
    for (const FormulaListBlock& block : grouped->blocks) GroupedBlock(dc, record, shown, block);
    correction_row = grouped->correction_row;
  } else {
    const SlotRows rows = SlotBlocks(dc, record, shown);
    // Two rows below the weight line of the top block, which is at u + t + 10.
    correction_row = rows.base + rows.top + 12;
  }
  Footer(dc, record, shown, frame, correction_row, font_b, display);
  dc.RestoreDC(saved);
  return true;
}

// Draws nothing if the panel yields no canvas, and does not report whether a list was painted.
void DrawFormulaList(platform::ui::Window panel, int work, const FormulaListDisplay& display) {
  const gfx::Rect client = panel.GetClientRect();
  if (auto dc = panel.GetDC()) PaintFormulaList(*dc, {client.Width(), client.Height()}, work, display);
}

}  // namespace gui::panels
