/*
 * Searches the formulas of a three-coat job stage by stage, the kept formulas of one stage being
 * the start of the next. A stage enumerates colorant combinations as items; StageRunner optimises,
 * predicts and scores them through the ThreeCoatForm and commits them to a pool of ThreeCoatPools.
 * The top absorption stage fixes the number of parents, and from there on leads and pools are held
 * per parent, so index x means the same parent in the later stages. The stages hand their results
 * on through the pools, so they must run in the order RunThreeCoatStages gives. A stage returns
 * false on a stop, and its pools may then be incomplete.
 */
#include "calc/three_coat_stages.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <initializer_list>

#include "core/data/flop_target.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/recipe/formula_objectives.h"

namespace calc {

namespace {

constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl, kFlop = core::kFlopControl;
constexpr int kPositions = 15;
constexpr std::size_t kChunk = 256;

bool ValidId(int id) { return id >= 0 && id < core::kColorantSlots; }

// The clamp keeps loops over a kind inside the selection arrays, whatever count the table holds.
int ColorantsOf(int kind) { return std::clamp(core::ColorantCount[kind], 0, core::kColorantSlots); }

// Takes all 15 positions, empty ones included, so nothing of the old list in `to` survives.
void CopyList(const ClassListFormula& from, ClassListFormula& to, int kind) {
  for (int p = 0; p < kPositions; ++p) to.ids[kind][p] = from.ids[kind][p], to.amounts[kind][p] = from.amounts[kind][p];
}

// Positions with id -1 are skipped, so an amount left behind in an empty position does not count.
double ListSum(const ClassListFormula& f, int kind, int positions = kPositions) {
  double s = 0.0;
  for (int p = 0; p < positions; ++p)
    if (f.ids[kind][p] != -1) s += f.amounts[kind][p];
  return s;
}

// The stage's geometry mask: the named angles (counted from 1) the job measures.
void Flags(const FormulationJob& job, int flags[10], std::initializer_list<int> angles) {
  for (int g = 0; g < 10; ++g) flags[g] = 0;
  // The mask is asked for one angle at a time and joined with OR, because a stage may want angles
  // that are not neighbours, such as 1, 3 and 5.
  for (int a : angles) {
    const std::array<int, 10> one = GeometryMask(job, a, a);
    for (int g = 0; g < 10; ++g) flags[g] |= one[g];
  }
}

// Gives the progress row in which a finished combination of the stage is counted.
int SlotOf(ThreeCoatStage stage) {
  switch (stage) {
    case ThreeCoatStage::BaseAbsorption:
      return core::AbsorptionLower;
    case ThreeCoatStage::TopAbsorption:
      return core::AbsorptionUpper;
    case ThreeCoatStage::MetallicLead:
      return core::MetallicPre;
    case ThreeCoatStage::Metallic:
      return core::MetallicUpper;
    case ThreeCoatStage::PearlLead:
      return core::PearlPre;
    case ThreeCoatStage::Pearl:
      return core::PearlUpper;
    case ThreeCoatStage::Flop:
      return core::FlopUpper;
  }
  return core::AbsorptionLower;
}

// One combination of a stage: its formula, the parent it belongs to and, in a lead stage,
// its lead colorant; with its score once evaluated.
struct Item {
  ClassListFormula f;
  // Index into the per-parent pools. The two absorption stages leave it at 0, as they have one
  // common pool.
  int parent = 0;
  // Kept beside the formula because a lead stage offers the id and the score to its pool, not the
  // optimised formula.
  int lead = -1;
  double score = 0.0;
};

// Evaluates a stage's items in chunks on the job's pool and commits them in enumeration
// order. In a stage whose top flop-control amount goes on from one optimisation to the next,
// each item starts it where the one before ended, as one thread evaluates them.
template <typename Commit>
class StageRunner {
 public:
  StageRunner(const ThreeCoatRun& run, const ThreeCoatForm& form, ThreeCoatStage stage,
              std::initializer_list<int> angles, bool carries_top_flop, Commit commit)
      : run_(run), form_(form), stage_(stage), carries_(carries_top_flop), commit_(commit) {
    Flags(*run.job, flags_, angles);
    batch_.reserve(kChunk);
  }

