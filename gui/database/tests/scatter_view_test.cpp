// The coordinate scatter view and its detail pop-ups over three stored hits.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>

#include "core/colour/colour_types.h"
#include "core/data/edition.h"
#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_data_layout.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/scatter_state.h"
#include "core/data/state/scatter_view_state.h"
#include "core/data/tables/language_table.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "gui/common/tests/view_button_pictures.h"
#include "gui/database/coordinate_scatter_view.h"
#include "gui/database/entry_editor.h"
#include "gui/database/scatter_drawing.h"
#include "gui/database/scatter_points.h"
#include "gui/database/scatter_view_core.h"
#include "gui/database/tests/entry_fixture.h"
#include "gui/graphs/view3d_state.h"
#include "platform/fs/fs.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::database {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using ScatterViewTest = testing::StoredEntriesTest;

// A client point inside the drawn chip of plotted point p.
ui::Point ChipPoint(int p) {
  const auto i = static_cast<std::size_t>(p);
  return {static_cast<int>(core::ScatterPlot.x[i]) + 1, static_cast<int>(core::ScatterPlot.y[i]) + 2};
}

TEST_F(ScatterViewTest, OpensOnTheHitsAndRefusesMoreThanTheTableHolds) {
  core::PaletteMode = 1;
  DBDisp2 view;
  testkit::RunModal(view, [&](testkit::Driver& d) {
    EXPECT_EQ(core::ScatterEntryCount, 3);
    EXPECT_EQ(core::ScatterPlot.count, 3);
    for (int e = 0; e < 3; ++e) EXPECT_EQ(core::ScatterEntrySource[static_cast<std::size_t>(e)], e);
    // The trial of entry 0 is set B; its L* is that of the stored step.
    EXPECT_NEAR(core::ScatterPoints[0].b.lab[0][0], Stored(0).step.trialLab[0][0], 0.05);
    EXPECT_EQ(d.Text(scatter_id::kGraphTypeList), "L*-h-C*");
    EXPECT_EQ(d.Text(scatter_id::kScaleX), "X:1.00");
    EXPECT_EQ(core::ScatterZoomX, 0);
    EXPECT_EQ(core::ScatterPlot.drawn, 3);
    EXPECT_TRUE(d.Screenshot("coordinate_scatter_hc.png"));
    // Every graph type draws the three hits (the coloured samples have no valid whiteness);
    // L*-a*-b* takes its own x scales.
    for (int type = 1; type <= 9; ++type) {
      d.Choose(scatter_id::kGraphTypeList, type);
      EXPECT_EQ(core::ScatterGraphType, type);
      EXPECT_EQ(core::ScatterPlot.drawn, type == 5 ? 0 : 3) << type;
      EXPECT_EQ(core::ScatterZoomX, type == 9 ? 3 : 0) << type;
      if (type == 7) {
        EXPECT_TRUE(d.Screenshot("coordinate_scatter_sigsa.png"));
      }
    }
    EXPECT_EQ(d.Text(scatter_id::kScaleX), "X:1.00");
    EXPECT_TRUE(d.Screenshot("coordinate_scatter.png"));
    // The buttons of types 0..6 choose as the list does; their ids lie among the toggles'.
    d.Click(scatter_id::kGraphButtons[5]);
    EXPECT_EQ(core::ScatterGraphType, 5);
    EXPECT_EQ(d.Text(scatter_id::kGraphTypeList), "W-Tw-L*");
    EXPECT_EQ(core::ScatterZoomX, 0);
    const int outline = core::ScatterOutline;
    d.Click(scatter_id::kOutline);
    EXPECT_NE(core::ScatterOutline, outline);
    d.Click(scatter_id::kGraphButtons[0]);
    EXPECT_EQ(core::ScatterGraphType, 0);
    // A magnification: x starts at its beginning again, y and z go to the top of their range
    // whatever their position was; a page step then leaves the offset within 1500.
    core::ScatterOffsetX = 700;
    d.Choose(scatter_id::kScaleX, 4);
    EXPECT_EQ(core::ScatterOffsetX, 0);
    core::ScatterOffsetY = 20;
    d.Choose(scatter_id::kScaleY, 6);  // "Y:2.00", width 500
    EXPECT_EQ(core::ScatterOffsetY, 1500);
    d.Choose(scatter_id::kScaleZ, 9);  // "Z:5.00", width 200
    EXPECT_EQ(core::ScatterOffsetZ, 1800);
    d.Scroll(kBarOffsetZ, ui::SB_PAGEDOWN);
    EXPECT_EQ(core::ScatterOffsetZ, 1500);
    // The x bar scrolls only as far as the scale leaves the hue axis to show: not at all at
    // "X:1.00", half the axis at "X:2.00"; L*-a*-b* has the wider bar.
    d.Choose(scatter_id::kScaleX, 0);
    d.Scroll(kBarOffsetX, ui::SB_BOTTOM);
    EXPECT_LE(core::ScatterOffsetX, 1);
    d.Choose(scatter_id::kScaleX, 3);  // "X:2.00", 180 degrees
    d.Scroll(kBarOffsetX, ui::SB_BOTTOM);
    EXPECT_EQ(core::ScatterOffsetX, 501);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kBarOffsetX).GetScrollPos(), 501);
    d.Choose(scatter_id::kGraphTypeList, 9);
    d.Scroll(kBarOffsetX, ui::SB_BOTTOM);
    EXPECT_EQ(core::ScatterOffsetX, 1001) << "X:1.00 of L*-a*-b*";
    d.Choose(scatter_id::kGraphTypeList, 0);
    EXPECT_EQ(core::ScatterOffsetX, 0);
    // The wheel over the graph moves the perspective one step.
    const int p = view.SettingsPopup()->Positions().p;
    d.Wheel({50, 50}, 120);
    EXPECT_DOUBLE_EQ(core::View3DState.scaleX, graphs::PerspectiveScale(p + 10));
    d.Click(ui::IDCANCEL);
  });

  ::database::DBHitTable.selected[1] = 1;  // only the selected hit is loaded
  DBDisp2 selected;
  testkit::RunModal(selected, [&](testkit::Driver& d) {
    EXPECT_EQ(core::ScatterEntryCount, 1);
    EXPECT_EQ(core::ScatterEntrySource[0], 1);
    d.Click(ui::IDCANCEL);
  });

  // A few selected of a source larger than the table fit.
  ::database::DBHitTable.count = 20001;
  DBDisp2 few;
  testkit::RunModal(few, [&](testkit::Driver& d) {
    EXPECT_EQ(core::ScatterEntryCount, 1);
    d.Click(ui::IDCANCEL);
  });

  ::database::DBHitTable.selected[1] = 0;
  DBDisp2 refused;
  EXPECT_EQ(testkit::RunModal(refused, [](testkit::Driver&) {}), ui::IDCANCEL);
  EXPECT_EQ(prompter_->Texts().back(),
            "Total Data Number is 20001 and bigger than 20000. Please search and select display item again.");
  EXPECT_EQ(core::ScatterEntryCount, 0);
}

