#pragma once
// The file dialogs of the goniometer windows: they open in the data folder's "csv" folder
// with "*.<extension>" as the name.

#include <optional>
#include <string>

namespace gui::gonio {

std::optional<std::string> ChooseDataFile(bool save, const std::string& extension);

}  // namespace gui::gonio
