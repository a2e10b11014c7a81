/*
 * Runs the measurement window: it sets up the shared measurement state on opening, enables the
 * controls to suit the instrument, and handles the commands that edit the result, open other tools
 * or close the window. The data lives in core globals. Readings fill slots, UpdateResultAverage
 * makes the result from them, and the draw calls show it; Stored joins these steps for a new
 * reading. Models with a reader also have a running thread, a port and a timer, which OK and
 * Return stop before the dialog ends. ViewerArgs and CurrentHistoryStep tell which sample the
 * window was opened for.
 */
#include "gui/measurement/measure_dialog.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "appearance/cg/cg_output.h"
#include "core/colour/cielab.h"
#include "core/data/global_objects.h"
#include "core/data/records/asc_measurement.h"
#include "core/data/records/image_stores.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/data_file_picker.h"
#include "core/data/state/explanation_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measure_side_inputs.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/state/vexa_view_state.h"
#include "core/data/tables/measure_types.h"
#include "core/data/work_tables.h"
#include "database/exchange/shader_viewer_launch.h"
#include "engine/texture/image_texture_analysis.h"
#include "gui/appearance/open.h"
#include "gui/colordiff/open.h"
#include "gui/common/explanation.h"
#include "gui/graphs/view3d_settings.h"
#include "gui/images/open.h"
#include "gui/instruments/open.h"
#include "gui/measurement/measure_dialog_shared.h"
#include "gui/measurement/measure_value_panels.h"
#include "gui/readings/open.h"
#include "gui/simulation/open.h"
#include "instruments/byk_micro_tri.h"
#include "instruments/device_object.h"
#include "instruments/device_ports.h"
#include "instruments/instrument_models.h"
#include "instruments/model_traits.h"
#include "instruments/protocols.h"
#include "instruments/reader_thread.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::measurement {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using gfx::RGB;
using platform::text::Format;
using ui::ControlKind;
using namespace measure_window;

