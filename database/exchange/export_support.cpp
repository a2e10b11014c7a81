#include "database/exchange/export_support.h"

#include "core/data/colorant_tables.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace database {

std::string FileNameText(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    const char c = out[i];
    const bool unsafe = c == '\\' || c == '/' || c == ':' || c == '*' || c == '?' || c == '"' || c == '<' ||
                        c == '>' || c == '|' || (i == 0 && c == '.');
    if (unsafe) out[i] = '_';
  }
  return out;
}

bool WriteExportFile(std::string_view path, std::string_view bytes) {
  if (platform::fs::WriteFileAtomically(path, bytes)) return true;
  platform::prompt::MessageBox("Can't Open Result !!", "", platform::prompt::MB_OK);
  return false;
}

bool IsColorantId(int id) { return id >= 0 && id < core::kColorantSlots; }

}  // namespace database
