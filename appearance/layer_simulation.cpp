/*
 * Holds the arithmetic of a layered coating simulation: colour, sparkle effects and transparence
 * per measuring angle for a final, a base and a top layer, all kept in the caller's SimState. A
 * loaded measurement becomes the standard, a reset turns that into working colours, and a split
 * derives base and top from the final layer. Edits then change one layer, and composing mixes base
 * and top into the final layer again. L*, a* and b* lead, while C*, h and the means are derived
 * from them and must be refreshed after a change. Finished states go into a history ring, and the
 * final layer can be fitted to spectra and written to the shared measurement.
 */
#include "appearance/layer_simulation.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "core/colour/cielab.h"
#include "core/colour/spectrum_fit.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/image_stores.h"
#include "core/data/settings_block.h"
#include "core/data/sparkle_grade.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/colorant_tables.h"
#include "instruments/model_traits.h"
#include "platform/bytes/bytes.h"

namespace appearance {

using core::ColourTriple;

// Share of the base in percent, by layer model (row) and angle (column). The 8 in the second row
// means 8 % base and 92 % top at the third angle. Entries must stay below 100, because SolveTop
// divides by 1 - t.
const float kLayerModelTransparence[4][kModelAngles] = {
    {0, 0, 0, 0, 0, 0},
    {3, 4, 8, 12, 20, 25},
    {50, 50, 50, 50, 50, 50},
    {27, 30, 35, 52, 60, 65},
};

namespace {

// The layer models of the split (SimLayerModel): one layer, three-coat, candy, double effect.
enum LayerModel { kMonoLayer = 0, kThreeCoatLayers = 1, kCandyLayers = 2, kDoubleEffect = 3 };

// The layer model's fixed colour space: D65, 10-degree observer, and its white.
constexpr int kModelIlluminant = core::kIlluminantD65;
constexpr int kModelObserver = core::kObserver10;
constexpr double kModelWhite[3] = {95.043, 100.0, 108.879};
// Relative values below this count as this before their density is taken.
constexpr double kRelativeFloor = 1e-6;
constexpr double kResetPi = 3.1415925;
// Row stride of the reflection grid in floats, whatever part of it is in use.
constexpr int kGridSide = 512;

double Radians(double degrees) { return degrees * kSimPi / 180.0; }

// a* and b* of (C*, h); + 0.0 so that a chroma of 0 never leaves a negative zero behind,
// whose hue would read 180.
void FromPolar(double c, double h_degrees, float& a, float& b) {
  a = static_cast<float>(c * std::cos(Radians(h_degrees)) + 0.0);
  b = static_cast<float>(c * std::sin(Radians(h_degrees)) + 0.0);
}

// Corrects by one turn at most and keeps exactly 360: -10 gives 350, 370 gives 10, but 730 gives
// 370.
double Wrap360(double h) {
  if (h < 0) return h + 360.0;
  if (h > 360) return h - 360.0;
  return h;
}

int TransparenceAngles(int n) { return std::clamp(n, 0, kModelAngles); }

// Slot 0 of SimTransparence stands for all angles and angle a sits in slot a + 1, hence the
// offset.
float MeanOfAngleTransparences(const SimState& s, int count) {
  if (count <= 0) return 0;
  float sum = 0;
  for (int a = 0; a < count; ++a) sum += s.SimTransparence[1 + a];
  return sum / static_cast<float>(count);
}

// Writes all five planes together so that C* and h match the new L*, a* and b*. The means are left
// to the caller.
void SetLayerColour(SimState& s, int layer, int angle, const ColourTriple& lab) {
  ColourTriple lch;
  core::LabToLCh(lab, lch);
  s.SimLab[kPlaneL][layer][angle] = static_cast<float>(lab[0]);
  s.SimLab[kPlaneA][layer][angle] = static_cast<float>(lab[1]);
  s.SimLab[kPlaneB][layer][angle] = static_cast<float>(lab[2]);
  s.SimLab[kPlaneC][layer][angle] = static_cast<float>(lch[1]);
  s.SimLab[kPlaneH][layer][angle] = static_cast<float>(lch[2]);
}

void SetLayerColourXyz(SimState& s, int layer, int angle, const ColourTriple& xyz) {
  ColourTriple lab;
  core::XYZToLab(xyz, lab, kModelIlluminant, kModelObserver);
  SetLayerColour(s, layer, angle, lab);
}

ColourTriple LayerXyz(const SimState& s, int layer, int angle) {
  const ColourTriple lab = {s.SimLab[kPlaneL][layer][angle], s.SimLab[kPlaneA][layer][angle],
                            s.SimLab[kPlaneB][layer][angle]};
  ColourTriple xyz;
  core::LabToXYZ(lab, xyz, kModelIlluminant, kModelObserver);
  return xyz;
}

// A channel at 10 % of the white has density 1. The floor limits the density to 6 and keeps the
// logarithm finite for a zero or negative channel.
double Density(double xyz_channel, int channel) {
  return -std::log10(std::max(xyz_channel / kModelWhite[channel], kRelativeFloor));
}

// Undoes Density: a density of 1 gives back 10 % of the white in that channel.
ColourTriple FromDensities(const double d[3]) {
  ColourTriple xyz;
  for (int c = 0; c < 3; ++c) xyz[c] = std::pow(0.1, d[c]) * kModelWhite[c];
  return xyz;
}

// Solves finish = t * base + (1 - t) * top for the top: finish 50, base 20 and t 0.5 give 80. t
// must be below 1. The result is not limited, so a base too bright for the finish gives a negative
// channel: finish 10 and base 40 at t 0.5 give -20.
ColourTriple SolveTop(const ColourTriple& finish, const ColourTriple& base, double t) {
  ColourTriple top;
  for (int c = 0; c < 3; ++c) top[c] = (finish[c] - t * base[c]) / (1.0 - t);
  return top;
}

ColourTriple SpectrumXyz(const double* spectrum, int bands, int illuminant, int observer) {
  ColourTriple xyz;
  core::SpectrumToXYZ(std::span<const double>(spectrum, static_cast<std::size_t>(bands)), xyz, illuminant, observer);
  return xyz;
}

// One infinite or NaN value in the L*, a* or b* of the first n angles rejects the whole layer.
bool LayerFinite(const SimState& s, int layer, int n) {
  for (int a = 0; a < n; ++a)
    for (int p = 0; p < 3; ++p)
      if (!std::isfinite(s.SimLab[p][layer][a])) return false;
  return true;
}

void RecomputeAllLCh(SimState& s, int layer, int n, bool positive_hue) {
  for (int a = 0; a < n; ++a) RecomputeLCh(s, layer, a, positive_hue);
}

}  // namespace

// The geometry count is limited to the size of the per-angle arrays, so the result can serve as
// the `n` of the functions below.
int SimAngleCount() { return std::clamp(core::MeasureConditions.GeometryCount, 0, core::kSimAngles); }

// Values other than 1 and 2 fall back to layer 0, so the result can index the layer arrays
// directly.
int WorkingLayer(int display_layer) { return display_layer >= 1 && display_layer <= 2 ? display_layer : 0; }

// atan2 gives -180 to 180. With `positive` the lower half moves up a turn: a 0 and b -1 read 270
// instead of -90. Typed edits use the positive form, the bars the signed one.
double HueDegrees(double a, double b, bool positive) {
  double h = std::atan2(b, a) * 180.0 / kSimPi;
  if (positive && h < 0) h += 360.0;
  return h;
}

void RecomputeLCh(SimState& s, int layer, int angle, bool positive_hue) {
  const double a = s.SimLab[kPlaneA][layer][angle], b = s.SimLab[kPlaneB][layer][angle];
  s.SimLab[kPlaneC][layer][angle] = static_cast<float>(std::sqrt(a * a + b * b));
  s.SimLab[kPlaneH][layer][angle] = static_cast<float>(HueDegrees(a, b, positive_hue));
}

// Each plane is averaged by itself, so the mean C* is not the chroma of the mean a* and b*: the
// colours (10, 0) and (0, 10) have a mean C* of 10, not 7.07. With n 0 the means become 0.
void RecomputeMeans(SimState& s, int layer, int n) {
  for (int p = 0; p < core::kSimPlanes; ++p) {
    float mean = 0;
    for (int a = 0; a < n; ++a) mean += s.SimLab[p][layer][a] / static_cast<float>(n);
    s.SimLabMean[layer][p] = mean;
  }
}

// The three index lists tie effect angle i to its entries in the texture record. SetSparkleSet
// must use the same lists, or a set that is saved and put back would change places.
core::TextureValues SparkleSet(const SimState& s, int layer) {
  core::TextureValues v{};
  const int sg[3] = {core::kTextureSg15, core::kTextureSg45, core::kTextureSg75};
  const int sa[3] = {core::kTextureSa15, core::kTextureSa45, core::kTextureSa75};
  const int si[3] = {core::kTextureSi15, core::kTextureSi45, core::kTextureSi75};
  for (int i = 0; i < core::kSimEffectAngles; ++i) {
    v[sg[i]] = s.SimSg[layer][i];
    v[sa[i]] = s.SimSa[layer][i];
    v[si[i]] = s.SimSi[layer][i];
  }
  v[core::kTextureG] = s.SimGraininess[layer];
  return v;
}

void SetSparkleSet(SimState& s, int layer, const core::TextureValues& v) {
  const int sg[3] = {core::kTextureSg15, core::kTextureSg45, core::kTextureSg75};
  const int sa[3] = {core::kTextureSa15, core::kTextureSa45, core::kTextureSa75};
  const int si[3] = {core::kTextureSi15, core::kTextureSi45, core::kTextureSi75};
  for (int i = 0; i < core::kSimEffectAngles; ++i) {
    s.SimSg[layer][i] = v[sg[i]];
    s.SimSa[layer][i] = v[sa[i]];
    s.SimSi[layer][i] = v[si[i]];
  }
  s.SimGraininess[layer] = v[core::kTextureG];
}

void LoadStartingMeasurement(SimState& s, const core::AngleSpectra& measurement, const core::TextureValues& effects,
                             int n, int illuminant, int observer) {
  // A first value of exactly 0 is taken as no measurement, and a flat spectrum of 1.0 then stands
  // at every angle.
  if (measurement[0][0] == 0.0) {
    for (auto& row : s.SimSpectra) std::fill(std::begin(row), std::end(row), 1.0);
  } else {
    for (int a = 0; a < n; ++a) std::copy(measurement[a].begin(), measurement[a].end(), s.SimSpectra[a]);
  }
  // ResetToStandard computes the colours from this copy, so a measurement has to be loaded before
  // the first reset.
  std::copy(&s.SimSpectra[0][0], &s.SimSpectra[0][0] + core::kSimAngles * core::kSimBands, &s.SimStandardSpectra[0][0]);
  for (auto& row : s.SimFitBaseSpectra) std::fill(std::begin(row), std::end(row), 1.0);
  for (int a = 0; a < n; ++a) {
    ColourTriple lab;
    core::XYZToLab(SpectrumXyz(s.SimSpectra[a], core::kSimBands, illuminant, observer), lab, illuminant, observer);
    // The three layers start from the same standard colour, since a measurement sees the finish as
    // a whole.
    for (int l = 0; l < core::kSimLayers; ++l) {
      double* st = s.SimStandardLab[l][a];
      st[0] = lab[0];
      st[1] = lab[1];
      st[2] = lab[2];
      st[3] = std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]);
      st[4] = std::atan2(lab[2], lab[1]) * 180.0 / kSimPi;
    }
  }
  // SimSparkle is the standard that a reset returns to and MakeStandard replaces.
  // SimMeasuredSparkle gets the same values here, but MakeStandard leaves it alone.
  for (int l = 0; l < core::kSimLayers; ++l) {
    s.SimSparkle[l] = effects;
    s.SimMeasuredSparkle[l] = effects;
    SetSparkleSet(s, l, effects);
  }
}

