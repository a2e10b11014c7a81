/*
 * Averages the slots that are both filled and marked used, then grades each by its worst geometry
 * against that average. The grades go back into the filled flags of MeasurementBuffer, where
 * NextTriggeredSlot reads them to choose a slot to measure again, so the average has to be updated
 * after a reading before the next slot is asked for.
 */
#include "core/data/state/measure_slots.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "core/data/settings_block.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"

namespace core {

std::int32_t SlotUse[7];
float SlotEffectValues[7][10];
double SlotDeviation[7][10];
double ResultLab[10][3];
std::int32_t SampleImageState[5];
AngleSpectra PreviousSpectra;
float PreviousEffectValues[10];
std::int32_t PreviousDataPresent;
std::int32_t SelectedImageAngle;
std::int32_t SpectralViewMode;
std::int32_t FinderCameraState;
std::int32_t FinderClearRequest;
std::int32_t Cm36dgMeasurementType;
std::string LastImagePath;

namespace {

// Acquire pairs with the driver's release of the flag, so a nonzero value also makes the slot's
// spectra visible here.
int Grade(int slot) { return MeasurementBuffer.SlotFilled[slot].load(std::memory_order_acquire); }
void SetGrade(int slot, int grade) { MeasurementBuffer.SlotFilled[slot].store(grade, std::memory_order_relaxed); }

// Grades 1 to 4 all count, so a far-off reading stays in the mean until SlotUse changes.
bool Counts(int slot) { return Grade(slot) > 0 && SlotUse[slot] == 1; }

}  // namespace

int SlotGeometryCount() { return std::clamp(MeasureConditions.GeometryCount, 0, 10); }
int SlotBandCount() { return std::clamp(MeasureConditions.InstrumentBandCount, 0, 31); }

void ClearMeasurementSlotValues() {
  std::memset(SlotEffectValues, 0, sizeof SlotEffectValues);
  std::memset(SlotDeviation, 0, sizeof SlotDeviation);
  std::memset(ResultLab, 0, sizeof ResultLab);
}

double SlotCurveDeviation(const Spectrum31& average, const Spectrum31& reading, int bands) {
  bands = std::clamp(bands, 0, 31);
  double sum = 0.0;
  // One band at 0.125 against 0.064 adds 0.5 - 0.4 = 0.1; alone that gives a deviation of about
  // 0.97, which is kSlotDeviating.
  for (int b = 0; b < bands; ++b) sum += std::fabs(std::cbrt(average[b]) - std::cbrt(reading[b]));
  return 300.0 / 31.0 * sum;
}

int SlotGradeOfDeviation(double deviation) {
  if (deviation >= 0.7 && deviation < 1.4) return kSlotDeviating;
  if (deviation > 1.4) return kSlotFar;
  return kSlotMeasured;
}

void UpdateMeasurementAverage(int geometries, int bands) {
  geometries = std::clamp(geometries, 0, 10);
  bands = std::clamp(bands, 0, 31);
  AngleSpectra& result = MeasurementResult.Spectra;
  TextureValues& effects = MeasurementResult.TextureValues;
  // Cleared before slots are counted, so the early return leaves zeros, as do geometries and bands
  // beyond the limits.
  result = AngleSpectra{};
  effects.fill(0.0f);
  int count = 0;
  for (int j = 0; j < kMeasurementSlots; ++j) {
    if (!Counts(j)) continue;
    for (int g = 0; g < geometries; ++g)
      for (int b = 0; b < bands; ++b) result[g][b] += MeasurementBuffer.Slots[j][g][b];
    for (int e = 0; e < 10; ++e) effects[e] += SlotEffectValues[j][e];
    ++count;
  }
  if (count == 0) return;
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) result[g][b] /= count;
  for (float& e : effects) e /= static_cast<float>(count);

  double maximum = 0.0;
  int worst = -1;
  // Grading needs the finished mean, hence a second pass over the same slots.
  for (int j = 0; j < kMeasurementSlots; ++j) {
    if (!Counts(j)) continue;
    int grade = kSlotMeasured;
    for (int g = 0; g < geometries; ++g) {
      const double d = SlotCurveDeviation(result[g], MeasurementBuffer.Slots[j][g], bands);
      SlotDeviation[j][g] = d;
      grade = std::max(grade, SlotGradeOfDeviation(d));
      // The strict comparison lets the lower slot keep the place on a tie.
      if (d > maximum) maximum = d, worst = j;
    }
    SetGrade(j, grade);
  }
  // Done after the loop because the worst slot is known only then; it turns a single kSlotFar into
  // kSlotWorst.
  if (maximum > 1.4 && worst >= 0) SetGrade(worst, kSlotWorst);
}

void UpdateMeasurementAverage() { UpdateMeasurementAverage(SlotGeometryCount(), SlotBandCount()); }

int NextTriggeredSlot() {
  for (int j = 0; j < kMeasurementSlots; ++j)
    if (SlotUse[j] == 0) return j;
  // Use is the outer loop, so a used slot graded 2 is taken before an excluded one graded 4.
  for (int use : {1, 2})
    for (int grade : {kSlotWorst, kSlotFar, kSlotDeviating})
      for (int j = 0; j < kMeasurementSlots; ++j)
        if (SlotUse[j] == use && Grade(j) == grade) return j;
  return kMeasurementSlots - 1;
}

bool SlotGateOpen(int slot) {
  if (slot == 0) return true;
  if (slot < 0 || slot >= kMeasurementSlots) return false;
  return SlotUse[slot - 1] != 0;
}

}  // namespace core
