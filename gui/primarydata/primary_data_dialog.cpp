/*
 * Runs the modal editor window for the primary data of one colorant at a time. The form is built
 * from tables; the record travels from the files into shared buffers, from there into the window's
 * texts and then into the controls, and an edited field goes back to the buffers when it loses the
 * focus. The files change on Save, Data Clear, Data Copy and the import commands. Which colorant
 * is on show is kept in core::PrimaryEditor, shared with the measurement, image and check windows
 * opened from here. Lamps, status and graph are painted directly, so each command repaints what it
 * changed.
 */
#include "gui/primarydata/primary_data_dialog.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "appearance/appearance_export_record.h"
#include "core/data/records/primary_buffers.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/vexa_primary.h"
#include "core/data/settings_block.h"
#include "core/data/state/angle_check_state.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/explanation_state.h"
#include "core/data/state/master_picker.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/state/primary_check_state.h"
#include "core/data/state/primary_editor_state.h"
#include "engine/optics/basedata/base_data.h"
#include "gui/colourtools/open.h"
#include "gui/common/explanation.h"
#include "gui/common/pass_word_check.h"
#include "gui/conditions/open.h"
#include "gui/images/open.h"
#include "gui/measurement/measure_dialog.h"
#include "gui/measurement/open.h"
#include "gui/pickers/open.h"
#include "gui/primarydata/base_detail_dialog.h"
#include "gui/primarydata/check_dialog.h"
#include "gui/primarydata/editor_core.h"
#include "gui/primarydata/open.h"
#include "gui/primarydata/panel_measurement.h"
#include "gui/primarydata/primary_exchange.h"
#include "gui/primarydata/primary_panels.h"
#include "gui/primarydata/primary_record_export.h"
#include "gui/primarydata/record_fields.h"
#include "gui/primarydata/reference_info_dialog.h"
#include "gui/primarydata/scroll_steps.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"
#include "platform/gfx/gdi.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/controls.h"
#include "platform/ui/data_exchange.h"

namespace gui::primarydata {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;

namespace {

constexpr gfx::Color kLampOn = gfx::RGB(255, 255, 0), kLampOff = gfx::RGB(0, 0, 0);
constexpr std::uint32_t kValueEdit = ui::ES_RIGHT | ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP;
constexpr std::uint32_t kTextEdit = ui::ES_LEFT | ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP;
constexpr std::uint32_t kMultiLine = ui::BS_MULTILINE | ui::WS_TABSTOP;
// Byte offsets in the side part of a record; both values are 16-bit list positions.
constexpr std::size_t kSideRank = 76, kSideCoatingType = 78;
// Byte offsets in the main part: the mark is a 32-bit value, the sub-type a 16-bit one that is
// used for kind 3 alone.
constexpr std::size_t kStandardMark = 64, kFlopSubtype = 39872;

// One grid row of the form: its label, y, and the controls of its columns (0 for none).
struct GridRow {
  const char* label;
  int y;
  int conc1, conc2, conc3, thickness, pvc, wh, bk, img;
  unsigned fields_for;  // kinds (bit per kind) whose fields, WH and BK are enabled; 0: never touched
  unsigned img_for;     // kinds whose IMG button is enabled
  unsigned conc2_for;   // kinds whose "Conq. 2" is enabled (when it differs from fields_for)
};

// One bit per kind, so K(1) | K(2) is 6 and a mask can be tested for the current kind with a
// single AND.
constexpr unsigned K(int a) { return 1u << a; }
constexpr unsigned kAllKinds = 0xF;

// The control ids here must agree with the button table of panel_measurement.cpp and with the
// image table in OnImageButton. A 0 in place of a control id means that the row has no such field.
std::vector<GridRow> BuildGrid() {
  std::vector<GridRow> rows = {
      {"1", 79, 1148, 1302, 1303, 1150, 1224, 1145, 1146, 1243, 0, K(1) | K(2), 0},
      {"2", 92, 1151, 1304, 1305, 1153, 1225, 1154, 1155, 1244, 0, K(1) | K(2), 0},
      {"3", 105, 1167, 0, 0, 1169, 1226, 1170, 1171, 1245, 0, K(1) | K(2), 0},
      {"EB1", 121, 1172, 1173, 0, 1174, 1227, 1175, 1176, 1246, K(0) | K(1) | K(2), K(1) | K(2), 0},
      {"EB2", 134, 1178, 1179, 0, 1180, 1228, 1181, 1182, 1247, K(0) | K(1) | K(2), K(0) | K(1) | K(2), 0},
      {"EB3", 147, 1282, 1285, 0, 1287, 1289, 1291, 1292, 1296, K(1) | K(2), K(1) | K(2), 0},
      {"EB4", 160, 1284, 1286, 1295, 1288, 1290, 1293, 1294, 1297, K(2), K(2), 0},
  };
  static const char* const kC[7] = {"C01", "C02", "C03", "C04", "C05", "C06", "C07"};
  // The C rows follow a pattern: k = 2 is C03 at y 176 + 26 = 202, with concentrations 1185 and
  // 1192 and buttons 1208 and 1209. The first three rows serve all kinds, the last four kinds 0
  // and 3.
  for (int k = 0; k < 7; ++k)
    rows.push_back({kC[k], 176 + 13 * k, 1183 + k, 1190 + k, 0, 1197 + k, 1229 + k, 1204 + 2 * k, 1205 + 2 * k,
                    1254 + k, k < 3 ? kAllKinds : K(0) | K(3), k < 3 ? K(1) | K(2) | K(3) : K(3), K(0) | K(3)});
  return rows;
}

const std::vector<GridRow>& Grid() {
  static const std::vector<GridRow> grid = BuildGrid();
  return grid;
}

// The lower block's lamps and buttons, and what lights each lamp.
struct LampButton {
  int lamp, button;
  const char* text;
  int kind;     // the kind whose buttons these are
  int subtype;  // the flop-control sub-type that lights it, 0 for the standard mark
};
// The order matters: BuildControls lays out the first eight entries one per line and reaches the
// two MAT entries by index 8 and 9. The sub-type numbers must match those that OnSubtype stores.
constexpr LampButton kLampButtons[] = {{1222, 1219, "Std. Black", 0, 0},     {1223, 1220, "Std. Metallic", 1, 0},
                                       {1248, 1249, "Std. TiO2", 3, 0},      {1252, 1251, "Top Coat", 3, 2},
                                       {1221, 1218, "ORT. FLOP CTL.", 3, 1}, {1268, 1267, "Binder/Clear", 3, 3},
                                       {1271, 1270, "Solid White", 3, 4},    {1281, 1280, "AUX", 3, 5},
                                       {1307, 1306, "MAT(Base Coat)", 3, 6}, {1309, 1308, "MAT(Top Coat)", 3, 7}};

std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  auto label = [&c](const char* text, int x, int y, int w, int h = 12) {
    c.push_back({-1, ControlKind::kStatic, text, x, y, w, h});
  };
  // Fields are right-aligned number fields by default; passing false gives the left-aligned text
  // style.
  auto edit = [&c](int id, int x, int y, int w, bool value = true) {
    c.push_back({id, ControlKind::kEdit, "", x, y, w, 12, value ? kValueEdit : kTextEdit});
  };
  auto button = [&c](int id, const char* text, int x, int y, int w, int h, std::uint32_t style = ui::WS_TABSTOP) {
    c.push_back({id, ControlKind::kButton, text, x, y, w, h, style});
  };
  auto lamp = [&c](int id, int x, int y, int w, int h) {
    c.push_back({id, ControlKind::kFrame, "", x, y, w, h, ui::SS_BLACKFRAME});
  };

