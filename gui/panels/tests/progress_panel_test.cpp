// The calculation progress panels: stage titles, formula rows and bars by coat type, counters and
// their bars at the edges, the per-geometry lines and the reflectance graph, the combination
// panels, the command-file window's panel, and the panels drawn into a live window's control.

#include "gui/panels/progress_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/data/settings_block.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"
#include "platform/ui/dialog.h"

namespace gfx = platform::gfx;
namespace ui = platform::ui;
using platform::text::Format;

namespace {

constexpr gfx::Rect kClient{0, 0, 420, 660};
constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0);

struct Text {
  std::string text;
  std::string colour;
};

using Calls = std::vector<std::string>;

// The comparison is on the whole recorded string, so an expected call has to match in every
// coordinate, comma and colour. A rectangle that is one pixel off counts as absent.
bool Has(const Calls& calls, const std::string& call) {
  return std::find(calls.begin(), calls.end(), call) != calls.end();
}

// The last text drawn at (x, y) with the text colour in force then.
std::optional<Text> TextAt(const Calls& calls, int x, int y) {
  // The prefix runs up to the opening quote of the text, so a text at y = 28 is not mistaken for
  // one at y = 280. Whatever follows the prefix belongs to the drawn string.
  const std::string prefix = "TextOut(" + std::to_string(x) + "," + std::to_string(y) + ",\"";
  std::string colour = "none";
  std::optional<Text> found;
  for (const auto& c : calls) {
    // The recording is replayed in order. SetTextColor( is 13 characters long, and dropping 14 in
    // total also removes the closing bracket, which leaves RGB(r,g,b). The colour stays in force
    // for later texts until the next such call; before the first one it is "none".
    if (c.rfind("SetTextColor(", 0) == 0) colour = c.substr(13, c.size() - 14);
    // The two characters dropped at the end are the closing quote and bracket. The loop goes on
    // after a match, so a later text at the same point replaces an earlier one, as it would on the
    // screen.
    if (c.rfind(prefix, 0) == 0) found = Text{c.substr(prefix.size(), c.size() - prefix.size() - 2), colour};
  }
  return found;
}

// Spelled without blanks, as in the recorded calls, so the result can be compared with a colour
// from TextAt or put into an expected call.
std::string Rgb(int r, int g, int b) { return Format("RGB(%d,%d,%d)", r, g, b); }

// The name is padded to 30 columns, followed by one blank and an amount at least 7 wide. "A10"
// with 1.5 gives 27 + 1 + 2 = 30 blanks between the name and "1.500".
std::string Row30(const std::string& name, double amount) { return Format("%-30s %7.3f", name.c_str(), amount); }
// An unused row: 30 dashes, the separating blank and 0.000 padded to 7, so it is as wide as Row30
// of a short name.
const std::string kEmpty30 = std::string(30, '-') + "   0.000";

// The painters read global tables, so the fixture saves what its tests change, fills in known
// names and an empty formula, and puts the tables back afterwards. A test that changes another
// global has to restore it itself, or the change leaks into the tests that follow.
class ProgressPanelTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The size comes from the saving array, not from the table. The array's 4 x 100 x 64 shape
    // therefore has to stay that of core::ColorantName; were the table larger, its end would be
    // neither saved nor restored.
    std::memcpy(saved_names_, core::ColorantName, sizeof saved_names_);
    saved_work_ = core::CurrentWork;
    saved_coat_ = core::WorkTable[0].CoatType;
    saved_target_ = core::WorkTable[0].TargetSpectra;
    saved_step_ = core::CurrentHistoryStep;
    saved_charset_ = core::CurrentCharacterSet;
    saved_conditions_ = core::MeasureConditions;
    core::ClearCalcProgress();
    // This has to follow the clearing, which leaves every id at 0. Zero is a valid colorant, so
    // without this step the unused rows would show "A0" or "M0" in place of dashes.
    EmptyFormula();
    // Names by kind letter and id: "A10", "M20", "P30", "F40" ...
    const char kLetter[4] = {'A', 'M', 'P', 'F'};
    // Each name tells its own table and index, so an expected "M20" proves both that the row read
    // the second table and that it used id 20.
    for (int k = 0; k < 4; ++k)
      for (int id = 0; id < core::kColorantSlots; ++id)
        platform::text::CopyToField(std::string(1, kLetter[k]) + std::to_string(id), core::ColorantName[k][id]);
    // Work 0 is the one whose coat type and target the fixture saves, so tests may change these
    // two fields freely. No history step is selected, and character set 0 is the starting point
    // for the font.
    core::CurrentWork = 0;
    core::CurrentHistoryStep = -1;
    core::CurrentCharacterSet = 0;
  }
  void TearDown() override {
    std::memcpy(core::ColorantName, saved_names_, sizeof saved_names_);
    core::CurrentWork = saved_work_;
    core::WorkTable[0].CoatType = saved_coat_;
    core::WorkTable[0].TargetSpectra = saved_target_;
    core::CurrentHistoryStep = saved_step_;
    core::CurrentCharacterSet = saved_charset_;
    core::MeasureConditions = saved_conditions_;
    // The progress block is not saved but left cleared, with ids at 0 and not at -1. The live
    // prediction below is zeroed in the same way, so curves and differences from one test do not
    // show up in the next.
    core::ClearCalcProgress();
    for (auto& row : core::LivePrediction.Spectra)
      for (auto& v : row) v.store(0);
    for (auto& v : core::LivePrediction.DeltaE) v.store(0);
  }

  // Marks every place of both formula forms as unused with -1: the four grouped id lists and the
  // slot list. The amounts are left as they are, since a place without an id is drawn as 0.000.
  static void EmptyFormula() {
    auto& b = core::CalcProgressBlock;
    for (auto& v : b.absorptionIds) v.store(-1);
    for (auto& v : b.metallicIds) v.store(-1);
    for (auto& v : b.pearlIds) v.store(-1);
    for (auto& v : b.flopIds) v.store(-1);
    for (auto& v : b.slotIds) v.store(-1);
  }
  // Absorption 10..15 with amounts 1.5, 2.5 ...; metallic 20.., pearl 30.., flop 40.. with 0.25, 0.5, 0.75.
  static void FullFormula() {
    // Each kind has its own range of tens and each place its own id, so a row that takes the wrong
    // kind or the wrong place shows a different name. The slot form stays untouched.
    auto& b = core::CalcProgressBlock;
    for (int i = 0; i < 6; ++i) b.absorptionIds[i].store(10 + i), b.absorptionAmounts[i].store(1.5 + i);
    for (int i = 0; i < 3; ++i) {
      b.metallicIds[i].store(20 + i), b.metallicAmounts[i].store(0.25 * (i + 1));
      b.pearlIds[i].store(30 + i), b.pearlAmounts[i].store(0.25 * (i + 1));
      b.flopIds[i].store(40 + i), b.flopAmounts[i].store(0.25 * (i + 1));
    }
  }
  // Takes the total first and the done count second, the reverse of the "done/total" text on the
  // panel: Stage(s, 20, 5) is shown as 5/20.
  static void Stage(core::StageSlot s, int total, int done) {
    core::CalcProgressBlock.stageCount[s].total.store(total);
    core::CalcProgressBlock.stageCount[s].done.store(done);
  }

  // Paints into a recording canvas and returns the calls as strings, in drawing order. Tests can
  // therefore check exact coordinates, and also what is drawn before what.
  static Calls Paint(const gui::panels::ProgressPanelTable& table, const gui::panels::ProgressView& view) {
    auto dc = gfx::Canvas::Recording({kClient.right, kClient.bottom});
    gui::panels::PaintProgressPanel(*dc, kClient, gui::panels::PanelFont(0), table, core::CalcProgressBlock, view);
    return dc->Calls();
  }
  static Calls PaintStandard(int coat_type, bool history_step = false,
                             const gui::panels::ProgressPreview* preview = nullptr) {
    // The coat type is an argument here and is not taken from the work table. The title still
    // comes from the stage in the progress block, which is 0 unless the test has stored another
    // one.
    gui::panels::ProgressView view;
    view.title = gui::panels::StageTitle(coat_type, core::CalcProgressBlock.CalcStage.load());
    view.history_step_selected = history_step;
    view.preview = preview;
    return Paint(gui::panels::StandardProgressTable(coat_type), view);
  }
  static gfx::Image PaintImage(const gui::panels::ProgressPanelTable& table, const gui::panels::ProgressView& view) {
    gfx::Image image = gfx::Image::Create(kClient.right, kClient.bottom);
    gfx::Canvas canvas(image);
    // The image starts out white, while the panel clears to black. A pixel that is still white
    // afterwards was never touched, which is how a test tells a skipped row from a cleared one.
    canvas.FillSolidRect(kClient, gfx::RGB(255, 255, 255));
    gui::panels::PaintProgressPanel(canvas, kClient, gui::panels::PanelFont(0), table, core::CalcProgressBlock, view);
    canvas.Flush();
    return image;
  }

 private:
  // Four kinds of 100 names with 64 bytes each; a name can hold 63 bytes and its terminating zero.
  char saved_names_[4][100][64];
  int saved_work_ = 0, saved_coat_ = 0, saved_step_ = -1, saved_charset_ = 0;
  core::AngleSpectra saved_target_{};
  core::MeasureConditionsRecord saved_conditions_;
};

