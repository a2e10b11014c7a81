#pragma once
// The 38-byte condition record of the condition file, kept as the bytes of the file.

#include <array>
#include <cstdint>
#include <string>

namespace sensorlib {

struct SensorConditions {
  std::array<char, 38> bytes{};

  int AveragingCount() const;  // offsets 0-1 as an integer field
  char Mode() const { return bytes[2]; }
  char Area() const { return bytes[3]; }
  int UvCode() const;  // offsets 5-7
  char MeasureType() const { return bytes[8]; }
  std::string UnitId() const { return Field(9, 8); }
  std::string WhiteTileId() const { return Field(17, 8); }
  char UserCalibration() const { return bytes[25]; }

  void SetMode(char c) { bytes[2] = c; }
  void SetArea(char c) { bytes[3] = c; }
  void SetField(int offset, const std::string& text, int width);

  // The eight characters as they stand, a NUL ending them early.
  std::string Field(int offset, int width) const;
};

// 0 when the record may be written, -2 otherwise.
int ValidateConditions(const SensorConditions& record);

}  // namespace sensorlib
