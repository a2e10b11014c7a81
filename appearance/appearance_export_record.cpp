/*
 * Fills the one shared core::AppearanceExportRecord, so a second call replaces the first result.
 * The record is cleared first, because later steps write just the entries they have data for and
 * rely on zeros elsewhere. Colour and texture come from the arguments and the global measuring
 * settings; the image parts are read from three slots of core::VexaPrimaryRecord, which must
 * already hold the measurement. Peaks are found by comparing pixels, while the colour distribution
 * starts from stored clusters and is filled up with random draws, so it depends on the generator's
 * state and on the order of the images.
 */
#include "appearance/appearance_export_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/appearance_export.h"
#include "core/data/records/vexa_primary.h"
#include "core/data/settings_block.h"
#include "instruments/model_traits.h"
#include "platform/bytes/bytes.h"
#include "platform/crt/crt.h"

namespace appearance {

namespace {

namespace vexa = core::vexa;
using platform::bytes::ByteReader;

constexpr int kSide = vexa::kImageSide;
constexpr double kPixels = 360000.0;

// A peak class of a value: value / 5 truncated, within 0..39.
int PeakClass(double value) {
  // 12.4 / 5 = 2.48 gives class 2, and 200 or more gives 39. The negated test sends NaN to class 0
  // along with the negatives, and both bounds are checked before the cast, since converting NaN or
  // a huge double to int is undefined.
  const double c = std::trunc(value / 5.0);
  if (!(c >= 0.0)) return 0;
  return c > 39.0 ? 39 : static_cast<int>(c);
}

void Colour(core::AngleSpectra const& spectra, core::AppearanceExportFields& r) {
  // The clamps keep g below 10 and b below 31 whatever counts the measuring conditions hold.
  // Geometries and bands past the counts keep the zeros of the cleared record.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  const auto& wg = core::SettingsBlock.WorkingGeometry;
  for (int g = 0; g < geometries; ++g) {
    const auto& curve = spectra[static_cast<std::size_t>(g)];
    core::ColourTriple xyz, lab, lch;
    core::SpectrumToXYZ(curve, xyz, core::kIlluminantCurrent, core::kObserverCurrent);
    core::XYZToLab(xyz, lab, core::kIlluminantCurrent, core::kObserverCurrent);
    core::LabToLCh(lab, lch);
    r.Geometry[g][0] = wg.IncidenceTheta[g];
    r.Geometry[g][1] = wg.IncidencePhi[g];
    r.Geometry[g][2] = wg.DetectionTheta[g];
    r.Geometry[g][3] = wg.DetectionPhi[g];
    for (int b = 0; b < bands; ++b) r.Reflectance[g][b] = static_cast<float>(curve[static_cast<std::size_t>(b)]);
    for (int c = 0; c < 3; ++c) {
      r.LCh[g][c] = static_cast<float>(lch[static_cast<std::size_t>(c)]);
      r.XYZ[g][c] = static_cast<float>(xyz[static_cast<std::size_t>(c)]);
    }
  }
}

void Texture(const core::TextureValues& t, core::AppearanceExportFields& r) {
  // The position in this list is the position in the record: r.Texture[3] takes kTextureSi15 and
  // r.Texture[9] takes kTextureG. Reordering it changes the exported layout.
  const int order[10] = {core::kTextureSg15, core::kTextureSg45, core::kTextureSg75, core::kTextureSi15,
                         core::kTextureSi45, core::kTextureSi75, core::kTextureSa15, core::kTextureSa45,
                         core::kTextureSa75, core::kTextureG};
  for (int i = 0; i < 10; ++i) r.Texture[i] = t[static_cast<std::size_t>(order[i])];
}

// A pixel is a peak when no neighbour is greater. Equal neighbours do not disqualify it, so a
// raised patch of three equal pixels counts as three peaks. A NaN pixel also passes, as
// comparisons with NaN are false, and lands in class 0.
void Peaks(const std::vector<float>& image, int i, core::AppearanceExportFields& r) {
  int histogram[40][40] = {};
  int count = 0;
  for (int row = 0; row < kSide; ++row)
    for (int col = 0; col < kSide; ++col) {
      const float v = image[static_cast<std::size_t>(row * kSide + col)];
      bool peak = true;
      float sum = 0.0f;
      int neighbours = 0;
      for (int dr = -1; dr <= 1; ++dr)
        for (int dc = -1; dc <= 1; ++dc) {
          const int rr = row + dr, cc = col + dc;
          // Border pixels have fewer neighbours, 3 in a corner and 5 along an edge, so the mean
          // divides by the number actually summed.
          if ((dr == 0 && dc == 0) || rr < 0 || rr >= kSide || cc < 0 || cc >= kSide) continue;
          const float n = image[static_cast<std::size_t>(rr * kSide + cc)];
          if (n > v) peak = false;
          sum += n;
          ++neighbours;
        }
      if (!peak) continue;
      ++count;
      // The first index is the class of the pixel itself, the second that of its neighbours' mean:
      // 52 among neighbours averaging 31 goes to [10][6].
      ++histogram[PeakClass(v)][PeakClass(sum / static_cast<float>(neighbours))];
      r.PeakMap[i][row][col] = 1;
    }
  r.PeakCount[i] = count;
  // Dividing by 3600 gives percent of 360,000 pixels: 36 peaks in one cell become 0.01.
  for (int h = 0; h < 40; ++h)
    for (int w = 0; w < 40; ++w) r.PeakDistribution[i][h][w] = static_cast<float>(histogram[h][w]) / 3600.0f;
}

// The three histograms and cluster sections of one slot, bounded to their tables.
struct Sections {
  int l_total[20], c_total[20], hue_total[24];
  struct Entry {
    int count, l, c, hue;
  };
  std::vector<Entry> entries;  // in seeding order
};

Sections ReadSections(ByteReader& in, std::size_t slot) {
  Sections s{};
  auto total = [&](std::size_t offset, int n, int* out) {
    for (int k = 0; k < n; ++k) out[k] = std::max(0, in.I32(slot + offset + 4 * static_cast<std::size_t>(k)));
  };
  total(vexa::kLSliceTotal, 20, s.l_total);
  total(vexa::kCSliceTotal, 20, s.c_total);
  total(vexa::kHueSliceTotal, 24, s.hue_total);
  // Sections by L* bin, C* bin and hue bin; within a bin the clusters 1 to 10.
  const struct {
    std::size_t counts, cells;
    int bins;
  } sections[3] = {{vexa::kLSliceCount, vexa::kLSliceCell, 20},
                   {vexa::kCSliceCount, vexa::kCSliceCell, 20},
                   {vexa::kHueSliceCount, vexa::kHueSliceCell, 24}};
  for (int k = 0; k < 3; ++k)
    for (int bin = 0; bin < sections[k].bins; ++bin)
      for (int g = 0; g < 10; ++g) {
        // All bins of one cluster lie together: with 20 bins, g = 2 and bin = 5 give entry 45,
        // whose count is 180 bytes and whose cell pair is 90 bytes into its table.
        const std::size_t at = static_cast<std::size_t>(g * sections[k].bins + bin);
        const int count = in.I32(slot + sections[k].counts + 4 * at);
        if (count <= 0) continue;
        // The two bytes are the coordinates on the other two axes, in L*, C*, hue order with the
        // section's own axis left out. They are capped below because they later index the joint
        // table.
        const int first = in.U8(slot + sections[k].cells + 2 * at),
                  second = in.U8(slot + sections[k].cells + 2 * at + 1);
        Sections::Entry e{count, 0, 0, 0};
        if (k == 0) e.l = bin, e.c = std::min(first, 19), e.hue = std::min(second, 23);
        if (k == 1) e.l = std::min(first, 19), e.c = bin, e.hue = std::min(second, 23);
        if (k == 2) e.l = std::min(first, 19), e.c = std::min(second, 19), e.hue = bin;
        s.entries.push_back(e);
      }
  return s;
}

// The first k of 0..bins-1 with F(k) < u <= F(k + 1), else 0.
int Pick(const double* cumulative, int bins, double u) {
  // With F = 0, 0.25, 0.25, 1 a draw of 0.25 picks bin 0 and 0.5 picks bin 2; the empty bin 1 has
  // no interval to hit. A draw of exactly 0, or one above the last F, falls through to 0 even if
  // bin 0 is empty, so the caller checks the bin's total again.
  for (int k = 0; k < bins; ++k)
    if (cumulative[k] < u && u <= cumulative[k + 1]) return k;
  return 0;
}

void ColourDistribution(ByteReader& in, std::size_t slot, int i, core::AppearanceExportFields& r) {
  const Sections s = ReadSections(in, slot);
  // Static storage keeps these 9,600-cell tables off the stack. They carry nothing between calls,
  // hence the clearing, but two calls running at once would overwrite each other.
  static int joint[20][20][24];
  static bool seeded[20][20][24];
  std::memset(joint, 0, sizeof joint);
  std::memset(seeded, 0, sizeof seeded);
  // Counts are assigned, not added: a cell named by several entries keeps the last one's count.
  for (const Sections::Entry& e : s.entries) joint[e.l][e.c][e.hue] = e.count, seeded[e.l][e.c][e.hue] = true;
  long long l_sum[20] = {}, c_sum[20] = {}, hue_sum[24] = {};
  for (int l = 0; l < 20; ++l)
    for (int c = 0; c < 20; ++c)
      for (int h = 0; h < 24; ++h) l_sum[l] += joint[l][c][h], c_sum[c] += joint[l][c][h], hue_sum[h] += joint[l][c][h];
  // Cumulative shares of the C* and hue histograms: F(0) = 0, F(k) = (first k bins) / 360,000.
  double fc[21] = {}, fh[25] = {};
  long long running = 0;
  for (int k = 1; k <= 20; ++k) running += s.c_total[k - 1], fc[k] = static_cast<double>(running) / kPixels;
  running = 0;
  for (int k = 1; k <= 24; ++k) running += s.hue_total[k - 1], fh[k] = static_cast<double>(running) / kPixels;

  long long grand = 0;
  for (int l = 0; l < 20; ++l) {
    const long long n = s.l_total[l];
    if (n == 0) continue;
    // The limit ends the loop when the remaining C* and hue bins reject every pair: a bin of 300
    // pixels gets at most 6,000 attempts.
    for (long long attempt = 0; attempt < 20 * n; ++attempt) {
      const double u = platform::crt::CrtRand() / 32767.0;
      const double w = platform::crt::CrtRand() / 32767.0;
      const int m = Pick(fc, 20, u), h = Pick(fh, 24, w);
      // Seeded cells keep their stored count, and a draw is refused where it would push a C* or
      // hue sum past that bin's total.
      if (seeded[l][m][h] || s.c_total[m] == 0 || s.hue_total[h] == 0 || c_sum[m] >= s.c_total[m] ||
          hue_sum[h] >= s.hue_total[h])
        continue;
      // Tested after the refusals, so a full L* bin still uses up random numbers until an
      // acceptable pair appears. Moving the test changes the draws that later bins and images
      // receive.
      if (l_sum[l] >= n) break;
      ++joint[l][m][h];
      ++l_sum[l], ++c_sum[m], ++hue_sum[h];
    }
    grand += l_sum[l];
  }
  if (grand == 0) return;  // nothing to share out: the distribution stays 0
  for (int l = 0; l < 20; ++l)
    for (int c = 0; c < 20; ++c)
      for (int h = 0; h < 24; ++h)
        r.ColourDistribution[i][l][c][h] = static_cast<float>(joint[l][c][h]) / static_cast<float>(grand) * 100.0f;
}

}  // namespace

void BuildAppearanceExportRecord(const char (&name)[64], const char (&comment)[256], const core::AngleSpectra& spectra,
                                 const core::TextureValues& texture) {
  core::AppearanceExportFields& r = core::AppearanceExportRecord;
  std::memset(&r, 0, sizeof r);
  // Whole fields are copied, including what follows a terminator, so neither field may be longer
  // than its source array.
  std::memcpy(r.Id, name, sizeof r.Id);
  std::memcpy(r.Comment, comment, sizeof r.Comment);
  r.SpType = static_cast<std::int16_t>(instruments::AppearanceSpType(core::CurrentInstrumentModel));
  Colour(spectra, r);
  Texture(texture, r);
  ByteReader in{std::span<const std::uint8_t>(core::VexaPrimaryRecord)};
  std::vector<float> image(static_cast<std::size_t>(kSide * kSide));
  for (int i = 0; i < 3; ++i) {
    const std::size_t slot = static_cast<std::size_t>(i) * vexa::kSlotSize;
    for (std::size_t p = 0; p < image.size(); ++p) image[p] = in.F32(slot + vexa::kLImage + 4 * p);
    Peaks(image, i, r);
  }
  // The images share one random sequence: how many draws images 0 and 1 use decides the numbers
  // image 2 gets.
  for (int i = 0; i < 3; ++i) ColourDistribution(in, static_cast<std::size_t>(i) * vexa::kSlotSize, i, r);
}

}  // namespace appearance
