#include "app/mainwindow/tools/match_search.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <type_traits>
#include <vector>

#include "app/mainwindow/tools/search_rank.h"
#include "calc/database_search_threads.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "database/hit_ranking.h"
#include "database/search/database_search.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_index.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/correction_by_weight.h"
#include "engine/recipe/job_fields.h"
#include "engine/recipe/match_grades.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace app {

namespace {

int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }

database::DBCoatTypeFilter CoatFilter(int coat_type) {
  database::DBCoatTypeFilter f;
  // The solid searches solids alone; the first type of each effect structure, the one its stored
  // coat code loads as, searches every other kind.
  if (core::IsSolid(coat_type)) {
    f.solid_only = 1;
  } else if (core::IsGroupedCoatType(coat_type) && core::CoatLayoutOf(coat_type).code_names_this_type) {
    f.metallic_only = f.metallic_and_pearl = f.pearl_only = f.three_coat_only = f.candy_only = f.high_complex = 1;
  }
  return f;
}

// p dE / 100 + (100 - p) d / 100 over the differences, p the work's first priority.
void MixSparkle(const core::WorkRecord& w, const float (&texture)[10], double* differences, int n) {
  const double p = w.PriorityIntensities[0];
  const double d = SparkleDistance(w, texture);
  for (int g = 0; g < n; ++g) differences[g] = p * differences[g] / 100.0 + (100.0 - p) * d / 100.0;
}

struct Prepared {
  int chosen = 0;
  int coat_type = 0;
  bool texture = false;
};

// The search's common start: the finish kind applied and stored, the text criteria and the
// job condition set, the outputs cleared, the hits ranked. A target not measured is not
// searched; the policy says whether the work still takes its finish kind. The presets follow
// the target's texture; whether the work counts as solid (no criterion, no texture) is judged
// on its coat type before the finish kind unless `solid_after_finish`. `correcting`: the
// search and correction's start.
Prepared PrepareAndSearch(core::WorkRecord& w, int work, const MatchSearchPolicy& policy, int finish, bool texture,
                          bool solid_after_finish = false, bool correcting = false) {
  Prepared p;
  if (w.TargetSpectra[0][0] == 0.0) {
    // The outputs in memory stay as they are: nothing reloads them after a target that is not
    // searched, and the next write of all outputs (a re-input or a simulation of a candidate)
    // would store an emptied table over the work's stored candidates.
    if (policy.unmeasured_stores_finish) {
      if (correcting) ApplyMatchConditions(w, policy, texture);
      ApplyFinishKind(w, finish);
      core::AccessTargetData(work, core::kTargetWrite);
    }
    return p;
  }
  const bool solid_before = core::IsSolid(w.CoatType);
  ApplyFinishKind(w, finish);
  const bool solid = solid_after_finish ? core::IsSolid(w.CoatType) : solid_before;
  p.coat_type = w.CoatType;
  p.texture = texture && !solid;
  ApplyMatchConditions(w, policy, texture);
  w.PriorityOn = solid ? 0 : 1;
  core::AccessTargetData(work, core::kTargetWrite);
  core::ClearOutputData(0);
  const std::string own[5] = {platform::text::FromField(w.HeaderText1), platform::text::FromField(w.HeaderText2),
                              platform::text::FromField(w.HeaderText3), platform::text::FromField(w.HeaderText4),
                              platform::text::FromField(w.HeaderText5)};
  std::string texts[5];
  for (int k = 0; k < 5; ++k) {
    const int n = policy.pattern_texts[static_cast<std::size_t>(k)];
    if (n >= 1 && n <= 5) texts[k] = own[n - 1];
  }
  const bool text = database::SetPrefixHeaderPatterns(texts);
  constexpr int kTypes[2][2] = {{1, 2}, {7, 8}};
  if (!(correcting && policy.correction_search_keeps_set)) {
    core::DBSetSelector = 0;
    database::MakeSearchIndexCurrent(0);
  }
  const int count =
      database::SearchDatabase(kTypes[policy.mix_texture && p.texture][text], 0, CoatFilter(p.coat_type), 1);
  const bool mix = policy.mix_texture && p.texture;
  RankHitsByMatch(database::DBHitTable, count, p.coat_type, kMatchSearchBest,
                  [mix](int hit, double(&d)[10]) { return StoredHitDifferences(hit, d, mix); });
  p.chosen = std::min(std::max(count, 0), kMatchSearchBest);
  return p;
}

