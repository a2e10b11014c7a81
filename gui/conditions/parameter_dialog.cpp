/*
 * Edits two tables of calculation parameters, a 20 by 6 grid of coefficients and a scrolled list
 * of amount factors for four colorant classes, and shows the progress of the autocapture check.
 * Opening the dialog reads the parameter file; OK writes it. Coefficients go into
 * core::ParameterTable as soon as a cell loses the focus, whereas factors stay in
 * FactorWorkingCopy until OK copies them back. The class and the scroll position live in the
 * global core::ParameterEditorState, and DrawFactorList turns them into names, colour strips and
 * edit texts. The check leaves its results in engine and core globals, from which the two capture
 * panels are drawn.
 */
#include "gui/conditions/parameter_dialog.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>
#include <vector>

#include "core/colour/screen_colours.h"
#include "core/data/records/parameter_file.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/work_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/capture_check_results.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/parameter_editor_state.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/recipe/autocapture_check.h"
#include "engine/recipe/captured_image_analysis.h"
#include "engine/recipe/job_condition.h"
#include "engine/recipe/parameter_accuracy.h"
#include "gui/common/script_font.h"
#include "gui/conditions/open.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace gui::conditions {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using namespace parameter;
using platform::text::Format;
using ui::ControlKind;

namespace {

// Control ids by row and column. They follow no single formula: row 0 runs from 1179 to 1183 and
// then jumps to 1234, so creation, data exchange and focus handling go through this table.
constexpr int kCellIds[20][6] = {
    {1179, 1180, 1181, 1182, 1183, 1234}, {1184, 1185, 1186, 1187, 1188, 1235}, {1189, 1190, 1191, 1192, 1193, 1236},
    {1194, 1195, 1196, 1197, 1198, 1292}, {1199, 1200, 1201, 1202, 1203, 1293}, {1204, 1205, 1206, 1207, 1208, 1294},
    {1209, 1210, 1211, 1212, 1213, 1295}, {1214, 1215, 1216, 1217, 1218, 1296}, {1219, 1220, 1221, 1222, 1223, 1297},
    {1237, 1238, 1239, 1240, 1241, 1298}, {1242, 1243, 1244, 1245, 1246, 1299}, {1797, 1798, 1799, 1800, 1801, 1842},
    {1802, 1803, 1804, 1805, 1806, 1843}, {1807, 1808, 1809, 1810, 1811, 1844}, {1812, 1813, 1814, 1815, 1816, 1845},
    {1817, 1818, 1819, 1820, 1821, 1846}, {1822, 1823, 1824, 1825, 1826, 1847}, {1827, 1828, 1829, 1830, 1831, 1848},
    {1832, 1833, 1834, 1835, 1836, 1849}, {1837, 1838, 1839, 1840, 1841, 1850}};
constexpr int kCellX[6] = {495, 530, 565, 600, 635, 669};
constexpr int kRows = 20;
// Bounds the spectra and name lookups of a class; factor entries have their own limit,
// kAmountFactorIds.
constexpr int kColorantsPerClass = 100;

core::ParameterEditorStateRecord& State() { return core::ParameterEditorState; }

std::vector<ui::ControlTemplate> BuildControls() {
  // The captions are taken as c_str() pointers, so the strings must outlive the templates and must
  // not move. That is why the vector is static and completely filled before the first pointer is
  // taken; a later push_back could reallocate it and leave the pointers dangling.
  static std::vector<std::string> labels;  // the templates point at their captions
  labels.clear();
  for (int r = 0; r < kRows; ++r) labels.push_back("C" + std::to_string(r + 1));
  std::vector<ui::ControlTemplate> c;
  const std::uint32_t edit = ui::ES_CENTER | ui::ES_AUTOHSCROLL | ui::WS_TABSTOP | ui::WS_BORDER;
  c.push_back({kCapturePanel, ControlKind::kFrame, "", 0, 1, 333, 516, ui::SS_BLACKFRAME});
  c.push_back({kResultPanel, ControlKind::kFrame, "", 335, 1, 110, 516, ui::SS_BLACKFRAME});
  c.push_back({kListPanel, ControlKind::kFrame, "", 478, 2, 170, 245, ui::SS_BLACKFRAME});
  c.push_back({kListBar, ControlKind::kScrollBar, "", 689, 2, 10, 245, ui::SBS_VERT});
  // Row r has its button and its factor edit at the same height, 12 units apart from row to row,
  // beside the list panel in which DrawFactorList paints the name and strip.
  for (int r = 0; r < kRows; ++r) {
    c.push_back({1252 + r, ControlKind::kButton, "", 451, 5 + 12 * r, 20, 10});
    c.push_back({FactorRowId(r), ControlKind::kEdit, "", 652, 5 + 12 * r, 35, 11, edit});
  }
  const char* const kClasses[4] = {"Absorption", "Metallic", "Pearlescent", "FCA"};
  const int kClassIds[4] = {kAbsorption, kMetallic, kPearlescent, kFca};
  for (int k = 0; k < 4; ++k) {
    c.push_back({kClassBox0 + k, ControlKind::kFrame, "", 704, 7 + 16 * k, 8, 8, ui::SS_BLACKFRAME});
    c.push_back({kClassIds[k], ControlKind::kButton, kClasses[k], 714, 5 + 16 * k, 44, 12, ui::WS_TABSTOP});
  }
  c.push_back({kSelfLearning, ControlKind::kButton, "Self Learning", 704, 80, 54, 14, ui::WS_TABSTOP});
  c.push_back({kInitiarise, ControlKind::kButton, "Initiarise", 704, 98, 54, 14, ui::WS_TABSTOP});
  c.push_back({kCheckAccuracy, ControlKind::kButton, "Check Accuracy", 704, 116, 54, 14, ui::WS_TABSTOP});
  c.push_back({kAutocaptureCheck, ControlKind::kButton, "Autocapture\nCheck", 704, 134, 54, 22,
               ui::WS_TABSTOP | ui::BS_MULTILINE});
  const char* const kHeads1[6] = {"-15 Deg.", "15 Deg.", "25 Deg.", "45 Deg.", "75 Deg.", "110 Deg."};
  const char* const kHeads2[6] = {"1", "2", "3", "4", "5", "6"};
  for (int col = 0; col < 6; ++col) {
    c.push_back({-1, ControlKind::kStatic, kHeads1[col], kCellX[col], 250, 30, 9, ui::SS_CENTER});
    c.push_back({-1, ControlKind::kStatic, kHeads2[col], kCellX[col], 385, 30, 9, ui::SS_CENTER});
  }
  for (int r = 0; r < kRows; ++r) {
    // The grid is split into two blocks of ten rows, each under its own heading line: row 9 stands
    // at 368, the second headings at 385, and row 10 at 395.
    const int y = r < 10 ? 260 + 12 * r : 395 + 12 * (r - 10);
    c.push_back({-1, ControlKind::kStatic, labels[r].c_str(), 478, y + 2, 15, 9});
    for (int col = 0; col < 6; ++col)
      c.push_back({kCellIds[r][col], ControlKind::kEdit, "", kCellX[col], y, 30, 12, edit});
  }
  c.push_back({kSparePanel, ControlKind::kFrame, "", 704, 250, 55, 199, ui::SS_BLACKFRAME});
  c.push_back({ui::IDOK, ControlKind::kButton, "OK", 704, 470, 54, 16, ui::WS_TABSTOP});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 704, 490, 54, 16, ui::WS_TABSTOP});
  return c;
}

