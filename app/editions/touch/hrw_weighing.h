#pragma once
// HRWWeighing (dialog 362): the touch edition's weighing screen. The caller fills
// core::TouchWeighingJob and runs it modally; on IDOK the job holds the weighed grams. The
// flow is instruments::WeighingSession; this window draws its state over the screen picture,
// presses its commands through a constant click table and predicts the colour of what is in
// the can while a primary is weighed.

#include <cstdint>
#include <span>

#include "app/editions/touch/touch_page.h"
#include "core/data/formula_types.h"
#include "core/data/spectra.h"
#include "core/data/texture_values.h"
#include "core/data/touch_weighing_job.h"
#include "instruments/touch_weighing.h"
#include "platform/gfx/canvas.h"

namespace app::touch {

inline constexpr int kWeighingDialogId = 362;

// The formula that the can holds now: the first 15 primaries, in percent of everything
// weighed plus what is on the scale (additives count in the total only; a negative scale
// weight is left out of the total but still changes the current primary's amount). In
// left-over weighing the amounts are the current history step's percentages.
struct WeighedFormula {
  core::GroupedFormula grouped{};
  core::SlotFormula slots{};
  bool slot_form = false;
  double total = 0;
};
struct WeighedFormulaInput {
  const core::TouchWeighingJobRecord* job = nullptr;
  int current_primary = -1;  // the primary of the row being weighed, -1 none
  double scale_weight = 0;
  int coat_type = 0;
  const core::GroupedFormula* history_grouped = nullptr;  // mode 2
  const double* history_slot_amounts = nullptr;           // mode 2, 15 values
};
// False when nothing is weighed (a total not above 0) or the coat type has no prediction.
bool BuildWeighedFormula(const WeighedFormulaInput& in, WeighedFormula& out);

// The weight the gauge shows: the scale weight plus what the current row already holds.
double DisplayedWeight(const instruments::WeighingScreenState& s, double scale_weight);
// The colour of the ACTUAL and DELTA lines (the bar's band is core::BarBand): a weight exactly
// at target - tolerance shows yellow here.
platform::gfx::Color ActualTextColour(const instruments::WeighingScreenState& s, double weight);

struct WeighingOptions {
  // The hidden zone that fills every weight with its target works only in a demonstration.
  bool demonstration = false;
};

// The commands of the screen's click areas: its buttons, the rows of its primary table (row 0
// the container, row k the k-th primary) and the panels of a double click.
enum WeighingCommand {
  kWeighingButton = 3801,
  kLeftOverButton,
  kFinalWeighingButton,
  kZeroResetButton,
  kCorrectionButton,
  kCompleteButton,
  kTerminateButton,
  kPrevButton,
  kNextButton,
  kWeighingRow0 = 3810,  // to kWeighingRow0 + 20
  kAppearancePanel = 3851,
  kDemonstrationFill,
};

class HRWWeighing : public TouchPage {
 public:
  explicit HRWWeighing(platform::ui::Window parent = {}, WeighingOptions options = {});
  ~HRWWeighing() override;
  bool OnInitDialog() override;
  // Enter and Esc never end the screen past COMPLETE and TERMINATE.
  void OnOK() override {}
  void OnCancel() override {}
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  void OnTimer(std::uintptr_t id);
  // The commands of the click areas (WeighingCommand).
  void OnWeighingZone();
  void OnLeftOverZone();
  void OnFinalWeighingZone();
  void OnZeroResetZone();
  void OnCorrectionZone();
  void OnCompleteZone();
  void OnTerminateZone();
  void OnPrevZone();
  void OnNextZone();
  void OnRowZone(int id);
  void OnAppearanceZone();
  void OnDemonstrationFillZone();

  void PaintButtons();
  void PaintGauge();
  void PaintStatus();
  void PaintPrimaryTable();
  void PaintColourDifferencePanels();
  void PaintAppearancePanel();
  // The weighed prediction from the job and the scale; `planned` keeps it as the plan too.
  void SimulateWeighedFormula(bool planned);

  using TouchPage::Hits;
  // The areas of a double click.
  static std::span<const gui::ClickArea> DoubleHits();

  instruments::WeighingSession& Session() { return session_; }
  const core::AngleSpectra& PlannedSpectra() const { return planned_; }
  const core::AngleSpectra& WeighedSpectra() const { return weighed_; }

 private:
  // Ends the screen with a session's result, or shows what the session changed.
  void Finish(int result);
  void Repaint(unsigned what);
  void EndWith(int result);

  WeighingOptions options_;
  instruments::WeighingSession session_;
  core::AngleSpectra planned_{}, weighed_{};
  core::TextureValues planned_texture_{}, weighed_texture_{};
  int bar_y_[2] = {540, 540};
};

// Opens the weighing screen over core::TouchWeighingJob: 1 (IDOK) after COMPLETE, 2 (IDCANCEL)
// after TERMINATE.
int RunTouchWeighing(platform::ui::Window parent = {}, WeighingOptions options = {});

}  // namespace app::touch
