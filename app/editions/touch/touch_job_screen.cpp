#include "app/editions/touch/touch_job_screen.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "app/editions/touch/hrw_dialog05.h"
#include "app/editions/touch/touch_instruments.h"
#include "app/editions/touch/touch_job_shared.h"
#include "app/editions/touch/touch_rules.h"
#include "calc/formulation_pool.h"
#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/display_names.h"
#include "core/data/global_objects.h"
#include "core/data/records/delimited_text.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/touch_state.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "database/store/trial_fields.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optimise/correction_entry.h"
#include "engine/optimise/layered_entries.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/slot_correction.h"
#include "engine/optimise/under_tint.h"
#include "engine/recipe/additive_rules.h"
#include "engine/recipe/batch_additions.h"
#include "engine/recipe/batch_amounts.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/touch_presets.h"
#include "engine/texture/texture_prediction.h"
#include "gui/panels/touch_formula_table.h"
#include "gui/reports/touch_print.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/print/print_job.h"
#include "platform/text/text.h"
#include "platform/ui/cursor.h"
#include "platform/ui/data_exchange.h"

namespace app::touch {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using job_page::ColorantText;
using job_page::FieldText;
using job_page::FirstQuantity;
using job_page::kScreenThreeCells;
using job_page::kScreenThreeTotalCaptionY;
using job_page::Language;
using job_page::NameTable;
using job_page::SetJobOf;
using job_page::WeighState;
using job_page::WorkInDbEdit;
using platform::text::Format;

namespace {

// In Japanese the prints name the candidate's Japanese colour name, else the job's own.
constexpr core::LocalChoice<bool> kCandidateColourName{false, true};

// The rule of typed numbers for an edit about to be taken: a text left as `shown` stands; any
// other text that is no number of its `kind`, or none "%.1f" shows in the edit, is refused with
// the message (false).
bool TypedNumberTaken(const std::string& text, const std::string& shown, const ui::NumberRange& kind) {
  std::string typed = text;
  return ui::TakeTypedText(typed, shown, kind.Shown("%.1f"));
}

constexpr std::array<gui::ClickRect, 28> kWorkScreenCells = {{
    {1050, 77, 1140, 95},   {1050, 97, 1140, 114},  {1050, 116, 1140, 134}, {1050, 136, 1140, 153},
    {1050, 155, 1140, 173}, {1050, 175, 1140, 192}, {1050, 194, 1140, 212}, {1050, 214, 1140, 232},
    {1050, 234, 1140, 251}, {1050, 253, 1140, 271}, {1050, 273, 1140, 290}, {1050, 292, 1140, 310},
    {1050, 312, 1140, 329}, {1050, 331, 1140, 351}, {1050, 354, 1140, 371}, {1050, 373, 1140, 391},
    {1050, 393, 1140, 410}, {1050, 412, 1140, 430}, {1050, 432, 1140, 449}, {1050, 451, 1140, 469},
    {1050, 471, 1140, 488}, {1050, 490, 1140, 507}, {1050, 509, 1140, 527}, {1050, 529, 1140, 546},
    {1050, 548, 1140, 566}, {1050, 568, 1140, 585}, {1050, 587, 1140, 605}, {1050, 607, 1140, 626},
}};

// Screen three's row edits in row order. Its 15 rows take the first 15; the last five name rows
// this page has not, and the last of them, 1947, is the work screen's base total edit, which the
// one message map of both pages would then hand to the rows: they are not mapped.
constexpr int kScreenThreeRowEdits[] = {1000, 1002, 1003, 1004, 1005, 1006, 1039, 1043, 1040, 1935,
                                        1936, 1937, 1938, 1939, 1940, 1943, 1944, 1945, 1946, 1947};
// The work screen's, one for each of its rows.
constexpr auto kWorkScreenRowEdits = [] {
  std::array<int, kWorkScreenCells.size()> ids{};
  for (std::size_t r = 0; r < ids.size(); ++r) ids[r] = 3000 + static_cast<int>(r);
  return ids;
}();

template <std::size_t N, std::size_t C>
constexpr std::array<gui::ClickArea, N + C> WithCells(const std::array<gui::ClickArea, N>& fixed,
                                                      const std::array<gui::ClickRect, C>& cells, int cells_at) {
  std::array<gui::ClickArea, N + C> out{};
  std::size_t k = 0;
  for (std::size_t i = 0; i < static_cast<std::size_t>(cells_at); ++i) out[k++] = fixed[i];
  for (std::size_t r = 0; r < C; ++r) out[k++] = {cells[r], kRowCell + static_cast<int>(r)};
  for (std::size_t i = static_cast<std::size_t>(cells_at); i < N; ++i) out[k++] = fixed[i];
  return out;
}

// Screen three's REMAIN total slider sits in the sixteenth cell; the work screen's under each can.
constexpr gui::ClickRect kScreenThreeTotalTrack[] = {{1049, 404, 1139, 424}};
constexpr gui::ClickRect kWorkScreenTotalTracks[] = {{1050, 304, 1140, 319}, {1050, 539, 1140, 554}};
// Repeat timers of the held total arrows and drag targets of the total thumbs, after the rows.
constexpr std::uintptr_t kTotalTimer = 100;
constexpr int kTotalDrag = 100;
// The work screen's two totals stand under the table's TOTAL lines, right of the left-over
// buttons, clear of the amount edits of each can's last row.
constexpr gfx::Rect kWorkScreenTotalEdits[2] = {{720, 537, 784, 555}, {720, 602, 784, 620}};

constexpr std::array<gui::ClickArea, 17> kScreenThreeFixed = {{
    {{35, 256, 288, 425}, kHistory},
    {{35, 465, 159, 515}, kCalculation},
    {{166, 465, 289, 515}, kWeighing},
    {{35, 520, 159, 571}, kReading},
    {{166, 520, 289, 571}, kFinalWeighing},
    {{339, 519, 463, 561}, kPrintSheet},
    {{475, 519, 599, 561}, kPrintLabel},
    {{511, 47, 637, 66}, kReset},
    {{35, 432, 291, 455}, kStepTrack},
    {{796, 77, 849, 403}, kNameColumn},
    {{328, 14, 340, 27}, kModeSwitch},
    {{1146, 14, 1160, 27}, kViewBack},
    {{1221, 14, 1235, 27}, kViewForward},
    {{610, 519, 716, 561}, kLeftOver},
    {{774, 14, 790, 27}, kTonerBack},
    {{870, 14, 886, 27}, kTonerForward},
    {{339, 353, 788, 494}, kPanelArea, &SparklePageModel},
}};
constexpr auto kScreenThreeHits = WithCells(kScreenThreeFixed, kScreenThreeCells, 16);

constexpr std::array<gui::ClickArea, 23> kWorkScreenFixed = {{
    {{35, 258, 288, 426}, kHistory},
    {{35, 465, 159, 517}, kCalculation},
    {{166, 465, 289, 517}, kReading},
    {{35, 520, 159, 570}, kWeighing},
    {{166, 520, 289, 570}, kTopWeighing},
    {{339, 520, 463, 560}, kPrintSheet},
    {{475, 520, 599, 560}, kPrintLabel},
    {{511, 47, 637, 66}, kReset},
    {{35, 433, 291, 455}, kStepTrack},
    {{611, 520, 715, 560}, kLeftOver},
    {{505, 607, 599, 624}, kThickness},
    {{328, 14, 340, 27}, kModeSwitch},
    {{1146, 14, 1160, 27}, kViewBack},
    {{1221, 14, 1235, 27}, kViewForward},
    {{796, 77, 849, 626}, kNameColumn},
    {{611, 582, 715, 624}, kTopLeftOver},
    {{1050, 304, 1140, 319}, kBaseTotal},
    {{1050, 539, 1140, 554}, kTopTotal},
    {{35, 576, 159, 625}, kFinalWeighing},
    {{166, 576, 289, 625}, kTopFinalWeighing},
    {{774, 14, 790, 27}, kTonerBack},
    {{870, 14, 886, 27}, kTonerForward},
    {{339, 353, 788, 494}, kPanelArea, &SparklePageModel},
}};
constexpr auto kWorkScreenHits = WithCells(kWorkScreenFixed, kWorkScreenCells, 22);

constexpr FaceCaption kScreenThreeCaptions[] = {
    {kCalculation, "CALCULATION"},      {kWeighing, "WEIGHING"},   {kReading, "READING OF TRIAL COLOR"},
    {kFinalWeighing, "FINAL WEIGHING"}, {kPrintSheet, "PRINTING"}, {kPrintLabel, "PRINTING LABEL"},
    {kLeftOver, "LEFT OVER"},           {kReset, "RESET"},
};
constexpr FaceCaption kWorkScreenCaptions[] = {
    {kCalculation, "CALCULATION"},
    {kReading, "READING OF TRIAL COLOR"},
    {kWeighing, "BASE WEIGHING"},
    {kTopWeighing, "TOP WEIGHING"},
    {kFinalWeighing, "BASE FINAL WEIGH"},
    {kTopFinalWeighing, "TOP FINAL WEIGH"},
    {kPrintSheet, "PRINTING"},
    {kPrintLabel, "PRINTING LABEL"},
    {kLeftOver, "LEFT OVER (BASE)"},
    {kTopLeftOver, "LEFT OVER (TOP)"},
    {kReset, "RESET"},
};

}  // namespace

const JobScreenTables kScreenThreeTables{356,
                                         "CALCSIM1",
                                         engine::JobScreen::kScreenThree,
                                         &engine::kScreenThreeLayout,
                                         &gui::panels::kScreenThreeStepBar,
                                         kScreenThreeHits,
                                         std::span<const gui::ClickRect>(kScreenThreeCells.data(), 15),
                                         kScreenThreeCaptions,
                                         kScreenThreeRowEdits,
                                         {1942, 0},
                                         {1941, 0},
                                         kScreenThreeTotalTrack,
                                         false,
                                         gui::panels::ProgressTexts::kScreenThree,
                                         0};
const JobScreenTables kWorkScreenTables{366,
                                        "CALCSIM2",
                                        engine::JobScreen::kWorkScreen,
                                        &engine::kWorkScreenLayout,
                                        &gui::panels::kWorkScreenStepBar,
                                        kWorkScreenHits,
                                        kWorkScreenCells,
                                        kWorkScreenCaptions,
                                        kWorkScreenRowEdits,
                                        {1948, 1950},
                                        {1947, 1949},
                                        kWorkScreenTotalTracks,
                                        true,
                                        gui::panels::ProgressTexts::kWorkScreen,
                                        1};

bool UsesWorkScreen(int coat_type, const core::SlotFormula& candidate) {
  if (core::IsLayeredGrouped(coat_type)) return true;
  if (!core::IsWorkSlotCoatType(coat_type)) return false;
  for (int s = 0; s < core::kSlotCount; ++s)
    if (candidate.Ids[s] != -1 && candidate.Layers[s] == 1) return true;
  return false;
}

TouchJobScreen::TouchJobScreen(const JobScreenTables& tables, MainWindowCore& core, TouchWorkAccess& access,
                               JobScreenHost host, ui::Window parent)
    : TouchPage(
          [&tables]() -> const ui::DialogTemplate& {
            static std::vector<ui::ControlTemplate> three, work;
            std::vector<ui::ControlTemplate>& controls = tables.kind == engine::JobScreen::kWorkScreen ? work : three;
            if (controls.empty()) {
              controls.push_back(CanvasControl());
              // The amounts stand in the column right of the sliders, under the amount view's
              // heading, between the separators the page draws there.
              for (std::size_t r = 0; r < tables.row_cells.size(); ++r) {
                const gui::ClickRect& cell = tables.row_cells[r];
                controls.push_back({tables.row_edits[r], ui::ControlKind::kEdit, "", 1148, cell.top, 84,
                                    cell.bottom - cell.top,
                                    ui::WS_VISIBLE | ui::WS_TABSTOP | ui::ES_RIGHT | ui::ES_AUTOHSCROLL});
              }
              // Over the step bar's target captions, between the ':' and the 'g'.
              const auto& captions = tables.step_bar->target_captions;
              for (std::size_t can = 0; can < captions.size() && can < 2; ++can)
                controls.push_back({tables.target_edits[can], ui::ControlKind::kEdit, "", 145, captions[can].y - 1, 80,
                                    18, ui::WS_VISIBLE | ui::WS_TABSTOP | ui::ES_CENTER | ui::ES_AUTOHSCROLL});
              for (std::size_t can = 0; can < tables.total_tracks.size(); ++can) {
                const gfx::Rect at = tables.layout->cans == 2 ? kWorkScreenTotalEdits[can]
                                                              : gfx::Rect{1196, kScreenThreeTotalCaptionY - 1, 1268,
                                                                          kScreenThreeTotalCaptionY + 17};
                controls.push_back({tables.total_edits[can], ui::ControlKind::kEdit, "", at.left, at.top,
                                    at.right - at.left, at.bottom - at.top,
                                    ui::WS_VISIBLE | ui::WS_TABSTOP | ui::ES_CENTER | ui::ES_AUTOHSCROLL});
              }
            }
            static ui::DialogTemplate three_t, work_t;
            const bool work_screen = tables.kind == engine::JobScreen::kWorkScreen;
            ui::DialogTemplate& t = work_screen ? work_t : three_t;
            // Only the work screen's template names a font; screen three's keeps this one.
            t = ui::DialogTemplate{tables.dialog_id,
                                   "",
                                   kScreenWidth,
                                   kScreenHeight - kPageTop,
                                   work_screen ? "メイリオ" : "MS Gothic",
                                   work_screen ? 10 : 9,
                                   ui::WS_CHILD | ui::DS_CONTROL,
                                   controls,
                                   true};
            return t;
          }(),
          parent, tables.hits),
      tables_(tables),
      core_(core),
      access_(access),
      host_(std::move(host)),
      state_(*tables.layout) {}

bool TouchJobScreen::OnInitDialog() {
  TouchPage::OnInitDialog();
  LoadScreen(tables_.screen);
  // Without the installation's picture the page draws its button faces itself.
  face_buttons_ = !platform::fs::FileExists(TouchPicturePath(ScreenBitmapName(tables_.screen)));
  graph_back_ = LoadTouchPicture("image_140.bmp");
  knob_ = LoadTouchPicture("HRW_scrollH.bmp");
  knob2_ = LoadTouchPicture("HRW_scrollH2.bmp");
  graph_page_ = 0;
  state_.SetFormEdit(true);
  if (core::CurrentOutput == -1) core::CurrentOutput = 0;
  return true;
}

void TouchJobScreen::OnOK() {
  // Enter moves to the next field; the page never closes.
  if (ui::Window focus = ui::GetFocus()) {
    if (ui::Window next = GetNextDlgTabItem(focus, false)) next.SetFocus();
  }
}

int TouchJobScreen::ThumbWidth() const {
  // A missing thumb picture has no size: nothing to divide by, nothing drawn.
  if (knob_.IsNull() || knob_.Height() <= 0) return 0;
  // A thumb wider than a quarter of the row cell would leave the track no room (the drawn
  // stand-in of an installation without the picture is a wide one).
  const engine::JobLayout& l = *tables_.layout;
  return std::min(knob_.Width() * 16 / knob_.Height(), (l.row_cell_right - l.row_cell_left) / 4);
}

int TouchJobScreen::RowThumbPosition(int row) const {
  const engine::TouchRow& r = state_.rows().rows()[static_cast<std::size_t>(row)];
  const engine::JobLayout& l = *tables_.layout;
  const engine::SliderTrack track = engine::SliderTrack::ForCell(l.row_cell_left, l.row_cell_right, ThumbWidth());
  return engine::ThumbPosition(track, state_.rows().RowValue(row, state_.view()),
                               static_cast<float>(state_.FullScale(r.can)));
}

void TouchJobScreen::Message(std::string_view text, bool error) const {
  TouchMessage(
      text, platform::prompt::MB_OK | (error ? platform::prompt::MB_ICONERROR : platform::prompt::MB_ICONINFORMATION));
}

void TouchJobScreen::Refuse(const Text3& text) const {
  if (const std::string_view said = text.Spoken(); !said.empty()) Message(said, true);
}

void TouchJobScreen::OnShowWindow(bool show, unsigned) {
  if (!show) {
    if (shown_) ConfirmSaveOnHide();
    shown_ = false;
    return;
  }
  core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  const int step = core::CurrentHistoryStep;
  // The first step's record names the candidate chosen for the job, also before that step is made.
  const int source = core::HistoryTable[0].StepValue;
  core::CurrentOutput = source >= 0 && source < core::kOutputCount ? source : 0;
  if (step == -1) w.CorrectionType = core::SettingsBlock.CorrectionMixSetting;
  repeat_x_ = 0;
  first_visible_ = std::max(step - 3, 0);
  base_paint_row_ = -1;
  // The targets: the work's own, else the settings' default, else 1000 g.
  const bool two = tables_.layout->cans == 2;
  auto settle = [](double& target, float fallback) {
    if (target == 0) target = fallback != 0 ? fallback : 1000.0;
  };
  settle(engine::BatchSize(w), two ? core::SettingsBlock.SecondDefaultQuantity : core::SettingsBlock.DefaultQuantity);
  if (two) settle(engine::BaseBatchSize(w), core::SettingsBlock.DefaultQuantity);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  // The mode the colourist chose outlives the showing (and a RESET); only the mode switch and a
  // completed calculation or reading change it.
  const bool form_edit = state_.form_edit();
  state_ = engine::TouchJobState(*tables_.layout);
  state_.SetFormEdit(form_edit);
  if ((core::SettingsBlock.WorkScreenBytes[0] != 0) == state_.automatic_add_on()) state_.ToggleTonerSwitch();
  LoadStepIntoScreen();
  state_.ResetView();
  RefreshAmountTexts();
  core::TextureKind = core::IsSolid(w.CoatType) || w.TextureValues[0] == 0 ? 0 : 3;
  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  pending_evaluation_ = -1;
  if (HasSpectrum(w.TargetSpectra)) {
    pending_evaluation_ = step > 0 || (step == 0 && core::HistoryTable[0].TrialKind == 2) ? 0 : 5;
    if (step == -1 && !HasSpectrum(core::OutputTable[0].PredictedSpectra)) pending_evaluation_ = -1;
  }
  toner_offered_ = true;
  shown_ = true;
  SendGuidanceStep(GuidanceStep());
  Invalidate(false);
}

int TouchJobScreen::ConfirmDiscardChanges() {
  if (!shown_ || !HasUnsavedEdits()) return 0;
  if (TouchMessage(Text3{"Can not save the changes!Are you sure move to other window?",
                         "変更は保存できませんが、よろしいでしょうか？", "Huy thay doi?"}
                       .Current(),
                   platform::prompt::MB_YESNO | platform::prompt::MB_ICONQUESTION | platform::prompt::MB_DEFBUTTON2) !=
      platform::prompt::IDYES)
    return 1;
  LoadStepIntoScreen();
  return 0;
}

void TouchJobScreen::ConfirmSaveOnHide() {
  const std::vector<engine::TouchRow> edited = state_.rows().rows();
  const core::AngleSpectra edited_spectra = predicted_;
  const core::TextureValues edited_texture = texture_;
  LoadStepIntoScreen();
  // While a calculation or a command owns the work, storing the rows and writing the job's
  // files would race it: the edits go without a question.
  if (!engine::RowsDiffer(edited, state_.rows().rows()) || core_.Gate().Busy()) return;
  // The question exists in the edition's three languages only; elsewhere the edits go.
  if (!core::IsTouchLanguage(Language())) return;
  if (TouchMessage(Text3{"Please confirm change of the amount of components?", "変更された配合値を保存しますか？",
                         "Luu su thay doi cua so tien?"}
                       .Current(),
                   platform::prompt::MB_YESNO | platform::prompt::MB_ICONQUESTION | platform::prompt::MB_DEFBUTTON2) !=
      platform::prompt::IDYES)
    return;
  state_.rows().rows() = edited;
  state_.rows().RefreshTotals();
  predicted_ = edited_spectra;
  texture_ = edited_texture;
  SaveStepFromScreen();
  core::AccessOutputData(core::CurrentWork, core::kOutputWriteAll, 0);
  for (int t = 0; t < core::kHistorySteps; ++t) core::AccessHistoryData(core::CurrentWork, t, core::kHistoryWrite);
  rows_at_load_ = edited;
}

void TouchJobScreen::RefreshAmountTexts() {
  const auto& rows = state_.rows().rows();
  // Only the latest step reached takes amounts, in the view its mode edits.
  const bool editable = state_.Editable();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int id = RowEditId(r);
    // Only rows with a colorant take amounts: an amount typed into an empty row would only be
    // put back to 0.0, so its edit is not offered at all.
    if (auto edit = GetDlgItem<ui::Window>(id)) {
      edit.ShowWindow(rows[r].colorant == -1 ? ui::SW_HIDE : ui::SW_SHOW);
      edit.EnableWindow(editable);
    }
    SetDlgItemText(id, rows[r].colorant == -1
                           ? std::string()
                           : Format("%.1f", state_.rows().RowValue(static_cast<int>(r), state_.view())));
  }
  for (std::size_t can = 0; can < tables_.total_tracks.size(); ++can)
    SetDlgItemText(tables_.total_edits[can], Format("%.1f", state_.CanTotal(static_cast<int>(can))));
  SetDlgItemText(tables_.target_edits[0], Format("%.1f", state_.TargetVolume(0)));
  if (tables_.target_edits[1] != 0) SetDlgItemText(tables_.target_edits[1], Format("%.1f", state_.TargetVolume(1)));
}

