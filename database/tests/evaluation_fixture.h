#pragma once
// The formula-evaluation tests' state: empty database sets on a private drive root, the
// optics tests' synthetic colorant set on a five-angle instrument, an empty reference set,
// and builders of trials and formulas.

#include <algorithm>
#include <cstring>

#include "core/data/state/calculation_state.h"
#include "core/data/state/reference_formula_set.h"
#include "core/data/tables/amount_search_tables.h"
#include "database/store/tests/db_entries.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/solid_model.h"
#include "engine/optics/models/two_coat_model.h"
#include "engine/optics/tests/synthetic_colorants.h"

namespace database::testing {

namespace optics = engine::testing;

class EvaluationTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    optics::BuildKnownState();
    core::MeasureConditions.InstrumentBandCount = 31;
    std::memset(static_cast<void*>(&core::ReferenceFormulaSet), 0, sizeof core::ReferenceFormulaSet);
    core::ClearReferenceData();
    core::TextureKind = 0;
    core::ReferenceCorrectionSwitch = 0;
    for (int w = 0; w < 3; ++w) {
      core::WorkTable[w].CoatType = 0;
      core::WorkTable[w].DualCondition = 0;
      core::WorkTable[w].SubstrateSpectra = optics::Filled(0.5 + 0.1 * w);
    }
  }
  void TearDown() override {
    optics::ResetSwitches();
    core::TextureKind = 0;
    core::CurrentOutput = -1;
    std::memset(static_cast<void*>(&core::ReferenceFormulaSet), 0, sizeof core::ReferenceFormulaSet);
    DatabaseTest::TearDown();
  }

  // A two-coat formula of the synthetic set: blue, yellow and aluminium.
  static core::GroupedFormula TwoCoatFormula(double blue = 3.0) {
    core::GroupedFormula f;
    std::fill(std::begin(f.Ids), std::end(f.Ids), -1);
    std::fill(std::begin(f.Amounts), std::end(f.Amounts), 0.0);
    f.Ids[0] = optics::kBlue, f.Amounts[0] = blue;
    f.Ids[1] = optics::kYellow, f.Amounts[1] = 2.0;
    f.Ids[core::kMetallicSlot0] = optics::kAluminium, f.Amounts[core::kMetallicSlot0] = 4.0;
    return f;
  }
  // Trial t of the current work, mixed from `formula` and measured as `spectra`.
  static void Trial(int t, const core::GroupedFormula& formula, const core::AngleSpectra& spectra, int kind = 2) {
    core::HistoryRecord& h = core::HistoryTable[t];
    h.TrialKind = kind;
    h.Formula = formula;
    h.TrialSpectra = spectra;
  }
  // A measured sample near the synthetic formulas, brighter by `lift`.
  static core::AngleSpectra Measured(double lift) {
    core::AngleSpectra a{};
    for (int g = 0; g < 5; ++g)
      for (int b = 0; b < 31; ++b) a[g][b] = 0.1 + 0.01 * g + 0.004 * b + lift;
    return a;
  }
  // A two-coat step of blue, yellow and aluminium (solid: without the aluminium), measured
  // as exactly what the engine predicts for it over the white substrate, or brighter by
  // `lift`.
  static StepSpec PredictedStep(double blue, double lift = 0, std::int16_t coat = kCoatTwoCoat) {
    StepSpec s;
    s.coat_code = coat;
    s.formula = {{0, optics::kBlue, static_cast<float>(blue)}, {0, optics::kYellow, 2.0f}};
    if (coat != kCoatSolid) s.formula.push_back({1, optics::kAluminium, 4.0f});
    core::GroupedFormula f;
    std::fill(std::begin(f.Ids), std::end(f.Ids), -1);
    std::fill(std::begin(f.Amounts), std::end(f.Amounts), 0.0);
    f.Ids[0] = optics::kBlue, f.Amounts[0] = static_cast<float>(blue);
    f.Ids[1] = optics::kYellow, f.Amounts[1] = 2.0;
    if (coat != kCoatSolid) f.Ids[core::kMetallicSlot0] = optics::kAluminium, f.Amounts[core::kMetallicSlot0] = 4.0;
    core::AngleSpectra predicted{};
    if (coat == kCoatSolid)
      engine::SimulateSolidReflectance(engine::GroupsOf(f), predicted, core::StdSubstrateSpectraW);
    else
      engine::SimulateTwoCoatReflectance(engine::GroupsOf(f), predicted, core::StdSubstrateSpectraW, 0);
    for (auto& g : predicted)
      for (double& v : g) v = std::min(1.0, v + lift);
    s.spectra = predicted;
    return s;
  }
};

}  // namespace database::testing
