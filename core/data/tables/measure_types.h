#pragma once
// What each image variation (MeasureType 0..8) carries: its image angles, the picture views
// of a sample in slot order, the spectral-image measurement file and how many angle images
// that file (and an LCTF import) holds. And where each image kind of a sample goes in the
// measurement windows: its image holder and its entry of the result's image paths.

#include <span>
#include <vector>

namespace core {

inline constexpr int kMeasureTypeCount = 9;
// The view (and image kind) of the spectral-image measurement file, "_LAB".
inline constexpr int kMeasurementFileView = 7;

struct MeasureTypeRow {
  int image_angles;  // image angles 1..n are in use
  int view_count;    // picture views: base 0, "_M" 1, "_S15".."_S75" 2..4, "_C2" 5, "_C3" 6
  int views[4];
  bool measurement_file;  // also the spectral-image file, view kMeasurementFileView
  int angle_images;       // images of that file and angle files of an LCTF import
};

// The row of a type; any other value carries nothing.
const MeasureTypeRow& MeasureTypeOf(int measure_type);
// The picture views of a type, in slot order.
std::span<const int> MeasureTypeViews(int measure_type);
// The image kinds a type loads and stores: its picture views, then the measurement file.
std::vector<int> MeasureTypeKinds(int measure_type);

// Image kinds 0..9 in the measurement windows: the image holder (1..5) that shows the kind
// and the entry (1..4) of the result's image paths that names its file; 0 for none.
struct ImageKindPlace {
  int holder;
  int path_entry;
};
inline constexpr int kImageKindCount = 10;
ImageKindPlace ImageKindPlaceOf(int kind);

}  // namespace core
