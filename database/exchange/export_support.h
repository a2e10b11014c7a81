#pragma once
// Helpers shared by the text exports and imports of works, formulas and primary data.

#include <string>
#include <string_view>

namespace database {

// User text (a work name, a header text) reduced to characters a file name may hold: path
// separators, ':', '*', '?', '"', '<', '>', '|' and a leading '.' become '_', so the text
// can never leave the folder it is placed in.
std::string FileNameText(std::string_view text);

// A colorant id read from or written to a file indexes 100-entry name tables: only 0..99
// names a colorant; anything else is an empty slot.
constexpr bool IsColorantId(long long id) { return id >= 0 && id <= 99; }
constexpr int ColorantIdOrNone(int id) { return IsColorantId(id) ? id : -1; }

// The refusal of a malformed import: `message` in a box and a log line naming the file, the
// line (from 1; 0 for the whole file) and why.
void RefuseImport(std::string_view message, std::string_view path, int line, std::string_view reason);

}  // namespace database
