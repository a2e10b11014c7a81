/*
 * Loads stored records into the shared core buffers, changes them there and writes them back, so
 * each edit depends on the read just before it and no other load may come between. The database
 * operations choose their set through DBSetSelector. The colorant operations walk every category
 * and slot, adding the category number to a base access code. The CSV import collects its names
 * first and writes in a second pass. The image operation runs each picture through one static set
 * of pixel, plane and result buffers, so two runs must not overlap.
 */
#include "database/maintenance/configuration_maintenance.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/records/cost_files.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/history_files.h"
#include "core/data/records/master_files.h"
#include "core/data/records/operation_log.h"
#include "core/data/records/primary_buffers.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/record_io.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/maintenance/database_record_checks.h"
#include "database/search/database_search.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "engine/texture/image_texture_analysis.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"

namespace database {

namespace {

constexpr std::string_view kSpecialCharacters = "/+*=!%#$&\"";

// Refreshes the 11-byte short copy of header text k (1..5) in the index buffer: the text's
// first 10 characters and a terminating zero.
void RefreshShortCopy(int k) {
  // The text is cut and the slot cleared to its full width before copying, so a text shorter than
  // the old one leaves no old characters behind.
  const std::span<const char> text = HeaderTextField(core::DBHeaderRecordBuffer, k);
  char* shortText = reinterpret_cast<char*>(core::DBIndexRecordBuffer) + layout::kIndexShortText +
                    static_cast<std::size_t>(k - 1) * layout::kShortTextWidth;
  const std::string_view kept = IndexShortText(std::string_view(text.data(), text.size()));
  std::memset(shortText, 0, layout::kShortTextWidth);
  std::memcpy(shortText, kept.data(), kept.size());
}

// The header text k (1..5) of the header buffer, as stored: the whole field.
const std::uint8_t* HeaderField(int k) { return core::DBHeaderRecordBuffer + layout::kHeaderTextOffset[k - 1]; }

// A master row starts with five 13-byte fields at 0, 13, 26, 39 and 52. Twelve bytes of each are
// filled and the thirteenth stays zero as terminator. The five 12-byte sort keys follow from byte
// 65 and end before byte 125.
constexpr std::size_t kFieldWidth = 13;
constexpr std::size_t kKeyOffset = 65;
constexpr std::size_t kKeyPart = 12;

bool LowByte(std::uint8_t byte) { return static_cast<std::int8_t>(byte) <= 13; }

// Row i of the master table from the loaded header.
void FillMasterRow(std::uint8_t* row, int layoutCode) {
  // Layout A: fields 1..5 from texts 3, 1, 2, 4, 5 cut at the text's end, keys in the
  // order of fields 1, 3, 2, 4, 5. Layout B: texts 4, 2, 5, 3, 1 as the bytes stand, keys 1..5.
  static constexpr int kTextsA[5] = {3, 1, 2, 4, 5};
  static constexpr int kTextsB[5] = {4, 2, 5, 3, 1};
  // Key position to field index: in layout A the second key is taken from field 3 (index 2) and
  // the third from field 2 (index 1).
  static constexpr int kKeyOrderA[5] = {0, 2, 1, 3, 4};
  static constexpr int kKeyOrderB[5] = {0, 1, 2, 3, 4};
  const int* texts = layoutCode == kMasterLayoutA ? kTextsA : kTextsB;
  const int* keys = layoutCode == kMasterLayoutA ? kKeyOrderA : kKeyOrderB;
  for (int f = 0; f < 5; ++f) {
    std::uint8_t* field = row + static_cast<std::size_t>(f) * kFieldWidth;
    // Layout A copies only up to the text's end and relies on the caller having zeroed the row.
    // Layout B takes twelve bytes whatever they hold, including those after a terminator.
    if (layoutCode == kMasterLayoutA) {
      const std::span<const char> text = HeaderTextField(core::DBHeaderRecordBuffer, texts[f]);
      std::memcpy(field, text.data(), std::min(text.size(), kKeyPart));
    } else {
      std::memcpy(field, HeaderField(texts[f]), kKeyPart);
    }
  }
  // Low bytes become blanks in the keys, so that short texts compare as blank-padded, but zeros in
  // the fields, where they end the text.
  for (int part = 0; part < 5; ++part) {
    std::uint8_t* key = row + kKeyOffset + static_cast<std::size_t>(part) * kKeyPart;
    std::memcpy(key, row + static_cast<std::size_t>(keys[part]) * kFieldWidth, kKeyPart);
    for (std::size_t i = 0; i < kKeyPart; ++i) {
      if (LowByte(key[i])) key[i] = ' ';
    }
  }
  for (int f = 0; f < 5; ++f) {
    std::uint8_t* field = row + static_cast<std::size_t>(f) * kFieldWidth;
    for (std::size_t i = 0; i < kKeyPart; ++i) {
      if (LowByte(field[i])) field[i] = 0;
    }
  }
}

// Whether the data path is set: the absorption main file opens and colorant 0 reads.
bool PrimaryDataReachable() {
  // The paths have to be built before the existence test, which reads one of them.
  core::BuildDataPaths();
  if (!platform::fs::FileExists(core::DataPathTable.cldataPath)) return false;
  return core::ReadPrimaryData(core::kPrimaryReadBuffers + core::kAbsorption, 0) == 0;
}

// The pointer leads into a shared buffer, so its contents change with the next read of that
// category. A category other than the three named gets the flop buffer.
std::uint8_t* MainRecord(int category) {
  switch (category) {
    case core::kAbsorption:
      return core::PrimaryRecordBuffers.cl.Main;
    case core::kMetallic:
      return core::PrimaryRecordBuffers.em.Main;
    case core::kPearl:
      return core::PrimaryRecordBuffers.ep.Main;
    default:
      return core::PrimaryRecordBuffers.ff.Main;
  }
}

std::uint8_t* SubRecord(int category) {
  switch (category) {
    case core::kAbsorption:
      return core::PrimaryRecordBuffers.cl.S;
    case core::kMetallic:
      return core::PrimaryRecordBuffers.em.S;
    case core::kPearl:
      return core::PrimaryRecordBuffers.ep.S;
    default:
      return core::PrimaryRecordBuffers.ff.S;
  }
}

// Places in the sub record: a 64-byte name from byte 0 and a float cost at byte 72.
constexpr std::size_t kSubNameOffset = 0;
constexpr std::size_t kSubCostOffset = 72;

}  // namespace

// The selector is set explicitly at the end, whatever set the caller had in use.
void RecalculateTagsOfAllSets() {
  for (int set : {kGeneralSet, kPrivateSet, kUserSet}) RecalculateDatabaseTags(set);
  core::DBSetSelector = kUserSet;
}

int ReplaceSpecialCharactersInHeaders() {
  core::DBSetSelector = kGeneralSet;
  const int count = AccessDatabaseRecord(kDbCount, kPartIndex, 0, 0);
  if (count < 0) return -1;
  int changed_entries = 0;
  for (int entry = 0; entry < count; ++entry) {
    // The index part is loaded together with the header because the short copies live in it. Both
    // are written back together below, which keeps the short and the full texts in step.
    if (AccessDatabaseRecord(kDbRead, kPartIndexHeader, entry, 0) != 0) continue;
    bool changed = false;
    for (int k : {3, 1, 2, 4}) {
      std::uint8_t* field = core::DBHeaderRecordBuffer + layout::kHeaderTextOffset[k - 1];
      bool text_changed = false;
      // The scan covers the whole field width and does not stop at a terminating zero.
      for (std::size_t i = 0; i < layout::kHeaderTextWidth[k - 1]; ++i) {
        if (field[i] != 0 && kSpecialCharacters.find(static_cast<char>(field[i])) != std::string_view::npos) {
          field[i] = ' ';
          text_changed = true;
        }
      }
      // The short copy is taken from the header text, so it has to be refreshed after the
      // characters were replaced.
      if (text_changed) RefreshShortCopy(k);
      changed = changed || text_changed;
    }
    if (!changed) continue;
    // Entries without a replaced character are not written at all.
    AccessDatabaseRecord(kDbWrite, kPartIndexHeader, entry, 0);
    ++changed_entries;
  }
  return changed_entries;
}

int MasterLayoutOfCustomerRow(int customer_row) {
  if (customer_row == 0) return kMasterLayoutA;
  if (customer_row == 1 || customer_row == 18) return kMasterLayoutB;
  return -1;
}

// Searches with empty header patterns, turns each hit's header into a row, sorts the rows in
// memory and writes the table once. An unknown layout is refused before the table is touched.
int OptimiseDatabaseMaster(int layoutCode) {
  if (layoutCode != kMasterLayoutA && layoutCode != kMasterLayoutB) return -1;
  // Zeroing the table leaves the rows after the last filled one blank and gives short texts their
  // terminators.
  std::memset(core::DbMasterTable, 0, sizeof core::DbMasterTable);
  // Header patterns left by an earlier search must not take part in this one.
  for (int k = 1; k <= 5; ++k) std::memset(HeaderPattern(DBSearchCriteria, k), 0, HeaderPatternLength(k));
  const int hits = SearchDatabase(0, 0, DBCoatTypeFilter{}, 0);
  // Rows are filled in hit order; a header that cannot be read gives no row.
  int rows = 0;
  for (int i = 0; i < hits && rows < core::kDbMasterEntries; ++i) {
    if (DBHitTable.entry[i] < 0) continue;
    if (AccessDatabaseRecord(kDbRead, kPartHeader, DBHitTable.entry[i], DBHitTable.step[i]) != 0) continue;
    FillMasterRow(core::DbMasterTable[rows], layoutCode);
    ++rows;
  }
  // The exchange sort as the master table has always been ordered: ties keep the order it leaves.
  std::uint8_t swap[core::kDbMasterEntrySize];
  // Each row is compared with every later one and swapped when its key is greater. Equal keys can
  // change places: B1, B2, A becomes A, B2, B1 at the first swap. With no rows or one row the loop
  // does not run.
  for (int k = 0; k + 1 < rows; ++k) {
    for (int l = k + 1; l < rows; ++l) {
      // The five keys lie side by side, so one comparison of 60 bytes orders by the first key and
      // uses the later ones only to break ties.
      if (std::memcmp(core::DbMasterTable[k] + kKeyOffset, core::DbMasterTable[l] + kKeyOffset, 5 * kKeyPart) > 0) {
        std::memcpy(swap, core::DbMasterTable[k], sizeof swap);
        std::memcpy(core::DbMasterTable[k], core::DbMasterTable[l], sizeof swap);
        std::memcpy(core::DbMasterTable[l], swap, sizeof swap);
      }
    }
  }
  if (core::AccessDbMasterFile(core::kDbMasterWrite) != 0) return -1;
  return rows;
}

int CopyMainNamesToSubNames() {
  // The costs are loaded into ColorantCost first, since the loop below copies them from there into
  // the sub records.
  core::AccessCostData(core::kCostRead);
  if (!PrimaryDataReachable()) return -1;
  for (int category = 0; category < core::kColorantCategories; ++category) core::ClearPrimaryBuffers(category);
  for (int category = 0; category < core::kColorantCategories; ++category) {
    for (int colorant = 0; colorant < core::kColorantSlots; ++colorant) {
      // A colorant that does not read keeps its files as they are.
      if (core::ReadPrimaryData(core::kPrimaryReadBuffers + category, colorant) != 0) continue;
      std::uint8_t* sub = SubRecord(category);
      // Only the name and the cost are replaced; the other bytes of the sub record go back as they
      // were read.
      std::memcpy(sub + kSubNameOffset, MainRecord(category), 64);
      const float cost = core::ColorantCost[category][colorant];
      std::memcpy(sub + kSubCostOffset, &cost, sizeof cost);
      core::WritePrimaryData(core::kPrimaryWriteCreate + category, colorant);
    }
  }
  return 0;
}

int ResetColorantCosts() {
  if (!PrimaryDataReachable()) return -1;
  for (int category = 0; category < core::kColorantCategories; ++category) core::ClearPrimaryBuffers(category);
  for (int category = 0; category < core::kColorantCategories; ++category) {
    for (int colorant = 0; colorant < core::kColorantSlots; ++colorant) {
      // The cost is zeroed before the read, so a colorant that cannot be read ends with 0. A
      // colorant counts as named when the first byte of its main record is not zero.
      core::ColorantCost[category][colorant] = 0;
      if (core::ReadPrimaryData(core::kPrimaryReadBuffers + category, colorant) != 0) continue;
      if (MainRecord(category)[0] != 0) core::ColorantCost[category][colorant] = 1000;
    }
  }
  // The costs are written once, after the whole table has been rebuilt.
  core::AccessCostData(core::kCostWrite);
  return 0;
}

namespace {

constexpr int kNameCsvMaxLines = 2000;
constexpr std::size_t kNameCsvMaxCell = 31;
// Fifteen cells of 31 characters, each with a comma, give the longest accepted line: 15 * 32 = 480
// characters.
constexpr std::size_t kNameCsvMaxCells = 15;
// Longer lines are no colorant block of this format.
constexpr std::size_t kNameCsvMaxLine = kNameCsvMaxCells * (kNameCsvMaxCell + 1);

// One accepted block. The colorant number is not stored, because it follows from the block's place
// among those of its category.
struct NameLine {
  int category;
  std::string name;
};

}  // namespace

// The first pass splits and checks the lines and gathers names; the second writes them. A refusal
// returns during the first pass, so no colorant has been changed by then.
NameCsvReport ImportPrimaryNamesCsv(const std::string& path) {
  NameCsvReport report;
  std::ifstream in(platform::fs::HostPath(path), std::ios::binary);
  if (!in) {
    report.result = NameCsvResult::kCannotOpen;
    return report;
  }
  // Fills the report, logs the reason and returns a copy of the report, so a check can end the
  // import in one statement.
  auto refuse = [&](int line, const std::string& why) {
    report.result = NameCsvResult::kRefused;
    report.message = "Read Error.\n" + path + " line " + std::to_string(line) + ": " + why;
    core::WriteUserOperationLog("Primary information import refused: %s line %d: %s", path.c_str(), line, why.c_str());
    return report;
  };

  // The whole file is checked first; only a sound file names colorants.
  std::vector<NameLine> names;
  int counts[4] = {};
  std::string line;
  int number = 0;
  int skip = 0;
  // Lines to pass over after the one with the letter. A block of category A therefore takes four
  // lines in all, one of category B eight.
  static constexpr int kBlockLines[4] = {3, 7, 7, 6};
  // Reading ends after 2000 lines; later ones are not looked at.
  while (number < kNameCsvMaxLines && std::getline(in, line)) {
    ++number;
    // The length is tested before the carriage return is cut off, so that character counts too.
    if (line.size() > kNameCsvMaxLine) return refuse(number, "the line is too long");
    if (const auto cr = line.find('\r'); cr != std::string::npos) line.resize(cr);
    std::vector<std::string> cells;
    std::size_t start = 0;
    // Splits at every comma and keeps empty cells: "a,,b" gives three cells, and a trailing comma
    // gives an empty last one. Quotation marks have no special meaning.
    while (true) {
      const std::size_t comma = line.find(',', start);
      cells.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
      if (comma == std::string::npos) break;
      start = comma + 1;
    }
    if (number == 1) continue;  // the header
    // Lines inside a block are passed over before their cells are examined, so a letter in their
    // fourth cell cannot start a new block.
    if (skip > 0) {
      --skip;
      continue;
    }
    if (cells.size() < 4) continue;
    // Only the first character of the fourth cell decides. Its place in "ABCD" is the category
    // number, 0 to 3.
    const std::size_t letter = cells[3].empty() ? std::string_view::npos : std::string_view("ABCD").find(cells[3][0]);
    if (letter == std::string_view::npos) continue;
    const int category = static_cast<int>(letter);
    if (cells.size() > kNameCsvMaxCells) return refuse(number, "more than 15 cells");
    if (cells[1].size() > kNameCsvMaxCell || cells[2].size() > kNameCsvMaxCell) {
      return refuse(number, "a cell longer than 31 characters");
    }
    // This limit also keeps the colorant numbers of the second pass below kColorantSlots.
    if (counts[category] >= core::kColorantSlots) return refuse(number, "more than 100 colorants of one category");
    ++counts[category];
    // Two cells of at most 31 characters and the blank make at most 63 characters, which leaves
    // room for the terminator in the 64-byte name.
    names.push_back({category, cells[1] + " " + cells[2]});
    skip = kBlockLines[category];
  }
  // The loop also ends at a normal end of file; only a real read error refuses the import.
  if (in.bad()) return refuse(number, "the file cannot be read");

  int next[4] = {};
  for (const NameLine& n : names) {
    // The number advances even when the colorant cannot be read, so the later names keep their
    // places.
    const int colorant = next[n.category]++;
    if (core::ReadPrimaryData(core::kPrimaryReadBuffers + n.category, colorant) != 0) continue;
    std::uint8_t* main = MainRecord(n.category);
    // Clearing 64 bytes and copying at most 63 keeps the name terminated and removes the rest of a
    // longer old one.
    std::memset(main, 0, 64);
    std::memcpy(main, n.name.data(), std::min<std::size_t>(n.name.size(), 63));
    if (core::WritePrimaryData(core::kPrimaryWriteTaken + n.category, colorant) == 0) ++report.named[n.category];
  }
  return report;
}

namespace {

// Static storage: the pixel and plane buffers are about 18 MB.
engine::ImagePixels RecalcPixels;
// The planes are filled from RecalcPixels and then read by both analyses, so they belong to one
// picture at a time.
engine::ImagePlanes RecalcPlanes;

// Analyses the image at `path` into image angle 1 of `fields`; false when it does not load.
bool AnalyseSampleImage(const std::string& path, core::ImageStatFields& fields) {
  platform::gfx::Image image;
  if (path.empty() || !image.Load(platform::fs::HostPath(path))) return false;
  // A smaller picture must not inherit the previous one's pixels.
  std::memset(&RecalcPixels, 0, sizeof RecalcPixels);
  int width = 0, height = 0;
  engine::CopyImageToPixels(image, RecalcPixels, width, height);
  // This step fills the planes as well as the histogram, so it must come before the two analyses
  // below.
  engine::ImageToLabPlanes(0, RecalcPixels, RecalcPlanes, fields.Histogram[0], fields.HistogramRanges[0]);
  engine::AnalyseImageScales(RecalcPlanes, fields.BandStats[0]);
  engine::AnalyseImageSparkle(RecalcPlanes, fields.Rows[0]);
  return true;
}

// Overwritten by each picture that loads, so the results have to be packed into a record before
// the next call.
core::ImageStatFields RecalcFields;

}  // namespace

int RecalculateWorkImages(const std::function<void(int percent)>& progress) {
  int analysed = 0;
  for (int work = 0; work < core::kWorkCount; ++work) {
    if (progress) progress(work * 100 / core::kWorkCount);
    const std::string target = core::BuildSampleImagePath(core::kImageSourceWork, 0, work, 0, 0, 0);
    if (!AnalyseSampleImage(target, RecalcFields)) continue;
    ++analysed;
    // The stored record is read first because the write puts back the whole of it; only the image
    // statistics are replaced in between.
    if (core::AccessTargetData(work, core::kTargetReadBuffers) == 0) {
      core::record_io::PackImageStats(RecalcFields, 0, core::TargetImageBuffers[0]);
      core::AccessTargetData(work, core::kTargetWriteBuffers);
    }
    for (int step = 0; step < core::kHistorySteps; ++step) {
      const std::string path = core::BuildSampleImagePath(core::kImageSourceWork, 2, work, step, 0, 0);
      if (!AnalyseSampleImage(path, RecalcFields)) continue;
      // The picture counts as analysed even when its history record cannot be read and nothing is
      // stored.
      ++analysed;
      if (core::AccessHistoryData(work, step, core::kHistoryReadBuffers) != 0) continue;
      core::record_io::PackImageStats(RecalcFields, 0, core::HistoryImageBuffers[0]);
      core::AccessHistoryData(work, step, core::kHistoryWriteBuffers);
    }
  }
  if (progress) progress(100);
  return analysed;
}

}  // namespace database
