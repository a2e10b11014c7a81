#pragma once
// CPassWordCheck (dialog 162 "Pass Word Check"): the password prompt the main windows show
// before the primary-data editor and the configuration dialog when the settings ask for it.
// It ends with IDOK only when the typed text matches the configuration password; a wrong
// text says so and leaves the prompt open until the right text or Cancel.

#include <string>

#include "platform/ui/data_exchange.h"
#include "platform/ui/dialog.h"

namespace gui {

inline constexpr int kPassWordDialogId = 162;
inline constexpr int kPassWordEditId = 1000;
// The settings field holds at most 31 bytes of password and its NUL.
inline constexpr std::size_t kPassWordMaxBytes = 31;

class CPassWordCheck : public platform::ui::Dialog {
 public:
  explicit CPassWordCheck(platform::ui::Window parent = {});
  ~CPassWordCheck() override;

  void DoDataExchange(platform::ui::DataExchange& dx) override;
  void OnOK() override;
  void OnKillFocusPassword();
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  std::string password_;  // edit 1000
};

}  // namespace gui
