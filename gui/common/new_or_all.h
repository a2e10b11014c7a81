#pragma once
// CNewOrAll (dialog 130 "Please choose"): the updater asks which parts of an FTP update to
// install when its command line does not say. "Update Only New" ends it with 100, "Force
// Update All" with 200; Escape or the close box asks for a confirmation and ends it with 2.

#include "platform/ui/dialog.h"

namespace gui {

inline constexpr int kNewOrAllDialogId = 130;
inline constexpr int kUpdateOnlyNewId = 1002;
inline constexpr int kForceUpdateAllId = 1003;
inline constexpr int kUpdateOnlyNew = 100;
inline constexpr int kForceUpdateAll = 200;
inline constexpr int kUpdateCancelled = 2;

class CNewOrAll : public platform::ui::Dialog {
 public:
  explicit CNewOrAll(platform::ui::Window parent = {});

  void OnOK() override;  // Enter presses the default button
  void OnCancel() override;
  void OnUpdateOnlyNew();
  void OnForceUpdateAll();
  const platform::ui::MessageMap* GetMessageMap() const override;
};

// Runs the dialog modally: 100, 200, or 2 when cancelled.
int ChooseNewOrAll();

}  // namespace gui