void TouchJobScreen::PredictDisplayedFormulation(PredictionPart part, PredictionMode mode) {
  if (mode == PredictionMode::kInSimulation && state_.form_edit()) return;
  if (part != PredictionPart::kTexture) PredictStep(state_.PredictionFormula(), predicted_);
  if (part != PredictionPart::kSpectra) PredictDisplayedTexture();
}

void TouchJobScreen::PredictDisplayedTexture() {
  const engine::StepFormula f = state_.PredictionFormula();
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  texture_ = {};
  // A solid colour has no sparkle; the texture models read the substrate from its third row.
  if (core::IsSolid(w.CoatType)) return;
  const double* reference = w.SubstrateSpectra[2].data();
  // Only the BYK instruments with image data measured the references the texture is
  // corrected by; for the others it is predicted uncorrected.
  const int evaluated = core::ReferenceCorrectionSwitch.load();
  if (!instruments::DeliversSparkle(core::CurrentInstrumentModel)) core::ReferenceCorrectionSwitch.store(0);
  if (core::IsSlotCoatType(w.CoatType))
    engine::PredictTextureSlots(f.slots.Ids, f.slots.Amounts, f.slots.Layers, f.slots.Classes, texture_, reference);
  else
    engine::PredictTexture(engine::GroupsOf(f.grouped), texture_, reference);
  core::ReferenceCorrectionSwitch.store(evaluated);
}

