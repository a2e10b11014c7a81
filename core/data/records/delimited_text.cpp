#include "core/data/records/delimited_text.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <memory>

#include "core/data/global_objects.h"
#include "core/data/records/operation_log.h"
#include "core/data/settings_block.h"
#include "core/data/tables/local_text.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace core {

namespace {

constexpr std::string_view kSpace = " \t\r\n\v\f";

// Reads the file's lines; a CR before the line end is not part of the line.
bool ReadLines(std::string_view path, std::vector<std::string>& lines) {
  std::ifstream in(platform::fs::HostPath(path), std::ios::binary);
  if (!in) return false;
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    lines.push_back(std::move(line));
  }
  return true;
}

void ReportError(const std::string& text) {
  platform::prompt::MessageBox(text, "", platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
}

// Reads one master file into its three lists; `fields` per line.
int ReadMaster(const std::string& path, std::size_t field_count, StringList* (&lists)[3], const char* name_tag,
               const char* field_word, bool box_on_open_failure, const std::string& open_text) {
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) {
    if (box_on_open_failure) ReportError(open_text);
    WriteUserOperationLog("%s", open_text.c_str());
    return 0;
  }
  for (StringList* list : lists) list->clear();
  FieldList fields;
  int line_number = 0;
  for (const std::string& line : lines) {
    ++line_number;
    const int count = SplitDelimitedLine(line, '\t', fields, true);
    if (static_cast<std::size_t>(count) != field_count) {
      const std::string text = platform::text::Format("%s %s [Line%d] %s=%d abnormal! File reading cancelled!",
                                                      name_tag, path.c_str(), line_number, field_word, count);
      ReportError(text);
      WriteUserOperationLog("%s", text.c_str());
      return 0;
    }
    for (int i = 0; i < 3; ++i) lists[i]->push_back(fields[static_cast<std::size_t>(i)]);
  }
  return line_number > 0 ? 1 : 0;
}

int IndexOf(const StringList& list, std::string_view text) {
  const auto it = std::find(list.begin(), list.end(), text);
  return it == list.end() ? -1 : static_cast<int>(it - list.begin());
}

std::string MapLookup(const StringMap& map, std::string_view key) {
  const auto it = map.find(std::string(key));
  return it == map.end() ? std::string() : it->second;
}

}  // namespace

std::string TrimText(std::string_view text) {
  const auto first = text.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(kSpace);
  return std::string(text.substr(first, last - first + 1));
}

int SplitDelimitedLine(std::string_view line, char delimiter, FieldList& fields, bool quote) {
  fields.clear();
  int count = 0;
  std::size_t start = 0;
  std::string_view rest = line;
  for (;;) {
    const std::size_t at = rest.find(delimiter, start);
    if (at == std::string_view::npos) break;
    const std::string_view before = rest.substr(0, at);
    std::string field;
    if (!quote) {
      field = std::string(before);
    } else {
      const auto quotes = std::count(before.begin(), before.end(), '"');
      if (quotes % 2 == 1) {
        // The delimiter lies inside a quoted field: look further, from past this one.
        start = at + 1 + before.find('"');
        continue;
      }
      field = TrimText(before);
      if (field.size() >= 2 && field.front() == '"' && field.back() == '"') field = field.substr(1, field.size() - 2);
    }
    fields.push_back(std::move(field));
    rest = rest.substr(at + 1);
    start = 0;
    ++count;
  }
  fields.emplace_back(rest);
  return count + 1;
}

int ReadDelimitedFile(std::string_view path, DelimitedTable& table, char delimiter) {
  table.clear();
  std::vector<std::string> lines;
  if (!ReadLines(path, lines)) return 0;
  for (const std::string& line : lines) {
    FieldList fields;
    SplitDelimitedLine(line, delimiter, fields, false);
    table.push_back(std::move(fields));
  }
  return static_cast<int>(lines.size());
}

std::string JoinDelimitedTable(const DelimitedTable& table, char delimiter) {
  std::string text;
  for (const FieldList& row : table) {
    for (std::size_t i = 0; i < row.size(); ++i) {
      if (i > 0) text.push_back(delimiter);
      text.append(row[i]);
    }
    text.append("\r\n");
  }
  return text;
}

