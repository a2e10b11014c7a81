/*
 * Averages the readings loaded from a hand-held instrument into core::MeasurementResult and paints
 * the slots, the result and the window's picture face. The constructor picks an edition record by
 * instrument family, and AverageReadings, OnOK and OnCancel take their tables and options from it,
 * so a derived window adds its own layout and commands. The slots, the result, the measuring
 * conditions and the current model are globals, not members. RETURN empties the slots and the
 * result's spectra, while OK leaves them for whoever opened the window.
 */
#include "gui/readings/compact_measure_core.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <utility>
#include <vector>

#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/compact_measure_state.h"
#include "core/data/state/instrument_memory.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/work_tables.h"
#include "database/exchange/measurement_csv.h"
#include "gui/graphs/instrument_pictures.h"
#include "gui/readings/measure_data_dialog.h"
#include "instruments/byk_micro_tri.h"
#include "instruments/direct_measure.h"
#include "instruments/instrument_models.h"

namespace gui::readings {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

// A value equal to a step stays on it: 50 gives 50, while 50.1 goes on to 80. The lower bound is
// exclusive, so 0 matches no step and falls through to 400.
double GraphScale(double m) {
  static constexpr double kSteps[] = {0, 10, 20, 30, 40, 50, 80, 100, 120, 150, 200, 250, 300, 350, 400};
  for (int f = 0; f < 14; ++f)
    if (kSteps[f] < m && m <= kSteps[f + 1]) return kSteps[f + 1];
  return 400;
}

namespace {

// Decides which geometries Curves draws. With seven measured geometries and no five-angle layout
// these are 0, 2, 4, 5 and 6.
bool GraphGeometry(const SpectrumGraphStyle& style, int g) {
  if (style.five_angle_columns) return g >= 1 && g <= 5;
  return g < std::clamp(core::MeasureConditions.GeometryCount, 0, 10) && g != 1 && g != 3;
}

int GraphBands(const SpectrumGraphStyle& style) {
  return style.five_angle_columns ? 31 : std::clamp(core::MeasureConditions.BandCount, 1, 31);
}

void Curves(gfx::Canvas& dc, const core::AngleSpectra& s, const SpectrumGraphStyle& style, double scale) {
  const int bands = GraphBands(style);
  for (int g = 0; g < 10; ++g) {
    if (!GraphGeometry(style, g)) continue;
    for (int k = 0; k + 1 < bands; ++k) {
      // Spectra hold reflectance as a fraction, and 25000 / scale puts the scale value at height
      // 250: 0.2 on a scale of 40 percent gives 0.2 * 25000 / 40 = 125, half way up.
      dc.MoveTo(style.band_step * k, static_cast<int>(s[g][k] * 25000 / scale));
      dc.LineTo(style.band_step * (k + 1), static_cast<int>(s[g][k + 1] * 25000 / scale));
    }
  }
}

}  // namespace

// The result takes no part in the maximum, so a result painted with no slot filled is drawn at the
// scale 400.
double SpectrumGraphScale(const SpectrumGraphStyle& style) {
  double m = 0.0;
  const int bands = GraphBands(style);
  for (int j = 0; j < core::kMeasurementSlots; ++j) {
    if (core::MeasurementBuffer.SlotFilled[j].load() <= 0) continue;
    for (int g = 0; g < 10; ++g)
      if (style.five_angle_columns ? (g >= 1 && g <= 5) : g < std::clamp(core::MeasureConditions.GeometryCount, 0, 10))
        for (int w = 0; w < bands; ++w) m = std::max(m, core::MeasurementBuffer.Slots[j][g][w] * 100.0);
  }
  return GraphScale(m);
}

void PaintSpectrumGraph(gfx::Canvas& dc, const gfx::Rect& frame, const SpectrumGraphStyle& style) {
  // The matching RestoreDC at the end gives the caller its mapping, pen and text settings back.
  // The background is filled before the mapping changes, while the frame's numbers still fit the
  // canvas.
  dc.SaveDC();
  dc.FillSolidRect(frame, gfx::RGB(0, 0, 0));
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(style.logical_width, style.logical_height);
  // The negative viewport height makes logical y grow upwards, with 0 as the base line and 250 as
  // the top of the graph.
  dc.SetViewportExt(frame.Width(), -frame.Height());
  dc.SetViewportOrg(frame.left + static_cast<int>(frame.Width() * style.origin_x),
                    frame.top + static_cast<int>(frame.Height() * style.origin_y));
  dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(50, 50, 200)});
  for (int k = 1; k <= style.grid_x_lines; ++k) {
    dc.MoveTo(style.grid_x_step * k, 0);
    dc.LineTo(style.grid_x_step * k, 250);
  }
  // Nine lines, each a tenth of the scale apart: on a scale of 40 percent they lie 4 percent from
  // one another.
  for (int y = 25; y <= 225; y += 25) {
    dc.MoveTo(0, y);
    dc.LineTo(style.grid_width, y);
  }
  const double scale = SpectrumGraphScale(style);
  dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(150, 150, 150)});
  for (int j = 0; j < core::kMeasurementSlots; ++j)
    if (core::MeasurementBuffer.SlotFilled[j].load() > 0) Curves(dc, core::MeasurementBuffer.Slots[j], style, scale);
  // A first value of exactly zero stands for no result, which is what OnCancel leaves behind. The
  // result is drawn after the slots so that its yellow curves lie on top of the grey ones.
  if (core::MeasurementResult.Spectra[0][0] != 0.0) {
    dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(220, 220, 0)});
    Curves(dc, core::MeasurementResult.Spectra, style, scale);
  }
  dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(0, 255, 255)});
  const gfx::Point frame_line[] = {{0, 0}, {0, 250}, {style.grid_width, 250}, {style.grid_width, 0}, {0, 0}};
  dc.Polyline(frame_line);
  char label[32];
  std::snprintf(label, sizeof label, "SCALE:%4.1f", scale);
  dc.SetTextColor(gfx::RGB(255, 0, 255));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::OPAQUE);
  dc.TextOut(0, style.label_y, label);
  dc.RestoreDC(-1);
}

