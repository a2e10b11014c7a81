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
  request.must_exist = !save;
  return platform::prompt::PickFile(request);
}

}  // namespace gui::gonio
