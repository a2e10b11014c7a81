#include "app/editions/eight_language/rd_window.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>
#include <span>

#include "app/editions/eight_language/rd_manual_mode.h"
#include "app/editions/eight_language/rd_navigation.h"
#include "app/editions/eight_language/rd_policy.h"
#include "app/editions/eight_language/rd_print.h"
#include "app/editions/eight_language/rd_simulation.h"
#include "app/mainwindow/navigation_buttons.h"
#include "app/mainwindow/tools/copy_to.h"
#include "app/mainwindow/tools/corrected_trial.h"
#include "app/mainwindow/tools/data_folder_change.h"
#include "app/mainwindow/tools/history_tool.h"
#include "app/mainwindow/tools/measure_take.h"
#include "app/mainwindow/tools/re_input_flow.h"
#include "app/mainwindow/tools/set_components.h"
#include "app/mainwindow/tools/shown_material.h"
#include "app/mainwindow/tools/shown_simulation.h"
#include "app/mainwindow/tools/tool_dialogs.h"
#include "app/mainwindow/tools/trial_prediction.h"
#include "app/mainwindow/work_context.h"
#include "calc/database_search_threads.h"
#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/correction_switches.h"
#include "core/data/edition.h"
#include "core/data/records/cost_files.h"
#include "core/data/records/history_files.h"
#include "core/data/records/master_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/dialog_words.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/state/report_type.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/language_table.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "database/exchange/formula_exchange.h"
#include "database/maintenance/data_conversion.h"
#include "database/store/trial_fields.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/recipe/formula_cost.h"
#include "engine/recipe/job_fields.h"
#include "gui/candidates/open.h"
#include "gui/colordiff/open.h"
#include "gui/conditions/open.h"
#include "gui/config/open.h"
#include "gui/database/open.h"
#include "gui/graphs/edition_graph_window.h"
#include "gui/graphs/flake_painters.h"
#include "gui/panels/progress_panel.h"
#include "gui/pickers/open.h"
#include "gui/pickers/work_deletion.h"
#include "gui/primarydata/open.h"
#include "gui/readings/open.h"
#include "gui/simulation/open.h"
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
using ui::ControlKind;

namespace {

constexpr std::uint32_t kPx = ui::kPixels;
constexpr std::uint32_t kHide = ui::kHidden | kPx;
constexpr gfx::Color kBackground = gfx::RGB(45, 45, 45);
constexpr gfx::Color kStandInFill = gfx::RGB(70, 70, 90);  // a region's place where the picture is missing
constexpr const char* kFolder = "C:\\Corvane\\TL_RDM\\";

// Template 222 is 635 x 346 dialog units of "Arial" 11 point; the page picture and its click
// regions are pixels, so the controls are laid out in the pixels those units make.
constexpr int X(int du) { return du * 193 / 100; }
constexpr int Y(int du) { return du * 2; }
constexpr ui::ControlTemplate C(int ctl, ControlKind kind, std::string_view text, int x, int y, int w, int h,
                                std::uint32_t style, std::uint32_t flags) {
  return {ctl, kind, text, X(x), Y(y), X(w), Y(h), style, 0, flags};
}
constexpr ui::ControlTemplate Hidden(int ctl, std::string_view text) {
  return {ctl, ControlKind::kButton, text, 0, 0, 10, 10, 0, 0, kHide};
}

// The formula panel holds its rows of ten-pixel characters, the last at 323 down: it
// reaches the client's right edge and the totals and names panels sit below its rows. The
// scale icons stay beside the weighing regions.
constexpr int kFormulaPanelWidth = 334, kFormulaPanelHeight = 342, kFormulaPanelX = X(635) - kFormulaPanelWidth;
constexpr int kScaleIconX = X(467) - 14;

constexpr ui::ControlTemplate kControls[] = {
    C(id::kPageFrame, ControlKind::kFrame, "", 0, 0, 4, 1, 0, kPx),
    {id::kFormulaPanel, ControlKind::kFrame, "", kFormulaPanelX, Y(45), kFormulaPanelWidth, kFormulaPanelHeight, 0, 0,
     kPx},
    C(id::kDifferencePanel, ControlKind::kFrame, "", 4, 77, 202, 153, 0, kPx),
    C(id::kSpectralGraph, ControlKind::kFrame, "", 328, 205, 100, 84, 0, kPx),
    C(id::kTrendGraph, ControlKind::kFrame, "", 218, 78, 218, 123, 0, kPx),
    C(id::kJudgement, ControlKind::kFrame, "", 237, 212, 88, 77, 0, kPx),
    {id::kTotalsPanel, ControlKind::kFrame, "", X(580), Y(45) + kFormulaPanelHeight, X(55), Y(35), 0, 0, kPx},
    {id::kNamesPanel, ControlKind::kFrame, "", X(541), Y(248) + kFormulaPanelHeight - Y(161), X(91), Y(51), 0, 0, kPx},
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
    kRdWindowId, "",  X(635),
    705,  // the page picture: the lowest regions end at y 697
    "Arial",     11,  ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_MINIMIZEBOX,
    kControls,   true};

template <std::size_t N>
std::string Text(const char (&field)[N]) {
  return platform::text::FromField(field);
}

int Work() { return std::clamp(core::CurrentWork, 0, core::kWorkCount - 1); }
bool HistoryView() { return core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps; }
int Candidate() { return std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1); }
const core::AngleSpectra& ShownSpectra() {
  return HistoryView() ? core::HistoryTable[core::CurrentHistoryStep].TrialSpectra
                       : core::OutputTable[Candidate()].PredictedSpectra;
}
int GeometryCount() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }

