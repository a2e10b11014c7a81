/*
 * Builds the multi-angle comparison tables from the hits of the database search. The conditions
 * come from the current work and the measuring state; the build then reads each hit's header and
 * step, converts all standards, then the samples, and derives colour differences, density ratios
 * and one fail flag per record. Reading goes through shared state, the set selector and the record
 * buffers, so each hit is unpacked before the next is read and the selector is put back at the
 * end. MultiAngleRecordSpectra afterwards hands out one record's spectra.
 */
#include "gui/colordiff/multi_angle_data.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <span>

#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/colour/delta_e.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/database_set.h"
#include "core/data/work_tables.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "engine/texture/tolerance_judgement.h"
#include "gui/colordiff/common/comparison_data.h"
#include "gui/colordiff/common/verdict_table.h"

namespace gui::colordiff {

namespace {

// One geometry's colorimetry into the tables' five-value rows; the Lab (double) is kept.
void Colorimetry(const float* bands, int stored, int illuminant, int observer, float lab_ch[5], float xyz_xy[5],
                 std::int32_t rgb[3], core::ColourTriple& lab, double& max_lab, double& max_reflectance) {
  // Bands from `stored` up stay 0 and enter the conversions as such. The two maxima are only ever
  // raised here, so the caller has to reset them before the first record.
  core::Spectrum31 spectrum{};
  for (int b = 0; b < stored; ++b) {
    spectrum[static_cast<std::size_t>(b)] = bands[b];
    max_reflectance = std::max<double>(max_reflectance, bands[b]);
  }
  core::ColourTriple xyz{};
  core::SpectrumToXYZ(spectrum, xyz, illuminant, observer);
  core::XYZToLab(xyz, lab, illuminant, observer);
  int display[3] = {0, 0, 0};
  core::SpectrumToDisplayRGB(spectrum.data(), display);
  for (int c = 0; c < 3; ++c) rgb[c] = display[c];
  lab_ch[0] = static_cast<float>(lab[0]), lab_ch[1] = static_cast<float>(lab[1]),
  lab_ch[2] = static_cast<float>(lab[2]);
  // Slot 3 is the chroma, the length of (a, b): a = 3 and b = 4 give 5. Slot 4 is the hue angle of
  // the same pair.
  lab_ch[3] = static_cast<float>(std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]));
  lab_ch[4] = static_cast<float>(HueDegrees(lab[1], lab[2]));
  max_lab = std::max({max_lab, lab[0], lab[1], lab[2]});
  const double s = xyz[0] + xyz[1] + xyz[2];
  xyz_xy[0] = static_cast<float>(xyz[0]), xyz_xy[1] = static_cast<float>(xyz[1]),
  xyz_xy[2] = static_cast<float>(xyz[2]);
  // A sum of 0, as from an all-black spectrum, would divide 0 by 0; the chromaticity is then set
  // to 0. X = 20, Y = 20, Z = 60 gives x = y = 0.2.
  xyz_xy[3] = s != 0 ? static_cast<float>(xyz[0] / s) : 0.0f;
  xyz_xy[4] = s != 0 ? static_cast<float>(xyz[1] / s) : 0.0f;
}

// Takes L, a and b from a table row and leaves out chroma and hue, so that the tolerance is judged
// on the single-precision figures the tables hold.
core::ColourTriple Widened(const float v[5]) { return {v[0], v[1], v[2]}; }

}  // namespace

// Without a valid current work the tolerance, illuminant and observer keep the defaults of the
// struct. The tolerance is a pointer into WorkTable, not a copy, so later changes to that work
// show through it.
MultiAngleConditions CurrentMultiAngleConditions() {
  MultiAngleConditions c;
  const int w = core::CurrentWork;
  if (w >= 0 && w < core::kWorkCount) {
    c.tolerance = &core::WorkTable[w].Tolerance;
    c.illuminant = core::WorkTable[w].Illuminant;
    c.observer = core::WorkTable[w].Observer;
  }
  c.geometry_count = std::clamp(static_cast<int>(core::MeasureConditions.GeometryCount), 0, 10);
  c.stored_band_count = std::clamp(static_cast<int>(core::MeasureConditions.BandCount), 0, 31);
  c.instrument_band_count = std::clamp(static_cast<int>(core::MeasureConditions.InstrumentBandCount), 1, 31);
  return c;
}