  // Header.
  label("Folder", 5, 2, 35);
  c.push_back({kFolderText, ControlKind::kStatic, "", 42, 2, 196, 12});
  c.push_back({kNumberCaption, ControlKind::kStatic, "", 5, 16, 35, 12});
  edit(1147, 42, 16, 128, false);
  button(1166, "Ref.", 171, 16, 30, 24);
  button(1481, "Prev.", 201, 16, 38, 12);
  button(1482, "Next", 201, 28, 38, 12);
  label("Sub Name", 5, 30, 36);
  edit(1261, 42, 29, 128, false);
  label("Rank", 5, 43, 36);
  c.push_back({kRankCombo, ControlKind::kComboBox, "", 42, 42, 49, 56, ui::CBS_DROPDOWN | ui::WS_TABSTOP});
  label("Type", 96, 43, 22);
  c.push_back({kTypeCombo, ControlKind::kComboBox, "", 120, 42, 50, 56, ui::CBS_DROPDOWN | ui::WS_TABSTOP});
  label("Sub Conq.", 172, 43, 35);
  edit(1263, 208, 42, 30, false);
  button(2861, "Load", 1, 55, 22, 12);
  label("Info.", 25, 56, 16);
  edit(1300, 42, 55, 49, false);
  label("Parent", 94, 56, 25);
  edit(1301, 120, 55, 21, false);
  label("Substrate", 145, 56, 34);
  button(1164, "WH", 180, 55, 29, 12);
  button(1165, "BK", 211, 55, 29, 12);
  button(1298, "Default", 62, 68, 51, 10);

  // Row grid.
  label("Conq. 1", 26, 69, 30, 9);
  label("Thickness", 117, 69, 34, 9);
  label("PVC", 154, 69, 24, 9);
  label("Measure", 182, 69, 36, 9);
  label("Conq. 2", 56, 111, 30, 9);
  label("Conq. 3", 90, 151, 30, 9);
  for (const GridRow& r : Grid()) {
    label(r.label, 1, r.y + 1, 24);
    // C02's first concentration sits one unit higher, as on the form the laboratories know.
    edit(r.conc1, 26, std::string_view(r.label) == "C02" ? r.y - 1 : r.y, 30);
    if (r.conc2) edit(r.conc2, 57, r.y, 30);
    if (r.conc3) edit(r.conc3, 88, r.y, 30);
    edit(r.thickness, 120, r.y, 25);
    edit(r.pvc, 147, r.y, 30);
    button(r.wh, "WH", 180, r.y, 19, 12);
    button(r.bk, "BK", 200, r.y, 19, 12);
    button(r.img, "IMG", 221, r.y, 19, 12);
  }

  // Lower block.
  static const char* const kGloss[7] = {"G.C01", "G.C02", "G.C03", "G.C04", "G.C05", "G.C06", "G.C07"};
  static const char* const kRight[7] = {
      "Gloss", "Friengence", "Contents Ratio", "Maximum Limit", "Minimum Limit", "Sub Name Limit", "Cost"};
  constexpr int kRightEdit[7] = {1242, 1250, 1149, 1152, 1168, 1262, 1264};
  // The lamp-and-button pairs by line, then the two MAT pairs beside each other.
  for (int k = 0; k < 8; ++k) {
    // Line k sits at 270 + 13 * k, so the eighth is at 361, the line the two MAT pairs below are
    // placed on.
    const int y = 270 + 13 * k;
    const LampButton& lb = kLampButtons[k];
    lamp(lb.lamp, 1, y, 10, 12);
    button(lb.button, lb.text, 12, y, 56, 12);
    // The eighth line has no gloss or right-hand field, which leaves its space to the MAT pairs.
    if (k < 7) {
      label(kGloss[k], 69, y + 1, 28);
      edit(1272 + k, 99, y, 38);
      label(kRight[k], 141, y + 1, 59);
      edit(kRightEdit[k], 201, y, 38);
    }
  }
  lamp(kLampButtons[8].lamp, 71, 361, 10, 12);
  button(kLampButtons[8].button, kLampButtons[8].text, 82, 361, 56, 12);
  lamp(kLampButtons[9].lamp, 141, 361, 10, 12);
  button(kLampButtons[9].button, kLampButtons[9].text, 152, 361, 56, 12);
  c.push_back({kStatusPanel, ControlKind::kFrame, "", 1, 375, 239, 37, ui::SS_BLACKFRAME});
  c.push_back({kPanelFrame, ControlKind::kFrame, "", 241, 2, 459, 410, ui::SS_BLACKFRAME});

