/*
 * Ray-traces one ellipsoid inside a box of environment walls and stretches the matching part of
 * the picture into a window. One process-wide state, counted by its users, holds the scene, the
 * inputs and the picture. The table and parameter setters compare new input with what is held and
 * mark the picture stale on a difference; the next render or show call traces every pixel and
 * clears the mark. Spectra come in through BuildAngleColourTables as colours per aspecular degree,
 * which TracePixel reads at the angle between mirror and viewing direction. Without a state the
 * setters do nothing.
 */
#include "gui/graphs/appearance_renderer.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "appearance/incidence_group_tables.h"
#include "appearance/incidence_groups.h"
#include "core/data/settings_block.h"
#include "platform/fs/fs.h"

namespace gui::graphs {

namespace gfx = platform::gfx;

namespace {

constexpr int kSize = kAppearanceImageSize;
// The incidence groups the colour evaluation reaches.
constexpr int kEvaluatedGroups = 10;
// Half the width of the screen plane, which TracePixel puts 1 unit in front of the eye (32 against
// 33 units from the origin). At the origin the view thus reaches about 33 * 0.0234 = 0.77 to each
// side, so the ellipsoid, 0.5 at its longest, fits whole.
constexpr double kHalfWidth = 12.0 / 512.0;
// Together at most 1.0859, so a highlight can pass full scale; the bytes are clamped when
// TracePixel stores them.
constexpr double kAmbient = 0.234375, kDiffuse = 0.3515625, kSpecular = 0.5;
constexpr float kSparkleStep = 0.6f;
constexpr double kSemiAxis[3] = {1.0, 0.4, 0.75};  // times the size 0.5

struct Quaternion {
  double w = 1, x = 0, y = 0, z = 0;
};

Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
Vec3 operator-(Vec3 a, Vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
Vec3 operator*(double s, Vec3 a) { return {s * a.x, s * a.y, s * a.z}; }
double Dot(Vec3 a, Vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }

// Scales to length 1 and answers the former length; a zero vector stays as it is.
double NormaliseVector(Vec3& v) {
  const double length = std::sqrt(Dot(v, v));
  if (length > 0) v = (1.0 / length) * v;
  return length;
}

// The axis may have any length, as the local copy is normalised; a zero axis leaves the vector
// part zero.
Quaternion QuaternionFromAxisAngle(Vec3 axis, double angle) {
  NormaliseVector(axis);
  const double s = std::sin(angle / 2);
  return {std::cos(angle / 2), s * axis.x, s * axis.y, s * axis.z};
}

// The order of the factors counts: with unit quaternions the product turns by b first and then by
// a.
Quaternion MultiplyQuaternions(const Quaternion& a, const Quaternion& b) {
  return {a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z, a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y,
          a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x, a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w};
}

// The upper-left 3 x 3 block, by rows.
std::array<Vec3, 3> QuaternionToMatrix(const Quaternion& q) {
  const double w = q.w, x = q.x, y = q.y, z = q.z;
  return {Vec3{1 - 2 * y * y - 2 * z * z, 2 * x * y + 2 * w * z, 2 * z * x - 2 * w * y},
          Vec3{2 * x * y - 2 * w * z, 1 - 2 * z * z - 2 * x * x, 2 * y * z + 2 * w * x},
          Vec3{2 * z * x + 2 * w * y, 2 * y * z - 2 * w * x, 1 - 2 * x * x - 2 * y * y}};
}

// Row vector times matrix, so m[0] is where the x axis goes. A quarter turn about z (w = z =
// 0.7071) has m[0] = (0, 1, 0): x turns into y. Using the rows as columns would turn the other
// way.
Vec3 TransformByMatrix(Vec3 v, const std::array<Vec3, 3>& m) { return v.x * m[0] + v.y * m[1] + v.z * m[2]; }

// Integers 0..32767 from a seed, the usual linear congruential steps.
class NoiseGenerator {
 public:
  void Seed(std::uint32_t seed) { state_ = seed; }
  // The state wraps modulo 2^32 and bits 16 to 30 are the answer. Seed 1 steps to 214013 + 2531011
  // = 2745024, which shifted right by 16 gives 41.
  int Next() {
    state_ = state_ * 214013u + 2531011u;
    return static_cast<int>((state_ >> 16) & 0x7FFF);
  }

 private:
  std::uint32_t state_ = 1;
};

struct RendererState {
  AppearanceScene scene;
  std::vector<std::uint8_t> picture;      // B, G, R, rows top-down
  std::vector<std::uint8_t> environment;  // the same layout
  gfx::Image image;
  AngleColourTables tables[2];
  AppearanceRenderParameters parameters[2] = {};
  std::uint32_t seed = 1;
  // Starts true, so the first render or show traces even when no input was ever set.
  bool stale = true;
};

std::unique_ptr<RendererState> g_state;
int g_users = 0;
// Runs on over a release and a new initialisation, so compare differences and not absolute values.
int g_traces = 0;
const AngleColourTables kBlackTables{};

void BuildScene(AppearanceScene& scene) {
  const Quaternion camera = QuaternionFromAxisAngle({-2.0 / 3, 2.0 / 3, 1.0 / 3}, 3.0 * 3.141592653589793 / 8.0);
  const auto rows = QuaternionToMatrix(camera);
  scene.CameraX = rows[0];
  scene.CameraY = rows[1];
  scene.CameraZ = rows[2];
  // About (-15.8, -24.9, -14.9): outside the wall box, looking along CameraZ at the origin.
  scene.Eye = -33.0 * scene.CameraZ;
  // A rotation vector: its direction is the axis and its length the angle in radians, hence the
  // length taken below before the axis is normalised.
  Vec3 turn{0.0, 0.09375 * 3.141592653589793, 3.141592653589793 / 2.0};
  const double angle = std::sqrt(Dot(turn, turn));
  const Quaternion light = MultiplyQuaternions(QuaternionFromAxisAngle(turn, angle), Quaternion{1, 0, 0, -1});
  // A position and not a direction: TracePixel subtracts the hit point from it, so the light
  // direction varies over the surface.
  scene.Light = TransformByMatrix({0.0, 0.0, -1.0}, QuaternionToMatrix(light));
}

// A failed load returns before the first write and so keeps the held pixels. A picture smaller
// than 768 x 768 overwrites its own area at the top left and leaves the rest as it was, black
// after initialisation.
bool LoadEnvironment(RendererState& state) {
  gfx::Image file;
  if (!file.Load(platform::fs::HostPath(kEnvironmentPicturePath))) return false;
  const int w = std::min(file.Width(), kSize), h = std::min(file.Height(), kSize);
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w; ++c) {
      const gfx::Color colour = file.GetPixel(c, r);
      std::uint8_t* p = &state.environment[(static_cast<std::size_t>(r) * kSize + c) * 3];
      p[0] = static_cast<std::uint8_t>(gfx::GetBValue(colour));
      p[1] = static_cast<std::uint8_t>(gfx::GetGValue(colour));
      p[2] = static_cast<std::uint8_t>(gfx::GetRValue(colour));
    }
  }
  return true;
}

// Column and row of each face's top-left texel in an unfolded cube: faces 1, 4, 0 and 5 side by
// side from row 288, face 2 above face 4 and face 3 below it. The index order must agree with the
// face numbers in WallTexel.
constexpr int kFaceOrigin[6][2] = {{384, 288}, {0, 288}, {192, 96}, {192, 480}, {192, 288}, {576, 288}};

// Face 4 at a = b = 0.5 reads column 192 + 96 = 288 and row 288 + 96 = 384. A coordinate of
// exactly 1 lands one texel past the face, in its neighbour in the picture; the clamp only keeps
// the read inside the buffer. Stored B, G, R, answered R, G, B.
std::array<int, 3> Texel(const RendererState& state, double a, double b, int face) {
  const int column = std::clamp(kFaceOrigin[face][0] + static_cast<int>(kEnvironmentFace * a), 0, kSize - 1);
  const int row = std::clamp(kFaceOrigin[face][1] + static_cast<int>(kEnvironmentFace * b), 0, kSize - 1);
  const std::uint8_t* p = &state.environment[(static_cast<std::size_t>(row) * kSize + column) * 3];
  return {p[2], p[1], p[0]};
}

double Axis(const Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }

// The face and its coordinates of a point on wall (axis, sign) of the box [-1, 1]^3.
std::array<int, 3> WallTexel(const RendererState& state, const Vec3& p, int axis, int sign) {
  if (axis == 1)
    return sign > 0 ? Texel(state, (p.x + 1) / 2, (1 - p.z) / 2, 3) : Texel(state, (p.x + 1) / 2, (p.z + 1) / 2, 2);
  if (axis == 2)
    return sign > 0 ? Texel(state, (p.x + 1) / 2, (p.y + 1) / 2, 4) : Texel(state, (1 - p.x) / 2, (p.y + 1) / 2, 5);
  return sign < 0 ? Texel(state, (p.z + 1) / 2, (p.y + 1) / 2, 1) : Texel(state, (1 - p.z) / 2, (p.y + 1) / 2, 0);
}

// Strict bounds, written so that a NaN coordinate also fails. A ray that meets an edge exactly
// belongs to neither wall and gets no texel.
bool InsideOthers(const Vec3& p, int axis) {
  for (int a = 0; a < 3; ++a) {
    if (a != axis && !(Axis(p, a) > -1.0 && Axis(p, a) < 1.0)) return false;
  }
  return true;
}

// Zero for a base of 0 whatever the exponent, where std::pow would give 1 for exponent 0 and
// infinity for a negative one.
double Power(double base, double exponent) { return base > 0 ? std::pow(base, exponent) : 0.0; }

// Casts one ray through pixel k, counted along the rows. A background pixel draws no noise and a
// surface pixel draws two or three numbers from the shared generator, so the pixels must be traced
// one after another in index order; another order or parallel tracing would change the picture for
// the same seed.
void TracePixel(RendererState& s, NoiseGenerator& noise, int k, std::uint8_t* out) {
  const int c = k % kSize, r = k / kSize;
  const double u = static_cast<double>(c) / kSize, v = static_cast<double>(r) / kSize;
  const double sx = -kHalfWidth + 2 * kHalfWidth * u, sy = -kHalfWidth + 2 * kHalfWidth * v;
  const Vec3 screen = sx * s.scene.CameraX + sy * s.scene.CameraY + (-32.0) * s.scene.CameraZ;
  const Vec3 e = s.scene.Eye;
  const Vec3 d = screen - e;

  // The dot product after dividing each axis by its semi-axis. In that space the ellipsoid is a
  // sphere of radius 0.5, so the ray meets it where q(e + t d, e + t d) = 0.25, a quadratic in t.
  auto q = [](const Vec3& a, const Vec3& b) {
    return a.x * b.x / (kSemiAxis[0] * kSemiAxis[0]) + a.y * b.y / (kSemiAxis[1] * kSemiAxis[1]) +
           a.z * b.z / (kSemiAxis[2] * kSemiAxis[2]);
  };
  const double qa = q(d, d), qb = 2 * q(d, e), qc = q(e, e) - 0.25;
  const double disc = qb * qb - 4 * qa * qc;
  int rgb[3] = {0, 0, 0};
  if (disc < 0) {
    // Background: the first wall the eye faces whose crossing lies inside the box.
    struct Wall {
      int axis, sign;
      bool applies;
    };
    // A wall applies when the eye lies on the other side of zero from it. The eye has three
    // negative components, so the three positive walls are tried here, in the order y, x, z; a ray
    // that passes all of them stays black.
    const Wall walls[6] = {{1, 1, e.y < 0},  {0, 1, e.x < 0},  {2, 1, e.z < 0},
                           {1, -1, e.y > 0}, {2, -1, e.z > 0}, {0, -1, e.x > 0}};
    for (const Wall& w : walls) {
      if (!w.applies || Axis(d, w.axis) == 0) continue;
      const double t = (w.sign - Axis(e, w.axis)) / Axis(d, w.axis);
      const Vec3 p = e + t * d;
      if (!InsideOthers(p, w.axis)) continue;
      const auto texel = WallTexel(s, p, w.axis, w.sign);
      rgb[0] = texel[0], rgb[1] = texel[1], rgb[2] = texel[2];
      break;
    }
  } else {
    // The smaller root is the near surface, because qa is positive for any ray direction other
    // than zero.
    const double t = (-qb - std::sqrt(disc)) / (2 * qa);
    const Vec3 h = e + t * d;
    const int sample = h.z > 0 ? 0 : 1;
    const AngleColourTables& table = s.tables[sample];
    const AppearanceRenderParameters& p = s.parameters[sample];

    // The gradient of the ellipsoid equation, which is normal to the surface; the hit point itself
    // would be normal only on a sphere.
    Vec3 n{h.x / (kSemiAxis[0] * kSemiAxis[0]), h.y / (kSemiAxis[1] * kSemiAxis[1]),
           h.z / (kSemiAxis[2] * kSemiAxis[2])};
    NormaliseVector(n);
    Vec3 l = s.scene.Light - h;
    NormaliseVector(l);
    Vec3 view = e - h;
    NormaliseVector(view);
    const double nl = Dot(n, l);
    Vec3 mirror = (2 * nl) * n - l;
    NormaliseVector(mirror);
    Vec3 half = view + l;
    NormaliseVector(half);

    const double cos_i = std::clamp(nl, 0.0, 1.0);
    const double shade = kDiffuse * cos_i + kAmbient + kSpecular * std::pow(Dot(half, n), 12);
    // Degrees between mirror and viewing direction. The inner clamp is needed because rounding can
    // push the dot product of two unit vectors just past 1, where acos gives NaN, and that would
    // reach the table index.
    const double alpha =
        std::clamp(std::acos(std::clamp(Dot(mirror, view), -1.0, 1.0)) * 180.0 / 3.141592653589793, 0.0, 180.0);

    // Which side of the mirror direction the viewer is on, seen across the mirror axis.
    const double rr = Dot(mirror, mirror);
    const Vec3 lp = l - (Dot(mirror, l) / rr) * mirror;
    const Vec3 vp = view - (Dot(mirror, view) / rr) * mirror;
    const double lengths = std::sqrt(Dot(lp, lp) * Dot(vp, vp));
    // Along the mirror direction itself the two sides meet: an even blend.
    const double beta =
        lengths > 1e-12 ? std::acos(std::clamp(Dot(lp, vp) / lengths, -1.0, 1.0)) * 180.0 / 3.141592653589793 : 90.0;
    // Weight of the light-side table: 1 when the viewer is on the light's side of the mirror axis
    // (beta 0), 0 straight across from it. Beta 45 blends 0.75 light side with 0.25 far side.
    const double w = 1.0 - beta / 180.0;

    // Linear between whole degrees: alpha 12.25 takes 0.75 of entry 12 and 0.25 of entry 13. At
    // 180 the last entry is read alone, since entry 181 does not exist.
    const int i = static_cast<int>(alpha);
    const double f = alpha - i;
    double colour[3];
    for (int ch = 0; ch < 3; ++ch) {
      auto m = [&](int step) {
        return (w * table.LightSideTable[step][ch] + (1 - w) * table.FarSideTable[step][ch]) / 255.0;
      };
      colour[ch] = i >= 180 ? m(180) : (1 - f) * m(i) + f * m(i + 1);
    }
    // Falls from 1 at the mirror direction to 0 opposite it, so grain and sparkle weaken away from
    // the highlight.
    const double fade = 1.0 - alpha / 180.0;
    const double r1 = noise.Next() / 32767.0;
    // Centred on zero: at fade 1 it runs from -p[0] / 2 to +p[0] / 2. One value serves all three
    // channels, so it shifts them equally.
    const double grain = static_cast<float>((r1 - 0.5) * p[0] * Power(fade, p[1]));
    const double r2 = noise.Next() / 32767.0;
    double sparkle = 0.0;
    // The third number is drawn for sparkling pixels alone. A change of p[2] or p[3] can therefore
    // shift the noise sequence, and with it the grain, of the pixels that follow.
    if (r2 * Power(fade, p[2]) > p[3]) {
      const float s3 = static_cast<float>(noise.Next() / 32767.0 * p[4]);
      sparkle = kSparkleStep * s3;
    }
    for (int ch = 0; ch < 3; ++ch) {
      const double value = (colour[ch] + grain + sparkle) * shade * 255.0;
      // Bounded before the cast, because converting a double outside the range of int is
      // undefined; NaN and infinity become 0.
      rgb[ch] = std::isfinite(value) ? static_cast<int>(std::clamp(value, -1e6, 1e6)) : 0;
    }

    Vec3 reflected = (2 * Dot(view, n)) * n - view;
    NormaliseVector(reflected);
    constexpr int kOrder[6][2] = {{1, 1}, {1, -1}, {2, 1}, {2, -1}, {0, -1}, {0, 1}};
    // The hit lies inside the box, so the reflected ray leaves through one wall: the one with a
    // positive distance whose crossing is within the other two ranges.
    for (const auto& wall : kOrder) {
      const double along = Axis(reflected, wall[0]);
      if (along == 0) continue;
      const double tw = (wall[1] - Axis(h, wall[0])) / along;
      if (!(tw > 0)) continue;
      const Vec3 hit = h + tw * reflected;
      if (!InsideOthers(hit, wall[0])) continue;
      const auto texel = WallTexel(s, hit, wall[0], wall[1]);
      // The reflection is added on top of the shaded colour, unshaded, as the fraction p[9] of the
      // texel; sums past 255 are cut when stored.
      for (int ch = 0; ch < 3; ++ch) rgb[ch] += static_cast<int>(texel[ch] * p[9]);
      break;
    }
  }
  out[0] = static_cast<std::uint8_t>(std::clamp(rgb[2], 0, 255));
  out[1] = static_cast<std::uint8_t>(std::clamp(rgb[1], 0, 255));
  out[2] = static_cast<std::uint8_t>(std::clamp(rgb[0], 0, 255));
}

// Reseeds, traces into the byte buffer and then copies that into the image that is blitted. The
// stale mark is cleared last, when the image is complete.
void Trace(RendererState& s) {
  NoiseGenerator noise;
  noise.Seed(s.seed);
  for (int k = 0; k < kSize * kSize; ++k) TracePixel(s, noise, k, &s.picture[static_cast<std::size_t>(k) * 3]);
  for (int r = 0; r < kSize; ++r) {
    for (int c = 0; c < kSize; ++c) {
      const std::uint8_t* p = &s.picture[(static_cast<std::size_t>(r) * kSize + c) * 3];
      s.image.SetPixel(c, r, gfx::RGB(p[2], p[1], p[0]));
    }
  }
  s.stale = false;
  ++g_traces;
}

}  // namespace

