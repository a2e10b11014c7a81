#pragma once
// A cabinet written straight through the cabinet library, past the checks of Create, so that
// tests can build hostile cabinets (unsafe entry names, duplicates). Test programs only.

#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace platform::cab::testing {

// Entries as (name as stored, content), one MSZIP folder. False when anything fails.
bool WriteRawCabinet(const std::filesystem::path& path,
                     const std::vector<std::pair<std::string, std::string>>& entries);

// An entry with the packer's local date and time and its attribute bits.
struct StampedEntry {
  std::string name;
  std::string content;
  int year, month, day, hour, minute, second;
  unsigned attributes = 0;
};
bool WriteRawCabinet(const std::filesystem::path& path, const std::vector<StampedEntry>& entries);

}  // namespace platform::cab::testing
