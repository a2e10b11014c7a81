/*
 * Shows the measure data set as ten painted rows beside a panel of buttons that load, store, edit,
 * import and export records. The list's state, such as the top row, record count, marks and modes,
 * lives in core globals shared with the database functions that do the file work. A typical
 * handler calls one of these, stops if it fails or the user cancels, and otherwise refreshes the
 * scroll range and the rows. Saving and editing take three steps that must keep their order: a
 * propose call yields the position, the identifier dialog edits the shared record, and a store
 * call writes it. Rows are read from the file again on each painting pass.
 */
#include "gui/readings/measure_data_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <span>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/screen_colours.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/file_utilities.h"
#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/colour_diff_state.h"
#include "core/data/state/data_file_picker.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/measure_types.h"
#include "database/measure_sets/measure_set_csv.h"
#include "database/measure_sets/measure_set_custom_import.h"
#include "database/measure_sets/measure_set_list.h"
#include "database/measure_sets/measured_support.h"
#include "gui/colordiff/open.h"
#include "gui/colourtools/open.h"
#include "gui/graphs/flake_painters.h"
#include "gui/readings/input_id_dialog.h"
#include "gui/readings/open.h"
#include "instruments/instrument_models.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::readings {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace codec = core::measure_codec;
using ui::ControlKind;

namespace {

// Rows are painted in pixels: each row box is 1000 x 74, so the painters' fixed positions
// (the number at x = 850, the comment up to x = 980) fit.
constexpr int kRowW = 1000;
constexpr int kPanelX = 1110;
using measured_list::Button;
using measured_list::kButtonH;
using measured_list::kButtonW;

// Makes two controls for item k, the button and the lamp under it, 27 pixels apart from the next
// pair: item 8 starts at 1110 + 8 * 27 = 1326. There is no comma at the end, so each use supplies
// its own. Button and lamp share the index k, which OnItem and PaintMarks rely on.
#define ITEM(k, text)                                                                                       \
  {kMeasureItemButtons[k], ControlKind::kButton, text, kPanelX + (k)*27, 480, 24, 22, 0, 0, ui::kPixels}, { \
    kMeasureItemBoxes[k], ControlKind::kFrame, "", kPanelX + (k)*27, 506, 24, 10, 0, 0, ui::kPixels         \
  }

// The last two arguments of Button are its column and row. The select mode lamp is placed by hand
// at y = 8 + 11 * 30 = 338, beside the button in row 11, so it has to be moved along if the rows
// change.
constexpr auto kControls = JoinControls(
    measured_list::RowControls(kRowW), measured_list::PanelControls(kRowW, kPanelX),
    std::to_array<ui::ControlTemplate>({
        Button(kPanelX, kMeasureExportAId, "Export A", 0, 6),
        Button(kPanelX, kMeasureExportBId, "Export B", 1, 6),
        Button(kPanelX, kMeasureImportId, "Import", 0, 7),
        Button(kPanelX, kMeasureCustomImportId, "Custom Import", 1, 7),
        Button(kPanelX, kMeasureXmlImportId, "XML Import (Dozaz Evora)", 0, 8),
        Button(kPanelX, kMeasureFolderChangeId, "Folder Change", 1, 8),
        Button(kPanelX, kMeasureIlluminantId, "Illuminant", 0, 9),
        Button(kPanelX, kMeasureColourCoordinateId, "Color Coordinate", 1, 9),
        Button(kPanelX, kMeasureColourCoordinate3dId, "Color Coordinate (3D)", 0, 10),
        Button(kPanelX, kMeasureColourDifference3dId, "Color Difference (3D)", 1, 10),
        Button(kPanelX, kMeasureColourCompId, "Color Comp", 0, 11),
        {kMeasureSelectModeBoxId, ControlKind::kFrame, "", kPanelX + kButtonW + 6, 8 + 11 * 30, 24, 24, 0, 0,
         ui::kPixels},
        {kMeasureRModeId, ControlKind::kButton, "R-Mode", kPanelX, 400, 80, kButtonH, 0, 0, ui::kPixels},
        {kMeasureRModeBoxId, ControlKind::kFrame, "", kPanelX + 84, 400, 24, kButtonH, 0, 0, ui::kPixels},
        {kMeasureWModeId, ControlKind::kButton, "W-Mode", kPanelX + 124, 400, 80, kButtonH, 0, 0, ui::kPixels},
        {kMeasureWModeBoxId, ControlKind::kFrame, "", kPanelX + 208, 400, 24, kButtonH, 0, 0, ui::kPixels},
        ITEM(0, "I"),
        ITEM(1, "C"),
        ITEM(2, "S"),
        ITEM(3, "L"),
        ITEM(4, "H"),
        ITEM(5, "X"),
        ITEM(6, "G"),
        ITEM(7, "R"),
        ITEM(8, "B"),
        measured_list::ReturnButton(kPanelX),
    }));
#undef ITEM

constexpr ui::DialogTemplate kTemplate =
    measured_list::Template(kMeasureDataDialogId, "Measured Data List", 920, kControls);
using measured_list::kYellow;

// The false colour of a profiler map value, in steps of 10.
gfx::Color MapColour(double v) {
  // Gives 16 levels per decade, each 16 apart: 5 gives 8 * 16 = 128 and 9.99 gives 240. At 10 the
  // product is 256, which the cap brings down to 255.
  auto ramp = [](double t) { return std::min(255, static_cast<int>(std::trunc(16.0 * t / 10.0)) * 16); };
  // The tests run upward, so each one relies on those before it having failed. 35 takes the branch
  // below 40 and gives (128, 255, 0). A NaN fails every comparison and comes out white.
  if (v < 0) return gfx::RGB(0, 0, 0);
  if (v < 10) return gfx::RGB(0, 0, ramp(v));
  if (v < 20) return gfx::RGB(0, ramp(v - 10), 255);
  if (v < 30) return gfx::RGB(0, 255, ramp(30 - v));
  if (v < 40) return gfx::RGB(ramp(v - 30), 255, 0);
  if (v < 50) return gfx::RGB(255, ramp(50 - v), 0);
  if (v < 60) return gfx::RGB(255, 0, ramp(v - 50));
  if (v < 70) return gfx::RGB(255, ramp(v - 60), 255);
  return gfx::RGB(255, 255, 255);
}

// Read from the settings at each call, so a change of folder takes effect with the next painting
// pass.
std::string SetPath() { return platform::text::FromField(core::SettingsBlock.MeasureDataSetPath); }

// Ties the shared list dialog to this list's globals and functions. The entries are matched by
// position, so two functions of the same type could be swapped without an error from the compiler.
constexpr MeasuredListState kList{core::MeasureListTop,
                                  core::MeasureDataSetRecordCount,
                                  core::MeasureSetMarks,
                                  database::UpdateMeasureListScroll,
                                  database::ToggleMeasureRow,
                                  database::SearchMeasureSet,
                                  database::DeleteSelectedMeasureRecords,
                                  database::SelectAllMeasureRecords};

}  // namespace

