// The lane kernels of the reflectance models on any lane values: the film over a background
// agrees with the scalar formula, and exp and log stay within their stated tolerance of the C
// library's. Four bytes make one lane (S, K, amount, background); inputs shorter than
// the 32 lanes repeat.

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/optics/band_kernels.h"
#include "engine/optics/km_primitives.h"

namespace {

using engine::detail::kLanes;

double Unit(std::uint8_t b) { return b / 255.0; }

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
  return 0;
}
