#pragma once
// The database check: whether the optics engine, with today's primary data, still
// reproduces what each stored entry measured. The step under check is predicted from its
// stored formula over its substrate and classed by the worst CIE 1976 difference over the
// geometries; the coat-type check finds entries whose effect colorants do not fit their
// coat code, the duplicate check entries stored twice; the unattended filter of the merge
// runs all of them on the user database and deletes what fails. The entries under check are
// the hits of DBHitTable, each read from its own set.
//
// The state below lives as long as the program: the check dialog's panels draw it.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/colour/colour_types.h"
#include "core/data/formula_types.h"
#include "core/data/spectra.h"
#include "core/data/texture_values.h"
#include "engine/texture/image_band_values.h"

namespace database {

inline constexpr int kCheckEntryLimit = 40000;

// Classes of an entry.
inline constexpr std::int8_t kCheckNotYet = 0, kCheckPass = 1, kCheckCaution = 2, kCheckFail = 3, kCheckError = 4,
                             kCheckBroken = 5;

// Optics blocks of the entry checked last: 0 prediction; 1, 2, 3 optical density of the
// standard, the trial and the prediction; 4 scattering and 5 absorption of the prediction's
// top layer; 11 K/S; 13, 14, 15 the metallic, the pearl and both effect parts alone (two-coat
// entries). The other blocks stay empty.
inline constexpr int kCheckOpticsBlocks = 16;

// The entry checked last, as stored: what the check dialog's panels and record sheet show.
struct CheckedEntry {
  std::array<std::string, 5> header;  // record order: name, colour code, product ID, maker, maker's code
  core::AngleSpectra standard{}, trial{}, substrate{};
  core::TextureValues stored_texture{};
  float image_bands[3][7] = {};           // per image angle the stored band values of the step, percent
  float standard_image_bands[3][7] = {};  // and of the standard
  int coat_code = -1;                     // -1: nothing read
  core::GroupedFormula grouped{};
  core::SlotFormula slots{};
};

struct LoadedRecords;
// The entry as the record buffers and image blocks hold it after a read.
CheckedEntry EntryFromRecords(const LoadedRecords& records);

struct EntryCheckState {
  int entry_count = 0;
  int current_entry = 0;
  double error_limit = 80.0;  // 0: no difference makes an entry an error
  std::vector<std::int8_t> status = std::vector<std::int8_t>(kCheckEntryLimit, kCheckNotYet);

  int pass = 0, caution = 0, fail = 0, error = 0, accepted = 0;
  float angle_de_sum[10] = {}, last_angle_de[10] = {};
  // The differences of the entry checked last, whatever its class; unknown when it could
  // not be predicted or a difference is not a number.
  float checked_de[10] = {};
  bool checked_de_known = false;

  CheckedEntry entry;
  std::array<core::AngleSpectra, kCheckOpticsBlocks> optics{};
  core::ColourTriple trial_lab[10]{}, sim_lab[10]{};
  engine::ImageBandValues sim_bands{};
  core::TextureValues sim_texture{};
  float sparkle_error_totals[3] = {};
  int sparkle_error_count = 0;
  double extrapolation_error_total = 0;

  // Per entry under check, built for the whole list.
  std::vector<std::string> names;
  std::vector<std::array<std::array<std::int16_t, 3>, 10>> standard_colours, trial_colours;

  // The coat-type check's verdicts (0 inconsistent) or the duplicate check's pair members
  // (1 first, 2 second); what a check listed, as (entry, step) in hit order.
  std::vector<std::int8_t> pair_marks = std::vector<std::int8_t>(kCheckEntryLimit, 0);
  std::vector<std::pair<std::int32_t, std::int16_t>> listed;
  // Per entry under check, '1' where the last unattended run deleted it (or found it to
  // delete), 0 otherwise; kept until the next run.
  std::vector<char> removal_marks = std::vector<char>(kCheckEntryLimit, 0);
};
EntryCheckState& EntryCheck();

// The statistics back to nothing (the check opens, "Top"); the last counted differences
// stay, as the results file repeats them for an entry that is not counted.
void ResetEntryCheckStatistics();

// Names and display colours of every hit (at most 40,000); the entry count.
void BuildEntryColourTable();

// The class of one entry from its differences: the worst over the geometries (PASS below 5,
// CAUTION below 10, FAIL from 10; ERROR at or above a non-zero limit); a difference that is
// not a number makes it broken at once. No geometry: not yet checked.
std::int8_t ClassifyDifferences(const double* differences, int geometries, double limit);

// Checks hit `current_entry`: prediction, optics blocks, class, statistics, and for effect
// entries the partial predictions, image bands and texture comparison. A coat code without
// a prediction model is broken. With `unattended` the limit comes from the merge's levels
// by coat group. The reference correction is off during the check and the caller's after.
void CheckEntry(bool unattended = false);

// The first geometry of the trial extrapolated from the second and third, and its CIE 1976
// difference from the measured one under D65 and the 10-degree observer; `work` receives the
// extrapolated rows.
double FirstAngleExtrapolationError(const core::AngleSpectra& trial, core::AngleSpectra& work);

// The coat-type check and the duplicate check over the entries under check: `listed` holds
// what they find, the entry count of DBHitTable becomes its length.
void CheckCoatTypes();
void CheckDuplicates();

// The merge's filter on the user database, run by the check dialog's opening after
// BuildEntryColourTable and the check of the first entry: the coat-type check, with the
// filter switch the duplicate and illegal-data checks, then every entry they found or
// classed an error deleted (step status 9) with a trace-log line each. The entry count of DBHitTable is the last
// check's. Returns the number deleted, -1 when a deletion could not be written.
int RunUnattendedChecks(bool filter);

}  // namespace database
