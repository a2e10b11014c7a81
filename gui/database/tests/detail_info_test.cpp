// The detail pop-up's record text by layout and source, and the window over a database hit
// and a history step.

#include "gui/database/detail_info.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "core/data/edition.h"
#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_data_layout.h"
#include "core/data/state/compact_simulation_tables.h"
#include "core/data/state/result_export_record.h"
#include "core/data/state/scatter_state.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "gui/database/detail_painters.h"
#include "gui/database/tests/entry_fixture.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::database {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

// The texts come back in the order of t.lines, and the tests index into that order. x is the
// column a line is drawn at: 39 and 289 hold the formula, 20 the header texts.
std::vector<std::string> TextsAt(const DetailRecordText& t, int x) {
  std::vector<std::string> out;
  for (const DetailTextLine& l : t.lines)
    if (l.x == x) out.push_back(l.text);
  return out;
}

// rfind with position 0 can match only at the very start, so a prefix further along a line does
// not count. The result points into t.lines and is good only until t is assigned again; nullptr
// means that no line starts so.
const DetailTextLine* LineStarting(const DetailRecordText& t, const std::string& prefix) {
  for (const DetailTextLine& l : t.lines)
    if (l.text.rfind(prefix, 0) == 0) return &l;
  return nullptr;
}

class DetailRecordTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::snprintf(core::ColorantName[core::kAbsorption][3], 64, "Red");
    std::snprintf(core::ColorantName[core::kMetallic][1], 64, "Alu");
    // The geometry count decides how many numbered geometry rows the text gets: with 5, "5:" is
    // there and "6:" is not.
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.BandCount = 31;
  }
};

TEST_F(DetailRecordTextTest, GroupedLinesTotalsAndTheSourceLines) {
  DetailItemData d;
  d.source = kSourceDatabaseHits;
  d.coat_code = 0;
  d.has_formula = true;
  // Groups 0 and 6 open the absorption and the metallic rows, so id 3 reads as "Red" and id 1 as
  // "Alu", the names set in SetUp. The two ids come from different name tables and may overlap.
  d.group_ids[0] = 3;
  d.group_amounts[0] = 12.5;
  d.group_ids[6] = 1;
  d.group_amounts[6] = 7.5;
  // At a batch of 100 a percentage and its quantity are the same number, so 12.5 prints as 12.50.
  d.batch = 100;
  d.history_step = 0;
  d.self_learning_word = 0;
  d.has_headers = true;
  for (int k = 0; k < 5; ++k) d.headers[k] = "T" + std::to_string(k + 1);
  DetailRecordText t = BuildDetailRecordText(d);
  const std::vector<std::string> left = TextsAt(t, 39);
  ASSERT_EQ(left.size(), 9u);
  // Number and name fill 27 characters with the name flush right (1 + 23 + 3), and the amount
  // takes 9 more. Dashes and the total line keep the same widths, which lines the amounts up.
  EXPECT_EQ(left[0], "1" + std::string(23, ' ') + "Red" + "    12.50");
  EXPECT_EQ(left[1], "2 -------------------------     0.00");
  EXPECT_EQ(left[6], "1" + std::string(23, ' ') + "Alu" + "     7.50");
  const DetailTextLine* total = LineStarting(t, std::string(22, ' ') + "total");
  ASSERT_NE(total, nullptr);
  // 12.5 + 7.5 = 20, summed over the absorption and metallic rows together.
  EXPECT_EQ(total->text, std::string(22, ' ') + "total    20.00");
  EXPECT_EQ((std::pair{total->x, total->row}), (std::pair{289, 8.0}));
  ASSERT_EQ(t.swatches.size(), 2u);
  EXPECT_EQ((std::vector<int>{t.swatches[1].category, t.swatches[1].id, t.swatches[1].left}),
            (std::vector<int>{core::kMetallic, 1, 13}));
  // Headers: text 3 first, then 1, 2, 4, 5.
  const std::vector<std::string> at20 = TextsAt(t, 20);
  // Other lines may follow in this column, so just the first five are compared.
  EXPECT_EQ(std::vector<std::string>(at20.begin(), at20.begin() + 5),
            (std::vector<std::string>{":T3", ":T1", ":T2", ":T4", ":T5"}));
  EXPECT_NE(LineStarting(t, "HISTORY :FIRST BATCH"), nullptr);
  EXPECT_NE(LineStarting(t, "NOT USE FOR SELF-LEARNING"), nullptr);
  EXPECT_NE(LineStarting(t, "5:"), nullptr);
  EXPECT_EQ(LineStarting(t, "6:"), nullptr);  // one row per geometry

  // An id no table holds is an empty line; a coat code of no layout lists no formula.
  d.group_ids[1] = 250;
  t = BuildDetailRecordText(d);
  EXPECT_EQ(TextsAt(t, 39)[1], "2 -------------------------     0.00");
  EXPECT_EQ(t.swatches.size(), 2u);
  // The swatches and formula rows depend on the coat code, while the header texts do not and must
  // stay.
  d.coat_code = 50;
  t = BuildDetailRecordText(d);
  EXPECT_TRUE(TextsAt(t, 39).empty());
  EXPECT_NE(LineStarting(t, ":T3"), nullptr);
  d.coat_code = 0;
  // -1 is the mark of a row without a colorant; it takes the place of the 250 tried above.
  d.group_ids[1] = -1;

  d.history_step = 2;
  d.self_learning_word = 1;
  d.batch = 200;  // quantities follow the batch size
  t = BuildDetailRecordText(d);
  EXPECT_NE(LineStarting(t, "HISTORY :CORRECTION 2"), nullptr);
  EXPECT_EQ(LineStarting(t, "NOT USE"), nullptr);
  // 12.5 % of 200 is 25. Cutting off the first 27 characters leaves the amount field alone.
  EXPECT_EQ(TextsAt(t, 39)[0].substr(27), "    25.00");
  EXPECT_NE(LineStarting(t, "BATCH SIZE   200.00"), nullptr);
}

