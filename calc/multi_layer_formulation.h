#pragma once
// The formulation worker of the multi-layer coat type (CoatType 108): a base layer and a top
// layer, each with absorption, metallic, pearl and flop-control colorants, held together in
// one 15-slot formula. Ten stages build the formula layer by layer and kind by kind:
//
//   CalcStage 0  base absorption   (progress row 0)   the best ten become the parents
//   CalcStage 1  base metallic lead (row 2)           up to four lead sets per parent
//   CalcStage 2  base metallic      (row 3)           four per parent
//   CalcStage 3  base pearl lead    (row 5)
//   CalcStage 4  base pearl         (row 6)           four per parent: the first carried pools
//   CalcStage 5  base flop control  (row 8)           then each stage adds one group to every
//   CalcStage 6  top absorption     (row 1)           carried formula and keeps four per parent
//   CalcStage 7  top metallic       (row 4)
//   CalcStage 8  top pearl          (row 7)
//   CalcStage 9  top flop control   (row 9)
//
// then the final stage (10) and the database check (11) on the best ten carried formulas.
// Every stage writes its CalcStage, also when it has nothing to do.
//
// A stage's evaluations are independent of each other; they run on the formulation pool and
// are taken over in enumeration order, so every value written is the same for any number of
// threads.

#include <array>
#include <cstdint>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "calc/candidate_output.h"
#include "calc/formulation_frame.h"
#include "core/data/formula_types.h"
#include "core/data/spectra.h"

namespace calc {

// A formula in the slot form, slots filled from slot 0 in the order of the groups (base
// absorption, metallic, pearl, flop control, then the same for the top layer).
struct MultiLayerFormula {
  core::SlotFormula slots;
  int count = 0;  // slots in use, from slot 0

  MultiLayerFormula();  // every id -1, layer, class and amount 0
  // Appends a slot; false when all 15 are in use.
  bool Append(int id, int layer, int cls, double amount);
  double Sum(int layer, int cls) const;
  // The slots of groups before `group` (layer * 4 + class), in their order.
  MultiLayerFormula GroupsBefore(int group) const;
};

// A formula with its score and, in a lead stage's trial pool, the colorant tried.
struct MultiLayerEntry {
  MultiLayerFormula f;
  double score = 0.0;
  int tag = -1;
};
using MultiLayerPool = CandidatePool<MultiLayerEntry>;

// What every stage of one run reads: the job as the frame prepares it and the values
// derived once before the first stage.
struct MultiLayerRun {
  FormulationJob job;
  bool hiding_flag = false;           // HidingFlag: "Minimum DE* Optimize", or "Hiding Power Optimize" with a limit
  double hiding_total = 0.0;          // HidingTotal
  double base_total = 100.0;          // BaseLayerTotal
  double top_total = 0.0;             // TopLayerTotal, as stored
  double base_factor = 1.0;           // BaseLayerFactor: the standard black's contents ratio / 100
  double effect_factor = 1.0;         // EffectFactor: the standard metallic's
  int base_flop = -1;                 // BaseFlopRepresentative, -1 none
  int effect_id = -1;                 // EffectRepresentative, -1 none
  int effect_class = -1;              // its class, metallic or pearl
  float flop_target = 0.0f;           // the target's flop-control value, 0 none
  std::array<int, 10> angle_flags{};  // every measured geometry
};

// Prepares the run of work `work` from the work tables; the work's target is left as it is.
MultiLayerRun PrepareMultiLayerRun(int work);

// The representative of the base layer's effect in the base absorption stage.
EffectRepresentative ChooseEffectRepresentative(const MultiLayerRun& run);

// Why the job's counts cannot be formulated: the frame's check, then the groups of the slot
// form (at most 6 absorption and 3 of each other kind per layer) and the 15 slots with the
// representatives the base stages hold.
std::optional<std::string> MultiLayerCountRefusal(int work);

// How many single-colorant lead sets a lead stage takes without evaluating anything, from
// its `may` may-use colorants and count `n`: 0 none, -1 when the lead sets are chosen by
// trying every may-use colorant alone.
int LeadSetCount(int may, int n);

// The working formula of a base effect stage (CalcStage 2 and 4) before it is optimised:
// the base entry's absorption slots, in the pearl stage its metallic slots at 60 per cent,
// the kind's `group` sharing what the base layer's total leaves (at least 2), and the base
// flop-control representative at 0.
MultiLayerFormula EffectStart(const MultiLayerRun& run, const MultiLayerFormula& base, int kind,
                              const std::vector<int>& group);

// The working formula of a layer-addition stage (CalcStage 5 to 9) before it is optimised:
// the carried groups that come before the stage's group, then `ids` at their start amounts.
MultiLayerFormula LayerAdditionStart(const MultiLayerRun& run, const MultiLayerFormula& carried, int stage,
                                     const std::vector<int>& ids);

// The stages' work area: the pools of one calculation. Each stage empties what it fills.
struct MultiLayerStages {
  static constexpr int kParents = 10;
  MultiLayerPool base_absorption{100};
  MultiLayerEntry parents[kParents];
  int parent_count = 0;
  struct LeadSets {
    int ids[4][3] = {};
    int sizes[4] = {};
    int count = 0;
  };
  LeadSets metallic_leads[kParents], pearl_leads[kParents];
  // Per parent: the base metallic stage's four, and the four the last completed stage kept.
  std::vector<MultiLayerPool> metallic = std::vector<MultiLayerPool>(kParents, MultiLayerPool(4));
  std::vector<MultiLayerPool> carried = std::vector<MultiLayerPool>(kParents, MultiLayerPool(4));
};

// Runs stage `stage` (CalcStage 0 to 9) of the run on `t`; false when a stop was requested.
bool RunMultiLayerStage(const MultiLayerRun& run, MultiLayerStages& t, int stage);

// The carried formulas parent by parent, ordered by score with the exchange sort; an empty
// place is not part of the set.
std::vector<MultiLayerEntry> GatherFinalInputSet(const MultiLayerStages& t);

// What the final stage takes: the set's formulas and scores, the job's counts and the layer
// totals with the hiding level loop.
FinalInput MultiLayerFinalInput(const MultiLayerRun& run, const std::vector<MultiLayerEntry>& set);

// The worker body: runs one formulation of core::CurrentWork to its end or to a stop.
// `threads` sizes the evaluation pool (0 the machine, 1 one thread).
void FormulateMultiLayerThread(std::stop_token stop, int threads = 0);

}  // namespace calc
