#include "database/store/measured_data_place.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/measure_data_files.h"
#include "core/data/measure_data_layout.h"
#include "core/data/record_buffers.h"
#include "core/data/record_io.h"
#include "core/data/settings_block.h"
#include "database/store/db_records.h"
#include "platform/bytes/bytes.h"

namespace database {

namespace {

namespace off = core::measure_data_layout;
using platform::bytes::ByteReader;
using platform::bytes::ByteWriter;

std::span<std::uint8_t> Record() { return std::span<std::uint8_t>(core::MeasureDataRecordBuffer); }
std::span<std::uint8_t> CompanionHalf(int half) {
  return std::span<std::uint8_t>(core::MeasureDataImageRecordBuffer + static_cast<std::size_t>(half) * off::kHalfSize,
                                 off::kHalfSize);
}
std::span<std::uint8_t> Block(std::uint8_t* record, std::size_t at) { return {record + at, kImageStatBlockSize}; }

bool CompanionInUse() {
  const int mt = core::MeasureConditions.MeasureType;
  return mt >= 3 && mt <= 8;
}

char* HeaderText(DBHeaderRecord& h, int k) {
  char* texts[5] = {h.headerText1, h.headerText2, h.headerText3, h.headerText4, h.headerText5};
  return texts[k];
}

template <std::size_t R, std::size_t C>
void PutRows(ByteWriter& w, std::size_t at, const float (&rows)[R][C]) {
  for (std::size_t g = 0; g < R; ++g)
    for (std::size_t b = 0; b < C; ++b) w.F32(at + 4 * (g * C + b), rows[g][b]);
}
template <std::size_t R, std::size_t C>
void GetRows(ByteReader& r, std::size_t at, float (&rows)[R][C]) {
  for (std::size_t g = 0; g < R; ++g)
    for (std::size_t b = 0; b < C; ++b) rows[g][b] = r.F32(at + 4 * (g * C + b));
}
template <class T>
void PutFloats(ByteWriter& w, std::size_t at, const T* v, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) w.F32(at + 4 * i, static_cast<float>(v[i]));
}
void GetFloats(ByteReader& r, std::size_t at, float* v, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) v[i] = r.F32(at + 4 * i);
}

// The grouped groups of the record: its offset, the slots it carries, and the step's columns.
struct Group {
  std::size_t at, count;
  std::int32_t* ids;
  float* amounts;
};
void Groups(DBStepRecord& s, Group (&g)[4]) {
  g[0] = {off::kAbsorption, 6, s.absorptionIds, s.absorptionAmounts};
  g[1] = {off::kMetallic, 3, s.metallicIds, s.metallicAmounts};
  g[2] = {off::kPearl, 3, s.pearlIds, s.pearlAmounts};
  g[3] = {off::kFlop, 3, s.flopIds, s.flopAmounts};
}

// L*a*b* of the first `geometries` rows of stored spectra, widened to double.
void LabRows(const float (&spectra)[kDBGeometries][kDBBands], float (&lab)[kDBGeometries][3]) {
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, kDBGeometries);
  for (int g = 0; g < geometries; ++g) {
    double curve[kDBBands];
    for (int b = 0; b < kDBBands; ++b) curve[b] = spectra[g][b];
    core::ColourTriple xyz{}, v{};
    core::SpectrumToXYZ(curve, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
    core::XYZToLab(xyz, v, core::kIlluminantCurrent, core::kObserverCurrent);
    for (int c = 0; c < 3; ++c) lab[g][c] = static_cast<float>(v[static_cast<std::size_t>(c)]);
  }
}

// The step words the record carries without interpreting them: the two 8-byte values
// behind the formula area and the last int32 of the step record.
void CopyStepWords(std::uint8_t* to_record, const std::uint8_t* from_step) {
  std::memcpy(to_record + off::kStepValues, from_step + layout::kStepExtraIds, off::kStepValuesSize);
  std::memcpy(to_record + off::kStepTail, from_step + layout::kStepTail, 4);
}
void RestoreStepWords(std::uint8_t* to_step, const std::uint8_t* from_record) {
  std::memcpy(to_step + layout::kStepExtraIds, from_record + off::kStepValues, off::kStepValuesSize);
  std::memcpy(to_step + layout::kStepTail, from_record + off::kStepTail, 4);
}

