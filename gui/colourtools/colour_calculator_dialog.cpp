/*
 * Runs a modal calculator that takes a colour in one of six notations and shows it in all six as a
 * table. The working colour lives in core globals, as a triple plus the number of the space it is
 * in, and the dialog's strings mirror that triple for the edit fields. Opening loads the triple
 * from the shared L*a*b* colour, and leaving a field stores a rounded value and redraws the table.
 * Changing the space converts the triple into the new notation. OK converts it back to L*a*b* for
 * the caller.
 */
#include "gui/colourtools/colour_calculator_dialog.h"

#include <cstring>
#include <string>

#include "core/colour/munsell_notation.h"
#include "core/colour/munsell_tables.h"
#include "core/data/colour_tool_exchange.h"
#include "gui/colourtools/open.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::colourtools {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using ui::ControlKind;
using namespace calc;

namespace {

constexpr std::uint32_t kEditStyle = ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP;

constexpr ui::ControlTemplate kControls[] = {
    {kSpace, ControlKind::kComboBox, "", 8, 8, 90, 100, ui::CBS_DROPDOWNLIST | ui::WS_TABSTOP},
    {kLabel1, ControlKind::kStatic, "", 8, 30, 30, 10},
    {kValue1, ControlKind::kEdit, "", 40, 28, 70, 13, kEditStyle},
    {kLabel2, ControlKind::kStatic, "", 8, 48, 30, 10},
    {kValue2, ControlKind::kEdit, "", 40, 46, 70, 13, kEditStyle},
    {kLabel3, ControlKind::kStatic, "", 8, 66, 30, 10},
    {kValue3, ControlKind::kEdit, "", 40, 64, 70, 13, kEditStyle},
    {ui::IDOK, ControlKind::kDefButton, "OK", 200, 8, 50, 16, ui::WS_TABSTOP},
    {ui::IDCANCEL, ControlKind::kButton, "Cancel", 254, 8, 50, 16, ui::WS_TABSTOP},
    {kTable, ControlKind::kFrame, "", 2, 98, 305, 126},
};
constexpr ui::DialogTemplate kTemplate{kColourCalculatorDialogId,
                                       "Color Value Calculator",
                                       309,
                                       231,
                                       "Meiryo UI",
                                       9,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

// The index here is the space number: the names fill the combo box in this order and the selected
// index is stored as the input space. Both arrays must therefore follow the core numbering, and
// the list must stay unsorted.
constexpr const char* kSpaceNames[core::kCalcSpaces] = {"XYZ", "L*a*b*", "L*C*hdeg.", "Adobe RGB", "sRGB", "Munsell"};
constexpr const char* kLabels[core::kCalcSpaces][3] = {{"X", "Y", "Z"}, {"L*", "a*", "b*"}, {"L*", "C*", "hd"},
                                                       {"R", "G", "B"}, {"R", "G", "B"},    {"Hue", "Value", "Chroma"}};

// Rounds by printing and parsing back, so the stored number is exactly what the field shows:
// 12.3456 becomes " 12.35" and then 12.35. The text is handed out as well when the caller passes a
// string.
double RoundTwo(double v, std::string* shown = nullptr) {
  const std::string text = Format("%6.2f", v);
  if (shown) *shown = text;
  return platform::text::LeadingDouble(text);
}

// Exact comparison is enough because the inputs have been through RoundTwo, which turns 0.004 into
// 0.00.
bool IsBlack(const double (&v)[3]) { return v[0] == 0.0 && v[1] == 0.0 && v[2] == 0.0; }

}  // namespace

// Builds one line of the table, where row picks the component in every space. In the Munsell
// column row 0 is the hue as notation text, while rows 1 and 2 are plain numbers. A colour without
// a Munsell place gets dashes there and keeps its other columns.
std::string CalculatorTableRow(const core::CalculatorColour& c, int row) {
  const double adobe = c.adobe[row], srgb = c.srgb[row];
  const std::string head =
      Format(" %6.2f   %6.2f   %6.2f   %6.2f   %6.2f   ", c.xyz[row], c.lab[row], c.lch[row], adobe, srgb);
  if (!c.munsell_placed()) return head + "--------";
  if (row > 0) return head + Format("%6.2f", c.munsell[row]);
  // The notation call can write to the triple, as the hue parsing in OnKillFocusValue1 relies on,
  // so it gets a copy of the const colour.
  core::ColourTriple hvc = c.munsell;
  char text[core::kNotationTextSize] = {};
  if (core::MunsellNotationText(hvc, text, core::kHueTextFormat) != 0) return head + "--------";
  return head + text;
}

ColorCalculator::ColorCalculator(ui::Window parent) : Dialog(kTemplate, parent) {}

// The fields are exchanged as text, not numbers, because the first may hold a hue notation and all
// three may hold dashes.
void ColorCalculator::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, kValue1, text_[0]);
  ui::DDX_Text(dx, kValue2, text_[1]);
  ui::DDX_Text(dx, kValue3, text_[2]);
}

