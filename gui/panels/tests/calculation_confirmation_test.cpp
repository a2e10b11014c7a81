// The confirmation before a threaded calculation: its table for each coat type, drawn from the
// progress block, and its answers, run headless.

#include "gui/panels/calculation_confirmation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <regex>
#include <string>
#include <vector>

#include "core/data/state/calc_progress.h"
#include "core/data/work_tables.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"
#include "platform/ui/user_input.h"

namespace gui::panels {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;

// These repeat the expected colours as plain values, so a changed colour in the dialog fails here.
// kHeading belongs to the coat headings alone, which lets a pixel search tell whether a table has
// any.
constexpr gfx::Color kBlack = gfx::RGB(0, 0, 0);
constexpr gfx::Color kGrey = gfx::RGB(95, 95, 95);
constexpr gfx::Color kRed = gfx::RGB(255, 80, 80);
constexpr gfx::Color kCyan = gfx::RGB(80, 255, 255);
constexpr gfx::Color kGreen = gfx::RGB(80, 255, 80);
constexpr gfx::Color kHeading = gfx::RGB(200, 210, 210);
constexpr gfx::Color kYellow = gfx::RGB(255, 255, 80);

// Every count different, so that a count read from the wrong kind, coat, field or stage shows:
// per formula 1 + kind + 4 x coat, must-use 11 + ..., may-use 21 + ...; stage s foresees
// 100 (s + 1) + s combinations.
void FillBlock(int database_hits) {
  // Clearing first leaves nothing from an earlier test in the fields that are not written below.
  // The block is global, and both the direct drawing and the dialog tests are checked against it.
  core::ClearCalcProgress();
  auto& b = core::CalcProgressBlock;
  for (int k = 0; k < 4; ++k) {
    for (int l = 0; l < 2; ++l) {
      // Pearl in the upper coat is k = 2, l = 1, so its three counts are 7, 17 and 27, just as the
      // upper Pearl rows below expect.
      b.combination[k][l] = 1 + k + 4 * l;
      b.essential[k][l] = 11 + k + 4 * l;
      b.selected[k][l] = 21 + k + 4 * l;
    }
  }
  for (int s = 0; s < core::kStageSlotCount; ++s) b.stageCount[s].total = 100 * (s + 1) + s;
  // Has to follow the loop, which gives every stage slot a total and would overwrite the hits.
  b.stageCount[core::DatabaseCheck].total = database_hits;
  b.totalCalculationNumber = 123456;
  b.totalCalculationLoad = 654321;
}

// Equality covers position, text and colour together. The row lists below leave the colour at 0,
// and Expected fills it in before anything is compared.
struct Line {
  int y;
  std::string text;
  gfx::Color colour = 0;
  friend bool operator==(const Line&, const Line&) = default;
};

// Lets a failed comparison print readable rows. The casts make the colour parts print as numbers,
// not as characters.
std::ostream& operator<<(std::ostream& os, const Line& l) {
  return os << l.y << " \"" << l.text << "\" RGB(" << static_cast<int>(gfx::GetRValue(l.colour)) << ","
            << static_cast<int>(gfx::GetGValue(l.colour)) << "," << static_cast<int>(gfx::GetBValue(l.colour)) << ")";
}

// The texts drawn, in order, each with the text colour in force (all at x 25 except the last).
std::vector<Line> DrawnLines(int coat_type, std::vector<std::string>* calls_out = nullptr) {
  auto dc = gfx::Canvas::Recording({440, 400});
  // The recorder keeps each call as text, so a line is seen here even when it starts below the
  // given area: the question is at y 370 and the area ends at 366. Whether it fits the real
  // control is checked on the dialog's pixels further down.
  CMessage2::DrawTable(*dc, {0, 0, 421, 366}, core::CalcProgressBlock, coat_type);
  const std::vector<std::string> calls = dc->Calls();
  if (calls_out) *calls_out = calls;
  // The pattern itself contains a closing bracket followed by a quote, which would end a plain raw
  // string, hence the "re" delimiter.
  const std::regex text_out(R"re(TextOut\((\d+),(\d+),"(.*)"\))re");
  const std::regex colour(R"re(SetTextColor\(RGB\((\d+),(\d+),(\d+)\)\))re");
  std::vector<Line> lines;
  // Holds the last text colour set, as a text call does not carry its own. A text drawn before any
  // colour is set would come out as black and fail against the red title.
  gfx::Color current = 0;
  for (const std::string& call : calls) {
    std::smatch m;
    if (std::regex_match(call, m, colour)) {
      current = gfx::RGB(std::stoi(m[1]), std::stoi(m[2]), std::stoi(m[3]));
    } else if (std::regex_match(call, m, text_out)) {
      const int x = std::stoi(m[1]);
      // The x position is checked on the spot because Line does not keep it; only the question
      // stands apart from the left margin.
      EXPECT_EQ(x, m[3] == "ARE YOU READY?" ? 220 : 25) << call;
      lines.push_back({std::stoi(m[2]), m[3], current});
    }
  }
  return lines;
}

const std::vector<Line> kTitle = {
    {15, "CCM FULL AUTOMATED CALCULATION.", kRed},
    {40, "            Combination Essential  Selected     Total", kCyan},
};
const std::vector<Line> kEnd = {
    {330, "   Total Calculation Number                    123456", kYellow},
    {350, "   Total Calculation Load                      654321", kYellow},
    {370, "ARE YOU READY?", kRed},
};

// Puts the title and the closing lines, which are the same for every coat type, around the given
// rows. Colours are chosen by the ending: "UPPER-COAT" becomes a heading, while "Solid Coat:" with
// its figures stays green, so a new heading must end in "-COAT" too.
std::vector<Line> Expected(const std::vector<Line>& rows) {
  std::vector<Line> all = kTitle;
  for (Line l : rows) {
    l.colour = l.text.ends_with("-COAT") ? kHeading : kGreen;
    all.push_back(l);
  }
  all.insert(all.end(), kEnd.begin(), kEnd.end());
  return all;
}

// Each total names its stage slot: 403 is slot 3 and 302 is slot 2, the preliminary metallic
// stage. The blanks at the end of a row are part of the drawn text and must match as well.
const std::vector<Line> kTwoCoatRows = {
    {60, "Absorption:      1         11         21          100      "},
    {80, "Metallic  :      2         12         22          403 + 302"},
    {100, "Pearl     :      3         13         23          706 + 605"},
    {120, "Flop CAG  :      4         14         24          908      "},
    {140, "FinalMatch:                                      1110      "},
    {160, "VUV       :                                        10      "},
};
// The rows close up when kinds are left out: FinalMatch moves from y 140 in the two-coat table to
// y 80 here.
const std::vector<Line> kSolidRows = {
    {60, "Absorption:      1         11         21          100      "},
    {80, "FinalMatch:                                      1110      "},
    {100, "VUV       :                                        10      "},
};
// The lower coat of a three-coat work is one solid coat; the upper rows have no preliminary stage.
const std::vector<Line> kThreeCoatRows = {
    {60, "LOWER-COAT"},
    {80, "Solid Coat:      1         11         21          100"},
    {110, "UPPER-COAT"},
    {130, "Absorption:      5         15         25          201"},
    {150, "Metallic  :      6         16         26          504"},
    {170, "Pearl     :      7         17         27          807"},
    {190, "Flop CAG  :      8         18         28         1009"},
    {220, "FinalMatch:                                      1110      "},
    {240, "VUV       :                                        10      "},
};
// The upper coat shows just kinds 0 and 3, so its counts jump from 5 to 8. Rows are 20 apart, with
// 30 before a new heading or the final rows.
const std::vector<Line> kCandyRows = {
    {60, "LOWER-COAT"},
    {80, "Absorption:      1         11         21          100"},
    {100, "Metallic  :      2         12         22          403 + 302"},
    {120, "Pearl     :      3         13         23          706 + 605"},
    {140, "Flop CAG  :      4         14         24          908"},
    {170, "UPPER-COAT"},
    {190, "Absorption:      5         15         25          201"},
    {210, "Flop CAG  :      8         18         28         1009"},
    {230, "FinalMatch:                                      1110      "},
    {250, "VUV       :                                        10      "},
};
// The longest table: its last row at y 300 still ends above the totals at 330. The lower
// Absorption and Flop CAG rows end in blanks as in the two-coat table, unlike the same rows of the
// candy table.
const std::vector<Line> kMultiLayerRows = {
    {60, "LOWER-COAT"},
    {80, "Absorption:      1         11         21          100      "},
    {100, "Metallic  :      2         12         22          403 + 302"},
    {120, "Pearl     :      3         13         23          706 + 605"},
    {140, "Flop CAG  :      4         14         24          908      "},
    {170, "UPPER-COAT"},
    {190, "Absorption:      5         15         25          201"},
    {210, "Metallic  :      6         16         26          504"},
    {230, "Pearl     :      7         17         27          807"},
    {250, "Flop CAG  :      8         18         28         1009"},
    {280, "FinalMatch:                                      1110      "},
    {300, "VUV       :                                        10      "},
};

TEST(CalculationConfirmationTable, RowsFollowTheCoatType) {
  FillBlock(10);
  struct Case {
    std::vector<int> coat_types;
    const std::vector<Line>* rows;
  };
  // An empty list still expects the title, the totals and the question, so an unknown coat type
  // must draw those and no rows. It is declared before the cases because they keep its address.
  const std::vector<Line> none;
  const std::vector<Case> cases = {
      {{0, 1, 2}, &kTwoCoatRows},
      {{3}, &kSolidRows},
      {{4, 5, 109}, &kThreeCoatRows},
      {{6, 7}, &kCandyRows},
      {{108}, &kMultiLayerRows},
      // Coat types without a calculation table of their own, the database codes among them.
      {{-1, 8, 50, 107, 110, 200, 203, 205}, &none},
  };
  for (const Case& c : cases) {
    for (int coat_type : c.coat_types) {
      EXPECT_EQ(DrawnLines(coat_type), Expected(*c.rows)) << "coat type " << coat_type;
    }
  }
}

TEST(CalculationConfirmationTable, ShowsTheDatabaseHitsAsTheBlockHoldsThem) {
  // Zero hits must still give a row with a 0 in it, not a missing or blank one. FillBlock runs on
  // each pass, as the hits are the only value that changes between the two.
  for (const auto& [hits, expected] :
       std::vector<std::pair<int, std::string>>{{0, "VUV       :                                         0      "},
                                                {10, "VUV       :                                        10      "}}) {
    const std::string& row = expected;  // clang 14 cannot capture a structured binding
    FillBlock(hits);
    const std::vector<Line> lines = DrawnLines(0);
    EXPECT_TRUE(std::any_of(lines.begin(), lines.end(), [&](const Line& l) { return l.y == 160 && l.text == row; }))
        << hits;
  }
}

TEST(CalculationConfirmationTable, FillsBlackAndDrawsOpaqueInTheFixedFace) {
  FillBlock(3);
  std::vector<std::string> calls;
  DrawnLines(4, &calls);
  const std::vector<std::string> want = {
      "FillRect(0,0,421,366,RGB(0,0,0))",
      "SetBkColor(RGB(0,0,0))",
      "SelectFont(14,0,0,0,400,0,0,0,128,\"MS Gothic\")",
      "TextOut(25,15,\"CCM FULL AUTOMATED CALCULATION.\")",
  };
  // Each search starts where the last one matched, so the calls must appear in this order, though
  // others may stand between them. The fill has to come before the texts or it would cover them.
  auto at = calls.begin();
  for (const std::string& w : want) {
    at = std::find(at, calls.end(), w);
    ASSERT_NE(at, calls.end()) << "missing or out of order: " << w;
  }
  // The texts keep the canvas's default opaque mode, so they stand on the black.
  EXPECT_TRUE(
      std::none_of(calls.begin(), calls.end(), [](const std::string& c) { return c.starts_with("SetBkMode"); }));
}

// Whether any pixel of rectangle `r` (client pixels of the table area) has colour `c`.
bool AnyPixel(testkit::Driver& d, gfx::Rect r, gfx::Color c) {
  // Painting first brings the image up to date with any invalidated area. The control's origin in
  // that image is added to each coordinate, so callers can use the table's own pixels. Without an
  // image the answer is false, which is why a check that a colour is absent needs others that find
  // one.
  d.Paint();
  ui::Point origin;
  const gfx::Image* image = ui::input::BackingImage(d.Control(kCalcConfirmationTableId), &origin);
  if (!image) return false;
  for (int y = r.top; y < r.bottom; ++y) {
    for (int x = r.left; x < r.right; ++x) {
      if (image->GetPixel(origin.x + x, origin.y + y) == c) return true;
    }
  }
  return false;
}

// The table area's pixels, row by row.
std::vector<gfx::Color> TablePixels(testkit::Driver& d) {
  // Pixel (x, y) ends up at index y * width + x, which lets a caller compare a block of whole
  // rows. The result is empty when there is no image, and callers must rule that out before
  // comparing two results.
  d.Paint();
  ui::Point origin;
  const gfx::Image* image = ui::input::BackingImage(d.Control(kCalcConfirmationTableId), &origin);
  const gfx::Rect client = d.Control(kCalcConfirmationTableId).GetClientRect();
  std::vector<gfx::Color> pixels;
  if (!image) return pixels;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) pixels.push_back(image->GetPixel(origin.x + x, origin.y + y));
  }
  return pixels;
}