namespace {

constexpr std::uint32_t kPane = ui::SS_BLACKFRAME;
constexpr std::uint32_t kTab = ui::WS_TABSTOP;

// Ids written as a base plus an offset have to stay consecutive. The slot buttons, the view
// buttons and the angle buttons are reached by adding to the base, and their handlers get the id
// to tell which one was pressed.
constexpr ui::ControlTemplate kControls[] = {
    {kMeasureSpectralPane, ControlKind::kFrame, "", 4, 4, 200, 120, kPane},
    {kMeasureSlotPane, ControlKind::kFrame, "", 208, 4, 110, 120, kPane},
    {kMeasureValuesPane, ControlKind::kFrame, "", 322, 4, 216, 120, kPane},
    {kMeasurePicturePane, ControlKind::kFrame, "", 542, 4, 114, 48, kPane},
    {kMeasureInstrumentCombo, ControlKind::kComboBox, "", 542, 56, 114, 150,
     ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL | kTab},
    {kMeasureCalibration, ControlKind::kButton, "Calibration", 542, 72, 114, 14, kTab},
    {kMeasureSetting, ControlKind::kButton, "Setting", 542, 88, 114, 14, kTab},
    {kMeasureColorDifference, ControlKind::kButton, "Color Difference", 542, 104, 114, 14, kTab},
    {kMeasureGraphPane, ControlKind::kFrame, "", 4, 128, 190, 110, kPane},
    {kMeasureElevationBar, ControlKind::kScrollBar, "", 196, 128, 8, 110, ui::SBS_VERT},
    {kMeasureAzimuthBar, ControlKind::kScrollBar, "", 4, 240, 150, 8},
    {kMeasureMagnificationBar, ControlKind::kScrollBar, "", 4, 250, 150, 8},
    {kMeasureGraphRef, ControlKind::kButton, "Ref.", 156, 239, 38, 10, kTab},
    {kMeasureGraphLab, ControlKind::kButton, "L*a*b*", 156, 249, 38, 10, kTab},
    {kMeasureImagePane, ControlKind::kFrame, "", 208, 128, 200, 114, kPane},
    {kMeasureAnalysisPane, ControlKind::kFrame, "", 412, 128, 126, 114, kPane},
    // The view buttons show the pop-up's pictures and take their size when the window opens.
    {kMeasureViewTri, ControlKind::kOwnerDrawButton, "TRI", 542, 128, 26, 24, kTab},
    {kMeasureViewTri + 1, ControlKind::kOwnerDrawButton, "AB", 571, 128, 26, 24, kTab},
    {kMeasureViewTri + 2, ControlKind::kOwnerDrawButton, "LA", 600, 128, 26, 24, kTab},
    {kMeasureViewTri + 3, ControlKind::kOwnerDrawButton, "LB", 629, 128, 26, 24, kTab},
    {kMeasureSlotButton1, ControlKind::kButton, "1", 4, 262, 22, 16, kTab},
    {kMeasureSlotButton1 + 1, ControlKind::kButton, "2", 28, 262, 22, 16, kTab},
    {kMeasureSlotButton1 + 2, ControlKind::kButton, "3", 52, 262, 22, 16, kTab},
    {kMeasureSlotButton1 + 3, ControlKind::kButton, "4", 76, 262, 22, 16, kTab},
    {kMeasureSlotButton1 + 4, ControlKind::kButton, "5", 100, 262, 22, 16, kTab},
    {kMeasureSlotButton1 + 5, ControlKind::kButton, "6", 124, 262, 22, 16, kTab},
    {kMeasureSlotButton1 + 6, ControlKind::kButton, "7", 148, 262, 22, 16, kTab},
    {kMeasureDataLoad, ControlKind::kButton, "Data Load", 176, 262, 48, 16, kTab},
    {kMeasureMemoryDataLoad, ControlKind::kButton, "Memory Data Load", 228, 262, 70, 16, kTab},
    {kMeasureLoadNumber1, ControlKind::kEdit, "", 302, 263, 22, 13, ui::WS_BORDER | kTab},
    {kMeasureLoadNumber2, ControlKind::kEdit, "", 328, 263, 22, 13, ui::WS_BORDER | kTab},
    {-1, ControlKind::kStatic, "Gloss", 356, 265, 22, 10},
    {kMeasureGlossEdit, ControlKind::kEdit, "", 380, 263, 32, 13, ui::WS_BORDER | kTab},
    {kMeasureCopy, ControlKind::kButton, "Copy T/T", 514, 262, 42, 16, kTab},
    {kMeasureDataImport, ControlKind::kButton, "Data Import", 542, 164, 56, 14, kTab},
    {kMeasureDataExport, ControlKind::kButton, "Data Export", 600, 164, 56, 14, kTab},
    {kMeasureFile, ControlKind::kButton, "Measure File", 542, 180, 56, 14, kTab},
    {kMeasureImportAsc, ControlKind::kButton, "CR", 600, 180, 56, 14, kTab},
    {kMeasureSimulation1, ControlKind::kButton, "Simulation1", 542, 196, 56, 14, kTab},
    {kMeasureSimulation2, ControlKind::kButton, "Simulation2", 600, 196, 56, 14, kTab},
    {kMeasureCgOutput, ControlKind::kButton, "CG Output", 542, 212, 56, 14, kTab},
    {kMeasureShader, ControlKind::kButton, "Shader", 600, 212, 56, 14, kTab},
    {kMeasureDetail, ControlKind::kButton, "Detail", 542, 228, 56, 14, kTab},
    {kMeasureSurface, ControlKind::kButton, "Surface Meas.", 600, 228, 56, 14, kTab},
    {kMeasureImage1, ControlKind::kButton, "Image1", 208, 250, 32, 10, kTab},
    {kMeasureImage2, ControlKind::kButton, "Image2", 242, 250, 32, 10, kTab},
    {kMeasureImage3, ControlKind::kButton, "Image3", 276, 250, 32, 10, kTab},
    {kMeasureShowAngle1, ControlKind::kButton, "Image-1", 310, 250, 30, 10, kTab},
    {kMeasureShowAngle1 + 1, ControlKind::kButton, "Image-2", 342, 250, 30, 10, kTab},
    {kMeasureShowAngle1 + 2, ControlKind::kButton, "Image-3", 374, 250, 30, 10, kTab},
    {kMeasureViewToggle, ControlKind::kButton, "#", 542, 244, 16, 14, kTab},
    {kMeasureClearColor, ControlKind::kButton, "Data Clear (Color)", 560, 244, 47, 14, kTab},
    {kMeasureClearImage, ControlKind::kButton, "Data Clear (Image)", 609, 244, 47, 14, kTab},
    {kMeasureLampRef, ControlKind::kFrame, "", 196, 241, 6, 6, kPane},
    {kMeasureLampRef + 1, ControlKind::kFrame, "", 196, 251, 6, 6, kPane},
    {kMeasureLampRef + 2, ControlKind::kFrame, "", 310, 244, 4, 4, kPane},
    {kMeasureLampRef + 3, ControlKind::kFrame, "", 342, 244, 4, 4, kPane},
    {kMeasureLampRef + 4, ControlKind::kFrame, "", 374, 244, 4, 4, kPane},
    {kMeasureLampBody, ControlKind::kFrame, "", 412, 244, 4, 4, kPane},
    {kMeasureLampBody + 1, ControlKind::kFrame, "", 454, 244, 4, 4, kPane},
    {2194, ControlKind::kFrame, "", 496, 244, 4, 4, kPane},
    {kMeasureTriggerBody, ControlKind::kButton, "Body", 412, 250, 40, 10, kTab},
    {kMeasureTriggerButton, ControlKind::kButton, "Button", 454, 250, 40, 10, kTab},
    {kMeasureTriggerWifi, ControlKind::kButton, "WiFi", 496, 250, 40, 10, kTab},
    {ui::IDOK, ControlKind::kButton, "OK", 564, 262, 44, 16, kTab},
    {ui::IDCANCEL, ControlKind::kButton, "Return", 612, 262, 44, 16, kTab},
};
constexpr ui::DialogTemplate kTemplate{kMeasureDialogId,
                                       "ZQ Measure",
                                       660,
                                       284,
                                       "MS Gothic",
                                       9,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

// The BYK XML models hold a connection that the window closes when it ends.
bool XmlLinked(int model) { return Traits(model).link == ::instruments::ModelLink::kBykXml; }
bool TakesImageStores(int model) { return Traits(model).images == ::instruments::InstrumentImages::kImageStores; }

}  // namespace

bool InReaderThreadSet(int model) { return Traits(model).window_reader; }

bool SelectsSlotOnly(int model) { return Traits(model).press == ::instruments::SlotPress::kSelect; }

// Needs both the window's own flag and a model that delivers image stores; OnOkButton uses it to
// decide on two extra pictures.
bool CZQMeasureDlg::RendersInstrumentImages(int model) const {
  return stores_instrument_images_ && TakesImageStores(model);
}

CZQMeasureDlg::CZQMeasureDlg(ui::Window parent) : Dialog(kTemplate, parent) {}
// Lets a window with another layout reuse these handlers. Its template has to keep the same
// control ids, since DoDataExchange and the handlers find the controls by id.
CZQMeasureDlg::CZQMeasureDlg(const ui::DialogTemplate& dialog_template, ui::Window parent)
    : Dialog(dialog_template, parent) {}

std::span<const ui::ControlTemplate> CZQMeasureDlg::TemplateControls() { return kControls; }

// Covers a window that goes away without OK or Return. After one of those two this is a repeated
// call for the same model.
CZQMeasureDlg::~CZQMeasureDlg() {
  if (XmlLinked(Model())) ::instruments::BykXmlConnection(1);
}

// The three texts travel both ways, so a handler that changes one of them has to call
// UpdateData(false) before the edit shows it.
void CZQMeasureDlg::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Control(dx, kMeasureSpectralPane, spectral_pane_);
  ui::DDX_Control(dx, kMeasureSlotPane, slot_pane_);
  ui::DDX_Control(dx, kMeasureImagePane, image_pane_);
  ui::DDX_Control(dx, kMeasureAnalysisPane, analysis_pane_);
  ui::DDX_Control(dx, kMeasurePicturePane, picture_pane_);
  ui::DDX_Control(dx, kMeasureValuesPane, values_pane_);
  ui::DDX_Control(dx, kMeasureGraphPane, graph_pane_);
  ui::DDX_Control(dx, kMeasureElevationBar, elevation_bar_);
  ui::DDX_Control(dx, kMeasureAzimuthBar, azimuth_bar_);
  ui::DDX_Control(dx, kMeasureMagnificationBar, magnification_bar_);
  ui::DDX_Text(dx, kMeasureLoadNumber1, loadNumberText1);
  ui::DDX_Text(dx, kMeasureGlossEdit, glossText);
  ui::DDX_Text(dx, kMeasureLoadNumber2, loadNumberText2);
}

