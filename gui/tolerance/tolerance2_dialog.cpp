/*
 * Runs the modal tolerance editor: columns of typed tolerances, a chart picture with its choice
 * buttons, and a profile panel. Typed tolerances pass through ApplyToleranceEdit into draft
 * copies, which OnOK writes back to the record. The chart's page, plane, formulas, factors and
 * shown geometry live in shared core variables, which buttons and bars change at once and the
 * drawing methods read afresh on each draw. Handlers therefore set the state first, then refresh
 * the fields with UpdateData(false) and call the drawing methods. Chart, profile and lamps are
 * painted straight onto child windows, so OnPaint has to paint them all again.
 */
#include "gui/tolerance/tolerance2_dialog.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/vexa_view_state.h"
#include "core/data/tolerance_editor_state.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/surface_map.h"
#include "gui/graphs/tolerance_solids.h"
#include "gui/tolerance/chart_controls.h"
#include "gui/tolerance/delta_e_chart.h"
#include "gui/tolerance/open.h"
#include "gui/tolerance/simulation_chart.h"
#include "gui/tolerance/sparkle_judge_chart.h"
#include "gui/tolerance/texture_difference_chart.h"
#include "gui/tolerance/visual_data_chart.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::tolerance {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using ui::ControlKind;

// The index of an entry is also its index in cell_texts_ and decides its place in the dialog: the
// first 14 go in the left column, the other 12 in the right. The id finds the entry again when its
// field loses the focus, and the row names the record's values it edits.
const Tolerance2Cell kTolerance2Cells[kTolerance2CellCount] = {
    {1385, "DE*ab", kRowDeltaEab},
    {1386, "DE*cmc", kRowDeltaECmc},
    {1387, "DE*94", kRowDeltaE94},
    {1486, "DE*2000", kRowDeltaE2000},
    {1498, "DIN 6175-2", kRowDin6175},
    {1532, "Audi 2000", kRowAudi2000},
    {1524, "DE Custom/Factor", kRowCustom},
    {1388, "DL*", kRowDeltaL},
    {1389, "Da*", kRowDeltaA},
    {1390, "Db*", kRowDeltaB},
    {1391, "Dab*", kRowDeltaAb},
    {1392, "DC*", kRowDeltaC},
    {1393, "DH*", kRowDeltaH},
    {1394, "ODR", kRowOdr},
    {1395, "DOD", kRowDod},
    {1396, "Ofset L*", kRowOffsetL},
    {1397, "Ofset a*", kRowOffsetA},
    {1398, "Ofset b*", kRowOffsetB},
    {1399, "Ofset C*", kRowOffsetC},
    {1400, "Ofset H*", kRowOffsetH},
    {1466, "Kl", kRowLightnessFactor},
    {1467, "Kc", kRowChromaFactor},
    {1468, "Kh", kRowHueFactor},
    {1481, "Grav.", kRowGravFactor},
    {1491, "Dupont Flop", kRowFlops},
    {1492, "Color Flop", kRowFlops},
};

