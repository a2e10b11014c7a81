/*
 * Turns reflectance curves into X, Y, Z and L*a*b* by weighted sums over wavelength bands.
 * Illuminant and observer codes are resolved against SettingsBlock, and the result decides the
 * route: a built-in weighting table, whose sums need no scaling, or a spectral power distribution
 * multiplied by the colour matching functions and divided by its own ȳ sum. Curves read under the
 * instrument's range are first aligned to their 400 nm band, and short ones are filled up in a
 * local buffer. The batch functions repeat the arithmetic of the single-curve functions operation
 * for operation, so the order of a sum must be changed on both sides or on neither.
 */
#include "core/colour/tristimulus.h"

#include <algorithm>

#include "core/colour/cielab.h"
#include "core/colour/colour_matching_tables.h"
#include "core/colour/illuminant_file.h"
#include "core/data/settings_block.h"

namespace core {

// The 10 nm weighting tables, each row 400..700 nm, exactly as published with the system.
constexpr double WeightingTables[kWeightingTableCount][3][31] = {
    {
        // A, 2°
        {0.021,  0.074, 0.270, 0.645, 0.924, 1.035, 1.018, 0.779, 0.428,  0.160,  0.025,
         0.058,  0.427, 1.210, 2.313, 3.734, 5.511, 7.573, 9.718, 11.583, 12.707, 12.672,
         11.351, 9.007, 6.552, 4.344, 2.627, 1.455, 0.787, 0.437, 0.406},
        {0.001, 0.002, 0.008, 0.026, 0.061, 0.117, 0.210, 0.362, 0.618, 1.039, 1.800, 3.089, 4.758, 6.320, 7.599, 8.571,
         9.220, 9.455, 9.224, 8.543, 7.547, 6.360, 5.063, 3.714, 2.560, 1.639, 0.972, 0.533, 0.286, 0.158, 0.145},
        {0.098, 0.350, 1.296, 3.148, 4.637, 5.458, 5.844, 5.130, 3.637, 2.330, 1.513, 0.963, 0.532, 0.306, 0.162, 0.075,
         0.036, 0.021, 0.017, 0.013, 0.010, 0.004, 0.002, 0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 0.000},
    },
    {
        // C, 2°
        {0.087, 0.340, 1.280, 2.974, 3.962, 3.929, 3.362, 2.283, 1.114, 0.363, 0.049, 0.091, 0.577, 1.520, 2.786, 4.285,
         5.878, 7.323, 8.414, 8.985, 8.957, 8.325, 7.057, 5.324, 3.692, 2.352, 1.360, 0.712, 0.361, 0.185, 0.145},
        {0.002, 0.009, 0.038, 0.123, 0.261, 0.443, 0.692, 1.060, 1.612, 2.358, 3.413, 4.841, 6.450, 7.935, 9.146, 9.832,
         9.835, 9.148, 7.990, 6.629, 5.320, 4.177, 3.147, 2.196, 1.442, 0.887, 0.503, 0.261, 0.131, 0.067, 0.052},
        {0.412, 1.619, 6.149, 14.523, 19.875, 20.712, 19.296, 15.024, 9.473, 5.283, 2.868,
         1.514, 0.719, 0.383, 0.195,  0.086,  0.038,  0.020,  0.015,  0.010, 0.007, 0.003,
         0.001, 0.000, 0.000, 0.000,  0.000,  0.000,  0.000,  0.000,  0.000},
    },
    {
        // D65, 2°
        {0.115, 0.394, 1.195, 2.381, 3.425, 3.706, 3.232, 2.146, 1.043, 0.332, 0.047, 0.098, 0.635, 1.670, 2.881, 4.254,
         5.626, 6.979, 8.233, 8.705, 9.022, 8.494, 7.058, 5.112, 3.522, 2.163, 1.252, 0.679, 0.338, 0.164, 0.142},
        {0.003, 0.011, 0.036, 0.098, 0.226, 0.418, 0.665, 0.996, 1.506, 2.159, 3.352, 5.131, 7.066, 8.724, 9.463, 9.761,
         9.418, 8.712, 7.820, 6.423, 5.356, 4.263, 3.148, 2.108, 1.376, 0.816, 0.463, 0.249, 0.123, 0.059, 0.051},
        {0.543, 1.875, 5.742, 11.624, 17.186, 19.540, 18.546, 14.119, 8.862, 4.840, 2.807,
         1.604, 0.788, 0.422, 0.202,  0.085,  0.036,  0.019,  0.015,  0.010, 0.007, 0.003,
         0.001, 0.000, 0.000, 0.000,  0.000,  0.000,  0.000,  0.000,  0.000},
    },
    {
        // F6, 2°
        {0.062, 0.169, 0.143, 2.611, 3.642, 1.136, 1.238,  0.875,  0.431,  0.143,  0.019,
         0.039, 0.284, 0.794, 2.989, 5.553, 6.860, 10.451, 13.745, 12.970, 11.675, 9.012,
         5.984, 3.415, 1.747, 0.805, 0.339, 0.131, 0.050,  0.020,  0.011},
        {0.002, 0.004, 0.000, 0.125, 0.214,  0.140,  0.255,  0.406,  0.623, 0.929, 1.391,
         2.129, 3.190, 4.407, 9.307, 13.122, 11.381, 12.992, 13.098, 9.561, 6.939, 4.523,
         2.667, 1.407, 0.682, 0.304, 0.125,  0.048,  0.018,  0.007,  0.004},
        {0.297, 0.806, 0.660, 12.851, 18.137, 6.056, 7.110, 5.755, 3.666, 2.080, 1.171,
         0.665, 0.356, 0.222, 0.179,  0.127,  0.042, 0.029, 0.025, 0.015, 0.009, 0.003,
         0.001, 0.000, 0.000, 0.000,  0.000,  0.000, 0.000, 0.000, 0.000},
    },
    {
        // F10, 2°
        {0.042,  0.120, 0.171,  2.955, 4.537,  2.293, 2.005, 1.106, 0.590, 0.375, 0.019,
         0.013,  0.048, -0.187, 9.310, 10.815, 1.166, 1.266, 6.912, 8.590, 4.854, 22.607,
         11.274, 3.814, 0.708,  0.521, 0.273,  0.094, 0.045, 0.027, 0.027},
        {0.001, 0.003, 0.001, 0.138,  0.276,  0.271, 0.413, 0.476, 1.002, 2.202, 1.351,
         0.802, 0.689, 0.191, 28.030, 26.717, 1.559, 1.581, 6.391, 6.465, 2.924, 11.196,
         5.129, 1.554, 0.271, 0.196,  0.101,  0.034, 0.016, 0.010, 0.010},
        {0.201, 0.572, 0.795, 14.525, 22.638, 12.154, 11.501, 7.209, 5.244, 5.159, 1.173,
         0.223, 0.080, 0.049, 0.504,  0.295,  -0.006, 0.003,  0.012, 0.010, 0.004, 0.007,
         0.002, 0.000, 0.000, 0.000,  0.000,  0.000,  0.000,  0.000, 0.000},
    },
    {
        // A, 10°
        {0.022,  0.139, 0.375, 0.686, 0.964, 1.080, 1.006, 0.731,  0.342,  0.078,  0.022,
         0.218,  0.750, 1.642, 2.842, 4.335, 6.199, 8.264, 10.224, 11.947, 12.748, 12.340,
         10.817, 8.563, 6.011, 3.888, 2.309, 1.276, 0.658, 0.361,  0.309},
        {0.002, 0.014, 0.039, 0.084, 0.156, 0.260, 0.424, 0.696, 1.082, 1.615, 2.422, 3.528, 4.842, 6.098, 7.252, 8.112,
         8.759, 8.990, 8.758, 8.306, 7.468, 6.324, 5.033, 3.747, 2.504, 1.560, 0.911, 0.499, 0.256, 0.140, 0.119},
        {0.099, 0.640, 1.783, 3.384, 4.946, 5.806, 5.811, 4.925, 3.296, 1.972, 1.152, 0.657, 0.383, 0.211, 0.102, 0.032,
         0.001, 0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 0.000, 0.000},
    },
    {
        // C, 10°
        {0.091, 0.617, 1.697, 3.024, 3.948, 3.919, 3.178, 2.047, 0.854, 0.170, 0.040, 0.325, 0.970, 1.971, 3.271, 4.754,
         6.319, 7.639, 8.461, 8.857, 8.588, 7.748, 6.427, 4.839, 3.238, 2.011, 1.143, 0.597, 0.289, 0.146, 0.106},
        {0.010, 0.063, 0.178, 0.372, 0.638, 0.942, 1.340, 1.948, 2.693, 3.501, 4.388, 5.290, 6.274, 7.316, 8.342, 8.895,
         8.931, 8.312, 7.250, 6.159, 5.031, 3.970, 2.990, 2.117, 1.349, 0.807, 0.451, 0.234, 0.112, 0.056, 0.041},
        {0.404, 2.834, 8.078, 14.927, 20.248, 21.070, 18.352, 13.781, 8.205, 4.272, 2.088,
         0.985, 0.494, 0.253, 0.117,  0.035,  0.001,  0.000,  0.000,  0.000, 0.000, 0.000,
         0.000, 0.000, 0.000, 0.000,  0.000,  0.000,  0.000,  0.000,  0.000},
    },
    {
        // D65, 10°
        {0.123, 0.706, 1.601, 2.429, 3.426, 3.708, 3.066, 1.931, 0.802, 0.156, 0.039, 0.347, 1.068, 2.174, 3.394, 4.736,
         6.069, 7.304, 8.308, 8.611, 8.681, 7.933, 6.450, 4.661, 3.099, 1.856, 1.055, 0.571, 0.272, 0.130, 0.104},
        {0.013, 0.073, 0.168, 0.298, 0.555, 0.893, 1.292, 1.836, 2.525, 3.218, 4.322, 5.623, 6.897, 8.072, 8.661, 8.861,
         8.580, 7.943, 7.120, 5.988, 5.083, 4.066, 3.001, 2.039, 1.291, 0.745, 0.417, 0.224, 0.106, 0.050, 0.040},
        {0.548, 3.246, 7.619, 11.990, 17.577, 19.938, 17.702, 12.994, 7.703, 3.927, 2.049,
         1.048, 0.544, 0.279, 0.122,  0.035,  0.001,  0.000,  0.000,  0.000, 0.000, 0.000,
         0.000, 0.000, 0.000, 0.000,  0.000,  0.000,  0.000,  0.000,  0.000},
    },
    {
        // F6, 10°
        {0.094, 0.314, 0.263, 2.730, 3.793, 1.191, 1.228,  0.823,  0.347,  0.070,  0.017,
         0.149, 0.502, 1.099, 3.648, 6.490, 7.735, 11.431, 14.506, 13.413, 11.748, 8.804,
         5.717, 3.257, 1.608, 0.722, 0.299, 0.115, 0.042,  0.017,  0.008},
        {0.010, 0.032, 0.021, 0.364, 0.571,  0.307,  0.519,  0.783,  1.092, 1.447, 1.878,
         2.440, 3.256, 4.268, 8.898, 12.463, 10.845, 12.386, 12.470, 9.322, 6.886, 4.512,
         2.658, 1.424, 0.670, 0.289, 0.118,  0.045,  0.016,  0.007,  0.003},
        {0.425, 1.434, 1.203, 13.644, 19.269, 6.475,  7.094, 5.541, 3.332, 1.765, 0.894,
         0.454, 0.257, 0.154, 0.111,  0.058,  -0.001, 0.000, 0.000, 0.000, 0.000, 0.000,
         0.000, 0.000, 0.000, 0.000,  0.000,  0.000,  0.000, 0.000, 0.000},
    },
    {
        // F10, 10°
        {0.067,  0.226, 0.291,  3.056,  4.670,  2.370, 1.964, 1.031, 0.453, 0.199, 0.010,
         0.056,  0.094, -0.174, 11.156, 12.548, 1.274, 1.370, 7.177, 8.785, 4.839, 21.739,
         10.665, 3.591, 0.638,  0.460,  0.238,  0.082, 0.038, 0.022, 0.021},
        {0.007, 0.023, 0.024, 0.402,  0.718,  0.591, 0.828, 0.915, 1.714, 3.388, 1.817,
         0.902, 0.698, 0.198, 26.448, 25.064, 1.463, 1.485, 6.014, 6.209, 2.866, 11.021,
         5.044, 1.556, 0.263, 0.184,  0.094,  0.032, 0.015, 0.009, 0.008},
        {0.302, 1.028, 1.339, 15.243, 23.785, 12.810, 11.339, 6.858, 4.670, 4.346, 0.888,
         0.144, 0.057, 0.035, 0.305,  0.147,  -0.010, 0.000,  0.000, 0.000, 0.000, 0.000,
         0.000, 0.000, 0.000, 0.000,  0.000,  0.000,  0.000,  0.000, 0.000},
    },
};

namespace {

// Σ r[i]·w[i] over the 31 bands in four interleaved partial sums, so that the additions do
// not wait on one another (this sum runs for every predicted curve of every optimiser
// step). The white points are summed the same way, so a perfect white gives exactly them.
constexpr double WeightedSum31(const double* r, const double* w) {
  // Floating-point addition is not associative, so the split into four sums is part of the result:
  // another grouping may change the last bits. WeightedSumsOfCurves has to keep the same split.
  double s0 = 0.0, s1 = 0.0, s2 = 0.0, s3 = 0.0;
  for (int i = 0; i < 28; i += 4) {
    s0 += r[i] * w[i];
    s1 += r[i + 1] * w[i + 1];
    s2 += r[i + 2] * w[i + 2];
    s3 += r[i + 3] * w[i + 3];
  }
  // The loop covers bands 0 to 27, seven rounds of four. The three left over, 680, 690 and 700 nm,
  // go to the first three sums, and s3 gets none of them.
  s0 += r[28] * w[28];
  s1 += r[29] * w[29];
  s2 += r[30] * w[30];
  return (s0 + s1) + (s2 + s3);
}

// The reflectance of a perfect white, 1 in each band. Multiplying by it changes no weight, so
// RowSum adds a row exactly as WeightedSum31 adds a curve.
constexpr double kOnes[31] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
                              1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};

// (Two printed white points, D65 2° Z 108.879 and F10 2° X 96.385, disagree with their
// rows; the rows hold.)
constexpr double RowSum(const double (&row)[31]) { return WeightedSum31(kOnes, row); }

// `t` is the table index 5·observer + illuminant, and the rows 0, 1, 2 of a table give Xn, Yn, Zn.
constexpr ColourTriple WhiteOf(int t) {
  return {RowSum(WeightingTables[t][0]), RowSum(WeightingTables[t][1]), RowSum(WeightingTables[t][2])};
}

}  // namespace

