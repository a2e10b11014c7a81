/*
 * Checks the graph simulation on three levels: plain functions that scale, colour and order graph
 * data; paint routines, judged by the calls a recording canvas logs or by the pixels of an image;
 * and two models that edit a colour formula. The model tests put a formula into a global trial or
 * candidate record, open a model, edit through bars or typed text, and read the working copy in
 * the shared simulation state until Store writes it back. A callback stands in for the prediction,
 * so spectra are set by hand where needed. The tables outlive a test, so the fixture empties them
 * first.
 */
#include "gui/simulation/graph/graph_simulation_model.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/colour/geometry_angles.h"
#include "core/colour/texture_difference.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/graph_simulation_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/simulation/graph/appearance_graph_model.h"
#include "gui/simulation/graph/colour_space_graph.h"
#include "gui/simulation/graph/graph_panels.h"
#include "gui/simulation/graph/graph_simulation_view.h"
#include "gui/simulation/graph/reference_graphs.h"
#include "gui/simulation/graph/tests/coat_type_without_form.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"

namespace gui::simulation {
namespace {

// Work 0 with empty trials and candidates, three geometries, and models whose prediction only
// counts (the engine is not needed for the bookkeeping).
class GraphModelTest : public ::testing::Test {
 protected:
  // Leftover spectra matter as much as leftover amounts here, because Store asks a question before
  // it overwrites a trial that holds some. Both tables are emptied, as a test may open a trial
  // (step 0 or higher) or a candidate (step -1).
  void SetUp() override {
    core::ResetGraphSimulationStateForTests();
    core::ClearWorkSlot(0);
    for (auto& h : core::HistoryTable) Empty(h.Formula, h.Slots), h.TrialSpectra = {};
    for (auto& o : core::OutputTable) Empty(o.Formula, o.Slots), o.PredictedSpectra = {};
    core::CurrentWork = 0;
    core::CurrentHistoryStep = 0;
    core::CurrentOutput = 0;
    // Three geometries and 31 bands cover the cells the model tests read, for instance
    // SubstrateSpectra[2][5].
    core::MeasureConditions.GeometryCount = 3;
    core::MeasureConditions.BandCount = 31;
    work().CoatType = 0;
  }

  // An empty entry is one whose id is -1, in the grouped form and in the slot form alike. The
  // amount does not decide it: an entry with a colorant and amount 0 counts as used, which the
  // class sum tests rely on.
  static void Empty(core::GroupedFormula& f, core::SlotFormula& s) {
    for (auto& id : f.Ids) id = -1;
    for (auto& a : f.Amounts) a = 0;
    for (auto& id : s.Ids) id = -1;
    for (auto& a : s.Amounts) a = 0;
    for (auto& l : s.Layers) l = 0;
    for (auto& c : s.Classes) c = 0;
  }
  static core::WorkRecord& work() { return core::WorkTable[0]; }
  // The grouped form needs no layer or class argument: the entry's position gives the class
  // (kMetallicSlot0, kPearlSlot0, kFlopSlot0 start their groups), and position together with coat
  // type gives the layer.
  static void Put(core::GroupedFormula& f, int entry, int id, double amount) {
    f.Ids[entry] = id;
    f.Amounts[entry] = amount;
  }
  // In the slot form each slot carries its own layer and class, so any slot can hold anything.
  // Layer 0 is the lower or base layer and 1 the upper or top one; class 0 is absorption, 1
  // metallic and 2 pearl.
  static void PutSlot(core::SlotFormula& f, int slot, int layer, int cls, int id, double amount) {
    f.Ids[slot] = static_cast<std::int16_t>(id);
    f.Layers[slot] = static_cast<std::uint8_t>(layer);
    f.Classes[slot] = static_cast<std::uint8_t>(cls);
    f.Amounts[slot] = amount;
  }
  static core::GroupedFormula& trial(int t) { return core::HistoryTable[t].Formula; }
  static core::SlotFormula& trial_slots(int t) { return core::HistoryTable[t].Slots; }

  // Each call destroys the previous model and opens a new one, so a reference kept from an earlier
  // call dangles. The opening result is dropped here; a test that needs it calls Open on the model
  // a second time.
  GraphSimulationModel& Open(int coat_type) {
    model_ = std::make_unique<GraphSimulationModel>(coat_type);
    // Notes which coat type the work record holds at the moment of each prediction. Nothing is
    // computed, so simulated spectra stay as the model or the test left them.
    model_->SetPredictor([this](core::GraphSimulationState&) { coat_seen_.push_back(work().CoatType); });
    // The answer is looked up when the question comes, not when the prompt is installed, so a test
    // can change answer_ between two calls of Store.
    model_->SetPrompts(
        [this](const char* q) {
          questions_.push_back(q);
          return answer_;
        },
        [this](const char* m) { messages_.push_back(m); });
    model_->Open();
    return *model_;
  }
  // The working state is one global record shared by every model opened here. It is separate from
  // the trial: edits show up in s() at once, while trial(t) keeps its amounts until Store
  // succeeds.
  core::GraphSimulationState& s() { return core::GraphSimulation; }

