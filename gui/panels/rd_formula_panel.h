#pragma once
// The eight-language window's formula panels: the formula panel (colorant rows with their
// grams, a colour strip per colorant, the cost of one kilogram), the totals panel and the
// names panel. One painter serves the four panel kinds of edition 5 (2C, 3C, DE, RM) and the
// 2C/SLD panel of edition 13; the kinds differ only in their row tables and texts, which
// BuildRdFormulaPanel lays out as plain records so that screen, print and tests share them.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/data/formula_types.h"
#include "core/data/spectra.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui::panels {

// Panel kinds (the work's coat kind under edition 5; edition 13 always draws 2C).
inline constexpr int kRdTwoCoat = 0;
inline constexpr int kRdThreeCoat = 1;
inline constexpr int kRdLayer = 2;
inline constexpr int kRdAppend = 3;

// What the panels show of one formula.
struct RdFormulaInput {
  int edition = 5;
  int kind = kRdTwoCoat;
  int step = -1;  // -1 the candidate view, else the history step shown
  core::GroupedFormula formula{};
  core::SlotFormula slots{};
  std::array<std::int16_t, core::kExtraMaterials> additive_ids{};
  std::array<float, core::kExtraMaterials> additive_amounts{};
  std::array<double, core::kGroupedSlots> additions{};  // the step's additions (correction steps)
  float first_additive_addition = 0.0f;
  double basis = 0.0;                  // T: the work's batch quantity, or the step's batch total
  double work_quantity = 0.0;          // the work's batch quantity
  double quantity_before = 0.0;        // the step's weight before its additions
  double aux_quantity = 0.0;           // the step's other materials (RM totals)
  int batch_method = 0;                // 0 remake, 1 append
  bool hide_binder = false;            // paint system 2 of edition 5
  bool solid = false;                  // absorption strips from the solid sets
  std::array<std::string, 4> headers;  // header texts 1..4
  std::string r_text;                  // RM: the source output's fifth text
  double r_value = 0.0;
  const core::AngleSpectra* r_spectra = nullptr;  // RM: the source output's prediction, the R row's strip
  int language = 0;
  double cost = 0.0;
};

struct RdPanelText {
  int panel;  // 0 formula, 1 totals, 2 names
  int x, y;
  std::string text;
  platform::gfx::Color colour;
};

struct RdPanelStrip {
  double row;  // in rows of `pitch` pixels
  double pitch;
  int category;                                 // 0..3
  int id;                                       // 0..99
  const core::AngleSpectra* spectra = nullptr;  // its own curves in place of the colorant's
};

struct RdFormulaModel {
  bool drawn = false;  // false: nothing to draw, the panels keep what they show
  int kind_code = 0;
  bool wide_clear = false;         // the black area reaches 40 px left and 83 px below the panel
  std::array<int, 2> icon_tops{};  // the scale icons' y (second 0 when there is one)
  // Each icon is drawn just before the text of this index: 0, before every text, but a DE
  // formula's icon comes between its coat's binder and colour lines.
  std::array<std::size_t, 2> icon_before_text{};
  std::vector<RdPanelText> texts;
  std::vector<RdPanelStrip> strips;
};

// The cost of one kilogram with the currency of `language` (unconverted).
std::string RdCostText(double cost, int language);

// The painter that draws `input` (kRdTwoCoat..kRdAppend), -1 when none does: the plant
// edition draws every kind with the 2C painter, whose cost is of one coat.
int RdPainterKind(const RdFormulaInput& input);

// The panels' contents; `input.basis` of 0 is taken as 100 by the 2C kind (the caller stores it).
RdFormulaModel BuildRdFormulaPanel(const RdFormulaInput& input);

// Draws the model into the three panels (their client sizes); `geometries` is the measured
// geometry count that the strips fade over. The scale icon, when there is one, stands at
// `icon_x` of the formula panel and the model's icon tops, under the texts drawn after it.
void PaintRdFormulaPanel(platform::gfx::Canvas& formula, platform::gfx::Size formula_size,
                         platform::gfx::Canvas& totals, platform::gfx::Size totals_size, platform::gfx::Canvas& names,
                         platform::gfx::Size names_size, const RdFormulaModel& model, int geometries, bool solid,
                         const platform::gfx::Image* icon = nullptr, int icon_x = -14);

}  // namespace gui::panels
