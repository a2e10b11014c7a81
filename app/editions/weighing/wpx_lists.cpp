/*
 * Builds the maker and colour lists from the master table and writes a chosen row into a work. The
 * maker fill has to come first, because the colour fill takes the bounds of a run from maker_rows.
 * The colour pick then turns a row into a record number through colour_rows, so the colour list
 * must have been filled for the same maker row that the pick receives. The measured-colour maker
 * takes its colours from ReferenceColourList and the reference file instead of the master table.
 * Row 0 means no choice in either list.
 */
#include "app/editions/weighing/wpx_lists.h"

#include <algorithm>
#include <cstring>

#include "app/mainwindow/tools/maker_runs.h"
#include "core/data/records/master_files.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/reference_colour_list.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace app {

namespace {

// Also the length kept of a maker key. The key rows have 13 bytes and are zeroed before filling,
// so a full 12-character key still ends in a zero.
constexpr std::size_t kKeyChars = 12;
// Byte offsets within a master record. The display text starts three bytes after the maker text,
// so it is that text without its first three characters.
constexpr std::size_t kMakerDisplay = 68, kMakerText = 65, kColourName = 13, kCoatCode = 39;

const char* MasterAt(int record, std::size_t offset) {
  return reinterpret_cast<const char*>(core::DbMasterTable[record] + offset);
}

// A zero-terminated text of the master record at `offset`, at most `chars` characters (the
// record's end bounds the last fields).
std::string MasterText(int record, std::size_t offset, std::size_t chars) {
  // The offset must not exceed the record size: the difference is unsigned and would wrap to a
  // huge value. Passing the whole record size as `chars` means up to the record's end.
  const std::size_t room = std::min(chars, core::kDbMasterEntrySize - offset);
  return platform::text::FromField(std::span<const char>(MasterAt(record, offset), room));
}

bool MeasuredColourMaker(const WpxMakerLists& lists, int maker_row) {
  return platform::text::LeadingInt(platform::text::FromField(lists.maker_keys[maker_row])) == kWpxMeasuredColourMaker;
}

// Before the first maker fill maker_count is 0, so no row passes and the row arrays, which have no
// initial values, are not used as indices.
bool ListedMaker(const WpxMakerLists& lists, int maker_row) { return maker_row >= 1 && maker_row <= lists.maker_count; }

}  // namespace

std::string WpxReferenceColourPath() { return core::DataFolder + "\\Measure\\JVQ\\JVQ.mdat"; }

std::vector<std::string> FillWpxMakerList(WpxMakerLists& lists) {
  std::fill(std::begin(lists.maker_rows), std::end(lists.maker_rows), -1);
  std::memset(lists.maker_keys, 0, sizeof lists.maker_keys);
  // A record whose first byte is zero ends the scan. The limit of 299 runs leaves key row 0 empty
  // and keeps i + 1 within the 300 key rows.
  const MakerRuns runs = ListMakerRuns(
      0, core::kDbMasterEntries, kKeyChars, kWpxMakerListKeys - 1, [](int r) { return MasterAt(r, 0); },
      [](int r) { return core::DbMasterTable[r][0] == 0 ? MakerRowUse::kStop : MakerRowUse::kTake; });
  lists.maker_count = static_cast<int>(runs.first_rows.size());
  std::vector<std::string> texts;
  texts.reserve(runs.first_rows.size());
  for (int i = 0; i < lists.maker_count; ++i) {
    const int record = runs.first_rows[i];
    lists.maker_rows[i + 1] = record;
    std::memcpy(lists.maker_keys[i + 1], MasterAt(record, 0), kKeyChars);
    texts.push_back(MasterText(record, kMakerDisplay, core::kDbMasterEntrySize));
  }
  // The end entry gives the last maker an upper bound too. With runs opening at records 0 and 40
  // and the scan ending at 95, maker_rows starts with -1, 0, 40, 95, and maker row 2 covers
  // records 40 to 94.
  lists.maker_rows[lists.maker_count + 1] = runs.end_row;
  return texts;
}

std::vector<std::string> FillWpxColourList(WpxMakerLists& lists, int maker_row) {
  std::memset(lists.colour_texts, 0, sizeof lists.colour_texts);
  std::fill(std::begin(lists.colour_rows), std::end(lists.colour_rows), -1);
  lists.colour_count = 0;
  std::vector<std::string> texts;
  if (!ListedMaker(lists, maker_row)) return texts;
  if (MeasuredColourMaker(lists, maker_row)) {
    // Rows start at 1, so the second bound ends the list at row 4,999 even if more reference names
    // follow.
    for (int j = 0; j < core::kReferenceColourEntries && j + 1 < kWpxColourListRows; ++j) {
      const core::ReferenceColourEntry& e = core::ReferenceColourList[j];
      if (e.name[0] == '\0') break;
      const std::string name = platform::text::FromField(e.name);
      const int row = ++lists.colour_count;
      // The pick reads the reference record by this number, not by the row: the list's
      // entries need not stand in the file's order.
      lists.colour_rows[row] = e.number;
      // At most 23 bytes go into the zeroed 24, so the text stays terminated; PickWpxColour reads
      // it back as a C string.
      std::memcpy(lists.colour_texts[row], name.data(), std::min<std::size_t>(name.size(), 23));
      texts.push_back(name);
    }
    return texts;
  }
  const int first = lists.maker_rows[maker_row];
  // Caps the run at 4,999 records, the highest row index: a run opening at record 100 is listed up
  // to record 5,098 at most.
  const int end = std::min(lists.maker_rows[maker_row + 1], first + kWpxColourListRows - 1);
  for (int record = first; record < end; ++record) {
    const int row = ++lists.colour_count;
    lists.colour_rows[row] = record;
    std::memcpy(lists.colour_texts[row], MasterAt(record, kColourName), kKeyChars);
    // The name's field is 13 bytes: an unterminated one does not run on into the colour code.
    texts.push_back(MasterText(record, kColourName, 13));
  }
  return texts;
}

