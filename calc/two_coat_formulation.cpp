/*
 * Searches for formulas in stages: absorption sets are screened first, the ten best become bases,
 * and metallic, pearl and flop-control colorants are then added to each base, with at most four
 * variants kept per base. The survivors get a longer optimisation and, when the job asks for it, a
 * sweep over the total; database hits are optimised after them and the rows are ranked together.
 * StageTables carries the results from one stage to the next, so the stages must run in the order
 * FormulateTwoCoatThread gives them. Screenings are evaluated on a pool but taken over in batch
 * order, and a stop makes a stage return false, which skips the later ones.
 */
#include "calc/two_coat_formulation.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "calc/calc_worker.h"
#include "calc/candidate_output.h"
#include "calc/formulation_pool.h"
#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/candidate_partner_tables.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/evaluation/database_references.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optimise/amount_search_support.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/start_amounts.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"

namespace calc {

namespace {

// Positions per class in the order absorption, metallic, pearl, flop control. TwoCoatCountRefusal
// holds the job's counts to these sizes, and DatabaseStage reads this many positions of each class
// from a step record.
constexpr int kGroupSize[4] = {6, 3, 3, 3};
constexpr int kAbs = core::kAbsorption, kMet = core::kMetallic, kPearl = core::kPearl, kFlop = core::kFlopControl;
constexpr int kBaseCount = 10;
constexpr int kAbsorptionListSize = 100;
constexpr int kVariantsPerBase = 4;
// Stage 0 is evaluated in batches of this size, so memory does not grow with the number of
// combinations: 4 of 20 colorants are 4845 sets, which run as ten batches.
constexpr int kStage0Chunk = 512;

// Held to 10 because the per-geometry arrays in this code, such as the colour differences, have
// ten places.
int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }

// The may-use (state 1) and must-use (state 2) colorants of a class, lower layer, by id.
struct ClassLists {
  std::vector<int> may, must;
  int per_formula = 0;
};

// Ids are gathered in ascending order, so the choices built from these lists come in the same
// order on each run, and front() is the lowest id.
ClassLists ListsOf(int work, int category) {
  ClassLists l;
  const core::WorkRecord& w = core::WorkTable[work];
  l.per_formula = w.ColorantCounts[category];
  for (int id = 0; id < core::kColorantSlots; ++id) {
    if (w.SelectionStates[category][id] == 1) l.may.push_back(id);
    if (w.SelectionStates[category][id] == 2) l.must.push_back(id);
  }
  return l;
}

// Every amount multiplied by the colorant's contents ratio / 100 where one is set.
void ScaleAll(TwoCoatFormula& f, double factor) {
  // One factor for the four classes keeps the proportions between colorants: amounts of 20 and 30
  // with a factor of 0.5 become 10 and 15.
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < f.counts[g]; ++k) f.amounts[g][k] *= factor;
}

// The flop companion as the only flop-control colorant, at `amount`.
void PutCompanion(const TwoCoatRun& run, TwoCoatFormula& f, double amount) {
  f.PutOnly(kFlop, run.flop_companion, amount);
}

// Works on the formula's own arrays, so the start amounts are overwritten by the optimised ones. A
// caller that still needs the start must keep a copy, as FillSweepSlot does.
void Optimize(const TwoCoatRun& run, double ratio, TwoCoatFormula& f, int iterations) {
  engine::OptimizeFormula(run.work, ratio, f.ids[0], f.amounts[0], f.counts[0], f.ids[1], f.amounts[1], f.counts[1],
                          f.ids[2], f.amounts[2], f.counts[2], f.ids[3], f.amounts[3], f.counts[3], iterations);
}

// A formula with its score, kept per base.
struct Entry {
  TwoCoatFormula f;
  double score = 0.0;
};

struct BaseEntries {
  Entry entries[kVariantsPerBase];
  int count = 0;
  // Resets the count alone; the old entries stay in the array, so readers must stop at `count`.
  void Clear() { count = 0; }
};

// Keeps the best four of a base: an entry is admitted while there is room, or when it is
// strictly better than the fourth.
void KeepBestFour(BaseEntries& b, const Entry& e) {
  // The last place must hold the worst score, which is why the list is sorted after each
  // admission. With scores 1, 2, 3 and 4, a new 2.5 replaces the 4 and ends up third, while a new
  // 4 is turned away, so the earlier of two equal formulas stays.
  if (b.count < kVariantsPerBase) {
    b.entries[b.count++] = e;
  } else if (e.score < b.entries[kVariantsPerBase - 1].score) {
    b.entries[kVariantsPerBase - 1] = e;
  } else {
    return;
  }
  ExchangeSort(b.entries, b.count);
}

// One evaluation of a stage: the formula to screen, the base it belongs to and the
// stage's own tag, with its result once evaluated.
struct Screening {
  TwoCoatFormula f;
  // Index into the per-base tables, which tells the commit step where the result belongs.
  int base = 0;
  // Set in the first stage of an effect class, where it holds the id of the colorant being tried;
  // the other stages leave it at 0.
  int tag = 0;
  double score = 0.0;
};

// Evaluates the screenings on the pool, showing and counting each as it ends, then takes them
// over in order. False when a stop was requested: the batch is dropped, since a stopped
// optimisation is not a result.
//
// With `companion`, the flop companion's amount goes on from one optimisation to the next:
// each screening starts it where the one before ended, as one thread evaluates them.
template <typename Prepare, typename Commit>
bool RunScreenings(const TwoCoatRun& run, std::vector<Screening>& batch, int slot, int iterations, bool appearance,
                   Prepare prepare, Commit commit, double* companion = nullptr) {
  // The formula is optimised in place, so the commit step finds the optimised amounts in s.f
  // beside the score. The predicted spectra are dropped here.
  auto screen = [&](Screening& s) {
    core::AngleSpectra prediction{};
    s.score = ScreenFormula(run, s.f, iterations, appearance, prediction);
  };
  auto finished = [&](const Screening& s) { CountScreening(s.f, slot); };
  // Carrying the companion's amount makes each screening depend on the one before it, so this path
  // needs the batch order. Without a companion colorant there is nothing to carry and the
  // screenings are independent.
  if (companion != nullptr && run.flop_companion >= 0)
    return EvaluateCarried(
        run.stop, run.pool, batch, *companion,
        [&](Screening& s, double& amount) {
          // The companion goes in after prepare and before the optimisation, and its new amount is
          // read back at the end: if one screening leaves it at 1.5, the next starts it at 1.5.
          prepare(s);
          PutCompanion(run, s.f, amount);
          screen(s);
          amount = s.f.amounts[kFlop][0];
        },
        commit, finished);
  return EvaluateInOrder(
      run.stop, run.pool, batch,
      [&](Screening& s) {
        prepare(s);
        screen(s);
      },
      commit, finished);
}