struct Records {
  DBHeaderRecord header;
  DBStepRecord step;
  DBSlotView slots;
  DBCommentRecord comment;
};

void Pack() {
  static Records d;
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, d.header);
  UnpackStepRecord(core::DBStepRecordBuffer, d.step);
  UnpackSlotView(core::DBStepRecordBuffer2, d.slots);
  UnpackCommentRecord(core::DBCommentRecordBuffer, d.comment);
  const bool slot_view = d.step.coatCode >= kSlotViewCoatCodes;
  std::uint8_t* record = core::MeasureDataRecordBuffer;
  ByteWriter w(Record());

  for (int k = 0; k < 5; ++k)
    w.Raw(off::kHeaderTexts[k], std::span(reinterpret_cast<const std::uint8_t*>(HeaderText(d.header, k)),
                                          off::kHeaderTextWidths[k]));
  PutRows(w, off::kTargetSpectra, d.header.targetSpectra);
  PutRows(w, off::kTrialSpectra, d.step.trialSpectra);
  PutRows(w, off::kSubstrateSpectra, d.step.substrateSpectra);
  PackImageStatBlock(DBEntryImageBlocks, 0, Block(record, off::kTargetBlock));
  PackImageStatBlock(DBStepImageBlocks, 0, Block(record, off::kTrialBlock));
  PutFloats(w, off::kTargetImageValues, d.comment.targetImageValues, 6);
  // The comment record keeps the TextureValues order, this record Sg, Sa, Si per angle.
  core::record_io::PackStoredTexture(d.comment.targetTexture, Record(), off::kTargetTexture);
  PutFloats(w, off::kTrialImageValues, d.comment.stepImageValues, 6);
  core::record_io::PackStoredTexture(d.comment.stepTexture, Record(), off::kTrialTexture);

  Group groups[4];
  Groups(d.step, groups);
  for (const Group& g : groups)
    for (std::size_t i = 0; i < g.count; ++i) {
      w.I32(g.at + 4 * i, slot_view ? -1 : g.ids[i]);
      w.F32(g.at + 4 * g.count + 4 * i, slot_view ? 0.0f : g.amounts[i]);
    }
  for (std::size_t i = 0; i < static_cast<std::size_t>(kDBSlots); ++i) {
    w.I16(off::kSlotIds + 2 * i, slot_view ? d.slots.slotIds[i] : std::int16_t{-1});
    w.U8(off::kSlotLayers + i, slot_view ? d.slots.slotLayer[i] : std::uint8_t{0});
    w.U8(off::kSlotClasses + i, slot_view ? d.slots.slotClass[i] : std::uint8_t{0});
    w.F32(off::kSlotPercents + 4 * i, slot_view ? d.slots.slotAmounts[i] : 0.0f);
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(kDBAuxMaterials); ++i) {
    w.I16(off::kAdditiveIds + 2 * i, d.comment.auxMaterialIds[i]);
    w.F32(off::kAdditiveAmounts + 4 * i, d.comment.auxMaterialAmounts[i]);
  }
  CopyStepWords(record, core::DBStepRecordBuffer);
  w.I16(off::kStepStatus, d.step.status);
  w.I16(off::kCoatCode, d.step.coatCode);
  w.Raw(off::kComment, std::span(reinterpret_cast<const std::uint8_t*>(d.comment.comment), sizeof d.comment.comment));

  if (CompanionInUse()) {
    PackImageRecord(DBEntryImageBlocks, CompanionHalf(0));
    PackImageRecord(DBStepImageBlocks, CompanionHalf(1));
  }
}

