#pragma once
// HRW_Master: the touch edition's modal base-paint master list, a member of the category
// pickers' family (gui/pickers/category_list.h builds and sorts its lists, and
// ComputeCategoryRow gives each row's colours, computed once per entry while the dialog is
// open). Its face is its own: a background picture, ten rows of 68.4 pixels, a custom scroll
// bar with a thumb picture, five category squares, and hit areas in client pixels.
//
// Caller protocol (core::MasterPickerArgs): write the kind (0..3 a colorant category, 4 the
// works, 5 all bases) and run it; after IDOK the picked number and category (4 for a work)
// are in PickedNumber and PickedKind. Cancel writes neither. The kind word holds the kind
// shown last.

#include <cstdint>
#include <map>
#include <string>

#include "app/editions/touch/touch_rules.h"
#include "gui/pickers/category_picker.h"
#include "gui/pickers/image_cache.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace app::touch {

// The texture text of a colorant row: graininess and 15 degree sparkle of an effect colorant
// at its second level, or what a flop-control colorant changes between its first and fourth
// step; empty for the other categories.
std::string MasterTextureText(int category, int number);

inline constexpr int kMasterDialogId = 365;
inline constexpr int kMasterCanvasId = 2220;

class HRW_Master : public platform::ui::Dialog {
 public:
  explicit HRW_Master(platform::ui::Window parent = {});
  bool OnInitDialog() override;
  // Enter picks nothing: the callers read a pick after OK, and no row is chosen by keys.
  void OnOK() override {}
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void DrawList();
  void DrawHeader();
  void OnSortSeq();
  void OnSortName();
  void OnSortColor();
  void PickRow(int row);
  void OnItem(int id);  // the hidden row buttons, 1162 to 1171
  void SwitchCategory(int kind);
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  void OnMouseMove(unsigned flags, platform::ui::Point pt);
  bool OnMouseWheel(unsigned flags, short delta, platform::ui::Point pt);
  void OnTimer(std::uintptr_t id);

  int TopIndex() const;
  const MasterTrack& Track() const { return track_; }
  // How many rows' colours were computed since the dialog opened (each entry once).
  int ComputedRows() const { return static_cast<int>(rows_.size()); }

 private:
  void Initialise();
  void ScrollTo(int top_index);
  const gui::pickers::CategoryRowColours& RowColours(int entry);
  void DrawRow(platform::gfx::Canvas& dc, int row);

  platform::gfx::Image back_, thumb_;
  MasterTrack track_;
  int drag_ = -1;
  int repeat_y_ = 0;
  std::map<int, gui::pickers::CategoryRowColours> rows_;  // by category x 1000 + number
  gui::pickers::ImageCache images_;
};

}  // namespace app::touch
