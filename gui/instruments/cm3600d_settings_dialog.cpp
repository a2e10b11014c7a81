/*
 * Runs the modal settings window for a sensor that is driven in one of two ways, chosen by
 * Cm36dg(): numbered calls to an SDK, or text commands sent through Send(). The choices live as
 * short strings in the dialog's members; they are loaded from a setup file when the window opens,
 * changed by the combo handlers, and sent to the instrument and saved by OnSetCondition. Each
 * command leaves its reply in Answer, which the next command overwrites, so a handler must copy
 * what it still needs. Calibration is a sequence spread over several button presses, with
 * CalibrationStep remembering the next one. Progress and errors are collected in Log and shown by
 * Refresh().
 */
#include "gui/instruments/cm3600d_settings_dialog.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <vector>

#include "core/data/records/path_helpers.h"
#include "core/data/settings_block.h"
#include "core/data/state/measure_slots.h"
#include "core/data/state/measurement_buffer.h"
#include "gui/instruments/open.h"
#include "instruments/cm3600d_driver.h"
#include "instruments/cm36dg_driver.h"
#include "instruments/instrument_reply.h"
#include "instruments/model_traits.h"
#include "instruments/sensor_library.h"
#include "platform/fs/fs.h"
#include "platform/ui/data_exchange.h"