// Resets the shared state, then enables controls, keeps a copy of the caller's spectra and starts
// the reader near the end. That order matters: a reading that came in earlier could land in slot
// marks or requests that are still to be cleared.
bool CZQMeasureDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  background_brush_ = gfx::Brush::Solid(RGB(95, 95, 95));
  RegisterInstrumentPictures();
  // A new window starts without the last Spectra2 reading; the Vexa window does not show them.
  if (!vexa_window_) ClearSpectra2Results();
  core::PictureWidth = core::PictureHeight = 0;
  InitGraphView();
  // The pop-up made the pictures when it was created.
  for (int id = kMeasureViewTri; id <= kMeasureViewTri + 3; ++id) {
    auto button = GetDlgItem<ui::Button>(id);
    // Without a picture the button keeps its caption and the template's size.
    if (button.AutoLoad()) button.SizeToContent();
  }

  // The first viewer argument is the kind of sample. The third tells the parts of a database edit
  // or the two sides apart, and the history step names a trial.
  const int kind = core::MeasurementResult.ViewerArgs[0];
  const int part = core::MeasurementResult.ViewerArgs[2];
  const int trial = core::CurrentHistoryStep;
  switch (kind) {
    case 0:
      SetWindowText("TARGET COLOR");
      break;
    case 1:
      // Steps 0 and -1 are both shown as F, and step 3 gives "TRIAL COLOR C3". Any other step
      // leaves the template's title.
      if (trial == 0 || trial == -1) SetWindowText("TRIAL COLOR F");
      if (trial >= 1 && trial <= 9) SetWindowText(Format("TRIAL COLOR C%d", trial));
      break;
    case 2:
      SetWindowText("SUBSTRATE");
      break;
    case 3:
      SetWindowText("PRIMARY DATA (WHITE)");
      break;
    case 4:
      SetWindowText("PRIMARY DATA (BLACK)");
      break;
    case 5:
      if (part >= 0 && part <= 2)
        SetWindowText(std::string("DATABASE EDIT ") + (part == 0 ? "TARGET" : part == 1 ? "TRIAL" : "SUBSTRATE"));
      break;
    case 7:
      if (part == 0 || part == 1) SetWindowText(part == 0 ? "MEASURE SIDE A" : "MEASURE SIDE B");
      break;
    default:
      break;
  }

  // Zero means untouched, 2 new and -1 cleared. OnOkButton writes or deletes files only for the
  // last two, so pictures that are merely shown are not stored again.
  std::fill(std::begin(core::SampleImageState), std::end(core::SampleImageState), 0);
  image_path_text_.clear();
  std::fill(&core::SlotDeviation[0][0], &core::SlotDeviation[0][0] + 70, 0.0);
  core::LastImagePath.clear();
  // Operation 0 fetches the sample's stored pictures, one for each kind that the measure type has.
  // It runs after the states and paths above are emptied, so that the reset cannot wipe what it
  // sets.
  for (int kind : core::MeasureTypeKinds(core::MeasureConditions.MeasureType)) AccessSampleImage(0, kind);

  ApplyInstrumentControls();
  core::DeviceOperationCode = 0;
  core::MeasurementResult.MemoryRecord = 0;
  memory_load_numbers_[0] = 0;
  loadNumberText1 = "0";
  loadNumberText2 = "0";

  auto combo = GetDlgItem<ui::ComboBox>(kMeasureInstrumentCombo);
  // Models are added in number order and the box has no sort style, so an entry's position is its
  // model number. SetCurSel(Model()) depends on that.
  for (int m = 0; m < ::instruments::kInstrumentModelCount; ++m) combo.AddString(::instruments::InstrumentModelName(m));
  combo.SetCurSel(Model());

  const int geometries = core::SlotGeometryCount(), bands = core::SlotBandCount();
  // What the caller put in is kept as the previous sample for the Color Difference button. Without
  // spectra there is nothing to compare, so the button is disabled.
  if (!HasSpectra(core::MeasurementResult.Spectra)) {
    core::PreviousSpectra = core::AngleSpectra{};
    core::PreviousDataPresent = 0;
    GetDlgItem(kMeasureColorDifference).EnableWindow(false);
  } else {
    // Cleared before the copy because only the measured geometries and bands are written; the rest
    // would keep values from an earlier window.
    core::PreviousSpectra = core::AngleSpectra{};
    for (int g = 0; g < geometries; ++g)
      for (int b = 0; b < bands; ++b) core::PreviousSpectra[g][b] = core::MeasurementResult.Spectra[g][b];
    std::copy_n(core::MeasurementResult.TextureValues.begin(), 10, core::PreviousEffectValues);
    core::PreviousDataPresent = 1;
    GetDlgItem(kMeasureColorDifference).EnableWindow(true);
  }

  // From here on the window starts with no slot in use, slot 0 current, no request pending and no
  // calibration done.
  std::fill(std::begin(core::SlotUse), std::end(core::SlotUse), 0);
  core::SelectedImageAngle = 0;
  core::MeasureRequest = 0;
  for (auto& flag : core::CalibrationDone) flag = 0;
  core::CurrentSlot = 0;
  core::DataReady = 0;

  glossText = Format("%5.1f", core::MeasurementResult.SurfaceValues[0]);
  // Sends the gloss and both load numbers to their edits, so it has to follow the lines that set
  // those texts.
  UpdateData(false);
  core::SpectralViewMode = 0;

  if (UsesReader(Model())) StartReader();
  core::FinderClearRequest = 1;
  if (!vexa_window_) core::VrFilePath.clear();
  return true;
}

