/*
 * Turns a formula of the shared work tables into text for other programs and reads one such text
 * back. The print path copies the chosen candidate or history step into the shared export record
 * and lists grams layer by layer, with binder making up the rest. The comma-separated path lists
 * one history step in percent; its import splits the text, sorts the materials into classes, and
 * touches history step 0 only after its checks have passed. Functions that can fail return the
 * message for the caller to show.
 */
#include "database/exchange/formula_exchange.h"

#include <algorithm>
#include <array>
#include <span>

#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/records/trace_log.h"
#include "core/data/state/formula_export.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/exchange/export_support.h"
#include "engine/recipe/job_fields.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace database {

namespace {

namespace text = platform::text;

// Grouped slots: absorption 0..5, metallic 6..8, pearl 9..11, flop control 12..14.
constexpr int Abs(int n) { return n - 1; }
constexpr int Met(int n) { return core::kMetallicSlot0 + n - 1; }
constexpr int Prl(int n) { return core::kPearlSlot0 + n - 1; }
constexpr int Flp(int n) { return core::kFlopSlot0 + n - 1; }

int CategoryOfSlot(int slot) {
  return slot < core::kMetallicSlot0 ? core::kAbsorption
         : slot < core::kPearlSlot0  ? core::kMetallic
         : slot < core::kFlopSlot0   ? core::kPearl
                                     : core::kFlopControl;
}

std::string ColorantNameOf(int category, int id) {
  if (category < 0 || category >= core::kColorantCategories || !IsColorantId(id)) return {};
  return text::FromField(core::ColorantName[category][id]);
}

// The print text's layers by coat type, in line order.
struct PrintLayout {
  int coat_type;
  std::span<const int> lower;
  std::span<const int> upper;  // empty: one layer
};
constexpr int kAllSlots[] = {Abs(1), Abs(2), Abs(3), Abs(4), Abs(5), Abs(6), Met(1), Met(2),
                             Met(3), Prl(1), Prl(2), Prl(3), Flp(1), Flp(2), Flp(3)};
constexpr int kSolidSlots[] = {Abs(1), Abs(2), Abs(3), Abs(4), Abs(5), Abs(6), Flp(1)};
// Lower and upper together name each of the 15 grouped slots once, here and in the candy pair
// below. Keep that when moving a slot: one named twice is printed and summed twice, one left out
// is missing from the print and its share is counted as binder.
constexpr int kThreeCoatLower[] = {Abs(1), Abs(2), Abs(3), Abs(4), Flp(1)};
constexpr int kThreeCoatUpper[] = {Abs(5), Abs(6), Met(1), Met(2), Met(3), Prl(1), Prl(2), Prl(3), Flp(2), Flp(3)};
constexpr int kCandyLower[] = {Abs(1), Abs(2), Abs(3), Abs(4), Met(1), Met(2),
                               Met(3), Prl(1), Prl(2), Prl(3), Flp(1), Flp(2)};
constexpr int kCandyUpper[] = {Abs(5), Abs(6), Flp(3)};
constexpr PrintLayout kPrintLayouts[] = {
    {0, kAllSlots, {}},
    {3, kSolidSlots, {}},
    {4, kThreeCoatLower, kThreeCoatUpper},
    {6, kCandyLower, kCandyUpper},
};

// One layer of the print text: numbered lines and, when they leave room, a binder line.
class PrintLayer {
 public:
  PrintLayer(std::string& out, const char* prefix, int first_number, double factor, const char* value_gap)
      : out_(out), prefix_(prefix), number_(first_number), factor_(factor), gap_(value_gap) {}

