/*
 * Writes a formula as a CSV file with a flake picture beside it under the same base path. CsvText
 * assembles the head lines and lets FormulaLines print the colorants layer by layer, closing with
 * a balance line where the coat type calls for one. ExportFormulaCsv takes its weight, comment and
 * picture from the current core tables and reports failures in a box. WriteFormulaCsvHandOver gets
 * these choices from its argument and reports only through its result. Both check every index
 * before they touch a table, and write the CSV first, so a failed CSV leaves no new picture.
 */
#include "database/exchange/formula_csv_export.h"

#include <algorithm>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "appearance/flake_colours.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/work_tables.h"
#include "database/exchange/export_support.h"
#include "engine/recipe/job_fields.h"
#include "platform/fs/fs.h"
#include "platform/gfx/bmp_codec.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

// Without them the balance line reaches the receiver with no component named.
std::string FormulaCsvBalanceCodes[3] = {std::string(kBalanceComponentCodes[0]), std::string(kBalanceComponentCodes[1]),
                                         std::string(kBalanceComponentCodes[2])};

namespace {

namespace text = platform::text;

void Message(const char* text) { platform::prompt::MessageBox(text, "", platform::prompt::MB_OK); }

// ctime's 24 characters, from the local time.
std::string CTimeText(std::time_t now) {
  // Fixed English names keep the stamp independent of the user's locale.
  static constexpr const char* kDays[7] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
  static constexpr const char* kMonths[12] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                              "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
  std::tm t{};
  // A time that cannot be converted gives 24 blanks, so the line keeps its width.
  if (localtime_r(&now, &t) == nullptr) return std::string(24, ' ');
  // The %3d brings its own space before the day: day 5 follows the month after two spaces, day 15
  // after one.
  return text::Format("%.3s %.3s%3d %.2d:%.2d:%.2d %d", kDays[std::clamp(t.tm_wday, 0, 6)],
                      kMonths[std::clamp(t.tm_mon, 0, 11)], t.tm_mday, t.tm_hour, t.tm_min, t.tm_sec, 1900 + t.tm_year);
}

struct Headings {
  const char* first;
  const char* second;
};

// English for a language without headings of its own, unless the caller asks for empty lines.
Headings LayerHeadings(bool english_by_default) {
  static constexpr Headings kByLanguage[5] = {{"# FIRST COAT", "# SECOND COAT"},
                                              {"# PRIMA TINTA", "# SECONDA TINTA"},
                                              {"# PREMIERE COUCHE", "# DEUXIEME COUCHE"},
                                              {"# VORLACK", "# DECKLACK"},
                                              {"# PRIMERA CAPA", "# SEGUNDA CAPA"}};
  const int language = core::CurrentLanguage;
  // The language code is the index into kByLanguage, so it must pass this test first, and the rows
  // must stay in the order of the codes.
  if (core::IsFiveLanguageCode(language)) return kByLanguage[language];
  // Empty headings do not remove the lines: Heading still writes a line end for each, so the line
  // count stays the same.
  return english_by_default ? kByLanguage[0] : Headings{"", ""};
}

// Writes the formula lines of one layout and keeps the percent sum of the current block.
class FormulaLines {
 public:
  // Keeps references to the output text and the formula, so both must outlive this object; the
  // balance code is its own copy.
  FormulaLines(std::string& out, const core::GroupedFormula& formula, double total, std::string balance_code)
      : out_(out), formula_(formula), total_(total), balance_code_(std::move(balance_code)) {}

  // Slots first..last (0-based within the grouped formula), in order.
  // The slots of one layer of the coat type, in slot order.
  void Layer(int coat_type, int layer) {
    // All slots are tested because the coat type decides which layer a slot belongs to; a layer
    // need not be one contiguous run.
    for (int s = 0; s < core::kGroupedSlots; ++s)
      if (core::GroupedSlotLayer(coat_type, s) == layer) Slot(s);
  }
  void Heading(const char* heading) { out_ += text::Format("%s\r\n", heading); }
  // Needed before a second coat: its balance would otherwise count the first coat's percentages as
  // well and come out too small or vanish.
  void StartBlock() { block_sum_ = 0.0; }
  void Balance() {
    // The balance is what the block lacks to 100 percent: a sum of 85.5 with a total of 200 leaves
    // 14.5 percent, a weight of 29.00.
    const double percent = 100.0 - block_sum_;
    const double weight = percent * total_ / 100.0;
    // Drops a balance of 0.05 or less, including the negative one of a block above 100 percent;
    // the negated form also drops a NaN.
    if (!(weight > 0.05)) return;
    Line(balance_code_, percent);
  }