// The hit's entry and step as the output's source.
void MarkSource(core::OutputRecord& out, int hit) {
  out.OutputMark2 = database::DBHitTable.entry[hit];
  out.OutputMark3 = database::DBHitTable.step[hit];
  out.OutputMark5 = 1;
}

// The layer totals of a stored formula taken as a first trial, summed over its used slots: the
// ratios the correction's optimisers keep. Only the types a stored coat code loads as have them.
void TakeLayerTotals(core::WorkRecord& w, const core::GroupedFormula& f) {
  double first = 0.0, second = 0.0;
  if (core::IsGroupedCoatType(w.CoatType) && core::IsCodeNamedType(w.CoatType)) {
    const engine::SlotBlocks blocks = engine::BlocksOfCoatType(w.CoatType);
    for (int i = 0; i < core::kGroupedSlots; ++i) {
      if (f.Ids[i] == -1) continue;
      if (blocks.first[i]) first += f.Amounts[i];
      if (blocks.second[i]) second += f.Amounts[i];
    }
  }
  database::WorkLayerTotal1(w) = first;
  database::WorkLayerTotal2(w) = second;
}

void TargetLab(const core::WorkRecord& w, core::ColourTriple (&lab)[10]) {
  for (int g = 0; g < Geometries(); ++g) lab[g] = core::SpectrumToLab(w.TargetSpectra[static_cast<std::size_t>(g)]);
}

}  // namespace

void ApplyMatchConditions(core::WorkRecord& w, const MatchSearchPolicy& p, bool texture) {
  static constexpr std::uint8_t kSparkle[10] = {0, 10, 10, 0, 10, 10, 0, 0, 0, 0};
  std::copy(p.angles.begin(), p.angles.end(), w.AngleWeights);
  if (p.tolerance_angles) std::copy(p.angles.begin(), p.angles.end(), w.Tolerance.GravFactor);
  const std::array<std::uint8_t, 10>& priorities = texture ? p.texture_priorities : p.colour_priorities;
  std::copy(priorities.begin(), priorities.end(), w.PriorityIntensities);
  for (int k = 0; k < 10; ++k) w.TextureWeights[k] = texture ? kSparkle[k] : 0;
  w.PriorityOn = core::IsSolid(w.CoatType) ? 0 : 1;
}

void FillColourBlock(const core::AngleSpectra& sample, const core::AngleSpectra& target, double (&block)[10][4]) {
  for (int g = 0; g < Geometries(); ++g) {
    const auto at = static_cast<std::size_t>(g);
    const core::ColourTriple s = core::SpectrumToLab(sample[at]);
    const core::ColourTriple t = core::SpectrumToLab(target[at]);
    core::ColourTriple weights{};
    for (std::size_t c = 0; c < 3; ++c) block[g][c] = s[c] - t[c];
    block[g][3] = core::JobColourDifference(s, t, weights, g);
  }
}

void ApplyFinishKind(core::WorkRecord& w, int finish) {
  if (finish == 0 && core::IsSolid(w.CoatType)) w.CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kTwoCoat);
  if (finish == 1 && !core::IsSolid(w.CoatType)) w.CoatType = core::GroupedCoatTypeOf(core::CoatFamily::kSolid);
}

double SparkleDistance(const core::WorkRecord& w, const float (&entry)[10]) {
  double sum = 0.0;
  for (std::uint8_t weight : w.TextureWeights) sum += weight;
  double d = 0.0, weighted = 0.0;
  for (int i = 0; i < 10; ++i) {
    const double u = sum > 0.0 ? w.TextureWeights[i] / sum : 0.1;
    const double diff = static_cast<double>(w.TextureValues[i]) - entry[i];
    d += diff * diff * u;
    weighted += entry[i] * u;
  }
  return weighted == 0.0 ? 10.0 : std::sqrt(d);
}

void RankHitsByMatch(database::DBHitTableRecord& hits, int count, int coat_type, int best,
                     const HitDifferences& differences) {
  count = std::clamp(count, 0, database::kHitCapacity);
  if (count <= 1) return;
  for (int i = 0; i < count; ++i) {
    double d[10] = {};
    hits.score[i] = differences(i, d) ? engine::MatchPercent(d, coat_type) : -1.0;
  }
  // Highest first: the sort orders by ascending key.
  SortHits(
      hits, count, [&hits](int i) { return -hits.score[i]; }, best);
}

