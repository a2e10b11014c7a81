#pragma once
// The eight-language window's calculation preparations. A work whose selected colorants make
// exactly one formula is computed inside the window (the manual mode): the work's colorants,
// their start amounts, a long optimisation to the work's colorant total, and output 0 with
// its prediction and differences. A solid work takes only its absorption and flop-control
// colorants into the calculation, and output 0 keeps its other colorants at 0. The combination
// search, the multi-layer slot forms and convert mode are the standard preparations.

#include <functional>
#include <string_view>

#include "app/mainwindow/calc_controller.h"
#include "app/mainwindow/calc_preparation.h"
#include "calc/formulation_frame.h"

namespace app::rd {

inline constexpr int kManualIterations = 1000;

// What the standard preparations keep of the manual mode: a multi-layer work's one combination
// replaces output 0 alone and optimises as long, and a worker starts without the TCAM question.
inline constexpr PreparationRules kRdPreparationRules{
    .without_tcam = true, .clear_all_outputs = false, .slot_iterations = kManualIterations};

// Shows a stage of the manual mode: the formula's colorants under `title`.
using StageShow = std::function<void(const calc::WorkingFormula& f, std::string_view title)>;

// The manual mode of `job` (the current work), grouped or solid by its coat type.
PreparationResult RunManualMode(int job, const StageShow& show);

// Before the correction of the current history step of `job`: a two-coat work whose step holds
// no metallic and no pearl colorant is corrected as a solid; the correction that recalculates
// the trial's formula may use only the window's fixed absorption and flop-control colorants.
void PrepareCorrection(int job);

// A solid work without a colorant total takes the default of the edition's paint line (and is
// stored) before either of its calculations. True when the total was 0 (the window then shows
// it again, whether or not the line has a default).
bool SolidColorantTotalDefault(int job);

// The window's preparations; `show` paints the manual mode's stages, `computed` runs after a
// manual mode has stored output 0 (the window reloads the work's results, as after a worker)
// and `total_set` after a solid's colorant total of 0 has taken its default.
CalcPreparations RdPreparations(StageShow show, std::function<void()> computed = {},
                                std::function<void()> total_set = {});

}  // namespace app::rd
