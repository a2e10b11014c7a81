// Any drive-letter path maps to a place inside its drive folder under the drive root, however
// many ".." it holds and whatever case its components take.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/fs/fs.h"

namespace {

// A few folders on disk, so that the case-insensitive matching has something to match.
const std::filesystem::path& Drives() {
  static const std::filesystem::path drives = [] {
    const std::filesystem::path d = fuzz::PrivateRoot() / "drives";
    std::filesystem::create_directories(d / "C" / "Corvane" / "RiVodi" / "WorkData");
    std::filesystem::create_directories(d / "D" / "data");
    std::filesystem::create_directories(d / "outside");
    return d;
  }();
  return drives;
}

bool Inside(const std::filesystem::path& p, const std::filesystem::path& folder) {
  const auto rel = p.lexically_normal().lexically_relative(folder);
  return !rel.empty() && *rel.begin() != "..";
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::filesystem::path& drives = Drives();
  const std::string_view in = fuzz::Text(data, size);
  const std::filesystem::path host = platform::fs::HostPath(in);
  const bool drive =
      in.size() >= 2 && in[1] == ':' && ((in[0] >= 'A' && in[0] <= 'Z') || (in[0] >= 'a' && in[0] <= 'z'));
  if (drive) {
    const char letter = static_cast<char>(in[0] >= 'a' ? in[0] - 'a' + 'A' : in[0]);
    if (!Inside(host, drives / std::string(1, letter))) std::abort();
  }
  return 0;
}
