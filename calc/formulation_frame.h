#pragma once
// What every formulation thread shares: the job as a thread prepares it (its own copy of
// the target, never the work's), the colorant lists of a kind and layer, the check of the
// job's counts, the enumeration of colorant combinations, the ranked candidate pool, the
// progress writes and the ordered evaluation of a stage's combinations on the pool.
//
// A thread is a sequence of combination stages followed by the final and database stages
// of candidate_output.h; the threads differ only in their stages.

#include <algorithm>
#include <array>
#include <atomic>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <stop_token>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "calc/formulation_pool.h"
#include "core/data/formula_types.h"
#include "core/data/spectra.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/grouped_formula.h"

namespace calc {

// The six formulation threads besides the staged two-coat one.
enum class ThreadKind { Joint, Solid, ThreeCoat, Candy, MultiLayer, Variant };

// The working formula of the grouped threads: four groups of ids (-1 empty) and amounts,
// with a count of used entries at the front (absorption up to 6, the others up to 3). The
// layered grouped threads keep the base layer's absorption in positions 0..3 and the top
// layer's in 4 and 5.
struct WorkingFormula {
  std::int32_t ids[4][6];
  double amounts[4][6];
  int counts[4];
  WorkingFormula();  // every id -1, amounts and counts 0
  void Clear();
  void ClearGroup(int group);
  // `id` at `amount` as the group's only colorant; the group left empty when id < 0.
  void PutOnly(int group, int id, double amount);
  engine::GroupedFormula View() const;
  double Sum(int group) const;
  double Total() const;  // the sum of all four groups
};

// Every slot empty: id -1, layer and class 0, amount 0.
void ClearSlots(core::SlotFormula& f);

// L*a*b* of one curve (illuminant and observer 99), and the ΔE*ab of two such values.
void LabOf(const core::Spectrum31& curve, double lab[3]);
double DeltaEOf(const double a[3], const double b[3]);
// ΔE*ab of `prediction` to `target_lab` at each of the first `geometries` angles, into
// `de`; with `delta`, also the L*, a*, b* differences there, ΔE*ab fourth.
void CompareToTarget(const core::AngleSpectra& prediction, const double target_lab[10][3], int geometries,
                     double de[10], double (*delta)[4] = nullptr);

// The target of `work` for geometries 0..geometries-1 as a thread matches it: every value
// at or below 0 raised to 0.0001, on `target` (the work's table is not touched), and its
// L*a*b* per geometry.
void PrepareTargetCopy(int work, int geometries, core::AngleSpectra& target, double lab[10][3]);

// L*a*b* of a linked work's target per geometry: from its spectrum, or from its stored
// colour values when `from_colour_values` and the spectrum is missing (first value 0).
void LinkedTargetLab(int linked, int geometries, bool from_colour_values, double lab[10][3]);

// One job as a thread prepared it.
struct FormulationJob {
  ThreadKind kind = ThreadKind::Joint;
  int work = 0;
  double total = 100.0;            // FormulaTotal of the first layer; 0 reads as 100
  core::AngleSpectra target{};     // floored copy
  core::AngleSpectra substrate{};  // stored substrate, or the calibration mean when empty
  double target_lab[10][3] = {};
  int linked = -1;                     // joint and solid threads only (LinkedWork)
  core::AngleSpectra linked_target{};  // floored copy of the linked work's target
  double linked_lab[10][3] = {};
  int geometries = 0;         // MeasureConditions, at most 10
  int bands = 31;             // bands of a curve in use
  int evaluation_bands = 31;  // bands the objectives loop over
  std::stop_token stop;
  FormulationPool* pool = nullptr;
};

// Prepares `work` for a thread of `kind`: total, floored target copy and its L*a*b*, the
// substrate, and the linked target for the joint and solid threads.
FormulationJob PrepareFormulationJob(ThreadKind kind, int work);

// A stage's GeometryMask: 1 for the angles first..last (counted from 1) the job measures,
// 0 for every other of the ten.
std::array<int, 10> GeometryMask(const FormulationJob& job, int first, int last);

// The stop rule: checked between evaluations.
inline bool StopRequested(const FormulationJob& job) { return job.stop.stop_requested(); }

// The may-use (state 1) and must-use (state 2) colorants of one kind and layer, ascending.
struct ColorantLists {
  int may[100] = {};
  int may_count = 0;
  int must[100] = {};
  int must_count = 0;
  int per_formula = 0;  // the job's per-formula count of the kind and layer
  int free_slots = 0;   // per_formula - must_count (negative when the job was not checked)
};

// `kind` 0 absorption .. 3 flop control; `layer` 0 base (or only), 1 top.
ColorantLists BuildColorantLists(int work, int kind, int layer = 0);

// C(n, r) in 64 bits, the multiplicative form (every division exact); 0 when r < 0 or r > n.
long long CombinationCount(int n, int r);

// The r-element subsets of n list positions in lexicographic order, produced one by one.
class CombinationCursor {
 public:
  CombinationCursor(int n, int r);  // no combination when r < 0 or r > n; one when r = 0
  bool Valid() const { return valid_; }
  int Size() const { return r_; }
  int Position(int i) const { return positions_[i]; }
  // The next combination; false (and no longer valid) after the last.
  bool Next();
  // The must-use ids followed by the may-use ids at the chosen positions; returns the count.
  int Fill(const ColorantLists& lists, std::int32_t* ids) const;
  int Fill(const ColorantLists& lists, std::int16_t* ids) const;

