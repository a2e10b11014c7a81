// The touch edition's instrument rows, each column checked over every model code against the
// models the touch screens are written for.

#include "app/editions/touch/touch_instruments.h"

#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "core/data/settings_block.h"

namespace app::touch {
namespace {

// Reads one column, given as a predicate, for each model code from -1 to 46 and expects true
// exactly for the codes in `models`. A list therefore pins both sides: a missing code fails as
// surely as an extra one. Since std::function also accepts a pointer to a data member, bool
// columns can be passed as &TouchInstrument::member.
void ExpectModels(const char* column, const std::function<bool(const TouchInstrument&)>& read,
                  const std::set<int>& models) {
  // No list holds -1, so the row returned for an unset model has to read false in every column. A
  // code listed above 46 would go unchecked unless this bound is raised.
  for (int m = -1; m <= 46; ++m) EXPECT_EQ(read(TouchInstrumentOf(m)), models.count(m) == 1) << column << ", " << m;
}

TEST(TouchInstruments, EachRuleHoldsForTheModelsTheScreensName) {
  ExpectModels("sensor-memory screen",
               [](const TouchInstrument& t) { return t.measuring == TouchMeasuring::kSensorMemory; },
               {10, 19, 33, 34, 41, 42});
  ExpectModels("measure dialog", [](const TouchInstrument& t) { return t.measuring == TouchMeasuring::kMeasureDialog; },
               {12});
  // `kind` is captured by value because the returned predicate runs after this outer call has
  // ended.
  const auto memory = [](SensorMemory kind) { return [kind](const TouchInstrument& t) { return t.memory == kind; }; };
  ExpectModels("BYK mac i memory", memory(SensorMemory::kBykMacDialog), {12});
  ExpectModels("BYK-mac library memory", memory(SensorMemory::kBykMac), {19, 20, 21});
  ExpectModels("XML library memory", memory(SensorMemory::kBykXml), {33, 34, 41, 42});
  // These are the models of the two library memories above taken together: 19 to 21 and 33, 34,
  // 41, 42.
  ExpectModels("no serial port", [](const TouchInstrument& t) { return !UsesSensorPort(t); },
               {19, 20, 21, 33, 34, 41, 42});
  ExpectModels("farthest of four left out", &TouchInstrument::rejects_farthest_of_four, {32});
  // Goes through the row's own model code, so the rows must carry it correctly. Compared with the
  // sensor-memory screen's list, 0, 20 and 21 are added.
  ExpectModels("search screen's sensor-memory reading",
               [](const TouchInstrument& t) { return SearchScreenReading(t.model) == TouchMeasuring::kSensorMemory; },
               {0, 10, 19, 20, 21, 33, 34, 41, 42});
  ExpectModels("delete refused", &TouchInstrument::delete_refused, {0, 1, 4, 8, 9, 10, 12, 13, 14, 25, 31, 32});
  ExpectModels("stored target texture", &TouchInstrument::stored_target_texture, {12, 41});
  ExpectModels("database display", &TouchInstrument::database_display, {12, 41});
  ExpectModels("caption", [](const TouchInstrument& t) { return !t.caption.english.empty(); }, {10, 12, 19, 33, 41});
}

TEST(TouchInstruments, PicturesOfTheSensorMemoryScreen) {
  struct Case {
    int model;
    std::string picture;
  };
  for (const Case& c : {Case{0, "HRW_SP1.BMP"}, Case{10, "HRW_SP1.BMP"}, Case{11, "HRW_SP1.BMP"},
                        Case{12, "HRW_SP2.BMP"}, Case{14, "HRW_SP2.BMP"}, Case{19, "HRW_SP0.BMP"},
                        Case{21, "HRW_SP0.BMP"}, Case{33, "HRW_SP3.BMP"}, Case{34, "HRW_SP3.BMP"},
                        Case{41, "HRW_SP4.BMP"}, Case{42, "HRW_SP4.BMP"}, Case{1, ""}, Case{15, ""}, Case{-1, ""}})
    EXPECT_EQ(std::string(TouchInstrumentOf(c.model).picture), c.picture) << c.model;
}

// The mac-compatible three-angle instruments skip 0, 2 and 4; the MA68 ones 0, 1 and 5; others none.
TEST(TouchInstruments, GeometriesTheMeanDifferenceLeavesOut) {
  // Draws geometries 0 to 9 as one character each, so a mismatch shows which one differs: model 19
  // gives "x.x.x.....".
  const auto left_out = [](int model) {
    std::string s;
    for (int g = 0; g < 10; ++g) s += TouchInstrumentOf(model).LeavesOut(g) ? 'x' : '.';
    return s;
  };
  for (int m : {19, 33, 41}) EXPECT_EQ(left_out(m), "x.x.x.....") << m;
  for (int m : {34, 42}) EXPECT_EQ(left_out(m), "xx...x....") << m;
  for (int m : {10, 12, 20, 21, -1}) EXPECT_EQ(left_out(m), "..........") << m;
  // The strings start at geometry 0, so a negative index needs its own check.
  EXPECT_FALSE(TouchInstrumentOf(19).LeavesOut(-1));
}

TEST(TouchInstruments, CaptionsInTheEditionsLanguages) {
  // The language is a global shared with other tests. The checks are EXPECT, not ASSERT, so a
  // failure still reaches the line that restores it.
  const int language = core::CurrentLanguage;
  core::CurrentLanguage = 0;
  EXPECT_EQ(InstrumentCaption(19), "SPECTROPHOTOMETER BYK Tri");
  // Model 42 is not in the caption list above, so it gets the fallback text.
  EXPECT_EQ(InstrumentCaption(42), "SPECTROPHOTOMETER INVALID");
  core::CurrentLanguage = 5;
  EXPECT_EQ(InstrumentCaption(41), "使用測色機 BYK micro TRI effect");
  EXPECT_EQ(InstrumentCaption(-1), "使用測色機 設定無効");
  core::CurrentLanguage = language;
}

}  // namespace
}  // namespace app::touch