void NoPrepare(Screening&) {}

// The stage tables of one run.
struct StageTables {
  // Ranked by score, with the lowest first. Later stages read the first `bases` entries and use
  // the same index for their own tables.
  Entry absorption[kAbsorptionListSize];
  int absorption_count = 0;
  // At most kBaseCount. It is 0 when the selection allows no absorption set, and then the later
  // stages have nothing to extend.
  int bases = 0;
  // A start for the second stage of an effect class: the ids it fixes, without amounts, since
  // these are worked out again for each completed formula.
  struct PreEntry {
    int ids[3] = {-1, -1, -1};
    int count = 0;
    double score = 0.0;
  };
  struct PreList {
    PreEntry entries[kVariantsPerBase];
    int count = 0;
  };
  PreList metallic_pre[kBaseCount], pearl_pre[kBaseCount];
  BaseEntries metallic[kBaseCount], pearl[kBaseCount], flop[kBaseCount];
  // The flop companion's amount as the last optimisation left it (stages 1 to 4 start from it).
  double companion = 0.0;
};

// Same rule of admission as KeepBestFour, applied to the starts of one base.
void KeepPre(StageTables::PreList& l, const StageTables::PreEntry& e) {
  if (l.count < kVariantsPerBase) {
    l.entries[l.count++] = e;
  } else if (e.score < l.entries[kVariantsPerBase - 1].score) {
    l.entries[kVariantsPerBase - 1] = e;
  } else {
    return;
  }
  ExchangeSort(l.entries, l.count);
}

// Advances a lexicographic index tuple of k positions over a items; false after the last.
bool NextTuple(std::vector<int>& idx, int a) {
  // Looks from the right for a position that can still move, then packs the positions after it as
  // low as they go. With k = 2 and a = 4, {0, 3} has its last position at the limit of 3, so the
  // first moves to 1 and the result is {1, 2}.
  const int k = static_cast<int>(idx.size());
  for (int p = k - 1; p >= 0; --p) {
    if (idx[p] < a - k + p) {
      ++idx[p];
      for (int q = p + 1; q < k; ++q) idx[q] = idx[q - 1] + 1;
      return true;
    }
  }
  return false;
}

// Every choice of k of a, in lexicographic order of positions; one (empty) for k = 0.
std::vector<std::vector<int>> Choices(int a, int k) {
  std::vector<std::vector<int>> out;
  // An impossible k gives no choice at all, unlike k = 0, which gives one empty choice. Callers
  // rely on this difference: too many must-use colorants yield no formula, while exactly enough
  // yield one.
  if (k < 0 || k > a) return out;
  std::vector<int> idx(k);
  for (int p = 0; p < k; ++p) idx[p] = p;
  // The test of k comes first, so the empty tuple is pushed once and NextTuple is not asked to
  // advance it.
  do out.push_back(idx);
  while (k > 0 && NextTuple(idx, a));
  return out;
}

// Relaxed order is enough for a progress number; the results are published by the release store of
// CalcStatus at the end of the run.
void SetStage(int stage) { core::CalcProgressBlock.CalcStage.store(stage, std::memory_order_relaxed); }

}  // namespace

// ---- Stage 0: absorption combinations.

EffectCompanion ChooseEffectCompanion(const TwoCoatRun& run) {
  // Picks the one effect colorant that stands beside the absorption colorants in stage 0. Metallic
  // goes first: once the job wants at least one metallic, pearl is not considered, even if no
  // metallic id is found.
  EffectCompanion c;
  const ClassLists met = ListsOf(run.work, kMet), pearl = ListsOf(run.work, kPearl);
  const std::vector<int>& from = met.must.empty() ? met.may : met.must;
  if (met.per_formula >= 1) {
    c.id = StandardOrFirst(from.data(), static_cast<int>(from.size()));
    // The category is set together with a valid id, because AbsorptionStage tests the category
    // before it places the id.
    if (c.id >= 0) c.category = kMet;
    return c;
  }
  if (pearl.per_formula >= 1) {
    // A must-use pearl is taken directly. Otherwise the pearl nearest in hue to the target at
    // geometry index 1 is chosen, which needs more than one geometry; with a single one there is
    // no companion.
    if (!pearl.must.empty()) {
      c.id = pearl.must.front();
    } else if (!pearl.may.empty() && run.geometries > 1) {
      double t[3];
      LabOf(run.target[1], t);
      c.id = NearestInHue(t, pearl.may.data(), static_cast<int>(pearl.may.size()), core::EpLevelSpectraB);
    }
    if (c.id >= 0) c.category = kPearl;
  }
  return c;
}