// Averages the top left `width` by `height` part of the grid. An empty part gives 0, which
// ResetToStandard reads as no grid.
float ReflectionGridMean(int width, int height) {
  width = std::clamp(width, 0, kGridSide);
  height = std::clamp(height, 0, kGridSide);
  if (width == 0 || height == 0) return 0;
  platform::bytes::ByteReader grid(core::DaBBuffer);
  float sum = 0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) sum += grid.F32(4u * static_cast<std::size_t>(y * kGridSide + x));
  return sum / static_cast<float>(width * height);
}

// Takes the colours from the stored standard spectra but refills the working spectra from
// `measurement`, at all angles and not just the first n.
void ResetToStandard(SimState& s, const core::AngleSpectra& measurement, int n, int illuminant, int observer,
                     int grid_width, int grid_height) {
  for (int a = 0; a < n; ++a) {
    ColourTriple lab;
    core::XYZToLab(SpectrumXyz(s.SimStandardSpectra[a], core::kSimBands, illuminant, observer), lab, illuminant,
                   observer);
    for (int l = 0; l < core::kSimLayers; ++l) {
      s.SimLab[kPlaneL][l][a] = static_cast<float>(lab[0]);
      s.SimLab[kPlaneA][l][a] = static_cast<float>(lab[1]);
      s.SimLab[kPlaneB][l][a] = static_cast<float>(lab[2]);
      s.SimLab[kPlaneC][l][a] = static_cast<float>(std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]));
      s.SimLab[kPlaneH][l][a] = static_cast<float>(std::atan2(lab[2], lab[1]) * 180.0 / kResetPi);
    }
  }
  for (int l = 0; l < core::kSimLayers; ++l) RecomputeMeans(s, l, n);
  std::fill(std::begin(s.SimTransparence), std::end(s.SimTransparence), 0.0f);
  std::fill(std::begin(s.SimStandardTransparence), std::end(s.SimStandardTransparence), 0.0f);
  const int layer = WorkingLayer(s.SimDisplayLayer);
  s.SimAngleSelection = 0;
  SetSparkleSet(s, layer, s.SimSparkle[layer]);
  // Gains are in thousandths, so 1000 leaves the surface grids unchanged.
  s.SimSurfaceGain[0] = s.SimSurfaceGain[1] = 1000;
  for (int a = 0; a < core::kSimAngles; ++a) std::copy(measurement[a].begin(), measurement[a].end(), s.SimSpectra[a]);
  // HandFinalLayerBack scales the surface grids only while this is 1.
  s.SimActive = ReflectionGridMean(grid_width, grid_height) == 0.0f ? 0 : 1;
}

