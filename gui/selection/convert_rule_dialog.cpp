/*
 * Drives a modal dialog that edits a conversion rule: for each source colorant of one paint
 * system, up to five target colorants of another. Loading a side points the global primary data at
 * that side's folder, computes its base data and loci, and copies the results into
 * ConvertPaintSystems, so both systems can be drawn although the globals hold one at a time.
 * Handlers change the shared edit state and the rule record, then repaint, and the painters read
 * that state and the two copies. Leaving through OnCancel reloads the working system, because the
 * globals still hold whichever side was loaded last.
 */
#include "gui/selection/convert_rule_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "appearance/colorant_mixing_loci.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/capture_scores.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/primary_data.h"
#include "core/data/settings_block.h"
#include "core/data/state/colorant_mixing_loci.h"
#include "core/data/state/colorant_selection_state.h"
#include "core/data/state/master_picker.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/recipe/colorant_selection.h"
#include "engine/recipe/convert_rule.h"
#include "gui/pickers/open.h"
#include "gui/pickers/picker_base.h"
#include "gui/selection/colorant_list.h"
#include "gui/selection/detail_selection_model.h"
#include "gui/selection/formula_conversion.h"
#include "gui/selection/open.h"
#include "gui/selection/selection_chart.h"
#include "platform/bytes/bytes.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace gui::selection {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using ui::ControlKind;

namespace {

// The ids of the two folder edits and of the two folder "Ref." buttons must stay consecutive,
// source before target: the message map binds each pair as a range, and the handlers tell the side
// by comparing with the source id.
constexpr int kSourceEdit = 1771, kTargetEdit = 1772, kNameEdit = 1777, kSourceRef = 1157, kTargetRef = 1158,
              kRuleRef = 1159, kConvert = 1160, kSourceBar = 1171, kTargetBar = 1172, kCaption = 1752,
              kClearRule = 1292, kZoomUp = 1321, kZoomReset = 1327, kZoomDown = 1322;
constexpr int kSourceList = 1132, kTargetList = 1133, kMappedPanel = 1725, kFlopPanel = 1723, kSpectraPanel = 1726,
              kLocusPanel = 1724, kSwatchPanel = 1727;
// The index is the category number used throughout the edit state and the copies. The ids do not
// follow that order: 1776 is category 2 and 1775 is category 3, so a category has to be looked up
// here and cannot be computed from the id.
constexpr int kCategoryButtons[4] = {1773, 1774, 1776, 1775};
constexpr int kCategoryLamps[4] = {1342, 1343, 1344, 1353};
constexpr const char* kCategoryNames[4] = {"Absorption", "Metallic", "Pearl", "Flop"};
constexpr const char* kCategoryCaptions[4] = {"Absorption", "Metallic", "Pearl", "Flop Control Agent"};
// The index is the geometry number in the switches and spectra. The fifth button lies outside the
// run 1336..1339 and therefore has its own entry in the message map.
constexpr int kGeometryButtons[5] = {1336, 1337, 1338, 1339, 1352};
constexpr int kGeometryLamps[5] = {1347, 1348, 1349, 1350, 1351};
constexpr const char* kGeometryNames[5] = {"15 Deg.", "25 Deg.", "45 Deg.", "75 Deg.", "110 Deg."};
constexpr int kSortButtons[5] = {1599, 1600, 1601, 1602, 1603};

// The target list's row buttons: 1078..1100 are rows 0..22, 1071..1077 rows 23..29.
int TargetRowOf(int id) {
  // For example 1100 gives row 22, 1071 gives row 23 and 1077 gives row 29. Any other id gives -1,
  // which OnTargetRow ignores.
  if (id >= 1078 && id <= 1100) return id - 1078;
  if (id >= 1071 && id <= 1077) return id - 1071 + 23;
  return -1;
}
// The inverse of TargetRowOf: row 22 gives 1100 and row 23 gives 1071. The two must change
// together, or a click would act on a different row from the one beside the button.
int TargetButtonOf(int row) { return row < 23 ? 1078 + row : 1071 + row - 23; }

constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0), kGrey = gfx::RGB(150, 150, 150), kCyan = gfx::RGB(0, 255, 255),
                     kGreen = gfx::RGB(0, 255, 0), kYellow = gfx::RGB(255, 255, 0), kGridBlue = gfx::RGB(50, 50, 200),
                     kListGreen = gfx::RGB(50, 255, 50);