bool InitAppearanceRenderer() {
  if (g_state) {
    ++g_users;
    return true;
  }
  auto state = std::make_unique<RendererState>();
  BuildScene(state->scene);
  state->picture.assign(static_cast<std::size_t>(kSize) * kSize * 3, 0);
  state->environment.assign(static_cast<std::size_t>(kSize) * kSize * 3, 0);
  state->image = gfx::Image::Create(kSize, -kSize, 24);
  if (state->image.IsNull()) return false;
  // Read once, not at every paint: the picture is the installation's and does not change while
  // the program runs, and 1.7 MB from disk at each paint only slows the user-interface thread.
  LoadEnvironment(*state);
  // The state becomes visible only once it is complete, so a failed image creation leaves the
  // renderer not ready and counts no user. A missing environment picture is no failure: the walls
  // are then black.
  g_state = std::move(state);
  g_users = 1;
  return true;
}

// An extra release without a state is ignored. The last one frees the image, tables and scene, so
// references obtained from the readers end with it.
void ReleaseAppearanceRenderer() {
  if (!g_state) return;
  if (--g_users > 0) return;
  g_state.reset();
  g_users = 0;
}

bool AppearanceRendererReady() { return g_state != nullptr; }

const AppearanceScene& AppearanceSceneConstants() {
  static const AppearanceScene kNone{};
  return g_state ? g_state->scene : kNone;
}

