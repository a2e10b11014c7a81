#pragma once
// CZQImage3 (dialog 286 "Laser Conforcal Microscope Image"): what the last image measurement
// produced, one page at a time: the measurement's bitmaps and the CIELAB analyses of its Lab
// images (colour entropies and counts by level and by band of rows, level and band means),
// with the shared 3D view for the pages drawn in three dimensions.

#include <optional>

#include "gui/images/open.h"
#include "gui/images/viewer_dialog.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::images::topography {

inline constexpr int kTopographyDialogId = 286;
inline constexpr int kGraphArea = 1798;
inline constexpr int kPageButton0 = 1972;  // 1972..1983 "Image-1" .. "Graph-8"
inline constexpr int kModeLamp0 = 1469;    // 1469..1480
inline constexpr int kLevelBar = 2283;
inline constexpr int kGraphKindCombo = 2362, kIlluminantCombo = 2363, kZoomCombo = 2829;
inline constexpr int kPanXBar = 2857, kPanYBar = 2858;
inline constexpr int kReadImage = 1145;

// The load items the image variation asks for at opening (-1 ends the list).
struct LoadItems {
  int items[5] = {-1, -1, -1, -1, -1};
};
LoadItems Image3ItemsFor(int image_variation);
// The bitmap slot a load item fills, which is also the entry of its path: 0, 1 and every item
// above 7 the first, 2 to 6 theirs; none for 7 (the Lab images) or a negative item.
std::optional<int> Image3SlotFor(int item);
// The number of Lab images of an image variation: 2 for 5 and 7, 3 for 6 and 8, else 0.
int Image3LabImageCount(int image_variation);
// The pages drawn in three dimensions, the only ones that drags, the wheel and the double
// click act on: Graph-1, Graph-2, Graph-5 and Graph-6.
bool Image3PageHasView(int page);
// The back-to-front class (0..7) of the centre-plane view for a view's turn and tilt, and the
// drawing position (0..4) of each of its five layers: the floor, the a* < 0 and a* > 0 halves
// of the plane x = 0, the b* < 0 and b* > 0 halves of the plane y = 0.
int LabPlanesViewClass(double turn_angle, double tilt_angle);
const int (&LabPlanesLayerOrder(int view_class))[5];
// The caption of an image page, empty where the page has none.
const char* Image3PageCaption(int page, int image_variation);

class CZQImage3 : public ViewerDialog {
 public:
  explicit CZQImage3(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void SelectImage3Mode(int mode);
  void PaintImage3ModeLamps();
  void RedrawImage3();
  // op 0 (load) of one item: a bitmap slot (Image3SlotFor), 7 the Lab images and their analysis.
  void LoadImage3Data(int op, int item);
  // The colour statistics of slot 0's image and the height map of slot 3's, over at most the
  // 512 x 384 analysis window, into the shared image statistics.
  void AnalyseConfocalImages();
  const platform::gfx::Image& SlotImage(int slot) const { return slot_images_[slot]; }

  void PaintImage3ImagePage();
  void PaintImage3LabBox();
  void PaintImage3LabPlanes();
  // Mode 9 by the instrument: the bispectral surface (guide instrument), the profiler's map
  // (surface profiler) or the Lab point cloud (any other).
  void PaintImage3InstrumentView();
  void PaintImage3BispectralSurface();
  void PaintImage3ProfilerMap();
  void PaintImage3LabCloud();
  void PaintImage3BandSlices();
  void PaintImage3LevelSlice();
  void PaintImage3MeanPaths();
  void PaintImage3EntropyCurves();

 private:
  void OnPaint();
  void OnPage(int id);
  void OnView(int id);
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnGraphKind();
  void OnIlluminant();
  void OnZoom();
  void OnReadImage() {}
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  void PanScroll(int code, int pos, platform::ui::ScrollBar bar, bool horizontal);

  platform::gfx::Image slot_images_[4];
  int pan_limit_[2] = {};
};

// The magnified window of the instrument views: `points` per axis from `first` (a matrix or
// map index; the pan moves it), drawn `unit` plot units apart.
struct ZoomWindow {
  int unit, points, first_x, first_y;
};
ZoomWindow BispectralWindow(int zoom, int pan_x, int pan_y);
ZoomWindow ProfilerWindow(int zoom, int pan_x, int pan_y);

// The image pages' levels and colours: the bispectral matrix by graph kind (0 log, 1 normal,
// else the value itself; a negative level grey), the Profiler's reflection (0) or height (1).
double BispectralPageLevel(double m, int kind);
platform::gfx::Color BispectralPageColour(double m, int kind);
double ProfilerPageLevel(double value, int kind);
// The height scale of the bispectral surface's linear kinds: 100, or for "Auto Scale Normal"
// the largest element rounded up to the next 10 (at most 100).
float BispectralHeightScale(int graph_kind, const float (&m)[69][69]);

}  // namespace gui::images::topography
