/*
 * Runs the database searches and collects their hits in DBHitTable. RunSearch opens a read
 * session, clears the table and hands the type to TextSearch or ColourSearch. Both first narrow
 * the rows using the index, then load the remaining records into the shared record buffers and
 * test them there. The predicates read those buffers, so a record must be loaded before its tests
 * and no other read may come between. Rows that a full index cannot hold are taken in after the
 * indexed ones, and both searches stop at kHitLimit.
 */
#include "database/search/database_search.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/colour/metamerism.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/delimited_text.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/search/colour_prefilter.h"
#include "database/search/search_predicates.h"
#include "database/search/search_run.h"
#include "database/search/search_variants.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_index.h"
#include "engine/recipe/formula_objectives.h"
#include "instruments/model_traits.h"

namespace database {

namespace {

using detail::PassesColourPrefilter;
using detail::PrefilterColourColumns;
using detail::PrefilterTarget;

// A field filled to its full width has no terminating zero, so the length is bounded by the width.
std::string_view FieldText(const char* field, std::size_t width) {
  return std::string_view(field, ::strnlen(field, width));
}

// Header text k (1..5) of the header record in the buffer.
std::string_view HeaderText(int k) {
  // The view points into the shared header buffer and changes with the next header read.
  const auto f = HeaderTextField(core::DBHeaderRecordBuffer, k);
  return std::string_view(f.data(), f.size());
}

std::string_view Pattern(int k) {
  const char* p = HeaderPattern(DBSearchCriteria, k);
  return FieldText(p, static_cast<std::size_t>(HeaderPatternLength(k)));
}

// The header-text patterns of the criteria, read once per search.
struct Patterns {
  // Six elements let k = 1..5 index directly; text[0] stays empty. The views point into
  // DBSearchCriteria, which must stay unchanged while they are in use.
  std::string_view text[6];
  Patterns() {
    for (int k = 1; k <= 5; ++k) text[k] = Pattern(k);
  }
};

// Every non-empty pattern of texts 1..last (or every pattern with `all`) matches.
template <class TextOf>
bool PatternsMatch(const Patterns& patterns, int last, bool all, TextOf text_of) {
  for (int k = 1; k <= last; ++k) {
    const std::string_view p = patterns.text[k];
    // Without `all` an empty pattern sets no condition. With it the pattern goes to
    // MatchPatternList, where an empty token matches any text if the field length is positive.
    if (!all && p.empty()) continue;
    if (MatchPatternList(p, text_of(k), HeaderPatternLength(k)) != 0) return false;
  }
  return true;
}

std::string CarMakerName(const std::string& code, const std::string& region) {
  return core::CarMakerNameByRegion(code, region);
}

// The car-maker name of the loaded entry: its header text 5 in the region that the first
// three characters of its extra item16 3 name.
std::string EntryCarMakerName() {
  // Two buffers are combined here, the header and the third header record, so both must hold the
  // same entry.
  const char* item = reinterpret_cast<const char*>(core::DBHeader3RecordBuffer + layout::Item16(3));
  const std::string region(item, ::strnlen(item, 3));
  return CarMakerName(std::string(HeaderText(5)), region);
}

// A deleted step has class -1 and is kept only by filter 0. Filter 1 keeps classes 1 and 3, while
// filter 4 keeps class 1 alone.
bool ClassKeptByTextSearch(int classFilter) {
  if (classFilter == 0) return true;
  const int cls = ClassifyHistoryStep();
  if (cls == -1) return false;
  switch (classFilter) {
    case 1:
      return cls != 2;
    case 2:
      return cls == 2;
    case 3:
      return cls == 3;
    case 4:
      return cls == 1;
    default:
      return true;
  }
}

// The numbers do not select the same steps as in the text search: filter 1 drops class 3 here, and
// filter 4 goes by the stored status instead of the class.
bool ClassKeptByColourSearch(int classFilter, const DBStepRecord& loaded) {
  switch (classFilter) {
    case 0:
      return true;
    case 1:
      return ClassifyHistoryStep(loaded) == 1;
    case 2:
      return ClassifyHistoryStep(loaded) == 2;
    case 3:
      return ClassifyHistoryStep(loaded) == 3;
    case 4: {
      const std::int16_t status = LoadedStepStatus();
      return status == 1 || status == 3;
    }
    default:
      return ClassifyHistoryStep(loaded) != -1;
  }
}

// There is no bounds check, so callers must stop at kHitLimit. The three measures start at zero;
// ColourSearch fills them in afterwards.
void AddHit(std::int32_t entry, int step) {
  const int i = DBHitTable.count;
  DBHitTable.entry[i] = entry;
  DBHitTable.step[i] = static_cast<std::int16_t>(step);
  DBHitTable.set_code[i] = core::DBSetSelector;
  DBHitTable.score[i] = 0.0;
  DBHitTable.texture_distance[i] = 0.0;
  DBHitTable.metamerism[i] = 0.0;
  ++DBHitTable.count;
}

// Works in two passes: the index picks candidate entries, then their records are read and tested
// again step by step. Returns the hit count, or -1 when a read fails in a text-list search.
int TextSearch(int type, int stepMode, const DBCoatTypeFilter& coatFilter, int classFilter, bool textList) {
  const DBSearchIndexCopy& index = DBSearchIndex.current;
  const int rows = std::clamp(index.count, 0, kIndexCapacity);
  const std::string name_pattern = textList ? CarMakerName(std::string(Pattern(5)), "") : std::string();
  const bool pattern5 = !Pattern(5).empty();
  // With the text list, text 5 is compared as a car-maker name, so the plain pattern test ends at
  // text 4.
  const int text_patterns = textList ? 4 : 5;
  const Patterns patterns;

  // Candidate pass on the index's copies of the header texts, then on the rows beyond a full
  // index, read from the set's files: the entries kept, in index order.
  std::vector<std::int32_t> candidates;
  candidates.reserve(static_cast<std::size_t>(rows));
  auto consider = [&](const DBIndexRow& row, const DBIndexTexts& entry_texts) {
    const std::int32_t entry = row.entry;
    // Rows of one entry that follow each other yield a single candidate, because the entry pass
    // walks the steps itself. Without this an entry with three steps would be searched three
    // times.
    if (!candidates.empty() && candidates.back() == entry) return;
    if (type != 5) {
      const auto& texts = entry_texts.text;
      // Even type 6 tests only the non-empty patterns here; the entry pass repeats the test with
      // its own rule.
      const bool texts_match =
          PatternsMatch(patterns, text_patterns, false, [&](int k) { return FieldText(texts[k - 1], 64); });
      if (!texts_match) return;
      if (textList && pattern5) {
        // The name is looked up with an empty region here; the entry pass repeats the comparison
        // using the region from the loaded record.
        const std::string name = CarMakerName(std::string(FieldText(texts[4], 64)), "");
        if (MatchPatternList(name_pattern, name, static_cast<int>(name_pattern.size())) != 0) return;
      }
    }
    candidates.push_back(entry);
  };
  for (int r = 0; r < rows; ++r) consider(index.rows[r], index.texts[r]);
  ForEachRowBeyondIndex(index, type != 5, [&](const DBIndexRow& row, const DBIndexTexts& texts) {
    consider(row, texts);
    return true;
  });

  // Entry pass on the records.
  for (const std::int32_t entry : candidates) {
    // A failed read ends a text-list search with an empty table and -1, whereas the other searches
    // skip the entry.
    if (textList) {
      if (AccessDatabaseRecord(kDbRead, kPartAll, entry, 0) != 0) {
        ClearHitTable();
        return -1;
      }
    } else if (AccessDatabaseRecord(kDbRead, kPartHeader, entry, 0) != 0) {
      continue;
    }
    if (type != 5) {
      const bool all = type == 6;
      if (!PatternsMatch(patterns, text_patterns, all, HeaderText)) continue;
      if (textList && (pattern5 || all) && MatchPatternList(name_pattern, EntryCarMakerName(), 32) != 0) continue;
    }
    const int steps = AccessDatabaseRecord(kDbCount, 1, entry, 0);
    if (steps < 0) continue;
    // With 4 steps, mode 0 covers 0..3, mode 1 only 3 and mode 2 only 0. With no steps `last` is
    // -1 in all three modes and the loop below does not run.
    int first = 0, last = steps - 1;
    if (type == 0 || type == 6) {
      if (stepMode == 1)
        first = steps - 1;
      else if (stepMode == 2)
        last = std::min(0, steps - 1);
      else if (stepMode != 0)
        continue;
    }
    for (int s = std::max(first, 0); s <= last; ++s) {
      if (AccessDatabaseRecord(kDbRead, kPartStep, entry, s) != 0) continue;
      const bool deleted = LoadedStepStatus() == kStatusDeleted;
      // Type 4 turns the test round and keeps only deleted steps.
      if (type == 4 ? !deleted : deleted) continue;
      if (MatchCoatTypeFilter(coatFilter) != 0) continue;
      if (!ClassKeptByTextSearch(classFilter)) continue;
      AddHit(entry, s);
      if (DBHitTable.count >= kHitLimit) return DBHitTable.count;
    }
  }
  return DBHitTable.count;
}

// One used slot with a non-zero amount is enough; an id of -1 marks an unused slot, whose amount
// is ignored.
bool HasAmount(const DBStepRecord& s) {
  for (int i = 0; i < 6; ++i)
    if (s.absorptionIds[i] != -1 && s.absorptionAmounts[i] != 0.0f) return true;
  for (int i = 0; i < 3; ++i) {
    if (s.metallicIds[i] != -1 && s.metallicAmounts[i] != 0.0f) return true;
    if (s.pearlIds[i] != -1 && s.pearlAmounts[i] != 0.0f) return true;
    if (s.flopIds[i] != -1 && s.flopAmounts[i] != 0.0f) return true;
  }
  return false;
}

// The rows whose colour tags pass the pre-filter, in index order.
std::int32_t PrefilterSurvivors[kIndexCapacity];

// Pre-filters by colour tag, then loads each survivor, applies the record tests and computes its
// score, texture distance and metamerism. With `reference` the scalar filter, whole-record reads
// and the unprepared objective are used instead of the column filter, partial reads and the
// prepared target. Hits stay in index order and are not sorted by score.
int ColourSearch(int type, const DBCoatTypeFilter& coatFilter, int classFilter, bool textList, bool reference) {
  if (core::CurrentWork < 0 || core::CurrentWork >= core::kWorkCount) return 0;
  const core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  const int G = std::clamp(core::MeasureConditions.GeometryCount, 0, kDBGeometries);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, kDBBands);

