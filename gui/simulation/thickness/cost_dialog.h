#pragma once
// The cost simulation (dialog 320) of the eight-language edition: the manual simulation with
// the spectral graphs, the edition's difference views, the formula with its cost per
// kilogram in the language's currency, and a picture face whose click areas stand in for
// the hidden buttons. Every handler is one call of the simulation core and a repaint.

#include <array>
#include <string>

#include "gui/simulation/core/manual_simulation_core.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::simulation::thickness {

inline constexpr int kCostDialogId = 320;

namespace rdm {
inline constexpr int kGraphFrame = 1045, kDifferenceFrame = 1046, kFormulaFrame = 1047, kBatchFrame = 1052,
                     kBandFrame = 1060, kFaceAnchor = 2219;
inline constexpr int kOnMeasured = 1038, kOnWhite = 1039, kOnBlack = 1043, kWhiteBlack = 1049;
inline constexpr int kReset = 1040, kAddOnly = 1051, kPrevious = 1053, kMinimumDe = 1599;
inline constexpr int kPercentMode = 1066, kQuantityMode = 1067, kRelative = 1068;
inline constexpr int kAccuracy = 1749, kPalette = 1750, kDetail = 1751, kRisk = 1752, kCgOutput = 1598;
inline constexpr int kAngleBar = 2129, kImageBar = 2215;
inline constexpr int kFirstPick = 1714, kLastPick = 1728;
inline constexpr int kRows = 23;
inline constexpr int kRowEdit[kRows] = {1001, 1002, 1003, 1004, 1005, 1006, 1012, 1014, 1016, 1018, 1020, 1022,
                                        1024, 1026, 1028, 1030, 1032, 1034, 1036, 1056, 1065, 1058, 1070};
inline constexpr int kRowBar[kRows] = {1000, 1007, 1008, 1009, 1010, 1011, 1013, 1015, 1017, 1019, 1021, 1023,
                                       1025, 1027, 1029, 1031, 1033, 1035, 1037, 1057, 1064, 1059, 1071};
}  // namespace rdm

class CZQSimulateRdm : public platform::ui::Dialog {
 public:
  explicit CZQSimulateRdm(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;      // Enter: OK
  void OnCancel() override;  // Esc and the close box: Return
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnLButtonUp(unsigned flags, platform::gfx::Point pt);
  void OnReset();
  void OnOkButton();
  void OnReturn();
  void OnPrevious();
  void OnBackground(int id);
  void OnAddOnly();
  void OnPercentMode();
  void OnQuantityMode();
  void OnRelativeMode();
  void OnMinimumDe();
  void OnAmountEdited(int id);
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnCompanion(int id);

  ManualSimulationCore& core() { return core_; }
  const platform::gfx::Image& face() const { return face_; }

 private:
  void Refresh(unsigned repaint);
  void ShowTexts();
  void DrawFace();
  void PaintSpectralGraphs();
  void PaintDifferencePanel();
  void PaintFormulaPanel();
  void PaintOptionLamps();
  void PaintAmountBars();
  void PaintImageBandChart();

  ManualSimulationCore core_;
  platform::gfx::Image face_;
  std::array<std::string, kAmountRows> texts_;  // the orientation text stays unshown
  bool face_drawn_ = false;
};

// Opens the cost simulation on the current work, modally and without a parent.
int RunSimulateRdm();

// The face drawn when the language's picture is not installed: the commands at their click
// areas on a plain ground, `width` x `height` pixels.
platform::gfx::Image DrawnCostFace(int width, int height);

}  // namespace gui::simulation::thickness