// Derives base and top from the final layer so that ComposeLayers, with the same transparences,
// leads back to it. The transparences are overwritten by the model's own. Apart from a single
// layer, whose means are copied, the colour means are left to the caller. A model outside the four
// changes no layer and only refreshes the transparence mean.
void SplitLayers(SimState& s, int n) {
  const int model = s.SimLayerModel;
  const int angles = TransparenceAngles(n);
  if (model >= kMonoLayer && model <= kDoubleEffect)
    for (int a = 0; a < kModelAngles; ++a) s.SimTransparence[1 + a] = kLayerModelTransparence[model][a];

  if (model == kMonoLayer) {
    for (int l = 1; l < core::kSimLayers; ++l) {
      for (int p = 0; p < core::kSimPlanes; ++p)
        for (int a = 0; a < n; ++a) s.SimLab[p][l][a] = s.SimLab[p][0][a];
      std::copy(std::begin(s.SimLabMean[0]), std::end(s.SimLabMean[0]), s.SimLabMean[l]);
      std::copy(std::begin(s.SimSi[0]), std::end(s.SimSi[0]), s.SimSi[l]);
      std::copy(std::begin(s.SimSa[0]), std::end(s.SimSa[0]), s.SimSa[l]);
      std::copy(std::begin(s.SimSg[0]), std::end(s.SimSg[0]), s.SimSg[l]);
      s.SimGraininess[l] = s.SimGraininess[0];
    }
  } else if (model >= kThreeCoatLayers && model <= kDoubleEffect) {
    ColourTriple finish[core::kSimAngles];
    for (int a = 0; a < n; ++a) finish[a] = LayerXyz(s, kLayerFinal, a);
    ColourTriple shared_base{};
    // The three-coat base is one colour for all angles, interpolated in density a quarter of the
    // way from the fourth angle to the third: 0.4 and 0.8 give 0.5. With fewer than four angles
    // the finish serves as base, and SolveTop then returns the finish as top too.
    if (model == kThreeCoatLayers && n >= 4) {
      double d[3];
      for (int c = 0; c < 3; ++c) {
        const double d25 = Density(finish[2][c], c), d45 = Density(finish[3][c], c);
        d[c] = d45 + (d25 - d45) * 5.0 / 20.0;
      }
      shared_base = FromDensities(d);
    }
    for (int a = 0; a < n; ++a) {
      ColourTriple base;
      if (model == kThreeCoatLayers) {
        base = n >= 4 ? shared_base : finish[a];
      } else if (model == kCandyLayers) {
        // The candy base is neutral: all channels share 0.9 of the density of Y. A finish with Y
        // at 10 % has density 1, so the base gets 0.9, about 12.6 % of the white.
        const double dy = Density(finish[a][1], 1);
        const double d[3] = {0.9 * dy, 0.9 * dy, 0.9 * dy};
        base = FromDensities(d);
      } else {
        double d[3];
        for (int c = 0; c < 3; ++c) d[c] = Density(finish[a][c], c);
        // Each density moves halfway to the mean of the three, which weakens the hue but keeps the
        // mean: 0.2, 0.4 and 0.9 become 0.35, 0.45 and 0.7.
        const double mean = (d[0] + d[1] + d[2]) / 3.0;
        for (double& v : d) v = v + (mean - v) * 0.5;
        base = FromDensities(d);
      }
      // Past the six angles no transparence is kept and the composition mixes no base in (t 0),
      // so the top there is the finish itself, also for the candy model's 50 %: a recomposed
      // Final then still gives the measured colour back at those angles.
      const double t = a < kModelAngles ? s.SimTransparence[1 + a] / 100.0 : 0.0;
      SetLayerColourXyz(s, kLayerBase, a, base);
      SetLayerColourXyz(s, kLayerTop, a, SolveTop(finish[a], base, t));
    }
  }
  // Averages only the angles in use: with n 3 the last three model values do not count.
  s.SimTransparence[0] = MeanOfAngleTransparences(s, angles);
}

