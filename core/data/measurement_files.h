#pragma once
// Small file routines of the measurement, simulation and colour-difference dialogs: the
// measured-data file (19,404-byte records), its ".tld" tolerance file, the convert-rule
// file and the per-pixel L*a*b* images of an image-based goniometric measurement (read and
// written by core/colour/measurement_image_file.h, which converts them to XYZ).

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace core {

// Record n of the measured-data file `path` through MeasureDataSetRecordBuffer: op 0 read,
// 1 write into the existing file, 2 count (the result), 3 set the length to n records,
// 4 count when the file exists, else create it empty and return 0. Ops 0, 1, 3: 0 on
// success. -1 after a message on every failure; another op returns 0.
std::int32_t AccessMdFile(std::string_view path, int op, std::int64_t n);

// The tolerance file beside a measurement file: its name with the extension after the
// last '.' of the file name replaced by "tld", or ".tld" appended when the file name has
// no extension. Empty when `path` names no file.
std::string TolerancePath(std::string_view path);

// op 0 reads the 900 bytes at 0 into ToleranceEditBuffer, op 1 writes the buffer into the
// existing file, op 2 creates the file when missing and writes the buffer. 0 or -1.
std::int32_t AccessTldFile(std::string_view path, int op);

// op 0 reads rule n (0..99) of the convert-rule file into ConvertRuleRecordBuffer and its
// name into ConvertRuleNames[n]; op 1 puts ConvertRuleNames[n] into the record's first 64
// bytes and writes the buffer as rule n. 0 or -1 after a message; another op returns 0.
std::int32_t AccessConvertRule(int op, int n);

// The measurement images of a sample: per image 720 rows of 520 pixels of L*, a*, b*.
inline constexpr int kMeasureImageRows = 720;
inline constexpr int kMeasureImageColumns = 520;
inline constexpr std::size_t kMeasureImageRowSize = kMeasureImageColumns * 3 * 4;  // 6,240
using MeasurementImage = float[kMeasureImageRows][kMeasureImageColumns][3];
extern MeasurementImage MeasurementImageTable[3];
extern MeasurementImage MeasurementImageXyzTable[3];

// The number of images the MeasureType carries: 3 for 6 and 8, 2 for 5 and 7, else 0.
int MeasurementImageCount();

}  // namespace core
