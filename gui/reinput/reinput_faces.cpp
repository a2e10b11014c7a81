// The eight-language edition's Re-Input faces: the two-coat and solid face (243), the three-coat
// face (331) and the slot face (401), each its controls, click table, picture and drawn stand-in.

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "core/data/tables/language_table.h"
#include "gui/common/picture_face.h"
#include "gui/reinput/reinput_dialog.h"
#include "gui/reinput/reinput_editions.h"
#include "gui/reinput/reinput_layouts.h"
#include "platform/gfx/gdi.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace gui::reinput {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

// The eight-language entry of two-coat and solid formulas: the picture carries the captions
// and buttons; only the edits, panels and lamps show.
std::vector<ui::ControlTemplate> BuildEditionControls() {
  // A number longer than the 43-unit box scrolls sideways while typed. Without WS_BORDER the edit
  // adds no frame of its own to the picture behind it.
  const std::uint32_t edit = ui::ES_AUTOHSCROLL | ui::ES_RIGHT | ui::WS_TABSTOP;
  std::vector<ui::ControlTemplate> c;
  c.push_back({2219, ControlKind::kFrame, "", 0, 0, 7, 7});
  // Each panel must span the edits of its group: the second runs from 123 to 165 and covers those
  // at 128, 139 and 151. The last ends at 258, just above the total line at 262.
  constexpr int kPanelY[4] = {37, 123, 169, 216}, kPanelH[4] = {80, 42, 42, 42};
  for (int g = 0; g < 4; ++g) c.push_back({ids::kPanels[g], ControlKind::kFrame, "", 40, kPanelY[g], 231, kPanelH[g]});
  c.push_back({ids::kTotalLine, ControlKind::kFrame, "", 40, 262, 335, 25});
  c.push_back({ids::kPercentLamp, ControlKind::kFrame, "", 416, 39, 4, 40});
  c.push_back({ids::kQuantityLamp, ControlKind::kFrame, "", 416, 87, 4, 40});
  constexpr int kRowY[kRows] = {43, 55, 66, 78, 89, 101, 128, 139, 151, 176, 187, 199, 222, 233, 245};
  for (int r = 0; r < kRows; ++r) {
    const int g = GroupOf(r);
    c.push_back({ids::kRowEdit[r], ControlKind::kEdit, "", 284, kRowY[r], 43, 12, edit});
    // Row r carries the ids kPicker0 + r and kDelete0 + r both here and in kEditionClicks. The two
    // must agree, or a click on the picture would name another row than the hidden button does.
    c.push_back(
        {ids::kPicker0 + r, ControlKind::kButton, kDigits[r - kGroupFirst[g]], 0, kRowY[r], 33, 10, 0, 0, ui::kHidden});
    c.push_back({ids::kDelete0 + r, ControlKind::kButton, "X", 337, kRowY[r], 33, 10, 0, 0, ui::kHidden});
  }
  // This face has one set of weights, so kTopWeights alone gets edits, at 301, 317 and 333.
  for (int f = 0; f < 3; ++f)
    c.push_back({ids::kTopWeights[f], ControlKind::kEdit, "", 284, 301 + 16 * f, 43, 12, edit});
  // The five hidden commands keep their ids in the dialog; kEditionClicks repeats the ids with
  // pixel rectangles, so a button moved here needs its area moved there too.
  c.push_back({ids::kPercent, ControlKind::kButton, "%", 423, 39, 57, 41, 0, 0, ui::kHidden});
  c.push_back({ids::kQuantity, ControlKind::kButton, "Qt.", 423, 87, 57, 41, 0, 0, ui::kHidden});
  c.push_back({ids::kDataClear, ControlKind::kButton, "Data Clear", 417, 171, 61, 41, 0, 0, ui::kHidden});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 417, 260, 61, 41, 0, 0, ui::kHidden});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 417, 307, 61, 41, 0, 0, ui::kHidden});
  return c;
}

