#pragma once
// CTolerance (dialog 148 "Tolerance"): the tolerance of one target for the five geometries
// 15, 25, 45, 75 and 110 degrees, each with its 3D chart of the tolerance bodies. A cell is
// committed when it loses the focus (Enter commits the cell being typed first) and the charts
// follow at once. The dialog edits a copy: the caller's record takes the edits only on OK,
// so that after Return no edit is left in the shared buffer for the next write to store.

#include <memory>
#include <string>

#include "core/colour/colour_types.h"
#include "core/data/records/tolerance_record.h"
#include "core/data/spectra.h"
#include "gui/tolerance/open.h"
#include "gui/tolerance/tolerance_view.h"
#include "platform/ui/dialog.h"

namespace gui::tolerance {

inline constexpr int kToleranceDialogId = 148;

// The edit id of a cell of rows 0..22 and slots 0..4, 0 for none; and back (false for an id
// that is not a cell).
int ToleranceCellId(int row, int slot);
bool ToleranceCellOf(int id, int& row, int& slot);

class CTolerance : public platform::ui::Dialog {
 public:
  CTolerance(core::ToleranceRecord& record, ToleranceTarget target);
  ~CTolerance() override;

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

  void CommitCell(int row, int slot);
  void SetDisplayedDeltaEType(int type);
  void DrawCharts();
  void PaintDeltaETypeLamps();
  void PaintColourTable();

  const core::ToleranceRecord& Draft() const { return draft_; }
  graphs::C3DSettingDialog* SettingsPopup() const { return view_.Popup(); }

 protected:
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void OnPaint();
  void OnKillFocusCell(int id);
  void OnDeltaEType(int id);
  void OnView(int id);
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);
  void OnRButtonDown(unsigned flags, platform::ui::Point pt);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnRButtonUp(unsigned flags, platform::ui::Point pt);
  void OnMouseMove(unsigned flags, platform::ui::Point pt);
  bool OnMouseWheel(unsigned flags, short delta, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  bool OnCopyData(platform::ui::Window sender, const platform::ui::CopyData& data);
  std::intptr_t OnViewChanged(std::uintptr_t wparam, std::intptr_t lparam);
  void OnDestroy();

  bool InsideChart(platform::ui::Point pt) const;
  void FillTexts();

  core::ToleranceRecord& record_;
  core::ToleranceRecord draft_;
  ToleranceTarget target_;
  core::ColourTriple target_lab_[10]{};
  int target_rgb_[5][3]{};
  std::string cell_texts_[80], factor_texts_[20], extra_texts_[12];
  ToleranceView view_;
};

}  // namespace gui::tolerance
