// The weighing window's panels: the main picture (or, without it, the outlined click areas),
// the formula panel of the shown coat group, the colour and texture summaries with the sample
// pictures, the difference graph, the correction history chart, the version label and the
// progress panel of a running job; and the refresh that draws them in their order.

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>

#include "app/editions/weighing/wpx_click_areas.h"
#include "app/editions/weighing/wpx_ids.h"
#include "app/editions/weighing/wpx_panels.h"
#include "app/editions/weighing/wpx_progress.h"
#include "app/editions/weighing/wpx_window.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/candidate_words.h"
#include "core/data/state/weighing_window_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/panels/progress_panel.h"
#include "gui/panels/touch_sample_pictures.h"
#include "gui/panels/weighing_formula_panel.h"
#include "gui/panels/weighing_summary_panels.h"
#include "gui/panels/wpx_difference_graph.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/window.h"

namespace app {

namespace gfx = platform::gfx;
namespace ui = platform::ui;
namespace id = wpx_ids;

void COrbanthDlgWPX::DrawMainPicture(gfx::Canvas& dc) {
  // Loaded again only when the language changed (the configuration may change it while the
  // window is open); the file is the same otherwise.
  if (picture_language_ != core::CurrentLanguage) {
    picture_.Load(platform::fs::HostPath(WpxMainPicturePath(core::CurrentLanguage)).string());
    picture_language_ = core::CurrentLanguage;
  }
  if (!picture_.image().IsNull()) {
    picture_.Draw(dc);
    return;
  }
  // Without the installation's picture the areas are outlined and named, so the window stays usable.
  dc.FillSolidRect(gfx::Rect{0, 0, kWpxClientWidth, kWpxClientHeight}, gfx::RGB(40, 44, 52));
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(150, 170, 190)});
  dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(60, 66, 78)));
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SetTextColor(gfx::RGB(230, 230, 230));
  for (const gui::ClickArea& a : kWpxClickAreas) {
    if (a.caption.empty()) continue;  // a row that shares its area with the one above
    dc.Rectangle(a.rect.left, a.rect.top, a.rect.right + 1, a.rect.bottom + 1);
    dc.TextOut(a.rect.left + 3, a.rect.top + 3, a.caption);
  }
}

void COrbanthDlgWPX::RefreshPanels() {
  const int work = Work();
  DrawFormulaPanel(work);
  DrawSummaryPanel(work);
  DrawAuxiliaryPanel(work);
  DrawGraphPanel(work);
  DrawHistoryChart(work);
  DrawVersionPanel();
  UpdateNavigationButtons();
}

void COrbanthDlgWPX::UpdateNavigationButtons() {
  // Kept with every refresh, not only after the moves: the buttons then always match what is
  // shown, whichever command changed it.
  const bool candidates = CandidateShown();
  const int candidate = core::CurrentOutput;
  GetDlgItem(id::kReInput).EnableWindow(true);
  GetDlgItem(id::kPreviousHistory).EnableWindow(!candidates);
  GetDlgItem(id::kNextHistory).EnableWindow(candidates || core::CurrentHistoryStep < core::kHistorySteps - 1);
  GetDlgItem(id::kPreviousCandidate).EnableWindow(candidates && candidate > 0);
  GetDlgItem(id::kNextCandidate).EnableWindow(candidates && candidate < core::kOutputCount - 1);
  GetDlgItem(id::kCandidate).EnableWindow(candidates);
}

void COrbanthDlgWPX::DrawFormulaPanel(int work) {
  const int code = WpxShownCoatCode(work);
  if (core::IsSingleLayerGrouped(code)) return DrawTwoCoatFormula(work);
  if (core::IsThreeCoat(code)) return DrawThreeCoatFormula(work);
  if (core::IsCandy(code)) return DrawCandyFormula(work);
  if (core::IsWorkSlotCoatType(code)) return DrawLayerFormula(work);
}

void COrbanthDlgWPX::DrawTwoCoatFormula(int work) { PaintFormula(work, gui::panels::kWeighingTwoCoatLayout); }
void COrbanthDlgWPX::DrawThreeCoatFormula(int work) { PaintFormula(work, gui::panels::kWeighingThreeCoatLayout); }
void COrbanthDlgWPX::DrawCandyFormula(int work) { PaintFormula(work, gui::panels::kWeighingCandyLayout); }
// The weighing job's coat type is left to the weighing and the formula print, which both set it
// from the shown formula before they read it; a repaint behind a running weighing must not
// change it.
void COrbanthDlgWPX::DrawLayerFormula(int work) { PaintFormula(work, gui::panels::kWeighingLayerLayout); }

