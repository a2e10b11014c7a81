/*
 * Lets the user browse the illuminant records, edit one record's spectral distribution and assign
 * records as the default and the two test lights. The handlers work on IlluminantState, which the
 * panel painters read; FillFields turns it into member texts, and UpdateData moves those texts to
 * and from the controls. Records pass through one shared record buffer, so a record must be
 * accessed before its name or values are taken from it. Spectrum edits collect in WorkingSpd and
 * reach the record only in OnEditComplete. The assignments and the observer reach the settings
 * block only in OnOK.
 */
#include "gui/colourtools/illuminant_dialog.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/colour/colour_rendering.h"
#include "core/colour/spd_import.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "gui/colourtools/illuminant_painters.h"
#include "gui/colourtools/open.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::colourtools {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;
using namespace illum;

// A single instance for the whole program: it outlives the dialog object, and two dialogs open at
// once would overwrite each other's selection and working values.
IlluminantDialogState IlluminantState;

namespace {

constexpr int kCount = core::kUserIlluminantCount;
constexpr std::uint32_t kEditStyle = ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP;

// Edit ids by band: the resource numbered them out of wavelength order.
constexpr int kSpdEditIds[core::kSpdPoints] = {
    1601, 1602, 1603, 1604, 1605, 1606, 1607, 1608, 1609, 1610, 1620, 1612, 1613, 1614, 1615, 1616, 1617,
    1618, 1619, 1621, 1611, 1631, 1632, 1633, 1634, 1635, 1636, 1637, 1638, 1639, 1640, 1622, 1623, 1624,
    1625, 1626, 1627, 1628, 1629, 1630, 1641, 1642, 1643, 1644, 1645, 1646, 1647, 1648, 1649, 1650, 1651,
    1652, 1653, 1654, 1655, 1656, 1657, 1658, 1659, 1660, 1661, 1662, 1663, 1664, 1665, 1666, 1667, 1668,
    1669, 1670, 1671, 1672, 1673, 1674, 1675, 1676, 1677, 1678, 1679, 1680, 1681};

// Three columns: the list and SPD graph, the chromaticity diagram and the assignments, the
// editor of one illuminant.
const ui::DialogTemplate& Template() {
  // Band i stands for 380 + 5 * i nm, so band 0 is 380nm and band 80 is 780nm.
  static const std::vector<std::string> labels = [] {
    std::vector<std::string> v;
    for (int i = 0; i < core::kSpdPoints; ++i) v.push_back(platform::text::Format("%dnm", 380 + 5 * i));
    return v;
  }();
  static const std::vector<ui::ControlTemplate> controls = [] {
    std::vector<ui::ControlTemplate> c = {
        {kSwatch, ControlKind::kFrame, "", 4, 4, 30, 180},
        {kSpdGraph, ControlKind::kFrame, "", 36, 4, 215, 180},
        {kList, ControlKind::kFrame, "", 30, 188, 195, 310},
        {kScrollBar, ControlKind::kScrollBar, "", 226, 188, 10, 310, ui::SBS_VERT},
        {kChromaticity, ControlKind::kFrame, "", 256, 4, 290, 400},
        {kTwoDegreeLamp, ControlKind::kFrame, "", 256, 410, 10, 15},
        {kTwoDegree, ControlKind::kButton, "2 Degree", 268, 410, 50, 15, ui::WS_TABSTOP},
        {kTenDegreeLamp, ControlKind::kFrame, "", 326, 410, 10, 15},
        {kTenDegree, ControlKind::kButton, "10 Degree", 338, 410, 50, 15, ui::WS_TABSTOP},
        {kDefault, ControlKind::kButton, "Default", 256, 432, 80, 14, ui::WS_TABSTOP},
        {kDefaultNumber, ControlKind::kStatic, "", 340, 434, 20, 10},
        {kDefaultName, ControlKind::kStatic, "", 362, 434, 184, 10},
        {kMi1, ControlKind::kButton, "MI Light Source 1", 256, 450, 80, 14, ui::WS_TABSTOP},
        {kMi1Number, ControlKind::kStatic, "", 340, 452, 20, 10},
        {kMi1Name, ControlKind::kStatic, "", 362, 452, 184, 10},
        {kMi2, ControlKind::kButton, "MI Light Source 2", 256, 468, 80, 14, ui::WS_TABSTOP},
        {kMi2Number, ControlKind::kStatic, "", 340, 470, 20, 10},
        {kMi2Name, ControlKind::kStatic, "", 362, 470, 184, 10},
        {kEdit, ControlKind::kButton, "Edit", 552, 4, 34, 14, ui::WS_TABSTOP},
        {kRecordNumber, ControlKind::kStatic, "", 590, 6, 18, 10},
        {kName, ControlKind::kEdit, "", 610, 4, 104, 13, kEditStyle},
        {-1, ControlKind::kGroupBox, "Light Source", 550, 22, 166, 452},
        {-1, ControlKind::kStatic, "Apply Black Body Profile", 556, 358, 156, 9},
        {kBlackBodyTemperature, ControlKind::kEdit, "", 556, 368, 60, 12, kEditStyle},
        {kBlackBodyApply, ControlKind::kButton, "Apply", 620, 368, 40, 12, ui::WS_TABSTOP},
        {-1, ControlKind::kStatic, "Apply CIE Illuminant Profile", 556, 384, 156, 9},
        {kDaylightTemperature, ControlKind::kEdit, "", 556, 394, 60, 12, kEditStyle},
        {kDaylightApply, ControlKind::kButton, "Apply", 620, 394, 40, 12, ui::WS_TABSTOP},
        {kDataImport, ControlKind::kButton, "Data Import", 556, 414, 76, 14, ui::WS_TABSTOP},
        {kDataClear, ControlKind::kButton, "Data Clear", 636, 414, 76, 14, ui::WS_TABSTOP},
        {kEditComplete, ControlKind::kButton, "Edit Complete", 556, 432, 156, 16, ui::WS_TABSTOP},
        {ui::IDOK, ControlKind::kDefButton, "OK", 552, 480, 78, 16, ui::WS_TABSTOP},
        {ui::IDCANCEL, ControlKind::kButton, "Return", 636, 480, 78, 16, ui::WS_TABSTOP},
    };
    // The row buttons follow the height of the painted list rows, 310 / 20.5 = 15.12 units. The
    // fraction is dropped only after multiplying, so the error does not add up down the list; row
    // 1 lands at 188 + 15 + 2 = 205. Their ids run without gaps because OnRowButton takes the row
    // from the id.
    const double row_height = 310.0 / 20.5;
    for (int r = 0; r < kRows; ++r)
      c.push_back({kFirstRowButton + r, ControlKind::kButton, "", 4, 188 + static_cast<int>(r * row_height) + 2, 25, 13,
                   ui::WS_TABSTOP});
    // Fills columns of 27 bands from top to bottom. Band 30 falls in column 1, row 3: its label
    // starts at x = 608, y = 70, and its edit at x = 629, y = 68.
    for (int i = 0; i < core::kSpdPoints; ++i) {
      const int column = i / 27, row = i % 27;
      const int x = 554 + 54 * column, y = 32 + 12 * row;
      c.push_back({-1, ControlKind::kStatic, labels[i], x, y + 2, 21, 9});
      c.push_back({kSpdEditIds[i], ControlKind::kEdit, "", x + 21, y, 32, 11, kEditStyle});
    }
    return c;
  }();
  static const ui::DialogTemplate t{kIlluminantDialogId,
                                    "Illuminant",
                                    718,
                                    501,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// Covers both "none" (-1) and an index beyond the table, so it must pass before a record number is
// used as an index.
bool Assigned(int n) { return n >= 0 && n < kCount; }

// The length is bounded by the field, so a name that fills it without a terminator is not read
// past its end. An unassigned number gives an empty name.
std::string NameOf(const IlluminantDialogState& s, int n) {
  if (!Assigned(n)) return {};
  return std::string(s.NameTable[n], strnlen(s.NameTable[n], sizeof s.NameTable[n]));
}

// An edit's text as a number rounded through its display format.
double RoundTrip(const std::string& text, const char* format, std::string& shown) {
  // text and shown may be the same string, as the callers here pass them: the number is read
  // before shown is assigned, and afterwards only shown is read. With "%10.2f", 12.346 is shown as
  // 12.35 and 12.35 is returned, so the stored value equals the visible one.
  shown = platform::text::Format(format, platform::text::LeadingDouble(text));
  return platform::text::LeadingDouble(shown);
}

// The parameters are references to arrays, so sizeof covers the whole spectrum; with pointer
// parameters it would cover only a pointer.
void CopySpd(double (&to)[core::kSpdPoints], const double (&from)[core::kSpdPoints]) {
  std::memcpy(to, from, sizeof to);
}

}  // namespace

// The inverse of SpdBandOfEdit. Ids cannot be computed from the band: band 10 has 1620 and band 20
// has 1611. A band outside the table gives -1.
int SpdEditId(int band) { return band >= 0 && band < core::kSpdPoints ? kSpdEditIds[band] : -1; }

// Searches the table because the ids are out of order. They use each number from 1601 to 1681
// once, so a match is unique; any other id gives -1.
int SpdBandOfEdit(int id) {
  for (int i = 0; i < core::kSpdPoints; ++i)
    if (kSpdEditIds[i] == id) return i;
  return -1;
}

CIlluminant::CIlluminant(ui::Window parent) : Dialog(Template(), parent) {}

// Moves texts only; no number in IlluminantState changes here. With UpdateData(true) all members
// are overwritten from the controls, so a handler that needs the earlier text must copy it first.
void CIlluminant::DoDataExchange(ui::DataExchange& dx) {
  for (int i = 0; i < core::kSpdPoints; ++i) ui::DDX_Text(dx, kSpdEditIds[i], spd_text_[i]);
  ui::DDX_Text(dx, kName, name_);
  ui::DDX_Text(dx, kRecordNumber, record_number_);
  const int number_ids[3] = {kDefaultNumber, kMi1Number, kMi2Number};
  const int name_ids[3] = {kDefaultName, kMi1Name, kMi2Name};
  for (int k = 0; k < 3; ++k) {
    ui::DDX_Text(dx, number_ids[k], assigned_number_[k]);
    ui::DDX_Text(dx, name_ids[k], assigned_name_[k]);
  }
  ui::DDX_Text(dx, kBlackBodyTemperature, black_body_text_);
  ui::DDX_Text(dx, kDaylightTemperature, daylight_text_);
}

bool CIlluminant::OnInitDialog() {
  Dialog::OnInitDialog();
  core::ClearIlluminantRecord();
  IlluminantDialogState& s = IlluminantState;
  const core::SettingsRecord& b = core::SettingsBlock;
  s.DefaultRecord = b.IlluminantIndexSetting;
  s.MiRecord1 = b.TestIlluminant1Setting;
  s.MiRecord2 = b.TestIlluminant2Setting;
  // "None" (-1) or a damaged setting selects the first record; the assignment itself stays.
  s.SelectedRecord = Assigned(s.DefaultRecord) ? s.DefaultRecord : 0;
  // Rounds down to the start of a page, so the selected record is among the visible rows. With
  // pages of 20, record 47 would open the page that starts at 40.
  s.FirstVisibleRow = (s.SelectedRecord / kRows) * kRows;
  s.Observer = b.ObserverSetting;
  for (int n = 0; n < kCount; ++n) {
    // Brings record n into the shared buffer; the name and the spectrum read below belong to
    // whichever record was accessed last.
    core::AccessIlluminantRecord(n, 0);
    std::memset(s.NameTable[n], 0, sizeof s.NameTable[n]);
    platform::text::CopyToField(core::IlluminantRecordName().substr(0, 63), s.NameTable[n]);
    double spd[core::kSpdPoints];
    core::IlluminantRecordSpd(spd);
    // The selected record's SPD is shown: the default's, or the first record's when no
    // default is assigned (its list row is highlighted, so its values must be the ones shown).
    if (n == s.SelectedRecord) CopySpd(s.WorkingSpd, spd);
    // Separate tests rather than a chain, because one record may be the default and a test light
    // at the same time.
    if (n == s.DefaultRecord) CopySpd(s.DefaultSpd, spd);
    if (n == s.MiRecord1) CopySpd(s.MiSpd1, spd);
    if (n == s.MiRecord2) CopySpd(s.MiSpd2, spd);
  }
  ui::ScrollBar bar = GetDlgItem<ui::ScrollBar>(kScrollBar);
  ui::ScrollInfo info{};
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS;
  info.nMin = 0;
  // With a page size set, the bar's last position is nMax - nPage + 1 = kCount - kRows, the same
  // limit OnVScroll clamps to.
  info.nMax = kCount - 1;
  info.nPage = kRows;
  info.nPos = 0;
  bar.SetScrollInfo(info);
  black_body_text_.clear();
  daylight_text_.clear();
  SetEditMode(false);
  FullRepaint();
  return true;
}

// Switches two opposed groups of controls. OK and Return are disabled during an edit, so the
// normal way back is OnEditComplete, which stores the record first.
void CIlluminant::SetEditMode(bool editing) {
  editing_ = editing;
  GetDlgItem(kEdit).EnableWindow(!editing);
  GetDlgItem(ui::IDOK).EnableWindow(!editing);
  GetDlgItem(ui::IDCANCEL).EnableWindow(!editing);
  const int edit_ids[] = {kName,           kDataImport,          kDataClear,    kEditComplete, kBlackBodyTemperature,
                          kBlackBodyApply, kDaylightTemperature, kDaylightApply};
  for (int id : edit_ids) GetDlgItem(id).EnableWindow(editing);
  for (int id : kSpdEditIds) GetDlgItem(id).EnableWindow(editing);
}

// Replaces the working spectrum, the name entry and the extra value with those of record n,
// dropping any unsaved working values. A number outside the table changes nothing.
void CIlluminant::LoadRecord(int n) {
  IlluminantDialogState& s = IlluminantState;
  if (!Assigned(n)) return;
  core::AccessIlluminantRecord(n, 0);
  // Cleared first, so nothing of a longer earlier name remains; at most 63 characters are copied,
  // which leaves the last byte of the entry as terminator.
  std::memset(s.NameTable[n], 0, sizeof s.NameTable[n]);
  platform::text::CopyToField(core::IlluminantRecordName().substr(0, 63), s.NameTable[n]);
  core::IlluminantRecordSpd(s.WorkingSpd);
  // Kept so that OnEditComplete can write it back with the record.
  s.ReservedValue = core::IlluminantRecordExtra();
}

// Sets the members only; the controls follow when the caller runs UpdateData(false). Record
// numbers are shown from 1, so index 0 reads "1".
void CIlluminant::FillFields() {
  const IlluminantDialogState& s = IlluminantState;
  for (int i = 0; i < core::kSpdPoints; ++i) spd_text_[i] = platform::text::Format("%10.2f", s.WorkingSpd[i]);
  record_number_ = platform::text::Format("%d", s.SelectedRecord + 1);
  name_ = NameOf(s, s.SelectedRecord);
  const int assigned[3] = {s.DefaultRecord, s.MiRecord1, s.MiRecord2};
  // With no record assigned the colour computations use a built-in light in its place; the
  // fields name that light rather than leave the current one unsaid.
  static constexpr const char* kStandIns[3] = {"D65", "A", "F10"};
  for (int k = 0; k < 3; ++k) {
    assigned_number_[k] = Assigned(assigned[k]) ? platform::text::Format("%d", assigned[k] + 1) : "----";
    assigned_name_[k] = Assigned(assigned[k]) ? NameOf(s, assigned[k]) : kStandIns[k];
  }
}

// Paints straight into the panels' own device contexts instead of invalidating them. The
// chromaticity diagram, the swatch and the two lamps share one flag.
void CIlluminant::RedrawPanels(bool list, bool graph, bool chromaticity_swatch_lamps) {
  const IlluminantDialogState& s = IlluminantState;
  // A panel that gives no device context is skipped and the others are still painted.
  auto paint = [&](int id, auto&& painter) {
    ui::Window panel = GetDlgItem(id);
    if (auto dc = panel.GetDC()) painter(*dc, panel.GetClientRect());
  };
  if (list) paint(kList, [&](gfx::Canvas& dc, const gfx::Rect& r) { PaintIlluminantList(dc, r, s); });
  if (graph) paint(kSpdGraph, [&](gfx::Canvas& dc, const gfx::Rect& r) { PaintSpdGraph(dc, r, s); });
  if (chromaticity_swatch_lamps) {
    paint(kChromaticity, [&](gfx::Canvas& dc, const gfx::Rect& r) { PaintChromaticityPanel(dc, r, s); });
    paint(kSwatch, [&](gfx::Canvas& dc, const gfx::Rect& r) { PaintSpdSwatch(dc, r, s); });
    paint(kTwoDegreeLamp, [&](gfx::Canvas& dc, const gfx::Rect& r) { PaintObserverLamp(dc, r, s.Observer == 0); });
    paint(kTenDegreeLamp, [&](gfx::Canvas& dc, const gfx::Rect& r) { PaintObserverLamp(dc, r, s.Observer == 1); });
  }
}

// Refills every field from IlluminantState, so text held only in a control or a member is lost:
// name_, for one, is taken from NameTable again.
void CIlluminant::FullRepaint() {
  RedrawPanels(true, true, true);
  FillFields();
  UpdateData(false);
}

void CIlluminant::OnPaint() {
  // Not drawn on, but needed: its construction validates the update region, without which Windows
  // would keep sending paint messages.
  ui::PaintDC dc(*this);
  FullRepaint();
}

void CIlluminant::OnRowButton(int id) {
  IlluminantDialogState& s = IlluminantState;
  // The button gives the row within the page; adding the first visible record gives the record.
  // The third button on a page that starts at 40 selects record 42.
  s.SelectedRecord = s.FirstVisibleRow + (id - kFirstRowButton);
  LoadRecord(s.SelectedRecord);
  FullRepaint();
}

void CIlluminant::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != kScrollBar) return;
  IlluminantDialogState& s = IlluminantState;
  // The highest first row that still leaves a full page of records.
  const int last = kCount - kRows;
  // Lines and pages step from the bar's position, which opening leaves at the top whatever
  // page shows.
  const auto target = ui::ScrollTarget(code, pos, bar.GetScrollPos(), kRows, last);
  // Some scroll codes ask for no movement and give no target.
  if (!target) return;
  s.FirstVisibleRow = std::clamp(*target, 0, last);
  bar.SetScrollPos(s.FirstVisibleRow);
  // Scrolling does not change the selection, so the graph and the fields stay as they are.
  RedrawPanels(true, false, false);
}

