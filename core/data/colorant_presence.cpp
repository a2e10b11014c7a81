/*
 * Answers what data a colorant has by testing single leading values in the table of its category.
 * Nothing is cached, so each answer follows the tables as they stand at the call.
 */
#include "core/data/colorant_presence.h"

#include "core/data/tables/colorant_tables.h"

namespace core {

namespace {

// EffectTables holds metallic and pearl only, hence category - 1. Any category not named falls to
// the Ff table.
const AngleSpectra& FirstLevelW(int category, int r) {
  switch (category) {
    case kAbsorption:
      return ClLevelSpectraW[r][0];
    case kMetallic:
    case kPearl:
      return EffectTables[category - 1].LevelSpectraW[r][0];
    default:
      return FfLevelSpectraW[r][0];
  }
}

}  // namespace

bool ColorantHasSpectra(int category, int r) { return FirstLevelW(category, r)[0][0] != 0.0; }

double ColorantFirstAmount(int category, int r) {
  switch (category) {
    case kAbsorption:
      return ClLevelConc[r][0];
    case kMetallic:
    case kPearl:
      return EffectTables[category - 1].LevelConc[r][0];
    default:
      return FfLevelConc[r][0];
  }
}

bool ColorantUsable(int category, int r) {
  return ColorantHasSpectra(category, r) && ColorantFirstAmount(category, r) != 0.0;
}

bool ColorantHasImageData(int category, int r) {
  // The category test must stay first: it keeps category - 1 from indexing EffectTables for the
  // other categories.
  return (category == kMetallic || category == kPearl) && EffectTables[category - 1].LevelBands1W[r][0][0][0] != 0.0f;
}

}  // namespace core
