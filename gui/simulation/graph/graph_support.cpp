/*
 * Finds the stored record a simulation starts from, turns amounts into texts and bar positions,
 * and predicts reflectance for both formula forms. The globals CurrentHistoryStep and
 * CurrentOutput select the record, a trial taking precedence over an output candidate.
 * FirstTrialControlRange joins the predictions to BuildControlRange with a lambda that reads the
 * very copy of the formula being varied.
 */
#include "gui/simulation/graph/graph_support.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/slot_models.h"
#include "engine/recipe/job_fields.h"
#include "gui/simulation/graph/graph_simulation_view.h"
#include "platform/text/text.h"

namespace gui::simulation::graph_support {

namespace {
// The coat type of the layout's first row, which the engine predicts with the two-coat model.
constexpr int kTwoCoatType = core::kCoatLayouts[0].coat_type;
// GroupedReflectance relies on this, so reordering the layout table stops the build instead of
// changing the model it picks.
static_assert(core::IsTwoCoat(kTwoCoatType));
}  // namespace

core::WorkRecord& Work() { return engine::CurrentJob(); }

core::HistoryRecord* TrialRecord() {
  const int t = core::CurrentHistoryStep;
  return t >= 0 && t < core::kHistorySteps ? &core::HistoryTable[t] : nullptr;
}

core::OutputRecord* CandidateRecord() {
  const int o = core::CurrentOutput;
  // The step must be exactly -1: any other step outside the history yields neither a trial nor a
  // candidate, and the stored formula is then null.
  return core::CurrentHistoryStep == -1 && o >= 0 && o < core::kOutputCount ? &core::OutputTable[o] : nullptr;
}

const core::GroupedFormula* StoredFormula() {
  if (core::HistoryRecord* h = TrialRecord()) return &h->Formula;
  if (core::OutputRecord* o = CandidateRecord()) return &o->Formula;
  return nullptr;
}

const core::SlotFormula* StoredSlots() {
  if (core::HistoryRecord* h = TrialRecord()) return &h->Slots;
  if (core::OutputRecord* o = CandidateRecord()) return &o->Slots;
  return nullptr;
}

double ReadNumber(const std::string& text) { return platform::text::ParseNumber(text.substr(0, 63)).value_or(0.0); }

std::string FormatAmount(double v) {
  char text[64];
  std::snprintf(text, sizeof text, "%7.3f", v);
  return text;
}

// A total of 100.0004 rounds to 100000 and counts as full; 100.0006 rounds to 100001 and is over.
bool LayerAboveFull(double total) { return std::round(total * 1000.0) > 100000.0; }

int Position(double value, int max) {
  // Clamping would let a NaN through, and converting that to int is undefined, so this test has to
  // come first.
  if (!std::isfinite(value)) return 0;
  return static_cast<int>(std::clamp(value, 0.0, static_cast<double>(max)));
}

// A value of 25 against a divisor of 50 gives 5000, before the cap at `max`.
int Share(double value, double divisor, int max) { return divisor == 0.0 ? 0 : Position(value / divisor * 1e4, max); }

// own_ is read through work_, so work_ must stay declared ahead of it. Nested guards unwind in
// reverse order and so restore the right code.
ScopedWorkCoatType::ScopedWorkCoatType(int coat_type) : work_(Work()), own_(work_.CoatType) {
  work_.CoatType = coat_type;
}
ScopedWorkCoatType::~ScopedWorkCoatType() { work_.CoatType = own_; }

void CopyBands(const engine::ImageBandValues& from, core::GraphImageBands& to) {
  for (int a = 0; a < core::kGraphImageAngles; ++a)
    for (int b = 0; b < core::kGraphImageBands; ++b) to[a][b] = from[a][b];
}

void SlotReflectance(int coat_type, const core::SlotFormula& f, core::AngleSpectra& out,
                     const core::AngleSpectra& substrate) {
  // Testing the three-coat variant first gives it its own model whatever IsMultiLayer says of its
  // code.
  if (core::IsThreeCoatVariant(coat_type))
    engine::SimulateSlotsReflectanceThreeCoat(f.Ids, f.Amounts, f.Layers, f.Classes, out, substrate);
  else if (core::IsMultiLayer(coat_type))
    engine::SimulateSlotsReflectance(f.Ids, f.Amounts, f.Layers, f.Classes, out, substrate);
}

void GroupedReflectance(int coat_type, const core::GroupedFormula& f, core::AngleSpectra& out,
                        const core::AngleSpectra& substrate) {
  // A solid over a pair of substrates is predicted as a two-coat.
  const int model = core::IsSolid(coat_type) && Work().DualCondition != 0 ? kTwoCoatType : coat_type;
  engine::SimulateReflectanceByCoatType(engine::GroupsOf(f), out, substrate, model);
}

void FirstTrialControlRange(int coat_type) {
  const core::HistoryRecord& first = core::HistoryTable[0];
  const core::WorkRecord& work = Work();
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  if (core::IsWorkSlotCoatType(coat_type)) {
    // The varied copy must be separate from the first trial: BuildControlRange restores from the
    // stored amounts before each step. Ids, layers and classes stay those of the trial.
    core::SlotFormula varied = first.Slots;
    bool filled[core::kSlotCount];
    for (int i = 0; i < core::kSlotCount; ++i) filled[i] = first.Slots.Ids[i] != -1;
    BuildControlRange(first.Slots.Amounts, filled, varied.Amounts, geometries, work.Illuminant, work.Observer,
                      [&](core::AngleSpectra& out) { SlotReflectance(coat_type, varied, out, work.SubstrateSpectra); });
  } else {
    core::GroupedFormula varied = first.Formula;
    bool filled[core::kGroupedSlots];
    // An id of -1 marks an empty entry, which gets no variations.
    for (int i = 0; i < core::kGroupedSlots; ++i) filled[i] = first.Formula.Ids[i] != -1;
    BuildControlRange(
        first.Formula.Amounts, filled, varied.Amounts, geometries, work.Illuminant, work.Observer,
        [&](core::AngleSpectra& out) { GroupedReflectance(coat_type, varied, out, work.SubstrateSpectra); });
  }
}

}  // namespace gui::simulation::graph_support