// This and the two handlers below change only the dialog state; the settings keep their earlier
// assignment until OnOK. The full repaint brings the number and name beside the button up to date.
void CIlluminant::OnDefault() {
  IlluminantState.DefaultRecord = IlluminantState.SelectedRecord;
  FullRepaint();
}
void CIlluminant::OnMi1() {
  IlluminantState.MiRecord1 = IlluminantState.SelectedRecord;
  FullRepaint();
}
void CIlluminant::OnMi2() {
  IlluminantState.MiRecord2 = IlluminantState.SelectedRecord;
  FullRepaint();
}

// Observer 0 stands for 2 degrees and 1 for 10 degrees. The list is left alone, while the lamps,
// the diagram and the graph are drawn again.
void CIlluminant::OnTwoDegree() {
  IlluminantState.Observer = 0;
  RedrawPanels(false, true, true);
}
void CIlluminant::OnTenDegree() {
  IlluminantState.Observer = 1;
  RedrawPanels(false, true, true);
}

void CIlluminant::OnEditRecord() {
  // Read again before editing, so the working spectrum and ReservedValue are those of this record;
  // OnInitDialog does not load ReservedValue, and OnEditComplete writes it.
  LoadRecord(IlluminantState.SelectedRecord);
  FillFields();
  UpdateData(false);
  SetEditMode(true);
}