const ui::DialogTemplate& Template() {
  // Built once and kept, because the dialog template refers to these controls. Calling
  // BuildControls again would clear the labels they point at.
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kParameterDialogId,
                                    "PARAMETER",
                                    761,
                                    517,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// The reflectance a colorant's strip shows: its first stored set, the pearl's second.
const core::AngleSpectra* StripSpectra(int k, int n) {
  // Checked before any table is indexed, since a scrolled list asks for entries past the class's
  // last colorant. The caller takes null to mean that there is neither a strip nor a name.
  if (n < 0 || n >= kColorantsPerClass) return nullptr;
  switch (k) {
    case 0:
      return &core::ClLevelSpectraW[n][0];
    case 1:
      return &core::EmLevelSpectraW[n][0];
    case 2:
      return &core::EpLevelSpectraW[n][1];
    default:
      return &core::FfLevelSpectraW[n][0];
  }
}

}  // namespace

int CoefficientCellId(int row, int column) {
  // Gives 0 for a row or column outside the grid, so a caller can pass unchecked indices.
  return row >= 0 && row < kRows && column >= 0 && column < 6 ? kCellIds[row][column] : 0;
}

// The first row has an id of its own and the rest run on from kRowEdit2: row 1 is kRowEdit2 and
// row 19 is kRowEdit2 + 18. The row is not range-checked.
int FactorRowId(int row) { return row == 0 ? kFirstRowEdit : kRowEdit2 + row - 1; }

