/*
 * Shows the files found in one measurement folder, lets the user switch whole file categories on
 * and off, and paints which files are marked for reading. The dialog keeps no state of its own:
 * the list, its read flags and the category switches are shared core data, and the list must be
 * filled before the dialog opens. A category button changes that data through the database module
 * and then repaints everything from it.
 */
#include "gui/readings/file_list_dialog.h"

#include <cstring>
#include <string>

#include "core/data/state/measured_lists.h"
#include "database/measure_sets/reading_file_list.h"
#include "gui/readings/open.h"
#include "platform/gfx/gdi.h"

namespace gui::readings {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

// One category takes two controls side by side, a lamp frame and its button. Lamp ids run on from
// kFileListLampFirst, while button ids come from a table because 1995 belongs to the black panel:
// category 12 gets lamp 1481 and button 1996.
#define CATEGORY(k, text, x, y)                                                                 \
  {kFileListLampFirst + (k), ControlKind::kFrame, "", (x), (y) + 2, 6, 10, 0, 0, 0}, {          \
    kFileListButtons[k], ControlKind::kButton, text, (x) + 8, (y), 92, 14, ui::WS_TABSTOP, 0, 0 \
  }

constexpr ui::ControlTemplate kControls[] = {
    {-1, ControlKind::kGroupBox, "RUDU-11", 4, 2, 110, 62},
    CATEGORY(0, "Spectrul Data", 8, 12),
    CATEGORY(1, "Image Data", 8, 28),
    {kFileListBlackPanelId, ControlKind::kFrame, "", 8, 46, 100, 14, 0, 0, 0},
    {-1, ControlKind::kGroupBox, "Laser Microscope", 118, 2, 110, 94},
    CATEGORY(2, "Optical Image", 122, 12),
    CATEGORY(3, "Laser Image", 122, 28),
    CATEGORY(4, "Optical and Laser Image", 122, 44),
    CATEGORY(5, "Hight Image", 122, 60),
    CATEGORY(6, "Hight Data", 122, 76),
    CATEGORY(12, "TOPS", 122, 100),
    {-1, ControlKind::kGroupBox, "Scaner", 232, 2, 110, 30},
    CATEGORY(7, "Scaner Image", 236, 12),
    {-1, ControlKind::kGroupBox, "Spectrophotometer 1", 346, 2, 110, 46},
    CATEGORY(8, "MA98 Spectral Data", 350, 12),
    CATEGORY(9, "MA68II Spectral Data", 350, 28),
    {-1, ControlKind::kGroupBox, "Spectrophotometer 2", 460, 2, 110, 46},
    CATEGORY(10, "BYK-MAC Spectral Data", 464, 12),
    CATEGORY(11, "BYK-MAC Image Data", 464, 28),
    {kFileListPanelId, ControlKind::kFrame, "", 4, 120, 566, 250, 0, 0, 0},
    {ui::IDOK, ControlKind::kDefButton, "OK", 440, 376, 60, 16, ui::WS_TABSTOP},
    {ui::IDCANCEL, ControlKind::kButton, "Return", 506, 376, 60, 16, ui::WS_TABSTOP},
};
#undef CATEGORY

constexpr ui::DialogTemplate kTemplate{kFileListDialogId,
                                       "Reading File List",
                                       574,
                                       396,
                                       "MS Shell Dlg",
                                       8,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

}  // namespace

CFileList::CFileList() : Dialog(kTemplate) {}

bool CFileList::OnInitDialog() {
  Dialog::OnInitDialog();
  // Sorted once before the first paint, so that the rows are not reordered by this dialog while
  // categories are toggled.
  database::SortFolderFileList();
  return true;
}

void CFileList::Redraw() {
  const auto& f = core::ReadingFileList;
  {
    ui::Window panel = GetDlgItem<ui::Window>(kFileListPanelId);
    ui::ClientDC dc(panel);
    dc.FillSolidRect(panel.GetClientRect(), gfx::RGB(0, 0, 0));
    if (f.count >= 1) {
      dc.SelectFont(
          gfx::Font::Create(14, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
      dc.SetBkColor(gfx::RGB(0, 0, 0));
      dc.SetTextColor(gfx::RGB(255, 255, 0));
      // The texts sit in fixed buffers; strnlen stops at the buffer's end if there is no
      // terminator.
      dc.TextOut(40, 16, std::string(f.pattern, strnlen(f.pattern, sizeof f.pattern)));
      const int n = std::min(f.count, core::kFolderFileSlots);
      for (int i = 0; i < n; ++i) {
        dc.SetTextColor(f.read[i] == 1 ? gfx::RGB(0, 255, 0) : gfx::RGB(100, 100, 100));
        // Fills columns of 25 rows, 270 pixels apart: entry 27 is the third row of the second
        // column, at x 330 and y 72.
        dc.TextOut(60 + 270 * (i / 25), 40 + 16 * (i % 25), std::string(f.names[i], strnlen(f.names[i], 256)));
      }
    }
  }
  {
    ui::Window panel = GetDlgItem<ui::Window>(kFileListBlackPanelId);
    ui::ClientDC dc(panel);
    dc.FillSolidRect(panel.GetClientRect(), gfx::RGB(0, 0, 0));
  }
  for (int k = 0; k < core::kFileCategories; ++k) {
    ui::Window lamp = GetDlgItem<ui::Window>(kFileListLampFirst + k);
    ui::ClientDC dc(lamp);
    dc.FillSolidRect(lamp.GetClientRect(), core::CategorySwitches[k] ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  }
}

void CFileList::OnPaint() {
  ui::PaintDC dc(*this);
  Redraw();
}

void CFileList::OnCategory(int id) {
  // The message range also covers id 1995, which matches no button, so it would toggle nothing and
  // only repaint. Each id stands once in the table, so one press toggles one category.
  for (int k = 0; k < core::kFileCategories; ++k)
    if (kFileListButtons[k] == id) database::ToggleFileCategory(k);
  Redraw();
}

const ui::MessageMap* CFileList::GetMessageMap() const {
  using M = ui::MessageMapOf<CFileList>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(), {
                                                                   M::Paint(&CFileList::OnPaint),
                                                                   M::ClickedRange(1983, 1996, &CFileList::OnCategory),
                                                               });
  return &map;
}

int RunFileList() {
  // The choice stays in the shared list after the dialog is gone; the returned button id tells the
  // caller whether to use it.
  CFileList chooser;
  return chooser.DoModal();
}

}  // namespace gui::readings
