#pragma once
// The two frames of the detail pop-up: the graph frame (item label, simulated flake images of
// standard and sample, their stored images, and a texture or colour graph) and the record
// text (formula with colour swatches, totals, header texts, history, batch size,
// self-learning mark and the colour table per geometry).

#include <string>
#include <vector>

#include "gui/database/detail_item_data.h"
#include "platform/gfx/image.h"
#include "platform/gfx/types.h"
#include "platform/ui/window.h"

namespace gui::database {

// The record text as lines and swatches; rows of 14 pixels (row r starts at y = 14 r).
struct DetailTextLine {
  int x;
  double row;
  platform::gfx::Color colour;
  std::string text;
};
struct DetailSwatch {
  int category, id;
  double row;
  int left, right;
};
struct DetailRecordText {
  std::vector<DetailTextLine> lines;
  std::vector<DetailSwatch> swatches;
  std::string wrapped_comment;  // a measured-data record's comment, word-wrapped in its box
};
DetailRecordText BuildDetailRecordText(const DetailItemData& data);
void PaintDetailRecordText(platform::ui::Window frame, const DetailItemData& data);

// What the graph frame draws besides the item: the loaded images of the eight slots (an
// image that failed to load is empty), the image variation and the graph variant (0 the
// texture graph, 1 the colour graph of the current work's target).
struct DetailGraphInput {
  const platform::gfx::Image* images = nullptr;  // eight
  int measure_type = 0;
  int toggle = 0;
};
void PaintDetailGraph(platform::ui::Window frame, const DetailItemData& data, const DetailGraphInput& input);

// The toggle area of the graph frame, in the pop-up's client pixels.
inline constexpr platform::gfx::Rect kDetailToggleArea{313, 25, 513, 128};

}  // namespace gui::database