// The pictures are loaded with every step or candidate the rows are loaded from (a show, a
// step change, a reading, the history's return, a new target), not at every paint: only those
// change which files the panels show or write them, so a load per paint would read the same
// files again on every tap.
void TouchJobScreen::LoadPanelImages() {
  if (!instruments::DeliversSparkle(core::CurrentInstrumentModel)) return;
  const int type = core::MeasureConditions.MeasureType;
  gui::panels::LoadSamplePictures(pictures_[0], gui::panels::PictureSource::kTarget, core::CurrentWork, 0, type);
  const int step = core::CurrentHistoryStep;
  if (step >= 0)
    gui::panels::LoadSamplePictures(pictures_[1], gui::panels::PictureSource::kStep, core::CurrentWork, step, type);
  else
    gui::panels::LoadSamplePictures(pictures_[1], gui::panels::PictureSource::kCandidate, core::CurrentWork,
                                    std::max(core::CurrentOutput, 0), type);
}

bool SparklePageModel() { return instruments::IsTriEffect(core::CurrentInstrumentModel); }

void TouchJobScreen::OnLButtonUp(unsigned, ui::Point pt) {
  if (repeat_timer_ != 0) KillTimer(repeat_timer_);
  repeat_timer_ = 0;
  drag_ = -1;
  pressed_knob_ = -1;
  if (HitAt(pt) == kNoAction) return;
  ui::WaitCursor wait;
  released_at_ = pt;
  gui::PressArea(*this, tables_.hits, pt);
}