CMeasureData::CMeasureData() : MeasuredListDialog(kTemplate, kList) {}

bool CMeasureData::OnInitDialog() {
  Dialog::OnInitDialog();
  // Without a list to open, the user is asked for a folder at once. OnFolderChange sets caption
  // and scroll range itself when it succeeds; if it is cancelled, the dialog still opens.
  if (!database::OpenMeasureSetList()) {
    OnFolderChange();
    return true;
  }
  ShowFolderCaption(SetPath());
  UpdateScrollRange();
  return true;
}

// The rows' measurement image files (types 7 and 8) are not read here: a row shows nothing of
// them, and reading them into the one shared image table would leave the last row's images in
// place of the sample in hand when the list is cancelled. Taking a record reads its own.
void CMeasureData::PaintRows() {
  // One reader serves all ten rows and hands out its own record, so PaintRow has to finish with
  // the pointer before the next Read.
  database::MeasureSetMainReader reader(SetPath());
  for (int r = 0; r < 10; ++r) {
    const int i = core::MeasureListTop + r;
    // A record that cannot be read shows as an empty row: the reader's last record would put
    // another measurement's ID and colours under this row's number.
    const bool present = i < core::MeasureDataSetRecordCount && reader.Read(i);
    PaintRow(GetDlgItem<ui::Window>(kMeasureRowBoxFirst + r), i, present ? &reader.Record() : nullptr);
  }
}

