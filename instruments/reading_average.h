#pragma once
// The mean of the readings an instrument delivered for one sample, and the grade of each
// reading by its distance from that mean. The measurement windows that read an instrument's
// memory and the command-file window share it; each passes its own choice of slots, its
// ranges and its deviation table. User-interface thread.

#include <cstdint>

#include "core/data/state/measurement_buffer.h"
#include "core/data/texture_values.h"

namespace instruments {

struct ReadingAverageOptions {
  int geometries = 5;  // of each slot, from geometry 0 (at most 10)
  int bands = 31;      // of each geometry, from 400 nm (at most 31)
  // Per slot: 1 when the slot takes part (with a filled flag above 0); 7 entries.
  const std::int32_t* slot_flags = nullptr;
  // Per slot texture values to average into MeasurementResult.TextureValues; null leaves
  // the result's texture values as they are.
  const core::TextureValues* slot_textures = nullptr;
  // The distance of each taking-part slot at each geometry, row j of `deviation_columns`
  // entries; geometries past the columns are graded but not kept. Null keeps none.
  double* deviations = nullptr;
  int deviation_columns = 0;
  // With exactly slots 0 to 3 taking part, the mean spectra leave out the one farthest off.
  bool reject_farthest_of_four = false;
  // The geometries, from geometry 0, over which that reading is judged the farthest (held to
  // `geometries`): the memory-reading windows judge the first five, the touch sensor-memory
  // screen every geometry its sensor measures.
  int reject_geometries = 5;
};

inline constexpr double kGradeNoticeable = 0.7;
inline constexpr double kGradeFar = 1.4;

// The distance of a reading from the mean at one geometry: 300 / 31 times the summed
// absolute difference of the cube roots (a value that is not a number counts as no distance).
double ReadingDeviation(const core::Spectrum31& mean, const core::Spectrum31& reading, int bands);

// The mean into MeasurementResult.Spectra (every geometry zeroed first) and, with
// slot_textures, into MeasurementResult.TextureValues; each taking-part slot's filled flag
// becomes its grade: 1 close, 2 noticeably off, 3 far off, 4 the worst when it is far off.
// With no slot taking part the result is zero and no flag changes. Returns the slots used.
int AverageReadings(const ReadingAverageOptions& options);

}  // namespace instruments
