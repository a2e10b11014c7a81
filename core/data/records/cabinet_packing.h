#pragma once
// Packing a folder tree or a single file into one cabinet file (MSZIP), with a progress
// window, and the texts of the cabinet library's error codes.

#include <string>
#include <string_view>
#include <vector>

namespace core {

// Packs a folder (every file below it, named relative to it) or a single file (under its
// bare name). 1 when the cabinet was written, 0 otherwise.
int CompressToCab(std::string_view source, std::string_view cabinet_path);

// Packs the listed files; the name of each inside the cabinet is the entry without its
// first `prefix_length` characters, or the whole entry for -1. The cabinet is written
// under a temporary name and renamed into place only when complete, so a failed pack
// leaves an earlier cabinet as it was; sources are only read. 1 or 0, after a message.
int FilesToCab(const std::vector<std::string>& files, std::string_view cabinet_path, int prefix_length);

std::string FciErrorText(int code);
std::string FdiErrorText(int code);
std::string FdiErrorName(int code);

struct CabinetInformation {
  int file_count = 0;
};
// 1 when `path` is a readable cabinet (its information filled), else 0.
int IsCabinetFile(std::string_view path, CabinetInformation* information);

}  // namespace core
