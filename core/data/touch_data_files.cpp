/*
 * Reads the touch edition's text files into the shared region tables. ReadRows turns a file into
 * rows of trimmed fields, and each reader picks its columns from them by 1-based number. Order
 * matters: the paint series rows yield RegionIndex, the control rows yield the column for the
 * other region's local file, and only then can the car makers be merged. The car-maker columns are
 * parallel lists, so every append must go to all five.
 */
#include "core/data/touch_data_files.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "core/data/records/delimited_text.h"
#include "core/data/records/operation_log.h"
#include "core/data/settings_block.h"
#include "core/data/touch_state.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace core {

namespace {

struct DataFile {
  std::string path;
  std::size_t min_fields;
  bool header;  // a first line skipped unread
  bool box_when_missing;
};

std::string DataPath(std::string_view name) { return DataFolder + "\\DATA\\" + std::string(name); }

// The split lines of a file, trimmed; false (after the messages) when the file is missing or
// a line is short, `rows` then holding the lines before it.
bool ReadRows(const DataFile& f, std::vector<FieldList>& rows) {
  // Rows from an earlier call never survive, even when the file cannot be opened.
  rows.clear();
  std::ifstream in(platform::fs::HostPath(f.path), std::ios::binary);
  if (!in) {
    const std::string text = platform::text::Format("Cannot Open %s", f.path.c_str());
    WriteUserOperationLog("%s", text.c_str());
    if (f.box_when_missing)
      platform::prompt::MessageBox(text, "", platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
    return false;
  }
  std::string line;
  int number = 0;
  bool first = true;
  FieldList fields;
  while (std::getline(in, line)) {
    // The stream is binary, so a CRLF line still ends in its carriage return here.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (first && f.header) {
      first = false;
      continue;
    }
    first = false;
    // Counts data lines only: in a file with a header, Line1 in the message is the second physical
    // line.
    ++number;
    const int count = SplitDelimitedLine(line, '\t', fields, true);
    if (static_cast<std::size_t>(count) < f.min_fields) {
      const std::string text = platform::text::Format("%s [Line%d] Fields number=%d abnormal! File reading cancelled!",
                                                      f.path.c_str(), number, count);
      platform::prompt::MessageBox(text, "", platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
      WriteUserOperationLog("%s", text.c_str());
      return false;
    }
    for (std::string& field : fields) field = TrimText(field);
    // The splitter keeps the last field as it stands; here it loses its quotes as the others.
    std::string& last = fields.back();
    if (last.size() >= 2 && last.front() == '"' && last.back() == '"') last = last.substr(1, last.size() - 2);
    rows.push_back(fields);
  }
  return true;
}

// Column numbers start at 1. Column 0 or one past the row's end gives the static empty string, so
// the returned reference stays valid; a computed local column can exceed the minimum field count
// that ReadRows checked.
const std::string& Field(const FieldList& row, std::size_t column) {
  static const std::string kEmpty;
  return column >= 1 && column <= row.size() ? row[column - 1] : kEmpty;
}

StringList& CarMakerColumn(int k) {
  StringList* columns[5] = {&RegionLocalCodes, &RegionGlobalCodes, &RegionNamesJapanese, &RegionNamesEnglish,
                            &RegionNamesOther};
  return *columns[k];
}

}  // namespace

int LocalFileColumn(std::string_view value) {
  if (value == "L") return 5;
  // For example "L3" gives 3 + 4 = 7, while an empty value gives 0 + 4 = 4.
  const int n = value.size() > 1 ? std::atoi(std::string(value.substr(1)).c_str()) : 0;
  return n + 4;
}

int ReadPaintSeriesFile() {
  for (StringList& list : PaintSeriesList) list.clear();
  std::vector<FieldList> rows;
  const bool ok = ReadRows({DataPath("paintseries.txt"), 6, true, false}, rows);
  for (const FieldList& row : rows)
    for (int k = 0; k < kPaintSeriesColumns; ++k)
      PaintSeriesList[k].push_back(Field(row, static_cast<std::size_t>(k) + 2));
  // PaintType is the row number in the file, and list 2 holds file column 4. An out-of-range
  // PaintType leaves RegionIndex as it was, which is -1 when called from LoadTouchDataFiles.
  if (PaintType >= 0 && static_cast<std::size_t>(PaintType) < PaintSeriesList[2].size())
    RegionIndex = RegionCodeIndex(PaintSeriesList[2][static_cast<std::size_t>(PaintType)]);
  return ok && !rows.empty() ? 1 : 0;
}

int ReadControlFile() {
  std::vector<FieldList> rows;
  const bool ok = ReadRows({DataPath("control.txt"), 6, false, true}, rows);
  for (std::size_t n = 0; n < rows.size(); ++n)
    for (int region = 0; region < 2; ++region) {
      // Row numbers start at 0 and there is no header: rows 21 to 30 belong to region 0 and 31 to
      // 40 to region 1. Row 33, for example, fills RegionControlTable[1][2] from columns 3 to 6,
      // one per area.
      const std::size_t first = region == 0 ? 21 : 31;
      if (n < first || n > first + 9) continue;
      for (int area = 0; area < 4; ++area)
        RegionControlTable[region][n - first][area] = Field(rows[n], static_cast<std::size_t>(area) + 3);
    }
  return ok && !rows.empty() ? 1 : 0;
}

int ReadLocalFile(int region, StringList& common_codes, StringList& local_codes) {
  if (RegionIndex == -1 || region < 0 || region > 1) return 0;
  const bool own = region == RegionIndex;
  // The control table has four area columns, so a larger Area uses the last one.
  const int area = std::clamp<int>(Area, 0, 3);
  const int column = own ? 5 : LocalFileColumn(RegionControlTable[region][0][area]);
  common_codes.clear();
  std::vector<FieldList> rows;
  const bool ok = ReadRows({DataPath(RegionCodeText(region) + "_local.txt"), 6, true, true}, rows);
  for (const FieldList& row : rows) {
    const std::string& local = Field(row, 2);
    const std::string& common = Field(row, static_cast<std::size_t>(column));
    // When a local code repeats, the map keeps its last common code, while the lists below receive
    // every line.
    RegionCodeMaps[region][local] = common;
    if (own) {
      // Appends without clearing: ReadAttributeFile empties these columns before it calls here,
      // and a direct caller would add to what is there.
      RegionLocalCodes.push_back(local);
      RegionGlobalCodes.push_back(common);
      RegionNamesJapanese.push_back(Field(row, 3));
      RegionNamesEnglish.push_back(Field(row, 4));
      RegionNamesOther.push_back(Field(row, 4));
    } else {
      common_codes.push_back(common);
      local_codes.push_back(local);
    }
  }
  // A cancelled reading keeps the lines before it but is no reading.
  return ok && !rows.empty() ? 1 : 0;
}

int ReadAttributeFile() {
  if (RegionIndex == -1) return 0;
  for (int k = 0; k < 5; ++k) CarMakerColumn(k).clear();
  StringList common[2], local[2];
  // The own region's pair of lists stays empty, because its codes go straight into the car-maker
  // columns. The results are not checked, so lines read before a cancelled reading still count.
  for (int region = 0; region < 2; ++region) ReadLocalFile(region, common[region], local[region]);
  std::vector<FieldList> rows;
  // A cancelled reading names nobody: a short line ends the file's use, not only its lines.
  if (!ReadRows({DataPath("attribute.txt"), 5, true, true}, rows) || rows.empty()) return 0;
  const int other = RegionIndex == 0 ? 1 : 0;
  int added = 0;
  for (std::size_t i = 0; i < common[other].size(); ++i) {
    const std::string& c = common[other][i];
    // The search also sees makers added earlier in this loop, so a common code listed twice by the
    // other region is added once, with its first local code.
    if (std::find(RegionGlobalCodes.begin(), RegionGlobalCodes.end(), c) != RegionGlobalCodes.end()) continue;
    const auto line = std::find_if(rows.begin(), rows.end(), [&](const FieldList& row) { return Field(row, 1) == c; });
    if (line == rows.end()) continue;
    const std::string& fallback = Field(*line, 2);
    // The Japanese name comes from column 4 in region 0 and column 5 in region 1; an empty name
    // falls back to column 2.
    const std::string& japanese = Field(*line, RegionIndex == 0 ? 4 : 5);
    const std::string& english = Field(*line, 3);
    RegionLocalCodes.push_back(local[other][i]);
    RegionGlobalCodes.push_back(c);
    RegionNamesJapanese.push_back(japanese.empty() ? fallback : japanese);
    RegionNamesEnglish.push_back(english.empty() ? fallback : english);
    RegionNamesOther.push_back(fallback);
    ++added;
  }
  // 0 can also mean that the files were read but the other region had no maker to add.
  return added > 0 ? 1 : 0;
}

int ReadGrayListFile() {
  GrayListMap.clear();
  std::vector<FieldList> rows;
  const bool ok = ReadRows({DataPath("graylist.txt"), 2, true, false}, rows);
  for (const FieldList& row : rows) GrayListMap[Field(row, 1)] = Field(row, 2);
  return ok && !rows.empty() ? 1 : 0;
}

int LoadTouchDataFiles() {
  RegionIndex = -1;
  CarMakerRegion = -1;
  // A failed paint series file keeps the control file from being read at all.
  if (ReadPaintSeriesFile() == 0 || ReadControlFile() == 0) {
    // The paint series reader may already have set a region before the control file failed.
    RegionIndex = -1;
    return 0;
  }
  // Neither result is checked: without car makers or a gray list the sequence still returns 1.
  ReadAttributeFile();
  ReadGrayListFile();
  CarMakerRegion = RegionIndex;
  return 1;
}

}  // namespace core
