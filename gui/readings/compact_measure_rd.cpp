/*
 * Runs a modal window that loads colour readings from a hand-held instrument into slot 0 of the
 * shared measurement buffer, averages them into MeasurementResult and paints the outcome. A click
 * on the face goes through kRegions to a command id, and the message map hands that id to a
 * method. The slots, selection flags, reading number and load status are globals in core, so the
 * drawing methods read them afresh at each paint and a change shows only after a repaint. What
 * differs between instruments comes from kRdModels, and what differs between editions from the
 * layout in the edition's profile.
 */
#include "gui/readings/compact_measure_rd.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>

#include "core/colour/flop_match_score.h"
#include "core/colour/tristimulus.h"
#include "core/data/edition.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/compact_measure_state.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/texture_values.h"
#include "core/data/work_tables.h"
#include "engine/recipe/work_data_exchange.h"
#include "gui/graphs/flake_painters.h"
#include "gui/readings/measure_data_dialog.h"
#include "gui/readings/open.h"
#include "gui/readings/stored_reading_list.h"
#include "instruments/byk_micro_tri.h"
#include "instruments/byk_multi.h"
#include "instruments/instrument_models.h"
#include "instruments/model_traits.h"

namespace gui::readings {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

// The buttons are hidden and serve as command targets for the click areas. The frames mark where
// the painting goes: FrameRect turns their ids into rectangles, so moving a frame here moves the
// picture or panel drawn in it. The reading panel ends at 17 + 133 = 150, just where the status
// panel begins, and DrawCurrentReading relies on the two touching.
constexpr auto kControls =
    JoinControls(std::to_array<ui::ControlTemplate>({
                     {ui::IDOK, ControlKind::kDefButton, "OK", 236, 259, 76, 26, 0, 0, ui::kHidden},
                     {ui::IDCANCEL, ControlKind::kButton, "RETURN", 325, 259, 76, 26, 0, 0, ui::kHidden},
                     {kCompactRdLoadLast, ControlKind::kButton, "DATALOAD", 236, 175, 165, 26, 0, 0, ui::kHidden},
                     {kCompactRdLoadNumbered, ControlKind::kButton, "DATALOAD", 236, 203, 165, 26, 0, 0, ui::kHidden},
                     {kCompactRdClear, ControlKind::kButton, "DATACLEAR", 236, 231, 165, 26, 0, 0, ui::kHidden},
                 }),
                 compact_controls::NumberButtons(19, 18, 19, 120, 140, 172),
                 std::to_array<ui::ControlTemplate>({
                     compact_controls::ModelCombo(237, 25, 162),
                     {kCompactRdPicture, ControlKind::kFrame, "", 235, 39, 165, 127, 0, 0, ui::kHidden},
                     {kCompactRdReadingPanel, ControlKind::kFrame, "", 2, 17, 191, 133},
                     {kCompactRdStatusPanel, ControlKind::kFrame, "", 2, 150, 191, 135},
                     {kCompactRdFaceAnchor, ControlKind::kFrame, "", 0, 0, 5, 5},
                 }));
constexpr ui::DialogTemplate kTemplate{
    kCompactRdDialogId, "", 428, 300, "Arial", 10, ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU, kControls};

// What the dialog does for one model beside the family it reads through.
enum class MemoryClear : std::uint8_t { kNone, kBykMac, kBykXml };
// The defaults describe a model that has no row in kRdModels: standard face, no tablet face, no
// numbered list area and no memory clear. A new field needs a default that suits such models.
struct RdModel {
  int model = -1;
  const char* face_stem = "TARGET COLOR_";  // the eight-language edition's standard face
  const char* tablet_face = "";             // the tablet editions' face ("" none)
  bool list_loads_numbered = false;         // the instrument lists nothing: the list region loads the numbered reading
  bool reads_byk_mac = false;               // readings come through the BYK-mac routines
  MemoryClear clear = MemoryClear::kNone;   // what clears the instrument's memory from here
};
// A row names just what departs from the defaults. Model 21, for example, sets list_loads_numbered
// alone, so it keeps the standard face stem and DeleteInstrumentMemory tells the user that it
// cannot clear its memory.
constexpr RdModel kRdModels[] = {
    {.model = 12, .tablet_face = "C:\\Corvane\\TL_STD\\MEASURE COLOR_MAC_ENG.BMP"},
    {.model = 19, .tablet_face = "C:\\Corvane\\TL_STD\\MEASURE COLOR_ENG.BMP"},
    {.model = 20, .list_loads_numbered = true, .reads_byk_mac = true, .clear = MemoryClear::kBykMac},
    {.model = 21, .list_loads_numbered = true},
    {.model = 34, .face_stem = "TARGET COLORM_", .clear = MemoryClear::kBykXml},
    {.model = 42, .face_stem = "TARGET COLORE_", .clear = MemoryClear::kBykXml},
};
// The returned reference stays valid for the whole run, since both the table and the fallback row
// have static storage. An unknown or negative model number gets the fallback, so callers need no
// range check of their own.
const RdModel& RdModelRules(int model) {
  static constexpr RdModel kOtherModel{};
  for (const RdModel& row : kRdModels)
    if (row.model == model) return row;
  return kOtherModel;
}

// Decided by the instrument's texture trait and not by a row of kRdModels. It governs both the
// exchange commands on the face and the texture figures in DrawCurrentReading.
bool EffectModel(int model) { return instruments::TraitsOf(model).texture == instruments::TextureFigures::kTriEffect; }

// The effect instruments' face has the work exchange and its own delete in place of the other delete.
bool EffectFace() { return EffectModel(core::CurrentInstrumentModel); }
// The exact opposite of EffectFace, so just one of the two delete areas in kRegions applies for a
// given model. Their rectangles overlap, which makes this exclusion necessary.
bool PlainFace() { return !EffectFace(); }

// The three-angle instruments list nothing: their list area loads the numbered reading.
bool ListLoadsNumbered() { return RdModelRules(core::CurrentInstrumentModel).list_loads_numbered; }

// Each area presses its command. The CSV export is a click on the status panel, which paints
// over its area, so it has no caption of its own.
constexpr ClickArea kRegions[] = {
    {{395, 323, 732, 376}, kCompactRdLoadLast, nullptr, "DATALOAD"},
    {{395, 393, 688, 448}, kCompactRdLoadNumbered, nullptr, "DATALOAD No."},
    {{395, 464, 732, 517}, kCompactRdClear, nullptr, "DATACLEAR"},
    {{395, 532, 547, 585}, ui::IDOK, nullptr, "OK"},
    {{580, 532, 732, 585}, ui::IDCANCEL, nullptr, "RETURN"},
    {{175, 37, 208, 75}, kCompactRdPrevious, nullptr, "CD"},
    {{218, 37, 302, 75}, kCompactRdLast, nullptr, "LR"},
    {{312, 37, 341, 75}, kCompactRdNext, nullptr, "CU"},
    {{20, 332, 200, 545}, kCompactRdExportCsv},
    {{395, 18, 730, 51}, kCompactRdMeasuredList, nullptr, "MEASURED DATA"},
    {{671, 251, 714, 288}, kCompactRdDeleteMemory, PlainFace, "DEL"},
    {{689, 393, 732, 448}, kCompactRdLoadNumbered, ListLoadsNumbered},
    {{689, 393, 732, 448}, kCompactRdList, nullptr, "LIST"},
    {{624, 162, 725, 185}, kCompactRdExportWork, EffectFace, "EXPORT"},
    {{624, 192, 725, 215}, kCompactRdImportWork, EffectFace, "IMPORT"},
    {{670, 240, 720, 290}, kCompactRdDeleteMemory, EffectFace, "DEL"},
};

// Drawn for the model the dialog opens with: the effect models' extra commands have guards.
gfx::Image DrawnRdFace(int width, int height, const std::string& title) {
  // Uses the same table as OnLButtonUp, so the drawn captions and the places that react to a click
  // cannot drift apart.
  return DrawnCommandFace(width, height, title, kRegions);
}

// The horizontal figures belong together: 31 bands make 30 steps of 9 units, which is the grid
// width of 270, and a grid line every 18 units falls on every second band. The 14 lines divide the
// width into 15 parts of 18. Change one of these and the others must follow.
const SpectrumGraphStyle kGraph{.logical_width = 500,
                                .logical_height = 320,
                                .origin_x = 0.05,
                                .origin_y = 0.90,
                                .grid_x_step = 18,
                                .grid_x_lines = 14,
                                .grid_width = 270,
                                .band_step = 9,
                                .label_y = -10,
                                .five_angle_columns = false};

// MS Gothic has a fixed pitch, and the padded texts and %6.2f columns of the panels line up only
// because of that.
gfx::Font GothicFont(int height) {
  return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic");
}

// The eight-language edition's standard layout: the status panel's spectrum graph, the angle rows
// and its own flake frame.
bool StandardLayout() { return core::CurrentEdition().eight_language_layout == core::EightLanguageLayout::kStandard; }

}  // namespace

