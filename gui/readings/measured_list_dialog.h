#pragma once
// What the two ten-row lists of measured records share (the measure-data set's and the
// measure-and-formulation file's): the scroll bar over the record count, the paging by
// wheel and bar, the grey panel colours, the mark column, the keyword search, the row
// toggles and the commands that only forward to the list's database routines. Each list
// names its globals and routines in a MeasuredListState; the rows, lamps and the commands
// that differ stay with the dialog.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "core/data/state/measured_lists.h"
#include "gui/readings/control_tables.h"
#include "platform/gfx/gdi.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace gui::readings {

// The controls both lists have; each dialog adds its own.
inline constexpr int kMeasureRowButtonFirst = 1336;  // 1336..1345
inline constexpr int kMeasureRowBoxFirst = 1347;     // 1347..1356
inline constexpr int kMeasureScrollBarId = 1357;
inline constexpr int kMeasureMarkBoxFirst = 1358;  // 1358..1367
inline constexpr int kMeasureKeywordId = 1376;
inline constexpr int kMeasureSelectModeBoxId = 1390;
inline constexpr int kMeasureSearchId = 1369, kMeasureClearSelectId = 1372, kMeasureDeleteId = 1373;
inline constexpr int kMeasureEndOfFileId = 1374, kMeasureTopOfFileId = 1375;
inline constexpr int kMeasureSelectModeId = 1378, kMeasureAllSelectId = 1030;
inline constexpr int kMeasureLoadId = 1370, kMeasureSaveId = 1371, kMeasureDataEditId = 1379;
inline constexpr int kMeasureColourCoordinateId = 1496;
inline constexpr int kMeasureColourCoordinate3dId = 1497, kMeasureColourDifference3dId = 1502;

// The list's globals and the database routines that act on them.
struct MeasuredListState {
  std::int32_t& top;
  std::int32_t& record_count;
  std::int8_t (&marks)[core::kMeasuredListMarkRoom];
  void (*update_scroll)();
  void (*toggle_row)(int row, bool shift);
  int (*search)(std::string_view keyword);
  int (*delete_selected)();
  void (*select_all)();
};

