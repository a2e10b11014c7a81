#pragma once
// Free space of the drive that holds a path.

#include <cstdint>
#include <optional>
#include <string_view>

namespace platform::fs {

// Bytes available to this user on the file system of `path` (a system path, or the drive
// root "X:"); nullopt when the path does not exist.
std::optional<std::uint64_t> FreeBytes(std::string_view path);
// The same in whole megabytes (1,048,576 bytes), 0 when unknown.
std::uint64_t FreeMegabytes(std::string_view path);

}  // namespace platform::fs
