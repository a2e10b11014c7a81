/*
 * Extends the standard measurement window with a pane that shows one of eight views of the Vexa
 * record. View, zoom, pan and data set live in core as shared state: a handler changes them there
 * and then calls DrawVexaView, which picks the drawing routine from core::VexaView. SetVexaZoom
 * must run before panning, because it stores the pan limits that PanScroll uses. OnVexaDataRead
 * fills the record and the figures derived from it, then switches to view 0. Input not handled
 * here goes to the base class.
 */
#include "gui/measurement/vexa_measure_dialog.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <string>
#include <vector>

#include "appearance/appearance_export_record.h"
#include "core/data/records/path_helpers.h"
#include "core/data/records/vexa_folder_reader.h"
#include "core/data/records/vexa_primary.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vexa_view_state.h"
#include "gui/graphs/view3d_settings.h"
#include "gui/measurement/open.h"
#include "gui/measurement/vexa_views.h"
#include "instruments/device_ports.h"
#include "instruments/instrument_models.h"
#include "instruments/model_traits.h"
#include "instruments/reader_thread.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/data_exchange.h"

namespace gui::measurement {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using gfx::RGB;
using ui::ControlKind;

namespace {

constexpr std::uint32_t kPane = ui::SS_BLACKFRAME;
constexpr std::uint32_t kTab = ui::WS_TABSTOP;
constexpr int kModelsListed = 37;  // models 0..36
constexpr int kPaneX = 4, kPaneY = 284, kPaneSide = 400;

// The atomic load keeps a write from another thread from tearing the value. Relaxed order promises
// nothing about other state, so handlers that need one consistent model read it once into a local.
int Model() { return std::atomic_ref<std::int32_t>(core::CurrentInstrumentModel).load(std::memory_order_relaxed); }

const instruments::ModelTraits& Traits(int model) { return instruments::TraitsOf(model); }

// The view buttons in lamp order (views 0..7).
constexpr int kViewButtons[8] = {kVexaViewLIsm, kVexaViewLPrj,  kVexaViewL3d,      kVexaViewActDist,
                                 kVexaViewFreq, kVexaViewSpImg, kVexaViewPeakInfo, kVexaViewCalDist};
// Indexed by view number, so the order must match kViewButtons.
constexpr const char* kViewCaptions[8] = {"L* ISM", "L* PRJ",   "L* 3D",     "ACT. Dist.",
                                          "Freq.",  "Sp. Img.", "Peak Inf.", "CAL. Dist."};
constexpr const char* kZoomCaptions[6] = {"X1", "X2", "X4", "X8", "X16", "X32"};
// Lamps of views 0 to 5 start at 1745, but 1751 to 1756 are the zoom lamps, so views 6 and 7
// continue at 1757: view 7 gives 1757 + 7 - 6 = 1758.
int ViewLamp(int view) { return view < 6 ? kVexaViewLamp + view : kVexaPeakLamp + view - 6; }

// The measurement window's controls with the Vexa view pane below them and its buttons to the
// right of the pane.
const ui::DialogTemplate& Template() {
  // Both statics are built on the first call and live until the program ends, so the template
  // stays valid for each window made from it.
  static const std::vector<ui::ControlTemplate> controls = [] {
    std::vector<ui::ControlTemplate> c(CZQMeasureDlg::TemplateControls().begin(),
                                       CZQMeasureDlg::TemplateControls().end());
    const int right = kPaneX + kPaneSide + 14;
    // Controls are found by id, not by position, so the order of the base template may change. An
    // id that is absent there is passed over without an error.
    for (auto& t : c) {
      if (t.id == kMeasureFile) t.text = "Data File";
      if (t.id == kMeasureCopy) {
        t.text = "Copy from Targ./Trial";
        t.x = 418, t.cx = 90;  // its longer caption takes the room left of OK
      }
      if (t.id == kMeasureMemoryDataLoad) t.text = "Data Load from Memory";
      if (t.id == kMeasureImagePane) {
        t.x = kPaneX, t.y = kPaneY, t.cx = kPaneSide, t.cy = kPaneSide;
      }
      for (int v = 0; v < 8; ++v)
        if (t.id == kViewButtons[v]) {
          t.text = kViewCaptions[v];
          // One row per view in steps of 16 units: view 3 lies at y = 284 + 48 = 332, right of the
          // pane at x = 4 + 400 + 14 = 418.
          t.x = right, t.y = kPaneY + 16 * v, t.cx = 60, t.cy = 14;
        }
    }
    // Views 6 and 7 get new buttons; the other six are taken from the base template by the loop
    // above.
    for (int v = 6; v < 8; ++v)
      c.push_back({kViewButtons[v], ControlKind::kButton, kViewCaptions[v], right, kPaneY + 16 * v, 60, 14, kTab});
    for (int v = 0; v < 8; ++v)
      c.push_back({ViewLamp(v), ControlKind::kFrame, "", right + 62, kPaneY + 16 * v + 4, 6, 6, kPane});
    for (int z = 0; z < 6; ++z) {
      c.push_back({kVexaZoomX1 + z, ControlKind::kButton, kZoomCaptions[z], right + 80, kPaneY + 16 * z, 30, 14, kTab});
      c.push_back({kVexaZoomLamp + z, ControlKind::kFrame, "", right + 112, kPaneY + 16 * z + 4, 6, 6, kPane});
    }
    // The height of 80 includes the opened list, not just the closed box.
    c.push_back({kVexaDataSetCombo, ControlKind::kComboBox, "", right, kPaneY + 140, 60, 80,
                 ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL | kTab});
    c.push_back({kVexaDataRead, ControlKind::kButton, "Vexa Data Read", right, kPaneY + 160, 80, 16, kTab});
    c.push_back({kVexaPanBarX, ControlKind::kScrollBar, "", kPaneX, kPaneY + kPaneSide + 2, kPaneSide, 8});
    c.push_back(
        {kVexaPanBarY, ControlKind::kScrollBar, "", kPaneX + kPaneSide + 2, kPaneY, 8, kPaneSide, ui::SBS_VERT});
    return c;
  }();
  static const ui::DialogTemplate t{kVexaDialogId,
                                    "Vexa Measure",
                                    660,
                                    kPaneY + kPaneSide + 14,
                                    "MS Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

gfx::Size ClientSize(const ui::Window& w) {
  const gfx::Rect r = w.GetClientRect();
  return {r.Width(), r.Height()};
}

}  // namespace

bool InVexaReaderThreadSet(int model) { return Traits(model).vexa_reader; }

// Both windows are constructed, but just the one chosen by the installation variant is run; its
// dialog result is returned.
int RunMeasurementWindow(ui::Window parent) {
  constexpr int kVexaInstallation = 20;
  CZQMeasureDlg standard(parent);
  CZQMeasureDlgMarrett vexa(parent);
  return core::DeltaEVariant == kVexaInstallation ? vexa.DoModal() : standard.DoModal();
}

// The flags are set here because DoModal, and with it OnInitDialog, can run only after
// construction.
CZQMeasureDlgMarrett::CZQMeasureDlgMarrett(ui::Window parent) : CZQMeasureDlg(Template(), parent) {
  stores_instrument_images_ = false;
  vexa_window_ = true;
}

// Binds the pan bars and the data-set combo. OnInitDialog and SetVexaZoom use these members, so
// the exchange must have run before them.
void CZQMeasureDlgMarrett::DoDataExchange(ui::DataExchange& dx) {
  CZQMeasureDlg::DoDataExchange(dx);
  ui::DDX_Control(dx, kVexaPanBarX, pan_bar_x_);
  ui::DDX_Control(dx, kVexaPanBarY, pan_bar_y_);
  ui::DDX_Control(dx, kVexaDataSetCombo, data_set_combo_);
}

bool CZQMeasureDlgMarrett::OnInitDialog() {
  // The Spectra2 views belong to the other window: this one leaves their state alone.
  const auto spectral_view_mode = core::SpectralViewMode;
  const auto finder_clear = core::FinderClearRequest;
  CZQMeasureDlg::OnInitDialog();
  // Put back straight after the base initialisation, before any drawing of this window can read
  // them.
  core::SpectralViewMode = spectral_view_mode;
  core::FinderClearRequest = finder_clear;
  // SetVexaZoom below derives the bar ranges from these sizes, so they must be set first.
  core::PictureWidth = core::PictureHeight = 600;

  auto combo = GetDlgItem<ui::ComboBox>(kMeasureInstrumentCombo);
  // The list is refilled so that its index equals the model number. A current model of 37 or above
  // has no entry and leaves nothing selected.
  combo.ResetContent();
  for (int m = 0; m < kModelsListed; ++m) combo.AddString(instruments::InstrumentModelName(m));
  combo.SetCurSel(Model() < kModelsListed ? Model() : -1);

  ApplyVexaInstrumentControls();
  // Applies the zoom level kept from an earlier window; the pan starts again from the middle.
  SetVexaZoom(core::VexaZoomLevel);

  // Unlike the zoom, the view and the data set start afresh each time: sample images, first set.
  core::VexaView = 5;
  core::VexaDataSet = 0;
  data_set_combo_.ResetContent();
  for (const char* entry : {"100", "50", "25", "12"}) data_set_combo_.AddString(entry);
  data_set_combo_.SetCurSel(core::VexaDataSet);
  // Counts left from an earlier window are dropped; DrawLProjectionView counts anew whenever it
  // draws.
  std::memset(core::LProjectionHistogram, 0, sizeof core::LProjectionHistogram);
  ApplyViewPreset(0);  // the view controls start on the measurement graph
  return true;
}

void CZQMeasureDlgMarrett::ApplyVexaInstrumentControls() { ApplyControls(Traits(Model()).vexa_controls); }

// The Vexa control set is applied after the base handler, so it has the last word on what is
// enabled.
void CZQMeasureDlgMarrett::OnVexaInstrumentChange() {
  CZQMeasureDlg::OnInstrumentChange();
  ApplyVexaInstrumentControls();
}

// For two kinds of slot press the button only repaints the window and never reaches the base
// handler. The other kinds run it, and models with kBykMacPictures then get the view pane drawn
// again.
void CZQMeasureDlgMarrett::OnVexaSlotButton(int id) {
  const int model = Model();
  if (const auto press = Traits(model).press;
      press == instruments::SlotPress::kSpectra2 || press == instruments::SlotPress::kCm36dg) {
    OnPaint();
    return;
  }
  CZQMeasureDlg::OnSlotButton(id);
  if (Traits(model).images == instruments::InstrumentImages::kBykMacPictures) DrawVexaView();
}

// Just two kinds of data load go on to the base class. With any other kind the button refreshes
// the panels from the present state and sets the slot buttons.
void CZQMeasureDlgMarrett::OnVexaDataLoad() {
  // The BYK XML models' stored readings are not offered here.
  if (const auto load = Traits(Model()).data_load;
      load == instruments::DataLoad::kSerialDownload || load == instruments::DataLoad::kBykMacResult) {
    CZQMeasureDlg::OnDataLoad();
    return;
  }
  DrawSlotPanel();
  DrawValuesPanel();
  RedrawGraph();
  DrawSpectralPanel();
  EnableSlotButtons(3);
}

void CZQMeasureDlgMarrett::OnVexaCalibration() {
  // Toggles calibration: code 1 goes back to 0, and any other code becomes 1.
  core::DeviceOperationCode = core::DeviceOperationCode.load() == 1 ? 0 : 1;
  const bool entering = core::DeviceOperationCode.load() == 1;
  // During calibration the first two slot buttons stay usable and the rest are disabled; leaving
  // it enables all of them.
  for (int s = 0; s < core::kMeasurementSlots; ++s)
    GetDlgItem(kMeasureSlotButton1 + s).EnableWindow(s < 2 || !entering);
  GetDlgItem(kMeasureDataLoad).EnableWindow(false);
  if (entering && instruments::TraitsOf(Model()).family == instruments::ModelFamily::kCm3600d)
    MessageBox("Zero Calibration 1st.\r\nWhite Calibration 2nd.", "",
               platform::prompt::MB_OK | platform::prompt::MB_ICONINFORMATION);
  DrawSlotPanel();
}

void CZQMeasureDlgMarrett::OnPaint() {
  // Constructing the PaintDC validates the window, without which the paint message would keep
  // coming back. The panels draw through their own controls instead of through `paint`.
  ui::PaintDC paint(*this);
  DrawInstrumentPicture();
  DrawSpectralPanel();
  DrawSlotPanel();
  DrawValuesPanel();
  RedrawGraph();
  DrawVexaView();
  DrawAnalysisPanel();
  DrawSelectorLamps();
  DrawVexaLamps();
}

// Repaints the whole pane from core's state. The view routines read data set, zoom and pan
// themselves, so a caller changes those first and then calls this.
void CZQMeasureDlgMarrett::DrawVexaView() {
  ui::Window pane = GetDlgItem(kMeasureImagePane);
  const gfx::Size size = ClientSize(pane);
  ui::ClientDC dc(pane);
  switch (core::VexaView) {
    case 0:
      DrawLImageView(dc, size);
      break;
    case 1:
      DrawLProjectionView(dc, size);
      break;
    case 2:
      DrawL3dView(dc, size);
      break;
    case 3:
      DrawActDistributionView(dc, size);
      break;
    case 4:
      DrawFrequencyView(dc, size);
      break;
    // Whatever the instrument model: this view is the sample images only.
    case 5:
      DrawSampleImages(dc, kVexaSampleImages);
      break;
    case 6:
      DrawPeakProfileView(dc, size);
      break;
    case 7:
      DrawCalDistributionView(dc, size);
      break;
    default:
      dc.FillSolidRect(gfx::Rect{0, 0, size.cx, size.cy}, RGB(0, 0, 0));
      break;
  }
}

void CZQMeasureDlgMarrett::DrawVexaLamps() {
  // The view lamps light yellow, the zoom lamps cyan; with no match a group is all black.
  auto light = [&](int id, bool lit, gfx::Color colour) {
    ui::Window lamp = GetDlgItem(id);
    ui::ClientDC dc(lamp);
    dc.FillSolidRect(lamp.GetClientRect(), lit ? colour : RGB(0, 0, 0));
  };
  for (int v = 0; v < 8; ++v) light(ViewLamp(v), v == core::VexaView, RGB(255, 255, 0));
  for (int z = 0; z < 6; ++z) light(kVexaZoomLamp + z, z == core::VexaZoomLevel, RGB(0, 255, 255));
}

void CZQMeasureDlgMarrett::SetVexaZoom(int level) {
  core::VexaZoomLevel = std::clamp(level, 0, core::kVexaZoomLevels - 1);
  // A pan offset fits only the range of the level it was made for, so each zoom change returns to
  // the middle.
  core::VexaPanX = core::VexaPanY = 0;
  const gfx::Size size = ClientSize(GetDlgItem(kMeasureImagePane));
  auto apply = [&](ui::ScrollBar& bar, int picture, int client, std::int32_t& max) {
    const VexaPanBar b = VexaPanBarAt(core::VexaZoomLevel, picture, client);
    ui::ScrollInfo info;
    info.fMask = ui::SIF_ALL;
    info.nMin = 0;
    // With a 600-pixel picture in an 800-pixel pane at level 2, the page is 201, so the largest
    // position the bar can reach is 599 - 201 + 1 = 399, the same as b.max.
    info.nMax = picture - 1;
    info.nPage = static_cast<unsigned>(b.page);
    info.nPos = b.position;
    bar.SetScrollInfo(info);
    // Kept in core because PanScroll needs the limit later to turn a bar position into a pan
    // offset.
    max = b.max;
  };
  apply(pan_bar_x_, core::PictureWidth, size.cx, core::VexaPanMaxX);
  apply(pan_bar_y_, core::PictureHeight, size.cy, core::VexaPanMaxY);
  DrawSelectorLamps();
  DrawVexaLamps();
  DrawVexaView();
}

void CZQMeasureDlgMarrett::OnViewButton(int id) {
  // An id that is not in kViewButtons leaves the view as it was.
  for (int v = 0; v < 8; ++v)
    if (kViewButtons[v] == id) core::VexaView = static_cast<std::int16_t>(v);
  DrawSelectorLamps();
  DrawVexaLamps();
  // The L* 3D view and the sample images (the measurement graph) start from their oblique view.
  if (core::VexaView == 2 || core::VexaView == 5) ApplyViewPreset(0);
  DrawVexaView();
}

// The six ids are consecutive, so the difference is the level: 2083 - 2080 = 3, which is X8.
void CZQMeasureDlgMarrett::OnZoomButton(int id) { SetVexaZoom(id - kVexaZoomX1); }

void CZQMeasureDlgMarrett::OnDataSetChange() {
  const int selected = data_set_combo_.GetCurSel();
  // A combo without a selection reports -1; that, and an index beyond the record's slots, keeps
  // the present data set.
  if (selected < 0 || selected >= core::vexa::kSlots) return;
  core::VexaDataSet = selected;
  DrawVexaView();
}

void CZQMeasureDlgMarrett::OnVexaDataRead() {
  // Cleared before the folder is chosen, so the old record is gone even if the user cancels. The
  // early returns do not repaint the pane.
  std::memset(core::VexaPrimaryRecord, 0, sizeof core::VexaPrimaryRecord);
  const std::string folder = core::BrowseForFolder("Please choose folder to read measure data", "", true);
  if (folder.empty()) {
    MessageBox("Empty Folder.", "", platform::prompt::MB_OK);
    return;
  }
  if (core::ReadVexaResultFolder(folder) != core::VexaFolderResult::kRead) return;
  char name[64] = {};
  std::memcpy(name, core::MeasurementResult.Texts[0], sizeof name);
  const char comment[256] = {};
  // Needs the result just read and must come before drawing, because views 2, 6 and 7 take data
  // from core::AppearanceExportRecord.
  appearance::BuildAppearanceExportRecord(name, comment, core::MeasurementResult.Spectra,
                                          core::MeasurementResult.TextureValues);
  core::VexaView = 0;
  DrawSelectorLamps();
  DrawVexaLamps();
  DrawVexaView();
}

// Turns a scroll event into a pan offset and repaints. `pan` refers to core's state, so the views
// see the new offset at once.
void CZQMeasureDlgMarrett::PanScroll(ui::ScrollBar& bar, int code, int pos, int max, std::int32_t& pan) {
  // The end of a scroll, or any code that moves nothing, leaves the pan as it is.
  if (code < ui::SB_LINELEFT || code > ui::SB_RIGHT) return;
  const int position = graphs::StepScrollPosition(bar.GetScrollPos(), code, pos, std::max(max, 0));
  bar.SetScrollPos(position);
  // The offset counts picture pixels from the middle, positive towards the right or bottom. With
  // max = 399, position 0 gives 199 and position 399 gives 199 - 399 = -200.
  pan = max / 2 - position;
  DrawVexaView();
}

void CZQMeasureDlgMarrett::OnPanHScroll(int code, int pos, ui::ScrollBar bar) {
  // Only the bar beside the view pane pans the picture; other bars are the base window's business.
  if (bar == pan_bar_x_)
    PanScroll(pan_bar_x_, code, pos, core::VexaPanMaxX, core::VexaPanX);
  else
    CZQMeasureDlg::OnHScroll(code, pos, bar);
}

void CZQMeasureDlgMarrett::OnPanVScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar == pan_bar_y_)
    PanScroll(pan_bar_y_, code, pos, core::VexaPanMaxY, core::VexaPanY);
  else
    CZQMeasureDlg::OnVScroll(code, pos, bar);
}

const ui::MessageMap* CZQMeasureDlgMarrett::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQMeasureDlgMarrett>;
  // Built once and chained to the base map, which serves the messages not listed here. View
  // buttons use ClickedRange even for a single id because OnViewButton needs the id. The ranges
  // cover just neighbouring ids, 1158 to 1159 and 1165 to 1167, so that controls numbered between
  // the groups are not caught.
  static const ui::MessageMap map(
      CZQMeasureDlg::GetMessageMap(),
      {
          M::ClickedRange(kMeasureSlotButton1, kMeasureSlotButton1 + 6, &CZQMeasureDlgMarrett::OnVexaSlotButton),
          M::Clicked(kMeasureDataLoad, &CZQMeasureDlgMarrett::OnVexaDataLoad),
          M::Clicked(kMeasureCalibration, &CZQMeasureDlgMarrett::OnVexaCalibration),
          M::SelChange(kMeasureInstrumentCombo, &CZQMeasureDlgMarrett::OnVexaInstrumentChange),
          M::ClickedRange(kVexaViewLIsm, kVexaViewLIsm, &CZQMeasureDlgMarrett::OnViewButton),
          M::ClickedRange(kVexaViewFreq, kVexaViewFreq, &CZQMeasureDlgMarrett::OnViewButton),
          M::ClickedRange(kVexaViewLPrj, kVexaViewL3d, &CZQMeasureDlgMarrett::OnViewButton),
          M::ClickedRange(kVexaViewActDist, kVexaViewActDist, &CZQMeasureDlgMarrett::OnViewButton),
          M::ClickedRange(kVexaViewSpImg, kVexaViewCalDist, &CZQMeasureDlgMarrett::OnViewButton),
          M::ClickedRange(kVexaZoomX1, kVexaZoomX1 + 5, &CZQMeasureDlgMarrett::OnZoomButton),
          M::SelChange(kVexaDataSetCombo, &CZQMeasureDlgMarrett::OnDataSetChange),
          M::Clicked(kVexaDataRead, &CZQMeasureDlgMarrett::OnVexaDataRead),
          M::HScroll(&CZQMeasureDlgMarrett::OnPanHScroll),
          M::VScroll(&CZQMeasureDlgMarrett::OnPanVScroll),
          M::Paint(&CZQMeasureDlgMarrett::OnPaint),
      });
  return &map;
}

// Opens the standard window whatever the installation variant; RunMeasurementWindow is the call
// that chooses.
int RunMeasureDialog(platform::ui::Window parent) {
  CZQMeasureDlg dialog(parent);
  return dialog.DoModal();
}

int RunMeasureDialogVexa() {
  CZQMeasureDlgMarrett dialog;
  return dialog.DoModal();
}

}  // namespace gui::measurement
