#include "gui/reinput/reinput_dialog.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/data/edition.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/state/reinput_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/work_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/recipe/convert_rule.h"
#include "gui/colourtools/open.h"
#include "gui/common/script_font.h"
#include "gui/panels/formula_list_panel.h"
#include "gui/pickers/open.h"
#include "gui/primarydata/open.h"
#include "gui/reinput/open.h"
#include "gui/reinput/reinput_aux.h"
#include "gui/reinput/reinput_editions.h"
#include "gui/selection/open.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/gfx/gdi.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace gui::reinput {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using ui::ControlKind;

namespace {

constexpr int kGroupFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
constexpr int kGroupRows[4] = {6, 3, 3, 3};
constexpr int kPitch = 13;
// Each group's panel has its caption on the line above it.
constexpr int kGroupTop[4] = {35, 138, 194, 250};
constexpr int kCaptionHeight = 9;
constexpr const char* kDigits[6] = {"1", "2", "3", "4", "5", "6"};
constexpr const char* kClassNames[5] = {"Absorption", "Metallic", "Pearl", "Flop Control", "Effect"};
constexpr const char* kChoices[3] = {"Ratio", "Volume", "Value"};
constexpr const char* kWeightLabels[3] = {" Current Weight before Adding ", " Adding Weight of Other Paint Materials ",
                                          " Final Current Weight"};

constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0);
constexpr gfx::Color kPanelText = gfx::RGB(210, 210, 90);
constexpr gfx::Color kTotalText = gfx::RGB(50, 230, 50);
constexpr gfx::Color kRed = gfx::RGB(255, 0, 0);
constexpr gfx::Color kYellow = gfx::RGB(255, 255, 0);