const rd::RdEditionPolicy& Policy() { return rd::RdPolicyFor(core::EditionCode); }
// The paint line in use; a line the edition has not an empty one.
rd::RdPaintLine PaintLine() {
  const std::span<const rd::RdPaintLine> lines = Policy().paint_lines;
  const int p = core::CurrentPaintSystem;
  return p >= 0 && static_cast<std::size_t>(p) < lines.size() ? lines[static_cast<std::size_t>(p)]
                                                              : rd::RdPaintLine{.name = ""};
}
bool SolidPaintLine() { return gui::pickers::IsSolidPaintSystem(core::EditionCode, core::CurrentPaintSystem); }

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

std::string_view RdLanguageCode(int language) {
  switch (language) {
    case core::kLanguageSpanish:
      return "SPA";
    case core::kLanguageJapanese:
      return "JPN";
    case core::kLanguageKorean:
      return "KOR";
    case core::kLanguageRussian:
      return "RUS";
    case core::kLanguageTurkish:
      return "TUR";
    case core::kLanguageChinese:
      return "CHI";
    case core::kLanguageAlbanian:
      return "ALB";
    default:
      return "ENG";
  }
}

std::string RdJudgementBitmap(int judgement, int language) {
  static constexpr const char* kWords[4] = {"SIMULATION RESULT", "GOOD", "SIMILAR", "BAD"};
  return std::string(kFolder) + kWords[std::clamp(judgement, 0, 3)] + "_" + std::string(RdLanguageCode(language)) +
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
    // This face's CSV Out place lies where the weight edit stands on the other face: the weight
    // takes the place of the hidden colour-material edit above it.
    GetDlgItem(id::kBatchQuantity).MoveWindow(X(567), Y(311), X(57), Y(12));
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
  const std::string code(RdLanguageCode(language));
  const std::string page =
      Policy().plant_face
          ? std::string(kFolder) + (language == core::kLanguageKorean ? "MAIN PAGE2_KOR.BMP" : "MAIN PAGE2_ENG.BMP")
          : std::string(kFolder) + "MAIN PAGE_" + code + "_COLOR.BMP";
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
  ++paints_;
  in_paint_ = true;
  SetWindowText(Caption());
  DrawPageBitmaps(paint);
  if (core_.Calc().Active()) {
    // The worker writes the candidates the other panels show: they are drawn again once the
    // run has ended, not from records being written.
    DrawProgress();
    DrawBusyIndicator();
  } else {
    RedrawAllPanels();
  }
  in_paint_ = false;
}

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
  ++panel_redraws_;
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
  // kind's black area may reach past the panels of the next (a paint draws them all anyway).
  const bool kind_changed = model.kind_code != drawn_kind_;
  drawn_kind_ = model.kind_code;
  if (kind_changed && !in_paint_) {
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
                                   core::IsSolid(w.CoatType));
  if (!images_[10].IsNull()) {
    for (int top : formula_model_.icon_tops)
      if (top != 0)
        fd->BitBlt(kScaleIconX - kFormulaPanelX, top, images_[10].Width(), images_[10].Height(), images_[10], 0, 0,
                   gfx::SRCCOPY);
  } else if (formula_model_.wide_clear) {
    // Without the installation's scale icon the black area around these kinds would hide the
    // page's weighing places: they are drawn again where they are clicked.
    fd->SelectFont(gfx::Font::Create(14, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::ANSI_CHARSET, "Arial"));
    fd->SetBkMode(gfx::TRANSPARENT);
    fd->SetTextColor(gfx::RGB(220, 220, 220));
    for (const gui::ClickArea& a : areas_) {
      if ((a.action != rd_ids::kWeighFirst && a.action != rd_ids::kWeighSecond) || a.rect.bottom <= a.rect.top)
        continue;
      const int x = a.rect.left - kFormulaPanelX, y = a.rect.top - Y(45);
      fd->FillSolidRect(gfx::Rect{x, y, x + a.rect.right - a.rect.left + 1, y + a.rect.bottom - a.rect.top + 1},
                        kStandInFill);
      fd->TextOut(x + 4, y + 3, a.caption);
    }
  }
  DrawCoatTypeBitmap();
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
  v.bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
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
  for (int k = 0; k < 3; ++k) {
    // A spectrum not measured (a work without a substrate reading) has no colour to show: its
    // strip stays black rather than showing flakes of nothing.
    if ((*flakes[k])[0][0] == 0.0) continue;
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

int COrbanthDlgRD::CcmSelection() const { return core::WorkTable[Work()].CcmSelection; }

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

// --- EditionHooks

bool COrbanthDlgRD::ConfirmCalculation() { return true; }

void COrbanthDlgRD::StartPollTimer(int period_ms) {
  busy_angle_ = 0;
  SetTimer(kRdPollTimer, static_cast<unsigned>(period_ms));
}
void COrbanthDlgRD::StopPollTimer() { KillTimer(kRdPollTimer); }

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
  progress_title_ = title;
  const int coat = core::WorkTable[Work()].CoatType;
  gui::panels::PaintProgressPanel(
      *dc, panel.GetClientRect(),
      gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::ANSI_CHARSET, "MS Gothic"),
      core::IsGroupedCoatType(coat) ? progress::kGrouped : progress::kSlot, core::CalcProgressBlock, {title});
  if (status == core::kCalcRunning) DrawBusyIndicator();
}

void COrbanthDlgRD::PostProcessResults(int job) {
  const int trial = corrected_trial_;
  corrected_trial_ = -1;
  MarkCorrectedTrialMade(job, trial);
}

void COrbanthDlgRD::ShowMessage(std::string_view text) { MessageBox(text); }

