#pragma once
// The painters of the database windows, written once and shared by the editions' windows:
// the standard window's result panel, the editions' reflectance graph with its flake
// images, the tablet formula panel and the busy animation. Each draws straight into its
// control through a client canvas, outside the paint cycle as well as from it.

#include <string>

#include "core/data/spectra.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/ui/window.h"

namespace gui::database::dbpaint {

// The full scale in percent for a largest reflectance in percent: the upper bound of the
// interval of 0, 10, 20, 30, 40, 50, 80, 100, 120, 150, 200, 250, 300 that holds it (upper
// bound included); 300 when none does (0 or less, above 300).
double DatabaseGraphScale(double largest);

// The largest reflectance in percent over `geometries` and `bands` of the spectra given.
double LargestPercent(const core::AngleSpectra* const* spectra, int count, int geometries, int bands);

// --- the standard window's result panel
struct SampleImages {
  const platform::gfx::Image* images[4] = {};  // images 1-4 of the sample, null when not loaded
};
struct ResultPanelInput {
  const core::AngleSpectra* first = nullptr;
  const core::AngleSpectra* second = nullptr;
  const core::AngleSpectra* substrate = nullptr;
  int banner = 0;  // 0 none, 1 processing, 2 searching, 3 reading
  int measure_type = 0;
  SampleImages first_images, second_images;
};
// The height of each sample image in the panel for a MeasureType (0 when it has none).
int SampleImageHeight(int measure_type);
void DrawResultPanel(platform::ui::Window panel, const ResultPanelInput& input);
void PaintResultPanel(platform::gfx::Canvas& dc, platform::gfx::Size client, const ResultPanelInput& input);

// --- the editions' reflectance graph: the target and the shown formula at angles 0, 2 and 4
struct EditionGraphStyle {
  int window_height = 820;  // logical height of the graph's mapping
  double origin_y = 0.96;   // the origin as a fraction of the client height
  int scale_font = 60;      // the scale's font height
  const char* scale_format = "%5.1f";
  bool colour_rows = false;  // heading and L*a*b* rows per geometry (eight-language window)
  int busy_state = 0;        // 1 "Now Working!!", 2 "Now Searching!!" (with colour_rows)
  int flake_y1 = 720;        // top of the flake images
};
// The tablet dialog's graph (its defaults) and the eight-language window's.
EditionGraphStyle TabletGraphStyle();
EditionGraphStyle EightLanguageGraphStyle(int busy_state);
void DrawEditionGraph(platform::ui::Window area, const core::AngleSpectra& target, const core::AngleSpectra& shown,
                      const EditionGraphStyle& style);
void PaintEditionGraph(platform::gfx::Canvas& dc, platform::gfx::Size client, const core::AngleSpectra& target,
                       const core::AngleSpectra& shown, const EditionGraphStyle& style);

// --- the formula panel of the shown formula of the current work: its lines by layer with
// their totals, and beside each listed colorant (not the additives) its colour strip over
// the geometries from its primary data.
struct FormulaPanelStyle {
  // The weighing dialog's panel: the layout follows a shown candidate's own coat type, coat
  // types 108 and 109 list the 15-slot formula by layer, and there are no Chinese texts.
  bool weighing = false;
};
void DrawFormulaPanel(platform::ui::Window panel, const FormulaPanelStyle& style = {});
void PaintFormulaPanel(platform::gfx::Canvas& dc, platform::gfx::Size client, const FormulaPanelStyle& style = {});
// The panel's header for the shown step (-1 a candidate) and language; empty under a
// language the panel has no text for.
std::string FormulaPanelHeader(int step, int language, const FormulaPanelStyle& style = {});

// --- the busy animation: 145 frames of a turning hand, each followed by a wait of
// BusyFrameMilliseconds that processes no messages.
void RunBusyAnimation(platform::ui::Window area);

}  // namespace gui::database::dbpaint