void TouchJobScreen::OnRowCell(int id) {
  if (state_.SlideRow(id - kRowCell, released_at_.x, 0.1, false, ThumbWidth())) {
    RefreshAmountTexts();
    PredictDisplayedFormulation();
    SendGuidanceStep(GuidanceStep());
    Invalidate(false);
  }
}

void TouchJobScreen::OnReadingArea() {
  if (!WorkInDbEdit()) ReadTrialColour();
}

// A job opened to edit its database formula changes its base paints too: only the step buttons
// rest in that mode.
void TouchJobScreen::OnNameColumn() { ChangeBasePaint(released_at_.y); }

void TouchJobScreen::OnStepTrack() { StepTrial(released_at_.x); }
void TouchJobScreen::OnViewStep(int id) { StepAmountView(id == kViewForward); }
void TouchJobScreen::OnTonerStep(int id) { StepTonerSwitch(id == kTonerForward); }

void TouchJobScreen::OnThicknessArea() {
  // The position is kept in form edit too; only simulation shows what it does.
  if (state_.TapThickness(released_at_.x, ThumbWidth())) {
    PredictDisplayedFormulation();
    Invalidate(false);
  }
}

void TouchJobScreen::OnTotalArea(int id) {
  if (tables_.total_tap) SlideTotal(id == kTopTotal ? 1 : 0, released_at_.x, 0.1, false);
}

