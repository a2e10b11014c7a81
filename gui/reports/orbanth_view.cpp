#include "gui/reports/orbanth_view.h"

#include <algorithm>

#include "core/data/settings_block.h"
#include "core/data/state/report_type.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "gui/common/main_frame.h"
#include "gui/reports/colour_data_report.h"
#include "gui/reports/formula_report.h"
#include "gui/reports/open.h"
#include "gui/reports/sticker.h"
#include "platform/fs/fs.h"
#include "platform/ui/frame_wnd.h"

namespace gui::reports {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {
constexpr double kPrintableAreaOffsetMm = 25.4 / 6;
}  // namespace

std::unique_ptr<ui::View> COrbanthView::CreateObject() { return std::make_unique<COrbanthView>(); }

void COrbanthView::OnUpdate(ui::View*, std::intptr_t) {
  // Only bounds the on-screen scrolling (device pixels); the layouts draw at their own scale and
  // the formula page's 16200 twips (1080 pixels) fit inside with room to spare.
  SetScrollSizes(gfx::MM_TEXT, {1200, 1280});
}

void COrbanthView::OnDraw(gfx::Canvas& dc) {
  const int type = core::ReportType;
  if (type == core::kFormulaReport) {
    DrawFormulaReport(dc);
    return;
  }
  // The screen shows the first page, without the paper's page numbers.
  const gfx::Rect client = GetClientRect();
  DrawColourDataReport(dc, type, ReportPage{}, {client.Width(), client.Height()}, ReportClock());
}

bool COrbanthView::OnPreparePrinting(ui::PrintInfo& info) {
  const int type = core::ReportType;
  // The layouts start at the printable area's corner, which a printer keeps about a sixth of an
  // inch off the paper's edge; a PDF page keeps the same, so that the frames drawn a tenth of
  // an inch in stay on the sheet when it is printed.
  info.setup.margin_left_mm = info.setup.margin_top_mm = kPrintableAreaOffsetMm;
  // A report printed to a file goes beside the data it was printed from.
  if (!core::DataFolder.empty()) info.default_folder = platform::fs::HostPath(core::DataFolder);
  // The print job owns the page loop here: a layout cannot end and begin the job's pages from
  // inside its drawing, so the view tells the job how many pages a report lists and OnPrint
  // draws the one asked for. The paper shows the same pages and footers either way.
  const int pages = type == core::kFormulaReport ? 1 : ColourDataPageCount(type);
  info.SetMaxPage(static_cast<unsigned>(std::max(1, pages)));
  // A paged report over no items begins no page: the printer is chosen, and no empty sheet
  // comes out of it.
  return DoPreparePrinting(info) && !(IsPagedReport(type) && pages == 0);
}

void COrbanthView::OnPrint(gfx::Canvas& dc, ui::PrintInfo& info) {
  const int type = core::ReportType;
  if (!IsPagedReport(type)) {
    OnDraw(dc);
    return;
  }
  const gfx::Rect client = GetClientRect();
  const ReportPage page{static_cast<int>(info.m_nCurPage), static_cast<int>(info.GetMaxPage()), true};
  DrawColourDataReport(dc, type, page, {client.Width(), client.Height()}, ReportClock());
}
void COrbanthView::OnBeginPrinting(gfx::Canvas&, ui::PrintInfo&) { m_bPrinting = 1; }
void COrbanthView::OnEndPrinting(gfx::Canvas&, ui::PrintInfo&) { m_bPrinting = 0; }

void COrbanthView::DrawFormulaReport(gfx::Canvas& dc, std::time_t now) {
  if (core::SettingsBlock.DeltaEVariantSetting == kStickerCustomer) {
    if (core::PrintVariant == 0) DrawStickerSheet(dc, m_bPrinting == 1, now);
    if (core::PrintVariant == 1) DrawSimpleSticker(dc, m_bPrinting == 1);
    return;
  }
  if (core::CurrentWork < 0 || core::CurrentWork >= core::kWorkCount) return;
  const int coat = core::WorkTable[core::CurrentWork].CoatType;
  if (core::IsGroupedCoatType(coat) || core::IsWorkSlotCoatType(coat)) DrawFormulaPage(dc, now);
}

const ui::MessageMap* COrbanthView::GetMessageMap() const {
  using M = ui::MessageMapOf<COrbanthView>;
  static const ui::MessageMap map(ScrollView::GetThisMessageMap(),
                                  {
                                      M::Clicked(ui::ID_FILE_PRINT, &View::OnFilePrint),
                                      M::Clicked(ui::ID_FILE_PRINT_DIRECT, &View::OnFilePrintDirect),
                                      M::Clicked(ui::ID_FILE_PRINT_PREVIEW, &View::OnFilePrintPreview),
                                  });
  return &map;
}

void ShowColourDataPrint(int type, ui::Window viewer) {
  core::ReportType = type;
  ui::Window frame = ui::FindWindow(kPrintFrameClass, {});
  if (!frame) return;
  RegisterPrintingViewer(viewer);
  frame.Invalidate(true);
  frame.ShowWindow(ui::SW_SHOW);
  if (viewer) viewer.ModifyStyle(0, ui::WS_DISABLED);
}

void ShowFormulaPrint(int variant) {
  if (variant == 1 && core::DeltaEVariant != kStickerCustomer) return;
  // Whoever prints chooses the layout: a viewer's layout left behind must not print instead.
  core::ReportType = core::kFormulaReport;
  core::PrintVariant = variant;
  ui::Window frame = ui::FindWindow(kPrintFrameClass, {});
  if (frame) {
    frame.Invalidate();
    frame.ShowWindow(ui::SW_SHOW);
  }
}

}  // namespace gui::reports
