/*
 * Turns a kind and an entry number into names, colour blocks, sort keys and picks, reading the
 * shared tables in core directly. An opening order of entries is laid down by OpenList; the Seq.,
 * Name and Color orders then rewrite DisplayOrder, and EntryAt maps a grid row through TopRow and
 * DisplayOrder back to an entry. Highlights, swatches and picks work on entries, not rows, so they
 * stay valid when the order changes. The ALL list goes through one more step, from its entry to a
 * category and number, so BuildAllMaterialList has to fill its tables before they are counted or
 * read.
 */
#include "gui/pickers/picker_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"

namespace gui::pickers {

namespace {

constexpr std::string_view kTitles[8] = {"ABSORPTION",   "METALLIC", "PEARLE",  "FLOP",
                                         "TARGET COLOR", "CONVERT",  "MEASURE", "ALL"};

// A name that fills its whole field has no zero byte, so the length stops at the field size. The
// result is a view into the table: it owns nothing and shows later edits of the name.
std::string_view FixedName(const char* name, std::size_t size) { return {name, ::strnlen(name, size)}; }

bool IsColorantKind(int kind) { return kind >= core::kMasterPickAbsorption && kind <= core::kMasterPickFlop; }

// The category and number behind an entry of a colorant list (the ALL list by its tables);
// category -1 for anything else.
struct Colorant {
  int category = -1;
  int number = -1;
};
// In a colorant list the entry is itself the slot number; in the ALL list it only indexes the
// Category and Number tables. Entry 4 there may stand for pearl 9, so the two must not be mixed.
Colorant ColorantOf(int kind, int entry) {
  if (entry < 0) return {};
  if (IsColorantKind(kind) && entry < core::kColorantSlots) return {kind, entry};
  if (kind == core::kMasterPickAll && entry < core::AllMaterialList.Count)
    return {core::AllMaterialList.Category[entry], core::AllMaterialList.Number[entry]};
  return {};
}
// The blank entry of the ALL list carries -1 and -1 and fails here, which keeps it from indexing
// the colorant tables.
bool Valid(Colorant c) { return c.category >= 0 && c.category < 4 && c.number >= 0 && c.number < 100; }

// Stands in where a block does not exist. Its first value is 0, so HoldsData reports it as empty
// and callers need no null check.
const core::AngleSpectra kNoSpectra{};

// The block the Color order reads, by the entry's category; nullptr for no colour.
const core::AngleSpectra* ColourBlock(int kind, int entry) {
  if (kind == core::kMasterPickTarget)
    return entry >= 0 && entry < core::kWorkCount ? &core::WorkTable[entry].TargetSpectra : nullptr;
  const Colorant c = ColorantOf(kind, entry);
  if (!Valid(c)) return nullptr;
  // Indexed by category: absorption reads group 0 block 0, metallic group 0 block 2, pearl group 1
  // block 2 and flop control group 1 block 1.
  static constexpr int kGroup[4] = {0, 0, 1, 1}, kBlock[4] = {0, 2, 2, 1};
  return &ColorantBlock(c.category, kGroup[c.category], kBlock[c.category], c.number);
}

// The absorption swatch block by the primary-data editor's view: the latest step that holds
// data while the next does not.
const core::AngleSpectra& AbsorptionSwatchBlock(int n, bool fixed) {
  const auto step = [n](int b) { return HoldsData(core::ClStepSpectraW[n][b]); };
  const auto latest = [&](int start) {
    int l = start;
    if (step(3) && !step(4)) l = 2;
    if (step(4) && !step(5)) l = 3;
    if (step(5) && !step(6)) l = 4;
    if (step(6)) l = 5;
    return l;
  };
  // View 1 shows the step series whatever the levels hold, falling back to step 0. View 2 turns to
  // the steps, with fallback 1, only when the first level block is empty. Every other view, and a
  // fixed request, gets that level block even if it is empty.
  if (!fixed && core::PrimaryEditorView == 1) return core::ClStepSpectraW[n][latest(0)];
  if (!fixed && core::PrimaryEditorView == 2 && !HoldsData(core::ClLevelSpectraW[n][0]))
    return core::ClStepSpectraW[n][latest(1)];
  return core::ClLevelSpectraW[n][0];
}

// Differs from ColourBlock for two categories: absorption follows the editor's view, and flop
// control shows block 0 of its step series while the Color order sorts by block 1. A change to one
// does not carry over to the other.
const core::AngleSpectra* SwatchBlock(int kind, int entry, bool fixed_absorption_block) {
  if (kind == core::kMasterPickTarget) return ColourBlock(kind, entry);
  const Colorant c = ColorantOf(kind, entry);
  if (!Valid(c)) return nullptr;
  switch (c.category) {
    case core::kAbsorption:
      return &AbsorptionSwatchBlock(c.number, fixed_absorption_block);
    case core::kMetallic:
      return &ColorantBlock(c.category, 0, 2, c.number);
    case core::kPearl:
      return &ColorantBlock(c.category, 1, 2, c.number);
    default:
      return &ColorantBlock(c.category, 1, 0, c.number);
  }
}

}  // namespace

int EntryCount(int kind) {
  switch (kind) {
    case core::kMasterPickTarget:
      return core::kWorkCount;
    case core::kMasterPickMeasure:
      return std::clamp(core::MeasureMemoryList.Count, 0, core::kMeasureMemoryEntries);
    case core::kMasterPickAll:
      // Includes the blank entry that BuildAllMaterialList counts at the end.
      return core::AllMaterialList.Count;
    default:
      return kind >= 0 && kind <= core::kMasterPickConvert ? 100 : 0;
  }
}

std::string_view KindTitle(int kind) { return kind >= 0 && kind < 8 ? kTitles[kind] : std::string_view{}; }

std::string_view EntryName(int kind, int entry) {
  if (entry < 0) return {};
  if (kind == core::kMasterPickTarget)
    return entry < core::kWorkCount ? FixedName(core::WorkTable[entry].Name, 64) : std::string_view{};
  if (kind == core::kMasterPickConvert) return entry < 100 ? FixedName(core::ConvertRuleNames[entry], 64) : "";
  if (kind == core::kMasterPickMeasure)
    return entry < core::kMeasureMemoryEntries ? FixedName(core::MeasureMemoryList.Entries[entry].Name, 64) : "";
  const Colorant c = ColorantOf(kind, entry);
  return Valid(c) ? FixedName(core::ColorantName[c.category][c.number], 64) : std::string_view{};
}

std::string EntryText(int kind, int entry) {
  const std::string name(EntryName(kind, entry));
  // Only the ALL list drops the name part. An unnamed slot of another list still gets the two
  // blanks after its colon.
  if (kind == core::kMasterPickAll && !Valid(ColorantOf(kind, entry)))
    return platform::text::Format("%04d:", entry + 1);
  return platform::text::Format("%04d:  %s", entry + 1, name.c_str());
}

// Out-of-range arguments answer the empty block instead of failing. Groups other than 0 and 2 read
// the step series, which is seven blocks long for absorption and flop control but three for
// metallic and pearl.
const core::AngleSpectra& ColorantBlock(int category, int group, int block, int n) {
  if (n < 0 || n >= core::kColorantSlots || block < 0) return kNoSpectra;
  switch (category) {
    case core::kAbsorption:
      if (group == 0) return block < 3 ? core::ClLevelSpectraW[n][block] : kNoSpectra;
      if (group == 2) return block < 3 ? core::ClLevelSpectraB[n][block] : kNoSpectra;
      return block < 7 ? core::ClStepSpectraW[n][block] : kNoSpectra;
    case core::kMetallic:
    case core::kPearl: {
      // EffectTables starts at metallic, hence category - 1.
      const core::EffectColorantTables& t = core::EffectTables[category - 1];
      if (group == 2) return block < 2 ? t.LevelSpectraB[n][block] : kNoSpectra;
      if (block >= 3) return kNoSpectra;
      return group == 0 ? t.LevelSpectraW[n][block] : t.StepSpectraW[n][block];
    }
    case core::kFlopControl:
      if (group == 0) return block < 3 ? core::FfLevelSpectraW[n][block] : kNoSpectra;
      if (group == 2) return kNoSpectra;
      return block < 7 ? core::FfStepSpectraW[n][block] : kNoSpectra;
    default:
      return kNoSpectra;
  }
}

void BuildAllMaterialList() {
  core::AllMaterialListRecord& all = core::AllMaterialList;
  // Both tables are cleared first because the blank entry at the end is never written; it relies
  // on the -1 left here.
  std::fill(std::begin(all.Number), std::end(all.Number), -1);
  std::fill(std::begin(all.Category), std::end(all.Category), -1);
  all.Count = 0;
  const auto append = [&](int category, int n) {
    all.Number[all.Count] = n;
    all.Category[all.Count] = category;
    ++all.Count;
  };
  // An absorption colorant needs a name and data in either the first step or the first level; the
  // other categories below need data in both groups.
  for (int n = 0; n < core::kColorantSlots; ++n)
    if (core::ColorantName[core::kAbsorption][n][0] != 0 &&
        (HoldsData(ColorantBlock(core::kAbsorption, 1, 0, n)) || HoldsData(ColorantBlock(core::kAbsorption, 0, 0, n))))
      append(core::kAbsorption, n);
  for (int category = core::kMetallic; category <= core::kFlopControl; ++category) {
    // Flop control is judged by its second block in each group, metallic and pearl by their first.
    const int tested = category == core::kFlopControl ? 1 : 0;
    for (int n = 0; n < core::kColorantSlots; ++n)
      if (core::ColorantName[category][n][0] != 0 && HoldsData(ColorantBlock(category, 0, tested, n)) &&
          HoldsData(ColorantBlock(category, 1, tested, n)))
        append(category, n);
  }
  ++all.Count;  // the blank entry, already -1 / -1
}

void OpenList(ListState& s, int count) {
  // The clamp keeps every later loop over EntryCount inside DisplayOrder and the static key arrays
  // of the sorts.
  s.EntryCount = std::clamp(count, 0, core::kPickerPositions);
  s.TopRow = 0;
  // Rows past the list's end stay empty: an entry there is no entry of the list and must not be picked.
  std::fill(std::begin(s.DisplayOrder), std::end(s.DisplayOrder), -1);
  for (int i = 0; i < s.EntryCount; ++i) s.DisplayOrder[i] = i;
  // Each order flips its flag before sorting, so starting at 1 makes the first press run with flag
  // 0.
  std::fill(std::begin(s.SortFlags), std::end(s.SortFlags), 1);
  s.HighlightEntry = -1;
}

int EntryAt(const ListState& s, int row) {
  // With TopRow 20, row 5 is position 25; in a list of 25 entries that is past the end and gives
  // -1.
  const int position = s.TopRow + row;
  if (row < 0 || position < 0 || position >= s.EntryCount || position >= core::kPickerPositions) return -1;
  return s.DisplayOrder[position];
}

// The last entry may stand alone in the top row: top 30 of 25 entries becomes 24. An empty list
// gives 0.
int ClampTop(int top, int count) { return std::clamp(top, 0, std::max(count - 1, 0)); }

void ToggleHighlight(ListState& s, int entry) { s.HighlightEntry = s.HighlightEntry == entry ? -1 : entry; }

void SeqOrder(ListState& s) {
  s.SortFlags[0] = s.SortFlags[0] == 0 ? 1 : 0;
  // Three entries read 0, 1, 2 on the first press after opening and 2, 1, 0 on the next.
  for (int i = 0; i < s.EntryCount; ++i) s.DisplayOrder[i] = s.SortFlags[0] == 0 ? i : s.EntryCount - 1 - i;
}

namespace {

// The exchange sort as the pickers run it: every pair (i, j > i) exchanged, keys with the
// positions, when `before(key j, key i)` says j's key belongs first.
template <class Key, class Before>
void ExchangeSort(ListState& s, std::span<Key> keys, Before before) {
  // Equal keys may change places, so the sort is not stable: keys 2, 2, 1 exchange the first and
  // last, leaving entry 0 behind entry 1. A stable sort would show ties in another order.
  const int n = s.EntryCount;
  for (int i = 0; i < n - 1; ++i)
    for (int j = i + 1; j < n; ++j)
      if (before(keys[static_cast<std::size_t>(j)], keys[static_cast<std::size_t>(i)])) {
        std::swap(keys[static_cast<std::size_t>(i)], keys[static_cast<std::size_t>(j)]);
        std::swap(s.DisplayOrder[i], s.DisplayOrder[j]);
      }
}

}  // namespace

void NameOrder(ListState& s, int kind) {
  s.SortFlags[1] = s.SortFlags[1] == 0 ? 1 : 0;
  const bool ascending = s.SortFlags[1] == 0;
  static std::array<std::string, core::kPickerPositions> names;
  for (int i = 0; i < s.EntryCount; ++i) {
    // Starting again from slot order makes the result independent of the order shown before, and
    // keeps names[i] matched with DisplayOrder[i] as the exchange needs.
    s.DisplayOrder[i] = i;
    names[static_cast<std::size_t>(i)] = std::string(EntryName(kind, i));
    // Unnamed slots end the list both ways: above every byte ascending, empty descending.
    if (ascending && names[static_cast<std::size_t>(i)].empty())
      names[static_cast<std::size_t>(i)].assign(1, static_cast<char>(0xFF));
  }
  // std::string compares as unsigned bytes, as the names (Shift-JIS among them) need.
  ExchangeSort(s, std::span(names.data(), static_cast<std::size_t>(s.EntryCount)),
               [ascending](const std::string& j, const std::string& i) { return ascending ? i > j : i < j; });
}

int HueGroup(double hue, double chroma, bool zero_hue_is_red) {
  // Tested first because the hue of a near-grey means little; such colours share group 9 whatever
  // their hue.
  if (chroma < 11) return 9;
  if ((hue > 0 || (zero_hue_is_red && hue == 0)) && hue <= 60) return 5;
  if (hue > 60 && hue <= 120) return 4;
  if (hue > 120 && hue <= 230) return 3;
  if (hue > 230 && hue <= 300) return 2;
  if (hue > 300 && hue <= 340) return 1;
  // Reds lie on both sides of 0 degrees, so 350 joins 30 in group 5.
  if (hue > 340 && hue <= 360) return 5;
  return 0;
}

double ColourSortKey(int kind, int entry, int color_flag, ColourRules rules) {
  // Entries without colour end the list both ways: flag 0 sorts descending, where 0 comes last,
  // and flag 1 ascending, where 10000 lies above any real key of about 1000 at most.
  const double none = color_flag == 0 ? 0.0 : 10000.0;
  core::ColourTriple lab{};
  if (kind == core::kMasterPickMeasure) {
    if (!rules.measure_has_colour || entry < 0 || entry >= core::kMeasureMemoryEntries) return none;
    for (int c = 0; c < 3; ++c) lab[c] = core::MeasureMemoryList.Entries[entry].Lab[1][c];
  } else {
    const core::AngleSpectra* block = ColourBlock(kind, entry);
    if (block == nullptr) return none;
    core::Spectrum31 curve{};
    const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
    // The key is taken at the second geometry alone. Bands past the instrument's count stay 0, and
    // a first band of 0, as with a band count of 0, means no colour.
    std::copy_n((*block)[1].begin(), bands, curve.begin());
    if (curve[0] == 0.0) return none;
    core::ColourTriple xyz;
    core::SpectrumToXYZ(curve, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
    core::XYZToLab(xyz, lab, core::kIlluminantCurrent, core::kObserverCurrent);
  }
  double hue = std::atan2(lab[2], lab[1]) * 180.0 / 3.1415926;
  // atan2 gives -180 to 180 degrees, while HueGroup expects 0 to 360.
  if (hue < 0) hue += 360.0;
  const double chroma = std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]);
  if (kind == core::kMasterPickFlop) return lab[0];
  // Hue 30, chroma 20 and L* 45 give 545; a near-grey of the same lightness gives 945. The group
  // therefore decides first and lightness within it.
  return HueGroup(hue, chroma, rules.zero_hue_is_red) * 100.0 + lab[0];
}