TEST_F(ProgressPanelTest, StageTitlesByCoatTypeWithOutOfRangeStagesAndOneWidthPerList) {
  struct Case {
    int coat, stage;
    const char* title;
  };
  // The cases take each list at its first stage, at its last one and just beyond it. Coat 0 ends
  // with stage 7 and coat 108 with stage 11, after which the title is "Calculating.....". Stage -1
  // has a title of its own, while -2 falls back. INT_MIN and INT_MAX would catch an index computed
  // as stage + 1 or stage - 1 without a range check first. Coats -1 and 999 show that an unknown
  // coat type still gets a list.
  const Case cases[] = {
      {0, -1, "Calculation Start       "},
      {0, 0, "Absorption Stage        "},
      {0, 7, "Data Base Check         "},
      {0, 8, "Calculating.....        "},
      {3, 1, "Calculating.....        "},
      {3, 6, "Final Stage             "},
      {4, 0, "Base Absorption Stage       "},
      {5, 8, "Data Base Check             "},
      {4, 9, "Calculating.....            "},
      {6, 7, "Top Flop CAG Stage           "},
      {7, 10, "Calculating.....             "},
      {108, 7, "Top Metallic Stage           "},
      {108, 11, "Data Base Check              "},
      {108, 12, "Calculating.....             "},
      {1, 0, "Absorptions Stage       "},
      {2, 0, "Absorptions Stage       "},
      {109, 0, "Absorptions Stage       "},
      {109, 7, "Data Base Check         "},
      {-1, 3, "Pearlescent First Stage "},
      {999, 8, "Calculating.....        "},
      {0, -2, "Calculating.....        "},
      {6, INT_MIN, "Calculating.....             "},
      {108, INT_MAX, "Calculating.....             "},
  };
  for (const Case& c : cases) EXPECT_EQ(gui::panels::StageTitle(c.coat, c.stage), c.title) << c.coat << " " << c.stage;

  // Each list is padded to one width, so a new title covers the previous one.
  const std::map<int, std::size_t> widths = {{0, 24}, {1, 24}, {2, 24},   {3, 24},   {4, 28}, {5, 28},
                                             {6, 29}, {7, 29}, {108, 29}, {109, 24}, {42, 24}};
  for (const auto& [coat, width] : widths)
    for (int stage = -3; stage <= 13; ++stage)
      EXPECT_EQ(gui::panels::StageTitle(coat, stage).size(), width) << coat << " " << stage;
}

TEST_F(ProgressPanelTest, FormulaRowsFollowTheLayoutOfTheCoatType) {
  FullFormula();
  struct Case {
    int coat, row;
    std::string text, colour;
  };
  // The same id may sit in another row and colour under another coat type, so each case checks
  // both. F40 is green-grey nowhere: it is violet in row 14 of the general layout and grey in row
  // 6 of the three-coat one.
  const std::string grey200 = Rgb(200, 200, 200), grey220 = Rgb(220, 220, 220), green = Rgb(180, 220, 180);
  // The general layout has absorptions in rows 2 to 7, metallics in 8 to 10, pearls in 11 to 13
  // and flop controls in 14 to 16. Three-coat puts F40 in row 6, which moves A14 to row 7. Candy
  // starts the metallics at row 6 and the pearls at row 9, so F41 lands in row 13, A14 in row 14
  // and F42 in row 16.
  const Case cases[] = {
      // The general layout: kinds in order.
      {0, 2, "A10" + std::string(30, ' ') + "1.500", grey200},
      {0, 7, Row30("A15", 6.5), grey200},
      {0, 8, Row30("M20", 0.25), green},
      {0, 11, Row30("P30", 0.25), Rgb(180, 220, 220)},
      {0, 16, Row30("F42", 0.75), Rgb(220, 180, 220)},
      {2, 14, Row30("F40", 0.25), Rgb(220, 180, 220)},
      {42, 10, Row30("M22", 0.75), green},
      // Three-coat: the first flop-control entry sits among the absorptions.
      {4, 5, Row30("A13", 4.5), grey220},
      {4, 6, Row30("F40", 0.25), grey220},
      {5, 7, Row30("A14", 5.5), grey220},
      {4, 9, Row30("M20", 0.25), green},
      {4, 12, Row30("P30", 0.25), Rgb(180, 150, 150)},
      {4, 16, Row30("F42", 0.75), Rgb(180, 150, 150)},
      // Candy: the last two absorptions after the flop-control pair, the last flop control at the end.
      {6, 6, Row30("M20", 0.25), Rgb(220, 180, 180)},
      {7, 9, Row30("P30", 0.25), Rgb(150, 34, 150)},
      {6, 13, Row30("F41", 0.5), Rgb(180, 220, 220)},
      {6, 14, Row30("A14", 5.5), grey220},
      {6, 16, Row30("F42", 0.75), Rgb(180, 220, 220)},
  };
  for (const Case& c : cases) {
    const auto calls = PaintStandard(c.coat);
    // A row number times the line height of 14 gives the y of the text, so row 2 is drawn at y =
    // 28. Formula rows start at x = 20.
    const auto t = TextAt(calls, 20, c.row * 14);
    ASSERT_TRUE(t) << c.coat << " row " << c.row;
    EXPECT_EQ(t->text, c.text) << c.coat << " row " << c.row;
    EXPECT_EQ(t->colour, c.colour) << c.coat << " row " << c.row;
  }
  // Fifteen formula rows for every grouped layout, rows 2 to 16.
  for (int coat : {0, 4, 6}) {
    // Six absorptions and three each of the other kinds make 15 entries, whatever their order. Row
    // 17 has to stay free; a text there would mean that an entry was listed twice or that the rows
    // start too low.
    const auto calls = PaintStandard(coat);
    for (int row = 2; row <= 16; ++row) EXPECT_TRUE(TextAt(calls, 20, row * 14)) << coat << " row " << row;
    EXPECT_FALSE(TextAt(calls, 20, 17 * 14)) << coat;
  }
}

TEST_F(ProgressPanelTest, SolidCoatShowsPlaceholdersAndFullEmptyBarsForTheKindsItDoesNotUse) {
  auto& b = core::CalcProgressBlock;
  // Only two of the six absorption places are filled. The other four, and the nine places of the
  // other kinds, still hold -1 from the fixture and have to appear as dashes in rows 4 to 16.
  b.absorptionIds[0].store(3), b.absorptionAmounts[0].store(12.0);
  b.absorptionIds[1].store(4), b.absorptionAmounts[1].store(0.125);
  Stage(core::AbsorptionLower, 20, 5);
  const auto calls = PaintStandard(3);
  EXPECT_EQ(TextAt(calls, 20, 28)->text, Row30("A3", 12.0));
  EXPECT_EQ(TextAt(calls, 20, 42)->text, Row30("A4", 0.125));
  for (int row = 4; row <= 16; ++row) EXPECT_EQ(TextAt(calls, 20, row * 14)->text, kEmpty30) << row;
  EXPECT_EQ(TextAt(calls, 260, 32 * 14)->text, "5/20");
  // Metallic, pearl and flop-control bars stand full at 0/0.
  for (int row : {33, 34, 35, 36, 37}) {
    const int y = row * 14;
    EXPECT_EQ(TextAt(calls, 260, y)->text, "0/0") << row;
    EXPECT_TRUE(Has(calls, Format("FillRect(120,%d,250,%d,RGB(80,250,200))", y - 1, y + 9))) << row;
  }
  // The full bar is 130 pixels wide: 130 x 5 / 20 = 32.5, cut to 32, so the fill ends at 120 + 32
  // = 152.
  EXPECT_TRUE(Has(calls, Format("FillRect(120,%d,152,%d,RGB(80,250,200))", 32 * 14 - 1, 32 * 14 + 9)));
}

