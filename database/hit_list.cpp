/*
 * Keeps the order, marks and removals of a list shown over DBHitTable. Opening copies the hits and
 * the current work's target into one static state; the first sort reads the records of the opened
 * hits and builds their keys, and each column is then ordered when it is asked for. Two numberings
 * run side by side: the opened index, used by keys and orders, stays fixed, while the table index
 * shifts when hits are removed. The arrays alive and current_of translate between them. Work on
 * stored records switches the shared set selector and puts the old value back afterwards.
 */
#include "database/hit_list.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <set>
#include <thread>
#include <tuple>

#include "core/colour/delta_e.h"
#include "core/colour/texture_difference.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "core/numeric/exchange_sort.h"
#include "database/store/db_records.h"
#include "database/store/entry_registration.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "engine/recipe/formula_objectives.h"
#include "platform/text/text.h"

namespace database {

std::int32_t ListPagePosition = 0;
std::int32_t ListCurrentPosition = 0;
std::int32_t ListSortState = 0;
std::int32_t ListAmountMode = 0;
std::int32_t ListFormulaPart = 0;
std::int32_t ListPanelMode = 0;
std::int32_t ListAngleOffset = 0;
std::int32_t ListScrollScale = 1;

namespace {

// A hit's address as the table held it at opening. Keys are read through this copy, so closing up
// DBHitTable after a removal does not change which record a key belongs to.
struct OpenedHit {
  std::int32_t entry;
  std::int16_t step;
  std::int16_t set_code;
};

// The opening's target, kept so that keys built later compare with what the list opened on.
struct KeyTarget {
  core::AngleSpectra spectra{};
  core::ColourTriple lab[10]{};
  core::TextureValues texture{};
  double weight[10]{};
  int priority_switch = 0;
  int colour_priority = 0;
  int formula = 0;
};

// With four hits opened and hit 1 removed, alive is {0, 2, 3} and current_of is {0, -1, 1, 2},
// while opened and keys still have four rows.
struct HitListState {
  std::vector<OpenedHit> opened;
  std::vector<int> alive;       // current hit index -> opened index
  std::vector<int> current_of;  // opened index -> current hit index, -1 once removed
  ListTargets targets;
  KeyTarget target;
  bool keys_built = false;
  std::vector<SortKeyRecord> keys;       // by opened index
  std::vector<int> order[kSortColumns];  // opened indexes of the alive hits, in order
  bool sorted[kSortColumns] = {};
};

HitListState& State() {
  static HitListState state;
  return state;
}

// These counts serve as loop bounds over fixed arrays, so they are brought into range on each
// call; 10 geometries by 31 bands is the size of KeyInput's spectra.
int HitCount() { return std::clamp(DBHitTable.count, 0, kHitCapacity); }
int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
int Bands() { return std::clamp(core::MeasureConditions.BandCount, 0, 31); }

// The G value has no angle, so it is the same in all three triples.
core::TextureTriple Triple(const core::TextureValues& t, int angle) {
  static constexpr int kSi[3] = {core::kTextureSi15, core::kTextureSi45, core::kTextureSi75};
  static constexpr int kSa[3] = {core::kTextureSa15, core::kTextureSa45, core::kTextureSa75};
  return {t[static_cast<std::size_t>(kSi[angle])], t[static_cast<std::size_t>(kSa[angle])], t[core::kTextureG]};
}

// A hit whose records cannot be read gets keys that sort it after every other.
void UnreadableKeys(SortKeyRecord& k) {
  k = SortKeyRecord{};
  k.colour_key = k.image_key = k.total_key = std::numeric_limits<float>::infinity();
}

// What the keys of one hit are made of, copied out of the record buffers.
struct KeyInput {
  bool readable = false;
  float spectra[10][31];
  float texture[10];
  char texts[5][64];
};

// The static buffer is shared by all calls, so this belongs in the serial read loop of BuildKeys
// and not in its worker threads.
void CopyKeyInput(KeyInput& in) {
  static LoadedRecords r;
  UnpackLoadedRecords(r);
  in.readable = true;
  std::memcpy(in.spectra, r.step.trialSpectra, sizeof in.spectra);
  std::memcpy(in.texture, r.comment.stepTexture, sizeof in.texture);
  const char* texts[5] = {r.header.headerText1, r.header.headerText2, r.header.headerText3, r.header.headerText4,
                          r.header.headerText5};
  const std::size_t widths[5] = {64, 32, 64, 32, 32};
  for (int k = 0; k < 5; ++k) {
    // Texts of 32 bytes go into rows of 64, so the remainder is zeroed first.
    std::memset(in.texts[k], 0, 64);
    std::memcpy(in.texts[k], texts[k], widths[k]);
  }
}

// The pairs whose difference by the tolerance's formula a run of keys still waits for, and
// where each goes.
struct FormulaPairs {
  std::vector<core::ColourTriple> samples, standards;
  std::vector<float*> into;
};

// Fills one key record except for its formula differences. For those it queues the two colours and
// the address of the result, and the caller writes them after its batch call, so k must not move
// in memory until then.
void ComputeKeys(const KeyTarget& t, const ListTargets& flags, const KeyInput& in, SortKeyRecord& k,
                 FormulaPairs& formula) {
  if (!in.readable) {
    UnreadableKeys(k);
    return;
  }
  k = SortKeyRecord{};
  double colour_key = 0.0, image_key = 0.0;
  if (flags.colour) {
    core::AngleSpectra hit{};
    const int geometries = Geometries(), bands = Bands();
    for (int g = 0; g < geometries; ++g) {
      auto& row = hit[static_cast<std::size_t>(g)];
      for (int b = 0; b < bands; ++b) row[static_cast<std::size_t>(b)] = in.spectra[g][b];
      const core::ColourTriple lab = core::SpectrumToLab(row);
      core::ColourTriple weights;
      k.colour_difference[g] = static_cast<float>(core::ColourDifference(lab, t.lab[g], weights, 0, 0));
      formula.samples.push_back(lab);
      formula.standards.push_back(t.lab[g]);
      formula.into.push_back(&k.formula_difference[g]);
    }
    double zero[10] = {};
    colour_key = engine::FormulaObjective(zero, t.spectra, hit);
    k.colour_key = static_cast<float>(colour_key);
  }
  if (flags.image) {
    core::TextureValues hit{};
    std::copy(std::begin(in.texture), std::end(in.texture), hit.begin());
    double d[3];
    for (int a = 0; a < 3; ++a) d[a] = core::TextureDifference(Triple(t.texture, a), Triple(hit, a), a);
    const double dg = static_cast<double>(hit[core::kTextureG]) - t.texture[core::kTextureG];
    const double q = dg * dg;
    for (int a = 0; a < 3; ++a) k.texture_difference[a] = static_cast<float>(d[a]);
    k.texture_difference[3] = static_cast<float>(q);
    double weighted = 0.0;
    // Without the priority switch the weighted term stays 0 and only the texture differences and G
    // count. The weights add up to 1, as OpenHitList prepares them.
    if (t.priority_switch == 1) {
      double sum = 0.0;
      for (std::size_t b = 0; b < 10; ++b) {
        const double diff = static_cast<double>(hit[b]) - t.texture[b];
        sum += t.weight[b] * diff * diff;
      }
      weighted = std::sqrt(sum);
    }
    // G enters as its squared difference q, which is squared again under the root. Texture
    // differences of 3, 3 and 3 with a G difference of 2 give m = 3, q = 4 and a root of 5.
    const double m = (d[0] + d[1] + d[2]) / 3.0;
    image_key = 0.7 * weighted + std::sqrt(m * m + q * q);
    k.image_key = static_cast<float>(image_key);
  }
  // With the switch on, a colour priority of 30, a colour key of 2 and an image key of 1 give 30 *
  // 2 + 1 * 70 = 130; with it off the sum is 3. The switch is fixed at opening, so the two scales
  // never meet in one list.
  if (flags.both) {
    const double p = t.colour_priority;
    k.total_key =
        static_cast<float>(t.priority_switch == 1 ? p * colour_key + image_key * (100.0 - p) : colour_key + image_key);
  }
  char* fields[5] = {k.text0, k.text64, k.text96, k.text160, k.text192};
  const std::size_t widths[5] = {64, 32, 64, 32, 32};
  for (int f = 0; f < 5; ++f)
    platform::text::CopyToField(platform::text::FromField(std::span<const char>(in.texts[f], widths[f])),
                                std::span<char>(fields[f], widths[f]));
}

// Reads only what the keys need (the step without its image, the comment and the header
// texts), ahead on the machine's threads; the keys are then computed on a few threads over
// the copies, away from the shared record buffers.
void BuildKeys(HitListState& s) {
  // Reading is serial because it goes through the shared selector and record buffers; only the
  // arithmetic on the copies is spread over threads.
  const std::size_t n = s.opened.size();
  std::vector<KeyInput> inputs(n);
  const std::int16_t selector = core::DBSetSelector;
  {
    const DatabaseReadSession session(true);
    std::size_t run = 0;
    for (std::size_t i = 0; i < n; ++i) {
      const OpenedHit& h = s.opened[i];
      // The variable run is the first hit not yet read ahead. For hits with set codes 1, 1, 1, 0,
      // 0 the block is entered at i = 0, which moves run to 3, and again at i = 3, which moves it
      // to 5.
      if (i == run) {
        // Each run of hits of one set is read ahead together.
        std::vector<std::pair<int, int>> steps;
        while (run < n && s.opened[run].set_code == h.set_code) {
          if (s.opened[run].entry >= 0 && s.opened[run].step >= 0)
            steps.emplace_back(s.opened[run].entry, s.opened[run].step);
          ++run;
        }
        core::DBSetSelector = h.set_code;
        ReadAheadForColourSearch(steps, true);
      }
      core::DBSetSelector = h.set_code;
      // When the address is empty or the read fails, the input keeps readable = false and
      // ComputeKeys gives the hit its unreadable keys.
      if (h.entry >= 0 && h.step >= 0 && ReadStepForColourSearch(h.entry, h.step, true, false) == 0)
        CopyKeyInput(inputs[i]);
    }
  }
  core::DBSetSelector = selector;
  // The rows must have their final size before the workers start, because FormulaPairs keeps
  // pointers into them and each worker writes its own rows.
  s.keys.assign(n, SortKeyRecord{});
  // The standard lets hardware_concurrency return 0 when the number is unknown, hence the lower
  // bound of 1.
  const std::size_t threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, 4);
  // Rounded up so that no hit is left over. Ten hits on four threads give chunks of 3, 3, 3 and 1;
  // with five hits the chunk is 2 and the fourth worker starts past the end and does nothing.
  const std::size_t chunk = (n + threads - 1) / threads;
  {
    // A jthread joins when it is destroyed, so the end of this block waits for all workers and the
    // keys are complete before keys_built is set.
    std::vector<std::jthread> workers;
    for (std::size_t w = 0; w < threads; ++w)
      workers.emplace_back([&, w] {
        // The formula's differences of the whole chunk go as one batch.
        FormulaPairs formula;
        for (std::size_t i = w * chunk; i < std::min(n, (w + 1) * chunk); ++i)
          ComputeKeys(s.target, s.targets, inputs[i], s.keys[i], formula);
        std::vector<double> d(formula.samples.size());
        core::ColourDifferenceBatch(formula.samples.data(), formula.standards.data(), d.size(), s.target.formula, 0,
                                    0.0, d.data());
        for (std::size_t j = 0; j < d.size(); ++j) *formula.into[j] = static_cast<float>(d[j]);
      });
  }
  s.keys_built = true;
}

const char* TextOfColumn(const SortKeyRecord& k, int column) {
  switch (column) {
    case 3:
      return k.text0;
    case 4:
      return k.text64;
    case 5:
      return k.text96;
    case 6:
      return k.text160;
    default:
      return k.text192;
  }
}

// The order of one column over every opened hit, then without the hits removed since.
void SortColumn(HitListState& s, int column) {
  // Hits already removed are sorted too and dropped only afterwards. The others thus get the same
  // relative order whether the removal came before or after the sort, even where keys are equal.
  const int n = static_cast<int>(s.opened.size());
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) order[static_cast<std::size_t>(i)] = i;
  if (n > 1) {
    if (column < 3) {
      std::vector<float> keys(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i) {
        const SortKeyRecord& k = s.keys[static_cast<std::size_t>(i)];
        keys[static_cast<std::size_t>(i)] = column == 0 ? k.colour_key : column == 1 ? k.image_key : k.total_key;
      }
      core::ExchangeSortNumbers<float>(keys, order);
    } else {
      std::vector<const char*> keys(static_cast<std::size_t>(n));
      for (int i = 0; i < n; ++i)
        keys[static_cast<std::size_t>(i)] = TextOfColumn(s.keys[static_cast<std::size_t>(i)], column);
      core::ExchangeSortTexts(keys, order);
    }
  }
  auto& kept = s.order[column];
  kept.clear();
  for (int o : order)
    if (s.current_of[static_cast<std::size_t>(o)] >= 0) kept.push_back(o);
  s.sorted[column] = true;
}