void CMeasureData::PaintRow(ui::Window box, int index, const codec::MeasureSetSummary* record) {
  ui::ClientDC dc(box);
  const gfx::Rect rc = box.GetClientRect();
  // Cleared before the test for a record, so a row past the end of the list loses what it showed
  // before.
  dc.FillSolidRect(rc, gfx::RGB(0, 0, 0));
  if (!record) return;
  const codec::MeasureSetSummary& s = *record;
  dc.SelectFont(measured_list::RowFont());
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(kYellow);
  // Numbers count from 1 on screen: index 0 shows as 00001.
  dc.TextOut(850, 4, platform::text::Format("NUMBER:%05d", index + 1));
  dc.SetTextColor(gfx::RGB(250, 200, 100));
  dc.TextOut(430, 4, "ID     :" + s.id);
  gfx::Rect comment{430, 20, 980, 70};
  dc.DrawText("COMMENT:" + s.comment, comment, gfx::DT_WORDBREAK);

  // The flake takes the bands of the calculation range only; the others stay 0.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  // Both counts are held to the 10 x 31 size of the record's spectra, whatever the settings
  // contain.
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  std::vector<core::Spectrum31> spectra(static_cast<std::size_t>(geometries));
  std::vector<core::ColourTriple> xyz(static_cast<std::size_t>(geometries));
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) spectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = s.spectra[g][b];
  // The stored Lab values, turned into XYZ, are the fallback for colours where a record has no
  // spectrum.
  for (int g = 0; g < geometries; ++g)
    core::LabToXYZ({s.lab[g][0], s.lab[g][1], s.lab[g][2]}, xyz[static_cast<std::size_t>(g)], core::kIlluminantCurrent,
                   core::kObserverCurrent);
  graphs::FlakeImageLayout layout;
  layout.target = rc;
  layout.logical_width = 600;
  layout.logical_height = 800;
  layout.placement = 0;
  layout.origin_x = 0.01f;
  layout.origin_y = 0.85714287f;
  layout.x_left = 0;
  layout.x_right = 50;
  layout.y0 = 0;
  layout.y1 = 600;
  layout.band_count = 500;
  // The first band of geometry 0 stands for the whole record: non-zero means that spectra exist,
  // and otherwise Lab is tried. A record cleared by the identifier dialog's measure delete has
  // zeros in both and gets no flake.
  if (s.spectra[0][0] != 0.0f)
    graphs::PaintFlakeImage(box, layout, spectra, xyz, 0, 0);
  else if (s.lab[0][0] != 0.0f)
    graphs::PaintFlakeImage(box, layout, spectra, xyz, 1, 0);

  // The record's own instrument decides how its picture is drawn, so rows from different
  // instruments can look different in one list. A record that names none is treated as coming from
  // the current model, whose name then also appears in the SP text.
  const int model = s.instrument > instruments::kUnrecordedModel ? s.instrument : core::CurrentInstrumentModel;
  if (instruments::DeliversSurfaceMaps(model)) {
    // The profiler's maps are in companion 4: the row reads a 140 x 55 cut of each.
    const std::string companion = core::CompanionPath(SetPath(), "mdat4");
    platform::fs::RecordFile file;
    if (file.Open(companion, codec::topography::kSize, platform::fs::RecordFile::Access::Read)) {
      // Records have a fixed size, so the index gives the offset directly. The index is widened
      // before the product: a single 512 x 512 map of floats takes 1 MB, so 4096 records would
      // already exceed 32 bits.
      const std::uint64_t base = static_cast<std::uint64_t>(index) * codec::topography::kSize;
      // Zeroed first, so if the read delivers nothing the test below finds no maps and the picture
      // area stays black.
      float head[16] = {};
      file.ReadAt(base, std::span(reinterpret_cast<std::uint8_t*>(head), sizeof head));
      if (head[2] != 0 || head[3] != 0 || head[15] != 0) {
        std::vector<float> row(55);
        // The reflection map fills x = 100 to 239 and the topology map x = 240 to 379.
        for (int m = 0; m < 2; ++m) {
          const std::size_t map = m == 0 ? codec::topography::kReflection : codec::topography::kTopology;
          for (int k = 0; k < 140; ++k) {
            // Each read fetches just the 55 floats needed from line k of the map, 220 bytes, so
            // painting a row does not load whole maps.
            file.ReadAt(base + codec::topography::MapAt(map, static_cast<std::size_t>(k), 0),
                        std::span(reinterpret_cast<std::uint8_t*>(row.data()), row.size() * 4));
            for (int l = 0; l < 55; ++l) {
              // Both scales aim at the 0 to 70 span of MapColour. A reflection value of 2800
              // reaches 70. A topology value of 0 lands in the middle at 35, while -100 and 100
              // reach the black and the white end.
              const double v =
                  m == 0 ? row[static_cast<std::size_t>(l)] * 0.025 : row[static_cast<std::size_t>(l)] * 0.35 + 35;
              // The maps' columns run upward: column 0 sits on the cell's bottom line.
              dc.SetPixel(100 + 140 * m + k, 60 - l, MapColour(v));
            }
          }
        }
      }
    }
  } else if (instruments::TraitsOf(model).images != instruments::InstrumentImages::kNone) {
    // The view of each image slot 1..4 by MeasureType; -1 none.
    const std::span<const int> carried = core::MeasureTypeViews(core::MeasureConditions.MeasureType);
    int views[4] = {-1, -1, -1, -1};
    // Slots without a view keep their -1. MeasureTypeViews must return no more than four entries,
    // or the copy would run past the array.
    std::copy(carried.begin(), carried.end(), views);
    // The image-store instruments take two double-width pictures.
    const bool wide = instruments::TraitsOf(model).images == instruments::InstrumentImages::kImageStores;
    for (int k = 0; k < 4; ++k) {
      // Wide pictures take 140 pixels, so slot 0 covers the place of slot 1 and slot 2 that of
      // slot 3; drawing the odd slots would overwrite their right halves.
      if (views[k] < 0 || (wide && (k == 1 || k == 3))) continue;
      gfx::Image image;
      // A file that does not load costs only its own picture; the other slots keep their places.
      if (!image.Load(platform::fs::HostPath(
              core::BuildSampleImagePath(core::kImageSourceMeasureList, 0, index, 0, 0, views[k]))))
        continue;
      const int w = wide ? 140 : 70;
      // Copies the middle of the image without scaling. For a 640 x 480 image and w = 70 the cut
      // starts at (640 - 70) / 2 = 285 and (480 - 55) / 2 = 212.
      dc.BitBlt(100 + 70 * k, 5, w, 55, image, (image.Width() - w) / 2, (image.Height() - 55) / 2, gfx::SRCCOPY);
    }
  } else {
    for (int g = 0; g < geometries; ++g) {
      core::ColourTriple c{};
      // The spectrum comes before Lab, judged by its first band again. A geometry with neither
      // leaves its 35-pixel cell black, and the later cells do not move up, since the position
      // depends on g alone.
      if (s.spectra[g][0] != 0.0f)
        core::SpectrumToXYZ(spectra[static_cast<std::size_t>(g)], c, core::kIlluminantCurrent, core::kObserverCurrent);
      else if (s.lab[g][0] != 0.0f)
        c = xyz[static_cast<std::size_t>(g)];
      else
        continue;
      int rgb[3];
      core::XYZToDisplayRGB(c, rgb);
      dc.FillSolidRect(100 + 35 * g, 5, 35, 55, gfx::RGB(rgb[0], rgb[1], rgb[2]));
    }
  }
  if (model != instruments::kUnrecordedModel) {
    dc.SetBkColor(gfx::RGB(0, 0, 0));
    dc.SetTextColor(gfx::RGB(100, 200, 200));
    dc.TextOut(700, 50, "SP:" + std::string(instruments::InstrumentModelName(model)));  // an unknown model names none
  }
}

