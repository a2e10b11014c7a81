/*
 * Runs the modal editor of the goniometer's machine parameters: reference tables, filter factors,
 * offsets, angle limits and six sets of calibration spectra with their plots. Parameter edits, the
 * filter defaults and the set buttons act on the shared core::RuduMachineParams at once, while
 * text members carry the values to and from the controls through UpdateData. OnInitDialog loads
 * the parameters before they are shown, OnOK saves them and OnCancel loads them again, so the
 * shared block holds unsaved changes while the dialog is open. The sets are numbered 0 to 5
 * throughout, and that number selects a set's buttons, plot, storage and calibration. Charts are
 * drawn straight into frame controls, from OnPaint and again from handlers such as OnReadSet.
 */
#include "gui/gonio/rudu_param_dialog.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/state/gonio_state.h"
#include "gui/appearance/open.h"
#include "gui/gonio/file_choice.h"
#include "gui/gonio/gonio_painters.h"
#include "instruments/gonio/calibration_reference_files.h"
#include "instruments/gonio/gonio_calibration.h"
#include "instruments/gonio/gonio_files.h"
#include "instruments/gonio/gonio_sequence.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::gonio {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using ui::ControlKind;

// Maps wavelength index 0..34 to its edit's control id. The ids do not run in wavelength order:
// 10..14 lie at 2155..2159 and 15..19 at 2150..2154, so index 12 gives 2157 and index 17 gives
// 2152. Together the results fill 2140..2174 without a gap, which is the range the message map
// routes to OnCoefficientKillFocus.
int rp::CoefficientEdit(int a) {
  if (a < 10) return 2140 + a;
  if (a < 15) return 2155 + (a - 10);
  if (a < 20) return 2150 + (a - 15);
  return 2160 + (a - 20);
}