  // Right column.
  static const char* const kKinds[4] = {"Absorption", "Metallic", "Pearl", "Flop/Top Coat"};
  for (int k = 0; k < 4; ++k) {
    // Lamp and button ids run on from their first id in kind order; OnKind gets the kind back by
    // subtracting the first button id.
    lamp(kKindLamp0 + k, 701, 2 + 22 * k, 6, 22);
    button(kKindButton0 + k, kKinds[k], 709, 2 + 22 * k, 58, 22);
  }
  lamp(kModeLamp0, 701, 93, 6, 20);
  button(kModeButton0, "For Ordinary", 709, 93, 58, 20);
  lamp(kModeLamp0 + 1, 701, 114, 6, 20);
  // The caption does not fit one line of the 58-unit button: it wraps rather than being cut.
  button(kModeButton0 + 1, "For Solid/3-Coat", 709, 114, 58, 20, kMultiLine);
  button(1266, "Image", 709, 135, 58, 17);
  button(1236, "Parameter", 709, 152, 58, 17);
  button(1237, "Data Check", 709, 169, 58, 17, kMultiLine);
  button(1253, "Data Import", 709, 186, 28, 20, kMultiLine);
  button(1283, "Data Export", 739, 186, 28, 20, kMultiLine);
  button(1265, "Data Detail", 709, 207, 58, 17, kMultiLine);
  button(1269, "Data Palette", 709, 224, 58, 17, kMultiLine);
  button(1299, "Reference Data", 709, 241, 58, 17, kMultiLine);
  label("Angle", 723, 263, 30, 9);
  c.push_back({kAngleBar, ControlKind::kScrollBar, "", 723, 274, 16, 38, ui::SBS_VERT});
  c.push_back({kImageAngleBar, ControlKind::kScrollBar, "", 740, 274, 16, 38, ui::SBS_VERT});
  label("Spctl  Img", 722, 314, 40, 9);
  button(kDataClearButton, "Data Clear", 708, 322, 58, 20);
  button(1279, "Data Copy", 708, 343, 58, 20, kMultiLine);
  c.push_back({ui::IDOK, ControlKind::kDefButton, "Save", 708, 363, 58, 28, ui::WS_TABSTOP});
  button(ui::IDCANCEL, "Return", 708, 392, 58, 20);
  return c;
}

const ui::DialogTemplate& Template() {
  // Both objects are built on the first call and kept, so every later window uses the same
  // template.
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kPrimaryDataDialogId,
                                    "Primary Data",
                                    767,
                                    412,
                                    "Meiryo UI",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// The four extra concentration fields of rows 1 and 2 are for this one variant; with any other
// they are hidden and not filled.
bool ShowsSideExtras() { return core::DeltaEVariant == 9; }
bool IsSideExtra(int id) { return id >= 1302 && id <= 1305; }

// Reads the editor's buffers, not the files, so unsaved edits are included.
platform::bytes::ByteReader Side(int kind) {
  return platform::bytes::ByteReader(RecordPartBytes(kind, RecordPart::kSide));
}
platform::bytes::ByteReader Main(int kind) {
  return platform::bytes::ByteReader(RecordPartBytes(kind, RecordPart::kMain));
}

}  // namespace

CZQBasedataDlg::CZQBasedataDlg(ui::Window parent) : Dialog(Template(), parent) {
  // Indexing the map creates an empty entry per field. DoDataExchange walks this map, so a control
  // without an entry here would never be filled or read.
  for (const RecordField& f : RecordFields()) texts_[f.id];
  texts_[kNumberCaption];
  texts_[kFolderText];
}

CZQBasedataDlg::~CZQBasedataDlg() = default;

// One loop serves both directions; the exchange object decides whether texts go to the controls or
// come back from them.
void CZQBasedataDlg::DoDataExchange(ui::DataExchange& dx) {
  for (auto& [id, text] : texts_) ui::DDX_Text(dx, id, text);
}

bool CZQBasedataDlg::OnInitDialog() {
  Dialog::OnInitDialog();
  texts_[kFolderText] = core::DataFolder;
  // The editor must be opened before the combo is filled and the image bar is set, since both read
  // the selection and record it loads.
  OpenEditor();
  FillCoatingTypeCombo();

  const int geometries = std::max(core::MeasureConditions.GeometryCount, 1);
  ui::ScrollBar angle(GetDlgItem(kAngleBar));
  ui::ScrollInfo info{};
  info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS | ui::SIF_DISABLENOSCROLL;
  info.nMin = 0;
  // With a page of 5 the last reachable position is count - 5, the limit OnVScroll uses too: 8
  // geometries give nMax 7 and a last position of 3.
  info.nMax = geometries - 1;
  info.nPage = 5;
  info.nPos = 0;
  angle.SetScrollInfo(info);
  const int type = core::MeasureConditions.MeasureType;
  // The highest image angle by measure type: 2 for types 6 and 8, 1 for the others from 3 up, and
  // 0 below 3, where the bar cannot move.
  const int image_max = type == 6 || type == 8 ? 2 : type >= 3 ? 1 : 0;
  ui::ScrollBar image(GetDlgItem(kImageAngleBar));
  info.nMax = image_max;
  info.nPage = 1;
  info.nPos = core::PrimaryEditor.ImageAngle;
  image.SetScrollInfo(info);

  ui::ComboBox rank(GetDlgItem(kRankCombo));
  static const char* const kRanks[6] = {"A", "B", "C", "D", "E", "F"};
  // The record stores the list position, so this order is the stored code: 0 for A up to 5 for F.
  for (int i = 0; i < 6; ++i) rank.InsertString(i, kRanks[i]);
  if (!ShowsSideExtras())
    for (int id = 1302; id <= 1305; ++id) GetDlgItem(id).ShowWindow(ui::SW_HIDE);
  ShowRecord();
  return true;
}

// --- display

void CZQBasedataDlg::ShowRecord() {
  const int kind = core::PrimaryEditor.Kind;
  for (const RecordField& f : RecordFields()) {
    if (IsSideExtra(f.id) && !ShowsSideExtras()) continue;
    std::string& text = texts_[f.id];
    text = ShowField(f, kind, text);
  }
  if (kind >= 0 && kind < kColorantKinds) {
    ui::ComboBox(GetDlgItem(kRankCombo)).SetCurSel(Side(kind).I16(kSideRank));
    ui::ComboBox(GetDlgItem(kTypeCombo)).SetCurSel(Side(kind).I16(kSideCoatingType));
  }
  // Numbers are stored from 0 and shown from 1, so number 0 reads "No.:1".
  texts_[kNumberCaption] = platform::text::Format("No.:%d", core::PrimaryEditor.Number + 1);
  UpdateData(false);
}

// The lamps are plain frames filled by hand and do not keep their colour, so OnPaint has to fill
// them again.
void CZQBasedataDlg::PaintStandardLamps() {
  const int kind = core::PrimaryEditor.Kind;
  auto fill = [this](int id, bool on) {
    ui::Window lamp = GetDlgItem(id);
    ui::ClientDC dc(lamp);
    dc.FillSolidRect(lamp.GetClientRect(), on ? kLampOn : kLampOff);
  };
  if (kind >= 0 && kind < kColorantKinds) {
    // A standard lamp needs both the matching kind and a non-zero mark; whether the mark is 1 or 2
    // makes no difference here.
    const bool marked = Main(kind).I32(kStandardMark) != 0;
    // For the other kinds the sub-type counts as 0 and these bytes are not read.
    const int subtype = kind == 3 ? Main(3).I16(kFlopSubtype) : 0;
    for (const LampButton& lb : kLampButtons) {
      if (lb.subtype == 0) {
        fill(lb.lamp, kind == lb.kind && marked);
      } else if (kind != 3) {
        fill(lb.lamp, false);
      } else if (subtype >= 0 && subtype <= 7) {  // another sub-type code leaves the lamps
        fill(lb.lamp, subtype == lb.subtype);
      }
    }
  }
  fill(kModeLamp0, core::PrimaryEditor.PanelMode == 0);
  fill(kModeLamp0 + 1, core::PrimaryEditor.PanelMode == 1);
}

// The panel is cleared before the text is looked at, so a blank or unknown code wipes the previous
// message. Commands call this last, because the refresh steps end by blanking it.
void CZQBasedataDlg::ShowStatus(int code) {
  ui::Window panel = GetDlgItem(kStatusPanel);
  ui::ClientDC dc(panel);
  dc.SelectFont(
      gfx::Font::Create(28, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc.FillSolidRect(panel.GetClientRect(), gfx::RGB(0, 0, 0));
  status_ = StatusText(code);
  if (status_.empty()) return;
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(255, 255, 0));
  dc.TextOut(90, 28, status_);
}

// The choices depend on the kind, so the list has to be filled again after a change of kind and
// before the record's position is selected.
void CZQBasedataDlg::FillCoatingTypeCombo() {
  ui::ComboBox type(GetDlgItem(kTypeCombo));
  type.ResetContent();
  const int kind = core::PrimaryEditor.Kind;
  type.InsertString(0, "Normal");
  // Kinds 1 and 2 offer "Normal" alone.
  if (kind == 0 || kind == 3) {
    type.InsertString(1, "Color Clear");
    type.InsertString(2, "Clearless");
  }
  if (kind >= 0 && kind < kColorantKinds) type.SetCurSel(Side(kind).I16(kSideCoatingType));
}

void CZQBasedataDlg::ShowKindFields(unsigned kind) {
  // The parameter is unsigned so that one comparison also turns away a negative kind, which
  // arrives as a very large number.
  if (kind >= static_cast<unsigned>(kColorantKinds)) return;
  for (int k = 0; k < kColorantKinds; ++k) {
    ui::Window lamp = GetDlgItem(kKindLamp0 + k);
    ui::ClientDC dc(lamp);
    dc.FillSolidRect(lamp.GetClientRect(), static_cast<unsigned>(k) == kind ? kLampOn : kLampOff);
  }
  const unsigned bit = 1u << kind;
  auto enable = [this](int id, bool on) {
    if (id) GetDlgItem(id).EnableWindow(on);
  };
  for (const GridRow& r : Grid()) {
    // Rows 1, 2 and 3 have an empty mask, so their fields and measuring buttons keep the state
    // they have; just their IMG button is switched below.
    if (r.fields_for) {
      const bool on = (r.fields_for & bit) != 0;
      for (int id : {r.conc1, r.conc3, r.thickness, r.pvc, r.wh, r.bk}) enable(id, on);
      // A mask of its own can only narrow the second concentration: C01 has its fields on for kind
      // 1, but conc2_for is K(0) | K(3) = 9, which lacks bit 2, so "Conq. 2" is off.
      enable(r.conc2, r.conc2_for ? (r.conc2_for & bit) != 0 && on : on);
    }
    enable(r.img, (r.img_for & bit) != 0);
  }
  for (const LampButton& lb : kLampButtons) enable(lb.button, lb.kind == static_cast<int>(kind));
  for (int id : {1242, 1250, 1272, 1273, 1274, 1275, 1276, 1277, 1278}) enable(id, kind == 3);
  // Kind 3 has no choice of panel mode. Selecting a kind sets the mode to 0, so mode 1 cannot be
  // left behind when these buttons go grey.
  enable(kModeButton0, kind != 3);
  enable(kModeButton0 + 1, kind != 3);
}

void CZQBasedataDlg::PaintPanel() {
  ui::Window panel = GetDlgItem(kPanelFrame);
  ui::ClientDC dc(panel);
  PaintPrimaryPanel(dc, panel.GetClientRect(), core::PrimaryEditor);
}

void CZQBasedataDlg::OnPaint() {
  // Must exist although nothing is drawn through it: it marks the window as painted, and without
  // it the system would keep sending paint messages. The drawing goes through each control's own
  // device context.
  ui::PaintDC paint(*this);
  PaintPanel();
  ShowKindFields(static_cast<unsigned>(core::PrimaryEditor.Kind));
  PaintStandardLamps();
  ShowRecord();
  ShowStatus(kStatusBlank);
}

// The shared last step after another record or mode is shown. It does not touch the kind lamps or
// the enabled fields, so a change of kind must also call ShowKindFields.
void CZQBasedataDlg::RefreshAfterChange() {
  PaintPanel();
  ShowRecord();
  PaintStandardLamps();
  ShowStatus(kStatusBlank);
}

// For commands that change the number or the files themselves. Unlike GoToColorant it reads the
// record even when the number is the same, so edits not yet saved are dropped.
void CZQBasedataDlg::ReloadAndRepaint() {
  ReloadColorant();
  RefreshAfterChange();
}

// --- commands

void CZQBasedataDlg::OnKind(int id) {
  const int kind = id - kKindButton0;
  // Comes first, because the type list and the fields below are set from the kind and record it
  // loads.
  SelectKind(kind);
  FillCoatingTypeCombo();
  ShowKindFields(static_cast<unsigned>(kind));
  RefreshAfterChange();
}

void CZQBasedataDlg::OnRef() {
  core::MasterPickerArgs.Kind = core::PrimaryEditor.Kind;
  if (pickers::RunMasterPicker(*this) != ui::IDOK) return;
  // The picked number is clamped to 0..99 before it is used to read a record.
  core::PrimaryEditor.Number = std::clamp(core::MasterPickerArgs.PickedNumber, 0, kLastColorantNumber);
  ReloadAndRepaint();
}

void CZQBasedataDlg::OnPrev() {
  // At the first or last number nothing was read, so there is nothing to repaint.
  if (StepColorant(-1)) RefreshAfterChange();
}

void CZQBasedataDlg::OnNext() {
  if (StepColorant(+1)) RefreshAfterChange();
}

void CZQBasedataDlg::OnMode(int id) {
  if (SetPanelMode(id - kModeButton0)) RefreshAfterChange();
}

// Nothing here ends the dialog, so the window stays open after Save.
void CZQBasedataDlg::OnOK() {
  // Enter commits the edit being typed before it presses Save (the framework's rule); the
  // status claims success only when the files took the record (the write reported its failure).
  ShowStatus(SaveColorant() ? kStatusSaved : kStatusBlank);
}

void CZQBasedataDlg::OnDataClear() {
  // Asks first, because the clear goes to the files at once and cannot be taken back by leaving
  // without Save.
  if (MessageBox("Are you Sure?", "", platform::prompt::MB_YESNO) != platform::prompt::IDYES) return;
  const bool written = ClearColorant();
  // ClearColorant has read the record back, so after a failed write the window shows the data
  // still on file, with a blank status.
  PaintPanel();
  PaintStandardLamps();
  ShowRecord();
  ShowStatus(written ? kStatusCleared : kStatusBlank);
}

void CZQBasedataDlg::OnParameter() {
  core::MasterPickerArgs.Kind = core::PrimaryEditor.Kind;
  conditions::RunParameters();
}

void CZQBasedataDlg::OnDataCheck() {
  // The check works on the calculated optical constants; any write has marked them out of date, so
  // they are calculated again here when needed.
  if (core::BaseDataReady.load() == 0) engine::CalculateBaseData();
  core::BaseCheckArgs = {core::PrimaryEditor.Kind, core::PrimaryEditor.Number, core::PrimaryEditor.PanelMode};
  core::CheckKind = core::BaseCheckArgs.Kind;
  core::CheckNumber = core::BaseCheckArgs.Number;
  core::CheckSolidMode = core::BaseCheckArgs.PanelMode;
  RunPrimaryDataCheck();
  // The check window may have moved to another colorant. The editor follows it, and when the
  // number is unchanged GoToColorant does nothing and unsaved edits stay.
  core::BaseCheckArgs.Number = core::CheckNumber;
  if (GoToColorant(core::BaseCheckArgs.Number)) RefreshAfterChange();
}

void CZQBasedataDlg::OnDefault() {
  // There is no write here: the defaults are shown at once and reach the files with a later Save.
  SetDefaultConcentrations(core::PrimaryEditor.Kind);
  ShowRecord();
}

void CZQBasedataDlg::OnPalette() { colourtools::RunColourPalette(0); }

// Takes an edited field into the record buffers as soon as the focus leaves it. The id range in
// the message map also holds controls that are not record fields, and those end at the lookup.
void CZQBasedataDlg::OnKillFocusField(int id) {
  const RecordField* field = FindRecordField(id);
  if (!field) return;
  std::string& text = texts_[id];
  // A number field's text that is no number, or none its record field keeps, is refused and the
  // record keeps its value.
  const bool number =
      field->type == FieldType::kDouble || field->type == FieldType::kFloat || field->type == FieldType::kInt16;
  // The allowed range depends on the field and the kind. On refusal the function stops before the
  // commit.
  if (number && !ui::UpdateTypedMember(*this, text, TypedRange(*field, core::PrimaryEditor.Kind))) return;
  if (!number) UpdateData(true);
  // The committed text replaces the typed one and is sent back to the controls, so the field shows
  // what CommitField returned.
  text = CommitField(*field, core::PrimaryEditor.Kind, text);
  UpdateData(false);
  if (!field->keeps_status) ShowStatus(kStatusBlank);
}

void CZQBasedataDlg::OnRankChange() {
  const int kind = core::PrimaryEditor.Kind;
  platform::bytes::ByteWriter side(RecordPartBytes(kind, RecordPart::kSide));
  // An empty part means there is no such buffer for the kind, and nothing is stored.
  if (side.size()) side.I16(kSideRank, static_cast<std::int16_t>(ui::ComboBox(GetDlgItem(kRankCombo)).GetCurSel()));
}

// Stores the list position, so the order of entries in FillCoatingTypeCombo is the stored code: 0
// Normal, 1 Color Clear, 2 Clearless.
void CZQBasedataDlg::OnTypeChange() {
  const int kind = core::PrimaryEditor.Kind;
  platform::bytes::ByteWriter side(RecordPartBytes(kind, RecordPart::kSide));
  if (side.size())
    side.I16(kSideCoatingType, static_cast<std::int16_t>(ui::ComboBox(GetDlgItem(kTypeCombo)).GetCurSel()));
}

namespace {

// The text of a file the user picks; nullopt when the dialog was cancelled or the file
// could not be read (after "Can't Open Target !!").
std::optional<std::string> PickText(const char* extension) {
  platform::prompt::FileRequest request;
  request.default_extension = extension;
  // The dialog starts with a pattern such as "*.csv" in its name field, which lists the files of
  // that type.
  request.initial_name = std::string("*.") + extension;
  // A typed name that is not there still ends the dialog, so that the open below says so.
  request.must_exist = false;
  const std::optional<std::string> path = platform::prompt::PickFile(request);
  if (!path) return std::nullopt;
  const auto bytes = platform::fs::ReadWholeFile(*path);
  if (!bytes) {
    ui::AppMessageBox("Can't Open Target !!");
    return std::nullopt;
  }
  // The bytes are passed on unchanged; no character set is converted here.
  return std::string(bytes->begin(), bytes->end());
}

}  // namespace

void CZQBasedataDlg::OnDataImport() {
  const std::optional<std::string> text = PickText("csv");
  if (!text) return;
  ImportPrimaryRecipes(*text);
  // The buffers hold the last record imported: show the colorant on show again, so that a
  // later Save cannot store that record under this number.
  ReloadAndRepaint();
}

void CZQBasedataDlg::OnLoad() {
  const std::optional<std::string> text = PickText("txt");
  if (!text) return;
  // Names are loaded for the kind on show. The reload after it shows the colorant as it now stands
  // in the files.
  LoadColorantNames(core::PrimaryEditor.Kind, *text);
  ReloadAndRepaint();
}

void CZQBasedataDlg::OnDataCopy() {
  core::MasterPickerArgs.Kind = core::PrimaryEditor.Kind;
  // The picker only supplies the target; the colorant on show does not change.
  if (pickers::RunMasterPicker() != ui::IDOK) return;
  const int target = core::MasterPickerArgs.PickedNumber;
  // A number out of range is refused and not clamped as in OnRef: a clamped target would overwrite
  // a record the user did not pick.
  if (target < 0 || target > kLastColorantNumber) return;
  const std::string question = platform::text::Format(
      "This data copy to Number %d. Previous Number %d data will be over write. Are you OK?", target + 1, target + 1);
  if (MessageBox(question, "", platform::prompt::MB_YESNO) != platform::prompt::IDYES) return;
  // The write reports its own failure; only a stored record is a completed copy.
  if (CopyColorantTo(target)) MessageBox("Copy Completed.");
}

// Switches between 0 and 1. Only the graph depends on it, so the fields and the status are left
// alone.
void CZQBasedataDlg::OnImage() {
  core::PrimaryEditor.ImageToggle = core::PrimaryEditor.ImageToggle == 0 ? 1 : 0;
  PaintPanel();
}

// At most one sub-type is set, as all seven buttons share one stored value. With 2 stored,
// pressing button 2 stores 0 and pressing button 5 stores 5.
void CZQBasedataDlg::OnSubtype(int id) {
  static const struct {
    int button, value;
  } kSubtypes[] = {{1218, 1}, {1251, 2}, {1267, 3}, {1270, 4}, {1280, 5}, {1306, 6}, {1308, 7}};
  if (core::PrimaryEditor.Kind != 3) return;
  for (const auto& s : kSubtypes) {
    if (s.button != id) continue;
    platform::bytes::ByteWriter main(RecordPartBytes(3, RecordPart::kMain));
    const int now = Main(3).I16(kFlopSubtype);
    if (now == s.value)
      main.I16(kFlopSubtype, 0);
    else if (now >= 0 && now <= 7)
      main.I16(kFlopSubtype, static_cast<std::int16_t>(s.value));
    PaintStandardLamps();
    ShowStatus(kStatusBlank);
  }
}

void CZQBasedataDlg::OnStandard(int id) {
  // Each button marks the colorant of its own kind: black 2, metallic and TiO2 1.
  const int kind = id == 1219 ? 0 : id == 1220 ? 1 : 3;
  const std::int32_t mark = Main(kind).I32(kStandardMark);
  std::int32_t next = 0;
  if (kind == 0) next = mark == 0 ? 2 : 0;
  // For metallic only 0 and 1 change places and any other mark is kept, whereas for kinds 0 and 3
  // every non-zero mark is cleared to 0.
  if (kind == 1) next = mark == 0 ? 1 : mark == 1 ? 0 : mark;
  if (kind == 3) next = mark == 0 ? 1 : 0;
  // Goes to the buffer only; the mark is stored with the next Save.
  platform::bytes::ByteWriter(RecordPartBytes(kind, RecordPart::kMain)).I32(kStandardMark, next);
  PaintStandardLamps();
  ShowStatus(kStatusBlank);
}

void CZQBasedataDlg::OnImageButton(int id) {
  struct ImageRow {
    int button, row_word;
    unsigned kinds;  // bit per kind
  };
  // Bit k stands for kind k, so 0b0110 is metallic and pearl. These masks must say the same as
  // img_for in BuildGrid, which enables the buttons.
  static constexpr ImageRow kImageRows[] = {
      {1243, 1, 0b0110},  {1244, 2, 0b0110},  {1245, 3, 0b0110},  {1246, 4, 0b0110},  {1247, 5, 0b0111},
      {1296, 6, 0b0110},  {1297, 7, 0b0100},  {1254, 10, 0b1110}, {1255, 11, 0b1110}, {1256, 12, 0b1110},
      {1257, 13, 0b1000}, {1258, 14, 0b1000}, {1259, 15, 0b1000}, {1260, 16, 0b1000}};
  const int kind = core::PrimaryEditor.Kind;
  for (const ImageRow& r : kImageRows) {
    if (r.button != id) continue;
    // Tested again here, so that a click for a kind without this picture opens nothing.
    if (kind < 0 || kind > 3 || !(r.kinds & (1u << kind))) return;
    ShowStatus(kStatusWorking);
    // The viewer gets its request through this shared block, so it must be filled before the
    // capture window opens.
    core::ImageViewerArgs = {4, 1, kind, r.row_word, core::PrimaryEditor.Number};
    // A cancelled capture leaves the graph as it is; the "working" status is removed in both
    // cases.
    if (images::RunImageCapture() == ui::IDOK) PaintPanel();
    ShowStatus(kStatusBlank);
  }
}

void CZQBasedataDlg::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  if (id != kAngleBar && id != kImageAngleBar) return;
  const int p = bar.GetScrollPos();
  if (id == kAngleBar) {
    const int count = core::MeasureConditions.GeometryCount;
    // The upper limit keeps five angles in view: with 8 geometries the first shown is at most 3,
    // and with five or fewer it stays 0.
    const int next = std::clamp(ScrollTarget(code, p, pos, 2, 0, count - 1), 0, std::max(0, count - 5));
    // While the thumb is dragged the same position arrives many times; comparing with the last one
    // avoids repainting the graph each time.
    if (next != last_angle_) {
      bar.SetScrollPos(next, true);
      core::PrimaryEditor.ListFirstAngle = next;
      PaintPanel();
    }
    last_angle_ = next;
    return;
  }
  // The image-angle bar pages by one and has no jumps to its ends.
  int next = ScrollTarget(code, p, pos, 1, p, p);
  int low = 0, high = 0;
  bar.GetScrollRange(&low, &high);
  // The range was set from the measure type in OnInitDialog, so reading it back from the bar keeps
  // both in agreement.
  next = std::clamp(next, 0, std::max(0, high));
  if (next != last_image_angle_) {
    bar.SetScrollPos(next, true);
    core::PrimaryEditor.ImageAngle = next;
    PaintPanel();
  }
  last_image_angle_ = next;
}

void CZQBasedataDlg::OnRButtonDblClk(unsigned, ui::Point pt) {
  // Reacts only inside a fixed rectangle of the window, given in client coordinates; its borders
  // belong to it.
  if (pt.x < 393 || pt.x > 1176 || pt.y < 4 || pt.y > 757) return;
  static const char* const kPictures[3][2] = {{"PRIMARY-1-1.bmp", "PRIMARY-1-2.bmp"},
                                              {"PRIMARY-2-1.bmp", "PRIMARY-2-2.bmp"},
                                              {"PRIMARY-3-1.bmp", "PRIMARY-3-2.bmp"}};
  const int kind = core::PrimaryEditor.Kind, mode = core::PrimaryEditor.PanelMode;
  const char* picture = nullptr;
  // Kind 3 has one picture, as its mode cannot be chosen; the others have one per mode, so kind 1
  // in mode 1 shows PRIMARY-2-2.bmp.
  if (kind == 3) picture = "PRIMARY-4.bmp";
  if (kind >= 0 && kind < 3 && (mode == 0 || mode == 1)) picture = kPictures[kind][mode];
  // The name is handed over through a shared buffer and cut to its size. When no picture fits, the
  // name already there stays.
  if (picture) std::snprintf(core::ExplanationFileName, sizeof core::ExplanationFileName, "%s", picture);
  Explanation explanation;
  explanation.DoModal();
}

// Measures one side of a row: put the present data, open the window, take the result back on OK.
// The result lands in the record buffers and is stored by Save, while the Vexa record is written
// at once.
void CZQBasedataDlg::OnMeasure(const MeasureRow& row, bool black) {
  const int kind = core::PrimaryEditor.Kind, number = core::PrimaryEditor.Number, side = black ? 1 : 0;
  // Must come before the Vexa block, which builds its export record from the spectra and texture
  // values put here.
  PutRowSide(row, black);
  const bool vexa = UsesVexa(row) && core::DeltaEVariant == 20;
  if (vexa) {
    // A record beyond the file's end reads as zeros, never as the record another row left.
    core::ReadVexaPrimaryRecord(kind, number, row.suffix, side);
    // The window's views show the handed-over measurement with the row's own record.
    const char comment[256] = {};
    ::appearance::BuildAppearanceExportRecord(core::MeasurementResult.FurtherTexts[0], comment,
                                              core::MeasurementResult.Spectra, core::MeasurementResult.TextureValues);
  }
  int result = ui::IDCANCEL;
  // The choice of window depends on the row alone; the variant decides only whether a Vexa record
  // is read and written around it.
  if (UsesVexa(row)) {
    result = measurement::RunMeasurementWindow();
  } else {
    measurement::CZQMeasureDlg window;
    result = window.DoModal();
  }
  // After a cancel neither the buffers nor the Vexa file are touched.
  if (result != ui::IDOK) return;
  TakeRowSide(row, black);
  if (vexa) core::WriteVexaPrimaryRecord(kind, number, row.suffix, side);
  PaintPanel();
  ShowStatus(kStatusBlank);
}

// The exporter is told the kind, number and mode, not given the buffers. A path longer than 255
// characters is cut.
void CZQBasedataDlg::OnDataExport() {
  platform::prompt::FileRequest request;
  request.save = true;
  request.default_extension = "csv";
  request.initial_name = "*.csv";
  const std::optional<std::string> path = platform::prompt::PickFile(request);
  // The record as the files last gave it; unsaved edits are not exported.
  if (path)
    ExportPrimaryRecord(path->substr(0, 255), core::PrimaryEditor.Kind, core::PrimaryEditor.Number,
                        core::PrimaryEditor.PanelMode);
}

// Receives the clicks that no earlier map entry took. Measuring buttons are tried first, then the
// three single commands; any other id does nothing.
void CZQBasedataDlg::OnOtherButton(int id) {
  bool black = false;
  if (const MeasureRow* row = FindMeasureRow(id, black)) {
    OnMeasure(*row, black);
    return;
  }
  if (id == 1283) OnDataExport();
  if (id == 1265) RunBaseDataDetail();
  if (id == 1299) {
    // Set before the window is created, so that it opens on the colorant on show.
    core::ReferenceArgs = {core::PrimaryEditor.Kind, core::PrimaryEditor.Number};
    CZQBaseDataRefInfo reference;
    reference.DoModal();
  }
}

const ui::MessageMap* CZQBasedataDlg::GetMessageMap() const {
  using M = ui::MessageMapOf<CZQBasedataDlg>;
  // Built once and shared by all instances; messages without an entry here go on to the base
  // dialog's map. The sub-type buttons have one-id ranges because their handler needs the id and
  // the ids are not consecutive.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CZQBasedataDlg::OnPaint),
          M::ClickedRange(kKindButton0, kKindButton0 + 3, &CZQBasedataDlg::OnKind),
          M::Clicked(1166, &CZQBasedataDlg::OnRef),
          M::Clicked(1481, &CZQBasedataDlg::OnPrev),
          M::Clicked(1482, &CZQBasedataDlg::OnNext),
          M::ClickedRange(kModeButton0, kModeButton0 + 1, &CZQBasedataDlg::OnMode),
          M::Clicked(kDataClearButton, &CZQBasedataDlg::OnDataClear),
          M::Clicked(1236, &CZQBasedataDlg::OnParameter),
          M::Clicked(1237, &CZQBasedataDlg::OnDataCheck),
          M::Clicked(1298, &CZQBasedataDlg::OnDefault),
          M::Clicked(1269, &CZQBasedataDlg::OnPalette),
          M::Clicked(1253, &CZQBasedataDlg::OnDataImport),
          M::Clicked(2861, &CZQBasedataDlg::OnLoad),
          M::Clicked(1279, &CZQBasedataDlg::OnDataCopy),
          M::Clicked(1266, &CZQBasedataDlg::OnImage),
          M::ClickedRange(1219, 1220, &CZQBasedataDlg::OnStandard),
          M::ClickedRange(1249, 1249, &CZQBasedataDlg::OnStandard),
          M::ClickedRange(1243, 1247, &CZQBasedataDlg::OnImageButton),
          M::ClickedRange(1254, 1260, &CZQBasedataDlg::OnImageButton),
          M::ClickedRange(1296, 1297, &CZQBasedataDlg::OnImageButton),
          M::ClickedRange(1218, 1218, &CZQBasedataDlg::OnSubtype),
          M::ClickedRange(1251, 1251, &CZQBasedataDlg::OnSubtype),
          M::ClickedRange(1267, 1267, &CZQBasedataDlg::OnSubtype),
          M::ClickedRange(1270, 1270, &CZQBasedataDlg::OnSubtype),
          M::ClickedRange(1280, 1280, &CZQBasedataDlg::OnSubtype),
          M::ClickedRange(1306, 1306, &CZQBasedataDlg::OnSubtype),
          M::ClickedRange(1308, 1308, &CZQBasedataDlg::OnSubtype),
          M::VScroll(&CZQBasedataDlg::OnVScroll),
          M::Mouse(ui::WM_RBUTTONDBLCLK, &CZQBasedataDlg::OnRButtonDblClk),
          M::CommandRange(ui::Notify::kKillFocus, 1147, 1309, &CZQBasedataDlg::OnKillFocusField),
          M::Command(ui::Notify::kSelChange, kRankCombo, &CZQBasedataDlg::OnRankChange),
          M::Command(ui::Notify::kSelChange, kTypeCombo, &CZQBasedataDlg::OnTypeChange),
          // Every other button (first match wins, so this range comes last).
          M::ClickedRange(1145, 2861, &CZQBasedataDlg::OnOtherButton),
      });
  return &map;
}

int RunPrimaryDataEditor(ui::Window parent) {
  CZQBasedataDlg editor(parent);
  const int result = editor.DoModal();
  // Runs however the editor was closed: the tables are read again from the files, so edits that
  // were not saved do not stay in them for the rest of the program.
  core::LoadAllPrimaryData();
  // The optical constants may stem from older records, so the next user has to calculate them
  // again.
  core::BaseDataReady.store(0);
  core::PrimaryDataCheckActive.store(0);
  return result;
}

int RunLockedPrimaryDataEditor(ui::Window parent) {
  if (core::SettingsBlock.PrimaryDataLock[0] == '*') {
    CPassWordCheck check(parent);
    if (check.DoModal() != ui::IDOK) {
      // RunPrimaryDataEditor clears this flag on its way out; a refused password never gets there,
      // so it is cleared here.
      core::PrimaryDataCheckActive.store(0);
      return ui::IDCANCEL;
    }
  }
  return RunPrimaryDataEditor(parent);
}

}  // namespace gui::primarydata
