#pragma once
// The measurement window of the Vexa customer variant (CustomerVariant 20): the seven-slot
// measurement window with its image pane turned into the Vexa view pane (eight views of the
// Vexa record read by "Vexa Data Read"), a data-set selector, zoom buttons and pan bars.
// Everything not handled here behaves as in CZQMeasureDlg.

#include <cstdint>

#include "gui/measurement/measure_dialog.h"
#include "gui/measurement/open.h"

namespace gui::measurement {

inline constexpr int kVexaDialogId = 400;
inline constexpr int kVexaViewLIsm = 1145;  // "L* ISM"
inline constexpr int kVexaViewFreq = 1156;
inline constexpr int kVexaViewLPrj = 1158;
inline constexpr int kVexaViewL3d = 1159;
inline constexpr int kVexaViewActDist = 1163;
inline constexpr int kVexaViewSpImg = 1165;
inline constexpr int kVexaViewPeakInfo = 1166;
inline constexpr int kVexaViewCalDist = 1167;
inline constexpr int kVexaZoomX1 = 2080;  // "X1" .. "X32" are 2080 .. 2085
inline constexpr int kVexaPanBarX = 1993;
inline constexpr int kVexaPanBarY = 2820;
inline constexpr int kVexaDataSetCombo = 2822;
inline constexpr int kVexaDataRead = 2819;
inline constexpr int kVexaViewLamp = 1745;  // six view lamps 1745 .. 1750, zoom lamps 1751 .. 1756
inline constexpr int kVexaZoomLamp = 1751;
inline constexpr int kVexaPeakLamp = 1757;  // 1758 "CAL. Dist."

// The models whose Vexa window keeps the port open and the reader thread running.
bool InVexaReaderThreadSet(int model);

class CZQMeasureDlgMarrett : public CZQMeasureDlg {
 public:
  explicit CZQMeasureDlgMarrett(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnVexaSlotButton(int id);
  void OnVexaDataLoad();
  void OnVexaCalibration();
  void OnVexaInstrumentChange();
  void OnViewButton(int id);
  void OnZoomButton(int id);
  void OnDataSetChange();
  void OnVexaDataRead();
  void OnPanHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnPanVScroll(int code, int pos, platform::ui::ScrollBar bar);

  void SetVexaZoom(int level);
  void DrawVexaView();
  // The image pane is the view pane here, so what repaints the image pane repaints the view.
  void DrawImagePanel() override { DrawVexaView(); }
  void DrawVexaLamps();
  void ApplyVexaInstrumentControls();
  void ApplyInstrumentControls() override { ApplyVexaInstrumentControls(); }
  bool UsesReader(int model) const override { return InVexaReaderThreadSet(model); }

 protected:
  void ApplyViewPreset(int button) override;
  void RedrawAfterViewChange() override;
  platform::gfx::Rect ViewArea() const override;
  platform::gfx::Rect SlotBox(bool& inclusive) const override;

 private:
  void PanScroll(platform::ui::ScrollBar& bar, int code, int pos, int max, std::int32_t& pan);

  platform::ui::ScrollBar pan_bar_x_, pan_bar_y_;
  platform::ui::ComboBox data_set_combo_;
};

}  // namespace gui::measurement
