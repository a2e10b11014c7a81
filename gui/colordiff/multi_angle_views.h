#pragma once
// The views of the multi-angle viewer that show every record of its data set at once: the
// record list with its colour strips and verdicts, the difference graph of modes A and B
// and the L*a*b* graph of mode C. They draw onto any canvas, so the screen and tests share
// them.

#include "core/data/records/tolerance_record.h"
#include "core/data/state/colour_diff_state.h"
#include "platform/gfx/canvas.h"

namespace gui::colordiff {

// The geometry slot of the 15 degree geometry of the current instrument (its four
// neighbours follow): 0 for a model outside the table.
int FifteenDegreeSlot();

struct RecordListInput {
  const core::MultiAngleDataSetRecord* set = nullptr;
  int page_top = 0, page_size = 10, current = 0;
  int first_slot = 0;  // the 15 degree geometry slot
};

// One page of records: the standard's and the sample's strip over the five angles, "%05d:"
// with the record's number and name, "PASS" or "FAIL", and a yellow frame round the current
// record. Rows past the last record stay black.
void PaintRecordList(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, const RecordListInput& input);

struct MultiAngleGraphInput {
  const core::MultiAngleDataSetRecord* set = nullptr;
  int current = 0;
  const int* toggles = nullptr;                      // ColorDiffToggles
  const int* angle_switches = nullptr;               // ColorDiff2AngleSwitches (mode C)
  const core::ToleranceRecord* tolerance = nullptr;  // mode B: the verdicts and the bodies
  int lab_level = 0;                                 // mode C: ColorDiff2LabLevel
  int instrument_bands = 31;                         // modes F and P: stored values a strip colour takes
  int wavelength_bands = 31;                         // modes D and N: the bands its surfaces run over
};

// Modes A (0) and B (1) at full scale `scale`: every record's difference at the five
// geometries as dots, the current record's box, line, joins and values; mode B one cell per
// geometry with its verdict and, with "Limit", the hue plane and the tolerance bodies.
void PaintMultiAngleDifference(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, int mode,
                               const MultiAngleGraphInput& input, double scale);

// Mode C at scale `scale`: every record's standards and samples of the shown slots (at most
// the first six below the geometry count) as squares in their display colour, the current
// record's lines from the origin and between its slots.
void PaintMultiAngleLab(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, const MultiAngleGraphInput& input,
                        double scale);

// Mode D at full scale `scale` percent: the standard's and the sample's reflectance surfaces
// of every record over angle and wavelength, the current record's in brighter colours, and
// the current record's ODR and DOD with their verdicts.
void PaintMultiAngleReflectance3D(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                                  const MultiAngleGraphInput& input, double scale);

// Mode P at full scale `scale`: per switched-on geometry a graph of DL*, Da*, Db* and +-DE*ab
// over the records of the page, PASS/FAIL circles with "Dot", and the samples' colour strips.
struct MultiAnglePage {
  int top = 0, size = 10;
};
void PaintMultiAngleTrend(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                          const MultiAngleGraphInput& input, const MultiAnglePage& page, double scale);

// Mode E: the current record's sample reflectance (above) and its difference from the standard
// (below) as colour maps over wavelength and every degree from 15 to 110, each with its
// legend; slots 0 to 4 are the five angles. `erase` clears the area first.
void PaintMultiAngleContour(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                            const MultiAngleGraphInput& input, int band_count, bool erase);

// Mode O: per geometry up to the count a column of the current record's differences beside
// their tolerances, coloured by their verdicts, its colour values, the geometry's verdict and
// the total under the columns.
void PaintMultiAngleColourValues(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                                 const MultiAngleGraphInput& input);

// Mode F: per record of the page, from the left, the standard's and the sample's strips over
// the five angles and below them the sample's, with a yellow mark under the current record.
// `erase` clears the area first (a full repaint).
void PaintMultiAngleColourImage(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                                const MultiAngleGraphInput& input, const MultiAnglePage& page, bool erase);

// Modes Q (21) and R (22): the standards' L* and C* over the page's records and the angles as
// two meshes (R: ln v + 3), each scaled by its own step; a value without a logarithm breaks
// its lines.
void PaintMultiAngleLightnessChroma(platform::gfx::Canvas& dc, const platform::gfx::Rect& client, int mode,
                                    const MultiAngleGraphInput& input, const MultiAnglePage& page);

// Mode N at full scale `scale` percent: the current record's sample minus standard as one
// surface round a zero plane in the middle of the box, with mode D's scale and lists.
void PaintMultiAngleDeltaReflectance3D(platform::gfx::Canvas& dc, const platform::gfx::Rect& client,
                                       const MultiAngleGraphInput& input, double scale);

// The full scale of mode N: the current record's largest reflectance difference over the
// first five slots and the first `bands` bands, chosen as in mode D.
double MultiAngleDeltaReflectanceScale(const core::MultiAngleDataSetRecord& set, int current, int bands);

// The full scale of mode D for the largest reflectance (a fraction) under ColorDiffAutoScale.
double MultiAngleReflectanceScale(double max_reflectance);

}  // namespace gui::colordiff
