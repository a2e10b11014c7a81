#pragma once
// The ten-panel graphs of the primary-data check: one frame of two rows (over white, over
// black) by five geometries, each panel 300 x 400 logical units in a 1680 x 960 window, its
// curves drawn by a callback; and the simulated reflectance / R-density graph on it, whose
// 61-level prediction grid is cached by the inputs that change it.

#include <functional>
#include <string>
#include <vector>

#include "core/data/spectra.h"
#include "platform/gfx/canvas.h"

namespace gui::primarydata {

inline constexpr int kCheckLevels = 61;

struct CheckFrame {
  std::string title;          // yellow at (10, 10); empty: none
  std::string colorant_line;  // white at (700, 10); empty: none
  struct Text {
    int x, y;
    platform::gfx::Color colour;
    std::string text;
  };
  std::vector<Text> texts;        // further device-unit texts after the colorant line
  bool gothic = false;            // "MS Gothic" whatever the character set
  double scale = 0;               // "SCALE:%4.1f" above each panel, unless `labels` draws its own
  std::vector<int> marks;         // concentration marks, logical x, pen (255, 100, 100)
  std::vector<int> effect_marks;  // the same, pen (170, 170, 80)
  int grid_step_x = 15;           // vertical grid lines every this many units
  bool clip = true;               // curves and labels clipped to their panel
  // Draws a panel's labels in its logical units (clipped to 100 units around the panel)
  // in place of the scale line.
  std::function<void(platform::gfx::Canvas&, int row, int column)> labels;
};
// Called for each panel (row 0 upper / 1 lower, column 0..4) in the panel's logical units,
// after the grid and marks and before the frame.
using CheckPanelCurves = std::function<void(platform::gfx::Canvas&, int row, int column)>;
void PaintCheckFrame(platform::gfx::Canvas& dc, platform::gfx::Size client, const CheckFrame& frame,
                     const CheckPanelCurves& curves);

// A panel's logical y of a plotted value: truncated, non-finite values at the floor.
int CheckPlotY(double v);
// The y of a reflectance fraction in a 400-unit panel whose top stands for `full_scale` percent.
int CheckPercentY(double fraction, double full_scale);

// Every input the prediction grid depends on; the colorant tables of (kind, number) are
// taken as unchanged while the window is open.
struct CheckReflectanceKey {
  int kind = -1, number = -1;
  bool density = false;
  int ratio_step = 0, angle_index = 0, solid_mode = 0;
  int geometries = 0, bands = 0;
  friend bool operator==(const CheckReflectanceKey&, const CheckReflectanceKey&) = default;
};
CheckReflectanceKey CurrentCheckReflectanceKey(bool density);

struct CheckReflectanceGrid {
  CheckReflectanceKey key;
  double p1 = 0, p2 = 0;       // calibration concentrations (marks)
  double concentration = 100;  // C
  double factor = 1;           // f
  double largest = 0;          // m, before the full scale
  // [level][geometry]: reflectance fractions, or R-densities of the five shown geometries.
  std::vector<core::AngleSpectra> white, black, fitted;
  int predictions = 0;  // engine calls of the last computation
};
// Runs the 122 predictions (and the fits of effect colorants) for `key`.
void ComputeCheckReflectanceGrid(const CheckReflectanceKey& key, CheckReflectanceGrid& grid);

// Holds the last grid of a graph; recomputes only when the inputs (the grid's key) change.
// A repaint then shows what recomputing would: the key holds every setting the predictions
// read, and the colorant tables change only through the modal check's own reads, which clear
// the grids; so 122 predictions (and 305 fits) are not repeated on every drag step.
template <typename Key, typename Grid, void (*Compute)(const Key&, Grid&)>
class CheckGridCache {
 public:
  const Grid& For(const Key& key) {
    if (!valid_ || !(grid_.key == key)) {
      Compute(key, grid_);
      valid_ = true;
      ++computations_;
    }
    return grid_;
  }
  void Clear() { valid_ = false; }
  int Computations() const { return computations_; }