void Unpack() {
  static Records d;
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, d.header);
  UnpackStepRecord(core::DBStepRecordBuffer, d.step);
  UnpackSlotView(core::DBStepRecordBuffer2, d.slots);
  UnpackCommentRecord(core::DBCommentRecordBuffer, d.comment);
  std::uint8_t* record = core::MeasureDataRecordBuffer;
  ByteReader r(Record());

  for (int k = 0; k < 5; ++k)
    r.RawInto(off::kHeaderTexts[k], std::span(reinterpret_cast<std::uint8_t*>(HeaderText(d.header, k)),
                                              off::kHeaderTextWidths[k]));
  GetRows(r, off::kTargetSpectra, d.header.targetSpectra);
  GetRows(r, off::kTrialSpectra, d.step.trialSpectra);
  GetRows(r, off::kSubstrateSpectra, d.step.substrateSpectra);
  LabRows(d.header.targetSpectra, d.header.targetLab);
  LabRows(d.step.trialSpectra, d.step.trialLab);
  UnpackImageStatBlock(Block(record, off::kTargetBlock), DBEntryImageBlocks, 0);
  UnpackImageStatBlock(Block(record, off::kTrialBlock), DBStepImageBlocks, 0);
  GetFloats(r, off::kTargetImageValues, d.comment.targetImageValues, 6);
  core::record_io::UnpackStoredTexture(Record(), off::kTargetTexture, d.comment.targetTexture);
  GetFloats(r, off::kTrialImageValues, d.comment.stepImageValues, 6);
  core::record_io::UnpackStoredTexture(Record(), off::kTrialTexture, d.comment.stepTexture);

  Group groups[4];
  Groups(d.step, groups);
  for (const Group& g : groups)
    for (std::size_t i = 0; i < g.count; ++i) {
      g.ids[i] = r.I32(g.at + 4 * i);
      g.amounts[i] = r.F32(g.at + 4 * g.count + 4 * i);
    }
  for (std::size_t i = 0; i < static_cast<std::size_t>(kDBSlots); ++i) {
    d.slots.slotIds[i] = r.I16(off::kSlotIds + 2 * i);
    d.slots.slotLayer[i] = r.U8(off::kSlotLayers + i);
    d.slots.slotClass[i] = r.U8(off::kSlotClasses + i);
    d.slots.slotAmounts[i] = r.F32(off::kSlotPercents + 4 * i);
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(kDBAuxMaterials); ++i) {
    d.comment.auxMaterialIds[i] = r.I16(off::kAdditiveIds + 2 * i);
    d.comment.auxMaterialAmounts[i] = r.F32(off::kAdditiveAmounts + 4 * i);
  }
  d.step.status = r.I16(off::kStepStatus);
  d.step.coatCode = r.I16(off::kCoatCode);
  r.RawInto(off::kComment, std::span(reinterpret_cast<std::uint8_t*>(d.comment.comment), sizeof d.comment.comment));

  PackHeaderRecord(d.header, core::DBHeaderRecordBuffer);
  PackStepRecord(d.step, core::DBStepRecordBuffer);
  PackSlotView(d.slots, core::DBStepRecordBuffer2);
  PackCommentRecord(d.comment, core::DBCommentRecordBuffer);
  RestoreStepWords(core::DBStepRecordBuffer, record);
  // The first image angle also lies inside the header and step records.
  PackImageStatBlock(DBEntryImageBlocks, 0, Block(core::DBHeaderRecordBuffer, layout::kHeaderTargetImage));
  PackImageStatBlock(DBStepImageBlocks, 0, Block(core::DBStepRecordBuffer, layout::kStepImage));

  if (CompanionInUse()) {
    std::memcpy(DBHeaderImageRecordBuffer, CompanionHalf(0).data(), kDBImageRecordSize);
    std::memcpy(DBStepImageRecordBuffer, CompanionHalf(1).data(), kDBImageRecordSize);
    UnpackImageRecord(DBHeaderImageRecordBuffer, DBEntryImageBlocks);
    UnpackImageRecord(DBStepImageRecordBuffer, DBStepImageBlocks);
  }
}

}  // namespace

int SwapMeasuredDataWithDatabase(int direction) {
  if (direction == 0) Pack();
  else if (direction == 1) Unpack();
  else return -1;
  return 0;
}

}  // namespace database
