/*
 * Runs the main dialog of the standard edition: it lays out the controls, starts a background
 * loader at the first paint and then turns button, timer and edit messages into work on the
 * current formula work. The shown state lives in core globals such as CurrentWork,
 * CurrentHistoryStep, CurrentOutput and CalcLaunched; handlers change them and the draw methods
 * read them back, so a change shows after a redraw. OnInitDialog clears the state, OnPaint starts
 * the loader, and PollStartup joins it, reloads the work and sets startup_done_. After that the
 * same poll timer serves the calculation controller core_, which calls back into this window
 * through the edition hooks.
 */
#include "app/editions/standard/standard_window.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/editions/standard/measure_buttons.h"
#include "app/mainwindow/navigation_buttons.h"
#include "app/mainwindow/tools/history_tool.h"
#include "app/mainwindow/tools/sample_pictures.h"
#include "app/mainwindow/tools/set_components.h"
#include "app/mainwindow/tools/shown_material.h"
#include "app/mainwindow/tools/tool_dialogs.h"
#include "calc/calc_worker.h"
#include "core/colour/delta_e.h"
#include "core/data/records/data_folder_tree.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/startup_settings.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/characteristic_state.h"
#include "core/data/state/database_set.h"
#include "core/data/state/explanation_state.h"
#include "core/data/state/main_window_title.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/report_type.h"
#include "core/data/state/result_graph_state.h"
#include "core/data/state/startup_stage.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "database/store/master_info.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "gui/candidates/open.h"
#include "gui/colordiff/open.h"
#include "gui/common/explanation.h"
#include "gui/common/main_frame.h"
#include "gui/conditions/open.h"
#include "gui/gonio/open.h"
#include "gui/graphs/enlarged_graph_window.h"
#include "gui/panels/formula_list_panel.h"
#include "gui/panels/history_charts.h"
#include "gui/panels/progress_panel.h"
#include "gui/panels/startup_panel.h"
#include "gui/primarydata/accuracy_data.h"
#include "gui/primarydata/open.h"
#include "gui/readings/open.h"
#include "gui/reports/open.h"
#include "gui/tolerance/open.h"
#include "platform/fs/fs.h"
#include "platform/gfx/resources.h"
#include "platform/text/text.h"
#include "platform/thread/thread.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/window.h"

