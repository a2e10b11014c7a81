// The measure-data record readers on any file: the first byte picks the reader, the rest is
// the file. A read that succeeds hands over exactly the file's bytes of that record.

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <string>

#include "core/data/records/measure_data_files.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/record_buffers.h"
#include "fuzz/data_support.h"

namespace {

// The buffer after reading record n of `file` must hold the file's bytes of that record.
void CheckRecord(std::int32_t result, std::span<const std::uint8_t> file, std::span<const std::uint8_t> buffer,
                 std::int64_t n) {
  if (result != 0) return;
  const std::size_t start = static_cast<std::size_t>(n) * buffer.size();
  if (start >= file.size()) return;  // a record past the end: what it reads as is the reader's rule
  const std::size_t have = std::min(buffer.size(), file.size() - start);
  if (std::memcmp(buffer.data(), file.data() + start, have) != 0) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::DataFolder();
  if (size == 0) return 0;
  const auto file = fuzz::Bytes(data, size).subspan(1);
  const std::string path = core::DataFolder + "\\Measure\\sample.mdat";
  const std::span<const std::uint8_t> main(core::MeasureDataRecordBuffer);
  const std::span<const std::uint8_t> image(core::MeasureDataImageRecordBuffer);
  const std::span<const std::uint8_t> set(core::MeasureDataSetRecordBuffer);
  switch (data[0] % 4) {
    case 0:
      fuzz::PutFile(path, file);
      for (const std::int64_t n : {0, 1, -1})
        CheckRecord(core::AccessMeasureDataRecord(path, core::kMeasureDataMainPart, core::kMeasureDataRead, n), file,
                    main, n);
      core::AccessMeasureDataRecord(path, core::kMeasureDataMainPart, core::kMeasureDataCount, 0);
      if (core::MeasureDataRecordCount < 0) std::abort();
      break;
    case 1:
      fuzz::PutFile(path, file);
      for (const std::int64_t n : {0, 1})
        CheckRecord(core::AccessMeasureDataRecord(path, core::kMeasureDataImagePart, core::kMeasureDataRead, n), file,
                    image, n);
      break;
    case 2:
      fuzz::PutFile(path, file);
      for (const std::int64_t n : {0, 1, -1}) CheckRecord(core::AccessMdFile(path, core::kMdRead, n), file, set, n);
      if (core::AccessMdFile(path, core::kMdCount, 0) < -1) std::abort();
      break;
    default:
      fuzz::PutFile(core::TolerancePath(path), file);
      if (core::AccessTldFile(path, core::kTldRead) == 0 && !file.empty())
        CheckRecord(0, file,
                    std::span<const std::uint8_t>(core::ToleranceEditBuffer)
                        .first(std::min<std::size_t>(900, sizeof core::ToleranceEditBuffer)),
                    0);
      break;
  }
  (void)core::CompanionPath(fuzz::Text(file.data(), std::min<std::size_t>(file.size(), 300)), "mdat2");
  return 0;
}
