#pragma once
// The panels of the command-file list: a title, the formula in grams of a 1000 g batch (two
// blocks with a balance line for three-coat and candy colours), swatches, the target and the
// entry as flake pictures, the match indicator of the installation's style, the entry's
// texts and its sparkle class. In history mode steps 1 and 2 can show their amounts as
// differences from the previous step or from the adopted candidate.

#include <string>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/window.h"

namespace gui::candidates {

struct QdLine {
  int x = 0, y = 0;
  platform::gfx::Color colour = 0;
  std::string text;
  int font = 1;  // 0 title, 1 line, 2 small, 3 numeric
  bool transparent = false;
  int category = -1, id = -1;  // a colorant line's swatch
  double row = 0;
  int pitch = 0;
};

struct QdPanel {
  bool drawn = false;
  std::vector<QdLine> lines;
  // The indicator: a rating picture (index into WNS, W1S, W2S, W3S; -1 none) and a bar.
  int picture = -1;
  platform::gfx::Point picture_at{95, 407};
  bool bar = false;
  platform::gfx::Color bar_colour = 0;
  int bar_strips = 0, bar_left = 0;
};

// The rating pictures in the order the list loads them.
inline constexpr const char* kRatingPictures[4] = {"WNS.bmp", "W1S.bmp", "W2S.bmp", "W3S.bmp"};
int RatingPictureIndex(const char* file);

QdPanel CommandFilePanel(int e);
void PaintCommandFilePanel(platform::ui::Window panel, int e, const platform::gfx::Image (&ratings)[4]);

}  // namespace gui::candidates
