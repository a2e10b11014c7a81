#pragma once
// Base Data Palett (dialog 163): the primary colorants as a grid of predicted mixtures
// (colour chips or CIELAB plots), or the colours of database hits and measured-data lists as
// attribute maps whose items open their entry's detail pop-up.

#include <array>
#include <functional>
#include <map>
#include <memory>

#include "core/data/spectra.h"
#include "gui/colourtools/open.h"
#include "gui/colourtools/palette_items.h"
#include "gui/colourtools/palette_model.h"
#include "platform/ui/dialog.h"

namespace gui::colourtools {

inline constexpr int kColourPaletteDialogId = 163;

namespace palette {
inline constexpr int kArea = 1500;
inline constexpr int kRowBar = 1499;
inline constexpr int kColumnBar = 1494;
inline constexpr int kLamps[5] = {1470, 1471, 1472, 1473, 1474};
inline constexpr int kTypeButtons[5] = {1495, 1496, 1497, 1498, 1501};
inline constexpr int kSizeList = 1731;
inline constexpr int kSizeBar = 2366;
inline constexpr int kCoatList = 1732;
inline constexpr int kOutlineLamp = 2675;
inline constexpr int kOutline = 1502;
inline constexpr int kTri = 1052, kAb = 1053, kLa = 1054, kLb = 1055;
inline constexpr int kTiltBar = 1051;
inline constexpr int kTurnBar = 1050;
inline constexpr int kZoomBar = 1058;
}  // namespace palette

// The predicted mixtures of the grid, kept for the opening: every repaint, view turn and
// scroll step draws from them. Keeping them cannot show stale chips: the key holds the coat
// type, the colorants and the step, and the palette is modal, so the calibration tables and
// the current work's substrate do not change while it is open.
class PaletteMixCache {
 public:
  const core::AngleSpectra& Get(const PaletteCell& cell, int coat, int s);
  std::size_t size() const { return cache_.size(); }

 private:
  std::map<std::array<int, 6>, core::AngleSpectra> cache_;
};

// The painters of the drawing area.
void PaintPaletteChipGrid(platform::ui::Window area, PaletteMixCache& mixes);
void PaintPaletteColourSpacePlots(platform::ui::Window area, PaletteMixCache& mixes);
void PaintPaletteMap(platform::ui::Window area, int map);

class CZQBasePalett : public platform::ui::Dialog {
 public:
  // Opens the detail pop-up of a source entry, parented to the palette; nullptr when none opened.
  using DetailOpener = std::function<std::unique_ptr<DetailPopup>(int source, platform::ui::Window parent)>;

  explicit CZQBasePalett(platform::ui::Window parent = {});
  ~CZQBasePalett() override;

  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void PaintLamps();
  void PaintColourSpacePlots();
  void OnType(int id);
  void OnOutLine();
  void OnSizeChange();
  void OnCoatOrAngleChange();
  void OnSizeChangeId(int) { OnSizeChange(); }
  void OnCoatOrAngleChangeId(int) { OnCoatOrAngleChange(); }
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnViewTri();
  void OnViewAB();
  void OnViewLA();
  void OnViewLB();
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);
  void OnDestroy();

  void set_detail_opener(DetailOpener opener) { open_detail_ = std::move(opener); }
  // The entries of the map modes; by default the source of the mode.
  void set_source(std::unique_ptr<PaletteSource> source) { source_ = std::move(source); }
  DetailPopupList& popups() { return popups_; }
  const PaletteMixCache& mixes() const { return mixes_; }

 private:
  void SetUpGridBars();
  void SetPanPages();
  void Preset(double tilt, double turn, int turn_bar, int tilt_bar);
  void CloseDetailPopups() { popups_.Clear(); }

  DetailPopupList popups_;
  PaletteMixCache mixes_;
  DetailOpener open_detail_;
  std::unique_ptr<PaletteSource> source_;
  int saved_reference_correction_ = -1;
};

}  // namespace gui::colourtools
