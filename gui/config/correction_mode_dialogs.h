#pragma once
// CCorrectionModeRDM (dialog 333) and CCorrectionModeRDM2 (dialog 348), both "Correction
// Mode": how the next correction of the current work treats the effect pigments. The
// dialogs are one explanation picture with lamps; the user clicks areas of the picture (the
// push buttons are hidden, Enter and Esc still press OK and Return). OK writes the choice
// into the current work's job data; Return writes nothing.

#include <string>

#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::config {

inline constexpr int kCorrectionModeDialogId = 333;
inline constexpr int kCorrectionMode2DialogId = 348;

namespace corr {
inline constexpr int kModeLamp0 = 1470;  // .. 1473, in mode order
inline constexpr int kAutoLamp = 1474;
inline constexpr int kVariantLamp0 = 1475;  // 1476
inline constexpr int kPicture = 2219;
inline constexpr int kAllCorrection = 1007;
inline constexpr int kEffectRatioFix = 1008;
inline constexpr int kEffectVolumeFix = 1009;
inline constexpr int kEffectValueFix = 1011;
inline constexpr int kAutoMode = 1012;
inline constexpr int kVariant0 = 1013;
inline constexpr int kVariant1 = 1014;
}  // namespace corr

// CorrectionMode values.
inline constexpr int kAllCorrectionMode = 0;
inline constexpr int kEffectRatioFixMode = 1;
inline constexpr int kEffectVolumeFixMode = 2;
inline constexpr int kEffectValueFixMode = 3;

// The explanation picture of a dialog (1 or 2) for a language code.
std::string CorrectionModePicturePath(int dialog, int language);

class CorrectionModeDialog : public platform::ui::Dialog {
 public:
  bool OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnMode(int id);
  void OnAutoMode();
  void OnVariant(int id);

  int mode() const { return mode_; }
  int auto_flag() const { return auto_flag_; }
  int variant() const { return variant_; }
  bool picture_drawn() const { return picture_drawn_ != 0; }

 protected:
  CorrectionModeDialog(const platform::ui::DialogTemplate& tmpl, bool second, platform::ui::Window parent);

 private:
  void FillLamps();

  bool second_;
  int mode_ = 0;
  int auto_flag_ = 0;
  int variant_ = 0;
  int picture_drawn_ = 0;
  platform::gfx::Image picture_;
};

class CCorrectionModeRDM : public CorrectionModeDialog {
 public:
  explicit CCorrectionModeRDM(platform::ui::Window parent = {});
};

class CCorrectionModeRDM2 : public CorrectionModeDialog {
 public:
  explicit CCorrectionModeRDM2(platform::ui::Window parent = {});
};

}  // namespace gui::config
