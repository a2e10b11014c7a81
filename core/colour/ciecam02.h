#pragma once
// CIECAM02 colour appearance (CIE 159:2004) for one sample, with every intermediate value.
//
// The model follows CIE 159 up to the hue quadrature, whose last segment this system
// splits at 360 degrees (H = 385.9 there, eccentricity 0.856).

#include "core/colour/colour_types.h"

namespace core {

// 71 doubles in this order; the colour-difference and trend viewers copy it whole.
struct CIECAM02ResultRecord {
  double X, Y, Z;     // the sample, as passed
  double Xw, Yw, Zw;  // white point of the illuminant and observer
  double LA;          // adapting luminance (cd/m²)
  double F;           // surround factor
  double D;           // degree of adaptation
  double Yb;          // background luminance factor
  double c;           // surround exponent
  double Nc;          // chromatic induction factor
  double k, FL, n, Nbb, Ncb, z;
  double R, G, B;                   // CAT02 responses of the sample
  double Rw, Gw, Bw;                // ... and of the white
  double Rc, Gc, Bc;                // adapted responses of the sample
  double Rwc, Gwc, Bwc;             // ... and of the white
  double Xc, Yc, Zc;                // adapted sample back through the inverse CAT02 matrix
  double Xwc, Ywc, Zwc;             // adapted white, likewise
  double Rp, Gp, Bp;                // Hunt-Pointer-Estevez responses R', G', B' of the sample
  double Rwp, Gwp, Bwp;             // ... and of the white
  double Rap, Gap, Bap;             // post-adaptation responses Ra', Ga', Ba' of the sample
  double Rwap, Gwap, Bwap;          // ... and of the white
  double a, b;                      // opponent coordinates
  double h;                         // hue angle, 0..360 degrees
  double H;                         // hue quadrature, 0..400
  double red, green, yellow, blue;  // hue composition, 0..100 each
  double e;                         // eccentricity term (50000/13)·Nc·Ncb·et
  double A, Aw;                     // achromatic responses of the sample and the white
  double J, Q, t, s, C, M;
  double aC, bC, aM, bM, as, bs;  // C, M and s times cos h and sin h
};
static_assert(sizeof(CIECAM02ResultRecord) == 71 * sizeof(double));

// The one result record; each call overwrites it completely (the colour tools, user-interface
// thread). Not for concurrent callers.
extern CIECAM02ResultRecord CIECAM02Result;

// Hue quadrature H (0..400) of a hue angle h in degrees, and the share of each unique hue
// in H (0..100 each).
double CIECAM02HueQuadrature(double h);
void CIECAM02HueComposition(double H, double& red, double& yellow, double& green, double& blue);

// Codes as in SpectrumToXYZ; F, Yb, c and Nc passed as 0 take 1, 20, 0.69 and 1.
// LA = 0 leaves every result 0.
void ComputeCIECAM02(const ColourTriple& xyz, int illuminant, int observer, double LA, double F, double Yb, double c,
                     double Nc);

}  // namespace core