namespace {

bool AbsorptionStage(TwoCoatRun& run, StageTables& t) {
  SetStage(0);
  t.absorption_count = 0;
  const EffectCompanion companion = ChooseEffectCompanion(run);
  const ClassLists abs = ListsOf(run.work, kAbs);
  const int n = abs.per_formula;
  // With no absorption colorants in the job, one empty formula serves as the single base, so the
  // effect stages still have something to add to.
  if (n <= 0) {
    t.absorption[0] = Entry{};
    t.absorption_count = 1;
    t.bases = 1;
    return true;
  }
  const int m = static_cast<int>(abs.must.size());
  const int a = static_cast<int>(abs.may.size());
  // Places left for may-use colorants once the must-use ones are in: 4 per formula with 1 must-use
  // leaves 3 to choose.
  const int k = n - m;
  // More must-use colorants than places, or too few may-use ones to fill them. The result is true,
  // since false is kept for a stop, and the run goes on with no bases.
  if (k < 0 || k > a) {
    t.bases = 0;
    return true;
  }
  TwoCoatFormula start;
  if (companion.category >= 0) {
    start.ids[companion.category][0] = companion.id;
    start.counts[companion.category] = 1;
  }
  PutCompanion(run, start, 0.0);

  // Runs on the pool for each combination and changes nothing but its own screening.
  auto prepare = [&run, n](Screening& s) {
    TwoCoatFormula& f = s.f;
    engine::EstimateStartAmounts(1, run.work, f.ids[0], f.amounts[0], f.counts[0], f.ids[1], f.amounts[1], f.counts[1],
                                 f.ids[2], f.amounts[2], f.counts[2], f.ids[3], f.amounts[3], f.counts[3]);
    // The flop companion is left out of this sum and of the scaling below. Estimates of 30 and 20
    // at a ratio of 100 become 60 and 40.
    const double s_sum = f.Sum(0) + f.Sum(1) + f.Sum(2);
    if (s_sum != 0.0) {
      for (int g = 0; g < 3; ++g)
        for (int i = 0; i < f.counts[g]; ++i) f.amounts[g][i] *= run.ratio / s_sum;
    } else {
      // Without usable estimates the ratio is shared equally, here with the flop companion
      // included: three absorption colorants, one metallic and the companion at a ratio of 100
      // start at 20 each.
      const int used = n + f.counts[1] + f.counts[2] + f.counts[3];
      for (int g = 0; g < 4; ++g)
        for (int i = 0; i < f.counts[g]; ++i) f.amounts[g][i] = run.ratio / used;
    }
    ApplyStartFactors(f, true);
  };
  auto commit = [&t](Screening& s) {
    t.companion = s.f.counts[kFlop] ? s.f.amounts[kFlop][0] : 0.0;
    Entry e;
    e.f = s.f;
    e.score = s.score;
    // Works like KeepBestFour with 100 places. Once the list is full, a new set must beat the last
    // entry strictly, so the earlier of two equal sets stays.
    if (t.absorption_count < kAbsorptionListSize) {
      t.absorption[t.absorption_count++] = e;
    } else if (e.score < t.absorption[kAbsorptionListSize - 1].score) {
      t.absorption[kAbsorptionListSize - 1] = e;
    } else {
      return;
    }
    ExchangeSort(t.absorption, t.absorption_count);
  };

  std::vector<int> idx(k);
  for (int p = 0; p < k; ++p) idx[p] = p;
  std::vector<Screening> batch;
  batch.reserve(kStage0Chunk);
  bool more = true;
  while (more) {
    Screening s;
    s.f = start;
    // Must-use colorants take the first m positions and the chosen may-use ones follow, so the
    // class is filled without gaps up to n.
    for (int i = 0; i < m; ++i) s.f.ids[kAbs][i] = abs.must[i];
    for (int p = 0; p < k; ++p) s.f.ids[kAbs][m + p] = abs.may[idx[p]];
    s.f.counts[kAbs] = n;
    batch.push_back(s);
    // With k = 0 the loop body runs once, for the set made of the must-use colorants alone.
    more = k > 0 && NextTuple(idx, a);
    // A batch is evaluated when it is full or when the last combination has been added, so a short
    // final batch is not lost.
    if (batch.size() == kStage0Chunk || !more)
      if (!RunScreenings(run, batch, core::AbsorptionLower, 2, false, prepare, commit)) return false;
  }
  // Up to 100 sets are ranked, but at most the first ten are carried on as bases.
  t.bases = std::min(t.absorption_count, kBaseCount);
  return true;
}

// ---- Stages 1 to 4: metallic and pearl.

// The first stage of an effect class: at most four starts per base.
bool EffectFirstStage(TwoCoatRun& run, StageTables& t, int category) {
  // Finds the starts in one of three ways: the must-use colorants together as one start, a short
  // may-use list taken as it is, or a screening that keeps the best four single colorants of each
  // base.
  const bool pearl = category == kPearl;
  SetStage(pearl ? 3 : 1);
  StageTables::PreList* pre = pearl ? t.pearl_pre : t.metallic_pre;
  BaseEntries* variants = pearl ? t.pearl : t.metallic;
  // Emptied before the early returns below, so a class with no colorants, or with too few to
  // choose from, leaves no starts.
  for (int e = 0; e < kBaseCount; ++e) pre[e].count = 0, variants[e].Clear();
  const ClassLists l = ListsOf(run.work, category);
  const int c = l.per_formula;
  if (c <= 0) return true;
  t.companion = 0.0;  // every amount of the working formula starts again from nothing
  const int a = static_cast<int>(l.may.size());
  const int m = static_cast<int>(l.must.size());
  if (m >= 1) {
    StageTables::PreEntry e;
    // A start has room for three ids. A longer must-use list is cut here, and the second stage
    // then skips the start because its count is below the number required.
    for (int i = 0; i < m && i < 3; ++i) e.ids[i] = l.must[i];
    e.count = std::min(m, 3);
    for (int b = 0; b < t.bases; ++b) pre[b].entries[0] = e, pre[b].count = 1;
    return true;
  }
  // The number of list positions that can come first in a choice of c from a. With a = 5 and c = 3
  // it is 3, and completing each start with later colorants gives 6 + 3 + 1 = 10 sets, which are
  // the ten choices of 3 from 5. Up to four such starts fit the table, so no screening is needed.
  const int q = a - c + 1;
  if (a == 1 || (a >= 2 && q >= 1 && q <= 4)) {
    const int entries = a == 1 ? 1 : q;
    for (int b = 0; b < t.bases; ++b) {
      for (int i = 0; i < entries; ++i) {
        StageTables::PreEntry e;
        e.ids[0] = l.may[i];
        e.count = 1;
        pre[b].entries[i] = e;
      }
      pre[b].count = entries;
    }
    return true;
  }
  // Fewer may-use colorants than the formula needs: no start is left, and the second stage will
  // find no formula for this class.
  if (a >= 2 && q <= 0) return true;
  // Screening: every may-use colorant alone on every base.
  std::vector<Screening> batch;
  for (int x = 0; x < a; ++x)
    for (int b = 0; b < t.bases; ++b) {
      Screening s;
      s.f = t.absorption[b].f;
      // The base still holds the effect companion of stage 0. Both effect classes are cleared so
      // that the colorant on trial stands alone with the absorption colorants; pearls are
      // therefore screened without the metallics already found.
      s.f.ClearGroup(kMet);
      s.f.ClearGroup(kPearl);
      s.f.ids[category][0] = l.may[x];
      s.f.amounts[category][0] = EffectShare(run, s.f.Sum(kAbs));
      s.f.counts[category] = 1;
      s.base = b;
      s.tag = l.may[x];
      batch.push_back(s);
    }
  return RunScreenings(
      run, batch, pearl ? core::PearlPre : core::MetallicPre, pearl ? 4 : 2, false, NoPrepare,
      [&](Screening& s) {
        // The id and its score are kept; the optimised amounts are dropped because the second
        // stage sets its own.
        StageTables::PreEntry e;
        e.ids[0] = s.tag;
        e.count = 1;
        e.score = s.score;
        KeepPre(pre[s.base], e);
      },
      &t.companion);
}

// The second stage of an effect class: every start completed to the class's count.
bool EffectSecondStage(TwoCoatRun& run, StageTables& t, int category) {
  // Combines each source formula with each start of its base and fills the remaining places from
  // the may-use list. The metallic pass builds on the bases, the pearl pass on the metallic
  // variants.
  const bool pearl = category == kPearl;
  SetStage(pearl ? 4 : 2);
  const ClassLists l = ListsOf(run.work, category);
  const int c = l.per_formula;
  BaseEntries* out = pearl ? t.pearl : t.metallic;
  if (c <= 0) {
    // A class with no colorants is passed through without an evaluation, so the next stage can
    // read the same table in either case. The metallic pass makes each base, freed of the stage 0
    // companion, its single variant; the pearl pass copies the metallic variants.
    for (int b = 0; b < t.bases; ++b) {
      out[b].Clear();
      if (!pearl) {
        Entry e;
        e.f = t.absorption[b].f;
        e.f.ClearGroup(kMet);
        e.f.ClearGroup(kPearl);
        out[b].entries[0] = e;
        out[b].count = 1;
      } else {
        out[b] = t.metallic[b];
        for (int j = 0; j < out[b].count; ++j) {
          out[b].entries[j].score = 0.0;
          out[b].entries[j].f.ClearGroup(kPearl);
        }
      }
    }
    return true;
  }
  const int m = static_cast<int>(l.must.size());
  // How many ids each start fixes: the whole must-use list, or one colorant when there is at most
  // one must-use.
  const int f_fixed = m <= 1 ? 1 : m;
  const StageTables::PreList* pre = pearl ? t.pearl_pre : t.metallic_pre;
  std::vector<Screening> batch;
  for (int b = 0; b < t.bases; ++b) {
    // The formulas the class is added to: the base itself, or its metallic variants.
    std::vector<const Entry*> sources;
    if (!pearl)
      sources.push_back(&t.absorption[b]);
    else
      for (int j = 0; j < t.metallic[b].count; ++j) sources.push_back(&t.metallic[b].entries[j]);
    for (const Entry* src : sources)
      for (int k = 0; k < pre[b].count; ++k) {
        const StageTables::PreEntry& start = pre[b].entries[k];
        // Leaves out the colorants of this start and of the starts before it, so that no set is
        // built twice for one source. If the starts are 7, 2 and 9, the sets of the second start
        // do not contain 7, because the first start has already covered 7 with 2.
        std::vector<int> remaining;
        for (int id : l.may) {
          bool used = false;
          for (int kk = 0; kk <= k; ++kk)
            for (int i = 0; i < pre[b].entries[kk].count; ++i) used = used || pre[b].entries[kk].ids[i] == id;
          if (!used) remaining.push_back(id);
        }
        // Reached with more than three must-use colorants, where the start could not hold them;
        // reading f_fixed ids would run past its array.
        if (start.count < f_fixed) continue;
        for (const std::vector<int>& pick : Choices(static_cast<int>(remaining.size()), c - f_fixed)) {
          Screening s;
          s.f = src->f;
          s.f.ClearGroup(category);
          if (!pearl) s.f.ClearGroup(kPearl);
          // Makes room for the pearls: a metallic at 40 enters at 24. This must come before the
          // sum below, which counts the reduced amounts.
          if (pearl)
            for (int i = 0; i < s.f.counts[kMet]; ++i) s.f.amounts[kMet][i] *= 0.6;
          int n = 0;
          for (int i = 0; i < f_fixed; ++i) s.f.ids[category][n++] = start.ids[i];
          for (int p : pick) s.f.ids[category][n++] = remaining[p];
          s.f.counts[category] = n;
          // The flop companion is not counted, since its amount is put in later by RunScreenings.
          const double counted = s.f.Sum(kAbs) + (pearl ? s.f.Sum(kMet) : 0.0);
          // Shares what the other classes leave equally among the c colorants. With a ratio of
          // 100, both factors 1, absorption 30 and metallic 24, the share is 46, so two pearls
          // start at 23 each. The floor of 2 matters when the counted amounts reach the ratio,
          // where the share would be zero or negative.
          const double amount = std::max(EffectShare(run, counted), 2.0) / c;
          for (int i = 0; i < n; ++i) s.f.amounts[category][i] = amount;
          s.base = b;
          batch.push_back(s);
        }
      }
  }
  // The batch holds copies of the formulas, so the output table can be emptied before the results
  // come in.
  for (int b = 0; b < kBaseCount; ++b) out[b].Clear();
  return RunScreenings(
      run, batch, pearl ? core::PearlLower : core::MetallicLower, 4, true, NoPrepare,
      [&](Screening& s) {
        KeepBestFour(out[s.base], Entry{s.f, s.score});
      },
      &t.companion);
}

// ---- Stage 5: flop control.

bool FlopStage(TwoCoatRun& run, StageTables& t) {
  // Replaces the flop companion, which stood in for this class in the earlier stages, by the
  // flop-control colorants the job asks for, and tries each choice on each pearl variant.
  SetStage(5);
  for (BaseEntries& b : t.flop) b.Clear();
  const ClassLists l = ListsOf(run.work, kFlop);
  const int c = l.per_formula;
  // With no flop control in the job the pearl variants go on unchanged, except that the companion
  // is taken out, so it does not reach the final formulas.
  if (c <= 0) {
    for (int b = 0; b < t.bases; ++b) {
      t.flop[b] = t.pearl[b];
      for (int j = 0; j < t.flop[b].count; ++j) {
        t.flop[b].entries[j].score = 0.0;
        t.flop[b].entries[j].f.ClearGroup(kFlop);
      }
    }
    return true;
  }
  const int m = static_cast<int>(l.must.size());
  const int d = static_cast<int>(l.may.size());
  std::vector<Screening> batch;
  // With more must-use colorants than places the second argument is negative, Choices returns
  // nothing and the table stays empty.
  for (const std::vector<int>& pick : Choices(d, c - m)) {
    int ids[3] = {-1, -1, -1}, n = 0;
    for (int p : pick) ids[n++] = l.may[p];
    for (int i = 0; i < m && n < 3; ++i) ids[n++] = l.must[i];
    for (int b = 0; b < t.bases; ++b)
      for (int j = 0; j < t.pearl[b].count; ++j) {
        Screening s;
        s.f = t.pearl[b].entries[j].f;
        s.f.ClearGroup(kFlop);
        // Counting 95 % of the effect colorants leaves some room for flop control. Absorption 20,
        // metallic 40 and pearl 20 count as 20 + 38 + 19 = 77, so at a ratio of 100 with both
        // factors 1 a single colorant starts at 23.
        const double counted = s.f.Sum(kAbs) + 0.95 * s.f.Sum(kMet) + 0.95 * s.f.Sum(kPearl);
        const double amount = std::max(EffectShare(run, counted), 0.5) / c;
        for (int i = 0; i < n; ++i) s.f.ids[kFlop][i] = ids[i], s.f.amounts[kFlop][i] = amount;
        s.f.counts[kFlop] = n;
        s.base = b;
        batch.push_back(s);
      }
  }
  // No companion amount is handed over, because the flop class now holds the job's own colorants.
  // The screenings are thus independent of each other.
  return RunScreenings(run, batch, core::FlopLower, 10, true, NoPrepare, [&](Screening& s) {
    KeepBestFour(t.flop[s.base], Entry{s.f, s.score});
  });
}

// ---- Candidate rows (stages 6 and 7).

using Row = CandidateRow;

// Predicts, compares and scores a row's formula. Database rows keep the target's score
// under a dual condition and take a flatter spectral term.
void ComputeRow(const TwoCoatRun& run, bool database_row, Row& row) {
  // Fills the row's differences, spectra and texture values and adds up its score from the colour
  // objective, the spectral term and, where measured, the texture terms.
  const core::WorkRecord& w = core::WorkTable[run.work];
  const engine::GroupedFormula view = row.f.View();
  core::AngleSpectra prediction{};
  engine::SimulateFormulaReflectance(view, prediction, w.SubstrateSpectra);
  double de[10] = {};
  for (int g = 0; g < run.geometries; ++g) {
    double lab[3];
    LabOf(prediction[g], lab);
    de[g] = DeltaEOf(lab, run.target_lab[g]);
    // The first three columns are prediction minus target in Lab, so a positive value means the
    // prediction is higher; the fourth is the total difference.
    for (int c = 0; c < 3; ++c) row.delta[g][c] = lab[c] - run.target_lab[g][c];
    row.delta[g][3] = de[g];
    row.spectra[g] = prediction[g];
  }
  row.score = engine::FormulaObjective(de, run.target, prediction);
  const core::AngleSpectra* last = &row.spectra;
  // Declared outside the block because `last` may point to it until the spectral term is done.
  core::AngleSpectra partner_prediction{};
  if (run.partner >= 0) {
    SimulateFormulaReflectance(view, partner_prediction, core::WorkTable[run.partner].SubstrateSpectra);
    double de2[10] = {};
    for (int g = 0; g < run.geometries; ++g) {
      double lab[3];
      LabOf(partner_prediction[g], lab);
      de2[g] = DeltaEOf(lab, run.partner_lab[g]);
      for (int c = 0; c < 3; ++c) row.linked_delta[g][c] = lab[c] - run.partner_lab[g][c];
      row.linked_delta[g][3] = de2[g];
      row.linked_spectra[g] = partner_prediction[g];
    }
    // Under a dual condition the partner's objective replaces the first one rather than adding to
    // it, except for database rows.
    if (!database_row) row.score = engine::FormulaObjective(de2, run.target, partner_prediction);
    last = &partner_prediction;
  }
  // Spectral term over the first five geometries (as many as the instrument has).
  static constexpr double kFinalWeights[5] = {1.2, 1.1, 1.0, 0.9, 0.8};
  // The root flattens the scale so that dark bands count too: reflectances of 0.25 and 0.16 differ
  // by 0.5 - 0.4 = 0.1 with the exponent 0.5.
  const double exponent = database_row ? 0.4 : 0.5;
  double term = 0.0;
  for (int g = 0; g < std::min(run.geometries, 5); ++g) {
    double sum = 0.0;
    for (int b = 0; b < 31; ++b) {
      // The prediction is held at 0 or above because pow of a negative number with a fractional
      // exponent gives NaN, which would spoil the score.
      const double d = std::pow(run.target[g][b], exponent) - std::pow(std::max((*last)[g][b], 0.0), exponent);
      sum += d * d;
    }
    term += (database_row ? 1.0 : kFinalWeights[g]) * std::sqrt(sum);
  }
  row.score += 2.0 * term;
  const int kind = core::TextureKind;
  const double* substrate = w.SubstrateSpectra[2].data();
  // Kind 1 uses the image bands, kind 3 the texture values and kind 2 both. The has_ flags are set
  // even without a measurement; a first measured value of 0 then skips the prediction and adds
  // nothing to the score.
  if (kind == 1 || kind == 2) {
    row.has_bands = true;
    if (w.ImageStats.Rows[0][0][0] != 0.0f) {
      engine::PredictImageBands(view, row.bands, substrate);
      row.score += engine::ImageBandDifference(w.ImageStats.Rows, row.bands);
    }
  }
  if (kind == 2 || kind == 3) {
    row.has_texture = true;
    if (w.TextureValues[0] != 0.0f) {
      engine::PredictTexture(view, row.texture, substrate);
      core::TextureValues measured{};
      std::copy(std::begin(w.TextureValues), std::end(w.TextureValues), measured.begin());
      row.score += engine::TextureValuesDistance(measured, row.texture);
    }
  }
}

// ---- Stage 6: final optimisation and the pigment-ratio sweep.

struct SweepSlot {
  TwoCoatFormula f;
  double objective = 0.0;
  double hiding[10] = {};
};

// Judges a sweep slot over the work's own substrate alone; a linked work enters later, in
// ComputeRow.
double Objective(const TwoCoatRun& run, const TwoCoatFormula& f) {
  core::AngleSpectra prediction{};
  engine::SimulateFormulaReflectance(f.View(), prediction, core::WorkTable[run.work].SubstrateSpectra);
  double de[10] = {};
  CompareToTarget(prediction, run.target_lab, run.geometries, de);
  return engine::FormulaObjective(de, run.target, prediction);
}

// The difference between the formula over the white and over the black calibration substrate.
void HidingDifference(const TwoCoatRun& run, const TwoCoatFormula& f, double hiding[10]) {
  // A small value means the coat hides well, since the colour hardly changes between white and
  // black below it. Places past the last geometry keep their 0.
  core::AngleSpectra white{}, black{};
  engine::SimulateFormulaReflectance(f.View(), white, engine::ConditionedStdSubstrateSpectraW());
  SimulateFormulaReflectance(f.View(), black, engine::ConditionedStdSubstrateSpectraB());
  for (int g = 0; g < run.geometries; ++g) {
    double lw[3], lb[3];
    LabOf(white[g], lw);
    LabOf(black[g], lb);
    hiding[g] = DeltaEOf(lw, lb);
  }
}

void FillSweepSlot(const TwoCoatRun& run, const TwoCoatFormula& from, double scale, double ratio, SweepSlot& slot) {
  // `scale` brings the copied amounts from their old total to `ratio`, so the optimiser starts
  // near the new total with the old proportions.
  slot.f = from;
  ScaleAll(slot.f, scale);
  Optimize(run, ratio, slot.f, 50);
  slot.objective = Objective(run, slot.f);
  HidingDifference(run, slot.f, slot.hiding);
}

int ChooseSlot(const TwoCoatRun& run, const SweepSlot* slots, int n) {
  const core::WorkRecord& w = core::WorkTable[run.work];
  double objective[20], hiding[20][10];
  for (int i = 0; i < n; ++i) {
    objective[i] = slots[i].objective;
    std::copy(std::begin(slots[i].hiding), std::end(slots[i].hiding), hiding[i]);
  }
  double limits[3];
  HidingLimitsOf(w, limits);
  return ChooseSweepSlot(n, objective, hiding, run.geometries, w.MinimumDeOptimize == 1, w.HidingPowerOptimize == 1,
                         w.HidingPowerValue, limits);
}

// The candidate of one flop variant: at R0, optimised, then swept when the job asks for it.
void FinalCandidate(const TwoCoatRun& run, Row& row) {
  TwoCoatFormula& f = row.f;
  const double r0 = run.start_ratio;
  const double total = f.Total();
  // An empty formula is left as it is, since there is no total to divide by.
  if (total != 0.0) ScaleAll(f, r0 / total);
  ApplyStartFactors(f, true);
  Optimize(run, r0, f, 20);
  // The sweep costs 28 further optimisations for one candidate, so a requested stop is checked
  // before it starts.
  if (run.tcam && !run.stop.stop_requested()) {
    SweepSlot slots[20];
    slots[0].f = f;
    slots[0].objective = Objective(run, f);
    HidingDifference(run, f, slots[0].hiding);
    for (int i = 1; i <= 9; ++i) {
      const double ratio = CoarseSweepRatio(r0, i);
      // Each coarse slot starts from the optimised formula at r0, not from its neighbour, so a
      // poor slot does not affect the next.
      FillSweepSlot(run, slots[0].f, ratio / r0, ratio, slots[i]);
    }
    const int c = ChooseSlot(run, slots, 10);
    double rc, lo, hi;
    FineSweepRange(r0, c, rc, lo, hi);
    // Copied out because the fine sweep overwrites slots 1 to 19, the chosen one among them. Slot
    // 0 keeps the formula at r0, which still takes part in the second choice.
    const TwoCoatFormula aside = slots[c].f;
    for (int i = 1; i <= 19; ++i) {
      // The nineteen inner points of the range, without its ends: from 40 to 52 they run from 40.6
      // to 51.4 in steps of 0.6.
      const double ratio = lo + (hi - lo) * i / 20.0;
      FillSweepSlot(run, aside, ratio / rc, ratio, slots[i]);
    }
    f = slots[ChooseSlot(run, slots, 20)].f;
  }
  ComputeRow(run, false, row);
}

// Computes rows on the pool and writes them from row `r` on; false on a stop. A row is shown and
// counted as it is written, in batch order: one past the last output row counts for nothing.
bool WriteRows(const TwoCoatRun& run, std::vector<Row>& rows, int slot, bool database_rows, int& r,
               std::vector<double>& scores) {
  return EvaluateInOrder(
      run.stop, run.pool, rows,
      [&](Row& row) {
        if (database_rows) {
          // Database formulas get one optimisation at the run's ratio and are not swept.
          Optimize(run, run.ratio, row.f, 20);
          ComputeRow(run, true, row);
        } else {
          FinalCandidate(run, row);
        }
      },
      [&](Row& row) {
        // Rows past the end of the output table are dropped. `r` and `scores` grow together, so
        // scores[i] belongs to output row i, which the final ranking depends on.
        if (r >= core::kOutputCount) return;
        CountScreening(row.f, slot);
        WriteCandidateRow(row, r, run.geometries, 31, run.partner >= 0, RowFormula::Counted);
        scores.push_back(row.score);
        ++r;
      });
}

bool FinalStage(const TwoCoatRun& run, const StageTables& t, int& r, std::vector<double>& scores) {
  SetStage(6);
  // The table is cleared and `r` reset here, once per run; the database rows are appended after
  // these.
  core::ClearOutputData(0);
  r = 0;
  std::vector<Row> rows;
  for (int b = 0; b < t.bases; ++b)
    for (int j = 0; j < t.flop[b].count; ++j) {
      rows.emplace_back();
      rows.back().f = t.flop[b].entries[j].f;
    }
  return WriteRows(run, rows, core::FinalMatch, false, r, scores);
}

// ---- Stage 7: database formulas and the final order.

// The database step codes each single-layer type leaves out of its database formulas.
struct SkippedCodes {
  int coat_type;
  int codes[3];
};
// Lists shorter than three codes are filled up with -1. A coat type without a line here leaves out
// no record.
constexpr SkippedCodes kSkippedCodes[] = {
    {0, {104, 200, -1}}, {1, {104, 201, -1}}, {2, {104, 202, 205}}, {3, {105, 203, -1}}};

bool SkippedCoatCode(int coat_type, int code) {
  for (const SkippedCodes& row : kSkippedCodes)
    if (row.coat_type == coat_type)
      return code != -1 && std::find(std::begin(row.codes), std::end(row.codes), code) != std::end(row.codes);
  return false;
}

bool DatabaseStage(const TwoCoatRun& run, int& r, std::vector<double>& scores) {
  SetStage(7);
  const core::WorkRecord& w = core::WorkTable[run.work];
  // A job that does not ask for database formulas counts as finished, not as stopped.
  if (w.JobFlags[0] != 1) return true;
  const int hits = std::clamp(database::DBHitTable.count, 0, 10);
  const bool filter = w.JobFlags[1] == 1;
  std::vector<Row> rows;
  {
    // Lives for the reading loop alone, because the loop changes the global set selector; the
    // block closes before the rows are evaluated.
    core::KeptDatabaseSet keep_set;
    database::DBStepRecord step;
    for (int i = 0; i < hits; ++i) {
      if (run.stop.stop_requested()) return false;
      // Each hit is read from the set it was found in.
      core::DBSetSelector = database::DBHitTable.set_code[i];
      if (database::AccessDatabaseRecord(database::kDbRead, 5, database::DBHitTable.entry[i],
                                         database::DBHitTable.step[i]) == -1)
        continue;
      // The step is unpacked from a shared buffer, so this must happen before the next record is
      // read.
      database::UnpackStepRecord(core::DBStepRecordBuffer, step);
      if (SkippedCoatCode(w.CoatType, step.coatCode)) continue;
      const std::int32_t* ids[4] = {step.absorptionIds, step.metallicIds, step.pearlIds, step.flopIds};
      const float* amounts[4] = {step.absorptionAmounts, step.metallicAmounts, step.pearlAmounts, step.flopAmounts};
      Row row;
      for (int g = 0; g < 4; ++g)
        for (int k = 0; k < kGroupSize[g]; ++k) {
          const int id = ids[g][k];
          if (id == -1) continue;
          if (id < 0 || id >= core::kColorantSlots) continue;  // not a colorant of this system
          // With the filter on, a colorant that is not selected is dropped and the rest of the
          // formula is still tried.
          if (filter && w.SelectionStates[g][id] == 0) continue;
          // The count advances for accepted colorants alone, which closes the gaps left by empty
          // or dropped positions.
          row.f.ids[g][row.f.counts[g]] = id;
          row.f.amounts[g][row.f.counts[g]++] = amounts[g][k];
        }
      // Brings the formula to the run's ratio after any drops: if 40 is left and the ratio is 100,
      // the amounts are multiplied by 2.5.
      const double total = row.f.Total();
      if (total != 0.0) ScaleAll(row.f, run.ratio / total);
      ApplyStartFactors(row.f, true);
      rows.push_back(row);
    }
  }
  return WriteRows(run, rows, core::DatabaseCheck, true, r, scores);
}

}  // namespace