void CMeasureData::PaintMarks() {
  // Works from the globals alone and reads no record, so handlers that change just a flag can call
  // it without repainting the rows. R-Mode and W-Mode share one variable, 0 or 1, so their lamps
  // are never lit together.
  PaintMarkColumn(gfx::RGB(0, 255, 0));
  auto lamp = [this](int id, bool on) { FillBox(id, on ? kYellow : gfx::RGB(0, 0, 0)); };
  lamp(kMeasureRModeBoxId, core::MeasureListScrollMode == 0);
  lamp(kMeasureWModeBoxId, core::MeasureListScrollMode == 1);
  lamp(kMeasureSelectModeBoxId, core::MeasureListSelectMode == 1);
  for (int k = 0; k < 9; ++k) lamp(kMeasureItemBoxes[k], core::MeasureListItems[k] != 0);
}

void CMeasureData::OnItem(int id) {
  // The message map sends a whole range of control ids here. An id that is not one of the nine
  // item buttons matches nothing and changes no flag.
  for (int k = 0; k < 9; ++k)
    if (kMeasureItemButtons[k] == id) core::MeasureListItems[k] = core::MeasureListItems[k] == 0 ? 1 : 0;
  PaintMarks();
}

void CMeasureData::OnKeywordKillFocus() {
  // Clicking another control takes the focus away first, so the typed keyword has been fetched
  // before that control's handler runs.
  UpdateData(true);
  UpdateData(false);
}

