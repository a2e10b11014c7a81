/*
 * Turns RGB components into XYZ by undoing the tone curve of each channel and then multiplying by
 * a 3x3 matrix. Two routes share the final Multiply step: the display functions use one fixed
 * matrix with a plain 2.2 power, while calc_RGB_XYZEx picks curve and matrix from a table by
 * index. Both work on components scaled to 0..1 and give XYZ on a scale where full white has Y
 * near 100. The tables are constant, so calls share no changing state and need no order.
 */
#include "core/colour/rgb_working_spaces.h"

#include <cmath>

#include "platform/prompt/prompt.h"

namespace core {

// The position is the working-space index, so this order must match kSpaces below: entry 14 is
// sRGB_D65 here and the Srgb curve there.
const char* const RgbWorkingSpaceNames[kRgbWorkingSpaceCount] = {
    "Adobe_D65",      "Apple_D65",   "Best_D50", "Beta_D50",         "Bruce_D65", "CIE_E",
    "ColorMatch_D50", "DonRGB4_D50", "ECI_D50",  "EktaSpacePS5_D50", "NTSC_C",    "PALSecam_D65",
    "ProPhoto_D50",   "SMPTEC_D65",  "sRGB_D65", "WideGamut_D50",
};

namespace {

constexpr double kDisplayMatrix[3][3] = {
    {0.3933, 0.3651, 0.1903},
    {0.2123, 0.7010, 0.0858},
    {0.0182, 0.1117, 0.9570},
};

enum class Curve { Gamma, Srgb, LStar, Video, WideRange };

struct WorkingSpace {
  // Decides whether gamma counts: only Curve::Gamma reads it, and the rows with another curve hold
  // 0.0 there.
  Curve curve;
  double gamma;
  double m[3][3];
};

constexpr WorkingSpace kSpaces[kRgbWorkingSpaceCount] = {
    {Curve::Gamma,
     2.19921875,
     {{0.5767309, 0.1855540, 0.1881852}, {0.2973769, 0.6273491, 0.0752741}, {0.0270343, 0.0706872, 0.9911085}}},
    {Curve::Gamma,
     1.8,
     {{0.4497288, 0.3162486, 0.1844926}, {0.2446525, 0.6720283, 0.0833192}, {0.0251848, 0.1411824, 0.9224628}}},
    {Curve::Gamma,
     2.2,
     {{0.6326696, 0.2045558, 0.1269946}, {0.2284569, 0.7373523, 0.0341908}, {0, 0.0095142, 0.8156958}}},
    {Curve::Gamma,
     2.2,
     {{0.6712537, 0.1745834, 0.1183829}, {0.3032726, 0.6637861, 0.0329413}, {0, 0.0407010, 0.7845090}}},
    {Curve::Gamma,
     2.2,
     {{0.4674162, 0.2944512, 0.1886026}, {0.2410115, 0.6835475, 0.0754410}, {0.0219101, 0.0736128, 0.9933071}}},
    {Curve::Gamma,
     2.2,
     {{0.4887180, 0.3106803, 0.2006017}, {0.1762044, 0.8129847, 0.0108109}, {0, 0.0102048, 0.9897952}}},
    {Curve::Gamma,
     1.8,
     {{0.5093439, 0.3209071, 0.1339691}, {0.2748840, 0.6581315, 0.0669845}, {0.0242545, 0.1087821, 0.6921735}}},
    {Curve::Gamma,
     2.2,
     {{0.6457711, 0.1933511, 0.1250978}, {0.2783496, 0.6879702, 0.0336802}, {0.0037113, 0.0179861, 0.8035125}}},
    {Curve::LStar,
     0.0,
     {{0.6502043, 0.1780774, 0.1359384}, {0.3202499, 0.6020711, 0.0776791}, {0, 0.0678390, 0.7573710}}},
    {Curve::Gamma,
     2.2,
     {{0.5938914, 0.2729801, 0.0973485}, {0.2606286, 0.7349465, 0.0044249}, {0, 0.0419969, 0.7832131}}},
    {Curve::Video,
     0.0,
     {{0.6068909, 0.1735011, 0.2003480}, {0.2989164, 0.5865990, 0.1144845}, {0, 0.0660957, 1.1162243}}},
    {Curve::Video,
     0.0,
     {{0.4306190, 0.3415419, 0.1783091}, {0.2220379, 0.7066384, 0.0713236}, {0.0201853, 0.1295504, 0.9390944}}},
    {Curve::WideRange, 0.0, {{0.7976749, 0.1351917, 0.0313534}, {0.2880402, 0.7118741, 0.0000857}, {0, 0, 0.8252100}}},
    {Curve::Video,
     0.0,
     {{0.3935891, 0.3652497, 0.1916313}, {0.2124132, 0.7010437, 0.0865432}, {0.0187423, 0.1119313, 0.9581563}}},
    {Curve::Srgb,
     0.0,
     {{0.4124564, 0.3575761, 0.1804375}, {0.2126729, 0.7151522, 0.0721750}, {0.0193339, 0.1191920, 0.9503041}}},
    {Curve::Gamma,
     2.2,
     {{0.7161046, 0.1009296, 0.1471858}, {0.2581874, 0.7249378, 0.0168748}, {0, 0.0517813, 0.7734287}}},
};

// Maps an encoded component to linear light. Except for Gamma, the curves have a straight part
// near black and a power part above it, and the threshold is on the encoded value. For sRGB, 128 /
// 255 = 0.502 lies above 0.04045 and gives ((0.502 + 0.055) / 1.055)^2.4, about 0.216.
double Linearise(const WorkingSpace& s, double v) {
  switch (s.curve) {
    case Curve::Gamma:
      return std::pow(v, s.gamma);
    case Curve::Srgb:
      return v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    case Curve::LStar: {
      // Both branches meet here: 0.08 / 9.033 and (0.24 / 1.16)^3 are each about 0.008856.
      if (v <= 0.08) return v / 9.033;
      const double t = (v + 0.16) / 1.16;
      return t * t * t;
    }
    case Curve::Video:
      return v <= 0.081 ? v / 4.5 : std::pow((v + 0.099) / 1.099, 1.0 / 0.45);
    case Curve::WideRange:
      // The join is exact: 0.03125 / 16 and 0.03125^1.8 are both 2^-9.
      return v <= 0.03125 ? v / 16.0 : std::pow(v, 1.8);
  }
  return v;
}

void Multiply(const double (&m)[3][3], double r, double g, double b, ColourTriple& xyz) {
  xyz = {(m[0][0] * r + m[0][1] * g + m[0][2] * b) * 100.0, (m[1][0] * r + m[1][1] * g + m[1][2] * b) * 100.0,
         (m[2][0] * r + m[2][1] * g + m[2][2] * b) * 100.0};
}

}  // namespace

void DisplayUnitRGBToXYZ(double r, double g, double b, ColourTriple& xyz) {
  // Components must not be negative, because std::pow of a negative base with exponent 2.2 is not
  // a number.
  Multiply(kDisplayMatrix, std::pow(r, 2.2), std::pow(g, 2.2), std::pow(b, 2.2), xyz);
}

void DisplayRGBToXYZ(int r, int g, int b, ColourTriple& xyz) {
  DisplayUnitRGBToXYZ(r / 255.0, g / 255.0, b / 255.0, xyz);
}

void DisplayRGBToXYZ2(int r, int g, int b, ColourTriple& xyz) { DisplayRGBToXYZ(r, g, b, xyz); }

void DisplayUnitRGBToXYZ2(double r, double g, double b, ColourTriple& xyz) { DisplayUnitRGBToXYZ(r, g, b, xyz); }

int calc_RGB_XYZEx(int space, int r, int g, int b, ColourTriple& xyz) {
  using platform::prompt::MB_OK;
  // Must come before kSpaces is indexed, since the table has no entry for other values.
  if (space < 0 || space >= kRgbWorkingSpaceCount) {
    platform::prompt::MessageBox("calc_RGB_XYZEx Not supported Color Space, please check mode parameter", "", MB_OK);
    return 0;
  }
  const double v[3] = {r / 255.0, g / 255.0, b / 255.0};
  // All three components are checked before xyz is written, so a failure leaves it as it was.
  // Values above 255 pass and are converted by the same curve.
  for (double c : v) {
    if (c < 0.0) {
      platform::prompt::MessageBox("calc_RGB_XYZEx RGB value cannot < 0", "", MB_OK);
      return 0;
    }
  }
  const WorkingSpace& s = kSpaces[space];
  Multiply(s.m, Linearise(s, v[0]), Linearise(s, v[1]), Linearise(s, v[2]), xyz);
  return 1;
}

}  // namespace core
