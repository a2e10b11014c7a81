#pragma once
// CInputID (dialog 147, "ID and Comment"): names a measure-data-set record being stored, or
// edits a stored one. It edits IdDialogRecord in place in the mode IdDialogMode names
// (core/data/state/measured_lists.h); in EDIT four toggles replace the record's spectra or image
// statistics with the current measurement's, or clear them, when OK is pressed.
//
// The panels (gui/readings/identifier_panels.h) show the record, the staged measurement, the
// sample images or maps and the measurement's gloss data.

#include <string>

#include "core/data/records/measure_record_codec.h"
#include "gui/readings/identifier_panels.h"
#include "platform/ui/dialog.h"

namespace gui::readings {

inline constexpr int kInputIdDialogId = 147;
inline constexpr int kInputIdTextId = 1378, kInputIdCommentId = 1001;
inline constexpr int kInputIdBannerId = 1377, kInputIdGraphId = 1379, kInputIdImageId = 1789, kInputIdGlossId = 2086;
inline constexpr int kInputIdMeasureReloadId = 1790, kInputIdImageReloadId = 1791;
inline constexpr int kInputIdMeasureDeleteId = 1794, kInputIdImageDeleteId = 1795;
inline constexpr int kInputIdLamps[4] = {1792, 1793, 1796, 1797};

class CInputID : public platform::ui::Dialog {
 public:
  CInputID();

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  // The toggles: measure re-load, image re-load, measure delete, image delete.
  int toggle(int k) const { return toggles_[k]; }

 private:
  void OnPaint();
  void OnOk();
  void OnIdKillFocus();
  void OnCommentKillFocus();
  void OnMeasureReload();
  void OnImageReload();
  void OnMeasureDelete();
  void OnImageDelete();
  void PaintAll();

  std::string id_, comment_;
  int toggles_[4] = {};
  double staged_spectra_[10][31] = {};
  core::measure_codec::ImageAngle staged_image_{};
  id_panels::PreviewImages previews_;
};

}  // namespace gui::readings