TEST_F(ProgressPanelTest, MultiLayerRowsListLowerThenUpperSlotsAndFillTheRestWithPlaceholders) {
  auto& b = core::CalcProgressBlock;
  // slot: id, layer, class, amount
  const struct {
    int slot, id, layer, cls;
    // The slots are given out of display order and with gaps. Layer 0 comes first, in slot order:
    // slot 2 (M6), then slot 7 (A8). Layer 1 follows with slot 0 (A5) and slot 4 (F7). Slot 9 has
    // layer 2 and must not appear, although its id is valid.
    double amount;
  } slots[] = {{0, 5, 1, 0, 1.0}, {2, 6, 0, 1, 2.0}, {4, 7, 1, 3, 3.0}, {7, 8, 0, 0, 4.0}, {9, 9, 2, 0, 5.0}};
  for (const auto& s : slots) {
    b.slotIds[s.slot].store(static_cast<std::int16_t>(s.id));
    b.slotLayers[s.slot].store(static_cast<std::uint8_t>(s.layer));
    b.slotClasses[s.slot].store(static_cast<std::uint8_t>(s.cls));
    b.slotAmounts[s.slot].store(s.amount);
  }
  const std::string lower = Rgb(220, 240, 240), upper = Rgb(230, 230, 150);
  // Both multi-layer coat types list their slots alike; they differ in their bars, which
  // BarRowsByCoatType covers.
  for (int coat : {108, 109}) {
    const auto calls = PaintStandard(coat);
    EXPECT_EQ(TextAt(calls, 20, 28)->text, Row30("M6", 2.0)) << coat;
    EXPECT_EQ(TextAt(calls, 20, 28)->colour, lower);
    EXPECT_EQ(TextAt(calls, 20, 42)->text, Row30("A8", 4.0));
    EXPECT_EQ(TextAt(calls, 20, 42)->colour, lower);
    EXPECT_EQ(TextAt(calls, 20, 56)->text, Row30("A5", 1.0));
    EXPECT_EQ(TextAt(calls, 20, 56)->colour, upper);
    EXPECT_EQ(TextAt(calls, 20, 70)->text, Row30("F7", 3.0));
    // The slot of a third layer is no row; the rest up to row 16 are placeholders.
    for (int row = 6; row <= 16; ++row) {
      EXPECT_EQ(TextAt(calls, 20, row * 14)->text, kEmpty30) << row;
      // The placeholders carry the colour of the upper layer, since they follow its rows.
      EXPECT_EQ(TextAt(calls, 20, row * 14)->colour, upper) << row;
    }
    EXPECT_FALSE(TextAt(calls, 20, 17 * 14));
  }

  // Fifteen used slots fill rows 2 to 16 exactly.
  for (int i = 0; i < 15; ++i) {
    b.slotIds[i].store(static_cast<std::int16_t>(50 + i));
    b.slotLayers[i].store(i % 2 == 0 ? 0 : 1);
    b.slotClasses[i].store(2);
    b.slotAmounts[i].store(0.5);
  }
  const auto calls = PaintStandard(108);
  for (int row = 2; row <= 9; ++row)
    EXPECT_EQ(TextAt(calls, 20, row * 14)->text, Row30("P" + std::to_string(50 + 2 * (row - 2)), 0.5)) << row;
  for (int row = 10; row <= 16; ++row)
    EXPECT_EQ(TextAt(calls, 20, row * 14)->text, Row30("P" + std::to_string(51 + 2 * (row - 10)), 0.5)) << row;
  for (int row = 2; row <= 16; ++row) EXPECT_NE(TextAt(calls, 20, row * 14)->text, kEmpty30) << row;
  EXPECT_FALSE(TextAt(calls, 20, 17 * 14));
}

// A bar may keep its frame lower than the style's (the database-check row of one window).
TEST_F(ProgressPanelTest, ABarsOwnFrameTopMovesOnlyItsFrame) {
  gui::panels::ProgressPanelTable table = gui::panels::StandardProgressTable(0);
  // The last value of the second bar is its own frame top, and the first bar leaves it out. With
  // the style's top of -3 and a line height of 14, row 26 would have its frame from 361 to 375;
  // its own top of 3 makes that 367 to 375, with the bottom unchanged.
  const gui::panels::StageBar bars[] = {{20, "Final", core::FinalMatch}, {26, "VUV", core::DatabaseCheck, false, 3}};
  table.bars = bars;
  gui::panels::ProgressView view;
  view.title = "T";
  const auto calls = Paint(table, view);
  // The expected values are taken from the table, so this test follows a change of the style; only
  // the bar's own top of 3 is fixed here.
  const int h = table.line_height, top = table.bar.frame_top, bottom = table.bar.frame_bottom;
  EXPECT_TRUE(Has(calls, Format("FillRect(118,%d,252,%d,RGB(80,80,10))", 20 * h + top, 20 * h + bottom)));
  EXPECT_TRUE(Has(calls, Format("FillRect(118,%d,252,%d,RGB(80,80,10))", 26 * h + 3, 26 * h + bottom)));
}

TEST_F(ProgressPanelTest, BarsCountersAndTheirFillAtTheEdges) {
  struct Case {
    int total, done, right;
  };
  // Standard bars stop at the full width, whatever the counters hold.
  const Case standard[] = {{0, 0, 250},       {130, 65, 185}, {3, 1, 163},    {7, 7, 250},
                           {10, 25, 250},     {0, 12, 250},   {100, -5, 120}, {INT_MAX, INT_MAX - 1, 249},
                           {1, INT_MAX, 250}, {-10, 5, 120}};
  for (const Case& c : standard) {
    Stage(core::PearlLower, c.total, c.done);
    const auto calls = PaintStandard(0);
    const int y = 36 * 14;
    EXPECT_TRUE(Has(calls, Format("FillRect(118,%d,252,%d,RGB(80,80,10))", y - 3, y + 11)));
    EXPECT_TRUE(Has(calls, Format("FillRect(120,%d,%d,%d,RGB(80,250,200))", y - 1, c.right, y + 9)))
        << c.done << "/" << c.total;
    // The counter is printed as stored. Only the bar is limited, so 25 of 10 reads "25/10" beside
    // a bar that is just full.
    EXPECT_EQ(TextAt(calls, 260, y)->text, Format("%d/%d", c.done, c.total));
    EXPECT_EQ(TextAt(calls, 260, y)->colour, Rgb(180, 180, 150));
    EXPECT_EQ(TextAt(calls, 20, y)->text, "Pearl");
    EXPECT_EQ(TextAt(calls, 20, y)->colour, Rgb(180, 180, 100));
  }

  // The overall bar in its own colours, from the load and the overall done count.
  auto& b = core::CalcProgressBlock;
  // The overall bar takes its numbers from these two fields and not from a stage slot: 130 x 100 /
  // 400 = 32.5 ends the fill at 152.
  b.totalCalculationLoad = 400;
  b.calculationsDone.store(100);
  const auto calls = PaintStandard(0);
  const int y = 44 * 14;
  EXPECT_EQ(TextAt(calls, 20, y)->text, "TOTAL PROC.");
  EXPECT_EQ(TextAt(calls, 20, y)->colour, Rgb(0, 230, 230));
  EXPECT_TRUE(Has(calls, Format("FillRect(118,%d,252,%d,RGB(30,30,150))", y - 3, y + 11)));
  EXPECT_TRUE(Has(calls, Format("FillRect(120,%d,152,%d,RGB(30,250,250))", y - 1, y + 9)));
  EXPECT_EQ(TextAt(calls, 260, y)->text, "100/400");
  EXPECT_EQ(TextAt(calls, 260, y)->colour, Rgb(100, 180, 180));
  // Texts keep the black background after the bar fills.
  const auto bk = std::find(calls.rbegin(), calls.rend(), "SetBkColor(RGB(0,0,0))");
  EXPECT_NE(bk, calls.rend());
  // No other background colour may be set anywhere in the recording. A bar that left its own
  // colour behind would put coloured boxes behind the texts drawn after it.
  EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const std::string& c) {
    return c.rfind("SetBkColor(", 0) == 0 && c != "SetBkColor(RGB(0,0,0))";
  }));
}

