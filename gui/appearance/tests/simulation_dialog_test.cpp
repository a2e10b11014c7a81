// The appearance simulation dialog over a six-angle effect measurement.

#include "gui/appearance/simulation_dialog.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "appearance/layer_simulation.h"
#include "core/colour/cielab.h"
#include "core/colour/gamut_solids.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/image_stores.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/appearance_simulation.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/scatter_state.h"
#include "core/data/state/search_target.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "database/store/search_types.h"
#include "gui/appearance/simulation_painters.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/common/tests/view_button_pictures.h"
#include "gui/database/scatter_points.h"
#include "gui/graphs/view3d_settings.h"
#include "gui/readings/measure_data_dialog.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"

namespace gui::appearance {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
using namespace sim;

core::AppearanceSimulationState& S() { return core::AppearanceSimulation; }

class SimulationDialogTest : public gui::testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    auto& b = core::SettingsBlock;
    b = core::SettingsRecord{};
    b.WavelengthRange[0] = 400;
    b.WavelengthRange[1] = 700;
    b.WavelengthRange[2] = 10;
    b.IlluminantIndexSetting = -1;
    b.ObserverSetting = 1;
    b.GradationAngle = 30;
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 6;
    core::MeasureConditions.MeasuredGeometryCount = 6;
    const float aspecular[6] = {-15, 15, 25, 45, 75, 110};
    for (int g = 0; g < 6; ++g) {
      core::MeasureConditions.AspecularAngles[g] = aspecular[g];
      b.WorkingGeometry.IncidenceTheta[g] = 45;
      b.WorkingGeometry.IncidencePhi[g] = 180;
      b.WorkingGeometry.DetectionTheta[g] = -45 - aspecular[g];  // its label: -(45 + detection)
      b.WorkingGeometry.DetectionPhi[g] = 0;
    }
    core::CurrentWork = 0;
    core::WorkTable[0].Illuminant = core::kIlluminantD65;
    core::WorkTable[0].Observer = core::kObserver10;
    core::CurrentInstrumentModel = 0;
    core::MeasurementResult = core::MeasurementResultRecord{};
    const double level[6] = {0.9, 0.7, 0.5, 0.25, 0.12, 0.08};
    for (int g = 0; g < 6; ++g)
      for (int j = 0; j < 31; ++j) core::MeasurementResult.Spectra[g][j] = level[g] * (0.3 + 0.7 * (30 - j) / 30.0);
    core::MeasurementResult.TextureValues[core::kTextureSa15] = 6.0f;
    core::MeasurementResult.TextureValues[core::kTextureSi15] = 12.0f;
    core::MeasurementResult.TextureValues[core::kTextureSa45] = 4.0f;
    core::MeasurementResult.TextureValues[core::kTextureSi45] = 7.0f;
    core::MeasurementResult.TextureValues[core::kTextureG] = 4.5f;
    // The diagram's background: a plain dark field.
    const std::filesystem::path bitmap = platform::fs::HostPath("c:\\Corvane\\Information\\Graph\\CIELAB3.bmp");
    std::filesystem::create_directories(bitmap.parent_path());
    platform::gfx::Image background = platform::gfx::Image::Create(760, 330);
    background.Fill(platform::gfx::RGB(20, 20, 40));
    ASSERT_TRUE(background.Save(bitmap));
  }
};

// A pixel is read back through the painter's 2360 x 1100 space stretched over the picture:
// origin at 3.5 % of the width and 95 % of the height, 500 units to the diagram's scale.
TEST(DiagramPick, PlaneAndBarPixels) {
  struct Case {
    int x, y, plane;
    double a, b, L;
  } cases[] = {
      {582, 545, ::appearance::kPlaneA, 0, 0, 0},  // the centre of the a*b* square
      {832, 545, ::appearance::kPlaneA, 50, 0, 0},
      {582, 95, ::appearance::kPlaneA, 0, 90, 0},
      {1312, 545, ::appearance::kPlaneL, 0, 0, 50},
      {1182, 545, -1, 0, 0, 0},  // between the two
      {582, 45, -1, 0, 0, 0},    // on the square's edge
  };
  for (const Case& c : cases) {
    const DiagramPick p = PickOnDiagram(c.x, c.y, 100, {2360, 1100});
    EXPECT_EQ(p.plane, c.plane) << c.x << "," << c.y;
    if (c.plane < 0) continue;
    EXPECT_NEAR(p.a, c.a, 1e-9);
    EXPECT_NEAR(p.b, c.b, 1e-9);
    EXPECT_NEAR(p.L, c.L, 1e-9);
  }
  // A picture of another shape keeps the centre where the painter draws it.
  const DiagramPick p = PickOnDiagram(30 + 187, 307 - 147, 100, {882, 324});
  EXPECT_EQ(p.plane, ::appearance::kPlaneA);
  EXPECT_NEAR(p.a, 0, 0.3);
  EXPECT_NEAR(p.b, 0, 0.3);
}

