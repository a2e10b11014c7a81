#include "gui/tolerance/tolerance2_dialog.h"

#include <algorithm>
#include <vector>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/state/vexa_view_state.h"
#include "core/data/tolerance_editor_state.h"
#include "gui/graphs/surface_map.h"
#include "gui/graphs/tolerance_solids.h"
#include "gui/tolerance/delta_e_chart.h"
#include "platform/gfx/image.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::tolerance {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using ui::ControlKind;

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
constexpr Setting kSettings[9] = {{1597, 1493, "DE*ab"},   {1598, 1494, "DE*cmc"},     {1599, 1495, "DE*94"},
                                  {1600, 1496, "DE*2000"}, {1601, 1497, "DIN 6175-2"}, {1627, 1529, "Audi2000"},
                                  {1630, 1534, "DEcomb"},  {1634, 1546, "DEkvr"},      {1635, 1547, "Custom"}};
// The chart's page, plane and the two formulas compared (STD and CMP), each a button with a
// lamp: what it sets and the value.
enum class ChartChoiceKind { kPage, kPlane, kStd, kCmp };
struct ChartChoice {
  ChartChoiceKind kind;
  int value, button, lamp;
  const char* caption;
  int x, y;
};
constexpr ChartChoice kChartChoices[] = {
    {ChartChoiceKind::kPage, 0, 1614, 1511, "Tolerance", 382, 362},
    {ChartChoiceKind::kPage, 1, 1615, 1512, "DE", 438, 362},
    {ChartChoiceKind::kPage, 2, 1623, 1525, "DE(Ratio)", 494, 362},
    {ChartChoiceKind::kPlane, 0, 1612, 1509, "a*-b*", 382, 378},
    {ChartChoiceKind::kPlane, 1, 1613, 1510, "L*-C*", 438, 378},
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
};

const char* const kTextureLabels[5] = {"DSi", "DSa", "DG", "DTall", "DT Custom/Factor"};

int SlotOf(const Tolerance2Cell& c, int g) { return c.row == kRowFlops ? (c.id == 1491 ? 0 : 1) : g; }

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

  c.push_back({-1, ControlKind::kStatic, "T-in   P-in   T-out  P-out", 709, 5, 200, 9});
  c.push_back({kAnglesLabel, ControlKind::kStatic, "", 709, 15, 215, 9});
  c.push_back({kStepBack, ControlKind::kButton, "<-", 709, 27, 30, 12, ui::WS_TABSTOP});
  c.push_back({kStepForward, ControlKind::kButton, "->", 744, 27, 30, 12, ui::WS_TABSTOP});
  for (int i = 0; i < kTolerance2CellCount; ++i) {
    const int col = i < 14 ? 0 : 1, row = i < 14 ? i : i - 14;
    const int x = 709 + 112 * col, y = 44 + 12 * row;
    c.push_back({-1, ControlKind::kStatic, kTolerance2Cells[i].label, x, y + 1, 62, 9});
    c.push_back({kTolerance2Cells[i].id, ControlKind::kEdit, "", x + 64, y, 40, 10, edit});
  }
  for (int t = 0; t < 5; ++t) {
    const int y = 44 + 12 * (12 + t);
    c.push_back({-1, ControlKind::kStatic, kTextureLabels[t], 821, y + 1, 62, 9});
    c.push_back({kTextureEditIds[t], ControlKind::kEdit, "", 885, y, 40, 10, edit});
  }
  c.push_back({-1, ControlKind::kGroupBox, "DE Setting", 707, 258, 220, 86});
  for (int k = 0; k < 9; ++k) {
    const int x = 712 + 72 * (k % 3), y = 270 + 16 * (k / 3);
    c.push_back({kSettings[k].lamp, ControlKind::kFrame, "", x, y + 2, 8, 8, ui::SS_BLACKFRAME});
    c.push_back({kSettings[k].button, ControlKind::kButton, kSettings[k].caption, x + 10, y, 58, 12, ui::WS_TABSTOP});
  }
  c.push_back({kVariantLabel, ControlKind::kStatic, "", 712, 322, 120, 9});
  c.push_back({kDefaultProduct, ControlKind::kButton, "Default. Product", 709, 350, 70, 14, ui::WS_TABSTOP});
  c.push_back({kDefaultMaterial, ControlKind::kButton, "Default. Material", 784, 350, 70, 14, ui::WS_TABSTOP});
  c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", 814, 398, 52, 16, ui::WS_TABSTOP});
  c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", 872, 398, 52, 16, ui::WS_TABSTOP});
  return c;
}

