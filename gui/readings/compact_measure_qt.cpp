/*
 * Runs the five-language measurement window: it reads one reading or a list of them from the
 * chosen instrument, shows the result as a flake picture and a graph, and clears the instrument's
 * memory. Clicks on the painted face become commands, and a read passes through the slots and
 * AverageReadings into core::MeasurementResult before it is painted. QtReadingNumber selects the
 * reading and feeds the panel header. LoadStoredReadings also copies each result into the global
 * core::Received arrays, from which a double click brings a row back. Loads run to their end
 * inside the command, so progress is painted directly.
 */
#include "gui/readings/compact_measure_qt.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/colour/tristimulus.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/compact_measure_state.h"
#include "core/data/state/device_exchange.h"
#include "core/data/state/instrument_memory.h"
#include "core/data/state/measurement_buffer.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/language_table.h"
#include "core/data/texture_values.h"
#include "gui/graphs/flake_painters.h"
#include "gui/readings/open.h"
#include "instruments/byk_micro_tri.h"
#include "instruments/byk_multi.h"
#include "instruments/instrument_models.h"
#include "instruments/model_traits.h"

namespace gui::readings {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

// These positions scale with the dialog's font, while kRegions and kCells are in pixels of the
// face picture. The buttons are hidden because the face shows them; the frames give FrameRect the
// places to paint.
constexpr ui::ControlTemplate kControls[] = {
    {ui::IDOK, ControlKind::kDefButton, "OK", 109, 118, 46, 14, 0, 0, ui::kHidden},
    {ui::IDCANCEL, ControlKind::kButton, "RETURN", 155, 118, 46, 14, 0, 0, ui::kHidden},
    {kCompactQtLoadLast, ControlKind::kButton, "DATA    LOAD", 17, 118, 46, 14, 0, 0, ui::kHidden},
    {kCompactQtLoadStored, ControlKind::kButton, "DATA    LOAD", 63, 118, 46, 14, 0, 0, ui::kHidden},
    {kCompactQtClear, ControlKind::kButton, "DATA  CLEAR", 360, 10, 36, 10, 0, 0, ui::kHidden},
    {kCompactQtPanel, ControlKind::kFrame, "", 232, 92, 162, 191},
    {kCompactQtList, ControlKind::kFrame, "", 20, 140, 173, 143},
    {kCompactQtGraph, ControlKind::kFrame, "", 324, 48, 12, 12, 0, 0, ui::kHidden},
    {kCompactQtLabel, ControlKind::kFrame, "", 37, 69, 147, 10, 0, 0, ui::kHidden},
    {kCompactQtFaceAnchor, ControlKind::kFrame, "", 0, 0, 4, 4},
    compact_controls::ModelCombo(27, 91, 168),
};
constexpr ui::DialogTemplate kTemplate{kCompactQtDialogId, "", 414, 290, "Arial Black", 10, ui::WS_POPUP, kControls};

// Each area presses its hidden button. The step area is the reading panel's header, which
// paints over it, so it has no caption of its own.
constexpr ClickArea kRegions[] = {
    {{40, 264, 141, 301}, kCompactQtLoadLast, nullptr, "DATA LOAD"},
    {{143, 264, 243, 301}, kCompactQtLoadStored, nullptr, "MEMORY"},
    {{245, 264, 336, 301}, ui::IDOK, nullptr, "OK"},
    {{338, 264, 432, 301}, ui::IDCANCEL, nullptr, "RETURN"},
    {{564, 152, 837, 186}, kCompactQtClear, nullptr, "DATA CLEAR"},
    {{538, 228, 873, 260}, kCompactQtStepNumber},
};
// Taken by index, so the step area has to stay the sixth entry of kRegions; otherwise a right
// click would step the number from another area.
constexpr ClickRect kStepRect = kRegions[5].rect;

// The cells of the reading list: the action is the row, 1..10.
constexpr ClickArea kCells[] = {
    {{80, 334, 201, 369}, 1},  {{80, 394, 201, 429}, 2},   {{80, 454, 201, 489}, 3},  {{80, 514, 201, 549}, 4},
    {{80, 574, 201, 609}, 5},  {{288, 334, 399, 369}, 6},  {{280, 394, 399, 429}, 7}, {{280, 454, 399, 489}, 8},
    {{280, 514, 399, 549}, 9}, {{280, 574, 399, 609}, 10},
};

// PickReading turns cell numbers 1 to 10 into indexes 0 to 9 of the Received arrays, so this size
// must not fall below the number of cells.
constexpr int kListRows = core::kReceivedReadings;

// Bands lie 15 units apart, so the 31st sits at 30 * 15 = 450, the grid's width, and a grid step
// of 30 spans two bands. The base line at 0.94 of the height leaves 0.94 * 280 = 263 units above
// it, enough for the 250 of the graph.
const SpectrumGraphStyle kGraph{.logical_width = 500,
                                .logical_height = 280,
                                .origin_x = 0.05,
                                .origin_y = 0.94,
                                .grid_x_step = 30,
                                .grid_x_lines = 14,
                                .grid_width = 450,
                                .band_step = 15,
                                .label_y = -2,
                                .five_angle_columns = true};

// Indexed by the language code, in the same order as the columns of kTexts.
const char* const kFaces[] = {"C:\\Corvane\\TL_OSD\\VLD_MEASURE_E.bmp", "C:\\Corvane\\TL_OSD\\VLD_MEASURE_I.bmp",
                              "C:\\Corvane\\TL_OSD\\VLD_MEASURE_F.bmp", "C:\\Corvane\\TL_OSD\\VLD_MEASURE_G.bmp",
                              "C:\\Corvane\\TL_OSD\\VLD_MEASURE_S.bmp"};

// A code outside the five falls back to 0, the English texts.
int Language() { return core::IsFiveLanguageCode(core::CurrentLanguage) ? core::CurrentLanguage : 0; }

}  // namespace