TEST_F(ScatterViewTest, APointOpensOnePopupAndASecondClickSaysSo) {
  core::PaletteMode = 1;
  DBDisp2 view;
  testkit::RunModal(view, [&](testkit::Driver& d) {
    ASSERT_GE(core::ScatterPlot.count, 1);
    const int entry = core::ScatterPlot.entry[0];
    d.LeftClickAt(ChipPoint(0));
    ASSERT_EQ(view.Popups().size(), 1u);
    EXPECT_EQ(core::ScatterSelectedEntry, entry);
    EXPECT_FALSE(d.HasCapture());  // a hit opens the pop-up instead of a drag
    d.LeftClickAt(ChipPoint(0));
    EXPECT_EQ(view.Popups().size(), 1u);
    EXPECT_EQ(prompter_->Texts().back(), kDetailAlreadyOpen);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(view.Popups().size(), 0u);
}

TEST_F(ScatterViewTest, DataEditUnderTwoPopupsWritesOnlyItsEntry) {
  DetailPopupList<CDetailInfo> popups;
  ASSERT_TRUE(OpenDetailPopup(popups, *DatabaseHitItem(0)));
  ASSERT_TRUE(OpenDetailPopup(popups, *DatabaseHitItem(1)));
  testkit::OnNextModal([](testkit::Driver& d) {
    d.Click(edit_id::kFinalyPass);
    d.Click(ui::IDOK);
  });
  ASSERT_TRUE(popups.IsOpen(0));
  popups.Find(0)->OnDataEdit();
  EXPECT_EQ(Stored(0).step.status, 3);
  ::database::DBHeader3Record items;
  ::database::UnpackHeader3Record(core::DBHeader3RecordBuffer, items);
  EXPECT_EQ(std::string(items.item16[0]), "H3-0");
  EXPECT_EQ(Stored(1).step.status, 1);
  popups.Clear();
}

TEST_F(ScatterViewTest, TheTargetPointIsRefusedWhileMarkedAndShowsTheTargetOtherwise) {
  core::ScatterTarget.number = 1;
  core::ScatterTarget.spectra[0] = ::database::testing::Sample(0.3, 0.6, 9.0);
  core::ScatterTarget.spectra[1] = ::database::testing::Sample(0.32, 0.6, 9.0);
  core::PaletteMode = 1;
  DBDisp2 view;
  testkit::RunModal(view, [&](testkit::Driver& d) {
    ASSERT_EQ(core::ScatterEntryCount, 4);
    ASSERT_EQ(core::ScatterPlot.target_plot, 3);
    d.LeftClickAt(ChipPoint(3));
    EXPECT_EQ(prompter_->Texts().back(), "Selected Item is Target Color. No Information.");
    EXPECT_EQ(view.Popups().size(), 0u);
    d.Click(scatter_id::kTarget);  // unmarked, the target is an ordinary point
    ASSERT_EQ(core::ScatterPlot.target_plot, -1);
    d.LeftClickAt(ChipPoint(3));
    ASSERT_EQ(view.Popups().size(), 1u);
    const CDetailInfo* popup = view.Popups().Find(3);
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->Item().target);
    EXPECT_EQ(core::ScatterSelectedEntry, 3);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(ScatterViewTest, NonDatabaseItemsOfferNoDataEdit) {
  DetailPopupList<CDetailInfo> popups;
  DetailItem target = *DatabaseHitItem(0);
  target.target = true;
  core::ScatterTarget.number = 1;  // what the view's target entry shows
  core::ScatterTarget.spectra[0] = core::ScatterTarget.spectra[1] = ::database::testing::Sample(0.3, 0.6, 9.0);
  ASSERT_TRUE(OpenDetailPopup(popups, target));
  testkit::Driver d(*popups.Find(0));
  EXPECT_FALSE(d.Enabled(detail_id::kDataEdit));
  EXPECT_FALSE(d.Enabled(ui::IDOK));
  EXPECT_FALSE(d.Enabled(detail_id::kDataExport));
  popups.Find(0)->OnDataEdit();  // refuses without opening the editor
  EXPECT_EQ(Stored(0).step.status, 1);

  DetailPopupList<CDetailInfo> hits;
  ASSERT_TRUE(OpenDetailPopup(hits, *DatabaseHitItem(2)));
  testkit::Driver h(*hits.Find(2));
  EXPECT_TRUE(h.Enabled(detail_id::kDataEdit));
  EXPECT_TRUE(h.Screenshot("detail_info.png"));
  h.Click(ui::IDCANCEL);
  EXPECT_FALSE(hits.IsOpen(2));
}

}  // namespace
}  // namespace gui::database

namespace gui::database {
namespace {

TEST_F(ScatterViewTest, DifferenceViewDrawsItsSettledGraphsAndPicksByChipBox) {
  for (std::size_t g = 0; g < 5; ++g)
    core::WorkTable[core::CurrentWork].TargetSpectra[g] = ::database::testing::Sample(0.15, 0.6, 9.0)[g];
  core::PaletteMode = 1;
  SetReferenceFromCurrentWork();
  DBDisp3 view;
  testkit::RunModal(view, [&](testkit::Driver& d) {
    EXPECT_EQ(core::ScatterEntryCount, 3);
    EXPECT_EQ(core::ScatterGraphType, 0);
    EXPECT_EQ(core::ScatterPointSize, 100);
    EXPECT_TRUE(d.Screenshot("difference_scatter.png"));
    // L*-Flop puts the flop across and L* up; G-Si-Sa Si across, Sa up, G in depth.
    // The types are chosen by the buttons alone; the coordinate view's type list is not there.
    EXPECT_FALSE(view.GetDlgItem(scatter_id::kGraphTypeList));
    const std::size_t prompts = prompter_->Texts().size();
    d.Click(scatter_id::kGraphButtons[2]);
    EXPECT_EQ(core::ScatterGraphType, 2);
    EXPECT_TRUE(d.Screenshot("difference_scatter_lflop.png"));
    d.Click(scatter_id::kGraphButtons[5]);
    EXPECT_EQ(core::ScatterGraphType, 5);
    EXPECT_TRUE(d.Screenshot("difference_scatter_gsisa.png"));
    EXPECT_EQ(prompter_->Texts().size(), prompts);
    EXPECT_FALSE(d.Click(scatter_id::kGraphButtons[4])) << "a*-b* has a hidden button";
    view.GetDlgItem(scatter_id::kGraphButtons[4]).ShowWindow(ui::SW_SHOW);
    d.Click(scatter_id::kGraphButtons[4]);
    EXPECT_EQ(core::ScatterGraphType, 4);
    d.Paint();
    // Seen from above, the outer edges of the central plane are its grey border, where the
    // grid has no line.
    const scatter::Projector pr{view.GetDlgItem(scatter_id::kPicture).GetClientRect(), 3600, 2300};
    for (const auto& at : {std::array<int, 2>{2000, 1500}, std::array<int, 2>{500, 2000}}) {
      double u = 0, v = 0;
      ui::Point px;
      ASSERT_TRUE(pr.Map(at[0], at[1], 1000, u, v) && graphs::ToPixel(u, v, px));
      EXPECT_EQ(d.Pixel(scatter_id::kPicture, px.x, px.y), platform::gfx::RGB(150, 150, 150)) << at[0] << "," << at[1];
    }
    const auto& b = core::ScatterPlot.box[1];
    d.LeftClickAt({static_cast<int>(b[0] + b[1]) / 2, static_cast<int>(b[2] + b[3]) / 2});
    EXPECT_NE(view.Popups().Find(1), nullptr);
    d.Click(ui::IDCANCEL);
  });
  // The trial's a* and Si15 against the reference's.
  EXPECT_NEAR(core::ScatterDifferences[1].texture[core::kTextureSi15],
              core::ScatterPoints[1].b.texture[1] - core::ScatterReference.texture[core::kTextureSi15], 1e-6);
  EXPECT_NEAR(core::ScatterDifferences[0].colour[0][1],
              core::ScatterPoints[0].b.lab[0][1] - core::ScatterReference.colour[0][1], 1e-9);
}

// The difference view's picture in the view's client pixels.
ui::Rect PictureRect(DBDisp3& view) {
  ui::Rect r = view.GetDlgItem(scatter_id::kPicture).GetWindowRect();
  view.ScreenToClient(&r);
  return r;
}

// A release ends only the drag of its own button (and the other one running with it): a left
// release during a magnifying drag leaves it on.
TEST_F(ScatterViewTest, EachButtonsReleaseEndsItsOwnDrag) {
  core::PaletteMode = 1;
  SetReferenceFromCurrentWork();
  DBDisp3 view;
  testkit::RunModal(view, [&](testkit::Driver& d) {
    const ui::Rect r = PictureRect(view);
    const ui::Point corner{r.left + 10, r.top + 10};
    const ui::Point beside{r.right + 2, (r.top + r.bottom) / 2};
    ASSERT_TRUE(d.Mouse(ui::WM_RBUTTONDOWN, corner));
    d.Mouse(ui::WM_LBUTTONUP, beside);
    const double scale = core::View3DState.scaleX;
    d.Mouse(ui::WM_MOUSEMOVE, {corner.x, corner.y + 40});
    EXPECT_NE(core::View3DState.scaleX, scale) << "the magnifying drag goes on";
    d.Mouse(ui::WM_RBUTTONUP, beside);
    const double ended = core::View3DState.scaleX;
    d.Mouse(ui::WM_MOUSEMOVE, {corner.x, corner.y + 80});
    EXPECT_EQ(core::View3DState.scaleX, ended) << "its own release ended it";
    d.Click(ui::IDCANCEL);
  });
}

// Magnified to the bar's end, then turned by a drag and brought nearer by the wheel, the
// difference graph stays inside its picture: the dialog round it keeps its own colour.
TEST_F(ScatterViewTest, DifferenceGraphStaysInsideItsPictureWhenMagnifiedTurnedOrMoved) {
  core::PaletteMode = 1;
  SetReferenceFromCurrentWork();
  DBDisp3 view;
  testkit::RunModal(view, [&](testkit::Driver& d) {
    const ui::Rect r = PictureRect(view);
    const std::array<ui::Point, 3> beside{ui::Point{r.right + 2, (r.top + r.bottom) / 2},
                                          ui::Point{(r.left + r.right) / 2, r.bottom + 2},
                                          ui::Point{r.left + (r.right - r.left) / 4, r.bottom + 3}};
    std::array<platform::gfx::Color, 3> before{};
    for (std::size_t k = 0; k < beside.size(); ++k) before[k] = d.Pixel(beside[k].x, beside[k].y);
    // A corner of the picture, clear of the chips, so the press turns the view.
    const ui::Point corner{r.left + 10, r.top + 10};
    const std::pair<const char*, std::function<void()>> steps[] = {
        {"magnified",
         [&] {
           ASSERT_TRUE(d.Scroll(kBarMagnification, ui::SB_THUMBPOSITION, 400));
           EXPECT_DOUBLE_EQ(core::View3DState.scaleX, 4.0);
         }},
        {"turned",
         [&] {
           const double turn = core::View3DState.turnAngle;
           ASSERT_TRUE(d.Drag(corner, {corner.x + 90, corner.y + 60}, 3));
           EXPECT_NE(core::View3DState.turnAngle, turn);
         }},
        {"moved nearer",
         [&] {
           const double scale = core::View3DState.scaleX;
           ASSERT_TRUE(d.Wheel(corner, 120));
           EXPECT_NE(core::View3DState.scaleX, scale);
         }},
    };
    for (const auto& [what, step] : steps) {
      step();
      d.Paint();
      for (std::size_t k = 0; k < beside.size(); ++k)
        EXPECT_EQ(d.Pixel(beside[k].x, beside[k].y), before[k]) << what << " " << beside[k].x << "," << beside[k].y;
    }
    d.Click(ui::IDCANCEL);
  });
}

// A double click over the graph brings the settings pop-up over the view's top-left corner;
// the coordinate view's pop-up then shows the view's angles and magnification. Off the graph,
// or with no source, nothing is shown.
TEST_F(ScatterViewTest, DoubleClickBringsThePopupToTheViewsCorner) {
  core::PaletteMode = 1;
  DBDisp2 view;
  testkit::RunModal(view, [&](testkit::Driver& d) {
    graphs::C3DSettingDialog* popup = view.SettingsPopup();
    ASSERT_NE(popup, nullptr);
    core::ScatterSelectedEntry = 2;
    ui::Rect picture = view.GetDlgItem(scatter_id::kPicture).GetWindowRect();
    view.ScreenToClient(&picture);
    d.DoubleClickAt({picture.right + 4, picture.top + 10});  // beside the graph
    EXPECT_FALSE(popup->IsWindowVisible());
    EXPECT_EQ(core::ScatterSelectedEntry, -1);
    core::View3DState.turnAngle = -30.5;
    core::View3DState.scaleX = 1.234;
    d.DoubleClickAt({10, 10});
    EXPECT_TRUE(popup->IsWindowVisible());
    const ui::Rect own = view.GetWindowRect(), at = popup->GetWindowRect();
    EXPECT_EQ(at.left, own.left);
    EXPECT_EQ(at.top, own.top);
    EXPECT_EQ(popup->GetDlgItemText(graphs::kView3DEditHorizontal), "374");
    EXPECT_EQ(popup->GetDlgItemText(graphs::kView3DEditMagnification), "123");
    EXPECT_EQ(popup->GetDlgItemText(graphs::kView3DEditPerspective), "200");
    d.Click(ui::IDCANCEL);
  });
}

// The coordinate view's presets set the view and the window's own bars; the settings pop-up
// keeps its bars and edits as they were.
TEST_F(ScatterViewTest, CoordinatePresetsMoveTheWindowsBarsButNotThePopups) {
  core::PaletteMode = 1;
  DBDisp2 view;
  testkit::RunModal(view, [&](testkit::Driver& d) {
    graphs::C3DSettingDialog* popup = view.SettingsPopup();
    ASSERT_NE(popup, nullptr);
    const graphs::ViewBarPositions before = popup->Positions();
    const std::string edit_before = popup->GetDlgItemText(graphs::kView3DEditHorizontal);
    struct Case {
      int button;
      double turn, tilt;
      int bar_turn, bar_tilt;
    };
    // The presets are picture buttons showing their released pictures.
    gui::testing::ExpectViewButtonPictures(d, scatter_id::kTri, scatter_id::kAb, scatter_id::kLa, scatter_id::kLb);
    const Case cases[] = {{scatter_id::kAb, 0, 90, 405, 450},
                          {scatter_id::kLa, 0, 0, 405, 360},
                          {scatter_id::kLb, -90, 0, 315, 360},
                          {scatter_id::kTri, -50, 6, 360, 360}};
    for (const Case& c : cases) {
      d.Click(c.button);
      const core::View3DStateRecord& v = core::View3DState;
      EXPECT_EQ(v.turnAngle, c.turn) << c.button;
      EXPECT_EQ(v.tiltAngle, c.tilt) << c.button;
      EXPECT_EQ(v.viewerDistance, 6000) << c.button;
      EXPECT_DOUBLE_EQ(v.scaleY, 0.7) << c.button;
      EXPECT_EQ(v.offsetX, -1800) << c.button;
      EXPECT_EQ(d.Get<ui::ScrollBar>(kBarTurn).GetScrollPos(), c.bar_turn) << c.button;
      EXPECT_EQ(d.Get<ui::ScrollBar>(kBarTilt).GetScrollPos(), c.bar_tilt) << c.button;
      const graphs::ViewBarPositions now = popup->Positions();
      EXPECT_EQ(now.h, before.h) << c.button;
      EXPECT_EQ(now.v, before.v) << c.button;
      EXPECT_EQ(now.m, before.m) << c.button;
      EXPECT_EQ(popup->GetDlgItemText(graphs::kView3DEditHorizontal), edit_before) << c.button;
    }
    d.Click(ui::IDCANCEL);
  });
}

// The difference view's presets look at the centre of its cube, the reference colour, from
// their own directions, and move the window's bars to match.
TEST_F(ScatterViewTest, DifferencePresetsCentreTheReferenceAndSetTheirBars) {
  core::PaletteMode = 1;
  SetReferenceFromCurrentWork();
  DBDisp3 view;
  testkit::RunModal(view, [&](testkit::Driver& d) {
    struct Case {
      int button;
      double turn, tilt;
      int bar_turn, bar_tilt;
    };
    // The presets are picture buttons showing their released pictures.
    gui::testing::ExpectViewButtonPictures(d, scatter_id::kTri, scatter_id::kAb, scatter_id::kLa, scatter_id::kLb);
    const Case cases[] = {{scatter_id::kAb, 90, 90, 495, 450},
                          {scatter_id::kLa, 90, 0, 495, 360},
                          {scatter_id::kLb, 0, 0, 405, 360},
                          {scatter_id::kTri, -45, 15, 360, 375}};
    const ui::Rect r = view.GetDlgItem(scatter_id::kPicture).GetClientRect();
    const scatter::Projector pr{r, 3600, 2300};
    for (const Case& c : cases) {
      d.Click(c.button);
      const core::View3DStateRecord& v = core::View3DState;
      EXPECT_EQ(v.turnAngle, c.turn) << c.button;
      EXPECT_EQ(v.tiltAngle, c.tilt) << c.button;
      EXPECT_EQ(v.viewerDistance, 5000) << c.button;
      EXPECT_DOUBLE_EQ(v.scaleX, 0.88) << c.button;
      EXPECT_EQ(d.Get<ui::ScrollBar>(kBarTurn).GetScrollPos(), c.bar_turn) << c.button;
      EXPECT_EQ(d.Get<ui::ScrollBar>(kBarTilt).GetScrollPos(), c.bar_tilt) << c.button;
      EXPECT_EQ(d.Get<ui::ScrollBar>(kBarMagnification).GetScrollPos(), 88) << c.button;
      double u = 0, w = 0;
      ASSERT_TRUE(pr.Map(1000, 1000, 1000, u, w));
      EXPECT_NEAR(u, (r.right - r.left) / 2.0, 1.0) << c.button;
      EXPECT_NEAR(w, (r.bottom - r.top) / 2.0, 1.0) << c.button;
    }
    d.Click(ui::IDCANCEL);
  });
}

// The difference view opens with its toggles off, frames its opener's choice in light red,
// centres the texture graphs on the points when the target has no texture values, and refuses
// an empty source.
// "ALL" geometries multiply the coordinate view's points, so there it is refused above the
// table's room; the difference view plots one point per entry and takes it.
TEST_F(ScatterViewTest, AllGeometriesAreRefusedOnlyWhereTheyMultiplyThePoints) {
  core::PaletteMode = 1;
  const auto choose_all = [&](ScatterView& view) {
    int shown = -1;
    std::size_t prompts = 0;
    testkit::RunModal(view, [&](testkit::Driver& d) {
      const int geometries = std::clamp(static_cast<int>(core::MeasureConditions.GeometryCount), 0, 10);
      ASSERT_GT(geometries, 0);
      const int loaded = core::ScatterEntryCount;
      core::ScatterEntryCount = 20000 / geometries + 1;
      prompts = prompter_->Texts().size();
      d.Choose(scatter_id::kGeometryList, geometries);
      shown = core::ScatterAngleIndex == geometries ? 1 : 0;
      prompts = prompter_->Texts().size() - prompts;
      core::ScatterEntryCount = loaded;
      d.Click(ui::IDCANCEL);
    });
    return std::make_pair(shown, prompts);
  };
  DBDisp2 coordinate;
  const auto refused = choose_all(coordinate);
  EXPECT_EQ(refused.first, 0);
  EXPECT_EQ(refused.second, 1u);
  EXPECT_EQ(prompter_->Texts().back().rfind("This function support less ", 0), 0u);
  for (std::size_t g = 0; g < 5; ++g)
    core::WorkTable[core::CurrentWork].TargetSpectra[g] = ::database::testing::Sample(0.15, 0.6, 9.0)[g];
  SetReferenceFromCurrentWork();
  DBDisp3 difference;
  const auto taken = choose_all(difference);
  EXPECT_EQ(taken.first, 1);
  EXPECT_EQ(taken.second, 0u);
}

// L*-a*-b*'s presets show the view larger; the magnification bar stands at that scale, so
// its next step goes on from the view as shown.
TEST_F(ScatterViewTest, LabPresetsPutTheMagnificationBarAtTheirScale) {
  core::PaletteMode = 1;
  DBDisp2 view;
  testkit::RunModal(view, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Get<ui::ScrollBar>(kBarMagnification).GetScrollPos(), 70);
    d.Choose(scatter_id::kGraphTypeList, 9);
    EXPECT_DOUBLE_EQ(core::View3DState.scaleX, 0.85);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kBarMagnification).GetScrollPos(), 85);
    d.Click(scatter_id::kAb);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kBarMagnification).GetScrollPos(), 85);
    d.Scroll(kBarMagnification, ui::SB_LINEDOWN);
    EXPECT_DOUBLE_EQ(core::View3DState.scaleX, 0.86);
    d.Choose(scatter_id::kGraphTypeList, 0);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kBarMagnification).GetScrollPos(), 70);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(ScatterViewTest, DifferenceViewMarksTheChosenItemAndCentresOnTheTexturesItHas) {
  const float sg[3] = {2, 4, 9}, g[3] = {1, 3, 5};
  for (int i = 0; i < 3; ++i) {
    ::database::testing::StepSpec s;
    s.status = 1;
    s.spectra = ::database::testing::Sample(0.1 + 0.05 * i, 0.6, 8.0 + i);
    s.texture[0] = sg[i];
    s.texture[9] = g[i];
    ::database::testing::PutEntry(i, {"P", "C", "N" + std::to_string(i)}, {s});
  }
  for (std::size_t k = 0; k < 5; ++k)
    core::WorkTable[core::CurrentWork].TargetSpectra[k] = ::database::testing::Sample(0.15, 0.6, 9.0)[k];
  std::fill(std::begin(core::WorkTable[core::CurrentWork].TextureValues),
            std::end(core::WorkTable[core::CurrentWork].TextureValues), 0.0f);
  core::ScatterScaleLabels = core::ScatterShowTarget = core::ScatterInRangeOnly = 1;
  core::ScatterOutline = 0;
  core::SampleImageWidth = 640, core::SampleImageHeight = 480;  // an image the viewer showed before
  DBDisp3 view;
  core::PaletteMode = 1;
  SetReferenceFromCurrentWork();
  core::ScatterMarkedEntry = 1;
  testkit::RunModal(view, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(scatter_id::kScale), "Number");
    EXPECT_EQ(core::ScatterScaleLabels, 0);
    EXPECT_EQ(core::ScatterShowTarget, 0);
    EXPECT_EQ(core::ScatterInRangeOnly, 0);
    EXPECT_EQ(core::SampleImageWidth, 0);
    EXPECT_EQ(core::SampleImageHeight, 0);
    EXPECT_FLOAT_EQ(core::ScatterReference.texture[core::kTextureSg15], 5.5f);
    EXPECT_FLOAT_EQ(core::ScatterReference.texture[core::kTextureG], 3.0f);
    EXPECT_FLOAT_EQ(core::ScatterDifferences[0].texture[core::kTextureSg15], -3.5f);
    EXPECT_FLOAT_EQ(core::ScatterDifferences[2].texture[core::kTextureG], 2.0f);
    view.GetDlgItem(scatter_id::kGraphButtons[4]).ShowWindow(ui::SW_SHOW);
    d.Click(scatter_id::kGraphButtons[4]);  // a*-b*, seen from above
    d.Paint();
    const auto& b = core::ScatterPlot.box[1];
    // The left edge of the chip's frame.
    EXPECT_EQ(d.Pixel(scatter_id::kPicture, static_cast<int>(b[0]) + 1, static_cast<int>(b[2]) + 3),
              platform::gfx::RGB(255, 100, 100));
    d.Click(ui::IDCANCEL);
  });
  core::ScatterMarkedEntry = -1;

  ::database::DBHitTable.count = 0;
  DBDisp3 empty;
  EXPECT_EQ(testkit::RunModal(empty, [](testkit::Driver&) {}), ui::IDCANCEL);
  EXPECT_EQ(prompter_->Texts().back(), "Display Data Number is Zero....");
}

