#pragma once
// CZQSelectDlg2, dialog 167 "SELECT 2": one category of the new formulation's selection in
// detail, with the automatic selection's scores, the loci charts and the geometry table. It edits
// the copy in core::SelectionDetailState (detail_selection_model.h); OK checks and saves the
// copy into the work and stays open, Return closes and leaves the work as it was.

#include "gui/selection/selection_model.h"
#include "platform/ui/dialog.h"

namespace gui::selection {

inline constexpr int kDetailSelectDialogId = 167;

class CZQSelectDlg2 : public platform::ui::Dialog {
 public:
  explicit CZQSelectDlg2(platform::ui::Window parent = {}, CompletenessCheck check = {});
  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  // Whether an OK saved the copy into the work while the dialog ran.
  bool saved() const { return saved_; }

  void OnPaint();
  void PaintColorantRows();
  void PaintFlopChart();
  void PaintImageChart();
  void PaintAbChart();
  void PaintGeometryTable();
  void RefreshSelectionCounts();

 private:
  void OnRow(int id);
  void OnBulk();
  void OnAllClear();
  void OnCombinationDown();
  void OnCombinationUp();
  void OnSort(int id);
  void OnGeometry(int id);
  void OnZoom(int id);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void PaintCharts();
  CompletenessCheck check_;
  bool saved_ = false;
};

// The rows of core::SelectionDetailState into the list panel: number, name, the automatic
// selection's scores and the colour strip, in the colour of each colorant's state.
void PaintDetailRows(platform::ui::Window panel);

// The page's "Detail" for the category in core::SelectionDetailArgs: true when an OK saved the
// category into the work.
bool RunDetailSelection(const CompletenessCheck& check = {});

}  // namespace gui::selection
