/*
 * Runs a main window whose face is one page picture: a mouse release is matched to a region of the
 * picture, the region to an action, and RunRegion calls the command. The commands change the
 * shared tables and the current work, step and candidate, and mostly end with Invalidate, after
 * which OnPaint draws the panels again from those tables. DrawFormulaPanel also sets blocks_,
 * which hit testing uses, so the weighing regions follow the formula last drawn. While a
 * calculation is active, painting shows its progress instead of the panels.
 */
#include "app/rd/rd_window.h"

#include <algorithm>
#include <cmath>
#include <ctime>
#include <memory>

#include "app/mainwindow/navigation_buttons.h"
#include "app/mainwindow/tools/corrected_trial.h"
#include "app/mainwindow/tools/measure_take.h"
#include "app/mainwindow/tools/re_input_flow.h"
#include "app/mainwindow/work_context.h"
#include "app/rd/rd_navigation.h"
#include "app/standard/measure_buttons.h"
#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/edition.h"
#include "core/data/records/cost_files.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/work_tables.h"
#include "database/exchange/formula_exchange.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/formula_cost.h"
#include "engine/recipe/job_fields.h"
#include "gui/candidates/eight_language_dialog.h"
#include "gui/common/not_built.h"
#include "gui/config/correction_mode_dialogs.h"
#include "gui/database/database_control_rd.h"
#include "gui/panels/difference_plot_panel.h"
#include "gui/panels/history_charts.h"
#include "gui/pickers/master_pickers.h"
#include "gui/readings/compact_measure_rd.h"
#include "gui/reinput/reinput_dialog.h"
#include "gui/simulation/thickness/cost_dialog.h"
#include "gui/splash/splash_dialogs.h"
#include "platform/fs/fs.h"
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
constexpr const char* kFolder = "C:\\Corvane\\TL_RDM\\";

// Template 222 is 635 x 346 dialog units of "Arial" 11 point; the page picture and its click
// regions are pixels, so the controls are laid out in the pixels those units make.
constexpr int X(int du) { return du * 193 / 100; }
// Whole-number arithmetic, multiplied before it is divided: the template's width of 635 units
// becomes 122555 / 100 = 1225 pixels, and a height of 12 becomes 24.
constexpr int Y(int du) { return du * 2; }
// Position and size are converted separately, so an edge can fall one pixel short of its own
// conversion: x 76 and width 95 give 146 + 183 = 329, while X(171) is 330.
constexpr ui::ControlTemplate C(int ctl, ControlKind kind, std::string_view text, int x, int y, int w, int h,
                                std::uint32_t style, std::uint32_t flags) {
  return {ctl, kind, text, X(x), Y(y), X(w), Y(h), style, 0, flags};
}
// The page picture shows the buttons, so these stay out of sight at a token size. The exit and
// navigation buttons among them still need to exist, because the message map and
// UpdateTrialButtons address them by id.
constexpr ui::ControlTemplate Hidden(int ctl, std::string_view text) {
  return {ctl, ControlKind::kButton, text, 0, 0, 10, 10, 0, 0, kHide};
}

// Each entry carries kPx, directly or through kHide, because its numbers are already pixels when
// they reach the template; without the flag they would be taken for dialog units and scaled a
// second time.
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
    C(id::kPaintType, ControlKind::kComboBox, "", 201, 19, 69, 44, ui::CBS_DROPDOWNLIST, kPx),
    C(id::kDataFolder, ControlKind::kEdit, "", 0, 0, 10, 10, 0, kHide),
    C(id::kColorantTotal, ControlKind::kEdit, "", 0, 0, 10, 10, 0, kHide),
    C(id::kHidingPower, ControlKind::kEdit, "", 0, 0, 10, 10, 0, kHide),
    C(id::kThickness, ControlKind::kEdit, "", 0, 0, 10, 10, 0, kHide),
    Hidden(id::kCorrection, "CORRECTION"),
    Hidden(id::kExit, "Exit"),
    Hidden(id::kPrevWork, "<"),
    Hidden(id::kNextWork, ">"),
    Hidden(id::kPrevCandidate, "<"),
    Hidden(id::kNextCandidate, ">"),
    Hidden(id::kPrevTrial, "<"),
    Hidden(id::kNextTrial, ">"),
};
constexpr ui::DialogTemplate kTemplate{
    kRdWindowId, "",  X(635),
    705,  // the page picture: the lowest regions end at y 697
    "Arial",     11,  ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_MINIMIZEBOX,
    kControls,   true};

// What each region shows on the plain face drawn when the page picture is missing.
constexpr const char* kRegionLabels[rd::kRegionCount] = {
    "No.",    "<",      ">",         "<",       ">",          "DB",      "PRT",       "MEAS TG", "MEAS TRL",
    "DELETE", "SEARCH", "CANDIDATE", "CALC",    "SIMULATION", "REINPUT", "SOLID CCM", "Exit",    "Config",
    "Coat",   "Mode",   "CSV In",    "CSV Out", "Weigh",      "Weigh",   "DE/DT"};

// The regions whose dialogs or commands are not part of this build, with their names.
struct Unbuilt {
  int region;
  const char* name;
};
// The regions listed here have no case in RunRegion. Its default branch passes them to OnNotBuilt,
// which finds the name to report in this table; once a command exists, its row goes and a case
// comes.
constexpr Unbuilt kUnbuilt[] = {
    {rd::kSolidCcmRegion, "The solid CCM search"},
    {rd::kConfigurationRegion, "The configuration"},
};

template <std::size_t N>
std::string Text(const char (&field)[N]) {
  return platform::text::FromField(field);
}

// An index that fits the work table whatever CurrentWork holds. The shared variable itself is not
// corrected, so code that uses CurrentWork directly does not get this protection.
int Work() { return std::clamp(core::CurrentWork, 0, core::kWorkCount - 1); }
bool HistoryView() { return core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps; }
int Candidate() { return std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1); }
// Gives a reference into the live tables, not a copy, so it follows the step or candidate shown at
// the time of the call and should not be kept across a change of either.
const core::AngleSpectra& ShownSpectra() {
  return HistoryView() ? core::HistoryTable[core::CurrentHistoryStep].TrialSpectra
                       : core::OutputTable[Candidate()].PredictedSpectra;
}
core::ColourTriple Lab(const core::Spectrum31& s) {
  core::ColourTriple xyz{}, lab{};
  core::SpectrumToXYZ(s, xyz, 99, 99);
  core::XYZToLab(xyz, lab, 99, 99);
  return lab;
}
// DE*rdm: the installation's own formula (DeltaEVariant 3).
double RdmDifference(const core::Spectrum31& sample, const core::Spectrum31& target, int g) {
  core::ColourTriple weights{};
  return core::ColourDifference(Lab(sample), Lab(target), weights, core::kDeltaECustom, g);
}
// Held to 0..10, the number of angles geometry_shown_ has places for, so a bad setting cannot send
// the angle loops past the end of their arrays.
int GeometryCount() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }

// The default colorant total of a work without one, by edition and paint system; 0 none.
double DefaultColorantTotal() {
  const int p = core::CurrentPaintSystem;
  // In edition 5 a total of 40 leaves a binder of 60, which ShowWork prints; paint system 2 gets
  // 100, for which the binder field stays blank. A paint system outside the known ones gets 0.
  if (core::EditionCode == 5) return p == 0 || p == 1 ? 40.0 : p == 2 ? 100.0 : 0.0;
  if (core::EditionCode == 13) return p >= 0 && p <= 3 ? 40.0 : 0.0;
  return 0.0;
}

// The family painters with this window's scales: the difference graph's full scales and the
// trend graph of steps 0 to 5 in columns of 56.
constexpr double kRdDifferenceSteps[] = {0, 1, 2, 3, 4, 5, 8, 10, 12, 15, 20, 25, 30, 40};
constexpr double kRdTrendSteps[] = {0, 4, 5, 6, 8, 10, 12, 15, 20, 25, 30, 40, 50, 60};
constexpr gui::panels::DifferenceFieldLayout kRdDifferenceField{640, 470, 0.03, 0.95, 26, 24, kRdDifferenceSteps};
// Some of these sizes hang together: box_width is steps times step_width, 6 * 56 = 336, grid_dx is
// half a column, and flake_bands is the height from flake_y0 to flake_y1, 360 - 240 = 120.
// Changing one asks for the others.
constexpr gui::panels::TrendChartLayout MakeRdTrendChart() {
  gui::panels::TrendChartLayout t;
  t.window_width = 360, t.window_height = 400;
  t.origin_x = 0.05f, t.origin_y = 0.97f;
  t.steps = 6, t.step_width = 56, t.point_offset = 27;
  t.box_width = 336, t.box_height = 200, t.zero_y = 0, t.half_height = 200;
  t.grid_dx = 28, t.grid_dy = 20;
  t.scale_steps = kRdTrendSteps;
  t.scale_x = 0, t.text_y = 220, t.legend_stroke_y = 216;
  t.marker_width = 54, t.marker_y0 = 228, t.marker_y1 = 236;
  t.flake_half = 27, t.flake_y0 = 240, t.flake_y1 = 360, t.flake_bands = 120;
  t.label_y = 382, t.font_divisor = 22;
  return t;
}
constexpr gui::panels::TrendChartLayout kRdTrendChart = MakeRdTrendChart();

// The place in the list is the paint system's number, since OnInitDialog selects the entry at
// CurrentPaintSystem. A new order would put a wrong name beside the tests for system 1 or 2
// elsewhere in this window.
constexpr const char* kPaintLines5[] = {"Quenlo", "VELBAR", "TEST"};
constexpr const char* kPaintLines13[] = {"1K", "2K", "TEMP", "PX318"};

}  // namespace

// ToggleCoatKind walks through these numbers, so its table of coat types has to match. In edition
// 5 kinds 0 and 3 share coat type 0 and differ by the batch method alone: method 1 gives 3, method
// 0 gives 0. Edition 13 knows two kinds, 1 for coat type 3 and 0 for the rest.
int RdCoatKind(int edition, int coat_type, int batch_method) {
  if (edition == 13) return coat_type == 3 ? 1 : 0;
  if (coat_type == 4) return 1;
  if (coat_type == 108) return 2;
  return coat_type == 0 && batch_method == 1 ? 3 : 0;
}

// The limits themselves belong to the worse grade. A worst difference of 0.8 is 1 for an effect
// colour but 2 for a solid one, and exactly 1.0 is 2 and 3. The result also selects the picture or
// word DrawJudgement shows.
int RdJudgement(bool measured, bool solid, double worst) {
  if (!measured) return 0;
  const double good = solid ? 0.5 : 1.0, similar = solid ? 1.0 : 1.5;
  return worst < good ? 1 : worst < similar ? 2 : 3;
}

// The codes are parts of picture file names, so a changed code would no longer find its file. A
// language without a case of its own falls back to the English pictures.
std::string_view RdLanguageCode(int language) {
  switch (language) {
    case 4:
      return "SPA";
    case 5:
      return "JPN";
    case 6:
      return "KOR";
    case 7:
      return "RUS";
    case 8:
      return "TUR";
    case 9:
      return "CHI";
    case 10:
      return "ALB";
    default:
      return "ENG";
  }
}

// Judgement 1 in language 6 gives GOOD_KOR.BMP in the window's folder. The clamp keeps a judgement
// outside 0 to 3 within the table of words.
std::string RdJudgementBitmap(int judgement, int language) {
  static constexpr const char* kWords[4] = {"SIMULATION RESULT", "GOOD", "SIMILAR", "BAD"};
  return std::string(kFolder) + kWords[std::clamp(judgement, 0, 3)] + "_" + std::string(RdLanguageCode(language)) +
         ".BMP";
}

// Sets the splash and the two measuring dialogs; the other hooks keep the state Hooks gives them.
// A caller that passes its own set can run the window without these dialogs, and a missing startup
// hook is skipped in OnInitDialog.
COrbanthDlgRD::Hooks COrbanthDlgRD::DefaultHooks() {
  Hooks h;
  h.startup = [] {
    gui::splash::CRdmSprush splash;
    splash.DoModal();
  };
  h.measure_compact = [] {
    gui::readings::CZQMeasureDlgRd dialog;
    return dialog.DoModal();
  };
  h.measure_full = &RunMeasurementDialog;
  return h;
}

// core_ is built from hooks_ and not from the parameter, which has been moved from by then.
// Members are initialised in the order of their declaration, so hooks_ has to stay declared before
// core_.
COrbanthDlgRD::COrbanthDlgRD(ui::Window parent, Hooks hooks)
    : Dialog(kTemplate, parent),
      hooks_(std::move(hooks)),
      core_(*this, {kRdWorkPolicy, hooks_.preparations, hooks_.engine, kRdTimerPeriods}) {}

COrbanthDlgRD::~COrbanthDlgRD() = default;

// One list serves both directions: ShowWork fills the members and sends them to the fields with
// UpdateData(false), and leaving the batch field reads the fields back with UpdateData(true).
void COrbanthDlgRD::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, id::kWorkName, work_name_);
  ui::DDX_Text(dx, id::kColorantTotal, colorant_total_);
  ui::DDX_Text(dx, id::kBatchQuantity, batch_quantity_);
  ui::DDX_Text(dx, id::kHidingPower, hiding_power_);
  ui::DDX_Text(dx, id::kThickness, thickness_);
  ui::DDX_Text(dx, id::kBinder, binder_);
}

