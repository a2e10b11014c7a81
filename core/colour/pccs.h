#pragma once
// The PCCS (Practical Colour Co-ordinate System): hue, saturation and tone lightness from
// Munsell hue, value and chroma and back by analytic fits, and the hue-tone notation
// (tone symbol and hue number, such as ltg12 or dp8) from the tone regions.

#include "core/colour/colour_types.h"
#include "core/colour/munsell_notation.h"

namespace core {

// PCCS hue h (1..24, continuous), Munsell value V, PCCS saturation s, tone lightness l.
struct PccsColour {
  double h = 0.0;
  double V = 0.0;
  double s = 0.0;
  double l = 0.0;
};

// The tone codes; p and p+ share a code, as do lt and lt+.
using PccsTone = int;
inline constexpr PccsTone kPccsToneNone = -1;
inline constexpr PccsTone kPccsToneNeutral = 12;  // N

// One quadrilateral of the tone diagram, corners P0..P3 as (s, l).
struct PccsToneRegion {
  const char* symbol;
  PccsTone code;
  double s[4];
  double l[4];
};
inline constexpr int kPccsToneRegionCount = 15;
extern const PccsToneRegion PccsToneRegions[kPccsToneRegionCount];

inline constexpr int kMunsellToPccs = 0;     // H, V, C to h, V, s, l
inline constexpr int kPccsHVsToMunsell = 1;  // h, V, s to H, V, C (and l)
inline constexpr int kPccsHslToMunsell = 2;  // h, s, l to H, V, C (and V)

// 0, or -1 (kind 2 only) with the offending Munsell component set to 0. The two ints are
// not read.
int MunsellToPCCS(ColourTriple& hvc, PccsColour& pccs, int unused1, int unused2, int kind);

// The PCCS saturation of a Munsell chroma at PCCS hue h and value V; 0 for a neutral
// (chroma 0 or less).
void PCCSSaturationFromChroma(double h, double V, double C, double& s);

inline constexpr int kPccsTextWithHue = 0;
inline constexpr int kPccsTextSymbolOnly = 1;

// The tone region of (s, l) as text (symbol with or without the hue number; the whole
// buffer written, empty when no region holds the colour) and its tone code, -1 for none.
// A grey (saturation 0) is N.
PccsTone PCCSNotationText(const PccsColour& pccs, char (&text)[kNotationTextSize], int mode);

}  // namespace core