CZqParameter::CZqParameter(ui::Window parent) : Dialog(Template(), parent) {}

bool CZqParameter::OnInitDialog() {
  Dialog::OnInitDialog();
  // The file is read before the cells are formatted and the factors copied, since both take their
  // values from the tables in memory.
  core::AccessParameterData(core::kParameterRead);
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < 6; ++c) ExchangeCoefficientCell(r, c, 1);
  State().FirstVisibleEntry = 0;
  State().CurrentClass = 0;
  ResetFactorScroll();
  // Editing works on this copy so that Return can drop the changes. The factor edits are not
  // filled here; they get their texts when the first paint draws the list. Both arrays must have
  // the same layout, as the copy is bytewise.
  std::memcpy(State().FactorWorkingCopy, core::AmountFactorTables, sizeof State().FactorWorkingCopy);
  // Puts the capture panels in their empty state: state 0 draws neither image nor text, and a
  // selected work of -1 leaves the results blank, so results of an earlier check do not show.
  core::CaptureCheckResults.panelState = 0;
  core::CaptureCheckResults.selectedWork = -1;
  return true;
}

// One UpdateData call moves all 120 cells and 20 factor rows together. An UpdateData(false) after
// a change to one field therefore rewrites the others too, so cells_ and rows_ must hold current
// texts before it is called.
void CZqParameter::DoDataExchange(ui::DataExchange& dx) {
  for (int r = 0; r < kRows; ++r) {
    for (int c = 0; c < 6; ++c) ui::DDX_Text(dx, kCellIds[r][c], cells_[r][c]);
    ui::DDX_Text(dx, FactorRowId(r), rows_[r]);
  }
}

// Direction 0 takes the cell's text into the table; any other value formats the table's value into
// the cell. The table keeps more digits than the cell shows: 1.23456 typed is stored as such and
// then appears as 1.235.
void CZqParameter::ExchangeCoefficientCell(int row, int column, int direction) {
  float& value = core::ParameterTable.CalcParameters[row][column];
  if (direction == 0) {
    // The value as typed, not as shown; a text that is no number, or none the float keeps, is
    // refused and the value stays.
    if (!ui::UpdateTypedMember(*this, cells_[row][column], ui::kAnyNumber.InFloat().Chars(255).Shown("%6.3f"))) return;
    value = static_cast<float>(platform::text::LeadingDouble(cells_[row][column]));
  } else {
    cells_[row][column] = Format("%6.3f", value);
    UpdateData(false);
  }
}

void CZqParameter::StoreFactorEntry(int row) {
  // No number, or one the row's 15 characters cannot show: refused, the factor stays.
  if (!ui::UpdateTypedMember(*this, rows_[row], ui::kAnyNumber.InFloat().Shown("%6.4f"))) return;
  auto& s = State();
  // Row 3 of a list scrolled to 40 is entry 43, the colorant numbered 044 in the panel.
  const int entry = s.FirstVisibleEntry + row;
  // The value comes back through the four-decimal format together with its text, unlike a
  // coefficient, which keeps the digits typed.
  const double value = engine::RoundedThrough(rows_[row], "%6.4f", &rows_[row]);
  // The list can be scrolled past the end of the factor table, so the entry is checked before the
  // store. The class is clamped because it comes from global state.
  if (entry >= 0 && entry < core::kAmountFactorIds)
    s.FactorWorkingCopy[std::clamp(s.CurrentClass, 0, 3)][entry] = static_cast<float>(value);
  UpdateData(false);
}

