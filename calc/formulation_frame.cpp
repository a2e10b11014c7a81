/*
 * Turns one record of core::WorkTable into the inputs of a formulation thread, and decides
 * beforehand whether that thread can run on it. CountRefusal checks the work index before it
 * touches the table; PrepareFormulationJob and BuildColorantLists index with it directly, so the
 * check belongs before them. The lists then drive CombinationCursor, whose Fill writes one set of
 * ids per step, while WorkingFormula holds ids and amounts and View passes them to the engine.
 * Shared state is reached in two places: progress goes out through the atomics of
 * CalcProgressBlock, and the global core::TextureKind decides which appearance terms enter a
 * score.
 */
#include "calc/formulation_frame.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>

#include "calc/calc_worker.h"
#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optimise/amount_search_support.h"
#include "engine/recipe/formula_objectives.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"

namespace calc {

namespace {

// Indexed by kind, in the order of kKindName. The sizes serve both as limits in CountRefusal and
// as the number of progress entries ShowFormula writes per group.
constexpr int kGroupSize[4] = {6, 3, 3, 3};
constexpr const char* kKindName[4] = {"absorption", "metallic", "pearl", "flop-control"};
constexpr const char* kLayerName[2] = {"base layer", "top layer"};

// The per-angle arrays hold ten entries, so a larger stored count is cut to 10; a negative one
// becomes 0 and the angle loops do nothing.
int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }

// The counts lie flat, four kinds per layer: pearl (2) of the top layer (1) is entry 6.
// SelectionStates is indexed the same way in BuildColorantLists.
int CountOf(const core::WorkRecord& w, int kind, int layer) { return w.ColorantCounts[layer * 4 + kind]; }

}  // namespace

WorkingFormula::WorkingFormula() { Clear(); }

void WorkingFormula::Clear() {
  for (int g = 0; g < 4; ++g) ClearGroup(g);
}

void WorkingFormula::ClearGroup(int group) {
  // Clears the full row of six, also in the groups that use only three positions, so no old id is
  // left behind the count.
  for (int k = 0; k < 6; ++k) ids[group][k] = -1, amounts[group][k] = 0.0;
  counts[group] = 0;
}

// The group is cleared before the id is tested, so a -1 from StandardOrFirst or NearestInHue
// removes the previous colorant instead of keeping it.
void WorkingFormula::PutOnly(int group, int id, double amount) {
  ClearGroup(group);
  if (id < 0) return;
  ids[group][0] = id;
  amounts[group][0] = amount;
  counts[group] = 1;
}

engine::GroupedFormula WorkingFormula::View() const {
  // Groups are passed at their full width, not at `counts`, so empty positions go along as -1.
  // That keeps a gap usable, such as base absorption in 0 and 1 and top absorption in 4.
  return {{ids[0], amounts[0], 6}, {ids[1], amounts[1], 3}, {ids[2], amounts[2], 3}, {ids[3], amounts[3], 3}};
}

double WorkingFormula::Sum(int group) const {
  double s = 0.0;
  // Adds the first `counts` positions only; an amount stored behind the count is not in the sum or
  // in Total.
  for (int k = 0; k < counts[group]; ++k) s += amounts[group][k];
  return s;
}

double WorkingFormula::Total() const { return Sum(0) + Sum(1) + Sum(2) + Sum(3); }

void ClearSlots(core::SlotFormula& f) {
  for (int s = 0; s < core::kSlotCount; ++s) f.Ids[s] = -1, f.Layers[s] = 0, f.Classes[s] = 0, f.Amounts[s] = 0.0;
}

void LabOf(const core::Spectrum31& curve, double lab[3]) {
  core::ColourTriple xyz{}, l{};
  core::SpectrumToXYZ(curve, xyz, 99, 99);
  core::XYZToLab(xyz, l, 99, 99);
  for (int c = 0; c < 3; ++c) lab[c] = l[c];
}

void CompareToTarget(const core::AngleSpectra& prediction, const double target_lab[10][3], int geometries,
                     double de[10], double (*delta)[4]) {
  for (int g = 0; g < geometries; ++g) {
    double lab[3];
    LabOf(prediction[g], lab);
    de[g] = DeltaEOf(lab, target_lab[g]);
    if (delta == nullptr) continue;
    // The sign is prediction minus target: a predicted L* of 52 against 50 gives +2, so a positive
    // value means too light.
    for (int c = 0; c < 3; ++c) delta[g][c] = lab[c] - target_lab[g][c];
    delta[g][3] = de[g];
  }
}

