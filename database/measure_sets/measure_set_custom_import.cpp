/*
 * Appends one record to the measure-data set for each data line of a tab-separated file. The
 * reader is driven by an operation number: 0 opens the file, 1 takes the next line and 2 ends the
 * reading, so a successful open must be followed by the closing call. Each line is built into a
 * record, packed into the shared buffer and written at the next position, and the set's count is
 * updated once at the end.
 */
#include "database/measure_sets/measure_set_custom_import.h"

#include <algorithm>
#include <string_view>

#include "core/colour/tristimulus.h"
#include "core/data/records/delimited_text.h"
#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/measured_lists.h"
#include "database/measure_sets/measure_set_csv.h"
#include "database/measure_sets/measured_support.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

namespace codec = core::measure_codec;

namespace {

constexpr int kTabSeparated = 1;
// Fields 0 to 5 are words; the 31 bands take fields 6 to 36.
constexpr int kFirstBandField = 6;

// A field that the line did not hold reads as empty.
std::string_view Field(const core::FieldList& fields, std::size_t k) {
  return k < fields.size() ? std::string_view(fields[k]) : std::string_view();
}

// The reader's next line, held to the import's own table of fields; false at the end.
bool NextLine(core::FieldList& fields, const std::string& path) {
  fields.clear();
  if (core::ReadDelimitedRecord(fields, path, 1, kTabSeparated) < 0) return false;
  if (fields.size() > kCustomImportFields) fields.resize(kCustomImportFields);
  return true;
}

void BuildRecord(const core::FieldList& f, codec::MeasureSetRecord& r) {
  r = codec::MeasureSetRecord{};
  r.id = platform::text::Format("%s %s %s %s", std::string(Field(f, 0)).c_str(), std::string(Field(f, 3)).c_str(),
                                std::string(Field(f, 4)).c_str(), std::string(Field(f, 5)).c_str());
  r.id.resize(platform::text::FitOnBoundary(r.id, 63));
  r.comment = platform::text::Format("%s %s", std::string(Field(f, 1)).c_str(), std::string(Field(f, 2)).c_str());
  r.comment.resize(platform::text::FitOnBoundary(r.comment, 189));
  for (int b = 0; b < 31; ++b) {
    // Percent becomes a fraction, so 45.2 is stored as 0.452, and a missing or unreadable field as
    // 0. The one curve of the line is copied to the first five geometries.
    const float v = static_cast<float>(TextToDouble(Field(f, static_cast<std::size_t>(kFirstBandField + b))) / 100.0);
    for (int g = 0; g < 5; ++g) r.spectra[g][b] = v;
  }
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int g = 0; g < geometries; ++g) {
    double s[31];
    for (int b = 0; b < 31; ++b) s[b] = r.spectra[g][b];
    const core::ColourTriple lab = core::SpectrumToLab(s, core::kIlluminantCurrent, core::kObserverCurrent);
    for (int c = 0; c < 3; ++c) r.lab[g][c] = static_cast<float>(lab[static_cast<std::size_t>(c)]);
  }
}

}  // namespace

int CustomImportMeasureSet(const std::string& path) {
  core::FieldList fields;
  // A failed open returns before the set is counted or written.
  if (core::ReadDelimitedRecord(fields, path, 0, kTabSeparated) < 0) return -1;
  core::AccessMeasureDataSet(core::kMeasureDataCount, 0);
  int next = core::MeasureDataSetRecordCount;
  const int first = next;
  static auto* record = new codec::MeasureSetRecord{};
  bool full = false;
  if (NextLine(fields, path)) {  // the heading
    while (NextLine(fields, path)) {
      // Tested only after a line was read, so the message appears only when a line is left over:
      // with 19,999 records and two data lines, the first is stored and the second sets full.
      if (next >= core::kMeasuredListCapacity) {
        full = true;
        break;
      }
      BuildRecord(fields, *record);
      codec::Pack(*record, core::MeasureDataSetRecordBuffer);
      // Leaves the loop and not the function, so the reader is still closed and the records stored
      // so far are counted.
      if (WriteMeasureSetRecordWithEmptyCompanions(next) != 0) break;
      // A position freed earlier may still hold another sample's images.
      for (int view = 0; view < 8; ++view)
        platform::fs::DeleteFile(core::BuildSampleImagePath(core::kImageSourceMeasureList, 0, next, 0, 0, view));
      ++next;
    }
  }
  core::ReadDelimitedRecord(fields, path, 2, kTabSeparated);
  core::MeasureDataSetRecordCount = next;
  core::MeasureListSelectMode = 0;
  if (full)
    platform::prompt::MessageBox(
        "The measured-data list is full (20,000 records): the rest of the file was not imported.");
  return next - first;
}

}  // namespace database
