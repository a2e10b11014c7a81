#include "app/editions/touch/touch_job_screen.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstring>
#include <thread>

#include "app/editions/touch/hrw_dialog05.h"
#include "app/editions/touch/hrw_history.h"
#include "app/editions/touch/hrw_master.h"
#include "app/editions/touch/hrw_measure.h"
#include "app/editions/touch/hrw_weighing.h"
#include "app/editions/touch/touch_instruments.h"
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
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/touch_state.h"
#include "core/data/touch_weighing_job.h"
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
#include "engine/recipe/touch_calculation.h"
#include "engine/recipe/touch_presets.h"
#include "engine/texture/texture_prediction.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/formula_text_painter.h"
#include "gui/measurement/open.h"
#include "gui/panels/touch_formula_table.h"
#include "gui/reports/touch_print.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/print/print_job.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace app::touch {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

// The rule of typed numbers for an edit about to be taken: a text left as `shown` stands; any
// other text that is no number of its `kind`, or none "%.1f" shows in the edit, is refused with
// the message (false).
bool TypedNumberTaken(const std::string& text, const std::string& shown, const ui::NumberRange& kind) {
  std::string typed = text;
  return ui::TakeTypedText(typed, shown, kind.Shown("%.1f"));
}

// The pause after a correction, before the add-on decision.
constexpr int kCorrectionPauseMs = 300;
constexpr int kCompletePauseMs = 500;

constexpr std::array<gui::ClickRect, 20> kScreenThreeCells = {{
    {1049, 77, 1139, 97},   {1049, 99, 1139, 119},  {1049, 121, 1139, 140}, {1049, 142, 1139, 162},
    {1049, 164, 1139, 184}, {1049, 186, 1139, 206}, {1049, 208, 1139, 228}, {1049, 230, 1139, 249},
    {1049, 251, 1139, 271}, {1049, 273, 1139, 293}, {1049, 295, 1139, 315}, {1049, 317, 1139, 337},
    {1049, 339, 1139, 358}, {1049, 360, 1139, 380}, {1049, 382, 1139, 402}, {1049, 404, 1139, 424},
    {1049, 426, 1139, 446}, {1049, 448, 1139, 467}, {1049, 469, 1139, 489}, {1049, 491, 1139, 513},
}};

constexpr std::array<gui::ClickRect, 28> kWorkScreenCells = {{
    {1050, 77, 1140, 95},   {1050, 97, 1140, 114},  {1050, 116, 1140, 134}, {1050, 136, 1140, 153},
    {1050, 155, 1140, 173}, {1050, 175, 1140, 192}, {1050, 194, 1140, 212}, {1050, 214, 1140, 232},
    {1050, 234, 1140, 251}, {1050, 253, 1140, 271}, {1050, 273, 1140, 290}, {1050, 292, 1140, 310},
    {1050, 312, 1140, 329}, {1050, 331, 1140, 351}, {1050, 354, 1140, 371}, {1050, 373, 1140, 391},
    {1050, 393, 1140, 410}, {1050, 412, 1140, 430}, {1050, 432, 1140, 449}, {1050, 451, 1140, 469},
    {1050, 471, 1140, 488}, {1050, 490, 1140, 507}, {1050, 509, 1140, 527}, {1050, 529, 1140, 546},
    {1050, 548, 1140, 566}, {1050, 568, 1140, 585}, {1050, 587, 1140, 605}, {1050, 607, 1140, 626},
}};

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
// The trend graph under the step bar (a tap on it opens the history) and the trial knob's row.
constexpr gfx::Rect kTrendFrame{35, 256, 289, 426};
constexpr int kTrialKnobY = 431;
// Screen three's one total stands after its caption right of the knobs; the work screen's two
// stand under the table's TOTAL lines, right of the left-over buttons, clear of the amount
// edits of each can's last row.
constexpr int kScreenThreeTotalCaptionY = 520;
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
                                         3000,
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
                                        3000,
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

namespace {

// The weigh state of a step's can: the (base or only) can in SideInt16[1], where the other
// editions keep their one "weighed" word, the top can in SideInt16[0].
std::int16_t& WeighState(core::HistoryRecord& h, int can) { return h.SideInt16[can == 0 ? 1 : 0]; }
int WeighState(const core::HistoryRecord& h, int can) { return h.SideInt16[can == 0 ? 1 : 0]; }

int Language() { return core::CurrentLanguage; }

// In append mode a can of the work screen is weighed, or final weighed, only before its trial
// colour is read and while it is neither weighed nor its remains weighed; empty when it may be.
std::string_view WorkScreenStepOrderRefusal(bool final_weighing, int trial_kind, int state) {
  const bool read = trial_kind == 2;
  if (read && state == 2)
    return (final_weighing
                ? Text3{"Actual color is already measured and the remains are already weighed. Please go "
                        "next step.",
                        "次の回に進んでから最終計量してください。", "Vui long can phan con lai trong buoc tiep theo."}
                : Text3{"Actual color is already measured and the remains are already weighed. Please go "
                        "next step.",
                        "次の回に進んでから計量してください。", "Can phan con thua trong buoc tiep theo."})
        .Current();
  if (read)
    return (final_weighing ? Text3{"Actual color is already measured. Please weigh the remains and go next step.",
                                   "残塗料計量し、次の回に進んでから最終計量してください。",
                                   "Hay can phan con lai va thuc hien buoc tiep theo."}
                           : Text3{"Actual color is already measured. Please weigh the remains and go next step.",
                                   "残塗料計量し、次の回に進んでから計量してください。",
                                   "Can phan con lai va tinh toan trong buoc tiep theo."})
        .Current();
  if (state == 2)
    return Text3{"The remains are already weighed. Please measure the actural color and go next step.",
                 final_weighing ? "現在色読み込みし、次の回に進んでから最終計量してください。"
                                : "現在色読み込みし、次の回に進んでから計量してください。",
                 "Vui long do mau thuc te va can trong buoc tiep theo."}
        .Current();
  if (state == 1)
    return Text3{"Already Weighed. Please measure the actural color and weigh the remains",
                 "既に計量（または最終計量）されています。現在色読み込みと残塗料計量をしてください。",
                 "Da can roi.Vui long do mau thuc te va can luong con lai trong buoc tiep theo."}
        .Current();
  return {};
}

}  // namespace

std::string_view WeighingOrderRefusal(bool final_weighing, bool append, int trial_kind, int weigh_state) {
  // A remade batch may be weighed again; an appended one in the order weigh, read, remains.
  if (!append) return {};
  const bool read = trial_kind == 2;
  const int row = read && weigh_state == 2 ? 0 : read ? 1 : weigh_state == 2 ? 2 : weigh_state == 1 ? 3 : -1;
  if (row < 0) return {};
  static constexpr Text3 kWeighing[4] = {
      {"Actual color is already measured and the remains are already weighed. Please go next step.",
       "次の回に進んでから計量してください。", "Can phan con thua trong buoc tiep theo."},
      {"Actual color is already measured. Please weigh the remains and go next step.",
       "残塗料計量し、次の回に進んでから計量してください。", "Can phan con lai va tinh toan trong buoc tiep theo."},
      {"The remains are already weighed. Please measure the actural color and go next step.",
       "現在色読み込みし、次の回に進んでから計量してください。",
       "Vui long do mau thuc te va can trong buoc tiep theo."},
      {"Already Weighed. Please measure the actural color and weigh the remains",
       "既に計量（または最終計量）されています。現在色読み込みと残塗料計量をしてください。",
       "Da can roi.Vui long do mau thuc te va can luong con lai trong buoc tiep theo."}};
  static constexpr Text3 kFinal[4] = {
      {kWeighing[0].english, "次の回に進んでから最終計量してください。",
       "Vui long can phan con lai trong buoc tiep theo."},
      {kWeighing[1].english, "残塗料計量し、次の回に進んでから最終計量してください。",
       "Hay can phan con lai va thuc hien buoc tiep theo."},
      {kWeighing[2].english, "現在色読み込みし、次の回に進んでから最終計量してください。",
       "Da can. Vui long do mau thuc te va can trong buoc tiep theo."},
      kWeighing[3]};
  // These texts follow the language code alone: English for every code but 5 and 12.
  return (final_weighing ? kFinal : kWeighing)[row].For(core::CurrentLanguage);
}

