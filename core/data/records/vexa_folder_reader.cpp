/*
 * Turns folders of comma-separated measurement files into the binary layout of VexaPrimaryRecord.
 * ReadVexaResultFolder clears the record, lists one angle folder at a time into FolderFileList and
 * hands the paths to ReadVexaFile. That picks a parser by file name and splits the loaded text
 * into views of lines and fields; Put then copies the parsed numbers to their byte offsets. A file
 * refused part way leaves what it had already stored, so only kRead means that every listed file
 * was accepted.
 */
#include "core/data/records/vexa_folder_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/data/records/vexa_primary.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace core {

FolderFileEntry FolderFileList[kFolderFileListSize];

namespace {

static_assert(std::endian::native == std::endian::little, "the record is little-endian");

constexpr std::size_t kMaxLine = 4999;
constexpr std::size_t kMaxField = 31;
constexpr std::size_t kMaxFields = 100;
constexpr int kCurvePoints = 298;

std::uint8_t* Slot(int slot) { return VexaPrimaryRecord + static_cast<std::size_t>(slot) * vexa::kSlotSize; }

// `offset` counts bytes from the slot's start and `index` counts elements of T: an int32 at
// kLSliceTotal with index 3 fills bytes 1441224 to 1441227. Nothing is bounds-checked here, so
// callers limit rows and columns first.
template <class T>
void Put(int slot, std::size_t offset, std::size_t index, T value) {
  std::memcpy(Slot(slot) + offset + index * sizeof(T), &value, sizeof(T));
}

// The lines of a file, each without its line end; false for a line longer than the reader
// takes.
bool SplitLines(const std::string& bytes, std::vector<std::string_view>& lines) {
  // The views point into `bytes`, which must outlive `lines`. A final line feed adds no line, but
  // blank lines in between are kept and count as rows.
  std::string_view rest(bytes);
  while (!rest.empty()) {
    std::size_t end = rest.find('\n');
    std::string_view line = rest.substr(0, end);
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.size() + 1 > kMaxLine) return false;
    const std::size_t cr = line.find('\r');
    if (cr != std::string_view::npos) line = line.substr(0, cr);
    lines.push_back(line);
  }
  return true;
}

// The comma-separated fields of a line, each at most 31 characters, at most `max_fields` of
// them (an image line holds its 600 values).
std::vector<std::string_view> Fields(std::string_view line, std::size_t max_fields = kMaxFields) {
  // A blank line gives one empty field. Fields past `max_fields` are dropped without a sign to the
  // caller.
  std::vector<std::string_view> fields;
  for (;;) {
    const std::size_t comma = line.find(',');
    if (fields.size() < max_fields) fields.push_back(line.substr(0, std::min(comma, kMaxField)));
    if (comma == std::string_view::npos) break;
    line = line.substr(comma + 1);
  }
  return fields;
}

std::string_view Field(const std::vector<std::string_view>& fields, std::size_t k) {
  return k < fields.size() ? fields[k] : std::string_view();
}
float FloatField(const std::vector<std::string_view>& f, std::size_t k) {
  return static_cast<float>(platform::text::LeadingDouble(Field(f, k)));
}
int IntField(const std::vector<std::string_view>& f, std::size_t k) { return platform::text::LeadingInt(Field(f, k)); }

// Case-sensitive, and the first hit wins: "Ldata_mm.csv" is 0, not 2.
int KindOf(std::string_view name) {
  if (name.find("Ldata") != std::string_view::npos) return 0;
  if (name.find("freq") != std::string_view::npos || name.find("Freq") != std::string_view::npos) return 1;
  if (name.find("mm.csv") != std::string_view::npos) return 2;
  if (name.find("CVresult") != std::string_view::npos || name.find("CVResult") != std::string_view::npos) return 3;
  return -1;
}

bool ReadImage(const std::vector<std::string_view>& lines, int slot) {
  if (lines.size() > vexa::kImageSide) return false;
  for (std::size_t r = 0; r < lines.size(); ++r) {
    // One field more than fits is requested, so that a 601st value, or a comma after the 600th, is
    // seen and refused instead of dropped.
    const auto fields = Fields(lines[r], vexa::kImageSide + 1);
    if (fields.size() > vexa::kImageSide) return false;
    for (std::size_t k = 0; k < fields.size(); ++k)
      Put(slot, vexa::kLImage, r * vexa::kImageSide + k, FloatField(fields, k));
  }
  return true;
}

bool ReadCurve(const std::vector<std::string_view>& lines, int slot) {
  // Two heading lines come first: line index 2 fills point 0 and index 299 fills point 297, each
  // from the second column.
  if (lines.size() > 2 + static_cast<std::size_t>(kCurvePoints)) return false;
  for (std::size_t r = 2; r < lines.size(); ++r)
    Put(slot, vexa::kFrequencyCurve, r - 2, FloatField(Fields(lines[r]), 1));
  return true;
}

bool ReadMm(const std::vector<std::string_view>& lines, int slot) {
  if (lines.size() < 3) return false;
  const auto fields = Fields(lines[2]);
  // Zero-based columns of the third line; column 7 is passed over.
  const std::size_t columns[5] = {3, 4, 5, 6, 8};
  for (std::size_t i = 0; i < 5; ++i) Put(slot, vexa::kMmValues, i, FloatField(fields, columns[i]));
  return true;
}