void CIlluminant::OnKillFocusSpd(int id) {
  const int band = SpdBandOfEdit(id);
  if (band < 0) return;
  // No number, or one longer than the 23 characters the field holds: refused, the value stays.
  if (!ui::UpdateTypedMember(*this, spd_text_[band], ui::kAnyNumber.Chars(23).Shown("%10.2f", 23))) return;
  // The typed text is both input and output here: the field is reformatted and WorkingSpd takes
  // the two-decimal value it shows.
  IlluminantState.WorkingSpd[band] = RoundTrip(spd_text_[band], "%10.2f", spd_text_[band]);
  UpdateData(false);
  RedrawPanels(false, true, false);
}

// Cuts the name to the 63 characters its table entry can hold besides the terminator and shows the
// result. The name itself is stored by OnEditComplete.
void CIlluminant::OnKillFocusName() {
  UpdateData(true);
  if (name_.size() > 63) name_.resize(63);
  UpdateData(false);
}

// Clears the working copy only; the record keeps its values until OnEditComplete. The fields are
// sent directly because FullRepaint would fetch the old name back from NameTable.
void CIlluminant::OnDataClear() {
  IlluminantDialogState& s = IlluminantState;
  for (int i = 0; i < core::kSpdPoints; ++i) {
    s.WorkingSpd[i] = 0.0;
    spd_text_[i] = "0.00";
  }
  s.ReservedValue = 0.0;
  name_.clear();
  UpdateData(false);
}

