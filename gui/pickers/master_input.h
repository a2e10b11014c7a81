#pragma once
// CZQMasterInput ("Master Input"): re-measures one colorant of the primary data, named by
// core::MasterPickerArgs (PickedKind the category, PickedNumber the colorant), and stores the
// accepted measurement in the colorant's primary-data files on OK. A colorant whose files
// cannot be read offers neither Measure nor OK, so nothing stale is written back.

#include <string>

#include "core/data/spectra.h"
#include "platform/ui/dialog.h"

namespace gui::pickers {

inline constexpr int kMasterInputDialogId = 381;
inline constexpr int kMasterInputTitleId = 2677, kMasterInputNameId = 1000, kMasterInputMeasureId = 1007;
inline constexpr int kMasterInputPanelId = 2678;

// The spectra the panel shows of a colorant of `category` (0..3), taken from the record
// buffers: its displayed block over the geometries displays draw and the matching bands.
core::AngleSpectra MasterInputPanelSpectra(int category);

class CZQMasterInput : public platform::ui::Dialog {
 public:
  explicit CZQMasterInput(platform::ui::Window parent = {});
  bool OnInitDialog() override;
  void OnOK() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  bool read_ok() const { return read_ok_; }

 protected:
  void OnMeasure();
  void OnPaintPanel();
  void PaintPanel();

 private:
  int category_ = 0, colorant_ = 0;
  bool read_ok_ = false;
  std::string title_, name_;
};

}  // namespace gui::pickers
