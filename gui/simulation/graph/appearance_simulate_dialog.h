#pragma once
// Simulation (dialog 178): the graph simulation with appearance data. The colourist edits the
// formula of the current trial or output candidate by amounts, class shares and the total (or,
// for the multi-layer coat types, by layer totals) and sees its colour against the target in
// a colour-space graph with the formula and value panels; OK writes the formula and its
// prediction back as virtual data.

#include <array>
#include <string>

#include "gui/simulation/graph/appearance_graph_model.h"
#include "gui/simulation/graph/graph_simulate_dialog.h"
#include "gui/simulation/graph/graph_view_dialog.h"
#include "gui/simulation/open.h"
#include "platform/ui/dialog.h"

namespace gui::simulation {

inline constexpr int kSimulateAppearanceDialogId = 178;

namespace appearance_graph {
inline constexpr int kGraphFrame = 1333, kFormulaFrame = 1334, kFlakeFrame = 1335, kTextureFrame = 1336;
inline constexpr int kFirstAmountEdit = 2289, kFirstAmountBar = 2310;
inline constexpr int kGroupEdit[4] = {1030, 1032, 1034, 1036}, kGroupBar[4] = {1031, 1033, 1035, 1037};
inline constexpr int kTotalEdit = 1056, kTotalBar = 1057;
inline constexpr int kOnMeasured = 1038, kOnWhite = 1039, kOnBlack = 1049;
inline constexpr int kSingleDe = 1067, kMultiDe = 1069, kRef1 = 1071, kRef2 = 1073;
// The plot-style switches "Number", "Dot", "Flame", "Line", "Connect", "Limit" (hidden).
inline constexpr int kPlotStyle[6] = {1045, 1047, 1059, 1061, 1063, 1065};
inline constexpr int kReset = 1040, kSort = 2569, kBrdf = 1598, kPalette = 1750, kDetail = 1751;
inline constexpr int kControlRange = 1488, kStdReset = 1489, kApproach = 1074;
// The first column of colorant buttons by amount row (the master picker), numbered as the
// graph simulation's.
using graph::kPick;
// The second column (the ten-row picker with swatches).
inline constexpr int kPickTen[15] = {1758, 1759, 1760, 1761, 1762, 1763, 1752, 1753,
                                     1754, 1755, 1756, 1757, 1764, 1765, 1766};
}  // namespace appearance_graph

class CZQSimulate4 : public GraphViewDialog {
 public:
  explicit CZQSimulate4(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnKillFocusAmount(int id);
  void OnKillFocusGroup(int id);
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnBackground(int id);
  void OnDisplayMode(int id);
  void OnPlotStyle(int id);
  void OnReset();
  void OnSort();
  void OnPick(int id);
  void OnControlRange();
  void OnStdReset();
  void OnApproachedCcm();
  void OnCompanion(int id);

  AppearanceGraphModel& model() { return model_; }

 private:
  void ApplyBars();
  // The paint sequence (`full`) or the amount redraw, with the lamps when `lamps`.
  void Refresh(bool full, bool lamps);
  void Refresh(bool full) { Refresh(full, full); }
  void DrawGraph() override;
  void PaintFormulaPanel();
  void PaintFlakePanel();
  void PaintTexturePanel();
  void PaintLamps();

  AppearanceGraphModel model_;
  std::array<std::string, 20> texts_;
};

}  // namespace gui::simulation
