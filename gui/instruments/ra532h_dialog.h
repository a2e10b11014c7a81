#pragma once
// The Canon RA-532H surface measurement window ("Canon RA-532H Measure"): calibrates and
// measures through the surface-analyser port, shows the gloss, haze, clarity and profile
// values, the two BRDF tables as wire-mesh surfaces and colour maps, and a live camera
// picture; switches the instrument's LEDs. "OK" hands the working record over as
// core::SurfaceResult; "Return" leaves it as it was.

#include <cstdint>

#include "core/data/state/ra532h_state.h"
#include "platform/ui/dialog.h"

namespace gui::instruments {

inline constexpr int kRa532hDialogId = 393;
inline constexpr int kRa532hCalibration = 1322;
inline constexpr int kRa532hMeasure = 2775;
inline constexpr int kRa532hViewCamera = 2776;
inline constexpr int kRa532hLed20 = 2777;
inline constexpr int kRa532hLed60 = 2778;
inline constexpr int kRa532hLed85 = 2779;
inline constexpr int kRa532hNormal = 2780;
inline constexpr int kRa532hLog = 2781;
inline constexpr int kRa532hConnect = 2782;
inline constexpr int kRa532hViewTri = 1052;
inline constexpr int kRa532hViewAb = 1053;
inline constexpr int kRa532hViewLa = 1054;
inline constexpr int kRa532hViewLb = 1055;
inline constexpr int kRa532hAzimuthBar = 1050;
inline constexpr int kRa532hElevationBar = 1051;
inline constexpr int kRa532hZoomBar = 1058;
inline constexpr int kRa532hCalibrationLamp = 2081;
inline constexpr int kRa532hMeasureLamp = 2082;
inline constexpr int kRa532hCameraLamp = 2083;
inline constexpr int kRa532hStatusLine = 2084;
inline constexpr int kRa532hPlot = 2085;
inline constexpr int kRa532hValues = 2086;
inline constexpr int kRa532hCamera = 2087;
inline constexpr int kRa532hLed20Lamp = 2088;
inline constexpr int kRa532hLed60Lamp = 2089;
inline constexpr int kRa532hLed85Lamp = 2090;
inline constexpr int kRa532hLogLamp = 2091;
inline constexpr int kRa532hNormalLamp = 2092;
inline constexpr int kRa532hConnectLamp = 2093;

// The text of a status.
const char* Ra532hStatusText(core::Ra532hStatus status);
// The full scale of the BRDF plot for the largest plot value (one for both tables), and the
// colour of a map value 0..600.
double BrdfFullScale(double largest);
std::uint32_t BrdfColourMap(double v);

class CZQMeasureDialogRA532H : public platform::ui::Dialog {
 public:
  explicit CZQMeasureDialogRA532H(platform::ui::Window parent = {});
  ~CZQMeasureDialogRA532H() override;

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  void OnPaint();
  void OnTimer(std::uintptr_t id);
  void OnOK() override;

  void OnCalibration();
  void OnMeasure();
  void OnViewCamera();
  void OnLed20() { SwitchLed(1); }
  void OnLed60() { SwitchLed(2); }
  void OnLed85() { SwitchLed(3); }
  void OnNormal() { SetScale(0); }
  void OnLog() { SetScale(1); }
  void OnConnect();
  void OnViewTri() { ApplyPreset(-45, 15, 360, 375); }
  void OnViewAb() { ApplyPreset(270, 90, 315, 450); }
  void OnViewLa() { ApplyPreset(270, 0, 315, 360); }
  void OnViewLb() { ApplyPreset(0, 0, 405, 360); }
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnRButtonDown(unsigned flags, platform::ui::Point pt);
  void OnRButtonUp(unsigned flags, platform::ui::Point pt);
  void OnMouseMove(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  bool OnMouseWheel(unsigned flags, short delta, platform::ui::Point pt);

  void DrawIndicators();
  void DrawBrdfPlot();
  void DrawSurfaceValues();
  void DrawCameraView();
  void DrawStatusLine();

  int perspective() const { return perspective_; }

 private:
  void Show(core::Ra532hStatus status);
  void Wait();
  void Connect();
  void SwitchLed(int led);
  void SetScale(int log_scale);
  void ApplyPreset(double azimuth, double elevation, int bar_azimuth, int bar_elevation);
  bool OverPlot(platform::ui::Point pt) const;
  void Scrolled(int bar_id, int code, int pos);

  bool rotating_ = false, zooming_ = false;
  std::int16_t start_x_ = 0, start_y_ = 0, zoom_start_ = 0;
  std::int16_t last_h_ = 0, last_v_ = 0, last_zoom_ = 0;
  int perspective_ = 200;  // the 3D settings' perspective value (0..400)
};

}  // namespace gui::instruments