int GroupOf(int row) {
  for (int g = 3; g >= 0; --g)
    if (row >= kGroupFirst[g]) return g;
  return 0;
}
int RowTop(int row) {
  const int g = GroupOf(row);
  return kGroupTop[g] + (row - kGroupFirst[g]) * kPitch;
}
int RowOfEdit(int id) {
  const auto* it = std::find(std::begin(ids::kRowEdit), std::end(ids::kRowEdit), id);
  return it == std::end(ids::kRowEdit) ? -1 : static_cast<int>(it - std::begin(ids::kRowEdit));
}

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
    const int height = g == 0 ? 7 * kPitch : 44;
    // The convert form keeps its panels bare, without the heading line and the captions.
    if (!convert)
      c.push_back(
          {-1, ControlKind::kStatic, kClassNames[g], 28, kGroupTop[g] - 3 - kCaptionHeight, 120, kCaptionHeight});
    c.push_back({ids::kPanels[g], ControlKind::kFrame, "", 28, kGroupTop[g] - 2, 268, height});
  }
  const int total_top = kGroupTop[3] - 2 + 44 + 2;
  c.push_back({ids::kTotalLine, ControlKind::kFrame, "", 28, total_top, 340, 14});
  for (int r = 0; r < kRows; ++r) {
    const int y = RowTop(r);
    const int g = GroupOf(r);
    c.push_back({ids::kPicker0 + r, ControlKind::kButton, kDigits[r - kGroupFirst[g]], 5, y, 20, 12, button});
    c.push_back({ids::kRowEdit[r], ControlKind::kEdit, "", 300, y, 45, 12, edit});
    c.push_back({ids::kDelete0 + r, ControlKind::kButton, "Del", 348, y, 22, 12, button});
    if (convert) continue;
    c.push_back({ids::kFix0 + r, ControlKind::kButton, "Fix", 372, y, 18, 12, button});
    c.push_back({ids::kFixLamp0 + r, ControlKind::kFrame, "", 392, y + 1, 6, 10});
    c.push_back({ids::kMinMax0 + 2 * r, ControlKind::kEdit, "", 401, y, 38, 12, edit});
    c.push_back({ids::kMinMax0 + 2 * r + 1, ControlKind::kEdit, "", 441, y, 38, 12, edit});
    c.push_back({ids::kException0 + r, ControlKind::kButton, "Exception", 482, y, 38, 12, button});
    c.push_back({ids::kExceptionLamp0 + r, ControlKind::kFrame, "", 522, y + 1, 6, 10});
  }
  if (!convert) {
    c.push_back({-1, ControlKind::kStatic, "Min.", 407, 12, 30, 10});
    c.push_back({-1, ControlKind::kStatic, "Max.", 447, 12, 30, 10});
  }
  const int weight_top = total_top + 26;
  for (int f = 0; f < 3; ++f) {
    if (convert && f == kBeforeAdding) continue;
    c.push_back({-1, ControlKind::kStatic, kWeightLabels[f], 28, weight_top + 15 * f + 2, 150, 10});
    c.push_back({ids::kTopWeights[f], ControlKind::kEdit, "", 180, weight_top + 15 * f, 50, 12, edit});
  }
  if (!convert) {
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
    c.push_back({ids::kLaboDisplay, ControlKind::kButton, "Convert Rule", 545, 56, 80, 15, button});
    c.push_back({ids::kEditConvertRule, ControlKind::kButton, "Edit Convert Rule", 545, 94, 80, 15, button});
    c.push_back({ids::kRuleName, ControlKind::kStatic, "", 545, 114, 160, 10});
  } else {
    c.push_back({ids::kLaboDisplay, ControlKind::kButton, "Labo Size Display", 545, 56, 80, 15, button});
    c.push_back({ids::kLaboLamp, ControlKind::kFrame, "", 629, 59, 6, 10});
    c.push_back({ids::kOToT, ControlKind::kButton, "O to T", 545, 94, 80, 15, button});
    c.push_back({ids::kPalett, ControlKind::kButton, "Base Data Palett", 545, 113, 80, 15, button});
    c.push_back({ids::kDetail, ControlKind::kButton, "Base Data Detail", 545, 132, 80, 15, button});
    c.push_back({-1, ControlKind::kGroupBox, "Fix Control", 545, 155, 165, 100});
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
constexpr SheetPanel kThreeBase[2] = {{ids::kPanels[0], 0, 4}, {ids::kLayerFlopPanel, core::kFlopSlot0, 1}};
constexpr SheetPanel kThreeTop[4] = {{ids::kLayerAbsorptionPanel, 4, 2},
                                     {ids::kPanels[1], core::kMetallicSlot0, 3},
                                     {ids::kPanels[2], core::kPearlSlot0, 3},
                                     {ids::kPanels[3], core::kFlopSlot0 + 1, 2}};
constexpr LayerSheet kThreeLayerSheet{
    {kThreeBase, kThreeTop}, {ids::kLayerTotalLine, ids::kTotalLine}, &kLayeredSheetStyle};
constexpr SheetPanel kCandyBase[4] = {{ids::kPanels[0], 0, 4},
                                      {ids::kPanels[1], core::kMetallicSlot0, 3},
                                      {ids::kPanels[2], core::kPearlSlot0, 3},
                                      {ids::kPanels[3], core::kFlopSlot0, 2}};
constexpr SheetPanel kCandyTop[2] = {{ids::kLayerAbsorptionPanel, 4, 2},
                                     {ids::kLayerFlopPanel, core::kFlopSlot0 + 2, 1}};
constexpr LayerSheet kCandyLayerSheet{
    {kCandyBase, kCandyTop}, {ids::kTotalLine, ids::kLayerTotalLine}, &kLayeredSheetStyle};

struct PanelPlace {
  int id, y, height;
};
struct LayeredLayout {
  int row_top[kRows];
  std::span<const PanelPlace> panels;  // lists and total lines
  int headers[2];                      // y of each layer's column heads
  int weights[2];                      // y of the first weight of each layer
  const LayerSheet* sheet;             // which rows each panel lists
  int mode_box_width;                  // the "Input Mode" group box
};

// Three-coat: base absorption 1-4 and flop control 1 above, the other ten rows below.
constexpr PanelPlace kThreePlaces[] = {{ids::kPanels[0], 13, 65},       {ids::kLayerFlopPanel, 79, 20},
                                       {ids::kLayerTotalLine, 100, 19}, {ids::kLayerAbsorptionPanel, 196, 35},
                                       {ids::kPanels[1], 232, 55},      {ids::kPanels[2], 288, 55},
                                       {ids::kPanels[3], 344, 36},      {ids::kTotalLine, 381, 19}};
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
constexpr LayeredLayout kCandyLayout{{18, 33, 48, 63, 324, 339, 83, 97, 113, 140, 155, 170, 194, 210, 357},
                                     kCandyPlaces,
                                     {3, 310},
                                     {248, 399},
                                     &kCandyLayerSheet,
                                     72};

constexpr const char* kLayerHeads[2] = {
    "Base Coat                       Name                                %              Qt         Append Qt",
    "Top Coat                        Name                                %              Qt         Append Qt"};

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
    const bool total = p.id == ids::kTotalLine || p.id == ids::kLayerTotalLine;
    c.push_back({p.id, ControlKind::kFrame, "", 33, p.y, total ? 307 : 252, p.height});
  }
  // A picker's caption counts the rows of its panel.
  const char* captions[kRows] = {};
  for (const auto& lists : layout.sheet->lists)
    for (const SheetPanel& p : lists)
      for (int i = 0; i < p.rows; ++i) captions[p.first_row + i] = kDigits[i];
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
    int rows[kRows], n = 0;
    for (const SheetPanel& p : layout.sheet->lists[l])
      for (int i = 0; i < p.rows; ++i) rows[n++] = p.first_row + i;
    std::stable_sort(rows, rows + n, [&](int a, int b) { return layout.row_top[a] < layout.row_top[b]; });
    for (int i = 0; i < n; ++i) add_row(rows[i]);
    add_weights(l);
  }
  // The layered forms carry no labo batch size controls: they would do nothing here, and an
  // inert edit invites an entry that is never stored.
  c.push_back({-1, ControlKind::kGroupBox, "Input Mode", 547, 8, layout.mode_box_width, 55});
  c.push_back({ids::kPercentLamp, ControlKind::kFrame, "", 553, 23, 6, 14});
  c.push_back({ids::kPercent, ControlKind::kButton, "%", 562, 23, 44, 14, button});
  c.push_back({ids::kQuantityLamp, ControlKind::kFrame, "", 553, 43, 6, 14});
  c.push_back({ids::kQuantity, ControlKind::kButton, "Qt.", 562, 43, 44, 14, button});
  c.push_back({ids::kOToT, ControlKind::kButton, "O to T", 547, 68, 65, 20, button});
  c.push_back({ids::kDataClear, ControlKind::kButton, "Data Clear", 547, 93, 65, 20, button});
  c.push_back({ids::kPalett, ControlKind::kButton, "Base Data Palett", 547, 118, 65, 30, ui::BS_MULTILINE | button});
  c.push_back({ids::kDetail, ControlKind::kButton, "Base Data Detail", 547, 153, 65, 30, ui::BS_MULTILINE | button});
  c.push_back({-1, ControlKind::kGroupBox, "Fix Control", 349, 380, 174, 103});
  for (int k = 0; k < 5; ++k) {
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
std::vector<ui::ControlTemplate> BuildSlotControls() {
  const std::uint32_t edit = ui::ES_AUTOHSCROLL | ui::ES_RIGHT | ui::WS_TABSTOP | ui::WS_BORDER;
  const std::uint32_t button = ui::WS_TABSTOP;
  constexpr const char* kClassLabels[4] = {"Abs.", "Met.", "Prl.", "FF"};
  std::vector<ui::ControlTemplate> c;
  c.push_back({ids::kSlotList, ControlKind::kFrame, "", 25, 21, 279, 249});
  // Wide enough for the whole total text: at 334 units its last figure (the total of the
  // amounts once more) would fall past the right edge and never be seen.
  c.push_back({ids::kSlotTotalLine, ControlKind::kFrame, "", 25, 272, 420, 21});
  c.push_back({-1, ControlKind::kStatic, "Min.", 502, 12, 30, 9});
  c.push_back({-1, ControlKind::kStatic, "Max.", 543, 12, 30, 9});
  for (int r = 0; r < kRows; ++r) {
    const int y = 25 + kSlotPitch * r;
    c.push_back({ids::kLayerLamp0 + r, ControlKind::kFrame, "", 3, y, 5, 13});
    c.push_back({ids::kLayerToggle0 + r, ControlKind::kButton, "B", 9, y, 14, 13, button});
    c.push_back({ids::kRowEdit[r], ControlKind::kEdit, "", 307, y, 42, 13, edit});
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
    const int x = 3 + 245 * l;
    const int* weights = l == 0 ? ids::kBaseWeights : ids::kTopWeights;
    c.push_back({-1, ControlKind::kGroupBox, l == 0 ? "Base" : "Top", x, 300, 240, 66});
    for (int f = 0; f < 3; ++f) {
      c.push_back({-1, ControlKind::kStatic, kWeightLabels[f], x + 6, 314 + 16 * f, 150, 9});
      c.push_back({weights[f], ControlKind::kEdit, "", x + 160, 312 + 16 * f, 45, 13, edit});
    }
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

const ui::DialogTemplate& TemplateOf(int dialog_id) {
  static const std::vector<ui::ControlTemplate> single = BuildControls(ReinputForm::kSingle);
  static const std::vector<ui::ControlTemplate> three = BuildLayeredControls(kThreeLayout);
  static const std::vector<ui::ControlTemplate> candy = BuildLayeredControls(kCandyLayout);
  static const std::vector<ui::ControlTemplate> slots = BuildSlotControls();
  static const std::vector<ui::ControlTemplate> convert = BuildControls(ReinputForm::kConvert);
  const std::uint32_t style = ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME;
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
    default:
      return t138;
  }
}

// The eight-language entry of two-coat and solid formulas: the picture carries the captions
// and buttons; only the edits, panels and lamps show.
std::vector<ui::ControlTemplate> BuildEditionControls() {
  const std::uint32_t edit = ui::ES_AUTOHSCROLL | ui::ES_RIGHT | ui::WS_TABSTOP;
  std::vector<ui::ControlTemplate> c;
  c.push_back({2219, ControlKind::kFrame, "", 0, 0, 7, 7});
  constexpr int kPanelY[4] = {37, 123, 169, 216}, kPanelH[4] = {80, 42, 42, 42};
  for (int g = 0; g < 4; ++g) c.push_back({ids::kPanels[g], ControlKind::kFrame, "", 40, kPanelY[g], 231, kPanelH[g]});
  c.push_back({ids::kTotalLine, ControlKind::kFrame, "", 40, 262, 335, 25});
  c.push_back({ids::kPercentLamp, ControlKind::kFrame, "", 416, 39, 4, 40});
  c.push_back({ids::kQuantityLamp, ControlKind::kFrame, "", 416, 87, 4, 40});
  constexpr int kRowY[kRows] = {43, 55, 66, 78, 89, 101, 128, 139, 151, 176, 187, 199, 222, 233, 245};
  for (int r = 0; r < kRows; ++r) {
    const int g = GroupOf(r);
    c.push_back({ids::kRowEdit[r], ControlKind::kEdit, "", 284, kRowY[r], 43, 12, edit});
    c.push_back(
        {ids::kPicker0 + r, ControlKind::kButton, kDigits[r - kGroupFirst[g]], 0, kRowY[r], 33, 10, 0, 0, ui::kHidden});
    c.push_back({ids::kDelete0 + r, ControlKind::kButton, "X", 337, kRowY[r], 33, 10, 0, 0, ui::kHidden});
  }
  for (int f = 0; f < 3; ++f)
    c.push_back({ids::kTopWeights[f], ControlKind::kEdit, "", 284, 301 + 16 * f, 43, 12, edit});
  c.push_back({ids::kPercent, ControlKind::kButton, "%", 423, 39, 57, 41, 0, 0, ui::kHidden});
  c.push_back({ids::kQuantity, ControlKind::kButton, "Qt.", 423, 87, 57, 41, 0, 0, ui::kHidden});
  c.push_back({ids::kDataClear, ControlKind::kButton, "Data Clear", 417, 171, 61, 41, 0, 0, ui::kHidden});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 417, 260, 61, 41, 0, 0, ui::kHidden});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 417, 307, 61, 41, 0, 0, ui::kHidden});
  return c;
}

