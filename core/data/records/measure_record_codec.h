#pragma once
// The one codec of the two measured-data record families: the measure-data set (19,404-byte
// main records with four companions) and the measure-and-formulation file (41,200-byte
// records, core/data/records/measure_data_layout.h, with one companion). Every reader and writer of
// these records names its fields through here, so each offset is written down once.
//
// Texture values are stored Sg, Sa, Si per angle; the structures below hold them in the
// in-memory order of core/data/texture_values.h, mapped by meaning. Texts are cut to their
// field width less one and read only up to the field's end, so a record without a NUL
// never runs into the next field.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace core::measure_codec {

// One image angle's statistics (an ImageStatBlock): grid, rows, histogram and ranges.
inline constexpr std::size_t kBlockGrid = 0;          // float[4][7][14]
inline constexpr std::size_t kBlockRows = 1568;       // float[4][8]
inline constexpr std::size_t kBlockHistogram = 1696;  // int16[20][20][20]
inline constexpr std::size_t kBlockRanges = 17696;    // float[3][2]
inline constexpr std::size_t kBlockSize = 17720;
// A companion half (image angles 2 and 3, part by part): each part holds both angles.
inline constexpr std::size_t kHalfGrid = 0;
inline constexpr std::size_t kHalfRows = 3136;
inline constexpr std::size_t kHalfHistogram = 3392;
inline constexpr std::size_t kHalfRanges = 35392;
inline constexpr std::size_t kHalfSize = 35440;

struct ImageAngle {
  float grid[4][7][14];
  float rows[4][8];
  std::int16_t histogram[20][20][20];
  float ranges[3][2];
};

void UnpackBlock(std::span<const std::uint8_t> record, std::size_t at, ImageAngle& angle);
void PackBlock(const ImageAngle& angle, std::span<std::uint8_t> record, std::size_t at);
// Angle k (0 or 1) of the half at `half`.
void UnpackHalf(std::span<const std::uint8_t> record, std::size_t half, int k, ImageAngle& angle);
void PackHalf(const ImageAngle& angle, int k, std::span<std::uint8_t> record, std::size_t half);

// Ten texture values at `at`, stored Sg, Sa, Si per angle.
void UnpackTexture(std::span<const std::uint8_t> record, std::size_t at, float (&texture)[10]);
void PackTexture(const float (&texture)[10], std::span<std::uint8_t> record, std::size_t at);

// A text field: at most width - 1 characters, NUL padded; read up to the first NUL within
// the field.
std::string GetText(std::span<const std::uint8_t> record, std::size_t at, std::size_t width);
void PutText(std::string_view text, std::span<std::uint8_t> record, std::size_t at, std::size_t width);

// ---- The measure-data set's main record (19,404 bytes).
namespace set {
inline constexpr std::size_t kSize = 19404;
inline constexpr std::size_t kId = 0, kIdWidth = 64;
inline constexpr std::size_t kSpectra = 64;  // float[10][31]
inline constexpr std::size_t kLab = 1304;    // float[10][3]
inline constexpr std::size_t kBlock = 1424;  // image angle 1
inline constexpr std::size_t kComment = 19144, kCommentWidth = 190;
inline constexpr std::size_t kInstrument = 19334;   // int16
inline constexpr std::size_t kImageValues = 19336;  // float[6]
inline constexpr std::size_t kTexture = 19360;      // float[10]
inline constexpr std::size_t kTail = 19400;         // int32
}  // namespace set

struct MeasureSetRecord {
  std::string id;
  float spectra[10][31];
  float lab[10][3];
  ImageAngle image;
  std::string comment;
  std::int16_t instrument;
  float image_values[6];
  float texture[10];
  std::int32_t tail;
};
void Unpack(std::span<const std::uint8_t> record, MeasureSetRecord& r);
void Pack(const MeasureSetRecord& r, std::span<std::uint8_t> record);
// What a list row and a search need: the texts, spectra, L*a*b* and instrument only.
struct MeasureSetSummary {
  std::string id;
  std::string comment;
  float spectra[10][31];
  float lab[10][3];
  std::int16_t instrument;
};
void Unpack(std::span<const std::uint8_t> record, MeasureSetSummary& r);

