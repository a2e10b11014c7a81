// The weighing edition's progress panels: the stage bars, the formula lines and the live block.

#include "app/editions/weighing/wpx_progress.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/data/state/calc_progress.h"
#include "core/data/tables/colorant_tables.h"
#include "gui/panels/tests/recorded_lines.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace app {
namespace {

namespace gfx = platform::gfx;

// Paints into a real image, because where the fill ends can only be read from its pixels. The
// frame runs from x 120 to 250, so a full stage is 130 pixels wide.
TEST(WpxProgressPanel, StageBarsEndAtTheirFrameOrRunPastIt) {
  struct Case {
    int mode, done, total, row_y, right;  // the last filled pixel is right - 1
  };
  // Rows are 14 pixels high in the toner panel and 16 in the correction panel. For 2 done of 1 the
  // correction bar reaches 120 + 130 * 2 = 380, while the toner bar for 9 of 3 is held at 250.
  const Case cases[] = {
      {kWpxProgressToner, 0, 0, 30 * 14 + 5, 250},  // a stage of total 0 is full
      {kWpxProgressToner, 9, 3, 30 * 14 + 5, 250},  // the toner bars stop at the frame
      {kWpxProgressToner, 1, 2, 30 * 14 + 5, 185},  // 120 + trunc(130 / 2)
      {kWpxProgressCorrection, 0, 0, 15 * 16 + 5, 250},
      {kWpxProgressCorrection, 2, 1, 15 * 16 + 5, 380},  // the correction panel's run past it
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode * 1000 + c.done * 10 + c.total);
    core::ClearCalcProgress();
    core::CalcProgressBlock.stageCount[core::AbsorptionLower].done.store(c.done);
    core::CalcProgressBlock.stageCount[core::AbsorptionLower].total.store(c.total);
    gfx::Image image = gfx::Image::Create(425, 631);
    gfx::Canvas dc(image);
    gui::panels::ProgressView view;
    view.title = "t";
    gui::panels::PaintProgressPanel(dc, {0, 0, 425, 631}, gui::panels::PanelFont(0), WpxProgressTable(c.mode, 0, 0),
                                    core::CalcProgressBlock, view);
    // The two neighbouring pixels pin the end exactly: one pixel too many or too few fails one of
    // the checks.
    EXPECT_EQ(image.GetPixel(c.right - 1, c.row_y), gfx::RGB(80, 250, 200));
    EXPECT_NE(image.GetPixel(c.right, c.row_y), gfx::RGB(80, 250, 200));
  }
  core::ClearCalcProgress();
}

// Only the correction panel drops the first three characters of a name, here "A1-"; the padding
// grows by as much, so the amount keeps its column.
TEST(WpxProgressPanel, FormulaLinesCutTheCorrectionNamesAndShowEmptyEntriesAsTwentyDashes) {
  std::snprintf(core::ColorantName[core::kAbsorption][1], sizeof core::ColorantName[0][1], "%s", "A1-RED OXIDE");
  core::ClearCalcProgress();
  // An id of -1 marks an empty entry. Entry 0 is then filled, which leaves entry 1 to show the
  // dashes and 0.000.
  for (auto& id : core::CalcProgressBlock.absorptionIds) id.store(-1);
  core::CalcProgressBlock.absorptionIds[0].store(1);
  core::CalcProgressBlock.absorptionAmounts[0].store(12.5);
  const struct {
    int mode, line_height;
    const char* first;
  } cases[] = {
      {kWpxProgressCorrection, 16, "RED OXIDE                     12.500"},
      {kWpxProgressToner, 14, "A1-RED OXIDE                  12.500"},
      {kWpxProgressSearchCorrection, 14, "A1-RED OXIDE                  12.500"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.mode);
    // A recording canvas keeps the drawing calls, so texts can be checked by position without
    // reading pixels.
    auto dc = gfx::Canvas::Recording({425, 631});
    WpxProgressInput in;
    in.mode = c.mode;
    in.caption = "cap";
    WpxPaintProgress(*dc, {0, 0, 425, 631}, in, core::CalcProgressBlock);
    const gui::testing::Drawing d(dc->Calls());
    // The formula starts two line heights from the top, one entry to a line.
    EXPECT_EQ(d.TextsAt(20, 2 * c.line_height).at(0).text, c.first);
    EXPECT_EQ(d.TextsAt(20, 3 * c.line_height).at(0).text, "--------------------           0.000");
  }
  auto dc = gfx::Canvas::Recording({425, 631});
  WpxProgressInput in;
  in.mode = 3;
  WpxPaintProgress(*dc, {0, 0, 425, 631}, in, core::CalcProgressBlock);
  EXPECT_TRUE(dc->Calls().empty()) << "a fourth progress mode draws nothing";
  core::ClearCalcProgress();
  // The colorant names are global, so the one set here is emptied again for later tests.
  core::ColorantName[core::kAbsorption][1][0] = '\0';
}

