#pragma once
// The combination stages that the three-coat thread (coat types 4 and 5, grouped formulas)
// and the three-coat variant thread (coat type 109, slot formulas) share: a base layer of
// absorption colorants filled up with the standard white, and a top layer of absorption,
// metallic, pearl and flop-control colorants, built in seven stages:
//
//   CalcStage 0   base absorption   row 0   pool of 40
//   CalcStage -1  top absorption    row 1   pool of 100; its best ten are the parents
//             then 0 after each prediction
//   CalcStage 1   metallic lead     row 2   up to four lead sets per parent
//   CalcStage 2   metallic          row 4   four formulas per parent
//   CalcStage 3   pearl lead        row 5   up to four lead sets per parent
//   CalcStage 4   pearl             row 7   four formulas per parent
//   CalcStage 5   flop control      row 9   four formulas per parent, the final input
//
// Both threads hold a formula as four class lists of 15 positions, where the position
// gives the layer: absorption 0..3 and flop control 0 (the white) are the base layer, the
// rest the top layer. The grouped thread uses the first 6, 3, 3 and 3 positions. What the
// two do differently (start amounts of the base layer, how a formula is optimised and
// predicted, iterations and score terms) is a ThreeCoatForm.

#include <cstdint>
#include <vector>

#include "calc/candidate_output.h"
#include "calc/formulation_frame.h"
#include "core/data/spectra.h"