const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = BuildControls();
  static const ui::DialogTemplate t{kTolerance2DialogId,
                                    "Tolerance",
                                    934,
                                    432,
                                    "MS UI Gothic",
                                    9,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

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

CTolerance2::CTolerance2(core::ToleranceRecord& record, core::ToleranceExtension& texture, ToleranceTarget target)
    : Dialog(Template()),
      record_(record),
      texture_(texture),
      draft_(record),
      texture_draft_(texture),
      target_(target),
      view_(
          *this, [this](ui::Point pt) { return InsideChart(pt); }, [this] { DrawToleranceChart(); }) {}

std::string* CTolerance2::TextOf(int id) {
  for (int i = 0; i < kTolerance2CellCount; ++i)
    if (kTolerance2Cells[i].id == id) return &cell_texts_[i];
  for (int t = 0; t < 5; ++t)
    if (kTextureEditIds[t] == id) return &texture_texts_[t];
  return nullptr;
}

void CTolerance2::DoDataExchange(ui::DataExchange& dx) {
  for (int i = 0; i < kTolerance2CellCount; ++i) ui::DDX_Text(dx, kTolerance2Cells[i].id, cell_texts_[i]);
  for (int t = 0; t < 5; ++t) ui::DDX_Text(dx, kTextureEditIds[t], texture_texts_[t]);
  ui::DDX_Text(dx, kAnglesLabel, angles_text_);
  ui::DDX_Text(dx, kVariantLabel, variant_text_);
}

// The texts of the shown geometry; past the third geometry the texture block has no entries.
void CTolerance2::LoadGeometryTexts() {
  const int g = core::ToleranceChartGeometry;
  for (int i = 0; i < kTolerance2CellCount; ++i)
    cell_texts_[i] = CellText(draft_, kTolerance2Cells[i].row, SlotOf(kTolerance2Cells[i], g));
  for (int t = 0; t < 5; ++t) texture_texts_[t] = g >= 3 ? "------" : TextureText(texture_draft_, t, g);
}

bool CTolerance2::OnInitDialog() {
  Dialog::OnInitDialog();
  core::ToleranceChartGeometry = 0;
  core::DeltaESettingCode = draft_.DeltaEFormula;
  core::ToleranceChartPage = 0;
  core::ToleranceChartPlane = 0;
  core::ToleranceChartFormula[0] = 0;
  core::ToleranceChartFormula[1] = 1;
  for (float& f : core::ToleranceWeightFactors) f = 1.0f;
  core::ToleranceChartValues[0] = 45, core::ToleranceChartValues[1] = 50, core::ToleranceChartValues[2] = 0;
  view_.Create(18);

  const int count = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int g = 0; g < count && target_.spectra; ++g) {
    core::ColourTriple xyz{};
    core::SpectrumToXYZ((*target_.spectra)[g], xyz, target_.illuminant, target_.observer);
    core::XYZToLab(xyz, target_lab_[g], target_.illuminant, target_.observer);
  }
  LoadGeometryTexts();
  variant_text_ = VariantName(core::DeltaEVariant);
  view_.Preset(kViewButtonTri);
  core::PictureWidth = core::PictureHeight = 0;
  ShowGeometryAngles();
  return true;
}

void CTolerance2::OnOK() {
  draft_.DeltaEFormula = static_cast<std::int16_t>(core::DeltaESettingCode);
  if (!UpdateData(true)) return;
  record_ = draft_;
  texture_ = texture_draft_;
  EndDialog(ui::IDOK);
}

void CTolerance2::ApplyToleranceEdit(int id) {
  UpdateData(true);
  const int g = core::ToleranceChartGeometry;
  std::string* text = TextOf(id);
  if (!text) return;
  for (int i = 0; i < kTolerance2CellCount; ++i)
    if (kTolerance2Cells[i].id == id)
      *text = CommitCell(draft_, kTolerance2Cells[i].row, SlotOf(kTolerance2Cells[i], g), *text);
  for (int t = 0; t < 5; ++t) {
    if (kTextureEditIds[t] != id) continue;
    // Past the third geometry only "DG", one value for all, has an entry.
    if (g < 3 || t == kTextureG) *text = CommitTexture(texture_draft_, t, g, *text);
    if (g >= 3) *text = "------";
  }
  DrawToleranceChart();
  UpdateData(false);
}

