#include "database/evaluation/database_references.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "core/colour/flop_match_score.h"
#include "core/data/records/delimited_text.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/state/reference_formula_set.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/work_tables.h"
#include "database/evaluation/reference_entries.h"
#include "database/search/database_search.h"
#include "database/search/search_variants.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_index.h"
#include "engine/texture/texture_prediction.h"

namespace database {

RegionFilterSettings RegionFilters;

ScopedCoatType::ScopedCoatType(int work)
    : work_(work >= 0 && work < core::kWorkCount ? work : -1),
      saved_(work_ >= 0 ? core::WorkTable[work_].CoatType : 0) {}

ScopedCoatType::~ScopedCoatType() {
  if (work_ >= 0) core::WorkTable[work_].CoatType = saved_;
}

void ScopedCoatType::Set(int coat) {
  if (work_ >= 0) core::WorkTable[work_].CoatType = coat;
}

DBCoatTypeFilter EvaluationCoatFilter(int coat) {
  const core::CoatFamily family = core::CoatLayoutOf(coat).family;
  DBCoatTypeFilter f;
  // The work's multi-layer type searches the two-coat structures, its variant the three-coat.
  if (family == core::CoatFamily::kTwoCoat || core::IsMultiLayer(coat))
    f.metallic_only = f.metallic_and_pearl = f.pearl_only = 1;
  f.solid_only = family == core::CoatFamily::kSolid ? 1 : 0;
  f.three_coat_only = family == core::CoatFamily::kThreeCoat || core::IsThreeCoatVariant(coat) ? 1 : 0;
  f.candy_only = family == core::CoatFamily::kCandy ? 1 : 0;
  // Any multi-layer structure for the multi-layer type; the database types search their own.
  if (core::IsMultiLayer(coat))
    f.high_complex = 1;
  else if (core::IsSlotCoatType(coat) && !core::IsWorkSlotCoatType(coat))
    f.high_complex = StructureFilterCode(coat);
  return f;
}

int StructureFilterCode(int coat) {
  if (core::IsMultiLayer(coat)) return 9;
  if (core::IsThreeCoatVariant(coat)) return 10;
  switch (core::CoatLayoutOf(coat).family) {
    case core::CoatFamily::kTwoCoat:
      return 2;
    case core::CoatFamily::kSolid:
      return 7;
    case core::CoatFamily::kThreeCoat:
      return 4;
    case core::CoatFamily::kCandy:
      return 5;
    case core::CoatFamily::kMultiLayer:
      return 6;
    case core::CoatFamily::kClearSolid:
      return 8;
    default:
      return 0;
  }
}

void ApplyRegionFilters() {
  if (!core::CurrentEdition().region_hit_filters || SelectedRegionIndex == -1) return;
  for (int region = 0; region < 2; ++region) {
    const std::string& flag = RegionFilters.flag_text[region];
    if (flag != "F" && flag != "S") FilterHitsByHeader3Text(0, 16, 3, core::RegionCodeText(region));
  }
  FilterHitsByHeader3Set(0, 16, 3, RegionFilters.exclusions);
}

namespace {

struct ScratchHit {
  std::int32_t entry;
  std::int16_t step;
  double score;
  std::int16_t set_code;
};

// What a hit's records give a reference, taken out of the record buffers right after the
// read.
struct LoadedStep {
  int coat = 0;
  ReferenceFormula formula;
  core::AngleSpectra spectra{}, substrate{};
  float image_rows[3][4][8] = {};
  core::TextureValues texture{};
  double flop_factor = 0.0;
  bool first_value_is_one = false;
};

bool ReadStep(int set_code, int entry, int step, LoadedStep& out) {
  core::DBSetSelector = static_cast<std::int16_t>(set_code);
  if (AccessDatabaseRecord(kDbRead, kPartAll, entry, step) != 0) return false;
  static DBStepRecord record;
  static DBSlotView view;
  static DBCommentRecord comment;
  UnpackStepRecord(core::DBStepRecordBuffer, record);
  UnpackSlotView(core::DBStepRecordBuffer2, view);
  UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
  out.first_value_is_one = record.trialSpectra[0][0] == 1.0f;
  out.spectra = WidenSpectra(record.trialSpectra, core::MeasureConditions.BandCount);
  out.substrate = WidenSpectra(record.substrateSpectra, core::MeasureConditions.BandCount);
  for (int a = 0; a < 3; ++a)
    for (int i = 0; i < 4; ++i)
      for (int j = 0; j < 8; ++j) out.image_rows[a][i][j] = DBStepImageBlocks.Rows[a][i][j];
  std::copy(std::begin(comment.stepTexture), std::end(comment.stepTexture), out.texture.begin());
  out.flop_factor = comment.stepImageValues[0];
  out.coat = core::CoatTypeFromCoatCode(record.coatCode);
  out.formula = EmptyReferenceFormula(out.coat);
  if (IsSlotForm(FormOfCoatCode(out.coat))) {
    for (int s = 0; s < core::kSlotCount; ++s) {
      out.formula.slots.Ids[s] = view.slotIds[s];
      out.formula.slots.Layers[s] = view.slotLayer[s];
      out.formula.slots.Classes[s] = view.slotClass[s];
      out.formula.slots.Amounts[s] = view.slotAmounts[s];
    }
  } else {
    auto& g = out.formula.grouped;
    for (int i = 0; i < 6; ++i) g.Ids[i] = record.absorptionIds[i], g.Amounts[i] = record.absorptionAmounts[i];
    for (int i = 0; i < 3; ++i) {
      g.Ids[core::kMetallicSlot0 + i] = record.metallicIds[i];
      g.Amounts[core::kMetallicSlot0 + i] = record.metallicAmounts[i];
      g.Ids[core::kPearlSlot0 + i] = record.pearlIds[i];
      g.Amounts[core::kPearlSlot0 + i] = record.pearlAmounts[i];
      g.Ids[core::kFlopSlot0 + i] = record.flopIds[i];
      g.Amounts[core::kFlopSlot0 + i] = record.flopAmounts[i];
    }
  }
  return true;
}

ReferenceMeasurement MeasurementOf(const LoadedStep& step, const ReferencePresence& present) {
  ReferenceMeasurement m;
  m.spectra = step.spectra;
  if (present.image && TextureKindWantsImageBands()) BandsFromImageRows(step.image_rows, m.bands);
  if (present.texture && TextureKindWantsTexture()) {
    m.texture = step.texture;
    NormaliseMeasuredTexture(m.texture, engine::TextureValueCount());
  }
  if (present.flop) m.flop_factor = step.flop_factor;
  return m;
}

// The three searches, merged into DBHitTable in the order private, user, general.
void SearchThreeSets(int job, const DBCoatTypeFilter& filter) {
  // A condition other than 1 or 2, or one whose partner work lies outside the table, leaves
  // the job unpaired in the whole evaluation (its trial references and the searches' targets
  // too): its hits are then neither filtered by the pair status nor taken as pairs. The
  // correction agrees: it weighs such a pair's references singly, and takes no references
  // for any other value.
  const bool dual = LinkedDualCondition(job) != 0;
  static ScratchHit scratch[kHitCapacity];
  int n = 0;
  for (int set : {kPrivateSet, kUserSet, kGeneralSet}) {
    MakeSearchIndexCurrent(set);
    SearchDatabase(3, 0, filter, 1);
    if (set == kGeneralSet) ApplyRegionFilters();
    const int count = std::clamp(DBHitTable.count, 0, kHitCapacity);
    for (int i = 0; i < count && n < kHitCapacity; ++i) {
      if (dual) {
        core::DBSetSelector = static_cast<std::int16_t>(set);
        if (AccessDatabaseRecord(kDbRead, kPartStep, DBHitTable.entry[i], DBHitTable.step[i]) != 0) continue;
        const std::int16_t status = LoadedStepStatus();
        if (status != 10 && status != 12) continue;
      }
      scratch[n++] = {DBHitTable.entry[i], DBHitTable.step[i], DBHitTable.score[i], static_cast<std::int16_t>(set)};
    }
    DBHitTable.count = 0;
  }
  // The stage's own clear: entry numbers -1 and the rest 0 (the searches' clear gives the steps
  // -1 as well).
  ClearHitTable();
  std::fill(std::begin(DBHitTable.step), std::end(DBHitTable.step), std::int16_t{0});
  for (int i = 0; i < n; ++i) {
    DBHitTable.entry[i] = scratch[i].entry;
    DBHitTable.step[i] = scratch[i].step;
    DBHitTable.score[i] = scratch[i].score;
    DBHitTable.set_code[i] = scratch[i].set_code;
  }
  DBHitTable.count = n;
}

// Scores every hit by its colour difference to the job's target (the partner's when the
// job is the second of a pair) and sorts them by ascending score.
void RankHits(int job) {
  const int n = DBHitTable.count;
  if (n <= 1) return;
  const int target_work = LinkedDualCondition(job) == 2 ? job - 1 : job;
  const core::AngleSpectra& target = core::WorkTable[target_work].TargetSpectra;
  static DBStepRecord record;
  for (int i = 0; i < n; ++i) {
    core::DBSetSelector = DBHitTable.set_code[i];
    if (AccessDatabaseRecord(kDbRead, kPartStep, DBHitTable.entry[i], DBHitTable.step[i]) != 0) {
      DBHitTable.score[i] = std::numeric_limits<double>::infinity();  // unreadable: last
      continue;
    }
    UnpackStepRecord(core::DBStepRecordBuffer, record);
    const core::AngleSpectra sample = WidenSpectra(record.trialSpectra, core::MeasureConditions.BandCount);
    int colour[3];
    double difference = 0.0;
    core::MatchScore(0, target, sample, colour, difference);
    DBHitTable.score[i] = difference;
  }
  for (int i = 0; i < n; ++i)
    for (int j = i + 1; j < n; ++j)
      if (DBHitTable.score[j] < DBHitTable.score[i]) {
        std::swap(DBHitTable.score[i], DBHitTable.score[j]);
        std::swap(DBHitTable.entry[i], DBHitTable.entry[j]);
        std::swap(DBHitTable.step[i], DBHitTable.step[j]);
        std::swap(DBHitTable.set_code[i], DBHitTable.set_code[j]);
      }
}

}  // namespace

int CollectDatabaseReferences(int job, bool search) {
  if (job < 0 || job >= core::kWorkCount) return 0;
  // The stage reads hits of every set; the set the colourist chose is selected again after it,
  // so that what is read next comes from that set, not from the last hit's.
  core::KeptDatabaseSet selector_guard;
  if (search) {
    // One filter for every search of the stage, from the current work's coat type.
    const int current = core::CurrentWork;
    const DBCoatTypeFilter filter =
        EvaluationCoatFilter(current >= 0 && current < core::kWorkCount ? core::WorkTable[current].CoatType : -1);
    SearchThreeSets(job, filter);
    RankHits(job);
    if (core::CurrentEdition().region_hit_filters && SelectedRegionIndex != -1 && DBHitTable.count > 0) {
      // The edition's region search replaces the merged list by its own hits. The ranking
      // left the set of its last hit selected: the general set's index is searched, so its
      // records are the ones read.
      MakeSearchIndexCurrent(kGeneralSet);
      SearchDatabase(3, 0, filter, 1);
      ApplyRegionFilters();
    }
  }
  if (DBHitTable.count >= kDatabaseReferenceHits) DBHitTable.count = kDatabaseReferenceHits;

  ScopedCoatType coat_guard(core::CurrentWork);
  const int partner = DualPartner(job);
  const core::WorkRecord* current =
      core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount ? &core::WorkTable[core::CurrentWork] : nullptr;
  const core::WorkRecord& job_work = core::WorkTable[job];
  int r = 0;
  static LoadedStep hit, pair;
  for (int h = 0; h < std::max(DBHitTable.count, 0); ++h) {
    const int needed = partner >= 0 ? 2 : 1;
    if (r + needed > core::kReferenceCapacity) break;
    const int set = DBHitTable.set_code[h], entry = DBHitTable.entry[h], step = DBHitTable.step[h];
    if (!ReadStep(set, entry, step, hit) || hit.first_value_is_one) continue;
    const FormulaForm form = FormOfCoatCode(hit.coat);
    if (form == FormulaForm::kNoForm) continue;
    if (form == FormulaForm::kTwoCoat && !(FormulaTotal(hit.formula) > 0.0)) continue;
    if (partner >= 0 && !ReadStep(set, entry + 1, step, pair)) continue;

    ReferencePresence present;
    if (current) {
      present.image = current->ImageStats.Rows[0][3][0] != 0.0f && hit.image_rows[0][3][0] != 0.0f;
      present.texture = current->TextureValues[0] != 0.0f && hit.texture[0] != 0.0f;
      present.flop = current->ImageValues[0] != 0.0f && hit.flop_factor != 0.0;
    }
    coat_guard.Set(hit.coat);
    if (core::SearchStopRequested()) break;  // between a hit's read and its predictions
    StoreReferenceComposition(r, hit.formula);
    core::ReferenceFormulaSet.substrateSpectra[r] = hit.substrate;
    ReferencePrediction predicted;
    PredictReference(hit.formula, hit.substrate, job_work.SubstrateSpectra[2], present, predicted);
    const bool flop = FormHasFlopFactor(form);
    StoreReferenceResiduals(r, MeasurementOf(hit, present), predicted, present,
                            core::MeasureConditions.InstrumentBandCount, flop);
    if (partner >= 0) {
      core::ClearReference(r + 1);
      core::ReferenceFormulaSet.substrateSpectra[r + 1] = pair.substrate;
      // The partner entry was measured over its own substrate, images and texture included.
      ReferencePrediction pair_predicted;
      PredictReference(hit.formula, pair.substrate, pair.substrate[2], present, pair_predicted);
      StoreReferenceResiduals(r + 1, MeasurementOf(pair, present), pair_predicted, present,
                              core::MeasureConditions.InstrumentBandCount, flop);
      CopyReferenceComposition(r, r + 1);
      r += 2;
    } else {
      r += 1;
    }
  }
  return r;
}

}  // namespace database
