#include "core/data/records/lctf_files.h"

#include <bit>
#include <cstring>
#include <fstream>
#include <memory>
#include <vector>

#include "core/data/tables/measure_types.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace core {

static_assert(std::endian::native == std::endian::little, "the files hold little-endian floats");

std::string LctfBaseName(std::string_view spi_path) {
  const std::string_view head = spi_path.substr(0, 124);
  const std::size_t at = head.find(".spi");
  return std::string(at == std::string_view::npos ? spi_path : spi_path.substr(0, at));
}

std::string LctfAngleFilePath(std::string_view base, int angle) {
  return platform::text::Format("%.*s-%d.spd", static_cast<int>(base.size()), base.data(), angle + 1);
}

int LctfAngleFileCount(int measure_type) { return MeasureTypeOf(measure_type).angle_images; }

LctfReadResult ReadLctfAngleFile(std::string_view path,
                                 const std::function<bool(int record, const LctfRecord& values)>& record) {
  std::ifstream in(platform::fs::HostPath(path), std::ios::binary);
  if (!in) return LctfReadResult::kCannotOpen;
  std::vector<char> buffer(kLctfRecordBytes);
  struct Kept {
    LctfRecord values;
  };
  auto kept = std::make_unique<Kept>();
  for (int r = 0; r < kLctfRecords; ++r) {
    in.seekg(static_cast<std::streamoff>(r) * static_cast<std::streamoff>(kLctfRecordBytes), std::ios::beg);
    if (!in) return LctfReadResult::kSeekFailed;
    in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
    if (in.gcount() != static_cast<std::streamsize>(buffer.size())) return LctfReadResult::kReadFailed;
    for (int p = 0; p < kLctfKeptPixels; ++p)
      std::memcpy(kept->values[p], buffer.data() + static_cast<std::size_t>(p) * kLctfValues * 4, kLctfKeptBands * 4);
    if (!record(r, kept->values)) return LctfReadResult::kCancelled;
  }
  return LctfReadResult::kDone;
}

}  // namespace core
