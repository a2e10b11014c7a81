#pragma once
// The painters of the appearance measurement window's graph areas. Each paints one area of
// the frame (background included) from the two sides' rows, per graph kind through one
// variant table: colour planes with a lightness bar, curves over wavelength, sequences over
// the rows, and 3D pictures through the area's own view. Kinds without a painter of their
// own show their frame and caption.
//
// Painters draw into an Image of the area's size, which the caller copies in one transfer.

#include <string>
#include <vector>

#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/gfx/types.h"

namespace gui::gonio {

struct AreaPaintArgs {
  int rows = 0;        // valid geometry rows
  int sides = -1;      // -1 none, 0 A, 1 B, 2 both
  int area_index = 0;  // 0..3: its scale entries, aspect and views
  int kind = 0;        // dispatch case 0..25
};

// The whole area into `image` (its size is the area's); may write the automatic spans and
// starts of its own area back into AreaScaleSettings.
void PaintGonioArea(platform::gfx::Image& image, const AreaPaintArgs& args);

// Which of the painters serves a kind.
enum class PainterFamily { kPlane, kSpectral, kSequence, kView3D, kPanel, kCaption };
PainterFamily PainterFamilyOf(int kind);

// The axis rules of the plane graphs: symmetric about 0, centred on the data range, or from 0.
struct AxisChoice {
  bool found = false;
  double span = 0, start = 0;
};
AxisChoice SymmetricAxis(double largest_abs);
AxisChoice RangeAxis(double largest, double smallest);
AxisChoice FromZeroAxis(double largest_abs);

// The scales of the sequence graphs, always automatic: `first` for L* (or X, Y and Z),
// `second` for the pair beside it, and the whole decades of the logarithmic graph.
struct SequenceScales {
  double first = 100, second = 100;
  int bottom = -1, top = 1;
};
SequenceScales ChooseSequenceScales(int kind, int rows, int sides);
// Plot height (0..1000) of value `curve` (0..2) of a sequence kind.
int SequencePlotY(int kind, const SequenceScales& scales, int curve, double value);
std::string SequenceCaption(int kind, const SequenceScales& scales);

// The bands of the spectral graphs: the measurement's range where it lies on the rows'
// fixed layout (else 400..700 nm), each with its wavelength and its slot in a side row.
struct SpectralBand {
  int nm, slot;
};
std::vector<SpectralBand> SpectralBands();
struct ValueScale {
  double span = 100, start = 0;
};
struct SpectralScales {
  ValueScale ref, ks;  // reflectance in percent, K/S
};
// A value axis from its largest value: fixed, its stored span with the start in thousandths
// of it; automatic, the step (`empty_step` for no value above 0), written back when `write`.
ValueScale ResolveValueScale(int area, int axis, double largest, double empty_step, bool write);
// Writes the automatic span (start 0) of each shown quantity back: axis 1 reflectance, 2 K/S.
SpectralScales ChooseSpectralScales(int area, int variant, int rows, int sides);
struct DecadeRange {
  int bottom = -1, top = 1;
};
DecadeRange ChooseLogSpectralDecades(int variant, int rows, int sides);
std::string SpectralCaption(int kind, int variant, const SpectralScales& scales, const DecadeRange& decades);
// The vertical axis of the colour-space pictures (kinds 1, 3, 6): value v stands at
// 1000 * (v - offset) / scale. Writes the automatic step back (start 0).
struct VerticalScale {
  double scale = 100, offset = 0;
};
VerticalScale ChooseVerticalScale(int kind, int area, int rows, int sides);
// How many whole groups of `rows` rows the L*a*b* picture draws: the sets end at the first
// row without L* on either side.
int Lab3DRowGroups(int rows);

// The spectral surface's height axis (axis 2 for reflectance and K/S alike) and how many rows
// apart its row lines and labels stand.
ValueScale SurfaceScale(int area, int variant, int rows, int sides);
int SurfaceRowLabelStep(int rows);

// The angles of the selected geometry row (all 0 without one) with its aspecular angle and
// the angle between illumination and detection, in degrees.
struct NormReadings {
  double theta_in = 0, phi_in = 0, theta_out = 0, phi_out = 0, aspecular = 0, in_out = 0;
};
NormReadings ReadNormGeometry();

// Background colour of the spectral graphs at column 0..499 (380..699 nm) and cell row 0..499.
platform::gfx::Color SpectrumColumnColour(int column, int row);

// One column of that background, converted once and shaded per row.
struct SpectrumColumnShade {
  float rgb[3];
  platform::gfx::Color At(int row) const;
};
SpectrumColumnShade SpectrumColumnShadeOf(int column);

}  // namespace gui::gonio