// Buffer layer 0 receives the result, 1 holds the base and 2 the top, as L*, a*, b* per angle.
// Base source 0 takes the base from the buffer, 1 from StdSubstrateSpectraW and any other value
// from StdSubstrateSpectraB. Transparence source 0 means the standard's values, any other the
// working ones.
void ComposeLayers(const SimState& s, int base_source, int transparence_source, ComposeBuffer& buffer, int n) {
  const float* transparence = transparence_source == 0 ? s.SimStandardTransparence : s.SimTransparence;
  for (int a = 0; a < n; ++a) {
    ColourTriple base{}, top{};
    if (base_source == 0) {
      const ColourTriple lab = {buffer[1][a][0], buffer[1][a][1], buffer[1][a][2]};
      core::LabToXYZ(lab, base, kModelIlluminant, kModelObserver);
    } else {
      const core::AngleSpectra& panel = base_source == 1 ? core::StdSubstrateSpectraW : core::StdSubstrateSpectraB;
      base = SpectrumXyz(panel[a].data(), core::kSimBands, kModelIlluminant, kModelObserver);
    }
    const ColourTriple top_lab = {buffer[2][a][0], buffer[2][a][1], buffer[2][a][2]};
    core::LabToXYZ(top_lab, top, kModelIlluminant, kModelObserver);
    // The angles past the six the transparences are kept for show the top alone.
    const double t = a < kModelAngles ? transparence[1 + a] / 100.0 : 0.0;
    ColourTriple mix;
    // Mixed in XYZ, where light adds linearly, and not in L*, a*, b*. At t 0.25 a base Y of 20 and
    // a top Y of 60 give 50.
    for (int c = 0; c < 3; ++c) mix[c] = t * base[c] + (1.0 - t) * top[c];
    ColourTriple lab;
    core::XYZToLab(mix, lab, kModelIlluminant, kModelObserver);
    for (int c = 0; c < 3; ++c) buffer[0][a][c] = lab[c];
  }
}

