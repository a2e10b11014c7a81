#pragma once
// The spectral appearance files (.psbrdf, .sbrdf) that a worker writes while the progress
// dialog follows it. A wrapper hands the sample over and runs the worker through the
// CgProgressRunner service; the worker moves core::ExportProgressPosition from 0 to 1000.

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>

#include "appearance/cg/cg_models.h"
#include "core/data/service_slot.h"

namespace appearance {

inline constexpr std::uint64_t kPsbrdfFileSize = 221832168;
inline constexpr std::uint64_t kSbrdfFileSize = 221832296;
inline constexpr int kSpectralBlocks = 24846;  // header, 8,281 spectral rows, two short blocks, 2 x 8,281 colour rows

enum class CgWorker { kPsbrdf, kSbrdf, kOptisBrdf };

// Where a worker reports its position; by default core::ExportProgressPosition.
using CgProgressSink = std::function<void(int)>;
void StoreExportProgress(int position);

// Thread entries: read the sample that the last wrapper handed over. 1 written, 0 after an
// error or for an empty name (the position then stays below 1000).
int WritePsbrdfFile(const CgProgressSink& progress = StoreExportProgress);
int WriteSbrdfFile(const CgProgressSink& progress = StoreExportProgress);

// Runs a worker under the progress dialog. The default runs it on the calling thread to its
// end, without a window; the program installs the dialog.
class CgProgressRunner {
 public:
  virtual ~CgProgressRunner() = default;
  virtual void Run(CgWorker worker) = 0;
};
core::ServiceSlot<CgProgressRunner>& CgProgressRunners();
// Runs the worker itself (what the default does, and what the dialog's thread calls).
int RunCgWorker(CgWorker worker);

// Hand-over: the first 2,480 bytes of the spectra (eight rows and 30 values of the ninth),
// the image bands and the name, cut on a character boundary to 255 bytes.
void HandOverCgSample(const CgSample& sample, std::string_view name);
// The wrappers: hand over, reset the position to 0, run the worker under the dialog.
void RunPsbrdfExport(const CgSample& sample, std::string_view name);
void RunSbrdfExport(const CgSample& sample, std::string_view name);

// What the worker took over, for the workers of this family.
struct CgTransferred {
  MeasurementRow spectra[kCgRows]{};
  float image_bands[21]{};
  char name[256]{};
};
void TakeOverCgSample(CgTransferred& out);

}  // namespace appearance
