#pragma once
// The Option page's chart B: texture pairs judged by eye, at 15 and at 45 degrees, each
// pair a marker at its texture difference (ΔSi, ΔSa, ΔG) coloured from fail to pass, with
// the geometry's ΔE*ab limit as circles; its fifth mode judges the pairs by the
// texture-difference equation instead and lists the verdicts.

#include <span>
#include <string>
#include <vector>

#include "core/colour/visual_pairs.h"
#include "platform/gfx/canvas.h"

namespace gui::tolerance {

using core::TexturePairRecord;
// The pairs judged at 15 (angle class 0) or 45 degrees (1): the laboratory's file as last
// read, else the example.
std::span<const TexturePairRecord> TextureVisualPairs(int angle_class);
// Reads the file again (the editor does so as it opens); the problems of its lines.
std::vector<std::string> ReloadTextureVisualPairs();

// The full scale: the next step of the chart's scale above the largest |ΔSa|, |ΔSi| of both
// sets and |ΔG| at 15 degrees; 100 past the last step.
double SparkleFullScale(std::span<const TexturePairRecord> at15, std::span<const TexturePairRecord> at45);

// The equation's verdict of a pair: its texture difference at the angle is at most 1.
bool EquationPasses(const TexturePairRecord& r, int angle_class);

// The verdict list has room for pairs 1 to 40; the counts cover the same pairs.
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
