#pragma once
// RemainWpx (dialog 406): the paint left in the cup(s) typed by hand where no scale is
// connected: the empty cup and the cup with the paint left, for one or for two layers. The
// opener fills core::WeighingJob (weigh_mode, the cup weights, the gross weights in the first
// weighed values); OK writes the entry back, Cancel leaves the job as it was. The face is a
// picture by language with two click areas for OK and Return.

#include <string>

#include "core/data/state/remain_entry_values.h"
#include "core/data/state/weighing_job.h"
#include "core/data/tables/local_text.h"
#include "gui/common/picture_face.h"
#include "platform/ui/dialog.h"

namespace gui::weighing {

inline constexpr int kRemainDialogId = 406;

namespace ids {
inline constexpr int kFirstCup = 2833, kSecondCup = 2834, kFirstTotal = 2835, kSecondTotal = 2836;
}  // namespace ids

// The entry lives in core::RemainEntryValues (index 0 the first or only layer, 1 the second);
// whether there are two layers is the job's weigh_mode.
void OpenRemainEntry(const core::WeighingJobRecord& job, core::RemainEntryRecord& entry);
// A typed weight as it is kept: its leading number to one decimal.
float RemainValue(const std::string& text);
std::string RemainText(float v);  // "%6.1f"
// The cups may weigh as much as their totals, not more; two layers need both second values.
bool RemainEntryValid(const core::RemainEntryRecord& e, bool two_layers);
void WriteRemainEntry(const core::RemainEntryRecord& e, core::WeighingJobRecord& job);
std::string RemainPicture(int language);
// The refusal of an entry whose cups weigh more than their paint; the weighing window says it as
// well, of a weighed cup.
inline constexpr core::LocalText kRemainInvalid{"Cup or Total Remain weight is Invalid. Please check it.",
                                                "カップ重量、または残塗料重量が無効です。再度入力してください。"};

class RemainWpx : public platform::ui::Dialog {
 public:
  explicit RemainWpx(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  const platform::ui::MessageMap* GetMessageMap() const override;
  void OnOK() override;

 private:
  void OnPaint();
  void OnKillFocusEntry(int id);
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void PushTexts();
  static bool TwoLayers() { return core::WeighingJob.weigh_mode == 1; }

  PictureFace picture_;
};

int RunRemainWpx();

}  // namespace gui::weighing
