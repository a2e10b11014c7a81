#pragma once
// The match indicator of the summary panel: how the shown formula's colour differences at
// geometries 0, 2 and 4 are judged, as a traffic-light picture or as a percentage bar.

#include <string>

namespace app::vld {

// ResultIndicatorStyle.
inline constexpr int kTrafficLight = 0;
inline constexpr int kPercentageIndicator = 1;

// State 1 judged, 0 no data (the target or the formula has no spectra), -1 no indicator (a
// step made by a calculation followed by its correction).
struct MatchIndicator {
  int state = 0;
  int grade = 0;                           // 0 the closest, 2 the farthest
  std::string picture;                     // "W3.bmp", "W2.bmp", "W1.bmp", "WN.bmp"; empty for none
  double score = 0.0;                      // the match percent, raised to at least 60
  int red = 180, green = 180, blue = 180;  // the bar's full colour
  std::string text;                        // "%3.0f%%" of the score, or "---%"
};

MatchIndicator JudgeMatch(const double (&differences)[10], int coat_type, int state);

// The indicator of the shown candidate (CurrentHistoryStep -1) or history step of the current work.
MatchIndicator ShownMatchIndicator();

// The instrument panel's name of an instrument model; "Other SPECTRO" for a model without one.
const char* InstrumentPanelName(int model);

}  // namespace app::vld
