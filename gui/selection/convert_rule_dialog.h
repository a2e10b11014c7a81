#pragma once
// CZQSelectDlg3, dialog 174 "Convert Rule": the editor of the convert rules, which map each
// colorant of one paint system onto up to five of another, category by category. It edits the
// shared rule record (core::ConvertRuleRecordBuffer) through convert_rule.h and keeps both
// paint systems' data in core::ConvertPaintSystems. Return reloads the working paint system
// and its mixing loci.

#include <string>

#include "gui/selection/open.h"
#include "platform/ui/dialog.h"

namespace gui::selection {

inline constexpr int kConvertRuleDialogId = 174;

class CZQSelectDlg3 : public platform::ui::Dialog {
 public:
  explicit CZQSelectDlg3(platform::ui::Window parent = {});
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;      // "Save"
  void OnCancel() override;  // "Return"
  const platform::ui::MessageMap* GetMessageMap() const override;

  // Loads side 0 (source) or 1 (target) from its folder in the rule; false when the folder is
  // empty or holds no readable primary data (the side's copy is then left as it was).
  bool LoadPaintSystem(int side);

  void OnPaint();
  void PaintList(int side);
  void PaintMappedTargets();
  void PaintLocusChart();
  void PaintSpectraChart();
  void PaintRuleFlopChart();
  void PaintLamps();
  void PaintSwatchPanel();

 private:
  void OnSourceRow(int id);
  void OnTargetRow(int id);
  void OnSort(int id);
  void OnCategory(int id);
  void OnGeometry(int id);
  void OnZoom(int id);
  void OnClearRule();
  void OnPickRule();
  void OnFolderButton(int id);
  void OnFolderEdit(int id);
  void OnNameEdit();
  void OnConvert();
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void ResetCategoryView();
  void ShowFolders();

  std::string folders_[2];
  std::string name_;
  std::string caption_;
};

}  // namespace gui::selection