void CZQMeasureDlg::ClearSpectra2Results() {
  std::fill(std::begin(core::ProfilerValues), std::end(core::ProfilerValues), 0.0f);
  // The reflection image (and so its histogram), the topography and the Guide's data block.
  std::memset(core::DaBBuffer, 0, sizeof core::DaBBuffer);
  std::memset(core::DaCBuffer, 0, sizeof core::DaCBuffer);
  std::memset(core::DatSideBuffer, 0, sizeof core::DatSideBuffer);
  std::fill(std::begin(core::ImageLevelHistogram), std::end(core::ImageLevelHistogram), 0.0f);
}

// The handlers are installed before the port opens and the thread starts last, so a reading finds
// its handler in place.
void CZQMeasureDlg::StartReader() {
  // The window does not report a port that fails to open: readings simply do not arrive.
  ::instruments::InstallReaderHandlers(true);
  ::instruments::OpenInstrumentPort();
  SetTimer(kMeasureTimer, kMeasurePollMs);
  ::instruments::StartInstrumentReaderThread();
}

// The thread ends before the port is closed, so it does not read from a closed port. OnOkButton
// and OnReturnButton call this only for models that use the reader, the same test that guards
// StartReader on opening.
void CZQMeasureDlg::StopReader() {
  ::instruments::StopInstrumentReaderThread();
  ::instruments::CloseInstrumentPort();
  KillTimer(kMeasureTimer);
}

void CZQMeasureDlg::ApplyInstrumentControls() { ApplyControls(Traits(Model()).controls); }

// Applies a model's table of control states. An entry of kUntouched skips its controls altogether,
// so they keep the state that an earlier model or handler gave them.
void CZQMeasureDlg::ApplyControls(const ::instruments::InstrumentControls& controls) {
  using ::instruments::SettingButton;
  using ::instruments::Switch;
  const auto apply = [&](Switch state, std::initializer_list<int> ids) {
    if (state == Switch::kUntouched) return;
    // Any state other than kOn disables here, since kUntouched has already returned.
    for (int id : ids) GetDlgItem(id).EnableWindow(state == Switch::kOn);
  };
  apply(controls.closing, {ui::IDOK, ui::IDCANCEL});
  if (controls.slots != Switch::kUntouched)
    for (int s = 0; s < kSlots; ++s) EnableSlotButton(s, controls.slots == Switch::kOn);
  apply(controls.data_load, {kMeasureDataLoad});
  apply(controls.calibration, {kMeasureCalibration});
  // Each value but kUntouched and kOff enables the button. The caption changes only for the two
  // values tested below, so another enabling value keeps the last caption.
  if (controls.setting != SettingButton::kUntouched)
    GetDlgItem(kMeasureSetting).EnableWindow(controls.setting != SettingButton::kOff);
  if (controls.setting == SettingButton::kSetting) SetDlgItemText(kMeasureSetting, "Setting");
  if (controls.setting == SettingButton::kVrFile) SetDlgItemText(kMeasureSetting, "VR File");
  // Copying is offered only for a target (0) or a trial (1), whatever the instrument's table says.
  const int kind = core::MeasurementResult.ViewerArgs[0];
  GetDlgItem(kMeasureCopy).EnableWindow(kind == 0 || kind == 1);
}

void CZQMeasureDlg::EnableSlotButton(int slot, bool enable) {
  GetDlgItem(kMeasureSlotButton1 + slot).EnableWindow(enable);
}

// Mode 1 offers the next step after a slot, mode 2 locks the closing and slot buttons, and mode 3
// frees them again. Any other mode changes nothing. Modes 2 and 3 leave Data Load as it is.
void CZQMeasureDlg::EnableSlotButtons(int mode) {
  auto enable = [&](int id, bool on) { GetDlgItem(id).EnableWindow(on); };
  if (mode == 1) {
    enable(ui::IDOK, true);
    enable(ui::IDCANCEL, true);
    enable(kMeasureDataLoad, true);
    const int current = core::CurrentSlot.load();
    // With a device operation running, step 0 enables only the second button and step 1 only the
    // first. For any other current slot all seven stay disabled.
    if (core::DeviceOperationCode.load() != 0) {
      // Calibration offers the next step's button only.
      for (int s = 0; s < kSlots; ++s) EnableSlotButton(s, false);
      if (current == 0) EnableSlotButton(1, true);
      if (current == 1) EnableSlotButton(0, true);
    } else {
      // The slot just used is the one left out: with current slot 2, button "3" is disabled and
      // the other six are enabled.
      for (int s = 0; s < kSlots; ++s) EnableSlotButton(s, s != current);
    }
  } else if (mode == 2 || mode == 3) {
    enable(ui::IDOK, mode == 3);
    enable(ui::IDCANCEL, mode == 3);
    for (int s = 0; s < kSlots; ++s) EnableSlotButton(s, mode == 3);
  }
}

