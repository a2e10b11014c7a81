// The painting of the touch job page: the face drawn where the installation has no screen
// picture, the step bar, the formula table with its sliders and totals, the over-coat
// thickness, the result panels and the trend graph, and the progress panel of a correction.

#include <algorithm>
#include <string>

#include "app/editions/touch/hrw_dialog05.h"
#include "app/editions/touch/touch_job_screen.h"
#include "app/editions/touch/touch_job_shared.h"
#include "app/editions/touch/touch_result_panels.h"
#include "core/data/display_names.h"
#include "core/data/records/delimited_text.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/measure_slots.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/touch_state.h"
#include "core/data/work_tables.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/formula_text_painter.h"
#include "gui/panels/touch_formula_table.h"
#include "instruments/model_traits.h"

namespace app::touch {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using job_page::ColorantText;
using job_page::FieldText;
using job_page::kScreenThreeCells;
using job_page::kScreenThreeTotalCaptionY;
using job_page::Language;
using job_page::WeighState;

namespace {

// The trend graph under the step bar (a tap on it opens the history) and the trial knob's row.
constexpr gfx::Rect kTrendFrame{35, 256, 289, 426};
constexpr int kTrialKnobY = 431;

}  // namespace

// Screen three's knobs lie 22 pixels apart from y 80, a pixel higher from rows 3, 5 and 10 on;
// the work screen's on their rows.
int RowKnobY(int cans, int row) {
  if (cans == 2) return gui::panels::FormulaRowY(2, row);
  return 80 + 22 * row - (row >= 3 ? 1 : 0) - (row >= 5 ? 1 : 0) - (row >= 10 ? 1 : 0);
}

ResultPanelData TouchJobScreen::PanelData() const {
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  ResultPanelData d;
  d.standard = &w.TargetSpectra;
  d.sample = &predicted_;
  d.sample_texture = texture_;
  d.standard_texture = StandardTexture(core::CurrentInstrumentModel, w.TextureValues, texture_.data());
  d.instrument_model = core::CurrentInstrumentModel;
  d.language = TouchLanguage(Language());
  d.render_mode = core::AppearanceRenderMode;
  return d;
}

TrendGraphData TouchJobScreen::TrendData() const {
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  TrendGraphData d;
  d.standard = &w.TargetSpectra;
  if (core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount)
    d.candidate = &core::OutputTable[core::CurrentOutput].PredictedSpectra;
  const int current = core::CurrentHistoryStep;
  for (int t = 0; t < core::kHistorySteps && t < 10; ++t) {
    const core::HistoryRecord& h = core::HistoryTable[t];
    d.steps[t] = &h.TrialSpectra;
    d.kinds[t] = h.TrialKind;
    d.read[t] = h.StepInt16;
  }
  d.current_step = current;
  d.current_sample = &predicted_;
  d.first_column = first_visible_;
  d.geometry_count = std::min(core::SlotGeometryCount(), 10);
  d.language = TouchLanguage(Language());
  return d;
}

void TouchJobScreen::DrawResultPanels(gfx::Canvas& dc) const {
  const ResultPanelData d = PanelData();
  if (graph_page_ == 1) {
    gui::panels::PaintSparkleCharts(dc, gui::panels::SparkleChartsLayout{}, d.standard_texture, d.sample_texture,
                                    d.language, &graph_back_);
    QuadrantPictures q;
    for (int k = 0; k < 2; ++k) {
      // Images 1 and 3 of each source: 15 and 45 degrees.
      if (pictures_[0].loaded[2 * k]) q.target[k] = &pictures_[0].images[2 * k];
      if (pictures_[1].loaded[2 * k]) q.trial[k] = &pictures_[1].images[2 * k];
    }
    PaintSampleQuadrants(dc, q, d);
  } else {
    const gui::panels::TouchDifferences diff = gui::panels::ComputeTouchDifferences(*d.standard, *d.sample);
    // The charts draw only their texts and points, over the face as it was.
    RestoreBackground(dc, 340, 350, 440, 150);
    gui::panels::PaintDifferenceCharts(dc, gui::panels::kScreenThreeCharts, diff, engine::DifferenceScale(diff.largest),
                                       d.language);
    PaintAppearancePicture(*this, dc, d);
  }
  PaintTrialTrendGraph(*this, dc, kTrendFrame, TrendData());
  DrawTrialKnob(dc);
}

void TouchJobScreen::DrawTrialKnob(gfx::Canvas& dc) const {
  const int thumb = ThumbWidth();
  const int left = 35 + thumb, right = 291 - thumb;
  // The strip under the knob comes back from the screen picture first, the knob's whole height,
  // so that the taller knob leaves no trail where it was.
  if (ScreenImage().IsNull())
    dc.FillSolidRect(gfx::Rect{left - thumb, kTrialKnobY, right + thumb, kTrialKnobY + 24}, gfx::RGB(48, 50, 56));
  else
    DrawScreenBlock(dc, left - thumb, kTrialKnobY, right - left + 2 * thumb, 24, left - thumb, kTrialKnobY);
  // The installation's picture carries the slider's track; the drawn face has none.
  if (face_buttons_)
    dc.FillSolidRect(gfx::Rect{left, kTrialKnobY + 11, right, kTrialKnobY + 13}, gfx::RGB(150, 150, 150));
  if (knob2_.IsNull() || thumb <= 0) return;
  // The knob marks the step itself on the track's seven places, the last for every later step.
  const int x = TrialKnobX(left, right, 7, thumb, core::CurrentHistoryStep);
  dc.StretchBlt(x, kTrialKnobY, thumb, 24, knob2_, 0, 0, knob2_.Width(), knob2_.Height(), gfx::SRCCOPY);
}

void TouchJobScreen::DrawProgress(int kind, int first, int second) {
  auto dc = Canvas();
  gui::panels::ProgressPanelState s;
  s.kind = kind;
  s.first = first;
  s.second = second;
  s.language = Language();
  s.texts = tables_.progress_texts;
  // The add-on shows the try it scores; a correction the formula it starts from.
  const core::AngleSpectra& now = kind == 3 ? try_spectra_ : correcting_ ? panel_reference_ : predicted_;
  const gui::panels::TouchDifferences d =
      gui::panels::ComputeTouchDifferences(core::WorkTable[core::CurrentWork].TargetSpectra, now);
  gui::panels::PaintProgressPanel(*dc, gui::panels::ProgressPanelLayout{}, s, d, panel_scale_, &ScreenImage());
}

void TouchJobScreen::DrawFace(gfx::Canvas& dc) const {
  // The installation's picture carries the button faces; without it they are drawn here.
  if (ScreenImage().IsNull()) {
    dc.FillSolidRect(gfx::Rect{0, 0, kScreenWidth, kScreenHeight - kPageTop}, gfx::RGB(48, 50, 56));
    // The work's header texts are dark grey, drawn for the light panel of the installation's
    // picture: the stand-in gives them one, as screen three's drawn picture does.
    dc.FillSolidRect(gfx::Rect{16, 70, 330, 210}, gfx::RGB(200, 203, 206));
  } else
    DrawScreen(dc);
  // The step bar writes the captions; the face gives them their buttons.
  for (const FaceCaption& c : tables_.captions) {
    for (const gui::ClickArea& a : tables_.hits) {
      if (a.action != c.action) continue;
      gfx::Rect r{a.rect.left, a.rect.top, a.rect.right + 1, a.rect.bottom + 1};
      dc.FillSolidRect(r, c.action == kCalculation ? gfx::RGB(200, 140, 20) : gfx::RGB(78, 82, 92));
      // The left-over buttons have no step label of their own.
      if (c.action == kLeftOver || c.action == kTopLeftOver) {
        dc.SetBkMode(gfx::TRANSPARENT);
        dc.SetTextColor(gfx::RGB(235, 235, 235));
        dc.SelectFont(TouchFont("MS Gothic", 13, 6, 700));
        dc.DrawText(c.english, r, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
      }
      break;
    }
  }
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SelectFont(TouchFont("MS Gothic", 13, 6, 700));
  // The arrows of the mode, view and toner switches, and the history area.
  dc.SetTextColor(gfx::RGB(235, 235, 235));
  for (const gui::ClickArea& a : tables_.hits) {
    const bool back = a.action == kViewBack || a.action == kTonerBack;
    if (back || a.action == kViewForward || a.action == kTonerForward || a.action == kModeSwitch)
      dc.TextOut(a.rect.left, a.rect.top, back ? "<" : ">");
    if (a.action == kHistory)
      dc.FrameRect(gfx::Rect{a.rect.left, a.rect.top, a.rect.right + 1, a.rect.bottom + 1},
                   gfx::Brush{gfx::BS_SOLID, gfx::RGB(120, 124, 136)});
  }
}

gui::panels::FormulaTableState TouchJobScreen::TableState() const {
  gui::panels::FormulaTableState table;
  table.cans = tables_.layout->cans;
  table.append_mode = core::WorkTable[core::CurrentWork].CorrectionType != 0;
  table.form_edit = state_.form_edit();
  table.toner_offered = toner_offered_;
  table.automatic_add_on = state_.automatic_add_on();
  table.view = static_cast<int>(state_.view());
  for (const engine::TouchRow& row : state_.rows().rows()) {
    gui::panels::FormulaTableRow t;
    t.colorant = row.colorant;
    t.category = row.category;
    if (row.colorant != -1) {
      // The name line is the colorant's code and name, no text of a language: it shows under
      // every language code, also those the edition has no words for.
      t.name = ColorantText(row.category, row.colorant);
      if (row.category >= 0 && row.category < core::kColorantCategories)
        t.swatch = gui::graphs::SwatchColours(row.category, row.colorant, 0)[1];
    }
    table.rows.push_back(std::move(t));
  }
  // What remained in each can once its remains were weighed: the next step's start.
  if (const int step = core::CurrentHistoryStep; step >= 0 && step + 1 < core::kHistorySteps) {
    const core::HistoryRecord& h = core::HistoryTable[step];
    core::HistoryRecord& next = core::HistoryTable[step + 1];
    const bool two = table.cans == 2;
    for (int can = 0; can < table.cans; ++can) {
      table.remain_shown[can] = WeighState(h, can) == 2;
      table.remain[can] = two && can == 0 ? engine::BaseWeightBeforeAdding(next) : engine::WeightBeforeAdding(next);
    }
  }
  return table;
}

void TouchJobScreen::RestoreBackground(gfx::Canvas& dc, int x, int y, int width, int height) const {
  // Without the installation's picture the face is the plain colour it was drawn in.
  if (ScreenImage().IsNull())
    dc.FillSolidRect(gfx::Rect{x, y, x + width, y + height}, gfx::RGB(48, 50, 56));
  else
    DrawScreenBlock(dc, x, y, width, height, x, y);
}

void TouchJobScreen::DrawFormulationPanel(gfx::Canvas& dc) const {
  // The table and its slider column come back from the screen picture first, so that a dragged
  // knob leaves nothing where it was.
  {
    const engine::JobLayout& l = *tables_.layout;
    const bool two = l.cans == 2;
    RestoreBackground(dc, 796, 77, two ? 348 : 248, two ? 485 : 326);
    RestoreBackground(dc, l.row_cell_left, 80, l.row_cell_right - l.row_cell_left, two ? 455 : 402);
  }
  const gui::panels::FormulaTableState table = TableState();
  gui::panels::PaintFormulaTable(dc, table, Language());
  // A colorant's swatch shows its flake strips; an absorption colorant of a solid (and of a
  // three-coat base) its step series' third block.
  const int coat = core::WorkTable[core::CurrentWork].CoatType;
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    const gui::panels::FormulaTableRow& r = table.rows[i];
    if (r.colorant == -1 || r.category < 0 || r.category > 3) continue;
    const int row = static_cast<int>(i);
    const bool base_row = table.cans == 1 || row < tables_.layout->rows_per_can;
    const bool step_series = r.category == 0 && (core::IsSolid(coat) ||
                                                 (core::IsThreeCoat(coat) && core::IsCodeNamedType(coat) && base_row));
    const core::AngleSpectra* chip =
        step_series ? (r.colorant < core::kColorantSlots ? &core::ClStepSpectraW[r.colorant][2] : nullptr)
                    : gui::graphs::ColorantLevelSpectra(r.category, r.colorant, 1);
    if (!chip) continue;
    const int y = gui::panels::FormulaRowY(table.cans, row);
    gui::graphs::PaintFlakeChip(dc, *chip, 816, 844, y, y + 18);
  }
  const int thumb = ThumbWidth();
  const engine::JobLayout& l = *tables_.layout;
  const auto& rows = state_.rows().rows();
  for (std::size_t r = 0; r < rows.size() && r < tables_.row_cells.size(); ++r) {
    const gui::ClickRect& cell = tables_.row_cells[r];
    // Every row's thumb, an empty row's at the left end; the track only over a drawn face (the
    // installation's picture carries its own).
    const int mid = (cell.top + cell.bottom) / 2;
    if (face_buttons_)
      dc.FillSolidRect(gfx::Rect{l.row_cell_left + thumb, mid - 1, l.row_cell_right - thumb, mid + 1},
                       gfx::RGB(150, 150, 150));
    const int x = RowThumbPosition(static_cast<int>(r));
    if (!knob_.IsNull() && thumb > 0)
      dc.StretchBlt(x, RowKnobY(l.cans, static_cast<int>(r)), thumb, 16, knob_, 0, 0, knob_.Width(), knob_.Height(),
                    gfx::SRCCOPY);
  }
  // Screen three's picture has twenty row sliders: the four under the total's row are never
  // filled, and their knobs stay at the left end.
  if (l.cans == 1)
    for (std::size_t r = rows.size() + 1; r < kScreenThreeCells.size(); ++r) {
      const gui::ClickRect& cell = kScreenThreeCells[r];
      const int mid = (cell.top + cell.bottom) / 2;
      if (face_buttons_)
        dc.FillSolidRect(gfx::Rect{l.row_cell_left + thumb, mid - 1, l.row_cell_right - thumb, mid + 1},
                         gfx::RGB(150, 150, 150));
      if (!knob_.IsNull() && thumb > 0)
        dc.StretchBlt(l.row_cell_left + thumb, RowKnobY(1, static_cast<int>(r)), thumb, 16, knob_, 0, 0, knob_.Width(),
                      knob_.Height(), gfx::SRCCOPY);
    }
  for (std::size_t can = 0; can < tables_.total_tracks.size(); ++can) {
    const gui::ClickRect& cell = tables_.total_tracks[can];
    const int mid = (cell.top + cell.bottom) / 2;
    if (face_buttons_)
      dc.FillSolidRect(gfx::Rect{l.row_cell_left + thumb, mid - 1, l.row_cell_right - thumb, mid + 1},
                       gfx::RGB(110, 110, 110));
    const int x = state_.TotalThumbPosition(static_cast<int>(can), thumb);
    // Screen three's total knob takes the sixteenth slider's place in the column of knobs, and
    // is grabbed in that slider's cell (OnLButtonDown). A grab at 415 to 431 would reach into
    // the seventeenth slider and move a knob that is drawn nowhere: the knob a colourist sees
    // is the one that moves. The work screen's two total knobs sit on their own tracks, where a
    // tap steps them: at the tops 331 and 607 beside the cans' last rows they would lie on those
    // rows' own knobs (332 and 607), two knobs on one spot, and a grab there could not tell which
    // one is meant.
    const int y = l.cans == 1 ? RowKnobY(1, static_cast<int>(tables_.row_cells.size())) : mid - 8;
    if (!knob_.IsNull() && thumb > 0)
      dc.StretchBlt(x, y, thumb, 16, knob_, 0, 0, knob_.Width(), knob_.Height(), gfx::SRCCOPY);
  }
  // The separators between the amount edits, and on the work screen the bands under each can's last.
  const gfx::Pen old_pen = dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)});
  const auto separator = [&](int y) {
    dc.MoveTo(1140, y);
    dc.LineTo(1237, y);
  };
  if (l.cans != 2) {
    // Ruled on the picture's pitch of twenty sliders, so the lines run on past the fifteen rows.
    for (int i = 0; i < 19; ++i) separator(static_cast<int>(static_cast<float>(i) * 21.65f) + 100);
    dc.SelectPen(old_pen);
    dc.TextOut(1150, kScreenThreeTotalCaptionY, "TOTAL");
    return;
  }
  for (int i = 0; i < 14; ++i) separator(static_cast<int>(static_cast<float>(i) * 19.45f) + 97);
  for (int i = 0; i < 15; ++i) separator(static_cast<int>(static_cast<float>(i) * 19.65f) + 352);
  dc.SelectPen(old_pen);
  dc.FillSolidRect(gfx::Rect{1140, 350, 1235, 353}, gfx::RGB(55, 52, 52));
  dc.FillSolidRect(gfx::Rect{1140, 626, 1235, 632}, gfx::RGB(55, 52, 52));
}

