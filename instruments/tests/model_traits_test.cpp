// The per-model table, each column checked over all 46 models against the model sets the
// windows, the reader thread and the port routines are written for.

#include "instruments/model_traits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <functional>
#include <initializer_list>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace instruments {
namespace {

// Models from ranges: {{0, 11}, {15, 15}} is 0..11 and 15.
std::set<int> Models(std::initializer_list<std::pair<int, int>> ranges) {
  // Both ends of a range are included. A set makes the order of the ranges irrelevant and merges
  // overlaps silently.
  std::set<int> models;
  for (auto [first, last] : ranges)
    for (int m = first; m <= last; ++m) models.insert(m);
  return models;
}

// A column that is one value for the models listed and `otherwise` for every other model.
template <class T>
void ExpectColumn(const char* column, std::function<T(const ModelTraits&)> read, const std::map<T, std::set<int>>& sets,
                  T otherwise) {
  // Collects the models over all values. A model listed under two values would take its
  // expectation from whichever comes last in the map, so that is reported as an error in the
  // test's own table.
  std::set<int> listed;
  for (const auto& [value, models] : sets)
    for (int m : models) EXPECT_TRUE(listed.insert(m).second) << column << ": model " << m << " listed twice";
  // Walks the whole table and not just the listed models, so a model that gains a value by mistake
  // fails against `otherwise`.
  for (int m = 0; m < kInstrumentModelCount; ++m) {
    T expected = otherwise;
    for (const auto& [value, models] : sets)
      if (models.count(m)) expected = value;
    EXPECT_EQ(read(TraitsOf(m)), expected) << column << ", model " << m;
  }
}

// A yes/no column: the listed models must be true and all others false.
void ExpectSet(const char* column, std::function<bool(const ModelTraits&)> read, const std::set<int>& models) {
  ExpectColumn<bool>(column, read, {{true, models}}, false);
}

TEST(ModelTraits, RowsAreInModelOrderAndOutsideModelsTouchNothing) {
  // The row's position has to equal its model number, which the later tests rely on when they pass
  // t.model to a predicate.
  for (int m = 0; m < kInstrumentModelCount; ++m) EXPECT_EQ(TraitsOf(m).model, m);
  // One below the table, one just past its end and one far beyond. All must get a neutral row, so
  // callers can look up a number without checking its range first.
  for (int m : {-1, kInstrumentModelCount, 199}) {
    const ModelTraits& t = TraitsOf(m);
    EXPECT_EQ(t.family, ModelFamily::kNoDriver) << m;
    EXPECT_EQ(t.reader, ReaderPass::kNone) << m;
    EXPECT_EQ(t.press, SlotPress::kNothing) << m;
    EXPECT_FALSE(t.window_reader || t.vexa_reader || t.names_port) << m;
    EXPECT_EQ(t.controls.closing, Switch::kUntouched) << m;
    EXPECT_EQ(t.controls.setting, SettingButton::kUntouched) << m;
  }
}

TEST(ModelTraits, FamilyAndLinkFollowTheDriverOfEachModel) {
  using F = ModelFamily;
  // A pointer to a data member works as the reader because std::function calls it on the row it is
  // given. Models 2, 3, 5-7 and 37-40 are not listed and so must be kNoDriver.
  ExpectColumn<F>("family", &ModelTraits::family,
                  {{F::kXriteSerial, {0, 1, 8, 10, 11, 31, 32}},
                   {F::kKonicaSerial, {4, 26}},
                   {F::kI7, {9}},
                   {F::kBykMac, Models({{12, 14}})},
                   {F::kXriteUsb, {15, 16, 17, 18, 27}},
                   {F::kBykThreeAngle, Models({{19, 21}})},
                   {F::kLctfFiles, {22, 23}},
                   {F::kMeasureVar, {24}},
                   {F::kCm3600d, {25}},
                   {F::kDeviceObject, Models({{28, 30}})},
                   {F::kBykXml, {33, 34, 41, 42}},
                   {F::kCmM6, {35, 36}},
                   {F::kSpectra2, {43, 44}},
                   {F::kCm36dg, {45}}},
                  F::kNoDriver);
  using L = ModelLink;
  // Links do not map one to one to families: 9, 35 and 36 share the serial link with the other
  // serial families, and 12-14 share one USB link with 19-21. The models without a driver are the
  // same ones that have no link.
  ExpectColumn<L>("link", &ModelTraits::link,
                  {{L::kSerial, {0, 1, 4, 8, 9, 10, 11, 26, 31, 32, 35, 36}},
                   {L::kUsb, {15, 16, 17, 18, 27}},
                   {L::kBykUsb, Models({{12, 14}, {19, 21}})},
                   {L::kBykXml, {33, 34, 41, 42}},
                   {L::kSensorLibrary, {25}},
                   {L::kSdk, {45}},
                   {L::kDeviceObject, Models({{28, 30}})},
                   {L::kCompanion, {43, 44}},
                   {L::kFiles, {22, 23}},
                   {L::kDialog, {24}}},
                  L::kNone);
}

// The expected layout is derived from the model's name, so renaming a model can break this test
// without any change to the layout column.
TEST(ModelTraits, CompatibleLayoutIsTheOneTheModelsNameGives) {
  for (int m = 0; m < kInstrumentModelCount; ++m) {
    std::string name(InstrumentModelName(m));
    // Lower case lets one search match every capitalisation. The parameter is unsigned char
    // because std::tolower is undefined for negative values, which a plain char may hold.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool compatible = name.find("cmptbl") != std::string::npos || name.find("compatible") != std::string::npos;
    // A name with neither spelling of "compatible" keeps its own layout. Among the others, "ma68"
    // decides between the two foreign layouts.
    const GeometryLayout expected = !compatible                              ? GeometryLayout::kOwn
                                    : name.find("ma68") != std::string::npos ? GeometryLayout::kMa68
                                                                             : GeometryLayout::kBykMac;
    EXPECT_EQ(TraitsOf(m).layout, expected) << name;
  }
}

TEST(ModelTraits, ReaderThreadSetsAndPortNaming) {
  // The window's reader set is the Vexa set plus models 37 and 38.
  ExpectSet("window reader", &ModelTraits::window_reader, Models({{0, 11}, {15, 18}, {25, 32}, {35, 38}}));
  ExpectSet("Vexa reader", &ModelTraits::vexa_reader, Models({{0, 11}, {15, 18}, {25, 32}, {35, 36}}));
  // Each of these models is also in both reader sets, but not the other way round: 15-18 and 27-30
  // have a reader and name no port.
  ExpectSet("names port", &ModelTraits::names_port, Models({{0, 11}, {25, 26}, {31, 32}, {35, 36}}));
}

TEST(ModelTraits, ReaderDispatch) {
  using R = ReaderPass;
  // Models 28-30, 35 and 36 run the window's reader yet have no pass of their own, so they must
  // stay at kNone.
  ExpectColumn<R>("reader", &ModelTraits::reader,
                  {{R::kMa68, {0, 1, 8, 10, 11, 31, 32}},
                   {R::kKonica, {4, 26}},
                   {R::kI7, {9}},
                   {R::kMa98Triggered, {15, 16, 17, 18, 27}},
                   {R::kCm3600d, {25}}},
                  R::kNone);
  using W = ReaderWake;
  // The models listed are those that have a reader pass, grouped differently: the kMa68 pass
  // splits into 0, 8 and 31, which push their readings, and 1, 10, 11 and 32, which are asked.
  ExpectColumn<W>("wake", &ModelTraits::wake,
                  {{W::kPushed, {0, 8, 31}},
                   {W::kRequest, {1, 4, 9, 10, 11, 25, 26, 32}},
                   {W::kTriggerModeBody, {15, 16, 17, 18, 27}}},
                  W::kNever);
  // Every handler that exists is reached only while the window runs the reader for it.
  for (int m = 0; m < kInstrumentModelCount; ++m) {
    // The rule holds in one direction. Model 2, for example, has window_reader set but no pass.
    EXPECT_TRUE(TraitsOf(m).reader == R::kNone || TraitsOf(m).window_reader) << m;
  }
}

TEST(ModelTraits, MeasurementWindowPaths) {
  using P = SlotPress;
  // Models 2, 3, 5-7 and 37-40 do nothing on a press, the same ones that have no driver.
  ExpectColumn<P>("slot press", &ModelTraits::press,
                  {{P::kSelect, {0, 8, 10, 11, 31, 32}},
                   {P::kRequest, {1, 4, 9, 26}},
                   {P::kBykMacDialog, {12, 13, 14}},
                   {P::kTriggered, {15, 16, 17, 18, 27, 28, 29, 30}},
                   {P::kBykMacMeasure, {19, 20, 21}},
                   {P::kLctfFile, {22, 23}},
                   {P::kMeasureVar, {24}},
                   {P::kCm3600d, {25}},
                   {P::kBykXml, {33, 34, 41, 42}},
                   {P::kCmM6, {35, 36}},
                   {P::kSpectra2, {43, 44}},
                   {P::kCm36dg, {45}}},
                  P::kNothing);
  using D = DataLoad;
  // Model 8 shares its reader pass with the models of the serial download but is not among them.
  ExpectColumn<D>("data load", &ModelTraits::data_load,
                  {{D::kSerialDownload, {0, 1, 10, 11, 31, 32}},
                   {D::kBykMacResult, {12, 13, 14}},
                   {D::kStoredReadings, {33, 34, 41, 42}}},
                  D::kNone);
  using M = MemoryLoad;
  // The groups differ from the slot press: 13 is split from 12 and 14, and 27 is triggered like
  // 15-18 but has no last reading to load.
  ExpectColumn<M>("memory load", &ModelTraits::memory_load,
                  {{M::kBykMacRecord, {12, 14}},
                   {M::kBykMacResult, {13}},
                   {M::kMa98Last, {15, 16, 17, 18}},
                   {M::kStoredNumber, {33, 34, 35, 36, 41, 42}},
                   {M::kSpectra2, {43, 44}}},
                  M::kNone);
  using A = AfterReading;
  // Models 37 and 38 move on to the next slot although a press does nothing for them, so this
  // column cannot be derived from the press column.
  ExpectColumn<A>("after reading", &ModelTraits::after_reading,
                  {{A::kNextSlot, {0, 8, 10, 15, 16, 17, 18, 27, 31, 32, 37, 38}},
                   {A::kRestartReader, {1, 11}},
                   {A::kOfferNextStep, {4, 9}}},
                  A::kNothing);
  using I = InstrumentImages;
  ExpectColumn<I>("images", &ModelTraits::images, {{I::kBykMacPictures, {12, 13}}, {I::kImageStores, {41, 42}}},
                  I::kNone);
}

// The panels, graphs and compact windows that show texture figures ask this column.
TEST(ModelTraits, TextureFigures) {
  using T = TextureFigures;
  ExpectColumn<T>("texture", &ModelTraits::texture, {{T::kFull, {12, 13}}, {T::kTriEffect, {41, 42}}}, T::kNone);
  // Either kind of texture figure counts as reporting, so this set must stay the union of the two
  // above.
  ExpectSet("reports texture", [](const ModelTraits& t) { return ReportsTexture(t); }, {12, 13, 41, 42});
  for (int m : {-1, kInstrumentModelCount}) EXPECT_FALSE(ReportsTexture(TraitsOf(m))) << m;
}

// The simulations and strips ask these of the model number itself.
TEST(ModelTraits, SparkleAndMinus15FirstModels) {
  // Sparkle is narrower than texture: 13 has texture figures but is not in this set.
  ExpectSet("delivers sparkle", [](const ModelTraits& t) { return DeliversSparkle(t.model); }, {12, 41, 42});
  ExpectSet("-15 degrees first", [](const ModelTraits& t) { return LeadsWithMinus15Geometry(t.model); },
            {12, 15, 16, 17});
  for (int m : {-1, kInstrumentModelCount}) EXPECT_FALSE(DeliversSparkle(m) || LeadsWithMinus15Geometry(m)) << m;
}

// The named model predicates: which models each holds for, and none outside the table.
TEST(ModelTraits, NamedModelPredicates) {
  ExpectSet("tri-effect", [](const ModelTraits& t) { return IsTriEffect(t.model); }, {41, 42});
  ExpectSet("leading extra geometry", [](const ModelTraits& t) { return LeadsWithMinus15Geometry(t.model); },
            {12, 15, 16, 17});
  ExpectSet("BYK mac i", [](const ModelTraits& t) { return IsBykMacI(t.model); }, {12});
  // This covers 19-21 alone; 33 and 34 are excluded here and included by IsThreeAngleModel, so the
  // two cannot be swapped.
  ExpectSet("BYK three-angle", [](const ModelTraits& t) { return IsBykThreeAngle(t.model); }, {19, 20, 21});
  // The three-angle models together with those of the kBykXml family.
  ExpectSet("BYK reading memory", [](const ModelTraits& t) { return HasBykReadingMemory(t.model); },
            {19, 20, 21, 33, 34, 41, 42});
  ExpectSet("farthest of four", [](const ModelTraits& t) { return RejectsFarthestOfFour(t.model); }, {10});
  for (int m : {-1, kInstrumentModelCount, 112})
    EXPECT_FALSE(IsTriEffect(m) || LeadsWithMinus15Geometry(m) || IsBykMacI(m) || IsBykThreeAngle(m) ||
                 HasBykReadingMemory(m) || RejectsFarthestOfFour(m))
        << m;
}

// A predicate by model number true for exactly `models` of 0..45, and false outside the table.
void ExpectModels(const char* name, bool (*is)(int), const std::set<int>& models) {
  // The loop starts at -1 and includes the count itself, so one number on each side of the table
  // is tested and must give false.
  for (int m = -1; m <= kInstrumentModelCount; ++m) EXPECT_EQ(is(m), models.count(m) == 1) << name << ", model " << m;
}

TEST(ModelTraits, InstrumentKinds) {
  ExpectModels("mac i", &IsBykMacI, {12});
  // Includes 19 but not 20 or 21, unlike IsBykThreeAngle, and adds 33 and 34.
  ExpectModels("three-angle", &HasThreeAnglePreset, {19, 33, 34});
  ExpectModels("three-angle effect", &IsTriEffect, {41, 42});
  ExpectModels("LCTF camera", &IsLctfCamera, {22, 23});
  // The pair crosses two families: 21 is a three-angle model and 22 an LCTF one. Model 23 is not
  // included, so the rule cannot be replaced by a family test.
  ExpectModels("objective skips the first two geometries", &ObjectiveSkipsFirstTwoGeometries, {21, 22});
}

TEST(ModelTraits, FiveAngleSpectralRowAndSpType) {
  // Models whose spectral rows start at index 1. The two sets are disjoint; a model in neither,
  // such as 11 or 34, gives -1, as do numbers outside the table.
  const std::set<int> second = {12, 14, 15, 16, 17, 22, 23, 35, 36};
  const std::set<int> first = Models({{0, 1}, {4, 4}, {8, 10}, {13, 13}, {18, 21}, {24, 27}});
  for (int m = -1; m <= kInstrumentModelCount; ++m) {
    const int expected = second.count(m) ? 1 : first.count(m) ? 0 : -1;
    EXPECT_EQ(FiveAngleSpectralFirstRow(m), expected) << m;
    // 15 gives 1, 37 gives 2 and the rest give 0, also outside the table, where the row above
    // gives -1.
    EXPECT_EQ(AppearanceSpType(m), m == 15 ? 1 : m == 37 ? 2 : 0) << m;
  }
}

// "OK"/"Return", slot buttons, "Data Load", "Calibration" and "Setting" as one text each:
// '1' on, '0' off, '-' untouched; "Setting" also 'S' (caption "Setting") and 'V' ("VR File").
std::string Row(const InstrumentControls& c) {
  // Anything other than on or off prints as '-', which keeps "switched off" and "left as it is"
  // apart in the compared text.
  const auto s = [](Switch v) { return v == Switch::kOn ? '1' : v == Switch::kOff ? '0' : '-'; };
  const char setting = c.setting == SettingButton::kSetting  ? 'S'
                       : c.setting == SettingButton::kVrFile ? 'V'
                       : c.setting == SettingButton::kOff    ? '0'
                                                             : '-';
  // The braces build a string from five characters in the fixed order above. Model 44 reads
  // "1110V": closing, slots and data load on, calibration off, the last button captioned for the
  // VR file.
  return {s(c.closing), s(c.slots), s(c.data_load), s(c.calibration), setting};
}

// Comparing whole rows as text checks five fields at once, and a failure prints both patterns.
// Models 11 and 22-24 are not listed, so the window must leave all of their buttons alone.
TEST(ModelTraits, ButtonsOfTheMeasurementWindow) {
  ExpectColumn<std::string>(
      "controls", [](const ModelTraits& t) { return Row(t.controls); },
      // 0, 10, 31, 32 and 8, 12-18, 27-30, 33-43 alike.
      {{"11100", Models({{0, 0}, {8, 8}, {10, 10}, {12, 18}, {27, 43}})},
       {"10100", {1}},
       {"11000", {2, 3}},
       {"11010", {4, 9, 26}},
       {"1101S", {25, 45}},
       {"----0", {5, 6, 7}},
       {"1110S", {19, 20, 21}},
       {"1110V", {44}}},
      "-----");
}

// The fifth character is '-' in all patterns because this window leaves "Setting" alone for each
// model. Models 19-21 are fully untouched here, although the measurement window sets their
// buttons.
TEST(ModelTraits, ButtonsOfTheVexaWindow) {
  ExpectColumn<std::string>(
      "Vexa controls", [](const ModelTraits& t) { return Row(t.vexa_controls); },
      {{"1110-", Models({{0, 0}, {10, 10}, {31, 32}, {8, 8}, {12, 18}, {27, 30}, {33, 36}, {41, 42}})},
       {"1010-", {1}},
       {"1100-", {2, 3}},
       {"1101-", {4, 9, 25, 26}}},
      "-----");
}

// Each model-number predicate pinned over every model and the codes outside the table.
TEST(ModelTraits, DisplayPredicatesHoldForTheirModelsOnly) {
  // A plain function pointer is enough because these predicates take the model number and need no
  // table row.
  struct Case {
    const char* name;
    bool (*holds)(int);
    std::set<int> models;
  };
  for (const Case& c : std::vector<Case>{{"tri-effect", IsTriEffect, {41, 42}},
                                         {"leading -15 degrees", LeadsWithMinus15Geometry, {12, 15, 16, 17}},
                                         {"bispectral matrix", DeliversBispectralMatrix, {43}},
                                         {"surface maps", DeliversSurfaceMaps, {44}}}) {
    for (int m = 0; m < kInstrumentModelCount; ++m) EXPECT_EQ(c.holds(m), c.models.count(m) == 1) << c.name << " " << m;
    // Outside numbers are tested on their own, since a predicate that indexed a table with them
    // would read past its ends.
    for (int m : {-1, kInstrumentModelCount, 199}) EXPECT_FALSE(c.holds(m)) << c.name << " " << m;
  }
}

TEST(ModelTraits, WindowDrivenModelsAndGeometryRows) {
  // One model in one trigger mode and whether the window itself must start the measurement.
  struct Case {
    int model, trigger_mode;
    bool driven;
  };
  // Models 15, 25 and 28 follow the trigger mode: driven in mode 1, not in mode 0. Models 12 and
  // 35 are driven even in mode 0. The last row uses a number past the table with mode 1, to show
  // that the mode alone drives nothing.
  for (const Case& c : std::vector<Case>{{0, 1, false},   // the instrument sends
                                         {1, 1, false},   // the reader asks
                                         {2, 0, false},   // nothing drives it
                                         {37, 1, false},  // nothing drives it
                                         {15, 0, false},  // "Body": the reader collects
                                         {15, 1, true},
                                         {28, 0, false},
                                         {28, 1, true},
                                         {25, 0, false},
                                         {25, 1, true},
                                         {35, 0, true},  // the CM-M6 is measured from the window in both
                                         {12, 0, true},
                                         {46, 1, false}})
    EXPECT_EQ(DrivenByWindow(TraitsOf(c.model), c.trigger_mode), c.driven) << c.model << " " << c.trigger_mode;
  // A number outside the table has 0 rows, so a loop over its geometries does not run.
  for (auto [model, rows] : std::vector<std::pair<int, int>>{{8, 2}, {23, 24}, {33, 6}, {34, 5}, {35, 12}, {-1, 0}})
    EXPECT_EQ(GeometryRowCount(model), rows) << model;
}

// The serial download runs as the MA-68DL and hands the MA-68II back, over every model and
// two outside the table.
TEST(ModelTraits, DownloadModels) {
  for (int m = -1; m <= kInstrumentModelCount; ++m) {
    // The two functions are not inverses for all models: 0 goes out as 11 and comes back as 0, but
    // 31 also goes out as 11 and comes back as 0.
    EXPECT_EQ(DownloadModel(m), m == 0 || m == 31 ? 11 : m) << m;
    EXPECT_EQ(ModelAfterDownload(m), m == 11 ? 0 : m) << m;
  }
}

// Each rule over every model and a few outside the table, against the models it is written for.
TEST(ModelTraits, RulesOfSingleModels) {
  // Read as int, because some rules return a geometry index or shift and others a yes or no; 1 and
  // 0 serve for both.
  struct Rule {
    const char* name;
    std::function<int(int)> read;
    std::set<int> models;  // read gives 1 for these, 0 for every other model
  };
  // The first three sets overlap but are not the same: 19 is added for the colour view, and 33,
  // 35, 36 and 41 for the characteristic shift. Using one function in place of another would shift
  // the geometry of those models.
  const std::vector<Rule> rules{
      {"FirstStandardGeometry", FirstStandardGeometry, {12, 15, 16, 17}},
      {"ColourViewFirstGeometry", ColourViewFirstGeometry, {12, 15, 16, 17, 19}},
      {"CharacteristicGeometryShift", CharacteristicGeometryShift, {12, 15, 16, 17, 33, 35, 36, 41}},
      {"RejectsFarthestOfFour", [](int m) { return RejectsFarthestOfFour(m) ? 1 : 0; }, {10}},
  };
  for (const Rule& rule : rules)
    for (int m = -1; m <= kInstrumentModelCount; ++m)
      EXPECT_EQ(rule.read(m), rule.models.count(m) ? 1 : 0) << rule.name << ", model " << m;
  // The code for an unrecorded model still has to give a usable name.
  EXPECT_EQ(InstrumentModelName(kUnrecordedModel), "X-Rite MA-68II");
}

TEST(ModelTraits, ModelsSingledOutByName) {
  // A predicate with the exact models it singles out; a model missing from the set must give
  // false.
  struct Case {
    const char* name;
    bool (*predicate)(int);
    std::set<int> models;
  };
  // The five-model set is 19-21 together with 33 and 34, while the last predicate picks 20 alone
  // out of it.
  for (const Case& c : std::vector<Case>{{"tri-effect", IsTriEffect, {41, 42}},
                                         {"BYK mac i", IsBykMacI, {12}},
                                         {"images", DeliversSparkle, {12, 41, 42}},
                                         {"three angles", IsThreeAngleModel, {19, 20, 21, 33, 34}},
                                         {"own three angles", IsOwnGeometryThreeAngle, {20}}}) {
    for (int m = -1; m <= kInstrumentModelCount; ++m)
      EXPECT_EQ(c.predicate(m), c.models.count(m) == 1) << c.name << " " << m;
  }
}

}  // namespace
}  // namespace instruments
