/*
 * Translates the stored codes of instruments, scales and surface analyzers into names, list
 * positions and measuring geometries. The geometry table is put together once at start-up from
 * shared groups of rows, and a model code indexes both it and the name list.
 * LoadInstrumentGeometry copies one model's rows into the settings and resets what depends on them
 * before the measuring conditions are recomputed. Unknown codes give an empty name or -1 instead
 * of an error.
 */
#include "instruments/instrument_models.h"

#include <atomic>
#include <initializer_list>

#include "core/data/measure_geometry.h"
#include "core/data/settings_block.h"

namespace instruments {
namespace {

// The position is the model code, so the order must match the list returned by BuildTable.
// Forgetting a name would still compile and leave the last entry empty.
constexpr std::string_view kNames[kInstrumentModelCount] = {
    "X-Rite MA-68II",
    "X-Rite MA-48",
    "KonicaMinolta CM512M1",
    "KonicaMinolta CM512M2",
    "KonicaMinolta CM512M3",
    "GretagMacbeth CE640",
    "GretagMacbeth CE641",
    "GretagMacbeth CE642",
    "X-Rite SP64",
    "GretagMacbeth i7",
    "X-Rite MA-61NSJP",
    "X-Rite MA-68DL",
    "BYK mac i",
    "BYK mac i MA68 Compatible",
    "BYK-Color",
    "X-Rite MA-98",
    "X-Rite MA-98 Inplane Only",
    "X-Rite MA-98 BYK Compatible",
    "X-Rite MA-98 MA68 Compatible",
    "BYK-3Angle(15,45,105 BYK-Mac CMPTBL)",
    "BYK-3Angle(15,45,105)",
    "BYK-3Angle(25,45,75 BYK-Mac CMPTBL)",
    "DUVI-Ziza(20,45)",
    "DUVI-Ziza(20,45,70)",
    "Measure Dialog",
    "KonicaMinolta CM-3600d",
    "KonicaMinolta CM-2600d",
    "X-Rite MA-91",
    "TALMERIC",
    "TALMERIC BYK mac i Compatible",
    "TALMERIC MA68II Compatible",
    "X-Rite MA-68II BYK-Mac CMPTBL",
    "X-Rite MA-61NSJP BYK-Mac CMPTBL",
    "BYK Micro Tricolor(BYK mac CMPTBL)",
    "BYK Micro Tricolor(MA68 CMPTBL)",
    "Konica-Minolta CM-M6",
    "Konica-Minolta CM-M6 BYK mac i CMPTBL",
    "X-Rite MAT12",
    "X-Rite MAT6",
    "X-Rite Topaz(25,45,75 MA68 CMPTBL)",
    "X-Rite Topaz(15,45,110 MA68 CMPTBL)",
    "BYK Micro Tri Effect(BYK mac CMPTBL)",
    "BYK Micro Tri Effect(MA68 CMPTBL)",
    "BYK Spectra2Guide",
    "BYK Spectra2Profiler",
    "Konica-Minolta CM36-dG",
};

using Rows = std::initializer_list<GeometryRow>;

// Builds a set from groups of rows laid one after the other.
GeometrySet Set(std::initializer_list<Rows> groups) {
  // The set starts as all zeros, so rows after the last group stay zero and count as unused.
  // Nothing checks the total here: the groups together must not exceed kGeometryRows, and the
  // longest set below uses 24 of 30.
  GeometrySet set{};
  std::size_t at = 0;
  for (const Rows& group : groups)
    for (const GeometryRow& row : group) set[at++] = row;
  return set;
}

// Light at -45 is mirrored to +45, so the angle from the mirror direction is 45 minus the
// detection angle: 30, 20, 0, -30 and -65 give 15, 25, 45, 75 and 110 degrees. These named lists
// own their rows for the whole run, which lets BuildTable read them by reference.
const Rows kA = {{-45, 0, 30, 0}, {-45, 0, 20, 0}, {-45, 0, 0, 0}, {-45, 0, -30, 0}, {-45, 0, -65, 0}};
// Same as kA but for the last row, where 45 - (-60) gives 105 degrees instead of 110.
const Rows kA105 = {{-45, 0, 30, 0}, {-45, 0, 20, 0}, {-45, 0, 0, 0}, {-45, 0, -30, 0}, {-45, 0, -60, 0}};
// Detection at 60 lies beyond the mirror direction: 45 - 60 = -15 degrees.
const Rows kBFirst = {{-45, 0, 60, 0}};
// Detection azimuths other than zero take these rows out of the plane of incidence, in pairs that
// mirror each other.
const Rows kSideways45 = {{-45, 0, 50.1f, 33.4f}, {-45, 0, 50.1f, -33.4f}, {-45, 0, 45, 90}, {-45, 0, 45, -90}};
// With light at -15 the mirror direction is +15, so these rows lie -45, -15, 15, 45 and 80 degrees
// from it.
const Rows kInPlane15 = {{-15, 0, 60, 0}, {-15, 0, 30, 0}, {-15, 0, 0, 0}, {-15, 0, -30, 0}, {-15, 0, -65, 0}};
const Rows kSideways15 = {{-15, 0, 50.1f, 33.4f}, {-15, 0, 50.1f, -33.4f}, {-15, 0, 45, 90}, {-15, 0, 45, -90}};
// Two groups of eight, each running through the same detection angles from -8.3 to 8.3, with
// incidence near 20 in the first and near 45 in the second. Incidence is positive here, unlike in
// the other lists.
const Rows kL16 = {{11.8f, 0, -8.3f, 0}, {14.2f, 0, -5.9f, 0}, {16.6f, 0, -3.6f, 0}, {18.9f, 0, -1.2f, 0},
                   {21.1f, 0, 1.2f, 0},  {23.3f, 0, 3.6f, 0},  {25.4f, 0, 5.9f, 0},  {27.4f, 0, 8.3f, 0},
                   {38.4f, 0, -8.3f, 0}, {40.5f, 0, -5.9f, 0}, {42.4f, 0, -3.6f, 0}, {44.1f, 0, -1.2f, 0},
                   {45.8f, 0, 1.2f, 0},  {47.4f, 0, 3.6f, 0},  {48.9f, 0, 5.9f, 0},  {50.3f, 0, 8.3f, 0}};
// The third group of eight, with incidence near 70; it is only valid after kL16.
const Rows kL24Tail = {{66.7f, 0, -8.3f, 0}, {67.7f, 0, -5.9f, 0}, {68.7f, 0, -3.6f, 0}, {69.6f, 0, -1.2f, 0},
                       {70.4f, 0, 1.2f, 0},  {71.2f, 0, 3.6f, 0},  {71.9f, 0, 5.9f, 0},  {72.5f, 0, 8.3f, 0}};
// The three C lists differ in their first row alone: 15, 20 and 25 degrees from the mirror
// direction.
const Rows kC1 = {{-45, 0, 30, 0}, {-45, 0, 0, 0}, {-45, 0, -30, 0}, {-45, 0, -65, 0}};
const Rows kC2 = {{-45, 0, 25, 0}, {-45, 0, 0, 0}, {-45, 0, -30, 0}, {-45, 0, -65, 0}};
const Rows kC3 = {{-45, 0, 20, 0}, {-45, 0, 0, 0}, {-45, 0, -30, 0}, {-45, 0, -65, 0}};
// Light at -8 is detected once in its mirror direction, +8, and once along the surface normal.
const Rows kS = {{-8, 0, 8, 0}, {-8, 0, 0, 0}};
const Rows kM12Tail = {{-15, 0, 60, 0}, {-15, 0, 30, 0},  {-15, 0, 20, 0},
                       {-15, 0, 0, 0},  {-15, 0, -30, 0}, {-15, 0, -65, 0}};
// Seven rows with light at -45, then six at -30 and six at -15.
const Rows kG19 = {{-45, 0, 60, 0},  {-45, 0, 30, 0},  {-45, 0, 15, 0},  {-45, 0, 0, 0},  {-45, 0, -15, 0},
                   {-45, 0, -30, 0}, {-45, 0, -60, 0}, {-30, 0, 45, 0},  {-30, 0, 15, 0}, {-30, 0, 0, 0},
                   {-30, 0, -15, 0}, {-30, 0, -45, 0}, {-30, 0, -60, 0}, {-15, 0, 45, 0}, {-15, 0, 30, 0},
                   {-15, 0, 0, 0},   {-15, 0, -30, 0}, {-15, 0, -45, 0}, {-15, 0, -60, 0}};
const Rows kT10Head = {{-45, 0, 60, 0}};
// Measured from the mirror direction these rows lie at 15, 30, 45, 70 and 110 degrees, so they are
// not interchangeable with kA.
const Rows kT10Body = {{-45, 0, 30, 0}, {-45, 0, 15, 0}, {-45, 0, 0, 0}, {-45, 0, -25, 0}, {-45, 0, -65, 0}};

std::array<GeometrySet, kInstrumentModelCount> BuildTable() {
  const GeometrySet a = Set({kA});
  const GeometrySet a105 = Set({kA105});
  const GeometrySet b = Set({kBFirst, kA});
  const GeometrySet c1 = Set({kC1});
  const GeometrySet c2 = Set({kC2});
  const GeometrySet c3 = Set({kC3});
  const GeometrySet s = Set({kS});
  const GeometrySet m19 = Set({kBFirst, kA, kSideways45, kInPlane15, kSideways15});
  const GeometrySet m11 = Set({kBFirst, kA, kInPlane15});
  const GeometrySet m12 = Set({kBFirst, kA, kM12Tail});
  // The same six rows twice: rows 6 to 11 repeat rows 0 to 5.
  const GeometrySet d12 = Set({kBFirst, kA, kBFirst, kA});
  const GeometrySet l16 = Set({kL16});
  const GeometrySet l24 = Set({kL16, kL24Tail});
  const GeometrySet g19 = Set({kG19});
  const GeometrySet t10 = Set({kT10Head, kT10Body, kSideways45});
  const GeometrySet t6 = Set({kT10Head, kT10Body});
  const GeometrySet t5 = Set({kT10Body});
  // One entry per model code, in the order of kNames; a new model needs its entry at the same
  // position in both.
  return {a,   a,   a, a, a, c1,  c2, c3, s, s, a105, a, b,   a, b,   m19, m11, b, a, b, a, b, l16,
          l24, g19, a, a, a, t10, t6, t5, b, b, b,    a, d12, b, m12, b,   a,   a, b, a, b, b, a};
}

}  // namespace

// Must stay below the row lists, as initialization within a source file runs from top to bottom.
// Start-up code of other source files must not rely on it being filled.
const std::array<GeometrySet, kInstrumentModelCount> InstrumentGeometryTable = BuildTable();

std::string_view InstrumentModelName(int model) {
  return model >= 0 && model < kInstrumentModelCount ? kNames[model] : std::string_view{};
}

void LoadInstrumentGeometry() {
  core::SettingsRecord& block = core::SettingsBlock;
  core::WorkingGeometryArrays& geometry = block.WorkingGeometry;
  // Everything is cleared first, so no row of the previous model survives when the new one has
  // fewer rows or the code is out of range.
  for (std::size_t i = 0; i < core::kGeometriesUsed; ++i) {
    geometry.IncidenceTheta[i] = geometry.IncidencePhi[i] = geometry.DetectionTheta[i] = geometry.DetectionPhi[i] = 0;
    block.GeometryKinds[i] = 0;
  }
  const int model = std::atomic_ref<std::int32_t>(core::CurrentInstrumentModel).load(std::memory_order_relaxed);
  if (model >= 0 && model < kInstrumentModelCount) {
    for (int i = 0; i < kGeometryRows; ++i) {
      const GeometryRow& row = InstrumentGeometryTable[model][i];
      geometry.IncidenceTheta[i] = row[0];
      geometry.IncidencePhi[i] = row[1];
      geometry.DetectionTheta[i] = row[2];
      geometry.DetectionPhi[i] = row[3];
      // An all-zero row means unused, so light and detection both along the normal cannot be
      // expressed in this table.
      if (row[0] != 0 || row[1] != 0 || row[2] != 0 || row[3] != 0) block.GeometryKinds[i] = 8;
    }
  }
  // The instrument's rows are polar angles: a definition kept in goniometer settings before
  // must not have them read as such.
  block.GeometryCoordinateSetting = 0;
  core::CurrentGeometryCoordinates = 0;
  block.DataWavelengthRange[0] = 400;
  block.DataWavelengthRange[1] = 700;
  block.DataWavelengthRange[2] = 10;
  block.WavelengthRange[0] = 400;
  block.WavelengthRange[1] = 700;
  block.WavelengthRange[2] = 10;
  // Comes last because the measuring conditions are to be worked out from the rows, coordinates
  // and ranges set above.
  core::UpdateMeasureGeometry();
}

int ScaleExtraTareSettleMs(int code) { return code == kScaleAnd ? 500 : 0; }

bool ScaleHasDisplay(int code) { return code == kScaleRoute; }

std::string_view ScaleModelName(int code) {
  switch (code) {
    case kScaleAnd:
      return "A&D (ANDO)";
    case kScaleMettler:
      return "METTLER TREDO";
    case kScaleSartorius:
      return "SARTORIUS";
    case kScaleShinko:
      return "SHINKO";
    case kScaleSartoriusEtrs:
      return "SARTORIUS ETRS";
    case kScaleSartoriusPma:
      return "SARTORIUS PMA";
    case kScaleGibertini:
      return "GIBERTINI";
    case kScaleRoute:
      return "Route";
    case kScaleCas:
      return "CAS(XE)";
    case kNoScale:
      return "NO USE";
    default:
      return {};
  }
}

namespace {
// The order is that of the list on screen, not of the codes: code 104 stands at position 3 and
// code 103 at position 5. Codes 107, 108 and 199 are absent, so looking them up gives -1.
constexpr int kScaleListCodes[] = {kScaleAnd,          kScaleMettler, kScaleSartorius, kScaleSartoriusEtrs,
                                   kScaleSartoriusPma, kScaleShinko,  kScaleGibertini};
}  // namespace

int ScaleCodeForListPosition(int position) {
  return position >= 0 && position < static_cast<int>(std::size(kScaleListCodes)) ? kScaleListCodes[position] : -1;
}

int ScaleListPositionForCode(int code) {
  for (int p = 0; p < static_cast<int>(std::size(kScaleListCodes)); ++p)
    if (kScaleListCodes[p] == code) return p;
  return -1;
}

std::string_view SurfaceAnalyzerName(int code) {
  switch (code) {
    case 0:
      return "Canon RA-532H";
    case 1:
      return "Rhopoint IQ";
    default:
      return {};
  }
}

}  // namespace instruments