bool COrbanthDlgRD::OnInitDialog() {
  Dialog::OnInitDialog();
  background_ = gfx::Brush::Solid(kBackground);
  if (hooks_.startup) hooks_.startup();
  // Angles 1 and 3 start switched off. Of the first five, DrawJudgement therefore counts 0, 2 and
  // 4, the same three that the colour difference panel lists.
  for (int g = 0; g < 10; ++g) geometry_shown_[static_cast<std::size_t>(g)] = g == 1 || g == 3 ? 0 : 1;
  ui::ComboBox paint(GetDlgItem(id::kPaintType));
  paint.ResetContent();
  if (core::EditionCode == 13)
    for (const char* t : kPaintLines13) paint.AddString(t);
  else
    for (const char* t : kPaintLines5) paint.AddString(t);
  paint.SetCurSel(core::CurrentPaintSystem);
  // The cost files give the cost line its prices; a missing file reports itself.
  core::AccessCostData(core::kCostRead);
  core::DeltaEVariant = 3;
  if (core::EditionCode == 13) {
    for (int ctl : {id::kBinder, id::kCarMaker, id::kColourCode}) GetDlgItem(ctl).ShowWindow(ui::SW_HIDE);
    // The 2K paint line is solid only.
    if (core::CurrentPaintSystem == 1)
      for (core::WorkRecord& w : core::WorkTable) w.CoatType = 3;
  }
  core::TextureKind = 0;
  difference_view_ = 0;
  LoadBitmaps();
  // Has to follow the settings above, because it reads the work from its files, which may bring
  // back another coat type; ReloadCurrentWork sets type 3 again for the line that needs it. The
  // buttons come last, as they depend on the step chosen here.
  ReloadCurrentWork();
  UpdateTrialButtons();
  return true;
}

void COrbanthDlgRD::LoadBitmaps() {
  const int language = core::CurrentLanguage;
  const std::string code(RdLanguageCode(language));
  // Edition 13 tells just two pages apart, Korean for language 6 and English for each other
  // language, while the other page name takes the code of the language.
  const std::string page = core::EditionCode == 13
                               ? std::string(kFolder) + (language == 6 ? "MAIN PAGE2_KOR.BMP" : "MAIN PAGE2_ENG.BMP")
                               : std::string(kFolder) + "MAIN PAGE_" + code + "_COLOR.BMP";
  auto load = [](gfx::Image& image, const std::string& path) {
    // A failed load leaves an empty image, which the IsNull tests in the painting code take as the
    // sign to draw a plain face or a word instead.
    if (!image.Load(platform::fs::HostPath(path))) image = gfx::Image{};
  };
  load(images_[3], page);
  // The four judgement pictures lie in slots 4 to 7 in the order of RdJudgement's results;
  // DrawJudgement finds its picture at 4 + judgement.
  for (int j = 0; j < 4; ++j) load(images_[static_cast<std::size_t>(4 + j)], RdJudgementBitmap(j, language));
  load(images_[9], std::string(kFolder) + "CORRECTION_MODE_BUTTON.BMP");
  load(images_[10], std::string(kFolder) + "SCALE_ICON BUTTON.BMP");
}

bool COrbanthDlgRD::PreTranslateMessage(ui::Msg& msg) {
  // A dialog would otherwise take Enter as its default button and Escape as Cancel, and a key
  // pressed in a field could close the main window. Swallowed here, they leave the exit region and
  // the exit button to call OnCancel.
  if (msg.message == ui::WM_KEYDOWN && (msg.wParam == ui::VK_RETURN || msg.wParam == ui::VK_ESCAPE)) return true;
  return Dialog::PreTranslateMessage(msg);
}

gfx::Brush COrbanthDlgRD::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  const gfx::Brush standard = Dialog::OnCtlColor(dc, wnd, ctl_color);
  if (ctl_color == ui::CTLCOLOR_DLG) return background_;
  if (ctl_color == ui::CTLCOLOR_EDIT || ctl_color == ui::CTLCOLOR_LISTBOX || ctl_color == ui::CTLCOLOR_SCROLLBAR) {
    // Text is drawn without a ground of its own, so that the dark brush returned below shows
    // behind the white letters.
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
  const int language = core::CurrentLanguage;
  if (core::EditionCode == 5) {
    static constexpr struct {
      int language;
      const char* mode;
    } kModes[] = {{0, "ENGLISH"}, {6, "KOREAN"},  {7, "RUSSINAN"}, {8, "TURKEY"},
                  {9, "CHINESE"}, {10, "ALABIC"}, {4, "SPANISH"},  {5, "JAPANESE"}};
    for (const auto& m : kModes)
      if (m.language == language) return Format("RDM Velmora Ver 1.7.0.11 %s MODE", m.mode);
    return "RDM Velmora Ver 1.7.0.11";
  }
  if (core::EditionCode != 13) return {};
  // The title carries the shown work's modes, which is why OnPaint sets it again at each paint.
  // Correction type 1 with job mode 0 reads "APPEND for Labo."; a value other than 0 or 1 leaves
  // its part blank.
  const core::WorkRecord& w = core::WorkTable[Work()];
  const char* first = w.CorrectionType == 0 ? "REMAKE" : w.CorrectionType == 1 ? "APPEND" : "";
  const char* second = w.JobMode == 0 ? "for Labo." : w.JobMode == 1 ? "for Batch Produce" : "";
  if (language == 0) return Format("RDM Velmora PRODUCT Ver 1.7.0.11 ENGLISH MODE %s %s", first, second);
  if (language == 6) return Format("RDM Velmora PRODUCT Ver 1.7.0.11 KOREAN MODE %s %s", first, second);
  return Format("RDM Velmora PRODUCT Ver 1.7.0.11 %s %s", first, second);
}

// --- painting

void COrbanthDlgRD::OnPaint() {
  ui::PaintDC paint(*this);
  ++paints_;
  SetWindowText(Caption());
  // The page comes first because its picture is copied over the client area. The panels then draw
  // into their own windows on top of it.
  DrawPageBitmaps(paint);
  if (core_.Calc().Active()) {
    DrawProgress();
    DrawBusyIndicator();
    return;
  }
  RedrawAllPanels();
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
    for (int r = 1; r <= rd::kRegionCount; ++r) {
      // A region without an action in this edition or with this instrument gets no box, so the
      // plain face offers just what a click would really start.
      if (rd::RegionAction(r, core::EditionCode, core::CurrentInstrumentModel) == rd::kNoRegion) continue;
      const rd::RegionRect rect = rd::RegionRectOf(r, blocks_);
      if (rect.bottom <= rect.top) continue;
      // The region's right and bottom edges belong to it, while a filled rectangle stops before
      // its own; the + 1 makes the box cover the whole clickable area.
      dc.FillSolidRect(gfx::Rect{rect.left, rect.top, rect.right + 1, rect.bottom + 1}, gfx::RGB(70, 70, 90));
      dc.TextOut(rect.left + 4, rect.top + 3, kRegionLabels[r - 1]);
    }
  }
  if (!images_[9].IsNull())
    dc.BitBlt(405, 623, images_[9].Width(), images_[9].Height(), images_[9], 0, 0, gfx::SRCCOPY);
}

// Draws through client contexts, so it works outside a paint message too: OnReinput and
// ToggleDifferenceView call it directly. The formula panel goes first, and each context is
// released when its unique_ptr leaves the block.
void COrbanthDlgRD::RedrawAllPanels() {
  DrawFormulaPanel();
  DrawColourDifferencePanel();
  const int work = Work();
  auto size = [](const ui::Window& wnd) {
    const gfx::Rect r = wnd.GetClientRect();
    return gfx::Size{r.right - r.left, r.bottom - r.top};
  };
  {
    // Drawn through its hidden frame, as the page expects.
    ui::Window graph = GetDlgItem(id::kDifferenceGraph);
    const std::unique_ptr<ui::ClientDC> dc = graph.GetDC();
    gui::panels::DifferencePlotDisplay display;
    display.page = difference_view_;
    if (dc) gui::panels::PaintDifferencePlot(*dc, size(graph), work, display, kRdDifferenceField);
  }
  {
    ui::Window trend = GetDlgItem(id::kTrendGraph);
    const std::unique_ptr<ui::ClientDC> dc = trend.GetDC();
    if (dc && difference_view_ == 1)
      gui::panels::PaintTextureDifferenceHistory(*dc, size(trend), work, kRdTrendChart);
    else if (dc)
      gui::panels::PaintColourDifferenceHistory(*dc, size(trend), work, kRdTrendChart);
  }
  DrawJudgement();
  DrawCoatSelectionFrames();
}