// The list's layout in pixels: rows of `row_width` from x = 40, the toggle button and the
// scroll bar right of them, the command panel from `panel_x`.
namespace measured_list {

inline constexpr int kRowX = 40, kRowY = 8, kRowH = 74, kRowStep = 78;
inline constexpr int kButtonW = 118, kButtonH = 24;
inline constexpr platform::gfx::Color kYellow = platform::gfx::RGB(255, 255, 0);

// The rows' 14-pixel fixed-pitch font for the installation's character set.
platform::gfx::Font RowFont();

// The list's modal frame of `width` x 520 dialog units.
constexpr platform::ui::DialogTemplate Template(int id, std::string_view caption, int width,
                                                std::span<const platform::ui::ControlTemplate> controls) {
  namespace ui = platform::ui;
  constexpr std::uint32_t kStyle = ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME;
  return {id, caption, width, 520, "MS Shell Dlg", 8, kStyle, controls};
}

// Row box, mark box and toggle button of each of the ten rows.
constexpr std::array<platform::ui::ControlTemplate, 30> RowControls(int row_width) {
  namespace ui = platform::ui;
  std::array<ui::ControlTemplate, 30> c{};
  for (int r = 0; r < 10; ++r) {
    const int y = kRowY + r * kRowStep;
    c[3 * r] = {kMeasureRowBoxFirst + r, ui::ControlKind::kFrame, "", kRowX, y, row_width, kRowH, 0, 0, ui::kPixels};
    c[3 * r + 1] = {kMeasureMarkBoxFirst + r, ui::ControlKind::kFrame, "", 8, y, 26, kRowH, 0, 0, ui::kPixels};
    c[3 * r + 2] = {kMeasureRowButtonFirst + r,
                    ui::ControlKind::kButton,
                    "",
                    kRowX + row_width + 4,
                    y + 22,
                    30,
                    30,
                    0,
                    0,
                    ui::kPixels};
  }
  return c;
}

// A command button in column `col` (0, 1) and row `row` of the panel.
constexpr platform::ui::ControlTemplate Button(int panel_x, int id, std::string_view text, int col, int row) {
  namespace ui = platform::ui;
  return {id,
          ui::ControlKind::kButton,
          text,
          panel_x + col * (kButtonW + 6),
          8 + row * (kButtonH + 6),
          kButtonW,
          kButtonH,
          ui::WS_TABSTOP,
          0,
          ui::kPixels};
}

// The scroll bar, the keyword and the commands of panel rows 1 to 5.
constexpr std::array<platform::ui::ControlTemplate, 12> PanelControls(int row_width, int panel_x) {
  namespace ui = platform::ui;
  return {{
      {kMeasureScrollBarId, ui::ControlKind::kScrollBar, "", kRowX + row_width + 40, kRowY, 20, 10 * kRowStep - 4,
       ui::SBS_VERT, 0, ui::kPixels},
      {kMeasureKeywordId, ui::ControlKind::kEdit, "", panel_x, 8, 2 * kButtonW + 6, kButtonH,
       ui::WS_TABSTOP | ui::WS_BORDER | ui::ES_AUTOHSCROLL, 0, ui::kPixels},
      Button(panel_x, kMeasureSearchId, "Search", 0, 1),
      Button(panel_x, kMeasureClearSelectId, "Clear Select", 1, 1),
      Button(panel_x, kMeasureTopOfFileId, "Top of file \xE2\x96\xB2", 0, 2),
      Button(panel_x, kMeasureEndOfFileId, "End of file \xE2\x96\xBC", 1, 2),
      Button(panel_x, kMeasureSelectModeId, "Select Mode", 0, 3),
      Button(panel_x, kMeasureAllSelectId, "All Select", 1, 3),
      Button(panel_x, kMeasureLoadId, "Load", 0, 4),
      Button(panel_x, kMeasureSaveId, "Save", 1, 4),
      Button(panel_x, kMeasureDataEditId, "Data Edit", 0, 5),
      Button(panel_x, kMeasureDeleteId, "Delete", 1, 5),
  }};
}

constexpr platform::ui::ControlTemplate ReturnButton(int panel_x) {
  namespace ui = platform::ui;
  return {ui::IDCANCEL, ui::ControlKind::kButton, "Return", panel_x,    740, 2 * kButtonW + 6,
          40,           ui::WS_TABSTOP,           0,        ui::kPixels};
}

}  // namespace measured_list

class MeasuredListDialog : public platform::ui::Dialog {
 public:
  MeasuredListDialog(const platform::ui::DialogTemplate& dialog_template, const MeasuredListState& list);

  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  static const platform::ui::MessageMap* GetThisMessageMap();

  void UpdateScrollRange();
  // The bar's range from the record count and its position at the first row, which stays.
  void ShowScrollRange();
  void Redraw();
  virtual void PaintRows() = 0;
  virtual void PaintMarks() = 0;

 protected:
  // "Measure Data in <folder of path>".
  void ShowFolderCaption(std::string path);
  // The mark boxes of the page: selected yellow, hit blue, both `selected_hit`, none black.
  void PaintMarkColumn(platform::gfx::Color selected_hit);
  void FillBox(int id, platform::gfx::Color colour);
  void Scrolled(int top);

  void OnPaint();
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  bool OnMouseWheel(unsigned flags, short delta, platform::ui::Point pt);
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window window, int code);
  void OnRow(int id);
  void OnSearch();
  void OnClearSelect();
  void OnDelete();
  void OnAllSelect();
  void OnColourCoordinate();
  void OnColourCoordinate3d();
  void OnColourDifference3d();

  platform::ui::ScrollBar scroll_;
  std::string keyword_;

 private:
  MeasuredListState list_;
  platform::gfx::Brush brush_;
};

}  // namespace gui::readings