int StandardMetallic() {
  const int id = core::StdMetallicIndex;
  // An index outside the slots becomes -1, so a caller has one value to test before indexing a
  // colorant table.
  return id >= 0 && id < core::kColorantSlots ? id : -1;
}

int StandardOrFirst(const int* ids, int n) {
  if (n <= 0) return -1;
  const int standard = StandardMetallic();
  // With standard 7, the ids {3, 7, 9} give 7 and {3, 9} give 3.
  return standard >= 0 && std::find(ids, ids + n, standard) != ids + n ? standard : ids[0];
}

int NearestInHue(const double target_lab[3], const int* ids, int n,
                 const core::AngleSpectra (&curves)[core::kColorantSlots][3]) {
  const double* t = target_lab;
  const double tc = std::hypot(t[1], t[2]);
  double best = 100000.0;
  int nearest = -1;
  for (int i = 0; i < n; ++i) {
    double p[3];
    LabOf(curves[ids[i]][1][1], p);
    const double da = p[1] - t[1], db = p[2] - t[2], dc = std::hypot(p[1], p[2]) - tc;
    // What remains of the a*b* distance once the chroma difference is taken out. For a target at
    // (3, 4), chroma 5, a colorant at (6, 8), chroma 10, gives 9 + 16 - 25 = 0: same hue, only
    // stronger. One at (5, 0) has the same chroma and gives 4 + 16 - 0 = 20.
    const double h = da * da + db * db - dc * dc;
    if (h < best) best = h, nearest = ids[i];
  }
  return nearest;
}

double DeltaEOf(const double a[3], const double b[3]) {
  return core::DeltaEab(core::ColourTriple{a[0], a[1], a[2]}, core::ColourTriple{b[0], b[1], b[2]});
}

void PrepareTargetCopy(int work, int geometries, core::AngleSpectra& target, double lab[10][3]) {
  target = core::WorkTable[work].TargetSpectra;
  for (int g = 0; g < geometries; ++g) {
    // Flooring comes before LabOf, so the L*a*b* belongs to the curve that is matched. Angles from
    // `geometries` on keep their stored values.
    for (double& v : target[g])
      if (v <= 0.0) v = 0.0001;
    LabOf(target[g], lab[g]);
  }
}

void LinkedTargetLab(int linked, int geometries, bool from_colour_values, double lab[10][3]) {
  const core::WorkRecord& p = core::WorkTable[linked];
  for (int g = 0; g < geometries; ++g) {
    // The first value of the first angle decides for all angles, so one work never mixes spectra
    // and colour values. This L*a*b* comes from the stored spectrum without the floor.
    if (p.TargetSpectra[0][0] != 0.0 || !from_colour_values) {
      LabOf(p.TargetSpectra[g], lab[g]);
    } else {
      core::ColourTriple xyz{p.TargetColourValues[g][0], p.TargetColourValues[g][1], p.TargetColourValues[g][2]};
      core::ColourTriple l{};
      core::XYZToLab(xyz, l, 99, 99);
      for (int c = 0; c < 3; ++c) lab[g][c] = l[c];
    }
  }
}

// `stop` and `pool` keep their defaults here. Until the caller sets them, StopRequested stays
// false and EvaluateInOrder runs its batch on the calling thread.
FormulationJob PrepareFormulationJob(ThreadKind kind, int work) {
  FormulationJob job;
  job.kind = kind;
  job.work = work;
  const core::WorkRecord& w = core::WorkTable[work];
  const double total = core::FormulaTotal(w);
  job.total = total != 0.0 ? total : 100.0;
  job.geometries = Geometries();
  // At least one band stays in use, and at most the 31 a curve holds.
  job.bands = std::clamp(core::MeasureConditions.BandCount, 1, 31);
  job.evaluation_bands = std::clamp(core::MeasureConditions.InstrumentBandCount, 1, 31);
  // Every thread floors its copy: the objectives take logarithms of the target.
  PrepareTargetCopy(work, job.geometries, job.target, job.target_lab);
  // A zero first value marks the substrate as not stored. The fallback fills all ten angles
  // whatever the job measures: white 0.80 and black 0.06 give 0.43.
  if (w.SubstrateSpectra[0][0] != 0.0) {
    job.substrate = w.SubstrateSpectra;
  } else {
    const core::AngleSpectra& white = engine::ConditionedStdSubstrateSpectraW();
    const core::AngleSpectra& black = engine::ConditionedStdSubstrateSpectraB();
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b) job.substrate[g][b] = (white[g][b] + black[g][b]) / 2.0;
  }
  if (kind == ThreadKind::Joint || kind == ThreadKind::Solid) {
    job.linked = engine::LinkedWork(work);
    if (job.linked >= 0) {
      // Only the joint thread may fall back on stored colour values. The copy below supplies the
      // floored spectrum alone; its L*a*b* is discarded so that linked_lab keeps the values set
      // here.
      LinkedTargetLab(job.linked, job.geometries, kind == ThreadKind::Joint, job.linked_lab);
      double unused[10][3];
      PrepareTargetCopy(job.linked, job.geometries, job.linked_target, unused);
    }
  }
  return job;
}

