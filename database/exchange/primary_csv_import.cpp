/*
 * Replaces the spectral tables of the four colorant categories from one CSV file in two passes.
 * The first turns every ten lines into a PanelRecord and refuses the file at the first error,
 * while the tables in core are still untouched. The second clears the spectral tables and replays
 * the records in file order through one Current, whose state picks the slot the next record fills,
 * so record order is part of the data. Then the category counts are set and the colorant records
 * are written, category by category.
 */
#include "database/exchange/primary_csv_import.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "core/data/records/primary_data.h"
#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "database/exchange/delimited_imports.h"
#include "database/exchange/export_support.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace database {

namespace {

constexpr int kRecordLines = 10;
// Cells 0 and 1 carry the name, concentration and letters on a record's first three lines, so
// reflectance starts at cell 2 on all ten.
constexpr std::size_t kFirstBandCell = 2;
constexpr int kFlopSteps = static_cast<int>(std::size(core::FfStepConc[0]));

struct PanelRecord {
  int line = 0;       // first line of the record, from 1
  int category = -1;  // the category letter's, -1 a continuation
  char sub_letter = 0;
  std::string name;
  double concentration = 0.0;
  core::AngleSpectra white{}, black{};
};

int CategoryOfLetter(char letter) {
  switch (letter) {
    case 'C':
      return core::kAbsorption;
    case 'M':
      return core::kMetallic;
    case 'P':
      return core::kPearl;
    case 'F':
      return core::kFlopControl;
    default:
      return -1;
  }
}

// A missing or empty cell gives a null character, which is not alphabetic and matches no
// sub-letter, so the record counts as a continuation.
char FirstChar(const core::FieldList& row) { return row.empty() || row[0].empty() ? '\0' : row[0][0]; }

// Pass the table itself: by reference, sizeof t covers a whole array, but for a pointer it would
// cover only the pointer.
template <typename T>
void Zero(T& t) {
  std::memset(static_cast<void*>(&t), 0, sizeof t);
}

void ClearSpectralTables() {
  Zero(core::ReferencePanelSpectraW), Zero(core::ReferencePanelSpectraB);
  Zero(core::StdSubstrateSpectraW), Zero(core::StdSubstrateSpectraB);
  Zero(core::ClLevelSpectraW), Zero(core::ClLevelSpectraB);
  Zero(core::ClEbSpectraW), Zero(core::ClEbSpectraB);
  Zero(core::ClStepSpectraW), Zero(core::ClStepSpectraB);
  for (core::EffectColorantTables& t : core::EffectTables) {
    Zero(t.LevelSpectraW), Zero(t.LevelSpectraB), Zero(t.EbSpectraW), Zero(t.EbSpectraB);
    Zero(t.ExtSpectraW), Zero(t.ExtSpectraB), Zero(t.StepSpectraW), Zero(t.StepSpectraB);
  }
  Zero(core::FfLevelSpectraW), Zero(core::FfLevelSpectraB);
  Zero(core::FfStepSpectraW), Zero(core::FfStepSpectraB);
}

// The state of the colorant being read.
struct Current {
  int category = -1;
  int colorant = -1;
  // The slot for the next record: 1 is the special first one (clear colorant, substrate or
  // flop-control steps), 2 and up are the levels, and 5 and 6 are the two EB panels of effect
  // colorants.
  int state = 0;
  int steps = 0;  // flop-control steps read
  double previous = 0.0;
};

// Only resets the state and indexes; the Store function called next saves the same record's
// curves. State 2 skips the special first slot, which only a matching sub-letter or flop control
// selects.
void StartColorant(Current& c, const PanelRecord& r, int colorant) {
  c = Current{r.category, colorant, 2, 0, 0.0};
  platform::text::CopyToField(r.name, core::ColorantName[r.category][colorant]);
  switch (r.category) {
    case core::kAbsorption:
      core::ClThreeLevel[colorant] = 0;
      // When several colorants carry the same sub-letter, the last one in the file keeps the
      // index.
      if (r.sub_letter == 'C') core::ClReferenceIndex = colorant, c.state = 1;
      if (r.sub_letter == 'B') core::StdBlackIndex = colorant;
      break;
    case core::kMetallic:
    case core::kPearl:
      if (r.sub_letter == 'S') {
        c.state = 1;
        if (r.category == core::kMetallic) core::StdMetallicIndex = colorant;
      }
      break;
    default:
      c.state = 1;
      break;
  }
}

void StoreAbsorption(Current& c, const PanelRecord& r) {
  const int n = c.colorant;
  if (c.state == 1) {
    core::ReferencePanelSpectraW = r.white, core::ReferencePanelSpectraB = r.black;
    c.state = 2;
    return;
  }
  const int level = c.state - 2;  // 0 or 1; further records rewrite level 2
  core::ClLevelConc[n][level] = r.concentration;
  core::ClLevelSpectraW[n][level] = r.white, core::ClLevelSpectraB[n][level] = r.black;
  // The state stays at 3 from here on: amounts 2, 5, 8 leave 2 at level index 0 and 8 at index 1.
  c.state = 3;
}

void StoreEffect(Current& c, const PanelRecord& r) {
  core::EffectColorantTables& t = core::EffectTables[c.category == core::kMetallic ? 0 : 1];
  const int n = c.colorant;
  if (c.state == 1) {
    core::StdSubstrateSpectraW = r.white, core::StdSubstrateSpectraB = r.black;
  } else if (c.state <= 4) {
    const int level = c.state - 2;
    t.LevelConc[n][level] = r.concentration;
    t.LevelSpectraW[n][level] = r.white, t.LevelSpectraB[n][level] = r.black;
  } else {
    const int panel = c.state - 5;
    t.EbConc[n][2 * panel] = r.concentration;
    // State 5 is reached only through state 4, so the level 3 amount is already this file's. With
    // 10 there, records of 4 and 7 give 4, 6, 7, 3.
    t.EbConc[n][2 * panel + 1] = t.LevelConc[n][2] - r.concentration;
    t.EbSpectraW[n][panel] = r.white, t.EbSpectraB[n][panel] = r.black;
  }
  // Capped at 6, so surplus records overwrite the second EB panel instead of indexing past it.
  c.state = std::min(c.state + 1, 6);
}

void StoreFlopControl(Current& c, const PanelRecord& r) {
  const int n = c.colorant;
  if (c.state == 1) {
    // Amounts 1, 2, 5, 3, 6 make three steps; 3 is not above 5, so it falls through to level index
    // 0, and 6 goes to index 1. An equal amount ends the steps too.
    if (c.steps == 0 || (r.concentration > c.previous && c.steps < kFlopSteps)) {
      core::FfStepConc[n][c.steps] = r.concentration;
      core::FfStepSpectraW[n][c.steps] = r.white, core::FfStepSpectraB[n][c.steps] = r.black;
      ++c.steps;
      c.previous = r.concentration;
      return;
    }
    c.state = 2;
  }
  const int level = c.state - 2;
  core::FfLevelConc[n][level] = r.concentration;
  core::FfLevelSpectraW[n][level] = r.white, core::FfLevelSpectraB[n][level] = r.black;
  c.state = 3;
}

}  // namespace

