// The Measure Define editor over a private data folder.

#include <gtest/gtest.h>

#include <cstring>

#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_define_state.h"
#include "gui/gonio/measure_define_dialog.h"
#include "instruments/tests/gonio_test_support.h"
#include "platform/testkit/driver.h"

namespace gui::gonio {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

TEST(MeasureDefineFlags, UsageClicksFollowTheBitsOfAMeasuredRow) {
  const struct {
    int code, column, after;
  } cases[] = {{0, 0, 1}, {8, 0, 0}, {0, 1, 0}, {1, 1, 2}, {2, 1, 1}, {1, 2, 3}, {6, 2, 8}, {1, 3, 5}, {8, 3, 4}};
  for (const auto& c : cases) EXPECT_EQ(ToggledUsage(c.code, c.column), c.after) << c.code << " " << c.column;
  EXPECT_EQ(RangeRefusal(390, 730, 10), "");
  for (auto [s, e, i] : {std::array{400, 700, 0}, {700, 400, 10}, {400, 705, 10}, {380, 740, 10}})
    EXPECT_NE(RangeRefusal(s, e, i), "") << s << " " << e << " " << i;
}

class MeasureDefineTest : public instruments::gonio_testing::GonioTest {
 protected:
  void SetUp() override {
    GonioTest::SetUp();
    auto& b = core::SettingsBlock;
    std::memset(&b.WorkingGeometry, 0, sizeof b.WorkingGeometry);
    std::memset(b.GeometryKinds, 0, sizeof b.GeometryKinds);
    b.GeometryCoordinateSetting = 0;
    b.WavelengthRange[0] = 400, b.WavelengthRange[1] = 700, b.WavelengthRange[2] = 10;
    b.DataWavelengthRange[0] = 400, b.DataWavelengthRange[1] = 700, b.DataWavelengthRange[2] = 10;
    b.WorkingGeometry.IncidenceTheta[0] = -45;
    b.WorkingGeometry.DetectionTheta[0] = 30;
    b.GeometryKinds[0] = 2;
    b.WorkingGeometry.IncidenceTheta[1] = -45;
    b.WorkingGeometry.DetectionTheta[1] = 60;
    b.GeometryKinds[1] = 1;
    for (const char* sub : {"\\WorkData", "\\csv"})
      std::filesystem::create_directories(platform::fs::HostPath(core::DataFolder + sub));
    ASSERT_TRUE(platform::fs::WriteFileAtomically(core::DataFolder + "\\WorkData\\OCdata.dat",
                                                  std::string(core::kSettingsBlockSize, '\0')));
    ASSERT_EQ(core::AccessSettingsFile(core::kSettingsWriteData), 0);
  }
};

TEST_F(MeasureDefineTest, TypedAnglesRoundThroughTheCellFormatAndConvertAtOnce) {
  CZQMesdef dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const auto& e = core::MeasureDefineEditor;
    EXPECT_EQ(e.NormTable[2][1], 60.0f);
    const float rudu_before = e.RuduTable[1][0];
    for (const char* typed : {"12.345", "12.355"}) {
      d.Type(md::CellId(2, 0), typed);
      d.Leave(md::CellId(2, 0));
      EXPECT_EQ(e.NormTable[2][0], 12.35f) << typed;
      EXPECT_EQ(d.Text(md::CellId(2, 0)), "  12.35");
    }
    EXPECT_NE(e.RuduTable[1][0], rudu_before);  // the goniometer row follows the typed angle
    for (int i = 0; i < 19; ++i) d.Click(md::kNext);
    EXPECT_EQ(dlg.page_top(), 0);
    d.Click(md::kNext);
    EXPECT_EQ(dlg.current_row(), 20);
    EXPECT_EQ(dlg.page_top(), 1);
    d.Screenshot("gonio_measure_define.png");
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(core::SettingsBlock.WorkingGeometry.DetectionTheta[0], 30.0f);  // Return saves nothing
}

TEST_F(MeasureDefineTest, AnExportedDefinitionImportsBackEqual) {
  testkit::Prompts prompts;
  CZQMesdef dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Type(md::kMeasureStart, "390");
    d.Leave(md::kMeasureStart);
    d.Type(md::kMeasureEnd, "730");
    d.Leave(md::kMeasureEnd);
    const core::MeasureDefineEditorState saved = core::MeasureDefineEditor;
    prompts.AnswerFile("C:\\GonioData\\csv\\definition.csv");
    d.Click(md::kExport);
    prompts.Answer(ui::IDYES);
    d.Click(md::kAllClear);
    EXPECT_EQ(core::MeasureDefineEditor.Ranges[0], 0);
    prompts.AnswerFile("C:\\GonioData\\csv\\definition.csv");
    d.Click(md::kImport);
    const auto& e = core::MeasureDefineEditor;
    EXPECT_EQ(std::memcmp(e.NormTable, saved.NormTable, sizeof e.NormTable), 0);
    EXPECT_EQ(std::memcmp(e.RuduTable, saved.RuduTable, sizeof e.RuduTable), 0);
    EXPECT_EQ(std::memcmp(e.Usage, saved.Usage, sizeof e.Usage), 0);
    EXPECT_EQ(std::memcmp(e.Ranges, saved.Ranges, sizeof e.Ranges), 0);
    EXPECT_EQ(d.Text(md::kCountBase), "  1");
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(core::SettingsBlock.WavelengthRange[0], 390);
  EXPECT_EQ(core::SettingsBlock.WavelengthRange[1], 730);
}

TEST_F(MeasureDefineTest, OkRefusesARangeWithoutWholePositiveSteps) {
  testkit::Prompts prompts;
  CZQMesdef dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Type(md::kMeasureInterval, "0");
    d.Leave(md::kMeasureInterval);
    d.Click(ui::IDOK);
    EXPECT_TRUE(dlg.IsModalRunning());
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  ASSERT_EQ(prompts.Count(), 1u);
  EXPECT_EQ(core::SettingsBlock.WavelengthRange[2], 10);
}

}  // namespace
}  // namespace gui::gonio
