// The band kernels are written as lane loops without data-dependent branches (selections
// between values computed in every lane), which the compiler turns into vector code: 32
// lanes for one geometry, or 32 per geometry for a colorant's curves at every geometry at
// once. Floating-point traps are never enabled in this program, so the compiler may compute
// both sides of a selection; the values are those of the scalar formulas. The file is built
// without errno from the maths functions, so that sqrt (exactly rounded in the lanes as in the
// library) stays in vector lanes.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC optimize("no-trapping-math", "unroll-loops", "vect-cost-model=dynamic")
#endif

#include "engine/optics/band_kernels.h"

#include <atomic>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>

// The lanes are built twice: with fused multiply-adds, for the processors that have them
// (AVX-512 and AVX2 with FMA), and with separate multiplies and adds for the others (AVX and
// the baseline processor); which set runs is chosen once, by the processor. Within a set the
// lanes compute the same bits at every width, since every fused operation is written out (the
// build contracts nothing) and exactly rounded. The clones are internal functions behind the
// plain ones of the header: clang clones a function only where every declaration carries the
// attribute, and otherwise builds the first target alone, which the baseline processor cannot
// run.
#define ORBANTH_INLINE inline __attribute__((always_inline))
// The same for a lambda's body.
#define ORBANTH_INLINE_BODY __attribute__((always_inline))

namespace engine::detail {

namespace fused {
inline constexpr bool kFused = true;
#if defined(__x86_64__)
#define ORBANTH_LANE_KERNEL __attribute__((target_clones("avx512f", "arch=x86-64-v3", "default")))
#else
#define ORBANTH_LANE_KERNEL
#endif
#include "engine/optics/band_kernel_lanes.h"
#undef ORBANTH_LANE_KERNEL
}  // namespace fused

namespace separate {
inline constexpr bool kFused = false;
#if defined(__x86_64__)
#define ORBANTH_LANE_KERNEL __attribute__((target_clones("avx", "default")))
#else
#define ORBANTH_LANE_KERNEL
#endif
#include "engine/optics/band_kernel_lanes.h"
#undef ORBANTH_LANE_KERNEL
}  // namespace separate

const BandKernelSet& FusedBandKernels() { return fused::LaneKernels(); }

const BandKernelSet& SeparateBandKernels() { return separate::LaneKernels(); }

const BandKernelSet& FastBandKernels() {
#if defined(__x86_64__)
  // The fused set's baseline clone would take the C library's fma, which is slow where the
  // processor has none.
  static const bool fused = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
  }();
  return fused ? FusedBandKernels() : SeparateBandKernels();
#else
  return FusedBandKernels();
#endif
}

namespace {
std::atomic<const BandKernelSet*> g_kernels{nullptr};
// The lane_forms of the set in place, read by the models' band loops on every call.
std::atomic<bool> g_lane_forms{true};
// The set in place; relaxed, since it changes only while no prediction runs.
inline const BandKernelSet& Kernels() {
  const BandKernelSet* set = g_kernels.load(std::memory_order_relaxed);
  return set != nullptr ? *set : FastBandKernels();
}
}  // namespace

const BandKernelSet* UseBandKernels(const BandKernelSet* set) {
  const BandKernelSet* previous = g_kernels.exchange(set, std::memory_order_relaxed);
  g_lane_forms.store(set != nullptr ? set->lane_forms : FastBandKernels().lane_forms, std::memory_order_relaxed);
  return previous != nullptr ? previous : &FastBandKernels();
}

bool BandLaneForms() { return g_lane_forms.load(std::memory_order_relaxed); }

void ExpLanes(const double* x, double* y, int count) { Kernels().exp(x, y, count); }

void LogLanes(const double* x, double* y, int count) { Kernels().log(x, y, count); }

