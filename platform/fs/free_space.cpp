/*
 * Asks the host file system for its free space, once HostPath has mapped the path.
 */
#include "platform/fs/free_space.h"

#include <filesystem>
#include <system_error>

#include "platform/fs/fs.h"

namespace platform::fs {

std::optional<std::uint64_t> FreeBytes(std::string_view path) {
  std::error_code ec;
  const std::filesystem::space_info info = std::filesystem::space(HostPath(path), ec);
  if (ec) return std::nullopt;
  return info.available;
}

// Rounds down, so 1,048,575 free bytes give 0 too.
std::uint64_t FreeMegabytes(std::string_view path) { return FreeBytes(path).value_or(0) / 1048576u; }

}  // namespace platform::fs
