/*
 * Reads stored measurements from a BYK instrument and puts the chosen one into
 * core::MeasurementResult, from which the panel is drawn. The panel has two views switched by
 * list_mode_: the current reading with its Lab values and flake picture, and the list of the
 * instrument's memory. A reading travels from the instrument into slot 0 of
 * core::MeasurementBuffer and from there into the result, and the shown name changes only once
 * that has worked. Handlers alter this shared state first, then invalidate, and OnPaint picks the
 * view. Instrument calls run inside the handlers, so progress text is drawn directly before they
 * start.
 */
#include "gui/readings/compact_measure_byk3.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/colour/flop_match_score.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/compact_measure_state.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "gui/common/edition_colours.h"
#include "gui/common/owner_drawn_button.h"
#include "gui/graphs/flake_painters.h"
#include "gui/readings/compact_measure_rd.h"
#include "gui/readings/measure_data_dialog.h"
#include "gui/readings/open.h"
#include "instruments/byk_micro_tri.h"
#include "instruments/byk_multi.h"
#include "instruments/instrument_models.h"

namespace gui::readings {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

// Positions are in dialog units, since no entry asks for pixels. The five push buttons are
// owner-drawn and get their look from OnDrawItem; the two frames just mark areas that OnPaint
// fills.
constexpr auto kControls = JoinControls(
    std::to_array<ui::ControlTemplate>({
        {ui::IDOK, ControlKind::kOwnerDrawButton, "OK", 263, 218, 76, 18},
        {ui::IDCANCEL, ControlKind::kOwnerDrawButton, "Cancel", 352, 218, 76, 18},
        {kCompactByk3LastReading, ControlKind::kOwnerDrawButton, "Last Reading", 263, 153, 165, 18},
        {kCompactByk3DeleteAll, ControlKind::kOwnerDrawButton, "Delete All Readings in Instrument", 263, 174, 165, 18},
        {kCompactByk3ListReadings, ControlKind::kOwnerDrawButton, "List Readings", 263, 195, 165, 18},
    }),
    compact_controls::NumberButtons(0, 13, 19, 309, 329, 361),
    std::to_array<ui::ControlTemplate>({
        compact_controls::ModelCombo(265, 8, 162),
        {kCompactByk3Face, ControlKind::kFrame, "", 263, 23, 165, 125},
        {kCompactByk3Panel, ControlKind::kFrame, "", 0, 0, 253, 259},
    }));
// The caption is left empty because OnInitDialog sets it according to what the window was opened
// for.
constexpr ui::DialogTemplate kTemplate{kCompactByk3DialogId,
                                       "",
                                       438,
                                       259,
                                       "Arial Unicode MS",
                                       12,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU,
                                       kControls};

const gfx::Color kPanelGrey = gfx::RGB(52, 52, 52);
const gfx::Color kText = gfx::RGB(200, 250, 200);
const gfx::Color kBlack = gfx::RGB(0, 0, 0);

// MS Gothic is a fixed-pitch face, so texts padded with blanks line up in columns. The Shift-JIS
// character set is needed for the Japanese captions, and a width of 0 lets the system choose the
// width that suits the height.
gfx::Font Gothic(int height, int width = 0) {
  return gfx::Font::Create(height, width, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET,
                           "MS Gothic");
}

// Reads the memory list through the driver that fits the current model. The three-angle driver
// takes the first three flags, the XML one the whole array. A model of neither kind yields 0, the
// same as an empty memory.
int ReadList(core::InstrumentMemoryList& list, const int (&flags)[4]) {
  const int model = core::CurrentInstrumentModel;
  if (BykMacModel(model)) return instruments::BykMacReadMemory(list, flags[0] != 0, flags[1] != 0, flags[2] != 0);
  if (BykXmlModel(model)) return instruments::BykXmlReadStoredMeasurements(list, flags);
  return 0;
}

}  // namespace

