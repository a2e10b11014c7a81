/*
 * Keeps the shared hit-load state and passes side-table requests to an installable provider.
 */
#include "core/data/hit_load_state.h"

namespace core {

std::int16_t HitLoadTarget[2] = {0, 0};
char CurrentSampleFilePath[256];

namespace {
PreviewSideProvider preview_side = nullptr;
}

void SetPreviewSideProvider(PreviewSideProvider provider) { preview_side = provider; }

bool GetPreviewSideTables(int side, PreviewSideTables& tables) {
  if (side != 0 && side != 1) return false;
  // The null test comes first, so nothing is called before a provider is installed.
  return preview_side && preview_side(side, tables);
}

}  // namespace core