namespace {

// The position here is the index into unit_: DoDataExchange pairs the two by position, while
// ShowAll, NumberText and OnEditKillFocus use fixed indexes. A changed order would show values in
// the wrong edits.
constexpr int kUnitIds[6] = {rp::kTiltPulse,    rp::kTiltOffset,  rp::kTrTiltPulse,
                             rp::kTrTiltOffset, rp::kRotatePulse, rp::kRotateOffset};
// Same pairing for home_: 0 is the tilt home, 1 the rotate home, 2 the holding time.
constexpr int kHomeIds[3] = {rp::kTiltHome, rp::kRotateHome, rp::kHoldingTime};
constexpr std::uint32_t kEdit = ui::ES_RIGHT | ui::WS_BORDER | ui::WS_TABSTOP;
// The order must match the combo box entries filled in OnInitDialog and the curve colours in
// PaintCoefficientChart. The code reads 35 values from each table, one per 10 nm from 390 to 730.
const double* const kTables[3] = {instruments::gonio::kWhiteReference, instruments::gonio::kGlassRefractiveIndex,
                                  instruments::gonio::kDiffuseReference};
// Index into kTables of the table shown in the coefficient edits. It outlives a single dialog, so
// OnInitDialog sets it back to 0 to agree with the combo box.
int current_table = 0;

// The control list is built on the first call only, and later dialogs reuse it. Ids used here must
// stay in step with the exchange in DoDataExchange and the ranges in GetMessageMap.
const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = [] {
    // Texts for the generated labels: entries 0..34 are 390nm to 730nm, entries 35..49 are -70 to
    // 70. They are all added before a control refers to one, because a later push_back could move
    // the strings.
    static std::vector<std::string> labels;
    labels.clear();
    for (int a = 0; a < 35; ++a) labels.push_back(Format("%dnm", 390 + 10 * a));
    for (int n = 0; n < 15; ++n) labels.push_back(Format("%d", -70 + 10 * n));
    std::vector<ui::ControlTemplate> c = {
        {-1, ControlKind::kGroupBox, "Spectrum Param.", 4, 2, 206, 236},
        {rp::kCoefficientTable, ControlKind::kComboBox, "", 10, 12, 60, 60, ui::CBS_DROPDOWNLIST | ui::WS_TABSTOP},
        {rp::kReadFileData, ControlKind::kButton, "Read File Data", 74, 11, 52, 13, ui::WS_TABSTOP},
        {-1, ControlKind::kStatic, "Plate Name", 129, 14, 38, 9},
        {rp::kPlateName, ControlKind::kEdit, "", 168, 12, 36, 12, kEdit},
        {rp::kCoefficientChart, ControlKind::kFrame, "", 10, 150, 194, 84},
        {-1, ControlKind::kGroupBox, "Tilt Unit Parameter", 214, 2, 120, 30},
        {-1, ControlKind::kStatic, "Pulse", 218, 14, 20, 9},
        {rp::kTiltPulse, ControlKind::kEdit, "", 240, 12, 40, 12, kEdit | ui::ES_READONLY},
        {-1, ControlKind::kStatic, "Offset", 284, 14, 20, 9},
        {rp::kTiltOffset, ControlKind::kEdit, "", 306, 12, 24, 12, kEdit},
        {-1, ControlKind::kGroupBox, "Tilt and Rotate Unit Parameter", 214, 34, 120, 44},
        {-1, ControlKind::kStatic, "Tilt Unit", 218, 44, 30, 9},
        {rp::kTrTiltPulse, ControlKind::kEdit, "", 250, 43, 40, 11, kEdit | ui::ES_READONLY},
        {rp::kTrTiltOffset, ControlKind::kEdit, "", 294, 43, 36, 11, kEdit | ui::ES_READONLY},
        {-1, ControlKind::kStatic, "Rotate Unit", 218, 56, 30, 9},
        {rp::kRotatePulse, ControlKind::kEdit, "", 250, 55, 40, 11, kEdit | ui::ES_READONLY},
        {rp::kRotateOffset, ControlKind::kEdit, "", 294, 55, 36, 11, kEdit | ui::ES_READONLY},
        {rp::kUnitRead, ControlKind::kButton, "Read Machine Param.", 218, 66, 64, 11, ui::WS_TABSTOP},
        {rp::kUnitDefault, ControlKind::kButton, "Default", 286, 66, 44, 11, ui::WS_TABSTOP},
        {-1, ControlKind::kGroupBox, "Filter Parameter", 214, 80, 120, 100},
        {-1, ControlKind::kStatic, "Sample", 218, 90, 40, 9},
        {-1, ControlKind::kStatic, "Reference", 276, 90, 40, 9},
        {-1, ControlKind::kStatic, "G1 1/100", 218, 152, 30, 9},
        {rp::kG1, ControlKind::kEdit, "", 250, 150, 40, 12, kEdit | ui::ES_READONLY},
        {rp::kNdRead, ControlKind::kButton, "Read Machine Param.", 218, 165, 64, 12, ui::WS_TABSTOP},
        {rp::kNdDefault, ControlKind::kButton, "Default", 286, 165, 44, 12, ui::WS_TABSTOP},
        {-1, ControlKind::kGroupBox, "Home Position Control", 214, 182, 120, 30},
        {-1, ControlKind::kStatic, "Tilt Unit", 218, 194, 26, 9},
        {rp::kTiltHome, ControlKind::kEdit, "", 246, 192, 20, 12, kEdit},
        {-1, ControlKind::kStatic, "Rotate Unit", 270, 194, 36, 9},
        {rp::kRotateHome, ControlKind::kEdit, "", 308, 192, 20, 12, kEdit},
        {-1, ControlKind::kGroupBox, "Simulation Control", 214, 214, 120, 24},
        {-1, ControlKind::kStatic, "Holding Time", 218, 225, 44, 9},
        {rp::kHoldingTime, ControlKind::kEdit, "", 266, 223, 30, 12, kEdit},
        {-1, ControlKind::kGroupBox, "Black Carib.", 4, 240, 206, 26},
        {-1, ControlKind::kStatic, "Coef.", 10, 252, 20, 9},
        {rp::kBlackCoef, ControlKind::kEdit, "", 32, 250, 40, 12, kEdit},
        {rp::kDataClear, ControlKind::kButton, "Data Clear", 76, 250, 48, 12, ui::WS_TABSTOP},
        {-1, ControlKind::kGroupBox, "Tilt Compensate", 338, 2, 90, 200},
        {-1, ControlKind::kGroupBox, "Limitation Control", 338, 204, 90, 54},
        {-1, ControlKind::kStatic, "Illumination", 342, 215, 40, 9},
        {rp::kLimits[0], ControlKind::kEdit, "", 386, 213, 36, 12, kEdit},
        {-1, ControlKind::kStatic, "Detection", 342, 229, 40, 9},
        {rp::kLimits[1], ControlKind::kEdit, "", 386, 227, 36, 12, kEdit},
        {-1, ControlKind::kStatic, "Tilt", 342, 243, 40, 9},
        {rp::kLimits[2], ControlKind::kEdit, "", 386, 241, 36, 12, kEdit},
        {-1, ControlKind::kGroupBox, "Multi Carib. Function", 432, 2, 390, 256},
        {-1, ControlKind::kStatic, "Type 1:20 Inplan Angle", 438, 12, 120, 9},
        {-1, ControlKind::kStatic, "Type 2:40 In/Outplan Angle", 630, 12, 120, 9},
        {rp::kCsvOutput, ControlKind::kButton, "Calibration Data CSV Output", 438, 262, 110, 14, ui::WS_TABSTOP},
        {rp::kViewing, ControlKind::kButton, "Calibration Data Viewing", 552, 262, 110, 14, ui::WS_TABSTOP},
        {ui::IDOK, ControlKind::kDefButton, "OK", 700, 262, 56, 14, ui::WS_TABSTOP},
        {ui::IDCANCEL, ControlKind::kButton, "Return", 762, 262, 56, 14, ui::WS_TABSTOP},
    };
    // The wavelength edits fill three columns of 12 rows, top to bottom. Index 12 starts the
    // second column at x 76, and index 34 ends the third at row 10, y 128, which stays above the
    // chart at y 150.
    for (int a = 0; a < 35; ++a) {
      const int col = a / 12, row = a % 12;
      c.push_back({-1, ControlKind::kStatic, labels[a], 10 + 66 * col, 28 + 10 * row, 24, 9});
      c.push_back({rp::CoefficientEdit(a), ControlKind::kEdit, "", 34 + 66 * col, 27 + 10 * row, 38, 10, kEdit});
    }
    for (int i = 0; i < 4; ++i) {
      c.push_back({rp::kSampleNd[i], ControlKind::kEdit, "", 218, 100 + 12 * i, 40, 11, kEdit | ui::ES_READONLY});
      c.push_back({rp::kReferenceNd[i], ControlKind::kEdit, "", 276, 100 + 12 * i, 40, 11, kEdit | ui::ES_READONLY});
    }
    // Entry n stands for the angle -70 + 10 * n, so n = 7 is 0 degrees. The edit ids must be
    // consecutive, as NumberText and OnEditKillFocus recover n by subtracting kTiltCompensation.
    for (int n = 0; n < 15; ++n) {
      c.push_back({-1, ControlKind::kStatic, labels[35 + n], 344, 14 + 12 * n, 20, 9});
      c.push_back({rp::kTiltCompensation + n, ControlKind::kEdit, "", 370, 12 + 12 * n, 50, 11, kEdit});
    }
    static const char* const kReadNames[6] = {"Read BaSO4 Value",  "Read BaSO4 Measure", "Read  PTB Value",
                                              "Read  PTB Measure", "Read 4046 Measure",  "Read  4046 Measure"};
    // Sets 0, 1, 4 in the in-plane column, 2, 3, 5 in the spatial one.
    static const int kColumn[6] = {0, 0, 1, 1, 0, 1}, kRow[6] = {0, 1, 0, 1, 2, 2};
    // Each set gets a block of a read button, a clear button and a plot, 192 units apart across
    // and 78 down. Set 5, in column 1 and row 2, starts at x 630, y 180.
    for (int s = 0; s < 6; ++s) {
      const int x = 438 + 192 * kColumn[s], y = 24 + 78 * kRow[s];
      c.push_back({rp::kRead[s], ControlKind::kButton, kReadNames[s], x, y, 80, 12, ui::WS_TABSTOP});
      c.push_back({rp::kClear[s], ControlKind::kButton, "Clear", x + 84, y, 30, 12, ui::WS_TABSTOP});
      c.push_back({rp::kPlot[s], ControlKind::kFrame, "", x, y + 14, 184, 60});
    }
    return c;
  }();
  static const ui::DialogTemplate t{kRuduParamDialogId,
                                    "RUDU Parameter Setting",
                                    825,
                                    371,
                                    "Arial",
                                    10,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// Returns the live spectra of a set inside the shared parameters, not a copy, with 35 values per
// row. SetRows gives the number of rows that may be read. A number outside 0..4 falls to the last
// set, so callers must pass 0..5.
double (*SetSpectra(int set))[35] {
  auto& p = core::RuduMachineParams;
  switch (set) {
    case 0:
      return p.BaSO4Value.spectra;
    case 1:
      return p.BaSO4Measure.spectra;
    case 2:
      return p.PtbValue.spectra;
    case 3:
      return p.PtbMeasure.spectra;
    case 4:
      return p.Std4046InPlane.spectra;
    default:
      return p.Std4046Spatial.spectra;
  }
}
// The in-plane sets 0, 1 and 4 have 36 rows and the spatial ones 40. The split must agree with the
// one in OnReadSet, and a wrong count would read past a set's rows or leave some undrawn.
int SetRows(int set) { return set == 0 || set == 1 || set == 4 ? 36 : 40; }

// Zeroes the whole structure of the set, not just its spectra. The change is made in the shared
// parameters and reaches the file only when OnOK saves them.
void ClearSet(int set) {
  auto& p = core::RuduMachineParams;
  switch (set) {
    case 0:
      std::memset(&p.BaSO4Value, 0, sizeof p.BaSO4Value);
      break;
    case 1:
      std::memset(&p.BaSO4Measure, 0, sizeof p.BaSO4Measure);
      break;
    case 2:
      std::memset(&p.PtbValue, 0, sizeof p.PtbValue);
      break;
    case 3:
      std::memset(&p.PtbMeasure, 0, sizeof p.PtbMeasure);
      break;
    case 4:
      std::memset(&p.Std4046InPlane, 0, sizeof p.Std4046InPlane);
      break;
    default:
      std::memset(&p.Std4046Spatial, 0, sizeof p.Std4046Spatial);
      break;
  }
}

// The 1100 x 1100 chart space of a static, y upwards, the plot 0..1000 inside a margin.
struct Chart {
  // The static's client rectangle. P uses its size only, so it relies on the origin being 0, 0, as
  // client rectangles have it.
  gfx::Rect r;
  // Adds the margin of 50 units on each side and turns y over. In a static of 550 x 550 pixels,
  // P(0, 0) is (25, 525) and P(1000, 1000) is (525, 25).
  gfx::Point P(double x, double y) const {
    const double sx = r.Width() / 1100.0, sy = r.Height() / 1100.0;
    return {static_cast<int>((x + 50) * sx), static_cast<int>(r.Height() - (y + 50) * sy)};
  }
};

// Clears the static and draws what both kinds of chart share. The grey frame pen is still selected
// on return, and PaintReferencePlot draws its middle line with it.
void ChartGrid(gfx::Canvas& dc, const Chart& m) {
  dc.FillSolidRect(m.r, gfx::RGB(0, 0, 0));
  // The spectrum colours behind the curves, dark at the bottom: 2 x 2 cells of 500 x 500,
  // one fill per device cell they cover.
  for (int i = 0; i < 500; ++i) {
    // On a small static many cells cover no pixel and are skipped. At a width of 275 pixels a cell
    // is half a pixel wide: column 0 runs from 12 to 13 and is filled, column 1 from 13 to 13 and
    // is not. Neighbouring cells share their rounded edge, so skipping leaves no gaps.
    const int left = m.P(2 * i, 0).x, right = m.P(2 * i + 2, 0).x;
    if (right <= left) continue;
    const SpectrumColumnShade column = SpectrumColumnShadeOf(i);
    for (int j = 0; j < 500; ++j) {
      // y grows downwards in pixels, so the cell's lower edge has the larger value.
      const int bottom = m.P(0, 2 * j).y, top = m.P(0, 2 * j + 2).y;
      if (bottom <= top) continue;
      dc.FillSolidRect(gfx::Rect{left, top, right, bottom}, column.At(j));
    }
  }
  dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)});
  for (int y = 100; y < 1000; y += 100) {
    dc.MoveTo(m.P(0, y));
    dc.LineTo(m.P(1000, y));
  }
  // The 35 wavelengths are spread over 0..1000 in integer arithmetic: 400 nm is k = 1 at 29, and
  // 730 nm is k = 34 at exactly 1000. The curves and labels use the same expression and so meet
  // these lines. The hundreds, 400 to 700, are yellow.
  for (int k = 0; k < 35; ++k) {
    const int nm = 390 + 10 * k;
    const bool major = nm % 100 == 0;
    dc.SelectPen({gfx::PS_SOLID, 1, major ? gfx::RGB(220, 220, 0) : gfx::RGB(110, 110, 110)});
    dc.MoveTo(m.P(k * 1000 / 34, 0));
    dc.LineTo(m.P(k * 1000 / 34, 1000));
  }
  dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(170, 170, 170)});
  const gfx::Point frame[] = {m.P(0, 0), m.P(0, 1000), m.P(1000, 1000), m.P(1000, 0), m.P(0, 0)};
  dc.Polyline(frame);
}

}  // namespace

