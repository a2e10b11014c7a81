// The eight-language window's panels: the page picture or its stand-in face, the formula
// panel with its costs and layer blocks, the colour-difference panel with its flake images,
// the graphs, the judgement, the coat lamps, the busy dial and the progress panels of a run.

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <span>
#include <string>

#include "app/editions/eight_language/rd_click_regions.h"
#include "app/editions/eight_language/rd_policy.h"
#include "app/editions/eight_language/rd_window.h"
#include "app/editions/eight_language/rd_window_shared.h"
#include "app/mainwindow/work_context.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/tables/coat_layout.h"
#include "engine/recipe/formula_cost.h"
#include "engine/recipe/job_fields.h"
#include "gui/graphs/flake_painters.h"
#include "gui/panels/progress_panel.h"
#include "platform/fs/fs.h"
#include "platform/ui/window.h"

namespace app {

namespace gfx = platform::gfx;
namespace ui = platform::ui;
namespace id = rd_ids;
using platform::text::Format;
using rd::Candidate;
using rd::GeometryCount;
using rd::HistoryView;
using rd::kBackground;
using rd::kFolder;
using rd::kFormulaPanelX;
using rd::kScaleIconX;
using rd::kStandInFill;
using rd::PaintLine;
using rd::Policy;
using rd::ShownSpectra;
using rd::Text;
using rd::Work;

namespace {

// The progress panel of a running worker: 12-pixel lines, the formula from row 3, the stage
// bars from row 19 and the overall bar on row 27.
namespace progress {
using gui::panels::BarStyle;
using gui::panels::FormulaLine;
using gui::panels::StageBar;
constexpr gfx::Color kWhite = gfx::RGB(255, 255, 255), kGrey200 = gfx::RGB(200, 200, 200),
                     kGrey150 = gfx::RGB(150, 150, 150);
constexpr FormulaLine kLines[] = {
    {3, core::kAbsorption, 0, kWhite},     {4, core::kAbsorption, 1, kWhite},     {5, core::kAbsorption, 2, kWhite},
    {6, core::kAbsorption, 3, kWhite},     {7, core::kAbsorption, 4, kWhite},     {8, core::kAbsorption, 5, kWhite},
    {9, core::kMetallic, 0, kGrey200},     {10, core::kMetallic, 1, kGrey200},    {11, core::kMetallic, 2, kGrey200},
    {12, core::kPearl, 0, kGrey150},       {13, core::kPearl, 1, kGrey150},       {14, core::kPearl, 2, kGrey150},
    {15, core::kFlopControl, 0, kGrey150}, {16, core::kFlopControl, 1, kGrey150}, {17, core::kFlopControl, 2, kGrey150},
};
constexpr gui::panels::SlotLines kSlots{3, 17, kWhite, kWhite, kWhite, true};
constexpr StageBar kBars[] = {
    {19, "Absorption", core::AbsorptionLower}, {20, "Metallic Pre", core::MetallicPre},
    {21, "Metallic", core::MetallicLower},     {22, "Pearl Pre", core::PearlPre},
    {23, "Pearl", core::PearlLower},           {24, "Flop CAG", core::FlopLower},
    {25, "Final", core::FinalMatch},           {26, "VUV", core::DatabaseCheck, false, 3},
};
constexpr BarStyle kBar{.frame_left = 118,
                        .frame_right = 252,
                        .frame_top = 1,
                        .frame_bottom = 10,
                        .fill_left = 120,
                        .fill_top = 3,
                        .fill_bottom = 8,
                        .span = 130,
                        .clamp = false,
                        .label = gfx::RGB(180, 180, 100),
                        .frame = gfx::RGB(80, 80, 10),
                        .fill = gfx::RGB(80, 250, 200),
                        .counter = gfx::RGB(180, 180, 150)};
constexpr BarStyle kTotal{.frame_left = 118,
                          .frame_right = 252,
                          .frame_top = 1,
                          .frame_bottom = 10,
                          .fill_left = 120,
                          .fill_top = 3,
                          .fill_bottom = 9,
                          .span = 130,
                          .clamp = false,
                          .label = gfx::RGB(0, 230, 230),
                          .frame = gfx::RGB(30, 30, 150),
                          .fill = gfx::RGB(30, 250, 250),
                          .counter = gfx::RGB(180, 180, 150)};
constexpr gfx::Point kDeltaELines{100, 13};
constexpr gui::panels::ProgressPanelTable Table(bool slot_form) {
  return {.line_height = 12,
          .title = {12, 12},
          .title_colour = gfx::RGB(255, 0, 0),
          .formula_x = 160,
          .name_width = 10,
          .formula = slot_form ? std::span<const FormulaLine>{} : std::span<const FormulaLine>(kLines),
          .slots = slot_form ? &kSlots : nullptr,
          .label_x = 20,
          .counter_x = 260,
          .bar = kBar,
          .bars = kBars,
          .total_label = "TOTAL PROC",
          .total_bar_row = 27,
          .total_bar = kTotal,
          .total_line = {nullptr, {0, 0}, gfx::RGB(0, 0, 0)},
          .preview = false,
          .delta_e_lines = &kDeltaELines,
          .amount_width = 6,
          .amount_decimals = 2};
}
constexpr gui::panels::ProgressPanelTable kGrouped = Table(false), kSlot = Table(true);
}  // namespace progress

}  // namespace

const gui::panels::ProgressPanelTable& RdProgressTable(bool slot_form) {
  return slot_form ? progress::kSlot : progress::kGrouped;
}

// Drawn whenever it is asked for: with a drawn-once flag that only a paint clears, the paint
// after a panel kind's redraw would find the flag set and leave the page undrawn.
void COrbanthDlgRD::DrawPageBitmaps(gfx::Canvas& dc) {
  const gfx::Rect client = GetClientRect();
  if (!images_[3].IsNull()) {
    dc.BitBlt(0, 0, images_[3].Width(), images_[3].Height(), images_[3], 0, 0, gfx::SRCCOPY);
  } else {
    // No page picture: a plain face that shows where each region is.
    dc.FillSolidRect(client, kBackground);
    dc.SelectFont(gfx::Font::Create(14, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::ANSI_CHARSET, "Arial"));
    dc.SetBkMode(gfx::TRANSPARENT);
    dc.SetTextColor(gfx::RGB(220, 220, 220));
    for (const gui::ClickArea& a : areas_) {
      if (a.caption.empty() || (a.guard && !a.guard())) continue;
      const gui::ClickRect& rect = a.rect;
      if (rect.bottom <= rect.top) continue;
      dc.FillSolidRect(gfx::Rect{rect.left, rect.top, rect.right + 1, rect.bottom + 1}, kStandInFill);
      dc.TextOut(rect.left + 4, rect.top + 3, a.caption);
    }
  }
  if (!images_[9].IsNull())
    dc.BitBlt(405, 623, images_[9].Width(), images_[9].Height(), images_[9], 0, 0, gfx::SRCCOPY);
}

void COrbanthDlgRD::RedrawAllPanels() {
  DrawFormulaPanel();
  DrawColourDifferencePanel();
  DrawSpectralGraph();
  DrawSmallGraphs();
  DrawJudgement();
  DrawCoatSelectionFrames();
}

void COrbanthDlgRD::DrawSmallGraphs() {
  auto size = [](const ui::Window& wnd) {
    const gfx::Rect r = wnd.GetClientRect();
    return gfx::Size{r.right - r.left, r.bottom - r.top};
  };
  {
    // Drawn through its hidden frame, as the page expects.
    ui::Window graph = GetDlgItem(id::kDifferenceGraph);
    const std::unique_ptr<ui::ClientDC> dc = graph.GetDC();
    const gui::panels::RdSampleView view = SampleView();
    if (dc)
      gui::panels::PaintRdDifferenceGraph(*dc, size(graph), view, gui::panels::BuildRdDifferenceGraph(view),
                                          &field_cache_);
  }
  {
    ui::Window trend = GetDlgItem(id::kTrendGraph);
    const std::unique_ptr<ui::ClientDC> dc = trend.GetDC();
    const gui::panels::RdTrendView view = TrendView();
    if (dc) gui::panels::PaintRdTrendGraph(*dc, size(trend), view, gui::panels::BuildRdTrend(view));
  }
}

void COrbanthDlgRD::DrawFormulaPanel() {
  const int work = Work();
  core::WorkRecord& w = core::WorkTable[work];
  gui::panels::RdFormulaInput in;
  in.edition = core::EditionCode;
  in.kind = RdCoatKind(core::EditionCode, w.CoatType, w.CorrectionType);
  in.step = HistoryView() ? core::CurrentHistoryStep : -1;
  in.language = core::CurrentLanguage;
  in.batch_method = w.CorrectionType;
  in.hide_binder = PaintLine().no_binder;
  in.solid = core::IsSolid(w.CoatType);
  in.work_quantity = engine::BatchSize(w);
  // The plant's solid works are drawn by the two-coat painter too, which weighs a zero batch as
  // 100 g and prices the one coat it shows.
  const int painter = gui::panels::RdPainterKind(in);
  const bool two_coat_painter = painter == gui::panels::kRdTwoCoat;
  const core::OutputRecord& out = core::OutputTable[Candidate()];
  if (in.step >= 0) {
    core::HistoryRecord& h = core::HistoryTable[in.step];
    in.formula = h.Formula;
    in.slots = h.Slots;
    std::copy_n(h.ExtraIds, core::kExtraMaterials, in.additive_ids.begin());
    std::copy_n(h.ExtraAmounts, core::kExtraMaterials, in.additive_amounts.begin());
    std::copy_n(engine::GroupedAdditions(h), core::kGroupedSlots, in.additions.begin());
    in.first_additive_addition = engine::AdditiveAdditions(h)[0];
    if (engine::FinalWeight(h) == 0.0 && two_coat_painter) engine::FinalWeight(h) = 100.0;
    in.basis = engine::FinalWeight(h);
    in.quantity_before = engine::WeightBeforeAdding(h);
    in.aux_quantity = engine::OtherMaterialsWeight(h);
  } else {
    in.formula = out.Formula;
    in.slots = out.Slots;
    std::copy_n(out.ExtraIds, core::kExtraMaterials, in.additive_ids.begin());
    std::copy_n(out.ExtraAmounts, core::kExtraMaterials, in.additive_amounts.begin());
    if (engine::BatchSize(w) == 0.0 && two_coat_painter) engine::BatchSize(w) = 100.0;
    in.basis = engine::BatchSize(w);
  }
  in.work_quantity = engine::BatchSize(w);
  // The names: the work's own texts until it has outputs.
  const bool own = in.step < 0 && core::OutputTable[0].PredictedSpectra[0][0] == 0.0;
  in.headers = own ? std::array<std::string, 4>{Text(w.HeaderText1), Text(w.HeaderText2), Text(w.HeaderText3),
                                                Text(w.HeaderText4)}
                   : std::array<std::string, 4>{Text(out.HeaderText1), Text(out.HeaderText2), Text(out.HeaderText3),
                                                Text(out.HeaderText4)};
  const core::OutputRecord& source =
      core::OutputTable[std::clamp(StepSourceCandidate(core::HistoryTable[0]), 0, core::kOutputCount - 1)];
  in.r_text = Text(in.step < 0 ? out.HeaderText5 : source.HeaderText5);
  in.r_value = in.step < 0 ? engine::BatchSize(w) : engine::BaseWeightBeforeAdding(core::HistoryTable[in.step]);
  in.r_spectra = in.step < 0 ? &out.PredictedSpectra : &source.PredictedSpectra;
  in.cost = painter == gui::panels::kRdLayer
                ? engine::SlotFormulaCost(in.slots.Ids, in.slots.Layers, in.slots.Classes, in.slots.Amounts,
                                          in.additive_ids.data(), in.additive_amounts.data())
                : engine::FormulaCost(engine::GroupsOf(in.formula), in.additive_ids.data(), in.additive_amounts.data(),
                                      static_cast<unsigned>(core::GroupedCoatTypeOf(painter == gui::panels::kRdThreeCoat
                                                                                        ? core::CoatFamily::kThreeCoat
                                                                                        : core::CoatFamily::kTwoCoat)));
  gui::panels::RdFormulaModel model = gui::panels::BuildRdFormulaPanel(in);
  if (!model.drawn) return;
  // Another panel kind than the last one drawn: the page and the other panels first, since a
  // kind's black area may reach past the panels of the next. The dialog data are not taken from
  // the edits here: a half-typed weight would become the member, and the edit's kill-focus would
  // then see nothing typed and drop it.
  const bool kind_changed = model.kind_code != drawn_kind_;
  drawn_kind_ = model.kind_code;
  if (kind_changed) {
    if (const std::unique_ptr<ui::ClientDC> page = GetDC()) DrawPageBitmaps(*page);
    DrawCoatTypeBitmap();
    DrawColourDifferencePanel();
    DrawSpectralGraph();
    DrawSmallGraphs();
    DrawJudgement();
    DrawCoatSelectionFrames();
  }
  formula_model_ = std::move(model);
  // The weighing regions stand beside the scale icons the painter placed: 370 for one block,
  // 130 and 370 for two, and under each layer's rows for a slot formula.
  blocks_ = {formula_model_.icon_tops[0], formula_model_.icon_tops[1]};
  areas_ = rd::ClickAreasOf(blocks_);
  ui::Window f = GetDlgItem(id::kFormulaPanel), t = GetDlgItem(id::kTotalsPanel), n = GetDlgItem(id::kNamesPanel);
  const std::unique_ptr<ui::ClientDC> fd = f.GetDC(), td = t.GetDC(), nd = n.GetDC();
  if (!fd || !td || !nd) return;
  auto size = [](const ui::Window& wnd) {
    const gfx::Rect r = wnd.GetClientRect();
    return gfx::Size{r.right - r.left, r.bottom - r.top};
  };
  gui::panels::PaintRdFormulaPanel(*fd, size(f), *td, size(t), *nd, size(n), formula_model_, GeometryCount(),
                                   core::IsSolid(w.CoatType), &images_[10], kScaleIconX - kFormulaPanelX);
  if (images_[10].IsNull() && formula_model_.wide_clear) {
    // Without the installation's scale icon the black area around these kinds would hide the
    // page's weighing places: they are drawn again where they are clicked.
    fd->SelectFont(gfx::Font::Create(14, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::ANSI_CHARSET, "Arial"));
    fd->SetBkMode(gfx::TRANSPARENT);
    fd->SetTextColor(gfx::RGB(220, 220, 220));
    for (const gui::ClickArea& a : areas_) {
      if ((a.action != rd_ids::kWeighFirst && a.action != rd_ids::kWeighSecond) || a.rect.bottom <= a.rect.top)
        continue;
      const int x = a.rect.left - kFormulaPanelX, y = a.rect.top - rd::kFormulaPanelY;
      fd->FillSolidRect(gfx::Rect{x, y, x + a.rect.right - a.rect.left + 1, y + a.rect.bottom - a.rect.top + 1},
                        kStandInFill);
      fd->TextOut(x + 4, y + 3, a.caption);
    }
  }
}

void COrbanthDlgRD::DrawCoatTypeBitmap() {
  const core::WorkRecord& w = core::WorkTable[Work()];
  const std::span<const rd::RdCoatKindRow> kinds = Policy().coat_kinds;
  const int kind = RdCoatKind(core::EditionCode, w.CoatType, w.CorrectionType);
  images_[8] = gfx::Image{};
  if (kind < 0 || static_cast<std::size_t>(kind) >= kinds.size()) return;
  const char* name = kinds[static_cast<std::size_t>(kind)].bitmap;
  if (!name || !*name || !images_[8].Load(platform::fs::HostPath(std::string(kFolder) + name))) return;
  ui::Window panel = GetDlgItem(id::kFormulaPanel);
  // The frame's context draws on the window, so the picture's top stands above the panel.
  if (const std::unique_ptr<ui::ClientDC> dc = panel.GetDC())
    dc->BitBlt(139, -91, images_[8].Width(), images_[8].Height(), images_[8], 0, 0, gfx::SRCCOPY);
}

gui::panels::RdTrendView COrbanthDlgRD::TrendView() const {
  gui::panels::RdTrendView v;
  v.work = SampleView();
  for (int s = 0; s < static_cast<int>(v.steps.size()); ++s) {
    const core::HistoryRecord& h = core::HistoryTable[s];
    v.steps[static_cast<std::size_t>(s)] = {&h.TrialSpectra, h.TextureValues, h.TrialKind == 2,
                                            core::HistoryStepMeasured[s] == 1};
  }
  v.current_step = core::CurrentHistoryStep;
  return v;
}

gui::panels::RdSampleView COrbanthDlgRD::SampleView() const {
  const core::WorkRecord& w = core::WorkTable[Work()];
  gui::panels::RdSampleView v;
  v.target = &w.TargetSpectra;
  v.sample = &ShownSpectra();
  v.target_texture = w.TextureValues;
  v.sample_texture = HistoryView() ? core::HistoryTable[core::CurrentHistoryStep].TextureValues
                                   : core::OutputTable[Candidate()].TextureValues;
  v.solid = core::IsSolid(w.CoatType);
  v.geometries = GeometryCount();
  // The window's band count is that of the stored spectra: the instrument's range.
  v.bands = std::clamp(core::MeasureConditions.InstrumentBandCount, 0, 31);
  v.shown = geometry_shown_;
  v.mode = core::DifferencePlotMode == 1 ? 1 : 0;
  return v;
}

void COrbanthDlgRD::DrawColourDifferencePanel() {
  ui::Window panel = GetDlgItem(id::kDifferencePanel);
  const gfx::Rect r = panel.GetClientRect();
  {
    const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
    if (!dc) return;
    dc->FillSolidRect(r, gfx::RGB(0, 0, 0));
  }
  // The flake images of target, sample and substrate, then the differences over them.
  const core::WorkRecord& w = core::WorkTable[Work()];
  const core::AngleSpectra* flakes[3] = {&w.TargetSpectra, &ShownSpectra(), &w.SubstrateSpectra};
  static constexpr int kSpans[3][2] = {{0, 195}, {195, 390}, {395, 490}};
  // Every strip is drawn: an unmeasured spectrum's flakes are black on the black panel, and a
  // reading whose first value is 0 still shows the colour of the others.
  for (int k = 0; k < 3; ++k) {
    const gui::graphs::FlakeImageLayout layout =
        gui::graphs::FlakeStripLayout(r, 800, 800, 0.05f, 0.9f, kSpans[k][0], kSpans[k][1], 0, 600, 600);
    core::ColourTriple xyz[10] = {};
    gui::graphs::PaintFlakeImage(panel, layout, std::span<const core::Spectrum31>(*flakes[k]),
                                 std::span<const core::ColourTriple>(xyz), 0, 0);
  }
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (dc)
    gui::panels::PaintRdDifferencePanel(*dc, {r.right - r.left, r.bottom - r.top}, core::CurrentWork + 1,
                                        gui::panels::BuildRdDifferencePanel(SampleView()));
}

void COrbanthDlgRD::DrawSpectralGraph() {
  ui::Window graph = GetDlgItem(id::kSpectralGraph);
  if (const std::unique_ptr<ui::ClientDC> dc = graph.GetDC()) {
    const gfx::Rect r = graph.GetClientRect();
    gui::panels::PaintRdSpectralGraph(*dc, {r.right - r.left, r.bottom - r.top}, SampleView());
  }
  // The number label and the name follow the work the graph shows; only these two controls
  // are set, so that a repaint leaves a value being typed in the other edits alone.
  work_number_ = Format("%03d", core::CurrentWork + 1);
  work_name_ = Text(core::WorkTable[Work()].Name);
  for (const auto& [control, text] :
       {std::pair{id::kWorkNumberLabel, &work_number_}, std::pair{id::kWorkName, &work_name_}})
    if (GetDlgItemText(control) != *text) SetDlgItemText(control, *text);
}

void COrbanthDlgRD::DrawJudgement() {
  ui::Window frame = GetDlgItem(id::kJudgement);
  const std::unique_ptr<ui::ClientDC> dc = frame.GetDC();
  if (!dc) return;
  dc->FillSolidRect(frame.GetClientRect(), gfx::RGB(0, 0, 0));
  const core::WorkRecord& w = core::WorkTable[Work()];
  const bool measured = HistoryView() && core::HistoryTable[core::CurrentHistoryStep].TrialKind == 2;
  double worst = 0.0;
  if (measured) {
    const core::AngleSpectra& s = core::HistoryTable[core::CurrentHistoryStep].TrialSpectra;
    for (int g = 0; g < std::min(5, GeometryCount()); ++g)
      if ((core::IsSolid(w.CoatType) ? g == 2 : geometry_shown_[static_cast<std::size_t>(g)] == 1))
        worst = std::max(worst, gui::panels::RdColourDifference(s[g], w.TargetSpectra[g], g));
  }
  const int judgement = RdJudgement(measured, core::IsSolid(w.CoatType), worst);
  const gfx::Image& image = images_[static_cast<std::size_t>(4 + judgement)];
  if (!image.IsNull()) {
    dc->BitBlt(0, 0, image.Width(), image.Height(), image, 0, 0, gfx::SRCCOPY);
    return;
  }
  // The edition's pictures are not installed everywhere; without them the word is the only
  // verdict the colourist would see, so it stands in for the picture.
  static constexpr const char* kWords[4] = {"SIMULATION", "GOOD", "SIMILAR", "BAD"};
  dc->SelectFont(gfx::Font::Create(22, 0, 0, 0, gfx::FW_BOLD, false, false, false, gfx::ANSI_CHARSET, "Arial"));
  dc->SetBkColor(gfx::RGB(0, 0, 0));
  dc->SetTextColor(judgement == 1   ? gfx::RGB(55, 255, 55)
                   : judgement == 2 ? gfx::RGB(255, 255, 0)
                   : judgement == 3 ? gfx::RGB(255, 60, 60)
                                    : gfx::RGB(200, 200, 200));
  dc->TextOut(8, 8, kWords[judgement]);
}

void COrbanthDlgRD::DrawCoatSelectionFrames() {
  const int flag = core::WorkTable[Work()].CcmSelection;
  for (int i = 0; i < 5; ++i) {
    ui::Window lamp = GetDlgItem(id::kFirstLamp + i);
    const std::unique_ptr<ui::ClientDC> dc = lamp.GetDC();
    if (dc) dc->FillSolidRect(lamp.GetClientRect(), flag == i + 1 ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  }
}

void COrbanthDlgRD::DrawBusyIndicator() {
  ui::Window frame = GetDlgItem(id::kJudgement);
  const std::unique_ptr<ui::ClientDC> dc = frame.GetDC();
  if (!dc) return;
  const gfx::Rect r = frame.GetClientRect();
  if (busy_angle_ == 0) dc->FillSolidRect(r, gfx::RGB(0, 0, 0));
  const int saved = dc->SaveDC();
  dc->SetMapMode(gfx::MM_ANISOTROPIC);
  dc->SetWindowExt(400, 200);
  dc->SetViewportExt(r.right - r.left, -(r.bottom - r.top));
  dc->SetViewportOrg((r.right - r.left) / 2, (r.bottom - r.top) / 2);
  // The cross and the black disc cover the hands before, so only their tips outside the disc
  // stay, a ring that grows by one step each call.
  dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(100, 100, 100)});
  dc->SelectBrush(gfx::Brush::Solid(gfx::RGB(0, 0, 0)));
  dc->MoveTo(-99, 0);
  dc->LineTo(99, 0);
  dc->MoveTo(0, -99);
  dc->LineTo(0, 99);
  dc->Ellipse(-70, -70, 70, 70);
  dc->Ellipse(-60, -60, 60, 60);
  static constexpr gfx::Color kTurns[5] = {gfx::RGB(50, 50, 200), gfx::RGB(0, 255, 255), gfx::RGB(30, 240, 20),
                                           gfx::RGB(220, 220, 0), gfx::RGB(220, 50, 30)};
  const double theta = -((busy_angle_ + 270) % 360) * 3.1415926 / 180.0;
  dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kTurns[(busy_angle_ / 360) % 5]});
  dc->MoveTo(0, 0);
  dc->LineTo(static_cast<int>(90 * std::cos(theta)), static_cast<int>(90 * std::sin(theta)));
  dc->RestoreDC(saved);
  busy_angle_ += 6;
}

