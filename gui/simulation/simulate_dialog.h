#pragma once
// Simulation (dialog 130): the colourist edits the current trial's (or output's) formula
// colorant by colorant and sees the prediction at once; OK stores the edited formula and
// its prediction. Every handler is one call of the simulation core and a repaint.

#include <array>
#include <string>

#include "core/data/work_tables.h"
#include "gui/graphs/simulation_painters.h"
#include "gui/simulation/core/manual_simulation_core.h"
#include "gui/simulation/open.h"
#include "platform/ui/dialog.h"

namespace gui::simulation {

inline constexpr int kSimulateDialogId = 130;

namespace sim {
inline constexpr int kGraphFrame = 1045, kColumnFrame = 1046, kFormulaFrame = 1047, kImageFrame = 1052,
                     kBandFrame = 1060;
inline constexpr int kOnMeasured = 1038, kOnWhite = 1039, kOnBlack = 1043, kWhiteBlack = 1049;
inline constexpr int kPalette = 1750, kDetail = 1751, kAccuracy = 1749, kRisk = 1752;
inline constexpr int kPercentMode = 1066, kQuantityMode = 1067, kAddOnly = 1051, kRelative = 1068;
inline constexpr int kReset = 1040, kMinimumDe = 1599, kPrevious = 1053, kSort = 2569;
inline constexpr int kLowerCoat = 1816, kUpperCoat = 1818, kImageGraph = 1074;
inline constexpr int kSpectrum = 2830, kColour = 2831, kTexture = 2832;
inline constexpr int kSubstrateA = 2823, kSubstrateB = 2824, kMeasure = 1073, kToCg = 1598, kShader = 1600;
inline constexpr int kStore = 1072;
inline constexpr int kGeometryBar = 2129, kImageAngleBar = 2215;
inline constexpr int kFirstPick = 1714, kLastPick = 1728;
// The edit box and the bar of each amount row, top to bottom.
inline constexpr int kRowEdit[kAmountRows] = {1001, 1002, 1003, 1004, 1005, 1006, 1012, 1014, 1016, 1018, 1020, 1022,
                                              1024, 1026, 1028, 1030, 1032, 1034, 1036, 1056, 1065, 1058, 1070, 1079};
inline constexpr int kRowBar[kAmountRows] = {1000, 1007, 1008, 1009, 1010, 1011, 1013, 1015, 1017, 1019, 1021, 1023,
                                             1025, 1027, 1029, 1031, 1033, 1035, 1037, 1057, 1064, 1059, 1071, 1080};
}  // namespace sim

class CZQSimulate : public platform::ui::Dialog {
 public:
  explicit CZQSimulate(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;  // the hidden default button: Enter does nothing
  void OnCancel() override;
  bool PreTranslateMessage(platform::ui::Msg& msg) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnKillFocusAmount(int id);
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnBackground(int id);
  void OnPercentMode();
  void OnQuantityMode();
  void OnAddOnly();
  void OnRelative();
  void OnReset();
  void OnPrevious();
  void OnSort();
  void OnLowerCoat();
  void OnUpperCoat();
  void OnImageGraph();
  void OnGraphKind(int id);
  void ComputeMinimumDe();
  void StoreSimulationResult();
  void OnCompanion(int id);

  ManualSimulationCore& core() { return core_; }

 private:
  // The panels and texts a change named, then the bars from the core.
  void Refresh(unsigned repaint);
  void FullRefresh(unsigned repaint);  // the loaded formula's panel too
  void ResetViewBars();
  void PaintPanel(int id);
  void DrawIndicatorLamps();

  ManualSimulationCore core_;
  std::array<std::string, kAmountRows> texts_;
};

// What the sparkle panel draws: the texture of the prediction over the measured substrate
// against the work's target, their distance, the work's tolerances and the shown angles.
graphs::SparkleDifferenceInput SparkleDifferenceOf(const core::ManualSimulationState& s, const core::WorkRecord& work);

}  // namespace gui::simulation