 private:
  void Slot(int s) {
    const std::int32_t id = formula_.Ids[s];
    // Identifiers outside the name table are written as empty slots.
    if (id < 0 || id >= core::kColorantSlots) return;
    // The slots lie in four consecutive ranges, and the first boundary above s selects the name
    // table. The comparisons work only while the boundaries ascend.
    const int category = s < core::kMetallicSlot0 ? 0 : s < core::kPearlSlot0 ? 1 : s < core::kFlopSlot0 ? 2 : 3;
    const double percent = formula_.Amounts[s];
    Line(text::FromField(core::ColorantName[category][id]), percent);
    block_sum_ += percent;
  }
  void Line(const std::string& name, double percent) {
    // Amounts are percentages and the weight follows from the total: 12.5 percent of 400 prints as
    // " 12.500%" and "   50.00".
    out_ += text::Format("%s,%7.3f%%,%8.2f\r\n", name.c_str(), percent, percent * total_ / 100.0);
  }

  std::string& out_;
  const core::GroupedFormula& formula_;
  double total_;
  std::string balance_code_;
  double block_sum_ = 0.0;
};

std::string OutputComment(int output) {
  // An index outside the table gives an empty text, for which CsvText still writes its line.
  return output >= 0 && output < core::kOutputCount ? text::FromField(core::OutputTable[output].Comment)
                                                    : std::string();
}

std::string PaintSystemBalanceCode() {
  const int line = core::CurrentPaintSystem;
  // A paint system outside 0 to 2 has no code; a balance line then starts with its comma.
  return line >= 0 && line < 3 ? FormulaCsvBalanceCodes[line] : std::string();
}

std::string CsvText(const core::WorkRecord& w, const core::GroupedFormula& formula, double total, std::time_t now,
                    const std::string& comment, const std::string& balance_code,
                    const std::array<int, 5>& text_lines = {1, 2, 3, 4, 5}, bool english_headings = true) {
  std::string out = "\t\t\t" + CTimeText(now) + " \r\n";
  // Cuts the first three characters, the drive part of a path such as "C:\Data", which leaves
  // "Data". A folder of three characters or fewer gives an empty line.
  const std::string folder = core::DataFolder.size() > 3 ? core::DataFolder.substr(3) : std::string();
  const std::string texts[5] = {text::FromField(w.HeaderText1), text::FromField(w.HeaderText2),
                                text::FromField(w.HeaderText3), text::FromField(w.HeaderText4),
                                text::FromField(w.HeaderText5)};
  out += text::Format("%s\r\n", text::FromField(w.Name).c_str());
  // One line is written for each entry whatever its value: {2, 1, 0, 4, 5} swaps the first two
  // texts and leaves the third line blank. The receiver can therefore count on five lines here.
  for (const int n : text_lines) out += text::Format("%s\r\n", n >= 1 && n <= 5 ? texts[n - 1].c_str() : "");
  for (const std::string& line : {comment, folder}) out += text::Format("%s\r\n", line.c_str());
  if (core::IsSingleLayerGrouped(w.CoatType) && core::IsCodeNamedType(w.CoatType)) out += "\r\n";

  FormulaLines lines(out, formula, total, balance_code);
  const Headings headings = LayerHeadings(english_headings);
  // The block sum starts at 0, so the single layer needs no StartBlock. A solid coat gets no
  // balance line, and a coat type that is neither single nor layered gets no formula lines at all.
  if (core::IsSingleLayerGrouped(w.CoatType)) {
    lines.Layer(w.CoatType, 0);
    if (!core::IsSolid(w.CoatType)) lines.Balance();
  } else if (core::IsLayeredGrouped(w.CoatType)) {  // the first coat, then the second with the balance
    lines.Heading(headings.first);
    lines.Layer(w.CoatType, 0);
    lines.Heading(headings.second);
    lines.StartBlock();
    lines.Layer(w.CoatType, 1);
    lines.Balance();
  }
  return out;
}

// The spectra the picture shows: the current trial's, or the current output's without one.
const core::AngleSpectra* PictureSpectra() {
  const int step = core::CurrentHistoryStep;
  // The step -1 stands for no current trial. Any other step outside the history gives a null
  // pointer, and WriteBitmap then makes no picture.
  if (step == -1) {
    const int output = core::CurrentOutput;
    if (output < 0 || output >= core::kOutputCount) return nullptr;
    return &core::OutputTable[output].PredictedSpectra;
  }
  if (step < 0 || step >= core::kHistorySteps) return nullptr;
  return &core::HistoryTable[step].TrialSpectra;
}

void WriteBitmap(const std::string& path) {
  const core::AngleSpectra* spectra = PictureSpectra();
  if (spectra == nullptr) return;
  // The path goes in without an extension, because WriteFlakeBitmap adds ".bmp" itself. Its result
  // is not used: the CSV stands without a picture too.
  WriteFlakeBitmap(*spectra, core::BuildSampleImagePath(core::kImageSourceBlank, 0, 0, 0, 0, 2), path);
}

}  // namespace

