#pragma once
// The colours of the flake appearance image of one effect-paint sample: a curved panel seen
// under one light, as a stack of bands from +45 degrees about the surface normal (band 0) to
// -45 (the last), each in the paint's colour at that viewing angle, with the light
// GradationAngle degrees off the viewing direction. The colours come from the sample's
// multi-angle spectra through the incidence-group tables. The window painters draw these
// bands; the exports take them as pixel rows.

#include <algorithm>
#include <cstdint>
#include <span>

#include "appearance/incidence_group_tables.h"
#include "appearance/incidence_groups.h"
#include "core/colour/colour_types.h"
#include "core/data/spectra.h"

namespace appearance {

// The incidence groups and their colour tables, built afresh for every picture. `row_of`
// gives a geometry row's spectral values (nullptr for a row the caller has none of).
struct FlakeColourTables {
  static constexpr int kGroupsRead = 10;  // the evaluation never reaches past the tenth group
  static constexpr int kMembersUsed = 10;

  int group_count = 0;
  float incidence[kMaxIncidenceGroups] = {};
  IncidenceGroupColorTable colours[kGroupsRead] = {};
  IncidenceGroupWeights weights[kGroupsRead] = {};

  template <class RowOf>
  FlakeColourTables(RowOf row_of, std::span<const core::ColourTriple> xyz, int source, int members_used, int n) {
    float aspecular[kMaxIncidenceGroups][100];
    int counts[kMaxIncidenceGroups];
    int rows[100];
    int groups = 0;
    GroupGeometriesByIncidence(aspecular, counts, incidence, groups, rows);
    n = std::clamp(n, 0, 35);
    int list = 0;
    for (int g = 0; g < groups && g < kGroupsRead; ++g) {
      if (counts[g] <= 0) break;
      const int used = std::min(counts[g], members_used);
      double member_spectra[100][35] = {};
      double member_xyz[100][3] = {};
      for (int m = 0; m < used; ++m) {
        const int row = list + m < 100 ? rows[list + m] : -1;
        if (const double* values = row >= 0 ? row_of(row) : nullptr) std::copy_n(values, n, member_spectra[m]);
        if (row >= 0 && static_cast<std::size_t>(row) < xyz.size()) std::copy_n(xyz[row].begin(), 3, member_xyz[m]);
      }
      list += counts[g];
      std::fill_n(weights[g], kGroupTableSteps, 1.0f);
      BuildAspecularColorTables(member_spectra, member_xyz, source, colours[g], aspecular[g], used);
      group_count = g + 1;
    }
  }

  // The rows of 31 values of the ordinary painters: one row per WorkingGeometry row; colour
  // source 0 computes the XYZ, 1 takes `xyz`.
  FlakeColourTables(std::span<const core::Spectrum31> spectra, std::span<const core::ColourTriple> xyz, int source);

  // The band's colour before clamping (three ints). Shading 0 and 1 multiply by the cosine of
  // the light's polar angle, 2 does not.
  void BandColour(float theta, float theta_light, int shading, int v[3]) const;
};

// The viewing angle of band j of h, and of the light (radians, as single precision).
void FlakeBandAngles(int j, int h, float& theta, float& theta_light);

// 301 samples from +45 degrees (sample 0) through 0 (sample 150) to -45 (sample 300), as
// 16-bit red, green, blue 0..255.
inline constexpr int kFlakeSamples = 301;
void RenderFlakeImagePixels(std::span<const core::Spectrum31> spectra, std::span<const core::ColourTriple> xyz,
                            int colour_source, int shading, std::uint16_t out[kFlakeSamples][3]);

}  // namespace appearance
