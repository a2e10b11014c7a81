#pragma once
// The arithmetic of every Re-Input dialog, without a window: fifteen colorant rows and ten
// other paint materials spread over one or two paint layers, the layer weights (before
// adding, other materials, final), the "%"/"Qt." entry mode, and the commit of the entered
// formula in one of three ways: REMAKE in percent, REMAKE in quantities, or APPEND (the
// quantities added to a batch of known weight). The grouped and the slot exchange records
// load into the same rows; a policy value gives what differs between the dialogs.

#include <array>
#include <cstdint>
#include <string>

#include "core/data/formula_types.h"
#include "core/data/state/reinput_exchange.h"
#include "core/data/work_tables.h"

namespace gui::reinput {

inline constexpr int kRows = core::kGroupedSlots;
inline constexpr int kOthers = core::kExtraMaterials;

// How a first batch entered as additions follows a typed final weight when its rows sum to 0
// (the rows are redistributed by their shares otherwise).
enum class FirstBatchRows : std::uint8_t {
  kFormulaShares,  // the formula's percents
  kNone,           // nothing: every row 0
  kCandy,          // the top layer as kNone; the base layer always by the formula's percents
};

enum class AppendShares : std::uint8_t {
  kWholeBatch,  // each amount over the sum of all colorant and other-material amounts
  kLayerFinal,  // each amount over its layer's final weight
};

struct ReinputPolicy {
  const char* value_format;  // every number shown, e.g. "%7.2f"
  AppendShares shares;
  // The APPEND commit adds to the first batch's composition instead of the previous trial's
  // when the work's addition reference is 0 (the edition dialogs).
  bool reference_first_batch;
  // "Qt." also recomputes each layer's final weight from the converted rows.
  bool quantity_recomputes_final;
  // The REMAKE commit in percent keeps the other-materials weight (else it stores 0).
  bool remake_keeps_other;
  // The convert-rule entry: the rows open in percent, a final weight typed in percent derives
  // nothing, and the commit only turns the rows into percents.
  bool convert;
  // The edition's three-coat entry always re-weighs the whole formula: REMAKE whatever the
  // work's correction type, which its opening sets to REMAKE.
  bool forces_remake = false;
  // The edition's picture-face entry of two-coat and solid formulas: counts the other
  // materials' added quantities into the final weight, and an APPEND commit re-expresses the
  // other materials over the new final weight too.
  bool picture_entry = false;
  // The picture faces open in quantities: a REMAKE formula at its final weight (100 for none),
  // the rest of it other materials.
  bool opens_in_quantities = false;
  // A final weight typed in percent entry is only kept; nothing else follows it.
  bool percent_final_kept = false;
  // A row's entry or Del sums every layer's final weight again (Del as an entry of 0).
  bool resums_layers = false;
  // The REMAKE commits keep the weights before adding: both in quantities, the top layer's
  // (or the only one's) in percent.
  bool keeps_before_adding = false;
  // The entry has no limits: the committed limits stay as they came.
  bool no_limits = false;
  // The REMAKE commit in quantities takes each row as its share of the layer's rows and other
  // materials as they stand: the other materials are not pulled to the final weight, and the
  // other materials' own percents stay as the other-materials dialog left them.
  bool plain_quantity_commit = false;
  // What "Data Clear" leaves as it came: the fix-control choices (which the caller copies back
  // to the work, so an entry without their buttons must not reset them), the other materials
  // (the slot forms, whose "AUX." edits them apart), the limits (the edition's picture entries).
  bool clear_keeps_fix_control = false;
  bool clear_keeps_others = false;
  bool clear_keeps_limits = false;
  FirstBatchRows first_batch_rows = FirstBatchRows::kFormulaShares;
  // "%" and "Qt." are disabled for an addition, whatever the work's addition reference.
  bool append_locks_units = false;
  // A row's entry sums both layers' final weights again (a typed one of the other layer too).
  bool row_resums_both = false;
  // The REMAKE in percent stores the other materials as 0 but keeps them in the entry, where
  // the final weights still count them (the forms that commit only when they close).
  bool percent_clears_other_when_stored = false;
  // Every correction type but REMAKE enters additions (else only APPEND, type 1).
  bool every_addition_type_appends = false;
  // A final weight typed for the first batch fills the layer for every type that appends, not
  // only for APPEND proper (type 1).
  bool first_batch_by_any_addition = false;
  // The entry mode is the eight-language edition's word (its one- and three-coat entries),
  // else the standard dialogs' word.
  bool edition_entry_word = false;
  // An addition's row holds the quantity added as its one amount; the row's append stays as it
  // came (shown, sorted) until OK makes it that amount. Else every entry is the append at once.
  bool append_taken_at_ok = false;
};

inline constexpr ReinputPolicy kSingleLayerPolicy{.value_format = "%7.2f",
                                                  .shares = AppendShares::kWholeBatch,
                                                  .reference_first_batch = false,
                                                  .quantity_recomputes_final = false,
                                                  .remake_keeps_other = true,
                                                  .convert = false,
                                                  .first_batch_rows = FirstBatchRows::kNone};
inline constexpr ReinputPolicy kLayeredPolicy{.value_format = "%7.2f",
                                              .shares = AppendShares::kLayerFinal,
                                              .reference_first_batch = false,
                                              .quantity_recomputes_final = false,
                                              .remake_keeps_other = true,
                                              .convert = false,
                                              .first_batch_rows = FirstBatchRows::kNone};
inline constexpr ReinputPolicy kCandyPolicy{.value_format = "%7.2f",
                                            .shares = AppendShares::kLayerFinal,
                                            .reference_first_batch = false,
                                            .quantity_recomputes_final = false,
                                            .remake_keeps_other = true,
                                            .convert = false,
                                            .first_batch_rows = FirstBatchRows::kCandy,
                                            .every_addition_type_appends = true};
inline constexpr ReinputPolicy kSlotPolicy{.value_format = "%8.3f",
                                           .shares = AppendShares::kLayerFinal,
                                           .reference_first_batch = false,
                                           .quantity_recomputes_final = true,
                                           .remake_keeps_other = false,
                                           .convert = false,
                                           .percent_final_kept = true,
                                           .plain_quantity_commit = true,
                                           .clear_keeps_fix_control = true,
                                           .clear_keeps_others = true,
                                           .append_locks_units = true,
                                           .row_resums_both = true,
                                           .percent_clears_other_when_stored = true,
                                           .every_addition_type_appends = true,
                                           .first_batch_by_any_addition = true};
inline constexpr ReinputPolicy kEditionPolicy{"%8.3f", AppendShares::kLayerFinal, true, false, true, false};
inline constexpr ReinputPolicy kConvertPolicy{"%8.3f", AppendShares::kLayerFinal, false, false, true, true};
inline constexpr ReinputPolicy kEditionThreeCoatPolicy{.value_format = "%8.3f",
                                                       .shares = AppendShares::kLayerFinal,
                                                       .reference_first_batch = true,
                                                       .quantity_recomputes_final = false,
                                                       .remake_keeps_other = false,
                                                       .convert = false,
                                                       .forces_remake = true,
                                                       .opens_in_quantities = true,
                                                       .percent_final_kept = true,
                                                       .resums_layers = true,
                                                       .keeps_before_adding = true,
                                                       .no_limits = true,
                                                       .plain_quantity_commit = true,
                                                       .clear_keeps_fix_control = true,
                                                       .clear_keeps_limits = true,
                                                       .percent_clears_other_when_stored = true,
                                                       .edition_entry_word = true};
// The edition's picture entry of two-coat and solid formulas. It has no limit edits, so the
// trial's limits pass through as they came: a quantity commit must not take them for grams.
inline constexpr ReinputPolicy kEditionPicturePolicy{.value_format = "%8.3f",
                                                     .shares = AppendShares::kLayerFinal,
                                                     .reference_first_batch = true,
                                                     .quantity_recomputes_final = false,
                                                     .remake_keeps_other = true,
                                                     .convert = false,
                                                     .picture_entry = true,
                                                     .opens_in_quantities = true,
                                                     .percent_final_kept = true,
                                                     .keeps_before_adding = true,
                                                     .no_limits = true,
                                                     .plain_quantity_commit = true,
                                                     .clear_keeps_fix_control = true,
                                                     .clear_keeps_limits = true,
                                                     .edition_entry_word = true};
// The edition's slot entry of candy and multi-layer formulas: the slot form in three decimals
// without limits, opened in quantities. Like the multi-layer entry it enters additions for every
// correction type but REMAKE, as the opener fills them. Its "Data Clear" empties the limits with
// the rest of the formula, as the multi-layer entry's does: the opener marks the cleared trial
// empty, and only this entry, which passes limits through unseen, reads them again.
inline constexpr ReinputPolicy kEditionSlotPolicy{.value_format = "%8.3f",
                                                  .shares = AppendShares::kLayerFinal,
                                                  .reference_first_batch = false,
                                                  .quantity_recomputes_final = true,
                                                  .remake_keeps_other = false,
                                                  .convert = false,
                                                  .opens_in_quantities = true,
                                                  .percent_final_kept = true,
                                                  .no_limits = true,
                                                  .plain_quantity_commit = true,
                                                  .clear_keeps_fix_control = true,
                                                  .clear_keeps_others = true,
                                                  .append_locks_units = true,
                                                  .row_resums_both = true,
                                                  .percent_clears_other_when_stored = true,
                                                  .every_addition_type_appends = true,
                                                  .first_batch_by_any_addition = true,
                                                  .append_taken_at_ok = true};

// The largest quantity or weight an edit takes, in grams; percents go up to 100.
inline constexpr double kMaxQuantity = 99999.0;

// The three weights of a layer as the dialogs label them.
enum WeightField { kBeforeAdding = 0, kOtherMaterials = 1, kFinalWeight = 2 };

struct ReinputRow {
  std::int32_t id = -1;                       // -1 empty
  int layer = 0;                              // 0 the single or base layer, 1 the top layer
  int cls = 0;                                // 0 absorption, 1 metallic, 2 pearl, 3 flop control
  double percent = 0.0;                       // share of its layer
  double append = 0.0;                        // quantity added in this step
  double value = 0.0;                         // what the row's edit shows: percent, quantity or append
  double min = 0.0, max = 0.0;                // as entered
  double stored_min = 0.0, stored_max = 0.0;  // as committed: percents of the layer in quantity entry
  std::int32_t fix = 0;
  bool exception = false;
  double previous = 0.0;  // the reference batch's percent of this row (APPEND from the second trial)
  // The row's percent in the formula as loaded; an APPEND commit leaves it, Del, the sort and
  // the other-materials rescale change it.
  double formula = 0.0;
};

struct ReinputOther {
  std::int32_t id = -1;
  int layer = 0;
  float percent = 0.0f;
  float append = 0.0f;
  std::int32_t fix = 0;
  float previous = 0.0f;
};

struct ReinputLayer {
  double weights[3] = {0.0, 0.0, 0.0};  // WeightField order
  double colour_total = 0.0;            // colorant part of the batch, passed to the other-materials dialog
  double other_total = 0.0;
};

// What the work says about the entry, read when the dialog opens.
struct ReinputJob {
  int coat_type = 0;
  bool append = false;         // the trial is entered as additions (CorrectionType APPEND)
  bool addition_work = false;  // the work is APPEND, also where this entry is not
  bool mode_locked = false;    // "%" and "Qt." are disabled in an APPEND work
  int trial = -1;              // current trial, -1 none
  int reference_trial = -1;    // the batch the additions go onto; -1 none (first batch)
  // An addition that opens as the formula in quantities all the same (the second
  // eight-language edition's first batch).
  bool opens_as_formula = false;
  // A final weight typed for the first batch fills the layer: an APPEND work proper (type 1);
  // the other correction types that enter additions only keep the typed value.
  bool typed_weight_fills_first_batch = true;
};

// The entry a dialog of `policy` makes of the work's current trial `trial`: APPEND by the
// work's correction type (never for the convert-rule and the edition's three-coat entry), "%"
// and "Qt." locked by its mode variant, and the batch the additions go onto.
ReinputJob JobFor(const ReinputPolicy& policy, const core::WorkRecord& work, int trial);

class ReinputRules {
 public:
  explicit ReinputRules(const ReinputPolicy& policy) : policy_(policy) {}

