/*
 * Holds the searches' shared values and publishes a running search's prediction for display; the
 * write switch and the stop token are separate for each thread, so setting them on one leaves the
 * others unchanged.
 */
#include "core/data/tables/amount_search_tables.h"

#include <algorithm>
#include <utility>

namespace core {

std::int32_t TextureKind = 0;
double AdditionAllowance[kWorkCount] = {};
double CorrectionStepValue[kWorkCount] = {};
LivePredictionTable LivePrediction{};

namespace {
thread_local bool writes_live_prediction = true;
}  // namespace

void SetThreadWritesLivePrediction(bool writes) { writes_live_prediction = writes; }
bool ThreadWritesLivePrediction() { return writes_live_prediction; }

void WriteLivePrediction(const AngleSpectra& prediction, const double delta_e[10], int geometries, int bands) {
  if (!writes_live_prediction) return;
  // Counts of 12 and 40 become 10 and 31, a negative count writes nothing, and entries past the
  // counts keep their earlier values.
  const int gc = std::clamp(geometries, 0, 10);
  const int bc = std::clamp(bands, 0, 31);
  for (int g = 0; g < gc; ++g) {
    for (int b = 0; b < bc; ++b)
      LivePrediction.Spectra[g][b].store(static_cast<float>(prediction[g][b]), std::memory_order_relaxed);
    LivePrediction.DeltaE[g].store(static_cast<float>(delta_e[g]), std::memory_order_relaxed);
  }
}

namespace {
thread_local std::stop_token search_stop;
}  // namespace

bool SearchStopRequested() { return search_stop.stop_requested(); }

// Saving the replaced token lets scopes nest, provided they end in reverse order and on the thread
// that opened them, because search_stop is thread-local.
ScopedSearchStop::ScopedSearchStop(std::stop_token token) : previous_(std::exchange(search_stop, std::move(token))) {}

ScopedSearchStop::~ScopedSearchStop() { search_stop = std::move(previous_); }

}  // namespace core
