/*
 * Runs the modal dialog that fills in and uses the shared core::ColourDesignSheet record. Opening
 * it settles the sample's coat type, rebuilds the sheet from the current trial or output, and
 * copies its texts into member strings for data exchange. Leaving a field or picking a type writes
 * that one value back to the sheet, which printing and saving then read. The pictures, the shader
 * viewer and the CG export ask CurrentSheetSample again each time. Saving copies the sheet into
 * the search criteria, registers the entry and ends in the result list.
 */
#include "gui/conditions/formula_record_dialog.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "core/data/records/history_files.h"
#include "core/data/records/trace_log.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_design_sheet.h"
#include "core/data/state/graph_simulation_state.h"
#include "core/data/work_tables.h"
#include "database/exchange/shader_viewer_launch.h"
#include "database/search/database_search.h"
#include "database/store/entry_registration.h"
#include "database/store/search_index.h"
#include "database/store/search_types.h"
#include "database/store/trial_fields.h"
#include "gui/conditions/colour_design_sheet.h"
#include "gui/conditions/open.h"
#include "gui/database/open.h"
#include "gui/simulation/graph/graph_panels.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace gui::conditions {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using namespace formula_record;
using platform::text::Format;
using ui::ControlKind;

namespace {

// The position here is also the index into thickness_ and sheet.filmThickness, so the three must
// keep one order, from the lowest coat up.
constexpr int kThicknessIds[4] = {kThicknessBc1, kThicknessBc2First, kThicknessBc2Second, kThicknessClear};

std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  const std::uint32_t edit = ui::ES_AUTOHSCROLL | ui::WS_TABSTOP | ui::WS_BORDER;
  c.push_back({-1, ControlKind::kStatic, "COLOR CODE", 10, 12, 50, 10});
  c.push_back({kColourCode, ControlKind::kEdit, "", 62, 10, 150, 13, edit});
  c.push_back({-1, ControlKind::kStatic, "COLOR NAME", 10, 30, 50, 10});
  c.push_back({kColourName, ControlKind::kEdit, "", 62, 28, 150, 13, edit});
  c.push_back({-1, ControlKind::kStatic, "TYPE", 10, 48, 50, 10});
  // This hidden edit lies under the combo box and gives data exchange a control for type_; the
  // user picks from the combo.
  c.push_back({kTypeEdit, ControlKind::kEdit, "", 62, 46, 90, 13, edit, 0, ui::kHidden});
  c.push_back({kTypeCombo, ControlKind::kComboBox, "", 62, 46, 90, 80, ui::CBS_DROPDOWN | ui::WS_TABSTOP});
  c.push_back({-1, ControlKind::kStatic, "Comment", 10, 66, 50, 10});
  c.push_back({kComment, ControlKind::kEdit, "", 62, 64, 149, 102, edit});
  c.push_back({-1, ControlKind::kGroupBox, "膜厚実績入力", 10, 172, 202, 76});
  // The rows run from the clear coat down, the reverse of kThicknessIds, and land at y 186, 201,
  // 216 and 231. Captions and ids are paired by position, so change both arrays together.
  const char* const kRows[4] = {"C.C.", "BC2/2ST", "BC2/1ST", "BC1"};
  const int kRowIds[4] = {kThicknessClear, kThicknessBc2Second, kThicknessBc2First, kThicknessBc1};
  for (int r = 0; r < 4; ++r) {
    const int y = 186 + 15 * r;
    c.push_back({-1, ControlKind::kStatic, kRows[r], 20, y + 2, 50, 10});
    c.push_back({kRowIds[r], ControlKind::kEdit, "", 80, y, 50, 13, edit | ui::ES_RIGHT});
    c.push_back({-1, ControlKind::kStatic, "μm", 134, y + 2, 20, 10});
  }
  c.push_back({kLayerPicture, ControlKind::kFrame, "", 10, 254, 215, 270, ui::SS_BLACKFRAME});
  c.push_back({kFormulaPanel, ControlKind::kFrame, "", 232, 10, 526, 413, ui::SS_BLACKFRAME});
  c.push_back({kPrint, ControlKind::kButton, "Print", 232, 440, 70, 20, ui::WS_TABSTOP});
  c.push_back({kShader, ControlKind::kButton, "Shader", 310, 440, 70, 20, ui::WS_TABSTOP});
  c.push_back({kCgOutput, ControlKind::kButton, "CG Output", 388, 440, 70, 20, ui::WS_TABSTOP});
  c.push_back({ui::IDOK, ControlKind::kButton, "DB Save.", 600, 440, 70, 20, ui::WS_TABSTOP});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 688, 440, 70, 20, ui::WS_TABSTOP});
  return c;
}