// Groups the measuring geometries by incidence, builds one colour table for each group and samples
// them along two arcs, one per side. The large work arrays are static, so calls must not overlap.
// The work is done before SetAngleColourTables looks for a state, so the triples are updated even
// without one.
void BuildAngleColourTables(const core::AngleSpectra& spectra, core::ColourTriple (&triples)[10], int sample) {
  if (sample < 0 || sample > 1) return;
  AngleColourTables result{};
  static float aspecular[appearance::kMaxIncidenceGroups][100];
  static int counts[appearance::kMaxIncidenceGroups];
  static float incidence[appearance::kMaxIncidenceGroups];
  static int rows[100];
  int group_count = 0;
  appearance::GroupGeometriesByIncidence(aspecular, counts, incidence, group_count, rows);
  static appearance::IncidenceGroupColorTable tables[kEvaluatedGroups];
  static appearance::IncidenceGroupWeights weights[kEvaluatedGroups];
  // Spectra begin at 400 nm in memory; place them where the table builder reads 400 nm.
  const int offset = std::clamp((400 - core::SettingsBlock.WavelengthRange[0]) / 10, 0, 4);
  int used = 0, listed = 0;
  for (int g = 0; g < std::min(group_count, kEvaluatedGroups); ++g) {
    // Ten members at most, as the local arrays and the spectra hold ten rows.
    const int count = std::min(counts[g], 10);
    if (count < 1) break;
    double member_rows[10][35] = {};
    double xyz[10][3] = {};
    for (int m = 0; m < count; ++m) {
      const int row = rows[listed + m];
      if (row < 0 || row >= 10) continue;
      // With a range starting at 360 nm the offset is 4 and the 31 values fill columns 4 to 34,
      // the end of the 35 columns; starting at 400 nm they fill 0 to 30.
      for (int b = 0; b < 31; ++b) member_rows[m][offset + b] = spectra[row][b];
      for (int c = 0; c < 3; ++c) xyz[m][c] = triples[row][c];
    }
    appearance::BuildAspecularColorTables(member_rows, xyz, 0, tables[g], aspecular[g], count);
    for (int m = 0; m < count; ++m) {
      const int row = rows[listed + m];
      if (row >= 0 && row < 10) triples[row] = {xyz[m][0], xyz[m][1], xyz[m][2]};
    }
    std::fill(std::begin(weights[g]), std::end(weights[g]), 1.0f);
    // Advances by the full count, not the capped one: after a group of 12 the next group's rows
    // begin at index 12 even though only ten were used.
    listed += counts[g];
    ++used;
  }
  if (used > 0) {
    for (int side = 0; side < 2; ++side) {
      for (int i = 0; i <= 180; ++i) {
        // Both sides start at 50 and move apart by half a unit a step, the far side to 140 and the
        // light side to -40. At step 0, theta is asin(1.4142 * 40 / 180), about 18.3 degrees, and
        // phi, kept 30 degrees below it, about -11.7.
        const double a = side == 0 ? 50.0 + 0.5 * i : 50.0 - 0.5 * i;
        // Past about step 174.56 of the light side the arcsine leaves its domain: the limit holds.
        const double theta = std::asin(std::clamp(std::sqrt(2.0) * (90.0 - a) / 180.0, -1.0, 1.0));
        const double phi = theta - 3.1415926 / 6.0;
        float colour[4] = {0, 0, 0, 0};
        appearance::EvaluateBrdfColor(static_cast<float>(phi), 0.0f, static_cast<float>(theta), 0.0f, tables, weights,
                                      incidence, used, colour, 1);
        const float cosine = std::cos(static_cast<float>(phi));
        auto& entry = side == 0 ? result.FarSideTable[i] : result.LightSideTable[i];
        for (int ch = 0; ch < 3; ++ch) {
          const double value = static_cast<double>(colour[ch]) * 255.0 * cosine;
          int v = std::isfinite(value) ? static_cast<int>(std::clamp(value, -1e6, 1e6)) : 0;
          // Only the far side is floored here; a light-side entry may stay negative and lower the
          // blend in TracePixel.
          if (side == 0 && v < 0) v = 0;
          entry[ch] = v;
        }
      }
    }
  }
  // Also reached when no group was usable: the black tables then replace the earlier colours.
  SetAngleColourTables(result, sample);
}

