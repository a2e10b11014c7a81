#pragma once
// HRWDialog06 (dialog 359): the touch edition's data-management page. Seven drawn buttons
// start the updater (online, offline), the user-data upload, the backup, restore and
// deletion of the private formula set and the MZ-R import; two edits keep the upload
// log-in (Japan area only). The actions are database/maintenance's; the page asks for the
// folders and confirmations and draws the update date with its 30-day warning.

#include <ctime>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/editions/touch/touch_page.h"

namespace app::touch {

inline constexpr int kScreen6DialogId = 359;
namespace screen6 {
inline constexpr int kUserCode = 1000;
inline constexpr int kPassword = 1002;
}  // namespace screen6

// The paint-type code of a paint line towards the update server and in backup names, and
// whether its server is WQB. A row of the paint-series table wins, even with an empty code;
// else the data folder's last component is compared with the paint lines' bare names. An
// empty code: unsupported.
struct PaintTypeCode {
  std::string code;
  bool wqb = false;
};
// A row of the paint-series table: its first field (the code) and second (the server).
struct PaintSeriesRow {
  std::string_view code, server;
};
PaintTypeCode TouchPaintTypeCode(std::string_view data_folder, std::optional<PaintSeriesRow> row = std::nullopt);
// The code of the running paint line (core::PaintType) from its paint-series row, else from
// core::DataFolder.
PaintTypeCode RunningPaintTypeCode();

// The update date parts of the version file's first line: characters 1-4, 5-6 and 7-8
// (shorter or empty for a shorter text).
struct UpdateDateParts {
  std::string year, month, day;
};
UpdateDateParts SplitUpdateDate(std::string_view text);
// The update date as the page shows it in the current language ("%s/%s/%s", Japanese with
// its year, month and day signs); nothing at all for an empty date text.
std::string UpdateDateLine(std::string_view text);
// Whether the 30-day warning shows: an empty date always; otherwise never while the update
// message is switched off (1); a year outside 2000..2100 or an invalid day, or more than 30
// days since that day's midnight (local time), shows it.
bool IsUpdateOverdue(std::string_view date_text, int update_message, std::time_t now);

class HRWDialog06 : public TouchPage {
 public:
  explicit HRWDialog06(platform::ui::Window parent = {});
  bool OnInitDialog() override;
  void OnOK() override {}
  const platform::ui::MessageMap* GetMessageMap() const override;

  void OnPaint();
  void PaintScreen();
  void OnShowWindow(bool show, unsigned status);
  void OnKillFocusUserCode();
  void OnKillFocusPassword();
  void OnLButtonUp(unsigned flags, platform::ui::Point pt);
  void OnOnlineUpdate();
  void OnOfflineUpdate();

  void StartDataUpdate(bool local);
  void StartUserDataUpload();
  void BackupUserData();
  void RestoreUserData();
  void ImportMZRData();
  void InitializeUserData();

  using TouchPage::Hits;
  const std::string& UpdateDate() const { return update_date_; }
  // The UPDATE MESSAGE choice as the configuration page holds it, saved or not; without a
  // source the stored choice is read.
  void SetUpdateMessageChoice(std::function<int()> choice) { update_message_ = std::move(choice); }
  bool OverdueWarningDrawn() const { return warning_drawn_; }

 private:
  std::string update_date_;
  std::function<int()> update_message_;
  bool warning_drawn_ = false;
};

}  // namespace app::touch
