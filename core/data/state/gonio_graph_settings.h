#pragma once
// The appearance measurement window's graph state: the frame's size and split, which side
// is drawn, the per-area value variant, aspect and axis scaling. The graph kind, current
// area and "redraw the current area only" word of each area are AppearancePaneGraphKinds,
// AppearanceGraphPane and AppearancePaneRedraw (graph_view_state.h), shared with the 3D
// settings pop-up. Everything is written and read on the user-interface thread.

#include <cstdint>

namespace core {

inline constexpr int kGonioAreas = 4;
inline constexpr int kGonioAxes = 3;

struct GonioGraphSettingsRecord {
  std::int32_t graphWidth = 0;   // client width - 353
  std::int32_t graphHeight = 0;  // client height - 8
  float splitX = 0, splitY = 0;  // fractions of the frame, 0.07..0.93 after a drag
  std::int32_t drawingEnabled = 0;
  std::int32_t valueVariant[kGonioAreas] = {};  // 0 reflectance, 1 K/S, 2 both
  std::int32_t aspectMode[kGonioAreas] = {};    // 0 "Iso", 1 "An-iso"
  std::int32_t showSideA = 0, showSideB = 0;
  std::int32_t currentTab = 0;
  std::int32_t splitterDragging = 0;
  std::int32_t dragStartX = 0, dragStartY = 0;
  float dragStartSplitX = 0, dragStartSplitY = 0;
  std::int32_t multiArea = 0;  // 0 one area, 1 four
  float backgroundLightness = 0;
};
extern GonioGraphSettingsRecord GonioGraphSettings;

struct AreaScaleSettingsRecord {
  std::int32_t scaleFixed[kGonioAreas][kGonioAxes] = {};  // 0 automatic, 1 fixed
  float scaleSpan[kGonioAreas][kGonioAxes] = {};
  float scaleStart[kGonioAreas][kGonioAxes] = {};
};
extern AreaScaleSettingsRecord AreaScaleSettings;

}  // namespace core