// The difference view paints its background in the tablet editions' own colour, dark grey in any
// other edition; the coordinate view stays dark grey in every edition.
TEST_F(ScatterViewTest, DifferenceBackgroundFollowsTheTabletColours) {
  core::PaletteMode = 1;
  const std::int32_t saved = core::EditionCode, saved_language = core::CurrentLanguage;
  core::CurrentLanguage = core::kLanguageJapanese;
  struct Case {
    std::int32_t edition;
    platform::gfx::Color difference, button;
    const char* number;  // the "Number" toggle's caption
  };
  // Its own buttons take the edition's button face; the touch edition names three of them in
  // its language.
  for (const Case& c : {Case{8, platform::gfx::RGB(105, 105, 105), platform::gfx::RGB(240, 240, 240), "ナンバー"},
                        Case{10, platform::gfx::RGB(233, 239, 244), platform::gfx::RGB(77, 124, 168), "Number"},
                        Case{5, platform::gfx::RGB(85, 85, 85), platform::gfx::RGB(240, 240, 240), "Number"}}) {
    core::EditionCode = c.edition;
    DBDisp3 difference;
    testkit::RunModal(difference, [&](testkit::Driver& d) {
      const ui::Rect r = difference.GetClientRect();
      EXPECT_EQ(d.Pixel(r.right - 2, r.bottom - 2), c.difference) << c.edition;
      EXPECT_EQ(d.Text(scatter_id::kScale), c.number) << c.edition;
      for (int id : {static_cast<int>(ui::IDCANCEL), scatter_id::kOutline, scatter_id::kGraphButtons[0]}) {
        EXPECT_EQ(d.Pixel(id, 3, 3), c.button) << c.edition << " " << id;
      }
      d.Click(ui::IDCANCEL);
    });
    DBDisp2 coordinate;
    testkit::RunModal(coordinate, [&](testkit::Driver& d) {
      const ui::Rect r = coordinate.GetClientRect();
      EXPECT_EQ(d.Pixel(r.right - 2, r.bottom - 2), platform::gfx::RGB(85, 85, 85)) << c.edition;
      d.Click(ui::IDCANCEL);
    });
  }
  core::EditionCode = saved;
  core::CurrentLanguage = saved_language;
}