namespace app {

using gui::candidates::RunCandidate;

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace prompt = platform::prompt;
using platform::text::CopyToField;
using platform::text::Format;
using platform::text::FromField;
using ui::ControlKind;
namespace id = std_ids;

namespace {

constexpr std::uint32_t kPx = ui::kPixels;
constexpr std::uint32_t kTab = ui::WS_TABSTOP;

// The result frames lie where the enlarged-graph, explanation and sparkle clicks expect them
// (client pixels of the 629 x 335 dialog units at "Meiryo UI" 11).
constexpr ui::ControlTemplate kControls[] = {
    // Work row above the spectral graph.
    {id::kWorkList, ControlKind::kButton, "Work List", 6, 6, 80, 26, kTab, 0, kPx},
    {id::kPreviousWork, ControlKind::kButton, "<", 90, 6, 26, 26, kTab, 0, kPx},
    {id::kNextWork, ControlKind::kButton, ">", 118, 6, 26, 26, kTab, 0, kPx},
    {id::kWorkName, ControlKind::kEdit, "", 148, 7, 150, 24, kTab | ui::WS_BORDER, 0, kPx},
    {id::kIlluminantText, ControlKind::kStatic, "", 302, 11, 100, 20, ui::SS_CENTER, 0, kPx},
    {id::kTypeText, ControlKind::kStatic, "", 404, 11, 70, 20, ui::SS_CENTER, 0, kPx},
    {id::kMulti, ControlKind::kButton, "M", 478, 6, 40, 26, kTab, 0, kPx},
    // The result panels.
    {id::kSpectralGraph, ControlKind::kFrame, "", 6, 37, 395, 332, 0, 0, kPx},
    {id::kImagePageScroll, ControlKind::kScrollBar, "", 306, 38, 94, 18, ui::SBS_HORZ, 0, kPx},
    {id::kDifferenceTable, ControlKind::kFrame, "", 6, 373, 395, 357, 0, 0, kPx},
    {id::kDifferenceGraph, ControlKind::kFrame, "", 532, 8, 290, 230, 0, 0, kPx},
    {id::kZoomUp, ControlKind::kButton, "up", 404, 40, 40, 24, kTab, 0, kPx},
    {id::kZoomReset, ControlKind::kButton, "=", 446, 40, 40, 24, kTab, 0, kPx},
    {id::kZoomDown, ControlKind::kButton, "down", 488, 40, 40, 24, kTab, 0, kPx},
    {id::kColourValuesPanel, ControlKind::kFrame, "", 413, 240, 407, 515, 0, 0, kPx},
    {id::kGeometryScroll, ControlKind::kScrollBar, "", 822, 240, 18, 515, ui::SBS_VERT, 0, kPx},
    {id::kMultiTargetLamp, ControlKind::kFrame, "", 413, 758, 20, 10, 0, 0, kPx},
    {id::kFormulaPanel, ControlKind::kFrame, "", 846, 8, 400, 632, 0, 0, kPx},
    // Candidate and trial navigation.
    {id::kReInput, ControlKind::kButton, "Re-Input", 404, 100, 124, 26, kTab, 0, kPx},
    {id::kPreviousCandidate, ControlKind::kButton, "<", 404, 130, 24, 26, kTab, 0, kPx},
    {id::kCandidate, ControlKind::kButton, "Candidate", 430, 130, 72, 26, kTab, 0, kPx},
    {id::kNextCandidate, ControlKind::kButton, ">", 504, 130, 24, 26, kTab, 0, kPx},
    {id::kPreviousTrial, ControlKind::kButton, "<", 404, 160, 24, 26, kTab, 0, kPx},
    {id::kHistory, ControlKind::kButton, "History", 430, 160, 72, 26, kTab, 0, kPx},
    {id::kNextTrial, ControlKind::kButton, ">", 504, 160, 24, 26, kTab, 0, kPx},
    // The work's quantities under the formula panel, which is tall enough for the progress
    // panel's 45 rows of 14 pixels.
    {-1, ControlKind::kStatic, "Total Color Material", 846, 644, 150, 20, 0, 0, kPx},
    {id::kTotalColourBase, ControlKind::kEdit, "", 1010, 642, 80, 22, kTab | ui::WS_BORDER, 0, kPx},
    {id::kTotalColourTop, ControlKind::kEdit, "", 1094, 642, 80, 22, kTab | ui::WS_BORDER, 0, kPx},
    {-1, ControlKind::kStatic, "Target Weight(Base) ", 846, 670, 160, 20, 0, 0, kPx},
    {id::kBatchBase, ControlKind::kEdit, "", 1010, 668, 80, 22, kTab | ui::WS_BORDER, 0, kPx},
    {-1, ControlKind::kStatic, "Target Weight(Top) ", 846, 696, 160, 20, 0, 0, kPx},
    {id::kBatchTop, ControlKind::kEdit, "", 1010, 694, 80, 22, kTab | ui::WS_BORDER, 0, kPx},
    {-1, ControlKind::kStatic, "Hiding Power", 846, 722, 160, 20, 0, 0, kPx},
    {id::kHidingPower, ControlKind::kEdit, "", 1010, 720, 80, 22, kTab | ui::WS_BORDER, 0, kPx},
    {-1, ControlKind::kStatic, "Thickness", 846, 748, 160, 20, 0, 0, kPx},
    {id::kThickness1, ControlKind::kEdit, "", 1010, 746, 80, 22, kTab | ui::WS_BORDER, 0, kPx},
    {id::kThickness2, ControlKind::kEdit, "", 1094, 746, 80, 22, kTab | ui::WS_BORDER, 0, kPx},
    // The button column right of the formula panel.
    {id::kCalculation, ControlKind::kButton, "Calculation", 1254, 8, 154, 34, kTab, 0, kPx},
    {id::kSearch, ControlKind::kButton, "Search", 1254, 46, 75, 26, kTab, 0, kPx},
    {id::kSearchAndCorrection, ControlKind::kButton, "S.A.C.", 1333, 46, 75, 26, kTab, 0, kPx},
    {id::kMeasureTarget, ControlKind::kButton, "Target", 1254, 76, 75, 26, kTab, 0, kPx},
    {id::kMeasureTrial, ControlKind::kButton, "Trial", 1333, 76, 75, 26, kTab, 0, kPx},
    {id::kMeasureSubstrate, ControlKind::kButton, "Substrate", 1254, 106, 75, 26, kTab, 0, kPx},
    {id::kReadInfo, ControlKind::kButton, "Read Info.", 1333, 106, 75, 26, kTab, 0, kPx},
    {id::kDataFile, ControlKind::kButton, "Data File", 1254, 136, 75, 26, kTab, 0, kPx},
    {id::kColourDifference, ControlKind::kButton, "DE", 1333, 136, 75, 26, kTab, 0, kPx},
    {id::kSetComponents, ControlKind::kButton, "Set Components", 1254, 166, 154, 26, kTab, 0, kPx},
    {id::kPrimaryData, ControlKind::kButton, "Primary Data", 1254, 196, 154, 26, kTab, 0, kPx},
    {id::kDataDelete, ControlKind::kButton, "Data Delete", 1254, 226, 154, 26, kTab, 0, kPx},
    {id::kScaleLower, ControlKind::kButton, "Scale L", 1254, 256, 75, 26, kTab, 0, kPx},
    {id::kScaleUpper, ControlKind::kButton, "Scale U", 1333, 256, 75, 26, kTab, 0, kPx},
    {id::kIlluminant, ControlKind::kButton, "Illuminant", 1254, 286, 75, 26, kTab, 0, kPx},
    {id::kTolerance, ControlKind::kButton, "Tolerance", 1333, 286, 75, 26, kTab, 0, kPx},
    {id::kOption, ControlKind::kButton, "Option", 1254, 316, 75, 26, kTab, 0, kPx},
    {id::kAccuracy, ControlKind::kButton, "Accuracy", 1333, 316, 75, 26, kTab, 0, kPx},
    {id::kConfiguration, ControlKind::kButton, "Configuration", 1254, 346, 154, 26, kTab, 0, kPx},
    {id::kBrdfMeasure, ControlKind::kButton, "BRDF Meas.", 1254, 376, 154, 26, kTab, 0, kPx},
    {id::kCgOutput, ControlKind::kButton, "CG Output", 1254, 406, 75, 26, kTab, 0, kPx},
    {id::kShader, ControlKind::kButton, "Shader", 1333, 406, 75, 26, kTab, 0, kPx},
    {id::kCopyTo, ControlKind::kButton, "Copy  To", 1254, 436, 75, 26, kTab, 0, kPx},
    {id::kSetMode, ControlKind::kButton, "Set Mode", 1333, 436, 75, 26, kTab, 0, kPx},
    {id::kSimulation1, ControlKind::kButton, "Simulation 1", 1254, 466, 154, 26, kTab, 0, kPx},
    {id::kSimulation2, ControlKind::kButton, "Simulation 2", 1254, 496, 154, 26, kTab, 0, kPx},
    {id::kSimulation3, ControlKind::kButton, "Simulation 3", 1254, 526, 154, 26, kTab, 0, kPx},
    {id::kDatabase, ControlKind::kButton, "DB", 1254, 556, 118, 26, kTab, 0, kPx},
    {id::kPrintSticker, ControlKind::kButton, "!", 1376, 556, 32, 26, kTab, 0, kPx},
    {id::kPrintOut, ControlKind::kButton, "Print Out", 1254, 586, 154, 26, kTab, 0, kPx},
    {id::kExit, ControlKind::kButton, "Exit", 1254, 756, 154, 30, kTab, 0, kPx},
    // Last in the tab order: leaving it re-initialises the window, so it never holds the first
    // focus and no edit tabs into it.
    {id::kDataFolder, ControlKind::kEdit, "", 846, 772, 400, 22, kTab | ui::WS_BORDER, 0, kPx},
};
// The size is in dialog units while each control row carries kPx and is placed in pixels. The
// style has no sizing border and no maximise box, so the user cannot resize the window and the
// fixed pixel rectangles of the hit tests below keep matching the controls.
constexpr ui::DialogTemplate kTemplate{kStandardWindowId,
                                       "Orbanth",
                                       629,
                                       335,
                                       "Meiryo UI",
                                       11,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_MINIMIZEBOX,
                                       kControls};

// The frames that the enlarged-graph double-click tests, in that order, with the offsets of
// their client origins.
struct GraphFrame {
  // The value EnlargedGraphAt returns and OnGraphDoubleClick stores in ExGraphKind; kind 3 is
  // split once more by the x position inside its frame.
  int kind;
  ui::Point offset;
};
// The offsets repeat the x and y of the four frame rows in kControls, for example 532, 8 for
// kDifferenceGraph. A frame moved in the template has to be moved here too, or double-clicks are
// tested against its old place.
constexpr GraphFrame kGraphFrames[] = {{0, {6, 37}}, {1, {6, 373}}, {2, {532, 8}}, {3, {413, 240}}};
// Same order as kGraphFrames: OnGraphDoubleClick measures these controls by index, and
// EnlargedGraphAt pairs size k with offset k.
constexpr int kGraphFrameIds[] = {id::kSpectralGraph, id::kDifferenceTable, id::kDifferenceGraph,
                                  id::kColourValuesPanel};

// Client pixels with all four edges counted as inside, unlike a Windows RECT, whose right and
// bottom edges lie outside.
struct PictureRegion {
  int left, top, right, bottom;
  std::string_view picture;
};
// These rectangles are close to the result frames but not equal to them, and they leave gaps. The
// point 600, 100 gives MAIN-3.bmp; 450, 100 lies right of the first region, left of the third and
// above the fourth, so it gives no picture.
constexpr PictureRegion kExplanationRegions[] = {{3, 38, 401, 369, "MAIN-1.bmp"},
                                                 {3, 376, 401, 730, "MAIN-2.bmp"},
                                                 {513, 7, 820, 242, "MAIN-3.bmp"},
                                                 {409, 251, 820, 757, "MAIN-4.bmp"}};

bool Yes(int answer) { return answer == prompt::IDYES; }

}  // namespace

// --- free helpers

std::string StandardWindowTitle(int work) {
  // An index outside the work table gives an empty title instead of a read past the table; OnPaint
  // would then set an empty caption.
  if (work < 0 || work >= core::kWorkCount) return {};
  const core::WorkRecord& w = core::WorkTable[work];
  const char* coat = "";
  // The tests are independent and a later match overwrites an earlier one, so the order decides
  // when a CoatType satisfies more than one of them. A type that matches none leaves the coat part
  // empty.
  if (core::IsTwoCoat(w.CoatType)) coat = "2-Coat";
  if (core::IsSolid(w.CoatType)) coat = "Solid";
  if (core::IsThreeCoat(w.CoatType)) coat = "3-Coat";
  if (core::IsCandy(w.CoatType)) coat = "Candy";
  if (core::IsMultiLayer(w.CoatType)) coat = "Complex Double";
  if (core::IsThreeCoatVariant(w.CoatType)) coat = "Super 3-Coat";
  // Only 0 and 1 have a word. Any other value yields an empty string and the caption just keeps
  // the blanks around it; the basis text below works the same way.
  const char* correction = w.CorrectionType == 0 ? "REMAKE" : w.CorrectionType == 1 ? "APPEND" : "";
  // The cast is there because the record is held as const here while CorrectionBasis takes a
  // non-const one; only the returned value is used.
  const int variant = engine::CorrectionBasis(const_cast<core::WorkRecord&>(w));
  const char* labo = variant == 0 ? "for Labo." : variant == 1 ? "for Batch Produce" : "";
  const char* formula = core::DeltaEFormulaName(w.Tolerance.DeltaEFormula);
  std::string title;
  // Modes 0, 1 and 2 have their own caption, and every other value, negative ones included, falls
  // to the convert caption.
  switch (w.CalculationMode) {
    case 0:
      title = Format("Tessaline Version C 2.1.7.8 %s [Auto Mode]    DE:%s  %s %s", coat, formula, correction, labo);
      break;
    case 1:
      title = Format("Tessaline Version C 2.1.7.8 %s [Manual Mode]  DE:%s  %s %s", coat, formula, correction, labo);
      break;
    case 2:
      title = Format("Tessaline Version C 2.1.7.8 %s [隠蔽力シミュレーション]  DE:%s  %s %s", coat, formula, correction,
                     labo);
      break;
    default:
      title = Format("Tessaline Version C 2.1.7.8 %s [Convert Mode] DE:%s  %s %s", coat, formula, correction, labo);
      break;
  }
  // The limit counts bytes, not characters, which matters for the caption with Japanese text,
  // where one character takes several bytes.
  if (title.size() > 255) title.resize(255);
  return title;
}

int LastImagePage(int measure_type) { return gui::panels::LastImageAngle(measure_type); }

// Makes the point relative to each frame in turn and returns the first frame that holds it, with
// the far edges still counted as inside. For the point 700, 300 the first three frames fail, and
// the fourth gives x = 700 - 413 = 287 and y = 60; 287 is beyond 205, so the answer is 4. At 500,
// 300 x is 87 and the answer is 3. A point outside all frames gives -1.
int EnlargedGraphAt(ui::Point pt, const std::array<gfx::Size, 4>& sizes) {
  for (std::size_t k = 0; k < std::size(kGraphFrames); ++k) {
    const int x = pt.x - kGraphFrames[k].offset.x;
    const int y = pt.y - kGraphFrames[k].offset.y;
    if (x < 0 || y < 0 || x > sizes[k].cx || y > sizes[k].cy) continue;
    if (kGraphFrames[k].kind == 3 && x > 205) return 4;
    return kGraphFrames[k].kind;
  }
  return -1;
}

std::string_view ExplanationPictureAt(ui::Point pt) {
  for (const PictureRegion& r : kExplanationRegions)
    if (pt.x >= r.left && pt.x <= r.right && pt.y >= r.top && pt.y <= r.bottom) return r.picture;
  return {};
}

namespace {

// A preparation's stage with the formula it has put on the progress counters, processed 1 of 1.
void DrawPreparationStage(ui::Window panel, std::string_view title, bool slot_form) {
  // The combination is read from the shared progress block at the moment of drawing, so the
  // preparation has to have put it there before it announces the stage. slot_form chooses between
  // the per-slot lists and the four lists by colorant class.
  const gui::panels::ProgressCombination c = gui::panels::ReadProgressCombination(core::CalcProgressBlock);
  if (slot_form)
    gui::panels::DrawSlotCombinationPanel(panel, c.ids, c.layers, c.classes, title, 1, 1);
  else
    gui::panels::DrawCombinationPanel(panel, c.absorption, c.metallic, c.pearl, c.flop, title, 1, 1);
}

}  // namespace

// --- the window

COrbanthDlg::Hooks COrbanthDlg::DefaultHooks() {
  // Only the pause is set here. Without a confirm hook ConfirmCalculation answers false, so a
  // caller that wants the calculation confirmed has to supply one.
  Hooks hooks;
  hooks.pause = [] { platform::thread::SleepMs(1000); };
  return hooks;
}

// core_ is built from parts of hooks_, and members are initialised in the order of their
// declaration in the class, so hooks_ has to stay declared ahead of core_. Both core_ and the
// stage listener keep a tie to this object, so the window must stay at its address while they
// live.
COrbanthDlg::COrbanthDlg(ui::Window parent, Hooks hooks)
    : Dialog(kTemplate, parent),
      hooks_(std::move(hooks)),
      core_(*this, {WorkPolicy{}, hooks_.preparations, hooks_.engine, {}}),
      stage_listener_([this](std::string_view title, bool slot_form) {
        // The listener exists from construction on, before the window is created, so a stage
        // announced without a window is dropped instead of drawn into a missing panel.
        if (IsWindow()) DrawPreparationStage(GetDlgItem(id::kFormulaPanel), title, slot_form);
      }) {}

COrbanthDlg::~COrbanthDlg() {
  // A start-up loader still reading when the window goes is stopped and joined; the
  // controller stops its own calculation.
  if (loader_started_ && !startup_done_) {
    // The stop request goes first; a wait alone would last until the loader had finished its whole
    // reading. When startup_done_ is set, PollStartup has already joined the loader and there is
    // nothing to do here.
    calc::StopCalcWorker();
    calc::WaitCalcWorker();
  }
}

// One exchange moves all eleven fields together. UpdateData(true) therefore refreshes every member
// from its control, and UpdateData(false) replaces whatever stands in every control with the
// member's text, not just the field a handler deals with.
void COrbanthDlg::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, id::kDataFolder, data_folder_);
  ui::DDX_Text(dx, id::kWorkName, work_name_);
  ui::DDX_Text(dx, id::kTotalColourBase, colorant_total_);
  ui::DDX_Text(dx, id::kBatchBase, batch_base_);
  ui::DDX_Text(dx, id::kBatchTop, batch_top_);
  ui::DDX_Text(dx, id::kHidingPower, hiding_power_);
  ui::DDX_Text(dx, id::kThickness1, thickness1_);
  ui::DDX_Text(dx, id::kIlluminantText, illuminant_text_);
  ui::DDX_Text(dx, id::kTypeText, type_text_);
  ui::DDX_Text(dx, id::kTotalColourTop, second_total_);
  ui::DDX_Text(dx, id::kThickness2, thickness2_);
}

