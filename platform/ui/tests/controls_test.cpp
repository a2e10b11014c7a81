// Controls reached by id: their operations and what they tell their dialog.

#include "platform/ui/controls.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/testkit/driver.h"
#include "platform/ui/dialog.h"
#include "platform/ui/user_input.h"

namespace ui = platform::ui;
namespace testkit = platform::testkit;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

constexpr ui::ControlTemplate kControls[] = {
    {1300, ControlKind::kComboBox, "", 5, 5, 80, 60, ui::CBS_DROPDOWNLIST | ui::CBS_SORT | ui::WS_TABSTOP},
    {1301, ControlKind::kComboBox, "", 5, 20, 80, 60, ui::CBS_DROPDOWN | ui::WS_TABSTOP},
    {1302, ControlKind::kListBox, "", 90, 5, 60, 40, ui::LBS_NOTIFY | ui::WS_TABSTOP},
    {1303, ControlKind::kListBox, "", 90, 50, 60, 40, ui::LBS_NOTIFY | ui::LBS_MULTIPLESEL},
    {1304, ControlKind::kListBox, "", 155, 5, 40, 30, 0},  // no LBS_NOTIFY
    {1310, ControlKind::kScrollBar, "", 5, 100, 100, 10, ui::SBS_HORZ},
    {1311, ControlKind::kScrollBar, "", 200, 5, 10, 80, ui::SBS_VERT},
    {1320, ControlKind::kAutoCheckBox, "Auto", 5, 115, 40, 10, ui::WS_TABSTOP},
    {1321, ControlKind::kCheckBox, "Manual", 50, 115, 40, 10, ui::WS_TABSTOP},
    {1322, ControlKind::kAutoRadio, "A", 5, 128, 30, 10, ui::WS_GROUP | ui::WS_TABSTOP},
    {1323, ControlKind::kAutoRadio, "B", 40, 128, 30, 10},
    {1324, ControlKind::kAutoRadio, "C", 75, 128, 30, 10},
    {1325, ControlKind::kAutoRadio, "Other group", 110, 128, 50, 10, ui::WS_GROUP},
    {1330, ControlKind::kEdit, "0", 5, 142, 30, 12, ui::WS_TABSTOP},
    {1331, ControlKind::kUpDown, "", 36, 142, 10, 12, ui::UDS_AUTOBUDDY | ui::UDS_SETBUDDYINT},
    {1332, ControlKind::kSlider, "", 50, 142, 80, 14, ui::TBS_HORZ},
    {1333, ControlKind::kProgress, "", 135, 142, 60, 10},
    {1340, ControlKind::kTab, "", 5, 160, 100, 30},
    {1341, ControlKind::kTree, "", 110, 160, 90, 40, ui::TVS_HASLINES},
    {1350, ControlKind::kOwnerDrawButton, "", 205, 100, 20, 20},
    {1351, ControlKind::kOwnerDrawButton, "TRI", 205, 125, 20, 20},
    {ui::IDCANCEL, ControlKind::kButton, "Cancel", 205, 180, 30, 14},
};
constexpr ui::DialogTemplate kTemplate{910,      "Controls", 240, 210, "MS Shell Dlg", 8, ui::WS_POPUP | ui::WS_CAPTION,
                                       kControls};

class ControlsDlg : public ui::Dialog {
 public:
  ControlsDlg() : Dialog(kTemplate) {}
  std::vector<std::string> log;
  bool move_bar = false;  // the scroll handler sets the position, as the framework's do