void COrbanthDlgWPX::PaintFormula(int work, const gui::panels::WeighingFormulaLayout& layout) {
  ui::Window panel = GetDlgItem(id::kFormulaPanel);
  const gfx::Rect r = panel.GetClientRect();
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (!dc) return;
  gui::panels::PaintWeighingFormulaPanel(*dc, r, layout, WpxFormulaView(work, WpxShownCoatCode(work)));
}

void COrbanthDlgWPX::DrawCcmLabels(int selector) {
  ui::Window panel = GetDlgItem(id::kFormulaPanel);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (dc) gui::panels::PaintWeighingCcmLabels(*dc, selector, core::CurrentLanguage);
}

void COrbanthDlgWPX::DrawSummaryPanel(int work) {
  if (core::DifferenceViewMode == 0) DrawColourSummary(work);
  if (core::DifferenceViewMode == 1) DrawTextureSummary(work);
}

void COrbanthDlgWPX::DrawColourSummary(int work) {
  ui::Window panel = GetDlgItem(id::kSummaryPanel);
  const gfx::Rect r = panel.GetClientRect();
  if (const std::unique_ptr<ui::ClientDC> dc = panel.GetDC())
    gui::panels::PaintWeighingColourSummary(*dc, {r.Width(), r.Height()}, WpxColourSummaryView(work));
  ShowWorkTexts(work);
}

void COrbanthDlgWPX::DrawTextureSummary(int work) {
  // The pictures are loaded here rather than with the work: only this view shows them, and it
  // loads them for whichever trial is shown when it draws. A measurement drops the key.
  const std::array<int, 3> key{core::CurrentWork, core::CurrentOutput, core::CurrentHistoryStep};
  if (key != pictures_key_) {
    pictures_key_ = key;
    LoadTrialPictures();
  }
  ui::Window panel = GetDlgItem(id::kSummaryPanel);
  const gfx::Rect r = panel.GetClientRect();
  gui::panels::WeighingTextureSummaryView view = WpxTextureSummaryView(work);
  for (int i = 0; i < 4; ++i) {
    if (target_pictures_.loaded[static_cast<std::size_t>(i)] == 1)
      view.pictures[static_cast<std::size_t>(i)] = &target_pictures_.images[static_cast<std::size_t>(i)];
    if (trial_pictures_.loaded[static_cast<std::size_t>(i)] == 1)
      view.pictures[static_cast<std::size_t>(i + 4)] = &trial_pictures_.images[static_cast<std::size_t>(i)];
  }
  if (d_picture_loaded_) view.pictures[8] = &d_picture_;
  if (const std::unique_ptr<ui::ClientDC> dc = panel.GetDC())
    gui::panels::PaintWeighingTextureSummary(*dc, {r.Width(), r.Height()}, view);
  ShowWorkTexts(work);
}

void COrbanthDlgWPX::ShowWorkTexts(int work) {
  panel_text1_ = platform::text::Format("%03d", work + 1);
  work_name_ = platform::text::FromField(core::WorkTable[work].Name);
  folder_text_ = core::DataFolder.size() > 3 ? core::DataFolder.substr(3) : std::string{};
  UpdateData(false);
}

void COrbanthDlgWPX::DrawAuxiliaryPanel(int /*work*/) {
  // The panel is hidden and shows nothing; its refresh slot stays.
}

void COrbanthDlgWPX::DrawHistoryChart(int work) {
  ui::Window panel = GetDlgItem(id::kHistoryPanel);
  const gfx::Rect r = panel.GetClientRect();
  if (const std::unique_ptr<ui::ClientDC> dc = panel.GetDC())
    gui::panels::PaintWeighingHistoryChart(*dc, {r.Width(), r.Height()}, WpxHistoryView(work));
}