void TouchJobScreen::OnPanelArea() {
  graph_page_ = graph_page_ == 0 ? 1 : 0;
  Invalidate(false);
}

void TouchJobScreen::OnLButtonDown(unsigned, ui::Point pt) {
  drag_ = -1;
  pressed_knob_ = -1;
  pressed_at_ = pt;
  const engine::JobLayout& l = *tables_.layout;
  const int thumb = ThumbWidth();
  for (std::size_t r = 0; r < tables_.row_cells.size(); ++r) {
    if (!tables_.row_cells[r].Contains(pt)) continue;
    if (pt.x < l.row_cell_left + thumb || pt.x > l.row_cell_right - thumb) {
      // An arrow end: the row steps while the finger stays down.
      repeat_timer_ = r + 1;
      repeat_x_ = pt.x;
      SetTimer(repeat_timer_, 200);
      return;
    }
    // A press on the knob, bounds exclusive, becomes its drag once a drag is detected; off it, a
    // total's knob over the cell may be pressed. Screen three's knob is the 16 pixels it is drawn
    // in; the work screen's the row's cell.
    const int x = RowThumbPosition(static_cast<int>(r));
    const int top = RowKnobY(1, static_cast<int>(r));
    const bool in_height = l.cans != 1 || (pt.y > top && pt.y < top + 16);
    if (pt.x > x && pt.x < x + thumb && in_height) {
      pressed_knob_ = static_cast<int>(r);
      return;
    }
    break;
  }
  for (std::size_t can = 0; can < tables_.total_tracks.size(); ++can) {
    if (!tables_.total_tracks[can].Contains(pt)) continue;
    if (pt.x < l.row_cell_left + thumb || pt.x > l.row_cell_right - thumb) {
      if (tables_.total_tap) return;  // a tap steps it on release
      repeat_timer_ = kTotalTimer + can;
      repeat_x_ = pt.x;
      SetTimer(repeat_timer_, 200);
      return;
    }
    // Grabbed where DrawFormulationPanel draws it, on the track (see there).
    const int x = state_.TotalThumbPosition(static_cast<int>(can), thumb);
    if (pt.x > x && pt.x < x + thumb) pressed_knob_ = kTotalDrag + static_cast<int>(can);
    return;
  }
}

void TouchJobScreen::OnMouseMove(unsigned, ui::Point pt) {
  if (pressed_knob_ >= 0 && ui::DragDetected(pressed_at_, pt)) {
    drag_ = pressed_knob_;
    pressed_knob_ = -1;
  }
  if (drag_ < 0) return;
  if (drag_ >= kTotalDrag) {
    SlideTotal(drag_ - kTotalDrag, pt.x, 0.1, true);
    return;
  }
  // Every panel follows the dragged amount, not only the table: the colour shown is the
  // colour of what the rows now hold.
  if (state_.SlideRow(drag_, pt.x, 0.1, true, ThumbWidth())) {
    RefreshAmountTexts();
    AfterEdit();
  }
}

void TouchJobScreen::OnTimer(std::uintptr_t id) {
  if (id >= kTotalTimer && id < kTotalTimer + tables_.total_tracks.size()) {
    SlideTotal(static_cast<int>(id - kTotalTimer), repeat_x_, 0.2, false);
    return;
  }
  if (id == 0 || id > tables_.row_cells.size()) return;
  // Each tick is predicted: the finger may leave the cell before it lets go, and no release
  // tap then follows to bring the colour up to date.
  if (state_.SlideRow(static_cast<int>(id) - 1, repeat_x_, 0.2, false, ThumbWidth())) {
    RefreshAmountTexts();
    AfterEdit();
  }
}

void TouchJobScreen::OnLButtonDblClk(unsigned, ui::Point pt) {
  if (pt.x < 336 || pt.x > 785 || pt.y < 74 || pt.y > 339) return;
  core::AppearanceRenderMode =
      core::AppearanceRenderMode >= 0 && core::AppearanceRenderMode < 2 ? core::AppearanceRenderMode + 1 : 0;
  // A whole repaint rather than a patch of the graph area: the patch reaches over the RESET
  // caption, and rewriting it only in some modes, in other words than the step bar's, would
  // leave the button blank or relabelled after a double-click.
  Invalidate(false);
}

