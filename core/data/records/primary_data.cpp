#include "core/data/records/primary_data.h"

#include <algorithm>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/parameter_file.h"
#include "core/data/records/primary_buffers.h"
#include "core/data/records/record_io.h"
#include "core/data/records/record_walk.h"
#include "core/data/settings_block.h"
#include "core/data/sparkle_grade.h"
#include "core/data/tables/colorant_tables.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"

namespace core {

PrimaryRecordBuffersRecord PrimaryRecordBuffers;
static_assert(sizeof(PrimaryRecordBuffersRecord) == 7221624 + kPrimaryReferenceSize);

namespace {

using platform::bytes::ByteReader;
using platform::bytes::ByteWriter;
using platform::fs::RecordFile;

// Which MeasureType takes a file: always, or only with the given image angle.
enum class Take { kAlways, kAngle1, kAngle2, kAngle3 };

bool Taken(Take take) {
  const std::int32_t mt = MeasureConditions.MeasureType;
  switch (take) {
    case Take::kAlways:
      return true;
    case Take::kAngle1:
      return MeasureTypeHasImageAngle(mt, 1);
    case Take::kAngle2:
      return MeasureTypeHasImageAngle(mt, 2);
    case Take::kAngle3:
      return MeasureTypeHasImageAngle(mt, 3);
  }
  return false;
}

bool TextureUnpacked() {
  const std::int32_t mt = MeasureConditions.MeasureType;
  return mt == 1 || mt == 3 || mt == 4;
}

struct FileSpec {
  std::string DataPathTableRecord::*path;
  std::uint8_t* buffer;
  std::size_t size;
  Take take;
  bool optional;  // the extended files: a write that cannot open them goes on silently

