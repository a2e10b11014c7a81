#pragma once
// What the amount searches share: the step sizes, the prepared target of one search, the
// appearance weights, the score of a set of amounts and the minimum-amount rule that the
// optimiser entries wrap around every search.
//
// The searches take the target the caller prepared in the work table: nothing here reads
// a file. The colour offsets come from the work's in-memory tolerance record.

#include <cstdint>
#include <functional>
#include <memory>
#include <span>

#include "core/data/spectra.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/texture_values.h"
#include "engine/optics/grouped_formula.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/texture/image_band_values.h"

namespace engine {

// The amount steps of every coordinate search, in the order they are tried (percent).
inline constexpr double kStepSizes[8] = {-0.1, -0.05, -0.02, -0.005, 0.1, 0.05, 0.02, 0.005};
inline constexpr double kStopScore = 0.1;  // a sweep starts only while the best score is at least this

// Colorant classes of a grouped formula, in argument order, and their slot counts.
inline constexpr int kClassCount = 4;
inline constexpr int kClassSlots[kClassCount] = {6, 3, 3, 3};

// The four groups of a grouped formula as the optimisers take them: ids, amounts (read and
// written) and the count of used entries. The arrays hold 6, 3, 3 and 3 entries.
struct FormulaArgs {
  const std::int32_t* ids[kClassCount] = {};
  double* amounts[kClassCount] = {};
  int counts[kClassCount] = {};

  // The stored form (all 6, 3, 3 and 3 entries) that the predictions take.
  GroupedFormula View() const {
    return {{ids[0], amounts[0], 6}, {ids[1], amounts[1], 3}, {ids[2], amounts[2], 3}, {ids[3], amounts[3], 3}};
  }
  // Counts limited to the group sizes (and at least 0).
  int Count(int cls) const;
};

// The groups of an optimiser's argument list as one value.
inline FormulaArgs MakeFormulaArgs(const std::int32_t* absorption_ids, double* absorption_amounts, int absorption_count,
                                   const std::int32_t* metallic_ids, double* metallic_amounts, int metallic_count,
                                   const std::int32_t* pearl_ids, double* pearl_amounts, int pearl_count,
                                   const std::int32_t* flop_ids, double* flop_amounts, int flop_count) {
  FormulaArgs f;
  f.ids[0] = absorption_ids, f.ids[1] = metallic_ids, f.ids[2] = pearl_ids, f.ids[3] = flop_ids;
  f.amounts[0] = absorption_amounts, f.amounts[1] = metallic_amounts, f.amounts[2] = pearl_amounts;
  f.amounts[3] = flop_amounts;
  f.counts[0] = absorption_count, f.counts[1] = metallic_count, f.counts[2] = pearl_count, f.counts[3] = flop_count;
  return f;
}

// The job's target as one search uses it.
struct SearchTarget {
  int job = 0;
  int geometries = 0;             // of MeasureConditions, at most 10
  int linked = -1;                // the dual-linked work, -1 none
  double lab[10][3] = {};         // L*a*b* per geometry, shifted by the colour offsets
  double second_lab[10][3] = {};  // the same of the linked work
  bool shifted = false;           // some geometry of either work has a non-zero shift
  // The objective's terms of both works' target spectra, formed once per search; a search's
  // scores take them while a PredictionReuseScope is open.
  bool prepared = false;
  FormulaObjectiveTarget objective[2];
};

// L*a*b* of the work's target per geometry: its spectrum, or its TargetColourValues when the
// spectrum begins with 0; shifted by the ColourOffsets of `offsets_work` (-1: the work's own).
// The shift flag is or-ed in.
void TargetLabOfWork(int work, int geometries, double lab[10][3], bool* shifted, int offsets_work = -1);

// The whole target of a search of `job`, with the dual-linked work's (a link that leads
// outside the work table counts as none).
SearchTarget PrepareSearchTarget(int job);

// The linked work of a job by its DualJobLink, or -1.
int LinkedWork(int job);

// How the score weighs colour against appearance.
struct AppearanceWeights {
  double colour = 1.0;      // wC
  double appearance = 0.0;  // wA
  double image = 0.0;       // sI
  double texture = 0.0;     // sT
  double multiplier = 1.5;  // m, by the trial index
};

// From a TextureKind, the priority bytes p0, p8 and p9 and the trial index. A kind outside
// 0..3 weighs colour only.
AppearanceWeights AppearanceWeightsOf(int texture_kind, unsigned p0, unsigned p8, unsigned p9, int trial_index);
// The same from core::TextureKind, the job's AppearancePriority and CurrentHistoryStep.
AppearanceWeights AppearanceWeightsFor(int job);

// What a score needs of a formula. The grouped form is GroupedPredictor; the slot searches
// provide their own.
class FormulaPredictor {
 public:
  virtual ~FormulaPredictor() = default;
  virtual void Reflectance(const core::AngleSpectra& substrate, core::AngleSpectra& out) const = 0;
  virtual void ImageBands(ImageBandValues& out, const double* substrate) const = 0;
  virtual void Texture(core::TextureValues& out, const double* substrate) const = 0;
};

// SimulateFormulaReflectance, PredictImageBands and PredictTexture of a grouped formula.
class GroupedPredictor final : public FormulaPredictor {
 public:
  explicit GroupedPredictor(const GroupedFormula& formula) : formula_(formula) {}
  void Reflectance(const core::AngleSpectra& substrate, core::AngleSpectra& out) const override;
  void ImageBands(ImageBandValues& out, const double* substrate) const override;
  void Texture(core::TextureValues& out, const double* substrate) const override;