CGCMSParam::CGCMSParam(ui::Window parent) : Dialog(Template(), parent) {}

// Copies texts between the members and the controls, in the direction UpdateData asks for: true
// fetches, false shows. Only texts pass here. Turning them into numbers is left to the focus
// handlers, so an exchange alone changes no parameter.
void CGCMSParam::DoDataExchange(ui::DataExchange& dx) {
  for (int a = 0; a < 35; ++a) ui::DDX_Text(dx, rp::CoefficientEdit(a), coefficient_[a]);
  for (int i = 0; i < 6; ++i) ui::DDX_Text(dx, kUnitIds[i], unit_[i]);
  for (int i = 0; i < 4; ++i) {
    ui::DDX_Text(dx, rp::kSampleNd[i], nd_[i]);
    ui::DDX_Text(dx, rp::kReferenceNd[i], nd_[4 + i]);
  }
  ui::DDX_Text(dx, rp::kG1, nd_[8]);
  for (int i = 0; i < 3; ++i) ui::DDX_Text(dx, kHomeIds[i], home_[i]);
  for (int n = 0; n < 15; ++n) ui::DDX_Text(dx, rp::kTiltCompensation + n, tilt_[n]);
  for (int i = 0; i < 3; ++i) ui::DDX_Text(dx, rp::kLimits[i], limit_[i]);
}