  // Evaluates only when 256 items have gathered, so a stage must call Flush after its last Add.
  // With 400 items, the 256th Add runs the first chunk and the last Flush the other 144. False
  // means a stop, and the stage must then give up.
  bool Add(const Item& item) {
    batch_.push_back(item);
    return batch_.size() < kChunk || Flush();
  }

  bool Flush() {
    // An empty batch still reports a stop, so a stage without a single combination does not pass
    // as completed after one.
    if (batch_.empty()) return !StopRequested(*run_.job);
    const FormulationJob& job = *run_.job;
    // The items of a batch are evaluated side by side: each is shown and counted as its
    // optimisation ends, one at a time.
    auto finished = [this](const Item& item) {
      form_.Show(stage_, item.f);
      if (stage_ == ThreeCoatStage::TopAbsorption) SetCalcStage(0);
      CountCombination(SlotOf(stage_));
    };
    if (carries_)
      return EvaluateCarried(
          job.stop, job.pool, batch_, carried_,
          [this](Item& item, double& amount) {
            // The carried amount replaces the item's own start at flop-control position 1, and the
            // optimised amount is read back for the next item. This makes the results depend on
            // the enumeration order.
            item.f.amounts[kFlop][1] = amount;
            Evaluate(item);
            amount = item.f.amounts[kFlop][1];
          },
          commit_, finished);
    return EvaluateInOrder(
        job.stop, job.pool, batch_, [this](Item& item) { Evaluate(item); }, commit_, finished);
  }

 private:
  // Changes nothing but the item itself, which is what lets the items of a batch run side by side.
  // Anything added here that writes to shared state needs its own lock.
  void Evaluate(Item& item) const {
    const FormulationJob& job = *run_.job;
    if (stage_ == ThreeCoatStage::BaseAbsorption) {
      // The order matters: the cap scales the solved start amounts, and AfterBaseCap then sets
      // amounts that the cap must not scale.
      form_.BaseStartAmounts(run_, item.f);
      ApplyBaseCap(run_, item.f);
      form_.AfterBaseCap(run_, item.f);
    }
    core::AngleSpectra prediction{};
    double flop_factor = 0.0;
    form_.OptimizeAndPredict(run_, stage_, item.f, prediction, flop_factor);
    double score = engine::MultiAngleSpectralError(prediction, job.target, 0, flags_);
    // The same angles are used for both forms of the error, so the two parts of the score cover
    // the same measurements.
    if (form_.AddsColourDifference(stage_)) score += engine::MultiAngleSpectralError(prediction, job.target, 1, flags_);
    // Relies on the order of the enumerators: the two absorption stages come before MetallicLead
    // and get no appearance terms.
    if (stage_ >= ThreeCoatStage::MetallicLead) score += form_.AppearanceTerms(run_, item.f);
    if (stage_ == ThreeCoatStage::Flop) {
      const double target = core::FlopTarget(core::WorkTable[job.work]);
      // A flop target of 0 means that none is set. Otherwise the distance counts in full: a factor
      // of 1.3 against a target of 1.5 adds 0.2 to the score.
      if (target != 0.0) score += std::fabs(flop_factor - target);
    }
    item.score = score;
  }