// Refills the set from the start. A null tolerance is allowed: all figures are still computed, but
// no record is marked as failed.
void BuildMultiAngleDataSet(const MultiAngleConditions& c, core::MultiAngleDataSetRecord& set) {
  const auto& hits = database::DBHitTable;
  const int hit_count = std::clamp(static_cast<int>(hits.count), 0, core::kMultiAngleRecords);
  // Clamped here as well, because the caller may have filled the conditions itself and these
  // counts index rows of 10 geometries by 31 bands.
  const int count = std::clamp(c.geometry_count, 0, 10), stored = std::clamp(c.stored_band_count, 0, 31);
  const int bands = std::clamp(c.instrument_band_count, 1, 31);
  set.RecordCount = 0;
  set.GeometryCount = count;
  set.MaxDeltaE = set.MaxLab = set.MaxReflectance = 0;
  // The loop points the selector at the set of each hit, so the value found here is kept and
  // restored after the last one.
  const std::int16_t selector = core::DBSetSelector;
  // Static buffers are reused for every hit and every call, so two builds must not run at the same
  // time.
  static database::DBHeaderRecord header;
  static database::DBStepRecord step;
  {
    const database::DatabaseReadSession session(true);
    for (int h = 0; h < hit_count; ++h) {
      core::DBSetSelector = hits.set_code[h];
      // A hit that cannot be read takes no row, so records stay dense: if the second of three hits
      // fails, records 0 and 1 carry hits 0 and 2 in RecordHitTable.
      if (database::AccessDatabaseRecord(database::kDbRead, database::kPartIndexHeaderStep, hits.entry[h],
                                         hits.step[h]) != 0)
        continue;
      database::UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
      database::UnpackStepRecord(core::DBStepRecordBuffer, step);
      const int i = set.RecordCount++;
      set.RecordHitTable[i] = h;
      std::memcpy(set.RecordNameTable[i], header.headerText3, sizeof set.RecordNameTable[i]);
      // The copy takes a fixed number of bytes whether or not the text ends within them, so the
      // terminator is forced.
      set.RecordNameTable[i][63] = '\0';
      // Rows past the geometry count are not part of the record; clear them of older builds.
      std::memset(set.StdSpectraTable[i], 0, sizeof set.StdSpectraTable[i]);
      std::memset(set.StdLabTable[i], 0, sizeof set.StdLabTable[i]);
      std::memset(set.SmpSpectraTable[i], 0, sizeof set.SmpSpectraTable[i]);
      std::memset(set.SmpLabTable[i], 0, sizeof set.SmpLabTable[i]);
      std::memset(set.SmpXYZTable[i], 0, sizeof set.SmpXYZTable[i]);
      std::memset(set.SmpRGBTable[i], 0, sizeof set.SmpRGBTable[i]);
      // The standards' Lab values are kept in double for the sample loop, so the differences are
      // not taken from rounded table values.
      core::ColourTriple standard_lab[10]{};
      for (int g = 0; g < count; ++g) {
        std::copy(header.targetSpectra[g], header.targetSpectra[g] + stored, set.StdSpectraTable[i][g]);
        Colorimetry(set.StdSpectraTable[i][g], stored, c.illuminant, c.observer, set.StdLabTable[i][g],
                    set.StdXYZTable[i][g], set.StdRGBTable[i][g], standard_lab[g], set.MaxLab, set.MaxReflectance);
      }
      bool fail = false;
      for (int g = 0; g < count; ++g) {
        std::copy(step.trialSpectra[g], step.trialSpectra[g] + stored, set.SmpSpectraTable[i][g]);
        core::ColourTriple lab{};
        Colorimetry(set.SmpSpectraTable[i][g], stored, c.illuminant, c.observer, set.SmpLabTable[i][g],
                    set.SmpXYZTable[i][g], set.SmpRGBTable[i][g], lab, set.MaxLab, set.MaxReflectance);
        core::ColourTriple weights{};
        // The fourth argument selects the formula, 0 to 2 in the order of the three tables; only
        // the first one feeds MaxDeltaE.
        set.DeltaEabTable[i][g] = static_cast<float>(core::ColourDifference(lab, standard_lab[g], weights, 0, g));
        set.DeltaECmcTable[i][g] = static_cast<float>(core::ColourDifference(lab, standard_lab[g], weights, 1, g));
        set.DeltaE94Table[i][g] = static_cast<float>(core::ColourDifference(lab, standard_lab[g], weights, 2, g));
        set.MaxDeltaE = std::max<double>(set.MaxDeltaE, set.DeltaEabTable[i][g]);
        // Only -1 counts as a failure. Once one geometry has failed, further judging is skipped,
        // while the figures of the remaining geometries are still filled in.
        if (!fail && c.tolerance)
          fail = engine::JudgeTolerance(*c.tolerance, Widened(set.StdLabTable[i][g]), Widened(set.SmpLabTable[i][g]),
                                        g) == -1;
      }
      // All ten are zeroed first, so geometries past the count and those skipped below read 0.
      for (int g = 0; g < 10; ++g) set.ODRTable[i][g] = set.DODTable[i][g] = 0;
      for (int g = 0; g < count; ++g) {
        core::Spectrum31 standard{}, sample{};
        for (int b = 0; b < 31; ++b)
          standard[static_cast<std::size_t>(b)] = set.StdSpectraTable[i][g][b],
          sample[static_cast<std::size_t>(b)] = set.SmpSpectraTable[i][g][b];
        // Only an unmeasured side goes unjudged; a standard of no density judges its ratios as 0.
        if (standard[0] == 0 || sample[0] == 0) continue;
        double odr = 0, dod = 0;
        // Takes the instrument's band count, which is separate from the stored count used for the
        // colorimetry.
        OpticalDensityRatios(standard, sample, bands, odr, dod);
        set.ODRTable[i][g] = static_cast<float>(odr);
        set.DODTable[i][g] = static_cast<float>(dod);
        // A neutral verdict, when neither limit is set, leaves the record as it was.
        if (!fail && c.tolerance)
          fail = JudgeDensity(set.ODRTable[i][g], set.DODTable[i][g], c.tolerance->Odr[g], c.tolerance->Dod[g]) ==
                 RowVerdict::kFail;
      }
      set.RecordFailTable[i] = fail ? 1 : 0;
    }
  }
  // An early return added above would have to restore this too.
  core::DBSetSelector = selector;
}

// The outputs are cleared before the index is checked, so a record out of range yields all-zero
// spectra instead of leftovers.
void MultiAngleRecordSpectra(const core::MultiAngleDataSetRecord& set, int record, core::AngleSpectra& standard,
                             core::AngleSpectra& sample) {
  for (auto& row : standard) row.fill(0);
  for (auto& row : sample) row.fill(0);
  if (record < 0 || record >= set.RecordCount) return;
  // Copying the full 10 by 31 is sound because the build zeroes both spectra tables of a record
  // before filling the measured part.
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) {
      standard[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = set.StdSpectraTable[record][g][b];
      sample[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = set.SmpSpectraTable[record][g][b];
    }
}

}  // namespace gui::colordiff