// One section of the cluster tables: `rows` lines from `first`, the other two bins divided
// by 10 and by `second_width`.
void ReadSection(const std::vector<std::string_view>& lines, std::size_t first, int rows, int slot, std::size_t total,
                 std::size_t count, std::size_t cell, int second_width) {
  for (int r = 0; r < rows; ++r) {
    const auto f = Fields(lines[first + static_cast<std::size_t>(r)]);
    Put<std::int32_t>(slot, total, static_cast<std::size_t>(r), IntField(f, 2));
    for (int g = 0; g < 10; ++g) {
      // Clusters are the outer index. With 20 rows, g = 1 and r = 3 give 23: columns 8 and 10 go
      // to cell bytes 46 and 47, column 12 to count 23. Integer division makes the bin, so 200 at
      // width 15 is bin 13.
      const std::size_t at = static_cast<std::size_t>(g * rows + r);
      Put<std::uint8_t>(slot, cell, at * 2, static_cast<std::uint8_t>(IntField(f, 5 * g + 3) / 10));
      Put<std::uint8_t>(slot, cell, at * 2 + 1, static_cast<std::uint8_t>(IntField(f, 5 * g + 5) / second_width));
      Put<std::int32_t>(slot, count, at, IntField(f, 5 * g + 7));
    }
  }
}

bool ReadClusters(const std::vector<std::string_view>& lines, int slot) {
  // 4 header lines, 30 L* lines, 3, 20 C* lines, 3, 24 hue lines.
  constexpr std::size_t kL = 4, kC = kL + 30 + 3, kHue = kC + 20 + 3, kEnd = kHue + 24;
  if (lines.size() < kEnd) return false;
  // The sections start at line indexes 4, 37 and 60, and 84 lines are needed. Of the 30 L* lines
  // only the first 20 are read, because the L* tables have 20 bins.
  ReadSection(lines, kL, 20, slot, vexa::kLSliceTotal, vexa::kLSliceCount, vexa::kLSliceCell, 15);
  ReadSection(lines, kC, 20, slot, vexa::kCSliceTotal, vexa::kCSliceCount, vexa::kCSliceCell, 15);
  ReadSection(lines, kHue, 24, slot, vexa::kHueSliceTotal, vexa::kHueSliceCount, vexa::kHueSliceCell, 10);
  return true;
}

}  // namespace

int ScanVexaFolder(std::string_view folder) {
  std::memset(FolderFileList, 0, sizeof FolderFileList);
  std::error_code ec;
  std::vector<std::pair<std::string, int>> entries;
  for (std::filesystem::directory_iterator it(platform::fs::HostPath(folder), ec), end; !ec && it != end;
       it.increment(ec)) {
    const std::string name = it->path().filename().string();
    // A failed type query has its own error code, so it does not end the listing as an error in
    // `ec` does.
    std::error_code type_ec;
    // The host keeps no attribute bits beside the directory one: every folder is a plain one.
    if (it->is_directory(type_ec)) {
      entries.emplace_back(name, kFolderFileFolder);
    } else if (name.find(".csv") != std::string::npos) {
      entries.emplace_back(name, kFolderFileCsv);
    }
  }
  // Sorting comes before the cut at 1000 entries, so the same names are kept on each run. The
  // order is by text: "10.csv" precedes "2.csv".
  std::sort(entries.begin(), entries.end());
  int n = 0;
  for (const auto& [name, kind] : entries) {
    if (n == kFolderFileListSize) break;
    platform::text::CopyToField(std::string(folder) + "\\" + name, FolderFileList[n].Path);
    FolderFileList[n].Kind = kind;
    ++n;
  }
  return n;
}

int ReadVexaFile(std::string_view path, int slot) {
  if (slot < 0 || slot >= vexa::kSlots) return -1;
  const std::size_t cut = path.find_last_of("\\/");
  // Only the last path part is matched, so a parent folder with "freq" in its name does not decide
  // the kind.
  const int kind = KindOf(cut == std::string_view::npos ? path : path.substr(cut + 1));
  if (kind < 0) return -1;
  const std::filesystem::path host = platform::fs::HostPath(path);
  std::error_code ec;
  std::ifstream in(host, std::ios::binary);
  if (!in || std::filesystem::is_directory(host, ec)) {
    platform::prompt::MessageBox("Can't Open Mwasure File !!");
    return -1;
  }
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  std::vector<std::string_view> lines;
  if (!SplitLines(bytes, lines)) return -1;
  bool fits = false;
  switch (kind) {
    case 0:
      fits = ReadImage(lines, slot);
      break;
    case 1:
      fits = ReadCurve(lines, slot);
      break;
    case 2:
      fits = ReadMm(lines, slot);
      break;
    default:
      fits = ReadClusters(lines, slot);
      break;
  }
  return fits ? kind : -1;
}

VexaFolderResult ReadVexaResultFolder(std::string_view folder) {
  // The parsers accept short images and curves, so the cells they do not reach must already be
  // zero.
  std::memset(VexaPrimaryRecord, 0, sizeof VexaPrimaryRecord);
  constexpr const char* kAngles[3] = {"\\multi\\20", "\\multi\\40", "\\multi\\60"};
  for (int s = 0; s < 3; ++s) {
    const int n = ScanVexaFolder(std::string(folder) + kAngles[s]);
    if (n == 0) {
      platform::prompt::MessageBox("No File.");
      return VexaFolderResult::kNoFile;
    }
    for (int i = 0; i < n; ++i) {
      // The entry's Kind is not consulted: a nested folder or a .csv with an unknown name ends the
      // read too. Two files of one kind are both read, the later name overwriting the earlier.
      if (ReadVexaFile(FolderFileList[i].Path, s) == -1) {
        platform::prompt::MessageBox("Read Error.");
        return VexaFolderResult::kReadError;
      }
    }
  }
  return VexaFolderResult::kRead;
}

}  // namespace core
