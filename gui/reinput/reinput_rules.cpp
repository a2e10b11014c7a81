#include "gui/reinput/reinput_rules.h"

#include <algorithm>

#include "core/data/edition.h"
#include "core/data/tables/coat_layout.h"
#include "engine/recipe/slot_ordering.h"
#include "gui/reinput/reinput_editions.h"
#include "platform/text/text.h"

namespace gui::reinput {

namespace {

int GroupOfSlot(int k) {
  if (k < core::kMetallicSlot0) return 0;
  if (k < core::kPearlSlot0) return 1;
  if (k < core::kFlopSlot0) return 2;
  return 3;
}

}  // namespace

void ReinputRules::SetEntryMode(int mode) {
  entry_mode_ = mode;
  (policy_.edition_entry_word ? core::EditionReinputEntryMode : core::ReinputEntryMode) = mode;
}

void ReinputRules::LoadCommon(const ReinputJob& job, const double* previous_rows, const float* previous_others) {
  job_ = job;
  cleared_ = false;
  SetEntryMode(job.append ? 1 : 0);
  for (int k = 0; k < kRows; ++k) {
    ReinputRow& r = rows_[k];
    r.value = job.append ? r.append : r.percent;
    r.exception = false;
    r.previous = previous_rows ? previous_rows[k] : 0.0;
  }
  for (int m = 0; m < kOthers; ++m) {
    others_[m].layer = layered_ && m >= 5 ? 1 : 0;
    others_[m].previous = previous_others ? previous_others[m] : 0.0f;
  }
}

// The other materials, layer weights and fix-control choices, alike in both records.
template <typename Record>
void ReinputRules::LoadShared(const Record& x) {
  for (int m = 0; m < kOthers; ++m) {
    others_[m].id = x.additive_ids[m];
    others_[m].percent = x.additive_amounts[m];
    others_[m].append = x.additive_additions[m];
    others_[m].fix = x.additive_fix_flags[m];
  }
  for (int l = 0; l < 2; ++l) {
    layers_[l] = ReinputLayer{};
    for (int f = 0; f < 3; ++f) layers_[l].weights[f] = l < Layers() ? x.totals[TotalsAt(l) + f] : 0.0;
  }
  std::copy(std::begin(x.choices), std::end(x.choices), fix_control_);
  std::copy(std::begin(x.choices), std::end(x.choices), opened_fix_control_);
  labo_size_ = 0.0;
}

template <typename Record>
void ReinputRules::StoreShared(Record& x) const {
  for (int m = 0; m < kOthers; ++m) {
    x.additive_ids[m] = others_[m].id;
    x.additive_amounts[m] = others_[m].percent;
    x.additive_additions[m] = others_[m].append;
    x.additive_fix_flags[m] = others_[m].fix;
  }
  const bool percent_remake = !job_.append && entry_mode_ == 0 && !cleared_;
  for (int l = 0; l < Layers(); ++l)
    for (int f = 0; f < 3; ++f)
      x.totals[TotalsAt(l) + f] = f == kOtherMaterials && percent_remake && policy_.percent_clears_other_when_stored
                                      ? 0.0
                                      : layers_[l].weights[f];
  std::copy(std::begin(fix_control_), std::end(fix_control_), x.choices);
  // The colour totals are the AUX buttons' to write, for the other-materials dialog: a store
  // leaves them as they stand.
  if (cleared_) x.mark = core::kReinputReentered;
}

void ReinputRules::TakeOthers(const core::ReinputExchangeRecord& x) {
  for (int m = 0; m < kOthers; ++m) {
    others_[m].id = x.additive_ids[m];
    others_[m].percent = x.additive_amounts[m];
    others_[m].append = x.additive_additions[m];
  }
}

void ReinputRules::LoadGrouped(const core::ReinputExchangeRecord& x, const ReinputJob& job, const double* previous_rows,
                               const float* previous_others) {
  slots_ = false;
  layered_ = core::LayeredCoat(job.coat_type);
  for (int k = 0; k < kRows; ++k) {
    ReinputRow& r = rows_[k];
    r.id = x.ids[k];
    r.layer = layered_ ? std::max(0, core::TrialSlotLayer(job.coat_type, k)) : 0;
    r.cls = GroupOfSlot(k);
    r.percent = r.formula = x.amounts[k];
    r.append = x.additions[k];
    r.min = r.stored_min = x.limits[0][k];
    r.max = r.stored_max = x.limits[1][k];
    r.fix = x.fix_flags[k];
  }
  LoadShared(x);
  LoadCommon(job, previous_rows, previous_others);
  if (policy_.opens_in_quantities) OpenInQuantities();
}

void ReinputRules::OpenInQuantities() {
  SetEntryMode(1);
  if (job_.append && !job_.opens_as_formula) return;  // the rows already hold the added quantities
  for (int l = 0; l < Layers(); ++l) {
    double* w = layers_[l].weights;
    if (w[kFinalWeight] == 0.0) w[kFinalWeight] = 100.0;
    double sum = 0.0;
    for (ReinputRow& r : rows_) {
      if (r.layer != l) continue;
      r.value = r.percent * w[kFinalWeight] / 100.0;
      sum += r.value;
    }
    w[kOtherMaterials] = w[kFinalWeight] - sum;
  }
}

void ReinputRules::StoreGrouped(core::ReinputExchangeRecord& x) const {
  for (int k = 0; k < kRows; ++k) {
    const ReinputRow& r = rows_[k];
    x.ids[k] = r.id;
    x.amounts[k] = r.percent;
    x.additions[k] = r.append;
    x.limits[0][k] = r.stored_min;
    x.limits[1][k] = r.stored_max;
    x.fix_flags[k] = r.fix;
  }
  StoreShared(x);
}

void ReinputRules::LoadSlots(const core::ReinputSlotExchangeRecord& x, const ReinputJob& job,
                             const double* previous_rows, const float* previous_others) {
  slots_ = true;
  layered_ = true;
  for (int k = 0; k < kRows; ++k) {
    ReinputRow& r = rows_[k];
    r.id = x.ids[k];
    r.layer = x.layers[k] == 1 ? 1 : 0;
    r.cls = std::min<int>(x.classes[k], 3);
    r.percent = r.formula = x.amounts[k];
    r.append = x.additions[k];
    r.min = r.stored_min = x.limits[0][k];
    r.max = r.stored_max = x.limits[1][k];
    r.fix = x.fix_flags[k];
  }
  LoadShared(x);
  LoadCommon(job, previous_rows, previous_others);
  if (policy_.opens_in_quantities) OpenInQuantities();
}

void ReinputRules::StoreSlots(core::ReinputSlotExchangeRecord& x) const {
  for (int k = 0; k < kRows; ++k) {
    const ReinputRow& r = rows_[k];
    x.ids[k] = static_cast<std::int16_t>(r.id);
    x.layers[k] = static_cast<std::uint8_t>(r.layer);
    x.classes[k] = static_cast<std::uint8_t>(r.cls);
    x.amounts[k] = r.percent;
    x.additions[k] = static_cast<float>(r.append);  // appends are kept to single precision
    x.limits[0][k] = static_cast<float>(r.stored_min);
    x.limits[1][k] = static_cast<float>(r.stored_max);
    x.fix_flags[k] = r.fix;
  }
  StoreShared(x);
}

std::string ReinputRules::Text(double v) const { return platform::text::Format(policy_.value_format, v); }

double ReinputRules::RowSum(int layer, bool values, bool filled_only) const {
  double s = 0.0;
  for (const ReinputRow& r : rows_)
    if (r.layer == layer && (!filled_only || r.id != -1)) s += values ? r.value : r.percent;
  return s;
}

double ReinputRules::ComputeFinalWeight(int layer) const {
  const double* w = layers_[layer].weights;
  double others = 0.0;
  if (policy_.picture_entry)
    for (const ReinputOther& o : others_)
      if (o.layer == layer) others += o.append;
  return RowSum(layer, true, false) + others + w[kOtherMaterials] + (job_.append ? w[kBeforeAdding] : 0.0);
}

void ReinputRules::CommitRow(int row, double value) {
  ReinputRow& r = rows_[row];
  r.value = value;
  if (policy_.row_resums_both)
    for (int l = 0; l < Layers(); ++l) layers_[l].weights[kFinalWeight] = ComputeFinalWeight(l);
  else
    ResumLayers(r.layer);
  if (!policy_.convert) Commit();
}

void ReinputRules::ResumLayers(int layer) {
  if (!policy_.resums_layers) {
    layers_[layer].weights[kFinalWeight] = ComputeFinalWeight(layer);
    return;
  }
  for (int l = 0; l < Layers(); ++l) layers_[l].weights[kFinalWeight] = ComputeFinalWeight(l);
}

void ReinputRules::KeepLimits(ReinputRow& r) const {
  if (!policy_.no_limits) r.stored_min = r.min, r.stored_max = r.max;
}

void ReinputRules::CommitLimit(int row, bool maximum, double value) {
  (maximum ? rows_[row].max : rows_[row].min) = value;
  if (!policy_.convert) Commit();
}

void ReinputRules::CommitLaboSize(double value) { labo_size_ = value; }

void ReinputRules::CommitWeight(int layer, WeightField field, double value) {
  double* w = layers_[layer].weights;
  w[field] = value;
  if (field != kFinalWeight) {
    w[kFinalWeight] = ComputeFinalWeight(layer);
  } else {
    const double f = w[kFinalWeight];
    const double s = RowSum(layer, true, false) + w[kOtherMaterials];
    if (entry_mode_ == 0) {
      // In percent the rows stay; what they leave of the batch is other material.
      if (!job_.append && !policy_.convert && !policy_.percent_final_kept)
        w[kOtherMaterials] = f * (100.0 - RowSum(layer, true, false)) / 100.0;
    } else if (!job_.append && !(policy_.convert && job_.addition_work)) {
      // The batch is scaled to the typed weight.
      if (s != 0.0) {
        for (ReinputRow& r : rows_)
          if (r.layer == layer) r.value *= f / s;
        w[kOtherMaterials] *= f / s;
      }
    } else if ((FirstBatch() && job_.typed_weight_fills_first_batch) || policy_.convert) {
      // A first batch entered by its total weight: the rows become the formula's quantities
      // at that weight (the shares of what is typed, else the formula's percents), so rows
      // already typed keep their proportions rather than being overwritten. Other materials
      // beside rows not yet typed do not count as typed: they would give every row 0.
      const FirstBatchRows rule = policy_.first_batch_rows;
      const bool by_formula = rule == FirstBatchRows::kCandy && Layers() == 2 && layer == 0;
      const bool typed = policy_.convert ? s != 0.0 : RowSum(layer, true, false) != 0.0;
      double sum = 0.0;
      for (ReinputRow& r : rows_) {
        if (r.layer != layer) continue;
        const double share = by_formula                               ? r.percent
                             : typed                                  ? r.value / s * 100.0
                             : rule == FirstBatchRows::kFormulaShares ? r.formula
                                                                      : 0.0;
        if (policy_.convert) r.percent = r.formula = share;  // OK converts the rows by themselves
        r.value = share * f / 100.0;
        r.append = r.value;
        sum += r.value;
      }
      w[kOtherMaterials] = f - sum;
    }
  }
  if (!policy_.convert) Commit();
}

void ReinputRules::Commit() {
  for (int l = 0; l < Layers(); ++l) {
    ReinputLayer& layer = layers_[l];
    double* w = layer.weights;
    if (policy_.convert) {
      // The entered formula as percents of the batch, other materials included.
      const double s = RowSum(l, true, false) + w[kOtherMaterials];
      for (ReinputRow& r : rows_) {
        if (r.layer != l) continue;
        if (entry_mode_ == 0)
          r.percent = r.value;
        else if (s != 0.0)
          r.percent = r.value / s * 100.0;
      }
      w[kBeforeAdding] = 0.0;
      if (entry_mode_ == 0) w[kOtherMaterials] = 0.0;
      continue;
    }
    if (job_.append) {
      const double before = w[kBeforeAdding];
      double sum_a = 0.0, sum_b = 0.0;
      double amount[kRows] = {};
      float other_amount[kOthers] = {};
      for (int k = 0; k < kRows; ++k) {
        ReinputRow& r = rows_[k];
        if (r.layer != l) continue;
        // The added quantity becomes the append as soon as it is entered (0 once the row is
        // deleted): OK stores the entered quantity as the append in any case, and the list
        // shows what OK will store. The edition's slot entry keeps the two apart until OK.
        if (!policy_.append_taken_at_ok) r.append = r.value;
        KeepLimits(r);
        if (r.id == -1) continue;
        amount[k] = FirstBatch() ? r.value : before * r.previous / 100.0 + r.value;
        sum_a += amount[k];
      }
      for (int m = 0; m < kOthers; ++m) {
        const ReinputOther& o = others_[m];
        if (o.layer != l || o.id == -1) continue;
        other_amount[m] = static_cast<float>(FirstBatch() ? o.append : o.previous * before / 100.0 + o.append);
        sum_b += other_amount[m];
      }
      layer.colour_total = sum_a;
      layer.other_total = sum_b;
      // A zero basis keeps the percents: nothing was weighed yet.
      if (policy_.shares == AppendShares::kWholeBatch) {
        const double d = sum_a + sum_b;
        if (d != 0.0) {
          for (int k = 0; k < kRows; ++k)
            if (rows_[k].layer == l) rows_[k].percent = amount[k] / d * 100.0;
          for (int m = 0; m < kOthers; ++m)
            if (others_[m].layer == l && others_[m].id != -1)
              others_[m].percent = static_cast<float>(other_amount[m] / d * 100.0);
        }
      } else if (w[kFinalWeight] != 0.0) {
        for (int k = 0; k < kRows; ++k)
          if (rows_[k].layer == l) rows_[k].percent = amount[k] / w[kFinalWeight] * 100.0;
        if (policy_.picture_entry)
          for (int m = 0; m < kOthers; ++m)
            if (others_[m].layer == l)
              others_[m].percent = static_cast<float>(other_amount[m] / w[kFinalWeight] * 100.0);
      }
    } else if (entry_mode_ == 0) {
      double p = 0.0, o = 0.0;
      for (ReinputRow& r : rows_) {
        if (r.layer != l) continue;
        r.percent = r.value;
        KeepLimits(r);
        p += r.percent;
      }
      for (const ReinputOther& m : others_)
        if (m.layer == l) o += m.percent;
      const bool whole = policy_.shares == AppendShares::kWholeBatch;
      layer.colour_total = whole ? p * w[kFinalWeight] / 100.0 : p;
      layer.other_total = whole ? o * w[kFinalWeight] / 100.0 : o;
      // In percent the top layer keeps its weight before adding; the base layer is cleared.
      // A remake adds onto no batch, so the weights shown say so from the first entry on.
      if (!policy_.keeps_before_adding || l < Layers() - 1) w[kBeforeAdding] = 0.0;
      if (!policy_.remake_keeps_other && !policy_.percent_clears_other_when_stored) w[kOtherMaterials] = 0.0;
    } else {
      const double q = RowSum(l, true, false);
      double other = w[kOtherMaterials];
      double o = 0.0;
      for (const ReinputOther& m : others_)
        if (m.layer == l) o += m.percent;
      float other_qty[kOthers] = {};
      for (int m = 0; m < kOthers; ++m)
        if (others_[m].layer == l) other_qty[m] = o != 0.0 ? static_cast<float>(others_[m].percent * other / o) : 0.0f;
      if (!policy_.plain_quantity_commit && q + other != w[kFinalWeight]) other = std::max(0.0, w[kFinalWeight] - q);
      w[kOtherMaterials] = other;
      layer.colour_total = q;
      layer.other_total = other;
      const double t = q + other;
      for (ReinputRow& r : rows_) {
        // With nothing in the layer, typed quantities cannot become percents: the percent and
        // the stored limits stay as they were.
        if (r.layer != l || t == 0.0) continue;
        r.percent = r.value / t * 100.0;
        if (!policy_.no_limits) r.stored_min = r.min / t * 100.0, r.stored_max = r.max / t * 100.0;
      }
      if (t != 0.0 && !policy_.plain_quantity_commit)
        for (int m = 0; m < kOthers; ++m)
          if (others_[m].layer == l) others_[m].percent = static_cast<float>(other_qty[m] / t * 100.0);
      if (!policy_.keeps_before_adding) w[kBeforeAdding] = 0.0;
    }
  }
}

void ReinputRules::CommitForOk() {
  Commit();
  if (!policy_.append_taken_at_ok || !job_.append) return;
  for (ReinputRow& r : rows_) r.append = r.value;
}

// With no trial yet (-1) nothing is in the can and there is no earlier batch for the weight
// before adding to take shares of: that entry is a first batch here, as for its final weight.
bool ReinputRules::RefusesZeroBeforeAdding() const {
  if (!job_.append || FirstBatch() || policy_.convert) return false;
  for (int l = 0; l < Layers(); ++l) {
    // The top (or only) layer always needs the batch it goes onto, if only other materials
    // were added; a base layer once it holds colorants.
    const bool holds = l == Layers() - 1 || std::any_of(rows_.begin(), rows_.end(), [&](const ReinputRow& r) {
                         return r.layer == l && r.id != -1;
                       });
    if (holds && layers_[l].weights[kBeforeAdding] == 0.0) return true;
  }
  return false;
}

// Both switches convert the rows as entered so far: every entry is committed to the rows as
// it is made, so a switch never throws away what was typed since the dialog opened.
bool ReinputRules::SetPercentEntry() {
  if (entry_mode_ == 0) return false;
  SetEntryMode(0);
  // A layer whose quantities sum to 0 (a final weight of 0 at "Qt.") gets back the percents
  // it had: keeping its zero quantities would lose the formula.
  for (ReinputRow& r : rows_) r.value = r.percent;
  return true;
}

bool ReinputRules::SetQuantityEntry() {
  if (entry_mode_ == 1) return false;
  SetEntryMode(1);
  // At the final weight shown, also in the convert entry: a final weight typed in percent entry
  // is kept there, and rows of 0 beside it would be no quantities of that batch.
  for (ReinputRow& r : rows_) r.value = r.percent * layers_[r.layer].weights[kFinalWeight] / 100.0;
  if (policy_.quantity_recomputes_final)
    for (int l = 0; l < Layers(); ++l) layers_[l].weights[kFinalWeight] = ComputeFinalWeight(l);
  return true;
}

void ReinputRules::DeleteRow(int row) {
  ReinputRow& r = rows_[row];
  if (r.id == -1) return;
  r.id = -1;
  r.percent = r.formula = 0.0;
  // An emptied row adds nothing either: in an addition its shown value is the append, which
  // would otherwise be stored for a slot without a colorant.
  if (!policy_.convert) r.value = 0.0;
  const int layer = r.layer;
  if (slots_) r.layer = 0, r.cls = 0;
  if (slots_ && !policy_.no_limits) r.min = r.max = r.stored_min = r.stored_max = 0.0;
  if (policy_.resums_layers) ResumLayers(layer);
  if (!policy_.convert) Commit();
}

void ReinputRules::MoveRowToOtherLayer(int row) {
  ReinputRow& r = rows_[row];
  r.layer = r.layer == 1 ? 0 : 1;
  for (int l = 0; l < Layers(); ++l) layers_[l].weights[kFinalWeight] = ComputeFinalWeight(l);
  Commit();
}

bool ReinputRules::SortByLayer() {
  if (!slots_) return false;
  std::int16_t ids[kRows], order[kRows];
  std::uint8_t layers[kRows], classes[kRows];
  for (int r = 0; r < kRows; ++r) {
    ids[r] = static_cast<std::int16_t>(rows_[r].id);
    layers[r] = static_cast<std::uint8_t>(rows_[r].layer);
    classes[r] = static_cast<std::uint8_t>(rows_[r].cls);
  }
  constexpr std::int16_t kMultiLayerLayout = 104;
  const int top = engine::OrderSlotsByLayer(ids, layers, classes, order, 1, kMultiLayerLayout);
  if (top < 0 || top >= kRows) return false;
  std::array<ReinputRow, kRows> sorted;
  for (int k = 0; k < kRows; ++k) {
    sorted[k] = rows_[order[k]];
    sorted[k].layer = k < top ? 0 : 1;
  }
  rows_ = sorted;
  return true;
}

void ReinputRules::PickColorant(int row, std::int32_t id) { rows_[row].id = id; }

// The colour total comes from the rows as entered so far, not from the record as it was
// loaded: the record's amounts would share the other materials over a colour total the user
// has already changed, and the layer's final weight would come out wrong.
double ReinputRules::PrepareOthers(int layer) {
  double p = 0.0;
  for (const ReinputRow& r : rows_)
    if (r.layer == layer && r.id != -1) p += r.percent;
  if (policy_.shares == AppendShares::kLayerFinal) layers_[layer].colour_total = p;
  return p;
}

void ReinputRules::ApplyOthers(int layer, double other_weight, double final_weight) {
  double* w = layers_[layer].weights;
  w[kOtherMaterials] = other_weight;
  w[kFinalWeight] = final_weight;
  if (!job_.append && entry_mode_ == 0) return;
  // A zero final weight leaves the rows as they were rather than storing infinities.
  if (final_weight == 0.0) return;
  const double p = RowSum(layer, false, false);
  const double c = layers_[layer].colour_total;
  for (ReinputRow& r : rows_) {
    // The grouped forms rescale every row of the layer, an empty one's leftover too, as their
    // sum counts it; the slot form only the slots that hold a colorant.
    if (r.layer != layer || (slots_ && r.id == -1)) continue;
    const double amount = p != 0.0 ? r.percent / p * c : 0.0;
    r.percent = r.formula = amount / final_weight * 100.0;
    // The rows take the rescaled quantities too, so that the next commit keeps what the
    // other-materials dialog set; an addition's rows keep the quantities typed, since the
    // recomputed amount is a share of the formula, not what was added.
    if (!job_.append) r.value = amount;
  }
}

void ReinputRules::DataClear() {
  for (ReinputRow& r : rows_) {
    const ReinputRow was = r;
    r = ReinputRow{};
    if (!slots_) r.layer = was.layer;
    if (policy_.clear_keeps_limits) {
      r.min = was.min, r.max = was.max;
      r.stored_min = was.stored_min, r.stored_max = was.stored_max;
    }
  }
  for (int k = 0; k < kRows; ++k)
    if (!slots_) rows_[k].cls = GroupOfSlot(k);
  if (!policy_.clear_keeps_others)
    for (ReinputOther& o : others_) {
      const int layer = o.layer;
      o = ReinputOther{};
      o.layer = layer;
    }
  // The layers' colour totals go with the rest: the AUX buttons set them again before the
  // other-materials dialog, their only reader.
  for (ReinputLayer& l : layers_) l = ReinputLayer{};
  if (!policy_.clear_keeps_fix_control)
    std::fill(std::begin(fix_control_), std::end(fix_control_), 0);
  else  // as the entry opened: a choice changed before the clear goes with the formula
    std::copy(std::begin(opened_fix_control_), std::end(opened_fix_control_), fix_control_);
  labo_size_ = 0.0;
  cleared_ = true;
}

ReinputJob JobFor(const ReinputPolicy& policy, const core::WorkRecord& work, int trial) {
  ReinputJob job;
  job.coat_type = work.CoatType;
  job.addition_work = work.CorrectionType == 1;
  // The standard opener fills the trial's additions for every type but REMAKE; an entry that
  // follows it shows them.
  const bool adds = policy.every_addition_type_appends ? work.CorrectionType != 0 : job.addition_work;
  job.append = adds && !policy.convert && !policy.forces_remake;
  job.typed_weight_fills_first_batch = policy.first_batch_by_any_addition ? adds : job.addition_work;
  job.mode_locked = work.JobMode != 0;
  job.trial = policy.convert ? -1 : trial;
  // The edition forms add to the first batch while the work's addition reference (its
  // laboratory word, the variant of its correction mode) is 0, else to the trial before, as the others always do.
  const bool onto_first = policy.reference_first_batch && work.JobMode == 0;
  job.reference_trial = job.trial >= 1 ? (onto_first ? 0 : job.trial - 1) : -1;
  const ReinputEditionFace* face = ReinputEditionFaceOf(core::EditionCode);
  job.opens_as_formula = job.append && policy.picture_entry && face && face->first_addition_as_formula && trial == 0;
  return job;
}

int ConvertRuleOfMode(int calculation_mode) {
  return calculation_mode >= 1000 && calculation_mode < 1100 ? calculation_mode - 1000 : -1;
}

int CalculationModeAfterConvert(int opened_mode, int attached_rule, bool detached) {
  if (attached_rule >= 0 && attached_rule < 100) return 1000 + attached_rule;
  if (detached) return 0;
  return opened_mode;
}

}  // namespace gui::reinput
