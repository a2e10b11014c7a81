/*
 * Re-optimises the hits of a database search against the current work's target and leaves them
 * scored and ordered in OutputTable and the output file. SearchAndCorrectThread drives the run: it
 * copies the hit table, which must be filled beforehand, and takes each hit through reading,
 * conversion to a HitFormula, reference evaluation, optimisation, prediction and scoring. The
 * hit's coat type decides whether the grouped or the slot form is optimised and stored. The
 * command-file rules share this path but differ in the skip lists, layer totals and error
 * handling. Scoped guards put the changed work fields back, and CalcProgressBlock carries the
 * final status.
 */
#include "calc/search_correction.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>
#include <vector>

#include "calc/calc_worker.h"
#include "calc/database_search_threads.h"
#include "calc/formulation_frame.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/command_loop.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/coat_type.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/evaluation/formula_evaluation.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optimise/layered_entries.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace calc {

namespace {

// Indexed by colorant class (0 absorption, 1 metallic, 2 pearl, 3 flop): position p of class c
// lies at kGroupFirst[c] + p in the grouped arrays.
constexpr int kGroupFirst[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
constexpr int kIterations = 20;
constexpr int kEvaluateDatabase = 1;   // database references only
constexpr int kEvaluateCandidate = 5;  // database references, then the candidate at CurrentOutput
// The paint line whose upper layer holds an additive of fixed amount.
constexpr int kFixedUpperAdditiveLine = 4;

// A run of positions of one group read into one layer: positions first..last (0-based).
struct Segment {
  // cls indexes kGroupFirst and the selection table; layer indexes the two layer sums and the
  // first dimension of HitFormula::counts, so it has to be 0 or 1.
  int cls, first, last, layer;
};

// The segments of a grouped coat type, in their reading order; empty for other codes.
std::vector<Segment> SegmentsOf(int coat_type) {
  const core::FormulaBlocks blocks = core::FormulaLayoutBlocks(coat_type);
  std::vector<Segment> segments;
  for (int i = 0; i < blocks.count; ++i) {
    const core::FormulaBlock& b = blocks.block[i];
    // The block's end is exclusive and the segment's is inclusive, hence the minus 1. An empty
    // block gives last < first, which the position loops pass over.
    segments.push_back({b.category, b.slots.from, b.slots.to - 1, b.layer});
  }
  return segments;
}

// The limit of 10 matches the fixed arrays target_lab and de in SearchAndCorrectThread, which are
// indexed up to this count.
int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }

// Puts the work's coat type back on every exit of the run.
class ScopedCoatType {
 public:
  // The run overwrites the work's coat type with that of the hit in hand, so the type it started
  // with has to be kept here.
  explicit ScopedCoatType(core::WorkRecord& work) : work_(work), saved_(work.CoatType) {}
  ~ScopedCoatType() { work_.CoatType = saved_; }
  ScopedCoatType(const ScopedCoatType&) = delete;
  ScopedCoatType& operator=(const ScopedCoatType&) = delete;
  std::int32_t Saved() const { return saved_; }

 private:
  core::WorkRecord& work_;
  std::int32_t saved_;
};

// Raises the work's target values at or below 0 to 0.0001 for the time of the run, so that
// the optimisers, which read the work's target, see the floored curves, and puts the values
// as measured back on every exit.
class ScopedFlooredTarget {
 public:
  // saved_ is copied in the initialiser list, before the body raises any value, so it holds the
  // curves as measured.
  ScopedFlooredTarget(core::WorkRecord& work, int geometries) : work_(work), saved_(work.TargetSpectra) {
    for (int g = 0; g < geometries; ++g)
      for (double& v : work.TargetSpectra[g])
        if (v <= 0.0) v = 0.0001;
  }
  ~ScopedFlooredTarget() { work_.TargetSpectra = saved_; }
  ScopedFlooredTarget(const ScopedFlooredTarget&) = delete;
  ScopedFlooredTarget& operator=(const ScopedFlooredTarget&) = delete;

