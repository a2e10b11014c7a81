#pragma once
// The layer model of the appearance simulation and every change the dialog makes to its
// tables (core::AppearanceSimulation): splitting a measured finish into base and top,
// composing them again, typed edits, the parameter bars, the standard, the history of
// steps and the hand-over of the simulated colour to the measurement. Plain tables in, plain
// tables out; the dialog formats the edits and repaints.
//
// The finish at an angle mixes top and base in XYZ by the transparence T (percent):
//   XYZ(finish) = (1 - T/100) XYZ(top) + (T/100) XYZ(base),
// always under D65 and the 10-degree observer, whatever the work's illuminant is.

#include "core/data/spectra.h"
#include "core/data/state/appearance_simulation.h"
#include "core/data/texture_values.h"

namespace appearance {

using SimState = core::AppearanceSimulationState;

inline constexpr int kPlaneL = 0, kPlaneA = 1, kPlaneB = 2, kPlaneC = 3, kPlaneH = 4;
inline constexpr int kLayerFinal = 0, kLayerBase = 1, kLayerTop = 2;
// The angle indexes the layer models address (the six-angle order).
inline constexpr int kModelAngles = 6;
inline constexpr double kSimPi = 3.1415926;

// The models' transparences in percent at -15, 15, 25, 45, 75, 110 degrees.
extern const float kLayerModelTransparence[4][kModelAngles];

// The angle count of the tables: the matching geometry count, 0 .. 10.
int SimAngleCount();
// The layer an edit works on for a display layer (All works on Final).
int WorkingLayer(int display_layer);
// atan2(b, a) in degrees (pi 3.1415926); plus 360 when negative and `positive` is set.
double HueDegrees(double a, double b, bool positive);

// C* and h of one angle from its a*, b*.
void RecomputeLCh(SimState& s, int layer, int angle, bool positive_hue);
// The five means of a layer over n angles (sum of value / n).
void RecomputeMeans(SimState& s, int layer, int n);
// The ten effect values of a layer, and setting them.
core::TextureValues SparkleSet(const SimState& s, int layer);
void SetSparkleSet(SimState& s, int layer, const core::TextureValues& values);

// The opening's start: the working and standard spectra from the measurement (spectra of
// 1.0 when its first value is exactly 0), the standard colour under the codes, the effect
// values of every layer, and the fit's base spectra at 1.0.
void LoadStartingMeasurement(SimState& s, const core::AngleSpectra& measurement, const core::TextureValues& effects,
                             int n, int illuminant, int observer);
// Every layer back to the standard spectra, transparences 0, the display layer's effect
// values from its standard, the gains at 1000, the working spectra from the measurement and
// SimActive from the reflection grid's mean over width x height cells.
void ResetToStandard(SimState& s, const core::AngleSpectra& measurement, int n, int illuminant, int observer,
                     int grid_width, int grid_height);
// The mean of the first width x height cells of the reflection grid (single precision).
float ReflectionGridMean(int width, int height);

// The split by SimLayerModel into base and top with the model's transparences, and the All
// transparence as the mean of the n angle values. Relative values are floored at 1e-6 before
// their logarithm, so a dark saturated colour gives a finite base. The 3-coat model needs the
// 25 and 45 degree angles: with fewer than four angles it takes the final colour as the base.
void SplitLayers(SimState& s, int n);

// Block 0 of `buffer` = base (block 1, or the white or black reference panel for sources 1
// and 2, the calibration substrates) under top (block 2) mixed by the standard (source 0) or the current (1)
// transparences.
using ComposeBuffer = double[3][20][3];
void ComposeLayers(const SimState& s, int base_source, int transparence_source, ComposeBuffer& buffer, int n);
// In a double-layer mode, the Final layer's L*, a*, b* from base and top with the current
// transparences; nothing in the mono mode.
void RecomposeFinal(SimState& s, int n);

// Typed values (`typed` as read, `rounded` through its display format).
// Colour: plane 0..4 of the selected angle, or of every angle through the mean with ALL.
void ApplyColourEdit(SimState& s, int layer, int plane, double typed, float rounded, int n);
// Sa (kind 6) or Si (kind 7) at effect angle 0..2, with the grade that follows; G (kind 8).
void ApplyEffectEdit(SimState& s, int kind, int layer, int index, float rounded);
// Transparence 0 All (stored as typed, the angles keep theirs), 1..6 one angle.
void ApplyTransparenceEdit(SimState& s, int index, float rounded);

// The parameter bars. Colour bar of `plane` at `position` (already limited): one angle, or
// every angle by shift (a*, b*, h) or scale (L*, C*) of the edited layer; an old mean of 0
// sets every angle to the new value. Then C*, h from a*, b* (h in -180..180) and the means.
void ApplyColourBar(SimState& s, int layer, int plane, int position, int n);
// The position limits of a colour bar (L* and C* stop at 1 with ALL, so a mean never is 0).
int LimitColourBar(int plane, int position, bool all_angles);
// Transparence bar 0 All, 1..6 an angle, at `position` (tenths of a percent).
void ApplyTransparenceBar(SimState& s, int index, int position);
// Sa (kind 6) or Si (kind 7) bar, with the grade that follows.
void ApplyEffectBar(SimState& s, int kind, int layer, int index, int position);
// The hue memory after a bar: every angle with C* not 0 keeps its hue.
void RememberHues(SimState& s, int layer, int n);

// The simulated state becomes the standard.
void MakeStandard(SimState& s, int n);

// History of steps: a ring of 500 slots per layer.
void StartHistory(SimState& s);
void RecordHistory(SimState& s, int n);
// The slot under the cursor back into the tables (the standard and the gains stay).
void RestoreHistory(SimState& s, int n);
// One step back or forward and restore; false at either end. Un Do stops where the ring
// still holds the step (count - 500).
bool UndoHistory(SimState& s, int n);
bool RedoHistory(SimState& s, int n);
// The history bar's largest position and its position after a new step.
struct HistoryBarRange {
  int maximum;
  int position;
};
HistoryBarRange HistoryBar(int count);
// The largest first entry the strip can show.
int HistoryFirstShownLimit(int count);

// The layer-mode buttons. kNone: the mode already held; kNeedModel: a double mode without a
// double-layer model (nothing changed); kChanged: done (a double mode splits once, refills
// the means and records a step).
enum class ModeChange { kNone, kNeedModel, kChanged };
ModeChange SetMonoLayerMode(SimState& s, int n);
ModeChange SetDoubleLayerMode(SimState& s, int mode, int n);
// The layer-model list: false when a double-layer mode refuses the entry.
bool SelectLayerModel(SimState& s, int entry);

// Fits the spectra of `layer` into SimSpectra (SimFitParameters in and out). False, with
// nothing fitted, when a colour of the layer is not finite.
bool FitLayerSpectra(SimState& s, int layer, int n);
// OK: the Final layer's fitted spectra into the measurement result and slot 0, its effect
// values into the result and slot 0's texture, and the profiler's surface grids scaled by the
// gains while they are active. False, with nothing handed back, for a colour that is not finite.
bool HandFinalLayerBack(SimState& s, int n, int bands, int instrument_model);
// Multiplies the reflection and topography grids by the factors.
void ScaleSurfaceGrids(float reflection_factor, float topography_factor);

// The readings of a picked measurement into layer e. Colour: its chromaticity at the
// simulated Y (an angle the record has no Y at stays); Flop: its L* with the layer's a*, b*;
// Image: its effect values.
void ApplyColourReading(SimState& s, int layer, const core::AngleSpectra& record, int n, int bands);
void ApplyFlopReading(SimState& s, int layer, const core::AngleSpectra& record, int n);
void ApplyImageReading(SimState& s, int layer, const core::TextureValues& effects);

}  // namespace appearance
