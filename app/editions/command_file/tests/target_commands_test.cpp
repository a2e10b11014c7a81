// SET_TARGET, SET_TRIAL and SET_HISTORY_DATA on a small data folder, driven by command
// files through the window's protocol.

#include "app/editions/command_file/target_commands.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/editions/command_file/tests/command_data_fixture.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/settings_file.h"
#include "database/store/trial_fields.h"
#include "platform/text/text.h"

namespace app {
namespace {

using platform::text::FromField;
using testing::Concat;
using testing::Lines;
using testing::ReflectanceRows;

// Index into WorkTable, counted from 0. Commands are run with kWork + 1, because the window counts
// works from 1: index 6 is work 7.
constexpr int kWork = 6;  // COM007

// The helpers write a known starting state to the data folder and read it back after a command, so
// that the tests judge what was stored and not what the command happened to leave in the global
// tables.
class TargetCommandsTest : public testing::CommandDataTest {
 protected:
  // Work 7 of the command files with a target and, in step 1, a measured trial whose
  // formula is red and aluminium.
  static void StoreWorkWithTrial(int coat_type) {
    core::MeasureConditions.MeasureType = 1;  // with the texture values
    StoreWork(kWork, coat_type);
    core::WorkRecord& w = core::WorkTable[kWork];
    // Flat curves of 0.25 for the target and 0.2 for the trial are easy to recognise later: an
    // untouched trial still reads 0.2, and a new trial of 30 percent must come out lighter than
    // the target.
    for (auto& curve : w.TargetSpectra) curve.fill(0.25);
    w.TextureValues[0] = 5.0f;
    // ASSERT_EQ needs a function returning void, and a failure here leaves this helper but not the
    // test that called it.
    ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
    core::HistoryRecord& h = core::HistoryTable[1];
    for (auto& curve : h.TrialSpectra) curve.fill(0.2);
    h.TrialKind = 2;
    // The 70/30 formula is the old content that later tests look for: it must survive an empty
    // formula and must be gone from slots that a new formula leaves unused.
    h.Formula.Ids[0] = 0, h.Formula.Amounts[0] = 70.0;
    h.Formula.Ids[core::kMetallicSlot0] = 0, h.Formula.Amounts[core::kMetallicSlot0] = 30.0;
    h.TextureValues[3] = 7.0f;
    ASSERT_EQ(core::AccessHistoryData(kWork, 1, core::kHistoryWrite), 0);
  }
  static core::WorkRecord StoredWork() {
    // SET_TARGET without texture rows leaves MeasureType at 0. It is put back to 1 before the read
    // so that the texture values can be checked as well.
    core::MeasureConditions.MeasureType = 1;
    // Cleared before the read, so that a value the command left in memory cannot pass for one that
    // was stored.
    core::ClearTargetData(0);
    EXPECT_EQ(core::AccessTargetData(kWork, core::kTargetRead), 0);
    return core::WorkTable[kWork];
  }
  // Works like StoredWork for one history step, and returns a copy that later reads into the
  // global table do not change.
  static core::HistoryRecord StoredStep(int step) {
    core::MeasureConditions.MeasureType = 1;
    core::ClearHistoryData(0);
    EXPECT_EQ(core::AccessHistoryData(kWork, step, core::kHistoryRead), 0);
    return core::HistoryTable[step];
  }
  // The line order is the protocol: command, three texts, coat code, then the reflectance rows. In
  // the record the texts land in HeaderText5, HeaderText2 and HeaderText3, and the coat code in
  // HeaderText1.
  static std::vector<std::string> Target(const std::string& coat_code, std::vector<std::string> reflectances) {
    return Concat({{"SET_TARGET", "MK-123", "COLOR 9", "PID-77", coat_code}, reflectances});
  }
};

// Three angles come in and six geometries go out. The given values go to geometries 1, 3 and 5;
// geometries 0, 2 and 4 are worked out from them on a logarithmic scale, so 50, 40 and 30 percent
// give 0.506, 0.464 and 0.326 in between.
TEST_F(TargetCommandsTest, SetTargetStoresTheTextsTheCoatTypeAndSixGeometries) {
  core::MeasureConditions.MeasureType = 1;
  StoreWork(kWork, 0);
  // Old content outside the six geometries and in the texture, stored first so that the test can
  // show the command leaves both alone.
  core::WorkTable[kWork].TargetSpectra[7].fill(0.77);
  core::WorkTable[kWork].TextureValues[2] = 4.0f;
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
  std::vector<std::string> rows = ReflectanceRows();
  rows[0] = "50\t40\t30";
  // Blanks around a number and a fourth field are accepted: this row is read as 60.5, 48.25 and 36
  // and stored as 0.605, 0.4825 and 0.36. Rows with fewer than three fields are refused, as the
  // last test shows.
  rows[30] = "  60.5\t48.25\t36  \textra field";
  std::vector<std::string> file = Target("2CM/P", rows);
  file[1] = std::string(40, 'M');  // wider than the field

  EXPECT_EQ(Run(kWork + 1, Lines(file)), kCompleted);
  EXPECT_EQ(core::CurrentWork, kWork);
  // Must be checked before StoredWork, which reads the shorter stored text over this one: 40
  // characters are cut to 29 in memory and to 26 in the record.
  EXPECT_EQ(FromField(core::WorkTable[kWork].HeaderText5), std::string(29, 'M')) << "cut to the field";
  EXPECT_EQ(core::CurrentInstrumentModel, commandfile::kTriAngleInstrument);
  EXPECT_EQ(core::MeasureConditions.MeasureType, 0);

  const core::WorkRecord w = StoredWork();
  EXPECT_EQ(FromField(w.HeaderText5), std::string(26, 'M')) << "the record keeps 26 characters";
  EXPECT_EQ(FromField(w.HeaderText2), "COLOR 9");
  EXPECT_EQ(FromField(w.HeaderText3), "PID-77");
  EXPECT_EQ(FromField(w.HeaderText1), "2CM/P");
  EXPECT_EQ(FromField(w.HeaderText4), "") << "the car maker is not given by a command";
  EXPECT_EQ(w.CoatType, 200);
  // Geometry 0 extrapolates the density: 0.5 and 0.4 have densities 0.3010 and 0.3979, and 0.3010
  // - 0.05 * 0.0969 = 0.2962, which is a reflectance of 0.506.
  const double expected[6] = {0.506, 0.5, 0.464, 0.4, 0.326, 0.3};
  for (int g = 0; g < 6; ++g) EXPECT_NEAR(w.TargetSpectra[g][0], expected[g], 0.0006) << g;
  EXPECT_DOUBLE_EQ(w.TargetSpectra[1][30], 0.605);
  EXPECT_DOUBLE_EQ(w.TargetSpectra[3][30], 0.4825);
  EXPECT_DOUBLE_EQ(w.TargetSpectra[5][30], 0.36);
  EXPECT_DOUBLE_EQ(w.TargetSpectra[7][0], 0.77) << "geometries 6 to 9 keep what they held";
  EXPECT_FLOAT_EQ(w.TextureValues[2], 4.0f) << "without texture rows the texture stays";
}

TEST_F(TargetCommandsTest, TextureRowsGiveIntensityAreaAndGradeAndTheTextureInstrument) {
  core::MeasureConditions.MeasureType = 1;
  StoreWork(kWork, 0);
  // An old value in a slot that the three rows do not give. It has to be zeroed, because it would
  // otherwise stay next to texture values of another sample.
  core::WorkTable[kWork].TextureValues[core::kTextureG] = 9.0f;
  ASSERT_EQ(core::AccessTargetData(kWork, core::kTargetWrite), 0);
  // Only the first row's letter counts; the others are read from their second character.
  const auto file = Concat({Target("3CC", ReflectanceRows()), {"I 12.5\t13.5", "I2.5\t3.5", "x0.5\t0.75"}});
  // The rows are intensity, area and grade by position, each with the 15 and then the 45 degree
  // value. That is why the row starting with "x" is still taken as the grade, 0.5 and 0.75.
  EXPECT_EQ(Run(kWork + 1, Lines(file)), kCompleted);
  EXPECT_EQ(core::MeasureConditions.MeasureType, 1);

  const core::WorkRecord w = StoredWork();
  EXPECT_EQ(w.CoatType, 203);
  EXPECT_FLOAT_EQ(w.TextureValues[core::kTextureSi15], 12.5f);
  EXPECT_FLOAT_EQ(w.TextureValues[core::kTextureSi45], 13.5f);
  EXPECT_FLOAT_EQ(w.TextureValues[core::kTextureSa15], 2.5f);
  EXPECT_FLOAT_EQ(w.TextureValues[core::kTextureSa45], 3.5f);
  EXPECT_FLOAT_EQ(w.TextureValues[core::kTextureSg15], 0.5f);
  EXPECT_FLOAT_EQ(w.TextureValues[core::kTextureSg45], 0.75f);
  // With texture rows the remaining slots are set to 0. This differs from a target without texture
  // rows, which keeps the stored texture.
  for (int k : {core::kTextureSg75, core::kTextureSi75, core::kTextureSa75, core::kTextureG})
    EXPECT_FLOAT_EQ(w.TextureValues[k], 0.0f) << k;
  // The instrument is in the data folder's settings for the next start.
  core::CurrentInstrumentModel = 0;
  // The model was set to 0 just before, so the expected value can only come from the settings
  // file.
  ASSERT_EQ(core::AccessSettingsFile(core::kSettingsReadData), 0);
  EXPECT_EQ(core::CurrentInstrumentModel, commandfile::kTriAngleTextureInstrument);
}

// The logarithm of 0 does not exist, so the neighbours are worked out with density 10 while the
// zero itself is stored as 0. For 0 and 0.4 geometry 0 gets density 10 + 9.602 * 0.05 = 10.480.
TEST_F(TargetCommandsTest, AReflectanceOfZeroIsDensityTen) {
  const auto g = commandfile::ExpandThreeAngles(0.0, 0.4, 0.3);
  EXPECT_EQ(g[1], 0.0);
  EXPECT_NEAR(std::log10(g[0]), -(10.0 + (10.0 + std::log10(0.4)) * 0.05), 1e-9);
  // Geometry 2 lies two thirds of the way towards geometry 1 in density: (2 * 10 + 0.398) / 3 =
  // 6.799.
  EXPECT_NEAR(std::log10(g[2]), -6.7993, 1e-3);
  EXPECT_DOUBLE_EQ(g[3], 0.4);
  // A negative reflectance is treated like 0 when the neighbours are worked out, so geometry 0
  // comes out the same as above.
  const auto negative = commandfile::ExpandThreeAngles(-0.01, 0.4, 0.3);
  EXPECT_DOUBLE_EQ(negative[0], g[0]);
}

// The lookup neither trims nor folds case, and a prefix or a longer text does not match; -1 stands
// for an unknown code. Several codes share a coat type, such as 1CS and 2CS, so the type cannot be
// turned back into its code.
TEST_F(TargetCommandsTest, CoatKindCodesAreComparedExactly) {
  const struct {
    const char* code;
    int coat_type;
  } cases[] = {{"1CS", 201},  {"2CS", 201},  {"3CS", 205},   {"2CM/P", 200}, {"3CP", 202}, {"3CM/P", 203}, {"3CC", 203},
               {"3CWE", 204}, {"2cm/p", -1}, {"2CM/P ", -1}, {" 2CM/P", -1}, {"", -1},     {"3CWEX", -1},  {"2CM", -1}};
  for (const auto& c : cases) EXPECT_EQ(commandfile::CoatTypeOfKindCode(c.code), c.coat_type) << c.code;
}

// Blanks around the number are dropped, then the rest must be a plain decimal. The refused list
// holds forms that strtod would take in full or in part, such as "1e3", "nan", "0x10" and "12,5".
// A sign is accepted here; a negative amount is refused by the command itself.
TEST_F(TargetCommandsTest, NumbersAreWholeDecimalsWithAPoint) {
  EXPECT_EQ(commandfile::ParseNumber(" 12.5 "), 12.5);
  EXPECT_EQ(commandfile::ParseNumber("-3"), -3.0);
  EXPECT_EQ(commandfile::ParseNumber("+.5"), 0.5);
  for (const char* bad : {"", "  ", "12,5", "12.5x", "1e3", "nan", "inf", "--1", "0x10", "12 5"})
    EXPECT_FALSE(commandfile::ParseNumber(bad).has_value()) << bad;
}

// What a trial command stores, by the work's coat type.
std::vector<std::string> Trial(int step, std::vector<std::string> reflectances, std::vector<std::string> formula,
                               std::vector<std::string> texture = {}) {
  // The texture rows go between the reflectances and the formula in the file, although the
  // parameter comes last here so that it can be left out.
  return Concat({{"SET_TRIAL", std::to_string(step)}, reflectances, texture, formula});
}
std::vector<std::string> HistoryData(int step, std::vector<std::string> formula) {
  return Concat({{"SET_HISTORY_DATA", std::to_string(step)}, formula});
}
// The layer is "L" for the base or "U" for the top. The amount is passed as text so that a test
// can also send one that is not a number.
std::string Row(const char* layer, const std::string& name, const char* amount) {
  return std::string(layer) + "\t" + name + "\t" + amount;
}

TEST_F(TargetCommandsTest, SetTrialStoresTheMeasuredStepAndItsFormulaInPercent) {
  // The formula follows the reflectance rows, or the texture rows when they are given.
  for (const bool texture : {false, true}) {
    SCOPED_TRACE(texture ? "with texture" : "without texture");
    // Stored again for each pass, so that the texture of one pass cannot be mistaken for the old
    // value of 7 in the other.
    StoreWorkWithTrial(0);
    // For this coat type both layers and the row without a layer share one total. The amounts add
    // up to 3 + 1 + 4 + 1 + 1 = 10, so 3 becomes 30 percent and 4 becomes 40 percent.
    const std::vector<std::string> formula = {Row("L", testing::kRed, "3"), Row("U", testing::kBlue, "1"),
                                              Row("", testing::kAlu, "4"), Row("L", testing::kFlop, "1"),
                                              Row("L", testing::kAux, "1")};
    const std::vector<std::string> texture_rows = {"I1.5\t2.5", "I3.5\t4.5", "I5.5\t6.5"};
    const auto file = Trial(1, ReflectanceRows(30.0), formula, texture ? texture_rows : std::vector<std::string>{});
    EXPECT_EQ(Run(kWork + 1, Lines(file)), kCompleted);

    core::HistoryRecord h = StoredStep(1);
    EXPECT_EQ(h.TrialKind, 2);
    EXPECT_EQ(database::TrialSelfLearningFlag(h), 1) << "marked measured";
    EXPECT_DOUBLE_EQ(h.TrialSpectra[1][0], 0.30);
    EXPECT_DOUBLE_EQ(h.TrialSpectra[3][0], 0.24);
    EXPECT_EQ(h.Formula.Ids[0], 0);
    EXPECT_DOUBLE_EQ(h.Formula.Amounts[0], 30.0);
    EXPECT_EQ(h.Formula.Ids[1], 1);
    EXPECT_DOUBLE_EQ(h.Formula.Amounts[1], 10.0);
    EXPECT_EQ(h.Formula.Ids[core::kMetallicSlot0], 0);
    EXPECT_DOUBLE_EQ(h.Formula.Amounts[core::kMetallicSlot0], 40.0);
    EXPECT_EQ(h.Formula.Ids[core::kFlopSlot0], 0);
    EXPECT_DOUBLE_EQ(h.Formula.Amounts[core::kFlopSlot0], 10.0);
    // The auxiliary colorant belongs to the same class as the flop colorant but must not take a
    // flop slot. Its share still counts in the total of 10.
    EXPECT_EQ(h.ExtraIds[0], 5) << "an auxiliary flop-control colorant is an additive";
    EXPECT_FLOAT_EQ(h.ExtraAmounts[0], 10.0f);
    // The list skips 6 and 12, which hold the aluminium and the flop colorant. The other grouped
    // slots must be empty.
    for (int k : {2, 3, 4, 5, 7, 8, 9, 10, 11, 13, 14}) EXPECT_EQ(h.Formula.Ids[k], -1) << k;
    EXPECT_EQ(h.ExtraIds[1], -1);

    // The colour block: trial minus target per geometry, and ΔE*ab for a two-coat work.
    const core::WorkRecord w = StoredWork();
    for (int g = 0; g < 6; ++g) {
      const core::ColourTriple trial = core::SpectrumToLab(h.TrialSpectra[g]);
      const core::ColourTriple target = core::SpectrumToLab(w.TargetSpectra[g]);
      EXPECT_NEAR(h.ColourValues[g][0], trial[0] - target[0], 1e-9) << g;
      EXPECT_NEAR(h.ColourValues[g][2], trial[2] - target[2], 1e-9) << g;
      // The fourth value is the length of the difference vector, the root of the summed squares of
      // the L*, a* and b* differences.
      EXPECT_NEAR(h.ColourValues[g][3], std::hypot(trial[0] - target[0], trial[1] - target[1], trial[2] - target[2]),
                  1e-9)
          << g;
    }
    EXPECT_GT(h.ColourValues[1][0], 1.0) << "the trial is lighter than the target";
    if (texture) {
      EXPECT_FLOAT_EQ(h.TextureValues[core::kTextureSi15], 1.5f);
      EXPECT_FLOAT_EQ(h.TextureValues[core::kTextureSg45], 6.5f);
      EXPECT_FLOAT_EQ(w.TextureValues[0], 5.0f) << "the target's texture stays";
    } else {
      EXPECT_FLOAT_EQ(h.TextureValues[3], 7.0f);
    }
  }
}

// Each layer adds up to 100 percent by itself. In the three-coat case the base has 2 + 1 + 1 = 4,
// giving 50, 25 and 25, and the top has 3 + 1 + 1 = 5, giving 60, 20 and 20 with the additive.
TEST_F(TargetCommandsTest, LayeredFormulasArePercentagesOfTheirLayer) {
  struct Case {
    const char* what;
    int coat_type;
    std::vector<std::string> formula;
    std::vector<std::pair<int, double>> grouped;    // position, percent
    // A base additive goes to position 0 and a top additive to position 5, so the position tells
    // the layer.
    std::vector<std::pair<int, double>> additives;  // position, percent
  };
  const std::string abs2 = "AB-ABS02 absorption";
  const std::string alu2 = "EM-ALU02 aluminium";
  // The position also depends on the layer for colorants: in the second and third cases the top
  // absorption colorant goes to slot 4, not to slot 0. The candy's top flop goes to the third flop
  // slot.
  const Case cases[] = {
      {"three-coat",
       4,
       {Row("L", testing::kRed, "2"), Row("L", testing::kBlue, "1"), Row("L", abs2, "1"), Row("U", testing::kAlu, "3"),
        Row("U", alu2, "1"), Row("U", testing::kAux, "1")},
       {{0, 50.0}, {1, 25.0}, {2, 25.0}, {core::kMetallicSlot0, 60.0}, {core::kMetallicSlot0 + 1, 20.0}},
       {{5, 20.0}}},
      {"three-coat, flop of both layers",
       5,
       {Row("U", testing::kFlop, "1"), Row("L", testing::kRed, "1"), Row("L", "FF-FLP02 flop", "1"),
        Row("U", testing::kBlue, "3")},
       {{0, 50.0}, {core::kFlopSlot0, 50.0}, {core::kFlopSlot0 + 1, 25.0}, {4, 75.0}},
       {}},
      {"candy",
       6,
       {Row("L", testing::kAlu, "1"), Row("L", testing::kAux, "1"), Row("U", testing::kRed, "1"),
        Row("U", testing::kFlop, "3")},
       {{core::kMetallicSlot0, 50.0}, {4, 25.0}, {core::kFlopSlot0 + 2, 75.0}},
       {{0, 50.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StoreWorkWithTrial(c.coat_type);
    EXPECT_EQ(Run(kWork + 1, Lines(HistoryData(1, c.formula))), kCompleted);
    const core::HistoryRecord h = StoredStep(1);
    std::vector<bool> listed(core::kGroupedSlots, false);
    for (const auto& [k, percent] : c.grouped) {
      EXPECT_NE(h.Formula.Ids[k], -1) << k;
      EXPECT_DOUBLE_EQ(h.Formula.Amounts[k], percent) << k;
      listed[static_cast<std::size_t>(k)] = true;
    }
    // Slots the case does not list must be empty. This catches leftovers of the stored 70/30
    // formula as well as colorants placed in the wrong layer.
    for (int k = 0; k < core::kGroupedSlots; ++k)
      if (!listed[static_cast<std::size_t>(k)]) {
        EXPECT_EQ(h.Formula.Ids[k], -1) << k;
      }
    for (const auto& [k, percent] : c.additives) EXPECT_FLOAT_EQ(h.ExtraAmounts[k], static_cast<float>(percent)) << k;
    EXPECT_DOUBLE_EQ(h.TrialSpectra[0][0], 0.2) << "SET_HISTORY_DATA changes only the formula";
    EXPECT_EQ(h.TrialKind, 2);
  }
}

// This coat type uses Slots instead of the grouped form. The file gives a top row first, yet the
// base row must take slot 0. The base total is 2 and the top total 5, so amounts of 1 and 2 become
// 50 and 40 percent.
TEST_F(TargetCommandsTest, MultiLayerFormulasFillTheSlotsInPassOrder) {
  StoreWorkWithTrial(204);
  const std::vector<std::string> formula = {Row("U", testing::kAlu, "2"), Row("L", testing::kRed, "1"),
                                            Row("L", testing::kAux, "1"), Row("U", testing::kFlop, "2"),
                                            Row("U", "FF-AUX17 additive", "1")};
  EXPECT_EQ(Run(kWork + 1, Lines(HistoryData(1, formula))), kCompleted);
  const core::HistoryRecord h = StoredStep(1);
  // Base rows first, then top rows; an empty slot of this type is on the top layer.
  const struct {
    int id, cls, layer;
    double percent;
  } slots[] = {{0, core::kAbsorption, 0, 50.0}, {0, core::kMetallic, 1, 40.0}, {0, core::kFlopControl, 1, 40.0}};
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(h.Slots.Ids[k], slots[k].id) << k;
    EXPECT_EQ(h.Slots.Classes[k], slots[k].cls) << k;
    EXPECT_EQ(h.Slots.Layers[k], slots[k].layer) << k;
    EXPECT_DOUBLE_EQ(h.Slots.Amounts[k], slots[k].percent) << k;
  }
  for (int k = 3; k < core::kSlotCount; ++k) {
    EXPECT_EQ(h.Slots.Ids[k], -1) << k;
    EXPECT_EQ(h.Slots.Layers[k], 1) << k;
  }
  // Additives take no slot but count in their layer's total: 1 of 2 in the base is 50 percent at
  // position 0, and 1 of 5 in the top is 20 percent at position 5.
  EXPECT_EQ(h.ExtraIds[0], 5);
  EXPECT_FLOAT_EQ(h.ExtraAmounts[0], 50.0f);
  EXPECT_EQ(h.ExtraIds[5], 7);
  EXPECT_FLOAT_EQ(h.ExtraAmounts[5], 20.0f);
  for (int k = 0; k < core::kGroupedSlots; ++k) EXPECT_EQ(h.Formula.Ids[k], -1) << "the grouped form is emptied";
}

// Without a coat type there is no layout to place a colorant in, so a formula row is an error. An
// empty formula has nothing to place; the command completes and the stored formula stays.
TEST_F(TargetCommandsTest, AWorkWithoutCoatTypeTakesNoFormulaButAnEmptyOneIsFine) {
  StoreWorkWithTrial(-1);
  EXPECT_EQ(Run(kWork + 1, Lines(HistoryData(1, {}))), kCompleted);
  const core::HistoryRecord h = StoredStep(1);
  EXPECT_EQ(h.Formula.Ids[0], 0);
  EXPECT_DOUBLE_EQ(h.Formula.Amounts[0], 70.0);

  const auto before = WorkFiles();
  EXPECT_EQ(Run(kWork + 1, Lines(HistoryData(1, {Row("L", testing::kRed, "1")}))), kError);
  EXPECT_EQ(WorkFiles(), before);
}

// Every refused command answers "5:ERROR" and leaves the work's files as they were: no
// new reflectances next to an old formula, no half-taken target.
TEST_F(TargetCommandsTest, RefusedCommandsChangeNoWorkFile) {
  // Spoils one row of an otherwise good set, so that the refusal can only come from that row.
  const auto rows_with = [](int band, const std::string& row) {
    auto rows = ReflectanceRows();
    rows[static_cast<std::size_t>(band)] = row;
    return rows;
  };
  const auto thirty = [] {
    auto rows = ReflectanceRows();
    rows.pop_back();
    return rows;
  };
  const std::vector<std::string> good = {Row("L", testing::kRed, "1")};
  std::vector<std::string> sixteen;
  for (int i = 0; i < 16; ++i) sixteen.push_back(Row("L", testing::kRed, "1"));
  // Seven different colorants, one more than the six absorption slots. They have to be different
  // ids, so that each needs a slot of its own.
  std::vector<std::string> seven_absorption;
  for (int id = 0; id < 7; ++id) seven_absorption.push_back(Row("L", core::ColorantName[0][id], "1"));
  std::vector<std::string> eleven_additives;
  for (int id = 7; id < 18; ++id) eleven_additives.push_back(Row("L", core::ColorantName[3][id], "1"));

  // The coat type decides which limits apply. Six base additives fail for 202 because top
  // additives start at position 5, which leaves the base five. A top layer adding up to 0 fails
  // even when the base is fine, because no percentage can be formed from it.
  const struct {
    const char* what;
    int coat_type;
    std::vector<std::string> file;
  } cases[] = {
      {"target: 30 reflectance rows", 0, Target("3CC", thirty())},
      {"target: no reflectance rows", 0, Target("3CC", {})},
      {"target: a field not a number", 0, Target("3CC", rows_with(4, "50\tabc\t30"))},
      {"target: a decimal comma", 0, Target("3CC", rows_with(0, "50,5\t40\t30"))},
      {"target: two fields", 0, Target("3CC", rows_with(30, "50\t40"))},
      {"target: trailing text", 0, Target("3CC", rows_with(12, "50\t40\t30x"))},
      {"target: texture row missing", 0, Concat({Target("3CC", ReflectanceRows()), {"I1\t2", "I3\t4"}})},
      {"target: texture not a number", 0, Concat({Target("3CC", ReflectanceRows()), {"I1\t2", "Ia\t4", "I5\t6"}})},
      {"trial: reflectance not a number", 0, Trial(1, rows_with(3, "x\t1\t1"), good)},
      {"trial: a middle material matches nothing", 0,
       Trial(1, ReflectanceRows(),
             {Row("L", testing::kRed, "1"), Row("L", "ZZ-NONE1", "1"), Row("L", testing::kAlu, "1")})},
      {"trial: the last material matches nothing", 0,
       Trial(1, ReflectanceRows(), {Row("L", testing::kRed, "1"), Row("L", "ZZ-NONE1", "1")})},
      {"trial: seven absorption colorants", 0, Trial(1, ReflectanceRows(), seven_absorption)},
      {"trial: amount not a number", 0, Trial(1, ReflectanceRows(), {Row("L", testing::kRed, "1.0.0")})},
      {"trial: negative amount", 0, Trial(1, ReflectanceRows(), {Row("L", testing::kRed, "-1")})},
      {"trial: a row of two fields", 0, Trial(1, ReflectanceRows(), {"L\tAB-RED01 iron oxide red"})},
      {"trial: sixteen formula rows", 0, Trial(1, ReflectanceRows(), sixteen)},
      {"trial: amounts adding up to 0", 0, Trial(1, ReflectanceRows(), {Row("L", testing::kRed, "0")})},
      {"history data: eleven additives", 0, HistoryData(1, eleven_additives)},
      {"history data: four metallic colorants", 1,
       HistoryData(1, {Row("L", testing::kAlu, "1"), Row("L", "EM-ALU02 a", "1"), Row("L", "EM-ALU03 a", "1"),
                       Row("L", "EM-ALU04 a", "1")})},
      {"history data: three-coat base metallic", 4, HistoryData(1, {Row("L", testing::kAlu, "1")})},
      {"history data: three-coat two base flop", 4,
       HistoryData(1, {Row("L", testing::kFlop, "1"), Row("L", "FF-FLP02 f", "1")})},
      {"history data: candy top metallic", 6, HistoryData(1, {Row("U", testing::kAlu, "1")})},
      {"history data: candy top amounts 0", 6,
       HistoryData(1, {Row("L", testing::kRed, "1"), Row("U", testing::kBlue, "0")})},
      {"history data: multi-layer six base additives", 202,
       HistoryData(1, {Row("L", core::ColorantName[3][7], "1"), Row("L", core::ColorantName[3][8], "1"),
                       Row("L", core::ColorantName[3][9], "1"), Row("L", core::ColorantName[3][10], "1"),
                       Row("L", core::ColorantName[3][11], "1"), Row("L", core::ColorantName[3][12], "1")})},
      {"history data: multi-layer material missing", 200, HistoryData(1, {Row("U", "ZZ-NONE1", "1")})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    StoreWorkWithTrial(c.coat_type);
    // Taken after the store and before the run, so the comparison covers exactly what the command
    // did. The trial cases with a bad formula carry good reflectances, which would show up here if
    // they were written before the formula was checked.
    const auto before = WorkFiles();
    EXPECT_EQ(Run(kWork + 1, Lines(c.file)), kError);
    EXPECT_EQ(WorkFiles(), before);
  }
}

}  // namespace
}  // namespace app