// Turns a click into a list row, or -1 when it misses. Rows are 30 pixels high from y 75: y 140
// gives 65 / 30 = 2, and y 46 to 74 still give row 0, while 45 gives -1. A row at or beyond
// `count` is refused, so a blank line cannot be picked.
int Byk3ListRow(ui::Point pt, int count) {
  if (pt.x <= 5 || pt.x >= 560) return -1;
  const int r = (pt.y - 75) / 30;  // towards zero: just above the first row is row 0 too
  if (r < 0 || r + 1 > count) return -1;
  return r;
}

CZQMeasureDialogByk3::CZQMeasureDialogByk3(ui::Window parent)
    : CompactMeasureDialog(kTemplate, instruments::MemoryFamily::kByk3, parent) {}

// Order matters here: the shared tables are cleared before PickUpWorkReading, which fills the
// memory list and may select an entry in it. Clearing afterwards would throw that reading's list
// away.
bool CZQMeasureDialogByk3::OnInitDialog() {
  CompactMeasureDialog::OnInitDialog();
  core::RdReadingNumber = 0;
  // The window's texts are in English, Japanese and Chinese; under another language its buttons
  // keep the template's captions and the texts it draws are English.
  static constexpr struct {
    int id;
    core::LocalText text;
  } kButtons[] = {
      {kCompactByk3LastReading, {.english = "Last Reading", .japanese = "直近計測色読込", .chinese = "直近計測色加載"}},
      {kCompactByk3DeleteAll,
       {.english = "Delete All Readings in Instrument", .japanese = "測色器全削除", .chinese = "測色器数値全削除"}},
      {kCompactByk3ListReadings, {.english = "List Readings", .japanese = "リスト読込", .chinese = "票加載"}},
      {ui::IDOK, {.english = "OK", .japanese = "ＯＫ", .chinese = "ＯＫ"}},
      {ui::IDCANCEL, {.english = "Cancel", .japanese = "戻る", .chinese = "返回"}},
  };
  // A language without its own text yields a null pointer, and the button is then left alone.
  for (const auto& b : kButtons)
    if (const std::string_view text = b.text.Spoken(); text.data() != nullptr) SetDlgItemText(b.id, text);
  SetWindowText(CompactRdCaption(core::MeasurementResult.ViewerArgs[0]));
  std::memset(core::RdDeviationTable, 0, sizeof core::RdDeviationTable);
  core::RdInstrumentMemory = core::InstrumentMemoryList{};
  FillModelCombo(kCompactByk3ModelCombo, instruments::kCompactListedModels);
  std::fill(std::begin(core::RdSlotSelected), std::end(core::RdSlotSelected), 0);
  const int model = core::CurrentInstrumentModel;
  LoadFace(BykMacModel(model)   ? "C:\\Corvane\\TL_STD\\MEASURE COLOR_CUSTOM.BMP"
           : BykXmlModel(model) ? "C:\\Corvane\\TL_STD\\MEASURE COLOR_CUSTOM2.BMP"
                                : "");
  PickUpWorkReading();
  list_mode_ = false;
  const core::EditionProfile& edition = core::CurrentEdition();
  // The two colours are set just for editions with tablet dialogs. The painting code tests
  // brushes_ before it uses them.
  brushes_ = edition.tablet_dialogs;
  if (brushes_) {
    background_colour_ = ToColour(edition.dialog_colours.background);
    face_colour_ = ToColour(edition.dialog_colours.button_face);
  }
  return true;
}

