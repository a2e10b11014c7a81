/*
 * Turns a set of colorant amounts into one number that a search can minimise, and corrects amounts
 * that fall below their colorants' minimum. A search first prepares its target from the work
 * table, then scores each trial through a predictor: reflectance gives the colour term, and image
 * bands and texture give the appearance term. Trials already scored can be answered from a small
 * ring of recent results while a prediction-reuse scope is open on the thread. The run wrappers
 * open that scope, search once, apply the minimum rule and search again. Prediction counts are
 * kept per thread and summed on request.
 */
#include "engine/optimise/amount_search_support.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "engine/optics/band_kernels.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"

namespace engine {

namespace {

// Brings a negative atan2 angle into the range from 0 to a full turn.
constexpr double kTwoPi = 6.2831852;

// Each thread counts in its own word, which only it writes, so that counting costs no
// exchange between the threads; the words are listed for the total over the threads.
struct PredictionCounts {
  // Guards the list and the ended total; the counts themselves are atomics and are read while
  // their threads go on writing.
  std::mutex mutex;
  std::vector<const std::atomic<std::int64_t>*> live;
  std::int64_t ended = 0;  // of the threads that ended
};
PredictionCounts& AllCounts() {
  static PredictionCounts* counts = new PredictionCounts;  // outlives every thread's count
  return *counts;
}
struct ThreadPredictions {
  std::atomic<std::int64_t> count{0};
  // Registers the address of this thread's count, so the object must stay where it is until its
  // destructor takes the address out again.
  ThreadPredictions() {
    PredictionCounts& all = AllCounts();
    const std::lock_guard lock(all.mutex);
    all.live.push_back(&count);
  }
  // Adding the count to the ended total and removing its address happen under one lock, so a
  // concurrent total sees this thread exactly once and never follows a pointer to a finished
  // thread's storage.
  ~ThreadPredictions() {
    PredictionCounts& all = AllCounts();
    const std::lock_guard lock(all.mutex);
    all.ended += count.load(std::memory_order_relaxed);
    all.live.erase(std::find(all.live.begin(), all.live.end(), &count));
  }
  // A separate load and store is enough only because the owning thread is the sole writer; a
  // second writer could lose counts. Relaxed order suffices, as no other data is published through
  // the count.
  void Add() { count.store(count.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed); }
};
thread_local ThreadPredictions score_predictions;

// The upper limit matches the ten-entry geometry arrays used here, so loops over this count stay
// inside them.
int GeometryCount() { return std::clamp<int>(core::MeasureConditions.GeometryCount, 0, 10); }

bool ValidWork(int w) { return w >= 0 && w < core::kWorkCount; }

// The colour term of one prediction against one work's target.
double ColourTerm(const SearchTarget& t, const double lab[10][3], const core::AngleSpectra& target_spectra,
                  const FormulaObjectiveTarget* prepared, const core::AngleSpectra& prediction, double delta_e[10]) {
  // All ten entries are cleared, not only the measured ones, because the whole array is copied for
  // the objective further down.
  for (int g = 0; g < 10; ++g) delta_e[g] = 0.0;
  if (detail::BandLaneForms() && t.geometries > 0) {
    // Every geometry at once in the program's form: the same values to the bit.
    core::ColourTriple xyz[10], plab[10];
    core::SpectraToXYZLab(prediction[0].data(), prediction[0].size(), prediction[0].size(),
                          static_cast<std::size_t>(t.geometries), xyz, plab, core::kIlluminantCurrent,
                          core::kObserverCurrent);
    for (int g = 0; g < t.geometries; ++g) delta_e[g] = core::DeltaEab(plab[g], {lab[g][0], lab[g][1], lab[g][2]});
  } else {
    for (int g = 0; g < t.geometries; ++g) {
      core::ColourTriple xyz{}, plab{};
      core::SpectrumToXYZ(prediction[g], xyz, core::kIlluminantCurrent, core::kObserverCurrent);
      core::XYZToLab(xyz, plab, core::kIlluminantCurrent, core::kObserverCurrent);
      delta_e[g] = core::DeltaEab(plab, {lab[g][0], lab[g][1], lab[g][2]});
    }
  }
  // The target spectra do not carry the colour offsets, so the spectral objective cannot judge a
  // shifted target. The plain mean of the differences to the shifted L*a*b* is used instead: 1.0,
  // 2.0 and 3.0 over three geometries give 2.0. Without geometries the early return avoids 0/0.
  if (t.shifted) {
    if (t.geometries == 0) return 0.0;
    double s = 0.0;
    for (int g = 0; g < t.geometries; ++g) s += delta_e[g];
    return s / t.geometries;
  }
  // The objective may put its own differences into the array it is given.
  double d[10];
  std::copy(delta_e, delta_e + 10, d);
  // The prepared form takes the target's terms as formed once for the search; the other call gets
  // only the spectra.
  if (prepared) return FormulaObjective(d, target_spectra, *prepared, prediction);
  return FormulaObjective(d, target_spectra, prediction);
}

}  // namespace

int FormulaArgs::Count(int cls) const { return std::clamp(counts[cls], 0, kClassSlots[cls]); }

// Link 1 points to the next work and link 2 to the one before. Job 0 with link 2 would lead to -1
// and so counts as unlinked, as does a link past the last work.
int LinkedWork(int job) {
  if (!ValidWork(job)) return -1;
  const int link = core::WorkTable[job].DualCondition;
  const int w = link == 1 ? job + 1 : link == 2 ? job - 1 : -1;
  return ValidWork(w) ? w : -1;
}

void TargetLabOfWork(int work, int geometries, double lab[10][3], bool* shifted, int offsets_work) {
  const core::WorkRecord& w = core::WorkTable[work];
  // The first band of the first geometry decides for every geometry; spectra and colour values are
  // not mixed within one work.
  const bool spectral = w.TargetSpectra[0][0] != 0.0;
  // An index outside the work table, the default -1 included, falls back to the work's own
  // tolerances.
  const core::ToleranceRecord& tol = core::WorkTable[ValidWork(offsets_work) ? offsets_work : work].Tolerance;
  for (int g = 0; g < geometries; ++g) {
    core::ColourTriple xyz{}, l{};
    if (spectral) {
      core::SpectrumToXYZ(w.TargetSpectra[g], xyz, core::kIlluminantCurrent, core::kObserverCurrent);
    } else {
      xyz = {core::WorkTable[work].TargetColourValues[g][0], core::WorkTable[work].TargetColourValues[g][1],
             core::WorkTable[work].TargetColourValues[g][2]};
    }
    core::XYZToLab(xyz, l, core::kIlluminantCurrent, core::kObserverCurrent);
    // The hue comes from the unshifted target. For a neutral colour with a = b = 0 the angle is 0,
    // so a chroma offset then moves along +a.
    double h = std::atan2(l[2], l[1]);
    if (h < 0.0) h += kTwoPi;
    // The chroma and hue offsets turn with the target's hue, so a chroma offset moves the colour
    // along its own hue and a hue offset across it, whatever the hue; every search aims at this
    // same shifted target.
    const double dl = tol.OffsetL[g], da = tol.OffsetA[g], db = tol.OffsetB[g];
    const double dc = tol.OffsetC[g], dh = tol.OffsetH[g];
    const double sl = dl;
    // Turns the offsets by the hue angle. At a hue of 90 degrees a chroma offset of 2 adds about 0
    // to a and 2 to b, while a hue offset of 1 adds about -1 to a and 0 to b.
    const double sa = da + dc * std::cos(h) - dh * std::sin(h);
    const double sb = db + dc * std::sin(h) + dh * std::cos(h);
    // The flag is only ever set here, never cleared, so one flag can gather the shifts of two
    // works.
    if (sl != 0.0 || sa != 0.0 || sb != 0.0) *shifted = true;
    lab[g][0] = l[0] + sl;
    lab[g][1] = l[1] + sa;
    lab[g][2] = l[2] + sb;
  }
}

// The job is clamped first, and the link is then looked up from the clamped index, so both refer
// to the same record. Both works add to one shifted flag: an offset on either makes both colour
// terms use the mean difference.
SearchTarget PrepareSearchTarget(int job) {
  SearchTarget t;
  t.job = std::clamp(job, 0, core::kWorkCount - 1);
  t.geometries = GeometryCount();
  TargetLabOfWork(t.job, t.geometries, t.lab, &t.shifted);
  t.linked = LinkedWork(t.job);
  if (t.linked >= 0) TargetLabOfWork(t.linked, t.geometries, t.second_lab, &t.shifted);
  PrepareFormulaObjectiveTarget(core::WorkTable[t.job].TargetSpectra, t.objective[0]);
  if (t.linked >= 0) PrepareFormulaObjectiveTarget(core::WorkTable[t.linked].TargetSpectra, t.objective[1]);
  // Marks the objective terms as usable; whether a score takes them also depends on an open reuse
  // scope.
  t.prepared = true;
  return t;
}

// A kind outside 1 to 3 keeps the defaults, colour 1 and appearance 0. Otherwise p0 = 0 weighs
// both halves at 0.5, p0 = 60 gives 0.8 to 0.2, and p0 = 100 leaves colour alone.
AppearanceWeights AppearanceWeightsOf(int texture_kind, unsigned p0, unsigned p8, unsigned p9, int trial_index) {
  AppearanceWeights w;
  if (texture_kind >= 1 && texture_kind <= 3) {
    w.colour = (p0 + 100.0) / 200.0;
    w.appearance = 1.0 - w.colour;
    if (texture_kind == 1) {
      w.image = 1.0;
    } else if (texture_kind == 3) {
      w.texture = 1.0;
    } else if (p8 + p9 == 0) {
      w.image = w.texture = 0.5;
    } else {
      // The two bytes share the appearance in proportion: 30 and 10 give 0.75 and 0.25. Both zero
      // is caught above, where the division would be 0/0.
      w.image = static_cast<double>(p8) / (p8 + p9);
      w.texture = static_cast<double>(p9) / (p8 + p9);
    }
  }
  // Steps -1 to 1 give 1.5, step 2 gives 1.8 and step 3 gives 2.0; everything else gives 2.2,
  // including steps below -1.
  w.multiplier = trial_index >= -1 && trial_index <= 1 ? 1.5 : trial_index == 2 ? 1.8 : trial_index == 3 ? 2.0 : 2.2;
  return w;
}

AppearanceWeights AppearanceWeightsFor(int job) {
  const core::WorkRecord& w = core::WorkTable[std::clamp(job, 0, core::kWorkCount - 1)];
  const std::uint8_t* p = w.PriorityIntensities;
  return AppearanceWeightsOf(core::TextureKind, p[0], p[8], p[9], core::CurrentHistoryStep);
}

void GroupedPredictor::Reflectance(const core::AngleSpectra& substrate, core::AngleSpectra& out) const {
  SimulateFormulaReflectance(formula_, out, substrate);
}
void GroupedPredictor::ImageBands(ImageBandValues& out, const double* substrate) const {
  PredictImageBands(formula_, out, substrate);
}
void GroupedPredictor::Texture(core::TextureValues& out, const double* substrate) const {
  PredictTexture(formula_, out, substrate);
}

core::SlotModel SlotModelOf(int coat_type) { return core::CoatLayoutOf(coat_type).slot_model; }

// Reads the formula through the pointers given at construction, so amounts changed between two
// scores are seen without a new predictor, and the arrays must outlive it.
void SlotPredictor::Reflectance(const core::AngleSpectra& substrate, core::AngleSpectra& out) const {
  if (three_coat_)
    SimulateSlotsReflectanceThreeCoat(ids_, amounts_, layers_, classes_, out, substrate);
  else
    SimulateSlotsReflectance(ids_, amounts_, layers_, classes_, out, substrate);
}
void SlotPredictor::ImageBands(ImageBandValues& out, const double* substrate) const {
  PredictImageBandsSlots(ids_, amounts_, layers_, classes_, out, substrate);
}
void SlotPredictor::Texture(core::TextureValues& out, const double* substrate) const {
  PredictTextureSlots(ids_, amounts_, layers_, classes_, out, substrate);
}

// Leaves the last prediction and its differences in the result along with the score, which is why
// one output object serves both the search and the progress display.
void ScoreFormula(const FormulaPredictor& formula, const SearchTarget& t, const AppearanceWeights& weights,
                  int score_kind, AmountScore* out) {
  const core::WorkRecord& job = core::WorkTable[t.job];
  out->predictions = 0;
  formula.Reflectance(job.SubstrateSpectra, out->prediction);
  ++out->predictions;
  score_predictions.Add();
  // Outside a reuse scope the prepared terms are passed over and the objective works from the
  // target spectra.
  const bool prepared = t.prepared && detail::PredictionReuseStamp() != 0;
  double c =
      ColourTerm(t, t.lab, job.TargetSpectra, prepared ? &t.objective[0] : nullptr, out->prediction, out->delta_e);
  // The linked prediction overwrites the job's prediction and differences in the result, so the
  // job's colour term must already be formed. The two terms count equally: 1.2 and 2.0 give 1.6.
  if (t.linked >= 0) {
    const core::WorkRecord& linked = core::WorkTable[t.linked];
    formula.Reflectance(linked.SubstrateSpectra, out->prediction);
    ++out->predictions;
    score_predictions.Add();
    c = (c + ColourTerm(t, t.second_lab, linked.TargetSpectra, prepared ? &t.objective[1] : nullptr, out->prediction,
                        out->delta_e)) /
        2.0;
  }
  out->colour = c;
  const int kind = core::TextureKind;
  double image = 0.0, texture = 0.0;
  // Image and texture predictions are skipped when they could not change the score. With a link,
  // this part still judges the job's own work alone.
  if (score_kind != kScoreColour && weights.appearance != 0.0) {
    const double* substrate = job.SubstrateSpectra[2].data();
    if ((kind == 1 || kind == 2) && weights.image != 0.0) {
      ImageBandValues bands{};
      formula.ImageBands(bands, substrate);
      image = ImageBandDifference(job.ImageStats.Rows, bands);
    }
    // A first texture value of 0 counts as no measurement, and the texture term then stays 0.
    if ((kind == 2 || kind == 3) && job.TextureValues[0] != 0.0f && weights.texture != 0.0) {
      core::TextureValues predicted{}, measured{};
      formula.Texture(predicted, substrate);
      std::copy(std::begin(job.TextureValues), std::end(job.TextureValues), measured.begin());
      texture = TextureValuesDistance(measured, predicted);
    }
  }
  // For example, image 2.0 and texture 4.0 at weights 0.5 each give 3.0; with an appearance weight
  // of 0.2 and a multiplier of 1.5 the term is 0.9.
  const double appearance =
      (image * weights.image + texture * weights.texture) * weights.appearance * weights.multiplier;
  switch (score_kind) {
    // The score carries the colour weight even when colour is scored alone, while the colour field
    // holds the unweighted term.
    case kScoreColour:
      out->score = c * weights.colour;
      break;
    case kScoreAppearance:
      out->score = appearance;
      break;
    default:
      out->score = c * weights.colour + appearance;
      break;
  }
  // A prediction the models cannot make (a formula of nothing, for one) must lose every
  // comparison instead of stopping the search.
  if (!std::isfinite(out->score)) out->score = kUnusableScore;
  // Tested apart from the score, because an appearance-only score can be finite while the colour
  // term is not.
  if (!std::isfinite(out->colour)) out->colour = kUnusableScore;
}

namespace {

// Four chains over every fourth amount, merged at the end, so that the multiplications do not
// wait on one another; the hash only passes over entries, which the amounts' bits decide.
std::uint64_t AmountsHash(const double* amounts, int count) {
  std::uint64_t h[4] = {1469598103934665603ULL, 1469598103934665603ULL ^ 1, 1469598103934665603ULL ^ 2,
                        1469598103934665603ULL ^ 3};
  for (int i = 0; i < count; ++i) {
    std::uint64_t bits;
    // Hashing the bits keeps 0 and -0 apart, in agreement with the byte comparison that confirms a
    // hit.
    std::memcpy(&bits, &amounts[i], sizeof bits);
    h[i & 3] = (h[i & 3] ^ bits) * 1099511628211ULL;
  }
  // The chains are merged in a fixed order with a multiplier between them, so swapping the
  // contents of two chains generally changes the hash.
  return ((h[0] * 31 + h[1]) * 31 + h[2]) * 31 + h[3];
}

}  // namespace

// The count limit also protects the fixed amounts array of an entry, which the private overloads
// fill without checking again.
bool RecentScores::Kept(int count) { return detail::PredictionReuseStamp() != 0 && count <= kAmounts; }

std::uint64_t RecentScores::Hash(const double* amounts, int count) { return AmountsHash(amounts, count); }

const AmountScore* RecentScores::Find(const double* amounts, int count, int score_kind) const {
  return Kept(count) ? Find(amounts, count, score_kind, Hash(amounts, count)) : nullptr;
}

const AmountScore* RecentScores::Find(const double* amounts, int count, int score_kind, std::uint64_t hash) const {
  if (!entries_) return nullptr;
  for (int k = 0; k < kKept; ++k) {
    // The used flag is needed because the hash array starts at zero, and a real hash of 0 would
    // otherwise match an entry that was never filled. Equal hashes alone are no hit; the count,
    // the score kind and the amounts are compared next.
    if (hashes_[k] != hash || !used_[k]) continue;
    const Entry& e = entries_[k];
    if (e.count != count || e.score_kind != score_kind) continue;
    // Bit for bit: -0 and 0 are different amounts to this comparison, NaN equals itself.
    if (std::memcmp(e.amounts, amounts, sizeof(double) * static_cast<std::size_t>(count)) == 0) return &e.score;
  }
  return nullptr;
}

AmountScore* RecentScores::Claim(const double* amounts, int count, int score_kind) {
  return Kept(count) ? Claim(amounts, count, score_kind, Hash(amounts, count)) : nullptr;
}

AmountScore* RecentScores::Claim(const double* amounts, int count, int score_kind, std::uint64_t hash) {
  if (!entries_) entries_ = std::make_unique<Entry[]>(kKept);
  const int k = next_;
  // The entries form a ring: after 63 comes 0, so the entry taken is the oldest one.
  next_ = (next_ + 1) % kKept;
  Entry& e = entries_[k];
  used_[k] = true;
  // The entry is findable from here on although its score still belongs to earlier amounts. The
  // caller has to write the score before the next look-up, or a stale one could be returned.
  hashes_[k] = hash;
  e.count = count;
  e.score_kind = score_kind;
  std::memcpy(e.amounts, amounts, sizeof(double) * static_cast<std::size_t>(count));
  return &e.score;
}

std::int64_t ScorePredictionCount() { return score_predictions.count.load(std::memory_order_relaxed); }

// The lock keeps threads from joining or leaving during the sum. Running threads may still count
// on, so the total is a snapshot.
std::int64_t ScorePredictionCountAllThreads() {
  PredictionCounts& all = AllCounts();
  const std::lock_guard lock(all.mutex);
  std::int64_t total = all.ended;
  for (const std::atomic<std::int64_t>* count : all.live) total += count->load(std::memory_order_relaxed);
  return total;
}

void NoteSearchPrediction() { score_predictions.Add(); }

void PublishLivePrediction(const AmountScore& score) {
  PublishLivePrediction(score, core::MeasureConditions.BandCount);
}
void PublishLivePrediction(const AmountScore& score, int bands) {
  // The geometry count is read from the current measuring conditions, not from the target that the
  // score was made for.
  core::WriteLivePrediction(score.prediction, score.delta_e, GeometryCount(), bands);
}

// With a ratio of 50 an amount of 10 weighs 20. A ratio of 0 or an id outside the table leaves the
// amount as it is, which also avoids dividing by zero.
double WeightedAmount(int category, int id, double amount, bool weighted) {
  if (!weighted || id < 0 || id >= core::kColorantSlots) return amount;
  const double ratio = core::ContentsRatioTable[category][id];
  return ratio != 0.0 ? amount * 100.0 / ratio : amount;
}

// ---- Minimum-amount rule ----

namespace {

// An empty slot or an id outside the table yields 0, which the rules below treat as having no
// minimum.
double MinimumOf(int category, int id) {
  return id >= 0 && id < core::kColorantSlots ? core::MinimumAmountTable[category][id] : 0.0;
}

}  // namespace

// Works in three passes: flag the amounts that are too low, raise them while summing, then scale
// the rest. With amounts 1, 59 and 40 and a minimum of 3 for the first, the excess is 2 and the
// free sum 99, so the others are multiplied by 97/99 and the total stays 100. The covered ranges
// must not overlap, or a slot would be summed and scaled twice.
bool ApplyMinimumAmountRule(const FormulaArgs& f, std::span<const CoveredRange> covered, double* total) {
  bool flagged[kClassCount][6] = {};
  double minimum[kClassCount][6] = {};
  for (const CoveredRange& r : covered) {
    // The range is clipped to the slots of its class, so a range reaching too far touches nothing
    // outside the arrays.
    for (int s = std::max(r.first, 0); s <= std::min(r.last, kClassSlots[r.cls] - 1); ++s) {
      const int id = f.ids[r.cls][s];
      if (id == -1) continue;
      const double m = MinimumOf(r.cls, id);
      minimum[r.cls][s] = m;
      // An amount exactly at its minimum is not flagged and remains free to be scaled.
      flagged[r.cls][s] = m != 0.0 && m > f.amounts[r.cls][s];
    }
  }
  if (*total == 0.0) *total = 100.0;
  double before = 0.0, after = 0.0, free = 0.0;
  for (const CoveredRange& r : covered) {
    for (int s = std::max(r.first, 0); s <= std::min(r.last, kClassSlots[r.cls] - 1); ++s) {
      if (f.ids[r.cls][s] == -1) continue;
      double& a = f.amounts[r.cls][s];
      before += a;
      // Written before it is known whether the free amounts can pay, so a failing call leaves the
      // raised values in place.
      if (flagged[r.cls][s]) a = minimum[r.cls][s];
      after += a;
      if (!flagged[r.cls][s]) free += a;
    }
  }
  const double excess = after - before;
  // An excess equal to the free sum still passes; the factor is then 0 and every free amount
  // becomes 0.
  if (excess > free) return false;
  const double factor = free != 0.0 ? (free - excess) / free : 1.0;
  for (const CoveredRange& r : covered) {
    for (int s = std::max(r.first, 0); s <= std::min(r.last, kClassSlots[r.cls] - 1); ++s) {
      if (f.ids[r.cls][s] != -1 && !flagged[r.cls][s]) f.amounts[r.cls][s] *= factor;
    }
  }
  return true;
}

void RunWithMinimumAmountRule(const FormulaArgs& formula, std::span<const CoveredRange> covered, double total,
                              const AmountSearchRun& search) {
  // Held across both runs, so the second run can use what was kept in the first.
  const PredictionReuseScope reuse;
  search(total, 0);
  // Checked before the rule, so that after a stop the amounts remain as the first run left them.
  if (core::SearchStopRequested()) return;
  if (!ApplyMinimumAmountRule(formula, covered, &total)) return;
  // The rule may have replaced a total of 0 by 100, so this run can receive another total than the
  // first.
  search(total, 1);
}

bool ApplySlotMinimumAmountRule(const std::int16_t ids[15], const std::uint8_t layers[15],
                                const std::uint8_t classes[15], double amounts[15], double* total) {
  for (int layer = 0; layer < 2; ++layer) {
    // Slots are chosen by excluding the other layer's byte, so a slot whose byte is neither 0 nor
    // 1 takes part in both passes.
    const std::uint8_t other = layer == 0 ? 1 : 0;
    double before = 0.0, raised = 0.0, free = 0.0;
    // Sums and flags start afresh for each layer, since each layer pays for its own raises.
    bool flagged[15] = {};
    for (int s = 0; s < 15; ++s) {
      if (ids[s] == -1 || layers[s] == other) continue;
      before += amounts[s];
      if (classes[s] > 3) continue;
      const double m = MinimumOf(classes[s], ids[s]);
      if (m != 0.0 && m > amounts[s]) {
        amounts[s] = m;
        raised += m;
        flagged[s] = true;
      } else {
        free += amounts[s];
      }
    }
    if (*total == 0.0) *total = 100.0;
    // When the second layer fails, the first has already been raised and scaled and stays that
    // way.
    if (raised - before > free) return false;
    // The layer's own factor is 0/0 when nothing is free; its slots then stay as they are.
    const double denominator = 2.0 * free + raised - before;
    const double factor = free != 0.0 && denominator != 0.0 ? free / denominator : 1.0;
    for (int s = 0; s < 15; ++s) {
      // Raised slots are left out of the scaling, which would otherwise move them off the minimum
      // just set.
      if (ids[s] == -1 || layers[s] == other || flagged[s]) continue;
      amounts[s] *= factor;
    }
  }
  return true;
}

void RunSlotWithMinimumAmountRule(const std::int16_t ids[15], const std::uint8_t layers[15],
                                  const std::uint8_t classes[15], double amounts[15], double total,
                                  const AmountSearchRun& search) {
  // Same sequence as the grouped wrapper: one reuse scope spans both runs, and the second run
  // follows only if no stop was requested and both layers could be served.
  const PredictionReuseScope reuse;
  search(total, 0);
  if (core::SearchStopRequested()) return;
  if (!ApplySlotMinimumAmountRule(ids, layers, classes, amounts, &total)) return;
  search(total, 1);
}

}  // namespace engine