void CZqParameter::SelectFactorClass(int k) {
  State().CurrentClass = k;
  // The four boxes act as radio marks: the chosen class is yellow and the others black. They are
  // painted straight onto the controls, so they must be painted again after the window is redrawn.
  for (int b = 0; b < 4; ++b) {
    ui::Window box = GetDlgItem(kClassBox0 + b);
    ui::ClientDC dc(box);
    dc.FillSolidRect(box.GetClientRect(), b == k ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  }
  // The scroll position is reset before drawing, because DrawFactorList starts at
  // FirstVisibleEntry; a new class thus begins at its first colorant.
  ResetFactorScroll();
  DrawFactorList(k);
}

void CZqParameter::ResetFactorScroll() {
  ui::ScrollInfo info;
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS;
  info.nMin = 0;
  info.nMax = 99;
  // The page equals the 20 visible rows. With a range of 0 to 99 a Windows scroll bar then stops
  // its thumb at 80, where entries 81 to 100 are in view.
  info.nPage = 20;
  info.nPos = 0;
  GetDlgItem<ui::ScrollBar>(kListBar).SetScrollInfo(info);
  State().FirstVisibleEntry = 0;
}

// Paints 20 rows from FirstVisibleEntry into the list panel and then fills the factor edits beside
// it. Anything that changes the class or the scroll position has to call this, or the edits would
// show the factors of other entries.
void CZqParameter::DrawFactorList(int k) {
  ui::Window panel = GetDlgItem(kListPanel);
  const gfx::Rect rc = panel.GetClientRect();
  const auto& s = State();
  const int cls = std::clamp(k, 0, 3);
  {
    ui::ClientDC dc(panel);
    // The panel's height is divided into 20.4 rows rather than 20, because each row starts 0.3
    // down and its strip reaches to about 1.22. The last strip thus ends near 20.22, still inside
    // the panel.
    const double p = rc.Height() / 20.4;
    dc.SelectFont(ScriptFont(static_cast<int>(p * 0.8)));
    dc.FillSolidRect(rc, gfx::RGB(0, 0, 0));
    dc.SetTextColor(gfx::RGB(0, 255, 255));
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    // Limited to the ten rows of the rgb array below. Geometries beyond the count keep the array's
    // zeros and so blend towards black.
    const int count = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
    // Segments by geometry: 2 to 1, 1 to 0, 0 to 1, 1 to 2, 2 to 3, 3 to 4.
    constexpr int kFrom[6] = {2, 1, 0, 1, 2, 3}, kTo[6] = {1, 0, 1, 2, 3, 4};
    for (int r = 0; r < kRows; ++r) {
      const int n = s.FirstVisibleEntry + r;
      const core::AngleSpectra* spectra = StripSpectra(cls, n);
      // Entries past the class's colorants have no name or colour: their number only.
      dc.TextOut(4, static_cast<int>((r + 0.3) * p) + 2,
                 spectra ? Format("%03d: %s", n + 1, core::ColorantName[cls][n]) : Format("%03d:", n + 1));
      if (!spectra) continue;
      int rgb[10][3] = {};
      for (int g = 0; g < count; ++g) core::SpectrumToDisplayRGB((*spectra)[g].data(), rgb[g]);
      // Six segments of ten slices make 60 slices, each 1/65 of a row high, so a strip takes about
      // 0.92 of a row and leaves a gap before the next one at 1.3.
      for (int seg = 0; seg < 6; ++seg) {
        const int* a = rgb[kFrom[seg]];
        const int* b = rgb[kTo[seg]];
        for (int i = 0; i < 10; ++i) {
          const int slice = 10 * seg + i;
          const int y0 = static_cast<int>(p * (r + 0.3 + slice / 65.0));
          // The lower edge uses the same formula as the next slice's upper edge, so rounding to
          // pixels leaves no gaps between slices.
          const int y1 = static_cast<int>(p * (r + 0.3 + (slice + 1) / 65.0));
          // Blends linearly from a to b. With channel values 200 and 100, slice 0 gives 200 and
          // slice 3 gives 200 * 0.7 + 100 * 0.3 = 170; b itself is reached only where the next
          // segment starts.
          auto mix = [&](int ch) { return static_cast<int>(a[ch] * (10 - i) / 10.0 + b[ch] * i / 10.0); };
          dc.FillSolidRect(gfx::Rect{260, y0, 295, y1}, gfx::RGB(mix(0), mix(1), mix(2)));
        }
      }
    }
  }
  for (int r = 0; r < kRows; ++r) {
    const int n = s.FirstVisibleEntry + r;
    // Rows past the factor table show 0.0000 instead of reading beyond it.
    rows_[r] = Format("%6.4f", n < core::kAmountFactorIds ? s.FactorWorkingCopy[cls][n] : 0.0f);
  }
  UpdateData(false);
}

void CZqParameter::ClearSparePanel() {
  ui::Window panel = GetDlgItem(kSparePanel);
  ui::ClientDC dc(panel);
  dc.FillSolidRect(panel.GetClientRect(), gfx::RGB(0, 0, 0));
}

// The empty PaintDC block validates the window; without it Windows would keep sending paint
// messages. The panels are then painted through their own client DCs. SelectFactorClass is called
// last to restore the class boxes, and it also returns the list to its top.
void CZqParameter::OnPaint() {
  { ui::PaintDC dc(*this); }
  DrawFactorList(State().CurrentClass);
  DrawCapturePanel();
  DrawCaptureResults();
  ClearSparePanel();
  SelectFactorClass(State().CurrentClass);
}

void CZqParameter::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != kListBar) return;
  const int kind = core::MasterPickerArgs.Kind;
  const int entries = kind == 4 ? 200 : 100;
  const int current = State().FirstVisibleEntry;
  int next = current;
  switch (code) {
    case ui::SB_LINEUP:
      next = current - 1;
      break;
    case ui::SB_LINEDOWN:
      next = current + 1;
      break;
    case ui::SB_PAGEUP:
      next = current - 20;
      break;
    case ui::SB_PAGEDOWN:
      next = current + 20;
      break;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK:
      next = pos;
      break;
    case ui::SB_TOP:
      next = 0;
      break;
    case ui::SB_BOTTOM:
      next = entries - 1;
      break;
    default:
      break;
  }
  // Steps may overshoot and are limited here: a page up from entry 5 asks for -15 and gets 0.
  // Codes not handled above leave the position as it was.
  next = std::clamp(next, 0, entries - 1);
  // Stored before the redraw, which reads the first entry from the state and not from the scroll
  // bar.
  State().FirstVisibleEntry = next;
  bar.SetScrollPos(next, true);
  DrawFactorList(State().CurrentClass);
}