void COrbanthDlgRD::DrawFormulaPanel() {
  const int work = Work();
  core::WorkRecord& w = core::WorkTable[work];
  gui::graphs::RdFormulaInput in;
  in.edition = core::EditionCode;
  in.kind = RdCoatKind(core::EditionCode, w.CoatType, w.CorrectionType);
  // This one value decides the source of everything below: from 0 on the formula, weights and
  // additions come from that history step, with -1 from the shown candidate and the work's batch
  // size.
  in.step = HistoryView() ? core::CurrentHistoryStep : -1;
  in.language = core::CurrentLanguage;
  in.batch_method = w.CorrectionType;
  in.hide_binder = core::EditionCode == 5 && core::CurrentPaintSystem == 2;
  in.solid = w.CoatType == 3;
  in.work_quantity = engine::BatchSize(w);
  const core::OutputRecord& out = core::OutputTable[Candidate()];
  if (in.step >= 0) {
    core::HistoryRecord& h = core::HistoryTable[in.step];
    in.formula = h.Formula;
    in.slots = h.Slots;
    std::copy_n(h.ExtraIds, core::kExtraMaterials, in.additive_ids.begin());
    std::copy_n(h.ExtraAmounts, core::kExtraMaterials, in.additive_amounts.begin());
    std::copy_n(engine::GroupedAdditions(h), core::kGroupedSlots, in.additions.begin());
    in.first_additive_addition = engine::AdditiveAdditions(h)[0];
    // FinalWeight gives a reference, so for a two-coat formula this changes the step in the
    // history table and not just the picture: an empty weight stays 100 in memory after painting.
    // It has to happen before basis is read.
    if (engine::FinalWeight(h) == 0.0 && in.kind == gui::graphs::kRdTwoCoat) engine::FinalWeight(h) = 100.0;
    in.basis = engine::FinalWeight(h);
    in.quantity_before = engine::WeightBeforeAdding(h);
    in.aux_quantity = engine::OtherMaterialsWeight(h);
  } else {
    in.formula = out.Formula;
    in.slots = out.Slots;
    std::copy_n(out.ExtraIds, core::kExtraMaterials, in.additive_ids.begin());
    std::copy_n(out.ExtraAmounts, core::kExtraMaterials, in.additive_amounts.begin());
    if (engine::BatchSize(w) == 0.0 && in.kind == gui::graphs::kRdTwoCoat) engine::BatchSize(w) = 100.0;
    in.basis = engine::BatchSize(w);
  }
  // Taken a second time because the candidate branch may just have raised an empty batch size to
  // 100.
  in.work_quantity = engine::BatchSize(w);
  // The names: the work's own texts until it has outputs.
  const bool own = in.step < 0 && core::OutputTable[0].PredictedSpectra[0][0] == 0.0;
  in.headers = own ? std::array<std::string, 4>{Text(w.HeaderText1), Text(w.HeaderText2), Text(w.HeaderText3),
                                                Text(w.HeaderText4)}
                   : std::array<std::string, 4>{Text(out.HeaderText1), Text(out.HeaderText2), Text(out.HeaderText3),
                                                Text(out.HeaderText4)};
  // Step 0 holds -1 when it was made from no candidate; the clamp turns that into candidate 0 so
  // that the index stays valid. In a trial view the fifth header text comes from this source, not
  // from the candidate in CurrentOutput.
  const core::OutputRecord& source =
      core::OutputTable[std::clamp(StepSourceCandidate(core::HistoryTable[0]), 0, core::kOutputCount - 1)];
  in.r_text = Text(in.step < 0 ? out.HeaderText5 : source.HeaderText5);
  in.r_value = in.step < 0 ? engine::BatchSize(w) : engine::BaseWeightBeforeAdding(core::HistoryTable[in.step]);
  // A layer formula is priced from its slots, with their layers and classes; the other kinds are
  // priced from the colorant groups. The additives enter the cost both ways.
  in.cost = in.kind == gui::graphs::kRdLayer
                ? engine::SlotFormulaCost(in.slots.Ids, in.slots.Layers, in.slots.Classes, in.slots.Amounts,
                                          in.additive_ids.data(), in.additive_amounts.data())
                : engine::FormulaCost(engine::GroupsOf(in.formula), in.additive_ids.data(), in.additive_amounts.data(),
                                      in.kind == gui::graphs::kRdThreeCoat ? 4u : 0u);
  gui::graphs::RdFormulaModel model = gui::graphs::BuildRdFormulaPanel(in);
  // A model that is not drawn leaves formula_model_ and blocks_ as they were, so the weighing
  // regions stay where the last drawn formula put them.
  if (!model.drawn) return;
  formula_model_ = std::move(model);
  // The weighing regions follow the layer blocks: 370 for one block, 130 and 370 for two.
  blocks_ = formula_model_.icon_tops[1] == 0 ? rd::LayerBlocks{370, 0} : rd::LayerBlocks{130, 370};
  ui::Window f = GetDlgItem(id::kFormulaPanel), t = GetDlgItem(id::kTotalsPanel), n = GetDlgItem(id::kNamesPanel);
  const std::unique_ptr<ui::ClientDC> fd = f.GetDC(), td = t.GetDC(), nd = n.GetDC();
  if (!fd || !td || !nd) return;
  auto size = [](const ui::Window& wnd) {
    const gfx::Rect r = wnd.GetClientRect();
    return gfx::Size{r.right - r.left, r.bottom - r.top};
  };
  gui::graphs::PaintRdFormulaPanel(*fd, size(f), *td, size(t), *nd, size(n), formula_model_, GeometryCount(),
                                   w.CoatType == 3);
  // A top of 0 means that the block has no icon, by the same rule that tells one layer from two
  // above. The x of -14 lets the panel's left edge cut off the icon's first 14 columns.
  if (!images_[10].IsNull())
    for (int top : formula_model_.icon_tops)
      if (top != 0) fd->BitBlt(-14, top, images_[10].Width(), images_[10].Height(), images_[10], 0, 0, gfx::SRCCOPY);
}

