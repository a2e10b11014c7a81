#pragma once
// CFileList2 (dialog 242, "Reading Data File"): picks one data file below a folder. The tree
// shows the folder (gui/readings/folder_tree_dialog.h); the record panel shows 20 records
// of the selected measure-data file at a time. After IDOK core::PickedDataFilePath holds the
// file's path when it has records, else it is empty; after IDCANCEL it is empty.

#include "platform/gfx/gdi.h"
#include "platform/ui/dialog.h"

namespace gui::readings {

inline constexpr int kDataFileDialogId = 242;
inline constexpr int kDataFileFolderRefId = 1007, kDataFileFolderTextId = 2117, kDataFileTreeId = 2115;
inline constexpr int kDataFilePanelId = 2116, kDataFileScrollId = 1499;
inline constexpr int kDataFileCsvId = 2186, kDataFileTmpId = 2187, kDataFileCsvLampId = 2188, kDataFileTmpLampId = 2189;
inline constexpr int kDataFileRows = 20;
inline constexpr int kDataFileLastTop = 19999;

class CFileList2 : public platform::ui::Dialog {
 public:
  CFileList2();

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;
  void OnCancel() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void RebuildTree(const std::string& folder);

 private:
  void OnPaint();
  void Redraw();
  void PaintRecordRows();
  void PaintListKindLamps();
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnTreeSelChange();
  void OnFolderRef();
  void OnCsvFile();
  void OnTmpFile();
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);

  std::string folder_text_;
};

}  // namespace gui::readings