TwoCoatRun PrepareTwoCoatRun(int work) {
  TwoCoatRun run;
  run.work = work;
  const core::WorkRecord& w = core::WorkTable[work];
  // Decides both the choice of the ratio below and whether FinalCandidate sweeps. A hiding-power
  // optimisation counts here when its limit is not 0.
  run.tcam = w.MinimumDeOptimize == 1 || (w.HidingPowerValue != 0.0 && w.HidingPowerOptimize == 1);
  double ratio;
  if (run.tcam) {
    const int m = core::StdMetallicIndex;
    // Without a valid standard metallic the ratio is 0 here and falls back to 100 below.
    ratio = m >= 0 && m < core::kColorantSlots ? std::min(core::EmEbConc[m][2] + core::EmEbConc[m][3], 100.0) : 0.0;
  } else {
    ratio = w.KeepRatio != 0.0 ? w.KeepRatio : 100.0;
  }
  // A ratio of 0 would scale every amount to nothing (and the sweep divides by it).
  if (ratio <= 0.0) ratio = 100.0;
  run.ratio = run.start_ratio = ratio;
  const int black = core::StdBlackIndex, metallic = core::StdMetallicIndex;
  // The table holds percentages, so 80 becomes a factor of 0.8. An entry of 0 is passed over,
  // since EffectShare divides by this factor.
  if (black >= 0 && black < core::kColorantSlots && core::ContentsRatioTable[kAbs][black] != 0.0)
    run.black_factor = core::ContentsRatioTable[kAbs][black] / 100.0;
  if (metallic >= 0 && metallic < core::kColorantSlots && core::ContentsRatioTable[kMet][metallic] != 0.0)
    run.metallic_factor = core::ContentsRatioTable[kMet][metallic] / 100.0;
  run.geometries = Geometries();
  PrepareTargetCopy(work, run.geometries, run.target, run.target_lab);
  for (int g = 0; g < run.geometries; ++g) run.angle_flags[g] = 1;
  run.partner = engine::LinkedWork(work);
  if (run.partner >= 0) LinkedTargetLab(run.partner, run.geometries, true, run.partner_lab);
  // Must-use flop colorants are searched before may-use ones, and the lowest id of the first state
  // found is taken. The id stays negative when the class has neither.
  for (int state : {2, 1}) {
    for (int id = 0; id < core::kColorantSlots && run.flop_companion < 0; ++id)
      if (w.SelectionStates[kFlop][id] == state) run.flop_companion = id;
    if (run.flop_companion >= 0) break;
  }
  return run;
}

