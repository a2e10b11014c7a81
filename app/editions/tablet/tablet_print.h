#pragma once
// The tablet window's formulation print ("Out put"): the shown candidate or history step of
// the current work as one page in twips: title, work and what is shown, the colorant lines in
// grams by coat, totals and the batch weight, the five terms and a three-line comment. The
// rows are a fixed grid; nothing is measured against the paper.

#include <array>
#include <string>
#include <vector>

#include "app/mainwindow/tools/twips_print.h"

namespace core {
struct WorkRecord;
struct OutputRecord;
}  // namespace core

namespace app {

// The sheet of CurrentWork's shown formula (CurrentHistoryStep -1 the candidate CurrentOutput,
// else that step), by CurrentLanguage (Japanese for 5, English otherwise) and
// CurrentWeightDecimals (0 one decimal, 1 two, 2 three, others one). A candidate is laid out
// by its own coat type, a step by the work's; the work's coat type is left as it is.
std::vector<TwipsPrintLine> BuildTabletPrintSheet();

// A work's or a candidate's five terms in the order of the term captions: the third header
// text is the first term. The print and the formula panel show them alike.
std::array<std::string, 5> TabletTerms(const core::WorkRecord& w);
std::array<std::string, 5> TabletTerms(const core::OutputRecord& out);

// The printer dialog, then the sheet; false when nothing was printed.
bool PrintTabletFormulation();

}  // namespace app
