/*
 * Runs a modal picker that lists a folder's data files in a tree and previews the records of the
 * chosen one, a page of rows at a time. Opening the dialog resets the shared selection and fills
 * the tree. Selecting a file node copies its path into core::DataFileSelection, derives the record
 * count from the file size and sets up the scroll bar; the painters then read the visible rows
 * straight from disk. The dialog object itself keeps only the folder text, since selection, list
 * kind and result live in core. OK and Cancel write the result to core::PickedDataFilePath.
 */
#include "gui/readings/data_file_dialog.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <vector>

#include "core/data/records/measure_record_codec.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "core/data/spectra.h"
#include "core/data/state/data_file_picker.h"
#include "gui/graphs/flake_painters.h"
#include "gui/readings/folder_tree_dialog.h"
#include "gui/readings/open.h"
#include "platform/fs/fs.h"
#include "platform/gfx/resources.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace gui::readings {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace codec = core::measure_codec;
using platform::text::Format;
using ui::ControlKind;

namespace {

constexpr gfx::Color kBackground = gfx::RGB(95, 95, 95);
// Records lie back to back with no file header, so record k starts at byte k * kRecordSize and the
// file size alone gives the count.
constexpr std::size_t kRecordSize = codec::set::kSize;

// The tree's pictures by image index: open folder, closed folder, CSV file, measure-data file
// and a ring the tree does not use.
constexpr int kTreePictureIds[5] = {298, 297, 299, 300, 301};

// A plain 16 x 16 picture for an index whose bitmap the installation does not carry: yellow
// folders, a red and a blue ball, a grey ring, each on white.
gfx::Image DrawnTreePicture(int index) {
  gfx::Image image = gfx::Image::Create(16, 16);
  gfx::Canvas dc(image);
  dc.FillSolidRect(gfx::Rect{0, 0, 16, 16}, gfx::RGB(255, 255, 255));
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(128, 100, 0)});
  if (index <= 1) {
    dc.SelectBrush(gfx::Brush::Solid(gfx::RGB(255, 220, 60)));
    dc.Rectangle(1, 3, 8, 6);  // the tab
    if (index == 1) {
      dc.Rectangle(1, 5, 15, 14);
    } else {
      dc.Rectangle(1, 5, 13, 14);
      const gfx::Point lid[4] = {{4, 8}, {15, 8}, {12, 14}, {1, 14}};
      dc.Polygon(lid);
    }
    return image;
  }
  const gfx::Color colours[3] = {gfx::RGB(220, 30, 30), gfx::RGB(30, 60, 220), gfx::RGB(150, 150, 150)};
  // Maps indexes 2, 3 and 4 to colours 0, 1 and 2; the clamp keeps a larger index on the grey
  // instead of reading past the array.
  const gfx::Color c = colours[std::clamp(index - 2, 0, 2)];
  dc.SelectPen(gfx::Pen{gfx::PS_SOLID, index == 4 ? 3 : 1, c});
  dc.SelectBrush(index == 4 ? gfx::Brush::Null() : gfx::Brush::Solid(c));
  dc.Ellipse(2, 2, 14, 14);
  return image;
}

