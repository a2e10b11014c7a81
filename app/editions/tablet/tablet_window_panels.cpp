// The tablet window's panels on its frames: the start-up, stage, busy and progress panels of
// the information frame, the formula list, the formulation summary, the customer picture, the
// colour-difference graph and the trial progress graph with its flake strips.

#include <algorithm>
#include <array>
#include <iterator>
#include <memory>
#include <string_view>

#include "app/editions/tablet/tablet_print.h"
#include "app/editions/tablet/tablet_window.h"
#include "app/editions/tablet/tablet_window_shared.h"
#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/startup_stage.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "gui/graphs/flake_painters.h"
#include "gui/panels/progress_panel.h"
#include "gui/panels/tablet_difference_graph.h"
#include "gui/panels/tablet_panels.h"
#include "gui/panels/tablet_summary_panel.h"
#include "gui/panels/tablet_trial_graph.h"
#include "platform/ui/window.h"

namespace app {

namespace gfx = platform::gfx;
namespace ui = platform::ui;
namespace id = kvrs_ids;
using tablet::Text;

namespace {

// The coat type of the sample on screen: a trial is the work's; a candidate is the one it was
// found or computed for, the work's when it carries none. A slot that no search or calculation
// has filled carries none, so a solid work shows as solid before its first result.
int ShownCoatType(const core::WorkRecord& w) {
  if (core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps) return w.CoatType;
  core::OutputRecord& out = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
  const auto used = [](const auto& ids) {
    return std::any_of(std::begin(ids), std::end(ids), [](int i) { return i >= 0; });
  };
  if (!used(out.Formula.Ids) && !used(out.Slots.Ids) && out.PredictedSpectra[0][0] == 0.0f) return w.CoatType;
  const int own = database::OutputCoatType(out);
  return core::IsCoatFree(own) ? w.CoatType : own;
}

}  // namespace

gfx::Rect COrbanthDlgKVRS::PanelRect(int control) const { return GetDlgItem(control).GetClientRect(); }

void COrbanthDlgKVRS::DrawStartupPanel() {
  ui::Window panel = GetDlgItem(id::kInformationPanel);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (!dc) return;
  gui::panels::StartupPanelState state;
  for (int i = 0; i < 10; ++i) state.stages[static_cast<std::size_t>(i)] = core::StartupStage[i].load();
  gui::panels::PaintTabletStartupPanel(*dc, panel.GetClientRect(), state, phase_);
}

void COrbanthDlgKVRS::DrawStageProgress(std::string_view title, bool slot_form) {
  if (!IsWindow()) return;
  ui::Window panel = GetDlgItem(id::kInformationPanel);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (!dc) return;
  const gui::panels::ProgressCombination c = gui::panels::ReadProgressCombination(core::CalcProgressBlock);
  const gfx::Font font = gui::panels::TabletPanelFont(14);
  if (slot_form)
    gui::panels::PaintSlotCombinationPanel(*dc, panel.GetClientRect(), font, c.ids, c.layers, c.classes, title, 1, 1);
  else
    gui::panels::PaintCombinationPanel(*dc, panel.GetClientRect(), font, c.absorption, c.metallic, c.pearl, c.flop,
                                       title, 1, 1);
}

void COrbanthDlgKVRS::DrawBusyText(int kind) {
  const std::unique_ptr<ui::ClientDC> dc = GetDlgItem(id::kInformationPanel).GetDC();
  if (dc) gui::panels::PaintTabletBusyText(*dc, kind, core::CurrentLanguage);
}

void COrbanthDlgKVRS::DrawFormulaList() {
  if (!startup_done_) {
    // The loader is still writing the tables the summary and the graphs read; the customer
    // picture needs none of them.
    DrawStartupPanel();
    DrawPicturePanel();
    return;
  }
  const gui::panels::TabletFormulaView v = FormulaListView();
  ui::Window panel = GetDlgItem(id::kInformationPanel);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (dc) gui::panels::PaintTabletFormulaPanel(*dc, panel.GetClientRect(), v);
  DrawSummaryPanel();
  DrawPicturePanel();
  DrawDifferenceGraph();
  DrawTrialProgressGraph();
}

gui::panels::TabletFormulaView COrbanthDlgKVRS::FormulaListView() {
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  core::WorkRecord& w = core::WorkTable[work];
  gui::panels::TabletFormulaView v;
  v.shown_step = core::CurrentHistoryStep;
  // No candidate chosen (-1) is shown as such: another candidate's formula or database texts
  // would pass for the chosen one.
  const bool chosen = core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount;
  v.candidate = chosen ? core::CurrentOutput : -1;
  v.decimal_mode = core::CurrentWeightDecimals;
  v.language = core::CurrentLanguage;
  // A work without a coat type shows its candidate's panel (the painter takes a negative one as two-coat).
  v.coat_type =
      core::IsCoatFree(w.CoatType) && chosen ? database::OutputCoatType(core::OutputTable[v.candidate]) : w.CoatType;
  if (v.shown_step >= 0 && v.shown_step < core::kHistorySteps) {
    core::HistoryRecord& h = core::HistoryTable[v.shown_step];
    v.formula = h.Formula;
    v.slots = h.Slots;
    std::copy_n(h.ExtraIds, 10, v.additive_ids.begin());
    std::copy_n(h.ExtraAmounts, 10, v.additive_amounts.begin());
    v.batch = engine::FinalWeight(h);
  } else if (!chosen) {
    v.shown_step = -1;
    std::fill(std::begin(v.formula.Ids), std::end(v.formula.Ids), -1);
    std::fill(std::begin(v.slots.Ids), std::end(v.slots.Ids), -1);
    v.batch = engine::BatchSize(w);
  } else {
    core::OutputRecord& out = core::OutputTable[v.candidate];
    v.shown_step = -1;
    v.formula = out.Formula;
    v.slots = out.Slots;
    std::copy_n(out.ExtraIds, 10, v.additive_ids.begin());
    std::copy_n(out.ExtraAmounts, 10, v.additive_amounts.begin());
    v.batch = engine::BatchSize(w);
    v.has_reflectance = out.PredictedSpectra[0][0] != 0.0f;
    v.origin_mark = out.OutputMark5 == 1 ? 0 : 1;
    v.terms = TabletTerms(out);
    for (int k = 0; k < 5; ++k) v.term_labels[static_cast<std::size_t>(k)] = Text(core::SettingsBlock.TermCaptions[k]);
    // The shown comment is left clean past its end.
    std::fill(std::find(std::begin(out.Comment), std::end(out.Comment), '\0'), std::end(out.Comment), '\0');
    v.comment = Text(out.Comment);
  }
  return v;
}

void COrbanthDlgKVRS::DrawPicturePanel() {
  ui::Window panel = GetDlgItem(id::kPicturePanel);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (!dc) return;
  dc->FillSolidRect(panel.GetClientRect(), gfx::RGB(0, 0, 0));
  if (!customer_picture_.IsNull())
    dc->BitBlt(0, 0, customer_picture_.Width(), customer_picture_.Height(), customer_picture_, 0, 0, gfx::SRCCOPY);
}

void COrbanthDlgKVRS::DrawTrialProgressGraph() {
  const core::WorkRecord& w = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  auto lab = [](const core::Spectrum31& s) {
    core::ColourTriple xyz{}, out{};
    core::SpectrumToXYZ(s, xyz, 2, 1);  // D65, 10 degrees
    core::XYZToLab(xyz, out, 2, 1);
    return out;
  };
  gui::panels::TabletTrialView v;
  v.indicator = core::CurrentIndicator;
  v.current_trial = core::CurrentHistoryStep;
  v.solid = core::IsSolid(ShownCoatType(w));
  const int n = std::clamp(core::MeasureConditions.GeometryCount, 0, 6);
  for (int g = 0; g < n; ++g) v.target[static_cast<std::size_t>(g)] = lab(w.TargetSpectra[g]);
  for (int k = 0; k < 4; ++k) {
    const core::HistoryRecord& h = core::HistoryTable[k];
    auto& step = v.steps[static_cast<std::size_t>(k)];
    step.has_data = h.TrialSpectra[0][0] != 0.0;
    step.kind = h.TrialKind;
    // The record keeps the step's mark in the word that holds, at step 0, the candidate the
    // first batch came from; so only the corrections' bars read it.
    step.selected = k >= 1 && h.StepValue == 1;
    for (int g = 0; g < n; ++g) step.lab[static_cast<std::size_t>(g)] = lab(h.TrialSpectra[g]);
  }
  ui::Window panel = GetDlgItem(id::kGraphPanel2);
  const gfx::Rect r = panel.GetClientRect();
  {
    const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
    if (!dc) return;
    gui::panels::PaintTabletTrialGraph(*dc, {r.right - r.left, r.bottom - r.top}, v);
  }
  // Under each step the target and the step's trial as flake strips in the graph's mapping;
  // steps without a trial are painted too.
  const auto strip = [&](const core::AngleSpectra& sample, int x0, int x1) {
    std::array<core::ColourTriple, 10> xyz{};
    for (int g = 0; g < 10; ++g) core::SpectrumToXYZ(sample[g], xyz[g], 99, 99);
    gui::graphs::PaintFlakeImage(panel, gui::graphs::FlakeStripLayout(r, 450, 400, 0.05f, 0.97f, x0, x1, 240, 360, 400),
                                 sample, xyz, 1, 0);
  };
  for (int k = 0; k < 4; ++k) {
    strip(w.TargetSpectra, 100 * k, 100 * k + 47);
    strip(core::HistoryTable[k].TrialSpectra, 100 * k + 47, 100 * k + 94);
  }
}

// The work's name and the other fields go to their edits when the work changes (ShowWork), not
// at every paint: a transfer here would put back the stored name over one being typed.
void COrbanthDlgKVRS::DrawSummaryPanel() {
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  const core::WorkRecord& w = core::WorkTable[work];
  const int step = core::CurrentHistoryStep;
  const bool trial = step >= 0 && step < core::kHistorySteps;
  const core::OutputRecord& out = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
  gui::panels::TabletSummaryView v;
  v.work = work;
  v.work_coat_type = w.CoatType;
  v.shown_coat_type = ShownCoatType(w);
  v.language = core::CurrentLanguage;
  v.data_folder = core::DataFolder;
  v.geometry_count = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  v.target = &w.TargetSpectra;
  v.sample = trial ? &core::HistoryTable[step].TrialSpectra : &out.PredictedSpectra;
  for (int g = 0; g < v.geometry_count; ++g)
    v.stored_de[g] = trial ? core::HistoryTable[step].ColourValues[g][3] : out.ColourValues[g][3];
  v.graininess = out.TextureValues[9];
  v.show_graininess = !trial && core::TabletOptionSwitches[7] == 1;
  ui::Window panel = GetDlgItem(id::kSummaryPanel);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  const gfx::Rect r = panel.GetClientRect();
  if (dc) gui::panels::PaintTabletSummaryPanel(*dc, {r.right - r.left, r.bottom - r.top}, v);
}

static core::ColourTriple LabOfSpectrum(const core::Spectrum31& s) {
  core::ColourTriple xyz{}, lab{};
  core::SpectrumToXYZ(s, xyz, 99, 99);
  core::XYZToLab(xyz, lab, 99, 99);
  return lab;
}

void COrbanthDlgKVRS::DrawDifferenceGraph() {
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  const core::WorkRecord& w = core::WorkTable[work];
  const int step = core::CurrentHistoryStep;
  const bool trial = step >= 0 && step < core::kHistorySteps;
  const core::AngleSpectra& sample =
      trial ? core::HistoryTable[step].TrialSpectra
            : core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)].PredictedSpectra;
  gui::panels::TabletDifferenceInput in;
  in.geometry_count = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int g = 0; g < in.geometry_count; ++g) {
    in.target[g] = LabOfSpectrum(w.TargetSpectra[g]);
    in.sample[g] = LabOfSpectrum(sample[g]);
  }
  in.solid = core::IsSolid(ShownCoatType(w));
  in.work_solid = core::IsSolid(w.CoatType);
  in.language = core::CurrentLanguage;
  ui::Window panel = GetDlgItem(id::kGraphPanel1);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  const gfx::Rect r = panel.GetClientRect();
  if (dc) gui::panels::PaintTabletDifferenceGraph(*dc, {r.right - r.left, r.bottom - r.top}, in, difference_field_);
}

void COrbanthDlgKVRS::DrawProgress() {
  ui::Window panel = GetDlgItem(id::kInformationPanel);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (!dc) return;
  const int status = core::CalcProgressBlock.CalcStatus.load();
  gui::panels::ProgressView view;
  view.title = TabletProgressCaption(status, core::CurrentLanguage);
  const int coat = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)].CoatType;
  gui::panels::PaintProgressPanel(*dc, panel.GetClientRect(), gui::panels::TabletPanelFont(16),
                                  gui::panels::TabletProgressTable(coat), core::CalcProgressBlock, view);
}

}  // namespace app
