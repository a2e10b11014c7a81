#pragma once
// The weighing edition's remaining-paint entry: the gross weights of the one or two cups
// left after a batch, with their empty weights, typed in RemainWpx (dialog 406); what is left
// becomes the shown step's coat quantities, marked "remaining paint entered". On the
// candidate view the candidate becomes the first batch first.

#include <string_view>

#include "platform/ui/dialog.h"

namespace app {

inline constexpr int kRemainWpxId = 406;
namespace remain_ids {
inline constexpr int kCup1 = 1001, kGross1 = 1002, kCup2 = 1003, kGross2 = 1004;
}  // namespace remain_ids

struct WpxRemainEntry {
  int cups = 1;  // 1 single coat, 2 first and second coat
  float cup[2] = {};
  double gross[2] = {};
};

// Whether the shown formula of `work` (the candidate on the candidate view) is layered; a
// three-coat slot formula (109) always is here.
bool WpxRemainLayered(int work);
// "Cup or Total Remain weight is Invalid. Please check it." (Japanese for language 5) when a
// cup weighs more than its gross weight or, with two cups, the second cup or gross weight is 0;
// empty when the entry holds.
std::string_view WpxRemainRefusal(const WpxRemainEntry& e, int language);
// The shown step of `work` takes what is left in the cups.
void WpxTakeRemainingPaint(int work, const WpxRemainEntry& e);

class RemainWpx : public platform::ui::Dialog {
 public:
  explicit RemainWpx(WpxRemainEntry& entry, platform::ui::Window parent = {});
  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;

 private:
  WpxRemainEntry& entry_;
  WpxRemainEntry typed_;
};

}  // namespace app