int COrbanthDlgRD::TextureKindOf(int job, int /*trial*/) {
  const core::WorkRecord& w = core::WorkTable[job];
  return w.TargetSpectra[0][0] == 0.0 ? -1 : rd::SearchTextureKind(w, core::CurrentInstrumentModel);
}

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
  // The work's sample pictures are not loaded: no panel of this window shows them (the
  // judgement frame draws its own bitmap where the sample's picture would go).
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

void COrbanthDlgRD::UpdateTrialButtons() {
  const NavigationButtonStates s = NavigationButtonsFor(core::CurrentHistoryStep, core::CurrentOutput);
  GetDlgItem(id::kPrevTrial).EnableWindow(s.previous_trial);
  GetDlgItem(id::kNextTrial).EnableWindow(s.next_trial && core::CurrentHistoryStep < kRdWorkPolicy.last_pager_step);
  if (s.previous_candidate) GetDlgItem(id::kPrevCandidate).EnableWindow(*s.previous_candidate);
  if (s.next_candidate) GetDlgItem(id::kNextCandidate).EnableWindow(*s.next_candidate);
}

void COrbanthDlgRD::OnTimer(std::uintptr_t timer) {
  if (timer == kRdPollTimer && search_active_)
    PollSearch();
  else if (timer == kRdPollTimer && !core_.OnPollTimer())
    KillTimer(kRdPollTimer);  // nothing launched polls
  Dialog::OnTimer(timer);
}

// --- the click dispatcher

void COrbanthDlgRD::OnLButtonUp(unsigned /*flags*/, ui::Point pt) {
  if (const int command = gui::PressArea(*this, areas_, pt)) pressed_.push_back(command);
}

void COrbanthDlgRD::OnWeighFirst() { WeighLayer(0); }
void COrbanthDlgRD::OnWeighSecond() { WeighLayer(1); }

// --- commands

void COrbanthDlgRD::OnWorkNumber() {
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  if (gui::pickers::RunMasterPickerEightLanguage(*this) == ui::IDOK && core::MasterPickerArgs.PickedNumber >= 0 &&
      core::MasterPickerArgs.PickedNumber < core::kWorkCount)
    core::CurrentWork = core::MasterPickerArgs.PickedNumber;
  ReloadCurrentWork();
  UpdateTrialButtons();
  Invalidate();
}

void COrbanthDlgRD::OnPrevWork() {
  if (core::CurrentWork > 0) {
    --core::CurrentWork;
    ReloadCurrentWork();
    Invalidate();
  }
  UpdateTrialButtons();
}

void COrbanthDlgRD::OnNextWork() {
  if (core::CurrentWork < core::kWorkCount - 1) {
    ++core::CurrentWork;
    ReloadCurrentWork();
    Invalidate();
  }
  UpdateTrialButtons();
}

void COrbanthDlgRD::OnPrevTrial() {
  if (core::CurrentHistoryStep >= 0) {
    --core::CurrentHistoryStep;  // below the first batch the candidate view
    Invalidate();
  }
  UpdateTrialButtons();
}

void COrbanthDlgRD::OnNextTrial() {
  rd::NextTrial(Work(), core::CurrentOutput, [this] {
    return MessageBox("Are you sure (Do you change candidate No.) ?", "", platform::prompt::MB_YESNO) ==
           platform::prompt::IDYES;
  });
  UpdateTrialButtons();
  Invalidate();
}

// The three-angle instrument in its own geometries and edition 5 measure in the compact dialog,
// edition 13 in the measurement window (which compares every stored step with the new target
// again).
namespace {
bool CompactMeasurement() {
  return instruments::IsOwnGeometryThreeAngle(core::CurrentInstrumentModel) || Policy().compact_measurement;
}
}  // namespace

void COrbanthDlgRD::OnMeasureTarget() {
  const bool compact = CompactMeasurement();
  if (!compact && !Policy().full_measurement) return;
  char measured[64] = {};
  if (!MeasureWorkTarget(Work(), compact ? hooks_.measure_compact : hooks_.measure_full, !compact, measured, true))
    return;
  core::AccessTargetData(Work(), core::kTargetWrite);
  Invalidate();
}

void COrbanthDlgRD::OnMeasureTrial() {
  const bool compact = CompactMeasurement();
  if (!compact && !Policy().full_measurement) return;
  TrialMeasurePolicy policy;
  policy.copied_first_batch_amount_from_work = true;
  const std::string picture = ShownSamplePicturePath(Work());
  policy.sample_name = picture;
  if (MeasureShownTrial(Work(), compact ? hooks_.measure_compact : hooks_.measure_full, policy) ==
      TrialMeasure::kCancelled)
    return;
  UpdateTrialButtons();
  Invalidate();
}

void COrbanthDlgRD::OnDeleteWork() {
  if (MessageBox("Are you Sure?", "", platform::prompt::MB_YESNO) != platform::prompt::IDYES) {
    Invalidate();
    return;
  }
  rd::DeleteWork(Work(), core::EditionCode, core::CurrentPaintSystem);
  for (int slot = 0; slot < 3; ++slot) images_[static_cast<std::size_t>(slot)] = gfx::Image{};
  // The emptied work has no maker: its remembered rows stay "none", which the combos' blank
  // first rows stand for, so a refill of the lists keeps them blank.
  ShowWork();
  // The emptied work's weight and binder share in six places, the binder shown on every line.
  // The work was stored once emptied and nothing here changes it, so it is not stored again.
  core::WorkRecord& w = core::WorkTable[Work()];
  batch_quantity_ = Format("%6.2f", engine::BatchSize(w));
  binder_ = Format("%6.2f", 100.0 - engine::JobRatioPercent(w));
  UpdateData(false);
  // The buttons follow the emptied work, whose candidate view has no steps to go back to.
  UpdateTrialButtons();
  Invalidate();
}