const ui::DialogTemplate& Template() {
  // Both statics are built on the first call and kept; controls has to come first because the
  // template is initialised from it.
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kFormulaRecordDialogId,
                                    "123",
                                    766,
                                    530,
                                    "Meiryo UI",
                                    11,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// Cuts the text to size - 1 bytes and ends it with a zero, which strncpy leaves out when the
// source fills the buffer. With a size of 4, "ABCDE" becomes "ABC". The size must be at least 1.
void CopyText(char* to, std::size_t size, const std::string& from) {
  std::strncpy(to, from.c_str(), size - 1);
  to[size - 1] = '\0';
}

}  // namespace

CZQOptionMrt::CZQOptionMrt(ui::Window parent) : Dialog(Template(), parent) {}

bool CZQOptionMrt::OnInitDialog() {
  Dialog::OnInitDialog();
  // An index outside the table is pulled to its nearest end, so -1 reads work 0.
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  core::SampleCoatType = core::WorkTable[work].CoatType;
  // Without a trial the output shows as stored, a database hit with its own coat type; an
  // output the calculation made stores none (-1) and is the work's.
  const bool trial = core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps;
  if (!trial && core::CurrentOutput >= 0 && core::CurrentOutput < core::kOutputCount) {
    const std::int16_t stored = ::database::OutputCoatType(core::OutputTable[core::CurrentOutput]);
    if (stored != -1) core::SampleCoatType = stored;
  }
  // The coat type has to be settled before this call, and typeText, filmThickness and twoLayer may
  // be read only after it, since it clears and refills the sheet.
  BuildColourDesignSheet(CurrentSheetSample(), core::SampleCoatType, core::WorkTable[work].CoatType);
  auto& sheet = core::ColourDesignSheet;
  ui::ComboBox combo = GetDlgItem<ui::ComboBox>(kTypeCombo);
  for (int i = 0; i < 5; ++i) combo.InsertString(i, kTypeCaptions[i]);
  combo.SetCurSel(TypeCaptionIndex(core::SampleCoatType));
  type_ = sheet.typeText;
  // One decimal in a width of four: 20.0 shows as "20.0", while 5.0 gets a leading blank.
  for (int k = 0; k < 4; ++k) thickness_[k] = Format("%4.1f", sheet.filmThickness[k]);
  // With a single base-coat layer there is no second stage to enter a thickness for.
  if (sheet.twoLayer == 0) GetDlgItem(kThicknessBc2Second).EnableWindow(false);
  // Only this moves the member strings into the controls. Code, name and comment are still empty
  // here, which matches the freshly cleared sheet.
  UpdateData(false);
  return true;
}

void CZQOptionMrt::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, kColourCode, code_);
  ui::DDX_Text(dx, kColourName, name_);
  ui::DDX_Text(dx, kTypeEdit, type_);
  ui::DDX_Text(dx, kComment, comment_);
  for (int k = 0; k < 4; ++k) ui::DDX_Text(dx, kThicknessIds[k], thickness_[k]);
}

// The PaintDC is opened and closed at once just to mark the dialog as painted; without it Windows
// would keep asking for a repaint. The drawing itself goes into the two child frames.
void CZQOptionMrt::OnPaint() {
  { ui::PaintDC dc(*this); }
  DrawLayerPicture(GetDlgItem(kLayerPicture), CurrentSheetSample());
  ui::Window panel = GetDlgItem(kFormulaPanel);
  ui::ClientDC dc(panel);
  DrawFormulaPanel(dc, panel.GetClientRect(), CurrentSheetSample());
}

// UpdateData reads every edit into its member, but only the field that lost the focus is copied to
// the sheet. Text longer than the sheet's buffer is cut there by CopyText.
void CZQOptionMrt::OnKillFocusText(int id) {
  UpdateData(true);
  auto& sheet = core::ColourDesignSheet;
  if (id == kColourCode) CopyText(sheet.colourCode, sizeof sheet.colourCode, code_);
  if (id == kColourName) CopyText(sheet.colourName, sizeof sheet.colourName, name_);
  if (id == kTypeEdit) CopyText(sheet.typeText, sizeof sheet.typeText, type_);
  if (id == kComment) CopyText(sheet.comment, sizeof sheet.comment, comment_);
  UpdateData(false);
}

