#pragma once
// The compact measurement window of the weighing edition (dialog 342): one stored reading at
// a time, chosen in a number box and read from a BYK instrument into slot 0, checked for
// values of 0 or below, averaged into the measurement it hands back and shown as a flake
// picture beside the work's name.

#include <span>
#include <string>

#include "gui/readings/compact_measure_core.h"
#include "gui/readings/wpx_measurement_images.h"

namespace gui::readings {

inline constexpr int kCompactWpxDialogId = 342;
inline constexpr int kCompactWpxLoad = 1149;
inline constexpr int kCompactWpxClear = 1147;
inline constexpr int kCompactWpxList = 1796;
inline constexpr int kCompactWpxPrevious = kCompactPreviousNumber;
inline constexpr int kCompactWpxLast = kCompactLastNumber;
inline constexpr int kCompactWpxNext = kCompactNextNumber;
inline constexpr int kCompactWpxWorkName = 1143;
inline constexpr int kCompactWpxFlake = 1144;
inline constexpr int kCompactWpxNumber = 1145;
inline constexpr int kCompactWpxStatus = 1325;
inline constexpr int kCompactWpxPicture = 1324;
inline constexpr int kCompactWpxFaceAnchor = 2219;
inline constexpr int kCompactWpxModelCombo = kCompactModelCombo;
// A double click on the flake picture opens the measured-data list (no button of its own).
inline constexpr int kCompactWpxMeasuredList = 1797;

std::string CompactWpxFacePath(int model, int language);

// The face's click areas (a click, then a double click), for the tests of what they press.
std::span<const ClickArea> CompactWpxClickAreas();
std::span<const ClickArea> CompactWpxDoubleClickAreas();

class CZQMeasureDlgWpx : public CompactMeasureDialog {
 public:
  explicit CZQMeasureDlgWpx(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  void OnOK() override;

  void OnPaint();
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);

  void LoadNumberedReading();
  // 1 when the reading in `slot` was dropped for a retry, -1 when its values of 0 or below
  // were replaced by 0.01, 0 when it had none.
  int CheckIrregularReading(int slot);
  void OnDataClear();
  void ListInstrumentReadings();
  // Type 0..2 image 1, 4 or 5, 3 the sparkle images 2..4, 4 the image store in memory, into
  // the image analysis buffer.
  void FillImageAnalysisData(int type);
  void LoadFromMeasuredDataList();
  void OnInstrumentChanged();

  void ShowStatus(int index);
  void DrawResultFlake(platform::gfx::Canvas& dc);
  void DrawWorkName(platform::gfx::Canvas& dc);
  void DrawReadingNumber(platform::gfx::Canvas& dc);
  WpxMeasurementImages& images() { return images_; }

 private:
  void RepaintPanels();
  int TopReadingNumber() const override;
  void ShowReadingNumber() override;
  // After a reading of models 41 and 42: the images from the two image stores, and with
  // MeasureType 3 the stores into the analysis buffer (the 45 degree one last).
  void TakeMteImages();
  int last_status_ = 0;
  WpxMeasurementImages images_;
};

}  // namespace gui::readings