const ui::DialogTemplate& EditionTemplate() {
  static const std::vector<ui::ControlTemplate> controls = BuildEditionControls();
  static const ui::DialogTemplate t{kEditionReinputDialogId,
                                    "REINPUT",
                                    485,
                                    369,
                                    "MS Gothic",
                                    10,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// Rows of the pickers and "X" areas (client pixels), the right column's five commands.
constexpr int kAreaRowY[kRows] = {67, 87, 107, 127, 147, 167, 205, 225, 245, 283, 303, 323, 359, 379, 399};
constexpr std::array<ClickArea, 35> BuildEditionClicks() {
  std::array<ClickArea, 35> a{};
  for (int r = 0; r < kRows; ++r) {
    a[static_cast<std::size_t>(r)] = {{2, kAreaRowY[r], 60, kAreaRowY[r] + 14}, ids::kPicker0 + r};
    a[static_cast<std::size_t>(kRows + r)] = {{590, kAreaRowY[r], 650, kAreaRowY[r] + 14}, ids::kDelete0 + r};
  }
  a[30] = {{740, 65, 834, 126}, ids::kPercent};
  a[31] = {{740, 142, 834, 204}, ids::kQuantity};
  a[32] = {{726, 280, 838, 340}, ids::kDataClear};
  a[33] = {{726, 428, 838, 488}, ui::IDOK};
  a[34] = {{726, 500, 838, 564}, ui::IDCANCEL};
  return a;
}
constexpr std::array<ClickArea, 35> kEditionClicks = BuildEditionClicks();

constexpr const char* kCommandLabels[5] = {"%", "Qt.", "Data Clear", "OK", "Return"};
constexpr gfx::Color kCommandFills[5] = {gfx::RGB(70, 110, 150), gfx::RGB(70, 110, 150), gfx::RGB(150, 110, 60),
                                         gfx::RGB(60, 140, 80), gfx::RGB(150, 80, 70)};

// Without its picture a face with a picker and an "X" per row is drawn, so that the commands
// stay visible: the rows' buttons, then the five commands of the right column.
gfx::Image DrawnPickerFace(std::span<const ClickArea> clicks, int width, int height) {
  std::vector<DrawnButton> buttons;
  for (int r = 0; r < kRows; ++r) {
    buttons.push_back(
        {clicks[static_cast<std::size_t>(r)].rect, kDigits[r - kGroupFirst[GroupOf(r)]], gfx::RGB(90, 96, 110)});
    buttons.push_back({clicks[static_cast<std::size_t>(kRows + r)].rect, "X", gfx::RGB(110, 80, 80)});
  }
  for (int k = 0; k < 5; ++k)
    buttons.push_back({clicks[static_cast<std::size_t>(2 * kRows + k)].rect, kCommandLabels[k], kCommandFills[k]});
  return DrawnFace(width, height, "REINPUT", buttons);
}
gfx::Image DrawnEditionFace(int width, int height) { return DrawnPickerFace(kEditionClicks, width, height); }

// The captions a drawn face writes beside its edits, in client pixels.
struct Caption {
  int x, y;
  const char* text;
};
void DrawCaptions(gfx::Image& image, std::span<const Caption> captions) {
  gfx::Canvas dc(image);
  gfx::Font font;
  font.face = "MS UI Gothic";
  font.height = 13;
  dc.SelectFont(font);
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SetTextColor(gfx::RGB(200, 200, 200));
  for (const Caption& c : captions) dc.TextOut(c.x, c.y, c.text);
}

// ---- The three-coat face (dialog 331): the rows of each layer in panels of their own.

// Row edits by row, then the six weights, in dialog units.
constexpr int kThreeRowY[kRows] = {26, 38, 49, 61, 185, 197, 215, 226, 238, 256, 267, 279, 80, 297, 309};

std::vector<ui::ControlTemplate> BuildThreeCoatControls() {
  const std::uint32_t edit = ui::ES_AUTOHSCROLL | ui::ES_RIGHT | ui::WS_TABSTOP;
  std::vector<ui::ControlTemplate> c;
  c.push_back({2219, ControlKind::kFrame, "", 0, 0, 7, 7});
  struct Panel {
    int id, y, w, h;
  };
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
  constexpr int kTopY[3] = {351, 369, 385}, kBaseY[3] = {124, 141, 158};
  for (int f = 0; f < 3; ++f) {
    c.push_back({ids::kTopWeights[f], ControlKind::kEdit, "", 284, kTopY[f], 43, 12, edit});
    c.push_back({ids::kFaceBaseWeights[f], ControlKind::kEdit, "", 284, kBaseY[f], 43, 12, edit});
  }
  c.push_back({ids::kPercent, ControlKind::kButton, "%", 423, 39, 57, 41, 0, 0, ui::kHidden});
  c.push_back({ids::kQuantity, ControlKind::kButton, "Qt.", 423, 87, 57, 41, 0, 0, ui::kHidden});
  c.push_back({ids::kDataClear, ControlKind::kButton, "Data Clear", 417, 205, 61, 41, 0, 0, ui::kHidden});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 417, 296, 61, 41, 0, 0, ui::kHidden});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 417, 358, 61, 41, 0, 0, ui::kHidden});
  return c;
}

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
gfx::Image DrawnThreeCoatFace(int width, int height) {
  gfx::Image image = DrawnPickerFace(kThreeCoatClicks, width, height);
  constexpr Caption kCaptions[] = {
      {70, 24, "Base Coat"}, {260, 231, "Adding Weight of Other Paint Materials"}, {260, 258, "Final Current Weight"},
      {70, 283, "Top Coat"}, {260, 601, "Adding Weight of Other Paint Materials"}, {260, 627, "Final Current Weight"},
  };
  DrawCaptions(image, kCaptions);
  return image;
}

constexpr SheetPanel kBaseLists[2] = {{ids::kPanels[0], 0, 4}, {ids::kBaseFlopPanel, core::kFlopSlot0, 1}};
constexpr SheetPanel kTopLists[4] = {{ids::kTopAbsorptionPanel, 4, 2},
                                     {ids::kPanels[1], core::kMetallicSlot0, 3},
                                     {ids::kPanels[2], core::kPearlSlot0, 3},
                                     {ids::kPanels[3], core::kFlopSlot0 + 1, 2}};
constexpr LayerSheetStyle kFaceSheetStyle{4.5,
                                          0.3,
                                          -0.4,
                                          13,
                                          ": %20s  %7.3f%%  %8.3f  %8.3f",
                                          ": --------------------    0.000%     0.000     0.000",
                                          "                 Total  %7.3f%%  %8.3f  %8.3f       %8.3f"};
constexpr LayerSheet kThreeCoatSheet{{kBaseLists, kTopLists}, {ids::kBaseTotalLine, ids::kTotalLine}, &kFaceSheetStyle};

// ---- The slot face (dialog 401): one list, the amount edits beside it, the row buttons on
// the picture. It has no "sort" or "AUX." button: its click table offers neither, and a
// hidden button that no area presses could never run.

constexpr int kSlotRowPitch = 14;  // dialog units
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
    c.push_back({ids::kLayerToggle0 + r, ControlKind::kButton, "B", 11, y, 9, 12, ui::WS_TABSTOP});
    c.push_back({ids::kRowEdit[r], ControlKind::kEdit, "", 337, y, 45, 12, edit});
    c.push_back({ids::kDelete0 + r, ControlKind::kButton, "Del", 388, y, 20, 12, 0, 0, ui::kHidden});
    constexpr const char* kClassLabels[4] = {"Abs.", "Met.", "Prl.", "FF"};
    for (int k = 0; k < 4; ++k)
      c.push_back(
          {ids::kClassPick[k][r], ControlKind::kButton, kClassLabels[k], 433 + 26 * k, y, 22, 12, 0, 0, ui::kHidden});
  }
  for (int f = 0; f < 3; ++f) {
    c.push_back({ids::kBaseWeights[f], ControlKind::kEdit, "", 337, 301 + 16 * f, 45, 12, edit});
    c.push_back({ids::kTopWeights[f], ControlKind::kEdit, "", 337, 375 + 17 * f, 45, 12, edit});
  }
  c.push_back({ids::kPercent, ControlKind::kButton, "%", 654, 58, 45, 34, 0, 0, ui::kHidden});
  c.push_back({ids::kQuantity, ControlKind::kButton, "Qt.", 654, 109, 45, 34, 0, 0, ui::kHidden});
  c.push_back({ids::kDataClear, ControlKind::kButton, "Data Clear", 648, 149, 51, 34, 0, 0, ui::kHidden});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 702, 390, 51, 35, 0, 0, ui::kHidden});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 702, 430, 51, 20, 0, 0, ui::kHidden});
  return c;
}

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
constexpr ClickArea kSlotFaceClicks[10] = {
    {{986, 83, 1085, 145}, ids::kPercent},    {{986, 157, 1085, 219}, ids::kQuantity},
    {{986, 321, 1085, 381}, ids::kDataClear}, {{986, 441, 1085, 505}, ui::IDOK},
    {{986, 541, 1085, 606}, ui::IDCANCEL},    {{591, 37, 652, 351}, kRowColumn0},
    {{662, 37, 700, 351}, kRowColumn0 + 1},   {{715, 37, 752, 351}, kRowColumn0 + 2},
    {{767, 37, 807, 351}, kRowColumn0 + 3},   {{820, 37, 861, 351}, kRowColumn0 + 4},
};

int SlotFaceRowCommand(int action, int y) {
  const int column = action - kRowColumn0;
  if (column < 0 || column > 4) return action;
  const int r = SlotFaceRow(y);
  if (r < 0 || r >= kRows) return 0;
  return column == 0 ? ids::kDelete0 + r : ids::kClassPick[column - 1][r];
}