// ---- Companion 3, the gloss record (166,772 bytes); the bytes not named are reserved.
namespace gloss {
inline constexpr std::size_t kSize = 166772;
inline constexpr std::size_t kGloss = 0, kHaze = 32, kClarity = 36, kProfile20 = 72, kProfile60 = 872;
inline constexpr std::size_t kCs = 5672, kDistribution20 = 5700, kDistribution60 = 45700;
inline constexpr std::size_t kExposure = 165700, kGrv = 165716, kDarkCurrent = 165732;
}  // namespace gloss

struct GlossRecord {
  float gloss[3];  // 20, 60, 85 degrees
  float haze;
  float clarity[4];  // 0.25, 0.50, 1.00, 2.00
  float profile20[200];
  float profile60[200];
  float cs[2];
  float distribution20[50][200];  // column j, row i
  float distribution60[50][200];
  float exposure[4];  // 15, 45, 75 degrees, diffuse
  float grv[4];
  float dark_current[4];
};
void Unpack(std::span<const std::uint8_t> record, GlossRecord& r);
// Writes the named fields only; the reserved bytes keep what `record` holds.
void Pack(const GlossRecord& r, std::span<std::uint8_t> record);

// ---- Companion 4, the topography record (2,098,240 bytes).
namespace topography {
inline constexpr std::size_t kSize = 2098240;
inline constexpr std::size_t kValues = 0;  // float[16]: Cn, Cs, Ca, R, Rc, Rh, Rv, Hs, FF, CsMin, CsMax, CsDev,
                                           // mRc, mPd, mA, Gloss
inline constexpr std::size_t kCa = 8, kR = 12, kGloss = 60;
inline constexpr std::size_t kReflection = 64;     // float[512][512]
inline constexpr std::size_t kTopology = 1048640;  // float[512][512]
inline constexpr std::size_t kTail = 2097216;      // 1,024 bytes
inline constexpr std::size_t kMapSide = 512;
// Element (row, column) of a map.
inline constexpr std::size_t MapAt(std::size_t map, std::size_t row, std::size_t column) {
  return map + 4 * (row * kMapSide + column);
}
}  // namespace topography

// ---- Companion 5, the gonio record (6,816 bytes).
namespace gonio {
inline constexpr std::size_t kSize = 6816;
inline constexpr std::size_t kIlSpectra = 0;     // float[19][2][31]
inline constexpr std::size_t kFlSpectra = 4712;  // float[12][43], 340..760 nm
inline constexpr std::size_t kGloss = 6776, kFi = 6780, kWoFi = 6784, kTemperatures = 6788;
}  // namespace gonio

// ---- The measure-and-formulation record (41,200 bytes): the fields its lists and exports
// read. The swap with the work and database places walks the same offsets
// (core/data/records/measure_data_layout.h).
struct MeasureFormulationSummary {
  std::string name;
  std::string headers[5];
  std::string comment;
  float target[10][31];
  float trial[10][31];
  float substrate[10][31];
  float target_texture[10];
  float trial_texture[10];
  std::int16_t coat_code;
  // The trial's formula: absorption (6), metallic (3), pearl (3) and flop-control (3) ids
  // and amounts in that order, the 15-slot form and the additives.
  std::int32_t group_ids[15];
  float group_amounts[15];
  std::int16_t slot_ids[15];
  std::uint8_t slot_layers[15];
  std::uint8_t slot_classes[15];
  float slot_amounts[15];
  std::int16_t additive_ids[10];
  float additive_amounts[10];
};
void Unpack(std::span<const std::uint8_t> record, MeasureFormulationSummary& r);

}  // namespace core::measure_codec
