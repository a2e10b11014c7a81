/*
 * Fills core::CharacteristicTable, the shared item list of the characteristics chart, from one of
 * three sources: the colorant tables, the database search hits or the marked measured records.
 * Each builder takes a name and spectra per item, turns the spectra into colour figures under the
 * current work's illuminant and observer, and adds texture values where it has them. The source
 * array leads from an item back to its origin. The builders write to the same table, so the last
 * one run determines its contents.
 */
#include "gui/colourtools/characteristic_items.h"

#include <algorithm>
#include <cstring>

#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/settings_block.h"
#include "core/data/state/characteristic_state.h"
#include "core/data/state/database_set.h"
#include "core/data/state/measured_lists.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "gui/colourtools/palette_items.h"
#include "gui/colourtools/tool_support.h"

namespace gui::colourtools {

// Items are ordered by category, number, level and variant, with the variant changing fastest. In
// a category with 12 levels, number 2, level 3, variant 1 lies (2 * 12 + 3) * 2 + 1 = 55 places
// after the category's first item.
int PrimaryItemIndex(int category, int number, int level, int variant) {
  return kPrimaryItemFirst[category] + (number * kPrimaryItemLevels[category] + level) * 2 + variant;
}

// Undoes PrimaryItemIndex. With 12 levels, offset 55 gives number 55 / 24 = 2, level 27 % 12 = 3
// and variant 1. An index out of range returns false and leaves place untouched.
bool PrimaryItemPlaceOf(int index, PrimaryItemPlace& place) {
  if (index < 0 || index >= kCharacteristicPrimaryItems) return false;
  // Searches from the last category down for the first start not above the index. This needs the
  // starts in ascending order, beginning at 0.
  int c = 3;
  while (index < kPrimaryItemFirst[c]) --c;
  const int offset = index - kPrimaryItemFirst[c];
  place.category = c;
  place.number = offset / (2 * kPrimaryItemLevels[c]);
  place.level = (offset / 2) % kPrimaryItemLevels[c];
  // Uses the whole index rather than the offset, which agrees as long as every category starts at
  // an even index.
  place.variant = index % 2;
  return true;
}

// Maps one running level number onto several tables laid end to end, and returns a pointer into
// the table itself or nullptr when out of range. Variant 0 picks the W tables and variant 1 the B
// tables. BuildPrimaryItems dereferences the result unchecked, so kPrimaryItemLevels must not
// exceed the levels handled here.
const core::AngleSpectra* PrimaryPanelSpectra(int category, int n, int level, int variant) {
  if (n < 0 || n >= core::kColorantSlots || level < 0 || variant < 0 || variant > 1) return nullptr;
  const bool w = variant == 0;
  switch (category) {
    case core::kAbsorption:
      if (level < 3) return w ? &core::ClLevelSpectraW[n][level] : &core::ClLevelSpectraB[n][level];
      if (level < 5) return w ? &core::ClEbSpectraW[n][level - 3] : &core::ClEbSpectraB[n][level - 3];
      if (level < 12) return w ? &core::ClStepSpectraW[n][level - 5] : &core::ClStepSpectraB[n][level - 5];
      return nullptr;
    case core::kMetallic:
    case core::kPearl: {
      auto& t = core::EffectTables[category - 1];
      // The extra panels shift the steps behind them: level 6 is step 0 for a metallic but extra
      // panel 1 for a pearl.
      const int ext = category == core::kMetallic ? 1 : 2;  // metallic keeps one extra panel
      if (level < 3) return w ? &t.LevelSpectraW[n][level] : &t.LevelSpectraB[n][level];
      if (level < 5) return w ? &t.EbSpectraW[n][level - 3] : &t.EbSpectraB[n][level - 3];
      if (level < 5 + ext) return w ? &t.ExtSpectraW[n][level - 5] : &t.ExtSpectraB[n][level - 5];
      if (level < 8 + ext) return w ? &t.StepSpectraW[n][level - 5 - ext] : &t.StepSpectraB[n][level - 5 - ext];
      return nullptr;
    }
    case core::kFlopControl:
      if (level < 3) return w ? &core::FfLevelSpectraW[n][level] : &core::FfLevelSpectraB[n][level];
      if (level < 10) return w ? &core::FfStepSpectraW[n][level - 3] : &core::FfStepSpectraB[n][level - 3];
      return nullptr;
    default:
      return nullptr;
  }
}

namespace {

// Fills one entry per measured geometry, at most ten. Entries beyond the geometry count keep their
// former contents.
void FillFigures(const core::AngleSpectra& spectra, core::CharacteristicColourSet& set) {
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const core::WorkRecord& work = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  for (int g = 0; g < geometries; ++g) {
    const SpectrumColourFigures f = ColourFiguresOfSpectrum(spectra[g], work.Illuminant, work.Observer);
    for (int i = 0; i < 5; ++i) {
      set.lab[g][i] = static_cast<float>(f.lab[i]);
      set.xyzxy[g][i] = static_cast<float>(f.xyz[i]);
    }
    for (int i = 0; i < 3; ++i) set.rgb[g][i] = f.rgb[i];
  }
}

// The source may be a fixed-width field without a terminator, so its length is searched within
// width. Clearing the whole name first and copying at most its size less one keeps it terminated
// and free of old characters.
void SetName(core::CharacteristicItem& item, const char* text, std::size_t width) {
  std::memset(item.name, 0, sizeof item.name);
  std::memcpy(item.name, text, std::min(strnlen(text, width), sizeof item.name - 1));
}

}  // namespace

void BuildPrimaryItems(int focus_category, int focus_number) {
  core::CharacteristicItemTables& t = core::CharacteristicTable;
  // A table that is already large enough is reused, and its items are overwritten in place.
  if (static_cast<int>(t.items.size()) < kCharacteristicPrimaryTable) t.Create(kCharacteristicPrimaryTable);
  core::CharactorFocusValues = core::CharactorFocusRecord{};
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int c = 0; c < 4; ++c)
    for (int n = 0; n < core::kColorantSlots; ++n)
      for (int level = 0; level < kPrimaryItemLevels[c]; ++level)
        for (int variant = 0; variant < 2; ++variant) {
          const int index = PrimaryItemIndex(c, n, level, variant);
          core::CharacteristicItem& item = t.items[index];
          SetName(item, core::ColorantName[c][n], sizeof core::ColorantName[c][n]);
          FillFigures(*PrimaryPanelSpectra(c, n, level, variant), item.main);
          // The sparkle and graininess of the effect colorants' second panel over white; the
          // sparkle grade is the first texture value here too, as for hits and records.
          if (c == core::kMetallic || c == core::kPearl) {
            const core::TextureValues& texture = core::EffectTables[c - 1].LevelTextureW[n][1];
            item.main.sparkle = texture[core::kTextureSg15];
            item.main.graininess = texture[core::kTextureG];
          }
          t.source[index] = index;
          // While passing the focused colorant's chart level, both variants are also copied to the
          // focus record. If no colorant matches, that record stays as it was reset above.
          if (c == focus_category && n == focus_number && level == PrimaryChartLevel(c))
            for (int g = 0; g < geometries; ++g) {
              for (int i = 0; i < 5; ++i) core::CharactorFocusValues.lab[variant][g][i] = item.main.lab[g][i];
              for (int i = 0; i < 3; ++i) core::CharactorFocusValues.xyz[variant][g][i] = item.main.xyzxy[g][i];
            }
        }
  t.count = kCharacteristicPrimaryItems;
}

