#pragma once
// The formulation worker for two-coat colours (CoatType 0 to 2): it enumerates colorant
// combinations stage by stage (absorption, metallic, pearl, flop control), optimises them,
// re-optimises the survivors at the job's pigment ratio, adds formulas of the database hits
// that the set-up prepared, and leaves the candidates sorted by score in the OutputTable.
//
// Progress goes to core::CalcProgressBlock: CalcStatus 1 while running, then 0 (done) or -1
// (stopped); CalcStage 0 to 7; one count per optimised combination in its stage slot.
//
// The combinations of a stage may be evaluated on several threads. Each evaluation reads
// only the loaded tables and its own formula; the results are taken over in the order of a
// one-thread run, so the candidates and every value written are the same for any number of
// threads. The reference correction of predictions writes its weighing into a shared table,
// so while core::ReferenceCorrectionSwitch is 1 the stages run on one thread.

#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>

#include "calc/formulation_frame.h"
#include "core/data/spectra.h"
#include "core/data/work_tables.h"
#include "engine/optics/grouped_formula.h"

namespace calc {

class FormulationPool;

// The working formula of the frame (absorption up to 6 entries, the others up to 3).
using TwoCoatFormula = WorkingFormula;

// What every stage of one run reads.
struct TwoCoatRun {
  int work = 0;
  double ratio = 100.0;        // R, percent
  double start_ratio = 100.0;  // R0; a ratio of 0 reads as 100
  double black_factor = 1.0, metallic_factor = 1.0;
  bool tcam = false;            // "Minimum DE* Optimize", or "Hiding Power Optimize" with a limit
  core::AngleSpectra target{};  // the work's target, every value at least 0.0001
  double target_lab[10][3] = {};
  int partner = -1;  // the dual-condition partner work
  double partner_lab[10][3] = {};
  int flop_companion = -1;
  int angle_flags[10] = {};
  int geometries = 0;
  std::stop_token stop;
  FormulationPool* pool = nullptr;
};

// Prepares the run of work `work` from the work tables: ratios, factors, the floored target
// copy (the work's table is left as it is), the colours and the flop companion.
TwoCoatRun PrepareTwoCoatRun(int work);

// The one effect colorant that goes with every absorption combination of the first stage:
// the standard or first metallic when the job asks for metallics, else the first must-use
// pearl or the may-use pearl nearest in hue to the target at the second geometry, compared
// by its panel over black at the second level; none (id -1) without either.
struct EffectCompanion {
  int id = -1;
  int category = -1;  // core::kMetallic or core::kPearl; -1 none
};
EffectCompanion ChooseEffectCompanion(const TwoCoatRun& run);

// (R - counted / kB) x kM: an effect class's start amount before it is divided.
double EffectShare(const TwoCoatRun& run, double counted);

// The shared evaluation step: optimises `f` in place at the run's ratio with `iterations`,
// predicts it into `prediction` and returns its score (smaller is better), with the image
// and texture terms when `appearance`. Thread-safe; writes no progress.
double ScreenFormula(const TwoCoatRun& run, TwoCoatFormula& f, int iterations, bool appearance,
                     core::AngleSpectra& prediction);

// Shows `f` as the formula being worked on and counts one combination of `slot`.
void CountScreening(const TwoCoatFormula& f, int slot);

// The pigment ratios of the sweep: coarse ratio i (1..9) around R0, and the fine range
// around coarse choice c.
double SweepStep(double r0);
double CoarseSweepRatio(double r0, int i);
void FineSweepRange(double r0, int c, double& rc, double& lo, double& hi);

// The work's hiding limits of the third, fourth and fifth geometry (0 = not set).
void HidingLimitsOf(const core::WorkRecord& w, double limits[3]);

// The choice among n sweep slots by the job's switches; `hiding_limits` are the limits of
// the third, fourth and fifth geometry (0 = not set).
int ChooseSweepSlot(int n, const double objective[], const double hiding[][10], int geometries, bool minimum_de,
                    bool hiding_power, double hiding_limit, const double hiding_limits[3]);

// Why work `work` cannot run here, or nothing: a per-formula count that is negative or
// larger than its group (6 absorption, 3 of each other class). More must-use colorants than
// a count allows is no refusal; that class then simply gives no combination.
std::optional<std::string> TwoCoatCountRefusal(int work);

// The worker body: runs one formulation of core::CurrentWork to its end or to a stop.
// A job that cannot run ends with CalcStatus -2 and the reason (calc_worker.h).
// `threads` sizes the evaluation pool (0 the machine, 1 one thread).
void FormulateTwoCoatThread(std::stop_token stop, int threads = 0);

// Starts the worker on its own thread; false, with nothing changed, while one runs.
bool StartTwoCoatFormulation(int threads = 0);
bool TwoCoatFormulationRunning();
void StopTwoCoatFormulation();  // requests a stop; the worker ends at its next combination
void WaitTwoCoatFormulation();  // joins the worker

}  // namespace calc
