#pragma once
// What the two graph simulations' models and dialogs read alike: the groups of the grouped
// form, the record the formula came from, typed numbers and amount texts, bar positions, and
// the slot-form reflectance by coat type.

#include <cstdint>
#include <string>

#include "core/data/formula_types.h"
#include "core/data/spectra.h"
#include "core/data/state/graph_simulation_state.h"
#include "core/data/work_tables.h"
#include "engine/texture/image_band_values.h"

namespace gui::simulation::graph_support {

inline constexpr int kGroupStart[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
inline constexpr int kGroupEnd[4] = {core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0, core::kGroupedSlots};

// 0 absorption, 1 metallic, 2 pearl, 3 flop control.
constexpr int ClassOfEntry(int entry) {
  return entry < core::kMetallicSlot0 ? 0 : entry < core::kPearlSlot0 ? 1 : entry < core::kFlopSlot0 ? 2 : 3;
}

core::WorkRecord& Work();
// The current trial, or the current output candidate when no trial is chosen; null otherwise.
core::HistoryRecord* TrialRecord();
core::OutputRecord* CandidateRecord();
const core::GroupedFormula* StoredFormula();
const core::SlotFormula* StoredSlots();

// The text as the 64-character edit buffer holds it, read by the rule of typed numbers (0 for
// none: the dialogs refuse other text first).
double ReadNumber(const std::string& text);
std::string FormatAmount(double v);  // "%7.3f"
// Whether a layer's total is above 100 % as its amounts are shown, to three decimals: a total
// that shows as 100.000 is full, not over.
bool LayerAboveFull(double total);

// Truncated toward zero and kept inside 0..max; a non-finite value gives 0.
int Position(double value, int max);
// value / divisor x 10000 as a position; 0 for a zero divisor.
int Share(double value, double divisor, int max);

// The engine reads, and a save writes, the coat type of the current work: this holds `coat_type`
// there for the guard's life and then puts the work's own back.
class ScopedWorkCoatType {
 public:
  explicit ScopedWorkCoatType(int coat_type);
  ~ScopedWorkCoatType();
  ScopedWorkCoatType(const ScopedWorkCoatType&) = delete;
  ScopedWorkCoatType& operator=(const ScopedWorkCoatType&) = delete;

 private:
  core::WorkRecord& work_;
  std::int32_t own_;
};

void CopyBands(const engine::ImageBandValues& from, core::GraphImageBands& to);

// 108 the multi-layer model, 109 its three-coat variant; other codes leave `out` as it is.
void SlotReflectance(int coat_type, const core::SlotFormula& f, core::AngleSpectra& out,
                     const core::AngleSpectra& substrate);

// The grouped reflectance by coat type, as the work-wide dispatch chooses it.
void GroupedReflectance(int coat_type, const core::GroupedFormula& f, core::AngleSpectra& out,
                        const core::AngleSpectra& substrate);

// "Contorole Range" of the first trial's formula of either form over the work's substrate.
void FirstTrialControlRange(int coat_type);

}  // namespace gui::simulation::graph_support
