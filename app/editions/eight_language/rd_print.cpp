/*
 * Prints the shown formula in two stages: BuildRdPrintSheet reads the global work, history and
 * candidate tables into a plain list of text lines and bars, and DrawRdPrintSheet puts that list
 * on a canvas. Lines and bars are tied together by row number alone. While building, a Builder
 * keeps the running row, and the coat type decides whether one combined body or two coat blocks
 * are written. OnPrintOut writes the formulation text first and then prints the page.
 */
#include "app/editions/eight_language/rd_print.h"

#include <algorithm>
#include <ctime>
#include <string>

#include "app/editions/eight_language/rd_policy.h"
#include "app/editions/eight_language/rd_window.h"
#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/exchange/formula_exchange.h"
#include "engine/recipe/job_fields.h"
#include "gui/panels/formula_list_panel.h"
#include "platform/text/rounded_zero.h"
#include "platform/text/text.h"

namespace app::rd {

using app::RdCoatKind;

namespace {

using platform::text::Format;

// Indexed by kTitleFont and kBodyFont, so the order must match those constants.
constexpr TwipsSheetFont kFonts[2] = {{"Dotum", 400, 100}, {"MS Gothic", 280, 80}};
constexpr int kHeadX = 1000, kLineX = 1500;
constexpr const char* kSeparator = "_____________________________________________";

// One printable entry of the shown formula.
struct Entry {
  int category;  // 0..3, additives 3
  int id;
  double percent;
  // SlotEntries leaves this at 0 even for a history step, so slot layouts must take their grams
  // from the percentage.
  double addition;  // the step's addition in grams (0 for a candidate)
  bool additive;
};

// Appends to a sheet owned by the caller, which must outlive the builder. Head writes at the row
// it is given and leaves the counter alone, while Line writes at the running row and advances it.
// Bar therefore has to come before the Line it belongs to.
class Builder {
 public:
  explicit Builder(RdPrintSheet& sheet) : s_(sheet) {}
  void Head(int row, const std::string& text, int font = kBodyFont) { s_.lines.push_back({row, kHeadX, font, text}); }
  void Line(const std::string& text) { s_.lines.push_back({row_++, kLineX, kBodyFont, text}); }
  void Separator() { Head(row_++, kSeparator); }
  void Skip() { ++row_; }
  // A line with a bar position: colorant lines store theirs, binder and other lines take one.
  // An id outside the colorant tables (a damaged record) gets no bar.
  void Bar(int category, int id) {
    // The position is counted even when no bar is stored: 14 colorants and a binder use up all 15,
    // and a line after them gets none.
    if (bar_positions_++ < kPrintBars && category >= 0 && id >= 0 && id < core::kColorantSlots)
      s_.bars.push_back({row_, category, id});
  }
  // Returned by reference so that CoatBlock can place a heading and advance the row in one step.
  int& Row() { return row_; }

