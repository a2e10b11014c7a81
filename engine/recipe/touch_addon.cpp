#include "engine/recipe/touch_addon.h"

#include <algorithm>
#include <utility>

#include "core/data/state/calc_progress.h"
#include "core/data/tables/coat_layout.h"

namespace engine {

namespace {

constexpr int kGroupStart[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};

bool IsSlotJob(int coat_type) { return core::IsSlotCoatType(coat_type); }

std::vector<int> Members(const StepFormula& f, const AddOnGroup& g, bool slots) {
  std::vector<int> ids;
  if (slots) {
    for (int s = 0; s < core::kSlotCount; ++s)
      if (f.slots.Ids[s] != -1 && (f.slots.Layers[s] == 0) == (g.layer == 0) && f.slots.Classes[s] == g.category)
        ids.push_back(f.slots.Ids[s]);
    return ids;
  }
  // A group holds its colorants first: the members end at the first empty position.
  for (int i = g.from; i < g.to && f.grouped.Ids[i] != -1; ++i) ids.push_back(f.grouped.Ids[i]);
  return ids;
}

int UsedSlots(const StepFormula& f) {
  int used = 0;
  while (used < core::kSlotCount && f.slots.Ids[used] != -1) ++used;
  return used;
}

bool GroupFull(const StepFormula& f, const AddOnGroup& g, bool slots) {
  if (slots) return UsedSlots(f) >= core::kSlotCount;
  return static_cast<int>(Members(f, g, false).size()) >= g.to - g.from;
}

// The try of adding `id` to group `g`; the entry that took it, or -1 when the group is full.
int AddColorant(StepFormula& f, const AddOnGroup& g, int id, bool slots, bool order_slots) {
  if (!slots) {
    const int at = g.from + static_cast<int>(Members(f, g, false).size());
    if (at >= g.to) return -1;
    f.grouped.Ids[at] = id;
    f.grouped.Amounts[at] = 0;
    return at;
  }
  const int u = UsedSlots(f);
  if (u >= core::kSlotCount) return -1;
  f.slots.Ids[u] = static_cast<std::int16_t>(id);
  f.slots.Layers[u] = static_cast<std::uint8_t>(g.layer);
  f.slots.Classes[u] = static_cast<std::uint8_t>(g.category);
  f.slots.Amounts[u] = 0;
  if (!order_slots || u <= 1) return u;
  // The new slot takes its place in layer, class and id order.
  int order[core::kSlotCount];
  for (int s = 0; s <= u; ++s) order[s] = s;
  const auto key = [&](int s) { return f.slots.Layers[s] * 1000 + f.slots.Classes[s] * 200 + f.slots.Ids[s]; };
  std::stable_sort(order, order + u + 1, [&](int a, int b) { return key(a) < key(b); });
  core::SlotFormula sorted = f.slots;
  int added = u;
  for (int s = 0; s <= u; ++s) {
    sorted.Ids[s] = f.slots.Ids[order[s]];
    sorted.Layers[s] = f.slots.Layers[order[s]];
    sorted.Classes[s] = f.slots.Classes[order[s]];
    sorted.Amounts[s] = f.slots.Amounts[order[s]];
    if (order[s] == u) added = s;
  }
  f.slots = sorted;
  return added;
}

double AddedAmount(const AddOnTry& t, bool slots) {
  return slots ? t.formula.slots.Amounts[t.added] : t.formula.grouped.Amounts[t.added];
}

// Keeps the best kAddOnRows tries: a new try replaces the worst row only when it is better,
// compared after sorting so that the last row really is the worst. Every search ranks so: the
// solid search's comparison with the unsorted last row, and the work screen's overwriting of
// the last row whatever the try's score, would each drop better tries from the fine phase.
void Rank(std::vector<AddOnTry>& rows, AddOnTry&& t) {
  if (static_cast<int>(rows.size()) < kAddOnRows) {
    rows.push_back(std::move(t));
    return;
  }
  SortAddOnRows(rows);
  if (rows.back().score > t.score) rows.back() = std::move(t);
}

// The calculation poll's count for a group's tries: its class, in its layer.
int StageOf(const AddOnGroup& g) {
  constexpr int kLower[4] = {core::AbsorptionLower, core::MetallicLower, core::PearlLower, core::FlopLower};
  constexpr int kUpper[4] = {core::AbsorptionUpper, core::MetallicUpper, core::PearlUpper, core::FlopUpper};
  return g.layer == 0 ? kLower[g.category] : kUpper[g.category];
}

// Every try shown also goes to the calculation poll: its formula, the overall count and its stage's.
void PublishTry(const StepFormula& f, int stage) {
  core::ShowCalcFormula(f.grouped);
  core::ShowCalcFormula(f.slots);
  core::CountCalculation(stage);
}

// The work screen's phase word (1 the search, 6 the fine phase) and the one-based number of
// the try within its stage, or of the candidate.
constexpr int kSearchPhase = 1;
void RecordWorkScreenTry(int phase, int number) {
  core::CalcProgressBlock.correctionPhase.store(phase, std::memory_order_relaxed);
  core::CalcProgressBlock.correctionStep.store(number, std::memory_order_relaxed);
}

}  // namespace

bool PanelThrottle::Due(bool force) {
  const auto now = clock_();
  if (!force && repaints_ > 0 && now - last_ < interval_) return false;
  last_ = now;
  ++repaints_;
  return true;
}

void SortAddOnRows(std::vector<AddOnTry>& rows) {
  for (std::size_t i = 0; i + 1 < rows.size(); ++i)
    for (std::size_t j = i + 1; j < rows.size(); ++j)
      if (rows[i].score > rows[j].score) std::swap(rows[i], rows[j]);
}

std::vector<AddOnGroup> AddOnGroups(int coat_type, JobScreen screen) {
  std::vector<AddOnGroup> groups;
  if (IsSlotJob(coat_type)) {
    for (int layer = 0; layer < 2; ++layer)
      for (int c = 0; c < 4; ++c) groups.push_back({layer, c, 0, 0});
    return groups;
  }
  if (screen == JobScreen::kScreenThree) {
    if (core::IsSolid(coat_type)) return {{0, 0, 0, core::kAbsorptionSlots}};
    for (int c = 0; c < 4; ++c)
      groups.push_back({0, c, kGroupStart[c], kGroupStart[c] + (c == 0 ? core::kAbsorptionSlots : core::kEffectSlots)});
    return groups;
  }
  const core::CoatLayout& layout = core::CoatLayoutOf(coat_type);
  for (int layer = 0; layer < layout.layers; ++layer)
    for (int c = 0; c < 4; ++c) {
      const core::CoatRange r = layout.layer[layer].kinds[c];
      groups.push_back({layer, c, kGroupStart[c] + r.from, kGroupStart[c] + r.to});  // an empty range never takes one
    }
  return groups;
}

std::vector<int> AddOnCandidates(const int (&state)[100], const std::vector<int>& members,
                                 const std::int16_t* pairing) {
  const auto member = [&](int id) { return std::find(members.begin(), members.end(), id) != members.end(); };
  std::vector<int> out;
  for (int id = 0; id < 100; ++id)
    if (state[id] == 1 && !member(id) && !(pairing && member(pairing[id]))) out.push_back(id);
  return out;
}

bool AddOnPairingApplies(JobScreen screen, int coat_type, int category) {
  if (screen != JobScreen::kScreenThree) return category == 0;
  return !core::IsSolid(coat_type) && (category == 0 || category == 3);
}

AddOnResult RunTonerAddOn(const AddOnRequest& request, const AddOnHooks& hooks) {
  AddOnResult result;
  if (!hooks.optimise || !hooks.quick_score || !hooks.fine_score) {
    result.refused = true;
    return result;
  }
  const bool slots = IsSlotJob(request.coat_type);
  const bool screen_three = request.screen == JobScreen::kScreenThree;
  // Screen three's add-on knows only the grouped form: a multi-layer job it shows (one without
  // a top layer) keeps its step as the correction left it, rather than take tries whose slots
  // nothing would store.
  if (screen_three && !core::HoldsGroupedFormula(request.coat_type)) return result;
  const bool solid = screen_three && core::IsSolid(request.coat_type);
  const std::vector<AddOnGroup> groups = AddOnGroups(request.coat_type, request.screen);
  StepFormula base = request.base;
  if (solid) {
    // The solid add-on works on absorption and the first flop control only.
    for (int i = core::kMetallicSlot0; i < core::kGroupedSlots; ++i)
      if (i != core::kFlopSlot0) {
        base.grouped.Ids[i] = -1;
        base.grouped.Amounts[i] = 0;
      }
  }
  const auto candidates_of = [&](std::size_t g) {
    return g < request.candidates.size() ? request.candidates[g] : std::vector<int>{};
  };
  if (solid && request.base.grouped.Ids[core::kFlopSlot0 + 2] != -1) return result;
  if (screen_three) {
    // Screen three stops at the first full group that has something to offer (a full
    // absorption group always stops it).
    for (std::size_t g = 0; g < groups.size(); ++g)
      if (GroupFull(base, groups[g], slots) && (groups[g].category == 0 || !candidates_of(g).empty())) return result;
  } else {
    bool open = false;
    for (std::size_t g = 0; g < groups.size(); ++g)
      open = open || (!GroupFull(base, groups[g], slots) && !candidates_of(g).empty());
    if (!open) return result;
  }
  result.ran = true;

  // Every try of the search in order, with the panel's cycle and count.
  struct Pending {
    AddOnTry t;
    int cycle = 1, count = 0;
    int stage = core::AbsorptionLower;
    bool kept = false;
  };
  std::vector<Pending> pending;
  pending.push_back({AddOnTry{base, request.volumes, -1, 0}, 1, 0});
  int cycle = 1;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    const std::vector<int> offered = candidates_of(g);
    if (offered.empty() || GroupFull(base, groups[g], slots)) continue;
    ++cycle;
    for (std::size_t k = 0; k < offered.size(); ++k) {
      AddOnTry t{base, request.volumes, -1, 0};
      t.added = AddColorant(t.formula, groups[g], offered[k], slots, !screen_three);
      if (t.added < 0) continue;
      // Screen three counts absorption tries after the unchanged one, each in its class's
      // stage; the work screen counts every search try in the absorption stage.
      const int shown_cycle = screen_three ? groups[g].category + 1 : cycle;
      const int count = screen_three && groups[g].category == 0 ? static_cast<int>(k) + 1 : static_cast<int>(k);
      pending.push_back({std::move(t), shown_cycle, count, screen_three ? StageOf(groups[g]) : core::AbsorptionLower});
    }
  }
  const auto run = [&](std::size_t n, const std::function<void(std::size_t)>& task) {
    if (hooks.parallel) {
      hooks.parallel(n, task);
    } else {
      for (std::size_t i = 0; i < n; ++i) task(i);
    }
  };
  // Optimised and scored in chunks (in parallel where allowed), shown and ranked in order.
  constexpr std::size_t kChunk = 64;
  std::vector<AddOnTry> rows;
  rows.reserve(kAddOnRows);
  for (std::size_t from = 0; from < pending.size(); from += kChunk) {
    const std::size_t n = std::min(kChunk, pending.size() - from);
    run(n, [&](std::size_t i) {
      Pending& p = pending[from + i];
      if (!hooks.optimise(p.t.formula, p.t.volumes)) return;
      if (p.t.added >= 0 && AddedAmount(p.t, slots) < kAddOnSmallestAmount) return;
      p.t.score = hooks.quick_score(p.t.formula);
      p.kept = true;
    });
    for (std::size_t i = from; i < from + n; ++i) {
      ++result.tries;
      if (!screen_three) RecordWorkScreenTry(kSearchPhase, pending[i].count + 1);
      if (!pending[i].kept) continue;
      PublishTry(pending[i].t.formula, pending[i].stage);
      if (hooks.show) hooks.show(pending[i].cycle, pending[i].count, pending[i].t.formula);
      ++result.scored;
      Rank(rows, std::move(pending[i].t));
    }
  }

