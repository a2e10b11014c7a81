#pragma once
// Typed handles to the controls of a dialog, reached by id (Dialog::GetDlgItem) or bound to
// a member by DDX_Control. Each is a Window with the operations of its kind; an operation of
// another kind, or on a control that does not exist, does nothing and answers the kind's
// error value (CB_ERR, LB_ERR, 0, an empty text).
//
// Notifications (handlers in the dialog's message map) follow the framework:
//  - edits: kChange on every change of the text, typed or set (SetWindowText); kKillFocus /
//    kSetFocus when the focus leaves / enters;
//  - buttons: kClicked; check boxes and radio buttons of the "auto" kinds change their check
//    before it, the manual kinds leave it to the handler;
//  - combo boxes: kSelChange when the user picks another item, kDropDown / kCloseUp around the
//    list, kEditChange when the user types into the edit part;
//  - list boxes (with LBS_NOTIFY only): kSelChange when the user changes the selection,
//    kDoubleClicked;
//  - scroll bars: OnHScroll / OnVScroll with the scroll code and this bar. A scroll bar never
//    moves itself: the handler sets its position;
//  - sliders (trackbars) move themselves and send OnHScroll / OnVScroll with the TB_ codes;
//  - up-down controls move themselves (and a UDS_SETBUDDYINT buddy's text), then send
//    OnVScroll (OnHScroll with UDS_HORZ) with SB_THUMBPOSITION and SB_ENDSCROLL;
//  - tab controls and tree views: kSelChange when the selection changes (tree views also for
//    SelectItem), trees also kDoubleClicked.
// None is sent for a change made by code unless said so.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/gfx/image.h"
#include "platform/ui/window.h"

namespace platform::ui {

class Static : public Window {
 public:
  Static() = default;
  explicit Static(const Window& w) : Window(w) {}
  // The picture of an SS_BITMAP static (drawn at its top-left, centred with SS_CENTERIMAGE);
  // like the framework, an SS_BITMAP static takes the picture's size.
  void SetBitmap(const gfx::Image& image);
  gfx::Image GetBitmap() const;
};

class Edit : public Window {
 public:
  Edit() = default;
  explicit Edit(const Window& w) : Window(w) {}
  void LimitText(int max_chars = 0);  // 0: no limit of its own
  int GetLimitText() const;
  void SetSel(int start, int end, bool no_scroll = false);  // (0, -1) selects all, (-1, ...) none
  void GetSel(int& start, int& end) const;
  void ReplaceSel(std::string_view text, bool can_undo = false);
  bool SetReadOnly(bool read_only = true);
  int GetLineCount() const;
  void Clear();  // deletes the selection
};

class Button : public Window {
 public:
  Button() = default;
  explicit Button(const Window& w) : Window(w) {}
  int GetCheck() const;  // BST_UNCHECKED, BST_CHECKED, BST_INDETERMINATE
  void SetCheck(int check);
  unsigned GetState() const;  // check state | BST_PUSHED | BST_FOCUS
  void SetState(bool highlight);
  std::uint32_t GetButtonStyle() const;
  // The picture of a BS_BITMAP push button.
  void SetBitmap(const gfx::Image& image);
  // A bitmap button: an owner-drawn button that draws its pictures itself (the default of
  // OnDrawItem): released, pressed, focused, disabled; missing ones fall back to released.
  bool LoadBitmaps(const gfx::Image& up, const gfx::Image& down = {}, const gfx::Image& focus = {},
                   const gfx::Image& disabled = {});
  // The same from the resource registry, by the button's text with "U", "D", "F" and "X"
  // appended ("TRI" loads "TRIU" and "TRID"); false when the released picture is missing.
  bool AutoLoad();
  // Resizes a bitmap button to its released picture.
  void SizeToContent();
};

class ComboBox : public Window {
 public:
  ComboBox() = default;
  explicit ComboBox(const Window& w) : Window(w) {}
  int AddString(std::string_view text);                // sorted in place with CBS_SORT; the item's index
  int InsertString(int index, std::string_view text);  // -1 appends; never sorted
  int DeleteString(int index);                         // the items left, or CB_ERR
  void ResetContent();
  int GetCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);                           // -1 clears; CB_ERR for an index out of range (and clears)
  int GetLBText(int index, std::string& text) const;  // its length, or CB_ERR
  std::string GetLBText(int index) const;
  int GetLBTextLen(int index) const;
  // Case-insensitive, from the item after `start` (-1: from the top), wrapping round.
  int FindString(int start, std::string_view prefix) const;
  int FindStringExact(int start, std::string_view text) const;
  int SelectString(int start, std::string_view prefix);
  int SetItemData(int index, std::uintptr_t data);
  std::uintptr_t GetItemData(int index) const;  // CB_ERR cast when out of range
  void ShowDropDown(bool show = true);
  bool GetDroppedState() const;
  bool LimitText(int max_chars);
  bool SetEditSel(int start, int end);
};

class ListBox : public Window {
 public:
  ListBox() = default;
  explicit ListBox(const Window& w) : Window(w) {}
  int AddString(std::string_view text);  // sorted in place with LBS_SORT
  int InsertString(int index, std::string_view text);
  int DeleteString(int index);
  void ResetContent();
  int GetCount() const;
  // Single selection lists: the selected item or LB_ERR. Multiple selection lists: the caret.
  int GetCurSel() const;
  int SetCurSel(int index);
  int GetText(int index, std::string& text) const;
  std::string GetText(int index) const;
  int GetTextLen(int index) const;
  int FindString(int start, std::string_view prefix) const;
  int FindStringExact(int start, std::string_view text) const;
  int SelectString(int start, std::string_view prefix);
  int SetItemData(int index, std::uintptr_t data);
  std::uintptr_t GetItemData(int index) const;
  // Multiple selection lists.
  int GetSel(int index) const;                // > 0 selected, 0 not, LB_ERR
  int SetSel(int index, bool select = true);  // index -1: every item
  int GetSelCount() const;
  std::vector<int> GetSelItems() const;
  int SelItemRange(bool select, int first, int last);
  int GetTopIndex() const;
  int SetTopIndex(int index);
};

