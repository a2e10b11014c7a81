// The cell commits of the tolerance editors and the chart scale and bodies of their charts.

#include "gui/tolerance/tolerance_cells.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "core/data/state/graph_view_state.h"
#include "gui/graphs/tolerance_solids.h"
#include "platform/gfx/canvas.h"

namespace gui::tolerance {
namespace {

namespace gfx = platform::gfx;

// A commit stores what its two-decimal display text says, not what was typed: "2.345" shows as
// 2.35 and the cell then holds 2.35f. The text is padded on the left to six characters, and a
// longer number such as 123456.00 runs over. Leading digits count up to the first foreign
// character, and a text without a number gives 0.
TEST(ToleranceCells, ATypedTextIsStoredRoundedThroughItsDisplayText) {
  struct Case {
    int row, slot;
    const char* typed;
    double stored;  // the float, or the int16 of a factor row
    const char* shown;
  };
  const Case cases[] = {
      {kRowDeltaEab, 0, "1.005", 1.0f, "  1.00"},  // single precision lies just below 1.005
      {kRowDeltaEab, 4, "2.345", 2.35f, "  2.35"},
      {kRowDeltaE94, 1, "", 0, "  0.00"},
      {kRowDeltaE94, 1, "abc", 0, "  0.00"},
      {kRowDeltaE94, 1, "-", 0, "  0.00"},
      {kRowDeltaL, 2, "1.5xyz", 1.5f, "  1.50"},
      {kRowOffsetL, 3, "-0.3", -0.3f, " -0.30"},  // negative limits and offsets as entered
      {kRowDeltaH, 0, "123456", 123456.0f, "123456.00"},
      {kRowDeltaAb, 0, "inf", 0, "  0.00"},
      {kRowLightnessFactor, 0, "0.29", 29, "  0.29"},  // hundredths
      {kRowChromaFactor, 4, "1", 100, "  1.00"},
      {kRowGravFactor, 2, "400", 32767, "327.67"},  // an int16 holds no more
      {kRowHueFactor, 1, "-1000", -32767, "-327.67"},
      {kRowDeltaE2000, 3, "0.7", 0.7f, "  0.70"},
      {kRowDin6175, 9, "3", 3.0f, "  3.00"},
      {kRowCustom, 1, "1.25", 1.25f, "  1.25"},
      {kRowAudi2000, 2, "2", 2.0f, "  2.00"},
      // Only the first 63 characters are read: 63 zeros, then a 5 that never counts.
      {kRowDeltaEab, 1,
       "000000000000000000000000000000000000000000000000000000000000000"
       "5",
       0, "  0.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "row " << c.row << " slot " << c.slot << " '" << c.typed << "'");
    core::ToleranceRecord record{};
    // Without this 9, the three inputs that give zero for this cell would pass even if the commit
    // wrote nothing.
    record.DeltaE94[1] = 9;  // overwritten by the commit
    EXPECT_EQ(CommitCell(record, c.row, c.slot, c.typed), c.shown);
    // A null result here means the row is kept as floats, so the pointer itself selects which
    // storage to check.
    if (const std::int16_t* w = FactorCell(record, c.row, c.slot)) {
      // Factor rows hold hundredths and must be rounded, not cut off: 0.29 * 100 is slightly below
      // 29 in double and would become 28. Out-of-range values stop at 32767 on either side, so
      // -1000 ends at -32767 and shows -327.67.
      EXPECT_EQ(*w, static_cast<std::int16_t>(c.stored));
    } else {
      ASSERT_NE(FloatCell(record, c.row, c.slot), nullptr);
      // The table widened a float to double, so narrowing it again restores the same bits and an
      // exact comparison holds.
      EXPECT_EQ(*FloatCell(record, c.row, c.slot), static_cast<float>(c.stored));
    }
    EXPECT_EQ(CellText(record, c.row, c.slot), c.shown) << "a reopened editor shows the same text";
  }
}

// A slot or row out of range gives an empty text on commit, which differs from the "  0.00" of an
// unreadable number.
TEST(ToleranceCells, FlopCellsAndTextureFieldsNameTheirOwnEntries) {
  core::ToleranceRecord record{};
  EXPECT_EQ(CommitCell(record, kRowFlops, 0, "1.1"), "  1.10");
  EXPECT_EQ(CommitCell(record, kRowFlops, 1, "2.2"), "  2.20");
  EXPECT_EQ(record.EditorValues[0], 1.1f);
  EXPECT_EQ(record.EditorValues[1], 2.2f);
  EXPECT_EQ(CommitCell(record, kRowFlops, 2, "3"), "") << "row 22 has two cells only";
  EXPECT_EQ(CommitCell(record, kToleranceRowCount, 0, "3"), "");
  // Slots run from 0 to 9; the table above commits into slot 9 of a row.
  EXPECT_EQ(CommitCell(record, kRowDeltaEab, 10, "3"), "");

  core::ToleranceExtension ext{};
  EXPECT_EQ(CommitTexture(ext, kTextureSa, 2, "0.5"), "  0.50");
  EXPECT_EQ(ext.Values[5], 0.5f);
  EXPECT_EQ(CommitTexture(ext, kTextureCustom, 0, "4"), "  4.00");
  EXPECT_EQ(ext.Values[10], 4.0f);
  // "DG" is one value for every geometry; the others have three.
  EXPECT_EQ(CommitTexture(ext, kTextureG, 7, "1.5"), "  1.50");
  EXPECT_EQ(ext.Values[6], 1.5f);
  // Slot 7 was written and slot 0 reads it back, because this field ignores its slot.
  EXPECT_EQ(TextureText(ext, kTextureG, 0), "  1.50");
  EXPECT_EQ(TextureCell(ext, kTextureTall, 3), nullptr);
  EXPECT_EQ(CommitTexture(ext, kTextureSi, 3, "9"), "");
}

// The step must lie strictly above the limit, so 0.1 already needs 0.25. The last step is 100,
// which also serves limits of 100 and more. With no positive limit the scale is the smallest step,
// 0.1.
TEST(ToleranceChartScale, IsTheSmallestStepAboveTheLargestLimit) {
  struct Case {
    float limit;
    int geometry;
    int count;
    float scale;
  };
  const Case cases[] = {
      {0, 0, 5, 0.1f},    {0.1f, 0, 5, 0.25f}, {1, 4, 5, 2.5f},  {2.4f, 1, 5, 2.5f}, {25, 0, 5, 50},
      {99.9f, 0, 5, 100}, {100, 0, 5, 100},    {150, 0, 5, 100}, {-5, 0, 5, 0.1f},  // a negative limit never raises it
      {7, 7, 10, 10},     {7, 7, 5, 0.1f},  // only the instrument's geometries count
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.limit << " at " << c.geometry << " of " << c.count);
    // The same limit goes into three different fields in turn, each in a fresh record, so every
    // one of them must raise the scale by itself.
    for (int field = 0; field < 3; ++field) {
      core::ToleranceRecord record{};
      float* rows[] = {record.DeltaE00, record.DeltaAbRadius, record.DeltaH};
      rows[field][c.geometry] = c.limit;
      EXPECT_EQ(graphs::ToleranceChartScale(record, c.count), c.scale);
    }
  }
  core::ToleranceRecord offsets{};
  // Counted as a limit, 40 would ask for the step 50.
  offsets.OffsetL[0] = 40;  // offsets and factors never enter it
  offsets.LightnessFactor[0] = 5000;
  EXPECT_EQ(graphs::ToleranceChartScale(offsets, 5), 0.1f);
}

// The view is global state that the drawing reads, so it is fixed before each test and reset
// afterwards; otherwise the counts of lines and the pixels would depend on which test ran before.
class ToleranceSolids : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetGraphViewStateForTests();
    // This has to be a reference: a copy would leave the shared view unchanged.
    auto& v = core::View3DState;
    v.scaleX = v.scaleY = v.scaleZ = 1;
    v.tiltAngle = 15;
    v.turnAngle = -45;
    v.viewerDistance = 6000;
  }
  void TearDown() override { core::ResetGraphViewStateForTests(); }

