/*
 * Reads wavelength and value pairs from CSV text, resamples them onto fixed grids and writes the
 * results as text tables. The steps run in one direction: ParseSpdCsv fills a table,
 * ResampleSpdCsv calls ResampleSpd for each grid point, and WriteSpdImportTables formats and
 * stores the outcome. Parsing does not sort the rows, so interpolation depends on their order in
 * the text.
 */
#include "core/colour/spd_import.h"

#include <cmath>

#include "core/colour/colour_matching_tables.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace core {

SpdCsvTable ParseSpdCsv(std::string_view text) {
  SpdCsvTable table;
  std::string field[2];
  int column = 0;
  int rows = 0;
  bool pending = false;  // characters seen since the last line end
  // Closes the current line. Row 0 is the header, so at most kSpdImportRows - 1 data rows are
  // stored; the two vectors grow together and keep equal lengths.
  auto end_row = [&] {
    if (rows > 0 && rows < kSpdImportRows) {
      table.wavelength.push_back(static_cast<float>(platform::text::LeadingDouble(field[0])));
      const float v = static_cast<float>(platform::text::LeadingDouble(field[1]));
      table.value.push_back(v < 0.0f ? 0.0f : v);
    }
    ++rows;
    field[0].clear();
    field[1].clear();
    column = 0;
    pending = false;
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      // CR LF is one line end.
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      end_row();
    } else if (c == ',') {
      column = 1;
      // Clearing here means the text after the last comma wins: "400,1.5,7" gives the value 7.
      field[1].clear();
      pending = true;
    } else {
      if (field[column].size() < kSpdImportField) field[column].push_back(c);
      pending = true;
    }
  }
  // Stores a last line that has no line end. After a closing line end pending is false, so no
  // extra row is added.
  if (pending) end_row();
  return table;
}

float ResampleSpd(const SpdCsvTable& table, float nm) {
  const auto& wl = table.wavelength;
  const auto& val = table.value;
  const std::size_t n = wl.size();
  if (n == 0) return 0.0f;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    // Both ends are inclusive, so a wavelength found in the rows gives that row's value. With rows
    // 400, 10 and 410, 20, asking for 404 gives 10 + 10 * 4 / 10 = 14.
    if (wl[i] <= nm && nm <= wl[i + 1]) {
      const float width = wl[i + 1] - wl[i];
      // Two rows at the same wavelength would divide by zero; a later pair may still bracket nm.
      if (width == 0.0f) continue;
      return val[i] + (val[i + 1] - val[i]) * (nm - wl[i]) / width;
    }
  }
  // Outside the file's range (or between unordered rows) the nearer end value holds, so no
  // point of the grid is ever left undefined.
  if (n == 1) return val[0];
  const float first = wl[0], last = wl[n - 1];
  // At equal distance the first row's value is taken.
  return std::fabs(nm - first) <= std::fabs(nm - last) ? val[0] : val[n - 1];
}

SpdImport ResampleSpdCsv(const SpdCsvTable& table) {
  SpdImport r;
  for (int k = 0; k < kSpdImport1nmPoints; ++k)
    r.at_1nm[k] = ResampleSpd(table, static_cast<float>(kSpdImportFirstNm + k));
  for (int k = 0; k < kSpdImport5nmPoints; ++k)
    r.at_5nm[k] = ResampleSpd(table, static_cast<float>(kSpdImportFirstNm + 5 * k));
  // The offset is (380 - 280) / 5 = 20, so spd[0] is at_5nm[20] and the 780 nm point is
  // at_5nm[100].
  for (int i = 0; i < kSpdPoints; ++i) r.spd[i] = r.at_5nm[(380 - kSpdImportFirstNm) / 5 + i];
  return r;
}

std::string SpdImportTableText(const SpdImport& import, int table) {
  std::string out;
  switch (table) {
    case 0:
      for (int k = 0; k < kSpdImport1nmPoints; ++k)
        platform::text::AppendFormat(out, "%5.1f,%8.1f\r\n", static_cast<double>(kSpdImportFirstNm + k),
                                     static_cast<double>(import.at_1nm[k]));
      break;
    case 1:
      for (int k = 0; k < kSpdImport5nmPoints; ++k)
        platform::text::AppendFormat(out, "%5.1f,%8.1f\r\n", static_cast<double>(kSpdImportFirstNm + 5 * k),
                                     static_cast<double>(import.at_5nm[k]));
      break;
    case 2:
    case 3: {
      // Table 2 takes the first set of colour-matching functions and table 3 the second. Row i of
      // the set must belong to 380 + 5 * i nm, the wavelength printed beside it.
      const auto& cmf = ColourMatchingTables[table - 2];
      for (int i = 0; i < kSpdPoints; ++i) {
        const double s = import.spd[i];
        platform::text::AppendFormat(out, "%5.1f,%8.1f,%8.2f,%8.2f,%8.2f\r\n", 380.0 + 5.0 * i, s, s * cmf[i][0],
                                     s * cmf[i][1], s * cmf[i][2]);
      }
      break;
    }
    default:
      break;
  }
  return out;
}

int WriteSpdImportTables(const SpdImport& import) {
  for (int t = 0; t < 4; ++t)
    if (!platform::fs::WriteFileAtomically(kSpdImportTableFiles[t], SpdImportTableText(import, t))) return t;
  return 4;
}

}  // namespace core