namespace gui::instruments {
namespace {

using ::instruments::CmmiSdkApplySetting;
using ::instruments::DecodeInstrumentReply;
using ::instruments::kCm3600dModel;
using ::instruments::kReplyMessageSize;
using ::instruments::ParseMdrValues;
using ::instruments::SensorSendToCmd;

namespace ui = platform::ui;
using ui::ControlKind;

// Size of each file written here, whatever the text length. The last byte stays zero, so at most
// 299 characters of text are kept.
constexpr std::size_t kFileBytes = 300;

constexpr std::uint32_t kCombo = ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL | ui::WS_TABSTOP;
// The measurement mode label and combo are created hidden, so a user does not normally change
// MeasurementMode and it keeps the value the setup file gave it.
constexpr ui::ControlTemplate kControls[] = {
    {-1, ControlKind::kStatic, "Number of measurements set for automatic averaging", 7, 9, 120, 18},
    {kCm3600dAveragingCombo, ControlKind::kComboBox, "", 130, 9, 60, 120, kCombo},
    {-1, ControlKind::kStatic, "SCI+SCE / Transmittance", 7, 31, 120, 10},
    {kCm3600dSpecularCombo, ControlKind::kComboBox, "", 130, 29, 60, 60, kCombo},
    {-1, ControlKind::kStatic, "Lens position", 7, 49, 120, 10},
    {kCm3600dLensCombo, ControlKind::kComboBox, "", 130, 47, 60, 60, kCombo},
    {-1, ControlKind::kStatic, "UV adjustment", 7, 67, 120, 10},
    {kCm3600dUvCombo, ControlKind::kComboBox, "", 130, 65, 160, 80, kCombo},
    {1605, ControlKind::kStatic, "Measurement mode", 7, 85, 120, 10, 0, 0, ui::kHidden},
    {kCm3600dModeCombo, ControlKind::kComboBox, "", 130, 83, 60, 60, kCombo, 0, ui::kHidden},
    {kCm3600dSetCondition, ControlKind::kButton, "Set condition for Equipment", 7, 102, 135, 16, ui::WS_TABSTOP},
    {kCm3600dGetCondition, ControlKind::kButton, "Get condition", 155, 102, 135, 16, ui::WS_TABSTOP},
    {kCm3600dCalibration, ControlKind::kButton, "Calibration", 7, 122, 135, 16, ui::WS_TABSTOP},
    {kCm3600dUpload, ControlKind::kButton, "Upload white calibration data", 155, 122, 135, 16, ui::WS_TABSTOP},
    {kCm3600dSetWhiteTile, ControlKind::kButton, "Set white tile ID", 7, 142, 135, 16, ui::WS_TABSTOP},
    {kCm3600dWhiteTileEdit, ControlKind::kEdit, "", 155, 143, 80, 13, ui::WS_BORDER | ui::WS_TABSTOP},
    {kCm3600dLog, ControlKind::kEdit, "", 7, 164, 283, 92,
     ui::ES_MULTILINE | ui::ES_READONLY | ui::ES_AUTOVSCROLL | ui::WS_VSCROLL | ui::WS_BORDER},
    {ui::IDOK, ControlKind::kDefButton, "OK", 170, 262, 56, 16, ui::WS_TABSTOP},
    {ui::IDCANCEL, ControlKind::kButton, "Cancel", 234, 262, 56, 16, ui::WS_TABSTOP},
};
constexpr ui::DialogTemplate kTemplate{kCm3600dDialogId,
                                       "Setting fpr CM3600d",
                                       297,
                                       285,
                                       "MS Shell Dlg",
                                       8,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

// The position in this table is shared: it is the combo row, the row in kUvTexts and the value
// sent as SDK setting 4. Reordering one means reordering the others. Each code has four characters
// because ReadSetupData cuts out exactly four.
constexpr const char* kUvCodes[] = {"U100", "040N", "042N", "040L", "042L"};
constexpr const char* kUvTexts[] = {"UV included (100%)", "Fluorescent: UV cutoff wavelength: 400nm Normal",
                                    "Fluorescent: UV cutoff wavelength: 420nm Normal",
                                    "Fluorescent: UV cutoff wavelength: 400nm Low",
                                    "Fluorescent: UV cutoff wavelength: 420nm Low"};

struct CodeText {
  const char* code;
  const char* text;
};
// Searched by the first four characters of a reply. A code that has no row here gets the power
// message in ShowAnswer.
constexpr CodeText kAnswerTexts[] = {
    {"ER00", "Command or data format was incorrect:ER00"},
    {"ER02", "Illumination circuit has not finished charging:ER02"},
    {"ER05", "Xenon lamp did not flash:ER05"},
    {"ER07", "Zero calibration and white (100%) calibration have not been performed:ER07"},
    {"ER11", "Zero calibration or white (100%) calibration was not performed properly:ER11"},
    {"ER13", "A/D converter error:ER13"},
    {"ER18", "Instrument EEPROM data destroyed:ER18"},
    {"ER26", "Motor for changing measurement area is not operating properly:ER26"},
    {"ER28", "Instrument is not ready for next measurement:ER28"},
    {"ER29", "Finder port is open:ER29"},
    {"ER30", "The measured object does not exhibit fluorescence:ER30"},
    {"ER31", "The fluorescent calibration coefficients could not be determined:ER31"},
    {"ER32", "The connected instrument is not a CM-3300d or CM-3600d:ER32"},
};

// Both 0 and -1 count as success, so callers must test a Send result with this and not compare it
// with 0.
bool Succeeded(int result) { return result == 0 || result == -1; }

// Base folder for the setup file and the calibration files. With no data folder set, both follow
// the working directory of the process.
std::filesystem::path Anchor() {
  if (core::DataFolder.empty()) return std::filesystem::current_path();
  return platform::fs::HostPath(core::DataFolder);
}

// The text ends at the first zero byte, which drops the padding WriteFileText adds, or after 300
// bytes. The opened flag is what tells a missing file from an empty one, since both give an empty
// string.
std::string ReadFileText(const std::filesystem::path& path, bool* opened) {
  std::ifstream in(path, std::ios::binary);
  *opened = static_cast<bool>(in);
  if (!in) return {};
  std::vector<char> bytes(kFileBytes, '\0');
  in.read(bytes.data(), kFileBytes);
  return std::string(bytes.data(), strnlen(bytes.data(), kFileBytes));
}

// Creates the folder when needed and replaces the whole file. Text of 300 characters or more is
// cut to 299, so that a terminating zero is left in the file.
void WriteFileText(const std::filesystem::path& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  std::vector<char> bytes(kFileBytes, '\0');
  std::memcpy(bytes.data(), text.data(), std::min(text.size(), kFileBytes - 1));
  out.write(bytes.data(), kFileBytes);
}

// Reading past the end gives a zero character instead of failing, so a short reply matches none of
// the digits it is compared with.
char At(const std::string& s, std::size_t i) { return i < s.size() ? s[i] : '\0'; }

}  // namespace

std::filesystem::path Cm3600dSetupFile() { return Anchor() / "Data" / "Setupdata.dat"; }
std::filesystem::path Cm3600dWhiteCalibrationFolder() { return Anchor() / "WhiteCalibration"; }

CM3600d_Dialog::CM3600d_Dialog(ui::Window parent) : Dialog(kTemplate, parent) {}

// Looks at the current model on each call, so nothing about the instrument family is cached in the
// dialog.
bool CM3600d_Dialog::Cm36dg() const {
  return ::instruments::TraitsOf(core::CurrentInstrumentModel).family == ::instruments::ModelFamily::kCm36dg;
}

// Only the log and the tile number are exchanged here. The combo choices reach their members
// through the selection handlers, so UpdateData does not touch them.
void CM3600d_Dialog::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, kCm3600dLog, Log);
  ui::DDX_Text(dx, kCm3600dWhiteTileEdit, WhiteTileId);
}

