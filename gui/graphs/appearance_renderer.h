#pragma once
// The ray-traced appearance picture: one ellipsoid cut along z = 0, its z > 0 half painted
// with the target (sample 0) and the rest with the trial (sample 1), lit by a point light,
// mirroring a cube environment picture and carrying the samples' grain and sparkle.
//
// The picture (768 x 768) is traced when its inputs change, not at paint: BuildAngleColourTables
// and SetAppearanceRenderParameters mark it stale, RenderAppearanceImage traces it, and
// ShowAppearanceImage only blits (tracing first when it is still stale). The noise comes from
// the renderer's own generator, restarted from its seed at each trace, so one set of inputs
// always gives one picture. The environment picture is read when the renderer is initialised
// (and by ReloadAppearanceEnvironment), not at every paint.
//
// The state is process-wide and shared by every window that shows the picture: each
// InitAppearanceRenderer is matched by one ReleaseAppearanceRenderer, and the state is freed
// with the last release, so no window paints from a state another window released.

#include <array>
#include <cstdint>
#include <vector>

#include "core/colour/colour_types.h"
#include "core/data/spectra.h"
#include "engine/texture/texture_render.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/window.h"

namespace gui::graphs {

inline constexpr int kAppearanceImageSize = 768;
inline constexpr int kEnvironmentFace = kAppearanceImageSize / 4;
inline constexpr char kEnvironmentPicturePath[] = "C:\\Corvane\\Information\\BackGround\\texture_town.bmp";

using AppearanceRenderParameters = engine::FlakeRenderParameters;

// Per degree of aspecular angle, R, G, B on the 0..255 scale.
struct AngleColourTables {
  std::array<std::array<int, 3>, 181> LightSideTable{};
  std::array<std::array<int, 3>, 181> FarSideTable{};
};

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

// The fixed scene, built by InitAppearanceRenderer.
struct AppearanceScene {
  Vec3 CameraX, CameraY, CameraZ;  // rows of the camera rotation, in world space
  Vec3 Eye;
  Vec3 Light;
};

bool InitAppearanceRenderer();
void ReleaseAppearanceRenderer();
bool AppearanceRendererReady();
const AppearanceScene& AppearanceSceneConstants();  // valid while ready

// Fills sample `sample`'s tables from its spectra (the colour triples are recomputed from
// them). Without measuring geometries the tables stay black.
void BuildAngleColourTables(const core::AngleSpectra& spectra, core::ColourTriple (&triples)[10], int sample);
void SetAngleColourTables(const AngleColourTables& tables, int sample);
const AngleColourTables& GetAngleColourTables(int sample);
void SetAppearanceRenderParameters(const AppearanceRenderParameters& parameters, int sample);

void SetAppearanceNoiseSeed(std::uint32_t seed);
// Re-reads the environment picture; a missing or unreadable one keeps what was held.
bool ReloadAppearanceEnvironment();

// Traces the picture when its inputs changed since the last trace; answers whether it traced.
bool RenderAppearanceImage();
// The traced picture (null while uninitialised).
const platform::gfx::Image& AppearanceImage();
// The number of traces so far (tests: a paint must not trace).
int AppearanceTraceCount();

// The source rectangle of the 768 x 768 picture shown in a span of width w and height h: the
// middle band across a wider span, the middle column band of a taller one.
platform::gfx::Rect AppearanceSourceRect(int w, int h);

// Draws the picture into the span (client pixels); nothing while uninitialised or for a span
// of zero width or height.
void ShowAppearanceImage(platform::gfx::Canvas& canvas, const int horizontal[2], const int vertical[2]);
void ShowAppearanceImage(const platform::ui::Window& window, const int horizontal[2], const int vertical[2]);

// The texel of face `face` (0..5) at face coordinates a, b in 0..1: R, G, B.
std::array<int, 3> SampleEnvironmentCube(double a, double b, int face);

}  // namespace gui::graphs