 private:
  core::WorkRecord& work_;
  core::AngleSpectra saved_;
};

// The address of a hit: the entry and step within a database, and the code of the set that must be
// selected before the record is read.
struct Hit {
  std::int32_t entry;
  std::int16_t step, set_code;
};

// The records of one hit as read.
struct HitRecords {
  database::DBHeaderRecord header{};
  database::DBCommentRecord comment{};
  database::DBStepRecord step{};
  database::DBSlotView slots{};
};

// Gathers the record's four separate id and amount lists into the one grouped array, each list at
// the start of its class: six absorption positions and three for each other class.
core::GroupedFormula StoredGroups(const database::DBStepRecord& step) {
  core::GroupedFormula f{};
  const std::int32_t* ids[4] = {step.absorptionIds, step.metallicIds, step.pearlIds, step.flopIds};
  const float* amounts[4] = {step.absorptionAmounts, step.metallicAmounts, step.pearlAmounts, step.flopAmounts};
  constexpr int kSize[4] = {6, 3, 3, 3};
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < kSize[g]; ++k) {
      f.Ids[kGroupFirst[g] + k] = ids[g][k];
      f.Amounts[kGroupFirst[g] + k] = amounts[g][k];
    }
  return f;
}

core::SlotFormula StoredSlots(const database::DBSlotView& view) {
  core::SlotFormula s{};
  for (int k = 0; k < core::kSlotCount; ++k) {
    s.Ids[k] = view.slotIds[k];
    s.Layers[k] = view.slotLayer[k];
    s.Classes[k] = view.slotClass[k];
    s.Amounts[k] = view.slotAmounts[k];
  }
  return s;
}

// Shows both forms, including the one the coat type does not use; its empty slots then replace
// whatever an earlier hit showed there.
void ShowFormula(const HitFormula& f) {
  core::ShowCalcFormula(f.grouped);
  core::ShowCalcFormula(f.slots);
}

// The release order makes the results written before this call visible to a thread that reads the
// status with acquire order, so it has to come after those writes.
void Finish(std::int32_t status) { core::CalcProgressBlock.CalcStatus.store(status, std::memory_order_release); }

// Removes the view images ("_M", "_S15", "_S45", "_S75") of every output of `work`. A path
// that names no file (too long for the system) is never deleted; a missing file is no error.
void RemoveOutputViewImages(int work) {
  for (int i = 0; i < core::kOutputCount; ++i)
    for (int view = 1; view <= 4; ++view) {
      const std::string path = core::BuildSampleImagePath(core::kImageSourceWork, 1, work, i, 0, view);
      if (!path.empty()) platform::fs::DeleteFile(path);
    }
}

}  // namespace

// Empty is -1 and not 0, because 0 is a valid colorant id.
HitFormula::HitFormula() {
  for (int i = 0; i < core::kGroupedSlots; ++i) grouped.Ids[i] = -1, grouped.Amounts[i] = 0.0;
  for (int i = 0; i < core::kSlotCount; ++i)
    slots.Ids[i] = -1, slots.Layers[i] = 0, slots.Classes[i] = 0, slots.Amounts[i] = 0.0;
}

// Builds both forms from one stored formula. The grouped form keeps each colorant at its stored
// position, while the slot form is filled without gaps in segment order. With stored ids 7, 3, 9
// in one segment and 3 filtered out, the grouped form holds 7, -1, 9, the slot form 7, 9, and the
// count for that layer and class is 2.
HitFormula GroupedHitFormula(int coat_type, const core::GroupedFormula& stored, bool hit_filter,
                             const std::int32_t (*selection)[100]) {
  HitFormula f;
  int next = 0;
  for (const Segment& s : SegmentsOf(coat_type)) {
    for (int p = s.first; p <= s.last; ++p) {
      const int at = kGroupFirst[s.cls] + p;
      const std::int32_t id = stored.Ids[at];
      // The first empty position ends this segment only; the outer loop goes on with the next one.
      if (id == -1) break;
      if (id < 0 || id >= core::kColorantSlots) continue;  // not a colorant of this system
      // The selection is looked up per class, so the same id can pass in one class and be dropped
      // in another. A null selection switches the filter off.
      if (hit_filter && selection != nullptr && selection[s.cls][id] == 0) continue;
      f.grouped.Ids[at] = id;
      f.grouped.Amounts[at] = stored.Amounts[at];
      // Colorants beyond the slot form's capacity still enter the grouped form and the counts.
      if (next < core::kSlotCount) {
        f.slots.Ids[next] = static_cast<std::int16_t>(id);
        f.slots.Layers[next] = static_cast<std::uint8_t>(s.layer);
        f.slots.Classes[next] = static_cast<std::uint8_t>(s.cls);
        f.slots.Amounts[next] = stored.Amounts[at];
        ++next;
      }
      ++f.counts[s.layer][s.cls];
    }
  }
  return f;
}

