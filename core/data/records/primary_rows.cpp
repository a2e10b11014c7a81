/*
 * Finds where a measurement row lies inside the packed record buffers and carries its values to
 * and from the measurement exchange. PlaceOf turns a kind and a row word into a RowPlace, and the
 * offset and transfer helpers work from that alone. Putting a row reads the buffers and then hands
 * the values over; taking one reads the buffers, lets the exchange overwrite the values and writes
 * them back. No file is touched here, so the wanted record must already be in
 * PrimaryRecordBuffers.
 */
#include "core/data/records/primary_rows.h"

#include <cstring>

#include "core/data/records/primary_buffers.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/primary_editor_state.h"
#include "platform/bytes/bytes.h"

namespace core {

namespace {

using platform::bytes::ByteReader;
using platform::bytes::ByteWriter;
using P = RecordPart;

// One row's spectra on one side: 10 angles of 31 doubles, 10 * 31 * 8 = 2,480 bytes.
constexpr std::uint32_t kBlock = 2480;
// The four parts of one row's image statistics, and of its texture entry.
constexpr std::uint32_t kGridBytes = 1568, kRowsBytes = 128, kHistogramBytes = 16000, kRangeBytes = 24;
constexpr std::uint32_t kTextureBytes = 40, kGlossBytes = 24;
// The stride from one angle to the next in Exi. The white and black groups of 10 rows take 2 * 10
// * 17,720 = 354,400 bytes of it; the rest is not addressed here.
constexpr std::uint32_t kExtraImageAngleBytes = 531600;

enum class ImageSource { kNone, kImg, kImgA, kExi };
enum class TextureSource { kNone, kImgE, kImgEA, kExtra };

// Where one row of one kind keeps its data: spectra over white and black, the halves of its
// image group with the group's row count and the row's index, and its texture group.
struct RowPlace {
  // PlaceOf fills this struct by position, so reordering the members or inserting one would
  // silently shift its offsets. A place whose spectra stay kNone means that the row does not
  // exist.
  P spectra = P::kNone;
  std::uint32_t white = 0, black = 0;
  ImageSource image = ImageSource::kNone;
  std::uint32_t image_white = 0, image_black = 0, image_rows = 0;
  TextureSource texture = TextureSource::kNone;
  std::uint32_t texture_base = 0, texture_rows = 0;
  std::uint32_t index = 0;  // the row within its image and texture groups
};

// Maps a row word to its offsets, which also depend on the kind: word 1 has its white spectra at
// 72 for kinds 0 to 2, but at 39,976 for kind 3. An unsupported pair gives the default place,
// which the callers test for.
RowPlace PlaceOf(int kind, int word) {
  RowPlace p;
  const bool effect = kind == 1 || kind == 2, flop = kind == 3;
  if (kind < 0 || kind > 3) return p;
  if (word == 0) {
    p.spectra = P::kMain;
    p.white = flop ? 34792 : 14952;
    p.black = flop ? 37272 : 17432;
    return p;
  }
  // For kind 3 these rows' images follow the two seven-row groups of words 10 to 16: 14 * 17,720 =
  // 248,080.
  if (word >= 1 && word <= 3) {
    const std::uint32_t r = static_cast<std::uint32_t>(word - 1);
    p = {P::kMain,
         (flop ? 39976 : 72) + kBlock * r,
         (flop ? 47416 : 7512) + kBlock * r,
         ImageSource::kImg,
         flop ? 248080u : 0u,
         flop ? 301240u : 53160u,
         3};
    if (effect) p.texture = TextureSource::kImgE, p.texture_base = 0, p.texture_rows = 3;
    p.index = r;
    return p;
  }
  if (word == 4 || word == 5) {
    const std::uint32_t e = static_cast<std::uint32_t>(word - 4);
    // This place depends on the panel mode at the time of the call: outside mode 1 the same words
    // have no place for kind 0, so nothing is put or taken.
    if (kind == 0 && PrimaryEditor.PanelMode == 1) return {P::kMix, kBlock * e, 4960 + kBlock * e};
    if (!effect) return p;
    // White and black alternate here, hence the step of two blocks: word 5 has white at 24,944 and
    // black at 27,424. The images start behind the two three-row groups (2 * 53,160 = 106,320),
    // and the textures behind theirs (2 * 3 * 64 = 384).
    p = {P::kMain,
         19984 + 2 * kBlock * e,
         22464 + 2 * kBlock * e,
         ImageSource::kImg,
         106320,
         141760,
         2,
         TextureSource::kImgE,
         384,
         2,
         e};
    return p;
  }
  if (word == 6 || word == 7) {
    const std::uint32_t e = static_cast<std::uint32_t>(word - 6);
    // Kind 2 has both rows, kind 1 just word 6. Their groups are laid out for 10 rows, so the
    // group size passed on is 10 although at most two are addressed.
    if (!(kind == 2 || (kind == 1 && e == 0))) return p;
    return {P::kExtra, kBlock * e, 24800 + kBlock * e, ImageSource::kExi, 0, 177200, 10, TextureSource::kExtra, 49920,
            10,        e};
  }
  if (word >= 10 && word <= 16) {
    const std::uint32_t c = static_cast<std::uint32_t>(word - 10);
    if (kind == 0) return {P::kMix, 9920 + kBlock * c, 27280 + kBlock * c};
    // Kinds 1 and 2 stop at word 12; words 13 to 16 fall through to the empty place.
    if (effect && c < 3)
      return {
          P::kSecond, 72 + kBlock * c, 7512 + kBlock * c, ImageSource::kImgA, 0, 53160, 3, TextureSource::kImgEA, 0, 3,
          c};
    if (flop)
      return {
          P::kMain, 72 + kBlock * c, 17432 + kBlock * c, ImageSource::kImg, 0, 124040, 7, TextureSource::kImgE, 0, 7,
          c};
  }
  return p;
}

// The view of one angle's image data, through which writes reach the shared buffers. Img and ImgA
// hold a separate buffer for each angle, while Exi is one buffer cut into angle slices, so the
// angle must be 0 to 2.
std::span<std::uint8_t> ImageBytes(int kind, ImageSource source, int angle) {
  auto& b = PrimaryRecordBuffers;
  const auto a = static_cast<std::size_t>(angle);
  EffectRecordBuffers* e = kind == 1 ? &b.em : kind == 2 ? &b.ep : nullptr;
  switch (source) {
    case ImageSource::kImg:
      if (kind == 0) return b.cl.Img[a];
      if (kind == 3) return b.ff.Img[a];
      return e ? std::span<std::uint8_t>(e->Img[a]) : std::span<std::uint8_t>();
    case ImageSource::kImgA:
      return e ? std::span<std::uint8_t>(e->ImgA[a]) : std::span<std::uint8_t>();
    case ImageSource::kExi:
      return e ? std::span<std::uint8_t>(e->Exi).subspan(a * kExtraImageAngleBytes, kExtraImageAngleBytes)
               : std::span<std::uint8_t>();
    default:
      return {};
  }
}

std::span<std::uint8_t> TextureBytes(int kind, TextureSource source) {
  auto& b = PrimaryRecordBuffers;
  EffectRecordBuffers* e = kind == 1 ? &b.em : kind == 2 ? &b.ep : nullptr;
  switch (source) {
    case TextureSource::kImgE:
      if (kind == 3) return b.ff.ImgE;
      return e ? std::span<std::uint8_t>(e->ImgE) : std::span<std::uint8_t>();
    case TextureSource::kImgEA:
      return e ? std::span<std::uint8_t>(e->ImgE_A) : std::span<std::uint8_t>();
    case TextureSource::kExtra:
      return e ? std::span<std::uint8_t>(e->Ex) : std::span<std::uint8_t>();
    default:
      return {};
  }
}

// One row's data in the shapes the measurement exchange takes.
struct RowData {
  AngleSpectra spectra{};
  std::int16_t histogram[3][20][20][20]{};
  float ranges[3][3][2]{};
  float grid[3][4][7][14]{};
  float rows[3][4][8]{};
  TextureValues texture{};
  float gloss[6]{};
};

// Reads a record part into a value or writes the value into it, so that one walk over a
// row's fields serves both directions.
class FieldIo {
 public:
  // Reader and writer cover the same bytes, and the flag picks one for each field. Keeping one
  // list of offsets for both directions means that a layout change cannot make reading and writing
  // disagree.
  FieldIo(std::span<std::uint8_t> bytes, bool write) : in_(bytes), out_(bytes), write_(write) {}
  void F32(std::uint32_t o, float& v) { write_ ? out_.F32(o, v) : void(v = in_.F32(o)); }
  void F64(std::uint32_t o, double& v) { write_ ? out_.F64(o, v) : void(v = in_.F64(o)); }
  void I16(std::uint32_t o, std::int16_t& v) { write_ ? out_.I16(o, v) : void(v = in_.I16(o)); }
  void F32s(std::uint32_t o, float* v, std::uint32_t count) {
    for (std::uint32_t i = 0; i < count; ++i) F32(o + 4 * i, v[i]);
  }

