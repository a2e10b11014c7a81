#include "app/editions/weighing/wpx_weighing.h"

#include <algorithm>

#include "core/data/settings_block.h"

namespace app {

namespace {

struct Texts {
  std::string_view english, japanese;
  std::string_view In(int language) const { return language == 5 ? japanese : english; }
};

constexpr Texts kOverwrite{"Already weighing completed. Next weighing result will overwrite.",
                           "既に計量が完了しています。結果は上書きされますが計量を続けますか？"};
constexpr Texts kBeforeCalculation{"Can not weighing before calculation.", "計算前に計量はできません。"};
constexpr Texts kBeforeCorrection{"Can not weighing before correction calculation.", "計算前に計量はできません。"};
constexpr Texts kNotCompleted{"Weighing is not completed.", "計量が完了していません。"};

}  // namespace

bool WpxWeighingMayStart(int kind, const WpxWeighingPrompts& prompts) {
  if (kind < kWpxWeighFirst || kind > kWpxWeighRemaining) return false;
  const bool append = core::CurrentCorrectionMix == 1;
  const bool scale = core::CurrentScaleModel != kNoScaleModel;
  if (!scale && (!append || kind != kWpxWeighRemaining)) return false;
  if (kind == kWpxWeighRemaining && !append) return false;

  const int language = core::CurrentLanguage;
  const int t = core::CurrentHistoryStep;
  const bool candidate_view = t < 0 || t >= core::kHistorySteps;
  core::HistoryRecord* step = candidate_view ? nullptr : &core::HistoryTable[t];
  // On the candidate view nothing of a step has been weighed.
  const int first_state = step ? WpxWeighState(*step, 0) : 0;
  const int second_state = step ? WpxWeighState(*step, 1) : 0;
  auto ask = [&](const Texts& text) { return prompts.yes_no && prompts.yes_no(text.In(language)); };
  auto refuse = [&](const Texts& text) {
    if (prompts.refuse) prompts.refuse(text.In(language));
    return false;
  };

  if (kind == kWpxWeighRemaining) {
    if ((first_state == 2 || second_state == 2) && !ask(kOverwrite)) return false;
    if (candidate_view) return true;
    if (step->TrialKind == -1 || step->TrialKind == 0) return refuse(kBeforeCorrection);
    if ((first_state == 0 || second_state == 0) && scale) return refuse(kNotCompleted);
    return true;
  }
  if (t == 0 && kind <= kWpxWeighSecond && core::HistoryTable[0].TrialKind == 2 && !ask(kOverwrite)) return false;
  if (candidate_view) {
    const int c = std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1);
    if (core::OutputTable[c].PredictedSpectra[0][0] == 0.0) return refuse(kBeforeCalculation);
  }
  if (((kind == kWpxWeighFirst && first_state == 1) || (kind == kWpxWeighSecond && second_state == 1)) &&
      !ask(kOverwrite))
    return false;
  if (kind >= kWpxWeighFirstCorrected && step) {
    if (step->TrialKind == -1 || step->TrialKind == 0) return refuse(kBeforeCorrection);
    if (step->TrialKind == 2 && !ask(kOverwrite)) return false;
  }
  return true;
}

}  // namespace app
