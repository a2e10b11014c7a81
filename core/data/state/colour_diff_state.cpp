/*
 * Holds the difference viewers' display words as globals and their large data sets behind
 * accessors that allocate on first call. Two lookups turn a graph mode or a report type into one
 * list-view index, which also selects the entry of TrendItemsPerView.
 */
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

// make_unique value-initialises the record, so the image arrays without initialisers start at zero
// too.
ColorDiffDataRecord& ColorDiffData() {
  static const std::unique_ptr<ColorDiffDataRecord> data = std::make_unique<ColorDiffDataRecord>();
  return *data;
}

TrendDataSetRecord& TrendDataSet() {
  static const std::unique_ptr<TrendDataSetRecord> data = std::make_unique<TrendDataSetRecord>();
  return *data;
}

std::int32_t ColorDiff3Source = 0;

// Mode 12 gives 2; mode 10 is not listed and gives -1, so check the result before indexing.
int TrendListViewOfMode(int mode) {
  for (int v = 0; v < kTrendListViews; ++v)
    if (kTrendListModes[v] == mode) return v;
  return -1;
}

// Report 12 gives 3 where mode 12 gives 2: the two numberings overlap and must not be swapped.
int TrendListViewOfReport(int report_type) {
  for (int v = 0; v < kTrendListViews; ++v)
    if (kTrendListReports[v] == report_type) return v;
  return -1;
}

std::int32_t TrendItemsPerView[kTrendListViews] = {};

MultiAngleDataSetRecord& MultiAngleDataSet() {
  static const std::unique_ptr<MultiAngleDataSetRecord> data = std::make_unique<MultiAngleDataSetRecord>();
  return *data;
}

std::int32_t ColorDiff2CurrentRecord = 0;
std::int32_t ColorDiff2PageTop = 0;
std::int32_t ColorDiff2PageSize = 10;
std::int32_t ColorDiff2AngleSwitches[6] = {};
std::int32_t ColorDiff2LabLevel = 0;
std::int32_t ColorDiffChromaScaleIndex = 0;

// Automatic scaling returns to 1, not 0. The trend source, the multi-angle words and the three
// data sets keep their values.
void ResetColourDiffStateForTests() {
  for (std::int32_t& t : ColorDiffToggles) t = 0;
  ColorDiffVariant = 0;
  ColorDiffAutoScale = 1;
  ColorDiffScaleIndex = 0;
  FirstShownGeometry = ShownImageIndex = 0;
  SampleImageWidth = SampleImageHeight = 0;
  for (std::int32_t& n : TrendItemsPerView) n = 0;
}

}  // namespace core
