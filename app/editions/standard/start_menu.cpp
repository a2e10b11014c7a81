/*
 * Shows a modal menu that steps aside while another window runs and comes back when that window
 * ends, with two painted panels naming folders from the shared core::SettingsBlock. RunStartMenu
 * builds the dialog and runs it, and GetMessageMap routes clicks, painting and colour requests to
 * the handlers. A folder choice goes through ChosenFolder into a core global and the settings
 * block, then to the settings file, and last to the panels. That order matters, because drawing a
 * panel loads the block from the file again.
 */
#include "app/editions/standard/start_menu.h"

#include <optional>
#include <string>

#include "app/editions/standard/standard_window.h"
#include "app/editions/tablet/tablet_window.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/tables/edition_profile.h"
#include "gui/database/open.h"
#include "gui/gonio/open.h"
#include "platform/fs/fs.h"
#include "platform/gfx/resources.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/message_map.h"

namespace app {

using gui::database::RunDataConvert;

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

// The two folder panels are empty frames: their label and folder text are painted by
// DrawFolderPanel, not held as control text.
constexpr ui::ControlTemplate kControls[] = {
    {start_ids::kMeasureMode, ControlKind::kButton, "Measure Mode", 10, 10, 110, 30, ui::WS_TABSTOP},
    {start_ids::kPainterMode, ControlKind::kButton, "Painter Mode", 130, 10, 110, 30, ui::WS_TABSTOP},
    {start_ids::kDataFolderPanel, ControlKind::kFrame, "", 10, 50, 200, 22},
    {start_ids::kChooseDataFolder, ControlKind::kButton, "...", 215, 52, 25, 16, ui::WS_TABSTOP},
    {start_ids::kPrimaryFolderPanel, ControlKind::kFrame, "", 10, 78, 200, 22},
    {start_ids::kChoosePrimaryFolder, ControlKind::kButton, "...", 215, 80, 25, 16, ui::WS_TABSTOP},
    {start_ids::kDataConvert, ControlKind::kButton, "Data Convert", 10, 108, 110, 16, ui::WS_TABSTOP},
    {start_ids::kPicture, ControlKind::kPicture, "", 130, 108, 110, 16, ui::SS_BITMAP},
};
constexpr ui::DialogTemplate kTemplate{kStartMenuId,
                                       "Start Menu",
                                       250,
                                       132,
                                       "MS Shell Dlg",
                                       8,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

constexpr gfx::Color kBackground = gfx::RGB(165, 165, 165);
constexpr gfx::Color kPanel = gfx::RGB(80, 80, 80);
// The settings' folder fields keep 255 bytes and a NUL.
constexpr std::size_t kFolderField = sizeof(core::SettingsRecord::DataFolderSetting);

// The folder of a chosen marker file: the path without its file name and separator.
std::optional<std::string> ChosenFolder(const std::string& initial) {
  platform::prompt::FileRequest request;
  request.filter = "Data Folder Marker (*.pit)|*.pit||";
  request.default_extension = "pit";
  request.initial_name = "*.pit";
  // The dialog starts in the folder now set, so the user moves on from the current choice.
  request.initial_folder = initial;
  const std::optional<std::string> chosen = platform::prompt::PickFile(request);
  if (!chosen) return std::nullopt;
  // Both separators count. For "C:\Data\a.pit" the last one is at index 7, and the first seven
  // characters, "C:\Data", are the folder. A name with no separator, or with its last one at the
  // very start, leaves no folder name and counts as no choice.
  const std::size_t cut = chosen->find_last_of("\\/");
  if (cut == std::string::npos || cut == 0) return std::nullopt;
  // Kept in the drive-letter form where the folder lies on a drive, as the settings name it.
  std::string folder = platform::fs::SystemPath(chosen->substr(0, cut));
  // The comparison is >= because the field also holds the closing NUL: 255 characters still fit,
  // 256 are refused.
  if (folder.size() >= kFolderField) {
    // Cut to the field it would name another folder.
    platform::prompt::MessageBox("The folder name is too long.");
    // Gives the same empty result as a cancelled dialog, so the callers leave the settings
    // untouched in both cases.
    return std::nullopt;
  }
  return folder;
}

}  // namespace

CStartMenu2::CStartMenu2(ui::Window parent) : Dialog(kTemplate, parent) {}
CStartMenu2::~CStartMenu2() = default;

bool CStartMenu2::OnInitDialog() {
  Dialog::OnInitDialog();
  if (const auto icon = gfx::LoadResource(kStartMenuIcon)) SetIcon(*icon, true);
  // The icon and the picture are optional: if a resource does not load, the menu opens without it.
  if (const auto picture = gfx::LoadResource(kStartMenuBitmap))
    GetDlgItem<ui::Static>(start_ids::kPicture).SetBitmap(*picture);
  // Kept in a member because OnCtlColor hands it out whenever the dialog's background is asked
  // for.
  background_ = gfx::Brush::Solid(kBackground);
  GetDlgItem(start_ids::kMeasureMode).ShowWindow(ui::SW_SHOW);
  GetDlgItem(start_ids::kPainterMode).ShowWindow(ui::SW_SHOW);
  // Read here without the file check of ReadSettingsQuietly, so this is the call that can report a
  // missing file.
  core::AccessSettingsFile(core::kSettingsReadSystem);
  SetWindowText(platform::text::Format("Tessaline %d   Version C01", 10));
  return true;
}

// Gives the grey brush for the dialog's own surface; any other kind keeps the colours of the base
// class.
gfx::Brush CStartMenu2::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int kind) {
  if (kind == ui::CTLCOLOR_DLG) return background_;
  return Dialog::OnCtlColor(dc, wnd, kind);
}