std::string FormulaCsvBasePath(int work, int a) {
  const std::string folder = text::FromField(core::SettingsBlock.ExportFolder);
  // The numbers in the name count from 1: work 0 with entry 4 ends in "001-005". The separator is
  // added here, so the folder setting needs none at its end.
  return text::Format("%s\\QVLDdata%03d-%03d", folder.empty() ? "C:\\Corvane\\Information" : folder.c_str(), work + 1,
                      a + 1);
}

void ExportFormulaCsv(int source, int a, std::time_t now) {
  const int work = core::CurrentWork;
  // The two sources index tables of different length, so the limit for a must follow the source.
  // An unknown source gets the history limit here but is refused by the next test.
  const int limit = source == kFormulaCsvOutput ? core::kOutputCount : core::kHistorySteps;
  if ((source != kFormulaCsvOutput && source != kFormulaCsvHistory) || a < 0 || a >= limit || work < 0 ||
      work >= core::kWorkCount) {
    Message("Output Data Nothing!!");
    return;
  }
  core::WorkRecord& w = core::WorkTable[work];
  const core::GroupedFormula& formula =
      source == kFormulaCsvOutput ? core::OutputTable[a].Formula : core::HistoryTable[a].Formula;
  // An output is weighed by the batch size of the work, a history step by its own weight before
  // adding.
  const double total =
      source == kFormulaCsvOutput ? engine::BatchSize(w) : engine::WeightBeforeAdding(core::HistoryTable[a]);
  const std::string base = FormulaCsvBasePath(work, a);
  if (!platform::fs::WriteFileAtomically(
          base + ".csv",
          CsvText(w, formula, total, now, OutputComment(core::CurrentOutput), PaintSystemBalanceCode()))) {
    Message("Can't Open Export File !!");
    return;
  }
  WriteBitmap(base);
}

void ExportFormulaCsv(int source, int a) { ExportFormulaCsv(source, a, std::time(nullptr)); }

// Shows no message; false means refused indices or an unwritten CSV. The weight, balance code,
// text order and heading choice come from h, while the work is still the current one.
bool WriteFormulaCsvHandOver(const FormulaCsvHandOver& h, std::time_t now) {
  const int work = core::CurrentWork;
  const int limit = h.source == kFormulaCsvOutput ? core::kOutputCount : core::kHistorySteps;
  if ((h.source != kFormulaCsvOutput && h.source != kFormulaCsvHistory) || h.a < 0 || h.a >= limit || work < 0 ||
      work >= core::kWorkCount)
    return false;
  const core::WorkRecord& w = core::WorkTable[work];
  const core::GroupedFormula& formula =
      h.source == kFormulaCsvOutput ? core::OutputTable[h.a].Formula : core::HistoryTable[h.a].Formula;
  if (!platform::fs::WriteFileAtomically(
          h.base + ".csv", CsvText(w, formula, h.batch_weight, now, OutputComment(h.notes_output), h.balance_code,
                                   h.text_lines, h.english_headings)))
    return false;
  // The spectra come from the same table entry as the formula, whatever trial or output is
  // current.
  const core::AngleSpectra& spectra =
      h.source == kFormulaCsvOutput ? core::OutputTable[h.a].PredictedSpectra : core::HistoryTable[h.a].TrialSpectra;
  WriteFlakeBitmap(spectra, core::BuildSampleImagePath(core::kImageSourceBlank, 0, 0, 0, 0, 2), h.base);
  // True speaks for the CSV alone; a failed picture does not change it.
  return true;
}

}  // namespace database
