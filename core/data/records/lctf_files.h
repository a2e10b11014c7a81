#pragma once
// The LCTF camera's measurement files: a chosen "*.spi" file names the base, and each
// illumination angle's data come from "<base>-<n>.spd", 772 records of 1,024 pixels x 81
// single-precision reflectances. The measurement windows keep pixels 0..579 and values 0..28
// (420..700 nm) of each record. A file is streamed record by record through one buffer.

#include <functional>
#include <string>
#include <string_view>

namespace core {

inline constexpr int kLctfRecords = 772;
inline constexpr int kLctfPixels = 1024;
inline constexpr int kLctfValues = 81;
inline constexpr std::size_t kLctfRecordBytes = kLctfPixels * kLctfValues * 4;  // 331,776
inline constexpr int kLctfKeptPixels = 580;
inline constexpr int kLctfKeptBands = 29;  // 420 .. 700 nm

using LctfRecord = float[kLctfKeptPixels][kLctfKeptBands];

enum class LctfReadResult { kDone, kCannotOpen, kSeekFailed, kReadFailed, kCancelled };

// The chosen path cut at the first ".spi" among its first 124 characters (the whole path
// when there is none).
std::string LctfBaseName(std::string_view spi_path);
// "<base>-<angle + 1>.spd".
std::string LctfAngleFilePath(std::string_view base, int angle);
// The angle files a MeasureType carries: 2 for 5 and 7, 3 for 6 and 8, none otherwise.
int LctfAngleFileCount(int measure_type);

// Reads records 0..771 of the file at `path` in order and hands each to `record`, which
// answers false to stop (kCancelled).
LctfReadResult ReadLctfAngleFile(std::string_view path,
                                 const std::function<bool(int record, const LctfRecord& values)>& record);

}  // namespace core