// The buttons and edits of the original layout that have no action, and the statics bound to
// strings that stay empty, are left out: they would only offer commands that do nothing.
std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  const std::uint32_t tab = ui::WS_TABSTOP, edit = ui::ES_AUTOHSCROLL | ui::WS_TABSTOP | ui::WS_BORDER;
  c.push_back({-1, ControlKind::kStatic, "Source", 4, 6, 34, 9});
  c.push_back({kSourceEdit, ControlKind::kEdit, "", 40, 4, 180, 12, edit});
  c.push_back({kSourceRef, ControlKind::kButton, "Ref.", 222, 4, 24, 12, tab});
  c.push_back({-1, ControlKind::kStatic, "Target", 256, 6, 34, 9});
  c.push_back({kTargetEdit, ControlKind::kEdit, "", 292, 4, 150, 12, edit});
  c.push_back({kTargetRef, ControlKind::kButton, "Ref.", 444, 4, 24, 12, tab});
  c.push_back({-1, ControlKind::kStatic, "Rule", 4, 22, 34, 9});
  c.push_back({kNameEdit, ControlKind::kEdit, "", 40, 20, 180, 12, edit});
  c.push_back({kRuleRef, ControlKind::kButton, "Ref.", 222, 20, 24, 12, tab});
  c.push_back({kConvert, ControlKind::kButton, "Convert", 256, 20, 40, 12, tab});
  for (int k = 0; k < 4; ++k) {
    c.push_back({kCategoryLamps[k], ControlKind::kFrame, "", 470 + 56 * k, 6, 6, 10, ui::SS_BLACKFRAME});
    c.push_back({kCategoryButtons[k], ControlKind::kButton, kCategoryNames[k], 478 + 56 * k, 4, 46, 14, tab});
  }
  c.push_back({kCaption, ControlKind::kStatic, "", 470, 22, 200, 9});
  // Thirty buttons at a pitch of 10 units span the 300 units of the list frames below. PaintList
  // divides a frame into thirty rows as well, which is what keeps each button level with its row.
  for (int r = 0; r < 30; ++r) {
    c.push_back({1041 + r, ControlKind::kButton, "", 4, 36 + 10 * r, 16, 10});
    c.push_back({TargetButtonOf(r), ControlKind::kButton, "", 238, 36 + 10 * r, 16, 10});
  }
  c.push_back({kSourceList, ControlKind::kFrame, "", 20, 36, 206, 300, ui::SS_BLACKFRAME});
  c.push_back({kSourceBar, ControlKind::kScrollBar, "", 226, 36, 9, 300, ui::SBS_VERT});
  c.push_back({kTargetList, ControlKind::kFrame, "", 254, 36, 206, 300, ui::SS_BLACKFRAME});
  c.push_back({kTargetBar, ControlKind::kScrollBar, "", 460, 36, 9, 300, ui::SBS_VERT});
  const char* const sorts[5] = {"Seq.", "Name", "Color", "Total", "N0"};
  for (int s = 0; s < 5; ++s)
    c.push_back({kSortButtons[s], ControlKind::kButton, sorts[s], 20 + 36 * s, 340, 34, 12, tab});
  const char* const partials[5] = {"N1", "N2", "N3", "N4", "N5"};
  for (int s = 0; s < 5; ++s)
    c.push_back({1604 + s, ControlKind::kButton, partials[s], 254 + 36 * s, 340, 34, 12, tab});
  c.push_back({kMappedPanel, ControlKind::kFrame, "", 476, 36, 230, 60, ui::SS_BLACKFRAME});
  c.push_back({kSwatchPanel, ControlKind::kFrame, "", 476, 100, 230, 56, ui::SS_BLACKFRAME});
  c.push_back({kLocusPanel, ControlKind::kFrame, "", 476, 160, 114, 120, ui::SS_BLACKFRAME});
  c.push_back({kFlopPanel, ControlKind::kFrame, "", 594, 160, 112, 120, ui::SS_BLACKFRAME});
  c.push_back({kSpectraPanel, ControlKind::kFrame, "", 476, 284, 230, 68, ui::SS_BLACKFRAME});
  for (int g = 0; g < 5; ++g) {
    c.push_back({kGeometryLamps[g], ControlKind::kFrame, "", 476 + 46 * g, 358, 6, 10, ui::SS_BLACKFRAME});
    c.push_back({kGeometryButtons[g], ControlKind::kButton, kGeometryNames[g], 483 + 46 * g, 356, 38, 14, tab});
  }
  c.push_back({kZoomUp, ControlKind::kButton, "\u25b2", 476, 376, 18, 14, tab});
  c.push_back({kZoomReset, ControlKind::kButton, "\u25a0", 496, 376, 18, 14, tab});
  c.push_back({kZoomDown, ControlKind::kButton, "\u25bc", 516, 376, 18, 14, tab});
  c.push_back({kClearRule, ControlKind::kButton, "Clear Rule", 20, 360, 60, 16, tab});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "Save", 580, 376, 60, 16, tab});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 646, 376, 60, 16, tab});
  return c;
}

const ui::DialogTemplate& Template() {
  // Built once, on the first call. The controls have to be declared before the template that is
  // constructed from them.
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kConvertRuleDialogId,
                                    "Convert Rule",
                                    712,
                                    396,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// A reference to the one global edit state, so handlers change it in place and the next paint sees
// the change without anything being passed along.
core::ConvertRuleEditRecord& E() { return core::ConvertRuleEditState; }
// Made anew over the global record buffer for each use. No handler keeps one across a record read.
engine::ConvertRule Rule() { return engine::ConvertRule(core::ConvertRuleRecordBuffer); }

// The selected targets in ascending number, at most five.
std::vector<int> SelectedTargets() {
  // The order is by colorant number, not by time of selection. Panels that place targets by their
  // position in this list therefore shift when a lower number is added: with 7 and 12 selected,
  // adding 3 puts 3 first.
  std::vector<int> out;
  for (int t = 0; t < 100 && out.size() < 5; ++t)
    if (E().targetSelected[t] == 1) out.push_back(t);
  return out;
}

// The first t[i + 1] with t[i] < m <= t[i + 1], i in 0..last; `fallback` when none fits.
double TableScale(const double* t, int last, double m, double fallback) {
  // Reads up to t[last + 1], so the table needs at least last + 2 entries: 15 for a last of 13, 10
  // for a last of 8. With the spectra table a peak of 12 gives 20, and a peak of 0 matches no
  // interval and gives the fallback of 400, so callers never divide by zero.
  for (int i = 0; i <= last; ++i)
    if (t[i] < m && m <= t[i + 1]) return t[i + 1];
  return fallback;
}

}  // namespace

CZQSelectDlg3::CZQSelectDlg3(ui::Window parent) : Dialog(Template(), parent) {}

