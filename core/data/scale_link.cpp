/*
 * Reads and resets the shared scale reading as whole records.
 */
#include "core/data/scale_link.h"

#include "core/data/state/device_exchange.h"

namespace core {

ScaleLinkWords ScaleLink;

ScaleWeight CurrentScaleWeight() {
  const ScaleReadingRecord r = ReadScaleReading();
  return {r.Weight, r.Status};
}

// A weight of -0.2 is published back as 0 with its status kept; others are not rewritten.
double TakeNonNegativeScaleWeight() {
  ScaleReadingRecord r = ReadScaleReading();
  if (r.Weight < 0.0) {
    r.Weight = 0.0;
    WriteScaleReading(r);
  }
  return r.Weight;
}

void ClearScaleLinkReading() { WriteScaleReading({}); }

}  // namespace core