TEST_F(ProgressPanelTest, BarRowsByCoatType) {
  // Each stage gets a different total, so the counter printed in a row identifies the stage that
  // feeds it. A right label on the wrong stage would otherwise go unnoticed.
  Stage(core::AbsorptionLower, 1, 1), Stage(core::AbsorptionUpper, 2, 2), Stage(core::MetallicPre, 3, 3);
  Stage(core::MetallicLower, 4, 4), Stage(core::MetallicUpper, 5, 5), Stage(core::PearlPre, 6, 6);
  Stage(core::PearlLower, 7, 7), Stage(core::PearlUpper, 8, 8), Stage(core::FlopLower, 9, 9);
  Stage(core::FlopUpper, 10, 10), Stage(core::FinalMatch, 11, 11), Stage(core::DatabaseCheck, 12, 12);
  struct Case {
    int coat;
    std::vector<std::pair<std::string, int>> rows;  // label and the stage's total, rows 32 on; "" none
  };
  // The same label can stand for different stages. "Metallic" counts the lower stage (4) for coats
  // 0 and 7, but the upper one (5) for coats 4 and 109. Coat 4 also takes "Absorption" from the
  // upper stage (2) and shows the lower one as "Solid". Coat 108 lists all ten colorant stages,
  // lower before upper.
  const Case cases[] = {
      {0,
       {{"Absorption", 1},
        {"Metallic Pre.", 3},
        {"Metallic", 4},
        {"Pearl Pre.", 6},
        {"Pearl", 7},
        {"Flop CAG", 9},
        {"", 0},
        {"", 0},
        {"", 0},
        {"", 0},
        {"Final", 11},
        {"VUV", 12}}},
      {4,
       {{"Absorption", 2},
        {"Metallic Pre.", 3},
        {"Metallic", 5},
        {"Pearl Pre.", 6},
        {"Pearl", 8},
        {"Flop CAG", 10},
        {"Solid", 1},
        {"", 0},
        {"", 0},
        {"", 0},
        {"Final", 11},
        {"VUV", 12}}},
      {7,
       {{"Absorption", 1},
        {"Metallic Pre.", 3},
        {"Metallic", 4},
        {"Pearl Pre.", 6},
        {"Pearl", 7},
        {"Flop CAG", 9},
        {"Color CLR", 2},
        {"", 0},
        {"", 0},
        {"", 0},
        {"Final", 11},
        {"VUV", 12}}},
      {108,
       {{"Absorption-B", 1},
        {"Metal-B Pre.", 3},
        {"Metallic-B", 4},
        {"Pearl-B Pre.", 6},
        {"Pearl-B", 7},
        {"Flop CAG-B", 9},
        {"Absorption-T", 2},
        {"Metallic-T", 5},
        {"Pearl-T", 8},
        {"Flop CAG-T", 10},
        {"Final", 11},
        {"VUV", 12}}},
      {109,
       {{"Solid       ", 1},
        {"Metallic Pre.", 3},
        {"Metallic", 5},
        {"Pearl Pre.", 6},
        {"Pearl", 8},
        {"Flop CAG", 10},
        {"Absorption-T", 2},
        {"", 0},
        {"", 0},
        {"", 0},
        {"Final", 11},
        {"VUV", 12}}},
  };
  for (const Case& c : cases) {
    const auto calls = PaintStandard(c.coat);
    for (int i = 0; i < 12; ++i) {
      const int y = (32 + i) * 14;
      const auto& [label, total] = c.rows[static_cast<std::size_t>(i)];
      // An empty label stands for a gap: the rows between the last colorant bar and "Final" in row
      // 42 must hold no text. The numbers in those entries are not used.
      if (label.empty()) {
        EXPECT_FALSE(TextAt(calls, 20, y)) << c.coat << " row " << 32 + i;
        continue;
      }
      ASSERT_TRUE(TextAt(calls, 20, y)) << c.coat << " row " << 32 + i;
      // The comparison is exact, so the trailing blanks in the "Solid       " label of coat 109
      // count.
      EXPECT_EQ(TextAt(calls, 20, y)->text, label) << c.coat << " row " << 32 + i;
      EXPECT_EQ(TextAt(calls, 260, y)->text, Format("%d/%d", total, total)) << c.coat << " row " << 32 + i;
    }
  }
}

TEST_F(ProgressPanelTest, PreliminaryBarsAreLeftAloneWhileAHistoryStepIsShown) {
  Stage(core::MetallicPre, 10, 10), Stage(core::PearlPre, 10, 10);
  for (int coat : {0, 4, 6, 108, 109}) {
    // With a history step selected, the two preliminary rows, 33 and 35, get no label and no
    // counter, although their stages hold 10/10. Their neighbours 34 and 36 stay where they are
    // and do not move up to close the gap.
    const auto calls = PaintStandard(coat, true);
    EXPECT_FALSE(TextAt(calls, 20, 33 * 14)) << coat;
    EXPECT_FALSE(TextAt(calls, 20, 35 * 14)) << coat;
    EXPECT_FALSE(TextAt(calls, 260, 35 * 14)) << coat;
    EXPECT_TRUE(TextAt(calls, 20, 34 * 14)) << coat;
    EXPECT_TRUE(TextAt(calls, 20, 36 * 14)) << coat;
  }
  // After a clearing the rows stay black; without one they keep what was there.
  gui::panels::ProgressView view;
  view.title = gui::panels::StageTitle(0, 0);
  view.history_step_selected = true;
  const gfx::Image cleared = PaintImage(gui::panels::StandardProgressTable(0), view);
  // Eleven lines are the room between the neighbours: row 33 starts at y = 462 and the frame of
  // row 34 begins at 476 - 3 = 473. The width of 320 takes in the label, the bar and the counter.
  for (int y = 33 * 14; y < 33 * 14 + 11; ++y)
    for (int x = 0; x < 320; ++x) ASSERT_EQ(cleared.GetPixel(x, y), kBlack) << x << "," << y;
  view.clear = false;
  const gfx::Image over = PaintImage(gui::panels::StandardProgressTable(0), view);
  // Without clearing, the skipped row keeps the white that PaintImage put there, while row 34 is
  // drawn over it. Its stage holds 0/0, so its bar is full and covers x = 150.
  EXPECT_EQ(over.GetPixel(150, 35 * 14 + 2), gfx::RGB(255, 255, 255));
  EXPECT_EQ(over.GetPixel(150, 34 * 14 + 2), gfx::RGB(80, 250, 200));
}

TEST_F(ProgressPanelTest, AnUnfilledBlockShowsStageZeroFullBarsAndColorantZero) {
  // This undoes the -1 marks that SetUp stored, leaving the block as it is before anything has
  // filled it in. The painter then takes id 0 at its word and names colorant 0 of each kind.
  core::ClearCalcProgress();  // every id 0, every count 0
  const auto calls = PaintStandard(0);
  // The clearing has to be the very first call; coming later, it would wipe out what was drawn
  // before it.
  EXPECT_EQ(calls.front(), Format("FillRect(0,0,%d,%d,RGB(0,0,0))", kClient.right, kClient.bottom));
  EXPECT_EQ(TextAt(calls, 14, 14)->text, "Absorption Stage        ");
  EXPECT_EQ(TextAt(calls, 14, 14)->colour, Rgb(255, 0, 0));
  EXPECT_EQ(TextAt(calls, 20, 28)->text, Row30("A0", 0.0));
  EXPECT_EQ(TextAt(calls, 20, 8 * 14)->text, Row30("M0", 0.0));
  EXPECT_EQ(TextAt(calls, 20, 16 * 14)->text, Row30("F0", 0.0));
  for (int row : {32, 33, 34, 35, 36, 37, 42, 43, 44}) EXPECT_EQ(TextAt(calls, 260, row * 14)->text, "0/0") << row;
  EXPECT_TRUE(Has(calls, Format("FillRect(120,%d,250,%d,RGB(30,250,250))", 44 * 14 - 1, 44 * 14 + 9)));
}

TEST_F(ProgressPanelTest, LongNamesAndLargeAmountsStayWithinOneLine) {
  auto& b = core::CalcProgressBlock;
  // The longest name that fits a 64-byte field together with its terminating zero.
  const std::string long_name(63, 'N');
  platform::text::CopyToField(long_name, core::ColorantName[0][1]);
  // Multi-byte characters are cut on a character boundary.
  std::string wide;
  for (int i = 0; i < 30; ++i) wide += "\xE8\x89\xB2";  // 色
  platform::text::CopyToField(wide, core::ColorantName[0][2]);
  b.absorptionIds[0].store(1), b.absorptionAmounts[0].store(12.5);
  b.absorptionIds[1].store(2), b.absorptionAmounts[1].store(3.0);
  b.absorptionIds[2].store(1), b.absorptionAmounts[2].store(123456.789);
  // With three decimals this number alone has 305 characters, far more than a whole line, so here
  // the amount itself has to be cut. The row is still exactly 63 bytes long.
  b.absorptionIds[3].store(1), b.absorptionAmounts[3].store(1e300);
  // The amount of 1.0 is ignored because the id is outside the table; the row shows dashes and
  // 0.000, like an empty place.
  b.absorptionIds[4].store(250), b.absorptionAmounts[4].store(1.0);  // no such colorant
  const auto calls = PaintStandard(0);
  // A line holds at most 63 bytes, and the name gives way to the amount: 55 + 1 + 7 = 63. The
  // longer 123456.789 takes 10 characters, so only 52 of the name remain.
  EXPECT_EQ(TextAt(calls, 20, 28)->text, std::string(55, 'N') + " " + " 12.500");
  const std::string w = TextAt(calls, 20, 42)->text;
  EXPECT_LE(w.size(), 63u);
  // The last eight bytes are the separating blank and the amount, so the cut has to fall in the
  // name. Each character takes three bytes; the conversion to code page 932 below fails if one of
  // them was split.
  EXPECT_EQ(w.substr(w.size() - 8), "   3.000");
  EXPECT_TRUE(platform::text::Utf8ToCp932(w).has_value()) << "cut inside a character";
  EXPECT_EQ(TextAt(calls, 20, 56)->text, std::string(52, 'N') + " 123456.789");
  EXPECT_EQ(TextAt(calls, 20, 70)->text.size(), 63u);
  EXPECT_EQ(TextAt(calls, 20, 84)->text, kEmpty30);
}

