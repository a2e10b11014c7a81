#pragma once
// Simulation (dialog 145): the colourist edits the current trial's or output candidate's
// formula colorant by colorant, by class sums, layer totals and film thickness, and sees the
// prediction against the target in colour-space graphs at once; OK stores the edited formula
// and its prediction as virtual data. Every handler is one model call followed by a repaint.

#include <array>
#include <memory>
#include <string>

#include "gui/simulation/graph/graph_simulation_model.h"
#include "gui/simulation/graph/graph_view_dialog.h"
#include "gui/simulation/open.h"
#include "platform/ui/dialog.h"

namespace gui::simulation {

inline constexpr int kSimulateGraphDialogId = 145;

namespace graph {
inline constexpr int kGraphFrame = 1333, kFormulaFrame = 1334, kPatchFrame = 1335, kImageFrame = 1336;
inline constexpr int kFirstAmountEdit = 2289, kFirstAmountBar = 2310;
// The colorant buttons by amount row; their ids run from kFirstPick to kFirstPick + 14.
inline constexpr int kFirstPick = 1843;
inline constexpr int kPick[15] = {1846, 1843, 1844, 1845, 1847, 1848, 1849, 1850,
                                  1851, 1852, 1853, 1854, 1855, 1856, 1857};
inline constexpr int kClassEdit[4] = {1030, 1032, 1034, 1036}, kClassBar[4] = {1031, 1033, 1035, 1037};
inline constexpr int kTotalEdit = 1056, kTotalBar = 1057, kThicknessEdit = 1066, kThicknessBar = 1067;
inline constexpr int kReset = 1040, kOnMeasured = 1038, kOnWhite = 1039, kOnBlack = 1049;
inline constexpr int kNumber = 1045, kDot = 1047, kFlame = 1059, kLine = 1061, kConnect = 1063, kLimit = 1065;
inline constexpr int kSingleDe = 1805, kMultiDe = 1806, kRef1 = 1807, kRef2 = 1808, kImageGraph = 1809, kShading = 1821;
inline constexpr int kShader = 1815, kControlRange = 1488, kStdReset = 1489, kToCg = 1598, kPalette = 1750,
                     kDetail = 1751, kApproach = 1074, kSort = 2569, kUpperLayer = 1816, kLowerLayer = 1818,
                     kPrevious = 2817, kSubstrate = 2818;
inline constexpr int kGeometryBar = 2129, kImageAngleBar = 2215;
}  // namespace graph

class CZQSimulate2 : public GraphViewDialog {
 public:
  // `coat_type`: the coat code simulated (an output candidate's own code, else the work's);
  // `own_coat_type`: the work's own code, which a save of the work writes.
  CZQSimulate2(int coat_type, int own_coat_type, platform::ui::Window parent = {});
  // The simulated code is the work's own.
  explicit CZQSimulate2(int coat_type) : CZQSimulate2(coat_type, coat_type) {}
  ~CZQSimulate2() override;

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnKillFocusAmount(int id);
  void OnKillFocusClass(int id);
  void OnKillFocusTotal();
  void OnKillFocusThickness();
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnBackground(int id);
  void OnPlotOption(int id);
  void OnGraphMode(int id);
  void OnImageGraph();
  void OnReset();
  void OnPrevious();
  void OnLayer(int id);
  void OnPick(int id);
  void OnControlRange();
  void OnStdReset();
  void OnApproach();
  void OnSort();
  void OnCompanion(int id);
  void OnSubstrate();

  GraphSimulationModel& model() { return model_; }

 private:
  // The bars and texts from the model, then the panels.
  void ApplyBars();
  void Refresh(bool full);
  void DrawGraph() override;
  void DrawFormulaPanel();
  void PaintPatchPanel();
  void PaintImagePanel();
  void PaintIndicators();

  GraphSimulationModel model_;
  int own_coat_type_;
  std::array<std::string, 21> texts_;
  bool renderer_ = false;  // the shading view's ray-traced picture, prepared at opening
};

}  // namespace gui::simulation