TEST(DiagramScale, AutomaticStoredAndHeldIndexes) {
  core::AppearanceSimulationState s;
  struct Case {
    int mode, stored;
    double largest;
    int index, stored_after;
  } cases[] = {
      {1, 3, 60, 11, 11},                      // 50 < 60 <= 100
      {1, 3, 50, 10, 10},                      // upper edge inclusive
      {1, 3, 0, 14, 14},                       // nothing to show: the largest step
      {1, 3, 151, 14, 14},                     // above the search
      {0, 15, 60, 14, 15},                     // the L*a*b* graph's "Up" reached 15: held to the table
      {2, 0, 60, 1, 0},    {3, 5, 60, 11, 5},  // another mode: automatic, not stored
  };
  for (const Case& c : cases) {
    s.SimScaleMode = c.mode;
    s.SimScaleIndex = c.stored;
    EXPECT_EQ(DiagramScaleIndex(s, c.largest), c.index) << c.mode << " " << c.largest;
    EXPECT_EQ(s.SimScaleIndex, c.stored_after);
  }
}

// The caption on each slider's row, left of the bar.
TEST(SimulationTemplate, SlidersCarryTheirCaptions) {
  CZQSimulate3 dlg;
  const auto& controls = dlg.GetTemplate()->controls;
  const auto caption = [&](int bar_id) -> std::string {
    for (const ui::ControlTemplate& bar : controls) {
      if (bar.id != bar_id) continue;
      for (const ui::ControlTemplate& c : controls)
        if (c.kind == ui::ControlKind::kStatic && c.y == bar.y && c.x < bar.x) return std::string(c.text);
    }
    return "(none)";
  };
  const struct {
    int bar;
    const char* text;
  } rows[] = {
      {kColourBars[0], "Lightness (L*)"},
      {kColourBars[4], "h deg."},
      {kSiBars[2], "Si 75"},
      {kGBar, "G"},
      {kTransparenceBars[0], "All"},
      {kTransparenceBars[1], "-15"},
      {kTransparenceBars[6], "110"},
      {kTopoBar, "Topo."},
  };
  for (const auto& r : rows) EXPECT_EQ(caption(r.bar), r.text) << r.bar;
}

