#pragma once
// The LED light-source mixer's channels, targets and results, kept for the program run.
// User-interface thread.

#include <array>
#include <cstdint>

namespace core {

inline constexpr int kLedChannels = 11;
inline constexpr int kLedPoints = 81;  // 380..780 nm every 5 nm
using Spectrum81 = std::array<double, kLedPoints>;
using Spectrum31Values = std::array<double, 31>;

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
  // The targets of the last Calc., copied from the typed ones; a slider move measures against
  // these, whatever has been typed since.
  double SearchX = 0, SearchY = 0, SearchCct = 0, SearchGa = 0, SearchRa = 0, SearchDuv = 0;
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

}  // namespace core
