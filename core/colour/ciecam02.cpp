/*
 * Takes a sample and its reference white through the same chain of sharpened responses,
 * adaptation, cone responses and compression, because lightness is a ratio of the two achromatic
 * responses. The viewing-condition factors come first, since adaptation and compression depend on
 * them; hue must precede the eccentricity term, and chroma needs both that term and lightness.
 * Results are built in a local record and copied whole into the shared CIECAM02Result, where
 * callers read them until the next call replaces them.
 */
#include "core/colour/ciecam02.h"

#include <cmath>

#include "core/colour/tristimulus.h"

namespace core {

CIECAM02ResultRecord CIECAM02Result{};

namespace {

// Also carries X, Y, Z in r, g, b between the matrices.
struct Rgb {
  double r, g, b;
};

Rgb Cat02(double x, double y, double z) {
  return {0.7328 * x + 0.4296 * y - 0.1624 * z, -0.7036 * x + 1.6975 * y + 0.0061 * z,
          0.0030 * x + 0.0136 * y + 0.9834 * z};
}

Rgb InverseCat02(const Rgb& v) {
  return {1.096124 * v.r - 0.278869 * v.g + 0.182745 * v.b, 0.454369 * v.r + 0.473533 * v.g + 0.072098 * v.b,
          -0.009628 * v.r - 0.005698 * v.g + 1.015326 * v.b};
}

Rgb HuntPointerEstevez(const Rgb& xyz) {
  return {0.38971 * xyz.r + 0.68898 * xyz.g - 0.07868 * xyz.b, -0.22981 * xyz.r + 1.18340 * xyz.g + 0.04641 * xyz.b,
          xyz.b};
}

// Odd-symmetric for negative responses (colours outside the spectrum locus), as CIE 159
// specifies, so that they give finite values instead of a power of a negative number.
double PostAdaptation(double FL, double v) {
  const double p = std::pow(FL * std::fabs(v) / 100.0, 0.42);
  const double r = 400.0 * p / (p + 27.13);
  return (v < 0.0 ? -r : r) + 0.1;
}

}  // namespace

double CIECAM02HueQuadrature(double h) {
  // Hues below 20.14 finish the segment begun at 237.53: h = 0 gives 385.9, the value the last
  // line reaches at 360, and H climbs towards 400 before restarting at 0.
  if (h < 20.14) return 385.9 + 14.1 * (h / 0.856) / (h / 0.856 + (20.14 - h) / 0.8);
  // Distances are divided by the eccentricities of the two end hues, so the midpoint h = 55.07
  // gives about 46.7, not 50.
  if (h < 90.0) return 100.0 * ((h - 20.14) / 0.8) / ((h - 20.14) / 0.8 + (90.0 - h) / 0.7);
  if (h < 164.25) return 100.0 + 100.0 * ((h - 90.0) / 0.7) / ((h - 90.0) / 0.7 + (164.25 - h) / 1.0);
  if (h < 237.53) return 200.0 + 100.0 * ((h - 164.25) / 1.0) / ((h - 164.25) / 1.0 + (237.53 - h) / 1.2);
  return 300.0 + 85.9 * ((h - 237.53) / 1.2) / ((h - 237.53) / 1.2 + (360.0 - h) / 0.856);
}

void CIECAM02HueComposition(double H, double& red, double& yellow, double& green, double& blue) {
  // Neighbouring hues share 100 between them: H = 350 gives red 50 and blue 50.
  red = H > 300.0 ? H - 300.0 : (H < 100.0 ? 100.0 - H : 0.0);
  yellow = H <= 100.0 ? H : (H < 200.0 ? 200.0 - H : 0.0);
  green = (H > 100.0 && H < 200.0) ? H - 100.0 : ((H >= 200.0 && H < 300.0) ? 300.0 - H : 0.0);
  blue = H > 300.0 ? 400.0 - H : (H > 200.0 ? H - 200.0 : 0.0);
}

void ComputeCIECAM02(const ColourTriple& xyz, int illuminant, int observer, double LA, double F, double Yb, double c,
                     double Nc) {
  CIECAM02ResultRecord r{};
  if (LA == 0.0) {
    CIECAM02Result = r;
    return;
  }
  r.X = xyz[0];
  r.Y = xyz[1];
  r.Z = xyz[2];
  const ColourTriple white = IlluminantWhitePoint(illuminant, observer);
  r.Xw = white[0];
  r.Yw = white[1];
  r.Zw = white[2];

  r.LA = LA;
  r.F = F == 0.0 ? 1.0 : F;
  r.Yb = Yb == 0.0 ? 20.0 : Yb;
  r.c = c == 0.0 ? 0.69 : c;
  r.Nc = Nc == 0.0 ? 1.0 : Nc;

  // With F = 1 and LA = 50 the exponent is -1 and D is about 0.898.
  r.D = r.F * (1.0 - 0.2777777777777778 * std::exp((-LA - 42.0) / 92.0));
  r.k = 1.0 / (5.0 * LA + 1.0);
  const double k4 = r.k * r.k * r.k * r.k;
  r.FL = 0.2 * k4 * (5.0 * LA) + 0.1 * (1.0 - k4) * (1.0 - k4) * std::cbrt(5.0 * LA);
  r.n = r.Yb / r.Yw;
  r.Nbb = 0.725 * std::pow(1.0 / r.n, 0.2);
  r.Ncb = r.Nbb;
  r.z = 1.48 + std::sqrt(r.n);

  const Rgb s = Cat02(r.X, r.Y, r.Z);
  const Rgb w = Cat02(r.Xw, r.Yw, r.Zw);
  r.R = s.r, r.G = s.g, r.B = s.b;
  r.Rw = w.r, r.Gw = w.g, r.Bw = w.b;

  // D = 1 brings every channel of the white to Yw; D = 0 leaves all gains at 1.
  const Rgb gain{r.Yw * r.D / w.r + 1.0 - r.D, r.Yw * r.D / w.g + 1.0 - r.D, r.Yw * r.D / w.b + 1.0 - r.D};
  const Rgb sc{gain.r * s.r, gain.g * s.g, gain.b * s.b};
  const Rgb wc{gain.r * w.r, gain.g * w.g, gain.b * w.b};
  r.Rc = sc.r, r.Gc = sc.g, r.Bc = sc.b;
  r.Rwc = wc.r, r.Gwc = wc.g, r.Bwc = wc.b;

  const Rgb sx = InverseCat02(sc);
  const Rgb wx = InverseCat02(wc);
  r.Xc = sx.r, r.Yc = sx.g, r.Zc = sx.b;
  r.Xwc = wx.r, r.Ywc = wx.g, r.Zwc = wx.b;

  // This matrix takes XYZ, so the adapted responses had to go back through the inverse CAT02
  // first.
  const Rgb sp = HuntPointerEstevez(sx);
  const Rgb wp = HuntPointerEstevez(wx);
  r.Rp = sp.r, r.Gp = sp.g, r.Bp = sp.b;
  r.Rwp = wp.r, r.Gwp = wp.g, r.Bwp = wp.b;

  r.Rap = PostAdaptation(r.FL, sp.r);
  r.Gap = PostAdaptation(r.FL, sp.g);
  r.Bap = PostAdaptation(r.FL, sp.b);
  r.Rwap = PostAdaptation(r.FL, wp.r);
  r.Gwap = PostAdaptation(r.FL, wp.g);
  r.Bwap = PostAdaptation(r.FL, wp.b);

  r.a = r.Rap - 12.0 * r.Gap / 11.0 + r.Bap / 11.0;
  r.b = (r.Rap + r.Gap - 2.0 * r.Bap) / 9.0;
  r.h = std::atan2(r.b, r.a) * kRadToDeg;
  // atan2 gives -180..180, but the quadrature's segments start at 0: -90 becomes 270.
  if (r.h < 0.0) r.h += 360.0;

  r.H = CIECAM02HueQuadrature(r.h);
  CIECAM02HueComposition(r.H, r.red, r.yellow, r.green, r.blue);

  const double hr = r.h * kDegToRad;
  r.e = 961.5384615384615 * r.Nc * r.Ncb * (std::cos(hr + 2.0) + 3.8);
  // 0.305 cancels the 0.1 offsets of PostAdaptation (2 · 0.1 + 0.1 + 0.05 · 0.1), so a black
  // sample gives A = 0.
  r.A = (2.0 * r.Rap + r.Gap + 0.05 * r.Bap - 0.305) * r.Nbb;
  r.Aw = (2.0 * r.Rwap + r.Gwap + 0.05 * r.Bwap - 0.305) * r.Nbb;
  r.J = 100.0 * std::pow(r.A / r.Aw, r.c * r.z);
  const double FL4 = std::pow(r.FL, 0.25);
  r.Q = (4.0 / r.c) * std::sqrt(r.J / 100.0) * (r.Aw + 4.0) * FL4;
  r.t = r.e * std::sqrt(r.a * r.a + r.b * r.b) / (r.Rap + r.Gap + 1.05 * r.Bap);
  r.C = std::pow(r.t, 0.9) * std::sqrt(r.J / 100.0) * std::pow(1.64 - std::pow(0.29, r.n), 0.73);
  r.M = r.C * FL4;
  r.s = 100.0 * std::sqrt(r.M / r.Q);

  const double ch = std::cos(hr), sh = std::sin(hr);
  r.aC = r.C * ch, r.bC = r.C * sh;
  r.aM = r.M * ch, r.bM = r.M * sh;
  r.as = r.s * ch, r.bs = r.s * sh;
  CIECAM02Result = r;
}

}  // namespace core