bool COrbanthDlg::CreateModeless() { return Create(); }

// Runs at creation and again from OnKillFocusDataFolder when the data folder is left, so each step
// must stand being repeated on a living window. It leaves the window in the state before loading;
// the next OnPaint then starts the loader.
bool COrbanthDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  if (const auto icon = platform::gfx::LoadResource(kStandardWindowIcon)) SetIcon(*icon, true);
  // Marks the picture slots as not loaded, so pictures of the work shown before are not taken for
  // those of the next one.
  display_.image_loaded.fill(0);
  // The calculation, the search and correction and the weighing act only while it is 1.
  core::MeasureConditions.Started = 1;

  // A settings copy that cannot be read has said so; the window goes on with the block.
  core::ReadStartupSettings({.all_live_values = true, .open_trace_log = true, .fill_term_captions = true});

  ResetWorkTablesForStart();
  // With both flags down the next OnPaint starts the loader again. The work tables have just been
  // reset, so until PollStartup raises startup_done_ they do not hold the stored work, and
  // handlers that could save them back have to wait for that flag.
  startup_done_ = false;
  loader_started_ = false;
  // PollStartup decides by one of these words, so a value left by an earlier run has to be gone
  // before the loader starts again; otherwise the first poll could take the new run for finished.
  for (auto& word : core::StartupStage) word.store(0);
  core::ReferenceCorrectionSwitch.store(0);
  core::PrimaryDataCheckActive.store(0);
  // A colorant picked in the characteristics chart belongs to the data folder it was picked in.
  std::fill(std::begin(core::CharactorState.focus), std::end(core::CharactorState.focus), -1);
  std::fill(std::begin(core::CharactorState.pick), std::end(core::CharactorState.pick), -1);
  core::WorkProgressKind = 0;
  plot_ = gui::panels::DifferencePlotDisplay{};  // automatic scale, zoom step 0, colour page

  // At least one geometry is assumed, so that nMax below is 0 and not -1 when the count is still
  // zero.
  const int geometries = std::max(core::MeasureConditions.GeometryCount, 1);
  ui::ScrollBar geometry = GetDlgItem<ui::ScrollBar>(id::kGeometryScroll);
  ui::ScrollInfo info;
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS;
  info.nMin = 0;
  info.nMax = geometries - 1;
  // The page is the number of rows shown together: six with more than five geometries, otherwise
  // five. With seven, the range is 0 to 6 and the page 6, which leaves the positions 0 and 1. With
  // six or fewer everything fits and the bar is disabled. OnVScroll repeats this page rule and
  // must agree with it.
  info.nPage = geometries > 5 ? 6 : 5;
  info.nPos = 0;
  geometry.SetScrollInfo(info);
  geometry.EnableWindow(geometries > static_cast<int>(info.nPage));
  display_.angle_row_offset = 0;
  last_geometry_pos_ = 0;

  ui::ScrollBar pages = GetDlgItem<ui::ScrollBar>(id::kImagePageScroll);
  // LastImagePage gives the last index, not a count, so it can serve as nMax directly. The same
  // ScrollInfo is used again: nMin and nPos are still 0 from the geometry bar, and a page of 1
  // makes each position one image angle. With a last index of 0 there is nothing to scroll to and
  // the bar is disabled.
  info.nMax = LastImagePage(core::MeasureConditions.MeasureType);
  info.nPage = 1;
  pages.SetScrollInfo(info);
  pages.EnableWindow(info.nMax > 0);
  display_.image_angle_index = 0;

  data_folder_ = core::DataFolder;
  GetDlgItem(id::kDataFolder).ShowWindow(ui::SW_SHOW);
  UpdateData(false);

  core::DBControlStartFlag = 0;
  // The brushes are members because OnCtlColor hands them out for each control that is painted;
  // they have to live on after the message that returned them.
  dialog_brush_ = gfx::Brush::Solid(kStandardWindowGrey);
  control_brush_ = gfx::Brush::Solid(kStandardWindowGrey);

  display_.lch_mode = 0;
  core::ProgressTick = 0;
  // OnPaint draws the progress panel while this is not 0, so it must be cleared for the window to
  // open with the formula list.
  core::CalcLaunched = 0;
  core::MultiSequenceMode = 0;
  core::CalcLaunchMode = 0;
  std::fill(std::begin(core::MultiPickFlags), std::end(core::MultiPickFlags), std::int16_t{0});
  display_.difference_panel_page = 0;
  // The standard window always speaks English, whatever the settings hold.
  core::CurrentLanguage = 0;

  input_folder_ = "C:\\Corvane\\Communication\\Input";
  output_folder_ = "C:\\Corvane\\Communication\\Output";
  // The timer runs from here on, but OnTimer ignores its ticks until startup_done_ is set. After a
  // change of data folder it is set again under the same id, which replaces the running timer and
  // adds no second one.
  SetTimer(kCommunicationTimerId, kCommunicationPollMs);
  return true;
}

