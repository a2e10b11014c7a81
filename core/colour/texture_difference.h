#pragma once
// Texture differences of effect finishes: sparkle intensity Si, sparkle area Sa and
// graininess G at one angle class (0 = 15°, 1 = 45°, 2 = 75°), and the tolerance contour
// around a standard.

namespace core {

// One angle class's texture values: Si, Sa, G.
struct TextureTriple {
  double si = 0, sa = 0, g = 0;
};

// The custom formula when `DeltaEVariant` is 3, else the standard one. A class outside
// 0..2 has no constants and gives 0.
double TextureDifference(const TextureTriple& first, const TextureTriple& second, int angle_class);
double TextureDifferenceStandard(const TextureTriple& first, const TextureTriple& second, int angle_class);
double TextureDifferenceCustom(const TextureTriple& first, const TextureTriple& second, int angle_class);
double TextureDifferencePlain(const TextureTriple& first, const TextureTriple& second, int angle_class);

// The closed curve on which TextureDifference from `centre` equals `tolerance`, as 180
// offsets from the centre (directions 0, 2, ..., 358 degrees) in the plane's two axes:
// plane 0 Si against Sa, 1 Si against G, 2 Sa against G.
struct ContourPoint {
  double x = 0, y = 0;
};
void TextureToleranceContour(const TextureTriple& centre, double tolerance, ContourPoint points[180], int angle_class,
                             int plane);

}  // namespace core