// The canvas keeps this mapping afterwards, so the caller brackets the call with SaveDC and
// RestoreDC and draws anything placed in pixels before it.
void MapPanel(gfx::Canvas& dc, const gfx::Rect& r, int width, int height, double origin_y) {
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(width, height);
  dc.SetViewportExt(r.Width(), -r.Height());
  dc.SetViewportOrg(r.left, r.top + static_cast<int>(r.Height() * origin_y));
}

bool WriteMeasurementExport() {
  char title[64];
  // CurrentWork counts from 0 and the title from 1: work 0 is written as 001.
  std::snprintf(title, sizeof title, "RDM Pelindra Export Data TGNo.:%03d", core::CurrentWork + 1);
  const std::array<double, 10> texture{};
  return database::ExportGonioCsv(core::MeasurementResult.Spectra, texture, database::kMeasuredSample, title,
                                  kMeasurementCsvPath);
}

namespace {

// Each edition's slot flags and deviation table; the eight-language and the tablet windows
// share theirs. The tablet window's mean leaves the result's texture values as they were.
CompactMeasureDialog::Edition EditionOf(instruments::MemoryFamily family) {
  using F = instruments::MemoryFamily;
  // The flag and deviation pointers lead to global tables, so windows of one family work on the
  // same flags, and kQt and kWpx also share a deviation table. The values stand in the order of
  // Edition's fields.
  switch (family) {
    case F::kQt:
      return {F::kQt, core::MeasurementSlotSelected, &core::QtDeviationTable[0][0], 10, false, false, false, true};
    case F::kWpx:
      return {F::kWpx, core::WpxSlotSelected, &core::QtDeviationTable[0][0], 10, false, false, true, true};
    case F::kRd:
      return {F::kRd, core::RdSlotSelected, &core::RdDeviationTable[0][0], 5, true, true, false, true};
    case F::kByk3:
    case F::kTouch:  // the touch screens have no window of this kind
      break;
  }
  return {F::kByk3, core::RdSlotSelected, &core::RdDeviationTable[0][0], 5, true, true, true, false};
}

}  // namespace

CompactMeasureDialog::CompactMeasureDialog(const ui::DialogTemplate& dialog_template, instruments::MemoryFamily family,
                                           ui::Window parent)
    : Dialog(dialog_template, parent), edition_(EditionOf(family)) {
  // The calibration mode is kept per family outside the window, so each new window sets it back to
  // 0.
  instruments::CalibrationModeOf(family) = 0;
}

// The XML routines open their connection on demand and leave it open.
CompactMeasureDialog::~CompactMeasureDialog() { CloseXmlConnection(); }

// The model current at the time of the call decides. In editions with close_xml_on_end this runs
// at OK or RETURN and again in the destructor.
void CompactMeasureDialog::CloseXmlConnection() {
  if (BykXmlModel(core::CurrentInstrumentModel)) instruments::BykXmlConnection(1);
}

