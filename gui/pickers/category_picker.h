#pragma once
// CZQMasterWpx: the tablet edition's ten-row category picker. A strip of category squares
// switches between the colorant categories and all bases; in edition 12 the face is a
// picture and every button a rectangle of it. Its rows show four colour columns, an
// eleven-step ladder of two-coat mixtures and two sample images for a colorant, or the target
// beside the trials of its first four history steps for a work; each row's colours are
// computed once per opening (the history is read into locals, never into the current work's).

#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>

#include "core/data/formula_types.h"
#include "gui/common/picture_face.h"
#include "gui/pickers/category_list.h"
#include "gui/pickers/image_cache.h"
#include "gui/pickers/picker_base.h"
#include "platform/gfx/image.h"

namespace gui::pickers {

inline constexpr int kCategoryPickerDialogId = 346;
inline constexpr int kCategoryStripId = 1172;

struct CategoryRowColours {
  bool has_data = false;
  int columns[8][5][3] = {};  // colorant rows use 4, work rows 8
  int ladder[11][5][3] = {};
  int display[5][3] = {};  // a colorant's display block, the single column of edition 10
};
// Where the lists that share these rows differ: the tablet pickers take the instrument's
// first standard geometry and the reference colorants with the corrected two-coat
// prediction; the touch base-paint list takes geometries 1 to 5, the standard black under
// its effect colorants, flop-control amounts without contents ratio, and the plain model.
struct CategoryRowRules {
  int first_geometry = -1;  // -1: the instrument's first standard geometry
  bool standard_black = false;
  bool flop_ratio = true;
  bool corrected_prediction = true;
};
// The mixture of ladder step 0..10 of a colorant row: the effect colorant (the standard
// metallic under an absorption colorant) falling off, the absorption colorant rising.
core::GroupedFormula CategoryLadderFormula(int category, int number, int step, const CategoryRowRules& rules = {});
// The colours of a row: colorant `number` of `category`, or work `number` for category 4.
CategoryRowColours ComputeCategoryRow(int category, int number, const CategoryRowRules& rules = {});

// What a category picker does in one edition, beside the owner-drawn colours of the tablet
// editions, which every category picker takes.
struct CategoryEdition {
  std::int32_t edition = -1;
  bool picture_face = false;          // the face is the edition bitmap and the buttons its rectangles
  bool coded_names = false;           // colorant names open with a three-character code, left out of rows and keys
  bool grey_brushes = false;          // the grey tablet colours, in an edition without tablet dialogs
  bool single_colour_column = false;  // a colorant row shows its display block as one column
  bool edit_mode = false;             // "Edit Mode" is offered when EditionSubVariant is 1
};

// What the category pickers differ in: template, titles and strip, the picture's click table,
// the start-up timer, and their rules by edition.
struct CategoryFace {
  const platform::ui::DialogTemplate* dialog_template;
  const char* const (*titles)[6];  // English, Japanese
  const char* const (*labels)[6];
  bool english_for_other_languages;
  bool startup_timer;
  std::span<const ClickArea> clicks;
  int strip_font_height;
  platform::ui::Point label_at;
  int square_top, square_bottom;
  int square_x[5][2];
  std::span<const CategoryEdition> editions;
  // What the tablet editions do with the name keys and the buttons' text colour, this picker
  // does in every edition but the picture one (the list picker only in the tablet editions).
  bool tablet_rules_everywhere;
};

class CZQMasterWpx : public PickerBase {
 public:
  explicit CZQMasterWpx(platform::ui::Window parent = {});
  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  const CategoryRowColours& RowColours(int entry);
  void SwitchCategory(int kind);

 protected:
  CZQMasterWpx(const CategoryFace& face, platform::ui::Window parent);
  int TextColumn() const;
  // The row of the running edition; the empty row when the picker has none for it.
  const CategoryEdition& EditionRules() const;
  bool ShowsPicture() const { return EditionRules().picture_face; }
  void PaintRows(platform::gfx::Canvas& dc, float row_height) override;
  void RowCommand(int row) override;
  // Drops the rows' colours and images, so the next paint works them out from the tables again.
  void ForgetRows();
  void PaintStrip();
  void OnPaintWpx();
  void OnTimerWpx(std::uintptr_t id);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnNumberArea(int id);
  void OnCategoryArea(int id);
  void OnRowDown(unsigned flags, platform::ui::Point pt);
  void OnRowDblClk(unsigned flags, platform::ui::Point pt);
  void OnSeqWpx();
  void OnNameWpx();
  void OnColorWpx();
  void OnVScrollWpx(int code, int pos, platform::ui::ScrollBar bar);
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window window, int code);
  void OnDrawItem(int id, platform::ui::DrawItemStruct& item);

  // Whether this opening makes the brushes, and the note that it made them.
  virtual bool BrushesPending() const { return !brushes_made_; }
  virtual void BrushesDone() {}

  const PictureFace& face_picture() const { return face_picture_; }
  const platform::gfx::Brush& button_brush() const { return button_brush_; }
  const CategoryFace& category_face_;
  bool brushes_made_ = false;

 private:
  void Rebuilt();
  PictureFace face_picture_;
  platform::gfx::Brush dialog_brush_, button_brush_;
  // Each row's colours and images are worked out once and kept until the opening, a category
  // switch or a re-measurement from the edit mode (`ForgetRows`): nothing else changes the
  // colorant tables or the work files while the modal picker is open, and a scroll step need not
  // repeat eleven predictions and two image loads per row.
  std::map<int, CategoryRowColours> rows_;  // by category × 1000 + number
  ImageCache images_;
};

// CZQMasterKvrs: the manual simulations' category picker, with visible buttons and, in the
// tablet edition's sub-variant, an edit mode whose row commands open Master Input.
inline constexpr int kKvrsDialogId = 380;
inline constexpr int kEditModeIndicatorId = 2680, kEditModeId = 1007, kEditModeHiddenId = 2679;

class CZQMasterKvrs : public CZQMasterWpx {
 public:
  explicit CZQMasterKvrs(platform::ui::Window parent = {});
  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnEditMode();

 protected:
  void RowCommand(int row) override;
  bool BrushesPending() const override;
  void BrushesDone() override;
  void PaintIndicator();
  void OnPaintKvrs();
};

}  // namespace gui::pickers