 private:
  GroupedFormula formula_;
};

// The slot model a work's CoatType is predicted by: the multi-layer model, its three-coat
// variant (a solid base), or none.
core::SlotModel SlotModelOf(int coat_type);

// SimulateSlotsReflectance (SimulateSlotsReflectanceThreeCoat with `three_coat`),
// PredictImageBandsSlots and PredictTextureSlots of a slot formula.
class SlotPredictor final : public FormulaPredictor {
 public:
  SlotPredictor(const std::int16_t* ids, const double* amounts, const std::uint8_t* layers, const std::uint8_t* classes,
                bool three_coat)
      : ids_(ids), amounts_(amounts), layers_(layers), classes_(classes), three_coat_(three_coat) {}
  void Reflectance(const core::AngleSpectra& substrate, core::AngleSpectra& out) const override;
  void ImageBands(ImageBandValues& out, const double* substrate) const override;
  void Texture(core::TextureValues& out, const double* substrate) const override;

 private:
  const std::int16_t* ids_;
  const double* amounts_;
  const std::uint8_t* layers_;
  const std::uint8_t* classes_;
  bool three_coat_;
};

// Score kinds: 0 colour and appearance, 1 colour only, 2 appearance only.
inline constexpr int kScoreAll = 0, kScoreColour = 1, kScoreAppearance = 2;

// The score of a prediction that is not a number.
inline constexpr double kUnusableScore = 1e30;

// The score of one set of amounts and what it leaves for the progress panel.
struct AmountScore {
  double score = 0.0;
  double colour = 0.0;              // the colour term c (the mean of both works' with a link)
  core::AngleSpectra prediction{};  // the last prediction made (the linked work's with a link)
  double delta_e[10] = {};          // and its colour differences
  int predictions = 0;              // reflectance predictions this score made
};

// Scores a formula against the prepared target: the colour term (FormulaObjective, or the
// mean colour difference when the target is shifted), averaged with the linked work's, and
// the image and texture terms that TextureKind asks for, weighed by `weights`.
void ScoreFormula(const FormulaPredictor& formula, const SearchTarget& target, const AppearanceWeights& weights,
                  int score_kind, AmountScore* out);
inline void ScoreAmounts(const GroupedFormula& formula, const SearchTarget& target, const AppearanceWeights& weights,
                         int score_kind, AmountScore* out) {
  ScoreFormula(GroupedPredictor(formula), target, weights, score_kind, out);
}

// The last scores of one search with the amounts they were made of, so that a search that
// comes back to the same amounts (a move's entry is the last accepted trial; steps clamped
// to one bound build the same trial; a later sweep's ladder comes back to an earlier sweep's
// trial) takes the score it had: the same score, since the target, the weights and the
// tables stay while a search runs. It answers only while a PredictionReuseScope is open on
// the thread. The entries are allocated on the first score kept.
class RecentScores {
 public:
  static constexpr int kAmounts = 24;  // the classes' slots, 6 + 3 + 3 + 3, or 15 slots of a slot formula
  static constexpr int kKept = 64;