namespace {

constexpr int kChartPicture = 1380, kProfilePicture = 1465;
constexpr int kAnglesLabel = 2073, kVariantLabel = 2376;
// The chart's hit area lies 10 pixels right and 25 down of the picture's client rectangle.
constexpr int kHitDx = 10, kHitDy = 25;

struct Setting {
  int button, lamp;
  const char* caption;
};
// The position in this table is the setting code itself: pressing "DE*2000", entry 3, stores 3 in
// DeltaESettingCode. Reordering the entries would change what a stored DeltaEFormula means.
constexpr Setting kSettings[9] = {{1597, 1493, "DE*ab"},   {1598, 1494, "DE*cmc"},     {1599, 1495, "DE*94"},
                                  {1600, 1496, "DE*2000"}, {1601, 1497, "DIN 6175-2"}, {1627, 1529, "Audi2000"},
                                  {1630, 1534, "DEcomb"},  {1634, 1546, "DEkvr"},      {1635, 1547, "Custom"}};
// The chart's page, plane and the two formulas compared (STD and CMP), each a button with a
// lamp: what it sets and the value.
enum class ChartChoiceKind { kPage, kPlane, kStd, kCmp, kSTerm, kOption, kScale };
struct ChartChoice {
  ChartChoiceKind kind;
  int value, button, lamp;
  const char* caption;
  int x, y;
};
// Entries are looked up by button id, so their order is free. The values of a kind have to run
// from 0 to ChartChoiceLast without a gap, and a new button id also needs a range in the message
// map. Buttons stand 56 units apart in a row, and rows 16 apart.
constexpr ChartChoice kChartChoices[] = {
    {ChartChoiceKind::kPage, 0, 1614, 1511, "Tolerance", 382, 362},
    {ChartChoiceKind::kPage, 1, 1615, 1512, "DE", 438, 362},
    {ChartChoiceKind::kPage, 2, 1623, 1525, "DE(Ratio)", 494, 362},
    {ChartChoiceKind::kPage, 3, 1624, 1526, "Simulation", 550, 362},
    {ChartChoiceKind::kPage, 4, 1625, 1527, "Option", 606, 362},
    {ChartChoiceKind::kPlane, 0, 1612, 1509, "a*-b*", 382, 378},
    {ChartChoiceKind::kPlane, 1, 1613, 1510, "L*-C*", 438, 378},
    {ChartChoiceKind::kSTerm, 0, 1616, 1513, "SL", 550, 378},
    {ChartChoiceKind::kSTerm, 1, 1617, 1514, "SC", 606, 378},
    {ChartChoiceKind::kSTerm, 2, 1618, 1515, "SH", 662, 378},
    {ChartChoiceKind::kSTerm, 3, 1619, 1516, "S Total", 718, 378},
    {ChartChoiceKind::kStd, 0, 1602, 1499, "DE*ab", 382, 394},
    {ChartChoiceKind::kStd, 1, 1603, 1500, "DE*cmc", 438, 394},
    {ChartChoiceKind::kStd, 2, 1604, 1501, "DE*94", 494, 394},
    {ChartChoiceKind::kStd, 3, 1605, 1502, "DE*2000", 550, 394},
    {ChartChoiceKind::kStd, 4, 1606, 1503, "DIN 6175-2", 606, 394},
    {ChartChoiceKind::kStd, 5, 1621, 1522, "Audi2000", 662, 394},
    {ChartChoiceKind::kStd, 6, 1628, 1530, "Custom", 718, 394},
    {ChartChoiceKind::kCmp, 0, 1607, 1504, "DE*ab", 382, 410},
    {ChartChoiceKind::kCmp, 1, 1608, 1505, "DE*cmc", 438, 410},
    {ChartChoiceKind::kCmp, 2, 1609, 1506, "DE*94", 494, 410},
    {ChartChoiceKind::kCmp, 3, 1610, 1507, "DE*2000", 550, 410},
    {ChartChoiceKind::kCmp, 4, 1611, 1508, "DIN 6175-2", 606, 410},
    {ChartChoiceKind::kCmp, 5, 1622, 1523, "Audi2000", 662, 410},
    {ChartChoiceKind::kCmp, 6, 1629, 1531, "Custom", 718, 410},
    {ChartChoiceKind::kOption, 0, 1762, 1535, "A", 382, 426},
    {ChartChoiceKind::kOption, 1, 1763, 1536, "B", 438, 426},
    {ChartChoiceKind::kOption, 2, 1764, 1537, "C", 494, 426},
    {ChartChoiceKind::kOption, 3, 1765, 1538, "D", 550, 426},
    {ChartChoiceKind::kScale, 0, 1766, 1539, "Linear", 606, 426},
    {ChartChoiceKind::kScale, 1, 1767, 1540, "Log", 662, 426},
};
// The value column's left edge, just right of the chart picture (which ends at 1228 pixels),
// the pitch of its two columns and the dialog's width, all in dialog units.
constexpr int kColumnX = 703, kCellPitch = 101, kDialogWidth = 908;
constexpr int kTargetButton = 1626, kTargetLamp = 1528, kResetButton = 1620;
constexpr gfx::Color kLampYellow = gfx::RGB(255, 255, 0), kLampCyan = gfx::RGB(0, 250, 250),
                     kLampRed = gfx::RGB(250, 0, 0);

// Reads the current value of a kind from the shared state, so that DrawSelectionLamps can compare
// it with each button's value. The -1 for an unknown kind counts as outside the row.
int ChartChoiceValue(ChartChoiceKind kind) {
  switch (kind) {
    case ChartChoiceKind::kPage:
      return core::ToleranceChartPage;
    case ChartChoiceKind::kPlane:
      return core::ToleranceChartPlane;
    case ChartChoiceKind::kStd:
      return core::ToleranceChartFormula[0];
    case ChartChoiceKind::kCmp:
      return core::ToleranceChartFormula[1];
    case ChartChoiceKind::kSTerm:
      return core::ToleranceChartFlags[0];
    case ChartChoiceKind::kOption:
      return core::ToleranceOptionChart;
    case ChartChoiceKind::kScale:
      return core::ToleranceScaleLog;
  }
  return -1;
}

// The largest value of each kind that has a lamp.
int ChartChoiceLast(ChartChoiceKind kind) {
  // The default covers the two formula rows, whose seven choices run from 0 to 6. A choice added
  // to a row needs its limit raised here, or its lamp would not light.
  switch (kind) {
    case ChartChoiceKind::kPage:
      return 4;
    case ChartChoiceKind::kPlane:
    case ChartChoiceKind::kScale:
      return 1;
    case ChartChoiceKind::kSTerm:
    case ChartChoiceKind::kOption:
      return 3;
    default:
      return 6;
  }
}

const char* const kTextureLabels[5] = {"DSi", "DSa", "DG", "DTall", "DT Custom/Factor"};

// The two flop cells share one row and do not depend on the geometry: id 1491 takes slot 0 and the
// other slot 1. In the other rows the slot is the geometry g, so at geometry 2 "DL*" reads slot 2
// while "Color Flop" still reads slot 1.
int SlotOf(const Tolerance2Cell& c, int g) { return c.row == kRowFlops ? (c.id == 1491 ? 0 : 1) : g; }

// Lists the dialog's controls from the same tables that the handlers search, so an entry added to
// a table gets its control here. Positions are in dialog units, except for the chart picture,
// which is given in pixels.
std::vector<ui::ControlTemplate> BuildControls() {
  std::vector<ui::ControlTemplate> c;
  const std::uint32_t edit = ui::ES_AUTOHSCROLL | ui::WS_TABSTOP | ui::WS_BORDER;
  // The charts draw at fixed client pixels (the colour map ends at 1210).
  c.push_back({kChartPicture, ControlKind::kFrame, "", 8, 8, 1220, 530, ui::SS_BLACKFRAME, 0, ui::kPixels});
  c.push_back({kProfilePicture, ControlKind::kFrame, "", 5, 362, 250, 64, ui::SS_BLACKFRAME});
  const char* const kViews[] = {"TRI", "AB", "LA", "LB"};
  for (int v = 0; v < 4; ++v)
    c.push_back({kViewButtonTri + v, ControlKind::kOwnerDrawButton, kViews[v], 262 + 25 * v, 362, 22, 25});
  c.push_back({kViewBarHorizontal, ControlKind::kScrollBar, "", 262, 392, 100, 10});
  c.push_back({kViewBarZoom, ControlKind::kScrollBar, "", 262, 406, 100, 10});
  c.push_back({kViewBarVertical, ControlKind::kScrollBar, "", 366, 362, 10, 56, ui::SBS_VERT});
  // The chart's choices, each with its lamp.
  for (const ChartChoice& choice : kChartChoices) {
    c.push_back({choice.lamp, ControlKind::kFrame, "", choice.x, choice.y + 2, 8, 8, ui::SS_BLACKFRAME});
    c.push_back({choice.button, ControlKind::kButton, choice.caption, choice.x + 10, choice.y, 44, 12, ui::WS_TABSTOP});
  }

  c.push_back({kTargetLamp, ControlKind::kFrame, "", 662, 364, 8, 8, ui::SS_BLACKFRAME});
  c.push_back({kTargetButton, ControlKind::kButton, "Target", 672, 362, 44, 12, ui::WS_TABSTOP});
  for (int k = 0; k < 3; ++k)
    c.push_back({kWeightPresets[k].button, ControlKind::kButton,
                 k == 0   ? "DIN-1"
                 : k == 1 ? "DIN-2"
                          : "DE2000",
                 392 + 56 * k, 442, 44, 12, ui::WS_TABSTOP});
  c.push_back({kResetButton, ControlKind::kButton, "Reset", 560, 442, 44, 12, ui::WS_TABSTOP});
  // The chart parameters, two columns of three under the profile picture.
  for (int k = 0; k < kChartParameterCount; ++k) {
    const ChartParameter& p = kChartParameters[k];
    // Parameters fill a column from the top before the next begins: k = 4 gives column 1, row 1,
    // so x = 193 and y = 444.
    const int x = 5 + 188 * (k / 3), y = 430 + 14 * (k % 3);
    c.push_back({-1, ControlKind::kStatic, p.label, x, y + 1, 40, 9});
    c.push_back({p.edit, ControlKind::kEdit, "", x + 42, y, 34, 10, edit});
    c.push_back({p.bar, ControlKind::kScrollBar, "", x + 80, y, 100, 10});
  }

  // The value column sits close beside the chart, so that the window fits a screen
  // 1600 pixels wide with its frame.
  c.push_back({-1, ControlKind::kStatic, "T-in   P-in   T-out  P-out", kColumnX, 5, 200, 9});
  c.push_back({kAnglesLabel, ControlKind::kStatic, "", kColumnX, 15, 200, 9});
  c.push_back({kStepBack, ControlKind::kButton, "<-", kColumnX, 27, 30, 12, ui::WS_TABSTOP});
  c.push_back({kStepForward, ControlKind::kButton, "->", kColumnX + 35, 27, 30, 12, ui::WS_TABSTOP});
  for (int i = 0; i < kTolerance2CellCount; ++i) {
    // Entry 15 lands in column 1, row 1, at x = 804 and y = 56. Its edit field ends at 804 + 62 +
    // 36 = 902, inside the dialog's width of 908.
    const int col = i < 14 ? 0 : 1, row = i < 14 ? i : i - 14;
    const int x = kColumnX + kCellPitch * col, y = 44 + 12 * row;
    c.push_back({-1, ControlKind::kStatic, kTolerance2Cells[i].label, x, y + 1, 61, 9});
    c.push_back({kTolerance2Cells[i].id, ControlKind::kEdit, "", x + 62, y, 36, 10, edit});
  }
  for (int t = 0; t < 5; ++t) {
    // The texture rows follow the 12 tolerance cells of the right column, hence row 12 + t: y runs
    // from 188 to 236 and stays above the group box at 258. Another cell in that column would need
    // this 12 raised.
    const int x = kColumnX + kCellPitch, y = 44 + 12 * (12 + t);
    c.push_back({-1, ControlKind::kStatic, kTextureLabels[t], x, y + 1, 61, 9});
    c.push_back({kTextureEditIds[t], ControlKind::kEdit, "", x + 62, y, 36, 10, edit});
  }
  c.push_back({-1, ControlKind::kGroupBox, "DE Setting", kColumnX - 2, 258, 206, 86});
  for (int k = 0; k < 9; ++k) {
    // Three settings to a line: k = 8 gives x = 840 and y = 302.
    const int x = kColumnX + 3 + 67 * (k % 3), y = 270 + 16 * (k / 3);
    c.push_back({kSettings[k].lamp, ControlKind::kFrame, "", x, y + 2, 8, 8, ui::SS_BLACKFRAME});
    c.push_back({kSettings[k].button, ControlKind::kButton, kSettings[k].caption, x + 10, y, 55, 12, ui::WS_TABSTOP});
  }
  c.push_back({kVariantLabel, ControlKind::kStatic, "", kColumnX + 3, 322, 120, 9});
  c.push_back({kDefaultProduct, ControlKind::kButton, "Default. Product", kColumnX, 346, 70, 14, ui::WS_TABSTOP});
  c.push_back(
      {kDefaultMaterial, ControlKind::kButton, "Default. Material", kColumnX + 75, 346, 70, 14, ui::WS_TABSTOP});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", kColumnX + 91, 440, 52, 16, ui::WS_TABSTOP});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", kColumnX + 149, 440, 52, 16, ui::WS_TABSTOP});
  return c;
}

