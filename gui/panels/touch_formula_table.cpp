/*
 * Draws the texts and swatches around and in the formula table at fixed pixel positions, choosing
 * the wording by language. The painter works from the captions above the table down to the rows,
 * and the row height helper gives each row its y from its index alone. Font, colour and background
 * mode are canvas state that later calls rely on, so the drawing order matters, and both painters
 * put the old values back at the end.
 */
#include "gui/panels/touch_formula_table.h"

#include <cstdio>

#include "core/data/tables/local_text.h"

namespace gui::panels {

namespace gfx = platform::gfx;

namespace {

constexpr gfx::Color kPendingGrey = gfx::RGB(220, 220, 220);
constexpr gfx::Color kTableGold = gfx::RGB(230, 200, 30);
constexpr gfx::Color kTotalBlack = gfx::RGB(20, 20, 20);
constexpr gfx::Color kFlatSwatch = gfx::RGB(55, 52, 52);

// The captions drawn beside the table; the two-can screen's Vietnamese headings are shorter.
constexpr core::LocalText kRemake{"REMAKE MODE", "再作成モード", "TAO LAI"};
constexpr core::LocalText kAppend{"APPEND MODE", "追加モード", "THEM VAO"};
constexpr core::LocalText kSimulation{"SIMULATION", "ｼﾐｭﾚｰｼｮﾝ", "MO PHONG"};
constexpr core::LocalText kFormEdit{"FORM EDIT", "配合修正", "HIEU CHINH CONG THUC"};
constexpr core::LocalText kToner{"TONNER", "原色：", "SON"};
constexpr core::LocalText kAutomatic{"AUTOMATIC", "追加 オン", "   BAT   "};
constexpr core::LocalText kInvalid{" INVALID ", "追加 オフ", "   TAT   "};
constexpr core::LocalText kViews[4] = {{" ACTUAL", " 実量 ", " THAT SU"},
                                       {"  1000 ", " 1000 ", "  1000 "},
                                       {"ADDITION", "追加量", "THEM VAO"},
                                       {" REMAIN", "実残量", " CON LAI"}};
// Replaces the last view title when there are two cans; only the Vietnamese text differs, by its
// leading space.
constexpr core::LocalText kTwoCanRemainView{" REMAIN", "実残量", "CON LAI"};
// The Japanese titles start further right, by 8 pixels on the upper line and by 10 on the lower
// line of the two-can screen.
constexpr core::LocalChoice<int> kViewX{1160, 1168};
constexpr core::LocalChoice<int> kTwoCanSecondViewX{1160, 1170};
constexpr core::LocalText kNumber{"NUMBER", " 原色 ", " SON "};
constexpr core::LocalText kName{" NAME ", "原色名", " SPM  "};
constexpr core::LocalText kTwoCanNumber{"NUMBER", " 原色 ", " SON  "};
constexpr core::LocalText kTwoCanName{" NAME ", "原色名", " SON  "};
constexpr core::LocalText kTotal{"TOTAL", "合計", "TOAN BO"};
// These are printf formats. A translation must keep exactly one floating-point conversion, since
// one double is passed with them.
constexpr core::LocalText kRemain{"Remain   %.1f", "残量確定 %.1f", "Thuc an thua %.1f"};
constexpr core::LocalText kThickness{"THICKNESS OF OVER-COAT", "   トップコート膜厚   ", "DO DAY cua TOP"};

gfx::Font Font(int height, int width, int weight) {
  gfx::Font f;
  f.face = "MS Gothic";
  f.height = height;
  f.width = width;
  f.weight = weight;
  f.charset = gfx::SHIFTJIS_CHARSET;
  return f;
}

}  // namespace

// The product is truncated once per row, so rounding does not add up down the table: with one can,
// row 10 is at 79 + 217 = 296. With two cans, row 14 starts again at 355 and row 27 is at 355 +
// 252 = 607.
int FormulaRowY(int cans, int row) {
  if (cans == 1) return 79 + static_cast<int>(static_cast<float>(row) * 21.73f);
  const bool top = row >= 14;
  return (top ? 355 : 79) + static_cast<int>(static_cast<float>(top ? row - 14 : row) * 19.4f);
}

void PaintFormulaTable(gfx::Canvas& dc, const FormulaTableState& s, int language) {
  const bool two = s.cans == 2;
  const gfx::Font old_font = dc.SelectFont(Font(16, 8, 500));
  const int old_mode = dc.SetBkMode(gfx::TRANSPARENT);
  // Read here without being changed, because the colour is set several times below and the
  // caller's one must be restored at the end.
  const gfx::Color old_colour = dc.GetTextColor();

  dc.SetTextColor(kTableGold);
  dc.TextOut(600, 14, (s.append_mode ? kAppend : kRemake).For(language));

  dc.SetTextColor(kPendingGrey);
  dc.TextOut(350, 14, (s.form_edit ? kFormEdit : kSimulation).For(language));

  if (s.toner_offered) {
    dc.TextOut(722, 13, kToner.For(language));
    dc.TextOut(794, 13, (s.automatic_add_on ? kAutomatic : kInvalid).For(language));
  }

  // The check guards the index into the four view titles; with any other view no title is drawn.
  if (s.view >= 0 && s.view <= 3) {
    const std::string_view title = (two && s.view == 3 ? kTwoCanRemainView : kViews[s.view]).For(language);
    const int x = kViewX.For(language);
    dc.TextOut(x, 13, title);
    // The lower title is drawn for one can as well, then at the same x as the upper one.
    dc.TextOut(two ? kTwoCanSecondViewX.For(language) : x, 50, title);
  }

  dc.SelectFont(Font(14, 6, 400));
  dc.TextOut(800, 52, (two ? kTwoCanNumber : kNumber).For(language));
  dc.TextOut(930, 52, (two ? kTwoCanName : kName).For(language));

  dc.SetTextColor(kTotalBlack);
  dc.TextOut(740, 522, kTotal.For(language));
  if (two) dc.TextOut(744, 586, kTotal.For(language));

  dc.SetTextColor(kTableGold);
  // The second bound matches the two entries of the remains arrays, whatever can count the state
  // holds.
  for (int can = 0; can < s.cans && can < 2; ++can) {
    if (!s.append_mode || !s.remain_shown[can]) continue;
    char text[64];
    // The length limit cuts an overlong text instead of writing past the buffer.
    std::snprintf(text, sizeof text, kRemain.For(language).data(), s.remain[can]);
    dc.TextOut(695, can == 0 ? 504 : 568, text);
  }

  dc.SetTextColor(kPendingGrey);
  for (std::size_t i = 0; i < s.rows.size(); ++i) {
    const FormulaTableRow& r = s.rows[i];
    // A skipped row still keeps its place, because y and the number come from the index: a filled
    // row after a gap does not move up.
    if (r.colorant == -1) continue;
    const int row = static_cast<int>(i);
    const int y = FormulaRowY(s.cans, row);
    char number[16];
    // The top can's count restarts: index 14 is shown as " 1" and index 27 as "14".
    std::snprintf(number, sizeof number, "%2d", (two && row >= 14 ? row - 14 : row) + 1);
    dc.TextOut(799, y + 2, number);
    dc.TextOut(856, y + 2, r.name);
    // The swatch is 28 by 18 pixels and starts at the row's top, 2 pixels above the text. For
    // category 4 the row's own colour is ignored.
    dc.FillSolidRect(gfx::Rect{816, y, 844, y + 18}, r.category == 4 ? kFlatSwatch : r.swatch);
  }

  dc.SetTextColor(old_colour);
  dc.SetBkMode(old_mode);
  dc.SelectFont(old_font);
}

// Sets up and restores its own font, mode and colour, so it can be called before or after the
// table.
void PaintThicknessCaption(gfx::Canvas& dc, int language) {
  const gfx::Font old_font = dc.SelectFont(Font(14, 6, 400));
  const int old_mode = dc.SetBkMode(gfx::TRANSPARENT);
  const gfx::Color old_colour = dc.SetTextColor(kPendingGrey);
  dc.TextOut(353, 608, kThickness.For(language));
  dc.SetTextColor(old_colour);
  dc.SetBkMode(old_mode);
  dc.SelectFont(old_font);
}

}  // namespace gui::panels