void ColorOrder(ListState& s, int kind, ColourRules rules) {
  s.SortFlags[2] = s.SortFlags[2] == 0 ? 1 : 0;
  const int flag = s.SortFlags[2];
  static std::array<double, core::kPickerPositions> keys;
  for (int i = 0; i < s.EntryCount; ++i) {
    s.DisplayOrder[i] = i;
    keys[static_cast<std::size_t>(i)] = ColourSortKey(kind, i, flag, rules);
  }
  // Flag 0 puts the largest key first, so the first press after opening lists the near-greys, then
  // the reds.
  ExchangeSort(s, std::span(keys.data(), static_cast<std::size_t>(s.EntryCount)),
               [flag](double j, double i) { return flag == 0 ? j > i : i > j; });
}

Pick PickEntry(int kind, int entry) {
  if (entry < 0) return {};
  if (kind == core::kMasterPickAll) {
    if (entry >= core::AllMaterialList.Count) return {};
    // The blank entry counts as picked and hands on -1 and -1, so callers have to expect a number
    // of -1.
    return {true, core::AllMaterialList.Number[entry], core::AllMaterialList.Category[entry]};
  }
  return {true, entry, kind};
}

bool CommitPick(const Pick& pick, bool with_kind) {
  if (!pick.picked) return false;
  core::MasterPickerArgs.PickedNumber = pick.number;
  // Without with_kind the earlier PickedKind stays as it was.
  if (with_kind) core::MasterPickerArgs.PickedKind = pick.kind;
  return true;
}