// All four strings travel together. UpdateData(true) reads every edit even when one has changed,
// and UpdateData(false) overwrites every edit, so the members must be current before anything is
// pushed to the screen.
void CZQSelectDlg3::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Text(dx, kSourceEdit, folders_[0]);
  ui::DDX_Text(dx, kTargetEdit, folders_[1]);
  ui::DDX_Text(dx, kNameEdit, name_);
  ui::DDX_Text(dx, kCaption, caption_);
}

// Starts with rule 0. The record must be read before the two sides are loaded, since
// LoadPaintSystem takes its folder from the record. The target is loaded second, so its data are
// the ones left in the globals when both loads succeed.
bool CZQSelectDlg3::OnInitDialog() {
  Dialog::OnInitDialog();
  engine::ResetConvertRuleEdit();
  // Zeroed first, so that no bytes of a rule edited earlier remain wherever the read fills nothing
  // in.
  std::memset(core::ConvertRuleRecordBuffer, 0, sizeof core::ConvertRuleRecordBuffer);
  core::AccessConvertRule(core::kConvertRuleRead, 0);
  // The name field is 64 bytes wide and may be full without a terminator; strnlen keeps the copy
  // inside it.
  name_ = std::string(core::ConvertRuleNames[0], strnlen(core::ConvertRuleNames[0], 64));
  LoadPaintSystem(0);
  LoadPaintSystem(1);
  ResetCategoryView();
  engine::LoadEditedRow(Rule(), 0);
  UpdateData(false);
  return true;
}

// Returns both lists to the top and shows the caption of the current category. Called at the start
// and after a category switch, when the old scroll positions no longer belong to what is listed.
void CZQSelectDlg3::ResetCategoryView() {
  E().listCount = 100;
  for (int bar : {kSourceBar, kTargetBar}) {
    auto b = GetDlgItem<ui::ScrollBar>(bar);
    ui::ScrollInfo info{};
    // The range counts the hundred colorants from 0 to 99, and the page equals the thirty visible
    // rows.
    info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS;
    info.nMin = 0, info.nMax = 99, info.nPage = 30, info.nPos = 0;
    b.SetScrollInfo(info);
  }
  // Must agree with the bars set to 0 above: painting and target clicks use these offsets, not the
  // bar positions.
  E().sourceFirst = E().targetFirst = 0;
  caption_ = kCategoryCaptions[std::clamp(E().category, 0, 3)];
  UpdateData(false);
}

// Returns true only when the side's copy has been refilled. Callers must have put the folder into
// the rule first, because it is read back from there.
bool CZQSelectDlg3::LoadPaintSystem(int side) {
  const std::string folder = engine::RuleFolder(Rule(), side);
  // An empty folder leaves the copy, the globals and the shown text untouched. That is why
  // OnPickRule calls ShowFolders before loading.
  if (folder.empty()) return false;
  // The path builder and the loader work from this global, so it is borrowed for the load and put
  // back straight after, on failure too. The built paths and the loaded data are not put back
  // here; OnCancel does that.
  const std::string kept = core::PrimaryDataFolder;
  core::PrimaryDataFolder = folder;
  core::BuildDataPaths();
  const bool loaded = core::LoadAllPrimaryData() == 0;
  core::PrimaryDataFolder = kept;
  // A folder without readable data leaves this side as it was: the data in memory are another
  // system's and would be shown under this name. The edit still shows the folder the rule now
  // holds, which is what Save stores.
  if (!loaded) {
    folders_[side] = folder;
    UpdateData(false);
    return false;
  }
  // Both steps work on the data just loaded and must come before the copying, which takes the lab
  // and flop curves from the mixing loci.
  engine::CalculateBaseData();
  appearance::BuildColorantMixingLoci();
  core::PaintSystemCopyRecord& copy = core::ConvertPaintSystems[side];
  for (int c = 0; c < 4; ++c)
    for (int id = 0; id < 100; ++id) {
      std::memcpy(copy.name[c][id], core::ColorantName[c][id], 64);
      // Absorption and flop agents are represented by level 1, metallics and pearls by level 0.
      // The same level is taken over white here and over black below, so the two spectra panels
      // compare like with like.
      const core::AngleSpectra* w = c == 0   ? &core::ClLevelSpectraW[id][1]
                                    : c == 1 ? &core::EmLevelSpectraW[id][0]
                                    : c == 2 ? &core::EpLevelSpectraW[id][0]
                                             : &core::FfLevelSpectraW[id][1];
      const core::AngleSpectra* b = c == 0   ? &core::ClLevelSpectraB[id][1]
                                    : c == 1 ? &core::EmLevelSpectraB[id][0]
                                    : c == 2 ? &core::EpLevelSpectraB[id][0]
                                             : &core::FfLevelSpectraB[id][1];
      // The colour strip uses another level than the curves, and for pearl and flop agents it is
      // taken over black. OnSort uses the same choice for its colour order, so both must change
      // together.
      const core::AngleSpectra* shown = c == 0   ? &core::ClLevelSpectraW[id][0]
                                        : c == 1 ? &core::EmLevelSpectraW[id][2]
                                        : c == 2 ? &core::EpLevelSpectraB[id][2]
                                                 : &core::FfLevelSpectraB[id][0];
      // Reflectance is copied for all ten geometries, whatever the number measured, and
      // PaintSpectraChart scans all ten for its scale.
      for (int g = 0; g < 10; ++g) {
        for (int band = 0; band < 31; ++band) {
          copy.reflectance[c][id][0][g][band] = (*w)[g][band];
          copy.reflectance[c][id][1][g][band] = (*b)[g][band];
        }
        // Geometries beyond the measured count keep zeros, so they come out black rather than
        // being computed from spectra that were not measured.
        int rgb[3] = {};
        if (g < core::MeasureConditions.GeometryCount) core::SpectrumToDisplayRGB((*shown)[g].data(), rgb);
        for (int k = 0; k < 3; ++k) copy.rgb[c][id][g][k] = rgb[k];
      }
      // The length is that of the destination row, so the rows of the loci record and of the copy
      // must keep the same size and layout.
      std::memcpy(copy.lab[c][id], core::ColorantMixingLoci[c].lab[id], sizeof copy.lab[c][id]);
      std::memcpy(copy.flop[c][id], core::ColorantMixingLoci[c].flop[id], sizeof copy.flop[c][id]);
    }
  folders_[side] = folder;
  UpdateData(false);
  return true;
}

