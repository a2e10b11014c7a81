/*
 * Reads, fills and checks the fixed-position fields of the condition record. The getters parse
 * straight from the bytes, so ValidateConditions judges exactly what would stand in the file.
 */
#include "sensorlib/library/conditions.h"

#include "sensorlib/library/files.h"

namespace sensorlib {

int SensorConditions::AveragingCount() const { return ParseIntegerField(bytes.data(), 2); }

int SensorConditions::UvCode() const { return ParseIntegerField(bytes.data() + 5, 3); }

// Pads a short text with blanks and cuts a long one. There is no range check: offset + width must
// not exceed the 38 bytes.
void SensorConditions::SetField(int offset, const std::string& text, int width) {
  for (int i = 0; i < width; ++i) bytes[offset + i] = i < static_cast<int>(text.size()) ? text[i] : ' ';
}

std::string SensorConditions::Field(int offset, int width) const {
  std::string out;
  for (int i = 0; i < width && bytes[offset + i] != '\0'; ++i) out.push_back(bytes[offset + i]);
  return out;
}

int ValidateConditions(const SensorConditions& r) {
  const int count = r.AveragingCount();
  // "A0" parses as 0 like "00": both are refused.
  if (count < 1 || count > 99) return -2;
  const char mode = r.Mode();
  if (mode != '0' && mode != '1' && mode != '3' && mode != '4') return -2;
  if (r.Area() < '0' || r.Area() > '2') return -2;
  // Characters that are not digits are skipped by the parser, so "040" and " 40" both arrive here
  // as 40.
  switch (r.UvCode()) {
    case 40:
    case 42:
    case 140:
    case 141:
    case 142:
    case 143:
    case 999:
      break;
    default:
      return -2;
  }
  if (r.MeasureType() != '0' && r.MeasureType() != '1') return -2;
  if (r.UserCalibration() != '0' && r.UserCalibration() != '1') return -2;
  return 0;
}

}  // namespace sensorlib
