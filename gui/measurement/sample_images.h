#pragma once
// The sample images of a measurement in the image pane of the measurement windows: the pictures
// of image holders 1..5 arranged by MeasureType, each a centre crop of its picture, with a
// caption line above them. Both measurement windows share the painter; each has its own layout.

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui::measurement {

// One window's sizes and captions for MeasureType 1..8 (index 0 and any other type show
// nothing). The pictures sit in a block of equal cells centred in the pane: MeasureType 1 and
// 2 one picture, 3 and 4 a 2 x 2 block, 5 and 7 two and 6 and 8 three side by side.
struct SampleImageLayout {
  struct Type {
    // The cell; for MeasureType 2 the largest part of the one picture shown (a smaller picture
    // is shown whole).
    int cell_width = 0, cell_height = 0;
    // Empty: the path of the picture last loaded or picked.
    std::string_view caption;
  };
  std::array<Type, 9> types{};
  // How far the block sits below the pane's centre.
  int shift_down = 0;
};

// The measurement window's layout.
extern const SampleImageLayout kMeasureSampleImages;
// The Vexa window's smaller layout, 10 pixels lower.
extern const SampleImageLayout kVexaSampleImages;

// Paints the pane of `size` black and the pictures of `holders` (holders 1..5 as index 0..4)
// whose state (`states`, as core::SampleImageState) is above 0, for `measure_type`.
// `path_text` is the caption of MeasureType 1 and 2, drawn only with its picture.
void DrawSampleImages(platform::gfx::Canvas& dc, platform::gfx::Size size, const SampleImageLayout& layout,
                      int measure_type, std::span<const platform::gfx::Image, 5> holders,
                      std::span<const std::int32_t, 5> states, std::string_view path_text);

}  // namespace gui::measurement