  // --- loading and storing the exchange records
  // The rows and weights from the grouped record; the entry mode follows the job (quantity
  // for APPEND, percent otherwise). `previous` holds the reference batch's 15 percents and 10
  // other-material percents (nullptr: none).
  void LoadGrouped(const core::ReinputExchangeRecord& x, const ReinputJob& job, const double* previous_rows,
                   const float* previous_others);
  void StoreGrouped(core::ReinputExchangeRecord& x) const;
  void LoadSlots(const core::ReinputSlotExchangeRecord& x, const ReinputJob& job, const double* previous_rows,
                 const float* previous_others);
  void StoreSlots(core::ReinputSlotExchangeRecord& x) const;

  // --- edits; each commits the entered value and recomputes what depends on it
  void CommitRow(int row, double value);
  void CommitLimit(int row, bool maximum, double value);
  void CommitWeight(int layer, WeightField field, double value);
  void CommitLaboSize(double value);
  // The largest value a row or limit edit takes (0 the least): 100 in percent entry, else
  // kMaxQuantity. Weights take up to kMaxQuantity in either entry.
  double RowLimit() const { return entry_mode_ == 0 ? 100.0 : kMaxQuantity; }
  double ComputeFinalWeight(int layer) const;

  // The entered state into the rows' percents, appends, limits and the layer totals, by the
  // APPEND, REMAKE percent or REMAKE quantity branch.
  void Commit();
  // The commit OK makes: Commit, and where the policy keeps the appends until then, each row's
  // amount becomes its append.
  void CommitForOk();
  // OK's refusal: an APPEND from the second trial on needs every layer that holds colorants to
  // have a weight before adding.
  bool RefusesZeroBeforeAdding() const;

