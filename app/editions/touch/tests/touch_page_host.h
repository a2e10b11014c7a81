#pragma once
// What a touch page needs when a test drives it without the menu window: a window to be
// created in, and work access that counts its loads.

#include "app/editions/touch/touch_page.h"
#include "app/editions/touch/touch_work_access.h"
#include "platform/ui/dialog_template.h"

namespace app::touch::testing {

class CountingAccess : public TouchWorkAccess {
 public:
  bool may_act = true;
  int loads = 0;
  bool MayAct() const override { return may_act; }
  void LoadCurrentWork() override { ++loads; }
  void WorkChanged() override {}
};

inline const platform::ui::DialogTemplate kHost{1,
                                                "Host",
                                                kScreenWidth,
                                                kScreenHeight - kPageTop,
                                                "MS UI Gothic",
                                                9,
                                                platform::ui::WS_POPUP | platform::ui::WS_CAPTION,
                                                {},
                                                true};

}  // namespace app::touch::testing