// Fills the coefficient texts from the selected table, replacing whatever was typed there. The
// caller must follow with UpdateData(false) to make them visible.
void CGCMSParam::ShowCoefficients() {
  for (int a = 0; a < 35; ++a) coefficient_[a] = Format("%8.6f", kTables[current_table][a]);
}

// Formats the shared parameters into the text members, all except the coefficients. It overwrites
// typed texts and touches no control, so UpdateData(false) has to follow.
void CGCMSParam::ShowAll() {
  const auto& p = core::RuduMachineParams;
  home_[0] = Format("%d", p.TiltHomeInterval);
  home_[1] = Format("%d", p.RotateHomeInterval);
  home_[2] = Format("%d", p.HoldingTime);
  for (int i = 0; i < 4; ++i) {
    nd_[i] = Format("%8.6f", p.SampleNdFactor[i]);
    nd_[4 + i] = Format("%8.6f", p.ReferenceNdFactor[i]);
  }
  nd_[8] = Format("%8.6f", p.G1Factor);
  unit_[0] = Format("%8.6f", p.UnitPulse[0]);
  // The tilt offset comes from UnitOffset[2], the same element as the rotate offset in unit_[5],
  // while unit_[3] shows UnitOffset[1].
  unit_[1] = Format("%5d", p.UnitOffset[2]);
  unit_[2] = Format("%8.6f", p.UnitPulse[1]);
  unit_[3] = Format("%d", p.UnitOffset[1]);
  unit_[4] = Format("%8.6f", p.UnitPulse[2]);
  unit_[5] = Format("%d", p.UnitOffset[2]);
  for (int n = 0; n < 15; ++n) tilt_[n] = Format("%5.1f", p.TiltCompensation[n]);
  for (int i = 0; i < 3; ++i) limit_[i] = Format("%5.1f", p.GonioAngleLimits[i]);
}

