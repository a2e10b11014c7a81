#pragma once
// CWeighingDlg (dialog 134 "Weighing"): the trial's formula weighed on the scale, the cup and
// then one component after the other, with the prompt banner, the component table, the gauge
// and the colour of what is in the cup so far. The scale reader thread feeds the 100 ms
// timer; every step change and Tare zeroes the scale with the reader stopped. "Correction"
// scales the formula to the most over-weighed component. OK leaves the weighed grams and the
// cup weight in core::WeighingJob; Cancel leaves the job as the opener filled it.

#include "core/data/spectra.h"
#include "core/data/state/weighing_job.h"
#include "gui/weighing/gauge_painter.h"
#include "gui/weighing/open.h"
#include "gui/weighing/weighing_run.h"
#include "gui/weighing/weighing_session.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::weighing {

inline constexpr int kWeighingDialogId = 134;

namespace ids {
inline constexpr int kBanner = 1174, kTable = 1175, kGauge = 1176, kColour = 1177;
inline constexpr int kTare = 1158, kCup = 1159, kStep1 = 1160, kStep15 = 1181, kCorrection = 1179, kNext = 1180;
inline constexpr int kCurrentVolume = 1178;
}  // namespace ids

// The shown trial's cup weight of the coat the job weighs, which the correction falls back on
// when no cup was weighed, and the grams the remain row shows of that coat when a correction
// is added to the batch in the cup.
float TrialCupGrams(const core::WeighingJobRecord& job);
double TrialRemainGrams(const core::WeighingJobRecord& job);

// The table of left-over weighing: a row per base with the gross weight read, its cup and the
// paint that remains; the header alone for a formula.
void PaintRemainRows(platform::gfx::Canvas& dc, const WeighingRun& run, const core::WeighingJobRecord& job,
                     int language);

class CWeighingDlg : public platform::ui::Dialog {
 public:
  explicit CWeighingDlg(platform::ui::Window parent = {});
  ~CWeighingDlg() override;

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  void OnOK() override;
  void OnCancel() override;

  const WeighingRun& Run() const { return run_; }
  // The dialog's background and its owner-drawn buttons in the edition's colours.
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);
  void OnDrawItem(int id, platform::ui::DrawItemStruct& item);
  // The tare's waits on the scale, in milliseconds (short in tests).
  static void SetTareWaits(int settle_ms, int step_ms);

 private:
  void OnPaint();
  void OnTimer(std::uintptr_t id);
  void OnTare();
  void OnCorrection();
  void OnNext();
  void OnStepButton(int id);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);

  void StartWeighingSession();
  void SelectStepButton(int b);
  void GoToStep(int step);
  void TareScale();
  void UpdateScaleDisplay(bool restart);
  void RunScaleReader(bool start);
  double Reading() const;
  void Resimulate(double reading);
  std::string ComponentName(int c) const;

  void PaintBanner();
  void PaintTable();
  void PaintRemainTable();
  void PaintGauge(bool redraw = false);
  void PaintColourCheck();

  WeighingRun run_;
  bool first_paint_ = true;
  ScaleLink scale_;
  GaugeMemory gauge_memory_;
  CupColour expected_{};
  CupColour predicted_{};
  platform::gfx::Image difference_picture_;
};

}  // namespace gui::weighing