// Finds the control by its id and stores what was typed. The handler is bound to a wide id range,
// so an id that matches neither a factor row nor a cell falls through without effect.
void CZqParameter::OnCellKillFocus(int id) {
  for (int r = 0; r < kRows; ++r) {
    if (id == FactorRowId(r)) return StoreFactorEntry(r);
    for (int c = 0; c < 6; ++c)
      if (id == kCellIds[r][c]) {
        ExchangeCoefficientCell(r, c, 0);
        // The second call writes the stored value back in the cell's format. If the text was
        // refused, it puts the old value back on display.
        ExchangeCoefficientCell(r, c, 1);
        return;
      }
  }
}

void CZqParameter::OnClass(int id) {
  // The map binds the whole id range from kAbsorption to kFca, so an id that is none of the four
  // classes becomes -1 and is ignored.
  const int k = id == kAbsorption ? 0 : id == kMetallic ? 1 : id == kPearlescent ? 2 : id == kFca ? 3 : -1;
  if (k >= 0) SelectFactorClass(k);
}

void CZqParameter::OnInitiarise() {
  for (int r = 0; r < kRows; ++r)
    for (int c = 0; c < 5; ++c) {
      // The table changes at once, but the file does not until OK. The exchange with direction 1
      // then brings the cell's text into line.
      core::ParameterTable.CalcParameters[r][c] = 1.0f;
      ExchangeCoefficientCell(r, c, 1);
    }
}