// Both objects are built on the first call and live until the program ends, so the returned
// reference stays valid. The controls must be declared first, because the template is made from
// them.
const ui::DialogTemplate& EditionTemplate() {
  static const std::vector<ui::ControlTemplate> controls = BuildEditionControls();
  static const ui::DialogTemplate t{kEditionReinputDialogId,
                                    "REINPUT",
                                    485,
                                    369,
                                    "MS Gothic",
                                    10,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU,
                                    controls};
  return t;
}

// Rows of the pickers and "X" areas (client pixels), the right column's five commands.
constexpr int kAreaRowY[kRows] = {67, 87, 107, 127, 147, 167, 205, 225, 245, 283, 303, 323, 359, 379, 399};
// The table holds 15 picker areas, 15 "X" areas and 5 commands, in that order. DrawnPickerFace
// finds its rectangles by position, so an entry may not change places without changing that
// function as well.
constexpr std::array<ClickArea, 35> BuildEditionClicks() {
  std::array<ClickArea, 35> a{};
  for (int r = 0; r < kRows; ++r) {
    a[static_cast<std::size_t>(r)] = {{2, kAreaRowY[r], 60, kAreaRowY[r] + 14}, ids::kPicker0 + r};
    a[static_cast<std::size_t>(kRows + r)] = {{590, kAreaRowY[r], 650, kAreaRowY[r] + 14}, ids::kDelete0 + r};
  }
  // The literal indexes 30 to 34 stand for 2 * kRows + 0 to 4 with fifteen rows; another row count
  // would need new indexes and another array size.
  a[30] = {{740, 65, 834, 126}, ids::kPercent};
  a[31] = {{740, 142, 834, 204}, ids::kQuantity};
  a[32] = {{726, 280, 838, 340}, ids::kDataClear};
  a[33] = {{726, 428, 838, 488}, ui::IDOK};
  a[34] = {{726, 500, 838, 564}, ui::IDCANCEL};
  return a;
}
constexpr std::array<ClickArea, 35> kEditionClicks = BuildEditionClicks();

// Labels and fills run parallel to the five command areas: entries 30 to 34 of the picker faces'
// tables and entries 0 to 4 of kSlotFaceClicks.
constexpr const char* kCommandLabels[5] = {"%", "Qt.", "Data Clear", "OK", "Return"};
constexpr gfx::Color kCommandFills[5] = {gfx::RGB(70, 110, 150), gfx::RGB(70, 110, 150), gfx::RGB(150, 110, 60),
                                         gfx::RGB(60, 140, 80), gfx::RGB(150, 80, 70)};

// Without its picture a face with a picker and an "X" per row is drawn, so that the commands
// stay visible: the rows' buttons, then the five commands of the right column.
gfx::Image DrawnPickerFace(std::span<const ClickArea> clicks, int width, int height) {
  // The rectangles come from the click table itself, so what is drawn and what reacts to a click
  // coincide. The table must have at least 2 * kRows + 5 entries, since nothing here checks its
  // length.
  std::vector<DrawnButton> buttons;
  for (int r = 0; r < kRows; ++r) {
    buttons.push_back(
        {clicks[static_cast<std::size_t>(r)].rect, kDigits[r - kGroupFirst[GroupOf(r)]], gfx::RGB(90, 96, 110)});
    buttons.push_back({clicks[static_cast<std::size_t>(kRows + r)].rect, "X", gfx::RGB(110, 80, 80)});
  }
  // The commands follow the two blocks of row areas; for example k = 2 reads entry 32, the "Data
  // Clear" area.
  for (int k = 0; k < 5; ++k)
    buttons.push_back({clicks[static_cast<std::size_t>(2 * kRows + k)].rect, kCommandLabels[k], kCommandFills[k]});
  return DrawnFace(width, height, "REINPUT", buttons);
}
// Binds the click table, leaving the width and height signature that kEditionFace takes for its
// drawn face.
gfx::Image DrawnEditionFace(int width, int height) { return DrawnPickerFace(kEditionClicks, width, height); }