// Turns the amounts already counted into what is left for effect colorants. With a ratio of 100,
// 30 counted, a black factor of 0.6 and a metallic factor of 0.9, it is (100 - 50) * 0.9 = 45. The
// result is negative when the counted part exceeds the ratio.
double EffectShare(const TwoCoatRun& run, double counted) {
  return (run.ratio - counted / run.black_factor) * run.metallic_factor;
}

// Optimises `f` in place and returns a score in which lower is better; the appearance terms are
// added on top when asked for.
double ScreenFormula(const TwoCoatRun& run, TwoCoatFormula& f, int iterations, bool appearance,
                     core::AngleSpectra& prediction) {
  const core::WorkRecord& w = core::WorkTable[run.work];
  Optimize(run, run.ratio, f, iterations);
  const engine::GroupedFormula view = f.View();
  engine::SimulateFormulaReflectance(view, prediction, w.SubstrateSpectra);
  double score = engine::MultiAngleSpectralError(prediction, run.target, 0, run.angle_flags);
  if (appearance) AddStageAppearanceTerms(run.work, view, score);
  return score;
}

void CountScreening(const TwoCoatFormula& f, int slot) {
  ShowFormula(f);
  CountCombination(slot);
}

// Shifts the coarse grid upwards without passing 100. For r0 = 60 it is 4; for r0 = 10 the second
// bound applies and gives 5 instead of 9.
double SweepStep(double r0) { return std::min((100.0 - r0) / 10.0, r0 / 2.0); }

