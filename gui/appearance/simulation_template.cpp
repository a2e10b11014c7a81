// The template of the Simulation dialog (149): its pictures, edits and bars, the buttons and
// marks beside them, and the history strip along the top.

#include <vector>

#include "gui/appearance/simulation_dialog.h"
#include "gui/appearance/simulation_dialog_parts.h"
#include "platform/ui/controls.h"
#include "platform/ui/dialog_template.h"

namespace gui::appearance::sim {

namespace ui = platform::ui;
using ui::ControlKind;

namespace {

// Lays out the simulation dialog as one list of controls, built on the first call and kept for the
// life of the program. Small helpers append buttons, marks, frames, bars and labels at fixed
// places, while the value rows on the right share a running y that each row moves down. Everything
// is placed as if the dialog began below the history strip, and a last pass shifts it down by the
// height of that band. The finished list then goes into the dialog template whose reference is
// returned.
constexpr std::uint32_t kEditStyle = ui::ES_RIGHT | ui::WS_BORDER | ui::WS_TABSTOP;
constexpr std::uint32_t kButtonStyle = ui::WS_TABSTOP;
// The strip runs from 1 to 67 and its bar from 68 to 77, so a shift of 78 clears both.
constexpr int kHistoryBandHeight = 78;  // the history strip and its bar

}  // namespace

const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = [] {
    std::vector<ui::ControlTemplate> c;
    const auto button = [&](int id, const char* text, int x, int y, int w, int h) {
      c.push_back({id, ControlKind::kButton, text, x, y, w, h, kButtonStyle});
    };
    // A mark is a 4 by 10 frame. Most stand 5 units left of their button and one unit lower, so
    // mark and button positions have to be moved together.
    const auto mark = [&](int id, int x, int y) { c.push_back({id, ControlKind::kFrame, "", x, y, 4, 10, 0}); };
    const auto frame = [&](int id, int x, int y, int w, int h) {
      c.push_back({id, ControlKind::kFrame, "", x, y, w, h, 0, ui::WS_EX_STATICEDGE});
    };
    const auto bar = [&](int id, int x, int y, int w, int h, std::uint32_t style = 0) {
      c.push_back({id, ControlKind::kScrollBar, "", x, y, w, h, style});
    };
    // Labels share the id -1, so none of them can be looked up by id.
    const auto label = [&](const char* text, int x, int y, int w) {
      c.push_back({-1, ControlKind::kStatic, text, x, y, w, 9, ui::SS_LEFT});
    };
    frame(kGraph, 5, 5, 370, 290);
    bar(kPanX, 5, 297, 370, 8);
    bar(kPanY, 377, 5, 8, 290, ui::SBS_VERT);
    static const char* kGraphNames[6] = {"Color Image", "L*a*b* Graph", "Particle Image",
                                         "Total Image", "Reflection",   "Topograph"};
    for (int i = 0; i < 6; ++i) {
      mark(kGraphMarks[i], 5 + 62 * i, 309);
      button(kGraphButtons[i], kGraphNames[i], 10 + 62 * i, 308, 56, 12);
    }
    static const char* kViewNames[4] = {"TRI", "AB", "LA", "LB"};
    // The presets take the size of their pictures: placed so that the four fit side by side
    // between the dialog's edge, the angle row and the turn bar.
    static constexpr int kViewX[4] = {4, 27, 49, 72};
    // The ids count up from kTri in the order of the names, so the two orders must stay in step.
    // The buttons cover 4-24, 27-47, 49-69 and 72-92, ending before the bar at 95.
    for (int i = 0; i < 4; ++i)
      c.push_back({kTri + i, ControlKind::kOwnerDrawButton, kViewNames[i], kViewX[i], 322, 20, 21, kButtonStyle});
    bar(kViewH, 95, 323, 100, 9);
    bar(kMagnifyBar, 95, 335, 100, 9);
    bar(kViewV, 198, 321, 8, 24, ui::SBS_VERT);
    c.push_back(
        {kMagnificationCombo, ControlKind::kComboBox, "", 210, 323, 40, 80, ui::CBS_DROPDOWNLIST | kButtonStyle});
    static const char* kScaleNames[4] = {"Up", "NT", "Down", "Auto"};
    // These ids also run on from kUp in name order. The last button ends at 365, leaving room for
    // the Auto mark at 367.
    for (int i = 0; i < 4; ++i) button(kUp + i, kScaleNames[i], 255 + 28 * i, 323, 26, 12);
    mark(kAutoMark, 367, 324);
    static const char* kAngleNames[7] = {"ALL", "-15", "15", "25", "45", "75", "110"};
    // Entry 0 is ALL, so the single angles start at index 1. The name, mark, button and pick
    // arrays are read with the same index and must keep this order.
    for (int i = 0; i < 7; ++i) {
      mark(kAngleMarks[i], 5 + 44 * i, 349);
      button(kAngleButtons[i], kAngleNames[i], 10 + 44 * i, 348, 36, 12);
      button(kPickButtons[i], "*", 10 + 44 * i, 361, 36, 10);
    }
    static const char* kLayerNames[4] = {"Final", "Base", "Top", "All"};
    for (int i = 0; i < 4; ++i) {
      mark(kLayerMarks[i], 5 + 48 * i, 377);
      button(kLayerButtons[i], kLayerNames[i], 10 + 48 * i, 376, 40, 12);
    }
    button(kActive, "Active", 200, 376, 42, 12);
    mark(kActiveMark, 243, 377);
    c.push_back({kModelCombo, ControlKind::kComboBox, "", 255, 376, 120, 80, ui::CBS_DROPDOWNLIST | kButtonStyle});
    static const char* kModeNames[3] = {"Mono Layer Mode", "Double Layer Base Mode", "Double Layer  Top  Mode"};
    for (int i = 0; i < 3; ++i) {
      // kMono + i ties the three mode ids to the order of the names.
      mark(kModeMarks[i], 5 + 124 * i, 392);
      button(kMono + i, kModeNames[i], 10 + 124 * i, 391, 110, 12);
    }
    button(kReset, "Reset", 5, 406, 44, 14);
    button(kSet, "Set", 51, 406, 44, 14);
    button(kUndo, "<- Un Do", 97, 406, 44, 14);
    button(kRedo, "Re Do ->", 143, 406, 44, 14);
    label("Illumination Angle", 195, 404, 70);
    bar(kIlluminationBar, 195, 413, 180, 9);

    frame(kLabTable, 390, 5, 195, 95);
    frame(kTravelStrip, 390, 103, 40, 95);
    frame(kAnglePlot, 433, 103, 152, 95);
    c.push_back({kAngleBar, ControlKind::kScrollBar, "", 586, 103, 8, 95, ui::SBS_VERT, 0, ui::kHidden});
    static const char* kColourNames[5] = {"Lightness (L*)", "Green - Red (a*)", "Blue - Yellow (b*)", "Chroma (C*)",
                                          "h deg."};
    // The row helper captures y by reference, so the order of the calls below is the order on
    // screen, and a row added in the middle pushes all later ones down.
    int y = 203;
    const auto row = [&](const char* name, int bar_id, int edit_id) {
      label(name, 390, y, 52);
      bar(bar_id, 443, y, 100, 9);
      // The edit starts one unit above its bar and is 10 high, exactly the row step, so edits in
      // neighbouring rows touch without overlapping.
      c.push_back({edit_id, ControlKind::kEdit, "", 546, y - 1, 39, 10, kEditStyle});
      y += 10;
    };
    for (int i = 0; i < 5; ++i) {
      row(kColourNames[i], kColourBars[i], kColourEdits[i]);
      // Each strip spans its own slider's width right under it: the dialog's layout is our own,
      // and a strip placed apart from its slider would no longer read as that slider's scale.
      c.push_back({kColourStrips[i], ControlKind::kFrame, "", 443, y - 1, 100, 4, 0});
      // A colour row takes 14 units instead of 10. The first bar covers 203 to 212, its strip 212
      // to 216, and the next row starts at 217.
      y += 4;
    }
    static const char* kSaNames[3] = {"Sa 15", "Sa 45", "Sa 75"};
    static const char* kSiNames[3] = {"Si 15", "Si 45", "Si 75"};
    for (int i = 0; i < 3; ++i) row(kSaNames[i], kSaBars[i], kSaEdits[i]);
    for (int i = 0; i < 3; ++i) row(kSiNames[i], kSiBars[i], kSiEdits[i]);
    row("G", kGBar, kGEdit);
    label("Transparence", 390, y, 60);
    y += 10;
    // The angle buttons say "ALL"; the transparence rows say "All".
    static const char* kTransparenceNames[7] = {"All", "-15", "15", "25", "45", "75", "110"};
    for (int i = 0; i < 7; ++i) row(kTransparenceNames[i], kTransparenceBars[i], kTransparenceEdits[i]);
    row("Reflect", kReflectBar, kReflectEdit);
    // The last row starts at 433: five colour rows end at 273, seven effect rows at 343, the
    // heading at 353, seven transparence rows at 423 and Reflect at 433. One more row would run
    // from 443 to 452, into the bottom buttons at 448.
    row("Topo.", kTopoBar, kTopoEdit);

    frame(kSparkleMap, 590, 5, 250, 195);
    // The strip and its bar are given their final places here, since the shift at the end passes
    // over these two ids.
    frame(kHistoryStrip, 1, 1, 1047, 66);
    bar(kHistoryBar, 1, 68, 1047, 9);
    frame(kDiagram, 588, 206, 504, 216);

    static const struct {
      int id;
      const char* text;
    } kBottom[] = {
        {kDataFile, "Data File"},
        {kColorReading, "Color Reading"},
        {kFlopReading, "Flop Reading"},
        {kImageReading, "Image Reading"},
        {kDatabaseReading, "Database Reading"},
        {kDbDisplay3D, "3D DB Display"},
        {kDbDisplay2D, "2D DB Display"},
        {kShader, "Shader"},
        {kCgOutput, "CG Output"},
        {kCalculator, "Color Value Calculator"},
    };
    int x = 5;
    for (const auto& b : kBottom) {
      // Nine buttons of 74 with gaps of 3 put the calculator at 698; its 100 units end at 798,
      // well short of OK at 960.
      const int w = b.id == kCalculator ? 100 : 74;
      button(b.id, b.text, x, 448, w, 13);
      x += w + 3;
    }
    c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 960, 448, 64, 13, kButtonStyle});
    button(ui::IDCANCEL, "Return", 1028, 448, 64, 13);
    // The history strip runs along the whole top, its bar under it: thirty entries side by side
    // need the dialog's width to stay readable. Everything else stands below them.
    for (ui::ControlTemplate& control : c)
      if (control.id != kHistoryStrip && control.id != kHistoryBar) control.y += kHistoryBandHeight;
    // Controls must be appended before the shift above; one added after it would stay 78 units too
    // high.
    return c;
  }();
  // The height grows with the band: the bottom buttons move from 448 to 526 and end at 539, inside
  // the total of 544.
  static const ui::DialogTemplate t{kSimulation3DialogId,
                                    "Simulation",
                                    1100,
                                    466 + kHistoryBandHeight,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

}  // namespace gui::appearance::sim