std::span<const ClickArea> CompactQtClickAreas() { return kRegions; }

const char* CompactQtText(QtText text, int language) {
  static const char* const kTexts[9][5] = {
      {"  NUMBER:%02d", "  NUMERO:%02d", "  NUMERO:%02d", "  NR.   :%02d", "  NUMERO:%02d"},
      {"  LAST READING  ", " ULTIMA LETTURA ", "DERNIERE LECTURE", " LETZTES LESEN  ", " ULTIMA LECTURA "},
      {"        Wait, Data Incoming.      ", "    Attendere, Importazione Dati. ", "Attendre, Importation des Donnees.",
       "        Warten, Dateneingabe.     ", "   Esperar, Importacion de Datos. "},
      {"         Detection readings...     ", "        Rilevazione letture...     ",
       "       Detection de lectures...    ", "        Lesungen Erkennung...      ",
       "      Deteccion de lecturas...     "},
      {"              No Data.            ", "            Nessun dato.          ", "          Pas de donnees.         ",
       "            Keine Daten.          ", "             Sin datos.           "},
      {"         Loading Completed.       ", "       Caricamento completato.    ", "         Chargement termine.      ",
       "        Laden abgeschlossen.      ", "          Carga complete.         "},
      {"Are you sure Data Clear?", "Cancellare dati?", "Supprimer les donnees?", "Loschen von Daten?",
       "Eliminar los datos?"},
      {"Data Delete Failed.", "Eliminazione fallita.", "pas supprime.", "Gescheitert zu entfernen.",
       "Fallado en eliminar."},
      {"Data Delete Completed.", "Dati cancellati.", "Donnees supprimees.", "Geloschte Daten.", "Datos eliminados."},
  };
  // The row is the numeric value of QtText, so the enum and the table have to keep the same order.
  // DrawCurrentReading uses the first row as a printf format with one integer argument, so each
  // translation there must keep exactly one such field.
  if (!core::IsFiveLanguageCode(language)) language = 0;
  return kTexts[static_cast<int>(text)][language];
}

std::string CompactQtCaption(int measure_kind) {
  static const char* const kCaptions[] = {"CAR COLOR",
                                          "SAMPLE COLOR",
                                          "SUBSTRATE",
                                          "PRIMARY DATA (WHITE)",
                                          "PRIMARY DATA (BLACK)",
                                          "DATABASE DATA TARGET",
                                          "DATABASE DATA TRIAL",
                                          "DATABASE DATA SUBSTRATE"};
  // A kind outside 0 to 7 gives an empty caption, on which OnInitDialog leaves the window title
  // alone.
  return measure_kind >= 0 && measure_kind < 8 ? kCaptions[measure_kind] : "";
}

CZQMeasureDlgQt::CZQMeasureDlgQt(ui::Window parent)
    : CompactMeasureDialog(kTemplate, instruments::MemoryFamily::kQt, parent) {}

