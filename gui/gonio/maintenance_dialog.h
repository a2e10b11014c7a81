#pragma once
// RUDUMachine (dialog 232 "RUDU Machine Maintenance Dialog"): drives the goniometer by hand:
// the arms to typed angles or home with the encoders read back, the tilt and rotation
// units, the shutter, both ND filter wheels and the G1 filter. Each command owns the
// goniometer for its exchange; without a board or while another activity runs it refuses.

#include <cstdint>
#include <string>

#include "instruments/gonio/gonio_monitors.h"
#include "platform/ui/dialog.h"

namespace gui::gonio {

inline constexpr int kMaintenanceDialogId = 232;

namespace mt {
inline constexpr int kTarget[4] = {2094, 2095, 2096, 2097};  // illuminant, receive, tilt, rotate
inline constexpr int kArmGo = 1057, kArmHome = 2100, kEncoderReading = 1292, kEncoderValues = 2132;
inline constexpr int kEncoderLamp = 2137, kArmResult = 2098;
inline constexpr int kStageGo = 1067, kStageHome = 2133, kStageResult = 2134;
inline constexpr int kOpenShutter = 2099, kCloseShutter = 2101, kShutterOpenLamp = 2123, kShutterClosedLamp = 2124;
inline constexpr int kShutterResult = 2102;
inline constexpr int kSampleNd[5] = {2103, 2104, 2105, 2106, 2107};
inline constexpr int kSampleNdLamp[5] = {2109, 2110, 2111, 2112, 2113};
inline constexpr int kSampleResult = 2129;
inline constexpr int kReferenceNd[5] = {2108, 2115, 2117, 2119, 2121};
inline constexpr int kReferenceNdLamp[5] = {2114, 2116, 2118, 2120, 2122};
inline constexpr int kReferenceResult = 2130;
inline constexpr int kG1On = 2125, kG1Off = 2127, kG1OnLamp = 2126, kG1OffLamp = 2128, kG1Result = 2131;
inline constexpr int kLevelPanel = 2135, kLevelCheck = 2136, kLevelLamp = 2140, kLevelResult = 2138;
inline constexpr int kLevelSave = 2141, kParameters = 2142, kGpibCheck = 2139;
}  // namespace mt

class RUDUMachine : public platform::ui::Dialog {
 public:
  explicit RUDUMachine(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnArmGo();
  void OnArmHome();
  void OnStageGo();
  void OnStageHome();
  void OnOpenShutter();
  void OnCloseShutter();
  void OnSampleNd(int id);
  void OnReferenceNd(int id);
  void OnG1On();
  void OnG1Off();
  void OnTargetKillFocus(int id);
  void OnMonitor(int id);
  void OnLevelSave();
  void OnTimer(std::uintptr_t id);
  void PaintLevelPanel();
  // The monitors' states as the status display and the other pages read them.
  void MirrorMonitorStates();
  static constexpr std::uintptr_t kMonitorTimer = 1;
  instruments::gonio::GonioMonitor& encoder_monitor() { return encoder_; }
  instruments::gonio::GonioMonitor& level_monitor() { return level_; }
  void OnParameters();
  void OnGpibCheck();
  void OnPaint();

  void PaintStatus();
  void PaintEncoders();

 private:
  // Runs `exchange` as the goniometer's one activity with status word `word` busy, then done;
  // false (after a message) when the goniometer may not be driven now.
  template <class F>
  bool Drive(int word, F exchange);
  void MoveArms(double illuminant, double receive);
  std::string target_text_[4];
  instruments::gonio::GonioMonitor encoder_{instruments::gonio::GonioMonitor::Kind::kEncoder};
  instruments::gonio::GonioMonitor level_{instruments::gonio::GonioMonitor::Kind::kLevel};
};

int RunMaintenanceDialog();

}  // namespace gui::gonio