// Both objects are built on the first call and reused by later dialogs. The control list has to
// stand before the template that is made from it.
const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kTolerance2DialogId,
                                    "Tolerance",
                                    kDialogWidth,
                                    474,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// Codes without a case, 2 and 7 among them, leave the label empty.
const char* VariantName(int variant) {
  switch (variant) {
    case 0:
    case 1:
    case 4:
    case 8:
      return "Normal";
    case 3:
      return "RDM DE";
    case 5:
      return "T*";
    case 6:
      return "T* (modified)";
    default:
      return "";
  }
}

}  // namespace

// Edits work on draft_ and texture_draft_, copied here, so leaving without OnOK drops them. The
// view gets two callbacks: one asks whether a point lies on the chart, the other redraws the
// chart. Both capture this, so they are valid only as long as the dialog is.
CTolerance2::CTolerance2(core::ToleranceRecord& record, core::ToleranceExtension& texture, ToleranceTarget target)
    : Dialog(Template()),
      record_(record),
      texture_(texture),
      draft_(record),
      texture_draft_(texture),
      target_(target),
      view_(
          *this, [this](ui::Point pt) { return InsideChart(pt); }, [this] { DrawToleranceChart(); }) {}

// Finds the stored text behind an edit field. A null result means that the id is neither a
// tolerance cell nor a texture field, and ApplyToleranceEdit relies on that to tell other controls
// apart.
std::string* CTolerance2::TextOf(int id) {
  for (int i = 0; i < kTolerance2CellCount; ++i)
    if (kTolerance2Cells[i].id == id) return &cell_texts_[i];
  for (int t = 0; t < 5; ++t)
    if (kTextureEditIds[t] == id) return &texture_texts_[t];
  return nullptr;
}

// Ties each text member to its control in both directions. UpdateData(false) overwrites all these
// fields with the stored texts, so a handler has to store a new text before calling it, or the
// field falls back to the old one.
void CTolerance2::DoDataExchange(ui::DataExchange& dx) {
  for (int i = 0; i < kTolerance2CellCount; ++i) ui::DDX_Text(dx, kTolerance2Cells[i].id, cell_texts_[i]);
  for (int t = 0; t < 5; ++t) ui::DDX_Text(dx, kTextureEditIds[t], texture_texts_[t]);
  ui::DDX_Text(dx, kAnglesLabel, angles_text_);
  ui::DDX_Text(dx, kVariantLabel, variant_text_);
  for (int k = 0; k < kChartParameterCount; ++k) ui::DDX_Text(dx, kChartParameters[k].edit, chart_texts_[k]);
}

// The texts of the shown geometry; past the third geometry the texture block has no entries.
void CTolerance2::LoadGeometryTexts() {
  // This only fills the text members; they reach the fields at the caller's next
  // UpdateData(false).
  const int g = core::ToleranceChartGeometry;
  for (int i = 0; i < kTolerance2CellCount; ++i)
    cell_texts_[i] = CellText(draft_, kTolerance2Cells[i].row, SlotOf(kTolerance2Cells[i], g));
  for (int t = 0; t < 5; ++t) texture_texts_[t] = g >= 3 ? "------" : TextureText(texture_draft_, t, g);
}