// Writes the log alone. UpdateData(false) would also overwrite a tile number the user has typed
// but not yet sent.
void CM3600d_Dialog::Refresh() { SetDlgItemText(kCm3600dLog, Log); }

int CM3600d_Dialog::Send(const std::string& command, int capacity) {
  Command = command;
  // One byte more than the library is told about, so the reply stays terminated even when it fills
  // the whole capacity.
  std::vector<char> reply(static_cast<std::size_t>(capacity) + 1, '\0');
  const int result = SensorSendToCmd(command.c_str(), reply.data(), capacity);
  Answer.assign(reply.data(), strnlen(reply.data(), static_cast<std::size_t>(capacity)));
  return result;
}

// Replaces the log, so anything gathered before is gone. Callers also pass an empty string when an
// SDK call fails: it matches no code and therefore gives the power message.
void CM3600d_Dialog::ShowAnswer(const std::string& answer) {
  const std::string code = answer.substr(0, 4);
  if (code == "OK00" || code == "OK02" || code == "OK06") {
    Log = code;
  } else {
    Log = "Please turn on the colorimeter power";
    for (const CodeText& row : kAnswerTexts)
      if (code == row.code) Log = row.text;
  }
  Refresh();
}

// Reads by fixed position, not by comma. In "03,0,1,U100,0" the averaging is at 0 and 1, specular
// at 3, lens at 5, the UV code at 7 to 10 and the mode at 12. Without a file the members keep the
// values they had.
void CM3600d_Dialog::ReadSetupData() {
  bool opened = false;
  const std::string text = ReadFileText(Cm3600dSetupFile(), &opened);
  if (!opened) return;
  Averaging = text.substr(0, std::min<std::size_t>(2, text.size()));
  Specular = std::string(1, At(text, 3));
  Lens = std::string(1, At(text, 5));
  Uv = text.size() > 7 ? text.substr(7, 4) : std::string();
  MeasurementMode = std::string(1, At(text, 12));
}

// The averaging must have two digits and the UV code four, or all later fields shift away from the
// positions ReadSetupData uses.
void CM3600d_Dialog::SaveSetupData() {
  WriteFileText(Cm3600dSetupFile(), Averaging + "," + Specular + "," + Lens + "," + Uv + "," + MeasurementMode);
}