gfx::Image DrawnSlotFace(int width, int height) {
  std::vector<DrawnButton> buttons;
  for (int k = 0; k < 5; ++k) buttons.push_back({kSlotFaceClicks[k].rect, kCommandLabels[k], kCommandFills[k]});
  constexpr const char* kColumnLabels[5] = {"Del", "Abs.", "Met.", "Prl.", "FF"};
  for (int column = 0; column < 5; ++column) {
    const ClickRect area = kSlotFaceClicks[5 + column].rect;
    for (int r = 0; r < kRows; ++r) {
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

int CurrentWorkIndex() { return std::clamp(core::CurrentWork, 0, core::kWorkCount - 1); }

const char* ColorantNameOf(int cls, int id) {
  if (cls < 0 || cls > 3 || id < 0 || id >= core::kColorantSlots) return "";
  return core::ColorantName[cls][id];
}

}  // namespace

ReinputDialog::ReinputDialog(const ReinputVariant& variant, ui::Window parent)
    : Dialog(variant.face ? *variant.face->dialog_template : TemplateOf(variant.dialog_id), parent),
      variant_(variant),
      rules_(*variant.policy) {}

std::string EditionThreeCoatPicture(int edition, int language) {
  const ReinputEditionFace* face = ReinputEditionFaceOf(edition);
  if (!face || !HasPictureIn(*face, language)) return {};
  return std::string("C:\\Corvane\\TL_RDM\\") + face->three_coat_picture + core::LanguagePictureSuffix(language) +
         ".BMP";
}

std::string EditionSlotPicture(int, int language) {
  return std::string("C:\\Corvane\\TL_RDM\\RE-INPUT_DE_") + core::LanguagePictureSuffix(language) + ".BMP";
}

int SlotFaceRow(int y) {
  if (y < 37) return -1;
  const float offset = static_cast<float>(y - 37);
  return static_cast<int>(static_cast<double>(offset) / 21.33);
}

std::string EditionReinputPicture(int edition, int language) {
  const ReinputEditionFace* face = ReinputEditionFaceOf(edition);
  if (!face) return {};
  const char* suffix = HasPictureIn(*face, language) ? core::LanguagePictureSuffix(language)
                                                     : core::LanguagePictureSuffix(core::kLanguageEnglish);
  return std::string("C:\\Corvane\\TL_RDM\\") + face->picture + suffix + ".BMP";
}

bool ReinputDialog::OtherMaterialsHidden() const {
  const ReinputEditionFace* face = ReinputEditionFaceOf(core::EditionCode);
  return variant_.dialog_id == kEditionReinputDialogId && face &&
         face->paint_system_without_others == core::CurrentPaintSystem;
}

bool ReinputDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  work_ = CurrentWorkIndex();
  core::WorkRecord& w = core::WorkTable[work_];
  // The entry re-weighs the whole formula, so the work goes on as a remake, also after Return:
  // its trial holds no additions an APPEND correction could build on.
  if (variant_.policy->forces_remake) w.CorrectionType = 0;
  const ReinputJob job = JobFor(*variant_.policy, w, core::CurrentHistoryStep);
  const double* previous = nullptr;
  const float* previous_others = nullptr;
  double previous_slots[kRows] = {};
  if (job.append && job.reference_trial >= 0 && job.reference_trial < core::kHistorySteps) {
    const core::HistoryRecord& h = core::HistoryTable[job.reference_trial];
    previous = h.Formula.Amounts;
    if (Slots()) {
      std::copy(std::begin(h.Slots.Amounts), std::end(h.Slots.Amounts), previous_slots);
      previous = previous_slots;
    }
    previous_others = h.ExtraAmounts;
  }
  if (Slots())
    rules_.LoadSlots(core::ReinputSlotExchange, job, previous, previous_others);
  else
    rules_.LoadGrouped(core::ReinputExchange, job, previous, previous_others);
  if (Convert()) {
    rules_.SetPercentEntry();
    opened_mode_ = w.CalculationMode;
    rule_ = ConvertRuleOfMode(opened_mode_);
    detached_ = false;
    if (rule_ >= 0) LoadRuleColorants(rule_);
  }
  // The slot forms enter an addition in quantities only; the others unless the work adds
  // onto the first batch.
  const bool lock = job.append && (job.mode_locked || variant_.policy->append_locks_units);
  GetDlgItem(ids::kPercent).EnableWindow(!lock);
  GetDlgItem(ids::kQuantity).EnableWindow(!lock);
  if (variant_.face) {
    dark_ = gfx::Brush::Solid(gfx::RGB(45, 45, 45));
    picture_.Load(variant_.face->picture(core::EditionCode, core::CurrentLanguage));
    if (picture_.image().IsNull()) {
      const gfx::Rect client = GetClientRect();
      picture_.Set(variant_.face->drawn(client.right, client.bottom));
    }
    if (OtherMaterialsHidden()) rules_.ClearOtherMaterials(0);
  }
  PushTexts();
  // The three-coat face keeps the amounts as they came until an entry or OK commits: a commit
  // here would give each amount back as its quantity over the layer's weight, which floating
  // point need not return to the same figure.
  if (!Convert() && !variant_.policy->forces_remake) rules_.Commit();
  return true;
}

void ReinputDialog::PushTexts() {
  for (int r = 0; r < kRows; ++r) {
    SetDlgItemText(ids::kRowEdit[r], rules_.Text(rules_.Row(r).value));
    if (!Convert() && !variant_.face) {
      SetDlgItemText(ids::kMinMax0 + 2 * r, rules_.Text(rules_.Row(r).min));
      SetDlgItemText(ids::kMinMax0 + 2 * r + 1, rules_.Text(rules_.Row(r).max));
    }
  }
  const bool layered = rules_.Layers() == 2;
  // The single layer, or the top layer, takes the first triple.
  const int top = layered ? 1 : 0;
  // The three-coat face never shows the weights before adding: it enters no additions.
  const bool no_before = Convert() || LayeredFace();
  for (int f = 0; f < 3; ++f) {
    if (no_before && f == kBeforeAdding) continue;
    SetDlgItemText(ids::kTopWeights[f], rules_.Text(rules_.Weight(top, static_cast<WeightField>(f))));
    if (layered) SetDlgItemText(BaseWeight(f), rules_.Text(rules_.Weight(0, static_cast<WeightField>(f))));
  }
  if (variant_.form == ReinputForm::kSingle && !variant_.face)
    SetDlgItemText(ids::kLaboSize, rules_.Text(rules_.LaboSize()));
  if (OtherMaterialsHidden()) SetDlgItemText(ids::kTopWeights[kOtherMaterials], "");
  if (Convert()) SetDlgItemText(ids::kRuleName, rule_ >= 0 ? std::string(core::ConvertRuleNames[rule_], 0, 64) : "");
}

// The picture is drawn by every paint, not by the first alone: the platform repaints the whole
// client area, so a picture drawn once would be gone after the next repaint.
void ReinputDialog::OnPaint() {
  {
    ui::PaintDC dc(*this);
    if (variant_.face) picture_.Draw(dc);
  }
  DrawSheet();
  DrawIndicators();
  // The control texts are pushed by the handlers that change them: a repaint from outside must
  // not overwrite a number being typed and not yet taken.
}

void ReinputDialog::OnFaceClick(unsigned, ui::Point pt) {
  if (!variant_.face) return;
  int id = HitArea(variant_.face->clicks, pt, 0);
  if (id != 0 && variant_.face->row_command) id = variant_.face->row_command(id, pt.y);
  if (id == 0) return;
  if (id == ids::kPercent && rules_.Job().append) return;  // an addition is entered in quantities
  CommitFocusedEdit();
  SendMessage(ui::WM_COMMAND, static_cast<std::uintptr_t>(id));
}

gfx::Brush ReinputDialog::OnCtlColor(gfx::Canvas& dc, ui::Window window, int type) {
  if (!variant_.face) return Dialog::OnCtlColor(dc, window, type);
  if (type == ui::CTLCOLOR_DLG) return dark_;
  dc.SetBkMode(gfx::TRANSPARENT);
  if (type == ui::CTLCOLOR_STATIC) return Dialog::OnCtlColor(dc, window, type);
  // Buttons take the edits' colours too: the picture faces keep theirs hidden, and the slot
  // face's layer buttons stand on the dark face, where the default grey would not.
  dc.SetTextColor(gfx::RGB(255, 255, 255));
  return dark_;
}

void ReinputDialog::DrawSheet() {
  if (Sheet() == FaceSheet::kLayers) return DrawLayerSheet();
  if (Sheet() == FaceSheet::kSlots || (!variant_.face && Slots())) return DrawSlotList();
  const bool three = variant_.policy->value_format[1] == '8';
  const ui::Window first = GetDlgItem(ids::kPanels[0]);
  const double h = first.GetClientRect().Height() / 7.0;
  // The picture faces write their panels a pixel smaller than the standard forms.
  const int font_height = variant_.face ? 13 : 14;
  double sums[4] = {0, 0, 0, 0};
  for (int g = 0; g < 4; ++g) {
    ui::Window panel = GetDlgItem(ids::kPanels[g]);
    ui::ClientDC dc(panel);
    dc.SelectFont(ScriptFont(font_height));
    dc.FillSolidRect(panel.GetClientRect(), kBlack);
    dc.SetBkColor(kBlack);
    dc.SetTextColor(kPanelText);
    for (int i = 0; i < kGroupRows[g]; ++i) {
      const int k = kGroupFirst[g] + i;
      const ReinputRow& r = rules_.Row(k);
      const int layer = r.layer;
      // The convert entry has no weight before adding, so its Qt column is of the final weight.
      const double basis =
          rules_.Job().append ? rules_.Weight(layer, kBeforeAdding) : rules_.Weight(layer, kFinalWeight);
      const double qt = r.percent * basis / 100.0;
      std::string line;
      if (r.id == -1) {
        line = three ? ": --------------------    0.000%     0.000     0.000"
                     : ": ------------------------    0.00%     0.00     0.00";
      } else {
        const char* name = ColorantNameOf(Slots() ? r.cls : g, r.id);
        line = three ? Format(": %20s  %7.3f%%  %8.3f  %8.3f", name, r.percent, qt, r.append)
                     : Format(": %-24s  %6.2f%%  %7.2f  %7.2f", name, r.percent, qt, r.append);
        sums[0] += r.percent, sums[1] += qt, sums[2] += r.append, sums[3] += r.value;
      }
      dc.TextOut(32, static_cast<int>((i + 0.7) * h), line);
    }
  }
  double others = 0.0;
  DrawStrips(h);
  if (variant_.face) {
    // The other materials count into the totals, their added quantities on a line of their own.
    const double basis = rules_.Job().append ? rules_.Weight(0, kBeforeAdding) : rules_.Weight(0, kFinalWeight);
    for (int m = 0; m < kOthers; ++m) {
      const ReinputOther& o = rules_.Other(m);
      if (o.id == -1) continue;
      sums[0] += o.percent, sums[1] += o.percent * basis / 100.0, sums[2] += o.append, sums[3] += o.append;
      others += o.append;
    }
  }
  ui::Window total = GetDlgItem(ids::kTotalLine);
  ui::ClientDC dc(total);
  dc.SelectFont(ScriptFont(font_height));
  dc.FillSolidRect(total.GetClientRect(), kBlack);
  dc.SetBkColor(kBlack);
  dc.SetTextColor(kTotalText);
  if (variant_.face) {
    dc.TextOut(32, static_cast<int>(h * 0.4),
               Format("                 Total  %7.3f%%  %8.3f  %8.3f       %8.3f", sums[0], sums[1], sums[2], sums[3]));
    dc.TextOut(32, static_cast<int>(h * 1.4),
               Format("                                           (%8.3f)     (%8.3f)", others, others));
    return;
  }
  dc.TextOut(
      32, static_cast<int>(h * 0.4),
      three ? Format("                 Total  %7.3f%%  %8.3f  %8.3f          %8.3f", sums[0], sums[1], sums[2], sums[3])
            : Format("                     Total  %6.2f%%  %7.2f  %7.2f          %7.2f", sums[0], sums[1], sums[2],
                     sums[3]));
}

namespace {
// The sheets' colour strips: the highlight in the middle, out to the far angle at the bottom.
panels::FormulaStripStyle SheetStripStyle(double pitch) {
  static constexpr int kMiddleOut[6][2] = {{2, 1}, {1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}};
  const int model = core::CurrentInstrumentModel;
  panels::FormulaStripStyle style;
  style.pitch = pitch;
  style.left = 4;
  style.right = 30;
  style.first_geometry = instruments::FirstStandardGeometry(model);
  // Only the geometries measured: a set's unmeasured ones hold nothing, and the strip repeats
  // the last measured colour rather than paint black bands no panel measured.
  style.geometries = std::clamp(core::MeasureConditions.GeometryCount - style.first_geometry, 0, 5);
  style.background = kBlack;
  style.top = 10;
  style.segments = kMiddleOut;
  return style;
}
bool Filled(const ReinputRow& r) { return r.id >= 0 && r.id < core::kColorantSlots; }
}  // namespace

std::vector<SheetLine> LayerSheetLines(const ReinputRules& rules, const LayerSheet& sheet) {
  const LayerSheetStyle& look = *sheet.style;
  std::vector<SheetLine> lines;
  for (int l = 0; l < 2; ++l) {
    // Additions are shares of the batch they went onto, a formula of the layer's final weight.
    const double weight = rules.Weight(l, rules.Job().append ? kBeforeAdding : kFinalWeight);
    double sums[4] = {0, 0, 0, 0};
    for (const SheetPanel& p : sheet.lists[l]) {
      for (int i = 0; i < p.rows; ++i) {
        const int k = p.first_row + i;
        const ReinputRow& r = rules.Row(k);
        std::string text = look.empty_line;
        if (r.id != -1) {
          const double qt = r.percent * weight / 100.0;
          text = Format(look.line_format, ColorantNameOf(GroupOf(p.first_row), r.id), r.percent, qt, r.append);
          sums[0] += r.percent, sums[1] += qt, sums[2] += r.append, sums[3] += r.value;
        }
        lines.push_back({p.id, i, k, std::move(text)});
      }
    }
    lines.push_back({sheet.totals[l], 0, -1, Format(look.total_format, sums[0], sums[1], sums[2], sums[3])});
  }
  return lines;
}

const LayerSheet* StandardLayerSheet(int dialog_id) {
  if (dialog_id == kReinputThreeDialogId) return &kThreeLayerSheet;
  if (dialog_id == kReinputCandyDialogId) return &kCandyLayerSheet;
  return nullptr;
}

// A sheet split by layer: each panel's lines, the strips of its filled rows, and each layer's
// total line.
void ReinputDialog::DrawLayerSheet() {
  const LayerSheet& sheet = *LayerSheets();
  const LayerSheetStyle& look = *sheet.style;
  const double h = GetDlgItem(ids::kPanels[0]).GetClientRect().Height() / look.pitch_divisor;
  const panels::FormulaStripStyle style = SheetStripStyle(h);
  const std::vector<SheetLine> lines = LayerSheetLines(rules_, sheet);
  for (std::size_t at = 0; at < lines.size();) {
    ui::Window panel = GetDlgItem(lines[at].panel);
    ui::ClientDC dc(panel);
    dc.SelectFont(ScriptFont(look.font_height));
    dc.FillSolidRect(panel.GetClientRect(), kBlack);
    dc.SetBkColor(kBlack);
    const bool total = lines[at].row < 0;
    dc.SetTextColor(total ? kTotalText : kPanelText);
    const std::size_t first = at;
    for (; at < lines.size() && lines[at].panel == lines[first].panel; ++at)
      dc.TextOut(32, static_cast<int>((lines[at].line + look.line_offset) * h), lines[at].text);
    for (std::size_t i = first; i < at; ++i) {
      if (lines[i].row < 0) continue;
      const ReinputRow& r = rules_.Row(lines[i].row);
      if (Filled(r))
        panels::PaintFormulaStrip(dc, &panels::FormulaStripSet(GroupOf(lines[i].row), r.id, false),
                                  lines[i].line + look.strip_offset, style);
    }
  }
}

// The slot face: one line per slot, a grey line where the layer changes, the strips, and the
// total line.
void ReinputDialog::DrawSlotList() {
  ui::Window list = GetDlgItem(ids::kSlotList);
  const gfx::Rect client = list.GetClientRect();
  const double h = static_cast<float>(client.Height() / 15.6f);
  double sums[3] = {0, 0, 0};
  {
    ui::ClientDC dc(list);
    dc.SelectFont(ScriptFont(14));
    dc.FillSolidRect(client, kBlack);
    dc.SetBkColor(kBlack);
    dc.SetTextColor(kPanelText);
    const gfx::Pen old = dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 2, gfx::RGB(150, 150, 150)});
    for (int i = 0; i < kRows; ++i) {
      const ReinputRow& r = rules_.Row(i);
      if (i > 0 && r.id != -1 && r.layer != rules_.Row(i - 1).layer) {
        const int y = static_cast<int>((i + 0.4) * h) - 4;
        dc.MoveTo(0, y);
        dc.LineTo(client.right, y);
      }
      const double basis =
          rules_.Job().append ? rules_.Weight(r.layer, kBeforeAdding) : rules_.Weight(r.layer, kFinalWeight);
      // The percentages as OK will store them: every entry is committed to the rows as it is
      // made, so the list shows the committed share rather than the number being typed.
      const double qt = r.percent * basis / 100.0;
      std::string line = ": ---------------------------    0.000%     0.000     0.000";
      if (r.id != -1) {
        line = Format(": %-27s  %7.3f%%  %8.3f  %8.3f", ColorantNameOf(r.cls, r.id), r.percent, qt, r.append);
        sums[0] += r.percent, sums[1] += qt, sums[2] += r.append;
      }
      dc.TextOut(32, static_cast<int>((i + 0.4) * h), line);
    }
    dc.SelectPen(old);
    const panels::FormulaStripStyle style = SheetStripStyle(h);
    for (int j = 0; j < kRows; ++j) {
      const ReinputRow& r = rules_.Row(j);
      if (Filled(r)) panels::PaintFormulaStrip(dc, &panels::FormulaStripSet(r.cls, r.id, false), j, style);
    }
  }
  ui::Window total = GetDlgItem(ids::kSlotTotalLine);
  ui::ClientDC dc(total);
  dc.SelectFont(ScriptFont(14));
  dc.FillSolidRect(total.GetClientRect(), kBlack);
  dc.SetBkColor(kBlack);
  dc.SetTextColor(kTotalText);
  dc.TextOut(32, static_cast<int>(0.4 * h),
             Format(variant_.face ? "                        Total  %7.3f%%  %8.3f  %8.3f     %8.3f"
                                  : "                        Total  %7.3f%%  %8.3f  %8.3f          %8.3f",
                    sums[0], sums[1], sums[2], sums[0]));
}