// The base class paints first, so that the panels are drawn on top of its result.
void CStartMenu2::OnPaint() {
  Dialog::OnPaint();
  DrawDataFolderPanel();
  DrawPrimaryFolderPanel();
}

// Paints straight into the client area of the panel control through a device context of its own,
// which lets the folder handlers refresh a panel without waiting for a paint message. The small
// grey label goes at y 3 and the larger white folder name below it at y 18.
void CStartMenu2::DrawFolderPanel(int id, const char* label, const char* folder) {
  ui::Window panel = GetDlgItem(id);
  const std::unique_ptr<ui::ClientDC> dc = panel.GetDC();
  if (!dc) return;
  dc->FillSolidRect(panel.GetClientRect(), kPanel);
  dc->SetBkColor(kPanel);
  dc->SelectFont(
      gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc->SetTextColor(gfx::RGB(150, 150, 150));
  dc->TextOut(20, 3, label);
  dc->SelectFont(
      gfx::Font::Create(14, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc->SetTextColor(gfx::RGB(255, 255, 255));
  dc->TextOut(20, 18, platform::text::Format("  %s", folder));
}

// Every drawing reads the settings again, so a folder a mode window changed shows at once; a
// missing settings file is said once, at the start, not at every repaint.
namespace {
// When the file is absent the block keeps the values it has, and the panels show those.
void ReadSettingsQuietly() {
  if (platform::fs::FileExists(core::FindSystemSettingsFile())) core::AccessSettingsFile(core::kSettingsReadSystem);
}
}  // namespace

void CStartMenu2::DrawDataFolderPanel() {
  ReadSettingsQuietly();
  const std::string folder = platform::text::FromField(core::SettingsBlock.DataFolderSetting);
  DrawFolderPanel(start_ids::kDataFolderPanel, "LOCAL PATH NAME:", folder.c_str());
}

void CStartMenu2::DrawPrimaryFolderPanel() {
  ReadSettingsQuietly();
  const std::string folder = platform::text::FromField(core::SettingsBlock.PrimaryDataFolderSetting);
  DrawFolderPanel(start_ids::kPrimaryFolderPanel, "PRIMAY PATH NAME:", folder.c_str());
}

void CStartMenu2::OnChooseDataFolder() {
  const std::optional<std::string> folder =
      ChosenFolder(platform::text::FromField(core::SettingsBlock.DataFolderSetting));
  // A cancelled or refused choice ends here, before the global, the block or the file changes.
  if (!folder) return;
  core::DataFolder = *folder;
  platform::text::CopyToField(*folder, core::SettingsBlock.DataFolderSetting);
  // Must come before the drawing below: that reads the file back into the block, and an unwritten
  // choice would be replaced by the old folder.
  core::AccessSettingsFile(core::kSettingsWriteSystem);
  DrawDataFolderPanel();
  DrawPrimaryFolderPanel();
}

void CStartMenu2::OnChoosePrimaryFolder() {
  const std::optional<std::string> folder =
      ChosenFolder(platform::text::FromField(core::SettingsBlock.PrimaryDataFolderSetting));
  if (!folder) return;
  core::PrimaryDataFolder = *folder;
  platform::text::CopyToField(*folder, core::SettingsBlock.PrimaryDataFolderSetting);
  // Written before the redraw for the same reason as in OnChooseDataFolder.
  core::AccessSettingsFile(core::kSettingsWriteSystem);
  DrawDataFolderPanel();
  DrawPrimaryFolderPanel();
}

// Relies on `run` returning only when the window it opened has closed, since the menu is shown
// again right after it.
template <typename F>
void CStartMenu2::WhileHidden(F run) {
  ShowWindow(ui::SW_HIDE);
  // Only the stacking order changes: the two flags make the zero position and size count for
  // nothing.
  SetWindowPos(ui::ZOrder::kBottom, 0, 0, 0, 0, ui::SWP_NOMOVE | ui::SWP_NOSIZE);
  run();
  ShowWindow(ui::SW_RESTORE);
}

void CStartMenu2::OnMeasureMode() {
  WhileHidden([] { gui::gonio::RunMeasureVarDialog(); });
}

void CStartMenu2::OnPainterMode() {
  const core::PainterMode mode = core::CurrentEdition().painter_mode;
  // Leaves before WhileHidden, so a click does not make the menu vanish and reappear when the
  // edition has no painter mode.
  if (mode == core::PainterMode::kOff) return;
  WhileHidden([mode] {
    if (mode == core::PainterMode::kTabletWindow)
      RunTabletMainWindow();
    else if (mode == core::PainterMode::kStandardWindow)
      RunStandardWindow();
  });
}

// Unlike the two mode buttons, this leaves the menu visible while the conversion runs.
void CStartMenu2::OnDataConvert() { RunDataConvert(); }

const ui::MessageMap* CStartMenu2::GetMessageMap() const {
  using M = ui::MessageMapOf<CStartMenu2>;
  // Built once, at the first call, and shared by all instances, which works because it holds
  // member pointers and no object. Messages without an entry here fall through to the map of the
  // base class.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Clicked(start_ids::kMeasureMode, &CStartMenu2::OnMeasureMode),
                                      M::Clicked(start_ids::kPainterMode, &CStartMenu2::OnPainterMode),
                                      M::Clicked(start_ids::kChooseDataFolder, &CStartMenu2::OnChooseDataFolder),
                                      M::Clicked(start_ids::kChoosePrimaryFolder, &CStartMenu2::OnChoosePrimaryFolder),
                                      M::Clicked(start_ids::kDataConvert, &CStartMenu2::OnDataConvert),
                                      M::Paint(&CStartMenu2::OnPaint),
                                      M::CtlColor(&CStartMenu2::OnCtlColor),
                                  });
  return &map;
}

void RunStartMenu() {
  CStartMenu2 menu;
  // Returns when the dialog closes, so the menu object on the stack outlives its window.
  menu.DoModal();
}

}  // namespace app
