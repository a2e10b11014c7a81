// The appearance measurement window's data files page: the current side's header texts, its
// appearance CSV files, its clearing, the switches the measurement run reads, the CG output and
// the measurement and database windows it opens.

#include <algorithm>
#include <cstring>
#include <string>
#include <utility>

#include "appearance/cg/cg_output.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/gonio_graph_settings.h"
#include "core/data/state/hit_load_state.h"
#include "core/data/state/measure_sides.h"
#include "core/data/state/measure_var_state.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/side_images.h"
#include "database/store/control_state.h"
#include "database/store/search_types.h"
#include "gui/database/open.h"
#include "gui/gonio/file_choice.h"
#include "gui/gonio/measure_var_page_support.h"
#include "gui/gonio/measure_var_pages.h"
#include "gui/graphs/flake_painters.h"
#include "gui/measurement/open.h"
#include "instruments/gonio/appearance_csv.h"
#include "instruments/gonio/gonio_bands.h"
#include "instruments/gonio/gpib_layer.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::gonio {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;
using var_pages::FillLamp;
using var_pages::kBlack;
using var_pages::kEditStyle;
using var_pages::kPageStyle;
using var_pages::kYellow;

namespace {

const ui::DialogTemplate& DataPageTemplate() {
  // Static for the same reason as the template that refers to it. A lamp is a separate frame
  // beside its button, so a button's state shows only after PaintLamps has filled that frame.
  static const ui::ControlTemplate controls[] = {
      {-1, ControlKind::kStatic, "Save CSV File", 4, 2, 59, 9},
      {c4::kSavePath, ControlKind::kEdit, "", 4, 11, 117, 12, kEditStyle},
      {c4::kSave, ControlKind::kButton, "REF.", 123, 11, 28, 12, ui::WS_TABSTOP},
      {-1, ControlKind::kStatic, "Sample Name", 3, 27, 46, 9, ui::SS_RIGHT},
      {c4::kSampleName, ControlKind::kEdit, "", 51, 25, 99, 12, kEditStyle},
      {-1, ControlKind::kStatic, "Operater", 3, 41, 46, 9, ui::SS_RIGHT},
      {c4::kOperator, ControlKind::kEdit, "", 51, 39, 99, 12, kEditStyle},
      {-1, ControlKind::kStatic, "Formulation", 3, 55, 46, 9, ui::SS_RIGHT},
      {c4::kFormulation, ControlKind::kEdit, "", 51, 53, 99, 12, kEditStyle},
      {-1, ControlKind::kStatic, "Comment", 3, 69, 46, 9, ui::SS_RIGHT},
      {c4::kComment, ControlKind::kEdit, "", 51, 67, 99, 12, kEditStyle},
      {c4::kAutoNumberingLamp, ControlKind::kFrame, "", 8, 83, 6, 12},
      {c4::kAutoNumbering, ControlKind::kButton, "Auto Numbering", 15, 83, 58, 12},
      {c4::kAutoSavingLamp, ControlKind::kFrame, "", 8, 96, 6, 12},
      {c4::kAutoSaving, ControlKind::kButton, "Auto Saving", 15, 96, 58, 12},
      {-1, ControlKind::kStatic, "C.D.", 78, 85, 19, 12},
      {c4::kNormalLamp, ControlKind::kFrame, "", 100, 81, 5, 9},
      {c4::kNormal, ControlKind::kButton, "Normal", 106, 81, 44, 9},
      {c4::kRuduLamp, ControlKind::kFrame, "", 100, 91, 5, 9},
      {c4::kRudu, ControlKind::kButton, "RUDU", 106, 91, 44, 9},
      // The cycle time, the BRDF file and the type choice have no function here.
      {-1, ControlKind::kStatic, "Cycle Time", 83, 102, 35, 12, ui::SS_LEFTNOWORDWRAP},
      {c4::kCycleTime, ControlKind::kEdit, "", 119, 102, 23, 12, kEditStyle},
      {c4::kCycleSpin, ControlKind::kUpDown, "", 143, 102, 7, 12},
      {-1, ControlKind::kFrame, "", 1, 116, 150, 1},
      {-1, ControlKind::kStatic, "Load CSV File", 4, 119, 48, 11},
      {c4::kFileRead, ControlKind::kButton, "File Read", 60, 119, 91, 11},
      {-1, ControlKind::kFrame, "", 1, 132, 150, 1},
      {-1, ControlKind::kStatic, "Data Operate", 4, 134, 48, 11},
      {c4::kSideALamp, ControlKind::kFrame, "", 69, 134, 5, 10},
      {c4::kSideA, ControlKind::kButton, "Side A", 75, 134, 29, 10},
      {c4::kSideBLamp, ControlKind::kFrame, "", 115, 134, 5, 10},
      {c4::kSideB, ControlKind::kButton, "Side B", 121, 134, 29, 10},
      {c4::kInfo, ControlKind::kFrame, "", 2, 146, 149, 42},
      {c4::kMeasureDlg, ControlKind::kButton, "Measure Dlg.", 2, 190, 52, 14},
      {c4::kDatabase, ControlKind::kButton, "Data Base", 57, 190, 52, 14},
      {c4::kClear, ControlKind::kButton, "Clear", 111, 190, 40, 14},
      {-1, ControlKind::kFrame, "", 1, 207, 150, 1},
      {-1, ControlKind::kStatic, "BRDF File", 4, 212, 33, 12},
      {c4::kBrdfFile, ControlKind::kEdit, "", 38, 212, 88, 12, kEditStyle},
      {c4::kBrdfRef, ControlKind::kButton, "REF.", 128, 212, 20, 12},
      {-1, ControlKind::kStatic, "Type", 12, 226, 16, 11},
      {c4::kType, ControlKind::kComboBox, "", 28, 226, 65, 54, ui::CBS_DROPDOWN | ui::CBS_SORT | ui::WS_VSCROLL},
      {c4::kPreview, ControlKind::kFrame, "", 96, 226, 52, 39},
      {c4::kCgOutput, ControlKind::kButton, "CG Output", 28, 240, 66, 12},
      {c4::kCgAutoSavingLamp, ControlKind::kFrame, "", 16, 253, 10, 12},
      {c4::kCgAutoSaving, ControlKind::kButton, "Auto Saving", 28, 253, 66, 12},
  };
  static const ui::DialogTemplate t{kDataPageId, "", 153, 310, "Arial", 12, kPageStyle, controls};
  return t;
}

// Cuts the folder off a path: "C:\data\a.csv" gives "a.csv", and a name without a backslash comes
// back unchanged. Forward slashes do not count as separators.
std::string AfterLastBackslash(const std::string& path) {
  const auto slash = path.find_last_of('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

// The callback may be empty, so the handlers test redraw_ before they call it.
CMeasureVarC4::CMeasureVarC4(Redraw redraw) : Dialog(DataPageTemplate()), redraw_(std::move(redraw)) {}

// Carries the five texts between edits and members, in the direction given to UpdateData: true
// reads the edits, false fills them. The members are just a stop on the way; the side's texts live
// in the shared Side fields.
void CMeasureVarC4::DoDataExchange(ui::DataExchange& dx) {
  ui::DDX_Text(dx, c4::kSavePath, save_path_);
  ui::DDX_Text(dx, c4::kSampleName, sample_name_);
  ui::DDX_Text(dx, c4::kOperator, operator_);
  ui::DDX_Text(dx, c4::kFormulation, formulation_);
  ui::DDX_Text(dx, c4::kComment, comment_);
}

// Resets the shared header texts, file names and switches for both sides. The spectra and the
// filled marks are not touched here, so measured data outlast a reopening of the page while their
// texts do not.
bool CMeasureVarC4::OnInitDialog() {
  Dialog::OnInitDialog();
  for (int s = 0; s < 2; ++s) {
    // A zero in the first character empties these fixed-size text fields.
    core::SideSampleName[s][0] = core::SideOperator[s][0] = core::SidePigment[s][0] = core::SideComment[s][0] = 0;
    core::SideFileName[s].clear();
  }
  core::CsvAutoSave = core::AutoNumbering = core::CgAutoSave = 0;
  core::CurrentSide = 0;
  core::CsvSavePath[0] = 0;
  // The page starts with the Normal column set on and the RUDU set off.
  core::ColumnSetSwitches[0] = 1;
  core::ColumnSetSwitches[1] = 0;
  return true;
}

gfx::Brush CMeasureVarC4::OnCtlColor(gfx::Canvas& dc, ui::Window, int) {
  dc.SetTextColor(gfx::RGB(255, 255, 255));
  dc.SetBkColor(gfx::RGB(105, 135, 135));
  return gfx::Brush::Solid(gfx::RGB(105, 135, 135));
}

// The lamps are drawn from the shared switches and not from any state of the page, so a handler
// changes the switch first and calls this afterwards. A lamp is lit for the value 1 exactly.
void CMeasureVarC4::PaintLamps() {
  FillLamp(GetDlgItem(c4::kAutoNumberingLamp), core::AutoNumbering == 1 ? kYellow : kBlack);
  FillLamp(GetDlgItem(c4::kAutoSavingLamp), core::CsvAutoSave == 1 ? kYellow : kBlack);
  FillLamp(GetDlgItem(c4::kCgAutoSavingLamp), core::CgAutoSave == 1 ? kYellow : kBlack);
  FillLamp(GetDlgItem(c4::kSideALamp), core::CurrentSide == 0 ? kYellow : kBlack);
  FillLamp(GetDlgItem(c4::kSideBLamp), core::CurrentSide == 1 ? kYellow : kBlack);
  FillLamp(GetDlgItem(c4::kNormalLamp), core::ColumnSetSwitches[0] == 1 ? kYellow : kBlack);
  FillLamp(GetDlgItem(c4::kRuduLamp), core::ColumnSetSwitches[1] == 1 ? kYellow : kBlack);
}

// Shows file name and sample name of both sides, whichever is current. The handlers call it
// directly after changing a side, without waiting for a repaint.
void CMeasureVarC4::PaintSideInfo() {
  ui::Window box = GetDlgItem(c4::kInfo);
  auto dc = box.GetDC();
  if (!dc) return;
  dc->FillSolidRect(box.GetClientRect(), kBlack);
  dc->SelectFont(
      gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc->SetBkColor(kBlack);
  for (int s = 0; s < 2; ++s) {
    dc->SetTextColor(s == 0 ? gfx::RGB(220, 220, 0) : gfx::RGB(0, 220, 220));
    // Lines are 13 pixels apart: side A uses 10, 23 and 36, side B 55, 68 and 81.
    const int y = s == 0 ? 10 : 55;
    // Texts are data, never formats.
    dc->TextOut(5, y, s == 0 ? "SIDE A:" : "SIDE B:");
    dc->TextOut(5, y + 13, "PATH:" + core::SideFileName[s]);
    dc->TextOut(5, y + 26, "NAME:" + platform::text::FromField(core::SideSampleName[s]));
  }
}

// Draws both sides' spectra as two strips in one box. The colour triples handed over are all zero;
// what varies is the spectra.
void CMeasureVarC4::PaintFlakePreview() {
  ui::Window box = GetDlgItem(c4::kPreview);
  const gfx::Rect client = box.GetClientRect();
  // The context lives just for this statement, so it is released before the painter is given the
  // box.
  if (auto dc = box.GetDC()) dc->FillSolidRect(client, kBlack);
  // The buffer is static and shared by both passes and by later calls, so this must not be entered
  // twice at once. Nothing of side A shows up in side B because the loop below overwrites 35 bands
  // in each row.
  static graphs::GridSpectrum spectra[::appearance::kCgRows];
  static const core::ColourTriple xyz[::appearance::kCgRows] = {};
  for (int s = 0; s < core::kSideCount; ++s) {
    for (int r = 0; r < ::appearance::kCgRows; ++r) std::copy_n(core::SideSpectra[s][r], 35, spectra[r].begin());
    // On the 1000 by 1000 layout side A takes 100 to 500 across and side B 500 to 900, so the
    // strips touch in the middle.
    const int left = s == 0 ? 100 : 500;
    graphs::PaintFlakeImageOnGrid(
        box, graphs::FlakeStripLayout(client, 1000, 1000, 0.0f, 1.0f, left, left + 400, 100, 900, 500), spectra, xyz, 0,
        0);
  }
}

// The edits are refilled from the shared fields of the current side on each repaint. Typed text
// therefore lasts only once OnTextKillFocus has stored it there.
void CMeasureVarC4::OnPaint() {
  ui::PaintDC dc(*this);
  // The shared side number is used as an array index, so it is limited to 0 and 1 first.
  const int side = std::clamp<int>(core::CurrentSide, 0, 1);
  sample_name_ = platform::text::FromField(core::SideSampleName[side]);
  operator_ = platform::text::FromField(core::SideOperator[side]);
  formulation_ = platform::text::FromField(core::SidePigment[side]);
  comment_ = platform::text::FromField(core::SideComment[side]);
  UpdateData(false);
  PaintLamps();
  PaintSideInfo();
  PaintFlakePreview();
}

// UpdateData reads all the edits, but just the one that lost the focus is stored, into the side
// that is current at that moment.
void CMeasureVarC4::OnTextKillFocus(int id) {
  UpdateData(true);
  const int side = std::clamp<int>(core::CurrentSide, 0, 1);
  if (id == c4::kSampleName) platform::text::CopyToField(sample_name_, core::SideSampleName[side]);
  if (id == c4::kOperator) platform::text::CopyToField(operator_, core::SideOperator[side]);
  if (id == c4::kFormulation) platform::text::CopyToField(formulation_, core::SidePigment[side]);
  if (id == c4::kComment) platform::text::CopyToField(comment_, core::SideComment[side]);
}

// Writes up to three files from one choice: the appearance CSV, the encoder CSV beside it and a
// copy where a copy path is given.
void CMeasureVarC4::OnSaveCsv() {
  const auto path = ChooseDataFile(true, "csv");
  if (!path) return;
  platform::text::CopyToField(*path, core::CsvSavePath);
  // The path is read back from the shared field, so the edit and the files written below use
  // exactly what that field holds.
  save_path_ = platform::text::FromField(core::CsvSavePath);
  UpdateData(false);
  const int side = std::clamp<int>(core::CurrentSide, 0, 1);
  // The first argument is the direction: 1 writes here, 0 reads in OnFileRead.
  instruments::gonio::AccessAppearanceCsv(1, side, save_path_);
  const auto dot = save_path_.find_last_of('.');
  // "C:\out\run1.csv" becomes "C:\out\run1_ER.csv". A path without a dot, or with its last dot in
  // first place, is kept whole before the suffix is added.
  const std::string stem = dot == std::string::npos || dot == 0 ? save_path_ : save_path_.substr(0, dot);
  instruments::gonio::WriteAppearanceEncoderCsv(side, stem + "_ER.csv");
  const std::string copy = instruments::gonio::ExecuteCopyPath(save_path_);
  // An empty path means that no copy is to be made.
  if (!copy.empty()) instruments::gonio::AccessAppearanceCsv(1, side, copy);
}

// Replaces the current side's data from the chosen file; cancelling the choice changes nothing.
// The name is kept without its folder for the info box.
void CMeasureVarC4::OnFileRead() {
  const auto path = ChooseDataFile(false, "csv");
  if (!path) return;
  const int side = std::clamp<int>(core::CurrentSide, 0, 1);
  instruments::gonio::AccessAppearanceCsv(0, side, *path);
  core::SideFileName[side] = AfterLastBackslash(*path);
  PaintSideInfo();
  PaintFlakePreview();
  (side == 0 ? core::GonioGraphSettings.showSideA : core::GonioGraphSettings.showSideB) = 1;
  // The side's show flag is set before this call, so the callback already finds the side switched
  // on.
  if (redraw_) redraw_();
}

// Empties the current side after a confirmation: image files, spectra, colour values, texts,
// effect values and the filled mark go together. The side number is taken before the prompt, so
// the side that is named there is the one that is cleared.
void CMeasureVarC4::OnClearSide() {
  const int side = std::clamp<int>(core::CurrentSide, 0, 1);
  if (MessageBox(side == 0 ? "Delete Side A Data. Are you Sure?" : "Delete Side B Data. Are you Sure?", {},
                 platform::prompt::MB_YESNO) != ui::IDYES)
    return;
  // A run filling this side owns it until it ends.
  if (instruments::gonio::GonioActivity::Current() == instruments::gonio::GonioActivityKind::kMeasurement) {
    // The activity is looked up after the question is answered, so a run that has begun in the
    // meantime still prevents the clearing.
    MessageBox(instruments::gonio::GonioActivity::kBusyText, {}, platform::prompt::MB_OK);
    return;
  }
  // The files go; the images already loaded stay on show until the next load.
  core::DeleteSideImageFiles(side);
  // The sizeof covers one side's whole block because the element is an array. It would shrink to a
  // pointer's size if the storage were changed to pointers.
  std::memset(core::SideSpectra[side], 0, sizeof core::SideSpectra[side]);
  std::memset(core::SideColourValues[side], 0, sizeof core::SideColourValues[side]);
  std::memset(core::SideFilterCode[side], 0, sizeof core::SideFilterCode[side]);
  std::memset(core::SideRowTime[side], 0, sizeof core::SideRowTime[side]);
  core::SideDate[side][0] = core::SideSampleName[side][0] = core::SideOperator[side][0] = 0;
  core::SidePigment[side][0] = core::SideComment[side][0] = 0;
  core::SideEffectValues[side] = core::SideEffectValuesRecord{};
  core::SideFileName[side].clear();
  core::SideFilled[side] = 0;
  PaintSideInfo();
  auto& g = core::GonioGraphSettings;
  (side == 0 ? g.showSideA : g.showSideB) = 0;
  // At least one side stays switched on: if B alone was shown and is cleared, A is shown instead.
  if (!g.showSideA && !g.showSideB) g.showSideA = 1;
  PaintFlakePreview();
  if (redraw_) redraw_();
}

// One handler for the five switches, told apart by the control id. Normal and RUDU are flipped
// independently, so both can be on or off together.
void CMeasureVarC4::OnToggle(int id) {
  // Any value other than 1 becomes 1, so a stray value turns into a valid one at the first click.
  auto flip = [](std::int32_t& v) { v = v == 1 ? 0 : 1; };
  if (id == c4::kAutoNumbering) flip(core::AutoNumbering);
  if (id == c4::kAutoSaving) flip(core::CsvAutoSave);
  if (id == c4::kCgAutoSaving) flip(core::CgAutoSave);
  if (id == c4::kNormal) flip(core::ColumnSetSwitches[0]);
  if (id == c4::kRudu) flip(core::ColumnSetSwitches[1]);
  PaintLamps();
}

// Changes which side the other handlers work on. They read CurrentSide when they are clicked, so a
// later save, read or clear goes to the new side.
void CMeasureVarC4::OnSideA() {
  if (core::CurrentSide == 0) return;
  core::CurrentSide = 0;
  PaintLamps();
}

void CMeasureVarC4::OnSideB() {
  if (core::CurrentSide == 1) return;
  core::CurrentSide = 1;
  PaintLamps();
}

// A free function that depends on shared state alone, not on the page, so it can be called without
// a C4 object.
void WriteSideCgOutput() {
  // The window's side data, not the LED mix itself.
  static ::appearance::MeasurementRow spectra[::appearance::kCgRows];
  // The buffer is static and keeps its content between calls. Clearing it stops rows or bands of
  // an earlier, larger output from remaining in a smaller one.
  std::fill(std::begin(spectra), std::end(spectra), ::appearance::MeasurementRow{});
  const int side = std::clamp(static_cast<int>(core::CurrentSide), 0, core::kSideCount - 1);
  // No more than 35 bands are copied, however many the instrument reports.
  const int bands = std::clamp(static_cast<int>(core::MeasureConditions.InstrumentBandCount), 0, 35);
  const auto& w = core::SettingsBlock.WorkingGeometry;
  for (int r = 0; r < ::appearance::kCgRows; ++r) {
    // The first row with four zero angles ends the geometries, as in the configuration page; the
    // rows after it stay zero.
    if (w.IncidenceTheta[r] == 0 && w.IncidencePhi[r] == 0 && w.DetectionTheta[r] == 0 && w.DetectionPhi[r] == 0) break;
    std::copy_n(core::SideSpectra[side][r], bands, spectra[r].begin());
  }
  static const core::ColourTriple colours[::appearance::kCgRows] = {};
  // Of the 3 by 7 image values just the first is filled, from the side's first image value; the
  // others and the ten texture values go out as 0.
  float image_bands[3][7] = {};
  image_bands[0][0] = core::SideEffectValues[side].image_values[0];
  const float texture[10] = {};
  // A side without a sample name is written under the fallback name "KVR_MTRL".
  const std::string name = platform::text::FromField(core::SideSampleName[side]);
  ::appearance::WriteCgOutput({spectra, colours, &image_bands[0][0], texture}, name.empty() ? "KVR_MTRL" : name);
}

void CMeasureVarC4::OnCgOutput() { WriteSideCgOutput(); }

// Wraps the measurement window as a callable that returns the window's answer, the form in which
// OnMeasureDialog uses measure_window_.
std::function<int()> DefaultMeasureWindow() {
  return [] { return measurement::RunMeasurementWindow(); };
}

// The data go out and come back through the shared exchange: the side is copied to locals, put,
// the window runs, and on OK the values are taken back and stored. On another answer the side's
// own data stay as they were.
void CMeasureVarC4::OnMeasureDialog() {
  // The measurement window starts from the side's data and hands its reading back on OK.
  constexpr int kAppearanceSideMeasurement = 7, kPut = 0, kTake = 1;
  const int side = std::clamp(static_cast<int>(core::CurrentSide), 0, core::kSideCount - 1);
  // Both counts are fixed before the window opens and used again for the way back, so the same
  // rows and bands are copied in both directions even if the conditions change meanwhile.
  const int geometries = std::clamp(static_cast<int>(core::MeasureConditions.GeometryCount), 0, 10);
  const int bands = std::clamp(static_cast<int>(core::MeasureConditions.BandCount), 0, 31);
  // Being static, the record stays off the stack; it is refilled from the side on each call, so
  // nothing carries over.
  static core::ImageStatFields stats;
  stats = core::SideImageStats[side];
  // Zero-initialised, so geometries and bands beyond the two counts go out as 0.
  core::AngleSpectra spectra{};
  // Band b of the exchange is band kSideBand400 + b of the side. The copy back uses the same
  // offset, and the two must be changed together.
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b)
      spectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] =
          core::SideSpectra[side][g][core::kSideBand400 + b];
  float values[6];
  std::copy_n(core::SideEffectValues[side].image_values, 6, values);
  core::TextureValues texture{};
  std::copy_n(core::SideEffectValues[side].texture_values, 10, texture.begin());
  // The exchange's text is the side's image base path, its first 64 characters.
  char name[64] = {};
  const std::string base = core::SideImagePath(side, 0);
  // At most 64 characters are copied. A shorter path is followed by zeros from the initialisation;
  // one of 64 or more fills the array with no terminating zero, so a reader has to go by the
  // length.
  std::memcpy(name, base.data(), std::min(base.size(), sizeof name));
  core::ExchangeMeasurementDataEx(kAppearanceSideMeasurement, spectra, stats.Histogram, stats.HistogramRanges,
                                  stats.BandStats, stats.Rows, values, texture, name, kPut);
  // Tells the window's viewer which side it works for, and must be set before the window runs.
  core::MeasurementResult.ViewerArgs[2] = side;
  // Leaving here skips the take, so the locals are dropped and the filled mark, the show flag and
  // the images are not touched.
  if (measure_window_() != ui::IDOK) return;
  core::ExchangeMeasurementDataEx(kAppearanceSideMeasurement, spectra, stats.Histogram, stats.HistogramRanges,
                                  stats.BandStats, stats.Rows, values, texture, name, kTake);
  for (int g = 0; g < geometries; ++g) {
    for (int b = 0; b < bands; ++b)
      core::SideSpectra[side][g][core::kSideBand400 + b] =
          spectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)];
    // Called once the row's bands are all stored, so that the colour values are worked out from
    // the new spectrum and not from a mix of old and new.
    instruments::gonio::GonioRowColourValues(side, g);
  }
  core::SideFilled[side] = 1;
  (side == 0 ? core::GonioGraphSettings.showSideA : core::GonioGraphSettings.showSideB) = 1;
  core::SideImageStats[side] = stats;
  std::copy_n(values, 6, core::SideEffectValues[side].image_values);
  std::copy_n(texture.begin(), 10, core::SideEffectValues[side].texture_values);
  // The measurement window wrote this side's image files; both sides are shown from theirs.
  for (std::int32_t& present : core::SideImagePresent[side]) present = 0;
  // The present flags of the measured side were set to 0 just above, before this load; those of
  // the other side are left alone.
  core::LoadSideImages(0);
  core::LoadSideImages(1);
  PaintSideInfo();
  if (redraw_) redraw_();
  PaintFlakePreview();
}