// Row 0 resets the caller's colour_row before the rows are stored, so the work remembers 0 for
// both. A row that is neither 0 nor listed changes no text but is still remembered.
void PickWpxMaker(const WpxMakerLists& lists, int maker_row, int& colour_row, core::WorkRecord& work) {
  if (maker_row == 0) {
    std::memset(work.HeaderText1, 0, sizeof work.HeaderText1);
    std::memset(work.HeaderText2, 0, sizeof work.HeaderText2);
    std::memset(work.HeaderText3, 0, sizeof work.HeaderText3);
    std::memset(work.HeaderText4, 0, sizeof work.HeaderText4);
    std::memset(work.HeaderText5, 0, sizeof work.HeaderText5);
    colour_row = 0;
  } else if (ListedMaker(lists, maker_row)) {
    const std::string text = MasterText(lists.maker_rows[maker_row], kMakerText, 31);
    platform::text::CopyToField(text, work.HeaderText4);
    if (platform::text::LeadingInt(text) == kWpxMeasuredColourMaker)
      work.CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kSolid);
  }
  // List rows are stored, not record numbers: listed rows end at 299 and 4,999 and fit 16 bits,
  // which a master record number may not.
  work.WorkListRows[0] = static_cast<std::int16_t>(maker_row);
  work.WorkListRows[1] = static_cast<std::int16_t>(colour_row);
}

void PickWpxColour(const WpxMakerLists& lists, int maker_row, int colour_row, core::WorkRecord& work) {
  const bool measured = ListedMaker(lists, maker_row) && MeasuredColourMaker(lists, maker_row);
  if (colour_row == 0) {
    std::memset(work.HeaderText3, 0, 32);
    // The measured-colour maker's pick fills the target, so clearing the colour empties it again
    // and leaves the coat type alone.
    if (measured)
      work.TargetSpectra = {};
    else
      work.CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kTwoCoat);
  } else if (measured && colour_row >= 1 && colour_row <= lists.colour_count) {
    static core::measure_codec::MeasureSetRecord reference;
    const std::string path = WpxReferenceColourPath();
    const int record = lists.colour_rows[colour_row];
    // A record past the file's end would read as zeros: it is a failed read like any other.
    const std::int32_t records = core::AccessMdFile(path, core::kMdCount, 0);
    // This return and the two below come before the first write to the work, so its earlier
    // colour, target and remembered rows stay together.
    if (records < 0) return;
    if (record < 0 || record >= records) {
      platform::prompt::MessageBox("MD File Read Faile.");
      return;
    }
    if (core::AccessMdFile(path, core::kMdRead, record) != 0) return;
    // The read delivers the record in a shared buffer, so it is unpacked right after the read has
    // succeeded.
    core::measure_codec::Unpack(core::MeasureDataSetRecordBuffer, reference);
    platform::text::CopyToField(std::string_view(lists.colour_texts[colour_row]).substr(0, kKeyChars),
                                work.HeaderText3);
    const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
    // The edition's band count is that of the stored spectra: the instrument's range.
    const int bands = std::clamp(core::MeasureConditions.InstrumentBandCount, 0, 31);
    for (int g = 0; g < geometries; ++g)
      for (int b = 0; b < bands; ++b) work.TargetSpectra[g][b] = reference.spectra[g][b];
    // Must follow the copy loop, which would otherwise overwrite the first two geometries again.
    // The assignment runs from right to left: index 2 goes to 1, then 1 to 0.
    work.TargetSpectra[0] = work.TargetSpectra[1] = work.TargetSpectra[2];
    work.CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kSolid);
  } else if (colour_row >= 1 && colour_row <= lists.colour_count) {
    const int record = lists.colour_rows[colour_row];
    platform::text::CopyToField(MasterText(record, kColourName, kKeyChars), work.HeaderText3);
    static constexpr struct { int code, coat_type; } kCoatCodes[] = {{0, 0}, {1, 3}, {2, 4}, {3, 6}, {104, 108}};
    const int code = platform::text::LeadingInt(MasterText(record, kCoatCode, kKeyChars));
    // A code without an entry matches nothing: 104 sets coat type 108, while 5 leaves the type the
    // work already had.
    for (const auto& c : kCoatCodes)
      if (c.code == code) work.CoatType = c.coat_type;
  }
  // No second copy of the coat type is kept: the summary labels CoatType itself and the
  // target record stores it once, so the two cannot disagree.
  work.WorkListRows[0] = static_cast<std::int16_t>(maker_row);
  work.WorkListRows[1] = static_cast<std::int16_t>(colour_row);
  // The two quantities are tested separately: a work with a batch size of 0 and a base batch size
  // of 500 leaves with 1000 and 500.
  if (engine::BatchSize(work) == 0) engine::BatchSize(work) = 1000.0;
  if (engine::BaseBatchSize(work) == 0) engine::BaseBatchSize(work) = 1000.0;
}

}  // namespace app
