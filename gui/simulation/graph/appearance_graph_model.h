#pragma once
// The graph simulation with appearance data without its window: the formula of the current
// trial or output candidate with one total and a share per class (grouped form), or with a
// total and a film thickness per layer (slot form, coat types 108 and 109); the bars; the
// prediction over three backings after every change; RESET, Sort, "Contorole Range", "Std
// Reset", "Aproached CCM" and OK.

#include <array>
#include <functional>
#include <string>

#include "core/data/state/graph_simulation_state.h"
#include "gui/simulation/graph/graph_simulation_model.h"

namespace gui::simulation {

// 15 amount bars (2310 + i); group bars 1031, 1033, 1035, 1037 (the slot form: base total,
// base thickness, top total, top thickness); the total bar 1057.
inline constexpr int kAppearanceGroupBar0 = 15;
inline constexpr int kAppearanceTotalBar = 19;
inline constexpr int kAppearanceBars = 20;

class AppearanceGraphModel {
 public:
  using Confirm = std::function<bool(const char* question)>;
  using Message = std::function<void(const char* text)>;
  using Predictor = std::function<void(core::GraphSimState&)>;

  explicit AppearanceGraphModel(core::GraphSimState& state = core::GraphSim);

  void SetPrompts(Confirm confirm, Message message);
  void SetPredictor(Predictor predictor) { predict_ = std::move(predictor); }

  void Open();
  bool slot_form() const;
  int coat_type() const;
  core::GraphSimState& state() { return s_; }
  const std::array<GraphBar, kAppearanceBars>& bars() const { return bars_; }
  int predictions() const { return predictions_; }

  void Predict();
  void RebalanceGroups(int mode, int group);
  void RecomputeGrouped(int kind, int index);
  void RescaleLayers(int mode);
  void RecomputeSlots(int mode);

  // Edits and bars. A typed amount below 0 is taken as 0.
  void EnterAmount(int entry, const std::string& text);
  // Edits 1030, 1032, 1034, 1036 as n = 0..3.
  void EnterGroup(int n, const std::string& text);
  bool MoveBar(int bar, int position);
  // 15 amounts, four group texts (shares, or the slot form's totals and thicknesses), total.
  std::array<std::string, 20> ValueTexts() const;

  void Reset();
  void Sort();
  void PickColorant(int entry, int id, int cls = -1);
  void ControlRange();
  void StdReset();
  void Approach();

  GraphStoreOutcome Store();

 private:
  double GroupSumToFirstEmpty(int k) const;
  void SetSlotBars();
  void SetGroupedBars(double divisor, bool to_first_empty);

  core::GraphSimState& s_;
  std::array<GraphBar, kAppearanceBars> bars_{};
  Confirm confirm_;
  Message message_;
  Predictor predict_;
  int predictions_ = 0;
};

}  // namespace gui::simulation
