#include "gui/gonio/graph_areas.h"

#include <cmath>

#include "core/data/settings_block.h"

namespace gui::gonio {

const GraphKindEntry GraphKindList[kGraphKindEntries] = {
    {"CIE L*a*b* 2D", 0, 0}, {"CIE L*a*b* 3D", 1, 0},   {"CIE L*u'v' 2D", 2, 0},   {"CIE L*u'v' 3D", 3, 0},
    {"CIE C*h-L*h", 4, 0},   {"CIE Yxy 2D", 5, 0},      {"CIE Yxy 3D", 6, 0},      {"REF 2D", 7, 0},
    {"REF 3D", 8, 0},        {"K/S 2D", 7, 1},          {"K/S 3D", 8, 1},          {"REF+K/S 2D", 7, 2},
    {"Measure Norm", 9, 0},  {"Measure RUDU", 10, 0},   {"CIE L*a*b*-Seq", 11, 0}, {"CIE L*C*h-Seq", 12, 0},
    {"CIE XYZ-Seq", 13, 0},  {"CIE LogXYZ-Seq", 14, 0}, {"LogREF 2D", 15, 0},      {"LogREF 3D", 16, 0},
    {"LogK/S 2D", 15, 1},    {"LogK/S 3D", 16, 1},      {"Image Graph", 17, 0},    {"Histgram", 18, 0},
    {"Color Image", 19, 0},  {"Color Value", 20, 0},    {"Image", 21, 0},          {"Qorm", 22, 0},
    {"Multi Calib.", 23, 0}, {"Illuminant", 24, 0},     {"CIE L*h-L*C*", 25, 0},
};

const double ScaleStepTable[kScaleSteps] = {
    0.1,    0.15,   0.2,    0.3,    0.5,    0.8,    1,       1.5,     2,       3,       5,       8,
    10,     15,     20,     30,     50,     80,     100,     150,     200,     300,     500,     800,
    1000,   1500,   2000,   3000,   5000,   8000,   10000,   15000,   20000,   30000,   50000,   80000,
    100000, 150000, 200000, 300000, 500000, 800000, 1000000, 1500000, 2000000, 3000000, 5000000, 8000000,
};

int ViewSlotOfKind(int kind) {
  static constexpr int kKinds[8] = {1, 3, 6, 8, 9, 10, 16, 22};
  for (int s = 0; s < 8; ++s)
    if (kKinds[s] == kind) return s;
  return -1;
}

int SideSelectionOf(int show_a, int show_b) {
  if (show_a && show_b) return 2;
  if (show_a) return 0;
  if (show_b) return 1;
  return -1;
}

int CountGeometryRows() {
  const auto& g = core::SettingsBlock.WorkingGeometry;
  for (int i = 0; i < 5000; ++i)
    if (g.IncidenceTheta[i] == 0 && g.DetectionTheta[i] == 0 && g.DetectionPhi[i] == 0 && g.IncidencePhi[i] == 0)
      return i;
  return 5000;
}

int SplitPixels(int extent, float ratio) { return static_cast<int>(static_cast<float>(extent) * ratio); }

platform::gfx::Rect FourAreaRect(int area, int right, int bottom, float split_x, float split_y) {
  const int w = SplitPixels(right, split_x), h = SplitPixels(bottom, split_y);
  switch (area) {
    case 0:
      return {0, 0, w, h};
    case 1:
      return {w, 0, right, h};
    case 2:
      return {0, h, w, bottom};
    case 3:
      return {w, h, right, bottom};
    default:
      return {};
  }
}

namespace {
// Sums compared as the 16-bit words they were stored in.
bool Between(int low, int v, int high) {
  return static_cast<std::int16_t>(low) < v && v < static_cast<std::int16_t>(high);
}
}  // namespace

int HitArea(int x, int y, int right, int bottom, bool multi_area, float split_x, float split_y) {
  if (!multi_area) {
    return Between(kFrameLeft, x, right + kFrameLeft) && Between(kFrameTop, y, bottom + kFrameTop) ? 0 : -1;
  }
  for (int area = 0; area < 4; ++area) {
    const platform::gfx::Rect r = FourAreaRect(area, right, bottom, split_x, split_y);
    if (Between(r.left + kFrameLeft, x, r.right + kFrameLeft) && Between(r.top + kFrameTop, y, r.bottom + kFrameTop))
      return area;
  }
  return -1;
}

bool SplitHit(int x, int y, int graph_width, int graph_height, bool multi_area, float split_x, float split_y) {
  if (!multi_area) return false;
  const int px = x - kFrameLeft, py = y - kFrameBottomMargin;
  const int cx = SplitPixels(graph_width, split_x), cy = SplitPixels(graph_height, split_y);
  return cx - 6 < px && px < cx + 6 && cy - 6 < py && py < cy + 6;
}

float DraggedSplit(int extent, float start_ratio, int start, int now) {
  if (extent <= 0) return start_ratio;
  const float r = static_cast<float>(SplitPixels(extent, start_ratio) + now - start) / static_cast<float>(extent);
  if (r > kSplitMax) return kSplitMax;
  if (r < kSplitMin) return kSplitMin;
  return r;
}

double PickScaleStep(double v) {
  for (int i = 0; i + 1 < kScaleSteps; ++i)
    if (v > ScaleStepTable[i] && v <= ScaleStepTable[i + 1]) return ScaleStepTable[i + 1];
  return v <= ScaleStepTable[0] ? ScaleStepTable[0] : ScaleStepTable[kScaleSteps - 1];
}

}  // namespace gui::gonio
