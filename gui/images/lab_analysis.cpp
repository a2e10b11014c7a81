/*
 * Bins the Lab pixels of up to kLabImages measurement images into histograms and derives ranges,
 * means, colour counts and entropies from them. LoadLabAnalysis finds the Lab file beside a
 * bitmap, has it read into core::MeasurementImageTable and passes that to AnalyseLabImages, which
 * fills the shared set LabTables returns. The entropy functions at the end read BandLabHistogram
 * from a filled set and write to the caller's arrays. Entropies are in bits; except per level,
 * shares are taken of a fixed pixel count, so pixels that fall outside the bins make them add up
 * to less than one.
 */
#include "gui/images/lab_analysis.h"

#include <algorithm>
#include <bit>
#include <cctype>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "core/colour/measurement_image_file.h"

namespace gui::images::topography {

namespace {

constexpr int kRows = core::kMeasureImageRows;
constexpr int kColumns = core::kMeasureImageColumns;

// The product truncated toward zero plus the offset, or -1 outside 0..max.
int Bin(float v, double factor, int offset, int max) {
  const double p = v * factor;
  // Tested before the cast, since converting a double that int cannot hold is undefined; NaN fails
  // both comparisons and also gives -1. With factor 0.4 and offset 75, the value -10 gives -4 + 75
  // = 71. Truncation makes the cell at the offset twice as wide: it takes everything between -2.5
  // and 2.5.
  if (!(p > -1e6 && p < 1e6)) return -1;
  const int k = static_cast<int>(p) + offset;
  return k >= 0 && k <= max ? k : -1;
}

bool Finite(const float (&px)[3]) { return std::isfinite(px[0]) && std::isfinite(px[1]) && std::isfinite(px[2]); }

// One cell's share of the entropy: 1 pixel of 4 gives 0.25 * 2 = 0.5 bits. n must be above zero,
// as a zero count would yield NaN; callers test for that first.
double Term(double n, double total) {
  const double p = n / total;
  return -p * std::log2(p);
}

// The 90-row windows slide a row at a time over a histogram whose occupied cells are also
// kept as bits, so each window's entropy is summed in cell order over the occupied cells only.
void WindowEntropies(const core::MeasurementImage& image, int index, LabAnalysisTables& t) {
  constexpr int kA = 151, kB = 151, kCells = 101 * kA * kB;
  std::vector<std::int32_t> hist(kCells, 0);
  std::vector<std::uint64_t> occupied((kCells + 63) / 64, 0);
  std::vector<double> term(kWindowPixels + 1, 0.0);
  for (int n = 1; n <= kWindowPixels; ++n) term[n] = Term(n, kWindowPixels);
  // Each pixel's cell number is worked out once, because a row is both added to and removed from
  // the sliding histogram; -1 marks a pixel to skip. L 50, a 10, b -10 fall in bins 20, 79 and 71,
  // so the cell is (20 * 151 + 79) * 151 + 71 = 468020.
  std::vector<int> cell(static_cast<std::size_t>(kRows) * kColumns, -1);
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) {
      const auto& px = image[y][x];
      if (!Finite(px)) continue;
      const int l = Bin(px[0], 0.4, 0, 100), a = Bin(px[1], 0.4, 75, 150), b = Bin(px[2], 0.4, 75, 150);
      if (l >= 0 && a >= 0 && b >= 0) cell[static_cast<std::size_t>(y) * kColumns + x] = (l * kA + a) * kB + b;
    }
  int cells = 0;
  auto add_row = [&](int y, int delta) {
    for (int x = 0; x < kColumns; ++x) {
      const int c = cell[static_cast<std::size_t>(y) * kColumns + x];
      if (c < 0) continue;
      const int before = hist[c];
      hist[c] += delta;
      // A count of zero can only be met when adding, since a row is removed only after it was
      // added. The bit and the cell count therefore change just when a cell fills or empties.
      if (before == 0) {
        ++cells;
        occupied[c / 64] |= std::uint64_t{1} << (c % 64);
      } else if (hist[c] == 0) {
        --cells;
        occupied[c / 64] &= ~(std::uint64_t{1} << (c % 64));
      }
    }
  };
  for (int y = 0; y < 90; ++y) add_row(y, 1);
  for (int w = 0; w < kWindows; ++w) {
    if (w > 0) {
      // Window w covers rows w to w + 89, so moving to window 1 drops row 0 and takes in row 90.
      // The last window's row w + 89 must still lie inside the image.
      add_row(w - 1, -1);
      add_row(w + 89, 1);
    }
    double entropy = 0;
    for (std::size_t word = 0; word < occupied.size(); ++word)
      for (std::uint64_t bits = occupied[word]; bits; bits &= bits - 1)
        entropy += term[hist[word * 64 + static_cast<std::size_t>(std::countr_zero(bits))]];
    t.WindowColourCount[index][w] = cells;
    t.WindowColourEntropy[index][w] = static_cast<float>(entropy);
  }
}

void ImageEntropy(const core::MeasurementImage& image, int index, LabAnalysisTables& t) {
  // The a and b axes are wider here than in WindowEntropies. A pixel with a = 200 lands in bin 180
  // of 200 and is counted, while there it would need bin 155 of 150 and is skipped.
  constexpr int kA = 201, kB = 201;
  std::vector<std::int32_t> hist(static_cast<std::size_t>(101) * kA * kB, 0);
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < kColumns; ++x) {
      const auto& px = image[y][x];
      if (!Finite(px)) continue;
      const int l = Bin(px[0], 0.4, 0, 100), a = Bin(px[1], 0.4, 100, 200), b = Bin(px[2], 0.4, 100, 200);
      if (l >= 0 && a >= 0 && b >= 0) ++hist[(static_cast<std::size_t>(l) * kA + a) * kB + b];
    }
  double entropy = 0;
  int count = 0;
  for (std::int32_t n : hist)
    if (n > 0) {
      entropy += Term(n, kImagePixels);
      ++count;
    }
  t.ImageColourEntropy[index] = static_cast<float>(entropy);
  t.ImageColourCount[index] = count;
}