// Puts the shared chart state at its opening values, converts the target's spectra and fills the
// fields. The base call comes first because the later steps need the child controls.
bool CTolerance2::OnInitDialog() {
  Dialog::OnInitDialog();
  // The geometry goes to 0 before LoadGeometryTexts reads it, and the setting code comes from the
  // draft, so the lamps open on the record's formula. The formulas start as 0 against 1, "DE*ab"
  // against "DE*cmc". The Option chart and the scale are not assigned here.
  core::ToleranceChartGeometry = 0;
  core::DeltaESettingCode = draft_.DeltaEFormula;
  core::ToleranceChartPage = 0;
  core::ToleranceChartPlane = 0;
  core::ToleranceChartFormula[0] = 0;
  core::ToleranceChartFormula[1] = 1;
  core::ToleranceChartFlags[0] = 0;
  core::ToleranceChartFlags[1] = 1;
  view_.Create(18);
  // The pop-up opens beside the chart, at its top-right corner.
  view_.SetPopupCorner([this] {
    const gfx::Rect r = GetDlgItem(kChartPicture).GetWindowRect();
    return ui::Point{r.right, r.top};
  });
  ResetChartControls(true);

  // The clamp holds the loop to ten geometries, the number the drawing methods index in
  // target_lab_. Without spectra the loop does not run at all.
  const int count = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int g = 0; g < count && target_.spectra; ++g) {
    core::ColourTriple xyz{};
    // XYZ and Lab must use the same illuminant and observer, since Lab is relative to that white.
    core::SpectrumToXYZ((*target_.spectra)[g], xyz, target_.illuminant, target_.observer);
    core::XYZToLab(xyz, target_lab_[g], target_.illuminant, target_.observer);
  }
  LoadGeometryTexts();
  variant_text_ = VariantName(core::DeltaEVariant);
  view_.Preset(kViewButtonTri);
  core::PictureWidth = core::PictureHeight = 0;
  // This call also brings the tolerance and variant texts set above into their fields, because its
  // UpdateData(false) sends every text.
  ShowGeometryAngles();
  // The judged pairs of the Option page, read once per opening: a laboratory's changed
  // file shows at the next one.
  if (core::DeltaEVariant == 3) {
    // Both files are read before the first message appears, and each list with problems gets its
    // own box. With 13 problems the box shows ten lines and "and 3 more."
    for (const std::vector<std::string>& problems : {ReloadVisualDifferencePairs(), ReloadTextureVisualPairs()}) {
      if (problems.empty()) continue;
      std::string text;
      constexpr std::size_t kShown = 10;
      for (std::size_t i = 0; i < problems.size() && i < kShown; ++i) text += problems[i] + "\n";
      if (problems.size() > kShown) text += platform::text::Format("and %zu more.\n", problems.size() - kShown);
      platform::prompt::MessageBox(text, "", platform::prompt::MB_OK);
    }
  }
  return true;
}

// Joins two shared arrays into one index: k = 0 to 2 are the weight factors, and k = 3 to 5 are
// gamma, section and flop in ToleranceChartValues. So k = 4 is ToleranceChartValues[1].
float* CTolerance2::ChartValue(int k) {
  return k < 3 ? &core::ToleranceWeightFactors[k] : &core::ToleranceChartValues[k - 3];
}

// Moves the bar alone; value and text are left to the caller.
void CTolerance2::SetChartBar(int k, int position) {
  GetDlgItem<ui::ScrollBar>(kChartParameters[k].bar).SetScrollPos(position, true);
}

// The bars at their opening ranges and the values they start with (the gamma bar ends at
// 111 after a Reset, at 115 when the dialog opens).
void CTolerance2::ResetChartControls(bool opening) {
  // Factors of 1 and a flop of 0 are neutral, and a section of 50 gives the texture chart a
  // graininess offset of 0.
  static constexpr float kStart[kChartParameterCount] = {1, 1, 1, 45, 50, 0};
  for (int k = 0; k < kChartParameterCount; ++k) {
    const ChartParameter& p = kChartParameters[k];
    ui::ScrollInfo info;
    info.fMask = ui::SIF_RANGE | ui::SIF_PAGE | ui::SIF_POS;
    info.nMin = p.min;
    // Only the gamma bar's end depends on opening; the other bars take their table range both
    // times.
    info.nMax = k == kParamGamma && !opening ? 111 : p.max;
    info.nPage = static_cast<unsigned>(p.page);
    info.nPos = p.position;
    GetDlgItem<ui::ScrollBar>(p.bar).SetScrollInfo(info, true);
    *ChartValue(k) = kStart[k];
    chart_texts_[k] = Format("%6.2f", kStart[k]);
  }
  UpdateData(false);
}

void CTolerance2::ApplyChartEdit(int k) {
  // No number, or one past the float it is read into: refused, the value stays. Within a float
  // each chart value keeps its own limits.
  if (!ui::UpdateTypedMember(*this, chart_texts_[k], ui::kAnyNumber.InFloat())) return;
  // The committed result holds value, text and bar position together, and all three are taken
  // over, so that the field, the bar and the chart agree even where the typed number was changed
  // to fit a limit.
  const CommittedChartValue c = CommitChartText(k, chart_texts_[k], core::ToleranceChartPlane);
  *ChartValue(k) = c.value;
  chart_texts_[k] = c.text;
  UpdateData(false);
  DrawToleranceChart();
  DrawProfilePanel();
  SetChartBar(k, c.position);
}

// The scroll code and thumb are first turned into a position, and the position into a value for
// the current plane. When no position comes out, value and text stay as they are and only the
// chart is redrawn.
void CTolerance2::OnChartScroll(int k, int code, int thumb, ui::ScrollBar bar) {
  int position = 0;
  if (ScrolledChartPosition(k, code, thumb, bar.GetScrollPos(), &position)) {
    bar.SetScrollPos(position, true);
    const float value = ChartValueAt(k, position, core::ToleranceChartPlane);
    *ChartValue(k) = value;
    chart_texts_[k] = Format("%6.2f", value);
    UpdateData(false);
    // The panel shows the gamma line and the flop bend but not the section, so the section bar
    // need not repaint it.
    if (k != kParamSection) DrawProfilePanel();
  }
  DrawToleranceChart();
}

// Sets the three weight factors with their bars and texts; gamma, section and flop keep their
// values. A button that is not in kWeightPresets changes nothing.
void CTolerance2::ApplyWeightPreset(int button) {
  for (const WeightPreset& preset : kWeightPresets) {
    if (preset.button != button) continue;
    for (int k = 0; k < 3; ++k) {
      core::ToleranceWeightFactors[k] = preset.factors[k];
      SetChartBar(k, ChartPositionOf(k, preset.factors[k], core::ToleranceChartPlane));
      chart_texts_[k] = Format("%6.2f", preset.factors[k]);
    }
    UpdateData(false);
    DrawToleranceChart();
    DrawProfilePanel();
  }
}

// Restores the six parameters only: page, plane, formulas, scale and the typed tolerances stay as
// they are.
void CTolerance2::OnReset() {
  ResetChartControls(false);
  DrawToleranceChart();
  DrawProfilePanel();
}

