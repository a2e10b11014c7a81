/*
 * Turns two sets of angular spectra and two sample images into the comparison record that the
 * colour-difference views read. CurrentWorkComparison picks the sources from the global tables and
 * hands out pointers into them; PrepareComparisonData copies the spectra into the record first and
 * derives the colours from those copies. Colours and differences per geometry come first, then the
 * Audi 2000 and flop figures that take the geometries together, then the pixel analysis of each
 * image that has the right size. That analysis works in static buffers shared by its calls, so two
 * calls must not overlap.
 */
#include "gui/colordiff/common/comparison_data.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "core/colour/audi2000.h"
#include "core/colour/cielab.h"
#include "core/colour/colour_types.h"
#include "core/colour/delta_e.h"
#include "core/colour/flop_match_score.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_side_inputs.h"
#include "core/data/work_tables.h"
#include "engine/texture/image_texture_analysis.h"

namespace gui::colordiff {

namespace {

constexpr double kFloatPi = 3.141592502593994;  // pi as a float, as the viewers' hue takes it
// Keeps the logarithm finite for a zero reflectance: at this floor the density is -log10(1e-4 /
// 3.5), about 4.54.
constexpr double kReflectanceFloor = 1e-4;

std::string WorkImagePath(int part, int sub) {
  return core::BuildSampleImagePath(core::kImageSourceWork, part, core::CurrentWork, sub, 0, 0);
}

// Fills lab_ch with L*, a*, b*, C*, h and xyz_xy with X, Y, Z, x, y. The plain L*a*b* also goes
// out through `lab`, the form the difference and flop formulas take.
void FillColorimetry(const core::Spectrum31& row, int illuminant, int observer, double lab_ch[5], double xyz_xy[5],
                     std::uint32_t rgb[3], core::ColourTriple& lab) {
  core::ColourTriple xyz{};
  core::SpectrumToXYZ(row, xyz, illuminant, observer);
  core::XYZToLab(xyz, lab, illuminant, observer);
  int display[3] = {0, 0, 0};
  // This call is not given the illuminant or observer of the comparison, unlike the two
  // conversions above.
  core::SpectrumToDisplayRGB(row.data(), display);
  for (int c = 0; c < 3; ++c) rgb[c] = static_cast<std::uint32_t>(display[c]);
  lab_ch[0] = lab[0], lab_ch[1] = lab[1], lab_ch[2] = lab[2];
  lab_ch[3] = std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]);
  lab_ch[4] = HueDegrees(lab[1], lab[2]);
  const double s = xyz[0] + xyz[1] + xyz[2];
  xyz_xy[0] = xyz[0], xyz_xy[1] = xyz[1], xyz_xy[2] = xyz[2];
  // A sum of 0 would divide by zero, so both chromaticities become 0. Otherwise X = 20, Y = 20, Z
  // = 10 gives s = 50 and x = y = 0.4.
  xyz_xy[3] = s != 0 ? xyz[0] / s : 0;
  xyz_xy[4] = s != 0 ? xyz[1] / s : 0;
}

// Splits lo..hi into equal bins: v = 75 in 50..100 with 50 bins gives 50 * 25 / 50 = bin 25. A
// flat channel, where hi equals lo, goes to bin 0 instead of dividing by zero.
int Bin(double v, double lo, double hi, int bins) {
  if (!(hi > lo)) return 0;
  const double f = bins * (v - lo) / (hi - lo);
  // The channel's maximum lands one past the last bin: count it into the last.
  return std::clamp(static_cast<int>(f), 0, bins - 1);
}

// The planes and every pixel read are 512 x 384: an image of another size would be read past
// its pixels (or only in part), so it counts as missing and the image modes say so.
bool IsComparisonImage(const platform::gfx::Image* image) {
  return image && !image->IsNull() && image->Width() == core::kDiffImageWidth &&
         image->Height() == core::kDiffImageHeight;
}

}  // namespace

// The result points into `d`, so it is valid only as long as the record and shows new values after
// a refill.
const double* FormulaDifferenceRow(const core::ColorDiffDataRecord& d, int formula) {
  if (formula >= 0 && formula < 5) return d.FormulaDifferences[formula];
  if (formula == core::kDeltaEAudi2000) return d.Audi2000Difference;
  if (formula == core::kDeltaECustom) return d.CustomDifference;
  return nullptr;
}