bool CGCMSParam::OnInitDialog() {
  Dialog::OnInitDialog();
  auto box = GetDlgItem<ui::ComboBox>(rp::kCoefficientTable);
  for (const char* t : {"White Carib.", "BFC", "DFC"}) box.InsertString(-1, t);
  // Index and selection are set together, since ShowCoefficients reads the index and not the combo
  // box.
  current_table = 0;
  box.SetCurSel(0);
  // Argument 0 loads the parameters and 1 saves them. Loading has to come before ShowAll, which
  // formats what the shared block then holds.
  instruments::gonio::RUDU_Read_Write_MachineParam(0);
  ShowCoefficients();
  ShowAll();
  UpdateData(false);
  return true;
}

void CGCMSParam::OnTableChange() {
  const int i = GetDlgItem<ui::ComboBox>(rp::kCoefficientTable).GetCurSel();
  // Without a selection the index is negative. It must not reach kTables, so the old table stays.
  if (i < 0 || i > 2) return;
  current_table = i;
  ShowCoefficients();
  UpdateData(false);
}

// Checks and reformats the one coefficient edit that lost the focus. The typed number lives in the
// text only: the tables are constant, and choosing a table fills the edits from it again.
void CGCMSParam::OnCoefficientKillFocus(int id) {
  int edit = 0;
  while (edit < 35 && rp::CoefficientEdit(edit) != id) ++edit;
  // A text that is no number, or one "%8.6f" cannot show, is refused and the coefficient stays.
  if (edit < 35 && !ui::UpdateTypedMember(*this, coefficient_[edit], ui::kAnyNumber.Shown("%8.6f"))) return;
  // An id that belongs to no coefficient has no member to check, so the whole dialog is fetched
  // instead. The UpdateData(false) below then puts back what the controls held.
  if (edit >= 35) UpdateData(true);
  // Brings the text to the form the other coefficients have, so 0.5 becomes 0.500000.
  for (int a = 0; a < 35; ++a)
    if (rp::CoefficientEdit(a) == id) coefficient_[a] = Format("%8.6f", platform::text::LeadingDouble(coefficient_[a]));
  UpdateData(false);
  PaintCoefficientChart();
}