void CZQMeasureDlg::UpdateResultAverage() { core::UpdateMeasurementAverage(); }

// Repaints the panes that show slots and result. The instrument picture and the sample pictures
// are not part of it.
void CZQMeasureDlg::RepaintData() {
  DrawSlotPanel();
  DrawValuesPanel();
  RedrawGraph();
  DrawSpectralPanel();
}

// The common end of a reading into the current slot. A result of -1 leaves marks, mean and screen
// alone. Otherwise the slot is marked and its texture fetched before the mean is formed, and
// painting comes last so that the panels show the new mean.
void CZQMeasureDlg::Stored(int result) {
  if (result == -1) return;
  core::SlotUse[core::CurrentSlot.load()] = 1;
  TakeDriverTexture(Model(), core::CurrentSlot.load());
  UpdateResultAverage();
  RepaintData();
}

// The message map passes only the seven consecutive slot ids, so the slot number lies within 0 to
// 6.
void CZQMeasureDlg::OnSlotButton(int id) { MeasureSlot(id - kMeasureSlotButton1); }

void CZQMeasureDlg::OnOkButton() {
  const int kind = core::MeasurementResult.ViewerArgs[0];
  const int trial = core::CurrentHistoryStep;
  // The step is checked against the table's range before it is used as an index. A nonzero first
  // value means that the trial already holds spectra, and only then is the question asked.
  if (kind == 1 && trial >= 0 && trial < core::kHistorySteps && core::HistoryTable[trial].TrialSpectra[0][0] != 0.0) {
    if (MessageBox("This data will be store SELF-LEARNING DATA. Is it OK?", "", platform::prompt::MB_YESNO) !=
        platform::prompt::IDYES)
      return;
  }
  // Pictures new in the window are saved to the sample's files, cleared ones deleted.
  const int type = core::MeasureConditions.MeasureType;
  // State 2 saves the picture and -1 deletes its file. Any other state leaves the file alone,
  // which is what keeps untouched pictures as they are.
  const auto store = [&](int holder, int kind) {
    if (core::SampleImageState[holder] == 2) AccessSampleImage(1, kind);
    if (core::SampleImageState[holder] == -1) AccessSampleImage(2, kind);
  };
  // One view that is not new is enough to turn this false: with three views of which two are new,
  // the spectral image is not saved.
  bool all_new = true;
  for (int view : core::MeasureTypeViews(type)) {
    store(HolderOf(view), view);
    all_new = all_new && core::SampleImageState[HolderOf(view)] == 2;
  }
  // The spectral image is saved only with a complete set of new pictures.
  if (core::MeasureTypeOf(type).measurement_file && all_new) AccessSampleImage(1, core::kMeasurementFileView);
  // With instrument images, type 3 saves holders 0 and 2 once more under kinds 8 and 9, each only
  // when its picture is new.
  if (type == 3 && RendersInstrumentImages(Model())) {
    if (core::SampleImageState[0] == 2) AccessSampleImage(1, 8);
    if (core::SampleImageState[2] == 2) AccessSampleImage(1, 9);
  }
  if (UsesReader(Model())) StopReader();
  if (XmlLinked(Model())) ::instruments::BykXmlConnection(1);
  EndDialog(ui::IDOK);
}

void CZQMeasureDlg::OnReturnButton() {
  // The reader writes the slots: it stops before they are cleared.
  if (UsesReader(Model())) StopReader();
  // Return does not bring back what the caller passed in: the result is emptied, and the copy in
  // PreviousSpectra is not written back. The sample's picture files are neither saved nor deleted
  // on this path.
  core::MeasurementResult.Spectra = core::AngleSpectra{};
  for (int s = 0; s < kSlots; ++s) {
    core::MeasurementBuffer.Slots[s] = core::AngleSpectra{};
    // Relaxed order is enough here because the reader was stopped above, so no other step depends
    // on seeing this store in sequence.
    core::MeasurementBuffer.SlotFilled[s].store(0, std::memory_order_relaxed);
  }
  core::MeasurementResult.TextureValues.fill(0.0f);
  std::fill(&core::SlotEffectValues[0][0], &core::SlotEffectValues[0][0] + 70, 0.0f);
  if (XmlLinked(Model())) ::instruments::BykXmlConnection(1);
  EndDialog(ui::IDCANCEL);
}

void CZQMeasureDlg::OnColorDifference() {
  // The viewer compares what the caller put in (as the target) with the window's result.
  const int geometries = core::SlotGeometryCount(), bands = core::SlotBandCount();
  // All samples are emptied first, since the loops below fill only two of them and only the
  // measured geometries and bands.
  for (core::AngleSpectra& sample : core::ColorDiffSamples) sample = core::AngleSpectra{};
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) {
      core::ColorDiffSamples[0][g][b] = core::PreviousSpectra[g][b];
      core::ColorDiffSamples[1][g][b] = core::MeasurementResult.Spectra[g][b];
    }
  for (int k = 0; k < 10; ++k) {
    core::ColorDiffEffectValues[0][k] = core::PreviousEffectValues[k];
    core::ColorDiffEffectValues[1][k] = core::MeasurementResult.TextureValues[k];
  }
  // Set only while the viewer runs. Were it left on, a later opening of the viewer would still
  // take these samples as its input.
  core::ColorDiffExternalSamples = 1;
  colordiff::RunColourDifferenceViewer();
  core::ColorDiffExternalSamples = 0;
}