 private:
  int n_ = 0, r_ = 0;
  int positions_[100] = {};
  bool valid_ = false;
};

// The count check of a job for a thread of `kind`: a reason the user reads when the job
// cannot run (too many must-use colorants for a kind's count, counts beyond the formula's
// groups, more than kMaxCombinations of one kind), nothing when it can.
inline constexpr long long kMaxCombinations = 3000;
std::optional<std::string> CountRefusal(ThreadKind kind, int work);
// The same, writing CalcStatus -2 and the reason when refused; true when the job may run.
bool AcceptCounts(ThreadKind kind, int work);

// Exchange sort by ascending `score`: j is exchanged with i (i before j) only when strictly
// smaller, so equal scores never trade places by the comparison itself.
template <typename T>
void ExchangeSort(T* entries, int n) {
  for (int i = 0; i + 1 < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (entries[j].score < entries[i].score) std::swap(entries[i], entries[j]);
}

// The ranked pool of a stage: at most `capacity` entries, each with a `score` (double), in
// ascending order after every insertion. Storage is reserved up front.
inline constexpr int kMaxPoolCapacity = 200;

template <typename Entry>
class CandidatePool {
 public:
  explicit CandidatePool(int capacity) : capacity_(std::clamp(capacity, 0, kMaxPoolCapacity)) {
    entries_.reserve(capacity_);
  }
  void Clear() { entries_.clear(); }
  // Keeps `e` while there is room, or in place of the last entry when strictly better.
  bool Offer(const Entry& e) {
    const int n = Size();
    if (n < capacity_) {
      entries_.push_back(e);
    } else if (n > 0 && e.score < entries_[n - 1].score) {
      entries_[n - 1] = e;
    } else {
      return false;
    }
    ExchangeSort(entries_.data(), Size());
    return true;
  }
  int Size() const { return static_cast<int>(entries_.size()); }
  int Capacity() const { return capacity_; }
  const Entry& operator[](int i) const { return entries_[i]; }
  Entry& operator[](int i) { return entries_[i]; }
  const Entry* begin() const { return entries_.data(); }
  const Entry* end() const { return entries_.data() + entries_.size(); }

 private:
  int capacity_;
  std::vector<Entry> entries_;
};

// Switches core::TextureKind off for the leading stages: reads it once when made, and
// writes the value read back on Restore() and on every exit.
class ScopedTextureKind {
 public:
  ScopedTextureKind();
  ~ScopedTextureKind();
  void Off();
  void Restore();
  ScopedTextureKind(const ScopedTextureKind&) = delete;
  ScopedTextureKind& operator=(const ScopedTextureKind&) = delete;

 private:
  std::int32_t saved_;
};

// Progress: the formula being worked on, and one combination of stage slot `slot`.
void ShowFormula(const WorkingFormula& f);
void ShowSlotFormula(const core::SlotFormula& f);
void CountCombination(int slot);
void SetCalcStage(int stage);
// CalcStatus 1, a thread's first store; and -1, its last on a stop.
void BeginFormulation();
void EndStopped();

// The progress of a stage's evaluations, given to the evaluation helpers below: called once for
// every optimisation as it ends, not when its batch is taken over, so the progress display
// moves with the work. Calls are made one at a time (the formula shown is one whole formula),
// never for an evaluation a stop cut short. It shows and counts only: what a stage keeps
// comes from `commit`, in batch order.
struct NoProgress {
  template <typename Item>
  void operator()(const Item&) const {}
};
std::mutex& ProgressLock();

template <typename Progress, typename Item>
void ReportFinished(Progress& progress, const Item& item) {
  if constexpr (!std::is_same_v<Progress, NoProgress>) {
    std::lock_guard<std::mutex> lock(ProgressLock());
    progress(item);
  }
}

// Evaluates every item of `batch` on the job's pool with `evaluate(item)`, then hands them
// to `commit(item)` in batch order, so the result is that of one thread. `progress(item)` as
// each evaluation ends (NoProgress above). False when a stop was requested; the batch is then
// dropped. Clears the batch.
template <typename Item, typename Evaluate, typename Commit, typename Progress = NoProgress>
bool EvaluateInOrder(std::stop_token stop, FormulationPool* pool, std::vector<Item>& batch, Evaluate evaluate,
                     Commit commit, Progress progress = {}) {
  if (stop.stop_requested()) return false;
  auto task = [&](std::size_t i) {
    core::ScopedSearchStop installed(stop);
    if (stop.stop_requested()) return;
    evaluate(batch[i]);
    if (!stop.stop_requested()) ReportFinished(progress, batch[i]);
  };
  if (pool != nullptr) {
    pool->ForEach(batch.size(), task);
  } else {
    for (std::size_t i = 0; i < batch.size(); ++i) task(i);
  }
  if (stop.stop_requested()) return false;
  for (Item& item : batch) commit(item);
  batch.clear();
  return true;
}

// Evaluates the items of `batch` as one thread does one after another when each item starts
// a value where the one before left it (`evaluate(item, value)` starts the item from `value`
// and leaves there where the item ends), then hands them to `commit(item)` in batch order.
// `carried` starts the first item and holds where the last one ended.
//
// The items run side by side on the pool in rounds, each item of a round from the value the
// last taken item left. An item is taken when the value it was evaluated from is, bit for bit,
// the one the item before it left; an evaluation from another value is kept for the case that
// the value comes back to it, and the item is evaluated again from the value it gets. So every
// item taken started from the value one thread would have given it, and the result is that of
// one thread. A round takes as many items as the pool has threads after an item that left the
// value as it found it, and one item after an item that moved it: where the value moves at
// every item, nothing is evaluated twice. `progress(item)` as each item is taken: an
// evaluation from a value that did not hold is not one of the thread's optimisations.
// False when a stop was requested; the batch is then dropped. Clears the batch.
template <typename Item, typename Evaluate, typename Commit, typename Progress = NoProgress>
bool EvaluateCarried(std::stop_token stop, FormulationPool* pool, std::vector<Item>& batch, double& carried,
                     Evaluate evaluate, Commit commit, Progress progress = {}) {
  if (stop.stop_requested()) return false;
  struct Evaluated {
    bool done = false;
    double start = 0.0, end = 0.0;
    Item item{};
  };
  auto same = [](double a, double b) { return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b); };
  const std::size_t threads = pool != nullptr ? static_cast<std::size_t>(pool->Threads()) : 1;
  std::vector<Evaluated> evaluated(batch.size());
  std::vector<std::size_t> round;
  bool unmoved = false;  // the last item taken left the value as it found it
  for (std::size_t taken = 0; taken < batch.size();) {
    const double start = carried;
    round.clear();
    for (std::size_t i = taken; i < std::min(taken + (unmoved ? threads : 1), batch.size()); ++i)
      if (!evaluated[i].done || !same(evaluated[i].start, start)) round.push_back(i);
    auto task = [&](std::size_t k) {
      core::ScopedSearchStop installed(stop);
      if (stop.stop_requested()) return;
      Evaluated& e = evaluated[round[k]];
      e.item = batch[round[k]];
      e.start = e.end = start;
      evaluate(e.item, e.end);
      e.done = true;
    };
    if (pool != nullptr && round.size() > 1) {
      pool->ForEach(round.size(), task);
    } else {
      for (std::size_t k = 0; k < round.size(); ++k) task(k);
    }
    if (stop.stop_requested()) return false;
    for (; taken < batch.size() && evaluated[taken].done && same(evaluated[taken].start, carried); ++taken) {
      Evaluated& e = evaluated[taken];
      batch[taken] = std::move(e.item);
      unmoved = same(e.end, carried);
      carried = e.end;
      ReportFinished(progress, batch[taken]);
    }
  }
  for (Item& item : batch) commit(item);
  batch.clear();
  return true;
}

template <typename Item, typename Evaluate, typename Commit, typename Progress = NoProgress>
bool EvaluateInOrder(const FormulationJob& job, std::vector<Item>& batch, Evaluate evaluate, Commit commit,
                     Progress progress = {}) {
  return EvaluateInOrder(job.stop, job.pool, batch, evaluate, commit, progress);
}

// The pool for a thread: one thread while the reference correction is on (its weighing
// writes a shared table), else `threads` (0 the machine).
int PoolThreads(int threads);

// Called on the worker after each combination or formula is taken over, with the number
// taken so far.
using EvaluationObserver = std::function<void(long long)>;

// The colorant that stands for a layer's effects in the absorption stages.
struct EffectRepresentative {
  int kind = -1;  // core::kMetallic or core::kPearl; -1 none
  int id = -1;
};

// The standard metallic when it names a colorant slot, else -1.
int StandardMetallic();
// The standard metallic when it is one of the `n` ids, else the first of them; -1 when n is 0.
int StandardOrFirst(const int* ids, int n);
// Of the `n` ids, the one whose reference curve (`curves[id][1][1]`: second level, second
// geometry) is nearest in hue to `target_lab` (ΔE*ab² - ΔL*² - ΔC*², lightness cancelling);
// the first of equal ones, -1 when n is 0.
int NearestInHue(const double target_lab[3], const int* ids, int n,
                 const core::AngleSpectra (&curves)[core::kColorantSlots][3]);

// Adds to `score` the appearance terms of a combination step under core::TextureKind where
// the target of `work` has their data: the image-band term (modes 1 and 2), then the texture
// term (modes 2 and 3), each predicted over the work's stored substrate at the third
// geometry. Thread-safe.
void AddStageAppearanceTerms(int work, const engine::GroupedFormula& view, double& score);
// The same terms on their own, summed from 0.
double StageAppearanceTerms(int work, const engine::GroupedFormula& view);

}  // namespace calc
