#pragma once
// The supported spectrophotometers with their measuring geometries, the electronic scales
// and the surface analyzers, by the codes the settings store.

#include <array>
#include <cstdint>
#include <string_view>

namespace instruments {

inline constexpr int kInstrumentModelCount = 46;
// How many models, from the first, the compact measuring dialogs offer in their model list: the
// QT dialog's list ends before the later models, the others' after the first 28.
inline constexpr int kCompactQtListedModels = 22;
inline constexpr int kCompactListedModels = 28;
inline constexpr int kGeometryRows = 30;

// Illumination elevation, illumination azimuth, detection elevation, detection azimuth (degrees).
using GeometryRow = std::array<float, 4>;
using GeometrySet = std::array<GeometryRow, kGeometryRows>;

// Display name of a model 0..45 (at most 63 characters); empty outside the table.
std::string_view InstrumentModelName(int model);

// The geometry rows of every model: the used rows first, every row after them all zero.
extern const std::array<GeometrySet, kInstrumentModelCount> InstrumentGeometryTable;

// Copies the geometry rows of core::CurrentInstrumentModel into the working geometries of the
// settings (kind 8 for each row with an angle, 0 elsewhere), puts both wavelength ranges back
// to 400..700 nm at 10 nm and recomputes the measuring conditions. A model outside the table
// loads no rows. User-interface thread, before the settings are saved.
void LoadInstrumentGeometry();

// Electronic scales, by the codes the settings store.
inline constexpr int kScaleAnd = 100;
inline constexpr int kScaleMettler = 101;
inline constexpr int kScaleSartorius = 102;
inline constexpr int kScaleShinko = 103;
inline constexpr int kScaleSartoriusEtrs = 104;
inline constexpr int kScaleSartoriusPma = 105;
inline constexpr int kScaleGibertini = 106;
inline constexpr int kScaleRoute = 107;  // the one with a display (ScaleHasDisplay)
inline constexpr int kScaleCas = 108;
inline constexpr int kFirstScaleModel = kScaleAnd;
inline constexpr int kLastScaleModel = kScaleCas;
inline constexpr int kNoScale = 199;
// What a settings block never written holds for its scale.
inline constexpr int kUnsetScale = 0;
// The name the windows offer for a scale code ("NO USE" for 199); empty for an unknown code.
std::string_view ScaleModelName(int code);
// The configuration window's scale list: positions 0..6 stand for 100, 101, 102, 104, 105,
// 103, 106; -1 for any other position. And back: -1 for a code the list does not hold.
int ScaleCodeForListPosition(int position);
// How much longer than the others a scale takes to settle after zeroing: the A&D 500 ms.
int ScaleExtraTareSettleMs(int code);
// The scale with a preset weight, a four-line text display and Next/Complete keys.
bool ScaleHasDisplay(int code);
int ScaleListPositionForCode(int code);

// Surface analyzers: 0 the Canon RA-532H, 1 the Rhopoint IQ; empty for another code.
std::string_view SurfaceAnalyzerName(int code);

}  // namespace instruments
