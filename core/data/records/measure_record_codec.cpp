/*
 * Converts between packed byte records and the structures that the rest of the program works with.
 * Each Unpack or Pack overload is chosen by its structure type and goes field by field at fixed
 * offsets, using the small helpers for float runs, texts, textures and image angles. A Pack and
 * its Unpack must agree on every offset, count and order, so a change to one needs the same change
 * to the other. The functions keep no state, and the caller owns both the record and the
 * structure.
 */
#include "core/data/records/measure_record_codec.h"

#include <algorithm>
#include <cstring>

#include "core/data/records/measure_data_layout.h"
#include "core/data/texture_values.h"
#include "platform/bytes/bytes.h"

namespace core::measure_codec {

namespace {

using platform::bytes::ByteReader;
using platform::bytes::ByteWriter;

// Values lie 4 bytes apart from `at`. Callers pass the first element of a multi-dimensional array
// with its total element count, so the stored order is the array's memory order, last index
// fastest.
void GetFloats(ByteReader& r, std::size_t at, float* v, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) v[i] = r.F32(at + 4 * i);
}
void PutFloats(ByteWriter& w, std::size_t at, const float* v, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i) w.F32(at + 4 * i, v[i]);
}

// An angle's parts at their four offsets.
void GetAngle(ByteReader& r, std::size_t grid, std::size_t rows, std::size_t histogram, std::size_t ranges,
              ImageAngle& a) {
  // One angle is 392 floats, 32 floats, 8,000 int16 values and 6 floats: 1,568 + 128 + 16,000 + 24
  // = 17,720 bytes. UnpackHalf and PackHalf use these four part sizes as strides, so they have to
  // change together.
  GetFloats(r, grid, &a.grid[0][0][0], 4 * 7 * 14);
  GetFloats(r, rows, &a.rows[0][0], 32);
  std::int16_t* h = &a.histogram[0][0][0];
  for (std::size_t i = 0; i < 8000; ++i) h[i] = r.I16(histogram + 2 * i);
  GetFloats(r, ranges, &a.ranges[0][0], 6);
}
void PutAngle(ByteWriter& w, std::size_t grid, std::size_t rows, std::size_t histogram, std::size_t ranges,
              const ImageAngle& a) {
  PutFloats(w, grid, &a.grid[0][0][0], 4 * 7 * 14);
  PutFloats(w, rows, &a.rows[0][0], 32);
  const std::int16_t* h = &a.histogram[0][0][0];
  for (std::size_t i = 0; i < 8000; ++i) w.I16(histogram + 2 * i, h[i]);
  PutFloats(w, ranges, &a.ranges[0][0], 6);
}

}  // namespace

// Here `at` is the start of a block that holds a single angle. The two-angle halves of the image
// records need UnpackHalf.
void UnpackBlock(std::span<const std::uint8_t> record, std::size_t at, ImageAngle& angle) {
  ByteReader r(record);
  GetAngle(r, at + kBlockGrid, at + kBlockRows, at + kBlockHistogram, at + kBlockRanges, angle);
}
void PackBlock(const ImageAngle& angle, std::span<std::uint8_t> record, std::size_t at) {
  ByteWriter w(record);
  PutAngle(w, at + kBlockGrid, at + kBlockRows, at + kBlockHistogram, at + kBlockRanges, angle);
}
// A half stores each part for both angles before the next part begins, so angle k lies one part
// size further on within every part: for k = 1 the grid starts 1,568 bytes later and the histogram
// 16,000. k must be 0 or 1, which is not checked; a 2 would run into the following part.
void UnpackHalf(std::span<const std::uint8_t> record, std::size_t half, int k, ImageAngle& angle) {
  const auto i = static_cast<std::size_t>(k);
  ByteReader r(record);
  GetAngle(r, half + kHalfGrid + i * 1568, half + kHalfRows + i * 128, half + kHalfHistogram + i * 16000,
           half + kHalfRanges + i * 24, angle);
}
void PackHalf(const ImageAngle& angle, int k, std::span<std::uint8_t> record, std::size_t half) {
  const auto i = static_cast<std::size_t>(k);
  ByteWriter w(record);
  PutAngle(w, half + kHalfGrid + i * 1568, half + kHalfRows + i * 128, half + kHalfHistogram + i * 16000,
           half + kHalfRanges + i * 24, angle);
}

