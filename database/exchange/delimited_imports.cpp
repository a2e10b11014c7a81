/*
 * Loads delimited text files into measurement and settings data, all or nothing. Every import
 * passes through ReadImportTable, which enforces the size limits and returns the split rows; the
 * import then locates its rows by position or label and converts the cells with RowNumbers.
 * Converted values collect in a local copy, which replaces the caller's or the shared core data
 * only after the last cell has parsed. RefuseImport has already told the user about a refusal, so
 * callers just return -1; a file that cannot be opened is left for them to report.
 */
#include "database/exchange/delimited_imports.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/exchange/export_support.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

namespace {

constexpr std::string_view kReadError = "Read Error.";

// The upper bound of 10 also protects the values[10] buffer that ImportTargetCsv fills with one
// number per geometry.
int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
int MeasuredBands() { return std::clamp(core::MeasureConditions.InstrumentBandCount, 0, 31); }

// The numbers of fields `first`..`first + count - 1` of a row; false when one is missing or
// is not a number. The whole file is refused rather than read with zeros: a missing column or
// a stray text is another file's layout, and zeros there would be taken for measured values.
// Only where `blank_is_zero`, an empty cell is the 0 of a value that was not measured.
bool RowNumbers(const core::FieldList& row, std::size_t first, std::size_t count, double* values,
                bool blank_is_zero = false) {
  // Surplus fields are ignored; only missing ones fail. After a false return the array may be
  // partly filled, so it must not be used.
  if (row.size() < first + count) return false;
  for (std::size_t i = 0; i < count; ++i) {
    if (blank_is_zero && core::TrimText(row[first + i]).empty()) {
      values[i] = 0.0;
      continue;
    }
    if (!core::ParseFieldNumber(row[first + i], values[i])) return false;
  }
  return true;
}

// A first field such as "400nm": "n" and "m" at its fourth and fifth characters and its first
// three characters, read as a number, above 340.
bool IsWavelengthRow(const core::FieldList& row) {
  if (row.empty()) return false;
  const std::string& f = row[0];
  // The length is tested first because f[3] and f[4] are read directly. "400nm" passes, while
  // "340nm" fails the comparison below, which excludes 340 itself.
  if (f.size() < 5 || f[3] != 'n' || f[4] != 'm') return false;
  return platform::text::LeadingInt(f.substr(0, 3)) > 340;
}

}  // namespace

ImportTableResult ReadImportTable(std::string_view path, char separator, const ImportTableLimits& limits,
                                  core::DelimitedTable& rows) {
  // Emptied before the file is opened and filled only by the move at the end, so each failure
  // leaves the caller with no rows instead of the first few.
  rows.clear();
  std::vector<std::string> lines;
  int bad_line = 0;
  switch (core::ReadTextLines(path, lines, limits.longest_line, bad_line)) {
    case core::TextLinesResult::kCannotOpen:
      return ImportTableResult::kCannotOpen;
    case core::TextLinesResult::kLineTooLong:
      RefuseImport(kReadError, path, bad_line, "line too long");
      return ImportTableResult::kRefused;
    case core::TextLinesResult::kRead:
      break;
  }
  if (limits.max_lines != 0 && lines.size() > limits.max_lines) {
    RefuseImport(kReadError, path, static_cast<int>(limits.max_lines) + 1, "too many lines");
    return ImportTableResult::kRefused;
  }
  core::DelimitedTable table;
  table.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    core::FieldList fields;
    core::SplitDelimitedLine(lines[i], separator, fields, false);
    const int line = static_cast<int>(i) + 1;
    if (fields.size() > limits.max_fields) {
      RefuseImport(kReadError, path, line, "too many fields");
      return ImportTableResult::kRefused;
    }
    for (const std::string& field : fields) {
      // The width counts a terminating zero, so a width of 64 accepts 63 characters and refuses
      // 64.
      if (field.size() >= limits.field_width) {
        RefuseImport(kReadError, path, line, "field too long");
        return ImportTableResult::kRefused;
      }
    }
    table.push_back(std::move(fields));
  }
  rows = std::move(table);
  return ImportTableResult::kRead;
}

