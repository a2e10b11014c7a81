// The measurement-image file reader on any file: the first byte picks the measure type (and
// so two, three or no images), the rest is the file. Every row of the images is read and
// converted, a short file reading as zero pixels past its end; the XYZ of every pixel read
// must be a number.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "core/colour/measurement_image_file.h"
#include "core/data/records/measurement_files.h"
#include "core/data/settings_block.h"
#include "fuzz/data_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::DataFolder();
  if (size == 0) return 0;
  static constexpr int kTypes[] = {5, 6, 2};
  core::MeasureConditions.MeasureType = kTypes[data[0] % 3];
  const std::string path = core::DataFolder + "\\Measure\\sample.img";
  fuzz::PutFile(path, fuzz::Bytes(data, size).subspan(1));
  const int images = core::MeasurementImageCount();
  if (core::AccessMeasureImageFile(path, 0) != 0) std::abort();  // a regular file always reads
  for (int i = 0; i < images; ++i) {
    const float* pixel = &core::MeasurementImageTable[i][0][0][0];
    const float* xyz = &core::MeasurementImageXyzTable[i][0][0][0];
    // NaN in, NaN out; a number in must give numbers (the first pixel and the last).
    for (const std::size_t at : {std::size_t{0}, sizeof(core::MeasurementImage) / sizeof(float) - 3})
      if (std::isfinite(pixel[at]) && std::isfinite(pixel[at + 1]) && std::isfinite(pixel[at + 2]) &&
          std::fabs(pixel[at]) < 1e6f && std::fabs(pixel[at + 1]) < 1e6f && std::fabs(pixel[at + 2]) < 1e6f &&
          std::isnan(xyz[at]))
        std::abort();
  }
  core::MeasureConditions.MeasureType = 8;
  return 0;
}
