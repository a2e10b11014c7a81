#pragma once
// The run-time binding of the instrument maker's colour-difference library
// ("BykDiffCalculation.dll", mapped to its Linux file by platform::dynlib). A library that
// is absent leaves every forwarding call answering 100.

#include <cstdint>

namespace core {

inline constexpr int kDiffLibraryAbsent = 100;

class BykDiffCalculationLib {
 public:
  // Counts one more user; loads the library and resolves its calls when not yet loaded
  // (a failed load is tried again by a later construction).
  BykDiffCalculationLib();
  // Counts one user less; the last one frees the library.
  ~BykDiffCalculationLib();
  BykDiffCalculationLib(const BykDiffCalculationLib&) = delete;
  BykDiffCalculationLib& operator=(const BykDiffCalculationLib&) = delete;

  static bool Loaded();

  // The library's own queries, passed on unchanged; 100 when the library is not loaded.
  int GetMathVersion(std::int32_t value) const;
  int GetWeightedOptions(std::uint16_t kind, std::int32_t value) const;
  int CanCalcSFactors(std::uint16_t kind, std::int32_t value) const;

  // The eight record pointers go through unchanged; 100 when the library is not loaded.
  int CalcDifference(const std::uint8_t* options, const std::uint8_t* sfactors, const std::uint8_t* colour1,
                     const std::uint8_t* tolerance1, const std::uint8_t* colour2, const std::uint8_t* tolerance2,
                     std::uint8_t* result, const char* installation) const;
  int CalcDifferenceFromLab(const std::uint8_t* options, const std::uint8_t* sfactors, const std::uint8_t* colour1,
                            const std::uint8_t* tolerance1, const std::uint8_t* colour2, const std::uint8_t* tolerance2,
                            std::uint8_t* result, const char* installation) const;
  int CalcSFactors(const float* lab, std::uint16_t count, std::uint16_t mask, std::uint8_t* sfactors) const;
};

// Free forwarders through the process-wide holder (global_objects.h), shaped for the
// difference-library adapters' call table; 100 when no library is bound.
int ForwardCalcDifference(const std::uint8_t* options, const std::uint8_t* sfactors, const std::uint8_t* colour1,
                          const std::uint8_t* tolerance1, const std::uint8_t* colour2, const std::uint8_t* tolerance2,
                          std::uint8_t* result, const char* installation);
int ForwardCalcDifferenceFromLab(const std::uint8_t* options, const std::uint8_t* sfactors, const std::uint8_t* colour1,
                                 const std::uint8_t* tolerance1, const std::uint8_t* colour2,
                                 const std::uint8_t* tolerance2, std::uint8_t* result, const char* installation);
int ForwardCalcSFactors(const float* lab, std::uint16_t count, std::uint16_t mask, std::uint8_t* sfactors);

}  // namespace core