  // "%" and "Qt.": false when the mode stood already.
  bool SetPercentEntry();
  bool SetQuantityEntry();

  // The slot form's "B"/"T": the row goes to the other layer, whose final weights both follow.
  void MoveRowToOtherLayer(int row);
  // The slot form's "sort": the base rows, grouped by class and colorant, then half the empty
  // rows, then the top rows, then the rest; the empty rows after the base become base rows.
  // Everything a row holds moves with it (its reference amount too). False when the split
  // does not fit (every row in the base, or not the slot form).
  bool SortByLayer();
  void DeleteRow(int row);  // id -1, percent and shown value 0
  void PickColorant(int row, std::int32_t id);
  void ToggleFix(int row) { rows_[row].fix = rows_[row].fix == 1 ? 0 : 1; }
  void ToggleException(int row) { rows_[row].exception = !rows_[row].exception; }
  void SetFixControl(int cls, int choice) { fix_control_[cls] = fix_control_[cls] == choice ? 0 : choice; }

  // The other-materials dialog's inputs of a layer: the sum of the percents of its filled rows,
  // which also becomes the layer's colour total.
  double PrepareOthers(int layer);
  // After the other-materials dialog's OK: its new other-materials and final weight, and in
  // APPEND or quantity entry the layer's rows recomputed from the colour total.
  void ApplyOthers(int layer, double other_weight, double final_weight);
  // The other materials as the other-materials dialog left them in the grouped record.
  void TakeOthers(const core::ReinputExchangeRecord& x);