// The stored slots are taken over unchanged. The layer and class tests only guard the indexes into
// counts, so a slot outside those ranges is kept but not counted.
HitFormula SlotHitFormula(const core::SlotFormula& stored) {
  HitFormula f;
  f.slots = stored;
  for (int k = 0; k < core::kSlotCount; ++k)
    if (stored.Ids[k] != -1 && stored.Layers[k] <= 1 && stored.Classes[k] <= 3)
      ++f.counts[stored.Layers[k]][stored.Classes[k]];
  return f;
}

// Gives a solid formula without a first flop colorant the default one, entered with amount 0 so
// that the layer sums stay as stored. Raising the count is what makes the optimiser include it. An
// index out of range, another coat type or a flop colorant already present leaves the formula as
// it is.
void AddDefaultFlopColorant(int coat_type, int default_flop, HitFormula& f) {
  if (!core::IsSolid(coat_type) || default_flop < 0 || default_flop >= core::kColorantSlots) return;
  if (f.grouped.Ids[core::kFlopSlot0] != -1) return;
  f.grouped.Ids[core::kFlopSlot0] = default_flop;
  f.grouped.Amounts[core::kFlopSlot0] = 0.0;
  for (int k = 0; k < core::kSlotCount; ++k)
    if (f.slots.Ids[k] == -1) {
      f.slots.Ids[k] = static_cast<std::int16_t>(default_flop);
      f.slots.Layers[k] = 0;
      f.slots.Classes[k] = static_cast<std::uint8_t>(core::kFlopControl);
      f.slots.Amounts[k] = 0.0;
      break;
    }
  ++f.counts[0][core::kFlopControl];
}

// Adds up the colorant amounts of layer 0 and layer 1, from the form the coat type uses. The run
// calls it before the optimisation and again after it, and ScaleHitAdditives works from the two
// pairs. A coat type without segments gives 0 for both.
void LayerSums(int coat_type, const HitFormula& f, double& first, double& second) {
  first = second = 0.0;
  double* sums[2] = {&first, &second};
  if (core::IsSlotCoatType(coat_type)) {
    for (int k = 0; k < core::kSlotCount; ++k)
      if (f.slots.Ids[k] != -1 && f.slots.Layers[k] <= 1) *sums[f.slots.Layers[k]] += f.slots.Amounts[k];
    return;
  }
  for (const Segment& s : SegmentsOf(coat_type))
    for (int p = s.first; p <= s.last; ++p) {
      const int at = kGroupFirst[s.cls] + p;
      if (f.grouped.Ids[at] != -1) *sums[s.layer] += f.grouped.Amounts[at];
    }
}

namespace {

// The step code each database coat type leaves out of the hits it corrects from.
struct SkippedStep {
  int coat_type, step_code;
};
constexpr SkippedStep kSkippedSteps[] = {{200, 0}, {201, 1}, {202, 2}, {203, 3}, {204, 2}, {205, 2}};

}  // namespace

// Type 202, for example, skips step code 2 and takes 3. A coat type without a row in the table
// skips nothing.
bool SkipsHit(int coat_type, int step_code) {
  for (const SkippedStep& row : kSkippedSteps)
    if (row.coat_type == coat_type) return row.step_code == step_code;
  return false;
}

bool SkipsCommandHit(int coat_type, int step_code) {
  // The step codes a coat type may take: all but the listed ones (a plain list) or only the
  // listed ones (an "any other than" list, which names the type's own codes).
  struct Pairs {
    int coat_type;
    bool only;
    std::initializer_list<int> codes;
  };
  // Type 108 is a plain list, so step code 105 is skipped and 104 taken. Type 201 is an "only"
  // list, so 3 is taken and 0 skipped.
  static const Pairs kPairs[] = {
      {0, false, {104}},          {1, false, {104}},          {2, false, {104}},          {3, false, {104}},
      {4, false, {105}},          {5, false, {105}},          {6, false, {104}},          {7, false, {104}},
      {108, false, {1, 2, 105}},  {109, false, {0, 3, 104}},  {200, true, {200, 0, 104}}, {201, true, {201, 3}},
      {202, true, {202, 3, 105}}, {203, true, {203, 4, 104}}, {204, true, {204, 104}},    {205, true, {205, 2, 105}},
  };
  for (const Pairs& row : kPairs) {
    if (row.coat_type != coat_type) continue;
    const bool listed = std::find(row.codes.begin(), row.codes.end(), step_code) != row.codes.end();
    return row.only ? !listed : listed;
  }
  // A coat type without a row takes hits of any step code.
  return false;
}