void CZQMeasureDlg::OnSetting() {
  const int model = Model();
  // The Vexa window has no CM36-dG settings and no VR file.
  if (vexa_window_ && (IsProfiler(model) || IsCm36dg(model))) return;
  // Three groups of models have something to set. For any other model the click just redraws the
  // values panel.
  if (IsCm3600d(model) || IsCm36dg(model)) {
    instruments::RunCm3600dSettings();
  } else if (Traits(model).family == ::instruments::ModelFamily::kBykThreeAngle) {
    instruments::RunByk3Control(*this);
  } else if (IsProfiler(model)) {
    platform::prompt::FileRequest request;
    request.initial_folder = core::DataFolder + "\\csv";
    request.initial_name = "*.csv";
    request.default_extension = "csv";
    // Lets the user name a file that does not exist yet.
    request.must_exist = false;
    // A cancelled choice keeps the earlier path.
    if (const auto path = platform::prompt::PickFile(request)) core::VrFilePath = *path;
  }
  DrawValuesPanel();
}

// Marks slot 0 as filled and in use when its data did not come through Stored. OnSimulation1 calls
// it before forming the mean, so that the slot counts.
void CZQMeasureDlg::MarkSlot0() {
  core::MeasurementBuffer.SlotFilled[0].store(1, std::memory_order_relaxed);
  core::SlotUse[0] = 1;
}

void CZQMeasureDlg::SetTrigger(int mode, int link) {
  // Choosing the current mode again returns here, so the settings file is not rewritten. Only the
  // mode is compared, not the link.
  if (TriggerMode() == mode) return;
  // The setting is a plain 16-bit field; atomic_ref makes the store atomic for code on another
  // thread that reads it the same way.
  std::atomic_ref<std::int16_t>(core::SettingsBlock.MeasureTriggerSetting).store(static_cast<std::int16_t>(mode));
  core::SettingsBlock.InstrumentLinkSetting = static_cast<std::int16_t>(link);
  // Runs after both fields are set, so that the file gets mode and link together.
  core::AccessSettingsFile(1);
  DrawSelectorLamps();
}

void CZQMeasureDlg::LoadNumberChanged(int which) {
  std::string& text = which == 0 ? loadNumberText1 : loadNumberText2;
  // No number, or one past the edit's 255 characters or an int: refused, the record number stays.
  // Within an int the numbers outside 0 to 1000 show "0" and keep the stored one.
  if (!ui::UpdateTypedMember(*this, text, ui::kAnyNumber.InInt().Chars(255))) return;
  const int value = platform::text::LeadingInt(text);
  if (value < 0 || value > 1000) {
    text = "0";
  } else {
    // Only the first edit sets the record number in the result; the second is kept just in the
    // window's own array.
    if (which == 0) core::MeasurementResult.MemoryRecord = static_cast<std::int16_t>(value);
    memory_load_numbers_[which] = static_cast<std::int16_t>(value);
    // Writing the text back from the number gives it one form: 007 becomes 7.
    text = Format("%d", value);
  }
  UpdateData(false);
}

void CZQMeasureDlg::OnGlossChanged() {
  // No number, a negative one, one past the float, or longer than the edit's 15 characters:
  // refused, the gloss stays.
  if (!ui::UpdateTypedMember(*this, glossText, ui::kGlossRange.InFloat().Chars(15).Shown("%5.1f"))) return;
  // The text is rounded to one decimal first and the stored value is read from that rounded text,
  // so the result holds what the edit shows: 12.34 is shown as 12.3 and stored as 12.3.
  glossText = Format("%5.1f", platform::text::LeadingDouble(glossText));
  core::MeasurementResult.SurfaceValues[0] = static_cast<float>(platform::text::LeadingDouble(glossText));
  UpdateData(false);
}

// Simulation1's OK leaves its simulated sample in the result and slot 0; Simulation2's stores
// into the work's trial and writes no slot, so no slot is marked and the mean stays.
void CZQMeasureDlg::OnSimulation1() {
  if (appearance::RunSimulation3() != ui::IDOK) return;
  MarkSlot0();
  UpdateResultAverage();
  Invalidate();
}
void CZQMeasureDlg::OnSimulation2() {
  if (simulation::RunSimulateAppearance() != ui::IDOK) return;
  Invalidate();
}