  void Note(const char* what, int id) { log.push_back(std::string(what) + " " + std::to_string(id)); }
  void OnSel(int id) { Note("sel", id); }
  void OnDbl(int id) { Note("dbl", id); }
  void OnClick(int id) { Note("click", id); }
  void OnEdit(int id) { Note("edit", id); }
  void OnScroll(int code, int pos, ui::ScrollBar bar) {
    log.push_back("scroll " + std::to_string(bar.GetDlgCtrlID()) + " " + std::to_string(code) + " " +
                  std::to_string(pos));
    if (move_bar && bar.GetDlgCtrlID() == 1310) {
      int p = bar.GetScrollPos();
      if (code == ui::SB_LINEDOWN) ++p;
      if (code == ui::SB_PAGEDOWN) p += 5;
      if (code == ui::SB_THUMBTRACK) p = pos;
      if (code == ui::SB_BOTTOM) p = 1000;
      bar.SetScrollPos(p);
    }
  }
  void OnDraw(int id, ui::DrawItemStruct& item) {
    if (id != 1350) {
      Dialog::OnDrawItem(id, item);  // the bitmap button draws itself
      return;
    }
    Note("draw", id);
    item.hDC->FillSolidRect(item.rcItem, (item.itemState & ui::ODS_FOCUS) ? gfx::RGB(0, 255, 0) : gfx::RGB(255, 0, 0));
  }

  const ui::MessageMap* GetMessageMap() const override {
    using M = ui::MessageMapOf<ControlsDlg>;
    static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                    {
                                        M::CommandRange(ui::Notify::kSelChange, 1300, 1349, &ControlsDlg::OnSel),
                                        M::CommandRange(ui::Notify::kDoubleClicked, 1300, 1349, &ControlsDlg::OnDbl),
                                        M::ClickedRange(1320, 1325, &ControlsDlg::OnClick),
                                        M::CommandRange(ui::Notify::kEditChange, 1301, 1301, &ControlsDlg::OnEdit),
                                        M::HScroll(&ControlsDlg::OnScroll),
                                        M::VScroll(&ControlsDlg::OnScroll),
                                        M::DrawItem(&ControlsDlg::OnDraw),
                                    });
    return &map;
  }
};

// Runs `body` inside the dialog's modal loop and closes it after.
void WithDialog(ControlsDlg& dlg, const std::function<void(testkit::Driver&)>& body) {
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    body(d);
    dlg.EndDialog(ui::IDCANCEL);
  });
}

}  // namespace

TEST(ComboBox, ItemsSelectionAndSearch) {
  ControlsDlg dlg;
  WithDialog(dlg, [&](testkit::Driver& d) {
    auto sorted = d.Get<ui::ComboBox>(1300);
    EXPECT_EQ(sorted.AddString("pear"), 0);
    EXPECT_EQ(sorted.AddString("Apple"), 0);  // sorted, ignoring case
    EXPECT_EQ(sorted.AddString("banana"), 1);
    EXPECT_EQ(sorted.InsertString(-1, "zz first"), 3);  // inserting never sorts
    EXPECT_EQ(sorted.InsertString(9, "x"), ui::CB_ERR);
    EXPECT_EQ(sorted.GetCount(), 4);
    EXPECT_EQ(sorted.GetLBText(2), "pear");
    EXPECT_EQ(sorted.GetCurSel(), ui::CB_ERR);
    EXPECT_EQ(sorted.SetCurSel(2), 2);
    EXPECT_EQ(sorted.GetWindowText(), "pear");
    sorted.InsertString(0, "aardvark");  // the selection stays on its item
    EXPECT_EQ(sorted.GetCurSel(), 3);
    EXPECT_EQ(sorted.DeleteString(3), 4);
    EXPECT_EQ(sorted.GetCurSel(), ui::CB_ERR);
    EXPECT_EQ(sorted.SetCurSel(7), ui::CB_ERR);
    // Searches ignore case and start after the given item, wrapping round.
    EXPECT_EQ(sorted.FindStringExact(-1, "APPLE"), 1);
    EXPECT_EQ(sorted.FindStringExact(-1, "app"), ui::CB_ERR);
    EXPECT_EQ(sorted.FindString(-1, "ba"), 2);
    EXPECT_EQ(sorted.FindString(2, "a"), 0);
    EXPECT_EQ(sorted.SetItemData(1, 77), ui::CB_OKAY);
    EXPECT_EQ(sorted.GetItemData(1), 77u);
    EXPECT_EQ(sorted.GetItemData(9), static_cast<std::uintptr_t>(ui::CB_ERR));
    EXPECT_EQ(sorted.GetLBText(9), "");
    dlg.log.clear();
    // Only the user's choice tells the dialog.
    EXPECT_TRUE(d.Choose(1300, "banana"));
    EXPECT_EQ(sorted.GetCurSel(), 2);
    EXPECT_TRUE(d.Choose(1300, 2));  // the same item again: no change to tell
    EXPECT_EQ(dlg.log, std::vector<std::string>{"sel 1300"});
    sorted.ResetContent();
    EXPECT_EQ(sorted.GetCount(), 0);
    EXPECT_EQ(sorted.GetCurSel(), ui::CB_ERR);
  });
}

