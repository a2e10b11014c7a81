#pragma once
// The job the touch calculation screens hand to the weighing screen, the rows the screen
// weighs it in, and the weighing rules that need no scale: row order, correction targets,
// left-over shares, the gauge's range and colour. The scale-driven flow is
// instruments::WeighingSession.

#include <array>
#include <cstdint>
#include <string>

namespace core {

inline constexpr int kWeighingPrimaries = 25;

// WeighingMode.
inline constexpr int kWeighFirstBatch = 1;
inline constexpr int kWeighCorrectionAdditions = 11;
inline constexpr int kWeighLeftOver = 2;
inline constexpr int kWeighFinal = 3;

struct TouchWeighingJobRecord {
  std::int32_t mode = 0;
  std::array<std::int32_t, kWeighingPrimaries> category{};       // 0..3 colorant groups, 4 additive
  std::array<std::int32_t, kWeighingPrimaries> colorantIndex{};  // -1 ends the list
  std::array<std::int32_t, kWeighingPrimaries> layer{};
  std::array<std::int32_t, kWeighingPrimaries> sourceSlot{};
  std::array<double, kWeighingPrimaries> target{};
  std::array<double, kWeighingPrimaries> tolerance{};
  std::array<double, kWeighingPrimaries> actual{};
  double batchTotal = 0.0;
  float containerWeight = 0.0f;
  std::array<double, kWeighingPrimaries> recipePercent{};
  std::array<double, kWeighingPrimaries> inCan{};
  std::int16_t allowZeroResult = 0;
  // The grams under which the callers' weighing steps count a primary as short.
  std::array<double, kWeighingPrimaries> lowerLimit{};
};

// Every field zero and every colorantIndex -1: the state the callers fill from.
void ClearTouchWeighingJob(TouchWeighingJobRecord& job);
extern TouchWeighingJobRecord TouchWeighingJob;

// Primaries before the first colorantIndex -1.
int WeighingPrimaryCount(const TouchWeighingJobRecord& job);

// One row of the weighing table: the primary it weighs and its amounts.
struct WeighingRow {
  std::int32_t primary = -1;  // index into the job, -1 none
  std::int32_t category = -1;
  double sortAmount = 0.0;
  double T = 0.0;   // target
  double W = 0.0;   // weighed
  double CT = 0.0;  // correction target
  double CW = 0.0;  // correction weighed
  double P = 0.0;   // recipe percent
  double C = 0.0;   // in the can before
};
using WeighingRows = std::array<WeighingRow, kWeighingPrimaries>;

// The rows of a job: every primary but the layer-0 additives, largest target first, then the
// layer-0 additives sorted the same way; ties keep their order. Row count in `count`.
WeighingRows BuildWeighingRows(const TouchWeighingJobRecord& job, int& count);
// 0.1 g for every listed primary with a target, 0 for the others.
void SetWeighingTolerances(TouchWeighingJobRecord& job);

// The correction's targets: the primary weighed furthest over its share sets the batch and
// the others are topped up to it. Rows with no percent are left out (target 0), as a ratio
// over a zero share means nothing.
void ComputeCorrectionTargets(WeighingRows& rows, int mode);

// Each row's share of a left-over weight: T x leftOver / reference, 0 without a weight or a
// reference.
void ShareLeftOver(WeighingRows& rows, double leftOver, double reference);

// The gauge: range by the weight (automatic) or by the target, ticks, and the colour band of
// a weight against target, lower limit and tolerance.
struct GaugeRange {
  double range = 0.0;
  int ticks = 0;
};
GaugeRange AutomaticGaugeRange(double weight);
GaugeRange TargetGaugeRange(double target);
// target - max(0.1 x target, 1.0), not below 0.
double GaugeLowerLimit(double target);
enum class GaugeBand { kUnder, kShort, kOnTarget, kOver };
GaugeBand BarBand(double weight, double target, double lower, double tolerance);

// The export file's coat-type code ("0".."5", "Unknown").
const char* ExportCoatTypeCode(std::int32_t coat_type);

// The block COMPLETE appends to Export.dat.
struct WeighingExportHeader {
  std::string paintBrand;  // the data folder without its drive ("C:\")
  std::string worker;
  std::string carMakerName;
  std::string colourCode;
  std::int32_t coatType = 0;
};
// The primaries are named from ColorantName; `utc` is "%Y/%m/%d %H:%M:%S".
std::string FormatWeighingExport(const WeighingExportHeader& header, const TouchWeighingJobRecord& job,
                                 const std::string& utc);
// Appends `block` to <folder>\Export.dat (the folder made when missing). False after the
// "Can not open File: %s" message.
bool AppendWeighingExport(const std::string& folder, const std::string& block);
inline constexpr const char* kCommunicationFolder = "C:\\Corvane\\Communication";
// COMPLETE's export: the paint brand from DataFolder, the names from the colorant tables, the
// time now in UTC; `header` carries the work's worker, car maker name, colour code and coat type.
bool WriteTouchWeighingExport(WeighingExportHeader header, const TouchWeighingJobRecord& job);

}  // namespace core