// The order in memory differs from the order in the record. kTextureStoredPosition[k] gives the
// stored place of element k, so an entry of 3 means byte at + 12. PackTexture uses the same table
// in the other direction, which brings back the same array.
void UnpackTexture(std::span<const std::uint8_t> record, std::size_t at, float (&texture)[10]) {
  ByteReader r(record);
  for (std::size_t k = 0; k < 10; ++k) texture[k] = r.F32(at + 4 * static_cast<std::size_t>(kTextureStoredPosition[k]));
}
void PackTexture(const float (&texture)[10], std::span<std::uint8_t> record, std::size_t at) {
  ByteWriter w(record);
  for (std::size_t k = 0; k < 10; ++k) w.F32(at + 4 * static_cast<std::size_t>(kTextureStoredPosition[k]), texture[k]);
}

// A text that fills its field without a terminating zero is still read correctly, as the scan
// stops at the field's width or the record's end. A field that starts beyond the record gives an
// empty text.
std::string GetText(std::span<const std::uint8_t> record, std::size_t at, std::size_t width) {
  if (at >= record.size()) return {};
  const std::size_t n = std::min(width, record.size() - at);
  const auto* begin = reinterpret_cast<const char*>(record.data() + at);
  return std::string(begin, strnlen(begin, n));
}
// Unlike what GetText accepts, a written text always ends in a zero: a 64-byte field takes at most
// 63 bytes, and a longer text is cut by bytes, not characters.
void PutText(std::string_view text, std::span<std::uint8_t> record, std::size_t at, std::size_t width) {
  ByteWriter w(record);
  // Clearing the whole field first removes the tail of a longer text that was there before.
  w.Fill(at, width, 0);
  const std::size_t n = std::min(text.size(), width == 0 ? 0 : width - 1);
  w.Raw(at, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), n));
}

// Takes a subset of the full set record, from the same offsets as the overload below, and leaves
// out the image block, image values, texture and tail.
void Unpack(std::span<const std::uint8_t> record, MeasureSetSummary& s) {
  ByteReader r(record);
  s.id = GetText(record, set::kId, set::kIdWidth);
  s.comment = GetText(record, set::kComment, set::kCommentWidth);
  GetFloats(r, set::kSpectra, &s.spectra[0][0], 310);
  GetFloats(r, set::kLab, &s.lab[0][0], 30);
  s.instrument = r.I16(set::kInstrument);
}

void Unpack(std::span<const std::uint8_t> record, MeasureSetRecord& s) {
  ByteReader r(record);
  s.id = GetText(record, set::kId, set::kIdWidth);
  s.comment = GetText(record, set::kComment, set::kCommentWidth);
  GetFloats(r, set::kSpectra, &s.spectra[0][0], 310);
  GetFloats(r, set::kLab, &s.lab[0][0], 30);
  UnpackBlock(record, set::kBlock, s.image);
  s.instrument = r.I16(set::kInstrument);
  GetFloats(r, set::kImageValues, s.image_values, 6);
  UnpackTexture(record, set::kTexture, s.texture);
  s.tail = r.I32(set::kTail);
}

// Writes only the fields named here; a byte of the record that belongs to none of them keeps its
// value, so a fresh record should be zeroed by the caller.
void Pack(const MeasureSetRecord& s, std::span<std::uint8_t> record) {
  ByteWriter w(record);
  PutText(s.id, record, set::kId, set::kIdWidth);
  PutFloats(w, set::kSpectra, &s.spectra[0][0], 310);
  PutFloats(w, set::kLab, &s.lab[0][0], 30);
  PackBlock(s.image, record, set::kBlock);
  PutText(s.comment, record, set::kComment, set::kCommentWidth);
  w.I16(set::kInstrument, s.instrument);
  PutFloats(w, set::kImageValues, s.image_values, 6);
  PackTexture(s.texture, record, set::kTexture);
  w.I32(set::kTail, s.tail);
}

// The two distributions make up most of the work, 10,000 floats or 40,000 bytes each.
void Unpack(std::span<const std::uint8_t> record, GlossRecord& g) {
  ByteReader r(record);
  GetFloats(r, gloss::kGloss, g.gloss, 3);
  g.haze = r.F32(gloss::kHaze);
  GetFloats(r, gloss::kClarity, g.clarity, 4);
  GetFloats(r, gloss::kProfile20, g.profile20, 200);
  GetFloats(r, gloss::kProfile60, g.profile60, 200);
  GetFloats(r, gloss::kCs, g.cs, 2);
  GetFloats(r, gloss::kDistribution20, &g.distribution20[0][0], 10000);
  GetFloats(r, gloss::kDistribution60, &g.distribution60[0][0], 10000);
  GetFloats(r, gloss::kExposure, g.exposure, 4);
  GetFloats(r, gloss::kGrv, g.grv, 4);
  GetFloats(r, gloss::kDarkCurrent, g.dark_current, 4);
}

