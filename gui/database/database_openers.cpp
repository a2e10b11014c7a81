#include "gui/database/database_openers.h"

#include <string>
#include <string_view>

#include "platform/prompt/prompt.h"
#include "platform/ui/dialog.h"

namespace gui {

namespace {

std::function<int()> NotBuilt(std::string_view what) {
  return [text = std::string(what) + " is not available in this build."] {
    platform::prompt::MessageBox(text, "", platform::prompt::MB_OK | platform::prompt::MB_ICONINFORMATION);
    return platform::ui::IDCANCEL;
  };
}

DatabaseDialogOpeners BuildOpeners() {
  DatabaseDialogOpeners o;
  o.result_list = NotBuilt("The database list");
  o.result_list_lite = NotBuilt("The database list");
  o.extra_header = NotBuilt("The extra-header editor");
  o.detail_condition = NotBuilt("The detail-condition dialog");
  o.candidate_tablet = NotBuilt("The candidate list");
  o.candidate_weighing = NotBuilt("The candidate list");
  o.formula_edit_tablet = NotBuilt("The formula edit");
  o.formula_edit_weighing = NotBuilt("The formula edit");
  return o;
}

}  // namespace

DatabaseDialogOpeners& DatabaseOpeners() {
  static DatabaseDialogOpeners openers = BuildOpeners();
  return openers;
}

void ResetDatabaseOpeners() { DatabaseOpeners() = BuildOpeners(); }

}  // namespace gui