// Does nothing in single-layer mode, where the final layer is edited directly and is not a mix.
void RecomposeFinal(SimState& s, int n) {
  if (s.SimLayerMode == 0) return;
  ComposeBuffer buffer{};
  for (int l = 0; l < core::kSimLayers; ++l)
    for (int a = 0; a < n; ++a)
      for (int c = 0; c < 3; ++c) buffer[l][a][c] = s.SimLab[c][l][a];
  ComposeLayers(s, 0, 1, buffer, n);
  for (int a = 0; a < n; ++a)
    for (int c = 0; c < 3; ++c) s.SimLab[c][kLayerFinal][a] = static_cast<float>(buffer[0][a][c]);
}

// An all-angle edit shifts instead of scaling: with a mean of 40, typing 42.5 adds 2.5 at each
// angle, so 30 and 50 become 32.5 and 52.5. The final layer is not mixed again here, unlike in
// ApplyColourBar.
void ApplyColourEdit(SimState& s, int layer, int plane, double typed, float rounded, int n) {
  if (plane == 9) plane = kPlaneA;
  if (plane < 0 || plane >= core::kSimPlanes) return;
  float* values = s.SimLab[plane][layer];
  if (s.SimAngleSelection == 0) {
    const float old = s.SimLabMean[layer][plane];
    s.SimLabMean[layer][plane] = rounded;
    for (int a = 0; a < n; ++a) values[a] = static_cast<float>(values[a] + (typed - old));
    if (plane == kPlaneH)
      for (int a = 0; a < n; ++a) values[a] = static_cast<float>(Wrap360(values[a]));
    // The new C* or h must reach a* and b* now, because the refresh at the end derives C* and h
    // from these and would otherwise undo the edit.
    if (plane == kPlaneC || plane == kPlaneH)
      for (int a = 0; a < n; ++a)
        FromPolar(s.SimLab[kPlaneC][layer][a], s.SimLab[kPlaneH][layer][a], s.SimLab[kPlaneA][layer][a],
                  s.SimLab[kPlaneB][layer][a]);
  } else {
    // A selection of 0 means all angles, so angle j is selected as j + 1. A selection past the
    // measured angles changes nothing.
    const int j = s.SimAngleSelection - 1;
    if (j >= n) return;
    values[j] = plane == kPlaneH ? static_cast<float>(Wrap360(rounded)) : rounded;
    if (plane == kPlaneC || plane == kPlaneH)
      FromPolar(s.SimLab[kPlaneC][layer][j], s.SimLab[kPlaneH][layer][j], s.SimLab[kPlaneA][layer][j],
                s.SimLab[kPlaneB][layer][j]);
  }
  RecomputeAllLCh(s, layer, n, true);
  RecomputeMeans(s, layer, n);
}

// Kind 8 is the graininess, which has no angle, so `index` is ignored. Kind 6 sets SimSa and any
// other kind SimSi. The grade is derived again from the pair, so it follows either value.
void ApplyEffectEdit(SimState& s, int kind, int layer, int index, float rounded) {
  if (kind == 8) {
    s.SimGraininess[layer] = rounded;
    return;
  }
  if (index < 0 || index >= core::kSimEffectAngles) return;
  (kind == 6 ? s.SimSa : s.SimSi)[layer][index] = rounded;
  s.SimSg[layer][index] = core::SparkleGradeFromSiSa(s.SimSi[layer][index], s.SimSa[layer][index]);
}

// Sets just the one slot: typing the mean in slot 0 does not spread to the angles, and typing an
// angle does not refresh the mean, as ApplyTransparenceBar does.
void ApplyTransparenceEdit(SimState& s, int index, float rounded) {
  if (index >= 0 && index < core::kSimTransparences) s.SimTransparence[index] = rounded;
}

// Positions are hundredths of a unit. For all angles L* and C* stop at 1, since ApplyColourBar
// scales by the new mean over the old: a mean of 0 would set each angle to 0 and lose the ratios
// between them.
int LimitColourBar(int plane, int position, bool all_angles) {
  switch (plane) {
    case kPlaneL:
      return std::clamp(position, all_angles ? 1 : 0, 20000);
    case kPlaneC:
      return std::clamp(position, all_angles ? 1 : 0, 10000);
    case kPlaneH:
      return std::clamp(position, -18000, 18000);
    default:
      return std::clamp(position, -10000, 10000);
  }
}

