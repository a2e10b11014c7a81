#include "core/data/tables/measure_types.h"

#include <array>

namespace core {
namespace {

constexpr MeasureTypeRow kNothing{0, 0, {}, false, 0};

constexpr std::array<MeasureTypeRow, kMeasureTypeCount> kRows{{
    kNothing,                        // 0 "Spectrum Only"
    {1, 1, {1}, false, 0},           // 1 + monocolour image
    {1, 1, {0}, false, 0},           // 2 + colour image
    {2, 4, {1, 2, 3, 4}, false, 0},  // 3 + monocolour and sparkle images
    {2, 4, {0, 2, 3, 4}, false, 0},  // 4 + colour and sparkle images
    {2, 2, {0, 5}, false, 2},        // 5 + double-angle colour image
    {3, 3, {0, 5, 6}, false, 3},     // 6 + triple-angle colour image
    {2, 2, {0, 5}, true, 2},         // 7 + double-angle spectral image
    {3, 3, {0, 5, 6}, true, 3},      // 8 + triple-angle spectral image
}};

// Kinds 8 and 9 are the instrument's image stores, which no holder shows.
constexpr std::array<ImageKindPlace, kImageKindCount> kPlaces{
    {{1, 1}, {1, 1}, {2, 2}, {3, 3}, {4, 4}, {4, 3}, {5, 4}, {0, 2}, {0, 0}, {0, 0}}};

}  // namespace

const MeasureTypeRow& MeasureTypeOf(int measure_type) {
  return measure_type >= 0 && measure_type < kMeasureTypeCount ? kRows[static_cast<std::size_t>(measure_type)]
                                                               : kNothing;
}

std::span<const int> MeasureTypeViews(int measure_type) {
  const MeasureTypeRow& row = MeasureTypeOf(measure_type);
  return {row.views, static_cast<std::size_t>(row.view_count)};
}

std::vector<int> MeasureTypeKinds(int measure_type) {
  const std::span<const int> views = MeasureTypeViews(measure_type);
  std::vector<int> kinds(views.begin(), views.end());
  if (MeasureTypeOf(measure_type).measurement_file) kinds.push_back(kMeasurementFileView);
  return kinds;
}

ImageKindPlace ImageKindPlaceOf(int kind) {
  return kind >= 0 && kind < kImageKindCount ? kPlaces[static_cast<std::size_t>(kind)] : ImageKindPlace{0, 0};
}

}  // namespace core