TEST_F(DetailRecordTextTest, AMeasuredRecordAndTheSlotLayout) {
  DetailItemData m;
  m.source = kSourceMeasuredList;
  m.named_record = true;
  m.name = "Panel 7";
  m.comment = "a long comment that wraps";
  m.batch = 0;
  DetailRecordText t = BuildDetailRecordText(m);
  int dashes = 0;
  // Counts over both columns: a record without a formula still lists its rows, each as dashes.
  for (const DetailTextLine& l : t.lines) dashes += l.text.find("-------------------------") != std::string::npos;
  EXPECT_EQ(dashes, 15);
  EXPECT_EQ(LineStarting(t, std::string(22, ' ') + "total")->text, std::string(22, ' ') + "total     0.00");
  EXPECT_NE(LineStarting(t, "BATCH SIZE     0.00"), nullptr);
  EXPECT_EQ(LineStarting(t, ":Panel 7")->row, 12.0);
  // The comment is kept apart from the placed lines, with the same leading colon as the name.
  EXPECT_EQ(t.wrapped_comment, ":a long comment that wraps");
  EXPECT_EQ(LineStarting(t, "HISTORY"), nullptr);
  EXPECT_TRUE(t.swatches.empty());

  DetailItemData s;
  s.source = kSourceOutputs;
  s.coat_code = 104;
  s.has_formula = true;
  s.batch = 100;
  // Layer 0 goes to the left column and layer 1 to the right: slots 0, 1 and 3 make three left
  // lines, slots 2 and 4 two right ones.
  const int layers[5] = {0, 0, 1, 0, 1};
  for (int i = 0; i < 5; ++i) {
    s.slot_ids[i] = 3;
    s.slot_layers[i] = static_cast<std::uint8_t>(layers[i]);
    s.slot_classes[i] = 0;
    s.slot_amounts[i] = 10;
  }
  t = BuildDetailRecordText(s);
  const std::vector<std::string> right = TextsAt(t, 289);
  ASSERT_EQ(right.size(), 3u);  // two lines and the total
  EXPECT_EQ(right[0].substr(0, 3), "04 ");
  EXPECT_EQ(right[1].substr(0, 3), "05 ");
  for (const DetailTextLine& l : t.lines)
    if (l.text.find("total") != std::string::npos) {
      // Each total sits one row below its own column's last line: row 4 after three lines, row 3
      // after two.
      EXPECT_EQ(l.row, l.x == 39 ? 4.0 : 3.0) << l.x;
    }
  EXPECT_EQ(t.swatches.front().left, 20);

  // An id no colorant table holds keeps its line and amount but draws no swatch.
  s.slot_ids[0] = 150;
  s.slot_ids[2] = -7;
  t = BuildDetailRecordText(s);
  EXPECT_EQ(TextsAt(t, 289).size(), 3u);
  // Five slots less the two unknown ids leave slots 1, 3 and 4, which all hold id 3.
  ASSERT_EQ(t.swatches.size(), 3u);
  for (const DetailSwatch& w : t.swatches) EXPECT_EQ(w.id, 3);
}

