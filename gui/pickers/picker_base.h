#pragma once
// The base of the master-data pickers: a black-framed grid of rows over the headless list
// (picker_list.h), its scroll bar, the row buttons, the Seq., Name and Color buttons and
// the pointer on the grid. A picker supplies its face (rows, colours, swatch layout) and
// overrides the hooks where it differs: the row's look, text and frame, the swatch rule,
// the font, and what a row button, a click and a double-click do.

#include <string>

#include "gui/graphs/flop_swatch.h"
#include "gui/pickers/picker_list.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/dialog.h"

namespace gui::pickers {

inline constexpr int kGridId = 1161;
inline constexpr int kFirstRowButtonId = 1162;
inline constexpr int kScrollBarId = 1192;
inline constexpr int kSeqId = 1595, kNameId = 1596, kColorId = 1597;

struct GridFace {
  int rows = 30;
  float row_divisor = 30.1f;  // row height of the painting: grid height / divisor
  float hit_divisor = 30.0f;  // row height of the pointer
  platform::gfx::Color background = platform::gfx::RGB(0, 0, 0);
  platform::gfx::Color text = platform::gfx::RGB(0, 255, 255);
  platform::gfx::Color lit_background = platform::gfx::RGB(0, 255, 255);  // the highlighted entry
  platform::gfx::Color lit_text = platform::gfx::RGB(0, 0, 0);
  graphs::FlopSwatchLayout swatch;
  bool wheel_scrolls = true;
};

struct RowLook {
  platform::gfx::Color background, text;
};

class PickerBase : public platform::ui::Dialog {
 public:
  PickerBase(const platform::ui::DialogTemplate& dialog_template, const GridFace& face, ListState& list,
             platform::ui::Window parent);

  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  static const platform::ui::MessageMap* GetThisMessageMap();

  const ListState& list() const { return list_; }
  // The grid's row under a point of the dialog's client area; -1 off the grid.
  int GridRowAt(platform::ui::Point pt) const;
  void PaintGrid();

 protected:
  static int Kind() { return core::MasterPickerArgs.Kind; }
  // The opening state over `count` entries, and the scroll bar over them.
  void OpenPicker(int count);
  // The scroll bar over the list's entries: range, page and position 0.
  void ResetScrollBar();
  void Scrolled(int top);
  // Writes the pick of grid row `row` and ends with IDOK; a row without an entry picks nothing.
  void PickRow(int row);

  // --- hooks
  // The rows over the filled grid: texts and extras, then the swatches over them.
  virtual void PaintRows(platform::gfx::Canvas& dc, float row_height);
  virtual platform::gfx::Font GridFont(float row_height) const;
  virtual RowLook LookOf(int entry) const;
  virtual std::string RowText(int entry) const;
  virtual void PaintRowExtras(platform::gfx::Canvas&, int /*entry*/, int /*y*/) {}
  // What stands beside the grid and follows its rows, drawn after every painting of the grid.
  virtual void PaintBesideGrid() {}
  // Whether the row's swatch is drawn, and its colours.
  virtual bool SwatchOf(int entry, Swatch& swatch) const;
  virtual ColourRules Colours() const { return {}; }
  virtual void RowCommand(int row) { PickRow(row); }
  // Whether a pick also names its category: only a pick from the ALL list does, whose entries
  // come from every category; the other lists' callers know the category they opened.
  virtual bool PickNamesKind() const { return Kind() == core::kMasterPickAll; }
  virtual void GridClick(int row);
  virtual void GridDoubleClick(int row) { RowCommand(row); }

  void OnPaint();
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  bool OnMouseWheel(unsigned flags, short delta, platform::ui::Point pt);
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  void OnRowButton(int id);
  void OnSeq();
  void OnName();
  void OnColor();

  ListState& list_;
  const GridFace& face_;
  platform::ui::ScrollBar scroll_;
};

// The list font by the character set: "Dotumche" (Hangul), "SimSun" (GB2312) or "MS Gothic".
platform::gfx::Font ScriptFont(int height, int width = 0, bool chinese = true);

}  // namespace gui::pickers