void TouchJobScreen::DrawThickness(gfx::Canvas& dc) const {
  if (tables_.layout->cans != 2) return;
  const int thumb = ThumbWidth();
  const engine::JobLayout& l = *tables_.layout;
  gui::panels::PaintThicknessCaption(dc, Language());
  RestoreBackground(dc, l.thickness_left, 607, l.thickness_right - l.thickness_left, 16);
  // The installation's picture carries the track; the drawn face has none.
  if (face_buttons_)
    dc.FillSolidRect(gfx::Rect{l.thickness_left + thumb, 614, l.thickness_right - thumb, 616}, gfx::RGB(150, 150, 150));
  const int x = engine::ThicknessThumbPosition(l, thumb, state_.thickness());
  if (!knob_.IsNull() && thumb > 0)
    dc.StretchBlt(x, 607, thumb, 16, knob_, 0, 0, knob_.Width(), knob_.Height(), gfx::SRCCOPY);
}

gui::panels::StepBarHeader TouchJobScreen::Header() const {
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  gui::panels::StepBarHeader header;
  header.work = core::CurrentWork;  // the painter counts from 1
  header.candidate = core::CurrentOutput >= 0;
  if (header.candidate) header.maker_name = core::CarMakerName(FieldText(w.HeaderText5, sizeof w.HeaderText5), "");
  header.title = FieldText(w.Name, sizeof w.Name);
  header.colour_code = FieldText(JobColorCode(w), sizeof JobColorCode(w));
  header.job_mode = core::WorkDbMode[static_cast<std::size_t>(core::CurrentWork)];  // another value names no mode
  header.toner_offered = toner_offered_;
  return header;
}

