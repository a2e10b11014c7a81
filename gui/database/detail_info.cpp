/*
 * Runs the pop-up from a click to its closing. OpenDetailPopup refuses an item that is already
 * open, OpenDetailInfo reads the record, and only then does the constructor create the window, so
 * an unreadable item shows no window at all. OnInitDialog sets the buttons by item and edition and
 * loads the images; OnPaint hands the window's own data and images to the two painters. The
 * database commands go back to the shared store, and those that do not pass the set code along put
 * it in DBSetSelector first, because that selector is global and may stand on another set.
 */
#include "gui/database/detail_info.h"

#include <algorithm>
#include <cstring>

#include "appearance/cg/cg_output.h"
#include "core/data/settings_block.h"
#include "core/data/state/compact_simulation_tables.h"
#include "core/data/state/database_set.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/work_tables.h"
#include "database/exchange/result_text_export.h"
#include "database/exchange/shader_viewer_launch.h"
#include "database/hit_list_exports.h"
#include "database/hit_loading.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "gui/database/detail_painters.h"
#include "gui/database/entry_editor.h"
#include "platform/fs/fs.h"
#include "platform/gfx/gdi.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace gui::database {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace text = platform::text;
using ui::ControlKind;
using namespace detail_id;

namespace {

// Each control is given as x, y, width and height in dialog units, which scale with the font. The
// two frames are the surfaces the painters draw on; the button row starts at 255 and ends at 255 +
// 15 = 270, two units inside the height of 272. Both statics are built once and shared by every
// pop-up.
const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = {
      {kGraphFrame, ControlKind::kFrame, "", 0, 3, 348, 82},
      {kTextFrame, ControlKind::kFrame, "", 0, 86, 348, 166},
      {kCgOutput, ControlKind::kButton, "CG Output", 1, 255, 55, 15, ui::WS_TABSTOP},
      {kShader, ControlKind::kButton, "Shader", 61, 255, 55, 15, ui::WS_TABSTOP},
      {kDataExport, ControlKind::kButton, "Data Export", 119, 255, 55, 15, ui::WS_TABSTOP},
      {kDataEdit, ControlKind::kButton, "Data Edit", 177, 255, 55, 15, ui::WS_TABSTOP},
      {ui::IDOK, ControlKind::kButton, "Select OK", 236, 255, 55, 15, ui::WS_TABSTOP},
      {ui::IDCANCEL, ControlKind::kButton, "Return", 294, 255, 55, 15, ui::WS_TABSTOP},
  };
  static const ui::DialogTemplate t{kDetailInfoDialogId,
                                    "Detail Information",
                                    351,
                                    272,
                                    "MS Shell Dlg",
                                    8,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// The tablet edition outside its tablet window uses the pop-up to choose an output only.
bool PicksOutputOnly() {
  return core::CurrentEdition().detail_popup == core::DetailPopupFace::kOutputPickOutsideTablet &&
         core::TabletSubMode == 0;
}

// Covers both editions that show no data buttons. Only Select OK and Return stay visible then, and
// Select OK keeps the enabled state OnInitDialog gave it.
bool DataButtonsHidden() {
  return PicksOutputOnly() || core::CurrentEdition().detail_popup == core::DetailPopupFace::kNoDataButtons;
}

}  // namespace

// item_ and data_ are filled in the initialiser list, ahead of Create, because OnInitDialog reads
// both of them.
CDetailInfo::CDetailInfo(const DetailItem& item, DetailItemData data)
    : Dialog(Template()), item_(item), item_index_(item.index), data_(std::move(data)) {
  Create();
  const ui::Point at = ui::GetCursorPos();
  // With SWP_NOSIZE the two zero sizes are ignored and the window keeps the size of its template.
  SetWindowPos(ui::ZOrder::kTopMost, at.x, at.y, 0, 0, ui::SWP_NOSIZE);
  ShowWindow(ui::SW_SHOW);
}

// An owner may drop the pop-up after Return has already closed it; the IsWindow test in
// CloseDetail makes that second call do nothing to the window.
CDetailInfo::~CDetailInfo() { CloseDetail(); }

bool CDetailInfo::OnInitDialog() {
  Dialog::OnInitDialog();
  const bool database_entry = ItemIsDatabaseEntry(item_);
  for (int id : {kDataEdit, static_cast<int>(ui::IDOK), kDataExport}) GetDlgItem(id).EnableWindow(database_entry);
  // Must follow the loop above, which disables Select OK for whatever is not a database hit. In
  // the output-only mode an output is no hit, so the loop turns the button off and this line turns
  // it on again, while a hit goes the other way.
  if (PicksOutputOnly()) GetDlgItem(ui::IDOK).EnableWindow(item_.source == kSourceOutputs && !item_.target);
  if (DataButtonsHidden())
    for (int id : {kCgOutput, kShader, kDataExport, kDataEdit}) GetDlgItem(id).ShowWindow(ui::SW_HIDE);
  LoadImages();
  graph_toggle_ = 0;
  return true;
}

// Each pop-up keeps the images of its own item; a file that does not load leaves its slot empty.
void CDetailInfo::LoadImages() {
  const std::array<std::string, 8> paths = DetailImagePaths(data_, core::MeasureConditions.MeasureType);
  if (item_.source == kSourceDatabaseHits) core::DBSetSelector = static_cast<std::int16_t>(item_.set_code);
  for (std::size_t k = 0; k < 8; ++k) {
    // The slot is emptied first, so an empty path or a failed load leaves width 0, which
    // PaintDetailGraph takes as nothing to draw.
    images_[k] = gfx::Image();
    if (!paths[k].empty()) images_[k].Load(platform::fs::HostPath(paths[k]));
  }
}

void CDetailInfo::OnPaint() {
  // Nothing is drawn through this context: the painters open their own on the two frames. It is
  // here to begin and end the paint, which validates the window; without that Windows would keep
  // sending WM_PAINT.
  ui::PaintDC dc(*this);
  PaintDetailGraph(GetDlgItem(kGraphFrame), data_, {images_, core::MeasureConditions.MeasureType, graph_toggle_});
  PaintDetailRecordText(GetDlgItem(kTextFrame), data_);
}

// All four edges of the toggle area count as inside. The exclusive-or flips between 0, the texture
// graph, and 1, the colour graph; no other value occurs, and PaintDetailGraph draws no graph for
// one.
void CDetailInfo::OnLButtonDblClk(unsigned flags, ui::Point pt) {
  const gfx::Rect& r = kDetailToggleArea;
  if (pt.x >= r.left && pt.x <= r.right && pt.y >= r.top && pt.y <= r.bottom) {
    graph_toggle_ ^= 1;
    Invalidate();
  }
  Dialog::OnLButtonDblClk(flags, pt);
}

// Has two meanings. In the output-only mode the item's index becomes the current output; otherwise
// the hit is loaded into the work by its index in the hit table, not by entry and step. The
// function itself does not close the pop-up.
void CDetailInfo::OnSelectOk() {
  if (PicksOutputOnly()) {
    // Only an output is picked, and only while no trial is current.
    if (item_.source == kSourceOutputs && !item_.target && core::CurrentHistoryStep == -1 && item_.index >= 0 &&
        item_.index < core::kOutputCount)
      core::CurrentOutput = item_.index;
    return;
  }
  if (!ItemIsDatabaseEntry(item_)) return;
  // The load is given an index alone, so the set has to be selected beforehand.
  core::DBSetSelector = static_cast<std::int16_t>(item_.set_code);
  ::database::LoadSearchHitIntoWork(item_.index);
}

void CDetailInfo::OnDataEdit() {
  if (!ItemIsDatabaseEntry(item_)) return;
  if (!EditDatabaseHit(item_.set_code, item_.entry, item_.step)) return;
  // The stored entry as written, for this window's own view of it.
  DetailItemData edited;
  // The fresh record goes into a separate object and replaces data_ only when the read succeeds;
  // after a failure the window goes on showing its earlier copy.
  if (ReadDetailItemData(item_, edited)) data_ = std::move(edited);
  Invalidate();
}

// The sample's colours (its own spectra, else the standard's) as the CG material.
void CDetailInfo::OnCgOutput() {
  static appearance::MeasurementRow rows[appearance::kCgRows];
  // The table is static and outlives the call, so it is cleared each time. Otherwise a sample with
  // 6 geometries exported after one with 10 would still carry the old rows 6 to 9.
  std::fill(std::begin(rows), std::end(rows), appearance::MeasurementRow{});
  // The counts come from the shared settings, while the stored spectra are 10 by 31; the clamps
  // keep both indexes inside them.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) rows[g][b] = data_.colour[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)];
  float bands_table[3][7];
  // The export takes a plain pointer to 3 x 7 values, so it is given a local copy and data_ stays
  // as it was read.
  std::memcpy(bands_table, data_.cg_image_bands, sizeof bands_table);
  appearance::ExportCgMaterial({rows, nullptr, &bands_table[0][0], data_.sample_texture});
}

void CDetailInfo::OnShader() {
  core::TextureValues standard{}, sample{};
  std::copy(std::begin(data_.standard_texture), std::end(data_.standard_texture), standard.begin());
  std::copy(std::begin(data_.sample_texture), std::end(data_.sample_texture), sample.begin());
  // The work's own samples hand no surface value.
  const bool work = item_.source == kSourceHistory || item_.source == kSourceOutputs;
  ::database::LaunchShaderViewer(data_.standard, data_.sample, standard, sample, work ? 0.0f : data_.standard_six[0],
                                 work ? 0.0f : data_.sample_six[0]);
}

// The hit as one result text: its own file, or the record sheet of the installation that
// keeps one (opened and closed around it, so the row is written).
void CDetailInfo::OnDataExport() {
  if (!ItemIsDatabaseEntry(item_)) return;
  core::DBSetSelector = static_cast<std::int16_t>(item_.set_code);
  // The buffers still hold whatever was read last: exported, they would stand under this hit.
  if (::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartAll, item_.entry, item_.step) != 0) return;
  // A coat code without a kind keeps the kind the block holds, as the list export does.
  int coat_kind = core::ResultExportRecord.CoatKind;
  ::database::FillHitExportRecord(item_.index, true, coat_kind);
  // Written after FillHitExportRecord, so that the number and step in the export are those this
  // window holds.
  core::ResultExportRecord.DatabaseNumber = item_.entry;
  core::ResultExportRecord.DatabaseStep = item_.step;
  core::ExportOptions all;
  all.fill(1);
  if (core::DeltaEVariant == ::database::kRecordSheetCustomer) {
    ::database::ExportResultText(all, ::database::kResultExportOpen);
    ::database::ExportResultText(all, ::database::kResultExportSheetHeader);
    ::database::ExportResultText(all, ::database::kResultExportClose);
  } else {
    ::database::ExportResultText(all, ::database::kResultExportSingleFile);
  }
}

