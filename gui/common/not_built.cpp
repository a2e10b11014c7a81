#include "gui/common/not_built.h"

#include <string>

#include "platform/prompt/prompt.h"

namespace gui {

int ReportNotBuilt(std::string_view what, int answer) {
  platform::prompt::MessageBox(std::string(what) + " is not available in this build.", "",
                               platform::prompt::MB_OK | platform::prompt::MB_ICONINFORMATION);
  return answer;
}

}  // namespace gui
