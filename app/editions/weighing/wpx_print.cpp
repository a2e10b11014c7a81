#include "app/editions/weighing/wpx_print.h"

#include <algorithm>

#include "core/data/settings_block.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/weighing_window_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "platform/text/text.h"

namespace app {

namespace {

using platform::text::Format;

constexpr int kLabelX = 1000, kLineX = 1500;
constexpr const char* kRule = "_______________________________________________________________";

// The sheet is in Japanese under Japanese and in English under every other language.
constexpr core::LocalText kTitle{"TOLBEK GLIMSEL Smart Formulation", "TolbekGlimsel Smart 配合情報"};
constexpr core::LocalText kNumber{" Number    : %03d", " ﾅﾝﾊﾞｰ     : %03d"};
constexpr core::LocalText kCandidate{" CANDIDATE : %02d", " 調合候補  : %02d"};
constexpr core::LocalText kFirstStep{" HISTORY   : F", " 調色履歴 初回"};
constexpr core::LocalText kCorrectionStep{" HISTORY   : C%d", " 調色履歴 補正%d"};
constexpr core::LocalText kFirstCoat{"FIRST COAT", "第１ベース"};
constexpr core::LocalText kSecondCoat{"SECOND COAT", "第２ベース"};
constexpr core::LocalText kTotal{"Total    ", "合計     "};
constexpr core::LocalText kMixingClear{"Mixing Clear", "ｸﾘﾔｰ"};
constexpr core::LocalText kCarMaker{"   CAR MAKER: %s", "カーメーカー: %s"};
constexpr core::LocalText kColourCode{"  COLOR CODE: %s", "カラーコード: %s"};
constexpr core::LocalText kIdNumber{"   ID NUMBER: %s", "    管理番号: %s"};
constexpr core::LocalText kNotes{"       NOTES: %s", "    コメント: %s"};

template <std::size_t N>
std::string Field(const char (&f)[N]) {
  return platform::text::FromField(f);
}

std::string Cut(const std::string& s, std::size_t characters) {
  return s.substr(0, platform::text::FitCharacters(s, characters));
}

// The colorant's name from its fourth character on; additives use the flop-control names.
std::string NameOf(int category, int id) {
  if (category < 0 || category >= core::kColorantCategories || id < 0 || id >= core::kColorantSlots) return {};
  const std::string name = Field(core::ColorantName[category][id]);
  return name.size() > 3 ? name.substr(3) : std::string{};
}

struct Sheet {
  std::vector<WpxPrintLine> lines;
  int k = 9;
  bool append_correction = false;  // APPEND at a correction step: the additions in brackets
  bool two_decimals = false;
  // The block being listed.
  int number = 0;
  double percent = 0.0, grams = 0.0, added = 0.0;