void CZQMeasureDlg::OnCgOutput() {
  const core::MeasurementResultRecord& r = core::MeasurementResult;
  // Rows start at zero and the loop fills one for each measured geometry, so kCgRows must not be
  // smaller than that count. A geometry with neither spectra nor colour values stays zero in both
  // arrays.
  std::vector<::appearance::MeasurementRow> spectra(::appearance::kCgRows, ::appearance::MeasurementRow{});
  std::vector<core::ColourTriple> xyz(::appearance::kCgRows, core::ColourTriple{});
  float image_bands[3][7] = {};
  float effects[10];
  const int geometries = core::SlotGeometryCount(), bands = core::SlotBandCount();
  for (int g = 0; g < geometries; ++g) {
    // Spectra come before colour values: the L*a*b* values are used only when the result has no
    // spectra. They are turned into XYZ under the current illuminant and observer.
    if (HasSpectra(r.Spectra)) {
      for (int b = 0; b < bands; ++b) spectra[g][b] = r.Spectra[g][b];
    } else if (core::ResultLab[0][0] != 0.0) {
      // A result that came as colour values only.
      const core::ColourTriple lab{core::ResultLab[g][0], core::ResultLab[g][1], core::ResultLab[g][2]};
      core::LabToXYZ(lab, xyz[g], core::kIlluminantCurrent, core::kObserverCurrent);
    }
  }
  // The first seven sparkle features of plane E per image angle, the gloss in front.
  constexpr int kPlaneE = 3;
  for (int k = 0; k < 3; ++k)
    for (int i = 0; i < 7; ++i) image_bands[k][i] = r.Rows[k][kPlaneE][i];
  // Takes the place of the first feature of the first angle, so it has to come after the loop that
  // copies the features.
  image_bands[0][0] = r.SurfaceValues[0];
  std::copy_n(r.TextureValues.begin(), 10, effects);
  ::appearance::CgSample sample;
  // The sample only points at these local arrays. ExportCgMaterial has to be finished with them
  // when it returns, because they end with this function.
  sample.spectra = spectra.data();
  sample.colours = xyz.data();
  sample.image_bands = &image_bands[0][0];
  sample.texture = effects;
  ::appearance::ExportCgMaterial(sample);
}
// The one result is both samples of the viewer.
void CZQMeasureDlg::OnShader() {
  const core::MeasurementResultRecord& r = core::MeasurementResult;
  // Starts at zero, so geometries and bands beyond the measured ones reach the viewer as zero
  // instead of whatever the result holds there.
  core::AngleSpectra spectra{};
  const int geometries = core::SlotGeometryCount(), bands = core::SlotBandCount();
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b)
      spectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] =
          r.Spectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)];
  database::LaunchShaderViewer(spectra, spectra, r.TextureValues, r.TextureValues, r.SurfaceValues[0],
                               r.SurfaceValues[0]);
}
void CZQMeasureDlg::OnDetail() {
  core::MeasurementResult.ViewerArgs[1] = 0;
  images::topography::RunTopographyViewer();
}
void CZQMeasureDlg::OnSurfaceMeasure() { instruments::RunRa532hMeasure(*this); }

void CZQMeasureDlg::OnLButtonDblClk(unsigned flags, ui::Point pt) {
  // Called for each double-click in the window, wherever it falls; the picture is tested
  // afterwards, so one click may do both.
  ShowViewSettingsPopup(pt);
  // The file list answers a double-click on the instrument picture, wherever the layout puts it.
  const gfx::Rect picture = ControlRect(kMeasurePicturePane);
  if (picture.left < pt.x && pt.x < picture.right && picture.top < pt.y && pt.y < picture.bottom) OpenDataFileList();
  Dialog::OnLButtonDblClk(flags, pt);
}

void CZQMeasureDlg::OpenDataFileList() {
  // Only the BYK-mac family has this list; for other models the double-click on the picture does
  // nothing more.
  if (Traits(Model()).family != ::instruments::ModelFamily::kBykMac) return;
  // The mode is shared state, so it is set before the list opens.
  core::DataFilePickerMode = 12;
  readings::RunDataFileList();
}

void CZQMeasureDlg::OnRButtonDblClk(unsigned flags, ui::Point pt) {
  struct Zone {
    int left, top, right, bottom;
  };
  // Bounds are in fixed client pixels, included on all sides, unlike the left double-click, which
  // asks the layout for the pane's rectangle.
  static constexpr Zone kZones[6] = {{323, 8, 554, 225},    {8, 270, 554, 716}, {564, 307, 867, 648},
                                     {874, 323, 1163, 763}, {564, 8, 867, 292}, {874, 8, 1163, 283}};
  int zone = -1;
  // Stops at the first zone that holds the point. A click at (600, 400) falls in zone 2, and with
  // graph mode 1 it shows MEASURE-3-2.bmp.
  for (int z = 0; z < 6 && zone < 0; ++z)
    if (pt.x >= kZones[z].left && pt.x <= kZones[z].right && pt.y >= kZones[z].top && pt.y <= kZones[z].bottom)
      zone = z;
  if (zone >= 0) {
    // Zones 1 and 3 show the picture of what their pane shows; another state keeps the name
    // shown last.
    const char* name = nullptr;
    static constexpr const char* kAngleNames[3] = {"MEASURE-1-1.bmp", "MEASURE-1-2.bmp", "MEASURE-1-3.bmp"};
    static constexpr const char* kGraphNames[2] = {"MEASURE-3-1.bmp", "MEASURE-3-2.bmp"};
    static constexpr const char* kNames[6] = {nullptr,         "MEASURE-2.bmp", nullptr,
                                              "MEASURE-4.bmp", "MEASURE-5.bmp", "MEASURE-6.bmp"};
    const int angle = core::SelectedImageAngle, mode = core::MeasureGraphMode;
    if (zone == 0)
      name = angle >= 0 && angle <= 2 ? kAngleNames[angle] : nullptr;
    else if (zone == 2)
      name = mode == 0 || mode == 1 ? kGraphNames[mode] : nullptr;
    else
      name = kNames[zone];
    // The name goes into the shared field before the dialog runs. A null name leaves the field
    // alone, and the dialog opens all the same.
    if (name) platform::text::CopyToField(name, core::ExplanationFileName);
    Explanation explanation;
    explanation.DoModal();
  }
  Dialog::OnRButtonDblClk(flags, pt);
}

// Empties the colour data only: result spectra, slots, deviations and use marks. The texture
// values, the gloss and the pictures are not touched.
void CZQMeasureDlg::OnClearColor() {
  if (MessageBox("Are you sure (Data Clear) ?", "", platform::prompt::MB_YESNO) != platform::prompt::IDYES) return;
  core::MeasurementResult.Spectra = core::AngleSpectra{};
  for (int s = 0; s < kSlots; ++s) {
    core::MeasurementBuffer.Slots[s] = core::AngleSpectra{};
    core::MeasurementBuffer.SlotFilled[s].store(0, std::memory_order_relaxed);
  }
  std::fill(&core::SlotDeviation[0][0], &core::SlotDeviation[0][0] + 70, 0.0);
  // Cleared together with the filled flags, because the two arrays describe the same slots: Stored
  // and MarkSlot0 set the use mark as well.
  std::fill(std::begin(core::SlotUse), std::end(core::SlotUse), 0);
  DrawSpectralPanel();
  DrawSlotPanel();
  DrawValuesPanel();
  RedrawGraph();
}

