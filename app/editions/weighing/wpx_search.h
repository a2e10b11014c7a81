#pragma once
// The weighing edition's ranking of the database hits for the target: hits whose formula uses
// a colorant of negative unit cost are dropped (score 99999), the rest ordered by score with
// the exchange sort, and the list cut before the first score of 9999 or more and at 100. Only
// the first 100 positions are read, so the sort stops after 100 passes.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "core/colour/colour_types.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "database/store/db_records.h"
#include "database/store/search_types.h"

namespace app {

inline constexpr int kWpxSearchOutputs = 100;
inline constexpr double kWpxDroppedScore = 99999.0;
inline constexpr double kWpxScoreCut = 9999.0;

// What a hit's check found: its step record read and usable, read with a colorant of
// negative cost, or not readable.
enum class WpxHitCheck { kKeep, kNegativeCost, kReadFailed };

struct WpxRanking {
  int kept = 0;          // hits ranked at the front of the table, at most 100
  int failed_reads = 0;  // hits dropped because their record could not be read
};

// Checks every hit with `check(i)`, drops what it refuses, ranks the table in place.
WpxRanking WpxRankSearchHits(database::DBHitTableRecord& hits, const std::function<WpxHitCheck(int hit)>& check);

}  // namespace app

namespace app {

// A radar formula's refusal of colour matching, in English and Japanese only: the search and
// correction, the correction and the history pager say it.
inline constexpr core::LocalText kWpxRadarRefusal{
    "Forbiden to access color matching function. This formula is millimeter-wave radar corresponding type.",
    "ミリ波レーダー対応配合の為、調色機能は使用できません。"};

struct WpxSearchWindow {
  std::function<void(std::string_view)> message;
  std::function<void()> draw_formula_panel;
  std::function<void()> repaint;
  std::function<void()> load_trial_pictures;       // the sample pictures of the shown candidate
  std::function<void(std::string_view)> progress;  // the progress panel with a status line
};

// The structure the summary panel shows for a work coat type (0 metallic-pearl, 1 solid,
// 2 mono-coat solid, 3 double-coat solid, 4 three coatings, 5 candy, 6 double effect);
// `previous` for a coat type without one.
int WpxPaintStructureKind(int coat_type, int coat_variant, int previous);
// The summary panel's name of a structure (0 "Metallic-Pearl" to 6 "Double Effect"); empty
// for any other value.
std::string_view WpxStructureName(int structure_kind);

// The coat-type filter of the search of a work, after a double-effect work took its shown
// structure (WpxTakeShownStructure); codes without a row give no filter. With `correction`
// the search and correction's table: a double-effect work of variant 0 also sees the two-coat
// entries, with the multi-layer selector of its structure.
database::DBCoatTypeFilter WpxSearchFilter(int coat_type, int coat_variant, int structure_kind, bool correction);
// A double-effect work of variant 0 becomes the kind its structure names.
void WpxTakeShownStructure(core::WorkRecord& w, int structure_kind);

// The header-text patterns of the work (text 4 only its first two characters, the car maker),
// with a wildcard where a text leaves it room, and the solid rule; SearchDatabase's type:
// colour (1), with the texts (2), with texture (7) or both (8) by whether a text was copied
// and `texture_kind` 3; a solid work searches by colour and texts. True in `car_maker` when
// the maker pattern is not empty.
int WpxSetSearchPatterns(const core::WorkRecord& w, int texture_kind, bool& car_maker);

// The window's calculation parameters of the work for the texture kind it carries: the search
// and angle weights, the texture weights and priorities from the initial conditions.
void WpxSelectCoatParameters(int work, int mode);

// Whether a hit's stored step uses a colorant of negative unit cost, read from its own set.
WpxHitCheck WpxCheckHitCosts(int hit);

// Output `row` from hit `hit` of DBHitTable (read from the hit's own set), unless the work's
// coat type skips the step's coat code and layer structure: 1 filled, 0 skipped, -2 the hit
// could not be read.
int WpxFillOutputFromHit(int hit, int row, const core::ColourTriple (&target_lab)[10]);

// 1 when the step is a formula for millimetre-wave radar ("77/1" as the entry's first
// 64-character extra header item), 0 when not, -1 when it could not be read.
int WpxRadarFormula(int set, int entry, int step);

// The work's spray instructions (the 32-byte record the target record keeps the first 16 bytes
// of): LS number (2 characters), first- and second-coat dilution (4 each), then one character
// each for the wet coats and the control coats of the first and second coat.
inline constexpr int kWpxSprayBytes = 32;
std::uint8_t* WpxSprayInstructions(core::WorkRecord& w);
// The seven fields as the formula panel shows them, each cut at its width and at a zero.
std::array<std::string, 7> WpxSprayFields(const core::WorkRecord& w);
// Rebuilt from the extra header items 2 to 8 of a database entry.
void WpxTakeSprayInstructions(const database::DBHeader3Record& items, std::uint8_t (&spray)[kWpxSprayBytes]);
// Rebuilt from the header of the entry that output `output` came from (read in its own set,
// header part); false, with the instructions emptied, when it cannot be read.
bool WpxSprayFromOutputEntry(core::WorkRecord& w, int output);
// On the paint system whose formulas carry an effect pair code: every filled output takes the
// level code written at the start of its database entry's first header item and has its effect
// additives balanced by it. An output whose entry cannot be read keeps its formula and code.
// The number of outputs balanced; 0 on any other paint system.
int WpxBalanceOutputsByLevelCode(int paint_system);

enum class WpxSearchEnd { kRefused, kNothing, kReadFailed, kStored };
// "Search": the work's target looked up in the three sets, the best hundred stored formulas
// as its outputs, unchanged.
WpxSearchEnd WpxSearchTarget(int work, const WpxSearchWindow& window);

}  // namespace app

namespace app {

inline constexpr int kWpxSacHits = 10;

enum class WpxSacEnd { kRefused, kNothing, kReadFailed, kRadar, kLaunch };
// "Search and Correction" of `work` up to the worker's start: the search of the three sets,
// the ten best left at the front of DBHitTable and the progress block set for them (`hits`),
// the target stored, the candidate view on output 0. A best hit that is a radar formula is
// stored unchanged as the outputs instead (kRadar), and the work locked.
WpxSacEnd WpxPrepareSearchAndCorrection(int work, const WpxSearchWindow& window, int& hits);

}  // namespace app