// Finds the text member behind an edit and the range its number must fit. The integer range is set
// first and replaced by the float one once the four integer fields are ruled out. For an unknown
// id it returns null, and the range then means nothing.
std::string* CGCMSParam::NumberText(int id, ui::NumberRange& range) {
  // The offset, the home intervals and the holding time are ints; the rest floats.
  range = ui::kAnyNumber.InInt();
  if (id == rp::kTiltOffset) return &unit_[1];
  if (id == rp::kTiltHome) return &home_[0];
  if (id == rp::kRotateHome) return &home_[1];
  if (id == rp::kHoldingTime) return &home_[2];
  range = ui::kAnyNumber.InFloat().Shown("%5.1f");
  if (id >= rp::kTiltCompensation && id < rp::kTiltCompensation + 15) return &tilt_[id - rp::kTiltCompensation];
  for (int i = 0; i < 3; ++i)
    if (rp::kLimits[i] == id) return &limit_[i];
  return nullptr;
}

// Takes one edited field into the shared parameters as soon as it loses the focus. The blocks
// below test the id one by one, and an id that matches none changes no parameter.
void CGCMSParam::OnEditKillFocus(int id) {
  ui::NumberRange range;
  std::string* const typed = NumberText(id, range);
  // A text that is no number, or none the field keeps, is refused and the parameter stays.
  if (typed && !ui::UpdateTypedMember(*this, *typed, range)) return;
  if (!typed) UpdateData(true);
  // Only the edited text is formatted anew: the others keep what they show, such as the
  // filter file's own texts.
  auto& p = core::RuduMachineParams;
  if (id == rp::kTiltOffset) {
    // OnOK copies this element to AxisHomeOffsets[2], so the edit reaches the axis offsets only
    // when the dialog is confirmed.
    p.UnitOffset[2] = platform::text::LeadingInt(unit_[1]);
    unit_[1] = Format("%3d", p.UnitOffset[2]);
    unit_[5] = Format("%d", p.UnitOffset[2]);  // the rotate unit shows the same offset
  }
  if (id == rp::kTiltHome) {
    p.TiltHomeInterval = platform::text::LeadingInt(home_[0]);
    home_[0] = Format("%d", p.TiltHomeInterval);
  }
  if (id == rp::kRotateHome) {
    p.RotateHomeInterval = platform::text::LeadingInt(home_[1]);
    home_[1] = Format("%d", p.RotateHomeInterval);
  }
  if (id == rp::kHoldingTime) {
    p.HoldingTime = platform::text::LeadingInt(home_[2]);
    home_[2] = Format("%d", p.HoldingTime);
  }
  // An id below the compensation edits gives a negative n, and one above them gives 15 or more, so
  // both bounds are needed before indexing.
  const int n = id - rp::kTiltCompensation;
  if (n >= 0 && n < 15) {
    // The text is rounded first and the parameter read from the rounded text, so both agree: an
    // accepted 12.34 is shown and stored as 12.3.
    tilt_[n] = Format("%5.1f", platform::text::LeadingDouble(tilt_[n]));
    p.TiltCompensation[n] = static_cast<float>(platform::text::LeadingDouble(tilt_[n]));
  }
  for (int i = 0; i < 3; ++i)
    if (rp::kLimits[i] == id) {
      // Here the parameter is taken before rounding: an accepted 12.34 is stored as such, and only
      // the text becomes 12.3.
      p.GonioAngleLimits[i] = static_cast<float>(platform::text::LeadingDouble(limit_[i]));
      limit_[i] = Format("%5.1f", p.GonioAngleLimits[i]);
    }
  UpdateData(false);
}

void CGCMSParam::OnNdRead() {
  const auto path = ChooseDataFile(false, "diz");
  if (!path) return;
  const auto texts = instruments::gonio::ReadNdFilterFile(*path);
  if (!texts) return;  // the factors and their edits stay as they were
  // Fetches the controls first, so that showing the new filter texts does not overwrite what the
  // other edits hold.
  UpdateData(true);
  // The texts are shown as the file has them, without reformatting: 0..3 for the sample, 4..7 for
  // the reference, 8 for G1.
  for (int i = 0; i < 9; ++i) nd_[i] = (*texts)[i];
  UpdateData(false);
}