std::array<int, 10> GeometryMask(const FormulationJob& job, int first, int last) {
  std::array<int, 10> mask{};
  // Angles count from 1, mask entries from 0. With three geometries, a stage for angles 2 to 5
  // sets entries 1 and 2; one for 4 to 5 gets an all-zero mask.
  for (int a = std::max(first, 1); a <= std::min(last, job.geometries); ++a) mask[a - 1] = 1;
  return mask;
}

ColorantLists BuildColorantLists(int work, int kind, int layer) {
  ColorantLists l;
  const core::WorkRecord& w = core::WorkTable[work];
  const int count = std::clamp(core::ColorantCount[kind], 0, core::kColorantSlots);
  const std::int32_t* states = w.SelectionStates[layer * 4 + kind];
  // Ids are visited in rising order, which fixes the order of both lists and so the order of the
  // combinations. States other than 1 and 2 leave a colorant out.
  for (int id = 0; id < count; ++id) {
    if (states[id] == 1) l.may[l.may_count++] = id;
    if (states[id] == 2) l.must[l.must_count++] = id;
  }
  // Id 0 is a real colorant, so the unused tail must not stay at its initial 0.
  for (int i = l.may_count; i < 100; ++i) l.may[i] = -1;
  for (int i = l.must_count; i < 100; ++i) l.must[i] = -1;
  l.per_formula = CountOf(w, kind, layer);
  // Must-use colorants occupy places first: four per formula with one must-use leaves three to
  // choose from the may-use list.
  l.free_slots = l.per_formula - l.must_count;
  return l;
}

long long CombinationCount(int n, int r) {
  if (r < 0 || r > n) return 0;
  long long c = 1;
  // Multiplying before dividing keeps each step whole, since every intermediate is itself a
  // binomial: C(6, 3) runs 6, 30 / 2 = 15, 60 / 3 = 20.
  for (int i = 0; i < r; ++i) c = c * (n - i) / (i + 1);
  return c;
}

CombinationCursor::CombinationCursor(int n, int r) : n_(n), r_(r) {
  // The limit of 100 is the length of positions_. The cursor already stands on the first
  // combination, so it must be used before Next is called; with r = 0 that is the one empty
  // choice, leaving just the must-use ids.
  valid_ = r >= 0 && r <= n && r <= 100;
  // Without positions, Size and Fill touch none of them on an invalid cursor.
  if (!valid_) r_ = 0;
  for (int p = 0; p < r_; ++p) positions_[p] = p;
}

bool CombinationCursor::Next() {
  if (!valid_) return false;
  for (int p = r_ - 1; p >= 0; --p) {
    // Position p can rise to n - r + p, which leaves room for those after it. With n = 5 and r =
    // 3, {0, 1, 4} has its last position at the limit 4, so the middle one moves to 2 and the last
    // restarts behind it: {0, 2, 3}.
    if (positions_[p] < n_ - r_ + p) {
      ++positions_[p];
      for (int q = p + 1; q < r_; ++q) positions_[q] = positions_[q - 1] + 1;
      return true;
    }
  }
  valid_ = false;
  return false;
}

// `ids` needs room for must_count + r entries, and the cursor's n must not exceed may_count, or
// positions would reach the -1 tail.
int CombinationCursor::Fill(const ColorantLists& lists, std::int32_t* ids) const {
  int n = 0;
  for (int i = 0; i < lists.must_count; ++i) ids[n++] = lists.must[i];
  for (int p = 0; p < r_; ++p) ids[n++] = lists.may[positions_[p]];
  return n;
}

