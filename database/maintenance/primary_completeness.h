#pragma once
// Whether a colorant has the primary data that a calculation kind needs, and the free space
// of a drive.
//
// The check reads the in-memory ColorantTables: for absorption colorants main sets 1 and 2
// are the level panels over white and black (ClLevelSpectraW/B), extended sets 1 and 2 the
// seven-step series (ClStepSpectraW/B), the main constants ClLevelConc and the extended
// coefficients ClStepShare1; for metallic and pearl colorants sets 1 to 4 are the level and
// EB panels over white and black, image sets 1 to 4 their image-angle-1 band tables, the
// constants the level concentrations and the parameters the EB concentrations.

#include <cstdint>

namespace database {

// 0 when the colorant (0..99) of the category is complete for the check kind, -1 when one
// of the values the kind needs is exactly 0. Another category, or a colorant outside 0..99,
// gives 0.
int CheckPrimaryDataComplete(int category, int check_kind, int colorant);

// The free space in whole MiB (rounded down, at most INT_MAX) of drive index 0..7 ("C:" to
// "J:") or 21..23 ("X:" to "Z:"), after the used, free and total bytes are written to
// standard output. -1 for another index or a drive whose size cannot be asked.
int FormatDiskSpaceReport(int drive);
// The MiB of a byte count as FormatDiskSpaceReport gives it.
int FreeSpaceMiB(std::uint64_t free_bytes);

}  // namespace database