// The white-plate file is only chosen: the chart keeps the built-in tables.
void CGCMSParam::OnReadFileData() {
  if (ChooseDataFile(false, "wht")) PaintCoefficientChart();
}

// The unit parameters come from the parameter file only; the choice reads nothing.
void CGCMSParam::OnUnitRead() { ChooseDataFile(false, "diz"); }

void CGCMSParam::OnNdDefault() {
  auto& p = core::RuduMachineParams;
  const double nd[4] = {0.333333, 0.1, 0.033333, 0.01};
  for (int i = 0; i < 4; ++i) p.SampleNdFactor[i] = p.ReferenceNdFactor[i] = nd[i];
  p.G1Factor = 0.01;
  // The fetch keeps the coefficient texts, which ShowAll does not fill. The other texts it brings
  // in are replaced from the parameters right after.
  UpdateData(true);
  ShowAll();
  UpdateData(false);
}

// Finds the set whose button was clicked. A cancelled file choice leaves the set, the calibration
// and the plot as they were.
void CGCMSParam::OnReadSet(int id) {
  for (int s = 0; s < 6; ++s) {
    if (rp::kRead[s] != id) continue;
    const auto path = ChooseDataFile(false, "csv");
    if (!path) return;
    instruments::gonio::ReadCalibrationReferenceCsv(*path, s);
    const bool in_plane = s == 0 || s == 1 || s == 4;
    // Must run after the file is read, since it works from the sets. The in-plane sets 0, 1 and 4
    // pass 1, the spatial sets 2, 3 and 5 pass 3.
    instruments::gonio::ComputeGonioCalibration(in_plane ? 1 : 3);
    PaintReferencePlot(s);
  }
}

void CGCMSParam::OnClearSet(int id) {
  for (int s = 0; s < 6; ++s) {
    if (rp::kClear[s] != id) continue;
    // Any answer but Yes leaves the set untouched.
    if (MessageBox("Are you Sure?", {}, platform::prompt::MB_YESNO) != ui::IDYES) return;
    ClearSet(s);
    PaintReferencePlot(s);
  }
}

void CGCMSParam::OnCsvOutput() { instruments::gonio::WriteCalibrationOutputs(); }

void CGCMSParam::OnViewing() { appearance::RunSimulation6(1); }

// Saves the parameters as the handlers left them; the controls are not fetched again here. The
// offset is copied first, so the axis offsets match what is saved.
void CGCMSParam::OnOK() {
  core::AxisHomeOffsets[2] = core::RuduMachineParams.UnitOffset[2];
  instruments::gonio::RUDU_Read_Write_MachineParam(1);
  EndDialog(ui::IDOK);
}

// The edits have already gone into the shared parameters, so closing alone would not undo them.
// Loading again replaces them with the stored values.
void CGCMSParam::OnCancel() {
  instruments::gonio::RUDU_Read_Write_MachineParam(0);
  EndDialog(ui::IDCANCEL);
}

