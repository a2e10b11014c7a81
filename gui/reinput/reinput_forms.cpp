// The standard Re-Input forms: the grouped (138, 175), layered (287, 323) and slot (350) forms,
// each its controls and template, and the layered forms' sheets.

#include <algorithm>
#include <cstdint>
#include <span>
#include <vector>

#include "core/data/formula_types.h"
#include "gui/reinput/reinput_dialog.h"
#include "gui/reinput/reinput_layouts.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace gui::reinput {

namespace ui = platform::ui;
using ui::ControlKind;

namespace {

// One unit more than the 12-unit row controls, so neighbouring rows do not touch.
constexpr int kPitch = 13;
// Each group's panel has its caption on the line above it.
constexpr int kGroupTop[4] = {35, 138, 194, 250};
// The caption fits between two panels: the second one stands at 138 - 3 - 9 = 126 and ends at 135,
// after the first panel's end at 124 and before its own panel's top at 136.
constexpr int kCaptionHeight = 9;
// The first four name the panels of the grouped form. The fifth has no panel there and appears
// only among the "Fix Control" rows, so loops over panels stop at 4 and those over fix controls at
// 5.
constexpr const char* kClassNames[5] = {"Absorption", "Metallic", "Pearl", "Flop Control", "Effect"};
// The order is the column j in the ids kFixControl0 + 3 * k + j, so exchanging two labels would
// change what a button appears to choose.
constexpr const char* kChoices[3] = {"Ratio", "Volume", "Value"};
// Indexed by the same f as the weight edits; kBeforeAdding picks the first of them.
constexpr const char* kWeightLabels[3] = {" Current Weight before Adding ", " Adding Weight of Other Paint Materials ",
                                          " Final Current Weight"};

// Rows count on from their group's top, which leaves room for a caption between groups. With the
// second group starting at row 6, row 7 lies at 138 + 1 * 13 = 151.
int RowTop(int row) {
  const int g = GroupOf(row);
  return kGroupTop[g] + (row - kGroupFirst[g]) * kPitch;
}

// Builds both the single form and the convert form. The convert form leaves out the fix, limit,
// exception and labo controls, and where both share a control it keeps the same place and id.
std::vector<ui::ControlTemplate> BuildControls(ReinputForm form) {
  const bool convert = form == ReinputForm::kConvert;
  const std::uint32_t edit = ui::ES_AUTOHSCROLL | ui::ES_RIGHT | ui::WS_TABSTOP | ui::WS_BORDER;
  const std::uint32_t button = ui::WS_TABSTOP;
  std::vector<ui::ControlTemplate> c;
  if (!convert)
    c.push_back(
        {-1, ControlKind::kStatic,
         "Base Coat                       Name                                %              Qt         Append Qt", 28,
         12, 420, 10});
  for (int g = 0; g < 4; ++g) {
    // The first group has six rows and gets 7 * 13 = 91 units; the others have three rows, 39
    // units, and fit in 44.
    const int height = g == 0 ? 7 * kPitch : 44;
    // The convert form keeps its panels bare, without the heading line and the captions.
    if (!convert)
      c.push_back(
          {-1, ControlKind::kStatic, kClassNames[g], 28, kGroupTop[g] - 3 - kCaptionHeight, 120, kCaptionHeight});
    c.push_back({ids::kPanels[g], ControlKind::kFrame, "", 28, kGroupTop[g] - 2, 268, height});
  }
  // The last panel's top and height plus a gap of 2: 250 - 2 + 44 + 2 = 294. The 44 repeats the
  // panel height above and has to change with it.
  const int total_top = kGroupTop[3] - 2 + 44 + 2;
  c.push_back({ids::kTotalLine, ControlKind::kFrame, "", 28, total_top, 340, 14});
  for (int r = 0; r < kRows; ++r) {
    const int y = RowTop(r);
    const int g = GroupOf(r);
    // The caption restarts with each group, while the id counts on over the fifteen rows.
    c.push_back({ids::kPicker0 + r, ControlKind::kButton, kDigits[r - kGroupFirst[g]], 5, y, 20, 12, button});
    c.push_back({ids::kRowEdit[r], ControlKind::kEdit, "", 300, y, 45, 12, edit});
    c.push_back({ids::kDelete0 + r, ControlKind::kButton, "Del", 348, y, 22, 12, button});
    // A convert row ends here, with its picker, amount and "Del" alone.
    if (convert) continue;
    c.push_back({ids::kFix0 + r, ControlKind::kButton, "Fix", 372, y, 18, 12, button});
    c.push_back({ids::kFixLamp0 + r, ControlKind::kFrame, "", 392, y + 1, 6, 10});
    // The limits share one id range, the even offsets for the minimum and the odd ones for the
    // maximum: row 3 has kMinMax0 + 6 and + 7.
    c.push_back({ids::kMinMax0 + 2 * r, ControlKind::kEdit, "", 401, y, 38, 12, edit});
    c.push_back({ids::kMinMax0 + 2 * r + 1, ControlKind::kEdit, "", 441, y, 38, 12, edit});
    c.push_back({ids::kException0 + r, ControlKind::kButton, "Exception", 482, y, 38, 12, button});
    c.push_back({ids::kExceptionLamp0 + r, ControlKind::kFrame, "", 522, y + 1, 6, 10});
  }
  if (!convert) {
    // The heads stand over the limit edits at 401 and 441, which exist only outside the convert
    // form.
    c.push_back({-1, ControlKind::kStatic, "Min.", 407, 12, 30, 10});
    c.push_back({-1, ControlKind::kStatic, "Max.", 447, 12, 30, 10});
  }
  // 294 + 26 = 320; the weights follow at 320, 335 and 350, and the labo batch size at 365.
  const int weight_top = total_top + 26;
  for (int f = 0; f < 3; ++f) {
    // The convert form has no weight before adding. Skipping it inside the loop keeps the other
    // two at the places they have in the single form.
    if (convert && f == kBeforeAdding) continue;
    c.push_back({-1, ControlKind::kStatic, kWeightLabels[f], 28, weight_top + 15 * f + 2, 150, 10});
    c.push_back({ids::kTopWeights[f], ControlKind::kEdit, "", 180, weight_top + 15 * f, 50, 12, edit});
  }
  if (!convert) {
    // Stands level with the second weight, the one for other paint materials.
    c.push_back({ids::kAux, ControlKind::kButton, "AUX", 5, weight_top + 15, 20, 12, button});
    c.push_back({-1, ControlKind::kStatic, " Labo Batch Size", 28, weight_top + 47, 150, 10});
    c.push_back({ids::kLaboSize, ControlKind::kEdit, "", 180, weight_top + 45, 50, 12, edit});
  }
  // The right column.
  c.push_back({-1, ControlKind::kGroupBox, "Input Mode", 545, 6, 80, 44});
  c.push_back({ids::kPercentLamp, ControlKind::kFrame, "", 553, 19, 6, 10});
  c.push_back({ids::kPercent, ControlKind::kButton, "%", 563, 18, 50, 12, button});
  c.push_back({ids::kQuantityLamp, ControlKind::kFrame, "", 553, 33, 6, 10});
  c.push_back({ids::kQuantity, ControlKind::kButton, "Qt.", 563, 32, 50, 12, button});
  c.push_back({ids::kDataClear, ControlKind::kButton, "Data Clear", 545, 75, 80, 15, button});
  if (convert) {
    // The id kLaboDisplay serves two purposes: "Convert Rule" here and "Labo Size Display" in the
    // single form. A handler of this id has to know which form is open.
    c.push_back({ids::kLaboDisplay, ControlKind::kButton, "Convert Rule", 545, 56, 80, 15, button});
    c.push_back({ids::kEditConvertRule, ControlKind::kButton, "Edit Convert Rule", 545, 94, 80, 15, button});
    // Created with an empty text, so nothing shows until a name is set.
    c.push_back({ids::kRuleName, ControlKind::kStatic, "", 545, 114, 160, 10});
  } else {
    c.push_back({ids::kLaboDisplay, ControlKind::kButton, "Labo Size Display", 545, 56, 80, 15, button});
    c.push_back({ids::kLaboLamp, ControlKind::kFrame, "", 629, 59, 6, 10});
    c.push_back({ids::kOToT, ControlKind::kButton, "O to T", 545, 94, 80, 15, button});
    c.push_back({ids::kPalett, ControlKind::kButton, "Base Data Palett", 545, 113, 80, 15, button});
    c.push_back({ids::kDetail, ControlKind::kButton, "Base Data Detail", 545, 132, 80, 15, button});
    c.push_back({-1, ControlKind::kGroupBox, "Fix Control", 545, 155, 165, 100});
    // Five classes by three choices make fifteen buttons, each with a lamp at the same offset.
    // Class 3 with choice 1 is offset 10, and offset / 3 and offset % 3 lead back to the class and
    // the choice.
    for (int k = 0; k < 5; ++k) {
      const int y = 168 + 17 * k;
      c.push_back({-1, ControlKind::kStatic, kClassNames[k], 549, y + 2, 44, 10});
      for (int j = 0; j < 3; ++j) {
        c.push_back({ids::kFixControlLamp0 + 3 * k + j, ControlKind::kFrame, "", 595 + 38 * j, y + 1, 4, 10});
        c.push_back(
            {ids::kFixControl0 + 3 * k + j, ControlKind::kButton, kChoices[j], 601 + 38 * j, y, 32, 13, button});
      }
    }
  }
  // The default style is passed as a flag on a plain button here, together with the tab stop.
  c.push_back({ui::IDOK, ControlKind::kButton, "OK", 645, 300, 60, 18, ui::BS_DEFPUSHBUTTON | button});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 645, 322, 60, 18, button});
  return c;
}

