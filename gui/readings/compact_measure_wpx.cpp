/*
 * Runs a modal window that reads stored readings from a BYK instrument into slot 0, averages them
 * into the shared result and draws that result as a flake panel, a work name and a reading number.
 * Clicks on the face are matched against area tables and turned into button commands, which the
 * message map routes to the handlers. A load shows a status text, reads, checks for irregular
 * values, marks the slot and then averages, in that order. Models with image stores also get two
 * pictures in the status panel. Readings, selection and current work live in core globals, so the
 * handlers pass data on through them rather than through return values.
 */
#include "gui/readings/compact_measure_wpx.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "core/data/records/image_stores.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/compact_measure_state.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "gui/graphs/flake_painters.h"
#include "gui/readings/compact_measure_rd.h"
#include "gui/readings/measure_data_dialog.h"
#include "gui/readings/open.h"
#include "gui/readings/stored_reading_list.h"
#include "instruments/byk_micro_tri.h"
#include "instruments/instrument_models.h"
#include "instruments/model_traits.h"

namespace gui::readings {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

// The command buttons listed here are hidden and are pressed through the face areas in kRegions.
// The frames serve as position markers: the drawing code asks FrameRect for their rectangles, so
// moving a frame moves the panel painted there.
constexpr auto kControls =
    JoinControls(std::to_array<ui::ControlTemplate>({
                     {ui::IDOK, ControlKind::kDefButton, "OK", 320, 324, 64, 24, 0, 0, ui::kHidden},
                     {ui::IDCANCEL, ControlKind::kButton, "RETURN", 386, 324, 64, 24, 0, 0, ui::kHidden},
                     {kCompactWpxLoad, ControlKind::kButton, "DATALOAD", 23, 300, 196, 24, 0, 0, ui::kHidden},
                     {kCompactWpxClear, ControlKind::kButton, "DATACLEAR", 23, 330, 196, 24, 0, 0, ui::kHidden},
                     {kCompactWpxList, ControlKind::kButton, "LIST", 254, 324, 64, 24, 0, 0, ui::kHidden},
                 }),
                 compact_controls::NumberButtons(264, 24, 24, 24, 102, 195),
                 std::to_array<ui::ControlTemplate>({
                     {kCompactWpxWorkName, ControlKind::kFrame, "", 23, 60, 196, 19},
                     {kCompactWpxFlake, ControlKind::kFrame, "", 32, 98, 179, 144},
                     {kCompactWpxNumber, ControlKind::kFrame, "", 67, 266, 106, 21},
                     {kCompactWpxStatus, ControlKind::kFrame, "", 252, 184, 198, 112},
                     {kCompactWpxPicture, ControlKind::kFrame, "", 260, 41, 165, 79, 0, 0, ui::kHidden},
                     {kCompactWpxFaceAnchor, ControlKind::kFrame, "", 0, 0, 5, 5},
                     compact_controls::ModelCombo(260, 17, 165),
                 }));
constexpr ui::DialogTemplate kTemplate{kCompactWpxDialogId, "", 472, 362, "Arial", 10, ui::WS_POPUP, kControls};

// Each area presses its hidden button (the pager's middle button loads the last reading).
constexpr ClickArea kRegions[] = {
    {{18, 595, 398, 643}, kCompactWpxLoad, nullptr, "DATALOAD"},
    {{18, 656, 398, 705}, kCompactWpxClear, nullptr, "DATACLEAR"},
    {{555, 641, 677, 699}, ui::IDOK, nullptr, "OK"},
    {{687, 641, 809, 699}, ui::IDCANCEL, nullptr, "RETURN"},
    {{18, 528, 82, 579}, kCompactWpxPrevious, nullptr, "<"},
    {{116, 528, 302, 579}, kCompactWpxLast, nullptr, "LAST"},
    {{332, 528, 398, 579}, kCompactWpxNext, nullptr, ">"},
    {{425, 641, 547, 699}, kCompactWpxList, nullptr, "LIST"},
};
// The measured-list command has no control in the template. It reaches its handler through the
// message map entry alone.
constexpr ClickArea kDoubleClickRegions[] = {{{435, 92, 796, 336}, kCompactWpxMeasuredList},
                                             {{18, 656, 398, 705}, kCompactWpxClear}};

// Highest stored reading number, handed out by TopReadingNumber. Number 0 lies below the numbered
// ones and is shown as LAST.
constexpr int kTopNumber = 10;

// The face pictures: Japanese ones under their plain names, English ones for every other language.
constexpr core::LocalText kFaceSuffix{"_ENG.BMP", ".BMP"};
// Row n holds the two text lines of status n + 1, so ShowStatus(3) takes row 2, "Data Read
// Completed". An empty second entry leaves that line blank.
constexpr core::LocalText kStatusLines[4][2] = {
    {{"Data Cleared.", "データ消去しました。"}, {"", ""}},
    {{"Data Reading........", "データ読み込み中...."}, {"", ""}},
    {{"Data Read Completed", "データ読み込み完了"}, {"", ""}},
    {{"Data was included irregular data.", "データの中に異常値があります。"},
     {"Calibration and Measure again Please.", "校正をやり直し、再測定して下さい。"}},
};
constexpr core::LocalText kRetryIrregular{"Measurement error. Retry the measurement?",
                                          "計測値に異常があります。計測し直しますか？"};
constexpr core::LocalText kAskClear{"Are you sure Data Clear? (Y/N)", "データを消去します。 (Y/N)"};
constexpr core::LocalText kNotOnTri{"BYK Tri can not use this function.", "BYK Triではこの機能は使用できません。"};
// Asked in English and Japanese only; the other languages overwrite unasked.
constexpr core::LocalText kAskOverwrite{"Existing data will be overwrite. Is it OK?",
                                        "既存のデータは上書きされます。よろしいですか?"};

// Splits the XML models in two: those with image stores get their own face picture and show images
// after a load, where the others show a status text.
bool TakesImageStores(int model) {
  return instruments::TraitsOf(model).images == instruments::InstrumentImages::kImageStores;
}

// A width of 0 lets GDI pick the character width that suits the height.
gfx::Font Gothic(int height, int width = 0) {
  return gfx::Font::Create(height, width, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::DEFAULT_CHARSET, "MS Gothic");
}

}  // namespace