constexpr ui::ControlTemplate kControls[] = {
    {kDataFileFolderRefId, ControlKind::kButton, "Folder Ref.", 4, 4, 56, 14, ui::WS_TABSTOP},
    {kDataFileFolderTextId, ControlKind::kEdit, "", 64, 4, 236, 14,
     ui::WS_TABSTOP | ui::WS_BORDER | ui::ES_AUTOHSCROLL},
    {kDataFileCsvLampId, ControlKind::kFrame, "", 310, 4, 6, 14, ui::SS_SUNKEN},
    {kDataFileCsvId, ControlKind::kButton, "CSV File", 318, 4, 56, 14, ui::WS_TABSTOP},
    {kDataFileTmpLampId, ControlKind::kFrame, "", 380, 4, 6, 14, ui::SS_SUNKEN},
    {kDataFileTmpId, ControlKind::kButton, "TMP FIle", 388, 4, 56, 14, ui::WS_TABSTOP},
    {kDataFileTreeId, ControlKind::kTree, "", 4, 22, 200, 470,
     ui::WS_TABSTOP | ui::WS_BORDER | ui::TVS_HASBUTTONS | ui::TVS_HASLINES | ui::TVS_LINESATROOT |
         ui::TVS_SHOWSELALWAYS},
    {-1, ControlKind::kStatic, "Color", 214, 22, 30, 8},
    {-1, ControlKind::kStatic, "Number", 262, 22, 30, 8},
    {-1, ControlKind::kStatic, "Data", 300, 22, 30, 8},
    {kDataFilePanelId, ControlKind::kFrame, "", 208, 32, 330, 460, ui::SS_SUNKEN},
    {kDataFileScrollId, ControlKind::kScrollBar, "", 540, 32, 10, 460, ui::SBS_VERT},
    {ui::IDOK, ControlKind::kDefButton, "OK", 440, 498, 52, 16, ui::WS_TABSTOP},
    {ui::IDCANCEL, ControlKind::kButton, "Return", 498, 498, 52, 16, ui::WS_TABSTOP},
};
constexpr ui::DialogTemplate kTemplate{kDataFileDialogId,
                                       "Reading Data File",
                                       554,
                                       518,
                                       "MS Gothic",
                                       9,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

void Message(std::string_view text) { platform::prompt::MessageBox(text, "", platform::prompt::MB_OK); }

// Only measure-data files hold records; a CSV file's bytes are text, not records.
bool HoldsRecords(std::string_view path) { return path.find(".mdat") != std::string_view::npos; }

// Paints a row's colour cell; the records carry no texture values for it.
void PaintColourCell(ui::Window panel, const gfx::Rect& client, double row_height, int r,
                     const std::vector<core::Spectrum31>& spectra) {
  graphs::FlakeImageLayout layout;
  layout.target = client;
  layout.logical_width = client.Width();
  layout.logical_height = client.Height();
  layout.placement = 0;
  layout.origin_x = 0.0f;
  layout.origin_y = 1.0f;
  layout.x_left = 10;
  layout.x_right = 80;
  const int h = client.Height();
  // The layout counts y from the bottom while rows count from the top, hence the subtraction from
  // h. The cell covers 1/15 to 13/15 of its row: with a height of 460 and rows of 23, row 0 runs
  // from 441 to 459 and row 1 from 418 to 436, which leaves a gap between neighbours.
  layout.y0 = h - static_cast<int>(row_height * (r + 13.0 / 15.0));
  layout.y1 = h - static_cast<int>(row_height * (r + 1.0 / 15.0));
  layout.band_count = 100;
  graphs::PaintFlakeImage(panel, layout, spectra, {}, 0, 0);
}

}  // namespace

CFileList2::CFileList2() : Dialog(kTemplate) {}

void CFileList2::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Text(dx, kDataFileFolderTextId, folder_text_);
}

bool CFileList2::OnInitDialog() {
  Dialog::OnInitDialog();
  std::vector<gfx::Image> images;
  // Each id must have a picture before the push_back dereferences it, so a drawn one is registered
  // where the bitmap is missing. The order matters: tree items name their pictures by position in
  // this list.
  for (int k = 0; k < 5; ++k) {
    const int id = kTreePictureIds[k];
    if (!gfx::LoadResource(id)) gfx::RegisterResource(id, DrawnTreePicture(k));
    images.push_back(*gfx::LoadResource(id));
  }
  GetDlgItem<ui::TreeView>(kDataFileTreeId).SetImageList(images);
  core::DataFileListKind = 0;
  core::DataFolderTree.node_count = 0;
  // Clearing selected is enough to drop the previous run's choice: the painter and OnOK test it
  // first, and the next file selection sets count and top anew.
  core::DataFileSelection.selected = 0;
  RebuildTree(core::DataFolder);
  // Mode 12 changes just the text in the edit box; the tree above was still built from
  // core::DataFolder.
  folder_text_ = core::DataFilePickerMode == 12 ? "BYK Mac" : core::DataFolder;
  UpdateData(false);
  return true;
}

void CFileList2::RebuildTree(const std::string& folder) {
  BuildDataFolderTree(GetDlgItem<ui::TreeView>(kDataFileTreeId), folder);
}

