#pragma once
// ReportType: the report layout that the print view draws (0 the formula report). Start-up
// sets it to 0 before the print frame exists; the viewers that print choose other layouts
// before they show the frame. User-interface thread.

#include <cstdint>

namespace core {

inline constexpr std::int32_t kFormulaReport = 0;

extern std::int32_t ReportType;

}  // namespace core
