#include "core/colour/pccs.h"

#include <gtest/gtest.h>

#include <string>

namespace core {
namespace {

TEST(MunsellToPCCS, StrongRedIsVivid) {
  ColourTriple hvc{5, 4, 14};
  PccsColour pccs;
  ASSERT_EQ(MunsellToPCCS(hvc, pccs, 0, 0, kMunsellToPccs), 0);
  EXPECT_NEAR(pccs.h, 2.3578, 5e-5);
  EXPECT_EQ(pccs.V, 4.0);
  EXPECT_NEAR(pccs.s, 9.3547, 5e-5);
  EXPECT_NEAR(pccs.l, 4.1283, 5e-5);
  char text[kNotationTextSize];
  EXPECT_EQ(PCCSNotationText(pccs, text, kPccsTextWithHue), 11);
  EXPECT_STREQ(text, "v2");
  EXPECT_EQ(PCCSNotationText(pccs, text, kPccsTextSymbolOnly), 11);
  EXPECT_STREQ(text, "v");
}

TEST(MunsellToPCCS, GreysHaveNoSaturation) {
  // A chroma of 0 has saturation 0 and tone lightness V; the root finder alone would stop
  // at its coinciding starting values, -9.625, which is not a root.
  ColourTriple hvc{35, 6, 0};
  PccsColour pccs;
  ASSERT_EQ(MunsellToPCCS(hvc, pccs, 0, 0, kMunsellToPccs), 0);
  EXPECT_EQ(pccs.s, 0.0);
  EXPECT_EQ(pccs.l, 6.0);
  double s = -1;
  PCCSSaturationFromChroma(pccs.h, 6, 0, s);
  EXPECT_EQ(s, 0.0);
  // The saturation is the positive root for a real chroma, and back again gives the chroma.
  PCCSSaturationFromChroma(pccs.h, 6, 3, s);
  EXPECT_GT(s, 0.0);
  PccsColour back{pccs.h, 6, s, 0};
  ColourTriple munsell{};
  MunsellToPCCS(munsell, back, 0, 0, kPccsHVsToMunsell);
  EXPECT_NEAR(munsell[2], 3.0, 1e-5);
}

TEST(MunsellToPCCS, HueFitsAreSeparateInOppositeDirections) {
  ColourTriple five{5, 4, 14};
  PccsColour from_five;
  MunsellToPCCS(five, from_five, 0, 0, kMunsellToPccs);
  struct Case {
    double h, H, tolerance;
  } cases[] = {{from_five.h, 4.9098, 5e-5}, {1.0, 99.86, 5e-3}, {1.05, 0.056, 5e-4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.h);
    PccsColour pccs{c.h, 5, 4, 0};
    ColourTriple hvc{};
    ASSERT_EQ(MunsellToPCCS(hvc, pccs, 0, 0, kPccsHVsToMunsell), 0);
    EXPECT_NEAR(hvc[0], c.H, c.tolerance);
    EXPECT_EQ(hvc[1], 5.0);
  }
}

TEST(MunsellToPCCS, ToneLightnessGivesTheValue) {
  ColourTriple hvc{5, 4, 14};
  PccsColour pccs;
  MunsellToPCCS(hvc, pccs, 0, 0, kMunsellToPccs);
  PccsColour tone{pccs.h, 0, pccs.s, pccs.l};
  ColourTriple back{};
  ASSERT_EQ(MunsellToPCCS(back, tone, 0, 0, kPccsHslToMunsell), 0);
  EXPECT_NEAR(back[1], 4.0, 1e-12);
  EXPECT_NEAR(tone.V, 4.0, 1e-12);
  EXPECT_NEAR(back[2], 14.0, 1e-5);

  // A tone lightness that puts the value below 0 fails with the value set to 0.
  PccsColour too_dark{8, 0, 2, -3};
  ColourTriple out{7, 7, 7};
  EXPECT_EQ(MunsellToPCCS(out, too_dark, 0, 0, kPccsHslToMunsell), -1);
  EXPECT_EQ(out[1], 0.0);
  EXPECT_LT(too_dark.V, 0.0);
}

TEST(PCCSNotationText, PlacesColoursInTheToneRegions) {
  struct Case {
    double h, s, l;
    PccsTone code;
    const char* with_hue;
    const char* symbol;
  } cases[] = {
      {8.4, 3.0, 9.0, 3, "p8+", "p+"},   {12.2, 6.0, 8.0, 7, "lt12+", "lt+"}, {12.2, 4.5, 8.0, 7, "lt12", "lt"},
      {3.0, 2.0, 1.0, 0, "dkg3", "dkg"}, {20.0, 9.0, 10.0, 11, "v20", "v"},  // the top edge is inside
      {6.0, 0.5, 5.0, 12, "N6", "N"},    {6.0, 5.0, 4.0, 5, "d6", "d"},       {6.0, 7.5, 7.0, 10, "b6", "b"},
      {6.0, 0.0, 5.0, 12, "N6", "N"},                                   // the neutral axis, the left edge of N
      {6.0, 0.0, 0.0, -1, "", ""},                                      // its bottom corner
      {6.0, 0.0, 10.0, 12, "N6", "N"},   {6.0, -0.1, 5.0, -1, "", ""},  // left of the axis
      {6.0, 5.0, 0.0, -1, "", ""},                                      // bottom edge of dk
      {6.0, 10.5, 5.0, -1, "", ""},                                     // beyond every region
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.with_hue);
    const PccsColour pccs{c.h, 5, c.s, c.l};
    char text[kNotationTextSize] = "junk";
    EXPECT_EQ(PCCSNotationText(pccs, text, kPccsTextWithHue), c.code);
    EXPECT_STREQ(text, c.with_hue);
    EXPECT_EQ(PCCSNotationText(pccs, text, kPccsTextSymbolOnly), c.code);
    EXPECT_STREQ(text, c.symbol);
  }
}

TEST(PCCSNotationText, GreysAreNeutral) {
  // A Munsell grey has saturation 0 and lies on the neutral axis: N, as does a grey with a
  // trace of chroma.
  char text[kNotationTextSize];
  for (double chroma : {0.0, 0.2}) {
    ColourTriple hvc{35, 6, chroma};
    PccsColour pccs;
    MunsellToPCCS(hvc, pccs, 0, 0, kMunsellToPccs);
    EXPECT_EQ(PCCSNotationText(pccs, text, kPccsTextSymbolOnly), kPccsToneNeutral) << chroma;
    EXPECT_STREQ(text, "N");
  }
}

}  // namespace
}  // namespace core
