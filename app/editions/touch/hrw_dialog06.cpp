#include "app/editions/touch/hrw_dialog06.h"

#include <array>
#include <cstdlib>
#include <optional>

#include "app/editions/touch/hrw_dialog07.h"
#include "core/data/display_names.h"
#include "core/data/global_objects.h"
#include "core/data/records/operation_log.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/settings_passwords.h"
#include "core/data/tables/language_table.h"
#include "core/data/touch_state.h"
#include "database/maintenance/mzr_import.h"
#include "database/maintenance/touch_data_management.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace app::touch {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace prompt = platform::prompt;
using platform::text::Format;

namespace {

// The commands the page's buttons press.
enum Button { kOnline = 3901, kOffline, kUpload, kBackup, kRestore, kImport, kDeleteAll };

constexpr std::array<gui::ClickArea, 7> kHits = {{{{350, 110, 750, 157}, kOnline},
                                                  {{350, 238, 750, 286}, kOffline},
                                                  {{350, 365, 750, 412}, kUpload},
                                                  {{822, 110, 1220, 157}, kBackup},
                                                  {{822, 238, 1220, 286}, kRestore},
                                                  {{822, 365, 1220, 412}, kImport},
                                                  {{822, 493, 1220, 541}, kDeleteAll}}};

// The edits of the template stand at 76,183 and 76,213 dialog units, 2 by 2.5 pixels each.
const std::array<ui::ControlTemplate, 3> kControls = {{
    CanvasControl(),
    {screen6::kUserCode, ui::ControlKind::kEdit, "", 152, 457, 138, 25,
     ui::WS_VISIBLE | ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
    {screen6::kPassword, ui::ControlKind::kEdit, "", 152, 532, 138, 25,
     ui::WS_VISIBLE | ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL | ui::ES_PASSWORD},
}};
const ui::DialogTemplate kTemplate{
    kScreen6DialogId, "",  kScreenWidth, kScreenHeight - kPageTop, "メイリオ", 10, ui::WS_CHILD | ui::DS_CONTROL,
    kControls,        true};

struct PaintLineCode {
  const char* code;
  bool wqb;
};
constexpr PaintLineCode kCodes[core::kPaintLines] = {{"KST", false}, {"ORL", false}, {"ORX", false},
                                                     {"WB", false},  {"PLV", true},  {"SLT", true},
                                                     {"AQW", true},  {"MRL", false}, {"NVR", false}};

bool Yes(std::string_view text) {
  return TouchMessage(text, prompt::MB_YESNO | prompt::MB_ICONQUESTION | prompt::MB_DEFBUTTON2) == prompt::IDYES;
}

std::optional<std::string> PickFolder(std::string_view title, std::string_view start) {
  return prompt::PickFolder(prompt::FolderRequest{std::string(title), std::string(start)});
}

}  // namespace

PaintTypeCode TouchPaintTypeCode(std::string_view data_folder, std::optional<PaintSeriesRow> row) {
  if (row) return {std::string(row->code), row->server == "WQB"};
  const std::size_t slash = data_folder.rfind('\\');
  const std::string_view last = slash == std::string_view::npos ? data_folder : data_folder.substr(slash + 1);
  for (int p = 0; p < core::kPaintLines; ++p)
    if (last == PaintLineBareName(p)) return {kCodes[p].code, kCodes[p].wqb};
  return {};
}

PaintTypeCode RunningPaintTypeCode() {
  const auto row = static_cast<std::size_t>(core::PaintType);
  const core::StringList& codes = core::PaintSeriesList[0];
  const core::StringList& servers = core::PaintSeriesList[1];
  if (core::PaintType >= 0 && row < codes.size())
    return TouchPaintTypeCode(core::DataFolder,
                              PaintSeriesRow{codes[row], row < servers.size() ? std::string_view(servers[row]) : ""});
  return TouchPaintTypeCode(core::DataFolder);
}

UpdateDateParts SplitUpdateDate(std::string_view text) {
  const auto part = [&](std::size_t from, std::size_t length) {
    return from < text.size() ? std::string(text.substr(from, length)) : std::string();
  };
  return {part(0, 4), part(4, 2), part(6, 2)};
}

std::string UpdateDateLine(std::string_view text) {
  if (text.empty()) return {};
  const UpdateDateParts parts = SplitUpdateDate(text);
  return Format(std::string(Text3{"%s/%s/%s", "%s年%s月%s日", "%s/%s/%s"}.Current()).c_str(), parts.year.c_str(),
                parts.month.c_str(), parts.day.c_str());
}

bool IsUpdateOverdue(std::string_view date_text, int update_message, std::time_t now) {
  if (date_text.empty()) return true;
  if (update_message == 1) return false;
  const UpdateDateParts parts = SplitUpdateDate(date_text);
  const int year = std::atoi(parts.year.c_str()), month = std::atoi(parts.month.c_str());
  const int day = std::atoi(parts.day.c_str());
  if (year < 2000 || year > 2100) return true;
  // A day the calendar does not have cannot tell the age of the data: warn.
  if (month < 1 || month > 12 || day < 1 || day > 31) return true;
  std::tm tm{};
  tm.tm_year = year - 1900;
  tm.tm_mon = month - 1;
  tm.tm_mday = day;
  tm.tm_isdst = -1;
  const std::time_t then = std::mktime(&tm);
  if (then == static_cast<std::time_t>(-1)) return true;
  return std::difftime(now, then) > 30.0 * 24 * 3600;
}

HRWDialog06::HRWDialog06(ui::Window parent) : TouchPage(kTemplate, parent, kHits) {}

bool HRWDialog06::OnInitDialog() {
  TouchPage::OnInitDialog();
  LoadScreen("UPDATE");
  update_date_ = core::ReadUpdateInfoText();
  if (core::Area != 0) {
    for (int id : {screen6::kUserCode, screen6::kPassword}) {
      if (auto edit = GetDlgItem<ui::Edit>(id)) {
        edit.EnableWindow(false);
        edit.ShowWindow(ui::SW_HIDE);
      }
    }
  }
  return true;
}

void HRWDialog06::OnShowWindow(bool, unsigned) {
  core::AccessSettingsFile(core::kSettingsReadData);
  SetDlgItemText(screen6::kUserCode, platform::text::FromField(core::SettingsBlock.UploadCustomerId));
  SetDlgItemText(screen6::kPassword, core::UploadPasswordText().value_or(std::string()));
}

void HRWDialog06::OnKillFocusUserCode() {
  std::string text = GetDlgItemText(screen6::kUserCode);
  // The field keeps 31 characters and its terminator.
  if (text.size() > 31) text.resize(31);
  platform::text::CopyToField(text, core::SettingsBlock.UploadCustomerId);
  SetDlgItemText(screen6::kUserCode, text);
  core::AccessSettingsFile(core::kSettingsWriteData);
}

void HRWDialog06::OnKillFocusPassword() {
  const std::string text = GetDlgItemText(screen6::kPassword);
  // The file already holds an unchanged password: sealing it again would only renew its side
  // file, and a password that cannot be sealed leaves the stored one in place.
  if (text == core::UploadPasswordText().value_or(std::string())) return;
  if (!core::SetUploadPassword(text)) return;
  core::AccessSettingsFile(core::kSettingsWriteData);
}

void HRWDialog06::OnPaint() {
  { ui::PaintDC begin(*this); }
  PaintScreen();
}

void HRWDialog06::PaintScreen() {
  auto dc = Canvas();
  DrawScreen(*dc);
  // The edition's fonts in its three languages (the Japanese faces narrower and lighter); the
  // canvas's own font in any other.
  static constexpr core::LocalChoice<TouchFontSize> kCaptionFont{{24, 0, 700}, TouchFontSize{24, 0, 400}};
  const bool known = core::IsTouchLanguage(core::CurrentLanguage);
  const gfx::Font caption = TouchFont("MS Gothic", kCaptionFont.Current());
  const gfx::Font text = TouchFont("Meiryo UI", kTouchLabelFont.Current());
  dc->SetBkMode(gfx::TRANSPARENT);
  const gfx::Color orange = gfx::RGB(217, 162, 39), light = gfx::RGB(220, 220, 220), dark = gfx::RGB(50, 50, 50);
  const unsigned one_line = gfx::DT_SINGLELINE | gfx::DT_VCENTER;
  constexpr unsigned kLines = gfx::DT_CENTER + 1000;
  const auto item = [&](gfx::Rect r, const gfx::Font& font, gfx::Color colour, unsigned format, std::string_view s) {
    if (known) dc->SelectFont(font);
    dc->SetTextColor(colour);
    // "Lines" items: broken at their line breaks only, each line centred, from the top.
    if (format == kLines)
      dc->DrawText(s, r, gfx::DT_CENTER | gfx::DT_TOP | gfx::DT_NOCLIP);
    else
      dc->DrawText(s, r, format | one_line);
  };
  const bool japan = core::Area == 0;
  item({336, 34, 750, 71}, caption, orange, gfx::DT_LEFT,
       Text3{"COMMON DATA", "共通データ", "DU LIEU THONG DUNG"}.Current());
  item({808, 34, 1220, 71}, caption, orange, gfx::DT_LEFT,
       Text3{"USER DATA", "ユーザーデータ", "DU LIEU NGUOI DUNG"}.Current());
  const Text3 buttons[7] = {{"ONLINE UPDATE", "オンラインデータ更新", "CAP NHAT TRUC TUYEN"},
                            {"OFFLINE UPDATE", "オフラインデータ更新", "CAP NHAT NGOAI TUYEN"},
                            {"USER DATA UPLOAD", "ユーザーデータアップロード", "TAI LEN DU LIEU NGUOI DUNG"},
                            {"BACKUP USER DATA", "ユーザーデータ取り出し", "SAO LUU DU LIEU NGUOI DUNG"},
                            {"RESTORE USER DATA", "ユーザーデータ共有", "PHUC HOI DU LIEU NGUOI DUNG"},
                            {"IMPORT MZ-R DATA", "MZ-Rデータ共有", "NHAP DU LIEU MZ-R"},
                            {"DELETE ALL USER DATA", "ユーザーデータ全削除", "XOA TAT CA CAC DU LIEU NGUOI SU DUNGA"}};
  for (int b = 0; b < 7; ++b) {
    if (b == 2 && !japan) continue;
    const gui::ClickRect h = kHits[static_cast<std::size_t>(b)].rect;
    item({h.left, h.top, h.right, h.bottom}, caption, light, gfx::DT_CENTER, buttons[b].Current());
  }
  item({30, 76, 301, 101}, text, dark, gfx::DT_RIGHT,
       Text3{"UPDATE DATE", "データ更新日", "CAP NHAT NGAY THANG"}.Current());
  item({30, 111, 301, 136}, text, dark, gfx::DT_LEFT, PaintLineDisplayName(core::PaintType, core::PaintTypeVariant));
  if (const std::string date = UpdateDateLine(update_date_); !date.empty())
    item({30, 111, 301, 136}, text, dark, gfx::DT_RIGHT, date);
  const int update_message = update_message_ ? update_message_() : core::SettingsBlock.WorkScreenChoices[2];
  warning_drawn_ = IsUpdateOverdue(update_date_, update_message, std::time(nullptr));
  if (warning_drawn_)
    item({30, 578, 301, 603}, text, gfx::RGB(255, 0, 0), gfx::DT_CENTER,
         Text3{"Not update for more than 30 days", "３０日以上更新されていません。", "Khong cap nhat trong hon 30 ngay"}
             .Current());
  if (japan) {
    item({50, 460, 150, 486}, text, dark, kLines, Text3{" USER CODE  ", "利用者コード", " MA SU DUNG "}.Current());
    item({50, 532, 150, 558}, text, dark, kLines, Text3{"PASS WORD ", "パスワード", "MAT KHAU  "}.Current());
  }
  item({340, 162, 760, 222}, text, light, kLines,
       Text3{"DATA UPDATE VIA INTERNET.\nUPDATE DATA:HARWICK ORIGINAL AND OTHER USER DATA.",
             "インターネットに接続して、自動で更新作業を行います。\n更新されるデータ：Harwick及び他ユーザーデータ",
             "DU LIEU QUA INTERNET.\nDU LIEU CAP NHAT: HARWICK,DU LIEU NGUOI DUNG KHAC."}
           .Current());
  item({340, 291, 760, 351}, text, light, kLines,
       Text3{
           "MANUAL UPDATE BY REGISTERED DATA IN COMPUTER.\nUPDATE DATA:HARWICK ORIGINAL AND OTHER USER DATA.",
           "パソコンに保存された更新データを指定して、手動で更新作業を行います。\n更新されるデータ：Harwick及び他ユーザ"
           "ーデータ",
           "CAP NHAT HUONG DAN BANG DU LIEU DA DANG KY TRONG SAP XEP. \nDU LIEU CAP NHAT: HARWICK,DU LIEU NGUOI DUNG "
           "KHAC."}
           .Current());
  if (japan)
    item({350, 412, 750, 438}, text, light, gfx::DT_CENTER,
         Text3{"USER DATA TRANSFER TO SERVER.", "インターネットに接続して、ユーザーデータをサーバーに送信します。",
               "CHUYEN DU LIEU NGUOI DUNG SANG MAY CHU."}
             .Current());
  item({822, 157, 1220, 183}, text, light, gfx::DT_CENTER,
       Text3{"BACKUP USER DATA TO LOCAL FOLDER.", "登録済のユーザーデータをファイルに取り出します。",
             "SAO LUU DU LIEU NGUOI DUNG VAO THU MUC DIA PHUONG."}
           .Current());
  item(
      {822, 291, 1220, 351}, text, light, kLines,
      Text3{"ADD USER DATA FROM BACKUP FILES.\nPLEASE MAKE SURE YOU HAVE THE USER DATA BACKUP FILES.",
            "指定したユーザーデータファイルを追加登録します。\n追加登録したいユーザーデータファイルを事前に用意してくだ"
            "さい。",
            "THEM DU LIEU NGUOI DUNG TU CAC TEP SAO LUU. \nDAM BAO BAN CO CAC TEP DU PHONG DU LIEU NGUOI DUNG."}
          .Current());
  item({822, 417, 1220, 477}, text, light, kLines,
       Text3{"ADD MZ-R USER DATA FROM MZ-R DATA FILES.\nPLEASE MAKE SURE YOU HAVE MZ-R DATA FILES.",
             "MZ-Rのユーザーデータを追加登録します。\nMZ-Rのユーザーデータファイルを事前に用意してください。",
             "THEM DU LIEU NGUOI DUNG MZ-R TU CAC TEP DU LIEU MZ-R. \nVAY DAM BAO BAN CO CAC TEP DU LIEU MZ-R."}
           .Current());
  item({822, 541, 1220, 567}, text, light, gfx::DT_CENTER,
       Text3{"DELETE ALL USER DATA FROM USER DATABASE.", "登録済のユーザーデータを全削除します。",
             "XOA TAT CA DU LIEU NGUOI DUNG DA DANG KEY."}
           .Current());
}

void HRWDialog06::OnLButtonUp(unsigned, ui::Point pt) { gui::PressArea(*this, kHits, pt); }

void HRWDialog06::OnOnlineUpdate() { StartDataUpdate(false); }
void HRWDialog06::OnOfflineUpdate() { StartDataUpdate(true); }

namespace {
// The running paint line's update code; a line the updater does not serve is refused here,
// said and logged, before an update or upload starts.
std::optional<PaintTypeCode> SupportedPaintType() {
  PaintTypeCode code = RunningPaintTypeCode();
  if (!code.code.empty()) return code;
  const std::string text = Format("Update failed. PaintType %s is not supported", core::DataFolder.c_str());
  TouchMessage(text, prompt::MB_OK | prompt::MB_ICONERROR);
  core::WriteUserOperationLog("%s", text.c_str());
  return std::nullopt;
}
}  // namespace

void HRWDialog06::StartDataUpdate(bool local) {
  const std::optional<PaintTypeCode> code = SupportedPaintType();
  if (!code) return;
  ui::WaitCursor wait;
  database::StartTouchDataUpdate(local, code->wqb, code->code);
}

void HRWDialog06::StartUserDataUpload() {
  if (core::Area != 0) return;
  const std::string user = platform::text::FromField(core::SettingsBlock.UploadCustomerId);
  const std::string password = core::UploadPasswordText().value_or(std::string());
  if (user.empty() || password.empty()) {
    platform::prompt::MessageBox(
        Text3{"User ID or User Password Input are not completed.",
              "利用者コード、パスワードの入力が完全ではありません。", "ID hoac mat khau nguoi dung bi sai."}
            .Current(),
        kMessageTitle, prompt::MB_OK);
    return;
  }
  const std::optional<PaintTypeCode> code = SupportedPaintType();
  if (!code) return;
  ui::WaitCursor wait;
  database::StartTouchUserDataUpload(code->wqb, code->code);
}

void HRWDialog06::BackupUserData() {
  const auto chosen = PickFolder(
      Text3{"Please choose a folder to backup user data.", "ユーザーデータの退避先のフォルダを選んでください。",
            "Vui long chon mot thu muc de sao luu du lieu nguoi dung."}
          .Current(),
      "C:");
  if (!chosen) return;
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  ui::WaitCursor wait;
  database::BackupUserData(*chosen, RunningPaintTypeCode().code, local.tm_year + 1900, local.tm_mon + 1, local.tm_mday);
}

void HRWDialog06::RestoreUserData() {
  const std::string code = RunningPaintTypeCode().code;
  if (code.empty()) {
    TouchMessage(Format("PaintType %s is not supported", core::DataFolder.c_str()),
                 prompt::MB_OK | prompt::MB_ICONERROR);
    return;
  }
  const auto chosen = PickFolder(
      Format(std::string(Text3{"Please choose the backup folder(%s_20XXXXXX_DataBaseP) to restore user data.",
                               "ユーザーデータフォルダ(%s_20XXXXXX_DataBaseP)を選んでください。",
                               "Vui long chon thu muc sao luu (%s_20XXXXXX_DataBaseP) de khoi phuc du lieu "
                               "nguoi dung."}
                             .Current())
                 .c_str(),
             code.c_str()),
      "C:\\");
  if (!chosen) return;
  ui::WaitCursor wait;
  database::RestoreUserData(*chosen, code);
}

void HRWDialog06::ImportMZRData() {
  const auto chosen =
      PickFolder(Text3{"Please choose the MZ-R data folder to import user data.",
                       "MZ-Rデータフォルダを選んでください。", "Vui long chon thu muc cho du lieu MZ-R."}
                     .Current(),
                 "C:\\");
  if (!chosen) return;
  ui::WaitCursor wait;
  database::ImportMZRData(*chosen, RunningPaintTypeCode().code);
}

void HRWDialog06::InitializeUserData() {
  if (!Yes(Text3{"All user data will be deleted. Are you sure?",
                 "登録されている全てのユーザー配合が削除されます。本当によろしいです？",
                 "Tat ca du lieu nguoi dung se bi xoa. Ban co chac khong?"}
               .Current()))
    return;
  ui::WaitCursor wait;
  database::InitializeUserData();
}

const ui::MessageMap* HRWDialog06::GetMessageMap() const {
  using M = ui::MessageMapOf<HRWDialog06>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&HRWDialog06::OnPaint),
                                      M::ShowWindow(&HRWDialog06::OnShowWindow),
                                      M::Mouse(ui::WM_LBUTTONUP, &HRWDialog06::OnLButtonUp),
                                      M::Clicked(kOnline, &HRWDialog06::OnOnlineUpdate),
                                      M::Clicked(kOffline, &HRWDialog06::OnOfflineUpdate),
                                      M::Clicked(kUpload, &HRWDialog06::StartUserDataUpload),
                                      M::Clicked(kBackup, &HRWDialog06::BackupUserData),
                                      M::Clicked(kRestore, &HRWDialog06::RestoreUserData),
                                      M::Clicked(kImport, &HRWDialog06::ImportMZRData),
                                      M::Clicked(kDeleteAll, &HRWDialog06::InitializeUserData),
                                      M::KillFocus(screen6::kUserCode, &HRWDialog06::OnKillFocusUserCode),
                                      M::KillFocus(screen6::kPassword, &HRWDialog06::OnKillFocusPassword),
                                  });
  return &map;
}

}  // namespace app::touch
