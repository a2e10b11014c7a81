/*
 * Runs a modal editor for one reference record, chosen by core::ReferenceArgs (Number and Kind),
 * which must be set before the dialog opens. Opening reads the record into the shared buffer
 * core::PrimaryRecordBuffers.Reference; the fields are copies of that buffer, moved by UpdateData
 * through titles_ and note_, and go back into it when an edit loses the focus. The stored record
 * changes only on Save or Delete, while a picked picture waits in picture_ until Save. edited_
 * links the handlers: it lets Save run and makes Return ask first.
 */
#include "gui/primarydata/reference_info_dialog.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <vector>

#include "core/data/records/primary_buffers.h"
#include "core/data/records/primary_reference_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/primary_editor_state.h"
#include "gui/primarydata/scroll_steps.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"
#include "platform/gfx/gdi.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace gui::primarydata {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

// Edit ids in row order. They form two separate runs, so a row is found by its place in this table
// and not by arithmetic on the id: 1004 is row 4.
constexpr int kTitleEdits[10] = {2766, 2767, 2768, 1003, 1004, 1005, 1006, 1007, 1008, 1009};
// Tops of the rows, 13 or 14 units apart, which keeps the 12-unit-high controls of neighbouring
// rows from overlapping.
constexpr int kRowY[10] = {4, 18, 32, 46, 59, 73, 87, 101, 114, 128};
// Indexed by zoom_, which must stay in 0..19. Actual size is step 9; the opening step 10 enlarges
// to 1.2.
constexpr double kZoom[20] = {0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0,
                              1.2, 1.5, 1.8, 2.0, 2.5, 3.0, 4.0, 5.0, 7.5, 10.0};
// Field lengths and at the same time the distance from one entry to the next: title 3 starts 768
// bytes into the titles, note 3 starts 12288 bytes into the notes.
constexpr std::size_t kTitleBytes = 256, kNoteBytes = 4096;

std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  const std::uint32_t edit = ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP;
  for (int r = 0; r < 10; ++r) {
    // Markers take the odd offsets from kReferenceRowButton0 and buttons the even ones.
    // OnSelectRow and PaintMarkers rely on this: row 3 has button 2779 and marker 2780.
    c.push_back({kReferenceRowButton0 + 1 + 2 * r, ControlKind::kFrame, "", 2, kRowY[r], 6, 12, ui::SS_BLACKFRAME});
    c.push_back({kReferenceRowButton0 + 2 * r, ControlKind::kButton, "", 10, kRowY[r], 17, 12, ui::WS_TABSTOP});
    c.push_back({kTitleEdits[r], ControlKind::kEdit, "", 31, kRowY[r], 269, 12, edit});
  }
  c.push_back({kReferenceBar, ControlKind::kScrollBar, "", 301, 5, 9, 136, ui::SBS_VERT});
  // ES_WANTRETURN lets Enter start a new line in the note; without it the key would press the
  // default button, Save.
  c.push_back(
      {kReferenceNoteEdit, ControlKind::kEdit, "", 2, 143, 308, 259,
       ui::ES_MULTILINE | ui::ES_AUTOVSCROLL | ui::ES_WANTRETURN | ui::WS_VSCROLL | ui::WS_BORDER | ui::WS_TABSTOP});
  c.push_back({kReferenceLoad, ControlKind::kButton, "Reference", 313, 4, 68, 14, ui::WS_TABSTOP});
  c.push_back({kReferenceZoomIn, ControlKind::kButton, "(+)", 383, 4, 39, 14, ui::WS_TABSTOP});
  c.push_back({kReferenceZoomOut, ControlKind::kButton, "(-)", 424, 4, 39, 14, ui::WS_TABSTOP});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "Save", 477, 4, 68, 14, ui::WS_TABSTOP});
  c.push_back({kReferenceDelete, ControlKind::kButton, "Delete", 562, 4, 68, 14, ui::WS_TABSTOP});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 678, 4, 39, 14, ui::WS_TABSTOP});
  c.push_back({kReferencePicture, ControlKind::kFrame, "", 313, 21, 404, 382, ui::SS_BLACKFRAME});
  return c;
}

// Both statics are built on the first call and live until the program ends, so the returned
// reference outlasts every dialog that uses it.
const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kReferenceInfoDialogId,
                                    "Base Data Reference Information",
                                    719,
                                    404,
                                    "Meiryo UI",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// A view of the shared buffer, not a copy: what is written through it is what the next Save
