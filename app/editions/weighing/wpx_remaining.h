#pragma once
// The weighing edition's remaining-paint entry: the gross weights of the one or two cups
// left after a batch, with their empty weights, typed in RemainWpx (dialog 406); what is left
// becomes the shown step's coat quantities, marked "remaining paint entered". On the
// candidate view the candidate becomes the first batch first.

#include <functional>
#include <string_view>

namespace app {

struct WpxRemainEntry {
  int cups = 1;  // 1 single coat, 2 first and second coat
  float cup[2] = {};
  double gross[2] = {};
};

// The coat type of the shown formula of `work`: the candidate's on the candidate view, else
// the work's.
int WpxShownCoatType(int work);
// Whether the shown formula of `work` (the candidate on the candidate view) is layered; a
// three-coat slot formula (109) always is here.
bool WpxRemainLayered(int work);
// "Cup or Total Remain weight is Invalid. Please check it." (Japanese for language 5) when a
// cup weighs more than its gross weight or, with two cups, the second cup or gross weight is 0;
// empty when the entry holds.
std::string_view WpxRemainRefusal(const WpxRemainEntry& e, int language);
// The same text when a cup weighs more than its gross weight: what the scale weighed leaves no
// paint; empty otherwise.
std::string_view WpxRemainBelowCupRefusal(const WpxRemainEntry& e, int language);

// The entry the remaining-paint dialog opens with: the cups of the shown formula of `work` and
// the empty-cup weights the shown step keeps for them (none on the candidate view).
WpxRemainEntry WpxRemainStart(int work);
// A trial measured on the candidate view starts the first batch (history step 0) from the
// work's quantities (REMAKE) or the default batch quantities (APPEND), by whether the shown
// formula is layered; the step is stored.
void WpxStartFirstBatch(int work);
// The shown step of `work` takes what is left in the cups.
void WpxTakeRemainingPaint(int work, const WpxRemainEntry& e);

// The history pager's step forward, with its refusals in their order: a radar formula, no
// results yet (silent), the remaining paint of an appended step not weighed, a step without its
// measured trial, the last step the pager opens (silent) and a declined change of candidate.
enum class WpxForward { kStepped, kRadarFormula, kNoResults, kRemainNotWeighed, kNoTrial, kLastStep, kDeclined };
// A step opened anew takes the formula, additives and both coats' batch weights of the step
// before it; the first batch those of the shown candidate, with the work's quantities, and the
// work the candidate's coat type.
WpxForward WpxStepForward(int work, int candidate, const std::function<bool()>& confirm_change);
std::string_view WpxForwardText(WpxForward result, int language);

// Runs `dialog` on the remaining-paint job made from `entry` (its cups, the caller mode of a main
// window): RemainWpx, or the scale dialog in its remaining-paint mode. On OK the entry takes the
// cup and gross weights back (the scale dialog leaves the cups as given); Cancel leaves it as it was.
int RunRemainJob(WpxRemainEntry& entry, const std::function<int()>& dialog);
// RunRemainJob with the remaining-paint dialog (RemainWpx, dialog 406).
int RunRemainEntry(WpxRemainEntry& entry);

}  // namespace app