// Takes both folders from the record, including an empty one, so that a newly picked rule without
// a folder does not keep showing the path of the previous rule.
void CZQSelectDlg3::ShowFolders() {
  folders_[0] = engine::RuleFolder(Rule(), 0);
  folders_[1] = engine::RuleFolder(Rule(), 1);
  UpdateData(false);
}

// Source buttons run from 1041 without a break, so the subtraction gives the visible row. The
// lists are repainted only if the engine accepts the pick.
void CZQSelectDlg3::OnSourceRow(int id) {
  if (engine::PickRuleSource(Rule(), id - 1041)) OnPaint();
}

void CZQSelectDlg3::OnTargetRow(int id) {
  const int row = TargetRowOf(id);
  if (row < 0) return;
  // The value passed is a list position, the scroll offset plus the visible row: with targetFirst
  // at 20, button 1071 is row 23 and gives 43.
  if (!engine::ToggleRuleTarget(E().targetFirst + row)) {
    if (E().targetFirst + row < 200) MessageBox("Total Selection Number is more than 5.", "", platform::prompt::MB_OK);
    return;
  }
  OnPaint();
}

void CZQSelectDlg3::OnSort(int id) {
  const core::PaintSystemCopyRecord& src = core::ConvertPaintSystems[0];
  const int c = std::clamp(E().category, 0, 3);
  switch (id) {
    case 1599:
      engine::SortRuleSourcesBySequence();
      break;
    case 1600:
      engine::SortRuleSourcesByName(src.name[c]);
      break;
    case 1601: {
      // The colour of the spectra in memory: the side loaded last.
      static double lab[100][3];
      static bool has[100];
      for (int i = 0; i < 100; ++i) {
        // The first band of geometry 1 at the level the strips show; the 31 values from here on
        // form the spectrum.
        const double* s = c == 0   ? core::ClLevelSpectraW[i][0][1].data()
                          : c == 1 ? core::EmLevelSpectraW[i][2][1].data()
                          : c == 2 ? core::EpLevelSpectraB[i][2][1].data()
                                   : core::FfLevelSpectraB[i][0][1].data();
        // A first band of exactly zero marks a colorant without data. The flag goes to the sort
        // with the colours, so that the Lab computed from an empty spectrum can be told from a
        // real one.
        has[i] = s[0] != 0.0;
        const core::ColourTriple l = core::SpectrumToLab(std::span<const double>(s, 31));
        for (int k = 0; k < 3; ++k) lab[i][k] = l[k];
      }
      engine::SortRuleSourcesByColour(lab, has);
      break;
    }
    case 1602:
    case 1603: {
      double keys[100];
      // Each sort starts from plain number order, so its outcome does not depend on the sort
      // before it. Flop agents stop after this step and stay in number order.
      for (int i = 0; i < 100; ++i) E().sourceOrder[i] = i;
      if (c == 3) break;
      // The two values the detail selection lists first: the total and "N0".
      for (int i = 0; i < 100; ++i) {
        double v[7];
        DetailRowValues(c, i, v);
        keys[i] = id == 1602 ? v[0] : v[1];
        // A key of exactly 0 means no value. Replacing it with 10000 moves such colorants from the
        // small end of the order to the large end.
        if (keys[i] == 0.0) keys[i] = 10000.0;
      }
      engine::ExchangeSortByKey(keys, E().sourceOrder, 100, false);
      break;
    }
    default:
      break;
  }
  OnPaint();
}

// The engine is asked to switch only for the button that was pressed, as the id test comes first.
// If it declines, the scroll positions and the caption stay as they are.
void CZQSelectDlg3::OnCategory(int id) {
  for (int c = 0; c < 4; ++c)
    if (kCategoryButtons[c] == id && engine::SwitchRuleCategory(Rule(), c)) {
      ResetCategoryView();
      OnPaint();
    }
}

void CZQSelectDlg3::OnGeometry(int id) {
  // The exclusive-or flips a switch between 0 and 1. PaintLamps lights a lamp at 1, and
  // PaintLocusChart skips a geometry whose switch is 0.
  for (int g = 0; g < 5; ++g)
    if (kGeometryButtons[g] == id) E().geometrySwitches[g] ^= 1;
  PaintLamps();
  OnPaint();
}

void CZQSelectDlg3::OnZoom(int id) {
  // Raising the counter widens the range of the locus chart, so the curves get smaller: from 0 to
  // 1 the full scale goes from 50 to 75, and from 0 to -1 it goes to 40. The limits are applied
  // when the chart is painted.
  if (id == kZoomUp) ++E().LocusChartZoom;
  if (id == kZoomDown) --E().LocusChartZoom;
  if (id == kZoomReset) E().LocusChartZoom = 0;
  PaintLamps();
  OnPaint();
}

void CZQSelectDlg3::OnClearRule() {
  if (MessageBox("Are you sure?", "", platform::prompt::MB_YESNO) != platform::prompt::IDYES) return;
  engine::ClearEditedRule();
  OnPaint();
}

