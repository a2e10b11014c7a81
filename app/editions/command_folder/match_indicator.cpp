/*
 * Turns the colour differences of the shown formula into the data of the panel's match indicator.
 * ShownMatchIndicator picks the history step or candidate from the core globals, collects its
 * differences and a state, and passes them to JudgeMatch, which fills in picture and bar together
 * whichever style is drawn. The instrument name lookup stands apart from this.
 */
#include "app/editions/command_folder/match_indicator.h"

#include <algorithm>

#include "core/data/work_tables.h"
#include "engine/recipe/match_grades.h"
#include "platform/text/text.h"

namespace app::vld {

MatchIndicator JudgeMatch(const double (&differences)[10], int coat_type, int state) {
  MatchIndicator m;
  m.state = state;
  // Returns the defaults: no picture, no text and a grey bar.
  if (state == -1) return m;
  if (state == 0) {
    m.picture = "WN.bmp";
    m.text = "---%";
    return m;
  }
  static constexpr const char* kPictures[3] = {"W3.bmp", "W2.bmp", "W1.bmp"};
  // The clamp keeps the grade a valid index into the three pictures.
  m.grade = std::clamp(engine::MatchGrade(differences, coat_type), 0, 2);
  m.picture = kPictures[m.grade];
  // The floor also holds for the text: a match of 42 percent shows as 60%, and green cannot fall
  // below 37.
  m.score = std::max(engine::MatchPercent(differences, coat_type), 60.0);
  // Red to yellow up to 80, then yellow to green: 60 gives red 255, green 37; 70 gives green 146;
  // 80 gives 255 for both; 90 gives red 147; 100 gives red 39.
  if (m.score < 80.0) {
    m.red = 255;
    m.green = static_cast<int>((m.score - 60.0) / 20.0 * 218.0) + 37;
  } else {
    m.red = static_cast<int>((1.0 - (m.score - 80.0) / 20.0) * 216.0) + 39;
    m.green = 255;
  }
  m.blue = 40;
  m.text = platform::text::Format("%3.0f%%", m.score);
  return m;
}

MatchIndicator ShownMatchIndicator() {
  const int work = core::CurrentWork;
  const int step = core::CurrentHistoryStep;
  // Clamped because the output table is indexed with it whenever no history step is shown.
  const int output = std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1);
  if (work < 0 || work >= core::kWorkCount) return JudgeMatch({}, 0, 0);
  const core::WorkRecord& w = core::WorkTable[work];
  const bool history = step >= 0 && step < core::kHistorySteps;
  const core::AngleSpectra& shown =
      history ? core::HistoryTable[step].TrialSpectra : core::OutputTable[output].PredictedSpectra;
  const auto& block = history ? core::HistoryTable[step].ColourValues : core::OutputTable[output].ColourValues;
  double d[10] = {};
  // Column 3 holds the colour difference, after the three component differences.
  for (int g = 0; g < 10; ++g) d[g] = block[g][3];
  int state = w.TargetSpectra[0][0] == 0.0 || shown[0][0] == 0.0 ? 0 : 1;
  // Step 0 has no predecessor to compare with, hence the test for 1 or 2. This comes last and so
  // overrides the no-data state as well.
  if ((step == 1 || step == 2) && core::HistoryTable[step - 1].TrialKind == 2 &&
      core::HistoryTable[step].TrialKind == 1)
    state = -1;
  return JudgeMatch(d, w.CoatType, state);
}

namespace {

struct PanelName {
  int model;
  const char* name;
};
constexpr PanelName kPanelNames[] = {{19, "BYK TRI 6 agl"}, {20, "BYK TRI 5 agl ASTM"}, {21, "BYK TRI 5 agl DIN"},
                                     {33, "BYK MTC 6 agl"}, {34, "BYK MTC 5 agl"},      {41, "BYK MTE 6 agl"},
                                     {42, "BYK MTE 5 agl"}};

}  // namespace

const char* InstrumentPanelName(int model) {
  for (const PanelName& row : kPanelNames)
    if (row.model == model) return row.name;
  return "Other SPECTRO";
}

}  // namespace app::vld