// The captions a drawn face writes beside its edits, in client pixels.
struct Caption {
  // Where TextOut places the text, in pixels of the drawn image and not in the dialog units of the
  // templates.
  int x, y;
  const char* text;
};
// Writes straight into the image passed in, so it must run after DrawnFace has produced the
// background and the buttons; text drawn earlier would not be on that image.
void DrawCaptions(gfx::Image& image, std::span<const Caption> captions) {
  gfx::Canvas dc(image);
  gfx::Font font;
  font.face = "MS UI Gothic";
  font.height = 13;
  dc.SelectFont(font);
  // Transparent mode keeps the face's background visible between the letters instead of filling a
  // box behind each text.
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SetTextColor(gfx::RGB(200, 200, 200));
  for (const Caption& c : captions) dc.TextOut(c.x, c.y, c.text);
}

// ---- The three-coat face (dialog 331): the rows of each layer in panels of their own.

// Row edits by row, then the six weights, in dialog units.
constexpr int kThreeRowY[kRows] = {26, 38, 49, 61, 185, 197, 215, 226, 238, 256, 267, 279, 80, 297, 309};

// Row numbers keep their meaning on this face, but not their order on the screen: row 12 stands at
// 80, between row 3 at 61 and row 4 at 185, because it belongs to the base coat.
std::vector<ui::ControlTemplate> BuildThreeCoatControls() {
  const std::uint32_t edit = ui::ES_AUTOHSCROLL | ui::ES_RIGHT | ui::WS_TABSTOP;
  std::vector<ui::ControlTemplate> c;
  c.push_back({2219, ControlKind::kFrame, "", 0, 0, 7, 7});
  // The left edge is not stored, since the eight frames share x = 40.
  struct Panel {
    int id, y, w, h;
  };
  // The lists are 231 units wide, ending left of the edits at 284. The total lines take 335,
  // because their text carries one figure more than a row's.
  constexpr Panel kPanels[8] = {{ids::kPanels[0], 25, 231, 49},     {ids::kBaseFlopPanel, 78, 231, 16},
                                {ids::kBaseTotalLine, 98, 335, 14}, {ids::kTopAbsorptionPanel, 185, 231, 26},
                                {ids::kPanels[1], 213, 231, 38},    {ids::kPanels[2], 253, 231, 38},
                                {ids::kPanels[3], 294, 231, 26},    {ids::kTotalLine, 330, 335, 14}};
  for (const Panel& p : kPanels) c.push_back({p.id, ControlKind::kFrame, "", 40, p.y, p.w, p.h});
  c.push_back({ids::kPercentLamp, ControlKind::kFrame, "", 416, 39, 4, 40});
  c.push_back({ids::kQuantityLamp, ControlKind::kFrame, "", 416, 87, 4, 40});
  for (int r = 0; r < kRows; ++r) {
    const int g = GroupOf(r);
    c.push_back({ids::kRowEdit[r], ControlKind::kEdit, "", 284, kThreeRowY[r], 43, 12, edit});
    c.push_back({ids::kPicker0 + r, ControlKind::kButton, kDigits[r - kGroupFirst[g]], 0, kThreeRowY[r], 33, 10, 0, 0,
                 ui::kHidden});
    c.push_back({ids::kDelete0 + r, ControlKind::kButton, "X", 337, kThreeRowY[r], 33, 10, 0, 0, ui::kHidden});
  }
  // Both layers' weights are placed by hand, as their steps are uneven: the top ones are 18 and 16
  // units apart, the base ones 17 and 17.
  constexpr int kTopY[3] = {351, 369, 385}, kBaseY[3] = {124, 141, 158};
  for (int f = 0; f < 3; ++f) {
    c.push_back({ids::kTopWeights[f], ControlKind::kEdit, "", 284, kTopY[f], 43, 12, edit});
    // The base weights use kFaceBaseWeights, the same array kThreeCoatFace names below; edits
    // created under other ids would not match what the face announces.
    c.push_back({ids::kFaceBaseWeights[f], ControlKind::kEdit, "", 284, kBaseY[f], 43, 12, edit});
  }
  c.push_back({ids::kPercent, ControlKind::kButton, "%", 423, 39, 57, 41, 0, 0, ui::kHidden});
  c.push_back({ids::kQuantity, ControlKind::kButton, "Qt.", 423, 87, 57, 41, 0, 0, ui::kHidden});
  c.push_back({ids::kDataClear, ControlKind::kButton, "Data Clear", 417, 205, 61, 41, 0, 0, ui::kHidden});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 417, 296, 61, 41, 0, 0, ui::kHidden});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 417, 358, 61, 41, 0, 0, ui::kHidden});
  return c;
}

