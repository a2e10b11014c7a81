#pragma once
// CZQSelectDlg5, dialog 188 "SELECT 2": one category of the correction's selection in detail,
// on the work's own tables (every click is the work's at once; OK checks the counts and saves
// the target record and stays open, Return only closes), with the effect charts and the
// candidate effect plot and its view, scale, geometry and mark controls.

#include "platform/ui/dialog.h"

namespace gui::selection {

inline constexpr int kCorrectionDetailDialogId = 188;

class CZQSelectDlg5 : public platform::ui::Dialog {
 public:
  explicit CZQSelectDlg5(platform::ui::Window parent = {});
  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void DrawDetailList();
  void ShowDetailCounters();
  void DrawFlopEffectChart();
  void DrawLabEffectCharts();
  void DrawCandidateEffectPlot();
  void DrawDetailIndicators();

 private:
  void ClickDetailCell(int id);
  void OnBulk();
  void OnAllClear();
  void OnCombinationDown();
  void OnCombinationUp();
  void SortDetailList(int id);
  void OnScale(int id);
  void OnAngle(int id);
  void OnViewPreset(int id);
  void OnMark(int id);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void ApplyViewPreset(int preset);
};

// The correction selection's "Detail" for the category in core::SelectionDetailArgs.
void RunCorrectionDetailSelection();

}  // namespace gui::selection
