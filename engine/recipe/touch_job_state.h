#pragma once
// The headless state of a touch job screen, one class for screen three and the work screen: the
// layout, the formula rows with their amount view, the furthest step reached, the over-coat
// thickness and the switches; each method is what one of the screen's handlers does to the
// state, and returns whether the screen must predict and repaint.

#include "engine/recipe/touch_rows.h"

namespace engine {

class TouchJobState {
 public:
  explicit TouchJobState(const JobLayout& layout) : layout_(&layout), rows_(layout) {}

  const JobLayout& layout() const { return *layout_; }
  TouchRows& rows() { return rows_; }
  const TouchRows& rows() const { return rows_; }

  // The job and the displayed step.
  void SetJob(int coat_type, bool append_mode, double base_target, double top_target);
  // Loads the rows and raises the furthest step; the amount view stays as it is (a reload
  // of the same step, the discarding of edits, a new target).
  void ShowStep(int step, const RowSource& source);
  // The view a show of the page or a move to another step starts in.
  void ResetView();
  int step() const { return step_; }
  int furthest_step() const { return furthest_; }
  bool append_mode() const { return append_; }

  AmountView view() const { return view_; }
  // The view arrows: ADDITION and REMAIN exist in append mode only.
  bool SetView(AmountView view);
  bool Editable() const { return IsFormulationEditable(append_, view_, step_, furthest_); }

  // A row slider: a tap (step 0.1), an auto-repeat tick (0.2) or a drag at x, on the row's can
  // range of the view. True when the row changed.
  bool SlideRow(int row, int x, double step, bool drag, int thumb_width);
  // A typed row amount; `open` is false once the step was weighed or read.
  bool TypeRowAmount(int row, std::string_view text, bool open, bool candidate_chosen);
  // A can's total in the current view (1000 in the per-mille view).
  double CanTotal(int can) const;
  // Rescales the can's rows to `total` in the current view; the per-mille view has nothing
  // to scale, and a can whose total is 0 keeps its rows.
  void SetCanTotal(int can, double total);
  // A typed can total; `locked` once the step was read or weighed. True when the can changed.
  bool TypeCanTotal(int can, std::string_view text, bool locked);
  // The total slider of a can: it moves only in append mode, in the REMAIN view, on an open
  // step, and keeps the total within a hundredth of the REMAIN total and the REMAIN total.
  bool SlideCanTotal(int can, int x, double step, bool drag, int thumb_width, bool open);
  int TotalThumbPosition(int can, int thumb_width) const;

  // A base-paint deletion from the context menu: what the row allows, then the deletion
  // itself (the row's ADDITION and REMAIN stay).
  RowDeletion CheckRowDeletion(int row) const;
  void DeleteRow(int row);

  // The thickness track: a tap at x.
  bool TapThickness(int x, int thumb_width);
  int thickness() const { return thickness_; }
  void ResetThickness() { thickness_ = 5; }
  // The top can's amounts as the prediction takes them (the thickness applied).
  StepFormula PredictionFormula() const;

  // The toner add-on switch and the formula edit mode.
  void ToggleTonerSwitch() { automatic_add_on_ = !automatic_add_on_; }
  bool automatic_add_on() const { return automatic_add_on_; }
  void SetFormEdit(bool on) { form_edit_ = on; }
  bool form_edit() const { return form_edit_; }

  // The target volume of a can as shown, and the can's slider full scale in the current view.
  double TargetVolume(int can) const { return ShownTargetVolume(target_[can]); }
  double FullScale(int can) const;

 private:
  double TargetOf(int can) const { return TargetVolume(layout_->cans == 1 ? 0 : can); }
  const JobLayout* layout_;
  TouchRows rows_;
  int coat_type_ = 0;
  bool append_ = false;
  double target_[2]{1000.0, 1000.0};  // until the first show sets the job
  int step_ = -1, furthest_ = -1;
  AmountView view_ = AmountView::kActual;
  int thickness_ = 5;
  bool automatic_add_on_ = true, form_edit_ = false;
};

}  // namespace engine