void CIlluminant::OnEditComplete() {
  IlluminantDialogState& s = IlluminantState;
  // Needed for the name, which is taken from name_ below. The spectrum comes from WorkingSpd,
  // already updated as each edit lost the focus, and not from the texts. The check below returns
  // with edit mode still on, so the values can be corrected.
  UpdateData(true);
  // A value that is not finite would spoil every colour computed under this light.
  for (double v : s.WorkingSpd) {
    if (!std::isfinite(v)) {
      MessageBox("The spectral power distribution holds a value that is not a number.", "Illuminant",
                 platform::prompt::MB_OK);
      return;
    }
  }
  if (!Assigned(s.SelectedRecord)) return;
  char* entry = s.NameTable[s.SelectedRecord];
  // The table entry must be updated before the record is set, since NameOf reads the name from it.
  std::memset(entry, 0, 64);
  platform::text::CopyToField(name_.substr(0, 63), std::span<char>(entry, 64));
  // Two steps in fixed order: the first fills the shared record buffer, the second writes that
  // buffer to the selected record. Another record access between them would replace the contents.
  core::SetIlluminantRecord(NameOf(s, s.SelectedRecord), s.WorkingSpd, s.ReservedValue);
  core::AccessIlluminantRecord(s.SelectedRecord, 1);
  SetEditMode(false);
  FullRepaint();
}

