#include "gui/gonio/file_choice.h"

#include "core/data/settings_block.h"
#include "platform/prompt/prompt.h"

namespace gui::gonio {

std::optional<std::string> ChooseDataFile(bool save, const std::string& extension) {
  platform::prompt::FileRequest request;
  request.save = save;
  request.initial_folder = core::DataFolder + "\\csv";
  request.initial_name = "*." + extension;
  request.default_extension = extension;
  // An open takes only a file that exists: a name of none could only end in the reader's
  // "Can't Open" message (and, on the data page, stand as the side's file name).
  request.must_exist = !save;
  return platform::prompt::PickFile(request);
}

}  // namespace gui::gonio
