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

// Operations of AccessMdFile.
inline constexpr int kMdRead = 0;
inline constexpr int kMdWrite = 1;          // into the existing file
inline constexpr int kMdCount = 2;          // the count is the result
inline constexpr int kMdSetLength = 3;      // to n records
inline constexpr int kMdCountOrCreate = 4;  // count when the file exists, else create it empty and return 0

// Record n of the measured-data file `path` through MeasureDataSetRecordBuffer. Read, write
// and set length: 0 on success. -1 after a message on every failure; another op returns 0.
std::int32_t AccessMdFile(std::string_view path, int op, std::int64_t n);

// The tolerance file beside a measurement file: its name with the extension after the
// last '.' of the file name replaced by "tld", or ".tld" appended when the file name has
// no extension. Empty when `path` names no file or the name would be longer than
// kToleranceNameLimit characters.
inline constexpr std::size_t kToleranceNameLimit = 255;
std::string TolerancePath(std::string_view path);

// Operations of AccessTldFile.
inline constexpr int kTldRead = 0;    // the 900 bytes at 0 into ToleranceEditBuffer
inline constexpr int kTldWrite = 1;   // the buffer into the existing file
inline constexpr int kTldCreate = 2;  // the buffer, creating the file when missing

// The tolerance file beside `path`. 0, or -1 after a message; another op returns 0.
std::int32_t AccessTldFile(std::string_view path, int op);

// Operations of AccessConvertRule.
inline constexpr int kConvertRuleRead = 0;   // rule n into ConvertRuleRecordBuffer, its name into ConvertRuleNames[n]
inline constexpr int kConvertRuleWrite = 1;  // ConvertRuleNames[n] into the record's first 64 bytes, then as rule n

// Rule n (0..99) of the convert-rule file. 0 or -1 after a message; another op returns 0.
std::int32_t AccessConvertRule(int op, int n);

// The measurement images of a sample: per image 720 rows of 520 pixels of L*, a*, b*.
inline constexpr int kMeasureImageRows = 720;
inline constexpr int kMeasureImageColumns = 520;
inline constexpr std::size_t kMeasureImageRowSize = kMeasureImageColumns * 3 * 4;  // 6,240
using MeasurementImage = float[kMeasureImageRows][kMeasureImageColumns][3];
// The images of the sample file last read, and each pixel's X, Y, Z; written by the
// measurement-image file routine and the image measurement on the user-interface thread.
extern MeasurementImage MeasurementImageTable[3];
extern MeasurementImage MeasurementImageXyzTable[3];

// The number of images the MeasureType carries: 3 for 6 and 8, 2 for 5 and 7, else 0.
int MeasurementImageCount();

}  // namespace core
