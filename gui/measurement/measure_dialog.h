#pragma once
// The seven-slot measurement window through which every part of the program measures a
// sample: up to seven readings of it from the instrument chosen in the settings, graded
// against their average, shown as values, curves and a graph, and the average handed back to
// the caller on OK (the caller takes it from the measurement result with
// core::ExchangeMeasurementData). Return leaves the caller's own data.
//
// The instruments that push readings or are asked over the serial line are served by the
// reader thread of the instrument layer while the window is open; the window polls
// core::DataReady on timer 1 every 100 ms (timers fire under message boxes too, so a reading
// that arrives while a question is open is taken over at once). Every other instrument
// routine runs on the user-interface thread.

#include <cstdint>
#include <memory>
#include <span>
#include <string>

#include "gui/measurement/sample_images.h"
#include "instruments/model_traits.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog.h"

namespace gui::graphs {
class C3DSettingDialog;
}

namespace gui::measurement {

inline constexpr int kMeasureDialogId = 136;
inline constexpr int kMeasureTimer = 1;
inline constexpr unsigned kMeasurePollMs = 100;

// Controls of the window.
inline constexpr int kMeasureSlotButton1 = 1136;  // "1" .. "7" are 1136 .. 1142
inline constexpr int kMeasureSlotPane = 1143;
inline constexpr int kMeasureSpectralPane = 1144;
inline constexpr int kMeasureImagePane = 1146;
inline constexpr int kMeasureDataLoad = 1149;
inline constexpr int kMeasureColorDifference = 1153;
inline constexpr int kMeasureValuesPane = 1154;
inline constexpr int kMeasureGraphPane = 1155;
inline constexpr int kMeasureMemoryDataLoad = 1164;
inline constexpr int kMeasureAnalysisPane = 1195;
inline constexpr int kMeasureCalibration = 1322;
inline constexpr int kMeasurePicturePane = 1324;
inline constexpr int kMeasureInstrumentCombo = 1326;
inline constexpr int kMeasureCopy = 1007;
inline constexpr int kMeasureSetting = 1008;
inline constexpr int kMeasureAzimuthBar = 1050;
inline constexpr int kMeasureElevationBar = 1051;
inline constexpr int kMeasureMagnificationBar = 1058;
inline constexpr int kMeasureViewTri = 1052;   // "TRI", "AB", "LA", "LB" are 1052 .. 1055
inline constexpr int kMeasureGraphRef = 1738;  // "Ref."; "L*a*b*" is 1739
inline constexpr int kMeasureGraphLab = 1739;
inline constexpr int kMeasureDataImport = 1150;
inline constexpr int kMeasureDataExport = 1018;
inline constexpr int kMeasureFile = 1151;
inline constexpr int kMeasureSimulation1 = 1152;
inline constexpr int kMeasureSimulation2 = 1157;
inline constexpr int kMeasureCgOutput = 1035;
inline constexpr int kMeasureShader = 1036;
inline constexpr int kMeasureDetail = 1156;
inline constexpr int kMeasureImportAsc = 1165;
inline constexpr int kMeasureTriggerBody = 2189;
inline constexpr int kMeasureTriggerButton = 2190;
inline constexpr int kMeasureTriggerWifi = 2193;
inline constexpr int kMeasureSurface = 2218;
inline constexpr int kMeasureImage1 = 1145;  // "Image1"; "Image2" 1158, "Image3" 1159
inline constexpr int kMeasureImage2 = 1158;
inline constexpr int kMeasureImage3 = 1159;
inline constexpr int kMeasureShowAngle1 = 1160;  // "Image-1" .. "Image-3" are 1160 .. 1162
inline constexpr int kMeasureViewToggle = 1163;  // "#"
inline constexpr int kMeasureClearColor = 1147;
inline constexpr int kMeasureClearImage = 1148;
inline constexpr int kMeasureLampRef = 1740;   // 1741 "L*a*b*"; 1742 .. 1744 the image angles
inline constexpr int kMeasureLampBody = 2191;  // 2192 "Button", 2194 "WiFi"
inline constexpr int kMeasureLoadNumber1 = 2363;
inline constexpr int kMeasureLoadNumber2 = 2364;
inline constexpr int kMeasureGlossEdit = 2375;

// The geometries the reflectance view shows (kinds 3, 4, 7 and 8 of the first ten), ascending
// by signed aspecular angle; equal angles keep their order. Returns how many.
int ReflectanceViewGeometries(int geometry[10], float angle[10]);
// The full scale of the L*a*b* view for the largest |L*|, |a*|, |b*| (200 above the table).
double LabViewScale(double largest);
// The L*a*b* view of the measurement result over a client area of `size`.
void PaintLabView(platform::gfx::Canvas& dc, platform::gfx::Size size);

// The models whose window keeps the port open and the reader thread running.
bool InReaderThreadSet(int model);
// Whether a model's slot buttons only choose the slot the instrument's next reading fills.
bool SelectsSlotOnly(int model);

class CZQMeasureDlg : public platform::ui::Dialog {
 public:
  explicit CZQMeasureDlg(platform::ui::Window parent = {});
  ~CZQMeasureDlg() override;

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  void OnOK() override { OnOkButton(); }
  void OnCancel() override { OnReturnButton(); }