  // The recorded calls of one chart of `record` at geometry 0.
  static std::vector<std::string> Draw(const core::ToleranceRecord& record, core::ColourTriple lab = {50, 20, -30}) {
    auto dc = gfx::Canvas::Recording({190, 180});
    graphs::DrawToleranceSolids(*dc, {0, 0, 190, 180}, {&record, 0, 5, lab});
    return dc->Calls();
  }
  static int Count(const std::vector<std::string>& calls, const std::string& prefix) {
    int n = 0;
    // Searching backwards from position 0 can match only at the start, which makes this a prefix
    // test; the bool adds 0 or 1.
    for (const auto& c : calls) n += c.rfind(prefix, 0) == 0;
    return n;
  }
};

TEST_F(ToleranceSolids, EachBodyAddsItsLinesAndOnlyWhenItsLimitsAreSet) {
  // The lines drawn for a record without limits are subtracted below, so each case counts its body
  // alone.
  const int empty = Count(Draw(core::ToleranceRecord{}), "LineTo");
  struct Case {
    const char* body;
    // Lambdas without captures convert to this plain function pointer.
    void (*set)(core::ToleranceRecord&);
    int lines;
  };
  const Case cases[] = {
      {"sphere", [](core::ToleranceRecord& t) { t.DeltaEab[0] = 1; }, 270},
      {"CMC ellipsoid", [](core::ToleranceRecord& t) { t.DeltaECmc[0] = 1; }, 270},
      {"two ellipsoids", [](core::ToleranceRecord& t) { t.DeltaE94[0] = 1, t.DeltaE00[0] = 2; }, 540},
      {"Lab box", [](core::ToleranceRecord& t) { t.DeltaL[0] = 1, t.DeltaA[0] = 1, t.DeltaB[0] = 1; }, 12},
      {"no Lab box without Db", [](core::ToleranceRecord& t) { t.DeltaL[0] = 1, t.DeltaA[0] = 1; }, 0},
      {"cylinder", [](core::ToleranceRecord& t) { t.DeltaL[0] = 1, t.DeltaAbRadius[0] = 1; }, 188},
      {"LCH box", [](core::ToleranceRecord& t) { t.DeltaL[0] = 1, t.DeltaC[0] = 1, t.DeltaH[0] = 1; }, 12},
      {"another geometry's limit", [](core::ToleranceRecord& t) { t.DeltaEab[1] = 1; }, 0},
  };
  for (const Case& c : cases) {
    core::ToleranceRecord record{};
    c.set(record);
    EXPECT_EQ(Count(Draw(record), "LineTo") - empty, c.lines) << c.body;
  }
}