void KubelkaCurveLanes(const LevelSet& levels, int selector, const LogPosition& at, const LogPosition& top,
                       const double* r0, const double* r1, const double* r2, const double* d0, const double* d1,
                       const double* d2, const double* gw, double* sx, double* kx) {
  Kernels().kubelka_curve(levels, selector, at, top, r0, r1, r2, d0, d1, d2, gw, sx, kx);
}

void PrepareKubelkaLaneSet(const LevelSet& levels, int selector, const LogPosition& top, KubelkaLaneSet& set,
                           int blocks) {
  Kernels().prepare_kubelka(levels, selector, top, set, blocks);
}

void KubelkaCurvePreparedLaneSet(const LevelSet& levels, int selector, const LogPosition& at, const LogPosition& top,
                                 const KubelkaLaneSet& set, int first, int blocks, double* sx, double* kx) {
  Kernels().prepared_kubelka(levels, selector, at, top, set, first, blocks, sx, kx);
}

void KubelkaCurvesLaneSet(const LevelSet& levels, int selector, const LogPosition* at, int amounts,
                          const LogPosition& top, KubelkaLaneSet& set, int blocks, double* const* sx,
                          double* const* kx) {
  const BandKernelSet& kernels = Kernels();
  if (kernels.kubelka_curves != nullptr) {
    kernels.kubelka_curves(levels, selector, at, amounts, top, set, blocks, sx, kx);
    return;
  }
  for (int a = 0; a < amounts; ++a) {
    for (int g = 0; g < blocks; ++g) {
      const int o = g * kLanes;
      kernels.kubelka_curve(levels, selector, at[a], top, set.r0 + o, set.r1 + o, set.r2 + o, set.d0 + o, set.d1 + o,
                            set.d2 + o, set.gw + o, sx[a] + o, kx[a] + o);
    }
  }
}

KubelkaRowsRead KubelkaCurvesRowsRead(const LevelSet& levels, const LogPosition* at, int amounts,
                                      const LogPosition& top) {
  KubelkaRowsRead read;
  read.middle = levels.constant_levels >= 2 || levels.density_levels >= 2;
  // Three levels read their upper rows from L1 on (as the kernels' segments select, a
  // concentration that is no number included) and in the top level's step.
  bool from_l1 = false;
  for (int a = 0; a < amounts; ++a) from_l1 = from_l1 || !(at[a].c < levels.L1) || at[a].c > top.c;
  read.upper = (levels.constant_levels == 3 || levels.density_levels == 3) && from_l1;
  return read;
}

void FilmLanes(const double* s, const double* k, const double* x_power, const double* rg, double* out, int count) {
  Kernels().film(s, k, x_power, rg, out, count);
}

void AmountPowerLanes(const double* x, double* out, int count) { Kernels().amount_power(x, out, count); }

void FilmByAmountLanes(const double* s, const double* k, const double* amount, const double* rg, double* out,
                       int count) {
  Kernels().film_by_amount(s, k, amount, rg, out, count);
}

namespace {

// The first `bands` values of `curves` curves (kCurveStride apart) in blocks of lanes; the
// lanes beyond repeat each curve's last band (or hold `pad` for empty curves), so that every
// lane computes an ordinary value. Every band of every curve (the usual case) is one copy at
// the curves' stride, the spare lanes at the end: the kernels compute each lane on its own.
inline void Load(const double* curve, int bands, double pad, double* lanes, int curves) {
  if (bands == kCurveStride) {
    const int count = curves * kCurveStride;
    std::memcpy(lanes, curve, count * sizeof(double));
    for (int i = count; i < curves * kLanes; ++i) lanes[i] = curve[count - 1];
    return;
  }
  for (int c = 0; c < curves; ++c, curve += kCurveStride, lanes += kLanes) {
    for (int i = 0; i < bands; ++i) lanes[i] = curve[i];
    const double fill = bands > 0 ? curve[bands - 1] : pad;
    for (int i = bands; i < kLanes; ++i) lanes[i] = fill;
  }
}

inline void Store(const double* lanes, int bands, double* curve, int curves) {
  if (bands == kCurveStride) {
    std::memcpy(curve, lanes, curves * kCurveStride * sizeof(double));
    return;
  }
  for (int c = 0; c < curves; ++c, curve += kCurveStride, lanes += kLanes)
    for (int i = 0; i < bands; ++i) curve[i] = lanes[i];
}

}  // namespace