std::span<const ClickArea> CompactWpxClickAreas() { return kRegions; }
std::span<const ClickArea> CompactWpxDoubleClickAreas() { return kDoubleClickRegions; }

// The tests run in order: Mac models first, then XML models without image stores, then the
// remaining XML models. An XML model with image stores gives WPX_MEASURE3.BMP in Japanese and
// WPX_MEASURE3_ENG.BMP in other languages.
std::string CompactWpxFacePath(int model, int language) {
  const char* stem = BykMacModel(model)                               ? "WPX_MEASURE"
                     : BykXmlModel(model) && !TakesImageStores(model) ? "WPX_MEASURE2"
                     : BykXmlModel(model)                             ? "WPX_MEASURE3"
                                                                      : nullptr;
  // Must come before the concatenation, because appending a null pointer to a std::string is
  // undefined. The empty path leads OnInitDialog to the drawn face.
  if (!stem) return {};
  return std::string("C:\\Corvane\\TL_WPX\\") + stem + std::string(kFaceSuffix.For(language));
}

CZQMeasureDlgWpx::CZQMeasureDlgWpx(ui::Window parent)
    : CompactMeasureDialog(kTemplate, instruments::MemoryFamily::kWpx, parent) {}

// The base class runs first, since the code below works on the window and its combo box. The
// reading number, status, slot selection and deviation table are globals or members that may hold
// values from earlier use, so they are reset here.
bool CZQMeasureDlgWpx::OnInitDialog() {
  CompactMeasureDialog::OnInitDialog();
  core::RdReadingNumber = 0;
  last_status_ = 0;
  const std::string caption = CompactRdCaption(core::MeasurementResult.ViewerArgs[0]);
  if (!caption.empty()) SetWindowText(caption);
  FillModelCombo(kCompactWpxModelCombo, instruments::kCompactListedModels);
  std::fill(std::begin(core::WpxSlotSelected), std::end(core::WpxSlotSelected), 0);
  std::memset(core::QtDeviationTable, 0, sizeof core::QtDeviationTable);
  LoadFace(CompactWpxFacePath(core::CurrentInstrumentModel, core::CurrentLanguage));
  // Without a picture the window is grown to hold the click areas and a face is drawn from the
  // same kRegions table, so the drawn commands and the clickable places agree.
  if (face().IsNull()) {
    const gfx::Rect client = GrowToHold(kRegions);
    SetDrawnFace(DrawnCommandFace(client.right, client.bottom, caption, kRegions));
  }
  images_.LoadInitial(core::MeasureConditions.MeasureType);
  return true;
}