// For all angles L* and C* scale while a*, b* and h shift. Moving a mean L* from 50 to 60 turns 40
// and 60 into 48 and 72, and moving a mean a* from 5 to 7 adds 2 at each angle.
void ApplyColourBar(SimState& s, int layer, int plane, int position, int n) {
  const float v = static_cast<float>(position) / 100.0f;
  float* L = s.SimLab[kPlaneL][layer];
  float* A = s.SimLab[kPlaneA][layer];
  float* B = s.SimLab[kPlaneB][layer];
  float* C = s.SimLab[kPlaneC][layer];
  float* H = s.SimLab[kPlaneH][layer];
  if (s.SimAngleSelection > 0) {
    const int g = s.SimAngleSelection - 1;
    if (g >= n) return;
    switch (plane) {
      case kPlaneL:
        L[g] = v;
        break;
      case kPlaneA:
        A[g] = v;
        break;
      case kPlaneB:
        B[g] = v;
        break;
      case kPlaneC: {
        // With C* and h both 0 the colour has lost its hue, so the one kept by RememberHues is
        // used and a chroma raised from grey returns to its former direction.
        const double hue = (C[g] != 0 || H[g] != 0) ? H[g] : s.SimLastHue[s.SimAngleSelection];
        FromPolar(v, hue, A[g], B[g]);
        C[g] = v;
        break;
      }
      case kPlaneH:
        FromPolar(C[g], v, A[g], B[g]);
        H[g] = v;
        break;
      default:
        return;
    }
    // Derives C* and h from a* and b* with a signed hue, matching the hue bar's range of -180 to
    // 180 degrees.
    RecomputeLCh(s, layer, g, false);
  } else {
    // Read once before the loop, so that all angles use the same old mean. It is replaced only by
    // RecomputeMeans afterwards.
    const float m = s.SimLabMean[layer][plane];
    // A mean of 0 cannot be scaled: the new value then stands at every angle.
    const auto scaled = [&](float value) { return m == 0.0f ? v : value * (v / m); };
    for (int a = 0; a < n; ++a) {
      switch (plane) {
        case kPlaneL:
          L[a] = scaled(L[a]);
          break;
        case kPlaneA:
          A[a] += v - m;
          break;
        case kPlaneB:
          B[a] += v - m;
          break;
        case kPlaneC:
          // A negative chroma would turn the hue by 180 degrees in FromPolar.
          C[a] = std::max(0.0f, scaled(C[a]));
          FromPolar(C[a], H[a], A[a], B[a]);
          break;
        case kPlaneH:
          H[a] += v - m;
          FromPolar(C[a], H[a], A[a], B[a]);
          break;
        default:
          return;
      }
    }
    RecomputeAllLCh(s, layer, n, false);
  }
  // The means also follow a one-angle change, so that the next all-angle move starts from them.
  RecomputeMeans(s, layer, n);
  // Brings the final layer in line with a changed base or top.
  RecomposeFinal(s, n);
}

// Positions are tenths of a percent. Moving one angle refreshes the mean in slot 0, while moving
// slot 0 changes all six angles.
void ApplyTransparenceBar(SimState& s, int index, int position) {
  if (index < 0 || index >= core::kSimTransparences) return;
  const float old = s.SimTransparence[index];
  const float value = static_cast<float>(position) / 10.0f;
  s.SimTransparence[index] = value;
  if (index > 0) {
    s.SimTransparence[0] = MeanOfAngleTransparences(s, kModelAngles);
  } else if (old == 0.0f) {
    // An old mean of 0 gives no ratio to scale by, so each angle takes the new value.
    for (int a = 1; a <= kModelAngles; ++a) s.SimTransparence[a] = value;
  } else {
    // Moving the mean from 20 to 40 doubles each angle, but 60 stops at 100. The mean is therefore
    // taken again and can end below the bar's value.
    for (int a = 1; a <= kModelAngles; ++a)
      s.SimTransparence[a] = std::min(100.0f, s.SimTransparence[a] * (value / old));
    s.SimTransparence[0] = MeanOfAngleTransparences(s, kModelAngles);
  }
}

void ApplyEffectBar(SimState& s, int kind, int layer, int index, int position) {
  ApplyEffectEdit(s, kind, layer, index, static_cast<float>(position) / 100.0f);
}

// Angles without chroma are passed over, so the last real hue survives while a colour is grey.
// Slots are angle + 1, as in SimAngleSelection.
void RememberHues(SimState& s, int layer, int n) {
  for (int a = 0; a < n; ++a)
    if (s.SimLab[kPlaneC][layer][a] != 0) s.SimLastHue[a + 1] = s.SimLab[kPlaneH][layer][a];
}

// The index order changes from plane, layer, angle to layer, angle, plane. SimStandardSpectra is
// not touched, so ResetToStandard still returns to the loaded colours, though to the effects
// stored here.
void MakeStandard(SimState& s, int n) {
  for (int l = 0; l < core::kSimLayers; ++l) {
    for (int a = 0; a < n; ++a)
      for (int k = 0; k < core::kSimPlanes; ++k) s.SimStandardLab[l][a][k] = s.SimLab[k][l][a];
    s.SimSparkle[l] = SparkleSet(s, l);
  }
  std::copy(std::begin(s.SimTransparence), std::end(s.SimTransparence), s.SimStandardTransparence);
}

// The position puts the newest steps in view. Counts below one full view give position 0, and
// counts above the ring's size are treated as a full ring.
HistoryBarRange HistoryBar(int count) {
  const int c = std::clamp(count, core::kSimHistoryShown, core::kSimHistorySlots);
  return {c - 1, std::max(0, c - core::kSimHistoryShown)};
}

int HistoryFirstShownLimit(int count) {
  if (count < core::kSimHistoryShown) return 0;
  return std::min(count, core::kSimHistorySlots) - core::kSimHistoryShown;
}

