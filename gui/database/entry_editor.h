#pragma once
// CDBEdit (dialog 169 "Data Base Edit"): corrects one history step of one stored entry on a
// private working copy (entry_editor_core.h). Its caller reads the entry into the record
// buffers first and writes them back after IDOK (entry_edit_session.h); OK copies the
// working copy into the buffers, Return leaves them as read.

#include <array>
#include <string>

#include "gui/database/entry_editor_core.h"
#include "gui/database/open.h"
#include "platform/ui/dialog.h"

namespace gui::database {

inline constexpr int kEntryEditorDialogId = 169;

namespace edit_id {
inline constexpr int kHeaderEdits[5] = {1327, 1328, 1329, 1330, 1331};
inline constexpr int kHeaderCaptions[5] = {1783, 1784, 1785, 1786, 1787};
inline constexpr int kComment = 1336;
inline constexpr int kHistory = 1745;
inline constexpr int kCoatList = 1600;
inline constexpr int kSelfLearning = 1088, kSelfLearningLamp = 1089;
inline constexpr int kFinalyPass = 1090, kFinalyPassLamp = 1091;
inline constexpr int kDataDelete = 1092, kDataDeleteLamp = 1093;
inline constexpr int kPercent = 1084, kQuantity = 1085;
inline constexpr int kPercentLamp = 1086, kQuantityLamp = 1087;
inline constexpr int kLowerThickness = 1715, kUpperThickness = 1716;
inline constexpr int kGeometryBar = 2129, kImageAngleBar = 2130;
// The appearance, spectral and difference views.
inline constexpr int kAppearancePanel = 1332, kHistogramPanel = 1333, kAnglePanel = 1334, kImagePanel = 1335;
inline constexpr int kFormulaPanel = 1169, kBaseTotalLine = 1175, kTopTotalLine = 1182;
inline constexpr int kHiddenFrames[2] = {1170, 1174};
inline constexpr int kBaseLabel = 1751, kTopLabel = 1752;
inline constexpr int kBaseTotal = 1183, kTopTotal = 1184;
inline constexpr int kDataClear = 1151, kSort = 2549;
inline constexpr int kAuxBase = 2565, kAuxTop = 2566;
inline constexpr int kHeader3 = 2621;
// Measurements, images and the linked dialogs.
inline constexpr int kMeasureTarget = 1742, kMeasureTrial = 1052, kMeasureSubstrate = 1744;
inline constexpr int kCopyFromTrial = 1748, kCopyFromTarget = 1749;
inline constexpr int kTargetImage = 1743, kTrialImage = 1750;
inline constexpr int kTolerance = 1746, kAccuracy = 1747;
inline constexpr int kRowEdits[kEditRows] = {2423, 2424, 2425, 2438, 2439, 2440, 2453, 2454,
                                             2455, 2468, 2469, 2470, 2471, 2472, 2473};
inline constexpr int kPickFirst = 2550, kPickLast = 2564;
inline constexpr int kDeleteFirst = 2504, kDeleteLast = 2518;
}  // namespace edit_id

class CDBEdit : public platform::ui::Dialog {
 public:
  CDBEdit();
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  const EntryEditBuffer& Working() const { return edit_; }

  void OnSave();
  void OnReturn();

 private:
  void OnPaint();
  void PaintStatusIndicators();
  void PaintFormulation();
  void PaintPanels();
  void PaintSpectralAndDifference(bool difference = true);
  void OnHeaderLeave(int id);
  void OnCommentLeave();
  void OnThicknessLeave(int id);
  void OnSelfLearning();
  void OnFinalyPass();
  void OnDataDelete();
  void OnCoatChange();
  void OnPercentMode();
  void OnQuantityMode();
  void OnRowLeave(int id);
  void OnTotalLeave(int id);
  void OnPick(int id);
  void OnDelete(int id);
  void OnDataClear();
  void OnSort();
  void OnAuxBase() { EditAuxMaterials(0); }
  void OnAuxTop() { EditAuxMaterials(1); }
  void EditAuxMaterials(int layer);
  void OnHeader3();
  void OnTarget() { MeasureSide(0); }
  void OnTrial() { MeasureSide(1); }
  void OnSubstrate() { MeasureSide(2); }
  void MeasureSide(int side);
  void OnCopyFromTrial();
  void OnCopyFromTarget();
  void OnTargetImage() { ViewImage(0); }
  void OnTrialImage() { ViewImage(1); }
  void ViewImage(int side);
  void OnTolerance();
  void OnAccuracy();
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void ShowRowAmounts();
  void ShowTotals(const char* format);
  void SortSlotRows();

  EntryEditBuffer edit_;
  std::string header_text_[5];
  std::string caption_[5];
  std::string comment_text_;
  std::string history_text_;
  std::string lower_text_, upper_text_;
  std::string base_total_text_, top_total_text_;
  std::array<std::string, kEditRows> row_text_;
  int geometry_position_ = 0;
  int image_angle_position_ = 0;
};

// The list's and the pop-ups' Data Edit: the editor on the hit (set, entry, step), written
// back on OK. False when nothing was written.
bool EditDatabaseHit(int set_code, int entry, int step);

}  // namespace gui::database
