#pragma once
// What both weighing dialogs do with the scale and the prediction: the scale reader and its
// 100 ms timer, the tare (reader stopped, zero and fresh read on the port, reader started
// again), and the colour of what is in the cup, predicted only when the grams changed.

#include <functional>
#include <string>

#include "core/data/spectra.h"
#include "core/data/texture_values.h"
#include "gui/weighing/weighing_run.h"
#include "platform/gfx/gdi.h"
#include "platform/ui/dialog.h"

namespace gui::weighing {

inline constexpr unsigned kScaleTimer = 1;

class ScaleLink {
 public:
  // The tare's waits on the scale, in milliseconds (short in tests).
  static void SetTareWaits(int settle_ms, int step_ms);

  // Starts (or only stops) the reader thread and the dialog's timer.
  void Run(platform::ui::Dialog& dialog, bool start);
  // The tare of `run`'s current step; `banner` repaints the prompt before and after.
  void Tare(platform::ui::Dialog& dialog, WeighingRun& run, const std::function<void()>& banner);
  static double Reading();
  // The display scale's preset and four-row text, sent with the reader stopped; `restart`
  // starts the reader again afterwards.
  void ShowOnScale(platform::ui::Dialog& dialog, double preset, const std::string& text, bool restart);

 private:
  bool reader_ = false;
};

// The gauge's colour of a zone, the swatch spectra of a component (its colorant's second set,
// over the geometries; none for a balance material) and the panels' fixed-pitch font.
platform::gfx::Color ZoneColour(GaugeZone zone);
// The standard banner's colour of a code (BannerCode); a code without a prompt is drawn blank.
platform::gfx::Color BannerColour(int code);
const core::AngleSpectra* SwatchSpectra(int kind, int id);
platform::gfx::Font GothicFont(int height, bool bold = false, int charset = platform::gfx::DEFAULT_CHARSET);

// A prediction of a formula as weighed: its spectra and its texture values (all 0 for none).
struct CupColour {
  core::AngleSpectra spectra{};
  core::TextureValues texture{};
};

// The formula's colour as the cup holds it with `reading` on the scale; false (and `out` kept)
// when the grams are those of the last call.
bool PredictCup(WeighingRun& run, double reading, CupColour& out);
// The colour of the whole formula weighed exactly.
void PredictWhole(const WeighingRun& run, CupColour& out);

}  // namespace gui::weighing