  // Held by reference, as is the form, so both must outlive the runner.
  const ThreeCoatRun& run_;
  const ThreeCoatForm& form_;
  ThreeCoatStage stage_;
  bool carries_;
  Commit commit_;
  int flags_[10] = {};
  // A member and not a local of Flush, so that the amount also passes from one chunk to the next:
  // item 257 starts where item 256 ended. A new runner, and with it a new stage, starts from 0.
  double carried_ = 0.0;
  std::vector<Item> batch_;
};

// Lets a stage pass a lambda as the commit without naming its type.
template <typename Commit>
StageRunner<Commit> MakeRunner(const ThreeCoatRun& run, const ThreeCoatForm& form, ThreeCoatStage stage,
                               std::initializer_list<int> angles, bool carries, Commit commit) {
  return StageRunner<Commit>(run, form, stage, angles, carries, commit);
}

// The representative at position 0 of its kind, the white at flop-control position 0.
ClassListFormula AbsorptionStageStart(const ThreeCoatRun& run) {
  ClassListFormula f;
  if (run.white >= 0) f.ids[kFlop][0] = run.white;
  if (run.representative.kind >= 0) f.ids[run.representative.kind][0] = run.representative.id;
  return f;
}

// The parent's absorption and flop-control lists, the effect lists empty.
ClassListFormula FromParent(const ThreeCoatEntry& parent) {
  // Leaving out the effect lists removes the representative of the absorption stages, whose place
  // the real metallic and pearl colorants take.
  ClassListFormula f;
  CopyList(parent.f, f, kAbs);
  CopyList(parent.f, f, kFlop);
  return f;
}

// Common body of the two lead stages. It fills leads[x] for each parent, either straight from the
// plan or from a trial in which every may-use colorant is put alone on every parent and the best
// four per parent are kept.
bool LeadStage(const ThreeCoatRun& run, const ThreeCoatForm& form, ThreeCoatPools& pools, int kind) {
  const bool pearl = kind == kPearl;
  SetCalcStage(pearl ? 3 : 1);
  std::vector<std::vector<int>>* leads = pearl ? pools.pearl_leads : pools.metallic_leads;
  // All ten parents are cleared, not just those in use, because the pools can still hold the leads
  // of an earlier calculation with more parents.
  for (int x = 0; x < kThreeCoatParents; ++x) leads[x].clear();
  if (pearl) {
    for (auto& p : pools.pearl) p.Clear();
  } else {
    for (auto& p : pools.metallic) p.Clear();
  }
  const int k = pearl ? run.top_pearl : run.top_metallic;
  // The leads stay empty here; the stage that follows has its own path for a count of 0.
  if (k <= 0) return true;
  const ColorantLists lists = BuildColorantLists(run.job->work, kind, 1);
  const LeadSetPlan plan = PlanLeadSets(lists, k);
  if (!plan.evaluate) {
    // A plan that needs no trial does not depend on the parent, so all parents get the same sets.
    for (int x = 0; x < pools.parents; ++x) leads[x] = plan.sets;
    return true;
  }
  std::vector<CandidatePool<LeadCandidate>> candidates(kThreeCoatParents, CandidatePool<LeadCandidate>(kPerParent));
  auto runner = MakeRunner(run, form, pearl ? ThreeCoatStage::PearlLead : ThreeCoatStage::MetallicLead,
                           pearl ? std::initializer_list<int>{1, 3, 5} : std::initializer_list<int>{2, 3, 4}, false,
                           [&candidates](Item& item) {
                             candidates[item.parent].Offer({item.lead, item.score});
                           });
  for (int c = 0; c < lists.may_count; ++c)
    for (int x = 0; x < pools.parents; ++x) {
      Item item;
      // Starts from the top absorption pool for pearls too, so a pearl trial contains no metallic
      // colorant.
      item.f = FromParent(pools.top[x]);
      item.f.ids[kind][0] = lists.may[c];
      // The trial start amount. For a metallic with a total of 100 and an effect factor of 0.5 it
      // is 100 x 0.5 x 0.5 = 25; for a pearl it is the factor itself, 0.5.
      item.f.amounts[kind][0] = pearl ? 1.0 * run.effect_factor : run.total * 0.5 * run.effect_factor;
      if (!pearl && run.top_flop >= 0) item.f.ids[kFlop][1] = run.top_flop;
      item.parent = x;
      item.lead = lists.may[c];
      if (!runner.Add(item)) return false;
    }
  if (!runner.Flush()) return false;
  for (int x = 0; x < pools.parents; ++x)
    for (const LeadCandidate& l : candidates[x]) leads[x].push_back({l.id});
  return true;
}

}  // namespace

// Four places for each of ten parents, so at most 40 formulas leave each of these stages.
ThreeCoatPools::ThreeCoatPools()
    : metallic(kThreeCoatParents, CandidatePool<ThreeCoatEntry>(kPerParent)),
      pearl(kThreeCoatParents, CandidatePool<ThreeCoatEntry>(kPerParent)),
      flop(kThreeCoatParents, CandidatePool<ThreeCoatEntry>(kPerParent)) {}

// A missing black or a ratio of 0 gives 1.0 and not 0, since a factor of 0 would make the base cap
// 0 and scale every base amount away. A ratio of 40 gives 0.4.
double BaseLayerFactor() {
  const int black = core::StdBlackIndex;
  if (ValidId(black) && core::ContentsRatioTable[kAbs][black] != 0.0)
    return core::ContentsRatioTable[kAbs][black] / 100.0;
  return 1.0;
}

// Falls back to 1.0 in the same way, because the effect start amounts are multiplied by it and
// would all be 0.
double EffectFactor() {
  const int metallic = core::StdMetallicIndex;
  if (ValidId(metallic) && core::ContentsRatioTable[kMet][metallic] != 0.0)
    return core::ContentsRatioTable[kMet][metallic] / 100.0;
  return 1.0;
}

// A must-use colorant (state 2) wins over any may-use one (state 1), and within a state the lowest
// id wins. Rows from 4 on of SelectionStates belong to the top layer. The result is -1 when
// nothing is selected.
int TopFlopRepresentative(int work) {
  const core::WorkRecord& w = core::WorkTable[work];
  for (int state : {2, 1})
    for (int id = 0; id < ColorantsOf(kFlop); ++id)
      if (w.SelectionStates[4 + kFlop][id] == state) return id;
  return -1;
}

// Pearls come first: once the top layer takes a pearl, the metallics are not looked at, even if no
// pearl is found. The kind is set only together with a valid id, so callers can test either.
EffectRepresentative ChooseEffectRepresentative(int work, const double target_lab_second[3], bool grouped) {
  const core::WorkRecord& w = core::WorkTable[work];
  const int top_pearls = w.ColorantCounts[4 + kPearl], top_metallics = w.ColorantCounts[4 + kMet];
  auto marked = [&w](int kind, int state) {
    std::vector<int> ids;
    for (int id = 0; id < core::kColorantSlots; ++id)
      if (w.SelectionStates[4 + kind][id] == state) ids.push_back(id);
    return ids;
  };
  EffectRepresentative r;
  if (top_pearls >= 1) {
    const std::vector<int> must = marked(kPearl, 2), may = marked(kPearl, 1);
    // A must-use pearl is taken by lowest id, without regard to the target; only may-use pearls
    // are compared by hue.
    r.id = !must.empty() ? must.front()
                         : NearestInHue(target_lab_second, may.data(), static_cast<int>(may.size()),
                                        core::EffectTables[1].LevelSpectraB);
    if (r.id >= 0) r.kind = kPearl;
    return r;
  }
  if (top_metallics >= 1) {
    const std::vector<int> must = marked(kMet, 2), may = marked(kMet, 1);
    const int standard = StandardMetallic();
    if (!must.empty())
      r.id = StandardOrFirst(must.data(), static_cast<int>(must.size()));
    else if (grouped)
      r.id = StandardOrFirst(may.data(), static_cast<int>(may.size()));
    else if (standard >= 0 && std::find(may.begin(), may.end(), standard) != may.end())
      r.id = standard;  // the variant takes no other may-use metallic
  } else if (grouped) {
    r.id = StandardMetallic();
  }
  if (r.id >= 0) r.kind = kMet;
  return r;
}

// Every combination of k from v colorants in list order has its first member among the first v - k
// + 1, so that many single leads reach them all. With v = 4 and k = 2 the leads c1, c2 and c3 give
// 3 + 2 + 1 = 6 pairs, all there are. With v = 5 and k = 1 five leads would be needed, more than
// the four places, and the trial has to choose.
LeadSetPlan PlanLeadSets(const ColorantLists& lists, int k) {
  LeadSetPlan plan;
  if (k <= 0) return plan;
  const int u = lists.must_count, v = lists.may_count;
  if (u >= 1) {
    // All must-use colorants form one set together, since each formula has to contain them.
    plan.sets.emplace_back(lists.must, lists.must + u);
    return plan;
  }
  // The number of single-colorant sets {c1} .. {cq} the table gives, -1 where it evaluates.
  int q = -1;
  if (v == 1) {
    q = 1;
  } else if (v >= 2 && v <= 4) {
    q = k >= 4 ? 0 : std::max(0, v - k + 1);
  } else if (v == 5 && k >= 2) {
    q = k >= 4 ? 0 : v - k + 1;
  } else if (v == 6 && k >= 3) {
    q = 4;
  }
  if (q < 0) {
    plan.evaluate = true;
    return plan;
  }
  for (int i = 0; i < q; ++i) plan.sets.push_back({lists.may[i]});
  return plan;
}

// Leaving out the leads of the earlier sets keeps a combination from being built twice. With
// may-use c1 to c4, k = 2 and the sets {c1}, {c2}, {c3}, set 1 gives {c2, c3} and {c2, c4}; {c1,
// c2} already came from set 0. After a trial, combinations without any of the chosen leads are
// never built.
std::vector<std::vector<int>> CompletedCombinations(const ColorantLists& lists, int k,
                                                    const std::vector<std::vector<int>>& sets, int j) {
  std::vector<std::vector<int>> out;
  const std::vector<int>& lead = sets[j];
  const int q = static_cast<int>(lead.size());
  ColorantLists remaining;
  for (int c = 0; c < lists.may_count; ++c) {
    bool used = false;
    for (int s = 0; s <= j; ++s)
      used = used || std::find(sets[s].begin(), sets[s].end(), lists.may[c]) != sets[s].end();
    if (!used) remaining.may[remaining.may_count++] = lists.may[c];
  }
  for (CombinationCursor cursor(remaining.may_count, k - q); cursor.Valid(); cursor.Next()) {
    std::vector<int> ids(lead);
    for (int i = 0; i < cursor.Size(); ++i) ids.push_back(remaining.may[cursor.Position(i)]);
    out.push_back(ids);
  }
  return out;
}

ThreeCoatRun PrepareThreeCoatRun(FormulationJob& job, bool grouped) {
  ThreeCoatRun run;
  // The run keeps a pointer, so the job must outlive it.
  run.job = &job;
  const core::WorkRecord& w = core::WorkTable[job.work];
  // No other value here is derived from the total, so a caller may replace it before the first
  // stage.
  run.total = job.total;
  run.second_total = core::LayerRatio(w);
  run.base_layer_factor = BaseLayerFactor();
  run.effect_factor = EffectFactor();
  run.white = ValidId(core::StdTiO2Index) ? core::StdTiO2Index : -1;
  run.top_flop = TopFlopRepresentative(job.work);
  run.representative = ChooseEffectRepresentative(job.work, job.target_lab[1], grouped);
  run.base_absorption = w.ColorantCounts[kAbs];
  run.top_absorption = w.ColorantCounts[4 + kAbs];
  run.top_metallic = w.ColorantCounts[4 + kMet];
  run.top_pearl = w.ColorantCounts[4 + kPearl];
  run.top_flop_count = w.ColorantCounts[4 + kFlop];
  return run;
}

void ApplyBaseCap(const ThreeCoatRun& run, ClassListFormula& f) {
  // At most four, because absorption positions from 4 on belong to the top layer and must not be
  // scaled.
  const int n = std::clamp(run.base_absorption, 0, 4);
  double s = f.amounts[kFlop][0];
  for (int p = 0; p < n; ++p) s += f.amounts[kAbs][p];
  const double cap = run.total * run.base_layer_factor;
  // Also keeps a sum of 0 from reaching the division.
  if (s <= cap) return;
  // One common factor keeps the proportions. With a total of 100 and a layer factor of 0.5 the cap
  // is 50; amounts of 30 and 20 with 50 of white sum to 100 and become 15, 10 and 25.
  const double factor = cap / s;
  for (int p = 0; p < n; ++p) f.amounts[kAbs][p] *= factor;
  f.amounts[kFlop][0] *= factor;
}

bool BaseAbsorptionStage(const ThreeCoatRun& run, const ThreeCoatForm& form, ThreeCoatPools& pools) {
  SetCalcStage(0);
  pools.base.Clear();
  // The pool stays empty, and the top absorption stage then works on one empty base formula.
  if (run.base_absorption <= 0) return true;
  const ColorantLists lists = BuildColorantLists(run.job->work, kAbs, 0);
  const ClassListFormula start = AbsorptionStageStart(run);
  auto runner = MakeRunner(run, form, ThreeCoatStage::BaseAbsorption, {2, 3, 4}, false, [&pools](Item& item) {
    pools.base.Offer({item.f, item.score});
  });
  for (CombinationCursor cursor(lists.may_count, lists.free_slots); cursor.Valid(); cursor.Next()) {
    Item item;
    item.f = start;
    cursor.Fill(lists, item.f.ids[kAbs]);
    if (!runner.Add(item)) return false;
  }
  return runner.Flush();
}

// Tries every top combination on every kept base formula, so the work is the product of both: 10
// combinations on 40 bases make 400 optimisations.
bool TopAbsorptionStage(const ThreeCoatRun& run, const ThreeCoatForm& form, ThreeCoatPools& pools) {
  SetCalcStage(-1);
  pools.top.Clear();
  pools.parents = 0;
  std::vector<ThreeCoatEntry> bases(pools.base.begin(), pools.base.end());
  if (run.top_absorption <= 0) {
    // The base formulas go on as they are.
    for (ThreeCoatEntry e : bases) {
      // Only the white at position 0 is kept of the flop-control list, as the later positions
      // belong to the top layer.
      for (int p = 1; p < kPositions; ++p) e.f.ids[kFlop][p] = -1, e.f.amounts[kFlop][p] = 0.0;
      pools.top.Offer(e);
    }
    pools.parents = form.ParentsWithoutTopAbsorption(pools.top.Size());
    return true;
  }
  // Without this entry the inner loop would never run and the top combinations would be lost.
  if (bases.empty()) bases.emplace_back();  // one empty base formula
  const ColorantLists lists = BuildColorantLists(run.job->work, kAbs, 1);
  const ClassListFormula fixed = AbsorptionStageStart(run);
  auto runner = MakeRunner(run, form, ThreeCoatStage::TopAbsorption, {2, 3, 4},
                           form.CarriesTopFlopAmount() && run.top_flop >= 0, [&pools](Item& item) {
                             pools.top.Offer({item.f, item.score});
                           });
  for (CombinationCursor cursor(lists.may_count, lists.free_slots); cursor.Valid(); cursor.Next())
    for (const ThreeCoatEntry& base : bases) {
      Item item;
      item.f = fixed;
      for (int p = 0; p < 4; ++p)
        item.f.ids[kAbs][p] = base.f.ids[kAbs][p], item.f.amounts[kAbs][p] = base.f.amounts[kAbs][p];
      // Filled into a separate list first, because Fill counts from 0 while the top layer starts
      // at position 4: entry 0 goes to position 4, entry 10 to the last one, 14.
      std::int32_t top[kPositions];
      const int m = cursor.Fill(lists, top);
      for (int i = 0; i < m && 4 + i < kPositions; ++i)
        item.f.ids[kAbs][4 + i] = top[i], item.f.amounts[kAbs][4 + i] = 0.1;
      // Only the amounts are taken from the base; the ids of the representative and the white are
      // already there from `fixed`.
      item.f.amounts[kMet][0] = base.f.amounts[kMet][0];
      item.f.amounts[kPearl][0] = base.f.amounts[kPearl][0];
      item.f.amounts[kFlop][0] = base.f.amounts[kFlop][0];
      if (run.top_flop >= 0) item.f.ids[kFlop][1] = run.top_flop;
      if (!runner.Add(item)) return false;
    }
  if (!runner.Flush()) return false;
  // The pool keeps up to 100 formulas, but only the first ten become parents. With 7 kept there
  // are 7, and the later stages must not index beyond that.
  pools.parents = std::min(kThreeCoatParents, pools.top.Size());
  return true;
}

bool MetallicLeadStage(const ThreeCoatRun& run, const ThreeCoatForm& form, ThreeCoatPools& pools) {
  return LeadStage(run, form, pools, kMet);
}

bool PearlLeadStage(const ThreeCoatRun& run, const ThreeCoatForm& form, ThreeCoatPools& pools) {
  return LeadStage(run, form, pools, kPearl);
}

bool MetallicStage(const ThreeCoatRun& run, const ThreeCoatForm& form, ThreeCoatPools& pools) {
  SetCalcStage(2);
  for (auto& p : pools.metallic) p.Clear();
  const int k = run.top_metallic;
  if (k <= 0) {
    // The parent goes on without its representative but with the score it had, as nothing is
    // evaluated here.
    for (int x = 0; x < pools.parents; ++x) pools.metallic[x].Offer({FromParent(pools.top[x]), pools.top[x].score});
    return true;
  }
  const ColorantLists lists = BuildColorantLists(run.job->work, kMet, 1);
  auto runner = MakeRunner(run, form, ThreeCoatStage::Metallic, {1, 2, 3, 4, 5},
                           form.CarriesTopFlopAmount() && run.top_flop >= 0, [&pools](Item& item) {
                             pools.metallic[item.parent].Offer({item.f, item.score});
                           });
  for (int x = 0; x < pools.parents; ++x) {
    const auto& sets = pools.metallic_leads[x];
    for (int j = 0; j < static_cast<int>(sets.size()); ++j)
      for (const std::vector<int>& ids : CompletedCombinations(lists, k, sets, j)) {
        Item item;
        // Only the absorption list is taken over; white and top flop control are set anew below.
        CopyList(pools.top[x].f, item.f, kAbs);
        // The metallics share one start amount equally: a total of 100, a factor of 0.5 and k = 2
        // give 100 x 0.8 x 0.5 / 2 = 20 each.
        for (int i = 0; i < static_cast<int>(ids.size()) && i < kPositions; ++i)
          item.f.ids[kMet][i] = ids[i], item.f.amounts[kMet][i] = run.total * 0.8 * run.effect_factor / k;
        // The white fills up to 100 what the absorption colorants of both layers leave: a sum of
        // 12 gives 88.
        if (run.white >= 0) item.f.ids[kFlop][0] = run.white, item.f.amounts[kFlop][0] = 100.0 - ListSum(item.f, kAbs);
        if (run.top_flop >= 0) item.f.ids[kFlop][1] = run.top_flop;
        item.parent = x;
        if (!runner.Add(item)) return false;
      }
  }
  return runner.Flush();
}

// Each metallic formula of a parent is combined with each completed pearl set. They compete for
// the same four places, so one metallic formula may take them all.
bool PearlStage(const ThreeCoatRun& run, const ThreeCoatForm& form, ThreeCoatPools& pools) {
  SetCalcStage(4);
  for (auto& p : pools.pearl) p.Clear();
  const int k = run.top_pearl;
  if (k <= 0) {
    for (int x = 0; x < pools.parents; ++x) pools.pearl[x] = pools.metallic[x];
    return true;
  }
  const ColorantLists lists = BuildColorantLists(run.job->work, kPearl, 1);
  auto runner = MakeRunner(run, form, ThreeCoatStage::Pearl, {1, 2, 3, 4, 5}, false, [&pools](Item& item) {
    pools.pearl[item.parent].Offer({item.f, item.score});
  });
  for (int x = 0; x < pools.parents; ++x) {
    const auto& sets = pools.pearl_leads[x];
    for (const ThreeCoatEntry& e : pools.metallic[x])
      for (int j = 0; j < static_cast<int>(sets.size()); ++j)
        for (const std::vector<int>& ids : CompletedCombinations(lists, k, sets, j)) {
          Item item;
          CopyList(e.f, item.f, kAbs);
          CopyList(e.f, item.f, kFlop);
          CopyList(e.f, item.f, kMet);
          // The optimised metallic amounts enter at 60 percent, so 20 becomes 12 as the new start.
          // The pool's own entry is not changed.
          for (int p = 0; p < kPositions; ++p) item.f.amounts[kMet][p] *= 0.6;
          for (int i = 0; i < static_cast<int>(ids.size()) && i < kPositions; ++i)
            item.f.ids[kPearl][i] = ids[i], item.f.amounts[kPearl][i] = 1.0 * run.effect_factor / k;
          item.parent = x;
          if (!runner.Add(item)) return false;
        }
  }
  return runner.Flush();
}

bool FlopStage(const ThreeCoatRun& run, const ThreeCoatForm& form, ThreeCoatPools& pools) {
  SetCalcStage(5);
  for (auto& p : pools.flop) p.Clear();
  const int k = run.top_flop_count;
  if (k <= 0) {
    // Copied so that the final input can be read from the flop pools whether or not this stage
    // evaluates anything.
    for (int x = 0; x < pools.parents; ++x) pools.flop[x] = pools.pearl[x];
    return true;
  }
  const ColorantLists lists = BuildColorantLists(run.job->work, kFlop, 1);
  const int u = lists.must_count;
  auto runner = MakeRunner(run, form, ThreeCoatStage::Flop, {1, 2, 3, 4, 5}, false, [&pools](Item& item) {
    pools.flop[item.parent].Offer({item.f, item.score});
  });
  // Only the places that the must-use colorants leave are enumerated: k = 2 with one must-use
  // colorant picks one may-use colorant at a time.
  for (CombinationCursor cursor(lists.may_count, k - u); cursor.Valid(); cursor.Next()) {
    // May-use colorants first, then the must-use ones, from position 1.
    int ids[kPositions];
    int n = 0;
    for (int i = 0; i < cursor.Size(); ++i) ids[n++] = lists.may[cursor.Position(i)];
    for (int i = 0; i < u; ++i) ids[n++] = lists.must[i];
    for (int x = 0; x < pools.parents; ++x)
      for (const ThreeCoatEntry& e : pools.pearl[x]) {
        Item item;
        CopyList(e.f, item.f, kAbs);
        // Only the white is taken over. The representative at position 1 stood in for the
        // colorants that are now placed from there on.
        item.f.ids[kFlop][0] = e.f.ids[kFlop][0];
        item.f.amounts[kFlop][0] = e.f.amounts[kFlop][0];
        for (int p = 0; p < run.top_metallic && p < kPositions; ++p)
          item.f.ids[kMet][p] = e.f.ids[kMet][p], item.f.amounts[kMet][p] = e.f.amounts[kMet][p];
        for (int p = 0; p < run.top_pearl && p < kPositions; ++p)
          item.f.ids[kPearl][p] = e.f.ids[kPearl][p], item.f.amounts[kPearl][p] = e.f.amounts[kPearl][p];
        // The start amount comes from what the effects leave. With a total of 100, effects summing
        // to 20, a factor of 0.5 and k = 1: 0.95 x 20 = 19, then (100 - 19) x 0.1 x 0.5 = 4.05.
        const double effects = 0.95 * (ListSum(item.f, kMet) + ListSum(item.f, kPearl));
        const double amount = (run.total - effects) * 0.1 * run.effect_factor / k;
        for (int i = 0; i < n && 1 + i < kPositions; ++i)
          item.f.ids[kFlop][1 + i] = ids[i], item.f.amounts[kFlop][1 + i] = amount;
        item.parent = x;
        if (!runner.Add(item)) return false;
      }
  }
  return runner.Flush();
}

bool RunThreeCoatStages(const ThreeCoatRun& run, const ThreeCoatForm& form, ScopedTextureKind& texture,
                        ThreeCoatPools& pools) {
  texture.Off();
  // On a stop the texture setting is still off when this returns; the caller's scope object puts
  // it back.
  if (!BaseAbsorptionStage(run, form, pools) || !TopAbsorptionStage(run, form, pools)) return false;
  texture.Restore();
  return MetallicLeadStage(run, form, pools) && MetallicStage(run, form, pools) && PearlLeadStage(run, form, pools) &&
         PearlStage(run, form, pools) && FlopStage(run, form, pools);
}

// Ordered by parent first, so the list is not sorted by score overall, and the stage scores are
// dropped. At most 10 x 4 = 40 formulas come out.
std::vector<ClassListFormula> ThreeCoatFinalInput(const ThreeCoatPools& pools) {
  std::vector<ClassListFormula> out;
  for (int x = 0; x < pools.parents; ++x)
    for (const ThreeCoatEntry& e : pools.flop[x]) out.push_back(e.f);
  return out;
}

}  // namespace calc
