/*
 * Brings formulas from older text files into the entry database, in one of three variants chosen
 * by the customer row. Two read comma-separated tables with measured spectra and write entries
 * from number 0 up; the third reads fixed-column files, predicts the spectra with the optics
 * engine and appends after the entries already there. New entries go through WriteEntry, which
 * uses the shared record buffers of core. Input lines are parsed and checked before the first
 * write, so a malformed line leaves the database untouched; the fixed-column variant can still
 * stop midway and then reports how many formulas it handled. The colorant tables and
 * core::MeasureConditions must be set beforehand.
 */
#include "database/maintenance/legacy_formula_import.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstring>
#include <fstream>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/formula_types.h"
#include "core/data/records/operation_log.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "database/search/database_search.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/solid_model.h"
#include "engine/optics/models/two_coat_model.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

// A colorant with this code takes no slot in the fixed-column variant, but its amount still counts
// in the formula's total. While the text is empty nothing is skipped.
std::string LegacySkippedColorantCode;

std::string LegacyOriginalFolder() { return core::DataFolder + "\\Original"; }
std::string LegacyCsvFolder() {
  // "\RiVodi\csv" on the drive of the data folder (the files name no drive of their own).
  const std::string& d = core::DataFolder;
  // "D:\Data" gives "D:"; a folder without a drive letter, such as a network path, falls back to
  // "C:".
  const std::string drive = d.size() >= 2 && d[1] == ':' ? d.substr(0, 2) : std::string("C:");
  return drive + "\\RiVodi\\csv";
}