void BuildDatabaseItems() {
  core::CharacteristicItemTables& t = core::CharacteristicTable;
  t.Create(kCharacteristicListTable);
  const auto& hits = database::DBHitTable;
  const int n = std::clamp(hits.count, 0, kCharacteristicListTable);
  bool any = false;
  // Without any selected hit the whole list is taken, otherwise the selected ones alone.
  for (int h = 0; h < n && !any; ++h) any = hits.selected[h] != 0;
  const std::int16_t selector = core::DBSetSelector;
  database::LoadedRecords r;
  for (int h = 0; h < n; ++h) {
    if (any && hits.selected[h] == 0) continue;
    // Each hit from the set it was found in (a search may span several sets).
    core::DBSetSelector = hits.set_code[h];
    // A hit that cannot be read stays empty rather than showing the entry read before it.
    if (database::AccessDatabaseRecord(database::kDbRead, database::kPartAll, hits.entry[h], hits.step[h]) != 0)
      continue;
    database::UnpackLoadedRecords(r);
    // Items keep the position of their hit, so skipped hits leave gaps. With five hits and numbers
    // 1 and 3 selected, items 1 and 3 are filled and the count is still 5.
    core::CharacteristicItem& item = t.items[h];
    SetName(item, r.header.headerText3, sizeof r.header.headerText3);
    core::AngleSpectra spectra{};
    WidenSpectra(r.header.targetSpectra, spectra);
    FillFigures(spectra, item.main);
    // The target's texture, to go with the target's colour (not the stored step's).
    item.main.sparkle = r.comment.targetTexture[core::kTextureSg15];
    item.main.graininess = r.comment.targetTexture[core::kTextureG];
    t.source[h] = h;
  }
  // The loop changes the global set selector for each hit, so the caller's choice is put back
  // here.
  core::DBSetSelector = selector;
  t.count = n;
}

void BuildMeasuredItems() {
  core::CharacteristicItemTables& t = core::CharacteristicTable;
  t.Create(kCharacteristicListTable);
  // This call has to come first, as it provides the record count read on the next line.
  if (core::AccessMeasureDataFile(core::kMeasureDataCount, 0) != 0) return;
  const int records = std::clamp(core::MeasureDataRecordCount, 0, core::kMeasuredListCapacity);
  int m = 0;
  core::measure_codec::MeasureFormulationSummary r;
  for (int s = 0; s < records && m < kCharacteristicListTable; ++s) {
    if (!SelectedListMark(core::MatchFileMarks[s])) continue;
    if (core::AccessMeasureDataFile(core::kMeasureDataRead, s) != 0) continue;
    core::measure_codec::Unpack(core::MeasureDataRecordBuffer, r);
    core::CharacteristicItem& item = t.items[m];
    SetName(item, r.name.c_str(), r.name.size());
    core::AngleSpectra spectra{};
    WidenSpectra(r.target, spectra);
    FillFigures(spectra, item.main);
    item.main.sparkle = r.target_texture[core::kTextureSg15];
    item.main.graininess = r.target_texture[core::kTextureG];
    t.source[m] = s;
    // Advances only after a successful read, so the items stay without gaps, unlike the database
    // list. Marked records 2 and 7 become items 0 and 1 with sources 2 and 7, and the count is 2.
    ++m;
  }
  t.count = m;
}

}  // namespace gui::colourtools
