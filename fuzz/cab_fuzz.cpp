// Cabinet extraction of any bytes: whatever the entries are named, nothing is written outside
// the target folder, and a cabinet that fails writes nothing at all.

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/cab/cab.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  namespace stdfs = std::filesystem;
  static const stdfs::path work = fuzz::PrivateRoot() / "cab" / "work";
  static const stdfs::path out = work / "target" / "out";
  static const stdfs::path cabinet = work / "input.cab";
  stdfs::remove_all(work);
  stdfs::create_directories(out);
  fuzz::PutFile(cabinet.string(), fuzz::Bytes(data, size));

  std::vector<platform::cab::CabEntry> entries;
  platform::cab::List(cabinet, entries);
  platform::cab::Test(cabinet);
  const platform::cab::CabResult result = platform::cab::Extract(cabinet, out);

  bool wrote = false;
  for (auto it = stdfs::recursive_directory_iterator(work); it != stdfs::recursive_directory_iterator(); ++it) {
    const stdfs::path& p = it->path();
    if (p == cabinet || p == out.parent_path() || p == out) continue;
    const auto rel = p.lexically_relative(out);
    if (rel.empty() || *rel.begin() == "..") std::abort();  // written beside the target
    if (it->is_symlink()) std::abort();
    const auto real = stdfs::weakly_canonical(p).lexically_relative(stdfs::weakly_canonical(out));
    if (real.empty() || *real.begin() == "..") std::abort();
    wrote = true;
  }
  // A damaged cabinet writes nothing; refused names alone do not stop the others.
  if (wrote && !platform::cab::Test(cabinet).ok) std::abort();
  (void)result;
  return 0;
}