// Opens the database window with the current side as its source and target, then takes up a hit if
// one was read into the side.
void CMeasureVarC4::OnDatabaseDialog() {
  const int side = std::clamp(static_cast<int>(core::CurrentSide), 0, core::kSideCount - 1);
  // A hit read into the side writes it: not while a run fills it.
  if (instruments::gonio::GonioActivity::Current() == instruments::gonio::GonioActivityKind::kMeasurement) {
    MessageBox(instruments::gonio::GonioActivity::kBusyText, {}, platform::prompt::MB_OK);
    return;
  }
  // The database window works on this side: registrations take the sides' spectra, and a hit
  // read from its lists goes into the side. The words are the window's and the lists' for
  // this opening only; every other opener finds them as it left them.
  auto& criteria = ::database::DBSearchCriteria;
  // Copies, not references: the shared words are overwritten below and put back from these values.
  const std::int16_t source = criteria.DBControlSource, slot = criteria.DBControlSlot;
  const std::int16_t target[2] = {core::HitLoadTarget[0], core::HitLoadTarget[1]};
  const std::int32_t opened = ::database::DbOpenedFromMeasurement;
  criteria.DBControlSource = 1;
  criteria.DBControlSlot = static_cast<std::int16_t>(side);
  core::HitLoadTarget[0] = 1;
  core::HitLoadTarget[1] = static_cast<std::int16_t>(side);
  ::database::DbOpenedFromMeasurement = 1;
  const int answer = database::RunDatabaseControl();
  // The words are put back before the answer is examined, so they are restored on cancel as well
  // as on OK. A return added between the call and these lines would leave the next opener with
  // this page's values.
  criteria.DBControlSource = source;
  criteria.DBControlSlot = slot;
  core::HitLoadTarget[0] = target[0];
  core::HitLoadTarget[1] = target[1];
  ::database::DbOpenedFromMeasurement = opened;
  // The window also ends with OK after a search whose list was left without reading a hit:
  // a side that still holds nothing is not marked filled.
  if (answer != ui::IDOK || !core::SideHoldsData(side)) return;
  const int geometries = std::clamp(static_cast<int>(core::MeasureConditions.GeometryCount), 0, 10);
  // The hit brings spectra into the side, so the colour values of up to 10 rows are worked out
  // anew before the side is marked as filled.
  for (int g = 0; g < geometries; ++g) instruments::gonio::GonioRowColourValues(side, g);
  core::SideFilled[side] = 1;
  (side == 0 ? core::GonioGraphSettings.showSideA : core::GonioGraphSettings.showSideB) = 1;
  // Just this side's images are loaded, as the other side was not the target of the hit.
  core::LoadSideImages(side);
  PaintSideInfo();
  if (redraw_) redraw_();
  PaintFlakePreview();
}