// The pop-up of a database-hit view's own target shows the target, which is no hit: it has
// no history line.
TEST_F(DetailRecordTextTest, TheTargetOfAHitViewHasNoHistoryLine) {
  // The target record is global, so a copy is put back at the end for the tests that follow.
  const core::ScatterTargetRecord kept = core::ScatterTarget;
  core::ScatterTarget.number = 1;
  core::ScatterTarget.spectra[0][0][0] = 0.4;
  DetailItemData d;
  // The source is still the hit list; the last member alone marks the item as the target. That the
  // history line goes must therefore come from this mark, not from the source.
  ASSERT_TRUE(ReadDetailItemData(DetailItem{kSourceDatabaseHits, 0, true}, d));
  const DetailRecordText t = BuildDetailRecordText(d);
  EXPECT_EQ(LineStarting(t, "HISTORY"), nullptr);
  EXPECT_NE(LineStarting(t, "BATCH SIZE"), nullptr);
  core::ScatterTarget = kept;
}

using DetailInfoTest = testing::StoredEntriesTest;

TEST_F(DetailInfoTest, TheWindowShowsItsOwnItemWhateverItsSource) {
  // A database hit: its entry's texts and formula, taken when it opened.
  DetailItemData hit;
  ASSERT_TRUE(ReadDetailItemData(*DatabaseHitItem(2), hit));
  EXPECT_EQ(hit.entry, 2);
  EXPECT_EQ(hit.coat_code, 104);
  EXPECT_EQ(hit.headers[0], "P-102");
  EXPECT_EQ(hit.batch, 100.0);  // none stored
  EXPECT_EQ(hit.slot_ids[1], 2);
  // Data Export writes the hit as its own result file, numbered by its place in the list.
  {
    std::filesystem::create_directories(Host(core::DataFolder + "\\Csv"));
    std::unique_ptr<CDetailInfo> popup = OpenDetailInfo(*DatabaseHitItem(2));
    ASSERT_NE(popup, nullptr);
    testkit::Driver d(*popup);
    d.Click(detail_id::kDataExport);
    // The number in the name is the hit's index plus 101: hit 2 gives 0103, and hit 3 in a later
    // test gives 0104.
    const auto text = platform::fs::ReadWholeFile(core::DataFolder + "\\Csv\\EXPT_-0103_.txt");
    ASSERT_TRUE(text.has_value());
    EXPECT_NE(std::string(text->begin(), text->end()).find("P-102"), std::string::npos);
  }

  // A history step of the current work: its formula against the work's target, no headers.
  core::CurrentWork = 0;
  core::WorkTable[0].CoatType = 0;
  core::WorkTable[0].TargetSpectra = {};
  // The target is flat at 0.4 and the trial at 0.3, so a swap of standard and sample would show in
  // the checks below.
  for (auto& g : core::WorkTable[0].TargetSpectra) g.fill(0.4);
  core::HistoryRecord& h = core::HistoryTable[1];
  h = core::HistoryRecord{};
  for (auto& g : h.TrialSpectra) g.fill(0.3);
  // Colorant ids count from 0, so an unused place needs -1; a zero would name a colorant.
  std::fill(std::begin(h.Formula.Ids), std::end(h.Formula.Ids), -1);
  h.Formula.Ids[0] = 1;
  h.Formula.Amounts[0] = 40;
  h.TextureValues[1] = 10;
  DetailItemData step;
  ASSERT_TRUE(ReadDetailItemData({.source = kSourceHistory, .index = 1}, step));
  EXPECT_FALSE(step.has_headers);
  EXPECT_EQ(step.batch, 100.0);
  EXPECT_EQ(step.sample[0][0], 0.3);
  EXPECT_EQ(step.standard[0][0], 0.4);
  EXPECT_FALSE(ReadDetailItemData({.source = kSourceHistory, .index = 10}, step));

  std::unique_ptr<CDetailInfo> info = OpenDetailInfo({.source = kSourceHistory, .index = 1});
  ASSERT_NE(info, nullptr);
  testkit::Driver d(*info);
  EXPECT_FALSE(d.Enabled(detail_id::kDataEdit));
  EXPECT_TRUE(d.Screenshot("detail_info_history.png"));
  // A double click in the toggle area shows the colour graph of the work's target instead.
  const ui::Rect frame = d.Get<ui::Static>(detail_id::kGraphFrame).GetClientRect();
  // The probe point is a share of the frame's own size, so it moves with the dialog's scale. A
  // frame of 410 by 250 gives x = 258 + 2 = 260 and y = 233 - 30 = 203.
  const int probe_x = static_cast<int>(0.63 * frame.Width()) + 2,
            probe_y = static_cast<int>(11.2 / 12 * frame.Height()) - 30;
  // Read before the double click, since the same pixel is compared again after the graph has
  // changed.
  const platform::gfx::Color texture = d.Pixel(detail_id::kGraphFrame, probe_x, probe_y);
  d.DoubleClickAt({400, 60});
  const platform::gfx::Color colour = d.Pixel(detail_id::kGraphFrame, probe_x, probe_y);
  EXPECT_NE(texture, colour);
  EXPECT_TRUE(d.Screenshot("detail_info_colour_graph.png"));
  d.Click(ui::IDCANCEL);
  // Cancel closes the window but info still owns the object, so its index can be asked; -1 says it
  // shows no item.
  EXPECT_EQ(info->ItemIndex(), -1);
}

