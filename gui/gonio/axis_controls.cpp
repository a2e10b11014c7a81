/*
 * Keeps a working table of axis ranges per graph kind and converts between bar thumbs of 0 to 1000
 * and the axis start and delta they stand for. The table is copied from constant defaults on first
 * use, and its sequence-dependent ranges are then adjusted in place. Separately, it rounds typed
 * axis values and supplies the angles and bar positions of the view preset buttons.
 */
#include "gui/gonio/axis_controls.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace gui::gonio {

namespace {

constexpr AxisRange kNone{};
constexpr AxisRange kLab{-100, 100, 200, -100, 1};
constexpr AxisRange kUv{0, 0.65f, 0.65f, 0, 0.01f};
constexpr AxisRange kXy{0, 0.85f, 0.85f, 0, 0.01f};
constexpr AxisRange kLog4{0, 10000, 100, 0, 1};
constexpr AxisRange kLog5{0, 100000, 100, 0, 1};
constexpr AxisRange kBands{1, 35, 35, 1, 1};
constexpr AxisRange kRows{1, 20, 20, 1, 1};
constexpr AxisRange kHundred{0, 100, 100, 0, 1};
constexpr AxisRange kSix{0, 6, 6, 0, 0};

// Indexed by graph kind, so the row order must not change. Each row holds three axes, then one
// scale code per axis: kNone goes with 0 and the logarithmic ranges with 2.
constexpr GraphAxisRow kBuiltTable[kGraphAxisRows] = {
    {{kLab, kLab, kLog4}, {1, 1, 2}},                     // 0
    {{kLab, kLab, kLog4}, {1, 1, 2}},                     // 1
    {{kUv, kUv, kLog4}, {3, 3, 2}},                       // 2
    {{kUv, kUv, kLog4}, {1, 1, 2}},                       // 3
    {{{0, 360, 360, 0, 1}, kHundred, kLog4}, {1, 1, 2}},  // 4
    {{kXy, kXy, kLog5}, {1, 1, 2}},                       // 5
    {{kXy, kXy, kLog5}, {1, 1, 2}},                       // 6
    {{kBands, kLog5, kNone}, {3, 2, 0}},                  // 7
    {{kBands, kRows, kLog5}, {3, 4, 2}},                  // 8
    {{kNone, kNone, kNone}, {0, 0, 0}},                   // 9
    {{kNone, kNone, kNone}, {0, 0, 0}},                   // 10
    {{kRows, kLab, kNone}, {4, 1, 0}},                    // 11
    {{kRows, kHundred, kNone}, {4, 1, 0}},                // 12
    {{kRows, kLog5, kNone}, {4, 2, 0}},                   // 13
    {{kRows, kSix, kNone}, {4, 5, 0}},                    // 14
    {{kBands, kSix, kNone}, {3, 5, 0}},                   // 15
    {{kBands, kRows, kSix}, {3, 4, 5}},                   // 16
    {{kNone, kNone, kNone}, {0, 0, 0}},                   // 17
    {{kNone, kNone, kNone}, {0, 0, 0}},                   // 18
    {{kNone, kNone, kNone}, {0, 0, 0}},                   // 19
    {{kNone, kNone, kNone}, {0, 0, 0}},                   // 20
    {{kHundred, kHundred, kHundred}, {1, 1, 1}},          // 21
    {{kLab, kLab, kLab}, {1, 1, 1}},                      // 22
    {{kNone, kNone, kNone}, {0, 0, 0}},                   // 23
};

GraphAxisRow Table[kGraphAxisRows] = {};
bool table_ready = false;

// Access goes through here because Table starts zeroed; the first call fills it with the defaults.
GraphAxisRow* Rows() {
  if (!table_ready) ResetGraphAxisTable();
  return Table;
}

float Range(const AxisRange& r) { return r.range_max - r.range_min; }

}  // namespace

// Also discards what InitSequenceAxisRanges set, so that has to be called again after a reset.
void ResetGraphAxisTable() {
  for (int k = 0; k < kGraphAxisRows; ++k) Table[k] = kBuiltTable[k];
  table_ready = true;
}

// The pointer leads into the working table, so later resets and range changes show through it. A
// kind outside the table gives null.
const GraphAxisRow* GraphAxisRowOf(int kind) { return kind >= 0 && kind < kGraphAxisRows ? &Rows()[kind] : nullptr; }

void InitSequenceAxisRanges(int geometry_rows, int band_intervals) {
  GraphAxisRow* t = Rows();
  // The last zero-based row index: 5 rows give 4, and none gives 0 instead of a negative maximum.
  const float n = static_cast<float>(geometry_rows > 0 ? geometry_rows - 1 : 0);
  for (int k : {11, 12, 13, 14}) t[k].axis[0].range_max = t[k].axis[0].default_delta = n;
  for (int k : {7, 8, 15, 16}) t[k].axis[0].range_max = t[k].axis[0].default_delta = static_cast<float>(band_intervals);
}