  // Angle weights of the metamerism sum.
  double A = 0.0;
  for (int g = 0; g < G; ++g) A += work.AngleWeights[g];
  // A sum below 0.01 counts as no weighting, which also avoids dividing by nearly zero. Weights 2,
  // 1, 1 become 0.5, 0.25, 0.25; with six unweighted geometries each gets 1/6.
  if (A < 0.01) A = 0.0;
  double w[kDBGeometries] = {};
  for (int g = 0; g < G; ++g) w[g] = A == 0.0 ? 1.0 / G : work.AngleWeights[g] / A;

  core::ColourTriple target_lab[kDBGeometries];
  core::SpectraToLab(work.TargetSpectra, target_lab);

  // The tag angles; one the instrument does not measure is not compared.
  const int instrument_geometries = std::clamp(core::MeasureConditions.MeasuredGeometryCount, 0, kDBGeometries);
  const int shift = TagAngleShift(instrument_geometries);
  PrefilterTarget prefilter{};
  for (int a = 0; a < 3; ++a) {
    // The three tags belong to every second geometry from the shift on. A shift of 1 gives 1, 3
    // and 5; with only five measured geometries the last is left out of the comparison.
    const int tag_geometry = shift + 2 * a;
    prefilter.measured[a] = tag_geometry < instrument_geometries;
    if (prefilter.measured[a])
      for (int c = 0; c < 3; ++c) prefilter.lab[a][c] = target_lab[tag_geometry][static_cast<std::size_t>(c)];
  }

