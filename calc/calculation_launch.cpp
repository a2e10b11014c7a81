#include "calc/calculation_launch.h"

#include "calc/calc_worker.h"
#include "calc/candy_correction_thread.h"
#include "calc/candy_formulation.h"
#include "calc/multi_layer_correction_thread.h"
#include "calc/multi_layer_formulation.h"
#include "calc/solid_correction_thread.h"
#include "calc/solid_formulation.h"
#include "calc/three_coat_correction_thread.h"
#include "calc/three_coat_formulation.h"
#include "calc/three_coat_variant_formulation.h"
#include "calc/two_coat_correction_thread.h"
#include "calc/two_coat_formulation.h"
#include "calc/two_coat_joint_formulation.h"
#include "calc/weight_correction.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"

namespace calc {

namespace {

bool StartFor(CalcThreadBody body, int threads) {
  return StartCalcWorker([body, threads](std::stop_token stop) { body(stop, threads); });
}

const core::WorkRecord* Current() {
  const int work = core::CurrentWork;
  if (work < 0 || work >= core::kWorkCount) return nullptr;
  return &core::WorkTable[work];
}

}  // namespace

// Every window starts the worker built for the work's layout: the two-coat worker predicts one
// layer and would score a three-coat, candy or slot work against the wrong model. The joint
// flag, set by the colorant selection every window opens, chooses the joint enumeration in
// every window too: a window that ignored it would run another search than the one chosen.
CalcThread FormulationThreadFor(int coat_type, bool joint) {
  if (core::IsSolid(coat_type))
    return {"FormulateSolidThread", [](std::stop_token stop, int threads) { FormulateSolidThread(stop, threads); }};
  if (core::IsThreeCoat(coat_type))
    return {"FormulateThreeCoatThread",
            [](std::stop_token stop, int threads) { FormulateThreeCoatThread(stop, threads); }};
  if (core::IsCandy(coat_type))
    return {"FormulateCandyThread", [](std::stop_token stop, int threads) { FormulateCandyThread(stop, threads); }};
  if (core::IsMultiLayer(coat_type))
    return {"FormulateMultiLayerThread",
            [](std::stop_token stop, int threads) { FormulateMultiLayerThread(stop, threads); }};
  if (core::IsThreeCoatVariant(coat_type))
    return {"FormulateThreeCoatVariantThread",
            [](std::stop_token stop, int threads) { FormulateThreeCoatVariantThread(stop, threads); }};
  if (joint)
    return {"FormulateTwoCoatJointThread",
            [](std::stop_token stop, int threads) { FormulateTwoCoatJointThread(stop, threads); }};
  return {"FormulateTwoCoatThread", [](std::stop_token stop, int threads) { FormulateTwoCoatThread(stop, threads); }};
}

CalcThread CorrectionThreadFor(int coat_type) {
  // Slot formulas have no grouped model: the two-coat correction would score a stale
  // prediction, so they go to the multi-layer correction.
  if (core::IsSlotCoatType(coat_type))
    return {"CorrectMultiLayerThread",
            [](std::stop_token stop, int threads) { CorrectMultiLayerThread(stop, threads); }};
  if (core::IsSolid(coat_type))
    return {"CorrectSolidThread", [](std::stop_token stop, int threads) { CorrectSolidThread(stop, threads); }};
  if (core::IsThreeCoat(coat_type))
    return {"CorrectThreeCoatThread", [](std::stop_token stop, int threads) { CorrectThreeCoatThread(stop, threads); }};
  if (core::IsCandy(coat_type))
    return {"CorrectCandyThread", [](std::stop_token stop, int threads) { CorrectCandyThread(stop, threads); }};
  return {"CorrectTwoCoatThread", [](std::stop_token stop, int threads) { CorrectTwoCoatThread(stop, threads); }};
}

bool StartFormulation(int threads) {
  const core::WorkRecord* w = Current();
  if (w == nullptr) return false;
  return StartFor(FormulationThreadFor(w->CoatType, w->JobFlags[2] == 1).body, threads);
}

bool StartCorrection(int threads) {
  const core::WorkRecord* w = Current();
  if (w == nullptr) return false;
  return StartFor(CorrectionThreadFor(w->CoatType).body, threads);
}

bool StartWeightCorrection(int threads) {
  if (Current() == nullptr) return false;
  return StartFor([](std::stop_token stop, int n) { CorrectByWeightThread(stop, n); }, threads);
}

}  // namespace calc
