/*
 * Carries XYZ or a 31-point spectrum to screen RGB by scaling to fractions, applying an XYZ-to-RGB
 * matrix and encoding each channel with a tone curve. The display functions share one fixed matrix
 * and exponent, and the spectrum versions go through DisplayComponents. XYZToWorkingSpaceRGB
 * instead takes matrix and curve from a table, and XYZToWorkingRGB calls it with the index held in
 * the settings. Negative channels are set to 0 before encoding, because a fractional power of a
 * negative number is undefined. The CMYK pair stands apart and works on RGB numbers alone, without
 * any colour space.
 */
#include "core/colour/screen_colours.h"

#include <cmath>

#include "core/colour/cube_root.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "platform/prompt/prompt.h"

namespace core {

namespace {

// The display's own matrix, not a rounding of working space 13.
constexpr double kDisplayMatrix[3][3] = {
    {3.5064, -1.74, -0.5441},
    {-1.069, 1.9777, 0.0352},
    {0.0563, -0.197, 1.0511},
};
// This is 1 / 2.2, the encoding exponent.
constexpr double kDisplayGamma = 0.45454545454545453;

enum class Curve { Gamma, LStar, Rec709, ProPhoto, Srgb };

struct WorkingSpace {
  Curve curve;
  // Used as 1 / gamma by Curve::Gamma alone; the other curves leave it at 0.0, so a row switched
  // to Gamma needs a real value here to avoid a division by zero.
  double gamma;
  double m[3][3];
};

// Indexed by the working-space mode. Each matrix goes from XYZ as fractions to linear RGB, so the
// input must be divided by 100 first.
constexpr WorkingSpace kSpaces[16] = {
    {Curve::Gamma,
     2.19921875,
     {{2.041369, -0.5649464, -0.3446944}, {-0.969266, 1.8760108, 0.041556}, {0.0134474, -0.1183897, 1.0154096}}},
    {Curve::Gamma,
     1.8,
     {{2.9515373, -1.2894116, -0.4738445}, {-1.0851093, 1.9908566, 0.0372026}, {0.0854934, -0.2694964, 1.0912975}}},
    {Curve::Gamma,
     2.2,
     {{1.7552599, -0.4836786, -0.253}, {-0.5441336, 1.5068789, 0.0215528}, {0.0063467, -0.0175761, 1.2256959}}},
    {Curve::Gamma,
     2.2,
     {{1.683227, -0.4282363, -0.2360185}, {-0.7710229, 1.7065571, 0.04469}, {0.0400013, -0.0885376, 1.272364}}},
    {Curve::Gamma,
     2.2,
     {{2.7454669, -1.1358136, -0.4350269}, {-0.969266, 1.8760108, 0.041556}, {0.0112723, -0.1139754, 1.0132541}}},
    {Curve::Gamma,
     2.2,
     {{2.3706743, -0.9000405, -0.4706338}, {-0.513885, 1.4253036, 0.0885814}, {0.0052982, -0.0146949, 1.0093968}}},
    {Curve::Gamma,
     1.8,
     {{2.6422874, -1.223427, -0.3930143}, {-1.1119763, 2.0590183, 0.0159614}, {0.0821699, -0.2807254, 1.4559877}}},
    {Curve::Gamma,
     2.2,
     {{1.7603902, -0.4881198, -0.2536126}, {-0.7126288, 1.6527432, 0.0416715}, {0.0078207, -0.0347411, 1.2447743}}},
    {Curve::LStar,
     0.0,
     {{1.7827618, -0.4969847, -0.2690101}, {-0.9593623, 1.9477962, -0.0275807}, {0.0859317, -0.1744674, 1.3228273}}},
    {Curve::Gamma,
     2.2,
     {{2.0043819, -0.7304844, -0.2450052}, {-0.7110285, 1.6202126, 0.0792227}, {0.0381263, -0.086878, 1.2725438}}},
    {Curve::Rec709,
     0.0,
     {{1.9099961, -0.5324542, -0.2882091}, {-0.9846663, 1.999171, -0.0283082}, {0.0583056, -0.1183781, 0.8975535}}},
    {Curve::Rec709,
     0.0,
     {{3.0628971, -1.3931791, -0.4757517}, {-0.969266, 1.8760108, 0.041556}, {0.0678775, -0.2288548, 1.069349}}},
    {Curve::ProPhoto,
     0.0,
     {{1.3459433, -0.2556075, -0.0511118}, {-0.5445989, 1.5081673, 0.0205351}, {0, 0, 1.2118128}}},
    {Curve::Rec709,
     0.0,
     {{3.505396, -1.7394894, -0.543964}, {-1.0690722, 1.9778245, 0.0351722}, {0.05632, -0.1970226, 1.0502026}}},
    {Curve::Srgb,
     0.0,
     {{3.2404542, -1.5371385, -0.4985314}, {-0.969266, 1.8760108, 0.041556}, {0.0556434, -0.2040259, 1.0572252}}},
    {Curve::Gamma,
     2.2,
     {{1.4628067, -0.1840623, -0.2743606}, {-0.5217933, 1.4472381, 0.0677227}, {0.0349342, -0.096893, 1.2884099}}},
};

// Any other mode: the mode-13 matrix with gamma 2.2.
constexpr WorkingSpace kOtherMode = {
    Curve::Gamma,
    2.2,
    {{3.505396, -1.7394894, -0.543964}, {-1.0690722, 1.9778245, 0.0351722}, {0.05632, -0.1970226, 1.0502026}}};

// A value exactly at a threshold takes the linear branch.
double Compand(const WorkingSpace& s, double c) {
  // Thresholds are on the linear value, and the two branches of a curve nearly meet there: for
  // Srgb, 12.92 * 0.0031308 is about 0.04045, and the power branch gives the same.
  switch (s.curve) {
    case Curve::Gamma:
      return std::pow(c, 1.0 / s.gamma);
    case Curve::LStar:
      return c <= 0.008856 ? 9.033 * c : 1.16 * CubeRoot(c) - 0.16;
    case Curve::Rec709:
      return c <= 0.018 ? 4.5 * c : 1.099 * std::pow(c, 0.45) - 0.099;
    case Curve::ProPhoto:
      return c <= 0.001953125 ? 16.0 * c : std::pow(c, 1.0 / 1.8);
    case Curve::Srgb:
      return c <= 0.0031308 ? 12.92 * c : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
  }
  return c;
}

// v and out must be different arrays, since v is still read after out[0] has been written.
void Apply(const double (&m)[3][3], const double v[3], double out[3]) {
  for (int i = 0; i < 3; ++i) out[i] = m[i][0] * v[0] + m[i][1] * v[1] + m[i][2] * v[2];
}

// Gives encoded display components in 0..1. The curve must hold 31 values, because that length is
// passed on whatever the caller has.
void DisplayComponents(const double* curve, double c[3], int illuminant, int observer) {
  ColourTriple xyz;
  SpectrumToXYZ({curve, 31}, xyz, illuminant, observer);
  const double v[3] = {xyz[0] / 100.0, xyz[1] / 100.0, xyz[2] / 100.0};
  Apply(kDisplayMatrix, v, c);
  for (int i = 0; i < 3; ++i) {
    // Capping before the power keeps the encoded result within 0..1, so the callers can scale by
    // 255 without a further check.
    if (c[i] > 1.0) c[i] = 1.0;
    if (c[i] < 0.0) c[i] = 0.0;
    c[i] = std::pow(c[i], kDisplayGamma);
  }
}

}  // namespace

void SpectrumToDisplayRGB(const double* curve, int rgb[3]) {
  SpectrumToDisplayRGBEx(curve, rgb, kIlluminantCurrent, kObserverCurrent);
}

void SpectrumToDisplayRGBEx(const double* curve, int rgb[3], int illuminant, int observer) {
  double c[3];
  DisplayComponents(curve, c, illuminant, observer);
  // The cast cuts off the fraction, so 255 appears only when the component is exactly 1.0; 0.999
  // gives 254.
  for (int i = 0; i < 3; ++i) rgb[i] = static_cast<int>(c[i] * 255.0);
}

void SpectrumToDisplayRGBFloat(const double* curve, float rgb[3], int illuminant, int observer) {
  double c[3];
  DisplayComponents(curve, c, illuminant, observer);
  for (int i = 0; i < 3; ++i) rgb[i] = static_cast<float>(c[i]);
}

// Worked example for the red channel: XYZ 50, 50, 50 gives (3.5064 - 1.74 - 0.5441) * 0.5 = 0.611,
// encoded to 0.799, times 255 = 203.9, stored as 203.
void XYZToDisplayRGB(const ColourTriple& xyz, int rgb[3]) {
  const double v[3] = {xyz[0] / 100.0, xyz[1] / 100.0, xyz[2] / 100.0};
  double c[3];
  Apply(kDisplayMatrix, v, c);
  for (int i = 0; i < 3; ++i) {
    if (c[i] < 0.0) c[i] = 0.0;
    double e = 255.0 * std::pow(c[i], kDisplayGamma);
    // The upper limit is applied after encoding here. A linear value above 1 also encodes above 1,
    // so the cap has the same effect as one made earlier, and it keeps the cast in range.
    if (e > 255.0) e = 255.0;
    rgb[i] = static_cast<int>(e);
  }
}

int YxyToDisplayRGB(ColourTriple& yxy, double rgb[3]) {
  const double y = yxy[0], cx = yxy[1], cy = yxy[2];
  // y = 0 has no tristimulus values: reported as a colour outside, like a negative one.
  if (cy == 0.0) {
    yxy[1] = yxy[2] = 0.0;
    return -1;
  }
  // X = xY / y and Z = (1 - x - y)Y / y. Y is already a fraction, so nothing is divided by 100: Y
  // 0.5 with x = y = 0.3 gives X 0.5 and Z 0.667.
  const double v[3] = {cx * y / cy, y, (1.0 - cx - cy) * y / cy};
  // Z turns negative when x + y exceeds 1 with positive Y and y. The check precedes the matrix, so
  // rgb stays untouched; yxy[0] is kept while x and y are cleared.
  if (v[0] < 0.0 || v[1] < 0.0 || v[2] < 0.0) {
    yxy[1] = yxy[2] = 0.0;
    return -1;
  }
  double c[3];
  Apply(kDisplayMatrix, v, c);
  for (int i = 0; i < 3; ++i) {
    if (c[i] < 0.0) c[i] = 0.0;
    double e = 255.0 * std::pow(c[i], kDisplayGamma);
    if (e > 255.0) e = 255.0;
    // Stored without rounding or truncation, unlike the integer versions.
    rgb[i] = e;
  }
  return 0;
}

void XYZToWorkingSpaceRGB(int mode, const ColourTriple& xyz, int rgb_int[3], float rgb_float[3], int clamp) {
  // The range test guards the table index, and a mode outside it falls back to kOtherMode instead
  // of failing.
  const WorkingSpace& s = mode >= 0 && mode < 16 ? kSpaces[mode] : kOtherMode;
  const double v[3] = {xyz[0] / 100.0, xyz[1] / 100.0, xyz[2] / 100.0};
  double c[3];
  Apply(s.m, v, c);
  for (int i = 0; i < 3; ++i) {
    // Negative and undefined channels (a colour value that is not a number) show as 0.
    if (!(c[i] >= 0.0)) c[i] = 0.0;
    const double e = Compand(s, c[i]) * 255.0;
    rgb_float[i] = static_cast<float>(e);
    // Without clamping, a very bright colour can exceed the int range, where the cast would be
    // undefined; such values stop at the largest int.
    rgb_int[i] = e < 2147483647.0 ? static_cast<int>(e) : 2147483647;
    // Affects the upper end only. Negative channels have already become 0 whatever clamp says.
    if (clamp != 0) {
      if (rgb_float[i] > 255.0f) rgb_float[i] = 255.0f;
      if (rgb_int[i] > 255) rgb_int[i] = 255;
    }
  }
}

void XYZToWorkingRGB(const ColourTriple& xyz, float rgb[3]) {
  // XYZToWorkingSpaceRGB writes its integer output unconditionally, so it needs an array even
  // though only the floats are wanted here.
  int scratch[3];
  XYZToWorkingSpaceRGB(SettingsBlock.RgbWorkingSpaceSetting, xyz, scratch, rgb, 0);
  // The floats arrive on the 0..255 scale. As clamping was off, a channel brighter than the
  // space's white stays above 1.0.
  for (int i = 0; i < 3; ++i) rgb[i] /= 255.0f;
}

int calc_RGB_CMYK(const int rgb[3], CmykColour& cmyk) {
  for (int i = 0; i < 3; ++i) {
    if (rgb[i] < 0 || rgb[i] > 255) {
      platform::prompt::MessageBox("calc_RGB_CMYK RGB invalid value!", "", platform::prompt::MB_OK);
      return 0;
    }
  }
  // Pure black has k = 1, which would make the divisor 1 - k below zero-valued, so it is answered
  // directly.
  if (rgb[0] == 0 && rgb[1] == 0 && rgb[2] == 0) {
    cmyk = {0.0, 0.0, 0.0, 1.0};
    return 1;
  }
  const double r = rgb[0] / 255.0, g = rgb[1] / 255.0, b = rgb[2] / 255.0;
  // k becomes the smallest of the three complements, so at least one of c, m and y comes out as 0.
  // RGB 200, 100, 50 gives k = 0.216 and c, m, y = 0, 0.5, 0.75.
  double k = 1.0;
  if (1.0 - r < k) k = 1.0 - r;
  if (1.0 - g < k) k = 1.0 - g;
  if (1.0 - b < k) k = 1.0 - b;
  cmyk = {(1.0 - r - k) / (1.0 - k), (1.0 - g - k) / (1.0 - k), (1.0 - b - k) / (1.0 - k), k};
  return 1;
}

int calc_CMYK_RGB(const CmykColour& cmyk, int rgb[3]) {
  const double v[4] = {cmyk.c, cmyk.m, cmyk.y, cmyk.k};
  // All four components are checked before the first write to rgb.
  for (double x : v) {
    if (x < 0.0 || x > 1.0) {
      platform::prompt::MessageBox("calc_RGB_CMYK CMYK invalid value!", "", platform::prompt::MB_OK);
      return 0;
    }
  }
  const double w = 1.0 - cmyk.k;
  const double comps[3] = {cmyk.c, cmyk.m, cmyk.y};
  for (int i = 0; i < 3; ++i) {
    // Each channel is the light left by its ink and by black, cut to a whole number: c = 0 with k
    // = 0.5 gives 127.5, stored as 127.
    int e = static_cast<int>(w * (1.0 - comps[i]) * 255.0);
    if (e < 0) e = 0;
    if (e >= 256) e = 255;
    rgb[i] = e;
  }
  return 1;
}

}  // namespace core
