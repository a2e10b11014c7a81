#include "database/exchange/export_support.h"

#include <cstdarg>

#include "core/data/operation_log.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

void AppendFormat(std::string& out, const char* format, ...) {
  va_list args;
  va_start(args, format);
  out += platform::text::FormatV(format, args);
  va_end(args);
}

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

void RefuseImport(std::string_view message, std::string_view path, int line, std::string_view reason) {
  platform::prompt::MessageBox(message, "", platform::prompt::MB_OK);
  const std::string file(path), why(reason);
  core::WriteUserOperationLog("Import refused: %s [Line%d] %s", file.c_str(), line, why.c_str());
}

}  // namespace database