void COrbanthDlgWPX::LoadTrialPictures() {
  const int type = core::MeasureConditions.MeasureType;
  // The target's D picture, whatever the measure type.
  d_picture_.Destroy();
  const std::string d = core::BuildSampleImagePath(core::kImageSourceWork, 0, core::CurrentWork, 0, 2, 0);
  d_picture_loaded_ = !d.empty() && d_picture_.Load(platform::fs::HostPath(d));
  gui::panels::LoadSamplePictures(target_pictures_, gui::panels::PictureSource::kTarget, core::CurrentWork, 0, type);
  if (CandidateShown())
    gui::panels::LoadSamplePictures(trial_pictures_, gui::panels::PictureSource::kCandidate, core::CurrentWork,
                                    std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1), type);
  else
    gui::panels::LoadSamplePictures(trial_pictures_, gui::panels::PictureSource::kStep, core::CurrentWork,
                                    core::CurrentHistoryStep, type);
}

void COrbanthDlgWPX::DrawGraphPanel(int work) {
  const core::WorkRecord& w = core::WorkTable[work];
  ui::Window panel = GetDlgItem(id::kGraphPanel);
  const gfx::Rect r = panel.GetClientRect();
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (!dc) return;
  const bool trial = !CandidateShown();
  const core::OutputRecord& out = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
  const core::HistoryRecord* step = trial ? &core::HistoryTable[core::CurrentHistoryStep] : nullptr;
  if (core::DifferenceViewMode == 0) {
    gui::panels::WpxColourInput in;
    in.geometry_count = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
    in.language = core::CurrentLanguage;
    const core::AngleSpectra& sample = step ? step->TrialSpectra : out.PredictedSpectra;
    for (int g = 0; g < in.geometry_count; ++g) {
      in.target[g] = core::SpectrumToLab(w.TargetSpectra[g]);
      in.sample[g] = core::SpectrumToLab(sample[g]);
    }
    gui::panels::PaintWpxColourDifferenceGraph(*dc, {r.Width(), r.Height()}, in, difference_field_);
  } else if (core::DifferenceViewMode == 1) {
    gui::panels::WpxTextureInput in;
    std::copy_n(w.TextureValues, 10, in.target.begin());
    std::copy_n(step ? step->TextureValues : out.TextureValues, 10, in.sample.begin());
    // The work's texture tolerance at 15 and 45 degrees draws the contours.
    in.tolerance[0] = w.ToleranceExt.Values[0];
    in.tolerance[1] = w.ToleranceExt.Values[1];
    gui::panels::PaintWpxTextureDifferenceGraph(*dc, {r.Width(), r.Height()}, in);
  }
}

void COrbanthDlgWPX::DrawVersionPanel() {
  ui::Window panel = GetDlgItem(id::kVersionPanel);
  if (const std::unique_ptr<ui::ClientDC> dc = panel.GetDC())
    gui::panels::PaintWeighingVersionPanel(*dc, core::AmountDisplayMode, core::CurrentLanguage);
}

void COrbanthDlgWPX::DrawProgressPanel(std::string_view text) {
  ui::Window panel = GetDlgItem(id::kFormulaPanel);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (!dc) return;
  WpxProgressInput in;
  in.mode = core::ProgressPanelMode;
  in.coat_type = engine::CurrentJob().CoatType;
  in.language = core::CurrentLanguage;
  in.script = core::CurrentCharacterSet;
  // The toner and search-and-correction panels are cleared on their first tick only.
  in.clear = in.mode == kWpxProgressCorrection || core::FirstTickFlag == 0;
  in.caption = text;
  auto live = std::make_unique<gui::panels::ProgressPreview>();
  live->geometry_count = core::MeasureConditions.GeometryCount;
  // The calculation range's bands, not the instrument's (the edition's band count elsewhere): the
  // search writes LivePrediction over those only, and a curve run past them would fall to 0.
  live->band_count = core::MeasureConditions.BandCount;
  live->target = core::WorkTable[Work()].TargetSpectra;
  for (int g = 0; g < 10; ++g) {
    live->delta_e[g] = core::LivePrediction.DeltaE[g].load(std::memory_order_relaxed);
    for (int b = 0; b < 31; ++b)
      live->spectra[g][b] = core::LivePrediction.Spectra[g][b].load(std::memory_order_relaxed);
  }
  in.live = live.get();
  WpxPaintProgress(*dc, panel.GetClientRect(), in, core::CalcProgressBlock);
}

}  // namespace app
