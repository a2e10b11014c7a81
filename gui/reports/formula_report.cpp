/*
 * Turns the current trial, or the computed output when no trial is selected, into the text lines,
 * colour chips and rule rows of the printed formula. The sample is resolved first, then the coat
 * type picks a builder, which reads batch totals, writes slot lines while summing them, and closes
 * with the totals. Positions are page rows, not coordinates, and nothing is drawn here. The sample
 * points into the shared history and output tables, and correction steps also read earlier history
 * records, so those tables must not change between resolving a sample and building its block.
 */
#include "gui/reports/formula_report.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/illuminant_file.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/recipe/job_fields.h"
#include "platform/text/text.h"

namespace gui::reports {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

// The rows are fixed page positions and the single-layer builder relies on them: its list of ruled
// rows names each slot row again, and its Others line stands at row 29, below the last group.
// Moving a group means changing both.
constexpr FormulaGroup kTwoCoatGroups[] = {
    {"  Absorption:", 6, 0, 6, core::kAbsorption, 0},
    {"  Effects:", 14, core::kMetallicSlot0, 3, core::kMetallic, 0},
    {"  Pearl:", 19, core::kPearlSlot0, 3, core::kPearl, 0},
    {"  Flop Agents:", 24, core::kFlopSlot0, 3, core::kFlopControl, 0},
};
// Both coats share one slot array, split here: absorption slots 0 to 3 and flop slot 0 are the
// base coat, the rest the top coat. The gap between rows 12 and 19 holds the base coat's totals,
// up to five lines in the addition layout.
constexpr FormulaGroup kThreeCoatGroups[] = {
    {"Base Coat  Absorption Pigment", 6, 0, 4, core::kAbsorption, 0},
    {"Base Coat  White", 11, core::kFlopSlot0, 1, core::kFlopControl, 0},
    {"Top Coat  Absorption Pigment", 19, 4, 2, core::kAbsorption, 1},
    {"Top Coat  Metallic", 22, core::kMetallicSlot0, 3, core::kMetallic, 1},
    {"Top Coat  Pearl", 26, core::kPearlSlot0, 3, core::kPearl, 1},
    {"Top Coat  Flop Control Agents:", 30, core::kFlopSlot0 + 1, 2, core::kFlopControl, 1},
};
// The base coat ends at row 21, and its totals may reach row 26 before the top coat starts at 28.
constexpr FormulaGroup kCandyGroups[] = {
    {"Base Coat  Absorption Pigment", 6, 0, 4, core::kAbsorption, 0},
    {"Base Coat  Metallic", 11, core::kMetallicSlot0, 3, core::kMetallic, 0},
    {"Base Coat  Pearl", 15, core::kPearlSlot0, 3, core::kPearl, 0},
    {"Base Coat  Flop Control Agents:", 19, core::kFlopSlot0, 2, core::kFlopControl, 0},
    {"Top Coat  Absorption Pigment", 28, 4, 2, core::kAbsorption, 1},
    {"Top Coat  Flop Control Agent", 31, core::kFlopSlot0 + 2, 1, core::kFlopControl, 1},
};

std::string ColorantLabel(int category, int id) {
  // A category of -1 or an empty slot's id gives an empty label instead of an index outside the
  // name table.
  if (category < 0 || category >= core::kColorantCategories || id < 0 || id >= core::kColorantSlots) return {};
  std::string name = platform::text::FromField(core::ColorantName[category][id]);
  const auto first = name.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  name = name.substr(first, name.find_last_not_of(" \t\r\n") - first + 1);
  return name;
}

// "%-26.26s" on UTF-8: cut on a character boundary, padded to 26 bytes.
std::string Name26(const std::string& name) {
  // If byte 26 falls inside a two-byte character, the cut is at 25 and one blank is added, so the
  // numbers after the name start at the same byte. `max` keeps the resize from shortening the
  // text.
  std::string cut = name.substr(0, platform::text::FitOnBoundary(name, 26));
  cut.resize(std::max<std::size_t>(cut.size(), 26), ' ');
  return cut;
}

// The batch totals of one block: before, after and the addition between them.
struct Totals {
  // Before, after and addition, where a is b1 - b0.
  double b0 = 0, b1 = 0, a = 0;
  // What a slot's percent weighs against: in the addition layout the batch already mixed; in
  // the plain layout the batch made whole, the one Others, C.A.M and Total print. A remake
  // step keeps no weight before adding (its before and after are the same batch), so its
  // before-total is 0 and would weigh every colorant at nothing.
  double Basis(bool addition) const { return addition ? b0 : b1; }
};
// `base_set` selects the base coat's weights instead of the ordinary ones. Without a correction, t
// <= 0, nothing has been added: before and after are both the batch size and a is 0. Otherwise
// they come from the history record, for example 500 before and 530 after give 30 to add.
Totals BlockTotals(const core::WorkRecord& w, int t, bool base_set) {
  Totals s;
  // The engine's accessors take a non-const record, so constness is cast away for the calls.
  auto& work = const_cast<core::WorkRecord&>(w);
  if (t <= 0) {
    s.b0 = s.b1 = base_set ? engine::BaseBatchSize(work) : engine::BatchSize(work);
  } else {
    auto& h = core::HistoryTable[t];
    s.b0 = base_set ? engine::BaseWeightBeforeAdding(h) : engine::WeightBeforeAdding(h);
    s.b1 = base_set ? engine::BaseFinalWeight(h) : engine::FinalWeight(h);
  }
  s.a = s.b1 - s.b0;
  return s;
}

// Running percent, weight and addition of the slots written so far; Others is what they leave of
// the batch.
struct Sums {
  double p = 0, w = 0, d = 0;
};

// One slot line in the block's layout; `wide` is the two-coat page's %8.2f weight column.
std::string SlotLine(int number, const std::string* name, double p, double w, double d, bool addition, bool wide) {
  if (name == nullptr) {
    // An empty slot still gets a line, in the same widths as a filled one. The dashes are an
    // argument and not a format string, so their percent sign is not doubled.
    const char* dashes = "--------------------------   0.000(%)";
    std::string line = Format("        %02d: %s", number, dashes);
    line += wide ? "     0.00" : "    0.00";
    if (addition) line += " +   0.00";
    return line;
  }
  std::string line = Format("        %02d: %s %7.3f(%%) ", number, Name26(*name).c_str(), p);
  line += Format(wide ? "%8.2f" : "%7.2f", w);
  if (addition) line += Format(" +%7.2f", d);
  return line;
}

std::string TotalsLine(const char* label, double p, double w, double d, bool addition, bool wide) {
  std::string line = Format("  %-8s:                            %7.3f(%%) ", label, p);
  line += Format(wide ? "%8.2f" : "%7.2f", w);
  if (addition) line += Format(" +%7.2f", d);
  return line;
}
// The batch after the addition, in brackets on a line of its own below the total.
std::string NewTotalLine(double v, bool wide) {
  return Format(wide ? "          :                                      (%8.2f)"
                     : "          :                                      (%7.2f)",
                v);
}

// Collects the lines, chips and rules of one block and settles the layout once for all of them.
class BlockWriter {
 public:
  // The addition layout needs a correction of type 1 and a trial of at least 1, so wherever
  // `addition_` is true there is an earlier trial to read.
  BlockWriter(const core::WorkRecord& w, const ReportSample& s)
      : w_(w), s_(s), t_(s.trial), addition_(w.CorrectionType == 1 && s.trial >= 1) {}