  std::span<std::uint8_t> Buffer() const { return {buffer, size}; }
};

using P = DataPathTableRecord;

std::vector<FileSpec> ReadOrder(int category) {
  auto& b = PrimaryRecordBuffers;
  switch (category) {
    case kAbsorption:
      return {{&P::cldataPath, b.cl.Main, kClMainSize, Take::kAlways, false},
              {&P::cldata_APath, b.cl.A, kClASize, Take::kAlways, false},
              {&P::cldataImgPath, b.cl.Img[0], kClImgSize, Take::kAngle1, false},
              {&P::cldataImg2Path, b.cl.Img[1], kClImgSize, Take::kAngle2, false},
              {&P::cldataImg3Path, b.cl.Img[2], kClImgSize, Take::kAngle3, false},
              {&P::cldata_SPath, b.cl.S, kAttributeSize, Take::kAlways, false}};
    case kMetallic:
      return {{&P::emdataPath, b.em.Main, kEffectMainSize, Take::kAlways, false},
              {&P::emdataExPath, b.em.Ex, kEffectExSize, Take::kAlways, true},
              {&P::emdata_APath, b.em.A, kEffectASize, Take::kAlways, false},
              {&P::emdataImgPath, b.em.Img[0], kEffectImgSize, Take::kAngle1, false},
              {&P::emdataExiPath, b.em.Exi, kEffectExiSize, Take::kAngle1, true},
              {&P::emdataImg_APath, b.em.ImgA[0], kEffectImgSize, Take::kAngle1, false},
              {&P::emdataImg2Path, b.em.Img[1], kEffectImgSize, Take::kAngle2, false},
              {&P::emdataImg2_APath, b.em.ImgA[1], kEffectImgSize, Take::kAngle2, false},
              {&P::emdataImgEPath, b.em.ImgE, kEffectImgESize, Take::kAngle2, false},
              {&P::emdataImgE_APath, b.em.ImgE_A, kEffectImgESize, Take::kAngle2, false},
              {&P::emdataImg3Path, b.em.Img[2], kEffectImgSize, Take::kAngle3, false},
              {&P::emdataImg3_APath, b.em.ImgA[2], kEffectImgSize, Take::kAngle3, false},
              {&P::emdataImgdPath, b.em.Imgd, kEffectImgdSize, Take::kAlways, false},
              {&P::emdata_SPath, b.em.S, kAttributeSize, Take::kAlways, false}};
    case kPearl:
      return {{&P::epdataPath, b.ep.Main, kEffectMainSize, Take::kAlways, false},
              {&P::epdataExPath, b.ep.Ex, kEffectExSize, Take::kAlways, true},
              {&P::epdata_APath, b.ep.A, kEffectASize, Take::kAlways, false},
              {&P::epdataImgPath, b.ep.Img[0], kEffectImgSize, Take::kAngle1, false},
              {&P::epdataExiPath, b.ep.Exi, kEffectExiSize, Take::kAngle1, true},
              {&P::epdataImg_APath, b.ep.ImgA[0], kEffectImgSize, Take::kAngle1, false},
              {&P::epdataImg2Path, b.ep.Img[1], kEffectImgSize, Take::kAngle2, false},
              {&P::epdataImg2_APath, b.ep.ImgA[1], kEffectImgSize, Take::kAngle2, false},
              {&P::epdataImgEPath, b.ep.ImgE, kEffectImgESize, Take::kAngle2, false},
              {&P::epdataImgE_APath, b.ep.ImgE_A, kEffectImgESize, Take::kAngle2, false},
              {&P::epdataImg3Path, b.ep.Img[2], kEffectImgSize, Take::kAngle3, false},
              {&P::epdataImg3_APath, b.ep.ImgA[2], kEffectImgSize, Take::kAngle3, false},
              {&P::epdataImgdPath, b.ep.Imgd, kEffectImgdSize, Take::kAlways, false},
              {&P::epdata_SPath, b.ep.S, kAttributeSize, Take::kAlways, false}};
    case kFlopControl:
      return {{&P::ffdataPath, b.ff.Main, kFfMainSize, Take::kAlways, false},
              {&P::ffdataImgPath, b.ff.Img[0], kFfImgSize, Take::kAngle1, false},
              {&P::ffdataImg2Path, b.ff.Img[1], kFfImgSize, Take::kAngle2, false},
              {&P::ffdataImgEPath, b.ff.ImgE, kFfImgESize, Take::kAngle2, false},
              {&P::ffdataImg3Path, b.ff.Img[2], kFfImgSize, Take::kAngle3, false},
              {&P::ffdata_SPath, b.ff.S, kAttributeSize, Take::kAlways, false}};
    default:
      return {};
  }
}

// The order in which the create variants write a family.
std::vector<FileSpec> CreateOrder(int category) {
  std::vector<FileSpec> read = ReadOrder(category);
  auto find = [&](std::string DataPathTableRecord::*path) {
    return *std::find_if(read.begin(), read.end(), [&](const FileSpec& f) { return f.path == path; });
  };
  switch (category) {
    case kAbsorption:
      return read;
    case kMetallic:
      return {find(&P::emdataPath),       find(&P::emdataExPath),     find(&P::emdata_APath),
              find(&P::emdataImgPath),    find(&P::emdataImg_APath),  find(&P::emdataImg2Path),
              find(&P::emdataImg2_APath), find(&P::emdataImg3Path),   find(&P::emdataImg3_APath),
              find(&P::emdataImgEPath),   find(&P::emdataImgE_APath), find(&P::emdataImgdPath),
              find(&P::emdata_SPath),     find(&P::emdataExiPath)};
    case kPearl:
      return {find(&P::epdataPath),       find(&P::epdataExPath),     find(&P::epdata_APath),
              find(&P::epdataImgPath),    find(&P::epdataImg_APath),  find(&P::epdataImg2Path),
              find(&P::epdataImg2_APath), find(&P::epdataImg3Path),   find(&P::epdataImg3_APath),
              find(&P::epdataImgEPath),   find(&P::epdataImgE_APath), find(&P::epdataImgdPath),
              find(&P::epdata_SPath),     find(&P::epdataExiPath)};
    case kFlopControl:
      return {find(&P::ffdataPath),     find(&P::ffdataImgPath),  find(&P::ffdataImg2Path),
              find(&P::ffdataImg3Path), find(&P::ffdataImgEPath), find(&P::ffdata_SPath)};
    default:
      return {};
  }
}

// Records are read at their offset in one call, so a read has no separate seek to fail.
constexpr std::string_view kReadFail[4] = {
    "Can not read Absorption Primary Data.", "メタル性光輝材基礎データファイルを読み込めません。",
    "パール性光輝材基礎データファイルを読み込めません。", "フロップ感調整材基礎データファイルを読み込めません。"};
constexpr std::string_view kWriteOpen[4] = {
    "着色材基礎データファイルが開けません。", "メタル性光輝材基礎データファイルが開けません。",
    "パール性光輝材基礎データファイルが開けません。", "フロップ感調整材基礎データファイルが開けません。"};
constexpr std::string_view kWriteSeek[4] = {
    "着色材基礎データファイルが異常です。", "メタル性光輝材基礎データファイルが異常です。",
    "パール性光輝材基礎データファイルが異常です。", "フロップ感調整材基礎データファイルが異常です。"};
constexpr std::string_view kWriteFail[4] = {
    "着色材基礎データファイルを書き込めません。", "メタル性光輝材基礎データファイルを書き込めません。",
    "パール性光輝材基礎データファイルを書き込めません。", "フロップ感調整材基礎データファイルを書き込めません。"};

constexpr std::size_t kParentOffset = 112;

// Reads the colorant's record of each file into its buffer. A record that a file does not
// hold, or that cannot be read, leaves its buffer empty (an attribute record without a
// parent), never the bytes of another colorant. Returns false when a file that opened
// could not be read.
bool ReadFiles(int category, int colorant, bool every_file) {
  bool ok = true;
  for (const FileSpec& f : ReadOrder(category)) {
    if (!every_file && !Taken(f.take)) continue;
    long long got = 0;
    RecordFile file;
    if (file.Open(DataPathTable.*f.path, f.size, RecordFile::Access::Read)) {
      got = file.Read(static_cast<std::uint64_t>(colorant), f.Buffer());
      if (got < 0) {
        record_io::Report(kReadFail[category]);
        ok = false;
      }
    }
    if (got <= 0) std::fill_n(f.buffer, f.size, std::uint8_t{0});
    if (f.size == kAttributeSize && got < static_cast<long long>(kParentOffset + 2))
      ByteWriter(f.Buffer()).I16(kParentOffset, -1);
  }
  return ok;
}

// ---- Field walks ------------------------------------------------------------------
//
// Each record's layout is written once, as a walk over its fields: the Unpack visitor of
// record_walk.h reads the fields into the ColorantTables, the Pack visitor writes them back
// over the stored record. What a read derives (standard markers, reference panels, scaled
// shares, floored textures) and what a pack keeps as stored stays with the callers.

using record_walk::Pack;
using record_walk::Spectra;
using record_walk::Unpack;

Unpack In(std::span<const std::uint8_t> buffer) { return Unpack{ByteReader(buffer)}; }
Pack Out(std::span<std::uint8_t> buffer) { return Pack{ByteWriter(buffer)}; }

constexpr std::size_t kMarker = 64;            // int32 standard marker of the main records
constexpr std::size_t kImageTableSize = 1568;  // float[4][7][14]
constexpr std::size_t kBandRowsSize = 128;     // float[4][8]
constexpr std::size_t kHistogramSize = 16000;  // int16[20][20][20]
constexpr std::size_t kTextureSize = 40;       // ten floats

// Band table of panel k in an image part group of n panels starting at `group`: the first
// seven values of its four rows.
template <class Io, class T>
void Bands(Io& io, std::size_t group, std::size_t n, std::size_t k, T& t) {
  const std::size_t o = group + n * kImageTableSize + k * kBandRowsSize;
  for (std::size_t row = 0; row < 4; ++row)
    for (std::size_t v = 0; v < 7; ++v) io.F32(o + (row * 8 + v) * 4, t[row][v]);
}

// Negative histogram counts of panel k become 0.
void CleanHistogram(std::span<std::uint8_t> buffer, std::size_t group, std::size_t n, std::size_t k) {
  const std::size_t o = group + n * (kImageTableSize + kBandRowsSize) + k * kHistogramSize;
  ByteReader r(buffer);
  ByteWriter w(buffer);
  for (std::size_t i = 0; i < kHistogramSize; i += 2)
    if (r.I16(o + i) < 0) w.I16(o + i, 0);
}

// Texture values of panel k of a texture group, each at its stored position.
template <class Io, class T>
void Texture(Io& io, std::size_t group, std::size_t k, T& t) {
  for (std::size_t i = 0; i < 10; ++i)
    io.F32(group + k * kTextureSize + static_cast<std::size_t>(kTextureStoredPosition[i]) * 4, t[i]);
}

void GetText(std::span<const std::uint8_t> buffer, std::size_t o, char* out, std::size_t width) {
  std::memcpy(out, buffer.data() + o, width);
  out[width - 1] = 0;
}
// Writes a text field only when its text differs, so bytes after the terminator stay.
void PutText(std::span<std::uint8_t> buffer, std::size_t o, const char* text, std::size_t width) {
  const auto* stored = reinterpret_cast<const char*>(buffer.data() + o);
  if (std::string_view(stored, strnlen(stored, width)) == std::string_view(text, strnlen(text, width))) return;
  ByteWriter(buffer).Text(o, width, std::string_view(text, strnlen(text, width)));
}

bool FirstNonZero(std::span<const std::uint8_t> buffer, std::size_t spectra_offset) {
  return ByteReader(buffer).F64(spectra_offset) != 0.0;
}

// ---- Names and attributes ---------------------------------------------------------

// The attribute record after its name (char[64] at 0).
template <class Io>
void WalkAttributes(Io& s, int cat, int n) {
  s.F32AsF64(64, ColorantSubConc[cat][n]);
  s.F32AsF64(68, ColorantSubNameLimit[cat][n]);
  s.F32(72, ColorantCost[cat][n]);
  s.I16(76, ColorantRank[cat][n]);
  s.I16(78, ColorantType[cat][n]);
  s.Raw(80, ColorantInfo[cat][n], 32);
  s.I16(112, ColorantParent[cat][n]);
  s.I16(114, EffectPairCodes[cat][n][0]);
  s.I16(116, EffectPairCodes[cat][n][1]);
  s.F32(120, EffectPairFactors[cat][n][0]);
  s.F32(124, EffectPairFactors[cat][n][1]);
}

void UnpackAttributes(int cat, int n, std::span<const std::uint8_t> main, std::span<const std::uint8_t> attr) {
  if (SettingsBlock.MaterialNameSetting == 1)
    GetText(attr, 0, ColorantName[cat][n], 64);
  else
    GetText(main, 0, ColorantName[cat][n], 64);
  GetText(attr, 0, ColorantAltName[cat][n], 64);
  GetText(attr, 0, ColorantSubName[cat][n], 64);
  Unpack s = In(attr);
  WalkAttributes(s, cat, n);
}

void PackAttributes(int cat, int n, std::span<std::uint8_t> main, std::span<std::uint8_t> attr) {
  const bool shown_is_alternate = SettingsBlock.MaterialNameSetting == 1;
  if (!shown_is_alternate) PutText(main, 0, ColorantName[cat][n], 64);
  // The alternate name: the shown name when it came from there and was changed.
  const auto* stored_alt = reinterpret_cast<const char*>(attr.data());
  const bool shown_changed = shown_is_alternate && std::strncmp(stored_alt, ColorantName[cat][n], 64) != 0;
  PutText(attr, 0, shown_changed ? ColorantName[cat][n] : ColorantAltName[cat][n], 64);
  Pack s = Out(attr);
  WalkAttributes(s, cat, n);
}

// The shared standard tables (reference panels, standard substrate, reference band
// tables) go back only to a place that the read of the packed record takes them from, and
// only when they no longer read as its stored bytes: a table that another colorant filled
// never lands in an empty place.
void PackStandardSpectra(std::span<std::uint8_t> buffer, std::size_t o, const AngleSpectra& table) {
  AngleSpectra stored{};
  Unpack in = In(buffer);
  Spectra(in, o, stored);
  if (stored == table) return;
  Pack out = Out(buffer);
  Spectra(out, o, table);
}
void PackStandardBands(std::span<std::uint8_t> buffer, std::size_t group, std::size_t k, const BandTable& table) {
  BandTable stored{};
  Unpack in = In(buffer);
  Bands(in, group, 3, k, stored);
  if (stored == table) return;
  Pack out = Out(buffer);
  Bands(out, group, 3, k, table);
}

// The stored standard marker after a pack: the tables' index decides; a marker that the
// index no longer names is removed, other values stay.
std::int32_t Marker(std::int32_t stored, int n, std::int32_t index, std::int32_t value) {
  if (n == index) return value;
  return stored == value ? 0 : stored;
}

// ---- Absorption step and EB scaling -------------------------------------------------

struct StepScaling {
  double share1[7], share2[7];
  double conc_max, conc2_base;
};

// The stored "Conq. 1" and "Conq. 2" of C01..C07 as percent shares: the colorant amounts
// relative to the largest, the white amounts relative to C01's, each step then to 100 %.
// A zero C01 white amount leaves the white amounts unscaled.
StepScaling ScaleSteps(const double (&c1)[7], const double (&c2)[7]) {
  StepScaling s{};
  int p = -1;
  double largest = 0.0;
  for (int i = 0; i < 7; ++i)
    if (c1[i] > largest) largest = c1[i], p = i;
  std::copy(std::begin(c1), std::end(c1), s.share1);
  std::copy(std::begin(c2), std::end(c2), s.share2);
  // A series without a positive amount has no largest one: 0, never what an earlier read left.
  s.conc_max = largest;
  s.conc2_base = c2[0];
  for (int i = 0; i <= p; ++i) {
    s.share1[i] *= 100.0 / largest;
    if (s.conc2_base != 0.0) s.share2[i] *= 100.0 / s.conc2_base;
    const double sum = s.share1[i] + s.share2[i];
    if (sum != 0.0) s.share1[i] *= 100.0 / sum, s.share2[i] *= 100.0 / sum;
  }
  return s;
}

// Stored amounts that ScaleSteps turns back into the given shares, largest and base:
// C01 carries the base white amount, the last step of the series the largest amount.
// Only where no such amounts exist (a series that does not begin with more white than
// colorant) are the shares stored as they are.
void UnscaleSteps(const double (&share1)[7], const double (&share2)[7], double largest, double base, double (&c1)[7],
                  double (&c2)[7]) {
  int q = -1;
  for (int i = 0; i < 7; ++i)
    if (share1[i] != 0.0 || share2[i] != 0.0) q = i;
  bool exact = largest > 0.0 && base > 0.0 && q >= 0;
  for (int i = 0; exact && i <= q; ++i) exact = share1[i] > 0.0 && share2[i] > 0.0;
  if (exact) exact = q == 0 ? share1[0] == share2[0] : share1[0] < share2[0];
  if (!exact) {
    std::copy(std::begin(share1), std::end(share1), c1);
    std::copy(std::begin(share2), std::end(share2), c2);
    return;
  }
  for (int i = 0; i < 7; ++i) c1[i] = c2[i] = 0.0;
  for (int i = 0; i <= q; ++i) {
    if (i == 0) {
      c2[0] = base;
      c1[0] = q == 0 ? largest : largest * share1[0] / share2[0];
    } else if (i == q) {
      c1[i] = largest;
      c2[i] = base * share2[i] / share1[i];
    } else {
      c1[i] = largest * share1[i] / 100.0;
      c2[i] = base * share2[i] / 100.0;
    }
  }
}

struct EbScaling {
  double share1, share2;
};

// EB1's two amounts relative to the step series' largest amount, then to 100 %.
EbScaling ScaleEb(double e1, double e2, double largest) {
  EbScaling s{e1, e2};
  if (largest != 0.0) s.share1 *= 100.0 / largest, s.share2 *= 100.0 / largest;
  const double sum = s.share1 + s.share2;
  if (sum != 0.0) s.share1 *= 100.0 / sum, s.share2 *= 100.0 / sum;
  return s;
}

// ---- Absorption ----------------------------------------------------------------------

// Main record.
constexpr std::size_t kLevelW = 72, kLevelB = 7512, kSubstrateW = 14952, kSubstrateB = 17432;
constexpr std::size_t kLevelConc = 19912, kContents = 19936, kMaximum = 19944, kMinimum = 19952;
constexpr std::size_t kLevelThickness = 19960, kLevelPvc = 19972;
// Second record.
constexpr std::size_t kClEbW = 0, kClEbB = 4960, kClStepW = 9920, kClStepB = 27280;
constexpr std::size_t kClEbConc1 = 44640, kClEbConc2 = 44656, kClStepConc1 = 44672, kClStepConc2 = 44728;
constexpr std::size_t kClEbThickness = 44784, kClEbPvc = 44792, kClStepThickness = 44800, kClStepPvc = 44828;
constexpr std::size_t kClImgBlack = 53160;

// The level panels from level `first` on (a two-level record leaves level 1 out and keeps
// levels 2 and 3 in slots 0 and 1), and the amount limits.
template <class Io>
void WalkAbsorptionMain(Io& m, int n, std::size_t first) {
  for (std::size_t slot = 0; slot + first < 3; ++slot) {
    const std::size_t l = slot + first;
    m.F64(kLevelConc + 8 * l, ClLevelConc[n][slot]);
    m.F32(kLevelThickness + 4 * l, ClLevelThickness[n][slot]);
    m.F32(kLevelPvc + 4 * l, ClLevelPvc[n][slot]);
    Spectra(m, kLevelW + l * kSpectralBlockSize, ClLevelSpectraW[n][slot]);
    Spectra(m, kLevelB + l * kSpectralBlockSize, ClLevelSpectraB[n][slot]);
  }
  m.F64(kContents, ContentsRatioTable[kAbsorption][n]);
  m.F64(kMaximum, MaximumAmountTable[kAbsorption][n]);
  m.F64(kMinimum, MinimumAmountTable[kAbsorption][n]);
}

// The stored amounts of the step series and of EB1, which the tables hold as shares.
template <class Io, class A>
void WalkStepAmounts(Io& a, A& c1, A& c2) {
  record_walk::F64s(a, kClStepConc1, c1);
  record_walk::F64s(a, kClStepConc2, c2);
}
template <class Io, class D>
void WalkEb1Amounts(Io& a, D& e1, D& e2) {
  a.F64(kClEbConc1, e1);
  a.F64(kClEbConc2, e2);
}

// The second record without those amounts: EB2's amounts are held as stored.
template <class Io>
void WalkAbsorptionSecond(Io& a, int n) {
  a.F64(kClEbConc1 + 8, ClEbShare1[n][1]);
  a.F64(kClEbConc2 + 8, ClEbShare2[n][1]);
  for (std::size_t i = 0; i < 2; ++i) a.F32(kClEbThickness + 4 * i, ClEbThickness[n][i]);
  for (std::size_t i = 0; i < 2; ++i) a.F32(kClEbPvc + 4 * i, ClEbPvc[n][i]);
  for (std::size_t i = 0; i < 7; ++i) a.F32(kClStepThickness + 4 * i, ClStepThickness[n][i]);
  for (std::size_t i = 0; i < 7; ++i) a.F32(kClStepPvc + 4 * i, ClStepPvc[n][i]);
  for (std::size_t i = 0; i < 2; ++i) {
    Spectra(a, kClEbW + i * kSpectralBlockSize, ClEbSpectraW[n][i]);
    Spectra(a, kClEbB + i * kSpectralBlockSize, ClEbSpectraB[n][i]);
  }
  for (std::size_t i = 0; i < 7; ++i) {
    Spectra(a, kClStepW + i * kSpectralBlockSize, ClStepSpectraW[n][i]);
    Spectra(a, kClStepB + i * kSpectralBlockSize, ClStepSpectraB[n][i]);
  }
}

// The band tables of level panels 2 and 3 in the image record of angle 0 or 1.
template <class Io>
void WalkAbsorptionBands(Io& img, int angle, int n) {
  auto& w = angle == 0 ? ClLevelBands1W : ClLevelBands2W;
  auto& k = angle == 0 ? ClLevelBands1B : ClLevelBands2B;
  for (std::size_t slot = 0; slot < 2; ++slot) {
    Bands(img, 0, 3, slot + 1, w[n][slot]);
    Bands(img, kClImgBlack, 3, slot + 1, k[n][slot]);
  }
}

void UnpackAbsorption(int n) {
  auto& b = PrimaryRecordBuffers.cl;
  Unpack m = In(b.Main), a = In(b.A);
  UnpackAttributes(kAbsorption, n, b.Main, b.S);
  const std::int32_t marker = m.r.I32(kMarker);
  if (marker == 1) ClReferenceIndex = n;
  if (marker == 2) StdBlackIndex = n;
  const bool standard = marker == 1 || marker == 2;

  const bool three = m.r.F64(kLevelConc) != 0.0;
  ClThreeLevel[n] = three ? 1 : 0;
  WalkAbsorptionMain(m, n, three ? 0 : 1);

  double c1[7], c2[7];
  WalkStepAmounts(a, c1, c2);
  const StepScaling steps = ScaleSteps(c1, c2);
  std::copy(std::begin(steps.share1), std::end(steps.share1), ClStepShare1[n]);
  std::copy(std::begin(steps.share2), std::end(steps.share2), ClStepShare2[n]);
  ClStepConcMax[n] = steps.conc_max;
  ClStepConc2Base[n] = steps.conc2_base;
  double e1 = 0.0, e2 = 0.0;
  WalkEb1Amounts(a, e1, e2);
  const EbScaling eb = ScaleEb(e1, e2, steps.conc_max);
  ClEbShare1[n][0] = eb.share1;
  ClEbShare2[n][0] = eb.share2;
  WalkAbsorptionSecond(a, n);

  const bool panel1 = FirstNonZero(b.Main, kLevelW);
  if (standard) {
    if (!three && panel1) {
      Spectra(m, kLevelW, ReferencePanelSpectraW);
      Spectra(m, kLevelB, ReferencePanelSpectraB);
    }
    if (three && FirstNonZero(b.Main, kSubstrateW)) {
      Spectra(m, kSubstrateW, ReferencePanelSpectraW);
      Spectra(m, kSubstrateB, ReferencePanelSpectraB);
    }
  }

  for (int angle = 0; angle < 3; ++angle) {
    if (!MeasureTypeHasImageAngle(MeasureConditions.MeasureType, angle + 1)) continue;
    for (std::size_t k = 1; k <= 2; ++k) {
      CleanHistogram(b.Img[angle], 0, 3, k);
      CleanHistogram(b.Img[angle], kClImgBlack, 3, k);
    }
  }
  for (int angle = 0; angle < 2; ++angle) {
    if (!MeasureTypeHasImageAngle(MeasureConditions.MeasureType, angle + 1)) continue;
    Unpack img = In(b.Img[angle]);
    WalkAbsorptionBands(img, angle, n);
    if (standard && panel1) {
      Bands(img, 0, 3, 0, angle == 0 ? ReferenceBands1W : ReferenceBands2W);
      Bands(img, kClImgBlack, 3, 0, angle == 0 ? ReferenceBands1B : ReferenceBands2B);
    }
  }
}

void PackAbsorption(int n) {
  auto& b = PrimaryRecordBuffers.cl;
  Unpack stored_main = In(b.Main), stored_second = In(b.A);
  Pack m = Out(b.Main), a = Out(b.A);
  PackAttributes(kAbsorption, n, b.Main, b.S);
  std::int32_t marker = Marker(stored_main.r.I32(kMarker), n, ClReferenceIndex, 1);
  marker = Marker(marker, n, StdBlackIndex, 2);
  m.I32(kMarker, marker);

  // A zero level-1 amount is what makes a record two-level.
  const bool three = ClThreeLevel[n] == 1;
  if (!three) m.F64(kLevelConc, 0.0);
  WalkAbsorptionMain(m, n, three ? 0 : 1);

  // Scaled values go back as stored when the tables still hold what the stored amounts
  // give; otherwise as amounts that read back as the tables' values.
  double c1[7], c2[7];
  WalkStepAmounts(stored_second, c1, c2);
  const StepScaling stored = ScaleSteps(c1, c2);
  bool same = stored.conc_max == ClStepConcMax[n] && stored.conc2_base == ClStepConc2Base[n];
  for (int i = 0; i < 7; ++i)
    same = same && stored.share1[i] == ClStepShare1[n][i] && stored.share2[i] == ClStepShare2[n][i];
  if (!same) {
    UnscaleSteps(ClStepShare1[n], ClStepShare2[n], ClStepConcMax[n], ClStepConc2Base[n], c1, c2);
    WalkStepAmounts(a, c1, c2);
  }
  double e1 = 0.0, e2 = 0.0;
  WalkEb1Amounts(stored_second, e1, e2);
  const EbScaling eb = ScaleEb(e1, e2, ScaleSteps(c1, c2).conc_max);
  // Shares that sum to 100 read back unchanged whatever the largest step amount.
  if (eb.share1 != ClEbShare1[n][0] || eb.share2 != ClEbShare2[n][0])
    WalkEb1Amounts(a, ClEbShare1[n][0], ClEbShare2[n][0]);
  WalkAbsorptionSecond(a, n);

  const bool standard = marker == 1 || marker == 2;
  if (standard) {
    if (ByteReader(b.Main).F64(kLevelConc) == 0.0) {
      if (FirstNonZero(b.Main, kLevelW)) {
        PackStandardSpectra(b.Main, kLevelW, ReferencePanelSpectraW);
        PackStandardSpectra(b.Main, kLevelB, ReferencePanelSpectraB);
      }
    } else if (FirstNonZero(b.Main, kSubstrateW)) {
      PackStandardSpectra(b.Main, kSubstrateW, ReferencePanelSpectraW);
      PackStandardSpectra(b.Main, kSubstrateB, ReferencePanelSpectraB);
    }
  }
  const bool panel1 = FirstNonZero(b.Main, kLevelW);
  for (int angle = 0; angle < 2; ++angle) {
    if (!MeasureTypeHasImageAngle(MeasureConditions.MeasureType, angle + 1)) continue;
    Pack img = Out(b.Img[angle]);
    WalkAbsorptionBands(img, angle, n);
    if (standard && panel1) {
      PackStandardBands(b.Img[angle], 0, 0, angle == 0 ? ReferenceBands1W : ReferenceBands2W);
      PackStandardBands(b.Img[angle], kClImgBlack, 0, angle == 0 ? ReferenceBands1B : ReferenceBands2B);
    }
  }
}

// ---- Metallic and pearl ----------------------------------------------------------------

constexpr std::size_t kEbW[2] = {19984, 24944}, kEbB[2] = {22464, 27424};
constexpr std::size_t kEbConc = 29904, kEbFloats = 29936;
constexpr std::size_t kExW = 0, kExB = 24800, kExConc = 49600, kExThickness = 49840, kExPvc = 49880;
constexpr std::size_t kImgLevelB = 53160, kImgEbW = 106320, kImgEbB = 141760;
constexpr std::size_t kTexLevelW = 0, kTexLevelB = 192, kTexEbW = 384, kTexEbB = 512;

EffectRecordBuffers& EffectBuffers(int category) {
  return category == kMetallic ? PrimaryRecordBuffers.em : PrimaryRecordBuffers.ep;
}

// Level and EB panels with their amounts, and the amount limits.
template <class Io>
void WalkEffectMain(Io& m, EffectColorantTables& t, int cat, int n) {
  for (std::size_t l = 0; l < 3; ++l) {
    Spectra(m, kLevelW + l * kSpectralBlockSize, t.LevelSpectraW[n][l]);
    Spectra(m, kLevelB + l * kSpectralBlockSize, t.LevelSpectraB[n][l]);
    m.F64(kLevelConc + 8 * l, t.LevelConc[n][l]);
    m.F32(kLevelThickness + 4 * l, t.LevelThickness[n][l]);
    m.F32(kLevelPvc + 4 * l, t.LevelPvc[n][l]);
  }
  for (std::size_t e = 0; e < 2; ++e) {
    Spectra(m, kEbW[e], t.EbSpectraW[n][e]);
    Spectra(m, kEbB[e], t.EbSpectraB[n][e]);
    m.F32(kEbFloats + 8 * e, t.EbThickness[n][e]);
    m.F32(kEbFloats + 8 * e + 4, t.EbPvc[n][e]);
  }
  for (std::size_t i = 0; i < 4; ++i) m.F64(kEbConc + 8 * i, t.EbConc[n][i]);
  m.F64(kContents, ContentsRatioTable[cat][n]);
  m.F64(kMaximum, MaximumAmountTable[cat][n]);
  m.F64(kMinimum, MinimumAmountTable[cat][n]);
}

// The extended panels: EB3 of a metallic colorant, EB3 and EB4 of a pearl one.
template <class Io>
void WalkEffectExtended(Io& x, EffectColorantTables& t, int cat, int n) {
  const std::size_t slots = cat == kMetallic ? 1 : 2;
  for (std::size_t s = 0; s < slots; ++s) {
    Spectra(x, kExW + s * kSpectralBlockSize, t.ExtSpectraW[n][s]);
    Spectra(x, kExB + s * kSpectralBlockSize, t.ExtSpectraB[n][s]);
    x.F32(kExThickness + 4 * s, t.ExtThickness[n][s]);
    x.F32(kExPvc + 4 * s, t.ExtPvc[n][s]);
  }
  x.F64(kExConc, t.ExtConc[n][0]);
  x.F64(kExConc + 80, t.ExtConc[n][1]);
  if (cat == kPearl)
    for (std::size_t k = 0; k < 3; ++k) x.F64(kExConc + 8 + 80 * k, t.ExtConc[n][3 + k]);
}

// The step panels C01..C03 and their amounts, at the level places of the second record.
template <class Io>
void WalkEffectStepPanels(Io& a, EffectColorantTables& t, int n) {
  for (std::size_t l = 0; l < 3; ++l) {
    Spectra(a, kLevelW + l * kSpectralBlockSize, t.StepSpectraW[n][l]);
    Spectra(a, kLevelB + l * kSpectralBlockSize, t.StepSpectraB[n][l]);
  }
}
template <class Io>
void WalkEffectStepAmounts(Io& a, EffectColorantTables& t, int n) {
  for (std::size_t l = 0; l < 3; ++l) a.F64(kLevelConc + 8 * l, t.StepConc[n][l]);
}

// The band tables of the level and EB panels in the image record of angle 0 or 1.
template <class Io>
void WalkEffectBands(Io& img, EffectColorantTables& t, int angle, int n) {
  auto& lw = angle == 0 ? t.LevelBands1W : t.LevelBands2W;
  auto& lb = angle == 0 ? t.LevelBands1B : t.LevelBands2B;
  auto& ew = angle == 0 ? t.EbBands1W : t.EbBands2W;
  auto& eb = angle == 0 ? t.EbBands1B : t.EbBands2B;
  for (std::size_t k = 0; k < 3; ++k) {
    Bands(img, 0, 3, k, lw[n][k]);
    Bands(img, kImgLevelB, 3, k, lb[n][k]);
  }
  for (std::size_t k = 0; k < 2; ++k) {
    Bands(img, kImgEbW, 2, k, ew[n][k]);
    Bands(img, kImgEbB, 2, k, eb[n][k]);
  }
}

// The sixteen texture sets: level and EB panels in the ImgE record, step panels in ImgE_A,
// each over white and black. `e` and `e_a` visit one set at a time.
template <class Io>
void WalkEffectTextures(Io& e, Io& e_a, EffectColorantTables& t, int n) {
  for (std::size_t k = 0; k < 3; ++k) {
    e.Set(kTexLevelW, k, t.LevelTextureW[n][k]);
    e.Set(kTexLevelB, k, t.LevelTextureB[n][k]);
    e_a.Set(kTexLevelW, k, t.StepTextureW[n][k]);
    e_a.Set(kTexLevelB, k, t.StepTextureB[n][k]);
  }
  for (std::size_t k = 0; k < 2; ++k) {
    e.Set(kTexEbW, k, t.EbTextureW[n][k]);
    e.Set(kTexEbB, k, t.EbTextureB[n][k]);
  }
}

// Effect textures are read floored at 0.1, with recomputed grades, when the level-1 panel
// over white carries a sparkle intensity.
bool TexturesFloored(const EffectRecordBuffers& b) {
  Unpack e = In(b.ImgE);
  TextureValues level1{};
  Texture(e, kTexLevelW, 0, level1);
  return level1[kTextureSi15] != 0.0f;
}

// A texture set as the read gives it.
struct TextureReader {
  std::span<const std::uint8_t> buffer;
  bool floored;
  void Set(std::size_t group, std::size_t k, TextureValues& v) const {
    Unpack io = In(buffer);
    Texture(io, group, k, v);
    if (!floored) return;
    for (float& x : v) x = std::max(x, 0.1f);
    v[kTextureSg15] = SparkleGradeFromSiSa(v[kTextureSi15], v[kTextureSa15]);
    v[kTextureSg45] = SparkleGradeFromSiSa(v[kTextureSi45], v[kTextureSa45]);
    v[kTextureSg75] = SparkleGradeFromSiSa(v[kTextureSi75], v[kTextureSa75]);
  }
};

// A set whose values are what the stored one reads as keeps its stored bytes.
struct TextureWriter {
  std::span<std::uint8_t> buffer;
  bool floored;
  void Set(std::size_t group, std::size_t k, const TextureValues& v) const {
    TextureValues was{};
    TextureReader{buffer, floored}.Set(group, k, was);
    if (v == was) return;
    Pack io = Out(buffer);
    Texture(io, group, k, v);
  }
};

void UnpackEffect(int cat, int n) {
  EffectRecordBuffers& b = EffectBuffers(cat);
  EffectColorantTables& t = EffectTables[cat - 1];
  Unpack m = In(b.Main), a = In(b.A), x = In(b.Ex);
  UnpackAttributes(cat, n, b.Main, b.S);
  if (cat == kMetallic && m.r.I32(kMarker) == 1) {
    StdMetallicIndex = n;
    if (FirstNonZero(b.Main, kSubstrateW)) {
      Spectra(m, kSubstrateW, StdSubstrateSpectraW);
      Spectra(m, kSubstrateB, StdSubstrateSpectraB);
    }
  }
  WalkEffectMain(m, t, cat, n);
  WalkEffectExtended(x, t, cat, n);

  // A second record without steps of its own gives the level panels' ones.
  if (FirstNonZero(b.A, kLevelW)) {
    WalkEffectStepPanels(a, t, n);
  } else {
    for (std::size_t l = 0; l < 3; ++l) {
      t.StepSpectraW[n][l] = t.LevelSpectraW[n][l];
      t.StepSpectraB[n][l] = t.LevelSpectraB[n][l];
    }
  }
  if (a.r.F64(kLevelConc) != 0.0)
    WalkEffectStepAmounts(a, t, n);
  else
    std::copy(std::begin(t.LevelConc[n]), std::end(t.LevelConc[n]), t.StepConc[n]);

  for (int angle = 0; angle < 2; ++angle) {
    if (!MeasureTypeHasImageAngle(MeasureConditions.MeasureType, angle + 1)) continue;
    Unpack img = In(b.Img[angle]);
    WalkEffectBands(img, t, angle, n);
  }

  if (TextureUnpacked()) {
    const bool floored = TexturesFloored(b);
    const TextureReader e{b.ImgE, floored}, e_a{b.ImgE_A, floored};
    WalkEffectTextures(e, e_a, t, n);
  }
}

void PackEffect(int cat, int n) {
  EffectRecordBuffers& b = EffectBuffers(cat);
  EffectColorantTables& t = EffectTables[cat - 1];
  const bool own_steps = FirstNonZero(b.A, kLevelW);
  const bool own_conc = In(b.A).r.F64(kLevelConc) != 0.0;
  Pack m = Out(b.Main), a = Out(b.A), x = Out(b.Ex);
  PackAttributes(cat, n, b.Main, b.S);
  if (cat == kMetallic) {
    const std::int32_t marker = Marker(In(b.Main).r.I32(kMarker), n, StdMetallicIndex, 1);
    m.I32(kMarker, marker);
    if (marker == 1 && FirstNonZero(b.Main, kSubstrateW)) {
      PackStandardSpectra(b.Main, kSubstrateW, StdSubstrateSpectraW);
      PackStandardSpectra(b.Main, kSubstrateB, StdSubstrateSpectraB);
    }
  }
  WalkEffectMain(m, t, cat, n);
  WalkEffectExtended(x, t, cat, n);

  // Steps that the read copied from the level panels stay out of an empty second record.
  bool copies = true;
  for (std::size_t l = 0; l < 3; ++l)
    copies = copies && t.StepSpectraW[n][l] == t.LevelSpectraW[n][l] && t.StepSpectraB[n][l] == t.LevelSpectraB[n][l];
  if (own_steps || !copies) WalkEffectStepPanels(a, t, n);
  const bool conc_copies = std::equal(std::begin(t.StepConc[n]), std::end(t.StepConc[n]), std::begin(t.LevelConc[n]));
  if (own_conc || !conc_copies) WalkEffectStepAmounts(a, t, n);

  for (int angle = 0; angle < 2; ++angle) {
    if (!MeasureTypeHasImageAngle(MeasureConditions.MeasureType, angle + 1)) continue;
    Pack img = Out(b.Img[angle]);
    WalkEffectBands(img, t, angle, n);
  }

  if (TextureUnpacked()) {
    const bool floored = TexturesFloored(b);
    const TextureWriter e{b.ImgE, floored}, e_a{b.ImgE_A, floored};
    WalkEffectTextures(e, e_a, t, n);
  }
}

// ---- Flop control --------------------------------------------------------------------

constexpr std::size_t kFfStepW = 72, kFfStepB = 17432, kFfSubstrateW = 34792, kFfSubstrateB = 37272;
constexpr std::size_t kFfStepConc1 = 39752, kFfStepConc2 = 39808, kFfGloss = 39864, kFfRole = 39872;
constexpr std::size_t kFfStepG = 39892, kFfStepThickness = 39920, kFfStepPvc = 39948;
constexpr std::size_t kFfLevelW = 39976, kFfLevelB = 47416, kFfLevelConc = 54856, kFfContents = 54880;
constexpr std::size_t kFfMaximum = 54888, kFfMinimum = 54896, kFfLevelThickness = 54904, kFfLevelPvc = 54916;
constexpr std::size_t kFfImgStepB = 124040, kFfTexB = 448;

bool FlopThreeLevel(std::span<const std::uint8_t> main) {
  return ByteReader(main).F64(kFfLevelConc) != 0.0 && FirstNonZero(main, kFfLevelW);
}

// The level panels from level `first` on (slots as for absorption), the step series, the
// amount limits and the thickness and PVC of levels 2 and 3.
template <class Io>
void WalkFlopMain(Io& m, int n, std::size_t first) {
  m.F32(kFfGloss, FfGloss[n]);
  m.I16(kFfRole, FfLayerRole[n]);
  for (std::size_t slot = 0; slot + first < 3; ++slot) {
    const std::size_t l = slot + first;
    Spectra(m, kFfLevelW + l * kSpectralBlockSize, FfLevelSpectraW[n][slot]);
    Spectra(m, kFfLevelB + l * kSpectralBlockSize, FfLevelSpectraB[n][slot]);
    m.F64(kFfLevelConc + 8 * l, FfLevelConc[n][slot]);
  }
  for (std::size_t i = 0; i < 7; ++i) {
    Spectra(m, kFfStepW + i * kSpectralBlockSize, FfStepSpectraW[n][i]);
    Spectra(m, kFfStepB + i * kSpectralBlockSize, FfStepSpectraB[n][i]);
    m.F64(kFfStepConc1 + 8 * i, FfStepConc[n][i]);
    m.F64(kFfStepConc2 + 8 * i, FfStepConc2[n][i]);
    m.F32(kFfStepThickness + 4 * i, FfStepThickness[n][i]);
    m.F32(kFfStepPvc + 4 * i, FfStepPvc[n][i]);
    m.F32AsF64(kFfStepG + 4 * i, FfStepG[n][i]);
  }
  m.F64(kFfContents, ContentsRatioTable[kFlopControl][n]);
  m.F64(kFfMaximum, MaximumAmountTable[kFlopControl][n]);
  m.F64(kFfMinimum, MinimumAmountTable[kFlopControl][n]);
  for (std::size_t i = 0; i < 2; ++i) {
    m.F32(kFfLevelThickness + 4 * (i + 1), FfLevelThickness[n][i]);
    m.F32(kFfLevelPvc + 4 * (i + 1), FfLevelPvc[n][i]);
  }
}

// The band tables of the step panels in the image record of angle 0 or 1.
template <class Io>
void WalkFlopBands(Io& img, int angle, int n) {
  auto& w = angle == 0 ? FfStepBands1W : FfStepBands2W;
  auto& k = angle == 0 ? FfStepBands1B : FfStepBands2B;
  for (std::size_t i = 0; i < 7; ++i) {
    Bands(img, 0, 7, i, w[n][i]);
    Bands(img, kFfImgStepB, 7, i, k[n][i]);
  }
}

template <class Io>
void WalkFlopTextures(Io& e, int n) {
  for (std::size_t i = 0; i < 7; ++i) {
    Texture(e, 0, i, FfStepTextureW[n][i]);
    Texture(e, kFfTexB, i, FfStepTextureB[n][i]);
  }
}

void UnpackFlop(int n) {
  auto& b = PrimaryRecordBuffers.ff;
  Unpack m = In(b.Main);
  UnpackAttributes(kFlopControl, n, b.Main, b.S);
  WalkFlopMain(m, n, FlopThreeLevel(b.Main) ? 0 : 1);
  const bool standard = m.r.I32(kMarker) == 1;
  if (standard) StdTiO2Index = n;
  if (FfLayerRole[n] == 3) BinderClearIndex = n;
  if (standard) {
    if (FirstNonZero(b.Main, kFfSubstrateW)) {
      Spectra(m, kFfSubstrateW, StdSubstrateSpectraW);
      Spectra(m, kFfSubstrateB, StdSubstrateSpectraB);
    }
    if (FirstNonZero(b.Main, kFfLevelW) && m.r.F64(kFfLevelConc) == 0.0) {
      Spectra(m, kFfLevelW, ReferencePanelSpectraW);
      Spectra(m, kFfLevelB, ReferencePanelSpectraB);
    }
  }
  for (int angle = 0; angle < 2; ++angle) {
    if (!MeasureTypeHasImageAngle(MeasureConditions.MeasureType, angle + 1)) continue;
    Unpack img = In(b.Img[angle]);
    WalkFlopBands(img, angle, n);
  }
  if (TextureUnpacked()) {
    Unpack e = In(b.ImgE);
    WalkFlopTextures(e, n);
  }
}

void PackFlop(int n) {
  auto& b = PrimaryRecordBuffers.ff;
  const bool three = FlopThreeLevel(b.Main);
  Pack m = Out(b.Main);
  PackAttributes(kFlopControl, n, b.Main, b.S);
  const std::int32_t marker = Marker(In(b.Main).r.I32(kMarker), n, StdTiO2Index, 1);
  m.I32(kMarker, marker);
  WalkFlopMain(m, n, three ? 0 : 1);
  if (marker == 1) {
    if (FirstNonZero(b.Main, kFfSubstrateW)) {
      PackStandardSpectra(b.Main, kFfSubstrateW, StdSubstrateSpectraW);
      PackStandardSpectra(b.Main, kFfSubstrateB, StdSubstrateSpectraB);
    }
    if (FirstNonZero(b.Main, kFfLevelW) && ByteReader(b.Main).F64(kFfLevelConc) == 0.0) {
      PackStandardSpectra(b.Main, kFfLevelW, ReferencePanelSpectraW);
      PackStandardSpectra(b.Main, kFfLevelB, ReferencePanelSpectraB);
    }
  }
  for (int angle = 0; angle < 2; ++angle) {
    if (!MeasureTypeHasImageAngle(MeasureConditions.MeasureType, angle + 1)) continue;
    Pack img = Out(b.Img[angle]);
    WalkFlopBands(img, angle, n);
  }
  if (TextureUnpacked()) {
    Pack e = Out(b.ImgE);
    WalkFlopTextures(e, n);
  }
}

// Writes the buffers of one family as record `colorant`.
std::int32_t WriteFiles(int category, int colorant, bool create) {
  const record_io::Messages m{kWriteOpen[category], kWriteSeek[category], kWriteFail[category]};
  const record_io::Messages silent_open{"", kWriteSeek[category], kWriteFail[category]};
  for (const FileSpec& f : create ? CreateOrder(category) : ReadOrder(category)) {
    if (!create && !Taken(f.take)) continue;
    RecordFile file;
    if (!record_io::OpenForWrite(file, DataPathTable.*f.path, f.size, create, f.optional ? silent_open : m)) {
      if (f.optional) continue;
      return -1;
    }
    if (!record_io::WriteAt(file, static_cast<std::uint64_t>(colorant), f.Buffer(), m) && !f.optional) return -1;
  }
  return 0;
}

}  // namespace

void ClearPrimaryBuffers(int category) {
  auto zero = [](auto& block) { std::memset(&block, 0, sizeof block); };
  auto& b = PrimaryRecordBuffers;
  std::uint8_t* attr = nullptr;
  switch (category) {
    case kAbsorption:
      zero(b.cl), attr = b.cl.S;
      break;
    case kMetallic:
      zero(b.em), attr = b.em.S;
      break;
    case kPearl:
      zero(b.ep), attr = b.ep.S;
      break;
    case kFlopControl:
      zero(b.ff), attr = b.ff.S;
      break;
    default:
      return;
  }
  zero(b.Reference);
  ByteWriter(std::span<std::uint8_t>(attr, kAttributeSize)).I16(kParentOffset, -1);
}

std::int32_t ReadPrimaryData(int mode, int colorant) {
  if (mode < kPrimaryReadUnpack || mode >= kPrimaryReadBuffers + kColorantCategories) return 0;
  if (colorant < 0 || colorant >= kColorantSlots) return -1;
  const int category = mode % kColorantCategories;
  // A failed texture or third-angle image record does not end the read early: the files
  // after it would keep another colorant's records, which the buffer-only callers write
  // back under this one, and the tables would keep whatever an earlier paint system put
  // under this number. Its buffer is cleared instead and the failure still gives -1.
  const bool ok = ReadFiles(category, colorant, false);
  if (mode < kPrimaryReadBuffers) {
    switch (category) {
      case kAbsorption:
        UnpackAbsorption(colorant);
        break;
      case kMetallic:
      case kPearl:
        UnpackEffect(category, colorant);
        break;
      case kFlopControl:
        UnpackFlop(colorant);
        break;
    }
  }
  return ok ? 0 : -1;
}

void PackPrimaryRecord(int category, int colorant) {
  if (category < 0 || category > 3 || colorant < 0 || colorant >= kColorantSlots) return;
  // The stored records of every file are the ground the tables' values are laid over.
  ClearPrimaryBuffers(category);
  ReadFiles(category, colorant, true);
  switch (category) {
    case kAbsorption:
      PackAbsorption(colorant);
      break;
    case kMetallic:
    case kPearl:
      PackEffect(category, colorant);
      break;
    case kFlopControl:
      PackFlop(colorant);
      break;
  }
}

void PackNewPrimaryRecord(int category, int colorant) {
  PackPrimaryRecord(category, colorant);
  if (category < 0 || category > 3 || colorant < 0 || colorant >= kColorantSlots) return;
  const int n = colorant;
  switch (category) {
    case kAbsorption: {
      if (n != StdBlackIndex && n != ClReferenceIndex) break;
      Pack m = Out(PrimaryRecordBuffers.cl.Main);
      const bool three = ClThreeLevel[n] == 1;
      Spectra(m, three ? kSubstrateW : kLevelW, ReferencePanelSpectraW);
      Spectra(m, three ? kSubstrateB : kLevelB, ReferencePanelSpectraB);
      break;
    }
    case kMetallic: {
      if (n != StdMetallicIndex) break;
      Pack m = Out(PrimaryRecordBuffers.em.Main);
      Spectra(m, kSubstrateW, StdSubstrateSpectraW);
      Spectra(m, kSubstrateB, StdSubstrateSpectraB);
      break;
    }
    case kFlopControl: {
      auto& main = PrimaryRecordBuffers.ff.Main;
      Pack m = Out(main);
      const bool three = FfLevelConc[n][2] != 0.0;
      if (three) WalkFlopMain(m, n, 0);
      if (n != StdTiO2Index) break;
      Spectra(m, kFfSubstrateW, StdSubstrateSpectraW);
      Spectra(m, kFfSubstrateB, StdSubstrateSpectraB);
      if (!three) {
        Spectra(m, kFfLevelW, ReferencePanelSpectraW);
        Spectra(m, kFfLevelB, ReferencePanelSpectraB);
      }
      break;
    }
    default:
      break;
  }
}

std::int32_t WritePrimaryData(int mode, int colorant) {
  if (mode < kPrimaryWriteTaken || mode >= kPrimaryWriteCreate + kColorantCategories) return 0;
  platform::fs::DurableOperation durable;  // the colorant's files reach the disk together
  if (colorant < 0 || colorant >= kColorantSlots) return -1;
  return WriteFiles(mode % kColorantCategories, colorant, mode >= kPrimaryWriteCreate);
}

int LoadAllPrimaryData() {
  BuildDataPaths();
  {
    RecordFile probe;
    if (!probe.Open(DataPathTable.cldataPath, kClMainSize, RecordFile::Access::Read)) {
      record_io::Report("Please Set Data file Path.");
      return -1;
    }
  }
  for (int category = 0; category < kColorantCategories; ++category) ClearPrimaryBuffers(category);
  // A marker of the previous paint system must not survive into this one.
  ClReferenceIndex = StdBlackIndex = StdMetallicIndex = StdTiO2Index = BinderClearIndex = -1;
  for (int category = 0; category < kColorantCategories; ++category)
    for (int i = 0; i < kColorantSlots; ++i) ReadPrimaryData(kPrimaryReadUnpack + category, i);
  for (std::int32_t& count : ColorantCount) count = kColorantSlots;
  AccessParameterData(kParameterRead);
  return 0;
}

bool CreateEmptyPrimaryDataFiles() {
  bool ok = true;
  for (int category = 0; category < kColorantCategories; ++category) {
    ClearPrimaryBuffers(category);
    for (const FileSpec& f : CreateOrder(category)) {
      const std::string& path = DataPathTable.*f.path;
      const auto cut = path.find_last_of("\\/");
      if (cut != std::string::npos) platform::fs::CreateFolder(path.substr(0, cut));
      RecordFile file;
      if (!file.Open(path, f.size, RecordFile::Access::ReadWriteCreate)) {
        ok = false;
        continue;
      }
      const bool zero = std::all_of(f.buffer, f.buffer + f.size, [](std::uint8_t v) { return v == 0; });
      const auto size = file.SizeInBytes();
      const std::uint64_t full = static_cast<std::uint64_t>(kColorantSlots) * f.size;
      if (zero && size && *size <= full) {
        // Empty records of a file no longer than the 100 records: the same bytes as
        // writing them, without moving hundreds of megabytes of zeros.
        ok = file.SetLength(0) && file.SetLength(kColorantSlots) && ok;
        continue;
      }
      for (int i = 0; i < kColorantSlots; ++i)
        if (!file.Write(static_cast<std::uint64_t>(i), f.Buffer())) {
          ok = false;
          break;
        }
    }
  }
  return ok;
}

}  // namespace core