void COrbanthDlgRD::DrawColourDifferencePanel() {
  ui::Window panel = GetDlgItem(id::kDifferencePanel);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (!dc) return;
  const gfx::Rect r = panel.GetClientRect();
  dc->FillSolidRect(r, gfx::RGB(0, 0, 0));
  dc->SelectFont(
      gfx::Font::Create(r.bottom / 12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::ANSI_CHARSET, "MS P Gothic"));
  dc->SetBkColor(gfx::RGB(0, 0, 0));
  dc->SetTextColor(gfx::RGB(200, 200, 200));
  dc->TextOut(8, 8, Format("Number: %03d", core::CurrentWork + 1));
  const core::WorkRecord& w = core::WorkTable[Work()];
  const core::AngleSpectra& sample = ShownSpectra();
  // A first reading of 0 stands for a spectrum that does not exist, as in OnSearch and
  // RequestCalculation. Without both spectra there is nothing to compare, and the panel ends with
  // the work number.
  if (w.TargetSpectra[0][0] == 0.0 || sample[0][0] == 0.0) return;
  const bool solid = w.CoatType == 3;
  const double face = GeometryCount() > 2 ? RdmDifference(sample[2], w.TargetSpectra[2], 2) : 0.0;
  auto colour = [&](double de) {
    // For a solid colour the face angle alone decides the colour of all three lines, although each
    // prints its own value: with a face difference of 0.7, a highlight of 0.3 is yellow too.
    const double v = solid ? face : de;
    // The same limits as in RdJudgement; if one place changes and the other does not, the line
    // colours and the judgement contradict each other.
    const double good = solid ? 0.5 : 1.0, similar = solid ? 1.0 : 1.5;
    return v < good ? gfx::RGB(55, 255, 55) : v < similar ? gfx::RGB(255, 255, 0) : gfx::RGB(255, 60, 60);
  };
  dc->SetTextColor(gfx::RGB(200, 255, 200));
  dc->TextOut(8, r.bottom / 5, "DE*rdm");
  static constexpr struct {
    int g;
    const char* format;
  } kLines[] = {{0, "Hilight: %5.2f"}, {2, "Face:   %5.2f"}, {4, "Shade: %5.2f"}};
  int y = r.bottom / 5 + r.bottom / 8;
  for (const auto& line : kLines) {
    // An instrument with fewer angles skips the line before y moves on, so no gap is left and no
    // reading past its angle count is used.
    if (line.g >= GeometryCount()) continue;
    const double de = RdmDifference(sample[line.g], w.TargetSpectra[line.g], line.g);
    dc->SetTextColor(colour(de));
    dc->TextOut(24, y, Format(line.format, de));
    y += r.bottom / 8;
  }
}

void COrbanthDlgRD::DrawJudgement() {
  ui::Window frame = GetDlgItem(id::kJudgement);
  const std::unique_ptr<ui::ClientDC> dc = frame.GetDC();
  if (!dc) return;
  dc->FillSolidRect(frame.GetClientRect(), gfx::RGB(0, 0, 0));
  const core::WorkRecord& w = core::WorkTable[Work()];
  // Kind 2 is a measured trial. A candidate, or a step that is opened or weighed only, gives
  // judgement 0, the simulation picture, because its spectra are no measurement to judge.
  const bool measured = HistoryView() && core::HistoryTable[core::CurrentHistoryStep].TrialKind == 2;
  double worst = 0.0;
  if (measured) {
    // The worst angle decides. With 0.4 at angle 2 and 1.2 at angle 4 an effect colour takes 1.2
    // and is similar, while a solid colour looks at angle 2 alone and is good.
    const core::AngleSpectra& s = core::HistoryTable[core::CurrentHistoryStep].TrialSpectra;
    for (int g = 0; g < std::min(5, GeometryCount()); ++g)
      if ((w.CoatType == 3 ? g == 2 : geometry_shown_[static_cast<std::size_t>(g)] == 1))
        worst = std::max(worst, RdmDifference(s[g], w.TargetSpectra[g], g));
  }
  const int judgement = RdJudgement(measured, w.CoatType == 3, worst);
  const gfx::Image& image = images_[static_cast<std::size_t>(4 + judgement)];
  if (!image.IsNull()) {
    dc->BitBlt(0, 0, image.Width(), image.Height(), image, 0, 0, gfx::SRCCOPY);
    return;
  }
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
  const int flag = ccm_selection_;
  // The lamps' ids run on from kFirstLamp, and the selection counts from 1, so a selection of 0
  // leaves all five dark.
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
  // The ground is cleared at angle 0 alone. Each later call adds one spoke to those already drawn,
  // so that the disc fills up, and the next turn paints over it in another colour.
  if (busy_angle_ == 0) dc->FillSolidRect(r, gfx::RGB(0, 0, 0));
  const int cx = r.right / 2, cy = r.bottom / 2, radius = std::min(cx, cy) - 2;
  static constexpr gfx::Color kTurns[5] = {gfx::RGB(50, 50, 200), gfx::RGB(0, 255, 255), gfx::RGB(30, 240, 20),
                                           gfx::RGB(220, 220, 0), gfx::RGB(220, 50, 30)};
  // Turns the count into a clock hand. Angle 0 gives theta -270 degrees, a spoke straight up;
  // angle 90 gives 0, a spoke to the right, so the hand runs clockwise.
  const double theta = -((busy_angle_ + 270) % 360) * 3.1415926 / 180.0;
  dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 0, kTurns[(busy_angle_ / 360) % 5]});
  dc->MoveTo(cx, cy);
  dc->LineTo(cx + static_cast<int>(radius * std::cos(theta)), cy - static_cast<int>(radius * std::sin(theta)));
  // Six degrees a call make 60 calls a turn; after five turns the colours start again with the
  // first.
  busy_angle_ += 6;
}

// --- EditionHooks

void COrbanthDlgRD::StartPollTimer(int period_ms) {
  // Back to 0 so that the first spoke of a new run clears what the last run left in the frame.
  busy_angle_ = 0;
  SetTimer(kRdPollTimer, static_cast<unsigned>(period_ms));
}
void COrbanthDlgRD::StopPollTimer() { KillTimer(kRdPollTimer); }

void COrbanthDlgRD::DrawProgress() {
  ui::Window panel = GetDlgItem(id::kFormulaPanel);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (!dc) return;
  static constexpr const char* kStages[8] = {
      "Color Stage             ", "Metallic First Stage    ", "Metallic Second Stage   ", "Pearlescent First Stage ",
      "Pearlescent Second Stage", "Flop CAG Stage          ", "Final Stage             ", "Data Base Check         "};
  // Status and stage are read once each through atomic loads, since the calculation may change
  // them while the window draws; the title then rests on one pair of values.
  const int status = core::CalcProgressBlock.CalcStatus.load();
  const int stage = core::CalcProgressBlock.CalcStage.load();
  // The clamp keeps an unexpected stage inside the eight texts. A status that is neither running
  // nor done is shown as terminated.
  const std::string title = status == core::kCalcRunning ? kStages[std::clamp(stage, 0, 7)]
                            : status == core::kCalcDone  ? "Calculate Completed"
                                                         : "Terminate Calculation!!";
  dc->FillSolidRect(panel.GetClientRect(), gfx::RGB(0, 0, 0));
  dc->SelectFont(gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::ANSI_CHARSET, "MS Gothic"));
  dc->SetBkColor(gfx::RGB(0, 0, 0));
  dc->SetTextColor(gfx::RGB(255, 0, 0));
  dc->TextOut(12, 12, title);
  if (status == core::kCalcRunning) DrawBusyIndicator();
}

