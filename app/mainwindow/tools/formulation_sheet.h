#pragma once
// The five-language windows' formulation sheet: the formula on display on one page in twips, in
// the user's language (title, work number, candidate or trial, the rows of each coat in grams
// with the balance line, totals, and the car maker, colour code, CB code and notes). Built as
// lines on the shared twips sheet, so it is checked without a printer.

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "app/mainwindow/tools/twips_sheet.h"
#include "core/data/formula_types.h"

namespace app {

inline constexpr int kSheetTitleFont = 0, kSheetBodyFont = 1;

// What the sheet shows.
struct FormulationSheetInput {
  int coat_type = 0;
  int language = 0;     // 0 English, 1 Italian, 2 French, 3 German, 4 Spanish
  int shown_step = -1;  // -1 a candidate
  int candidate = 0;
  std::array<int, core::kGroupedSlots> ids{};  // -1 empty
  std::array<double, core::kGroupedSlots> amounts{};
  std::array<std::string, core::kGroupedSlots> names;
  double batch = 0.0;  // the grams the rows are for
  std::string balance_name;
  std::string car_maker, colour_code, cb_code;  // at most 24 characters are printed
  std::string_view notes;                       // the first 90 characters, in pieces of 30
};

std::vector<TwipsSheetLine> BuildFormulationSheet(const FormulationSheetInput& in, int work);

// The printer dialog and the page; failures pass silently, as the printer calls always have.
SheetPrint PrintFormulationSheet(const std::vector<TwipsSheetLine>& sheet);

}  // namespace app
