/*
 * Checks a colorant selection against the limits of its coat type and supplies the sort keys for
 * listing colorants by colour. For a stored work, the states and counts are copied into arrays by
 * layer and category, then each layer the coat type uses is checked until one is refused. The
 * result is a code, 0 for accepted, which a separate function turns into the message text. The
 * sort functions are independent of this and keep no state.
 */
#include "engine/recipe/colorant_selection.h"

#include <cmath>
#include <utility>

#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"

namespace engine {

namespace {

// Limits per category for the lower coat (layer 0) and the upper coat (layer 1).
struct LimitRow {
  int lower[kSelectionCategories];
  int upper[kSelectionCategories];
  bool upper_coat;
};

constexpr LimitRow kTwoCoat = {{6, 3, 3, 3}, {0, 0, 0, 0}, false};
constexpr LimitRow kSolid = {{6, 0, 0, 1}, {0, 0, 0, 0}, false};
constexpr LimitRow kThreeCoat = {{4, 0, 0, 1}, {2, 3, 3, 2}, true};
constexpr LimitRow kCandy = {{4, 3, 3, 1}, {2, 0, 0, 1}, true};
constexpr LimitRow kMultiLayer = {{15, 15, 15, 15}, {15, 15, 15, 15}, true};

// The tests run in order and the first match decides. An unknown type gives a null pointer, which
// callers must check.
const LimitRow* LimitRowOf(int coat_type) {
  if (core::IsTwoCoat(coat_type)) return &kTwoCoat;
  if (core::IsSolid(coat_type)) return &kSolid;
  if (core::IsThreeCoat(coat_type)) return &kThreeCoat;
  if (core::IsCandy(coat_type)) return &kCandy;
  if (core::IsWorkSlotCoatType(coat_type)) return &kMultiLayer;
  return nullptr;
}

// Which coats a type validates, and whether that coat may stay wholly empty.
struct LayerRule {
  bool used;
  bool may_be_empty;
};

// A single-layer type checks layer 0 only, and that layer must not be empty. An unknown type
// checks no layer.
LayerRule LayerRuleOf(int coat_type, int layer) {
  if (core::IsSingleLayerGrouped(coat_type)) return {layer == 0, false};
  // The second type of a layered family may leave its base coat empty.
  if (core::IsLayeredGrouped(coat_type)) return {true, !core::IsCodeNamedType(coat_type) && layer == 0};
  if (core::IsWorkSlotCoatType(coat_type)) return {true, true};
  return {false, false};
}

// Every nonzero state counts as content, including 3. A layer with nothing but one state 3 is
// therefore not skipped as empty, and validation refuses it with code 3.
bool LayerEmpty(const std::int32_t states[kSelectionCategories][100], const int combination[kSelectionCategories]) {
  for (int c = 0; c < kSelectionCategories; ++c) {
    if (combination[c] != 0) return false;
    for (int id = 0; id < 100; ++id)
      if (states[c][id] != 0) return false;
  }
  return true;
}

}  // namespace

// On false the limits are left unwritten, so the caller must not read them.
bool SelectionLimitsFor(int coat_type, int limits[kSelectionLayers][kSelectionCategories]) {
  const LimitRow* row = LimitRowOf(coat_type);
  if (row == nullptr) return false;
  for (int c = 0; c < kSelectionCategories; ++c) {
    limits[0][c] = row->lower[c];
    limits[1][c] = row->upper[c];
  }
  return true;
}

bool HasUpperCoat(int coat_type) {
  const LimitRow* row = LimitRowOf(coat_type);
  return row != nullptr && row->upper_coat;
}

// Later checks overwrite the code of earlier ones, so the order sets the priority and the highest
// failing code is returned. With nothing selected, a combination of 2 and a limit of 0, the code
// goes from 1 to 3 to 4. State 1 counts as selected, 2 as essential, and 3 is counted in the last
// category only.
int ValidateSelectionLayer(const std::int32_t states[kSelectionCategories][100],
                           const int combination[kSelectionCategories], const int limits[kSelectionCategories]) {
  int sel[kSelectionCategories] = {}, ess[kSelectionCategories] = {}, top = 0;
  for (int c = 0; c < kSelectionCategories; ++c)
    for (int id = 0; id < 100; ++id) {
      const int s = states[c][id];
      if (s == 1) ++sel[c];
      if (s == 2) ++ess[c];
      if (s == 3 && c == kSelectionCategories - 1) ++top;
    }
  int code = 0;
  bool any = false;
  for (int c = 0; c < kSelectionCategories; ++c)
    if (sel[c] + ess[c] < combination[c]) code = 1;
  for (int c = 0; c < kSelectionCategories; ++c)
    if (ess[c] > combination[c]) code = 2;
  for (int c = 0; c < kSelectionCategories; ++c) any = any || sel[c] != 0 || ess[c] != 0;
  if (!any) code = 3;
  for (int c = 0; c < kSelectionCategories; ++c)
    if (combination[c] > limits[c]) code = 4;
  if (top >= 2) code = 5;
  return code;
}

const char* SelectionRefusalText(int code) {
  switch (code) {
    case 1:
      return "CAUTION: Total Selection Numbers are smaller than Combination.";
    case 2:
      return "CAUTION: Essencial Numbers are larger than Combination.";
    case 3:
      return "CAUTION: NO Combination Setting.";
    case 4:
      return "CAUTION: Combination Numbers are too large.";
    case 5:
      return "CAUTION: Need Top Coat Setting Less than One.";
    default:
      return "";
  }
}

// Returns the code of the first refused layer, so a problem in layer 1 shows only once layer 0
// passes. A coat type without limits is accepted with 0.
int ValidateSelection(int coat_type, const std::int32_t states[kSelectionLayers][kSelectionCategories][100],
                      const int combination[kSelectionLayers][kSelectionCategories]) {
  int limits[kSelectionLayers][kSelectionCategories];
  if (!SelectionLimitsFor(coat_type, limits)) return 0;
  for (int layer = 0; layer < kSelectionLayers; ++layer) {
    const LayerRule rule = LayerRuleOf(coat_type, layer);
    if (!rule.used) continue;
    if (rule.may_be_empty && LayerEmpty(states[layer], combination[layer])) continue;
    if (const int code = ValidateSelectionLayer(states[layer], combination[layer], limits[layer]); code != 0)
      return code;
  }
  return 0;
}

int ValidateWorkSelection(int work) {
  if (work < 0 || work >= core::kWorkCount) return 0;
  const core::WorkRecord& w = core::WorkTable[work];
  // The static array is refilled on every call and shared by all callers, so calls must not
  // overlap.
  static std::int32_t states[kSelectionLayers][kSelectionCategories][100];
  int combination[kSelectionLayers][kSelectionCategories];
  for (int layer = 0; layer < kSelectionLayers; ++layer)
    for (int c = 0; c < kSelectionCategories; ++c) {
      // The selection dialogs hold the counts as signed 16-bit numbers.
      combination[layer][c] = static_cast<std::int16_t>(w.ColorantCounts[layer * 4 + c]);
      for (int id = 0; id < 100; ++id) states[layer][c][id] = w.SelectionStates[layer * 4 + c][id];
    }
  return ValidateSelection(w.CoatType, states, combination);
}

// Chroma is tested first, so a near-grey colour gets group 9 whatever its hue. Group 5 appears
// twice because it spans the wrap at 360 degrees, from above 340 round to 60. A hue of exactly 0
// takes the group the caller passes.
int ColourSortGroup(double chroma, double hue, int zero_hue_group) {
  if (chroma < 11.0) return 9;
  if (hue == 0.0) return zero_hue_group;
  if (hue <= 60.0) return 5;
  if (hue <= 120.0) return 4;
  if (hue <= 230.0) return 3;
  if (hue <= 300.0) return 2;
  if (hue <= 340.0) return 1;
  return 5;
}

double ColourSortKey(double l, double a, double b, int zero_hue_group) {
  // atan2 gives -180 to 180 degrees; negative angles are moved up by 360 to fit the group bounds.
  double hue = std::atan2(b, a) * 180.0 / 3.1415926;
  if (hue < 0.0) hue += 360.0;
  const double chroma = std::sqrt(a * a + b * b);
  // The group fills the hundreds and L* orders the colours within it. L* 50, a* 30 and b* 30 have
  // hue 45 and chroma 42.4, so the key is 550.
  return ColourSortGroup(chroma, hue, zero_hue_group) * 100.0 + l;
}

// Keys and order entries are swapped together so that they stay paired. Equal keys may change
// their relative order: sorting 2, 2, 1 upwards swaps the first 2 with the 1 and puts it behind
// the second. A count of 0 or 1 does nothing.
void ExchangeSortByKey(double* keys, std::int32_t* order, int count, bool descending) {
  for (int i = 0; i < count - 1; ++i)
    for (int j = i + 1; j < count; ++j) {
      const bool before = descending ? keys[j] > keys[i] : keys[j] < keys[i];
      if (!before) continue;
      std::swap(keys[i], keys[j]);
      std::swap(order[i], order[j]);
    }
}

}  // namespace engine
