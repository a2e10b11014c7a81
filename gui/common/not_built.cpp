#include "gui/common/not_built.h"

#include <optional>
#include <string>

#include "platform/prompt/prompt.h"
#include "platform/ui/user_input.h"

namespace gui {

int NotBuilt(std::string_view name, int dialog_id, int answer) {
  // Tests whether there is an answer, not its value, so a stood-in 0 is returned too.
  if (const std::optional<int> stood_in = platform::ui::input::AnswerModal(dialog_id)) return *stood_in;
  platform::prompt::MessageBox(std::string(name) + " is not available in this build.", "",
                               platform::prompt::MB_OK | platform::prompt::MB_ICONINFORMATION);
  return answer;
}

}  // namespace gui