void CTolerance2::SetDeltaESetting(int code) {
  core::DeltaESettingCode = code;
  DrawSelectionLamps();
}

void CTolerance2::OnDeltaESettingButton(int id) {
  for (int k = 0; k < 9; ++k)
    if (kSettings[k].button == id) SetDeltaESetting(k);
}

void CTolerance2::StepGeometry(int step) {
  const int g = core::ToleranceChartGeometry;
  const int last = core::MeasureConditions.GeometryCount - 1;
  if ((step > 0 && g >= last) || (step < 0 && g <= 0)) return;
  core::ToleranceChartGeometry = g + step;
  LoadGeometryTexts();
  UpdateData(false);
  Invalidate();
}

// The hundredths each setting gives Kl, Kc and Kh; setting 8 keeps them.
void CTolerance2::LoadDefaultFactors(bool product) {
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
    for (int g = 0; g < std::clamp(core::MeasureConditions.GeometryCount, 0, 10); ++g) {
      draft_.LightnessFactor[g] = words[0];
      draft_.ChromaFactor[g] = words[1];
      draft_.HueFactor[g] = words[2];
    }
    const int g = core::ToleranceChartGeometry;
    const std::int16_t shown[3] = {draft_.LightnessFactor[g], draft_.ChromaFactor[g], draft_.HueFactor[g]};
    for (int k = 0; k < 3; ++k) *TextOf(1466 + k) = Format("%5.2f", shown[k] / 100.0);
  }
  UpdateData(false);
  DrawToleranceChart();
}

