// Image-band and texture prediction of grouped and slot formulas on a synthetic
// calibration set, and the two per-colorant image-band curves.

#include <gtest/gtest.h>

#include <cmath>

#include "core/colour/tristimulus.h"
#include "core/data/sparkle_grade.h"
#include "engine/texture/image_band_curves.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/tests/calibration_fixture.h"
#include "engine/texture/texture_curves.h"
#include "engine/texture/texture_prediction.h"

namespace engine {
namespace {

using texture_testing::Grouped;
using texture_testing::kBareFlopId;
using texture_testing::kFlopId;
using texture_testing::kMetalId;
using texture_testing::kOtherMetalId;
using texture_testing::kPearlId;
using texture_testing::kTintId;
using texture_testing::Slots;

class PredictionTest : public texture_testing::CalibrationFixture {
 protected:
  void SetUp() override {
    CalibrationFixture::SetUp();
    substrate.fill(0.5);
  }
  ImageBandValues Bands(const Grouped& f, float sentinel = -1.0f) {
    ImageBandValues v;
    for (auto& row : v) row.fill(sentinel);
    PredictImageBands(f.Groups(), v, substrate.data());
    return v;
  }
  core::TextureValues Texture(const Grouped& f) {
    core::TextureValues v;
    v.fill(-1.0f);
    PredictTexture(f.Groups(), v, substrate.data());
    return v;
  }
  ImageBandValues SlotBands(const Slots& s) {
    ImageBandValues v;
    for (auto& row : v) row.fill(-1.0f);
    PredictImageBandsSlots(s.ids, s.amounts, s.layers, s.classes, v, substrate.data());
    return v;
  }
  core::TextureValues SlotTexture(const Slots& s) {
    core::TextureValues v;
    v.fill(-1.0f);
    PredictTextureSlots(s.ids, s.amounts, s.layers, s.classes, v, substrate.data());
    return v;
  }
  static void ExpectNear(const ImageBandValues& a, const ImageBandValues& b, int angles, float tolerance = 1e-6f) {
    for (int x = 0; x < angles; ++x)
      for (int k = 0; k < 7; ++k) EXPECT_NEAR(a[x][k], b[x][k], tolerance) << x << " " << k;
  }
  core::Spectrum31 substrate{};
};

TEST_F(PredictionTest, CurvesFollowTheCalibrationPanels) {
  double at[7], white[7], black[7];
  const auto& m = core::EffectTables[0];
  for (const auto& [amount, level] : {std::pair{5.0, 0}, std::pair{10.0, 1}, std::pair{40.0, 2}}) {
    EffectImageBandsAt(0, 3, 0, kMetalId, amount, 0.9, at, white, black);
    for (int b = 0; b < 7; ++b) {
      EXPECT_NEAR(white[b], m.LevelBands1W[kMetalId][level][3][b], 1e-6) << amount;
      EXPECT_NEAR(black[b], m.LevelBands1B[kMetalId][level][3][b], 1e-6) << amount;
      EXPECT_NEAR(at[b], white[b], 1e-12);  // at the white substrate's reflectance
    }
  }
  EffectImageBandsAt(0, 3, 0, kMetalId, 0.0, 0.9, at, white, black);
  EXPECT_NEAR(white[0], core::ReferenceBands1W[3][0], 1e-12);
  EffectImageBandsAt(0, 3, 2, kMetalId, 10.0, 0.9, at, white, black);  // no tables for angle 2
  EXPECT_EQ(white[0], 0.0);

  // Without tint the factor is 1; at the tint of mix A and the mix's effect amount it is
  // the mix's ratio to its level panel.
  EXPECT_DOUBLE_EQ(EffectTintFactor(kMetalId, 3, 0, 0.0, 10.0, 0, 1, 0), 1.0);
  EXPECT_NEAR(EffectTintFactor(kMetalId, 3, 0, 2.0, 10.0, 0, 1, 0), 0.9, 1e-6);
  EXPECT_DOUBLE_EQ(EffectTintFactor(kPearlId, 3, 0, 2.0, 8.0, 1, 1, 0), 1.0);  // no tint mixes
  // Only mix A measured, at the second level: the first and third rows take its ratio.
  core::EffectTables[0].EbConc[kMetalId][2] = 0;
  EXPECT_NEAR(EffectTintFactor(kMetalId, 3, 0, 2.0, 5.0, 0, 1, 0), 0.9, 1e-6);
  EXPECT_NEAR(EffectTintFactor(kMetalId, 3, 0, 2.0, 20.0, 0, 1, 0), 0.9, 1e-6);
}

TEST_F(PredictionTest, TwoCoatImageBandsEdgeCases) {
  // No image angle: nothing is written.
  core::MeasureConditions.MeasureType = 0;
  ImageBandValues untouched = Bands(Grouped().Metallic(0, kMetalId, 10), 7.0f);
  for (const auto& row : untouched)
    for (float v : row) EXPECT_EQ(v, 7.0f);
  core::MeasureConditions.MeasureType = 4;

  // Absorption colorants only: the floor in the two existing angles, angle 2 left alone.
  ImageBandValues tint = Bands(Grouped().Absorption(0, kTintId, 5));
  for (int a = 0; a < 2; ++a)
    for (float v : tint[a]) EXPECT_EQ(v, 0.2f);
  EXPECT_EQ(tint[2][0], -1.0f);

  // Over black the metallic's bands are its black panel curve at the effect total.
  const Grouped metal = Grouped().Metallic(0, kMetalId, 10);
  substrate[14] = 0.05;
  const ImageBandValues over_black = Bands(metal);
  double at[7], white[7], black[7];
  EffectImageBandsAt(0, 3, 0, kMetalId, 10, 0.05, at, white, black);
  for (int b = 0; b < 7; ++b) EXPECT_FLOAT_EQ(over_black[0][b], static_cast<float>(black[b]));
  // A substrate value of exactly 0 stands for the white calibration substrate.
  substrate[14] = 0.0;
  const ImageBandValues zero = Bands(metal);
  substrate[14] = 0.9;
  ExpectNear(zero, Bands(metal), 2);
  EXPECT_GT(zero[0][0], over_black[0][0] - 5.0f);

  // Tint above the saturation amount (20): black and white coincide.
  const Grouped saturated = Grouped(metal).Absorption(0, kTintId, 25);
  substrate[14] = 0.05;
  const ImageBandValues sat_black = Bands(saturated);
  substrate[14] = 0.9;
  ExpectNear(sat_black, Bands(saturated), 2, 1e-5f);

  // Only the first filled run of metallic slots takes part; a later one counts in the total.
  const Grouped gap = Grouped(metal).Metallic(2, kMetalId, 4);
  const Grouped gap_other = Grouped(metal).Metallic(2, kOtherMetalId, 4);
  ExpectNear(Bands(gap), Bands(gap_other), 2);

  // A colorant code outside the grouped range predicts nothing.
  core::WorkTable[0].CoatType = 108;
  const ImageBandValues slot_code = Bands(metal);
  EXPECT_EQ(slot_code[0][0], -1.0f);
}

TEST_F(PredictionTest, FlopControlFactor) {
  const Grouped metal = Grouped().Metallic(0, kMetalId, 12).Pearl(0, kPearlId, 6);
  const ImageBandValues plain = Bands(metal);
  ASSERT_GT(plain[0][0], 0.3f);
  // Below the first level (2) the ratio runs linearly from 1: at 1, halfway to 0.9.
  const ImageBandValues below = Bands(Grouped(metal).Flop(0, kFlopId, 1));
  for (int a = 0; a < 2; ++a)
    for (int b = 0; b < 7; ++b) EXPECT_NEAR(below[a][b], plain[a][b] * 0.95, 1e-5) << a << " " << b;
  // Between levels 2 and 3 (amounts 4 and 8): 0.8 down to 0.7.
  const ImageBandValues between = Bands(Grouped(metal).Flop(0, kFlopId, 6));
  EXPECT_NEAR(between[0][3], plain[0][3] * 0.75, 1e-5);
  // A flop-control colorant without image data is neutral, not a factor of 0.
  ExpectNear(Bands(Grouped(metal).Flop(0, kBareFlopId, 6)), plain, 2);
  // Angle 2 (MeasureType 6) has no calibration: the floor.
  core::MeasureConditions.MeasureType = 6;
  const ImageBandValues three = Bands(Grouped(metal).Flop(0, kFlopId, 6));
  for (float v : three[2]) EXPECT_EQ(v, 0.2f);
}

TEST_F(PredictionTest, LayeredGroupedModels) {
  const Grouped metal = Grouped().Metallic(0, kMetalId, 12);
  const ImageBandValues two = Bands(metal);
  core::WorkTable[0].CoatType = 4;
  // No floor: absorption colorants only predict 0.
  const ImageBandValues none = Bands(Grouped().Absorption(0, kTintId, 3));
  for (int a = 0; a < 2; ++a)
    for (float v : none[a]) EXPECT_EQ(v, 0.0f);
  // Flop control in slot 0 and tint in absorption 5 and 6 take no part in a three-coat.
  ExpectNear(Bands(Grouped(metal).Flop(0, kFlopId, 6).Absorption(4, kTintId, 3)), two, 2);

  core::WorkTable[0].CoatType = 6;
  // The candy's top coat at 100 % hides everything; the 21 values become 0.
  const ImageBandValues hidden = Bands(Grouped(metal).Absorption(4, kTintId, 100));
  for (const auto& row : hidden)
    for (float v : row) EXPECT_EQ(v, 0.0f);
  // Without image angles nothing is predicted but the caller's values are attenuated.
  core::MeasureConditions.MeasureType = 0;
  const ImageBandValues scaled = Bands(Grouped(metal).Absorption(4, kTintId, 50), 2.0f);
  const float keep = static_cast<float>(1.0 - std::pow(0.5, 0.12));
  for (const auto& row : scaled)
    for (float v : row) EXPECT_EQ(v, keep * 2.0f);
  core::MeasureConditions.MeasureType = 4;
  // Flop control in slots 0, 1 and 2 with one ratio: the shares count slot 2 on top.
  const ImageBandValues plain = Bands(metal);
  const ImageBandValues flops = Bands(Grouped(metal).Flop(0, kFlopId, 0.5).Flop(1, kFlopId, 0.5).Flop(2, kFlopId, 1));
  const double g = 1.0 + (0.9 - 1.0) * 1.0 / 2.0;  // at the candy total 1 of slots 0 and 1
  // Flop control 3 is also the top coat, here at 1 %.
  const float top = static_cast<float>(1.0 - std::pow(0.01, 0.12));
  EXPECT_NEAR(flops[0][2], top * static_cast<float>(plain[0][2] * g * 2.0), 1e-5);
  // With slot 1 empty the factor's loop ends there: slot 2 is only top coat.
  const ImageBandValues gap = Bands(Grouped(metal).Flop(0, kFlopId, 1).Flop(2, kFlopId, 1));
  EXPECT_NEAR(gap[0][2], top * static_cast<float>(plain[0][2] * g), 1e-5);
}

TEST_F(PredictionTest, SlotFormulaImageBands) {
  core::WorkTable[0].CoatType = 108;
  // Without effect colorants there is no floor: 0.
  const ImageBandValues none = SlotBands(Slots().Add(kTintId, 5, 0, 0));
  for (int a = 0; a < 2; ++a)
    for (float v : none[a]) EXPECT_EQ(v, 0.0f);
  // A base layer alone is the three-coat pipeline with the substrate's luminance.
  const ImageBandValues base = SlotBands(Slots().Add(kMetalId, 12, 0, 1).Add(kPearlId, 6, 0, 2));
  core::ColourTriple xyz;
  core::SpectrumToXYZ(substrate, xyz, 99, 99);
  const double luminance = xyz[1] / 100.0;
  core::Spectrum31 as_grouped = substrate;
  as_grouped[14] = luminance;
  ImageBandValues grouped;
  const Grouped f = Grouped().Metallic(0, kMetalId, 12).Pearl(0, kPearlId, 6);
  PredictImageBandsThreeCoat(f.Groups(), grouped, as_grouped.data());
  ExpectNear(base, grouped, 2, 1e-5f);
  // Slots of a third layer or a fifth class are ignored.
  ExpectNear(SlotBands(Slots().Add(kMetalId, 12, 0, 1).Add(kPearlId, 6, 0, 2).Add(kMetalId, 30, 2, 1).Add(9, 3, 0, 4)),
             base, 2);
}

TEST_F(PredictionTest, TextureEdgeCases) {
  // An empty formula gives the floor and the grades of it.
  const core::TextureValues empty = Texture(Grouped());
  for (int k = 0; k < 10; ++k) {
    const bool grade = k == core::kTextureSg15 || k == core::kTextureSg45 || k == core::kTextureSg75;
    EXPECT_EQ(empty[k], grade ? core::SparkleGradeFromSiSa(0.1f, 0.1f) : 0.1f) << k;
  }
  EXPECT_EQ(empty[core::kTextureSg15], core::SparkleGradeFromSiSa(0.1f, 0.1f));
  EXPECT_NEAR(empty[core::kTextureSg45], 1.05e-8, 1e-10);

  const Grouped metal = Grouped().Metallic(0, kMetalId, 12).Pearl(0, kPearlId, 6);
  const core::TextureValues two = Texture(metal);
  EXPECT_GT(two[core::kTextureSi15], 1.0f);
  EXPECT_EQ(two[core::kTextureSg45], core::SparkleGradeFromSiSa(two[core::kTextureSi45], two[core::kTextureSa45]));
  // The three-angle instruments: 15 and 45 degrees only; Sg75 from zeros is 0.
  core::CurrentInstrumentModel = 41;
  const core::TextureValues six = Texture(metal);
  for (int k = 6; k < 10; ++k) EXPECT_EQ(six[k], 0.0f) << k;
  EXPECT_EQ(six[core::kTextureSi45], two[core::kTextureSi45]);
  core::CurrentInstrumentModel = 0;
  // Three-coat and candy equal the two-coat model without flop control.
  for (int coat : {4, 6}) {
    core::WorkTable[0].CoatType = coat;
    EXPECT_EQ(Texture(metal), two) << coat;
  }
  core::WorkTable[0].CoatType = 9;
  const core::TextureValues other = Texture(metal);
  for (float v : other) EXPECT_EQ(v, 0.0f);
  core::WorkTable[0].CoatType = 0;

  // Tint above the saturation amount: the metallic part no longer sees the substrate.
  const Grouped saturated = Grouped().Metallic(0, kMetalId, 12).Absorption(0, kTintId, 25);
  substrate[14] = 0.05;
  const core::TextureValues dark = Texture(saturated);
  substrate[14] = 0.9;
  for (int k = 0; k < 10; ++k) EXPECT_NEAR(Texture(saturated)[k], dark[k], 1e-5f) << k;
  substrate[14] = 0.5;
  // A flop-control colorant without texture data is neutral; one with data scales.
  EXPECT_EQ(Texture(Grouped(metal).Flop(0, kBareFlopId, 3)), two);
  const core::TextureValues scaled = Texture(Grouped(metal).Flop(0, kFlopId, 1));
  EXPECT_NEAR(scaled[core::kTextureG], two[core::kTextureG] * 0.95, 1e-5);
}

TEST_F(PredictionTest, SlotFormulaTexture) {
  // No weighted effect colorant in either layer: the floor texture, not a division by 0.
  const core::TextureValues none = SlotTexture(Slots().Add(kTintId, 5, 0, 0).Add(kFlopId, 2, 1, 3));
  for (int k : {core::kTextureSi15, core::kTextureSa45, core::kTextureG}) EXPECT_EQ(none[k], 0.1f) << k;
  EXPECT_TRUE(std::isfinite(none[core::kTextureSg15]));
  // Effect colorants in one layer only: that layer's texture, as the three-coat model has it.
  const core::TextureValues top = SlotTexture(Slots().Add(kTintId, 5, 0, 0).Add(kMetalId, 12, 1, 1));
  core::WorkTable[0].CoatType = 4;
  const core::TextureValues grouped = Texture(Grouped().Metallic(0, kMetalId, 12));
  for (int k = 0; k < 10; ++k) EXPECT_FLOAT_EQ(top[k], grouped[k]) << k;
  // A slot outside the two layers changes nothing.
  EXPECT_EQ(SlotTexture(Slots().Add(kTintId, 5, 0, 0).Add(kMetalId, 12, 1, 1).Add(kPearlId, 9, 3, 2)), top);
}

TEST_F(PredictionTest, WithoutAReferenceSetTheCorrectionLeavesThePredictions) {
  const Grouped metal = Grouped().Metallic(0, kMetalId, 12).Absorption(4, kTintId, 2).Flop(0, kFlopId, 1);
  const Slots slots = Slots().Add(kTintId, 5, 0, 0).Add(kMetalId, 12, 1, 1).Add(kFlopId, 2, 1, 3);
  for (int coat : {0, 3, 4, 6}) {
    core::WorkTable[0].CoatType = coat;
    core::ReferenceCorrectionSwitch = 0;
    const ImageBandValues bands = Bands(metal), slot_bands = SlotBands(slots);
    const core::TextureValues texture = Texture(metal), slot_texture = SlotTexture(slots);
    core::ReferenceCorrectionSwitch = 1;
    EXPECT_EQ(Bands(metal), bands) << coat;
    EXPECT_EQ(SlotBands(slots), slot_bands) << coat;
    EXPECT_EQ(Texture(metal), texture) << coat;
    EXPECT_EQ(SlotTexture(slots), slot_texture) << coat;
  }
}

}  // namespace
}  // namespace engine