Swatch SwatchOf(int kind, int entry, int offset, bool fixed_absorption_block) {
  Swatch swatch;
  if (kind == core::kMasterPickMeasure) {
    if (entry < 0 || entry >= std::clamp(core::MeasureMemoryList.Count, 0, core::kMeasureMemoryEntries)) return swatch;
    const core::MeasureMemoryEntry& reading = core::MeasureMemoryList.Entries[entry];
    // Geometries run from offset to offset + 4; those from 10 on are black.
    for (int g = 0; g < 5; ++g)
      for (int c = 0; c < 3; ++c) swatch.rgb[g][c] = g + offset < 10 ? reading.Rgb[g + offset][c] : 0;
    swatch.has_data = true;
    return swatch;
  }
  const core::AngleSpectra* block = SwatchBlock(kind, entry, fixed_absorption_block);
  if (block == nullptr) return swatch;
  // Only the first band of the first geometry shown decides this. The colours are computed either
  // way, so a caller must look at has_data to tell an empty block from a dark one.
  swatch.has_data = offset < 10 && (*block)[static_cast<std::size_t>(offset)][0] != 0.0;
  BlockColours(*block, offset, swatch.rgb);
  return swatch;
}

void BlockColours(const core::AngleSpectra& block, int offset, int (&rgb)[5][3]) {
  // Uses the second band count, whereas ColourSortKey uses BandCount.
  const int bands = std::clamp(core::MeasureConditions.InstrumentBandCount2, 0, 31);
  for (int g = 0; g < 5; ++g) {
    core::Spectrum31 curve{};
    if (g + offset < 10) std::copy_n(block[static_cast<std::size_t>(g + offset)].begin(), bands, curve.begin());
    core::SpectrumToDisplayRGB(curve.data(), rgb[g]);
  }
}

