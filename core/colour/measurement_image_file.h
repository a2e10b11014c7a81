#pragma once
// The per-pixel L*a*b* images of an image-based goniometric measurement, read with their XYZ
// under the current illuminant and observer (the tables are in core/data/records/measurement_files.h).

#include <cstdint>
#include <string_view>

namespace core {

// op 0 reads the images into MeasurementImageTable and converts every pixel into
// MeasurementImageXyzTable; op 1 writes MeasurementImageTable, creating the file when
// missing. 0 or -1, silently; another op returns 0.
std::int32_t AccessMeasureImageFile(std::string_view path, int op);

}  // namespace core