  void Add(int x, std::string text) { lines.push_back({k++, x, 1, std::move(text)}); }
  void Rule() { Add(kLabelX, kRule); }
  void Label(const core::LocalText& text) { Add(kLabelX, std::string(text.Current())); }
  void StartBlock() { number = 0, percent = grams = added = 0.0; }
  std::string W(double v) const { return Format(two_decimals ? "%8.2f" : "%8.1f", v); }
  void Colorant(const std::string& name, double pct, double basis, double addition) {
    const double g = pct * basis / 100.0;
    ++number;
    const std::string lead = Format("  %02d : ", number) + PadToColumns(name, 26) + " ";
    std::string text = lead + W(g) + "(g)";
    if (append_correction) text = lead + W(addition) + "(g) [" + W(g) + "(g)]";
    Add(kLineX, text);
    percent += pct;
    grams += g;
    added += addition;
  }
  void Total() {
    std::string text = std::string("                         ") + std::string(kTotal.Current());
    text += append_correction ? W(added) + "(g) [" + W(grams) + "(g)]" : W(grams) + "(g)";
    Add(kLineX, text);
  }
};

struct Shown {
  const core::GroupedFormula* formula = nullptr;
  const core::SlotFormula* slots = nullptr;
  const std::int16_t* extra_ids = nullptr;
  const float* extra_amounts = nullptr;
  const double* additions = nullptr;       // grouped, per slot; history only
  const double* slot_additions = nullptr;  // history only
  const float* extra_additions = nullptr;  // history only
};

// The grouped slots first..first + count - 1 of a category, in grams of `basis`.
void PrintGrouped(Sheet& s, const Shown& f, int first, int count, int category, double basis) {
  for (int i = first; i < first + count; ++i)
    if (f.formula->Ids[i] != -1)
      s.Colorant(NameOf(category, f.formula->Ids[i]), f.formula->Amounts[i], basis, f.additions ? f.additions[i] : 0.0);
}

// The additive slots first..last, listed by the flop-control names.
void PrintAdditives(Sheet& s, const Shown& f, int first, int last, double basis) {
  for (int k = first; k <= last; ++k)
    if (f.extra_ids[k] != -1)
      s.Colorant(NameOf(core::kFlopControl, f.extra_ids[k]), f.extra_amounts[k], basis,
                 f.extra_additions ? f.extra_additions[k] : 0.0);
}

constexpr int A = core::kAbsorption, M = core::kMetallic, P = core::kPearl, F = core::kFlopControl;
constexpr int kMet = core::kMetallicSlot0, kPearl = core::kPearlSlot0, kFlop = core::kFlopSlot0;

// A one-coat formula in grams of `t`, then its mixing clear: what the colorants leave of 100 %
// of the batch `clear_basis`.
void PrintSingleLayer(Sheet& s, const Shown& f, double t, double clear_basis) {
  s.Rule();
  s.StartBlock();
  PrintGrouped(s, f, 0, 6, A, t);
  PrintGrouped(s, f, kMet, 3, M, t);
  PrintGrouped(s, f, kPearl, 3, P, t);
  PrintGrouped(s, f, kFlop, 3, F, t);
  PrintAdditives(s, f, 0, 9, t);
  const double clear_grams = (100.0 - s.percent) * clear_basis / 100.0;
  if (clear_grams > 0.05) {
    s.Add(kLineX, Format("  %02d : ", ++s.number) + PadToColumns(std::string(kMixingClear.Current()), 22) + " " +
                      s.W(clear_grams) + "(g)");
    s.grams += clear_grams;
  }
  s.Rule();
  s.Total();
}

// A three-coat or candy formula: the first coat in grams of `t`, the second in grams of `u`.
void PrintLayeredGrouped(Sheet& s, const Shown& f, bool three, double t, double u) {
  s.Label(kFirstCoat);
  s.Rule();
  s.StartBlock();
  PrintGrouped(s, f, 0, 4, A, t);
  if (three) {
    PrintGrouped(s, f, kFlop, 1, F, t);
  } else {
    PrintGrouped(s, f, kMet, 3, M, t);
    PrintGrouped(s, f, kPearl, 3, P, t);
    PrintGrouped(s, f, kFlop, 2, F, t);
  }
  PrintAdditives(s, f, 0, 4, t);
  s.Rule();
  s.Total();
  ++s.k;
  s.Label(kSecondCoat);
  s.Rule();
  s.StartBlock();
  PrintGrouped(s, f, 4, 2, A, u);
  if (three) {
    PrintGrouped(s, f, kMet, 3, M, u);
    PrintGrouped(s, f, kPearl, 3, P, u);
    PrintGrouped(s, f, kFlop + 1, 2, F, u);
  } else {
    PrintGrouped(s, f, kFlop + 2, 1, F, u);
  }
  PrintAdditives(s, f, 5, 9, u);
  s.Rule();
  s.Total();
}

// A slot formula, coat by coat (the second only when a slot is on it); a candidate's amounts
// are 0 in the additions' display mode.
void PrintSlots(Sheet& s, const Shown& f, bool history, bool second_layer, double t, double u) {
  struct Entry {
    int id, layer, cls;
    double percent, addition;
  };
  std::vector<Entry> entries;
  for (int i = 0; i < core::kSlotCount; ++i)
    if (f.slots->Ids[i] != -1)
      entries.push_back({f.slots->Ids[i], f.slots->Layers[i], f.slots->Classes[i],
                         history ? f.slots->Amounts[i] : (core::AmountDisplayMode == 2 ? 0.0 : f.slots->Amounts[i]),
                         f.slot_additions ? f.slot_additions[i] : 0.0});
  // Layer by layer, class by class, identifier ascending: the exchange sort of the sheet.
  auto key = [](const Entry& e) { return e.layer * 1000 + e.cls * 100 + e.id; };
  for (std::size_t i = 0; i < entries.size(); ++i)
    for (std::size_t j = i + 1; j < entries.size(); ++j)
      if (key(entries[i]) > key(entries[j])) std::swap(entries[i], entries[j]);
  s.Label(kFirstCoat);
  s.Rule();
  s.StartBlock();
  for (const Entry& e : entries)
    if (e.layer == 0) s.Colorant(NameOf(e.cls, e.id), e.percent, t, e.addition);
  PrintAdditives(s, f, 0, 4, t);
  s.Total();
  ++s.k;
  if (second_layer) {
    s.Label(kSecondCoat);
    s.Rule();
    s.StartBlock();
    for (const Entry& e : entries)
      if (e.layer == 1 && e.percent >= 0.00001) s.Colorant(NameOf(e.cls, e.id), e.percent, u, e.addition);
    PrintAdditives(s, f, 5, 9, u);
    s.Total();
  }
}

// The foot: the car maker, colour code and ID number (the work's own while no candidate has
// been computed) and the notes in three pieces.
void PrintFoot(Sheet& s, const core::WorkRecord& w, const core::OutputRecord& out, bool history) {
  const bool work_texts = !history && core::OutputTable[0].PredictedSpectra[0][0] == 0.0;
  const std::string maker = Cut(work_texts ? Field(w.HeaderText4) : Field(out.HeaderText4), 24);
  const std::string colour = Cut(work_texts ? Field(w.HeaderText3) : Field(out.HeaderText3), 24);
  const std::string id_number = Cut(work_texts ? Field(w.HeaderText2) : Field(out.HeaderText2), 24);
  // Three pieces of 30 characters each, cut between characters so a Japanese note prints whole.
  const std::string notes = Field(out.Comment);
  std::string_view rest = notes;
  std::string pieces[3];
  for (std::string& p : pieces) {
    const std::size_t n = platform::text::FitCharacters(rest, 30);
    p = std::string(rest.substr(0, n));
    rest.remove_prefix(n);
  }
  s.Add(kLineX, Format(kCarMaker.Current().data(), maker.c_str()));
  s.Add(kLineX, Format(kColourCode.Current().data(), colour.c_str()));
  s.Add(kLineX, Format(kIdNumber.Current().data(), id_number.c_str()));
  s.Add(kLineX, Format(kNotes.Current().data(), pieces[0].c_str()));
  s.Add(kLineX, Format("            %s", pieces[1].c_str()));
  s.Add(kLineX, Format("            %s", pieces[2].c_str()));
}

}  // namespace

std::vector<WpxPrintLine> BuildWpxPrintSheet() {
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  core::WorkRecord& w = core::WorkTable[work];
  const int step = core::CurrentHistoryStep;
  const bool history = step >= 0 && step < core::kHistorySteps;
  const int candidate = std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1);
  core::OutputRecord& out = core::OutputTable[candidate];
  core::HistoryRecord* h = history ? &core::HistoryTable[step] : nullptr;
  // The coat code of the formula on display, taken from the view as the formula panel and the
  // weighing screen take it where they need it: no shared word carries it between commands.
  const int coat = history ? w.CoatType : out.OutputMark1;

