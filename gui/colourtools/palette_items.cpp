/*
 * Turns the entries of a colour list into chart records in the shared core::PaletteTables.
 * LoadPaletteItems drives the work: it asks a PaletteSource for its count and flags, reads entry
 * after entry, has BuildPaletteItem derive the colour figures from the spectra, and records source
 * index and sort keys beside each item. The sources go through global selectors and record
 * buffers, so a Read changes state outside this code and leaves its entry there for the detail
 * pop-up. ExchangeSortKeys then puts the keys in lightness and chroma order, and a search target,
 * if set, is appended after the sort.
 */
#include "gui/colourtools/palette_items.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "core/colour/cielab.h"
#include "core/colour/munsell_tables.h"
#include "core/colour/pccs.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/palette_state.h"
#include "core/data/state/search_target.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "gui/colourtools/tool_support.h"

namespace gui::colourtools {

SpectrumColourFigures ColourFiguresOfSpectrum(const core::Spectrum31& curve, int illuminant, int observer) {
  SpectrumColourFigures f;
  core::ColourTriple xyz{}, lab{};
  core::SpectrumToXYZ(curve, xyz, illuminant, observer);
  core::XYZToLab(xyz, lab, illuminant, observer);
  core::SpectrumToDisplayRGB(curve.data(), f.rgb);
  // atan2 gives -180 to 180 degrees, so negative angles are lifted by a full turn: a* = 0, b* =
  // -10 gives -90, stored as 270.
  double h = std::atan2(lab[2], lab[1]) * 180.0 / kPaletteHuePi;
  if (h < 0) h += 360.0;
  const double sum = xyz[0] + xyz[1] + xyz[2];
  f.lab[0] = lab[0];
  f.lab[1] = lab[1];
  f.lab[2] = lab[2];
  f.lab[3] = std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]);
  f.lab[4] = h;
  f.xyz[0] = xyz[0];
  f.xyz[1] = xyz[1];
  f.xyz[2] = xyz[2];
  // A spectrum whose X, Y and Z sum to zero has no chromaticity; x and y become 0 instead of the
  // result of a division by zero.
  f.xyz[3] = sum != 0 ? xyz[0] / sum : 0.0;
  f.xyz[4] = sum != 0 ? xyz[1] / sum : 0.0;
  return f;
}

// Added to a geometry index so that 25 and 45 degrees are found at 1 and 2 on most instruments,
// but at 2 and 3 on the four models listed here.
int PaletteColourOffset() {
  const int m = core::CurrentInstrumentModel;
  return m == 12 || m == 15 || m == 16 || m == 17 ? 1 : 0;
}

// Both sets are computed under the current work's illuminant and observer, so the figures hold
// only for the work that was current when the item was built.
void BuildPaletteItem(const PaletteEntry& entry, core::PaletteItem& item) {
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const core::WorkRecord& work = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  for (int k = 0; k < 2; ++k) {
    core::PaletteColourSet& set = item.set[k];
    for (int g = 0; g < geometries; ++g) {
      const SpectrumColourFigures f = ColourFiguresOfSpectrum(entry.spectra[k][g], work.Illuminant, work.Observer);
      for (int i = 0; i < 5; ++i) {
        set.lab[g][i] = static_cast<float>(f.lab[i]);
        set.xyz[g][i] = static_cast<float>(f.xyz[i]);
      }
      for (int i = 0; i < 3; ++i) set.rgb[g][i] = f.rgb[i];
    }
    set.texture = entry.texture[k];
  }
  std::memset(item.name, 0, sizeof item.name);
  // The copy stops one byte short of the cleared field, so a longer name is cut and still ends in
  // a null.
  std::strncpy(item.name, entry.name.c_str(), sizeof item.name - 1);

  // Munsell and PCCS from the mean of the 25 and 45 degree geometries of set 2.
  item.munsell_v = item.munsell_h = item.pccs_s = item.pccs_l = 0;
  // Set before the conversion because a colour without a Munsell notation returns early below; its
  // Lab, XYZ and RGB figures remain valid for the other maps.
  item.tone = core::kPccsToneNone;
  const int c = PaletteColourOffset();
  core::ColourTriple xyz{}, yxy{}, hvc{};
  for (int i = 0; i < 3; ++i)
    xyz[i] = (static_cast<double>(item.set[1].xyz[c + 1][i]) + static_cast<double>(item.set[1].xyz[c + 2][i])) / 2.0;
  core::XYZToYxy(xyz, yxy, 0);
  if (core::YxyToMunsell(yxy, hvc, core::kMunsellIlluminantD65, 0, 0) == -1) return;
  core::PccsColour pccs;
  core::MunsellToPCCS(hvc, pccs, 0, 0, core::kMunsellToPccs);
  char text[core::kNotationTextSize];
  // Only the returned tone code is kept; the text buffer is there because the call needs one.
  item.tone = static_cast<std::int16_t>(core::PCCSNotationText(pccs, text, core::kPccsTextSymbolOnly));
  item.munsell_v = static_cast<float>(hvc[1]);
  item.munsell_h = static_cast<float>(hvc[0]);
  item.pccs_s = static_cast<float>(pccs.s);
  item.pccs_l = static_cast<float>(pccs.l);
}

