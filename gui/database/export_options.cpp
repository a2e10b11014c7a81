#include "gui/database/export_options.h"

#include <algorithm>
#include <string>

#include "core/data/settings_block.h"
#include "core/data/state/export_dialog_state.h"
#include "core/data/state/measured_lists.h"
#include "gui/database/open.h"
#include "platform/gfx/gdi.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::database {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

constexpr int kLabels[17] = {2865, 2866, 2867, 2868, 2869, 2870, 2871, 2872, 2873,
                             2879, 2880, 2881, 2874, 2875, 2876, 2877, 2878};
constexpr const char* kTermLabels[12] = {
    "DB Number, Date, Time",  "Header",  "Formulation",     "CIELAB Value", "CIELCH Value",      "RGB CMYK Value",
    "Reflectance,Sg,Si,Sa,G", "Comment", "Header3 H16,H64", "Header3 H512", "Continuous Output", "One Line Style"};
constexpr std::string_view kLetters[12] = {"A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L"};

std::vector<ui::ControlTemplate> Controls() {
  std::vector<ui::ControlTemplate> c;
  c.push_back({-1, ControlKind::kGroupBox, "Text Export", 5, 4, 160, 186});
  c.push_back({kExportResetTermsId, ControlKind::kButton, "Reset", 10, 15, 25, 11, ui::WS_TABSTOP});
  for (int r = 0; r < 12; ++r) {
    const int y = 30 + 13 * r;
    c.push_back({kExportIndicators[r], ControlKind::kFrame, "", 11, y, 7, 11});
    c.push_back({kExportTermButtons[r], ControlKind::kButton, kLetters[r], 20, y, 13, 11, ui::WS_TABSTOP});
    c.push_back({kLabels[r], ControlKind::kStatic, "", 36, y, 123, 11});
  }
  c.push_back({-1, ControlKind::kGroupBox, "Bitmap Export", 168, 4, 160, 94});
  c.push_back({kExportResetBitmapsId, ControlKind::kButton, "Reset", 174, 15, 25, 11, ui::WS_TABSTOP});
  for (int r = 0; r < 5; ++r) {
    const int y = 30 + 13 * r;
    c.push_back({kExportIndicators[12 + r], ControlKind::kFrame, "", 174, y, 7, 11});
    c.push_back({kExportBitmapButtons[r], ControlKind::kButton, kLetters[r], 183, y, 13, 11, ui::WS_TABSTOP});
    c.push_back({kLabels[12 + r], ControlKind::kStatic, "", 198, y, 123, 11});
  }
  c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 278, 160, 50, 14, ui::WS_TABSTOP});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Cancel", 278, 176, 50, 14, ui::WS_TABSTOP});
  return c;
}

const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = Controls();
  static const ui::DialogTemplate t{kExportDialogId,
                                    "Export",
                                    333,
                                    195,
                                    "Meiryo UI",
                                    11,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

}  // namespace

Export::Export() : Dialog(Template()) {}

bool Export::OnInitDialog() {
  Dialog::OnInitDialog();
  std::copy(std::begin(core::ExportDialogTermFlags), std::end(core::ExportDialogTermFlags),
            core::ExportDialogTermsAtOpen.terms);
  std::copy(std::begin(core::ExportDialogBitmapFlags), std::end(core::ExportDialogBitmapFlags),
            core::ExportDialogTermsAtOpen.bitmaps);
  for (int r = 0; r < 12; ++r) labels_[r] = kTermLabels[r];
  for (int r = 0; r < 5; ++r)
    labels_[12 + r] = platform::text::FromField(std::span<const char>(core::SettingsBlock.TermCaptions[r], 64));
  UpdateData(false);
  return true;
}

void Export::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  for (int r = 0; r < 17; ++r) ui::DDX_Text(dx, kLabels[r], labels_[r]);
}

void Export::PaintIndicators() {
  for (int r = 0; r < 17; ++r) {
    ui::Window w = GetDlgItem<ui::Window>(kExportIndicators[r]);
    const std::int32_t flag = r < 12 ? core::ExportDialogTermFlags[r] : core::ExportDialogBitmapFlags[r - 12];
    ui::ClientDC dc(w);
    dc.FillSolidRect(w.GetClientRect(), flag == 1 ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  }
}

void Export::OnPaint() {
  ui::PaintDC dc(*this);
  PaintIndicators();
}

void Export::OnResetTerms() {
  std::copy(std::begin(core::ExportDialogTermsAtOpen.terms), std::end(core::ExportDialogTermsAtOpen.terms),
            core::ExportDialogTermFlags);
  PaintIndicators();
}

void Export::OnResetBitmapTerms() {
  std::copy(std::begin(core::ExportDialogTermsAtOpen.bitmaps), std::end(core::ExportDialogTermsAtOpen.bitmaps),
            core::ExportDialogBitmapFlags);
  PaintIndicators();
}

// A flag other than 0 (a damaged setting) becomes 0 at its first press.
void Export::OnTermToggle(int id) {
  std::int32_t* flag = nullptr;
  for (int r = 0; r < 12; ++r)
    if (kExportTermButtons[r] == id) flag = &core::ExportDialogTermFlags[r];
  for (int r = 0; r < 5; ++r)
    if (kExportBitmapButtons[r] == id) flag = &core::ExportDialogBitmapFlags[r];
  if (flag == nullptr) return;
  *flag = *flag == 0 ? 1 : 0;
  PaintIndicators();
}

const ui::MessageMap* Export::GetMessageMap() const {
  using M = ui::MessageMapOf<Export>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&Export::OnPaint),
                                      M::Clicked(kExportResetTermsId, &Export::OnResetTerms),
                                      M::Clicked(kExportResetBitmapsId, &Export::OnResetBitmapTerms),
                                      M::ClickedRange(2384, 2416, &Export::OnTermToggle),
                                  });
  return &map;
}

int RunExportTermSet() {
  Export dialog;
  std::copy(core::ExportTerms, core::ExportTerms + 12, core::ExportDialogTermFlags);
  std::copy(core::ExportBitmapTerms, core::ExportBitmapTerms + 5, core::ExportDialogBitmapFlags);
  const int result = dialog.DoModal();
  if (result != ui::IDOK) return result;
  std::copy(core::ExportDialogTermFlags, core::ExportDialogTermFlags + 12, core::ExportTerms);
  std::copy(core::ExportDialogBitmapFlags, core::ExportDialogBitmapFlags + 5, core::ExportBitmapTerms);
  core::ExportContinuous = core::ExportTerms[10];
  core::ExportOneLine = core::ExportTerms[11];
  return result;
}

}  // namespace gui::database