void CTolerance2::OnTarget() {
  // Any value other than 1 counts as off, so a press then turns the target on.
  core::ToleranceChartFlags[1] = core::ToleranceChartFlags[1] == 1 ? 0 : 1;
  DrawSelectionLamps();
  DrawToleranceChart();
}

void CTolerance2::SelectOptionChart(int n) {
  // The choice is stored first because ViewKind reads it for the Preset call. Invalidate then has
  // OnPaint redraw the chart, the profile and the lamps.
  SelectOptionChartState(n);
  view_.Preset(kViewButtonTri, ViewKind());
  Invalidate();
}

// Copies the drafts into the caller's data and closes. If UpdateData fails, the dialog stays open
// and the record is untouched.
void CTolerance2::OnOK() {
  draft_.DeltaEFormula = static_cast<std::int16_t>(core::DeltaESettingCode);
  if (!UpdateData(true)) return;
  record_ = draft_;
  texture_ = texture_draft_;
  EndDialog(ui::IDOK);
}

// Runs when a field loses the focus and sorts the id into three cases: a chart parameter goes to
// ApplyChartEdit, a tolerance or texture field is checked and committed to its draft, and any
// other id just has the texts read in.
void CTolerance2::ApplyToleranceEdit(int id) {
  for (int k = 0; k < kChartParameterCount; ++k)
    if (kChartParameters[k].edit == id) return ApplyChartEdit(k);
  std::string* text = TextOf(id);
  if (!text) {
    UpdateData(true);
    return;
  }
  // A text that is no number, or none the cell keeps, is refused and the tolerance stays.
  ui::NumberRange range = TextureRange();
  for (int i = 0; i < kTolerance2CellCount; ++i)
    if (kTolerance2Cells[i].id == id) range = CellRange(kTolerance2Cells[i].row);
  if (!ui::UpdateTypedMember(*this, *text, range)) return;
  const int g = core::ToleranceChartGeometry;
  // CommitCell writes to the draft and returns the text to show, which may differ from what was
  // typed.
  for (int i = 0; i < kTolerance2CellCount; ++i)
    if (kTolerance2Cells[i].id == id)
      *text = CommitCell(draft_, kTolerance2Cells[i].row, SlotOf(kTolerance2Cells[i], g), *text);
  for (int t = 0; t < 5; ++t) {
    if (kTextureEditIds[t] != id) continue;
    // Past the third geometry only "DG", one value for all, has an entry.
    if (g < 3 || t == kTextureG) *text = CommitTexture(texture_draft_, t, g, *text);
    // The dashes also replace a "DG" that was just committed: the draft has the new value, but the
    // field shows it only at the first three geometries.
    if (g >= 3) *text = "------";
  }
  DrawToleranceChart();
  UpdateData(false);
}

// The code goes to the shared state and reaches the draft in OnOK. No chart is redrawn, only the
// lamps.
void CTolerance2::SetDeltaESetting(int code) {
  core::DeltaESettingCode = code;
  DrawSelectionLamps();
}

void CTolerance2::OnDeltaESettingButton(int id) {
  // The table index is the code, so the button "DEkvr" sets 7.
  for (int k = 0; k < 9; ++k)
    if (kSettings[k].button == id) SetDeltaESetting(k);
}

// Moves the shown geometry by step and stops at both ends. With six geometries the last index is
// 5, so a step forward from 5 does nothing; with a count of 0 neither direction moves.
void CTolerance2::StepGeometry(int step) {
  const int g = core::ToleranceChartGeometry;
  const int last = core::MeasureConditions.GeometryCount - 1;
  if ((step > 0 && g >= last) || (step < 0 && g <= 0)) return;
  core::ToleranceChartGeometry = g + step;
  // The new geometry has to be stored before this, as the texts are picked by it. Invalidate
  // brings the chart and the angle line up to date through OnPaint.
  LoadGeometryTexts();
  UpdateData(false);
  Invalidate();
}

// The hundredths each setting gives Kl, Kc and Kh; setting 8 keeps them.
void CTolerance2::LoadDefaultFactors(bool product) {
  // Code 0 keeps the starting zeros and so writes 0 to all three factors. Codes 4 to 7 are the
  // only ones where product and material differ: 2.00 throughout against 1.20, 1.80 and 1.20.
  const int code = core::DeltaESettingCode;
  std::int16_t words[3] = {0, 0, 0};
  bool change = true;
  if (code >= 1 && code <= 3) {
    words[0] = words[1] = words[2] = 100;
  } else if (code >= 4 && code <= 7) {
    if (product) {
      words[0] = words[1] = words[2] = 200;
    } else {
      words[0] = 120, words[1] = 180, words[2] = 120;
    }
  } else if (code != 0) {
    change = false;
  }
  if (change) {
    // All measured geometries get the factors, not just the shown one.
    for (int g = 0; g < std::clamp(core::MeasureConditions.GeometryCount, 0, 10); ++g) {
      draft_.LightnessFactor[g] = words[0];
      draft_.ChromaFactor[g] = words[1];
      draft_.HueFactor[g] = words[2];
    }
    const int g = core::ToleranceChartGeometry;
    const std::int16_t shown[3] = {draft_.LightnessFactor[g], draft_.ChromaFactor[g], draft_.HueFactor[g]};
    // Ids 1466 to 1468 are "Kl", "Kc" and "Kh" in kTolerance2Cells. TextOf would return null for
    // an id missing there, so these three must stay in the table, consecutive and in this order. A
    // stored 120 is shown as 1.20.
    for (int k = 0; k < 3; ++k) *TextOf(1466 + k) = Format("%5.2f", shown[k] / 100.0);
  }
  UpdateData(false);
  DrawToleranceChart();
  DrawProfilePanel();
}