  // The kept score of these amounts and kind, or nullptr.
  const AmountScore* Find(const double* amounts, int count, int score_kind) const;
  // The oldest entry, taken for these amounts and kind, for the caller to score into in place
  // (which saves copying the prediction) before it looks up a score again; it stays until
  // kKept later entries are taken. nullptr where nothing is kept (no scope open).
  AmountScore* Claim(const double* amounts, int count, int score_kind);
  // The score of these amounts and kind: the kept one, or the one that make(AmountScore*)
  // forms in the entry that keeps it (in `spare` where none does). It holds until the next
  // entry is claimed.
  template <typename Make>
  const AmountScore& FindOrMake(const double* amounts, int count, int score_kind, AmountScore& spare, Make&& make) {
    AmountScore* out = &spare;
    if (Kept(count)) {
      const std::uint64_t hash = Hash(amounts, count);
      if (const AmountScore* kept = Find(amounts, count, score_kind, hash)) return *kept;
      out = Claim(amounts, count, score_kind, hash);
    }
    make(out);
    return *out;
  }

 private:
  // Whether scores of `count` amounts are kept (a scope is open).
  static bool Kept(int count);
  static std::uint64_t Hash(const double* amounts, int count);
  const AmountScore* Find(const double* amounts, int count, int score_kind, std::uint64_t hash) const;
  AmountScore* Claim(const double* amounts, int count, int score_kind, std::uint64_t hash);

  struct Entry {
    int count = 0;
    int score_kind = 0;
    double amounts[kAmounts] = {};
    AmountScore score;
  };

  std::unique_ptr<Entry[]> entries_;
  // The entries' amounts hashed, apart from the entries, so that a look-up passes over most
  // of them in a few cache lines.
  std::uint64_t hashes_[kKept] = {};
  bool used_[kKept] = {};
  int next_ = 0;
};

// The reflectance predictions that the optimisers made on this thread so far, and on every
// thread of the process (those that ended included); for measurements only. The scores count
// their own; a search that predicts by itself notes each prediction.
std::int64_t ScorePredictionCount();
std::int64_t ScorePredictionCountAllThreads();
void NoteSearchPrediction();

// Writes a score's prediction into core::LivePrediction, `bands` values per geometry (the
// calculation band count unless given).
void PublishLivePrediction(const AmountScore& score);
void PublishLivePrediction(const AmountScore& score, int bands);

// The weighted total of one amount: amount x 100 / ContentsRatio when `weighted` and the
// colorant has a ratio, else the amount.
double WeightedAmount(int category, int id, double amount, bool weighted);

// Minimum-amount rule.
//
// A range of covered slots of one class of a grouped formula, first..last inclusive.
struct CoveredRange {
  int cls = 0;
  int first = 0;
  int last = 0;
};

// Raises every covered amount below its colorant's MinimumAmountTable entry to it and
// scales the other covered amounts so that the covered total stays as it was. Replaces a
// `total` of 0 by 100. Returns false when the free amounts cannot pay for the raise (the
// raised amounts stay raised and no second run follows).
bool ApplyMinimumAmountRule(const FormulaArgs& formula, std::span<const CoveredRange> covered, double* total);

// A search run with a total and enforceLower.
using AmountSearchRun = std::function<void(double total, int enforce_lower)>;

// The first run, the rule, and the second run with enforceLower 1 (skipped when the rule
// stops or a stop is requested).
void RunWithMinimumAmountRule(const FormulaArgs& formula, std::span<const CoveredRange> covered, double total,
                              const AmountSearchRun& search);

// The same for a slot formula, layer 0 (layer byte other than 1) then layer 1 (other than
// 0). A layer with no free amount keeps its unflagged slots (factor 1), where the rule's
// own factor would be 0/0. Returns false when a layer cannot be served; the later layer is
// then not looked at.
bool ApplySlotMinimumAmountRule(const std::int16_t ids[15], const std::uint8_t layers[15],
                                const std::uint8_t classes[15], double amounts[15], double* total);
void RunSlotWithMinimumAmountRule(const std::int16_t ids[15], const std::uint8_t layers[15],
                                  const std::uint8_t classes[15], double amounts[15], double total,
                                  const AmountSearchRun& search);

}  // namespace engine