 private:
  RdPrintSheet& s_;
  // The body starts below the header, which uses the fixed rows 2, 4 and 5.
  int row_ = 9;
  int bar_positions_ = 0;
};

// The candidate is filled in even when a step is shown, so readers must test step first.
struct Shown {
  core::WorkRecord* work;
  core::HistoryRecord* step;  // nullptr for a candidate
  const core::OutputRecord* candidate;
  int trial;
  double batch;  // WorkBatchAmount or the step's batch total
};

// Ranges are half-open and are read in the order given, which becomes the print order. The
// category follows from the slot's position, not from a stored field, and an id of -1 marks an
// empty slot.
std::vector<Entry> GroupedEntries(const Shown& s, std::initializer_list<std::pair<int, int>> ranges) {
  const core::GroupedFormula& f = s.step ? s.step->Formula : s.candidate->Formula;
  std::vector<Entry> out;
  for (auto [from, to] : ranges)
    for (int slot = from; slot < to; ++slot) {
      if (f.Ids[slot] == -1) continue;
      const int category = slot < core::kMetallicSlot0 ? 0
                           : slot < core::kPearlSlot0  ? 1
                           : slot < core::kFlopSlot0   ? 2
                                                       : 3;
      const double addition = s.step ? engine::GroupedAdditions(*s.step)[slot] : 0.0;
      out.push_back({category, f.Ids[slot], f.Amounts[slot], addition, false});
    }
  return out;
}

std::vector<Entry> AdditiveEntries(const Shown& s) {
  const std::int16_t* ids = s.step ? s.step->ExtraIds : s.candidate->ExtraIds;
  const float* amounts = s.step ? s.step->ExtraAmounts : s.candidate->ExtraAmounts;
  std::vector<Entry> out;
  for (int k = 0; k < core::kExtraMaterials; ++k)
    if (ids[k] != -1)
      out.push_back({3, ids[k], amounts[k], s.step ? engine::AdditiveAdditions(*s.step)[k] : 0.0, true});
  return out;
}

// Layer 0 is the first coat and every other value counts as the second, so no filled slot is lost
// between the two calls. The class is clamped to 0..3 to give a usable category.
std::vector<Entry> SlotEntries(const Shown& s, bool first_layer) {
  const core::SlotFormula& f = s.step ? s.step->Slots : s.candidate->Slots;
  std::vector<Entry> out;
  for (int k = 0; k < core::kSlotCount; ++k)
    if (f.Ids[k] != -1 && (f.Layers[k] == 0) == first_layer)
      out.push_back({std::clamp<int>(f.Classes[k], 0, 3), f.Ids[k], f.Amounts[k], 0.0, false});
  return out;
}

std::string Name(const Entry& e) { return gui::panels::FormulaColorantName(e.category, e.id); }

// Coat types 0 to 3.
void TwoCoatBody(Builder& b, const Shown& s, int edition) {
  // A candidate of a remake work is not a remake here: it has no step to take additions from.
  const bool remake = s.step && RdCoatKind(edition, s.work->CoatType, s.work->CorrectionType) == 3;
  const bool plant = rd::RdPolicyFor(edition).prints_two_coat_additives;
  std::vector<Entry> entries = GroupedEntries(s, {{0, core::kMetallicSlot0},
                                                  {core::kMetallicSlot0, core::kPearlSlot0},
                                                  {core::kPearlSlot0, core::kFlopSlot0},
                                                  {core::kFlopSlot0, core::kGroupedSlots}});
  if (plant)
    for (const Entry& e : AdditiveEntries(s)) entries.push_back(e);
  b.Separator();
  int number = 1;
  double percent = 0.0, grams_sum = 0.0, additions = 0.0;
  for (const Entry& e : entries) {
    double grams = e.percent * s.batch / 100.0;
    // These corrections list what is to be added instead of the share of the batch. Otherwise 12.5
    // percent of a 400 g batch prints as 50 g.
    if (s.step && (remake || (plant && s.trial >= 1))) grams = e.addition;
    percent += e.percent;
    grams_sum += grams;
    additions += e.addition;
    b.Bar(e.category, e.id);
    b.Line(plant ? Format("  %02d : %-20s  %9.2f   ", number++, Name(e).c_str(), grams)
                 : Format("  %02d : %-20s  %8.2f(G)", number++, Name(e).c_str(), grams));
  }
  const double work_batch = engine::BatchSize(*s.work);
  if (!plant) {
    // The binder is the rest up to 100 percent: colorants of 92 percent in a 500 g batch leave 40
    // g. A remake's lines are additions, so its binder comes from the step's weights instead.
    const double binder = remake ? engine::OtherMaterialsWeight(*s.step) : (100.0 - percent) * s.batch / 100.0;
    // Category -1 stores no bar but still uses a position.
    b.Bar(-1, 0);
    b.Line(Format("  %02d : %-20s  %8.2f(G)", number++, "BINDER", platform::text::RoundedZero(binder, 2)));
    b.Separator();
    // Outside a remake the colorants and the remainder add up to the batch; a remake's additions
    // need not, so the batch is printed directly.
    b.Line(Format("                     Total   %8.2f(G)", remake ? s.batch : grams_sum + binder));
    b.Line(Format("            Current Weight   %8.2f(G)", s.batch));
    return;
  }
  // The plant's weights: a candidate and a remade correction start again from the work's batch.
  const bool from_work = !s.step || (s.trial >= 1 && s.work->CorrectionType != 1);
  const double previous = from_work ? work_batch : engine::WeightBeforeAdding(*s.step);
  const double other = from_work ? work_batch : engine::OtherMaterialsWeight(*s.step);
  if (other != 0.0) {
    b.Bar(-1, 0);
    b.Line(Format("  %02d : OTHER                 %9.2f", number++, other));
  }
  b.Separator();
  // The first formula has nothing weighed before it, so its additional and gross weights are both
  // the whole batch.
  const bool first = s.step && s.trial == 0;
  b.Line(Format("   additional total weight   %9.2f   ", first ? s.batch : other + additions));
  b.Line(Format("           previous weight   %9.2f   ", previous));
  // An appended correction with 500 g before, 20 g other and 30 g of colorants prints 50
  // additional and 550 gross.
  b.Line(Format("              gross weight   %9.2f   ", first ? s.batch : previous + other + additions));
}

// One coat of the three-coat and slot layouts.
void CoatBlock(Builder& b, const Shown& s, const char* heading, const std::vector<Entry>& entries) {
  b.Head(b.Row()++, heading);
  b.Separator();
  int number = 1;
  double percent = 0.0, grams_sum = 0.0;
  for (const Entry& e : entries) {
    // Both coats are reckoned against the same full batch, so each has its own remainder as
    // binder.
    const double grams = e.percent * s.batch / 100.0;
    percent += e.percent;
    grams_sum += grams;
    b.Bar(e.category, e.id);
    b.Line(Format("  %02d : %12s        %8.2f(G)", number++, Name(e).c_str(), grams));
  }
  // Printed whatever the remainder, also at 0 or below.
  const double binder = (100.0 - percent) * s.batch / 100.0;
  b.Bar(-1, 0);
  b.Line(Format("  %02d : %12s        %8.2f(G)", number, "BINDER", platform::text::RoundedZero(binder, 2)));
  b.Separator();
  b.Line(Format("                   Total   %8.2f(G)", grams_sum + binder));
  b.Line(Format("          Current Weight   %8.2f(G)", s.batch));
}

}  // namespace

RdPrintSheet BuildRdPrintSheet(const std::tm& now) {
  RdPrintSheet sheet;
  Builder b(sheet);
  const int edition = core::EditionCode;
  // Clamped so that a selection outside the table, such as -1, still reads a valid row.
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  Shown s{&core::WorkTable[work], nullptr,
          &core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)], core::CurrentHistoryStep,
          0.0};
  // A step number outside the history, negative or too large, leaves step null and the candidate
  // is printed.
  if (s.trial >= 0 && s.trial < core::kHistorySteps) s.step = &core::HistoryTable[s.trial];
  // Must follow the choice of the step, since a step has its own final weight.
  s.batch = s.step ? engine::FinalWeight(*s.step) : engine::BatchSize(*s.work);

  b.Head(2, rd::RdPolicyFor(edition).print_title, kTitleFont);
  b.Head(4, Format(" Number    : %03d %s", work + 1, platform::text::FromField(s.work->Name).c_str()), kTitleFont);
  // Step 0 prints as F and step 2 as C2, while candidates count from 1, so index 0 prints as 01.
  b.Head(5,
         !s.step        ? Format(" CANDIDATE : %02d", std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1) + 1)
         : s.trial == 0 ? std::string(" HISTORY   : F")
                        : Format(" HISTORY   : C%d", s.trial),
         kTitleFont);

  const int coat = s.work->CoatType;
  if (core::IsSingleLayerGrouped(coat)) {
    TwoCoatBody(b, s, edition);
  } else if (core::IsThreeCoat(coat)) {
    // The first coat takes slots 0 to 3 and the first flop slot; the second takes the remaining
    // grouped slots, so the two calls together cover each slot once.
    CoatBlock(b, s, "FIRST COAT", GroupedEntries(s, {{0, 4}, {core::kFlopSlot0, core::kFlopSlot0 + 1}}));
    b.Skip();
    CoatBlock(b, s, "SECOND COAT",
              GroupedEntries(s, {{4, core::kFlopSlot0}, {core::kFlopSlot0 + 1, core::kGroupedSlots}}));
  } else if (core::IsWorkSlotCoatType(coat)) {
    CoatBlock(b, s, "FIRST COAT", SlotEntries(s, true));
    b.Skip();
    CoatBlock(b, s, "SECOND COAT", SlotEntries(s, false));
  } else {
    // Returning here also leaves out the time of printing.
    return sheet;  // candy and unknown coats print the header only
  }
  b.Skip();
  b.Line(Format("%4d-%02d-%02d  %02d:%02d ", now.tm_year + 1900, now.tm_mon + 1, now.tm_mday, now.tm_hour, now.tm_min));
  return sheet;
}