void CGCMSParam::PaintCoefficientChart() {
  ui::Window w = GetDlgItem(rp::kCoefficientChart);
  auto dc = w.GetDC();
  // Without a device context there is nothing to draw on, and the chart is left for the next
  // paint.
  if (!dc) return;
  const Chart m{w.GetClientRect()};
  ChartGrid(*dc, m);
  dc->SelectFont(
      gfx::Font::Create(14, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc->SetBkColor(gfx::RGB(0, 0, 0));
  dc->SetTextColor(gfx::RGB(200, 200, 200));
  for (int nm = 400; nm <= 700; nm += 100) {
    // Each label starts 25 units left of its wavelength's grid line and 10 below the plot. 400 nm
    // gives 29 - 25 = 4, and 700 nm gives 911 - 25 = 886.
    const gfx::Point at = m.P((nm - 390) / 10 * 1000 / 34 - 25, -10);
    dc->TextOut(at.x, at.y, Format("%3dnm", nm));
  }
  dc->SetTextColor(gfx::RGB(255, 0, 0));
  const gfx::Point s = m.P(0, 1040);
  // The printed 2.0 is the value at the top of the plot and must change together with the divisor
  // in the curve loop below.
  dc->TextOut(s.x, s.y, Format("SCALE:%4.1f", 2.0));
  const gfx::Color colours[3] = {gfx::RGB(200, 200, 200), gfx::RGB(0, 255, 255), gfx::RGB(50, 250, 10)};
  for (int t = 0; t < 3; ++t) {
    // The white reference is drawn 5 chart units wide.
    const int wide = std::max(1, static_cast<int>(5 * m.r.Width() / 1100.0 + 0.5));
    dc->SelectPen({gfx::PS_SOLID, t == 0 ? wide : 1, colours[t]});
    std::vector<gfx::Point> line;
    // Maps 0..2.0 onto 0..1000, so a value of 1.5 lies at 750. Larger values run into the margin
    // above the frame.
    for (int k = 0; k < 35; ++k) line.push_back(m.P(k * 1000 / 34, static_cast<int>(kTables[t][k] * 1000 / 2.0)));
    dc->Polyline(line);
  }
}

void CGCMSParam::PaintReferencePlot(int set) {
  ui::Window w = GetDlgItem(rp::kPlot[set]);
  auto dc = w.GetDC();
  if (!dc) return;
  const Chart m{w.GetClientRect()};
  ChartGrid(*dc, m);
  // Marks the value 1.0 in the grey of the frame. It has to be drawn before the green pen for the
  // spectra is selected.
  dc->MoveTo(m.P(0, 500));
  dc->LineTo(m.P(1000, 500));
  dc->SelectPen({gfx::PS_SOLID, 1, gfx::RGB(50, 250, 10)});
  // The plot shows 0.5 to 1.5 over its height: 1.2 lies at 1.2 * 1000 - 500 = 700. Values below
  // 0.5 are held at the bottom line, so a cleared set, all zeros, is drawn as one flat line there.
  const double(*spectra)[35] = SetSpectra(set);
  for (int r = 0; r < SetRows(set); ++r) {
    std::vector<gfx::Point> line;
    for (int k = 0; k < 35; ++k)
      line.push_back(m.P(k * 1000 / 34, std::max(0, static_cast<int>(spectra[r][k] * 1000 - 500))));
    dc->Polyline(line);
  }
}

void CGCMSParam::OnPaint() {
  // Nothing is drawn through this context, as the charts use those of their own controls. It is
  // still needed: in Windows, beginning the paint validates the window, and without that the paint
  // message would keep coming.
  ui::PaintDC dc(*this);
  PaintCoefficientChart();
  for (int s = 0; s < 6; ++s) PaintReferencePlot(s);
}

const ui::MessageMap* CGCMSParam::GetMessageMap() const {
  using M = ui::MessageMapOf<CGCMSParam>;
  // The id ranges are written as numbers and must follow the ids in rp: 2197..2211 are 15 ids, as
  // many as the compensation edits. The read and clear ranges cover six ids each, and OnReadSet
  // and OnClearSet look the id up again, so one that belongs to no set does nothing.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CGCMSParam::OnPaint),
          M::SelChange(rp::kCoefficientTable, &CGCMSParam::OnTableChange),
          M::CommandRange(ui::Notify::kKillFocus, 2140, 2174, &CGCMSParam::OnCoefficientKillFocus),
          M::CommandRange(ui::Notify::kKillFocus, rp::kTiltOffset, rp::kTiltOffset, &CGCMSParam::OnEditKillFocus),
          M::CommandRange(ui::Notify::kKillFocus, 2197, 2211, &CGCMSParam::OnEditKillFocus),
          M::CommandRange(ui::Notify::kKillFocus, 2284, 2288, &CGCMSParam::OnEditKillFocus),
          M::CommandRange(ui::Notify::kKillFocus, rp::kRotateHome, rp::kRotateHome, &CGCMSParam::OnEditKillFocus),
          M::Clicked(rp::kNdRead, &CGCMSParam::OnNdRead),
          M::Clicked(rp::kReadFileData, &CGCMSParam::OnReadFileData),
          M::Clicked(rp::kUnitRead, &CGCMSParam::OnUnitRead),
          M::Clicked(rp::kNdDefault, &CGCMSParam::OnNdDefault),
          M::ClickedRange(2190, 2190, &CGCMSParam::OnReadSet),
          M::ClickedRange(2195, 2195, &CGCMSParam::OnReadSet),
          M::ClickedRange(2212, 2213, &CGCMSParam::OnReadSet),
          M::ClickedRange(2227, 2228, &CGCMSParam::OnReadSet),
          M::ClickedRange(2219, 2222, &CGCMSParam::OnClearSet),
          M::ClickedRange(2231, 2232, &CGCMSParam::OnClearSet),
          M::Clicked(rp::kCsvOutput, &CGCMSParam::OnCsvOutput),
          M::Clicked(rp::kViewing, &CGCMSParam::OnViewing),
      });
  return &map;
}

// Blocks until the dialog closes and returns IDOK after a save or IDCANCEL after the parameters
// were loaded again.
int RunRuduParamDialog() {
  CGCMSParam dlg;
  return dlg.DoModal();
}

}  // namespace gui::gonio
