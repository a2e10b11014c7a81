#pragma once
// What the parts of the measurement window share, read by them only: the window itself
// (measure_dialog.cpp), its measuring (measure_dialog_measuring.cpp), its loads and files
// (measure_dialog_loading.cpp), its sample images (measure_dialog_images.cpp) and its painting
// (measure_dialog_painting.cpp). The current model and what its traits say, the trigger mode,
// the window's fonts, the sample images' holders and analysis buffer, and the result's paths.

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/data/records/image_stores.h"
#include "core/data/settings_block.h"
#include "core/data/spectra.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/vendor_readings.h"
#include "core/data/tables/measure_types.h"
#include "engine/texture/image_texture_analysis.h"
#include "gui/measurement/byk_image_files.h"
#include "gui/readings/analysis_image_buffer.h"
#include "instruments/model_traits.h"
#include "platform/gfx/canvas.h"
#include "platform/ui/controls.h"

namespace gui::measurement::measure_window {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

inline constexpr int kSlots = core::kMeasurementSlots;

inline int Model() {
  return std::atomic_ref<std::int32_t>(core::CurrentInstrumentModel).load(std::memory_order_relaxed);
}

inline void SetModel(int model) {
  std::atomic_ref<std::int32_t>(core::CurrentInstrumentModel).store(model, std::memory_order_relaxed);
}

inline int TriggerMode() {
  return std::atomic_ref<std::int16_t>(core::SettingsBlock.MeasureTriggerSetting).load(std::memory_order_relaxed);
}

inline const ::instruments::ModelTraits& Traits(int model) { return ::instruments::TraitsOf(model); }

inline bool IsGuide(int model) { return ::instruments::DeliversBispectralMatrix(model); }

inline bool IsProfiler(int model) { return ::instruments::DeliversSurfaceMaps(model); }

inline bool IsCm3600d(int model) { return Traits(model).family == ::instruments::ModelFamily::kCm3600d; }

inline bool IsCm36dg(int model) { return Traits(model).family == ::instruments::ModelFamily::kCm36dg; }

inline bool HasSpectra(const core::AngleSpectra& s) { return s[0][0] != 0.0; }

inline gfx::Font GothicFont(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

inline gfx::Size ClientSize(const ui::Window& w) {
  const gfx::Rect r = w.GetClientRect();
  return {r.Width(), r.Height()};
}

// Holder, result path slot and image angle of each sample image kind 0..6.
// The image holder (0..4) that shows an image kind and the slot (0..3) of the result's image
// paths that names its file.
inline int HolderOf(int kind) { return core::ImageKindPlaceOf(kind).holder - 1; }
inline int PathSlotOf(int kind) { return core::ImageKindPlaceOf(kind).path_entry - 1; }

inline engine::ImagePixels& AnalysisPixels() { return readings::ImageAnalysisBuffer(); }
inline engine::ImagePlanes& AnalysisPlanes() {
  static auto* planes = new engine::ImagePlanes();
  return *planes;
}

// The image statistics of image angle 0..2 from what the analysis buffer now holds.
inline void AnalyseFilledBuffer(int angle) {
  core::MeasurementResultRecord& r = core::MeasurementResult;
  engine::ImageToLabPlanes(0, AnalysisPixels(), AnalysisPlanes(), r.Histograms[angle], r.Ranges[angle]);
  engine::AnalyseImageScales(AnalysisPlanes(), r.Grids[angle]);
  engine::AnalyseImageSparkle(AnalysisPlanes(), r.Rows[angle]);
}

// The 15 and 45 degree image stores into the statistics of image angles 0 and 1.
inline void AnalyseMteStores(const ImageHolders& holders) {
  for (int angle = 0; angle < 2; ++angle) {
    core::AccessMteImageStore(core::kMteImageRead, angle);
    readings::FillAnalysisImageBuffer(4, holders, AnalysisPixels());
    AnalyseFilledBuffer(angle);
  }
}

inline void CopyPath(const std::string& path, int slot) {
  char* paths = &core::MeasurementResult.Texts[0][0];
  std::memset(paths + 128 * slot, 0, 128);
  std::memcpy(paths + 128 * slot, path.data(), std::min<std::size_t>(path.size(), 127));
}

// The BYK drivers leave a slot's sparkle figures in SlotTextureValues, where the compact
// windows average them; this window averages, shows and hands over SlotEffectValues.
inline void TakeDriverTexture(int model, int slot) {
  if (slot < 0 || slot >= kSlots) return;
  if (Traits(model).family != ::instruments::ModelFamily::kBykMac &&
      Traits(model).texture == ::instruments::TextureFigures::kNone)
    return;
  std::copy(core::SlotTextureValues[slot].begin(), core::SlotTextureValues[slot].end(), core::SlotEffectValues[slot]);
}

}  // namespace gui::measurement::measure_window
