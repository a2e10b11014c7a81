#pragma once
// The working tables of the appearance simulation (dialog 149): the simulated colour of the
// three layers per angle, their effect values and transparences, the standard they are
// compared with, the spectra the fits work on, and the history of edits. One block for the
// program run, written only by the user-interface thread while the dialog is open; what the
// opening does not set carries over to the next opening (the fit parameters, the hue memory).
//
// Layers: 0 Final (the finish as measured), 1 Base, 2 Top. Angles: 0 .. n - 1 of the
// matching geometries, at most 10; on a six-angle instrument -15, 15, 25, 45, 75, 110 degrees.
// Planes of SimLab: L*, a*, b*, C*, h (degrees). Effect sets are core::TextureValues, in the
// project's order (kTexture... constants).

#include <cstdint>

#include "core/data/texture_values.h"

namespace core {

inline constexpr int kSimLayers = 3;
inline constexpr int kSimAngles = 10;
inline constexpr int kSimBands = 31;
inline constexpr int kSimPlanes = 5;  // L*, a*, b*, C*, h
inline constexpr int kSimEffectAngles = 3;
inline constexpr int kSimTransparences = 7;  // [0] All, [1..6] -15 .. 110
inline constexpr int kSimHistorySlots = 500;
inline constexpr int kSimHistoryShown = 30;
inline constexpr int kSimDbPointsMax = 200;

// One layer's share of one history step, as the simulation stores it.
struct SimHistoryRecord {
  float Lab[kSimPlanes][kSimAngles];
  TextureValues Effects;
  float Transparence[kSimTransparences];
  float SurfaceGain[2];
  float StandardLab[kSimPlanes][kSimAngles];
  TextureValues StandardEffects;
  float StandardTransparence[kSimTransparences];
};

// A database record read into the simulation's diagram: its colour per angle, its effect
// values and five header texts.
struct SimDbPoint {
  float Lab[kSimAngles][kSimPlanes];
  TextureValues Effects;
  char Texts[5][32];
};

struct AppearanceSimulationState {
  // The graph kind is core::AppearanceSimDisplayMode (the 3D pop-up reads it). The base-data
  // angle check reads and writes it and the two scale words as its own.
  std::int32_t SimAngleSelection = 0;  // 0 ALL, 1..6 angle index + 1
  std::int32_t SimDisplayLayer = 0;    // 0 Final, 1 Base, 2 Top, 3 All
  std::int32_t SimLayerMode = 0;       // 0 mono, 1 base edited, 2 top edited
  std::int32_t SimLayerModel = 0;      // 0 mono-layer, 1 3-coat, 2 candy, 3 double-effect
  std::int32_t SimLayersSplit = 0;
  std::int32_t SimPaintPass = 0;
  std::int32_t SimAutoScale = 0;
  std::int32_t SimScaleMode = 0;  // 0 normal, 1 automatic, 2 fixed
  std::int32_t SimScaleIndex = 0;
  std::int32_t SimAngleScroll = 0;
  std::int32_t SimAngleScrollLast = 0;
  std::int32_t SimMagnification = 0;
  std::int32_t SimSurfaceOffsetX = 0, SimSurfaceOffsetY = 0;  // pan of the surface window, grid cells
  std::int32_t SimSurfaceMaxX = 0, SimSurfaceMaxY = 0;        // largest positions of the pan bars
  std::int32_t SimActive = 0;                                 // 0 no surface data, 1 gains on, 2 gains off
  float SimIlluminationAngle = 0;

  float SimLab[kSimPlanes][kSimLayers][kSimAngles] = {};
  float SimLabMean[kSimLayers][kSimAngles] = {};  // [0..4] the planes' means
  double SimStandardLab[kSimLayers][kSimAngles][kSimPlanes] = {};
  float SimSi[kSimLayers][kSimEffectAngles] = {};
  float SimSa[kSimLayers][kSimEffectAngles] = {};
  float SimSg[kSimLayers][kSimEffectAngles] = {};
  float SimGraininess[kSimLayers] = {};
  TextureValues SimSparkle[kSimLayers] = {};
  TextureValues SimMeasuredSparkle[kSimLayers] = {};
  float SimTransparence[kSimTransparences] = {};
  float SimStandardTransparence[kSimTransparences] = {};
  float SimSurfaceGain[2] = {1000, 1000};
  double SimSpectra[kSimAngles][kSimBands] = {};
  double SimStandardSpectra[kSimAngles][kSimBands] = {};
  double SimFitBaseSpectra[kSimAngles][kSimBands] = {};
  double SimFitParameters[kSimAngles][3] = {};  // kept across openings; "Reset" clears them
  double SimLastHue[kSimAngles + 1] = {};       // [angle + 1]: the hue while C* was not 0

  SimHistoryRecord SimHistory[kSimLayers][kSimHistorySlots] = {};
  std::int32_t SimHistoryWrite = 0;
  std::int32_t SimHistoryCount = 0;
  std::int32_t SimHistoryCursor = -1;
  std::int32_t SimHistoryFirstShown = 0;
  std::int32_t SimHistoryPaint = 0;

  SimDbPoint SimDbPoints[kSimDbPointsMax] = {};
  std::int32_t SimDbPointCount = 0;
  std::int32_t SimDbHoverState = 0;
  std::int32_t SimDbSelected = -1;
  std::int32_t SimDbHoverX = 0, SimDbHoverY = 0;
};

// Static storage: the history alone is some 800 kB.
extern AppearanceSimulationState AppearanceSimulation;

}  // namespace core
