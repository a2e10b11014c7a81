#pragma once
// Where a database hit chosen in a database list goes, the path of the last sample image
// a load wrote, and the tables of the appearance measurement's two sides that a preview
// load fills.

#include <cstddef>
#include <cstdint>

#include "core/data/work_tables.h"

namespace core {

// [0]: 0 the current work, 1 a side of the appearance measurement, 2 the appearance
// simulation (which reads the hit itself); [1]: the side for target 1, 0 A, 1 B.
extern std::int16_t HitLoadTarget[2];

// Shared with the measurement and measured-data dialogs; the loads put the path of the
// last image file they wrote into its first 128 characters.
extern char CurrentSampleFilePath[256];

// One side of the appearance measurement, as the measurement tab pages keep it.
struct PreviewSideTables {
  double (*Spectra)[35] = nullptr;  // row g: geometry g, the reflectance in its first 31 values
  std::size_t RowCount = 0;
  ImageStatFields* ImageStats = nullptr;  // the three image angles
  float* TextureValues = nullptr;         // ten values, in the TextureValues order
  float* ImageValues = nullptr;           // six values
};
// The measurement tab pages own the side tables and install their provider at start-up;
// false (and no preview load) until then, or for a side that is not 0 or 1.
using PreviewSideProvider = bool (*)(int side, PreviewSideTables& tables);
void SetPreviewSideProvider(PreviewSideProvider provider);
bool GetPreviewSideTables(int side, PreviewSideTables& tables);

}  // namespace core
