#include "app/editions/eight_language/rd_window.h"

#include <algorithm>
#include <span>

#include "app/editions/eight_language/rd_manual_mode.h"
#include "app/editions/eight_language/rd_policy.h"
#include "app/editions/eight_language/rd_window_shared.h"
#include "app/mainwindow/tools/copy_to.h"
#include "app/mainwindow/tools/history_tool.h"
#include "app/mainwindow/tools/measure_take.h"
#include "app/mainwindow/tools/re_input_flow.h"
#include "app/mainwindow/tools/set_components.h"
#include "app/mainwindow/tools/shown_material.h"
#include "app/mainwindow/tools/tool_dialogs.h"
#include "app/mainwindow/work_context.h"
#include "core/data/edition.h"
#include "core/data/records/cost_files.h"
#include "core/data/records/master_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/dialog_words.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/state/report_type.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "database/exchange/formula_exchange.h"
#include "database/store/trial_fields.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/recipe/job_fields.h"
#include "gui/candidates/open.h"
#include "gui/colordiff/open.h"
#include "gui/conditions/open.h"
#include "gui/config/open.h"
#include "gui/database/open.h"
#include "gui/graphs/edition_graph_window.h"
#include "gui/pickers/open.h"
#include "gui/pickers/work_deletion.h"
#include "gui/primarydata/open.h"
#include "gui/readings/open.h"
#include "gui/splash/open.h"
#include "gui/tolerance/open.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/gfx/resources.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/window.h"

