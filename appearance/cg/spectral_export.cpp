/*
 * Writes the two binary spectral files through one routine, WriteSpectralFile, which differs
 * between them in header and extension. Data passes through a single static transfer block: a Run
 * wrapper fills it, resets the position and starts the runner, and the worker takes a private copy
 * before it computes anything. The file is then appended block by block: header, spectra, two
 * short blocks, XYZ and working RGB. Each appended block moves the position, and the final 1000 is
 * reported after the commit has succeeded.
 */
#include "appearance/cg/spectral_export.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <mutex>
#include <vector>

#include "appearance/cg/cg_file.h"
#include "appearance/cg/cg_image.h"
#include "appearance/cg/texture_exports.h"
#include "core/colour/illuminant_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/export_progress.h"
#include "platform/text/text.h"

namespace appearance {

namespace {

constexpr float kPi = 3.1415926f;
constexpr int kThetaSteps = 90, kPhiSteps = 180;
constexpr int kThetaSamples = kThetaSteps + 1, kPhiSamples = kPhiSteps + 1;
constexpr std::size_t kSpectralRowBytes = kPhiSamples * 31 * 4;  // 22,444
constexpr std::size_t kColourRowBytes = kPhiSamples * 3 * 4;     // 2,172

constexpr CgField kSpectralAxes[] = {
    I32(0, 3),  I32(4, 90),    F32(8, 0.0f),  F32(12, 90.0f), I32(16, 90),   F32(20, 0.0f),   F32(24, 90.0f),
    I32(28, 1), F32(32, 0.0f), F32(36, 0.0f), I32(40, 180),   F32(44, 0.0f), F32(48, 180.0f),
};

// Written by a wrapper before its worker starts, read once by the worker.
struct TransferBlock {
  // Held during each whole copy in or out, so a worker cannot take over half of one sample and
  // half of the next. There is room for one sample: a second hand-over before the take-over
  // replaces the first.
  std::mutex mutex;
  std::uint8_t spectra[2480]{};
  float image_bands[21]{};
  char name[256]{};
};
TransferBlock& Transfer() {
  static TransferBlock block;
  return block;
}

class DefaultRunner final : public CgProgressRunner {
 public:
  void Run(CgWorker worker) override { RunCgWorker(worker); }
};
core::ServiceSlot<CgProgressRunner> runner_slot("appearance::CgProgressRunners", std::make_shared<DefaultRunner>());

// The position after block n: one less from the zero block on, so only the close gives 1000.
int BlockPosition(int n, bool after_spectra) {
  // The last spectral row is block 8,282 and gives 333; the zero block, 8,283, also scales to 333
  // but is reported as 332, so the position steps back once. The last colour row, block 24,846,
  // gives 1000 - 1 = 999.
  const int p = static_cast<int>(static_cast<float>(n) / static_cast<float>(kSpectralBlocks) * 1000.0f);
  return after_spectra ? p - 1 : p;
}

int WriteSpectralFile(bool tagged, const CgProgressSink& progress) {
  CgTransferred in;
  // The private copy lets the lock go before the long computation, and a later hand-over cannot
  // change a file that is being written.
  TakeOverCgSample(in);
  if (in.name[0] == '\0') return 0;

  const FiveAngleCgModel rgb(in.spectra, 0, 1);
  const FiveAngleCgModel xyz(in.spectra, 2, 1);
  const FiveAngleSpectralModel spectral(in.spectra);

  progress(0);
  const std::size_t header_size = tagged ? 180 : 52;
  CgImage header(header_size);
  if (tagged) {
    header.Fill({Text(0, "KVRRTT20131017"), Text(64, "Corvane for RTT format Color BRDF"), I32(128, 3)});
    // The tagged header is 128 bytes of text followed by the same 52 bytes of axes. The first axis
    // field is already written above as the 3 at offset 128, so the loop starts at the second:
    // offset 4 moves to 132.
    for (const CgField& f : std::span(kSpectralAxes).subspan(1)) {
      CgField moved = f;
      moved.offset += 128;
      header.Fill({moved});
    }
  } else {
    header.Fill(kSpectralAxes);
  }
  CgFile file(kBrdfMessages);
  if (!file.Open(BrdfFilePath(in.name, tagged ? ".sbrdf" : ".psbrdf")) || !file.Append(header.bytes())) return 0;
  int block = 1;
  progress(BlockPosition(block, false));

  std::vector<float> row(kPhiSamples * 31);
  // Here n counts bytes, not floats, and must not exceed four times the size of v; nothing checks
  // it.
  const auto bytes = [](const std::vector<float>& v, std::size_t n) {
    return std::span(reinterpret_cast<const std::uint8_t*>(v.data()), n);
  };
  for (int a = 0; a < kThetaSamples; ++a) {
    const float ti = static_cast<float>(a) / kThetaSteps * (kPi / 2.0f);
    for (int b = 0; b < kThetaSamples; ++b) {
      const float to = static_cast<float>(b) / kThetaSteps * (kPi / 2.0f);
      for (int c = 0; c < kPhiSamples; ++c) {
        // The band runs fastest, then phi, then theta-out, then theta-in. Band 5 of phi step 2 is
        // float 31 * 2 + 5 = 67 of the row.
        float* s = row.data() + 31 * c;
        spectral.Spectrum(ti, 0.0f, to, static_cast<float>(c) / kPhiSteps * kPi, 1, s);
        for (int k = 0; k < 31; ++k) s[k] = std::max(s[k], 0.0f);
      }
      if (!file.Append(bytes(row, kSpectralRowBytes))) return 0;
      progress(BlockPosition(++block, false));
    }
  }
  std::vector<float> zeros(91, 0.0f);
  if (!file.Append(bytes(zeros, 364))) return 0;
  progress(BlockPosition(++block, true));
  std::vector<float> light(core::kSpdPoints, 0.0f);
  // No user illuminant selected: the table has no row for it, so the block stays zero.
  if (const int u = core::SettingsBlock.IlluminantIndexSetting; u >= 0 && u < core::kUserIlluminantCount)
    for (int k = 0; k < core::kSpdPoints; ++k) light[k] = static_cast<float>(core::UserIlluminantTable.Spd[u][k]);
  if (!file.Append(bytes(light, 324))) return 0;
  progress(BlockPosition(++block, true));

  std::vector<float> colours(kPhiSamples * 3);
  // XYZ goes first and working RGB second; swapping the passes would keep the file size and
  // exchange the contents.
  for (const bool working_rgb : {false, true}) {
    const FiveAngleCgModel& model = working_rgb ? rgb : xyz;
    for (int a = 0; a < kThetaSamples; ++a) {
      const float ti = static_cast<float>(a) / kThetaSteps * (kPi / 2.0f);
      for (int b = 0; b < kThetaSamples; ++b) {
        const float to = static_cast<float>(b) / kThetaSteps * (kPi / 2.0f);
        for (int c = 0; c < kPhiSamples; ++c) {
          float v[4] = {};
          model.Colour(ti, 0.0f, to, static_cast<float>(c) / kPhiSteps * kPi, v);
          for (int k = 0; k < 3; ++k) {
            const float x = std::max(v[k], 0.0f);
            // Working RGB becomes a whole number still stored as a float: 0.5 gives 127.5 and is
            // stored as 127. Values above 1 are kept up to 65535, so 1.5 gives 382. XYZ is scaled
            // by 100 without rounding or an upper limit.
            colours[3 * c + k] = working_rgb
                                     ? static_cast<float>(std::min(std::trunc(static_cast<double>(x) * 255.0), 65535.0))
                                     : x * 100.0f;
          }
        }
        if (!file.Append(bytes(colours, kColourRowBytes))) return 0;
        progress(BlockPosition(++block, true));
      }
    }
  }
  // A failed commit leaves the position at 999, so a reader that waits for 1000 does not take the
  // export for finished.
  if (!file.Commit()) return 0;
  progress(1000);
  return 1;
}

}  // namespace

void StoreExportProgress(int position) { core::ExportProgressPosition.store(position, std::memory_order_release); }

core::ServiceSlot<CgProgressRunner>& CgProgressRunners() { return runner_slot; }

int RunCgWorker(CgWorker worker) {
  switch (worker) {
    case CgWorker::kPsbrdf:
      return WritePsbrdfFile();
    case CgWorker::kSbrdf:
      return WriteSbrdfFile();
    case CgWorker::kOptisBrdf:
      return WriteOptisBrdfFiveAngle();
  }
  // Reached for a value outside the enumeration, which counts as nothing written.
  return 0;
}

void HandOverCgSample(const CgSample& sample, std::string_view name) {
  TransferBlock& t = Transfer();
  std::lock_guard lock(t.mutex);
  // Cleared first so that a null pointer hands over zeros instead of the previous sample. A
  // pointer that is set must lead to at least 2,480 readable bytes; the image bands below follow
  // the same pattern with 21 floats.
  std::memset(t.spectra, 0, sizeof t.spectra);
  if (sample.spectra != nullptr) std::memcpy(t.spectra, sample.spectra, sizeof t.spectra);
  std::memset(t.image_bands, 0, sizeof t.image_bands);
  if (sample.image_bands != nullptr) std::memcpy(t.image_bands, sample.image_bands, sizeof t.image_bands);
  platform::text::CopyToField(name, t.name);
}

void TakeOverCgSample(CgTransferred& out) {
  TransferBlock& t = Transfer();
  std::lock_guard lock(t.mutex);
  // The block may hold fewer bytes than out.spectra, so the reset keeps the remainder at zero
  // rather than at the caller's old values.
  out = CgTransferred{};
  std::memcpy(out.spectra, t.spectra, sizeof t.spectra);
  std::memcpy(out.image_bands, t.image_bands, sizeof t.image_bands);
  std::memcpy(out.name, t.name, sizeof t.name);
}

int WritePsbrdfFile(const CgProgressSink& progress) { return WriteSpectralFile(false, progress); }
int WriteSbrdfFile(const CgProgressSink& progress) { return WriteSpectralFile(true, progress); }

void RunPsbrdfExport(const CgSample& sample, std::string_view name) {
  HandOverCgSample(sample, name);
  // Must come before Run, or a dialog would begin with the final position of the previous export.
  // Run returns nothing, so the position is also how a failure shows: it stays below 1000.
  StoreExportProgress(0);
  CgProgressRunners().Get()->Run(CgWorker::kPsbrdf);
}

void RunSbrdfExport(const CgSample& sample, std::string_view name) {
  HandOverCgSample(sample, name);
  StoreExportProgress(0);
  CgProgressRunners().Get()->Run(CgWorker::kSbrdf);
}

}  // namespace appearance