// The span points at a constant table with static storage, so a caller may keep it.
std::span<const ClickArea> CompactRdClickAreas() { return kRegions; }

// The range test guards the array, as the kind comes from MeasurementResult.ViewerArgs[0]: 0 gives
// "TARGET COLOR", 7 gives "DATABASE DATA SUBSTRATE", and -1 or 8 gives an empty caption.
std::string CompactRdCaption(int measure_kind) {
  static const char* const kCaptions[] = {
      "TARGET COLOR",         "TRIAL COLOR",          "SUBSTRATE",           "PRIMARY DATA (WHITE)",
      "PRIMARY DATA (BLACK)", "DATABASE DATA TARGET", "DATABASE DATA TRIAL", "DATABASE DATA SUBSTRATE"};
  return measure_kind >= 0 && measure_kind < 8 ? kCaptions[measure_kind] : "";
}

// The plant layout's target face exists in English and Korean.
constexpr core::LocalText kPlantFace{.english = "C:\\Corvane\\TL_RDM\\TARGET COLOR2_ENG.BMP",
                                     .korean = "C:\\Corvane\\TL_RDM\\TARGET COLOR2_KOR.BMP"};

// An empty path means that no picture exists for this combination, and OnInitDialog then draws a
// face itself. The layouts are tried in order: standard, tablet, plant. In the standard layout
// model 34 gives "TARGET COLORM_" plus the language suffix and ".BMP".
std::string CompactRdFacePath(int edition, int model, int language) {
  const core::EditionProfile& profile = core::ProfileFor(edition);
  if (profile.eight_language_layout == core::EightLanguageLayout::kStandard) {
    const char* suffix = core::LanguagePictureSuffix(language);
    return std::string("C:\\Corvane\\TL_RDM\\") + RdModelRules(model).face_stem + suffix + ".BMP";
  }
  // Among the tablet faces only models 12 and 19 have one, so another model returns an empty path
  // here and does not go on to the plant face.
  if (profile.tablet_dialogs) return RdModelRules(model).tablet_face;
  if (profile.eight_language_layout == core::EightLanguageLayout::kPlant) return std::string(kPlantFace.For(language));
  return {};
}

