#include "gui/panels/touch_formula_table.h"

#include <cstdio>

#include "core/data/tables/language_table.h"

namespace gui::panels {

namespace gfx = platform::gfx;

namespace {

constexpr gfx::Color kPendingGrey = gfx::RGB(220, 220, 220);
constexpr gfx::Color kTableGold = gfx::RGB(230, 200, 30);
constexpr gfx::Color kTotalBlack = gfx::RGB(20, 20, 20);
constexpr gfx::Color kFlatSwatch = gfx::RGB(55, 52, 52);

// English, Vietnamese, Japanese.
using Texts = const char* const[3];

int Column(int language) {
  return language == core::kLanguageJapanese ? 2 : language == core::kLanguageVietnamese ? 1 : 0;
}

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

int FormulaRowY(int cans, int row) {
  if (cans == 1) return 79 + static_cast<int>(static_cast<float>(row) * 21.73f);
  const bool top = row >= 14;
  return (top ? 355 : 79) + static_cast<int>(static_cast<float>(top ? row - 14 : row) * 19.4f);
}

void PaintFormulaTable(gfx::Canvas& dc, const FormulaTableState& s, int language) {
  const int c = Column(language);
  const bool two = s.cans == 2;
  const gfx::Font old_font = dc.SelectFont(Font(16, 8, 500));
  const int old_mode = dc.SetBkMode(gfx::TRANSPARENT);
  const gfx::Color old_colour = dc.GetTextColor();

  static Texts kRemake = {"REMAKE MODE", "TAO LAI", "再作成モード"};
  static Texts kAppend = {"APPEND MODE", "THEM VAO", "追加モード"};
  dc.SetTextColor(kTableGold);
  dc.TextOut(600, 14, (s.append_mode ? kAppend : kRemake)[c]);

  static Texts kSimulation = {"SIMULATION", "MO PHONG", "ｼﾐｭﾚｰｼｮﾝ"};
  static Texts kFormEdit = {"FORM EDIT", "HIEU CHINH CONG THUC", "配合修正"};
  dc.SetTextColor(kPendingGrey);
  dc.TextOut(350, 14, (s.form_edit ? kFormEdit : kSimulation)[c]);

  if (s.toner_offered) {
    static Texts kToner = {"TONNER", "SON", "原色："};
    static Texts kAutomatic = {"AUTOMATIC", "   BAT   ", "追加 オン"};
    static Texts kInvalid = {" INVALID ", "   TAT   ", "追加 オフ"};
    dc.TextOut(722, 13, kToner[c]);
    dc.TextOut(794, 13, (s.automatic_add_on ? kAutomatic : kInvalid)[c]);
  }

  if (s.view >= 0 && s.view <= 3) {
    static Texts kViews[4] = {{" ACTUAL", " THAT SU", " 実量 "},
                              {"  1000 ", "  1000 ", " 1000 "},
                              {"ADDITION", "THEM VAO", "追加量"},
                              {" REMAIN", " CON LAI", "実残量"}};
    const char* title = two && s.view == 3 && c == 1 ? "CON LAI" : kViews[s.view][c];
    const int x = c == 2 ? 1168 : 1160;
    dc.TextOut(x, 13, title);
    dc.TextOut(two && c == 2 ? 1170 : x, 50, title);
  }

  dc.SelectFont(Font(14, 6, 400));
  static Texts kNumber = {"NUMBER", " SON ", " 原色 "};
  static Texts kName = {" NAME ", " SPM  ", "原色名"};
  dc.TextOut(800, 52, two && c == 1 ? " SON  " : kNumber[c]);
  dc.TextOut(930, 52, two && c == 1 ? " SON  " : kName[c]);

  static Texts kTotal = {"TOTAL", "TOAN BO", "合計"};
  dc.SetTextColor(kTotalBlack);
  dc.TextOut(740, 522, kTotal[c]);
  if (two) dc.TextOut(744, 586, kTotal[c]);

  static const char* const kRemain[3] = {"Remain   %.1f", "Thuc an thua %.1f", "残量確定 %.1f"};
  dc.SetTextColor(kTableGold);
  for (int can = 0; can < s.cans && can < 2; ++can) {
    if (!s.append_mode || !s.remain_shown[can]) continue;
    char text[64];
    std::snprintf(text, sizeof text, kRemain[c], s.remain[can]);
    dc.TextOut(695, can == 0 ? 504 : 568, text);
  }

  dc.SetTextColor(kPendingGrey);
  for (std::size_t i = 0; i < s.rows.size(); ++i) {
    const FormulaTableRow& r = s.rows[i];
    if (r.colorant == -1) continue;
    const int row = static_cast<int>(i);
    const int y = FormulaRowY(s.cans, row);
    char number[16];
    std::snprintf(number, sizeof number, "%2d", (two && row >= 14 ? row - 14 : row) + 1);
    dc.TextOut(799, y + 2, number);
    dc.TextOut(856, y + 2, r.name);
    dc.FillSolidRect(gfx::Rect{816, y, 844, y + 18}, r.category == 4 ? kFlatSwatch : r.swatch);
  }

  dc.SetTextColor(old_colour);
  dc.SetBkMode(old_mode);
  dc.SelectFont(old_font);
}

void PaintThicknessCaption(gfx::Canvas& dc, int language) {
  static Texts kCaption = {"THICKNESS OF OVER-COAT", "DO DAY cua TOP", "   トップコート膜厚   "};
  const gfx::Font old_font = dc.SelectFont(Font(14, 6, 400));
  const int old_mode = dc.SetBkMode(gfx::TRANSPARENT);
  const gfx::Color old_colour = dc.SetTextColor(kPendingGrey);
  dc.TextOut(353, 608, kCaption[Column(language)]);
  dc.SetTextColor(old_colour);
  dc.SetBkMode(old_mode);
  dc.SelectFont(old_font);
}

}  // namespace gui::panels