// The order matters. The face goes down first because the panels lie on top of it, and the images
// come last because ShowStatus fills the same frame with black and would wipe them.
void CZQMeasureDlgWpx::OnPaint() {
  ui::PaintDC dc(*this);
  DrawFace(dc);
  DrawInstrumentPicture(dc, kCompactWpxPicture);
  ShowStatus(last_status_);
  DrawResultFlake(dc);
  DrawWorkName(dc);
  DrawReadingNumber(dc);
  if (core::SampleImageState[0] > 0 || core::SampleImageState[2] > 0)
    images_.DrawMteImages(dc, FrameRect(kCompactWpxStatus));
}

void CZQMeasureDlgWpx::OnLButtonUp(unsigned, ui::Point pt) { PressArea(*this, kRegions, pt); }

void CZQMeasureDlgWpx::OnLButtonDblClk(unsigned, ui::Point pt) { PressArea(*this, kDoubleClickRegions, pt); }

// Draws straight to the window instead of invalidating it. A full repaint would go through
// OnPaint, which replaces the status panel's present text with last_status_.
void CZQMeasureDlgWpx::RepaintPanels() {
  if (auto dc = GetDC()) {
    DrawWorkName(*dc);
    DrawReadingNumber(*dc);
    DrawResultFlake(*dc);
  }
}

// Paints at once through its own device context, so "Data Reading" is on screen before a blocking
// read starts. An index outside 1 to 4, such as 0, leaves just the black panel. The index is not
// stored in last_status_.
void CZQMeasureDlgWpx::ShowStatus(int index) {
  auto dc = GetDC();
  if (!dc) return;
  const gfx::Rect r = FrameRect(kCompactWpxStatus);
  dc->FillSolidRect(r, gfx::RGB(0, 0, 0));
  if (index < 1 || index > 4) return;
  dc->SelectFont(Gothic(18));
  dc->SetTextColor(gfx::RGB(200, 250, 200));
  dc->SetBkColor(gfx::RGB(0, 0, 0));
  dc->SetBkMode(gfx::OPAQUE);
  const auto& lines = kStatusLines[index - 1];
  dc->TextOut(r.left, r.top + 10, lines[0].Current());
  dc->TextOut(r.left, r.top + 30, lines[1].Current());
}

// The plot uses a 200 by 200 logical square with a margin of 10 on each side, so the drawing runs
// from 10 to 190 both ways.
void CZQMeasureDlgWpx::DrawResultFlake(gfx::Canvas& dc) {
  dc.FillSolidRect(FrameRect(kCompactWpxFlake), gfx::RGB(0, 0, 0));
  PaintResultFlake(kCompactWpxFlake, {.target = {},
                                      .logical_width = 200,
                                      .logical_height = 200,
                                      .placement = 0,
                                      .origin_x = 0.0f,
                                      .origin_y = 1.0f,
                                      .x_left = 10,
                                      .x_right = 190,
                                      .y0 = 10,
                                      .y1 = 190,
                                      .band_count = 200});
}