namespace app {

namespace gfx = platform::gfx;
namespace ui = platform::ui;
namespace id = rd_ids;
using platform::text::Format;
using rd::HistoryView;
using rd::kBackground;
using rd::kFolder;
using rd::PaintLine;
using rd::Policy;
using rd::SolidPaintLine;
using rd::Text;
using rd::Work;
using rd::X;
using rd::Y;
using ui::ControlKind;

namespace {

constexpr std::uint32_t kPx = ui::kPixels;
constexpr std::uint32_t kHide = ui::kHidden | kPx;
constexpr ui::ControlTemplate C(int ctl, ControlKind kind, std::string_view text, int x, int y, int w, int h,
                                std::uint32_t style, std::uint32_t flags) {
  // The far edges are mapped as the dialog manager maps them, not the sizes.
  return {ctl, kind, text, X(x), Y(y), X(x + w) - X(x), Y(y + h) - Y(y), style, 0, flags};
}
constexpr ui::ControlTemplate Hidden(int ctl, std::string_view text) {
  return {ctl, ControlKind::kButton, text, 0, 0, 10, 10, 0, 0, kHide};
}

constexpr ui::ControlTemplate kControls[] = {
    C(id::kPageFrame, ControlKind::kFrame, "", 0, 0, 4, 1, 0, kPx),
    C(id::kFormulaPanel, ControlKind::kFrame, "", 467, 45, 168, 161, 0, kPx),
    C(id::kDifferencePanel, ControlKind::kFrame, "", 4, 77, 202, 153, 0, kPx),
    C(id::kSpectralGraph, ControlKind::kFrame, "", 328, 205, 100, 84, 0, kPx),
    C(id::kTrendGraph, ControlKind::kFrame, "", 218, 78, 218, 123, 0, kPx),
    C(id::kJudgement, ControlKind::kFrame, "", 237, 212, 88, 77, 0, kPx),
    C(id::kTotalsPanel, ControlKind::kFrame, "", 580, 206, 55, 35, 0, kPx),
    C(id::kNamesPanel, ControlKind::kFrame, "", 541, 248, 91, 51, 0, kPx),
    C(id::kDifferenceGraph, ControlKind::kFrame, "", 197, 9, 9, 9, 0, kHide),
    C(id::kFirstLamp, ControlKind::kFrame, "", 488, 311, 4, 22, 0, kHide),
    C(id::kFirstLamp + 1, ControlKind::kFrame, "", 495, 311, 4, 22, 0, kHide),
    C(id::kFirstLamp + 2, ControlKind::kFrame, "", 159, 338, 7, 7, 0, kHide),
    C(id::kFirstLamp + 3, ControlKind::kFrame, "", 167, 338, 7, 7, 0, kHide),
    C(id::kFirstLamp + 4, ControlKind::kFrame, "", 502, 311, 4, 22, 0, kHide),
    C(id::kWorkName, ControlKind::kEdit, "", 76, 58, 95, 12, ui::ES_READONLY, kPx),
    C(id::kBatchQuantity, ControlKind::kEdit, "", 567, 329, 57, 12, ui::WS_TABSTOP, kPx),
    C(id::kBinder, ControlKind::kEdit, "", 567, 311, 57, 12, ui::WS_TABSTOP, kPx),
    C(id::kCarMaker, ControlKind::kComboBox, "", 350, 6, 83, 72, ui::CBS_DROPDOWN, kPx),
    C(id::kColourCode, ControlKind::kComboBox, "", 350, 22, 83, 72, ui::CBS_DROPDOWN, kPx),
    // A list without an edit field: the paint system is the selection's index, and a typed name
    // would select none of them.
    C(id::kPaintType, ControlKind::kComboBox, "", 201, 19, 69, 44, ui::CBS_DROPDOWNLIST, kPx),
    C(id::kDataFolder, ControlKind::kEdit, "", 0, 0, 10, 10, 0, kHide),
    C(id::kColorantTotal, ControlKind::kEdit, "", 0, 0, 10, 10, 0, kHide),
    C(id::kHidingPower, ControlKind::kEdit, "", 0, 0, 10, 10, 0, kHide),
    C(id::kThickness, ControlKind::kEdit, "", 0, 0, 10, 10, 0, kHide),
    C(id::kWorkNumberLabel, ControlKind::kStatic, "", 0, 0, 10, 10, 0, kHide),
    C(id::kFirstLabel, ControlKind::kStatic, "", 0, 0, 10, 10, 0, kHide),
    C(id::kSecondLabel, ControlKind::kStatic, "", 0, 0, 10, 10, 0, kHide),
    C(id::kThirdKey, ControlKind::kComboBox, "", 0, 0, 10, 10, ui::CBS_DROPDOWN, kHide),
    C(id::kFourthKey, ControlKind::kComboBox, "", 0, 0, 10, 10, ui::CBS_DROPDOWN, kHide),
    Hidden(id::kCorrection, "CORRECTION"),
    Hidden(id::kExit, "Exit"),
    Hidden(id::kPrevWork, "<"),
    Hidden(id::kNextWork, ">"),
    Hidden(id::kPrevCandidate, "<"),
    Hidden(id::kNextCandidate, ">"),
    Hidden(id::kPrevTrial, "<"),
    Hidden(id::kNextTrial, ">"),
    Hidden(id::kSearch, "SEARCH"),
    Hidden(id::kPrint, "PRT"),
    Hidden(id::kColorDifference, "Color Difference"),
    Hidden(id::kPaintTypeButton, "Paint Type"),
    Hidden(id::kSimulation3, "Simulation 3"),
    Hidden(id::kSearchCor, "SEARCH COR"),
    Hidden(id::kTwoCoatCcm, "2 Coat CCM"),
    Hidden(id::kThreeCoatCcm, "3 Coat CCM"),
    Hidden(id::kSolidCcm, "SOLID CCM"),
    Hidden(id::kPrimaryData, "Primary Data"),
    Hidden(id::kSetComponents, "Set Components"),
    Hidden(id::kMeasureTarget, "MEAS TG"),
    Hidden(id::kMeasureTrial, "MEAS TRL"),
    Hidden(id::kSubstrate, "Substrate"),
    Hidden(id::kWorkNumber, "RD_NUMBER_"),
    Hidden(id::kDeleteWork, "DELETE"),
    Hidden(id::kReinput, "REINPUT"),
    Hidden(id::kGraphSimulation, "Simulation"),
    Hidden(id::kManualSimulation, "SIMULATION"),
    Hidden(id::kSetMode, "Set Mode"),
    Hidden(id::kCandidate, "CANDIDATE"),
    Hidden(id::kDatabase, "DB"),
    Hidden(id::kIlluminant, "Illuminant"),
    Hidden(id::kHistory, "RD_HISTORY_"),
    Hidden(id::kTolerance, "Tolerance"),
    Hidden(id::kManual, "Manual"),
    Hidden(id::kBrdf, "BRDF"),
    Hidden(id::kConfiguration, "Configration"),
    Hidden(id::kAccuracy, "Accuracy"),
    Hidden(id::kCopyTo, "Copy  To"),
};
constexpr ui::DialogTemplate kTemplate{
    kRdWindowId, "",  X(635), Y(346), "Arial", 11, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_MINIMIZEBOX,
    kControls,   true};

// The plant's page picture exists in English and Korean.
constexpr core::LocalText kPlantPage{.english = "MAIN PAGE2_ENG.BMP", .korean = "MAIN PAGE2_KOR.BMP"};

}  // namespace

int RdCoatKind(int edition, int coat_type, int batch_method) {
  const std::span<const rd::RdCoatKindRow> kinds = rd::RdPolicyFor(edition).coat_kinds;
  // A kind of correction type 0 is known by its coat type alone.
  for (std::size_t k = 1; k < kinds.size(); ++k)
    if (kinds[k].coat_type == coat_type && (kinds[k].correction_type == 0 || kinds[k].correction_type == batch_method))
      return static_cast<int>(k);
  // The kind is not kept beside the coat type, so no work has a kind outside the table: a coat
  // type the edition has no kind for (a work from another edition's folder) is shown as 2C,
  // where leaving the panels alone would show the previous work's formula under this one.
  return 0;
}

int RdJudgement(bool measured, bool solid, double worst) {
  if (!measured) return 0;
  const double good = solid ? 0.5 : 1.0, similar = solid ? 1.0 : 1.5;
  return worst < good ? 1 : worst < similar ? 2 : 3;
}

std::string RdJudgementBitmap(int judgement, int language) {
  static constexpr const char* kWords[4] = {"SIMULATION RESULT", "GOOD", "SIMILAR", "BAD"};
  return std::string(kFolder) + kWords[std::clamp(judgement, 0, 3)] + "_" + core::LanguagePictureSuffix(language) +
         ".BMP";
}

COrbanthDlgRD::Hooks COrbanthDlgRD::DefaultHooks() {
  Hooks h;
  h.startup = [] { gui::splash::RunEightLanguageSplash(); };
  h.measure_compact = &gui::readings::RunCompactMeasureEightLanguage;
  h.measure_full = &RunMeasurementDialog;
  h.maker_pairs = [] { return LoadMakerKeyPairs(3, 2, core::kDbMasterEntries); };
  return h;
}

COrbanthDlgRD::COrbanthDlgRD(ui::Window parent, Hooks hooks)
    : Dialog(kTemplate, parent),
      hooks_(std::move(hooks)),
      core_(*this, {kRdWorkPolicy,
                    hooks_.preparations.grouped
                        ? hooks_.preparations
                        : rd::RdPreparations([this](const calc::WorkingFormula& f,
                                                    std::string_view title) { DrawStageFormula(f, title, 1, 1); },
                                             [this] { ReloadCurrentWork(); },
                                             [this] {
                                               colorant_total_ =
                                                   Format("%6.2f", engine::JobRatioPercent(core::WorkTable[Work()]));
                                               UpdateData(false);
                                             }),
                    hooks_.engine, kRdTimerPeriods}) {}

COrbanthDlgRD::~COrbanthDlgRD() {
  if (search_active_) {
    hooks_.engine.request_stop();
    hooks_.engine.join();
  }
}

void COrbanthDlgRD::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, id::kWorkName, work_name_);
  ui::DDX_Text(dx, id::kColorantTotal, colorant_total_);
  ui::DDX_Text(dx, id::kBatchQuantity, batch_quantity_);
  ui::DDX_Text(dx, id::kHidingPower, hiding_power_);
  ui::DDX_Text(dx, id::kThickness, thickness_);
  ui::DDX_Text(dx, id::kBinder, binder_);
  ui::DDX_Text(dx, id::kDataFolder, data_folder_);
  ui::DDX_Text(dx, id::kWorkNumberLabel, work_number_);
  ui::DDX_Text(dx, id::kFirstLabel, label_1001_);
  ui::DDX_Text(dx, id::kSecondLabel, label_1053_);
}