// The count is held to 0..10 before the conversion to an unsigned size, so a negative one gives an
// empty list.
std::vector<core::ColourTriple> CurrentXYZ(const core::AngleSpectra& spectra, int count) {
  std::vector<core::ColourTriple> xyz(static_cast<std::size_t>(std::clamp(count, 0, 10)));
  for (std::size_t g = 0; g < xyz.size(); ++g)
    core::SpectrumToXYZ(spectra[g], xyz[g], core::kIlluminantCurrent, core::kObserverCurrent);
  return xyz;
}

// Fills all ten entries whatever the number of measured geometries. Incidence -45 with detection
// 30 gives 45 - 30 = 15.
void GeometryAngles(float (&angles)[10]) {
  const auto& wg = core::SettingsBlock.WorkingGeometry;
  for (int g = 0; g < 10; ++g) angles[g] = -wg.IncidenceTheta[g] - wg.DetectionTheta[g];
}

// For a* and b*, 0 lands in bin 50, -60 in bin 0 and 59 in bin 99 (99.17 truncated). Infinities
// and NaN go to bin 0, as converting them to int is undefined.
int LabHistogramBin(int channel, double value) {
  const double v = channel == 0 ? value : value / 1.2 + 50;
  return std::isfinite(v) ? std::clamp(static_cast<int>(v), 0, 99) : 0;
}

// atan2 yields negative angles for negative b, which are moved up by a full turn: a = 0, b = -10
// gives -90, then 270.
double HueDegrees(double a, double b) {
  double h = std::atan2(b, a) * 180.0 / kFloatPi;
  if (h < 0) h += 360.0;
  return h;
}

// The item borrows pointers into the global tables, so it must be used before those entries
// change. A valid current work is needed even when the external samples are compared.
std::optional<ComparisonItem> CurrentWorkComparison() {
  const int work = core::CurrentWork;
  if (work < 0 || work >= core::kWorkCount) return std::nullopt;
  const core::WorkRecord& w = core::WorkTable[work];
  ComparisonItem item;
  item.illuminant = w.Illuminant;
  item.observer = w.Observer;
  item.geometry_count = std::clamp(static_cast<int>(core::MeasureConditions.GeometryCount), 0, 10);
  item.band_count = std::clamp(static_cast<int>(core::MeasureConditions.BandCount), 1, 31);
  const int step = core::CurrentHistoryStep, output = core::CurrentOutput;
  const bool has_step = step >= 0 && step < core::kHistorySteps;
  // An output counts only when no history step is selected. A step past the end of the table
  // therefore yields neither and does not fall back to the output.
  const bool has_output = step < 0 && output >= 0 && output < core::kOutputCount;
  item.image_path[0] = WorkImagePath(0, 0);
  if (has_step) item.image_path[1] = WorkImagePath(2, step);
  if (has_output) item.image_path[1] = WorkImagePath(1, output);
  // The image paths are set before this branch, so external samples still come with the images of
  // the current work. This branch also succeeds without a trial or output, leaving the second path
  // empty.
  if (core::ColorDiffExternalSamples == 1) {
    item.target = &core::ColorDiffSamples[0];
    item.trial = &core::ColorDiffSamples[1];
    item.target_texture = core::ColorDiffEffectValues[0];
    item.trial_texture = core::ColorDiffEffectValues[1];
    return item;
  }
  item.target = &w.TargetSpectra;
  item.target_texture = w.TextureValues;
  if (has_step) {
    item.trial = &core::HistoryTable[step].TrialSpectra;
    item.trial_texture = core::HistoryTable[step].TextureValues;
  } else if (has_output) {
    item.trial = &core::OutputTable[output].PredictedSpectra;
    item.trial_texture = core::OutputTable[output].TextureValues;
  } else {
    return std::nullopt;  // neither a trial nor an output: nothing to compare
  }
  return item;
}

bool OpticalDensityRatios(const core::Spectrum31& target, const core::Spectrum31& trial, int bands, double& odr,
                          double& dod) {
  odr = dod = 0;
  // Tested on the raw values, because the floor would turn a zero into an ordinary density of
  // about 4.54.
  if (target[0] == 0 || trial[0] == 0) return false;
  return DensityRatiosOverBands(target, trial, bands, odr, dod);
}

