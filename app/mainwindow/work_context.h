#pragma once
// The work state that every main window shares: loading a work from its files (target,
// formulation outputs and all ten history steps, so no step of another work is left in the
// HistoryTable) and choosing the shown history step and candidate. What differs between
// the editions is a small policy.

#include <cstdint>

#include "core/data/work_tables.h"

namespace app {

// Which candidate is shown when a work is opened.
enum class CandidateRule {
  kFirstStepSource,  // the candidate history step 0 was made from, else 0
  kSelectedOutput,   // the work's selected output, else 0
  kShownStepSource,  // the candidate the shown step was made from, else 0
  kFirst,            // always candidate 0
};

struct WorkPolicy {
  int last_pager_step = core::kHistorySteps - 1;  // the highest step the window pages to
  CandidateRule candidate_rule = CandidateRule::kFirstStepSource;
  double default_weight = 1000.0;  // the batch quantity a work with none gets
  int last_opened_step = -1;       // the highest step a work opens at; -1 the pager's last
  // The outputs are read at the first image angle only, as the window's search stored them.
  bool outputs_first_image_only = false;
  // Whether a load reads the work's target records again. A window that stores every change of
  // the target as it makes it, and sets some (the coat type of a search's first hit) just before
  // it loads, keeps the target it has.
  bool reads_target = true;
  // The target is read at the first image angle only, as the window stores it.
  bool target_first_image_only = false;
};

// The candidate a history step was made from, -1 none (the step mark of the history record).
inline std::int32_t& StepSourceCandidate(core::HistoryRecord& h) { return h.StepValue; }

// The shared work tables as a main window starts with them, and again when it changes its
// data folder: every colorant may be used in every work, no low-amount substitutes, work 0
// with its candidate view, the user illuminants read, and the targets, outputs, history and
// convert rule cleared with their record buffers.
void ResetWorkTablesForStart();

class WorkContext {
 public:
  explicit WorkContext(WorkPolicy policy = {}) : policy_(policy) {}

  const WorkPolicy& policy() const { return policy_; }

  // Reads the work's target records (by the policy), its formulation outputs and its ten history
  // steps through the file routines. A failing routine does not stop the others; 0 when all
  // succeeded, -1 otherwise and for a work outside 0..199 (nothing read then).
  int Load(int work);

  // Load without the target: the formulation outputs and the ten history steps only, for a
  // window that keeps the target it holds (a coat type chosen but not yet stored stays).
  int LoadResults(int work);

  // Load(CurrentWork), then the default batch quantity.
  int Reload();

  // The work's batch quantity, when it is 0, becomes the policy's default weight.
  void ApplyDefaultWeight(int work);

  // CurrentHistoryStep := the highest step 0..9 of the loaded work whose TrialKind is not 0,
  // at most last_opened_step (else last_pager_step), -1 when there is none; then CurrentOutput
  // by the candidate rule.
  void PickShownStep();

 private:
  WorkPolicy policy_;
};

}  // namespace app