TEST_F(ProgressPanelTest, GeometryDifferencesByThresholdAndPosition) {
  gui::panels::ProgressPreview p;
  p.geometry_count = 10;
  p.band_count = 31;
  // Above 10 is red, below 5 is green, and both limits themselves are yellow. NaN fails either
  // comparison and so ends up yellow too. A negative value counts as small and is green.
  const float values[10] = {10.0f, 5.0f, 10.01f, 4.99f, 0.0f, 123.456f, 7.5f, -1.0f, NAN, 9.999f};
  const std::string red = Rgb(220, 120, 120), green = Rgb(180, 220, 180), yellow = Rgb(220, 220, 120);
  const std::string colours[10] = {yellow, yellow, red, green, green, red, yellow, green, yellow, yellow};
  std::copy(std::begin(values), std::end(values), p.delta_e);
  const auto calls = PaintStandard(0, false, &p);
  for (int g = 0; g < 10; ++g) {
    const auto t = TextAt(calls, 240, 252 + 14 * g);
    ASSERT_TRUE(t) << g;
    EXPECT_EQ(t->text, Format("%02d:%6.2f", g + 1, static_cast<double>(values[g]))) << g;
    EXPECT_EQ(t->colour, colours[g]) << g;
  }
  EXPECT_EQ(TextAt(calls, 240, 252)->text, "01: 10.00");
  // 9.999 is printed as 10.00 but coloured by its real value. The two lines that read 10.00 are
  // therefore both yellow, while 10.01 in the third line is red.
  EXPECT_EQ(TextAt(calls, 240, 378)->text, "10: 10.00");
  EXPECT_FALSE(TextAt(calls, 240, 392));

  // The count limits the lines, not the values, which are all still in place: three lines at y =
  // 252, 266 and 280, and nothing at 294.
  p.geometry_count = 3;
  const auto three = PaintStandard(0, false, &p);
  EXPECT_TRUE(TextAt(three, 240, 280));
  EXPECT_FALSE(TextAt(three, 240, 294));
}

// A table may show the search's own differences, as the worker writes them, for the measuring
// geometries only and before its bars, which draw over a line that runs into them.
TEST_F(ProgressPanelTest, SearchDifferencesPerMeasuringGeometryBeforeTheBars) {
  gui::panels::ProgressPanelTable table = gui::panels::StandardProgressTable(0);
  // The x is in pixels but the y is a row number, so the first line stands at 13 x 14 = 182. The
  // table receives the address of this point, which therefore has to live until the last painting
  // that uses it.
  const platform::gfx::Point at{100, 13};
  table.delta_e_lines = &at;
  const float values[4] = {10.5f, 4.25f, 7.0f, 3.0f};
  for (int g = 0; g < 4; ++g) core::LivePrediction.DeltaE[g].store(values[g]);
  // One fewer than the values stored above. The fourth is left over on purpose, so that a painter
  // which ignored the measuring conditions would show it in row 16.
  core::MeasureConditions.GeometryCount = 3;
  gui::panels::ProgressView view;
  view.title = "T";
  const auto calls = Paint(table, view);
  const int h = table.line_height;
  const std::string colours[3] = {Rgb(220, 120, 120), Rgb(180, 220, 180), Rgb(220, 220, 120)};
  for (int g = 0; g < 3; ++g) {
    const auto t = TextAt(calls, 100, (g + 13) * h);
    ASSERT_TRUE(t) << g;
    EXPECT_EQ(t->text, Format("DE%d:%5.2f", g + 1, static_cast<double>(values[g]))) << g;
    EXPECT_EQ(t->colour, colours[g]) << g;
  }
  EXPECT_EQ(TextAt(calls, 100, 13 * h)->text, "DE1:10.50");
  EXPECT_FALSE(TextAt(calls, 100, 16 * h)) << "the fourth value belongs to no measuring geometry";
  // Positions in the recording are the drawing order. The difference lines have to come before the
  // first bar frame, the first fill that starts at x = 118, so that a bar covers a line and not
  // the other way round.
  const auto line = std::find(calls.begin(), calls.end(), Format("TextOut(100,%d,\"DE1:10.50\")", 13 * h));
  const auto bar =
      std::find_if(calls.begin(), calls.end(), [](const std::string& c) { return c.rfind("FillRect(118,", 0) == 0; });
  ASSERT_NE(line, calls.end());
  EXPECT_LT(line, bar);
  EXPECT_FALSE(TextAt(Paint(gui::panels::StandardProgressTable(0), view), 100, 13 * h)) << "a table without them";
}

TEST_F(ProgressPanelTest, ReflectanceGraphScalesToTwiceTheTargetPeakAndStaysInItsBox) {
  gui::panels::ProgressPreview p;
  // Two geometries and 31 bands: the bands are 210 / 30 = 7 pixels apart from x = 20, so band 29
  // is at 223 and band 30 at 230. A value v is drawn at y = 440 - 200 x v / S, where S is twice
  // the highest target value of the shown geometries.
  p.geometry_count = 2;
  p.band_count = 31;
  for (int j = 0; j < 31; ++j) {
    p.target[0][j] = 0.25;                 // flat: y = 440 - 200 * 0.25 / 1.0 = 390
    p.target[1][j] = j == 30 ? 0.5 : 0.1;  // peak 0.5 gives S = 1.0
    p.spectra[0][j] = 0.75f;               // y = 290
    p.spectra[1][j] = 1.2f;                // y = 200: above the box
  }
  // If this value counted, S would be 100 and all the curves would lie flat on the bottom edge.
  p.target[5][0] = 50.0;  // a geometry that is not shown does not set the scale
  gui::panels::ProgressView view;
  view.title = gui::panels::StageTitle(0, 0);
  // The view holds a pointer, so the changes made to p further down reach the later paintings
  // without setting up the view again.
  view.preview = &p;
  const auto calls = Paint(gui::panels::StandardProgressTable(0), view);
  EXPECT_TRUE(Has(calls, "IntersectClipRect(19,239,231,441)"));
  EXPECT_TRUE(Has(calls, "MoveTo(20,390)"));
  EXPECT_TRUE(Has(calls, "LineTo(230,390)"));
  EXPECT_TRUE(Has(calls, "MoveTo(223,420)"));
  EXPECT_TRUE(Has(calls, "LineTo(230,340)"));
  EXPECT_TRUE(Has(calls, "MoveTo(20,290)"));
  // The recording keeps the unclipped coordinate: 1.2 gives y = 200, above the box top at 240.
  // Only the clip rectangle keeps it off the panel, which the image below checks.
  EXPECT_TRUE(Has(calls, "MoveTo(20,200)"));

  // The recording shows what was asked for; the image shows what remains visible after clipping
  // and overdrawing.
  const gfx::Image img = PaintImage(gui::panels::StandardProgressTable(0), view);
  EXPECT_EQ(img.GetPixel(100, 390), gfx::RGB(50, 250, 10));   // target
  EXPECT_EQ(img.GetPixel(101, 290), gfx::RGB(220, 220, 0));   // prediction
  EXPECT_EQ(img.GetPixel(48, 300), gfx::RGB(110, 110, 110));  // grid x = 14 * 2 + 20
  EXPECT_EQ(img.GetPixel(47, 305), kBlack);
  EXPECT_EQ(img.GetPixel(21, 250), kBlack);  // inside the frame, off the grid
  // The rectangle runs from (20,240) to (230,440) with its right and bottom edges exclusive, so
  // the last frame pixels are at x = 229 and y = 439.
  for (const gfx::Point q : {gfx::Point{20, 240}, gfx::Point{229, 240}, gfx::Point{229, 439}, gfx::Point{20, 439},
                             gfx::Point{120, 240}, gfx::Point{20, 330}})
    EXPECT_EQ(img.GetPixel(q.x, q.y), gfx::RGB(0, 255, 255)) << q.x << "," << q.y;
  EXPECT_EQ(img.GetPixel(19, 239), kBlack);  // the box's black rim
  // The prediction above the box is clipped: nothing of it above y = 239.
  for (int x = 20; x < 232; ++x)
    for (int y = 150; y < 239; ++y) ASSERT_NE(img.GetPixel(x, y), gfx::RGB(220, 220, 0)) << x << "," << y;

  // A target of zeros gives no scale: the grid and frame show, no curve, no stray line.
  for (auto& g : p.target) g.fill(0.0);
  p.spectra[1][4] = NAN;
  const auto zero = Paint(gui::panels::StandardProgressTable(0), view);
  EXPECT_TRUE(Has(zero, "Rectangle(20,240,230,440)"));
  EXPECT_FALSE(Has(zero, "SelectPen(PS_SOLID,1,RGB(50,250,10))"));
  const gfx::Image blank = PaintImage(gui::panels::StandardProgressTable(0), view);
  for (int x = 21; x < 229; ++x)
    for (int y = 241; y < 439; ++y) {
      // The loops leave out the frame itself. Inside it only the black ground and the grey grid
      // are allowed, so a stray line in either curve colour is caught wherever it runs.
      const gfx::Color c = blank.GetPixel(x, y);
      ASSERT_TRUE(c == kBlack || c == gfx::RGB(110, 110, 110)) << x << "," << y;
    }

  // A NaN in the prediction drops its two segments only.
  for (int j = 0; j < 31; ++j) p.target[0][j] = 0.5;
  const auto gap = Paint(gui::panels::StandardProgressTable(0), view);
  // Each segment starts with its own MoveTo. Band 2 is at x = 20 + 2 x 7 = 34 and band 5 at 55;
  // the segments that start there have two valid ends and stay. The second prediction, 1.2, puts
  // them at y = 200.
  EXPECT_TRUE(Has(gap, "MoveTo(34,200)"));
  EXPECT_FALSE(Has(gap, "MoveTo(41,200)"));  // band 3 to the NaN band 4
  EXPECT_FALSE(Has(gap, "MoveTo(48,200)"));  // nor band 4 to 5
  EXPECT_TRUE(Has(gap, "MoveTo(55,200)"));
}