void CZQMeasureDlgWpx::DrawWorkName(gfx::Canvas& dc) {
  const gfx::Rect r = FrameRect(kCompactWpxWorkName);
  // Filled before the mapping changes, because r is in client pixels.
  dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
  dc.SaveDC();
  // The extents below take effect only in a scalable mode, so the mode is set first. The name is
  // then laid out on 300 by 50 units and stretched to the frame, whatever its size.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(300, 50);
  dc.SetViewportExt(r.Width(), r.Height());
  dc.SetViewportOrg(r.left, r.top);
  dc.SelectFont(Gothic(32, 10));
  dc.SetTextColor(gfx::RGB(200, 250, 200));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  if (core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount) {
    char name[65];
    // Takes at most 64 characters, which with the terminator fills name exactly. A longer name is
    // cut.
    std::snprintf(name, sizeof name, "%.64s", core::WorkTable[core::CurrentWork].Name);
    dc.TextOut(0, 0, name);
  }
  dc.RestoreDC(-1);
}

void CZQMeasureDlgWpx::DrawReadingNumber(gfx::Canvas& dc) {
  const gfx::Rect r = FrameRect(kCompactWpxNumber);
  dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
  dc.SaveDC();
  MapPanel(dc, r, 107, 34);
  const gfx::Color red = gfx::RGB(187, 40, 40);
  dc.SelectPen({gfx::PS_SOLID, 0, red});
  dc.SelectBrush(gfx::Brush::Solid(red));
  const gfx::Point left[] = {{5, 17}, {22, 29}, {22, 5}};
  const gfx::Point right[] = {{102, 17}, {85, 29}, {85, 5}};
  dc.Polygon(left);
  dc.Polygon(right);
  // Paints a shaded background one row at a time, from grey 120 at k = 0 down to 5 at k = 23.
  for (int k = 0; k < 24; ++k) {
    const int grey = std::max(0, 120 - 5 * k);
    dc.FillSolidRect(gfx::Rect{29, 5 + k, 78, 6 + k}, gfx::RGB(grey, grey, grey));
  }
  dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(180, 180, 180)});
  const gfx::Point frame[] = {{29, 5}, {78, 5}, {78, 29}, {29, 29}, {29, 5}};
  dc.Polyline(frame);
  char text[16];
  // Number 0 reads "LAST"; reading 3 reads "ST03".
  if (core::RdReadingNumber == 0)
    std::snprintf(text, sizeof text, "LAST");
  else
    std::snprintf(text, sizeof text, "ST%02d", core::RdReadingNumber);
  dc.SelectFont(Gothic(16));
  dc.SetTextColor(gfx::RGB(240, 240, 240));
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.TextOut(40, 25, text);
  dc.RestoreDC(-1);
}

// Loads the reading chosen with the pager, where number 0 stands for the last one. Mac and XML
// models have separate read calls, but both fill slot 0, and everything after the read is shared.
void CZQMeasureDlgWpx::LoadNumberedReading() {
  ShowStatus(2);
  const int model = core::CurrentInstrumentModel;
  // Every read goes to slot 0, the slot the averaging takes.
  if (BykMacModel(model))
    instruments::ReadStoredReadings(instruments::MemoryFamily::kWpx, core::WpxSlotSelected, core::RdReadingNumber);
  else if (BykXmlModel(model))
    instruments::MeasureBykXml(0, core::RdReadingNumber);
  // Stops only when the operator chose to measure again; the slot has been emptied by then and
  // must not be averaged. The result -1 goes on, since the irregular values have been raised to a
  // small positive number.
  if (CheckIrregularReading(0) == 1) return;
  core::WpxSlotSelected[0] = 1;
  AverageReadings();
  // The two images take the status panel's place.
  if (TakesImageStores(model))
    TakeMteImages();
  else
    ShowStatus(3);
  RepaintPanels();
}

