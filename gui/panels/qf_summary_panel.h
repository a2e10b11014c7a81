#pragma once
// The five-language main window's formulation summary (control 1014): the formulation number
// and whether the work is an effect or a solid colour in the user's language, the target and
// the shown sample as appearance images side by side, and a match indicator in the style the
// options chose: a traffic-light picture, a percentage on a slanting band, or the CIELAB and
// texture numbers. Logical 800 x 800 (y up) for the texts above the indicator, pixels below.

#include <array>
#include <string>

#include "core/data/spectra.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"

namespace gui::panels {

// IndicatorMode.
inline constexpr int kQfTrafficLight = 0, kQfPercentage = 1, kQfNumbers = 2;
// The window's indicator pictures, in the order it loads them: WN.bmp, W1.bmp, W2.bmp, W3.bmp.
inline constexpr int kQfPictureNone = 0;

struct QfSummaryView {
  int work = 0;  // shown as work + 1
  int language = 0;
  int solid_flag = 0;  // SolidWorkFlag: 0 effect, 1 solid
  int coat_type = 0;
  int indicator_mode = kQfTrafficLight;
  int geometry_count = 0;
  const core::AngleSpectra* target = nullptr;
  const core::AngleSpectra* sample = nullptr;
  double de[10] = {};  // the sample's stored dE per geometry
  std::array<float, 6> target_texture{}, sample_texture{};
  int shown_step = -1;                                    // -1 a candidate
  std::array<int, 3> trial_kinds{};                       // TrialKind of steps 0, 1 and 2
  std::array<const platform::gfx::Image*, 4> pictures{};  // WN, W1, W2, W3; null or empty: nothing copied
};

// 1 the match can be rated; 0 the target or the sample has no spectra; -1 a corrected step
// shown right after its measured trial (its colour is a prediction of what is not mixed yet).
int QfIndicatorValidity(const QfSummaryView& v);
// The picture of the traffic light: WN for no data, else W3, W2, W1 for grades 0, 1, 2.
int QfIndicatorPicture(int validity, int grade);
// The percentage band's end colour: from red at 60 % through yellow at 80 % to green at 100 %;
// grey without data.
platform::gfx::Color QfPercentEndColour(double percent, bool valid);
// The title and the coat-kind text in the language; empty outside 0..4.
std::string QfSummaryTitle(int work, int language);
std::string QfCoatKindText(int solid_flag, int language);

void PaintQfSummaryPanel(platform::gfx::Canvas& dc, platform::gfx::Size client, const QfSummaryView& view);

}  // namespace gui::panels