void CZQSelectDlg3::OnPickRule() {
  // The picker is driven through shared arguments: the kind must be set before it runs, and the
  // chosen number is read from the same record afterwards.
  core::MasterPickerArgs.Kind = core::kMasterPickConvert;
  if (pickers::RunMasterPicker() != ui::IDOK) return;
  const int n = core::MasterPickerArgs.PickedNumber;
  // The number indexes the rule names and becomes the current rule, so anything outside 0..99 is
  // dropped before any state changes.
  if (n < 0 || n >= 100) return;
  E().CurrentRuleNumber = n;
  core::AccessConvertRule(core::kConvertRuleRead, n);
  name_ = std::string(core::ConvertRuleNames[n], strnlen(core::ConvertRuleNames[n], 64));
  ShowFolders();
  LoadPaintSystem(0);
  LoadPaintSystem(1);
  // The current source stays selected across the change of rule; its row is loaded again from the
  // record just read.
  engine::LoadEditedRow(Rule(), E().currentSource);
  UpdateData(false);
  OnPaint();
}

void CZQSelectDlg3::OnFolderButton(int id) {
  const int side = id == kSourceRef ? 0 : 1;
  platform::prompt::FileRequest request;
  request.initial_name = "*.pit";
  request.default_extension = "pit";
  request.initial_folder = platform::text::FromField(core::SettingsBlock.DataFolderSetting);
  const std::optional<std::string> path = platform::prompt::PickFile(request);
  if (!path) return;
  // The marker file names its folder; a path that is not a marker file changes nothing.
  const std::string folder = engine::FolderOfPaintSystemMarker(*path);
  if (folder.empty()) return;
  // The folder has to be stored before the load, which reads it back from the rule. It stays in
  // the rule even if the load finds no readable data.
  engine::SetRuleFolder(Rule(), side, folder);
  LoadPaintSystem(side);
  OnPaint();
}

void CZQSelectDlg3::OnFolderEdit(int id) {
  const int side = id == kSourceEdit ? 0 : 1;
  // Brings the typed text into folders_. Without it the rule would be given the text as last
  // pushed to the screen.
  UpdateData(true);
  // Typed text is taken as the folder itself. Leaving the edit loads its system even when the
  // text is unchanged: that makes it the system in memory, and retries a folder that had no data.
  engine::SetRuleFolder(Rule(), side, folders_[side]);
  // Clearing the edit stores an empty folder in the rule but leaves the side's colorants on screen
  // as they were.
  if (!folders_[side].empty() && LoadPaintSystem(side)) OnPaint();
}

// Puts the typed name into the record buffer, at its fixed offset and width. It runs when the edit
// loses focus and once more from OnOK.
void CZQSelectDlg3::OnNameEdit() {
  UpdateData(true);
  platform::bytes::ByteWriter(Rule()).Text(engine::kRuleNameOffset, engine::kRuleNameWidth, name_);
}

void CZQSelectDlg3::OnConvert() {
  // Works on the current work, not on a colorant selected in the lists. Outcomes other than
  // failure give no message here.
  const ConversionResult r = ConvertWorkFormula(core::CurrentWork);
  if (r.outcome == ConversionOutcome::kFailed) MessageBox(r.message, "", platform::prompt::MB_OK);
}

void CZQSelectDlg3::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  if (id != kSourceBar && id != kTargetBar) return;
  // No target means the scroll code asks for no movement, so nothing is redrawn.
  const std::optional<int> target = ui::ScrollTarget(code, pos, bar.GetScrollPos(), 30, 99);
  if (!target) return;
  const int p = std::clamp(*target, 0, 99);
  bar.SetScrollPos(p, true);
  (id == kSourceBar ? E().sourceFirst : E().targetFirst) = p;
  PaintList(id == kSourceBar ? 0 : 1);
}

// Does not end the dialog: after saving, the user can go on editing or pick another rule.
void CZQSelectDlg3::OnOK() {
  UpdateData(true);
  // Pressing Enter in the name edit triggers Save without moving the focus, so the kill-focus
  // handler may not have run yet. Storing the name here puts the latest text into the record
  // before it is written.
  OnNameEdit();
  // The rule file reports its own failure; success is claimed only for a record written.
  if (engine::SaveEditedRule() == 0) MessageBox("Save Completed.", "", platform::prompt::MB_OK);
}

// Makes the globals those of the working system again. PrimaryDataFolder already names its folder,
// so the order is paths, data, base data, then loci, each step resting on the one before.
void CZQSelectDlg3::OnCancel() {
  core::BuildDataPaths();
  core::LoadAllPrimaryData();
  engine::CalculateBaseData();
  // The selection charts and scores read the loci: they are the working system's again.
  appearance::BuildColorantMixingLoci();
  EndDialog(ui::IDCANCEL);
}

// --- painting

// The bound strings are pushed by the handlers that change them, not here: a repaint while an
// edit is being typed in would put back the text its kill-focus has not yet stored.
void CZQSelectDlg3::OnPaint() {
  // Held during the paint so that the window's update region is marked as done. The panels are
  // drawn through their own device contexts. Handlers also call OnPaint directly to show a change
  // at once.
  ui::PaintDC paint(*this);
  PaintList(0);
  PaintList(1);
  PaintRuleFlopChart();
  PaintSpectraChart();
  PaintLocusChart();
  PaintSwatchPanel();
  PaintMappedTargets();
  PaintLamps();
}