 private:
  Grid grid_;
  bool valid_ = false;
  int computations_ = 0;
};
using CheckReflectanceCache = CheckGridCache<CheckReflectanceKey, CheckReflectanceGrid, ComputeCheckReflectanceGrid>;

// Graphs 2 and 3 (and untitled graph 10 of an absorption colorant): predictions over white
// and black at 61 amounts; grey fitted curves for metallic and pearl colorants.
void PaintCheckSimulatedReflectance(platform::gfx::Canvas& dc, platform::gfx::Size client,
                                    CheckReflectanceCache& cache);

// Graphs 5 and 6: the optical constants over 61 amounts. Absorption and flop-control
// colorants: S and K, or K/S and the complete hiding from it with the engine's own in grey;
// metallic and pearl colorants: the light paths LW and LB, or the absorbance and 10^-A.
struct CheckConstantKey {
  int kind = -1, number = -1, graph = 4;
  int ratio_step = 0, angle_index = 0;
  int geometries = 0, bands = 0;
  friend bool operator==(const CheckConstantKey&, const CheckConstantKey&) = default;
};
CheckConstantKey CurrentCheckConstantKey();
struct CheckConstantGrid {
  CheckConstantKey key;
  double p1 = 0, p2 = 0, concentration = 100, factor = 1, largest = 0;
  // [level][geometry], the five shown geometries only: the rows' sets and their grey sets.
  std::vector<core::AngleSpectra> upper, lower, upper_grey, lower_grey;
};
void ComputeCheckConstantGrid(const CheckConstantKey& key, CheckConstantGrid& grid);
using CheckConstantCache = CheckGridCache<CheckConstantKey, CheckConstantGrid, ComputeCheckConstantGrid>;
// The full concentration of these graphs (the flop-control agent's differs from graphs 3, 4).
double CheckConstantConcentration(int kind, double p1, double p2, double p3);
inline constexpr double kCheckFullScaleSteps[27] = {0.1, 0.2, 0.3, 0.5, 0.8, 1,   2,   3,   4,   5,   8,   10,  20,  30,
                                                    40,  50,  80,  100, 120, 150, 200, 250, 300, 400, 500, 750, 1000};
void PaintCheckOpticalConstants(platform::gfx::Canvas& dc, platform::gfx::Size client, CheckConstantCache& cache);

// Graphs 8 and 9: a let-down of an effect material with a base colorant (one of them the
// colorant under check, the other the partner), 61 steps, mixture and effect alone over
// white and black.
struct CheckMixtureKey {
  int kind = -1, number = -1, graph = 7;
  int partner = 0, partner_category = 0;
  int ratio_step = 0, angle_index = 0, solid_mode = 0;
  int geometries = 0, bands = 0;
  friend bool operator==(const CheckMixtureKey&, const CheckMixtureKey&) = default;
};
CheckMixtureKey CurrentCheckMixtureKey();
struct CheckMixtureGrid {
  CheckMixtureKey key;
  bool present = false;  // the partner has data; else the canvas stays black
  int effect_kind = -1, effect = -1, base_kind = -1, base = -1;
  double e1 = 0, e2 = 0, e3 = 0, b1 = 0, b2 = 0, base_full = 0, factor = 1, largest = 0;
  std::vector<core::AngleSpectra> mixture_white, mixture_black, effect_white, effect_black;
  int predictions = 0;
};
void ComputeCheckMixtureGrid(const CheckMixtureKey& key, CheckMixtureGrid& grid);
using CheckMixtureCache = CheckGridCache<CheckMixtureKey, CheckMixtureGrid, ComputeCheckMixtureGrid>;
void PaintCheckEffectMixture(platform::gfx::Canvas& dc, platform::gfx::Size client, CheckMixtureCache& cache);

}  // namespace gui::primarydata
