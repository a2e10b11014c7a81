/*
 * Converts database records between their stored little-endian bytes and the program's structs.
 * One walk template per record kind pairs layout offsets with fields and serves both reading and
 * writing, so the two directions cannot drift apart. The pack and unpack functions hand a walk to
 * PackWith or UnpackWith, which choose the converter by the buffer's length. The remaining
 * functions read single fields from raw record bytes or derive the index's short text and colour
 * tags. Those that work on the shared loaded buffers need a record read to have filled them first.
 */
#include "database/store/db_records.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "core/colour/flop_match_score.h"
#include "core/data/records/record_walk.h"
#include "core/data/settings_block.h"
#include "platform/bytes/bytes.h"
#include "platform/text/text.h"

namespace database {

std::int16_t DBSearchScope = 0;
char DBReadingFolderTable[kReadingFolders][256];

std::uint8_t DBHeaderImageRecordBuffer[kDBImageRecordSize];
std::uint8_t DBStepImageRecordBuffer[kDBImageRecordSize];
core::ImageStatFields DBEntryImageBlocks;
core::ImageStatFields DBStepImageBlocks;

// Zeroes only the unpacked blocks; the two raw image record buffers keep their bytes, so unpacking
// them again brings the old values back.
void ClearEntryAndStepImageBlocks() {
  std::memset(&DBEntryImageBlocks, 0, sizeof DBEntryImageBlocks);
  std::memset(&DBStepImageBlocks, 0, sizeof DBStepImageBlocks);
}

namespace {

using core::record_walk::Pack;
using core::record_walk::Unpack;
using platform::bytes::ByteReader;
using platform::bytes::ByteWriter;

// The record walks below move thousands of values per record (an image block holds
// 12,000), and a search unpacks records of every step near the target. When the buffer
// holds the whole record, the values are converted in place, little-endian by shifts;
// otherwise the bounds-checked readers and writers of platform::bytes do it.
struct InPlaceUnpack {
  // Borrowed and unchecked: no accessor here tests an offset, so the struct may be built only
  // after the buffer is known to hold the whole record, as UnpackWith does.
  const std::uint8_t* p;
  std::uint32_t U32(std::size_t o) const {
    // Each byte is widened to unsigned before its shift, because a byte of 0x80 or more shifted by
    // 24 as a signed int would run into the sign bit. Bytes 78 56 34 12 give 0x12345678 on any
    // host byte order.
    return static_cast<std::uint32_t>(p[o]) | (static_cast<std::uint32_t>(p[o + 1]) << 8) |
           (static_cast<std::uint32_t>(p[o + 2]) << 16) | (static_cast<std::uint32_t>(p[o + 3]) << 24);
  }
  void I16(std::size_t o, std::int16_t& v) const {
    // Going through uint16_t keeps the sign: bytes FF FF form 0xFFFF, which becomes -1, the value
    // that marks an empty identifier.
    v = static_cast<std::int16_t>(static_cast<std::uint16_t>(p[o] | (p[o + 1] << 8)));
  }
  void I32(std::size_t o, std::int32_t& v) const { v = static_cast<std::int32_t>(U32(o)); }
  // Copies the bit pattern and not the number, so the float arrives exactly as it was stored.
  void F32(std::size_t o, float& v) const { v = std::bit_cast<float>(U32(o)); }
  void U8(std::size_t o, std::uint8_t& v) const { v = p[o]; }
  void Raw(std::size_t o, void* to, std::size_t width) const { std::memcpy(to, p + o, width); }
};

struct InPlacePack {
  // The writing twin of InPlaceUnpack, with the same member names and offsets so that one walk
  // compiles against either; it is just as unchecked and relies on PackWith's size test.
  std::uint8_t* p;
  void U32(std::size_t o, std::uint32_t v) const {
    p[o] = static_cast<std::uint8_t>(v), p[o + 1] = static_cast<std::uint8_t>(v >> 8);
    p[o + 2] = static_cast<std::uint8_t>(v >> 16), p[o + 3] = static_cast<std::uint8_t>(v >> 24);
  }
  void I16(std::size_t o, std::int16_t v) const {
    // Shifting the unsigned copy stores the two's complement bytes: -2 is 0xFFFE and is written as
    // FE FF.
    const auto u = static_cast<std::uint16_t>(v);
    p[o] = static_cast<std::uint8_t>(u), p[o + 1] = static_cast<std::uint8_t>(u >> 8);
  }
  void I32(std::size_t o, std::int32_t v) const { U32(o, static_cast<std::uint32_t>(v)); }
  void F32(std::size_t o, float v) const { U32(o, std::bit_cast<std::uint32_t>(v)); }
  void U8(std::size_t o, std::uint8_t v) const { p[o] = v; }
  void Raw(std::size_t o, const void* from, std::size_t width) const { std::memcpy(p + o, from, width); }
};

// The walk is a generic lambda, compiled once for each converter, so both branches visit the same
// fields at the same offsets. A buffer of exactly `size` bytes takes the fast path; `size` must
// therefore cover the furthest byte the walk touches, or the unchecked reads would run past the
// end.
template <class Walk>
void UnpackWith(std::span<const std::uint8_t> bytes, std::size_t size, Walk walk) {
  if (bytes.size() >= size) {
    InPlaceUnpack io{bytes.data()};
    walk(io);
  } else {
    Unpack io{ByteReader(bytes)};
    walk(io);
  }
}

// Writes only the bytes the walk names. Gaps between fields keep what the buffer held before, so a
// caller who wants them zero has to clear the buffer first.
template <class Walk>
void PackWith(std::span<std::uint8_t> bytes, std::size_t size, Walk walk) {
  if (bytes.size() >= size) {
    InPlacePack io{bytes.data()};
    walk(io);
  } else {
    Pack io{ByteWriter(bytes)};
    walk(io);
  }
}

// The row length C comes from the array's own type, so the stored rows must be as long as those in
// memory. With 31 columns, row 2, column 3 lies 4 * (2 * 31 + 3) = 260 bytes after the offset.
template <class Io, class T, std::size_t R, std::size_t C>
void FloatRows(Io& io, std::size_t offset, T (&rows)[R][C]) {
  for (std::size_t r = 0; r < R; ++r)
    for (std::size_t c = 0; c < C; ++c) io.F32(offset + 4 * (r * C + c), rows[r][c]);
}

// R is deduced as a const record when packing and a plain one when unpacking, which lets the one
// body serve both directions.
template <class Io, class R>
void WalkIndex(Io& io, R& rec) {
  io.I32(layout::kIndexEntryId, rec.entryId);
  io.Raw(layout::kIndexShortText, rec.shortText, sizeof rec.shortText);
  for (int s = 0; s < kDBSteps; ++s)
    for (int a = 0; a < kDBTagAngles; ++a)
      for (int c = 0; c < 3; ++c) io.I16(layout::IndexColourTag(s, a, c), rec.stepColourTag[s][a][c]);
}

// Text widths are the sizes of the struct's arrays, so changing an array there changes how many
// stored bytes are moved. The texts are copied raw, without adding a terminator.
template <class Io, class R>
void WalkHeader(Io& io, R& rec) {
  io.Raw(layout::kHeaderTextOffset[0], rec.headerText1, sizeof rec.headerText1);
  io.Raw(layout::kHeaderTextOffset[1], rec.headerText2, sizeof rec.headerText2);
  io.Raw(layout::kHeaderTextOffset[2], rec.headerText3, sizeof rec.headerText3);
  io.Raw(layout::kHeaderTextOffset[3], rec.headerText4, sizeof rec.headerText4);
  io.Raw(layout::kHeaderTextOffset[4], rec.headerText5, sizeof rec.headerText5);
  FloatRows(io, layout::kHeaderTargetSpectra, rec.targetSpectra);
  FloatRows(io, layout::kHeaderSubstrateSpectra, rec.substrateSpectra);
  FloatRows(io, layout::kHeaderTargetLab, rec.targetLab);
  io.Raw(layout::kHeaderTolerance, rec.tolerance, sizeof rec.tolerance);
}

template <class Io, class R>
void WalkHeader3(Io& io, R& rec) {
  io.Raw(layout::Item16(0), rec.item16, sizeof rec.item16);
  io.Raw(layout::Item64(0), rec.item64, sizeof rec.item64);
  io.Raw(layout::Item512(0), rec.item512, sizeof rec.item512);
}

// Reads the formula area in its grouped form, one identifier and amount list per colorant group.
// For a step whose coat code calls for the slot form these values are meaningless, and
// WalkSlotView gives the real formula; check coatCode before using them.
template <class Io, class R>
void WalkStep(Io& io, R& rec) {
  using namespace core::record_walk;
  FloatRows(io, layout::kStepTrialSpectra, rec.trialSpectra);
  FloatRows(io, layout::kStepSubstrateSpectra, rec.substrateSpectra);
  FloatRows(io, layout::kStepTrialLab, rec.trialLab);
  I32s(io, layout::kStepAbsorptionIds, rec.absorptionIds);
  F32s(io, layout::kStepAbsorptionAmounts, rec.absorptionAmounts);
  I32s(io, layout::kStepMetallicIds, rec.metallicIds);
  F32s(io, layout::kStepMetallicAmounts, rec.metallicAmounts);
  I32s(io, layout::kStepPearlIds, rec.pearlIds);
  F32s(io, layout::kStepPearlAmounts, rec.pearlAmounts);
  I32s(io, layout::kStepFlopIds, rec.flopIds);
  F32s(io, layout::kStepFlopAmounts, rec.flopAmounts);
  I32s(io, layout::kStepExtraIds, rec.extraIds);
  F32s(io, layout::kStepExtraValues, rec.extraValues);
  io.I16(layout::kStepStatus, rec.status);
  io.I16(layout::kStepCoatCode, rec.coatCode);
  io.I32(layout::kStepTail, rec.tail);
}

// The other reading of the step's formula area: each slot has its own identifier, layer, class and
// amount. Offsets count from the start of the step record, as in WalkStep.
template <class Io, class V>
void WalkSlotView(Io& io, V& view) {
  using namespace core::record_walk;
  I16s(io, layout::kStepSlotIds, view.slotIds);
  U8s(io, layout::kStepSlotLayer, view.slotLayer);
  U8s(io, layout::kStepSlotClass, view.slotClass);
  F32s(io, layout::kStepSlotAmounts, view.slotAmounts);
}

template <class Io, class R>
void WalkComment(Io& io, R& rec) {
  using namespace core::record_walk;
  io.Raw(layout::kCommentText, rec.comment, sizeof rec.comment);
  F32s(io, layout::kCommentTargetImageValues, rec.targetImageValues);
  F32s(io, layout::kCommentTargetTexture, rec.targetTexture);
  F32s(io, layout::kCommentStepImageValues, rec.stepImageValues);
  F32s(io, layout::kCommentStepTexture, rec.stepTexture);
  I16s(io, layout::kCommentAuxIds, rec.auxMaterialIds);
  F32s(io, layout::kCommentAuxAmounts, rec.auxMaterialAmounts);
  F32s(io, layout::kCommentFilmThickness, rec.filmThickness);
}

// The four parts of image angle `a` at the given part offsets and part strides.
template <class Io, class F>
void WalkImageParts(Io& io, F& f, int a, std::size_t part_a, std::size_t part_b, std::size_t histogram,
                    std::size_t ranges) {
  // The running offset advances once per value, so the nesting of the loops is itself the stored
  // order: swapping two loops would scramble the record. Floats step by 4 bytes, histogram counts
  // by 2.
  std::size_t o = part_a;
  for (auto& row : f.BandStats[a])
    for (auto& band : row)
      for (auto& v : band) io.F32(o, v), o += 4;
  o = part_b;
  for (auto& row : f.Rows[a])
    for (auto& v : row) io.F32(o, v), o += 4;
  o = histogram;
  for (auto& plane : f.Histogram[a])
    for (auto& row : plane)
      for (auto& v : row) io.I16(o, v), o += 2;
  o = ranges;
  for (auto& axis : f.HistogramRanges[a])
    for (auto& v : axis) io.F32(o, v), o += 4;
}

template <class Io, class F>
void WalkBlock(Io& io, F& f, int a) {
  // A block holds a single angle, and the caller chooses which; its part offsets do not depend on
  // `a`.
  WalkImageParts(io, f, a, layout::kImagePartA, layout::kImagePartB, layout::kImageHistogram, layout::kImageAxisRanges);
}

template <class Io, class F>
void WalkImageRecord(Io& io, F& f) {
  // A record holds angles 1 and 2, and index 0 of the fields is neither read nor written. Parts of
  // one kind lie together: with i = 1, angle 2's part A starts one kImagePartASize after angle
  // 1's, and the other parts follow the same pattern.
  for (int i = 0; i < 2; ++i) {
    const std::size_t k = static_cast<std::size_t>(i);
    WalkImageParts(io, f, i + 1, layout::kImageRecordPartA + k * layout::kImagePartASize,
                   layout::kImageRecordPartB + k * layout::kImagePartBSize,
                   layout::kImageRecordHistogram + k * layout::kImageHistogramSize,
                   layout::kImageRecordAxisRanges + k * layout::kImageAxisRangesSize);
  }
}

}  // namespace

void UnpackIndexRecord(std::span<const std::uint8_t> bytes, DBIndexRecord& record) {
  UnpackWith(bytes, kDBIndexRecordSize, [&](auto& io) { WalkIndex(io, record); });
}
void PackIndexRecord(const DBIndexRecord& record, std::span<std::uint8_t> bytes) {
  PackWith(bytes, kDBIndexRecordSize, [&](auto& io) { WalkIndex(io, record); });
}
void UnpackHeaderRecord(std::span<const std::uint8_t> bytes, DBHeaderRecord& record) {
  UnpackWith(bytes, kDBHeaderRecordSize, [&](auto& io) { WalkHeader(io, record); });
}
void PackHeaderRecord(const DBHeaderRecord& record, std::span<std::uint8_t> bytes) {
  PackWith(bytes, kDBHeaderRecordSize, [&](auto& io) { WalkHeader(io, record); });
}
void UnpackHeader3Record(std::span<const std::uint8_t> bytes, DBHeader3Record& record) {
  UnpackWith(bytes, kDBHeader3RecordSize, [&](auto& io) { WalkHeader3(io, record); });
}
void PackHeader3Record(const DBHeader3Record& record, std::span<std::uint8_t> bytes) {
  PackWith(bytes, kDBHeader3RecordSize, [&](auto& io) { WalkHeader3(io, record); });
}
void UnpackStepRecord(std::span<const std::uint8_t> bytes, DBStepRecord& record) {
  UnpackWith(bytes, kDBStepRecordSize, [&](auto& io) { WalkStep(io, record); });
}
void PackStepRecord(const DBStepRecord& record, std::span<std::uint8_t> bytes) {
  PackWith(bytes, kDBStepRecordSize, [&](auto& io) { WalkStep(io, record); });
}
void UnpackSlotView(std::span<const std::uint8_t> bytes, DBSlotView& view) {
  // The size asked for is the end of the formula area and not the whole step record, since the
  // walk touches nothing behind it.
  UnpackWith(bytes, layout::kStepFormulaArea + layout::kStepFormulaAreaSize, [&](auto& io) { WalkSlotView(io, view); });
}
// Slot and grouped forms share the formula area, so when a step and its slots are packed into one
// buffer, the one packed last decides the formula stored there.
void PackSlotView(const DBSlotView& view, std::span<std::uint8_t> bytes) {
  PackWith(bytes, layout::kStepFormulaArea + layout::kStepFormulaAreaSize, [&](auto& io) { WalkSlotView(io, view); });
}
void UnpackCommentRecord(std::span<const std::uint8_t> bytes, DBCommentRecord& record) {
  UnpackWith(bytes, kDBCommentRecordSize, [&](auto& io) { WalkComment(io, record); });
}
void PackCommentRecord(const DBCommentRecord& record, std::span<std::uint8_t> bytes) {
  PackWith(bytes, kDBCommentRecordSize, [&](auto& io) { WalkComment(io, record); });
}

// `angle` indexes the field arrays without a check and has to be valid; the other angles of
// `fields` stay as they were.
void UnpackImageStatBlock(std::span<const std::uint8_t> block, core::ImageStatFields& fields, int angle) {
  UnpackWith(block, kImageStatBlockSize, [&](auto& io) { WalkBlock(io, fields, angle); });
}
void PackImageStatBlock(const core::ImageStatFields& fields, int angle, std::span<std::uint8_t> block) {
  PackWith(block, kImageStatBlockSize, [&](auto& io) { WalkBlock(io, fields, angle); });
}
void UnpackImageRecord(std::span<const std::uint8_t> record, core::ImageStatFields& fields) {
  UnpackWith(record, kDBImageRecordSize, [&](auto& io) { WalkImageRecord(io, fields); });
}
void PackImageRecord(const core::ImageStatFields& fields, std::span<std::uint8_t> record) {
  PackWith(record, kDBImageRecordSize, [&](auto& io) { WalkImageRecord(io, fields); });
}

// Fields count from 1, and a number outside 1 to 5 is pulled to the nearest, so 0 gives field 1
// and 9 gives field 5. strnlen stops at the field's width, so a text that fills it without a
// terminator comes back whole. The span points into `header` and lives no longer than that buffer.
std::span<const char> HeaderTextField(const std::uint8_t* header, int k) {
  const std::size_t i = static_cast<std::size_t>(std::clamp(k, 1, 5) - 1);
  const char* p = reinterpret_cast<const char*>(header + layout::kHeaderTextOffset[i]);
  const std::size_t width = layout::kHeaderTextWidth[i];
  return std::span<const char>(p, ::strnlen(p, width));
}

std::int16_t LoadedStepStatus() { return ByteReader(core::DBStepRecordBuffer).I16(layout::kStepStatus); }
std::int16_t LoadedStepCoatCode() { return ByteReader(core::DBStepRecordBuffer).I16(layout::kStepCoatCode); }
// Changes the loaded raw buffer alone: a DBStepRecord unpacked earlier keeps its old status, and
// packing that record into the buffer afterwards would undo the change.
void SetLoadedStepStatus(std::int16_t status) { ByteWriter(core::DBStepRecordBuffer).I16(layout::kStepStatus, status); }

// Stops at the first zero byte, or takes the whole view if there is none. One byte of the width is
// held back for the terminator, and the cut falls on a character boundary so no multi-byte
// character is split. The result is a view into the argument.
std::string_view IndexShortText(std::string_view header_text) {
  const std::string_view text = header_text.substr(0, header_text.find('\0'));
  return text.substr(0, platform::text::FitOnBoundary(text, layout::kShortTextWidth - 1));
}

void SetIndexShortText(char (&field)[layout::kShortTextWidth], std::string_view header_text) {
  const std::string_view kept = IndexShortText(header_text);
  // Clearing first leaves no remains of a longer old text and supplies the terminator. It also
  // means `header_text` must not point into `field`, as it would be wiped before the copy.
  std::memset(field, 0, sizeof field);
  std::memcpy(field, kept.data(), kept.size());
}

std::int16_t ColourTagValue(double value) {
  // The product of the stored float, kept a float: in double a* 0.04 would give 1.99999995
  // and the tag 1 where every stored value of 0.04 means 2.
  const float scaled = std::trunc(static_cast<float>(value) * 50.0f);
  // NaN has to go before the clamp, which would let it through to the cast. The clamp in turn
  // keeps the cast defined for large values: 700 scales to 35000 and is held at 32767.
  if (std::isnan(scaled)) return 0;
  return static_cast<std::int16_t>(std::clamp(scaled, -32768.0f, 32767.0f));
}

// The shift is 1 only for more than five geometries on a known instrument model whose first table
// entry is 1. The model's range is tested before it indexes the table, so an unknown model gives
// 0.
int TagAngleShift(int geometry_count) {
  const int model = core::CurrentInstrumentModel;
  if (geometry_count <= 5 || model < 0 || model >= core::kFlopAngleModels) return 0;
  return core::FlopAngleIndexTable[model][0] == 1 ? 1 : 0;
}

// The slot view comes from the second step buffer, not from the one that fills `step`. Both forms
// are unpacked whatever the coat code, and the caller picks the one that applies.
void UnpackLoadedRecords(LoadedRecords& records) {
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, records.header);
  UnpackStepRecord(core::DBStepRecordBuffer, records.step);
  UnpackSlotView(core::DBStepRecordBuffer2, records.slots);
  UnpackCommentRecord(core::DBCommentRecordBuffer, records.comment);
}

}  // namespace database
