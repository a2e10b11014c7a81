#include "engine/recipe/touch_job_state.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/data/tables/coat_layout.h"

namespace engine {

void TouchJobState::SetJob(int coat_type, bool append_mode, double base_target, double top_target) {
  coat_type_ = coat_type;
  append_ = append_mode;
  target_[0] = base_target;
  target_[1] = top_target;
  // A remake job has no ADDITION and no REMAIN view; the views it has stay as chosen.
  if (!append_ && (view_ == AmountView::kAddition || view_ == AmountView::kRemain)) view_ = AmountView::kActual;
}

void TouchJobState::ShowStep(int step, const RowSource& source) {
  step_ = step;
  furthest_ = std::max(furthest_, step);
  rows_.Load(coat_type_, source);
}

void TouchJobState::ResetView() {
  // Corrections of an append job are edited as additions, everything else as what is in the can.
  view_ = append_ && step_ >= 1 ? AmountView::kAddition : AmountView::kActual;
}

bool TouchJobState::SetView(AmountView view) {
  if (!append_ && (view == AmountView::kAddition || view == AmountView::kRemain)) return false;
  if (view == view_) return false;
  view_ = view;
  return true;
}

double TouchJobState::FullScale(int can) const {
  const double targets[2] = {TargetVolume(0), TargetVolume(layout_->cans == 1 ? 0 : 1)};
  return rows_.CanRange(can, view_, targets).max;
}

bool TouchJobState::SlideRow(int row, int x, double step, bool drag, int thumb_width) {
  // Screen three's release cells run on under the table, over rows its formula does not have.
  if (row < 0 || static_cast<std::size_t>(row) >= rows_.rows().size()) return false;
  TouchRow& r = rows_.rows()[row];
  if (r.colorant == -1 || !Editable()) return false;
  const double f = static_cast<float>(FullScale(r.can));
  const SliderTrack track = SliderTrack::ForCell(layout_->row_cell_left, layout_->row_cell_right, thumb_width);
  const double old = view_ == AmountView::kAddition ? r.addition : r.actual;
  const double v = SliderValueAt(track, old, f, x, step, drag);
  if (std::abs(v - old) <= layout_->slider_unchanged_within) return false;
  if (view_ == AmountView::kAddition) {
    r.addition = v;
    r.actual = v + r.remain;
  } else {
    r.actual = v;
  }
  rows_.RefreshTotals();
  return true;
}

bool TouchJobState::TypeRowAmount(int row, std::string_view text, bool open, bool candidate_chosen) {
  TouchRow& r = rows_.rows()[row];
  if (view_ != AmountView::kActual && view_ != AmountView::kAddition) return false;
  if (r.colorant == -1) {
    r.actual = r.addition = 0;
    return false;
  }
  if (!open) return false;
  const double old = view_ == AmountView::kAddition ? r.addition : r.actual;
  const std::optional<double> v = TypedRowAmount(text, old, static_cast<float>(FullScale(r.can)), candidate_chosen);
  if (!v) return false;
  if (view_ == AmountView::kAddition) {
    r.addition = *v;
    r.actual = *v + r.remain;
  } else {
    r.actual = *v;
  }
  rows_.RefreshTotals();
  return true;
}

double TouchJobState::CanTotal(int can) const {
  const CanTotals& t = rows_.totals();
  switch (view_) {
    case AmountView::kActual:
      return t.actual[can];
    case AmountView::kPerMille:
      return 1000.0;
    case AmountView::kAddition:
      return t.addition[can];
    case AmountView::kRemain:
      return t.remain[can];
  }
  return 0;
}

// The totals are the sums of the rows: an empty can scales to nothing and keeps its total of 0.
// Neither the total slider nor the total edit asks an empty can for a new total.
void TouchJobState::SetCanTotal(int can, double total) {
  if (view_ == AmountView::kPerMille) return;
  std::vector<double> values;
  std::vector<TouchRow*> rows;
  for (TouchRow& r : rows_.rows()) {
    // A deleted base paint keeps its ADDITION and REMAIN; scaled with the can it would hold an
    // ACTUAL that no stored percentage counts.
    if (r.can != can || r.colorant == -1) continue;
    rows.push_back(&r);
    values.push_back(view_ == AmountView::kActual ? r.actual : view_ == AmountView::kAddition ? r.addition : r.remain);
  }
  RescaleCan(values, total);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    TouchRow& r = *rows[i];
    if (view_ == AmountView::kActual) {
      r.actual = values[i];
    } else {
      (view_ == AmountView::kAddition ? r.addition : r.remain) = values[i];
      r.actual = r.addition + r.remain;
    }
  }
  rows_.RefreshTotals();
}