double LadderAmount(int category, int n) {
  if (category < 0 || category >= core::kColorantCategories || n < 0 || n >= core::kColorantSlots) return 0.0;
  // An absorption level of 10 gives 40 and one of 30 is held at 100. The ratio then applies as a
  // percentage: a flop level of 8 at ratio 50 gives 4.
  const double amount = category == core::kAbsorption    ? std::min(4.0 * core::ClLevelConc[n][1], 100.0)
                        : category == core::kFlopControl ? core::FfLevelConc[n][2]
                                                         : core::EffectTables[category - 1].LevelConc[n][2];
  const double ratio = core::ContentsRatioTable[category][n];
  return ratio != 0.0 ? amount * ratio / 100.0 : amount;
}

int FlopTableOffset() {
  const int model = core::CurrentInstrumentModel;
  // The range check has to come before the table lookup, since the model number is its index.
  const bool minus_fifteen_first =
      model >= 0 && model < core::kFlopAngleModels && core::FlopAngleIndexTable[model][0] == 1;
  return core::MeasureConditions.GeometryCount > 5 && minus_fifteen_first ? 1 : 0;
}

int MinusFifteenOffset() { return instruments::FirstStandardGeometry(core::CurrentInstrumentModel); }

bool EntryHasColour(int kind, int entry) {
  // SwatchOf reports data for any stored reading, so MEASURE has to be ruled out here to keep its
  // entries from being selected.
  if (kind == core::kMasterPickConvert || kind == core::kMasterPickMeasure) return false;
  return SwatchOf(kind, entry, MinusFifteenOffset()).has_data;
}

