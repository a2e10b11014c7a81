#include "database/exchange/export_support.h"

#include "core/data/operation_log.h"
#include "platform/prompt/prompt.h"

namespace database {

std::string FileNameText(std::string_view text) {
  std::string name(text);
  for (std::size_t i = 0; i < name.size(); ++i) {
    char& c = name[i];
    switch (c) {
      case '\\':
      case '/':
      case ':':
      case '*':
      case '?':
      case '"':
      case '<':
      case '>':
      case '|':
        c = '_';
        break;
      case '.':
        if (i == 0) c = '_';
        break;
      default:
        break;
    }
  }
  return name;
}

void RefuseImport(std::string_view message, std::string_view path, int line, std::string_view reason) {
  platform::prompt::MessageBox(message, "", platform::prompt::MB_OK);
  const std::string file(path), why(reason);
  core::WriteUserOperationLog("Import refused: %s [Line%d] %s", file.c_str(), line, why.c_str());
}

}  // namespace database