// On a range of -100 to 100, thumb 750 gives -100 + 200 * 0.75 = 50.
float StartFromThumb(const AxisRange& r, int t) { return r.range_min + Range(r) * static_cast<float>(t) / 1000.0f; }

float DeltaFromThumb(const AxisRange& r, int scale_kind, int t) {
  const float f = static_cast<float>(t) / 1000.0f;
  switch (scale_kind) {
    case 1:
      return r.min_delta + (Range(r) - r.min_delta) * f;
    case 2: {
      // Thumb steps are even in the logarithm: with a maximum of 10000, z is 1000 / 4 = 250, so
      // thumb 0 gives 1, 500 gives 100 and 1000 gives 10000.
      const double z = r.range_max > 0 ? 1000.0 / std::log10(static_cast<double>(r.range_max)) : 1.0;
      return static_cast<float>(std::pow(10.0, t / z));
    }
    case 3:
      // Ends at range_max itself, not at the width of the range as case 1 does.
      return r.min_delta + (r.range_max - r.min_delta) * f;
    case 4:
    case 5:
      return r.range_min + Range(r) * f;
    default:
      return 0;
  }
}

// Inverse of StartFromThumb, truncated to a whole thumb: 50 on -100 to 100 gives 750. An empty
// range gives 0 to avoid dividing by zero, and a start outside the range gives a thumb outside 0
// to 1000.
int StartThumb(const AxisRange& r, double start) {
  const double range = Range(r);
  return range != 0 ? static_cast<int>((start - r.range_min) / range * 1000) : 0;
}

int DeltaThumb(const AxisRange& r, int scale_kind, double d) {
  const double range = Range(r);
  switch (scale_kind) {
    case 1:
      return range != 0 ? static_cast<int>(d / range * 1000) : 0;
    case 2: {
      if (!(d > 0)) return 0;  // no logarithm: the bar's left end
      const double z = r.range_max > 0 ? 1000.0 / std::log10(static_cast<double>(r.range_max)) : 1.0;
      return static_cast<int>(std::log10(d) * z);
    }
    case 3:
    case 4:
    case 5:
      return range != 0 ? static_cast<int>((d - r.range_min) / range * 1000) : 0;
    default:
      return 0;
  }
}

// Rounds to two decimals by printing and reading back, so "0.126" becomes 0.13. Text that does not
// begin with a number gives 0; text must not be null.
float TypedAxisValue(const char* text) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%8.2f", std::strtod(text, nullptr));
  return static_cast<float>(std::strtod(buffer, nullptr));
}

std::optional<AreaViewPreset> AreaViewPresetFor(int kind, ViewPresetButton button) {
  const bool colour = kind == 1 || kind == 3 || kind == 6 || kind == 22;
  const bool geometry = kind == 9 || kind == 10;
  const bool spectral = kind == 8 || kind == 16;
  if (!colour && !geometry && !spectral) return std::nullopt;
  AreaViewPreset p;
  core::View3DStateRecord& v = p.view;
  v.scaleX = v.scaleY = v.scaleZ = 1;
  v.rollAngle = 0;
  if (spectral) {
    v.offsetX = v.offsetY = v.offsetZ = -1500;
    v.viewerDistance = 15000;
  } else {
    // Kind 22 takes the colour angles below but, like the geometry kinds, no vertical offset.
    v.offsetZ = colour && kind != 22 ? -1000 : 0;
    v.viewerDistance = 5000;
  }
  // In each case tilt_bar is tiltAngle + 360, which ApplyTiltBar maps back: 375 to 15, 450 to 90
  // and 360 to 0.
  switch (button) {
    case ViewPresetButton::kTri:
      v.tiltAngle = 15;
      v.turnAngle = colour ? 105 : -45;
      p.turn_bar = 360, p.tilt_bar = 375;
      break;
    case ViewPresetButton::kAb:
      v.tiltAngle = 90;
      // For the spectral kinds, 270 is the same direction as the -90 that bar position 315 gives
      // with the shift of 405.
      v.turnAngle = spectral ? 270 : 90;
      p.turn_bar = spectral ? 315 : 495, p.tilt_bar = 450;
      break;
    case ViewPresetButton::kLa:
      v.tiltAngle = 0;
      v.turnAngle = spectral ? 270 : 90;
      p.turn_bar = spectral ? 405 : 495, p.tilt_bar = 360;
      break;
    case ViewPresetButton::kLb:
      v.tiltAngle = 0;
      v.turnAngle = 0;
      p.turn_bar = 405, p.tilt_bar = 360;
      break;
  }
  return p;
}

}  // namespace gui::gonio
