#pragma once
// The compact simulation and formula edit of the tablet dialog (379) and the weighing
// edition's dialog (344): one working formula of 19 slots over core::CompactSimulation,
// loaded from the current trial or output, re-predicted after every change and written back
// on OK. What differs between the two dialogs is a policy value; the dialogs keep their
// templates and handlers and call one operation of the core each.
//
// Every refusal shows its message through platform::prompt and leaves the formula as it was.

#include <functional>
#include <string>

#include "core/data/state/compact_simulation_tables.h"

namespace gui::simulation {

struct CompactPolicy {
  bool weighing = false;  // the weighing edition: amount modes, replacement rules, add-only
  // Slot buckets ordered by colorant number (the tablet dialog) or kept in slot order.
  bool sort_by_colorant = true;
  // The tablet dialog knows the database slot codes 200 to 205; the edition only 108 and 109.
  bool database_slot_codes = true;
};

inline constexpr CompactPolicy kTabletCompact{false, true, true};
inline constexpr CompactPolicy kWeighingCompact{true, false, false};

// What an edit did: nothing, a change that the dialog repaints, or a refusal.
enum class CompactEdit { kNone, kChanged, kRefused };
enum class CompactOpen { kOpened, kTooManyEntries };
enum class CompactStore { kStored, kRefused };

// The automatic correction's state after one timer tick.
enum class CompactTick { kIdle, kRunning, kFailed, kFinished };

class CompactSimulationCore {
 public:
  using Predictor = void (*)(core::CompactSimulationTables& t, int coat_type, const CompactPolicy& policy, int mode);
  using WorkerStart = std::function<bool()>;

  explicit CompactSimulationCore(const CompactPolicy& policy,
                                 core::CompactSimulationTables& tables = core::CompactSimulation);

  // The coat code the dialog edits: the work's own with a trial, the output's own without.
  int coat_type() const { return coat_type_; }
  const CompactPolicy& policy() const { return policy_; }
  core::CompactSimulationTables& tables() { return t_; }

  // Opening (and Reset): resets the tables, loads the record, arranges and predicts. A
  // record with more filled entries than 19 slots is refused with a message, since OK would
  // drop the rest.
  CompactOpen Open();

  void ArrangeSlots();
  void SumLayerTotals();
  void BuildEngineFormula();
  void RecomputePrediction();
  // 1 within the per-class limits of the coat type; else the message and 0.
  bool CheckBasePaintLimit() const;
  bool WithinBasePaintLimit() const;  // the same without a message

  // Amount edits. A text that is no number reads 0; a negative amount becomes 0.
  CompactEdit EnterAmount(int slot, const std::string& text);
  CompactEdit MoveBar(int slot, int position);
  // A picked colorant `number` of `category` (0 absorption .. 3 flop control) for the slot.
  CompactEdit Pick(int slot, int number, int category);
  // Asks, then empties the slot and re-arranges the rows.
  CompactEdit Delete(int slot);
  CompactEdit ToggleMode();

  // OK: every check first, then the record is written.
  CompactStore Store();
  // Data Clear of the weighing edition: true when the trial step was cleared (the dialog
  // then ends with Cancel).
  bool ClearTrialData();

  // The slot's amount text, its scroll position (0..10000 of the layer's full scale).
  std::string AmountText(int slot) const;
  int BarPosition(int slot) const;
  int bar(int slot) const { return bars_[slot]; }

  // Automatic correction (tablet dialog): the worker gets its own colorant selection; the
  // work's selection is left as the user set it. False when nothing was started.
  bool StartAutoCorrection(int work);
  CompactTick Tick();
  // Stops a running correction and waits for it (closing the dialog while it runs).
  void StopAutoCorrection();
  static bool CorrectionRunning();

  void SetPredictorForTests(Predictor p) { predict_ = p; }
  void SetWorkerStartForTests(WorkerStart s) { start_worker_ = std::move(s); }

 private:
  bool TwoLayers(bool for_store) const;
  int LayerOf(int slot) const { return t_.SlotLayer[slot] != 0 ? 1 : 0; }
  bool Filled(int slot) const { return t_.SlotColorant[slot] != -1; }
  std::string Format(double v) const;
  std::string CompareFormat(double v) const;
  void SetBar(int slot, double amount, double scale);
  void RefreshBars();
  // The additions of an add-only trial into SlotAddition; false when it cannot be weighed.
  bool ComputeAddOnlyAdditions();

  core::CompactSimulationTables& t_;
  CompactPolicy policy_;
  int coat_type_ = -1;
  int bars_[core::kCompactSlots] = {};
  char output_labels_[5][64] = {};
  Predictor predict_;
  WorkerStart start_worker_;
};

// The tablet dialog's automatic correction: which colorants each layer may use, by the coat
// type's layer mode. Exposed for the tests of the selection rule.
void FillCorrectionSelection(int work, int coat_type, std::int32_t (&states)[8][100]);

// The scale of the difference graphs: the smallest step of the table that is not below `d`,
// the table's last step when none is (0 included).
double DifferenceScale(double d);
// The edition image area's sparkle scale (steps 0 to 80).
double EditionSparkleScale(double d);

}  // namespace gui::simulation
