// The lane kernels of the reflectance models on any lane values: the film over a background
// agrees with the scalar formula, exp and log stay within their stated tolerance of the C
// library's, and a colorant's Kubelka curves of two geometries at two concentrations in one
// pass give the bits of the kernel of one geometry at one concentration. Four bytes make one
// lane (S, K, amount, background; the level values from the same bytes); inputs shorter than
// the 32 lanes repeat.

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "engine/optics/band_kernels.h"
#include "engine/optics/km_primitives.h"

namespace {

using engine::detail::kLanes;

double Unit(std::uint8_t b) { return b / 255.0; }

// One, two and three calibration levels, as colorants have them.
constexpr double kLevels[][3] = {{5.0, 0.0, 0.0}, {2.0, 8.0, 0.0}, {2.0, 5.0, 10.0}, {0.5, 1.0, 40.0}};

// The pass over two geometries at two concentrations against the one-geometry kernel.
void CheckKubelkaPass(const std::uint8_t* data, std::size_t size) {
  using engine::detail::KubelkaLaneSet;
  static KubelkaLaneSet set;
  auto byte = [&](std::size_t j) { return data[j % size]; };
  const double* l = kLevels[byte(1) % 4];
  const engine::detail::LevelSet levels = engine::detail::MakeLevelSet(l[0], l[1], l[2]);
  const int selector = byte(0) % 2;
  const double top_c = l[2] != 0.0 ? l[2] : l[1] != 0.0 ? l[1] : l[0];
  const engine::detail::LogPosition top = engine::detail::MakeLogPosition(levels, top_c);
  const engine::detail::LogPosition at[2] = {engine::detail::MakeLogPosition(levels, 60.0 * Unit(byte(2))),
                                             engine::detail::MakeLogPosition(levels, 120.0 * Unit(byte(3)))};
  constexpr int kBlocks = 2;
  for (int i = 0; i < kBlocks * kLanes; ++i) {
    auto lane = [&](int j) { return Unit(byte(static_cast<std::size_t>(4 * i + j))); };
    set.r0[i] = 1.2 * lane(0) - 0.1, set.r1[i] = lane(1), set.r2[i] = lane(2);
    set.d0[i] = 3.0 * lane(3), set.d1[i] = 3.0 * lane(1) * lane(0), set.d2[i] = 6.0 * lane(2);
    set.gw[i] = 0.5 + 0.5 * lane(3);
  }
  alignas(64) double sx[2 * kBlocks * kLanes], kx[2 * kBlocks * kLanes];
  double* const s_out[2] = {sx, sx + kBlocks * kLanes};
  double* const k_out[2] = {kx, kx + kBlocks * kLanes};
  engine::detail::KubelkaCurvesLaneSet(levels, selector, at, 2, top, set, kBlocks, s_out, k_out);
  for (int a = 0; a < 2; ++a) {
    for (int g = 0; g < kBlocks; ++g) {
      const int o = g * kLanes, out = (a * kBlocks + g) * kLanes;
      alignas(64) double s[kLanes], k[kLanes];
      engine::detail::KubelkaCurveLanes(levels, selector, at[a], top, set.r0 + o, set.r1 + o, set.r2 + o, set.d0 + o,
                                        set.d1 + o, set.d2 + o, set.gw + o, s, k);
      if (std::memcmp(s, sx + out, sizeof s) != 0 || std::memcmp(k, kx + out, sizeof k) != 0) std::abort();
    }
  }
}

bool WithinTolerance(double got, double expected) {
  if (got == expected || (std::isnan(got) && std::isnan(expected))) return true;
  return std::fabs(got - expected) <= engine::detail::kExpLogTolerance * std::fabs(expected);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  alignas(64) double s[kLanes], k[kLanes], x[kLanes], rg[kLanes], xp[kLanes], out[kLanes];
  alignas(64) double e_in[kLanes], e_out[kLanes], l_in[kLanes], l_out[kLanes];
  for (int i = 0; i < kLanes; ++i) {
    auto byte = [&](int j) { return data[static_cast<std::size_t>(4 * i + j) % size]; };
    s[i] = std::exp(12.0 * Unit(byte(0)) - 6.0);
    k[i] = std::exp(14.0 * Unit(byte(1)) - 7.0);
    x[i] = 2.0 * Unit(byte(2));
    rg[i] = Unit(byte(3));
    e_in[i] = 1400.0 * Unit(byte(0)) - 700.0 + 0.01 * Unit(byte(1));
    l_in[i] = std::exp(80.0 * Unit(byte(2)) - 40.0) * (1.0 + Unit(byte(3)));
  }
  engine::detail::AmountPowerLanes(x, xp);
  engine::detail::FilmLanes(s, k, xp, rg, out);
  engine::detail::ExpLanes(e_in, e_out);
  engine::detail::LogLanes(l_in, l_out);
  for (int i = 0; i < kLanes; ++i) {
    const double expected = engine::LayerReflectanceOverBackground(s[i], k[i], x[i], rg[i]);
    if (!(std::fabs(out[i] - expected) <= 1e-14 + 1e-13 * std::fabs(expected))) std::abort();
    if (!WithinTolerance(e_out[i], std::exp(e_in[i])) || !WithinTolerance(l_out[i], std::log(l_in[i]))) std::abort();
  }
  CheckKubelkaPass(data, size);
  return 0;
}
