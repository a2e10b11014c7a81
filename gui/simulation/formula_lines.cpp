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

namespace gui::simulation {
namespace gfx = platform::gfx;

namespace {

constexpr gfx::Color kClassColour[4] = {gfx::RGB(200, 200, 200), gfx::RGB(200, 200, 150), gfx::RGB(220, 120, 220),
                                        gfx::RGB(170, 170, 170)};
constexpr gfx::Color kTotalColour = gfx::RGB(255, 255, 0), kDumpColour = gfx::RGB(220, 50, 50),
                     kCoatColour = gfx::RGB(200, 50, 100);

int ClassOf(int slot) {
  return slot < core::kMetallicSlot0 ? 0 : slot < core::kPearlSlot0 ? 1 : slot < core::kFlopSlot0 ? 2 : 3;
}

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

int RowTop(float pitch, int row, float offset) { return static_cast<int>(static_cast<float>(row) * pitch + offset); }

}  // namespace

graphs::FormulaPanelLines SimulationFormulaLines(const core::ManualSimulationState& s, int coat_type) {
  graphs::FormulaPanelLines panel;
  panel.font_region = core::CurrentCharacterSet;
  const bool slot_form = coat_type == 108 || coat_type == 109;
  const bool grouped = coat_type >= 0 && coat_type <= 7;
  if (!slot_form && !grouped) return panel;
  const bool layered = coat_type >= 4;
  const bool candy = core::IsCandy(coat_type);
  const int shown = layered ? std::clamp(s.ShownCoat, 0, 1) : 0;
  const bool quantity = s.AmountMode == 1;
  const float pitch = slot_form ? 22.2f : 22.3f;
  double totals[4] = {};
  bool holds[4] = {};

  if (grouped) {
    const int t = core::CurrentHistoryStep;
    const core::GroupedFormula* origin = t >= 0 && t < core::kHistorySteps ? &core::HistoryTable[t].Formula
                                         : core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount
                                             ? &core::OutputTable[core::CurrentOutput].Formula
                                             : nullptr;
    for (int row = 0; row < core::kGroupedSlots; ++row) {
      const int slot = core::AmountRowSlot(coat_type, row);
      const int coat = layered ? core::GroupedSlotLayer(coat_type, slot) : 0;
      const int k = ClassOf(slot);
      const double p = origin ? origin->Amounts[slot] : 0.0;
      const double amount = quantity ? Batch(candy && coat == 0) * p / 100.0 : p;
      if (coat == shown) {
        totals[k] += amount;
        holds[k] = true;
      }
      const int id = s.SlotIds[slot];
      panel.lines.push_back(
          {35, RowTop(pitch, row, 5.0f), kClassColour[k],
           id == -1 ? std::string("--------------------      0.000") : NameLine("%-23s %7.3f", Name(k, id), amount)});
    }
    if (core::IsThreeCoat(coat_type)) {
      panel.rules.push_back({3, 260, 90, gfx::RGB(80, 80, 80)});
      panel.rules.push_back({3, 260, 113, gfx::RGB(150, 150, 150)});
    } else if (candy) {
      panel.rules.push_back({3, 260, 266, gfx::RGB(150, 150, 150)});
    }
  } else {
    for (int i = 0; i < core::kSlotCount; ++i) {
      const int top = RowTop(pitch, i, 8.0f);
      const int id = s.SlotFormulaIds[i];
      if (i > 0 && s.SlotFormulaLayer[i] != s.SlotFormulaLayer[i - 1])
        panel.rules.push_back({0, -1, top - 4, gfx::RGB(220, 220, 220)});
      if (id == -1) {
        panel.lines.push_back({40, top, gfx::RGB(150, 150, 150), "-------------------------   0.00"});
        continue;
      }
      const int k = std::min<int>(s.SlotFormulaClass[i], 3);
      if (s.SlotFormulaLayer[i] == shown && s.SlotFormulaClass[i] < 4) totals[k] += s.SlotFormulaStartPercent[i];
      panel.lines.push_back(
          {40, top, kClassColour[k], NameLine("%25s %6.2f", Name(k, id), s.SlotFormulaStartPercent[i])});
    }
    holds[0] = holds[1] = holds[2] = holds[3] = true;
  }

  static constexpr const char* kTotals[4] = {"      Absorption       %8.3f", "      Metallic         %8.3f",
                                             "      Pearl            %8.3f", "      Flop Controler   %8.3f"};
  static constexpr const char* kNone[4] = {"", "      Metallic         ----.---", "      Pearl            ----.---",
                                           ""};
  double cma = 0.0;
  for (int k = 0; k < 4; ++k) {
    cma += totals[k];
    panel.lines.push_back({35, RowTop(pitch, 15 + k, 5.0f), kTotalColour,
                           holds[k] || k == 0 || k == 3 ? Printf(kTotals[k], totals[k]) : std::string(kNone[k])});
  }
  const double whole = quantity && !slot_form ? Batch(candy && shown == 0) : 100.0;
  panel.lines.push_back({35, RowTop(pitch, 19, 5.0f), kTotalColour, Printf("      CMA Total        %8.3f", cma)});
  panel.lines.push_back(
      {35, RowTop(pitch, 20, 5.0f), kTotalColour, Printf("      Other            %8.3f", whole - cma)});
  panel.lines.push_back(
      {35, RowTop(pitch, 21, 5.0f), kDumpColour, Printf("      Dump             %8.3f", s.DumpQuantity[shown])});
  const char* thickness = !layered && !slot_form ? "      Thickness          %6.2f"
                          : shown == 0           ? "      Thickness(Base)    %6.2f"
                                                 : "      Thickness(Top)     %6.2f";
  panel.lines.push_back({35, RowTop(pitch, 22, 5.0f), kCoatColour, Printf(thickness, s.CoatThickness[shown])});
  panel.lines.push_back(
      {35, RowTop(pitch, 23, 5.0f), kCoatColour, Printf("      Orientation        %6.2f", s.CoatOrientation[shown])});
  return panel;
}

void PaintSimulationFormulaStrips(gfx::Canvas& dc, const core::ManualSimulationState& s, int coat_type) {
  const bool slot_form = coat_type == 108 || coat_type == 109;
  if (!slot_form && !(coat_type >= 0 && coat_type <= 7)) return;
  // From the far angle to the highlight and back, C4 at the strip's top.
  static constexpr int kFarToNear[6][2] = {{4, 3}, {3, 2}, {2, 1}, {1, 0}, {0, 1}, {1, 2}};
  const int model = core::CurrentInstrumentModel;
  panels::FormulaStripStyle style;
  style.pitch = static_cast<double>(slot_form ? 22.2f : 22.3f);
  style.left = 4;
  style.right = 30;
  style.first_geometry = model == 12 || model == 15 || model == 16 || model == 17 ? 1 : 0;
  style.geometries = std::clamp(core::MeasureConditions.GeometryCount - style.first_geometry, 0, 5);
  style.background = gfx::RGB(0, 0, 0);
  style.top = slot_form ? 7 : 5;
  style.segments = kFarToNear;
  for (int row = 0; row < core::kSlotCount; ++row) {
    int category = 0, id = -1;
    if (slot_form) {
      id = s.SlotFormulaIds[row];
      category = s.SlotFormulaClass[row];
      if (category > 3) continue;  // an additive has no strip source of its own
    } else {
      const int slot = core::AmountRowSlot(coat_type, row);
      if (slot < 0) continue;
      id = s.SlotIds[slot];
      category = ClassOf(slot);
    }
    if (id < 0 || id >= core::kColorantSlots) continue;
    const bool solid = !slot_form && core::IsSolid(coat_type);
    panels::PaintFormulaStrip(dc, &panels::FormulaStripSet(category, id, solid), row, style);
  }
}

}  // namespace gui::simulation
