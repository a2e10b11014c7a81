#pragma once
// "Data Read With Info": a customer's existing formula collection imported from text files
// into the current database set. Customer row 0 reads fixed-column text files under
// "<DataFolder>\Original" and predicts each formula's colour; row 1 reads one CSV file of
// measured standards; row 2 a pair of CSV files of measured references and their formulas
// (the CSV files in "\RiVodi\csv" on the data folder's drive).
//
// Every input is read and checked whole before the first record is written: a malformed
// file is refused with a message naming the file and line, a log line, and nothing stored.

#include <string>

namespace database {

enum class LegacyImportResult {
  kDone,
  kNoVariant,     // the customer row has no import
  kCannotOpen,    // a file that stays closed
  kRefused,       // a malformed file: nothing was written
  kDataFitError,  // "Data Fit Error !!"
  kDuplicated,    // "Data Dupulicated !!"
  kCountFailed,   // the current set could not be counted
  kSetFull,       // the set holds no more entries: the formulas before it remain
};

struct LegacyImportReport {
  LegacyImportResult result = LegacyImportResult::kDone;
  int written = 0;      // entries written (new or, for row 0, comments of matched entries)
  std::string message;  // the text shown for a failure
};

// Where variant A looks for its files; a file that does not open there is asked for with an
// open-file chooser (cancelled: "Can't Open Target !!").
std::string LegacyOriginalFolder();
std::string LegacyCsvFolder();

LegacyImportReport ImportLegacyFormulas(int customer_row);

// The colorant that variant A passes over without marking the formula invalid (its amount
// still counts in the total): installation data, empty when none.
extern std::string LegacySkippedColorantCode;

}  // namespace database