void CZQOptionMrt::OnKillFocusThickness(int id) {
  // Turns the control id into the shared thickness index; kThicknessBc2First gives 1. An id not in
  // the table gives 4 and is dropped on the next step.
  const int k =
      static_cast<int>(std::find(std::begin(kThicknessIds), std::end(kThicknessIds), id) - std::begin(kThicknessIds));
  if (k >= 4) return;
  // No number, or one the float keeps not: refused, the thickness stays.
  if (!ui::UpdateTypedMember(*this, thickness_[k], ui::kAnyNumber.InFloat().Chars(127).Shown("%4.1f"))) return;
  auto& sheet = core::ColourDesignSheet;
  // The sheet takes the parsed number and the field is rewritten from it to one decimal, so 12.34
  // is shown as 12.3.
  sheet.filmThickness[k] = static_cast<float>(platform::text::LeadingDouble(thickness_[k]));
  thickness_[k] = Format("%4.1f", sheet.filmThickness[k]);
  UpdateData(false);
  // The base coat's applied thicknesses go with the trial at once.
  const int step = core::CurrentHistoryStep;
  // Index 1 goes to SideDoubles2[0] and index 2 to SideDoubles2[1]. BC1 and the clear coat stay in
  // the sheet alone, and without a current trial so do all four.
  if ((k == 1 || k == 2) && step >= 0 && step < core::kHistorySteps) {
    core::HistoryTable[step].SideDoubles2[k - 1] = sheet.filmThickness[k];
    core::AccessHistoryData(std::clamp(core::CurrentWork, 0, core::kWorkCount - 1), step, core::kHistoryWrite);
  }
  // The picture is drawn from the film thicknesses, so it is redrawn at once instead of waiting
  // for the next paint message.
  DrawLayerPicture(GetDlgItem(kLayerPicture), CurrentSheetSample());
}

// Changes only the type text that is printed and saved. SampleCoatType and the sheet's entries
// stay as they were built when the dialog opened.
void CZQOptionMrt::OnTypeChange() {
  ui::ComboBox combo = GetDlgItem<ui::ComboBox>(kTypeCombo);
  const int sel = combo.GetCurSel();
  if (sel < 0 || sel >= 5) return;
  auto& sheet = core::ColourDesignSheet;
  CopyText(sheet.typeText, sizeof sheet.typeText, kTypeCaptions[sel]);
  type_ = kTypeCaptions[sel];
}

// The result can be dropped, because the print routine reports its own failures.
void CZQOptionMrt::OnPrint() { PrintColourDesignSheet(*this); }
// Opens the viewer with the same spectra as reference and sample, so the two sides can differ only
// in texture and in the first image value: the work's on one side, the sample's on the other.
void CZQOptionMrt::OnShader() {
  const SheetSample s = CurrentSheetSample();
  if (s.spectra == nullptr) return;
  const core::WorkRecord& w = core::WorkTable[std::clamp(core::CurrentWork, 0, core::kWorkCount - 1)];
  // The sample on both sides, only the measured geometries and bands filled.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  // Starts at zero, so geometries and bands beyond the measured ones stay zero. The counts above
  // are clamped to 10 and 31 to stay within the arrays.
  core::AngleSpectra shown{};
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) shown[g][b] = (*s.spectra)[g][b];
  core::TextureValues reference_texture{}, sample_texture{};
  std::copy(std::begin(w.TextureValues), std::end(w.TextureValues), reference_texture.begin());
  // A sample without texture values is passed on as ten zeros.
  if (s.texture != nullptr) std::copy(s.texture, s.texture + 10, sample_texture.begin());
  ::database::LaunchShaderViewer(shown, shown, reference_texture, sample_texture, w.ImageValues[0],
                                 s.image_values != nullptr ? s.image_values[0] : 0.0f);
}

// Unlike the shader call, this hands over the sample's spectra whole. Missing image statistics,
// texture or image values go out as zeros; only missing spectra stop the export.
void CZQOptionMrt::OnCgOutput() {
  const SheetSample s = CurrentSheetSample();
  if (s.spectra == nullptr) return;
  core::GraphImageBands bands = {};
  // Takes row 3 of each of the three groups, seven values apiece.
  if (s.image_stats != nullptr)
    for (int a = 0; a < 3; ++a)
      for (int b = 0; b < 7; ++b) bands[a][b] = s.image_stats->Rows[a][3][b];
  core::TextureValues texture{};
  if (s.texture != nullptr) std::copy(s.texture, s.texture + 10, texture.begin());
  simulation::ExportToCg(*s.spectra, bands, s.image_values != nullptr ? s.image_values[0] : 0.0f, texture);
}

