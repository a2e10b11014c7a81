#pragma once
// A job ready for a correction on the synthetic colorant set: work 0 current, a measured
// first batch (trial index 1), batch sizes, every class switched on in both coats, and a
// target made by the optics engine from a chosen formula.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "core/data/settings_block.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/tests/synthetic_colorants.h"
#include "engine/recipe/job_fields.h"

namespace engine::testing {

// A grouped formula as the searches take it, with its counts.
struct Trial {
  Formula f;
  int counts[4] = {};

  void Set(int cls, int pos, std::int32_t id, double amount) {
    std::int32_t* ids[4] = {f.abs_ids, f.met_ids, f.prl_ids, f.flop_ids};
    double* amounts[4] = {f.abs_amounts, f.met_amounts, f.prl_amounts, f.flop_amounts};
    ids[cls][pos] = id;
    amounts[cls][pos] = amount;
    counts[cls] = std::max(counts[cls], pos + 1);
  }
  double Amount(int cls, int pos) const {
    const double* amounts[4] = {f.abs_amounts, f.met_amounts, f.prl_amounts, f.flop_amounts};
    return amounts[cls][pos];
  }
  std::int32_t Id(int cls, int pos) const {
    const std::int32_t* ids[4] = {f.abs_ids, f.met_ids, f.prl_ids, f.flop_ids};
    return ids[cls][pos];
  }
  // The grouped-slot layout of the history and work tables.
  void CopyTo(core::GroupedFormula& g) const {
    static constexpr int kSlot0[4] = {0, 6, 9, 12};
    static constexpr int kSize[4] = {6, 3, 3, 3};
    for (int c = 0; c < 4; ++c)
      for (int p = 0; p < kSize[c]; ++p) g.Ids[kSlot0[c] + p] = Id(c, p), g.Amounts[kSlot0[c] + p] = Amount(c, p);
  }
};

// A two-coat trial: blue, yellow and black over aluminium, mixed as 500 g.
inline Trial TwoCoatTrial() {
  Trial t;
  t.Set(0, 0, kBlue, 3.0);
  t.Set(0, 1, kYellow, 2.0);
  t.Set(0, 2, kBlack, 0.5);
  t.Set(1, 0, kAluminium, 8.0);
  return t;
}

// The aim: the same colorants with more blue and black in the can.
inline Formula TwoCoatAim() {
  Formula f = TwoCoatTrial().f;
  f.abs_amounts[0] = 4.2;
  f.abs_amounts[2] = 0.8;
  return f;
}

class CorrectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BuildKnownState();
    saved_settings_ = core::SettingsBlock;
    core::SettingsBlock.IlluminantIndexSetting = -1;  // the built-in D65 for the current illuminant
    core::SettingsBlock.ObserverSetting = 0;
    for (auto* range : {core::SettingsBlock.WavelengthRange, core::SettingsBlock.DataWavelengthRange})
      range[0] = 400, range[1] = 700, range[2] = 10;
    for (int w : {0, 1, 198, 199}) core::ClearWorkSlot(w);
    core::ClearHistoryData(0);
    core::TextureKind = 0;
    core::CurrentWork = 0;
    core::CurrentHistoryStep = 1;
    SetUpJob(0);
  }
  void TearDown() override {
    core::SettingsBlock = saved_settings_;
    ResetSwitches();
    for (int w : {0, 1, 198, 199}) core::ClearWorkSlot(w);
    core::ClearHistoryData(0);
    core::CurrentHistoryStep = 0;
    core::TextureKind = 0;
  }

  static void SetUpJob(int work) {
    core::WorkRecord& w = core::WorkTable[work];
    w.CoatType = 0;
    BatchSize(w) = 1000.0;
    BaseBatchSize(w) = 1000.0;
    for (int c = 0; c < 4; ++c) w.ClassLists[1][c] = w.ClassLists[3][c] = 1;
  }

  // The measured first batch: its formula and its weight in the can.
  static void SetFirstBatch(const Trial& t, double batch, double base_batch = 0.0) {
    core::HistoryRecord& h = core::HistoryTable[0];
    t.CopyTo(h.Formula);
    WeightBeforeAdding(h) = batch;
    BaseWeightBeforeAdding(h) = base_batch;
  }

  // The work's target: the prediction of `aim` by the work's coat type.
  static void SetTarget(int work, const Formula& aim) {
    const int current = core::CurrentWork;
    core::CurrentWork = work;
    SimulateFormulaReflectance(aim.Groups(), core::WorkTable[work].TargetSpectra,
                               core::WorkTable[work].SubstrateSpectra);
    core::CurrentWork = current;
  }

  core::SettingsRecord saved_settings_;
};

}  // namespace engine::testing