  std::unique_ptr<GraphSimulationModel> model_;
  std::vector<int> coat_seen_;
  std::vector<std::string> questions_, messages_;
  bool answer_ = true;
};

// The scale is picked from a list of steps: 0.5 still fits step 0.5, but 0.5001 needs step 1.
// Below the list the result is 0.1 and above it 100, and a NaN difference ends at 100 as well.
TEST(ColourSpaceScaleTest, SmallestStepNotBelowTheLargestDifference) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const struct {
    double largest, scale;
  } cases[] = {{0.5, 0.5}, {0.5001, 1}, {0, 0.1}, {0.05, 0.1}, {2.5, 2.5}, {100, 100}, {150, 100}, {nan, 100}};
  for (const auto& c : cases) EXPECT_DOUBLE_EQ(ColourSpaceScale(c.largest), c.scale) << c.largest;
}

TEST(SpectralMapColourTest, TheTwoScalesRunFromBlackThroughBlueToWhite) {
  namespace gfx = platform::gfx;
  // Values inside a segment are interpolated. On the difference scale blue is half up at -25 (128)
  // and full at 0, then red and green follow, half up at 25, until white at 50. The value -60
  // checks the dark end.
  const struct {
    double v;
    gfx::Color colour;
  } spectral[] = {{0, gfx::RGB(0, 0, 0)},      {5, gfx::RGB(0, 0, 128)},      {20, gfx::RGB(0, 255, 255)},
                  {45, gfx::RGB(255, 128, 0)}, {65, gfx::RGB(255, 128, 255)}, {70, gfx::RGB(255, 255, 255)}},
    difference[] = {{-60, gfx::RGB(0, 0, 0)},
                    {-25, gfx::RGB(0, 0, 128)},
                    {0, gfx::RGB(0, 0, 255)},
                    {25, gfx::RGB(128, 128, 255)},
                    {50, gfx::RGB(255, 255, 255)}};
  for (const auto& c : spectral) EXPECT_EQ(SpectralMapColour(c.v), c.colour) << c.v;
  for (const auto& c : difference) EXPECT_EQ(DifferenceMapColour(c.v), c.colour) << c.v;
}

// The appearance dialog's maps run over the instrument's measured bands, not over the count of
// the last goniometric file: the target's largest value lies beyond that count here.
TEST(DegreeSpectralMapsTest, RunOverTheMeasuredBandsWhateverTheGoniometricCount) {
  namespace gfx = platform::gfx;
  // The measuring conditions are global, so the copy is put back in the last line for the tests
  // that run later.
  const auto kept = core::MeasureConditions;
  core::MeasureConditions.GeometryCount = 5;
  core::MeasureConditions.InstrumentBandCount = 31;
  // Ten bands is the trap: those ten hold 0.25 and the rest 0.5. If the maximum were taken over
  // them alone, 0.25 would be the full scale and 450 nm would no longer come out at half.
  core::MeasureConditions.InstrumentBandCount2 = 10;
  core::AngleSpectra target{};
  for (int g = 0; g < 5; ++g)
    for (int b = 0; b < 31; ++b) target[g][b] = b < 10 ? 0.25 : 0.5;
  gfx::Image image = gfx::Image::Create(600, 1020);
  {
    gfx::Canvas dc(image);
    PaintDegreeSpectralMaps(dc, {600, 1020}, target, target, true);
  }
  // One pixel a logical unit; the upper map starts at (150, 30). The 25-degree row (y 100):
  // at 650 nm the largest reflectance is red, at 450 nm half of it is green with half blue.
  EXPECT_EQ(image.GetPixel(150 + 255, 30 + 100), gfx::RGB(255, 0, 0));
  // Band 5 (450 nm) holds 0.25 of the largest 0.5, which is 50 % and lands midway between two
  // colours of the map. One nanometre is one pixel, so 450 and 650 nm lie 200 pixels apart.
  EXPECT_EQ(image.GetPixel(150 + 55, 30 + 100), gfx::RGB(0, 255, 128));
  core::MeasureConditions = kept;
}

// Two geometries at one angle come out as the double loop leaves them, with every band of the
// instrument's range, also when the goniometric range has fewer.
TEST(AngleGraphRowsTest, OrdersByAngleAndCarriesEveryBand) {
  const auto kept_settings = core::SettingsBlock;
  const auto kept_conditions = core::MeasureConditions;
  auto& w = core::SettingsBlock.WorkingGeometry;
  // Asks the production normalisation for the angle of a geometry, so that the test depends on its
  // ordering and not on a sign convention written down twice.
  auto angle_of = [](float it, float dt) {
    const float in[4] = {it, 0, dt, 0};
    float out[4] = {};
    core::NormaliseGeometry(in, out);
    return out[2];
  };
  float wide = -15, narrow = -45;
  // Either sign convention may make -45 the larger angle. After the swap narrow has the smaller
  // one, and the assertion below also rejects the case that both normalise to the same value.
  if (angle_of(45, narrow) > angle_of(45, wide)) std::swap(wide, narrow);
  ASSERT_LT(angle_of(45, narrow), angle_of(45, wide));
  // Slots 0 and 1 share the larger angle and slot 2 has the smaller one, which gives both an order
  // to establish and a tie.
  const float detection[10] = {wide, wide, narrow};
  for (int g = 0; g < 10; ++g) {
    // The first three geometries get kind 8 and the other seven kind 0; the row count of 3 below
    // shows that the latter make no rows.
    core::SettingsBlock.GeometryKinds[g] = g < 3 ? 8 : 0;
    w.IncidenceTheta[g] = 45, w.IncidencePhi[g] = 0, w.DetectionTheta[g] = detection[g], w.DetectionPhi[g] = 0;
  }
  core::MeasureConditions.InstrumentBandCount = 31;
  core::MeasureConditions.InstrumentBandCount2 = 16;
  core::AngleSpectra target{}, trial{};
  // Each slot gets its own value (0.1, 0.2, 0.3 for the target, a tenth of that for the trial), so
  // a spectrum that did not move with its slot would be noticed.
  for (int g = 0; g < 3; ++g)
    for (int b = 0; b < 31; ++b) target[g][b] = 0.1 * (g + 1), trial[g][b] = 0.01 * (g + 1);
  const AngleGraphRows rows = AngleGraphRowsOf(target, trial);
  ASSERT_EQ(rows.count, 3);
  // The tie makes the algorithm visible. Exchanging entries 0 and 2 because slot 2 is smaller
  // turns 0, 1, 2 into 2, 1, 0, and equal angles are then left alone. A stable sort would give 2,
  // 0, 1.
  EXPECT_EQ(std::vector<int>(rows.slots, rows.slots + 3), (std::vector<int>{2, 1, 0}));
  EXPECT_LT(rows.angles[0], rows.angles[1]);
  EXPECT_FLOAT_EQ(rows.angles[1], rows.angles[2]);
  for (int r = 0; r < 3; ++r) {
    // Band 30 is the last of the instrument's 31 and lies beyond the goniometric count of 16, so a
    // copy that stopped at the smaller count would fail here.
    EXPECT_DOUBLE_EQ(rows.pair[0][r][30], 0.1 * (rows.slots[r] + 1)) << r;
    EXPECT_DOUBLE_EQ(rows.pair[1][r][30], 0.01 * (rows.slots[r] + 1)) << r;
  }
  core::SettingsBlock = kept_settings;
  core::MeasureConditions = kept_conditions;
}

// The 45-degree edition texture difference takes the 45-degree constants.
TEST(ColourSpaceGraphTest, TheEditionTextureLineJudgesEachAngleWithItsOwnConstants) {
  core::AngleSpectra target{}, sample{};
  for (auto* a : {&target, &sample})
    for (auto& row : *a) row.fill(0.3);
  // Target and sample differ in each texture value used, because equal textures could not tell one
  // set of constants from another.
  float t[10] = {2, 3, 4, 2, 3, 4, 0, 0, 0, 5}, s[10] = {2.5, 4, 5, 2.5, 4.5, 5.5, 0, 0, 0, 6};
  ColourSpaceGraphInput in;
  in.target = &target;
  in.sample = &sample;
  in.geometries = 3;
  in.target_texture = t;
  in.sample_texture = s;
  in.edition_texture = true;
  auto dc = platform::gfx::Canvas::Recording({600, 600});
  PaintColourSpaceGraph(*dc, {600, 600}, in);
  auto triple = [](const float* v, int si, int sa) { return core::TextureTriple{v[si], v[sa], v[core::kTextureG]}; };
  const double dt45 = core::TextureDifferenceCustom(triple(t, core::kTextureSi45, core::kTextureSa45),
                                                    triple(s, core::kTextureSi45, core::kTextureSa45), 1);
  const double with_15_constants = core::TextureDifferenceCustom(triple(t, core::kTextureSi45, core::kTextureSa45),
                                                                 triple(s, core::kTextureSi45, core::kTextureSa45), 0);
  // Guards the test itself: the graph prints two decimals, so if both sets of constants rounded to
  // the same text, the check below would pass whichever set was used.
  ASSERT_NE(platform::text::Format("%5.2f", dt45), platform::text::Format("%5.2f", with_15_constants));
  // Without this flag the loop would pass when no 45-degree line was drawn at all.
  bool found = false;
  for (const std::string& call : dc->Calls())
    if (call.find("DT_rdm45:") != std::string::npos) {
      found = true;
      EXPECT_NE(call.find("DT_rdm45:" + platform::text::Format("%5.2f", dt45)), std::string::npos) << call;
    }
  EXPECT_TRUE(found);
}

// "Limit" in Multi DE draws the sphere, the CMC and CIE 1994 ellipsoids and the boxes; a
// CIEDE2000 or DIN 6175-2 limit adds no body.
TEST(ColourSpaceGraphTest, LimitDrawsOnlyTheBodiesOfTheSimulationFormulas) {
  core::AngleSpectra target{}, sample{};
  for (auto* a : {&target, &sample})
    for (auto& row : *a) row.fill(0.3);
  // Overrides the 0.3 just filled in, so that target and sample are different colours.
  for (auto& row : sample) row.fill(0.32);
  core::View3DState = {0, 0, 0, 1, 1, 1, 0, 0, 0, 1e9};  // seen from afar, unturned
  // Paints the graph once with the given limits and counts its LineTo calls. Bodies are made of
  // lines, so a higher count than with an all-zero record means that a body was added.
  auto lines = [&](const core::ToleranceRecord& record) {
    ColourSpaceGraphInput in;
    in.target = &target;
    in.sample = &sample;
    in.geometries = 5;
    in.multi = true;
    in.tolerance = &record;
    auto dc = platform::gfx::Canvas::Recording({600, 600});
    dc->SetRecording(true);
    PaintColourSpaceGraph(*dc, {600, 600}, in);
    int n = 0;
    for (const std::string& call : dc->Calls()) n += call.rfind("LineTo(", 0) == 0 ? 1 : 0;
    return n;
  };
  core::ToleranceRecord none{}, other{}, cmc{};
  // CIEDE2000 and DIN 6175-2 limits go into one record and the CMC limit into another. The first
  // must leave the line count equal to the bare graph, the second must raise it.
  for (int g = 0; g < 10; ++g) other.DeltaE00[g] = other.Din6175[g] = 1.0f, cmc.DeltaECmc[g] = 1.0f;
  const int bare = lines(none);
  EXPECT_EQ(lines(other), bare);
  EXPECT_GT(lines(cmc), bare);
  // The view is global; a default record undoes the far viewpoint for later tests.
  core::View3DState = core::View3DStateRecord{};
}

// The appearance simulation's graph: every angle is a small dot named by its fixed angle
// beside it, nothing is tabled below it, and Multi DE shows the angle names and four values.
TEST(ColourSpaceGraphTest, TheAppearanceLayoutNamesTheAnglesAndDrawsNoTables) {
  core::AngleSpectra target{}, sample{};
  for (auto& row : target) row.fill(0.3);
  for (auto& row : sample) row.fill(0.32);
  core::View3DState = {0, 0, 0, 1, 1, 1, 0, 0, 0, 1e9};
  auto paint = [&](bool multi) {
    ColourSpaceGraphInput in;
    in.target = &target;
    in.sample = &sample;
    in.geometries = 6;
    in.multi = multi;
    in.appearance = true;
    auto dc = platform::gfx::Canvas::Recording({600, 600});
    dc->SetRecording(true);
    PaintColourSpaceGraph(*dc, {600, 600}, in);
    return dc->Calls();
  };
  auto texts = [](const std::vector<std::string>& calls) {
    std::vector<std::string> out;
    for (const std::string& c : calls)
      if (c.rfind("TextOut(", 0) == 0) out.push_back(c.substr(c.find('"'), c.size() - c.find('"') - 1));
    return out;
  };
  const std::vector<std::string> single = paint(false);
  std::vector<std::string> dots, numbers;
  for (const std::string& c : single)
    if (c.rfind("Ellipse(", 0) == 0) dots.push_back(c);
  ASSERT_EQ(dots.size(), 6u);  // a sixth angle too
  int l = 0, t = 0, r = 0, b = 0;
  ASSERT_EQ(std::sscanf(dots[0].c_str(), "Ellipse(%d,%d,%d,%d)", &l, &t, &r, &b), 4);
  EXPECT_EQ(r - l, 6);
  EXPECT_EQ(b - t, 6);
  // The scale caption is skipped, which leaves the angle names. There are five for six dots: the
  // sixth geometry is drawn but gets no name.
  for (const std::string& s : texts(single))
    if (s.rfind("\"SCALE", 0) != 0) numbers.push_back(s);
  EXPECT_EQ(numbers, (std::vector<std::string>{"\"15\"", "\"25\"", "\"45\"", "\"75\"", "\"110\""}));
  // The box is 6 wide, so l + 3 and t + 3 are the dot's centre, and the name stands 15 to the
  // right of it and 12 below.
  const std::string at = platform::text::Format("TextOut(%d,%d,\"15\")", l + 3 + 15, t + 3 + 12);
  EXPECT_NE(std::find(single.begin(), single.end(), at), single.end()) << at;
  // The angle numbers and the Multi DE values are 6 pixels high.
  const auto number_font =
      std::find_if(single.begin(), single.end(), [](const std::string& c) { return c.rfind("SelectFont(6,", 0) == 0; });
  EXPECT_NE(number_font, single.end());

  const std::vector<std::string> multi_calls = paint(true);
  EXPECT_NE(std::find_if(multi_calls.begin(), multi_calls.end(),
                         [](const std::string& c) { return c.rfind("SelectFont(6,", 0) == 0; }),
            multi_calls.end());
  const std::vector<std::string> multi = texts(multi_calls);
  for (const char* name : {"\"  15 Deg.\"", "\" 110 Deg.\""})
    EXPECT_NE(std::find(multi.begin(), multi.end(), name), multi.end()) << name;
  // The scale, then per place the name, DL, Da, Db and DE (no verdict without a tolerance).
  ASSERT_EQ(multi.size(), 1u + 5 * 5);
  // Index 0 is the scale and each place takes five texts, so the first place fills 1 to 5 and its
  // total difference is the fifth.
  EXPECT_EQ(multi[5].rfind("\"DE:", 0), 0u) << multi[5];
  core::View3DState = core::View3DStateRecord{};
}

TEST(ControlRangeTest, EachFilledEntryVariedSixTimesWithTheOthersAtTheirAmounts) {
  const double amounts[4] = {10, 0, 20, 5};
  const bool filled[4] = {true, false, true, true};
  double varied[4] = {};
  std::vector<std::vector<double>> seen;
  // The callback receives no formula: BuildControlRange writes each variation into varied before
  // it calls, and the callback reads it there. Copying it into seen records the order of the
  // calls.
  BuildControlRange(amounts, filled, varied, 3, 0, 0, [&](core::AngleSpectra& out) {
    seen.emplace_back(varied, varied + 4);
    out = {};
    // Makes the colour depend on entry 0 alone, which is what lets the last two checks tell its
    // variations from those of the other entries.
    for (int g = 0; g < 3; ++g) out[g].fill(varied[0] / 100.0);
  });
  // One point for the unchanged formula and six for each of the three filled entries give 1 + 3 x
  // 6 = 19. Entry 1 is not filled and takes no places, so entry 2 starts at point 7 and entry 3 at
  // point 13.
  ASSERT_EQ(core::ControlRangePoints.Count, 19);
  ASSERT_EQ(seen.size(), 19u);
  EXPECT_EQ(seen[0], (std::vector<double>{10, 0, 20, 5}));
  const double factors[6] = {0.90, 0.94, 0.98, 1.02, 1.06, 1.10};
  for (int k = 0; k < 6; ++k) {
    EXPECT_EQ(seen[1 + k], (std::vector<double>{10 * factors[k], 0, 20, 5}));
    EXPECT_EQ(seen[7 + k], (std::vector<double>{10, 0, 20 * factors[k], 5}));
    EXPECT_EQ(seen[13 + k], (std::vector<double>{10, 0, 20, 5 * factors[k]}));
  }
  // The buffer belongs to the caller, so it must hold the original amounts again after the last
  // variation.
  EXPECT_EQ(std::vector<double>(varied, varied + 4), (std::vector<double>{10, 0, 20, 5}));
  // The first colorant's variations move the colour, the others' do not.
  EXPECT_NE(core::ControlRangePoints.Lab[1][0][0], core::ControlRangePoints.Lab[0][0][0]);
  // Point 7 varies entry 2 while entry 0 is back at 10, so its colour equals the first point
  // exactly. Had entry 0 kept its last factor of 1.10, the two would differ.
  EXPECT_EQ(core::ControlRangePoints.Lab[7][0][0], core::ControlRangePoints.Lab[0][0][0]);
}

TEST_F(GraphModelTest, OpeningCapsTheOpenTotalAndTakesThePreviousTrialByTheCorrectionRule) {
  // Trial 3 is the current one and sums to 70 + 50 = 120. Trials 0 and 2 hold different colorants
  // (7 and 8), so the id found in PrevFormula tells which of them was taken.
  core::CurrentHistoryStep = 3;
  Put(trial(3), 0, 1, 70);
  Put(trial(3), 1, 2, 50);
  Put(trial(0), 0, 7, 1);
  Put(trial(2), 0, 8, 2);
  // A stored thickness of 0 counts as not set and opens as 20, while the 30 in the second field is
  // taken over.
  work().JobFloats5240[0] = 0;
  work().JobFloats5240[1] = 30;
  struct Case {
    int correction, basis, previous_id;
  };
  // With correction type 1, basis 0 refers to the first trial and basis 1 to the one just before
  // the current. With correction type 0 the basis is not followed and the trial just before is
  // taken.
  for (const Case c : {Case{1, 0, 7}, Case{1, 1, 8}, Case{0, 0, 8}}) {
    work().CorrectionType = c.correction;
    engine::CorrectionBasis(work()) = c.basis;
    Open(0);
    EXPECT_EQ(s().PrevFormula.Ids[0], c.previous_id) << c.correction << c.basis;
    // The opening total is capped at 100 because it divides the bar positions; the running total
    // keeps the true 120.
    EXPECT_DOUBLE_EQ(s().OpenBaseTotal, 100.0);
    EXPECT_DOUBLE_EQ(s().BaseTotal, 120.0);
    EXPECT_FLOAT_EQ(s().FilmThickness[0], 20.0f);
    EXPECT_FLOAT_EQ(s().FilmThickness[1], 30.0f);
    // 70 % against the capped divisor 100.
    EXPECT_EQ(model_->bars()[0].pos, 7000);
  }
}

TEST_F(GraphModelTest, TopLayerBarsOfThreeCoatUseTwiceTheTopTotalOrTheBaseTotal) {
  // Three-coat: screen slot 4 is flop control 0 (base), slot 7 metallic 0 (top).
  Put(trial(0), 0, 1, 40);
  Put(trial(0), core::kFlopSlot0, 2, 10);
  Put(trial(0), core::kMetallicSlot0, 3, 5);
  Open(4);
  // Base: 40 absorption + 10 flop control. Top: the metallic 5. Bar positions run to 10000 for the
  // whole divisor, so 10 of 50 stands at 2000.
  EXPECT_DOUBLE_EQ(s().OpenBaseTotal, 50.0);
  EXPECT_DOUBLE_EQ(s().OpenTopTotal, 5.0);
  EXPECT_EQ(model_->bars()[4].pos, 2000);  // 10 / 50
  EXPECT_EQ(model_->bars()[7].pos, 5000);  // 5 / (2 x 5)

  // With no top colorant at opening, a metallic added later is scaled against the base total.
  Put(trial(0), core::kMetallicSlot0, -1, 0);
  Open(4);
  model_->PickColorant(7, 3);
  model_->EnterAmount(7, "5");
  // The opening totals are fixed until the next opening. The new metallic does not raise the top
  // total, and a divisor of twice that total would be 0, which is why the base total takes over.
  EXPECT_DOUBLE_EQ(s().OpenTopTotal, 0.0);
  EXPECT_EQ(model_->bars()[7].pos, 1000);  // 5 / 50
}

TEST_F(GraphModelTest, ClassSumsSplitEquallyOverUsedEntriesAndAnEmptyLayerTakesTheOpenedProportions) {
  // Both metallic entries have a colorant but amount 0, so there is no proportion to scale by and
  // 12 is split into 6 and 6. The third metallic entry has no colorant and takes no share.
  Put(trial(0), 0, 1, 30);
  Put(trial(0), core::kMetallicSlot0, 2, 0);
  Put(trial(0), core::kMetallicSlot0 + 1, 3, 0);
  Open(0);
  model_->EnterClassSum(1, "12");
  EXPECT_DOUBLE_EQ(s().SimFormula.Amounts[core::kMetallicSlot0], 6.0);
  EXPECT_DOUBLE_EQ(s().SimFormula.Amounts[core::kMetallicSlot0 + 1], 6.0);
  EXPECT_DOUBLE_EQ(s().SimFormula.Amounts[core::kMetallicSlot0 + 2], 0.0);
  model_->EnterClassSum(2, "10");  // pearl has no colorant: stays empty
  for (int i = core::kPearlSlot0; i < core::kFlopSlot0; ++i) EXPECT_DOUBLE_EQ(s().SimFormula.Amounts[i], 0.0);
  EXPECT_DOUBLE_EQ(s().ClassSums[0][2], 10.0);  // the typed sum stands
  EXPECT_DOUBLE_EQ(s().ClassSums[0][1], 12.0);
  // The total is summed from the entries, 30 + 6 + 6, and not from the class sums: the 10 typed
  // for pearl found no entry to go to.
  EXPECT_DOUBLE_EQ(s().BaseTotal, 42.0);

  // Setting the used entries to 0 empties the layer, so its own proportions are gone and the total
  // of 60 has to be shared by those of the opened formula.
  model_->EnterAmount(0, "0");
  model_->EnterAmount(6, "0");
  model_->EnterAmount(7, "0");
  model_->EnterLayerTotal("60");
  EXPECT_DOUBLE_EQ(s().SimFormula.Amounts[0], 60.0);  // 30 opened of 30, scaled to 60
  EXPECT_DOUBLE_EQ(s().ClassSums[0][0], 60.0);
}

TEST_F(GraphModelTest, AmountEditsAreNeverNegativeAndOkRefusesALayerAboveHundred) {
  Put(trial(0), 0, 1, 30);
  Open(0);
  model_->EnterAmount(0, "-5");
  EXPECT_DOUBLE_EQ(s().SimFormula.Amounts[0], 0.0);
  model_->EnterAmount(0, "130");
  EXPECT_EQ(model_->Store(), GraphStoreOutcome::kRefused);
  EXPECT_EQ(messages_.back(), "The total of a layer is more than 100 %.");
  // A refused Store must leave the record untouched; it still holds the opened 30 although the
  // working copy says 130.
  EXPECT_DOUBLE_EQ(trial(0).Amounts[0], 30.0);
  // The layer is judged as it is shown, to three decimals: 100.0006 shows 100.001, 100.0004 100.000.
  model_->EnterAmount(0, "100.0006");
  EXPECT_EQ(model_->Store(), GraphStoreOutcome::kRefused);
  model_->EnterAmount(0, "100.0004");
  EXPECT_EQ(model_->Store(), GraphStoreOutcome::kStored);
  // Rounding serves the comparison with 100 alone. The amount is stored as typed, with its fourth
  // decimal.
  EXPECT_DOUBLE_EQ(trial(0).Amounts[0], 100.0004);
}

TEST_F(GraphModelTest, OkAsksOnlyForATrialWithSpectraAndNoKeepsTheRecord) {
  Put(trial(0), 0, 1, 30);
  // One value other than zero is enough for the trial to count as having spectra.
  core::HistoryTable[0].TrialSpectra[0][0] = 0.4;
  Open(0);
  model_->EnterAmount(0, "25");
  answer_ = false;
  EXPECT_EQ(model_->Store(), GraphStoreOutcome::kDeclined);
  EXPECT_DOUBLE_EQ(trial(0).Amounts[0], 30.0);
  answer_ = true;
  // The predictor computes nothing, so the simulated spectrum and the thickness are written into
  // the state directly, to see that Store carries them over along with the formula.
  s().SimSpectra[0][0] = 0.3;
  s().FilmThickness[0] = 25;
  EXPECT_EQ(model_->Store(), GraphStoreOutcome::kStored);
  EXPECT_DOUBLE_EQ(trial(0).Amounts[0], 25.0);
  EXPECT_DOUBLE_EQ(core::HistoryTable[0].TrialSpectra[0][0], 0.3);
  EXPECT_FLOAT_EQ(work().JobFloats5240[0], 25.0f);
  // One question for the declined attempt and one for the accepted one.
  EXPECT_EQ(questions_.size(), 2u);

  // Step -1 switches from the trials to the candidate list. The candidate has predicted spectra as
  // well, yet it is stored without a question.
  core::CurrentHistoryStep = -1;
  Put(core::OutputTable[0].Formula, 0, 1, 30);
  core::OutputTable[0].PredictedSpectra[0][0] = 0.4;
  questions_.clear();
  Open(0);
  EXPECT_EQ(model_->Store(), GraphStoreOutcome::kStored);
  EXPECT_TRUE(questions_.empty());
}

TEST_F(GraphModelTest, LayerButtonsOnlyForTypesWithASecondLayer) {
  struct Case {
    int coat_type;
    bool layer_buttons;
  };
  const int single = core::GroupedCoatTypeOf(core::CoatFamily::kSolid);
  const int layered = core::GroupedCoatTypeOf(core::CoatFamily::kThreeCoat);
  const int slots = core::WorkSlotCoatTypeOf(core::CoatFamily::kMultiLayer);
  for (const Case c : {Case{core::kCoatFree, false}, Case{single, false}, Case{layered, true}, Case{slots, true}})
    EXPECT_EQ(Open(c.coat_type).Open().layer_buttons, c.layer_buttons) << c.coat_type;
}

TEST_F(GraphModelTest, TheSimulatedCoatTypeStandsInTheWorkOnlyWhileTheEnginePredicts) {
  core::CurrentHistoryStep = -1;
  Put(core::OutputTable[0].Formula, 0, 1, 30);
  // The work says 0 and the model is opened as 4, so the two values can be told apart while a
  // prediction runs and after it.
  work().CoatType = 0;
  Open(4);
  model_->EnterAmount(0, "20");
  // An empty list would let the loop below pass without checking anything.
  ASSERT_FALSE(coat_seen_.empty());
  for (int seen : coat_seen_) EXPECT_EQ(seen, 4);
  EXPECT_EQ(work().CoatType, 0);
}

TEST_F(GraphModelTest, ASubstratePairingWithoutAMeasuredPartnerIsWrongAndAnUnmeasuredSubstrateIsTheWhite) {
  Put(trial(0), 0, 1, 30);
  // The standard white is global, so it is kept and restored at the end, as is work slot 1, which
  // the fixture does not clear.
  const core::AngleSpectra white = core::StdSubstrateSpectraW;
  for (auto& row : core::StdSubstrateSpectraW) row.fill(0.9);
  Open(0);
  EXPECT_TRUE(messages_.empty());
  // The work's own substrate is all zero after the fixture, so the standard white takes its place,
  // without any message.
  EXPECT_DOUBLE_EQ(s().SubstrateSpectra[2][5], 0.9);

  for (auto& row : work().SubstrateSpectra) row.fill(0.5);
  // With the dual condition set, the work is paired with the next one in the table: its own
  // substrate serves as the white one and the neighbour's as the black one.
  work().DualCondition = 1;
  core::ClearWorkSlot(core::CurrentWork + 1);  // the next work holds no substrate
  const GraphOpenState open = model_->Open();
  EXPECT_TRUE(open.substrate_wrong);
  ASSERT_FALSE(messages_.empty());
  EXPECT_EQ(messages_.back(), "Substrate Setting is Wrong.");

  for (auto& row : core::WorkTable[core::CurrentWork + 1].SubstrateSpectra) row.fill(0.2);
  messages_.clear();
  EXPECT_FALSE(model_->Open().substrate_wrong);
  EXPECT_DOUBLE_EQ(s().WhiteSubstrateSpectra[2][5], 0.5);
  EXPECT_DOUBLE_EQ(s().BlackSubstrateSpectra[2][5], 0.2);
  EXPECT_TRUE(messages_.empty());
  core::StdSubstrateSpectraW = white;
  core::ClearWorkSlot(1);
}

TEST_F(GraphModelTest, PreviousNeedsASecondTrialAndBringsItsFormulaBack) {
  Open(0);
  EXPECT_FALSE(model_->Previous());
  EXPECT_EQ(messages_.back(), "History position is before C1. Can not use this function.");
  // Trial 1 has a trial before it. Previous then puts that trial's colorant and amount (4 at 12)
  // in place of the opened 5 at 30, and the total follows.
  core::CurrentHistoryStep = 1;
  Put(trial(0), 0, 4, 12);
  Put(trial(1), 0, 5, 30);
  Open(0);
  ASSERT_TRUE(model_->Previous());
  EXPECT_EQ(s().SimFormula.Ids[0], 4);
  EXPECT_DOUBLE_EQ(s().BaseTotal, 12.0);
}

TEST_F(GraphModelTest, SortGivesTheLowerLayerTheExtraEmptySlot) {
  // Both cases fill 6 of 15 slots and leave 9 empty, 5 for the lower layer and 4 for the upper
  // one. With 4 lower colorants the lower layer takes slots 0 to 8; with 3 it takes slots 0 to 7.
  const struct { int lower, upper, lower_empty; } cases[] = {{4, 2, 5}, {3, 3, 5}};
  for (const auto& c : cases) {
    Empty(trial(0), trial_slots(0));
    int slot = 0;
    // The upper layer is written first, so the opening has to move the lower one in front. Ids
    // rise within each layer, which shows that colorants of one layer keep their order.
    for (int i = 0; i < c.upper; ++i) PutSlot(trial_slots(0), slot++, 1, 0, 20 + i, 5);
    for (int i = 0; i < c.lower; ++i) PutSlot(trial_slots(0), slot++, 0, 0, 10 + i, 10);
    Open(108);
    const core::SlotFormula& f = s().SimSlots;
    int p = 0;
    for (int i = 0; i < c.lower; ++i, ++p) EXPECT_EQ(f.Ids[p], 10 + i);
    for (int i = 0; i < c.lower_empty; ++i, ++p) EXPECT_EQ(f.Ids[p], -1) << p;
    for (int i = 0; i < c.upper; ++i, ++p) EXPECT_EQ(f.Ids[p], 20 + i);
    // Empty slots belong to a layer too, so the layer is checked for every slot and not just for
    // the filled ones.
    for (int q = 0; q < core::kSlotCount; ++q) EXPECT_EQ(f.Layers[q], q < c.lower + c.lower_empty ? 0 : 1) << q;
    EXPECT_DOUBLE_EQ(s().OpenLowerLayerTotal, 10.0 * c.lower);
    EXPECT_DOUBLE_EQ(s().OpenUpperLayerTotal, 5.0 * c.upper);
  }
}

TEST_F(GraphModelTest, ALayerTotalOfAOneLayerSlotFormulaKeepsTheEdits) {
  PutSlot(trial_slots(0), 0, 0, 0, 10, 20);
  PutSlot(trial_slots(0), 1, 0, 1, 11, 20);
  Open(108);
  model_->EnterAmount(0, "30");  // the edit, 30 : 20
  model_->EnterLayerTotal("100");
  // 30 : 20 scaled from 50 to 100 gives 60 and 40. The opened proportions, 20 : 20, would have
  // given 50 and 50.
  EXPECT_DOUBLE_EQ(s().SimSlots.Amounts[0], 60.0);
  EXPECT_DOUBLE_EQ(s().SimSlots.Amounts[1], 40.0);
  EXPECT_DOUBLE_EQ(s().ClassSums[0][1], 40.0);
}

TEST_F(GraphModelTest, ASlotClassSumOverZeroAmountsIsSharedEqually) {
  PutSlot(trial_slots(0), 0, 0, 2, 10, 0);
  PutSlot(trial_slots(0), 1, 0, 2, 11, 0);
  PutSlot(trial_slots(0), 2, 0, 0, 12, 30);
  Open(108);
  model_->EnterClassSum(2, "8");
  double pearl = 0;
  int shares = 0;
  // The slots are looked up by class because opening sorts them. The id is tested too, as an empty
  // slot may carry class 2 without taking a share.
  for (int i = 0; i < core::kSlotCount; ++i)
    if (s().SimSlots.Classes[i] == 2 && s().SimSlots.Ids[i] != -1) pearl += s().SimSlots.Amounts[i], ++shares;
  EXPECT_EQ(shares, 2);
  EXPECT_DOUBLE_EQ(pearl, 8.0);
  EXPECT_DOUBLE_EQ(s().LowerLayerTotal, 38.0);
}

TEST_F(GraphModelTest, BarsLockEmptyEntriesAndTheEffectClassesOfTheOtherLayer) {
  Put(trial(0), 0, 1, 40);
  Put(trial(0), core::kMetallicSlot0, 3, 5);
  Open(4);
  EXPECT_FALSE(model_->MoveBar(1, 500));  // absorption 1 is empty
  EXPECT_EQ(model_->bars()[1].pos, 0);
  // Class bars act on the selected layer. A three-coat holds its metallics in the top layer, so
  // this bar stays locked until that layer is selected.
  EXPECT_FALSE(model_->MoveBar(kGraphClassBar0 + 1, 700));  // metallic while the base is shown
  model_->SelectLayer(1);
  EXPECT_TRUE(model_->MoveBar(kGraphClassBar0 + 1, 700));
  // A class bar runs in hundredths, so position 700 means a sum of 7, and the single metallic
  // entry takes all of it.
  EXPECT_DOUBLE_EQ(s().SimFormula.Amounts[core::kMetallicSlot0], 7.0);
  // A candy holds its effect classes in the base: the top layer's metallic bar is locked.
  Open(6);
  // Opening shows the base layer again although the top one was selected before, so the metallic
  // bar can be moved at once.
  EXPECT_TRUE(model_->MoveBar(kGraphClassBar0 + 1, 700));
  model_->SelectLayer(1);
  EXPECT_FALSE(model_->MoveBar(kGraphClassBar0 + 1, 700));
}

TEST_F(GraphModelTest, EveryChangeClearsTheControlRangeAndPredicts) {
  Put(trial(0), 0, 1, 40);
  Open(0);
  // Opening may predict too, so the count is taken after it. The three edits below must add one
  // prediction each.
  const int before = model_->predictions();
  // A count of 19 plays a control range already built. It belongs to the formula it was computed
  // from, so an edit has to drop it.
  core::ControlRangePoints.Count = 19;
  model_->MoveBar(0, 3000);
  EXPECT_EQ(core::ControlRangePoints.Count, 0);
  core::ControlRangePoints.Count = 19;
  model_->EnterThickness("25");
  EXPECT_EQ(core::ControlRangePoints.Count, 0);
  EXPECT_FLOAT_EQ(s().FilmThickness[0], 25.0f);
  model_->PickColorant(1, 6);
  EXPECT_EQ(model_->predictions(), before + 3);
  // An amount typed under a coat type without a formula form stores nothing but still runs
  // the refresh.
  const int other = graph_testing::CoatTypeWithoutAFormulaForm();
  ASSERT_NE(other, core::kNoCoatType);
  Open(other);
  core::ControlRangePoints.Count = 19;
  model_->EnterAmount(0, "5");
  EXPECT_EQ(core::ControlRangePoints.Count, 0);
}

// --- The graph simulation with appearance data.

class AppearanceModelTest : public GraphModelTest {
 protected:
  // Takes no coat type: the appearance model reads it from the work record, so a test sets
  // work().CoatType before the call. Questions are answered yes, and messages go to the same list
  // as in the base fixture.
  AppearanceGraphModel& OpenAppearance() {
    app_ = std::make_unique<AppearanceGraphModel>();
    app_->SetPredictor([](core::GraphSimState&) {});
    app_->SetPrompts([](const char*) { return true; }, [this](const char* m) { messages_.push_back(m); });
    app_->Open();
    return *app_;
  }
  core::GraphSimState& g() { return core::GraphSim; }
  std::unique_ptr<AppearanceGraphModel> app_;
};

TEST_F(AppearanceModelTest, AGroupBehindAnEmptyFirstEntryIsNotInTheOpeningTotal) {
  Put(trial(0), 0, 1, 40);
  Put(trial(0), core::kPearlSlot0 + 1, 2, 10);  // pearl 0 empty
  trial(0).Amounts[core::kPearlSlot0] = 0;
  core::SampleImageWidth = core::SampleImageHeight = 512;
  g().flopFactor = 3.5f;  // left by a candy opened before
  OpenAppearance();
  EXPECT_EQ(core::SampleImageWidth, 0);  // the shared sample image is sized anew by its viewer
  EXPECT_EQ(g().flopFactor, 0.0f);       // the "Grs." bar and the CG export of a two-coat
  // The pearl colorant sits in the group's second entry behind an empty first one, so the opening
  // total leaves its 10 out while the running total includes it. Its share is 10 of 50, or 20 %.
  EXPECT_DOUBLE_EQ(g().openingTotal, 40.0);
  EXPECT_DOUBLE_EQ(g().total, 50.0);
  EXPECT_DOUBLE_EQ(g().groupShare[2], 20.0);
  EXPECT_EQ(app_->bars()[0].pos, 8000);  // 40 / 50
  app_->Reset();                         // the amount bars against the opening total, the group bars against the sum
  EXPECT_EQ(app_->bars()[0].pos, 10000);
  EXPECT_EQ(app_->bars()[kAppearanceGroupBar0].pos, 8000);
}

TEST_F(AppearanceModelTest, AShareOfHundredStaysOrSplitsTheRestOverPresentGroups) {
  Put(trial(0), 0, 1, 40);
  OpenAppearance();
  // With a single group present there is nothing to share a rest with, so its share stays at 100.
  app_->EnterGroup(0, "100");
  EXPECT_DOUBLE_EQ(g().groupShare[0], 100.0);

  Put(trial(0), core::kMetallicSlot0, 2, 0);
  Put(trial(0), core::kFlopSlot0, 3, 0);
  OpenAppearance();
  app_->EnterGroup(0, "60");
  // The remaining 40 is split equally between metallic and flop control, which have a colorant
  // even at amount 0. Pearl has none and stays at 0.
  EXPECT_DOUBLE_EQ(g().groupShare[1], 20.0);
  EXPECT_DOUBLE_EQ(g().groupShare[2], 0.0);
  EXPECT_DOUBLE_EQ(g().groupShare[3], 20.0);
  // The amount equals the share itself, 20, and is not 20 % of the opened total of 40, which would
  // be 8.
  EXPECT_DOUBLE_EQ(g().amount[core::kMetallicSlot0], 20.0);
}

TEST_F(AppearanceModelTest, ALayerTotalOfAOneLayerSlotFormulaKeepsTheEdits) {
  work().CoatType = 108;
  PutSlot(trial_slots(0), 0, 0, 0, 10, 20);
  PutSlot(trial_slots(0), 1, 0, 0, 11, 20);
  OpenAppearance();
  app_->EnterAmount(0, "30");
  app_->EnterGroup(0, "100");
  // The typed 30 against 20 is what gets scaled to 100. Going back to the opened 20 : 20 would
  // give 50 and 50.
  EXPECT_DOUBLE_EQ(g().slotAmount[0], 60.0);
  EXPECT_DOUBLE_EQ(g().slotAmount[1], 40.0);
}

TEST_F(AppearanceModelTest, OkWritesTheSortedSlotsOrRefusesAnOverfullLayer) {
  work().CoatType = 108;
  // The top slot is written before the base slot, so opening must swap them, and Store then writes
  // the sorted order to the trial.
  PutSlot(trial_slots(0), 0, 1, 0, 20, 10);
  PutSlot(trial_slots(0), 1, 0, 0, 10, 50);
  OpenAppearance();
  EXPECT_EQ(g().slotColorant[0], 10);  // sorted at opening
  EXPECT_EQ(app_->Store(), GraphStoreOutcome::kStored);
  EXPECT_EQ(trial_slots(0).Ids[0], 10);
  app_->EnterAmount(0, "120");
  EXPECT_EQ(app_->Store(), GraphStoreOutcome::kRefused);
  // The refused 120 leaves the 50 that the first Store wrote.
  EXPECT_DOUBLE_EQ(trial_slots(0).Amounts[0], 50.0);
}

}  // namespace
}  // namespace gui::simulation