int ImportPrimaryDataCsv(std::string_view path) {
  core::DelimitedTable rows;
  const ImportTableResult read = ReadImportTable(path, ',', {1000, 0, 33, 64}, rows);
  if (read == ImportTableResult::kCannotOpen) {
    platform::prompt::MessageBox("Can't Open Primary !!", "", platform::prompt::MB_OK);
    return -1;
  }
  if (read == ImportTableResult::kRefused) return -1;

  // Integer division: 25 lines give two records, and the last five lines are not looked at.
  const std::size_t count = rows.size() / kRecordLines;
  if (count == 0) {
    RefuseImport("Read Error.", path, static_cast<int>(rows.size()), "no complete record");
    return -1;
  }
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 5);
  const auto bands = static_cast<std::size_t>(std::clamp(core::MeasureConditions.InstrumentBandCount, 1, 31));

  // Every record is read and checked before anything changes.
  std::vector<PanelRecord> records(count);
  int colorants[core::kColorantCategories] = {};
  int reading = -1;      // the category of the colorant being read
  int rising_steps = 0;  // of the current flop-control colorant's first table set, -1 once it ended
  double previous_step = 0.0;
  for (std::size_t k = 0; k < count; ++k) {
    const core::FieldList* lines = &rows[k * kRecordLines];
    PanelRecord& r = records[k];
    r.line = static_cast<int>(k * kRecordLines) + 1;
    const char letter = FirstChar(lines[1]);
    if (std::isalpha(static_cast<unsigned char>(letter))) {
      r.category = CategoryOfLetter(letter);
      if (r.category < 0) {
        RefuseImport("Read Error.", path, r.line + 1, "unknown category letter");
        return -1;
      }
      if (++colorants[r.category] > core::kColorantSlots) {
        RefuseImport("Read Error.", path, r.line + 1, "more than 100 colorants of a category");
        return -1;
      }
      r.sub_letter = FirstChar(lines[2]);
      r.name = lines[0].empty() ? std::string() : lines[0][0];
    } else if (k == 0) {
      RefuseImport("Read Error.", path, r.line + 1, "no category letter on the first record");
      return -1;
    }
    if (lines[0].size() < 2 || !core::ParseFieldNumber(lines[0][1], r.concentration)) {
      RefuseImport("Read Error.", path, r.line, "missing or non-numeric concentration");
      return -1;
    }
    if (r.category >= 0) reading = r.category, rising_steps = 0;
    if (reading == core::kFlopControl && rising_steps >= 0) {
      // Mirrors the test in StoreFlopControl. The two must change together, or a file could pass
      // here and be stored differently.
      if (rising_steps > 0 && !(r.concentration > previous_step)) {
        rising_steps = -1;
      } else if (rising_steps == kFlopSteps) {
        // An eighth rising amount has no step to go to; taking it as the second set would
        // store a step amount as a level.
        RefuseImport("Read Error.", path, r.line, "more than seven rising flop-control steps");
        return -1;
      } else {
        ++rising_steps;
        previous_step = r.concentration;
      }
    }
    for (int side = 0; side < 2; ++side) {
      for (int g = 0; g < geometries; ++g) {
        const int line = side * 5 + g;
        const core::FieldList& cells = lines[line];
        core::Spectrum31& curve = (side == 0 ? r.white : r.black)[static_cast<std::size_t>(g)];
        bool ok = cells.size() >= kFirstBandCell + bands;
        for (std::size_t b = 0; ok && b < bands; ++b) {
          ok = core::ParseFieldNumber(cells[kFirstBandCell + b], curve[b]);
          curve[b] /= 100.0;
        }
        if (!ok) {
          RefuseImport("Read Error.", path, r.line + line, "missing or non-numeric reflectance");
          return -1;
        }
      }
    }
  }

  // The input is fully checked by now. A -1 from here on means a failed write, and the tables in
  // memory then already hold the new data.
  ClearSpectralTables();
  int last[core::kColorantCategories] = {-1, -1, -1, -1};
  core::ClReferenceIndex = core::StdBlackIndex = core::StdMetallicIndex = -1;
  Current current;
  for (const PanelRecord& r : records) {
    // The counters start at -1, so a category's first colorant gets slot 0. The first record is
    // known to have a category, so current is set before the switch reads it.
    if (r.category >= 0) StartColorant(current, r, ++last[r.category]);
    switch (current.category) {
      case core::kAbsorption:
        StoreAbsorption(current, r);
        break;
      case core::kMetallic:
      case core::kPearl:
        StoreEffect(current, r);
        break;
      default:
        StoreFlopControl(current, r);
        break;
    }
  }
  for (int category = 0; category < core::kColorantCategories; ++category)
    core::ColorantCount[category] = last[category] + 1;

  // A category whose files fail once fail for every record: its writer has said so, and the
  // other categories are still written.
  int result = 0;
  for (int c = 0; c < core::kColorantCategories; ++c) {
    // Runs over all slots rather than the new count, so slots this file does not fill are
    // rewritten too.
    for (int colorant = 0; colorant < core::kColorantSlots; ++colorant) {
      core::PackPrimaryRecord(c, colorant);
      if (core::WritePrimaryData(core::kPrimaryWriteTaken + c, colorant) != 0) {
        result = -1;
        break;
      }
    }
  }
  return result;
}

}  // namespace database