// Edition 8 names the difference view's buttons in English, Japanese and Chinese; under another
// language they keep the template's captions.
TEST_F(ScatterViewTest, DifferenceCaptionsSpeakTheEditionsThreeLanguages) {
  const std::int32_t saved = core::EditionCode, saved_language = core::CurrentLanguage;
  core::EditionCode = 8;
  const struct {
    int language;
    const char *outline, *back;
  } cases[] = {{core::kLanguageEnglish, "Outline", "Return"},
               {core::kLanguageChinese, "辺縁物作", "返回"},
               {core::kLanguageKorean, "Out Line", "Return"}};
  for (const auto& c : cases) {
    core::CurrentLanguage = c.language;
    DBDisp3 difference;
    testkit::RunModal(difference, [&](testkit::Driver& d) {
      EXPECT_EQ(d.Text(scatter_id::kOutline), c.outline) << c.language;
      EXPECT_EQ(d.Text(ui::IDCANCEL), c.back) << c.language;
      d.Click(ui::IDCANCEL);
    });
  }
  core::EditionCode = saved;
  core::CurrentLanguage = saved_language;
}

}  // namespace
}  // namespace gui::database

namespace gui::database {
namespace {

// "Mem." stores the view in the settings file, "RPD" brings it back within range, and
// "SCR. Shot" writes the picture (or says it could not).
TEST_F(ScatterViewTest, StoredViewAndScreenShot) {
  core::PaletteMode = 1;
  DBDisp2 view;
  testkit::RunModal(view, [&](testkit::Driver& d) {
    core::View3DState.turnAngle = -30;
    core::ScatterPointSize = 40;
    d.Click(scatter_id::kMemory);
    EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{"Position Data was Stored."});
    core::View3DState.turnAngle = 10;
    core::ScatterPointSize = 5;
    core::SettingsBlock.StoredGraphPosition[1] = 99;  // an index the file should not hold
    d.Click(scatter_id::kRecall);
    EXPECT_EQ(core::View3DState.turnAngle, -30);
    EXPECT_EQ(core::ScatterPointSize, 40);
    EXPECT_EQ(core::ScatterZoomX, 9);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kBarTurn).GetScrollPos(), 375);
    d.Click(scatter_id::kScreenShot);  // no Bmp folder yet
    EXPECT_EQ(prompter_->Texts().back(), "The screen shot could not be written.");
    std::filesystem::create_directories(Host(core::DataFolder + "\\Bmp"));
    d.Click(scatter_id::kScreenShot);
    EXPECT_EQ(prompter_->Texts().back(), "Output Completed.");
    d.Click(ui::IDCANCEL);
  });
  EXPECT_FALSE(platform::fs::FindFiles(core::DataFolder + "\\Bmp\\SC*.bmp").empty());
  // The turn angle is the ninth stored double, at 0x32818 + 64 of the settings file.
  const std::vector<std::uint8_t> stored = Bytes(core::DataFolder + "\\WorkData\\OCdata.dat");
  ASSERT_GE(stored.size(), 0x32818u + 72);
  double turn = 0;
  std::memcpy(&turn, stored.data() + 0x32818 + 64, sizeof turn);
  EXPECT_EQ(turn, -30);
}