// With a step shown the candidate changes unseen.
void COrbanthDlgRD::OnPrevCandidate() {
  if (core::CurrentOutput > 0) {
    --core::CurrentOutput;
    Invalidate();
  }
  UpdateTrialButtons();
}

void COrbanthDlgRD::OnNextCandidate() {
  if (core::CurrentOutput < core::kOutputCount - 1) {
    ++core::CurrentOutput;
    Invalidate();
  }
  UpdateTrialButtons();
}

void COrbanthDlgRD::OnDatabase() {
  if (gui::db::RunDatabaseControlEightLanguage(*this) == ui::IDOK)
    GetDlgItem(id::kPrevTrial).EnableWindow(core::CurrentHistoryStep >= 0);
  Invalidate();
}

void COrbanthDlgRD::OnPrintOut() {
  const std::time_t now = std::time(nullptr);
  const std::string failure = database::WriteFormulationText(now);
  if (!failure.empty()) MessageBox(failure);
  std::tm local{};
  localtime_r(&now, &local);
  rd::PrintRdFormulation(local);
}

void COrbanthDlgRD::OnSearch() {
  const int work = Work();
  core::WorkRecord& w = core::WorkTable[work];
  if (w.TargetSpectra[0][0] == 0.0) {
    MessageBox("Target Color Information not Input.");
    return;
  }
  CompleteSparkleGrades(work);
  core::TextureKind = rd::SearchTextureKind(w, core::CurrentInstrumentModel);
  // No state word is kept for the window's dialogs: each is opened by this window alone, so
  // none asks which state the window is in, and none tells a started search from an idle one.
  core::WorkTable[Work()].CcmSelection = 2;
  DrawCoatSelectionFrames();
  DrawFormulaPanel();
  search_filter_ = rd::SearchFilter(w.CoatType, search_filter_);
  rd::SetSearchConditions(w, core::TextureKind);
  core::AccessTargetData(work, core::kTargetWrite);
  if (RdCoatKind(core::EditionCode, w.CoatType, w.CorrectionType) == 3) {
    StartDatabaseSearch();
    return;
  }
  LaunchSearch();
}

// A remake work takes the ordinary database search as well: this window's rules start that
// worker for it, not the pattern search over the "QL_*" entries, whose refusals it shares.
void COrbanthDlgRD::StartDatabaseSearch() {
  core::WorkRecord& w = core::WorkTable[Work()];
  if (w.TargetSpectra[0][0] == 0.0) {
    MessageBox("Please input Target Color before Search.");
    return;
  }
  if (engine::BatchSize(w) == 0.0) {
    MessageBox("Please input Target Volume before Search.");
    return;
  }
  core::WorkTable[Work()].CcmSelection = 2;
  DrawCoatSelectionFrames();
  DrawFormulaPanel();
  LaunchSearch();
}

void COrbanthDlgRD::LaunchSearch() {
  if (search_active_ || core_.Calc().Active() || hooks_.engine.running()) return;  // one worker at a time
  rd::SetWorkerFilter(search_filter_);
  core::CalcProgressBlock.workIndex.store(Work());
  // The status says a search runs only from its launch: a remake that its own checks refuse
  // leaves no search on show.
  core::CalcProgressBlock.CalcStatus.store(calc::kCalcDatabaseSearch);
  // A worker that does not start is said at once: no poll runs that would ever end it.
  if (!hooks_.engine.start(rd::SearchThread())) {
    core::CalcProgressBlock.CalcStatus.store(core::kCalcFailed);
    MessageBox(kFailedMessage);
    return;
  }
  search_active_ = true;
  gate_.Enter(BusyActivity::kWorker);
  busy_angle_ = 0;
  SetTimer(kRdPollTimer, kRdSearchPollMs);
  DrawBusyIndicator();
}

void COrbanthDlgRD::PollSearch() {
  // Only the dial turns while the worker runs; whatever status it ended with (done, stopped or
  // failed after its own message) ends the poll, and the work comes back from its files.
  if (hooks_.engine.running()) {
    DrawBusyIndicator();
    return;
  }
  EndSearch(core::kCalcFailed);
}

void COrbanthDlgRD::StopSearch() {
  hooks_.engine.request_stop();
  EndSearch(core::kCalcStopped);
  DrawProgress();
}

void COrbanthDlgRD::EndSearch(std::int32_t unfinished) {
  hooks_.engine.join();
  // A worker that ended without its last word leaves no running status behind.
  const std::int32_t status = core::CalcProgressBlock.CalcStatus.load();
  if (status == core::kCalcRunning || status == calc::kCalcDatabaseSearch)
    core::CalcProgressBlock.CalcStatus.store(unfinished);
  KillTimer(kRdPollTimer);
  search_active_ = false;
  gate_.Leave(BusyActivity::kWorker);
  // The hits stay candidates: a correction step shown while the search ran keeps its formula,
  // where a calculation's end would put candidate 0, here the best hit, into it unasked.
  ReloadCurrentWork();
  UpdateTrialButtons();
  Invalidate();
}

void COrbanthDlgRD::OnSearchCor() {
  const int work = Work();
  core::WorkRecord& w = core::WorkTable[work];
  // Without a target reading the records would be ranked by their distance to black: the
  // search would replace the stored candidates with meaningless ones, so it is refused before
  // they are touched.
  if (w.TargetSpectra[0][0] == 0.0) {
    core::TextureKind = -1;
    MessageBox("Nothing Target Information.");
    return;
  }
  CompleteSparkleGrades(work);
  core::TextureKind = rd::SearchTextureKind(w, core::CurrentInstrumentModel);
  core::WorkTable[Work()].CcmSelection = 1;
  DrawCoatSelectionFrames();
  DrawFormulaPanel();
  std::string message;
  {
    BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
    message = rd::SearchCorrectionCandidates(work);
  }
  if (!message.empty()) MessageBox(message);
  UpdateTrialButtons();
  Invalidate();
}