void LevelEntropies(int i, LabAnalysisTables& t) {
  for (int d = 0; d <= 200; ++d) {
    const int total = t.LevelPixelCount[i][d];
    // Levels with five pixels or fewer keep the zeros left by the initial clearing.
    if (total <= 5) continue;
    double entropy = 0;
    int count = 0;
    for (int ma = 0; ma < 151; ++ma)
      for (int mb = 0; mb < 151; ++mb) {
        // Merges two L levels and 2 by 2 a-b bins into one cell; ma = 75 takes bins 150 and 151,
        // which hold a near 0 and 1. The last index, 150, has only bin 300, hence the min.
        int n = 0;
        for (int l = d; l <= std::min(d + 1, 200); ++l)
          for (int a = 2 * ma; a <= std::min(2 * ma + 1, 300); ++a)
            for (int b = 2 * mb; b <= std::min(2 * mb + 1, 300); ++b) n += t.LabVolumeHistogram[i][l][a][b];
        if (n > 0) {
          entropy += Term(n, total);
          ++count;
        }
      }
    t.LevelColourEntropy[i][d] = static_cast<float>(entropy);
    t.LevelColourCount[i][d] = count;
  }
}

}  // namespace

// Allocated at the first call and kept for the program run. All callers share this one set, so a
// new load replaces the results a reference obtained earlier points to.
LabAnalysisTables& LabTables() {
  static std::unique_ptr<LabAnalysisTables> tables = std::make_unique<LabAnalysisTables>();
  return *tables;
}

void ClearLabTables() { std::memset(&LabTables(), 0, sizeof(LabAnalysisTables)); }

// An extension in capitals names the same bitmap: the Lab file is found beside it, where
// reading the bitmap itself as Lab values would analyse its bytes.
std::optional<std::string> LabImagePath(std::string_view bitmap_path) {
  std::string lower(bitmap_path);
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  const auto at = lower.rfind(".bmp");
  if (at == std::string::npos) return std::nullopt;
  std::string path(bitmap_path);
  // Everything from the last ".bmp" on is replaced, so "Sample.BMP" becomes "Sample_LAB.lab". The
  // position found in the lower-case copy fits the original because both have the same length.
  path.replace(at, std::string::npos, "_LAB.lab");
  return path;
}