// Each filled row's colour strip: the colorant's first reflectance set from the highlight out
// to the far angle, over the left of its panel line.
void ReinputDialog::DrawStrips(double pitch) {
  const panels::FormulaStripStyle style = SheetStripStyle(pitch);
  for (int g = 0; g < 4; ++g) {
    ui::Window panel = GetDlgItem(ids::kPanels[g]);
    ui::ClientDC dc(panel);
    for (int i = 0; i < kGroupRows[g]; ++i) {
      const ReinputRow& r = rules_.Row(kGroupFirst[g] + i);
      if (!Filled(r)) continue;
      const bool solid = StripsShowSolidSet();
      panels::PaintFormulaStrip(dc, &panels::FormulaStripSet(Slots() ? r.cls : g, r.id, solid), i, style);
    }
  }
}

// The convert-rule entry and the picture faces always show the two-coat set.
bool ReinputDialog::StripsShowSolidSet() const {
  return !Slots() && !Convert() && !variant_.face && core::IsSolid(rules_.Job().coat_type);
}

void ReinputDialog::Lamp(int id, bool on, unsigned colour) {
  ui::Window lamp = GetDlgItem(id);
  if (!lamp) return;
  ui::ClientDC dc(lamp);
  dc.FillSolidRect(lamp.GetClientRect(), on ? colour : kBlack);
}