  // Takes the amount in percent, which is also how it is summed, and prints grams. Unused slots
  // (id -1) and zero amounts return before the number is raised, so printed lines are numbered
  // without gaps.
  void Line(int category, int id, double amount) {
    if (id == -1 || amount == 0.0) return;
    AppendFormat(out_, "%s%d:%s\t%s%8.3f(g)\t\r\n", prefix_, number_++, ColorantNameOf(category, id).c_str(), gap_,
                 amount * factor_);
    sum_ += amount;
  }
  // A sum that rounds to 100 at the fourth decimal needs no binder.
  void Binder() {
    // With lines summing to 80 percent and a factor of 2.5, the binder line shows (100 - 80) * 2.5
    // = 50.000 g. A sum above 100 prints no binder either.
    if (sum_ < 99.9999) AppendFormat(out_, "%s%d:Binder\t%8.3f(g)\t\r\n", prefix_, number_++, (100.0 - sum_) * factor_);
  }
  int next_number() const { return number_; }

 private:
  std::string& out_;
  const char* prefix_;
  int number_;
  double factor_;
  const char* gap_;
  double sum_ = 0.0;
};

template <std::size_t N>
std::string Field(const char (&field)[N]) {
  return text::FromField(field);
}

// What the formula file's layout cannot carry inside a field.
std::string CsvField(std::string s) {
  for (char& c : s)
    if (c == '\r' || c == '\n' || c == ',') c = ' ';
  return s;
}

std::string HeaderA(const core::WorkRecord& w) { return Field(w.HeaderText1); }
std::string HeaderB(const core::WorkRecord& w) { return Field(w.HeaderText3); }

// The import's bounds: lines, fields a line, characters a field and a line.
constexpr int kImportLines = 20;
constexpr int kImportFields = 5;
constexpr std::size_t kImportFieldChars = 255;
constexpr std::size_t kImportLineChars = 999;

using CsvLine = std::vector<std::string>;

// Splits the file into lines of fields; false when it lies outside the layout's bounds. A
// line ends at CR, LF or CR LF; a last line without an end counts when it holds anything.
bool SplitCsv(std::string_view bytes, std::vector<CsvLine>& lines) {
  // Starts with one empty field, as end_line does for each following line, so a stored line has at
  // least one field and the import may read lines[i][0] without a check.
  CsvLine line(1);
  std::size_t line_chars = 0;
  auto end_line = [&] {
    // Refuses the 21st line. The two headers and the empty line count too, which leaves 17 for
    // materials.
    if (lines.size() >= static_cast<std::size_t>(kImportLines)) return false;
    lines.push_back(std::move(line));
    line.assign(1, std::string());
    line_chars = 0;
    return true;
  };
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    const char c = bytes[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n') ++i;
      if (!end_line()) return false;
      continue;
    }
    if (++line_chars > kImportLineChars) return false;
    if (c == ',') {
      if (line.size() >= static_cast<std::size_t>(kImportFields)) return false;
      line.emplace_back();
      continue;
    }
    if (line.back().size() >= kImportFieldChars) return false;
    line.back().push_back(c);
  }
  // After a final line end the pending line is a single empty field and is dropped. The size test
  // keeps a last line made up of commas alone.
  if (line.size() > 1 || !line.front().empty()) return end_line();
  return true;
}

// The first three values must equal the colorant category numbers, because FindMaterial copies the
// category straight into the class. The order also indexes kClassLimits, kOverLimit and
// kFirstSlot.
enum MaterialClass { kClassAbsorption, kClassMetallic, kClassPearl, kClassFlop, kClassAux, kClasses };
constexpr int kClassLimits[kClasses] = {6, 3, 3, 3, core::kExtraMaterials};

struct Material {
  int id;
  double amount;
};

// The material class and id of `name`, the first match in category order; false when unknown.
bool FindMaterial(const std::string& name, int& cls, int& id) {
  for (int category = 0; category < core::kColorantCategories; ++category) {
    const int n = std::clamp<int>(core::ColorantCount[category], 0, core::kColorantSlots);
    for (int i = 0; i < n; ++i) {
      if (ColorantNameOf(category, i) != name) continue;
      id = i;
      // Flop control colorants split by FfLayerRole: roles 3 and 5 go to the additive list, the
      // others to the three flop slots. The loop index is the colorant id itself.
      if (category == core::kFlopControl)
        cls = core::FfLayerRole[i] == 3 || core::FfLayerRole[i] == 5 ? kClassAux : kClassFlop;
      else
        cls = category;  // absorption, metallic and pearl share the class numbers
      return true;
    }
  }
  return false;
}

}  // namespace

