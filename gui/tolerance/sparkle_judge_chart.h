#pragma once
// The Option page's chart B: texture pairs judged by eye, at 15 and at 45 degrees, each
// pair a marker at its texture difference (ΔSi, ΔSa, ΔG) coloured from fail to pass, with
// the geometry's ΔE*ab limit as circles; its fifth mode judges the pairs by the
// texture-difference equation instead and lists the verdicts.

#include <span>

#include "platform/gfx/canvas.h"

namespace gui::tolerance {

// One judged pair at one angle: the standard's and the comparison's sparkle grade,
// intensity, area and graininess, and the visual rating 0 (fail) to 6 (pass).
struct TexturePairRecord {
  int pair;  // from 1, the same pair in both sets
  float sg1, si1, sa1, g1;
  float sg2, si2, sa2, g2;
  int rating;
};
// The pairs on record at 15 (angle class 0) or 45 degrees (1).
std::span<const TexturePairRecord> TextureVisualPairs(int angle_class);

// The full scale: the next step of the chart's scale above the largest |ΔSa|, |ΔSi| of both
// sets and |ΔG| at 15 degrees; 100 past the last step.
double SparkleFullScale(std::span<const TexturePairRecord> at15, std::span<const TexturePairRecord> at45);

// The equation's verdict of a pair: its texture difference at the angle is at most 1.
bool EquationPasses(const TexturePairRecord& r, int angle_class);

inline constexpr int kListedPairs = 40;
struct SparkleVerdicts {
  int flag[2][kListedPairs + 1];  // by angle class and pair number; -1 not on record
  int ff = 0, fp = 0, pf = 0, pp = 0;
};
SparkleVerdicts JudgeTexturePairs();

const char* SparkleJudgeTitle(int mode);

// Paints the chart for geometry limit `delta_e_limit` and judge mode 0..4 into `rect`.
void DrawSparkleJudgeChart(platform::gfx::Canvas& dc, const platform::gfx::Rect& rect, double delta_e_limit, int mode);

}  // namespace gui::tolerance