// Serves both temperature edits, chosen by id. The reference lets the rest of the handler work on
// the member that belongs to that edit.
void CIlluminant::OnKillFocusTemperature(int id) {
  std::string& text = id == kBlackBodyTemperature ? black_body_text_ : daylight_text_;
  // Copied before UpdateData(true) overwrites the member; it decides whether anything was typed
  // and restores the field on refusal.
  const std::string before = text;
  UpdateData(true);
  // The edit shows its unit: a number with or without the "K" is taken, any other text refused.
  std::string number = text;
  // Looks at the last character that is not a blank and removes only a capital K there: "6500 K"
  // leaves "6500 ".
  if (const auto last = number.find_last_not_of(" \t"); last != std::string::npos && number[last] == 'K')
    number.erase(last);
  // Unchanged text skips the check, so merely passing through the field never counts as a refused
  // entry.
  if (text != before && !ui::TakeTypedText(number, before, ui::kAnyNumber.Chars(23).Shown("%5.0f K", 23))) {
    text = before;
    UpdateData(false);
    return;
  }
  if (text != before) text = number;
  IlluminantDialogState& s = IlluminantState;
  // Rounds to whole kelvins and puts the unit back: 5003.6 becomes " 5004 K" and 5004 is stored
  // for the Apply button.
  const double t = RoundTrip(text, "%5.0f K", text);
  (id == kBlackBodyTemperature ? s.BlackBodyTemperature : s.DaylightTemperature) = t;
  UpdateData(false);
}