int CombinationCursor::Fill(const ColorantLists& lists, std::int16_t* ids) const {
  int n = 0;
  for (int i = 0; i < lists.must_count; ++i) ids[n++] = static_cast<std::int16_t>(lists.must[i]);
  for (int p = 0; p < r_; ++p) ids[n++] = static_cast<std::int16_t>(lists.may[positions_[p]]);
  return n;
}

std::optional<std::string> CountRefusal(ThreadKind kind, int work) {
  // Must stay first: the next line indexes the table with `work`.
  if (work < 0 || work >= core::kWorkCount) return "The job is not a work of the table.";
  const core::WorkRecord& w = core::WorkTable[work];
  const bool layered = kind != ThreadKind::Joint && kind != ThreadKind::Solid;
  const int layers = layered ? 2 : 1;
  for (int layer = 0; layer < layers; ++layer)
    for (int k = 0; k < 4; ++k) {
      if (kind == ThreadKind::Solid && (k == 1 || k == 2)) continue;
      // The variant's base layer is its absorption colorants and the standard white: a refusal
      // on that layer's other counts, which the thread never uses, would stop a run it can do.
      if (kind == ThreadKind::Variant && layer == 0 && k != core::kAbsorption) continue;
      // A solid's fourth class holds its white, and every solid formula holds exactly one,
      // whatever flop-control count the work carries from another coat type.
      const bool solid_white = kind == ThreadKind::Solid && k == core::kFlopControl;
      const int count = solid_white ? 1 : CountOf(w, k, layer);
      const std::string where =
          std::string(solid_white ? "white" : kKindName[k]) + (layered ? std::string(", ") + kLayerName[layer] : "");
      // Refusing negative counts here keeps the sums over two layers below honest; otherwise a -1
      // in one layer could hide an excess in the other.
      if (count < 0) return "The number of " + where + " colorants per formula is negative.";
      const ColorantLists l = BuildColorantLists(work, k, layer);
      if (l.must_count > count)
        return std::to_string(l.must_count) + " " + where + " colorants must be used, but a formula holds " +
               std::to_string(count) + ".";
    }
  auto too_many = [](const std::string& what, int count, int limit) {
    return "A formula holds at most " + std::to_string(limit) + " " + what + " colorants, not " +
           std::to_string(count) + ".";
  };
  switch (kind) {
    case ThreadKind::Joint:
    case ThreadKind::Solid:
      for (int k = 0; k < 4; ++k) {
        if (kind == ThreadKind::Solid && (k == 1 || k == 2)) continue;
        if (CountOf(w, k, 0) > kGroupSize[k]) return too_many(kKindName[k], CountOf(w, k, 0), kGroupSize[k]);
      }
      break;
    case ThreadKind::ThreeCoat:
    case ThreadKind::Candy:
      // The limits follow the layered layout of WorkingFormula: absorption positions 0 to 3 for
      // the base layer, 4 and 5 for the top.
      if (CountOf(w, 0, 0) > 4) return too_many("base-layer absorption", CountOf(w, 0, 0), 4);
      if (CountOf(w, 0, 1) > 2) return too_many("top-layer absorption", CountOf(w, 0, 1), 2);
      // Both layers share one group of three for each of these kinds, so two in the base and two
      // in the top are refused although each layer alone would fit.
      for (int k = 1; k < 4; ++k)
        if (CountOf(w, k, 0) + CountOf(w, k, 1) > 3)
          return too_many(kKindName[k], CountOf(w, k, 0) + CountOf(w, k, 1), 3);
      break;
    case ThreadKind::Variant:
      // Its slots, the white included, are counted by the thread's own check.
      if (CountOf(w, 0, 0) > 4) return too_many("base-layer absorption", CountOf(w, 0, 0), 4);
      break;
    case ThreadKind::MultiLayer: {
      int slots = 0;
      // Slots are not tied to a kind or layer, so only the sum of all eight counts is limited.
      for (int i = 0; i < 8; ++i) slots += w.ColorantCounts[i];
      if (slots > core::kSlotCount) return too_many("", slots, core::kSlotCount);
      break;
    }
  }
  if (kind == ThreadKind::Joint)
    for (int k = 0; k < 4; ++k) {
      const ColorantLists l = BuildColorantLists(work, k, 0);
      // Each kind is held to the limit on its own, not the product of the kinds. Twenty may-use
      // colorants for three free places give 1140 and pass; for four places they give 4845 and are
      // refused.
      const long long c = CombinationCount(l.may_count, l.free_slots);
      if (c > kMaxCombinations)
        return "The " + std::string(kKindName[k]) + " selection gives " + std::to_string(c) +
               " combinations; at most " + std::to_string(kMaxCombinations) + " can be tried.";
    }
  return std::nullopt;
}