TEST_F(ProgressPanelTest, FontFollowsTheCharacterSetSetting) {
  const struct {
    int setting, charset;
    const char* face;
  } cases[] = {{0, gfx::SHIFTJIS_CHARSET, "MS Gothic"},
               {1, gfx::HANGUL_CHARSET, "Dotumche"},
               {2, gfx::GB2312_CHARSET, "SimSun"},
               {3, gfx::SHIFTJIS_CHARSET, "MS Gothic"},
               {-1, gfx::SHIFTJIS_CHARSET, "MS Gothic"}};
  for (const auto& c : cases) {
    const gfx::Font f = gui::panels::PanelFont(c.setting);
    EXPECT_EQ(f, gfx::Font::Create(14, 0, 0, 0, 400, false, false, false, c.charset, c.face)) << c.setting;
  }
  // The command window's font takes no setting. It has the same face and size as the default one
  // but the ANSI character set.
  EXPECT_EQ(gui::panels::CommandPanelFont(),
            gfx::Font::Create(14, 0, 0, 0, 400, false, false, false, gfx::ANSI_CHARSET, "MS Gothic"));
}

TEST_F(ProgressPanelTest, CombinationPanelsShowNamesByKindAndSlotWithTheProcCounter) {
  // The last absorption is 99, the highest valid id, and has to show its name. The last flop
  // control is 100, one past the end of the table, and has to appear as dashes like a -1.
  const std::array<std::int32_t, 6> absorption = {1, -1, 2, -1, -1, 99};
  const std::array<std::int32_t, 3> metallic = {3, -1, -1}, pearl = {-1, 4, -1}, flop = {-1, -1, 100};
  auto dc = gfx::Canvas::Recording({kClient.right, kClient.bottom});
  dc->FillSolidRect(kClient, gfx::RGB(9, 9, 9));
  // The coloured ground is dropped from the recording, so the first call left has to be the
  // panel's own black fill.
  dc->ClearCalls();
  gui::panels::PaintCombinationPanel(*dc, kClient, gui::panels::PanelFont(2), absorption, metallic, pearl, flop,
                                     "MANUAL MODE INITIAL STG.", 1, 1);
  auto calls = dc->Calls();
  EXPECT_EQ(calls.front(), Format("FillRect(0,0,%d,%d,RGB(0,0,0))", kClient.right, kClient.bottom));
  EXPECT_TRUE(Has(calls, "SelectFont(14,0,0,0,400,0,0,0,134,\"SimSun\")"));
  EXPECT_EQ(TextAt(calls, 16, 16)->text, "MANUAL MODE INITIAL STG.");
  EXPECT_EQ(TextAt(calls, 16, 16)->colour, Rgb(255, 0, 0));
  const std::string dashes(17, '-');
  const struct {
    int row;
    std::string text, colour;
  } rows[] = {{2, "A1", Rgb(255, 255, 255)},    {3, dashes, Rgb(255, 255, 255)}, {4, "A2", Rgb(255, 255, 255)},
              {7, "A99", Rgb(255, 255, 255)},   {9, "M3", Rgb(200, 200, 200)},   {10, dashes, Rgb(200, 200, 200)},
              {13, dashes, Rgb(150, 150, 150)}, {14, "P4", Rgb(150, 150, 150)},  {19, dashes, Rgb(150, 150, 150)},
              {17, dashes, Rgb(150, 150, 150)}};
  for (const auto& r : rows) {
    ASSERT_TRUE(TextAt(calls, 16, r.row * 16)) << r.row;
    EXPECT_EQ(TextAt(calls, 16, r.row * 16)->text, r.text) << r.row;
    EXPECT_EQ(TextAt(calls, 16, r.row * 16)->colour, r.colour) << r.row;
  }
  for (int row : {8, 12, 16, 20}) EXPECT_FALSE(TextAt(calls, 16, row * 16)) << row;
  // The three bytes are a full-width colon in UTF-8. The literal is split after them because a hex
  // escape takes in every hex digit that follows, and the "1" of the counter would become part of
  // it.
  EXPECT_EQ(TextAt(calls, 16, 336)->text,
            "PROC\xEF\xBC\x9A"
            "1/1");
  EXPECT_EQ(TextAt(calls, 16, 336)->colour, Rgb(0, 230, 230));

  // Slot form: each slot on its own row; empty slots and slots of another layer or class leave
  // their rows blank.
  std::array<std::int16_t, 15> ids;
  std::array<std::uint8_t, 15> layers{}, classes{};
  // The layers and classes of unused slots are all 0, which is a valid pair, so the id of -1 is
  // what keeps those rows blank.
  ids.fill(-1);
  const struct {
    int slot, id, layer, cls;
    std::string colour;
  } slots[] = {{0, 5, 0, 0, Rgb(200, 200, 200)},
               {1, 6, 1, 0, Rgb(150, 150, 150)},
               {2, 7, 0, 1, Rgb(150, 220, 220)},
               {3, 8, 1, 1, Rgb(120, 180, 180)},
               {4, 9, 0, 2, Rgb(220, 220, 150)},
               {5, 10, 1, 2, Rgb(180, 180, 120)},
               {6, 11, 0, 3, Rgb(220, 150, 220)},
               {14, 12, 1, 3, Rgb(180, 120, 180)},
               {9, 13, 2, 0, ""},
               {10, 14, 0, 4, ""}};
  for (const auto& s : slots) {
    ids[static_cast<std::size_t>(s.slot)] = static_cast<std::int16_t>(s.id);
    layers[static_cast<std::size_t>(s.slot)] = static_cast<std::uint8_t>(s.layer);
    classes[static_cast<std::size_t>(s.slot)] = static_cast<std::uint8_t>(s.cls);
  }
  dc->ClearCalls();
  gui::panels::PaintSlotCombinationPanel(*dc, kClient, gui::panels::PanelFont(0), ids, layers, classes,
                                         "MANUAL MODE FINAL STG.", 1, 1);
  calls = dc->Calls();
  const char kLetter[4] = {'A', 'M', 'P', 'F'};
  for (const auto& s : slots) {
    // The row follows from the slot number, so gaps stay visible: slot 14 is drawn in row 16 even
    // though slots 11 to 13 are empty. The multi-layer formula rows of the progress panel close
    // such gaps instead.
    const auto t = TextAt(calls, 16, (s.slot + 2) * 16);
    // This has to come before the name check, because class 4 would read past the four letters of
    // kLetter.
    if (s.colour.empty()) {
      EXPECT_FALSE(t) << s.slot;
      continue;
    }
    ASSERT_TRUE(t) << s.slot;
    EXPECT_EQ(t->text, std::string(1, kLetter[s.cls]) + std::to_string(s.id)) << s.slot;
    EXPECT_EQ(t->colour, s.colour) << s.slot;
  }
  for (int slot : {7, 8, 11, 12, 13}) EXPECT_FALSE(TextAt(calls, 16, (slot + 2) * 16)) << slot;
  EXPECT_EQ(TextAt(calls, 16, 336)->text,
            "PROC\xEF\xBC\x9A"
            "1/1");
}

