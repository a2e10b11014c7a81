#pragma once
// The hot band loops of the reflectance models, computed over all bands of a geometry at
// once: 31 bands padded to 32 lanes, so that the loops run as vector code (with AVX2 where
// the processor has it). Each kernel computes what the scalar formula of its Part gives;
// only exp and log are the lanes' own, within one unit in the last place of the C library's.

#include "engine/optics/level_schemes.h"

namespace engine::detail {

inline constexpr int kLanes = 32;

// y = exp(x) and y = ln(x), lane by lane.
void ExpLanes(const double* x, double* y);
void LogLanes(const double* x, double* y);

// One colorant's Kubelka-Munk S·X and K·X at one geometry: R-infinity and density at the
// concentration `at` from its level values (r0..r2, d0..d2), the film over the white
// substrate gw, and above the top level (`top`) the 0.4th-power compression toward the top
// level's values. Lanes without a solution get 0 in both.
void KubelkaCurveLanes(const LevelSet& levels, int selector, const LogPosition& at, const LogPosition& top,
                       const double* r0, const double* r1, const double* r2, const double* d0, const double* d1,
                       const double* d2, const double* gw, double* sx, double* kx);

// What KubelkaCurveLanes computes of one colorant at one geometry whatever the
// concentration: its level values in lanes (filled by the caller), the logarithms of their
// ratios and the step at the top level (filled by PrepareKubelkaLanes).
struct KubelkaLanes {
  alignas(64) double r0[kLanes], r1[kLanes], r2[kLanes], d0[kLanes], d1[kLanes], d2[kLanes], gw[kLanes];
  alignas(64) double slope[kLanes], a[kLanes], b[kLanes], lr_a[kLanes];         // two density levels
  alignas(64) double lr_01[kLanes], p_01[kLanes], lr_12[kLanes], p_12[kLanes];  // three density levels
  alignas(64) double top_s[kLanes], top_k[kLanes], top_ok[kLanes];
};
void PrepareKubelkaLanes(const LevelSet& levels, int selector, const LogPosition& top, KubelkaLanes& lanes);
// KubelkaCurveLanes from prepared lanes: the same values to the bit.
void KubelkaCurvePreparedLanes(const LevelSet& levels, int selector, const LogPosition& at, const LogPosition& top,
                               const KubelkaLanes& lanes, double* sx, double* kx);

// LayerOverBackgroundPowered lane by lane: S, K, the amount raised to 0.6, the background.
void FilmLanes(const double* s, const double* k, const double* x_power, const double* rg, double* out);

// The amount raised to 0.6, lane by lane (0 stays 0).
void AmountPowerLanes(const double* x, double* out);

// Band-by-band forms over the first `bands` entries of 31-band curves.
void ExpBands(const double* x, double* out, int bands);
void LogBands(const double* x, double* out, int bands);
// 10^-d.
void TenToMinusBands(const double* d, double* out, int bands);
// x^exponent as exp(exponent ln x).
void PowerBands(const double* x, double exponent, double* out, int bands);
// LayerReflectanceOverBackground of S, K over rg with one amount for every band, or with
// the amount of each band.
void FilmBands(const double* s, const double* k, double amount, const double* rg, double* out, int bands);
void FilmBandsByAmount(const double* s, const double* k, const double* amount, const double* rg, double* out,
                       int bands);

}  // namespace engine::detail