TEST_F(ToleranceSolids, LabelsTheScaleAndDrawsAHuePlaneOnlyOffTheAxes) {
  core::ToleranceRecord record{};
  // The limit sits at geometry 3 while geometry 0 is drawn: it adds no body, yet it sets the
  // scale, since 0.8 needs the step 1.0.
  record.DeltaEab[3] = 0.8f;
  const auto calls = Draw(record);
  EXPECT_NE(std::find_if(calls.begin(), calls.end(),
                         [](const std::string& c) { return c.find("\"SCALE: 1.0\"") != std::string::npos; }),
            calls.end());
  // The hue plane: 19 pairs of lines and its closed outline.
  EXPECT_EQ(Count(Draw(record, {50, 20, -30}), "LineTo") - Count(Draw(record, {50, 0, -30}), "LineTo"), 42);
  // The plane is missing when either a* or b* is zero, so both colours give the same count.
  EXPECT_EQ(Count(Draw(record, {50, 20, 0}), "LineTo"), Count(Draw(record, {50, 0, -30}), "LineTo"));
}

// Pushed past the eye, points are left out instead of reaching the canvas as huge or mirrored
// pixels.
TEST_F(ToleranceSolids, PointsAtTheEyeAreLeftOut) {
  core::ToleranceRecord record{};
  record.DeltaEab[0] = 100;
  auto& v = core::View3DState;
  // The limit of 100 fills the chart's scale, and twelvefold magnification then carries part of
  // the sphere past the viewer.
  v.scaleX = v.scaleY = v.scaleZ = 12;
  const auto calls = Draw(record);
  const std::regex point(R"((MoveTo|LineTo)\((-?\d+),(-?\d+)\))");
  int drawn = 0;
  for (const auto& c : calls) {
    std::smatch m;
    // Other calls, such as text output, carry no point to check.
    if (!std::regex_match(c, m, point)) continue;
    ++drawn;
    // Parsing to 64 bits lets an oversized coordinate fail the comparison rather than overflow an
    // int.
    EXPECT_LT(std::abs(std::stoll(m[2])), 1LL << 30) << c;
    EXPECT_LT(std::abs(std::stoll(m[3])), 1LL << 30) << c;
  }
  // Guards against a loop that matched nothing and so checked nothing.
  EXPECT_GT(drawn, 0);
  // A whole sphere adds 270 lines; fewer shows that some were really dropped.
  EXPECT_LT(Count(calls, "LineTo"), Count(Draw(core::ToleranceRecord{}), "LineTo") + 270);
}

// The extended editor's chart, at one unit a pixel: a caption for each formula body present,
// packed downwards in the bodies' order, the geometry's number, and a scale that the custom
// limit enters.
TEST_F(ToleranceSolids, ExtendedChartPacksTheCaptionsOfTheBodiesPresent) {
  core::ToleranceRecord record{};
  record.DeltaECmc[0] = 1;
  record.DeltaE00[0] = 1;
  // It alone decides the scale: 30 needs the step 50, whereas the two limits of 1 would give 2.5.
  record.FlopLimit1[0] = 30;  // the custom limit
  const core::ColourTriple lab[5] = {{50, 20, -30}, {50, 20, -30}, {50, 20, -30}, {50, 20, -30}, {50, 20, -30}};
  graphs::ToleranceSolidOptions options;
  options.extended = true;
  options.geometry_lab = lab;
  auto dc = gfx::Canvas::Recording({3600, 3600});
  graphs::DrawToleranceSolids(*dc, {0, 0, 3600, 3600}, {&record, 0, 5, lab[0]}, {}, options);
  const auto calls = dc->Calls();
  // Captions stand 100 units apart, and an absent body leaves no gap: the second one present takes
  // 200 whatever bodies are missing between.
  EXPECT_EQ(Count(calls, "TextOut(3600,100,\"---- DEcmc ----\")"), 1);
  EXPECT_EQ(Count(calls, "TextOut(3600,200,\"--- DE2000 ----\")"), 1);
  EXPECT_EQ(Count(calls, "TextOut(3600,300,\"--- CUSTOM ----\")"), 1);
  EXPECT_EQ(Count(calls, "TextOut(3600,"), 3) << "no caption of an absent body";
  EXPECT_EQ(Count(calls, "TextOut(0,100,\"SCALE:50.0\")"), 1);
  // Geometry 0 is captioned as 001, counting from one; only the start of the text is compared.
  EXPECT_EQ(Count(calls, "TextOut(4300,100,\"001 As:"), 1);
}

}  // namespace
}  // namespace gui::tolerance
