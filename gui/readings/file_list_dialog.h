#pragma once
// CFileList (dialog 191, "Reading File List"): which recognised files of one measurement
// folder the confocal-microscope viewer reads. The opener fills ReadingFileList
// (core/data/state/measured_lists.h) and runs the dialog; after IDOK it reads every entry whose
// category is not -1 and whose read flag is 1.

#include "platform/ui/dialog.h"

namespace gui::readings {

inline constexpr int kFileListDialogId = 191;
inline constexpr int kFileListPanelId = 1982, kFileListBlackPanelId = 1995;
inline constexpr int kFileListLampFirst = 1469;  // 1469..1481, categories 0..12
// The check buttons of categories 0..12.
inline constexpr int kFileListButtons[13] = {1983, 1984, 1985, 1986, 1987, 1988, 1989,
                                             1990, 1991, 1992, 1993, 1994, 1996};

class CFileList : public platform::ui::Dialog {
 public:
  CFileList();

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  void Redraw();

 private:
  void OnPaint();
  void OnCategory(int id);
};

}  // namespace gui::readings