void CTolerance2::DrawToleranceChart() {
  ui::Window picture = GetDlgItem(kChartPicture);
  const gfx::Rect r = picture.GetClientRect();
  const int page = core::ToleranceChartPage;
  if (r.Width() > 0 && r.Height() > 0 && page >= 0 && page <= kPageDeltaERatio) {
    gfx::Image image = gfx::Image::Create(r.Width(), r.Height());
    {
      gfx::Canvas dc(image);
      const int g = std::clamp(static_cast<int>(core::ToleranceChartGeometry), 0, 9);
      const gfx::Rect client{0, 0, r.Width(), r.Height()};
      if (page == 0) {
        graphs::ToleranceSolidOptions options;
        options.extended = true;
        options.geometry_lab = target_lab_;
        graphs::DrawToleranceSolids(dc, client, {&draft_, g, core::MeasureConditions.GeometryCount, target_lab_[g]}, {},
                                    options);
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
  if (view_.Popup()) view_.Popup()->DrawViewAxes();
}

int CTolerance2::ViewKind() {
  const int page = core::ToleranceChartPage;
  return page >= 1 && page <= 3 ? 1 : 0;
}

void CTolerance2::OnChartChoice(int id) {
  for (const ChartChoice& choice : kChartChoices) {
    if (choice.button != id) continue;
    switch (choice.kind) {
      case ChartChoiceKind::kPage:
        if (core::ToleranceChartPage == choice.value) return;
        core::ToleranceChartPage = choice.value;
        // A judgement has no ratio: the ratio page offers no Audi 2000.
        for (const int audi : {1621, 1622}) GetDlgItem(audi).EnableWindow(choice.value != kPageDeltaERatio);
        DrawSelectionLamps();
        view_.Preset(kViewButtonTri, ViewKind());  // which also draws the chart
        return;
      case ChartChoiceKind::kPlane:
        if (core::ToleranceChartPlane == choice.value) return;
        core::ToleranceChartPlane = choice.value;
        break;
      case ChartChoiceKind::kStd:
      case ChartChoiceKind::kCmp:
        core::ToleranceChartFormula[choice.kind == ChartChoiceKind::kStd ? 0 : 1] = choice.value;
        break;
    }
    DrawSelectionLamps();
    DrawToleranceChart();
    return;
  }
}

void CTolerance2::DrawSelectionLamps() {
  auto paint = [this](int id, bool lit) {
    ui::Window lamp = GetDlgItem(id);
    ui::ClientDC dc(lamp);
    dc.FillSolidRect(lamp.GetClientRect(), lit ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  };
  const int code = core::DeltaESettingCode;
  if (code >= 0 && code <= 8)
    for (int k = 0; k < 9; ++k) paint(kSettings[k].lamp, k == code);
  for (const ChartChoice& choice : kChartChoices) {
    const int current = choice.kind == ChartChoiceKind::kPage    ? core::ToleranceChartPage
                        : choice.kind == ChartChoiceKind::kPlane ? core::ToleranceChartPlane
                        : choice.kind == ChartChoiceKind::kStd   ? core::ToleranceChartFormula[0]
                                                                 : core::ToleranceChartFormula[1];
    paint(choice.lamp, current == choice.value);
  }
}

void CTolerance2::ShowGeometryAngles() {
  const int g = std::clamp(static_cast<int>(core::ToleranceChartGeometry), 0, 9);
  const auto& wg = core::SettingsBlock.WorkingGeometry;
  angles_text_ = Format("%6.1f : %6.1f : %6.1f : %6.1f", wg.IncidenceTheta[g], wg.IncidencePhi[g], wg.DetectionTheta[g],
                        wg.DetectionPhi[g]);
  UpdateData(false);
}

void CTolerance2::OnPaint() {
  ui::PaintDC paint(*this);
  DrawToleranceChart();
  // The profile picture of the chart pages is not drawn in this build: it stays black.
  ui::Window profile = GetDlgItem(kProfilePicture);
  ui::ClientDC dc(profile);
  dc.FillSolidRect(profile.GetClientRect(), gfx::RGB(0, 0, 0));
  DrawSelectionLamps();
  ShowGeometryAngles();
}

bool CTolerance2::InsideChart(ui::Point pt) const {
  const gfx::Rect r = GetDlgItem(kChartPicture).GetClientRect();
  return r.left + kHitDx < pt.x && pt.x < r.right + kHitDx && r.top + kHitDy < pt.y && pt.y < r.bottom + kHitDy;
}

bool CTolerance2::OnCopyData(ui::Window, const ui::CopyData& data) {
  view_.CopyData(data);
  return true;
}

const ui::MessageMap* CTolerance2::GetMessageMap() const {
  using M = ui::MessageMapOf<CTolerance2>;
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CTolerance2::OnPaint),
          M::CommandRange(ui::Notify::kKillFocus, 1385, 1545, &CTolerance2::ApplyToleranceEdit),
          M::ClickedRange(1597, 1601, &CTolerance2::OnDeltaESettingButton),
          M::ClickedRange(1627, 1627, &CTolerance2::OnDeltaESettingButton),
          M::ClickedRange(1630, 1630, &CTolerance2::OnDeltaESettingButton),
          M::ClickedRange(1634, 1635, &CTolerance2::OnDeltaESettingButton),
          M::ClickedRange(1602, 1629, &CTolerance2::OnChartChoice),
          M::Clicked(kStepBack, &CTolerance2::OnStepBack),
          M::Clicked(kStepForward, &CTolerance2::OnStepForward),
          M::Clicked(kDefaultProduct, &CTolerance2::OnDefaultProduct),
          M::Clicked(kDefaultMaterial, &CTolerance2::OnDefaultMaterial),
          M::ClickedRange(kViewButtonTri, kViewButtonLb, &CTolerance2::OnView),
          M::HScroll(&CTolerance2::OnHScroll),
          M::VScroll(&CTolerance2::OnVScroll),
          M::Mouse(ui::WM_LBUTTONDOWN, &CTolerance2::OnLButtonDown),
          M::Mouse(ui::WM_RBUTTONDOWN, &CTolerance2::OnRButtonDown),
          M::Mouse(ui::WM_LBUTTONUP, &CTolerance2::OnButtonUp),
          M::Mouse(ui::WM_RBUTTONUP, &CTolerance2::OnButtonUp),
          M::Mouse(ui::WM_MOUSEMOVE, &CTolerance2::OnMouseMove),
          M::Mouse(ui::WM_LBUTTONDBLCLK, &CTolerance2::OnLButtonDblClk),
          M::MouseWheel(&CTolerance2::OnMouseWheel),
          M::CopyData(&CTolerance2::OnCopyData),
          M::Message(graphs::kViewRedrawMessage, &CTolerance2::OnViewChanged),
          M::Destroy(&CTolerance2::OnDestroy),
      });
  return &map;
}

int RunExtendedToleranceEditor(core::ToleranceRecord& record, core::ToleranceExtension& texture,
                               ToleranceTarget target) {
  CTolerance2 dialog(record, texture, target);
  return dialog.DoModal();
}

}  // namespace gui::tolerance