bool CM3600d_Dialog::OnInitDialog() {
  const bool sdk = Cm36dg();
  SetWindowText(sdk ? "Setting fpr CM36dG" : "Setting fpr CM3600d");
  ReadSetupData();
  Log = sdk ? "This setting dialog is for KONICA MINOLTA CM-36DG\r\n"
            : "This setting dialog is for KONICA MINOLTA CM-3600d\r\n";
  auto averaging = GetDlgItem<ui::ComboBox>(kCm3600dAveragingCombo);
  for (int i = 1; i <= 10; ++i) averaging.AddString(std::to_string(i));
  // Row 0 stands for one measurement, so a stored "03" selects row 2.
  averaging.SetCurSel(std::atoi(Averaging.c_str()) - 1);
  auto specular = GetDlgItem<ui::ComboBox>(kCm3600dSpecularCombo);
  specular.AddString("SCI/E");
  specular.AddString("Transmittance");
  specular.SetCurSel(0);
  auto lens = GetDlgItem<ui::ComboBox>(kCm3600dLensCombo);
  // The lens is stored as a row number, so its meaning depends on the model: "1" is LMAV in the
  // SDK list but MAV in the other one.
  const std::vector<std::string> lenses =
      sdk ? std::vector<std::string>{"LAV", "LMAV", "MAV", "SAV"} : std::vector<std::string>{"LAV", "MAV", "SAV"};
  for (const std::string& l : lenses) lens.AddString(l);
  // A field missing from the file arrives as a zero character, which gives -48 here and so falls
  // back to LAV, as does a row beyond the current list.
  const int lens_index = Lens.size() == 1 ? Lens[0] - '0' : -1;
  if (lens_index < 0 || lens_index >= static_cast<int>(lenses.size())) {
    Lens = "0";
    lens.SetCurSel(0);
  } else {
    lens.SetCurSel(lens_index);
  }
  auto uv = GetDlgItem<ui::ComboBox>(kCm3600dUvCombo);
  // Without the SDK only the first three codes are offered. A stored "040L" then finds no row and
  // is replaced by "U100".
  const int uv_count = sdk ? 5 : 3;
  int uv_index = -1;
  for (int i = 0; i < uv_count; ++i) {
    uv.AddString(kUvTexts[i]);
    if (Uv == kUvCodes[i]) uv_index = i;
  }
  if (uv_index < 0) {
    Uv = "U100";
    uv_index = 0;
  }
  uv.SetCurSel(uv_index);
  auto mode = GetDlgItem<ui::ComboBox>(kCm3600dModeCombo);
  mode.AddString("Reflectance");
  mode.AddString("Transmittance");
  mode.SetCurSel(0);

  if (!sdk) {
    Log += "log is written here\r\n" + Averaging + "," + Specular + "," + Lens + "," + Uv + "," + MeasurementMode;
    // Asks for the tile number. It stands from the sixth character on: an answer "OK00,00012345"
    // gives 12345, and one of five characters or fewer gives 0.
    const int result = Send("CIR", 64);
    if (!Succeeded(result)) {
      char message[kReplyMessageSize] = {};
      DecodeInstrumentReply(kCm3600dModel, Answer, message, sizeof message);
      MessageBox(message, "", platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
    }
    WhiteTileId = std::atoi(Answer.size() > 5 ? Answer.substr(5, 8).c_str() : "0");
  } else {
    ShowSdkConditions();
  }
  CalibrationStep = 0;
  // The base call comes after Log and WhiteTileId have their values, the two members that
  // DoDataExchange binds to controls.
  Dialog::OnInitDialog();
  return true;
}

void CM3600d_Dialog::OnAveragingChange() {
  char text[16];
  // Always two digits, since both the setup file and the CPS command carry this text as it is: row
  // 2 gives "03" and row 9 gives "10".
  std::snprintf(text, sizeof text, "%02d", GetDlgItem<ui::ComboBox>(kCm3600dAveragingCombo).GetCurSel() + 1);
  Averaging = text;
}

// "1" is transmittance and "0" is SCI/E. The value also decides later whether CalibrateSdk asks
// for a gloss step. The global type changes at once, even if the dialog is then cancelled.
void CM3600d_Dialog::OnSpecularChange() {
  const bool transmittance = GetDlgItem<ui::ComboBox>(kCm3600dSpecularCombo).GetCurSel() == 1;
  Specular = transmittance ? "1" : "0";
  // The CM-36dG measures by the type chosen here.
  core::Cm36dgMeasurementType = transmittance ? 1 : 0;
}

void CM3600d_Dialog::OnLensChange() { Lens = std::to_string(GetDlgItem<ui::ComboBox>(kCm3600dLensCombo).GetCurSel()); }

void CM3600d_Dialog::OnUvChange() {
  const int i = GetDlgItem<ui::ComboBox>(kCm3600dUvCombo).GetCurSel();
  // The guard covers an empty selection, for which the index is negative; the previous code is
  // then kept.
  if (i >= 0 && i < 5) Uv = kUvCodes[i];
}

void CM3600d_Dialog::OnModeChange() {
  MeasurementMode = GetDlgItem<ui::ComboBox>(kCm3600dModeCombo).GetCurSel() == 1 ? "1" : "0";
}

void CM3600d_Dialog::OnSetCondition() {
  // Setting 111 with 0 must succeed before the others are sent, and the call with 1 below is its
  // counterpart, made only after that success.
  if (Cm36dg()) {
    // Without the SDK the connection fails: the log says to switch the instrument on.
    bool applied = CmmiSdkApplySetting(111, 0) == 0;
    if (applied) {
      int uv = -1;
      for (int i = 0; i < 5; ++i)
        if (Uv == kUvCodes[i]) uv = i;
      // The earlier result stands last in each condition, so that the call is made even when a
      // previous setting was refused. Put first, it would stop the remaining settings from being
      // sent. Only an unknown UV code skips its call.
      applied = CmmiSdkApplySetting(1, Specular == "1" ? 1 : 0) == 0 && applied;
      applied = CmmiSdkApplySetting(2, std::atoi(Averaging.c_str())) == 0 && applied;
      applied = CmmiSdkApplySetting(3, std::atoi(Lens.c_str())) == 0 && applied;
      applied = uv >= 0 && CmmiSdkApplySetting(4, uv) == 0 && applied;
      CmmiSdkApplySetting(111, 1);
    }
    if (!applied)
      ShowAnswer("");
    else
      ShowSdkConditions();
  } else {
    // The measuring type comes from Specular alone, in two fields of the command; MeasurementMode
    // is not used. Averaging "03", SCI/E, lens "1" and "U100" give "CPS,03,4,1,999,0".
    const char mode = Specular == "1" ? '3' : '4';
    const char type = Specular == "1" ? '1' : '0';
    const std::string uv = Uv == "040N" ? "040" : Uv == "042N" ? "042" : "999";
    const int result = Send("CPS," + Averaging + "," + mode + "," + Lens + "," + uv + "," + type, 4);
    if (!Succeeded(result)) {
      ShowAnswer(Answer);
    } else {
      // Asks for the conditions again, so the log is built from the instrument's reply and not
      // from the members. For "OK00,03,4,1,999,0" the fields read below are 3 times, SCI/E, MAV,
      // UV 100% and reflectance.
      Send("CPR", 300);
      // A reference to Answer, not a copy: no further Send may come before the parsing below is
      // finished.
      const std::string& a = Answer;
      Log = "Command setted is \r\n";
      char line[96];
      std::snprintf(line, sizeof line, "Number of measurements set for automatic averaging : %d\r\n",
                    std::atoi(a.size() > 6 ? a.substr(5, 2).c_str() : "0"));
      Log += line;
      switch (At(a, 8)) {
        case '0':
          Log += "SCI\r\n";
          break;
        case '3':
          Log += "Transmittance\r\n";
          break;
        case '4':
          Log += "SCI/E\r\n";
          break;
        default:
          break;
      }
      switch (At(a, 10)) {
        case '0':
          Log += "LAV\r\n";
          break;
        case '1':
          Log += "MAV\r\n";
          break;
        case '2':
          Log += "SAV\r\n";
          break;
        default:
          break;
      }
      const int code = std::atoi(a.size() > 14 ? a.substr(12, 3).c_str() : "0");
      if (code == 999) Log += "UV included (100%%)\r\n";
      if (code == 40) Log += "Fluorescent measurement: UV excluded; cutoff wavelength: 400nm\r\n";
      if (code == 42) Log += "Fluorescent measurement: UV excluded; cutoff wavelength: 420nm\r\n";
      if (At(a, 16) == '0') Log += "Reflectance\r\n";
      if (At(a, 16) == '1') Log += "Transmittance\r\n";
      Refresh();
    }
  }
  // Reached on both paths and whatever the instrument answered. This is the one place where the
  // choices are written to the setup file.
  SaveSetupData();
  // A calibration in progress starts over at the zero step after the conditions were sent.
  CalibrationStep = 0;
}

void CM3600d_Dialog::ShowSdkConditions() {
  // Without a connection every query reads as failed.
  int answers[6] = {0, 0, 0, 0, 0, 0};
  if (CmmiSdkApplySetting(111, 0) == 0) {
    for (int i = 0; i < 6; ++i) answers[i] = CmmiSdkApplySetting(51 + i, 0);
    CmmiSdkApplySetting(111, 1);
  }
  // Answers are the row number plus 10, so 11 picks the second text. The initial 0 becomes -10 and
  // gives the failure text, which is how a missing connection shows up in each row.
  auto pick = [](int answer, std::initializer_list<const char*> texts, const char* failed) {
    const int i = answer - 10;
    return i >= 0 && i < static_cast<int>(texts.size()) ? std::string(texts.begin()[i]) : std::string(failed);
  };
  Log += "Equipment Settings are following.\r\n";
  Log += pick(answers[0], {"Measure Type : Reflectance\r\n", "Measure Type : Transmittance\r\n"},
              "Measure Type : Information Failed\r\n");
  // Only a valid answer changes the global type; after a failed query the combo below shows the
  // type already known.
  if (answers[0] == 10 || answers[0] == 11) core::Cm36dgMeasurementType = answers[0] - 10;
  Log += pick(answers[1], {"Measure Mode : Color and Gloss\r\n", "Measure Mode : Color Only\r\n"},
              "Measure Type : Information Failed\r\n");
  Log += pick(answers[2],
              {"Specula Component : SCI\r\n", "Specula Component : SCE\r\n", "Specula Component : SCI and SCE\r\n"},
              "Specula Component : Information Failed\r\n");
  // Here the offset of 10 leaves the count itself: 13 is shown as 3 times, and 11 to 20 cover one
  // to ten.
  if (answers[3] >= 11 && answers[3] <= 20) {
    char line[64];
    std::snprintf(line, sizeof line, "Automatic Averaging : %d Times\r\n", answers[3] - 10);
    Log += line;
  } else {
    Log += "Automatic Averaging : Information Failed\r\n";
  }
  // 99 lies outside the numbered texts and must be tested first, or a moving lens would be
  // reported as a failed query.
  Log += answers[4] == 99 ? std::string("Lens position : Moving\r\n")
                          : pick(answers[4],
                                 {"Lens position : LAV\r\n", "Lens position : LMAV\r\n", "Lens position : MAV\r\n",
                                  "Lens position : SAV\r\n", "Lens position : AUTO\r\n", "Lens position : NONE\r\n"},
                                 "Lens position : Information Failed\r\n");
  Log += pick(answers[5],
              {"UV : UV100(%%)\r\n", "UV : Cut 400nm\r\n", "UV : Cut 420nm\r\n", "UV : Cut 400nm Low\r\n",
               "UV : Cut 420nm Low\r\n", "UV : Cut 400nm Controled Normal\r\n", "UV : Cut 402nm Controled Normal\r\n",
               "UV : Cut 400nm Controled Low\r\n", "UV : Cut 402nm Controled Low\r\n"},
              "UV : Information Failed\r\n");
  GetDlgItem<ui::ComboBox>(kCm3600dSpecularCombo).SetCurSel(core::Cm36dgMeasurementType);
  Refresh();
}

void CM3600d_Dialog::OnGetCondition() { ShowSdkConditions(); }

void CM3600d_Dialog::CalibrateSdk() {
  // One SDK step (0 zero, 1 white, 2 gloss); the SDK shows its own completion. A step it
  // reports as failed is not done, whatever the call returned.
  auto run = [](int step) {
    // Cleared before the call, so that a 1 left by an earlier calibration cannot pass for the
    // result of this one.
    core::CalibrationDone[step] = 0;
    core::DeviceOperationCode = 1;
    // The arguments of the call are the same for each step; the step number is passed through this
    // global. It and the operation code go back to 0 as soon as the call returns.
    core::CurrentSlot = step;
    const int result = CmmiSdkApplySetting(0, 0);
    core::DeviceOperationCode = 0;
    core::CurrentSlot = 0;
    return result == 0 && core::CalibrationDone[step].load() == 1;
  };
  // Each press of the button runs one case. The first only tells the user what to place; each
  // later one calibrates what the previous text asked for. A failed step sends the user back to
  // the beginning.
  switch (CalibrationStep) {
    case 0:
      Log = "Position the Zero Calibration Box\r\nand push \"Calibration\" button\r\n";
      CalibrationStep = 1;
      break;
    case 1:
      if (!run(0)) {
        ShowAnswer("");
        CalibrationStep = 0;
        return;
      }
      Log +=
          "Zero Calibration is done\r\nnext is White Calibration\r\nSet the White Calibration Plate and push "
          "\"Calibration\" button\r\n";
      CalibrationStep = 2;
      break;
    case 2:
      if (!run(1)) {
        ShowAnswer("");
        CalibrationStep = 0;
        return;
      }
      // Gloss calibration follows only for SCI/E; with transmittance the white step is the last
      // one.
      if (Specular == "0") {
        Log +=
            "White Calibration is done\r\nNext is Gloss Calibration\r\nSet the Gloss Calibration Plate and push "
            "\"Calibration\" button\r\n ";
        CalibrationStep = 3;
      } else {
        Log += "White Calibration is done\r\nAll Calibration is done\r\n";
        CalibrationStep = 0;
      }
      break;
    case 3:
      // Reset before the run, so that the sequence starts over whether the gloss step succeeds or
      // fails.
      CalibrationStep = 0;
      if (!run(2)) {
        ShowAnswer("");
        return;
      }
      Log += "Gloss Calibration is done\r\nAll Calibration is done\r\n";
      break;
    default:
      Log = "Please retry again\r\n";
      CalibrationStep = 0;
      break;
  }
  Refresh();
}

// A failed MES or MDR leaves its answer shown and the flag and log as they were: going on would
// compare the stored white with no measurement and report that there is no gap.
void CM3600d_Dialog::CheckWhiteCalibrationGap(char component, const std::string& stored) {
  int result = Send("MES", 300);
  if (!Succeeded(result)) {
    ShowAnswer(Answer);
    return;
  }
  // Reads the values of the measurement just taken, so it must follow MES. The component is '0'
  // for SCI and '1' for SCE, as in the CDR command of the caller.
  result = Send(component == '0' ? "MDR,00" : "MDR,10", 300);
  if (!Succeeded(result)) {
    ShowAnswer(Answer);
    return;
  }
  double measured[300], reference[300];
  const int n = ParseMdrValues(Answer, measured, 300);
  const int m = ParseMdrValues(stored, reference, 300);
  bool gap = false;
  // Compares at most 39 values and no more than both lists hold. Only a drop counts: stored 80 and
  // measured 75 give 0.0625 and set the gap, measured 77 gives 0.0375 and does not, and a value
  // above the stored one never does. References of zero or less are skipped, which also avoids the
  // division by zero.
  for (int i = 0; i < 39 && i < n && i < m; ++i)
    if (reference[i] > 0 && (reference[i] - measured[i]) / reference[i] > 0.05) gap = true;
  Log = gap ? "Gap of White caliblation data is over 5%\r\n" : "Gap of White caliblation data is NOT over 5%\r\n";
  WhiteGapFlag = gap ? 1 : 0;
}

void CM3600d_Dialog::OnCalibration() {
  if (Cm36dg()) {
    CalibrateSdk();
    return;
  }
  // The state is asked for at each press, before any step. If the instrument already reports
  // itself calibrated, no step is run.
  const int status = Send("STR", 300);
  // Done only when the library answered and says so: a failed status is no calibration.
  if (!Succeeded(status)) {
    ShowAnswer(Answer);
    return;
  }
  if (At(Answer, 7) == '1') {
    Log = "Caliblation is done\r\n";
    Refresh();
    return;
  }
  // The log starts afresh at each press and the steps below add to it.
  Log = "No Calibration NOW\r\n";
  switch (CalibrationStep) {
    case 0:
      Log += "Position the Zero Calibration Box\r\nand push the Button \"Calibration\"";
      CalibrationStep = 1;
      break;
    case 1:
      // A capacity of 4 leaves room for the reply code alone, which is all ShowAnswer looks at.
      if (!Succeeded(Send("UZC", 4))) {
        ShowAnswer(Answer);
        CalibrationStep = 0;
        return;
      }
      Log +=
          "Zero Calibration is done\r\nnext is White Calibration\r\nSet the White Calibration Plate and push "
          "\"Calibration\" button\r\n";
      CalibrationStep = 2;
      break;
    case 2: {
      if (!Succeeded(Send("CAL", 300))) {
        ShowAnswer(Answer);
        CalibrationStep = 0;
        return;
      }
      static constexpr const char* kFiles[] = {"SCILAV.txt", "SCIMAV.txt", "SCISAV.txt",
                                               "SCELAV.txt", "SCEMAV.txt", "SCESAV.txt"};
      // The index gives both digits of the command and the file: i = 4 is component '1' and lens
      // '1', so "CDR,11" goes to SCEMAV.txt. The order of kFiles must keep to this.
      for (int i = 0; i < 6; ++i) {
        const char component = i < 3 ? '0' : '1';
        const char lens = static_cast<char>('0' + i % 3);
        Send(std::string("CDR,") + component + lens, 300);
        // The copy is needed because the gap check sends commands of its own and so overwrites
        // Answer before the file is written.
        const std::string stored = Answer;
        // Only the lens chosen in the dialog is measured against its stored white, once for SCI
        // and once for SCE.
        if (Lens.size() == 1 && Lens[0] == lens) CheckWhiteCalibrationGap(component, stored);
        // The first five characters, the reply code and its separator, are dropped, so that the
        // file holds the bare values that the upload appends to its own command. The 295
        // characters that can remain fit into the file.
        WriteFileText(Cm3600dWhiteCalibrationFolder() / kFiles[i], stored.size() > 5 ? stored.substr(5) : "");
      }
      Send("CDR,30", 300);
      WriteFileText(Cm3600dWhiteCalibrationFolder() / "Transmittance.txt", Answer.size() > 5 ? Answer.substr(5) : "");
      if (WhiteGapFlag) {
        Log += "Data gap is over 5%\r\n";
        // Cleared once it has been reported, so that the next calibration does not start with an
        // old gap.
        WhiteGapFlag = 0;
      } else {
        Log += "White Calibration is done\r\nAll Calibration is done\r\n";
      }
      CalibrationStep = 0;
      break;
    }
    default:
      Log = "Please retry again\r\n";
      CalibrationStep = 0;
      break;
  }
  Refresh();
}

void CM3600d_Dialog::OnUploadWhiteCalibration() {
  if (Cm36dg()) return;
  // An empty result ends the upload before anything has been sent to the instrument.
  const std::string folder = core::BrowseForFolder(
      "Choose folder White calibration data is in.\r\nWhite Calibration is that folder normally\r\n",
      std::filesystem::current_path().string(), true);
  if (folder.empty()) return;
  if (!Succeeded(Send("USS,1", 300))) ShowAnswer(Answer);
  static constexpr const char* kFiles[] = {"SCILAV.txt", "SCIMAV.txt", "SCISAV.txt",       "SCELAV.txt",
                                           "SCEMAV.txt", "SCESAV.txt", "Transmittance.txt"};
  // Runs parallel to kFiles and uses the digits of the CDR commands that produced the files:
  // "UCS,01," belongs to SCIMAV.txt, and 30 to the transmittance data.
  static constexpr const char* kCodes[] = {"UCS,00,", "UCS,01,", "UCS,02,", "UCS,10,", "UCS,11,", "UCS,12,", "UCS,30,"};
  std::string transmittance;
  for (int i = 0; i < 7; ++i) {
    bool opened = false;
    const std::string text = ReadFileText(platform::fs::HostPath(folder) / kFiles[i], &opened);
    if (!opened) return;
    if (i == 6) transmittance = text;
    if (!Succeeded(Send(kCodes[i] + text, 300)) && i < 2) ShowAnswer(Answer);
  }
  // Reads back the transmittance set, the last one sent, as a check of the transfer. Only this set
  // is compared.
  if (!Succeeded(Send("UCR,30", 300))) {
    ShowAnswer(Answer);
    return;
  }
  Log = "White Calibration data was send";
  // Compared without the five leading characters of the reply. The match is exact, character by
  // character, which works because ReadFileText has removed the zero padding of the file.
  if (Answer.size() > 5 && Answer.substr(5) == transmittance) {
    Send("USS,0", 300);
  } else {
    Log = "different from send data and calibration data";
  }
  Refresh();
}

void CM3600d_Dialog::OnSetWhiteTileId() {
  if (Cm36dg()) return;
  char message[kReplyMessageSize] = {};
  int result = Send("CIR", 64);
  if (!Succeeded(result)) {
    DecodeInstrumentReply(kCm3600dModel, Answer, message, sizeof message);
    MessageBox(message, "", platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
  } else {
    MessageBox("Set white tile ID Complete", "", platform::prompt::MB_OK | platform::prompt::MB_ICONINFORMATION);
  }
  WhiteTileId = std::atoi(Answer.size() > 5 ? Answer.substr(5, 8).c_str() : "0");
  // Takes the number from the edit field, so what is sent below is the user's entry and not the
  // number the instrument has just reported.
  UpdateData(true);
  // Eight digits with leading zeros: the library takes nothing else as a tile number.
  char command[32];
  std::snprintf(command, sizeof command, "CIS,%08d", WhiteTileId);
  result = Send(command, 300);
  if (!Succeeded(result)) {
    std::memset(message, 0, sizeof message);
    DecodeInstrumentReply(kCm3600dModel, Answer, message, sizeof message);
    MessageBox(message, "", platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
  } else {
    MessageBox("Set white tile ID Complete", "", platform::prompt::MB_OK | platform::prompt::MB_ICONINFORMATION);
  }
  UpdateData(false);
}

const ui::MessageMap* CM3600d_Dialog::GetMessageMap() const {
  using M = ui::MessageMapOf<CM3600d_Dialog>;
  // Built once and shared by all instances. OK and Cancel have no entry here and are left to the
  // map of the base class.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Clicked(kCm3600dSetCondition, &CM3600d_Dialog::OnSetCondition),
                                      M::Clicked(kCm3600dCalibration, &CM3600d_Dialog::OnCalibration),
                                      M::Clicked(kCm3600dUpload, &CM3600d_Dialog::OnUploadWhiteCalibration),
                                      M::Clicked(kCm3600dSetWhiteTile, &CM3600d_Dialog::OnSetWhiteTileId),
                                      M::Clicked(kCm3600dGetCondition, &CM3600d_Dialog::OnGetCondition),
                                      M::SelChange(kCm3600dAveragingCombo, &CM3600d_Dialog::OnAveragingChange),
                                      M::SelChange(kCm3600dSpecularCombo, &CM3600d_Dialog::OnSpecularChange),
                                      M::SelChange(kCm3600dLensCombo, &CM3600d_Dialog::OnLensChange),
                                      M::SelChange(kCm3600dUvCombo, &CM3600d_Dialog::OnUvChange),
                                      M::SelChange(kCm3600dModeCombo, &CM3600d_Dialog::OnModeChange),
                                  });
  return &map;
}

// Returns the result of the modal loop. Closing with OK does not save anything by itself: the
// choices reach the instrument and the file only through the button that sets the conditions.
int RunCm3600dSettings(ui::Window parent) {
  CM3600d_Dialog dialog(parent);
  return dialog.DoModal();
}

}  // namespace gui::instruments
