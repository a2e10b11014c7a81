#include "database/exchange/export_support.h"

namespace database {

std::string ReduceToFileNameCharacters(std::string_view text) {
  std::string name(text);
  for (char& c : name) {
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
      default:
        break;
    }
  }
  if (!name.empty() && name.front() == '.') name.front() = '_';
  return name;
}

}  // namespace database
