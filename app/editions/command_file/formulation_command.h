#pragma once
// The formulation command (CCM) of the command-file window and the formulation it runs on
// the user-interface thread: a solid-colour formulation of the current work with a fixed,
// paint-system specific colorant set, repeated with a wider set when its best candidate is
// not close enough to the target.

#include <string>

namespace app::commandfile {

// The acceptance of the first pass: candidate 0's colour difference at geometry row 3.
inline constexpr double kCcmAcceptance = 0.5;

// Sets the job's colorant selection and the absorption substitutes of `paint_system` (4 uses
// the rows of 0; outside 0..4 nothing is selected) for `pass` 1 or 2; the other colorants of
// every category are cleared to 0 first and every substitute table to -1.
void ApplyCcmColorantSet(int job, int paint_system, int pass);

// The formulation of `job` (CurrentWork): every combination of the job's may-use absorption
// colorants with its must-use ones and its flop-control colorant, the best 90 re-optimised,
// substituted where an amount falls below 1, scored and ranked as the job's candidates,
// which are stored in the work's output file. No worker is started and CalcStatus is not
// touched: the caller waits for the result.
void RunFormulation(int job);

// The whole command for CurrentWork without its status writes: 0 when the formulation ran
// and its result file was written; -1 when the target has no spectrum or the result file
// cannot be written.
int FormulateCurrentWork();

// "TE:%5.2f V0:%5.2f V1:%5.2f V2:%5.2f V3:%5.2f V4:%5.2f": per geometry (the first five)
// the mean colour difference between each work's target and the prediction of its first
// stored candidate, over the works that have both; TE the mean of the five. The outputs of
// the works are read in turn and those of CurrentWork read back.
std::string DataAccuracyText();

}  // namespace app::commandfile