// Looks in the instrument for a stored reading that bears the current work's name and, if there is
// one, loads it. The selection and shown name are reset first, so each early return leaves the
// window with nothing picked.
void CZQMeasureDialogByk3::PickUpWorkReading() {
  core::RdSelectedMemoryIndex = -1;
  shown_name_.clear();
  const int model = core::CurrentInstrumentModel;
  if (!BykMacModel(model) && !BykXmlModel(model)) return;
  // One byte more than the 20 characters copied, and zeroed, so the name stays terminated even
  // when strncpy fills the 20.
  char name[21] = {};
  if (core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount)
    std::strncpy(name, core::WorkTable[core::CurrentWork].Name, 20);
  // The three-angle instruments keep their names blank-filled to 20 characters.
  if (name[0] != '\0' && BykMacModel(model))
    for (std::size_t i = std::strlen(name); i < 20; ++i) name[i] = ' ';
  // A target opening always asks the instrument, so a missing connection is said at once.
  if (core::MeasurementResult.ViewerArgs[0] != 0) return;
  // The first flag is enough because the search compares Texts[0] alone.
  const int flags[4] = {1, 0, 0, 0};
  const int count = ReadList(core::RdInstrumentMemory, flags);
  // An empty name must stop here: it would compare equal to an unused entry, whose name is empty
  // as well.
  if (name[0] == '\0' || count <= 0) return;
  // Searches from the highest entry down, so among equal names the one with the highest index is
  // taken. If reading it fails the search ends, and no other match is tried.
  for (int e = core::kMemoryListEntries - 1; e >= 0; --e) {
    if (std::strncmp(core::RdInstrumentMemory.Entries[e].Texts[0], name, 20) != 0) continue;
    // Entries count from 0 and the instrument's readings from 1, so entry 4 is asked for as
    // reading 5.
    if (!ReadIntoResult(e + 1)) return;
    core::RdSelectedMemoryIndex = e;
    // A name may fill its 20 characters without a terminator, hence the bounded length.
    shown_name_.assign(core::RdInstrumentMemory.Entries[e].Texts[0],
                       strnlen(core::RdInstrumentMemory.Entries[e].Texts[0], 20));
    return;
  }
}

// Has the instrument deliver reading `number` into buffer slot 0 and copies it to the result; 0
// asks for the last reading. Returns false, with the result's spectra untouched by the copy, when
// the driver reports a negative code or the model is of neither kind, as `r` then stays -1.
bool CZQMeasureDialogByk3::ReadIntoResult(int number) {
  const int model = core::CurrentInstrumentModel;
  int r = -1;
  if (BykMacModel(model))
    r = instruments::BykMacMeasure(0, number);
  else if (BykXmlModel(model))
    r = instruments::MeasureBykXml(0, number);
  // A failed read leaves slot 0 with an earlier reading, which is not the one asked for.
  if (r < 0) return false;
  // Both counts are held to the array sizes, 10 geometries of 31 bands. Values beyond the current
  // counts keep what they had before.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  for (int g = 0; g < geometries; ++g)
    for (int w = 0; w < bands; ++w) core::MeasurementResult.Spectra[g][w] = core::MeasurementBuffer.Slots[0][g][w];
  return true;
}

void CZQMeasureDialogByk3::OnPaint() {
  ui::PaintDC dc(*this);
  // The face picture belongs to its own frame beside the panel, from that frame's corner.
  const gfx::Rect face = FrameRect(kCompactByk3Face);
  dc.FillSolidRect(face, kBlack);
  // The clip is set while coordinates still count from the window's corner; after the origin
  // moves, the same rectangle would be shifted twice. Restoring the state undoes both, so the
  // panel views below start from an unshifted, unclipped canvas.
  dc.SaveDC();
  dc.IntersectClipRect(face);
  dc.SetViewportOrg(face.left, face.top);
  DrawFace(dc);
  dc.RestoreDC(-1);
  if (list_mode_)
    DrawReadingList(dc);
  else
    DrawCurrentReading(dc);
}

// The base class answers first, and its brush stands for the controls. The edition's background
// replaces it for the dialog's own surface alone.
gfx::Brush CZQMeasureDialogByk3::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  const gfx::Brush brush = Dialog::OnCtlColor(dc, wnd, ctl_color);
  if (brushes_ && wnd == *this) return gfx::Brush::Solid(background_colour_);
  return brush;
}

