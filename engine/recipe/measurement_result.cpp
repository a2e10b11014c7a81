/*
 * Keeps one shared measurement result and copies it to and from the caller's arrays, with
 * direction 0 storing and 1 reading. The result holds three copies of the image statistics but one
 * set of spectra, which travels with copy 0. Storing copy 0 clears everything first, so it must
 * come before copies 1 and 2 and before the surface and texture values. HistogramToLabProfiles
 * stands apart and works on its arguments alone.
 */
#include "engine/recipe/measurement_result.h"

#include <algorithm>
#include <cstring>

#include "core/data/settings_block.h"

namespace engine {

MeasurementResultRecord MeasurementResult;

namespace {

// Each hook is tested before it is called, so results can be exchanged with none installed.
MeasurementBufferAccess g_buffer;

int Geometries() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }
int Bands() { return std::clamp(core::MeasureConditions.InstrumentBandCount, 0, 31); }

}  // namespace

void InstallMeasurementBufferAccess(const MeasurementBufferAccess& access) { g_buffer = access; }

void ClearMeasurementResult() {
  // Zeroes the record as raw bytes, so its members must stay plain data.
  std::memset(&MeasurementResult, 0, sizeof MeasurementResult);
  if (g_buffer.ClearSlots) g_buffer.ClearSlots();
}

void ExchangeMeasurementData(int kind, core::AngleSpectra& spectra, std::int16_t (&histogram)[20][20][20],
                             float (&ranges)[3][2], float (&grid)[4][7][14], float (&rows)[4][8], char (&name)[64],
                             int direction, int copy) {
  // A wrong copy or direction returns with both sides unchanged.
  if (copy < 0 || copy > 2 || (direction != 0 && direction != 1)) return;
  MeasurementResultRecord& m = MeasurementResult;
  const int geometries = Geometries(), bands = Bands();
  if (direction == 0) {
    if (copy == 0) {
      ClearMeasurementResult();
      for (int g = 0; g < geometries; ++g)
        for (int b = 0; b < bands; ++b) m.Spectra[g][b] = spectra[g][b];
      // Called once the spectra are in place, as the hook is handed the record's own array.
      if (g_buffer.PutSample) g_buffer.PutSample(m.Spectra);
    }
    // The parameters are references to arrays, so sizeof gives the full size, here 16,000 bytes;
    // with pointer parameters it would not.
    std::memcpy(m.Histograms[copy], histogram, sizeof histogram);
    std::memcpy(m.Grids[copy], grid, sizeof grid);
    std::memcpy(m.Rows[copy], rows, sizeof rows);
    std::memcpy(m.Ranges[copy], ranges, sizeof ranges);
    // Kind and name are kept once, so each stored copy overwrites them; kind is not used when
    // reading.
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

void ExchangeMeasurementImages(int kind, core::AngleSpectra& spectra, std::int16_t (&histograms)[3][20][20][20],
                               float (&ranges)[3][3][2], float (&grids)[3][4][7][14], float (&rows)[3][4][8],
                               char (&name)[64], int direction) {
  // Stands in for the spectra of copies 1 and 2, which leave it untouched, because the parameter
  // needs an object to bind to.
  core::AngleSpectra scratch{};
  for (int copy = 0; copy < 3; ++copy)
    ExchangeMeasurementData(kind, copy == 0 ? spectra : scratch, histograms[copy], ranges[copy], grids[copy],
                            rows[copy], name, direction, copy);
}

void ExchangeMeasurementDataEx(int kind, core::AngleSpectra& spectra, std::int16_t (&histograms)[3][20][20][20],
                               float (&ranges)[3][3][2], float (&grids)[3][4][7][14], float (&rows)[3][4][8],
                               float (&surface)[6], core::TextureValues& texture, char (&name)[64], int direction) {
  // Must run first: when storing, its copy 0 clears the whole record and would wipe the surface
  // and texture values.
  ExchangeMeasurementImages(kind, spectra, histograms, ranges, grids, rows, name, direction);
  if (direction == 0) {
    std::memcpy(MeasurementResult.SurfaceValues, surface, sizeof surface);
    MeasurementResult.TextureValues = texture;
  } else if (direction == 1) {
    std::memcpy(surface, MeasurementResult.SurfaceValues, sizeof surface);
    texture = MeasurementResult.TextureValues;
  }
}

void HistogramToLabProfiles(const std::int16_t (&histogram)[20][20][20], const float (&ranges)[3][2],
                            std::int32_t (&profiles)[3][100]) {
  for (auto& p : profiles) std::fill(std::begin(p), std::end(p), 0);
  int marginal[3][20] = {};
  int largest = 0;
  for (int i = 0; i < 20; ++i)
    for (int j = 0; j < 20; ++j)
      for (int k = 0; k < 20; ++k) {
        const int c = histogram[i][j][k];
        marginal[0][i] += c;
        marginal[1][j] += c;
        marginal[2][k] += c;
        // One maximum serves all three axes, so the profiles share a scale on which the fullest
        // bin is 10,000.
        largest = std::max({largest, marginal[0][i], marginal[1][j], marginal[2][k]});
      }
  // An empty histogram leaves the profiles at 0 and avoids a division by zero below.
  if (largest == 0) return;
  for (int axis = 0; axis < 3; ++axis) {
    const float lo_axis = ranges[axis][0], hi_axis = ranges[axis][1], span = hi_axis - lo_axis;
    for (int x = 0; x < 100; ++x) {
      // The first axis runs from 0 to 99 in steps of 1, the others from -60 to 58.8 in steps of
      // 1.2, so x = 50 is their zero.
      const float v = axis == 0 ? static_cast<float>(x) : static_cast<float>(x) * 1.2f - 60.0f;
      if (v < lo_axis) continue;
      if (v > hi_axis) break;
      // Stops at 18 because each step also reads bin j + 1.
      for (int j = 0; j <= 18; ++j) {
        const float lo = static_cast<float>(j) / 20.0f * span + lo_axis;
        const float hi = static_cast<float>(j + 1) / 20.0f * span + lo_axis;
        if (!(lo <= v && v <= hi)) continue;
        const float p = static_cast<float>(marginal[axis][j]) / static_cast<float>(largest) * 10000.0f;
        const float q = static_cast<float>(marginal[axis][j + 1]) / static_cast<float>(largest) * 10000.0f;
        // A range of no width holds every count at its one value.
        const float value = hi > lo ? (q - p) / (hi - lo) * (v - lo) + p : p;
        profiles[axis][x] = static_cast<std::int32_t>(value);
        break;
      }
    }
  }
}

}  // namespace engine