// Evaluated at compile time from the tables above, so an edited weight moves its white point with
// it. A table added without its WhiteOf entry here would get a white of zeros, because an
// aggregate fills missing entries silently.
constexpr ColourTriple WeightingWhitePoints[kWeightingTableCount] = {
    WhiteOf(0), WhiteOf(1), WhiteOf(2), WhiteOf(3), WhiteOf(4),
    WhiteOf(5), WhiteOf(6), WhiteOf(7), WhiteOf(8), WhiteOf(9),
};

namespace {

// Checks a stored setting before it is used as an array index. The -1 tells ResolveIlluminant to
// fall back on a built-in table.
int UserRowOf(std::int32_t setting) {
  return setting >= 0 && setting < kUserIlluminantCount ? static_cast<int>(setting) : -1;
}

// The 31 bands 400..700 nm at 10 nm are every second 5 nm row from 400 nm.
constexpr int CmfRowOfBand(int band) { return 4 + 2 * band; }

}  // namespace

// At most one of the two members is set on return: `table` is filled only for a fixed code or when
// the setting names no user row. Callers rely on that and test user_row first.
IlluminantSource ResolveIlluminant(int illuminant) {
  IlluminantSource s;
  switch (illuminant) {
    case kIlluminantA:
    case kIlluminantC:
    case kIlluminantD65:
    case kIlluminantF6:
    case kIlluminantF10:
      // The five fixed codes are themselves the position of the table within its observer's group,
      // so no mapping is needed.
      s.table = illuminant;
      break;
    case kIlluminantCurrent:
      s.user_row = UserRowOf(SettingsBlock.IlluminantIndexSetting);
      // Each code that goes through a setting has its own fallback. With a setting of -1 the
      // current illuminant becomes D65, the first test illuminant A and the second F10, so a bad
      // setting still gives a colour and not zeros.
      if (s.user_row < 0) s.table = kIlluminantD65;
      break;
    case kIlluminantTest1:
      s.user_row = UserRowOf(SettingsBlock.TestIlluminant1Setting);
      if (s.user_row < 0) s.table = kIlluminantA;
      break;
    case kIlluminantTest2:
      s.user_row = UserRowOf(SettingsBlock.TestIlluminant2Setting);
      if (s.user_row < 0) s.table = kIlluminantF10;
      break;
    default:
      // An unknown code leaves both members at -1, which the callers turn into (0, 0, 0).
      break;
  }
  return s;
}