// Splits the score between colour and appearance, then appearance between image and texture. With
// kind 2, p01 = 50, p09 = 3 and p10 = 1, colour gets 0.75 and appearance 0.25, of which image
// takes 0.75 and texture 0.25. Kinds outside 1 to 3 return the struct's default weights.
SearchScoreWeights ScoreWeights(int texture_kind, int p01, int p09, int p10) {
  SearchScoreWeights w;
  if (texture_kind < 1 || texture_kind > 3) return w;
  w.colour = (p01 + 100) / 200.0;
  w.appearance = 1.0 - w.colour;
  if (texture_kind == 1) w.image = 1.0;
  if (texture_kind == 3) w.texture = 1.0;
  if (texture_kind == 2) {
    // When both priorities are 0 the share is split evenly, which also avoids a division by zero.
    const int sum = p09 + p10;
    w.image = sum == 0 ? 0.5 : static_cast<double>(p09) / sum;
    w.texture = sum == 0 ? 0.5 : static_cast<double>(p10) / sum;
  }
  return w;
}

// Later trials weigh the image and texture differences more heavily against colour; the factor
// stops growing at 2.2 from the fourth trial on.
double AppearanceMultiplier(int trial_index) {
  if (trial_index <= 1) return 1.5;
  if (trial_index == 2) return 1.8;
  if (trial_index == 3) return 2.0;
  return 2.2;
}

// Additives fill what the colorants leave of 100, so they scale with that remainder. Colorants
// going from 80 to 90 shrink it from 20 to 10, a factor of 0.5. If the stored colorants already
// filled the layer there is no remainder to divide by, and the factor is 1.
double AdditiveFactor(double stored_sum, double optimised_sum) {
  double rest = 100.0 - stored_sum;
  if (std::fabs(rest) < 0.0001) rest = 0.0;
  return rest == 0.0 ? 1.0 : (100.0 - optimised_sum) / rest;
}

// Refits the additives to the optimised colorant sums; s1 and s2 are the layer sums as stored, o1
// and o2 those after optimisation. Entries before kFirstUpper belong to the lower layer, the
// others to the upper. With fixed_upper_additive set, the lower entries stay as stored, and the
// upper additive with the fixed id keeps its amount while the others share what is left.
void ScaleHitAdditives(int coat_type, bool fixed_upper_additive, double s1, double s2, double o1, double o2,
                       std::int16_t* ids, float* amounts, HitFormula& f) {
  constexpr int kFixedAdditiveId = 4;
  constexpr int kFirstUpper = 5;
  if (!fixed_upper_additive) {
    const double f1 = AdditiveFactor(s1, o1), f2 = AdditiveFactor(s2, o2);
    for (int a = 0; a < core::kExtraMaterials; ++a)
      amounts[a] = static_cast<float>(amounts[a] * (a < kFirstUpper ? f1 : f2));
    return;
  }
  int fixed = -1;
  for (int a = kFirstUpper; a < core::kExtraMaterials && fixed < 0; ++a)
    if (ids[a] == kFixedAdditiveId) fixed = a;
  // Without the fixed additive in this hit, the upper entries scale as in the ordinary case.
  if (fixed < 0) {
    const double f2 = AdditiveFactor(s2, o2);
    for (int a = kFirstUpper; a < core::kExtraMaterials; ++a) amounts[a] = static_cast<float>(amounts[a] * f2);
    return;
  }
  const double kept = amounts[fixed];
  double rest = 100.0 - s2;
  if (std::fabs(rest) < 0.0001) rest = 0.0;
  rest -= kept;
  const double rest_now = 100.0 - o2 - kept;
  // With s2 = 70, o2 = 80 and a fixed amount of 10, the other additives had 20 and now have 10, so
  // they are halved. The factor is 0 when no room is left now or there was none before.
  const double factor = rest_now < 0.0 || rest <= 0.0 ? 0.0 : rest_now / rest;
  for (int a = kFirstUpper; a < core::kExtraMaterials; ++a)
    if (a != fixed && ids[a] != -1) amounts[a] = static_cast<float>(amounts[a] * factor);
  if (rest_now >= 0.0) return;
  // The optimised colorants overfill the layer: scale them to leave room for the fixed one.
  const double back = (100.0 - kept) / (100.0 - kept - rest_now);
  if (core::IsSlotCoatType(coat_type)) {
    for (int k = 0; k < core::kSlotCount; ++k)
      if (f.slots.Ids[k] != -1 && f.slots.Layers[k] != 0) f.slots.Amounts[k] *= back;
    return;
  }
  const bool single = core::FormulaLayoutBlocks(coat_type).layers < 2;
  for (const Segment& s : SegmentsOf(coat_type)) {
    if (!single && s.layer == 0) continue;
    for (int p = s.first; p <= s.last; ++p) {
      const int at = kGroupFirst[s.cls] + p;
      if (f.grouped.Ids[at] != -1) f.grouped.Amounts[at] *= back;
    }
  }
}