// Text columns need no target. Columns outside 0..7 are refused as well, which protects the array
// accesses that follow in PrepareSortColumn.
bool ColumnHasOrder(const ListTargets& t, int column) {
  if (column == 0) return t.colour;
  if (column == 1) return t.image;
  if (column == 2) return t.both;
  return column >= 3 && column < kSortColumns;
}

// Every slot at and past the count holds no hit.
void ClearSlot(int i) {
  DBHitTable.entry[i] = -1;
  DBHitTable.step[i] = -1;
  DBHitTable.selected[i] = 0;
}

}  // namespace

// State 4, for example, gives column 5, for which TextOfColumn sorts by text96.
int SortColumnOfState(int state) {
  static constexpr int kColumn[9] = {-1, 0, 1, 2, 5, 3, 4, 6, 7};
  return state >= 0 && state <= 8 ? kColumn[state] : -1;
}

void OpenHitList() {
  HitListState& s = State();
  s = HitListState{};
  const int n = HitCount();
  s.opened.resize(static_cast<std::size_t>(n));
  s.alive.resize(static_cast<std::size_t>(n));
  s.current_of.resize(static_cast<std::size_t>(n));
  for (int i = 0; i < n; ++i) {
    s.opened[static_cast<std::size_t>(i)] = {DBHitTable.entry[i], DBHitTable.step[i], DBHitTable.set_code[i]};
    s.alive[static_cast<std::size_t>(i)] = s.current_of[static_cast<std::size_t>(i)] = i;
  }
  ListSortState = kSortRecording;
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  const core::WorkRecord& w = core::WorkTable[work];
  KeyTarget& t = s.target;
  // A first value of exactly 0 means that the work has no target spectrum; the colour and total
  // columns then have no order. The texture values below are tested the same way.
  if (w.TargetSpectra[0][0] != 0.0) {
    t.spectra = w.TargetSpectra;
    for (int g = 0; g < Geometries(); ++g) t.lab[g] = core::SpectrumToLab(w.TargetSpectra[static_cast<std::size_t>(g)]);
    s.targets.colour = true;
  }
  if (w.TextureValues[0] != 0.0f) {
    std::copy(std::begin(w.TextureValues), std::end(w.TextureValues), t.texture.begin());
    int sum = 0;
    for (std::uint8_t b : w.TextureWeights) sum += b;
    // The weights add up to 1 in both cases: stored weights 1, 1, 2 and seven zeros become 0.25,
    // 0.25, 0.5 and zeros, and ten zeros become 0.1 each.
    for (int b = 0; b < 10; ++b) t.weight[b] = sum == 0 ? 0.1 : static_cast<double>(w.TextureWeights[b]) / sum;
    s.targets.image = true;
  }
  s.targets.both = s.targets.colour && s.targets.image;
  t.priority_switch = w.PriorityOn;
  t.colour_priority = w.PriorityIntensities[0];
  t.formula = w.Tolerance.DeltaEFormula;
}

