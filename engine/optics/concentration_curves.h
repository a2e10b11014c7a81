#pragma once
// A colorant's Kubelka-Munk S·X and K·X curves over the bands at one geometry and an
// arbitrary concentration (percent), from the constants stored at its calibration levels.
// Curves are written for bands 0 to the calculation band count minus 1; none of these
// operations writes a global or reports an error (a band without a Kubelka solution gets
// 0 in both curves).

#include "core/data/spectra.h"
#include "engine/optics/level_schemes.h"

namespace engine {

// Absorption (selector 0) and flop-control (selector 1) colorants: R-infinity and density
// at the concentration turned into S·X and K·X over the white substrate, compressed above
// the top calibration level. The first operation returns flop-control curves at a quarter
// of their value, the second never scales.
void ColorantCurvesAtConcentration(core::Spectrum31& sx, core::Spectrum31& kx, int colorant, int geometry,
                                   double concentration, int selector);
void ColorantCurvesAtConcentrationUnscaled(core::Spectrum31& sx, core::Spectrum31& kx, int colorant, int geometry,
                                           double concentration, int selector);

// Absorption colorants in the solid models: piecewise-linear interpolation in the seven-level
// series; kind 0 the R-infinity constants, 1 those over white, 2 those over black. Another
// kind, or levels that are not increasing, leave the outputs as they were.
void SolidSeriesCurvesAt(core::Spectrum31& s, core::Spectrum31& k, int colorant, int geometry, double concentration,
                         int kind);

// Where concentration c falls in a colorant's seven-level series, the same at every geometry
// and kind: level `level` alone (blend false) or levels `level` and `level` + 1 at fraction u.
// `empty` where the series has no level (the curves are 0); level -1 where c falls in no
// segment (levels not increasing).
struct SolidSeriesSegment {
  int level = -1;
  bool blend = false, empty = false;
  double u = 0.0;
};
SolidSeriesSegment SolidSeriesSegmentAt(int colorant, double concentration);

// Pearl colorants (category 1): a power law through the two mixture levels.
void PearlCurvesAtConcentration(core::Spectrum31& sx, core::Spectrum31& kx, int colorant, int geometry,
                                double concentration, int category);

// The first scheme with the concentration concentration × profile[b] at band b, through
// the two-level R-infinity and density below; no compression, repair or scaling.
void ColorantCurvesAtConcentrationProfile(core::Spectrum31& sx, core::Spectrum31& kx, int colorant, int geometry,
                                          double concentration, const core::Spectrum31& profile, int selector);
double ColorantConstantAtBandTwoLevel(int colorant, int geometry, int band, double concentration, int selector);
double ColorantAbsorbanceAtBandTwoLevel(int colorant, int geometry, int band, double concentration, int selector);

// Further schemes over the stored per-level constants.
void ColorantCurvesByLevels(core::Spectrum31& sx, core::Spectrum31& kx, int colorant, int geometry,
                            double concentration, int selector);
void ColorantCurvesAtConcentrationSmooth(core::Spectrum31& sx, core::Spectrum31& kx, int colorant, int geometry,
                                         double concentration, int selector);
// The colorant mixed with the clear layer; mode 0, 1 or 2; mix_concentration is the
// concentration of the mixture point of mode 0.
void ClearLayerMixCurves(core::Spectrum31& sx, core::Spectrum31& kx, int colorant, int geometry, double concentration,
                         double mix_concentration, int mode);
void ColorantCurvesLevelBlend(core::Spectrum31& sx, core::Spectrum31& kx, int colorant, int geometry,
                              double concentration);
void FlopControlCurvesByGeometry(core::Spectrum31& sx, core::Spectrum31& kx, int colorant, int geometry,
                                 double concentration);

namespace detail {

// What ColorantCurvesAtConcentration forms once for a colorant and a concentration; the
// curves of each geometry then follow from it. The kernels plan once per entry.
struct ColorantCurvePlan {
  int colorant = -1;  // -1: no usable colorant (zero curves)
  int selector = 0;
  bool quarter = false;  // flop-control curves at a quarter of their value
  LevelSet levels;
  LogPosition at, top;
};
ColorantCurvePlan PlanColorantCurves(int colorant, double concentration, int selector, bool quarter);
void ColorantCurvesFromPlan(const ColorantCurvePlan& plan, int geometry, core::Spectrum31& sx, core::Spectrum31& kx);
// The plan's curves at geometries 0..geometries-1 (at most ten), computed for every
// geometry at once: within a reuse scope as the scope keeps them (computed again only where
// the colorant did not have this amount lately), outside one in this thread's buffers. They
// stay while the colorant's next amount is asked for (an entry's curves at its group's total
// after those at its own amount). False (and nothing) outside a scope under the reference
// kernels' forms, whose curves come geometry by geometry from ColorantCurvesFromPlan.
bool KeptColorantCurves(const ColorantCurvePlan& plan, int geometries, const core::AngleSpectra** sx,
                        const core::AngleSpectra** kx);
// KeptColorantCurves of two plans of one colorant and selector (an entry's own amount and
// its group's total), outside a scope both amounts in one pass that forms what does not
// depend on the amount once. False (and nothing) where KeptColorantCurves would be, or for
// plans of different colorants.
bool KeptColorantCurvePair(const ColorantCurvePlan& first, const ColorantCurvePlan& second, int geometries,
                           const core::AngleSpectra** first_sx, const core::AngleSpectra** first_kx,
                           const core::AngleSpectra** second_sx, const core::AngleSpectra** second_kx);

}  // namespace detail

}  // namespace engine