// Builds and draws the two images. For measure type 3 it also reads the stored image of each of
// the two angles, filling the analysis buffer after each read.
void CZQMeasureDlgWpx::TakeMteImages() {
  if (images_.BuildMteImages())
    if (auto dc = GetDC()) images_.DrawMteImages(*dc, FrameRect(kCompactWpxStatus));
  if (core::MeasureConditions.MeasureType != 3) return;
  for (int angle = 0; angle < 2; ++angle) {
    core::AccessMteImageStore(core::kMteImageRead, angle);  // reports its own failure
    FillImageAnalysisData(4);
  }
}

void CZQMeasureDlgWpx::FillImageAnalysisData(int type) {
  FillAnalysisImageBuffer(type, images_.holders(), ImageAnalysisBuffer());
}

// Returns 0 when the values checked are all positive, 1 when the operator wants a retry and the
// slot was emptied, and -1 when the reading is kept with its bad values replaced. Only the
// geometries in use are checked: with a count of 6 that is 6 × 31 = 186 values, and one at or
// below zero is enough to ask.
int CZQMeasureDlgWpx::CheckIrregularReading(int slot) {
  core::AngleSpectra& s = core::MeasurementBuffer.Slots[slot];
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  bool irregular = false;
  for (int g = 0; g < geometries; ++g)
    for (int w = 0; w < 31; ++w) irregular = irregular || s[g][w] <= 0.0;
  if (!irregular) return 0;
  if (MessageBox(kRetryIrregular.Current(), {}, platform::prompt::MB_YESNO) == ui::IDYES) {
    // Empties the whole slot, including geometries beyond the count, and its texture values with
    // it, so no half of the rejected reading stays behind.
    s = {};
    core::SlotTextureValues[slot] = {};
    ShowStatus(0);
    return 1;
  }
  // Raises just the offending values: -0.2 becomes 0.01, while 12.5 stays as it is.
  for (int g = 0; g < geometries; ++g)
    for (int w = 0; w < 31; ++w)
      if (s[g][w] <= 0.0) s[g][w] = 0.01;
  return -1;
}

// Clears the averaged result, the measurement buffer and the slot selection together, so a later
// averaging cannot pick up old readings. The panels are redrawn after the data is gone. The chosen
// reading number is kept.
void CZQMeasureDlgWpx::OnDataClear() {
  if (MessageBox(kAskClear.Current(), {}, platform::prompt::MB_YESNO) != ui::IDYES) return;
  for (auto& curve : core::MeasurementResult.Spectra) curve.fill(0.0);
  core::ClearMeasurementBuffer();
  std::fill(std::begin(core::WpxSlotSelected), std::end(core::WpxSlotSelected), 0);
  RepaintPanels();
  if (auto dc = GetDC()) DrawInstrumentPicture(*dc, kCompactWpxPicture);
  ShowStatus(1);
  // The "Data Cleared" text lasts until the next paint, which then shows an empty status panel.
  last_status_ = 0;
}

int CZQMeasureDlgWpx::TopReadingNumber() const { return kTopNumber; }

void CZQMeasureDlgWpx::ShowReadingNumber() {
  if (auto dc = GetDC()) DrawReadingNumber(*dc);
}

void CZQMeasureDlgWpx::ListInstrumentReadings() {
  const int model = core::CurrentInstrumentModel;
  if (BykMacModel(model)) {
    MessageBox(kNotOnTri.Current());
    return;
  }
  if (!BykXmlModel(model)) return;
  // The listing marks no slot and averages nothing: a cancelled pick would otherwise hand back
  // as measured whatever slot 0 held. Slot 0 is taken once the picked reading is read.
  const int number = PickStoredReading(std::min(core::MeasureConditions.GeometryCount, 6));
  // A number of 0 or less means no reading was picked, and the data stays as it is.
  if (number > 0) {
    ShowStatus(2);
    // A failed read leaves slot 0 as it was: an earlier reading there is not this one.
    if (instruments::MeasureBykXml(0, number) < 0 || core::MeasurementBuffer.Slots[0][0][0] == 0.0) {
      MessageBox(kNoMeasuringDataText);
    } else {
      // The slot is marked as filled before the averaging, and only after the read has proved
      // good.
      core::DataReady = 1;
      core::MeasurementBuffer.SlotFilled[0].store(1);
      edition().slot_flags[0] = 1;
      AverageReadings();
      if (TakesImageStores(model))
        TakeMteImages();
      else
        ShowStatus(0);
    }
  }
  RepaintPanels();
}

