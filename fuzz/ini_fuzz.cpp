// The private-profile reader on any file: every section and key it lists reads back, and a
// value never exceeds the buffer it was asked for.

#include <cstdint>
#include <cstdlib>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/ini/ini.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::filesystem::path file = fuzz::PrivateRoot() / "profile.ini";
  fuzz::PutFile(file.string(), fuzz::Bytes(data, size));
  int keys = 0;
  for (const std::string& section : platform::ini::SectionNames(file)) {
    for (const std::string& key : platform::ini::KeyNames(file, section)) {
      if (++keys > 64) return 0;
      const std::string v = platform::ini::ReadString(file, section, key, "\x01", 16);
      if (v.size() > 15) std::abort();
      platform::ini::ReadInt(file, section, key, -1);
    }
  }
  platform::ini::ReadString(file, "Settings", "Path", "", 0);
  platform::ini::ReadString(file, "", "", "default");
  return 0;
}