// CMessage2 is built without arguments in these tests, so the work, its coat type and the counts
// are set up through globals. Work 7 is made a two-coat work here. The previous work number and
// coat type are put back afterwards, while the progress block is left cleared.
class CalculationConfirmationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_work_ = core::CurrentWork;
    core::CurrentWork = 7;
    saved_coat_ = core::WorkTable[7].CoatType;
    core::WorkTable[7].CoatType = 0;
    FillBlock(10);
  }
  void TearDown() override {
    core::WorkTable[7].CoatType = saved_coat_;
    core::CurrentWork = saved_work_;
    core::ClearCalcProgress();
  }
  int saved_work_ = 0;
  int saved_coat_ = 0;
};

TEST_F(CalculationConfirmationTest, ShowsTheTableOnBlackInsideGrey) {
  CMessage2 dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(ui::Window(dlg).GetWindowText(), "CCM Auto Mode Message");
    EXPECT_EQ(d.Text(ui::IDOK), "OK");
    EXPECT_EQ(d.Text(ui::IDCANCEL), "Cancel");
    EXPECT_EQ(d.Pixel(2, 2), kGrey);
    EXPECT_EQ(d.Pixel(kCalcConfirmationTableId, 5, 5), kBlack);
    EXPECT_TRUE(AnyPixel(d, {25, 15, 300, 29}, kRed));
    EXPECT_TRUE(AnyPixel(d, {25, 40, 400, 54}, kCyan));
    EXPECT_TRUE(AnyPixel(d, {25, 80, 400, 94}, kGreen));
    EXPECT_TRUE(AnyPixel(d, {25, 330, 400, 344}, kYellow));
    // The question stands whole inside the table, above its bottom edge.
    const gfx::Rect table = d.Control(kCalcConfirmationTableId).GetClientRect();
    // The question starts at y 370 in a font 14 high, so the control must reach at least 384.
    EXPECT_GE(table.bottom, 370 + 14);
    // Looks at the lower half of the question only: red between y 377 and 384 shows that its
    // letters are not cut off at the bottom.
    EXPECT_TRUE(AnyPixel(d, {220, 377, 400, 384}, kRed));
    // A two-coat work has no coat headings.
    EXPECT_FALSE(AnyPixel(d, {25, 55, 400, 330}, kHeading));
    EXPECT_TRUE(d.Screenshot("calculation_confirmation.png"));
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
}