// Besides answering the paint message, this is called directly by handlers after a change, which
// is why it rebuilds the title and all panels from the core globals instead of relying on anything
// kept from the last paint.
void COrbanthDlg::OnPaint() {
  ui::PaintDC paint(*this);
  title_ = StandardWindowTitle(core::CurrentWork);
  SetWindowText(title_);
  core::SetMainWindowTitle(title_);
  // The formula list and the calculation progress share one frame, so exactly one of them is
  // drawn.
  if (core::CalcLaunched == 0)
    DrawFormulaList();
  else
    DrawProgress();
  RedrawFourPanels();
  // Starts the loader at the first paint after OnInitDialog. If it does not start, loader_started_
  // stays false and the next paint tries again. A successful start enters the gate and sets the
  // poll timer; PollStartup leaves the gate and stops the timer, and the two sides must stay
  // paired.
  if (!startup_done_ && !loader_started_ && calc::StartStartupLoader(hooks_.loads)) {
    loader_started_ = true;
    gate_.Enter(BusyActivity::kStartupLoader);
    SetTimer(kPollTimerId, kStartupPollMs);
  }
}

// Called on each poll tick while the loader runs. It draws the start-up panel, returns while the
// loader's word still says waiting, and otherwise finishes the start once: join, leave the gate,
// load the work, choose the step, then open the window for use.
void COrbanthDlg::PollStartup() {
  gui::panels::DrawStartupPanel(GetDlgItem(id::kFormulaPanel));
  // The acquire load makes what the loader wrote before it changed the word visible to this
  // thread. Any value other than waiting ends the polling, whatever the outcome it stands for.
  if (core::StartupStage[core::kStartupLoaderWord].load(std::memory_order_acquire) == core::kStageWaiting) return;
  // The worker is joined before the work is loaded, so the loader thread is no longer running when
  // ReloadCurrentWork fills the shared tables.
  calc::WaitCalcWorker();
  gate_.Leave(BusyActivity::kStartupLoader);
  database::WriteDatabaseMasterInfo(2, 0, 0);
  // This has to come before the loop below: it fills HistoryTable and sets CurrentHistoryStep
  // itself, so a step chosen earlier would be overwritten.
  ReloadCurrentWork();
  // The window opens at the work's last trial, in every calculation mode: the reload leaves
  // a hiding-power work's steps unshown, the start does not.
  for (int step = 0; step < core::kHistorySteps; ++step)
    if (core::HistoryTable[step].TrialKind != 0) core::CurrentHistoryStep = step;
  startup_done_ = true;
  // The id is free from here on; StartPollTimer uses the same one for the calculation. The
  // navigation buttons follow afterwards because they depend on the step and candidate just
  // chosen.
  KillTimer(kPollTimerId);
  UpdateNavigationButtons();
  OnPaint();
  Invalidate();
}

void COrbanthDlg::OnTimer(std::uintptr_t timer) {
  // One timer id serves two phases. While the loader is under way a tick belongs to PollStartup;
  // from then on it belongs to the calculation controller. As startup_done_ decides, it must not
  // be raised before the loader has been joined.
  if (timer == kPollTimerId) {
    if (!startup_done_ && loader_started_)
      PollStartup();
    else
      core_.OnPollTimer();
  } else if (timer == kCommunicationTimerId && startup_done_) {
    RunCommunicationFolderTick(*this);
  }
  Dialog::OnTimer(timer);
}

// The base class is called for its side effects and its brush is not used. The dialog background
// leaves early with its own brush; everything else that asks gets white text on the window's grey,
// with the text background in the same grey so that no box shows behind the letters.
gfx::Brush COrbanthDlg::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  Dialog::OnCtlColor(dc, wnd, ctl_color);
  if (ctl_color == ui::CTLCOLOR_DLG) return dialog_brush_;
  dc.SetBkColor(kStandardWindowGrey);
  dc.SetTextColor(gfx::RGB(255, 255, 255));
  return control_brush_;
}

// Returning true swallows the key before the dialog sees it. Otherwise Enter would lead to OnOK,
// which starts a calculation, and Escape to OnCancel, which closes the window, both easily pressed
// while typing in an edit.
bool COrbanthDlg::PreTranslateMessage(ui::Msg& msg) {
  if (msg.message == ui::WM_KEYDOWN && (msg.wParam == ui::VK_RETURN || msg.wParam == ui::VK_ESCAPE)) return true;
  return Dialog::PreTranslateMessage(msg);
}

void COrbanthDlg::OnOK() { OnCalculation(); }

void COrbanthDlg::OnExit() {
  // Everything was written when it changed; nothing is saved on the way out.
  OnCancel();
}

// --- shared operations

