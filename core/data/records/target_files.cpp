#include "core/data/records/target_files.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "core/data/records/data_paths.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/record_io.h"
#include "core/data/records/record_walk.h"
#include "core/data/settings_block.h"
#include "core/data/touch_state.h"

namespace core {

namespace {

using namespace record_walk;

constexpr std::size_t kTolerance = kTargetToleranceOffset;
constexpr std::size_t kToleranceExt = kTargetComplexToleranceOffset;
constexpr std::uint64_t kDefaultRecord = 200;

const record_io::Messages kMessages{"", "見本データファイルが異常です。", "見本データファイルを読み込めません。"};
const record_io::Messages kWriteMessages{"", "見本データファイルが異常です。", "見本データファイルを書き込めません。"};

int AngleWeightCount() { return std::clamp(MeasureConditions.GeometryCount, 0, 10); }

template <class Io, class W>
void WalkTargetRecord(Io& io, W& w) {
  io.Raw(0, w.Name, 64);
  Spectra(io, 64, w.TargetSpectra);
  Spectra(io, 2544, w.SubstrateSpectra);
  io.I32(5024, w.SelectedOutput);
  Grouped(io, 5028, 5088, w.TargetFormula);
  io.F64(5208, w.JobDouble5208);
  io.F64(5216, w.JobDouble5216);
  io.F64(5224, w.JobDouble5224);
  io.F64(5232, w.HidingPowerValue);
  F32s(io, 5240, w.JobFloats5240);
  io.F64(5248, w.JobDouble5248);
  F32s(io, 5256, w.MinimumPercent);
  io.I16(5272, w.JobInt16_5272);
  io.I16(5274, w.DumperSetting);
  io.I16(5276, w.DualCondition);
  U8s(io, 5278, w.TextureWeights);
  io.I16(5288, w.JobInt16_5288);
  I16s(io, 5294, w.JobInt16_5294);
  // Slot flags 6 + 3 + 3 + 3 lie back to back from 5,304 to 5,318.
  I8sAsI32(io, 5304, w.FormulaSlotFlags);
  io.I8AsI32(5319, w.JobMode);
  io.I32(5320, w.Illuminant);
  io.I32(5324, w.Observer);
  io.I32(5328, w.SelfLearning);
  io.I16(5332, w.OpenAtTrialOutput);
  io.I16(5334, w.CalculationMode);
  for (int i = 0; i < AngleWeightCount(); ++i) io.I16(5932 + 2 * i, w.AngleWeights[i]);
  // The edition's lock, list rows and coat variant live in bytes no other reader gives a meaning.
  io.I16(5952, w.WorkEditionFlag);
  I16s(io, 5954, w.WorkListRows);
  io.I16(5958, w.SolidCoatKind);
  io.U8(5972, w.PriorityOn);
  U8s(io, 5973, w.PriorityIntensities);
  io.I32(5992, w.CoatType);
  io.I32(5996, w.CorrectionType);
  io.I16(6000, w.AppendMode);
  io.I16(6002, w.WarningMessage);
  for (std::size_t list = 0; list < 4; ++list) I16s(io, 6004 + 10 * list, w.ClassLists[list]);
  io.I16(6044, w.JobInt16_6044);
  io.I16(6046, w.MinimumDeOptimize);
  io.I16(6048, w.HidingPowerOptimize);
  io.I16(6050, w.JobInt16_6050);
  F32s(io, 6052, w.MaximumPercent);
  io.F64(6072, w.KeepRatio);
  io.Raw(6080, w.HeaderText1, 64);
  io.Raw(6144, w.HeaderText2, 32);
  io.Raw(6176, w.HeaderText3, 64);
  io.Raw(6240, w.HeaderText4, 32);
  io.Raw(6272, w.HeaderText5, 26);
  io.Raw(6298, w.JobFlags, 3);
  io.I16(6302, w.JobInt16_6302);
}

template <class Io, class W>
void WalkTargetComplexRecord(Io& io, W& w) {
  I32s(io, 0, w.ColorantCounts);
  for (std::size_t set = 0; set < 8; ++set) I8sAsI32(io, 32 + 200 * set, w.SelectionStates[set]);
  io.Raw(1634, w.ComplexText, 64);
  I16s(io, 1698, w.TargetSlotFormula.Ids);
  U8s(io, 1728, w.TargetSlotFormula.Layers);
  U8s(io, 4728, w.TargetSlotFormula.Classes);
  F64s(io, 7728, w.TargetSlotFormula.Amounts);
  io.F64(31728, w.ComplexDouble31728);
  I8sAsI32(io, 33328, w.SlotFlags);
  I16s(io, 33344, w.ExtraIds);
  F32s(io, 33364, w.ExtraAmounts);
  I8sAsI32(io, 33404, w.ExtraFlags);
  io.Raw(33414, w.LongText, 128);
  io.I16(33542, w.ComplexInt16_33542);
  io.Raw(33544, w.ComplexBlock33544, 48);
  io.Raw(33592, w.ComplexBlock33592, 16);
  io.I32(33608, w.ComplexInt32_33608);
  io.I16(33612, w.ComplexInt16_33612);
  io.I16(33614, w.ComplexInt16_33614);
  for (std::size_t i = 0; i < 3; ++i) io.Raw(33616 + 32 * i, w.ShortTexts[i], 32);
  io.Raw(33712, w.ComplexBytes, 4);
}

// A touch job's open mode and coat choice decide its guards after a restart too; they have no
// field of their own and live in the reserved bytes after the four complex bytes (a record
// written elsewhere holds zeros there: nothing chosen).
template <class Io>
void WalkTouchJobBytes(Io& io, int work) {
  const auto k = static_cast<std::size_t>(work);
  io.U8(kTargetComplexOpenModeOffset, WorkDbMode[k]);
  io.U8(kTargetComplexCoatChosenOffset, WorkCoatTypeChosen[k]);
}

std::span<std::uint8_t> Image(int angle) { return TargetImageBuffers[angle]; }

const std::string& ImagePath(int angle) {
  const std::string* paths[] = {&DataPathTable.TDdataImagePath, &DataPathTable.TDdataImage2Path,
                                &DataPathTable.TDdataImage3Path};
  return *paths[angle];
}

// Reads every file of the family into its buffer; the first failure ends the read.
bool ReadBuffers(std::uint64_t record, bool images) {
  if (!record_io::ReadOne(DataPathTable.TDdataPath, record, TargetRecordBuffer, kMessages)) return false;
  if (!record_io::ReadOne(DataPathTable.TDCdataPath, record, TargetComplexRecordBuffer, kMessages)) return false;
  if (images)
    for (int a = 0; a < kImageAngles; ++a)
      if (record_io::ImageAngleInUse(a) && !record_io::ReadOne(ImagePath(a), record, Image(a), kMessages)) return false;
  return record_io::ReadOne(DataPathTable.TLdataPath, record, ToleranceEditBuffer, kMessages);
}

bool WriteBuffers(std::uint64_t record, bool create, bool images) {
  if (!record_io::WriteOne(DataPathTable.TDdataPath, record, TargetRecordBuffer, create, kWriteMessages)) return false;
  if (!record_io::WriteOne(DataPathTable.TDCdataPath, record, TargetComplexRecordBuffer, create, kWriteMessages))
    return false;
  if (images)
    for (int a = 0; a < kImageAngles; ++a)
      if (record_io::ImageAngleInUse(a) && !record_io::WriteOne(ImagePath(a), record, Image(a), false, kWriteMessages))
        return false;
  return record_io::WriteOne(DataPathTable.TLdataPath, record, ToleranceEditBuffer, create, kWriteMessages);
}

// The default record carries no target, no name and no formula, and no touch job's open mode:
// every new work starts from it.
void EmptyDefaultTarget() {
  TargetComplexRecordBuffer[kTargetComplexOpenModeOffset] = 0;
  TargetComplexRecordBuffer[kTargetComplexCoatChosenOffset] = 0;
  std::memset(TargetRecordBuffer, 0, 64);
  std::memset(TargetRecordBuffer + 64, 0, 2480);
  std::memset(TargetRecordBuffer + 5028, 0xFF, 60);
  std::memset(TargetRecordBuffer + 5088, 0, 120);
}

void UnpackTargetBuffers(int work) {
  WorkRecord& w = WorkTable[work];
  Unpack record{platform::bytes::ByteReader(TargetRecordBuffer)};
  WalkTargetRecord(record, w);
  w.Name[63] = 0;
  Unpack complex{platform::bytes::ByteReader(TargetComplexRecordBuffer)};
  WalkTargetComplexRecord(complex, w);
  WalkTouchJobBytes(complex, work);
  for (int a = 0; a < kImageAngles; ++a)
    if (record_io::ImageAngleInUse(a)) record_io::UnpackImageStats(Image(a), w.ImageStats, a);
  record_io::UnpackImageExtras(Image(0), w.ImageValues, w.TextureValues);
  UnpackTolerance(std::span<const std::uint8_t>(TargetRecordBuffer).subspan(kTolerance), w.Tolerance);
  UnpackToleranceExtension(std::span<const std::uint8_t>(TargetComplexRecordBuffer).subspan(kToleranceExt),
                           w.ToleranceExt);
}

void PackTargetBuffers(int work) {
  const WorkRecord& w = WorkTable[work];
  Pack record{platform::bytes::ByteWriter(TargetRecordBuffer)};
  WalkTargetRecord(record, w);
  TargetRecordBuffer[63] = 0;
  Pack complex{platform::bytes::ByteWriter(TargetComplexRecordBuffer)};
  WalkTargetComplexRecord(complex, w);
  WalkTouchJobBytes(complex, work);
  for (int a = 0; a < kImageAngles; ++a)
    if (record_io::ImageAngleInUse(a)) record_io::PackImageStats(w.ImageStats, a, Image(a));
  record_io::PackImageExtras(w.ImageValues, w.TextureValues, Image(0));
  PackTolerance(w.Tolerance, std::span<std::uint8_t>(TargetRecordBuffer).subspan(kTolerance));
  // TLdata receives this work's own tolerance, not whatever the edit buffer last held.
  PackTolerance(w.Tolerance, ToleranceEditBuffer);
}

}  // namespace

int AccessTargetData(int work, int mode) {
  if (mode < kTargetRead || mode > kTargetWriteBuffers) return 0;
  if (work < 0 || work >= kWorkCount) return -1;
  const auto record = static_cast<std::uint64_t>(work);
  switch (mode) {
    case kTargetRead:
      if (!ReadBuffers(record, true)) return -1;
      UnpackTargetBuffers(work);
      WorkTable[work].Illuminant = 99;
      WorkTable[work].Observer = 99;
      return 0;
    case kTargetWrite:
      PackTargetBuffers(work);
      return WriteBuffers(record, false, true) ? 0 : -1;
    case kTargetReadBuffers:
      return ReadBuffers(record, true) ? 0 : -1;
    default:
      return WriteBuffers(record, true, true) ? 0 : -1;
  }
}

int AccessDefaultTargetRecord(int mode) {
  if (mode == kDefaultTargetRead) {
    if (!record_io::ReadOne(DataPathTable.TDdataPath, kDefaultRecord, TargetRecordBuffer, kMessages)) return -1;
    EmptyDefaultTarget();
    std::memset(TargetRecordBuffer + 5336, 0, 5932 - 5336);
    if (!record_io::ReadOne(DataPathTable.TDCdataPath, kDefaultRecord, TargetComplexRecordBuffer, kMessages)) return -1;
    return record_io::ReadOne(DataPathTable.TLdataPath, kDefaultRecord, ToleranceEditBuffer, kMessages) ? 0 : -1;
  }
  if (mode == kDefaultTargetWrite) {
    EmptyDefaultTarget();
    return WriteBuffers(kDefaultRecord, false, false) ? 0 : -1;
  }
  return 0;
}

}  // namespace core