void AnalyseLabImages(const core::MeasurementImage* images, int image_count, LabAnalysisTables& t) {
  std::memset(&t, 0, sizeof(LabAnalysisTables));
  image_count = std::clamp(image_count, 0, kLabImages);
  for (int i = 0; i < image_count; ++i) {
    const core::MeasurementImage& image = images[i];
    for (int c = 0; c < 3; ++c) {
      // Infinities let the first finite pixel set both limits; an image with none keeps min above
      // max, which is turned into 0 and 0 after the pixel loop.
      t.ImageLabMin[i][c] = INFINITY;
      t.ImageLabMax[i][c] = -INFINITY;
    }
    double row_sums[kRows][3] = {};
    double level_sum[201][2] = {};
    int level_n[201] = {};
    for (int y = 0; y < kRows; ++y) {
      const int band = y / 90;
      for (int x = 0; x < kColumns; ++x) {
        const auto& px = image[y][x];
        if (!Finite(px)) continue;
        for (int c = 0; c < 3; ++c) {
          t.ImageLabMin[i][c] = std::min(t.ImageLabMin[i][c], px[c]);
          t.ImageLabMax[i][c] = std::max(t.ImageLabMax[i][c], px[c]);
          row_sums[y][c] += px[c];
        }
        // The joint tables and the band tables share one binning.
        const int hl = Bin(px[0], 0.5, 0, 100), ha = Bin(px[1], 0.5, 75, 150), hb = Bin(px[2], 0.5, 75, 150);
        if (hl >= 0 && ha >= 0 && hb >= 0) {
          // These three tables have no image index, so they add up the pixels of all the images;
          // the band tables keep images apart.
          ++t.LabHistogramAB[ha][hb];
          ++t.LabHistogramLA[hl][ha];
          ++t.LabHistogramLB[hl][hb];
          ++t.BandLabHistogram[i][band][hl][ha][hb];
          ++t.BandLAHistogram[i][band][hl][ha];
          if (hl <= 99) ++t.BandLevelPixelCount[i][band][hl];
        }
        const int vl = Bin(px[0], 1.0, 0, 200), va = Bin(px[1], 1.0, 150, 300), vb = Bin(px[2], 1.0, 150, 300);
        if (vl >= 0 && va >= 0 && vb >= 0) {
          ++t.LabVolumeHistogram[i][vl][va][vb];
          ++t.ImageLAHistogram[i][vl][va];
          if (vl <= 100 && va <= 200 && vb <= 200) ++t.ColorAreaCount[i];
        }
        // Level sums keep their own pixel counts because they also take pixels whose a or b lies
        // outside the volume histogram.
        const double lt = std::trunc(static_cast<double>(px[0]));
        if (lt >= 0 && lt <= 200) {
          const int l = static_cast<int>(lt);
          level_sum[l][0] += px[1];
          level_sum[l][1] += px[2];
          ++level_n[l];
        }
      }
    }
    for (int c = 0; c < 3; ++c)
      if (t.ImageLabMin[i][c] > t.ImageLabMax[i][c]) t.ImageLabMin[i][c] = t.ImageLabMax[i][c] = 0;
    // Per-level pixel counts of the volume histogram, then levels D and D + 1 together.
    int per_level[201] = {};
    for (int l = 0; l <= 200; ++l)
      for (int a = 0; a <= 300; ++a)
        for (int b = 0; b <= 300; ++b) per_level[l] += t.LabVolumeHistogram[i][l][a][b];
    for (int d = 0; d <= 198; ++d) t.LevelPixelCount[i][d] = per_level[d] + per_level[d + 1];
    for (int w = 0; w < kWindows; ++w)
      for (int c = 0; c < 3; ++c) {
        double s = 0;
        for (int y = w; y < w + 90; ++y) s += row_sums[y][c];
        // The divisor is the full window size, so a skipped non-finite pixel weighs in as zero.
        t.WindowMeanLab[i][w][c] = static_cast<float>(s / kWindowPixels);
      }
    for (int j = 0; j <= 200; ++j) {
      double sa = 0, sb = 0;
      int n = 0;
      // Averages over the level and its neighbours, weighted by pixels: a sums of 20, 30 and 10
      // from 2, 3 and 5 pixels give 60 / 10 = 6. Levels 0 and 200 have one neighbour, and a level
      // with no pixels around it stays 0.
      for (int l = std::max(j - 1, 0); l <= std::min(j + 1, 200); ++l) {
        sa += level_sum[l][0];
        sb += level_sum[l][1];
        n += level_n[l];
      }
      if (n > 0) {
        t.LevelMeanAB[i][j][0] = static_cast<float>(sa / n);
        t.LevelMeanAB[i][j][1] = static_cast<float>(sb / n);
      }
    }
    ImageEntropy(image, i, t);
    WindowEntropies(image, i, t);
    // Must come after the volume histogram and LevelPixelCount are filled, as it reads both.
    LevelEntropies(i, t);
  }
}

