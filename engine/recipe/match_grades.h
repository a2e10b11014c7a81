#pragma once
// How closely a candidate, a trial or a trial prediction matches the current work's target:
// a grade 0, 1 or 2 (0 the closest) and a match percent from 60 to 100, from the colour
// differences of the first, third and fifth geometries (15, 45 and 110 degrees on five-angle
// instruments) or from the texture differences at 15 and 45 degrees.
//
// A difference list holds one double per geometry, the first geometry at index 0. Places
// past the instrument's geometry count hold 0.

namespace engine {

inline constexpr int kMatchGrade = 0;
inline constexpr int kMatchPercentMode = 1;

// Sample sources.
inline constexpr int kMatchSourceOutput = 0;   // OutputTable[index]
inline constexpr int kMatchSourceHistory = 1;  // HistoryTable[index]
// Any other code (colour only): PredictionScratch[index].

// Mode 0 the grade, mode 1 the match percent. An index outside its table rates as the
// worst match (grade 2, percent 60) rather than as a perfect one.
int GradeColourMatch(int mode, int source, int index);
// From the texture differences of the sample's TextureValues (sources 0 and 1; any other
// source rates an all-zero list). The 15 degree difference stands at the first place, the
// 45 degree one at the third.
int GradeTextureMatch(int mode, int source, int index);

// The grade of a difference list for a coat type: for solid (3) by the mean of the three
// places, otherwise the worst grade of the three places.
int MatchGrade(const double (&differences)[10], int coat_type);

// The match percent of a difference list for a coat type, before clamping.
double MatchPercent(const double (&differences)[10], int coat_type);

// The goal percent of a correction that starts from a formula of match percent p.
int ScaleMatchPercent(int percent);

}  // namespace engine