TEST_F(SimulationDialogTest, DoubleEffectSplitShowsTheModelsTransparences) {
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    testkit::Prompts prompts;
    // Without a double-layer model the double modes refuse.
    d.Click(kDoubleBase);
    EXPECT_EQ(S().SimLayerMode, 0);
    d.Choose(kModelCombo, 3);
    d.Click(kDoubleBase);
    EXPECT_EQ(S().SimLayerMode, 1);
    const char* expected[7] = {"   44.8", "   27.0", "   30.0", "   35.0", "   52.0", "   60.0", "   65.0"};
    for (int i = 0; i < 7; ++i) EXPECT_EQ(d.Text(kTransparenceEdits[i]), expected[i]) << i;
    // In a double mode the list keeps the model.
    d.Choose(kModelCombo, 2);
    EXPECT_EQ(d.Get<ui::ComboBox>(kModelCombo).GetCurSel(), 3);
    // Mono: base and top are the final layer again.
    d.Click(kMono);
    for (int g = 0; g < 6; ++g) {
      EXPECT_EQ(S().SimLab[0][1][g], S().SimLab[0][0][g]);
      EXPECT_EQ(S().SimLab[2][2][g], S().SimLab[2][0][g]);
    }
    EXPECT_EQ(d.Text(kTransparenceEdits[0]), "    0.0");
    EXPECT_EQ(prompts.Texts().size(), 2u);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(SimulationDialogTest, EditsUndoAndRedo) {
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(S().SimHistoryCount, 1);
    EXPECT_EQ(S().SimHistoryCursor, 0);
    const float mean = S().SimLabMean[0][0];
    const float first_angle = S().SimLab[0][0][0];
    d.Type(kColourEdits[0], "61");
    d.Leave(kColourEdits[0]);
    EXPECT_NEAR(S().SimLab[0][0][0], first_angle + (61 - mean), 1e-3);
    EXPECT_EQ(S().SimHistoryCount, 2);
    // Every kill focus of an edit is a step, also one that changes nothing; the handlers are
    // called here as the edits' kill focus calls them, so that no other edit's comes between.
    for (const char* v : {"62", "63"}) {
      d.Control(kColourEdits[0]).SetWindowText(v);
      dlg.OnParameterEditKillFocus(kColourEdits[0]);
    }
    EXPECT_EQ(d.Text(kColourEdits[0]), " 63.00");
    dlg.OnUndo();
    dlg.OnUndo();
    EXPECT_EQ(d.Text(kColourEdits[0]), " 61.00");
    EXPECT_NEAR(S().SimLab[0][0][0], first_angle + (61 - mean), 1e-3);
    d.Control(kColourEdits[0]).SetWindowText("64");
    dlg.OnParameterEditKillFocus(kColourEdits[0]);
    EXPECT_EQ(S().SimHistoryCount, 5);
    EXPECT_EQ(S().SimHistoryCursor, 4);
    dlg.OnRedo();
    EXPECT_EQ(S().SimHistoryCursor, 4);
    // A decimal comma reads as a point; a text that is no number is refused with the message,
    // the edit and the value as they were.
    d.Type(kSaEdits[0], "0,25");
    d.Leave(kSaEdits[0]);
    EXPECT_EQ(d.Text(kSaEdits[0]), "  0.25");
    EXPECT_EQ(S().SimSa[0][0], 0.25f);
    {
      testkit::Prompts prompts;
      for (const int edit : {kSaEdits[0], kColourEdits[0], kTransparenceEdits[3]}) {
        SCOPED_TRACE(edit);
        const std::string before = d.Text(edit);
        d.Type(edit, "x");
        d.Leave(edit);
        EXPECT_EQ(d.Text(edit), before);
      }
      EXPECT_EQ(S().SimSa[0][0], 0.25f);
      EXPECT_EQ(prompts.Texts(), std::vector<std::string>(3, "Enter a number."));
    }
    // Reset: the standard again, transparences "%6.1f" and gains 1.00.
    d.Click(kReset);
    EXPECT_NEAR(S().SimLabMean[0][0], mean, 1e-3);
    EXPECT_EQ(d.Text(kTransparenceEdits[3]), "   0.0");
    EXPECT_EQ(d.Text(kReflectEdit), "  1.00");
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(SimulationDialogTest, BarsEditTheLayerOfTheMode) {
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // The All transparence from 0 sets every angle; one drag is one history step.
    d.Scroll(kTransparenceBars[0], ui::SB_THUMBTRACK, 500);
    d.Scroll(kTransparenceBars[0], ui::SB_ENDSCROLL);
    for (int i = 1; i < 7; ++i) EXPECT_EQ(d.Text(kTransparenceEdits[i]), "   50.0");
    EXPECT_EQ(S().SimHistoryCount, 2);
    // One angle selected: the L* bar sets that angle only.
    d.Click(kAngleButtons[4]);
    d.Scroll(kColourBars[0], ui::SB_THUMBTRACK, 3000);
    EXPECT_FLOAT_EQ(S().SimLab[0][0][3], 30.0f);
    EXPECT_EQ(d.Text(kColourEdits[0]), " 30.00");
    // The illumination bar's End stops at -45 degrees.
    d.Scroll(kIlluminationBar, ui::SB_RIGHT);
    EXPECT_FLOAT_EQ(S().SimIlluminationAngle, -45.0f);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(SimulationDialogTest, DiagramClickPicksNeutral) {
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    testkit::Prompts prompts;
    const ui::Rect r = [&] {
      ui::Rect w = d.Control(kDiagram).GetWindowRect();
      dlg.ScreenToClient(&w);
      return w;
    }();
    const ui::Rect client = d.Control(kDiagram).GetClientRect();
    const int w = client.Width(), h = client.Height();
    const int before = S().SimHistoryCount;
    // Where the painter puts a* = b* = 0, and one pixel's worth of colour there.
    d.LeftClickAt({r.left + static_cast<int>(w * 0.035) + static_cast<int>(std::lround(500.0 * w / 2360)),
                   r.top + static_cast<int>(h * 0.95) - static_cast<int>(std::lround(500.0 * h / 1100))});
    const double pixel =
        kSimDiagramScaleSteps[std::clamp(S().SimScaleIndex, 1, 14)] / 500.0 * std::max(2360.0 / w, 1100.0 / h);
    EXPECT_NEAR(S().SimLabMean[0][1], 0, pixel);
    EXPECT_NEAR(S().SimLabMean[0][2], 0, pixel);
    EXPECT_EQ(S().SimHistoryCount, before + 1);  // the a* step records nothing
    EXPECT_TRUE(prompts.Texts().empty());
    d.Click(ui::IDCANCEL);
  });
}

// A double click on the graph shows the view pop-up at the graph's top-right corner; the
// presets beside it are picture buttons.
TEST_F(SimulationDialogTest, DoubleClickShowsTheViewPopUpBesideTheGraph) {
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    gui::testing::ExpectViewButtonPictures(d, kTri, kAb, kLa, kLb);
    const ui::Rect graph = d.Control(kGraph).GetWindowRect();
    ui::Rect client = graph;
    dlg.ScreenToClient(&client);
    d.DoubleClickAt({(client.left + client.right) / 2, (client.top + client.bottom) / 2});
    ASSERT_NE(dlg.popup(), nullptr);
    const ui::Rect shown = dlg.popup()->GetWindowRect();
    EXPECT_TRUE(dlg.popup()->IsWindowVisible());
    EXPECT_EQ(shown.left, graph.right);
    EXPECT_EQ(shown.top, graph.top);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(SimulationDialogTest, WheelOverTheColourImageSetsThePerspective) {
  const struct {
    int position;
    double scale, distance;
  } steps[] = {{0, 0.8123, 1889.9}, {100, 0.9173, 2922.8}, {300, 1.0692, 15203.5}, {400, 1.1293, 45562.5}};
  for (const auto& c : steps) {
    EXPECT_NEAR(graphs::PerspectiveScale(c.position), c.scale, 1e-4) << c.position;
    EXPECT_NEAR(graphs::PerspectiveDistanceNear(c.position), c.distance, 0.1) << c.position;
  }
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ui::Rect g = d.Control(kGraph).GetWindowRect();
    dlg.ScreenToClient(&g);
    const ui::Point inside{g.left + 50, g.top + 50};
    const double distance = core::View3DState.viewerDistance;
    d.Wheel({g.right + 40, g.top + 50}, 120);
    EXPECT_EQ(core::View3DState.viewerDistance, distance);
    EXPECT_TRUE(dlg.OnMouseWheel(0, 120, {g.right + 40, g.top + 50})) << "taken, not passed on";
    EXPECT_EQ(core::View3DState.viewerDistance, distance);
    d.Wheel(inside, 120);
    const int position = dlg.popup()->Positions().p;
    EXPECT_NE(position, 200);
    EXPECT_NEAR(core::View3DState.scaleX, graphs::PerspectiveScale(position), 1e-9);
    EXPECT_NEAR(core::View3DState.viewerDistance, graphs::PerspectiveDistanceNear(position), 1e-6);
    // Over a particle image the wheel does nothing.
    d.Click(kGraphButtons[2]);
    const double scale = core::View3DState.scaleX;
    d.Wheel(inside, 120);
    EXPECT_EQ(core::View3DState.scaleX, scale);
    d.Click(ui::IDCANCEL);
  });
}

