/*
 * Builds and runs a modal dialog that copies work from one data folder into another in a chosen
 * format, or runs the clean-up. The button handlers only collect choices in members: two folders,
 * one mode and six object switches. OnOk then hands them all at once to a DataConversion and
 * drives it step by step on the dialog's own thread. Lamps beside the buttons are repainted
 * straight from those members, so a handler must change the member first and paint afterwards. The
 * Option button stands apart: it acts at once and uses neither the folders nor the switches.
 */
#include "gui/database/data_convert_dialog.h"

#include "core/data/settings_block.h"
#include "database/maintenance/data_conversion.h"
#include "gui/common/panel_lamps.h"
#include "gui/database/open.h"
#include "platform/gfx/gdi.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace gui::database {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace prompt = platform::prompt;
using ui::ControlKind;
using namespace convert_id;

namespace {

// The position in this table is also the mode number: text k belongs to button kFormats[k], lamp
// kFormatLamps[k] and mode_ == k. A new order here needs the same order in the id arrays.
constexpr const char* kFormatTexts[6] = {
    "10 to 5 Format : 6 to 5 Angle ", "20 to 5 Format : 6, 11, 19 to 5 Angle ", "20 to 10 Format : 11, 19 to 6 Angle ",
    "5 to 10 Format : 5 to 6 Angle ", "5 to 20 Format : 5 to 6 Angle ",         "Clean Up"};
constexpr const char* kObjectTexts[6] = {"Work Data",         "Primary Data",   "General Data Base",
                                         "Private Data Base", "User Data Base", "Measure Data File"};

std::vector<ui::ControlTemplate> Controls() {
  std::vector<ui::ControlTemplate> c;
  c.push_back({kFrom, ControlKind::kButton, "From:", 8, 8, 36, 14, ui::WS_TABSTOP});
  c.push_back({kFromText, ControlKind::kStatic, "", 48, 10, 280, 12, ui::SS_SUNKEN});
  c.push_back({kTo, ControlKind::kButton, "To:", 8, 26, 36, 14, ui::WS_TABSTOP});
  c.push_back({kToText, ControlKind::kStatic, "", 48, 28, 280, 12, ui::SS_SUNKEN});
  // Each pass lays out one row with a format on the left and an object on the right, 17 units
  // apart. Row 5 lands at 50 + 17 * 5 = 135 and ends at 149, just above the caption placed at 153;
  // a seventh row would run into it.
  for (int k = 0; k < 6; ++k) {
    const int y = 50 + 17 * k;
    c.push_back({kFormatLamps[k], ControlKind::kFrame, "", 8, y, 8, 14});
    c.push_back({kFormats[k], ControlKind::kButton, kFormatTexts[k], 20, y, 160, 14, ui::WS_TABSTOP});
    c.push_back({kObjectLamps[k], ControlKind::kFrame, "", 192, y, 8, 14});
    c.push_back({kObjects[k], ControlKind::kButton, kObjectTexts[k], 204, y, 124, 14, ui::WS_TABSTOP});
  }
  // Captions share the id -1 because no code looks them up again.
  c.push_back({-1, ControlKind::kStatic, " Depend on your Object", 20, 153, 160, 10});
  c.push_back({-1, ControlKind::kStatic, "PROGRESS", 8, 170, 40, 10});
  c.push_back({kProgress, ControlKind::kStatic, "", 48, 168, 280, 12, ui::SS_SUNKEN});
  c.push_back({kOption, ControlKind::kButton, "Option", 8, 188, 60, 16, ui::WS_TABSTOP});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 208, 188, 58, 16, ui::WS_TABSTOP});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 270, 188, 58, 16, ui::WS_TABSTOP});
  return c;
}

const ui::DialogTemplate& Template() {
  // Both statics are built on the first call and live until the program ends, so each dialog
  // shares one template. The control list has to come first because the template is made from it.
  static const std::vector<ui::ControlTemplate> controls = Controls();
  static const ui::DialogTemplate t{kDataConvertDialogId,
                                    "Data Convert",
                                    336,
                                    210,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// Searches the array instead of subtracting the first id, because the ids have gaps: the formats
// run from 1751 to 1755 and then jump to 1771. Gives -1 for an id that is not in the array.
int IndexOf(const int (&ids)[6], int id) {
  for (int k = 0; k < 6; ++k)
    if (ids[k] == id) return k;
  return -1;
}

}  // namespace

DataConvert::DataConvert() : Dialog(Template()) {}

void DataConvert::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Text(dx, kFromText, from_);
  ui::DDX_Text(dx, kToText, to_);
  ui::DDX_Text(dx, kProgress, progress_);
}

// Starts from empty folders, no objects and the clean-up mode, then writes the cleared texts to
// the fields. The lamps are not touched here; they follow with the first OnPaint.
bool DataConvert::OnInitDialog() {
  Dialog::OnInitDialog();
  from_.clear();
  to_.clear();
  objects_.fill(0);
  mode_ = ::database::kConvertCleanUp;
  UpdateData(false);
  return true;
}

