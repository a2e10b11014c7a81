#pragma once
// The weighing edition's options over core::OptionDraft without the window: its lists, the
// picture's click areas, the whole-number cost and quantity entries, and its commit, which puts
// the chosen paint system's data folder in force at once.

#include <span>
#include <string>
#include <vector>

#include "core/data/tables/language_table.h"
#include "gui/common/picture_face.h"
#include "gui/conditions/option_rules.h"
#include "instruments/instrument_models.h"

namespace gui::conditions::wpx {

inline constexpr int kEdition = 12;
inline constexpr int kPaintLines = 6;
inline constexpr int kSensorModels[3] = {19, 33, 41};
inline constexpr int kScaleCodes[5] = {instruments::kNoScale, instruments::kScaleRoute, instruments::kScaleAnd,
                                       instruments::kScaleMettler, instruments::kScaleSartoriusEtrs};

// The picture's areas press the dialog's hidden buttons: OK (IDOK), Return (IDCANCEL), Initialize.
enum PictureAction { kNoAction = 0, kOk = 1, kReturn = 2, kInitialize = 1007 };
inline constexpr ClickArea kOptionBitmapHotspots[3] = {
    {{429, 654, 549, 711}, kOk}, {{561, 654, 681, 711}, kReturn}, {{43, 654, 192, 711}, kInitialize}};

// The languages of the language list, in its order.
inline constexpr int kListedLanguages[2] = {core::kLanguageJapanese, core::kLanguageEnglish};

// The entry of a sensor model (-1 when the list has none) and of a scale code (0 for a code the
// list does not have, which shows "NO-RELATION" and stays as it is unless one is chosen).
int SensorEntry(int model);
int ScaleEntry(int code);
// The entry of a language, -1 for a language the list does not have.
int LanguageEntry(int language);

// The captions of the lists by language (5 Japanese, with the Japanese caption first).
std::vector<std::string> LanguageCaptions(int language);
std::vector<std::string> CorrectionCaptions(int language);
std::vector<std::string> ScaleCaptions(int language);
std::vector<std::string> DecimalCaptions(int language);
std::string OptionPicturePath(int language);

// Every option of the dialog into the draft, the cost list's map built; the list's texts (each
// named colorant from the fourth character of its name on).
std::vector<std::string> LoadWpxOptionDraft();

// The cost of cost-list entry `entry` as shown, "%9.0f" (empty for an entry without colorant).
std::string CostText(int entry);
// A cost typed for `entry`: a whole number, stored at once in the cost table; what is shown.
std::string TakeWpxCost(int entry, const std::string& text);
// A quantity typed: its leading whole number, 0 when it has none.
int TakeQuantity(const std::string& text);

// OK: the start-up copy with language, paint system and its data folder (in force at once) and
// the costs; then the data-folder copy of the new folder with correction method, scale,
// decimals, instrument, measure type, ports and quantities; the colorants reloaded when the
// language changed.
void CommitWpxOptionDraft(const PaintFolders& folders);

// The root-folder scan: the folders (kind 1), ".csv" (2) and ".mdat" (3) files directly in a
// folder, in listing order, at most 1,000; then the draft's first three available paint lines
// are those of edition 2's first three lines whose folder the scan holds (line number + 1).
// Returns how many were marked.
inline constexpr int kRootScanCapacity = 1000;
struct RootScanEntry {
  std::string path;
  int kind = 0;
};
struct RootScan {
  std::vector<RootScanEntry> entries;
  int chosen = -1;
};
int ScanRootFolder(const std::string& folder, const PaintFolders& folders, RootScan& scan);

}  // namespace gui::conditions::wpx
