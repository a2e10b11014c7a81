#pragma once
// From the instrument's raw counts to reflectance: the acquisition loop, the raw-data
// correction, the white-tile correction and the specular component evaluation.

#include <functional>

#include "sensorlib/library/conditions.h"

namespace sensorlib {

// -10: a calibration record needed is not valid.
inline constexpr int kNotCalibrated = -10;

// MES type and answer line count of a condition record; -9 (LastFileName "MesTypeGet") for a
// UV code outside the table.
int MesTypeGet(const SensorConditions& record, int& lines, int& mes_type);

// Called for each answer line (0-based) of each repetition with its raw counts; a non-zero
// result ends the acquisition with that result.
using RawLineCheck = std::function<int(int repetition, int line, const double* sample, const double* reference)>;

// Repeats "MES,<type>" `repetitions` times and leaves the averages of the converted counts in
// the accumulators. 0, -2 (reply holds the code), -3, -25 or -4 (error number stored).
int AcquireRawSeries(const SensorConditions& record, int repetitions, char* reply, const RawLineCheck& check = {});
// The calibration commands' series: three repetitions, their sums multiplied by one third
// (MES divides by its averaging count).
int AcquireCalibrationSeries(const SensorConditions& record, char* reply, const RawLineCheck& check = {});

// Parses "OK00," + 40 sample + 40 reference counts. False for a short or garbled line.
bool ParseRawLine(const char* line, double (&sample)[40], double (&reference)[40]);

// The set results and the white ratio from the accumulators. 0, -10, -9 or another file result.
int CorrectMeasurement(const SensorConditions& record, int mes_type, bool transmittance, float (&ratio)[39]);
int CorrectMeasurementAlt(const SensorConditions& record, int mes_type, bool transmittance, float (&ratio)[39]);
int WhiteTileCorrection(int mes_type, const SensorConditions& record, const float (&ratio)[39]);
// Selection 1 writes SCI and SCE, 2 the UV-cut pair. 0, or a file result.
int EvaluateSpecular(const SensorConditions& record, int selection);

// The coefficient tables of one measuring area that the specular evaluation blends with.
struct SpecularTables {
  float estimate[5][39] = {};  // e0..e4 of the specular estimate
  float model[3][3][39] = {};  // blend models 1..3, rows a, b, c
  float upper[39] = {};        // .bdt
  float high[39] = {};         // .pdt
  float low[39] = {};          // .mdt
};
// SCI and SCE (percent) of bands `first`..38 from sets 0 and 1 and the source set, all in
// single precision as the instrument's own evaluation; the bands before `first` are left as
// they are.
void BlendSpecular(const SpecularTables& tables, const float (&set0)[39], const float (&set1)[39],
                   const float (&source)[39], int first, float (&sci)[39], float (&sce)[39]);

void BandwidthCorrection(double (&v)[40], double x, double w);
void ResampleChannels(const double (&v)[40], const float (&lambda)[40], int skip, double (&out)[39]);

}  // namespace sensorlib
