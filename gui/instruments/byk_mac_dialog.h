#pragma once
// The BYK-mac measurement window ("Measure BYK-Mac"): finds and opens the instrument on the
// USB library, reads up to four camera pictures (15, 45, 75 degrees, diffuse) with their
// grey-level figures, then the spectra of six geometries and the texture values, and shows
// them in six painted panels. "OK." hands the results over (core::BykMacResult) and writes
// the pictures; "ReMeasure" measures again. The run starts with the first paint.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "instruments/byk_mac.h"
#include "instruments/device_object.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace instruments {
class BykUsbComLib;
}

namespace gui::instruments {

inline constexpr int kBykMacDialogId = 288;
inline constexpr int kBykMacStatusLine = 2130;
inline constexpr int kBykMacMainPanel = 2131;
inline constexpr int kBykMacImageGrid = 2132;
inline constexpr int kBykMacColourValues = 2133;
inline constexpr int kBykMacReflectance = 2134;
inline constexpr int kBykMacCameraData = 2135;
inline constexpr int kBykMacHistograms = 2136;
inline constexpr int kBykMacReMeasure = 2138;

// Picture figures, by the camera conventions: the display grey of a flux for illumination i
// (0..2 the angles, 3 diffuse), the mean bin of a histogram (0 when empty), the graininess
// from the diffuse histogram (`previous` when a half-height crossing is missing) and the
// scale step of the spectral graph for the largest value in percent.
int BykMacGreyLevel(float flux, int illumination);
int BykMacMeanBin(const std::int32_t (&histogram)[1024]);
float BykMacGraininess(const std::int32_t (&histogram)[1024], int mean_bin, float previous);
double BykMacSpectralScale(double largest_percent);
// The texture row of angle 0 (15), 1 (45) or 2 (75) under "S_G S_i S_a", each value by its
// meaning, as the measurement window's values panel shows the same reading.
std::string BykMacTextureRow(const float (&texture)[10], int angle);

class CZQMeasureDialogByk : public platform::ui::Dialog {
 public:
  explicit CZQMeasureDialogByk(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  void OnPaint();
  void OnOkButton();
  void OnReMeasureButton();

  void RunBykMacMeasurement();
  int ReadIlluminationImage(int i);
  int ReadSpectraAndTexture(bool with_texture);
  static int DeviceNumberFromList(const std::string& list);

  void PaintStatusLine(bool failed);
  void PaintMainPanel();
  void PaintImageGrid();
  void PaintColourValues();
  void PaintReflectanceSurface();
  void PaintCameraData();
  void PaintHistograms();

  // The measurement window's path of the image shown last (drawn over the pictures).
  std::string ImagePathText;
  const platform::gfx::Image& Picture(int i) const { return pictures_[i]; }
  // The device object of models 28 to 30 that this class owns; nothing sets one.
  std::unique_ptr<::instruments::DialogDevice> TakeDeviceObject() { return std::move(device_object_); }

 private:
  void ClearRun();
  void PaintPanels();
  bool Command(const std::vector<std::uint8_t>& bytes, int capacity, std::string* answer = nullptr);
  platform::gfx::Image pictures_[4];
  ::instruments::BykUsbComLib* binding_ = nullptr;
  std::vector<std::uint8_t> frame_answer_;
  bool failed_ = false;
  std::unique_ptr<::instruments::DialogDevice> device_object_;
};

// This window as ::instruments::MeasureWithBykMacDialog runs it (installed in
// ::instruments::BykMacDialog()).
class BykMacDialogRunner final : public ::instruments::BykMacDialogService {
 public:
  bool Run() override;
};

// The device objects of models 28 to 30 (installed in ::instruments::DialogDevices()): the
// owner, this window's class, is constructed without its window and hands over its device.
class BykMacDeviceObjects final : public ::instruments::DialogDeviceSource {
 public:
  std::unique_ptr<::instruments::DialogDevice> Open() override;
};

}  // namespace gui::instruments