// Draws the current page into an off-screen image and copies it to the picture in one step, so
// that half-drawn charts do not show. It reads all its choices from the shared state, and every
// handler that changes the chart ends here or in a repaint.
void CTolerance2::DrawToleranceChart() {
  ui::Window picture = GetDlgItem(kChartPicture);
  const gfx::Rect r = picture.GetClientRect();
  const int page = core::ToleranceChartPage;
  // Option chart D has no painter, and the pages by plane have one for a*-b* and L*-C* only:
  // the picture keeps what it showed.
  const int option = core::ToleranceOptionChart, plane = core::ToleranceChartPlane;
  // This condition has to match the branches below: a combination let through without a painter of
  // its own would fall into the next general branch and draw the wrong chart.
  const bool drawn = page == 0 || (page >= 1 && page <= kPageSimulation && (plane == 0 || plane == 1)) ||
                     (page == kPageOption && option >= kOptionVisualData && option <= kOptionTexture);
  if (r.Width() > 0 && r.Height() > 0 && drawn) {
    gfx::Image image = gfx::Image::Create(r.Width(), r.Height());
    {
      // The inner block ends the canvas before the image is copied to the screen.
      gfx::Canvas dc(image);
      // The clamp keeps the index within the ten entries of target_lab_.
      const int g = std::clamp(static_cast<int>(core::ToleranceChartGeometry), 0, 9);
      const gfx::Rect client{0, 0, r.Width(), r.Height()};
      if (page == 0) {
        graphs::ToleranceSolidOptions options;
        options.extended = true;
        options.geometry_lab = target_lab_;
        // The solids are drawn from draft_, so a tolerance shows as soon as its field is
        // committed, before OK.
        graphs::DrawToleranceSolids(dc, client, {&draft_, g, core::MeasureConditions.GeometryCount, target_lab_[g]}, {},
                                    options);
      } else if (page == kPageOption && option == kOptionVisualData) {
        DrawVisualDataChart(dc, client, core::ToleranceChartFormula[1], core::ToleranceChartValues[0]);
      } else if (page == kPageOption && option == kOptionSparkleJudge) {
        DrawSparkleJudgeChart(dc, client, draft_.DeltaEab[g], core::ToleranceOptionJudgeMode);
      } else if (page == kPageOption) {
        TextureChartInput in;
        in.flop = core::ToleranceChartValues[2];
        in.section = core::ToleranceChartValues[1];
        in.log_scale = core::ToleranceScaleLog == 1;
        // The grid is kept between draws to save building it anew, and the compute call refills
        // every cell, so nothing of the last draw remains.
        static graphs::SurfaceGrid grid;
        ComputeTextureDifferenceGrid(in, grid);
        graphs::DrawSurfaceMapChart(dc, client, TextureDifferenceChart(in, grid));
      } else if (page == kPageSimulation) {
        SimulationChartInput in;
        in.plane = core::ToleranceChartPlane;
        in.ref_formula = core::ToleranceChartFormula[0];
        in.cmp_formula = core::ToleranceChartFormula[1];
        in.term = core::ToleranceChartFlags[0];
        in.log_scale = core::ToleranceScaleLog == 1;
        std::copy(core::ToleranceWeightFactors, core::ToleranceWeightFactors + 3, in.weights);
        in.gamma = core::ToleranceChartValues[0];
        in.section = core::ToleranceChartValues[1];
        in.flop = core::ToleranceChartValues[2];
        in.target_lab = target_lab_;
        in.geometry_count = core::MeasureConditions.GeometryCount;
        static graphs::SurfaceGrid grid;
        double target_values[10];
        ComputeSimulationGrid(in, grid, target_values);
        // The chart is handed the address of this image, so the image must live until
        // DrawSurfaceMapChart returns. An empty path or a failed load passes null instead.
        gfx::Image picture;
        const std::string path = SimulationPicturePath(in.cmp_formula, in.term);
        const bool loaded = !path.empty() && picture.Load(platform::fs::HostPath(path));
        graphs::DrawSurfaceMapChart(dc, client,
                                    SimulationChart(in, grid, target_values, core::ToleranceOptionChart,
                                                    core::ToleranceChartFlags[1] == 1, loaded ? &picture : nullptr));
      } else {
        DeltaEChartInput in;
        in.plane = core::ToleranceChartPlane;
        in.page = page;
        in.std_formula = core::ToleranceChartFormula[0];
        in.cmp_formula = core::ToleranceChartFormula[1];
        in.gamma = core::ToleranceChartValues[0];
        in.standard = target_lab_[g];
        in.per_geometry = target_lab_;
        in.geometry_count = core::MeasureConditions.GeometryCount;
        static graphs::SurfaceGrid cmp, std_grid;
        ComputeDeltaEChartGrids(in, cmp, std_grid);
        DeltaEChartTexts texts;
        std::copy(core::ToleranceWeightFactors, core::ToleranceWeightFactors + 3, texts.weight_factors);
        std::copy(core::ToleranceChartValues, core::ToleranceChartValues + 3, texts.chart_values);
        graphs::DrawSurfaceMapChart(dc, client, DeltaEChart(in, cmp, &std_grid, texts));
      }
    }
    ui::ClientDC dc(picture);
    dc.BitBlt(0, 0, r.Width(), r.Height(), image, 0, 0, gfx::SRCCOPY);
  }
  // The pop-up's axes are redrawn even when the chart itself was left as it was.
  if (view_.Popup()) view_.Popup()->DrawViewAxes();
}

// Gives the kind passed to the view's Preset: 1 for pages 1 to 3 and for the visual data and
// texture charts of the Option page, 0 for the tolerance solids and the other Option charts. Page
// and option must be stored before it is called.
int CTolerance2::ViewKind() {
  const int page = core::ToleranceChartPage, option = core::ToleranceOptionChart;
  if (page == kPageOption) return option == kOptionVisualData || option == kOptionTexture ? 1 : 0;
  return page >= 1 && page <= 3 ? 1 : 0;
}

// Finds the pressed button in the table and stores its value. The plane, formula and S term cases
// break out to the common redraw at the end; page, option and scale return early because they
// redraw in their own way.
void CTolerance2::OnChartChoice(int id) {
  for (const ChartChoice& choice : kChartChoices) {
    if (choice.button != id) continue;
    switch (choice.kind) {
      case ChartChoiceKind::kPage:
        if (core::ToleranceChartPage == choice.value) return;
        // The Option charts judge by the RDM colour difference only.
        if (choice.value == 4 && core::DeltaEVariant != 3) return;
        core::ToleranceChartPage = choice.value;
        // A judgement has no ratio: the ratio page offers no Audi 2000.
        for (const int audi : {1621, 1622}) GetDlgItem(audi).EnableWindow(choice.value != kPageDeltaERatio);
        DrawSelectionLamps();
        view_.Preset(kViewButtonTri, ViewKind());  // which also draws the chart
        DrawProfilePanel();
        return;
      case ChartChoiceKind::kPlane:
        if (core::ToleranceChartPlane == choice.value) return;
        core::ToleranceChartPlane = choice.value;
        // The section bar keeps its place; what it stands for changes with the plane.
        core::ToleranceChartValues[1] = ChartValueAt(
            kParamSection, GetDlgItem<ui::ScrollBar>(kChartParameters[kParamSection].bar).GetScrollPos(), choice.value);
        break;
      case ChartChoiceKind::kStd:
      case ChartChoiceKind::kCmp:
        // One shared array holds both formulas: index 0 is the STD row and index 1 the CMP row.
        core::ToleranceChartFormula[choice.kind == ChartChoiceKind::kStd ? 0 : 1] = choice.value;
        break;
      case ChartChoiceKind::kSTerm:
        if (core::ToleranceChartFlags[0] == choice.value) return;
        core::ToleranceChartFlags[0] = choice.value;
        break;
      case ChartChoiceKind::kOption:
        SelectOptionChart(choice.value);
        return;
      case ChartChoiceKind::kScale:
        core::ToleranceScaleLog = choice.value;
        DrawToleranceChart();
        DrawProfilePanel();
        DrawSelectionLamps();
        ShowGeometryAngles();
        return;
    }
    DrawSelectionLamps();
    DrawToleranceChart();
    DrawProfilePanel();
    return;
  }
}