int ResolveObserver(int observer) {
  // The setting is looked up once and then checked like a code given directly, so a setting that
  // holds neither observer ends as -1. A code already resolved passes through unchanged, which
  // lets SpectrumToXYZFrom400 hand its result to SpectrumToXYZUserSPD.
  if (observer == kObserverCurrent) observer = SettingsBlock.ObserverSetting;
  return observer == kObserver2 || observer == kObserver10 ? observer : -1;
}

int SpectrumBandOffset() {
  const std::int32_t start = SettingsBlock.WavelengthRange[0];
  const std::int32_t step = SettingsBlock.WavelengthRange[2];
  // Excluding a start above 400 keeps the difference from going negative; the callers cast the
  // result to std::size_t, where a negative value would become a huge offset.
  if (step != 10 || start > 400 || WavelengthRangeBands(SettingsBlock.WavelengthRange) == 0) return 0;
  // A range that starts at 360 nm gives (400 - 360) / 10 = 4, so element 4 of the curve is its 400
  // nm band.
  return static_cast<int>((400 - start) / step);
}

ColourTriple IlluminantWhitePoint(int illuminant, int observer) {
  const int obs = ResolveObserver(observer);
  if (obs < 0) return {0.0, 0.0, 0.0};
  const IlluminantSource s = ResolveIlluminant(illuminant);
  if (s.user_row >= 0) {
    // A user row has a white point for each observer, hence the two indices. It must belong to the
    // same row whose Spd weighted the curve, or a perfect white would not come out neutral.
    const double* w = UserIlluminantTable.WhitePoint[obs][s.user_row];
    return {w[0], w[1], w[2]};
  }
  // D65 for the 10° observer is 5·1 + 2 = 7, the eighth table.
  if (s.table >= 0) return WeightingWhitePoints[5 * obs + s.table];
  return {0.0, 0.0, 0.0};
}