 private:
  ByteReader in_;
  ByteWriter out_;
  bool write_;
};

// A group stores its parts by type, not by row: the grids of all n rows, then all row statistics,
// histograms and ranges. For word 2 of kind 0 on black (half 53,160, n 3, r 1) the offsets are
// 54,728, 57,992, 74,248 and 106,272.
void ImageOffsets(const RowPlace& p, bool black, std::uint32_t (&at)[4]) {
  const std::uint32_t half = black ? p.image_black : p.image_white, n = p.image_rows, r = p.index;
  at[0] = half + r * kGridBytes;
  at[1] = half + n * kGridBytes + r * kRowsBytes;
  at[2] = half + n * (kGridBytes + kRowsBytes) + r * kHistogramBytes;
  at[3] = half + n * (kGridBytes + kRowsBytes + kHistogramBytes) + r * kRangeBytes;
}

// The row's texture and gloss values between the record buffers and `d`.
void TextureIo(int kind, const RowPlace& p, bool black, RowData& d, bool write) {
  FieldIo tex(TextureBytes(kind, p.texture), write);
  const std::uint32_t n = p.texture_rows, r = p.index;
  // The black half follows the white textures and glosses of all n rows. Word 5 on black: side 384
  // + 2 * 64 = 512, texture 512 + 40 = 552, gloss 512 + 80 + 24 = 616.
  const std::uint32_t side = p.texture_base + (black ? n * (kTextureBytes + kGlossBytes) : 0);
  const std::uint32_t texture = side + r * kTextureBytes, gloss = side + n * kTextureBytes + r * kGlossBytes;
  // The ten values are stored in another order than in memory; using the same position table both
  // ways makes a read followed by a write restore the same bytes' places.
  for (int i = 0; i < 10; ++i)
    tex.F32(texture + 4u * static_cast<std::uint32_t>(kTextureStoredPosition[static_cast<std::size_t>(i)]),
            d.texture[static_cast<std::size_t>(i)]);
  tex.F32s(gloss, d.gloss, 6);
}

// The row's fields between the record buffers and `d`: `write` false reads the record.
void MoveRow(int kind, const RowPlace& p, bool black, RowData& d, bool write) {
  FieldIo spectra(RecordPartBytes(kind, p.spectra), write);
  const std::uint32_t base = black ? p.black : p.white;
  // The angle is the outer index: the last value, g 9 and b 30, lies at (279 + 30) * 8 = 2,472,
  // the final double of the block.
  for (std::uint32_t g = 0; g < 10; ++g)
    for (std::uint32_t b = 0; b < 31; ++b) spectra.F64(base + (g * 31 + b) * 8, d.spectra[g][b]);
  if (p.image != ImageSource::kNone) {
    std::uint32_t at[4];
    ImageOffsets(p, black, at);
    for (int v = 0; v < 3; ++v) {
      FieldIo img(ImageBytes(kind, p.image, v), write);
      img.F32s(at[0], &d.grid[v][0][0][0], 392);
      img.F32s(at[1], &d.rows[v][0][0], 32);
      std::int16_t* cells = &d.histogram[v][0][0][0];
      for (std::uint32_t i = 0; i < 8000; ++i) img.I16(at[2] + 2 * i, cells[i]);
      img.F32s(at[3], &d.ranges[v][0][0], 6);
    }
  }
  if (p.texture != TextureSource::kNone) TextureIo(kind, p, black, d, write);
}

// The three image angles (or angle 0 alone for a row without image data), one way.
void Exchange(const RowPlace& p, bool black, RowData& d, int direction) {
  char name[64] = {};
  const int angles = p.image == ImageSource::kNone ? 1 : 3;
  AngleSpectra scratch{};
  for (int v = 0; v < angles; ++v) {
    RowData none{};
    const bool image = p.image != ImageSource::kNone;
    RowData& parts = image || direction == 0 ? d : none;  // taken image results of a row without them are dropped
    ExchangeMeasurementData(black ? 4 : 3, v == 0 ? d.spectra : scratch, parts.histogram[v], parts.ranges[v],
                            parts.grid[v], parts.rows[v], name, direction, v);
  }
  // Without a texture group the texture and surface values in MeasurementResult stay as they were,
  // in both directions.
  if (p.texture == TextureSource::kNone) return;
  if (direction == 0) {
    MeasurementResult.TextureValues = d.texture;
    std::memcpy(MeasurementResult.SurfaceValues, d.gloss, sizeof d.gloss);
  } else {
    d.texture = MeasurementResult.TextureValues;
    std::memcpy(d.gloss, MeasurementResult.SurfaceValues, sizeof d.gloss);
  }
}

}  // namespace

// Returns a view of the live buffer, not a copy, so writing through it changes the record. A part
// that the kind lacks gives an empty span.
std::span<std::uint8_t> RecordPartBytes(int kind, RecordPart part) {
  auto& b = PrimaryRecordBuffers;
  if (kind == 0) {
    switch (part) {
      case P::kMain:
        return b.cl.Main;
      case P::kMix:
        return b.cl.A;
      case P::kSide:
        return b.cl.S;
      default:
        return {};
    }
  }
  if (kind == 1 || kind == 2) {
    EffectRecordBuffers& e = kind == 1 ? b.em : b.ep;
    switch (part) {
      case P::kMain:
        return e.Main;
      case P::kSecond:
        return e.A;
      case P::kExtra:
        return e.Ex;
      case P::kSide:
        return e.S;
      default:
        return {};
    }
  }
  if (kind == 3) {
    switch (part) {
      case P::kMain:
        return b.ff.Main;
      case P::kSide:
        return b.ff.S;
      default:
        return {};
    }
  }
  return {};
}

bool ReadPrimaryRowImage(int kind, int row_word, bool black, int angle, PrimaryRowImage& out) {
  // Cleared before the checks, so a false return leaves zeros rather than an earlier row's image.
  out = {};
  const RowPlace p = PlaceOf(kind, row_word);
  if (p.image == ImageSource::kNone || angle < 0 || angle > 2) return false;
  std::uint32_t at[4];
  ImageOffsets(p, black, at);
  FieldIo img(ImageBytes(kind, p.image, angle), false);
  img.F32s(at[1], &out.stats[0][0], 32);
  std::int16_t* cells = &out.histogram[0][0][0];
  for (std::uint32_t i = 0; i < 8000; ++i) img.I16(at[2] + 2 * i, cells[i]);
  img.F32s(at[3], &out.ranges[0][0], 6);
  return true;
}

bool ReadPrimaryRowTexture(int kind, int row_word, bool black, TextureValues& out) {
  out = {};
  const RowPlace p = PlaceOf(kind, row_word);
  if (p.texture == TextureSource::kNone) return false;
  // The gloss values are read along with the texture and dropped.
  RowData d;
  TextureIo(kind, p, black, d, false);
  out = d.texture;
  return true;
}

bool ReadPrimaryRowSpectra(int kind, int row_word, bool black, AngleSpectra& out) {
  out = {};
  const RowPlace p = PlaceOf(kind, row_word);
  if (p.spectra == P::kNone) return false;
  RowData d;
  MoveRow(kind, p, black, d, false);
  out = d.spectra;
  return true;
}

bool PutPrimaryRow(int kind, int row_word, bool black) {
  const RowPlace p = PlaceOf(kind, row_word);
  // Leaves before the exchange is called, so a row without a place does not disturb the
  // measurement held there.
  if (p.spectra == P::kNone) return false;
  RowData d;
  MoveRow(kind, p, black, d, false);
  Exchange(p, black, d, 0);
  return true;
}

void TakePrimaryRow(int kind, int row_word, bool black) {
  const RowPlace p = PlaceOf(kind, row_word);
  if (p.spectra == P::kNone) return;
  RowData d;
  MoveRow(kind, p, black, d, false);  // the take replaces only what the exchange carries
  Exchange(p, black, d, 1);
  // Changes the record buffers only; storing them in the files is a separate step.
  MoveRow(kind, p, black, d, true);
}

}  // namespace core
