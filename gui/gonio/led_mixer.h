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

namespace gui::gonio {

inline constexpr int kLedChannels = 11;
inline constexpr int kLedPoints = 81;  // 380..780 nm every 5 nm
using Spectrum81 = std::array<double, kLedPoints>;
using Spectrum31Values = std::array<double, 31>;

// The channels' relative spectral power, each peaking near 100.
const std::array<Spectrum81, kLedChannels>& LedChannelSpectra();
extern const double SolidTestSamples[5][31];
// Row sample * 6 + angle (angle 0 nearest the specular direction).
const std::array<Spectrum31Values, 30>& EffectTestSamples();

struct SampleColourRow {
  double lab[3] = {}, lch[2] = {};  // L*, a*, b*; C*, h
  double xyz[3] = {}, xy[2] = {};
  double luv[3] = {};  // L*, u', v'
};

struct LedMixerStateRecord {
  double Intensity[kLedChannels] = {};
  std::uint8_t Fixed[kLedChannels] = {};
  double LowBound[kLedChannels] = {}, HighBound[kLedChannels] = {};
  double HueShift[5][4] = {};  // Red..Purple x a*, b*, C*, H*
  // Typed targets; 0 means not set.
  double TypedCct = 0, TypedDuv = 0, TypedRa = 0, TypedX = 0, TypedY = 0, TypedGa = 0;
  double TargetLab[5][3] = {};
  Spectrum81 TargetSpectrum{};
  Spectrum81 MixedSpectrum{};
  Spectrum31Values MixedSpectrum31{};
  double Light = 0;
  std::int32_t SampleMode = 0;   // 0 Solid Mode (5 rows), 1 Effect Mode (30 rows)
  std::int32_t RaType = 2;       // 0 Black Body, 1 CIE Illuminant, 2 Ordinary
  double ResultFigures[6] = {};  // CT, Duv, Ra, x, y, Ga
  SampleColourRow Reference[30], Mix[30];
  Spectrum81 ReferenceLight{};  // the current light source, used unchanged
};
extern LedMixerStateRecord LedMixerState;

Spectrum81 MixChannelSpectra(const double intensities[kLedChannels]);
Spectrum31Values ResampleTo31(const Spectrum81& spectrum);
double GamutAreaIndex(const double test[5][2], const double reference[5][2]);
void ComputeSampleColours(const Spectrum81& spectrum);

// The cost terms in their order.
enum MixTerm { kTermSpectrum, kTermShift, kTermChromaticity, kTermGamut, kTermRendering, kTermCct, kTermDuv };
struct MixTerms {
  bool on[7] = {};
};
// What a cost evaluation reads besides the mix: a copy of the targets and the light.
struct MixTargets {
  Spectrum81 spectrum{};
  double lab[5][3] = {};
  double x = 0, y = 0, cct = 0, ga = 0, ra = 0, duv = 0;
  Spectrum81 reference_light{};
  int ra_observer = 0;
};
double MixCost(const MixTerms& terms, const Spectrum81& spectrum, const MixTargets& targets, double figures[6]);
MixTerms EnabledTerms(const MixTargets& targets, const double hue_shift[5][4]);

struct SearchBounds {
  double low[kLedChannels] = {}, high[kLedChannels] = {};
  std::uint8_t fixed[kLedChannels] = {};
};
// The coordinate search; `evaluations` counts as it goes (a progress word for a wait), and
// a set `stop` ends it after the evaluation in hand.
void OptimiseIntensities(double intensities[kLedChannels], int passes, bool apply_low_bounds, const MixTerms& terms,
                         const MixTargets& targets, const SearchBounds& bounds,
                         std::atomic<long>* evaluations = nullptr, const std::atomic<bool>* stop = nullptr);

void ApplyHueShift(int row, int column, double value);

// Calc.: the targets from LedMixerState, the search from 50 % everywhere. PrepareCalc
// normalises the target spectrum and copies the targets; SearchCalc may run on a worker;
// FinishCalc stores the result, the mix, its colours and figures.
MixTargets PrepareCalc();
std::array<double, kLedChannels> SearchCalc(const MixTargets& targets, std::atomic<long>* evaluations = nullptr);
void FinishCalc(const std::array<double, kLedChannels>& result, const MixTargets& targets);

}  // namespace gui::gonio