void CloseHitList() { State() = HitListState{}; }

ListTargets HitListTargets() { return State().targets; }

// The column is checked first because it then serves as an index. Keys are built once for all
// columns, so a second column costs only its sort, and a column already sorted costs nothing.
bool PrepareSortColumn(int column) {
  HitListState& s = State();
  if (!ColumnHasOrder(s.targets, column)) return false;
  if (s.sorted[column]) return true;
  if (!s.keys_built) BuildKeys(s);
  SortColumn(s, column);
  return true;
}

// Takes a current table index and reaches the key through alive. The pointer stays good across
// removals, which leave the key rows in place, but not after the list is closed or opened again.
const SortKeyRecord* SortKeyOf(int hit) {
  const HitListState& s = State();
  if (!s.keys_built || hit < 0 || hit >= static_cast<int>(s.alive.size())) return nullptr;
  return &s.keys[static_cast<std::size_t>(s.alive[static_cast<std::size_t>(hit)])];
}

int HitAtListPosition(int position, bool sorted) {
  const int count = HitCount();
  if (position < 0 || position >= count) return -1;
  const HitListState& s = State();
  const int column = sorted ? SortColumnOfState(ListSortState) : -1;
  // A column that has not been prepared falls back to recording order.
  if (column < 0 || !s.sorted[column]) return position;
  const auto& order = s.order[column];
  // The table was replaced behind the list (a search from a reading button): the hits as they stand.
  if (count != static_cast<int>(s.alive.size()) || position >= static_cast<int>(order.size())) return position;
  // The order holds opened indexes, so the result must be translated. With order {2, 0, 3} and
  // current_of {0, -1, 1, 2}, position 0 shows opened hit 2, which is now table row 1.
  return s.current_of[static_cast<std::size_t>(order[static_cast<std::size_t>(position)])];
}

