// The Vexa views' buffered paint against their reference paint (every pixel, cell and mark
// drawn with its own canvas call): on a seeded full record, at several zooms, pans and pane
// sizes, the two give the same image pixel for pixel and the same printed figures. The
// buffered views of the first case are saved as screenshots.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/data/records/appearance_export.h"
#include "core/data/records/vexa_primary.h"
#include "core/data/state/graph_view_state.h"
#include "core/data/state/vexa_view_state.h"
#include "gui/measurement/vexa_views.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"

namespace gui::measurement {
namespace {

namespace gfx = platform::gfx;

// A small deterministic generator: the same record on every run.
struct Lcg {
  std::uint64_t s;
  double Next() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(s >> 11) / 9007199254740992.0;
  }
};

template <class T>
void Put(int slot, std::size_t offset, std::size_t index, T v) {
  std::memcpy(core::VexaPrimaryRecord + slot * core::vexa::kSlotSize + offset + index * sizeof(T), &v, sizeof v);
}

// Slot 1: a wavy L* surface with noise over the whole image, a few non-finite and
// out-of-range values, a peak map, a peak-height distribution and hue slices.
void SeedRecord() {
  std::memset(core::VexaPrimaryRecord, 0, sizeof core::VexaPrimaryRecord);
  std::memset(&core::AppearanceExportRecord, 0, sizeof core::AppearanceExportRecord);
  Lcg rng{12345};
  constexpr int kSlot = 1;
  for (int line = 0; line < 600; ++line)
    for (int v = 0; v < 600; ++v) {
      float l = static_cast<float>(45 + 25 * std::sin(line / 37.0) * std::cos(v / 23.0) + 10 * rng.Next());
      const double u = rng.Next();
      if (u < 0.001)
        l = std::numeric_limits<float>::quiet_NaN();
      else if (u < 0.002)
        l = -3.0f;
      else if (u < 0.003)
        l = 230.0f;
      Put(kSlot, core::vexa::kLImage, static_cast<std::size_t>(line * 600 + v), l);
      core::AppearanceExportRecord.PeakMap[kSlot][line][v] = rng.Next() < 0.05 ? 1 : 0;
    }
  for (auto& row : core::AppearanceExportRecord.PeakDistribution[kSlot])
    for (float& d : row) d = rng.Next() < 0.7 ? static_cast<float>(3 * rng.Next()) : 0.0f;
  core::AppearanceExportRecord.PeakCount[kSlot] = 4321;
  for (int k = 0; k < 24; ++k) {
    Put<std::int32_t>(kSlot, core::vexa::kHueSliceTotal, static_cast<std::size_t>(k), 100 + k);
    for (int g = 0; g < 10; ++g) {
      Put<std::int32_t>(kSlot, core::vexa::kHueSliceCount, static_cast<std::size_t>(g * 24 + k),
                        static_cast<std::int32_t>(3600 * rng.Next()));
      Put<std::uint8_t>(kSlot, core::vexa::kHueSliceCell, static_cast<std::size_t>((g * 24 + k) * 2),
                        static_cast<std::uint8_t>(20 * rng.Next()));
      Put<std::uint8_t>(kSlot, core::vexa::kHueSliceCell, static_cast<std::size_t>((g * 24 + k) * 2 + 1),
                        static_cast<std::uint8_t>(20 * rng.Next()));
    }
  }
  core::VexaDataSet = kSlot;
  auto& view = core::View3DState;
  view = {};
  view.viewerDistance = 1500;
  view.offsetX = view.offsetY = view.offsetZ = -150;
  view.scaleX = view.scaleY = view.scaleZ = 1;
  view.tiltAngle = 15;
  view.turnAngle = -45;
}

struct Drawn {
  gfx::Image image;
  std::string figures;  // what the painter returned, printed
};

using Painter = std::function<std::string(gfx::Canvas&, gfx::Size)>;

Drawn Paint(const Painter& paint, gfx::Size size, bool reference) {
  SetVexaReferencePaint(reference);
  Drawn d;
  d.image = gfx::Image::Create(size.cx, size.cy);
  {
    gfx::Canvas dc(d.image);
    dc.FillSolidRect(0, 0, size.cx, size.cy, gfx::RGB(7, 8, 9));  // not the views' black
    d.figures = paint(dc, size);
    dc.Flush();
  }
  SetVexaReferencePaint(false);
  return d;
}

// Pixels that differ (with the first of them), and pixels the view coloured.
struct Comparison {
  int differing = 0, coloured = 0;
  std::string first;
};
Comparison Compare(const gfx::Image& a, const gfx::Image& b) {
  Comparison c;
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x) {
      const gfx::Color p = a.GetPixel(x, y), q = b.GetPixel(x, y);
      if (p != q && c.differing++ == 0) c.first = "(" + std::to_string(x) + "," + std::to_string(y) + ")";
      if (p != gfx::RGB(0, 0, 0) && p != gfx::RGB(7, 8, 9)) ++c.coloured;
    }
  return c;
}