// ---- The standard layered forms (287 three-coat, 323 candy): each layer its half of the
// dialog, the layer's rows beside its own panels, its total line and its three weights.

// The standard layered forms write two decimals, a line and its strip on the same pitch.
constexpr LayerSheetStyle kLayeredSheetStyle{4.6,
                                             0.4,
                                             0.0,
                                             14,
                                             ": %-24s  %6.2f%%  %7.2f  %7.2f",
                                             ": ------------------------    0.00%     0.00     0.00",
                                             "                     Total  %6.2f%%  %7.2f  %7.2f          %7.2f"};
// Rows 0 to 3 and the first flop control slot form the base coat. The flop panel has an id of its
// own, because kPanels[3] lists the other two flop rows in the top coat.
constexpr SheetPanel kThreeBase[2] = {{ids::kPanels[0], 0, 4}, {ids::kLayerFlopPanel, core::kFlopSlot0, 1}};
constexpr SheetPanel kThreeTop[4] = {{ids::kLayerAbsorptionPanel, 4, 2},
                                     {ids::kPanels[1], core::kMetallicSlot0, 3},
                                     {ids::kPanels[2], core::kPearlSlot0, 3},
                                     {ids::kPanels[3], core::kFlopSlot0 + 1, 2}};
// The candy base coat takes twelve rows: 4 + 3 + 3 + 2. Its flop panel starts at the first flop
// slot, not at the second as in the three-coat top.
constexpr SheetPanel kCandyBase[4] = {{ids::kPanels[0], 0, 4},
                                      {ids::kPanels[1], core::kMetallicSlot0, 3},
                                      {ids::kPanels[2], core::kPearlSlot0, 3},
                                      {ids::kPanels[3], core::kFlopSlot0, 2}};
