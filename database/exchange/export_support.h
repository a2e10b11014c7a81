#pragma once
// What the text exports and imports share: cells formatted in the C locale, user text
// reduced to file-name characters, the whole-file write through a temporary file, and the
// colorant id range.

#include <string>
#include <string_view>

namespace database {

// Appends printf-formatted text (C locale) to `out`.
void AppendFormat(std::string& out, const char* format, ...) __attribute__((format(printf, 2, 3)));

// `text` with the path separators, ':', '*', '?', '"', '<', '>', '|' and a leading '.'
// each replaced by '_', so a work or sample name formatted into a file name can neither
// leave its folder nor name a hidden file.
std::string FileNameText(std::string_view text);

// Writes `bytes` as the whole file through a temporary file and a rename. When that
// fails, shows "Can't Open Result !!" and returns false; the old file stays as it was.
bool WriteExportFile(std::string_view path, std::string_view bytes);

// A colorant id that may index the name and data tables (0..99).
bool IsColorantId(int id);

}  // namespace database