// Registers the current trial with the sheet's texts. Without a valid trial it says so and leaves
// the dialog open.
void CZQOptionMrt::OnDbSave() {
  const int step = core::CurrentHistoryStep;
  if (step < 0 || step >= core::kHistorySteps) {
    MessageBox("DB Save function need later than C1 history position.", "", platform::prompt::MB_OK);
    return;
  }
  const int work = std::clamp(core::CurrentWork, 0, core::kWorkCount - 1);
  const auto& sheet = core::ColourDesignSheet;
  ::database::DBSearchCriteriaRecord& c = ::database::DBSearchCriteria;
  // Emptied first so that nothing from an earlier search stays in the fields not set below, such
  // as the fourth header pattern.
  c = ::database::DBSearchCriteriaRecord{};
  // Copies a fixed number of bytes, so the work's Name must be at least as large as
  // header_pattern1; the next line then guarantees the closing zero.
  std::memcpy(c.header_pattern1, core::WorkTable[work].Name, sizeof c.header_pattern1);
  c.header_pattern1[sizeof c.header_pattern1 - 1] = '\0';
  CopyText(c.header_pattern2, sizeof c.header_pattern2, sheet.colourName);
  CopyText(c.header_pattern3, sizeof c.header_pattern3, sheet.colourCode);
  CopyText(c.header_pattern5, sizeof c.header_pattern5, sheet.typeText);
  CopyText(c.comment_pattern, 128, sheet.comment);
  ::database::MakeSearchIndexCurrent(1);
  // An empty comment leaves the trial's stored one alone. A new one is written to the history
  // before the entry is registered.
  if (sheet.comment[0] != '\0') {
    CopyText(core::HistoryTable[step].Comment, sizeof core::HistoryTable[step].Comment, sheet.comment);
    core::AccessHistoryData(work, step, core::kHistoryWrite);
  }
  // On failure the dialog stays open with the sheet intact; a comment written just above remains
  // in the history.
  if (::database::ManageDatabaseEntry(1, 0, work) == -1) return;
  ::database::ManageDatabaseEntry(4, 2, 0);
  MessageBox("Data Base Registrate Completed.", "", platform::prompt::MB_OK);
  char stamp[256] = {};
  core::AccessDbUpdateTime(1, stamp);
  ::database::MakeSearchIndexCurrent(1);
  ::database::SearchDatabase(0, 0, ::database::DBCoatTypeFilter{}, 0);
  // Without the leading colons this name resolves to gui::database, the windows, whereas
  // ::database is the data layer used above. The list opens after the index refresh and the
  // search, so it can show the new entry.
  database::RunResultList();
  EndDialog(ui::IDOK);
}

void CZQOptionMrt::OnReturn() { EndDialog(ui::IDCANCEL); }

const ui::MessageMap* CZQOptionMrt::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQOptionMrt>;
  // The ranges rely on the id values: 1712 to 1714 cover name, type and comment, and 1715 to 1718
  // the four thicknesses. The colour code, 2855, lies apart and needs a range of its own.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CZQOptionMrt::OnPaint),
          M::CommandRange(ui::Notify::kKillFocus, kColourName, kComment, &CZQOptionMrt::OnKillFocusText),
          M::CommandRange(ui::Notify::kKillFocus, kColourCode, kColourCode, &CZQOptionMrt::OnKillFocusText),
          M::CommandRange(ui::Notify::kKillFocus, kThicknessBc1, kThicknessClear, &CZQOptionMrt::OnKillFocusThickness),
          M::SelChange(kTypeCombo, &CZQOptionMrt::OnTypeChange),
          M::Clicked(kPrint, &CZQOptionMrt::OnPrint),
          M::Clicked(kShader, &CZQOptionMrt::OnShader),
          M::Clicked(kCgOutput, &CZQOptionMrt::OnCgOutput),
          M::Clicked(ui::IDOK, &CZQOptionMrt::OnDbSave),
          M::Clicked(ui::IDCANCEL, &CZQOptionMrt::OnReturn),
      });
  return &map;
}

// The dialog's result is not passed on. What was entered stays in the global sheet until the next
// opening rebuilds it.
void RunFormulaRecord() {
  CZQOptionMrt dialog;
  dialog.DoModal();
}

}  // namespace gui::conditions