// A choice the buttons cannot give (a foreign record) leaves its three lamps as they are.
void ReinputDialog::FixControlLamps() {
  for (int k = 0; k < 5; ++k) {
    const int choice = rules_.FixControl(k);
    if (choice < 0 || choice > 3) continue;
    for (int j = 0; j < 3; ++j) Lamp(ids::kFixControlLamp0 + 3 * k + j, choice == j + 1, kRed);
  }
}

void ReinputDialog::DrawIndicators() {
  const bool append = rules_.Job().append;
  const bool locked = rules_.Job().mode_locked;
  const bool quantity = rules_.EntryMode() == 1;
  gfx::Color active = kYellow;
  if (LayeredFace()) {
    // A REMAKE entry: no weights before adding; other materials only in quantities.
    for (const int* weights : {ids::kTopWeights, ids::kFaceBaseWeights}) {
      GetDlgItem(weights[kBeforeAdding]).EnableWindow(false);
      GetDlgItem(weights[kOtherMaterials]).EnableWindow(quantity);
    }
  } else if (Sheet() == FaceSheet::kSlots) {
    for (const int* weights : {ids::kTopWeights, ids::kBaseWeights}) {
      GetDlgItem(weights[kBeforeAdding]).EnableWindow(append);
      GetDlgItem(weights[kOtherMaterials]).EnableWindow(append || quantity);
    }
    for (int r = 0; r < kRows; ++r) {
      const bool top = rules_.Row(r).layer != 0;
      Lamp(ids::kLayerLamp0 + r, true, top ? gfx::RGB(200, 200, 80) : gfx::RGB(80, 200, 200));
      SetDlgItemText(ids::kLayerToggle0 + r, top ? "T" : "B");
    }
    active = gfx::RGB(250, 250, 30);
  } else if (variant_.face) {
    // Before adding only for additions; other materials also for a formula in quantities.
    GetDlgItem(ids::kTopWeights[kBeforeAdding]).EnableWindow(append);
    GetDlgItem(ids::kTopWeights[kOtherMaterials]).EnableWindow(append || quantity);
  } else if (Convert()) {
    GetDlgItem(ids::kTopWeights[kOtherMaterials]).EnableWindow(rules_.Job().addition_work || quantity);
  } else if (Slots()) {
    // Additions open both weights of both layers; a remake in quantities the other materials.
    for (const int* weights : {ids::kTopWeights, ids::kBaseWeights}) {
      GetDlgItem(weights[kBeforeAdding]).EnableWindow(append);
      GetDlgItem(weights[kOtherMaterials]).EnableWindow(append || quantity);
    }
    for (int r = 0; r < kRows; ++r) {
      const bool top = rules_.Row(r).layer != 0;
      Lamp(ids::kFixLamp0 + r, rules_.Row(r).fix != 0, kRed);
      Lamp(ids::kLayerLamp0 + r, true, top ? kYellow : gfx::RGB(0, 0, 255));
      SetDlgItemText(ids::kLayerToggle0 + r, top ? "T" : "B");
    }
    FixControlLamps();
  } else {
    const bool weights = append && (locked || quantity);
    GetDlgItem(ids::kTopWeights[kBeforeAdding]).EnableWindow(weights);
    if (variant_.layers) {
      // A layered formula in quantities opens the other materials too: its rows alone no
      // longer say how much of each layer they leave.
      const bool others = weights || (!append && quantity);
      GetDlgItem(ids::kBaseWeights[kBeforeAdding]).EnableWindow(weights);
      GetDlgItem(ids::kTopWeights[kOtherMaterials]).EnableWindow(others);
      GetDlgItem(ids::kBaseWeights[kOtherMaterials]).EnableWindow(others);
    } else {
      GetDlgItem(ids::kTopWeights[kOtherMaterials]).EnableWindow(weights);
    }
    if (variant_.form == ReinputForm::kSingle) {
      GetDlgItem(ids::kLaboSize).EnableWindow(append && !locked);
      GetDlgItem(ids::kLaboDisplay).EnableWindow(append && !locked);
      Lamp(ids::kLaboLamp, core::LaboSizeDisplay == 1, kYellow);
    }
    for (int r = 0; r < kRows; ++r) {
      Lamp(ids::kFixLamp0 + r, rules_.Row(r).fix != 0, kRed);
      if (!variant_.layers) Lamp(ids::kExceptionLamp0 + r, rules_.Row(r).exception, kRed);
    }
    FixControlLamps();
  }
  Lamp(ids::kPercentLamp, !quantity, active);
  Lamp(ids::kQuantityLamp, quantity, active);
}

void ReinputDialog::OnKillFocusRow(int id) {
  const int r = RowOfEdit(id);
  if (r < 0) return;
  const std::string shown = rules_.Text(rules_.Row(r).value);
  // A face's command commits the focused edit first; an edit left as shown changes nothing.
  if (variant_.face && GetDlgItemText(id) == shown) return;
  const std::optional<double> v = Typed(id, shown, ui::kAmountRange.UpTo(rules_.RowLimit()));
  if (!v) return;
  rules_.CommitRow(r, *v);
  PushTexts();
  DrawSheet();
}

// Amounts, limits and weights are refused below 0 (and percents above 100) rather than kept:
// a negative amount would go into the stored trial and the next correction as a quantity no
// batch can be weighed to.
std::optional<double> ReinputDialog::Typed(int id, const std::string& shown, const ui::NumberRange& range) {
  return ui::TakeTypedNumber(GetDlgItem(id), shown, range);
}

void ReinputDialog::OnKillFocusLimit(int id) {
  if (variant_.face) {
    // The faces have no limits; the three-coat face's base weights share their ids.
    if (std::find(variant_.face->base_weights, variant_.face->base_weights + 3, id) != variant_.face->base_weights + 3)
      OnKillFocusWeight(id);
    return;
  }
  const int k = id - ids::kMinMax0;
  const ReinputRow& row = rules_.Row(k / 2);
  const std::optional<double> v =
      Typed(id, rules_.Text(k % 2 == 1 ? row.max : row.min), ui::kLimitRange.UpTo(rules_.RowLimit()));
  if (!v) return;
  rules_.CommitLimit(k / 2, k % 2 == 1, *v);
  PushTexts();
  DrawSheet();
}

void ReinputDialog::OnKillFocusWeight(int id) {
  if (OtherMaterialsHidden() && id == ids::kTopWeights[kOtherMaterials]) {
    SetDlgItemText(id, "");  // this paint system has no other materials
    return;
  }
  if (id == ids::kLaboSize) {
    const std::optional<double> v = Typed(id, rules_.Text(rules_.LaboSize()), ui::kWeightRange.UpTo(kMaxQuantity));
    if (!v) return;
    rules_.CommitLaboSize(*v);
  } else {
    const bool base = id >= BaseWeight(0) && id <= BaseWeight(2);
    const auto field = static_cast<WeightField>(id - (base ? BaseWeight(0) : ids::kTopWeights[0]));
    const int layer = base ? 0 : rules_.Layers() == 2 ? 1 : 0;
    const std::optional<double> v =
        Typed(id, rules_.Text(rules_.Weight(layer, field)), ui::kWeightRange.UpTo(kMaxQuantity));
    if (!v) return;
    rules_.CommitWeight(layer, field, *v);
  }
  PushTexts();
  DrawSheet();
}