// A measure-and-formulation record hands the shader viewer the surface values of its own
// two parts, not nothing.
TEST_F(DetailInfoTest, AMeasureFileItemCarriesTheSurfaceValuesOfBothParts) {
  namespace off = core::measure_data_layout;
  const std::string file = "C:\\m\\Pairs.mdat";
  // The reader finds the file through this settings field, so the path must be set before the
  // records are counted or read.
  platform::text::CopyToField(file, core::SettingsBlock.MeasureDataFilePath);
  std::vector<std::uint8_t> bytes(core::kMeasureDataRecordSize, 0);
  // Both values are exact in binary, which lets the checks below compare with plain equality.
  const float target = 12.5f, trial = 30.25f;
  std::memcpy(bytes.data() + off::kTargetImageValues, &target, 4);
  std::memcpy(bytes.data() + off::kTrialImageValues, &trial, 4);
  std::filesystem::create_directories(Host("C:\\m"));
  ASSERT_TRUE(platform::fs::WriteFileAtomically(file, bytes));
  ASSERT_EQ(core::AccessMeasureDataFile(core::kMeasureDataCount, 0), 0);
  DetailItemData d;
  ASSERT_TRUE(ReadDetailItemData({.source = kSourceMeasureFile, .index = 0}, d));
  // The target part of the record becomes the standard, the trial part the sample.
  EXPECT_EQ(d.standard_six[0], target);
  EXPECT_EQ(d.sample_six[0], trial);
}