int WriteDelimitedFile(std::string_view path, DelimitedTable& table, char delimiter) {
  if (!platform::fs::AppendToFile(path, JoinDelimitedTable(table, delimiter))) return 0;
  const int rows = static_cast<int>(table.size());
  table.clear();
  return rows;
}

SpectralRowTableRecord SpectralRowTable;
InitConditionTable InitConditionTables[4];

namespace {

// One line up to its LF; its text ends at the first CR. False at the end of the file.
bool NextTextLine(std::istream& in, std::string& line) {
  if (!std::getline(in, line)) return false;
  const auto cr = line.find('\r');
  if (cr != std::string::npos) line.erase(cr);
  return true;
}

std::string_view TrimBlanks(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return text.substr(first, last - first + 1);
}

struct RecordReader {
  std::ifstream in;
  std::string path;
  int line_number = 0;
};
RecordReader& Reader() {
  static RecordReader reader;
  return reader;
}

}  // namespace

TextLinesResult ReadTextLines(std::string_view path, std::vector<std::string>& lines, std::size_t longest_line,
                              int& bad_line) {
  lines.clear();
  bad_line = 0;
  std::ifstream in(platform::fs::HostPath(path), std::ios::binary);
  if (!in) return TextLinesResult::kCannotOpen;
  std::string line;
  while (NextTextLine(in, line)) {
    if (line.size() > longest_line) {
      bad_line = static_cast<int>(lines.size()) + 1;
      lines.clear();
      return TextLinesResult::kLineTooLong;
    }
    lines.push_back(std::move(line));
  }
  return TextLinesResult::kRead;
}

bool ParseFieldNumber(std::string_view field, double& value) {
  const std::string_view text = TrimBlanks(field);
  if (text.empty()) return false;
  const char* first = text.data();
  if (*first == '+') ++first;
  const char* last = text.data() + text.size();
  double parsed = 0.0;
  const auto [end, error] = std::from_chars(first, last, parsed);
  if (error != std::errc() || end != last) return false;
  value = parsed;
  return true;
}

bool ParseFieldInteger(std::string_view field, int& value) {
  const std::string_view text = TrimBlanks(field);
  if (text.empty()) return false;
  const char* first = text.data();
  if (*first == '+') ++first;
  const char* last = text.data() + text.size();
  int parsed = 0;
  const auto [end, error] = std::from_chars(first, last, parsed);
  if (error != std::errc() || end != last) return false;
  value = parsed;
  return true;
}

int ReadDelimitedRecord(FieldList& table, std::string_view path, int operation, int separator_kind) {
  RecordReader& reader = Reader();
  switch (operation) {
    case 0: {
      if (reader.in.is_open()) reader.in.close();
      reader.in.clear();
      reader.in.open(platform::fs::HostPath(path), std::ios::binary);
      reader.path = std::string(path);
      reader.line_number = 0;
      if (!reader.in) {
        reader.in.close();
        ReportError("Can't Open File !!");
        return -1;
      }
      return 0;
    }
    case 1: {
      table.clear();
      std::string line;
      if (!reader.in.is_open() || !NextTextLine(reader.in, line)) return -1;
      ++reader.line_number;
      if (line.size() > kDelimitedRecordLongestLine) {
        ReportError("Read Error.");
        WriteUserOperationLog("%s [Line%d] line longer than %zu characters", reader.path.c_str(), reader.line_number,
                              kDelimitedRecordLongestLine);
        return -1;
      }
      const char separator = separator_kind == 0 ? ',' : '\t';
      if (std::count(line.begin(), line.end(), separator) >= kDelimitedRecordFields) {
        ReportError("Colum Size is too big!!!");
        WriteUserOperationLog("%s [Line%d] more than %d fields", reader.path.c_str(), reader.line_number,
                              kDelimitedRecordFields);
        return -1;
      }
      const int count = SplitDelimitedLine(line, separator, table, false);
      for (std::string& field : table) {
        if (field.size() >= kDelimitedRecordFieldWidth)
          field.resize(platform::text::FitOnBoundary(field, kDelimitedRecordFieldWidth - 1));
      }
      return count - 1;
    }
    case 2:
      if (reader.in.is_open()) reader.in.close();
      reader.in.clear();
      return 0;
    default:
      return 0;
  }
}

