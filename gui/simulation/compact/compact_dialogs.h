#pragma once
// The compact simulation and formula-edit dialogs: CZQSimulateByk (379), opened by the
// command-file and tablet windows and the tablet database dialog, and the weighing edition's
// CZQSimulateWpx (344). The caller sets CurrentWork, CurrentHistoryStep (-1 none),
// CurrentOutput and core::SimulationEditMode (and in FORMULA EDIT the shown spectra in
// core::CompactSimulation.FormulaEditSpectra); on IDOK the edited formula is in the trial
// or the output, and the caller predicts and saves it.

#include <array>
#include <string>

#include "gui/common/picture_face.h"
#include "gui/simulation/compact/compact_simulation_core.h"
#include "gui/simulation/open.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::simulation {

inline constexpr int kCompactTabletDialogId = 379;
inline constexpr int kCompactWeighingDialogId = 344;

namespace compact {
inline constexpr int kGraphFrame = 1045, kImageFrame = 1046, kFormulaFrame = 1047, kModeFrame = 1073,
                     kValueFrame = 1075, kBitmapFrame = 2219;
inline constexpr int kReset = 1040, kWhiteBlack = 1049, kAutoCorrection = 1051;
inline constexpr int kPercentMode = 1066, kQuantityMode = 1067;
inline constexpr int kSlots = core::kCompactSlots;
// Per slot: the amount edit, its scroll bar and the colorant button.
inline constexpr int kEdit[kSlots] = {2289, 2290, 2291, 2292, 2293, 2294, 2295, 2296, 2297, 2298,
                                      2299, 2300, 2301, 2302, 2303, 1072, 2304, 2305, 2306};
inline constexpr int kBar[kSlots] = {2310, 2311, 2312, 2313, 2314, 2315, 2316, 2317, 2318, 2319,
                                     2320, 2321, 2322, 2323, 2324, 2325, 2326, 2327, 2328};
inline constexpr int kButton[kSlots] = {2331, 2332, 2333, 2334, 2335, 2336, 2337, 2338, 2339, 2340,
                                        2341, 2342, 2343, 2344, 2345, 1730, 1731, 1732, 1733};
// The tablet dialog's hidden second edit and scroll bar of each slot.
inline constexpr int kHiddenEdit[kSlots] = {2307, 2308, 2309, 2330, 2346, 2347, 2353, 2355, 2357, 2359,
                                            2361, 2363, 2365, 2367, 2369, 1074, 2373, 2371, 2376};
inline constexpr int kHiddenBar[kSlots] = {2348, 2329, 2349, 2350, 2351, 2352, 2354, 2356, 2358, 2360,
                                           2362, 2364, 2366, 2368, 2370, 2375, 2374, 2372, 2377};
// The weighing dialog's shader area (no button of its own).
inline constexpr int kShaderCommand = 1080;
}  // namespace compact

// Shared by both dialogs: the slot controls and the refresh of the edited formula.
class CompactSimulationDialog : public platform::ui::Dialog {
 public:
  CompactSimulationDialog(const platform::ui::DialogTemplate& t, const CompactPolicy& policy,
                          platform::ui::Window parent);
  CompactSimulationCore& core() { return core_; }

  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnKillFocusAmount(int id);
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnContextMenu(platform::ui::Window wnd, platform::ui::Point pt);
  void OnColorantButton(int id);

  void RefreshAmountTexts();
  void RefreshAmountControls();

 protected:
  // After an amount change: the graphs and panels that follow the prediction.
  virtual void RefreshAfterChange() = 0;
  // After a pick or a deletion: the same with the formula list.
  virtual void RefreshAfterColorants() = 0;
  virtual int PickColorant() = 0;  // IDOK when core::MasterPickerArgs holds a pick
  void PaintFrame(int id, void (*paint)(platform::gfx::Canvas&, platform::gfx::Size, void*), void* context);
  void DrawFlakeRows(int frame, bool weighing);
  void DrawFormulaList();
  void DrawAngleDifferenceGraph();

  CompactSimulationCore core_;
  std::array<std::string, core::kCompactSlots> texts_;
  std::array<std::string, core::kCompactSlots> hidden_texts_;  // of the hidden second edits
};

class CZQSimulateByk : public CompactSimulationDialog {
 public:
  explicit CZQSimulateByk(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnReset();
  void OnModeToggle();
  void OnAutoCorrection();
  void OnTimer(std::uintptr_t id);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);
  void OnDrawItem(int id, platform::ui::DrawItemStruct& item);
  platform::gfx::Brush OnCtlColor(platform::gfx::Canvas& dc, platform::ui::Window wnd, int ctl_color);

  void PaintAll();
  void DrawDifferenceGraph();
  void DrawFlakeImagePanels();
  void DrawAmountBars();
  void DrawModeTitle();
  void DrawCorrectionProgress();

 protected:
  void RefreshAfterChange() override;
  void RefreshAfterColorants() override;
  int PickColorant() override;

 private:
  void EnableButtons(bool enable);
  void SetLanguageTexts();
};

class CZQSimulateWpx : public CompactSimulationDialog {
 public:
  explicit CZQSimulateWpx(platform::ui::Window parent = {});
  ~CZQSimulateWpx() override;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnReset();
  void OnModeToggle();
  void OnDataClear();
  void OnTimer(std::uintptr_t id);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnLButtonDblClk(unsigned flags, platform::ui::Point pt);

  void PaintAll();
  void DrawImageArea();
  void DrawModeTitle();
  void LaunchShaderView();

 protected:
  void RefreshAfterChange() override;
  void RefreshAfterColorants() override;
  int PickColorant() override;

 private:
  gui::PictureFace title_;  // the installed title picture, by its path on this machine
  bool renderer_ = false;   // prepared at opening for the appearance picture, released at the end
};

// The title picture of the weighing edition's dialog by edition and language; empty for none.
std::string CompactTitlePath(int edition, int language);

}  // namespace gui::simulation
