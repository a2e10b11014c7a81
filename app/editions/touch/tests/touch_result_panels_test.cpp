// The result panels of the touch job pages: the trend graph's scale, bands and segments, the
// trial knob, the appearance panel's value lists by mode and instrument, and the sample
// quadrants with and without their pictures.

#include "app/editions/touch/touch_result_panels.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "engine/recipe/touch_history.h"
#include "platform/gfx/image.h"

namespace app::touch {
namespace {

namespace gfx = platform::gfx;

bool Has(const std::vector<std::string>& calls, const std::string& text) {
  return std::any_of(calls.begin(), calls.end(), [&](const std::string& c) { return c.rfind(text, 0) == 0; });
}

core::AngleSpectra Flat(double v) {
  core::AngleSpectra s{};
  for (auto& g : s) g.fill(v);
  return s;
}

double DeltaE(const core::Spectrum31& a, const core::Spectrum31& b) {
  core::ColourTriple xa{}, xb{}, la{}, lb{};
  core::SpectrumToXYZ(a, xa, 99, 99);
  core::SpectrumToXYZ(b, xb, 99, 99);
  core::XYZToLab(xa, la, 99, 99);
  core::XYZToLab(xb, lb, 99, 99);
  return core::DeltaEab(la, lb);
}

TEST(TouchTrendGraph, TheScaleCountsTheEvenGeometriesAndFilledStepsOnly) {
  // D65 and the 10 degree observer for the "current" colour conditions.
  const auto kept = core::SettingsBlock;
  core::SettingsBlock.IlluminantIndexSetting = -1;
  core::SettingsBlock.ObserverSetting = 1;
  const core::AngleSpectra standard = Flat(0.5);
  core::AngleSpectra step = standard;
  for (int g : {0, 2, 4}) step[g].fill(0.05);  // far off, but not counted
  TrendGraphData d;
  d.standard = &standard;
  d.geometry_count = 6;
  d.steps[0] = &step;
  EXPECT_EQ(TrendGraphScale(d), 100.0) << "nothing counted above 0";
  step[3].fill(0.47);
  const double m = DeltaE(step[3], standard[3]);
  ASSERT_GT(m, 0.5);
  ASSERT_LT(m, 100);
  EXPECT_EQ(TrendGraphScale(d), engine::StepTrendScale(m));
  // A candidate further off raises the scale; an empty one (first value 0) does not.
  core::AngleSpectra candidate = standard, empty{};
  candidate[5].fill(0.2);
  d.candidate = &empty;
  EXPECT_EQ(TrendGraphScale(d), engine::StepTrendScale(m));
  d.candidate = &candidate;
  EXPECT_EQ(TrendGraphScale(d), engine::StepTrendScale(DeltaE(candidate[5], standard[5])));
  // The screen's colour stands for the current step only once the step has a colour of its own.
  core::AngleSpectra screen = standard;
  screen[1].fill(0.3);
  const double off = DeltaE(screen[1], standard[1]);
  ASSERT_GT(off, m);
  ASSERT_LT(off, 100);
  d.candidate = nullptr;
  d.current_sample = &screen;
  d.current_step = 1;  // an empty step
  EXPECT_EQ(TrendGraphScale(d), engine::StepTrendScale(m));
  d.current_step = 0;
  EXPECT_EQ(TrendGraphScale(d), engine::StepTrendScale(off));
  core::SettingsBlock = kept;
}

TEST(TouchTrendGraph, BandsAndSegmentsOfTheVisibleColumns) {
  const core::AngleSpectra standard = Flat(0.5);
  TrendGraphData d;
  d.standard = &standard;
  d.geometry_count = 6;
  // Identical samples: scale 100, the green band ends at y 3 with its line at y 2.
  const core::AngleSpectra same = standard;
  d.candidate = &same;
  d.steps[0] = d.steps[1] = &same;
  d.kinds[0] = 2;
  d.read[0] = 1;
  d.current_step = 1;
  auto dc = gfx::Canvas::Recording({450, 470});
  // A 450 x 470 frame maps logical units 1:1: x = 22 + lx, y = 455 - ly.
  PaintTrialTrendGraph(platform::ui::Window{}, *dc, gfx::Rect{0, 0, 450, 470}, d);
  auto calls = dc->Calls();
  EXPECT_TRUE(Has(calls, "FillSolidRect(22,452,422,455")) << "green band 0..3";
  EXPECT_TRUE(Has(calls, "TextOut(22,220,\"SCALE:100.0\")"));
  const auto line = [&](int x0, int y0, int x1, int y1) {
    const std::string move = "MoveTo(" + std::to_string(x0) + "," + std::to_string(y0) + ")";
    const std::string to = "LineTo(" + std::to_string(x1) + "," + std::to_string(y1) + ")";
    for (std::size_t i = 0; i + 1 < calls.size(); ++i)
      if (calls[i] == move && calls[i + 1] == to) return true;
    return false;
  };
  EXPECT_TRUE(line(22, 453, 422, 453)) << "the green line at y 2";
  EXPECT_TRUE(line(22, 455, 72, 455)) << "candidate to F";
  EXPECT_TRUE(line(72, 455, 172, 455)) << "F to C1";
  EXPECT_FALSE(line(172, 455, 272, 455)) << "C2 is empty";
  EXPECT_TRUE(Has(calls, "FillSolidRect(22,205,118,215")) << "F was read: its marker";
  EXPECT_TRUE(Has(calls, "TextOut(162,10,\"C1\")"));
  // From C1 on the columns are C1..C4; without step 0 no curve at all.
  dc->ClearCalls();
  d.first_column = 1;
  d.steps[0] = nullptr;
  d.language = 12;
  PaintTrialTrendGraph(platform::ui::Window{}, *dc, gfx::Rect{0, 0, 450, 470}, d);
  calls = dc->Calls();
  EXPECT_TRUE(Has(calls, "TextOut(62,10,\"K1\")"));
  EXPECT_FALSE(line(22, 455, 72, 455));
  EXPECT_FALSE(line(72, 455, 172, 455));
}

TEST(TouchTrendGraph, TheTrialKnobStaysOnItsTrack) {
  struct Case {
    int trial, x;
  };
  // Track 45..281 (knob 10): 33 pixels a column.
  const Case cases[] = {{-1, 45}, {0, 45}, {3, 144}, {6, 271}, {7, 271}};
  for (const Case& c : cases) EXPECT_EQ(TrialKnobX(45, 281, 7, 10, c.trial), c.x) << c.trial;
}

TEST(TouchAppearancePanel, ValueListsByModeAndInstrument) {
  const core::AngleSpectra standard = Flat(0.5), sample = Flat(0.45);
  ResultPanelData d;
  d.standard = &standard;
  d.sample = &sample;
  d.sample_texture[core::kTextureSg15] = 2.5f;
  d.sample_texture[core::kTextureG] = 1.25f;
  d.render_mode = 3;  // no picture: the lists only
  auto dc = gfx::Canvas::Recording({1280, 648});
  struct Case {
    int mode, model;
    const char* first;  // the first value text
    bool sparkle;
  };
  const Case cases[] = {{0, 0, "TextOut(680,170,\"HILITE:", true},
                        {1, 0, "TextOut(685,180,\"SHADE :", true},
                        {2, 0, "TextOut(710,200,\"SHADE:\")", true},
                        {0, 42, "TextOut(680,170,\"HILITE:", false}};
  for (const Case& c : cases) {
    dc->ClearCalls();
    d.instrument_model = c.model;
    // The lists follow the mode; the picture is drawn only for modes 0 to 2.
    d.render_mode = c.mode;
    d.standard = nullptr;  // keeps the window painter out; the values come from the record
    PaintAppearancePicture(platform::ui::Window{}, *dc, d);
    d.standard = &standard;
    const auto calls = dc->Calls();
    EXPECT_TRUE(Has(calls, c.first)) << c.mode << " " << c.model;
    // The value panel is cleared in every mode; the enlarged picture keeps its span.
    EXPECT_TRUE(Has(calls, c.mode == 2 ? "FillSolidRect(698,76,780,340" : "FillSolidRect(629,76,780,340")) << c.mode;
    EXPECT_EQ(Has(calls, c.mode == 2 ? "TextOut(710,110,\"      2.5\")" : "TextOut(680,90,\"SPARKLE: 2.5\")"),
              c.sparkle)
        << c.mode << " " << c.model;
  }
  // The standard texture is the target's only for the instruments that measure it.
  const float target[10] = {9, 9, 9, 9, 9, 9, 9, 9, 9, 9}, own[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  for (int model : {12, 41}) EXPECT_EQ(StandardTexture(model, target, own)[0], 9.0f) << model;
  for (int model : {0, 42, 19}) EXPECT_EQ(StandardTexture(model, target, own)[0], 1.0f) << model;
}

TEST(TouchSampleQuadrants, APictureShowsItsCentreAndAMissingOneIsBlack) {
  gfx::Image page = gfx::Image::Create(1280, 648);
  gfx::Image picture = gfx::Image::Create(300, 300);
  {
    gfx::Canvas p(picture);
    p.FillSolidRect(gfx::Rect{0, 0, 300, 300}, gfx::RGB(0, 0, 255));
    // The centre 146 x 132 block is red: only it reaches the quadrant.
    p.FillSolidRect(gfx::Rect{77, 84, 223, 216}, gfx::RGB(255, 0, 0));
  }
  QuadrantPictures q;
  q.target[0] = &picture;
  ResultPanelData d;
  {
    gfx::Canvas dc(page);
    dc.FillSolidRect(gfx::Rect{0, 0, 1280, 648}, gfx::RGB(255, 255, 255));
    PaintSampleQuadrants(dc, q, d);
  }
  EXPECT_EQ(page.GetPixel(338 + 140, 76 + 120), gfx::RGB(255, 0, 0)) << "the centre, not the blue edge";
  EXPECT_EQ(page.GetPixel(338 + 140, 208 + 60), gfx::RGB(0, 0, 0)) << "45 degrees of the target: none";
  EXPECT_EQ(page.GetPixel(484 + 60, 76 + 60), gfx::RGB(0, 0, 0)) << "the trial: none";
  EXPECT_EQ(page.GetPixel(700, 300), gfx::RGB(0, 0, 0)) << "the value panel";
  // The corner label stands on black, not over the picture.
  int red_under_label = 0;
  for (int y = 82; y < 94; ++y)
    for (int x = 344; x < 376; ++x) red_under_label += page.GetPixel(x, y) == gfx::RGB(255, 0, 0) ? 1 : 0;
  EXPECT_EQ(red_under_label, 0);

  // A picture smaller than its quadrant stands in the quadrant's middle, the rest black.
  gfx::Image small = gfx::Image::Create(100, 60);
  {
    gfx::Canvas p(small);
    p.FillSolidRect(gfx::Rect{0, 0, 100, 60}, gfx::RGB(255, 0, 0));
  }
  q.target[0] = &small;
  {
    gfx::Canvas dc(page);
    PaintSampleQuadrants(dc, q, d);
  }
  EXPECT_EQ(page.GetPixel(338 + 73 / 2 + 50, 76 + 66), gfx::RGB(255, 0, 0)) << "the middle";
  EXPECT_EQ(page.GetPixel(338 + 2, 76 + 30), gfx::RGB(0, 0, 0)) << "left of the picture";
  EXPECT_EQ(page.GetPixel(338 + 140, 76 + 125), gfx::RGB(0, 0, 0)) << "below it";
}

}  // namespace
}  // namespace app::touch