TEST(ComboBox, TheEditOfADropDownTakesTypingAndSelections) {
  ControlsDlg dlg;
  WithDialog(dlg, [&](testkit::Driver& d) {
    auto combo = d.Get<ui::ComboBox>(1301);
    combo.AddString("Red");
    combo.AddString("Green");
    dlg.log.clear();
    d.Type(1301, "Bl");
    EXPECT_EQ(combo.GetWindowText(), "Bl");
    EXPECT_EQ(dlg.log, (std::vector<std::string>{"edit 1301", "edit 1301"}));
    d.Choose(1301, 1);
    EXPECT_EQ(combo.GetWindowText(), "Green");
  });
}

TEST(ListBox, SingleAndMultipleSelection) {
  ControlsDlg dlg;
  WithDialog(dlg, [&](testkit::Driver& d) {
    auto single = d.Get<ui::ListBox>(1302);
    for (const char* s : {"one", "two", "three"}) single.AddString(s);
    EXPECT_EQ(single.GetCurSel(), ui::LB_ERR);
    EXPECT_EQ(single.SetCurSel(1), 1);
    EXPECT_EQ(single.GetSel(1), 1);
    EXPECT_EQ(single.GetSelCount(), ui::LB_ERR);  // single-selection lists have no count
    EXPECT_EQ(single.SetSel(0), ui::LB_ERR);
    dlg.log.clear();
    d.Choose(1302, 2);
    d.DoubleClick(1302);
    EXPECT_EQ(single.GetText(single.GetCurSel()), "three");

    auto multi = d.Get<ui::ListBox>(1303);
    for (const char* s : {"a", "b", "c", "d"}) multi.AddString(s);
    multi.SetSel(1);
    multi.SetSel(3);
    EXPECT_EQ(multi.GetSelCount(), 2);
    EXPECT_EQ(multi.GetSelItems(), (std::vector<int>{1, 3}));
    d.Toggle(1303, 1);
    EXPECT_EQ(multi.GetSelItems(), (std::vector<int>{3}));
    multi.SetSel(-1, true);
    EXPECT_EQ(multi.GetSelCount(), 4);
    EXPECT_EQ(multi.SetCurSel(0), ui::LB_ERR);
    multi.DeleteString(0);
    EXPECT_EQ(multi.GetSelCount(), 3);

    // A list without LBS_NOTIFY tells its dialog nothing.
    auto quiet = d.Get<ui::ListBox>(1304);
    quiet.AddString("x");
    d.Choose(1304, 0);
    EXPECT_EQ(quiet.GetCurSel(), 0);
  });
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"sel 1302", "dbl 1302", "sel 1303"}));
}

