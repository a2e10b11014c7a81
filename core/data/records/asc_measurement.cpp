#include "core/data/records/asc_measurement.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string>

#include "core/data/sparkle_grade.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace core {

namespace {

constexpr std::size_t kLinePiece = 999;

enum Block { kNone = -1, kName = 6, kDate = 7, kInstrument = 8, kSparkle = 9 };

struct Key {
  std::string_view text;
  int block;
};
// Compared at the line start in this order; a later match replaces an earlier one, so
// "Geometrie=150" starts the 15-degree block as its first twelve characters say.
constexpr Key kKeys[] = {
    {"Geometrie=-15", 0},
    {"Geometrie=15", 1},
    {"Geometrie=25", 2},
    {"Geometrie=45", 3},
    {"Geometrie=75", 4},
    {"Geometrie=110", 5},
    {"Name=", kName},
    {"Datum=", kDate},
    {"InstrumentID=", kInstrument},
    {"Geometrie=9999", kSparkle},
};

struct SparkleRow {
  std::string_view label;
  int position;
};
// By meaning: the S_i rows first, then the S_a rows, then the graininess.
constexpr SparkleRow kSparkleRows[] = {
    {"R 390=", kTextureSi15}, {"R 400=", kTextureSi45}, {"R 410=", kTextureSi75}, {"R 420=", kTextureSa15},
    {"R 430=", kTextureSa45}, {"R 440=", kTextureSa75}, {"R 450=", kTextureG},
};

// The text up to its line end, at most 127 characters. A file written with bare line feeds
// ends its lines there too, so that no control character stays in the name, date or
// instrument text.
void CopyText(std::string_view text, char (&field)[kAscTextSize]) {
  const std::size_t end = text.find_first_of("\r\n");
  if (end != std::string_view::npos) text = text.substr(0, end);
  platform::text::CopyToField(text.substr(0, kAscTextSize - 1), field);
}

}  // namespace

void ParseAscMeasurement(std::string_view bytes, AscMeasurement& m) {
  int block = kNone;
  std::size_t at = 0;
  while (at < bytes.size()) {
    // A line keeps its line end; one longer than 999 characters comes in pieces.
    std::size_t end = bytes.find('\n', at);
    end = end == std::string_view::npos ? bytes.size() : end + 1;
    end = std::min(end, at + kLinePiece);
    const std::string_view line = bytes.substr(at, end - at);
    at = end;

    for (const Key& key : kKeys)
      if (line.substr(0, key.text.size()) == key.text) block = key.block;
    if (block == kName || block == kDate) {
      CopyText(line.substr(block == kName ? 5 : 6), m.Texts[block == kName ? 0 : 1]);
      block = kNone;
    } else if (block == kInstrument) {
      CopyText(line, m.Texts[2]);
      block = kNone;
    } else if (block >= 0 && block < kAscGeometries) {
      for (int b = 0; b < 31; ++b) {
        if (line.substr(0, 6) != platform::text::Format("R %3d=", 400 + 10 * b)) continue;
        m.Spectra[block][b] = platform::text::LeadingDouble(line.substr(6));
        if (block == 5 && b == 30) block = kNone;
        break;
      }
    } else if (block == kSparkle) {
      for (const SparkleRow& row : kSparkleRows)
        if (line.substr(0, 6) == row.label)
          m.Effects[row.position] = static_cast<float>(platform::text::LeadingDouble(line.substr(6)));
      if (line.substr(0, 6) == "R 450=") {
        m.Effects[kTextureSg15] = SparkleGradeFromSiSa(m.Effects[kTextureSi15], m.Effects[kTextureSa15]);
        m.Effects[kTextureSg45] = SparkleGradeFromSiSa(m.Effects[kTextureSi45], m.Effects[kTextureSa45]);
        m.Effects[kTextureSg75] = SparkleGradeFromSiSa(m.Effects[kTextureSi75], m.Effects[kTextureSa75]);
        m.SparkleRead = true;
        return;
      }
    }
  }
}

bool ReadAscMeasurementFile(std::string_view path, AscMeasurement& m) {
  std::ifstream in(platform::fs::HostPath(path), std::ios::binary);
  if (!in) return false;
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  ParseAscMeasurement(bytes, m);
  return true;
}

}  // namespace core