void SetAngleColourTables(const AngleColourTables& tables, int sample) {
  if (!g_state || sample < 0 || sample > 1) return;
  const auto& held = g_state->tables[sample];
  // Equal tables leave the picture valid, so a repaint with unchanged spectra costs no new trace.
  if (held.LightSideTable == tables.LightSideTable && held.FarSideTable == tables.FarSideTable) return;
  g_state->tables[sample] = tables;
  g_state->stale = true;
}

const AngleColourTables& GetAngleColourTables(int sample) {
  if (!g_state || sample < 0 || sample > 1) return kBlackTables;
  return g_state->tables[sample];
}

void SetAppearanceRenderParameters(const AppearanceRenderParameters& parameters, int sample) {
  if (!g_state || sample < 0 || sample > 1) return;
  if (g_state->parameters[sample] == parameters) return;
  g_state->parameters[sample] = parameters;
  g_state->stale = true;
}

void SetAppearanceNoiseSeed(std::uint32_t seed) {
  if (!g_state) return;
  g_state->seed = seed;
  // Set even for an unchanged seed, unlike in the two setters above.
  g_state->stale = true;
}

bool ReloadAppearanceEnvironment() {
  if (!g_state) return false;
  const bool loaded = LoadEnvironment(*g_state);
  if (loaded) g_state->stale = true;
  return loaded;
}