  // The slot lines of a grouped-formula group; the previous amounts come from `previous`.
  void Group(const FormulaGroup& g, const core::GroupedFormula* previous, const Totals& totals, Sums& sums, bool wide) {
    out.lines.push_back({g.heading_row, g.heading});
    for (int i = 0; i < g.slots; ++i) {
      const int slot = g.first_slot + i, row = g.heading_row + 1 + i;
      const int id = s_.formula->Ids[slot];
      const double p = s_.formula->Amounts[slot];
      const double q = previous != nullptr ? previous->Amounts[slot] : p;
      // In the addition layout this is what the pot already holds: the earlier percent of the
      // weight before adding, so 12 percent of 500 is 60, and `d` is printed beside it. In the
      // plain layout it is the current percent of the whole batch.
      const double weight = (addition_ ? q : p) * totals.Basis(addition_) / 100.0;
      const double d = addition_ ? engine::GroupedAdditions(core::HistoryTable[t_])[slot] : 0.0;
      const std::string name = ColorantLabel(g.category, id);
      // An id of -1 selects the dashed line; the row is used up either way, which keeps the groups
      // at their fixed places.
      out.lines.push_back({row, SlotLine(i + 1, id == -1 ? nullptr : &name, p, weight, d, addition_, wide)});
      // Pearls show their second reflectance set, the other categories the first.
      if (id != -1) out.chips.push_back({row, g.category, id, g.category == core::kPearl ? 1 : 0});
      sums.p += p;
      sums.w += weight;
      sums.d += d;
    }
  }

