#pragma once
// CZQMaster2: the ten-row picker of one colorant category with large swatches, the colorant's
// sample images and a 26-step ladder of predicted mixtures with a reference colorant. It
// keeps a list state of its own. A row's colour area (columns, images, ladder) is computed and
// drawn once per opening into an image of its own, laid out from the row's top pixel, and
// blitted at every repaint, scroll and sort of that opening: nothing changes the colorant
// tables or their image files while the modal picker is open, and a scroll step need not repeat
// 26 predictions and two image loads per row.

#include <array>
#include <map>
#include <optional>
#include <string>

#include "gui/pickers/image_cache.h"
#include "gui/pickers/picker_base.h"
#include "platform/gfx/image.h"

namespace gui::pickers {

inline constexpr int kColorantPickerDialogId = 179;

// The four colour columns and the ladder of one colorant row; `has_data` is false for a
// colorant whose first level panel is empty (it shows no columns, images or ladder).
struct ColorantRowColours {
  bool has_data = false;
  int columns[4][5][3] = {};
  int ladder[26][5][3] = {};
};
ColorantRowColours ComputeColorantRow(int kind, int colorant);

// The sample images a colorant row shows: file, x and width.
struct RowImage {
  std::string path;
  int x = 0, width = 0;
};
std::array<RowImage, 5> ColorantRowImages(int kind, int colorant, int& count);

class CZQMaster2 : public PickerBase {
 public:
  explicit CZQMaster2(platform::ui::Window parent = {});
  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  // The row colours of an entry, computed at its first paint in this opening.
  const ColorantRowColours& RowColours(int entry);

 protected:
  void PaintRows(platform::gfx::Canvas& dc, float row_height) override;
  void OnVScroll10(int code, int pos, platform::ui::ScrollBar bar);
  void OnHeading() {}

 private:
  void PaintRowArea(platform::gfx::Canvas& dc, int entry, int row, float row_height);
  std::array<std::optional<ColorantRowColours>, 100> rows_;
  ImageCache images_;
};

}  // namespace gui::pickers
