#pragma once
// The record of the appearance export file (P3DEXF.dat, written byte for byte, and its text
// report): a sample's identity, its multi-angle colour measurement and the statistics of the
// image-based instrument's three images. One global record, rebuilt whole by each build on
// the user-interface thread and read by the appearance export and the Vexa measure window.

#include <cstddef>
#include <cstdint>
#include <span>

namespace core {

inline constexpr std::size_t kAppearanceExportRecordSize = 1622860;
inline constexpr int kExportGeometries = 20;
inline constexpr int kExportImages = 4;  // image 4 is never filled
inline constexpr int kPeakClasses = 40;
inline constexpr int kLBins = 20, kCBins = 20, kHueBins = 24;
inline constexpr int kExportImageSide = 600;

struct AppearanceExportFields {
  char Id[64];
  char Comment[256];
  std::int16_t SpType;                       // 0 "BYK mac i" and unlisted models, 1 "X-Rite MA-98", 2 "X-Rite MAT12"
  float Geometry[kExportGeometries][4];      // incidence theta, phi, receiving theta, phi (degrees)
  float Reflectance[kExportGeometries][31];  // fractions, 400..700 nm
  float LCh[kExportGeometries][3];
  float XYZ[kExportGeometries][3];
  float Texture[10];  // Sg15, Sg45, Sg75, Si15, Si45, Si75, Sa15, Sa45, Sa75, G
  std::int32_t PeakCount[kExportImages];
  float PeakDistribution[kExportImages][kPeakClasses][kPeakClasses];  // [height][width], percent
  float ColourDistribution[kExportImages][kLBins][kCBins][kHueBins];  // percent
  std::uint8_t PeakMap[kExportImages][kExportImageSide][kExportImageSide];
};

// Byte offsets of the fields in the file record.
namespace export_layout {
inline constexpr std::size_t kId = 0;
inline constexpr std::size_t kComment = 64;
inline constexpr std::size_t kSpType = 320;  // int16, then two reserved zero bytes
inline constexpr std::size_t kGeometry = 324;
inline constexpr std::size_t kReflectance = 644;
inline constexpr std::size_t kLCh = 3124;
inline constexpr std::size_t kXYZ = 3364;
inline constexpr std::size_t kTexture = 3604;
inline constexpr std::size_t kPeakCount = 3644;
inline constexpr std::size_t kPeakDistribution = 3660;
inline constexpr std::size_t kColourDistribution = 29260;
inline constexpr std::size_t kPeakMap = 182860;
static_assert(kComment == kId + 64 && kSpType == kComment + 256 && kGeometry == kSpType + 4);
static_assert(kReflectance == kGeometry + 4 * kExportGeometries * 4);
static_assert(kLCh == kReflectance + 4 * kExportGeometries * 31);
static_assert(kXYZ == kLCh + 4 * kExportGeometries * 3 && kTexture == kXYZ + 4 * kExportGeometries * 3);
static_assert(kPeakCount == kTexture + 4 * 10 && kPeakDistribution == kPeakCount + 4 * kExportImages);
static_assert(kColourDistribution == kPeakDistribution + 4 * kExportImages * kPeakClasses * kPeakClasses);
static_assert(kPeakMap == kColourDistribution + 4 * kExportImages * kLBins * kCBins * kHueBins);
static_assert(kPeakMap + kExportImages * kExportImageSide * kExportImageSide == kAppearanceExportRecordSize);
}  // namespace export_layout

extern AppearanceExportFields AppearanceExportRecord;

// The file image of a record: `bytes` holds kAppearanceExportRecordSize bytes (a shorter
// span gets only the fields that fit).
void PackAppearanceExportRecord(const AppearanceExportFields& record, std::span<std::uint8_t> bytes);

}  // namespace core