void CZQMeasureDialogByk3::OnDrawItem(int id, ui::DrawItemStruct& item) {
  gfx::Canvas& dc = *item.hDC;
  const gfx::Rect r = item.rcItem;
  if (brushes_) dc.FillSolidRect(r, face_colour_);
  // Transparent text lets the button face filled above show through behind the letters.
  dc.SetBkMode(gfx::TRANSPARENT);
  const core::EditionProfile& edition = core::CurrentEdition();
  dc.SetTextColor(edition.tablet_dialogs ? ToColour(edition.dialog_colours.button_text) : gfx::RGB(0, 0, 0));
  gfx::Rect text = r;
  dc.DrawText(GetDlgItemText(id), text, gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
  // Raised edge; sunken while a focused button is pressed, then the focus frame.
  const bool focused = (item.itemState & ui::ODS_FOCUS) != 0;
  // The selected state counts as pressed just together with the focus. The edge then swaps its
  // light and dark sides, which makes the button look sunken.
  const bool pressed = focused && (item.itemState & ui::ODS_SELECTED) != 0;
  dc.Draw3dRect(r, pressed ? gfx::RGB(64, 64, 64) : gfx::RGB(255, 255, 255),
                pressed ? gfx::RGB(255, 255, 255) : gfx::RGB(64, 64, 64));
  if (focused) DrawFocusFrame(dc, gfx::Rect{r.left + 3, r.top + 3, r.right - 3, r.bottom - 3});
}

// Draws the heading line of both views and leaves its font, colours and opaque mode selected; the
// callers go on drawing with them, so a change here shows further down the panel.
void CZQMeasureDialogByk3::Title(gfx::Canvas& dc, int y) {
  static constexpr core::LocalText kTitle{
      .english = "     WORK: %03d %s", .japanese = "   ワーク: %03d %s", .chinese = "     作業: %03d %s"};
  char title[128];
  const char* name =
      core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount ? core::WorkTable[core::CurrentWork].Name : "";
  // The translated text serves as the format, so each version must keep %03d before %s. Works are
  // numbered from 1 on screen: index 4 reads 005, and with no work chosen (-1) the line reads 000
  // and an empty name.
  std::snprintf(title, sizeof title, kTitle.Current().data(), core::CurrentWork + 1,
                std::string(name, strnlen(name, 64)).c_str());
  dc.SelectFont(Gothic(28));
  dc.SetTextColor(kText);
  dc.SetBkColor(kPanelGrey);
  dc.SetBkMode(gfx::OPAQUE);
  dc.TextOut(5, y, title);
}

// The list button is hidden while the list is up; DrawCurrentReading brings it back. Called from
// OnPaint and also directly by PickReading, so it must not depend on a paint in progress.
void CZQMeasureDialogByk3::DrawReadingList(gfx::Canvas& dc) {
  GetDlgItem(kCompactByk3ListReadings).ShowWindow(ui::SW_HIDE);
  const gfx::Rect r = FrameRect(kCompactByk3Panel);
  dc.FillSolidRect(r, kPanelGrey);
  dc.SaveDC();
  // Scales the panel to 550 x 700 units with y running upwards, so the heading at 690 is at the
  // top.
  MapPanel(dc, r, 550, 700);
  Title(dc, 690);
  dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(180, 180, 180)});
  // Twenty-one rules 31 units apart, from y 5 to 625, enclose the twenty rows. Each is broken into
  // three pieces to leave gaps between the columns.
  for (int k = 0; k <= 20; ++k) {
    const int y = 5 + 31 * k;
    for (const auto& span : {std::pair{5, 85}, std::pair{88, 300}, std::pair{303, 542}}) {
      dc.MoveTo(span.first, y);
      dc.LineTo(span.second, y);
    }
  }
  static constexpr struct {
    int x;
    core::LocalText text;
  } kHeaders[] = {
      {17, {.english = "Memory", .japanese = "No.", .chinese = "No."}},
      {120, {.english = "    DATE/TIME    ", .japanese = "    　日/時　    ", .chinese = "    　日/時　    "}},
      {335,
       {.english = "        NAME        ", .japanese = "        名称        ", .chinese = "        名称        "}}};
  dc.SelectFont(Gothic(18));
  dc.SetTextColor(gfx::RGB(250, 250, 250));
  for (const auto& h : kHeaders) dc.TextOut(h.x, 644, h.text.Current());
  for (int k = 0; k < core::kMemoryListEntries; ++k) {
    // Drawing starts at the bottom: k 0 is entry 19, numbered 20, at y 26, and k 19 is entry 0,
    // numbered 01, at y 615 just below the headers. That order matches Byk3ListRow, where row 0 is
    // the topmost. The constants 19 and 20 assume a list of twenty entries.
    const int e = 19 - k;
    const core::InstrumentMemoryEntry& entry = core::RdInstrumentMemory.Entries[e];
    const bool selected = e == core::RdSelectedMemoryIndex;
    // The selected entry swaps text and background colour. An index of -1 matches no entry, so
    // nothing is highlighted.
    dc.SetTextColor(selected ? kPanelGrey : kText);
    dc.SetBkColor(selected ? kText : kPanelGrey);
    const int y = 31 * k + 26;
    char text[64];
    std::snprintf(text, sizeof text, "  %02d", 20 - k);
    dc.TextOut(17, y, text);
    // The precision of 20 bounds the read as well as the width, for fields that fill their space
    // without a terminator.
    std::snprintf(text, sizeof text, "%.20s %.20s", entry.Texts[1], entry.Texts[2]);
    dc.TextOut(120, y, text);
    std::snprintf(text, sizeof text, "%.20s", entry.Texts[0]);
    dc.TextOut(335, y, text);
  }
  dc.RestoreDC(-1);
  // A selection in this view means that a reading is about to be fetched, so the loading text goes
  // on top. It is drawn last, as the panel fill would otherwise cover it.
  if (core::RdSelectedMemoryIndex >= 0) ShowProgress(1);
}