void StartHistory(SimState& s) {
  s.SimHistoryWrite = 0;
  s.SimHistoryCount = 0;
  s.SimHistoryFirstShown = 0;
  // -1 marks an empty history, on which RestoreHistory does nothing.
  s.SimHistoryCursor = -1;
  for (auto& layer : s.SimHistory) std::fill(std::begin(layer), std::end(layer), core::SimHistoryRecord{});
}

// The write slot wraps but the count keeps growing, so step k lies in slot k modulo the ring size.
// That holds only while both start from 0 together, as in StartHistory. A step recorded after an
// undo goes behind the newest one, and the undone steps stay.
void RecordHistory(SimState& s, int n) {
  for (int l = 0; l < core::kSimLayers; ++l) {
    core::SimHistoryRecord& r = s.SimHistory[l][s.SimHistoryWrite];
    for (int p = 0; p < core::kSimPlanes; ++p)
      for (int a = 0; a < n; ++a) {
        r.Lab[p][a] = s.SimLab[p][l][a];
        r.StandardLab[p][a] = static_cast<float>(s.SimStandardLab[l][a][p]);
      }
    r.Effects = SparkleSet(s, l);
    std::copy(std::begin(s.SimTransparence), std::end(s.SimTransparence), r.Transparence);
    r.SurfaceGain[0] = s.SimSurfaceGain[0];
    r.SurfaceGain[1] = s.SimSurfaceGain[1];
    r.StandardEffects = s.SimSparkle[l];
    std::copy(std::begin(s.SimStandardTransparence), std::end(s.SimStandardTransparence), r.StandardTransparence);
  }
  if (++s.SimHistoryWrite >= core::kSimHistorySlots) s.SimHistoryWrite = 0;
  ++s.SimHistoryCount;
  s.SimHistoryFirstShown = HistoryBar(s.SimHistoryCount).position;
  s.SimHistoryCursor = s.SimHistoryCount - 1;
}

void RestoreHistory(SimState& s, int n) {
  if (s.SimHistoryCursor < 0) return;
  const int slot = s.SimHistoryCursor % core::kSimHistorySlots;
  for (auto& means : s.SimLabMean) std::fill(std::begin(means), std::end(means), 0.0f);
  for (int l = 0; l < core::kSimLayers; ++l) {
    const core::SimHistoryRecord& r = s.SimHistory[l][slot];
    for (int p = 0; p < core::kSimPlanes; ++p)
      for (int a = 0; a < n; ++a) s.SimLab[p][l][a] = r.Lab[p][a];
    SetSparkleSet(s, l, r.Effects);
    std::copy(std::begin(r.Transparence), std::end(r.Transparence), s.SimTransparence);
    std::copy(std::begin(r.StandardTransparence), std::end(r.StandardTransparence), s.SimStandardTransparence);
    RecomputeMeans(s, l, n);
  }
  // Slot 0 is taken anew from the restored angles, so a recorded mean that did not match them is
  // not kept.
  s.SimTransparence[0] = MeanOfAngleTransparences(s, TransparenceAngles(n));
}

bool UndoHistory(SimState& s, int n) {
  // Older steps than the ring holds have been overwritten by newer ones.
  const int oldest = std::max(0, s.SimHistoryCount - core::kSimHistorySlots);
  if (s.SimHistoryCursor <= oldest) return false;
  --s.SimHistoryCursor;
  RestoreHistory(s, n);
  return true;
}

bool RedoHistory(SimState& s, int n) {
  if (s.SimHistoryCursor >= s.SimHistoryCount - 1) return false;
  ++s.SimHistoryCursor;
  RestoreHistory(s, n);
  return true;
}

// The model must be set before the split, which then copies the final layer over base and top.
// Clearing SimLayersSplit makes the next double-layer mode split afresh.
ModeChange SetMonoLayerMode(SimState& s, int n) {
  if (s.SimLayerMode == 0) return ModeChange::kNone;
  s.SimLayerMode = 0;
  s.SimDisplayLayer = 0;
  s.SimLayerModel = kMonoLayer;
  SplitLayers(s, n);
  s.SimLayersSplit = 0;
  return ModeChange::kChanged;
}

// Without a model it returns before changing anything. The split runs only on entry from a state
// that is not split, so edits to base and top survive a change between double-layer modes. The
// history step is recorded last, to hold the split layers and their means.
ModeChange SetDoubleLayerMode(SimState& s, int mode, int n) {
  if (s.SimLayerMode == mode) return ModeChange::kNone;
  if (s.SimLayerModel == kMonoLayer) return ModeChange::kNeedModel;
  s.SimLayerMode = mode;
  if (s.SimLayersSplit == 0) {
    SplitLayers(s, n);
    for (int l = 0; l < core::kSimLayers; ++l) RecomputeMeans(s, l, n);
  }
  RecordHistory(s, n);
  s.SimLayersSplit = 1;
  return ModeChange::kChanged;
}

// While layers are in use the model is fixed, except that entry 0 is accepted. No split happens
// here; it waits for the mode change.
bool SelectLayerModel(SimState& s, int entry) {
  if (s.SimLayerMode == 0 || entry == 0) {
    s.SimLayerModel = entry;
    return true;
  }
  return false;
}