// With every band the curves lie end to end, and the lanes' own kernels, which take any count,
// read and write them where they are: no padded copy in or out. The reference set keeps its
// padded blocks. An output that overlaps an input takes the padded form (the kernels' inputs
// and outputs do not alias), except a film's background, which is copied alone.
inline bool InPlace(int bands) { return bands == kCurveStride && Kernels().lane_forms; }
inline bool Overlap(const double* a, const double* b, int count) { return a < b + count && b < a + count; }

// A lane function of one input over every band of `curves` curves, in place where it can.
void EachBandLanes(const double* x, double* out, int bands, int curves, void (*lanes)(const double*, double*, int)) {
  if (curves <= 0) return;
  const int n = curves * kCurveStride;
  if (InPlace(bands) && !Overlap(x, out, n)) {
    lanes(x, out, n);
    return;
  }
  alignas(64) double a[kSetLanes], y[kSetLanes];
  Load(x, bands, 0.0, a, curves);
  lanes(a, y, curves * kLanes);
  Store(y, bands, out, curves);
}

void ExpBands(const double* x, double* out, int bands, int curves) { EachBandLanes(x, out, bands, curves, ExpLanes); }

void LogBands(const double* x, double* out, int bands, int curves) {
  if (curves <= 0) return;
  const int n = curves * kCurveStride;
  if (InPlace(bands) && !Overlap(x, out, n)) {
    LogLanes(x, out, n);
    return;
  }
  alignas(64) double a[kSetLanes], y[kSetLanes];
  Load(x, bands, 1.0, a, curves);
  LogLanes(a, y, curves * kLanes);
  Store(y, bands, out, curves);
}

void Log10Bands(const double* x, double* out, int bands, int curves) {
  if (curves <= 0) return;
  constexpr double kLog10e = 0.43429448190325182765;
  alignas(64) double a[kSetLanes], y[kSetLanes];
  if (InPlace(bands)) {
    const int n = curves * kCurveStride;
    if (const auto scaled_log = Kernels().scaled_log; scaled_log != nullptr && !Overlap(x, out, n)) {
      scaled_log(x, kLog10e, out, n);
      return;
    }
    LogLanes(x, y, n);
    for (int i = 0; i < n; ++i) out[i] = y[i] * kLog10e;
    return;
  }
  Load(x, bands, 1.0, a, curves);
  const int count = curves * kLanes;
  LogLanes(a, y, count);
  for (int i = 0; i < count; ++i) y[i] *= kLog10e;
  Store(y, bands, out, curves);
}

void TenToMinusBands(const double* d, double* out, int bands, int curves) {
  if (curves <= 0) return;
  constexpr double kLn10 = 2.302585092994045684;
  alignas(64) double a[kSetLanes], y[kSetLanes];
  if (InPlace(bands)) {
    const int n = curves * kCurveStride;
    // -d ln 10 is d times -ln 10, to the bit.
    if (const auto scaled_exp = Kernels().scaled_exp; scaled_exp != nullptr && !Overlap(d, out, n)) {
      scaled_exp(d, -kLn10, out, n);
      return;
    }
    for (int i = 0; i < n; ++i) a[i] = -d[i] * kLn10;
    ExpLanes(a, out, n);
    return;
  }
  Load(d, bands, 0.0, a, curves);
  const int count = curves * kLanes;
  for (int i = 0; i < count; ++i) a[i] = -a[i] * kLn10;
  ExpLanes(a, y, count);
  Store(y, bands, out, curves);
}

