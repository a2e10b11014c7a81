/*
 * Keeps the state of one weighing: which step is on the scale, the grams committed so far, and the
 * prompt, banner and gauge values to show. Open loads a job, sorts its components into steps and
 * leaves the run idle until StartSession. Tick then judges live readings, while GoToStep commits a
 * reading and moves on; CheckCorrection and ApplyCorrection turn the run into a second pass, and
 * WriteBack returns the grams. Step -1 is the whole formula on the scale, 0 the cup, 1 to count_
 * the components, and count_ + 1 the finished state. The step and correction arrays are indexed by
 * step - 1, but measured_ and tolerance_ by component record, with order_ translating between
 * them.
 */
#include "gui/weighing/weighing_run.h"

#include <algorithm>
#include <cmath>

#include "core/data/tables/coat_layout.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "platform/text/text.h"

namespace gui::weighing {

namespace {

// The targets shown and totalled carry the displayed precision.
double Displayed(double grams, int decimals) {
  // Rounding goes through the printed text so that sums agree with the screen: with decimals 1,
  // 12.346 prints as 12.35g and is read back as 12.35.
  const char* fmt = decimals == 1 ? "%7.2fg" : decimals == 2 ? "%7.3fg" : "%7.1fg";
  return platform::text::LeadingDouble(platform::text::Format(fmt, grams));
}

// The exchange sort of the weighing order: later entries with a strictly greater target move
// forward, so equal targets end up in reverse record order.
void SortByFallingTarget(int* order, int n, const core::WeighingJobRecord& job) {
  // A swap sends the displaced entry to the later place, so the order of ties depends on the
  // start: targets 1, 1, 2 give the order 2, 1, 0, while 5, 5 stays 0, 1.
  for (int i = 0; i + 1 < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (job.components[order[j]].target_weight > job.components[order[i]].target_weight)
        std::swap(order[i], order[j]);
}

}  // namespace

WeighingEdition StandardWeighingFor(const core::EditionProfile& profile) {
  WeighingEdition e = kStandardWeighing;
  // A limit of zero switches the question off: CheckCorrection compares the multiple with the
  // limit only when the limit is above zero.
  if (profile.weighing_workflow) e.correction_limit = 0.0;
  return e;
}

GaugeZone ZoneOf(double d, const Gauge& g) {
  if (d > g.target + g.tolerance) return GaugeZone::kOver;
  if (d >= g.target - g.tolerance) return GaugeZone::kOnTarget;
  if (d >= g.approach) return GaugeZone::kApproach;
  return GaugeZone::kBelow;
}

// Resets the run completely, so an instance can be opened again for another job. Components are
// counted up to the first colorant of -1, and entries after that gap are ignored. The job is
// copied into job_; results reach the caller's record only through WriteBack.
void WeighingRun::Open(const core::WeighingJobRecord& job, int weight_decimals, double reference_batch) {
  job_ = job;
  // One or two bases are a left-over weighing; any other count is weighed as a formula and
  // shows its component table (the openers set only 0, 1 and 2), not a table of headings
  // over buttons that weigh components.
  bases_ = job.remain_cups == 1 || job.remain_cups == 2 ? job.remain_cups : 0;
  components_ = 0;
  while (components_ < kSteps && job_.components[components_].colorant != -1) ++components_;
  std::fill(std::begin(order_), std::end(order_), -1);
  std::fill(std::begin(tolerance_), std::end(tolerance_), 0.0);
  std::fill(std::begin(step_target_), std::end(step_target_), 0.0);
  std::fill(std::begin(step_weighed_), std::end(step_weighed_), 0.0);
  std::fill(std::begin(correction_target_), std::end(correction_target_), 0.0);
  std::fill(std::begin(correction_weighed_), std::end(correction_weighed_), 0.0);
  // Grams from an earlier weighing are taken over per component, with negative ones raised to 0.
  // The step_weighed_ entries still start at zero.
  for (int c = 0; c < kSteps; ++c) measured_[c] = c < components_ ? std::max(0.0, job_.components[c].weighed) : 0.0;
  for (int c = 0; c < components_; ++c)
    if (job_.components[c].target_weight != 0.0) tolerance_[c] = 0.1;

  int first[kSteps], rest[kSteps], nf = 0, nr = 0;
  // The conditional picks the array and the counter together, and the component index is stored
  // there. Additives outside layer 1 go to the first group.
  for (int c = 0; c < components_; ++c)
    // An additive of the second coat is weighed among that coat's colorants.
    (job_.components[c].kind == core::kWeighAdditive && job_.components[c].layer != 1 ? first[nf++] : rest[nr++]) = c;
  // The groups are sorted separately so that a small additive still precedes the large colorants:
  // colorants of 30 and 50 and a first-group additive of 5, in record order, give the order 2, 1,
  // 0.
  SortByFallingTarget(first, nf, job_);
  SortByFallingTarget(rest, nr, job_);
  count_ = 0;
  for (int i = 0; i < nf; ++i) order_[count_++] = first[i];
  for (int i = 0; i < nr; ++i) order_[count_++] = rest[i];
  for (int i = 0; i < count_; ++i) step_target_[i] = job_.components[order_[i]].target_weight;

  step_ = -1;
  phase_ = kIdle;
  prompt_ = banner_ = kPromptNone;
  gauge_ = Gauge{};
  cup_ = job_.scale_value;
  total_grams_ = Displayed(job_.batch_quantity, weight_decimals);
  // A reference batch of zero means none was given, and the displayed total stands in as the
  // divisor for sharing out a whole-formula reading.
  reference_total_ = reference_batch != 0.0 ? reference_batch : total_grams_;
  net_on_scale_ = 0.0;
  have_last_ = false;
  session_ = false;
}

void WeighingRun::StartSession() {
  session_ = true;
  phase_ = kFormulaPass;
  prompt_ = kTarePlease;
  // The cup step is entered only from the initial -1, so restarting a session keeps a step already
  // reached. If the edition wants the cup only for prepared jobs and caller_flag is not 1, the run
  // stays at -1.
  if (step_ == -1 && (job_.caller_flag == 1 || !edition_.cup_only_when_prepared)) step_ = 0;
  banner_ = kTarePlease;
}

// Step, cup and grams survive a stop. While idle, GoToStep refuses to move and Tick merely passes
// the reading to the gauge.
void WeighingRun::StopSession() { phase_ = kIdle, prompt_ = kPromptNone; }

// Returns the component record on the scale, or -1 at the cup, in the whole-formula state and once
// finished. Callers use that -1 to tell that no grams may be booked to a component.
int WeighingRun::StepComponent() const {
  if (step_ < 1 || step_ > count_) return -1;
  return order_[step_ - 1];
}

// Step -1 asks for the next step, any other value for that exact one. The reading is committed to
// the step being left, so all refusals come first and a false return has changed nothing.
bool WeighingRun::GoToStep(int step, double reading) {
  if (phase_ == kIdle) return false;
  int t;
  if (step == -1) {
    // Past the last component there is only the finished state.
    if (step_ > count_) return false;
    t = step_ + 1;
  } else {
    if (step == step_ || step < 0 || step > count_) return false;
    t = step;
  }
  // A negative net (the scale drifting after its tare) commits nothing, in both dialogs.
  const double r = std::max(0.0, reading);
  // The cup is overwritten, whereas component grams add up, which relies on the scale being zeroed
  // between visits: 12 g, a tare and 3 g more on a return make 15 g. measured_ takes the grams of
  // both passes, while the step arrays keep them apart.
  if (step_ < 1) {
    cup_ = r;
  } else if (const int c = StepComponent(); c >= 0) {
    (phase_ == kCorrectionPass ? correction_weighed_ : step_weighed_)[step_ - 1] += r;
    measured_[c] += r;
  }
  step_ = t;
  return true;
}

void WeighingRun::AfterTare() {
  prompt_ = kPromptNone;
  // Left-over weighing compares the step with the number of bases, because StepComponent follows
  // the formula's order. Past the last item the prompt stays empty.
  if (step_ >= 1) {
    // Left-over weighing weighs a base at each of its steps.
    const bool item = bases_ > 0 ? step_ <= bases_ : StepComponent() >= 0;
    prompt_ = item ? kWeighingPrompt : kPromptNone;
  } else {
    prompt_ = kWeighingPrompt;
  }
  banner_ = prompt_;
}

// Returns true only at the cup step with a weighing prompt and append_correction_trial set; it
// then leaves step, gauge and banner untouched, and the caller has to act on it.
bool WeighingRun::Tick(double reading, bool append_correction_trial) {
  if (phase_ == kIdle) {
    gauge_.displayed = reading;
    return false;
  }
  if ((prompt_ == kWeighingPrompt || prompt_ == kOverWeighing) && step_ == 0 && append_correction_trial) return true;

  const int c = StepComponent();
  if (step_ >= 1) {
    gauge_.mode = 2;
    if (c >= 0) {
      const int i = step_ - 1;
      gauge_.target = phase_ == kCorrectionPass ? correction_target_[i] : step_target_[i];
      // The approach zone covers the last tenth of the target but at least 1 g, and never starts
      // below zero: it begins at 45 for a target of 50, at 4 for 5 and at 0 for 0.5.
      gauge_.approach = std::max(0.0, gauge_.target - std::max(0.1 * gauge_.target, 1.0));
      gauge_.tolerance = tolerance_[c];
      // Grams already committed at this step are added, since the tared scale shows just what was
      // poured since then.
      gauge_.displayed = reading + (phase_ == kCorrectionPass ? correction_weighed_[i] : step_weighed_[i]);
      // Equal to target plus tolerance is still in tolerance.
      if (gauge_.displayed > gauge_.target + gauge_.tolerance) {
        // Only the weighing and over-weighing prompts replace each other, so a tare prompt is not
        // overwritten by a high reading.
        if (prompt_ == kWeighingPrompt) prompt_ = kOverWeighing;
      } else if (prompt_ == kOverWeighing) {
        prompt_ = kWeighingPrompt;
      }
    } else {
      gauge_.target = gauge_.approach = gauge_.tolerance = 0.0;
      gauge_.displayed = reading;
    }
  } else if (step_ == 0) {
    // The whole gauge is replaced, so no target or tolerance of a component lingers while the cup
    // is weighed.
    gauge_ = Gauge{2, 100.0, 1000.0, 1000.0, reading};
  } else {
    gauge_.target = reference_total_;
    gauge_.displayed = reading;
    net_on_scale_ = reading - cup_;
    // At step -1 the net weight is shared out in proportion to the targets: 50 g net of a 200 g
    // reference gives a 40 g target 10 g. The shares are overwritten at each tick, not added up,
    // and reach measured_ only through Settle.
    for (int i = 0; i < count_; ++i)
      step_weighed_[i] =
          net_on_scale_ >= 0.0 && reference_total_ > 0.0 ? step_target_[i] * net_on_scale_ / reference_total_ : 0.0;
  }
  if (prompt_ == kWeighingPrompt || prompt_ == kOverWeighing)
    banner_ = step_ != 0 && c < 0 ? kPromptNone : prompt_;
  else
    banner_ = prompt_;
  return false;
}

// The multiple is the largest ratio of weighed to target grams: 44 of 40 and 10.5 of 10 give 1.1.
// It is filled in even when the answer is kNoCup or kAsk, so the caller can go on with it after
// asking.
CorrectionCheck WeighingRun::CheckCorrection(double trial_cup, double* multiple) const {
  *multiple = 0.0;
  if (bases_ > 0) return CorrectionCheck::kNotNow;
  double m = 0.0;
  for (int i = 0; i < count_; ++i)
    // A step without a target (a balance material with no rest) has no multiple.
    if (step_weighed_[i] != 0.0 && step_target_[i] != 0.0)
      m = std::max(m, (step_weighed_[i] + correction_weighed_[i]) / step_target_[i]);
  *multiple = m;
  // The missing cup is reported before the limit is looked at. A trial cup can stand in for it
  // unless the edition insists on asking.
  if (cup_ == 0.0 && (edition_.missing_cup_asks || trial_cup == 0.0)) return CorrectionCheck::kNoCup;
  if (edition_.correction_limit > 0.0 && m > edition_.correction_limit) return CorrectionCheck::kAsk;
  return CorrectionCheck::kReady;
}

// Folds grams of an earlier correction into the weighed ones, then plans what each step still
// lacks. With targets 40 and 10, 44 and 5 weighed and a multiple of 1.1, the first step needs
// nothing and the second 6 g. A multiple below 1 counts as 1, so targets never shrink. No live
// reading is committed here, although step_ changes.
void WeighingRun::ApplyCorrection(double multiple) {
  const double m = std::max(1.0, multiple);
  for (int i = 0; i < count_; ++i) {
    step_weighed_[i] += correction_weighed_[i];
    correction_target_[i] = step_target_[i] * m - step_weighed_[i];
    // The threshold drops amounts under 0.03 g and also the negative ones of steps weighed beyond
    // the scaled target.
    if (correction_target_[i] < 0.03) correction_target_[i] = 0.0;
    if (edition_.correction_raises_targets) step_target_[i] = step_weighed_[i] + correction_target_[i];
    correction_weighed_[i] = 0.0;
  }
  phase_ = kCorrectionPass;
  prompt_ = kWeighingPrompt;
  step_ = 1;
  // Starts at the first step that needs paint; when none does, step 1 remains selected.
  for (int i = 0; i < count_; ++i)
    if (correction_target_[i] != 0.0) {
      step_ = i + 1;
      break;
    }
}

// The live reading counts towards the current component: 30 and 10 measured with 10 more on the
// second give 60 and 40 percent. Returns false with all zeros when nothing has been weighed.
bool WeighingRun::WeighedPercents(double reading, double percents[kSteps], bool* changed) {
  std::fill(percents, percents + kSteps, 0.0);
  const int current = StepComponent();
  const double r = std::max(0.0, reading);
  const int n = std::min(components_, core::kGroupedSlots);
  double total = 0.0;
  for (int c = 0; c < n; ++c) total += measured_[c];
  if (current >= 0) total += r;
  *changed = !have_last_ || last_reading_ != r || last_total_ != total || last_step_ != step_;
  // The values are remembered before the early returns, so an unchanged empty cup is also reported
  // as unchanged next time.
  have_last_ = true, last_reading_ = r, last_total_ = total, last_step_ = step_;
  if (total <= 0.0) return false;
  // This returns true with zero percents, so a true result alone does not mean that there are
  // amounts to show.
  if (edition_.amounts_only_when_prepared && job_.caller_flag != 1) return true;
  for (int c = 0; c < n; ++c) percents[c] = std::max(0.0, (measured_[c] + (c == current ? r : 0.0)) / total * 100.0);
  return true;
}

// Each kind fills its own range of slots from a running position, and unused slots keep id -1 and
// amount 0. Components of other kinds or beyond a full range are dropped, so the amounts may total
// less than 100.
void WeighingRun::FillGrouped(int coat_type, const double percents[kSteps], core::GroupedFormula& f) const {
  std::fill(std::begin(f.Ids), std::end(f.Ids), -1);
  std::fill(std::begin(f.Amounts), std::end(f.Amounts), 0.0);
  // The top layer of a layered type is weighed when the first component's coat is the second.
  const bool top = core::LayeredCoat(coat_type) && components_ > 0 && job_.components[0].layer == 1;
  const int group_end[4] = {core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0, core::kGroupedSlots};
  int next[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
  if (top) {
    next[0] += 4;
    next[3] += core::IsCandy(coat_type) ? 2 : 1;
  }
  for (int c = 0; c < components_ && c < core::kGroupedSlots; ++c) {
    const int kind = job_.components[c].kind;
    if (kind < 0 || kind > 3) continue;
    if (next[kind] >= group_end[kind]) continue;  // beyond the group's places
    f.Ids[next[kind]] = job_.components[c].colorant;
    f.Amounts[next[kind]] = percents[c];
    ++next[kind];
  }
}

// Slots keep the record order, without grouping. Unlike FillGrouped, a kind out of range is
// clamped, not skipped: -1 becomes 0 and 7 becomes 4.
void WeighingRun::FillSlots(const double percents[kSteps], core::SlotFormula& s) const {
  std::fill(std::begin(s.Ids), std::end(s.Ids), std::int16_t{-1});
  std::fill(std::begin(s.Layers), std::end(s.Layers), std::uint8_t{0});
  std::fill(std::begin(s.Classes), std::end(s.Classes), std::uint8_t{0});
  std::fill(std::begin(s.Amounts), std::end(s.Amounts), 0.0);
  for (int c = 0; c < components_ && c < core::kSlotCount; ++c) {
    const core::WeighingComponent& k = job_.components[c];
    s.Ids[c] = static_cast<std::int16_t>(k.colorant);
    s.Layers[c] = static_cast<std::uint8_t>(k.layer == 1 ? 1 : 0);
    s.Classes[c] = static_cast<std::uint8_t>(std::clamp(k.kind, 0, 4));
    s.Amounts[c] = percents[c];
  }
}

// The two loops copy the same plan in different index orders, by component and by step.
void WeighingRun::WeighVirtually() {
  for (int c = 0; c < components_; ++c) measured_[c] = job_.components[c].target_weight;
  for (int i = 0; i < count_; ++i) step_weighed_[i] = step_target_[i];
}

void WeighingRun::CompleteVirtually() {
  // A later correction check reads a cup of 0 as missing, so a virtual run gets 10 g when none was
  // weighed.
  if (cup_ <= 0.0) cup_ = 10.0;
  // The planned grams, which a correction has raised.
  for (int i = 0; i < count_; ++i) measured_[order_[i]] = step_weighed_[i] = step_target_[i];
  step_ = count_ + 1;
}

// Books the reading without leaving the step, and measured_ is not touched; Settle carries it
// over. Passing the same reading to GoToStep afterwards would count it twice.
void WeighingRun::AddLiveReading(double reading) {
  if (reading <= 0.0) return;
  if (step_ == 0) {
    cup_ = reading;
  } else if (StepComponent() >= 0) {
    (phase_ == kCorrectionPass ? correction_weighed_ : step_weighed_)[step_ - 1] += reading;
  }
}

// Corrections are folded in before the copy, or measured_ would lose them. They are then zeroed,
// so a second call adds nothing.
void WeighingRun::Settle() {
  if (phase_ == kCorrectionPass)
    for (int i = 0; i < count_; ++i) {
      step_weighed_[i] += correction_weighed_[i];
      correction_target_[i] = correction_weighed_[i] = 0.0;
    }
  for (int i = 0; i < count_; ++i) measured_[order_[i]] = step_weighed_[i];
}

// Fourteen rows share 328 pixels from y 124: y 124 gives 1 and y 150 gives 2. The result is not
// clamped, so y 452 gives 15 and the caller must check the range.
int WeighingRun::RowStep(int y) { return static_cast<int>((y - 124) / 328.0 * 14) + 1; }

void WeighingRun::WriteBack(core::WeighingJobRecord& job) const {
  if (bases_ > 0) {
    // The bases' gross weights; their cups are the ones the opener gave.
    for (int b = 0; b < bases_; ++b) job.components[b].weighed = measured_[b];
    return;
  }
  for (int c = 0; c < components_; ++c) job.components[c].weighed = measured_[c];
  job.scale_value = static_cast<float>(cup_);
}

// A button from 0 up selects that base and discards its grams for a fresh weighing, ignoring the
// reading. A negative button means Next and adds the reading to the base being left. Here step - 1
// is the base number itself, not a place in order_.
bool WeighingRun::GoToRemainStep(int button, double reading) {
  if (bases_ == 0) return false;
  int next;
  if (button >= 0) {
    if (button >= bases_) return false;  // only the bases' buttons act
    next = button + 1;
    step_weighed_[button] = measured_[button] = 0.0;
  } else {
    if (step_ > bases_) return false;  // every base is done
    next = step_ + 1;
    if (step_ >= 1) {
      step_weighed_[step_ - 1] += std::max(0.0, reading);
      measured_[step_ - 1] += std::max(0.0, reading);
    }
  }
  step_ = next;
  prompt_ = step_ <= bases_ ? kTarePlease : kCompleted;
  // Next finishes as soon as both bases have grams, so after reweighing only the first one the run
  // does not ask for the second again.
  if (bases_ == 2 && button < 0 && measured_[0] != 0.0 && measured_[1] != 0.0) step_ = 3, prompt_ = kCompleted;
  return true;
}

void WeighingRun::RemainTick(double reading) {
  banner_ = prompt_;
  // A tare at the second base keeps that base: going back to the first would put the second
  // base's reading into the first's entry at Next.
  if (prompt_ == kTareProgress) step_ = std::max(step_, 1);
  // Without this, Next at step 0 would move to base 1 and drop the reading.
  if ((prompt_ == kWeighingPrompt || prompt_ == kOverWeighing) && step_ == 0) step_ = 1;
  gauge_ = Gauge{0, reading, 0.0, 0.0, reading};
}

std::string BannerTextOf(int code, const WeighingEdition& edition, const std::string& name, int language) {
  // The banner speaks Japanese and Chinese beside English; the edition words the English tare texts.
  const auto text = [language](std::string_view english, std::string_view japanese, std::string_view chinese) {
    return std::string(core::LocalText{.english = english, .japanese = japanese, .chinese = chinese}.For(language));
  };
  switch (code) {
    case kTarePlease:
      return text(edition.tare_please, "ゼロリセットして下さい", "清行零点重置");
    case kTareProgress:
      return text(edition.tare_progress, "ゼロリセット実行中...", "零点重置正在伝行...");
    case kWeighingPrompt:
      return text("Weighing ", "計量中 ", "称重中 ") + name + text(".....", ".......", ".......");
    case kOverWeighing:
      return name + text(" is Over Weighing!!", " 計量オーバーです!!", " 超寸称重!!");
    case kCompleted:
      return text("Weighing Copleted.", "計量完了.", "称重完成");
    case kLeftOverWeighing:
      return text("Left Over Weighing......", "残塗料計量中......", "残油漆称重中......");
    default:
      return "";
  }
}

std::string WeighingRun::BannerText(const std::string& name, int language) const {
  return BannerTextOf(banner_, edition_, name, language);
}

WeighingRun::TableLine WeighingRun::Line(int i) const {
  if (i < 0 || i >= kSteps) return {};
  // In the correction pass a row shows the extra grams alone, not the sum with the first pass.
  if (phase_ == kCorrectionPass)
    return {correction_target_[i], correction_weighed_[i], correction_weighed_[i] - correction_target_[i]};
  return {step_target_[i], step_weighed_[i], step_weighed_[i] - step_target_[i]};
}

WeighingRun::TableLine WeighingRun::TotalLine(int rows) const {
  TableLine total;
  for (int i = 0; i < std::min(rows, count_); ++i) {
    const TableLine line = Line(i);
    total.target += line.target;
    total.weighed += line.weighed;
    // Deviations add up as absolute values, so +2 and -2 total 4 and do not cancel out.
    total.deviation += std::fabs(line.deviation);
  }
  return total;
}

namespace {
std::string Row(std::string text) {
  // Cuts or pads to exactly 20 bytes, so the joined rows start at fixed offsets.
  text.resize(20, ' ');
  return text;
}
}  // namespace

std::string StepDisplayText(const WeighingRun& run, const std::string& name, int decimals, int language,
                            double* preset) {
  *preset = 0.0;
  if (run.Step() > run.ComponentCount()) {
    // The scale's display shows half-width katakana for Japanese, English for every other language.
    static constexpr core::LocalText kCompleted{"WEIGHING COMPLETED  ", "ｹｲﾘｮｳｶﾞｼｭｳﾘｮｳｼﾏｼﾀ   "};
    static constexpr core::LocalText kCheckScreen{"PLS. CHECK PC SCREEN", "PCｶﾞﾒﾝｦｶｸﾆﾝｼﾃｸﾀﾞｻｲ  "};
    return Row(std::string(kCompleted.For(language))) + Row(std::string(kCheckScreen.For(language))) + Row("") +
           Row("");
  }
  const int i = run.Step() - 1;
  // The cup step gives index -1 and keeps a preset of 0. The preset is set even when decimals is
  // neither 0 nor 1 and the target row stays blank.
  if (i >= 0 && i < kSteps) *preset = run.Phase() == kCorrectionPass ? run.CorrectionTarget(i) : run.StepTarget(i);
  const std::string target = decimals == 0   ? platform::text::Format("%-7.1f", *preset)
                             : decimals == 1 ? platform::text::Format("%-7.2f", *preset)
                                             : std::string();
  return Row(target) + Row("") + Row(name.size() > 8 ? name.substr(8) : std::string()) + Row(name.substr(0, 7));
}

std::string TareDisplayText(const WeighingRun& run, int language) {
  static constexpr core::LocalText kPutBase2{"PLEASE PUT BASE-2.", "ﾀﾞｲ2ﾍﾞｰｽｦ､ﾉｾﾃｸﾀﾞｻｲ."};
  static constexpr core::LocalText kPutBase1{"PLEASE PUT BASE-1.", "ﾀﾞｲ1ﾍﾞｰｽｦ､ﾉｾﾃｸﾀﾞｻｲ."};
  static constexpr core::LocalText kPutCup{"PLEASE PUT CUP.", "ｶｯﾌﾟｦ､ﾉｾﾃｸﾀﾞｻｲ."};
  if (run.RemainingBases() > 0) {
    // The base the step weighs (the cup button the first, button "1" the second), in both
    // languages: asking for the other one would have the colourist weigh a base twice.
    return std::string((run.Step() == 2 ? kPutBase2 : kPutBase1).For(language));
  }
  // Components go into the cup already standing there, so their tares ask for nothing; steps -1
  // and 0 ask for the cup.
  if (run.Step() >= 1) return "";
  return std::string(kPutCup.For(language));
}

}  // namespace gui::weighing
