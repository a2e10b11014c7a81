#pragma once
// CZQSelectDlg, dialog 137 "ZQ Select": the colorants a new formulation of the current work may
// or must use, category by category and coat by coat, with the Combination numbers and the
// search flags. It edits core::SelectionWorkState (selection_model.h); OK checks every coat in
// use and saves the work, Return reads the work's record again.

#include "gui/selection/open.h"
#include "gui/selection/selection_model.h"
#include "platform/ui/dialog.h"

namespace gui::selection {

inline constexpr int kSelectDialogId = 137;

class CZQSelectDlg : public platform::ui::Dialog {
 public:
  // `check` decides which colorants are complete; by default the primary data in memory.
  explicit CZQSelectDlg(platform::ui::Window parent = {}, CompletenessCheck check = {});
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void PaintList(int category);
  void PaintCharts(bool absorption, bool effects, bool flop_control);
  void PaintCoatCaption();
  void PaintLamps();
  void ShowCounters();

 private:
  void OnCell(int id);
  void OnCategoryButton(int id);
  void OnBulkStep(int id);
  void OnSort(int id);
  void OnCombinationStep(int id);
  void OnDetail(int id);
  void OnAllClear();
  void OnManualMode();
  void OnAutoCapture();
  void OnUpperCoat();
  void OnLowerCoat();
  void OnJobFlag(int id);
  void OnDataPallet();
  void OnDataDetail();
  void OnGamut();
  void OnOption();
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnRButtonDblClk(unsigned flags, platform::ui::Point pt);
  void RepaintCategory(int category);
  void SetBulkButtons(bool enable);
  CompletenessCheck check_;
};

}  // namespace gui::selection