void DrawRdPrintSheet(platform::gfx::Canvas& dc, const RdPrintSheet& sheet) {
  // The text goes first because drawing it yields the row pitches; the bars need the body pitch to
  // line up with their rows.
  const std::vector<int> pitches = DrawTwipsSheet(dc, sheet.lines, kFonts);
  gui::panels::FormulaStripStyle style{
      static_cast<double>(pitches[kBodyFont]), 1200, 1600, 0, std::clamp(core::MeasureConditions.GeometryCount, 0, 5),
      platform::gfx::RGB(255, 255, 255)};
  style.single_precision = true;  // the bar edges are cut as the print has always cut them
  for (const RdPrintBar& bar : sheet.bars)
    gui::panels::PaintFormulaStrip(dc, &gui::panels::FormulaStripSet(bar.category, bar.id, false), bar.row, style);
}

SheetPrint PrintRdFormulation(const std::tm& now) {
  const RdPrintSheet sheet = BuildRdPrintSheet(now);
  // The callback refers to the local sheet, so it has to run before PrintOnePage returns.
  return PrintOnePage({}, [&](platform::gfx::Canvas& dc) { DrawRdPrintSheet(dc, sheet); });
}

}  // namespace app::rd

// --- the window's PRT region: the print-out text, then the page

namespace app {

// The clock is read once, so the text and the page carry the same moment. A failed text is
// reported but does not hold back the page.
void COrbanthDlgRD::OnPrintOut() {
  const std::time_t now = std::time(nullptr);
  const std::string failure = database::WriteFormulationText(now);
  if (!failure.empty()) MessageBox(failure);
  std::tm local{};
  localtime_r(&now, &local);
  rd::PrintRdFormulation(local);
}

}  // namespace app