void COrbanthDlg::ReloadCurrentWork() {
  // The load comes first because everything below reads what it fills: the job's mode, the history
  // steps and the source candidate.
  core_.Work().Load(core::CurrentWork);
  core::CurrentHistoryStep = -1;
  // The loop keeps the last step that holds a trial: with trials in steps 0, 1 and 2 it ends at 2.
  // In mode 2 it is skipped and the step stays -1, apart from the spectrum test that follows.
  if (engine::CurrentJob().CalculationMode != 2)
    for (int step = 0; step < core::kHistorySteps; ++step)
      if (core::HistoryTable[step].TrialKind != 0) core::CurrentHistoryStep = step;
  // Covers a first step that has a measured spectrum though the loop chose none. A first value of
  // exactly 0.0 counts as no spectrum.
  if (core::CurrentHistoryStep == -1 && core::HistoryTable[0].TrialSpectra[0][0] != 0.0) core::CurrentHistoryStep = 0;
  // The candidate shown is the one the first history step came from. A mark outside the output
  // table, such as a negative one for no source, falls back to candidate 0, so CurrentOutput can
  // be used as an index.
  const int mark = StepSourceCandidate(core::HistoryTable[0]);
  core::CurrentOutput = mark >= 0 && mark < core::kOutputCount ? mark : 0;
  // All ten switches are written, so none stays on from a work or instrument with more geometries:
  // with a count of 5 the first five become 1 and the other five 0.
  for (int g = 0; g < 10; ++g) core::AngleToggles[g] = g < core::MeasureConditions.GeometryCount ? 1 : 0;
  for (int panel = 0; panel < 3; ++panel) LoadSampleImages(panel);
}

void COrbanthDlg::LoadSampleImages(int panel) {
  LoadWorkSamplePictures(panel, images_, display_.image_loaded);
  // display_ holds pointers into images_, not copies, so images_ must outlive it. DropSampleImages
  // empties the slots in place and clears their loaded flags, which leaves these pointers valid.
  for (std::size_t slot = 0; slot < images_.size(); ++slot) display_.images[slot] = &images_[slot];
}

void COrbanthDlg::EnableControl(int control, bool on) { GetDlgItem(control).EnableWindow(on); }

void COrbanthDlg::Repaint() {
  OnPaint();
  Invalidate();
}

void COrbanthDlg::DropSampleImages() {
  for (std::size_t slot = 0; slot < images_.size(); ++slot) {
    images_[slot] = gfx::Image();
    display_.image_loaded[slot] = 0;
  }
}

void COrbanthDlg::RefreshFields() {
  // The values travel in three steps: from the work into fields_, from there into the exchange
  // members, and by UpdateData(false) into the controls. Without a window the members are still
  // brought up to date and only the last step is left out.
  gui::panels::FillWorkFields(core::CurrentWork, fields_);
  TakeFieldTexts();
  if (IsWindow()) UpdateData(false);
}

bool COrbanthDlg::CommunicationFolderEnabled() const { return core::SettingsBlock.CommunicationFolderMode == 1; }

void COrbanthDlg::ShrinkAway() {
  // Keeps the first rectangle. A second call while the window is already shrunk would otherwise
  // remember the empty rectangle, and RestoreFromShrink could not bring the window back.
  if (!shrunk_from_) shrunk_from_ = GetWindowRect();
  MoveWindow(0, 0, 0, 0, true);
}

void COrbanthDlg::RestoreFromShrink() {
  if (!shrunk_from_) return;
  const ui::Rect r = *shrunk_from_;
  // Cleared so that the next ShrinkAway records the position anew; it also makes a second restore
  // do nothing.
  shrunk_from_.reset();
  MoveWindow(r.left, r.top, r.Width(), r.Height(), true);
}

void COrbanthDlg::UpdateNavigationButtons() {
  // True only when the job's automatic correction mode is 1 and a candidate other than the first
  // is shown; NavigationButtonsFor takes it into account for the buttons.
  const bool keep = engine::CurrentJob().CorrectionAutoMode == 1 && core::CurrentOutput != 0;
  const NavigationButtonStates states = NavigationButtonsFor(core::CurrentHistoryStep, core::CurrentOutput, keep);
  EnableControl(id::kReInput, states.re_input);
  EnableControl(id::kPreviousTrial, states.previous_trial);
  EnableControl(id::kNextTrial, states.next_trial);
  // The candidate states are optional: without a value the button keeps the state it has, whereas
  // the three buttons above are set each time.
  if (states.previous_candidate) EnableControl(id::kPreviousCandidate, *states.previous_candidate);
  if (states.next_candidate) EnableControl(id::kNextCandidate, *states.next_candidate);
}

void COrbanthDlg::DrawFormulaList() {
  gui::panels::FormulaListDisplay display;
  display.work_in_progress = core::WorkProgressKind;
  gui::panels::DrawFormulaList(GetDlgItem(id::kFormulaPanel), core::CurrentWork, display);
}

void COrbanthDlg::DrawColourValuesPanel() {
  gui::panels::DrawColourValues(GetDlgItem(id::kColourValuesPanel), GetDlgItem(id::kMultiTargetLamp), core::CurrentWork,
                                display_);
}

void COrbanthDlg::DrawSpectralGraph() {
  // Drawing the graph also fills fields_, and the members are taken over from it. The edits on
  // screen do not change by that; a caller that wants them to follow calls UpdateData(false)
  // afterwards, as OnHScroll and OnKillFocusWorkName do.
  gui::panels::DrawSpectralGraph(GetDlgItem(id::kSpectralGraph), core::CurrentWork, display_, fields_);
  TakeFieldTexts();
}

void COrbanthDlg::TakeFieldTexts() {
  work_name_ = fields_.name;
  colorant_total_ = fields_.colour_material[0];
  second_total_ = fields_.colour_material[1];
  batch_base_ = fields_.target_weight_base;
  batch_top_ = fields_.target_weight_top;
  hiding_power_ = fields_.hiding_power;
  thickness1_ = fields_.thickness[0];
  thickness2_ = fields_.thickness[1];
  illuminant_text_ = fields_.illuminant_label;
  type_text_ = fields_.coat_type_label;
}

void COrbanthDlg::DrawDifferenceGraph() {
  gui::panels::DrawDifferencePlot(GetDlgItem(id::kDifferenceGraph), core::CurrentWork, plot_);
}

void COrbanthDlg::DrawDifferenceTable() {
  // The plot owns the page and the table copies it before drawing, so both show the same page.
  // After a page switch both have to be redrawn, as OnDiffGraphClick does.
  display_.difference_panel_page = plot_.page;
  gui::panels::DrawDifferenceHistory(GetDlgItem(id::kDifferenceTable), core::CurrentWork, display_);
}

void COrbanthDlg::RedrawFourPanels() {
  DrawColourValuesPanel();
  DrawSpectralGraph();
  DrawDifferenceGraph();
  DrawDifferenceTable();
}

void COrbanthDlg::RedrawPanels() {
  DrawFormulaList();
  RedrawFourPanels();
}

gfx::Size COrbanthDlg::FrameSize(int control) const {
  const ui::Rect r = GetDlgItem(control).GetClientRect();
  return {r.Width(), r.Height()};
}

// --- EditionHooks

bool COrbanthDlg::ConfirmCalculation() { return hooks_.confirm ? hooks_.confirm() : false; }
// Uses the id of the start-up poll, which PollStartup has released by then; OnTimer passes these
// ticks to core_.
void COrbanthDlg::StartPollTimer(int period_ms) { SetTimer(kPollTimerId, static_cast<unsigned>(period_ms)); }
void COrbanthDlg::StopPollTimer() { KillTimer(kPollTimerId); }
void COrbanthDlg::DrawProgress() { gui::panels::DrawCalcProgress(GetDlgItem(id::kFormulaPanel), core::ProgressTick); }
void COrbanthDlg::SetCalculationButtonText(std::string_view text) { SetDlgItemText(id::kCalculation, text); }
void COrbanthDlg::ShowMessage(std::string_view text) { MessageBox(text); }
// An empty pause hook means no waiting at all, which lets a caller run the stop and the next work
// without delay.
void COrbanthDlg::PauseAfterStop() {
  if (hooks_.pause) hooks_.pause();
}
void COrbanthDlg::PauseBeforeNextWork() {
  if (hooks_.pause) hooks_.pause();
}
int COrbanthDlg::ChooseFormulationMode(int job) { return StandardFormulationMode(job); }

// --- data folder and edits