// A release ends the drag of its own button (and the other one running with it): a left
// release during a magnifying drag leaves it on.
TEST_F(SimulationDialogTest, EachButtonsReleaseEndsItsOwnDrag) {
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ui::Rect g = d.Control(kGraph).GetWindowRect();
    dlg.ScreenToClient(&g);
    const ui::Point inside{g.left + 50, g.top + 50};
    ASSERT_TRUE(d.Mouse(ui::WM_RBUTTONDOWN, inside));
    d.Mouse(ui::WM_LBUTTONUP, inside);
    const double scale = core::View3DState.scaleX;
    d.Mouse(ui::WM_MOUSEMOVE, {inside.x, inside.y + 30});
    EXPECT_NE(core::View3DState.scaleX, scale) << "the magnifying drag goes on";
    d.Mouse(ui::WM_RBUTTONUP, inside);
    const double ended = core::View3DState.scaleX;
    d.Mouse(ui::WM_MOUSEMOVE, {inside.x, inside.y + 60});
    EXPECT_EQ(core::View3DState.scaleX, ended) << "its own release ended it";
    d.Click(ui::IDCANCEL);
  });
}

// A turn drag counts whole steps of 10 pixels from the press and takes the view past what the
// angle bar can show; a wheel notch past the perspective bar's end still moves the eye.
TEST_F(SimulationDialogTest, TurnDragAndWheelGoPastTheirBars) {
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    ui::Rect g = d.Control(kGraph).GetWindowRect();
    dlg.ScreenToClient(&g);
    const ui::Point inside{g.left + 50, g.top + 50};
    auto turn_bar = d.Get<ui::ScrollBar>(kViewH);
    turn_bar.SetScrollPos(715, true);
    ASSERT_TRUE(d.Mouse(ui::WM_LBUTTONDOWN, inside));
    d.Mouse(ui::WM_MOUSEMOVE, {inside.x + 9, inside.y});
    EXPECT_EQ(turn_bar.GetScrollPos(), 715) << "9 pixels are no step";
    d.Mouse(ui::WM_MOUSEMOVE, {inside.x + 100, inside.y});
    EXPECT_LT(turn_bar.GetScrollPos(), 725) << "the bar stops at its end";
    EXPECT_EQ(core::View3DState.turnAngle, 725 - 405);
    d.Mouse(ui::WM_LBUTTONUP, {inside.x + 100, inside.y});

    dlg.popup()->SetBarPosition(graphs::kView3DBarPerspective, 400);
    const int end = dlg.popup()->Positions().p;  // the bar's last position
    d.Wheel(inside, 120);
    EXPECT_EQ(dlg.popup()->Positions().p, end) << "the bar stays at its end";
    EXPECT_NEAR(core::View3DState.scaleX, graphs::PerspectiveScale(end + 10), 1e-9);
    EXPECT_NEAR(core::View3DState.viewerDistance, graphs::PerspectiveDistanceNear(end + 10), 1e-6);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(SimulationDialogTest, OkHandsTheFinalLayerBackAndReturnNothing) {
  const core::AngleSpectra measured = core::MeasurementResult.Spectra;
  {
    CZQSimulate3 dlg;
    const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Type(kColourEdits[0], "70");
      d.Leave(kColourEdits[0]);
      d.Click(ui::IDCANCEL);
    });
    EXPECT_EQ(result, ui::IDCANCEL);
    EXPECT_EQ(core::MeasurementResult.Spectra, measured);
  }
  CZQSimulate3 dlg;
  float final_l[6] = {};
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Type(kColourEdits[0], "70");
    d.Leave(kColourEdits[0]);
    for (int g = 0; g < 6; ++g) final_l[g] = S().SimLab[0][0][g];
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  for (int g = 0; g < 6; ++g) {
    EXPECT_NEAR(core::SpectrumToLab(core::MeasurementResult.Spectra[g])[0], final_l[g], 0.05) << g;
    EXPECT_EQ(core::MeasurementBuffer.Slots[0][g][15], core::MeasurementResult.Spectra[g][15]);
  }
  EXPECT_EQ(core::MeasurementResult.TextureValues[core::kTextureSi15], 12.0f);
}

