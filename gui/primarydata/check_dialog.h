#pragma once
// CZQBaseCheck (dialog 141 "Primary Data Check"): one colorant's primary data and what the
// optics engine computes from it, as one of fifteen graphs. The opener sets CheckKind,
// CheckNumber and CheckSolidMode and reads CheckNumber back: the colorant shown last.

#include "gui/appearance/view_host.h"
#include "gui/primarydata/check_core.h"
#include "gui/primarydata/check_geometry_curves.h"
#include "gui/primarydata/check_image_surfaces.h"
#include "gui/primarydata/check_panels.h"
#include "gui/primarydata/check_particle_images.h"
#include "platform/ui/dialog.h"

namespace gui::primarydata {

inline constexpr int kCheckDialogId = 141;

namespace check_id {
inline constexpr int kCanvas = 1316;
// "Graph 1" .. "Graph 15" and the lamps beside them, in button order.
inline constexpr int kGraphButtons[15] = {1317, 1318, 1323, 1324, 1328, 1329, 1332, 1336,
                                          1338, 1347, 1349, 1358, 1351, 1353, 1361};
inline constexpr int kGraphLamps[15] = {1319, 1320, 1325, 1326, 1330, 1331, 1333, 1337,
                                        1339, 1348, 1350, 1360, 1352, 1354, 1359};
inline constexpr int kUpScale = 1321, kDownScale = 1322, kNeutral = 1327;
// Partner rows Metallic, Pearlescent, Absorption: "UC", "DC", lamp.
inline constexpr int kPartnerUp[3] = {1334, 1340, 1345}, kPartnerDown[3] = {1335, 1341, 1346};
inline constexpr int kCategoryLamps[3] = {1342, 1343, 1344};
inline constexpr int kRatioDown = 1355, kRatioUp = 1356, kRatioReset = 1357;
inline constexpr int kAngleBar = 2129, kImageBar = 2215;
inline constexpr int kBp = 2350, kPrevious = 1362, kNext = 1363;
inline constexpr int kSelectorFirst = 2373, kSelectorLampFirst = 1364;
inline constexpr int kDetail = 1373;
// The 3-D graphs' view: presets "TRI", "AB", "LA", "LB", and the turn, tilt and magnification bars.
inline constexpr int kViewTri = 1052, kViewAb = 1053, kViewLa = 1054, kViewLb = 1055;
inline constexpr int kViewH = 1050, kViewV = 1051, kMagnify = 1058;
}  // namespace check_id

class CZQBaseCheck : public platform::ui::Dialog {
 public:
  CZQBaseCheck();
  ~CZQBaseCheck() override;
  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  // The paint dispatch: the painter of CheckKind and CheckGraphNumber on the canvas.
  void PaintGraph();
  const CheckReflectanceCache& ReflectanceCache() const { return reflectance_; }
  const CheckCurvesCache& CurvesCache() const { return curves_; }
  const CheckSurfaceCache& SurfaceCache() const { return surfaces_; }
  const CheckParticleCache& ParticleCache() const { return particles_; }
  // A view preset (0 "TRI" .. 3 "LB"): distance 2000, offsets -150, the preset's angles and
  // bars, scales 0.6; redraws a shown 3-D graph.
  void Preset(int button);

 private:
  void OnPaint();
  void PaintAll();
  void PaintPainter(CheckPainter painter);
  void PaintLamps();
  void OnButton(int id);
  void OnGraphButton(int id);
  void OnScale(int id);
  void OnPartner(int id);
  void OnRatio(int id);
  void OnSelector(int id);
  void OnBp();
  void OnStep(int id);
  void OnDetail();
  void ClearGrids();
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  std::intptr_t OnRedrawRequest(std::uintptr_t wparam, std::intptr_t lparam);
  // The 3-D graphs (graph numbers 6 and 13) and their view.
  bool Shows3d() const;
  bool OverGraph(platform::ui::Point pt) const;
  void Redraw3d();
  void OnViewPreset(int id);
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnRButtonDown(unsigned flags, platform::ui::Point pt);
  void OnRButtonUp(unsigned flags, platform::ui::Point pt);
  void OnMouseMove(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  bool OnMouseWheel(unsigned flags, short delta, platform::ui::Point pt);
  bool OnCopyData(platform::ui::Window from, const platform::ui::CopyData& data);
  void OnDestroy();

  CheckReflectanceCache reflectance_;
  CheckConstantCache constants_;
  CheckMixtureCache mixtures_;
  CheckCurvesCache curves_;
  CheckSurfaceCache surfaces_;
  CheckParticleCache particles_;
  appearance::ViewHost view_;
  int last_angle_ = 0, last_image_ = 0;
  // The reference correction as the opener had it; predictions elsewhere keep it.
  int saved_correction_ = -1;
};

// Runs the check for the colorant the opener put in CheckKind / CheckNumber. The reference
// correction the check turns off is restored when the window goes.
int RunPrimaryDataCheck();

}  // namespace gui::primarydata
