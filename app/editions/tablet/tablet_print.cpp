/*
 * Builds the tablet's formulation sheet as a list of positioned text lines and passes it to the
 * shared twips printer. The current work, candidate and step in the global tables decide what is
 * shown; a small view of pointers lets candidates and steps share the same layout code. The coat
 * type then picks one of three body layouts, each adding lines to a sheet that keeps the next row
 * and the running sums of the block. Titles and foot sit at fixed rows around that body.
 */
#include "app/editions/tablet/tablet_print.h"

#include <algorithm>
#include <array>
#include <span>
#include <string>

#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "platform/text/text.h"

namespace app {

namespace {

using platform::text::Format;

constexpr int kLabelX = 1000, kLineX = 1500;
// The body starts below the titles in rows 2, 4 and 5; the foot takes eight rows from 34, five
// terms and three comment lines.
constexpr int kFirstBodyRow = 9, kSingleCoatRuleRow = 24, kFootRow = 34;
constexpr const char* kRule = "_____________________________________________";

// The sheet is in Japanese under Japanese, in English under any other language.
constexpr core::LocalText kTitle{"FORMULATION", "配合情報"};
// The patterns with a % go to Format through data(), so both languages need the same conversions
// in the same order.
constexpr core::LocalText kNumberLine{" Number    : %03d %s", " ﾅﾝﾊﾞｰ     : %03d %s"};
constexpr core::LocalText kCandidateLine{" CANDIDATE : %02d", " 調合候補  : %02d"};
constexpr core::LocalText kFirstStepLine{" HISTORY   : F", " 調色履歴 初回"};
constexpr core::LocalText kCorrectionLine{" HISTORY   : C%d", " 調色履歴 補正%d"};
constexpr core::LocalText kFirstCoat{"FIRST COAT", "ベースコート"};
constexpr core::LocalText kSecondCoat{"SECOND COAT", "トップコート"};
constexpr core::LocalText kMixingClear{"Mixing Clear", "ｸﾘﾔｰ"};
constexpr core::LocalText kTotal{"Total   ", "合計    "};
constexpr core::LocalText kCurrentWeight{"Current Weight   ", "現時点での重量   "};

template <std::size_t N>
std::string Field(const char (&f)[N]) {
  return platform::text::FromField(f);
}

std::string Cut(const std::string& s, std::size_t n) { return s.substr(0, platform::text::FitOnBoundary(s, n)); }

// An id outside the table gives an empty name, not a failure; the line is still printed and its
// grams still count.
std::string NameOf(int category, int id) {
  if (category < 0 || category >= core::kColorantCategories || id < 0 || id >= core::kColorantSlots) return {};
  return Field(core::ColorantName[category][id]);
}

// The formula on display: a candidate's or a step's groups and additives.
struct Shown {
  // The pointers lead into the global tables and own nothing, so the view is good only while those
  // records stay unchanged.
  const core::GroupedFormula* formula;
  const core::SlotFormula* slots;
  const std::int16_t* extra_ids;
  const float* extra_amounts;
  double batch;
};

// Collects the lines and keeps the state of the block being printed. Each Add moves on to the next
// row; Line and Clear raise the number and the sums, which Totals prints and StartBlock sets back
// to zero.
struct Sheet {
  std::vector<TwipsPrintLine> lines;
  const char* weight_format = "%8.1f";
  double batch = 0.0;
  int k = kFirstBodyRow;
  // The block being printed.
  int number = 0;
  double percent = 0.0, grams = 0.0;