CZQMeasureDlgRd::CZQMeasureDlgRd(ui::Window parent)
    : CompactMeasureDialog(kTemplate, instruments::MemoryFamily::kRd, parent) {}

bool CZQMeasureDlgRd::OnInitDialog() {
  CompactMeasureDialog::OnInitDialog();
  // Zero stands for the instrument's last reading, and the panel shows it as LAST until another
  // number is chosen.
  core::RdReadingNumber = 0;
  SetWindowText(CompactRdCaption(core::MeasurementResult.ViewerArgs[0]));
  std::memset(core::RdDeviationTable, 0, sizeof core::RdDeviationTable);
  FillModelCombo(kCompactRdModelCombo, instruments::kCompactListedModels);
  std::fill(std::begin(core::RdSlotSelected), std::end(core::RdSlotSelected), 0);
  LoadFace(CompactRdFacePath(core::EditionCode, core::CurrentInstrumentModel, core::CurrentLanguage));
  // Reached both when the path is empty and when the picture could not be loaded. The window is
  // first grown to hold the click areas, because the drawn face takes its size from the resulting
  // client rectangle.
  if (face().IsNull()) {
    const gfx::Rect client = GrowToHold(kRegions);
    SetDrawnFace(DrawnRdFace(client.right, client.bottom, CompactRdCaption(core::MeasurementResult.ViewerArgs[0])));
  }
  // Comes last because it may replace the result spectra and talks to the instrument. For other
  // models the incoming measurement stays as the caller put it.
  if (BykXmlModel(core::CurrentInstrumentModel)) PickUpWorkReading();
  return true;
}

