#pragma once
// The five-language main window's formula panel (control 1010): the shown candidate or history
// step as a formula in grams for the batch being mixed, each colorant with its difference in
// grams from the formula before it and a colour bar from highlight to flop, a totals box per
// coat and the identification texts. One design for the coat types: two-coat and solid in one
// list, three-coat and candy in two coats; what differs is a layout value.

#include <array>
#include <span>
#include <string>

#include "platform/gfx/canvas.h"

namespace gui::panels {

// Slots of a view: 0..14 the grouped colorant slots (absorption 6, metallic 3, pearl 3, flop
// control 3), 15..24 the additives.
inline constexpr int kQfColorantSlots = 15;
inline constexpr int kQfFormulaSlots = 25;

struct QfFormulaView {
  int coat_type = 0;
  int language = 0;
  int shown_step = -1;  // -1 a candidate
  int candidate = 0;
  std::array<int, kQfFormulaSlots> ids{};           // -1 empty
  std::array<double, kQfFormulaSlots> amounts{};    // percent
  std::array<double, kQfFormulaSlots> previous{};   // the formula before it, percent
  std::array<double, kQfFormulaSlots> reference{};  // the database formula the candidate came from
  std::array<std::string, kQfFormulaSlots> names;
  // Display colours of each colorant at the first five geometries.
  std::array<std::array<platform::gfx::Color, 5>, kQfColorantSlots> bar_colours{};
  double batch = 0.0;          // W: the grams the rows are for
  double target_volume = 0.0;  // the work's target volume: the differences are in its grams
  std::string rest_name;
  std::string car_maker, colour_code, cb_code, note;
  // The command-folder window's rule for the rest row of the three-coat and candy panels: its
  // grams count in the second coat's total exactly when the row is drawn.
  bool rest_total_when_drawn = false;
};

enum class QfRestTotal { kNever, kAlways, kWhenDrawn };

struct QfCoatLayout {
  std::span<const int> slots;  // the coat's slots, in row order
  int heading_y = -1;          // -1: no heading
  int first_row = 0;           // y of row n is (n + first_row) x row height
  int box_top = 0;
  bool rest = false;                             // the coat ends with the rest row
  QfRestTotal rest_total = QfRestTotal::kNever;  // whether its grams count in the coat's total
  platform::gfx::Color weight_colour = 0;
};

struct QfFormulaLayout {
  int row_height = 20;
  int title_y = 10;
  int row_x = 57;
  int coats = 1;
  std::array<QfCoatLayout, 2> coat{};
  int identification_y = 380;
};

// The layout of a coat type; coats 0 for a coat type without a formula panel (above 7).
// `rest_total_when_drawn` as in QfFormulaView.
QfFormulaLayout QfFormulaLayoutFor(int coat_type, bool rest_total_when_drawn = false);

// The title of the shown sample in the language ("CANDIDATE :01", "HISTORY    :F", "HISTORY    :C2").
std::string QfFormulaTitle(int shown_step, int candidate, int language);
// One formula row: "%02d:%-6s %6.1f (%+6.1f)G".
std::string QfFormulaRowText(int number, const std::string& name, double grams, double difference);

void PaintQfFormulaPanel(platform::gfx::Canvas& dc, platform::gfx::Size client, const QfFormulaView& view);

}  // namespace gui::panels
