#include "calc/progress_counts.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>
#include <vector>

#include "core/data/state/calc_progress.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/search/database_search.h"
#include "database/search/search_variants.h"
#include "database/store/search_types.h"

namespace calc {

std::int64_t Comb(std::int64_t p, std::int64_t r) {
  if (r < 0 || p < 0 || r > p) return 0;
  r = std::min(r, p - r);
  // After step i the value is C(p - r + i, i), so every division is exact: with g the
  // common divisor of the value and i, i / g divides the next factor.
  std::int64_t value = 1;
  for (std::int64_t i = 1; i <= r; ++i) {
    const std::int64_t factor = p - r + i;
    const std::int64_t g = std::gcd(value, i);
    std::int64_t next = 0;
    if (__builtin_mul_overflow(value / g, factor / (i / g), &next)) return std::numeric_limits<std::int64_t>::max();
    value = next;
  }
  return value;
}

namespace {

constexpr std::int64_t kCountCap = std::numeric_limits<std::int32_t>::max();
constexpr std::int64_t kCarriedBases = 10;    // absorption candidates the worker carries forward
constexpr std::int64_t kKeptVariants = 4;     // variants the worker keeps per carried candidate
constexpr std::int64_t kDatabaseStarts = 10;  // database formulas the worker takes

// Counts are never negative; products and sums stop at the 32-bit cap.
std::int64_t Capped(std::int64_t v) { return std::clamp<std::int64_t>(v, 0, kCountCap); }
std::int64_t Times(std::int64_t a, std::int64_t b) {
  a = Capped(a), b = Capped(b);
  if (a == 0 || b == 0) return 0;
  return a > kCountCap / b ? kCountCap : a * b;
}
std::int64_t Plus(std::int64_t a, std::int64_t b) { return Capped(Capped(a) + Capped(b)); }

struct KindInputs {
  int c = 0;  // colorants per formula
  int n = 0;  // may use (state 1)
  int m = 0;  // must use (state 2)
};

KindInputs ReadKind(const core::WorkRecord& w, int kind, int layer) {
  KindInputs k;
  const int set = layer * 4 + kind;
  k.c = w.ColorantCounts[set];
  const int count = std::clamp(core::ColorantCount[kind], 0, core::kColorantSlots);
  for (int id = 0; id < count; ++id) {
    if (w.SelectionStates[set][id] == 1) ++k.n;
    if (w.SelectionStates[set][id] == 2) ++k.m;
  }
  return k;
}

KindInputs Record(const core::WorkRecord& w, int kind, int layer) {
  const KindInputs k = ReadKind(w, kind, layer);
  core::CalcProgressRecord& b = core::CalcProgressBlock;
  b.combination[kind][layer] = k.c;
  b.selected[kind][layer] = k.n;
  b.essential[kind][layer] = k.m;
  return k;
}

void SetTotal(int slot, std::int64_t v) {
  core::CalcProgressBlock.stageCount[slot].total.store(static_cast<std::int32_t>(Capped(v)), std::memory_order_relaxed);
}
std::int64_t Total(int slot) { return core::CalcProgressBlock.stageCount[slot].total.load(std::memory_order_relaxed); }

void SetNumberAndLoad(std::int64_t v) {
  core::CalcProgressBlock.totalCalculationNumber = static_cast<std::int32_t>(Capped(v));
  core::CalcProgressBlock.totalCalculationLoad = core::CalcProgressBlock.totalCalculationNumber;
}

std::int64_t SumOfTotals(std::initializer_list<int> slots) {
  std::int64_t sum = 0;
  for (int s : slots) sum = Plus(sum, Total(s));
  return sum;
}
std::int64_t SumOfAllTotals() {
  std::int64_t sum = 0;
  for (int s = 0; s < core::kStageSlotCount; ++s) sum = Plus(sum, Total(s));
  return sum;
}

// The absorption stage of a layer: writes its total and gives the carried count.
std::int64_t CountAbsorption(const core::WorkRecord& w, int layer, int slot) {
  const KindInputs k = Record(w, core::kAbsorption, layer);
  if (k.c < 1) return 1;  // one empty base
  const std::int64_t t = Comb(k.n, k.c - k.m);
  SetTotal(slot, t);
  return std::min(t, kCarriedBases);
}

struct EffectSlots {
  int metallic_pre, metallic, pearl_pre, pearl, flop;
};

struct KeptCounts {
  std::int64_t after_pearl = 0;  // variants per base carried out of the pearl stage
  std::int64_t after_flop = 0;   // variants per base that reach the final stage
};

// The metallic, pearl and flop-control stages of a layer on `a` carried candidates.
KeptCounts CountEffects(const core::WorkRecord& w, int layer, std::int64_t a, const EffectSlots& slots) {
  KeptCounts kept;
  std::int64_t k1 = 1;
  const KindInputs metallic = Record(w, core::kMetallic, layer);
  if (metallic.c >= 1) {
    const EffectStageCounts e = EffectRule(metallic.c, metallic.n, metallic.m, a);
    SetTotal(slots.metallic_pre, e.screened);
    SetTotal(slots.metallic, e.combinations);
    k1 = e.kept;
  }

  std::int64_t k2 = k1;
  const KindInputs pearl = Record(w, core::kPearl, layer);
  if (pearl.c >= 1) {
    const EffectStageCounts e = EffectRule(pearl.c, pearl.n, pearl.m, a);
    SetTotal(slots.pearl_pre, e.screened);
    // Every pearl combination is tried on every metallic variant of every base; without
    // bases nothing is tried.
    SetTotal(slots.pearl, Times(e.combinations, k1));
    std::int64_t first = 0;
    for (int f = 0; f < e.first_choices; ++f) first = Plus(first, e.per_first[f]);
    k2 = std::min(kKeptVariants, Times(k1, first));
  }
  kept.after_pearl = k2;

  std::int64_t k3 = k2;
  const KindInputs flop = Record(w, core::kFlopControl, layer);
  if (flop.c >= 1) {
    const std::int64_t cf = Comb(flop.n, flop.c - flop.m);
    SetTotal(slots.flop, Times(a, Times(cf, k2)));
    k3 = Times(cf, k2);
  }
  // The flop-control stage keeps the best four per base like the others, and the final
  // stage optimises exactly what it kept.
  kept.after_flop = std::min(kKeptVariants, k3);
  return kept;
}

struct DatabaseStageRule {
  database::DBCoatTypeFilter filter;
  bool hit_filter = false;
  bool sort = false;
};

database::DBCoatTypeFilter TwoCoatFilter() {
  database::DBCoatTypeFilter f;
  f.metallic_only = f.metallic_and_pearl = f.pearl_only = 1;
  return f;
}

// Orders the hits by ascending first score, every search column moving with its hit: a
// hit is read from its own set, and the hit lists show one hit per row. Equal scores keep
// their search order; a score that is not a number goes last.
void SortHitsByScore() {
  using database::DBHitTable;
  const int n = std::clamp(DBHitTable.count, 0, database::kHitCapacity);
  if (n <= 1) return;
  auto key = [](double s) { return std::isnan(s) ? std::numeric_limits<double>::infinity() : s; };
  std::vector<int> order(static_cast<std::size_t>(n));
  std::iota(order.begin(), order.end(), 0);
  std::stable_sort(order.begin(), order.end(),
                   [&](int i, int j) { return key(DBHitTable.score[i]) < key(DBHitTable.score[j]); });
  struct Row {
    std::int32_t entry;
    std::int16_t step, set_code;
    double score, texture_distance, metamerism;
  };
  std::vector<Row> rows(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    rows[static_cast<std::size_t>(i)] = {DBHitTable.entry[i],
                                         DBHitTable.step[i],
                                         DBHitTable.set_code[i],
                                         DBHitTable.score[i],
                                         DBHitTable.texture_distance[i],
                                         DBHitTable.metamerism[i]};
  }
  for (int i = 0; i < n; ++i) {
    const Row& r = rows[static_cast<std::size_t>(order[static_cast<std::size_t>(i)])];
    DBHitTable.entry[i] = r.entry, DBHitTable.step[i] = r.step, DBHitTable.set_code[i] = r.set_code;
    DBHitTable.score[i] = r.score, DBHitTable.texture_distance[i] = r.texture_distance;
    DBHitTable.metamerism[i] = r.metamerism;
  }
}

// Searches the database for starting formulas and writes the DatabaseCheck total. The
// worker takes the first hits in table order and does not search again.
void RunDatabaseStage(int work, const core::WorkRecord& w, const DatabaseStageRule& rule) {
  using database::DBHitTable;
  if (w.JobFlags[0] != 1) {
    DBHitTable.count = 0;
    return;
  }
  database::SearchDatabase(1, 0, rule.filter, 1);
  if (DBHitTable.count < 1) return;
  if (rule.hit_filter && w.JobFlags[1] == 1) database::FilterHitsByColorantState(work);
  SetTotal(core::DatabaseCheck, std::min<std::int64_t>(DBHitTable.count, kDatabaseStarts));
  if (rule.sort) SortHitsByScore();
}

// The current work, or null; the block is cleared either way.
const core::WorkRecord* ClearAndGetWork() {
  core::ClearCalcProgress();
  const int w = core::CurrentWork;
  return w >= 0 && w < core::kWorkCount ? &core::WorkTable[w] : nullptr;
}

// Joint enumeration of one layer: records the four kinds, writes their counts into the
// given slots and returns the joint count, the product of the counts of the kinds asked for.
std::int64_t CountJointLayer(const core::WorkRecord& w, int layer, const int (&slots)[4]) {
  std::int64_t joint = 1;
  for (int kind = 0; kind < 4; ++kind) {
    const KindInputs k = Record(w, kind, layer);
    if (k.c == 0) continue;
    const std::int64_t ck = Comb(k.n, k.c - k.m);
    SetTotal(slots[kind], ck);
    joint = Times(joint, ck);
  }
  return joint;
}

}  // namespace

EffectStageCounts EffectRule(int c, int n, int m, std::int64_t a) {
  EffectStageCounts e;
  if (c < 1) return e;
  a = Capped(a);
  if (m <= 0) {
    // q of the may-use colorants can stand first in a combination of c; up to four are
    // taken as they come, more are screened one by one on every carried candidate first.
    const int q = n - c + 1;
    if (n == 1) {
      e.first_choices = 1;
    } else if (n >= 2 && q <= 0) {
      e.first_choices = 0;
    } else if (n >= 2 && q <= 4) {
      e.first_choices = q;
    } else {
      e.screened = Times(n, a);
      e.first_choices = std::min(n, 4);
    }
    for (int f = 0; f < 4; ++f) e.per_first[f] = Capped(Comb(n - 1 - f, c - 1));
  } else {
    e.first_choices = 1;
    e.per_first[0] = Capped(Comb(n, c - m));
  }
  std::int64_t all = 0, first = 0;
  for (int f = 0; f < 4; ++f) all = Plus(all, e.per_first[f]);
  for (int f = 0; f < e.first_choices; ++f) first = Plus(first, e.per_first[f]);
  e.combinations = Times(a, all);
  e.kept = std::min(kKeptVariants, first);
  return e;
}

void PrepareTwoCoatProgress() {
  const core::WorkRecord* w = ClearAndGetWork();
  if (w == nullptr) return;
  const std::int64_t a = CountAbsorption(*w, 0, core::AbsorptionLower);
  const KeptCounts kept = CountEffects(
      *w, 0, a, {core::MetallicPre, core::MetallicLower, core::PearlPre, core::PearlLower, core::FlopLower});
  SetTotal(core::FinalMatch, Times(a, kept.after_flop));
  RunDatabaseStage(core::CurrentWork, *w, {TwoCoatFilter(), true, true});
  SetNumberAndLoad(SumOfTotals({core::AbsorptionLower, core::MetallicPre, core::MetallicLower, core::PearlPre,
                                core::PearlLower, core::FlopLower, core::FinalMatch, core::DatabaseCheck}));
}

void PrepareTwoCoatJointProgress() {
  const core::WorkRecord* w = ClearAndGetWork();
  if (w == nullptr) return;
  const std::int64_t joint =
      CountJointLayer(*w, 0, {core::AbsorptionLower, core::MetallicLower, core::PearlLower, core::FlopLower});
  SetTotal(core::FinalMatch, std::min<std::int64_t>(joint, 90));
  RunDatabaseStage(core::CurrentWork, *w, {TwoCoatFilter(), true, false});
  SetNumberAndLoad(Plus(joint, Plus(Total(core::FinalMatch), Total(core::DatabaseCheck))));
}

void PrepareMultiLayerJointProgress() {
  const core::WorkRecord* w = ClearAndGetWork();
  if (w == nullptr) return;
  const std::int64_t lower =
      CountJointLayer(*w, 0, {core::AbsorptionLower, core::MetallicLower, core::PearlLower, core::FlopLower});
  const std::int64_t upper =
      CountJointLayer(*w, 1, {core::AbsorptionUpper, core::MetallicUpper, core::PearlUpper, core::FlopUpper});
  SetTotal(core::FinalMatch, std::min<std::int64_t>(upper, 90));
  RunDatabaseStage(core::CurrentWork, *w, {TwoCoatFilter(), true, false});
  SetNumberAndLoad(Plus(lower, Plus(Total(core::FinalMatch), Total(core::DatabaseCheck))));
}

void PrepareSolidProgress() {
  const core::WorkRecord* w = ClearAndGetWork();
  if (w == nullptr) return;
  const KindInputs k = Record(*w, core::kAbsorption, 0);
  const std::int64_t combinations = k.c >= 1 ? Comb(k.n, k.c - k.m) : 0;
  SetTotal(core::AbsorptionLower, combinations);
  SetTotal(core::FinalMatch, std::min<std::int64_t>(combinations, 90));
  database::DBCoatTypeFilter filter;
  filter.solid_only = 1;
  RunDatabaseStage(core::CurrentWork, *w, {filter, true, false});
  SetNumberAndLoad(SumOfTotals({core::AbsorptionLower, core::FinalMatch, core::DatabaseCheck}));
}

void PrepareThreeCoatProgress() {
  const core::WorkRecord* w = ClearAndGetWork();
  if (w == nullptr) return;
  const KindInputs lower = Record(*w, core::kAbsorption, 0);
  const std::int64_t cl = lower.c >= 1 ? Comb(lower.n, lower.c - lower.m) : 0;
  SetTotal(core::AbsorptionLower, cl);

  const KindInputs upper = Record(*w, core::kAbsorption, 1);
  std::int64_t cu = 0, a = 1;
  if (upper.c >= 1) {
    cu = Comb(upper.n, upper.c - upper.m);
    a = std::min(cu, kCarriedBases);
  }
  // Each upper combination is tried on up to 40 lower candidates.
  const std::int64_t g = cl == 0 ? 1 : std::min<std::int64_t>(cl, 40);
  SetTotal(core::AbsorptionUpper, Times(cu, g));

  // The upper coat's screening uses the Pre slots: this coat type has no lower effects.
  const KeptCounts kept = CountEffects(
      *w, 1, a, {core::MetallicPre, core::MetallicUpper, core::PearlPre, core::PearlUpper, core::FlopUpper});
  SetTotal(core::FinalMatch, Times(a, kept.after_flop));
  database::DBCoatTypeFilter filter;
  filter.three_coat_only = 1;
  RunDatabaseStage(core::CurrentWork, *w, {filter, false, true});
  SetNumberAndLoad(SumOfAllTotals());
}

void PrepareCandyProgress() {
  const core::WorkRecord* w = ClearAndGetWork();
  if (w == nullptr) return;
  const std::int64_t a = CountAbsorption(*w, 0, core::AbsorptionLower);
  CountEffects(*w, 0, a, {core::MetallicPre, core::MetallicLower, core::PearlPre, core::PearlLower, core::FlopLower});

  const KindInputs top = Record(*w, core::kAbsorption, 1);
  const std::int64_t ct = top.c >= 1 ? Comb(top.n, top.c - top.m) : 0;
  const KindInputs top_flop = Record(*w, core::kFlopControl, 1);
  // The top coat's flop control takes the must-use colorant, or tries every may-use one;
  // its colorants per formula take no part.
  const std::int64_t q = top_flop.m >= 1 ? 1 : top_flop.n;
  const std::int64_t top_count = q >= 1 ? (ct == 0 ? q : Times(q, ct)) : ct;

  std::int64_t base = 0;
  for (int slot : {core::FlopLower, core::PearlLower, core::MetallicLower, core::AbsorptionLower}) {
    if (Total(slot) != 0) {
      base = Total(slot);
      break;
    }
  }
  const std::int64_t upper = base == 0 ? top_count : Times(top_count, std::min<std::int64_t>(base, 10));
  SetTotal(core::AbsorptionUpper, upper);
  SetTotal(core::FinalMatch, std::min<std::int64_t>(upper, 40));
  database::DBCoatTypeFilter filter;
  filter.candy_only = 1;
  RunDatabaseStage(core::CurrentWork, *w, {filter, false, true});
  SetNumberAndLoad(SumOfAllTotals());
}

void PrepareMultiLayerProgress() {
  const core::WorkRecord* w = ClearAndGetWork();
  if (w == nullptr) return;
  const std::int64_t a = CountAbsorption(*w, 0, core::AbsorptionLower);
  const KeptCounts kept = CountEffects(
      *w, 0, a, {core::MetallicPre, core::MetallicLower, core::PearlPre, core::PearlLower, core::FlopLower});
  // The lower coat's flop control does not multiply what the upper coat starts from.
  const std::int64_t carried = kept.after_pearl;
  const int upper_slots[4] = {core::AbsorptionUpper, core::MetallicUpper, core::PearlUpper, core::FlopUpper};
  for (int kind = 0; kind < 4; ++kind) {
    const KindInputs k = Record(*w, kind, 1);
    if (k.c < 1) continue;
    SetTotal(upper_slots[kind], Times(a, Times(Comb(k.n, k.c - k.m), carried)));
  }
  SetTotal(core::FinalMatch, std::min<std::int64_t>(Total(core::AbsorptionUpper), 40));
  database::DBCoatTypeFilter filter = TwoCoatFilter();
  filter.high_complex = 1;
  RunDatabaseStage(core::CurrentWork, *w, {filter, false, true});
  SetNumberAndLoad(SumOfAllTotals());
}

}  // namespace calc