// The screen shot is named by the low 32 bits of the time, read as a signed number.
TEST_F(ScatterViewTest, ScreenShotNamesCarryTheLowThirtyTwoBitsOfTheTimeSigned) {
  ClearScatterPoints();  // an empty graph: only the file's name matters here
  std::filesystem::create_directories(Host(core::DataFolder + "\\Bmp"));
  const struct {
    long long seconds;
    const char* name;
  } cases[] = {{1798000000LL, "SC1798000000.bmp"}, {0x80000005LL, "SC-2147483643.bmp"}, {(1LL << 32) + 7, "SC7.bmp"}};
  for (const auto& c : cases) {
    ASSERT_TRUE(SaveScatterScreenShot(&DrawDifferenceScatter, {40, 30}, c.seconds)) << c.name;
    EXPECT_TRUE(std::filesystem::exists(Host(core::DataFolder + "\\Bmp\\" + c.name))) << c.name;
  }
}

}  // namespace
}  // namespace gui::database

namespace gui::database {
namespace {

std::size_t view_popups(testkit::Driver& d) { return static_cast<ScatterView&>(d.dialog()).Popups().size(); }

// The measured-data list's selected records, each with equal colour sets, and the work's
// target as the last entry: its chip is framed, and a click on it tells rather than pops up.
// "RPD" in the difference view: each offset is held within the range its recalled scale
// leaves, and its bar follows.
TEST_F(ScatterViewTest, DifferenceRecallKeepsTheOffsetsTheRecalledScalesAllow) {
  core::PaletteMode = 1;
  SetReferenceFromCurrentWork();
  auto& stored = core::SettingsBlock.StoredGraphPosition;
  const std::int32_t position[7] = {100, 9, 3, 3, 1500, 500, 500};  // "X:5.00" leaves 0..1800
  std::copy(std::begin(position), std::end(position), stored);
  DBDisp3 view;
  testkit::RunModal(view, [&](testkit::Driver& d) {
    ASSERT_EQ(core::ScatterZoomX, 3);  // the view opens at "X:1.00" (0..1000)
    const auto page = [&](int bar) {
      ui::ScrollInfo info;
      d.Get<ui::ScrollBar>(bar).GetScrollInfo(&info, ui::SIF_ALL);
      return std::make_pair(static_cast<int>(info.nPage), info.nMax);
    };
    EXPECT_EQ(page(kBarOffsetX), std::make_pair(1000, 2000));
    d.Click(scatter_id::kRecall);
    EXPECT_EQ(core::ScatterZoomX, 9);
    EXPECT_EQ(core::ScatterOffsetX, 1500);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kBarOffsetX).GetScrollPos(), 1500);
    EXPECT_EQ(page(kBarOffsetX), std::make_pair(200, 2000));
    // A new scale keeps the window's centre and gives the bar its share as the page.
    d.Choose(scatter_id::kScaleY, 6);  // "Y:2.00", width 500, from 500 at width 1000
    EXPECT_EQ(core::ScatterOffsetY, 750);
    EXPECT_EQ(d.Get<ui::ScrollBar>(kBarOffsetY).GetScrollPos(), 750);
    EXPECT_EQ(page(kBarOffsetY), std::make_pair(500, 2000));
    d.Scroll(kBarOffsetY, ui::SB_BOTTOM);
    EXPECT_EQ(core::ScatterOffsetY, 1500);
    d.Click(ui::IDCANCEL);
  });
  std::fill(std::begin(stored), std::end(stored), 0);
}

