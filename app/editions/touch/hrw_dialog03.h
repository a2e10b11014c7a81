#pragma once
// HRWDialog03 (dialog 356): touch screen three, the job page for one can (two-coat and solid
// jobs, and multi-layer jobs without a top layer). HRWDialog03B (dialog 366): the work screen
// for a base and a top can (three-coat and candy jobs, multi-layer jobs with a top layer). Both
// are the one TouchJobScreen over their own tables.

#include "app/editions/touch/touch_job_screen.h"

namespace app::touch {

class HRWDialog03 : public TouchJobScreen {
 public:
  HRWDialog03(MainWindowCore& core, TouchWorkAccess& access, JobScreenHost host, platform::ui::Window parent)
      : TouchJobScreen(kScreenThreeTables, core, access, std::move(host), parent) {}
};

class HRWDialog03B : public TouchJobScreen {
 public:
  HRWDialog03B(MainWindowCore& core, TouchWorkAccess& access, JobScreenHost host, platform::ui::Window parent)
      : TouchJobScreen(kWorkScreenTables, core, access, std::move(host), parent) {}
};

}  // namespace app::touch