// Whatever is neither BYK-mac nor XML counts as serial. For these the load methods open the
// measuring port before a read and close it afterwards.
bool CZQMeasureDlgQt::SerialFamily() const {
  const int model = core::CurrentInstrumentModel;
  return !BykMacModel(model) && !BykXmlModel(model);
}

bool CZQMeasureDlgQt::OnInitDialog() {
  CompactMeasureDialog::OnInitDialog();
  const std::string caption = CompactQtCaption(core::MeasurementResult.ViewerArgs[0]);
  if (!caption.empty()) SetWindowText(caption);
  // The deviation table, the reading number and the slot flags are globals that outlive the
  // window, so they are reset at each opening. The Received arrays are not reset here, so rows
  // loaded earlier can still be listed.
  std::memset(core::QtDeviationTable, 0, sizeof core::QtDeviationTable);
  core::QtReadingNumber = 0;
  FillModelCombo(kCompactQtModelCombo, instruments::kCompactQtListedModels);
  std::fill(std::begin(core::MeasurementSlotSelected), std::end(core::MeasurementSlotSelected), 0);
  LoadFace(core::IsFiveLanguageCode(core::CurrentLanguage) ? kFaces[core::CurrentLanguage] : "");
  // Without its picture (and in the languages that have none) the commands are drawn where
  // they are clicked, so that the window can still be worked.
  if (face().IsNull()) {
    // The window grows first, because the drawn face takes its size from the client rectangle that
    // GrowToHold returns.
    const gfx::Rect client = GrowToHold(kRegions);
    SetDrawnFace(DrawnCommandFace(client.right, client.bottom, caption, kRegions));
  }
  return true;
}

// The face is the background, so it goes first and the panels are painted over it.
// DrawCurrentReading also supplies the visible header of the step area, which a drawn face leaves
// without a button.
void CZQMeasureDlgQt::OnPaint() {
  ui::PaintDC dc(*this);
  DrawFace(dc);
  DrawModelName(dc);
  DrawReadingList(dc);
  DrawSpectrumGraph(dc);
  DrawCurrentReading(dc);
}

// A hit in kRegions becomes the command of that area, which the message map hands to the load,
// clear, step, OK or RETURN method.
void CZQMeasureDlgQt::OnLButtonUp(unsigned, ui::Point pt) { PressArea(*this, kRegions, pt); }

void CZQMeasureDlgQt::OnStepNumberArea() { StepReadingNumber(+1); }

// The right button steps down where the left one steps up. The event goes on to Dialog whether or
// not it hit the step area.
void CZQMeasureDlgQt::OnRButtonUp(unsigned flags, ui::Point pt) {
  if (kStepRect.Contains(pt)) StepReadingNumber(-1);
  Dialog::OnRButtonUp(flags, pt);
}

// The list cells begin at y = 334, below the lowest command area, which ends at 301, so the button
// releases of a double click on a row press no command.
void CZQMeasureDlgQt::OnLButtonDblClk(unsigned, ui::Point pt) { PickReading(pt); }

// Paints on the window's own canvas without waiting for a paint message, so it also works in the
// middle of a load. With `list` false the rows and their flake pictures are left as they stand.
void CZQMeasureDlgQt::RepaintPanels(bool list) {
  auto dc = GetDC();
  if (!dc) return;
  DrawCurrentReading(*dc);
  DrawSpectrumGraph(*dc);
  if (list) DrawReadingList(*dc);
}

// Mode 1 wipes: the text is ignored and the panels are repainted over the old message. Any other
// mode draws. The text background is transparent, so callers wipe before they draw, or two
// messages would lie on top of each other.
void CZQMeasureDlgQt::ShowStatusText(const std::string& text, int mode) {
  if (mode == 1) {
    RepaintPanels(true);
    return;
  }
  ShowWindow(ui::SW_SHOW);
  auto dc = GetDC();
  if (!dc) return;
  const gfx::Rect panel = FrameRect(kCompactQtPanel);
  dc->SelectFont(
      gfx::Font::Create(26, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::DEFAULT_CHARSET, "MS P Gothic"));
  dc->SetBkMode(gfx::TRANSPARENT);
  // The text is drawn twice, first in black one pixel to the right and below, then in yellow,
  // which gives it a shadow.
  dc->SetTextColor(gfx::RGB(0, 0, 0));
  dc->TextOut(panel.left + 1, panel.top + 71, text);
  dc->SetTextColor(gfx::RGB(255, 255, 20));
  dc->TextOut(panel.left, panel.top + 70, text);
}