void COrbanthDlg::OnKillFocusDataFolder() {
  // Runs each time the edit loses the focus, without comparing the text with the folder in use:
  // even an unchanged folder is written to the settings again and the window is initialised and
  // loaded anew.
  UpdateData(true);
  // Taken from the settings before they are overwritten below. It serves both as the source for
  // copying data into a new folder and as the folder to return to when the user declines.
  const std::string old_folder = FromField(core::SettingsBlock.DataFolderSetting);
  // Cut to 255 bytes before it goes into the settings field, so the folder used now and the one
  // read at the next start are cut alike.
  core::DataFolder = data_folder_.substr(0, 255);
  // A primary-data folder that follows the data folder follows it here too, as the
  // initialisation after the change will have it.
  if (core::SettingsBlock.PrimaryDataFolderSetting[0] == 0) core::PrimaryDataFolder = core::DataFolder;
  CopyToField(core::DataFolder, core::SettingsBlock.DataFolderSetting);
  core::AccessSettingsFile(core::kSettingsWriteSystem);
  // The paths are derived from the folders, so they are rebuilt only after both folder variables
  // have been set; the way back below keeps the same order.
  core::BuildDataPaths();
  // The folder holds primary data when its absorption primary-data file is there.
  if (!platform::fs::FileExists(core::DataFolder + "\\PrimaryData\\cldata.dat")) {
    if (Yes(MessageBox("Nothing Data Path. Do you want to create new Data File?", {}, prompt::MB_YESNO))) {
      CreateDataFolder(old_folder);
    } else {
      // Declining undoes each step made above: the folder, the primary-data folder that follows
      // it, the stored setting, the settings file and the derived paths. Leaving one out would let
      // the running program and its settings point to different folders.
      core::DataFolder = old_folder;
      if (core::SettingsBlock.PrimaryDataFolderSetting[0] == 0) core::PrimaryDataFolder = core::DataFolder;
      CopyToField(core::DataFolder, core::SettingsBlock.DataFolderSetting);
      core::AccessSettingsFile(core::kSettingsWriteSystem);
      core::BuildDataPaths();
    }
  }
  // Resets the window as at its creation and lowers the start-up flags, so the OnPaint that
  // follows starts the loader for the folder now in force.
  OnInitDialog();
  OnPaint();
  Invalidate();
}

void COrbanthDlg::CreateDataFolder(const std::string& old_folder) {
  const std::string& d = core::DataFolder;
  // Failures are not reported: the steps after them still run.
  core::BuildDataFolderTree(d);
  // Each part is asked for separately, and any answer but Yes leaves it uncopied. The folder tree
  // is built first so that the copies have a place to go.
  if (Yes(MessageBox("Do you want to copy Primary Data File?", {}, prompt::MB_YESNO)))
    core::CopyDataFolderPart(old_folder, d, core::DataFolderPart::kPrimaryData);
  if (Yes(MessageBox("Do you want to copy Work Data File?", {}, prompt::MB_YESNO)))
    core::CopyDataFolderPart(old_folder, d, core::DataFolderPart::kWorkData);
  if (Yes(MessageBox("Do you want to copy Data Base File?", {}, prompt::MB_YESNO)))
    core::CopyDataFolderPart(old_folder, d, core::DataFolderPart::kDatabase);
}

// Shared by the number edits: takes the typed text, lets the caller's store put the value into the
// current job, and writes the work to its file. The caller passes the member bound to the same
// control, because the exchange and SetDlgItemText must refer to one field.
void COrbanthDlg::OnKillFocusNumber(int control, std::string& member, const ui::NumberRange& kind,
                                    const std::function<void(double)>& store) {
  // UpdateData(true) overwrites the member with the typed text, so the earlier text has to be kept
  // first for TakeTypedNumberShown.
  const std::string before = member;
  UpdateData(true);
  // The number as shown, two decimals: 12.345 becomes 12.35. A text that is no number of its
  // kind, or one the edit's 15 characters cannot hold, is refused.
  const std::optional<double> v = ui::TakeTypedNumberShown(member, before, kind.Chars(15).Shown("%6.2f", 15));
  if (!v) {
    // A refused text stores nothing and writes no file; the exchange puts the member's text back
    // into the edit.
    UpdateData(false);
    return;
  }
  // The value must be in the job before AccessTargetData, which writes the current work; the other
  // way round the file would keep the old number.
  store(*v);
  SetDlgItemText(control, member);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  UpdateData(false);
}

void COrbanthDlg::OnKillFocusWorkName() {
  UpdateData(true);
  // At most 63 bytes of the name are passed on to the job. DrawSpectralGraph then refills the
  // members from the work, and the closing exchange shows them, so the edit displays the name as
  // the work has it and not as it was typed.
  CopyToField(work_name_.substr(0, 63), engine::CurrentJob().Name);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  DrawSpectralGraph();
  UpdateData(false);
}

void COrbanthDlg::OnKillFocusColorantTotal() {
  OnKillFocusNumber(id::kTotalColourBase, colorant_total_, ui::kAmountRange,
                    [](double v) { database::WorkLayerTotal1(engine::CurrentJob()) = v; });
}
void COrbanthDlg::OnKillFocusSecondLayerTotal() {
  OnKillFocusNumber(id::kTotalColourTop, second_total_, ui::kAmountRange,
                    [](double v) { database::WorkLayerTotal2(engine::CurrentJob()) = v; });
}
// The job keeps the thickness as a float, hence the range limited to what a float can hold before
// the value is narrowed.
void COrbanthDlg::OnKillFocusThickness1() {
  OnKillFocusNumber(id::kThickness1, thickness1_, ui::kAnyNumber.InFloat(),
                    [](double v) { engine::CurrentJob().JobFloats5240[0] = static_cast<float>(v); });
}
void COrbanthDlg::OnKillFocusThickness2() {
  OnKillFocusNumber(id::kThickness2, thickness2_, ui::kAnyNumber.InFloat(),
                    [](double v) { engine::CurrentJob().JobFloats5240[1] = static_cast<float>(v); });
}
void COrbanthDlg::OnKillFocusHidingPower() {
  OnKillFocusNumber(id::kHidingPower, hiding_power_, ui::kLimitRange,
                    [](double v) { engine::CurrentJob().HidingPowerValue = v; });
}

// Both weight edits set the batch weight of both coats: they show one and the same quantity.
void COrbanthDlg::OnKillFocusBatch(int control, std::string& member) {
  // A typed 500 sets both batch sizes to 500. With correction type 0 and a trial shown, it also
  // becomes both final weights of that trial; with another type, or with step -1, the trials stay
  // as they are. The range test on the step also guards the index into HistoryTable.
  OnKillFocusNumber(control, member, ui::kWeightRange, [](double v) {
    core::WorkRecord& w = engine::CurrentJob();
    engine::BatchSize(w) = v;
    engine::BaseBatchSize(w) = v;
    const int trial = core::CurrentHistoryStep;
    if (w.CorrectionType == 0 && trial >= 0 && trial < core::kHistorySteps) {
      engine::FinalWeight(core::HistoryTable[trial]) = v;
      engine::BaseFinalWeight(core::HistoryTable[trial]) = v;
    }
  });
  // The list is drawn again after the weights have been stored, so it reflects the new batch.
  DrawFormulaList();
}
void COrbanthDlg::OnKillFocusBatchBase() { OnKillFocusBatch(id::kBatchBase, batch_base_); }
void COrbanthDlg::OnKillFocusBatchTop() { OnKillFocusBatch(id::kBatchTop, batch_top_); }

// --- calculation and weighing (the navigation is standard_navigation.cpp)

void COrbanthDlg::OnCalculation() {
  // Until the measuring conditions count as started the button does nothing; OnInitDialog sets
  // that mark.
  if (!core::MeasureConditionsStarted()) return;
  core_.OnCalculation(core::CurrentWork);
}

void COrbanthDlg::OnScaleLower() { WeighFromMainWindow(*this, 0); }

void COrbanthDlg::OnScaleUpper() { WeighFromMainWindow(*this, 1); }

