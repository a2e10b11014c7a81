#pragma once
// The palette items: one record per colour of a source list (database hits, the measured-data
// list, the measure-and-formulation file) with its colour figures at every geometry for two
// spectral sets, Munsell and PCCS values, and the hit rectangle the maps draw it in; the two
// drawing orders; and the loading of a source into them. The table is shared by the windows
// that chart such colours; one modal window owns it at a time.

#include <memory>
#include <string>
#include <vector>

#include "core/data/spectra.h"
#include "core/data/state/palette_state.h"

namespace gui::colourtools {

// A map walks at most this many entries of an order.
inline constexpr int kPaletteMapEntries = 19999;
inline constexpr double kPaletteHuePi = 3.141592502593994;

// The colour figures of one spectrum: L*, a*, b*, C*, h (degrees, 0..360); X, Y, Z, x, y;
// the display colour.
struct SpectrumColourFigures {
  double lab[5] = {};
  double xyz[5] = {};
  int rgb[3] = {};
};
// Under the given illuminant and observer codes (the display colour under the current ones).
SpectrumColourFigures ColourFiguresOfSpectrum(const core::Spectrum31& curve, int illuminant, int observer);

// One loaded source entry: its name, two spectral sets and their graininess.
struct PaletteEntry {
  std::string name;
  core::AngleSpectra spectra[2]{};
  float texture[2] = {};
};

class PaletteSource {
 public:
  virtual ~PaletteSource() = default;
  virtual int Count() = 0;
  virtual bool Flagged(int s) const = 0;
  // Reads entry s into the record buffers (for the detail pop-up) and into `entry`; false
  // when it cannot be read.
  virtual bool Read(int s, PaletteEntry& entry) = 0;
};

// The sources of palette modes 1 (database hits), 2 (the measured-data list) and 3 (the
// measure-and-formulation file); nullptr for another mode.
std::unique_ptr<PaletteSource> MakePaletteSource(int mode);

// Geometry offset of the instruments with a geometry before the 15-degree one.
int PaletteColourOffset();

struct PaletteLoadResult {
  bool too_many = false;  // the source holds more entries than the table
  int source_count = 0;
  int skipped = 0;  // entries that could not be read
};
// Loads every entry of the source (only the flagged ones when any is), sorts the two orders
// and appends the search target when one is set. Nothing is loaded when the source holds more
// than 30,000 entries; with a target at most 29,999 are, so the target always has its place.
// `capacity` is the table's size; smaller only to try the limits on a few entries.
PaletteLoadResult LoadPaletteItems(PaletteSource& source, int capacity = core::kPaletteCapacity);

// Fills item m from an entry (colour figures of both sets, Munsell and PCCS).
void BuildPaletteItem(const PaletteEntry& entry, core::PaletteItem& item);

// The exchange sort of the drawing orders as the maps expect them: equal keys keep the
// order this sort leaves, which decides which bar covers which.
void ExchangeSortKeys(std::vector<core::PaletteSortKey>& keys, int count);

}  // namespace gui::colourtools