void TouchJobScreen::OnPaint() {
  { ui::PaintDC begin(*this); }
  auto dc = Canvas();
  if (face_buttons_) DrawFace(*dc);
  const int step = core::CurrentHistoryStep;
  const auto paint_step_bar = [&] {
    const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
    const engine::GuidanceFlags flags = StepFlags();
    gui::panels::StepBarState bar;
    bar.formula = flags.formula;
    bar.read = flags.read;
    bar.weigh_state = flags.base_state;
    bar.top_weigh_state = flags.top_state;
    bar.db_edit = core::WorkDbMode[static_cast<std::size_t>(core::CurrentWork)] == 2;
    bar.append_mode = w.CorrectionType != 0;
    const gui::panels::StepBarHeader header = Header();
    // Every step bar tells the tablet window its guidance first, so that the band follows
    // whatever changed the step (a deletion on the history screen among them).
    SendGuidanceStep(GuidanceStep());
    // Over a drawn face the step bar keeps the background it finds.
    gui::panels::PaintStepBar(*dc, *tables_.step_bar, bar, header, Language(),
                              face_buttons_ ? nullptr : &ScreenImage());
  };
  if (pending_evaluation_ != -1) {
    // The job's header and steps stand while the references are evaluated, not those the page
    // showed before.
    paint_step_bar();
    DrawProgress(2, 0, 0);
    // Once per show or change: an evaluation that found nothing is not run again at every
    // paint, it leaves the switch off until the next show, step or reading.
    const int kind = pending_evaluation_;
    pending_evaluation_ = -1;
    // An evaluation that found references predicts the appearance values too, for every
    // instrument; without one only the instruments with image data predict them, the others
    // keep those the step or candidate holds.
    const bool evaluated = EvaluateJob(kind);
    PredictDisplayedFormulation(evaluated || instruments::DeliversSparkle(core::CurrentInstrumentModel)
                                    ? PredictionPart::kAll
                                    : PredictionPart::kSpectra,
                                PredictionMode::kInEitherMode);
    // The displayed step keeps its read colour, or takes the prediction (nothing without a step).
    if (step >= 0 && step < core::kHistorySteps) {
      core::HistoryRecord& h = core::HistoryTable[step];
      if (h.TrialKind == 2)
        predicted_ = h.TrialSpectra;
      else
        h.TrialSpectra = predicted_;
    }
    if (face_buttons_) DrawFace(*dc);
  }
  // The amount edits are not put back from the rows here: every change of the rows refreshes
  // them (RefreshAmountTexts), and a paint that rewrote them would drop an amount typed into
  // an edit that still has the focus.
  paint_step_bar();
  DrawFormulationPanel(*dc);
  DrawThickness(*dc);
  DrawResultPanels(*dc);
}

}  // namespace app::touch