class VexaViewsPaint : public ::testing::Test {
 protected:
  void SetUp() override {
    SeedRecord();
    core::VexaZoomLevel = 0;
    core::VexaPanX = core::VexaPanY = 0;
  }
  void TearDown() override {
    SetVexaReferencePaint(false);
    std::memset(core::VexaPrimaryRecord, 0, sizeof core::VexaPrimaryRecord);
    std::memset(&core::AppearanceExportRecord, 0, sizeof core::AppearanceExportRecord);
    core::VexaDataSet = 0;
    core::VexaZoomLevel = 0;
    core::VexaPanX = core::VexaPanY = 0;
    core::View3DState = {};
  }
};

struct ComparedView {
  const char* name;
  const char* file;
  bool follows_zoom;     // else the zoom and pan cases would repeat the same paint
  bool whole_mesh_once;  // the whole mesh (level 0), by far the slowest paint, on the first pane only
  Painter paint;
};

const ComparedView kComparedViews[] = {
    {"L* image", "l_image", true, false,
     [](gfx::Canvas& dc, gfx::Size s) {
       const LImageFigures f = DrawLImageView(dc, s);
       return std::to_string(f.drawn) + " " + std::to_string(f.l_average) + " " + std::to_string(f.l_deviation) + " " +
              std::to_string(f.y_average) + " " + std::to_string(f.y_deviation);
     }},
    {"L* projection", "l_projection", false, false,
     [](gfx::Canvas& dc, gfx::Size s) {
       DrawLProjectionView(dc, s);
       return std::string();
     }},
    {"L* mesh", "l_mesh", true, true,
     [](gfx::Canvas& dc, gfx::Size s) {
       const L3dFigures f = DrawL3dView(dc, s);
       return std::to_string(f.taken) + " " + std::to_string(f.si) + " " + std::to_string(f.window.x0);
     }},
    {"peak profile", "peak_profile", false, false,
     [](gfx::Canvas& dc, gfx::Size s) {
       DrawPeakProfileView(dc, s);
       return std::string();
     }},
};

// The buffered paint of one view against its reference paint over the zoom, pan and pane cases.
void CompareWithReference(const ComparedView& v) {
  // Zoom, pan and pane: the whole picture, an overhanging one, enlarged squares at the pane's
  // edges, panned off one side, a pane smaller than one square, and odd pane sizes.
  const struct {
    int level, pan_x, pan_y;
    gfx::Size size;
  } cases[] = {
      {0, 0, 0, {600, 600}},     {0, 0, 0, {401, 333}},   {1, 37, -20, {300, 300}}, {2, 0, 0, {317, 300}},
      {3, -130, 90, {300, 251}}, {5, 10, 10, {300, 300}}, {5, 0, 0, {20, 20}},      {0, 300, -300, {175, 350}},
  };
  for (const auto& c : cases) {
    core::VexaZoomLevel = c.level;
    core::VexaPanX = c.pan_x;
    core::VexaPanY = c.pan_y;
    if (!v.follows_zoom && (c.level != 0 || c.pan_x != 0 || c.pan_y != 0)) continue;
    if (v.whole_mesh_once && c.level == 0 && &c != &cases[0]) continue;
    SCOPED_TRACE(std::string(v.name) + " at level " + std::to_string(c.level) + ", pan " + std::to_string(c.pan_x) +
                 " " + std::to_string(c.pan_y) + ", pane " + std::to_string(c.size.cx) + " x " +
                 std::to_string(c.size.cy));
    const Drawn reference = Paint(v.paint, c.size, true);
    const Drawn buffered = Paint(v.paint, c.size, false);
    const Comparison cmp = Compare(buffered.image, reference.image);
    EXPECT_EQ(cmp.differing, 0) << "first at " << cmp.first;
    EXPECT_EQ(buffered.figures, reference.figures);
    if (c.size.cx >= 175) {
      EXPECT_GT(cmp.coloured, 1000) << "the case draws something to compare";
    }
    if (&c == &cases[0]) {
      buffered.image.Save(platform::testkit::ScreenshotDir() / ("vexa_views_" + std::string(v.file) + ".png"));
    }
  }
}

// One test a view, so that the slow reference paints run side by side.
TEST_F(VexaViewsPaint, BufferedLImageEqualsTheReferencePaintPixelForPixel) { CompareWithReference(kComparedViews[0]); }
TEST_F(VexaViewsPaint, BufferedLProjectionEqualsTheReferencePaintPixelForPixel) {
  CompareWithReference(kComparedViews[1]);
}
TEST_F(VexaViewsPaint, BufferedLMeshEqualsTheReferencePaintPixelForPixel) { CompareWithReference(kComparedViews[2]); }
TEST_F(VexaViewsPaint, BufferedPeakProfileEqualsTheReferencePaintPixelForPixel) {
  CompareWithReference(kComparedViews[3]);
}