std::string_view RemainsRefusal(bool append, int step, int trial_kind, int weigh_state, double current_volume) {
  const std::string_view not_possible =
      Text3{"Can not perform this operation.", "その操作はできません。", "Cac hoat dong la khong the."}.Current();
  if (!append || step < 0 || trial_kind == 0) return not_possible;
  if (weigh_state == 0)
    return Text3{"Not weighed.", "計量されていません。計量または最終計量をしてください。", "Khong can."}.Current();
  // The remains become the next step's start weight, and step 9 has none after it.
  if (step >= core::kHistorySteps - 1)
    return Text3{"Cannot weigh the remains after 9 correction steps.", "修正9回以降は残塗料計量ができません。",
                 "Khong the can phan thua sau 9 buoc hieu chinh."}
        .Current();
  if (current_volume == 0)
    return Text3{"Current weight is Zero.", "現在量が計量されていません。", "Khong can."}.Current();
  return {};
}

namespace {

// What a can's first batch starts with: the target (remake) or the batch size of the
// settings' code, else the smallest batch of the target. The screen keeps it as a float, so a
// typed target such as 333.3 g starts the rows from its single-precision value.
double FirstQuantity(bool append, double target, int code) {
  if (!append) return static_cast<float>(target);
  return code != 0 ? static_cast<double>(engine::BatchSizeForCode(static_cast<unsigned>(code)))
                   : static_cast<float>(engine::MinimumBatchAmount(target));
}

std::string FieldText(const char* field, std::size_t width) { return std::string(field, ::strnlen(field, width)); }

// The job's coat type (or `coat` when given), mode and can targets as the rows' state takes them.
void SetJobOf(engine::TouchJobState& state, int cans, int coat = -1) {
  core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  const double top = engine::BatchSize(w), base = engine::BaseBatchSize(w);
  state.SetJob(coat != -1 ? coat : w.CoatType, w.CorrectionType != 0, cans == 2 ? base : top, cans == 2 ? top : 0);
}

// Additive rows hold materials of the flop-control list, under their names there.
int NameTable(int category) { return category == engine::kAdditiveRow ? core::kFlopControl : category; }

std::string ColorantText(int category, int id) {
  const int table = NameTable(category);
  if (id < 0 || id >= core::kColorantSlots || table < 0 || table >= core::kColorantCategories) return {};
  return FieldText(core::ColorantName[table][id], 64);
}

}  // namespace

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
                controls.push_back({tables.first_row_edit + static_cast<int>(r), ui::ControlKind::kEdit, "", 1148,
                                    cell.top, 84, cell.bottom - cell.top,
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
  const int language = core::CurrentLanguage;
  if (language != core::kLanguageEnglish && language != core::kLanguageJapanese &&
      language != core::kLanguageVietnamese)
    return;
  if (TouchMessage(Text3{"Please confirm change of the amount of components?", "変更された配合値を保存しますか？",
                         "Luu su thay doi cua so tien?"}
                       .For(language),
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

void TouchJobScreen::LoadStepIntoScreen() {
  core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  const bool append = w.CorrectionType != 0;
  const bool two = tables_.layout->cans == 2;
  const double top = engine::BatchSize(w);
  const double base = engine::BaseBatchSize(w);
  SetJobOf(state_, tables_.layout->cans);
  const int step = core::CurrentHistoryStep;
  engine::StepFormula formula, previous;
  engine::StepAdditions additions;
  engine::RowSource source;
  if (two) {
    source.first_quantity[0] = FirstQuantity(append, base, core::SettingsBlock.WorkScreenBytes[3]);
    source.first_quantity[1] = FirstQuantity(append, top, core::SettingsBlock.WorkScreenBytes[4]);
  } else {
    source.first_quantity[0] = FirstQuantity(append, top, core::SettingsBlock.WorkScreenBytes[3]);
  }
  if (step >= 0 && step < core::kHistorySteps) {
    core::HistoryRecord& h = core::HistoryTable[step];
    formula = StepFormulaOf(h);
    additions = StepAdditionsOf(h);
    source.formula = &formula;
    source.additions = &additions;
    source.step = step;
    if (step >= 1) {
      previous = StepFormulaOf(core::HistoryTable[step - 1]);
      source.previous = &previous;
    }
    // The only can, or the base can, then the top can.
    source.quantity[0] = two ? engine::BaseFinalWeight(h) : engine::FinalWeight(h);
    source.quantity_before[0] = two ? engine::BaseWeightBeforeAdding(h) : engine::WeightBeforeAdding(h);
    if (two) {
      source.quantity[1] = engine::FinalWeight(h);
      source.quantity_before[1] = engine::WeightBeforeAdding(h);
    }
    predicted_ = h.TrialSpectra;
    std::copy(std::begin(h.TextureValues), std::end(h.TextureValues), texture_.begin());
  } else {
    core::OutputRecord& o = core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
    // A candidate's rows follow its own coat type where it has one (a database hit's may not be
    // the job's); a calculated one has none and takes the job's.
    SetJobOf(state_, tables_.layout->cans, database::OutputCoatType(o));
    formula = StepFormulaOf(o);
    source.formula = &formula;
    predicted_ = o.PredictedSpectra;
    std::copy(std::begin(o.TextureValues), std::end(o.TextureValues), texture_.begin());
  }
  state_.ShowStep(step, source);
  SetJobOf(state_, tables_.layout->cans);  // the rows go back by the job's own coat type
  rows_at_load_ = state_.rows().rows();
  LoadPanelImages();
  RefreshAmountTexts();
}

void TouchJobScreen::RefreshAmountTexts() {
  const auto& rows = state_.rows().rows();
  // Only the latest step reached takes amounts, in the view its mode edits.
  const bool editable = state_.Editable();
  for (std::size_t r = 0; r < rows.size(); ++r) {
    const int id = tables_.first_row_edit + static_cast<int>(r);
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

void TouchJobScreen::SaveStepFromScreen(bool keep_appearance) {
  const int step = core::CurrentHistoryStep;
  const int coat = core::WorkTable[core::CurrentWork].CoatType;
  engine::StepFormula f;
  // The percentages are taken of the cans' totals as the rows now sum, a candidate's too.
  state_.rows().RefreshTotals();
  if (step >= 0 && step < core::kHistorySteps) {
    core::HistoryRecord& h = core::HistoryTable[step];
    engine::StepAdditions a = StepAdditionsOf(h);
    state_.rows().Store(coat, f, &a);
    StoreStepFormula(f, h);
    StoreStepAdditions(a, h);
    // The formula keeps the colour predicted for it; a read step keeps the colour measured.
    if (h.TrialKind != 2) {
      h.TrialSpectra = predicted_;
      if (!keep_appearance) std::copy(texture_.begin(), texture_.end(), std::begin(h.TextureValues));
    }
    // What each can holds goes with its proportions: a typed amount or can total is the
    // step's quantity.
    const engine::CanTotals& totals = state_.rows().totals();
    if (tables_.kind == engine::JobScreen::kWorkScreen) {
      engine::BaseFinalWeight(h) = totals.actual[0];
      engine::FinalWeight(h) = totals.actual[1];
      if (step != 0) {
        engine::BaseWeightBeforeAdding(h) = totals.remain[0];
        engine::WeightBeforeAdding(h) = totals.remain[1];
      }
    } else {
      engine::FinalWeight(h) = totals.actual[0];
      if (step != 0) engine::WeightBeforeAdding(h) = totals.remain[0];
    }
  } else if (core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount) {
    core::OutputRecord& o = core::OutputTable[core::CurrentOutput];
    state_.rows().Store(coat, f, nullptr);
    o.Formula = f.grouped;
    o.Slots = f.slots;
    std::copy(std::begin(f.additive_ids), std::end(f.additive_ids), o.ExtraIds);
    std::copy(std::begin(f.additives), std::end(f.additives), o.ExtraAmounts);
    o.PredictedSpectra = predicted_;
    if (!keep_appearance) std::copy(texture_.begin(), texture_.end(), std::begin(o.TextureValues));
  }
}

engine::TrialState TouchJobScreen::CurrentTrialState() const {
  engine::TrialState t;
  t.step = core::CurrentHistoryStep;
  if (t.step >= 0 && t.step < core::kHistorySteps) {
    const core::HistoryRecord& h = core::HistoryTable[t.step];
    t.kind = h.TrialKind;
    t.base_state = WeighState(h, 0);
    t.top_state = WeighState(h, 1);
  }
  t.unsaved_edits = HasUnsavedEdits();
  return t;
}

bool TouchJobScreen::HasUnsavedEdits() const {
  engine::JobStep first;
  const engine::JobStep* first_step = nullptr;
  if (core::CurrentHistoryStep >= 0) {
    const core::HistoryRecord& h = core::HistoryTable[0];
    first.kind = h.TrialKind;
    first.weigh_state[0] = WeighState(h, 0);
    first.weigh_state[1] = WeighState(h, 1);
    first_step = &first;
  }
  return engine::HasUnsavableBasePaintChange(core::CurrentHistoryStep, engine::BasePaintsChanged(state_.rows().rows()),
                                             first_step);
}

engine::GuidanceFlags TouchJobScreen::StepFlags() const {
  const int step = core::CurrentHistoryStep;
  engine::GuidanceFlags flags;
  // Typed amounts leave both calculating and weighing open; a base paint that cannot be kept
  // leaves only the weighing.
  flags.formula = HasUnsavedEdits();
  if (step >= 0 && step < core::kHistorySteps) {
    const core::HistoryRecord& h = core::HistoryTable[step];
    flags.formula = flags.formula || h.TrialKind >= 1;
    flags.read = h.TrialKind == 2;
    flags.base_state = WeighState(h, 0);
    flags.top_state = WeighState(h, 1);
  }
  return flags;
}

int TouchJobScreen::GuidanceStep() const {
  return engine::GuidanceStep(*tables_.layout, core::WorkTable[core::CurrentWork].CorrectionType != 0,
                              core::CurrentHistoryStep, StepFlags());
}

void TouchJobScreen::SendGuidanceStep(int step) {
  if (host_.guidance) host_.guidance(tables_.layout->guidance_set, step);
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
        t.swatch = gui::SwatchColours(row.category, row.colorant, 0)[1];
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

namespace {

// Screen three's knobs lie 22 pixels apart from y 80, a pixel higher from rows 3, 5 and 10 on;
// the work screen's on their rows.
int RowKnobY(int cans, int row) {
  if (cans == 2) return gui::panels::FormulaRowY(2, row);
  return 80 + 22 * row - (row >= 3 ? 1 : 0) - (row >= 5 ? 1 : 0) - (row >= 10 ? 1 : 0);
}

}  // namespace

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
                    : gui::ColorantLevelSpectra(r.category, r.colorant, 1);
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

bool TouchJobScreen::EvaluateJob(int kind) {
  ++evaluations_;
  const bool evaluated = database::EvaluateSlot(core::CurrentWork, kind) != 0;
  core::ReferenceCorrectionSwitch.store(evaluated ? 1 : 0);
  return evaluated;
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

bool SparklePageModel() { return instruments::IsTriEffect(core::CurrentInstrumentModel); }

void TouchJobScreen::OnLButtonUp(unsigned, ui::Point pt) {
  if (repeat_timer_ != 0) KillTimer(repeat_timer_);
  repeat_timer_ = 0;
  drag_ = -1;
  if (HitAt(pt) == kNoAction) return;
  ui::WaitCursor wait;
  released_at_ = pt;
  gui::PressArea(*this, tables_.hits, pt);
}

namespace {
bool WorkInDbEdit() { return core::WorkDbMode[static_cast<std::size_t>(core::CurrentWork)] == 2; }

// The grouped solid coat type of the layout table.
constexpr int SolidCoatType() {
  for (const core::CoatLayout& row : core::kCoatLayouts)
    if (row.form == core::CoatForm::kGrouped && row.family == core::CoatFamily::kSolid) return row.coat_type;
  return core::kCoatFree;
}
}  // namespace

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

void TouchJobScreen::OnCanArea(int id) {
  if (WorkInDbEdit()) return;
  const bool left_over = id == kLeftOver || id == kTopLeftOver;
  const int can = id == kTopWeighing || id == kTopFinalWeighing || id == kTopLeftOver ? 1 : 0;
  if (tables_.kind == engine::JobScreen::kWorkScreen && left_over) {
    WeighLeftOver(can);
    return;
  }
  WeighCan(can, id == kFinalWeighing || id == kTopFinalWeighing ? WeighStep::kFinal
                : left_over                                     ? WeighStep::kLeftOver
                                                                : WeighStep::kBatch);
}

void TouchJobScreen::OnHistoryArea() {
  const int before = core::CurrentHistoryStep;
  RunJobHistory(tables_.layout->cans == 2 ? 1 : 0);
  // A step deleted there moves the current step back, and the trend graph shows it.
  if (core::CurrentHistoryStep != before) {
    first_visible_ = std::max(core::CurrentHistoryStep - 3, 0);
    // The work screen's over-coat thickness starts again with another step; screen three's one
    // can neither shows nor applies it, so there this changes nothing.
    state_.ResetThickness();
  }
  LoadStepIntoScreen();
  // The appearance values are those of the formula on the table, whatever the step stored.
  PredictDisplayedFormulation(PredictionPart::kTexture, PredictionMode::kInEitherMode);
  // The band's prompt follows the step the history left current.
  SendGuidanceStep(GuidanceStep());
  Invalidate(false);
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
    // A grab of the thumb, bounds exclusive; off it, a total's thumb over the cell may be grabbed.
    // The cell's whole height is the finger's target, and the drag starts at once: a press that
    // never moves sends no move.
    const int x = RowThumbPosition(static_cast<int>(r));
    if (pt.x > x && pt.x < x + thumb) {
      drag_ = static_cast<int>(r);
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
    if (pt.x > x && pt.x < x + thumb) drag_ = kTotalDrag + static_cast<int>(can);
    return;
  }
}

void TouchJobScreen::OnMouseMove(unsigned, ui::Point pt) {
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
  const int row = id - tables_.first_row_edit;
  if (row < 0 || row >= static_cast<int>(state_.rows().rows().size())) return;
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

bool TouchJobScreen::StepOpen() const {
  const int step = core::CurrentHistoryStep;
  if (step < 0 || step >= core::kHistorySteps) return true;
  const core::HistoryRecord& h = core::HistoryTable[step];
  return h.TrialKind != 2 && WeighState(h, 0) < 1 && WeighState(h, 1) < 1;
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
  const int language = TouchLanguage(Language());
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

void TouchJobScreen::StepTrial(int x) {
  const int thumb = ThumbWidth();
  const engine::StepTrack track{35 + thumb, 291 - thumb, 7};
  const int from = core::CurrentHistoryStep;
  // Between the two arrows the track does nothing; an arrow that cannot move is refused.
  if (x >= track.left && x <= track.right) return;
  const engine::StepPosition to = engine::StepAfterTap(track, {from, first_visible_}, x);
  if (to.step < 0 || to.step >= core::kHistorySteps) return;
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  engine::JobStep from_step;
  if (from >= 0) {
    const core::HistoryRecord& h = core::HistoryTable[from];
    from_step.kind = h.TrialKind;
    from_step.weigh_state[0] = WeighState(h, 0);
    // One can has no top can to wait for.
    from_step.weigh_state[1] = tables_.layout->cans == 2 ? WeighState(h, 1) : WeighState(h, 0);
  }
  // Without a trial shown, trial 0 may still hold another candidate's batch: moving onto it is
  // a change of candidate.
  const int step_candidate = core::HistoryTable[0].StepValue;
  const auto refuse = [this] {
    Message(
        Text3{"Can not perform this operation.", "その操作は出来ません", "Can not perform this operation."}.Current(),
        true);
  };
  switch (engine::CheckStepMove(from, to.step, w.CorrectionType != 0, from >= 0 ? &from_step : nullptr, step_candidate,
                                core::CurrentOutput)) {
    case engine::StepMoveCheck::kRefused:
      return refuse();
    case engine::StepMoveCheck::kAskCandidateChange:
      // The question exists in the edition's three languages only; another one is refused, and
      // so is a No.
      if (const int l = core::CurrentLanguage;
          l != core::kLanguageEnglish && l != core::kLanguageJapanese && l != core::kLanguageVietnamese)
        return refuse();
      if (TouchMessage(Text3{"Are you sure (Do you agree change candidate No.) ?",
                             "検索候補が変更になります。よろしいですか？", "Thay doi CAND co duoc khong?"}
                           .Current(),
                       platform::prompt::MB_YESNO | platform::prompt::MB_ICONQUESTION |
                           platform::prompt::MB_DEFBUTTON2) != platform::prompt::IDYES)
        return refuse();
      break;
    case engine::StepMoveCheck::kAllowed:
      break;
  }
  // The table's edits stay with the step they were made on: reloading the next step would drop
  // them without a question.
  SaveStepFromScreen();
  const bool two = tables_.layout->cans == 2;
  const auto unweighed = [&](const core::HistoryRecord& h) {
    return WeighState(h, 0) == 0 && (!two || WeighState(h, 1) == 0);
  };
  const int candidate = std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1);
  if (from == -1 && unweighed(core::HistoryTable[0]) && HasSpectrum(core::OutputTable[candidate].PredictedSpectra)) {
    // The first step comes from the candidate, and says which one; a weighed first step keeps
    // what is in its cans.
    engine::JobStep first;
    int source = -1;
    engine::TakeOverCandidate(StepFormulaOf(core::OutputTable[candidate]), core::CurrentOutput, first, source);
    core::HistoryRecord& h0 = core::HistoryTable[0];
    StoreStepFormula(first.formula, h0);
    h0.StepValue = source;
    // The step's colour goes with the formula it now holds: a move evaluates nothing, so the
    // colour of the candidate it held before would otherwise be shown and stored for it.
    h0.TrialSpectra = core::OutputTable[candidate].PredictedSpectra;
  } else if (from >= 0 && to.step > from && core::HistoryTable[to.step].TrialKind < 1 &&
             unweighed(core::HistoryTable[to.step])) {
    // A correction not yet calculated nor weighed starts again from the step before it: a
    // weighed left-over already stored as its quantity before stays.
    core::HistoryRecord& prev = core::HistoryTable[to.step - 1];
    core::HistoryRecord& next = core::HistoryTable[to.step];
    engine::JobStep p, n;
    p.formula = StepFormulaOf(prev);
    p.quantity[0] = engine::FinalWeight(prev);
    p.quantity[1] = engine::BaseFinalWeight(prev);
    n.quantity_before[0] = engine::WeightBeforeAdding(next);
    n.quantity_before[1] = engine::BaseWeightBeforeAdding(next);
    engine::CarryForward(p, n);
    StoreStepFormula(n.formula, next);
    // The step is mixed in the cans of the step before.
    std::copy(std::begin(prev.CupGrams), std::end(prev.CupGrams), std::begin(next.CupGrams));
    next.TrialKind = n.kind;
    engine::WeightBeforeAdding(next) = n.quantity_before[0];
    engine::FinalWeight(next) = n.quantity[0];
    engine::OtherMaterialsWeight(next) = n.addition_total[0];
    if (two) {
      engine::BaseWeightBeforeAdding(next) = n.quantity_before[1];
      engine::BaseFinalWeight(next) = n.quantity[1];
      engine::BaseOtherMaterialsWeight(next) = n.addition_total[1];
    }
  }
  // A move writes no file: what it prepared is stored by the step that uses it, or when the
  // page is left with its edits kept.
  core::CurrentHistoryStep = to.step;
  first_visible_ = to.first_visible;
  LoadStepIntoScreen();
  state_.ResetView();
  RefreshAmountTexts();
  // The step shows the texture predicted for its formula, whatever the edit mode. A move
  // evaluates nothing: the next paint would write a fresh prediction over the colour the step
  // stored when it was calculated or weighed.
  PredictDisplayedFormulation(PredictionPart::kTexture, PredictionMode::kInEitherMode);
  SendGuidanceStep(GuidanceStep());
  Invalidate(false);
}

void TouchJobScreen::OnCalculationButton() {
  const int job = core::CurrentWork;
  core::WorkRecord& w = core::WorkTable[job];
  if (core::WorkDbMode[static_cast<std::size_t>(job)] == 2) return;
  const bool append = w.CorrectionType != 0;
  if (const auto refusal = engine::CalculationRefusal(tables_.kind, append, CurrentTrialState())) {
    Message(refusal->In(Language()), true);
    return;
  }
  // A solid CCM of screen 2 still running is stopped (by request, then joined), not calculated.
  // The rows are not written into the tables it owns meanwhile; they stay on the page, and the
  // next step stores them.
  if (core_.Calc().Active()) {
    if (repeat_timer_ != 0) KillTimer(repeat_timer_);
    repeat_timer_ = 0;
    core_.Calc().StopIfRunning();
    Invalidate(false);
    return;
  }
  if (core_.Gate().Busy()) return;  // only a running calculation is reached while busy
  // A candidate of an instrument with image data keeps its appearance values: they were
  // measured or came with the database hit, not predicted.
  SaveStepFromScreen(core::CurrentHistoryStep == -1 && instruments::DeliversSparkle(core::CurrentInstrumentModel));
  const bool two = tables_.layout->cans == 2;
  const StepCalculation calculation{
      job,
      std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1),
      tables_.kind,
      two,
      FirstQuantity(append, state_.TargetVolume(two ? 1 : 0), core::SettingsBlock.WorkScreenBytes[two ? 4 : 3]),
      state_.automatic_add_on(),
      two ? FirstQuantity(append, state_.TargetVolume(0), core::SettingsBlock.WorkScreenBytes[3]) : 0.0};
  // The work screen words these two in the edition's three languages only.
  const bool work_screen = tables_.kind == engine::JobScreen::kWorkScreen;
  const int language = core::CurrentLanguage;
  const bool worded = !work_screen || language == core::kLanguageEnglish || language == core::kLanguageJapanese ||
                      language == core::kLanguageVietnamese;
  switch (PrepareStepCalculation(calculation)) {
    case CalculationStart::kNotExecuted:
      if (worded)
        Message((work_screen ? Text3{"Search Operation not completed.", "検索が完了していません。",
                                     "Tim kiem khong duoc hoan thanh."}
                             : Text3{"VUV or CCM not executed.", "検索(CCM)が完了していません。",
                                     "Tim kiem (CCM) khong duoc hoan thanh."})
                    .Current(),
                false);
      return;
    case CalculationStart::kNoTarget:
      if (worded)
        Message(Text3{work_screen ? "Nothing Target Information." : "No Target Color Information.",
                      "目標色が設定されていません。", "Khong co mau dich."}
                    .Current(),
                false);
      return;
    case CalculationStart::kReady:
      break;
  }
  BusyGate::Hold hold(core_.Gate(), BusyActivity::kInWindowRun);
  StepCalculationView view;
  // The loaded formula's prediction stays with the screen rather than in the shared progress
  // block: the correction runs here, on the user-interface thread, and this screen's progress
  // panel is the only one that reads it.
  view.reference = [this](const engine::StepFormula& f) {
    PredictStep(f, panel_reference_);
    correcting_ = true;
  };
  view.progress = [this](int kind) {
    DrawProgress(kind, 0, 0);
    // COMPLETE stays on show a moment before the page redraws over it.
    if (kind == 1) std::this_thread::sleep_for(std::chrono::milliseconds(kCompletePauseMs));
  };
  view.show_try = [this](const engine::StepFormula& f, int cycle, int count) {
    PredictStep(f, try_spectra_);
    DrawProgress(3, cycle, count);
  };
  // The panel stands in the correction's first stage while the add-on's first tries are
  // optimised, and closes on the add-on's caption over the last try it scored.
  view.add_on_start = [this] { DrawProgress(0, 0, 0); };
  view.add_on_end = [this](const engine::StepFormula* last) {
    if (last != nullptr) PredictStep(*last, try_spectra_);
    DrawProgress(3, 0, 0);
  };
  // The corrected colour stays on show a moment before the add-on decides; the page is held
  // meanwhile, as the whole step holds it.
  view.pause = [] { std::this_thread::sleep_for(std::chrono::milliseconds(kCorrectionPauseMs)); };
  const engine::CorrectionStatus status = RunStepCalculation(calculation, view);
  correcting_ = false;
  if (status != engine::CorrectionStatus::kDone) {
    // A weight setting the correction cannot meet is a notice, not an error.
    Message(engine::CorrectionMessage(status, Language()), false);
    Invalidate(false);
    return;
  }
  LoadStepIntoScreen();
  // The panel shows the appearance of the corrected formula on the table: the step keeps its
  // texture values only where the texture kind asked for them, and would otherwise show those
  // of the formula before.
  PredictDisplayedFormulation(PredictionPart::kTexture, PredictionMode::kInEitherMode);
  state_.SetFormEdit(true);
  SendGuidanceStep(GuidanceStep());
  Invalidate(false);
}

void TouchJobScreen::ReadTrialColour() {
  const int job = core::CurrentWork;
  const core::WorkRecord& w = core::WorkTable[job];
  const int step = core::CurrentHistoryStep;
  // Without a step there must be a candidate to read the trial of, as for a weighing.
  if (step == -1 && core::CurrentOutput == -1) {
    Refuse({"Candidate selection was not completed.", "候補選択が完了していません。", "Chon CAND chua hoan thanh."});
    return;
  }
  if (step >= 1 && core::HistoryTable[step].TrialKind == 0) {
    Refuse({"Not used.", "現在のステップは未使用です。", "Khong su dung."});
    return;
  }
  if (w.CorrectionType != 0 && step > 0) {
    const core::HistoryRecord& h = core::HistoryTable[step];
    if (WeighState(h, 0) == 0 || (tables_.layout->cans == 2 && WeighState(h, 1) == 0)) {
      Refuse({"Not weighed yet", "塗料は計量されていません。", "Khong can."});
      return;
    }
  }
  // A calculation worker, the loader or a command still under way owns the work tables this
  // reading would write; the reading waits for it, as the gated weighing areas do.
  if (core_.Gate().Busy()) return;
  SaveStepFromScreen();
  const TouchMeasuring measuring = TouchInstrumentOf(core::CurrentInstrumentModel).measuring;
  const int candidate = std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1);
  // The measuring screen starts from the record shown, the trial or, before the first trial,
  // the candidate: its colour, image data and the name of its sample pictures.
  const bool from_step = step >= 0;
  const std::string picture_name =
      core::BuildSampleImagePath(core::kImageSourceWork, from_step ? 2 : 1, job, from_step ? step : candidate, 0, 0);
  core::ClearMeasurementResult();
  if (from_step) {
    core::HistoryRecord& shown = core::HistoryTable[step];
    ExchangeSampleMeasurement(1, shown.TrialSpectra, shown.ImageStats, shown.ImageValues, shown.TextureValues,
                              picture_name, 0);
  } else {
    core::OutputRecord& shown = core::OutputTable[candidate];
    ExchangeSampleMeasurement(1, shown.PredictedSpectra, shown.ImageStats, shown.ImageValues, shown.TextureValues,
                              picture_name, 0);
  }
  bool created = false;
  if (step == -1) {
    core::HistoryTable[0].TrialSpectra = core::OutputTable[candidate].PredictedSpectra;
    core::CurrentHistoryStep = 0;
    created = true;
  }
  // Without a measuring screen only a trial the reading starts takes the candidate's colour;
  // an existing trial keeps its state.
  int result = created ? ui::IDOK : ui::IDCANCEL;
  switch (measuring) {
    case TouchMeasuring::kSensorMemory:
      result = RunTouchMeasure(kMeasureHistoryStep, *this);
      break;
    case TouchMeasuring::kMeasureDialog:
      // The BYK mac i is read in the general measurement window.
      result = gui::measurement::RunMeasureDialog();
      break;
    case TouchMeasuring::kNone:
      break;
  }
  if (result != ui::IDOK) {
    if (created) {
      core::HistoryTable[0].TrialSpectra = {};
      core::CurrentHistoryStep = -1;
    }
    Invalidate(false);
    return;
  }
  const int now = core::CurrentHistoryStep;
  core::HistoryRecord& h0 = core::HistoryTable[0];
  const bool first_never_weighed = WeighState(h0, 0) == 0 && WeighState(h0, 1) == 0;
  if (h0.TrialKind == 0) {
    StoreStepFormula(StepFormulaOf(core::OutputTable[candidate]), h0);
    h0.StepValue = candidate;
  }
  // The first step's quantities are set again only where the reading made it or nothing was
  // weighed into it; a weighed first batch keeps what the scale said.
  if (created || first_never_weighed) {
    const bool append = w.CorrectionType != 0;
    const bool two = tables_.layout->cans == 2;
    // An appended job's first batch holds its first quantity, not the whole target.
    const double top =
        FirstQuantity(append, state_.TargetVolume(two ? 1 : 0), core::SettingsBlock.WorkScreenBytes[two ? 4 : 3]);
    engine::WeightBeforeAdding(h0) = append ? 0 : top;
    engine::FinalWeight(h0) = top;
    if (two) {
      const double base = FirstQuantity(append, state_.TargetVolume(0), core::SettingsBlock.WorkScreenBytes[3]);
      engine::BaseWeightBeforeAdding(h0) = append ? 0 : base;
      engine::BaseFinalWeight(h0) = base;
    }
  }
  core::HistoryRecord& h = core::HistoryTable[now];
  // The sensor-memory screen keeps the appearance values it read in the trial itself.
  if (measuring == TouchMeasuring::kSensorMemory)
    std::copy(std::begin(h.TextureValues), std::end(h.TextureValues), core::MeasurementResult.TextureValues.begin());
  ExchangeSampleMeasurement(1, h.TrialSpectra, h.ImageStats, h.ImageValues, h.TextureValues, picture_name, 1);
  StoreColourValues(h, w.TargetSpectra);
  h.TrialKind = 2;
  h.StepInt16 = 1;
  state_.SetFormEdit(true);
  core::AccessHistoryData(job, now, core::kHistoryWrite);
  // The reading may have given the first step its formula or quantities above: the file keeps
  // them too, not only the step that was read.
  if (now != 0) core::AccessHistoryData(job, 0, core::kHistoryWrite);
  LoadStepIntoScreen();
  pending_evaluation_ = 0;
  SendGuidanceStep(GuidanceStep());
  Invalidate(false);
}

void TouchJobScreen::WeighCan(int can, WeighStep what) {
  const int job = core::CurrentWork;
  core::WorkRecord& w = core::WorkTable[job];
  const bool two = tables_.layout->cans == 2;
  if (can >= tables_.layout->cans) return;
  int step = core::CurrentHistoryStep;
  const bool work_screen = tables_.kind == engine::JobScreen::kWorkScreen;
  const bool append = w.CorrectionType != 0;
  if (what == WeighStep::kLeftOver) {
    core::HistoryRecord* h = step >= 0 && step < core::kHistorySteps ? &core::HistoryTable[step] : nullptr;
    const std::string_view refusal =
        RemainsRefusal(append, step, h ? h->TrialKind : 0, h ? WeighState(*h, can) : 0,
                       h ? (two && can == 0 ? engine::BaseFinalWeight(*h) : engine::FinalWeight(*h)) : 0.0);
    if (!refusal.empty()) {
      Message(refusal, true);
      return;
    }
  }
  if (step == -1 && core::CurrentOutput == -1) {
    Message(Text3{"Candidate selection was not completed.", "候補選択が完了していません。",
                  work_screen ? "Viec chon CAND chua hoan thanh." : "Chon CAND chua hoan thanh."}
                .Current(),
            true);
    return;
  }
  if (work_screen && what != WeighStep::kLeftOver) {
    if (what == WeighStep::kFinal && state_.TargetVolume(can) == 0) {
      Message(
          Text3{"Target Volume is Zero. Please set Target Volume.", "目標量が設定されていません。設定してください。",
                can == 0 ? "Khoi luong muc tieu la Zero. Vui long dat Khoi luong Muc tieu."
                         : "Muc tieu chua duoc dat. Vui long dat muc tieu."}
              .Current(),
          true);
      return;
    }
    if (append && step >= 0) {
      const core::HistoryRecord& h = core::HistoryTable[step];
      const std::string_view refusal =
          WorkScreenStepOrderRefusal(what == WeighStep::kFinal, h.TrialKind, WeighState(h, can));
      if (!refusal.empty()) {
        Message(refusal, true);
        return;
      }
    }
  } else if (what == WeighStep::kFinal && state_.TargetVolume(can) == 0) {
    Message(Text3{"Target Volume is Zero. Please set Target Volume.", "目標量が設定されていません。設定してください。",
                  "Muc tieu chua duoc dat. Vui long dat muc tieu."}
                .Current(),
            true);
    return;
  } else if (step >= 0 && what != WeighStep::kLeftOver) {
    const core::HistoryRecord& h = core::HistoryTable[step];
    const std::string_view refusal =
        WeighingOrderRefusal(what == WeighStep::kFinal, append, h.TrialKind, WeighState(h, can));
    if (!refusal.empty()) {
      Message(refusal, true);
      return;
    }
  }
  // With the weighing simulation on, the optics are readied for the prediction and evaluation
  // that follow the weighing.
  const bool evaluate = core::SettingsBlock.IndicatorSetting == 0 && (work_screen || what != WeighStep::kLeftOver);
  // The work screen's final weighing of the base can readies them whatever the indicator.
  const bool final_base = work_screen && what == WeighStep::kFinal && can == 0;
  const auto ready_optics = [&] {
    if ((evaluate || final_base) && core::BaseDataReady.load() == 0) {
      engine::CalculateBaseData();
      core::BaseDataReady.store(1);
    }
  };
  // A final weighing readies them once the can's volume is checked: a can already over its
  // target is refused before any of that work.
  const bool ready_after_volume = what == WeighStep::kFinal;
  if (!ready_after_volume) ready_optics();
  SaveStepFromScreen();
  // Weighing a candidate makes the first step of it, which says which candidate it holds. Its
  // can starts empty: a final weighing of it weighs the whole recipe, rather than list the
  // target's grams as already in the can.
  const bool taken_over = step == -1;
  if (taken_over) {
    step = core::CurrentHistoryStep = 0;
    core::HistoryRecord& h0 = core::HistoryTable[0];
    const int candidate = std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1);
    StoreStepFormula(StepFormulaOf(core::OutputTable[candidate]), h0);
    h0.TrialSpectra = core::OutputTable[candidate].PredictedSpectra;
    std::memcpy(h0.ColourValues, core::OutputTable[candidate].ColourValues, sizeof h0.ColourValues);
    h0.StepValue = candidate;
    h0.TrialKind = 1;
    LoadStepIntoScreen();
    // An appended batch of the new first step is weighed from the can's first quantity, which
    // the step holds on file while the scale runs.
    if (work_screen && what == WeighStep::kBatch && append)
      (two && can == 0 ? engine::BaseFinalWeight(h0) : engine::FinalWeight(h0)) = state_.rows().totals().actual[can];
    // The work screen's final weighing of a candidate starts from a can that already holds the
    // can's first quantity.
    if (work_screen && what == WeighStep::kFinal) {
      const bool base = two && can == 0;
      (base ? engine::BaseFinalWeight(h0) : engine::FinalWeight(h0)) =
          FirstQuantity(append, base ? engine::BaseBatchSize(w) : engine::BatchSize(w),
                        core::SettingsBlock.WorkScreenBytes[two && can == 1 ? 4 : 3]);
    }
  }
  // The first step is on file before the scale opens, as a move onto it leaves it: the batch's,
  // and screen three's final weighing's (the work screen's is stored once its volume is checked).
  if (taken_over && (what == WeighStep::kBatch || !work_screen)) core::AccessHistoryData(job, 0, core::kHistoryWrite);
  // A candidate weighed for nothing is no step, nor one screen three refuses: its refusals
  // change nothing.
  const auto clear_takeover = [&] {
    if (!taken_over) return;
    core::ClearHistoryStep(core::HistoryTable[0]);
    core::AccessHistoryData(job, 0, core::kHistoryWrite);
    core::CurrentHistoryStep = -1;
  };
  const auto undo_takeover = [&] {
    clear_takeover();
    if (taken_over) LoadStepIntoScreen();
  };
  core::HistoryRecord& h = core::HistoryTable[step];
  double& quantity = two && can == 0 ? engine::BaseFinalWeight(h) : engine::FinalWeight(h);
  double& before = two && can == 0 ? engine::BaseWeightBeforeAdding(h) : engine::WeightBeforeAdding(h);
  const double target = state_.TargetVolume(can);
  // The can's rows as weighing lines. Screen three's table holds fifteen rows and takes a
  // formula's entries in order until they are filled; the save above rebuilt the formula from
  // those rows, so the entries past the fifteenth are no longer in it and there is nothing of
  // them to put on the scale.
  auto& rows = state_.rows().rows();
  const engine::CanTotals& totals = state_.rows().totals();
  std::vector<int> line_rows;
  std::vector<engine::CanLine> lines;
  // Screen three weighs what the formula holds; only a slot formula's batch lists its empty
  // base slots too. A solid's lines are all its rows, not its first flop control alone: its
  // formula may hold more (a correction or an edit puts them there), and leaving them off the
  // scale would weigh the can short of its formula. The work screen's batch weighs only what
  // the can's formula holds: an empty row would be a line of nothing to pour.
  const bool listed_empty =
      work_screen ? what != WeighStep::kBatch : what == WeighStep::kBatch && core::IsSlotCoatType(w.CoatType);
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (rows[r].colorant == -1 || rows[r].can != can) continue;
    // Of a slot formula's empty rows only the base slots are listed, not its additives.
    const bool empty_listed = listed_empty && (work_screen || rows[r].category != engine::kAdditiveRow);
    if (!empty_listed && rows[r].actual == 0) continue;
    engine::CanLine line;
    line.percent = totals.actual[can] > 0 ? rows[r].actual * 100.0 / totals.actual[can] : 0.0;
    line.previous_percent = totals.remain[can] > 0 ? rows[r].remain * 100.0 / totals.remain[can] : 0.0;
    line.addition = rows[r].addition;
    lines.push_back(line);
    line_rows.push_back(static_cast<int>(r));
    if (lines.size() == static_cast<std::size_t>(core::kWeighingPrimaries)) break;
  }
  engine::CanWeighing weighing;
  weighing.target_volume = target;
  weighing.quantity = quantity;
  weighing.quantity_before = before;
  weighing.addition_total = totals.addition[can];
  weighing.remake = !append;
  weighing.first_weighing = step == 0 && WeighState(h, can) == 0;
  // Only an appended correction that was calculated and not yet weighed has additions pending.
  weighing.pending = append && step >= 1 && h.TrialKind == 1 && WeighState(h, can) == 0;
  weighing.kind = what == WeighStep::kFinal ? engine::WeighKind::kFinal
                  : !append                 ? engine::WeighKind::kRemakeBatch
                  : step == 0               ? engine::WeighKind::kFirstBatch
                                            : engine::WeighKind::kCorrection;
  // An appended job's first batch is what its can shows: the first quantity or a typed total.
  if (weighing.kind == engine::WeighKind::kFirstBatch) weighing.quantity = totals.actual[can];
  const engine::WeighingPlan plan = engine::PlanCanWeighing(weighing, lines);
  // A can less than a thousandth of a gram over its target goes through, in either mode; the
  // work screen tells, rather than warns, that the can is full.
  if (what == WeighStep::kFinal && quantity - target >= 0.001) {
    Message(Text3{"Current Volume is bigger than Target Volume.",
                  "現在量が目標量を超えています。正しい値を設定してください。", "Khoi luong hien tai lon hon muc tieu."}
                .Current(),
            !work_screen);
    // On the work screen the candidate stays taken over, as a move onto the first step takes
    // it: the first step holds nothing but the candidate and its first quantity.
    if (work_screen && taken_over)
      core::AccessHistoryData(job, 0, core::kHistoryWrite);
    else
      undo_takeover();
    return;
  }
  if (ready_after_volume) ready_optics();
  // Screen three evaluates the job for the step it weighs (the first against its candidate)
  // before the scale opens, whose simulation predicts with what that found; again after a
  // cancelled batch, and before the weighed batch's colour is predicted.
  // The references need no target colour: a job without one is evaluated too, and keeps no
  // references of the job evaluated before it.
  const bool screen_three_evaluates = !work_screen && evaluate;
  const auto evaluate_step = [&] { EvaluateJob(core::CurrentHistoryStep <= 0 ? 5 : 0); };
  if (screen_three_evaluates) evaluate_step();
  // The work screen's final weighing evaluates the job for its step unmarked before the scale
  // opens, for either can; the base can then again as read (below).
  if (work_screen && what == WeighStep::kFinal && core::SettingsBlock.IndicatorSetting == 0) evaluate_step();
  // So does its top can's batch, whose simulation predicts with what that found; the base
  // can's batch is evaluated as read, below.
  const bool top_batch = work_screen && what == WeighStep::kBatch && can != 0;
  if (top_batch && core::SettingsBlock.IndicatorSetting == 0) evaluate_step();
  const bool base_batch_evaluates =
      work_screen && what == WeighStep::kBatch && can == 0 && core::SettingsBlock.IndicatorSetting == 0;
  // Each line is named by its place in its group of the formula; the work screen's final
  // weighing by its row of the can.
  const std::vector<int> positions = state_.rows().Positions(w.CoatType);
  core::TouchWeighingJobRecord& record = core::TouchWeighingJob;
  core::ClearTouchWeighingJob(record);
  record.mode = what == WeighStep::kLeftOver                      ? core::kWeighLeftOver
                : what == WeighStep::kFinal                       ? core::kWeighFinal
                : weighing.kind == engine::WeighKind::kCorrection ? core::kWeighCorrectionAdditions
                                                                  : core::kWeighFirstBatch;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const engine::TouchRow& r = rows[static_cast<std::size_t>(line_rows[i])];
    record.category[i] = r.category;
    record.colorantIndex[i] = r.colorant;
    record.layer[i] = can;
    record.sourceSlot[i] =
        work_screen && what != WeighStep::kBatch ? line_rows[i] : positions[static_cast<std::size_t>(line_rows[i])];
    // The remains are weighed against the recipe's share of what the can held, from an empty scale.
    record.target[i] = what == WeighStep::kLeftOver ? lines[i].percent * quantity / 100.0 : plan.targets[i];
    record.actual[i] = record.inCan[i] = what == WeighStep::kLeftOver ? 0.0 : plan.in_can[i];
    record.recipePercent[i] = lines[i].percent;
  }
  record.batchTotal = what == WeighStep::kLeftOver ? quantity : plan.batch;
  // The can's weight goes with the step, so a later weighing of the same can need not ask again.
  record.containerWeight = h.CupGrams[can];
  // Only the work screen's additions of a correction may be confirmed with nothing weighed:
  // the step then keeps what the can held before.
  record.allowZeroResult = work_screen && what == WeighStep::kBatch ? 1 : 0;
  // The base can of a three-coat or multi-layer job is a solid colour of its own: the weighing
  // screen and the evaluation it reads see the job as solid while the base is weighed, the
  // evaluation with the step taken as read.
  const int coat_type = w.CoatType;
  const bool base_can = work_screen && can == 0 && what != WeighStep::kLeftOver;
  if (base_can && (core::IsThreeCoat(coat_type) || core::IsThreeCoatVariant(coat_type))) w.CoatType = SolidCoatType();
  if (base_can && core::SettingsBlock.IndicatorSetting == 0) {
    const std::int32_t kind = h.TrialKind;
    h.TrialKind = 2;
    core::ReferenceCorrectionSwitch.store(database::EvaluateSlot(job, step < 1 ? 5 : 0) != 0 ? 1 : 0);
    h.TrialKind = kind;
  }
  const int answer = RunTouchWeighing(*this);
  if (answer != ui::IDOK) {
    clear_takeover();
    // A cancelled base weighing evaluates the job again as the weighing saw it, a solid base,
    // now with no step taken as read (a cancelled final weighing evaluates nothing).
    if (base_can && what == WeighStep::kBatch && core::SettingsBlock.IndicatorSetting == 0)
      core::ReferenceCorrectionSwitch.store(database::EvaluateSlot(job, core::CurrentHistoryStep < 1 ? 5 : 0) != 0 ? 1
                                                                                                                   : 0);
    w.CoatType = coat_type;
    if (taken_over) LoadStepIntoScreen();
    if (screen_three_evaluates && what == WeighStep::kBatch) evaluate_step();
    // The page shows the step as the cancel left it, a candidate given back among others.
    Invalidate(false);
    return;
  }
  w.CoatType = coat_type;
  if (base_can) core::AccessTargetData(job, core::kTargetWrite);
  if (what != WeighStep::kLeftOver) h.CupGrams[can] = record.containerWeight;

  if (what == WeighStep::kLeftOver) {
    // The paint left in the can is what the next correction starts from.
    WeighState(h, can) = 2;
    if (step + 1 < core::kHistorySteps) {
      core::HistoryRecord& next = core::HistoryTable[step + 1];
      (two && can == 0 ? engine::BaseWeightBeforeAdding(next) : engine::WeightBeforeAdding(next)) = record.batchTotal;
      core::AccessHistoryData(job, step + 1, core::kHistoryWrite);
    }
  } else {
    for (std::size_t i = 0; i < lines.size(); ++i) lines[i].weighed = record.actual[i];
    const double result = engine::ApplyCanWeighing(weighing, plan, lines);
    if (weighing.kind == engine::WeighKind::kCorrection) before = weighing.quantity_before;
    quantity = result;
    // The next step starts from what is now in the can, until its remains are weighed.
    if (step + 1 < core::kHistorySteps) {
      core::HistoryRecord& next = core::HistoryTable[step + 1];
      (two && can == 0 ? engine::BaseWeightBeforeAdding(next) : engine::WeightBeforeAdding(next)) = quantity;
      core::AccessHistoryData(job, step + 1, core::kHistoryWrite);
    }
    for (std::size_t i = 0; i < lines.size(); ++i) {
      engine::TouchRow& r = rows[static_cast<std::size_t>(line_rows[i])];
      r.actual = lines[i].percent * result / 100.0;
      if (weighing.kind == engine::WeighKind::kCorrection) r.addition = lines[i].addition;
    }
    state_.rows().RefreshTotals();
    WeighState(h, can) = what == WeighStep::kFinal ? 3 : 1;
    if (what == WeighStep::kBatch && !work_screen) {
      // Screen three stores the weighed formula, and the colour and appearance predicted for
      // it after the evaluation: the step on file is the step shown.
      if (screen_three_evaluates) evaluate_step();
      SaveStepFromScreen();
      // A two-coat formula weighed whole keeps its percentages to single precision.
      if (core::IsTwoCoat(coat_type) && weighing.kind != engine::WeighKind::kCorrection)
        for (double& a : h.Formula.Amounts) a = static_cast<float>(a);
      LoadStepIntoScreen();
      PredictDisplayedFormulation(PredictionPart::kAll, PredictionMode::kInEitherMode);
      // A read trial keeps the colour the instrument measured on its panel: a prediction for the
      // weighed amounts would overwrite a measurement, and the next reading replaces it anyway.
      if (h.TrialKind != 2) {
        h.TrialSpectra = predicted_;
        std::copy(texture_.begin(), texture_.end(), std::begin(h.TextureValues));
      }
    } else {
      // The work screen's weighed base batch is evaluated again as the job now stands (its own
      // coat type, the step not taken as read) before its colour is predicted and stored: the
      // references of the solid evaluation made for the scale would colour the stored step.
      if (base_batch_evaluates) evaluate_step();
      // A weighed batch takes the colour and appearance predicted for what was weighed. A final
      // weighing predicts nothing first: the save writes the weighed rows as the step's formula
      // and quantities, with the colour the step was given before the scale opened.
      if (what == WeighStep::kBatch) PredictDisplayedFormulation(PredictionPart::kAll, PredictionMode::kInEitherMode);
      SaveStepFromScreen();
    }
  }
  core::AccessHistoryData(job, step, core::kHistoryWrite);
  LoadStepIntoScreen();
  // Simulation shows the colour of what the can now holds; the step keeps the colour it stored.
  if (what != WeighStep::kBatch) PredictDisplayedFormulation();
  // The job is evaluated again only with the weighing simulation on (the first step against its
  // candidate); screen three's remains weighing changes no formula and evaluates nothing, its
  // batch was evaluated above. Screen three's final weighing is evaluated again too: its step's
  // predicted colour then follows the amounts the scale gave, not those planned before it. The
  // work screen's final weighing and top-can batch were evaluated before the scale, its base-can
  // batch after it; once more after the final one would give the step in memory another colour
  // than the one just stored for it.
  const bool evaluated = (what == WeighStep::kBatch && !work_screen) || (what == WeighStep::kFinal && work_screen) ||
                         top_batch || base_batch_evaluates;
  pending_evaluation_ = evaluate && !evaluated && HasSpectrum(w.TargetSpectra) ? (step <= 0 ? 5 : 0) : -1;
  SendGuidanceStep(GuidanceStep());
  Invalidate(false);
}

void TouchJobScreen::WeighLeftOver(int can) {
  const int job = core::CurrentWork;
  const int step = core::CurrentHistoryStep;
  const Text3 cannot{"Can not perform this operation.", "その操作はできません。", "Cac hoat dong la khong the."};
  if (core::WorkTable[job].CorrectionType == 0 || step < 0 || step >= core::kHistorySteps ||
      core::HistoryTable[step].TrialKind == 0) {
    Refuse(cannot);
    return;
  }
  core::HistoryRecord& h = core::HistoryTable[step];
  double& quantity = can == 0 ? engine::BaseFinalWeight(h) : engine::FinalWeight(h);
  if (WeighState(h, can) == 0) {
    Refuse({"Not weighed.", "計量されていません。計量または最終計量をしてください。", "Khong can."});
    return;
  }
  // There is no step after the ninth correction to carry the remains to.
  if (step >= core::kHistorySteps - 1) {
    Refuse({"Cannot weigh the remains after 9 correction steps.", "修正9回以降は残塗料計量ができません。",
            "Khong the can phan thua sau 9 buoc hieu chinh."});
    return;
  }
  if (quantity == 0) {
    Refuse({"Current weight is Zero.", "現在量が計量されていません。", "Trong luong hien tai bang knong."});
    return;
  }
  SaveStepFromScreen();
  // The can's lines in the step's proportions of what the can holds: the weighing screen
  // shares the weighed remains over them.
  core::TouchWeighingJobRecord& record = core::TouchWeighingJob;
  core::ClearTouchWeighingJob(record);
  record.batchTotal = quantity;
  // Each line is named by its place in its group of the step's formula; a row the formula does
  // not hold (a coat type the can does not weigh) gives no line. The one-can layout weighs a
  // solid's rows, as its batch weighing does, so a solid's remains are weighed by its lines too.
  const auto& rows = state_.rows().rows();
  const std::vector<int> positions = state_.rows().Positions(core::WorkTable[job].CoatType);
  const double can_total = state_.rows().totals().actual[can];
  int line = 0;
  for (std::size_t r = 0; r < rows.size() && line < core::kWeighingPrimaries; ++r) {
    if (rows[r].colorant == -1 || rows[r].can != can || rows[r].actual == 0 || !(can_total > 0)) continue;
    if (positions[r] < 0) continue;
    record.category[line] = rows[r].category;
    record.colorantIndex[line] = rows[r].colorant;
    record.layer[line] = can;
    record.sourceSlot[line] = positions[r];
    record.target[line] = rows[r].actual * 100.0 / can_total * record.batchTotal / 100.0;
    ++line;
  }
  record.mode = core::kWeighLeftOver;
  record.containerWeight = h.CupGrams[can];  // the remains are weighed in the can weighed before
  if (RunTouchWeighing(*this) != ui::IDOK) {
    Invalidate(false);
    return;
  }
  core::HistoryRecord& next = core::HistoryTable[step + 1];
  (can == 0 ? engine::BaseWeightBeforeAdding(next) : engine::WeightBeforeAdding(next)) = record.batchTotal;
  core::AccessHistoryData(job, step + 1, core::kHistoryWrite);
  WeighState(h, can) = 2;
  core::AccessHistoryData(job, step, core::kHistoryWrite);
  LoadStepIntoScreen();
  // Form edit, where a reading leaves the screen, keeps showing the colour that was read.
  PredictDisplayedFormulation();
  SendGuidanceStep(GuidanceStep());
  Invalidate(false);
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
  const bool japanese = Language() == core::kLanguageJapanese;
  const std::string(&candidate)[17] = core::HitDisplayRows[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)];
  JobPrint print;
  print.texts.paint_line = gui::reports::PaintLineText(core::DataFolder);
  const std::string maker = FieldText(JobCarMakerCode(w), sizeof JobCarMakerCode(w));
  print.texts.maker_name = maker.empty() ? std::string() : core::CarMakerName(maker, "");
  print.texts.colour_code = FieldText(JobColorCode(w), sizeof JobColorCode(w));
  print.texts.colour_name = japanese ? candidate[6] : FieldText(JobColorName(w), sizeof JobColorName(w));
  // Screen three prints the job's person in charge; the work screen the person text it keeps,
  // which names the originator beside the person.
  print.texts.person = tables_.job_screen_kind == 0 ? FieldText(core::WorkPersonInCharge(core::CurrentWork), 32)
                                                    : FieldText(core::WorkPersonText(core::CurrentWork, 0), 32);
  const int layers = tables_.layout->cans;
  for (int layer = 0; layer < layers; ++layer) {
    gui::reports::PrintLayerPage page;
    page.prefix = layers == 1 ? "" : layer == 0 ? "(BASE)" : "(TOP)";
    page.unique_code = FieldText(JobUniqueCode(w), sizeof JobUniqueCode(w));
    page.comment = candidate[layer == 0 ? (japanese ? 13 : 14) : (japanese ? 15 : 16)];
    // A layer page of the two-can screen holds up to 28 lines.
    page.lines = gui::reports::CollectFormulaLines(rows, {layers == 1 ? 20 : 28, layers == 1 ? -1 : layer});
    print.pages.push_back(std::move(page));
  }
  return print;
}

gui::reports::SheetTexts TouchJobScreen::CollectSheetTexts(const gui::reports::JobPrintTexts& job) const {
  gui::reports::SheetTexts texts;
  texts.job = job;
  const bool japanese = Language() == core::kLanguageJapanese;
  texts.model = core::HitDisplayRows[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)][japanese ? 8 : 9];
  core::CoatTypeDisplayName(texts.coat_type);
  texts.japanese_face = japanese;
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

void TouchJobScreen::ChangeBasePaint(int y) {
  // Screen three's rows lie on its table's pitch, with no gap between them: the same rows its
  // context menu finds.
  const int row =
      tables_.layout->cans == 2 ? engine::BasePaintRowAt(y, false) : engine::ContextMenuRowAt(*tables_.layout, y);
  auto& rows = state_.rows().rows();
  if (row < 0 || row >= static_cast<int>(rows.size())) return;
  // Base paints change where amounts may be edited: the view and step that take edits.
  if (!state_.Editable()) return;
  const int step = core::CurrentHistoryStep;
  // A correction is added to the paint in the can: what is already in it stays.
  if (core::WorkTable[core::CurrentWork].CorrectionType == 1 && step > 0 &&
      rows[static_cast<std::size_t>(row)].colorant_at_load != -1) {
    Message(
        Text3{"Cannot change the existed primary color!", "既存の原色は変更できない", "Khong the thay doi son hien co!"}
            .Current(),
        false);
    return;
  }
  // The picker is not told the row: it lists every base paint, and the row is this page's. A
  // cancelled picker leaves everything as it was but the row remembered.
  base_paint_row_ = row;
  core::MasterPickerArgs.Kind = 5;
  HRW_Master picker;
  if (picker.DoModal() != ui::IDOK) return;
  engine::TouchRow& r = rows[static_cast<std::size_t>(row)];
  const engine::TouchRow before = r;
  r.category = core::MasterPickerArgs.PickedKind;
  // An entry without a name is no base paint; a replaced one hands its amounts on.
  const int picked = core::MasterPickerArgs.PickedNumber;
  r.colorant = ColorantText(r.category, picked).empty() ? -1 : picked;
  // Other materials of the additive kinds go into the formula's additives. The kind is the
  // colorant table's material type (the attribute record's), which the data model keeps apart
  // from the flop-control role that the refits read; the simulation and correction windows
  // test the same field.
  if (r.category == core::kFlopControl && r.colorant != -1) {
    const int material = core::ColorantType[core::kFlopControl][r.colorant];
    if (material == 3 || material == 5) r.category = 4;
  }
  const engine::BasePaintCheck check =
      engine::CheckBasePaintRow(core::WorkTable[core::CurrentWork].CoatType, rows, row);
  if (check != engine::BasePaintCheck::kAccepted) {
    r = before;
    Message(engine::BasePaintCheckMessage(check, Language(), tables_.kind == engine::JobScreen::kWorkScreen), true);
    return;
  }
  if (r.colorant == -1) r.actual = 0;
  state_.rows().RefreshTotals();
  RefreshAmountTexts();
  AfterEdit();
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
          M::Gated(M::CommandRange(ui::Notify::kKillFocus, kScreenThreeTables.first_row_edit,
                                   kScreenThreeTables.first_row_edit + static_cast<int>(kWorkScreenCells.size()) - 1,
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