namespace {

// Draws one line of a list: number, name, the a and b values of geometry 1 at step 5 of the locus,
// and a colour strip at the right. The number shown is one above the internal one, so id 0 appears
// as 001.
void ListRow(gfx::Canvas& dc, const gfx::Rect& r, double h, int row, int c, int id,
             const core::PaintSystemCopyRecord& s, gfx::Color text, const char* format) {
  dc.SetTextColor(text);
  const std::string name(s.name[c][id], strnlen(s.name[c][id], 64));
  dc.TextOut(4, static_cast<int>(row * h) + 2,
             Format(format, id + 1, name.c_str(), s.lab[c][id][1][1][5], s.lab[c][id][1][2][5]));
  // Sixty bands of a 65th of the row height each leave a thirteenth of the row free as a gap,
  // about 2 pixels in a row of 26. Each band ends where the next begins, computed by the same
  // formula, so rounding opens no seams.
  for (int b = 0; b < 60; ++b)
    dc.FillSolidRect(
        gfx::Rect{190, static_cast<int>(h * (row + b / 65.0)), 220, static_cast<int>(h * (row + (b + 1) / 65.0))},
        StripBandColour(s.rgb[c][id], b));
  (void)r;
}

}  // namespace

void CZQSelectDlg3::PaintSwatchPanel() {
  Chart ch(GetDlgItem(kSwatchPanel), 450, 200, 0.05, 0.97);
  const int c = std::clamp(E().category, 0, 3);
  // Over white (upper strip) and over black (lower strip), one unit per band.
  auto column = [&](const core::PaintSystemCopyRecord& copy, int id, int x0) {
    // The strip is built from five geometry colours, and StripBandColour supplies the colour of
    // each of the 60 bands. The y axis points up here, so band 0 lies at the bottom: the white
    // strip covers 120..180 and the black one 20..80.
    for (int side = 0; side < 2; ++side) {
      int colours[5][3];
      for (int g = 0; g < 5; ++g) core::SpectrumToDisplayRGB(copy.reflectance[c][id][side][g], colours[g]);
      const int base = side == 0 ? 120 : 20;
      for (int m = 0; m < 60; ++m)
        ch.dc().FillSolidRect(gfx::Rect{x0, base + m + 1, x0 + 35, base + m}, StripBandColour(colours, m));
    }
  };
  const std::vector<int> targets = SelectedTargets();
  const int source = E().currentSource;
  // Five pairs, 80 units apart: the source is repeated next to each target so they touch for
  // comparison. Pair 2 has the source at 160..195 and the target at 195..230. Without a second or
  // later target the source stands alone in that place.
  for (int p = 0; p < 5; ++p) {
    if (source >= 0 && source < 100) column(core::ConvertPaintSystems[0], source, 80 * p);
    if (p < static_cast<int>(targets.size())) column(core::ConvertPaintSystems[1], targets[p], 80 * p + 35);
  }
}

void CZQSelectDlg3::PaintList(int side) {
  ui::Window panel = GetDlgItem(side == 0 ? kSourceList : kTargetList);
  ui::ClientDC dc(panel);
  const gfx::Rect r = panel.GetClientRect();
  dc.FillSolidRect(r, kBlack);
  dc.SetBkColor(kBlack);
  // Kept as a fraction so that rounding does not add up down the list: at 310 pixels a row is
  // 10.33, and row 29 starts at 299, not at 290.
  const double h = r.bottom / 30.0;
  dc.SelectFont(pickers::ScriptFont(static_cast<int>(0.9 * h)));
  const int c = std::clamp(E().category, 0, 3);
  const core::PaintSystemCopyRecord& s = core::ConvertPaintSystems[side];
  for (int row = 0; row < 30; ++row) {
    const int position = (side == 0 ? E().sourceFirst : E().targetFirst) + row;
    // Scrolling can carry the window past the hundredth entry: an offset of 99 reaches position
    // 128. This test bounds the index into the order tables, and the test on the id below skips
    // entries that hold no colorant.
    if (position >= 200) continue;
    const int id = side == 0 ? E().sourceOrder[position] : E().targetOrder[position];
    // Rows past the hundredth colorant stay empty.
    if (id < 0 || id >= 100) continue;
    // Highlighting goes by colorant number, not by list position, so it stays with the colorant
    // when the list is scrolled or sorted.
    const gfx::Color text =
        side == 0 ? (id == E().currentSource ? kCyan : kGrey) : (E().targetSelected[id] == 1 ? kListGreen : kGrey);
    ListRow(dc, r, h, row, c, id, s, text, "%03d: %20s        %5.1f %5.1f");
    // A solid fill goes through the background colour in the usual GDI convention, so the last
    // strip colour would otherwise appear behind the next row's text.
    dc.SetBkColor(kBlack);
  }
}

void CZQSelectDlg3::PaintMappedTargets() {
  ui::Window panel = GetDlgItem(kMappedPanel);
  ui::ClientDC dc(panel);
  const gfx::Rect r = panel.GetClientRect();
  dc.FillSolidRect(r, kBlack);
  // Six rows for at most five targets, so the lowest row stays black.
  const double h = r.bottom / 6.0;
  dc.SelectFont(pickers::ScriptFont(static_cast<int>(0.9 * h)));
  const std::vector<int> targets = SelectedTargets();
  for (std::size_t p = 0; p < targets.size(); ++p) {
    dc.SetBkColor(kBlack);
    ListRow(dc, r, h, static_cast<int>(p), std::clamp(E().category, 0, 3), targets[p], core::ConvertPaintSystems[1],
            kListGreen, "%03d: %20s       %5.1f %5.1f");
  }
}