// stores.
std::span<std::uint8_t> Record() { return core::PrimaryRecordBuffers.Reference; }

// The entry is not checked here. Callers keep it in 0..29, as first_ is at most 20 and a row at
// most 9.
std::string Title(int entry) {
  return platform::bytes::ByteReader(Record()).Text(core::kReferenceTextsOffset + kTitleBytes * entry, kTitleBytes);
}
std::string Note(int entry) {
  return platform::bytes::ByteReader(Record()).Text(core::kReferenceNotesOffset + kNoteBytes * entry, kNoteBytes);
}
// Texts longer than their field are cut on a character boundary; they never reach the next entry.
void SetTitle(int entry, const std::string& text) {
  platform::bytes::ByteWriter(Record()).Text(core::kReferenceTextsOffset + kTitleBytes * entry, kTitleBytes, text);
}
void SetNote(int entry, const std::string& text) {
  platform::bytes::ByteWriter(Record()).Text(core::kReferenceNotesOffset + kNoteBytes * entry, kNoteBytes, text);
}

}  // namespace

// A row outside 0..9 gives 0, which is none of the edits' ids.
int ReferenceTitleEdit(int row) { return row >= 0 && row < 10 ? kTitleEdits[row] : 0; }

// ShowEntry takes the empty result as "no picture to load". The number is padded to four digits
// but not limited to them: 12345 gives PDR12345.bmp.
std::string ReferencePicturePath(int kind, int number) {
  static const char* const kFolders[4] = {"CL", "EM", "EP", "FF"};
  if (kind < 0 || kind > 3) return {};
  return platform::text::Format("%s\\ImageData\\PrimaryData\\%s\\PDR%04d.bmp", core::PrimaryDataFolder.c_str(),
                                kFolders[kind], number);
}

CZQBaseDataRefInfo::CZQBaseDataRefInfo(ui::Window parent) : Dialog(Template(), parent) {}

// Runs in both directions: UpdateData(false) sends the members to the fields, UpdateData(true)
// reads the fields into the members. Each call moves all ten titles and the note together.
void CZQBaseDataRefInfo::DoDataExchange(ui::DataExchange& dx) {
  for (int r = 0; r < 10; ++r) ui::DDX_Text(dx, kTitleEdits[r], titles_[r]);
  ui::DDX_Text(dx, kReferenceNoteEdit, note_);
}

bool CZQBaseDataRefInfo::OnInitDialog() {
  Dialog::OnInitDialog();
  // A record that cannot be read shows as empty, never as the colorant read before.
  std::memset(core::PrimaryRecordBuffers.Reference, 0, sizeof core::PrimaryRecordBuffers.Reference);
  // Clearing again after a failed read drops whatever the attempt may have left in the buffer.
  if (core::AccessPrimaryReference(core::ReferenceArgs.Number, core::kPrimaryReferenceRead, core::ReferenceArgs.Kind) !=
      0)
    std::memset(core::PrimaryRecordBuffers.Reference, 0, sizeof core::PrimaryRecordBuffers.Reference);
  ui::ScrollInfo info{};
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS | ui::SIF_DISABLENOSCROLL;
  // Thirty entries with a page of ten: the thumb stops at 29 - 10 + 1 = 20, the same limit to
  // which OnVScroll clamps first_.
  info.nMax = 29;
  info.nPage = 10;
  ui::ScrollBar(GetDlgItem(kReferenceBar)).SetScrollInfo(info);
  first_ = selected_ = 0;
  zoom_ = 10;
  edited_ = false;
  picture_.Destroy();
  ShowTitles();
  ShowEntry();
  return true;
}

// Fills the rows from entry first_ on. The note field is rewritten as well, from note_, since the
// exchange covers all fields.
void CZQBaseDataRefInfo::ShowTitles() {
  for (int r = 0; r < 10; ++r) titles_[r] = Title(first_ + r);
  UpdateData(false);
}

// Shows the selected entry's note and loads the picture from its file. The path depends on kind
// and number alone, so all 30 entries share one picture.
void CZQBaseDataRefInfo::ShowEntry() {
  note_ = Note(selected_);
  UpdateData(false);
  // Released before the load, so that a missing file or an unknown kind leaves the frame grey and
  // not with the former picture.
  picture_.Destroy();
  const std::string path = ReferencePicturePath(core::ReferenceArgs.Kind, core::ReferenceArgs.Number);
  if (!path.empty()) picture_.Load(platform::fs::HostPath(path));
  PaintPicture();
}