bool COrbanthDlgRD::OnInitDialog() {
  Dialog::OnInitDialog();
  if (const auto icon = gfx::LoadResource(kRdWindowIcon)) SetIcon(*icon, true);
  background_ = gfx::Brush::Solid(kBackground);
  if (hooks_.startup) hooks_.startup();
  for (int g = 0; g < 10; ++g) geometry_shown_[static_cast<std::size_t>(g)] = g == 1 || g == 3 ? 0 : 1;
  ui::ComboBox paint(GetDlgItem(id::kPaintType));
  paint.ResetContent();
  for (const rd::RdPaintLine& line : Policy().paint_lines) paint.AddString(line.name);
  paint.SetCurSel(core::CurrentPaintSystem);
  // The cost files give the cost line its prices; a missing file reports itself.
  core::AccessCostData(core::kCostRead);
  core::DeltaEVariant = 3;
  if (Policy().plant_face) {
    for (int ctl : {id::kBinder, id::kCarMaker, id::kColourCode}) GetDlgItem(ctl).ShowWindow(ui::SW_HIDE);
  }
  if (SolidPaintLine())
    for (core::WorkRecord& w : core::WorkTable) w.CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kSolid);
  core::PrimaryDataCheckActive.store(0);
  // The last run's kind, which only the poll of a followed run may still need.
  if (!gate_.Busy()) core::CalcLaunchMode = core::kLaunchFormulation;
  // The edition's lists take the Hangul list font, whatever the settings hold.
  core::CurrentCharacterSet = 1;
  core::TextureKind = 0;
  core::DifferencePlotMode = 0;
  LoadBitmaps();
  data_folder_ = core::DataFolder;
  // Makers in text 4, their colour codes in text 2: 1,000 makers and 3,000 codes of a maker.
  maker_table_ = hooks_.maker_pairs ? hooks_.maker_pairs() : std::vector<MakerKeyPair>{};
  FillCarMakerCombos(0);
  ReloadCurrentWork();
  // After the load: the buttons follow the step it settles on, which is capped at the last
  // step the window pages to, not the last step the work holds.
  UpdateTrialButtons();
  return true;
}