// Only the value 1 counts as marked here, as in HitMarked, InvertMarks and MarkedHits.
int MarkedHitCount() {
  int n = 0;
  for (int i = 0; i < HitCount(); ++i) n += DBHitTable.selected[i] == 1 ? 1 : 0;
  return n;
}

bool HitMarked(int hit) { return hit >= 0 && hit < HitCount() && DBHitTable.selected[hit] == 1; }

void SetAllMarks(std::int16_t value) {
  for (int i = 0; i < HitCount(); ++i) DBHitTable.selected[i] = value;
}

void InvertMarks() {
  for (int i = 0; i < HitCount(); ++i) DBHitTable.selected[i] = DBHitTable.selected[i] == 1 ? 0 : 1;
}

void ToggleMark(int hit) {
  if (hit < 0 || hit >= HitCount()) return;
  DBHitTable.selected[hit] = DBHitTable.selected[hit] == 0 ? 1 : 0;
}

std::vector<int> MarkedHits() {
  std::vector<int> marked;
  for (int i = 0; i < HitCount(); ++i)
    if (DBHitTable.selected[i] == 1) marked.push_back(i);
  return marked;
}

void RemoveHitsFromList(const std::vector<int>& hits) {
  const int count = HitCount();
  // One flag per hit absorbs repeated indexes, and indexes outside the table are ignored.
  std::vector<char> gone(static_cast<std::size_t>(count), 0);
  for (int h : hits)
    if (h >= 0 && h < count) gone[static_cast<std::size_t>(h)] = 1;
  // Hits shown before the current row: the row keeps showing the hit it showed.
  int before = 0;
  // Must run before the table or the orders change, because HitAtListPosition reads both.
  for (int p = 0; p < std::min(ListCurrentPosition, count); ++p) {
    const int h = HitAtListPosition(p);
    if (h >= 0 && gone[static_cast<std::size_t>(h)]) ++before;
  }
  HitListState& s = State();
  // When the table was refilled by another search, its size differs from alive; the hits are then
  // removed from the table alone and the sort state is left untouched.
  const bool tracked = static_cast<int>(s.alive.size()) == count;
  std::vector<int> alive;
  int kept = 0;
  for (int i = 0; i < count; ++i) {
    if (gone[static_cast<std::size_t>(i)]) {
      if (tracked) s.current_of[static_cast<std::size_t>(s.alive[static_cast<std::size_t>(i)])] = -1;
      continue;
    }
    // The target row kept is never past i, so no row is overwritten before it has been looked at.
    // Removing 1 and 3 of five hits copies row 2 to 1 and row 4 to 2, then clears slots 3 and 4.
    if (kept != i) {
      CopyHitRow(DBHitTable, kept, DBHitTable, i);
      DBHitTable.selected[kept] = DBHitTable.selected[i];
    }
    if (tracked) alive.push_back(s.alive[static_cast<std::size_t>(i)]);
    ++kept;
  }
  for (int i = kept; i < count; ++i) ClearSlot(i);
  DBHitTable.count = kept;
  // With the current row at 4 and removed hits shown at 1 and 3, it becomes 2. A removed current
  // row is not counted itself, so the next remaining hit, if there is one, moves into its place.
  ListCurrentPosition -= before;
  if (!tracked) return;
  s.alive = std::move(alive);
  for (std::size_t i = 0; i < s.alive.size(); ++i)
    s.current_of[static_cast<std::size_t>(s.alive[i])] = static_cast<int>(i);
  // Orders hold opened indexes and so need no renumbering, only their removed entries taken out.
  // Columns not yet sorted are skipped, since SortColumn leaves those hits out later.
  for (int c = 0; c < kSortColumns; ++c) {
    if (!s.sorted[c]) continue;
    auto& order = s.order[c];
    std::erase_if(order, [&](int o) { return s.current_of[static_cast<std::size_t>(o)] < 0; });
  }
}

