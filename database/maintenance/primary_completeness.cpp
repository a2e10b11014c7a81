/*
 * Tests whether a colorant's calibration tables are filled in and reports the space on a drive.
 * The completeness check picks the tables by category and probes single marker values instead of
 * scanning whole spectra, giving -1 at the first zero marker and 0 otherwise. The drive report
 * prints byte counts to stdout and returns the free space in whole MiB, or -1 when the drive
 * cannot be resolved or queried. The tables are shared globals and are only read here.
 */
#include "database/maintenance/primary_completeness.h"

#include <sys/statvfs.h>

#include <climits>
#include <cstdio>
#include <string>

#include "core/data/tables/colorant_tables.h"
#include "platform/fs/fs.h"

namespace database {

namespace {

bool Zero(double v) { return v == 0.0; }  // NaN is not zero

// The first value of block b of a set of blocks.
template <std::size_t N>
bool FirstZero(const core::AngleSpectra (&set)[N], std::size_t b) {
  // One value stands for the whole block: zeros further along go unnoticed, and a genuine 0.0 in
  // this place counts as missing.
  return Zero(set[b][0][0]);
}

// The row-4 value of band-table block b.
template <std::size_t N>
bool Row4Zero(const core::BandTable (&set)[N], std::size_t b) {
  return Zero(set[b][3][0]);
}

int CheckAbsorption(int kind, int c) {
  if (kind == 0 || kind == 1) {
    const bool missing = FirstZero(core::ClLevelSpectraW[c], 0) || FirstZero(core::ClLevelSpectraB[c], 0) ||
                         Zero(core::ClLevelConc[c][0]);
    return missing ? -1 : 0;
  }
  if (kind == 2) {
    for (std::size_t b = 0; b < 3; ++b) {
      if (FirstZero(core::ClStepSpectraW[c], b) || FirstZero(core::ClStepSpectraB[c], b)) return -1;
    }
    return Zero(core::ClStepShare1[c][1]) || Zero(core::ClStepShare1[c][2]) ? -1 : 0;
  }
  // Any other kind has no absorption test and passes as 0.
  return 0;
}

int CheckEffect(const core::EffectColorantTables& t, bool pearl, int kind, int c) {
  // Set 1 blocks 1-3 and set 3 block 2 for both; set 2 and set 4 differ between the categories.
  for (std::size_t b = 0; b < 3; ++b) {
    if (FirstZero(t.LevelSpectraW[c], b)) return -1;
  }
  if (FirstZero(t.EbSpectraW[c], 1)) return -1;
  const std::size_t set2_blocks = pearl ? 3 : 2;
  for (std::size_t b = 0; b < set2_blocks; ++b) {
    if (FirstZero(t.LevelSpectraB[c], b)) return -1;
  }
  // Pearl needs only block 1 here, while metallic needs blocks 0 and 1.
  if (pearl ? FirstZero(t.EbSpectraB[c], 1) : (FirstZero(t.EbSpectraB[c], 0) || FirstZero(t.EbSpectraB[c], 1))) {
    return -1;
  }
  for (int k = 0; k < 3; ++k) {
    if (Zero(t.LevelConc[c][k])) return -1;
  }
  if (Zero(t.EbConc[c][2]) || Zero(t.EbConc[c][3])) return -1;
  // Band tables matter for kind 1 alone; other kinds pass on spectra and concentrations.
  if (kind == 1) {
    for (std::size_t b = 0; b < 3; ++b) {
      if (Row4Zero(t.LevelBands1W[c], b) || Row4Zero(t.LevelBands1B[c], b)) return -1;
    }
    if (Row4Zero(t.EbBands1W[c], 1) || Row4Zero(t.EbBands1B[c], 1)) return -1;
  }
  return 0;
}

}  // namespace

int CheckPrimaryDataComplete(int category, int check_kind, int colorant) {
  // Guards the table indexing below. An out-of-range colorant yields 0, the same result as a
  // complete one.
  if (colorant < 0 || colorant >= core::kColorantSlots) return 0;
  switch (category) {
    case core::kAbsorption:
      return CheckAbsorption(check_kind, colorant);
    case core::kMetallic:
      return CheckEffect(core::EffectTables[0], false, check_kind, colorant);
    case core::kPearl:
      return CheckEffect(core::EffectTables[1], true, check_kind, colorant);
    // No spectra are tested for this category: a non-empty name is enough, whatever check_kind
    // says.
    case core::kFlopControl:
      return core::ColorantName[core::kFlopControl][colorant][0] == '\0' ? -1 : 0;
    default:
      return 0;
  }
}

int FreeSpaceMiB(std::uint64_t free_bytes) {
  const std::uint64_t mib = free_bytes / 1048576u;
  // Clamping before the cast keeps a huge volume from turning negative and being mistaken for the
  // -1 failure result. Division rounds down, so 3145727 bytes give 2.
  return mib > static_cast<std::uint64_t>(INT_MAX) ? INT_MAX : static_cast<int>(mib);
}

int FormatDiskSpaceReport(int drive) {
  char letter = 0;
  // Drives 0 to 7 map to C to J and 21 to 23 to X to Z, so 22 gives Y. Other numbers leave letter
  // at 0 and fail.
  if (drive >= 0 && drive <= 7) letter = static_cast<char>('C' + drive);
  if (drive >= 21 && drive <= 23) letter = static_cast<char>('X' + (drive - 21));
  if (letter == 0) return -1;
  struct statvfs st {};
  const std::string root = platform::fs::HostPath(std::string(1, letter) + ":\\").string();
  if (::statvfs(root.c_str(), &st) != 0) return -1;
  // Block counts are in units of f_frsize; widening first keeps the product in 64 bits.
  const std::uint64_t total = static_cast<std::uint64_t>(st.f_blocks) * st.f_frsize;
  // The space this program may fill: blocks kept for the superuser take no copy.
  const std::uint64_t free = static_cast<std::uint64_t>(st.f_bavail) * st.f_frsize;
  std::printf("ディスクの使用容量：%12llu バイト\n", static_cast<unsigned long long>(total - free));
  std::printf("ディスクの空き容量：%12llu バイト\n", static_cast<unsigned long long>(free));
  std::printf("ディスクの全体容量：%12llu バイト\n", static_cast<unsigned long long>(total));
  return FreeSpaceMiB(free);
}

}  // namespace database