TEST_F(ProgressPanelTest, CommandWindowPanelWithItsStageTextRowsAndOverallBar) {
  auto& b = core::CalcProgressBlock;
  b.absorptionIds[0].store(7), b.absorptionAmounts[0].store(41.25);
  b.absorptionIds[3].store(8), b.absorptionAmounts[3].store(3.5);
  Stage(core::AbsorptionLower, 0, 0);
  Stage(core::MetallicPre, 10, 5);
  // The stage bars of this window have no upper limit: 130 x 20 / 10 = 260 puts the right edge at
  // 380, beyond the background that ends at 252. The standard panel would stop at 250.
  Stage(core::FinalMatch, 10, 20);  // counted past its total: the bar runs past its background
  b.totalCalculationLoad = 300;
  b.calculationsDone.store(300);
  gui::panels::ProgressView view;
  view.title = "Terminate Calculation!!";
  const auto calls = Paint(gui::panels::CommandProgressTable(), view);
  EXPECT_EQ(calls.front(), Format("FillRect(0,0,%d,%d,RGB(0,0,0))", kClient.right, kClient.bottom));
  EXPECT_EQ(TextAt(calls, 16, 16)->text, "Terminate Calculation!!");
  EXPECT_EQ(TextAt(calls, 16, 16)->colour, Rgb(255, 0, 0));

  // Two colorants with amounts, four lines of 20 dashes.
  const std::string dashes = std::string(20, '-') + "   0.000";
  // The name column is 20 wide here, not 30: 18 blanks of padding, the separator and one blank
  // before 41.250 make the 20 blanks.
  EXPECT_EQ(TextAt(calls, 20, 32)->text, "A7" + std::string(20, ' ') + "41.250");
  EXPECT_EQ(TextAt(calls, 20, 32)->colour, Rgb(255, 255, 255));
  EXPECT_EQ(TextAt(calls, 20, 80)->text, Format("%-20s %7.3f", "A8", 3.5));
  for (int row : {3, 4, 6, 7}) EXPECT_EQ(TextAt(calls, 20, row * 16)->text, dashes) << row;
  EXPECT_EQ(TextAt(calls, 20, 9 * 16)->colour, Rgb(200, 200, 200));
  EXPECT_EQ(TextAt(calls, 20, 13 * 16)->colour, Rgb(150, 150, 150));
  EXPECT_EQ(TextAt(calls, 20, 19 * 16)->text, dashes);

  const char* labels[] = {"Absorption", "Metallic Pre", "Metallic", "Pearl Pre", "Pearl", "Flop CAG", "Final", "VUV"};
  // The bars stand on every second row, from 21 to 35, so that their taller frames, from y - 4 to
  // y + 14, do not touch.
  for (int i = 0; i < 8; ++i) EXPECT_EQ(TextAt(calls, 20, (21 + 2 * i) * 16)->text, labels[i]) << i;
  const int y21 = 21 * 16, y23 = 23 * 16, y33 = 33 * 16;
  EXPECT_TRUE(Has(calls, Format("FillRect(118,%d,252,%d,RGB(80,80,10))", y21 - 4, y21 + 14)));
  EXPECT_TRUE(Has(calls, Format("FillRect(120,%d,250,%d,RGB(80,250,200))", y21 - 2, y21 + 12)));
  EXPECT_EQ(TextAt(calls, 260, y21)->text, "0/0");
  EXPECT_TRUE(Has(calls, Format("FillRect(120,%d,185,%d,RGB(80,250,200))", y23 - 2, y23 + 12)));
  EXPECT_TRUE(Has(calls, Format("FillRect(120,%d,380,%d,RGB(80,250,200))", y33 - 2, y33 + 12)));
  EXPECT_EQ(TextAt(calls, 260, y33)->text, "20/10");

  EXPECT_EQ(TextAt(calls, 16, 592)->text,
            "TOTAL PROC\xEF\xBC\x9A"
            "300/300");
  EXPECT_EQ(TextAt(calls, 16, 592)->colour, Rgb(0, 230, 230));
  EXPECT_TRUE(Has(calls, "FillRect(58,620,282,638,RGB(30,30,150))"));
  EXPECT_TRUE(Has(calls, "FillRect(60,622,280,636,RGB(30,250,250))"));
  // The overall counter stands in the line above its bar, at y = 592. Nothing is written beside
  // the bar itself.
  EXPECT_FALSE(TextAt(calls, 20, 624));
  EXPECT_FALSE(TextAt(calls, 240, 252)) << "no per-geometry lines in this window";
  EXPECT_FALSE(Has(calls, "IntersectClipRect(19,239,231,441)"));

  // The overall bar at the edges; far past the total it stops at the panel's edge.
  const std::pair<int, int> overall[] = {{0, 280}, {150, 170}, {299, 279}, {0, 60}, {INT_MAX, kClient.right}};
  for (std::size_t i = 0; i < std::size(overall); ++i) {
    const auto [done, right] = overall[i];
    // The first entry is tested with a load of 0, which shows a full bar for the same done count
    // of 0 that gives an empty one with a load of 300.
    b.totalCalculationLoad = i == 0 ? 0 : 300;
    b.calculationsDone.store(done);
    EXPECT_TRUE(
        Has(Paint(gui::panels::CommandProgressTable(), view), Format("FillRect(60,622,%d,636,RGB(30,250,250))", right)))
        << done << " -> " << right;
  }
}

// --- on a live window

constexpr ui::ControlTemplate kLiveControls[] = {
    {gui::panels::kProgressPanelControlId, ui::ControlKind::kFrame, "", 8, 8, kClient.right, kClient.bottom,
     ui::SS_BLACKFRAME},
};
// The window is 16 larger than the panel each way and the control starts at 8, which leaves a
// margin of 8 on every side. The control takes its size from kClient, so the coordinates used with
// the recordings serve for its pixels too.
constexpr ui::DialogTemplate kLiveTemplate{4101,
                                           "Orbanth",
                                           kClient.right + 16,
                                           kClient.bottom + 16,
                                           "MS UI Gothic",
                                           9,
                                           ui::WS_POPUP | ui::WS_CAPTION | ui::WS_VISIBLE,
                                           kLiveControls,
                                           true};

// Adds a real window to the saved tables and the known names, to test the functions that take a
// window and fetch their own data from the shared tables. Drawing goes into the control and is
// read back pixel by pixel.
class LivePanelTest : public ProgressPanelTest {
 protected:
  void SetUp() override {
    ProgressPanelTest::SetUp();
    // If the window cannot be created, this ends SetUp and the test body is not run. TearDown
    // still is, so the saved tables are put back in that case too.
    ASSERT_TRUE(dialog_.Create());
    driver_.Paint();
    panel_ = driver_.Control(gui::panels::kProgressPanelControlId);
  }
  void TearDown() override {
    dialog_.DestroyWindow();
    ProgressPanelTest::TearDown();
  }
  gfx::Color Pixel(int x, int y) { return driver_.Pixel(gui::panels::kProgressPanelControlId, x, y); }
  // Paints the control white so that the next drawing shows whether it cleared: a pixel that no
  // text or bar reaches stays white if it did not and turns black if it did.
  void Whiten() {
    const auto dc = panel_.GetDC();
    dc->FillSolidRect(panel_.GetClientRect(), gfx::RGB(255, 255, 255));
  }
  // A run of a metallic two-coat job half way through its pearl stage, as a worker leaves it.
  void MidRun(int coat_type) {
    // The drawing functions for live windows take no coat type, so it is put into work 0, which
    // the base fixture has made the current one.
    core::WorkTable[0].CoatType = coat_type;
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.BandCount = 31;
    FullFormula();
    auto& b = core::CalcProgressBlock;
    // Removes three entries from the full formula again, so the picture also has placeholder rows:
    // the last two absorptions and the third flop control.
    b.absorptionIds[4].store(-1), b.absorptionIds[5].store(-1), b.flopIds[2].store(-1);
    Stage(core::AbsorptionLower, 120, 120), Stage(core::MetallicPre, 30, 30), Stage(core::MetallicLower, 90, 90);
    Stage(core::PearlPre, 30, 30), Stage(core::PearlLower, 90, 41), Stage(core::FlopLower, 40, 0);
    Stage(core::FinalMatch, 10, 0), Stage(core::DatabaseCheck, 10, 0);
    b.totalCalculationLoad = 440;
    // The sum of the done counts above: 120 + 30 + 90 + 30 + 41 = 311. Keep it in step with them
    // when changing a stage.
    b.calculationsDone.store(311);
    b.CalcStage.store(4);
    const double peak[5] = {0.9, 0.6, 0.35, 0.2, 0.12};
    for (int g = 0; g < 5; ++g) {
      for (int j = 0; j < 31; ++j) {
        // A bell around band 8 on a floor of 15 percent, where it reaches exactly the peak. The
        // highest peak of 0.9 sets the graph's scale to 1.8, so the tallest target curve ends at
        // half the height of the box. The prediction differs by at most 8 percent, close to the
        // target but apart from it.
        const double r = peak[g] * (0.15 + 0.85 * std::exp(-std::pow((j - 8) / 6.0, 2)));
        core::WorkTable[0].TargetSpectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(j)] = r;
        core::LivePrediction.Spectra[g][j].store(static_cast<float>(r * (1.0 + 0.08 * std::sin(j / 4.0))));
      }
      // Gives 2.8, 5.3, 7.8, 10.3 and 12.8, so all three colours of the difference lines occur:
      // one green, two yellow and two red.
      core::LivePrediction.DeltaE[g].store(static_cast<float>(2.5 * (g + 1) + 0.3));
    }
  }

  ui::Dialog dialog_{kLiveTemplate};
  // Takes the dialog by reference in its constructor, so it has to stay declared after dialog_;
  // members are built in the order of their declaration.
  platform::testkit::Driver driver_{dialog_};
  ui::Window panel_;
};

