#pragma once
// The words the weighing screen shares with the scale reader thread. The reading itself is
// the one ScaleReading record (device_exchange.h), published whole by the reader, so the
// screen never pairs a stable flag with a weight that belongs to another reply; the words
// here are single atomics that only one side writes. The reader blocks in its serial read
// between commands and checks its stop request after each one.

#include <atomic>
#include <cstdint>

namespace core {

struct ScaleLinkWords {
  std::atomic<std::int32_t> Model{0};    // the ScaleModel in use, taken from the settings at opening
  std::atomic<std::int32_t> Polling{0};  // 1 while the screen shows the live weight
};
extern ScaleLinkWords ScaleLink;

// The last published weight and its stable flag (1 stable).
struct ScaleWeight {
  double grams = 0.0;
  std::int32_t stable = 0;
};
ScaleWeight CurrentScaleWeight();
// Publishes 0 g in place of a negative weight (before a primary takes it).
double TakeNonNegativeScaleWeight();
// Clears the reading, weight and stable flag included.
void ClearScaleLinkReading();

}  // namespace core