TEST_F(ScatterViewTest, MeasuredListRecordsWithTheWorksTarget) {
  namespace codec = core::measure_codec;
  const std::string set = "C:\\m\\Lot.mdat";
  platform::text::CopyToField(set, core::SettingsBlock.MeasureDataSetPath);
  std::vector<std::uint8_t> bytes(3 * codec::set::kSize);
  for (int i = 0; i < 3; ++i) {
    auto r = std::make_unique<codec::MeasureSetRecord>();
    r->id = "S" + std::to_string(i + 1);
    const auto spectra = ::database::testing::Sample(0.1 + 0.2 * i, 0.5, 5.0 + 3 * i);
    for (int g = 0; g < 5; ++g)
      for (int b = 0; b < 31; ++b) r->spectra[g][b] = static_cast<float>(spectra[g][b]);
    r->texture[core::kTextureSi15] = 2.0f + i, r->texture[core::kTextureSa15] = 7.0f;
    codec::Pack(*r, std::span(bytes).subspan(static_cast<std::size_t>(i) * codec::set::kSize, codec::set::kSize));
  }
  std::filesystem::create_directories(Host("C:\\m"));
  ASSERT_TRUE(platform::fs::WriteFileAtomically(set, bytes));
  core::ClearMarks(core::MeasureSetMarks);
  core::MeasureSetMarks[1] = core::kMarkSelected;
  core::MeasureSetMarks[2] = core::kMarkSelectedHit;
  for (std::size_t g = 0; g < 5; ++g)
    core::WorkTable[core::CurrentWork].TargetSpectra[g] = ::database::testing::Sample(0.7, 0.4, 2.0)[g];

  testkit::OnNextModal([&](testkit::Driver& d) {
    ASSERT_EQ(core::ScatterEntryCount, 3);
    EXPECT_EQ(core::ScatterEntrySource[0], 1);
    EXPECT_EQ(core::ScatterEntrySource[1], 2);
    EXPECT_EQ(core::ScatterEntrySource[2], 3);  // the target: one past the source's items
    EXPECT_STREQ(core::ScatterPoints[0].name, "S2");
    EXPECT_EQ(core::ScatterPoints[0].a.lab[2][0], core::ScatterPoints[0].b.lab[2][0]);
    EXPECT_EQ(core::ScatterPoints[1].b.texture[1], 4.0f);  // Si15 of record 3
    EXPECT_EQ(core::ScatterPoints[1].b.texture[2], 7.0f);  // Sa15
    d.Paint();
    ASSERT_EQ(core::ScatterPlot.target_plot, 2);
    EXPECT_TRUE(d.Screenshot("coordinate_scatter_measured.png"));
    d.LeftClickAt(ChipPoint(2));
    EXPECT_EQ(prompter_->Texts().back(), "Selected Item is Target Color. No Information.");
    EXPECT_EQ(view_popups(d), 0u);
    d.LeftClickAt(ChipPoint(0));
    EXPECT_EQ(view_popups(d), 1u);
    d.Click(scatter_id::kTarget);  // "Target" off: no frame, no target plot
    EXPECT_EQ(core::ScatterPlot.target_plot, -1);
    d.Click(ui::IDCANCEL);
  });
  RunColourCoordinate3d(kSourceMeasuredList);

  // A search hit that is not selected is shown as a selected record is.
  core::ClearMarks(core::MeasureSetMarks);
  core::MeasureSetMarks[0] = core::kMarkHit;
  testkit::OnNextModal([&](testkit::Driver& d) {
    ASSERT_EQ(core::ScatterEntryCount, 2);
    EXPECT_EQ(core::ScatterEntrySource[0], 0);
    EXPECT_STREQ(core::ScatterPoints[0].name, "S1");
    d.Click(ui::IDCANCEL);
  });
  RunColourCoordinate3d(kSourceMeasuredList);

  // A mode without items of its own opens on the target alone.
  core::PaletteMode = 0;
  testkit::OnNextModal([&](testkit::Driver& d) {
    EXPECT_EQ(core::ScatterEntryCount, 1);
    EXPECT_TRUE(core::ScatterTargetAppended);
    d.Click(ui::IDCANCEL);
  });
  RunColourCoordinateView();
  EXPECT_EQ(testkit::PendingModalScripts(), 0u);
}

