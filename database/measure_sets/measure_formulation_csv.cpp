#include "database/measure_sets/measure_formulation_csv.h"

#include <optional>

#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_data_layout.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/state/measured_lists.h"
#include "database/measure_sets/measured_csv_reader.h"
#include "database/measure_sets/measured_support.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace database {

namespace {

namespace codec = core::measure_codec;
namespace layout = core::measure_data_layout;

std::string RecordImage(int record, int side, int view) {
  return core::BuildSampleImagePath(core::kImageSourceMeasureFile, side, record, 0, 0, view);
}

// The record of a group in the buffer: a cleared record (formula ids none) with the target
// side filled.
void BuildRecord(const MeasuredCsvGroup& group) {
  core::ClearMeasureDataRecord();
  const std::span<std::uint8_t> record(core::MeasureDataRecordBuffer);
  codec::PutText(group.id, record, layout::kName, 64);
  codec::PutText(group.comment, record, layout::kComment, layout::kCommentSize);
  platform::bytes::ByteWriter w(record);
  for (std::size_t g = 0; g < 6; ++g)
    for (std::size_t b = 0; b < 31; ++b) w.F32(layout::kTargetSpectra + 4 * (g * 31 + b), group.spectra[g][b]);
  codec::PackTexture(group.texture, record, layout::kTargetTexture);
}

}  // namespace

int ImportMeasureFormulationCsv(const std::string& path) {
  const std::optional<MeasuredCsvFile> csv = ReadMeasuredCsv(path);
  if (!csv) return -1;
  if (core::AccessMeasureDataFile(core::kMeasureDataCreate, 0) != 0) return -1;
  // The count is the main file's alone (a companion may be shorter).
  core::AccessMeasureDataFile(core::kMeasureDataCount, 0);
  core::ClearMarks(core::MatchFileMarks);
  bool full = false;
  for (const MeasuredCsvGroup& group : csv->groups) {
    const int target = core::MeasureDataRecordCount;
    if (target >= core::kMeasuredListCapacity) {
      full = true;
      break;
    }
    BuildRecord(group);
    // The image companion's record stays empty (a sparse extension, not 70 KB of zeros each).
    if (WriteMeasureFormulationRecordWithEmptyCompanion(target) != 0) break;
    // The new index keeps only the images that arrive now, on either side.
    bool written[8] = {};
    CopyMeasuredCsvImages(
        *csv, group.number, [target](int view) { return RecordImage(target, 0, view); }, written);
    for (int view = 0; view < 8; ++view) {
      if (!written[view]) platform::fs::DeleteFile(RecordImage(target, 0, view));
      platform::fs::DeleteFile(RecordImage(target, 1, view));
    }
    core::AccessMeasureDataFile(core::kMeasureDataCount, 0);
  }
  core::ClearMarks(core::MatchFileMarks);
  if (core::MeasureDataRecordCount >= 0 && core::MeasureDataRecordCount < core::kMeasuredListCapacity)
    core::MatchFileMarks[core::MeasureDataRecordCount] = core::kMarkSelected;
  if (full)
    platform::prompt::MessageBox(
        "The measure-and-formulation list is full (20,000 records): the rest of the file was not imported.");
  return 0;
}

}  // namespace database
