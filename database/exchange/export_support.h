#pragma once
// Small rules shared by the text and CSV exports.

#include <string>
#include <string_view>

namespace database {

// User text (a work name, a header text) reduced to characters that are safe in one file
// name: path separators, ':', '*', '?', '"', '<', '>', '|' and a leading '.' become '_',
// so the name can neither leave its folder nor name a parent.
std::string ReduceToFileNameCharacters(std::string_view text);

// Colorant numbers from records and files index 100-entry name tables: only 0..99 name a
// colorant; anything else is treated as an empty slot.
constexpr bool IsColorantId(long long id) { return id >= 0 && id < 100; }

}  // namespace database