int ImportTargetCsv(core::AngleSpectra& spectra, std::array<double, 10>& texture, std::string_view path) {
  core::DelimitedTable rows;
  // In the order of ImportTableLimits: line length, lines, fields per line, field width.
  const ImportTableResult read = ReadImportTable(path, ',', {999, 80, 21, 64}, rows);
  if (read == ImportTableResult::kCannotOpen) {
    platform::prompt::MessageBox("Can't Open Target !!", "", platform::prompt::MB_OK);
    return -1;
  }
  if (read == ImportTableResult::kRefused) return -1;

  const int n = static_cast<int>(rows.size());
  int first = -1;
  // The first two lines are never taken for wavelengths, even when their first field looks like
  // one.
  for (int r = 2; r < n && first < 0; ++r)
    if (IsWavelengthRow(rows[static_cast<std::size_t>(r)])) first = r;
  if (first < 0) {
    RefuseImport(kReadError, path, 0, "no wavelength row");
    return -1;
  }
  const int geometries = Geometries(), bands = MeasuredBands();
  // The four texture lines follow the wavelength rows.
  if (first + bands > n - 4) {
    // With the first wavelength row at index 5 and 31 bands, the rows end before index 36, so the
    // file needs at least 40 lines to leave four for the texture.
    RefuseImport(kReadError, path, n, "truncated");
    return -1;
  }
  // Starts from the caller's values, so geometries and bands beyond the configured counts keep
  // what they held.
  core::AngleSpectra read_spectra = spectra;
  for (int b = 0; b < bands; ++b) {
    double values[10];
    // Only the first wavelength row was recognised by its label; the others are taken as the lines
    // directly below it. Field 0 is the label, so geometry g stands in field g + 1.
    const int r = first + b;
    if (!RowNumbers(rows[static_cast<std::size_t>(r)], 1, static_cast<std::size_t>(geometries), values)) {
      RefuseImport(kReadError, path, r + 1, "missing or non-numeric value");
      return -1;
    }
    for (int g = 0; g < geometries; ++g)
      read_spectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = values[g] / 100.0;
  }
  // The last four lines: Sg, Si and Sa at 15, 45 and 75 degrees, then G alone.
  constexpr int kByLine[3][3] = {{core::kTextureSg15, core::kTextureSg45, core::kTextureSg75},
                                 {core::kTextureSi15, core::kTextureSi45, core::kTextureSi75},
                                 {core::kTextureSa15, core::kTextureSa45, core::kTextureSa75}};
  std::array<double, 10> read_texture = texture;
  for (int k = 0; k < 4; ++k) {
    const int r = n - 4 + k;
    double values[3];
    const std::size_t count = k < 3 ? 3 : 1;
    if (!RowNumbers(rows[static_cast<std::size_t>(r)], 1, count, values, true)) {
      RefuseImport(kReadError, path, r + 1, "missing or non-numeric texture value");
      return -1;
    }
    if (k < 3) {
      for (int a = 0; a < 3; ++a) read_texture[static_cast<std::size_t>(kByLine[k][a])] = values[a];
    } else {
      read_texture[core::kTextureG] = values[0];
    }
  }
  // Both outputs change together, after the texture lines have passed too; assigning the spectra
  // earlier would leave a half-imported target on a refusal.
  spectra = read_spectra;
  texture = read_texture;
  return 0;
}

