#pragma once
// The step bar and work header of the touch job screen for one can: each step label in done
// yellow or pending grey by the state of the displayed trial, the work line, car maker, colour
// code and target-volume captions, and the job mode's name. The labels are a constant table
// of texts and positions per language; which are done is a plain function of the state.

#include <string>

#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui::graphs {

enum class StepLabel { kCalculation, kWeighing, kReading, kFinalWeighing, kReset, kPrinting, kLabel, kWeighingInCup };
inline constexpr int kStepLabelCount = 8;

struct StepBarState {
  bool formula = false;  // edited, or the trial has a formula (TrialKind >= 1)
  bool read = false;     // the trial colour is present
  int weigh_state = 0;   // 0, 1 weighed, 2 left-over weighed, 3 final
  bool db_edit = false;  // the job was opened for database editing
  bool append_mode = false;
};
// Whether a label is drawn done; the print and reset labels never are.
bool StepLabelDone(StepLabel label, const StepBarState& state);
// The weighing-in-cup label exists only in append mode.
bool StepLabelShown(StepLabel label, const StepBarState& state);

struct StepBarHeader {
  int work = 0;  // shown from 1
  std::string title, maker_name, colour_code;
  bool candidate = false;  // the maker and colour values appear once a candidate is chosen
  int job_mode = 1;        // 1 colour matching, 2 database edit
};

// The page background (the screen bitmap from y 120, when there is one), the labels, the
// header and the mode name, in a language (0 English, 5 Japanese, 12 Vietnamese).
void PaintStepBar(platform::gfx::Canvas& dc, const StepBarState& state, const StepBarHeader& header, int language,
                  const platform::gfx::Image* screen);

}  // namespace gui::graphs
