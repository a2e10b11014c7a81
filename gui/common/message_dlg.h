#pragma once
// CMessageDlg (dialog 213 "Message"): takes a comment for a registration in the colour palette.
// After OK, `comment` holds the edited comment; "Return" cancels.

#include <string>

#include "platform/gfx/gdi.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

namespace gui {

inline constexpr int kMessageDlgId = 213;
inline constexpr int kMessageLabelId = 2070;
inline constexpr int kMessageCommentId = 1341;

class CMessageDlg : public platform::ui::Dialog {
 public:
  explicit CMessageDlg(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);
  void OnKillFocusComment();
  const platform::ui::MessageMap* GetMessageMap() const override;

  std::string label;    // static 2070
  std::string comment;  // edit 1341

 private:
  platform::gfx::Brush brush_ = platform::gfx::Brush::Null();
};

}  // namespace gui