// The shown formula goes into the export's working record first, its additives too (which are
// not written); the lines come from the record.
std::string FormulationText(int work, int candidate, int step, std::time_t now) {
  work = std::clamp(work, 0, core::kWorkCount - 1);
  core::WorkRecord& w = core::WorkTable[work];
  const bool history = step >= 0 && step < core::kHistorySteps;
  candidate = std::clamp(candidate, 0, core::kOutputCount - 1);
  core::HistoryRecord* h = history ? &core::HistoryTable[step] : nullptr;
  // This record is global and overwritten by each call. The references formula and slots below
  // point into it, so the printed lines and the record cannot differ.
  core::FormulaExportRecordType& record = core::FormulaExportRecord;
  record.Grouped = h ? h->Formula : core::OutputTable[candidate].Formula;
  record.Slots = h ? h->Slots : core::OutputTable[candidate].Slots;
  const std::int16_t* additive_ids = h ? h->ExtraIds : core::OutputTable[candidate].ExtraIds;
  const float* additive_amounts = h ? h->ExtraAmounts : core::OutputTable[candidate].ExtraAmounts;
  std::copy_n(additive_ids, core::kExtraMaterials, record.AdditiveIds);
  std::copy_n(additive_amounts, core::kExtraMaterials, record.AdditiveAmounts);
  const core::GroupedFormula& formula = record.Grouped;
  const core::SlotFormula& slots = record.Slots;
  const double basis = h ? engine::FinalWeight(*h) : engine::BatchSize(w);
  // A basis of 250 g gives 2.5, so 4 percent prints as 10.000 g. A basis of zero gives 1, and the
  // percentages themselves are printed.
  const double factor = basis == 0.0 ? 1.0 : basis / 100.0;

  std::tm local{};
  if (localtime_r(&now, &local) == nullptr) local = std::tm{};
  std::string out = core::CTimeText(local) + "\r\n";
  const std::string name = Field(w.Name);
  if (!history)
    AppendFormat(out, "NO.%d:CANDIDATE%d:%s\r\n", work + 1, candidate + 1, name.c_str());
  else if (step == 0)
    AppendFormat(out, "NO.%d:HISTORY F:%s\r\n", work + 1, name.c_str());
  else
    AppendFormat(out, "NO.%d:HISTORY C%d:%s\r\n", work + 1, step, name.c_str());

  const int coat = w.CoatType;
  const PrintLayout* layout = nullptr;
  for (const PrintLayout& l : kPrintLayouts)
    if (l.coat_type == coat) layout = &l;
  const bool slot_layout = core::IsWorkSlotCoatType(coat);
  if (layout != nullptr || slot_layout) out += "NAME\tFORMULATION\t\r\n";
  if (layout != nullptr) {
    const bool layered = !layout->upper.empty();
    PrintLayer lower(out, layered ? "L" : "", 1, factor, "");
    for (int s : layout->lower) lower.Line(CategoryOfSlot(s), formula.Ids[s], formula.Amounts[s]);
    // Each layer is filled up to 100 percent by itself, so in a two-layer print the L and U lines
    // are each reckoned on the full basis.
    lower.Binder();
    if (layered) {
      PrintLayer upper(out, "U", 1, factor, "");
      for (int s : layout->upper) upper.Line(CategoryOfSlot(s), formula.Ids[s], formula.Amounts[s]);
      upper.Binder();
    }
  } else if (slot_layout) {
    for (int layer = 0; layer < 2; ++layer) {
      PrintLayer lines(out, layer == 0 ? "L" : "U", 1, factor, " ");
      // Slots keep their storage order. A layer value other than 0 or 1 is printed nowhere, and a
      // class above 3 takes its name from category 3.
      for (int s = 0; s < core::kSlotCount; ++s)
        if (slots.Layers[s] == layer) lines.Line(std::min<int>(slots.Classes[s], 3), slots.Ids[s], slots.Amounts[s]);
      lines.Binder();
    }
  }
  out += "\r\n";
  return out;
}