// OK hands back the instrument's bands, but none past the calculation bands the fit filled.
TEST_F(SimulationDialogTest, OkHandsBackTheInstrumentsBandsThatTheFitFilled) {
  struct Case {
    int instrument, calculation, handed;
  };
  for (const Case c : {Case{31, 31, 31}, Case{16, 31, 16}, Case{31, 16, 16}}) {
    constexpr double kKept = 0.123;
    for (auto& row : core::MeasurementResult.Spectra) row.fill(kKept);
    CZQSimulate3 dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      core::MeasureConditions.InstrumentBandCount = c.instrument;
      core::MeasureConditions.BandCount = c.calculation;
      d.Type(kColourEdits[0], "70");
      d.Leave(kColourEdits[0]);
      d.Click(ui::IDOK);
    });
    for (int g = 0; g < 6; ++g) {
      EXPECT_NE(core::MeasurementResult.Spectra[g][c.handed - 1], kKept) << c.instrument << "/" << c.calculation;
      if (c.handed < 31) {
        EXPECT_EQ(core::MeasurementResult.Spectra[g][c.handed], kKept) << c.instrument << "/" << c.calculation;
      }
    }
  }
}

TEST_F(SimulationDialogTest, ReadingsLeaveTheCallersMeasurementWhole) {
  const core::MeasurementResultRecord before = core::MeasurementResult;
  testkit::ModalAnswers answers;
  // The list's Load puts a grey record with other effect values into the result area.
  answers.Answer(readings::kMeasureDataDialogId, [] {
    for (auto& row : core::MeasurementResult.Spectra) row.fill(0.3);
    core::MeasurementResult.TextureValues.fill(9.0f);
    core::MeasurementResult.Texts[0][0] = 'X';
    core::MeasureListLoaded = 4;
    return static_cast<int>(ui::IDOK);
  });
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const float lightness = S().SimLab[0][0][2];
    d.Click(kColorReading);
    EXPECT_NEAR(S().SimLab[0][0][2], lightness, 1e-3);  // the simulated lightness stays
    EXPECT_NEAR(S().SimLab[3][0][2], 0, 0.05);          // with the grey record's chromaticity
    d.Click(kImageReading);
    EXPECT_EQ(S().SimGraininess[0], 9.0f);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(core::MeasurementResult.Spectra, before.Spectra);
  EXPECT_EQ(core::MeasurementResult.TextureValues, before.TextureValues);
  EXPECT_EQ(core::MeasurementResult.Texts[0][0], before.Texts[0][0]);
}

// Data File with a loaded record: the pictures its image type carries are loaded, and each
// that loads names its file in the result's image paths; a missing one names nothing.
TEST_F(SimulationDialogTest, DataFileRecordsThePathsOfTheRecordsPictures) {
  core::MeasureConditions.MeasureType = 4;  // colour image and the three sparkle images
  std::strcpy(core::SettingsBlock.MeasureDataSetPath, "c:\\Corvane\\Data\\MD.dat");
  constexpr int kRecord = 4;
  const auto path_of = [](int kind) {
    return core::BuildSampleImagePath(core::kImageSourceMeasureList, 0, kRecord, 0, 0, kind);
  };
  for (int kind : {0, 3}) {
    const std::filesystem::path file = platform::fs::HostPath(path_of(kind));
    std::filesystem::create_directories(file.parent_path());
    platform::gfx::Image picture = platform::gfx::Image::Create(8, 8);
    picture.Fill(platform::gfx::RGB(90, 90, 90));
    ASSERT_TRUE(picture.Save(file));
  }
  for (int entry = 1; entry <= 4; ++entry) std::strcpy(core::MeasurementImagePath(entry), "earlier");
  core::LastImagePath = "earlier";
  testkit::ModalAnswers answers;
  answers.Answer(readings::kMeasureDataDialogId, [] {
    core::MeasureListLoaded = kRecord;
    return static_cast<int>(ui::IDOK);
  });
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kDataFile);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(std::string(core::MeasurementImagePath(1)), path_of(0));
  EXPECT_EQ(core::LastImagePath, path_of(0));
  EXPECT_EQ(std::string(core::MeasurementImagePath(2)), "earlier");  // the missing sparkle image at 15
  EXPECT_EQ(std::string(core::MeasurementImagePath(3)), path_of(3));
  EXPECT_EQ(std::string(core::MeasurementImagePath(4)), "earlier");
  core::MeasureConditions.MeasureType = 0;
}

