#include "app/editions/command_file/formulation_command.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "app/editions/command_file/command_protocol.h"
#include "app/editions/command_file/command_window.h"
#include "app/editions/command_file/result_file.h"
#include "calc/calculation_setup.h"
#include "calc/candidate_output.h"
#include "calc/formulation_frame.h"
#include "calc/formulation_pool.h"
#include "calc/solid_formulation.h"
#include "core/colour/delta_e.h"
#include "core/colour/metamerism.h"
#include "core/colour/tristimulus.h"
#include "core/data/measure_geometry.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/command_loop.h"
#include "core/data/state/command_window_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/hit_ranking.h"
#include "database/search/database_search.h"
#include "database/search/search_variants.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "engine/optics/basedata/base_data.h"
#include "engine/optics/grouped_formula.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/start_amounts.h"
#include "engine/recipe/formula_objectives.h"
#include "platform/text/text.h"

namespace app::commandfile {
namespace {

using calc::WorkingFormula;
constexpr int kAbs = core::kAbsorption, kFlop = core::kFlopControl;
constexpr int kSolidCoat = 3;
constexpr int kCommandEdition = 17;  // the substitution rule of this edition: below 1.0
constexpr int kBestListCapacity = 90;
constexpr int kCombinationIterations = 2;
constexpr int kFinalIterations = 4;
constexpr int kFinalStage = 6;
constexpr int kDatabaseStage = 7;
constexpr int kDatabaseCandidates = 10;
constexpr int kColourSearch = 1;
constexpr int kAbsorptionPerFormula = 3;
constexpr int kSelectableAbsorption = 42;  // ids 42 and above are never selected

struct ColorantSet {
  int must_absorption;
  std::vector<int> may_absorption;
  int must_flop;
};

// Rows by paint system 0..3 (4 takes 0's) and pass 1, 2.
const ColorantSet& CcmColorantSet(int paint_system, int pass) {
  static const ColorantSet kSets[4][2] = {
      {{6, {2, 3, 9, 11, 14, 16, 27, 29, 33, 34, 35}, 2},
       {6, {0, 1, 2, 3, 5, 8, 9, 11, 14, 15, 16, 17, 19, 24, 27, 28, 29, 30, 32, 33, 34, 35, 36}, 2}},
      {{2, {6, 8, 18, 20, 23, 24, 25, 26, 27, 28}, 3},
       {2, {1, 4, 6, 7, 8, 9, 10, 15, 18, 19, 20, 22, 23, 24, 25, 26, 27, 28, 34}, 3}},
      {{6, {2, 3, 9, 11, 14, 16, 27, 29, 33, 34, 35}, 2},
       {6,
        {0,  2,  3,  5,  7,  8,  9,  11, 12, 13, 14, 15, 16, 17, 18, 19, 20,
         21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35, 36},
        2}},
      {{3, {0, 1, 5, 7, 19, 21, 27, 28, 29, 31, 32, 33, 34}, 2},
       {3,
        {0, 1, 2, 4, 5, 7, 8, 9, 10, 11, 12, 13, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34},
        2}},
  };
  const int row = paint_system == 4 ? 0 : paint_system;
  return kSets[row][pass == 1 ? 0 : 1];
}

struct Substitute {
  int from, to;
};

std::vector<Substitute> CcmSubstitutes(int paint_system) {
  switch (paint_system) {
    case 0:
    case 2:
    case 4:
      return {{6, 37}, {28, 38}, {24, 39}, {33, 40}};
    case 1:
      return {{2, 30}, {19, 31}, {20, 32}, {23, 33}};
    default:
      return {};
  }
}

// The spectral-shape band weights, 400..700 nm.
constexpr double kBandWeights[31] = {0.2, 0.6, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0,
                                     1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 1.0, 0.9, 0.7, 0.1};

struct BestEntry {
  double score = 0.0;  // the combination's error
  WorkingFormula f;
};

void Optimize(int job, double total, WorkingFormula& f, int iterations) {
  engine::OptimizeFormula(job, total, f.ids[0], f.amounts[0], f.counts[0], f.ids[1], f.amounts[1], f.counts[1],
                          f.ids[2], f.amounts[2], f.counts[2], f.ids[3], f.amounts[3], f.counts[3], iterations);
}

// The candidate's score and its row: prediction over the job's substrate, colour block,
// ΔE*94, spectral shape and metamerism, weighted per geometry.
double Evaluate(const calc::FormulationJob& job, const double weights[10], calc::CandidateRow& row) {
  row.spectra = core::AngleSpectra{};
  engine::SimulateFormulaReflectance(row.f.View(), row.spectra, job.substrate);
  double de[10] = {};
  calc::CompareToTarget(row.spectra, job.target_lab, job.geometries, de, row.delta);
  double de94 = 0.0, shape = 0.0, mi = 0.0;
  for (int g = 0; g < job.geometries; ++g) {
    core::ColourTriple sample{}, standard{}, unused{};
    for (int c = 0; c < 3; ++c) {
      sample[c] = row.delta[g][c] + job.target_lab[g][c];
      standard[c] = job.target_lab[g][c];
    }
    de94 += weights[g] * core::ColourDifference(sample, standard, unused, core::kDeltaE94, 0);
    double sum = 0.0;
    for (int b = 0; b < 31; ++b) {
      const double d = std::cbrt(std::max(job.target[g][b], 0.0)) - std::cbrt(std::max(row.spectra[g][b], 0.0));
      sum += kBandWeights[b] * d * d;
    }
    shape += weights[g] * std::sqrt(sum);
    mi += weights[g] * core::MetamerismIndex(0, core::kObserverCurrent, job.target[g].data(), row.spectra[g].data());
  }
  return de94 + 2.0 * shape + 2.0 * mi;
}

}  // namespace

void ApplyCcmColorantSet(int job, int paint_system, int pass) {
  core::WorkRecord& w = core::WorkTable[job];
  for (auto& category : w.SelectionStates) std::fill(std::begin(category), std::end(category), 0);
  core::ResetLowAmountSubstitutes();
  for (auto& table : core::LowAmountSubstitute) table.fill(-1);
  if (paint_system < 0 || paint_system > 4) return;
  const ColorantSet& set = CcmColorantSet(paint_system, pass);
  for (int id : set.may_absorption)
    if (id < kSelectableAbsorption) w.SelectionStates[kAbs][id] = 1;
  w.SelectionStates[kAbs][set.must_absorption] = 2;
  w.SelectionStates[kFlop][set.must_flop] = 2;
  for (const Substitute& s : CcmSubstitutes(paint_system))
    core::LowAmountSubstitute[kAbs][static_cast<std::size_t>(s.from)] = static_cast<std::int16_t>(s.to);
}

namespace {

// A candidate of the final and database stages, with its score.
struct Final {
  calc::CandidateRow row;
  double score = 0.0;
};

// The solid formulation of one job: its frame, its total, the start factors of the black and
// the white, and the white.
struct SolidRun {
  int job;
  calc::FormulationJob& fj;
  double t, r1, r2;
  int white;
};

// Combination stage, spectra only: every combination of the free colorants with the must
// ones, started, optimised and offered to the best list by its spectral error.
void CombinationStage(const SolidRun& run, const calc::ColorantLists& lists, int d,
                      calc::CandidatePool<BestEntry>& best) {
  const int job = run.job, white = run.white;
  const double t = run.t, r1 = run.r1, r2 = run.r2;
  calc::FormulationJob& fj = run.fj;
  const int mask[10] = {0, 1, 1, 1, 0, 0, 0, 0, 0, 0};
  const std::int32_t saved_mode = core::TextureKind;
  core::TextureKind = 0;
  const int free_slots = d - lists.must_count;
  std::vector<BestEntry> batch;
  if (d > 0 && free_slots >= 0) {
    for (calc::CombinationCursor c(lists.may_count, free_slots); c.Valid(); c.Next()) {
      BestEntry e;
      e.f.counts[kAbs] = c.Fill(lists, e.f.ids[kAbs]);
      e.f.counts[kFlop] = 1;
      e.f.ids[kFlop][0] = white;
      batch.push_back(e);
    }
  }
  calc::EvaluateInOrder(
      fj, batch,
      [&](BestEntry& e) {
        engine::EstimateStartAmountsSolid(job, e.f.ids[0], e.f.amounts[0], e.f.counts[kAbs], e.f.ids[1], e.f.amounts[1],
                                          0, e.f.ids[2], e.f.amounts[2], 0, e.f.ids[3], e.f.amounts[3], 1);
        // The white takes the rest (t - S / r1) x r2. Where the colorants' start leaves no
        // rest the white would start below 0, so the solid thread's rule brings the colorants
        // to the total instead and the optimiser starts from a formula that can be mixed.
        calc::SolidStartRule(e.f.amounts[kAbs], e.f.counts[kAbs], e.f.amounts[kFlop][0], t, r1, r2);
        Optimize(job, t, e.f, kCombinationIterations);
        core::AngleSpectra prediction{};
        engine::SimulateFormulaReflectance(e.f.View(), prediction, fj.substrate);
        e.score = engine::MultiAngleSpectralError(prediction, fj.target, 1, mask);
      },
      [&](BestEntry& e) {
        calc::ShowFormula(e.f);
        calc::CountCombination(core::AbsorptionLower);
        best.Offer(e);
      });
  core::TextureKind = saved_mode;
}

// The best list's absorption colorants as the final stage's candidates.
std::vector<Final> FinalCandidates(calc::CandidatePool<BestEntry>& best) {
  std::vector<Final> finals(static_cast<std::size_t>(best.Size()));
  for (int i = 0; i < best.Size(); ++i) {
    calc::WorkingFormula& f = finals[static_cast<std::size_t>(i)].row.f;
    f.counts[kAbs] = best[i].f.counts[kAbs];
    for (int k = 0; k < f.counts[kAbs]; ++k) {
      f.ids[kAbs][k] = best[i].f.ids[kAbs][k];
      f.amounts[kAbs][k] = best[i].f.amounts[kAbs][k];
    }
  }
  return finals;
}

// The closest solid steps of the current set, at the total, as the database stage's
// candidates; none where the job's database check is off.
std::vector<Final> DatabaseCandidates(int job, double t) {
  const core::WorkRecord& w = core::WorkTable[job];
  std::vector<Final> hits;
  if (w.JobFlags[0] != 1) return hits;
  database::DBCoatTypeFilter filter;
  filter.solid_only = 1;
  int n = database::SearchDatabase(kColourSearch, 0, filter, 1);
  if (n > 0 && w.JobFlags[1] == 1) {
    database::FilterHitsByColorantState(job);
    n = database::DBHitTable.count;
  }
  if (n > kDatabaseCandidates) database::OrderHitsByScore(n);
  n = std::min(n, kDatabaseCandidates);
  for (int i = 0; i < n; ++i) {
    // A step that cannot be read, and a three-coat variant for a solid work, is no candidate.
    if (database::AccessDatabaseRecord(database::kDbRead, database::kPartStep, database::DBHitTable.entry[i],
                                       database::DBHitTable.step[i]) != 0)
      continue;
    database::DBStepRecord step{};
    database::UnpackStepRecord(core::DBStepRecordBuffer, step);
    if (core::IsSolid(w.CoatType) &&
        core::CoatLayoutOfCode(step.coatCode).family == core::CoatFamily::kThreeCoatVariant)
      continue;
    Final item;
    calc::WorkingFormula& f = item.row.f;
    for (int k = 0; k < 12 && f.counts[kAbs] < 6; ++k) {
      const int id = step.absorptionIds[k];
      if (id < 0 || id >= core::kColorantSlots) continue;
      if (w.JobFlags[1] == 1 && w.SelectionStates[kAbs][id] == 0) continue;
      f.ids[kAbs][f.counts[kAbs]] = id;
      f.amounts[kAbs][f.counts[kAbs]++] = step.absorptionAmounts[k];
    }
    if (step.flopIds[0] >= 0 && step.flopIds[0] < core::kColorantSlots)
      f.PutOnly(kFlop, step.flopIds[0], step.flopAmounts[0]);
    double sum = 0.0;
    for (int g : {kAbs, kFlop})
      for (int k = 0; k < f.counts[g]; ++k) sum += f.amounts[g][k];
    if (sum != 0.0)
      for (int g : {kAbs, kFlop})
        for (int k = 0; k < f.counts[g]; ++k) f.amounts[g][k] *= t / sum;
    hits.push_back(item);
  }
  return hits;
}

// An evaluated candidate into the next output row while there is one; `stage` is the
// progress counter it counts in.
void KeepCandidate(const Final& item, int job, const calc::FormulationJob& fj, int stage, std::vector<double>& scores) {
  calc::ShowFormula(item.row.f);
  calc::CountCombination(stage);
  const int r = static_cast<int>(scores.size());
  if (r >= core::kOutputCount) return;
  calc::WriteCandidateRow(item.row, r, fj.geometries, fj.bands, false, calc::RowFormula::Solid);
  core::OutputTable[r].OutputMark1 = static_cast<std::int16_t>(core::WorkTable[job].CoatType);
  scores.push_back(item.score);
}

}  // namespace

void RunFormulation(int job) {
  calc::PrepareCalculation(0);
  calc::FormulationJob fj = calc::PrepareFormulationJob(calc::ThreadKind::Solid, job);
  const double t = fj.total;
  const double r1 = calc::StartFactor(kAbs, core::StdBlackIndex);
  const double r2 = calc::StartFactor(kFlop, core::StdTiO2Index);
  const int white = calc::SolidWhite(job);
  const calc::ColorantLists lists = calc::BuildColorantLists(job, kAbs);
  const int d = std::clamp(core::WorkTable[job].ColorantCounts[kAbs], 0, 6);

  core::ReferenceCorrectionSwitch.store(0);
  calc::SetCalcStage(0);
  calc::CandidatePool<BestEntry> best(kBestListCapacity);

  // The combinations and the final candidates are independent of each other: they are
  // evaluated on the pool and taken over in order, so the result is that of one thread.
  calc::FormulationPool pool(calc::PoolThreads(0));
  fj.pool = &pool;

  CombinationStage({job, fj, t, r1, r2, white}, lists, d, best);

  // Final stage.
  calc::SetCalcStage(kFinalStage);
  double weights[10] = {};
  double weight_sum = 0.0;
  for (int g = 0; g < fj.geometries; ++g) weight_sum += core::WorkTable[job].AngleWeights[g];
  for (int g = 0; g < fj.geometries; ++g)
    weights[g] = weight_sum != 0.0 ? core::WorkTable[job].AngleWeights[g] / weight_sum : 1.0 / fj.geometries;
  core::ClearOutputData(0);
  std::vector<Final> finals = FinalCandidates(best);
  std::vector<double> scores;
  calc::EvaluateInOrder(
      fj, finals,
      [&](Final& item) {
        calc::WorkingFormula& f = item.row.f;
        const double s = f.Sum(kAbs);
        if (s > t)
          for (int k = 0; k < f.counts[kAbs]; ++k) f.amounts[kAbs][k] *= t / s;
        // A combination heavier than the total leaves no room for the white rather than a
        // negative amount of it.
        f.PutOnly(kFlop, white, std::max(t - s, 0.0));
        Optimize(job, t, f, kFinalIterations);
        if (calc::ApplySubstitutionRule(kCommandEdition, f, f.counts[kAbs])) Optimize(job, t, f, kFinalIterations);
        item.score = Evaluate(fj, weights, item.row);
      },
      [&](Final& item) { KeepCandidate(item, job, fj, core::FinalMatch, scores); });
  // Database stage: the closest solid steps of the current set, re-optimised and scored as
  // the final candidates are. CCM itself turns the job's database check off.
  calc::SetCalcStage(kDatabaseStage);
  std::vector<Final> hits = DatabaseCandidates(job, t);
  calc::EvaluateInOrder(
      fj, hits,
      [&](Final& item) {
        Optimize(job, t, item.row.f, kFinalIterations);
        item.score = Evaluate(fj, weights, item.row);
        item.row.score = item.score;  // mark 1 of a database candidate
      },
      [&](Final& item) { KeepCandidate(item, job, fj, core::DatabaseCheck, scores); });

  const int k = static_cast<int>(scores.size());
  if (k > 1) calc::RankCandidateRows(k, scores, false);
  core::CurrentOutput = 0;
  core::AccessOutputData(job, core::kOutputWriteAll, 0);
  core::CalcProgressBlock.bestScore.store(k > 0 ? scores[0] : 0.0, std::memory_order_relaxed);
}

int FormulateCurrentWork() {
  const int job = core::CurrentWork;
  if (job < 0 || job >= core::kWorkCount) return -1;
  core::WorkRecord& w = core::WorkTable[job];
  w.CoatType = kSolidCoat;
  if (w.TargetSpectra[0][0] == 0.0) {
    core::TextureKind = -1;
    return -1;
  }
  core::TextureKind = 0;
  core::CurrentHistoryStep = -1;
  w.ColorantCounts[kAbs] = kAbsorptionPerFormula;
  static constexpr std::int16_t kAngleWeights[6] = {0, 20, 0, 100, 0, 20};
  std::copy(std::begin(kAngleWeights), std::end(kAngleWeights), w.AngleWeights);
  for (int pass = 1; pass <= 2; ++pass) {
    ApplyCcmColorantSet(job, core::CurrentPaintSystem, pass);
    w.ColorantCounts[kAbs] = kAbsorptionPerFormula;
    w.JobFlags[0] = 0;
    core::AccessTargetData(job, core::kTargetWrite);
    RunFormulation(job);
    // A pass that produced no candidate is not accepted: its cleared difference reads 0.
    const core::OutputRecord& first = core::OutputTable[0];
    if (first.PredictedSpectra[0][0] != 0.0 && first.ColourValues[3][3] < kCcmAcceptance) break;
  }
  // A result file that cannot be written is an error to the caller, not a completed run.
  return WriteSearchResult(kResultCcm);
}

std::string DataAccuracyText() {
  if (core::BaseDataReady.load() == 0) {
    engine::CalculateBaseData();
    core::BaseDataReady.store(1);
  }
  struct Counted {
    int work;
    core::GroupedFormula formula;
  };
  std::vector<Counted> counted;
  for (int w = 0; w < core::kWorkCount; ++w) {
    // A work whose outputs cannot be read is not counted with another work's candidates.
    if (core::AccessOutputData(w, core::kOutputReadAll, 0) != 0) continue;
    const core::GroupedFormula& f = core::OutputTable[0].Formula;
    const bool formula = std::any_of(std::begin(f.Ids), std::end(f.Ids), [](std::int32_t id) { return id != -1; });
    if (core::WorkTable[w].TargetSpectra[0][0] != 0.0 && formula) counted.push_back({w, f});
  }
  if (core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount)
    core::AccessOutputData(core::CurrentWork, core::kOutputReadAll, 0);
  constexpr int kShown = 5;
  const int geometries = std::min(std::clamp(core::MeasureConditions.GeometryCount, 0, 10), kShown);
  double mean[kShown] = {};
  for (const Counted& c : counted) {
    const core::WorkRecord& w = core::WorkTable[c.work];
    core::AngleSpectra predicted{};
    engine::SimulateFormulaReflectance(engine::GroupsOf(c.formula), predicted, w.SubstrateSpectra);
    for (int g = 0; g < geometries; ++g) {
      core::ColourTriple weights{};
      mean[g] += core::JobColourDifference(core::SpectrumToLab(predicted[g]), core::SpectrumToLab(w.TargetSpectra[g]),
                                           weights, g);
    }
  }
  double total = 0.0;
  for (double& m : mean) {
    if (!counted.empty()) m /= static_cast<double>(counted.size());
    total += m;
  }
  return platform::text::Format("TE:%5.2f V0:%5.2f V1:%5.2f V2:%5.2f V3:%5.2f V4:%5.2f", total / kShown, mean[0],
                                mean[1], mean[2], mean[3], mean[4]);
}

}  // namespace app::commandfile

namespace app {

void COrbanthDlgTMB::SetPanelFlag() {
  if (core::PanelFlag == 0) core::PanelFlag = 1;
}

void COrbanthDlgTMB::EvaluateDataAccuracy() { data_accuracy_text_ = commandfile::DataAccuracyText(); }

int COrbanthDlgTMB::FormulateCommand() {
  // One calculation at a time: a worker's tables are not to be written under it.
  if (core::CalcProgressBlock.CalcStatus.load() == core::kCalcRunning) return -1;
  BusyGate::Hold hold(gate_, BusyActivity::kInWindowRun);
  if (commandfile::FormulateCurrentWork() != 0) return -1;
  protocol_.WriteStatus(commandfile::kStatusIdle, 0);
  core::CommandState = core::kCommandIdle;
  return 0;
}

}  // namespace app