bool FitLayerSpectra(SimState& s, int layer, int n) {
  // Tested before the loop, so a bad value leaves the spectra of all angles as they were.
  if (!LayerFinite(s, layer, n)) return false;
  for (int a = 0; a < n; ++a) {
    double lab[3] = {s.SimLab[kPlaneL][layer][a], s.SimLab[kPlaneA][layer][a], s.SimLab[kPlaneB][layer][a]};
    double difference = 0;
    core::FitSpectrumToLab(lab, s.SimSpectra[a], s.SimFitParameters[a], s.SimFitBaseSpectra[a], difference);
  }
  return true;
}

// Works in place on the whole shared grids, not only the measured part. Each float is read before
// it is written, and a second call multiplies again.
void ScaleSurfaceGrids(float reflection_factor, float topography_factor) {
  const auto scale = [](std::uint8_t* grid, float factor) {
    platform::bytes::ByteReader in({grid, core::kDaImageSize});
    platform::bytes::ByteWriter out({grid, core::kDaImageSize});
    for (std::size_t offset = 0; offset < core::kDaImageSize; offset += 4) out.F32(offset, in.F32(offset) * factor);
  };
  scale(core::DaBBuffer, reflection_factor);
  scale(core::DaCBuffer, topography_factor);
}

// The fit comes first, so a failure leaves the shared measurement untouched. Spectra and effects
// go to both the measurement result and slot 0, which must agree.
bool HandFinalLayerBack(SimState& s, int n, int bands, int instrument_model) {
  if (!FitLayerSpectra(s, kLayerFinal, n)) return false;
  bands = std::clamp(bands, 0, core::kSimBands);
  for (int g = 0; g < n; ++g)
    for (int b = 0; b < bands; ++b) {
      core::MeasurementResult.Spectra[g][b] = s.SimSpectra[g][b];
      core::MeasurementBuffer.Slots[0][g][b] = s.SimSpectra[g][b];
    }
  const core::TextureValues effects = SparkleSet(s, kLayerFinal);
  core::MeasurementResult.TextureValues = effects;
  std::copy(effects.begin(), effects.end(), core::SlotEffectValues[0]);
  if (instruments::DeliversSurfaceMaps(instrument_model) && s.SimActive == 1)
    ScaleSurfaceGrids(s.SimSurfaceGain[0] / 1000.0f, s.SimSurfaceGain[1] / 1000.0f);
  return true;
}

// Takes the chromaticity from the record and keeps the layer's own brightness, by scaling the
// record's spectrum until its Y matches. The scaled spectrum also becomes the working spectrum of
// that angle.
void ApplyColourReading(SimState& s, int layer, const core::AngleSpectra& record, int n, int bands) {
  bands = std::clamp(bands, 0, core::kSimBands);
  for (int g = 0; g < n; ++g) {
    const ColourTriple lab = {s.SimLab[kPlaneL][layer][g], s.SimLab[kPlaneA][layer][g], s.SimLab[kPlaneB][layer][g]};
    ColourTriple sim_xyz;
    core::LabToXYZ(lab, sim_xyz, core::kIlluminantCurrent, core::kObserverCurrent);
    double scaled[core::kSimBands];
    std::copy(record[g].begin(), record[g].end(), scaled);
    const ColourTriple rec_xyz = SpectrumXyz(scaled, core::kSimBands, core::kIlluminantCurrent, core::kObserverCurrent);
    // A record without light at this angle has no chromaticity to lend.
    if (!(rec_xyz[1] > 0) || !std::isfinite(sim_xyz[1])) continue;
    // A layer Y of 30 against a record Y of 60 gives 0.5, which halves the bands.
    const double k = sim_xyz[1] / rec_xyz[1];
    for (int b = 0; b < bands; ++b) scaled[b] *= k;
    ColourTriple new_lab;
    core::XYZToLab(SpectrumXyz(scaled, core::kSimBands, core::kIlluminantCurrent, core::kObserverCurrent), new_lab,
                   core::kIlluminantCurrent, core::kObserverCurrent);
    SetLayerColour(s, layer, g, new_lab);
    std::copy(scaled, scaled + bands, s.SimSpectra[g]);
  }
  RecomputeMeans(s, layer, n);
}

// Takes L* at each angle from the record and keeps the layer's a* and b*, so the lightness course
// changes but C* and h do not. The working spectra stay as they are.
void ApplyFlopReading(SimState& s, int layer, const core::AngleSpectra& record, int n) {
  for (int g = 0; g < n; ++g) {
    ColourTriple rec_lab;
    core::XYZToLab(SpectrumXyz(record[g].data(), core::kSimBands, core::kIlluminantCurrent, core::kObserverCurrent),
                   rec_lab, core::kIlluminantCurrent, core::kObserverCurrent);
    const ColourTriple lab = {rec_lab[0], s.SimLab[kPlaneA][layer][g], s.SimLab[kPlaneB][layer][g]};
    SetLayerColour(s, layer, g, lab);
  }
  RecomputeMeans(s, layer, n);
}

// Replaces the layer's effects and graininess only; its colours and the standard effects are left
// alone.
void ApplyImageReading(SimState& s, int layer, const core::TextureValues& effects) { SetSparkleSet(s, layer, effects); }

}  // namespace appearance