namespace calc {

enum class ThreeCoatStage { BaseAbsorption, TopAbsorption, MetallicLead, Metallic, PearlLead, Pearl, Flop };

// What the stages of one run read; derived once before the first stage.
struct ThreeCoatRun {
  FormulationJob* job = nullptr;
  double total = 100.0;            // the start rules' total and the optimiser's first total
  double second_total = 0.0;       // the variant's second total, as stored
  double base_layer_factor = 1.0;  // the standard black's contents ratio / 100
  double effect_factor = 1.0;      // the standard metallic's contents ratio / 100
  int white = -1;                  // the standard white, the base layer's filler
  int top_flop = -1;               // the top flop-control representative
  EffectRepresentative representative;
  int base_absorption = 0, top_absorption = 0, top_metallic = 0, top_pearl = 0, top_flop_count = 0;
};

// The thread-specific part of the stages.
class ThreeCoatForm {
 public:
  virtual ~ThreeCoatForm() = default;
  virtual ThreadKind Kind() const = 0;
  virtual int Iterations(ThreeCoatStage stage) const = 0;
  // Whether the stage's score adds the ΔE*ab form of the spectral error to the band form.
  virtual bool AddsColourDifference(ThreeCoatStage stage) const = 0;
  // Whether the flop-control amount of the top representative goes on from one
  // optimisation of a stage to the next (the grouped form optimises it in place).
  virtual bool CarriesTopFlopAmount() const = 0;
  // The parents when the top layer takes no absorption colorant, of `kept` base formulas.
  virtual int ParentsWithoutTopAbsorption(int kept) const = 0;
  // Start amounts of a base combination in absorption 0..n-1 with the representative and
  // the white, before the base cap.
  virtual void BaseStartAmounts(const ThreeCoatRun& run, ClassListFormula& f) const = 0;
  // Sets amounts after the base cap (the variant's representative amount).
  virtual void AfterBaseCap(const ThreeCoatRun& run, ClassListFormula& f) const = 0;
  // Optimises `f` in place and predicts it; `flop_factor` the flop-control factor of the
  // optimised formula (wanted in the flop-control stage only).
  virtual void OptimizeAndPredict(const ThreeCoatRun& run, ThreeCoatStage stage, ClassListFormula& f,
                                  core::AngleSpectra& prediction, double& flop_factor) const = 0;
  // The image-band and texture terms of the optimised formula while TextureKind asks.
  virtual double AppearanceTerms(const ThreeCoatRun& run, const ClassListFormula& f) const = 0;
  // Shows `f` as the formula worked on.
  virtual void Show(ThreeCoatStage stage, const ClassListFormula& f) const = 0;
};

// One kept formula of a stage.
struct ThreeCoatEntry {
  ClassListFormula f;
  double score = 0.0;
};

// A lead candidate: a single colorant with its score.
struct LeadCandidate {
  int id = -1;
  double score = 0.0;
};

inline constexpr int kThreeCoatParents = 10;
inline constexpr int kPerParent = 4;

// The pools of one run, in the order the stages fill them.
struct ThreeCoatPools {
  CandidatePool<ThreeCoatEntry> base{40};
  CandidatePool<ThreeCoatEntry> top{100};
  int parents = 0;
  std::vector<std::vector<int>> metallic_leads[kThreeCoatParents];
  std::vector<std::vector<int>> pearl_leads[kThreeCoatParents];
  std::vector<CandidatePool<ThreeCoatEntry>> metallic, pearl, flop;
  ThreeCoatPools();
};

// Factors and representatives of a job (the total and second total are the caller's).
double BaseLayerFactor();
double EffectFactor();
int TopFlopRepresentative(int work);
// The colorant that stands for the top layer's effect in the two absorption stages.
// `grouped`: the three-coat rules (a metallic representative falls back to the first
// may-use metallic, or to the standard metallic when the top layer takes no effect).
EffectRepresentative ChooseEffectRepresentative(int work, const double target_lab_second[3], bool grouped);

// The lead sets of a kind with `lists` (top layer) and per-formula count k, per parent.
// `evaluate`: the sets are the best four single colorants of a trial on every parent.
struct LeadSetPlan {
  std::vector<std::vector<int>> sets;
  bool evaluate = false;
};
LeadSetPlan PlanLeadSets(const ColorantLists& lists, int k);

// The kind's group of every combination behind lead set j of `sets`: the set's lead ids,
// then (k - lead count) may-use ids that are no lead of sets 0..j, in enumeration order.
std::vector<std::vector<int>> CompletedCombinations(const ColorantLists& lists, int k,
                                                    const std::vector<std::vector<int>>& sets, int j);

// The run's derived values, the job's per-formula counts included; `grouped` chooses the
// three-coat representative rules. The total is the job's; the variant sets its own.
ThreeCoatRun PrepareThreeCoatRun(FormulationJob& job, bool grouped);

// The base cap: absorption 0..n-1 and the white brought down to total x BaseLayerFactor
// when they sum above it; the representative is not part of the sum.
void ApplyBaseCap(const ThreeCoatRun& run, ClassListFormula& f);

// The stages one by one, each false on a stop; and all seven in order. `texture` is
// switched off for the two absorption stages and restored before the metallic lead stage.
bool BaseAbsorptionStage(const ThreeCoatRun& run, const ThreeCoatForm& form, ThreeCoatPools& pools);
bool TopAbsorptionStage(const ThreeCoatRun& run, const ThreeCoatForm& form, ThreeCoatPools& pools);
bool MetallicLeadStage(const ThreeCoatRun& run, const ThreeCoatForm& form, ThreeCoatPools& pools);
bool MetallicStage(const ThreeCoatRun& run, const ThreeCoatForm& form, ThreeCoatPools& pools);
bool PearlLeadStage(const ThreeCoatRun& run, const ThreeCoatForm& form, ThreeCoatPools& pools);
bool PearlStage(const ThreeCoatRun& run, const ThreeCoatForm& form, ThreeCoatPools& pools);
bool FlopStage(const ThreeCoatRun& run, const ThreeCoatForm& form, ThreeCoatPools& pools);
bool RunThreeCoatStages(const ThreeCoatRun& run, const ThreeCoatForm& form, ScopedTextureKind& texture,
                        ThreeCoatPools& pools);

// The final input: for each parent in order, each entry of its flop-control pool in order.
std::vector<ClassListFormula> ThreeCoatFinalInput(const ThreeCoatPools& pools);

}  // namespace calc