// Paints each lamp straight onto its window, lit or black. Nothing keeps these colours, so they
// have to be painted again after each change and on each OnPaint.
void CTolerance2::DrawSelectionLamps() {
  auto paint = [this](int id, bool lit) {
    ui::Window lamp = GetDlgItem(id);
    ui::ClientDC dc(lamp);
    dc.FillSolidRect(lamp.GetClientRect(), lit ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  };
  const int code = core::DeltaESettingCode;
  // A code outside 0 to 8 leaves the setting lamps as they were.
  if (code >= 0 && code <= 8)
    for (int k = 0; k < 9; ++k) paint(kSettings[k].lamp, k == code);
  for (const ChartChoice& choice : kChartChoices) {
    const int current = ChartChoiceValue(choice.kind);
    const bool in_row = current >= 0 && current <= ChartChoiceLast(choice.kind);
    // A value outside its row leaves the row as it is; the Option and scale rows go dark.
    const bool dark_when_outside = choice.kind == ChartChoiceKind::kOption || choice.kind == ChartChoiceKind::kScale;
    if (!in_row && !dark_when_outside) continue;
    const gfx::Color lit = choice.kind == ChartChoiceKind::kOption  ? kLampCyan
                           : choice.kind == ChartChoiceKind::kScale ? kLampRed
                                                                    : kLampYellow;
    ui::Window lamp = GetDlgItem(choice.lamp);
    ui::ClientDC dc(lamp);
    // Every lamp of a row is painted, so lighting the new one also darkens the old one: page 3
    // lights "Simulation" and blackens the other four.
    dc.FillSolidRect(lamp.GetClientRect(), in_row && current == choice.value ? lit : gfx::RGB(0, 0, 0));
  }
  // The target's row holds only its "on" value: left unpainted when off, the lamp would go on
  // showing a target the chart no longer draws, so it goes dark.
  paint(kTargetLamp, core::ToleranceChartFlags[1] == 1);
}

void CTolerance2::ShowGeometryAngles() {
  // The geometry is held to 0 to 9 before it indexes the angle arrays. The four numbers follow the
  // heading "T-in P-in T-out P-out".
  const int g = std::clamp(static_cast<int>(core::ToleranceChartGeometry), 0, 9);
  const auto& wg = core::SettingsBlock.WorkingGeometry;
  angles_text_ = Format("%6.1f : %6.1f : %6.1f : %6.1f", wg.IncidenceTheta[g], wg.IncidencePhi[g], wg.DetectionTheta[g],
                        wg.DetectionPhi[g]);
  UpdateData(false);
}

void CTolerance2::OnPaint() {
  // Nothing is drawn on this object, but it has to exist: it opens and closes the paint cycle,
  // without which Windows would keep sending paint messages.
  ui::PaintDC paint(*this);
  DrawToleranceChart();
  DrawProfilePanel();
  DrawSelectionLamps();
  ShowGeometryAngles();
}

// The six parameter bars are recognised by their ids; any other horizontal bar belongs to the
// view.
void CTolerance2::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  const int id = bar.GetDlgCtrlID();
  for (int k = 0; k < kChartParameterCount; ++k)
    if (kChartParameters[k].bar == id) return OnChartScroll(k, code, pos, bar);
  view_.HScroll(code, pos, bar);
}

// The target's flake picture on the left; on the right its lightness and chroma over the
// aspecular angle, as measured and bent by the flop exponent, with the chart's angle.
void CTolerance2::DrawProfilePanel() {
  ui::Window picture = GetDlgItem(kProfilePicture);
  const gfx::Rect r = picture.GetClientRect();
  const int w = r.Width(), h = r.Height();
  if (w <= 0 || h <= 0) return;
  {
    ui::ClientDC dc(picture);
    dc.FillSolidRect(r, gfx::RGB(0, 0, 0));
  }
  const int n = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  core::ColourTriple lch[10]{};
  // Without spectra or geometries the panel shows only the grid and the gamma line.
  if (target_.spectra && n > 0) {
    std::vector<core::Spectrum31> spectra(static_cast<std::size_t>(n));
    std::vector<core::ColourTriple> xyz(static_cast<std::size_t>(n));
    for (int g = 0; g < n; ++g) {
      const auto i = static_cast<std::size_t>(g);
      spectra[i] = (*target_.spectra)[g];
      // The flake picture uses the current illuminant and observer, while the curves use
      // target_lab_, which OnInitDialog computed for the target's own.
      core::SpectrumToXYZ(spectra[i], xyz[i], core::kIlluminantCurrent, core::kObserverCurrent);
      core::LabToLCh(target_lab_[g], lch[g]);
    }
    graphs::FlakeImageLayout layout;
    layout.target = r;
    layout.logical_width = 600;
    layout.logical_height = 800;
    layout.origin_x = 0.03f;
    layout.origin_y = 1.0f;
    layout.x_left = 0, layout.x_right = 130;
    layout.y0 = 80, layout.y1 = 720;
    layout.band_count = 500;
    graphs::PaintFlakeImage(picture, layout, spectra, xyz, 1, 0);
  }

  ui::ClientDC dc(picture);
  // The map mode comes first because the extents have no effect in the default mode. The negative
  // height makes y point up. On a panel of 800 by 240 pixels one unit is one pixel, and the origin
  // lies at 264, 210, which leaves the left third to the flake picture.
  dc.SetMapMode(gfx::MM_ANISOTROPIC);
  dc.SetWindowExt(800, 240);
  dc.SetViewportExt(w, -h);
  dc.SetViewportOrg(static_cast<int>(0.33 * w), static_cast<int>(0.875 * h));
  dc.SelectFont(
      gfx::Font::Create(12, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET, "MS Gothic"));
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(150, 150, 150));
  dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(110, 110, 110)});
  static constexpr int kAngles[6] = {-15, 15, 25, 45, 75, 110};
  // Four units to a degree, starting at -15: 45 degrees is at 240 and 110 at 500, where the grid
  // lines end.
  auto x_of = [](double angle) { return static_cast<int>(4 * (angle + 15)); };
  for (int y = 0; y <= 200; y += 20) {
    dc.MoveTo(0, y);
    dc.LineTo(500, y);
    dc.TextOut(-35, y + 5, Format("%3d", y));
  }
  for (const int a : kAngles) {
    dc.MoveTo(x_of(a), 0);
    dc.LineTo(x_of(a), 200);
    dc.TextOut(x_of(a) - 20, -10, Format("%3d", a));
  }
  dc.SelectPen({gfx::PS_SOLID, 1, gfx::RGB(255, 255, 0)});
  const int gamma_x = x_of(core::ToleranceChartValues[0]);
  dc.MoveTo(gamma_x, 0);
  dc.LineTo(gamma_x, 200);

  // The flop curves are bent about the fourth geometry; without one they are the measured ones.
  const double flop = core::ToleranceChartValues[2];
  const double lr = n > 3 ? lch[3][0] : 0, cr = n > 3 ? lch[3][1] : 0;
  // Multiplies v by (v / ref) to the power flop, so ref itself does not move. With ref 40 and flop
  // 0.5, a value of 80 becomes about 113; a flop of 0 changes nothing, and -1 flattens the curve
  // to ref. A ref of 0 would divide by zero, so the value then stays as measured.
  auto bent = [flop](double v, double ref) { return ref != 0 ? v * std::pow(v / ref, flop) : v; };
  // kAngles has six entries, so further geometries are not drawn.
  const int shown = std::min(n, 6);
  // Field 0 is lightness and 1 is chroma. The bent curves come first, so at a flop of 0, where
  // both coincide, the measured ones cover them.
  struct Curve {
    gfx::Color colour;
    int field;
    bool bend;
  } const curves[4] = {{gfx::RGB(170, 170, 170), 0, true},
                       {gfx::RGB(0, 100, 255), 1, true},
                       {gfx::RGB(255, 255, 255), 0, false},
                       {gfx::RGB(50, 200, 200), 1, false}};
  // Each round joins geometry g to the next, so five geometries give four segments and a single
  // one gives none.
  for (int g = 0; target_.spectra && g + 1 < shown; ++g) {
    for (const Curve& c : curves) {
      const double ref = c.field == 0 ? lr : cr;
      const double v1 = c.bend ? bent(lch[g][c.field], ref) : lch[g][c.field];
      const double v2 = c.bend ? bent(lch[g + 1][c.field], ref) : lch[g + 1][c.field];
      dc.SelectPen({gfx::PS_SOLID, 1, c.colour});
      dc.MoveTo(x_of(kAngles[g]), static_cast<int>(v1));
      dc.LineTo(x_of(kAngles[g + 1]), static_cast<int>(v2));
    }
  }
}