// For r0 = 60 the slots 1 to 9 run from 54 + 4 = 58 down to 6 + 4 = 10.
double CoarseSweepRatio(double r0, int i) { return (10 - i) * r0 / 10.0 + SweepStep(r0); }

// The range reaches from the coarse ratio after slot c to the one before it. For r0 = 60 and c =
// 3, rc is 46, lo is 40 and hi is 52.
void FineSweepRange(double r0, int c, double& rc, double& lo, double& hi) {
  const double t = SweepStep(r0);
  rc = (10 - c) * r0 / 10.0 + t;
  lo = std::max((10 - (c + 1)) * r0 / 10.0 + t, 0.0);
  hi = std::min((10 - (c - 1)) * r0 / 10.0 + t, 100.0);
}

void HidingLimitsOf(const core::WorkRecord& w, double limits[3]) {
  // The dE* column of the work's 25, 45 and 75 degree limits, the ones the hiding-power
  // simulation edits.
  for (int k = 0; k < 3; ++k) limits[k] = w.AngleDeltaLimits[k][3];
}

int ChooseSweepSlot(int n, const double objective[], const double hiding[][10], int geometries, bool minimum_de,
                    bool hiding_power, double hiding_limit, const double hiding_limits[3]) {
  // The strict comparison keeps the lowest index among equal objectives.
  int cd = 0;
  for (int i = 1; i < n; ++i)
    if (objective[i] < objective[cd]) cd = i;
  int ch = -1;
  if (hiding_power) {
    // Takes the first slot in index order whose differences stay within the limit at each
    // geometry, not the one that hides best.
    for (int i = 0; i < n && ch < 0; ++i) {
      bool ok = true;
      for (int g = 0; g < geometries; ++g) ok = ok && hiding[i][g] <= hiding_limit;
      if (ok) ch = i;
    }
    // When one of the three angle limits is set, the first slot that meets the three together
    // replaces the choice above; if none does, that choice stands.
    if (hiding_limits[0] != 0.0 || hiding_limits[1] != 0.0 || hiding_limits[2] != 0.0)
      for (int i = 0; i < n; ++i)
        if (hiding[i][2] <= hiding_limits[0] && hiding[i][3] <= hiding_limits[1] && hiding[i][4] <= hiding_limits[2]) {
          ch = i;
          break;
        }
    // When no slot meets a limit, the one with the smallest worst difference wins: worst values of
    // 3.0, 1.2 and 2.0 give slot 1.
    if (ch < 0) {
      double best = 0.0;
      for (int i = 0; i < n; ++i) {
        double worst = 0.0;
        for (int g = 0; g < geometries; ++g) worst = std::max(worst, hiding[i][g]);
        if (ch < 0 || worst < best) ch = i, best = worst;
      }
    }
  }
  // With both goals on, the lower index is taken: a best objective at slot 6 and a hiding choice
  // at slot 4 give slot 4.
  if (minimum_de && hiding_power) return std::min(cd, ch);
  if (hiding_power) return ch;
  return cd;
}

