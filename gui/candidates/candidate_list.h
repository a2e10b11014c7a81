#pragma once
// The candidate and history lists of every edition on one base: an edition differs only by
// the values of its CandidateEdition (panels per page, paging bounds, whether a Select ends
// the list, and its adoption rule), so paging, choice, marks and adoption are the same code
// everywhere. The lists keep their state in the shared words of candidate_words.h.
//
// Adoption is one function for all editions: an empty row is refused, and the chosen row's
// whole formula (grouped, slot form and additives) goes over with its coat type, so the
// work or step never keeps the slots of an earlier formula beside a new grouped one.

#include <cstdint>
#include <vector>

#include "core/data/work_tables.h"

namespace gui::candidates {

// Paging commands, the same ids in every edition.
inline constexpr int kPageBack5 = 1177;
inline constexpr int kPageBack1 = 1178;
inline constexpr int kPageForward1 = 1179;
inline constexpr int kPageForward5 = 1180;

// The last first entry a forward page may reach in candidate mode.
enum class ForwardBound {
  kFixed,   // 95: the last page shows rows 95 on
  kListed,  // CandidateCount minus the panels, and never below 0
};

struct AdoptionRule {
  // Standard edition: a correction adopts into a step only when the work has a current
  // trial (without one the work's formula takes it). The others make step 0 current.
  bool step_needs_trial = false;
  // Tablet and weighing: while ::database::UserDbEditMode is 1 the row, a database entry
  // loaded for editing, becomes a marked calculated trial of the work.
  bool edit_mode_applies = false;
  // Tablet: in the edit mode the entry's own step becomes the current trial; weighing: step 0.
  bool edit_step_from_entry = false;
  // Weighing: a step also takes the row's 15 and 45 degree texture values and its comment.
  bool step_takes_texture = false;
  // Eight-language: the first batch records the adopted row as its source, whichever step
  // takes the row.
  bool step_zero_records_output = false;
};

struct CandidateEdition {
  const char* name;
  int dialog_id;
  int panels;                    // entries per page
  int page_jump;                 // "<<" and ">>"
  bool single_steps_in_history;  // "<" and ">" act in history mode
  ForwardBound single_bound;     // ">" in candidate mode
  ForwardBound jump_bound;       // ">>" in candidate mode
  int history_last_page;         // the last first step of a history page
  bool select_adopts;            // Select ends the list with the adoption
  bool count_all_rows;           // CandidateCount is 1 + the last filled row (else the leading filled rows)
  AdoptionRule adoption;
};

inline constexpr CandidateEdition kStandardEdition{"standard",
                                                   133,
                                                   5,
                                                   5,
                                                   true,
                                                   ForwardBound::kFixed,
                                                   ForwardBound::kFixed,
                                                   5,
                                                   false,
                                                   false,
                                                   {true, false, false, false, false}};
inline constexpr CandidateEdition kTabletEdition{"tablet",
                                                 376,
                                                 4,
                                                 4,
                                                 false,
                                                 ForwardBound::kListed,
                                                 ForwardBound::kListed,
                                                 4,
                                                 true,
                                                 true,
                                                 {false, true, true, false, false}};
inline constexpr CandidateEdition kCommandFileEdition{
    "command file", 316, 3, 5, true, ForwardBound::kFixed, ForwardBound::kFixed, 5, true, false, {}};
inline constexpr CandidateEdition kWeighingEdition{"weighing",
                                                   345,
                                                   4,
                                                   5,
                                                   false,
                                                   ForwardBound::kListed,
                                                   ForwardBound::kFixed,
                                                   5,
                                                   true,
                                                   false,
                                                   {false, true, false, true, false}};
inline constexpr CandidateEdition kEightLanguageEdition{"eight-language",
                                                        244,
                                                        5,
                                                        5,
                                                        true,
                                                        ForwardBound::kFixed,
                                                        ForwardBound::kFixed,
                                                        5,
                                                        false,
                                                        false,
                                                        {false, false, false, false, true}};

inline constexpr const CandidateEdition* kEditions[] = {&kStandardEdition, &kTabletEdition, &kCommandFileEdition,
                                                        &kWeighingEdition, &kEightLanguageEdition};

// What the lists show differently by the running edition (core::EditionCode): one row per
// edition that differs; every other edition takes kPlainCandidateRules.
struct CandidateEditionRules {
  std::int32_t edition = -1;
  bool short_colorant_names = false;  // colorant names drop their three-character prefix
  bool weighing_face = false;         // the weighing list's pictures and its car-maker information block
  bool eight_language_face = false;   // the eight-language list's pictures, one per language
  bool cost_option = false;           // tablet option switch 5 adds the formula cost
  bool graininess_line = false;       // the eight-language grouped panel adds the graininess
  bool grouped_price = false;         // the eight-language grouped panel shows the price (outside auto mode 2)
};

inline constexpr CandidateEditionRules kPlainCandidateRules{};
inline constexpr CandidateEditionRules kCandidateEditionRules[] = {
    {.edition = 5, .eight_language_face = true, .grouped_price = true},
    {.edition = 8, .cost_option = true, .graininess_line = true},
    {.edition = 12, .short_colorant_names = true, .weighing_face = true},
    {.edition = 13, .eight_language_face = true},
};

constexpr const CandidateEditionRules& CandidateRulesFor(std::int32_t edition) {
  for (const CandidateEditionRules& row : kCandidateEditionRules)
    if (row.edition == edition) return row;
  return kPlainCandidateRules;
}
// The rules of core::EditionCode.
const CandidateEditionRules& CurrentCandidateRules();

enum class Adoption {
  kRefused,    // an empty row or an index outside the table: nothing changed
  kIntoWork,   // the work's formula, stored with the target record
  kIntoStep,   // the current history step, stored (outside the database edit mode)
  kMarksKept,  // history mode: the marks were written back
};

// A row without a prediction or without a single colorant in either formula form.
bool RowIsEmpty(const core::OutputRecord& row);
// The coat type a row stands for: its own, or the work's when it carries none (-1).
int RowCoatType(const core::OutputRecord& row, int work);

// Adopts OutputTable row `c` into the current work by `rule`.
Adoption AdoptCandidate(const AdoptionRule& rule, int c);

// The colorant category of grouped slot `s` (6 absorption, then 3 metallic, 3 pearl and 3
// flop-control slots), and whether a category and id name a colorant of the tables.
int CategoryOfSlot(int s);
bool ValidColorant(int category, int id);
// The additives of layer `layer` of a coat type, as the panels list them after its slots.
std::vector<int> PanelLayerAdditives(int coat_type, int layer);
// Whether an additive slot is listed: an id, and not the 0/0 of a slot never filled.
inline bool AdditiveListed(std::int16_t id, float amount) { return id != -1 && !(id == 0 && amount == 0.0f); }

// The history step mark (1 = the step's calculated trial is marked).
inline std::int32_t& HistoryStepMark(core::HistoryRecord& h) { return h.StepValue; }

// The standard list's two scroll bars: where a scroll code moves the angle offset (lines of
// one, pages of two, kept so that six lines stay within `geometries`) and the image index
// (steps of one up to `last`); the largest image index of an image variation.
int AngleScrollTarget(int code, int pos, int current, int geometries);

class CandidateListBase {
 public:
  explicit CandidateListBase(const CandidateEdition& edition) : edition_(edition) {}
  const CandidateEdition& edition() const { return edition_; }

  static bool HistoryMode();
  // The initialisation of every opening: first page, the initial choice, the working marks
  // (history mode) and the count of listed rows (candidate mode).
  void OpenList();
  // One of the four paging commands; false when it changed nothing that shows.
  bool Page(int command);
  // Select of panel k: the chosen entry, and in history mode a calculated step's mark flips.
  // True when the edition's Select goes on to adopt.
  bool Select(int k);
  // OK: the adoption (candidate mode) or the marks (history mode).
  Adoption Accept() const;
  // The entry panel k shows.
  int Entry(int k) const;

 private:
  const CandidateEdition& edition_;
};

}  // namespace gui::candidates
