#pragma once
// Delimited text files (one record a line, fields separated by a delimiter), the touch
// edition's car-maker and tone masters, and the car-maker lookups by region.
// All text comparisons are exact and case-sensitive.

#include <cstddef>
#include <cstdint>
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
// The rows as WriteDelimitedFile writes them: fields joined by the delimiter, each row ended
// by CR LF.
std::string JoinDelimitedTable(const DelimitedTable& table, char delimiter);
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

// ---- Lines of delimited imports ----------------------------------------------------------

// The lines of a file read in binary: LF ends a line, and a CR ends the line's text (what
// follows it on the line is not part of it). `lines` is emptied first.
enum class TextLinesResult { kRead, kCannotOpen, kLineTooLong };
// Stops at the first line longer than `longest_line` characters (counted before its CR)
// and gives its number (from 1) in `bad_line`.
TextLinesResult ReadTextLines(std::string_view path, std::vector<std::string>& lines, std::size_t longest_line,
                              int& bad_line);

// Strict numbers of a delimited field: blanks around the number are allowed, anything else
// (an empty field, letters, a second number) is not. Locale-free.
bool ParseFieldNumber(std::string_view field, double& value);
bool ParseFieldInteger(std::string_view field, int& value);

// The general line reader other dialogs drive: operation 0 opens `path` (binary) in the one
// process-wide reader, 1 reads its next line into `table` (fields split at the comma for
// separator kind 0, else the tab) and returns the index of the last field, 2 closes it; any
// other operation does nothing and returns 0. Operation 0 gives -1 after "Can't Open File !!"
// when the file cannot be opened; operation 1 gives -1 at the end of the file (or with no file
// open), and -1 after "Colum Size is too big!!!" for a line of more than 1,001 fields or
// after "Read Error." for a line of more than 4,999 characters, the file staying open. Fields
// keep at most 127 characters.
inline constexpr int kDelimitedRecordFields = 1001;
inline constexpr std::size_t kDelimitedRecordFieldWidth = 128;
inline constexpr std::size_t kDelimitedRecordLongestLine = 4999;
int ReadDelimitedRecord(FieldList& table, std::string_view path, int operation, int separator_kind);

// The rows of the last spectral-row import, read by the appearance-data simulation displays.
inline constexpr int kSpectralRowCapacity = 3000;
struct SpectralRowTableRecord {
  float Values[kSpectralRowCapacity][41];  // reflectance in percent, 380 nm to 780 nm by 10 nm
  float Colour[kSpectralRowCapacity][5];   // L*, a*, b*, C*, h
  float Extra[4][kSpectralRowCapacity];    // the row's fields 7 to 10
  std::int32_t RowCount;
};
extern SpectralRowTableRecord SpectralRowTable;

// The initial job values of one edition: four tables of ten first values, then ten second ones.
struct InitConditionTable {
  float First[10];
  float Second[10];
};
extern InitConditionTable InitConditionTables[4];

}  // namespace core