void TouchJobScreen::OnKillFocusRow(int id) {
  if (!shown_) return;
  const auto& ids = tables_.row_edits;
  const int row = static_cast<int>(std::find(ids.begin(), ids.end(), id) - ids.begin());
  if (row >= static_cast<int>(tables_.row_cells.size()) || row >= static_cast<int>(state_.rows().rows().size())) return;
  bool open = true;
  if (const int step = core::CurrentHistoryStep; step >= 0 && step < core::kHistorySteps) {
    const core::HistoryRecord& h = core::HistoryTable[step];
    open = h.TrialKind != 2 && WeighState(h, 0) == 0 && WeighState(h, 1) == 0;
  }
  // A text that is no number is refused; the row shows its amount again. An emptied edit is
  // not refused: it is the amount cleared, 0 as typed.
  const engine::TouchRow& r = state_.rows().rows()[static_cast<std::size_t>(row)];
  const bool served = state_.view() == engine::AmountView::kActual || state_.view() == engine::AmountView::kAddition;
  const bool takes = r.colorant != -1 && open && state_.Editable() && served;
  const std::string typed = GetDlgItemText(id);
  if (takes && !core::TrimText(typed).empty() &&
      !TypedNumberTaken(typed, Format("%.1f", state_.rows().RowValue(row, state_.view())), ui::kAmountRange)) {
    RefreshAmountTexts();
    return;
  }
  // A typed amount is held to the can's maximum only once the first step came from a candidate,
  // also while the candidate is shown again.
  const bool from_candidate = core::HistoryTable[0].StepValue != -1;
  if (state_.TypeRowAmount(row, typed, open && state_.Editable(), from_candidate)) {
    PredictDisplayedFormulation();
    SendGuidanceStep(GuidanceStep());
    Invalidate(false);
    RefreshAmountTexts();
    return;
  }
  // An empty row and a locked step show their amount again; an amount within 0.06 g of the
  // row's, or typed in a view the edits do not serve, stays as typed.
  if (served && !takes) RefreshAmountTexts();
}

namespace {

// True where the target was taken; an unchanged or refused one leaves the screen as it is.
bool KillFocusTarget(TouchJobScreen& page, int can, const std::string& text, int edit) {
  core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  const bool two = page.Tables().layout->cans == 2;
  double& stored = two && can == 0 ? engine::BaseBatchSize(w) : engine::BatchSize(w);
  const std::string shown = Format("%.1f", engine::ShownTargetVolume(stored));
  if (!TypedNumberTaken(text, shown, ui::kAnyNumber)) {  // the target's own checks follow
    page.SetDlgItemText(edit, shown);
    return false;
  }
  engine::TargetVolumeEdit e;
  e.typed = platform::text::ParseNumber(text).value_or(0.0);
  e.stored = stored;
  e.append_mode = w.CorrectionType != 0;
  e.step = core::CurrentHistoryStep;
  if (page.Tables().kind == engine::JobScreen::kScreenThree) e.unchanged_within = 0.06;
  const unsigned code = core::SettingsBlock.WorkScreenBytes[two && can == 1 ? 4 : 3];
  e.first_batch = code != 0 ? engine::BatchSizeForCode(code) : 0.0;
  if (e.step >= 1) {
    core::HistoryRecord& h = core::HistoryTable[e.step];
    e.quantity_before = two && can == 0 ? engine::BaseWeightBeforeAdding(h) : engine::WeightBeforeAdding(h);
  }
  const engine::TargetVolumeCheck check = engine::CheckTargetVolume(e);
  if (check == engine::TargetVolumeCheck::kAccepted) {
    stored = e.typed;
    core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  } else if (check != engine::TargetVolumeCheck::kUnchanged) {
    // A target below what the can must hold is a notice; only a can of nothing is an error.
    TouchMessage(engine::TargetVolumeMessage(check, two ? can : 0, core::CurrentLanguage),
                 platform::prompt::MB_OK |
                     (check == engine::TargetVolumeCheck::kNotPositive ? platform::prompt::MB_ICONERROR
                                                                       : platform::prompt::MB_ICONINFORMATION));
  }
  // A target within the threshold of the stored one is the typed number reformatted; a refused
  // one brings the stored volume back.
  const double shown_now = check == engine::TargetVolumeCheck::kUnchanged ? e.typed : engine::ShownTargetVolume(stored);
  page.SetDlgItemText(edit, Format("%.1f", shown_now));
  return check == engine::TargetVolumeCheck::kAccepted;
}

}  // namespace

// Only a target taken shows the candidate again: the focus passes through the target edit on
// the way from the rows, which must not undo the amounts typed there.
void TouchJobScreen::OnKillFocusTarget() {
  if (!shown_) return;
  if (KillFocusTarget(*this, 0, GetDlgItemText(tables_.target_edits[0]), tables_.target_edits[0])) AfterTargetEdit();
}

void TouchJobScreen::OnKillFocusTopTarget() {
  if (!shown_ || tables_.target_edits[1] == 0) return;
  if (KillFocusTarget(*this, 1, GetDlgItemText(tables_.target_edits[1]), tables_.target_edits[1])) AfterTargetEdit();
}

void TouchJobScreen::AfterTargetEdit() {
  // A candidate starts its cans from the target, so it is shown again; a step keeps the
  // amounts on the screen and only takes the new ranges.
  if (core::CurrentHistoryStep == -1) {
    LoadStepIntoScreen();
  } else {
    SetJobOf(state_, tables_.layout->cans);
    RefreshAmountTexts();
  }
  Invalidate(false);
}

void TouchJobScreen::AfterEdit() {
  PredictDisplayedFormulation();
  SendGuidanceStep(GuidanceStep());
  Invalidate(false);
}

void TouchJobScreen::SlideTotal(int can, int x, double step, bool drag) {
  // What remained in the can is rescaled only in the append mode itself (1), not in the
  // initial-formula jobs (2) that also keep remains.
  const bool appending = core::WorkTable[core::CurrentWork].CorrectionType == 1;
  if (state_.SlideCanTotal(can, x, step, drag, ThumbWidth(), appending && StepOpen())) {
    RefreshAmountTexts();
    AfterEdit();
  }
}

