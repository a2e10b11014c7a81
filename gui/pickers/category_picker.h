#pragma once
// CZQMasterWpx: the tablet edition's ten-row category picker. A strip of category squares
// switches between the colorant categories and all bases; in edition 12 the face is a
// picture and every button a rectangle of it. Its rows show four colour columns, an
// eleven-step ladder of two-coat mixtures and two sample images for a colorant, or the target
// beside the trials of its first four history steps for a work; each row's colours are
// computed once per opening (the history is read into locals, never into the current work's).

#include <array>
#include <map>
#include <optional>
#include <string>

#include "gui/common/picture_face.h"
#include "gui/pickers/category_list.h"
#include "gui/pickers/picker_base.h"
#include "platform/gfx/image.h"

namespace gui::pickers {

inline constexpr int kCategoryPickerDialogId = 346;
inline constexpr int kCategoryStripId = 1172;

struct CategoryRowColours {
  bool has_data = false;
  int columns[8][5][3] = {};  // colorant rows use 4, work rows 8
  int ladder[11][5][3] = {};
};
// The colours of a row: colorant `number` of `category`, or work `number` for category 4.
CategoryRowColours ComputeCategoryRow(int category, int number);

class CZQMasterWpx : public PickerBase {
 public:
  explicit CZQMasterWpx(platform::ui::Window parent = {});
  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  const CategoryRowColours& RowColours(int entry);
  void SwitchCategory(int kind);

 protected:
  void PaintRows(platform::gfx::Canvas& dc, float row_height) override;
  void RowCommand(int row) override;
  void PaintStrip();
  void OnPaintWpx();
  void OnTimerWpx(std::uintptr_t id);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnRowDown(unsigned flags, platform::ui::Point pt);
  void OnRowDblClk(unsigned flags, platform::ui::Point pt);
  void OnSeqWpx();
  void OnNameWpx();
  void OnColorWpx();
  void OnVScrollWpx(int code, int pos, platform::ui::ScrollBar bar);
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window window, int code);

 private:
  void Rebuilt();
  const platform::gfx::Image* ImageOf(const std::string& path);
  PictureFace face_picture_;
  platform::gfx::Brush dialog_brush_, button_brush_;
  std::map<int, CategoryRowColours> rows_;  // by category × 1000 + number
  std::map<std::string, std::optional<platform::gfx::Image>> images_;
};

}  // namespace gui::pickers