// Draws straight onto the frame control, so nothing keeps the result: OnPaint has to draw it
// again, and so does every handler that changes the picture or the zoom.
void CZQBaseDataRefInfo::PaintPicture() {
  ui::Window frame = GetDlgItem(kReferencePicture);
  ui::ClientDC dc(frame);
  const gfx::Rect r = frame.GetClientRect();
  // The fill comes first because a picture drawn smaller than before would otherwise leave its old
  // edges around it.
  dc.FillSolidRect(r, gfx::RGB(180, 180, 180));
  if (picture_.IsNull()) return;
  dc.SetStretchBltMode(gfx::HALFTONE);
  const double f = kZoom[zoom_];
  // Scaled from the top left corner and cut off at the frame. A 300 x 200 picture at step 11 (1.5)
  // is drawn 450 x 300; fractions of a pixel are dropped.
  dc.StretchBlt(0, 0, static_cast<int>(picture_.Width() * f), static_cast<int>(picture_.Height() * f), picture_, 0, 0,
                picture_.Width(), picture_.Height(), gfx::SRCCOPY);
}

// Yellow marks the selected row, black the others. When the selection is scrolled out of view no
// row matches: entry 3 with first_ at 5 gives -2, and all ten are black.
void CZQBaseDataRefInfo::PaintMarkers() {
  for (int r = 0; r < 10; ++r) {
    ui::Window marker = GetDlgItem(kReferenceRowButton0 + 1 + 2 * r);
    ui::ClientDC dc(marker);
    dc.FillSolidRect(marker.GetClientRect(), selected_ - first_ == r ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  }
}

// The picture and the markers lie in child controls with device contexts of their own, so nothing
// is drawn through `paint` itself.
void CZQBaseDataRefInfo::OnPaint() {
  ui::PaintDC paint(*this);
  UpdateData(false);
  UpdateData(true);
  PaintPicture();
  PaintMarkers();
}

// Called when a title edit loses the focus. The edit's place in kTitleEdits plus first_ gives the
// entry: with first_ at 12, edit 1004 writes entry 16.
void CZQBaseDataRefInfo::OnTitleChanged(int id) {
  const int* at = std::find(std::begin(kTitleEdits), std::end(kTitleEdits), id);
  if (at == std::end(kTitleEdits)) return;
  UpdateData(true);
  SetTitle(first_ + static_cast<int>(at - kTitleEdits), titles_[at - kTitleEdits]);
  edited_ = true;
}

void CZQBaseDataRefInfo::OnNoteChanged() {
  UpdateData(true);
  SetNote(selected_, note_);
  UpdateData(false);
  edited_ = true;
}

void CZQBaseDataRefInfo::OnSelectRow(int id) {
  const int row = (id - kReferenceRowButton0) / 2;
  // The mapped id range also spans the markers, whose odd offsets are refused here. The remainder
  // test also catches an id just below the range, which the division would round to row 0.
  if ((id - kReferenceRowButton0) % 2 != 0 || row < 0 || row > 9) return;
  selected_ = first_ + row;
  ShowEntry();
  PaintMarkers();
}

void CZQBaseDataRefInfo::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  if (bar.GetDlgCtrlID() != kReferenceBar) return;
  const int next = ScrollTarget(code, bar.GetScrollPos(), pos, 10, 0, 29);
  // ScrollTarget may ask for a position outside the range: a page down from 15 gives 25, which
  // becomes 20 and shows entries 20 to 29. The selection and its note stay as they are.
  first_ = std::clamp(next, 0, 20);
  bar.SetScrollPos(first_, true);
  ShowTitles();
  PaintMarkers();
}

void CZQBaseDataRefInfo::OnZoomIn() {
  // 19 is the last index of kZoom, which PaintPicture reads without a check of its own.
  if (zoom_ < 19) ++zoom_;
  PaintPicture();
}

void CZQBaseDataRefInfo::OnZoomOut() {
  if (zoom_ > 0) --zoom_;
  PaintPicture();
}