namespace {

constexpr int kMaxEntries = 40000;
// No line of these formats comes near this; a longer one is a damaged file.
constexpr std::size_t kMaxLineLength = 8192;

using Lines = std::vector<std::string>;

// A formula of the database's grouped form: 6 absorption, 3 metallic, 3 pearl, 3 flop-control.
struct Formula {
  // The index into the colorant table of the slot's group. -1 marks an empty slot, because 0 is a
  // valid colorant index.
  std::array<std::int32_t, core::kGroupedSlots> ids;
  std::array<double, core::kGroupedSlots> amounts{};
  Formula() { ids.fill(-1); }
};

// Indexed by colorant category, so the order absorption, metallic, pearl, flop-control must be
// that of the categories in core::ColorantName, and kGroupSize must keep the same order.
constexpr int kGroupStart[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
constexpr int kGroupSize[4] = {core::kAbsorptionSlots, core::kEffectSlots, core::kEffectSlots, core::kEffectSlots};

// One entry in memory between parsing and writing. Spectra are reflectance fractions, not percent.
// By the time WriteEntry gets it, the amounts must be percentages of `total`, while `total` keeps
// the sum in the units of the source file.
struct Entry {
  std::string texts[5];  // header texts 1..5
  core::AngleSpectra spectra{};
  Formula formula;
  double total = 0;
  std::string comment;
  bool has_comment = false;
};

// Reports a rejected input to the user and to the operation log. Line numbers are 1-based; 0 means
// the trouble belongs to the file as a whole, and the message then names no line.
LegacyImportReport Refuse(const std::string& file, int line, const std::string& why) {
  LegacyImportReport report;
  report.result = LegacyImportResult::kRefused;
  report.message = "Read Error.\n" + file + (line > 0 ? " line " + std::to_string(line) : "") + ": " + why;
  core::WriteUserOperationLog("Data Read With Info refused %s line %d: %s", file.c_str(), line, why.c_str());
  return report;
}

// Builds the result for the other endings, success included: kDone with an empty message is the
// normal end of an import.
LegacyImportReport Stop(LegacyImportResult result, std::string message, int written) {
  LegacyImportReport report;
  report.result = result;
  report.message = std::move(message);
  report.written = written;
  return report;
}

// The lines of a file without their line ends; nullopt when it does not open.
std::optional<Lines> ReadLines(const std::string& path, std::size_t* too_long_line) {
  // Binary mode leaves line ends as they are on each platform, which is why the loop takes off a
  // carriage return itself.
  std::ifstream in(platform::fs::HostPath(path), std::ios::binary);
  if (!in) return std::nullopt;
  Lines lines;
  std::string line;
  *too_long_line = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    // Keeps the 1-based number of the first overlong line; reading goes on, and the caller decides
    // to refuse the file.
    if (line.size() > kMaxLineLength && *too_long_line == 0) *too_long_line = lines.size() + 1;
    lines.push_back(std::move(line));
  }
  return lines;
}

// Splits at each comma without any quoting rule, so a text cell cannot contain a comma. Empty
// cells are kept to hold the column positions: "a,,b" gives three cells, and an empty line gives
// one empty cell.
std::vector<std::string> SplitCells(const std::string& line) {
  std::vector<std::string> cells;
  std::size_t start = 0;
  while (true) {
    const std::size_t comma = line.find(',', start);
    cells.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return cells;
    start = comma + 1;
  }
}

// Takes off spaces alone; tabs stay and make a number text invalid.
std::string Trim(std::string_view s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return std::string(s.substr(first, last - first + 1));
}

// A whole number text (blanks around it allowed); nullopt for anything else, an empty text included.
std::optional<double> Number(std::string_view text) {
  std::string t = Trim(text);
  // std::from_chars accepts a minus sign but no leading plus, so the plus is removed first.
  if (!t.empty() && t[0] == '+') t.erase(0, 1);
  if (t.empty()) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(t.data(), t.data() + t.size(), value);
  // The end test rejects trailing characters such as "12x". The finite test is needed because
  // std::from_chars also reads "inf" and "nan" as values.
  if (error != std::errc() || end != t.data() + t.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

// Columns from..to (1-based, inclusive) of a fixed-width line, trailing blanks removed.
std::string Columns(const std::string& line, std::size_t from, std::size_t to) {
  // A line that ends before the first column gives an empty text. One that ends inside the range
  // gives what is there, as substr stops at the end of the string: columns 8 to 57 of a
  // 20-character line yield 13 characters.
  if (line.size() < from) return {};
  std::string s = line.substr(from - 1, to - from + 1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\r' || s.back() == '\n')) s.pop_back();
  return s;
}

// The clamp keeps the band loops inside the spectra arrays whatever the measuring conditions hold,
// and gives at least one band.
int Bands() { return std::clamp(static_cast<int>(core::MeasureConditions.BandCount), 1, kDBBands); }
// `most` is the number of geometries the source format or the record has room for, so a device
// with more geometries has the rest left out.
int Geometries(int most) { return std::clamp(static_cast<int>(core::MeasureConditions.GeometryCount), 1, most); }

bool NameMatches(int category, int colorant, const std::string& code) {
  const char* name = core::ColorantName[category][colorant];
  // The length test has to come first: it keeps name[code.size()] inside the name field. The final
  // zero test makes the match exact, so that "AB1" does not match "AB12".
  return code.size() < sizeof core::ColorantName[0][0] && std::strncmp(name, code.c_str(), 64) == 0 &&
         name[code.size()] == '\0';
}

// The colorant of a code: the first (or, with `last_wins`, the last) category holding it.
std::optional<std::pair<int, int>> FindColorant(const std::string& code, bool last_wins) {
  std::optional<std::pair<int, int>> found;
  for (int category = 0; category < core::kColorantCategories; ++category) {
    for (int colorant = 0; colorant < core::kColorantSlots; ++colorant) {
      if (!NameMatches(category, colorant, code)) continue;
      found = {category, colorant};
      // Leaves the colorant loop alone: within a category the first slot with the code counts, and
      // with `last_wins` the search goes on to the next category, whose hit then replaces this
      // one.
      break;
    }
    if (found && !last_wins) return found;
  }
  return found;
}

// The formula of up to 16 measured-standard codes: codes in no table count in the total only;
// a full group drops further colorants. Percentages of the whole total.
void FormulaOfCodes(const std::vector<std::pair<std::string, double>>& codes, Entry& e) {
  // Two passes are needed, since a percentage can be worked out only once the total over the whole
  // list is known.
  double matched = 0, unmatched = 0;
  struct Placed {
    int category, colorant;
    double amount;
  };
  std::vector<Placed> placed;
  for (const auto& [code, amount] : codes) {
    const auto hit = FindColorant(code, true);
    if (!hit) {
      unmatched += amount;
      continue;
    }
    matched += amount;
    placed.push_back({hit->first, hit->second, amount});
  }
  // Unknown codes and colorants dropped from a full group stay in the total, so the stored
  // percentages can add up to less than 100. Known amounts 30 and 10 with an unknown 10 give a
  // total of 50 and percentages of 60 and 20.
  e.total = matched + unmatched;
  int used[4] = {};
  for (const Placed& p : placed) {
    if (used[p.category] >= kGroupSize[p.category]) continue;
    // The counter moves on after use, so colorants fill their group from its first slot in the
    // order of the source: the second metallic lands in kMetallicSlot0 + 1.
    const int slot = kGroupStart[p.category] + used[p.category]++;
    e.formula.ids[slot] = p.colorant;
    // A total of zero would divide by zero; the colorants then keep their slots with amount 0.
    e.formula.amounts[slot] = e.total > 0 ? p.amount / e.total * 100.0 : 0.0;
  }
}

// Fills the stored colour values under the current illuminant and observer, so they depend on the
// settings at import time. Geometries beyond the measured count are set to zero instead of being
// computed from empty spectra.
void LabOfSpectra(const core::AngleSpectra& spectra, float (&lab)[kDBGeometries][3]) {
  const int geometries = std::clamp(static_cast<int>(core::MeasureConditions.GeometryCount), 0, kDBGeometries);
  for (int g = 0; g < kDBGeometries; ++g) {
    lab[g][0] = lab[g][1] = lab[g][2] = 0;
    if (g >= geometries) continue;
    core::ColourTriple xyz{}, l{};
    core::SpectrumToXYZ(std::span<const double>(spectra[g].data(), kDBBands), xyz, core::kIlluminantCurrent,
                        core::kObserverCurrent);
    core::XYZToLab(xyz, l, core::kIlluminantCurrent, core::kObserverCurrent);
    for (int c = 0; c < 3; ++c) lab[g][c] = static_cast<float>(l[c]);
  }
}

// Clears the whole field first, so nothing of an earlier text remains behind a shorter one.
void CopyText(const std::string& text, char* field, std::size_t width) {
  std::memset(field, 0, width);
  platform::text::CopyToField(text, std::span<char>(field, width));
}

// Writes the header, step 0 and the index of a new (or replaced) entry. The header takes
// `tolerance` (null: zero). Write failures report themselves and do not stop the import.
void WriteEntry(int number, const Entry& e, const std::uint8_t* tolerance) {
  // Clearing and unpacking the shared buffer gives the fields not set below the values of an empty
  // record, not those of the record last read. The step and index parts below start the same way.
  core::ClearDbHeaderBuffers();
  DBHeaderRecord header{};
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
  char* texts[5] = {header.headerText1, header.headerText2, header.headerText3, header.headerText4, header.headerText5};
  for (int k = 0; k < 5; ++k) CopyText(e.texts[k], texts[k], layout::kHeaderTextWidth[k]);
  // These sources name no substrate, so the conditioned white standard is stored as the substrate
  // of header and step alike.
  const core::AngleSpectra& white = engine::ConditionedStdSubstrateSpectraW();
  for (int g = 0; g < kDBGeometries; ++g) {
    for (int b = 0; b < kDBBands; ++b) {
      header.targetSpectra[g][b] = static_cast<float>(e.spectra[g][b]);
      header.substrateSpectra[g][b] = static_cast<float>(white[g][b]);
    }
  }
  LabOfSpectra(e.spectra, header.targetLab);
  std::memset(header.tolerance, 0, sizeof header.tolerance);
  if (tolerance) std::memcpy(header.tolerance, tolerance, sizeof header.tolerance);
  PackHeaderRecord(header, core::DBHeaderRecordBuffer);
  AccessDatabaseRecord(kDbWrite, kPartHeader, number, 0);

  core::ClearDbStepBuffers();
  DBStepRecord step{};
  UnpackStepRecord(core::DBStepRecordBuffer, step);
  // The entry has a single step, and its trial is the standard itself: spectra, substrate and
  // colour values are copied from the header, so the header must be filled before this point.
  std::memcpy(step.trialSpectra, header.targetSpectra, sizeof step.trialSpectra);
  std::memcpy(step.substrateSpectra, header.substrateSpectra, sizeof step.substrateSpectra);
  std::memcpy(step.trialLab, header.targetLab, sizeof step.trialLab);
  for (int i = 0; i < core::kAbsorptionSlots; ++i) {
    step.absorptionIds[i] = e.formula.ids[i];
    step.absorptionAmounts[i] = static_cast<float>(e.formula.amounts[i]);
  }
  for (int i = 0; i < core::kEffectSlots; ++i) {
    step.metallicIds[i] = e.formula.ids[core::kMetallicSlot0 + i];
    step.metallicAmounts[i] = static_cast<float>(e.formula.amounts[core::kMetallicSlot0 + i]);
    step.pearlIds[i] = e.formula.ids[core::kPearlSlot0 + i];
    step.pearlAmounts[i] = static_cast<float>(e.formula.amounts[core::kPearlSlot0 + i]);
    step.flopIds[i] = e.formula.ids[core::kFlopSlot0 + i];
    step.flopAmounts[i] = static_cast<float>(e.formula.amounts[core::kFlopSlot0 + i]);
  }
  // The amounts are stored as percentages; this total leads back to the source amounts. 60 percent
  // of a total of 50 is 30.
  step.extraValues[1] = static_cast<float>(e.total);
  PackStepRecord(step, core::DBStepRecordBuffer);
  AccessDatabaseRecord(kDbWrite, kPartStep, number, 0);

  core::ClearDbIndexBuffer();
  DBIndexRecord index{};
  UnpackIndexRecord(core::DBIndexRecordBuffer, index);
  // The index repeats the entry number and shortened header texts. `texts` still points into the
  // header record here, so the index is built from the texts as they were cut to the field widths.
  index.entryId = number;
  for (int k = 0; k < 5; ++k)
    SetIndexShortText(index.shortText[k], std::string_view(texts[k], layout::kHeaderTextWidth[k]));
  // The tags take every second geometry beginning at `shift`, which depends on the number of
  // geometries measured: with a shift of 1 the first two tags come from geometries 1 and 3.
  const int shift = TagAngleShift(core::MeasureConditions.GeometryCount);
  for (int a = 0; a < kDBTagAngles; ++a) {
    for (int c = 0; c < 3; ++c) index.stepColourTag[0][a][c] = ColourTagValue(header.targetLab[shift + 2 * a][c]);
  }
  PackIndexRecord(index, core::DBIndexRecordBuffer);
  AccessDatabaseRecord(kDbWrite, kPartIndex, number, 0);
}

void WriteComment(int number, const std::string& comment) {
  // The rest of the comment record stays as stored. The text keeps its terminating zero, as
  // every writer of the comment field does.
  if (AccessDatabaseRecord(kDbRead, kPartComment, number, 0) != 0) core::ClearDbCommentBuffer();
  // Zeroing all 128 bytes and copying at most 127 leaves the last one zero, cuts longer comments
  // and removes the tail of a longer old one.
  std::memset(core::DBCommentRecordBuffer + layout::kCommentText, 0, 128);
  std::memcpy(core::DBCommentRecordBuffer + layout::kCommentText, comment.data(),
              std::min<std::size_t>(comment.size(), 127));
  AccessDatabaseRecord(kDbWrite, kPartComment, number, 0);
}

// ---- Variant B: the measured standards of "stdTbl.csv".

LegacyImportReport ImportStandardsTable() {
  // Layout of a data line: cell 0 is not used, cells 1 to 5 hold one spectrum each, 6 the colorant
  // codes, 7 their amounts and 8 to 12 the header texts. The first line is a heading.
  const std::string path = LegacyCsvFolder() + "\\stdTbl.csv";
  std::size_t long_line = 0;
  const auto lines = ReadLines(path, &long_line);
  if (!lines) return Stop(LegacyImportResult::kCannotOpen, "Can't Open Target !!", 0);
  if (long_line) return Refuse(path, static_cast<int>(long_line), "the line is too long");
  if (lines->size() < 2) return Refuse(path, static_cast<int>(lines->size()), "no data line");
  if (lines->size() - 1 > kMaxEntries) return Refuse(path, kMaxEntries + 2, "more entries than a database set holds");

  const int geometries = Geometries(5);
  const int bands = Bands();
  // Entries are collected here and written after the last line has passed, so that a refusal
  // halfway through the file changes nothing in the database.
  std::vector<Entry> entries;
  for (std::size_t n = 1; n < lines->size(); ++n) {
    const int line_no = static_cast<int>(n + 1);
    const std::vector<std::string> cells = SplitCells((*lines)[n]);
    if (cells.size() != 13)
      return Refuse(path, line_no, "13 cells expected, " + std::to_string(cells.size()) + " found");
    for (const std::string& c : cells) {
      if (c.size() > 255) return Refuse(path, line_no, "a cell longer than 255 characters");
    }
    Entry e;
    for (int g = 0; g < geometries; ++g) {
      const std::string& cell = cells[1 + g];
      // A spectrum is a run of 6-character numbers without separators, so 31 bands need 186
      // characters. The test also keeps substr below from starting past the end of the cell.
      if (cell.size() < static_cast<std::size_t>(6 * bands)) return Refuse(path, line_no, "a spectrum is truncated");
      for (int b = 0; b < bands; ++b) {
        const auto v = Number(std::string_view(cell).substr(6 * b, 6));
        if (!v) return Refuse(path, line_no, "a reflectance is not a number");
        // The file gives percent, the entry holds fractions: 45.2 becomes 0.452. Bands and
        // geometries that are not read stay zero.
        e.spectra[g][b] = *v / 100.0;
      }
    }
    std::vector<std::pair<std::string, double>> codes;
    for (int i = 0; i < 16; ++i) {
      const std::string_view all(cells[6]);
      // Codes stand in fields of 10 characters and amounts in fields of 6 at the same index: for i
      // = 2 the code starts at character 20 and its amount at 12.
      if (all.size() <= static_cast<std::size_t>(10 * i)) break;
      std::string code(all.substr(10 * i, 10));
      // A code ends at its first blank. A field that begins with a blank is therefore empty and
      // skipped, while `i` still moves on, so later codes keep their own amounts.
      if (const auto blank = code.find(' '); blank != std::string::npos) code.resize(blank);
      if (code.empty()) continue;
      const std::string_view amounts(cells[7]);
      const auto amount =
          amounts.size() > static_cast<std::size_t>(6 * i) ? Number(amounts.substr(6 * i, 6)) : std::optional<double>{};
      // A code without a readable amount refuses the file, because leaving it out would shift the
      // percentages of the other colorants.
      if (!amount) return Refuse(path, line_no, "the amount of " + code + " is missing or not a number");
      codes.emplace_back(code, *amount);
    }
    FormulaOfCodes(codes, e);
    // The file's order of the header texts is not the record's, so each cell is assigned by hand;
    // texts[k] is header text k + 1.
    e.texts[3] = cells[8];
    e.texts[1] = cells[9];
    e.texts[4] = cells[10];
    e.texts[2] = cells[11];
    e.texts[0] = cells[12];
    entries.push_back(std::move(e));
  }
  // Numbering starts at 0, so entries already stored under these numbers are replaced. The
  // tolerance comes from the current search criteria and is the same for every entry of the run.
  for (std::size_t n = 0; n < entries.size(); ++n)
    WriteEntry(static_cast<int>(n), entries[n], DBSearchCriteria.tolerance);
  return Stop(LegacyImportResult::kDone, "", static_cast<int>(entries.size()));
}

// ---- Variant C: the references and formulas of "RefData.csv" and "FormData.csv".

LegacyImportReport ImportReferencePairs() {
  // Line n of one file and line n of the other make up one entry; no key ties them together.
  // Neither file has a heading, so the first line already counts.
  const std::string ref_path = LegacyCsvFolder() + "\\RefData.csv";
  const std::string form_path = LegacyCsvFolder() + "\\FormData.csv";
  std::size_t long_ref = 0, long_form = 0;
  const auto refs = ReadLines(ref_path, &long_ref);
  if (!refs) return Stop(LegacyImportResult::kCannotOpen, "Can't Open RefData !!", 0);
  const auto forms = ReadLines(form_path, &long_form);
  if (!forms) return Stop(LegacyImportResult::kCannotOpen, "Can't Open FormData !!", 0);
  if (long_ref) return Refuse(ref_path, static_cast<int>(long_ref), "the line is too long");
  if (long_form) return Refuse(form_path, static_cast<int>(long_form), "the line is too long");
  if (refs->empty()) return Refuse(ref_path, 0, "no data line");
  // With unequal lengths the pairing by position could not be relied on, so nothing is imported.
  if (refs->size() != forms->size()) return Refuse(form_path, 0, "the two files hold different numbers of lines");
  // Without a heading the first line too many is 40,001.
  if (refs->size() > kMaxEntries) return Refuse(ref_path, kMaxEntries + 1, "more entries than a database set holds");

  const int geometries = Geometries(kDBGeometries);
  // Two text cells, then the spectra one geometry after another, each over the full kDBBands
  // whatever the band count of the measuring conditions. Further cells are allowed and ignored.
  const std::size_t ref_cells = 2 + static_cast<std::size_t>(kDBBands * geometries);
  std::vector<Entry> entries;
  for (std::size_t n = 0; n < refs->size(); ++n) {
    const int line_no = static_cast<int>(n + 1);
    const std::vector<std::string> r = SplitCells((*refs)[n]);
    const std::vector<std::string> f = SplitCells((*forms)[n]);
    if (r.size() < ref_cells) return Refuse(ref_path, line_no, "too few cells for the spectra");
    // Two leading cells, which are not read, and 16 pairs of code and amount: 2 + 16 * 2 = 34.
    if (f.size() < 34) return Refuse(form_path, line_no, "34 cells expected, " + std::to_string(f.size()) + " found");
    for (const std::string& c : r) {
      if (c.size() > 39) return Refuse(ref_path, line_no, "a cell longer than 39 characters");
    }
    for (const std::string& c : f) {
      if (c.size() > 31) return Refuse(form_path, line_no, "a cell longer than 31 characters");
    }
    Entry e;
    for (int g = 0; g < geometries; ++g) {
      for (int b = 0; b < kDBBands; ++b) {
        const auto v = Number(r[2 + static_cast<std::size_t>(kDBBands * g + b)]);
        if (!v) return Refuse(ref_path, line_no, "a reflectance is not a number");
        e.spectra[g][b] = *v / 100.0;
      }
    }
    std::vector<std::pair<std::string, double>> codes;
    for (int i = 0; i < 16; ++i) {
      // Pair i stands in cells 2 + 2i and 3 + 2i, so i = 3 reads cells 8 and 9. An empty code
      // skips the pair without looking at its amount.
      const std::string code = Trim(f[2 + 2 * i]);
      if (code.empty()) continue;
      const auto amount = Number(f[3 + 2 * i]);
      if (!amount) return Refuse(form_path, line_no, "the amount of " + code + " is missing or not a number");
      codes.emplace_back(code, *amount);
    }
    FormulaOfCodes(codes, e);
    // The first two cells come in reverse record order: cell 0 is header text 2, cell 1 header
    // text 1. The other three texts stay empty.
    e.texts[1] = r[0];
    e.texts[0] = r[1];
    entries.push_back(std::move(e));
  }
  for (std::size_t n = 0; n < entries.size(); ++n)
    WriteEntry(static_cast<int>(n), entries[n], DBSearchCriteria.tolerance);
  return Stop(LegacyImportResult::kDone, "", static_cast<int>(entries.size()));
}

// ---- Variant A: the fixed-column files of "Original".

struct OriginalFile {
  std::string path;
  Lines lines;
};

// A file of the folder, or the one the user picks when it does not open there.
std::optional<OriginalFile> OpenOriginal(const std::string& name, std::size_t* long_line) {
  OriginalFile file{LegacyOriginalFolder() + "\\" + name, {}};
  if (auto lines = ReadLines(file.path, long_line)) {
    file.lines = std::move(*lines);
    return file;
  }
  platform::prompt::FileRequest request;
  request.initial_name = "*.txt";
  request.default_extension = "txt";
  request.filter = "*.txt|*.txt||";
  // The user gets one try: a cancelled dialog and a picked file that does not open both give
  // nullopt, which ends the import.
  const auto picked = platform::prompt::PickFile(request);
  if (!picked) return std::nullopt;
  auto lines = ReadLines(*picked, long_line);
  if (!lines) return std::nullopt;
  // Later refusals must name the file that was really read, not the one first looked for.
  file.path = *picked;
  file.lines = std::move(*lines);
  return file;
}

// Consecutive lines of the formula file joined into one formula. The maker, the comment code and
// `first_line` come from the first of them.
struct LegacyFormula {
  std::string maker, colour, shade, comment_code;
  std::vector<std::pair<std::string, double>> colorants;  // code (third character dropped), amount
  int first_line = 0;
};

// Lookup tables in file order. They are searched from the front, so the first of several rows with
// the same code counts.
struct LegacyTables {
  std::vector<std::pair<std::string, std::string>> makers, shades, comments;  // code, text
  struct Model {
    std::string colour_name, item, maker, colour_code;
  };
  std::vector<Model> models;
};

// A code without a row is returned as it is, so the entry then shows the bare code instead of an
// empty text.
std::string LookUp(const std::vector<std::pair<std::string, std::string>>& table, const std::string& code) {
  for (const auto& [c, text] : table) {
    if (c == code) return text;
  }
  return code;
}

}  // namespace

namespace {

LegacyImportReport ImportOriginalFiles() {
  LegacyTables tables;
  std::size_t long_line = 0;
  struct Lookup {
    const char* name;
    std::size_t rows;
  };
  static constexpr Lookup kLookups[] = {
      {"Carmanuf.txt", 250}, {"Shade.txt", 200}, {"Carmodel.txt", 60000}, {"Osse.txt", 200}};
  for (const Lookup& l : kLookups) {
    const auto file = OpenOriginal(l.name, &long_line);
    if (!file) return Stop(LegacyImportResult::kCannotOpen, "Can't Open Target !!", 0);
    if (long_line) return Refuse(file->path, static_cast<int>(long_line), "the line is too long");
    // Rows beyond a table's limit are passed over without a message, unlike too many entries in
    // the other variants.
    const std::size_t rows = std::min(file->lines.size(), l.rows);
    for (std::size_t i = 0; i < rows; ++i) {
      const std::string& line = file->lines[i];
      // `l` refers to an element of kLookups, so comparing the name pointers tells which table
      // this is; the characters are not compared.
      if (l.name == kLookups[0].name) tables.makers.emplace_back(Columns(line, 1, 7), Columns(line, 8, 57));
      if (l.name == kLookups[1].name) tables.shades.emplace_back(Columns(line, 11, 15), Columns(line, 16, 65));
      if (l.name == kLookups[2].name && i < 50000) {
        tables.models.push_back(
            {Columns(line, 4, 33), Columns(line, 34, 37), Columns(line, 38, 44), Columns(line, 45, 56)});
      }
      if (l.name == kLookups[3].name) tables.comments.emplace_back(Columns(line, 6, 10), Columns(line, 11, 210));
    }
  }

  // Taken once, before anything is written; new entries are numbered from here with `added`. With
  // 120 entries stored, the third new formula becomes number 122.
  const int count = AccessDatabaseRecord(kDbCount, kPartIndex, 0, 0);
  if (count < 0) return Stop(LegacyImportResult::kCountFailed, "", 0);
  const auto formulas_file = OpenOriginal("SY_LEGSP.TXT", &long_line);
  if (!formulas_file) return Stop(LegacyImportResult::kCannotOpen, "Can't Open Target !!", 0);
  if (long_line) return Refuse(formulas_file->path, static_cast<int>(long_line), "the line is too long");

  // Every line is checked before the first entry is written.
  std::vector<LegacyFormula> formulas;
  for (std::size_t n = 0; n < formulas_file->lines.size(); ++n) {
    const std::string& line = formulas_file->lines[n];
    const int line_no = static_cast<int>(n + 1);
    // Blank lines are skipped but still counted, so the line numbers in messages match the file.
    if (Trim(line).empty()) continue;
    if (line.size() < 81) return Refuse(formulas_file->path, line_no, "the line is truncated");
    const std::string colour = Columns(line, 25, 36);
    const std::string shade = Columns(line, 49, 53);
    std::string code = Columns(line, 69, 80);
    // Brings the file's code into the form used by the colorant tables: the third character is
    // dropped and the rest cut to five, so "ABC1234" becomes "AB1234" and then "AB123".
    if (code.size() >= 3) code.erase(2, 1);
    if (code.size() > 5) code.resize(5);
    const auto amount = Number(Columns(line, 81, 92));
    if (!amount || *amount < 0) return Refuse(formulas_file->path, line_no, "the amount is not a number");
    // A new formula starts when the colour or the shade changes from the line before. Lines of one
    // formula must therefore stand together; a pair that comes back later starts another formula.
    if (formulas.empty() || formulas.back().colour != colour || formulas.back().shade != shade) {
      formulas.push_back({Columns(line, 1, 12), colour, shade, Columns(line, 64, 68), {}, line_no});
    }
    formulas.back().colorants.emplace_back(code, *amount / 10000.0);
  }
  if (formulas.empty()) return Refuse(formulas_file->path, 0, "no formula line");

  int added = 0, written = 0;
  for (const LegacyFormula& lf : formulas) {
    // Grouping: an unknown code or a group beyond its slots makes the formula invalid.
    Entry e;
    bool valid = true;
    int used[4] = {};
    for (const auto& [code, amount] : lf.colorants) {
      if (!LegacySkippedColorantCode.empty() && code == LegacySkippedColorantCode) {
        // The skipped colorant still dilutes the others: it raises the total and so lowers their
        // percentages.
        e.total += amount;
        continue;
      }
      const auto hit = FindColorant(code, false);
      if (!hit) {
        valid = false;
        break;
      }
      const int slot = kGroupStart[hit->first] + used[hit->first]++;
      e.formula.ids[slot] = hit->second;
      // Still the raw amount; it is turned into a percentage further down, once the total is
      // complete and the entry is known to be new.
      e.formula.amounts[slot] = amount;
      e.total += amount;
      // A full group (six absorption, three of an effect group) is more than a formula of
      // this collection may hold.
      if (used[hit->first] == kGroupSize[hit->first]) {
        valid = false;
        break;
      }
    }
    // An invalid formula is left out and the import goes on; it is not counted in `written`.
    if (!valid) continue;

    e.texts[1] = lf.colour;
    for (const LegacyTables::Model& m : tables.models) {
      // Colour code and maker must both agree, and the first such row is used. Without one, header
      // texts 1 and 4 stay empty.
      if (m.colour_code == lf.colour && m.maker == lf.maker) {
        e.texts[0] = m.colour_name;
        e.texts[3] = m.item;
        break;
      }
    }
    e.texts[2] = LookUp(tables.makers, lf.maker);
    e.texts[4] = LookUp(tables.shades, lf.shade);

    // The five header texts become the search patterns that look for this formula among the stored
    // entries. This overwrites the shared search criteria, which keep the texts of the last
    // formula after the import.
    for (int k = 1; k <= 5; ++k) {
      char* pattern = HeaderPattern(DBSearchCriteria, k);
      std::memset(pattern, 0, HeaderPatternLength(k));
      platform::text::CopyToField(e.texts[k - 1], std::span<char>(pattern, HeaderPatternLength(k)));
    }
    const int hits = SearchDatabase(6, 0, DBCoatTypeFilter{}, 0);
    int number = -1;
    // With more than one match it is unclear which entry is meant, so the import ends here.
    // Formulas handled before this one stay in the database and are reported.
    if (hits > 1) return Stop(LegacyImportResult::kDuplicated, "Data Dupulicated !!", written);
    if (hits == 1) {
      // The entry found keeps its header, step and index; it can only receive a comment below. The
      // read has to succeed before it is touched.
      number = DBHitTable.entry[0];
      if (AccessDatabaseRecord(kDbRead, 5, number, DBHitTable.step[0]) != 0) {
        return Stop(LegacyImportResult::kDataFitError, "Data Fit Error !!", written);
      }
    } else {
      number = count + added;
      if (number >= kMaxEntries) {
        // The set is full: say so rather than pass the rest of the file over as if imported.
        LegacyImportReport full = Refuse(formulas_file->path, lf.first_line, "more entries than a database set holds");
        full.result = LegacyImportResult::kSetFull;
        full.written = written;
        return full;
      }
      // Must come before the prediction, so that the engine and the stored step both get
      // percentages. With a total of zero all amounts become 0.
      for (double& a : e.formula.amounts) a = e.total > 0 ? a / e.total * 100.0 : 0.0;
      bool effect = false;
      // Looks at the metallic and pearl slots and stops before the flop-control ones, so a formula
      // with flop control but no effect colorant is still predicted as a solid.
      for (int i = core::kMetallicSlot0; i < core::kFlopSlot0; ++i) effect = effect || e.formula.ids[i] != -1;
      core::GroupedFormula grouped{};
      for (int i = 0; i < core::kGroupedSlots; ++i) {
        grouped.Ids[i] = e.formula.ids[i];
        grouped.Amounts[i] = e.formula.amounts[i];
      }
      // A zero substrate stands for the white calibration panel.
      const core::AngleSpectra substrate{};
      if (effect) {
        // The source has no measurements: the predicted reflectance fills e.spectra, and
        // WriteEntry stores it as the standard and the trial of the new entry.
        engine::SimulateTwoCoatReflectance(engine::GroupsOf(grouped), e.spectra, substrate, 0);
      } else {
        engine::SimulateSolidReflectance(engine::GroupsOf(grouped), e.spectra, substrate);
      }
      WriteEntry(number, e, nullptr);
      ++added;
    }
    // Counts new and already stored formulas alike, while `added` counts new entries only, because
    // entry numbers must move on with those alone.
    ++written;
    if (!lf.comment_code.empty()) WriteComment(number, LookUp(tables.comments, lf.comment_code));
  }
  return Stop(LegacyImportResult::kDone, "", written);
}

}  // namespace

// Row 0 reads the fixed-column files, row 1 the table of measured standards and row 2 the paired
// reference and formula files. Any other row touches neither files nor database.
LegacyImportReport ImportLegacyFormulas(int customer_row) {
  switch (customer_row) {
    case 0:
      return ImportOriginalFiles();
    case 1:
      return ImportStandardsTable();
    case 2:
      return ImportReferencePairs();
    default:
      return Stop(LegacyImportResult::kNoVariant, "", 0);
  }
}

}  // namespace database