// A hit whose coat code has no result kind is exported with the kind the block already holds.
TEST_F(DetailInfoTest, DataExportOfACoatCodeWithoutAKindKeepsTheKindBefore) {
  ::database::testing::StepSpec step;
  step.coat_code = 50;
  ::database::testing::PutEntry(3, {"P-103", "R-3", "N3", "B", "MK"}, {step});
  using ::database::DBHitTable;
  DBHitTable.entry[3] = 3, DBHitTable.step[3] = 0, DBHitTable.set_code[3] = 0;
  // The count has to cover index 3, the hit just added.
  DBHitTable.count = 4;
  std::filesystem::create_directories(Host(core::DataFolder + "\\Csv"));
  // The order matters: hit 2, with coat code 104, sets the kind to 4, and hit 3, with code 50,
  // must then leave it at 4.
  for (int hit : {2, 3}) {
    SCOPED_TRACE(hit);
    std::unique_ptr<CDetailInfo> popup = OpenDetailInfo(*DatabaseHitItem(hit));
    ASSERT_NE(popup, nullptr);
    testkit::Driver d(*popup);
    d.Click(detail_id::kDataExport);
    EXPECT_EQ(core::ResultExportRecord.DatabaseNumber, hit);
    EXPECT_EQ(core::ResultExportRecord.CoatKind, 4);  // the slot step's multi-layer kind
  }
  EXPECT_TRUE(platform::fs::FileExists(core::DataFolder + "\\Csv\\EXPT_-0104_.txt"));
}

// The tablet edition outside its tablet window uses the pop-up to pick an output; edition 10
// shows no data buttons but keeps the standard Select OK.
TEST_F(DetailInfoTest, TabletEditionsHideTheDataButtonsAndPickOutputs) {
  struct Case {
    int edition, tablet_mode, source;
    bool hidden, picks_output;
  };
  // Edition 8 hides the buttons only with tablet mode 0, and picks only when the source is also
  // the outputs; edition 10 hides them without picking, and edition 9 does neither.
  const Case cases[] = {{8, 0, kSourceOutputs, true, true},
                        {8, 0, kSourceHistory, true, false},
                        {8, 1, kSourceOutputs, false, false},
                        {10, 0, kSourceOutputs, true, false},
                        {9, 0, kSourceOutputs, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.edition * 100 + c.tablet_mode * 10 + c.source);
    core::EditionCode = c.edition;
    core::TabletSubMode = c.tablet_mode;
    core::CurrentWork = 0;
    core::CurrentOutput = 0;
    // A case that picks ends with history step 1 current, which would block the pick in a later
    // one, so each case starts again from -1.
    core::CurrentHistoryStep = -1;
    std::unique_ptr<CDetailInfo> info = OpenDetailInfo({.source = c.source, .index = 3});
    ASSERT_NE(info, nullptr);
    testkit::Driver d(*info);
    for (int id : {detail_id::kCgOutput, detail_id::kShader, detail_id::kDataExport, detail_id::kDataEdit})
      EXPECT_EQ(d.Visible(id), !c.hidden) << id;
    EXPECT_EQ(d.Enabled(ui::IDOK), c.picks_output);
    // Called directly because OK is disabled in the cases that do not pick; there the handler
    // itself must leave the current output at 0.
    info->OnSelectOk();
    EXPECT_EQ(core::CurrentOutput, c.picks_output ? 3 : 0);
    if (c.picks_output) {
      // A current trial keeps the output as it is.
      core::CurrentOutput = 0;
      core::CurrentHistoryStep = 1;
      info->OnSelectOk();
      EXPECT_EQ(core::CurrentOutput, 0);
    }
    info->CloseDetail();
  }
  // Edition, tablet mode and history step are globals that other tests read, so they go back to
  // their usual values.
  core::EditionCode = core::kDefaultEditionCode;
  core::TabletSubMode = 0;
  core::CurrentHistoryStep = -1;
}

}  // namespace
}  // namespace gui::database
