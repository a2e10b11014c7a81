#pragma once
// Update (dialog 396 "Network"): the credentials under which the weighing edition exchanges
// data with its update server, and the start of the updater to upload the private database
// set or to fetch an update. The password is kept sealed in the settings; the updater gets
// the credentials on its standard input.

#include <string>

#include "platform/ui/dialog.h"

namespace gui::config {

inline constexpr int kNetworkDialogId = 396;

namespace net {
inline constexpr int kCustomerIdLabel = 2795;
inline constexpr int kGroupIdLabel = 2796;
inline constexpr int kPasswordLabel = 2797;
inline constexpr int kCustomerNameLabel = 2802;
inline constexpr int kCustomerIdEdit = 2798;
inline constexpr int kGroupIdEdit = 2799;
inline constexpr int kPasswordEdit = 2800;
inline constexpr int kCustomerNameEdit = 2801;
inline constexpr int kUpload = 3;
inline constexpr int kUpdate = 4;
}  // namespace net

// The only accepted length of the network password.
inline constexpr std::size_t kNetworkPasswordLength = 30;

class Update : public platform::ui::Dialog {
 public:
  explicit Update(platform::ui::Window parent = {});
  ~Update() override;

  bool OnInitDialog() override;
  void OnOK() override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnKillFocusText();
  void OnKillFocusPassword();
  void OnUpload();
  void OnUpdate();

  // The live copies the updater is started with.
  const std::string& live_customer_id() const { return customer_id_; }
  const std::string& live_group_id() const { return group_id_; }
  const std::string& live_password() const { return password_; }

 private:
  void ReadTexts();
  void Launch(char mode);

  std::string customer_id_, group_id_, password_, customer_name_;
};

}  // namespace gui::config