void COrbanthDlgRD::LoadBitmaps() {
  const int language = core::CurrentLanguage;
  const std::string page =
      std::string(kFolder) + (Policy().plant_face
                                  ? std::string(kPlantPage.For(language))
                                  : "MAIN PAGE_" + std::string(core::LanguagePictureSuffix(language)) + "_COLOR.BMP");
  auto load = [](gfx::Image& image, const std::string& path) {
    if (!image.Load(platform::fs::HostPath(path))) image = gfx::Image{};
  };
  load(images_[3], page);
  for (int j = 0; j < 4; ++j) load(images_[static_cast<std::size_t>(4 + j)], RdJudgementBitmap(j, language));
  load(images_[9], std::string(kFolder) + "CORRECTION_MODE_BUTTON.BMP");
  load(images_[10], std::string(kFolder) + "SCALE_ICON BUTTON.BMP");
}

bool COrbanthDlgRD::PreTranslateMessage(ui::Msg& msg) {
  // Enter would press the hidden button 1. Esc is the dialog's cancel, button 2: it closes the
  // window as Exit does, refused while the window is busy.
  if (msg.message == ui::WM_KEYDOWN && msg.wParam == ui::VK_RETURN) return true;
  return Dialog::PreTranslateMessage(msg);
}

gfx::Brush COrbanthDlgRD::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  const gfx::Brush standard = Dialog::OnCtlColor(dc, wnd, ctl_color);
  if (ctl_color == ui::CTLCOLOR_DLG) return background_;
  if (ctl_color == ui::CTLCOLOR_EDIT || ctl_color == ui::CTLCOLOR_LISTBOX || ctl_color == ui::CTLCOLOR_SCROLLBAR) {
    dc.SetBkMode(gfx::TRANSPARENT);
    dc.SetTextColor(gfx::RGB(255, 255, 255));
    return background_;
  }
  if (ctl_color == ui::CTLCOLOR_STATIC) {
    dc.SetBkMode(gfx::TRANSPARENT);
    // Past the first statics of the first showing the panels are drawn once more over them:
    // one update is scheduled, once, since a paint from here would ask for the colours again
    // and every later invalidation repaints the panels anyway.
    if (++static_colour_requests_ > 7 && !update_scheduled_) {
      update_scheduled_ = true;
      Invalidate(false);
    }
  }
  return standard;
}

std::string COrbanthDlgRD::Caption() const {
  const auto caption = Policy().caption;
  return caption ? caption(core::WorkTable[Work()], core::CurrentLanguage) : std::string();
}

// --- painting

void COrbanthDlgRD::OnPaint() {
  ui::PaintDC paint(*this);
  // The dialog data stay where they are (see DrawFormulaPanel): taking a half-typed weight into
  // its member would make its kill-focus drop it.
  SetWindowText(Caption());
  DrawPageBitmaps(paint);
  if (core_.Calc().Active()) {
    // The worker writes the candidates the other panels show: they are drawn again once the
    // run has ended, not from records being written.
    DrawProgress();
    DrawBusyIndicator();
  } else {
    RedrawAllPanels();
    DrawCoatTypeBitmap();  // last, over the top of the formula panel
  }
}

