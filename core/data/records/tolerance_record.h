#pragma once
// The tolerance limits of a job, a database entry or a measurement (900 bytes), and the
// further limits kept beside them (52 bytes). Rows of ten hold one value per geometry;
// a limit of 0 sets no limit.

#include <cstddef>
#include <cstdint>
#include <span>

namespace core {

inline constexpr std::size_t kToleranceRecordSize = 900;
inline constexpr std::size_t kToleranceExtensionSize = 52;

struct ToleranceRecord {
  float DeltaEab[10];                // 0
  float DeltaECmc[10];               // 40
  float DeltaE94[10];                // 80
  float DeltaL[10];                  // 120, box and cylinder
  float DeltaA[10];                  // 160, box
  float DeltaB[10];                  // 200, box
  float DeltaAbRadius[10];           // 240, cylinder
  float DeltaC[10];                  // 280
  float DeltaH[10];                  // 320
  float Odr[10];                     // 360
  float Dod[10];                     // 400
  float OffsetL[10];                 // 440, offsets of the standard
  float OffsetA[10];                 // 480
  float OffsetB[10];                 // 520
  float OffsetC[10];                 // 560
  float OffsetH[10];                 // 600
  std::int16_t LightnessFactor[10];  // 640, weighting factors times 100
  std::int16_t ChromaFactor[10];     // 660
  std::int16_t HueFactor[10];        // 680
  std::int16_t GravFactor[10];       // 700
  float FlopLimit1[10];              // 720
  float FlopLimit2[10];              // 760
  float DeltaE00[10];                // 800
  float EditorValues[2];             // 840
  float Din6175[10];                 // 848
  std::uint8_t Reserved888[8];
  std::int16_t DeltaEFormula;  // 896, the job's formula code
  std::uint8_t Reserved898[2];
};

struct ToleranceExtension {
  float Values[13];
};

void UnpackTolerance(std::span<const std::uint8_t> bytes, ToleranceRecord& out);
void PackTolerance(const ToleranceRecord& in, std::span<std::uint8_t> bytes);
void UnpackToleranceExtension(std::span<const std::uint8_t> bytes, ToleranceExtension& out);
void PackToleranceExtension(const ToleranceExtension& in, std::span<std::uint8_t> bytes);

}  // namespace core
