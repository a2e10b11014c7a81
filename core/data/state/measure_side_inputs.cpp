/*
 * Stores companion-program figures and the colour-difference samples; the guide figures are copied
 * out of DatSideBuffer at each call.
 */
#include "core/data/state/measure_side_inputs.h"

#include <cstring>

#include "core/data/records/image_stores.h"

namespace core {

float ProfilerValues[kProfilerValueCount] = {};

std::array<float, 3> GuideValues() {
  static_assert(kGuideValuesOffset + 3 * sizeof(float) <= kDatSideSize);
  std::array<float, 3> values{};
  // The assert above keeps the twelve bytes from 7352 to 7363 inside the buffer.
  std::memcpy(values.data(), DatSideBuffer + kGuideValuesOffset, sizeof values);
  return values;
}

AngleSpectra ColorDiffSamples[2] = {};
float ColorDiffEffectValues[2][10] = {};
std::int32_t ColorDiffExternalSamples = 0;

}  // namespace core