std::optional<std::string> TwoCoatCountRefusal(int work) {
  static constexpr const char* kClassName[4] = {"absorption", "metallic", "pearl", "flop-control"};
  // Checked first, because the index is used on the work table right after.
  if (work < 0 || work >= core::kWorkCount) return "The job is not a work of the table.";
  const core::WorkRecord& w = core::WorkTable[work];
  for (int g = 0; g < 4; ++g) {
    const int count = w.ColorantCounts[g];
    if (count < 0 || count > kGroupSize[g])
      return "A formula holds 0 to " + std::to_string(kGroupSize[g]) + " " + kClassName[g] + " colorants, not " +
             std::to_string(count) + ".";
  }
  return std::nullopt;
}

void FormulateTwoCoatThread(std::stop_token stop, int threads) {
  core::CalcProgressRecord& block = core::CalcProgressBlock;
  block.CalcStatus.store(core::kCalcRunning, std::memory_order_relaxed);
  // The counts are checked before the run is prepared, since the stages write into the fixed class
  // arrays without checking them again.
  if (std::optional<std::string> reason = TwoCoatCountRefusal(core::CurrentWork)) {
    RefuseCalculation(std::move(*reason));
    return;
  }
  core::ScopedSearchStop installed(stop);
  ScopedTextureKind texture_kind;
  TwoCoatRun run = PrepareTwoCoatRun(core::CurrentWork);
  run.stop = stop;
  // The reference weighing writes a shared table: one thread while it is on.
  FormulationPool pool(PoolThreads(threads));
  // The run holds a plain pointer, so the pool has to outlive the stages that use it.
  run.pool = &pool;
  // Kept on the heap because the tables hold 220 formulas by value: 100 absorption entries and
  // four per base in three tables.
  auto tables = std::make_unique<StageTables>();
  std::vector<double> scores;
  int rows = 0;

  // Texture is switched off for the absorption stage alone and must be back before the rows are
  // computed, as ComputeRow reads the kind to decide on the texture terms. It is restored even if
  // the stage was stopped.
  texture_kind.Off();
  bool done = AbsorptionStage(run, *tables);
  texture_kind.Restore();
  // The chain ends at the first stage that returns false, so a stop skips the rest and the ranking
  // below.
  done = done && EffectFirstStage(run, *tables, kMet) && EffectSecondStage(run, *tables, kMet) &&
         EffectFirstStage(run, *tables, kPearl) && EffectSecondStage(run, *tables, kPearl) && FlopStage(run, *tables) &&
         FinalStage(run, *tables, rows, scores) && DatabaseStage(run, rows, scores);
  if (done) {
    RankCandidateRows(rows, scores);
    core::CurrentOutput = 0;
  }
  // Stored last and with release order, so a thread that reads the status with acquire order and
  // sees it done also sees the finished rows.
  block.CalcStatus.store(done ? core::kCalcDone : core::kCalcStopped, std::memory_order_release);
}

bool StartTwoCoatFormulation(int threads) {
  // The thread count is captured by value because the worker may run after this call has returned.
  return StartCalcWorker([threads](std::stop_token stop) { FormulateTwoCoatThread(stop, threads); });
}

bool TwoCoatFormulationRunning() { return CalcWorkerRunning(); }

void StopTwoCoatFormulation() { StopCalcWorker(); }

void WaitTwoCoatFormulation() { WaitCalcWorker(); }

}  // namespace calc
