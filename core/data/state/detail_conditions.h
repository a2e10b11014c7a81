#pragma once
// The detail conditions of a database search and the tolerance graph's view words: written
// by the detail-condition dialog on the user-interface thread, kept for the run. Of them only
// the colorant marks (DBSearchColorantFlags) reach the search.

#include <cstdint>

namespace core {

// Per-geometry limits and offsets, in the order of the dialog's edits.
enum DetailLimit : int {
  kDetailDEab,
  kDetailDEcmc,
  kDetailDE94,
  kDetailDE2000,
  kDetailDin6175,
  kDetailCustom,
  kDetailDL,
  kDetailDa,
  kDetailDb,
  kDetailDab,
  kDetailDC,
  kDetailDH,
  kDetailOdr,
  kDetailDod,
  kDetailOffsetL,
  kDetailOffsetA,
  kDetailOffsetB,
  kDetailOffsetC,
  kDetailOffsetH,
  kDetailPerGeometry  // count
};

struct DetailConditionRecord {
  float per_geometry[kDetailPerGeometry][10] = {};
  float dupont_flop = 0, colour_flop = 0;
  float texture[9] = {};
  float graininess = 0;  // a whole number
  std::int16_t lower_classes[5] = {}, upper_classes[5] = {};
  std::int16_t coat_types[6] = {};
};

extern DetailConditionRecord DetailConditionSet;
extern std::int32_t DetailGeometryIndex;
extern std::int32_t DetailGraphLayout;  // 0 "Single", 1 "Multi"
extern std::int32_t DetailMaterialClass;
extern std::int32_t DetailListTop;

}  // namespace core