int ReadCarMakerMaster() {
  const std::string path = DataFolder + "\\DATA\\cz001v.tsv";
  StringList* lists[3] = {&CarMakerCodes, &CarMakerNamesJapanese, &CarMakerNamesOther};
  return ReadMaster(path, 8, lists, "CarMaker", "Fields number", true, "Cannot Open CarMaker master file " + path);
}

int ReadToneMaster() {
  const std::string path = DataFolder + "\\DATA\\TONE.tsv";
  StringList* lists[3] = {&ToneKeys, &ToneSubKeys, &ToneValues};
  return ReadMaster(path, 4, lists, "TONE", "Fields", false, "Cannot Open TONE.tsv file");
}

std::string RegionCodeText(int region) {
  if (region == 0) return "JPN";
  if (region == 1) return "IND";
  return {};
}

int RegionCodeIndex(std::string_view text) {
  if (text == "JPN") return 0;
  if (text == "IND") return 1;
  return -1;
}

std::string CarMakerNameByRegion(std::string_view code, std::string_view region) {
  const int index = RegionCodeIndex(region);
  if (index == 0 || index == 1) return MapLookup(RegionCodeMaps[index], code);
  std::string found = MapLookup(RegionCodeMaps[0], code);
  return found.empty() ? MapLookup(RegionCodeMaps[1], code) : found;
}

std::string RegionCarMakerName(std::string_view common_code) {
  const int i = IndexOf(RegionGlobalCodes, common_code);
  if (i < 0) return {};
  // English and Japanese have their own lists; every other language reads the third.
  static constexpr LocalChoice<const StringList*> kNames{&RegionNamesEnglish, &RegionNamesJapanese};
  const StringList& names = *kNames.Own(CurrentLanguageCode()).value_or(&RegionNamesOther);
  return static_cast<std::size_t>(i) < names.size() ? names[static_cast<std::size_t>(i)] : std::string();
}

std::string CarMakerName(std::string_view code, std::string_view region) {
  const std::string trimmed = TrimText(code);
  if (trimmed.empty()) return {};
  if (CarMakerRegion == -1) {
    const int i = IndexOf(CarMakerCodes, trimmed);
    if (i < 0) return {};
    static constexpr LocalChoice<const StringList*> kNames{&CarMakerNamesOther, &CarMakerNamesJapanese};
    const StringList& names = *kNames.Current();
    return static_cast<std::size_t>(i) < names.size() ? names[static_cast<std::size_t>(i)] : std::string();
  }
  const std::string common = CarMakerNameByRegion(code, region);
  return common.empty() ? std::string() : RegionCarMakerName(common);
}

int FindToneEntries(std::string_view key, std::string_view sub_key, std::vector<std::string>& sub_keys,
                    std::vector<std::string>& values) {
  sub_keys.clear();
  values.clear();
  bool found = false;
  for (std::size_t i = 0; i < ToneKeys.size(); ++i) {
    if (ToneKeys[i] != key) {
      if (found) break;
      continue;
    }
    found = true;
    const std::string& entry_sub = i < ToneSubKeys.size() ? ToneSubKeys[i] : std::string();
    const std::string& value = i < ToneValues.size() ? ToneValues[i] : std::string();
    if (sub_key.empty()) {
      values.push_back(value);
      sub_keys.push_back(entry_sub);
    } else if (entry_sub == sub_key) {
      values.push_back(value);
      sub_keys.emplace_back(sub_key);
    }
  }
  return static_cast<int>(values.size());
}

int CarMakerIndex(std::string_view code) {
  const std::string trimmed = TrimText(code);
  if (trimmed.empty()) return -1;
  if (CarMakerRegion == -1) return IndexOf(CarMakerCodes, code);
  const int local = IndexOf(RegionLocalCodes, code);
  if (local >= 0) return local;
  std::string common = MapLookup(RegionCodeMaps[0], trimmed);
  if (common.empty()) common = MapLookup(RegionCodeMaps[1], trimmed);
  return common.empty() ? -1 : IndexOf(RegionGlobalCodes, common);
}

}  // namespace core