std::string WriteFormulationText(std::time_t now) {
  const std::string bytes = FormulationText(core::CurrentWork, core::CurrentOutput, core::CurrentHistoryStep, now);
  if (!platform::fs::WriteFileAtomically(kFormulationTextPath, bytes)) return std::string(kFormulationTextOpenFailed);
  return {};
}

// Unlike the print text, a used slot with amount 0 is still listed, and no binder line is added.
// The two headers and the empty line must stay three lines, since the import starts at the fourth.
std::string FormulaCsvText(int work, int trial) {
  const core::WorkRecord& w = core::WorkTable[std::clamp(work, 0, core::kWorkCount - 1)];
  const core::HistoryRecord& h = core::HistoryTable[std::clamp(trial, 0, core::kHistorySteps - 1)];
  std::string out;
  AppendFormat(out, "%s\r\n%s\r\n\r\n", CsvField(HeaderA(w)).c_str(), CsvField(HeaderB(w)).c_str());
  for (int s = 0; s < core::kGroupedSlots; ++s)
    if (h.Formula.Ids[s] != -1)
      AppendFormat(out, "%s,%5.3f\r\n", CsvField(ColorantNameOf(CategoryOfSlot(s), h.Formula.Ids[s])).c_str(),
                   h.Formula.Amounts[s]);
  for (int k = 0; k < core::kExtraMaterials; ++k)
    if (h.ExtraIds[k] != -1)
      AppendFormat(out, "%s,%5.3f\r\n", CsvField(ColorantNameOf(core::kFlopControl, h.ExtraIds[k])).c_str(),
                   static_cast<double>(h.ExtraAmounts[k]));
  return out;
}

std::string FormulaCsvExportPath(int work) {
  const core::WorkRecord& w = core::WorkTable[std::clamp(work, 0, core::kWorkCount - 1)];
  // An empty name, or one of underscores, dots and blanks alone, falls back to the work number
  // counted from 1: work 4 gives "Work005 CCM.csv".
  std::string name = FileNameText(Field(w.Name));
  // ".." stays inside the folder as a name, but it is no name a person gave.
  if (name.find_first_not_of("_. ") == std::string::npos) name = text::Format("Work%03d", work + 1);
  return std::string(kFormulaCsvOutFolder) + name + " CCM.csv";
}

std::vector<std::string> ExportFormulaCsvFile(int work) {
  const int trial = core::CurrentHistoryStep;
  // Checked here because FormulaCsvText clamps its trial: step -1 would otherwise export step 0
  // without a word.
  if (trial < 0 || trial >= core::kHistorySteps) return {std::string(kFormulaCsvNoTrial)};
  if (!platform::fs::WriteFileAtomically(FormulaCsvExportPath(work), FormulaCsvText(work, trial)))
    return {std::string(kFormulaCsvExportFailed)};
  return {};
}

