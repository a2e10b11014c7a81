#pragma once
// The click areas of the eight-language main window: rectangles of its page picture in client
// pixels, bounds included, tested in order (the first that holds the point wins), each pressing
// its command. The two weighing areas follow the formula panel's layer blocks, so each layout
// has its table; a few areas act only in one edition or with one instrument family.

#include <array>
#include <span>

#include "app/editions/eight_language/rd_ids.h"
#include "gui/common/picture_face.h"

namespace app::rd {

// The layer blocks of the formula panel: the y of the first and of the second (0: none).
struct LayerBlocks {
  int first_y = 370;
  int second_y = 0;
};

// Guards: the solid CCM area and the CSV areas by the edition's policy; the difference view
// with a BYK Micro Tri Effect instrument (models 41 and 42).
bool SolidCcmAreaActs();
bool CsvAreasAct();
bool DifferenceViewActs();

namespace detail {

inline constexpr int kAreaCount = 26;

// The weighing areas lie 100 to 140 pixels below their block's top; without a second block
// the second area shrinks to the row y = 0.
constexpr std::array<gui::ClickArea, kAreaCount> Areas(LayerBlocks b) {
  const int second_top = b.second_y == 0 ? 0 : b.second_y + 100;
  const int second_bottom = b.second_y == 0 ? 0 : b.second_y + 140;
  return {{
      {{20, 121, 136, 145}, rd_ids::kWorkNumber, nullptr, "No."},
      {{351, 119, 374, 133}, rd_ids::kPrevWork, nullptr, "<"},
      {{351, 137, 374, 148}, rd_ids::kNextWork, nullptr, ">"},
      {{698, 120, 741, 148}, rd_ids::kPrevTrial, nullptr, "<"},
      {{759, 120, 806, 148}, rd_ids::kNextTrial, nullptr, ">"},
      {{996, 12, 1052, 70}, rd_ids::kDatabase, nullptr, "DB"},
      {{911, 12, 964, 70}, rd_ids::kPrint, nullptr, "PRT"},
      {{22, 514, 126, 628}, rd_ids::kMeasureTarget, nullptr, "MEAS TG"},
      {{132, 514, 240, 628}, rd_ids::kMeasureTrial, nullptr, "MEAS TRL"},
      {{281, 522, 371, 609}, rd_ids::kDeleteWork, nullptr, "DELETE"},
      {{18, 662, 154, 697}, rd_ids::kSearch, nullptr, "SEARCH"},
      {{182, 662, 318, 697}, rd_ids::kCandidate, nullptr, "CANDIDATE"},
      {{350, 662, 484, 697}, rd_ids::kCorrection, nullptr, "CALC"},
      {{515, 662, 650, 697}, rd_ids::kManualSimulation, nullptr, "SIMULATION"},
      {{679, 662, 816, 697}, rd_ids::kReinput, nullptr, "REINPUT"},
      // Where the edition has no solid CCM its area still takes the click (x 975 is CSV In's too).
      {{839, 662, 975, 697}, rd_ids::kSolidCcm, &SolidCcmAreaActs, "SOLID CCM"},
      {{839, 662, 975, 697}, 0},
      {{1166, 10, 1223, 70}, rd_ids::kExit, nullptr, "Exit"},
      {{24, 33, 86, 68}, rd_ids::kConfiguration, nullptr, "Config"},
      {{1078, 12, 1139, 70}, rd_ids::kCoatKind, nullptr, "Coat"},
      {{405, 623, 435, 653}, rd_ids::kSetMode, nullptr, "Mode"},
      {{975, 653, 1085, 683}, rd_ids::kImportCsv, &CsvAreasAct, "CSV In"},
      {{1109, 653, 1223, 683}, rd_ids::kExportCsv, &CsvAreasAct, "CSV Out"},
      {{921, b.first_y + 100, 968, b.first_y + 140}, rd_ids::kWeighFirst, nullptr, "Weigh"},
      {{921, second_top, 968, second_bottom}, rd_ids::kWeighSecond, nullptr, "Weigh"},
      {{662, 441, 852, 610}, rd_ids::kDifferenceView, &DifferenceViewActs, "DE/DT"},
  }};
}

}  // namespace detail

// The fixed layouts of the formula panel: one block at y 370, or blocks at 130 and 370.
inline constexpr LayerBlocks kOneBlock{370, 0}, kTwoBlocks{130, 370};
inline constexpr std::array<gui::ClickArea, detail::kAreaCount> kOneBlockAreas = detail::Areas(kOneBlock);
inline constexpr std::array<gui::ClickArea, detail::kAreaCount> kTwoBlockAreas = detail::Areas(kTwoBlocks);

// The table of a layout: the weighing areas beside the blocks' scale icons, wherever the
// panel put them (a slot formula's blocks end where their rows do).
constexpr std::array<gui::ClickArea, detail::kAreaCount> ClickAreasOf(LayerBlocks blocks) {
  return detail::Areas(blocks);
}

}  // namespace app::rd
