#pragma once
// The LED light-source mixer: eleven LED channels mixed by their intensities into a
// relative spectrum, rated as a light (CCT, Duv, Ra, chromaticity, gamut-area index) and as
// the light of five (solid) or thirty (effect) test samples, and the coordinate search of
// Calc. that brings a mix towards the typed targets.
//
// The search is pure: it reads a copy of the targets and gives the intensities, so that the
// page can run it on a worker and apply the result on the user-interface thread.

#include <array>
#include <atomic>
#include <cstdint>

#include "core/data/state/led_mixer_state.h"

namespace gui::gonio {

// The channels' relative spectral power, each peaking near 100.
const std::array<core::Spectrum81, core::kLedChannels>& LedChannelSpectra();
extern const double SolidTestSamples[5][31];
// Row sample * 6 + angle (angle 0 nearest the specular direction).
const std::array<core::Spectrum31Values, 30>& EffectTestSamples();

core::Spectrum81 MixChannelSpectra(const double intensities[core::kLedChannels]);
core::Spectrum31Values ResampleTo31(const core::Spectrum81& spectrum);
double GamutAreaIndex(const double test[5][2], const double reference[5][2]);
// The current light source, the user light source the settings name, taken into
// LedMixerState.ReferenceLight; the sample colours and Calc. take it afresh.
const core::Spectrum81& TakeReferenceLight();
void ComputeSampleColours(const core::Spectrum81& spectrum);

// The cost terms in their order.
enum MixTerm { kTermSpectrum, kTermShift, kTermChromaticity, kTermGamut, kTermRendering, kTermCct, kTermDuv };
struct MixTerms {
  bool on[7] = {};
};
// What a cost evaluation reads besides the mix: a copy of the targets and the light.
struct MixTargets {
  core::Spectrum81 spectrum{};
  double lab[5][3] = {};
  double x = 0, y = 0, cct = 0, ga = 0, ra = 0, duv = 0;
  core::Spectrum81 reference_light{};
  int ra_observer = 0;
};
double MixCost(const MixTerms& terms, const core::Spectrum81& spectrum, const MixTargets& targets, double figures[6]);
MixTerms EnabledTerms(const MixTargets& targets, const double hue_shift[5][4]);

struct SearchBounds {
  double low[core::kLedChannels] = {}, high[core::kLedChannels] = {};
  std::uint8_t fixed[core::kLedChannels] = {};
};
// The coordinate search; `evaluations` counts as it goes (a progress word for a wait), and
// a set `stop` ends it after the evaluation in hand.
void OptimiseIntensities(double intensities[core::kLedChannels], int passes, bool apply_low_bounds,
                         const MixTerms& terms, const MixTargets& targets, const SearchBounds& bounds,
                         std::atomic<long>* evaluations = nullptr, const std::atomic<bool>* stop = nullptr);

void ApplyHueShift(int row, int column, double value);

// The targets as LedMixerState holds them (the search targets of the last Calc., TargetLab and
// the target spectrum as they stand); nothing is changed.
MixTargets CurrentTargets();
// Calc.: the targets from LedMixerState, the search from 50 % everywhere. PrepareCalc
// normalises the target spectrum, takes TargetLab from the mix side and the search targets from
// the typed ones, and gives them; SearchCalc may run on a worker; FinishCalc stores the result,
// the mix, its colours and figures.
MixTargets PrepareCalc();
std::array<double, core::kLedChannels> SearchCalc(const MixTargets& targets, std::atomic<long>* evaluations = nullptr);
void FinishCalc(const std::array<double, core::kLedChannels>& result, const MixTargets& targets);

}  // namespace gui::gonio