  // --- handlers
  void OnOkButton();
  void OnReturnButton();
  void OnSlotButton(int id);
  void OnDataLoad();
  void OnMemoryDataLoad();
  void OnCalibration();
  void OnInstrumentChange();
  void OnTimer(std::uintptr_t id);
  void OnPaint();
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  void OnMouseMove(unsigned flags, platform::ui::Point pt);
  void OnRButtonDown(unsigned flags, platform::ui::Point pt);
  void OnRButtonUp(unsigned flags, platform::ui::Point pt);
  bool OnMouseWheel(unsigned flags, short delta, platform::ui::Point pt);
  bool OnCopyData(platform::ui::Window sender, const platform::ui::CopyData& data);
  std::intptr_t OnViewRedrawRequest(std::uintptr_t wparam, std::intptr_t lparam);
  void OnDestroy();
  void OnGraphReflectance() { SetGraphMode(0); }
  void OnGraphLab() { SetGraphMode(1); }
  // The explanation picture of the window region under the point.
  void OnRButtonDblClk(unsigned flags, platform::ui::Point pt);
  void OnColorDifference();
  void OnSetting();
  void OnCopy();
  void OnViewPreset(int id);
  void OnPickImage(int id);
  void OnShowAngle(int id);
  void OnViewToggle();
  void OnClearColor();
  void OnClearImage();
  void OnDataImport();
  void OnDataExport();
  void OnImportAsc();
  void OnTriggerBody() { SetTrigger(0, 0); }
  void OnTriggerButton() { SetTrigger(1, 0); }
  void OnTriggerWifi() { SetTrigger(2, 1); }
  void OnLoadNumber1Changed() { LoadNumberChanged(0); }
  void OnLoadNumber2Changed() { LoadNumberChanged(1); }
  void OnGlossChanged();
  void OnMeasureFile();
  void OnSimulation1();
  void OnSimulation2();
  void OnCgOutput();
  void OnShader();
  void OnDetail();
  void OnSurfaceMeasure();
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);

  // --- operations the other handlers call
  void MeasureSlot(int slot);
  void UpdateResultAverage();
  void EnableSlotButtons(int mode);
  // The Vexa window enables by its own table and never touches "Setting".
  virtual void ApplyInstrumentControls();
  // The models whose port and reader thread the window keeps running (the Vexa window's own set).
  virtual bool UsesReader(int model) const { return InReaderThreadSet(model); }
  void DrawStatusMessage(int kind);
  // The LCTF camera import of models 22 and 23 from the chosen "*.spi" path.
  void LoadLctfSpiFile(const std::string& path);
  // The data-file list of BYK-mac files (models 12, 13, 14 only).
  void OpenDataFileList();
  // Shows the view-settings pop-up beside the graph when the point lies on the graph pane.
  void ShowViewSettingsPopup(platform::ui::Point pt);

  // --- the panes
  void DrawInstrumentPicture();
  void DrawSpectralPanel();
  void DrawSlotPanel();
  void DrawValuesPanel();
  void RedrawGraph();
  void DrawReflectanceView();
  void DrawLabView();
  // The Vexa window paints its view pane instead.
  virtual void DrawImagePanel();
  // The four pictures of the Micro Tri Effect models in the image pane.
  void DrawTriEffectImages();
  void DrawAnalysisPanel();
  void DrawSelectorLamps();
  // The CM36-dG's settings as it reports them, in the analysis pane.
  void DrawEquipmentSettings();
  // The CM36-dG finder pane: mode 0 start, 1 capture, 2 redraw, 3 stop, 4 clear; 0, or 1
  // after a failure that was shown.
  int DrawFinderImage(int mode);
  // Mode 0 load, 1 save, 2 delete the sample's image file of a kind (0..9).
  void AccessSampleImage(int mode, int kind);
  // The image statistics of image angle 0..2 from its holder's picture.
  void AnalyseSampleImage(int angle);
  // Image holders 1..5 (index 0..4).
  platform::gfx::Image& Holder(int index) { return holders_[index]; }