// Loads the reading that the header names: 0 is the last one, and other values come from
// StepReadingNumber or from a picked row.
void CZQMeasureDlgQt::LoadLastReading() {
  {
    // The inner block ends the canvas's life before the read starts; RepaintPanels takes a new one
    // afterwards.
    auto dc = GetDC();
    if (dc) {
      const gfx::Rect panel = FrameRect(kCompactQtPanel);
      dc->SelectFont(
          gfx::Font::Create(26, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::DEFAULT_CHARSET, "MS P Gothic"));
      dc->SetBkMode(gfx::TRANSPARENT);
      dc->SetTextColor(gfx::RGB(0, 0, 0));
      dc->TextOut(panel.left, panel.top + 394, CompactQtText(QtText::kWait, Language()));
      dc->SetTextColor(gfx::RGB(255, 255, 20));
      dc->TextOut(panel.left + 1, panel.top + 395, CompactQtText(QtText::kWait, Language()));
    }
  }
  instruments::MemoryLink& link = instruments::MemoryLinkOf(edition().family);
  const bool serial = SerialFamily();
  if (serial) instruments::OpenMeasurePort(link);
  instruments::ReadStoredReadings(edition().family, core::MeasurementSlotSelected, core::QtReadingNumber);
  if (serial) instruments::CloseMeasurePort(link);
  AverageReadings();
  RepaintPanels(false);
  instruments::PauseMilliseconds(200);
  RedrawFaceStrip(400, 130, 780, 50);
}

// Counts the stored readings, then takes them one by one through the same slots and result as a
// single load, and reports the end. MeasurementResult and QtReadingNumber serve as working storage
// in the loop, and the panels are repainted between readings.
void CZQMeasureDlgQt::LoadStoredReadings() {
  const int remembered = core::QtReadingNumber;
  const int language = Language();
  ShowStatusText("", 1);
  ShowStatusText(CompactQtText(QtText::kDetection, language), 0);
  const int model = core::CurrentInstrumentModel;
  // The serial instruments give no stored-reading count: nothing is listed for them.
  int count = -1;
  if (BykMacModel(model)) {
    count = instruments::BykMacCountStored();
  } else if (BykXmlModel(model)) {
    std::vector<std::string> names, ids;
    // The count is what matters here; the names shown in the rows come from MeasuredSampleLabel
    // after each read.
    count = instruments::BykXmlRetrieveMeasurementIds(names, ids);
  }
  // The Received arrays have kListRows places, so readings beyond that are not fetched.
  if (count > kListRows) count = kListRows;
  // With a count of 0 the message stays on the panel. A negative count, such as the -1 kept for a
  // serial instrument, wipes the status text and says nothing more.
  if (count == 0) {
    ShowStatusText("", 1);
    ShowStatusText(CompactQtText(QtText::kNoData, language), 0);
    return;
  }
  if (count < 0) {
    ShowStatusText("", 1);
    return;
  }
  ShowStatusText("", 1);
  ShowStatusText(CompactQtText(QtText::kWait, language), 0);
  for (int i = 0; i < count; ++i) {
    // Stored readings of the BYK-mac are asked for with negative numbers, -1 for the first row and
    // -2 for the second; the XML instruments use 1, 2 and so on.
    core::QtReadingNumber = BykMacModel(model) ? -(i + 1) : i + 1;
    instruments::MemoryLink& link = instruments::MemoryLinkOf(edition().family);
    const bool serial = SerialFamily();
    if (serial) instruments::OpenMeasurePort(link);
    const bool read =
        instruments::ReadStoredReadings(edition().family, core::MeasurementSlotSelected, core::QtReadingNumber) != 0;
    if (!read) {
      // A failed read gives an empty row; what the opener asked for (its kind words) stays.
      std::int32_t args[5];
      std::memcpy(args, core::MeasurementResult.ViewerArgs, sizeof args);
      core::ClearMeasurementResult();
      std::memcpy(core::MeasurementResult.ViewerArgs, args, sizeof args);
    }
    if (serial) instruments::CloseMeasurePort(link);
    AverageReadings();
    // Each row is a copy of the averaged result, so the next pass can overwrite MeasurementResult
    // without touching the rows already filled.
    core::ReceivedSpectra[i] = core::MeasurementResult.Spectra;
    core::ReceivedTextureValues[i] = core::MeasurementResult.TextureValues;
    // A failed read leaves the lines empty rather than the previous reading's.
    const core::MeasuredSampleLabelRecord& label = core::MeasuredSampleLabel;
    std::snprintf(core::ReceivedNames[i], sizeof core::ReceivedNames[i], "%.63s", read ? label.Label : "");
    std::snprintf(core::ReceivedDateTimes[i], sizeof core::ReceivedDateTimes[i], "%.63s %.63s", read ? label.Date : "",
                  read ? label.Time : "");
    // The header repainted by ShowStatusText prints QtReadingNumber, so the sign used for the
    // BYK-mac is dropped first: the first row shows 1, not -1.
    core::QtReadingNumber = i + 1;
    char progress[64];
    std::snprintf(progress, sizeof progress, "             %d / %d              ", i + 1, count);
    // Wiping with mode 1 repaints the list as well, so a reading appears in its row as soon as it
    // has been read.
    ShowStatusText("", 1);
    ShowStatusText(progress, 0);
  }
  // The loop used QtReadingNumber as its own counter, so the number chosen before the load is put
  // back in time for the last repaints of the header.
  core::QtReadingNumber = remembered;
  instruments::PauseMilliseconds(1000);
  ShowStatusText("", 1);
  ShowStatusText(CompactQtText(QtText::kCompleted, language), 0);
  instruments::PauseMilliseconds(1000);
  ShowStatusText("", 1);
}