void CZqParameter::OnBnClickedOk() {
  // The working copy goes back before the write, so that the file gets the edited factors. The
  // dialog is closed last.
  std::memcpy(core::AmountFactorTables, State().FactorWorkingCopy, sizeof State().FactorWorkingCopy);
  core::AccessParameterData(core::kParameterWrite);
  Dialog::OnOK();
}

// Closes without copying the factors back or writing the file; the next opening reads the file
// again.
void CZqParameter::OnBnClickedCancel() { EndDialog(ui::IDCANCEL); }

void CZqParameter::OnCheckAccuracy() {
  const engine::AccuracyCheckResult result = engine::CheckParameterAccuracy();
  MessageBox(engine::AccuracyCheckText(result), "", platform::prompt::MB_OK);
}

void CZqParameter::OnAutocaptureCheck() {
  engine::AutocaptureCheck check;
  // A check that does not start leaves the panels untouched and is not finished either.
  if (!check.Start()) return;
  // Each graded work is shown as it comes.
  DrawCapturePanel();
  DrawCaptureResults();
  // Runs inside the button's handler until no work is left, drawing directly after each one
  // instead of waiting for a paint message. The image is stored first because DrawCapturePanel
  // copies it from capture_image_.
  while (check.Next()) {
    capture_image_ = check.LastImage();
    DrawCapturePanel();
    DrawCaptureResults();
  }
  check.Finish();
}