void CZQMeasureDialogByk3::DrawCurrentReading(gfx::Canvas& dc) {
  GetDlgItem(kCompactByk3ListReadings).ShowWindow(ui::SW_SHOW);
  const gfx::Rect r = FrameRect(kCompactByk3Panel);
  dc.FillSolidRect(r, kPanelGrey);
  dc.SaveDC();
  MapPanel(dc, r, 500, 650);
  Title(dc, 640);
  static constexpr core::LocalText kSpectro{.english = "  SPECTRO:", .japanese = "   測色器:", .chinese = " 測量機器:"};
  dc.SetTextColor(gfx::RGB(240, 240, 240));
  dc.TextOut(5, 600, kSpectro.Current());
  dc.SetTextColor(gfx::RGB(0, 0, 0));
  dc.SetBkColor(gfx::RGB(250, 250, 250));
  dc.TextOut(195, 600, shown_name_);
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  // Zero-filled, so an angle that was not measured prints as 0.00 further down.
  core::ColourTriple lab[10]{};
  for (int g = 0; g < geometries; ++g) lab[g] = core::SpectrumToLab(core::MeasurementResult.Spectra[g]);
  const int model = core::CurrentInstrumentModel;
  // Skips the first geometry when the instrument has more than five and its angle table starts
  // with 1. The three lines then use geometries 1, 3 and 5 instead of 0, 2 and 4.
  const int o =
      geometries > 5 && model >= 0 && model < core::kFlopAngleModels && core::FlopAngleIndexTable[model][0] == 1 ? 1
                                                                                                                 : 0;
  dc.SetTextColor(gfx::RGB(220, 220, 180));
  dc.SetBkColor(kPanelGrey);
  dc.TextOut(50, 200, "            L*     a*     b*");
  const char* const kAngles[] = {" 15 deg.", " 45 deg.", "105 deg."};
  for (int a = 0; a < 3; ++a) {
    char text[64];
    // With three geometries and no shift, the third line reads index 4, which still holds zeros.
    // The limit of 9 keeps the index inside the ten entries.
    const core::ColourTriple& v = lab[std::min(o + 2 * a, 9)];
    std::snprintf(text, sizeof text, "%s:%6.2f %6.2f %6.2f", kAngles[a], v[0], v[1], v[2]);
    dc.TextOut(50, 165 - 35 * a, text);
  }
  dc.RestoreDC(-1);
  // Drawn after the canvas is restored, because the painter is given the control's id and not this
  // canvas. The picture is 240 units wide and 300 high, with 300 bands, one for each unit of
  // height.
  PaintResultFlake(kCompactByk3Panel, {.target = {},
                                       .logical_width = 500,
                                       .logical_height = 650,
                                       .placement = 0,
                                       .origin_x = 0.0f,
                                       .origin_y = 1.0f,
                                       .x_left = 130,
                                       .x_right = 370,
                                       .y0 = 230,
                                       .y1 = 530,
                                       .band_count = 300});
}