// Built once on the first call, like the two-coat template, with the control list ahead of the
// template that is made from it.
const ui::DialogTemplate& ThreeCoatTemplate() {
  static const std::vector<ui::ControlTemplate> controls = BuildThreeCoatControls();
  static const ui::DialogTemplate t{kEditionThreeCoatDialogId,
                                    "REINPUT",
                                    486,
                                    405,
                                    "MS Gothic",
                                    10,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// The tops of the rows' picker and "X" areas; each area is 15 pixels high.
constexpr int kThreeAreaY[kRows] = {42, 62, 82, 102, 302, 322, 350, 370, 390, 415, 435, 455, 129, 482, 502};
// Keeps the entry order DrawnPickerFace relies on: pickers, "X" areas, commands. The pixel tops
// follow the template at about 13 pixels per 8 dialog units, so "Data Clear" at 205 units lies at
// 333 pixels.
constexpr std::array<ClickArea, 35> BuildThreeCoatClicks() {
  std::array<ClickArea, 35> a{};
  for (int r = 0; r < kRows; ++r) {
    a[static_cast<std::size_t>(r)] = {{2, kThreeAreaY[r], 60, kThreeAreaY[r] + 15}, ids::kPicker0 + r};
    a[static_cast<std::size_t>(kRows + r)] = {{590, kThreeAreaY[r], 650, kThreeAreaY[r] + 15}, ids::kDelete0 + r};
  }
  a[30] = {{740, 65, 834, 126}, ids::kPercent};
  a[31] = {{740, 142, 834, 204}, ids::kQuantity};
  a[32] = {{726, 333, 838, 398}, ids::kDataClear};
  a[33] = {{726, 480, 838, 544}, ui::IDOK};
  a[34] = {{726, 582, 838, 642}, ui::IDCANCEL};
  return a;
}
constexpr std::array<ClickArea, 35> kThreeCoatClicks = BuildThreeCoatClicks();
// Draws the buttons first and the captions over them. The weight captions stand beside the second
// and third edit of each layer, for example at pixel 231 for the base edit at 141 dialog units.
gfx::Image DrawnThreeCoatFace(int width, int height) {
  gfx::Image image = DrawnPickerFace(kThreeCoatClicks, width, height);
  constexpr Caption kCaptions[] = {
      {70, 24, "Base Coat"}, {260, 231, "Adding Weight of Other Paint Materials"}, {260, 258, "Final Current Weight"},
      {70, 283, "Top Coat"}, {260, 601, "Adding Weight of Other Paint Materials"}, {260, 627, "Final Current Weight"},
  };
  DrawCaptions(image, kCaptions);
  return image;
}

// Each entry is a panel id, its first row and its number of rows. The base coat lists rows 0 to 3
// and the first flop control slot.
constexpr SheetPanel kBaseLists[2] = {{ids::kPanels[0], 0, 4}, {ids::kBaseFlopPanel, core::kFlopSlot0, 1}};
// The remaining ten rows: 2 + 3 + 3 + 2. Together with the base lists each of the fifteen rows
// appears exactly once, and a row moved to one layer must be taken out of the other.
constexpr SheetPanel kTopLists[4] = {{ids::kTopAbsorptionPanel, 4, 2},
                                     {ids::kPanels[1], core::kMetallicSlot0, 3},
                                     {ids::kPanels[2], core::kPearlSlot0, 3},
                                     {ids::kPanels[3], core::kFlopSlot0 + 1, 2}};
// The three texts are one set: a row takes a string and three floating-point numbers, the total
// four numbers, and the empty row is typed out with the same widths. Changing a width in one of
// them breaks the columns of the others.
constexpr LayerSheetStyle kFaceSheetStyle{4.5,
                                          0.3,
                                          -0.4,
                                          13,
                                          ": %20s  %7.3f%%  %8.3f  %8.3f",
                                          ": --------------------    0.000%     0.000     0.000",
                                          "                 Total  %7.3f%%  %8.3f  %8.3f       %8.3f"};
// Index 0 is the base coat and index 1 the top coat, in the lists as in the total lines. The sheet
// points at the arrays and the style above rather than holding the rows itself.
constexpr LayerSheet kThreeCoatSheet{{kBaseLists, kTopLists}, {ids::kBaseTotalLine, ids::kTotalLine}, &kFaceSheetStyle};

// ---- The slot face (dialog 401): one list, the amount edits beside it, the row buttons on
// the picture. Its "sort" and "AUX." buttons are hidden like the others, and no click area
// stands for them.

constexpr int kSlotRowPitch = 14;  // dialog units
// Places the fifteen rows on one even pitch, without groups: row 0 at 25, row 14 at 25 + 14 * 14 =
// 221, which ends at 233 inside the list frame that runs from 21 to 240.
std::vector<ui::ControlTemplate> BuildSlotFaceControls() {
  const std::uint32_t edit = ui::ES_AUTOHSCROLL | ui::ES_RIGHT | ui::WS_TABSTOP;
  std::vector<ui::ControlTemplate> c;
  c.push_back({2219, ControlKind::kFrame, "", 0, 0, 6, 7});
  c.push_back({ids::kSlotList, ControlKind::kFrame, "", 23, 21, 300, 219});
  c.push_back({ids::kSlotTotalLine, ControlKind::kFrame, "", 23, 243, 355, 15});
  c.push_back({ids::kPercentLamp, ControlKind::kFrame, "", 649, 58, 4, 34});
  c.push_back({ids::kQuantityLamp, ControlKind::kFrame, "", 649, 109, 4, 34});
  for (int r = 0; r < kRows; ++r) {
    const int y = 25 + kSlotRowPitch * r;
    c.push_back({ids::kLayerLamp0 + r, ControlKind::kFrame, "", 4, y, 6, 12});
    // The layer toggles are the only buttons of this face created without kHidden; they have no
    // click area, so they must be seen and pressed as real controls.
    c.push_back({ids::kLayerToggle0 + r, ControlKind::kButton, "B", 11, y, 9, 12, ui::WS_TABSTOP});
    c.push_back({ids::kRowEdit[r], ControlKind::kEdit, "", 337, y, 45, 12, edit});
    c.push_back({ids::kDelete0 + r, ControlKind::kButton, "Del", 388, y, 20, 12, 0, 0, ui::kHidden});
    // The label order is the class order k of kClassPick, and the click columns 1 to 4 follow it
    // as well.
    constexpr const char* kClassLabels[4] = {"Abs.", "Met.", "Prl.", "FF"};
    for (int k = 0; k < 4; ++k)
      c.push_back(
          {ids::kClassPick[k][r], ControlKind::kButton, kClassLabels[k], 433 + 26 * k, y, 22, 12, 0, 0, ui::kHidden});
  }
  // The base weights step by 16 units and the top weights by 17: 301, 317, 333 against 375, 392,
  // 409.
  for (int f = 0; f < 3; ++f) {
    c.push_back({ids::kBaseWeights[f], ControlKind::kEdit, "", 337, 301 + 16 * f, 45, 12, edit});
    c.push_back({ids::kTopWeights[f], ControlKind::kEdit, "", 337, 375 + 17 * f, 45, 12, edit});
  }
  c.push_back({ids::kPercent, ControlKind::kButton, "%", 654, 58, 45, 34, 0, 0, ui::kHidden});
  c.push_back({ids::kQuantity, ControlKind::kButton, "Qt.", 654, 109, 45, 34, 0, 0, ui::kHidden});
  c.push_back({ids::kDataClear, ControlKind::kButton, "Data Clear", 648, 149, 51, 34, 0, 0, ui::kHidden});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 702, 390, 51, 35, 0, 0, ui::kHidden});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 702, 430, 51, 20, 0, 0, ui::kHidden});
  c.push_back({ids::kSort, ControlKind::kButton, "sort", 433, 234, 68, 9, 0, 0, ui::kHidden});
  c.push_back({ids::kFaceAuxBase, ControlKind::kButton, "AUX.", 504, 234, 21, 9, 0, 0, ui::kHidden});
  c.push_back({ids::kFaceAuxTop, ControlKind::kButton, "AUX.", 527, 234, 21, 9, 0, 0, ui::kHidden});
  return c;
}