  // Others, C.A.M, Total, the new total of the addition layout and the Target line from row `r`.
  int Totals3(int r, const Totals& t, const Sums& s, bool wide, const std::string& target) {
    if (addition_) {
      // Others is the remainder in each column: slots summing to 40 percent, 200 and 12, in a
      // batch of 500 with 30 added, leave 60 percent, 300 and 18.
      out.lines.push_back({r++, TotalsLine("Others", 100 - s.p, t.b0 - s.w, t.a - s.d, true, wide)});
      out.lines.push_back({r++, TotalsLine("C.A.M", s.p, s.w, s.d, true, wide)});
      out.lines.push_back({r++, TotalsLine("Total", 100, t.b0, t.a, true, wide)});
      out.lines.push_back({r++, NewTotalLine(t.b0 + t.a, wide)});
    } else {
      out.lines.push_back({r++, TotalsLine("Others", 100 - s.p, t.b1 - s.w, 0, false, wide)});
      out.lines.push_back({r++, TotalsLine("C.A.M", s.p, t.b1 * s.p / 100, 0, false, wide)});
      out.lines.push_back({r++, TotalsLine("Total", 100, t.b1, 0, false, wide)});
    }
    out.lines.push_back({r, target});
    // Returns the row of the Target line, so a caller can continue below it whichever layout was
    // printed. Starting from row 13 it is 16 in the plain layout and 17 with additions.
    return r;
  }