// Lightness and chroma are sorted independently, each carrying its own item index, so after the
// sort one key's two halves usually belong to different items. Equal values are not kept in input
// order: 5a, 5b, 3c becomes 3c, 5b, 5a, because 3c changes places with 5a. Another sort algorithm
// would alter that. The cost grows as n(n-1)/2, about 450 million comparisons for 30,000 keys.
void ExchangeSortKeys(std::vector<core::PaletteSortKey>& keys, int count) {
  // Quadratic, and kept so: its exchanges give equal keys their drawing order.
  for (int i = 0; i < count - 1; ++i)
    for (int j = i + 1; j < count; ++j) {
      if (keys[i].lightness > keys[j].lightness) {
        std::swap(keys[i].lightness, keys[j].lightness);
        std::swap(keys[i].by_lightness, keys[j].by_lightness);
      }
      if (keys[i].chroma > keys[j].chroma) {
        std::swap(keys[i].chroma, keys[j].chroma);
        std::swap(keys[i].by_chroma, keys[j].by_chroma);
      }
    }
}

PaletteLoadResult LoadPaletteItems(PaletteSource& source, int capacity) {
  capacity = std::clamp(capacity, 1, core::kPaletteCapacity);
  core::PaletteItemTables& t = core::PaletteTables;
  if (static_cast<int>(t.items.size()) < core::kPaletteCapacity) t.Allocate();
  for (core::PaletteSortKey& k : t.keys) k = core::PaletteSortKey{0, 0, -1, -1};
  for (core::PaletteItem& item : t.items) {
    item.munsell_v = item.munsell_h = item.pccs_s = item.pccs_l = 0;
    item.tone = -1;
  }
  // Zeroed before the size check, so a source that is too large leaves an empty table and not the
  // previous list.
  t.count = 0;
  PaletteLoadResult result;
  const int n = std::max(0, source.Count());
  result.source_count = n;
  // The limit applies to the whole source, before flags are looked at: an oversized list is
  // refused even if only two of its entries are flagged.
  if (n > capacity) {
    result.too_many = true;
    return result;
  }
  bool any_flagged = false;
  for (int s = 0; s < n && !any_flagged; ++s) any_flagged = source.Flagged(s);
  const bool target = core::SearchTargetState.flag == 1;
  const int room = target ? capacity - 1 : capacity;
  int m = 0;
  PaletteEntry entry;
  for (int s = 0; s < n && m < room; ++s) {
    if (any_flagged && !source.Flagged(s)) continue;
    // An entry that cannot be read is left out rather than built from the last one read.
    if (!source.Read(s, entry)) {
      ++result.skipped;
      continue;
    }
    // m advances only after a successful read, so items stay gapless while source keeps the way
    // back: flagged entries 4 and 9 become items 0 and 1 with source 4 and 9.
    core::PaletteItem& item = t.items[m];
    BuildPaletteItem(entry, item);
    t.source[m] = static_cast<std::int16_t>(s);
    // Both orders start out naming the item itself; the sort rearranges them and never moves the
    // items.
    t.keys[m] = core::PaletteSortKey{item.set[1].lab[1][0], item.set[1].lab[1][3], static_cast<std::int16_t>(m),
                                     static_cast<std::int16_t>(m)};
    ++m;
  }
  if (m > 2) ExchangeSortKeys(t.keys, m);
  if (target) {
    PaletteEntry e;
    e.spectra[0] = core::SearchTargetState.first;
    e.spectra[1] = core::SearchTargetState.second;
    core::PaletteItem& item = t.items[m];
    BuildPaletteItem(e, item);
    // The target's source index is n, one past the last real entry, so it must not be passed to
    // Read. Added after the sort, it stands last in both orders whatever its colour.
    t.source[m] = static_cast<std::int16_t>(n);
    t.keys[m] = core::PaletteSortKey{item.set[1].lab[1][0], item.set[1].lab[1][3], static_cast<std::int16_t>(m),
                                     static_cast<std::int16_t>(m)};
    ++m;
  }
  t.count = m;
  return result;
}