// The remaining three rows, so that each of the fifteen is listed once over the two layers.
constexpr SheetPanel kCandyTop[2] = {{ids::kLayerAbsorptionPanel, 4, 2},
                                     {ids::kLayerFlopPanel, core::kFlopSlot0 + 2, 1}};

}  // namespace

// The first total id belongs to the base coat, the second to the top coat. In the three-coat form
// kTotalLine is therefore the top coat's line.
constexpr LayerSheet kThreeLayerSheet{
    {kThreeBase, kThreeTop}, {ids::kLayerTotalLine, ids::kTotalLine}, &kLayeredSheetStyle};
// The total ids are the other way round than in the three-coat form: kTotalLine is the base coat's
// line here. Code that fills the totals must go by the sheet and not by the id.
constexpr LayerSheet kCandyLayerSheet{
    {kCandyBase, kCandyTop}, {ids::kTotalLine, ids::kLayerTotalLine}, &kLayeredSheetStyle};

namespace {

// Only the vertical place is kept; the left edge and the width are set by BuildLayeredControls.
struct PanelPlace {
  int id, y, height;
};
// What differs between the two layered dialogs; BuildLayeredControls supplies the rest. Pairs are
// indexed by layer, 0 for the base coat and 1 for the top coat.
struct LayeredLayout {
  // Indexed by row number, not by place on the screen.
  int row_top[kRows];
  std::span<const PanelPlace> panels;  // lists and total lines
  int headers[2];                      // y of each layer's column heads
  int weights[2];                      // y of the first weight of each layer
  // Must describe the same form as row_top and panels: the sheet decides a row's layer and
  // caption, the other two where the row and its panel stand.
  const LayerSheet* sheet;             // which rows each panel lists
  int mode_box_width;                  // the "Input Mode" group box
};

// Three-coat: base absorption 1-4 and flop control 1 above, the other ten rows below.
constexpr PanelPlace kThreePlaces[] = {{ids::kPanels[0], 13, 65},       {ids::kLayerFlopPanel, 79, 20},
                                       {ids::kLayerTotalLine, 100, 19}, {ids::kLayerAbsorptionPanel, 196, 35},
                                       {ids::kPanels[1], 232, 55},      {ids::kPanels[2], 288, 55},
                                       {ids::kPanels[3], 344, 36},      {ids::kTotalLine, 381, 19}};
// Row 12 has its top at 83, inside the base coat's flop panel from 79 to 99, while rows 13 and 14
// lie at 347 and 363 in the top coat.
constexpr LayeredLayout kThreeLayout{{18, 33, 48, 63, 200, 215, 236, 251, 266, 292, 307, 322, 83, 347, 363},
                                     kThreePlaces,
                                     {3, 186},
                                     {124, 402},
                                     &kThreeLayerSheet,
                                     65};
// Candy: the top layer holds only absorption 5-6 and flop control 3.
constexpr PanelPlace kCandyPlaces[] = {{ids::kPanels[0], 13, 65},       {ids::kPanels[1], 79, 55},
                                       {ids::kPanels[2], 135, 55},      {ids::kPanels[3], 191, 36},
                                       {ids::kTotalLine, 228, 19},      {ids::kLayerAbsorptionPanel, 320, 35},
                                       {ids::kLayerFlopPanel, 356, 20}, {ids::kLayerTotalLine, 378, 19}};
// Rows 6 to 13 stand at 83 to 210 in the base coat, so rows 4, 5 and 14 are what is left below the
// second heads at 310.
constexpr LayeredLayout kCandyLayout{{18, 33, 48, 63, 324, 339, 83, 97, 113, 140, 155, 170, 194, 210, 357},
                                     kCandyPlaces,
                                     {3, 310},
                                     {248, 399},
                                     &kCandyLayerSheet,
                                     72};

constexpr const char* kLayerHeads[2] = {
    "Base Coat                       Name                                %              Qt         Append Qt",
    "Top Coat                        Name                                %              Qt         Append Qt"};

// Creates the controls of one layered form from its layout. Heads and panels come first, then each
// layer's rows and weights, then the common right side.
std::vector<ui::ControlTemplate> BuildLayeredControls(const LayeredLayout& layout) {
  const std::uint32_t edit = ui::ES_AUTOHSCROLL | ui::ES_RIGHT | ui::WS_TABSTOP | ui::WS_BORDER;
  const std::uint32_t button = ui::WS_TABSTOP;
  std::vector<ui::ControlTemplate> c;
  for (int l = 0; l < 2; ++l) {
    const int y = layout.headers[l];
    c.push_back({-1, ControlKind::kStatic, kLayerHeads[l], 33, y, 300, 9});
    c.push_back({-1, ControlKind::kStatic, "Min.", 418, y, 30, 9});
    c.push_back({-1, ControlKind::kStatic, "Max.", 473, y, 30, 9});
  }
  for (const PanelPlace& p : layout.panels) {
    // The total lines are recognised by id, whichever layer they belong to, and get 307 units
    // instead of 252 for their extra figure.
    const bool total = p.id == ids::kTotalLine || p.id == ids::kLayerTotalLine;
    c.push_back({p.id, ControlKind::kFrame, "", 33, p.y, total ? 307 : 252, p.height});
  }
  // A picker's caption counts the rows of its panel.
  const char* captions[kRows] = {};
  // Covers each row through the panel that lists it: in the three-coat form rows 12 and 13 both
  // get kDigits[0], being the first of different panels. A row missing from the lists would keep a
  // null caption.
  for (const auto& lists : layout.sheet->lists)
    for (const SheetPanel& p : lists)
      for (int i = 0; i < p.rows; ++i) captions[p.first_row + i] = kDigits[i];
  // Adds one row's controls in the order the Tab key visits them, so the calls must come in screen
  // order.
  const auto add_row = [&](int r) {
    const int y = layout.row_top[r];
    c.push_back({ids::kPicker0 + r, ControlKind::kButton, captions[r], 5, y, 25, 14, button});
    c.push_back({ids::kRowEdit[r], ControlKind::kEdit, "", 288, y, 45, 15, edit});
    c.push_back({ids::kDelete0 + r, ControlKind::kButton, "Del", 336, y, 20, 14, button});
    c.push_back({ids::kFixLamp0 + r, ControlKind::kFrame, "", 360, y, 10, 14});
    c.push_back({ids::kFix0 + r, ControlKind::kButton, "Fix", 375, y, 20, 14, button});
    c.push_back({ids::kMinMax0 + 2 * r, ControlKind::kEdit, "", 405, y, 45, 15, edit});
    c.push_back({-1, ControlKind::kStatic, "-", 452, y + 3, 6, 9});
    c.push_back({ids::kMinMax0 + 2 * r + 1, ControlKind::kEdit, "", 460, y, 45, 15, edit});
  };
  // Layer 0 uses the base ids and layer 1 the top ids, for the three edits and the "AUX" button,
  // which is 20 units down, level with the second weight.
  const auto add_weights = [&](int l) {
    const int* weights = l == 0 ? ids::kBaseWeights : ids::kTopWeights;
    for (int f = 0; f < 3; ++f) {
      const int y = layout.weights[l] + 20 * f;
      c.push_back({-1, ControlKind::kStatic, kWeightLabels[f], 33, y + 3, 252, 9});
      c.push_back({weights[f], ControlKind::kEdit, "", 288, y, 45, 15, edit});
    }
    c.push_back({l == 0 ? ids::kAuxBase : ids::kAuxTop, ControlKind::kButton, "AUX", 5, layout.weights[l] + 20, 25, 14,
                 button});
  };
  // Tab goes down the dialog: each layer's rows as they stand, then its weights.
  for (int l = 0; l < 2; ++l) {
    // Collects the rows of this layer; the array cannot overflow while each row is listed only
    // once.
    int rows[kRows], n = 0;
    for (const SheetPanel& p : layout.sheet->lists[l])
      for (int i = 0; i < p.rows; ++i) rows[n++] = p.first_row + i;
    // Orders by place on the screen rather than by row number. In both present layouts the lists
    // already run from top to bottom, so the sort matters only when a panel or a row is moved.
    std::stable_sort(rows, rows + n, [&](int a, int b) { return layout.row_top[a] < layout.row_top[b]; });
    for (int i = 0; i < n; ++i) add_row(rows[i]);
    add_weights(l);
  }
  // The layered forms carry no labo batch size controls: they would do nothing here, and an
  // inert edit invites an entry that is never stored.
  c.push_back({-1, ControlKind::kGroupBox, "Input Mode", 547, 8, layout.mode_box_width, 55});
  // The lamps and buttons keep their places in both forms; only the group box around them changes
  // its width, 65 or 72.
  c.push_back({ids::kPercentLamp, ControlKind::kFrame, "", 553, 23, 6, 14});
  c.push_back({ids::kPercent, ControlKind::kButton, "%", 562, 23, 44, 14, button});
  c.push_back({ids::kQuantityLamp, ControlKind::kFrame, "", 553, 43, 6, 14});
  c.push_back({ids::kQuantity, ControlKind::kButton, "Qt.", 562, 43, 44, 14, button});
  c.push_back({ids::kOToT, ControlKind::kButton, "O to T", 547, 68, 65, 20, button});
  c.push_back({ids::kDataClear, ControlKind::kButton, "Data Clear", 547, 93, 65, 20, button});
  c.push_back({ids::kPalett, ControlKind::kButton, "Base Data Palett", 547, 118, 65, 30, ui::BS_MULTILINE | button});
  c.push_back({ids::kDetail, ControlKind::kButton, "Base Data Detail", 547, 153, 65, 30, ui::BS_MULTILINE | button});
  // The box lies under the limit edits and shares their columns. The lowest row ends at 363 + 15 =
  // 378 in the three-coat form, so a row placed further down would run into the box at 380.
  c.push_back({-1, ControlKind::kGroupBox, "Fix Control", 349, 380, 174, 103});
  for (int k = 0; k < 5; ++k) {
    // Rows are 18 units apart and the buttons 18 high, so they touch; the last ends at 462 + 18 =
    // 480, within the box that ends at 483.
    const int y = 390 + 18 * k;
    c.push_back({-1, ControlKind::kStatic, kClassNames[k], 356, y + 4, 40, 9});
    for (int j = 0; j < 3; ++j) {
      c.push_back({ids::kFixControlLamp0 + 3 * k + j, ControlKind::kFrame, "", 398 + 42 * j, y + 2, 6, 14});
      c.push_back({ids::kFixControl0 + 3 * k + j, ControlKind::kButton, kChoices[j], 404 + 42 * j, y, 30, 18, button});
    }
  }
  c.push_back({ui::IDOK, ControlKind::kButton, "OK", 547, 420, 65, 35, ui::BS_DEFPUSHBUTTON | button});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 547, 460, 65, 20, button});
  return c;
}