TEST_F(CalculationConfirmationTest, ControlsAreWhiteOnTheGreyBrush) {
  CMessage2 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (int ctl_color : {ui::CTLCOLOR_STATIC, ui::CTLCOLOR_BTN}) {
      auto dc = gfx::Canvas::Recording();
      // The returned brush paints behind the control, while the two colours set on the canvas
      // apply to its text. All three are checked, since a text background other than the brush's
      // grey would show as a box around the words.
      EXPECT_EQ(dlg.OnCtlColor(*dc, d.Control(ui::IDOK), ctl_color), gfx::Brush::Solid(kGrey));
      const std::vector<std::string> calls = dc->Calls();
      EXPECT_NE(std::find(calls.begin(), calls.end(), "SetTextColor(RGB(255,255,255))"), calls.end());
      EXPECT_NE(std::find(calls.begin(), calls.end(), "SetBkColor(RGB(95,95,95))"), calls.end());
    }
    auto dc = gfx::Canvas::Recording();
    EXPECT_EQ(dlg.OnCtlColor(*dc, dlg, ui::CTLCOLOR_DLG), gfx::Brush::Solid(kGrey));
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(CalculationConfirmationTest, AnswersOkOnlyForOk) {
  struct Case {
    const char* action;
    std::function<void(testkit::Driver&)> act;
    int answer;
  };
  // The close box and Esc must count as Cancel, so that leaving the dialog in any way but OK does
  // not start a calculation.
  const std::vector<Case> cases = {
      {"OK", [](testkit::Driver& d) { d.Click(ui::IDOK); }, ui::IDOK},
      {"Cancel", [](testkit::Driver& d) { d.Click(ui::IDCANCEL); }, ui::IDCANCEL},
      {"close box", [](testkit::Driver& d) { d.CloseBox(); }, ui::IDCANCEL},
      {"Esc", [](testkit::Driver& d) { d.Escape(); }, ui::IDCANCEL},
  };
  for (const Case& c : cases) {
    // A new dialog for each action, so that no answer carries over from the one before.
    CMessage2 dlg;
    EXPECT_EQ(testkit::RunModal(dlg, c.act), c.answer) << c.action;
    // The answer leaves the counts as the set-up wrote them.
    EXPECT_EQ(core::CalcProgressBlock.totalCalculationNumber, 123456) << c.action;
    // Slot 2 was filled with 100 * 3 + 2 = 302, and the selected count below with 21 + 2 + 4 = 27.
    // One value from each group is enough to notice a block that was cleared or refilled.
    EXPECT_EQ(core::CalcProgressBlock.stageCount[core::MetallicPre].total, 302) << c.action;
    EXPECT_EQ(core::CalcProgressBlock.selected[2][1], 27) << c.action;
  }
}

TEST_F(CalculationConfirmationTest, EveryRepaintRedrawsTheBlockAsItIsNow) {
  CMessage2 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const std::vector<gfx::Color> first = TablePixels(d);
    // Two empty pictures would compare equal, so the checks below mean something only when there
    // are pixels.
    ASSERT_FALSE(first.empty());
    // Covered and uncovered: the same figures again.
    ui::Window(dlg).Invalidate();
    EXPECT_EQ(TablePixels(d), first);
    // A block changed behind the dialog shows at the next repaint, in the totals row only.
    core::CalcProgressBlock.totalCalculationNumber = 7;
    ui::Window(dlg).Invalidate();
    const std::vector<gfx::Color> second = TablePixels(d);
    EXPECT_NE(second, first);
    const int width = d.Control(kCalcConfirmationTableId).GetClientRect().right;
    // Compares pixel rows 0 to 319, which hold the title and all table rows and stop short of the
    // changed total at y 330. Rows from 320 down are left out of this comparison.
    EXPECT_TRUE(std::equal(first.begin(), first.begin() + 320 * width, second.begin()));
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
}  // namespace gui::panels
