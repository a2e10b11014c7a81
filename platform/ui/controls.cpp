/*
 * Implements the Win32-style control classes over a shared Node model that is mirrored into Qt
 * widgets. A method first resolves its window to a live node of the right kind, and a failed
 * lookup gives a neutral or error result. Setters change the node, bring indexes and positions
 * back into range, and then push the change out with a Sync or paint call, while most getters
 * answer from the node alone. Edit selections and line counts are the exception, since the Qt
 * widget holds them. List boxes and combo boxes share the item helpers at the top, and the tree
 * keeps its entries in a map keyed by handle, with ordered handle lists for roots and children.
 */
#include "platform/ui/controls.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "platform/gfx/resources.h"
#include "platform/text/text.h"
#include "platform/ui/detail.h"

namespace platform::ui {

using namespace detail;

namespace detail {

// Orders two strings byte by byte without regard to case, giving -1, 0 or 1. When one is a prefix
// of the other the shorter comes first: "ab" against "ABC" agrees on two bytes, then the sizes 2
// and 3 give -1. The casts to unsigned char are required, because tolower is undefined for
// negative values other than EOF.
int CompareItemText(std::string_view a, std::string_view b) {
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int x = std::tolower(static_cast<unsigned char>(a[i]));
    const int y = std::tolower(static_cast<unsigned char>(b[i]));
    if (x != y) return x < y ? -1 : 1;
  }
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return 0;
}

// Inserts into the node and returns the final index. With sort set, index is ignored and the item
// goes before the first greater one, so equal texts keep their order of arrival: "Mango" into
// "Apple", "pear" lands at 1. Without sort, a negative index appends, and an index above the count
// returns -1 and changes nothing.
int InsertListItem(Node& n, int index, std::string_view text, bool sort) {
  const int count = static_cast<int>(n.items.size());
  int at = index;
  if (sort) {
    at = count;
    for (int i = 0; i < count; ++i) {
      if (CompareItemText(n.items[static_cast<std::size_t>(i)].text, text) > 0) {
        at = i;
        break;
      }
    }
  } else if (at < 0 || at > count) {
    if (at > count) return -1;
    at = count;
  }
  n.items.insert(n.items.begin() + at, ListItem{std::string(text), 0, false});
  // The selection follows its item, not its index: with item 2 selected, an insert at 1 makes it
  // 3. No selection is -1 and stays so, since at is never negative here.
  if (n.cur_sel >= at) ++n.cur_sel;
  SyncListInsert(n, at);
  return at;
}

// Keeps cur_sel and the per-item flags in agreement; -1 matches no item and so clears every flag.
// The widget is not updated here, so the caller has to sync afterwards.
void SelectSingle(Node& n, int index) {
  n.cur_sel = index;
  for (std::size_t i = 0; i < n.items.size(); ++i) n.items[i].selected = static_cast<int>(i) == index;
}

}  // namespace detail