void COrbanthDlgRD::PostProcessResults(int job) {
  // The trial noted by RequestCalculation is taken out and reset before it is used, so a later
  // result cannot mark the same trial a second time.
  const int trial = corrected_trial_;
  corrected_trial_ = -1;
  MarkCorrectedTrialMade(job, trial);
}

void COrbanthDlgRD::ShowMessage(std::string_view text) { MessageBox(text); }

void COrbanthDlgRD::ReloadCurrentWork() {
  // Reload has to come first: PickShownStep looks for the highest used step in the history table,
  // which until then still holds the work shown before.
  core_.Work().Reload();
  core_.Work().PickShownStep();
  // A step beyond the pager's last shows as the last.
  for (int s = kRdWorkPolicy.last_pager_step + 1; s < core::kHistorySteps; ++s)
    if (core::HistoryTable[s].TrialKind != 0) core::CurrentHistoryStep = kRdWorkPolicy.last_pager_step;
  core::WorkRecord& w = core::WorkTable[Work()];
  // When step 0 names no source candidate, the work's own selection replaces the candidate
  // PickShownStep settled on, held to the range of the output table.
  if (StepSourceCandidate(core::HistoryTable[0]) == -1)
    core::CurrentOutput = std::clamp(w.SelectedOutput, 0, core::kOutputCount - 1);
  // A work without a colorant total gets the default in memory; the file follows with the next
  // target write. With 40 the binder field then shows 60.00 instead of 100.00.
  if (engine::JobRatioPercent(w) == 0.0) engine::JobRatioPercent(w) = DefaultColorantTotal();
  if (core::EditionCode == 13 && core::CurrentPaintSystem == 1) w.CoatType = 3;
  ShowWork();
}

void COrbanthDlgRD::ShowWork() {
  core::WorkRecord& w = core::WorkTable[Work()];
  work_name_ = Text(w.Name);
  batch_quantity_ = Format("%7.2f", engine::BatchSize(w));
  binder_ = core::EditionCode == 5 && core::CurrentPaintSystem == 2
                ? std::string()
                : Format("%7.2f", 100.0 - engine::JobRatioPercent(w));
  UpdateData(false);
}

void COrbanthDlgRD::UpdateTrialButtons() {
  const NavigationButtonStates s = NavigationButtonsFor(core::CurrentHistoryStep, core::CurrentOutput);
  GetDlgItem(id::kPrevTrial).EnableWindow(s.previous_trial);
  GetDlgItem(id::kNextTrial).EnableWindow(s.next_trial && core::CurrentHistoryStep < kRdWorkPolicy.last_pager_step);
  // The two candidate states are optional: without a value the button keeps the state it had, so
  // an absent state must not be read as disabled.
  if (s.previous_candidate) GetDlgItem(id::kPrevCandidate).EnableWindow(*s.previous_candidate);
  if (s.next_candidate) GetDlgItem(id::kNextCandidate).EnableWindow(*s.next_candidate);
}

void COrbanthDlgRD::OnTimer(std::uintptr_t timer) {
  if (timer == kRdPollTimer && !core_.OnPollTimer()) KillTimer(kRdPollTimer);  // nothing launched polls
  Dialog::OnTimer(timer);
}

// --- the click dispatcher

void COrbanthDlgRD::OnLButtonUp(unsigned flags, ui::Point pt) {
  // Uses the blocks of the last drawn formula, so a click on a weighing icon is tested against the
  // layout the user sees. RegionAction then settles what the region means for this edition and
  // instrument, and RunRegion gets that action, not the raw region.
  const int region = rd::HitRegion(pt, blocks_);
  const int action = rd::RegionAction(region, core::EditionCode, core::CurrentInstrumentModel);
  if (action == rd::kNoRegion) return;
  RunRegion(action);
  Dialog::OnLButtonUp(flags, pt);
}

void COrbanthDlgRD::RunRegion(int region) {
  // Counted before the gate, so a refused click counts as well. A number outside the regions falls
  // into the first or last counter instead of past the array.
  ++regions_run_[static_cast<std::size_t>(std::clamp(region, 0, rd::kRegionCount))];
  // Region 13 reaches a running worker to stop it; everything else waits for it.
  if (region != rd::kCalculationRegion && !gate_.MayAct()) return;
  switch (region) {
    case rd::kWorkNumberRegion:
      OnWorkNumber();
      break;
    case rd::kPrevWorkRegion:
      OnPrevWork();
      break;
    case rd::kNextWorkRegion:
      OnNextWork();
      break;
    case rd::kPrevTrialRegion:
      OnPrevTrial();
      break;
    case rd::kNextTrialRegion:
      OnNextTrial();
      break;
    case rd::kDatabaseRegion:
      OnDatabase();
      break;
    case rd::kMeasureTargetRegion:
      OnMeasureTarget();
      break;
    case rd::kMeasureTrialRegion:
      OnMeasureTrial();
      break;
    case rd::kDeleteWorkRegion:
      OnDeleteWork();
      break;
    case rd::kPrintRegion:
      OnPrintOut();
      break;
    case rd::kSearchRegion:
      OnSearch();
      break;
    case rd::kCandidateRegion:
      OnCandidate();
      break;
    case rd::kCalculationRegion:
      RequestCalculation();
      break;
    case rd::kSimulationRegion:
      OnManualSimulation();
      break;
    case rd::kReinputRegion:
      OnReinput();
      break;
    case rd::kExitRegion:
      OnExit();
      break;
    case rd::kCoatKindRegion:
      ToggleCoatKind();
      break;
    case rd::kSetModeRegion:
      OnSetMode();
      break;
    case rd::kImportRegion:
      ImportFormulaCsv();
      break;
    case rd::kExportRegion:
      ExportCcmCsv();
      break;
    case rd::kWeighFirstRegion:
      WeighLayer(0);
      break;
    case rd::kWeighSecondRegion:
      WeighLayer(1);
      break;
    case rd::kDifferenceViewRegion:
      ToggleDifferenceView();
      break;
    default:
      OnNotBuilt(region);
      break;
  }
}

void COrbanthDlgRD::OnNotBuilt(int region) {
  for (const Unbuilt& u : kUnbuilt)
    if (u.region == region) gui::NotBuilt(u.name);
}

// --- commands

void COrbanthDlgRD::OnWorkNumber() {
  // The picker takes its kind from this shared block and returns the number in it, so the kind has
  // to be set before the dialog runs.
  core::MasterPickerArgs.Kind = core::kMasterPickTarget;
  gui::pickers::CZQMasterRd picker(*this);
  if (picker.DoModal() == ui::IDOK && core::MasterPickerArgs.PickedNumber >= 0 &&
      core::MasterPickerArgs.PickedNumber < core::kWorkCount)
    core::CurrentWork = core::MasterPickerArgs.PickedNumber;
  // Also done after a cancel: the work is then read again from its files, and the shown step and
  // candidate are chosen anew.
  ReloadCurrentWork();
  UpdateTrialButtons();
  Invalidate();
}

void COrbanthDlgRD::OnPrevWork() {
  // Asked here although RunRegion has asked already, because the message map also calls this
  // method directly for the button, past RunRegion's gate.
  if (!gate_.MayAct()) return;
  if (core::CurrentWork <= 0) return;
  --core::CurrentWork;
  ReloadCurrentWork();
  UpdateTrialButtons();
  Invalidate();
}