// Five geometries are supplied, but only 1 and 3 may appear, each with a difference and two
// curves.
TEST(WpxProgressPanel, TheLiveBlockShowsTheOddGeometriesAndTheirCurvesOnTheTargetsScale) {
  gui::panels::ProgressPreview live;
  live.geometry_count = 5;
  live.band_count = 2;
  for (int g = 0; g < 5; ++g) {
    live.target[g][0] = live.target[g][1] = 0.25;
    live.spectra[g][0] = live.spectra[g][1] = 0.5;  // the target's top, 0.25, sets the scale to 0.5
  }
  // Gives geometry 3 a sloping target: trunc(130 * 0.1 / 0.5) = 26, so its curve ends at y 374,
  // while 0.25 lies at 335 and 0.5 at 270.
  live.target[3][1] = 0.1;
  live.delta_e[1] = 12.0f;
  live.delta_e[3] = 4.0f;
  // An even geometry gets a difference too, so that showing it would raise the count below to
  // three.
  live.delta_e[2] = 7.0f;
  core::ClearCalcProgress();
  for (const int mode : {kWpxProgressToner, kWpxProgressSearchCorrection}) {
    SCOPED_TRACE(mode);
    auto dc = gfx::Canvas::Recording({425, 631});
    WpxProgressInput in;
    in.mode = mode;
    in.caption = "Correction Stage    ";
    in.live = &live;
    WpxPaintProgress(*dc, {0, 0, 425, 631}, in, core::CalcProgressBlock);
    const gui::testing::Drawing d(dc->Calls());
    int shown = 0;
    for (const auto& t : d.texts) shown += t.x == 240 && t.text.rfind("DE*:", 0) == 0 ? 1 : 0;
    EXPECT_EQ(shown, 2) << "geometries 1 and 3 only";
    EXPECT_EQ(d.TextsAt(240, 14 * 19).at(0).text, "DE*:12.00");
    // A difference of 12 is drawn in the reddish colour and one of 4 in the greenish; the limit
    // between them is not pinned here.
    EXPECT_EQ(d.TextsAt(240, 14 * 19).at(0).colour, "RGB(220,120,120)");
    EXPECT_EQ(d.TextsAt(240, 14 * 21).at(0).colour, "RGB(180,220,180)");
    std::vector<std::tuple<int, int, int, int>> target, predicted;
    for (const auto& seg : d.segments) {
      if (seg.pen == "RGB(50,250,10)") target.emplace_back(seg.x0, seg.y0, seg.x1, seg.y1);
      if (seg.pen == "RGB(220,220,0)") predicted.emplace_back(seg.x0, seg.y0, seg.x1, seg.y1);
    }
    // y = 400 - trunc(130 * value / (2 * 0.25)).
    const std::vector<std::tuple<int, int, int, int>> want_target = {{20, 335, 27, 335}, {20, 335, 27, 374}};
    const std::vector<std::tuple<int, int, int, int>> want_predicted = {{20, 270, 27, 270}, {20, 270, 27, 270}};
    EXPECT_EQ(target, want_target);
    EXPECT_EQ(predicted, want_predicted);
    EXPECT_EQ(d.TextsAt(100, 574).empty(), mode == kWpxProgressToner) << "only the search and correction has a caption";
  }
  // With a top of 0 the scale's divisor 2 * top would be 0, so no target curve may be attempted.
  live.target = {};
  auto dc = gfx::Canvas::Recording({425, 631});
  WpxPaintLiveBlock(*dc, live);
  for (const auto& seg : gui::testing::Drawing(dc->Calls()).segments)
    EXPECT_NE(seg.pen, "RGB(50,250,10)") << "a target of zeros gives no curves";
}

}  // namespace
}  // namespace app
