#pragma once
// Cabinet files (MSZIP): packing a set of files, listing, testing and extracting.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace platform::cab {

struct FileToPack {
  // Relative name inside the cabinet; '/' or '\\' separate folders, stored as '\\'.
  std::string name_in_cabinet;
  std::filesystem::path source;
};

struct CabEntry {
  std::string name;  // as stored, '\\' between folders, UTF-8
  std::uint64_t size = 0;
};

struct CabResult {
  bool ok = false;
  std::string message;  // empty on success; otherwise names the file or entry at fault
  // Packing only: the class of the failure in the cabinet library's classic numbering
  // (1 a source cannot be opened, 2 read, 6 the cabinet cannot be created or written,
  // 8 compressing failed, 9 beyond the format's limits); 0 on success.
  int pack_error = 0;
  // Extracting only: the class of the failure in the library's classic decompression
  // numbering (ExtractError); 0 on success.
  int extract_error = 0;
};

enum ExtractError : int {
  kCabinetNotFound = 1,  // the cabinet cannot be opened
  kNotACabinet = 2,      // no cabinet header
  kUnknownCabinetVersion = 3,
  kCorruptCabinet = 4,  // damaged data or a checksum that does not match
  kBadCompressionType = 6,
  kTargetFile = 8,  // an extracted file cannot be written
  kUserAbort = 11,  // a file or folder cannot be created in the destination: the copy stops there
};

// Packs `files` into one MSZIP folder. The cabinet is written beside its final name and
// renamed into place only when complete, so a failed pack leaves an earlier cabinet as it
// was. Names must be relative, without "." or ".." components, and unique.
CabResult Create(const std::filesystem::path& cabinet, const std::vector<FileToPack>& files);

// Heard once per file, just before its data is compressed: its index in the order added and
// the file count.
using PackProgress = std::function<void(std::size_t index, std::size_t total)>;

// Create in its steps: Open makes the temporary the cabinet is written into, beside its final
// name; Add takes one file; Write compresses the files into the temporary in the order added
// and renames it into place. A packer destroyed before a good Write removes its temporary.
class Packer {
 public:
  Packer();
  ~Packer();
  Packer(const Packer&) = delete;
  Packer& operator=(const Packer&) = delete;

  // pack_error 4 when no temporary can be had for want of descriptors or of a free name. A
  // place that cannot take the cabinet (no folder, no permission) is the cabinet's own failure:
  // Open succeeds and Write reports it (6), once the files have been added. Running out of memory
  // is no failure a step can report: the library's allocator ends the program.
  CabResult Open(const std::filesystem::path& cabinet);
  CabResult Add(const FileToPack& file);
  CabResult Write(const PackProgress& progress = {});

 private:
  struct State;
  std::unique_ptr<State> state_;
};

// The entries of the cabinet in stored order.
CabResult List(const std::filesystem::path& cabinet, std::vector<CabEntry>& entries);

// Decompresses every entry in memory and verifies the data checksums; writes nothing.
CabResult Test(const std::filesystem::path& cabinet);

// Extracts every entry below `destination_folder` (created if missing), creating
// sub-folders. Entries with an absolute name, a ".." component or a drive prefix are
// refused and not written; the others are. Nothing is written through a symbolic link
// inside the destination. The whole cabinet is decompressed and checked before the first
// file is put in place, so a damaged cabinet writes nothing. `progress`, when given, hears
// of each entry just before it is put in place: its index, the entry count and its name.
using ExtractProgress = std::function<void(std::size_t index, std::size_t total, const std::string& name)>;
CabResult Extract(const std::filesystem::path& cabinet, const std::filesystem::path& destination_folder,
                  const ExtractProgress& progress = {});

// Every regular file below `folder` (symbolic links are skipped), named relative to it with
// '\\' separators, in name order. A folder that cannot be read fails the whole listing, so
// that a pack never silently leaves files out.
CabResult FilesUnder(const std::filesystem::path& folder, std::vector<FileToPack>& files);

}  // namespace platform::cab