void CZQMeasureDlgQt::DeleteInstrumentMemory() {
  const int language = Language();
  if (MessageBox(CompactQtText(QtText::kAsk, language), {}, platform::prompt::MB_YESNO) != ui::IDYES) return;
  const int model = core::CurrentInstrumentModel;
  if (!BykMacModel(model) && !BykXmlModel(model)) {
    // A serial instrument has no command to clear its memory: nothing was deleted.
    MessageBox("This instrument's memory cannot be cleared from here.");
    return;
  }
  // The BYK-mac's clear command, which the instrument confirms (its probe command does not
  // delete anything).
  const int r = BykMacModel(model) ? instruments::BykMacClearMemory() : instruments::MeasureBykXml(-1, 0);
  // Either routine answers 0 for success; the XML instruments are cleared through MeasureBykXml
  // with the argument -1. On failure the method returns before the rows are emptied, so the list
  // is kept.
  if (r != 0) {
    // The clear routine answers a refused command with the same -1 as a failed open, and
    // says nothing of it: every delete that did not happen is said so.
    MessageBox(CompactQtText(QtText::kFailed, language));
    return;
  }
  MessageBox(CompactQtText(QtText::kDeleted, language));
  // The rows are copies of readings that the instrument no longer holds, so they go too, and a
  // zeroed spectrum keeps DrawReadingList from painting a flake picture. The slots and the current
  // result are not touched.
  for (int i = 0; i < kListRows; ++i) {
    core::ReceivedSpectra[i] = {};
    core::ReceivedTextureValues[i] = {};
    core::ReceivedNames[i][0] = core::ReceivedDateTimes[i][0] = '\0';
  }
  Invalidate();
}

// Runs in a ring over 0 to kListRows: a step up from kListRows gives 0, and a step down from 0
// gives kListRows. Nothing is read here; the new number takes effect with the next
// LoadLastReading.
void CZQMeasureDlgQt::StepReadingNumber(int step) {
  int& n = core::QtReadingNumber;
  if (step > 0)
    n = n >= kListRows ? 0 : n + 1;
  else
    n = n <= 0 ? kListRows : n - 1;
  if (auto dc = GetDC()) DrawCurrentReading(*dc);
}

// HitArea gives the cell's number, or 0 for a miss, so the array index is one less: cell 7 is
// ReceivedSpectra[6]. An empty row is not refused and copies its zeros. The slots stay as they
// were, so the graph keeps their curves and scale, and the next AverageReadings works from them,
// not from the picked row.
void CZQMeasureDlgQt::PickReading(ui::Point pt) {
  const int row = HitArea(kCells, pt);
  if (row == 0) return;
  const core::MeasureConditionsRecord& mc = core::MeasureConditions;
  const int geometries = std::clamp(mc.GeometryCount, 0, 10);
  for (int g = 0; g < geometries; ++g)
    for (int w = 0; w < 31; ++w) core::MeasurementResult.Spectra[g][w] = core::ReceivedSpectra[row - 1][g][w];
  core::MeasurementResult.TextureValues = core::ReceivedTextureValues[row - 1];
  core::QtReadingNumber = row;
  RepaintPanels(false);
}

