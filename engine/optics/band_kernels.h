#pragma once
// The hot band loops of the reflectance models, computed over all bands of a geometry (or of
// every geometry) at once: 31 bands padded to 32 lanes, so that the loops run as vector code
// (with AVX2 or AVX-512 where the processor has it). Each kernel computes its scalar formula
// within a few units in the last place (exp and ln are the lanes' own, multiply-adds fused
// where the processor has them, and the divisions that bind the lanes rearranged into fewer
// where the algebra allows), on one processor the same bits at every lane width and whether
// a colorant's lanes were prepared or not.

#include <limits>

#include "engine/optics/level_schemes.h"

namespace engine::detail {

inline constexpr int kLanes = 32;
// A lane set: one block of kLanes lanes per geometry, at most ten.
inline constexpr int kLaneBlocks = 10;
inline constexpr int kSetLanes = kLanes * kLaneBlocks;
// The distance between the curves of a curve array (the 31 bands of one geometry).
inline constexpr int kCurveStride = 31;

// y = exp(x) and y = ln(x), lane by lane, over `count` lanes (at most kSetLanes; the
// program's lanes take any count, the reference set's a multiple of kLanes). Their
// polynomials are shorter than the library's: each is within kExpLogTolerance of it, relative.
inline constexpr double kExpLogTolerance = 4e-15;
void ExpLanes(const double* x, double* y, int count = kLanes);
void LogLanes(const double* x, double* y, int count = kLanes);

// One colorant's Kubelka-Munk S·X and K·X at one geometry: R-infinity and density at the
// concentration `at` from its level values (r0..r2, d0..d2), the film over the white
// substrate gw, and above the top level (`top`) the 0.4th-power compression toward the top
// level's values. Lanes without a solution get 0 in both.
void KubelkaCurveLanes(const LevelSet& levels, int selector, const LogPosition& at, const LogPosition& top,
                       const double* r0, const double* r1, const double* r2, const double* d0, const double* d1,
                       const double* d2, const double* gw, double* sx, double* kx);

// What KubelkaCurveLanes computes of one colorant whatever the concentration, for each of
// its geometries (block g holds geometry g): its level values in lanes (filled by the
// caller), the quotients of its R-infinity and density schemes, the logarithms of the level
// ratios, which side of each density segment every lane takes, the Kubelka terms of the top
// level's R-infinity and the step at the top level (filled by PrepareKubelkaLaneSet).
struct KubelkaLaneSet {
  static constexpr double kNoBound = std::numeric_limits<double>::infinity();
  alignas(64) double r0[kSetLanes], r1[kSetLanes], r2[kSetLanes], d0[kSetLanes], d1[kSetLanes], d2[kSetLanes];
  alignas(64) double gw[kSetLanes];
  // R-infinity: three levels, the parabolas' factors below and above L1 and the lower one's
  // factor times its span; two levels, the parabola's a - b in ri_low and b in ri_high
  // (absorption) or the line's slope in ri_low (flop control).
  alignas(64) double ri_low[kSetLanes], ri_low_span[kSetLanes], ri_high[kSetLanes];
  alignas(64) double slope[kSetLanes], a[kSetLanes], b[kSetLanes], lr_a[kSetLanes];         // two density levels
  alignas(64) double lr_01[kSetLanes], p_01[kSetLanes], lr_12[kSetLanes], p_12[kSetLanes];  // three density levels
  alignas(64) double line_01[kSetLanes], line_12[kSetLanes];                                // the density lines' slopes
  // The largest magnitude of lr_a, lr_01 and lr_12 as prepared (infinity where one is no
  // number): a concentration whose power laws stay within the lanes' exp by them takes no test
  // lane by lane.
  double lr_a_bound = kNoBound, lr_01_bound = kNoBound, lr_12_bound = kNoBound;
  // The Kubelka terms of the R-infinity that does not depend on the concentration (r0 of one
  // level, r2 of three levels above L2), y: 1/y, y - gw, 1/y - gw, 1/y - y, 1 - y and 2y.
  alignas(64) double y_inv[kSetLanes], y_gw[kSetLanes], y_inv_gw[kSetLanes], y_span[kSetLanes], y_one[kSetLanes],
      y_two[kSetLanes];
  // The same as factors: 1 / (1/y - y) and (1 - y)² / 2y.
  alignas(64) double y_span_inv[kSetLanes], y_k[kSetLanes];
  // The top level's step, with R-infinity, K / S and ln |S·X| there, and the blocks (bit b for
  // block b) whose R-infinity there is, bit for bit, r0's or r2's.
  alignas(64) double top_s[kSetLanes], top_k[kSetLanes], top_ok[kSetLanes], top_r[kSetLanes], top_kf[kSetLanes],
      top_ln_s[kSetLanes];
  unsigned top_same_r0 = 0, top_same_r2 = 0;
  // The side of the three-level density's segments below L1 and from L1 on that the
  // prepared lanes take: 1 every lane the power law (its exponent not negative), -1 every
  // lane the line, 0 both.
  int side_01 = 0, side_12 = 0;
};
// Prepares blocks 0..blocks-1.
void PrepareKubelkaLaneSet(const LevelSet& levels, int selector, const LogPosition& top, KubelkaLaneSet& set,
                           int blocks);
// KubelkaCurveLanes of blocks first..first+blocks-1 at one concentration from a prepared
// set: the same values to the bit, written block after block into sx and kx.
void KubelkaCurvePreparedLaneSet(const LevelSet& levels, int selector, const LogPosition& at, const LogPosition& top,
                                 const KubelkaLaneSet& set, int first, int blocks, double* sx, double* kx);

// KubelkaCurveLanes of geometries 0..blocks-1 at `amounts` concentrations (one or two) at
// once, from the level values that the caller filled into `set` (its other rows are this
// kernel's scratch): what does not depend on the concentration is formed once, the top
// level's step only where a concentration lies above it. The same values to the bit, amount
// a's geometry g in lanes g kLanes of sx[a] and kx[a].
void KubelkaCurvesLaneSet(const LevelSet& levels, int selector, const LogPosition* at, int amounts,
                          const LogPosition& top, KubelkaLaneSet& set, int blocks, double* const* sx,
                          double* const* kx);
// The level rows that KubelkaCurvesLaneSet reads at these amounts beyond r0, d0 and gw: r1 and
// d1 (`middle`), r2 and d2 (`upper`); the rows it does not read may hold anything.
struct KubelkaRowsRead {
  bool middle = true, upper = true;
};
KubelkaRowsRead KubelkaCurvesRowsRead(const LevelSet& levels, const LogPosition* at, int amounts,
                                      const LogPosition& top);

// LayerOverBackgroundPowered lane by lane: S, K, the amount raised to 0.6, the background.
// The output is none of the inputs.
void FilmLanes(const double* s, const double* k, const double* x_power, const double* rg, double* out,
               int count = kLanes);
// The same from the amount itself: AmountPowerLanes and FilmLanes in one pass.
void FilmByAmountLanes(const double* s, const double* k, const double* amount, const double* rg, double* out,
                       int count = kLanes);

// The amount raised to 0.6, lane by lane (0 stays 0).
void AmountPowerLanes(const double* x, double* out, int count = kLanes);

// The kernels behind the functions above, as one set: the program's own, or (in the tests and
// the benchmarks) the reference set they are compared with.
struct BandKernelSet {
  void (*exp)(const double* x, double* y, int count);
  void (*log)(const double* x, double* y, int count);
  void (*kubelka_curve)(const LevelSet& levels, int selector, const LogPosition& at, const LogPosition& top,
                        const double* r0, const double* r1, const double* r2, const double* d0, const double* d1,
                        const double* d2, const double* gw, double* sx, double* kx);
  void (*prepare_kubelka)(const LevelSet& levels, int selector, const LogPosition& top, KubelkaLaneSet& set,
                          int blocks);
  void (*prepared_kubelka)(const LevelSet& levels, int selector, const LogPosition& at, const LogPosition& top,
                           const KubelkaLaneSet& set, int first, int blocks, double* sx, double* kx);
  void (*film)(const double* s, const double* k, const double* x_power, const double* rg, double* out, int count);
  void (*film_by_amount)(const double* s, const double* k, const double* amount, const double* rg, double* out,
                         int count);
  void (*amount_power)(const double* x, double* out, int count);
  // Whether the models' own band loops take their lane forms (whole blocks of kLanes lanes,
  // a division by one value for every band a multiplication by its reciprocal) or the band
  // by band forms they had before, which the reference set keeps.
  bool lane_forms;
  // KubelkaCurvesLaneSet; a set without it (the reference's) runs its kubelka_curve block by
  // block.
  void (*kubelka_curves)(const LevelSet& levels, int selector, const LogPosition* at, int amounts,
                         const LogPosition& top, KubelkaLaneSet& set, int blocks, double* const* sx,
                         double* const* kx) = nullptr;
  // y = exp(factor x) and y = factor ln x: exp of the products and the products of ln, with
  // their bits, in one pass over the lanes; the output is not the input. The band forms of a
  // set without them (the reference's) form the products in a pass of their own.
  void (*scaled_exp)(const double* x, double factor, double* y, int count) = nullptr;
  void (*scaled_log)(const double* x, double factor, double* y, int count) = nullptr;
};
// The program's own set for this processor: FusedBandKernels where it has fused
// multiply-adds, else SeparateBandKernels. Both run on every processor (the tests compare
// each with the reference set).
const BandKernelSet& FastBandKernels();
const BandKernelSet& FusedBandKernels();
const BandKernelSet& SeparateBandKernels();
// Puts `set` in place (nullptr: the program's own) and returns the set it replaces. Only while
// no prediction runs on any thread.
const BandKernelSet* UseBandKernels(const BandKernelSet* set);
// The lane_forms of the set in place.
bool BandLaneForms();

// Band-by-band forms over the first `bands` entries of 31-band curves; `curves` curves
// kCurveStride apart (the geometries of a curve array) go through the lanes at once.
void ExpBands(const double* x, double* out, int bands, int curves = 1);
void LogBands(const double* x, double* out, int bands, int curves = 1);
// log10 x as ln x / ln 10, the one decimal logarithm of the searches' band terms, so that a
// target's and a prediction's terms of equal reflectance cancel.
void Log10Bands(const double* x, double* out, int bands, int curves = 1);
// 10^-d.
void TenToMinusBands(const double* d, double* out, int bands, int curves = 1);
// x^exponent as exp(exponent ln x).
void PowerBands(const double* x, double exponent, double* out, int bands, int curves = 1);
// LayerReflectanceOverBackground of S, K over rg with one amount for every band, or with
// the amount of each band.
void FilmBands(const double* s, const double* k, double amount, const double* rg, double* out, int bands,
               int curves = 1);
void FilmBandsByAmount(const double* s, const double* k, const double* amount, const double* rg, double* out, int bands,
                       int curves = 1);
// The amount of each band raised to 0.6 (AmountPowerLanes), and the film from those powers:
// the two together give FilmBandsByAmount's bits, so that a caller that keeps the powers of an
// amount that did not move forms only the film.
void AmountPowerBands(const double* amount, double* out, int bands, int curves = 1);
void FilmBandsByPower(const double* s, const double* k, const double* x_power, const double* rg, double* out, int bands,
                      int curves = 1);

}  // namespace engine::detail
