#pragma once
// CZqParameter (dialog 139 "PARAMETER"): the calculation parameters of the primary data. The
// coefficient grid C1..C20 is edited in the program's parameter table at once; the four
// amount-factor lists (one per colorant class) in a working copy that OK writes back and saves.
// "Check Accuracy" reports how well the optics reproduce the stored works with the parameters
// in memory; "Autocapture Check" grades the works' targets from their images against their formulas.

#include <string>

#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::conditions {

inline constexpr int kParameterDialogId = 139;

namespace parameter {
inline constexpr int kListPanel = 1227, kListBar = 1291, kFirstRowEdit = 1250, kRowEdit2 = 1272;
inline constexpr int kClassBox0 = 1228, kInitiarise = 1226, kSelfLearning = 1224;
inline constexpr int kAbsorption = 1247, kMetallic = 1248, kPearlescent = 1249, kFca = 1251;
inline constexpr int kCheckAccuracy = 1490, kAutocaptureCheck = 1491;
inline constexpr int kCapturePanel = 1225, kResultPanel = 1232, kSparePanel = 1233;
}  // namespace parameter

// The edit of grid row 0..19, column 0..5; and of list row 0..19.
int CoefficientCellId(int row, int column);
int FactorRowId(int row);

class CZqParameter : public platform::ui::Dialog {
 public:
  explicit CZqParameter(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void ExchangeCoefficientCell(int row, int column, int direction);  // 0 text to table, 1 back
  void StoreFactorEntry(int row);
  void SelectFactorClass(int k);
  void ResetFactorScroll();
  void DrawFactorList(int k);
  void ClearSparePanel();
  void DrawCapturePanel();
  void DrawCaptureResults();

 private:
  void OnPaint();
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnCellKillFocus(int id);
  void OnClass(int id);
  void OnInitiarise();
  void OnBnClickedOk();
  void OnBnClickedCancel();
  void OnSelfLearning() {}
  void OnCheckAccuracy();
  void OnAutocaptureCheck();

  std::string cells_[20][6];
  std::string rows_[20];
  platform::gfx::Image capture_image_;  // the last graded work's sample image
};

}  // namespace gui::conditions