namespace {

// The 31 bands from 400 nm of a curve of `length` values: in place when it holds them all,
// otherwise copied into `pad`, the bands past its end taking its last value.
const double* Bands400(const double* curve, std::size_t length, std::size_t offset, double (&pad)[31]) {
  // The pointer returned may lead into `curve` or into `pad`, so it is good only while both live,
  // and only until `pad` is filled again for the next curve.
  if (length >= offset + 31) return curve + offset;
  for (double& v : pad) v = 0.0;
  // With 31 values and an offset of 4, pad[0] is curve[4], pad[26] is curve[30], and pad[27] to
  // pad[30] repeat curve[30]. An offset at or past the end gives the last value in all 31 bands,
  // and an empty curve stays at the zeros set above.
  if (length > 0)
    for (std::size_t i = 0; i < 31; ++i) pad[i] = curve[std::min(offset + i, length - 1)];
  return pad;
}

// Which curve elements an SPD weighting reads and at which 5 nm rows.
struct SpdRows {
  // The defaults are mode 0: 31 bands from element 0, starting at row 4 (380 + 4·5 = 400 nm) and
  // taking every second 5 nm row.
  int count = 31, first_element = 0, first_row = 4, row_step = 2;
};

// Only mode 1 looks at the wavelength range; other values of `mode` keep the defaults, as does a
// range that does not overlap 380..780 nm.
SpdRows RowsOfMode(int mode) {
  SpdRows rows;
  if (mode == 1) {
    const std::int32_t start = SettingsBlock.WavelengthRange[0];
    const std::int32_t end = SettingsBlock.WavelengthRange[1];
    const std::int32_t step = SettingsBlock.WavelengthRange[2];
    // The clamp keeps the rows inside the SPD and the matching tables, which cover 380..780 nm
    // only. Bands of the curve outside it are skipped, not moved.
    const std::int32_t lo = start > 380 ? start : 380;
    const std::int32_t hi = end < 780 ? end : 780;
    // The step must be a multiple of 5 so that each band falls on a row of the 5 nm tables; the
    // test for a positive step comes first because it guards the divisions below.
    if (step > 0 && step % 5 == 0 && hi >= lo) {
      // For a range of 360..740 nm by 10, lo is 380 and hi 740, which gives 37 bands,
      // first_element 2, first_row 0 and row_step 2. The last row read is 0 + 2·36 = 72, which is
      // 740 nm.
      rows.count = static_cast<int>((hi - lo) / step + 1);
      rows.first_element = static_cast<int>((lo - start) / step);
      rows.first_row = static_cast<int>((lo - 380) / 5);
      rows.row_step = static_cast<int>(step / 5);
    }
  }
  return rows;
}

// The weights of an SPD for a batch: each the product SpectrumToXYZUserSPD forms before
// it multiplies by the reading, so a curve weighted by them gives its result to the bit.
struct SpdWeights {
  int count = 0, first_element = 0;
  // The ȳ-weighted sum of the SPD, by which each result is divided. It does not depend on the
  // curve, so one value serves the whole batch.
  double n = 0.0;
  // MakeSpdWeights fills only the first `count` entries and the rest stay uninitialised;
  // ApplySpdWeights must not read beyond them.
  double x[kSpdPoints], y[kSpdPoints], z[kSpdPoints];
};

// `obs` is resolved (0 or 1).
void MakeSpdWeights(int obs, const double* spd, int mode, SpdWeights& w) {
  // Indexed without a check, so a code that is still unresolved, or a -1, must not get this far.
  const double(&cmf)[kCmfRows][3] = ColourMatchingTables[obs];
  const SpdRows rows = RowsOfMode(mode);
  w.count = rows.count, w.first_element = rows.first_element;
  double n = 0.0;
  for (int i = 0; i < rows.count; ++i) {
    const int k = rows.first_row + rows.row_step * i;
    const double sp = spd[k];
    n += sp * cmf[k][1];
    // The scalar code computes sp · cmf · reading from left to right. Storing the first product
    // therefore leaves the same last multiplication and the same rounding.
    w.x[i] = sp * cmf[k][0];
    w.y[i] = sp * cmf[k][1];
    w.z[i] = sp * cmf[k][2];
  }
  w.n = n;
}

void ApplySpdWeights(const SpdWeights& w, const double* curve, ColourTriple& xyz) {
  // A dark SPD, or one with no power where ȳ is above zero, has no white to scale to; dividing
  // would give infinities or NaN.
  if (w.n == 0.0) {
    xyz = {0.0, 0.0, 0.0};
    return;
  }
  double x = 0.0, y = 0.0, z = 0.0;
  const double* r = curve + w.first_element;
  for (int i = 0; i < w.count; ++i) {
    x += w.x[i] * r[i];
    y += w.y[i] * r[i];
    z += w.z[i] * r[i];
  }
  // Dividing first and multiplying by 100 afterwards follows SpectrumToXYZUserSPD. A factor 100 /
  // n worked out beforehand would be quicker but could differ in the last bit.
  xyz = {x / w.n * 100.0, y / w.n * 100.0, z / w.n * 100.0};
}

// Results per chunk of a Lab batch: small enough to stay on the stack and in the cache.
constexpr std::size_t kChunk = 128;

// A batch under a built-in table: WeightedSum31's four partial sums are the four lanes of
// one vector over four neighbouring bands, so the compiler may use vector code (AVX2 where
// the processor has it) with every operation of the scalar sum in its order.
#if defined(__x86_64__) && defined(__GNUC__)
#define ORBANTH_TRISTIMULUS_LANES __attribute__((target_clones("avx2", "default")))
#else
#define ORBANTH_TRISTIMULUS_LANES
#endif

// `w` points to the three rows of one weighting table. Both codes are already resolved by the
// caller, so the loops hold no branch on them.
ORBANTH_TRISTIMULUS_LANES void WeightedSumsOfCurves(const double* curves, std::size_t length, std::size_t stride,
                                                    std::size_t count, std::size_t offset, const double (*w)[31],
                                                    ColourTriple* xyz) {
  double pad[31];
  for (std::size_t k = 0; k < count; ++k) {
    const double* r = Bands400(curves + k * stride, length, offset, pad);
    double out[3];
    for (int c = 0; c < 3; ++c) {
      const double* wc = w[c];
      // Lane j holds what WeightedSum31 keeps in its sum of the same number: bands j, j + 4, j + 8
      // and so on. The tail and the final pairing below must match it as well.
      double s[4] = {0.0, 0.0, 0.0, 0.0};
      for (int i = 0; i < 28; i += 4)
        for (int j = 0; j < 4; ++j) s[j] += r[i + j] * wc[i + j];
      s[0] += r[28] * wc[28];
      s[1] += r[29] * wc[29];
      s[2] += r[30] * wc[30];
      out[c] = (s[0] + s[1]) + (s[2] + s[3]);
    }
    // Stored only after all three sums are done, because they all read the same curve.
    xyz[k] = {out[0], out[1], out[2]};
  }
}

}  // namespace