void ToggleWorking(int kind, int entry, int count) {
  if (entry < 0 || entry >= count || entry >= core::kWorkCount) return;
  std::int16_t& flag = core::MultiPickWorking[entry];
  // The test for 1 comes first, so a selected entry is cleared even if its colour has since gone.
  flag = flag == 1 || !EntryHasColour(kind, entry) ? 0 : 1;
}

void ToggleAllWorking(int kind, int count) {
  const int n = std::clamp(count, 0, static_cast<int>(core::kWorkCount));
  // The toggle remembers the last press of this command, not the flags: clearing also drops
  // entries selected one by one, and ToggleWorking leaves it unchanged.
  if (core::MultiPickAllToggle != 0) {
    std::fill_n(core::MultiPickWorking, n, std::int16_t{0});
    core::MultiPickAllToggle = 0;
    return;
  }
  for (int e = 0; e < n; ++e)
    if (core::MultiPickWorking[e] != 1 && EntryHasColour(kind, e)) core::MultiPickWorking[e] = 1;
  core::MultiPickAllToggle = 1;
}

void ConfirmWorking(int kind, int count) {
  if (kind != core::kMasterPickTarget) return;
  // The selection is edited in MultiPickWorking and reaches MultiPickFlags only here, so leaving
  // without this call keeps the earlier flags. Flags at and beyond count are not touched.
  std::copy_n(core::MultiPickWorking, std::clamp(count, 0, static_cast<int>(core::kWorkCount)), core::MultiPickFlags);
}

int BuildSendList(const std::int32_t* marks, int n, SendNames& names) {
  int count = 0;
  for (int e = 0; e < n && e < core::kWorkCount; ++e) {
    if (marks[e] != 1) continue;
    if (count < kSendListMax) {
      std::array<char, 21>& name = names[static_cast<std::size_t>(count)];
      name.fill(' ');
      const std::string_view work = FixedName(core::WorkTable[e].Name, 64).substr(0, 20);
      std::copy(work.begin(), work.end(), name.begin());
      name[20] = 0;
    }
    // Counts marks past the full list too: 23 marks fill 20 names and return 23, so a caller must
    // not use the result as an index limit for names. Slots beyond the count keep their old
    // contents.
    ++count;
  }
  return count;
}

}  // namespace gui::pickers