void ColorCalculator::SetLabels() {
  const int s = core::CalculatorInputSpace;
  SetDlgItemText(kLabel1, kLabels[s][0]);
  SetDlgItemText(kLabel2, kLabels[s][1]);
  SetDlgItemText(kLabel3, kLabels[s][2]);
}

bool ColorCalculator::OnInitDialog() {
  Dialog::OnInitDialog();
  core::LoadMunsellTables();
  ui::ComboBox list = GetDlgItem<ui::ComboBox>(kSpace);
  list.ResetContent();
  for (const char* name : kSpaceNames) list.AddString(name);
  // Each opening starts in L*a*b*, whatever space was used last, since the triple is refilled from
  // CalculatorLab below.
  core::CalculatorInputSpace = core::kCalcLab;
  list.SetCurSel(core::kCalcLab);
  SetLabels();
  for (int k = 0; k < 3; ++k) core::CalculatorInput[k] = RoundTwo(core::CalculatorLab[k], &text_[k]);
  UpdateData(false);
  return true;
}

// Draws straight onto the frame control, so the kill-focus handlers can refresh the table at once
// without waiting for a paint message.
void ColorCalculator::PaintColourValueTable() {
  ui::Window panel = GetDlgItem(kTable);
  auto dc = panel.GetDC();
  if (!dc) return;
  dc->SaveDC();
  dc->FillSolidRect(panel.GetClientRect(), gfx::RGB(0, 0, 0));
  dc->SelectFont(
      gfx::Font::Create(18, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc->SetBkColor(gfx::RGB(0, 0, 0));
  dc->SetBkMode(gfx::OPAQUE);
  // An all-zero triple is not converted; the table shows a default-constructed colour instead.
  const core::CalculatorColour c =
      IsBlack(core::CalculatorInput) ? core::CalculatorColour{}
                                     : core::ConvertCalculatorColour(core::CalculatorInputSpace, core::CalculatorInput);
  dc->SetTextColor(gfx::RGB(200, 200, 200));
  dc->TextOut(5, 10, "    XYZ    L*a*b*   L*C*hd   A.RGB     sRGB   Munsell");
  dc->SetTextColor(gfx::RGB(50, 200, 200));
  for (int row = 0; row < 3; ++row) dc->TextOut(5, 40 + 30 * row, CalculatorTableRow(c, row));
  dc->RestoreDC(-1);
}

void ColorCalculator::OnPaint() {
  // Must exist even though the table is drawn through another DC: it validates the update region,
  // without which paint messages would keep coming.
  ui::PaintDC dc(*this);
  PaintColourValueTable();
}

void ColorCalculator::OnSelChangeSpace() {
  const int chosen = GetDlgItem<ui::ComboBox>(kSpace).GetCurSel();
  if (chosen < 0 || chosen >= core::kCalcSpaces) return;
  // Has to run before the space is overwritten, because the triple is still expressed in the old
  // one.
  const core::CalculatorColour c = core::ConvertCalculatorColour(core::CalculatorInputSpace, core::CalculatorInput);
  core::CalculatorInputSpace = chosen;
  double values[3];
  core::CalculatorSpaceValues(c, chosen, values);
  SetLabels();
  if (chosen != core::kCalcMunsell) {
    for (int k = 0; k < 3; ++k) core::CalculatorInput[k] = RoundTwo(values[k], &text_[k]);
  } else if (!c.munsell_placed()) {
    for (int k = 0; k < 3; ++k) {
      core::CalculatorInput[k] = -1.0;
      text_[k] = "------";
    }
    hue_text_ = text_[0];  // what a refused hue text gives back
  } else {
    core::ColourTriple hvc = c.munsell;
    char text[core::kNotationTextSize] = {};
    core::MunsellNotationText(hvc, text, core::kHueTextFormat);
    text_[0] = hue_text_ = text;
    // The field shows the notation, while the triple keeps the numeric hue that conversions need.
    core::CalculatorInput[0] = RoundTwo(values[0]);
    for (int k = 1; k < 3; ++k) core::CalculatorInput[k] = RoundTwo(values[k], &text_[k]);
  }
  UpdateData(false);
}

// The cast truncates towards zero, so -0.5 does not count as negative but -1.0 does. Other spaces
// may hold negative values freely.
bool ColorCalculator::NegativeRgb() const {
  const int s = core::CalculatorInputSpace;
  if (s != core::kCalcAdobeRgb && s != core::kCalcSrgb) return false;
  for (double v : core::CalculatorInput)
    if (static_cast<int>(v) < 0) return true;
  return false;
}

void ColorCalculator::KillFocusNumber(int k) {
  // No number, or one past the 127 characters of the field: refused, the value stays.
  if (!ui::UpdateTypedMember(*this, text_[k], ui::kAnyNumber.Chars(127).Shown("%6.2f"))) return;
  // Taken before the new value is stored, so the message appears on the change to negative: going
  // from 5 to -5 reports it, going on to -6 does not.
  const bool was_negative = NegativeRgb();
  core::CalculatorInput[k] = RoundTwo(platform::text::LeadingDouble(text_[k]), &text_[k]);
  UpdateData(false);
  // Said once when the value is entered; the table's conversions stay silent.
  if (!was_negative && NegativeRgb()) MessageBox("calc_RGB_XYZEx RGB value cannot < 0", "", platform::prompt::MB_OK);
  PaintColourValueTable();
}

// In Munsell the first field is a hue notation, so it is parsed instead of read as a number. A
// refused text leaves the triple alone and brings back the last accepted hue.
void ColorCalculator::OnKillFocusValue1() {
  if (core::CalculatorInputSpace != core::kCalcMunsell) {
    KillFocusNumber(0);
    return;
  }
  UpdateData(true);
  // Seeded with the current value and chroma, so the parser receives a complete triple along with
  // the typed hue.
  core::ColourTriple hvc = {core::CalculatorInput[0], core::CalculatorInput[1], core::CalculatorInput[2]};
  char text[core::kNotationTextSize] = {};
  std::strncpy(text, text_[0].c_str(), sizeof text - 1);
  // The length test refuses text that strncpy had to cut, which could otherwise be parsed as a
  // different hue. The zeroed buffer keeps the copy terminated.
  if (text_[0].size() >= sizeof text || core::MunsellNotationText(hvc, text, core::kHueTextParse) != 0) {
    MessageBox("Ivalidate Value.", "", platform::prompt::MB_OK);
    text_[0] = hue_text_;
  } else {
    core::CalculatorInput[0] = RoundTwo(hvc[0]);
    text_[0] = hue_text_ = text;
  }
  UpdateData(false);
  PaintColourValueTable();
}

void ColorCalculator::OnKillFocusValue2() { KillFocusNumber(1); }
void ColorCalculator::OnKillFocusValue3() { KillFocusNumber(2); }

// An all-zero triple closes the dialog with OK but leaves CalculatorLab as it was.
void ColorCalculator::OnOK() {
  if (!IsBlack(core::CalculatorInput)) {
    const core::CalculatorColour c = core::ConvertCalculatorColour(core::CalculatorInputSpace, core::CalculatorInput);
    for (int k = 0; k < 3; ++k) core::CalculatorLab[k] = static_cast<float>(c.lab[k]);
  }
  EndDialog(ui::IDOK);
}

const ui::MessageMap* ColorCalculator::GetMessageMap() const {
  using M = ui::MessageMapOf<ColorCalculator>;
  // Built once on the first call and chained to the base map, which handles messages not listed
  // here.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&ColorCalculator::OnPaint),
                                      M::SelChange(kSpace, &ColorCalculator::OnSelChangeSpace),
                                      M::KillFocus(kValue1, &ColorCalculator::OnKillFocusValue1),
                                      M::KillFocus(kValue2, &ColorCalculator::OnKillFocusValue2),
                                      M::KillFocus(kValue3, &ColorCalculator::OnKillFocusValue3),
                                  });
  return &map;
}

// The return value tells how the dialog closed; the colour itself travels in and out through
// core::CalculatorLab.
int RunColourCalculator() {
  ColorCalculator dlg;
  return dlg.DoModal();
}

int RunColourCalculator(ui::Window parent) {
  ColorCalculator calculator(parent);
  return calculator.DoModal();
}

}  // namespace gui::colourtools