bool AcceptCounts(ThreadKind kind, int work) {
  std::optional<std::string> reason = CountRefusal(kind, work);
  if (!reason) return true;
  RefuseCalculation(std::move(*reason));
  return false;
}

ScopedTextureKind::ScopedTextureKind() : saved_(core::TextureKind) {}
ScopedTextureKind::~ScopedTextureKind() { core::TextureKind = saved_; }
// At 0, AddStageAppearanceTerms takes neither branch, so a score stays purely one of colour. The
// switch is global and affects every thread that reads it.
void ScopedTextureKind::Off() { core::TextureKind = 0; }
void ScopedTextureKind::Restore() { core::TextureKind = saved_; }

void ShowFormula(const WorkingFormula& f) {
  core::CalcProgressRecord& b = core::CalcProgressBlock;
  std::atomic<std::int32_t>* ids[4] = {b.absorptionIds, b.metallicIds, b.pearlIds, b.flopIds};
  std::atomic<double>* amounts[4] = {b.absorptionAmounts, b.metallicAmounts, b.pearlAmounts, b.flopAmounts};
  for (int g = 0; g < 4; ++g)
    for (int k = 0; k < kGroupSize[g]; ++k) {
      // Empty positions are written too, so nothing of a longer earlier formula remains on
      // display. Relaxed stores give no order between entries: a reader may briefly see parts of
      // two formulas.
      ids[g][k].store(f.ids[g][k], std::memory_order_relaxed);
      amounts[g][k].store(f.amounts[g][k], std::memory_order_relaxed);
    }
}

std::mutex& ProgressLock() {
  // One lock for all stages, created on first use, which C++ makes safe even when several pool
  // threads arrive together.
  static std::mutex lock;
  return lock;
}

void ShowSlotFormula(const core::SlotFormula& f) { core::ShowCalcFormula(f); }

void CountCombination(int slot) { core::CountCalculation(slot); }

void SetCalcStage(int stage) { core::CalcProgressBlock.CalcStage.store(stage, std::memory_order_relaxed); }

void BeginFormulation() { core::CalcProgressBlock.CalcStatus.store(core::kCalcRunning, std::memory_order_relaxed); }

// Release order lets a reader that loads this status with acquire also see everything the thread
// wrote before it stopped.
void EndStopped() { core::CalcProgressBlock.CalcStatus.store(core::kCalcStopped, std::memory_order_release); }

int PoolThreads(int threads) { return core::ReferenceCorrectionSwitch == 1 ? 1 : threads; }

void AddStageAppearanceTerms(int work, const engine::GroupedFormula& view, double& score) {
  const core::WorkRecord& w = core::WorkTable[work];
  const int kind = core::TextureKind;
  // Read from the work's record, not from FormulationJob::substrate, so the calibration mean does
  // not stand in here.
  const double* substrate = w.SubstrateSpectra[2].data();
  // A zero first value means the target has no such data, and the term is left out rather than
  // counted as a difference. Mode 2 can add both terms.
  if ((kind == 1 || kind == 2) && w.ImageStats.Rows[0][0][0] != 0.0f) {
    engine::ImageBandValues bands{};
    engine::PredictImageBands(view, bands, substrate);
    score += engine::ImageBandDifference(w.ImageStats.Rows, bands);
  }
  if ((kind == 2 || kind == 3) && w.TextureValues[0] != 0.0f) {
    core::TextureValues predicted{}, measured{};
    engine::PredictTexture(view, predicted, substrate);
    std::copy(std::begin(w.TextureValues), std::end(w.TextureValues), measured.begin());
    score += engine::TextureValuesDistance(measured, predicted);
  }
}

// Adding this result to a score may differ in the last bits from calling AddStageAppearanceTerms
// on it, because s + (a + b) and (s + a) + b round differently.
double StageAppearanceTerms(int work, const engine::GroupedFormula& view) {
  double score = 0.0;
  AddStageAppearanceTerms(work, view, score);
  return score;
}

}  // namespace calc