  std::string loadNumberText1 = "0";
  std::string glossText;
  std::string loadNumberText2 = "0";

  // The controls of this window's template, which the Vexa variant window builds on.
  static std::span<const platform::ui::ControlTemplate> TemplateControls();

 protected:
  CZQMeasureDlg(const platform::ui::DialogTemplate& dialog_template, platform::ui::Window parent);
  // Whether the BYK instrument pictures of models 41 and 42 are made and stored (the Vexa
  // window has no such image kinds: its holders keep the sample's pictures).
  bool stores_instrument_images_ = true;
  bool RendersInstrumentImages(int model) const;
  // The Vexa window: its picture table ends at model 42, its values and analysis panes show
  // no Spectra2, CM36-dG or Micro Tri Effect blocks, and "Setting" serves fewer models.
  bool vexa_window_ = false;

  // The "TRI", "AB", "LA", "LB" views (0..3) for the graph mode shown, with the redraw.
  virtual void ApplyViewPreset(int button);
  struct ViewPreset {
    double distance = 0, offsets[3] = {}, elevation = 0, azimuth = 0, scale = 1;
    int bar_azimuth = 360, bar_elevation = 360, bar_magnification = 100;
  };
  // Sets View3DState (roll 0) and the window's three bars to one preset.
  void SetViewPreset(const ViewPreset& preset);
  // The redraw after a bar or a drag moved the view.
  virtual void RedrawAfterViewChange() { RedrawGraph(); }
  // Where a press starts a drag and the wheel acts (client pixels, edges excluded).
  virtual platform::gfx::Rect ViewArea() const;
  // The slot panel in client pixels and whether its edges belong to it.
  virtual platform::gfx::Rect SlotBox(bool& inclusive) const;
  // A control's rectangle in client pixels.
  platform::gfx::Rect ControlRect(int id) const;
  // The sample images in the image pane in a window's layout.
  void DrawSampleImages(platform::gfx::Canvas& dc, const SampleImageLayout& layout);
  // Enables and disables the buttons as a model's row for this window says, then "Copy T/T"
  // by what is measured.
  void ApplyControls(const ::instruments::InstrumentControls& controls);

 private:
  void InitGraphView();
  void ClearSpectra2Results();
  void SetGraphMode(int mode);
  void EndZoomDrag();
  void EndRotateDrag();
  void SetTrigger(int mode, int link);
  void LoadNumberChanged(int which);
  void MarkSlot0();
  void StartReader();
  void StopReader();
  // A routine's result as the slot paths take it: -1 leaves the window as it was.
  void Stored(int result);
  void RepaintData();
  void EnableSlotButton(int slot, bool enable);
  void ReadLoadNumbers(int& first, int& second);
  void CompleteMemoryLoad();
  void LoadBykMacReading();
  // "Data Load" of the BYK micro TRI models: the picked stored reading into the current slot.
  void LoadPickedStoredReading(int model);

  // The two instrument-memory numbers of the load edits; the first is also the result's
  // memory record.
  std::int16_t memory_load_numbers_[2] = {};
  platform::gfx::Image holders_[5];
  std::string image_path_text_;
  int picture_filter_index_ = 0;  // the picture type last chosen in the pick dialog
  platform::gfx::Brush background_brush_;
  platform::ui::Window spectral_pane_, slot_pane_, image_pane_, analysis_pane_, picture_pane_, values_pane_,
      graph_pane_;
  platform::ui::ScrollBar elevation_bar_, azimuth_bar_, magnification_bar_;
  std::unique_ptr<graphs::C3DSettingDialog> view_settings_;
  struct RotateDrag {
    bool active = false;
    platform::ui::Point start;
    int last_h = 0, last_v = 0;
  } rotate_drag_;
  struct ZoomDrag {
    bool active = false;
    platform::ui::Point start;
    int last = 0;
  } zoom_drag_;
};

}  // namespace gui::measurement