void SpectrumToXYZ(std::span<const double> curve, ColourTriple& xyz, int illuminant, int observer) {
  const auto offset = static_cast<std::size_t>(SpectrumBandOffset());
  // The usual case needs no copy. The buffer below is used only for a curve that stops short of
  // its 700 nm band.
  if (curve.size() >= offset + 31) {
    SpectrumToXYZFrom400(curve.data() + offset, xyz, illuminant, observer);
    return;
  }
  double pad[31];
  SpectrumToXYZFrom400(Bands400(curve.data(), curve.size(), offset, pad), xyz, illuminant, observer);
}

// Gives the same choice between user row, table and zeros as SpectrumToXYZFrom400, but makes it
// once before the loop. A new kind of illuminant has to be added in both places.
void SpectraToXYZ(const double* curves, std::size_t length, std::size_t stride, std::size_t count, ColourTriple* xyz,
                  int illuminant, int observer) {
  if (count == 0) return;
  const auto offset = static_cast<std::size_t>(SpectrumBandOffset());
  const int obs = ResolveObserver(observer);
  const IlluminantSource s = ResolveIlluminant(illuminant);
  double pad[31];
  if (obs >= 0 && s.user_row >= 0) {
    SpdWeights weights;
    // Mode 0, because Bands400 hands over each curve from its 400 nm band whatever the
    // instrument's range is.
    MakeSpdWeights(obs, UserIlluminantTable.Spd[s.user_row], 0, weights);
    for (std::size_t i = 0; i < count; ++i)
      ApplySpdWeights(weights, Bands400(curves + i * stride, length, offset, pad), xyz[i]);
    return;
  }
  if (obs < 0 || s.table < 0) {
    // Each entry is written even for an invalid code, so the caller never finds old values in its
    // array.
    for (std::size_t i = 0; i < count; ++i) xyz[i] = {0.0, 0.0, 0.0};
    return;
  }
  WeightedSumsOfCurves(curves, length, stride, count, offset, WeightingTables[5 * obs + s.table], xyz);
}