void TouchJobScreen::KillFocusTotal(int can) {
  if (!shown_ || tables_.total_edits[can] == 0) return;
  const std::string typed = GetDlgItemText(tables_.total_edits[can]);
  // A text that is no number is refused where a total is taken.
  if (StepOpen() && state_.view() != engine::AmountView::kPerMille && state_.CanTotal(can) != 0 &&
      !TypedNumberTaken(typed, Format("%.1f", state_.CanTotal(can)), ui::kAnyNumber)) {  // held in its limits
    RefreshAmountTexts();
    return;
  }
  // A locked step's total returns to the kept one; a total that changes nothing (within
  // 0.06 g, per 1000, or a can of nothing) stays as typed. The per-1000 view has no total of
  // its own to put back, so there the typed text stays on a locked step too.
  if (state_.TypeCanTotal(can, typed, !StepOpen())) {
    AfterEdit();
  } else if (StepOpen() || state_.view() == engine::AmountView::kPerMille) {
    return;
  }
  RefreshAmountTexts();
}

void TouchJobScreen::OnKillFocusBaseTotal() { KillFocusTotal(0); }
void TouchJobScreen::OnKillFocusTopTotal() { KillFocusTotal(1); }

void TouchJobScreen::OnContextMenu(ui::Window, ui::Point pt) {
  ScreenToClient(&pt);
  if (pt.x < 796 || pt.x > 849) return;
  const int row = engine::ContextMenuRowAt(*tables_.layout, pt.y);
  const int language = Language();
  engine::RowDeletion verdict = state_.CheckRowDeletion(row);
  // Screen three keeps the base paints already in the can only in the append mode itself (1).
  if (verdict == engine::RowDeletion::kRefusedExisting && tables_.kind == engine::JobScreen::kScreenThree &&
      core::WorkTable[core::CurrentWork].CorrectionType != 1)
    verdict = engine::RowDeletion::kAsk;
  switch (verdict) {
    case engine::RowDeletion::kNothing:
      return;
    case engine::RowDeletion::kRefusedExisting:
    case engine::RowDeletion::kRefusedSlotCoat:
      Message(engine::RowDeletionRefusal(language), verdict == engine::RowDeletion::kRefusedSlotCoat);
      return;
    case engine::RowDeletion::kAsk:
      break;
  }
  const engine::TouchRow& r = state_.rows().rows()[static_cast<std::size_t>(row)];
  const std::string name = ColorantText(r.category, r.colorant);
  if (TouchMessage(
          Format(engine::RowDeletionQuestion(language, tables_.kind == engine::JobScreen::kWorkScreen), name.c_str()),
          platform::prompt::MB_YESNO | platform::prompt::MB_ICONQUESTION | platform::prompt::MB_DEFBUTTON2) !=
      platform::prompt::IDYES)
    return;
  state_.DeleteRow(row);
  RefreshAmountTexts();
  AfterEdit();
}

void TouchJobScreen::OnReset() {
  OnShowWindow(true, 0);
  Invalidate(false);
}

void TouchJobScreen::ToggleFormEdit() {
  state_.SetFormEdit(!state_.form_edit());
  Message(state_.form_edit() ? Text3{"Changed to EDIT MODE", "配合修正モードに変更されました",
                                     "Da thay doi che do de HIEU CHINH CONG THUC."}
                                   .Current()
                             : Text3{"Changed to SIMULATION MODE", "シミュレーションモードに変更されました",
                                     "Da thay doi thanh CHE DO MO PHONG"}
                                   .Current(),
          false);
  // The panels keep what they show until the next change is predicted.
  Invalidate(false);
}

void TouchJobScreen::StepAmountView(bool forward) {
  const int now = static_cast<int>(state_.view());
  const int next = forward ? now + 1 : now - 1;
  if (next < 0 || next > 3) return;
  if (state_.SetView(static_cast<engine::AmountView>(next))) {
    RefreshAmountTexts();
    Invalidate(false);
  }
}

void TouchJobScreen::StepTonerSwitch(bool forward) {
  if (!toner_offered_) return;
  // Forward turns the automatic add-on off, back on.
  if (forward == state_.automatic_add_on()) {
    state_.ToggleTonerSwitch();
    Invalidate(false);
  }
}

JobPrint TouchJobScreen::CollectPrint() const {
  core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  std::vector<gui::reports::TouchFormulaRow> rows;
  for (const engine::TouchRow& r : state_.rows().rows()) {
    gui::reports::TouchFormulaRow out;
    out.colorant = r.colorant;
    out.category = r.category;
    out.layer = r.can;
    out.amount = r.actual;
    if (r.colorant != -1) {
      out.name = ColorantText(r.category, r.colorant);
      // In Japanese the label would take the colorant's Japanese name; the colorant files keep
      // no such name (a main and an alternate name only), so every language takes the alternate.
      if (const int table = NameTable(r.category); table >= 0 && table < core::kColorantCategories)
        out.second_name = FieldText(core::ColorantAltName[table][r.colorant], 64);
    }
    rows.push_back(std::move(out));
  }
  // The candidate's texts in the language: the Japanese colour name, the comments of each can.
  const std::string(&candidate)[17] = core::HitDisplayRows[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
  JobPrint print;
  print.texts.paint_line = gui::reports::PaintLineText(core::DataFolder);
  const std::string maker = FieldText(JobCarMakerCode(w), sizeof JobCarMakerCode(w));
  print.texts.maker_name = maker.empty() ? std::string() : core::CarMakerName(maker, "");
  print.texts.colour_code = FieldText(JobColorCode(w), sizeof JobColorCode(w));
  print.texts.colour_name =
      kCandidateColourName.Current() ? candidate[6] : FieldText(JobColorName(w), sizeof JobColorName(w));
  // Screen three prints the job's person in charge; the work screen the person text it keeps,
  // which names the originator beside the person.
  print.texts.person = tables_.job_screen_kind == 0 ? FieldText(core::WorkPersonInCharge(core::CurrentWork), 32)
                                                    : FieldText(core::WorkPersonText(core::CurrentWork, 0), 32);
  const int layers = tables_.layout->cans;
  for (int layer = 0; layer < layers; ++layer) {
    gui::reports::PrintLayerPage page;
    page.prefix = layers == 1 ? "" : layer == 0 ? "(BASE)" : "(TOP)";
    page.unique_code = FieldText(JobUniqueCode(w), sizeof JobUniqueCode(w));
    page.comment = candidate[(layer == 0 ? kHitCommentRow : kHitTopCommentRow).Current()];
    // A layer page of the two-can screen holds up to 28 lines.
    page.lines = gui::reports::CollectFormulaLines(rows, {layers == 1 ? 20 : 28, layers == 1 ? -1 : layer});
    print.pages.push_back(std::move(page));
  }
  return print;
}

gui::reports::SheetTexts TouchJobScreen::CollectSheetTexts(const gui::reports::JobPrintTexts& job) const {
  gui::reports::SheetTexts texts;
  texts.job = job;
  texts.model =
      core::HitDisplayRows[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)][kHitModelRow.Current()];
  core::CoatTypeDisplayName(texts.coat_type);
  texts.one_can = tables_.layout->cans == 1;
  return texts;
}