  Sheet s;
  s.two_decimals = core::CurrentWeightDecimals == 1;
  const bool append = core::CurrentCorrectionMix == 1;
  s.append_correction = append && history && step > 0;
  auto heading = [&](int k, const std::string& text) { s.lines.push_back({k, kLabelX, 0, text}); };
  heading(2, std::string(kTitle.Current()));
  heading(4, Format(kNumber.Current().data(), work + 1));
  if (!history)
    heading(5, Format(kCandidate.Current().data(), candidate + 1));
  else if (step == 0)
    heading(5, std::string(kFirstStep.Current()));
  else
    heading(5, Format(kCorrectionStep.Current().data(), step));

  Shown f;
  if (h) {
    f = {&h->Formula,
         &h->Slots,
         h->ExtraIds,
         h->ExtraAmounts,
         engine::GroupedAdditions(*h),
         engine::SlotAdditions(*h),
         engine::AdditiveAdditions(*h)};
  } else {
    f = {&out.Formula, &out.Slots, out.ExtraIds, out.ExtraAmounts, nullptr, nullptr, nullptr};
  }
  const bool slot_form = core::IsWorkSlotCoatType(coat);
  bool second_layer = false;
  if (slot_form)
    for (int i = 0; i < core::kSlotCount; ++i) second_layer |= f.slots->Ids[i] != -1 && f.slots->Layers[i] == 1;
  const bool layered = core::IsLayeredGrouped(coat) || (slot_form && second_layer);
  // The weight bases of the first (or only) coat and the second coat.
  double t = 0.0, u = 0.0;
  if (h) {
    t = layered ? engine::BaseFinalWeight(*h) : engine::FinalWeight(*h);
    u = engine::FinalWeight(*h);
  } else if (append) {
    t = core::DefaultBatchQuantity[0];
    u = core::DefaultBatchQuantity[1];
  } else {
    t = layered ? engine::BaseBatchSize(w) : engine::BatchSize(w);
    u = engine::BatchSize(w);
  }

  bool body = true;
  if (core::IsSingleLayerGrouped(coat))
    PrintSingleLayer(s, f, t, h ? engine::FinalWeight(*h) : engine::BatchSize(w));
  else if (core::IsLayeredGrouped(coat))
    PrintLayeredGrouped(s, f, core::IsThreeCoat(coat), t, u);
  else if (slot_form)
    PrintSlots(s, f, h != nullptr, second_layer, t, u);
  else
    body = false;

  // The foot: three lines below the last total (four after a slot body without its second coat).
  // (A slot body without its second coat has one empty line after its total already.)
  s.k = body ? s.k + 2 : 11;
  PrintFoot(s, w, out, history);
  return s.lines;
}

bool PrintWpxFormula() { return PrintTwipsSheet(BuildWpxPrintSheet(), "GLIMSEL-SMART"); }

}  // namespace app