// --- measurement, import and data

void COrbanthDlg::OnPrimaryData() {
  // The lock asks for the password; with no password set the prompt never accepts.
  gui::primarydata::RunLockedPrimaryDataEditor(*this);
}

void COrbanthDlg::OnSetComponents() {
  // The dialogs save the work themselves: the window repaints when one ran.
  const int answer = RunSetComponents(core::CurrentWork, core::CurrentHistoryStep,
                                      {.solid_needs_no_target = false, .evaluate_trials = true},
                                      [this] { MessageBox("Nothing Target Information."); });
  // An answer of -1 means that no dialog ran, so nothing can have changed and the repaint is
  // spared.
  if (answer != -1) OnPaint();
}

void COrbanthDlg::OnDataFile() {
  // Tells the data file dialog whether a trial is on show (1) or only a candidate (0). The picks
  // are cleared beforehand, so a choice from an earlier opening does not carry over.
  core::MatchListSource = core::CurrentHistoryStep >= 0 ? 1 : 0;
  std::fill(std::begin(core::MatchListPicks), std::end(core::MatchListPicks), -1);
  if (gui::readings::RunColorMatchingData() == ui::IDOK) OnPaint();
}

// --- launchers and view controls

void COrbanthDlg::OnColourDifference() {
  // The two callbacks form a pair around the colour-difference work: the first reads the target
  // buffers and marks the progress kind as 3, the second sets it back to 0. DrawFormulaList passes
  // the kind on to the panel, so each redraws the list after changing it.
  gui::colordiff::OpenFromMainWindow(
      [this] {
        core::AccessTargetData(core::CurrentWork, core::kTargetReadBuffers);
        core::WorkProgressKind = 3;
        DrawFormulaList();
      },
      [this] {
        core::WorkProgressKind = 0;
        DrawFormulaList();
      });
}

void COrbanthDlg::OnOption() {
  // Only the variants 2 and 20 open a dialog; with any other the button has no effect.
  if (core::DeltaEVariant == 2 || core::DeltaEVariant == 20) gui::conditions::RunFormulaRecord();
}

void COrbanthDlg::OnConfiguration() { EditConfiguration(*this); }

void COrbanthDlg::OnPrintOut() { gui::reports::ShowFormulaPrint(0); }

void COrbanthDlg::OnPrintSticker() {
  if (core::DeltaEVariant != 12) return;
  gui::reports::ShowFormulaPrint(1);
}

void COrbanthDlg::OnZoom(int control) {
  if (gui::panels::ApplyDifferenceZoomButton(plot_, control)) DrawDifferenceGraph();
}

void COrbanthDlg::OnGraphDoubleClick(unsigned /*flags*/, ui::Point pt) {
  // Measured at the time of the click, in the order of kGraphFrames, since EnlargedGraphAt matches
  // the two by index.
  std::array<gfx::Size, 4> sizes;
  for (std::size_t k = 0; k < sizes.size(); ++k) sizes[k] = FrameSize(kGraphFrameIds[k]);
  const int hit = EnlargedGraphAt(pt, sizes);
  // The right part of the colour values panel is a switch, not a graph: a double-click there
  // changes lch_mode between 0 and 1 and redraws that panel alone.
  if (hit == 4) {
    display_.lch_mode = display_.lch_mode == 0 ? 1 : 0;
    DrawColourValuesPanel();
    return;
  }
  if (hit < 0) return;
  // The graph window is given no argument, so the kind has to be in place before DoModal. Kinds 0
  // to 3 arrive here, as 4 and -1 have returned above.
  core::ExGraphKind = hit;
  gui::graphs::ExGraph graph;
  graph.DoModal();
  OnPaint();
  Invalidate();
}

void COrbanthDlg::OnExplanation(unsigned /*flags*/, ui::Point pt) {
  const std::string_view picture = ExplanationPictureAt(pt);
  if (picture.empty()) return;
  // The picture name is handed to the dialog through the shared field, so it is set before the
  // dialog is made.
  CopyToField(picture, core::ExplanationFileName);
  gui::Explanation explanation;
  explanation.DoModal();
}

void COrbanthDlg::OnDiffGraphClick(unsigned /*flags*/, ui::Point pt) {
  // The limits themselves are outside: x from 516 to 821 and y from 8 to 244 count as a click on
  // the difference graph. The area is wider to the left than the frame, which begins at 532.
  if (pt.x <= 515 || pt.x >= 822 || pt.y <= 7 || pt.y >= 245) return;
  if (gui::panels::SwitchDifferencePage(plot_, core::CurrentInstrumentModel)) {
    DrawDifferenceGraph();
    DrawDifferenceTable();
  }
}

void COrbanthDlg::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != id::kGeometryScroll) return;
  const int g = core::MeasureConditions.GeometryCount;
  const int page = g >= 6 ? 6 : 5;
  // ScrollTarget may give no position for a scroll code; the bar then stays where it is. The clamp
  // holds the first row so that the page remains full: with 8 geometries and a page of 6 the
  // offset runs from 0 to 2, and with 5 or fewer it is held at 0.
  int next = ui::ScrollTarget(code, pos, bar.GetScrollPos(), page, g - 1).value_or(bar.GetScrollPos());
  next = std::clamp(next, 0, std::max(0, g - page));
  // Dragging can send many messages for the same position, and the comparison saves a redraw for
  // each of them.
  if (next != last_geometry_pos_) {
    last_geometry_pos_ = next;
    display_.angle_row_offset = next;
    bar.SetScrollPos(next);
    DrawColourValuesPanel();
  }
}

void COrbanthDlg::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != id::kImagePageScroll) return;
  const int next =
      gui::panels::ScrollImageAngle(display_.image_angle_index, code, pos, core::MeasureConditions.MeasureType);
  // The display keeps the angle index and the bar only mirrors it; the next scroll is computed
  // from the display's value.
  display_.image_angle_index = next;
  bar.SetScrollPos(next);
  DrawSpectralGraph();
  UpdateData(false);
}

void COrbanthDlg::OnHistory() {
  // As the Candidate button, History waits for the start-up loader: until it has read the work,
  // the steps in memory are cleared ones, and the list would store them over the work's history.
  if (!startup_done_) return;
  // A false answer from the list leaves the screen as it is; otherwise everything is redrawn,
  // since the shown step may have changed.
  if (OnHistoryCommand(core::CurrentWork, HistoryList::kCandidate)) Repaint();
}

void COrbanthDlg::OnBrdfMeasure() { gui::gonio::RunMeasureVarDialog(); }

void COrbanthDlg::OnOperation(int control) {
  // Several message map ranges lead here, so the control id picks the operation. An id that falls
  // in a range but has no case is ignored by the default branch.
  switch (control) {
    case id::kReInput:
      ReInputFromMainWindow(*this);
      break;
    case id::kSimulation1:
      Simulation1FromMainWindow(*this);
      break;
    case id::kSimulation2:
      Simulation2FromMainWindow(*this);
      break;
    case id::kSimulation3:
      Simulation3FromMainWindow(*this);
      break;
    case id::kSetMode:
      SetModeFromMainWindow(*this);
      break;
    case id::kDatabase:
      DatabaseFromMainWindow(*this);
      break;
    case id::kSearch:
      SearchFromMainWindow(*this);
      break;
    case id::kSearchAndCorrection:
      SearchAndCorrectionFromMainWindow(*this);
      break;
    case id::kCandidate:
      CandidateFromMainWindow(*this);
      break;
    case id::kMeasureTarget:
      MeasureTargetFromMainWindow(*this);
      break;
    case id::kMeasureTrial:
      MeasureTrialFromMainWindow(*this);
      break;
    case id::kMeasureSubstrate:
      MeasureSubstrateFromMainWindow(*this);
      break;
    default:
      break;
  }
}

void COrbanthDlg::OnTolerance() {
  // Works on the stored tolerance of the current work, so like History it waits until the loader
  // has finished.
  if (startup_done_) gui::tolerance::EditStoredWorkTolerance(core::CurrentWork);
}

