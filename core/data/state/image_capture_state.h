#pragma once
// Program-wide words of the image-capture viewer, kept between openings. User-interface thread.

#include <cstdint>
#include <string>

namespace core {

extern std::int32_t ImageDisplayKind;  // 0..12, the graph shown
extern std::int32_t ImageLoadState;    // 0 none, 1 from the sample-image path, 2 chosen, -1 cleared
extern std::int32_t ImageProcessView;  // 0 the image, 1..3 the mosaics
extern std::int32_t ImageBlockColumns, ImageBlockRows;
extern std::string ChosenImagePath;

}  // namespace core