// A list record replaces the result without touching the instrument. A loaded index of -1 means
// there is no record to take images from. The whole window is invalidated because RepaintPanels
// does not cover the images in the status panel.
void CZQMeasureDlgWpx::LoadFromMeasuredDataList() {
  if (!TakeFromMeasuredList(1)) return;
  if (core::MeasureListLoaded != -1)
    images_.TakeFromRecord(core::MeasureListLoaded, core::MeasureConditions.MeasureType);
  Invalidate();
}

void CZQMeasureDlgWpx::OnInstrumentChanged() {
  if (!TakeModelChoice(kCompactWpxModelCombo)) return;
  if (auto dc = GetDC()) DrawInstrumentPicture(*dc, kCompactWpxPicture);
}

// Kind 0 stores a target and kind 1 a trial. Overwriting is asked about when the current work's
// target has a nonzero first value, or when the current step's TrialKind is 2. The range checks
// stand before the table lookups so that an index of -1 is never used. Answering anything but Yes
// returns before the base handler, with nothing written.
void CZQMeasureDlgWpx::OnOK() {
  const int kind = core::MeasurementResult.ViewerArgs[0];
  const bool work = core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount;
  const int step = core::CurrentHistoryStep;
  const bool over_target = kind == 0 && work && core::WorkTable[core::CurrentWork].TargetSpectra[0][0] != 0.0;
  const bool over_trial =
      kind == 1 && step >= 0 && step < core::kHistorySteps && core::HistoryTable[step].TrialKind == 2;
  if ((over_target || over_trial) && !kAskOverwrite.Spoken().empty()) {
    if (MessageBox(kAskOverwrite.Spoken(), {}, platform::prompt::MB_YESNO) != ui::IDYES) return;
  }
  // A trial measured before there is a trial becomes the first one: its images go there.
  const bool first_trial = kind == 1 && step == -1;
  // The step is moved to 0 just for the image write and put back to -1 before the base handler
  // runs, so that handler still sees that no trial exists.
  if (first_trial) core::CurrentHistoryStep = 0;
  images_.WriteOnAccept(core::MeasureConditions.MeasureType, core::CurrentInstrumentModel);
  if (first_trial) core::CurrentHistoryStep = -1;
  CompactMeasureDialog::OnOK();
}

const ui::MessageMap* CZQMeasureDlgWpx::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQMeasureDlgWpx>;
  // Built once, on the first call, and chained to the base map. Commands not listed here, such as
  // the pager buttons, go on to that map.
  static const ui::MessageMap map(CompactMeasureDialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQMeasureDlgWpx::OnPaint),
                                      M::Mouse(ui::WM_LBUTTONUP, &CZQMeasureDlgWpx::OnLButtonUp),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &CZQMeasureDlgWpx::OnLButtonDblClk),
                                      M::Clicked(kCompactWpxLoad, &CZQMeasureDlgWpx::LoadNumberedReading),
                                      M::Clicked(kCompactWpxClear, &CZQMeasureDlgWpx::OnDataClear),
                                      M::Clicked(kCompactWpxList, &CZQMeasureDlgWpx::ListInstrumentReadings),
                                      M::Clicked(kCompactWpxMeasuredList, &CZQMeasureDlgWpx::LoadFromMeasuredDataList),
                                      M::SelChange(kCompactWpxModelCombo, &CZQMeasureDlgWpx::OnInstrumentChanged),
                                  });
  return &map;
}

int RunCompactMeasureWeighing() {
  CZQMeasureDlgWpx dialog;
  return dialog.DoModal();
}

}  // namespace gui::readings