// Sorts score and row-number pairs first, then moves the output rows to match. The scores array is
// rewritten in the same order, so scores[i] still belongs to row i afterwards.
void OrderCandidates(int k, float* scores) {
  k = std::clamp(k, 0, core::kOutputCount);
  struct Key {
    float score;
    int row;
  };
  std::vector<Key> keys(static_cast<std::size_t>(k));
  for (int i = 0; i < k; ++i) keys[static_cast<std::size_t>(i)] = {scores[i], i};
  ExchangeSort(keys.data(), k);
  // The rows are copied first because a row may be overwritten before it is needed as the source
  // of another place.
  const std::vector<core::OutputRecord> rows(core::OutputTable, core::OutputTable + k);
  for (int i = 0; i < k; ++i) {
    const Key& key = keys[static_cast<std::size_t>(i)];
    // The row's place keeps its stored-only value; everything the run wrote moves.
    const double kept = core::OutputTable[i].ComplexValue440;
    core::OutputTable[i] = rows[static_cast<std::size_t>(key.row)];
    core::OutputTable[i].ComplexValue440 = kept;
    scores[i] = key.score;
  }
}

// Returns 0 with status done, or -1 with status stopped or failed. The status is the way the
// result reaches other threads, so each exit goes through Finish.
int SearchAndCorrectThread(std::stop_token stop, int /*threads*/, HitRules rules) {
  const bool command_rules = rules == HitRules::kCommandFile;
  core::CalcProgressRecord& block = core::CalcProgressBlock;
  block.CalcStatus.store(core::kCalcRunning, std::memory_order_relaxed);
  // The optimiser and evaluation calls below are given no stop token as an argument; this makes
  // the run's token available to them while the object lives.
  core::ScopedSearchStop installed(stop);
  const int w = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  core::WorkRecord& work = core::WorkTable[w];
  ScopedCoatType coat_type(work);

  // Set-up 1: weights, the TCAM switches and the designated effect colorant's total.
  const std::uint8_t* p = work.PriorityIntensities;
  const int texture_kind = core::TextureKind;
  const SearchScoreWeights weights = ScoreWeights(texture_kind, p[0], p[8], p[9]);
  // Either switch is enough: minimum colour-difference optimisation, or hiding-power optimisation
  // together with a hiding-power value other than 0.
  const bool tcam = work.MinimumDeOptimize == 1 || (work.HidingPowerValue != 0.0 && work.HidingPowerOptimize == 1);
  const int effect = core::StdMetallicIndex;
  // The sum is capped at a full layer, so 70 + 45 gives 100. With no valid effect colorant
  // selected the total is 0.
  const double automatic = effect >= 0 && effect < core::kColorantSlots
                               ? std::min(core::EmEbConc[effect][2] + core::EmEbConc[effect][3], 100.0)
                               : 0.0;
  // A command-file search optimises every hit to its own stored lower total; its upper ratio
  // is the work's (100 when unset), or the effect colorant's under the TCAM switches.
  const double stored_ratio = core::LayerRatio(work);
  const double command_upper = tcam ? automatic : (stored_ratio == 0.0 ? 100.0 : stored_ratio);

  // Set-up 2: the floored target and its colours.
  const int geometries = Geometries();
  // Has to come before the copy on the next line, so that the target colours and the objective use
  // the same floored curves as the optimiser.
  ScopedFlooredTarget floored(work, geometries);
  const core::AngleSpectra target = work.TargetSpectra;
  core::ColourTriple target_lab[10] = {};
  for (int g = 0; g < geometries; ++g) target_lab[g] = core::SpectrumToLab(target[g]);
  const double multiplier = AppearanceMultiplier(core::CurrentHistoryStep);
  const bool hit_filter = work.JobFlags[1] == 1;
  const double* appearance_substrate = work.SubstrateSpectra[2].data();

  // The reference evaluation searches the database itself: the hits are taken first.
  std::vector<Hit> hits;
  // Every hit is offered: the skipped ones leave their rows to later hits until the
  // candidate table is full.
  const int hit_count = std::clamp(database::DBHitTable.count, 0, database::kHitCapacity);
  // The set code is kept with each hit because the hits may come from different database sets.
  for (int i = 0; i < hit_count; ++i)
    hits.push_back({database::DBHitTable.entry[i], database::DBHitTable.step[i], database::DBHitTable.set_code[i]});

  // previous is the coat type of the last completed hit, with -1 meaning none yet. k is the next
  // free output row and advances only for completed hits, so it can lag behind the number of hits
  // tried.
  int previous = -1, k = 0;
  float scores[core::kOutputCount] = {};
  auto r = std::make_unique<HitRecords>();
  // Rows already filled stay in OutputTable, but the output file is left as it was, since it is
  // written only after the last stop check.
  auto stopped = [&] {
    Finish(core::kCalcStopped);
    return -1;
  };
  for (const Hit& hit : hits) {
    if (k == core::kOutputCount) break;
    if (stop.stop_requested()) return stopped();
    // The selector has to be set before the read, which is given only the entry and step.
    core::DBSetSelector = hit.set_code;
    // An unreadable record costs a command-file search just that hit, while under the other rules
    // it ends the whole run as failed.
    if (database::AccessDatabaseRecord(database::kDbRead, database::kPartAll, hit.entry, hit.step) == -1) {
      if (command_rules) continue;
      Finish(core::kCalcFailed);
      return -1;
    }
    database::UnpackHeaderRecord(core::DBHeaderRecordBuffer, r->header);
    database::UnpackCommentRecord(core::DBCommentRecordBuffer, r->comment);
    database::UnpackStepRecord(core::DBStepRecordBuffer, r->step);
    database::UnpackSlotView(core::DBStepRecordBuffer2, r->slots);
    if (command_rules ? SkipsCommandHit(work.CoatType, r->step.coatCode) : SkipsHit(work.CoatType, r->step.coatCode))
      continue;

    const int mapped = core::CoatTypeFromCoatCode(r->step.coatCode);
    // The evaluation and the optimisers receive the work's index and no coat type, so the hit's
    // type is put into the work record for them.
    work.CoatType = mapped;
    const bool slotted = core::IsSlotCoatType(mapped);
    // Both forms start empty for every hit, so that the progress panel never shows a slot-form
    // hit beside the grouped formula of the hit before it.
    HitFormula f = slotted ? SlotHitFormula(StoredSlots(r->slots))
                           : GroupedHitFormula(mapped, StoredGroups(r->step), hit_filter, work.SelectionStates);
    if (command_rules) AddDefaultFlopColorant(mapped, core::StdTiO2Index, f);
    core::OutputRecord& out = core::OutputTable[k];
    std::copy(std::begin(r->comment.auxMaterialIds), std::end(r->comment.auxMaterialIds), out.ExtraIds);
    std::copy(std::begin(r->comment.auxMaterialAmounts), std::end(r->comment.auxMaterialAmounts), out.ExtraAmounts);
    MarkEmptyExtraMaterials(out);
    double s1 = 0.0, s2 = 0.0;
    // Taken before the optimiser changes the amounts: s1 can serve as the target total below, and
    // both sums are needed to rescale the additives.
    LayerSums(mapped, f, s1, s2);
    CopyHitHeaderTexts(out, r->header);
    platform::text::CopyToField(platform::text::FromField(r->comment.comment), out.Comment);

    // Set before the evaluation, which in its candidate mode works on the row that CurrentOutput
    // names.
    core::CurrentOutput = k;
    // The reference is evaluated again only when the coat type differs from that of the last
    // completed hit. Hits of types 2, 2, 5, 2 therefore cause three evaluations.
    if (mapped != previous) {
      core::ReferenceCorrectionSwitch = 0;
      // The command file's row being worked on still holds a search hit: no reference.
      if (database::EvaluateSlot(w, command_rules ? kEvaluateDatabase : kEvaluateCandidate) != 0)
        core::ReferenceCorrectionSwitch = 1;
      if (stop.stop_requested()) return stopped();
    }
    // The lower total goes to both optimisers, whereas the upper total t2 is passed to the slot
    // optimiser alone.
    const double t1 = command_rules ? s1 : tcam ? automatic : s1;
    const double t2 = command_rules ? command_upper : tcam ? core::LayerRatio(work) : automatic;
    // The main window's timer paints the hit being optimised as stored; the command-file
    // window paints its progress panel only after the command, so it is left the hit as
    // re-optimised (below).
    if (!command_rules) ShowFormula(f);

    core::AngleSpectra predicted{};
    if (slotted) {
      // The amounts are optimised in place, so the prediction that follows, the later layer sums
      // and the stored row all see the new values.
      engine::OptimizeSlotFormula(w, t1, t2, f.slots.Ids, f.slots.Layers, f.slots.Classes, f.slots.Amounts,
                                  kIterations);
      if (core::IsThreeCoatSlotType(mapped))
        engine::SimulateSlotsReflectanceThreeCoat(f.slots.Ids, f.slots.Amounts, f.slots.Layers, f.slots.Classes,
                                                  predicted, work.SubstrateSpectra);
      else
        engine::SimulateSlotsReflectance(f.slots.Ids, f.slots.Amounts, f.slots.Layers, f.slots.Classes, predicted,
                                         work.SubstrateSpectra);
    } else {
      core::GroupedFormula& g = f.grouped;
      engine::OptimizeFormula(w, t1, &g.Ids[0], &g.Amounts[0], f.counts[0][0], &g.Ids[core::kMetallicSlot0],
                              &g.Amounts[core::kMetallicSlot0], f.counts[0][1], &g.Ids[core::kPearlSlot0],
                              &g.Amounts[core::kPearlSlot0], f.counts[0][2], &g.Ids[core::kFlopSlot0],
                              &g.Amounts[core::kFlopSlot0], f.counts[0][3], kIterations);
      engine::SimulateFormulaReflectance(engine::GroupsOf(g), predicted, work.SubstrateSpectra);
    }
    // A stop inside the optimiser leaves amounts that no search finished.
    if (stop.stop_requested()) return stopped();
    if (command_rules) ShowFormula(f);
    // Skipped and unreadable hits do not get here, so the count can end below the total set by
    // SetSearchAndCorrectTotals.
    core::CountCalculation(core::DatabaseCheck);

    double de[10] = {};
    for (int g = 0; g < geometries; ++g) {
      const core::ColourTriple lab = core::SpectrumToLab(predicted[g]);
      // Columns 0 to 2 hold predicted minus target, so a predicted lightness of 52 against 50 is
      // stored as +2. Column 3 takes the colour difference of that geometry.
      for (int c = 0; c < 3; ++c) out.ColourValues[g][c] = lab[c] - target_lab[g][c];
      de[g] = core::DeltaEab(lab, target_lab[g]);
      out.ColourValues[g][3] = de[g];
    }
    const double sc = engine::FormulaObjective(de, target, predicted);
    out.PredictedSpectra = predicted;

    double si = 0.0, st = 0.0;
    // A first image value of 0 is taken as no image measurement: si stays 0 and adds nothing to
    // the score. The texture block below treats its Sg15 value the same way.
    if ((texture_kind == 1 || texture_kind == 2) && work.ImageStats.Rows[0][0][0] != 0.0f) {
      engine::ImageBandValues bands{};
      if (slotted)
        engine::PredictImageBandsSlots(f.slots.Ids, f.slots.Amounts, f.slots.Layers, f.slots.Classes, bands,
                                       appearance_substrate);
      else
        engine::PredictImageBands(engine::GroupsOf(f.grouped), bands, appearance_substrate);
      si = engine::ImageBandDifference(work.ImageStats.Rows, bands);
      // The predicted bands go into row 3 of each angle in the output's image statistics.
      for (int a = 0; a < engine::kImageAngleCount; ++a)
        for (int b = 0; b < engine::kImageBandCount; ++b) out.ImageStats.Rows[a][3][b] = bands[a][b];
    }
    if ((texture_kind == 2 || texture_kind == 3) && work.TextureValues[core::kTextureSg15] != 0.0f) {
      core::TextureValues predicted_texture{}, measured{};
      if (slotted)
        engine::PredictTextureSlots(f.slots.Ids, f.slots.Amounts, f.slots.Layers, f.slots.Classes, predicted_texture,
                                    appearance_substrate);
      else
        engine::PredictTexture(engine::GroupsOf(f.grouped), predicted_texture, appearance_substrate);
      std::copy(std::begin(work.TextureValues), std::end(work.TextureValues), measured.begin());
      st = engine::TextureValuesDistance(measured, predicted_texture);
      std::copy(predicted_texture.begin(), predicted_texture.end(), out.TextureValues);
    }
    double score = 0.0;
    if (texture_kind == 0)
      score = weights.colour * sc;
    else if (texture_kind >= 1 && texture_kind <= 3)
      score = weights.colour * sc + (weights.image * si + weights.texture * st) * weights.appearance * multiplier;

    double o1 = 0.0, o2 = 0.0;
    LayerSums(mapped, f, o1, o2);
    // Has to run before the formula is stored below, because it may also scale back the colorant
    // amounts in f.
    ScaleHitAdditives(mapped, command_rules && core::PaintLine == kFixedUpperAdditiveLine, s1, s2, o1, o2, out.ExtraIds,
                      out.ExtraAmounts, f);

    out.OutputMark5 = 1;
    if (slotted)
      out.Slots = f.slots;
    else
      out.Formula = f.grouped;
    // The score is kept twice: in the array that OrderCandidates sorts by, and in the row itself,
    // where it travels with the candidate.
    scores[k] = static_cast<float>(score);
    out.ImageValues[1] = scores[k];
    // Marks 2 to 4 keep the hit's address, so the candidate can be traced to its database record
    // after the rows are reordered.
    out.OutputMark2 = hit.entry;
    out.OutputMark3 = hit.step;
    out.OutputMark4 = hit.set_code;
    out.OutputMark1 = static_cast<std::int16_t>(mapped);
    previous = mapped;
    ++k;
  }

  // The original type is put back here, ahead of ordering and writing the output; the guard's
  // destructor later just sets the same value again.
  work.CoatType = coat_type.Saved();
  // No hit was completed, so the run fails before the output file and the view images are touched.
  if (k == 0) {
    Finish(core::kCalcFailed);
    return -1;
  }
  OrderCandidates(k, scores);
  // The last point at which a stop takes effect; from here on the output file is replaced and the
  // run finishes as done.
  if (stop.stop_requested()) return stopped();
  core::AccessOutputData(w, core::kOutputWriteAll, 0);
  // The image paths are built from the work and output numbers, so images left from earlier
  // outputs would otherwise appear to belong to the new candidates.
  RemoveOutputViewImages(w);
  core::CurrentOutput = 0;
  core::CurrentHistoryStep = -1;
  // Comes last so that a reader who sees the done status also finds the ordered rows and the reset
  // selection.
  Finish(core::kCalcDone);
  return 0;
}

// Runs with the default thread count and hit rules. The thread function's return code is dropped
// here, so the outcome has to be read from CalcStatus.
bool StartSearchAndCorrect() {
  return StartCalcWorker([](std::stop_token stop) { SearchAndCorrectThread(stop); });
}

// Each hit counts as one calculation, so stage total, calculation number and load are all the hit
// count. The worker does not set these values itself.
void SetSearchAndCorrectTotals(int work, int hits) {
  core::CalcProgressRecord& b = core::CalcProgressBlock;
  b.stageCount[core::DatabaseCheck].total.store(hits);
  b.totalCalculationNumber = b.totalCalculationLoad = hits;
  b.workIndex.store(work);
}

}  // namespace calc
