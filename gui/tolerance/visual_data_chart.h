#pragma once
// The Option page's chart A: a colour-difference formula judged against colour pairs whose
// visual differences are on record. The formula's difference E of every pair against the
// visual difference V gives one scale factor k = ΣE / ΣV and the misfit
// sqrt(Σ (E - k V)²); the pairs' standards stand in a rotatable L*a*b* box and the pairs in a
// scatter of V against E.

#include <span>
#include <string>
#include <vector>

#include "core/colour/visual_pairs.h"
#include "platform/gfx/canvas.h"

namespace gui::tolerance {

using core::VisualPair;
// The pairs the chart judges: the laboratory's file as last read, else the example.
std::span<const VisualPair> VisualDifferencePairs();
// Reads the file again (the editor does so as it opens); the problems of its lines.
std::vector<std::string> ReloadVisualDifferencePairs();

struct VisualFit {
  double k = 0, misfit = 0;
};
// Fills `differences` (one per pair) with the formula's difference at the aspecular angle;
// Audi 2000 needs every geometry's colours, which a pair does not have: its differences are
// 0. A code outside 0..6 leaves `differences` as they were.
VisualFit JudgeVisualPairs(std::span<const VisualPair> pairs, int formula, double gamma, std::span<double> differences);

// Paints the chart of formula `formula` into `rect` (client pixels, origin at its top-left).
void DrawVisualDataChart(platform::gfx::Canvas& dc, const platform::gfx::Rect& rect, int formula, double gamma);

}  // namespace gui::tolerance
