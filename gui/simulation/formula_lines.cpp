/*
 * Turns a simulation state and a coat type into the text rows, separator rules and colour strips
 * of the formula panel. One pass builds positioned lines, a second paints the strips, and both
 * derive slot form, row pitch and slot order the same way, so row r of one lies beside row r of
 * the other. Grouped coat types take their amounts from a stored formula and their colorant ids
 * from the state, while slot formulas read both from the state. The current trial step and output
 * index are globals read afresh on each call, so changing them between calls changes the amounts
 * listed.
 */
#include "gui/simulation/formula_lines.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/panels/formula_list_panel.h"
#include "gui/simulation/core/manual_simulation_core.h"
#include "instruments/model_traits.h"

namespace gui::simulation {
namespace gfx = platform::gfx;

namespace {

// Indexed by the class number that ClassOf returns, 0 to 3. The same number picks the colorant
// name category, the totals and their formats, so the order must agree in all of them.
constexpr gfx::Color kClassColour[4] = {gfx::RGB(200, 200, 200), gfx::RGB(200, 200, 150), gfx::RGB(220, 120, 220),
                                        gfx::RGB(170, 170, 170)};
constexpr gfx::Color kTotalColour = gfx::RGB(255, 255, 0), kDumpColour = gfx::RGB(220, 50, 50),
                     kCoatColour = gfx::RGB(200, 50, 100);

// The tests run in ascending slot order, so each bound needs only its upper limit; this holds
// while metallic, pearl and flop slots start in that order.
int ClassOf(int slot) {
  return slot < core::kMetallicSlot0 ? 0 : slot < core::kPearlSlot0 ? 1 : slot < core::kFlopSlot0 ? 2 : 3;
}

// The format must take exactly one double. Output beyond 63 characters is cut off, and the text is
// copied into the returned string before the local buffer goes away.
std::string Printf(const char* format, double v) {
  char line[64];
  std::snprintf(line, sizeof line, format, v);
  return line;
}

std::string NameLine(const char* format, const char* name, double v) {
  char line[64];
  std::snprintf(line, sizeof line, format, name, v);
  return line;
}

// An id or category outside the table gives an empty name, which the padded formats turn into
// blanks, so the amount stays in its column.
const char* Name(int category, int id) {
  if (category < 0 || category >= core::kColorantCategories || id < 0 || id >= core::kColorantSlots) return "";
  return core::ColorantName[category][id];
}

// The batch of a coat as the panel lists it: the trial's, else the work's; 0 reads 1000.
double Batch(bool lower_words) {
  core::WorkRecord& work = engine::CurrentJob();
  const int t = core::CurrentHistoryStep;
  double q = 0.0;
  if (t >= 0 && t < core::kHistorySteps)
    q = lower_words ? engine::BaseFinalWeight(core::HistoryTable[t]) : engine::FinalWeight(core::HistoryTable[t]);
  else
    q = lower_words ? engine::BaseBatchSize(work) : engine::BatchSize(work);
  return q == 0.0 ? 1000.0 : q;
}

// The cast drops the fraction after the offset is added: row 4 at pitch 22.3 and offset 5 is 94.2,
// so y is 94. Each row is computed from its index, so rounding does not build up down the panel.
int RowTop(float pitch, int row, float offset) { return static_cast<int>(static_cast<float>(row) * pitch + offset); }

bool SlotForm(int coat_type, const FormulaPanelLayout& layout) { return SlotFormOf(coat_type, layout.database_codes); }

// The one batch of every slot and both coats: the stored one that is set, 1000 when neither
// or both are.
double CommonBatch() {
  core::WorkRecord& work = engine::CurrentJob();
  const int t = core::CurrentHistoryStep;
  const bool trial = t >= 0 && t < core::kHistorySteps;
  const double upper = trial ? engine::FinalWeight(core::HistoryTable[t]) : engine::BatchSize(work);
  const double lower = trial ? engine::BaseFinalWeight(core::HistoryTable[t]) : engine::BaseBatchSize(work);
  // Equal zero tests mean both are set or both are missing. For example, 500 and 0 give 500, while
  // 500 and 800 give 1000. The result is therefore never 0, which callers use to mean no common
  // batch.
  if ((upper == 0.0) == (lower == 0.0)) return 1000.0;
  return upper != 0.0 ? upper : lower;
}

}  // namespace

// The trial step wins over the output index when both are in range. The pointer refers into a
// global table, so the caller doesn't own it and sees later changes to that entry.
const core::GroupedFormula* ListedFormula() {
  const int t = core::CurrentHistoryStep;
  if (t >= 0 && t < core::kHistorySteps) return &core::HistoryTable[t].Formula;
  const int o = core::CurrentOutput;
  return o >= 0 && o < core::kOutputCount ? &core::OutputTable[o].Formula : nullptr;
}

graphs::FormulaPanelLines SimulationFormulaLines(const core::ManualSimulationState& s, int coat_type,
                                                 const FormulaPanelLayout& layout) {
  graphs::FormulaPanelLines panel;
  const bool slot_form = SlotForm(coat_type, layout);
  // Two fallbacks chain here: -2 in the slot region defers to the general region, and a negative
  // result then defers to the character-set setting. A slot region of -1 thus goes straight to
  // that setting.
  const int region = slot_form && layout.slot_font_region != -2 ? layout.slot_font_region : layout.font_region;
  panel.font_region = region >= 0 ? region : core::CurrentCharacterSet;
  panel.font_height = layout.font_height;
  const bool grouped = core::IsGroupedCoatType(coat_type);
  // The font fields are already filled in at this point, so an unsupported coat type still returns
  // a usable font with no lines.
  if (!slot_form && !grouped) return panel;
  const bool layered = slot_form || core::IsLayeredGrouped(coat_type);
  const bool candy = core::IsCandy(coat_type);
  // The clamp keeps the value usable as an index into the two-coat arrays. Types without layers
  // stay on coat 0 whatever the state says.
  const int shown = layered ? std::clamp(s.ShownCoat, 0, 1) : 0;
  const bool quantity = s.AmountMode == 1;
  const float pitch = slot_form ? layout.slot_pitch : layout.pitch;
  const float offset = layout.row_offset;
  const int text_x = layered || slot_form ? layout.text_x : layout.two_coat_text_x;
  const double common = layout.one_batch && layered ? CommonBatch() : 0.0;
  // Totals of the shown coat, and of each coat for the base and top blocks.
  double totals[4] = {}, coat_cma[2] = {};
  bool holds[4] = {};
  int coats_used = 0;

  if (grouped) {
    const core::GroupedFormula* origin = ListedFormula();
    for (int row = 0; row < core::kGroupedSlots; ++row) {
      const int slot = core::AmountRowSlot(coat_type, row);
      const int coat = layered ? core::GroupedSlotLayer(coat_type, slot) : 0;
      const int k = ClassOf(slot);
      const double p = origin ? origin->Amounts[slot] : 0.0;
      // Only the lower coat of a candy type uses the base batch; the other grouped coats use the
      // main one. A common batch replaces both.
      const double batch = common != 0.0 ? common : Batch(candy && coat == 0);
      // Stored amounts are percentages: 12.5 of a 500 batch lists as 62.5 in quantity mode and as
      // 12.5 otherwise.
      const double amount = quantity ? batch * p / 100.0 : p;
      coat_cma[coat] += amount;
      if (coat == shown) {
        totals[k] += amount;
        // Set by the presence of a slot of this class in the shown coat, not by its amount, so a
        // class at zero prints 0.000 and one without slots prints the dashes.
        holds[k] = true;
      }
      const int id = s.SlotIds[slot];
      panel.lines.push_back(
          {text_x, RowTop(pitch, row, offset), kClassColour[k],
           id == -1 ? std::string(layout.empty_line) : NameLine(layout.name_format, Name(k, id), amount)});
    }
    // The rule positions are fixed y values, not derived from the pitch. With the standard layout
    // 90 and 113 fall just above rows 4 and 5, at 94 and 116, and the candy rule at 266 just above
    // row 12, at 272. A new pitch or offset needs new values here.
    const int right = layout.separators_right;
    if (core::IsThreeCoat(coat_type)) {
      panel.rules.push_back({3, right, layout.three_coat_separators[0], gfx::RGB(80, 80, 80)});
      panel.rules.push_back({3, right, layout.three_coat_separators[1], gfx::RGB(150, 150, 150)});
    } else if (candy) {
      panel.rules.push_back({3, right, layout.candy_separator, gfx::RGB(150, 150, 150)});
    }
  } else {
    for (int i = 0; i < core::kSlotCount; ++i) {
      const int top = RowTop(pitch, i, layout.slot_row_offset);
      const int id = s.SlotFormulaIds[i];
      if (id == -1) {
        panel.lines.push_back({layout.slot_text_x, top, gfx::RGB(150, 150, 150), layout.slot_empty_line});
        continue;
      }
      // A coat boundary is marked above the first used slot of the new coat.
      if (i > 0 && s.SlotFormulaLayer[i] != s.SlotFormulaLayer[i - 1])
        panel.rules.push_back({0, -1, top + layout.slot_rule_offset, gfx::RGB(220, 220, 220)});
      // Classes above 3 borrow the last colour and name category, which keeps the lookups in
      // range. They are listed but left out of the totals below: with 40 in classes 0 to 3 and 5
      // in an additive, CMA reads 40 and Other reads 60.
      const int k = std::min<int>(s.SlotFormulaClass[i], 3);
      const int coat = s.SlotFormulaLayer[i] == 1 ? 1 : 0;
      // Bit 0 marks the lower coat and bit 1 the upper, so 1 means the lower alone, 2 the upper
      // alone and 3 both. Empty slots have already been skipped and leave no mark.
      coats_used |= 1 << coat;
      if (s.SlotFormulaClass[i] < 4) {
        coat_cma[coat] += s.SlotFormulaStartPercent[i];
        if (s.SlotFormulaLayer[i] == shown) totals[k] += s.SlotFormulaStartPercent[i];
      }
      panel.lines.push_back({layout.slot_text_x, top, kClassColour[k],
                             NameLine(layout.slot_format, Name(k, id), s.SlotFormulaStartPercent[i])});
    }
    holds[0] = holds[1] = holds[2] = holds[3] = true;
  }

  const bool show_other = !(layout.other_hidden && layout.other_hidden());
  const int x = text_x;
  // A layered panel of this form shows both coats; a slot formula on the lower coat alone
  // reads as a two-coat one.
  if (layout.base_and_top && (grouped ? layered : coats_used != 1)) {
    // In quantity mode the whole is the common batch, which is 0 without one_batch, so a layout
    // that sets base_and_top for grouped types needs one_batch too.
    const double whole = quantity && !slot_form ? common : 100.0;
    for (int coat = 0; coat < 2; ++coat) {
      panel.lines.push_back(
          {x, RowTop(pitch, 19 + 2 * coat, offset), kTotalColour, Printf(layout.base_top[2 * coat], coat_cma[coat])});
      // A hidden Other leaves its row blank; the next coat's lines keep their places because rows
      // come from fixed numbers.
      if (show_other)
        panel.lines.push_back({x, RowTop(pitch, 20 + 2 * coat, offset), kTotalColour,
                               Printf(layout.base_top[2 * coat + 1], whole - coat_cma[coat])});
    }
    return panel;
  }
  const bool two_coat_block = layout.base_and_top && slot_form;  // the lower coat alone
  const int coat = two_coat_block ? 0 : shown;
  if (two_coat_block) {
    // The first pass summed the shown coat, which may be the upper one. With the upper coat shown
    // and every slot on the lower, those totals are all zero, so they are rebuilt for coat 0.
    std::fill(std::begin(totals), std::end(totals), 0.0);
    for (int i = 0; i < core::kSlotCount; ++i)
      if (s.SlotFormulaIds[i] != -1 && s.SlotFormulaClass[i] < 4 && s.SlotFormulaLayer[i] != 1)
        totals[s.SlotFormulaClass[i]] += s.SlotFormulaStartPercent[i];
  }
  double cma = 0.0;
  for (int k = 0; k < 4; ++k) {
    cma += totals[k];
    // Classes 0 and 3 print a number even without slots in the shown coat; only metallic and pearl
    // can fall back to the dashes.
    panel.lines.push_back(
        {text_x, RowTop(pitch, 15 + k, offset), kTotalColour,
         holds[k] || k == 0 || k == 3 ? Printf(layout.totals[k], totals[k]) : std::string(layout.no_total[k])});
  }
  // A slot formula lists its percentages in either mode, so its Other is what they leave of 100.
  const double whole = quantity && !slot_form ? Batch(candy && coat == 0) : 100.0;
  panel.lines.push_back({x, RowTop(pitch, 19, offset), kTotalColour, Printf(layout.cma, cma)});
  if (show_other)
    panel.lines.push_back({x, RowTop(pitch, 20, offset), kTotalColour, Printf(layout.other, whole - cma)});
  panel.lines.push_back({x, RowTop(pitch, 21, offset), kDumpColour,
                         Printf(layout.dump, s.DumpQuantity[layout.lower_coat_dump ? 0 : coat])});
  // The first label names no coat and serves panels that describe a single coat; the other two
  // name the base and top.
  const char* thickness =
      (!layered && !slot_form) || two_coat_block ? layout.thickness[0] : layout.thickness[coat == 0 ? 1 : 2];
  panel.lines.push_back({x, RowTop(pitch, 22, offset), kCoatColour, Printf(thickness, s.CoatThickness[coat])});
  if (layout.orientation_line)
    panel.lines.push_back(
        {x, RowTop(pitch, 23, offset), kCoatColour, Printf(layout.orientation, s.CoatOrientation[coat])});
  return panel;
}

void PaintSimulationFormulaStrips(gfx::Canvas& dc, const core::ManualSimulationState& s, int coat_type,
                                  const FormulaPanelLayout& layout) {
  const bool slot_form = SlotForm(coat_type, layout);
  if (!slot_form && !core::IsGroupedCoatType(coat_type)) return;
  // From the far angle to the highlight and back, C4 at the strip's top.
  static constexpr int kFarToNear[6][2] = {{4, 3}, {3, 2}, {2, 1}, {1, 0}, {0, 1}, {1, 2}};
  const int model = core::CurrentInstrumentModel;
  panels::FormulaStripStyle style;
  const bool two_coat = core::IsSingleLayerGrouped(coat_type);
  style.pitch = static_cast<double>(slot_form ? layout.slot_pitch : layout.pitch);
  style.left = two_coat ? layout.two_coat_strip_left : layout.strip_left;
  style.right = two_coat ? layout.two_coat_strip_right : layout.strip_right;
  style.first_geometry =
      instruments::LeadsWithMinus15Geometry(model) && (slot_form || !layout.grouped_strips_from_first_geometry) ? 1 : 0;
  // Skipping a leading geometry also reduces the count: 6 measured with one skipped leaves 5. The
  // lower bound turns a count of 0 less one into 0 instead of -1.
  style.geometries = std::clamp(core::MeasureConditions.GeometryCount - style.first_geometry, 0, 5);
  style.background = gfx::RGB(0, 0, 0);
  style.top = slot_form ? layout.slot_strip_top : two_coat ? layout.two_coat_strip_top : layout.strip_top;
  style.segments = kFarToNear;
  for (int row = 0; row < core::kSlotCount; ++row) {
    int category = 0, id = -1;
    if (slot_form) {
      id = s.SlotFormulaIds[row];
      category = s.SlotFormulaClass[row];
      if (category > 3) continue;  // an additive has no strip source of its own
    } else {
      const int slot = core::AmountRowSlot(coat_type, row);
      // A negative slot means this row has none for the coat type, and it must be caught before it
      // indexes SlotIds.
      if (slot < 0) continue;
      id = s.SlotIds[slot];
      category = ClassOf(slot);
    }
    // Empty slots hold -1 and are dropped here with any id beyond the table, before the strip
    // lookup. The row number still advances, so later strips stay beside their own text lines.
    if (id < 0 || id >= core::kColorantSlots) continue;
    const bool solid = !slot_form && core::IsSolid(coat_type);
    panels::PaintFormulaStrip(dc, &panels::FormulaStripSet(category, id, solid), row, style);
  }
}

}  // namespace gui::simulation
