#pragma once
// The coat-wise graph simulation without its window: the working formula of the current trial
// or output candidate in the grouped (coat types 0 to 7) or slot form (108, 109), its class
// sums, layer totals and film thickness, the amount bars, the prediction over three
// backgrounds after every change, and the whole-formula commands ("Contorole Range", "Std
// Reset", "Aproached CCM", "Sort", RESET, "Previous", OK). Every change ends in the one
// prediction, RecomputePrediction. The dialog mirrors the bars and repaints after each call.

#include <array>
#include <functional>
#include <string>

#include "core/data/state/graph_simulation_state.h"

namespace gui::simulation {

// The bars the model positions: 15 slots (2310 + i), the four class sums (1031, 1033, 1035,
// 1037), the layer total (1057) and the film thickness (1067).
inline constexpr int kGraphSlotBars = 15;
inline constexpr int kGraphClassBar0 = 15;
inline constexpr int kGraphTotalBar = 19;
inline constexpr int kGraphThicknessBar = 20;
inline constexpr int kGraphBars = 21;

struct GraphBar {
  int max = 10000;
  int pos = 0;
};

struct GraphOpenState {
  bool layer_buttons = false;    // "Upper Layer" / "Lower Layer"
  bool substrate_wrong = false;  // "Substrate Setting is Wrong.": the dialog ends with IDCANCEL
};

enum class GraphStoreOutcome { kStored, kDeclined, kRefused };

class GraphSimulationModel {
 public:
  using Confirm = std::function<bool(const char* question)>;
  using Message = std::function<void(const char* text)>;
  // A stand-in for the engine's full prediction (tests count calls with it).
  using Predictor = std::function<void(core::GraphSimulationState&)>;

  // `coat_type`: the coat code the dialog simulates (an output candidate's own code, or the
  // work's), passed in so that nothing swaps the work's code while the dialog is open.
  explicit GraphSimulationModel(int coat_type, core::GraphSimulationState& state = core::GraphSimulation);

  void SetPrompts(Confirm confirm, Message message);
  void SetPredictor(Predictor predictor) { predict_ = std::move(predictor); }

  GraphOpenState Open();

  int coat_type() const { return coat_type_; }
  bool slot_form() const;
  bool grouped_form() const;
  core::GraphSimulationState& state() { return s_; }
  const std::array<GraphBar, kGraphBars>& bars() const { return bars_; }
  int predictions() const { return predictions_; }

  // The prediction of the working formula over the three backgrounds, with the film-thickness
  // ratios applied to what the engine receives.
  void RecomputePrediction();

  // The rebalancing routines and the two refresh chains of an edit.
  void UpdateGroupedTotals(int mode, int cls);
  void UpdateSlotTotals(int kind);
  void RefreshAfterFormulaChange(int kind, int index);
  void RefreshAfterSlotChange(int kind);

  // Edits (the text as typed) and bar moves. A typed amount below 0 is taken as 0.
  void EnterAmount(int slot, const std::string& text);
  void EnterClassSum(int cls, const std::string& text);
  void EnterLayerTotal(const std::string& text);
  void EnterThickness(const std::string& text);
  // false when the bar is locked (it is set back to 0) or not one of the model's bars.
  bool MoveBar(int bar, int position);
  // The highest position a move takes, which may lie past what the bar shows: a slot reaches
  // 1.5 times its scale and a grouped layer total 150 %.
  int HandlerBound(int bar) const;

  // The amount texts ("%7.3f"): 15 slots, four class sums, the layer total, the thickness.
  std::array<std::string, 21> AmountTexts() const;

  // false when the layer was already selected: nothing changes then.
  bool SelectLayer(int layer);
  void Reset();
  // false (with the message) before the second trial.
  bool Previous();
  // A colorant picked for screen slot `slot` (-1 empties it and its amount); the class of a
  // slot-form slot is given by the class chooser.
  void PickColorant(int slot, int id, int cls = -1);

  void ControlRange();
  void StdReset();
  void Approach();
  void Sort();

  GraphStoreOutcome Store();

  // The grouped entry a screen slot shows, -1 outside the grouped form.
  int EntryOfSlot(int slot) const;
  // The layer (0 base, 1 top) of a grouped entry in this coat type.
  int LayerOfEntry(int entry) const;

 private:
  bool Uses(int entry) const { return s_.SimFormula.Ids[entry] != -1; }
  void SetGroupedSliders();
  void SetSlotSliders();
  void SetBar(int bar, double value, double divisor, int max);
  void ReloadSlotFormula();
  void CapLayerOf(int entry);

  int coat_type_;
  core::GraphSimulationState& s_;
  std::array<GraphBar, kGraphBars> bars_{};
  Confirm confirm_;
  Message message_;
  Predictor predict_;
  int predictions_ = 0;
};

}  // namespace gui::simulation