void COrbanthDlgRD::OnNextWork() {
  if (!gate_.MayAct()) return;
  if (core::CurrentWork >= core::kWorkCount - 1) return;
  ++core::CurrentWork;
  ReloadCurrentWork();
  UpdateTrialButtons();
  Invalidate();
}

void COrbanthDlgRD::OnPrevTrial() {
  if (!gate_.MayAct()) return;
  if (core::CurrentHistoryStep < 0) return;
  --core::CurrentHistoryStep;  // below the first batch the candidate view
  UpdateTrialButtons();
  Invalidate();
}

void COrbanthDlgRD::OnNextTrial() {
  if (!gate_.MayAct()) return;
  // NextTrial asks this in the candidate view alone, when step 0 was made from another candidate
  // than the one shown. Its result is not needed: a refusal leaves the step as it was, and the
  // redraw shows the same view.
  rd::NextTrial(Work(), core::CurrentOutput, [this] {
    return MessageBox("Are you sure (Do you change candidate No.) ?", "", platform::prompt::MB_YESNO) ==
           platform::prompt::IDYES;
  });
  UpdateTrialButtons();
  Invalidate();
}

// The three-angle instrument 20 and edition 5 measure in the compact dialog, edition 13 in the
// measurement window (which compares every stored step with the new target again).
void COrbanthDlgRD::OnMeasureTarget() {
  const bool compact = core::CurrentInstrumentModel == 20 || core::EditionCode == 5;
  // Edition 13 without instrument 20 goes on to the full measurement window; any other edition
  // without the compact dialog has no way to measure, and the click does nothing.
  if (!compact && core::EditionCode != 13) return;
  char measured[64] = {};
  if (!MeasureWorkTarget(Work(), compact ? hooks_.measure_compact : hooks_.measure_full, !compact, measured)) return;
  // Reached only when the measurement returned success, so a cancel does not write the target
  // file.
  core::AccessTargetData(Work(), core::kTargetWrite);
  Invalidate();
}

void COrbanthDlgRD::OnMeasureTrial() {
  const bool compact = core::CurrentInstrumentModel == 20 || core::EditionCode == 5;
  if (!compact && core::EditionCode != 13) return;
  if (MeasureShownTrial(Work(), compact ? hooks_.measure_compact : hooks_.measure_full) == TrialMeasure::kCancelled)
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
  // Lets go of slots 0 to 2 only. The page, judgement and button pictures from slot 3 up belong to
  // the window and not to the work, so they stay for the next paint.
  for (int slot = 0; slot < 3; ++slot) images_[static_cast<std::size_t>(slot)] = gfx::Image{};
  ShowWork();
  UpdateTrialButtons();
  Invalidate();
}

void COrbanthDlgRD::OnPrevCandidate() {
  // Candidates change in the candidate view alone; while a trial is shown the press does nothing,
  // and at the first candidate it does not wrap round.
  if (!gate_.MayAct() || HistoryView() || core::CurrentOutput <= 0) return;
  --core::CurrentOutput;
  UpdateTrialButtons();
  Invalidate();
}

void COrbanthDlgRD::OnNextCandidate() {
  if (!gate_.MayAct() || HistoryView() || core::CurrentOutput >= core::kOutputCount - 1) return;
  ++core::CurrentOutput;
  UpdateTrialButtons();
  Invalidate();
}

void COrbanthDlgRD::OnDatabase() {
  gui::db::CDBctlDialogRd dialog(*this);
  if (dialog.DoModal() == ui::IDOK) GetDlgItem(id::kPrevTrial).EnableWindow(core::CurrentHistoryStep >= 0);
  Invalidate();
}

void COrbanthDlgRD::OnPrintOut() {
  const std::string failure = database::WriteFormulationText(std::time(nullptr));
  // An empty string means success, so a message appears for a failure only. The text is written
  // before the notice about the print, which means that the command leaves a file even without a
  // printed page.
  if (!failure.empty()) MessageBox(failure);
  gui::NotBuilt("The formulation print");
}

void COrbanthDlgRD::OnSearch() {
  const core::WorkRecord& w = core::WorkTable[Work()];
  if (w.TargetSpectra[0][0] == 0.0) {
    MessageBox("Please input Target Color before Search.");
    return;
  }
  if (engine::BatchSize(core::WorkTable[Work()]) == 0.0) {
    MessageBox("Please input Target Volume before Search.");
    return;
  }
  gui::NotBuilt("The database search");
}

void COrbanthDlgRD::OnCandidate() {
  gui::candidates::CZQCandidate2 dialog;
  dialog.DoModal();
  Invalidate();
}

// Overwrites the work's weights at each calculation, so earlier values in the record do not
// survive. Angles 1 and 3 get 0, the same two that are switched off for the judgement. TextureKind
// must be settled before the call, as it picks the texture row.
void COrbanthDlgRD::ApplyJobDefaults(core::WorkRecord& w) {
  static constexpr std::int16_t kAngles[5] = {60, 0, 100, 0, 90};
  std::copy(std::begin(kAngles), std::end(kAngles), w.AngleWeights);
  static constexpr std::uint8_t kColourOnly[10] = {};
  static constexpr std::uint8_t kSparkle[10] = {0, 10, 10, 0, 10, 10, 0, 0, 0, 0};
  const std::uint8_t* sparkle = core::TextureKind == 3 ? kSparkle : kColourOnly;
  std::copy(sparkle, sparkle + 10, w.TextureWeights);
}

void COrbanthDlgRD::RequestCalculation() {
  const int work = Work();
  if (core_.Calc().Active()) {  // the press stops the run; it never starts a second one
    core_.OnCalculation(work);
    DrawProgress();
    Invalidate();
    return;
  }
  core::WorkRecord& w = core::WorkTable[work];
  if (w.TargetSpectra[0][0] == 0.0) {
    core::TextureKind = -1;
    MessageBox("Nothing Target Information.");
    return;
  }
  CompleteSparkleGrades(work);
  const bool byk_texture = core::CurrentInstrumentModel == 41 || core::CurrentInstrumentModel == 42;
  // Texture counts only when three things meet: one of the two instruments, a texture reading
  // other than 0 and a colour that is not solid. The choice comes before ApplyJobDefaults, which
  // reads it, and the target write after that stores the weights set.
  core::TextureKind = byk_texture && w.TextureValues[core::kTextureSg15] != 0.0f && w.CoatType != 3 ? 3 : 0;
  ApplyJobDefaults(w);
  core::AccessTargetData(work, core::kTargetWrite);
  // A calculation asked for at the first batch goes on as step 1. The move comes before the
  // launch, because OnCalculation is handed the work number alone and corrected_trial_ notes the
  // step afterwards.
  if (core::CurrentHistoryStep == 0) core::CurrentHistoryStep = 1;
  core_.OnCalculation(work);
  // Noted only when the launch really left a calculation active. From the candidate view the value
  // is -1, the same as no trial.
  if (core_.Calc().Active()) corrected_trial_ = core::CurrentHistoryStep;
  if (core_.Calc().Active())
    DrawProgress();
  else
    Invalidate();
  UpdateTrialButtons();
}