  core::CalcProgressBlock.CalcStage.store(kAddOnFineStage, std::memory_order_relaxed);
  const int fine_cycle = screen_three ? 5 : cycle + 1;
  std::vector<char> fine_kept(rows.size(), 0);
  run(rows.size(), [&](std::size_t r) {
    AddOnTry& t = rows[r];
    if (!hooks.optimise(t.formula, t.volumes)) return;
    t.score = hooks.fine_score(t.formula);
    fine_kept[r] = 1;
  });
  for (std::size_t r = 0; r < rows.size(); ++r) {
    if (!screen_three) RecordWorkScreenTry(kAddOnFineStage, static_cast<int>(r) + 1);
    if (!fine_kept[r]) continue;
    PublishTry(rows[r].formula, core::FinalMatch);
    if (hooks.show) hooks.show(fine_cycle, static_cast<int>(r), rows[r].formula);
    result.candidates.push_back(std::move(rows[r]));
  }
  SortAddOnRows(result.candidates);
  for (std::size_t c = 0; c < result.candidates.size() && result.chosen < 0; ++c) {
    const AddOnTry& t = result.candidates[c];
    if (screen_three || t.added < 0 || AddedAmount(t, slots) >= kAddOnSmallestAmount)
      result.chosen = static_cast<int>(c);
  }
  return result;
}

}  // namespace engine