void Pack(const GlossRecord& g, std::span<std::uint8_t> record) {
  ByteWriter w(record);
  PutFloats(w, gloss::kGloss, g.gloss, 3);
  w.F32(gloss::kHaze, g.haze);
  PutFloats(w, gloss::kClarity, g.clarity, 4);
  PutFloats(w, gloss::kProfile20, g.profile20, 200);
  PutFloats(w, gloss::kProfile60, g.profile60, 200);
  PutFloats(w, gloss::kCs, g.cs, 2);
  PutFloats(w, gloss::kDistribution20, &g.distribution20[0][0], 10000);
  PutFloats(w, gloss::kDistribution60, &g.distribution60[0][0], 10000);
  PutFloats(w, gloss::kExposure, g.exposure, 4);
  PutFloats(w, gloss::kGrv, g.grv, 4);
  PutFloats(w, gloss::kDarkCurrent, g.dark_current, 4);
}

// Reads the parts of a measure-and-formulation record that need no image data: the image blocks,
// image values and step values are skipped. Each set of spectra is 10 rows of 31 values, hence
// 310.
void Unpack(std::span<const std::uint8_t> record, MeasureFormulationSummary& m) {
  namespace off = core::measure_data_layout;
  ByteReader r(record);
  m.name = GetText(record, off::kName, 64);
  for (std::size_t i = 0; i < 5; ++i) m.headers[i] = GetText(record, off::kHeaderTexts[i], off::kHeaderTextWidths[i]);
  m.comment = GetText(record, off::kComment, off::kCommentSize);
  GetFloats(r, off::kTargetSpectra, &m.target[0][0], 310);
  GetFloats(r, off::kTrialSpectra, &m.trial[0][0], 310);
  GetFloats(r, off::kSubstrateSpectra, &m.substrate[0][0], 310);
  UnpackTexture(record, off::kTargetTexture, m.target_texture);
  UnpackTexture(record, off::kTrialTexture, m.trial_texture);
  m.coat_code = r.I16(off::kCoatCode);
  // Start offset and number of places of each group. The groups follow one another in group_ids
  // and group_amounts: absorption 0..5, metallic 6..8, pearl 9..11, flop 12..14.
  const std::size_t groups[4][2] = {{off::kAbsorption, 6}, {off::kMetallic, 3}, {off::kPearl, 3}, {off::kFlop, 3}};
  std::size_t slot = 0;
  for (const auto& g : groups)
    for (std::size_t i = 0; i < g[1]; ++i, ++slot) {
      m.group_ids[slot] = r.I32(g[0] + 4 * i);
      // A group's amounts start after all of its ids. For slot 7, the second metallic place, the
      // id is at 39,628 and the amount at 39,624 + 12 + 4 = 39,640.
      m.group_amounts[slot] = r.F32(g[0] + 4 * g[1] + 4 * i);
    }
  // The 15 slots are stored as four parallel arrays with strides of 2, 1, 1 and 4 bytes: slot 2
  // has its id at 39,700, layer at 39,728, class at 39,743 and percentage at 39,764.
  for (std::size_t i = 0; i < 15; ++i) {
    m.slot_ids[i] = r.I16(off::kSlotIds + 2 * i);
    m.slot_layers[i] = r.U8(off::kSlotLayers + i);
    m.slot_classes[i] = r.U8(off::kSlotClasses + i);
    m.slot_amounts[i] = r.F32(off::kSlotPercents + 4 * i);
  }
  // The ten ids end at 39,836 and the amounts begin at 39,856, so the amounts need their own
  // offset and cannot be reached by reading on from the ids.
  for (std::size_t k = 0; k < 10; ++k) {
    m.additive_ids[k] = r.I16(off::kAdditiveIds + 2 * k);
    m.additive_amounts[k] = r.F32(off::kAdditiveAmounts + 4 * k);
  }
}

}  // namespace core::measure_codec