// Position -1 appends, so an entry's index equals its model number, and TakeModelChoice depends on
// that. A current model beyond the listed ones leaves the box without a selection.
void CompactMeasureDialog::FillModelCombo(int id, int choices) {
  ui::ComboBox combo = GetDlgItem<ui::ComboBox>(id);
  for (int m = 0; m < choices; ++m) combo.InsertString(-1, instruments::InstrumentModelName(m));
  combo.SetCurSel(core::CurrentInstrumentModel < choices ? core::CurrentInstrumentModel : -1);
}

bool CompactMeasureDialog::TakeModelChoice(int id) {
  const int sel = GetDlgItem<ui::ComboBox>(id).GetCurSel();
  if (sel < 0) return false;
  core::CurrentInstrumentModel = sel;
  core::AccessSettingsFile(core::kSettingsWriteData);
  return true;
}

// Flags are set here but not cleared, so those beyond flagged_slots keep their values;
// flagged_slots must not exceed the family's flag table. If the list is cancelled, this method
// marks no slot and averages nothing.
bool CompactMeasureDialog::TakeFromMeasuredList(int flagged_slots) {
  core::MeasureListLoaded = -1;
  CMeasureData list;
  if (list.DoModal() != ui::IDOK) return false;
  core::MeasurementBuffer.SlotFilled[0].store(1);
  for (int s = 0; s < flagged_slots; ++s) edition_.slot_flags[s] = 1;
  AverageReadings();
  return true;
}

int CompactMeasureDialog::TopReadingNumber() const { return core::CurrentEdition().last_reading_number; }

// The number stops at 0 here and at TopReadingNumber in OnNextNumber; it does not wrap round.
// ShowReadingNumber is empty in this class, so an edition that displays the number overrides it.
void CompactMeasureDialog::OnPreviousNumber() {
  if (core::RdReadingNumber > 0) --core::RdReadingNumber;
  ShowReadingNumber();
}

void CompactMeasureDialog::OnLastNumber() {
  core::RdReadingNumber = 0;
  ShowReadingNumber();
}

void CompactMeasureDialog::OnNextNumber() {
  if (core::RdReadingNumber < TopReadingNumber()) ++core::RdReadingNumber;
  ShowReadingNumber();
}

// A derived window gets the number buttons by naming this map as the base of its own; one that
// chains straight to Dialog's map goes without them.
const ui::MessageMap* CompactMeasureDialog::GetThisMessageMap() {
  using M = ui::MessageMapOf<CompactMeasureDialog>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Clicked(kCompactPreviousNumber, &CompactMeasureDialog::OnPreviousNumber),
                                      M::Clicked(kCompactLastNumber, &CompactMeasureDialog::OnLastNumber),
                                      M::Clicked(kCompactNextNumber, &CompactMeasureDialog::OnNextNumber),
                                  });
  return &map;
}

void CompactMeasureDialog::PaintResultFlake(int id, graphs::FlakeImageLayout layout) {
  const ui::Window frame = GetDlgItem(id);
  layout.target = frame.GetClientRect();
  // The clamp keeps the span below within the ten geometries and turns a negative count into an
  // empty span.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  core::ColourTriple xyz[10]{};
  graphs::PaintFlakeImage(
      frame, layout, std::span<const core::Spectrum31>(core::MeasurementResult.Spectra.data(), geometries), xyz, 0, 0);
}

void CompactMeasureDialog::DrawInstrumentPicture(gfx::Canvas& dc, int id) {
  const gfx::Rect r = FrameRect(id);
  // Filled before the model check, so that changing to a model without a picture wipes the
  // previous one.
  dc.FillSolidRect(r, gfx::RGB(255, 255, 255));
  const int model = core::CurrentInstrumentModel;
  if (!instruments::PicturedInCompactDialogs(model)) return;
  graphs::RegisterInstrumentPictures();
  dc.SaveDC();
  // Clip rectangles are given in logical units, so this comes before the origin moves; afterwards
  // the same numbers would mean another place.
  dc.IntersectClipRect(r);
  dc.SetViewportOrg(r.left, r.top);
  graphs::PaintInstrumentPicture(dc, {r.Width(), r.Height()}, model, false);
  dc.RestoreDC(-1);
}

int CompactMeasureDialog::MeasureOrCalibrate(int argument) {
  return instruments::MeasureOrCalibrate(edition_.family, argument);
}