// (3) A scroll bar never moves itself: its dialog gets the code and sets the position.
TEST(ScrollBar, TheHandlerMovesTheBar) {
  ControlsDlg dlg;
  WithDialog(dlg, [&](testkit::Driver& d) {
    auto bar = d.Get<ui::ScrollBar>(1310);
    ui::ScrollInfo info;
    info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS;
    info.nMin = 0;
    info.nMax = 9;
    info.nPage = 6;
    info.nPos = 8;
    bar.SetScrollInfo(info);
    EXPECT_EQ(bar.GetScrollPos(), 4);  // the last page fills the bar: at most 9 - 6 + 1
    EXPECT_EQ(bar.GetScrollLimit(), 4);
    bar.SetScrollPos(0);
    dlg.log.clear();
    d.Scroll(1310, ui::SB_LINEDOWN);
    EXPECT_EQ(bar.GetScrollPos(), 0);  // nobody moved it
    dlg.move_bar = true;
    d.Scroll(1310, ui::SB_LINEDOWN);
    d.Scroll(1310, ui::SB_THUMBTRACK, 3);
    ui::ScrollInfo track;
    bar.GetScrollInfo(&track, ui::SIF_TRACKPOS);
    EXPECT_EQ(track.nTrackPos, 3);
    EXPECT_EQ(bar.GetScrollPos(), 3);
    d.Scroll(1310, ui::SB_BOTTOM);
    EXPECT_EQ(bar.GetScrollPos(), 4);  // clamped by the bar
    d.Scroll(1311, ui::SB_PAGEUP);
    // Nothing to scroll: with SIF_DISABLENOSCROLL the bar is disabled instead.
    ui::ScrollInfo none;
    none.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_DISABLENOSCROLL;
    none.nMin = 0;
    none.nMax = 0;
    none.nPage = 1;
    bar.SetScrollInfo(none);
    EXPECT_FALSE(d.Scroll(1310, ui::SB_LINEDOWN));
  });
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"scroll 1310 1 0", "scroll 1310 1 0", "scroll 1310 5 3",
                                               "scroll 1310 7 0", "scroll 1311 2 0"}));
}

TEST(Buttons, AutoAndManualChecksAndRadioGroups) {
  ControlsDlg dlg;
  WithDialog(dlg, [&](testkit::Driver& d) {
    dlg.log.clear();
    d.Click(1320);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1320), ui::BST_CHECKED);
    d.Click(1321);  // a manual check box waits for its handler
    EXPECT_EQ(dlg.IsDlgButtonChecked(1321), ui::BST_UNCHECKED);
    d.Click(1325);
    d.Click(1323);
    d.Click(1324);
    EXPECT_EQ(dlg.GetCheckedRadioButton(1322, 1324), 1324);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1323), ui::BST_UNCHECKED);
    EXPECT_EQ(dlg.IsDlgButtonChecked(1325), ui::BST_CHECKED);  // another group
    dlg.CheckRadioButton(1322, 1324, 1322);
    EXPECT_EQ(dlg.GetCheckedRadioButton(1322, 1324), 1322);
    dlg.GetDlgItem(1320).EnableWindow(false);
    EXPECT_FALSE(d.Click(1320));
  });
  EXPECT_EQ(dlg.log, (std::vector<std::string>{"click 1320", "click 1321", "click 1325", "click 1323", "click 1324"}));
}

