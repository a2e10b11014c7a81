#include "gui/pickers/master_input.h"

#include <algorithm>

#include "core/data/records/primary_data.h"
#include "core/data/records/primary_rows.h"
#include "core/data/settings_block.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/measurement_exchange.h"
#include "gui/graphs/flake_painters.h"
#include "gui/measurement/open.h"
#include "gui/pickers/picker_list.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::pickers {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

constexpr ui::ControlTemplate kControls[] = {
    {kMasterInputTitleId, ControlKind::kStatic, "Title", 40, 3, 155, 9},
    {-1, ControlKind::kStatic, "Name", 11, 15, 23, 10, ui::SS_RIGHT},
    {kMasterInputNameId, ControlKind::kEdit, "", 40, 14, 155, 12, ui::WS_BORDER | ui::ES_AUTOHSCROLL | ui::WS_TABSTOP},
    {kMasterInputMeasureId, ControlKind::kButton, "Measure", 199, 14, 65, 12, ui::WS_TABSTOP},
    {kMasterInputPanelId, ControlKind::kFrame, "", 38, 31, 226, 116},
    {ui::IDOK, ControlKind::kDefButton, "OK", 99, 151, 50, 14, ui::WS_TABSTOP},
    {ui::IDCANCEL, ControlKind::kButton, "Cancel", 151, 151, 50, 14, ui::WS_TABSTOP},
};
constexpr ui::DialogTemplate kTemplate{kMasterInputDialogId,
                                       "Master Input",
                                       300,
                                       166,
                                       "Arial Unicode MS",
                                       12,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

constexpr const char* kTitles[4] = {"Absorption Pigment Number %d", "Metallic Pigment Number %d",
                                    "Pearl Pigment Number %d", "Flop Controler Number %d"};
// The block the panel shows: its side (black) and level.
constexpr struct {
  bool black;
  int level;
} kShownBlock[4] = {{false, 0}, {false, 1}, {true, 1}, {false, 1}};

// Level 1 over white: the block a measurement replaces, with its image statistics of the three
// image angles and, for metallic and pearl colorants, its texture and gloss values.
constexpr int kMeasuredRow = 1;

void PutMeasurement(int category, int n) {
  core::PutPrimaryRow(category, kMeasuredRow, false);
  // The window names the sample by its argument words (the put cleared them): its picture
  // files and its data export then belong to this colorant, not to colorant 1 of category 0.
  std::int32_t* args = core::MeasurementResult.ViewerArgs;
  args[2] = category;
  args[3] = kMeasuredRow;
  args[4] = n;
}

}  // namespace

core::AngleSpectra MasterInputPanelSpectra(int category) {
  category = std::clamp(category, 0, 3);
  core::AngleSpectra shown{};
  core::ReadPrimaryRowSpectra(category, kShownBlock[category].level + 1, kShownBlock[category].black, shown);
  // Displays draw every measured geometry, never fewer than the matching ones.
  const core::MeasureConditionsRecord& mc = core::MeasureConditions;
  const int geometries = std::clamp(std::max(mc.MeasuredGeometryCount, mc.GeometryCount), 0, 10);
  const int bands = std::clamp(mc.BandCount, 0, 31);
  core::AngleSpectra spectra{};
  for (int g = 0; g < geometries; ++g)
    std::copy_n(shown[static_cast<std::size_t>(g)].begin(), bands, spectra[static_cast<std::size_t>(g)].begin());
  return spectra;
}

CZQMasterInput::CZQMasterInput(ui::Window parent) : Dialog(kTemplate, parent) {}

void CZQMasterInput::DoDataExchange(ui::DataExchange& dx) {
  Dialog::DoDataExchange(dx);
  ui::DDX_Text(dx, kMasterInputTitleId, title_);
  ui::DDX_Text(dx, kMasterInputNameId, name_);
}

bool CZQMasterInput::OnInitDialog() {
  Dialog::OnInitDialog();
  const bool known = core::MasterPickerArgs.PickedKind >= 0 && core::MasterPickerArgs.PickedKind <= 3;
  category_ = std::clamp(core::MasterPickerArgs.PickedKind, 0, 3);
  colorant_ = core::MasterPickerArgs.PickedNumber;
  title_ = platform::text::Format(kTitles[category_], colorant_ + 1);
  name_ = std::string(EntryName(category_, colorant_));
  UpdateData(false);
  // The read reports its own failure (and refuses a number outside the tables); what the
  // tables then hold is not this colorant's.
  read_ok_ = known && core::ReadPrimaryData(core::kPrimaryReadUnpack + category_, colorant_) == 0;
  GetDlgItem<ui::Window>(kMasterInputMeasureId).EnableWindow(read_ok_);
  GetDlgItem<ui::Window>(ui::IDOK).EnableWindow(read_ok_);
  if (read_ok_) PutMeasurement(category_, colorant_);
  return true;
}

void CZQMasterInput::OnMeasure() {
  if (!read_ok_) return;
  PutMeasurement(category_, colorant_);
  // A picker inside the measurement window writes these words; this colorant stays the one.
  const core::MasterPickerArgsRecord kept = core::MasterPickerArgs;
  const int answer = measurement::RunMeasurementWindow();
  core::MasterPickerArgs = kept;
  if (answer != ui::IDOK) return;
  core::TakePrimaryRow(category_, kMeasuredRow, false);
  PaintPanel();
}

void CZQMasterInput::OnOK() {
  if (!read_ok_) return;
  // The buffers hold what was read and what Measure took back; the tables still hold the
  // opening's data, so packing them would undo the measurement.
  core::WritePrimaryData(core::kPrimaryWriteTaken + category_, colorant_);
  EndDialog(ui::IDOK);
}

void CZQMasterInput::PaintPanel() {
  ui::Window panel = GetDlgItem<ui::Window>(kMasterInputPanelId);
  if (!panel) return;
  {
    ui::ClientDC dc(panel);
    dc.FillSolidRect(panel.GetClientRect(), gfx::RGB(0, 0, 0));
  }
  if (!read_ok_) return;
  const core::AngleSpectra spectra = MasterInputPanelSpectra(category_);
  graphs::FlakeImageLayout layout;
  layout.target = panel.GetClientRect();
  layout.logical_width = 1000;
  layout.logical_height = 700;
  layout.origin_x = 0.1f;
  layout.origin_y = 0.95f;
  layout.x_left = 0;
  layout.x_right = 400;
  layout.y0 = 0;
  layout.y1 = 600;
  layout.band_count = 500;
  core::ColourTriple xyz[10] = {};
  graphs::PaintFlakeImage(panel, layout, std::span<const core::Spectrum31>(spectra),
                          std::span<const core::ColourTriple>(xyz), 0, 0);
}

void CZQMasterInput::OnPaintPanel() {
  ui::PaintDC dc(*this);
  PaintPanel();
}

const ui::MessageMap* CZQMasterInput::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQMasterInput>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Clicked(kMasterInputMeasureId, &CZQMasterInput::OnMeasure),
                                      M::Paint(&CZQMasterInput::OnPaintPanel),
                                  });
  return &map;
}

}  // namespace gui::pickers
