/*
 * Fills all six spaces of one colour from whichever was entered, with XYZ as the hub. Most inputs
 * are first turned into XYZ, and FromXYZ then derives the rest, skipping what the flags mark as
 * given. Munsell input instead reaches XYZ through Yxy and fills the other spaces itself, so the
 * entered notation is not recomputed.
 */
#include "core/colour/colour_calculator.h"

#include "core/colour/cielab.h"
#include "core/colour/munsell_tables.h"
#include "core/colour/rgb_working_spaces.h"
#include "core/colour/screen_colours.h"

namespace core {

namespace {

constexpr int kAdobeSpace = 0;  // "Adobe_D65"
constexpr int kSrgbSpace = 14;  // "sRGB_D65"

// The flags keep entered values from a lossy round trip; LabToXYZ, for one, raises components to
// 1e-7. With lab_given the caller must have set both lab and lch.
void FromXYZ(CalculatorColour& c, bool lab_given, bool rgb_given[2]) {
  if (!lab_given) {
    XYZToLab(c.xyz, c.lab, kIlluminantD65, kObserver10);
    LabToLCh(c.lab, c.lch);
  }
  int rgb_int[3];
  if (!rgb_given[0]) XYZToWorkingSpaceRGB(kAdobeSpace, c.xyz, rgb_int, c.adobe, 1);
  if (!rgb_given[1]) XYZToWorkingSpaceRGB(kSrgbSpace, c.xyz, rgb_int, c.srgb, 1);
  ColourTriple xyz = c.xyz, yxy{};
  XYZToYxy(xyz, yxy, 0);
  if (YxyToMunsell(yxy, c.munsell, kMunsellIlluminantD65, 0, 0) != 0) c.munsell = {-1.0, -1.0, -1.0};
}

}  // namespace

CalculatorColour ConvertCalculatorColour(int space, const double (&input)[3]) {
  CalculatorColour c;
  bool rgb_given[2] = {false, false};
  switch (space) {
    case kCalcXYZ:
      c.xyz = {input[0], input[1], input[2]};
      FromXYZ(c, false, rgb_given);
      break;
    case kCalcLab:
      c.lab = {input[0], input[1], input[2]};
      LabToXYZ(c.lab, c.xyz, kIlluminantD65, kObserver10);
      LabToLCh(c.lab, c.lch);
      FromXYZ(c, true, rgb_given);
      break;
    case kCalcLCh:
      c.lch = {input[0], input[1], input[2]};
      LChToLab(c.lch, c.lab);
      LabToXYZ(c.lab, c.xyz, kIlluminantD65, kObserver10);
      FromXYZ(c, true, rgb_given);
      break;
    case kCalcAdobeRgb:
    case kCalcSrgb: {
      const int r = static_cast<int>(input[0]), g = static_cast<int>(input[1]), b = static_cast<int>(input[2]);
      // The cast cuts towards zero, so -0.5 passes as 0, while -1 leaves XYZ at zero and the
      // conversion still runs.
      if (r >= 0 && g >= 0 && b >= 0) calc_RGB_XYZEx(space == kCalcAdobeRgb ? kAdobeSpace : kSrgbSpace, r, g, b, c.xyz);
      // Keeps the fraction: 127.6 is converted as 127 but shown as 127.6.
      float* own = space == kCalcAdobeRgb ? c.adobe : c.srgb;
      for (int k = 0; k < 3; ++k) own[k] = static_cast<float>(input[k]);
      // Relies on the two RGB codes being consecutive: Adobe gives index 0, sRGB 1.
      rgb_given[space - kCalcAdobeRgb] = true;
      FromXYZ(c, false, rgb_given);
      break;
    }
    case kCalcMunsell: {
      c.munsell = {input[0], input[1], input[2]};
      ColourTriple hvc = c.munsell, yxy{};
      if (YxyToMunsell(yxy, hvc, kMunsellIlluminantD65, 0, 1) != 0) {
        // The remaining spaces stay zero, and munsell_placed() reports false.
        c.munsell = {-1.0, -1.0, -1.0};
        break;
      }
      XYZToYxy(c.xyz, yxy, 1);
      XYZToLab(c.xyz, c.lab, kIlluminantD65, kObserver10);
      LabToLCh(c.lab, c.lch);
      int rgb_int[3];
      XYZToWorkingSpaceRGB(kAdobeSpace, c.xyz, rgb_int, c.adobe, 1);
      XYZToWorkingSpaceRGB(kSrgbSpace, c.xyz, rgb_int, c.srgb, 1);
      break;
    }
    default:
      break;
  }
  return c;
}

void CalculatorSpaceValues(const CalculatorColour& c, int space, double (&out)[3]) {
  for (int k = 0; k < 3; ++k) {
    switch (space) {
      case kCalcXYZ:
        out[k] = c.xyz[k];
        break;
      case kCalcLab:
        out[k] = c.lab[k];
        break;
      case kCalcLCh:
        out[k] = c.lch[k];
        break;
      case kCalcAdobeRgb:
        out[k] = c.adobe[k];
        break;
      case kCalcSrgb:
        out[k] = c.srgb[k];
        break;
      default:
        out[k] = c.munsell[k];
        break;
    }
  }
}

}  // namespace core
