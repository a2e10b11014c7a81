#pragma once
// The correction of a measured trial inside a main window (the work's correction by added
// weight): the current step's formula corrected by the work's correction type (REMAKE, an
// APPEND kind or CALC INITIAL), its weights and additions checked and computed, its colour
// predicted, and the step stored. What the editions do differently is their CorrectionPolicy
// (the first REMAKE's damping, the warning level, the weight checks). User-interface thread
// only; the window holds its gate's in-window run meanwhile.

#include <functional>
#include <string_view>

#include "engine/recipe/correction_by_weight.h"

namespace app {

struct CorrectionRunWindow {
  std::function<void(std::string_view)> message;
  std::function<void()> redraw;
  // The initial-charge warning in a box of its own caption; without it the warning goes to
  // `message`.
  std::function<void(std::string_view caption, std::string_view text)> warning;
};

// What the windows' corrections differ in besides the policy.
struct CorrectionRunRules {
  // The reference formulas are evaluated with kind 0 only for a self-learning work, else kind 5
  // (otherwise always kind 0).
  bool evaluate_by_self_learning = false;
  // The stored step's image band values are predicted as well.
  bool predict_image_bands = false;
  // The stored step takes what the run matches besides colour: its image band values when the
  // run matches them (TextureKind 1 or 2), its texture values when it matches texture (2 or 3),
  // so that the step's texture figures are those of its own formula.
  bool appearance_by_texture_kind = false;
  // The optimiser's refusal and the weight check of the dumping and scaling kinds end the run
  // without a message (the window's caller reports it its own way).
  bool quiet_refusals = false;
  // A correction type or append kind the run does not know keeps the loaded formula, which is
  // predicted and stored as it is (otherwise such a step is left alone).
  bool store_unknown_kinds = false;
  // A fixed slot starts from the corrected step's own amount (the tablet keeps what the
  // colourist fixed there); otherwise every slot starts from the batch that was mixed.
  bool fixed_slots_keep_step_amount = false;
  // A re-formulation (REMAKE, and the APPEND kinds that optimise freely) aims at the job's
  // ratio and not at the total of the trial it corrects. The kinds that correct the batch
  // itself, or only scale it, go on from the trial's amounts as they are.
  bool reformulation_aims_at_ratio = false;
  // The used positions of each group are counted over the coat type's blocks only (a solid's
  // metallic, pearl and upper flop-control ids are left out); otherwise every present id counts.
  bool count_by_coat_blocks = false;
  // A three-coat REMAKE also gives the step's slot formula, slots 6 to 10, what the second block
  // leaves of 100.
  bool remake_shares_slot_remainder = false;
  // The corrected step's colour block, and the differences the initial-charge warning weighs,
  // are dE*ab under the current illuminant and observer, as the window's trial readings have
  // them; otherwise the job's colour difference (CIE94 for a solid).
  bool colour_block_by_eab = false;
};

// Corrects step CurrentHistoryStep (0 counts as 1) of `job`. True when the step was corrected
// and stored; false, with the step as it was stored, when the correction was refused (its
// message shown) or there is no step to correct. The step's colour block takes the job's colour
// difference.
bool RunCorrectionInWindow(int job, const engine::CorrectionPolicy& policy, const CorrectionRunWindow& window,
                           const CorrectionRunRules& rules = {});

}  // namespace app