int ImportSpectralCsv(std::string_view path) {
  core::DelimitedTable rows;
  // The 0 lifts the line limit here; the row count is tested against the table's capacity below.
  const ImportTableResult read = ReadImportTable(path, ',', {1000, 0, 100, 64}, rows);
  if (read == ImportTableResult::kCannotOpen) {
    platform::prompt::MessageBox("Can't Open Target !!", "", platform::prompt::MB_OK);
    return -1;
  }
  if (read == ImportTableResult::kRefused) return -1;
  if (rows.empty()) {
    RefuseImport(kReadError, path, 0, "empty file");
    return -1;
  }
  // The first line is a heading and is not parsed. A file of that line alone is accepted and
  // leaves the shared table empty.
  const std::size_t count = rows.size() - 1;
  if (count > static_cast<std::size_t>(core::kSpectralRowCapacity)) {
    RefuseImport(kReadError, path, core::kSpectralRowCapacity + 2, "too many rows");
    return -1;
  }
  // Checked whole into a private copy, so a refusal leaves the shown rows as they were.
  auto table = std::make_unique<core::SpectralRowTableRecord>();
  std::memset(static_cast<void*>(table.get()), 0, sizeof *table);
  // The clamp keeps the index valid even when no work is selected; the record supplies just the
  // illuminant and observer.
  const core::WorkRecord& work = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  for (std::size_t k = 0; k < count; ++k) {
    const core::FieldList& row = rows[k + 1];
    double values[41], extra[4];
    // Fields 11 to 51 hold the curve and fields 6 to 9 the extra numbers, so a row needs at least
    // 52 fields. The other columns are not checked.
    if (!RowNumbers(row, 11, 41, values) || !RowNumbers(row, 6, 4, extra)) {
      RefuseImport(kReadError, path, static_cast<int>(k) + 2, "missing or non-numeric value");
      return -1;
    }
    // The index orders differ: Values runs by row first, Extra by column first.
    for (int i = 0; i < 41; ++i) table->Values[k][i] = static_cast<float>(values[i]);
    for (int i = 0; i < 4; ++i) table->Extra[i][k] = static_cast<float>(extra[i]);
    // The colour of 400 to 700 nm; the file holds percent.
    double curve[31];
    // values[2] to values[32] are the 31 points from 400 to 700 nm in steps of 10. The two before
    // and the eight after are stored but do not enter the colour.
    for (int b = 0; b < 31; ++b) curve[b] = values[b + 2] / 100.0;
    core::ColourTriple xyz{}, lab{};
    core::SpectrumToXYZFrom400(curve, xyz, work.Illuminant, work.Observer);
    core::XYZToLab(xyz, lab, work.Illuminant, work.Observer);
    const double chroma = std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]);
    double hue = std::atan2(lab[2], lab[1]) * 180.0 / 3.1415926;
    // atan2 gives -180 to 180 degrees; the hue is kept from 0 to 360, so a* = 0 and b* = -10
    // become 270, not -90.
    if (hue < 0.0) hue += 360.0;
    const double colour[5] = {lab[0], lab[1], lab[2], chroma, hue};
    for (int i = 0; i < 5; ++i) table->Colour[k][i] = static_cast<float>(colour[i]);
  }
  table->RowCount = static_cast<std::int32_t>(count);
  std::memcpy(static_cast<void*>(&core::SpectralRowTable), table.get(), sizeof *table);
  return 0;
}

int ReadInitConditionFile() {
  // Unlike the other imports, this one clears its shared tables before reading, so any failure
  // leaves zeros there and not the previous conditions.
  std::memset(core::InitConditionTables, 0, sizeof core::InitConditionTables);
  const std::string path = core::DataFolder + "\\WorkData\\InitCondition.txt";
  core::DelimitedTable rows;
  const ImportTableResult read = ReadImportTable(path, '\t', {999, 50, 3, 32}, rows);
  if (read != ImportTableResult::kRead) return -1;
  core::InitConditionTable tables[4] = {};
  // Lines 2 to 41 (counted from 1), ten to a table; the first is a heading.
  const std::size_t last = std::min<std::size_t>(rows.size(), 41);
  for (std::size_t i = 1; i < last; ++i) {
    double values[2];
    if (!RowNumbers(rows[i], 1, 2, values)) {
      RefuseImport(kReadError, path, static_cast<int>(i) + 1, "missing or non-numeric value");
      return -1;
    }
    // i = 1 goes to table 0 entry 0, i = 11 to table 1 entry 0 and i = 40 to table 3 entry 9.
    core::InitConditionTable& t = tables[(i - 1) / 10];
    t.First[(i - 1) % 10] = static_cast<float>(values[0]);
    t.Second[(i - 1) % 10] = static_cast<float>(values[1]);
  }
  std::memcpy(core::InitConditionTables, tables, sizeof tables);
  return 0;
}

}  // namespace database