// Writes a status line over the panel at once, outside painting, so it is visible while an
// instrument call blocks. Mode 0 writes blanks to wipe it, 1 is loading, 2 deleting and 3 listing;
// other modes do nothing.
void CZQMeasureDialogByk3::ShowProgress(int mode) {
  static constexpr core::LocalText kTexts[4] = {
      {"                     "},
      {.english = "   Data Loading...   ", .japanese = "   データ読込中...   ", .chinese = "     数据加?...     "},
      {.english = "Delete Progressing...", .japanese = "      削除中...      ", .chinese = "　　　冊除中...      "},
      {.english = "   List Loading...   ", .japanese = "     表読込中...     ", .chinese = "     列表加?...     "},
  };
  if (mode < 0 || mode > 3) return;
  auto dc = GetDC();
  if (!dc) return;
  const gfx::Rect r = FrameRect(kCompactByk3Panel);
  dc->SelectFont(Gothic(28, 16));
  dc->SetTextColor(gfx::RGB(255, 255, 0));
  dc->SetBkColor(kPanelGrey);
  // Opaque mode is what makes the blanks of mode 0 cover the earlier text; transparent blanks
  // would erase nothing.
  dc->SetBkMode(gfx::OPAQUE);
  dc->TextOut(r.left + 120, r.top + 635, kTexts[mode].Current());
}

// The name is taken from the sample label just after a successful read, so a failure keeps the old
// name beside the old spectra. The view returns to the current reading in both cases.
void CZQMeasureDialogByk3::LoadLastReading() {
  ShowProgress(1);
  if (ReadIntoResult(0))
    shown_name_.assign(core::MeasuredSampleLabel.Label, strnlen(core::MeasuredSampleLabel.Label, 20));
  list_mode_ = false;
  Invalidate();
  // Forces the repaint now, so the status line is wiped after the panel is drawn and not before.
  UpdateWindow();
  ShowProgress(0);
}

void CZQMeasureDialogByk3::ListInstrumentReadings() {
  ShowProgress(3);
  // Without this reset the list would be painted with its loading text, which DrawReadingList adds
  // for a selected entry.
  core::RdSelectedMemoryIndex = -1;
  if (!list_mode_) {
    list_mode_ = true;
    // Emptied before the read, so that entries of an earlier list do not remain if the instrument
    // delivers fewer or none.
    core::RdInstrumentMemory = core::InstrumentMemoryList{};
    const int flags[4] = {1, 1, 1, 0};
    // A negative result counts as an empty list. Byk3ListRow then refuses each click, and no
    // reading can be picked.
    list_count_ = std::max(0, ReadList(core::RdInstrumentMemory, flags));
    Invalidate();
    UpdateWindow();
  }
  ShowProgress(0);
}

// Takes a click in the list view, fetches that reading and returns to the current-reading view.
// Clicks in the other view, or outside the filled rows, are ignored.
void CZQMeasureDialogByk3::PickReading(unsigned, ui::Point pt) {
  if (!list_mode_) return;
  const int r = Byk3ListRow(pt, list_count_);
  if (r < 0) return;
  // Kept because the new name is set before the read and has to be taken back if that fails.
  const std::string shown_before = shown_name_;
  core::RdSelectedMemoryIndex = r;
  const char* name = core::RdInstrumentMemory.Entries[r].Texts[0];
  shown_name_.assign(name, strnlen(name, 20));
  // Drawn directly and not through a paint message, so the highlight and the loading text appear
  // before the read blocks the window.
  if (auto dc = GetDC()) DrawReadingList(*dc);
  if (!ReadIntoResult(r + 1)) shown_name_ = shown_before;  // the panel names what the result holds
  list_mode_ = false;
  Invalidate();
}