namespace {

// The gate that control methods pass before touching a node: it yields null for a dead node, a
// dialog or a control of another kind, so a wrongly bound handle does nothing. The returned
// shared_ptr also keeps the node in memory for the whole call, even if a notification closes the
// window meanwhile.
std::shared_ptr<Node> Of(const Window& w, std::initializer_list<ControlKind> kinds) {
  auto n = Access::NodeOf(w);
  if (!n || !n->alive || n->is_dialog) return nullptr;
  for (ControlKind k : kinds) {
    if (n->kind == k) return n;
  }
  return nullptr;
}

bool IsMulti(const Node& n) { return (n.style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
// The combo type is a value in the low two bits, not a set of flags, so it has to be masked and
// compared as a whole.
bool Editable(const Node& n) { return (n.style & 0x3) != CBS_DROPDOWNLIST; }

// Searches circularly, beginning after start and looking at start itself last: with three items
// and start 1 the order is 2, 0, 1. A start outside the list, such as -1, begins at item 0. Prefix
// and exact matching both ignore case; -1 means that no item matched.
int Find(const Node& n, int start, std::string_view text, bool exact) {
  const int count = static_cast<int>(n.items.size());
  if (count == 0) return -1;
  const int first = (start < 0 || start >= count) ? 0 : start + 1;
  for (int k = 0; k < count; ++k) {
    const int i = (first + k) % count;
    const std::string& t = n.items[static_cast<std::size_t>(i)].text;
    if (exact) {
      if (CompareItemText(t, text) == 0) return i;
    } else if (t.size() >= text.size() && CompareItemText(std::string_view(t).substr(0, text.size()), text) == 0) {
      return i;
    }
  }
  return -1;
}

// Returns the number of items left, or -1 for a bad index. Deleting the selected item leaves no
// selection, and a selection further down moves up with its item: with five items and 3 selected,
// deleting 1 selects 2 and returns 4.
int Delete(Node& n, int index) {
  if (index < 0 || index >= static_cast<int>(n.items.size())) return -1;
  n.items.erase(n.items.begin() + index);
  if (n.cur_sel == index)
    n.cur_sel = -1;
  else if (n.cur_sel > index)
    --n.cur_sel;
  SyncListDelete(n, index);
  return static_cast<int>(n.items.size());
}

// The selection and the top index are cleared together with the items, as both would otherwise
// point into a list that is now empty.
void Reset(Node& n) {
  n.items.clear();
  n.cur_sel = -1;
  n.top_index = 0;
  SyncWidget(n, Sync::kItems);
}

// The highest position the scroll box can reach, where the last page just fits: range 0 to 99 with
// page 10 gives 90. A page of 0 or 1 gives the full maximum, and a page longer than the range
// gives min.
int Limit(const ScrollState& s) { return std::max(s.min, s.max - std::max(s.page - 1, 0)); }

// std::clamp requires its lower bound not to exceed the upper one; Limit never returns less than
// min, so this holds even for a reversed range.
void Clamp(ScrollState& s) { s.pos = std::clamp(s.pos, s.min, Limit(s)); }

std::uint32_t StaticType(const Node& n) { return n.style & SS_TYPEMASK; }

// Removes an entry and its whole subtree, deepest entries first, and drops the selection if it lay
// inside. It does not touch the list that names the item in its parent or among the roots, so the
// caller must take the handle out of there itself.
void EraseTree(Node& n, TreeItem item) {
  auto it = n.tree.find(item);
  if (it == n.tree.end()) return;
  const auto children = it->second.children;
  for (TreeItem c : children) EraseTree(n, c);
  if (n.tree_sel == item) n.tree_sel = 0;
  n.tree.erase(item);
}

// Gives the ordered list that holds the children of parent, with 0 and TVI_ROOT both meaning the
// top level. An unknown parent gives null. The pointer leads into the node's own storage and must
// not be used after that parent has been erased.
std::vector<TreeItem>* Siblings(Node& n, TreeItem parent) {
  if (parent == 0 || parent == TVI_ROOT) return &n.tree_roots;
  auto it = n.tree.find(parent);
  return it == n.tree.end() ? nullptr : &it->second.children;
}

}  // namespace

// --- Static

void Static::SetBitmap(const gfx::Image& image) {
  auto n = Of(*this, {ControlKind::kPicture, ControlKind::kStatic});
  if (!n) return;
  n->bitmap = image;
  const bool bitmap_static = n->kind == ControlKind::kPicture || StaticType(*n) == SS_BITMAP;
  // A bitmap control takes the size of its image unless the image is to be centred in it. A null
  // image clears the picture but leaves the size alone, so the control does not shrink to nothing.
  if (bitmap_static && !(n->style & SS_CENTERIMAGE) && !image.IsNull()) {
    MoveWindow(n->rect.left, n->rect.top, image.Width(), image.Height());
  }
  RequestControlPaint(*n);
}

gfx::Image Static::GetBitmap() const {
  auto n = Of(*this, {ControlKind::kPicture, ControlKind::kStatic});
  return n ? n->bitmap : gfx::Image();
}

// --- Edit

void Edit::LimitText(int max_chars) {
  auto n = Of(*this, {ControlKind::kEdit});
  if (!n) return;
  // A stored 0 stands for no limit of its own, and negative arguments end up there too;
  // GetLimitText then reports 30000.
  n->limit_text = std::max(0, max_chars);
  SyncWidget(*n, Sync::kLimit);
}

int Edit::GetLimitText() const {
  auto n = Of(*this, {ControlKind::kEdit});
  if (!n) return 0;
  return n->limit_text > 0 ? n->limit_text : 30000;
}

void Edit::SetSel(int start, int end, bool) {
  auto n = Of(*this, {ControlKind::kEdit});
  if (n) SetQtEditSelection(*n, start, end);
}

void Edit::GetSel(int& start, int& end) const {
  // The outputs are zeroed first, so the caller gets an empty selection at 0 when there is no edit
  // control behind the window.
  start = end = 0;
  auto n = Of(*this, {ControlKind::kEdit});
  if (n) GetQtEditSelection(*n, start, end);
}

// The widget performs the edit and its resulting text is read back into the node. The parent is
// notified last, so that a handler asking for the text already gets the new one.
void Edit::ReplaceSel(std::string_view text, bool) {
  auto n = Of(*this, {ControlKind::kEdit});
  if (!n) return;
  ReplaceQtEditSelection(*n, text);
  n->text = QtEditText(*n);
  NotifyParent(*n, Notify::kChange);
}

bool Edit::SetReadOnly(bool read_only) { return ModifyStyle(read_only ? 0 : ES_READONLY, read_only ? ES_READONLY : 0); }

int Edit::GetLineCount() const {
  auto n = Of(*this, {ControlKind::kEdit});
  return n ? QtEditLineCount(*n) : 0;
}

// Acts on the current selection only, like the other edits made through ReplaceSel, and notifies
// the parent in the same way.
void Edit::Clear() { ReplaceSel(""); }

// --- Button

namespace {
// The kinds that Button methods accept. A new kind of button must be added here, or every lookup
// fails and its getters return their defaults.
constexpr std::initializer_list<ControlKind> kButtons = {
    ControlKind::kButton,       ControlKind::kDefButton, ControlKind::kOwnerDrawButton, ControlKind::kCheckBox,
    ControlKind::kAutoCheckBox, ControlKind::kRadio,     ControlKind::kAutoRadio,       ControlKind::kGroupBox};
}

int Button::GetCheck() const {
  auto n = Of(*this, kButtons);
  return n ? n->check : BST_UNCHECKED;
}

// Setting the value already held does nothing, which spares a widget update. An owner-drawn button
// needs a paint request as well, since its look comes from drawing code. The parent is not
// notified from here.
void Button::SetCheck(int check) {
  auto n = Of(*this, kButtons);
  if (!n || n->check == check) return;
  n->check = check;
  SyncWidget(*n, Sync::kCheck);
  if (n->kind == ControlKind::kOwnerDrawButton) RequestControlPaint(*n);
}

// Combines the check value with the pushed and focus bits, so a caller after the check state alone
// must mask the result or use GetCheck.
unsigned Button::GetState() const {
  auto n = Of(*this, kButtons);
  if (!n) return 0;
  unsigned s = static_cast<unsigned>(n->check);
  if (n->pushed) s |= BST_PUSHED;
  if (G().focus.lock() == n) s |= BST_FOCUS;
  return s;
}

void Button::SetState(bool highlight) {
  auto n = Of(*this, kButtons);
  if (!n || n->pushed == highlight) return;
  n->pushed = highlight;
  if (n->kind == ControlKind::kOwnerDrawButton) {
    // Tells the drawing code that the selected state is what changed; it has to be stored before
    // the paint is requested.
    n->draw_action = ODA_SELECT;
    RequestControlPaint(*n);
  }
}

// Rebuilds the type bits from the node's kind, because the kind, not the stored style, decides how
// the button behaves. The other style bits pass through unchanged, and kinds not listed get type
// 0, the plain push button.
std::uint32_t Button::GetButtonStyle() const {
  auto n = Of(*this, kButtons);
  if (!n) return 0;
  switch (n->kind) {
    case ControlKind::kDefButton:
      return (n->style & ~BS_TYPEMASK) | BS_DEFPUSHBUTTON;
    case ControlKind::kOwnerDrawButton:
      return (n->style & ~BS_TYPEMASK) | BS_OWNERDRAW;
    case ControlKind::kCheckBox:
      return (n->style & ~BS_TYPEMASK) | BS_CHECKBOX;
    case ControlKind::kAutoCheckBox: {
      const std::uint32_t t = n->style & BS_TYPEMASK;
      // Two-state and three-state boxes share one kind, so the stored type bits are still needed
      // to tell them apart.
      return (n->style & ~BS_TYPEMASK) | ((t == BS_AUTO3STATE || t == BS_3STATE) ? BS_AUTO3STATE : BS_AUTOCHECKBOX);
    }
    case ControlKind::kRadio:
      return (n->style & ~BS_TYPEMASK) | BS_RADIOBUTTON;
    case ControlKind::kAutoRadio:
      return (n->style & ~BS_TYPEMASK) | BS_AUTORADIOBUTTON;
    case ControlKind::kGroupBox:
      return (n->style & ~BS_TYPEMASK) | BS_GROUPBOX;
    default:
      return n->style & ~BS_TYPEMASK;
  }
}

void Button::SetBitmap(const gfx::Image& image) {
  auto n = Of(*this, kButtons);
  if (!n) return;
  n->bitmap = image;
  SyncWidget(*n, Sync::kBitmap);
}

// The slots are fixed as up, down, focus and disabled. Only the up image is required for success;
// the others may be null.
bool Button::LoadBitmaps(const gfx::Image& up, const gfx::Image& down, const gfx::Image& focus,
                         const gfx::Image& disabled) {
  auto n = Of(*this, kButtons);
  if (!n) return false;
  n->bitmaps[0] = up;
  n->bitmaps[1] = down;
  n->bitmaps[2] = focus;
  n->bitmaps[3] = disabled;
  n->bitmap_button = true;
  RequestControlPaint(*n);
  return !up.IsNull();
}

// Uses the button's text as the base name of its images: the text "OK" loads "OKU", "OKD", "OKF"
// and "OKX". A resource that cannot be loaded becomes a null image, and only a missing up image
// makes the call fail and skips the resize.
bool Button::AutoLoad() {
  auto n = Of(*this, kButtons);
  if (!n) return false;
  const std::string base = n->text;
  auto get = [&](const char* suffix) { return gfx::LoadResource(base + suffix).value_or(gfx::Image()); };
  const bool ok = LoadBitmaps(get("U"), get("D"), get("F"), get("X"));
  if (ok) SizeToContent();
  return ok;
}

// Takes the size from the up image, so LoadBitmaps has to come first; without that image the
// button keeps its size.
void Button::SizeToContent() {
  auto n = Of(*this, kButtons);
  if (!n || n->bitmaps[0].IsNull()) return;
  MoveWindow(n->rect.left, n->rect.top, n->bitmaps[0].Width(), n->bitmaps[0].Height());
}

// --- ComboBox

int ComboBox::AddString(std::string_view text) {
  auto n = Of(*this, {ControlKind::kComboBox});
  return n ? InsertListItem(*n, -1, text, (n->style & CBS_SORT) != 0) : CB_ERR;
}

// Never sorts, even in a box with the sort style, so mixing it with AddString can leave the list
// out of order.
int ComboBox::InsertString(int index, std::string_view text) {
  auto n = Of(*this, {ControlKind::kComboBox});
  return n ? InsertListItem(*n, index, text, false) : CB_ERR;
}

int ComboBox::DeleteString(int index) {
  auto n = Of(*this, {ControlKind::kComboBox});
  return n ? Delete(*n, index) : CB_ERR;
}

void ComboBox::ResetContent() {
  if (auto n = Of(*this, {ControlKind::kComboBox})) {
    Reset(*n);
    // Only an editable combo has text of its own that would outlive the items, so only there is it
    // cleared too.
    if (Editable(*n)) {
      n->text.clear();
      SyncWidget(*n, Sync::kText);
    }
  }
}

int ComboBox::GetCount() const {
  auto n = Of(*this, {ControlKind::kComboBox});
  return n ? static_cast<int>(n->items.size()) : CB_ERR;
}

int ComboBox::GetCurSel() const {
  auto n = Of(*this, {ControlKind::kComboBox});
  return n ? n->cur_sel : CB_ERR;
}

// An index out of range clears the selection and returns CB_ERR. Passing -1 to deselect therefore
// also returns CB_ERR, although it did its work. In an editable combo the edit text follows the
// selection and becomes empty when there is none.
int ComboBox::SetCurSel(int index) {
  auto n = Of(*this, {ControlKind::kComboBox});
  if (!n) return CB_ERR;
  const bool valid = index >= 0 && index < static_cast<int>(n->items.size());
  n->cur_sel = valid ? index : -1;
  if (Editable(*n)) n->text = valid ? n->items[static_cast<std::size_t>(index)].text : std::string();
  SyncWidget(*n, Sync::kSelection);
  return valid ? index : CB_ERR;
}

// Returns the length in bytes. On failure text is left as it was, which the two short forms below
// rely on: the string form then returns an empty string, and GetLBTextLen passes the error on.
int ComboBox::GetLBText(int index, std::string& text) const {
  auto n = Of(*this, {ControlKind::kComboBox});
  if (!n || index < 0 || index >= static_cast<int>(n->items.size())) return CB_ERR;
  text = n->items[static_cast<std::size_t>(index)].text;
  return static_cast<int>(text.size());
}

std::string ComboBox::GetLBText(int index) const {
  std::string t;
  GetLBText(index, t);
  return t;
}

int ComboBox::GetLBTextLen(int index) const {
  std::string t;
  return GetLBText(index, t);
}

int ComboBox::FindString(int start, std::string_view prefix) const {
  auto n = Of(*this, {ControlKind::kComboBox});
  return n ? Find(*n, start, prefix, false) : CB_ERR;
}

int ComboBox::FindStringExact(int start, std::string_view text) const {
  auto n = Of(*this, {ControlKind::kComboBox});
  return n ? Find(*n, start, text, true) : CB_ERR;
}

// When nothing matches, the present selection stays; SetCurSel is not called with -1, which would
// clear it.
int ComboBox::SelectString(int start, std::string_view prefix) {
  const int i = FindString(start, prefix);
  return i < 0 ? CB_ERR : SetCurSel(i);
}

int ComboBox::SetItemData(int index, std::uintptr_t data) {
  auto n = Of(*this, {ControlKind::kComboBox});
  if (!n || index < 0 || index >= static_cast<int>(n->items.size())) return CB_ERR;
  n->items[static_cast<std::size_t>(index)].data = data;
  return CB_OKAY;
}

// The error value is CB_ERR converted to an unsigned integer, so it cannot be told from an item
// that stores the same bits. Check the index against GetCount where that matters.
std::uintptr_t ComboBox::GetItemData(int index) const {
  auto n = Of(*this, {ControlKind::kComboBox});
  if (!n || index < 0 || index >= static_cast<int>(n->items.size())) return static_cast<std::uintptr_t>(CB_ERR);
  return n->items[static_cast<std::size_t>(index)].data;
}

void ComboBox::ShowDropDown(bool show) {
  auto n = Of(*this, {ControlKind::kComboBox});
  if (!n || n->dropped == show) return;
  n->dropped = show;
  SyncWidget(*n, Sync::kDropDown);
}

bool ComboBox::GetDroppedState() const {
  auto n = Of(*this, {ControlKind::kComboBox});
  return n && n->dropped;
}

bool ComboBox::LimitText(int max_chars) {
  auto n = Of(*this, {ControlKind::kComboBox});
  // A drop-down list has no edit field, so a limit or an edit selection is refused with false.
  if (!n || !Editable(*n)) return false;
  n->limit_text = std::max(0, max_chars);
  SyncWidget(*n, Sync::kLimit);
  return true;
}

bool ComboBox::SetEditSel(int start, int end) {
  auto n = Of(*this, {ControlKind::kComboBox});
  if (!n || !Editable(*n)) return false;
  SetQtEditSelection(*n, start, end);
  return true;
}

// --- ListBox

int ListBox::AddString(std::string_view text) {
  auto n = Of(*this, {ControlKind::kListBox});
  return n ? InsertListItem(*n, -1, text, (n->style & LBS_SORT) != 0) : LB_ERR;
}

int ListBox::InsertString(int index, std::string_view text) {
  auto n = Of(*this, {ControlKind::kListBox});
  return n ? InsertListItem(*n, index, text, false) : LB_ERR;
}

int ListBox::DeleteString(int index) {
  auto n = Of(*this, {ControlKind::kListBox});
  return n ? Delete(*n, index) : LB_ERR;
}

void ListBox::ResetContent() {
  if (auto n = Of(*this, {ControlKind::kListBox})) Reset(*n);
}

int ListBox::GetCount() const {
  auto n = Of(*this, {ControlKind::kListBox});
  return n ? static_cast<int>(n->items.size()) : LB_ERR;
}

// With multiple selection and no current item this gives 0, not LB_ERR, even for an empty list. A
// 0 from such a list is therefore no proof that item 0 is selected; GetSel tells that.
int ListBox::GetCurSel() const {
  auto n = Of(*this, {ControlKind::kListBox});
  if (!n) return LB_ERR;
  return n->cur_sel >= 0 ? n->cur_sel : (IsMulti(*n) ? 0 : LB_ERR);
}

// For single-selection lists only; multiple-selection ones use SetSel. Since SelectString ends
// here, it too returns LB_ERR on a multiple-selection list, even when the text was found. An index
// out of range clears the selection and returns LB_ERR.
int ListBox::SetCurSel(int index) {
  auto n = Of(*this, {ControlKind::kListBox});
  if (!n || IsMulti(*n)) return LB_ERR;
  const bool valid = index >= 0 && index < static_cast<int>(n->items.size());
  SelectSingle(*n, valid ? index : -1);
  SyncWidget(*n, Sync::kSelection);
  return valid ? index : LB_ERR;
}

int ListBox::GetText(int index, std::string& text) const {
  auto n = Of(*this, {ControlKind::kListBox});
  if (!n || index < 0 || index >= static_cast<int>(n->items.size())) return LB_ERR;
  text = n->items[static_cast<std::size_t>(index)].text;
  return static_cast<int>(text.size());
}

std::string ListBox::GetText(int index) const {
  std::string t;
  GetText(index, t);
  return t;
}

int ListBox::GetTextLen(int index) const {
  std::string t;
  return GetText(index, t);
}

int ListBox::FindString(int start, std::string_view prefix) const {
  auto n = Of(*this, {ControlKind::kListBox});
  return n ? Find(*n, start, prefix, false) : LB_ERR;
}

int ListBox::FindStringExact(int start, std::string_view text) const {
  auto n = Of(*this, {ControlKind::kListBox});
  return n ? Find(*n, start, text, true) : LB_ERR;
}

int ListBox::SelectString(int start, std::string_view prefix) {
  const int i = FindString(start, prefix);
  return i < 0 ? LB_ERR : SetCurSel(i);
}

int ListBox::SetItemData(int index, std::uintptr_t data) {
  auto n = Of(*this, {ControlKind::kListBox});
  if (!n || index < 0 || index >= static_cast<int>(n->items.size())) return LB_ERR;
  n->items[static_cast<std::size_t>(index)].data = data;
  return LB_OKAY;
}

std::uintptr_t ListBox::GetItemData(int index) const {
  auto n = Of(*this, {ControlKind::kListBox});
  if (!n || index < 0 || index >= static_cast<int>(n->items.size())) return static_cast<std::uintptr_t>(LB_ERR);
  return n->items[static_cast<std::size_t>(index)].data;
}

// The two modes keep the answer in different places: a single-selection list goes by cur_sel, a
// multiple-selection list by the flag of each item.
int ListBox::GetSel(int index) const {
  auto n = Of(*this, {ControlKind::kListBox});
  if (!n || index < 0 || index >= static_cast<int>(n->items.size())) return LB_ERR;
  if (!IsMulti(*n)) return index == n->cur_sel ? 1 : 0;
  return n->items[static_cast<std::size_t>(index)].selected ? 1 : 0;
}

int ListBox::SetSel(int index, bool select) {
  auto n = Of(*this, {ControlKind::kListBox});
  if (!n || !IsMulti(*n) || index < -1 || index >= static_cast<int>(n->items.size())) return LB_ERR;
  // Index -1 applies the choice to all items and leaves the current item where it is. A single
  // index also becomes the current item, even when it is being deselected.
  if (index == -1) {
    for (auto& it : n->items) it.selected = select;
  } else {
    n->items[static_cast<std::size_t>(index)].selected = select;
    n->cur_sel = index;
  }
  SyncWidget(*n, Sync::kSelection);
  return LB_OKAY;
}

int ListBox::GetSelCount() const {
  auto n = Of(*this, {ControlKind::kListBox});
  if (!n || !IsMulti(*n)) return LB_ERR;
  return static_cast<int>(
      std::count_if(n->items.begin(), n->items.end(), [](const ListItem& i) { return i.selected; }));
}

// Returns the indexes in ascending order and works in both modes; a single-selection list gives
// one index or none.
std::vector<int> ListBox::GetSelItems() const {
  std::vector<int> out;
  auto n = Of(*this, {ControlKind::kListBox});
  if (!n) return out;
  for (std::size_t i = 0; i < n->items.size(); ++i) {
    if (IsMulti(*n) ? n->items[i].selected : static_cast<int>(i) == n->cur_sel) out.push_back(static_cast<int>(i));
  }
  return out;
}

int ListBox::SelItemRange(bool select, int first, int last) {
  auto n = Of(*this, {ControlKind::kListBox});
  if (!n || !IsMulti(*n)) return LB_ERR;
  const int count = static_cast<int>(n->items.size());
  // The ends may come in either order and are cut to the list: in ten items, 12 and 7 cover 7 to
  // 9. The current item does not move.
  for (int i = std::max(0, std::min(first, last)); i <= std::max(first, last) && i < count; ++i) {
    n->items[static_cast<std::size_t>(i)].selected = select;
  }
  SyncWidget(*n, Sync::kSelection);
  return LB_OKAY;
}

int ListBox::GetTopIndex() const {
  auto n = Of(*this, {ControlKind::kListBox});
  return n ? n->top_index : LB_ERR;
}

int ListBox::SetTopIndex(int index) {
  auto n = Of(*this, {ControlKind::kListBox});
  // The bound is at least 1, so that setting index 0 succeeds on an empty list.
  if (!n || index < 0 || index >= std::max<int>(1, static_cast<int>(n->items.size()))) return LB_ERR;
  n->top_index = index;
  return LB_OKAY;
}

// --- ScrollBar

std::optional<int> ScrollTarget(int code, int pos, int current, int page, int last) {
  switch (code) {
    case SB_LINEUP:
      return current - 1;
    case SB_LINEDOWN:
      return current + 1;
    case SB_PAGEUP:
      return current - page;
    case SB_PAGEDOWN:
      return current + page;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK:
      return pos;
    case SB_TOP:
      return 0;
    case SB_BOTTOM:
      return last;
    default:
      return std::nullopt;
  }
}

void ScrollBar::SetScrollRange(int min, int max, bool) {
  auto n = Of(*this, {ControlKind::kScrollBar});
  if (!n) return;
  n->scroll.min = min;
  n->scroll.max = max;
  // A narrower range can leave the old position outside: with page 10, a change to 0 to 50 moves
  // position 45 to 41.
  Clamp(n->scroll);
  SyncWidget(*n, Sync::kScroll);
}

void ScrollBar::GetScrollRange(int* min, int* max) const {
  auto n = Of(*this, {ControlKind::kScrollBar});
  // Either pointer may be null when the caller wants only one of the bounds.
  if (min) *min = n ? n->scroll.min : 0;
  if (max) *max = n ? n->scroll.max : 0;
}

// Returns the position before the call. The new one is clamped to the scroll limit, not to the
// maximum, so GetScrollPos may show less than was asked for.
int ScrollBar::SetScrollPos(int pos, bool) {
  auto n = Of(*this, {ControlKind::kScrollBar});
  if (!n) return 0;
  const int before = n->scroll.pos;
  n->scroll.pos = pos;
  Clamp(n->scroll);
  SyncWidget(*n, Sync::kScroll);
  return before;
}

int ScrollBar::GetScrollPos() const {
  auto n = Of(*this, {ControlKind::kScrollBar});
  return n ? n->scroll.pos : 0;
}

// Changes only the fields named in the mask, and the order counts: the page is capped by the new
// range, and the position is clamped last, against both. Setting the position first would clamp it
// to the old limits.
bool ScrollBar::SetScrollInfo(const ScrollInfo& info, bool) {
  auto n = Of(*this, {ControlKind::kScrollBar});
  if (!n) return false;
  ScrollState& s = n->scroll;
  if (info.fMask & SIF_RANGE) {
    s.min = info.nMin;
    s.max = info.nMax;
  }
  // The page cannot exceed the number of positions: 500 over 0 to 99 becomes 100. The comparison
  // is made unsigned, so that a very large nPage is cut down before the conversion to int.
  if (info.fMask & SIF_PAGE)
    s.page = static_cast<int>(std::min<unsigned>(info.nPage, static_cast<unsigned>(std::max(0, s.max - s.min + 1))));
  if (info.fMask & SIF_POS) s.pos = info.nPos;
  Clamp(s);
  // There is something to scroll only if the limit lies above the minimum. Page 100 over 0 to 99
  // gives limit 0, so both arrows are disabled; without the flag they keep their state.
  const bool can_scroll = Limit(s) > s.min;
  if (info.fMask & SIF_DISABLENOSCROLL) s.disabled_arrows = can_scroll ? ESB_ENABLE_BOTH : ESB_DISABLE_BOTH;
  SyncWidget(*n, Sync::kScroll);
  return true;
}

bool ScrollBar::GetScrollInfo(ScrollInfo* info, unsigned mask) const {
  auto n = Of(*this, {ControlKind::kScrollBar});
  if (!n || !info) return false;
  // The mask passed in replaces the one in the structure, and fields not asked for keep what the
  // caller had in them.
  info->fMask = mask;
  if (mask & SIF_RANGE) {
    info->nMin = n->scroll.min;
    info->nMax = n->scroll.max;
  }
  if (mask & SIF_PAGE) info->nPage = static_cast<unsigned>(n->scroll.page);
  if (mask & SIF_POS) info->nPos = n->scroll.pos;
  // The tracking position has a meaning only during a drag; at other times the settled position
  // stands in for it.
  if (mask & SIF_TRACKPOS) info->nTrackPos = n->scroll.dragging ? n->scroll.track : n->scroll.pos;
  return true;
}

int ScrollBar::GetScrollLimit() const {
  auto n = Of(*this, {ControlKind::kScrollBar});
  return n ? Limit(n->scroll) : 0;
}

bool ScrollBar::EnableScrollBar(unsigned arrows) {
  auto n = Of(*this, {ControlKind::kScrollBar});
  if (!n) return false;
  n->scroll.disabled_arrows = arrows;
  SyncWidget(*n, Sync::kScroll);
  return true;
}

void ScrollBar::ShowScrollBar(bool show) { ShowWindow(show ? SW_SHOW : SW_HIDE); }

bool ScrollBar::IsVertical() const {
  auto n = Of(*this, {ControlKind::kScrollBar});
  return n && (n->style & SBS_VERT);
}

// --- ProgressBar

void ProgressBar::SetRange(int lower, int upper) {
  auto n = Of(*this, {ControlKind::kProgress});
  if (!n) return;
  n->lo = lower;
  n->hi = upper;
  // The bounds may be given in reverse, while std::clamp needs them in order, hence the min and
  // max. Position 80 under a new range of 50 to 0 becomes 50.
  n->pos = std::clamp(n->pos, std::min(lower, upper), std::max(lower, upper));
  SyncWidget(*n, Sync::kRange);
}

void ProgressBar::GetRange(int& lower, int& upper) const {
  auto n = Of(*this, {ControlKind::kProgress});
  lower = n ? n->lo : 0;
  upper = n ? n->hi : 0;
}

int ProgressBar::SetPos(int pos) {
  auto n = Of(*this, {ControlKind::kProgress});
  if (!n) return 0;
  const int before = n->pos;
  n->pos = std::clamp(pos, std::min(n->lo, n->hi), std::max(n->lo, n->hi));
  SyncWidget(*n, Sync::kRange);
  return before;
}

int ProgressBar::GetPos() const {
  auto n = Of(*this, {ControlKind::kProgress});
  return n ? n->pos : 0;
}

// Goes through SetPos, so the sum is clamped to the range and the result is the position before
// the move.
int ProgressBar::OffsetPos(int delta) {
  auto n = Of(*this, {ControlKind::kProgress});
  return n ? SetPos(n->pos + delta) : 0;
}

int ProgressBar::SetStep(int step) {
  auto n = Of(*this, {ControlKind::kProgress});
  if (!n) return 0;
  const int before = n->step;
  n->step = step;
  return before;
}

// Advances by the stored step and returns the position before it. Past the upper end the bar
// starts over with the excess: range 0 to 100, position 95 and step 10 make 105, which becomes 5.
int ProgressBar::StepIt() {
  auto n = Of(*this, {ControlKind::kProgress});
  if (!n) return 0;
  const int before = n->pos;
  int pos = n->pos + n->step;
  const int hi = std::max(n->lo, n->hi), lo = std::min(n->lo, n->hi);
  if (pos > hi) pos = lo + (pos - hi);  // starts over from the beginning
  // Catches what the restart does not: a negative step stops at the lower end, and a step longer
  // than the range cannot leave it.
  n->pos = std::clamp(pos, lo, hi);
  SyncWidget(*n, Sync::kRange);
  return before;
}

void ProgressBar::SetBarColor(Color) {}

// --- Slider

void Slider::SetRange(int min, int max, bool) {
  auto n = Of(*this, {ControlKind::kSlider});
  if (!n) return;
  n->lo = min;
  n->hi = max;
  n->pos = std::clamp(n->pos, std::min(min, max), std::max(min, max));
  SyncWidget(*n, Sync::kRange);
}

// Keeps the other bound and goes through SetRange, so the position is clamped again; SetRangeMax
// works the same way.
void Slider::SetRangeMin(int min, bool redraw) {
  auto n = Of(*this, {ControlKind::kSlider});
  if (n) SetRange(min, n->hi, redraw);
}

void Slider::SetRangeMax(int max, bool redraw) {
  auto n = Of(*this, {ControlKind::kSlider});
  if (n) SetRange(n->lo, max, redraw);
}

int Slider::GetRangeMin() const {
  auto n = Of(*this, {ControlKind::kSlider});
  return n ? n->lo : 0;
}

int Slider::GetRangeMax() const {
  auto n = Of(*this, {ControlKind::kSlider});
  return n ? n->hi : 0;
}

void Slider::SetPos(int pos) {
  auto n = Of(*this, {ControlKind::kSlider});
  if (!n) return;
  n->pos = std::clamp(pos, std::min(n->lo, n->hi), std::max(n->lo, n->hi));
  SyncWidget(*n, Sync::kRange);
}

int Slider::GetPos() const {
  auto n = Of(*this, {ControlKind::kSlider});
  return n ? n->pos : 0;
}

int Slider::SetPageSize(int size) {
  auto n = Of(*this, {ControlKind::kSlider});
  if (!n) return 0;
  const int before = n->page_size;
  n->page_size = size;
  SyncWidget(*n, Sync::kRange);
  return before;
}

int Slider::SetLineSize(int size) {
  auto n = Of(*this, {ControlKind::kSlider});
  if (!n) return 0;
  const int before = n->line_size;
  n->line_size = size;
  SyncWidget(*n, Sync::kRange);
  return before;
}

void Slider::SetTicFreq(int) {}

// --- UpDown

void UpDown::SetRange(int lower, int upper) {
  auto n = Of(*this, {ControlKind::kUpDown});
  if (!n) return;
  n->lo = lower;
  n->hi = upper;
}

void UpDown::GetRange(int& lower, int& upper) const {
  auto n = Of(*this, {ControlKind::kUpDown});
  lower = n ? n->lo : 0;
  upper = n ? n->hi : 0;
}

// With the buddy style set, the new position is also written as text into the buddy window,
// because GetPos reads it back from there.
int UpDown::SetPos(int pos) {
  auto n = Of(*this, {ControlKind::kUpDown});
  if (!n) return 0;
  // Must be read before the new position is stored, since it takes in whatever the user has typed
  // into the buddy.
  const int before = GetPos();
  n->pos = std::clamp(pos, std::min(n->lo, n->hi), std::max(n->lo, n->hi));
  if (n->style & UDS_SETBUDDYINT) {
    if (auto b = n->buddy.lock(); b && b->alive) Handle(b.get()).SetWindowText(std::to_string(n->pos));
  }
  return before;
}

// Although const, this refreshes the position held in the node. A buddy showing 150 under a range
// of 0 to 100 gives 100, while the buddy's own text stays as typed.
int UpDown::GetPos() const {
  auto n = Of(*this, {ControlKind::kUpDown});
  if (!n) return 0;
  if (n->style & UDS_SETBUDDYINT) {
    // The position is what the buddy shows.
    if (auto b = n->buddy.lock(); b && b->alive) {
      n->pos = std::clamp(text::LeadingInt(b->text), std::min(n->lo, n->hi), std::max(n->lo, n->hi));
    }
  }
  return n->pos;
}

// The link is weak and does not keep the buddy alive. That is why its users lock it and also test
// alive, as a node may still exist after its window is gone. Returns the previous buddy, or an
// empty window.
Window UpDown::SetBuddy(Window buddy) {
  auto n = Of(*this, {ControlKind::kUpDown});
  if (!n) return {};
  Window before = GetBuddy();
  n->buddy = Access::NodeOf(buddy);
  return before;
}

Window UpDown::GetBuddy() const {
  auto n = Of(*this, {ControlKind::kUpDown});
  if (!n) return {};
  auto b = n->buddy.lock();
  return b && b->alive ? Access::Make(b) : Window();
}

// --- TabCtrl

int TabCtrl::InsertItem(int index, std::string_view text) {
  auto n = Of(*this, {ControlKind::kTab});
  if (!n) return -1;
  const int count = static_cast<int>(n->tabs.size());
  // Unlike the list controls, an index out of range is moved to the nearest end, so a negative one
  // inserts in front.
  const int at = std::clamp(index, 0, count);
  n->tabs.insert(n->tabs.begin() + at, std::string(text));
  // Whenever no tab is selected, an insert selects tab 0, so the first tab added is selected at
  // once. Otherwise the selection follows its tab: with tab 1 selected, an insert at 0 makes it 2.
  if (n->tab_sel < 0)
    n->tab_sel = 0;
  else if (n->tab_sel >= at && count > 0)
    ++n->tab_sel;
  SyncWidget(*n, Sync::kTabs);
  return at;
}

bool TabCtrl::DeleteItem(int index) {
  auto n = Of(*this, {ControlKind::kTab});
  if (!n || index < 0 || index >= static_cast<int>(n->tabs.size())) return false;
  n->tabs.erase(n->tabs.begin() + index);
  // Deleting the selected tab leaves none selected, and no neighbour takes its place; the caller
  // picks the next one with SetCurSel.
  if (n->tab_sel == index)
    n->tab_sel = -1;
  else if (n->tab_sel > index)
    --n->tab_sel;
  SyncWidget(*n, Sync::kTabs);
  return true;
}

bool TabCtrl::DeleteAllItems() {
  auto n = Of(*this, {ControlKind::kTab});
  if (!n) return false;
  n->tabs.clear();
  n->tab_sel = -1;
  SyncWidget(*n, Sync::kTabs);
  return true;
}

int TabCtrl::GetItemCount() const {
  auto n = Of(*this, {ControlKind::kTab});
  return n ? static_cast<int>(n->tabs.size()) : 0;
}

int TabCtrl::GetCurSel() const {
  auto n = Of(*this, {ControlKind::kTab});
  return n ? n->tab_sel : -1;
}

// Returns the tab selected before. A result of -1 means either a bad index, with nothing changed,
// or that no tab had been selected.
int TabCtrl::SetCurSel(int index) {
  auto n = Of(*this, {ControlKind::kTab});
  if (!n || index < 0 || index >= static_cast<int>(n->tabs.size())) return -1;
  const int before = n->tab_sel;
  n->tab_sel = index;
  SyncWidget(*n, Sync::kTabs);
  return before;
}

std::string TabCtrl::GetItemText(int index) const {
  auto n = Of(*this, {ControlKind::kTab});
  if (!n || index < 0 || index >= static_cast<int>(n->tabs.size())) return {};
  return n->tabs[static_cast<std::size_t>(index)];
}

// Converts between the whole control and the page area inside it, and the two directions cancel
// out. With a header of 21, the rectangle 0, 0, 200, 150 shrinks to 2, 23, 198, 148, and larger
// turns that back into the first.
void TabCtrl::AdjustRect(bool larger, Rect* rect) const {
  auto n = Of(*this, {ControlKind::kTab});
  if (!n || !rect) return;
  // A font height can be negative, as in LOGFONT, so its size is taken: -11 gives a header of 21.
  const int header = std::abs(FontOf(*n).height) + 10;
  if (larger)
    *rect = {rect->left - 2, rect->top - header - 2, rect->right + 2, rect->bottom + 2};
  else
    *rect = {rect->left + 2, rect->top + header + 2, rect->right - 2, rect->bottom - 2};
}

// --- TreeView

void TreeView::SetImageList(const std::vector<gfx::Image>& images) {
  auto n = Of(*this, {ControlKind::kTree});
  if (!n) return;
  n->tree_images = images;
  SyncWidget(*n, Sync::kTree);
}

// Adds an entry and returns its new handle, or 0 on failure. The parent is looked up before a
// handle is drawn, so an unknown parent leaves the tree unchanged. Handles come from a counter
// that DeleteAllItems does not reset, so an old handle is not given to a new item after a clear.
TreeItem TreeView::InsertItem(std::string_view text, int image, int selected_image, TreeItem parent, TreeItem after) {
  auto n = Of(*this, {ControlKind::kTree});
  if (!n) return 0;
  if (parent == TVI_ROOT) parent = 0;
  std::vector<TreeItem>* siblings = Siblings(*n, parent);
  if (!siblings) return 0;
  const TreeItem h = n->next_tree_item++;
  TreeEntry e;
  e.handle = h;
  e.parent = parent;
  e.text = std::string(text);
  e.image = image;
  e.selected_image = selected_image;
  // The end is the default place; it also serves TVI_LAST and an after handle that is not among
  // these siblings.
  std::size_t at = siblings->size();
  if (after == TVI_FIRST) {
    at = 0;
  } else if (after == TVI_SORT) {
    for (std::size_t i = 0; i < siblings->size(); ++i) {
      // Stops only at a strictly greater text, so equal texts stay in order of insertion. The
      // siblings are taken to be sorted already; nothing here sorts them.
      if (CompareItemText(n->tree[(*siblings)[i]].text, text) > 0) {
        at = i;
        break;
      }
    }
  } else if (after != TVI_LAST) {
    auto it = std::find(siblings->begin(), siblings->end(), after);
    if (it != siblings->end()) at = static_cast<std::size_t>(it - siblings->begin()) + 1;
  }
  // The siblings pointer is used once more after this insertion, so the map must keep references
  // to its entries valid when it grows.
  n->tree[h] = std::move(e);
  siblings->insert(siblings->begin() + static_cast<std::ptrdiff_t>(at), h);
  SyncWidget(*n, Sync::kTree);
  return h;
}

bool TreeView::DeleteItem(TreeItem item) {
  auto n = Of(*this, {ControlKind::kTree});
  if (!n) return false;
  // Both 0 and TVI_ROOT clear the whole tree, so a handle of 0 from a failed insert or lookup must
  // not be passed on here.
  if (item == TVI_ROOT || item == 0) return DeleteAllItems();
  auto it = n->tree.find(item);
  if (it == n->tree.end()) return false;
  // The handle leaves its parent's list while the entry still exists to name that parent;
  // EraseTree then removes the entry and its descendants. The iterator is not valid after that.
  if (auto* siblings = Siblings(*n, it->second.parent)) {
    siblings->erase(std::remove(siblings->begin(), siblings->end(), item), siblings->end());
  }
  EraseTree(*n, item);
  SyncWidget(*n, Sync::kTree);
  return true;
}

bool TreeView::DeleteAllItems() {
  auto n = Of(*this, {ControlKind::kTree});
  if (!n) return false;
  n->tree.clear();
  n->tree_roots.clear();
  n->tree_sel = 0;
  SyncWidget(*n, Sync::kTree);
  return true;
}

unsigned TreeView::GetCount() const {
  auto n = Of(*this, {ControlKind::kTree});
  return n ? static_cast<unsigned>(n->tree.size()) : 0;
}

std::string TreeView::GetItemText(TreeItem item) const {
  auto n = Of(*this, {ControlKind::kTree});
  if (!n) return {};
  auto it = n->tree.find(item);
  return it == n->tree.end() ? std::string() : it->second.text;
}

// Changes the text in place; an item inserted with TVI_SORT is not moved to fit its new text.
bool TreeView::SetItemText(TreeItem item, std::string_view text) {
  auto n = Of(*this, {ControlKind::kTree});
  if (!n) return false;
  auto it = n->tree.find(item);
  if (it == n->tree.end()) return false;
  it->second.text = std::string(text);
  SyncWidget(*n, Sync::kTree);
  return true;
}

bool TreeView::SetItemData(TreeItem item, std::uintptr_t data) {
  auto n = Of(*this, {ControlKind::kTree});
  if (!n) return false;
  auto it = n->tree.find(item);
  if (it == n->tree.end()) return false;
  it->second.data = data;
  return true;
}

std::uintptr_t TreeView::GetItemData(TreeItem item) const {
  auto n = Of(*this, {ControlKind::kTree});
  if (!n) return 0;
  auto it = n->tree.find(item);
  return it == n->tree.end() ? 0 : it->second.data;
}

TreeItem TreeView::GetSelectedItem() const {
  auto n = Of(*this, {ControlKind::kTree});
  return n ? n->tree_sel : 0;
}

// Item 0 clears the selection, and an unknown handle is refused. Choosing the selected item again
// succeeds without a notification, which also stops a handler that selects the same item from
// looping. Otherwise the parent hears of it after the node has changed.
bool TreeView::SelectItem(TreeItem item) {
  auto n = Of(*this, {ControlKind::kTree});
  if (!n || (item != 0 && !n->tree.count(item))) return false;
  if (n->tree_sel == item) return true;
  n->tree_sel = item;
  SyncWidget(*n, Sync::kTree);
  NotifyParent(*n, Notify::kSelChange);
  return true;
}

bool TreeView::Expand(TreeItem item, unsigned code) {
  auto n = Of(*this, {ControlKind::kTree});
  if (!n) return false;
  auto it = n->tree.find(item);
  if (it == n->tree.end()) return false;
  bool& e = it->second.expanded;
  // Any code other than expand and collapse flips the present state.
  e = code == TVE_EXPAND ? true : code == TVE_COLLAPSE ? false : !e;
  SyncWidget(*n, Sync::kTree);
  return true;
}

TreeItem TreeView::GetRootItem() const {
  auto n = Of(*this, {ControlKind::kTree});
  return n && !n->tree_roots.empty() ? n->tree_roots.front() : 0;
}

TreeItem TreeView::GetParentItem(TreeItem item) const {
  auto n = Of(*this, {ControlKind::kTree});
  if (!n) return 0;
  auto it = n->tree.find(item);
  return it == n->tree.end() ? 0 : it->second.parent;
}

// Gives the first child only; the rest follow through GetNextSiblingItem until it returns 0. The
// top level starts from GetRootItem instead.
TreeItem TreeView::GetChildItem(TreeItem item) const {
  auto n = Of(*this, {ControlKind::kTree});
  if (!n) return 0;
  auto it = n->tree.find(item);
  return it == n->tree.end() || it->second.children.empty() ? 0 : it->second.children.front();
}

namespace {
// Finds the item in its parent's ordered list and steps from there; leaving the list at either end
// gives 0. Among siblings 4, 7, 9, a step of +1 from 7 gives 9, and from 9 gives 0. Each call
// searches the list anew, so walking a long level takes quadratic time.
TreeItem Sibling(const Window& w, TreeItem item, int step) {
  auto n = Of(w, {ControlKind::kTree});
  if (!n) return 0;
  auto it = n->tree.find(item);
  if (it == n->tree.end()) return 0;
  const std::vector<TreeItem>* sib = Siblings(*n, it->second.parent);
  if (!sib) return 0;
  auto pos = std::find(sib->begin(), sib->end(), item);
  const std::ptrdiff_t i = (pos - sib->begin()) + step;
  return (i >= 0 && i < static_cast<std::ptrdiff_t>(sib->size())) ? (*sib)[static_cast<std::size_t>(i)] : 0;
}
}  // namespace

TreeItem TreeView::GetNextSiblingItem(TreeItem item) const { return Sibling(*this, item, +1); }
TreeItem TreeView::GetPrevSiblingItem(TreeItem item) const { return Sibling(*this, item, -1); }

bool TreeView::ItemHasChildren(TreeItem item) const { return GetChildItem(item) != 0; }

}  // namespace platform::ui
