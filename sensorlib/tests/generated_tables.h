#pragma once
// The data files the table generator writes, and numbers read back from them.

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace sensorlib::testing {

// Runs the generator program into `folder`.
inline bool GenerateTables(const std::filesystem::path& folder) {
  const std::string command = std::string("\"") + SENSOR_TABLES_PROGRAM + "\" \"" + folder.string() + "\"";
  return std::system(command.c_str()) == 0;
}

// `count` numbers of a text table, one a line from line `first` (0-based).
inline std::vector<double> TableValues(const std::filesystem::path& file, int first, int count) {
  std::ifstream in(file);
  std::vector<double> values;
  std::string line;
  for (int i = 0; std::getline(in, line) && static_cast<int>(values.size()) < count; ++i)
    if (i >= first) values.push_back(std::strtod(line.c_str(), nullptr));
  return values;
}

// The first line of each 39-value block of a white-tile or lens table.
inline constexpr int kBlockStart[] = {3, 43, 83, 123};

}  // namespace sensorlib::testing