// Looks in the instrument's memory for a reading stored under the current work's name and, if one
// is found, makes it the result. Each early return leaves the result's spectra and texture values
// as they came in.
void CZQMeasureDlgRd::PickUpWorkReading() {
  // The array is zeroed and at most 20 characters are copied, so the 21st stays a terminator even
  // for a name that fills the field.
  char name[21] = {};
  if (core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount)
    std::strncpy(name, core::WorkTable[core::CurrentWork].Name, 20);
  // The selection and the list are reset before the kind is tested, so entries of an earlier
  // opening cannot be matched when this one does not list the memory.
  core::RdSelectedMemoryIndex = -1;
  core::RdInstrumentMemory = core::InstrumentMemoryList{};
  int count = 0;
  // A target opening always lists the instrument's readings; only a named work looks for its own.
  if (core::MeasurementResult.ViewerArgs[0] == 0) {
    const int flags[4] = {1, 0, 0, 0};
    count = instruments::BykXmlReadStoredMeasurements(core::RdInstrumentMemory, flags);
  }
  if (name[0] == '\0' || count <= 0) return;
  // The search runs from the end, so when several entries carry the same name the one with the
  // highest index is taken. Comparing 21 characters takes in the terminator: a work named "RED"
  // does not match an entry named "RED 2".
  for (int e = core::kMemoryListEntries - 1; e >= 0; --e) {
    if (std::strncmp(core::RdInstrumentMemory.Entries[e].Texts[0], name, 21) != 0) continue;
    core::RdSelectedMemoryIndex = e;
    break;
  }
  if (core::RdSelectedMemoryIndex < 0) return;
  // Slot 0 may still hold a reading of an earlier opening: only a read that worked is taken.
  if (instruments::MeasureBykXml(0, core::RdSelectedMemoryIndex + 1) < 0) return;
  // The counts come from the measurement conditions and are held to the 10 curves of 31 bands that
  // the copy may touch. A negative count copies no curve.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  for (int g = 0; g < geometries; ++g)
    for (int w = 0; w < bands; ++w) core::MeasurementResult.Spectra[g][w] = core::MeasurementBuffer.Slots[0][g][w];
  core::MeasurementResult.TextureValues = core::SlotTextureValues[0];
}

// The face must come first because it is the background. The status panel precedes the reading
// panel because the latter writes its lower rows across it.
void CZQMeasureDlgRd::OnPaint() {
  ui::PaintDC dc(*this);
  DrawFace(dc);
  DrawInstrumentPicture(dc);
  DrawStatusPanel(dc);
  DrawCurrentReading(dc);
}

void CZQMeasureDlgRd::OnLButtonUp(unsigned, ui::Point pt) { PressArea(*this, kRegions, pt); }

// Paints straight away through a device context of its own instead of waiting for a paint message,
// and keeps the same panel order as OnPaint. The face and the instrument picture are not touched.
void CZQMeasureDlgRd::RepaintPanels() {
  if (auto dc = GetDC()) {
    DrawStatusPanel(*dc);
    DrawCurrentReading(*dc);
  }
}

// Shared by both load buttons. The loading text is painted directly before the read starts, since
// an invalidated panel would not be repainted until this method had returned to the message loop.
void CZQMeasureDlgRd::ReadIntoSlot0(bool numbered) {
  core::RdLoadStatus = 1;
  if (auto dc = GetDC()) DrawStatusPanel(*dc);
  const int model = core::CurrentInstrumentModel;
  int result = 0;
  // The two routines ask for the last reading in different ways: the BYK-mac one by -2 in its
  // first argument, the XML one by reading number 0. With RdReadingNumber at 0 both load buttons
  // therefore make the same XML call.
  if (RdModelRules(model).reads_byk_mac)
    result = numbered ? instruments::BykMacMeasure(0, core::RdReadingNumber) : instruments::BykMacMeasure(-2, 0);
  else if (BykXmlModel(model))
    result = instruments::MeasureBykXml(0, numbered ? core::RdReadingNumber : 0);
  if (result == -1) MessageBox("Open Port Failer!!");
  if (result == -2) MessageBox("Reading Failer!!");
  std::fill(std::begin(core::RdSlotSelected), std::end(core::RdSlotSelected), 0);
  core::RdSlotSelected[0] = 1;
  core::RdLoadStatus = 0;
  AverageReadings();
  RepaintPanels();
}

void CZQMeasureDlgRd::LoadLastReading() { ReadIntoSlot0(false); }
void CZQMeasureDlgRd::LoadNumberedReading() { ReadIntoSlot0(true); }