// Overwrites the whole working spectrum with the computed one and shows it; the record itself is
// still untouched.
void CIlluminant::ApplySpd(double temperature, int mode) {
  core::ReferenceIlluminantSPD(IlluminantState.WorkingSpd, temperature, mode);
  for (int i = 0; i < core::kSpdPoints; ++i)
    spd_text_[i] = platform::text::Format("%10.2f", IlluminantState.WorkingSpd[i]);
  UpdateData(false);
  FullRepaint();
}

// Both buttons use the stored temperature, not the text. Clicking a button takes the focus from
// the edit first, so OnKillFocusTemperature has already dealt with the typed value.
void CIlluminant::OnBlackBodyApply() { ApplySpd(IlluminantState.BlackBodyTemperature, core::kReferencePlanckian); }
void CIlluminant::OnDaylightApply() { ApplySpd(IlluminantState.DaylightTemperature, core::kReferenceDaylight); }

void CIlluminant::OnDataImport() {
  platform::prompt::FileRequest request;
  request.default_extension = "csv";
  request.initial_name = "*.csv";
  const auto path = platform::prompt::PickFile(request);
  // No path means the file choice was cancelled, which leaves everything as it was.
  if (!path) return;
  const auto bytes = platform::fs::ReadWholeFile(*path);
  if (!bytes) {
    MessageBox("Can't Open Target !!", "", platform::prompt::MB_OK);
    return;
  }
  // The view borrows the file's bytes without copying, so bytes must stay alive until the parser
  // has run.
  const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
  const core::SpdImport import = core::ResampleSpdCsv(core::ParseSpdCsv(text));
  // The import is resampled to the dialog's bands first, so the array can be copied as a whole.
  // Like the other edits, it reaches the record only in OnEditComplete.
  std::memcpy(IlluminantState.WorkingSpd, import.spd, sizeof import.spd);
  // Any result below 4 counts as a failure and ends the import before the repaint.
  if (core::WriteSpdImportTables(import) < 4) {
    MessageBox("Can't Open Target !!", "", platform::prompt::MB_OK);
    return;
  }
  FullRepaint();
}

