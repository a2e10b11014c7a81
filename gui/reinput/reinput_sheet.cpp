// The Re-Input dialog's sheet: the panels' lines of names, percents and quantities, their colour
// strips and total lines, and the lamps and enabled weights beside them.

#include <algorithm>
#include <string>
#include <vector>

#include "core/data/formula_types.h"
#include "core/data/settings_block.h"
#include "core/data/state/reinput_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "gui/common/script_font.h"
#include "gui/panels/formula_list_panel.h"
#include "gui/reinput/reinput_dialog.h"
#include "gui/reinput/reinput_layouts.h"
#include "instruments/model_traits.h"
#include "platform/gfx/gdi.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace gui::reinput {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0);
constexpr gfx::Color kPanelText = gfx::RGB(210, 210, 90);
constexpr gfx::Color kTotalText = gfx::RGB(50, 230, 50);
constexpr gfx::Color kRed = gfx::RGB(255, 0, 0);
constexpr gfx::Color kYellow = gfx::RGB(255, 255, 0);

const char* ColorantNameOf(int cls, int id) {
  if (cls < 0 || cls > 3 || id < 0 || id >= core::kColorantSlots) return "";
  return core::ColorantName[cls][id];
}

}  // namespace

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

}  // namespace gui::reinput