// Neither asks nor repaints; that is left to the callers. OnDataClear repaints the panels, while
// DeleteInstrumentMemory calls this only after the instrument has reported success.
void CZQMeasureDlgRd::ClearData() {
  for (auto& curve : core::MeasurementResult.Spectra) curve.fill(0.0);
  core::ClearMeasurementBuffer();
  std::memset(core::RdDeviationTable, 0, sizeof core::RdDeviationTable);
  std::fill(std::begin(core::RdSlotSelected), std::end(core::RdSlotSelected), 0);
}

// Empties the data held by the program and leaves the instrument's own memory alone. Any answer
// but Yes changes nothing.
void CZQMeasureDlgRd::OnDataClear() {
  if (MessageBox("Are you sure (Data Clear) ?", {}, platform::prompt::MB_YESNO) != ui::IDYES) return;
  ClearData();
  RepaintPanels();
}

// The number is drawn inside the reading panel, so that panel is redrawn whole; the status panel
// does not depend on it.
void CZQMeasureDlgRd::ShowReadingNumber() {
  if (auto dc = GetDC()) DrawCurrentReading(*dc);
}

// Only the instrument picture is redrawn. The face stays the one chosen in OnInitDialog, and the
// readings already loaded are kept.
void CZQMeasureDlgRd::OnInstrumentChanged() {
  if (!TakeModelChoice(kCompactRdModelCombo)) return;
  if (auto dc = GetDC()) DrawInstrumentPicture(*dc);
}

void CZQMeasureDlgRd::ExportDataCsv() {
  // The writer reports a file it cannot open itself; only a written file is announced.
  if (WriteMeasurementExport()) MessageBox("Data Export in Corvane Folder.");
}

void CZQMeasureDlgRd::LoadFromMeasuredDataList() {
  if (TakeFromMeasuredList(5)) Invalidate();
}

void CZQMeasureDlgRd::ListInstrumentReadings() {
  // The list only shows the readings: slot 0 and the result change with the reading picked,
  // never with the listing, which would count an empty slot 0 as a reading.
  const int number = PickStoredReading(std::min(core::MeasureConditions.GeometryCount, 5), true);
  // The number counts from 1 and goes to the read unchanged, whereas PickUpWorkReading holds a
  // zero-based index and adds 1. Zero or less means that nothing was picked.
  if (number > 0) {
    // A failed read leaves slot 0 as it was: an earlier reading there is not this one.
    if (instruments::MeasureBykXml(0, number) < 0 || core::MeasurementBuffer.Slots[0][0][0] == 0.0) {
      // Also shown when the read succeeded but the first band of the first curve is exactly 0,
      // which is taken as an empty reading. The result is then left alone.
      MessageBox(kNoMeasuringDataText);
    } else {
      // Slot 0 is marked as filled and selected only now that the read is known to have delivered,
      // and before the averaging that works from the slots.
      core::DataReady = 1;
      core::MeasurementBuffer.SlotFilled[0].store(1);
      core::RdSlotSelected[0] = 1;
      AverageReadings();
      instruments::BykXmlConnection(1);
    }
  }
  RepaintPanels();
}

// After the user agrees, clears the instrument's memory with the command its model row names. The
// program's own data go only with a clear that returned 0, so a failed one loses nothing on
// screen.
void CZQMeasureDlgRd::DeleteInstrumentMemory() {
  if (MessageBox("OK?", {}, platform::prompt::MB_YESNO) != ui::IDYES) return;
  core::RdLoadStatus = 2;
  if (auto dc = GetDC()) DrawStatusPanel(*dc);
  const int model = core::CurrentInstrumentModel;
  // Only some instruments take a clear command; what was not cleared is not reported so.
  if (const MemoryClear clear = RdModelRules(model).clear; clear != MemoryClear::kNone) {
    // kNone is already excluded, so a two-way choice is enough. A further MemoryClear value would
    // fall into the XML branch unless this expression is extended.
    const int r =
        clear == MemoryClear::kBykMac ? instruments::BykMacClearMemory() : instruments::BykXmlDeleteAllMeasurements();
    if (r == 0) {
      ClearData();
      MessageBox("Spectrophotometer Memory Clear Completed.");
    } else {
      MessageBox("Spectrophotometer Memory Clear Failed.");
    }
  } else {
    MessageBox("This instrument's memory cannot be cleared from here.");
  }
  // Reset after the message boxes, so a repaint while one is open still shows DATA DELETE. The
  // full repaint that follows then draws the idle state.
  core::RdLoadStatus = 0;
  Invalidate();
}