// The bounds themselves are outside: for a picture 1220 pixels wide, x counts as inside from 11 to
// 1229.
bool CTolerance2::InsideChart(ui::Point pt) const {
  const gfx::Rect r = GetDlgItem(kChartPicture).GetClientRect();
  return r.left + kHitDx < pt.x && pt.x < r.right + kHitDx && r.top + kHitDy < pt.y && pt.y < r.bottom + kHitDy;
}

// The view takes the data; the message is reported as handled in every case.
bool CTolerance2::OnCopyData(ui::Window, const ui::CopyData& data) {
  view_.CopyData(data);
  return true;
}

const ui::MessageMap* CTolerance2::GetMessageMap() const {
  using M = ui::MessageMapOf<CTolerance2>;
  // The ranges repeat the button ids of kSettings, kChartChoices and kWeightPresets as numbers, so
  // a changed id must be changed here too. The setting buttons are not consecutive and need four
  // entries. The kill-focus range spans all cell ids, and ApplyToleranceEdit sorts them. Id 1627
  // also falls in the chart range 1627 to 1629, but it has no entry in kChartChoices, so
  // OnChartChoice would ignore it.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CTolerance2::OnPaint),
          M::CommandRange(ui::Notify::kKillFocus, 1385, 1545, &CTolerance2::ApplyToleranceEdit),
          M::ClickedRange(1597, 1601, &CTolerance2::OnDeltaESettingButton),
          M::ClickedRange(1627, 1627, &CTolerance2::OnDeltaESettingButton),
          M::ClickedRange(1630, 1630, &CTolerance2::OnDeltaESettingButton),
          M::ClickedRange(1634, 1635, &CTolerance2::OnDeltaESettingButton),
          M::ClickedRange(1602, 1619, &CTolerance2::OnChartChoice),
          M::Clicked(kResetButton, &CTolerance2::OnReset),
          M::ClickedRange(1621, 1625, &CTolerance2::OnChartChoice),
          M::Clicked(kTargetButton, &CTolerance2::OnTarget),
          M::ClickedRange(1627, 1629, &CTolerance2::OnChartChoice),
          M::ClickedRange(1631, 1633, &CTolerance2::ApplyWeightPreset),
          M::ClickedRange(1762, 1767, &CTolerance2::OnChartChoice),
          M::Clicked(kStepBack, &CTolerance2::OnStepBack),
          M::Clicked(kStepForward, &CTolerance2::OnStepForward),
          M::Clicked(kDefaultProduct, &CTolerance2::OnDefaultProduct),
          M::Clicked(kDefaultMaterial, &CTolerance2::OnDefaultMaterial),
          M::ClickedRange(kViewButtonTri, kViewButtonLb, &CTolerance2::OnView),
          M::HScroll(&CTolerance2::OnHScroll),
          M::VScroll(&CTolerance2::OnVScroll),
          M::Mouse(ui::WM_LBUTTONDOWN, &CTolerance2::OnLButtonDown),
          M::Mouse(ui::WM_RBUTTONDOWN, &CTolerance2::OnRButtonDown),
          M::Mouse(ui::WM_LBUTTONUP, &CTolerance2::OnLButtonUp),
          M::Mouse(ui::WM_RBUTTONUP, &CTolerance2::OnRButtonUp),
          M::Mouse(ui::WM_MOUSEMOVE, &CTolerance2::OnMouseMove),
          M::Mouse(ui::WM_LBUTTONDBLCLK, &CTolerance2::OnLButtonDblClk),
          M::MouseWheel(&CTolerance2::OnMouseWheel),
          M::CopyData(&CTolerance2::OnCopyData),
          M::Message(graphs::kViewRedrawMessage, &CTolerance2::OnViewChanged),
          M::Destroy(&CTolerance2::OnDestroy),
      });
  return &map;
}

// Blocks until the dialog closes. A result of IDOK from OnOK means that the drafts were written to
// record and texture.
int RunExtendedToleranceEditor(core::ToleranceRecord& record, core::ToleranceExtension& texture,
                               ToleranceTarget target) {
  CTolerance2 dialog(record, texture, target);
  return dialog.DoModal();
}

// Opens the same dialog class as RunExtendedToleranceEditor with the same arguments, so a change
// to CTolerance2 affects both entry points.
int RunTextureToleranceEditor(core::ToleranceRecord& record, core::ToleranceExtension& texture,
                              ToleranceTarget target) {
  CTolerance2 editor(record, texture, target);
  return editor.DoModal();
}

}  // namespace gui::tolerance