void SpectraToXYZLab(const double* curves, std::size_t length, std::size_t stride, std::size_t count, ColourTriple* xyz,
                     ColourTriple* lab, int illuminant, int observer) {
  // Both calls take the same codes, since L*a*b* has to be formed against the white of the
  // illuminant whose weights made the XYZ.
  SpectraToXYZ(curves, length, stride, count, xyz, illuminant, observer);
  XYZToLabBatch(xyz, count, lab, illuminant, observer);
}

void SpectraToLab(const double* curves, std::size_t length, std::size_t stride, std::size_t count, ColourTriple* lab,
                  int illuminant, int observer) {
  // The XYZ of a chunk go straight into its Lab slots, converted there in place.
  for (std::size_t done = 0; done < count; done += kChunk) {
    // The last chunk takes what is left: 300 curves run as 128, 128 and 44.
    const std::size_t n = std::min(kChunk, count - done);
    // The curve pointer moves by done · stride doubles and the output by `done` entries. The codes
    // are resolved again for each chunk, so the settings must not change while a batch runs.
    SpectraToXYZ(curves + done * stride, length, stride, n, lab + done, illuminant, observer);
    XYZToLabBatch(lab + done, n, lab + done, illuminant, observer);
  }
}

void SpectraToLab(std::span<const Spectrum31> curves, std::span<ColourTriple> lab, int illuminant, int observer) {
  const std::size_t n = std::min(curves.size(), lab.size());
  // Needed before curves[0] below, which an empty span does not have.
  if (n == 0) return;
  // The stride is taken from the size of the type and not written as 31, so it stays right if
  // Spectrum31 is ever larger than its values.
  SpectraToLab(curves[0].data(), 31, sizeof(Spectrum31) / sizeof(double), n, lab.data(), illuminant, observer);
}