  // Where neither the text list nor one of these instrument models applies, the weights stay 0 and
  // so does the texture distance.
  double texture_weight[10] = {};
  const int model = core::CurrentInstrumentModel;
  for (int i = 0; i < 10; ++i) {
    if (textList || instruments::IsBykMacI(model))
      texture_weight[i] = 0.1;
    else if (instruments::IsTriEffect(model))
      texture_weight[i] = i < 6 ? 0.1 : 0.0;
  }
  core::TextureValues target_texture{};
  std::copy(std::begin(work.TextureValues), std::end(work.TextureValues), target_texture.begin());

  const std::string name_pattern = textList ? CarMakerName(std::string(Pattern(5)), "") : std::string();
  const bool pattern5 = !Pattern(5).empty();
  const Patterns patterns;

  DBSearchIndexCopy& index = DBSearchIndex.current;
  const int rows = std::clamp(index.count, 0, kIndexCapacity);
  int survivors = 0;
  if (reference) {
    for (int r = 0; r < rows; ++r)
      if (PassesColourPrefilter(index.rows[r].colour_tag, prefilter)) PrefilterSurvivors[survivors++] = r;
  } else {
    // The column filter returns positions that are used on index.rows, so columns and rows must
    // line up.
    if (index.colour.count != index.count) RefreshColourColumns(index);
    survivors = PrefilterColourColumns(index, rows, prefilter, PrefilterSurvivors);
  }
  // The rows a full index has no room for are read from the set's files and pre-filtered alike;
  // they follow the indexed survivors.
  std::vector<DBIndexRow> beyond;
  ForEachRowBeyondIndex(index, false, [&](const DBIndexRow& row, const DBIndexTexts&) {
    if (PassesColourPrefilter(row.colour_tag, prefilter)) beyond.push_back(row);
    return true;
  });
  // Survivor numbers run on from the indexed rows into `beyond`: with 3 indexed and 2 beyond,
  // number 3 is beyond[0]. `beyond` must not grow from here on, since last_read may point into it.
  const int indexed_survivors = survivors;
  survivors += static_cast<int>(beyond.size());
  auto survivor = [&](int v) -> const DBIndexRow& {
    return v < indexed_survivors ? index.rows[PrefilterSurvivors[v]]
                                 : beyond[static_cast<std::size_t>(v - indexed_survivors)];
  };