// Used for the ordinary outcomes of an exchange. File errors and invalid files go to MessageBox
// directly and so appear in every language.
void CZQMeasureDlgRd::ExchangeMessage(const char* text) {
  // Italian, French, German, Russian and Vietnamese show no exchange message.
  static constexpr core::LocalChoice<bool> kShown{.english = true,
                                                  .japanese = true,
                                                  .spanish = true,
                                                  .korean = true,
                                                  .turkish = true,
                                                  .chinese = true,
                                                  .albanian = true};
  if (kShown.Own(core::CurrentLanguage).value_or(false)) MessageBox(text);
}

// The measurement kind in ViewerArgs[0] tells the engine which data to write. A result without a
// case of its own is reported as a file system error.
void CZQMeasureDlgRd::ExportWorkData() {
  int records = 0;
  switch (engine::ExportWorkData(core::MeasurementResult.ViewerArgs[0], &records)) {
    case engine::ExchangeResult::kDone:
      ExchangeMessage("Work Data Export Completed.");
      break;
    case engine::ExchangeResult::kNoTarget:
      ExchangeMessage("Target not yet measured.");
      break;
    default:
      MessageBox("File System Error.");
      break;
  }
}

void CZQMeasureDlgRd::ImportWorkData() {
  int records = 0;
  switch (engine::ImportWorkData(core::MeasurementResult.ViewerArgs[0], &records)) {
    case engine::ExchangeResult::kDone:
      // UpdateWindow paints at once, so the imported values are already on screen when the message
      // box opens above them.
      Invalidate();
      UpdateWindow();
      ExchangeMessage("Work Data Import Completed.");
      break;
    case engine::ExchangeResult::kMissing:
    case engine::ExchangeResult::kNoFileName:
      ExchangeMessage("Work Data Import file nothing.");
      break;
    case engine::ExchangeResult::kInvalid:
      // An outside file is checked whole before anything of the work changes.
      MessageBox("Work Data Import file is not a valid exchange file.");
      break;
    default:
      // Repaints as well, so the window shows the data as the failed import left them. The cases
      // for a missing or an invalid file change nothing and need no repaint.
      Invalidate();
      MessageBox("File System Error.");
      break;
  }
}

// The picture's frame lies over the effect instruments' exchange and delete commands: a drawn
// face keeps them visible above it.
void CZQMeasureDlgRd::DrawInstrumentPicture(gfx::Canvas& dc) {
  // The base version is named explicitly because this one-argument method hides it. The commands
  // are redrawn afterwards, as the picture would otherwise cover them.
  CompactMeasureDialog::DrawInstrumentPicture(dc, kCompactRdPicture);
  RedrawDrawnCommands(dc, FrameRect(kCompactRdPicture), kRegions);
}

// SaveDC and RestoreDC(-1) enclose the changes of font, colours, mapping and origin. OnPaint
// passes the same canvas on to DrawCurrentReading, which counts on finding it unchanged.
void CZQMeasureDlgRd::DrawStatusPanel(gfx::Canvas& dc) {
  const gfx::Rect r = FrameRect(kCompactRdStatusPanel);
  const bool standard = StandardLayout();
  dc.SaveDC();
  if (standard) {
    dc.SelectFont(GothicFont(20));  // the scale's label
    PaintSpectrumGraph(dc, r, kGraph);
  }
  // The status text shares the graph's origin, 5 % in from the panel's left edge.
  MapPanel(dc, r, 500, 320, 0.90);
  // The offsets are fractions of the panel in pixels, cut to whole numbers. A panel at (10, 20)
  // that is 400 wide and 300 high gets its origin at (10 + 20, 20 + 270) = (30, 290).
  dc.SetViewportOrg(r.left + static_cast<int>(r.Width() * kGraph.origin_x),
                    r.top + static_cast<int>(r.Height() * kGraph.origin_y));
  dc.SelectFont(GothicFont(32));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(87, 87, 87));
  dc.SetTextColor(gfx::RGB(250, 150, 0));
  // ReadIntoSlot0 sets 1 and DeleteInstrumentMemory sets 2; with 0 the text is just the twelve
  // blanks.
  const char* status = core::RdLoadStatus == 1 ? "DATA LOADING" : core::RdLoadStatus == 2 ? "DATA DELETE" : "";
  dc.TextOut(685, standard ? 565 : 550, std::string(12, ' ') + status);
  dc.RestoreDC(-1);
}