namespace {

std::vector<int> SwitchOnce(const std::vector<int>& hits, int op) {
  std::set<std::tuple<int, int, int>> done;
  std::vector<int> failed;
  const std::int16_t selector = core::DBSetSelector;
  for (int h : hits) {
    if (h < 0 || h >= HitCount() || DBHitTable.entry[h] < 0 || DBHitTable.step[h] < 0) continue;
    // The insertion fails for a step already handled, and the repeat is passed over, even if the
    // first attempt failed.
    if (!done.insert({DBHitTable.set_code[h], DBHitTable.entry[h], DBHitTable.step[h]}).second) continue;
    core::DBSetSelector = DBHitTable.set_code[h];
    // Any nonzero result counts as a failure and is reported by table index; the loop goes on with
    // the other hits.
    if (ManageDatabaseEntry(op, DBHitTable.entry[h], DBHitTable.step[h]) != 0) failed.push_back(h);
  }
  core::DBSetSelector = selector;
  return failed;
}

}  // namespace

std::vector<int> DeleteHitSteps(const std::vector<int>& hits) { return SwitchOnce(hits, 3); }
std::vector<int> SwitchHitActivation(const std::vector<int>& hits) { return SwitchOnce(hits, 5); }

// Moves the page by the least amount needed. With five rows and the page at 10, rows 10 to 14 are
// visible: position 15 moves the page to 11, position 7 moves it to 7.
bool KeepCurrentRowVisible() {
  if (ListCurrentPosition > ListPagePosition + kListRows - 1) {
    ListPagePosition = ListCurrentPosition - (kListRows - 1);
    return true;
  }
  if (ListCurrentPosition < ListPagePosition) {
    ListPagePosition = ListCurrentPosition;
    return true;
  }
  return false;
}

}  // namespace database