namespace {

class DatabaseHitSource : public PaletteSource {
 public:
  int Count() override { return database::DBHitTable.count; }
  bool Flagged(int s) const override { return database::DBHitTable.selected[s] != 0; }
  bool Read(int s, PaletteEntry& e) override {
    const auto& hits = database::DBHitTable;
    // The hits can come from different database sets, so the selector has to be set before the
    // record is accessed; it stays on this set afterwards.
    core::DBSetSelector = hits.set_code[s];
    if (database::AccessDatabaseRecord(database::kDbRead, database::kPartAll, hits.entry[s], hits.step[s]) != 0)
      return false;
    database::LoadedRecords r;
    database::UnpackLoadedRecords(r);
    // The length is bounded by the field size because a full header text may have no terminating
    // null.
    e.name.assign(r.header.headerText3, strnlen(r.header.headerText3, sizeof r.header.headerText3));
    WidenSpectra(r.header.targetSpectra, e.spectra[0]);
    WidenSpectra(r.step.trialSpectra, e.spectra[1]);
    e.texture[0] = r.comment.targetTexture[core::kTextureG];
    e.texture[1] = r.comment.stepTexture[core::kTextureG];
    return true;
  }
};

class MeasureSetSource : public PaletteSource {
 public:
  int Count() override {
    // The count request fills the global record count; if it fails, the list is treated as empty.
    if (core::AccessMeasureDataSet(core::kMeasureDataCount, 0) != 0) return 0;
    return core::MeasureDataSetRecordCount;
  }
  bool Flagged(int s) const override {
    // The capacity test comes first to keep the index inside the mark array; entries beyond it
    // count as unflagged.
    return s < core::kMeasuredListCapacity && SelectedListMark(core::MeasureSetMarks[s]);
  }
  bool Read(int s, PaletteEntry& e) override {
    if (core::AccessMeasureDataSet(core::kMeasureDataRead, s) != 0) return false;
    auto r = std::make_unique<core::measure_codec::MeasureSetRecord>();
    core::measure_codec::Unpack(core::MeasureDataSetRecordBuffer, *r);
    e.name = r->id;
    WidenSpectra(r->spectra, e.spectra[0]);
    // A measurement has just one set of spectra, so it serves as both sets and the maps, which
    // draw from the second, have data.
    e.spectra[1] = e.spectra[0];
    e.texture[0] = e.texture[1] = r->texture[core::kTextureG];
    return true;
  }
};

// Here the two sets differ: the first is the target colour, the second the trial colour of the
// formulation.
class MatchFileSource : public PaletteSource {
 public:
  int Count() override {
    if (core::AccessMeasureDataFile(core::kMeasureDataCount, 0) != 0) return 0;
    return core::MeasureDataRecordCount;
  }
  bool Flagged(int s) const override {
    return s < core::kMeasuredListCapacity && SelectedListMark(core::MatchFileMarks[s]);
  }
  bool Read(int s, PaletteEntry& e) override {
    if (core::AccessMeasureDataFile(core::kMeasureDataRead, s) != 0) return false;
    core::measure_codec::MeasureFormulationSummary r;
    core::measure_codec::Unpack(core::MeasureDataRecordBuffer, r);
    e.name = r.name;
    WidenSpectra(r.target, e.spectra[0]);
    WidenSpectra(r.trial, e.spectra[1]);
    e.texture[0] = r.target_texture[core::kTextureG];
    e.texture[1] = r.trial_texture[core::kTextureG];
    return true;
  }
};

}  // namespace

// The caller owns the source and must test for nullptr before LoadPaletteItems, which takes a
// reference.
std::unique_ptr<PaletteSource> MakePaletteSource(int mode) {
  switch (mode) {
    case 1:
      return std::make_unique<DatabaseHitSource>();
    case 2:
      return std::make_unique<MeasureSetSource>();
    case 3:
      return std::make_unique<MatchFileSource>();
    default:
      return nullptr;
  }
}

}  // namespace gui::colourtools
