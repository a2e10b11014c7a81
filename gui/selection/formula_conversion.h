#pragma once
// "Convert" of the convert-rule editor: the current work's formula, made with the colorants of
// another paint system, through the work's own rule (CalculationMode 1000 + n) into output 0 of
// the working system. The rule is read into a buffer of the conversion's own, so the rule the
// editor shows (core::ConvertRuleRecordBuffer) is left as it was; a rule or a paint system that
// cannot be read stops the conversion with the working system loaded again.

#include <string>

#include "calc/formulation_frame.h"
#include "core/data/formula_types.h"

namespace gui::selection {

enum class ConversionOutcome { kNothing, kConverted, kFailed };
struct ConversionResult {
  ConversionOutcome outcome = ConversionOutcome::kNothing;
  std::string message;  // why it failed
};

// The converted formula's start: position k of each group takes the k-th mapped colorant and
// the amount slot k of that group of the work's formula holds, times `factor`.
calc::WorkingFormula ConvertedStart(const core::GroupedFormula& work_formula, const calc::WorkingFormula& mapped,
                                    double factor);

// The candidate from the searches towards white and black: their mean at every position of a
// group the source formula used, 0 in the others, the whole scaled to 100 when it sums to more.
calc::WorkingFormula MeanOfSearches(const calc::WorkingFormula& white, const calc::WorkingFormula& black,
                                    const bool source_used[4]);

// The start-amount factor: the reference metallic's mixing amount over the work's formula
// total; 1 with no total or no reference metallic.
double ConversionFactor(int work);

ConversionResult ConvertWorkFormula(int work);

}  // namespace gui::selection