void DataConvert::PaintIndicators() {
  const gfx::Color yellow = gfx::RGB(255, 255, 0);
  for (int k = 0; k < 6; ++k) {
    // Modes exclude each other, so one comparison with the row number lights at most one format
    // lamp, while each object has its own flag and several may be lit. The lamp of the clean-up
    // lights only as long as kConvertCleanUp equals its row number.
    FillLamp(GetDlgItem(kFormatLamps[k]), mode_ == k, yellow);
    FillLamp(GetDlgItem(kObjectLamps[k]), objects_[k] == 1, yellow);
  }
}

void DataConvert::OnPaint() {
  // The paint context is not drawn on, but it has to exist: it marks the window as painted, and
  // without it Windows would keep sending paint messages. The lamps are drawn on their own
  // controls.
  ui::PaintDC dc(*this);
  PaintIndicators();
}

// The user picks a marker file, and the folder that MarkerFolder derives from it is the result.
// The argument is written only on success, so a cancelled or refused choice keeps the folder
// chosen before.
bool DataConvert::ChooseFolder(std::string& folder) {
  prompt::FileRequest request;
  request.default_extension = "pit";
  request.initial_name = "*.pit";
  request.initial_folder = platform::text::FromField(core::SettingsBlock.DataFolderSetting);
  const auto chosen = prompt::PickFile(request);
  if (!chosen) return false;
  const std::string parent = ::database::MarkerFolder(*chosen);
  if (parent.empty()) {
    MessageBox("Please choose the marker file (*.pit) in the root of a data folder.");
    return false;
  }
  folder = parent;
  return true;
}

void DataConvert::OnFrom() {
  if (ChooseFolder(from_)) UpdateData(false);
}

// The To folder becomes the data folder only while the conversion runs.
void DataConvert::OnTo() {
  if (ChooseFolder(to_)) UpdateData(false);
}

// Handles the five format buttons by their range and the clean-up through OnCleanUp. Pressing the
// lit format again leaves it on, since a mode is always selected.
void DataConvert::OnFormatButton(int id) {
  const int k = IndexOf(kFormats, id);
  if (k < 0) return;
  mode_ = k;
  PaintIndicators();
}

// The clean-up id 1771 lies outside the range 1751 to 1755, so it has its own map entry and passes
// its id on by hand.
void DataConvert::OnCleanUp() { OnFormatButton(kFormats[5]); }

void DataConvert::OnObjectToggle(int id) {
  const int k = IndexOf(kObjects, id);
  if (k < 0) return;
  objects_[static_cast<std::size_t>(k)] = objects_[static_cast<std::size_t>(k)] ? 0 : 1;
  PaintIndicators();
}

// Both checks come before the conversion object is made, so a refused input leaves the dialog open
// with its choices intact.
void DataConvert::OnOk() {
  if (from_.empty() || to_.empty()) {
    MessageBox("Path not inputed.");
    return;
  }
  // Converting a folder into itself would read records it has already overwritten.
  if (::database::SameDataFolder(from_, to_)) {
    MessageBox("The From and To folders must be different data folders.");
    return;
  }
  ::database::DataConversion run({mode_, objects_, from_, to_});
  // The progress text is written before the step runs, so the field names the work under way and
  // not the work just done. The loop holds the dialog's thread, so clicks are not handled until a
  // step lets them through or the loop ends.
  while (run.Next()) {
    progress_ = run.Progress();
    UpdateData(false);
    run.RunNext();
  }
  EndDialog(ui::IDOK);
}

void DataConvert::OnReturn() { EndDialog(ui::IDCANCEL); }

void DataConvert::OnOption() {
  if (MessageBox("Rescale the formulas of the general data base?", "", prompt::MB_YESNO | prompt::MB_ICONQUESTION) !=
      prompt::IDYES)
    return;
  // The message appears only when at least one entry was rescaled; with a count of 0 the dialog
  // stays silent.
  if (::database::RescaleGeneralFormulas().entries > 0) MessageBox("Convert Completed.");
}

const ui::MessageMap* DataConvert::GetMessageMap() const {
  using M = ui::MessageMapOf<DataConvert>;
  // Built once on the first call and chained to the map of Dialog, which gets the messages not
  // listed here.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&DataConvert::OnPaint),
                                      M::Clicked(ui::IDOK, &DataConvert::OnOk),
                                      M::Clicked(ui::IDCANCEL, &DataConvert::OnReturn),
                                      M::Clicked(kFrom, &DataConvert::OnFrom),
                                      M::Clicked(kTo, &DataConvert::OnTo),
                                      M::ClickedRange(kFormats[0], kFormats[4], &DataConvert::OnFormatButton),
                                      M::Clicked(kFormats[5], &DataConvert::OnCleanUp),
                                      M::ClickedRange(kObjects[0], kObjects[5], &DataConvert::OnObjectToggle),
                                      M::Clicked(kOption, &DataConvert::OnOption),
                                  });
  return &map;
}

int RunDataConvert() {
  DataConvert dialog;
  return dialog.DoModal();
}

}  // namespace gui::database