void CZQMeasureDlgRd::DrawCurrentReading(gfx::Canvas& dc) {
  const gfx::Rect r = FrameRect(kCompactRdReadingPanel);
  // Filled before MapPanel, because r is in pixels and would be misplaced once logical units
  // apply.
  dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
  dc.SaveDC();
  MapPanel(dc, r, 200, 180, 0.90);
  char text[64];
  dc.SelectFont(GothicFont(16));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(200, 250, 200));
  // CurrentWork counts from 0, so the first work is shown as 001.
  std::snprintf(text, sizeof text, "Number:%03d", core::CurrentWork + 1);
  dc.TextOut(10, 155, text);
  const gfx::Color red = gfx::RGB(187, 40, 40);
  dc.SelectPen({gfx::PS_SOLID, 0, red});
  dc.SelectBrush(gfx::Brush::Solid(red));
  // The red arrows on both sides of the number are only painted here; clicks on them are taken by
  // the previous and next areas of kRegions.
  const gfx::Point left[] = {{105, 147}, {122, 159}, {122, 135}};
  const gfx::Point right[] = {{202, 147}, {185, 159}, {185, 135}};
  dc.Polygon(left);
  dc.Polygon(right);
  // Builds the shaded field from 24 strips one unit high, from grey 120 at the top to 120 - 5 * 23
  // = 5 at the bottom. The last strip ends at 158 - 23 = 135, the lower edge of the outline drawn
  // next. The floor of 0 would matter only with more than 25 strips.
  for (int k = 0; k < 24; ++k) {
    const int grey = std::max(0, 120 - 5 * k);
    dc.FillSolidRect(gfx::Rect{129, 159 - k, 178, 158 - k}, gfx::RGB(grey, grey, grey));
  }
  dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(180, 180, 180)});
  // Without the empty brush the rectangle would fill its inside and wipe out the shading.
  dc.SelectBrush(gfx::Brush::Null());
  dc.Rectangle(129, 159, 178, 135);
  dc.SelectFont(GothicFont(16));
  // Transparent for the same shading, which an opaque text background would cover with boxes.
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SetTextColor(gfx::RGB(240, 240, 240));
  // Zero reads LAST and 7 reads ST07, matching what the numbered load asks for.
  if (core::RdReadingNumber == 0)
    std::snprintf(text, sizeof text, "LAST");
  else
    std::snprintf(text, sizeof text, "ST%02d", core::RdReadingNumber);
  dc.TextOut(140, 155, text);

  // Ten is the size of lab. Angles that were not measured keep their zeros and are shown as 0.00.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  core::ColourTriple lab[10]{};
  for (int g = 0; g < geometries; ++g) lab[g] = core::SpectrumToLab(core::MeasurementResult.Spectra[g]);
  const int model = core::CurrentInstrumentModel;
  // Picks the first curve to show; the three angles then take every second one. Offset 0 shows
  // curves 0, 2 and 4, offset 1 shows 1, 3 and 5, which is why more than five geometries are
  // required. The model is checked against the table's size before the table is read.
  const int o =
      geometries > 5 && model >= 0 && model < core::kFlopAngleModels && core::FlopAngleIndexTable[model][0] == 1 ? 1
                                                                                                                 : 0;
  dc.SelectFont(GothicFont(12));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(220, 220, 180));
  // Padded to eight characters each, so the figures after them stand in columns.
  const char* const kAngles[] = {" 15 deg.", " 45 deg.", "105 deg."};
  const bool standard = StandardLayout();
  if (standard) {
    for (int a = 0; a < 3; ++a) {
      // Blocks start at 120, 60 and 0, with rows 15 units apart, so the last row is at -45. The
      // panel has 180 units with the origin 90 % down, which leaves about 18 below zero: lower
      // rows fall on the status panel, and that panel must be painted earlier.
      const int y = 120 - 60 * a;
      const core::ColourTriple& v = lab[o + 2 * a];
      dc.TextOut(130, y, a == 2 ? "105 deg." : a == 1 ? "45 deg." : "15 deg.");
      std::snprintf(text, sizeof text, "   L*:%6.2f", v[0]);
      dc.TextOut(130, y - 15, text);
      std::snprintf(text, sizeof text, "   a*:%6.2f", v[1]);
      dc.TextOut(130, y - 30, text);
      std::snprintf(text, sizeof text, "   b*:%6.2f", v[2]);
      dc.TextOut(130, y - 45, text);
    }
    // The index is checked before WorkTable is read. Without a valid work the coat does not count
    // as solid, so an effect instrument still shows its texture figures.
    const bool solid = core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount &&
                       core::IsSolid(core::WorkTable[core::CurrentWork].CoatType);
    if (!solid && EffectModel(model)) {
      // Each figure by its meaning: the result holds them in the instrument's order.
      const core::TextureValues& t = core::MeasurementResult.TextureValues;
      dc.TextOut(130, -70, "15 deg.");
      std::snprintf(text, sizeof text, "   Si:%6.2f", t[core::kTextureSi15]);
      dc.TextOut(130, -85, text);
      std::snprintf(text, sizeof text, "   Sa:%6.2f", t[core::kTextureSa15]);
      dc.TextOut(130, -100, text);
      dc.TextOut(130, -115, "45 deg.");
      std::snprintf(text, sizeof text, "   Si:%6.2f", t[core::kTextureSi45]);
      dc.TextOut(130, -130, text);
      std::snprintf(text, sizeof text, "   Sa:%6.2f", t[core::kTextureSa45]);
      dc.TextOut(130, -145, text);
    }
  } else {
    // The other layouts put the values in a table under the flake, with rows at -100, -120 and
    // -140, and show no texture figures.
    dc.TextOut(5, -80, "            L*     a*     b*");
    for (int a = 0; a < 3; ++a) {
      const core::ColourTriple& v = lab[o + 2 * a];
      std::snprintf(text, sizeof text, "%s:%6.2f %6.2f %6.2f", kAngles[a], v[0], v[1], v[2]);
      dc.TextOut(5, -100 - 20 * a, text);
    }
  }
  dc.RestoreDC(-1);

  // Drawn last and outside the saved state, since it finds the panel by its control id and the
  // black fill above would erase an earlier picture. Both placements are 110 units wide and 140
  // high, one unit for each of the 140 bands; the standard one ends at x 120 to leave room for the
  // texts at 130.
  PaintResultFlake(kCompactRdReadingPanel, {.target = {},
                                            .logical_width = 200,
                                            .logical_height = 180,
                                            .placement = 0,
                                            .origin_x = 0.0f,
                                            .origin_y = 0.9f,
                                            .x_left = standard ? 10 : 55,
                                            .x_right = standard ? 120 : 165,
                                            .y0 = standard ? 0 : -10,
                                            .y1 = standard ? 140 : 130,
                                            .band_count = 140});
}

