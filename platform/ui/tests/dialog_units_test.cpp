#include <gtest/gtest.h>

#include "platform/ui/dialog_template.h"

namespace ui = platform::ui;

TEST(DialogBaseUnits, FixedTableGivesTheWindowsValues) {
  struct Case {
    const char* face;
    int points;
    ui::BaseUnits expected;
  };
  const Case cases[] = {
      {"MS Shell Dlg", 8, {6, 13}},
      {"ms shell dlg", 8, {6, 13}},   // faces ignore case
      {"MS Sans Serif", 8, {6, 13}},  // the face MS Shell Dlg stands for
      {"MS UI Gothic", 9, {7, 12}},
      {"Meiryo UI", 11, {9, 19}},
      {"\xE3\x83\xA1\xE3\x82\xA4\xE3\x83\xAA\xE3\x82\xAA", 10, {8, 20}},                           // メイリオ
      {"\xEF\xBC\xAD\xEF\xBC\xB3 \xE3\x82\xB4\xE3\x82\xB7\xE3\x83\x83\xE3\x82\xAF", 12, {8, 16}},  // ＭＳ ゴシック
      {"MS Gothic", 12, {8, 16}},
      {"Arial", 10, {7, 15}},
      {"Times New Roman", 12, {7, 18}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ui::DialogBaseUnits(c.face, c.points), c.expected) << c.face << " " << c.points;
  }
}

TEST(DialogBaseUnits, SizesOutsideTheTableFollowTheFaceProportions) {
  // MS Gothic is fixed pitch: half an em wide, one em high, at any size.
  EXPECT_EQ(ui::DialogBaseUnits("MS Gothic", 20), (ui::BaseUnits{14, 27}));
  // A larger size of a face never gives smaller units.
  const ui::BaseUnits a = ui::DialogBaseUnits("Meiryo UI", 14);
  const ui::BaseUnits b = ui::DialogBaseUnits("Meiryo UI", 11);
  EXPECT_GT(a.cx, b.cx);
  EXPECT_GT(a.cy, b.cy);
  // An unknown face still gets usable units.
  const ui::BaseUnits u = ui::DialogBaseUnits("No Such Face", 9);
  EXPECT_GT(u.cx, 0);
  EXPECT_GT(u.cy, 0);
}

TEST(MapDialogRect, ConvertsEachEdgeRoundingHalfAwayFromZero) {
  // The master picker's grid: 36, 19, 239 x 424 units in MS UI Gothic 9. Its client area
  // begins one frame pixel inside (64, 30), where the picker takes the grid's origin.
  const ui::Rect px = ui::MapDialogRect({36, 19, 36 + 239, 19 + 424}, {7, 12});
  EXPECT_EQ(px, (ui::Rect{63, 29, 481, 665}));
  // Edges are converted, not sizes: two controls that touch in units touch in pixels.
  const ui::Rect left = ui::MapDialogRect({1, 1, 4, 3}, {7, 12});
  const ui::Rect right = ui::MapDialogRect({4, 1, 7, 3}, {7, 12});
  EXPECT_EQ(left.right, right.left);
  EXPECT_EQ(ui::MapDialogRect({-3, -3, 0, 0}, {6, 12}), (ui::Rect{-5, -5, 0, 0}));
}

TEST(DialogTemplate, PixelTemplatesAndControlsKeepTheirNumbers) {
  constexpr ui::ControlTemplate controls[] = {
      {2605, ui::ControlKind::kFrame, "", 0, 0, 2, 2},
      {1600, ui::ControlKind::kComboBox, "", 70, 211, 76, 61, ui::CBS_DROPDOWNLIST},
      {7, ui::ControlKind::kButton, "", 100, 100, 50, 20, 0, 0, ui::kPixels},
  };
  const ui::DialogTemplate touch{354, "", 1280, 648, "Meiryo UI", 10, ui::WS_CHILD, controls, true};
  EXPECT_EQ(ui::DialogClientSize(touch), (ui::Size{1280, 648}));
  EXPECT_EQ(ui::ControlRectPixels(controls[1], touch), (ui::Rect{70, 211, 146, 272}));

  const ui::DialogTemplate units{180, "", 762, 477, "MS UI Gothic", 9, ui::WS_POPUP, controls};
  EXPECT_EQ(ui::DialogClientSize(units), (ui::Size{1334, 716}));
  EXPECT_EQ(ui::ControlRectPixels(controls[1], units), ui::MapDialogRect({70, 211, 146, 272}, {7, 12}));
  EXPECT_EQ(ui::ControlRectPixels(controls[2], units), (ui::Rect{100, 100, 150, 120}));
}