bool TouchJobState::TypeCanTotal(int can, std::string_view text, bool locked) {
  const double targets[2] = {TargetOf(0), TargetOf(1)};
  const TouchRows::Range range = rows_.CanRange(can, view_, targets);
  const std::optional<double> v = TypedCanTotal(text, CanTotal(can), view_, locked, range.min, range.max);
  if (!v) return false;
  SetCanTotal(can, *v);
  return true;
}

int TouchJobState::TotalThumbPosition(int can, int thumb_width) const {
  const double targets[2] = {TargetOf(0), TargetOf(1)};
  const SliderTrack track = SliderTrack::ForCell(layout_->row_cell_left, layout_->row_cell_right, thumb_width);
  return ThumbPosition(track, CanTotal(can), rows_.CanRange(can, view_, targets).max);
}

bool TouchJobState::SlideCanTotal(int can, int x, double step, bool drag, int thumb_width, bool open) {
  if (!append_ || view_ != AmountView::kRemain || !open) return false;
  const double old = CanTotal(can);
  if (old == 0) return false;
  const double targets[2] = {TargetOf(0), TargetOf(1)};
  const TouchRows::Range range = rows_.CanRange(can, view_, targets);
  const SliderTrack track = SliderTrack::ForCell(layout_->row_cell_left, layout_->row_cell_right, thumb_width);
  const double v = std::clamp(SliderValueAt(track, old, range.max, x, step, drag), range.min, range.max);
  if (std::abs(old - v) <= 0.06) return false;
  SetCanTotal(can, v);
  return true;
}

RowDeletion TouchJobState::CheckRowDeletion(int row) const {
  if (row < 0 || row >= static_cast<int>(rows_.rows().size())) return RowDeletion::kNothing;
  const TouchRow& r = rows_.rows()[static_cast<std::size_t>(row)];
  if (r.colorant == -1) return RowDeletion::kNothing;
  // A trace can always go, whatever else locks the formula.
  if (r.actual < 0.05) return RowDeletion::kAsk;
  if (layout_->deletion_refuses_slot_coats && core::IsWorkSlotCoatType(coat_type_))
    return RowDeletion::kRefusedSlotCoat;
  if (!Editable()) return RowDeletion::kNothing;
  const bool existing = r.colorant_at_load != -1;
  if (existing && (!layout_->deletion_existing_on_corrections_only || (append_ && step_ >= 1)))
    return RowDeletion::kRefusedExisting;
  return RowDeletion::kAsk;
}

void TouchJobState::DeleteRow(int row) {
  TouchRow& r = rows_.rows()[static_cast<std::size_t>(row)];
  r.colorant = -1;
  r.category = 99;
  r.actual = 0;
  rows_.RefreshTotals();
}

bool TouchJobState::TapThickness(int x, int thumb_width) {
  const int before = thickness_;
  const int left = layout_->thickness_left + thumb_width, right = layout_->thickness_right - thumb_width;
  if (x < left) {
    thickness_ = std::max(thickness_ - 1, 0);
  } else if (x > right) {
    thickness_ = std::min(thickness_ + 1, layout_->thickness_positions - 1);
  } else {
    thickness_ = ThicknessPositionAt(*layout_, thumb_width, x);
  }
  return thickness_ != before;
}

StepFormula TouchJobState::PredictionFormula() const {
  StepFormula f;
  rows_.Store(coat_type_, f, nullptr);
  // The engines take an empty slot as base layer; the stored formula's empty layers say 99.
  for (int s = 0; s < core::kSlotCount; ++s)
    if (f.slots.Ids[s] == -1) f.slots.Layers[s] = 0;
  if (layout_->cans == 2) ScaleTopForThickness(LayerPlan(coat_type_), thickness_, f);
  return f;
}

}  // namespace engine
