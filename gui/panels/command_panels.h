#pragma once
// The panels of the command-file main window: the large formula panel on the left (with an
// optional wait message above it) and the formulation summary on the right.
//
// The formula panel shows the shown candidate or history step of a work: a heading, one line
// per colorant with its grams for the batch, a colour strip beside each colorant line, a
// totals box per coat, the identification texts and a footer. The four coat families
// (one layer, three-coat, candy, multi-layer) are layouts of one painter. The summary shows
// the work number, effect or solid, the flake images of target and sample and a match
// percentage. Neither keeps state between calls.

#include <string>

#include "platform/gfx/canvas.h"
#include "platform/ui/window.h"

namespace gui::panels {

inline constexpr int kCommandFormulaPanelId = 1010;
inline constexpr int kCommandSummaryPanelId = 1014;
// The window texts the summary fills.
inline constexpr int kCommandWorkNumberId = 1483;
inline constexpr int kCommandWorkNameId = 1002;
inline constexpr int kCommandDataFolderId = 2221;

// What the window holds and the panels read.
struct CommandPanelDisplay {
  // 1 the search message above the formula panel, 2 the correction message; other values none.
  int wait_panel_state = 0;
  // 0 effect, 1 solid; other values no label.
  int solid_panel_mode = 0;
  // The summary's title and finish label: 0 English, 1 Italian, 2 French, 3 German, 4 Spanish;
  // other codes read in English.
  int language = 0;
  // The formula panel's work texts as the five-language window labels them (car maker, colour
  // code, CB code, notes, in `language`); otherwise the command-file window's (ID code, colour
  // code, car maker, notes, in English or Japanese).
  bool five_language_texts = false;
  // Beside a candidate without texts of its own (a calculated one) the work's texts; otherwise
  // the shown candidate's texts, empty or not, once the work has candidates.
  bool work_texts_for_untitled = false;
};

// The five-language labels of the work texts (car maker, colour code, CB code, notes), by
// language code; codes outside 0..4 read in English.
struct WorkTextLabels {
  const char* car_maker;
  const char* colour_code;
  const char* cb_code;
  const char* notes;
};
const WorkTextLabels& FiveLanguageWorkTextLabels(int language);

enum class CommandFormulaLayout { kNone, kOneLayer, kThreeCoat, kCandy, kMultiLayer };

// The coat type of what is shown: the candidate's own coat code while a candidate is shown,
// else the work's CoatType; a negative code counts as 0.
int CommandPanelCoatType(int work);
CommandFormulaLayout CommandFormulaLayoutFor(int coat_type);

// The wait message for a wait state and language code; empty when none is shown.
std::string CommandWaitMessage(int wait_panel_state, int language);

// The wait message (64 pixels above the panel's origin) and the formula painter of the shown
// coat type, over the control's `client` size. Returns false when no painter matches: the
// panel keeps what it showed. A first-coat batch quantity of 0 (the work's, and the shown
// step's) becomes 100.
bool PaintCommandMainPanel(platform::gfx::Canvas& dc, platform::gfx::Size client, int work,
                           const CommandPanelDisplay& display);
void DrawCommandMainPanel(platform::ui::Window panel, int work, const CommandPanelDisplay& display);

// The match indicator of the summary: -1 none (a measured correction after a calculated
// step), 0 no data (grey, dashes), 1 a percentage.
int SummaryIndicatorState(int work);
// The match percentage (60 to 100) of the shown sample, from its colour differences at the
// first, third and fifth geometries (third and fifth for solid works).
double SummaryMatchPercent(int work);

// The texts the summary hands to the window: the work number, the work's name and the data
// folder without its drive.
struct SummaryTexts {
  std::string work_number;
  std::string work_name;
  std::string data_folder;
};

SummaryTexts PaintFormulationSummary(platform::gfx::Canvas& dc, platform::gfx::Size client, int work,
                                     const CommandPanelDisplay& display);
// Paints the summary on its control and sets the three texts on the controls of its dialog.
// The summary's title format (with the work number) and its effect and solid labels.
struct SummaryLabels {
  const char* title;
  const char* effect;
  const char* solid;
};
const SummaryLabels& SummaryLabelsOf(int language);
SummaryTexts DrawFormulationSummary(platform::ui::Window panel, int work, const CommandPanelDisplay& display);

}  // namespace gui::panels