int COrbanthDlgRD::CcmSelection() const { return core::WorkTable[Work()].CcmSelection; }

// --- EditionHooks

void COrbanthDlgRD::ShowMessage(std::string_view text) { MessageBox(text); }

void COrbanthDlgRD::ReloadCurrentWork() {
  core_.Work().Reload();
  core_.Work().PickShownStep();
  core::WorkRecord& w = core::WorkTable[Work()];
  if (StepSourceCandidate(core::HistoryTable[0]) == -1)
    core::CurrentOutput = std::clamp(w.SelectedOutput, 0, core::kOutputCount - 1);
  if (engine::BatchSize(w) == 0.0) engine::BatchSize(w) = 100.0;  // an unset batch shows in percent
  if (engine::JobRatioPercent(w) == 0.0)
    engine::JobRatioPercent(w) = gui::pickers::DefaultColorantTotal(core::EditionCode, core::CurrentPaintSystem);
  if (SolidPaintLine()) w.CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kSolid);
  samples_.LoadAll();
  ShowWork();
}

void COrbanthDlgRD::ShowWork() {
  core::WorkRecord& w = core::WorkTable[Work()];
  work_name_ = Text(w.Name);
  batch_quantity_ = Format("%7.2f", engine::BatchSize(w));
  binder_ = PaintLine().no_binder ? std::string() : Format("%7.2f", 100.0 - engine::JobRatioPercent(w));
  colorant_total_ = Format("%6.2f", engine::JobRatioPercent(w));
  hiding_power_ = Format("%6.2f", w.HidingPowerValue);
  thickness_ = Format("%6.2f", w.JobFloats5240[0]);
  SelectWorkCarMaker(Work());
  ui::ComboBox(GetDlgItem(id::kCarMaker)).SetCurSel(maker_index_ + 1);
  ui::ComboBox(GetDlgItem(id::kColourCode)).SetCurSel(code_index_ + 1);
  UpdateData(false);
}

void COrbanthDlgRD::OnTimer(std::uintptr_t timer) {
  if (timer == kRdPollTimer && search_active_)
    PollSearch();
  else if (timer == kRdPollTimer && !core_.OnPollTimer())
    KillTimer(kRdPollTimer);  // nothing launched polls
  Dialog::OnTimer(timer);
}

// --- the click dispatcher

void COrbanthDlgRD::OnLButtonUp(unsigned /*flags*/, ui::Point pt) { gui::PressArea(*this, areas_, pt); }

// --- commands

void COrbanthDlgRD::OnDatabase() {
  if (gui::database::RunDatabaseControlEightLanguage(*this) == ui::IDOK) {
    GetDlgItem(id::kPrevTrial).EnableWindow(core::CurrentHistoryStep >= 0);
    // An entry loaded into the work brings its own pictures.
    samples_.LoadAll();
  }
  Invalidate();
}

void COrbanthDlgRD::OnCandidate() {
  core::CandidateDialogMode = 0;  // History leaves the list in its history mode
  gui::candidates::RunCandidateEightLanguage();
  Invalidate();
}

void COrbanthDlgRD::OnReinput() {
  const int work = Work();
  const int t = core::CurrentHistoryStep;
  if (t >= core::kHistorySteps || (t < 0 && (core::CurrentOutput < 0 || core::CurrentOutput >= core::kOutputCount)))
    return;  // nothing is shown
  core::ClearReinputExchange();
  core::ClearReinputSlotExchange();
  core::ReinputExchange.mark = t;
  core::ReinputExchange.candidate = core::CurrentOutput;
  const ReinputOutcome out = ReInputShown(work, kEditionReinputDialogs);
  if (out.ok && out.reentered && t >= 0) samples_.Load(1);  // the view moved back a step
  RedrawAllPanels();
  if (!out.ok) return;
  // The colour-material totals of the new formula, to two decimals as the field shows them.
  core::WorkRecord& w = core::WorkTable[work];
  double sums[2];
  ShownColourTotals(w.CoatType, sums);
  database::WorkLayerTotal1(w) = platform::text::LeadingDouble(Format("%6.2f", sums[0]));
  database::WorkLayerTotal2(w) = platform::text::LeadingDouble(Format("%6.2f", sums[1]));
  core::AccessTargetData(work, core::kTargetWrite);
  ShowWork();
}

