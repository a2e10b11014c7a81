#include "core/data/state/colour_diff_state.h"

#include <memory>

namespace core {

std::int32_t ColorDiffToggles[8] = {};
std::int32_t ColorDiffVariant = 0;
std::int32_t ColorDiffAutoScale = 1;
std::int32_t ColorDiffScaleIndex = 0;
std::int32_t FirstShownGeometry = 0;
std::int32_t ShownImageIndex = 0;
std::int32_t SampleImageWidth = 0, SampleImageHeight = 0;

ColorDiffDataRecord& ColorDiffData() {
  static const std::unique_ptr<ColorDiffDataRecord> data = std::make_unique<ColorDiffDataRecord>();
  return *data;
}

TrendDataSetRecord& TrendDataSet() {
  static const std::unique_ptr<TrendDataSetRecord> data = std::make_unique<TrendDataSetRecord>();
  return *data;
}

void ResetColourDiffStateForTests() {
  for (std::int32_t& t : ColorDiffToggles) t = 0;
  ColorDiffVariant = 0;
  ColorDiffAutoScale = 1;
  ColorDiffScaleIndex = 0;
  FirstShownGeometry = ShownImageIndex = 0;
  SampleImageWidth = SampleImageHeight = 0;
}

}  // namespace core
