#pragma once
// What the database control windows of the editions share: the search patterns they fill,
// the current work, step and candidate they show, and the guards they open and save with.
// User-interface thread only.

#include <cstddef>
#include <string>

#include "core/data/spectra.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "platform/ui/dialog.h"

namespace gui::database::dbdialog {

// At most `n` bytes of `s`, cut on a character boundary.
std::string Cut(const std::string& s, std::size_t n);

// The length of `s` as the editions' double-byte limits count it: a half-width character
// (ASCII, half-width katakana) is 1, any other character 2.
std::size_t HalfWidthLength(const std::string& s);
// The longest head of `s` whose HalfWidthLength is at most `n`, cut on a character boundary.
std::string CutHalfWidth(const std::string& s, std::size_t n);

// Header-text pattern k (1..5) of DBSearchCriteria: set (cut to its field) and read.
void SetPattern(int k, const std::string& text);
std::string Pattern(int k);
// Empties patterns 1-5 and the comment pattern.
void ClearSearchPatterns();

int Work();        // CurrentWork, held to a work slot
int Candidate();   // CurrentOutput, held to a candidate row
bool ShowsStep();  // a history step, not a candidate, is shown
bool TargetMeasured();
// The shown formula's spectra: the history step's, else the candidate's.
const core::AngleSpectra& ShownSpectra();

// Ends `dialog` with Cancel and answers true while a calculation runs: the worker owns the
// work tables then.
bool EndWhileCalculating(platform::ui::Dialog& dialog);

// Shows the text the row gives in the current language itself in a message box over `dialog`;
// under a language it gives none nothing is shown. True when a text was shown.
bool Say(platform::ui::Dialog& dialog, const core::LocalText& text);

// The command area of an edition-12 background picture under a client point: 1 to 4 for the
// four rectangles along its foot (bounds included), 0 for none.
int PictureCommandArea(platform::ui::Point pt);

// In the edit mode a save may rewrite only a candidate loaded from a private-set entry.
bool IsPrivateEntryCandidate(const core::OutputRecord& o);

}  // namespace gui::database::dbdialog