bool StoredHitDifferences(int hit, double (&differences)[10], bool mix) {
  const int part = mix ? database::kPartHeaderCommentStep : database::kPartStep;
  if (database::AccessDatabaseRecord(database::kDbRead, part, database::DBHitTable.entry[hit],
                                     database::DBHitTable.step[hit]) != 0)
    return false;
  database::DBStepRecord step{};
  database::UnpackStepRecord(core::DBStepRecordBuffer, step);
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  const int geometries = std::min(Geometries(), database::kDBGeometries);
  for (int g = 0; g < geometries; ++g) {
    core::Spectrum31 curve{};
    for (int b = 0; b < 31; ++b) curve[static_cast<std::size_t>(b)] = step.trialSpectra[g][b];
    const core::ColourTriple lab = core::SpectrumToLab(curve);
    const core::ColourTriple target = core::SpectrumToLab(w.TargetSpectra[static_cast<std::size_t>(g)]);
    core::ColourTriple weights{};
    differences[g] = core::JobColourDifference(lab, target, weights, g);
  }
  if (mix) {
    database::DBCommentRecord comment{};
    database::UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
    MixSparkle(w, comment.stepTexture, differences, geometries);
  }
  return true;
}

int MatchSearchAndCorrectCurrentWork(const MatchSearchPolicy& policy, int finish, bool grade_all_alike,
                                     const std::function<bool()>& correct) {
  const int work = core::CurrentWork;
  if (work < 0 || work >= core::kWorkCount) return 0;
  core::WorkRecord& w = core::WorkTable[work];
  const bool texture = instruments::IsTriEffect(core::CurrentInstrumentModel) && w.TextureValues[0] != 0.0f;
  const Prepared prepared = PrepareAndSearch(w, work, policy, finish, texture, false, true);
  if (prepared.chosen <= 0) return 0;
  core::ColourTriple target_lab[10] = {};
  TargetLab(w, target_lab);
  struct Rank {
    int grade;
    double score;
  };
  std::vector<Rank> ranks;
  int made = 0;
  for (int i = 0; i < prepared.chosen; ++i) {
    core::OutputRecord& out = core::OutputTable[made];
    // What the corrected step does not give stays as the cleared output held it.
    const core::AngleSpectra cleared_spectra = out.PredictedSpectra;
    float cleared_image_values[std::extent_v<decltype(core::OutputRecord::ImageValues)>];
    std::copy(std::begin(out.ImageValues), std::end(out.ImageValues), cleared_image_values);
    // An unreadable hit ends the list, as in the plain search: the candidates corrected before
    // it stay the answer, rather than throwing their corrections away.
    const int code = calc::WriteHitCandidate(i, made, target_lab);
    if (code == -2) break;
    // A slot-form step (multi-layer, three-coat variant) has no grouped formula to correct:
    // its grouped view reads the slot bytes as ids and amounts. Taken as the type its code
    // names, it would bring an empty grouped formula and store that type as the work's.
    if (policy.corrects_grouped_hits_only && (code < 0 || code > 3)) {
      core::ClearOutputEntry(out);
      continue;
    }
    MarkSource(out, i);
    core::ClearHistoryData(0);
    core::HistoryRecord& first = core::HistoryTable[0];
    core::HistoryRecord& second = core::HistoryTable[1];
    first.Formula = second.Formula = out.Formula;
    const std::size_t taken = policy.corrected_five_geometries ? 5 : first.TrialSpectra.size();
    std::copy_n(out.PredictedSpectra.begin(), taken, first.TrialSpectra.begin());
    first.ImageStats = out.ImageStats;
    std::copy(std::begin(out.TextureValues), std::end(out.TextureValues), first.TextureValues);
    for (core::HistoryRecord* h : {&first, &second}) {
      engine::WeightBeforeAdding(*h) = engine::BatchSize(w);
      engine::FinalWeight(*h) = engine::BatchSize(w);
    }
    if (database::OutputCoatType(out) >= 0) w.CoatType = database::OutputCoatType(out);
    TakeLayerTotals(w, first.Formula);
    first.TrialKind = 2;
    FillColourBlock(first.TrialSpectra, w.TargetSpectra, first.ColourValues);
    // The stored trial's own difference is the plain distance of its L*a*b*.
    for (auto& row : first.ColourValues) row[3] = std::sqrt(row[0] * row[0] + row[1] * row[1] + row[2] * row[2]);
    core::AccessTargetData(work, core::kTargetWrite);
    core::CurrentHistoryStep = 1;
    // A hit whose correction did not run to a stored step gives no output: an uncorrected
    // formula is never ranked as a corrected one.
    if (!correct() || second.TrialKind != 1) {
      core::ClearOutputEntry(out);
      continue;
    }
    out.Formula = second.Formula;
    if (policy.corrected_five_geometries) out.PredictedSpectra = cleared_spectra;
    if (policy.corrected_without_image_values)
      std::copy(std::begin(cleared_image_values), std::end(cleared_image_values), out.ImageValues);
    std::copy_n(second.TrialSpectra.begin(), taken, out.PredictedSpectra.begin());
    // The corrected formula's additives and predicted image bands replace the hit's own.
    std::copy(std::begin(second.ExtraIds), std::end(second.ExtraIds), out.ExtraIds);
    std::copy(std::begin(second.ExtraAmounts), std::end(second.ExtraAmounts), out.ExtraAmounts);
    if (policy.corrected_first_image_angle_only) {
      std::memcpy(out.ImageStats.BandStats[0], second.ImageStats.BandStats[0], sizeof out.ImageStats.BandStats[0]);
      std::memcpy(out.ImageStats.Rows[0], second.ImageStats.Rows[0], sizeof out.ImageStats.Rows[0]);
      std::memcpy(out.ImageStats.Histogram[0], second.ImageStats.Histogram[0], sizeof out.ImageStats.Histogram[0]);
    } else {
      out.ImageStats = second.ImageStats;
    }
    std::copy(std::begin(second.TextureValues), std::end(second.TextureValues), out.TextureValues);
    // Step 1 is emptied and stored empty before the command ends, so only the candidate keeps
    // these differences.
    FillColourBlock(out.PredictedSpectra, w.TargetSpectra, out.ColourValues);
    database::OutputCoatType(out) = static_cast<std::int16_t>(w.CoatType);
    double d[10] = {};
    for (int g = 0; g < 10; ++g) d[g] = out.ColourValues[g][3];
    // Texture weighs in only where this hit's correction matched it (TextureKind 3).
    if (policy.mix_texture && core::TextureKind == 3) {
      MixSparkle(w, out.TextureValues, d, Geometries());
      for (int g = 0; g < Geometries(); ++g) out.ColourValues[g][3] = d[g];
    }
    ranks.push_back({grade_all_alike ? 0 : engine::MatchGrade(d, w.CoatType), engine::MatchPercent(d, w.CoatType)});
    ++made;
  }
  // Lower grade first, then the higher score; equal ones keep their places.
  for (int i = 0; i + 1 < made; ++i)
    for (int j = i + 1; j < made; ++j)
      if (ranks[j].grade < ranks[i].grade || (ranks[j].grade == ranks[i].grade && ranks[j].score > ranks[i].score)) {
        std::swap(ranks[i], ranks[j]);
        std::swap(core::OutputTable[i], core::OutputTable[j]);
      }
  core::ClearHistoryData(0);
  if (made == 0) return 0;
  core::AccessOutputData(work, core::kOutputWriteAll, 0);
  for (int step : {0, 1}) core::AccessHistoryData(work, step, core::kHistoryWrite);
  core::CurrentOutput = 0;
  core::CurrentHistoryStep = -1;
  return made;
}

