#pragma once
// What the eight-language window's files share: the page's colours, folder and pixel
// geometry, and what the window shows (the work, the step or candidate, the edition's policy
// and paint line). User-interface thread only.

#include <algorithm>
#include <cstddef>
#include <span>
#include <string>

#include "app/editions/eight_language/rd_policy.h"
#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "gui/pickers/work_deletion.h"
#include "platform/gfx/canvas.h"
#include "platform/text/text.h"

namespace app::rd {

inline constexpr platform::gfx::Color kBackground = platform::gfx::RGB(45, 45, 45);
// A region's place where the picture is missing.
inline constexpr platform::gfx::Color kStandInFill = platform::gfx::RGB(70, 70, 90);
inline constexpr const char* kFolder = "C:\\Corvane\\TL_RDM\\";

// Template 222 is 635 x 346 dialog units of "Arial" 11 point, whose base units are 8 x 17
// pixels (rounded as the dialog manager rounds); the page picture and its click regions are
// pixels of that grid, so the controls are laid out in the pixels those units make.
constexpr int X(int du) { return du * 2; }
constexpr int Y(int du) { return (du * 17 + 4) / 8; }

// The formula panel as the template has it: its rows reach 332 of its 336 pixels, and the
// scale icons stand 14 pixels left of it, beside the weighing regions from x 921.
inline constexpr int kFormulaPanelX = X(467), kFormulaPanelY = Y(45);
inline constexpr int kScaleIconX = kFormulaPanelX - 14;

template <std::size_t N>
std::string Text(const char (&field)[N]) {
  return platform::text::FromField(field);
}

inline int Work() { return std::clamp(core::CurrentWork, 0, core::kWorkCount - 1); }
inline bool HistoryView() { return core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps; }
inline int Candidate() { return std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1); }
inline const core::AngleSpectra& ShownSpectra() {
  return HistoryView() ? core::HistoryTable[core::CurrentHistoryStep].TrialSpectra
                       : core::OutputTable[Candidate()].PredictedSpectra;
}
inline int GeometryCount() { return std::clamp(core::MeasureConditions.GeometryCount, 0, 10); }

inline const RdEditionPolicy& Policy() { return RdPolicyFor(core::EditionCode); }
// The paint line in use; a line the edition has not an empty one.
inline RdPaintLine PaintLine() {
  const std::span<const RdPaintLine> lines = Policy().paint_lines;
  const int p = core::CurrentPaintSystem;
  return p >= 0 && static_cast<std::size_t>(p) < lines.size() ? lines[static_cast<std::size_t>(p)]
                                                              : RdPaintLine{.name = ""};
}
inline bool SolidPaintLine() { return gui::pickers::IsSolidPaintSystem(core::EditionCode, core::CurrentPaintSystem); }

}  // namespace app::rd