// Between hits the bar stays where it was; without hits it follows the first or last page.
void CMeasureData::OnTopOfFile() {
  if (!database::MeasureListPreviousHit()) ShowScrollRange();
  Redraw();
}

void CMeasureData::OnEndOfFile() {
  if (!database::MeasureListNextHit()) UpdateScrollRange();
  Redraw();
}

std::string AskMeasureFolder(std::string path) {
  // The path is a copy because it is cut down in place: the file name goes first, then the
  // trailing backslash, leaving the folder where the picker opens. A cancelled picker gives an
  // empty string, which OnFolderChange takes as no choice.
  core::SplitFileName(path);
  platform::prompt::FolderRequest request;
  request.title = "Please choose new folder to store measure data";
  request.initial_folder = core::RemoveTrailingChar(path, '\\');
  return platform::prompt::PickFolder(request).value_or(std::string());
}

void CMeasureData::OnFolderChange() {
  const std::string chosen = AskMeasureFolder(SetPath());
  // A cancel or a failed change returns here, before caption, scroll range and rows are touched.
  if (chosen.empty() || !database::ChangeMeasureSetFolder(chosen)) return;
  SetWindowText(platform::text::Format("Measure Data in %s\\", chosen.c_str()));
  UpdateScrollRange();
  Redraw();
}

void CMeasureData::OnSelectMode() {
  database::ToggleMeasureSelectMode();
  PaintMarks();
}

void CMeasureData::OnLoad() {
  // The list closes only when the record was really taken; after a failure it stays open for
  // another choice.
  if (database::LoadMeasureSetRecord()) EndDialog(ui::IDOK);
}

int CMeasureData::RunIdentifierDialog() {
  // A new dialog each time, so toggles and staged data never carry over. The record itself travels
  // through IdDialogRecord, which has to be ready before this call.
  CInputID dlg;
  return dlg.DoModal();
}

void CMeasureData::OnSave() {
  const int position = database::ProposeMeasureSetSave();
  // A negative position ends the save before the dialog appears, and a cancelled dialog ends it
  // before anything is stored.
  if (position < 0 || RunIdentifierDialog() != ui::IDOK) return;
  if (!database::StoreMeasureSetRecord(position)) return;
  // Storing can add a record, so the scroll range is refreshed before the rows.
  UpdateScrollRange();
  Redraw();
}

void CMeasureData::OnDataEdit() {
  const int position = database::ProposeMeasureSetEdit();
  if (position < 0 || RunIdentifierDialog() != ui::IDOK) return;
  // An edit goes back to the position it came from and adds no record, so the scroll range needs
  // no update.
  if (database::StoreMeasureSetEdit(position)) Redraw();
}

void CMeasureData::WriteTestRecord(int position) {
  if (!database::WriteMeasureSetTestRecord(position)) return;
  UpdateScrollRange();
  Redraw();
}

void CMeasureData::ConvertToDatabase() { database::ConvertMeasureSetToDatabase(); }

void CMeasureData::Export(char variant) {
  // Checked before the folder picker opens, so nobody chooses a folder for an export with nothing
  // marked.
  if (!database::AnyMeasureRecordMarked()) {
    platform::prompt::MessageBox("Please select measure data", "", platform::prompt::MB_ICONWARNING);
    return;
  }
  std::string folder = SetPath();
  core::SplitFileName(folder);
  platform::prompt::FolderRequest request;
  request.title = "Please choose new folder to store export data";
  request.initial_folder = core::RemoveTrailingChar(folder, '\\');
  const auto chosen = platform::prompt::PickFolder(request);
  // A cancelled picker and an empty folder name are treated alike, and both end without a message.
  if (!chosen || chosen->empty()) return;
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  // The time is taken once and handed over in local form, so the whole export works with a single
  // time stamp.
  localtime_r(&now, &t);
  database::ExportMeasureSet(variant, *chosen, t);
}

void CMeasureData::OnExportA() { Export('A'); }
void CMeasureData::OnExportB() { Export('B'); }

