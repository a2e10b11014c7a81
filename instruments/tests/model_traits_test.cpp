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
  std::set<int> models;
  for (auto [first, last] : ranges)
    for (int m = first; m <= last; ++m) models.insert(m);
  return models;
}

// A column that is one value for the models listed and `otherwise` for every other model.
template <class T>
void ExpectColumn(const char* column, std::function<T(const ModelTraits&)> read, const std::map<T, std::set<int>>& sets,
                  T otherwise) {
  std::set<int> listed;
  for (const auto& [value, models] : sets)
    for (int m : models) EXPECT_TRUE(listed.insert(m).second) << column << ": model " << m << " listed twice";
  for (int m = 0; m < kInstrumentModelCount; ++m) {
    T expected = otherwise;
    for (const auto& [value, models] : sets)
      if (models.count(m)) expected = value;
    EXPECT_EQ(read(TraitsOf(m)), expected) << column << ", model " << m;
  }
}

void ExpectSet(const char* column, std::function<bool(const ModelTraits&)> read, const std::set<int>& models) {
  ExpectColumn<bool>(column, read, {{true, models}}, false);
}

TEST(ModelTraits, RowsAreInModelOrderAndOutsideModelsTouchNothing) {
  for (int m = 0; m < kInstrumentModelCount; ++m) EXPECT_EQ(TraitsOf(m).model, m);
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

TEST(ModelTraits, CompatibleLayoutIsTheOneTheModelsNameGives) {
  for (int m = 0; m < kInstrumentModelCount; ++m) {
    std::string name(InstrumentModelName(m));
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    const bool compatible = name.find("cmptbl") != std::string::npos || name.find("compatible") != std::string::npos;
    const GeometryLayout expected = !compatible                              ? GeometryLayout::kOwn
                                    : name.find("ma68") != std::string::npos ? GeometryLayout::kMa68
                                                                             : GeometryLayout::kBykMac;
    EXPECT_EQ(TraitsOf(m).layout, expected) << name;
  }
}

TEST(ModelTraits, ReaderThreadSetsAndPortNaming) {
  ExpectSet("window reader", &ModelTraits::window_reader, Models({{0, 11}, {15, 18}, {25, 32}, {35, 38}}));
  ExpectSet("Vexa reader", &ModelTraits::vexa_reader, Models({{0, 11}, {15, 18}, {25, 32}, {35, 36}}));
  ExpectSet("names port", &ModelTraits::names_port, Models({{0, 11}, {25, 26}, {31, 32}, {35, 36}}));
}

TEST(ModelTraits, ReaderDispatch) {
  using R = ReaderPass;
  ExpectColumn<R>("reader", &ModelTraits::reader,
                  {{R::kMa68, {0, 1, 8, 10, 11, 31, 32}},
                   {R::kKonica, {4, 26}},
                   {R::kI7, {9}},
                   {R::kMa98Triggered, {15, 16, 17, 18, 27}},
                   {R::kCm3600d, {25}}},
                  R::kNone);
  using W = ReaderWake;
  ExpectColumn<W>("wake", &ModelTraits::wake,
                  {{W::kPushed, {0, 8, 31}},
                   {W::kRequest, {1, 4, 9, 10, 11, 25, 26, 32}},
                   {W::kTriggerModeBody, {15, 16, 17, 18, 27}}},
                  W::kNever);
  // Every handler that exists is reached only while the window runs the reader for it.
  for (int m = 0; m < kInstrumentModelCount; ++m) {
    EXPECT_TRUE(TraitsOf(m).reader == R::kNone || TraitsOf(m).window_reader) << m;
  }
}

TEST(ModelTraits, MeasurementWindowPaths) {
  using P = SlotPress;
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
  ExpectColumn<D>("data load", &ModelTraits::data_load,
                  {{D::kSerialDownload, {0, 1, 10, 11, 31, 32}},
                   {D::kBykMacResult, {12, 13, 14}},
                   {D::kStoredReadings, {33, 34, 41, 42}}},
                  D::kNone);
  using M = MemoryLoad;
  ExpectColumn<M>("memory load", &ModelTraits::memory_load,
                  {{M::kBykMacRecord, {12, 14}},
                   {M::kBykMacResult, {13}},
                   {M::kMa98Last, {15, 16, 17, 18}},
                   {M::kStoredNumber, {33, 34, 35, 36, 41, 42}},
                   {M::kSpectra2, {43, 44}}},
                  M::kNone);
  using A = AfterReading;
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
  ExpectSet("reports texture", [](const ModelTraits& t) { return ReportsTexture(t); }, {12, 13, 41, 42});
  for (int m : {-1, kInstrumentModelCount}) EXPECT_FALSE(ReportsTexture(TraitsOf(m))) << m;
}

// "OK"/"Return", slot buttons, "Data Load", "Calibration" and "Setting" as one text each:
// '1' on, '0' off, '-' untouched; "Setting" also 'S' (caption "Setting") and 'V' ("VR File").
std::string Row(const InstrumentControls& c) {
  const auto s = [](Switch v) { return v == Switch::kOn ? '1' : v == Switch::kOff ? '0' : '-'; };
  const char setting = c.setting == SettingButton::kSetting  ? 'S'
                       : c.setting == SettingButton::kVrFile ? 'V'
                       : c.setting == SettingButton::kOff    ? '0'
                                                             : '-';
  return {s(c.closing), s(c.slots), s(c.data_load), s(c.calibration), setting};
}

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

TEST(ModelTraits, ButtonsOfTheVexaWindow) {
  ExpectColumn<std::string>(
      "Vexa controls", [](const ModelTraits& t) { return Row(t.vexa_controls); },
      {{"1110-", Models({{0, 0}, {10, 10}, {31, 32}, {8, 8}, {12, 18}, {27, 30}, {33, 36}, {41, 42}})},
       {"1010-", {1}},
       {"1100-", {2, 3}},
       {"1101-", {4, 9, 25, 26}}},
      "-----");
}

TEST(ModelTraits, WindowDrivenModelsAndGeometryRows) {
  struct Case {
    int model, trigger_mode;
    bool driven;
  };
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
  for (auto [model, rows] : std::vector<std::pair<int, int>>{{8, 2}, {23, 24}, {33, 6}, {34, 5}, {35, 12}, {-1, 0}})
    EXPECT_EQ(GeometryRowCount(model), rows) << model;
}

TEST(ModelTraits, NamedModelSets) {
  struct Case {
    const char* name;
    std::function<bool(int)> holds;
    std::set<int> models;
  };
  const Case cases[] = {
      {"three angles, colour only", IsThreeAngleColourOnly, {19, 20, 21, 33, 34}},
      {"strips from the second geometry", [](int m) { return ColorantStripFirstGeometry(m) == 1; }, {12, 15, 16, 17}},
      {"75 degree texture class", ShowsTexture75Class, {12}},
  };
  for (const Case& c : cases)
    for (int m = -1; m <= kInstrumentModelCount; ++m)
      EXPECT_EQ(c.holds(m), c.models.count(m) == 1) << c.name << ", model " << m;
  for (int m : {-1, 0, 14, 18, kInstrumentModelCount}) EXPECT_EQ(ColorantStripFirstGeometry(m), 0) << m;
}

}  // namespace
}  // namespace instruments
