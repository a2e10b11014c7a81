#include "core/data/records/history_files.h"

#include <span>
#include <string>

#include "core/data/records/data_paths.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/record_io.h"
#include "core/data/records/record_walk.h"
#include "core/data/work_tables.h"

namespace core {

namespace {

using namespace record_walk;
using record_io::Messages;

const Messages kReadData{"Can not Open Histry Data File.", "履歴データファイルが異常です。",
                         "履歴データファイルを読み込めません。"};
const Messages kWriteData{"Can not Open Histry Data File.", "履歴データファイルが異常です。",
                          "履歴データファイルを書き込めません。"};
const Messages kReadImage{"Can not Open Histry Image Data File.", "履歴データファイルが異常です。",
                          "履歴データファイルを読み込めません。"};
const Messages kWriteImage{"Can not Open Histry Image Data File.", "履歴データファイルが異常です。",
                           "履歴データファイルを書き込めません。"};

template <class Io, class H>
void WalkHistoryRecord(Io& io, H& h) {
  Spectra(io, 0, h.TrialSpectra);
  for (std::size_t g = 0; g < 10; ++g) F64s(io, 2480 + 32 * g, h.ColourValues[g]);
  Grouped(io, 2800, 2864, h.Formula);
  io.I16AsI32(2984, h.StepValue);
  io.I16(2986, h.StepInt16);
  io.I32(2988, h.TrialKind);
  F64s(io, 2992, h.StepDoubles);
  F64s(io, 3016, h.SecondAmounts);
}

template <class Io, class H>
void WalkHistorySideRecord(Io& io, H& h) {
  F64s(io, 0, h.SideDoubles);
  F64s(io, 24, h.ThirdAmounts);
  F64s(io, 144, h.FourthAmounts);
  I16s(io, 264, h.Slots.Ids);
  U8s(io, 294, h.Slots.Layers);
  U8s(io, 309, h.Slots.Classes);
  F64s(io, 328, h.Slots.Amounts);
  F64s(io, 448, h.SecondSlotAmounts);
  io.Raw(568, h.SlotValueRows[0], 60);
  io.Raw(628, h.SlotValueRows[1], 60);
  I16s(io, 688, h.ExtraIds);
  F32s(io, 708, h.ExtraAmounts);
  F32s(io, 748, h.ExtraValues);
  I16s(io, 788, h.SideInt16);
  // Reserved bytes no reader uses: the step's cup weights.
  F32s(io, 792, h.CupGrams);
  io.Raw(808, h.Comment, 128);
  F64s(io, 1064, h.SideDoubles2);
}

const std::string& ImagePath(int angle) {
  const std::string* paths[] = {&DataPathTable.HSTdataImagePath, &DataPathTable.HSTdataImage2Path,
                                &DataPathTable.HSTdataImage3Path};
  return *paths[angle];
}

bool ReadBuffers(std::uint64_t record) {
  if (!record_io::ReadOne(DataPathTable.HSTdataPath, record, HistoryRecordBuffer, kReadData)) return false;
  if (!record_io::ReadOne(DataPathTable.HSTSdataPath, record, HistorySideRecordBuffer, kReadData)) return false;
  for (int a = 0; a < kImageAngles; ++a)
    if (record_io::ImageAngleInUse(a) && !record_io::ReadOne(ImagePath(a), record, HistoryImageBuffers[a], kReadImage))
      return false;
  return true;
}

bool WriteBuffers(std::uint64_t record, bool create) {
  if (!record_io::WriteOne(DataPathTable.HSTdataPath, record, HistoryRecordBuffer, create, kWriteData)) return false;
  if (!record_io::WriteOne(DataPathTable.HSTSdataPath, record, HistorySideRecordBuffer, create, kWriteData))
    return false;
  for (int a = 0; a < kImageAngles; ++a)
    if (record_io::ImageAngleInUse(a) &&
        !record_io::WriteOne(ImagePath(a), record, HistoryImageBuffers[a], create, kWriteImage))
      return false;
  return true;
}

void UnpackInto(HistoryRecord& h) {
  Unpack r{platform::bytes::ByteReader(HistoryRecordBuffer)};
  WalkHistoryRecord(r, h);
  Unpack s{platform::bytes::ByteReader(HistorySideRecordBuffer)};
  WalkHistorySideRecord(s, h);
  for (int a = 0; a < kImageAngles; ++a)
    if (record_io::ImageAngleInUse(a)) record_io::UnpackImageStats(HistoryImageBuffers[a], h.ImageStats, a);
  record_io::UnpackImageExtras(HistoryImageBuffers[0], h.ImageValues, h.TextureValues);
}

void UnpackStep(int step) { UnpackInto(HistoryTable[step]); }

void PackStep(int step) {
  const HistoryRecord& h = HistoryTable[step];
  Pack r{platform::bytes::ByteWriter(HistoryRecordBuffer)};
  WalkHistoryRecord(r, h);
  Pack s{platform::bytes::ByteWriter(HistorySideRecordBuffer)};
  WalkHistorySideRecord(s, h);
  for (int a = 0; a < kImageAngles; ++a)
    if (record_io::ImageAngleInUse(a)) record_io::PackImageStats(h.ImageStats, a, HistoryImageBuffers[a]);
  record_io::PackImageExtras(h.ImageValues, h.TextureValues, HistoryImageBuffers[0]);
}

}  // namespace

void UnpackHistoryBuffers(HistoryRecord& record) { UnpackInto(record); }

int AccessHistoryData(int work, int step, int mode) {
  if (mode < kHistoryRead || mode > kHistoryWriteBuffers) return 0;
  if (work < 0 || work >= kWorkCount || step < 0 || step >= kHistorySteps) return -1;
  const auto record = static_cast<std::uint64_t>(work) * kHistorySteps + static_cast<std::uint64_t>(step);
  switch (mode) {
    case kHistoryRead:
      if (!ReadBuffers(record)) return -1;
      UnpackStep(step);
      return 0;
    case kHistoryWrite:
      PackStep(step);
      return WriteBuffers(record, false) ? 0 : -1;
    case kHistoryReadBuffers:
      return ReadBuffers(record) ? 0 : -1;
    default:
      return WriteBuffers(record, true) ? 0 : -1;
  }
}

}  // namespace core