// Without a selection nothing changes. The rows already received stay in the list when the model
// changes, since no instrument is read here.
void CZQMeasureDlgQt::OnInstrumentChanged() {
  if (!TakeModelChoice(kCompactQtModelCombo)) return;
  if (auto dc = GetDC()) DrawReadingList(*dc);
}

// The label frame is a hidden control: its rectangle gives the place, and the text is painted on
// the dialog itself.
void CZQMeasureDlgQt::DrawModelName(gfx::Canvas& dc) {
  const gfx::Rect r = FrameRect(kCompactQtLabel);
  dc.FillSolidRect(r, gfx::RGB(255, 255, 255));
  dc.SelectFont(gfx::Font::Create(12, 8, 0, 0, gfx::FW_BOLD, false, false, false, gfx::DEFAULT_CHARSET, "Ariel"));
  dc.SetTextColor(gfx::RGB(90, 90, 90));
  dc.SetBkColor(gfx::RGB(255, 255, 255));
  dc.SetBkMode(gfx::OPAQUE);
  dc.TextOut(r.left + 10, r.top + 5, std::string(instruments::InstrumentModelName(core::CurrentInstrumentModel)));
}

void CZQMeasureDlgQt::DrawReadingList(gfx::Canvas& dc) {
  const gfx::Rect r = FrameRect(kCompactQtList);
  dc.SelectFont(gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::DEFAULT_CHARSET, "MS Gothic"));
  dc.SetTextColor(gfx::RGB(230, 230, 230));
  dc.SetBkColor(gfx::RGB(41, 41, 39));
  dc.SetBkMode(gfx::OPAQUE);
  const ui::Window list = GetDlgItem(kCompactQtList);
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int i = 0; i < kListRows; ++i) {
    // Rows run down the left column and then the right, five in each: index 7 lies at x = 1 * 200
    // + 30 = 230 and y = 2 * 61.5 + 21 = 144. The numbering has to agree with kCells, where the
    // left column holds 1 to 5.
    const int x = (i / 5) * 200 + 30;
    const int y = static_cast<int>((i % 5) * 61.5 + 21);
    // The text goes onto the dialog's canvas and needs the frame's corner added, whereas the flake
    // picture below is painted in the frame window itself and takes x and y as they are.
    dc.TextOut(r.left + x + 40, r.top + y + 5, core::ReceivedDateTimes[i]);
    dc.TextOut(r.left + x + 40, r.top + y + 20, core::ReceivedNames[i]);
    // Zero in the first band of the first geometry marks a row without a reading, which gets no
    // picture.
    if (core::ReceivedSpectra[i][0][0] == 0.0) continue;
    graphs::FlakeImageLayout layout;
    layout.target = list.GetClientRect();
    layout.logical_width = layout.logical_height = 1;
    layout.placement = 1;
    layout.origin_x = layout.origin_y = 1.0f;
    layout.x_left = x;
    layout.x_right = x + 35;
    layout.y0 = y;
    layout.y1 = y + 35;
    layout.band_count = 500;
    core::ColourTriple xyz[10]{};
    graphs::PaintFlakeImage(list, layout,
                            std::span<const core::Spectrum31>(core::ReceivedSpectra[i].data(), geometries), xyz, 0, 0);
  }
}

void CZQMeasureDlgQt::DrawSpectrumGraph(gfx::Canvas& dc) { PaintSpectrumGraph(dc, FrameRect(kCompactQtGraph), kGraph); }

