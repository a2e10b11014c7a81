#pragma once
// DetailInfoMrt (dialog 403): the small pop-up of one colour of the colorant-characteristics
// chart, opened at the cursor. It shows the two flake pictures and the figures of its pop-up
// slot; "OK" picks the colour, "Select" adds it to the compare list (at most five), "Cansel"
// frees the slot.

#include "gui/colourtools/characteristics_dialog.h"
#include "platform/ui/dialog.h"

namespace gui::colourtools {

inline constexpr int kCharacteristicDetailDialogId = 403;
namespace charactor_detail {
inline constexpr int kFlakeFrame = 2131, kValueFrame = 2132, kSelect = 1007;
}  // namespace charactor_detail

class DetailInfoMrt : public platform::ui::Dialog, public DetailPopup {
 public:
  // The chart has filled a free slot for `item` just before.
  DetailInfoMrt(int item, platform::ui::Window parent);
  ~DetailInfoMrt() override;

  int ItemIndex() const override { return item_; }

  const platform::ui::MessageMap* GetMessageMap() const override;
  void OnOK() override;
  void OnCancel() override;
  void OnSelect();

 private:
  // Frees the pop-up's entry; true while the window still exists.
  bool ReleasePopupEntry();
  void OnPaint();
  void PaintFlakes();
  void PaintValues();

  int item_ = -1;
  int slot_ = -1;  // the pop-up slot it was opened for, found once; -1 none
};

// The flop factor the pop-up and the compare list show: 0 when IV + SV is 0.
float CharacteristicFlopFactor(float iv, float sv);

}  // namespace gui::colourtools
