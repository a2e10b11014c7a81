#include "core/data/state/measurement_exchange.h"

#include <algorithm>
#include <cstring>

#include "core/data/settings_block.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_buffer.h"

namespace core {

MeasurementResultRecord MeasurementResult;

namespace {

int Geometries() { return std::clamp(MeasureConditions.GeometryCount, 0, 10); }
int Bands() { return std::clamp(MeasureConditions.InstrumentBandCount, 0, 31); }

}  // namespace

void ClearMeasurementResult() {
  std::memset(&MeasurementResult, 0, sizeof MeasurementResult);
  // The slots' effect values go with the slots they were read into: kept from the last
  // sample, a slot measured again by an instrument without effect values, or an ASC file
  // without its sparkle block, would average them into the new result and its spread.
  ClearMeasurementSlotValues();
  ClearMeasurementBuffer();
  // The gloss, surface and gonio areas belong to the sample: a record loaded from the
  // measured-data list leaves them filled, and a new sample saved after it must not carry them.
  ClearMeasurementAreas();
}

void ExchangeMeasurementData(int kind, AngleSpectra& spectra, std::int16_t (&histogram)[20][20][20],
                             float (&ranges)[3][2], float (&grid)[4][7][14], float (&rows)[4][8], char (&name)[64],
                             int direction, int copy) {
  if (copy < 0 || copy > 2 || (direction != 0 && direction != 1)) return;
  MeasurementResultRecord& m = MeasurementResult;
  const int geometries = Geometries(), bands = Bands();
  if (direction == 0) {
    if (copy == 0) {
      ClearMeasurementResult();
      for (int g = 0; g < geometries; ++g)
        for (int b = 0; b < bands; ++b) m.Spectra[g][b] = MeasurementBuffer.Slots[0][g][b] = spectra[g][b];
      MeasurementBuffer.SlotFilled[0].store(1, std::memory_order_relaxed);
    }
    std::memcpy(m.Histograms[copy], histogram, sizeof histogram);
    std::memcpy(m.Grids[copy], grid, sizeof grid);
    std::memcpy(m.Rows[copy], rows, sizeof rows);
    std::memcpy(m.Ranges[copy], ranges, sizeof ranges);
    m.ViewerArgs[0] = kind;
    std::memcpy(m.Texts[0], name, 64);
  } else {
    if (copy == 0)
      for (int g = 0; g < geometries; ++g)
        for (int b = 0; b < bands; ++b) spectra[g][b] = m.Spectra[g][b];
    std::memcpy(histogram, m.Histograms[copy], sizeof histogram);
    std::memcpy(grid, m.Grids[copy], sizeof grid);
    std::memcpy(rows, m.Rows[copy], sizeof rows);
    std::memcpy(ranges, m.Ranges[copy], sizeof ranges);
    std::memcpy(name, m.Texts[0], 64);
  }
}

void ExchangeMeasurementImages(int kind, AngleSpectra& spectra, std::int16_t (&histograms)[3][20][20][20],
                               float (&ranges)[3][3][2], float (&grids)[3][4][7][14], float (&rows)[3][4][8],
                               char (&name)[64], int direction) {
  AngleSpectra scratch{};
  for (int copy = 0; copy < 3; ++copy)
    ExchangeMeasurementData(kind, copy == 0 ? spectra : scratch, histograms[copy], ranges[copy], grids[copy],
                            rows[copy], name, direction, copy);
}

void ExchangeMeasurementDataEx(int kind, AngleSpectra& spectra, std::int16_t (&histograms)[3][20][20][20],
                               float (&ranges)[3][3][2], float (&grids)[3][4][7][14], float (&rows)[3][4][8],
                               float (&surface)[6], TextureValues& texture, char (&name)[64], int direction) {
  ExchangeMeasurementImages(kind, spectra, histograms, ranges, grids, rows, name, direction);
  if (direction == 0) {
    std::memcpy(MeasurementResult.SurfaceValues, surface, sizeof surface);
    MeasurementResult.TextureValues = texture;
  } else if (direction == 1) {
    std::memcpy(surface, MeasurementResult.SurfaceValues, sizeof surface);
    texture = MeasurementResult.TextureValues;
  }
}

}  // namespace core
