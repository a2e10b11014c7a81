#pragma once
// The settings window of the CM-3600d (and the CM36-dG) that the measurement windows open from
// their "Setting" button: measuring conditions, the calibration sequence, the upload of
// white-calibration data, the white tile's number and the instrument's conditions, with a
// log of what happened. The CM-3600d speaks through the colour-sensor library.

#include <filesystem>
#include <string>

#include "platform/ui/dialog.h"

namespace gui::instruments {

inline constexpr int kCm3600dDialogId = 104;
inline constexpr int kCm3600dLog = 1000;
inline constexpr int kCm3600dWhiteTileEdit = 1002;
inline constexpr int kCm3600dSetCondition = 1007;
inline constexpr int kCm3600dCalibration = 1008;
inline constexpr int kCm3600dUpload = 1009;
inline constexpr int kCm3600dSetWhiteTile = 1011;
inline constexpr int kCm3600dGetCondition = 1012;
inline constexpr int kCm3600dAveragingCombo = 1600;
inline constexpr int kCm3600dSpecularCombo = 1601;
inline constexpr int kCm3600dLensCombo = 1602;
inline constexpr int kCm3600dUvCombo = 1603;
inline constexpr int kCm3600dModeCombo = 1604;

// The settings file and the white-calibration folder, anchored to the data folder (the
// current folder when none is set) rather than to whatever folder the program started in.
std::filesystem::path Cm3600dSetupFile();
std::filesystem::path Cm3600dWhiteCalibrationFolder();

class CM3600d_Dialog : public platform::ui::Dialog {
 public:
  explicit CM3600d_Dialog(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnSetCondition();
  void OnCalibration();
  void OnUploadWhiteCalibration();
  void OnSetWhiteTileId();
  void OnGetCondition();
  void OnAveragingChange();
  void OnSpecularChange();
  void OnLensChange();
  void OnUvChange();
  void OnModeChange();

  // The library's answer in the log: the status code, or the text for an error code.
  void ShowAnswer(const std::string& answer);

  std::string Averaging = "01";
  std::string Specular = "0";
  std::string Lens = "0";
  std::string Uv = "U100";
  std::string MeasurementMode = "0";
  std::string Log;
  std::string Command;
  std::string Answer;
  int WhiteTileId = 0;
  int CalibrationStep = 0;
  int WhiteGapFlag = 0;

 private:
  bool Cm36dg() const;
  // Sends Command; the result, with Answer holding the reply (at most `capacity` characters).
  int Send(const std::string& command, int capacity);
  void ReadSetupData();
  void SaveSetupData();
  void ShowSdkConditions();
  void CalibrateSdk();
  void CheckWhiteCalibrationGap(char component, const std::string& stored);
  void Refresh();
};

}  // namespace gui::instruments
