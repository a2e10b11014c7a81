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

// The font of a progress mode: the correction panel's 14-pixel Shift-JIS face, the toner
// panel's 12-pixel face of the settings' script, the search and correction's 12-pixel one.
platform::gfx::Font WpxProgressFont(int mode, int script);

struct WpxProgressInput {
  int mode = kWpxProgressCorrection;
  int coat_type = 0;
  int language = 0;
  int script = 0;
  bool clear = true;  // fill the panel black first
  std::string_view caption;
  const gui::panels::ProgressPreview* live = nullptr;  // the toner and search-and-correction panels'
};

// One drawing of the progress panel of `in.mode`; a mode outside the three draws nothing.
void WpxPaintProgress(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, const WpxProgressInput& in,
                      const core::CalcProgressRecord& block);

// The live block of the toner and search-and-correction panels: the colour difference of the
// odd geometries (from the second, the fourth and from the sixth on) and the graph of their
// target and predicted reflectance.
void WpxPaintLiveBlock(platform::gfx::Canvas& dc, const gui::panels::ProgressPreview& live);

// The stage text of the formulation and correction timer: English padded to 24 characters,
// Japanese (half-width katakana) to 24 bytes; empty for a stage or language without one.
std::string_view WpxStageText(int stage, int language);
// The progress panel's text of a run that stopped by itself: Japanese for language 5, English
// for every other.
std::string_view WpxStoppedText(int language);
// The search-and-correction stage text (stages 0 and 1).
std::string_view WpxSearchStageText(int stage, int language);
// The status line of the search and correction before its worker starts.
std::string_view WpxSacStartText(int language);

}  // namespace app
