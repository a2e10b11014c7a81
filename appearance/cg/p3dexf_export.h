#pragma once
// The appearance export files of a portable-spectrophotometer measurement: P3DEXF.dat, the
// AppearanceExportRecord byte for byte, and P3DEXF.txt, its tab-separated report.

namespace appearance {

// Writes both from core::AppearanceExportRecord as it stands; 0 after success, -1 after a
// failure (its message shown).
int WriteP3dexfFiles();

}  // namespace appearance
