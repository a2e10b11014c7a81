#include "gui/simulation/graph/graph_panels.h"

#include <algorithm>

#include "core/data/settings_block.h"
#include "core/data/state/master_picker.h"
#include "core/data/tables/colorant_tables.h"
#include "gui/pickers/master_pickers.h"
#include "platform/text/text.h"

namespace gui::simulation {

namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

constexpr gfx::Color kClassColour[4] = {gfx::RGB(200, 200, 200), gfx::RGB(200, 200, 150), gfx::RGB(220, 120, 220),
                                        gfx::RGB(170, 170, 170)};
constexpr gfx::Color kTotalColour = gfx::RGB(255, 255, 0), kCoatColour = gfx::RGB(200, 50, 100);
constexpr int kPitch = 15;

const char* Name(int cls, int id) {
  if (cls < 0 || cls >= core::kColorantCategories || id < 0 || id >= core::kColorantSlots) return "";
  return core::ColorantName[cls][id];
}

}  // namespace

graphs::FormulaPanelLines GraphFormulaLines(const std::vector<GraphFormulaRow>& rows, int shown_layer,
                                            double thickness) {
  graphs::FormulaPanelLines panel;
  panel.font_region = core::CurrentCharacterSet;
  double sums[4] = {};
  int y = 4;
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const GraphFormulaRow& row = rows[r];
    if (r > 0 && row.layer != rows[r - 1].layer) panel.rules.push_back({0, -1, y - 2, gfx::RGB(150, 150, 150)});
    const int k = std::clamp(row.cls, 0, 3);
    if (row.id == -1) {
      panel.lines.push_back({8, y, gfx::RGB(110, 110, 110), "------------   0.000"});
    } else {
      panel.lines.push_back({8, y, kClassColour[k], Format("%-12.12s %7.3f", Name(k, row.id), row.amount)});
      if (row.layer == shown_layer) sums[k] += row.amount;
    }
    y += kPitch;
  }
  static constexpr const char* kSums[4] = {"Absorption   %7.3f", "Metallic     %7.3f", "Pearl        %7.3f",
                                           "Flop Control %7.3f"};
  y += 4;
  double total = 0;
  for (int k = 0; k < 4; ++k, y += kPitch) {
    panel.lines.push_back({8, y, kTotalColour, Format(kSums[k], sums[k])});
    total += sums[k];
  }
  panel.lines.push_back({8, y, kTotalColour, Format("Total        %7.3f", total)});
  if (thickness >= 0) panel.lines.push_back({8, y + kPitch, kCoatColour, Format("Thickness    %7.3f", thickness)});
  return panel;
}

std::optional<int> PickColorantOfClass(int cls, int current) {
  if (cls < 0 || cls >= core::kColorantCategories) return std::nullopt;
  core::MasterPickerArgs.Kind = cls;
  core::MasterPickerArgs.PickedNumber = current;
  pickers::CZQMaster picker;
  if (picker.DoModal() != platform::ui::IDOK) return std::nullopt;
  const int picked = core::MasterPickerArgs.PickedNumber;
  if (picked < 0 || picked >= core::kColorantSlots || core::ColorantName[cls][picked][0] == '\0') return -1;
  return picked;
}

}  // namespace gui::simulation