void COrbanthDlgRD::OnSetMode() {
  int answer = ui::IDCANCEL;
  if (Policy().correction_mode_dialog == rd::RdCorrectionModeDialog::kFirst) {
    answer = gui::config::RunCorrectionMode(*this);
  } else if (Policy().correction_mode_dialog == rd::RdCorrectionModeDialog::kSecond) {
    answer = gui::config::RunCorrectionModeSecond(*this);
  }
  if (answer == ui::IDOK) core::AccessTargetData(Work(), core::kTargetWrite);
  Invalidate();
}

void COrbanthDlgRD::OnExit() { OnCancel(); }

void COrbanthDlgRD::OnConfiguration() {
  const int language = core::CurrentLanguage, model = core::CurrentInstrumentModel;
  gui::conditions::RunOption(*this);
  if (language != core::CurrentLanguage) {
    // The judgement pictures are the language's too: reloading the page picture alone would
    // leave them in the old language until the next start.
    LoadBitmaps();
    Invalidate();
  }
  if (model == core::CurrentInstrumentModel) return;
  const int m = core::CurrentInstrumentModel;
  if (instruments::DeliversSparkle(m)) {  // their work data carry images
    core::MeasureConditions.MeasureType = 3;
    ReloadCurrentWork();  // all of the work's data read again
    Invalidate();
  } else if (instruments::IsThreeAngleModel(m)) {  // no images
    core::MeasureConditions.MeasureType = 0;
  }
}

void COrbanthDlgRD::OnPrimaryData() {
  // The editor reloads the primary data and clears the base data after itself.
  gui::primarydata::RunLockedPrimaryDataEditor(*this);
}

void COrbanthDlgRD::OnSetComponents() {
  RunSetComponents(Work(), core::CurrentHistoryStep,
                   {.image_counts_as_target = true, .evaluate_trials = true, .texture_kind_by_spectrum = true},
                   [this] { MessageBox("Nothing Target Information."); });
}

void COrbanthDlgRD::OnIlluminant() { EditIlluminant(); }

void COrbanthDlgRD::OnHistory() {
  OnHistoryCommand(Work(), HistoryList::kEightLanguage);
  RedrawAllPanels();
}

void COrbanthDlgRD::OnTolerance() { gui::tolerance::EditWorkTolerance(Work()); }

// The shown formula as a CG material over the measured bands; the first image angle's first
// band value carries the sample's first image value.
void COrbanthDlgRD::OnBrdf() {
  ExportShownMaterial(core::CurrentHistoryStep, core::CurrentOutput,
                      std::clamp(core::MeasureConditions.BandCount, 0, 31), 0);
}

// Compares the target with the measured trial of the shown step; without one there is nothing
// to compare. The check opens over this window.
void COrbanthDlgRD::OnAccuracy() {
  if (!HistoryView() || core::HistoryTable[core::CurrentHistoryStep].TrialKind != 2) return;
  gui::primarydata::FillAccuracyFromWork();
  gui::primarydata::RunAccuracyCheck(*this);
}

void COrbanthDlgRD::OnCopyTo() {
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  const std::optional<int> destination = gui::pickers::RunMasterPickerEightLanguage(*this) == ui::IDOK
                                             ? std::optional<int>(core::MasterPickerArgs.PickedNumber)
                                             : std::nullopt;
  // A failed copy ends with its message and leaves the buttons as they are.
  if (AskAndCopyWork(*this, Work(), destination, {.say_completed = true}) == CopyToOutcome::kFailed) return;
  UpdateTrialButtons();
}

void COrbanthDlgRD::ToggleCoatKind() {
  if (core::CurrentHistoryStep > 0) return;
  const rd::RdEditionPolicy& policy = Policy();
  if (!policy.coat_kind_region) return;
  const int work = Work();
  core::WorkRecord& w = core::WorkTable[work];
  const int kinds = static_cast<int>(policy.coat_kinds.size());
  int next = (RdCoatKind(core::EditionCode, w.CoatType, w.CorrectionType) + 1) % kinds;
  if (PaintLine().keeps_solid)
    for (int k = 0; k < kinds; ++k)
      if (core::IsSolid(policy.coat_kinds[static_cast<std::size_t>(k)].coat_type)) next = k;
  w.CoatType = policy.coat_kinds[static_cast<std::size_t>(next)].coat_type;
  w.CorrectionType = policy.coat_kinds[static_cast<std::size_t>(next)].correction_type;
  w.AppendMode = 0;
  core::AccessTargetData(work, core::kTargetWrite);
  Invalidate();
}