ColourTriple SpectrumToLab(std::span<const double> curve, int illuminant, int observer) {
  ColourTriple xyz{}, lab{};
  SpectrumToXYZ(curve, xyz, illuminant, observer);
  XYZToLab(xyz, lab, illuminant, observer);
  return lab;
}

// Takes a bare pointer and checks no length: the caller must supply 31 readable values.
// SpectrumToXYZ ensures this through Bands400.
void SpectrumToXYZFrom400(const double* curve, ColourTriple& xyz, int illuminant, int observer) {
  const int obs = ResolveObserver(observer);
  const IlluminantSource s = ResolveIlluminant(illuminant);
  const double* r = curve;
  if (obs >= 0 && s.user_row >= 0) {
    SpectrumToXYZUserSPD(obs, r, UserIlluminantTable.Spd[s.user_row], xyz, 0);
    return;
  }
  if (obs < 0 || s.table < 0) {
    xyz = {0.0, 0.0, 0.0};
    return;
  }
  // Every Yn is 100.000, so the sums are the result as they stand.
  const double(&w)[3][31] = WeightingTables[5 * obs + s.table];
  // The rows are read in the order X, Y, Z. No division follows, unlike in the SPD route, because
  // the tables are already scaled.
  xyz = {WeightedSum31(r, w[0]), WeightedSum31(r, w[1]), WeightedSum31(r, w[2])};
}