struct ScrollInfo {
  unsigned fMask = SIF_ALL;
  int nMin = 0;
  int nMax = 0;
  unsigned nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};

class ScrollBar : public Window {
 public:
  ScrollBar() = default;
  explicit ScrollBar(const Window& w) : Window(w) {}
  void SetScrollRange(int min, int max, bool redraw = true);
  void GetScrollRange(int* min, int* max) const;
  int SetScrollPos(int pos, bool redraw = true);  // the previous position; clamped to the range
  int GetScrollPos() const;
  bool SetScrollInfo(const ScrollInfo& info, bool redraw = true);
  bool GetScrollInfo(ScrollInfo* info, unsigned mask = SIF_ALL) const;
  int GetScrollLimit() const;  // the largest position: max - max(page - 1, 0)
  bool EnableScrollBar(unsigned arrows = ESB_ENABLE_BOTH);
  void ShowScrollBar(bool show = true);
  bool IsVertical() const;
};

// Where a scroll-bar notification `code` (SB_...) moves a position now at `current`: one line,
// `page` lines, the thumb's `pos`, 0 or `last`; nullopt for a code that moves nothing.
std::optional<int> ScrollTarget(int code, int pos, int current, int page, int last);

class ProgressBar : public Window {
 public:
  ProgressBar() = default;
  explicit ProgressBar(const Window& w) : Window(w) {}
  void SetRange(int lower, int upper);  // the default range is 0..100
  void SetRange32(int lower, int upper) { SetRange(lower, upper); }
  void GetRange(int& lower, int& upper) const;
  int SetPos(int pos);  // the previous position; clamped to the range
  int GetPos() const;
  int OffsetPos(int delta);
  int SetStep(int step);
  int StepIt();
  void SetBarColor(Color color);
};

class Slider : public Window {
 public:
  Slider() = default;
  explicit Slider(const Window& w) : Window(w) {}
  void SetRange(int min, int max, bool redraw = false);
  void SetRangeMin(int min, bool redraw = false);
  void SetRangeMax(int max, bool redraw = false);
  int GetRangeMin() const;
  int GetRangeMax() const;
  void SetPos(int pos);
  int GetPos() const;
  int SetPageSize(int size);
  int SetLineSize(int size);
  void SetTicFreq(int freq);
};

class UpDown : public Window {
 public:
  UpDown() = default;
  explicit UpDown(const Window& w) : Window(w) {}
  void SetRange(int lower, int upper);  // the default is 100..0, as the framework's
  void GetRange(int& lower, int& upper) const;
  int SetPos(int pos);  // the previous position
  int GetPos() const;
  Window SetBuddy(Window buddy);  // the previous buddy
  Window GetBuddy() const;
};

class TabCtrl : public Window {
 public:
  TabCtrl() = default;
  explicit TabCtrl(const Window& w) : Window(w) {}
  int InsertItem(int index, std::string_view text);  // the new item's index
  bool DeleteItem(int index);
  bool DeleteAllItems();
  int GetItemCount() const;
  int GetCurSel() const;
  int SetCurSel(int index);  // the previous selection
  std::string GetItemText(int index) const;
  // The display area for a window rectangle (larger false), or the reverse.
  void AdjustRect(bool larger, Rect* rect) const;
};

// Items of a tree view: 0 is none; the special places of InsertItem are TVI_ROOT, TVI_FIRST,
// TVI_LAST and TVI_SORT.
using TreeItem = std::intptr_t;
constexpr TreeItem TVI_ROOT = -0x10000;
constexpr TreeItem TVI_FIRST = -0x0FFFF;
constexpr TreeItem TVI_LAST = -0x0FFFE;
constexpr TreeItem TVI_SORT = -0x0FFFD;

class TreeView : public Window {
 public:
  TreeView() = default;
  explicit TreeView(const Window& w) : Window(w) {}
  // Pictures by index for InsertItem's image arguments.
  void SetImageList(const std::vector<gfx::Image>& images);
  TreeItem InsertItem(std::string_view text, int image, int selected_image, TreeItem parent = TVI_ROOT,
                      TreeItem after = TVI_LAST);
  TreeItem InsertItem(std::string_view text, TreeItem parent = TVI_ROOT, TreeItem after = TVI_LAST) {
    return InsertItem(text, -1, -1, parent, after);
  }
  bool DeleteItem(TreeItem item);
  bool DeleteAllItems();
  unsigned GetCount() const;
  std::string GetItemText(TreeItem item) const;
  bool SetItemText(TreeItem item, std::string_view text);
  bool SetItemData(TreeItem item, std::uintptr_t data);
  std::uintptr_t GetItemData(TreeItem item) const;
  TreeItem GetSelectedItem() const;
  bool SelectItem(TreeItem item);  // sends kSelChange when the selection changes
  bool Expand(TreeItem item, unsigned code);
  TreeItem GetRootItem() const;
  TreeItem GetParentItem(TreeItem item) const;
  TreeItem GetChildItem(TreeItem item) const;
  TreeItem GetNextSiblingItem(TreeItem item) const;
  TreeItem GetPrevSiblingItem(TreeItem item) const;
  bool ItemHasChildren(TreeItem item) const;
};

}  // namespace platform::ui