void COrbanthDlgRD::ImportFormulaCsv() {
  const std::optional<std::string> path =
      platform::prompt::PickFile({.initial_folder = std::string(database::kFormulaCsvInFolder),
                                  .initial_name = "*.csv",
                                  .default_extension = "csv"});
  if (!path) return;
  const database::FormulaCsvImportResult r = database::ImportFormulaCsvFile(Work(), *path);
  for (const std::string& m : r.messages) MessageBox(m);
  if (r.imported) {
    ShowWork();
    UpdateTrialButtons();
  }
  Invalidate();
}

void COrbanthDlgRD::ExportCcmCsv() {
  for (const std::string& m : database::ExportFormulaCsvFile(Work())) MessageBox(m);
}

void COrbanthDlgRD::ToggleDifferenceView() {
  if (core::IsSolid(core::WorkTable[Work()].CoatType)) return;
  // The enlarged window flips the same word, so both show the same plane.
  core::DifferencePlotMode = core::DifferencePlotMode == 0 ? 1 : 0;
  RedrawAllPanels();
}

void COrbanthDlgRD::OnColorDifference() {
  // This window resets the print layout once more after its second drawing, where its own
  // steps put it.
  gui::colordiff::OpenFromMainWindow([this] { DrawFormulaPanel(); },
                                     [this] {
                                       DrawFormulaPanel();
                                       core::ReportType = core::kFormulaReport;
                                     });
}

void COrbanthDlgRD::OnLButtonDblClk(unsigned flags, ui::Point pt) {
  if (pt.x >= 457 && pt.x <= 865 && pt.y >= 290 && pt.y <= 422) ShowEnlargedGraph();
  Dialog::OnLButtonDblClk(flags, pt);
}

void COrbanthDlgRD::ShowEnlargedGraph() {
  gui::graphs::CRdmExGraph graph;
  graph.DoModal();
}