TEST_F(VexaViewsPaint, MeshMarksAtThePaneEdgesAndUnderOtherViewAngles) {
  // Turned and tilted so that marks fall on, next to and past every edge of a small pane: those
  // are drawn by the canvas, the inner ones stamped, and the image is the same.
  const struct {
    double tilt, turn, distance;
    gfx::Size size;
  } cases[] = {
      {15, -45, 1500, {300, 200}}, {60, 30, 900, {250, 250}}, {0, 0, 5000, {120, 90}}, {-30, 170, 700, {400, 300}}};
  core::VexaZoomLevel = 2;  // every fourth point of the same mesh: the same edges, a quarter of the marks
  for (const auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.tilt) + " " + std::to_string(c.turn));
    core::View3DState.tiltAngle = c.tilt;
    core::View3DState.turnAngle = c.turn;
    core::View3DState.viewerDistance = c.distance;
    const Painter mesh = [](gfx::Canvas& dc, gfx::Size s) {
      const L3dFigures f = DrawL3dView(dc, s);
      return std::to_string(f.taken) + " " + std::to_string(f.si);
    };
    const Drawn reference = Paint(mesh, c.size, true);
    const Drawn buffered = Paint(mesh, c.size, false);
    const Comparison cmp = Compare(buffered.image, reference.image);
    EXPECT_EQ(cmp.differing, 0) << "first at " << cmp.first;
    EXPECT_EQ(buffered.figures, reference.figures);
    EXPECT_GT(cmp.coloured, 100);
  }
}

TEST_F(VexaViewsPaint, AKeptPictureIsUsedOnlyForTheSameInputs) {
  const Painter views[] = {
      [](gfx::Canvas& dc, gfx::Size s) {
        const LImageFigures f = DrawLImageView(dc, s);
        return std::to_string(f.drawn) + " " + std::to_string(f.l_average) + " " + std::to_string(f.y_deviation);
      },
      [](gfx::Canvas& dc, gfx::Size s) {
        DrawLProjectionView(dc, s);
        return std::string();
      },
      [](gfx::Canvas& dc, gfx::Size s) {
        const L3dFigures f = DrawL3dView(dc, s);
        return std::to_string(f.taken) + " " + std::to_string(f.si) + " " + std::to_string(f.window.x0);
      },
      [](gfx::Canvas& dc, gfx::Size s) {
        DrawPeakProfileView(dc, s);
        return std::string();
      },
  };
  gfx::Size pane{300, 300};
  // Each change of an input, and the views it must change.
  const struct {
    const char* name;
    std::function<void()> change;
    std::vector<int> changes;
  } changes[] = {
      {"nothing", [] {}, {}},
      {"L* of a few pixels",  // ten lines, as the projection's columns are narrower than a pixel
       [] {
         for (int line = 295; line < 305; ++line) Put(1, core::vexa::kLImage, line * 600 + 300, 99.0f);
       },
       {0, 1, 2}},
      {"zoom", [] { core::VexaZoomLevel = 3; }, {0, 2}},
      {"pan", [] { core::VexaPanX = 5; }, {0, 2}},
      {"3-D view", [] { core::View3DState.turnAngle = -40; }, {2}},
      {"peak map",  // a block of marks: one alone may lie under its neighbours
       [] {
         for (int x = 290; x < 310; ++x)
           for (int y = 290; y < 310; ++y) core::AppearanceExportRecord.PeakMap[1][x][y] ^= 1;
       },
       {2}},
      {"peak distribution", [] { core::AppearanceExportRecord.PeakDistribution[1][20][20] += 1.0f; }, {3}},
      {"slot", [] { core::VexaDataSet = 2; }, {0, 1, 2, 3}},
      {"pane",
       [&pane] {
         pane = {301, 300};
       },
       {0, 1, 2, 3}},
  };
  for (const auto& c : changes) {
    SCOPED_TRACE(c.name);
    SeedRecord();
    core::VexaZoomLevel = 2;  // a quarter of the mesh's points, for time
    core::VexaPanX = core::VexaPanY = 0;
    pane = {300, 300};
    std::vector<Drawn> before;
    for (const Painter& v : views) before.push_back(Paint(v, pane, false));  // and kept
    c.change();
    for (int v = 0; v < 4; ++v) {
      SCOPED_TRACE(v);
      const Drawn kept = Paint(views[v], pane, false);
      ForgetVexaViewPictures();
      const Drawn fresh = Paint(views[v], pane, false);
      const Comparison cmp = Compare(kept.image, fresh.image);
      EXPECT_EQ(cmp.differing, 0) << "first at " << cmp.first;
      EXPECT_EQ(kept.figures, fresh.figures);
      const bool changed = before[static_cast<std::size_t>(v)].image.Width() != fresh.image.Width() ||
                           Compare(before[static_cast<std::size_t>(v)].image, fresh.image).differing > 0;
      EXPECT_EQ(changed, std::count(c.changes.begin(), c.changes.end(), v) == 1);
    }
  }
}

}  // namespace
}  // namespace gui::measurement
