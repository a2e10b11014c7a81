#pragma once
// The converters of the touch edition's older formula-database exports into the general set
// of the current data folder: the status of steps, the five header texts, the recipes of
// steps, the thirty extra header items and the optical data of entries and steps. Each reads
// its input (the first line a heading), updates the entries its lines address and writes
// every rejected line, recipe or record into its log in "<data folder>\Conv". A record is
// written only when all of its input is valid; nothing is ever written half.
//
// Keys are "DB" + nine digits + "-" + three digits: entry 0..99999 (first two digits "0"),
// step 0..9, and the step must exist in the general set.

#include <string>
#include <string_view>

namespace database {

enum class LegacyConversion { kStatus, kFiveTexts, kRecipe, kHeader3, kOptical };

struct LegacyConversionInfo {
  std::string_view question;      // the Yes/No question before the file is chosen
  std::string_view file_pattern;  // the open dialog's initial name
  std::string_view extension;     // its default extension
  std::string_view log_name;      // the log's name in "<data folder>\Conv"
};
const LegacyConversionInfo& LegacyConversionOf(LegacyConversion kind);

inline constexpr std::string_view kLegacyInputMissing = "Can't Open Formulation txt file!!";
inline constexpr std::string_view kLegacyLogMissing = "Can't Open ErroLog !!";
inline constexpr std::string_view kLegacyCompleted = "CV Status Convert Completed.";

// Entry and step of a key; false for any key that is not of the form above or names a step
// the general set does not hold.
bool ParseLegacyKey(std::string_view key, int& entry, int& step);

// Converts `input_path` (a data-folder style path) by `kind` into the general set and writes
// the log anew. Shows the frame's messages; 0 when the conversion ran (whatever it rejected),
// -1 when the input or the log could not be opened.
int RunLegacyConversion(LegacyConversion kind, const std::string& input_path);

}  // namespace database