void COrbanthDlgRD::OnTwoCoatCcm() {
  core::WorkTable[Work()].CcmSelection = 3;
  DrawCoatSelectionFrames();
}

void COrbanthDlgRD::OnThreeCoatCcm() {
  core::WorkTable[Work()].CcmSelection = 4;
  DrawCoatSelectionFrames();
}

void COrbanthDlgRD::OnSolidCcm() {
  // The press only ends what runs; the work is made solid once the worker has let go of it.
  // A run that has ended but waits for the poll is collected first: it no longer runs, so the
  // press goes on to the solid set-up instead of stopping it and starting another.
  if (!search_active_ && core_.Calc().Active() &&
      core::CalcProgressBlock.CalcStatus.load(std::memory_order_acquire) != core::kCalcRunning)
    core_.Calc().OnTimer();
  const bool stops = search_active_ || core_.Calc().Active();
  if (search_active_)
    RequestCalculation();
  else if (stops)
    StopRun("Terminate Calculation!!");
  else if (gate_.Busy())
    return;
  const int work = Work();
  core::WorkRecord& w = core::WorkTable[work];
  core::WorkTable[Work()].CcmSelection = 5;
  DrawCoatSelectionFrames();
  w.CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kSolid);
  static constexpr std::int16_t kAngles[5] = {40, 0, 100, 0, 60};
  std::copy(std::begin(kAngles), std::end(kAngles), w.Tolerance.GravFactor);
  for (int k = 0; k < 10; ++k) w.PriorityIntensities[k] = k < 8 ? 100 : 0;
  if (stops) return;
  if (w.TargetSpectra[0][0] == 0.0) {
    core::TextureKind = -1;
    MessageBox("Nothing Target Information.");
    return;
  }
  core::TextureKind = 0;
  busy_angle_ = 0;
  DrawBusyIndicator();
  DrawFormulaPanel();
  // The coat type 3 set above is the work's solid mark; the job keeps no other word for it.
  rd::SetSolidColorantSet(w, core::CurrentPaintSystem);
  if (core::CurrentHistoryStep != -1) return;
  // Stored once the selection has been checked, so the file holds the colorants that run.
  const int mode = ChooseFormulationMode(work);
  if (mode < 0) return;
  core::AccessTargetData(work, core::kTargetWrite);
  core_.Calc().Dispatch(mode, work);
  if (core_.Calc().Active()) DrawProgress();
  Invalidate();
  UpdateTrialButtons();
}

void COrbanthDlgRD::OnCandidate() {
  core::CandidateDialogMode = 0;  // History leaves the list in its history mode
  gui::candidates::RunCandidateEightLanguage();
  Invalidate();
}

void COrbanthDlgRD::ApplyJobDefaults(core::WorkRecord& w) {
  static constexpr std::int16_t kAngles[5] = {60, 0, 100, 0, 90};
  std::copy(std::begin(kAngles), std::end(kAngles), w.Tolerance.GravFactor);
  std::copy(std::begin(kAngles), std::end(kAngles), w.AngleWeights);
  const bool texture = core::TextureKind == 3;
  static constexpr std::uint8_t kColourPriority[10] = {100, 100, 100, 100, 100, 100, 100, 100, 0, 100};
  static constexpr std::uint8_t kTexturePriority[10] = {50, 100, 100, 100, 100, 100, 100, 100, 0, 100};
  std::copy_n(texture ? kTexturePriority : kColourPriority, 10, w.PriorityIntensities);
  static constexpr std::uint8_t kColourOnly[10] = {};
  static constexpr std::uint8_t kSparkle[10] = {0, 10, 10, 0, 10, 10, 0, 0, 0, 0};
  std::copy_n(texture ? kSparkle : kColourOnly, 10, w.TextureWeights);
  w.PriorityOn = 1;
}

void COrbanthDlgRD::StopRun(const char* title) {
  stop_title_ = title;
  core_.OnCalculation(Work());
  DrawProgress();
  stop_title_ = nullptr;
  Invalidate();
}

int COrbanthDlgRD::ChooseFormulationMode(int job) {
  const int mode = ManualFormulationMode(job);
  // The component lists go to the file before the calculation, which reloads the work after.
  if (mode >= 0) core::AccessTargetData(job, core::kTargetWrite);
  return mode;
}

int COrbanthDlgRD::ManualFormulationMode(int job) {
  // This window looks for a flop-control agent's data at the second geometry. The base
  // absorption colorants of a three-coat or layered work are checked in the solid data too, as
  // for a solid: that layer is predicted from them, so a colorant without them would be
  // formulated on zeros.
  const int mode = StandardFormulationMode(job, 1);
  core::WorkRecord& w = core::WorkTable[job];
  if (mode < 0 || w.CalculationMode != 1) return mode;
  // Manual mode: whatever the selection held, the formula is candidate 0's colorants.
  for (int kind = 0; kind < 4; ++kind)
    std::fill(std::begin(w.SelectionStates[kind]), std::end(w.SelectionStates[kind]), 0);
  static constexpr int kKindOfSlot[core::kGroupedSlots] = {0, 0, 0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3, 3};
  int forced = 0;
  const core::GroupedFormula& first = core::OutputTable[0].Formula;
  for (int s = 0; s < core::kGroupedSlots; ++s) {
    const std::int32_t id = first.Ids[s];
    if (id < 0 || id >= core::kColorantSlots) continue;
    w.SelectionStates[kKindOfSlot[s]][id] = 2;
    ++forced;
  }
  if (forced == 0) {
    MessageBox("Components Setting is Wrong.");
    refused_ = true;
    return kCalcModeRefused;
  }
  FixSelectedColorants(w);
  return kCalcModeOneCombination;
}

