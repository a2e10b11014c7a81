#pragma once
// The private drive root of the database tests, with files written as they stand and the
// user operation log read back.

#include <string>
#include <string_view>

#include "database/store/tests/db_test_support.h"

namespace database::testing {

class ExchangeTest : public DatabaseTest {
 protected:
  // Writes `text` byte for byte under the data folder; the system path of the file.
  static std::string WriteText(const std::string& name, std::string_view text) {
    const std::string path = core::DataFolder + "\\" + name;
    std::filesystem::create_directories(Host(path).parent_path());
    EXPECT_TRUE(platform::fs::WriteFileAtomically(path, text));
    return path;
  }
  static std::string Log() { return TextOf(core::DataFolder + "\\useroperation.log"); }
  // A comma-separated line of `count` fields, each `value`.
  static std::string Repeat(std::string_view value, int count, char separator = ',') {
    std::string line;
    for (int i = 0; i < count; ++i) {
      if (i > 0) line.push_back(separator);
      line.append(value);
    }
    return line;
  }
};

}  // namespace database::testing
