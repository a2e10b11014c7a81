#pragma once
// Delimited text files (one record a line, fields separated by a delimiter), the touch
// edition's car-maker and tone masters, and the car-maker lookups by region.
// All text comparisons are exact and case-sensitive.

#include <string>
#include <string_view>
#include <vector>

namespace core {

using FieldList = std::vector<std::string>;
using DelimitedTable = std::vector<FieldList>;

// Splits `line` at `delimiter` into `fields` (emptied first) and returns the field count.
// With `quote`, a delimiter inside double quotation marks does not split, and every field
// but the last is trimmed and loses one pair of enclosing quotation marks; the last field
// is taken as it stands.
int SplitDelimitedLine(std::string_view line, char delimiter, FieldList& fields, bool quote);

// Reads every line (without its line end) split without quote handling; the number of
// lines, 0 with the table empty when the file cannot be opened.
int ReadDelimitedFile(std::string_view path, DelimitedTable& table, char delimiter);
// Appends one line per row (fields joined by the delimiter), creating the file, and
// empties the table; the number of rows written. A file that cannot be opened writes
// nothing, keeps the rows and gives 0.
int WriteDelimitedFile(std::string_view path, DelimitedTable& table, char delimiter);

// "%s\DATA\cz001v.tsv" (eight tab-separated fields a line) and "%s\DATA\TONE.tsv" (four)
// under the data folder into CarMakerCodes... and ToneKeys... (global_objects.h). A line
// with another field count cancels the reading, keeping the lines before it. 1 when at
// least one line was read, else 0.
int ReadCarMakerMaster();
int ReadToneMaster();

std::string CarMakerName(std::string_view code, std::string_view region);
std::string CarMakerNameByRegion(std::string_view code, std::string_view region);
std::string RegionCarMakerName(std::string_view common_code);
std::string RegionCodeText(int region);      // "JPN" 0, "IND" 1, else empty
int RegionCodeIndex(std::string_view text);  // 0 "JPN", 1 "IND", else -1
// The entries of the first run of `key` in the tone master (only those with `sub_key`
// when it is not empty); the number found.
int FindToneEntries(std::string_view key, std::string_view sub_key, std::vector<std::string>& sub_keys,
                    std::vector<std::string>& values);
int CarMakerIndex(std::string_view code);

// Whitespace removed from both ends.
std::string TrimText(std::string_view text);

}  // namespace core