// Erases the instrument's memory after a confirmation; an answer other than Yes ends it before the
// instrument is addressed.
void CZQMeasureDialogByk3::DeleteInstrumentMemory() {
  if (MessageBox("Are you sure (Data Clear) ?", {}, platform::prompt::MB_YESNO) != ui::IDYES) return;
  ShowProgress(2);
  const int model = core::CurrentInstrumentModel;
  // Only what the instrument confirmed as deleted leaves the window's data.
  int r = -1;
  if (BykMacModel(model))
    r = instruments::BykMacClearMemory();
  else if (BykXmlModel(model))
    r = instruments::BykXmlDeleteAllMeasurements();
  // Zero alone counts as confirmed. A model of neither kind leaves `r` at -1, so the window keeps
  // its data.
  if (r == 0) {
    for (auto& curve : core::MeasurementResult.Spectra) curve.fill(0.0);
    core::ClearMeasurementBuffer();
    std::memset(core::RdDeviationTable, 0, sizeof core::RdDeviationTable);
    std::fill(std::begin(core::RdSlotSelected), std::end(core::RdSlotSelected), 0);
    core::RdInstrumentMemory = core::InstrumentMemoryList{};
    // With the count at zero a click in the emptied list finds no row.
    list_count_ = 0;
  }
  Invalidate();
  UpdateWindow();
  ShowProgress(0);
}

// A repaint is enough, because OnPaint draws from the shared state.
void CZQMeasureDialogByk3::ShowReadingNumber() { Invalidate(); }

// Repaints just when TakeModelChoice reports true, since the angle choice in DrawCurrentReading
// depends on the model.
void CZQMeasureDialogByk3::OnInstrumentChanged() {
  if (TakeModelChoice(kCompactByk3ModelCombo)) Invalidate();
}

// The message appears after a successful export; a failure shows none from here.
void CZQMeasureDialogByk3::ExportDataCsv() {
  if (WriteMeasurementExport()) MessageBox("Data Export in Corvane Folder.", {}, platform::prompt::MB_ICONINFORMATION);
}

// Nothing is redrawn if no record was taken from the list.
void CZQMeasureDialogByk3::LoadFromMeasuredDataList() {
  if (TakeFromMeasuredList(5)) Invalidate();
}

const ui::MessageMap* CZQMeasureDialogByk3::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQMeasureDialogByk3>;
  // Button release, not press, picks a reading. OK and Cancel have no entry here and so fall to
  // the base dialog's map.
  static const ui::MessageMap map(
      CompactMeasureDialog::GetThisMessageMap(),
      {
          M::Paint(&CZQMeasureDialogByk3::OnPaint),
          M::DrawItem(&CZQMeasureDialogByk3::OnDrawItem),
          M::CtlColor(&CZQMeasureDialogByk3::OnCtlColor),
          M::Mouse(ui::WM_LBUTTONUP, &CZQMeasureDialogByk3::PickReading),
          M::Clicked(kCompactByk3LastReading, &CZQMeasureDialogByk3::LoadLastReading),
          M::Clicked(kCompactByk3DeleteAll, &CZQMeasureDialogByk3::DeleteInstrumentMemory),
          M::Clicked(kCompactByk3ListReadings, &CZQMeasureDialogByk3::ListInstrumentReadings),
          M::SelChange(kCompactByk3ModelCombo, &CZQMeasureDialogByk3::OnInstrumentChanged),
      });
  return &map;
}

// The dialog lives for this one modal run; what it read stays behind in the shared measurement
// state.
int RunCompactMeasureTablet(platform::ui::Window parent) {
  CZQMeasureDialogByk3 dialog(parent);
  return dialog.DoModal();
}

}  // namespace gui::readings