void ReinputDialog::OnPick(int id) {
  if (Slots()) return OnClassPick(id);  // the class buttons share these ids
  const int r = id - ids::kPicker0;
  core::MasterPickerArgs.Kind = Slots() ? rules_.Row(r).cls : GroupOf(r);
  if (pickers::RunMasterPicker() != ui::IDOK) return;
  rules_.PickColorant(r, core::MasterPickerArgs.PickedNumber);
  DrawSheet();
}

// The slot face's class buttons: the row takes a colorant of that class.
void ReinputDialog::OnClassPick(int id) {
  if (!Slots()) return;
  for (int cls = 0; cls < 4; ++cls) {
    const int* column = ids::kClassPick[cls];
    const int* at = std::find(column, column + kRows, id);
    if (at == column + kRows) continue;
    core::MasterPickerArgs.Kind = cls;
    if (pickers::RunMasterPicker() != ui::IDOK) return;
    const int r = static_cast<int>(at - column);
    rules_.PickColorant(r, core::MasterPickerArgs.PickedNumber);
    rules_.MutableRow(r).cls = cls;
    DrawSheet();
    DrawIndicators();
    return;
  }
}

void ReinputDialog::OnDelete(int id) {
  const int r = id - ids::kDelete0;
  if (Convert() && rule_ < 0) {
    MessageBox("Please Set Convert Rule", "", platform::prompt::MB_OK);
    return;
  }
  if (rules_.Row(r).id == -1) return;
  if (MessageBox("Are you Sure?", "", platform::prompt::MB_YESNO) != platform::prompt::IDYES) return;
  rules_.DeleteRow(r);
  // The emptied row's edit shows its new value at once: left later, it must not enter the old
  // amount again into a row without a colorant.
  PushTexts();
  DrawSheet();
}

void ReinputDialog::OnFix(int id) {
  rules_.ToggleFix(id - ids::kFix0);
  DrawIndicators();
}

void ReinputDialog::OnException(int id) {
  rules_.ToggleException(id - ids::kException0);
  DrawIndicators();
}

void ReinputDialog::OnFixControl(int id) {
  const int k = id - ids::kFixControl0;
  rules_.SetFixControl(k / 3, k % 3 + 1);
  DrawIndicators();
}

void ReinputDialog::OnLayerToggle(int id) {
  const int r = id - ids::kLayerToggle0;
  // The row's edit was committed when the click took the focus; what it shows stands.
  rules_.CommitRow(r, platform::text::ParseNumber(GetDlgItemText(ids::kRowEdit[r])).value_or(rules_.Row(r).value));
  rules_.MoveRowToOtherLayer(r);
  PushTexts();
  Invalidate();
}

void ReinputDialog::OnSort() {
  if (!rules_.SortByLayer()) return;
  PushTexts();
  Invalidate();
}

void ReinputDialog::OnPercent() {
  if (rules_.SetPercentEntry()) PushTexts();
  Invalidate();
}

void ReinputDialog::OnQuantity() {
  if (rules_.SetQuantityEntry()) PushTexts();
  Invalidate();
}

void ReinputDialog::OnLaboOrRule() {
  if (!Convert()) {
    core::LaboSizeDisplay = core::LaboSizeDisplay == 1 ? 0 : 1;
    DrawIndicators();
    return;
  }
  core::MasterPickerArgs.Kind = 5;
  if (pickers::RunMasterPicker() != ui::IDOK) return;
  rule_ = std::clamp(core::MasterPickerArgs.PickedNumber, 0, 99);
  LoadRuleColorants(rule_);
  PushTexts();
  Invalidate();
}

void ReinputDialog::OnEditConvertRule() {
  selection::RunConvertRuleDialog();
  rule_loaded_ = false;  // the editor leaves the own colorants loaded
}

void ReinputDialog::LoadRuleColorants(int rule) {
  core::AccessConvertRule(core::kConvertRuleRead, rule);
  const std::string folder = engine::RuleFolder(core::ConvertRuleRecordBuffer, 0);
  if (folder.empty()) return;  // the colorants loaded before stay
  const std::string own = core::PrimaryDataFolder;
  core::PrimaryDataFolder = folder;
  core::BuildDataPaths();
  core::LoadAllPrimaryData();
  engine::CalculateBaseData();
  core::PrimaryDataFolder = own;
  rule_loaded_ = true;
}

void ReinputDialog::ReloadOwnColorants() {
  core::BuildDataPaths();
  core::LoadAllPrimaryData();
  engine::CalculateBaseData();
  rule_loaded_ = false;
}

void ReinputDialog::OnDataClear() {
  if (MessageBox("Are you Sure?", "", platform::prompt::MB_YESNO) != platform::prompt::IDYES) return;
  if (Convert()) {
    // The formula goes; the dialog stays open with the rule detached.
    for (int r = 0; r < kRows; ++r) {
      ReinputRow& row = rules_.MutableRow(r);
      row.id = -1, row.percent = row.formula = 0.0, row.append = 0.0, row.fix = 0;
    }
    if (rule_ >= 0) {
      if (rule_loaded_) ReloadOwnColorants();
      rule_ = -1;
      detached_ = true;
    }
    SetDlgItemText(ids::kRuleName, "");
    Invalidate();
    return;
  }
  rules_.DataClear();
  const int t = core::CurrentHistoryStep;
  if (t >= 0) {
    const std::string path = core::BuildSampleImagePath(core::kImageSourceWork, 2, work_, t, 0, 0);
    std::error_code ec;
    if (!path.empty()) std::filesystem::remove(platform::fs::HostPath(path), ec);
  }
  Store();
  EndDialog(ui::IDOK);
}

void ReinputDialog::OnOToT() {
  core::WorkRecord& w = core::WorkTable[work_];
  for (int k = 0; k < kRows; ++k) {
    if (Slots()) {
      // A slot work's own formula is its slot formula; its layer and class bytes stay. An
      // addition's rows show what was added, not the formula.
      const ReinputRow& r = rules_.Row(k);
      w.TargetSlotFormula.Ids[k] = static_cast<std::int16_t>(r.id);
      w.TargetSlotFormula.Amounts[k] = rules_.Job().append ? r.formula : r.value;
      continue;
    }
    w.TargetFormula.Ids[k] = rules_.Row(k).id;
    w.TargetFormula.Amounts[k] = rules_.Row(k).percent;
  }
  core::AccessTargetData(work_, core::kTargetWrite);
}

void ReinputDialog::OnPalett() { colourtools::RunColourPalette(-1); }

void ReinputDialog::OnDetail() { primarydata::RunBaseDataDetail(); }

void ReinputDialog::OnAux(int id) {
  const bool layered = rules_.Layers() == 2;
  const int layer = id == ids::kAuxBase ? 0 : layered ? 1 : 0;
  const int at = layered && layer == 0 ? 3 : 0;
  rules_.PrepareOthers(layer);
  Store();
  core::ReinputExchangeRecord& x = core::ReinputExchange;
  if (Slots()) {
    // The other-materials dialog edits the grouped record: the slot form lends it its layer.
    const core::ReinputSlotExchangeRecord& s = core::ReinputSlotExchange;
    std::copy(std::begin(s.additive_ids), std::end(s.additive_ids), x.additive_ids);
    std::copy(std::begin(s.additive_amounts), std::end(s.additive_amounts), x.additive_amounts);
    std::copy(std::begin(s.additive_additions), std::end(s.additive_additions), x.additive_additions);
    std::copy(s.totals + at, s.totals + at + 3, x.totals + at);
  }
  // The other-materials dialog shares the layer's colour over its rows.
  x.colour_totals[at == 3 ? 1 : 0] = rules_.Layer(layer).colour_total;
  core::ReinputAuxArgs.inputMode = rules_.EntryMode();
  const int base_code = !layered ? 0 : variant_.dialog_id == kReinputThreeDialogId ? 1 : 3;
  core::ReinputAuxArgs.layerCode = !layered ? 0 : layer == 0 ? base_code : base_code + 1;
  if (RunReinputAux() == ui::IDOK) {
    rules_.TakeOthers(x);
    rules_.ApplyOthers(layer, x.totals[at + kOtherMaterials], x.totals[at + kFinalWeight]);
    Store();
    PushTexts();
    if (Slots()) ShowOthersWrittenBack(layer, x.totals[at + kFinalWeight]);
  }
  Invalidate();
}

// The slot form shows what the other-materials dialog wrote back with one column less than
// the values typed: the layer's two totals and, where they were rescaled, its rows' amounts.
void ReinputDialog::ShowOthersWrittenBack(int layer, double final_weight) {
  auto text = [](double v) { return platform::text::Format("%7.3f", v); };
  const bool top = rules_.Layers() == 2 && layer == 1;
  for (const WeightField f : {kOtherMaterials, kFinalWeight})
    SetDlgItemText(top || rules_.Layers() == 1 ? ids::kTopWeights[f] : BaseWeight(f), text(rules_.Weight(layer, f)));
  const bool rescaled = (rules_.Job().append || rules_.EntryMode() != 0) && final_weight != 0.0;
  if (!rescaled) return;
  for (int r = 0; r < kRows; ++r)
    if (rules_.Row(r).layer == layer && rules_.Row(r).id != -1)
      SetDlgItemText(ids::kRowEdit[r], text(rules_.Row(r).value));
}

