#pragma once
// CZQBasedataDlg (dialog 132 "Primary Data"): the editor of one colorant's primary data at a
// time. The edits commit into the record buffers when they lose the focus; only Save and
// Data Clear write the primary-data files. The caller reloads all primary data after it.

#include <map>
#include <string>

#include "gui/primarydata/open.h"
#include "platform/ui/dialog.h"

namespace gui::primarydata {

inline constexpr int kPrimaryDataDialogId = 132;

struct MeasureRow;

// Controls the other parts of the editor address.
inline constexpr int kPanelFrame = 1144;
inline constexpr int kStatusPanel = 1177;
inline constexpr int kNumberCaption = 1483;
inline constexpr int kFolderText = 1487;
inline constexpr int kRankCombo = 2112, kTypeCombo = 2113;
inline constexpr int kAngleBar = 2129, kImageAngleBar = 2130;
inline constexpr int kKindLamp0 = 1160;  // 1160..1163 beside the kind buttons 1156..1159
inline constexpr int kKindButton0 = 1156;
inline constexpr int kModeLamp0 = 1240, kModeButton0 = 1238;
inline constexpr int kDataClearButton = 3;

class CZQBasedataDlg : public platform::ui::Dialog {
 public:
  explicit CZQBasedataDlg(platform::ui::Window parent = {});
  ~CZQBasedataDlg() override;

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;  // "Save"

  void PaintPanel();
  void ShowRecord();
  void PaintStandardLamps();
  void ShowStatus(int code);
  void FillCoatingTypeCombo();
  void ShowKindFields(unsigned kind);

  // The status panel's text since its last paint ("" when blank).
  const std::string& StatusShown() const { return status_; }

 protected:
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void OnPaint();
  void OnKind(int id);
  void OnRef();
  void OnPrev();
  void OnNext();
  void OnMode(int id);
  void OnDataClear();
  void OnParameter();
  void OnDataCheck();
  void OnDefault();
  void OnPalette();
  void OnDataImport();
  void OnLoad();
  void OnKillFocusField(int id);
  void OnRankChange();
  void OnTypeChange();
  void OnOtherButton(int id);
  void OnDataExport();
  void OnMeasure(const MeasureRow& row, bool black);
  void OnDataCopy();
  void OnImage();
  void OnSubtype(int id);
  void OnStandard(int id);
  void OnImageButton(int id);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnRButtonDblClk(unsigned flags, platform::ui::Point pt);

  void ReloadAndRepaint();
  void RefreshAfterChange();

  std::map<int, std::string> texts_;
  std::string status_;
  int last_angle_ = 0, last_image_angle_ = 0;  // the positions the scroll handler last set
};

// The editor modally, with the caller's part of its protocol: afterwards, whatever the result,
// every colorant is reloaded from the files and the optical constants and the check flag are
// cleared, so that edits never saved are dropped and the next prediction recomputes.
int RunPrimaryDataEditor(platform::ui::Window parent);

}  // namespace gui::primarydata