void COrbanthDlgRD::OnManualSimulation() {
  gui::simulation::thickness::CZQSimulateRdm dialog(*this);
  dialog.DoModal();
  // The work is read from its files again after the dialog, however it was closed, so changes held
  // in memory alone are replaced and the shown step is picked anew.
  ReloadCurrentWork();
  Invalidate();
}

void COrbanthDlgRD::OnReinput() {
  if (!gate_.MayAct()) return;
  const int work = Work();
  const int t = core::CurrentHistoryStep;
  if (t >= core::kHistorySteps || (t < 0 && (core::CurrentOutput < 0 || core::CurrentOutput >= core::kOutputCount)))
    return;  // nothing is shown
  // Both exchange blocks are emptied before the mark and candidate go in; done afterwards, the
  // clearing would take them out again and leave old lines of another formula until then. A mark
  // of -1 stands for the candidate view.
  core::ClearReinputExchange();
  core::ClearReinputSlotExchange();
  core::ReinputExchange.mark = t;
  core::ReinputExchange.candidate = core::CurrentOutput;
  const ReinputOutcome out = ReInputShown(work, kEditionReinputDialogs);
  // Drawn before the result is looked at, so the panels are fresh after a cancel too; the totals
  // and the file are touched only when the input was accepted.
  RedrawAllPanels();
  if (!out.ok) return;
  // The colour-material totals of the new formula, to two decimals as the field shows them.
  core::WorkRecord& w = core::WorkTable[work];
  double sums[2];
  ShownColourTotals(w.CoatType, sums);
  // Going through the text rounds the stored value to what two decimals can show: 12.346 is
  // printed as 12.35 and kept as 12.35, so the record and the field agree.
  database::WorkLayerTotal1(w) = platform::text::LeadingDouble(Format("%6.2f", sums[0]));
  database::WorkLayerTotal2(w) = platform::text::LeadingDouble(Format("%6.2f", sums[1]));
  core::AccessTargetData(work, core::kTargetWrite);
  ShowWork();
}

void COrbanthDlgRD::OnSetMode() {
  // Starts as a cancel, so an edition without a mode dialog falls through and writes nothing.
  int answer = ui::IDCANCEL;
  if (core::EditionCode == 5) {
    gui::config::CCorrectionModeRDM dialog(*this);
    answer = dialog.DoModal();
  } else if (core::EditionCode == 13) {
    gui::config::CCorrectionModeRDM2 dialog(*this);
    answer = dialog.DoModal();
  }
  if (answer == ui::IDOK) core::AccessTargetData(Work(), core::kTargetWrite);
  Invalidate();
}

void COrbanthDlgRD::OnExit() { OnCancel(); }

void COrbanthDlgRD::ToggleCoatKind() {
  // Once a later step is shown the kind stays fixed; it can be changed in the candidate view and
  // at the first batch.
  if (core::CurrentHistoryStep > 0) return;
  const int work = Work();
  core::WorkRecord& w = core::WorkTable[work];
  const int kind = RdCoatKind(core::EditionCode, w.CoatType, w.CorrectionType);
  if (core::EditionCode == 5) {
    static constexpr int kCoats[4] = {0, 4, 108, 0};
    // The cycle is 0, 1, 2, 3 and back to 0. From kind 2 the next is 3, stored as coat type 0 with
    // correction type 1; the press after that goes back to kind 0 by resetting the correction type
    // alone.
    const int next = (kind + 1) % 4;
    w.CoatType = kCoats[next];
    w.CorrectionType = next == 3 ? 1 : 0;
  } else if (core::EditionCode == 13) {
    // Paint systems other than 0 and 2 stay at coat type 3 whatever the press; with 0 and 2 it
    // swaps between 3 and 0.
    const bool solid_line = core::CurrentPaintSystem != 0 && core::CurrentPaintSystem != 2;
    w.CoatType = solid_line || kind == 0 ? 3 : 0;
    w.CorrectionType = 0;
  } else {
    return;
  }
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
  // Messages are shown whether or not the import went through, while the fields and buttons are
  // set again only after a formula was really taken in.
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
  // The braces fill WeighingWindow by position: dialog, message, repaint. The result is not
  // needed, because a weighing can turn the shown candidate into the first batch, and the buttons
  // and panels are therefore refreshed in each case.
  LaunchWeighing(kRdWeighing, layer,
                 {hooks_.weigh, [this](std::string_view text) { MessageBox(text); }, [this] { Invalidate(); }});
  UpdateTrialButtons();
  Invalidate();
}

void COrbanthDlgRD::ToggleDifferenceView() {
  // A solid colour has no second view to switch to, so the press is ignored. Otherwise 1 - view
  // swaps 0, the colour history, and 1, the texture history.
  if (core::WorkTable[Work()].CoatType == 3) return;
  difference_view_ = 1 - difference_view_;
  RedrawAllPanels();
}

void COrbanthDlgRD::OnKillFocusBatchQuantity() {
  if (!gate_.MayAct()) return;
  // The typed text has to reach batch_quantity_ before it is parsed. At most 15 characters are
  // used, and ShowWork then prints the number kept back into the field with two decimals, so the
  // user sees what was taken.
  UpdateData(true);
  engine::BatchSize(engine::CurrentJob()) = platform::text::LeadingDouble(batch_quantity_.substr(0, 15));
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
  ShowWork();
  DrawFormulaPanel();
}

const ui::MessageMap* COrbanthDlgRD::GetMessageMap() const {
  using M = ui::MessageMapOf<COrbanthDlgRD>;
  // Built once, at the first call, and shared by all windows of this class; what is not listed
  // goes to the base dialog's map. A new button needs an entry here, a new picture region a case
  // in RunRegion.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&COrbanthDlgRD::OnPaint),
                                      M::Clicked(id::kExit, &COrbanthDlgRD::OnExit),
                                      M::Clicked(id::kPrevWork, &COrbanthDlgRD::OnPrevWork),
                                      M::Clicked(id::kNextWork, &COrbanthDlgRD::OnNextWork),
                                      M::Clicked(id::kPrevCandidate, &COrbanthDlgRD::OnPrevCandidate),
                                      M::Clicked(id::kNextCandidate, &COrbanthDlgRD::OnNextCandidate),
                                      M::Clicked(id::kPrevTrial, &COrbanthDlgRD::OnPrevTrial),
                                      M::Clicked(id::kNextTrial, &COrbanthDlgRD::OnNextTrial),
                                      M::Timer(&COrbanthDlgRD::OnTimer),
                                      M::KillFocus(id::kBatchQuantity, &COrbanthDlgRD::OnKillFocusBatchQuantity),
                                      M::CtlColor(&COrbanthDlgRD::OnCtlColor),
                                      M::Mouse(ui::WM_LBUTTONUP, &COrbanthDlgRD::OnLButtonUp),
                                  });
  return &map;
}

int RunEightLanguageMainWindow() {
  // The window lives on the stack for the length of its modal loop, so the call returns when the
  // dialog ends, with the dialog's result.
  COrbanthDlgRD window;
  return window.DoModal();
}

}  // namespace app
