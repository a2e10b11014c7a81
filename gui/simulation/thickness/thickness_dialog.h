#pragma once
// The thickness simulation (dialog 407): the manual simulation of the trial's formula with
// its appearance at three film thicknesses, a TRIAL/DELTA/STD table at 25, 45 and 75 degrees,
// the work's colour-difference limits per angle and its substrate from the substrate library
// or a measurement. Every handler is one call of the simulation core and a repaint.

#include <array>
#include <string>

#include "gui/simulation/core/manual_simulation_core.h"
#include "gui/simulation/open.h"
#include "platform/ui/dialog.h"

namespace gui::simulation::thickness {

inline constexpr int kThicknessDialogId = 407;

namespace mrt {
inline constexpr int kHiddenFrame = 1045, kPictureFrame = 1046, kFormulaFrame = 1047, kTableFrame = 1052;
inline constexpr int kOnMeasured = 1038, kOnWhite = 1039, kOnBlack = 1043, kWhiteBlack = 1049;
inline constexpr int kReset = 1040, kAddOnly = 1051, kPrevious = 1053, kMinimumDe = 1599;
inline constexpr int kPercentMode = 1066, kQuantityMode = 1067, kRelative = 1068;
inline constexpr int kAccuracy = 1749, kPalette = 1750, kDetail = 1751, kRisk = 1752;
inline constexpr int kToCg = 1598, kShader = 1600, kSubstrate = 1073, kSort = 2569;
inline constexpr int kLowerCoat = 1816, kUpperCoat = 1818, kImageGraph = 1074;
inline constexpr int kSpectrum = 2830, kColour = 2831, kTexture = 2832;
inline constexpr int kWhiteSubstrate = 2823, kBlackSubstrate = 2824;
inline constexpr int kAngleBar = 2129, kImageBar = 2215;
inline constexpr int kFirstPick = 1714, kLastPick = 1728;
inline constexpr int kRowEdit[kAmountRows] = {1001, 1002, 1003, 1004, 1005, 1006, 1012, 1014, 1016, 1018, 1020, 1022,
                                              1024, 1026, 1028, 1030, 1032, 1034, 1036, 1056, 1065, 1058, 1070, 1079};
inline constexpr int kRowBar[kAmountRows] = {1000, 1007, 1008, 1009, 1010, 1011, 1013, 1015, 1017, 1019, 1021, 1023,
                                             1025, 1027, 1029, 1031, 1033, 1035, 1037, 1057, 1064, 1059, 1071, 1080};
// The thickness variants, then the limit grid as [angle][dL*, da*, db*, dE*].
inline constexpr int kVariantEdit[3] = {2766, 2767, 2768};
inline constexpr int kLimitEdit[3][4] = {{2844, 2094, 1730, 2847}, {2845, 2095, 1777, 2848}, {2846, 2096, 1778, 2849}};
}  // namespace mrt

class CZQSimulateMrt : public platform::ui::Dialog {
 public:
  explicit CZQSimulateMrt(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;      // Enter: OK
  void OnCancel() override;  // Esc and the close box: Return
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnReset();
  void OnReturn();
  void OnOkButton();
  void OnPrevious();
  void OnBackground(int id);
  void OnAddOnly();
  void OnPercentMode();
  void OnQuantityMode();
  void OnRelativeMode();
  void OnMinimumDe();
  void OnSort();
  void OnLowerCoat();
  void OnUpperCoat();
  void OnImageGraph();
  void OnGraphKind(int id);
  void OnAmountEdited(int id);
  void OnThicknessVariantEdited(int id);
  void OnAngleDeltaLimitEdited(int id);
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnSubstrate();
  void OnSubstrateMeasure(int id);
  void OnCompanion(int id);

  ManualSimulationCore& core() { return core_; }

 private:
  void Refresh(unsigned repaint);
  void PaintThicknessImages();
  void PaintFormulaPanel();
  void PaintTrialStandardTable();
  void PaintOptionLamps();
  void ShowSettingTexts();

  ManualSimulationCore core_;
  std::array<std::string, kAmountRows> texts_;
  std::array<std::string, 3> variant_texts_;
  std::array<std::array<std::string, 4>, 3> limit_texts_;
};

}  // namespace gui::simulation::thickness
