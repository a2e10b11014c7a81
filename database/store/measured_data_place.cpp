#include "database/store/measured_data_place.h"

#include <algorithm>
#include <cstring>
#include <span>

#include "core/colour/tristimulus.h"
#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_data_layout.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/record_io.h"
#include "core/data/records/record_walk.h"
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

template <class Io, std::size_t R, std::size_t C>
void Rows(Io& io, std::size_t at, float (&rows)[R][C]) {
  for (std::size_t g = 0; g < R; ++g)
    for (std::size_t b = 0; b < C; ++b) io.F32(at + 4 * (g * C + b), rows[g][b]);
}
template <class Io, std::size_t N>
void Floats(Io& io, std::size_t at, float (&v)[N]) {
  for (std::size_t i = 0; i < N; ++i) io.F32(at + 4 * i, v[i]);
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
  if (geometries == 0) return;
  double curves[kDBGeometries][kDBBands];
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < kDBBands; ++b) curves[g][b] = spectra[g][b];
  core::ColourTriple v[kDBGeometries];
  core::SpectraToLab(curves[0], kDBBands, kDBBands, static_cast<std::size_t>(geometries), v, core::kIlluminantCurrent,
                     core::kObserverCurrent);
  for (int g = 0; g < geometries; ++g)
    for (int c = 0; c < 3; ++c) lab[g][c] = static_cast<float>(v[g][static_cast<std::size_t>(c)]);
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

// The fields the record and the database records share, one walk for both directions (`Io`
// is core::record_walk::Pack or Unpack); the image blocks and the texture order, which have
// routines of their own, stay with the callers.
template <class Io>
void Walk(Io& io, Records& d) {
  for (int k = 0; k < 5; ++k) io.Raw(off::kHeaderTexts[k], HeaderText(d.header, k), off::kHeaderTextWidths[k]);
  Rows(io, off::kTargetSpectra, d.header.targetSpectra);
  Rows(io, off::kTrialSpectra, d.step.trialSpectra);
  Rows(io, off::kSubstrateSpectra, d.step.substrateSpectra);
  Floats(io, off::kTargetImageValues, d.comment.targetImageValues);
  Floats(io, off::kTrialImageValues, d.comment.stepImageValues);
  Group groups[4];
  Groups(d.step, groups);
  for (const Group& g : groups)
    for (std::size_t i = 0; i < g.count; ++i) {
      io.I32(g.at + 4 * i, g.ids[i]);
      io.F32(g.at + 4 * g.count + 4 * i, g.amounts[i]);
    }
  for (std::size_t i = 0; i < static_cast<std::size_t>(kDBSlots); ++i) {
    io.I16(off::kSlotIds + 2 * i, d.slots.slotIds[i]);
    io.U8(off::kSlotLayers + i, d.slots.slotLayer[i]);
    io.U8(off::kSlotClasses + i, d.slots.slotClass[i]);
    io.F32(off::kSlotPercents + 4 * i, d.slots.slotAmounts[i]);
  }
  for (std::size_t i = 0; i < static_cast<std::size_t>(kDBAuxMaterials); ++i) {
    io.I16(off::kAdditiveIds + 2 * i, d.comment.auxMaterialIds[i]);
    io.F32(off::kAdditiveAmounts + 4 * i, d.comment.auxMaterialAmounts[i]);
  }
  io.I16(off::kStepStatus, d.step.status);
  io.I16(off::kCoatCode, d.step.coatCode);
  io.Raw(off::kComment, d.comment.comment, sizeof d.comment.comment);
}

void Pack() {
  static Records d;
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, d.header);
  UnpackStepRecord(core::DBStepRecordBuffer, d.step);
  UnpackSlotView(core::DBStepRecordBuffer2, d.slots);
  UnpackCommentRecord(core::DBCommentRecordBuffer, d.comment);
  // A step keeps one view of its formula: the other goes into the record empty, so no stale
  // copy of the shared formula bytes travels with it.
  if (d.step.coatCode >= kSlotViewCoatCodes) {
    Group groups[4];
    Groups(d.step, groups);
    for (const Group& g : groups) std::fill_n(g.ids, g.count, -1), std::fill_n(g.amounts, g.count, 0.0f);
  } else {
    std::fill(std::begin(d.slots.slotIds), std::end(d.slots.slotIds), std::int16_t{-1});
    std::fill(std::begin(d.slots.slotLayer), std::end(d.slots.slotLayer), std::uint8_t{0});
    std::fill(std::begin(d.slots.slotClass), std::end(d.slots.slotClass), std::uint8_t{0});
    std::fill(std::begin(d.slots.slotAmounts), std::end(d.slots.slotAmounts), 0.0f);
  }
  std::uint8_t* record = core::MeasureDataRecordBuffer;
  core::record_walk::Pack io{ByteWriter(Record())};
  Walk(io, d);
  PackImageStatBlock(DBEntryImageBlocks, 0, Block(record, off::kTargetBlock));
  PackImageStatBlock(DBStepImageBlocks, 0, Block(record, off::kTrialBlock));
  // The comment record keeps the TextureValues order, this record Sg, Sa, Si per angle.
  core::record_io::PackStoredTexture(d.comment.targetTexture, Record(), off::kTargetTexture);
  core::record_io::PackStoredTexture(d.comment.stepTexture, Record(), off::kTrialTexture);
  CopyStepWords(record, core::DBStepRecordBuffer);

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
  core::record_walk::Unpack io{ByteReader(Record())};
  Walk(io, d);
  LabRows(d.header.targetSpectra, d.header.targetLab);
  LabRows(d.step.trialSpectra, d.step.trialLab);
  UnpackImageStatBlock(Block(record, off::kTargetBlock), DBEntryImageBlocks, 0);
  UnpackImageStatBlock(Block(record, off::kTrialBlock), DBStepImageBlocks, 0);
  core::record_io::UnpackStoredTexture(Record(), off::kTargetTexture, d.comment.targetTexture);
  core::record_io::UnpackStoredTexture(Record(), off::kTrialTexture, d.comment.stepTexture);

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
  if (direction == 0)
    Pack();
  else if (direction == 1)
    Unpack();
  else
    return -1;
  return 0;
}

}  // namespace database