void COrbanthDlgRD::RequestCalculation() {
  if (search_active_) {  // the press stops the search; it never starts a worker beside it
    StopSearch();
    return;
  }
  const int work = Work();
  if (core_.Calc().Active()) {  // the press stops the run; it never starts a second one
    StopRun("Terminate!!");
    return;
  }
  core::WorkRecord& w = core::WorkTable[work];
  if (w.TargetSpectra[0][0] == 0.0) {
    core::TextureKind = -1;
    MessageBox("Nothing Target Information.");
    return;
  }
  CompleteSparkleGrades(work);
  const bool byk_texture = instruments::IsTriEffect(core::CurrentInstrumentModel);
  core::TextureKind = byk_texture && w.TextureValues[core::kTextureSg15] != 0.0f && !core::IsSolid(w.CoatType) ? 3 : 0;
  ApplyJobDefaults(w);
  core::AccessTargetData(work, core::kTargetWrite);
  if (RdCoatKind(core::EditionCode, w.CoatType, w.CorrectionType) == 3) {
    StartRemake(work);
    return;
  }
  if (core::CurrentHistoryStep == 0) core::CurrentHistoryStep = 1;
  const int t = core::CurrentHistoryStep;
  // The plant's classes follow the work's own coat type, before the correction may take a trial
  // without effect colorants as a solid.
  if (Policy().plant_correction) {
    rd::SetPlantCorrectionClasses(w);
    core::AccessTargetData(work, core::kTargetWrite);
    // The caption names the correction just set; a run that follows repaints only its panels.
    SetWindowText(Caption());
  }
  // Only a correction of a measured step or a new formulation starts; an unmeasured step and a
  // work to convert start nothing.
  const bool corrects = t >= 1 && t < core::kHistorySteps && core::HistoryTable[t - 1].TrialKind == 2;
  if (corrects) rd::PrepareCorrection(work);
  const bool formulates = t == -1 && w.CalculationMode < 1000;
  if (!corrects && !formulates) {
    RedrawAllPanels();
    UpdateTrialButtons();
    return;
  }
  // The workers follow the work's coat type as in the other windows: the two-coat formulation
  // worker would fit a three-coat or multi-layer work's one layer only.
  refused_ = false;
  core_.OnCalculation(work);
  if (refused_) {  // the refusal's message stands over the panels as they were
    UpdateTrialButtons();
    return;
  }
  if (core_.Calc().Active()) corrected_trial_ = core::CurrentHistoryStep;
  if (core_.Calc().Active())
    DrawProgress();
  else
    Invalidate();
  UpdateTrialButtons();
}

void COrbanthDlgRD::StartRemake(int work) {
  core::WorkRecord& w = core::WorkTable[work];
  w.CorrectionType = 1;
  w.AppendMode = 0;
  w.WarningMessage = 0;
  // The "Add" switches are what the correction reads; the class rows stay the job's.
  std::fill_n(core::BaseSwitch(w), core::kSwitchWords, std::int16_t{1});
  // No correction step or class count is set: the correction searches take their step from
  // the start pigment sum and read no class count, and the only class counts of the record
  // are the colorants per formula of the formulation, which a remake must not change.
  static constexpr std::int16_t kAngles[5] = {90, 0, 100, 0, 100};
  std::copy(std::begin(kAngles), std::end(kAngles), w.Tolerance.GravFactor);
  static constexpr std::uint8_t kPriority[10] = {100, 100, 100, 100, 100, 100, 100, 100, 0, 0};
  std::copy(std::begin(kPriority), std::end(kPriority), w.PriorityIntensities);
  core::AccessTargetData(work, core::kTargetWrite);
  core::AccessHistoryData(work, 0, core::kHistoryWrite);
  core::AccessHistoryData(work, 1, core::kHistoryWrite);
  // As in the standard window, a remake corrects a measured batch: the first batch opens the
  // first correction, and a step whose batch before it is not measured starts nothing.
  if (core::CurrentHistoryStep == 0) core::CurrentHistoryStep = 1;
  const int t = core::CurrentHistoryStep;
  if (t < 1 || t >= core::kHistorySteps || core::HistoryTable[t - 1].TrialKind != 2) {
    UpdateTrialButtons();
    return;
  }
  if (w.CorrectionAutoMode == 0)
    core_.Calc().StartWeightCorrectionThread(work);
  else if (w.CorrectionAutoMode == 1)
    core_.Calc().StartCorrectionThread(work);
  if (core_.Calc().Active()) {
    corrected_trial_ = core::CurrentHistoryStep;
    DrawProgress();
  }
  UpdateTrialButtons();
}

void COrbanthDlgRD::OnManualSimulation() {
  DrawFormulaPanel();
  // A modal dialog opened without a parent is owned by the main window anyway (centred on
  // it and keeping it disabled), so the window is named as the owner here.
  rd::RunRdSimulation(Work(), rd::RdSimulation::kManual,
                      [this] { return gui::simulation::thickness::RunSimulateCost(*this); });
  RedrawAllPanels();
}

