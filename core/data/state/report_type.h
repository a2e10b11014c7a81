#pragma once
// ReportType: the report layout that the print view draws (0 the formula report). Start-up
// sets it to 0 before the print frame exists; the viewers that print choose other layouts
// before they show the frame. User-interface thread.

#include <cstdint>

namespace core {

inline constexpr std::int32_t kFormulaReport = 0;

extern std::int32_t ReportType;

// The variant of the formula report: 0 the report, 1 the sticker; set by the main window's
// print buttons before they show the print frame. User-interface thread.
extern std::int32_t PrintVariant;

}  // namespace core
