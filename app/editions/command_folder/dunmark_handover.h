#pragma once
// The hand-over of the shown formula to the sister program Dunmark: "QVLDdata.csv" and
// "QVLDdata.bmp" in "C:\Corvane\Information\", in the layout of the formula CSV export and
// replaced whole on every hand-over (a temporary file and a rename each), so the other
// program never reads half a file. Nothing else signals the other program.

#include <ctime>
#include <string>

namespace app::vld {

// "C:\Corvane\Information\QVLDdata", without the extension.
std::string DunmarkBasePath();

// The candidate CurrentOutput (CurrentHistoryStep -1) or the history step CurrentHistoryStep
// with its batch weight, the notes of candidate CurrentOutput, and the balance line of
// PaintLineSelector. 0, or -1 when the CSV cannot be written (then no picture either).
int SendToDunmark(std::time_t now);

}  // namespace app::vld
