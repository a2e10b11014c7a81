#include "gui/database/detail_info.h"

#include <algorithm>

#include "core/data/state/database_set.h"
#include "core/data/work_tables.h"
#include "database/hit_loading.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "gui/common/not_built.h"
#include "gui/database/database_painters.h"
#include "gui/database/entry_editor.h"
#include "platform/gfx/gdi.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"

namespace gui::db {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace text = platform::text;
using ui::ControlKind;
using namespace detail_id;

namespace {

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

}  // namespace

CDetailInfo::CDetailInfo(const DetailItem& item)
    : Dialog(Template()), item_(item), item_index_(item.index), records_(std::make_unique<EntryRecordSnapshot>()) {
  records_->Take();
  Create();
  const ui::Point at = ui::GetCursorPos();
  SetWindowPos(ui::ZOrder::kTopMost, at.x, at.y, 0, 0, ui::SWP_NOSIZE);
  ShowWindow(ui::SW_SHOW);
}

CDetailInfo::~CDetailInfo() { CloseDetail(); }

bool CDetailInfo::OnInitDialog() {
  Dialog::OnInitDialog();
  const bool database_entry = ItemIsDatabaseEntry(item_);
  for (int id : {kDataEdit, static_cast<int>(ui::IDOK), kDataExport}) GetDlgItem(id).EnableWindow(database_entry);
  return true;
}

void CDetailInfo::PaintGraph() {
  database::LoadedRecords r;
  database::UnpackHeaderRecord(records_->header, r.header);
  database::UnpackStepRecord(records_->step, r.step);
  core::AngleSpectra target{}, trial{};
  for (std::size_t g = 0; g < 10; ++g)
    for (std::size_t b = 0; b < 31; ++b) {
      target[g][b] = r.header.targetSpectra[g][b];
      trial[g][b] = r.step.trialSpectra[g][b];
    }
  dbpaint::DrawEditionGraph(GetDlgItem(kGraphFrame), target, trial, dbpaint::TabletGraphStyle());
}

// The item's texts, status, coat code and formula lines, from its own records.
void CDetailInfo::PaintRecordText() {
  ui::Window w = GetDlgItem(kTextFrame);
  ui::ClientDC dc(w);
  dc.FillSolidRect(w.GetClientRect(), gfx::RGB(0, 0, 0));
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SetTextColor(gfx::RGB(230, 230, 230));
  dc.SelectFont(gfx::Font::Create(12, 0, 0, 0, 400, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  database::DBHeaderRecord h;
  database::DBStepRecord s;
  database::DBCommentRecord c;
  database::UnpackHeaderRecord(records_->header, h);
  database::UnpackStepRecord(records_->step, s);
  database::UnpackCommentRecord(records_->comment, c);
  int y = 4;
  auto line = [&](const std::string& t) {
    dc.TextOut(6, y, t);
    y += 14;
  };
  if (item_.source == kSourceDatabaseHits)
    line(item_.target ? std::string("Target Color")
                      : text::Format("DB%09d-%03d  Set %d", item_.entry, item_.step, item_.set_code));
  const char* texts[5] = {h.headerText1, h.headerText2, h.headerText3, h.headerText4, h.headerText5};
  const std::size_t widths[5] = {64, 32, 64, 32, 32};
  for (int k = 0; k < 5; ++k)
    line(text::FromField(std::span<const char>(texts[k], widths[static_cast<std::size_t>(k)])));
  line(text::Format("Status:%d  Coat:%d", s.status, s.coatCode));
  if (s.coatCode <= database::kSlotViewCoatCodes) {
    const std::int32_t* ids[4] = {s.absorptionIds, s.metallicIds, s.pearlIds, s.flopIds};
    const float* amounts[4] = {s.absorptionAmounts, s.metallicAmounts, s.pearlAmounts, s.flopAmounts};
    const int counts[4] = {6, 3, 3, 3};
    const char* letters = "AMPF";
    for (int cls = 0; cls < 4; ++cls)
      for (int i = 0; i < counts[cls]; ++i)
        if (ids[cls][i] >= 0 && amounts[cls][i] != 0)
          line(text::Format("%c %4d  %8.3f", letters[cls], ids[cls][i] + 1, amounts[cls][i]));
  } else {
    database::DBSlotView v;
    database::UnpackSlotView(records_->step2, v);
    for (int i = 0; i < 15; ++i)
      if (v.slotIds[i] >= 0 && v.slotAmounts[i] != 0)
        line(text::Format("%d %4d  %8.3f  L%d", v.slotClass[i], v.slotIds[i] + 1, v.slotAmounts[i], v.slotLayer[i]));
  }
  line(text::FromField(c.comment));
}

void CDetailInfo::OnPaint() {
  ui::PaintDC dc(*this);
  PaintGraph();
  PaintRecordText();
}

void CDetailInfo::OnSelectOk() {
  if (!ItemIsDatabaseEntry(item_)) return;
  core::DBSetSelector = static_cast<std::int16_t>(item_.set_code);
  database::LoadSearchHitIntoWork(item_.index);
}

void CDetailInfo::OnDataEdit() {
  if (!ItemIsDatabaseEntry(item_)) return;
  if (!EditDatabaseHit(item_.set_code, item_.entry, item_.step)) return;
  // The stored entry as written, for this window's own view of it.
  core::DBSetSelector = static_cast<std::int16_t>(item_.set_code);
  if (database::AccessDatabaseRecord(database::kDbRead, database::kPartAll, item_.entry, item_.step) == 0)
    records_->Take();
  Invalidate();
}

void CDetailInfo::OnCgOutput() { NotBuilt("The appearance output", kDetailInfoDialogId); }
void CDetailInfo::OnShader() { NotBuilt("The shader viewer", kDetailInfoDialogId); }
void CDetailInfo::OnDataExport() {
  if (ItemIsDatabaseEntry(item_)) NotBuilt("The result text export", kDetailInfoDialogId);
}

void CDetailInfo::CloseDetail() {
  item_index_ = -1;
  if (IsWindow()) DestroyWindow();
}

void CDetailInfo::OnReturn() { CloseDetail(); }

const ui::MessageMap* CDetailInfo::GetMessageMap() const {
  using M = ui::MessageMapOf<CDetailInfo>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(), {
                                                                   M::Paint(&CDetailInfo::OnPaint),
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
  if (popups.IsOpen(item.index)) {
    platform::prompt::MessageBox(
        kDetailAlreadyOpen, "",
        platform::prompt::MB_OK | platform::prompt::MB_ICONINFORMATION | platform::prompt::MB_TOPMOST);
    return false;
  }
  std::unique_ptr<CDetailInfo> popup = OpenDetailInfo(item);
  if (!popup) return false;
  popups.Add(std::move(popup));
  return true;
}

std::unique_ptr<CDetailInfo> OpenDetailInfo(const DetailItem& item) {
  if (ItemIsDatabaseEntry(item)) {
    core::DBSetSelector = static_cast<std::int16_t>(item.set_code);
    if (database::AccessDatabaseRecord(database::kDbRead, database::kPartAll, item.entry, item.step) != 0)
      return nullptr;
  }
  return std::make_unique<CDetailInfo>(item);
}

}  // namespace gui::db