  void Add(int x, const std::string& text) { lines.push_back({k++, x, 1, text}); }
  void Rule() { Add(kLabelX, kRule); }
  void Heading(const core::LocalText& text) { Add(kLabelX, std::string(text.Current())); }
  std::string W(double v) const { return Format(weight_format, v); }
  void StartBlock() { number = 0, percent = grams = 0.0; }
  // Prints one numbered component in grams of the whole batch: 42 % of a 500 g batch is 210 g.
  void Line(const std::string& name, double pct) {
    const double g = pct * batch / 100.0;
    Add(kLineX, Format("  %02d : ", ++number) + PadToColumns(name, 22) + " " + W(g) + "(g)");
    percent += pct;
    grams += g;
  }
  // Fills the block up to 100 % with clear: a block at 62 % of a 500 g batch gets 190 g. A
  // remainder of 0.05 g or less gets no line, which also covers a block at or above 100 %.
  void Clear() {
    const double g = (100.0 - percent) * batch / 100.0;
    if (g <= 0.05) return;
    Add(kLineX,
        Format("  %02d : ", ++number) + PadToColumns(std::string(kMixingClear.Current()), 22) + " " + W(g) + "(g)");
    grams += g;
  }
  // Total and current weight; the slot layout's lines have three more leading blanks.
  void Totals(bool wide) {
    const std::string pad(wide ? 3 : 0, ' ');
    Add(kLineX, pad + "                   " + std::string(kTotal.Current()) + W(grams) + "(g)");
    Add(kLineX, pad + "          " + std::string(kCurrentWeight.Current()) + W(batch) + "(g)");
  }
};

// The third header text comes first. The foot pairs these entries with TermCaptions by index, so a
// changed order would print terms under the wrong captions.
template <class Record>
std::array<std::string, 5> TermsOf(const Record& r) {
  return {Field(r.HeaderText3), Field(r.HeaderText1), Field(r.HeaderText2), Field(r.HeaderText4), Field(r.HeaderText5)};
}

}  // namespace

std::array<std::string, 5> TabletTerms(const core::WorkRecord& w) { return TermsOf(w); }
std::array<std::string, 5> TabletTerms(const core::OutputRecord& out) { return TermsOf(out); }

std::vector<TwipsPrintLine> BuildTabletPrintSheet() {
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  core::WorkRecord& w = core::WorkTable[work];
  const int step = core::CurrentHistoryStep;
  const bool history = step >= 0 && step < core::kHistorySteps;
  const int candidate = std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1);
  core::OutputRecord& out = core::OutputTable[candidate];

  Sheet s;
  // The sheet shows one decimal more than the setting's number: 210 g prints as 210.0 at 0, 210.00
  // at 1 and 210.000 at 2.
  s.weight_format = core::CurrentWeightDecimals == 1 ? "%8.2f" : core::CurrentWeightDecimals == 2 ? "%8.3f" : "%8.1f";
  const auto title = [&](int row, const std::string& text) { s.lines.push_back({row, kLabelX, 0, text}); };
  title(2, std::string(kTitle.Current()));
  title(4, Format(kNumberLine.Current().data(), work + 1, Field(w.Name).c_str()));
  if (!history)
    title(5, Format(kCandidateLine.Current().data(), candidate + 1));
  else if (step == 0)
    title(5, std::string(kFirstStepLine.Current()));
  else
    title(5, Format(kCorrectionLine.Current().data(), step));

  // The tablet keeps a step's weights as start, dump and total, so its batch total is the third
  // double (the one the batch edit writes), not the first that other editions call so.
  core::HistoryRecord* h = history ? &core::HistoryTable[step] : nullptr;
  const Shown f = h ? Shown{&h->Formula, &h->Slots, h->ExtraIds, h->ExtraAmounts, engine::FinalWeight(*h)}
                    : Shown{&out.Formula, &out.Slots, out.ExtraIds, out.ExtraAmounts, engine::BatchSize(w)};
  s.batch = f.batch;
  // A step is laid out by the work's coat type, a candidate by the type held in its own record.
  const int coat = history ? w.CoatType : database::OutputCoatType(out);