FormulaCsvImportResult ImportFormulaCsvText(int work, std::string_view bytes) {
  FormulaCsvImportResult result;
  std::vector<CsvLine> lines;
  if (work < 0 || work >= core::kWorkCount || !SplitCsv(bytes, lines) || lines.size() <= 3) {
    result.messages.emplace_back(kFormulaCsvIllegal);
    return result;
  }
  core::WorkRecord& w = core::WorkTable[work];
  const std::string& a = lines[0][0];
  const std::string& b = lines[1][0];
  // The header texts are taken over before the materials are checked, so a later refusal leaves
  // them changed in memory; the calls that store the records run only after success.
  text::CopyToField(a + " " + b, w.Name);
  text::CopyToField(a, w.HeaderText1);
  text::CopyToField(b, w.HeaderText3);
  text::CopyToField(a, core::OutputTable[0].HeaderText1);
  text::CopyToField(b, core::OutputTable[0].HeaderText3);

  std::array<std::vector<Material>, kClasses> kept;
  std::array<int, kClasses> counted{};
  std::vector<std::string> unknown;
  double total = 0.0;
  for (std::size_t i = 3; i < lines.size(); ++i) {
    const std::string& name = lines[i][0];
    const double amount = lines[i].size() > 1 ? text::LeadingDouble(lines[i][1]) : 0.0;
    int cls = 0, id = -1;
    if (!FindMaterial(name, cls, id)) {
      unknown.push_back(name);
      total += amount;
      continue;
    }
    // The count rises past the limit while the kept list stops at it: a seventh absorption pigment
    // leaves 6 kept and 7 counted, which the verdict below detects.
    if (counted[cls]++ < kClassLimits[cls]) {
      kept[cls].push_back({id, amount});
      total += amount;
    }
  }
  static constexpr const char* kOverLimit[kClasses] = {
      "Absorption Pigment is more than 6.", "Metallic Pigment is more than 3.", "Mica Pigment is more than 3.",
      "Flop control agent is more than 3.", "Aux is more than 10."};
  std::string verdict;
  // Later findings replace earlier ones: of several classes over their limit the last is named, a
  // file without colour materials outranks that, and an unknown name outranks both.
  for (int c = 0; c < kClasses; ++c)
    if (counted[c] > kClassLimits[c]) verdict = kOverLimit[c];
  if (counted[kClassAbsorption] + counted[kClassMetallic] + counted[kClassPearl] + counted[kClassFlop] == 0)
    verdict = "No color appearance material.";
  if (!unknown.empty()) verdict = kFormulaCsvUnknown;
  // Percentages of a total that is not a positive number mean nothing.
  if (verdict.empty() && !(total > 0.0)) verdict = kFormulaCsvIllegal;
  // Trial 0 has not been touched up to here, so a refusal has nothing to restore.
  if (!verdict.empty()) {
    result.messages.push_back(verdict);
    if (verdict == kFormulaCsvUnknown) result.messages.insert(result.messages.end(), unknown.begin(), unknown.end());
    return result;
  }

  core::HistoryRecord& h = core::HistoryTable[0];
  // Clears the old formula first, because the loops below fill just as many slots as the file has
  // materials.
  std::fill(std::begin(h.Formula.Ids), std::end(h.Formula.Ids), -1);
  std::fill(std::begin(h.Formula.Amounts), std::end(h.Formula.Amounts), 0.0);
  std::fill(std::begin(h.ExtraIds), std::end(h.ExtraIds), std::int16_t{-1});
  std::fill(std::begin(h.ExtraAmounts), std::end(h.ExtraAmounts), 0.0f);
  constexpr int kFirstSlot[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
  for (int c = 0; c < kClassAux; ++c)
    for (std::size_t k = 0; k < kept[c].size(); ++k) {
      // Scaled to percent of the total: 20 out of a file total of 80 is stored as 25. The second
      // pearl (k = 1) lands in slot 9 + 1 = 10.
      h.Formula.Ids[kFirstSlot[c] + static_cast<int>(k)] = kept[c][k].id;
      h.Formula.Amounts[kFirstSlot[c] + static_cast<int>(k)] = kept[c][k].amount / total * 100.0;
    }
  for (std::size_t k = 0; k < kept[kClassAux].size(); ++k) {
    h.ExtraIds[k] = static_cast<std::int16_t>(kept[kClassAux][k].id);
    h.ExtraAmounts[k] = static_cast<float>(kept[kClassAux][k].amount / total * 100.0);
  }
  // An empty first batch shows the imported formula as one the system made.
  if (h.TrialKind == 0) h.TrialKind = 1;
  core::CurrentHistoryStep = 0;
  core::AccessHistoryData(work, 0, core::kHistoryWrite);
  core::AccessOutputData(work, core::kOutputWriteAll, 0);
  core::AccessTargetData(work, core::kTargetWrite);
  result.imported = true;
  return result;
}

FormulaCsvImportResult ImportFormulaCsvFile(int work, std::string_view path) {
  const auto bytes = platform::fs::ReadWholeFile(path);
  if (!bytes) return {false, {std::string(kFormulaCsvOpenFailed)}};
  return ImportFormulaCsvText(work, std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
}

}  // namespace database
