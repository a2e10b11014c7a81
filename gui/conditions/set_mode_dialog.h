#pragma once
// CSetMode (dialog 131 "Set Mode"): the editor of a target's job condition. It edits the
// program's working job condition through its rules and on OK commits it into the target
// record buffer; storing the buffer is the caller's step. Only the hiding-power value is saved
// at once, when its edit loses the focus.
//
// Two uses: a work's record (the buffer holds the current work's record) and the default
// record of new targets (the configuration dialog's). In the second nothing of the current
// work changes: the damping and hiding-power values are the default record's own.

#include <string>
#include <vector>

#include "core/colour/colour_types.h"
#include "core/data/records/tolerance_record.h"
#include "core/data/spectra.h"
#include "engine/recipe/job_condition.h"
#include "gui/conditions/open.h"
#include "platform/gfx/types.h"
#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

namespace gui::conditions {

inline constexpr int kSetModeDialogId = 131;

// Control ids.
namespace set_mode {
inline constexpr int kTypeButton0 = 1088, kTypeLamp0 = 1096;  // six each
inline constexpr int kRemake = 1104, kAppend = 1105;
inline constexpr int kMethodButton0 = 1108;                 // every second id, five methods; lamp = button + 1
inline constexpr int kBaseClass0 = 1118, kBaseAdd0 = 1126;  // four each, every second id
inline constexpr int kTopClass0 = 1134, kTopAdd0 = 1142;
inline constexpr int kKeepRatioEdit = 1150;
inline constexpr int kCalcInitial = 1151, kWarning = 1154, kSelfLearning = 1156;
inline constexpr int kLaboratory = 1157, kBatch = 1158, kConvertMode = 1162;
inline constexpr int kBaseClear = 1163, kBaseClearAdd = 1165, kTopClear = 1167, kTopClearAdd = 1169;
inline constexpr int kReuse = 1171, kHidingSimulation = 1175;
inline constexpr int kMinDeOptimize = 1178, kHidingPowerOptimize = 1180, kHidingPowerEdit = 1181;
inline constexpr int kDualCondition = 1183;
inline constexpr int kAngleEdit0 = 1725, kPriorityEdit0 = 1730, kDumperEdit = 1731;
inline constexpr int kMaxEdit0 = 1750, kMinEdit0 = 1754;
inline constexpr int kPriorityEdit1 = 1777;  // weights 2..10
inline constexpr int kAngleBar0 = 1993, kPriorityBar0 = 1998, kDumperBar = 2008, kSparkleBar0 = 2009;
inline constexpr int kTurnBar = 1050, kTiltBar = 1051, kZoomBar = 1058, kRowBar = 1499;
inline constexpr int kViewTri = 1052, kViewAb = 1053, kViewLa = 1054, kViewLb = 1055;
inline constexpr int kChartPanel = 2353, kWeightPanel = 2354, kImagePanel = 2360, kSparklePanel = 2364;
inline constexpr int kRowLabel0 = 2355;
inline constexpr int kReset = 2361, kInitialise = 2362, kDumperReset = 2363;
inline constexpr int kSchedule = 2777, kScheduleLamp = 2778;
inline constexpr int kEffective = 2380, kEffectiveLamp = 2379;
}  // namespace set_mode

// One indicator lamp: its id, and the colour it shows (black when its condition does not hold).
struct SetModeLamp {
  int id;
  platform::gfx::Color colour;
};
std::vector<SetModeLamp> SetModeLamps(const engine::JobCondition& jc, int schedule_flag);

// The edit id of priority weight i (0..9).
int PriorityEditId(int i);

class CSetMode : public platform::ui::Dialog {
 public:
  explicit CSetMode(SetModeUse use = SetModeUse::kWork, platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  const engine::JobCondition& Condition() const { return engine::EditedJobCondition(); }
  int FirstVisibleRow() const { return first_row_; }

  void PaintLamps();
  void PaintToleranceChart();
  void PaintWeightPanel();
  void PaintAppearanceImage();
  void PaintSparkleWeights();

 private:
  void OnOK() override;
  void OnPaint();
  void OnRule(int id);
  void OnSwitch(int id);
  void OnView(int id);
  void OnReset();
  void OnInitialise();
  void OnDumperReset();
  void OnEffective();
  void OnSchedule();
  // The member text of numeric edit `id`; null for any other control.
  std::string* NumberText(int id, platform::ui::NumberRange& range);
  void OnKillFocusEdit(int id);
  void OnHScroll(int code, int pos, platform::ui::ScrollBar bar);
  void OnVScroll(int code, int pos, platform::ui::ScrollBar bar);

  void Refresh();  // availability and lamps after a change
  void RefreshAngleRows();
  void ShowWeights();
  void ShowLimits();
  void ApplyView(int preset);
  int GeometryCount() const;

  SetModeUse use_;
  int first_row_ = 0;
  std::string keep_ratio_text_, max_texts_[4], min_texts_[4], angle_texts_[5], priority_texts_[10];
  std::string hiding_text_, dumper_text_, row_labels_[5];
  core::ToleranceRecord tolerance_{};
  core::ColourTriple target_lab_[10]{};
  core::AngleSpectra target_spectra_{};
};

}  // namespace gui::conditions
