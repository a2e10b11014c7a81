/*
 * Holds the rules of the job screens as functions without state: which guidance step applies, what
 * may be edited, how sliders map between pixels and values, which typed numbers count and how a
 * weighing changes a can. What differs between the screens sits in two JobLayout constants. A
 * weighing takes two calls: PlanCanWeighing turns the lines into target grams, the caller enters
 * the weighed grams in the lines, and ApplyCanWeighing, given the same job and that plan, works
 * out the new percentages and quantity.
 */
#include "engine/recipe/touch_job.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string>

#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "platform/text/text.h"

namespace engine {

namespace {

constexpr std::int8_t X = -1;  // any

// Screen three: formula, weighed, read, left-over, final.
constexpr GuidanceRow kOneLayerRemake[] = {
    {{0, 0, 0, X, 0}, 1}, {{1, 0, 0, X, 0}, 2}, {{X, 1, 0, X, 0}, 3}, {{X, 1, 1, X, 0}, 5}};
// With one can, a left-over can does not count as weighed, so it has rows of its own: step 3
// before reading and 5 after. A final can matches no row and gives 0.
constexpr GuidanceRow kOneLayerAppend[] = {{{0, 0, 0, 0, 0}, 1}, {{1, 0, 0, 0, 0}, 2}, {{X, 1, 0, 0, 0}, 3},
                                           {{X, 1, 1, 0, 0}, 4}, {{X, X, 0, 1, 0}, 3}, {{X, X, 1, 1, 0}, 5}};
// The work screen: formula, base weighed, top weighed, read, base left-over, top left-over,
// base final, top final.
constexpr GuidanceRow kTwoLayerRemake[] = {{{0, 0, 0, 0, X, X, 0, 0}, 1},  {{1, 0, 0, 0, X, X, 0, 0}, 2},
                                           {{X, 1, 0, 0, X, X, 0, 0}, 3},  {{X, 0, 1, 0, X, X, 0, 0}, 2},
                                           {{X, 1, 1, 0, X, X, 0, 0}, 4},  {{X, 1, 1, 1, X, X, 0, 0}, 7},
                                           {{X, X, X, X, X, X, 1, 0}, 10}, {{X, X, X, X, X, X, 0, 1}, 9}};
// In append mode a left-over can counts as weighed too, so the rows also test the left-over
// columns. Base weighed, top left over and nothing read fits {X, X, X, 0, 0, 1, 0, 0} and gives 5.
// Both cans final match no row.
constexpr GuidanceRow kTwoLayerAppend[] = {
    {{0, 0, 0, 0, 0, 0, 0, 0}, 1},  {{1, 0, 0, 0, 0, 0, 0, 0}, 2}, {{X, 1, 0, 0, 0, 0, 0, 0}, 3},
    {{X, 0, 1, 0, 0, 0, 0, 0}, 2},  {{X, 1, 1, 0, 0, 0, 0, 0}, 4}, {{X, 1, 1, 1, 0, 0, 0, 0}, 5},
    {{X, X, X, 0, 1, 0, 0, 0}, 6},  {{X, X, X, 0, 0, 1, 0, 0}, 5}, {{X, X, X, 0, 1, 1, 0, 0}, 4},
    {{X, 1, 1, 1, 1, 0, 0, 0}, 6},  {{X, 1, 1, 1, 0, 1, 0, 0}, 5}, {{X, 1, 1, 1, 1, 1, 0, 0}, 7},
    {{X, X, X, X, X, X, 1, 0}, 10}, {{X, X, X, X, X, X, 0, 1}, 9}};

// A typed amount, a decimal comma read as a point; 0 for a text that is no number (the screens
// refuse one before it comes here).
double TypedValue(std::string_view text) { return platform::text::ParseNumber(text).value_or(0.0); }

}  // namespace

// Screen three's formula has fifteen rows: the slider row under them carries the can's total.
const JobLayout kScreenThreeLayout{1,     15,   0,   kOneLayerRemake, kOneLayerAppend, 6, 4, 1048, 1140, 504, 597, 10,
                                   false, true, 0.06};
const JobLayout kWorkScreenLayout{2,  14,   1,   kTwoLayerRemake, kTwoLayerAppend, 8, 8, 1048, 1140, 504, 597,
                                  10, true, true};

int GuidanceStep(const JobLayout& layout, bool append_mode, int step, const GuidanceFlags& in) {
  // Before the first batch only the formula matters; clearing the rest keeps flags of another step
  // from choosing a later row.
  const GuidanceFlags f = step < 0 ? GuidanceFlags{in.formula, false, 0, 0} : in;
  std::array<std::int8_t, 8> v{};
  if (layout.cans == 1) {
    v = {f.formula, f.base_state == 1, f.read, f.base_state == 2, f.base_state == 3, 0, 0, 0};
  } else {
    // In append mode the states left-over (2) and final (3) include having been weighed; a remake
    // counts state 1 alone.
    const auto weighed = [&](int s) { return append_mode ? s >= 1 : s == 1; };
    v = {f.formula,         weighed(f.base_state), weighed(f.top_state), f.read,
         f.base_state == 2, f.top_state == 2,      f.base_state == 3,    f.top_state == 3};
  }
  const int columns = layout.cans == 1 ? 5 : 8;
  int result = 0;
  // The first matching row wins, and a combination no row describes leaves 0.
  for (const GuidanceRow& row : append_mode ? layout.append_guidance : layout.remake_guidance) {
    bool match = true;
    for (int c = 0; c < columns && match; ++c) match = row.pattern[c] == X || row.pattern[c] == v[c];
    if (match) {
      result = row.step;
      break;
    }
  }
  // An untouched correction matches the same row as an untouched first batch, so it is told apart
  // here by the step number.
  return result == 1 && step > 0 ? layout.first_untouched_step : result;
}

bool IsFormulationEditable(bool append_mode, AmountView view, int step, int furthest_step) {
  if (!append_mode) return view == AmountView::kActual;
  // The candidate and the first batch are edited as actual amounts, corrections as additions. A
  // step that lies before the furthest one stays closed.
  const bool view_ok = step < 1 ? view == AmountView::kActual : view == AmountView::kAddition;
  return view_ok && step >= furthest_step;
}

constexpr core::LocalText kRowDeletionRefusal{"Cannot delete the existed primary color!", "既存の原色は削除できない",
                                              "Khong the xoa son hien co!"};
// The work screen's Vietnamese question has a blank before its mark.
constexpr core::LocalText kRowDeletionQuestion{"Do you want to delete %s?", "%sを削除しますか？",
                                               "Ban co xoa %s khong?"};
constexpr core::LocalText kWorkRowDeletionQuestion{"Do you want to delete %s?", "%sを削除しますか？",
                                                   "Ban co xoa %s khong ?"};

const char* RowDeletionRefusal(int language) { return kRowDeletionRefusal.For(language).data(); }

// The text is a format with one %s for the caller to fill; it points to constant text and must not
// be freed.
const char* RowDeletionQuestion(int language, bool work_screen) {
  return (work_screen ? kWorkRowDeletionQuestion : kRowDeletionQuestion).For(language).data();
}

// A stored 0 is shown as 1000 without being changed itself.
double ShownTargetVolume(double target_volume) { return target_volume == 0 ? 1000.0 : target_volume; }
bool AcceptTargetVolume(double typed) { return typed > 0; }

// Position 5 is neutral: 0 gives 0, 5 gives 1.0 and 9 gives 1.8. Positions outside 0 to 9 count as
// the nearest end.
double OverCoatFactor(int position) { return std::clamp(position, 0, 9) / 5.0; }

// The factor is measured from the unscaled formula, not from the previous position. Passing an
// already scaled formula at position 7 would apply 1.4 twice.
void ScaleTopForThickness(const LayerPlan& plan, int position, StepFormula& formula) {
  if (plan.layers() < 2) return;
  // Only the colorants: the additives never reach the optics, and a thicker over-coat is more
  // of the same paint, not other proportions of its additives.
  plan.ScaleColorants(formula, 1, OverCoatFactor(position));
}

// On a track from 100 to 300 with a thumb of 20, a value of 25 on a scale of 100 puts the thumb at
// 150. A value of 95 would give 290, where the thumb passes the end, so it stands at 280.
int ThumbPosition(const SliderTrack& t, double v, double f) {
  // Within 1 of the full scale the thumb stands at the right end, also on a scale of 0 or
  // below (the can already holds its target), where there is nothing to divide by.
  const bool full = f - v < 1.0;
  if (!(f > 0)) return full ? t.right - t.thumb : t.left;
  // The cap at 2 keeps a huge ratio from overflowing the cast to int, which happens before the end
  // checks.
  const double span = static_cast<double>(t.right - t.left) * std::min(v / f, 2.0);
  const int x = t.left + static_cast<int>(span);
  if (x < t.left) return t.left;
  if (full || x + t.thumb > t.right) return t.right - t.thumb;
  return x;
}

// A click outside the track moves the value by one step; a click on the track moves it by five,
// towards the pointer. One exactly at the thumb's left edge changes nothing.
double SliderValueAt(const SliderTrack& t, double v, double f, int x, double step, bool drag) {
  if (!(f > 0)) return 0;
  double value = v;
  if (drag) {
    const int span = t.right - t.thumb - t.left;
    // A track no wider than its thumb leaves no travel to divide by, so the value is kept within
    // the scale.
    if (span <= 0) return std::clamp(v, 0.0, f);
    // Maps the thumb's travel, not the whole track, to the scale, so the right stop gives exactly
    // f. On a track from 100 to 300 with a thumb of 20 the travel is 180, and x = 190 on a scale
    // of 100 gives 50.
    value = (std::clamp(x, t.left, t.right - t.thumb) - t.left) * f / span;
  } else if (x < t.left) {
    value = v - step;
  } else if (x > t.right) {
    value = v + step;
  } else {
    const int thumb = ThumbPosition(t, v, f);
    if (x < thumb) value = v - 5 * step;
    if (x > thumb) value = v + 5 * step;
  }
  return std::clamp(value, 0.0, f);
}

int ThicknessPositionAt(const JobLayout& l, int thumb, int x) {
  const int left = l.thickness_left + thumb, right = l.thickness_right - thumb;
  // One thumb width is set aside at each end. For a range of 0 to 140, a thumb of 10 and ten
  // positions, left is 10, right is 130 and w is 11, so x = 35 falls in [32, 43), position 2.
  const int w = (right - thumb - left) / l.thickness_positions;
  if (x < left) return 0;
  if (x + thumb > right || w <= 0) return l.thickness_positions - 1;
  for (int i = 0; i < l.thickness_positions - 1; ++i)
    if (left + w * i <= x && x < left + w * (i + 1)) return i;
  return l.thickness_positions - 1;
}

// Must use the same left, right and w as ThicknessPositionAt: with a positive w, a thumb drawn for
// a position is then read back as that position.
int ThicknessThumbPosition(const JobLayout& l, int thumb, int position) {
  const int left = l.thickness_left + thumb, right = l.thickness_right - thumb;
  const int w = (right - thumb - left) / l.thickness_positions;
  const int x = left + w * position;
  if (x < left) return left;
  // The last position is pinned to the right end, because the integer division may leave pixels
  // over.
  if (position >= l.thickness_positions - 1 || x + thumb > right) return right - thumb;
  return x;
}

std::optional<double> TypedRowAmount(std::string_view text, double old_value, double f, bool candidate_chosen) {
  double v = TypedValue(text);
  if (!(v >= 0)) v = 0;  // negative, or not a number
  // Capped before the comparison, so typing 80 into a row that already holds its limit of 50
  // counts as no change.
  if (candidate_chosen) v = std::min(v, f);
  if (std::abs(old_value - v) <= 0.06) return std::nullopt;
  return v;
}

std::optional<double> TypedCanTotal(std::string_view text, double current, AmountView view, bool locked, double min,
                                    double max) {
  // A total of 0 offers no proportions to scale, the same case RescaleCan leaves alone.
  if (locked || view == AmountView::kPerMille || current == 0) return std::nullopt;
  const double v = TypedValue(text);
  if (std::abs(current - v) <= 0.06) return std::nullopt;
  // std::clamp needs its lower bound not above the upper one; when max is below min, the result is
  // min.
  return std::clamp(v, min, std::max(min, max));
}

// The order decides which answer is given. In append mode at step 2, with a first batch of 100 and
// 250 before the step, 80 is below the first quantity, 200 below the previous one and 250 is
// accepted. A remake has no lower limit but 0.
TargetVolumeCheck CheckTargetVolume(const TargetVolumeEdit& e) {
  if (std::abs(e.stored - e.typed) <= e.unchanged_within) return TargetVolumeCheck::kUnchanged;
  // A can cannot be made for 0 g or less: every weighing target would be 0 or negative.
  if (!(e.typed > 0)) return TargetVolumeCheck::kNotPositive;
  if (e.append_mode && e.first_batch > e.typed) return TargetVolumeCheck::kBelowFirstQuantity;
  if (e.append_mode && e.step > 0 && e.typed < e.quantity_before) return TargetVolumeCheck::kBelowPreviousQuantity;
  return TargetVolumeCheck::kAccepted;
}

// The first can's English message asks to select, the later cans' to set.
constexpr core::LocalText kBelowFirstQuantity{
    "Please select target quantity should not be smaller than first quantity.",
    "目標量は初回作成量より大きい値を入力してください。", "Vui long chon muc tieu lon hon so luong dau tien."};
constexpr core::LocalText kLaterBelowFirstQuantity{
    "Please set target quantity should not be smaller than first quantity.",
    "目標量は初回作成量より大きい値を入力してください。", "Vui long chon muc tieu lon hon so luong dau tien."};
constexpr core::LocalText kBelowPreviousQuantity{
    "Please set target quantity should not be smaller than previous quantity.",
    "目標量は残塗料量より大きい値を入力してください。", "Vui long chon muc tieu lon hon muc tieu con lai."};
constexpr core::LocalText kNotPositive{"Target Volume is Zero. Please set Target Volume.",
                                       "目標量が設定されていません。設定してください。",
                                       "Khoi luong muc tieu la Zero. Vui long dat Khoi luong Muc tieu."};

const char* TargetVolumeMessage(TargetVolumeCheck check, int can, int language) {
  switch (check) {
    case TargetVolumeCheck::kBelowFirstQuantity:
      return (can == 0 ? kBelowFirstQuantity : kLaterBelowFirstQuantity).For(language).data();
    case TargetVolumeCheck::kBelowPreviousQuantity:
      return kBelowPreviousQuantity.For(language).data();
    case TargetVolumeCheck::kNotPositive:
      return kNotPositive.For(language).data();
    // Unchanged and accepted need no message; they give an empty text, never null.
    default:
      return "";
  }
}

void RescaleCan(std::span<double> values, double total) {
  double now = 0;
  for (const double v : values) now += v;
  // Nothing to share out in proportion, and the division below would fail. Otherwise 30 and 10
  // scaled to 60 become 45 and 15.
  if (now == 0) return;
  for (double& v : values) v = v * total / now;
}

WeighingPlan PlanCanWeighing(const CanWeighing& job, std::span<const CanLine> lines) {
  WeighingPlan plan;
  switch (job.kind) {
    case WeighKind::kRemakeBatch:
      plan.batch = job.target_volume;
      break;
    case WeighKind::kFirstBatch:
      plan.batch = job.quantity;
      break;
    case WeighKind::kCorrection:
      plan.batch = job.addition_total;
      break;
    case WeighKind::kFinal:
      // Where the can already holds paint, only the missing part is weighed. For a target of 500
      // with 300 in the can the batch is 200: a 40 % line gets 80 on top of its 120, which is 40 %
      // of 500.
      plan.batch = job.remake || job.first_weighing ? job.target_volume : job.target_volume - job.quantity;
      break;
  }
  const double V = plan.batch;
  for (const CanLine& line : lines) {
    double target = 0, in_can = 0;
    if (job.kind == WeighKind::kCorrection) {
      target = line.addition;
      in_can = line.previous_percent * job.quantity_before / 100.0;
    } else {
      target = line.percent * V / 100.0;
      if (job.kind == WeighKind::kFinal) {
        in_can = line.percent * job.quantity / 100.0;
        if (job.pending && line.addition > 0) {
          // Pending additions come on top of the line's share, so a share of 80 with 5 pending is
          // weighed as 85.
          target += line.addition;
          plan.pending_total += line.addition;
        }
      }
    }
    // Both vectors get one entry per line, in the order of the lines.
    plan.targets.push_back(target);
    plan.in_can.push_back(in_can);
  }
  // Raised after the loop, because the shares above are taken of V without the pending grams.
  if (job.kind == WeighKind::kFinal && job.pending && plan.pending_total > 0) plan.batch = V + plan.pending_total;
  return plan;
}

double ApplyCanWeighing(const CanWeighing& job, const WeighingPlan& plan, std::span<CanLine> lines) {
  double S = 0;
  for (const CanLine& line : lines) S += line.weighed;
  const double Q = job.quantity, A = plan.pending_total;
  switch (job.kind) {
    case WeighKind::kRemakeBatch:
    case WeighKind::kFirstBatch:
      // Nothing weighed leaves the percentages as they were and avoids dividing by 0.
      if (S == 0) return Q;
      for (CanLine& line : lines) line.percent = line.weighed / S * 100.0;
      return S;
    case WeighKind::kCorrection: {
      // Grams already in the can and grams weighed are added per line. With 200 before, a line at
      // 25 % holds 50; 10 more of 50 weighed in all makes 60 of 250, or 24 %.
      const double quantity = job.quantity_before + S;
      for (CanLine& line : lines) {
        // The planned addition gives way to what was really weighed, even when that is 0.
        line.addition = line.weighed;
        if (quantity > 0)
          line.percent = (line.previous_percent * job.quantity_before / 100.0 + line.weighed) * 100.0 / quantity;
      }
      return quantity;
    }
    case WeighKind::kFinal: {
      // Nothing weighed: the can holds what it held, pending additions included.
      if (S == 0) return Q;
      const bool less_pending = job.pending && A > 0;
      // Q and the percentages already include the pending additions, which are now weighed for
      // real, so they are taken off once. With Q 300, A 20 and S 220 the divisor is 500; a 40 %
      // line with 5 pending and 85 weighed has 120 + 85 - 5 = 200, again 40 %.
      const double divisor = job.first_weighing ? S : less_pending ? S + Q - A : S + Q;
      // Pending additions that equal everything in the can leave no composition to compute.
      if (divisor > 0) {
        for (CanLine& line : lines) {
          const double grams = job.first_weighing ? line.weighed
                               : less_pending     ? line.percent * Q / 100.0 + line.weighed - line.addition
                                                  : line.percent * Q / 100.0 + line.weighed;
          line.percent = grams * 100.0 / divisor;
        }
      }
      // The first weighing starts from an empty can, so the weighed total is the whole content.
      if (job.first_weighing) return S;
      return less_pending ? Q + S - A : Q + S;
    }
  }
  return Q;
}

}  // namespace engine