void CZQBaseDataRefInfo::OnReference() {
  platform::prompt::FileRequest request;
  request.default_extension = "bmp";
  request.initial_name = "*.bmp";
  request.filter = gfx::Image::ImporterFilter();
  request.filter_index = filter_index_;
  // The dialog reports into a local, so cancelling leaves the remembered filter as it was.
  int chosen = filter_index_;
  request.chosen_filter = &chosen;
  const std::optional<std::string> path = platform::prompt::PickFile(request);
  if (!path) return;
  filter_index_ = chosen;
  picture_.Destroy();
  const std::filesystem::path chosen_file = platform::fs::HostPath(*path);
  if (!picture_.Load(chosen_file)) {
    const auto [code, text] = gfx::Image::LoadFailure(chosen_file);
    MessageBox(platform::text::Format("Load image failed:\n%x - %s", code, text));
    return;
  }
  // The picked picture is so far only in memory; the flag lets OnOK write it under the record's
  // own path.
  edited_ = true;
  PaintPicture();
}

// Stores the record first and the picture second, and leaves the dialog open. Without edits it
// does nothing.
void CZQBaseDataRefInfo::OnOK() {
  if (!edited_) return;
  if (core::AccessPrimaryReference(core::ReferenceArgs.Number, core::kPrimaryReferenceWrite,
                                   core::ReferenceArgs.Kind) != 0)
    return;  // the write said why; the edits stay to be saved again
  // With no picture loaded only the record is stored, and a bitmap already on disk is left alone.
  if (!picture_.IsNull()) {
    const std::filesystem::path file =
        platform::fs::HostPath(ReferencePicturePath(core::ReferenceArgs.Kind, core::ReferenceArgs.Number));
    // The error code keeps create_directories from throwing. A folder that could not be made shows
    // up as a failure of the Save below.
    std::error_code ec;
    std::filesystem::create_directories(file.parent_path(), ec);
    if (!picture_.Save(file)) {
      const auto [code, text] = gfx::Image::SaveFailure(file);
      MessageBox(platform::text::Format("Load image failed:\n%x - %s", code, text));
      return;  // not stored: no completion message, and Return still asks
    }
  }
  edited_ = false;
  MessageBox("Data Store Completed.");
}

void CZQBaseDataRefInfo::OnCancel() {
  // The question appears only when there are edits, and any answer but Yes keeps the dialog open.
  if (edited_ && MessageBox("You have edit data. Are you sure quite? (Y/N)", "", platform::prompt::MB_YESNO) !=
                     platform::prompt::IDYES)
    return;
  EndDialog(ui::IDCANCEL);
}

// Takes effect at once, without Save: a zeroed record is written over the old one and its bitmap
// file is removed.
void CZQBaseDataRefInfo::OnDelete() {
  if (MessageBox("Are you sure? (Y/N)", "", platform::prompt::MB_YESNO) != platform::prompt::IDYES) return;
  std::memset(core::PrimaryRecordBuffers.Reference, 0, sizeof core::PrimaryRecordBuffers.Reference);
  core::AccessPrimaryReference(core::ReferenceArgs.Number, core::kPrimaryReferenceWrite, core::ReferenceArgs.Kind);
  platform::fs::DeleteFile(ReferencePicturePath(core::ReferenceArgs.Kind, core::ReferenceArgs.Number));
  picture_.Destroy();
  // Pending edits went with the cleared buffer, so Return no longer asks about them.
  edited_ = false;
  PaintPicture();
  MessageBox("Data Delete Completed.");
}

const ui::MessageMap* CZQBaseDataRefInfo::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQBaseDataRefInfo>;
  // Built once and chained to the base dialog's map. The titles need two ranges because their ids
  // are not contiguous, and the first must end at 1009, as 1010 is the note. The row range ends at
  // offset 18, the button of row 9.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CZQBaseDataRefInfo::OnPaint),
          M::Clicked(kReferenceLoad, &CZQBaseDataRefInfo::OnReference),
          M::Clicked(kReferenceZoomIn, &CZQBaseDataRefInfo::OnZoomIn),
          M::Clicked(kReferenceZoomOut, &CZQBaseDataRefInfo::OnZoomOut),
          M::Clicked(kReferenceDelete, &CZQBaseDataRefInfo::OnDelete),
          M::ClickedRange(kReferenceRowButton0, kReferenceRowButton0 + 18, &CZQBaseDataRefInfo::OnSelectRow),
          M::CommandRange(ui::Notify::kKillFocus, 1003, 1009, &CZQBaseDataRefInfo::OnTitleChanged),
          M::CommandRange(ui::Notify::kKillFocus, 2766, 2768, &CZQBaseDataRefInfo::OnTitleChanged),
          M::KillFocus(kReferenceNoteEdit, &CZQBaseDataRefInfo::OnNoteChanged),
          M::VScroll(&CZQBaseDataRefInfo::OnVScroll),
      });
  return &map;
}

}  // namespace gui::primarydata