void COrbanthDlgRD::DrawStageFormula(const calc::WorkingFormula& f, std::string_view title, int done, int total) {
  // Through the frame's context without a clip of its own: the PROC line stands past the
  // frame's bottom edge and shows on the page.
  ui::Window panel = GetDlgItem(id::kFormulaPanel);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (!dc) return;
  gui::panels::PaintCombinationPanel(
      *dc, panel.GetClientRect(), gui::panels::CommandPanelFont(), std::span<const std::int32_t, 6>(f.ids[0], 6),
      std::span<const std::int32_t, 3>(f.ids[1], 3), std::span<const std::int32_t, 3>(f.ids[2], 3),
      std::span<const std::int32_t, 3>(f.ids[3], 3), title, done, total);
}

void COrbanthDlgRD::DrawProgress() {
  ui::Window panel = GetDlgItem(id::kFormulaPanel);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (!dc) return;
  static constexpr const char* kStages[8] = {
      "Color Stage             ", "Metallic First Stage    ", "Metallic Second Stage   ", "Pearlescent First Stage ",
      "Pearlescent Second Stage", "Flop CAG Stage          ", "Final Stage             ", "Data Base Check         "};
  const int status = core::CalcProgressBlock.CalcStatus.load();
  const int stage = core::CalcProgressBlock.CalcStage.load();
  const std::string title = status == core::kCalcRunning                  ? kStages[std::clamp(stage, 0, 7)]
                            : status == core::kCalcDone                   ? "Calculate Completed"
                            : stop_title_ && status == core::kCalcStopped ? stop_title_
                                                                          : "Terminate Calculation!!";
  const int coat = core::WorkTable[Work()].CoatType;
  gui::panels::PaintProgressPanel(
      *dc, panel.GetClientRect(),
      gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::ANSI_CHARSET, "MS Gothic"),
      core::IsGroupedCoatType(coat) ? progress::kGrouped : progress::kSlot, core::CalcProgressBlock, {title});
  if (status == core::kCalcRunning) DrawBusyIndicator();
}

}  // namespace app
