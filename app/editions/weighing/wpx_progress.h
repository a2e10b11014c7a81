#pragma once
// The weighing edition's progress panels on the shared progress painter: the correction panel
// (progress mode 0), the automatic toner addition (1) and the search and correction (2), each
// a table of formula lines and stage bars by coat type and language.

#include <string_view>

#include "gui/panels/progress_panel.h"

namespace app {

inline constexpr int kWpxProgressCorrection = 0;
inline constexpr int kWpxProgressToner = 1;
inline constexpr int kWpxProgressSearchCorrection = 2;

// The table of a progress mode for the shown work's coat type; Japanese labels for language 5.
gui::panels::ProgressPanelTable WpxProgressTable(int mode, int coat_type, int language);

// The stage text of the formulation and correction timer: English padded to 24 characters,
// Japanese (half-width katakana) to 24 bytes; empty for a stage or language without one.
std::string_view WpxStageText(int stage, int language);
// The search-and-correction stage text (stages 0 and 1).
std::string_view WpxSearchStageText(int stage, int language);
// The status line of the search and correction before its worker starts.
std::string_view WpxSacStartText(int language);

}  // namespace app
