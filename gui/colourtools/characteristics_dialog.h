#pragma once
// Charactor (dialog 402): the colour characteristics of many colours side by side, the
// primary data's panels, database hits or measured records, on a 2-D chart of six graph
// types; a click on a swatch opens the colour's detail pop-up, from which it can be picked.

#include <functional>
#include <memory>

#include "core/data/state/characteristic_state.h"
#include "gui/colourtools/characteristic_items.h"
#include "gui/colourtools/detail_popups.h"
#include "gui/colourtools/open.h"
#include "platform/ui/dialog.h"

namespace gui::colourtools {

inline constexpr int kCharacteristicsDialogId = 402;

namespace charactor {
inline constexpr int kChart = 2824;
inline constexpr int kXBar = 1291, kYBar = 1993, kZoomBar = 1292;
inline constexpr int kGraphType = 1600, kLadderAxis = 1601;
inline constexpr int kTwoDimension = 2825, kLadder = 2826, kCompare = 2830, kDeselect = 2845;
inline constexpr int kViewLamps[3] = {2827, 2828, 2844};
inline constexpr int kCategoryButtons[4] = {2829, 2831, 2832, 2833};
inline constexpr int kCategoryLamps[4] = {2808, 2809, 2810, 2811};
inline constexpr int kVariantButtons[2] = {2834, 2835};
inline constexpr int kVariantLamps[2] = {2812, 2813};
inline constexpr int kOutline = 2836, kOutlineLamp = 2814;
inline constexpr int kNameLabel = 2842, kNameLabelLamp = 2820;
inline constexpr int kHueButtons[6] = {2837, 2838, 2839, 2840, 2841, 2843};
inline constexpr int kHueLamps[6] = {2815, 2816, 2817, 2818, 2819, 2821};
inline constexpr int kBackgroundButtons[3] = {2847, 2848, 2849};
inline constexpr int kBackgroundLamps[3] = {2822, 2823, 2846};
}  // namespace charactor

// The 2-D chart: the value of a graph type's axes for an item, and its logical position.
bool CharacteristicChartPosition(const core::CharacteristicItem& item, int& x, int& y);
// Whether the filters of the chart let an item through (its index tells the primary layout).
bool CharacteristicChartShows(int index, const core::CharacteristicItem& item);
void PaintCharacteristicChart(platform::ui::Window chart);

class CharactorMrt : public platform::ui::Dialog {
 public:
  using DetailOpener = std::function<std::unique_ptr<DetailPopup>(int item, platform::ui::Window parent)>;

  explicit CharactorMrt(platform::ui::Window parent = {});
  ~CharactorMrt() override;

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void PaintLamps();
  void PaintView();
  void UpdateScrollBars();
  void CentreOnFocus();
  void OnTwoDimension();
  void OnLadder();
  void OnCompare();
  void OnGraphType(int);
  void OnLadderAxis(int);
  void OnCategory(int id);
  void OnVariant(int id);
  void OnOutline();
  void OnNameLabel();
  void OnHue(int id);
  void OnBackground(int id);
  void OnDeselect();
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnLButtonDown(unsigned flags, platform::ui::Point pt);
  void OnDestroy();  // hands the pick's number to the pickers
  bool IsItemPoppedUp(int item) { return popups_.IsOpen(item); }

  void set_detail_opener(DetailOpener opener) { open_detail_ = std::move(opener); }
  DetailPopupList& popups() { return popups_; }

 private:
  void Repaint();
  void ClearHits();
  void FillSlot(core::DetailPopupSlot& slot, int item);

  DetailPopupList popups_;
  DetailOpener open_detail_;
};

}  // namespace gui::colourtools
