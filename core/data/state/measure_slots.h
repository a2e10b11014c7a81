#pragma once
// The state of the seven-slot measurement windows beside the MeasurementBuffer: which slots
// take part in the average, the per-slot effect values and deviations, the caller's data
// taken at opening, and the average and grading every window (and the compact measuring
// dialogs) recompute after each reading. User-interface thread; the reader thread only
// writes MeasurementBuffer and its words.

#include <cstdint>
#include <string>

#include "core/data/spectra.h"

namespace core {

// Per slot: 0 not used, 1 used in the average, 2 measured but excluded by the user.
extern std::int32_t SlotUse[7];
// Per slot and effect value (TextureValues order); 0 means not measured.
extern float SlotEffectValues[7][10];
// Per slot and geometry: the spectral deviation from the average (0 until graded).
extern double SlotDeviation[7][10];
// L*, a*, b* per geometry of a result that came as colour values only.
extern double ResultLab[10][3];

// Image holders 1..5 of the window: 0 empty, 1 loaded from the sample's file, 2 new (saved
// at OK), -1 cleared (the file deleted at OK).
extern std::int32_t SampleImageState[5];
// The caller's data as the window found it.
extern AngleSpectra PreviousSpectra;
extern float PreviousEffectValues[10];
extern std::int32_t PreviousDataPresent;
// Display modes of the panels, reset when a window opens.
extern std::int32_t SelectedImageAngle;
extern std::int32_t SpectralViewMode;
extern std::int32_t FinderCameraState;
extern std::int32_t FinderClearRequest;
// The path of the picture the user last picked in a measurement window (other dialogs read it).
extern std::string LastImagePath;
// The CM36-dG's kind of measurement: 0 reflectance (three calibration steps, the third for
// gloss), 1 transmittance (two).
extern std::int32_t Cm36dgMeasurementType;

// Grades of the MeasurementBuffer's filled flags after an average.
inline constexpr int kSlotEmpty = 0;
inline constexpr int kSlotMeasured = 1;
inline constexpr int kSlotDeviating = 2;  // 0.7 <= deviation < 1.4 at some geometry
inline constexpr int kSlotFar = 3;        // deviation above 1.4
inline constexpr int kSlotWorst = 4;      // the largest deviation, when above 1.4

// The geometries and bands a slot holds for the current instrument: the geometry count and
// the measurement band count of MeasureConditions, never beyond the 10 x 31 of a slot.
int SlotGeometryCount();
int SlotBandCount();

// SlotEffectValues, SlotDeviation and ResultLab to 0: a put into the measurement result
// clears them with the rest of it, so no effect value of an earlier window enters the next
// average. SlotUse belongs to the open window and stays.
void ClearMeasurementSlotValues();

// Recomputes MeasurementResult.Spectra and .TextureValues as the mean of the slots that are
// filled and used, then SlotDeviation and the grades 1..4 of those slots. With no such slot
// the result is zero. `geometries` and `bands` are held to 0..10 and 0..31.
void UpdateMeasurementAverage(int geometries, int bands);
// The same with the current instrument's counts.
void UpdateMeasurementAverage();

// The deviation of a reading from the average at one geometry: (300 / 31) times the sum of
// |cbrt(average) - cbrt(reading)| over the bands (the divisor stays 31 whatever the count).
double SlotCurveDeviation(const Spectrum31& average, const Spectrum31& reading, int bands);

// The grade one geometry's deviation asks for: kSlotDeviating from 0.7 to under 1.4,
// kSlotFar above 1.4, else kSlotMeasured (exactly 1.4 asks for nothing more).
int SlotGradeOfDeviation(double deviation);

// The slot an instrument-triggered reading goes to next: the first unused slot; else the
// first used slot graded 4, then 3, then 2; else the same among excluded slots; else the
// seventh.
int NextTriggeredSlot();

// Slot k may be measured when it is the first or slot k - 1 is in use (or excluded).
bool SlotGateOpen(int slot);

}  // namespace core