// Signed densities are summed for ODR and absolute differences for DOD, so deviations that cancel
// in ODR still show in DOD. With one band, target 0.35 and trial 0.035 have densities 1 and 2,
// giving ODR 200 and DOD 100.
bool DensityRatiosOverBands(const core::Spectrum31& target, const core::Spectrum31& trial, int bands, double& odr,
                            double& dod) {
  odr = dod = 0;
  bands = std::clamp(bands, 1, 31);
  double st = 0, ss = 0, sa = 0;
  for (int b = 0; b < bands; ++b) {
    const double dt = -std::log10(std::max(target[b], kReflectanceFloor) / 3.5);
    const double ds = -std::log10(std::max(trial[b], kReflectanceFloor) / 3.5);
    st += dt, ss += ds, sa += std::fabs(ds - dt);
  }
  // Guards the divisions below. The target sum can be 0 when its reflectances are 3.5, and a NaN
  // in a target band passes through the floor into the sum.
  if (st == 0 || !std::isfinite(st)) return false;
  odr = 100.0 * ss / st;
  dod = 100.0 * sa / st;
  return true;
}

// Adds to LabHistogram and LabHistogram3D without clearing them, so the caller must zero both
// first, or pixels of an earlier image stay counted.
void AnalyseComparisonImage(const platform::gfx::Image& image, core::ColorDiffImage& out, double mean[3],
                            double minimum[3], double maximum[3]) {
  // Module scratch of the analysis routines' layout, kept for the process (about 12 MB).
  static const std::unique_ptr<engine::ImagePixels> pixels = std::make_unique<engine::ImagePixels>();
  static const std::unique_ptr<engine::ImagePlanes> planes = std::make_unique<engine::ImagePlanes>();
  int width = 0, height = 0;
  engine::CopyImageToPixels(image, *pixels, width, height);
  float ranges[3][2] = {};
  engine::ImageToLabPlanes(0, *pixels, *planes, out.ColourHistogram, ranges);
  for (int k = 0; k < 3; ++k) out.ColourRange[2 * k] = ranges[k][0], out.ColourRange[2 * k + 1] = ranges[k][1];

  double sums[3] = {0, 0, 0};
  for (int x = 0; x < core::kDiffImageWidth; ++x)
    for (int y = 0; y < core::kDiffImageHeight; ++y) {
      const std::int16_t* p = pixels->at(x, y);
      const float* lab = planes->at(x, y);
      for (int c = 0; c < 3; ++c) {
        out.Rgb[x][y][c] = p[c];
        out.Lab[x][y][c] = lab[c];
        // The first pixel seeds the minimum and maximum, so whatever the caller's arrays held
        // before has no effect.
        if ((x == 0 && y == 0) || lab[c] < minimum[c]) minimum[c] = lab[c];
        if ((x == 0 && y == 0) || lab[c] > maximum[c]) maximum[c] = lab[c];
        sums[c] += lab[c];
      }
      // Scales the channel sum to 0..100: three channels at 255 give 765 / 7.65 = 100.
      out.Grey[x][y] = static_cast<float>((p[0] + p[1] + p[2]) / 7.65);
      for (int c = 0; c < 3; ++c) ++out.LabHistogram[c][LabHistogramBin(c, lab[c])];
    }
  for (int c = 0; c < 3; ++c) mean[c] = sums[c] / engine::kWindowPixels;
  // Needs a second pass, since the bin edges depend on the minimum and maximum of the whole image.
  for (int x = 0; x < core::kDiffImageWidth; ++x)
    for (int y = 0; y < core::kDiffImageHeight; ++y) {
      const float* lab = out.Lab[x][y];
      ++out.LabHistogram3D[Bin(lab[0], minimum[0], maximum[0], 50)][Bin(lab[1], minimum[1], maximum[1], 50)]
                          [Bin(lab[2], minimum[2], maximum[2], 50)];
    }
  // Multiplies the grey step to the next y by the step to the next x, so an edge along either axis
  // alone gives 0. Grey 50 with neighbours 40 and 45 gives 10 * 5 = 50. The last column and row
  // lack a neighbour and are not written.
  for (int x = 0; x + 1 < core::kDiffImageWidth; ++x)
    for (int y = 0; y + 1 < core::kDiffImageHeight; ++y)
      out.Gradient[x][y] = (out.Grey[x][y] - out.Grey[x][y + 1]) * (out.Grey[x][y] - out.Grey[x + 1][y]);
  // Both analyses read the planes filled above, so they must run before another image overwrites
  // the shared buffers.
  engine::AnalyseImageScales(*planes, out.Scales);
  engine::AnalyseImageSparkle(*planes, out.Sparkle);
}