const ui::MessageMap* CMeasureVarC4::GetMessageMap() const {
  using M = ui::MessageMapOf<CMeasureVarC4>;
  // The range entries pass the control id to the handler, which OnTextKillFocus and OnToggle need
  // to tell their controls apart; single controls are therefore entered as ranges of one. An id
  // added inside one of the wider ranges would reach that handler too.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CMeasureVarC4::OnPaint),
          M::CtlColor(&CMeasureVarC4::OnCtlColor),
          M::CommandRange(ui::Notify::kKillFocus, c4::kSampleName, c4::kOperator, &CMeasureVarC4::OnTextKillFocus),
          M::CommandRange(ui::Notify::kKillFocus, c4::kFormulation, c4::kFormulation, &CMeasureVarC4::OnTextKillFocus),
          M::CommandRange(ui::Notify::kKillFocus, c4::kComment, c4::kComment, &CMeasureVarC4::OnTextKillFocus),
          M::Clicked(c4::kSave, &CMeasureVarC4::OnSaveCsv),
          M::Clicked(c4::kFileRead, &CMeasureVarC4::OnFileRead),
          M::Clicked(c4::kClear, &CMeasureVarC4::OnClearSide),
          M::ClickedRange(c4::kAutoNumbering, c4::kAutoSaving, &CMeasureVarC4::OnToggle),
          M::ClickedRange(c4::kCgAutoSaving, c4::kCgAutoSaving, &CMeasureVarC4::OnToggle),
          M::ClickedRange(c4::kNormal, c4::kRudu, &CMeasureVarC4::OnToggle),
          M::Clicked(c4::kSideA, &CMeasureVarC4::OnSideA),
          M::Clicked(c4::kSideB, &CMeasureVarC4::OnSideB),
          M::Clicked(c4::kMeasureDlg, &CMeasureVarC4::OnMeasureDialog),
          M::Clicked(c4::kDatabase, &CMeasureVarC4::OnDatabaseDialog),
          M::Clicked(c4::kCgOutput, &CMeasureVarC4::OnCgOutput),
      });
  return &map;
}

}  // namespace gui::gonio