// The order matters: the background is filled in pixels before MapPanel changes the units, and the
// flake picture follows RestoreDC because PaintResultFlake works on the frame window with a layout
// of its own.
void CZQMeasureDlgQt::DrawCurrentReading(gfx::Canvas& dc) {
  const gfx::Rect r = FrameRect(kCompactQtPanel);
  dc.FillSolidRect(r, gfx::RGB(39, 37, 40));
  dc.SaveDC();
  MapPanel(dc, r, 1000, 800);
  // Sixty strips, each one unit high, shade the header from grey 150 at y = 700 to 150 - 2 * 59 =
  // 32 at the top. The y axis points up here, so a strip's top edge is the larger value.
  for (int k = 0; k < 60; ++k) {
    const int grey = 150 - 2 * k;
    dc.FillSolidRect(gfx::Rect{40, 700 + k + 1, 960, 700 + k}, gfx::RGB(grey, grey, grey));
  }
  dc.SelectPen({gfx::PS_SOLID, 0, gfx::RGB(255, 255, 255)});
  const gfx::Point frame[] = {{40, 700}, {40, 760}, {960, 760}, {960, 700}, {40, 700}};
  dc.Polyline(frame);
  dc.SelectFont(
      gfx::Font::Create(24, 52, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::DEFAULT_CHARSET, "MS Gothic"));
  dc.SetTextColor(gfx::RGB(240, 240, 240));
  dc.SetBkMode(gfx::TRANSPARENT);
  char header[64];
  // The number text is itself the format string, while the last-reading text is plain and goes
  // through %s.
  if (core::QtReadingNumber != 0)
    std::snprintf(header, sizeof header, CompactQtText(QtText::kNumber, Language()), core::QtReadingNumber);
  else
    std::snprintf(header, sizeof header, "%s", CompactQtText(QtText::kLast, Language()));
  dc.TextOut(50, 740, header);
  const int model = core::CurrentInstrumentModel;
  // The model's traits decide, so for an instrument without these texture figures the two lines
  // are left out.
  if (instruments::TraitsOf(model).texture == instruments::TextureFigures::kTriEffect) {
    const core::TextureValues& t = core::MeasurementResult.TextureValues;
    dc.SelectFont(
        gfx::Font::Create(28, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::DEFAULT_CHARSET, "MS Gothic"));
    dc.SetTextColor(gfx::RGB(180, 180, 180));
    char line[96];
    // Each figure by its meaning: the result holds them in the instrument's order.
    std::snprintf(line, sizeof line, "Si15:%5.2f       Sa15:%5.2f", t[core::kTextureSi15], t[core::kTextureSa15]);
    dc.TextOut(210, 80, line);
    std::snprintf(line, sizeof line, "Si45:%5.2f       Sa45:%5.2f", t[core::kTextureSi45], t[core::kTextureSa45]);
    dc.TextOut(210, 40, line);
  }
  dc.RestoreDC(-1);
  // The target is left empty because PaintResultFlake fills in the frame's client area. The 1000
  // by 800 layout repeats the logical size given to MapPanel above.
  PaintResultFlake(kCompactQtPanel, {.target = {},
                                     .logical_width = 1000,
                                     .logical_height = 800,
                                     .placement = 0,
                                     .origin_x = 0.0f,
                                     .origin_y = 1.0f,
                                     .x_left = 150,
                                     .x_right = 850,
                                     .y0 = 100,
                                     .y1 = 600,
                                     .band_count = 400});
}

const ui::MessageMap* CZQMeasureDlgQt::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQMeasureDlgQt>;
  // Chained to Dialog's map and not to CompactMeasureDialog's, so the base's number buttons, which
  // step RdReadingNumber, are not handled here; this window steps QtReadingNumber instead.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&CZQMeasureDlgQt::OnPaint),
                                      M::Mouse(ui::WM_LBUTTONUP, &CZQMeasureDlgQt::OnLButtonUp),
                                      M::Mouse(ui::WM_RBUTTONUP, &CZQMeasureDlgQt::OnRButtonUp),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &CZQMeasureDlgQt::OnLButtonDblClk),
                                      M::Clicked(kCompactQtLoadLast, &CZQMeasureDlgQt::LoadLastReading),
                                      M::Clicked(kCompactQtLoadStored, &CZQMeasureDlgQt::LoadStoredReadings),
                                      M::Clicked(kCompactQtClear, &CZQMeasureDlgQt::DeleteInstrumentMemory),
                                      M::Clicked(kCompactQtStepNumber, &CZQMeasureDlgQt::OnStepNumberArea),
                                      M::SelChange(kCompactQtModelCombo, &CZQMeasureDlgQt::OnInstrumentChanged),
                                  });
  return &map;
}

// The caption depends on MeasurementResult.ViewerArgs[0], so the opener sets it beforehand. After
// IDOK the reading is in core::MeasurementResult; after IDCANCEL its spectra are zero.
int RunCompactMeasureFiveLanguage(platform::ui::Window parent) {
  CZQMeasureDlgQt dialog(parent);
  return dialog.DoModal();
}

}  // namespace gui::readings