const ui::MessageMap* CZQMeasureDlgRd::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQMeasureDlgRd>;
  // Built once, at the first call, and chained to the base class's map, which receives the
  // commands not listed here, such as OK and the reading number's steps. A new click area needs an
  // entry in one of the two maps to have an effect.
  static const ui::MessageMap map(CompactMeasureDialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQMeasureDlgRd::OnPaint),
                                      M::Mouse(ui::WM_LBUTTONUP, &CZQMeasureDlgRd::OnLButtonUp),
                                      M::Clicked(kCompactRdLoadLast, &CZQMeasureDlgRd::LoadLastReading),
                                      M::Clicked(kCompactRdLoadNumbered, &CZQMeasureDlgRd::LoadNumberedReading),
                                      M::Clicked(kCompactRdClear, &CZQMeasureDlgRd::OnDataClear),
                                      M::Clicked(kCompactRdExportCsv, &CZQMeasureDlgRd::ExportDataCsv),
                                      M::Clicked(kCompactRdMeasuredList, &CZQMeasureDlgRd::LoadFromMeasuredDataList),
                                      M::Clicked(kCompactRdDeleteMemory, &CZQMeasureDlgRd::DeleteInstrumentMemory),
                                      M::Clicked(kCompactRdList, &CZQMeasureDlgRd::ListInstrumentReadings),
                                      M::Clicked(kCompactRdExportWork, &CZQMeasureDlgRd::ExportWorkData),
                                      M::Clicked(kCompactRdImportWork, &CZQMeasureDlgRd::ImportWorkData),
                                      M::SelChange(kCompactRdModelCombo, &CZQMeasureDlgRd::OnInstrumentChanged),
                                  });
  return &map;
}

// Returns the dialog's closing code. The measurement itself is left in the shared
// MeasurementResult, so it outlives the dialog object.
int RunCompactMeasureEightLanguage() {
  CZQMeasureDlgRd dialog;
  return dialog.DoModal();
}

}  // namespace gui::readings