  // A paint system without other materials: the layer's weight of them is 0, the rest stays.
  void ClearOtherMaterials(int layer) { layers_[layer].weights[kOtherMaterials] = 0.0; }

  // "Data Clear": the formula emptied; the record then says so to the caller.
  void DataClear();
  bool Cleared() const { return cleared_; }

  // The texts of the edits, in the policy's format.
  std::string Text(double v) const;

  const ReinputRow& Row(int r) const { return rows_[r]; }
  ReinputRow& MutableRow(int r) { return rows_[r]; }
  const ReinputOther& Other(int m) const { return others_[m]; }
  ReinputOther& MutableOther(int m) { return others_[m]; }
  const ReinputLayer& Layer(int l) const { return layers_[l]; }
  double Weight(int layer, WeightField f) const { return layers_[layer].weights[f]; }
  int Layers() const { return layered_ ? 2 : 1; }
  int EntryMode() const { return entry_mode_; }
  const ReinputJob& Job() const { return job_; }
  int FixControl(int cls) const { return fix_control_[cls]; }
  double LaboSize() const { return labo_size_; }
  const ReinputPolicy& Policy() const { return policy_; }
  bool FirstBatch() const { return job_.trial < 1; }

 private:
  template <typename Record>
  void LoadShared(const Record& x);
  template <typename Record>
  void StoreShared(Record& x) const;
  void LoadCommon(const ReinputJob& job, const double* previous_rows, const float* previous_others);
  void OpenInQuantities();
  // The final weight of the edited row's layer again; with the policy's re-sum, every layer's.
  void ResumLayers(int layer);
  void KeepLimits(ReinputRow& r) const;
  double RowSum(int layer, bool values, bool filled_only) const;
  int TotalsAt(int layer) const { return layered_ && layer == 0 ? 3 : 0; }

  ReinputPolicy policy_;
  ReinputJob job_;
  bool layered_ = false;
  bool slots_ = false;
  std::array<ReinputRow, kRows> rows_{};
  std::array<ReinputOther, kOthers> others_{};
  ReinputLayer layers_[2];
  std::int32_t fix_control_[5] = {};
  std::int32_t opened_fix_control_[5] = {};
  double labo_size_ = 0.0;
  // Every change of the mode also goes to the program-wide word of the dialog's family
  // (core::ReinputEntryMode or core::EditionReinputEntryMode), which keeps the last one.
  void SetEntryMode(int mode);
  int entry_mode_ = 0;
  bool cleared_ = false;
};

// The convert rule a work's calculation mode names at opening: 1000 + n for rule n (0..99),
// -1 for any other value.
int ConvertRuleOfMode(int calculation_mode);
// The calculation mode the convert-rule entry stores on OK: 1000 + n while rule n is attached,
// 0 once the rule it opened with (or chose) was detached, the opening value otherwise (2 stays
// hiding-power simulation).
int CalculationModeAfterConvert(int opened_mode, int attached_rule, bool detached);

}  // namespace gui::reinput
