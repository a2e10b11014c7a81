#pragma once
// CZQAccuracy (dialog 170 "Accuracy"): how well the engine predicts a formulation. The
// opener fills AccuracyInput with a standard, the trial mixed from the formulation, the
// substrate and the formulation; the window shows standard, trial and simulation side by
// side, and fifteen sliders move the amounts with a new simulation at every step. Nothing
// it changes is kept.

#include "gui/primarydata/open.h"
#include "platform/ui/dialog.h"

namespace gui::primarydata {

inline constexpr int kAccuracyDialogId = 170;

namespace accuracy_id {
inline constexpr int kLegend = 1747, kFlakes = 1388, kCurves = 1389, kValues = 1390, kBands = 1391;
inline constexpr int kLab = 1392, kFormula = 1393;
inline constexpr int kGraphFirst = 1007, kGraphLast = 1018, kGraphLampFirst = 1748;
inline constexpr int kSliders[15] = {1765, 1019, 1020, 1021, 1022, 1023, 1024, 1025,
                                     1026, 1027, 1028, 1029, 1030, 1032, 1031};
inline constexpr int kReset = 1033, kActualDe = 1034, kTargetDe = 1035, kScaleFix = 1036, kImageBp = 1039;
inline constexpr int kActualLamp = 1760, kTargetLamp = 1761, kScaleLamp = 1762;
inline constexpr int kImageBar = 1037, kAngleBar = 1038;
}  // namespace accuracy_id

class CZQAccuracy : public platform::ui::Dialog {
 public:
  explicit CZQAccuracy(platform::ui::Window parent = {});
  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void OnPaint();
  void PaintAll();
  void PaintIndicators();
  void SetSliders();
  void OnGraph(int id);
  void OnReset();
  void OnActualDe();
  void OnTargetDe();
  void OnScaleFix();
  void OnImageBp();
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
};

}  // namespace gui::primarydata