TEST(Controls, UpDownSliderProgressTabsAndTrees) {
  ControlsDlg dlg;
  WithDialog(dlg, [&](testkit::Driver& d) {
    auto spin = d.Get<ui::UpDown>(1331);
    EXPECT_TRUE(spin.GetBuddy() == dlg.GetDlgItem(1330));  // the control before it
    spin.SetRange(0, 5);
    spin.SetPos(4);
    EXPECT_EQ(d.Text(1330), "4");
    dlg.log.clear();
    d.Scroll(1331, ui::SB_LINEUP);
    d.Scroll(1331, ui::SB_LINEUP);  // stops at the top of the range
    EXPECT_EQ(spin.GetPos(), 5);
    EXPECT_EQ(d.Text(1330), "5");
    dlg.SetDlgItemText(1330, "2");  // the buddy's text is the position
    EXPECT_EQ(spin.GetPos(), 2);
    EXPECT_EQ(dlg.log,
              (std::vector<std::string>{"scroll 1331 4 5", "scroll 1331 8 5", "scroll 1331 4 5", "scroll 1331 8 5"}));

    auto slider = d.Get<ui::Slider>(1332);
    slider.SetRange(0, 100);
    slider.SetPageSize(10);
    slider.SetPos(95);
    d.Scroll(1332, ui::TB_PAGEDOWN);  // a slider moves itself
    EXPECT_EQ(slider.GetPos(), 100);

    auto progress = d.Get<ui::ProgressBar>(1333);
    EXPECT_EQ(progress.SetPos(150), 0);
    EXPECT_EQ(progress.GetPos(), 100);  // the default range 0..100
    progress.SetRange(0, 1000);
    progress.SetPos(150);
    EXPECT_EQ(progress.GetPos(), 150);

    auto tabs = d.Get<ui::TabCtrl>(1340);
    tabs.InsertItem(0, "A");
    tabs.InsertItem(0, "B");  // items inserted at 0 end in reverse order
    EXPECT_EQ(tabs.GetItemText(0), "B");
    EXPECT_EQ(tabs.GetCurSel(), 1);  // the selection stays on "A"
    dlg.log.clear();
    tabs.SetCurSel(0);  // set by code: not told
    d.Choose(1340, 1);
    EXPECT_EQ(dlg.log, std::vector<std::string>{"sel 1340"});

    auto tree = d.Get<ui::TreeView>(1341);
    const ui::TreeItem root = tree.InsertItem("root", 0, 0);
    const ui::TreeItem b = tree.InsertItem("b", 2, 2, root);
    const ui::TreeItem a = tree.InsertItem("a", 2, 2, root, ui::TVI_FIRST);
    EXPECT_EQ(tree.GetChildItem(root), a);
    EXPECT_EQ(tree.GetNextSiblingItem(a), b);
    EXPECT_EQ(tree.GetParentItem(b), root);
    dlg.log.clear();
    d.ChooseTreeItem(1341, b);
    EXPECT_EQ(tree.GetSelectedItem(), b);
    EXPECT_EQ(tree.GetItemText(tree.GetSelectedItem()), "b");
    tree.DeleteAllItems();
    EXPECT_EQ(tree.GetCount(), 0u);
    EXPECT_EQ(tree.GetSelectedItem(), 0);
    EXPECT_EQ(dlg.log, std::vector<std::string>{"sel 1341"});
    tree.InsertItem("kept for the picture");
    EXPECT_TRUE(d.Screenshot("controls.png"));
  });
}

TEST(Buttons, OwnerDrawnButtonsDrawIntoTheirOwnImages) {
  ControlsDlg dlg;
  gfx::Image up = gfx::Image::Create(8, 8);
  up.Fill(gfx::RGB(0, 0, 200));
  WithDialog(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Pixel(1350, 2, 2), gfx::RGB(255, 0, 0));  // drawn on first show by OnDrawItem
    d.Focus(1350);
    EXPECT_EQ(d.Pixel(1350, 2, 2), gfx::RGB(0, 255, 0));  // the focus is part of its state
    // A bitmap button: the default owner-draw handling draws its picture.
    auto bitmap = d.Get<ui::Button>(1351);
    EXPECT_TRUE(bitmap.LoadBitmaps(up));
    bitmap.SizeToContent();
    EXPECT_EQ(bitmap.GetClientRect(), (ui::Rect{0, 0, 8, 8}));
    EXPECT_EQ(d.Pixel(1351, 4, 4), gfx::RGB(0, 0, 200));
    // Its image is its own, not the dialog's.
    EXPECT_NE(ui::input::BackingImage(bitmap), ui::input::BackingImage(dlg));
  });
}
