#pragma once
// The stages of the base-data calculation and what they share within one run. Only the
// driver (base_data.cpp) and the stages include this header.

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <functional>
#include <mutex>

#include "core/data/spectra.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/optical_tables.h"

namespace engine::detail {

// A density where the film hides completely: transmittances below 1e-6 count as 1e-6, so
// a table never holds an infinity that smoothing would spread to the neighbouring bands.
inline constexpr double kMaxDensity = 6.0;
inline double CappedDensity(double transmittance) {
  if (!(transmittance > 1e-6)) return kMaxDensity;
  return -std::log10(transmittance);
}

// Serialises the stop checks of the threads of a run: the caller's check need not be
// thread-safe, and it is not asked again once it has said stop.
inline std::mutex& StopCheckMutex() {
  static std::mutex m;
  return m;
}

// What the stages of one run share: the loop bounds, the two geometries of the
// conditioning, the threads and the stop request, tested between colorants.
struct BaseDataRun {
  int geometries = 0;           // G of the measuring conditions
  int bands = 0;                // N of the calculation range
  int g45 = 2;                  // the 45-degree geometry of the instrument
  bool g45_measured = false;    // g45 < G: the geometries before it can take its readings
  int reference_geometry = -1;  // signed illumination -45 and aspecular 45, or -1
  int threads = 1;              // threads for the per-colorant loops, the caller's included
  const std::function<bool()>* stop_check = nullptr;
  bool stopped = false;

  // True once a stop was requested; every stage returns at its next check. Safe to call
  // from the threads of ForEachColorant.
  bool Stop() {
    std::atomic_ref<bool> flag(stopped);
    if (flag.load(std::memory_order_acquire)) return true;
    if (!stop_check || !*stop_check) return false;
    std::lock_guard lock(StopCheckMutex());
    if (!flag.load(std::memory_order_relaxed) && (*stop_check)()) flag.store(true, std::memory_order_release);
    return flag.load(std::memory_order_relaxed);
  }
};

// Calls task(c) for every c below n, on up to run.threads threads, and returns when all
// calls have returned. Only loops whose colorants neither read nor write each other's
// tables go through here: each colorant then ends as it would in a loop in slot order.
// A task takes its work area on the thread it runs on (ThreadWorkArea).
void ForEachColorant(const BaseDataRun& run, int n, const std::function<void(int)>& task);

// The bounds of a run from the measuring conditions and the instrument.
void PrepareBaseDataRun(BaseDataRun& run);

// The slots of a category that the stages visit.
inline int SlotCount(int category) { return std::clamp<int>(core::ColorantCount[category], 0, core::kColorantSlots); }

// "Floor W on B": the reading over white is raised to at least the one over black + 0.0001.
inline void FloorWhiteOnBlack(double& w, double b) {
  if (w < b + 0.0001) w = b + 0.0001;
}

// The stages in the order of the run.
void ConditionPrimaryData(BaseDataRun& run);
void ComputeClearLayerConstants(BaseDataRun& run);
void ComputeAbsorptionRInfinity(BaseDataRun& run);
void ComputeAbsorptionLevelConstants(BaseDataRun& run);
void ComputeFlopControlConstants(BaseDataRun& run);
void ComputeSolidConstants(BaseDataRun& run);
void ComputeMetallicConstants(BaseDataRun& run);
void ComputePearlConstants(BaseDataRun& run);
void ComputeMixDeviation(BaseDataRun& run);
void ComputeFlopLevelCoefficients(BaseDataRun& run);
void TakePanelSnapshot(const BaseDataRun& run);

// The second absorption-solid pass on the conditioned readings of a finished run.
void RunSecondSolidPass();

// The hiding split of a masstone panel pair at (g, b): the reflectance of the covered part
// of the film and the film's optical density. Readings that cannot be split give their
// mean and a density of 1e-7.
void SplitMasstonePanel(double rw, double rb, int g, int b, double* film, double* density);

// A grouped formula of the stored form, every entry empty.
struct CalibrationFormula {
  std::int32_t absorption_ids[6] = {-1, -1, -1, -1, -1, -1};
  double absorption_amounts[6] = {};
  std::int32_t metallic_ids[3] = {-1, -1, -1};
  double metallic_amounts[3] = {};
  std::int32_t pearl_ids[3] = {-1, -1, -1};
  double pearl_amounts[3] = {};
  std::int32_t flop_ids[3] = {-1, -1, -1};
  double flop_amounts[3] = {};

  GroupedFormula Groups() const {
    return {{absorption_ids, absorption_amounts, 6},
            {metallic_ids, metallic_amounts, 3},
            {pearl_ids, pearl_amounts, 3},
            {flop_ids, flop_amounts, 3}};
  }
};

// A calibration amount as the prediction must see it: the model divides every amount by
// contents ratio / 100, so the amount is multiplied by it here first.
double CalibrationAmount(int category, int colorant, double amount);

// The two-coat prediction of a calibration formula (the curve mode every caller uses).
void PredictCalibrationFormula(const CalibrationFormula& f, core::AngleSpectra& result,
                               const core::AngleSpectra& substrate);

// Holds the second transmission panel's factor at 1 while the first panel's is searched,
// and puts the kept factor back on Release. Does nothing for the second panel.
class HoldSecondPanelFactor {
 public:
  HoldSecondPanelFactor(core::AngleSpectra (&factors)[2], int panel, const BaseDataRun& run);
  void Release();

 private:
  core::AngleSpectra* factor_;
  core::AngleSpectra kept_{};
  const BaseDataRun& run_;
};

// The transmission factor search of an effect colorant: `factor` (the table slice the
// prediction reads) falls from 1 to 0 in steps of 0.01, and each point of `result` takes the
// factor interpolated in the step whose prediction rises past its measurement; points never
// passed stay 0. The trial factor fills the whole slice, so one prediction serves every
// geometry and band. With `clamp_ends` a first step repeats factor 1, a point below that
// first prediction takes 1 and one above the last prediction (factor 0) takes 0.
// `previous` and `current` are the caller's scratch predictions.
void TransmissionFactorSearch(core::AngleSpectra& factor, const CalibrationFormula& formula,
                              const core::AngleSpectra& substrate, const core::AngleSpectra& measured,
                              core::AngleSpectra& result, core::AngleSpectra& previous, core::AngleSpectra& current,
                              const BaseDataRun& run, bool clamp_ends);

// Sets the [g][b] entries of one AngleSpectra inside the run's bounds.
inline void FillInRange(core::AngleSpectra& a, double v, const BaseDataRun& run) {
  for (int g = 0; g < run.geometries; ++g)
    for (int b = 0; b < run.bands; ++b) a[g][b] = v;
}

}  // namespace engine::detail