bool LoadLabAnalysis(std::string_view bitmap_path, int image_count) {
  LabAnalysisTables& t = LabTables();
  // Cleared before anything can fail, so each false return leaves empty tables.
  std::memset(&t, 0, sizeof(LabAnalysisTables));
  const auto path = LabImagePath(bitmap_path);
  if (!path) return false;
  // An unreadable Lab file leaves the tables empty: the buffer may still hold an earlier
  // measurement's images, which are not this sample's.
  if (core::AccessMeasureImageFile(*path, 0) != 0) return false;
  AnalyseLabImages(core::MeasurementImageTable, image_count, t);
  return true;
}

void SliceColourEntropy(const LabAnalysisTables& t, int image_count, int level, double (&entropy)[3], int (&count)[3]) {
  // Maps the level to a lightness bin two L units wide: level 125 gives bin 50, which holds L from
  // 100 up to 102. Beyond bin 100 the function returns with the caller's arrays untouched.
  const int l = static_cast<int>(static_cast<float>(level) * 0.4f);
  if (l < 0 || l > 100) return;
  for (int i = 0; i < std::clamp(image_count, 0, kLabImages); ++i) {
    double e = 0;
    int c = 0;
    for (int a = 0; a < 80; ++a)
      for (int b = 0; b < 80; ++b) {
        int n = 0;
        for (int band = 0; band < kBands; ++band) n += t.BandLabHistogram[i][band][l][a][b];
        if (n > 0) {
          e += Term(n, kImagePixels);
          ++c;
        }
      }
    entropy[i] = e;
    count[i] = c;
  }
}

namespace {

// Entropy and cell count of one image's cells L first..last, a-b 0..79, of the bands b0..b1.
void CellEntropy(const LabAnalysisTables& t, int image, int band0, int band1, int first, int last, int pixels,
                 double& entropy, int& count) {
  double e = 0;
  int c = 0;
  for (int l = first; l <= last; ++l)
    for (int a = 0; a < 80; ++a)
      for (int b = 0; b < 80; ++b) {
        int n = 0;
        // Bands are added up before the entropy term is taken, since entropies of parts do not
        // add: 3 pixels in one band and 5 in the next make one cell of 8.
        for (int band = band0; band <= band1; ++band) n += t.BandLabHistogram[image][band][l][a][b];
        if (n > 0) {
          e += Term(n, pixels);
          ++c;
        }
      }
  entropy = e;
  count = c;
}

}  // namespace

void LabColourEntropy(const LabAnalysisTables& t, int image_count, double (&entropy)[3], int (&count)[3]) {
  for (int i = 0; i < std::clamp(image_count, 0, kLabImages); ++i)
    CellEntropy(t, i, 0, kBands - 1, 0, 59, kImagePixels, entropy[i], count[i]);
}

void BandColourEntropy(const LabAnalysisTables& t, int image_count, double (&entropy)[kBands * 3],
                       int (&count)[kBands * 3]) {
  for (int i = 0; i < std::clamp(image_count, 0, kLabImages); ++i)
    for (int band = 0; band < kBands; ++band)
      CellEntropy(t, i, band, band, 0, 59, kWindowPixels, entropy[band * 3 + i], count[band * 3 + i]);
}

void BandSliceColourEntropy(const LabAnalysisTables& t, int image_count, int level, double (&entropy)[kBands * 3],
                            int (&count)[kBands * 3]) {
  const int l = static_cast<int>(static_cast<float>(level) * 0.4f);
  if (l < 0 || l > 100) return;
  for (int i = 0; i < std::clamp(image_count, 0, kLabImages); ++i)
    for (int band = 0; band < kBands; ++band)
      CellEntropy(t, i, band, band, l, l, kWindowPixels, entropy[band * 3 + i], count[band * 3 + i]);
}

}  // namespace gui::images::topography
