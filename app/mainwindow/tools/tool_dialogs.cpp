/*
 * Runs modal dialogs and acts on their results: a cancelled dialog stores nothing, and a refused
 * password check keeps the configuration dialog closed.
 */
#include "app/mainwindow/tools/tool_dialogs.h"

#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_passwords.h"
#include "gui/colourtools/open.h"
#include "gui/common/pass_word_check.h"
#include "gui/conditions/open.h"
#include "gui/config/open.h"
#include "platform/ui/styles.h"

namespace app {

namespace ui = platform::ui;

void EditIlluminant() {
  if (gui::colourtools::RunIlluminantDialog() == ui::IDOK) core::AccessSettingsFile(core::kSettingsWriteData);
}

void EditConfiguration(ui::Window parent, ConfigurationLock lock) {
  if (lock == ConfigurationLock::kWhenSet ? core::ConfigurationPasswordSet() : core::ConfigurationPasswordStarred()) {
    gui::CPassWordCheck check(parent);
    if (check.DoModal() != ui::IDOK) return;
  }
  gui::config::RunConfiguration(parent);
}

bool EditSetMode(int work) {
  if (gui::conditions::RunSetMode() != ui::IDOK) return false;
  // The write has to precede the read: reversed, the read would fetch the work as it was stored
  // before the dialog's changes.
  core::AccessTargetData(work, core::kTargetWriteBuffers);
  core::AccessTargetData(work, core::kTargetRead);
  return true;
}

}  // namespace app
