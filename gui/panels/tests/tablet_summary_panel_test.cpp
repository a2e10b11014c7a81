/*
 * Checks the summary panel by recording its drawing calls and searching them for expected texts,
 * next to direct checks of its difference colours and coat tags. A shared fixture supplies the
 * spectra and the global measure conditions; the tests then vary the view's coat types, language
 * and stored differences, or zero single reflectances, and paint again. Texts that must be absent
 * are looked for as well, so the recording has to be cleared or renewed between drawings.
 */
#include "gui/panels/tablet_summary_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/data/settings_block.h"

namespace gui::panels {
namespace {

namespace gfx = platform::gfx;

// Matches any part of a call, so a bare text is found at whatever position it was drawn; a
// fragment such as TextOut(500,680, ties it to its place.
bool Drew(const std::vector<std::string>& calls, const std::string& text) {
  return std::any_of(calls.begin(), calls.end(),
                     [&](const std::string& c) { return c.find(text) != std::string::npos; });
}

// Six measured geometries with the sample just off the target, under the panel's measure
// conditions for the test's length.
struct Measured {
  // The global record is copied before the body overwrites it, and the destructor writes that copy
  // back.
  Measured() : saved(core::MeasureConditions) {
    core::MeasureConditions.GeometryCount = 6;
    core::MeasureConditions.BandCount = 31;
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 31; ++b) target[g][b] = 0.3, sample[g][b] = 0.31;
    view.geometry_count = 6;
    // The view points at this object's own arrays, so a test that edits target or sample changes
    // the next drawing without touching the view. A copied Measured would still point into the
    // first one, hence the deleted copy operations.
    view.target = &target;
    view.sample = &sample;
  }
  ~Measured() { core::MeasureConditions = saved; }
  Measured(const Measured&) = delete;
  Measured& operator=(const Measured&) = delete;

  const core::MeasureConditionsRecord saved;
  core::AngleSpectra target{}, sample{};
  TabletSummaryView view;
};

TEST(TabletSummaryPanel, DifferenceColoursAndTags) {
  EXPECT_EQ(TabletDifferenceColour(0.99), gfx::RGB(0, 200, 80));
  // Each limit belongs to the band above it: 0.99 is still green, 1.00 already yellow and 1.50
  // already red.
  EXPECT_EQ(TabletDifferenceColour(1.00), gfx::RGB(200, 200, 80));
  EXPECT_EQ(TabletDifferenceColour(1.50), gfx::RGB(200, 0, 0));
  EXPECT_EQ(TabletCoatTag(3, 0), "[   SOLID  ]");
  EXPECT_EQ(TabletCoatTag(3, 5), "[ ソリッド ]");
  EXPECT_EQ(TabletCoatTag(3, 9), "[   SOLID  ]") << "English for a language without tags";
  EXPECT_EQ(TabletCoatTag(5, 0), "");
}

TEST(TabletSummaryPanel, SolidShowsTheMatchOnTheFaceLineOnly) {
  Measured m;
  TabletSummaryView& view = m.view;
  core::AngleSpectra &target = m.target, &sample = m.sample;
  // Entries 1, 3 and 5 supply the H.L., FACE and SHADE lines, printed with two decimals.
  view.stored_de[1] = 0.5, view.stored_de[3] = 1.2, view.stored_de[5] = 2.0;
  view.show_graininess = true;
  view.graininess = 3.0;
  view.data_folder = "C:\\Corvane\\Line4";

  const auto recording = gfx::Canvas::Recording({330, 150});
  gfx::Canvas& dc = *recording;
  view.shown_coat_type = 1;
  PaintTabletSummaryPanel(dc, {330, 150}, view);
  auto calls = dc.Calls();
  EXPECT_TRUE(Drew(calls, "H.L. : 0.50"));
  EXPECT_TRUE(Drew(calls, "FACE : 1.20"));
  EXPECT_TRUE(Drew(calls, "SHADE: 2.00"));
  EXPECT_TRUE(Drew(calls, "[GI: 3.0]"));
  // The drive is dropped from the folder; either form of the backslash in the recorded call is
  // accepted.
  EXPECT_TRUE(Drew(calls, "[Corvane\\\\Line4]") || Drew(calls, "[Corvane\\Line4]"));

  // Without this the H.L. and SHADE calls of the first drawing would still be found below.
  dc.ClearCalls();
  view.shown_coat_type = 3;
  PaintTabletSummaryPanel(dc, {330, 150}, view);
  calls = dc.Calls();
  EXPECT_FALSE(Drew(calls, "H.L."));
  EXPECT_FALSE(Drew(calls, "SHADE"));
  EXPECT_FALSE(Drew(calls, "[GI:"));
  EXPECT_TRUE(Drew(calls, "TextOut(500,680,\"MATCH:"));
  // The face line of a solid is its match, with or without the stored differences.
  dc.ClearCalls();
  target[0][0] = 0.0;
  PaintTabletSummaryPanel(dc, {330, 150}, view);
  EXPECT_TRUE(Drew(dc.Calls(), "TextOut(500,680,\"MATCH:"));
  // Geometry 0 is restored so that the next drawing lacks data at geometry 1 alone.
  target[0][0] = 0.3;

  // No data at geometry 1: title, tags and images only.
  dc.ClearCalls();
  view.shown_coat_type = 1;
  sample[1][0] = 0.0;
  PaintTabletSummaryPanel(dc, {330, 150}, view);
  EXPECT_FALSE(Drew(dc.Calls(), "FACE"));
  // GI keeps the font the lines before it left: the coat tag's bold one here.
  std::string font_of_gi;
  // Keeps the latest font selection and stops at the GI text, so fonts chosen after it do not
  // count.
  for (const std::string& c : dc.Calls()) {
    if (c.rfind("SelectFont", 0) == 0) font_of_gi = c;
    if (c.find("[GI:") != std::string::npos) break;
  }
  EXPECT_NE(font_of_gi.find("SelectFont(48,"), std::string::npos) << font_of_gi;
}

// The panel reads Japanese under Japanese and English under any other language.
TEST(TabletSummaryPanel, TextsInJapaneseOrElseEnglish) {
  Measured m;
  TabletSummaryView& view = m.view;
  view.stored_de[3] = 1.2;
  // The tag follows work_coat_type and the lines follow shown_coat_type, so a SOLID tag can stand
  // beside a FACE line.
  view.work_coat_type = 3;
  view.shown_coat_type = 1;
  const struct {
    int language;
    std::vector<std::string> texts;
  } cases[] = {
      {5, {"処方 :01", "[ ソリッド ]", "正面 : 1.20", "マッチ:"}},
      {0, {"FORMULATION :01", "[   SOLID  ]", "FACE : 1.20", "MATCH:"}},
      {9, {"FORMULATION :01", "[   SOLID  ]", "FACE : 1.20", "MATCH:"}},
  };
  for (const auto& c : cases) {
    view.language = c.language;
    const auto recording = gfx::Canvas::Recording({330, 150});
    PaintTabletSummaryPanel(*recording, {330, 150}, view);
    for (const std::string& text : c.texts) EXPECT_TRUE(Drew(recording->Calls(), text)) << c.language << " " << text;
  }
}

}  // namespace
}  // namespace gui::panels