const ui::MessageMap* CZQMeasureDlg::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQMeasureDlg>;
  // Built once and chained to the base class's map. OnPickImage and the other range handlers are
  // given the pressed id, which is why even the single Image1 button is entered as a range of one.
  // The number and gloss edits are checked when they lose the focus, not at each key, so a
  // half-typed number is not refused.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Clicked(ui::IDOK, &CZQMeasureDlg::OnOkButton),
          M::Clicked(ui::IDCANCEL, &CZQMeasureDlg::OnReturnButton),
          M::ClickedRange(kMeasureSlotButton1, kMeasureSlotButton1 + 6, &CZQMeasureDlg::OnSlotButton),
          M::Clicked(kMeasureDataLoad, &CZQMeasureDlg::OnDataLoad),
          M::Clicked(kMeasureCalibration, &CZQMeasureDlg::OnCalibration),
          M::Clicked(kMeasureMemoryDataLoad, &CZQMeasureDlg::OnMemoryDataLoad),
          M::Clicked(kMeasureColorDifference, &CZQMeasureDlg::OnColorDifference),
          M::Clicked(kMeasureSetting, &CZQMeasureDlg::OnSetting),
          M::Clicked(kMeasureCopy, &CZQMeasureDlg::OnCopy),
          M::SelChange(kMeasureInstrumentCombo, &CZQMeasureDlg::OnInstrumentChange),
          M::ClickedRange(kMeasureViewTri, kMeasureViewTri + 3, &CZQMeasureDlg::OnViewPreset),
          M::Clicked(kMeasureGraphRef, &CZQMeasureDlg::OnGraphReflectance),
          M::Clicked(kMeasureGraphLab, &CZQMeasureDlg::OnGraphLab),
          M::HScroll(&CZQMeasureDlg::OnHScroll),
          M::VScroll(&CZQMeasureDlg::OnVScroll),
          M::ClickedRange(kMeasureImage1, kMeasureImage1, &CZQMeasureDlg::OnPickImage),
          M::ClickedRange(kMeasureImage2, kMeasureImage3, &CZQMeasureDlg::OnPickImage),
          M::ClickedRange(kMeasureShowAngle1, kMeasureShowAngle1 + 2, &CZQMeasureDlg::OnShowAngle),
          M::Clicked(kMeasureViewToggle, &CZQMeasureDlg::OnViewToggle),
          M::Clicked(kMeasureClearColor, &CZQMeasureDlg::OnClearColor),
          M::Clicked(kMeasureClearImage, &CZQMeasureDlg::OnClearImage),
          M::Clicked(kMeasureDataImport, &CZQMeasureDlg::OnDataImport),
          M::Clicked(kMeasureDataExport, &CZQMeasureDlg::OnDataExport),
          M::Clicked(kMeasureImportAsc, &CZQMeasureDlg::OnImportAsc),
          M::Clicked(kMeasureFile, &CZQMeasureDlg::OnMeasureFile),
          M::Clicked(kMeasureSimulation1, &CZQMeasureDlg::OnSimulation1),
          M::Clicked(kMeasureSimulation2, &CZQMeasureDlg::OnSimulation2),
          M::Clicked(kMeasureCgOutput, &CZQMeasureDlg::OnCgOutput),
          M::Clicked(kMeasureShader, &CZQMeasureDlg::OnShader),
          M::Clicked(kMeasureDetail, &CZQMeasureDlg::OnDetail),
          M::Clicked(kMeasureSurface, &CZQMeasureDlg::OnSurfaceMeasure),
          M::Clicked(kMeasureTriggerBody, &CZQMeasureDlg::OnTriggerBody),
          M::Clicked(kMeasureTriggerButton, &CZQMeasureDlg::OnTriggerButton),
          M::Clicked(kMeasureTriggerWifi, &CZQMeasureDlg::OnTriggerWifi),
          M::KillFocus(kMeasureLoadNumber1, &CZQMeasureDlg::OnLoadNumber1Changed),
          M::KillFocus(kMeasureLoadNumber2, &CZQMeasureDlg::OnLoadNumber2Changed),
          M::KillFocus(kMeasureGlossEdit, &CZQMeasureDlg::OnGlossChanged),
          M::Timer(&CZQMeasureDlg::OnTimer),
          M::Paint(&CZQMeasureDlg::OnPaint),
          M::CtlColor(&CZQMeasureDlg::OnCtlColor),
          M::Mouse(ui::WM_LBUTTONDOWN, &CZQMeasureDlg::OnLButtonDown),
          M::Mouse(ui::WM_LBUTTONUP, &CZQMeasureDlg::OnLButtonUp),
          M::Mouse(ui::WM_LBUTTONDBLCLK, &CZQMeasureDlg::OnLButtonDblClk),
          M::Mouse(ui::WM_MOUSEMOVE, &CZQMeasureDlg::OnMouseMove),
          M::Mouse(ui::WM_RBUTTONDOWN, &CZQMeasureDlg::OnRButtonDown),
          M::Mouse(ui::WM_RBUTTONUP, &CZQMeasureDlg::OnRButtonUp),
          M::MouseWheel(&CZQMeasureDlg::OnMouseWheel),
          M::CopyData(&CZQMeasureDlg::OnCopyData),
          M::Message(graphs::kViewRedrawMessage, &CZQMeasureDlg::OnViewRedrawRequest),
          M::Destroy(&CZQMeasureDlg::OnDestroy),
          M::Mouse(ui::WM_RBUTTONDBLCLK, &CZQMeasureDlg::OnRButtonDblClk),
      });
  return &map;
}

}  // namespace gui::measurement
