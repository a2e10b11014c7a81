#pragma once
// The result file of the command-file protocol, DATA%03d.txt (CommandNumber) in the output
// folder: records of fixed-width lines, each line ending in CR LF and each record followed
// by an empty line. Written whole by a temporary file and a rename, so the other program,
// which reads it once the status says "3:COMPLETED", never sees half a file. The writers
// read the global tables only.

#include <string>

namespace app::commandfile {

std::string ResultFilePath();  // for the current CommandNumber

inline constexpr int kResultSearch = 0;  // "SEARCH RESULT" with the database origin lines
inline constexpr int kResultCcm = 1;     // "CCM RESULT"

// The candidates of the OutputTable from the first on, up to the first whose spectrum begins
// with 0, at most ten; "SEARCH RESULT" / "NO Hit Data." when there is none. 0, or -1 when
// the file cannot be written.
int WriteSearchResult(int mode);
// The history step CurrentHistoryStep of the current work: "HISTORY DATA" /
// "CORRECTION RESULT". -1 also when no step is current.
int WriteHistoryResult();
int WriteCorrectionResult();

}  // namespace app::commandfile
