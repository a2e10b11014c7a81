/*
 * Forwards calls through atomically held function pointers and reports failure while the pointer
 * is null.
 */
#include "core/colour/colour_services.h"

#include <atomic>

namespace core {

namespace {

std::atomic<MatrixInverter> g_inverter{nullptr};
std::atomic<BasisSpectrumBuilder> g_basis{nullptr};

}  // namespace

// Release pairs with the acquire load, making the installer's earlier writes visible to callers.
void InstallMatrixInverter(MatrixInverter inverter) { g_inverter.store(inverter, std::memory_order_release); }

int InvertMatrix6(int n, const double* source, double* destination) {
  // Loaded once, so the null test and the call use the same pointer.
  const MatrixInverter f = g_inverter.load(std::memory_order_acquire);
  return f != nullptr ? f(n, source, destination) : -1;
}

void InstallBasisSpectrumBuilder(BasisSpectrumBuilder builder) { g_basis.store(builder, std::memory_order_release); }

bool BasisSpectrumFromParameters(double p0, double p1, double p2, double* curve, const double* weights) {
  const BasisSpectrumBuilder f = g_basis.load(std::memory_order_acquire);
  if (f == nullptr) return false;
  f(p0, p1, p2, curve, weights);
  // The builder returns nothing, so true means only that it ran.
  return true;
}

}  // namespace core