// The index becomes -1 while item_.index keeps the value it was opened with, so ItemIndex() tells
// a closed pop-up from an open one. The object is not deleted here; its owner holds it through a
// unique_ptr.
void CDetailInfo::CloseDetail() {
  item_index_ = -1;
  if (IsWindow()) DestroyWindow();
}

void CDetailInfo::OnReturn() { CloseDetail(); }

const ui::MessageMap* CDetailInfo::GetMessageMap() const {
  using M = ui::MessageMapOf<CDetailInfo>;
  // Built on the first call and chained to the base dialog's map, which gets the messages not
  // listed here. A new button needs an entry here as well as one in Template().
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CDetailInfo::OnPaint),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &CDetailInfo::OnLButtonDblClk),
                                      M::Clicked(ui::IDOK, &CDetailInfo::OnSelectOk),
                                      M::Clicked(ui::IDCANCEL, &CDetailInfo::OnReturn),
                                      M::Clicked(kCgOutput, &CDetailInfo::OnCgOutput),
                                      M::Clicked(kShader, &CDetailInfo::OnShader),
                                      M::Clicked(kDataExport, &CDetailInfo::OnDataExport),
                                      M::Clicked(kDataEdit, &CDetailInfo::OnDataEdit),
                                  });
  return &map;
}

bool OpenDetailPopup(DetailPopupList<CDetailInfo>& popups, const DetailItem& item) {
  // The test goes by item.index alone and comes before the read, so a repeated click loads no
  // record.
  if (popups.IsOpen(item.index)) {
    platform::prompt::MessageBox(
        kDetailAlreadyOpen, "",
        platform::prompt::MB_OK | platform::prompt::MB_ICONINFORMATION | platform::prompt::MB_TOPMOST);
    return false;
  }
  std::unique_ptr<CDetailInfo> popup = OpenDetailInfo(item);
  if (!popup) return false;
  // Ownership passes to the list, and the window lives as long as its object there.
  popups.Add(std::move(popup));
  return true;
}

std::unique_ptr<CDetailInfo> OpenDetailInfo(const DetailItem& item) {
  DetailItemData data;
  if (!ReadDetailItemData(item, data)) return nullptr;
  return std::make_unique<CDetailInfo>(item, std::move(data));
}

}  // namespace gui::database
