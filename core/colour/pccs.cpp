#include "core/colour/pccs.h"

#include <cmath>
#include <string>

#include "core/numeric/polynomial_roots.h"
#include "platform/text/text.h"

namespace core {

// The values as published with the system, including the top right corner 5.24 of g
// against the top left corner 5.25 of d.
const PccsToneRegion PccsToneRegions[kPccsToneRegionCount] = {
    {"dkg", 0, {0.97, 0.97, 3.98, 3.98}, {0, 2.72, 3.41, 0}},
    {"g", 1, {0.97, 0.97, 3.98, 3.98}, {2.72, 5.44, 5.24, 3.41}},
    {"ltg", 2, {0.97, 0.97, 3.98, 3.98}, {5.44, 8.15, 7.06, 5.24}},
    {"p", 3, {0.97, 0.97, 2.475, 2.475}, {8.15, 10, 10, 7.605}},
    {"p+", 3, {2.475, 2.475, 3.98, 3.98}, {7.605, 10, 10, 7.06}},
    {"dk", 4, {3.98, 3.98, 7, 7}, {0, 3.41, 4.08, 0}},
    {"d", 5, {3.98, 3.98, 7, 7}, {3.41, 5.25, 5.03, 4.08}},
    {"sf", 6, {3.98, 3.98, 7, 7}, {5.25, 7.06, 5.96, 5.03}},
    {"lt", 7, {3.98, 3.98, 5.49, 5.49}, {7.06, 10, 10, 6.51}},
    {"lt+", 7, {5.49, 5.49, 7, 7}, {6.51, 10, 10, 5.96}},
    {"dp", 8, {7, 7, 8.48, 8.48}, {0, 4.08, 4.41, 0}},
    {"s", 9, {7, 7, 8.48, 8.48}, {4.08, 5.96, 5.44, 4.41}},
    {"b", 10, {7, 7, 8.48, 8.48}, {5.96, 10, 10, 5.44}},
    {"v", 11, {8.48, 8.48, 10, 10}, {0, 10, 10, 0}},
    {"N", kPccsToneNeutral, {0, 0, 0.97, 0.97}, {0, 10, 10, 0}},
};

namespace {

double ToneLightness(double h, double V, double s) {
  return V - (0.31 - 0.34 * std::sqrt(1.0 - std::sin((h - 2.0) * kPi / 12.0))) * s;
}

double ValueFromTone(double h, double s, double l) {
  return (0.31 - 0.34 * std::sqrt(1.0 - std::sin((h - 2.0) * kPi / 12.0))) * s + l;
}

double ChromaFactorE(double h) { return 1.7 * std::sin((h + 2.2) * kPi / 12.0) + 12.0; }

double ChromaFactorK(double h, double V) {
  return 1.0 - std::exp(-(0.81 - 0.24 * std::sin((h - 2.6) * kPi / 12.0)) * V);
}

double ChromaFromSaturation(double h, double V, double s) {
  return (0.077 * s + 0.004 * s * s) * ChromaFactorE(h) * ChromaFactorK(h, V);
}

double MunsellHueFromPccs(double h) {
  const double b = (h - 1.0) * kPi / 12.0;
  double H = 15.915494309189533 * b - 1.0 + 0.12 * std::cos(b) + 0.34 * std::cos(2.0 * b) + 0.4 * std::cos(3.0 * b) -
             2.7 * std::sin(b) + 1.5 * std::sin(2.0 * b) - 0.4 * std::sin(3.0 * b);
  // Just above PCCS hue 1 the fit falls to 0 and below: that is the end of the Munsell
  // circle, one turn on.
  if (h >= 0.0 && h <= 1.04 && H <= 0.0) H += 100.0;
  return H;
}

}  // namespace

void PCCSSaturationFromChroma(double h, double V, double C, double& s) {
  const double e = ChromaFactorE(h);
  const double k = ChromaFactorK(h, V);
  // A neutral has no saturation. The root finder cannot show it: with a zero constant
  // term both of its starting values coincide and it stops at once, between the roots.
  if (!(C > 0.0) || !(k != 0.0)) {
    s = 0.0;
    return;
  }
  const Complex coefficients[3] = {{0.004 * e, 0.0}, {0.077 * e, 0.0}, {-C / k, 0.0}};
  Complex roots[3] = {};
  dka(coefficients, roots, 2, 1e-6, 100);
  s = std::fabs(roots[1].im) < 1e-5 ? roots[1].re : 0.0;
}

int MunsellToPCCS(ColourTriple& hvc, PccsColour& pccs, int /*unused1*/, int /*unused2*/, int kind) {
  if (kind == kMunsellToPccs) {
    const double H = hvc[0], V = hvc[1], C = hvc[2];
    const double a = H * kPi / 50.0;
    const double h = 3.819718634205488 * a + 1.0 + 0.24 + 0.02 * std::cos(a) - 0.1 * std::cos(2.0 * a) -
                     0.11 * std::cos(3.0 * a) + 0.68 * std::sin(a) - 0.3 * std::sin(2.0 * a) +
                     0.013 * std::sin(3.0 * a);
    double s = 0.0;
    PCCSSaturationFromChroma(h, V, C, s);
    pccs = {h, V, s, ToneLightness(h, V, s)};
    return 0;
  }
  if (kind == kPccsHVsToMunsell) {
    const double h = pccs.h, V = pccs.V, s = pccs.s;
    hvc = {MunsellHueFromPccs(h), V, ChromaFromSaturation(h, V, s)};
    pccs.l = ToneLightness(h, V, s);
    return 0;
  }
  if (kind == kPccsHslToMunsell) {
    const double h = pccs.h, s = pccs.s, l = pccs.l;
    hvc[0] = MunsellHueFromPccs(h);
    if (hvc[0] < 0.0) {
      hvc[0] = 0.0;
      return -1;
    }
    const double V = ValueFromTone(h, s, l);
    hvc[1] = V;
    pccs.V = V;
    if (V < 0.0) {
      hvc[1] = 0.0;
      return -1;
    }
    hvc[2] = ChromaFromSaturation(h, V, s);
    if (hvc[2] < 0.0) {
      hvc[2] = 0.0;
      return -1;
    }
    return 0;
  }
  return 0;
}

PccsTone PCCSNotationText(const PccsColour& pccs, char (&text)[kNotationTextSize], int mode) {
  PccsTone result = kPccsToneNone;
  std::string notation;
  const double s = pccs.s, l = pccs.l;
  for (const PccsToneRegion& region : PccsToneRegions) {
    double c[4];
    for (int j = 0; j < 4; ++j) {
      const int n = (j + 1) % 4;
      c[j] = (region.s[n] - region.s[j]) * (l - region.l[j]) - (s - region.s[j]) * (region.l[n] - region.l[j]);
    }
    // The left edge of N is the neutral axis itself, where every grey lies (saturation 0):
    // it belongs to N, which no other region touches.
    const bool left_edge_inside = region.code == kPccsToneNeutral;
    if (!((c[0] < 0.0 || (left_edge_inside && c[0] == 0.0)) && c[1] <= 0.0 && c[2] <= 0.0 && c[3] < 0.0)) continue;
    // Regions meet along shared edges; where two hold the colour the later one decides.
    const std::string symbol = region.symbol;
    const bool plus = !symbol.empty() && symbol.back() == '+';
    if (mode == kPccsTextWithHue) {
      const std::string base = plus ? symbol.substr(0, symbol.size() - 1) : symbol;
      const double hue = std::trunc(pccs.h);
      const std::string number =
          hue >= -2147483648.0 && hue <= 2147483647.0 ? platform::text::Format("%d", static_cast<int>(hue)) : "";
      notation = base + number + (plus ? "+" : "");
    } else {
      notation = symbol;
    }
    result = region.code;
  }
  platform::text::CopyToField(notation, text);
  return result;
}

}  // namespace core