// ---- The standard slot form (350): one list of the fifteen slots, each row's layer, amount,
// class buttons, "Del", "Fix" and limits beside its line.

constexpr int kSlotPitch = 16;  // dialog units
// Lays out fifteen equal rows without groups or pickers; each row has four class buttons instead.
std::vector<ui::ControlTemplate> BuildSlotControls() {
  const std::uint32_t edit = ui::ES_AUTOHSCROLL | ui::ES_RIGHT | ui::WS_TABSTOP | ui::WS_BORDER;
  const std::uint32_t button = ui::WS_TABSTOP;
  constexpr const char* kClassLabels[4] = {"Abs.", "Met.", "Prl.", "FF"};
  std::vector<ui::ControlTemplate> c;
  // Tall enough for the rows: the last starts at 25 + 14 * 16 = 249 and ends at 262, while the
  // frame ends at 270.
  c.push_back({ids::kSlotList, ControlKind::kFrame, "", 25, 21, 279, 249});
  // Wide enough for the whole total text: at 334 units its last figure (the total of the
  // amounts once more) would fall past the right edge and never be seen.
  c.push_back({ids::kSlotTotalLine, ControlKind::kFrame, "", 25, 272, 420, 21});
  c.push_back({-1, ControlKind::kStatic, "Min.", 502, 12, 30, 9});
  c.push_back({-1, ControlKind::kStatic, "Max.", 543, 12, 30, 9});
  for (int r = 0; r < kRows; ++r) {
    const int y = 25 + kSlotPitch * r;
    c.push_back({ids::kLayerLamp0 + r, ControlKind::kFrame, "", 3, y, 5, 13});
    // The toggle starts with the caption "B" in each row, whatever layer the slot has.
    c.push_back({ids::kLayerToggle0 + r, ControlKind::kButton, "B", 9, y, 14, 13, button});
    c.push_back({ids::kRowEdit[r], ControlKind::kEdit, "", 307, y, 42, 13, edit});
    // The buttons stand at 352, 374, 396 and 418; the last ends at 439, just before "Del" at 442,
    // so wider buttons would need the columns after them moved.
    for (int k = 0; k < 4; ++k)
      c.push_back({ids::kClassPick[k][r], ControlKind::kButton, kClassLabels[k], 352 + 22 * k, y, 21, 13, button});
    c.push_back({ids::kDelete0 + r, ControlKind::kButton, "Del", 442, y, 20, 13, button});
    c.push_back({ids::kFixLamp0 + r, ControlKind::kFrame, "", 465, y, 5, 13});
    c.push_back({ids::kFix0 + r, ControlKind::kButton, "Fix", 472, y, 18, 13, button});
    c.push_back({ids::kMinMax0 + 2 * r, ControlKind::kEdit, "", 494, y, 38, 13, edit});
    c.push_back({ids::kMinMax0 + 2 * r + 1, ControlKind::kEdit, "", 535, y, 38, 13, edit});
  }
  // Each layer's weights in its own box.
  for (int l = 0; l < 2; ++l) {
    // The boxes run from 3 to 243 and from 248 to 488, which leaves the "Fix Control" box at 494
    // free.
    const int x = 3 + 245 * l;
    const int* weights = l == 0 ? ids::kBaseWeights : ids::kTopWeights;
    c.push_back({-1, ControlKind::kGroupBox, l == 0 ? "Base" : "Top", x, 300, 240, 66});
    for (int f = 0; f < 3; ++f) {
      c.push_back({-1, ControlKind::kStatic, kWeightLabels[f], x + 6, 314 + 16 * f, 150, 9});
      c.push_back({weights[f], ControlKind::kEdit, "", x + 160, 312 + 16 * f, 45, 13, edit});
    }
    // Placed at 328, level with the second weight of its layer at 312 + 16.
    c.push_back({l == 0 ? ids::kAuxBase : ids::kAuxTop, ControlKind::kButton, "AUX.", x + 208, 328, 28, 13, button});
  }
  c.push_back({-1, ControlKind::kGroupBox, "Input Mode", 580, 6, 92, 44});
  c.push_back({ids::kPercentLamp, ControlKind::kFrame, "", 586, 19, 5, 12});
  c.push_back({ids::kPercent, ControlKind::kButton, "%", 594, 18, 70, 13, button});
  c.push_back({ids::kQuantityLamp, ControlKind::kFrame, "", 586, 33, 5, 12});
  c.push_back({ids::kQuantity, ControlKind::kButton, "Qt.", 594, 32, 70, 13, button});
  c.push_back({ids::kOToT, ControlKind::kButton, "O to T", 580, 56, 92, 15, button});
  c.push_back({ids::kDataClear, ControlKind::kButton, "Data Clear", 580, 75, 92, 15, button});
  c.push_back({ids::kPalett, ControlKind::kButton, "Base Data Palett", 580, 94, 92, 15, button});
  c.push_back({ids::kDetail, ControlKind::kButton, "Base Data Detail", 580, 113, 92, 15, button});
  c.push_back({ids::kSort, ControlKind::kButton, "sort", 580, 140, 92, 15, button});
  c.push_back({-1, ControlKind::kGroupBox, "Fix Control", 494, 290, 178, 100});
  // The same numbering as in the other forms, 3 * k + j for lamp and button, so one calculation
  // serves the "Fix Control" ids of them all.
  for (int k = 0; k < 5; ++k) {
    const int y = 303 + 17 * k;
    c.push_back({-1, ControlKind::kStatic, kClassNames[k], 498, y + 2, 44, 9});
    for (int j = 0; j < 3; ++j) {
      c.push_back({ids::kFixControlLamp0 + 3 * k + j, ControlKind::kFrame, "", 543 + 43 * j, y + 1, 4, 11});
      c.push_back({ids::kFixControl0 + 3 * k + j, ControlKind::kButton, kChoices[j], 549 + 43 * j, y, 34, 13, button});
    }
  }
  c.push_back({ui::IDOK, ControlKind::kButton, "OK", 580, 400, 92, 20, ui::BS_DEFPUSHBUTTON | button});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 580, 424, 92, 18, button});
  return c;
}

}  // namespace