int MatchSearchCurrentWork(const MatchSearchPolicy& policy, int finish) {
  const int work = core::CurrentWork;
  if (work < 0 || work >= core::kWorkCount) return 0;
  core::WorkRecord& w = core::WorkTable[work];
  const Prepared prepared =
      PrepareAndSearch(w, work, policy, finish, w.TextureValues[0] != 0.0f, policy.search_solid_after_finish);
  if (prepared.chosen <= 0) return 0;
  core::ColourTriple target_lab[10] = {};
  TargetLab(w, target_lab);
  int stored = 0;
  for (int i = 0; i < prepared.chosen; ++i) {
    // An unreadable hit ends the list: what was stored before it stays the answer.
    // A slot-form step stays in its slot form with the coat type its code names (not in the
    // grouped view, which would read the slot bytes as ids and amounts).
    if (calc::WriteHitCandidate(i, stored, target_lab) == -2) break;
    // The stored formula is judged by the job's colour difference, as its match percent was.
    core::OutputRecord& out = core::OutputTable[stored];
    FillColourBlock(out.PredictedSpectra, w.TargetSpectra, out.ColourValues);
    MarkSource(out, i);
    ++stored;
  }
  w.CoatType = prepared.coat_type;
  if (stored == 0) return 0;
  core::AccessOutputData(work, core::kOutputWriteAll, 0);
  core::CurrentOutput = 0;
  core::CurrentHistoryStep = -1;
  return stored;
}

}  // namespace app