void CZQSelectDlg3::PaintLocusChart() {
  Chart ch(GetDlgItem(kLocusPanel), 420, 420, 0.5, 0.5);
  static constexpr double kScales[15] = {0, 1, 2, 5, 10, 15, 20, 25, 30, 40, 50, 75, 100, 125, 150};
  // Kept in range, so that the opposite button acts at its first press after a run past the end.
  const int zoom = E().LocusChartZoom = std::clamp(E().LocusChartZoom, -9, 4);
  // The full scale at the edge of the chart. Entry 10 is the neutral 50, where a value of 25 is
  // drawn at 25 * 200 / 50 = 100. The permitted zooms reach entries 1 to 14, so the 0 at the start
  // is never used as a divisor.
  const double s = kScales[10 + zoom];
  ch.Pen(kGridBlue);
  // Start and end point are the same, which makes Arc draw the whole circle.
  for (int r = 200; r >= 20; r -= 20) ch.dc().Arc(-r, r, r, -r, r, 0, r, 0);
  for (int v = 20; v <= 180; v += 20)
    for (int sign : {-1, 1}) {
      ch.Line(sign * v, -200, sign * v, 200);
      ch.Line(-200, sign * v, 200, sign * v);
    }
  static constexpr gfx::Color kSource[5] = {gfx::RGB(200, 100, 50), gfx::RGB(150, 100, 75), gfx::RGB(100, 100, 100),
                                            gfx::RGB(75, 100, 150), gfx::RGB(50, 100, 200)};
  static constexpr gfx::Color kTarget[5] = {gfx::RGB(0, 255, 255), gfx::RGB(0, 220, 220), gfx::RGB(0, 190, 190),
                                            gfx::RGB(0, 160, 160), gfx::RGB(0, 130, 130)};
  static constexpr gfx::Color kMarker[5] = {gfx::RGB(250, 150, 50), gfx::RGB(200, 150, 100), gfx::RGB(150, 150, 150),
                                            gfx::RGB(100, 150, 200), gfx::RGB(50, 150, 250)};
  const int c = std::clamp(E().category, 0, 3);
  auto locus = [&](const core::PaintSystemCopyRecord& sys, int id, int g) {
    // A locus has 51 points, joined by 50 segments. Index 1 of the lab triple runs along x and
    // index 2 along y.
    for (int k = 0; k < 50; ++k)
      ch.Line(sys.lab[c][id][g][1][k] * 200 / s, sys.lab[c][id][g][2][k] * 200 / s,
              sys.lab[c][id][g][1][k + 1] * 200 / s, sys.lab[c][id][g][2][k + 1] * 200 / s);
  };
  // The switches and the three colour tables have five entries, so further measured geometries are
  // left out.
  const int geometries = std::min(5, core::MeasureConditions.GeometryCount);
  for (int g = 0; g < geometries; ++g) {
    if (E().geometrySwitches[g] == 0) continue;
    ch.Pen(kSource[g]);
    if (E().currentSource >= 0 && E().currentSource < 100) locus(core::ConvertPaintSystems[0], E().currentSource, g);
    ch.Pen(kTarget[g]);
    for (int t : SelectedTargets()) locus(core::ConvertPaintSystems[1], t, g);
    // The reference point of a geometry is not filled anywhere: the marker stands at the origin.
    ch.Pen(kMarker[g]);
    ch.dc().Ellipse(-3, 3, 3, -3);
    ch.Line(-6, 0, 6, 0);
    ch.Line(0, -6, 0, 6);
  }
  ch.Pen(kCyan);
  ch.Box(-200, -200, 200, 200);
  ch.Pen(kGrey);
  ch.Line(-200, 0, 200, 0);
  ch.Line(0, -200, 0, 200);
}

void CZQSelectDlg3::PaintSpectraChart() {
  Chart ch(GetDlgItem(kSpectraPanel), 690, 880, 0.0, 0.95);
  ch.Pen(kGridBlue);
  for (int left : {30, 360}) {
    for (int x = left + 20; x < left + 300; x += 20) ch.Line(x, 0, x, 800);
    for (int y = 40; y <= 760; y += 40) ch.Line(left, y, left + 300, y);
  }
  const int c = std::clamp(E().category, 0, 3);
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const std::vector<int> targets = SelectedTargets();
  const int source = E().currentSource;
  // Visits the selected colorants in the same way for both passes, skipping a source number out of
  // range. The first pass finds the peaks and the second draws, because the scale must be known
  // before any line is placed.
  auto curves = [&](auto&& each) {
    if (source >= 0 && source < 100) each(core::ConvertPaintSystems[0], source, kCyan);
    for (int t : targets) each(core::ConvertPaintSystems[1], t, kGreen);
  };
  double top[2] = {0, 0};
  curves([&](const core::PaintSystemCopyRecord& sys, int id, gfx::Color) {
    // The scale takes in every geometry the record holds, also those the curves leave out.
    for (int side = 0; side < 2; ++side)
      for (int g = 0; g < 10; ++g)
        for (int b = 0; b < 31; ++b) top[side] = std::max(top[side], sys.reflectance[c][id][side][g][b] * 100.0);
  });
  static constexpr double kScales[15] = {0, 1, 2, 5, 10, 20, 50, 80, 100, 150, 200, 250, 300, 350, 400};
  // A peak reflectance of 0.12 counts as 12 and selects 20, so that point lies at 12 * 800 / 20 =
  // 480 of the 800 units.
  double scale[2] = {TableScale(kScales, 13, top[0], 400), TableScale(kScales, 13, top[1], 400)};
  // Metallic and pearl use the scale of the white side for both panels, so equal heights mean
  // equal reflectance. The other categories scale each side by itself.
  if (c == 1 || c == 2) scale[1] = scale[0];
  curves([&](const core::PaintSystemCopyRecord& sys, int id, gfx::Color colour) {
    ch.Pen(colour);
    for (int side = 0; side < 2; ++side)
      for (int g = 0; g < geometries; ++g)
        for (int b = 0; b < 30; ++b) {
          const int x0 = (side == 0 ? 30 : 360) + 10 * b;
          ch.Line(x0, sys.reflectance[c][id][side][g][b] * 100 * 800 / scale[side], x0 + 10,
                  sys.reflectance[c][id][side][g][b + 1] * 100 * 800 / scale[side]);
        }
  });
  ch.Pen(kCyan);
  ch.Box(30, 0, 330, 800);
  ch.Box(360, 0, 660, 800);
}

