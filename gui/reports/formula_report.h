#pragma once
// The formula report of the current work, by coat type: which formula it prints, its formula
// block as rows of text, and the page around it. The blocks are built from one table of
// groups per coat type; the sticker reads the same tables.

#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "core/data/work_tables.h"
#include "platform/gfx/canvas.h"

namespace gui::reports {

// The formula a report prints: the current trial, or with none the chosen candidate. A work
// with neither has no sample (never output row -1); the reports then print the target part.
struct ReportSample {
  int trial = -1;  // CurrentHistoryStep, -1 for a candidate
  const core::GroupedFormula* formula = nullptr;
  const core::SlotFormula* slots = nullptr;
  const std::int16_t* extra_ids = nullptr;
  const float* extra_amounts = nullptr;
  const core::AngleSpectra* spectra = nullptr;
  const float* texture = nullptr;
};
std::optional<ReportSample> CurrentReportSample();

struct ReportLine {
  int row;  // y = -280 x row
  std::string text;
};
struct FormulaBlock {
  std::vector<ReportLine> lines;
  std::vector<int> rules;  // rows with a rule under them
  struct Chip {
    int row, category, id;
    int set;  // which of the colorant's three primary-data reflectance sets
  };
  std::vector<Chip> chips;
};

// The formula block of the work's coat type (0..7, 108, 109) for the sample.
FormulaBlock BuildFormulaBlock(const core::WorkRecord& work, const ReportSample& sample);

// A group of slots of a coat's formula, as the reports and the sticker list them.
struct FormulaGroup {
  const char* heading;
  int heading_row;
  int first_slot;  // in the grouped formula (0..14)
  int slots;
  int category;  // ColorantCategory of the names and chips
  int coat;      // 0 base (or the only coat), 1 top
};
// The groups of a grouped coat type; empty for the slot-formula types and unknown codes.
std::vector<FormulaGroup> FormulaGroups(int coat_type);

// Draws the whole page (MM_TWIPS) for the current work; `now` is the footer's time.
void DrawFormulaPage(platform::gfx::Canvas& dc, std::time_t now);

}  // namespace gui::reports
