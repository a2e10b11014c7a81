/*
 * Reduces an image to tables of four features by eight columns. The window contrast takes its
 * input from the pyramid that AnalyseImageSparkle leaves in module storage, so that must have run
 * on the same image; the other two filters work from the image pointer and need no earlier call.
 * The blur filter passes each smoothed image on to its next step through g_work and g_blur, which
 * every call refills, so two threads must not run it at once. Each filter also weights its columns
 * by powers of a fixed factor.
 */
#include "engine/texture/image_filters.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/texture/image_texture_analysis.h"

namespace engine {

namespace {

constexpr int kW = kFilterImageColumns, kH = kFilterImageRows;
constexpr int kFftSize = 512;
constexpr int kFftStages = 9;

// Working images of the blur: W and its blur B.
std::vector<float> g_work, g_blur;

// Three floats per pixel with y fastest; the pyramid levels read by AnalyseWindowContrast have
// four floats per pixel, so this index does not fit them.
inline std::size_t At(int x, int y) { return (static_cast<std::size_t>(x) * kH + y) * 3; }

// The twiddle factors of each stage, the angle growing by -3.1415926 / h per position
// as the analysis was tuned with (not pi in full precision).
struct Twiddles {
  // The stages lie one after another with 1, 2, 4, ..., 256 factors, 511 in all, so 512 places
  // suffice.
  double cos_[kFftSize], sin_[kFftSize];
  Twiddles() {
    int n = 0;
    for (int l = 1; l <= kFftStages; ++l) {
      const int h = 1 << (l - 1);
      const double step = -3.1415926 / h;
      double theta = 0.0;
      for (int m = 0; m < h; ++m) {
        cos_[n] = std::cos(theta);
        sin_[n] = std::sin(theta);
        ++n;
        theta += step;
      }
    }
  }
};

void Fft(double (&re)[kFftSize], double (&im)[kFftSize]) {
  static const Twiddles tw;
  // Reorders the input by bit-reversed index, which the in-place stages below need: element 1
  // changes places with element 256. The test i < j swaps each pair once; without it a second swap
  // would undo the first.
  for (int i = 0, j = 0; i < kFftSize - 1; ++i) {
    if (i < j) {
      std::swap(re[i], re[j]);
      std::swap(im[i], im[j]);
    }
    int k = kFftSize / 2;
    while (k <= j) {
      j -= k;
      k /= 2;
    }
    j += k;
  }
  // Start of the current stage's factors in the packed table; it must advance by h, the number of
  // factors the stage used.
  int offset = 0;
  for (int l = 1; l <= kFftStages; ++l) {
    const int span = 1 << l, h = span / 2;
    for (int m = 0; m < h; ++m) {
      const double c = tw.cos_[offset + m], s = tw.sin_[offset + m];
      for (int k = m; k < kFftSize; k += span) {
        const int u = k + h;
        const double tr = re[u] * c - im[u] * s, ti = re[u] * s + im[u] * c;
        re[u] = re[k] - tr;
        im[u] = im[k] - ti;
        re[k] += tr;
        im[k] += ti;
      }
    }
    offset += h;
  }
  for (int i = 0; i < kFftSize; ++i) re[i] /= kFftSize, im[i] /= kFftSize;
}

}  // namespace

void AnalyseWindowContrast(const void*, float (&out)[4][8]) {
  // Weight of the level, growing by 2^0.7 (about 1.62) per halving of the resolution, so level 2
  // counts about 2.64 times.
  double w = 1.0;
  for (int l = 0; l < 7; ++l) {
    const float* level = PyramidLevel(l);
    const int lw = PyramidWidth(l), lh = PyramidHeight(l);
    double sum[4] = {0, 0, 0, 0};
    int windows = 0;
    if (level != nullptr) {
      for (int x = 0; x <= lw - 3; ++x)
        for (int y = 0; y <= lh - 3; ++y) {
          double v[9][3];
          for (int i = 0; i < 3; ++i)
            for (int j = 0; j < 3; ++j) {
              const float* p = level + (static_cast<std::size_t>(x + i) * lh + (y + j)) * 4;
              for (int c = 0; c < 3; ++c) v[3 * i + j][c] = p[c];
            }
          // The 36 pairs of the window's nine pixels are compared, and each feature keeps its own
          // maximum, so the four maxima may come from different pairs.
          double best[4] = {0, 0, 0, 0};
          for (int a = 0; a < 9; ++a)
            for (int b = a + 1; b < 9; ++b) {
              const double dl = std::fabs(v[a][0] - v[b][0]), da = std::fabs(v[a][1] - v[b][1]);
              const double db = std::fabs(v[a][2] - v[b][2]);
              const double de = std::sqrt(dl * dl + da * da + db * db);
              if (dl > best[0]) best[0] = dl;
              if (da > best[1]) best[1] = da;
              if (db > best[2]) best[2] = db;
              if (de > best[3]) best[3] = de;
            }
          for (int f = 0; f < 4; ++f) sum[f] += best[f];
          ++windows;
        }
    }
    for (int f = 0; f < 4; ++f) out[f][l] = static_cast<float>((windows > 0 ? sum[f] / windows : 0.0) * w);
    w = w * std::pow(2.0, 0.7);
  }
  for (int f = 0; f < 4; ++f) out[f][7] = 0.0f;
}

void AnalyseBlurResidual(const float* image, float (&out)[4][8]) {
  // The blur works on a copy, so the caller's image stays unchanged.
  g_work.assign(image, image + kFilterImageFloats);
  g_blur.assign(kFilterImageFloats, 0.0f);
  float* W = g_work.data();
  float* B = g_blur.data();
  float sums[3] = {0, 0, 0};
  for (int x = 0; x < kW; ++x)
    for (int y = 0; y < kH; ++y)
      for (int c = 0; c < 3; ++c) sums[c] += W[At(x, y) + c];
  // Taken once from the unblurred image; all eight steps measure their deviation against this same
  // mean.
  float mean[3];
  for (int c = 0; c < 3; ++c) mean[c] = static_cast<float>(sums[c] / 196608.0);

  double residual[4][8], deviation[4][8];
  for (int s = 0; s < 8; ++s) {
    for (int x = 1; x <= kW - 2; ++x)
      for (int y = 1; y <= kH - 2; ++y)
        for (int c = 0; c < 3; ++c) {
          float t = 0.0f;
          for (int i = -1; i <= 1; ++i)
            for (int j = -1; j <= 1; ++j) t += W[At(x + i, y + j) + c];
          B[At(x, y) + c] = static_cast<float>(t / 9.0);
        }
    double r[4] = {0, 0, 0, 0}, e[4] = {0, 0, 0, 0};
    for (int x = 1; x <= kW - 2; ++x)
      for (int y = 1; y <= kH - 2; ++y) {
        float d[3], dm[3];
        const std::size_t p = At(x, y);
        for (int c = 0; c < 3; ++c) {
          d[c] = W[p + c] - B[p + c];
          dm[c] = B[p + c] - mean[c];
          r[c] += std::fabs(d[c]);
          e[c] += std::fabs(dm[c]);
        }
        r[3] += std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
        e[3] += std::sqrt(dm[0] * dm[0] + dm[1] * dm[1] + dm[2] * dm[2]);
        // W may change here because B is already complete for the whole interior; overwriting it
        // during the blur loop would feed smoothed pixels into neighbouring averages.
        for (int c = 0; c < 3; ++c) W[p + c] = B[p + c];
      }
    for (int f = 0; f < 4; ++f) {
      residual[f][s] = r[f] / 195713.0;
      deviation[f][s] = e[f] / 195713.0;
    }
    // The blur writes no border pixels, so each edge takes the nearest interior value and each
    // corner its diagonal neighbour. The next step's 3 x 3 averages at the rim read these values.
    for (int c = 0; c < 3; ++c) {
      for (int x = 1; x <= kW - 2; ++x) {
        W[At(x, 0) + c] = B[At(x, 1) + c];
        W[At(x, kH - 1) + c] = B[At(x, kH - 2) + c];
      }
      for (int y = 1; y <= kH - 2; ++y) {
        W[At(0, y) + c] = B[At(1, y) + c];
        W[At(kW - 1, y) + c] = B[At(kW - 2, y) + c];
      }
      W[At(0, 0) + c] = B[At(1, 1) + c];
      W[At(kW - 1, 0) + c] = B[At(kW - 2, 1) + c];
      W[At(0, kH - 1) + c] = B[At(1, kH - 2) + c];
      W[At(kW - 1, kH - 1) + c] = B[At(kW - 2, kH - 2) + c];
    }
  }
  double w = 1.0;
  for (int s = 0; s < 8; ++s) {
    for (int f = 0; f < 4; ++f) out[f][s] = static_cast<float>(residual[f][s] * deviation[f][s] * w * 5.0);
    w = w * std::pow(2.0, 0.6);
  }
  for (int f = 0; f < 4; ++f) out[f][0] = std::sqrt(out[f][0]);
}

void AnalyseRowSpectrum(const float* image, float (&out)[4][8]) {
  for (auto& row : out)
    for (float& v : row) v = 0.0f;
  for (int c = 0; c < 3; ++c) {
    double power[kFftSize] = {};
    for (int y = 0; y < kH; ++y) {
      double re[kFftSize], im[kFftSize];
      for (int x = 0; x < kW; ++x) re[x] = image[At(x, y) + c], im[x] = 0.0;
      Fft(re, im);
      for (int k = 0; k < kFftSize; ++k) {
        // Halving the amplitude makes the added power a quarter of re² + im².
        const double a = std::sqrt(re[k] * re[k] + im[k] * im[k]) / 2.0;
        power[k] += a * a;
      }
    }
    double reordered[kFftSize];
    // Interleaves the two mirrored halves of the spectrum from the highest frequency down: 256,
    // 256, 257, 255, 258, 254 and so on. Index 256 enters twice and index 0, the row mean, is
    // never reached.
    for (int m = 0; m < 256; ++m) {
      reordered[2 * m] = power[256 + m];
      reordered[2 * m + 1] = power[256 - m];
    }
    for (int b = 0; b < 8; ++b) {
      float s = 0.0f;
      for (int i = 64 * b; i < 64 * b + 64; ++i) s += static_cast<float>(reordered[i]);
      out[c][b] = s;
    }
  }
  for (int b = 0; b < 8; ++b) {
    for (int c = 0; c < 3; ++c) out[c][b] = out[c][b] * 0.05f;
    out[3][b] = std::sqrt(out[0][b] * out[0][b] + out[1][b] * out[1][b] + out[2][b] * out[2][b]);
  }
  // Lower frequencies count less: band 0 keeps its value, band 1 is multiplied by 0.85 and band 7
  // by about 0.32.
  double w = 1.0;
  for (int b = 0; b < 8; ++b) {
    for (int f = 0; f < 4; ++f) out[f][b] = out[f][b] * static_cast<float>(w);
    w *= 0.85;
  }
}

}  // namespace engine
