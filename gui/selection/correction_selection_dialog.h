#pragma once
// CZQSelectDlg4, dialog 187 "ZQ Select": the colorants the correction of the current trial may
// use, coat by coat (correction_selection_model.h). OK stores the working selection into the
// work and writes its files; Return reads them again.

#include "gui/selection/selection_model.h"
#include "platform/ui/dialog.h"

namespace gui::selection {

inline constexpr int kCorrectionSelectDialogId = 187;

class CZQSelectDlg4 : public platform::ui::Dialog {
 public:
  // `check` decides which colorants are complete; by default the primary data in memory.
  explicit CZQSelectDlg4(platform::ui::Window parent = {}, CompletenessCheck check = {});
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void DrawCategoryPage(int category);
  void ShowCounters();
  void DrawLamps();
  void DrawCoatCaption();
  void DrawEffectCharts();
  void DrawLabEffectCharts();
  void DrawFlopEffectChart();

 private:
  void OnCellButton(int id);
  void OnSelectAll(int id);
  void OnCombinationStep(int id);
  void OnSortButton(int id);
  void OnAllClear();
  void OnAutoMode();
  void OnAutoCapture();
  void OnDetail(int id);
  void OnDataPallet();
  void OnDataDetail();
  void OnUpperCoat();
  void OnLowerCoat();
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnRButtonDblClk(unsigned flags, platform::ui::Point pt);
  void EnableSteppers(bool enable);
  CompletenessCheck check_;
};

// The main windows' "Set Components" once the work has a trial (`step` the current history
// position): the preparation, then the dialog; the result is ignored.
int RunCorrectionSelection(int work, int step);

}  // namespace gui::selection