void PrepareComparisonData(const ComparisonItem* item, const platform::gfx::Image* const images[2],
                           core::ColorDiffDataRecord& d) {
  d.Compared = item && item->target && item->trial;
  for (int s = 0; s < 2; ++s) {
    const bool present = IsComparisonImage(images[s]);
    (s == 0 ? d.TargetImagePresent : d.TrialImagePresent) = present ? 1 : 0;
  }
  // Cleared before the early return, so a record without a comparison or an image shows empty
  // histograms, not those of the previous one.
  for (core::ColorDiffImage& image : d.Images) {
    std::fill(&image.LabHistogram[0][0], &image.LabHistogram[0][0] + 300, 0);
    std::fill(&image.LabHistogram3D[0][0][0], &image.LabHistogram3D[0][0][0] + 50 * 50 * 50, 0);
  }
  for (double& v : d.ImageLabMean[0]) v = 0;
  for (double& v : d.ImageLabMean[1]) v = 0;
  // Past this point the record is left as it was when there is no pair, so readers must check
  // Compared first.
  if (!d.Compared) return;

  if (item->target_texture) std::copy(item->target_texture, item->target_texture + 10, d.TargetTexture);
  if (item->trial_texture) std::copy(item->trial_texture, item->trial_texture + 10, d.TrialTexture);
  const int count = std::clamp(item->geometry_count, 0, 10);
  const int ill = item->illuminant, obs = item->observer;
  // Zeroed in full because the Audi 2000 and flop functions receive the whole arrays, including
  // rows beyond `count`.
  core::ColourTriple target_lab[10]{}, trial_lab[10]{};
  for (int g = 0; g < count; ++g) {
    d.TargetSpectra[g] = (*item->target)[g];
    d.TrialSpectra[g] = (*item->trial)[g];
    FillColorimetry(d.TargetSpectra[g], ill, obs, d.TargetLabCh[g], d.TargetXYZxy[g], d.TargetDisplayRGB[g],
                    target_lab[g]);
    FillColorimetry(d.TrialSpectra[g], ill, obs, d.TrialLabCh[g], d.TrialXYZxy[g], d.TrialDisplayRGB[g], trial_lab[g]);
    core::ColourTriple weights{};
    for (int f = 0; f < 5; ++f)
      d.FormulaDifferences[f][g] = core::ColourDifference(trial_lab[g], target_lab[g], weights, f, g);
    d.CustomDifference[g] = core::ColourDifference(trial_lab[g], target_lab[g], weights, core::kDeltaECustom, g);
    // Both samples are converted again under illuminant codes 0..4 and both observers,
    // independently of the item's own conditions, so samples can be compared across light sources.
    for (int i = 0; i < 5; ++i)
      for (int o = 0; o < 2; ++o)
        for (int s = 0; s < 2; ++s) {
          const core::Spectrum31& row = s == 0 ? d.TargetSpectra[g] : d.TrialSpectra[g];
          core::ColourTriple xyz{}, lab{};
          core::SpectrumToXYZ(row, xyz, i, o);
          core::XYZToLab(xyz, lab, i, o);
          double* out = d.MetamerismLabCh[o][s][i][g];
          out[0] = lab[0], out[1] = lab[1], out[2] = lab[2];
          out[3] = std::sqrt(lab[1] * lab[1] + lab[2] * lab[2]);
          out[4] = HueDegrees(lab[1], lab[2]);
        }
  }
  // Audi 2000 judges the geometries together.
  {
    double differences[10]{}, result[2]{};
    core::ColourTriple weights[10]{}, at_angle{};
    core::DeltaEAudi2000(differences, result, trial_lab, target_lab, weights, 0, 0.0, at_angle);
    for (int g = 0; g < count; ++g) d.Audi2000Difference[g] = differences[g];
  }
  // Runs over all ten geometries so that those beyond `count` read 0 and keep nothing from an
  // earlier comparison.
  for (int g = 0; g < 10; ++g) {
    d.OdrValues[g] = d.DodValues[g] = 0;
    if (g < count)
      OpticalDensityRatios(d.TargetSpectra[g], d.TrialSpectra[g], item->band_count, d.OdrValues[g], d.DodValues[g]);
  }
  // The first index is the variant passed to FlopIndex, the second the sample: 0 target, 1 trial.
  d.FlopValues[0][0] = core::FlopIndex(target_lab, 0);
  d.FlopValues[0][1] = core::FlopIndex(trial_lab, 0);
  d.FlopValues[1][0] = core::FlopIndex(target_lab, 1);
  d.FlopValues[1][1] = core::FlopIndex(trial_lab, 1);

  for (int s = 0; s < 2; ++s)
    if (IsComparisonImage(images[s]))
      AnalyseComparisonImage(*images[s], d.Images[s], d.ImageLabMean[s], d.ImageLabMin[s], d.ImageLabMax[s]);
}

}  // namespace gui::colordiff