void PowerBands(const double* x, double exponent, double* out, int bands, int curves) {
  if (curves <= 0) return;
  alignas(64) double a[kSetLanes], y[kSetLanes];
  if (InPlace(bands)) {
    const int n = curves * kCurveStride;
    if (const auto scaled_log = Kernels().scaled_log; scaled_log != nullptr) {
      scaled_log(x, exponent, a, n);
    } else {
      LogLanes(x, y, n);
      for (int i = 0; i < n; ++i) a[i] = exponent * y[i];
    }
    ExpLanes(a, out, n);
    return;
  }
  Load(x, bands, 1.0, a, curves);
  const int count = curves * kLanes;
  LogLanes(a, y, count);
  for (int i = 0; i < count; ++i) a[i] = exponent * y[i];
  ExpLanes(a, y, count);
  Store(y, bands, out, curves);
}

void FilmBands(const double* s, const double* k, double amount, const double* rg, double* out, int bands, int curves) {
  if (curves <= 0) return;
  alignas(64) double ls[kSetLanes], lk[kSetLanes], lx[kSetLanes], lr[kSetLanes], y[kSetLanes];
  const double power = amount == 0.0 ? 0.0 : std::pow(amount, 0.6);
  const int n = curves * kCurveStride;
  if (InPlace(bands) && !Overlap(s, out, n) && !Overlap(k, out, n)) {
    for (int i = 0; i < n; ++i) lx[i] = power;
    if (Overlap(rg, out, n)) rg = static_cast<const double*>(std::memcpy(lr, rg, n * sizeof(double)));
    FilmLanes(s, k, lx, rg, out, n);
    return;
  }
  Load(s, bands, 0.0, ls, curves);
  Load(k, bands, 0.0, lk, curves);
  Load(rg, bands, 0.0, lr, curves);
  const int count = curves * kLanes;
  for (int i = 0; i < count; ++i) lx[i] = power;
  FilmLanes(ls, lk, lx, lr, y, count);
  Store(y, bands, out, curves);
}

namespace {

// A film whose third input holds a value for each band (the amount or its power), through
// `lanes`.
template <typename Lanes>
inline void FilmBandsOfEachBand(const double* s, const double* k, const double* each, const double* rg, double* out,
                                int bands, int curves, Lanes lanes) {
  if (curves <= 0) return;
  alignas(64) double ls[kSetLanes], lk[kSetLanes], le[kSetLanes], lr[kSetLanes], y[kSetLanes];
  const int n = curves * kCurveStride;
  if (InPlace(bands) && !Overlap(s, out, n) && !Overlap(k, out, n) && !Overlap(each, out, n)) {
    if (Overlap(rg, out, n)) rg = static_cast<const double*>(std::memcpy(lr, rg, n * sizeof(double)));
    lanes(s, k, each, rg, out, n);
    return;
  }
  Load(s, bands, 0.0, ls, curves);
  Load(k, bands, 0.0, lk, curves);
  Load(each, bands, 0.0, le, curves);
  Load(rg, bands, 0.0, lr, curves);
  lanes(ls, lk, le, lr, y, curves * kLanes);
  Store(y, bands, out, curves);
}

}  // namespace

void FilmBandsByAmount(const double* s, const double* k, const double* amount, const double* rg, double* out, int bands,
                       int curves) {
  FilmBandsOfEachBand(s, k, amount, rg, out, bands, curves, FilmByAmountLanes);
}

void FilmBandsByPower(const double* s, const double* k, const double* x_power, const double* rg, double* out, int bands,
                      int curves) {
  FilmBandsOfEachBand(s, k, x_power, rg, out, bands, curves, FilmLanes);
}

void AmountPowerBands(const double* amount, double* out, int bands, int curves) {
  EachBandLanes(amount, out, bands, curves, AmountPowerLanes);
}

}  // namespace engine::detail