void ReinputDialog::Store() {
  if (Slots())
    rules_.StoreSlots(core::ReinputSlotExchange);
  else
    rules_.StoreGrouped(core::ReinputExchange);
}

void ReinputDialog::OnOK() {
  if (Convert()) {
    rules_.Commit();
    Store();
    core::WorkRecord& w = core::WorkTable[work_];
    w.CalculationMode = static_cast<std::int16_t>(CalculationModeAfterConvert(opened_mode_, rule_, detached_));
    core::AccessTargetData(work_, core::kTargetWrite);
    if (rule_loaded_ || rule_ >= 0) ReloadOwnColorants();
    EndDialog(ui::IDOK);
    return;
  }
  if (slot_check_) {
    core::ReinputSlotExchangeRecord committed = core::ReinputSlotExchange;
    ReinputRules rules = rules_;
    rules.Commit();
    rules.StoreSlots(committed);
    const std::string refusal = slot_check_(committed);
    if (!refusal.empty()) {
      MessageBox(refusal, "", platform::prompt::MB_OK | platform::prompt::MB_ICONWARNING);
      return;
    }
  }
  if (rules_.RefusesZeroBeforeAdding()) {
    MessageBox("Current Volume before adding is Zero.", "", platform::prompt::MB_OK | platform::prompt::MB_ICONWARNING);
    // The grouped forms also send the colourist back to the trial before; the slot forms and
    // the picture entry stop at the warning.
    if (!Slots() && !variant_.face)
      MessageBox("Please go back previous histry and check final total weight.", "", platform::prompt::MB_OK);
    return;
  }
  rules_.Commit();
  Store();
  EndDialog(ui::IDOK);
}

void ReinputDialog::OnCancel() {
  if (Convert() && rule_loaded_) ReloadOwnColorants();
  EndDialog(ui::IDCANCEL);
}

const ui::MessageMap* ReinputDialog::GetMessageMap() const {
  using M = ui::MessageMapOf<ReinputDialog>;
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&ReinputDialog::OnPaint),
          M::CommandRange(ui::Notify::kKillFocus, 1163, 1168, &ReinputDialog::OnKillFocusRow),
          M::CommandRange(ui::Notify::kKillFocus, 1171, 1173, &ReinputDialog::OnKillFocusRow),
          M::CommandRange(ui::Notify::kKillFocus, 1176, 1181, &ReinputDialog::OnKillFocusRow),
          M::CommandRange(ui::Notify::kKillFocus, ids::kMinMax0, ids::kMinMax0 + 29, &ReinputDialog::OnKillFocusLimit),
          M::CommandRange(ui::Notify::kKillFocus, 1183, 1185, &ReinputDialog::OnKillFocusWeight),
          M::CommandRange(ui::Notify::kKillFocus, 1219, 1221, &ReinputDialog::OnKillFocusWeight),
          M::CommandRange(ui::Notify::kKillFocus, ids::kLaboSize, ids::kLaboSize, &ReinputDialog::OnKillFocusWeight),
          M::ClickedRange(ids::kPicker0, ids::kPicker0 + 14, &ReinputDialog::OnPick),
          M::ClickedRange(ids::kDelete0, ids::kDelete0 + 14, &ReinputDialog::OnDelete),
          M::ClickedRange(ids::kFix0, ids::kFix0 + 14, &ReinputDialog::OnFix),
          M::ClickedRange(ids::kException0, ids::kException0 + 14, &ReinputDialog::OnException),
          M::ClickedRange(ids::kFixControl0, ids::kFixControl0 + 14, &ReinputDialog::OnFixControl),
          M::ClickedRange(ids::kLayerToggle0, ids::kLayerToggle0 + 14, &ReinputDialog::OnLayerToggle),
          M::ClickedRange(2408, 2467, &ReinputDialog::OnClassPick),
          M::Clicked(ids::kSort, &ReinputDialog::OnSort),
          M::Clicked(ids::kPercent, &ReinputDialog::OnPercent),
          M::Clicked(ids::kQuantity, &ReinputDialog::OnQuantity),
          M::Clicked(ids::kLaboDisplay, &ReinputDialog::OnLaboOrRule),
          M::Clicked(ids::kEditConvertRule, &ReinputDialog::OnEditConvertRule),
          M::Clicked(ids::kDataClear, &ReinputDialog::OnDataClear),
          M::Clicked(ids::kOToT, &ReinputDialog::OnOToT),
          M::Clicked(ids::kPalett, &ReinputDialog::OnPalett),
          M::Clicked(ids::kDetail, &ReinputDialog::OnDetail),
          M::ClickedRange(ids::kAux, ids::kAux, &ReinputDialog::OnAux),
          M::ClickedRange(ids::kAuxBase, ids::kAuxTop, &ReinputDialog::OnAux),
          M::Mouse(ui::WM_LBUTTONUP, &ReinputDialog::OnFaceClick),
          M::CtlColor(&ReinputDialog::OnCtlColor),
      });
  return &map;
}

namespace {
constexpr ReinputVariant kSingle{kReinputDialogId, ReinputForm::kSingle, &kSingleLayerPolicy};
constexpr ReinputVariant kThree{kReinputThreeDialogId, ReinputForm::kLayered, &kLayeredPolicy, nullptr,
                                &kThreeLayerSheet};
constexpr ReinputVariant kCandy{kReinputCandyDialogId, ReinputForm::kLayered, &kCandyPolicy, nullptr,
                                &kCandyLayerSheet};
constexpr ReinputVariant kSlotForm{kReinputSlotsDialogId, ReinputForm::kSlots, &kSlotPolicy};
constexpr ReinputVariant kConvertForm{kReinputConvertDialogId, ReinputForm::kConvert, &kConvertPolicy};
const ReinputFace kEditionFace{&EditionTemplate(), kEditionClicks, EditionReinputPicture, DrawnEditionFace};
const ReinputVariant kEditionForm{kEditionReinputDialogId, ReinputForm::kSingle, &kEditionPicturePolicy, &kEditionFace};
const ReinputFace kThreeCoatFace{&ThreeCoatTemplate(), kThreeCoatClicks, EditionThreeCoatPicture, DrawnThreeCoatFace,
                                 FaceSheet::kLayers,   &kThreeCoatSheet, ids::kFaceBaseWeights};
const ReinputVariant kThreeCoatForm{kEditionThreeCoatDialogId, ReinputForm::kLayered, &kEditionThreeCoatPolicy,
                                    &kThreeCoatFace};
const ReinputFace kSlotFace{&SlotFaceTemplate(), kSlotFaceClicks, EditionSlotPicture, DrawnSlotFace,
                            FaceSheet::kSlots,   nullptr,         ids::kBaseWeights,  SlotFaceRowCommand};
const ReinputVariant kSlotFaceForm{kEditionSlotDialogId, ReinputForm::kSlots, &kEditionSlotPolicy, &kSlotFace};
}  // namespace

CReinput::CReinput(ui::Window parent) : ReinputDialog(kSingle, parent) {}
CReinput4::CReinput4(ui::Window parent) : ReinputDialog(kThree, parent) {}
CReinput5::CReinput5(ui::Window parent) : ReinputDialog(kCandy, parent) {}
CReinput6::CReinput6(ui::Window parent) : ReinputDialog(kSlotForm, parent) {}
Reinput2::Reinput2(ui::Window parent) : ReinputDialog(kConvertForm, parent) {}
CReinput3::CReinput3(ui::Window parent) : ReinputDialog(kEditionForm, parent) {}
Reinput3C::Reinput3C(ui::Window parent) : ReinputDialog(kThreeCoatForm, parent) {}
CReinput7::CReinput7(ui::Window parent) : ReinputDialog(kSlotFaceForm, parent) {}

int RunReinput() {
  CReinput d;
  return d.DoModal();
}
int RunReinputThree() {
  CReinput4 d;
  return d.DoModal();
}
int RunReinputCandy() {
  CReinput5 d;
  return d.DoModal();
}
int RunReinputSlots() {
  CReinput6 d;
  return d.DoModal();
}
int RunReinputConvert() {
  Reinput2 d;
  return d.DoModal();
}
int RunEditionReinput() {
  CReinput3 d;
  return d.DoModal();
}
int RunEditionReinputThree() {
  Reinput3C d;
  return d.DoModal();
}
int RunEditionReinputSlots(ReinputDialog::SlotCheck check) {
  CReinput7 d;
  d.SetSlotCheck(check);
  return d.DoModal();
}

}  // namespace gui::reinput
