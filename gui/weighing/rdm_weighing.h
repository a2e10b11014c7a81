#pragma once
// RDMWeighing (dialog 369): the eight-language edition's guided weighing. Its surface is a
// picture in the user's language with the commands drawn on it (tare, next, correction, save,
// cancel, and the table's rows); the panels show the steps, the gauge with a second bar that
// spreads the last tenth of the target, the prompt, and how far what is in the cup is from the
// whole formula's colour. It starts weighing by itself on its first paint, reads the scale
// every 100 ms and asks every question in English. The job is core::WeighingJob as for
// CWeighingDlg.

#include <string>

#include "core/data/spectra.h"
#include "gui/common/picture_face.h"
#include "gui/weighing/colour_check_painter.h"
#include "gui/weighing/gauge_painter.h"
#include "gui/weighing/open.h"
#include "gui/weighing/weighing_run.h"
#include "gui/weighing/weighing_session.h"
#include "platform/ui/dialog.h"

namespace gui::weighing {

inline constexpr int kEditionWeighingDialogId = 369;

namespace ids {
inline constexpr int kPictureOrigin = 2605;
inline constexpr int kStepTable = 2662, kEditionGauge = 2663, kDifferencePanel = 2664, kDifferenceChart = 2665,
                     kEditionBanner = 2666;
inline constexpr int kFocusHolder = 1000;
}  // namespace ids

// The commands the click areas press (the picture has no buttons of its own).
enum EditionCommand {
  kTareCommand = 2680,
  kNextCommand,
  kCorrectionCommand,
  kSaveCommand,
  kCancelCommand,
  kRowCommand
};

std::string EditionWeighingPicture(int language);

class RDMWeighing : public platform::ui::Dialog {
 public:
  explicit RDMWeighing(platform::ui::Window parent = {});
  ~RDMWeighing() override;

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  void OnOK() override;
  void OnCancel() override;

  const WeighingRun& Run() const { return run_; }

 private:
  void OnPaint();
  void OnTimer(std::uintptr_t id);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  // Commands of the areas that need more than their handler.
  void OnNextArea();
  void OnRowArea();

  void StartWeighingSession();
  void TareScale();
  void GoToStep(int step);
  void StartCorrection();
  void SaveWeighing();
  void CancelWeighing();
  void Resimulate(double reading);
  std::string ComponentName(int c) const;

  void PaintTable();
  void PaintGauge(bool redraw = false);
  void PaintBanner();
  void PaintDifferenceChart();
  void PaintDifferencePanel();
  void PaintColourPanels();

  WeighingRun run_;
  ScaleLink scale_;
  PictureFace picture_;
  platform::gfx::Image difference_picture_;
  bool first_paint_ = true;
  platform::ui::Point released_at_;  // the last release, for the step table's row
  CupColour expected_{};
  CupColour predicted_{};
};

}  // namespace gui::weighing