  constexpr int A = core::kAbsorption, M = core::kMetallic, P = core::kPearl, F = core::kFlopControl;
  constexpr int kMet = core::kMetallicSlot0, kPearl = core::kPearlSlot0, kFlop = core::kFlopSlot0;
  // Prints the used slots of one colorant group; the category selects the name table, since the
  // same id stands for different colorants in different categories.
  const auto grouped = [&](int first, int count, int category) {
    for (int i = first; i < first + count; ++i)
      if (f.formula->Ids[i] != -1) s.Line(NameOf(category, f.formula->Ids[i]), f.formula->Amounts[i]);
  };
  // Additives n..m (from 1); an additive 0 with nothing in it is no additive.
  const auto additives = [&](int first, int last) {
    for (int i = first - 1; i < last; ++i) {
      const int id = f.extra_ids[i];
      if (id == -1 || (id == 0 && f.extra_amounts[i] == 0.0f)) continue;
      s.Line(NameOf(F, id), f.extra_amounts[i]);
    }
  };
  // Leaves one row blank and restarts the numbering and the sums, so the second coat counts from
  // 01 with totals of its own.
  const auto second_coat = [&] {
    ++s.k;
    s.Heading(kSecondCoat);
    s.Rule();
    s.StartBlock();
  };

  if (core::IsSingleLayerGrouped(coat)) {
    s.Rule();
    grouped(0, 6, A), grouped(kMet, 3, M), grouped(kPearl, 3, P), grouped(kFlop, 3, F);
    additives(1, 10);
    s.Clear();
    // Pinning the row puts the rule at 24 and the two totals at 25 and 26.
    s.k = kSingleCoatRuleRow;  // however many lines came before
    s.Rule();
    s.Totals(false);
  } else if (core::IsLayeredGrouped(coat)) {
    // A three-coat formula has its metallics and pearls in the second coat, the other layered
    // types in the first. The three flop slots are split to match, one and two against two and
    // one, so each slot is printed once in either case.
    const bool three_coat = core::IsThreeCoat(coat);
    s.Heading(kFirstCoat);
    s.Rule();
    grouped(0, 4, A);
    if (three_coat)
      grouped(kFlop, 1, F);
    else
      grouped(kMet, 3, M), grouped(kPearl, 3, P), grouped(kFlop, 2, F);
    additives(1, 5);
    s.Rule();
    s.Totals(false);
    second_coat();
    grouped(4, 2, A);
    if (three_coat)
      grouped(kMet, 3, M), grouped(kPearl, 3, P), grouped(kFlop + 1, 2, F);
    else
      grouped(kFlop + 2, 1, F);
    additives(6, 10);
    s.Clear();
    s.Rule();
    s.Totals(false);
  } else if (core::IsWorkSlotCoatType(coat)) {
    s.Heading(kFirstCoat);
    s.Rule();
    // The first change of layer between neighbouring slots starts the second coat: layers 1, 1, 2,
    // 2 put its heading before the third slot. Empty slots count here too, as the layers are
    // compared before the id is checked.
    bool split = false;
    for (int i = 0; i < core::kSlotCount; ++i) {
      if (!split && i > 0 && f.slots->Layers[i] != f.slots->Layers[i - 1]) {
        split = true;
        additives(1, 5);
        s.Totals(true);
        second_coat();
      }
      if (f.slots->Ids[i] != -1) s.Line(NameOf(f.slots->Classes[i], f.slots->Ids[i]), f.slots->Amounts[i]);
    }
    additives(6, 10);
    s.Totals(true);
  }

  // The foot: the work's terms while it has no results to show, else the candidate's.
  s.k = kFootRow;
  // The test looks at the first candidate, not the shown one. A step takes the candidate's terms
  // in either case.
  const bool work_terms = !history && core::OutputTable[0].PredictedSpectra[0][0] == 0.0;
  const std::array<std::string, 5> terms = work_terms ? TabletTerms(w) : TabletTerms(out);
  for (std::size_t t = 0; t < 5; ++t)
    s.Add(kLineX, Format("%20s: %s", Field(core::SettingsBlock.TermCaptions[t]).c_str(), Cut(terms[t], 24).c_str()));
  const auto comment = [&](int line) {
    // The comment is one field cut into three pieces of 30 bytes, starting at 0, 30 and 60.
    return platform::text::FromField(std::span<const char>(out.Comment + 30 * line, 30));
  };
  s.Add(kLineX, "COMMENT: " + comment(0));
  s.Add(kLineX, "         " + comment(1));
  s.Add(kLineX, "         " + comment(2));
  return s.lines;
}

bool PrintTabletFormulation() { return PrintTwipsSheet(BuildTabletPrintSheet(), ""); }

}  // namespace app
