/*
 * Moves the measurement images between a file of fixed-size records and the in-memory table, one
 * pixel row per record, through one static row buffer that all calls share. A read also derives
 * each pixel's XYZ as its row arrives, so both tables advance together; a write leaves the XYZ
 * table untouched.
 */
#include "core/colour/measurement_image_file.h"

#include "core/colour/cielab.h"
#include "core/data/records/measurement_files.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"

namespace core {

using platform::fs::RecordFile;

std::int32_t AccessMeasureImageFile(std::string_view path, int op) {
  if (op != 0 && op != 1) return 0;
  const int images = MeasurementImageCount();
  RecordFile file;
  if (!file.Open(path, kMeasureImageRowSize, op == 0 ? RecordFile::Access::Read : RecordFile::Access::ReadWriteCreate))
    return -1;
  static std::uint8_t row[kMeasureImageRowSize];
  for (int i = 0; i < images; ++i)
    for (int j = 0; j < kMeasureImageRows; ++j) {
      // Images lie one after another, so row 5 of image 2 is record 2 * kMeasureImageRows + 5.
      const std::uint64_t index = static_cast<std::uint64_t>(i) * kMeasureImageRows + static_cast<std::uint64_t>(j);
      auto& pixels = MeasurementImageTable[i][j];
      if (op == 1) {
        platform::bytes::ByteWriter w(row);
        for (int x = 0; x < kMeasureImageColumns; ++x)
          for (int c = 0; c < 3; ++c) w.F32(static_cast<std::size_t>(x * 3 + c) * 4, pixels[x][c]);
        if (!file.Write(index, row)) return -1;
        continue;
      }
      // A failure here keeps the rows already read in both tables, while later rows still hold
      // their earlier values.
      if (file.Read(index, row) < 0) return -1;
      platform::bytes::ByteReader r(row);
      for (int x = 0; x < kMeasureImageColumns; ++x) {
        for (int c = 0; c < 3; ++c) pixels[x][c] = r.F32(static_cast<std::size_t>(x * 3 + c) * 4);
        ColourTriple xyz;
        LabToXYZ({pixels[x][0], pixels[x][1], pixels[x][2]}, xyz, kIlluminantCurrent, kObserverCurrent);
        for (int c = 0; c < 3; ++c) MeasurementImageXyzTable[i][j][x][c] = static_cast<float>(xyz[c]);
      }
    }
  return 0;
}

}  // namespace core
