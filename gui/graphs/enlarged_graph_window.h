#pragma once
// ExGraph (dialog 180, "Ex-Graph"): one result graph enlarged to the whole window, chosen by
// the opener through ExGraphKind, with zoom, an automatic scale ("Neutral"), six angle rows
// that show and hide geometries, and for the colour-difference graph a texture page that a
// double-click brings up. It reads the current work and the shown sample from the work
// tables and changes only AngleToggles, which it shares with the main window's panels.

#include "platform/gfx/image.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

namespace gui::graphs {

inline constexpr int kExGraphDialogId = 180;
inline constexpr int kExGraphFrameId = 1798;
inline constexpr int kExGraphZoomInId = 1;
inline constexpr int kExGraphReturnId = 2;
inline constexpr int kExGraphZoomOutId = 3;
inline constexpr int kExGraphNeutralId = 4;
inline constexpr int kExGraphAngleUpId = 1793;
inline constexpr int kExGraphAngleDownId = 1794;
inline constexpr int kExGraphAngleRowIds[6] = {2100, 2133, 2101, 2102, 2103, 2104};
inline constexpr int kExGraphSwatchIds[6] = {1801, 1802, 1803, 1804, 1805, 1806};

class ExGraph : public platform::ui::Dialog {
 public:
  ExGraph();

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnZoomIn();
  void OnZoomOut();
  void OnNeutral();
  void OnReturn();
  void OnAngleUp();
  void OnAngleDown();
  void OnAngleRow(int id);
  void OnSecondAngleRow();  // its id lies outside the other five's range
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  void ToggleAngle(int row);
  void PaintAngleSwatches();

  void PaintSpectralGraph();
  void PaintHistoryTrend();
  void PaintDifferencePage();
  void PaintStatusPanel();

  const platform::gfx::Image& image(int i) const { return images_[i]; }

 private:
  platform::gfx::Image images_[9];
  platform::ui::Static graph_frame_;
  platform::ui::Static angle_swatch_[6];
};

}  // namespace gui::graphs