TEST_F(LivePanelTest, RepaintWordClearsOnlyAtZeroAndTheDrawingShowsTheRun) {
  MidRun(0);
  // Only 0 asks for clearing; every other value, negative ones included, draws over what is there.
  // That is why -1 and 7 are tested beside 1.
  const struct {
    int flag;
    bool clears;
  } cases[] = {{-1, false}, {0, true}, {1, false}, {7, false}};
  for (const auto& c : cases) {
    Whiten();
    gui::panels::DrawCalcProgress(panel_, c.flag);
    // The point (400,100) lies to the right of all texts, bars and the graph, so its colour
    // depends on the clearing alone.
    EXPECT_EQ(Pixel(400, 100), c.clears ? kBlack : gfx::RGB(255, 255, 255)) << c.flag;
    // The pearl stage is at 41 of 90: 130 x 41 / 90 = 59.2, so the fill ends at x = 179. The point
    // at 150 is inside it, and the one at 240 is on the background that shows behind the rest.
    EXPECT_EQ(Pixel(150, 36 * 14 + 2), gfx::RGB(80, 250, 200)) << c.flag;  // the pearl bar
    EXPECT_EQ(Pixel(240, 36 * 14 + 2), gfx::RGB(80, 80, 10)) << c.flag;    // beyond 41 of 90
  }
  // A clearing draw, so that the curve pixels counted below come from one drawing and not from the
  // four made in the loop.
  gui::panels::DrawCalcProgress(panel_, 0);
  int target = 0, prediction = 0;
  for (int x = 20; x < 230; ++x)
    for (int y = 240; y < 440; ++y) {
      target += Pixel(x, y) == gfx::RGB(50, 250, 10);
      prediction += Pixel(x, y) == gfx::RGB(220, 220, 0);
    }
  EXPECT_GT(target, 200);
  EXPECT_GT(prediction, 200);
  EXPECT_TRUE(driver_.Screenshot(platform::testkit::ScreenshotDir() / "progress_panel_running.png"));
}

TEST_F(LivePanelTest, LastDrawingsAfterTerminationAndCompletionShowTheBlockAsTheWorkerLeftIt) {
  MidRun(4);
  // No look of its own: the status word does not change the drawing.
  auto draw = [&](int status) {
    core::CalcProgressBlock.CalcStatus.store(status);
    auto dc = gfx::Canvas::Recording({kClient.right, kClient.bottom});
    // The view is filled by position: title, clear, history step selected, preview. A new field in
    // the middle of ProgressView would shift these values.
    gui::panels::PaintProgressPanel(
        *dc, kClient, gui::panels::PanelFont(0), gui::panels::StandardProgressTable(4), core::CalcProgressBlock,
        {gui::panels::StageTitle(4, core::CalcProgressBlock.CalcStage.load()), true, false, nullptr});
    return dc->Calls();
  };
  const auto running = draw(core::kCalcRunning);
  // Whole recordings are compared, so any call that depends on the status word, even a colour,
  // makes the test fail.
  EXPECT_EQ(draw(core::kCalcStopped), running);
  EXPECT_EQ(draw(core::kCalcDone), running);
  EXPECT_EQ(TextAt(running, 14, 14)->text, "Top Pearlescent First Stage ");

  // Terminated in stage 4 of a three-coat run: that stage's title on the panel, in red.
  gui::panels::DrawCalcProgress(panel_, 0);
  bool red = false;
  // Looks for a single pixel of the title colour in the title line, which starts at (14,14) and is
  // 14 high. This does not depend on the shape of the letters.
  for (int x = 14; x < 200 && !red; ++x)
    for (int y = 14; y < 28; ++y) red |= Pixel(x, y) == gfx::RGB(255, 0, 0);
  EXPECT_TRUE(red);

  // Completed: every stage counted out, the worker past its last stage.
  for (int s = 0; s < core::kStageSlotCount; ++s) {
    const auto slot = static_cast<core::StageSlot>(s);
    Stage(slot, 10, 10);
  }
  core::CalcProgressBlock.calculationsDone.store(440);
  // A stage number far past the list falls back to the neutral title, padded to the 28 columns of
  // the three-coat list so that it covers the longer title before it.
  core::CalcProgressBlock.CalcStage.store(99);
  const auto done = draw(core::kCalcDone);
  EXPECT_EQ(TextAt(done, 14, 14)->text, "Calculating.....            ");
  EXPECT_EQ(TextAt(done, 260, 44 * 14)->text, "440/440");
  gui::panels::DrawCalcProgress(panel_, 0);
  // 249 is the last column of a full fill, whose right edge of 250 is exclusive. A bar even one
  // pixel short would show the background there.
  for (int row : {32, 34, 36, 37, 38, 42, 43, 44}) EXPECT_NE(Pixel(249, row * 14 + 2), gfx::RGB(80, 80, 10)) << row;

  // The command window's terminated drawing.
  MidRun(0);
  gui::panels::DrawCommandCalcProgress(panel_, "Terminate Calculation!!");
  // 311 of 440 fills up to x = 215.
  EXPECT_EQ(Pixel(214, 630), gfx::RGB(30, 250, 250));
  // 220 x 311 / 440 = 155.5, cut to 155, puts the exclusive right edge at 60 + 155 = 215. The
  // pixel at 214 is the last filled one and this is the first of the background.
  EXPECT_EQ(Pixel(215, 630), gfx::RGB(30, 30, 150));
  EXPECT_TRUE(driver_.Screenshot(platform::testkit::ScreenshotDir() / "progress_panel_command_terminated.png"));
}

TEST_F(LivePanelTest, CombinationPanelsTakeTheFontOfTheSettingAndClearEveryTime) {
  const std::array<std::int32_t, 6> absorption = {1, 2, -1, -1, -1, -1};
  const std::array<std::int32_t, 3> none = {-1, -1, -1};
  // These functions take no font argument and use the current character set, here 1. The fixture
  // puts the old setting back.
  core::CurrentCharacterSet = 1;
  Whiten();
  gui::panels::DrawCombinationPanel(panel_, absorption, none, none, none, "CONVERT MODE PREPARE STG.", 1, 1);
  EXPECT_EQ(Pixel(400, 100), kBlack);
  bool cyan = false;
  for (int x = 16; x < 120 && !cyan; ++x)
    for (int y = 336; y < 352; ++y) cyan |= Pixel(x, y) == gfx::RGB(0, 230, 230);
  EXPECT_TRUE(cyan);
  EXPECT_TRUE(driver_.Screenshot(platform::testkit::ScreenshotDir() / "progress_panel_combination.png"));

  Whiten();
  std::array<std::int16_t, 15> ids;
  ids.fill(-1);
  // One used slot of layer 0 and class 0. Slot 3 is drawn in row 5, so its grey letters are looked
  // for between y = 80 and 96.
  ids[3] = 4;
  const std::array<std::uint8_t, 15> layers{}, classes{};
  gui::panels::DrawSlotCombinationPanel(panel_, ids, layers, classes, "MANUAL MODE INITIAL STG.", 1, 1);
  EXPECT_EQ(Pixel(400, 100), kBlack);
  bool grey = false;
  for (int x = 16; x < 80 && !grey; ++x)
    for (int y = 80; y < 96; ++y) grey |= Pixel(x, y) == gfx::RGB(200, 200, 200);
  EXPECT_TRUE(grey);

  Whiten();
  // Gets the same white ground as the other two, so the black pixel below proves that this entry
  // clears the panel by itself and does not rely on an earlier drawing.
  gui::panels::DrawManualProgress(panel_, absorption, none, none, none, "MANUAL MODE FINAL STG.", 1, 1);
  EXPECT_EQ(Pixel(400, 100), kBlack);
}

}  // namespace