  // Both are references, so the record and the sample must outlive the writer.
  const core::WorkRecord& w_;
  const ReportSample& s_;
  int t_;
  bool addition_;
  FormulaBlock out;
};

std::string TargetLine(const core::WorkRecord& w, double weight) {
  return Format("  Target  :                            %7.3f(%%) %7.2f",
                engine::JobRatioPercent(const_cast<core::WorkRecord&>(w)), weight);
}
// The top coat's target has a weight but no percentage.
std::string TopTargetLine(const core::WorkRecord& w) {
  return Format("  Target  :                                       %7.2f",
                engine::BatchSize(const_cast<core::WorkRecord&>(w)));
}

FormulaBlock TwoCoatBlock(const core::WorkRecord& w, const ReportSample& s) {
  BlockWriter b(w, s);
  auto& work = const_cast<core::WorkRecord&>(w);
  const Totals totals = BlockTotals(w, s.trial, false);
  const core::GroupedFormula* previous = nullptr;
  // With a correction basis of 1 the earlier amounts are those of the trial just before; otherwise
  // they are those of trial 0. The extra materials below follow the same choice.
  if (b.addition_) previous = &core::HistoryTable[engine::CorrectionBasis(work) == 1 ? s.trial - 1 : 0].Formula;
  Sums sums;
  for (const FormulaGroup& g : kTwoCoatGroups) b.Group(g, previous, totals, sums, true);

  int r = 29;
  // Without extra materials Others is one line holding the remainder; with them it becomes a
  // heading and the materials are listed under it.
  if (s.extra_ids == nullptr || s.extra_ids[0] == -1) {
    const double rest = 100 - sums.p;
    b.out.lines.push_back({29, b.addition_
                                   ? TotalsLine("Others", rest, totals.b0 - sums.w, totals.a - sums.d, true, true)
                                   : TotalsLine("Others", rest, rest * totals.b1 / 100, 0, false, true)});
  } else {
    b.out.lines.push_back({29, b.addition_ ? "  Others  :" : "  Others:"});
    const core::HistoryRecord* prev_trial =
        b.addition_ ? &core::HistoryTable[engine::CorrectionBasis(work) == 1 ? s.trial - 1 : 0] : nullptr;
    int n = 0;
    // The list ends at the first -1 or when the array is full.
    while (n < core::kExtraMaterials && s.extra_ids[n] != -1) {
      const double p = s.extra_amounts[n];
      const double q = prev_trial != nullptr ? prev_trial->ExtraAmounts[n] : p;
      const double d = b.addition_ ? engine::AdditiveAdditions(core::HistoryTable[s.trial])[n] : 0.0;
      // Extra materials take their names from the flop control category.
      const std::string name = ColorantLabel(core::kFlopControl, s.extra_ids[n]);
      b.out.lines.push_back(
          {30 + n, SlotLine(n + 1, &name, p, q * totals.Basis(b.addition_) / 100, d, b.addition_, true)});
      // The extras are not added to `sums`, so the C.A.M line covers the colorant groups alone.
      ++n;
    }
    // Two extras fill rows 30 and 31 and set r to 32; as the totals start at r + 1, row 32 stays
    // blank.
    r = 30 + n;
  }
  const double target_weight = engine::BatchSize(work);
  if (b.addition_) {
    b.out.lines.push_back({r + 1, TotalsLine("C.A.M", sums.p, sums.w, sums.d, true, true)});
    b.out.lines.push_back({r + 2, TotalsLine("Total", 100, totals.b0, totals.a, true, true)});
    b.out.lines.push_back({r + 3, NewTotalLine(totals.b0 + totals.a, true)});
    b.out.lines.push_back({r + 4, Format("  Target  :                            %7.3f(%%) %8.2f",
                                         engine::JobRatioPercent(work), target_weight)});
  } else {
    b.out.lines.push_back({r + 1, TotalsLine("C.A.M", sums.p, totals.b1 * sums.p / 100, 0, false, true)});
    b.out.lines.push_back({r + 2, TotalsLine("Total", 100, totals.b1, 0, false, true)});
    b.out.lines.push_back({r + 3, Format("  Target  :                            %7.3f(%%) %8.2f",
                                         engine::JobRatioPercent(work), target_weight)});
  }
  // The slot rows of the four groups, then three rows from the Others line on, whether or not
  // extras are listed there.
  for (int row : {7, 8, 9, 10, 11, 12, 15, 16, 17, 20, 21, 22, 25, 26, 27, 29, 30, 31}) b.out.rules.push_back(row);
  return b.out;
}

// Three-coat and candy: a base and a top coat block of fixed groups. Both weigh the base
// coat with the base-coat totals and the top coat with the first ones, as the correction does.
FormulaBlock TwoLayerGroupedBlock(const core::WorkRecord& w, const ReportSample& s,
                                  std::span<const FormulaGroup> groups) {
  BlockWriter b(w, s);
  // Here the earlier amounts come from the trial just before, without asking for the correction
  // basis.
  const core::GroupedFormula* previous = b.addition_ ? &core::HistoryTable[s.trial - 1].Formula : nullptr;
  for (int coat = 0; coat < 2; ++coat) {
    const Totals totals = BlockTotals(w, s.trial, coat == 0);
    Sums sums;
    int last = 0;
    for (const FormulaGroup& g : groups) {
      if (g.coat != coat) continue;
      b.Group(g, previous, totals, sums, false);
      for (int i = 0; i < g.slots; ++i) b.out.rules.push_back(g.heading_row + 1 + i);
      // Ends as the last row of the coat's last group, so the groups of a coat must be listed in
      // rising row order.
      last = g.heading_row + g.slots;
    }
    const std::string target =
        coat == 0 ? TargetLine(w, engine::BatchSize(const_cast<core::WorkRecord&>(w))) : TopTargetLine(w);
    // The returned row is not needed, because the top coat's rows are fixed by the table.
    b.Totals3(last + 1, totals, sums, false, target);
    for (int k = 1; k <= 4; ++k) b.out.rules.push_back(last + k);
  }
  return b.out;
}

// Lists the filled slots one after another, so rows depend on the formula and not on a table.
FormulaBlock MultiLayerBlock(const core::WorkRecord& w, const ReportSample& s) {
  BlockWriter b(w, s);
  const core::SlotFormula& f = *s.slots;
  bool two_layer = false;
  // A filled slot on layer 1 makes it a two-layer job. With one layer the ordinary batch totals
  // are used, not the base coat's.
  for (int k = 0; k < core::kSlotCount; ++k) two_layer = two_layer || (f.Ids[k] != -1 && f.Layers[k] == 1);
  const core::SlotFormula* previous = b.addition_ ? &core::HistoryTable[s.trial - 1].Slots : nullptr;
  int row = 6;
  for (int layer = 0; layer < (two_layer ? 2 : 1); ++layer) {
    const Totals totals = BlockTotals(w, s.trial, two_layer && layer == 0);
    b.out.lines.push_back({row, layer == 0 ? "Base Coat" : "Top Coat"});
    ++row;
    Sums sums;
    for (int k = 0; k < core::kSlotCount; ++k) {
      // Empty slots take no row here, but the printed number is still the slot's own, so numbers
      // may skip.
      if (f.Ids[k] == -1 || f.Layers[k] != layer) continue;
      const double p = f.Amounts[k];
      const double q = previous != nullptr ? previous->Amounts[k] : p;
      const double weight = (b.addition_ ? q : p) * totals.Basis(b.addition_) / 100.0;
      const double d = b.addition_ ? engine::SlotAdditions(core::HistoryTable[s.trial])[k] : 0.0;
      // A class outside the known categories becomes -1: the line is printed with a blank name and
      // gets no chip.
      const int category = f.Classes[k] < core::kColorantCategories ? f.Classes[k] : -1;
      const std::string name = ColorantLabel(category, f.Ids[k]);
      b.out.lines.push_back({row, SlotLine(k + 1, &name, p, weight, d, b.addition_, false)});
      if (category >= 0) b.out.chips.push_back({row, category, f.Ids[k], 0});
      b.out.rules.push_back(row);
      sums.p += p;
      sums.w += weight;
      sums.d += d;
      ++row;
    }
    auto& work = const_cast<core::WorkRecord&>(w);
    const std::string target = layer == 1
                                   ? TopTargetLine(w)
                                   : TargetLine(w, two_layer ? engine::BaseBatchSize(work) : engine::BatchSize(work));
    for (int k = 1; k <= 4; ++k) b.out.rules.push_back(row + k);
    // Three slots fill rows 7 to 9, the totals begin at 11 after a blank row, Target stands at 14
    // in the plain layout, and the next coat's heading goes to 16.
    row = b.Totals3(row + 1, totals, sums, false, target) + 2;
  }
  return b.out;
}

}  // namespace