const ui::MessageMap* COrbanthDlgRD::GetMessageMap() const {
  using M = ui::MessageMapOf<COrbanthDlgRD>;
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&COrbanthDlgRD::OnPaint),
          M::Gated(M::Clicked(id::kExit, &COrbanthDlgRD::OnExit)),
          // The calculation area reaches a running worker to stop it.
          M::Clicked(id::kCorrection, &COrbanthDlgRD::RequestCalculation),
          M::Gated(M::Clicked(id::kCoatKind, &COrbanthDlgRD::ToggleCoatKind)),
          M::Gated(M::Clicked(id::kImportCsv, &COrbanthDlgRD::ImportFormulaCsv)),
          M::Gated(M::Clicked(id::kExportCsv, &COrbanthDlgRD::ExportCcmCsv)),
          M::Gated(M::Clicked(id::kWeighFirst, &COrbanthDlgRD::OnWeighFirst)),
          M::Gated(M::Clicked(id::kWeighSecond, &COrbanthDlgRD::OnWeighSecond)),
          M::Gated(M::Clicked(id::kDifferenceView, &COrbanthDlgRD::ToggleDifferenceView)),
          M::Gated(M::Clicked(id::kPrevWork, &COrbanthDlgRD::OnPrevWork)),
          M::Gated(M::Clicked(id::kNextWork, &COrbanthDlgRD::OnNextWork)),
          M::Gated(M::Clicked(id::kPrevCandidate, &COrbanthDlgRD::OnPrevCandidate)),
          M::Gated(M::Clicked(id::kNextCandidate, &COrbanthDlgRD::OnNextCandidate)),
          M::Gated(M::Clicked(id::kPrevTrial, &COrbanthDlgRD::OnPrevTrial)),
          M::Gated(M::Clicked(id::kNextTrial, &COrbanthDlgRD::OnNextTrial)),
          M::Gated(M::Clicked(id::kSearch, &COrbanthDlgRD::OnSearch)),
          M::Gated(M::Clicked(id::kPrint, &COrbanthDlgRD::OnPrintOut)),
          M::Gated(M::Clicked(id::kSearchCor, &COrbanthDlgRD::OnSearchCor)),
          M::Clicked(id::kTwoCoatCcm, &COrbanthDlgRD::OnTwoCoatCcm),
          M::Clicked(id::kThreeCoatCcm, &COrbanthDlgRD::OnThreeCoatCcm),
          M::Clicked(id::kSolidCcm, &COrbanthDlgRD::OnSolidCcm),
          M::Timer(&COrbanthDlgRD::OnTimer),
          M::Gated(M::KillFocus(id::kBatchQuantity, &COrbanthDlgRD::OnKillFocusBatchQuantity)),
          M::Gated(M::KillFocus(id::kWorkName, &COrbanthDlgRD::OnKillFocusWorkName)),
          M::Gated(M::KillFocus(id::kColorantTotal, &COrbanthDlgRD::OnKillFocusColorMaterial)),
          M::Gated(M::KillFocus(id::kHidingPower, &COrbanthDlgRD::OnKillFocusHidingPower)),
          M::Gated(M::KillFocus(id::kThickness, &COrbanthDlgRD::OnKillFocusThickness)),
          M::Gated(M::KillFocus(id::kBinder, &COrbanthDlgRD::OnKillFocusColorMaterialRest)),
          M::KillFocus(id::kDataFolder, &COrbanthDlgRD::OnKillFocusDataFolder),
          M::Gated(M::SelChange(id::kCarMaker, &COrbanthDlgRD::OnSelchangeCarMaker)),
          M::Gated(M::SelChange(id::kColourCode, &COrbanthDlgRD::OnSelchangeColorCode)),
          M::SelChange(id::kPaintType, &COrbanthDlgRD::OnSelchangePaintType),
          M::Gated(M::Clicked(id::kColorDifference, &COrbanthDlgRD::OnColorDifference)),
          M::Gated(M::Clicked(id::kPaintTypeButton, &COrbanthDlgRD::OnPaintType)),
          M::Gated(M::Clicked(id::kSimulation3, &COrbanthDlgRD::OnSimulation3)),
          M::Gated(M::Clicked(id::kPrimaryData, &COrbanthDlgRD::OnPrimaryData)),
          M::Gated(M::Clicked(id::kSetComponents, &COrbanthDlgRD::OnSetComponents)),
          M::Gated(M::Clicked(id::kMeasureTarget, &COrbanthDlgRD::OnMeasureTarget)),
          M::Gated(M::Clicked(id::kMeasureTrial, &COrbanthDlgRD::OnMeasureTrial)),
          M::Gated(M::Clicked(id::kSubstrate, &COrbanthDlgRD::OnSubstrate)),
          M::Gated(M::Clicked(id::kWorkNumber, &COrbanthDlgRD::OnWorkNumber)),
          M::Gated(M::Clicked(id::kDeleteWork, &COrbanthDlgRD::OnDeleteWork)),
          M::Gated(M::Clicked(id::kReinput, &COrbanthDlgRD::OnReinput)),
          M::Gated(M::Clicked(id::kGraphSimulation, &COrbanthDlgRD::OnGraphSimulation)),
          M::Gated(M::Clicked(id::kManualSimulation, &COrbanthDlgRD::OnManualSimulation)),
          M::Gated(M::Clicked(id::kSetMode, &COrbanthDlgRD::OnSetMode)),
          M::Gated(M::Clicked(id::kCandidate, &COrbanthDlgRD::OnCandidate)),
          M::Gated(M::Clicked(id::kDatabase, &COrbanthDlgRD::OnDatabase)),
          M::Gated(M::Clicked(id::kIlluminant, &COrbanthDlgRD::OnIlluminant)),
          M::Gated(M::Clicked(id::kHistory, &COrbanthDlgRD::OnHistory)),
          M::Gated(M::Clicked(id::kTolerance, &COrbanthDlgRD::OnTolerance)),
          M::Clicked(id::kManual, &COrbanthDlgRD::OnManual),
          M::Gated(M::Clicked(id::kBrdf, &COrbanthDlgRD::OnBrdf)),
          M::Gated(M::Clicked(id::kConfiguration, &COrbanthDlgRD::OnConfiguration)),
          M::Gated(M::Clicked(id::kAccuracy, &COrbanthDlgRD::OnAccuracy)),
          M::Gated(M::Clicked(id::kCopyTo, &COrbanthDlgRD::OnCopyTo)),
          M::Mouse(ui::WM_LBUTTONDBLCLK, &COrbanthDlgRD::OnLButtonDblClk),
          M::CtlColor(&COrbanthDlgRD::OnCtlColor),
          M::Mouse(ui::WM_LBUTTONUP, &COrbanthDlgRD::OnLButtonUp),
      });
  return &map;
}

int RunEightLanguageMainWindow() {
  COrbanthDlgRD window;
  return window.DoModal();
}

}  // namespace app
