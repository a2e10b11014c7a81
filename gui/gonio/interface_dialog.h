#pragma once
// CInterface (dialog 230 "Interface Control"): a test panel for the GP-IB link to the
// goniometer, opened from the maintenance dialog's hidden "GPIB Check". It initialises the
// board, sends a text to the instrument and receives one, triggers it ("Get") and polls its
// status byte ("Poling"), and reports each board return code as a Japanese message line.
// The test state outlives the dialog; "Exit" also closes the GP-IB link. Without a bound
// board every operation is refused with a message and nothing is reported as done.

#include <string>

#include "platform/ui/dialog.h"

namespace gui::gonio {

inline constexpr int kInterfaceDialogId = 230;

namespace ic {
inline constexpr int kHelp = 1000, kMachineAddress = 1001, kOwnAddress = 1002, kInitialize = 1003;
inline constexpr int kPoll = 1004, kGet = 1005, kExit = 1006, kSend = 1007, kReceive = 1008;
inline constexpr int kSendDelete = 1009, kReceiveDelete = 1010, kMessage = 1011, kSendText = 1012;
inline constexpr int kReceivedText = 1013, kDelimiter = 1014;
}  // namespace ic

// The message line is core::GpibMessage.

class CInterface : public platform::ui::Dialog {
 public:
  explicit CInterface(platform::ui::Window parent = {});

  bool OnInitDialog() override;
  void DoDataExchange(platform::ui::DataExchange& dx) override;
  bool PreTranslateMessage(platform::ui::Msg& msg) override;
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnInitialize();
  void OnSend();
  void OnReceive();
  void OnGet();
  void OnPoll();
  void OnSendDelete();
  void OnReceiveDelete();
  void OnMachineAddressChange();
  void OnDelimiterChange();
  void OnExit();
  void OnHelp() {}

 private:
  int MachineAddressFromCombo();
  // Shows the message line and refreshes the controls.
  void ShowMessage();
  // The progress line shown at once, before the board blocks.
  void ShowProgress(const char* text);
  // False (after saying why) when no board is bound or the goniometer is busy.
  template <class F>
  bool RunOnBoard(F operation);

  std::string machine_text_, message_, send_text_, received_text_;
  int own_address_field_ = 0;
  int delimiter_index_ = -1;
};

int RunInterfaceDialog();

}  // namespace gui::gonio