// Uses a 9-point font where the other two faces have 10, so a dialog unit covers fewer pixels here
// and positions cannot be copied between the faces unchanged.
const ui::DialogTemplate& SlotFaceTemplate() {
  static const std::vector<ui::ControlTemplate> controls = BuildSlotFaceControls();
  static const ui::DialogTemplate t{kEditionSlotDialogId,
                                    "REINPUT",
                                    755,
                                    450,
                                    "MS Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// The five commands, then the columns of row buttons: "Del" and the four class picks.
constexpr int kRowColumn0 = 100000;
// A column area spans the whole height of the rows and has a placeholder action, not a control id.
// SlotFaceRowCommand turns it into the id of one row's button from the height of the click.
constexpr ClickArea kSlotFaceClicks[10] = {
    {{986, 83, 1085, 145}, ids::kPercent},    {{986, 157, 1085, 219}, ids::kQuantity},
    {{986, 321, 1085, 381}, ids::kDataClear}, {{986, 441, 1085, 505}, ui::IDOK},
    {{986, 541, 1085, 606}, ui::IDCANCEL},    {{591, 37, 652, 351}, kRowColumn0},
    {{662, 37, 700, 351}, kRowColumn0 + 1},   {{715, 37, 752, 351}, kRowColumn0 + 2},
    {{767, 37, 807, 351}, kRowColumn0 + 3},   {{820, 37, 861, 351}, kRowColumn0 + 4},
};

// For example action kRowColumn0 + 2 at y = 100 is column 2 and row 2, since 63 / 21.33 is 2.95,
// and gives kClassPick[1][2].
int SlotFaceRowCommand(int action, int y) {
  const int column = action - kRowColumn0;
  // The five commands already carry their control ids and pass through unchanged.
  if (column < 0 || column > 4) return action;
  const int r = SlotFaceRow(y);
  // Row -1 is a point above the rows, and kRows or more one below them, which SlotFaceRow does not
  // cut off. Both yield 0 instead of indexing past kClassPick.
  if (r < 0 || r >= kRows) return 0;
  return column == 0 ? ids::kDelete0 + r : ids::kClassPick[column - 1][r];
}

// Splits each column area into fifteen drawn buttons, since the click table has one tall rectangle
// where the picture shows a button per row.
gfx::Image DrawnSlotFace(int width, int height) {
  std::vector<DrawnButton> buttons;
  for (int k = 0; k < 5; ++k) buttons.push_back({kSlotFaceClicks[k].rect, kCommandLabels[k], kCommandFills[k]});
  constexpr const char* kColumnLabels[5] = {"Del", "Abs.", "Met.", "Prl.", "FF"};
  for (int column = 0; column < 5; ++column) {
    // The columns start at entry 5, after the five commands; only the left and right edges are
    // taken from the area.
    const ClickRect area = kSlotFaceClicks[5 + column].rect;
    for (int r = 0; r < kRows; ++r) {
      // Adding 0.999 before the cut to a whole number makes the top the first pixel that
      // SlotFaceRow assigns to the row: row 1 starts at 37 + 22 = 59, while pixel 58 still counts
      // as row 0. The 2 taken off the bottom leaves a gap between buttons.
      const int top = 37 + static_cast<int>(21.33 * r + 0.999), bottom = 37 + static_cast<int>(21.33 * (r + 1)) - 2;
      buttons.push_back({{area.left, top, area.right, bottom},
                         kColumnLabels[column],
                         column == 0 ? gfx::RGB(110, 80, 80) : gfx::RGB(90, 96, 110)});
    }
  }
  gfx::Image image = DrawnFace(width, height, "REINPUT", buttons);
  constexpr Caption kCaptions[] = {
      {240, 432, "Base"},
      {240, 454, "Current Weight before Adding"},
      {240, 478, "Adding Weight of Other Paint Materials"},
      {240, 502, "Final Current Weight"},
      {240, 543, "Top"},
      {240, 565, "Current Weight before Adding"},
      {240, 591, "Adding Weight of Other Paint Materials"},
      {240, 616, "Final Current Weight"},
  };
  DrawCaptions(image, kCaptions);
  return image;
}
}  // namespace

// Yields an empty name for an edition without a row and also for a language outside its list:
// edition 13 has this picture in languages 0 and 6, and language 3 gets none. There is no English
// fallback here.
std::string EditionThreeCoatPicture(int edition, int language) {
  const ReinputEditionFace* face = ReinputEditionFaceOf(edition);
  if (!face || !HasPictureIn(*face, language)) return {};
  return std::string("C:\\Corvane\\TL_RDM\\") + face->three_coat_picture + core::LanguagePictureSuffix(language) +
         ".BMP";
}

// The edition is ignored and the language is not checked against a picture list, so a name is
// returned for whatever language is asked.
std::string EditionSlotPicture(int, int language) {
  return std::string("C:\\Corvane\\TL_RDM\\RE-INPUT_DE_") + core::LanguagePictureSuffix(language) + ".BMP";
}

int SlotFaceRow(int y) {
  // Needed because the cast cuts toward zero: y = 20 would give -0.8 and so row 0, although the
  // point lies above the rows.
  if (y < 37) return -1;
  const float offset = static_cast<float>(y - 37);
  // Rows are 21.33 pixels high, so their edges do not fall on an even pixel step. The result has
  // no upper limit: y = 400 gives 17, and the caller must compare it with kRows.
  return static_cast<int>(static_cast<double>(offset) / 21.33);
}

// An edition without a row gets an empty name; a known edition gets a name in whatever language,
// since a language without a picture takes the English suffix.
std::string EditionReinputPicture(int edition, int language) {
  const ReinputEditionFace* face = ReinputEditionFaceOf(edition);
  if (!face) return {};
  const char* suffix = HasPictureIn(*face, language) ? core::LanguagePictureSuffix(language)
                                                     : core::LanguagePictureSuffix(core::kLanguageEnglish);
  return std::string("C:\\Corvane\\TL_RDM\\") + face->picture + suffix + ".BMP";
}
// Initialised at start-up by running EditionTemplate(), not at compile time, so a static
// initialiser in another source file must not count on it being ready.
const ReinputFace kEditionFace{&EditionTemplate(), kEditionClicks, EditionReinputPicture, DrawnEditionFace};
// Beyond the two-coat face's four members this one names its sheet kind, the layer sheet and the
// ids of its base weights.
const ReinputFace kThreeCoatFace{&ThreeCoatTemplate(), kThreeCoatClicks, EditionThreeCoatPicture, DrawnThreeCoatFace,
                                 FaceSheet::kLayers,   &kThreeCoatSheet, ids::kFaceBaseWeights};
// A slot face has no layer sheet, hence the nullptr. It needs SlotFaceRowCommand, because its
// click table holds column placeholders that are no control ids.
const ReinputFace kSlotFace{&SlotFaceTemplate(), kSlotFaceClicks, EditionSlotPicture, DrawnSlotFace,
                            FaceSheet::kSlots,   nullptr,         ids::kBaseWeights,  SlotFaceRowCommand};

}  // namespace gui::reinput