TEST_F(SimulationDialogTest, ParticleAndTotalImages) {
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Type(kGEdit, "0");
    d.Leave(kGEdit);
    d.Click(kGraphButtons[2]);
    const ui::Rect r = d.Control(kGraph).GetClientRect();
    const int w = (r.Width() - 30) / 2, h = (r.Height() - 30) / 2;
    // Sa and Si 0 at 75 degrees: weight 0, black; G 0: the graininess is mid-grey.
    EXPECT_EQ(d.Pixel(kGraph, 15 + w / 2, 15 + h + h / 2), platform::gfx::RGB(0, 0, 0));
    EXPECT_EQ(d.Pixel(kGraph, 15 + w + w / 2, 15 + h + h / 2), platform::gfx::RGB(128, 128, 128));
    EXPECT_TRUE(d.Screenshot("appearance_simulation_particles.png"));
    // The total image lights the flakes from the dialog's angle and leaves the settings' as it was.
    d.Scroll(kIlluminationBar, ui::SB_THUMBTRACK, 40);
    d.Click(kGraphButtons[3]);
    EXPECT_FLOAT_EQ(core::SettingsBlock.GradationAngle, 30.0f);
    EXPECT_NE(d.Pixel(kGraph, r.Width() / 4, r.Height() / 2), platform::gfx::RGB(0, 0, 0));
    EXPECT_TRUE(d.Screenshot("appearance_simulation_total.png"));
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(SimulationDialogTest, ShaderHandsTheStandardAndTheSimulatedColour) {
  std::filesystem::create_directories(platform::fs::HostPath("C:\\Corvane\\Information"));
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    testkit::Prompts prompts;  // no viewer is installed here
    // A file's lines after its first, which carries the time of writing.
    const auto body = [](const char* path) {
      const auto bytes = platform::fs::ReadWholeFile(path).value_or(std::vector<std::uint8_t>{});
      const std::string text(bytes.begin(), bytes.end());
      const auto eol = text.find('\n');
      return eol == std::string::npos ? std::string() : text.substr(eol + 1);
    };
    const char* kA = "C:\\Corvane\\Information\\Rlzd_A.csv";
    const char* kB = "C:\\Corvane\\Information\\Rlzd_B.csv";
    d.Click(kShader);
    const std::string a = body(kA), b = body(kB);
    ASSERT_FALSE(a.empty());
    d.Type(kColourEdits[0], "80");
    d.Leave(kColourEdits[0]);
    d.Click(kShader);
    EXPECT_EQ(body(kA), a);                 // the standard
    EXPECT_NE(body(kB), b);                 // the simulated colour
    EXPECT_EQ(prompts.Texts().size(), 2u);  // the viewer cannot be started, each time
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(SimulationDialogTest, ColourStripsRunAcrossTheirScales) {
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const int w = d.Control(kColourStrips[0]).GetClientRect().Width();
    const auto channels = [&](int strip, int x) {
      const platform::gfx::Color c = d.Pixel(kColourStrips[strip], x, 2);
      return std::array<int, 3>{static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                                static_cast<int>((c >> 16) & 0xFF)};
    };
    const auto dark = channels(0, w / 10), light = channels(0, w * 9 / 10);
    EXPECT_GT(light[1], dark[1] + 100);  // L* from 0 to 100
    const auto green = channels(1, w / 10), red = channels(1, w * 9 / 10);
    EXPECT_GT(green[1], green[0]);  // a* from -62.5 to +62.5
    EXPECT_GT(red[0], red[1]);
    d.Click(ui::IDCANCEL);
  });
}