// Stores the assignments and the observer only; edited spectra were already written by
// OnEditComplete. An unassigned -1 keeps its value through the narrowing to 16 bits.
void CIlluminant::OnOK() {
  core::SettingsRecord& b = core::SettingsBlock;
  const IlluminantDialogState& s = IlluminantState;
  b.IlluminantIndexSetting = s.DefaultRecord;
  b.ObserverSetting = s.Observer;
  b.TestIlluminant1Setting = static_cast<std::int16_t>(s.MiRecord1);
  b.TestIlluminant2Setting = static_cast<std::int16_t>(s.MiRecord2);
  EndDialog(ui::IDOK);
}

const ui::MessageMap* CIlluminant::GetMessageMap() const {
  using M = ui::MessageMapOf<CIlluminant>;
  // Built once and chained to the base dialog's map. The ids 1601 to 1681 have no gaps, so one
  // range entry serves all spectrum edits. The two temperature edits are ranges of a single id
  // because that form passes the id to the handler, which needs it to tell them apart.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CIlluminant::OnPaint),
          M::ClickedRange(kFirstRowButton, kFirstRowButton + kRows - 1, &CIlluminant::OnRowButton),
          M::VScroll(&CIlluminant::OnVScroll),
          M::Clicked(kDefault, &CIlluminant::OnDefault),
          M::Clicked(kMi1, &CIlluminant::OnMi1),
          M::Clicked(kMi2, &CIlluminant::OnMi2),
          M::Clicked(kTwoDegree, &CIlluminant::OnTwoDegree),
          M::Clicked(kTenDegree, &CIlluminant::OnTenDegree),
          M::Clicked(kEdit, &CIlluminant::OnEditRecord),
          M::CommandRange(ui::Notify::kKillFocus, 1601, 1681, &CIlluminant::OnKillFocusSpd),
          M::KillFocus(kName, &CIlluminant::OnKillFocusName),
          M::Clicked(kDataClear, &CIlluminant::OnDataClear),
          M::Clicked(kEditComplete, &CIlluminant::OnEditComplete),
          M::CommandRange(ui::Notify::kKillFocus, kBlackBodyTemperature, kBlackBodyTemperature,
                          &CIlluminant::OnKillFocusTemperature),
          M::CommandRange(ui::Notify::kKillFocus, kDaylightTemperature, kDaylightTemperature,
                          &CIlluminant::OnKillFocusTemperature),
          M::Clicked(kBlackBodyApply, &CIlluminant::OnBlackBodyApply),
          M::Clicked(kDaylightApply, &CIlluminant::OnDaylightApply),
          M::Clicked(kDataImport, &CIlluminant::OnDataImport),
      });
  return &map;
}

// Runs until the dialog closes and returns its result. The dialog object is gone afterwards, but
// IlluminantState keeps the last working values.
int RunIlluminantDialog() {
  CIlluminant dlg;
  return dlg.DoModal();
}

}  // namespace gui::colourtools
