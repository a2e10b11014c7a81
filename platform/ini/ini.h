#pragma once
// Private-profile (INI) files with the Windows reading and writing rules:
//  - section and key names compare without regard to (ASCII) case;
//  - white space around names and values is dropped, and a value enclosed in a matching
//    pair of double (or single) quotes loses them;
//  - lines starting with ';' are comments; there are no comments after a value;
//  - the first occurrence wins: of a section among same-named sections, and of a key
//    within its section;
//  - CR LF and LF line ends are read; a written file keeps its style (CR LF when new);
//  - a missing file reads as empty.
// Writes replace the file atomically (temporary file in the same folder, then rename) and
// keep every other line, comment and blank line as it was. Names and values that would
// change the file's structure (line breaks, a '=' or leading '[' / ';' in a key, a ']' in a
// section name) are refused.

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace platform::ini {

// GetPrivateProfileString. The value of the key, or `default_value` (less its trailing
// blanks) when the file, section or key is missing; cut to buffer_size - 1 bytes on a
// character boundary, so its size() is the count the Windows call returns.
std::string ReadString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                       std::string_view default_value, std::size_t buffer_size = 4096);

// GetPrivateProfileInt: the leading decimal number of the value (0 when it does not start
// with one); `default_value` when the key is missing or its value is empty.
int ReadInt(const std::filesystem::path& file, std::string_view section, std::string_view key, int default_value);

// WritePrivateProfileString: creates the file and the section as needed and replaces the
// key's line in place (or adds it at the end of its section). False when the names or
// value are refused or the file cannot be written (its folder must exist).
bool WriteString(const std::filesystem::path& file, std::string_view section, std::string_view key,
                 std::string_view value);

// Removes the key's line; removes the section's header and every line up to the next
// section. Nothing to remove (or no file) is success; false only when writing fails.
bool DeleteKey(const std::filesystem::path& file, std::string_view section, std::string_view key);
bool DeleteSection(const std::filesystem::path& file, std::string_view section);

// Names as written in the file, in file order, each once.
std::vector<std::string> SectionNames(const std::filesystem::path& file);
std::vector<std::string> KeyNames(const std::filesystem::path& file, std::string_view section);

}  // namespace platform::ini