void CZqParameter::DrawCapturePanel() {
  ui::Window panel = GetDlgItem(kCapturePanel);
  const gfx::Rect rc = panel.GetClientRect();
  ui::ClientDC dc(panel);
  dc.SelectFont(gfx::Font::Create(static_cast<int>(rc.Height() / 30.0 * 0.9), 0, 0, 0, gfx::FW_NORMAL, false, false,
                                  false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc.FillSolidRect(rc, gfx::RGB(0, 0, 0));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  const auto& r = core::CaptureCheckResults;
  // State 2 shows the notice, state 1 the analysed image; any other state leaves the panel black.
  if (r.panelState == 2) {
    dc.SetTextColor(gfx::RGB(255, 0, 0));
    dc.TextOut(15, 15, "First Calc.");
  } else if (r.panelState == 1) {
    // The analysed image's blocks, 64 x 48 cells of 8 pixels, under where the image stands.
    const int x0 = (rc.Width() - 512) / 2;
    const auto& blocks = engine::CapturedImageTables.BlockColour;
    for (int i = 0; i < 64; ++i)
      for (int k = 0; k < 48; ++k)
        dc.FillSolidRect(x0 + 8 * i, 376 + 8 * k, 8, 8, gfx::RGB(blocks[i][k][0], blocks[i][k][1], blocks[i][k][2]));
    dc.SetTextColor(gfx::RGB(255, 255, 0));
    dc.TextOut(x0, 5, platform::text::FromField(core::ImageCaptionText));
    // The image itself, unscaled: its top-left 512 x 384 pixels.
    if (capture_image_.Width() > 0 && capture_image_.Height() > 0)
      dc.BitBlt(x0, 1, std::min(capture_image_.Width(), 512), std::min(capture_image_.Height(), 384), capture_image_, 0,
                0, gfx::SRCCOPY);
  }
}

void CZqParameter::DrawCaptureResults() {
  ui::Window panel = GetDlgItem(kResultPanel);
  ui::ClientDC dc(panel);
  dc.SelectFont(
      gfx::Font::Create(14, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc.FillSolidRect(panel.GetClientRect(), gfx::RGB(0, 0, 0));
  const auto& r = core::CaptureCheckResults;
  const int w = r.selectedWork;
  // Until a work is selected the panel stays black. The check also guards the per-work arrays and
  // WorkTable below.
  if (w < 0 || w >= core::kWorkCount) return;
  dc.SetTextColor(gfx::RGB(255, 255, 0));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  const int t = r.effectType[w], j = r.judgement[w];
  const auto& s = engine::CapturedImageStats;
  // With no L cells counted the ratio is shown as 0 rather than dividing by zero.
  const float ratio = s.LabCellCount == 0 ? 0.0f : static_cast<float>(s.AbCellCount) / s.LabCellCount;
  // At least 1, so the rates read 0.0 before any work is graded. With 3 complete and 1 accepted
  // out of 5, success is 80.0 and complete 60.0 percent.
  const float total = static_cast<float>(std::max(r.total, 1));
  const char* const kTypes[4] = {"Type:", "Type:Metallic", "Type:Metallic & Pearl", "Type:Pearl"};
  const char* const kJudges[4] = {"Judge:", "Judge:Metallic", "Judge:Metallic & Pearle", "Judge:Pearle"};
  const bool complete = (t == 1 && j == 1) || (t == 2 && j == 2) || (t == 3 && j == 3);
  // Tested in this order: equal type and judgement from 1 to 3 is COMPLETE; type 1 judged as 2 is
  // ACCEPT; type 0 has nothing to compare and stays blank; the rest, such as type 2 judged as 1,
  // is FAIL.
  const char* outcome = complete ? "COMPLETE" : t == 1 && j == 2 ? "ACCEPT" : t == 0 ? "" : "FAIL";
  const std::pair<int, std::string> lines[] = {
      {5, Format("No.%2d:%s", w + 1, core::WorkTable[w].Name)},
      {20, kTypes[std::clamp(t, 0, 3)]},
      {45, Format("LAB CNumber : %4d", s.LabCellCount)},
      {60, Format("AB CNumber  : %4d", s.AbCellCount)},
      {75, Format("L by AB R   : %4.2f", ratio)},
      {90, Format("L peak pos  : %4d", s.PeakPosition[0])},
      {105, Format("L half width: %4.1f", s.HalfWidth[0])},
      {120, Format("L BFvolume R: %4.2f", s.Balance[0])},
      {135, Format("P Image     : %4d", s.EdgeBlockCount)},
      {150, Format("C Flop      : %4.2f", s.FlopIndex)},
      {175, kJudges[std::clamp(j, 0, 3)]},
      {190, outcome},
      {215, Format("Total count: %3d", r.total)},
      {230, Format("Complete   : %3d", r.complete)},
      {245, Format("Accept     : %3d", r.accept)},
      {260, Format("Error      : %3d", r.error)},
      {275, Format("Success R  : %4.1f(%%)", (r.complete + r.accept) / total * 100)},
      {290, Format("Complete R : %4.1f(%%)", r.complete / total * 100)},
      {315, Format("M but P    : %3d", r.confusions[0])},
      {330, Format("M & P but M: %3d", r.confusions[1])},
      {345, Format("M & P but P: %3d", r.confusions[2])},
      {360, Format("P but M    : %3d", r.confusions[3])},
      {375, Format("P but M & P: %3d", r.confusions[4])},
  };
  for (const auto& [y, text] : lines) dc.TextOut(5, y, text);
}

const ui::MessageMap* CZqParameter::GetMessageMap() const {
  using M = ui::MessageMapOf<CZqParameter>;
  // Built once and shared by all instances, which works because it holds member function pointers
  // and no object. The focus range runs from the lowest cell id, 1179, to the highest, 1850, so
  // new cells outside it would not be stored.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CZqParameter::OnPaint),
          M::VScroll(&CZqParameter::OnVScroll),
          M::CommandRange(ui::Notify::kKillFocus, 1179, 1850, &CZqParameter::OnCellKillFocus),
          M::ClickedRange(kAbsorption, kFca, &CZqParameter::OnClass),
          M::Clicked(kInitiarise, &CZqParameter::OnInitiarise),
          M::Clicked(kSelfLearning, &CZqParameter::OnSelfLearning),
          M::Clicked(ui::IDOK, &CZqParameter::OnBnClickedOk),
          M::Clicked(ui::IDCANCEL, &CZqParameter::OnBnClickedCancel),
          M::Clicked(kCheckAccuracy, &CZqParameter::OnCheckAccuracy),
          M::Clicked(kAutocaptureCheck, &CZqParameter::OnAutocaptureCheck),
      });
  return &map;
}

// Runs the dialog modally and returns the code it was closed with.
int RunParameters() {
  CZqParameter parameters;
  return parameters.DoModal();
}

}  // namespace gui::conditions