// No length is passed, so the curve must hold 31 values in mode 0 and all the bands of the range
// in mode 1; `spd` is indexed by 5 nm row from 380 nm.
void SpectrumToXYZUserSPD(int observer, const double* curve, const double* spd, ColourTriple& xyz, int mode) {
  const int obs = ResolveObserver(observer);
  if (obs < 0) {
    xyz = {0.0, 0.0, 0.0};
    return;
  }
  const double(&cmf)[kCmfRows][3] = ColourMatchingTables[obs];
  const SpdRows rows = RowsOfMode(mode);
  double n = 0.0, x = 0.0, y = 0.0, z = 0.0;
  for (int i = 0; i < rows.count; ++i) {
    const int k = rows.first_row + rows.row_step * i;
    const double sp = spd[k];
    // `i` counts bands of the curve while `k` counts 5 nm rows. In mode 0 band 30 reads curve[30]
    // and row 4 + 2·30 = 64, both 700 nm.
    const double rv = curve[rows.first_element + i];
    n += sp * cmf[k][1];
    x += sp * cmf[k][0] * rv;
    y += sp * cmf[k][1] * rv;
    z += sp * cmf[k][2] * rv;
  }
  // An exact comparison is enough, as it only has to keep the division from having a zero divisor.
  if (n == 0.0) {
    xyz = {0.0, 0.0, 0.0};
    return;
  }
  xyz = {x / n * 100.0, y / n * 100.0, z / n * 100.0};
}

// Curve and SPD share the grid of the matching functions, so one index serves all three and
// neither the wavelength range nor an offset plays a part.
void Spectrum81ToXYZ(int observer, const double* reflectance, const double* spd, ColourTriple& xyz) {
  const int obs = ResolveObserver(observer);
  if (obs < 0) {
    xyz = {0.0, 0.0, 0.0};
    return;
  }
  const double(&cmf)[kCmfRows][3] = ColourMatchingTables[obs];
  double n = 0.0, x = 0.0, y = 0.0, z = 0.0;
  for (int k = 0; k < kCmfRows; ++k) {
    n += spd[k] * cmf[k][1];
    x += spd[k] * cmf[k][0] * reflectance[k];
    y += spd[k] * cmf[k][1] * reflectance[k];
    z += spd[k] * cmf[k][2] * reflectance[k];
  }
  if (n == 0.0) {
    xyz = {0.0, 0.0, 0.0};
    return;
  }
  xyz = {x / n * 100.0, y / n * 100.0, z / n * 100.0};
}

void SpectrumToXYZLabUnderSPD(int observer, const double* spd, std::span<const double> curve, ColourTriple& xyz,
                              ColourTriple& lab) {
  const int obs = ResolveObserver(observer);
  if (obs < 0) {
    xyz = {0.0, 0.0, 0.0};
    lab = {0.0, 0.0, 0.0};
    return;
  }
  const double(&cmf)[kCmfRows][3] = ColourMatchingTables[obs];
  double pad[31];
  const double* r = Bands400(curve.data(), curve.size(), static_cast<std::size_t>(SpectrumBandOffset()), pad);
  // sx and sz are the X and Z sums of a perfect white. Its Y sum is `n` itself, so no third one is
  // kept.
  double n = 0.0, sx = 0.0, sz = 0.0, x = 0.0, y = 0.0, z = 0.0;
  for (int i = 0; i < 31; ++i) {
    const int k = CmfRowOfBand(i);
    n += spd[k] * cmf[k][1];
    sx += spd[k] * cmf[k][0];
    sz += spd[k] * cmf[k][2];
    x += spd[k] * cmf[k][0] * r[i];
    y += spd[k] * cmf[k][1] * r[i];
    z += spd[k] * cmf[k][2] * r[i];
  }
  if (n == 0.0) {
    xyz = {0.0, 0.0, 0.0};
    lab = {0.0, 0.0, 0.0};
    return;
  }
  xyz = {x / n * 100.0, y / n * 100.0, z / n * 100.0};
  // The SPD comes from the caller and has no illuminant code under which a white point could be
  // looked up, so it is formed here from the same products. A curve of ones makes x equal to sx
  // and z equal to sz, and so meets its white exactly.
  const ColourTriple white = {sx / n * 100.0, 100.0, sz / n * 100.0};
  XYZToLabWhite(xyz, white, lab);
}

}  // namespace core