// The strip spans the dialog's top above its bar and every other control; the green bar
// stands over the entry the dialog is on and follows Un Do without the strip scrolling.
TEST_F(SimulationDialogTest, HistoryStripAlongTheTopMarksTheCurrentEntry) {
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    const auto rect = [&](int id) {
      ui::Rect r = d.Control(id).GetWindowRect();
      dlg.ScreenToClient(&r);
      return r;
    };
    const ui::Rect strip = rect(kHistoryStrip), bar = rect(kHistoryBar);
    EXPECT_GT(strip.Width(), 10 * strip.Height());
    EXPECT_LE(strip.bottom, bar.top);
    EXPECT_EQ(strip.left, bar.left);
    for (int id : {kGraph, kLabTable, kSparkleMap, kDiagram, kColourEdits[0]})
      EXPECT_LE(bar.bottom, rect(id).top) << id;

    d.Type(kColourEdits[0], "61");
    d.Leave(kColourEdits[0]);
    ASSERT_EQ(S().SimHistoryCursor, 1);
    const ui::Rect c = d.Control(kHistoryStrip).GetClientRect();
    // The middle of slot m's bar: x 50 of its 100 units, y 277.5 units above 75 % of the height.
    const auto marked = [&](int m) {
      return d.Pixel(kHistoryStrip, c.Width() * m / 30 + c.Width() * 50 / 3000,
                     static_cast<int>(c.Height() * (0.75 - 277.5 / 400))) == platform::gfx::RGB(50, 180, 50);
    };
    EXPECT_TRUE(marked(1));
    EXPECT_FALSE(marked(0));
    dlg.OnUndo();
    EXPECT_TRUE(marked(0));
    EXPECT_FALSE(marked(1));
    EXPECT_EQ(S().SimHistoryCount, 2);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(SimulationDialogTest, DiagramWithoutItsBackgroundIsLeftUnpainted) {
  std::filesystem::remove(platform::fs::HostPath("c:\\Corvane\\Information\\Graph\\CIELAB3.bmp"));
  testkit::Prompts prompts;
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kAngleButtons[2]);  // a repaint of the diagram
    const ui::Rect r = d.Control(kDiagram).GetClientRect();
    const platform::gfx::Color first = d.Pixel(kDiagram, 1, 1);
    int differing = 0;
    for (int x = 1; x < r.Width() - 1; x += 7)  // inside the control's edge
      for (int y = 1; y < r.Height() - 1; y += 5) differing += d.Pixel(kDiagram, x, y) != first;
    EXPECT_EQ(differing, 0);  // no labels, curves or points
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Load image failed"});
}

TEST_F(SimulationDialogTest, Screenshot) {
  core::BuildOptimalColourSolid();  // the diagram's boundary curves
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    testkit::Prompts prompts;
    d.Choose(kModelCombo, 3);
    d.Click(kDoubleBase);
    d.Click(kAngleButtons[3]);
    EXPECT_TRUE(d.Screenshot("appearance_simulation.png"));
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(SimulationDialogTest, AllLayersShowTheSixPanelMosaic) {
  for (int g = 0; g < 6; ++g)
    for (int b = 0; b < 31; ++b) {
      core::StdSubstrateSpectraW[g][b] = 0.85;
      core::StdSubstrateSpectraB[g][b] = 0.03;
    }
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Choose(kModelCombo, 3);
    d.Click(kDoubleBase);
    d.Click(kLayerButtons[3]);
    const ui::Rect r = d.Control(kGraph).GetClientRect();
    // Panel 2 (middle row, left) is framed by the white substrate, panel 3 (right of it) by
    // the black one: their rims at x 2..7 (77..82) of 300, half way up (y 405).
    const int x = r.Width() * 45 / 3000, x3 = r.Width() * 795 / 3000;
    const auto y_of = [&](double logical) {
      return static_cast<int>(1.065 * r.Height() - logical * r.Height() / 725.0);
    };
    const platform::gfx::Color white = d.Pixel(kGraph, x, y_of(405));
    const platform::gfx::Color black = d.Pixel(kGraph, x3, y_of(405));
    EXPECT_GT(platform::gfx::GetGValue(white), platform::gfx::GetGValue(black) + 100);
    EXPECT_TRUE(d.Screenshot("appearance_simulation_all.png"));
    d.Click(ui::IDCANCEL);
  });
  core::StdSubstrateSpectraW = {};
  core::StdSubstrateSpectraB = {};
}

TEST_F(SimulationDialogTest, LabGraphAndSurfaces) {
  // A reflection dome in the middle of the grid.
  platform::bytes::ByteWriter grid(core::DaBBuffer);
  for (int x = 0; x < 512; ++x)
    for (int y = 0; y < 512; ++y)
      grid.F32(4u * static_cast<std::size_t>(x * 512 + y),
               static_cast<float>(15000.0 * std::exp(-((x - 256) * (x - 256) + (y - 256) * (y - 256)) / 8000.0)));
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(kGraphButtons[1]);
    // The standard's L* of about 90 puts the scale at 100.
    EXPECT_EQ(S().SimScaleIndex, 12);
    EXPECT_TRUE(d.Screenshot("appearance_simulation_lab_graph.png"));
    d.Click(kGraphButtons[4]);
    EXPECT_TRUE(d.Screenshot("appearance_simulation_reflection.png"));
    // X32 shows the centre's 16 cells; the pan bar moves the window by its position.
    d.Choose(kMagnificationCombo, 5);
    EXPECT_EQ(S().SimSurfaceMaxX, 512 - 17);
    d.Scroll(kPanX, ui::SB_THUMBPOSITION, 100);
    EXPECT_EQ(S().SimSurfaceOffsetX, (512 - 17) / 2 - 100);
    d.Scroll(kPanX, ui::SB_RIGHT);
    EXPECT_EQ(S().SimSurfaceOffsetX, (512 - 17) / 2 - (512 - 17));
    d.Click(ui::IDCANCEL);
  });
  std::memset(core::DaBBuffer, 0, core::kDaImageSize);
}

}  // namespace
}  // namespace gui::appearance

