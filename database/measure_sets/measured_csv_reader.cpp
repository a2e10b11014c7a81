/*
 * Turns a comma-separated measurement export into groups of six lines each and copies the bitmaps
 * that lie beside it. ReadMeasuredCsv finds its columns by the names on the fourth line, so their
 * order is free, and fills one group per block of six lines. CopyMeasuredCsvImages builds its
 * source names from the folder and base name kept in that result, so the read has to come first.
 */
#include "database/measure_sets/measured_csv_reader.h"

#include <algorithm>
#include <cstdlib>
#include <string_view>

#include "core/data/records/delimited_text.h"
#include "core/data/settings_block.h"
#include "core/data/texture_values.h"
#include "database/measure_sets/measure_set_csv.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

namespace {

// Blank lines are kept, because the reader finds the header and groups by line position. A last
// line without a newline still counts.
std::vector<std::string> SplitLines(const std::vector<std::uint8_t>& bytes) {
  std::vector<std::string> lines;
  std::string line;
  for (std::uint8_t b : bytes) {
    if (b == '\n') {
      if (!line.empty() && line.back() == '\r') line.pop_back();
      lines.push_back(line);
      line.clear();
    } else {
      line.push_back(static_cast<char>(b));
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

// A column not found (-1) or a row that is too short reads as empty text. The view points into
// `f`, which must outlive it.
std::string_view Field(const core::FieldList& f, int k) {
  return k >= 0 && k < static_cast<int>(f.size()) ? std::string_view(f[static_cast<std::size_t>(k)]) : "";
}

}  // namespace

std::optional<MeasuredCsvFile> ReadMeasuredCsv(const std::string& path) {
  const auto bytes = platform::fs::ReadWholeFile(path);
  if (!bytes) {
    platform::prompt::MessageBox(platform::text::Format("Can not open csv file %s", path.c_str()), "",
                                 platform::prompt::MB_ICONERROR);
    return std::nullopt;
  }
  const std::vector<std::string> lines = SplitLines(*bytes);
  // Unlike a failed open, this refusal shows no message. Exactly four lines with a known column
  // give a result without groups.
  if (lines.size() < 4) return std::nullopt;
  core::FieldList header;
  core::SplitDelimitedLine(lines[3], ',', header, false);
  // Where a name occurs twice the later position counts.
  int id = -1, comment = -1, sg = -1, nm400 = -1;
  for (int k = 0; k < static_cast<int>(header.size()); ++k) {
    const std::string& h = header[static_cast<std::size_t>(k)];
    if (h == "ID") id = k;
    if (h == "COMMENT") comment = k;
    if (h == "S_G") sg = k;
    if (h == "400nm") nm400 = k;
  }
  if (id < 0 && comment < 0 && sg < 0 && nm400 < 0) return std::nullopt;

  MeasuredCsvFile csv;
  const auto slash = path.find_last_of("\\/");
  // The folder keeps its trailing separator: "C:\a\run.1.csv" gives "C:\a\" and "run.1".
  csv.folder = slash == std::string::npos ? "" : path.substr(0, slash + 1);
  csv.name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (const auto dot = csv.name.find_last_of('.'); dot != std::string::npos) csv.name.resize(dot);

  const int bands = std::clamp(core::MeasureConditions.InstrumentBandCount, 0, 31);
  for (std::size_t first = 4; first + 6 <= lines.size(); first += 6) {
    core::FieldList g[6];
    for (int k = 0; k < 6; ++k) core::SplitDelimitedLine(lines[first + static_cast<std::size_t>(k)], ',', g[k], false);
    MeasuredCsvGroup& r = csv.groups.emplace_back();
    const std::string no(Field(g[0], 0));
    // The number starts after three leading characters, so "abc12" gives 12; shorter text gives 0.
    r.number = no.size() > 3 ? std::atoi(no.c_str() + 3) : 0;
    r.id = std::string(Field(g[0], id));
    r.comment = std::string(Field(g[0], comment));
    if (sg >= 0) {
      // Export A's rows 1, 3 and 4 carry the 15, 45 and 75 degree triples as S_G, S_i, S_a;
      // row 1 also carries G.
      using namespace core;
      const int rows[3] = {1, 3, 4};
      const int slots[3][3] = {{kTextureSg15, kTextureSi15, kTextureSa15},
                               {kTextureSg45, kTextureSi45, kTextureSa45},
                               {kTextureSg75, kTextureSi75, kTextureSa75}};
      for (int a = 0; a < 3; ++a)
        for (int k = 0; k < 3; ++k)
          r.texture[slots[a][k]] = static_cast<float>(TextToDouble(Field(g[rows[a]], sg + k)));
      r.texture[kTextureG] = static_cast<float>(TextToDouble(Field(g[1], sg + 3)));
      r.has_texture = true;
    }
    if (nm400 >= 0) {
      // Row k of the block is spectrum k; the file's percentages become fractions, 45.2 to 0.452.
      for (int k = 0; k < 6; ++k)
        for (int b = 0; b < bands; ++b)
          r.spectra[k][b] = static_cast<float>(TextToDouble(Field(g[k], nm400 + b)) / 100.0);
      r.has_spectra = true;
    }
  }
  return csv;
}

void CopyMeasuredCsvImages(const MeasuredCsvFile& csv, int number, const std::function<std::string(int)>& target,
                           bool (&written)[8]) {
  auto source = [&](int k) {
    return platform::text::Format("%sIMD_%s_%05d%s.bmp", csv.folder.c_str(), csv.name.c_str(), number,
                                  kMeasuredCsvImageEndings[k]);
  };
  // Without the first image nothing is copied and `written` stays untouched, so the caller must
  // have initialised it.
  if (!platform::fs::FileExists(source(0))) return;
  for (int k = 0; k < 4; ++k) {
    const std::string from = source(k), to = target(kMeasuredCsvImageViews[k]);
    // An empty target name skips that view. Only the entries of the four listed views are set.
    written[kMeasuredCsvImageViews[k]] =
        !to.empty() && platform::fs::FileExists(from) && platform::fs::CopyFile(from, to);
  }
}

}  // namespace database