// The farthest of four readings is left out only where both the edition and the current model ask
// for it. An edition without average_textures passes a null pointer in place of the slot textures.
void CompactMeasureDialog::AverageReadings() {
  const core::MeasureConditionsRecord& mc = core::MeasureConditions;
  instruments::AverageReadings(
      {.geometries = mc.GeometryCount,
       .bands = edition_.calculation_bands ? mc.BandCount : mc.InstrumentBandCount,
       .slot_flags = edition_.slot_flags,
       .slot_textures = edition_.average_textures ? core::SlotTextureValues : nullptr,
       .deviations = edition_.deviations,
       .deviation_columns = edition_.deviation_columns,
       .reject_farthest_of_four =
           edition_.rejects_farthest && instruments::RejectsFarthestOfFour(core::CurrentInstrumentModel)});
}

void CompactMeasureDialog::OnOK() {
  if (edition_.close_xml_on_end) CloseXmlConnection();
  EndDialog(ui::IDOK);
}

void CompactMeasureDialog::OnCancel() {
  if (edition_.close_xml_on_end) CloseXmlConnection();
  for (auto& curve : core::MeasurementResult.Spectra) curve.fill(0.0);
  core::ClearMeasurementBuffer();
  EndDialog(ui::IDCANCEL);
}

gfx::Rect CompactMeasureDialog::FrameRect(int id) const {
  const ui::Window frame = GetDlgItem(id);
  gfx::Rect r = frame.GetWindowRect();
  ScreenToClient(&r);
  return r;
}

void CompactMeasureDialog::LoadFace(const std::string& path) {
  face_.Load(path);
  drawn_face_ = false;
}

void CompactMeasureDialog::SetDrawnFace(gfx::Image image) {
  face_.Set(std::move(image));
  drawn_face_ = true;
}

void CompactMeasureDialog::RedrawDrawnCommands(gfx::Canvas& dc, const gfx::Rect& covered,
                                               std::span<const ClickArea> areas) const {
  if (!drawn_face_) return;
  for (const ClickArea& area : areas) {
    const ClickRect& a = area.rect;
    // ClickRect includes its right and bottom edges while `covered` excludes them, hence the
    // different comparisons and the 1 added to the strip's size: an area from 40 to 141 is 102
    // pixels wide.
    if (a.right < covered.left || a.left >= covered.right || a.bottom < covered.top || a.top >= covered.bottom)
      continue;
    if (area.guard && !area.guard()) continue;
    face_.DrawStrip(dc, a.left, a.top, a.right - a.left + 1, a.bottom - a.top + 1);
  }
}

// A guard is asked when the image is made, so a later change of its answer does not show until the
// face is made again.
gfx::Image DrawnCommandFace(int width, int height, std::string_view title, std::span<const ClickArea> areas) {
  std::vector<DrawnButton> buttons;
  for (const ClickArea& area : areas) {
    if (area.caption.empty() || (area.guard && !area.guard())) continue;
    const gfx::Color fill = area.action == ui::IDOK       ? gfx::RGB(60, 140, 80)
                            : area.action == ui::IDCANCEL ? gfx::RGB(150, 80, 70)
                                                          : gfx::RGB(70, 110, 150);
    buttons.push_back({area.rect, area.caption, fill});
  }
  return DrawnFace(width, height, title, buttons);
}

// Areas without a caption count too, with 8 pixels kept beyond the outermost edge: a right edge of
// 873 asks for a client width of 881. The window can grow here but not shrink. SetWindowPos takes
// the outer size, so the client's increase is added to it and the borders keep their width.
gfx::Rect CompactMeasureDialog::GrowToHold(std::span<const ClickArea> areas) {
  const gfx::Rect client = GetClientRect();
  int right = client.right, bottom = client.bottom;
  for (const ClickArea& area : areas) {
    right = std::max(right, area.rect.right + 8);
    bottom = std::max(bottom, area.rect.bottom + 8);
  }
  if (right == client.right && bottom == client.bottom) return client;
  const gfx::Rect outer = GetWindowRect();
  SetWindowPos(ui::ZOrder::kTop, 0, 0, outer.Width() + right - client.right, outer.Height() + bottom - client.bottom,
               ui::SWP_NOMOVE | ui::SWP_NOZORDER);
  CenterWindow();
  return GetClientRect();
}

void CompactMeasureDialog::DrawFace(gfx::Canvas& dc) { face_.Draw(dc); }

// Paints at once on a canvas of its own, outside OnPaint, to put the face back over something
// drawn there.
void CompactMeasureDialog::RedrawFaceStrip(int x, int y, int width, int height) {
  if (face_.image().IsNull()) return;
  if (auto dc = GetDC()) face_.DrawStrip(*dc, x, y, width, height);
}

}  // namespace gui::readings