void COrbanthDlg::OnLaunch(int control) {
  // Returns early because nothing else applies to this button. An id from the message map range
  // that matches none of the tests leaves without effect.
  if (control == id::kIlluminant) return EditIlluminant();
  if (control == id::kAccuracy) {
    gui::primarydata::FillAccuracyFromWork();
    gui::primarydata::RunAccuracyCheck();
    return;
  }
  if (control == id::kCgOutput) ExportShownMaterial();
  if (control == id::kShader) ShowShownInShader();
}

// The shown formulation (step CurrentHistoryStep, or candidate CurrentOutput without one) as a
// CG material: its reflectances at the instrument's bands, each image angle's band values with
// the first taking the formulation's first image value, and its texture values.
void COrbanthDlg::ExportShownMaterial() {
  // The qualification is needed: inside the class the plain name finds the member first. The same
  // holds for ShowShownInShader, which without app:: would call itself without end.
  app::ExportShownMaterial(core::CurrentHistoryStep, core::CurrentOutput, core::MeasureConditions.InstrumentBandCount,
                           0);
}

// The target beside the shown formulation in the outside shader viewer.
void COrbanthDlg::ShowShownInShader() { app::ShowShownInShader(); }

const ui::MessageMap* COrbanthDlg::GetMessageMap() const {
  using M = ui::MessageMapOf<COrbanthDlg>;
  // Built once at the first call and shared by all windows of this class; what it does not list
  // goes on to the Dialog map given as its base. Paint, timer, control colours, Exit, zoom, the
  // page click and the scroll bars are registered outside M::Gated, unlike the other entries. The
  // ranges rely on the numeric order of the ids in std_ids, so a new or renumbered id can slip
  // into a range and reach its handler.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&COrbanthDlg::OnPaint),
          M::Timer(&COrbanthDlg::OnTimer),
          M::CtlColor(&COrbanthDlg::OnCtlColor),
          M::Clicked(id::kExit, &COrbanthDlg::OnExit),
          M::Gated(M::KillFocus(id::kDataFolder, &COrbanthDlg::OnKillFocusDataFolder)),
          M::Gated(M::KillFocus(id::kWorkName, &COrbanthDlg::OnKillFocusWorkName)),
          M::Gated(M::KillFocus(id::kTotalColourBase, &COrbanthDlg::OnKillFocusColorantTotal)),
          M::Gated(M::KillFocus(id::kTotalColourTop, &COrbanthDlg::OnKillFocusSecondLayerTotal)),
          M::Gated(M::KillFocus(id::kThickness1, &COrbanthDlg::OnKillFocusThickness1)),
          M::Gated(M::KillFocus(id::kThickness2, &COrbanthDlg::OnKillFocusThickness2)),
          M::Gated(M::KillFocus(id::kHidingPower, &COrbanthDlg::OnKillFocusHidingPower)),
          M::Gated(M::KillFocus(id::kBatchBase, &COrbanthDlg::OnKillFocusBatchBase)),
          M::Gated(M::KillFocus(id::kBatchTop, &COrbanthDlg::OnKillFocusBatchTop)),
          M::Gated(M::Clicked(id::kWorkList, &COrbanthDlg::OnWorkList)),
          M::Gated(M::Clicked(id::kPreviousWork, &COrbanthDlg::OnPreviousWork)),
          M::Gated(M::Clicked(id::kNextWork, &COrbanthDlg::OnNextWork)),
          M::Gated(M::Clicked(id::kPreviousCandidate, &COrbanthDlg::OnPreviousCandidate)),
          M::Gated(M::Clicked(id::kNextCandidate, &COrbanthDlg::OnNextCandidate)),
          M::Gated(M::Clicked(id::kPreviousTrial, &COrbanthDlg::OnPreviousTrial)),
          M::Gated(M::Clicked(id::kNextTrial, &COrbanthDlg::OnNextTrial)),
          M::Gated(M::Clicked(id::kMulti, &COrbanthDlg::OnMultiSelect)),
          M::Gated(M::Clicked(id::kDataDelete, &COrbanthDlg::OnDataDelete)),
          M::Gated(M::Clicked(id::kReadInfo, &COrbanthDlg::OnReadInfo)),
          M::Gated(M::Clicked(id::kPrimaryData, &COrbanthDlg::OnPrimaryData)),
          M::Gated(M::Clicked(id::kSetComponents, &COrbanthDlg::OnSetComponents)),
          M::Gated(M::Clicked(id::kDataFile, &COrbanthDlg::OnDataFile)),
          M::Gated(M::Clicked(id::kColourDifference, &COrbanthDlg::OnColourDifference)),
          M::Gated(M::Clicked(id::kOption, &COrbanthDlg::OnOption)),
          M::Gated(M::Clicked(id::kConfiguration, &COrbanthDlg::OnConfiguration)),
          M::Gated(M::Clicked(id::kPrintOut, &COrbanthDlg::OnPrintOut)),
          M::Gated(M::Clicked(id::kPrintSticker, &COrbanthDlg::OnPrintSticker)),
          M::ClickedRange(id::kZoomUp, id::kZoomReset, &COrbanthDlg::OnZoom),
          M::Gated(M::Mouse(ui::WM_LBUTTONDBLCLK, &COrbanthDlg::OnGraphDoubleClick)),
          M::Gated(M::Mouse(ui::WM_RBUTTONDBLCLK, &COrbanthDlg::OnExplanation)),
          M::Mouse(ui::WM_LBUTTONUP, &COrbanthDlg::OnDiffGraphClick),
          M::VScroll(&COrbanthDlg::OnVScroll),
          M::HScroll(&COrbanthDlg::OnHScroll),
          M::Gated(M::ClickedRange(id::kMeasureTarget, id::kMeasureTarget, &COrbanthDlg::OnOperation)),
          M::Gated(M::ClickedRange(id::kMeasureTrial, id::kMeasureSubstrate, &COrbanthDlg::OnOperation)),
          M::Gated(M::ClickedRange(id::kIlluminant, id::kCgOutput, &COrbanthDlg::OnLaunch)),
          M::Gated(M::ClickedRange(id::kAccuracy, id::kAccuracy, &COrbanthDlg::OnLaunch)),
          M::Gated(M::ClickedRange(id::kShader, id::kShader, &COrbanthDlg::OnLaunch)),
          M::Gated(M::Clicked(id::kTolerance, &COrbanthDlg::OnTolerance)),
          M::Gated(M::Clicked(id::kCopyTo, &COrbanthDlg::OnCopyTo)),
          M::Gated(M::ClickedRange(id::kReInput, id::kSimulation2, &COrbanthDlg::OnOperation)),
          M::Gated(M::ClickedRange(id::kSetMode, id::kSearch, &COrbanthDlg::OnOperation)),
          M::Gated(M::ClickedRange(id::kSimulation3, id::kSimulation3, &COrbanthDlg::OnOperation)),
          M::Gated(M::ClickedRange(id::kSearchAndCorrection, id::kSearchAndCorrection, &COrbanthDlg::OnOperation)),
          M::Gated(M::ClickedRange(id::kCandidate, id::kCandidate, &COrbanthDlg::OnOperation)),
          M::Gated(M::Clicked(id::kHistory, &COrbanthDlg::OnHistory)),
          M::Gated(M::Clicked(id::kBrdfMeasure, &COrbanthDlg::OnBrdfMeasure)),
          M::Gated(M::Clicked(id::kScaleLower, &COrbanthDlg::OnScaleLower)),
          M::Gated(M::Clicked(id::kScaleUpper, &COrbanthDlg::OnScaleUpper)),
      });
  return &map;
}

void RunStandardWindow() {
  // The object lives on the stack for as long as DoModal runs, and its destructor then stops a
  // loader that is still reading. A window opened with CreateModeless has no such frame, so its
  // owner has to keep the object alive.
  COrbanthDlg window;
  window.DoModal();
}

}  // namespace app