bool RenderAppearanceImage() {
  // The noise restarts from its seed, so a trace of unchanged inputs gives the same pixels:
  // tracing 589,824 rays again at every paint of the user-interface thread would show nothing new.
  if (!g_state || !g_state->stale) return false;
  Trace(*g_state);
  return true;
}

const gfx::Image& AppearanceImage() {
  static const gfx::Image kNull;
  return g_state ? g_state->image : kNull;
}

int AppearanceTraceCount() { return g_traces; }

// Keeps the span's proportions by cropping the picture. A span of 1536 x 768 scales by 0.5: y =
// 768 * 0.5 / 2 = 192 and the height is 384, so rows 192 to 576 are shown at full width.
gfx::Rect AppearanceSourceRect(int w, int h) {
  if (w <= 0 || h <= 0) return {};
  if (w > h) {
    const float sx = static_cast<float>(kSize) / static_cast<float>(w);
    const int y = static_cast<int>(static_cast<float>(w - h) * sx / 2);
    return {0, y, kSize, y + static_cast<int>(static_cast<float>(h) * sx)};
  }
  if (w < h) {
    const float sy = static_cast<float>(kSize) / static_cast<float>(h);
    const int x = static_cast<int>(static_cast<float>(h - w) * sy / 2);
    return {x, 0, x + static_cast<int>(static_cast<float>(w) * sy), kSize};
  }
  return {0, 0, kSize, kSize};
}

void ShowAppearanceImage(gfx::Canvas& canvas, const int horizontal[2], const int vertical[2]) {
  if (!g_state) return;
  const int w = std::abs(horizontal[1] - horizontal[0]), h = std::abs(vertical[1] - vertical[0]);
  if (w == 0 || h == 0) return;
  // Must come before the blit, which would otherwise show the picture of the former inputs; it
  // returns at once when nothing is stale.
  RenderAppearanceImage();
  const gfx::Rect src = AppearanceSourceRect(w, h);
  canvas.SetStretchBltMode(gfx::HALFTONE);
  canvas.StretchBlt(horizontal[0], vertical[0], w, h, g_state->image, src.left, src.top, src.Width(), src.Height(),
                    gfx::SRCCOPY);
}

void ShowAppearanceImage(const platform::ui::Window& window, const int horizontal[2], const int vertical[2]) {
  if (!g_state) return;
  platform::ui::ClientDC dc(window);
  ShowAppearanceImage(dc, horizontal, vertical);
}

std::array<int, 3> SampleEnvironmentCube(double a, double b, int face) {
  if (!g_state || face < 0 || face > 5) return {0, 0, 0};
  return Texel(*g_state, a, b, face);
}

}  // namespace gui::graphs