// The first call builds the five control lists and templates, whichever id is asked for; later
// calls only choose among them. They are static, so the returned reference stays valid until the
// program ends.
const ui::DialogTemplate& TemplateOf(int dialog_id) {
  static const std::vector<ui::ControlTemplate> single = BuildControls(ReinputForm::kSingle);
  static const std::vector<ui::ControlTemplate> three = BuildLayeredControls(kThreeLayout);
  static const std::vector<ui::ControlTemplate> candy = BuildLayeredControls(kCandyLayout);
  static const std::vector<ui::ControlTemplate> slots = BuildSlotControls();
  static const std::vector<ui::ControlTemplate> convert = BuildControls(ReinputForm::kConvert);
  const std::uint32_t style = ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME;
  // The templates come after the lists they are made from. The single and convert forms share
  // size, font and style and differ in their controls alone.
  static const ui::DialogTemplate t138{kReinputDialogId, "REINPUT", 715, 390, "MS Shell Dlg", 8, style, single};
  static const ui::DialogTemplate t287{kReinputThreeDialogId, "REINPUT", 619, 489, "MS UI Gothic", 9, style, three};
  static const ui::DialogTemplate t323{kReinputCandyDialogId, "REINPUT", 619, 489, "MS UI Gothic", 9, style, candy};
  static const ui::DialogTemplate t350{kReinputSlotsDialogId, "REINPUT", 679, 449, "MS Shell Dlg", 8, style, slots};
  static const ui::DialogTemplate t175{kReinputConvertDialogId, "REINPUT", 715, 390, "MS Shell Dlg", 8, style, convert};
  switch (dialog_id) {
    case kReinputThreeDialogId:
      return t287;
    case kReinputCandyDialogId:
      return t323;
    case kReinputSlotsDialogId:
      return t350;
    case kReinputConvertDialogId:
      return t175;
    // The single form has no case of its own: its id ends here, and so does an unknown id, which
    // therefore opens as the single form instead of failing.
    default:
      return t138;
  }
}

// Answers for the two layered dialogs only. The other ids get nullptr, so a caller must test the
// result before using it.
const LayerSheet* StandardLayerSheet(int dialog_id) {
  if (dialog_id == kReinputThreeDialogId) return &kThreeLayerSheet;
  if (dialog_id == kReinputCandyDialogId) return &kCandyLayerSheet;
  return nullptr;
}

}  // namespace gui::reinput