void CMeasureData::OnImport() {
  platform::prompt::FileRequest request;
  request.default_extension = "csv";
  request.initial_name = "*.csv";
  const auto path = platform::prompt::PickFile(request);
  if (!path || database::ImportMeasureSetCsv(*path) == -1) return;
  UpdateScrollRange();
  // A successful import also switches select mode off. A cancelled or failed one has returned
  // above and leaves the mode alone.
  core::MeasureListSelectMode = 0;
  Redraw();
}

void CMeasureData::OnCustomImport() {
  platform::prompt::FileRequest request;
  request.default_extension = "txt";
  request.initial_name = "*.txt";
  const auto path = platform::prompt::PickFile(request);
  // Here a negative result means failure, so an import that returns 0 still refreshes the list.
  if (!path || database::CustomImportMeasureSet(*path) < 0) return;
  UpdateScrollRange();
  Redraw();
}

// Present in the panel, but this edition has no XML import.
void CMeasureData::OnXmlImport() {}

int CMeasureData::Reserved(int /*first*/, const std::string& /*text*/, int /*third*/) { return 0; }

void CMeasureData::OnIlluminant() {
  // The settings file is written only after OK; a cancelled dialog writes nothing.
  if (colourtools::RunIlluminantDialog() == ui::IDOK) core::AccessSettingsFile(core::kSettingsWriteData);
}
void CMeasureData::OnColourComp() {
  // The path has to be in PickedDataFilePath before the trend dialog is started on the measure
  // file. The copy is limited to the buffer and always ends with a zero.
  std::snprintf(core::PickedDataFilePath, sizeof core::PickedDataFilePath, "%s", SetPath().c_str());
  colordiff::RunColourDifferenceTrend(core::kTrendFromMeasureFile);
}

void CMeasureData::OnRMode() {
  // Sets the mode instead of toggling it, so pressing the button again changes nothing.
  core::MeasureListScrollMode = 0;
  PaintMarks();
}
void CMeasureData::OnWMode() {
  core::MeasureListScrollMode = 1;
  PaintMarks();
}

const ui::MessageMap* CMeasureData::GetMessageMap() const {
  using M = ui::MessageMapOf<CMeasureData>;
  // Built on the first call and then shared. Messages without an entry here go on to the map of
  // MeasuredListDialog, so an entry is needed only for what this list adds or handles differently.
  static const ui::MessageMap map(MeasuredListDialog::GetThisMessageMap(),
                                  {
                                      M::ClickedRange(1007, 1029, &CMeasureData::OnItem),
                                      M::KillFocus(kMeasureKeywordId, &CMeasureData::OnKeywordKillFocus),
                                      M::Clicked(kMeasureTopOfFileId, &CMeasureData::OnTopOfFile),
                                      M::Clicked(kMeasureEndOfFileId, &CMeasureData::OnEndOfFile),
                                      M::Clicked(kMeasureFolderChangeId, &CMeasureData::OnFolderChange),
                                      M::Clicked(kMeasureSelectModeId, &CMeasureData::OnSelectMode),
                                      M::Clicked(kMeasureLoadId, &CMeasureData::OnLoad),
                                      M::Clicked(kMeasureSaveId, &CMeasureData::OnSave),
                                      M::Clicked(kMeasureDataEditId, &CMeasureData::OnDataEdit),
                                      M::Clicked(kMeasureExportAId, &CMeasureData::OnExportA),
                                      M::Clicked(kMeasureExportBId, &CMeasureData::OnExportB),
                                      M::Clicked(kMeasureImportId, &CMeasureData::OnImport),
                                      M::Clicked(kMeasureCustomImportId, &CMeasureData::OnCustomImport),
                                      M::Clicked(kMeasureXmlImportId, &CMeasureData::OnXmlImport),
                                      M::Clicked(kMeasureIlluminantId, &CMeasureData::OnIlluminant),
                                      M::Clicked(kMeasureColourCompId, &CMeasureData::OnColourComp),
                                      M::Clicked(kMeasureRModeId, &CMeasureData::OnRMode),
                                      M::Clicked(kMeasureWModeId, &CMeasureData::OnWMode),
                                  });
  return &map;
}

int RunMeasureDataList() {
  // The dialog object ends with the call, while top row, marks and modes stay behind in the core
  // globals.
  CMeasureData list;
  return list.DoModal();
}

}  // namespace gui::readings