  // Only the records the search looks at are read; the last step read is read whole at the
  // end, so that the buffers are left as a whole read of each leaves them.
  const bool header_texts = type == 2 || type == 8;
  engine::FormulaObjectiveTarget objective_target;
  engine::PrepareFormulaObjectiveTarget(work.TargetSpectra, objective_target);
  const DBIndexRow* last_read = nullptr;
  DBStepRecord step;
  DBCommentRecord comment;
  core::AngleSpectra trial{};
  constexpr int kAheadChunk = 2048;
  std::vector<std::pair<int, int>> ahead;
  for (int v = 0; v < survivors && DBHitTable.count < kHitLimit; ++v) {
    const DBIndexRow& row = survivor(v);
    // Coming reads are announced in blocks. 5000 survivors make blocks starting at 0, 2048 and
    // 4096, the last with 904 pairs.
    if (!reference && v % kAheadChunk == 0) {
      ahead.clear();
      for (int u = v; u < std::min(survivors, v + kAheadChunk); ++u)
        ahead.emplace_back(survivor(u).entry, survivor(u).step);
      ReadAheadForColourSearch(ahead, header_texts);
    }
    // Noted before the result is checked, so a row that fails to read or is rejected later can
    // also be the one read again at the end.
    last_read = &row;
    const int read = reference ? AccessDatabaseRecord(kDbRead, kPartHeaderCommentStep, row.entry, row.step)
                               : ReadStepForColourSearch(row.entry, row.step, header_texts, textList);
    if (read != 0) continue;
    // Status and coat type are tested on the loaded buffers, before the step is unpacked and well
    // before the costly spectral work.
    if (LoadedStepStatus() == kStatusDeleted) continue;
    if (MatchCoatTypeFilter(coatFilter) != 0) continue;
    UnpackStepRecord(core::DBStepRecordBuffer, step);
    // This also looks at the comment buffer, so the partial read has to supply the comment record
    // too.
    if (UsesMissingColorant(step) == 1) continue;
    if (!ClassKeptByColourSearch(classFilter, step)) continue;
    if (type == 2 || type == 8) {
      if (!PatternsMatch(patterns, textList ? 4 : 5, false, HeaderText)) continue;
      if (textList && pattern5 && MatchPatternList(name_pattern, EntryCarMakerName(), 32) != 0) continue;
    }
    if (type == 3 && !HasAmount(step)) continue;

    // `trial` is reused from row to row, so all of it is rewritten; bands past the current count
    // become 0.
    for (int g = 0; g < kDBGeometries; ++g)
      for (int b = 0; b < kDBBands; ++b)
        trial[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = b < bands ? step.trialSpectra[g][b] : 0.0;
    double dE[kDBGeometries] = {};
    double metamerism = 0.0;
    core::ColourTriple trial_lab[kDBGeometries];
    if (reference) {
      for (int g = 0; g < G; ++g) trial_lab[g] = core::SpectrumToLab(trial[static_cast<std::size_t>(g)]);
    } else {
      core::SpectraToLab(std::span<const core::Spectrum31>(trial.data(), static_cast<std::size_t>(G)), trial_lab);
    }
    for (int g = 0; g < G; ++g) {
      const core::ColourTriple& lab = trial_lab[g];
      const core::ColourTriple& t = target_lab[g];
      // Plain Euclidean distance in L*a*b* for each geometry.
      dE[g] = std::sqrt((lab[0] - t[0]) * (lab[0] - t[0]) + (lab[1] - t[1]) * (lab[1] - t[1]) +
                        (lab[2] - t[2]) * (lab[2] - t[2]));
      const double mi =
          core::MetamerismIndex(0, core::kObserverCurrent, work.TargetSpectra[static_cast<std::size_t>(g)].data(),
                                trial[static_cast<std::size_t>(g)].data());
      // The weights add up to 1, so this is the weighted mean divided by 100: an index of 50 at
      // all geometries gives 0.5.
      metamerism += mi * w[g] / 100.0;
    }
    double score = reference ? engine::FormulaObjective(dE, work.TargetSpectra, trial)
                             : engine::FormulaObjective(dE, work.TargetSpectra, objective_target, trial);

    double texture_distance = 0.0;
    core::TextureValues step_texture{};
    // The comment record is unpacked only when a texture distance or the priority score needs it.
    if (type == 7 || type == 8 || work.PriorityOn == 1) {
      UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
      for (int i = 0; i < 10; ++i) step_texture[static_cast<std::size_t>(i)] = comment.stepTexture[i];
    }
    if (type == 7 || type == 8) {
      double sum = 0.0;
      for (int i = 0; i < 10; ++i) {
        const double di = target_texture[static_cast<std::size_t>(i)] - step_texture[static_cast<std::size_t>(i)];
        // Ten weights of 0.1 make this a root mean square: a difference of 2 in all ten values
        // gives sqrt(10 * 0.1 * 4) = 2.
        sum += texture_weight[i] * di * di;
      }
      texture_distance = std::sqrt(sum);
    }
    // Replaces the score computed above, whatever the search type. The texture distance is stored
    // separately and is not an input.
    if (work.PriorityOn == 1) score = engine::DbMatchScore(dE, work.TargetSpectra, trial, target_texture, step_texture);

    // The position is taken before AddHit raises the count. The values must be written after it,
    // because AddHit zeroes them.
    const int i = DBHitTable.count;
    AddHit(row.entry, row.step);
    DBHitTable.score[i] = score;
    DBHitTable.texture_distance[i] = texture_distance;
    DBHitTable.metamerism[i] = metamerism;
  }
  if (!reference && last_read != nullptr)
    AccessDatabaseRecord(kDbRead, kPartHeaderCommentStep, last_read->entry, last_read->step);
  return DBHitTable.count;
}

}  // namespace

namespace detail {

// The session object lives until the function returns, so it spans all reads of the search.
// Unknown types return 0 with a cleared table.
int RunSearch(int type, int stepMode, const DBCoatTypeFilter& coatFilter, int classFilter, bool textList,
              bool reference) {
  const DatabaseReadSession session(true);
  ClearHitTable();
  int count = 0;
  switch (type) {
    case 0:
    case 4:
    case 5:
    case 6:
      count = TextSearch(type, stepMode, coatFilter, classFilter, textList);
      break;
    case 1:
    case 2:
    case 3:
    case 7:
    case 8:
      count = ColourSearch(type, coatFilter, classFilter, textList, reference);
      break;
    default:
      break;
  }
  // A result of -1 goes to the caller but is not stored as a count.
  if (count >= 0) DBHitTable.count = count;
  return count;
}

}  // namespace detail

// The text-list variant is taken only when the edition has region search and a region is selected;
// -1 means none.
int SearchDatabase(int type, int stepMode, const DBCoatTypeFilter& coatFilter, int classFilter) {
  if (core::CurrentEdition().region_search && SelectedRegionIndex != -1)
    return SearchDatabaseWithTextList(type, stepMode, coatFilter, classFilter);
  return detail::RunSearch(type, stepMode, coatFilter, classFilter, false);
}

}  // namespace database