// A record of the measure-and-formulation file is named by its first header text.
TEST_F(ScatterViewTest, MeasureFileRecordsAreNamedByTheirFirstHeaderText) {
  namespace codec = core::measure_codec;
  namespace off = core::measure_data_layout;
  const std::string file = "C:\\m\\Pairs.mdat";
  platform::text::CopyToField(file, core::SettingsBlock.MeasureDataFilePath);
  std::vector<std::uint8_t> bytes(41200, 0);
  codec::PutText("PAIR-1", bytes, off::kName, 64);
  codec::PutText("Lot 7 blue", bytes, off::kHeaderTexts[0], 64);
  const float r = 0.3f;
  for (int k = 0; k < 5 * 31; ++k) {
    std::memcpy(bytes.data() + off::kTargetSpectra + 4 * k, &r, 4);
    std::memcpy(bytes.data() + off::kTrialSpectra + 4 * k, &r, 4);
  }
  std::filesystem::create_directories(Host("C:\\m"));
  ASSERT_TRUE(platform::fs::WriteFileAtomically(file, bytes));
  ASSERT_EQ(core::AccessMeasureDataFile(core::kMeasureDataCount, 0), 0);
  core::ClearMarks(core::MatchFileMarks);
  core::MatchFileMarks[0] = core::kMarkSelected;
  core::PaletteMode = kSourceMeasureFile;
  ASSERT_FALSE(LoadScatterDifferences().refusal);
  ASSERT_GE(core::ScatterEntryCount, 1);
  EXPECT_STREQ(core::ScatterPoints[0].name, "Lot 7 blue");
}