void CZQSelectDlg3::PaintRuleFlopChart() {
  Chart ch(GetDlgItem(kFlopPanel), 530, 440, 0.05, 0.95);
  const int c = E().category;
  // The flop chart applies to metallic and pearl alone; for the other two categories no grid or
  // curve is drawn.
  if (c != 1 && c != 2) return;
  ch.Pen(kGridBlue);
  for (int x = 20; x <= 460; x += 20) ch.Line(x, 0, x, 400);
  for (int y = 20; y <= 380; y += 20) ch.Line(0, y, 480, y);
  const std::vector<int> targets = SelectedTargets();
  // Unlike the other charts, this one does not skip a source out of range but takes the nearest
  // valid number.
  const int source = std::clamp(E().currentSource, 0, 99);
  double top = 0;
  for (int k = 0; k < 51; ++k) {
    top = std::max(top, core::ConvertPaintSystems[0].flop[c][source][k]);
    for (int t : targets) top = std::max(top, core::ConvertPaintSystems[1].flop[c][t][k]);
  }
  static constexpr double kScales[10] = {25, 30, 40, 50, 60, 70, 80, 100, 120, 150};
  // A peak of 33 selects 40. A flop value of 20 at a lightness of 50 is then drawn at x 200 and y
  // 200.
  const double scale = TableScale(kScales, 8, top, 150);
  auto curve = [&](const core::PaintSystemCopyRecord& sys, int id, int g) {
    for (int k = 0; k < 50; ++k)
      ch.Line(sys.lab[c][id][g][0][k] * 4, sys.flop[c][id][k] * 400 / scale, sys.lab[c][id][g][0][k + 1] * 4,
              sys.flop[c][id][k + 1] * 400 / scale);
  };
  // The flop values do not depend on the geometry, so the two curves of a colorant differ only in
  // lightness along x. Geometry 2 gets the darker shade.
  for (int g : {1, 2}) {
    ch.Pen(g == 1 ? kCyan : gfx::RGB(80, 150, 150));
    curve(core::ConvertPaintSystems[0], source, g);
    ch.Pen(g == 1 ? kGreen : gfx::RGB(50, 150, 50));
    for (int t : targets) curve(core::ConvertPaintSystems[1], t, g);
  }
  ch.Pen(kCyan);
  ch.Box(0, 0, 480, 400);
}

void CZQSelectDlg3::PaintLamps() {
  // Lamps are plain frames filled directly on their own surface, so they must be filled again at
  // each repaint as well as after a switch changes.
  auto fill = [this](int id, bool lit) {
    ui::Window lamp = GetDlgItem(id);
    ui::ClientDC dc(lamp);
    dc.FillSolidRect(lamp.GetClientRect(), lit ? kYellow : kBlack);
  };
  for (int g = 0; g < 5; ++g) fill(kGeometryLamps[g], E().geometrySwitches[g] == 1);
  for (int c = 0; c < 4; ++c) fill(kCategoryLamps[c], E().category == c);
}

const ui::MessageMap* CZQSelectDlg3::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQSelectDlg3>;
  // Built once and shared by all instances. The target rows form the single range 1071..1100
  // although their numbering wraps inside it; TargetRowOf sorts that out. The edits act on losing
  // focus rather than on each keystroke, so a half-typed path is never loaded.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CZQSelectDlg3::OnPaint),
          M::ClickedRange(1041, 1070, &CZQSelectDlg3::OnSourceRow),
          M::ClickedRange(1071, 1100, &CZQSelectDlg3::OnTargetRow),
          M::ClickedRange(1599, 1603, &CZQSelectDlg3::OnSort),
          M::ClickedRange(1604, 1608, &CZQSelectDlg3::OnSort),
          M::ClickedRange(1773, 1776, &CZQSelectDlg3::OnCategory),
          M::ClickedRange(1336, 1339, &CZQSelectDlg3::OnGeometry),
          M::ClickedRange(1352, 1352, &CZQSelectDlg3::OnGeometry),
          M::ClickedRange(1321, 1322, &CZQSelectDlg3::OnZoom),
          M::ClickedRange(1327, 1327, &CZQSelectDlg3::OnZoom),
          M::Clicked(kClearRule, &CZQSelectDlg3::OnClearRule),
          M::Clicked(kRuleRef, &CZQSelectDlg3::OnPickRule),
          M::ClickedRange(kSourceRef, kTargetRef, &CZQSelectDlg3::OnFolderButton),
          M::Clicked(kConvert, &CZQSelectDlg3::OnConvert),
          M::CommandRange(ui::Notify::kKillFocus, kSourceEdit, kTargetEdit, &CZQSelectDlg3::OnFolderEdit),
          M::Command(ui::Notify::kKillFocus, kNameEdit, &CZQSelectDlg3::OnNameEdit),
          M::VScroll(&CZQSelectDlg3::OnVScroll),
      });
  return &map;
}

// The result does not tell whether a rule was saved: Save leaves the dialog open, and the one
// EndDialog call in this class passes IDCANCEL.
int RunConvertRuleDialog() {
  CZQSelectDlg3 dialog;
  return dialog.DoModal();
}

}  // namespace gui::selection
