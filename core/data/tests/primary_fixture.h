#pragma once
// Builds primary-data records byte by byte from the record layouts, independent of the
// code under test, and stores them as record n of their files.

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "core/data/tests/data_test_support.h"

namespace core::testing {

struct RecordBytes {
  std::vector<std::uint8_t> b;
  explicit RecordBytes(std::size_t size) : b(size, 0) {}

  RecordBytes& F64(std::size_t o, double v) {
    std::uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) b.at(o + i) = static_cast<std::uint8_t>(bits >> (8 * i));
    return *this;
  }
  RecordBytes& F32(std::size_t o, float v) {
    std::uint32_t bits;
    std::memcpy(&bits, &v, 4);
    for (int i = 0; i < 4; ++i) b.at(o + i) = static_cast<std::uint8_t>(bits >> (8 * i));
    return *this;
  }
  RecordBytes& I32(std::size_t o, std::int32_t v) {
    for (int i = 0; i < 4; ++i) b.at(o + i) = static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i));
    return *this;
  }
  RecordBytes& I16(std::size_t o, std::int16_t v) {
    b.at(o) = static_cast<std::uint8_t>(v & 0xFF);
    b.at(o + 1) = static_cast<std::uint8_t>((static_cast<std::uint16_t>(v) >> 8) & 0xFF);
    return *this;
  }
  RecordBytes& Text(std::size_t o, const std::string& s) {
    std::memcpy(b.data() + o, s.data(), s.size());
    return *this;
  }
  // A spectral block (double[10][31]) whose value at (g, b) is base + g + b / 100.
  RecordBytes& Spectra(std::size_t o, double base) {
    for (std::size_t g = 0; g < 10; ++g)
      for (std::size_t k = 0; k < 31; ++k) F64(o + (g * 31 + k) * 8, base + static_cast<double>(g) + k / 100.0);
    return *this;
  }
};

// The value Spectra() stores at geometry g, band k.
inline double SpectrumValue(double base, int g, int k) { return base + g + k / 100.0; }

// Writes `record` as record n of `path`, creating the file and keeping other records.
inline void PutRecord(const std::string& path, std::uint64_t n, const RecordBytes& record) {
  std::filesystem::create_directories(platform::fs::HostPath(path).parent_path());
  platform::fs::RecordFile f;
  ASSERT_TRUE(f.Open(path, record.b.size(), platform::fs::RecordFile::Access::ReadWriteCreate));
  ASSERT_TRUE(f.Write(n, record.b));
}

}  // namespace core::testing