void COrbanthDlgRD::OnGraphSimulation() {
  DrawFormulaPanel();
  const int coat = core::WorkTable[Work()].CoatType;
  rd::RunRdSimulation(Work(), rd::RdSimulation::kGraph,
                      [coat] { return gui::simulation::RunSimulateGraph(coat, coat); });
  RedrawAllPanels();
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
  // A deleted step moves the view back a step; no trial picture is reloaded for it, as the
  // window loads no sample pictures (see ReloadCurrentWork).
  const ReinputOutcome out = ReInputShown(work, kEditionReinputDialogs);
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

void COrbanthDlgRD::OnSubstrate() {
  if (!MeasureWorkSubstrate(Work(), hooks_.measure_compact)) return;
  DrawColourDifferencePanel();
  DrawSpectralGraph();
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

void COrbanthDlgRD::WeighLayer(int layer) {
  LaunchWeighing(kRdWeighing, layer,
                 {hooks_.weigh, [this](std::string_view text) { MessageBox(text); }, [this] { Invalidate(); }});
  UpdateTrialButtons();
  Invalidate();
}

void COrbanthDlgRD::ToggleDifferenceView() {
  if (core::IsSolid(core::WorkTable[Work()].CoatType)) return;
  // The enlarged window flips the same word, so both show the same plane.
  core::DifferencePlotMode = core::DifferencePlotMode == 0 ? 1 : 0;
  RedrawAllPanels();
}

std::optional<double> COrbanthDlgRD::TakeTwoDecimals(std::string& text, const ui::NumberRange& kind) {
  const std::string before = text;
  UpdateData(true);
  const std::optional<double> v = ui::TakeTypedNumberShown(text, before, kind.Chars(15).Shown("%6.2f", 15));
  if (!v) UpdateData(false);
  return v;
}

void COrbanthDlgRD::OnKillFocusBatchQuantity() {
  // Focus leaving the edit with nothing typed keeps what the shown step weighed: only a typed
  // weight sets its totals.
  const std::string shown = batch_quantity_;
  UpdateData(true);
  const bool typed_anything = batch_quantity_ != shown;
  batch_quantity_ = shown;
  if (!typed_anything) return;
  const std::optional<double> typed = TakeTwoDecimals(batch_quantity_, ui::kWeightRange);
  if (!typed) return;
  const double value = *typed;
  const int work = Work();
  core::WorkRecord& w = core::WorkTable[work];
  engine::BatchSize(w) = value;
  const int kind = RdCoatKind(core::EditionCode, w.CoatType, w.CorrectionType);
  if (Policy().batch_weighs_step && kind != 3) {
    // The shown step weighs the new quantity: its one or base layer, and the top layer too
    // when there is one.
    const int step = std::max(core::CurrentHistoryStep, 0);
    core::HistoryRecord& h = core::HistoryTable[step];
    engine::WeightBeforeAdding(h) = engine::FinalWeight(h) = value;
    if (kind != 0) engine::BaseWeightBeforeAdding(h) = engine::BaseFinalWeight(h) = value;
    core::AccessHistoryData(work, step, core::kHistoryWrite);
  }
  core::AccessTargetData(work, core::kTargetWrite);
  UpdateData(false);
  DrawFormulaPanel();
}

void COrbanthDlgRD::OnKillFocusWorkName() {
  UpdateData(true);
  platform::text::CopyToField(std::string_view(work_name_).substr(0, platform::text::FitOnBoundary(work_name_, 63)),
                              core::WorkTable[Work()].Name);
  core::AccessTargetData(Work(), core::kTargetWrite);
  Invalidate();
}

void COrbanthDlgRD::OnKillFocusColorMaterial() {
  const std::optional<double> v = TakeTwoDecimals(colorant_total_, ui::kAmountRange);
  if (!v) return;
  engine::JobRatioPercent(core::WorkTable[Work()]) = *v;
  core::AccessTargetData(Work(), core::kTargetWrite);
  UpdateData(false);
}

void COrbanthDlgRD::OnKillFocusHidingPower() {
  const std::optional<double> v = TakeTwoDecimals(hiding_power_, ui::kLimitRange);
  if (!v) return;
  core::WorkTable[Work()].HidingPowerValue = *v;
  core::AccessTargetData(Work(), core::kTargetWrite);
  UpdateData(false);
}

void COrbanthDlgRD::OnKillFocusThickness() {
  const std::optional<double> v = TakeTwoDecimals(thickness_, ui::kAnyNumber.InFloat());
  if (!v) return;
  core::WorkTable[Work()].JobFloats5240[0] = static_cast<float>(*v);
  core::AccessTargetData(Work(), core::kTargetWrite);
  UpdateData(false);
}

void COrbanthDlgRD::OnKillFocusColorMaterialRest() {
  if (PaintLine().no_binder) {
    UpdateData(true);
    binder_.clear();
    UpdateData(false);
    return;
  }
  const std::optional<double> v = TakeTwoDecimals(binder_, ui::kAmountRange);
  if (!v) return;
  engine::JobRatioPercent(core::WorkTable[Work()]) = 100.0 - *v;
  core::AccessTargetData(Work(), core::kTargetWrite);
  UpdateData(false);
  DrawFormulaPanel();
}

void COrbanthDlgRD::FillCarMakerCombos(int part) {
  static constexpr int kMakers = 1000, kCodes = 3000;
  if (part == 0) {
    ui::ComboBox makers(GetDlgItem(id::kCarMaker));
    makers.ResetContent();
    makers.AddString("");
    for (const std::string& m : ListMakers(maker_table_, kMakers, maker_lists_)) makers.AddString(m);
    makers.SetCurSel(maker_index_ + 1);
  }
  if (part == 0 || part == 1) {
    ui::ComboBox codes(GetDlgItem(id::kColourCode));
    codes.ResetContent();
    codes.AddString("");
    for (const std::string& c : ListCodes(maker_table_, maker_index_, kCodes, maker_lists_)) codes.AddString(c);
    codes.SetCurSel(code_index_ + 1);
  }
}

void COrbanthDlgRD::SelectWorkCarMaker(int work) {
  const core::WorkRecord& w = core::WorkTable[work];
  maker_index_ = FindListedMaker(maker_table_, maker_lists_, Text(w.HeaderText4));
  // The refill selects the code index as it stands: a maker just chosen shows its first code.
  FillCarMakerCombos(1);
  code_index_ = maker_index_ < 0 ? -1 : FindListedCode(maker_table_, maker_lists_, Text(w.HeaderText2));
}

void COrbanthDlgRD::OnSelchangeCarMaker() {
  const int row = ui::ComboBox(GetDlgItem(id::kCarMaker)).GetCurSel();
  core::WorkRecord& w = core::WorkTable[Work()];
  maker_index_ = row - 1;
  if (row > 0 && maker_index_ < static_cast<int>(maker_lists_.maker_rows.size())) {
    // The work keeps its colour code until one is chosen in the code list.
    const std::string& maker = maker_table_[static_cast<std::size_t>(maker_lists_.maker_rows[maker_index_])].maker;
    platform::text::CopyToField(maker, w.HeaderText4);
    code_index_ = 0;
    FillCarMakerCombos(1);
    ui::ComboBox(GetDlgItem(id::kColourCode)).SetCurSel(0);
  } else {
    std::fill(std::begin(w.HeaderText4), std::end(w.HeaderText4), '\0');
    std::fill(std::begin(w.HeaderText2), std::end(w.HeaderText2), '\0');
  }
  SelectWorkCarMaker(Work());
  core::AccessTargetData(Work(), core::kTargetWrite);
}

void COrbanthDlgRD::OnSelchangeColorCode() {
  const int row = ui::ComboBox(GetDlgItem(id::kColourCode)).GetCurSel();
  core::WorkRecord& w = core::WorkTable[Work()];
  code_index_ = row - 1;
  if (row > 0 && code_index_ < static_cast<int>(maker_lists_.code_rows.size()))
    platform::text::CopyToField(maker_table_[static_cast<std::size_t>(maker_lists_.code_rows[code_index_])].code,
                                w.HeaderText2);
  else
    std::fill(std::begin(w.HeaderText2), std::end(w.HeaderText2), '\0');
  SelectWorkCarMaker(Work());
  ui::ComboBox(GetDlgItem(id::kColourCode)).SetCurSel(code_index_ + 1);
  core::AccessTargetData(Work(), core::kTargetWrite);
}

void COrbanthDlgRD::OnColorDifference() {
  DrawFormulaPanel();
  gui::colordiff::RunColourDifference();
  core::ReportType = 0;  // the viewer may have chosen its own print layout
  DrawFormulaPanel();
}

void COrbanthDlgRD::OnSimulation3() {
  DrawFormulaPanel();
  RunSimulationThree(*this, Work());
  RedrawAllPanels();
}

void COrbanthDlgRD::OnLButtonDblClk(unsigned flags, ui::Point pt) {
  if (pt.x >= 457 && pt.x <= 865 && pt.y >= 290 && pt.y <= 422) ShowEnlargedGraph();
  Dialog::OnLButtonDblClk(flags, pt);
}

void COrbanthDlgRD::ShowEnlargedGraph() {
  gui::graphs::CRdmExGraph graph;
  graph.DoModal();
}

void COrbanthDlgRD::Reinitialise() {
  OnInitDialog();
  Invalidate();
}

void COrbanthDlgRD::OnSelchangePaintType() {
  const int row = ui::ComboBox(GetDlgItem(id::kPaintType)).GetCurSel();
  if (row == core::CurrentPaintSystem || row < 0) return;
  if (gate_.Busy()) {  // the line's folder cannot change under a run; the list shows it again
    ui::ComboBox(GetDlgItem(id::kPaintType)).SetCurSel(core::CurrentPaintSystem);
    return;
  }
  const int last = static_cast<int>(Policy().paint_lines.size()) - 1;
  const int line = row > last ? 0 : row;
  core::CurrentPaintSystem = line;
  StoreSystemPaintSystem(line);
  for (core::WorkRecord& w : core::WorkTable)
    for (int kind = 0; kind < 4; ++kind)
      std::fill(std::begin(w.SelectionStates[kind]), std::end(w.SelectionStates[kind]), 1);
  core::CurrentWork = 0;
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  // The start-up splash of the new initialisation takes the line's folder and reloads its data.
  Reinitialise();
}

void COrbanthDlgRD::OnKillFocusDataFolder() {
  UpdateData(true);
  const std::string folder = data_folder_.substr(0, 255);
  // The same folder again starts nothing over: re-initialising would only reload what is
  // shown and put the window back on its first step.
  if (folder == core::DataFolder) return;
  // The copies come from the folder last chosen here, which the settings keep; the folder in
  // use is the paint line's. Settings that never had one give the folder in use.
  std::string previous = platform::text::FromField(core::SettingsBlock.DataFolderSetting);
  if (previous.empty()) previous = core::DataFolder;
  const DataFolderPrompts prompts{
      [this](std::string_view q) { return MessageBox(q, "", platform::prompt::MB_YESNO) == platform::prompt::IDYES; },
      [this](std::string_view t) { MessageBox(t); }};
  // A folder refused changes nothing, since nothing was stored before the check: starting over
  // would only reload what is shown and put the window back on its first work.
  if (gate_.Busy() || !TakeTypedDataFolder(folder, previous, prompts)) {
    data_folder_ = core::DataFolder;
    UpdateData(false);
    return;
  }
  Reinitialise();
}

void COrbanthDlgRD::OnPaintType() {
  const std::optional<std::string> folder = PickMarkedDataFolder();
  if (!folder) return;
  data_folder_ = *folder;
  UpdateData(false);
  WriteSystemDataFolder(data_folder_);
  Reinitialise();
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