void TouchJobScreen::OnPrintLabel() {
  JobPrint print = CollectPrint();
  for (gui::reports::PrintLayerPage& page : print.pages) gui::reports::ScaleToPerMille(page.lines);
  gui::reports::PrintJobLabel(print.texts, print.pages, core::TouchGeneration, Language(), gui::reports::LabelPaper());
}

void TouchJobScreen::OnPrintSheet() {
  JobPrint print = CollectPrint();
  const gui::reports::SheetTexts texts = CollectSheetTexts(print.texts);
  std::vector<gui::reports::SheetPage> pages;
  for (gui::reports::PrintLayerPage& page : print.pages) {
    gui::reports::SheetPage sheet;
    sheet.page = std::move(page);
    sheet.quantity = gui::reports::ScaleToPerMille(sheet.page.lines);
    pages.push_back(std::move(sheet));
  }
  gui::reports::PrintFormulationSheet(texts, pages, core::TouchGeneration, Language(), platform::print::PageSetup{});
}

const ui::MessageMap* TouchJobScreen::GetMessageMap() const {
  using M = ui::MessageMapOf<TouchJobScreen>;
  static const ui::MessageMap three(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&TouchJobScreen::OnPaint),
          M::ShowWindow(&TouchJobScreen::OnShowWindow),
          M::Mouse(ui::WM_LBUTTONUP, &TouchJobScreen::OnLButtonUp),
          M::Mouse(ui::WM_LBUTTONDOWN, &TouchJobScreen::OnLButtonDown),
          M::Mouse(ui::WM_MOUSEMOVE, &TouchJobScreen::OnMouseMove),
          M::Mouse(ui::WM_LBUTTONDBLCLK, &TouchJobScreen::OnLButtonDblClk),
          // The areas that write the step or the work are gated; the others (the calculation
          // press among them) run while busy.
          M::Gated(M::ClickedRange(kWeighing, kTopLeftOver, &TouchJobScreen::OnCanArea)),
          M::Gated(M::Clicked(kNameColumn, &TouchJobScreen::OnNameColumn)),
          M::Gated(M::Clicked(kStepTrack, &TouchJobScreen::OnStepTrack)),
          M::ClickedRange(kRowCell, kLastRowCell, &TouchJobScreen::OnRowCell),
          M::Clicked(kCalculation, &TouchJobScreen::OnCalculationButton),
          M::Clicked(kReading, &TouchJobScreen::OnReadingArea),
          M::Clicked(kHistory, &TouchJobScreen::OnHistoryArea),
          M::Clicked(kPrintLabel, &TouchJobScreen::OnPrintLabel),
          M::Clicked(kPrintSheet, &TouchJobScreen::OnPrintSheet),
          M::Clicked(kReset, &TouchJobScreen::OnReset),
          M::Clicked(kModeSwitch, &TouchJobScreen::ToggleFormEdit),
          M::ClickedRange(kViewBack, kViewForward, &TouchJobScreen::OnViewStep),
          M::ClickedRange(kTonerBack, kTonerForward, &TouchJobScreen::OnTonerStep),
          M::Clicked(kThickness, &TouchJobScreen::OnThicknessArea),
          M::ClickedRange(kBaseTotal, kTopTotal, &TouchJobScreen::OnTotalArea),
          M::Clicked(kPanelArea, &TouchJobScreen::OnPanelArea),
          M::Timer(&TouchJobScreen::OnTimer),
          // The row edits of both pages; an id of a row the page has not finds no row.
          M::Gated(M::CommandRange(ui::Notify::kKillFocus, 1000, 1006, &TouchJobScreen::OnKillFocusRow)),
          M::Gated(M::CommandRange(ui::Notify::kKillFocus, 1039, 1043, &TouchJobScreen::OnKillFocusRow)),
          M::Gated(M::CommandRange(ui::Notify::kKillFocus, 1935, 1940, &TouchJobScreen::OnKillFocusRow)),
          M::Gated(M::CommandRange(ui::Notify::kKillFocus, kWorkScreenRowEdits.front(), kWorkScreenRowEdits.back(),
                                   &TouchJobScreen::OnKillFocusRow)),
          M::Gated(M::KillFocus(kScreenThreeTables.target_edits[0], &TouchJobScreen::OnKillFocusTarget)),
          M::Gated(M::KillFocus(kWorkScreenTables.target_edits[0], &TouchJobScreen::OnKillFocusTarget)),
          M::Gated(M::KillFocus(kWorkScreenTables.target_edits[1], &TouchJobScreen::OnKillFocusTopTarget)),
          M::Gated(M::KillFocus(kScreenThreeTables.total_edits[0], &TouchJobScreen::OnKillFocusBaseTotal)),
          M::Gated(M::KillFocus(kWorkScreenTables.total_edits[0], &TouchJobScreen::OnKillFocusBaseTotal)),
          M::Gated(M::KillFocus(kWorkScreenTables.total_edits[1], &TouchJobScreen::OnKillFocusTopTotal)),
          M::Gated(M::ContextMenu(&TouchJobScreen::OnContextMenu)),
      });
  return &three;
}

}  // namespace app::touch