// Gives other code the same tables the page is built from; coat types without fixed groups get an
// empty list.
std::vector<FormulaGroup> FormulaGroups(int coat_type) {
  if (core::IsSingleLayerGrouped(coat_type)) return {std::begin(kTwoCoatGroups), std::end(kTwoCoatGroups)};
  if (core::IsThreeCoat(coat_type)) return {std::begin(kThreeCoatGroups), std::end(kThreeCoatGroups)};
  if (core::IsCandy(coat_type)) return {std::begin(kCandyGroups), std::end(kCandyGroups)};
  return {};
}

std::optional<ReportSample> CurrentReportSample() {
  ReportSample s;
  s.trial = core::CurrentHistoryStep;
  // A selected history step takes precedence over the output; an index outside the table falls
  // through to the output below.
  if (s.trial >= 0 && s.trial < core::kHistorySteps) {
    const core::HistoryRecord& h = core::HistoryTable[s.trial];
    s.formula = &h.Formula;
    s.slots = &h.Slots;
    s.extra_ids = h.ExtraIds;
    s.extra_amounts = h.ExtraAmounts;
    s.spectra = &h.TrialSpectra;
    s.texture = h.TextureValues;
    return s;
  }
  // -1 marks a sample that is no trial: it gets the plain layout and the job's own batch size.
  s.trial = -1;
  if (core::CurrentOutput < 0 || core::CurrentOutput >= core::kOutputCount) return std::nullopt;
  const core::OutputRecord& o = core::OutputTable[core::CurrentOutput];
  s.formula = &o.Formula;
  s.slots = &o.Slots;
  s.extra_ids = o.ExtraIds;
  s.extra_amounts = o.ExtraAmounts;
  s.spectra = &o.PredictedSpectra;
  s.texture = o.TextureValues;
  return s;
}

// A coat type that matches none of the tests gives an empty block, so the page prints without a
// formula.
FormulaBlock BuildFormulaBlock(const core::WorkRecord& work, const ReportSample& sample) {
  const int coat = work.CoatType;
  if (core::IsSingleLayerGrouped(coat)) return TwoCoatBlock(work, sample);
  if (core::IsThreeCoat(coat)) return TwoLayerGroupedBlock(work, sample, kThreeCoatGroups);
  if (core::IsCandy(coat)) return TwoLayerGroupedBlock(work, sample, kCandyGroups);
  if (core::IsWorkSlotCoatType(coat)) return MultiLayerBlock(work, sample);
  return {};
}

}  // namespace gui::reports
