#pragma once
// The primary-data check window's state rules without the window: opening, the graph and
// scale buttons, partner rows, range steps, selectors, record stepping, the angle and image
// bars, the lamps and which painter a colorant kind and graph number call. The words live in
// core (primary_check_state.h, angle_check_state.h).

#include <optional>
#include <string>

namespace gui::primarydata {

inline constexpr int kCheckGraphCount = 15;
inline constexpr int kCheckLastColorant = 99;
inline constexpr int kCheckLastRatioStep = 6;

// A metallic or pearl colorant number the effect graphs can show.
bool IsCheckedEffectColorant(int kind, int n);

// The painter a graph number calls for a colorant kind.
enum class CheckPainter {
  kNothing,               // the canvas stays as it was
  kMeasuredData,          // graphs 0, 1 (and 9 of an absorption colorant)
  kSimulatedReflectance,  // graphs 2, 3 (and 10 of an absorption colorant, untitled R-density)
  kOpticalConstants,      // 4, 5
  kCurvesByGeometry3d,    // 6
  kEffectReflectance,     // 7, 8
  kParticleImages,        // 9, 10 of metallic and pearl colorants
  kCalibrationPanels,     // 11, 14
  kOpticalQuantities,     // 12
  kImageBandSurfaces3d,   // 13 of metallic and pearl colorants
};
CheckPainter CheckPainterFor(int kind, int graph_number);

// What opening sets: the state words as the window starts and the window caption
// ("Primary Data Check" for a kind outside 0..3, whose partner category stays as it was).
// The caller has set CheckKind, CheckNumber and CheckSolidMode.
struct CheckOpening {
  std::string caption;
  int angle_last = 0;  // the "ANGL" bar's maximum: geometry count - 1
  int image_last = 0;  // the "IMG" bar's maximum, by MeasureType
};
CheckOpening OpenPrimaryCheck();

// The graph number of a "Graph n" button (n from 1), -1 for another n; and the button of a
// graph number (the inverse), whose lamp stands beside it.
int CheckGraphOfButton(int n);
int CheckButtonOfGraph(int graph_number);

// "Up Scale" (+1), "Down Scale" (-1), "Neutral" (0 resets).
void CheckScaleButton(int delta);

// "UC" (up) / "DC" of partner row `category` (0 metallic, 1 pearl, 2 absorption). A press on
// another row's buttons moves to that row's first colorant. False: at a bound, no repaint.
bool CheckPartnerStep(int category, bool up);

// "<-" (-1), "->" (+1), "-" (0 resets). False when the step does not change (no repaint).
bool CheckRatioButton(int delta);

// Toggles selector i (W, B, S, C, 1, 2, 3, B1, B2); "S", "C", "B1" and "B2" only while graph
// number 11 is shown. False: nothing toggled, nothing redrawn.
bool CheckToggleSelector(int i);

// "UC" (previous, -1) / "DC" (next, +1) colorant: the new number, already in CheckNumber,
// or nothing at 0 / 99. The caller reads that colorant's primary data.
std::optional<int> CheckColorantStep(int delta);

// Scroll targets of the "ANGL" and "IMG" bars from a scroll code, the thumb position and the
// bar's current position; nothing when the target equals `last_applied` (the repeat test).
std::optional<int> CheckAngleBarTarget(int code, int thumb, int current, int last_applied, int geometry_count);
std::optional<int> CheckImageBarTarget(int code, int thumb, int current, int last_applied, int maximum);

// The lamps: graph lamp k (in button order) on for the shown graph, category lamps 0..2 by
// the partner category, selector lamps by the selectors.
bool CheckGraphLampOn(int k);
bool CheckCategoryLampOn(int row);
bool CheckSelectorLampOn(int i);

// Full concentration C of the colorant under check from its calibration concentrations
// p1..p3 (percent), by kind; 100 when that gives nothing usable.
double CheckFullConcentration(int kind, double p1, double p2, double p3);
// The calibration concentrations of colorant `number` of `kind` as the check graphs take them.
void CheckCalibrationConcentrations(int kind, int number, double& p1, double& p2, double& p3);
// The range factor of a CheckRatioStep, 1 outside 0..6.
double CheckRangeFactor(int step);

// Automatic full scale of a check graph over a table T of `n` steps: the index of the step
// above m (the last when none), moved by CheckScaleStep, which is clamped and written back.
double CheckFullScale(const double* table, int n, double m);
inline constexpr double kCheckPercentScaleSteps[17] = {1,   2,   5,   10,  20,  30,  40,  50, 80,
                                                       100, 120, 150, 200, 250, 300, 400, 500};

}  // namespace gui::primarydata
