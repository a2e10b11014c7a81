#pragma once
// The formulation threads' fixture: the two-coat fixture's synthetic set and instrument,
// with jobs of any coat type. A job's target is the prediction of a known formula (grouped
// for coat types 0..7, slots for 108 and 109) over the work's substrate, so a thread has an
// exact answer to find. Grouped layered formulas keep the base layer's absorption in
// positions 0..3 and the top layer's in 4 and 5.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <utility>
#include <vector>

#include "calc/formulation_frame.h"
#include "calc/tests/two_coat_fixture.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/store/search_types.h"
#include "database/store/tests/db_entries.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/slot_models.h"

namespace calc::testing {

// A slot formula filled from slot 0.
struct KnownSlots {
  core::SlotFormula s{};
  int n = 0;
  KnownSlots() { ClearSlots(s); }
  KnownSlots& Add(int id, double amount, int layer, int cls) {
    s.Ids[n] = static_cast<std::int16_t>(id);
    s.Amounts[n] = amount;
    s.Layers[n] = static_cast<std::uint8_t>(layer);
    s.Classes[n++] = static_cast<std::uint8_t>(cls);
    return *this;
  }
  double Total() const {
    double t = 0.0;
    for (int i = 0; i < n; ++i) t += s.Amounts[i];
    return t;
  }
};

class FormulationTest : public TwoCoatTest {
 protected:
  // Colorants per formula and the colorants of kind `cls` in `layer` of work `work`, with
  // selection state `state` (1 may use, 2 must use).
  static void SelectIn(int layer, int cls, int per_formula, std::initializer_list<int> ids, int state = 1,
                       int work = 0) {
    core::WorkRecord& w = core::WorkTable[work];
    w.ColorantCounts[layer * 4 + cls] = per_formula;
    for (int id : ids) w.SelectionStates[layer * 4 + cls][id] = state;
  }

  // Work `work` becomes a job of `coat_type` whose target is the prediction of `known`, at
  // its total as the job's FormulaTotal; CurrentWork is `work`.
  static void MakeGroupedJob(const Known& known, int coat_type, int work = 0) {
    core::WorkRecord& w = core::WorkTable[work];
    w.CoatType = coat_type;
    core::FormulaTotal(w) = known.Total();
    core::CurrentWork = work;
    SimulateFormulaReflectance(known.f.View(), w.TargetSpectra, w.SubstrateSpectra);
  }

  // The same for a slot job (108 multi-layer, 109 three-coat variant).
  static void MakeSlotJob(const KnownSlots& known, int coat_type, int work = 0) {
    core::WorkRecord& w = core::WorkTable[work];
    w.CoatType = coat_type;
    core::FormulaTotal(w) = known.Total();
    core::CurrentWork = work;
    const core::SlotFormula& s = known.s;
    if (core::IsThreeCoatVariant(coat_type))
      engine::SimulateSlotsReflectanceThreeCoat(s.Ids, s.Amounts, s.Layers, s.Classes, w.TargetSpectra,
                                                w.SubstrateSpectra);
    else
      engine::SimulateSlotsReflectance(s.Ids, s.Amounts, s.Layers, s.Classes, w.TargetSpectra, w.SubstrateSpectra);
  }

  // The candidate rows written: rows up to the first without a formula (grouped or slot).
  static int CandidateRows() {
    int n = 0;
    while (n < core::kOutputCount &&
           (core::OutputTable[n].Formula.Ids[0] != -1 || core::OutputTable[n].Slots.Ids[0] != -1 ||
            core::OutputTable[n].ImageValues[1] != 0.0f))
      ++n;
    return n;
  }

  // The largest ΔE*ab of row r over the job's geometries.
  static double WorstDeltaE(int r) {
    double worst = 0.0;
    for (int g = 0; g < std::clamp(core::MeasureConditions.GeometryCount, 0, 10); ++g)
      worst = std::max(worst, core::OutputTable[r].ColourValues[g][3]);
    return worst;
  }

  // The bytes of a work record, to check that a run left it as it was.
  static std::vector<unsigned char> WorkBytes(int work) {
    const auto* p = reinterpret_cast<const unsigned char*>(&core::WorkTable[work]);
    return {p, p + sizeof(core::WorkRecord)};
  }
};

// The same set over the store's database fixture (a data folder of empty sets), with work 0
// clean before each test and the hits the set-up would leave written by Hit().
class FormulationDatabaseTest : public database::testing::DatabaseTest {
 public:
  static void SetUpTestSuite() { LoadSyntheticSet(); }

 protected:
  void SetUp() override {
    // The store's fixture clears names and layer roles of the colorants; the set needs them back.
    std::memcpy(saved_roles_, core::FfLayerRole, sizeof saved_roles_);
    std::memcpy(saved_names_, core::ColorantName, sizeof saved_names_);
    DatabaseTest::SetUp();
    ResetFormulationConditions();
    core::ClearWorkSlot(0);
    core::ClearCalcProgress();
    core::ClearOutputData(0);
    core::TextureKind = 0;
    core::CurrentWork = 0;
    core::CurrentOutput = -1;
  }
  void TearDown() override {
    DatabaseTest::TearDown();
    std::memcpy(core::FfLayerRole, saved_roles_, sizeof saved_roles_);
    std::memcpy(core::ColorantName, saved_names_, sizeof saved_names_);
    core::ClearWorkSlot(0);
    core::ClearOutputData(0);
    database::ClearHitTable();
  }

  static database::testing::StepSpec Step(std::int16_t coat_code,
                                          std::vector<database::testing::StepSpec::Material> formula) {
    database::testing::StepSpec s;
    s.coat_code = coat_code;
    s.formula = std::move(formula);
    return s;
  }
  // Hit `row` of the table: step 0 of `entry` in set `set`.
  static void Hit(int row, int entry, int set = 0) {
    database::DBHitTable.entry[row] = entry;
    database::DBHitTable.step[row] = 0;
    database::DBHitTable.set_code[row] = static_cast<std::int16_t>(set);
    database::DBHitTable.count = std::max(database::DBHitTable.count, row + 1);
  }
  // For tests whose colorants must keep their layer roles while they run, not only afterwards.
  void RestoreLayerRoles() { std::memcpy(core::FfLayerRole, saved_roles_, sizeof saved_roles_); }

 private:
  decltype(core::FfLayerRole) saved_roles_;
  decltype(core::ColorantName) saved_names_;
};

}  // namespace calc::testing