// The difference view keeps the number of items of its source, and the differences of all ten
// texture values; a reference without Sg, Sa and Si at 15 degrees takes the middle of the shown
// points' range of each of them, one with them keeps its own.
TEST_F(ScatterViewTest, DifferencesKeepTheSourceCountAndAllTenTextureValues) {
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  core::ClearWorkSlot(work);
  for (auto& sp : core::WorkTable[work].TargetSpectra) sp.fill(0.4);
  auto& hits = ::database::DBHitTable;
  hits = {};
  for (int k = 0; k < 3; ++k) {
    for (auto& sp : core::HistoryTable[k].TrialSpectra) sp.fill(0.4);
    float* t = core::HistoryTable[k].TextureValues;
    std::fill(t, t + 10, 0.0f);
    t[core::kTextureSg45] = 10.0f + 4 * k, t[core::kTextureSa75] = 20.0f - 3 * k;
    hits.selected[k] = k != 1;
  }
  hits.count = 3;
  core::PaletteMode = kSourceHistory;
  SetReferenceFromCurrentWork();
  ASSERT_FALSE(LoadScatterDifferences().refusal);
  EXPECT_EQ(core::ScatterDataCount, 3);
  ASSERT_EQ(core::ScatterEntryCount, 2);
  EXPECT_FLOAT_EQ(core::ScatterReference.texture[core::kTextureSg45], 14.0f);
  EXPECT_FLOAT_EQ(core::ScatterReference.texture[core::kTextureSa75], 17.0f);
  EXPECT_FLOAT_EQ(core::ScatterDifferences[0].texture[core::kTextureSg45], -4.0f);
  EXPECT_FLOAT_EQ(core::ScatterDifferences[1].texture[core::kTextureSa75], -3.0f);

  core::WorkTable[work].TextureValues[core::kTextureSg15] = 1.0f;
  core::WorkTable[work].TextureValues[core::kTextureSg45] = 5.0f;
  SetReferenceFromCurrentWork();
  ASSERT_FALSE(LoadScatterDifferences().refusal);
  EXPECT_FLOAT_EQ(core::ScatterReference.texture[core::kTextureSg45], 5.0f);
  EXPECT_FLOAT_EQ(core::ScatterDifferences[1].texture[core::kTextureSg45], 13.0f);
  for (auto& h : core::HistoryTable) std::fill(h.TextureValues, h.TextureValues + 10, 0.0f);
}

TEST_F(ScatterViewTest, HistoryStepsAndCandidatesComeFromTheCurrentWork) {
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  core::ClearWorkSlot(work);
  for (auto& sp : core::WorkTable[work].TargetSpectra) sp.fill(0.4);
  SetReferenceFromCurrentWork();
  auto& hits = ::database::DBHitTable;
  hits = {};
  for (int k = 0; k < 3; ++k) {
    for (auto& sp : core::HistoryTable[k].TrialSpectra) sp.fill(0.4 + 0.05 * k);
    for (auto& sp : core::OutputTable[k].PredictedSpectra) sp.fill(0.3);
    hits.selected[k] = k != 1;  // step 1 left out
  }
  hits.count = 3;
  core::PaletteMode = kSourceHistory;
  ASSERT_FALSE(LoadScatterDifferences().refusal);
  ASSERT_EQ(core::ScatterEntryCount, 2);
  EXPECT_EQ(core::ScatterEntrySource[1], 2);
  EXPECT_NEAR(core::ScatterDifferences[0].colour[0][0], 0, 1e-4)
      << "step 0 lies on the target (L* kept in single precision)";
  EXPECT_GT(core::ScatterDifferences[1].colour[0][0], 5) << "step 2 is lighter";
  core::PaletteMode = kSourceOutputs;
  DBDisp3 view;  // the view itself opens on the candidates
  testkit::RunModal(view, [&](testkit::Driver& d) {
    EXPECT_EQ(core::ScatterEntryCount, 2);
    EXPECT_LT(core::ScatterDifferences[0].colour[0][0], -5) << "the candidates are darker";
    EXPECT_TRUE(d.Screenshot("difference_scatter_candidates.png"));
    // Its own graph-type buttons: "L*-Flop" picks type 2; "Sg-G" and "a*-b*" are hidden.
    d.Click(scatter_id::kGraphButtons[2]);
    EXPECT_EQ(core::ScatterGraphType, 2);
    EXPECT_EQ(d.Pixel(scatter_id::kGraphLamps[2], 1, 1), platform::gfx::RGB(0, 0, 255));
    EXPECT_FALSE(d.Visible(scatter_id::kGraphButtons[3]));
    EXPECT_FALSE(d.Visible(scatter_id::kGraphButtons[4]));
    // A magnification keeps the centre of the visible window: from width 1000 at 500 to 500.
    core::ScatterOffsetX = 500;
    d.Choose(scatter_id::kScaleX, 6);  // "X:2.00"
    EXPECT_EQ(core::ScatterOffsetX, 750);
    core::ScatterOffsetX = 1000;
    d.Choose(scatter_id::kScaleX, 3);  // back to "X:1.00": width 1000 at 1250 at most
    d.Choose(scatter_id::kScaleX, 0);  // "X:0.50", width 2000
    EXPECT_EQ(core::ScatterOffsetX, 0);
    d.Click(ui::IDCANCEL);
  });
  core::PaletteMode = kSourceDatabaseHits;
  hits = {};
  for (int k = 0; k < 3; ++k) core::HistoryTable[k] = {}, core::OutputTable[k] = {};
}

TEST_F(ScatterViewTest, DifferencesTakeTheReferencesIlluminantAndBands) {
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  core::ClearWorkSlot(work);
  core::WorkRecord& w = core::WorkTable[work];
  for (auto& sp : w.TargetSpectra)
    for (int b = 0; b < 31; ++b) sp[static_cast<std::size_t>(b)] = 0.1 + 0.02 * b;  // a yellowish ramp
  // A work judged under A while the current illuminant is the default, and a calculation over
  // fewer bands than the reference's 31.
  w.Illuminant = core::kIlluminantA;
  const int bands = core::MeasureConditions.BandCount;
  core::MeasureConditions.BandCount = 16;
  core::HistoryTable[0].TrialSpectra = w.TargetSpectra;
  SetReferenceFromCurrentWork();
  auto& hits = ::database::DBHitTable;
  hits = {};
  hits.count = 1;
  core::PaletteMode = kSourceHistory;
  ASSERT_FALSE(LoadScatterDifferences().refusal);
  ASSERT_EQ(core::ScatterEntryCount, 1);
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 1, 10);
  for (int g = 0; g < geometries; ++g)
    for (int k = 0; k < 3; ++k)
      EXPECT_NEAR(core::ScatterDifferences[0].colour[g][k], 0, 1e-3) << "the trial is the target, geometry " << g;
  // The work's own codes would give another colour: the case tells the two apart.
  core::ScatterColourSet own{};
  const float texture[10] = {};
  ComputeScatterColourSet(w.TargetSpectra, texture, own);
  EXPECT_GT(std::fabs(own.lab[0][2] - core::ScatterReference.colour[0][2]), 1.0);
  {
    DBDisp3 view;
    testkit::RunModal(view, [](testkit::Driver& d) { d.Click(ui::IDCANCEL); });
  }
  EXPECT_TRUE(core::ScatterDifferences.empty()) << "the view releases its differences with its points";
  core::MeasureConditions.BandCount = bands;
  core::PaletteMode = kSourceDatabaseHits;
  hits = {};
  core::HistoryTable[0] = {};
  core::ClearWorkSlot(work);
}

}  // namespace
}  // namespace gui::database