namespace gui::appearance {
namespace {

// "3D DB Display" shows the hits around the simulated sample: the Final colour as edited,
// fitted for the view, is its target entry with the Final layer's sparkle values, whatever
// layer is shown; the working spectra stay those of the last fitting.
TEST_F(SimulationDialogTest, DatabaseDisplayTakesTheEditedFinalColourAsItsTarget) {
  ::database::ClearHitTable();
  ::database::DBHitTable.count = 1;  // a hit that does not read is left out
  ::database::DBHitTable.entry[0] = 7;
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    testkit::Prompts prompts;
    d.Type(kColourEdits[0], "40");
    d.Leave(kColourEdits[0]);
    d.Click(kLayerButtons[1]);
    d.Type(kSiEdits[0], "3");
    d.Leave(kSiEdits[0]);
    const core::AppearanceSimulationState& s = S();
    ASSERT_EQ(s.SimSi[1][0], 3.0f);
    ASSERT_NE(s.SimSi[0][0], 3.0f);
    double working[core::kSimAngles][core::kSimBands];
    std::copy(&s.SimSpectra[0][0], &s.SimSpectra[0][0] + core::kSimAngles * core::kSimBands, &working[0][0]);
    testkit::OnNextModal([&](testkit::Driver& view) {
      EXPECT_EQ(core::ScatterEntryCount, 1);
      EXPECT_TRUE(core::ScatterTargetAppended);
      view.Click(ui::IDCANCEL);
    });
    d.Click(kDbDisplay3D);
    EXPECT_EQ(testkit::PendingModalScripts(), 0u);
    for (int g = 0; g < 6; ++g) {
      core::ColourTriple xyz, lab;
      core::SpectrumToXYZ(core::ScatterTarget.spectra[0][static_cast<std::size_t>(g)], xyz, core::kIlluminantD65,
                          core::kObserver10);
      core::XYZToLab(xyz, lab, core::kIlluminantD65, core::kObserver10);
      EXPECT_NEAR(lab[0], s.SimLab[0][0][g], 0.5) << g;
      EXPECT_NEAR(lab[1], s.SimLab[1][0][g], 0.5) << g;
      EXPECT_NEAR(lab[2], s.SimLab[2][0][g], 0.5) << g;
    }
    EXPECT_EQ(core::ScatterTarget.spectra[1], core::ScatterTarget.spectra[0]);
    EXPECT_EQ(std::memcmp(working, s.SimSpectra, sizeof working), 0);
    EXPECT_EQ(core::ScatterTarget.texture[core::kTextureSi15], s.SimSi[0][0]);
    EXPECT_EQ(core::ScatterTarget.texture[10 + core::kTextureSi15], s.SimSi[0][0]);
    EXPECT_EQ(core::ScatterTarget.texture[core::kTextureG], s.SimGraininess[0]);
    d.Click(ui::IDCANCEL);
  });
  ::database::ClearHitTable();
}

// "2D DB Display" opens the palette with the edited Final colour as the reference it marks.
TEST_F(SimulationDialogTest, PaletteDisplayMarksTheEditedFinalColour) {
  ::database::ClearHitTable();
  ::database::DBHitTable.count = 1;
  core::SearchTargetState = core::SearchTargetRecord{};
  CZQSimulate3 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    testkit::Prompts prompts;
    d.Type(kColourEdits[0], "40");
    d.Leave(kColourEdits[0]);
    const core::AppearanceSimulationState& s = S();
    bool opened = false;
    testkit::OnNextModal([&](testkit::Driver& palette) {
      opened = true;
      EXPECT_EQ(core::SearchTargetState.flag, 1);
      palette.Click(ui::IDCANCEL);
    });
    d.Click(kDbDisplay2D);
    EXPECT_TRUE(opened);
    for (int g = 0; g < 6; ++g) {
      core::ColourTriple xyz, lab;
      core::SpectrumToXYZ(core::SearchTargetState.first[static_cast<std::size_t>(g)], xyz, core::kIlluminantD65,
                          core::kObserver10);
      core::XYZToLab(xyz, lab, core::kIlluminantD65, core::kObserver10);
      EXPECT_NEAR(lab[0], s.SimLab[0][0][g], 0.5) << g;
      EXPECT_NEAR(lab[1], s.SimLab[1][0][g], 0.5) << g;
    }
    EXPECT_EQ(core::SearchTargetState.second, core::SearchTargetState.first);
    d.Click(ui::IDCANCEL);
  });
  core::SearchTargetState = core::SearchTargetRecord{};
  ::database::ClearHitTable();
}

}  // namespace
}  // namespace gui::appearance
