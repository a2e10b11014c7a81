#pragma once
// The weights of a correction by the job's correction type: the additions that bring the
// batch from its start weight to the corrected percents, the new batch total and the weight
// of base (dump) to add, for the five append kinds and REMAKE. Pure arithmetic on a grouped
// formula (6 absorption, 3 metallic, 3 pearl, 3 flop-control slots) on top of
// ConvertFormulaAmounts; the optimisations that produce the corrected percents stay with the
// caller. What differs between the editions is a CorrectionPolicy value.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "core/data/formula_types.h"

namespace engine {

// How a first REMAKE correction is damped: the first block's optimised amounts are blended
// with the amounts before the optimisation, w x before + (1 - w) x optimised.
struct RemakeDamping {
  double weight_solid_and_three_coat = 0.1;  // coat types 3, 4, 5
  double weight_other = 0.2;                 // coat types 0, 1, 2, 6, 7
  int iterations = 1000;                     // the optimiser's limit
};

// The damped search of a first REMAKE correction (the five-language editions): blends
// w x before + (1 - w) x optimised for w = first_weight + i x weight_step, i = 0 .. steps - 1,
// tried in turn until one matches no better than the goal set for the formula before. No
// steps: the fixed blend of RemakeDamping instead.
struct RemakeSearch {
  int steps = 0;
  double first_weight = 0.0;
  double weight_step = 1.0 / 30.0;
  int iterations = 1000;  // the optimisation before the search
};

struct CorrectionPolicy {
  RemakeDamping remake;
  // A predicted objective above this level after an append shows the initial-charge warning.
  double warning_level = 1.2;
  std::string_view weight_wrong = "Weight Setting is Wrong!";
  std::string_view volume_wrong = "Weight Setting is Wrong. Target Volume is Larger than Current Volume.";
  std::string_view warning_title = "Initial Formulation Warnning";
  std::string_view warning_heading = "WARNNING!!";
  std::string_view warning_text = "NEED CHECK INITIAL CHARGE.";
  RemakeSearch search = {};
  // A batch that weighs nothing cannot be corrected by weight: refused as a wrong weight.
  bool require_start_weight = false;
  // An addition below zero would take colorant out of the can: refused as a wrong weight
  // rather than dropped, since the stored formula assumes it.
  bool refuse_negative_additions = false;
  // After an evaluation that found references, their image-band and texture residuals are
  // rebuilt from the trials before the correction predicts with them.
  bool trial_textures = false;
  // The corrected step also gets its image bands predicted when the run matches them
  // (TextureKind 1 or 2), and its texture values on an instrument that measures them.
  bool trial_appearance = false;
};

// The tablet edition's policy.
constexpr CorrectionPolicy TabletCorrectionPolicy() {
  CorrectionPolicy p;
  p.trial_textures = true;
  p.trial_appearance = true;
  return p;
}
inline constexpr CorrectionPolicy kTabletCorrectionPolicy = TabletCorrectionPolicy();

inline constexpr int kCorrectionRemake = 0;
inline constexpr int kCorrectionAppend = 1;
inline constexpr int kCorrectionCalcInitial = 2;

using SlotValues = std::array<double, core::kGroupedSlots>;
using SlotIds = std::array<std::int32_t, core::kGroupedSlots>;

// The slots of the first and second blocks of a coat type (grouped slot indices); other
// codes have no block.
struct SlotBlocks {
  std::array<bool, core::kGroupedSlots> first{};
  std::array<bool, core::kGroupedSlots> second{};
};
SlotBlocks BlocksOfCoatType(int coat_type);

// The first REMAKE correction's blend of the first block: `amounts` holds the optimised
// amounts and receives the blended ones, rescaled so the unfixed slots share total - fixed.
// Fixed slots keep their optimised amount. When the unfixed slots blend to nothing the
// optimised amounts stay (there is nothing to share out).
void BlendFirstRemake(const CorrectionPolicy& policy, int coat_type, const SlotIds& ids, const SlotValues& before,
                      const std::array<bool, core::kGroupedSlots>& fixed, double total, SlotValues& amounts);

// Slots 6..10 of a three-coat step's slot formula after REMAKE: 100 - `second_block_sum`
// shared evenly over the used ones when their amounts sum to 0, else in proportion.
void ShareSlotRemainder(double second_block_sum, const std::int16_t* slot_ids, double* slot_amounts);

struct WeightCorrectionInput {
  int append_kind = 0;        // kAppendWithLimit .. kScaleUp (append_corrections.h)
  SlotIds ids{};              // -1 empty
  SlotValues old_percent{};   // the step before the correction
  SlotValues new_percent{};   // the corrected formula
  double start_weight = 0.0;  // A: the weight in the can before adding
  double new_total = 0.0;     // C: the optimiser's new batch total (Append with Limit)
  double batch_limit = 0.0;   // L: the work's batch amount
};

enum class WeightCorrectionStatus { kDone, kWeightWrong, kVolumeWrong, kNegativeAddition };

struct WeightCorrection {
  WeightCorrectionStatus status = WeightCorrectionStatus::kDone;
  SlotValues additions{};  // grams per slot, never negative
  double batch_total = 0.0;
  double dump_weight = 0.0;
  double start_weight = 0.0;  // as given, or scaled down by Up to Limit with Dump
  std::string message;        // empty when done
};

// The additions, total and dump weight of an append kind. Refusals (nothing to store):
// kWeightWrong when the add-only conversion cannot reach the percents without taking
// something out, kVolumeWrong when the start weight already exceeds the limit for Up to
// Limit with Dump and Scale Up.
WeightCorrection CorrectionByWeight(const CorrectionPolicy& policy, const WeightCorrectionInput& in);

// Whether the predicted objective after an append asks for the warning (strictly above).
inline bool NeedsInitialChargeWarning(const CorrectionPolicy& policy, double final_de_level) {
  return final_de_level > policy.warning_level;
}
// "FINAL DE LEVEL is %4.1f".
std::string FinalDeLevelText(double final_de_level);

}  // namespace engine