namespace gui::simulation {
namespace {

// The appearance formula panel: dashes for empty entries, captions without values, and in the
// slot form a rule only before a filled slot whose layer differs from the slot above.
TEST(AppearanceFormulaPanelTest, RowsCaptionsAndLayerRules) {
  // The zeroed record would name colorant 0 in each entry, so the ids are set to -1 to start from
  // an empty formula.
  core::GraphSimState s{};
  std::fill(std::begin(s.colorant), std::end(s.colorant), -1);
  std::fill(std::begin(s.slotColorant), std::end(s.slotColorant), std::int16_t{-1});
  graphs::FormulaPanelLines empty = AppearanceFormulaLines(s, false);
  ASSERT_EQ(empty.lines.size(), 20u);
  for (int i = 0; i < 15; ++i) EXPECT_EQ(empty.lines[i].text, "--------------------") << i;
  EXPECT_EQ(empty.lines[14].y, 281);  // trunc(19.5 x 14 + 8)
  EXPECT_EQ(empty.lines[15].text, "  Absorptions      ");
  EXPECT_TRUE(empty.rules.empty());

  // Slots: 0 top, 1 base, 2 base, 3 empty (base), 4 top.
  const int layers[5] = {1, 0, 0, 0, 1};
  for (int i = 0; i < 5; ++i) {
    s.slotLayer[i] = static_cast<std::uint8_t>(layers[i]);
    s.slotClass[i] = 0;
    // Slot 3 keeps layer 0 but has no colorant, which separates a change of layer from a filled
    // slot.
    if (i != 3) s.slotColorant[i] = static_cast<std::int16_t>(i);
  }
  const graphs::FormulaPanelLines slots = AppearanceFormulaLines(s, true);
  std::vector<int> rule_rows;
  for (const graphs::PanelRule& r : slots.rules) rule_rows.push_back(r.y);
  // Rules stand 4 above their row: row 1 at 27 gives 23 and row 4 at 86 gives 82. Slot 4 is
  // compared with the empty slot 3 directly above it, whose layer counts although its row shows
  // dashes.
  EXPECT_EQ(rule_rows, (std::vector<int>{static_cast<int>(19.5 * 1 + 8) - 4, static_cast<int>(19.5 * 4 + 8) - 4}));
  EXPECT_EQ(slots.lines[3].colour, platform::gfx::RGB(150, 150, 150));
  EXPECT_EQ(slots.lines[18].text, "  Top Thickness  ");
}

// The coat-wise formula panel lists the amounts as opened and the class sums of the selected
// layer; a class the layer does not hold is dashed, and a solid's flop control is its white.
TEST(CoatWiseFormulaPanelTest, OpeningAmountsAndTheSumsOfTheSelectedLayer) {
  core::GraphSimulationState s{};
  std::fill(std::begin(s.SimFormula.Ids), std::end(s.SimFormula.Ids), -1);
  std::fill(std::begin(s.SimSlots.Ids), std::end(s.SimSlots.Ids), std::int16_t{-1});
  // The working amount is set to 99 throughout, so a row or a sum taken from it instead of the
  // opened amount would stand out.
  auto put = [&](int entry, double opened, double working) {
    s.SimFormula.Ids[entry] = 1;
    s.OpenFormula.Amounts[entry] = opened;
    s.SimFormula.Amounts[entry] = working;
  };
  put(0, 10, 99);                    // absorption 0, base
  put(4, 2, 99);                     // absorption 4, top of the layered types
  put(core::kMetallicSlot0, 5, 99);  // metallic 0
  put(core::kFlopSlot0, 30, 99);     // flop control 0
  put(core::kFlopSlot0 + 2, 1, 99);  // flop control 2
  int rows[15], layer3[15], layer4[15], layer6[15];
  for (int i = 0; i < 15; ++i) {
    rows[i] = i;
    layer3[i] = 0;
    // The table is built from the coat type's own layer rule, so the expected sums follow the same
    // assignment of entries to layers as the panel is given.
    layer4[i] = core::GroupedSlotLayer(4, i) == 1 ? 1 : 0;
    layer6[i] = core::GroupedSlotLayer(6, i) == 1 ? 1 : 0;
  }
  struct Case {
    int coat, layer;
    const int (*layers)[15];
    const char* sums[5];
  };
  // The sums follow from the opened amounts. Type 3 has one layer: 10 + 2 absorption, 30 + 1
  // white, and a total of 48 that includes the 5. Type 4 splits this into 10 + 30 for the base and
  // 2 + 5 + 0 + 1 for the top. Pearl shows 0.00 there because the top layer can hold it, whereas
  // type 6 keeps metallic and pearl in the base and dashes them for the top.
  const Case cases[] = {
      // The solid's total keeps its dashed metallic 5.
      {3,
       0,
       &layer3,
       {"Absorption                      12.00", "Metallic                       ---.--",
        "Pearl                          ---.--", "Solid White                     31.00",
        "Total                           48.00"}},
      {4,
       0,
       &layer4,
       {"Absorption                      10.00", "Metallic                       ---.--",
        "Pearl                          ---.--", "Solid White                     30.00",
        "Total                           40.00"}},
      {4,
       1,
       &layer4,
       {"Absorption                       2.00", "Metallic                         5.00",
        "Pearl                            0.00", "Flop Controler                   1.00",
        "Total                            8.00"}},
      {6,
       1,
       &layer6,
       {"Absorption                       2.00", "Metallic                       ---.--",
        "Pearl                          ---.--", "Flop Controler                   1.00",
        "Total                            3.00"}},
  };
  for (const Case& c : cases) {
    s.SelectedLayer = c.layer;
    const graphs::FormulaPanelLines p = CoatWiseFormulaLines(s, c.coat, rows, *c.layers);
    ASSERT_EQ(p.lines.size(), 21u);
    EXPECT_NE(p.lines[0].text.find(" 10.00"), std::string::npos) << "the amount as opened";
    for (int k = 0; k < 5; ++k) EXPECT_EQ(p.lines[15 + k].text, c.sums[k]) << c.coat << " " << c.layer << " " << k;
  }
  EXPECT_TRUE(CoatWiseFormulaLines(s, 12, rows, layer3).lines.empty());
  {
    // Nor is anything painted for it: the panel keeps what it showed.
    platform::gfx::Image panel = platform::gfx::Image::Create(40, 30);
    panel.Fill(platform::gfx::RGB(10, 20, 30));
    {
      platform::gfx::Canvas dc(panel);
      PaintCoatWiseFormulaPanel(dc, {40, 30}, s, 12, rows, layer3);
    }
    EXPECT_EQ(panel.GetPixel(5, 5), platform::gfx::RGB(10, 20, 30));
  }
  // The layered types rule off the base layer's rows (a three-coat also its absorption rows).
  auto rule_rows = [&](int coat, const int(&layers)[15]) {
    std::vector<int> y;
    for (const graphs::PanelRule& r : CoatWiseFormulaLines(s, coat, rows, layers).rules) y.push_back(r.y);
    return y;
  };
  EXPECT_EQ(rule_rows(3, layer3), std::vector<int>{});
  EXPECT_EQ(rule_rows(4, layer4), (std::vector<int>{83, 103}));
  EXPECT_EQ(rule_rows(6, layer6), std::vector<int>{238});

  // The slot form: a class no slot of the layer carries is dashed.
  s.SimSlots.Ids[0] = 1, s.SimSlots.Layers[0] = 0, s.SimSlots.Classes[0] = 0, s.OpenSlots.Amounts[0] = 7;
  s.SimSlots.Ids[1] = 2, s.SimSlots.Layers[1] = 1, s.SimSlots.Classes[1] = 1, s.OpenSlots.Amounts[1] = 3;
  // The remaining slots are empty and lie in layer 1 like slot 1, so they add no further layer
  // change. Slot 1's metallic is in that layer too, which is why the sum for layer 0 is dashed.
  for (int i = 2; i < 15; ++i) s.SimSlots.Layers[i] = 1, s.SimSlots.Classes[i] = 3;
  s.SelectedLayer = 0;
  const graphs::FormulaPanelLines slots = CoatWiseFormulaLines(s, 108, rows, layer3);
  EXPECT_EQ(slots.lines[15].text, "Absorption                       7.00");
  EXPECT_EQ(slots.lines[16].text, "Metallic                       ---.--");
  EXPECT_EQ(slots.rules.size(), 1u) << "one layer change, before slot 1";
}

// The coat-wise panel's rows stand at the single-precision pitch 19.4 (row 4 at 85, row 20 at
// 396), its names keep their 26 columns, the layered types' separators span their stated
// widths and come after the swatches, and a slot form's come with its lines.
TEST(CoatWiseFormulaPanelTest, RowsAtTheirPitchWholeNamesAndTheSeparatorsOrder) {
  core::GraphSimulationState s{};
  std::fill(std::begin(s.SimFormula.Ids), std::end(s.SimFormula.Ids), -1);
  std::fill(std::begin(s.SimSlots.Ids), std::end(s.SimSlots.Ids), std::int16_t{-1});
  char kept[64];
  // The name table is global, so the entry is kept as raw bytes and copied back in the last line.
  // The 26 letters fill the name column exactly, which would expose a cut at any shorter width.
  std::memcpy(kept, core::ColorantName[0][1], sizeof kept);
  std::snprintf(core::ColorantName[0][1], 64, "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
  s.SimFormula.Ids[0] = 1;
  s.OpenFormula.Amounts[0] = 10;
  int rows[15], layer4[15], layer6[15];
  for (int i = 0; i < 15; ++i) {
    rows[i] = i;
    layer4[i] = core::GroupedSlotLayer(4, i) == 1 ? 1 : 0;
    layer6[i] = core::GroupedSlotLayer(6, i) == 1 ? 1 : 0;
  }
  const graphs::FormulaPanelLines three = CoatWiseFormulaLines(s, 4, rows, layer4);
  ASSERT_EQ(three.lines.size(), 21u);
  EXPECT_EQ(three.lines[0].text, "ABCDEFGHIJKLMNOPQRSTUVWXYZ  10.00");
  EXPECT_EQ(three.lines[1].text, "--------------------------   0.00");
  // Row 4 is 77.6 + 8 = 85.6, truncated to 85, and row 20 is 388 + 8 = 396.
  const int ys[][2] = {{0, 8}, {4, 85}, {20, 396}};
  for (const auto& [row, y] : ys) EXPECT_EQ(three.lines[static_cast<std::size_t>(row)].y, y) << row;
  ASSERT_EQ(three.rules.size(), 2u);
  EXPECT_EQ(std::vector<int>({three.rules[0].x0, three.rules[0].x1, three.rules[1].x1}),
            std::vector<int>({3, 277, 277}));
  EXPECT_EQ(CoatWiseFormulaLines(s, 6, rows, layer6).rules.at(0).x1, 260);

  // Paint order: the swatch's first strip starts at y 10 of its row; the three-coat's
  // separators follow the swatches, the slot form's go with the lines.
  const auto order = [&](int coat, const std::string& separator) {
    auto dc = platform::gfx::Canvas::Recording({280, 410});
    dc->SetRecording(true);
    PaintCoatWiseFormulaPanel(*dc, {280, 410}, s, coat, rows, layer4);
    const std::vector<std::string> calls = dc->Calls();
    std::ptrdiff_t first_strip = -1, rule = -1;
    for (std::size_t k = 0; k < calls.size(); ++k) {
      if (first_strip < 0 && calls[k].rfind("FillSolidRect(4,10,", 0) == 0)
        first_strip = static_cast<std::ptrdiff_t>(k);
      if (rule < 0 && calls[k] == separator) rule = static_cast<std::ptrdiff_t>(k);
    }
    EXPECT_GE(first_strip, 0) << coat;
    EXPECT_GE(rule, 0) << coat;
    return rule > first_strip;
  };
  EXPECT_TRUE(order(4, "MoveTo(3,83)"));
  // Two filled slots in different layers give the slot form its separator before row 1.
  s.SimSlots.Ids[0] = 1, s.SimSlots.Layers[0] = 0, s.SimSlots.Classes[0] = 0, s.OpenSlots.Amounts[0] = 7;
  s.SimSlots.Ids[1] = 1, s.SimSlots.Layers[1] = 1, s.SimSlots.Classes[1] = 0, s.OpenSlots.Amounts[1] = 3;
  EXPECT_EQ(CoatWiseFormulaLines(s, 108, rows, layer4).rules.at(0).y, 23) << "row 1 at 27, four above";
  EXPECT_FALSE(order(108, "MoveTo(0,23)"));
  std::memcpy(core::ColorantName[0][1], kept, sizeof kept);
}

// The sparkle chart: without a 75-degree instrument its 75-degree and G circles sit at 0.
TEST(TextureChartTest, SeventyFiveDegreesAndGOnlyWhereMeasured) {
  core::TextureValues target{}, trial{};
  for (int a = 0; a < 3; ++a) {
    // The three values of a kind lie three apart, one per angle. Sparkle areas of 10, 11 and 12
    // keep the angles' circles at different places.
    target[core::kTextureSa15 + 3 * a] = 10.0f + a, target[core::kTextureSi15 + 3 * a] = 20.0f;
    target[core::kTextureSg15 + 3 * a] = 4.0f;
  }
  target[core::kTextureG] = 6.0f;
  // Target and trial are equal, so their circles coincide and one expected call serves for both.
  trial = target;
  auto has = [](const std::vector<std::string>& calls, const std::string& call) {
    return std::find(calls.begin(), calls.end(), call) != calls.end();
  };
  // Both states run over the same values: the 75-degree and G data are present in the arrays each
  // time, and the flag alone decides whether they are plotted at their place or at the origin.
  for (bool measured : {false, true}) {
    auto dc = platform::gfx::Canvas::Recording({300, 200});
    PaintTextureChart(*dc, {300, 200}, target, trial, measured, true);
    const auto calls = dc->Calls();
    // Circles have radius 15, so the centre (200, 400) gives the box 185 to 215 by 385 to 415.
    EXPECT_TRUE(has(calls, "Ellipse(185,385,215,415)")) << "15 degrees at (20 x 10, 20 x 20)";
    EXPECT_EQ(has(calls, "Ellipse(-15,-15,15,15)"), !measured) << "the 75-degree point at the origin";
    EXPECT_EQ(has(calls, "Ellipse(1385,285,1415,315)"), measured) << "G at 50 x 6";
    EXPECT_TRUE(has(calls, "TextOut(-80,510,\"25.0\")"));
  }
}

}  // namespace
}  // namespace gui::simulation