// Repaints the whole panel from disk: black first, then one row per record from sel.top on. With
// no file selected the panel stays black. Each record row opens the file again, and the first
// failed open, seek or read shows a message and ends the painting, so the rows below it stay
// black.
void CFileList2::PaintRecordRows() {
  ui::Window panel = GetDlgItem<ui::Window>(kDataFilePanelId);
  const gfx::Rect client = panel.GetClientRect();
  {
    ui::ClientDC dc(panel);
    dc.FillSolidRect(client, gfx::RGB(0, 0, 0));
  }
  const core::DataFileSelectionRecord& sel = core::DataFileSelection;
  if (sel.selected == 0) return;
  const double h = client.Height() / static_cast<double>(kDataFileRows);
  // The clamps match the ten spectra made per row and the 31 values in each, so odd measuring
  // conditions cannot index past them.
  const int angles = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  static std::uint8_t record[kRecordSize];
  for (int r = 0; r < kDataFileRows; ++r) {
    const int k = sel.top + r;
    std::vector<core::Spectrum31> spectra(10);
    {
      // This canvas is released at the end of the block, before PaintColourCell draws into the
      // same panel.
      ui::ClientDC dc(panel);
      dc.SelectFont(
          gfx::Font::Create(14, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
      dc.SetBkMode(gfx::OPAQUE);
      dc.SetBkColor(gfx::RGB(0, 0, 0));
      const int y = static_cast<int>(r * h) + 6;
      // Rows past the last record still show their number, in a darker colour, with 32 blanks
      // after each label to overwrite the text area.
      if (k >= sel.count) {
        dc.SetTextColor(gfx::RGB(0, 100, 100));
        dc.TextOut(115, y, Format("%05d", k + 1));
        dc.TextOut(180, y, "ID     :" + std::string(32, ' '));
        dc.TextOut(180, y + 15, "Comment:" + std::string(32, ' '));
      } else {
        std::ifstream in(platform::fs::HostPath(sel.path), std::ios::binary);
        if (!in) {
          Message("MD_File open failer.");
          return;
        }
        if (!in.seekg(static_cast<std::streamoff>(k) * static_cast<std::streamoff>(kRecordSize))) {
          Message("MD_File seek failer.");
          return;
        }
        if (!in.read(reinterpret_cast<char*>(record), kRecordSize)) {
          Message("MD_File read failer.");
          return;
        }
        // The raw bytes also go to the shared buffer, one row after another, so after a paint it
        // holds the last record that was read.
        std::memcpy(core::MeasureDataSetRecordBuffer, record, kRecordSize);
        static codec::MeasureSetRecord rec;
        codec::Unpack(record, rec);
        dc.SetTextColor(gfx::RGB(0, 255, 255));
        dc.TextOut(115, y, Format("%05d", k + 1));
        dc.TextOut(180, y, "ID     :" + rec.id);
        dc.TextOut(180, y + 15, "Comment:" + rec.comment);
        for (int a = 0; a < angles; ++a)
          for (int b = 0; b < bands; ++b)
            spectra[static_cast<std::size_t>(a)][static_cast<std::size_t>(b)] = rec.spectra[a][b];
      }
    }
    PaintColourCell(panel, client, h, r, spectra);
  }
}

void CFileList2::PaintListKindLamps() {
  for (int kind = 0; kind < 2; ++kind) {
    ui::Window lamp = GetDlgItem<ui::Window>(kind == 0 ? kDataFileCsvLampId : kDataFileTmpLampId);
    ui::ClientDC dc(lamp);
    dc.FillSolidRect(lamp.GetClientRect(), core::DataFileListKind == kind ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  }
}

void CFileList2::Redraw() {
  PaintRecordRows();
  PaintListKindLamps();
}

void CFileList2::OnPaint() {
  ui::PaintDC dc(*this);
  Redraw();
}

// Handles a new tree selection. Folders and items without a node are ignored, which keeps the file
// chosen before. For a file the count is zeroed before the size is asked, so after a failed size
// query OnOK does not return the new path.
void CFileList2::OnTreeSelChange() {
  const int node = NodeOfTreeItem(GetDlgItem<ui::TreeView>(kDataFileTreeId).GetSelectedItem());
  if (node < 0 || core::DataFolderTree.nodes[node].is_file == 0) return;
  core::DataFileSelectionRecord& sel = core::DataFileSelection;
  // Copies the path, because a rebuild of the tree refills the nodes; a node's path buffer must be
  // at least as large as sel.path.
  std::memcpy(sel.path, core::DataFolderTree.nodes[node].path, sizeof sel.path);
  sel.count = 0;
  const std::optional<std::uint64_t> size = platform::fs::FileSize(sel.path);
  if (!size) {
    Message("MD_File stat fialer.");
    return;
  }
  // The division drops an incomplete last record: a file of 2.5 record sizes counts 2. A file that
  // holds no records keeps count 0 and is previewed as empty rows.
  const std::uint64_t records = HoldsRecords(sel.path) ? *size / kRecordSize : 0;
  sel.count = static_cast<std::int32_t>(std::min<std::uint64_t>(records, 0x7fffffff));
  sel.top = 0;
  ui::ScrollBar bar = GetDlgItem<ui::ScrollBar>(kDataFileScrollId);
  ui::ScrollInfo info;
  // SIF_DISABLENOSCROLL greys the bar when a file fits on one page instead of hiding it. The range
  // ends at the last record index, so 50 records give 0 to 49 with a page of 20; an empty file
  // gives 0 to 0.
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS | ui::SIF_DISABLENOSCROLL;
  info.nMin = 0;
  info.nMax = std::max(sel.count, 1) - 1;
  info.nPage = kDataFileRows;
  info.nPos = 0;
  bar.SetScrollInfo(info, true);
  bar.SetScrollPos(0);
  sel.selected = 1;
  PaintRecordRows();
}

// Works out the new top row from the bar's current position and the scroll code; codes not listed,
// such as the end of a scroll, keep the position and just repaint.
void CFileList2::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != kDataFileScrollId) return;
  int top = bar.GetScrollPos();
  switch (code) {
    case ui::SB_LINEUP:
      --top;
      break;
    case ui::SB_LINEDOWN:
      ++top;
      break;
    case ui::SB_PAGEUP:
      top -= kDataFileRows;
      break;
    case ui::SB_PAGEDOWN:
      top += kDataFileRows;
      break;
    case ui::SB_THUMBPOSITION:
    case ui::SB_THUMBTRACK:
      top = pos;
      break;
    case ui::SB_TOP:
      top = 0;
      break;
    case ui::SB_BOTTOM:
      top = kDataFileLastTop;
      break;
    default:
      break;
  }
  // Stops line and page steps at the ends: a page up from 5 gives -15 and then 0. The same value
  // goes to the selection and the bar, so that rows and thumb agree.
  top = std::clamp(top, 0, kDataFileLastTop);
  core::DataFileSelection.top = top;
  bar.SetScrollPos(top);
  PaintRecordRows();
}

void CFileList2::OnFolderRef() {
  platform::prompt::FolderRequest request;
  request.title = "フォルダを選択してください";
  const std::optional<std::string> folder = platform::prompt::PickFolder(request);
  if (!folder || folder->empty()) return;
  folder_text_ = folder->substr(0, 255);
  PaintRecordRows();
  UpdateData(false);
  RebuildTree(folder_text_);
}

void CFileList2::OnCsvFile() {
  // A press on the kind already lit does nothing, so the two buttons act like a pair of radio
  // buttons.
  if (core::DataFileListKind != 1) return;
  core::DataFileListKind = 0;
  PaintListKindLamps();
}

void CFileList2::OnTmpFile() {
  if (core::DataFileListKind != 0) return;
  core::DataFileListKind = 1;
  PaintListKindLamps();
}

void CFileList2::OnOK() {
  // Clearing first gives an empty result when nothing usable is selected and wipes a path left by
  // an earlier run. The copy takes the full size of the result buffer, so the selection's path
  // buffer must be at least that long.
  std::memset(core::PickedDataFilePath, 0, sizeof core::PickedDataFilePath);
  if (core::DataFileSelection.selected != 0 && core::DataFileSelection.count != 0)
    std::memcpy(core::PickedDataFilePath, core::DataFileSelection.path, sizeof core::PickedDataFilePath);
  Dialog::OnOK();
}

void CFileList2::OnCancel() {
  std::memset(core::PickedDataFilePath, 0, sizeof core::PickedDataFilePath);
  Dialog::OnCancel();
}

gfx::Brush CFileList2::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  // The folder tree takes the dialog's grey with white text, as the statics do; the edit,
  // buttons and scroll bar keep the standard look.
  const bool tree = ctl_color == ui::CTLCOLOR_LISTBOX && wnd.GetDlgCtrlID() == kDataFileTreeId;
  if (ctl_color == ui::CTLCOLOR_DLG || ctl_color == ui::CTLCOLOR_STATIC || tree) {
    dc.SetBkColor(kBackground);
    dc.SetTextColor(gfx::RGB(255, 255, 255));
    return gfx::Brush::Solid(kBackground);
  }
  return Dialog::OnCtlColor(dc, wnd, ctl_color);
}

const ui::MessageMap* CFileList2::GetMessageMap() const {
  using M = ui::MessageMapOf<CFileList2>;
  // Built once on the first call and chained to the base map, which gets the messages not listed
  // here. OK and Cancel are not in the list because they are handled by the virtual overrides.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CFileList2::OnPaint),
                                      M::VScroll(&CFileList2::OnVScroll),
                                      M::Clicked(kDataFileFolderRefId, &CFileList2::OnFolderRef),
                                      M::Clicked(kDataFileCsvId, &CFileList2::OnCsvFile),
                                      M::Clicked(kDataFileTmpId, &CFileList2::OnTmpFile),
                                      M::SelChange(kDataFileTreeId, &CFileList2::OnTreeSelChange),
                                      M::CtlColor(&CFileList2::OnCtlColor),
                                  });
  return &map;
}

int RunDataFileList() {
  CFileList2 picker;
  return picker.DoModal();
}

}  // namespace gui::readings
