/*
 * Runs the modal chart dialog on state shared with the painters. Setup fills the item table from
 * the chosen source, handlers change the chart state and repaint, and painting leaves hit boxes in
 * the items. A click is matched against those boxes, copies the item into a free pop-up slot and
 * opens a detail window. Order matters at the start: the table is created before the scroll bars
 * are set, as that paints, and the items and focus figures are built before the view is centred.
 * The picked colorant's number goes back through MarkedColorant when the window is destroyed.
 */
#include "gui/colourtools/characteristics_dialog.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/settings_block.h"
#include "core/data/state/characteristic_state.h"
#include "core/data/state/database_set.h"
#include "core/data/state/master_picker.h"
#include "core/data/tables/colorant_tables.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/search_types.h"
#include "gui/colourtools/characteristic_detail.h"
#include "gui/colourtools/characteristic_views.h"
#include "gui/colourtools/open.h"
#include "gui/colourtools/tool_support.h"
#include "gui/graphs/flop_gradient.h"
#include "instruments/model_traits.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace gui::colourtools {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;
using ui::ControlKind;
using namespace charactor;

namespace {

// Built on the first call and kept for the rest of the program. The control list is a static of
// its own, filled before the template that takes it. Lamps are plain frames beside the buttons,
// which PaintLamps colours.
const ui::DialogTemplate& Template() {
  static const std::vector<ui::ControlTemplate> controls = [] {
    std::vector<ui::ControlTemplate> c = {
        {kChart, ControlKind::kFrame, "", 1, 1, 717, 406},
        {kXBar, ControlKind::kScrollBar, "", 1, 408, 717, 10},
        {kYBar, ControlKind::kScrollBar, "", 719, 1, 10, 406, ui::SBS_VERT},
    };
    // Lamps start at 734 and buttons at 746 with a width of 78, so this column ends at 824, inside
    // the dialog's 830 units.
    const int lx = 734, bx = 746, bw = 78;
    auto toggle = [&](int button, int lamp, const char* caption, int y) {
      c.push_back({lamp, ControlKind::kFrame, "", lx, y + 2, 9, 9});
      c.push_back({button, ControlKind::kButton, caption, bx, y, bw, 13, ui::WS_TABSTOP});
    };
    toggle(kTwoDimension, kViewLamps[0], "2 Dimension", 2);
    c.push_back({-1, ControlKind::kStatic, "Graph Type", bx, 17, bw, 9});
    c.push_back({kGraphType, ControlKind::kComboBox, "", bx, 27, bw, 90, ui::WS_TABSTOP | ui::WS_VSCROLL});
    toggle(kLadder, kViewLamps[1], "Ladder", 44);
    c.push_back({-1, ControlKind::kStatic, "Graph Type", bx, 59, bw, 9});
    c.push_back({kLadderAxis, ControlKind::kComboBox, "", bx, 69, bw, 60, ui::WS_TABSTOP | ui::WS_VSCROLL});
    toggle(kCompare, kViewLamps[2], "Compare", 86);
    c.push_back({kDeselect, ControlKind::kButton, "De-Selection", bx, 101, bw, 13, ui::WS_TABSTOP});
    c.push_back({-1, ControlKind::kStatic, "Magnificatoin", bx, 117, bw, 9});
    c.push_back({kZoomBar, ControlKind::kScrollBar, "", bx, 127, bw, 10});
    static const char* const kCategories[4] = {"Absorption", "Metallic", "Pearl", "Flop Cntrl."};
    // Rows are 14 units apart for buttons 13 high, so the four categories take 142 to 197 and the
    // next group starts at 198. A row added here means moving those below it.
    for (int i = 0; i < 4; ++i) toggle(kCategoryButtons[i], kCategoryLamps[i], kCategories[i], 142 + 14 * i);
    toggle(kVariantButtons[0], kVariantLamps[0], "White", 198);
    toggle(kVariantButtons[1], kVariantLamps[1], "Black", 212);
    toggle(kOutline, kOutlineLamp, "Outline", 226);
    toggle(kNameLabel, kNameLabelLamp, "Name Lavel", 240);
    static const char* const kHues[6] = {"R", "Y", "G", "B", "P", "N"};
    for (int i = 0; i < 6; ++i) toggle(kHueButtons[i], kHueLamps[i], kHues[i], 254 + 14 * i);
    static const char* const kBackgrounds[3] = {"Black", "Gray", "White"};
    // A lamp and its button take 32 units; the third pair ends at 734 + 64 + 8 + 24 = 830, the
    // dialog's full width.
    for (int i = 0; i < 3; ++i) {
      c.push_back({kBackgroundLamps[i], ControlKind::kFrame, "", lx + 32 * i, 342, 7, 9});
      c.push_back(
          {kBackgroundButtons[i], ControlKind::kButton, kBackgrounds[i], lx + 8 + 32 * i, 340, 24, 13, ui::WS_TABSTOP});
    }
    c.push_back({ui::IDOK, ControlKind::kDefButton, "OK", bx, 362, bw, 18, ui::WS_TABSTOP});
    c.push_back({ui::IDCANCEL, ControlKind::kButton, "Return", bx, 386, bw, 18, ui::WS_TABSTOP});
    return c;
  }();
  static const ui::DialogTemplate t{kCharacteristicsDialogId,
                                    "Charactor",
                                    830,
                                    420,
                                    "Meiryo UI",
                                    11,
                                    ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                    controls};
  return t;
}

// Geometry offset of the current instrument, added where the chart picks its hue filter and bar
// colours. The figures that place a bar do not use it.
int GeometryShift() { return instruments::CharacteristicGeometryShift(core::CurrentInstrumentModel); }

// One 2-D graph. K and V are the values across the full 3600 by 1500 plot at magnification 1, and
// the other numbers must agree with them: x_factor = 360000 / K, y_factor = 150000 / V and c = V /
// 150. For IV against SV, 90 and 500 give 4000, 300 and 3.33333. If they disagree, bars no longer
// stand where the axis numbers say.
struct GraphAxes {
  double K, V, c;
  const char* y_format;
  const char* x_title;
  const char* y_title;
  double x_factor, y_factor;
};
constexpr GraphAxes kGraphAxes[6] = {
    {360, 150, 1, "%5.1f", "HUE", "BRIGHTNESS", 1000, 1000}, {90, 500, 3.33333, "%5.1f", "SV", "IV", 4000, 300},
    {90, 2, 0.01333, "%5.2f", "SV", "FF", 4000, 75000},      {90, 15, 0.1, "%5.2f", "SV", "SG", 4000, 10000},
    {90, 15, 0.1, "%5.2f", "SV", "G", 4000, 10000},          {2, 500, 3.33333, "%5.1f", "FF", "IV", 180000, 300},
};

const GraphAxes& Axes() { return kGraphAxes[std::clamp(core::CharactorState.graph_type, 0, 5)]; }

std::unique_ptr<DetailPopup> OpenCharacteristicDetail(int item, ui::Window parent) {
  return std::make_unique<DetailInfoMrt>(item, parent);
}

}  // namespace

// Tests for data, then the toggles, then the hue. Only primary data has a category, variant and
// level to test, and one level per colorant passes. Below chroma 15 the sixth hue toggle alone
// decides, unlike on the ladder, where such colours can pass without it. From 15 up, one
// switched-on window is enough: hue 345 lies in both the first and the fifth.
bool CharacteristicChartShows(int index, const core::CharacteristicItem& item) {
  const core::CharactorModuleState& st = core::CharactorState;
  if (item.main.lab[0][0] == 0.0f) return false;
  if (st.source_mode == 0) {
    PrimaryItemPlace place;
    if (!PrimaryItemPlaceOf(index, place)) return false;
    if (st.category_on[place.category] == 0 || st.variant_on[place.variant] == 0) return false;
    if (place.level != PrimaryChartLevel(place.category)) return false;
  }
  const int g = 1 + GeometryShift();
  const float C = item.main.lab[g][3], h = item.main.lab[g][4];
  if (C < 15) return st.hue_on[5] != 0;
  const bool windows[5] = {(h >= 0 && h < 75) || (h >= 340 && h < 360), h >= 70 && h < 120, h >= 110 && h < 240,
                           h >= 220 && h < 300, h >= 280 && h < 350};
  for (int i = 0; i < 5; ++i)
    if (windows[i] && st.hue_on[i] != 0) return true;
  return false;
}

// Gives the bottom centre of the item's bar in logical plot units, or false when it falls outside.
// x and y may be written even then, so they count only on true.
bool CharacteristicChartPosition(const core::CharacteristicItem& item, int& x, int& y) {
  const core::CharactorModuleState& st = core::CharactorState;
  const GraphAxes& a = Axes();
  const float iv = item.main.xyzxy[1][1], sv = item.main.xyzxy[3][1];
  const float ff = (iv - sv) * 2.0f / (iv + sv);
  double u = 0, v = 0;
  switch (st.graph_type) {
    case 0:
      u = item.main.lab[1][4];
      v = item.main.lab[1][0];
      break;
    case 1:
      u = sv;
      v = iv;
      break;
    case 2:
      u = sv;
      v = ff;
      break;
    case 3:
      u = sv;
      v = item.main.sparkle;
      break;
    case 4:
      u = sv;
      v = item.main.graininess;
      break;
    default:
      u = ff;
      v = iv;
      break;
  }
  const double m = st.magnification;
  // X0 and Y0 are the values at the left and bottom edges of the plot. On the hue graph at
  // magnification 2 with scroll_x 900 of 3600, X0 = 900 * 360 / 3600 = 90, and hue 180 lands at
  // (180 - 90) * 1000 / 50 = 1800, the middle. scroll_y runs down from the top, hence the
  // subtraction in Y0.
  const double X0 = st.scroll_x * a.K / st.range_x;
  const double Y0 = (1.0 - static_cast<double>(st.scroll_y) / st.range_y - 1.0 / m) * a.V;
  const double X = (u - X0) * a.x_factor / (100.0 / m), Y = (v - Y0) * a.y_factor / (100.0 / m);
  // A flop factor of 0/0 (IV + SV = 0) lies nowhere.
  if (!std::isfinite(X) || !std::isfinite(Y) || std::abs(X) > 1e6 || std::abs(Y) > 1e6) return false;
  // The size test has to come before these casts, because converting a double too large for an int
  // is undefined.
  x = static_cast<int>(X);
  y = static_cast<int>(Y);
  // The margins of 80 and 50 units keep a bar that straddles the frame drawn and clickable.
  return x >= -80 && x <= 3680 && y >= -50 && y <= 1550;
}

// Draws the whole picture off screen and copies it to the chart in one step, so no half-drawn
// state shows. The hit boxes that OnLButtonDown searches are renewed on the way.
void PaintCharacteristicChart(ui::Window chart) {
  auto target = chart.GetDC();
  if (!target) return;
  core::CharacteristicItemTables& t = core::CharacteristicTable;
  const core::CharactorModuleState& st = core::CharactorState;
  for (core::CharacteristicItem& item : t.items) std::fill(std::begin(item.hit), std::end(item.hit), 0.0f);
  const gfx::Rect client = chart.GetClientRect();
  const int w = client.Width(), h = client.Height();
  if (w <= 0 || h <= 0) return;
  static constexpr gfx::Color kBackgrounds[3] = {gfx::RGB(0, 0, 0), gfx::RGB(80, 80, 80), gfx::RGB(255, 255, 255)};
  const gfx::Color background = kBackgrounds[std::clamp(st.background, 0, 2)];
  // The picture is kept between paints (user-interface thread only): a new one each time
  // costs the faults of its fresh pages.
  static gfx::Image buffer;
  if (buffer.IsNull() || buffer.Width() != w || buffer.Height() != h) buffer = gfx::Image::Create(w, h);
  {
    gfx::Canvas dc(buffer);
    dc.FillSolidRect(client, background);
    dc.SetMapMode(gfx::MM_ANISOTROPIC);
    dc.SetWindowExt(4000, 1700);
    dc.SetViewportExt(w, -h);
    // The origin sits 5 % in from the left and 96 % down, which leaves room for the axis numbers.
    // ox and oy repeat it for the hit boxes and must follow any change.
    dc.SetViewportOrg(static_cast<int>(0.05 * w), static_cast<int>(0.96 * h));
    dc.SelectClipRect(client);
    const float sx = static_cast<float>(w) / 4000.0f, sy = static_cast<float>(h) / 1700.0f;
    const float ox = 0.05f * static_cast<float>(w), oy = 0.96f * static_cast<float>(h);
    const GraphAxes& a = Axes();
    const double m = st.magnification;
    // The same edge values as in CharacteristicChartPosition; if the two differ, numbers and bars
    // drift apart.
    const double X0 = st.scroll_x * a.K / st.range_x;
    const double Y0 = (1.0 - static_cast<double>(st.scroll_y) / st.range_y - 1.0 / m) * a.V;
    auto font = [](int height) {
      return gfx::Font::Create(height, 0, 0, 0, gfx::FW_NORMAL, false, false, false, gfx::SHIFTJIS_CHARSET,
                               "MS Gothic");
    };
    dc.SelectFont(font(28));
    dc.SetBkMode(gfx::OPAQUE);
    dc.SetBkColor(background);
    dc.SetTextColor(gfx::RGB(130, 130, 130));
    dc.SelectPen({gfx::PS_SOLID, 1, st.background == 1 ? gfx::RGB(200, 200, 200) : gfx::RGB(80, 80, 80)});
    for (int i = 1; i <= 17; ++i) {
      dc.MoveTo(200 * i, 0);
      dc.LineTo(200 * i, 1500);
    }
    for (int i = 1; i <= 14; ++i) {
      dc.MoveTo(0, 100 * i);
      dc.LineTo(3600, 100 * i);
    }
    // A number stands at every 200 units, each K / 18 further at magnification 1, so 20 for hue.
    // The vertical numbers step by 10 * c, so 10 for brightness.
    for (int i = 0; i <= 18; ++i) dc.TextOut(200 * i - 40, -15, Format("%5.1f", X0 + i * (a.K / 360) * (20 / m)));
    for (int i = 0; i <= 15; ++i) dc.TextOut(-110, 100 * i + 12, Format(a.y_format, Y0 + i * a.c * (10 / m)));
    const gfx::Point frame[5] = {{0, 0}, {3600, 0}, {3600, 1500}, {0, 1500}, {0, 0}};
    dc.Polyline(frame);
    dc.SelectFont(font(40));
    dc.SetTextColor(st.background == 2 ? gfx::RGB(100, 100, 0) : gfx::RGB(250, 250, 150));
    dc.TextOut(0, 1550, a.y_title);
    dc.TextOut(3620, 30, a.x_title);
    dc.SetTextColor(gfx::RGB(150, 150, 150));
    dc.TextOut(3200, 1580, Format("Magnification:%4.1fX", m));

    dc.SelectFont(font(24));
    dc.SetBkMode(gfx::TRANSPARENT);
    dc.SetTextColor(gfx::RGB(200, 200, 200));
    const int s = GeometryShift();
    auto frame_at = [&](gfx::Color c, int width, int left, int right, int y1, int y2) {
      dc.SelectPen({gfx::PS_SOLID, width, c});
      const gfx::Point p[5] = {{left, y1}, {left, y2}, {right, y2}, {right, y1}, {left, y1}};
      dc.Polyline(p);
    };
    for (int j = 0; j < t.count && j < static_cast<int>(t.items.size()); ++j) {
      core::CharacteristicItem& item = t.items[j];
      if (!CharacteristicChartShows(j, item)) continue;
      int x = 0, y = 0;
      if (!CharacteristicChartPosition(item, x, y)) continue;
      // Left, right, top and bottom in pixels, the order OnLButtonDown reads. The bar reaches up
      // from y, so y + 48 gives the smaller pixel row.
      item.hit[0] = static_cast<float>(x - 25) * sx + ox;
      item.hit[1] = static_cast<float>(x + 25) * sx + ox;
      item.hit[2] = std::trunc(oy - static_cast<float>(y + 48) * sy);
      item.hit[3] = std::trunc(oy - static_cast<float>(y) * sy);
      const std::int32_t* colours[5];
      // Five successive geometries, moved on by the instrument's shift and held at index 9, the
      // last one.
      for (int k = 0; k < 5; ++k) colours[k] = item.main.rgb[std::min(k + s, 9)];
      graphs::PaintFlopGradientBarInto(buffer, dc, x, y, 25, colours);
      const int L = x - 25, R = x + 25, y1 = y + 1, y2 = y + 47;
      PrimaryItemPlace place;
      const bool primary = PrimaryItemPlaceOf(j, place);
      auto is = [&](const int* pair) { return primary && pair[0] == place.category && pair[1] == place.number; };
      // The frames nest outwards so that several marks on one bar stay visible: outline and
      // selection on its edge, then the focus, then compare and pick. Where two share a rectangle
      // the later wins: cyan covers the outline, and the green pick covers the grey compare mark.
      if (st.outline == 1) frame_at(gfx::RGB(30, 150, 30), 1, L, R, y1, y2);
      if (st.selected_item == j) frame_at(gfx::RGB(0, 255, 255), 1, L, R, y1, y2);
      if (is(st.focus)) frame_at(gfx::RGB(255, 255, 0), 3, L - 8, R + 5, y1 - 8, y2 + 5);
      for (int e = 0; e < 5; ++e) {
        const int pair[2] = {st.compare_category[e], st.compare_number[e]};
        if (pair[1] != -1 && is(pair)) frame_at(gfx::RGB(110, 110, 110), 3, L - 12, R + 9, y1 - 12, y2 + 9);
      }
      if (is(st.pick)) frame_at(gfx::RGB(0, 255, 0), 3, L - 12, R + 9, y1 - 12, y2 + 9);
      if (st.name_label == 1) dc.TextOut((L + R) / 2, (y1 + y2) / 2, item.name);
    }
    dc.Flush();
  }
  // The canvas on the picture has been closed by now. No mapping was set on the chart's own
  // context, so the copy is in plain pixels.
  target->BitBlt(0, 0, w, h, buffer, 0, 0, gfx::SRCCOPY);
}

// open_detail_ holds the function that makes a pop-up; OnLButtonDown calls it with the item and
// this window.
CharactorMrt::CharactorMrt(ui::Window parent) : Dialog(Template(), parent), open_detail_(OpenCharacteristicDetail) {}

// The open detail pop-ups close with the chart (their list is the dialog's): the next opening
// empties the pop-up slots and hands them to other colours, so one left open would pick or
// select a colour it does not show.
CharactorMrt::~CharactorMrt() { core::CharacteristicTable.Free(); }

// Resets most of the chart state, which outlives the dialog. source_mode stays as
// RunCharacteristicsDialog left it and name_label as the user left it.
bool CharactorMrt::OnInitDialog() {
  Dialog::OnInitDialog();
  core::CharactorModuleState& st = core::CharactorState;
  st.selected_item = -1;
  st.view_mode = 0;
  st.magnification = 1.0;
  st.graph_type = 0;
  st.ladder_axis = st.scroll_x = st.scroll_y = st.scroll_x_max = st.scroll_y_max = st.outline = 0;
  std::fill(std::begin(st.category_on), std::end(st.category_on), 0);
  std::fill(std::begin(st.variant_on), std::end(st.variant_on), 0);
  st.background = 0;
  // Must come before UpdateScrollBars, which already paints from this table.
  core::CharacteristicTable.Create(kCharacteristicPrimaryTable);
  // The scroll ranges equal the plot's 3600 by 1500 logical units.
  st.range_x = 3600;
  st.range_y = 1500;
  SetToolScrollBar(GetDlgItem<ui::ScrollBar>(kXBar), 3599, 5, 0, true);
  SetToolScrollBar(GetDlgItem<ui::ScrollBar>(kYBar), 1499, 5, 0, true);
  UpdateScrollBars();
  SetToolScrollBar(GetDlgItem<ui::ScrollBar>(kZoomBar), 99, 1, 0, true);
  UpdateScrollBars();
  auto types = GetDlgItem<ui::ComboBox>(kGraphType);
  for (const char* s : {"Brightness-Hue", "IV-SV", "FF-SV", "Sg-SV", "G -SV", "IV-FF"}) types.AddString(s);
  auto axes = GetDlgItem<ui::ComboBox>(kLadderAxis);
  for (const char* s : {"Hue", "Chroma", "Brightness"}) axes.AddString(s);
  st.compare_count = 0;
  std::fill(std::begin(st.compare_category), std::end(st.compare_category), -1);
  std::fill(std::begin(st.compare_number), std::end(st.compare_number), -1);
  std::fill(std::begin(st.compare_slot), std::end(st.compare_slot), -1);
  // OnLButtonDown takes a slot as free by its item number, so what an earlier opening left in the
  // slots has to go.
  for (core::DetailPopupSlot& slot : core::DetailPopupSlots) slot = core::DetailPopupSlot{};
  std::fill(std::begin(st.hue_on), std::end(st.hue_on), 1);
  st.background_dirty = 1;
  // The pick's number is the colorant the pickers and simulations mark.
  if (core::MarkedColorant == -1) st.pick[0] = -1;
  // Only the number comes from outside; the category is the one the state still holds from the
  // last pick. With no category there is no number either, so the two are never half set by this
  // step.
  st.pick[1] = st.pick[0] == -1 ? -1 : core::MarkedColorant;
  if (st.pick[0] != -1) {
    st.focus[0] = st.pick[0];
    st.focus[1] = st.pick[1];
  } else {
    st.focus[0] = st.focus[1] = -1;
  }
  // Chooses the first view. Without a focus all categories and both variants are on. An absorption
  // colorant starts on the brightness-hue graph at magnification 4, the others on IV-SV at 2, each
  // with only its own category and the white panels. CentreOnFocus relies on this pairing of
  // category and graph.
  switch (st.focus[0]) {
    case -1:
      std::fill(std::begin(st.category_on), std::end(st.category_on), 1);
      st.variant_on[0] = st.variant_on[1] = 1;
      break;
    case 0:
      st.category_on[0] = 1;
      st.variant_on[0] = 1;
      st.magnification = 4.0;
      break;
    case 1:
    case 2:
    case 3:
      st.category_on[st.focus[0]] = 1;
      st.variant_on[0] = 1;
      st.graph_type = 1;
      st.magnification = 2.0;
      break;
    default:
      break;
  }
  // Set after the switch, which may have changed the graph type.
  types.SetCurSel(st.graph_type);
  axes.SetCurSel(st.ladder_axis);
  // BuildPrimaryItems also works out the focus figures that CentreOnFocus reads, so the build has
  // to come first.
  switch (st.source_mode) {
    case 0:
      BuildPrimaryItems(st.focus[0], st.focus[1]);
      break;
    case 1:
      BuildDatabaseItems();
      break;
    case 2:
      BuildMeasuredItems();
      break;
    default:
      break;
  }
  // UpdateScrollBars sizes the pages for the new magnification and puts both positions in the
  // middle; CentreOnFocus then overrides the positions. In the other order the centring would be
  // lost.
  if (st.focus[0] != -1 && st.focus[1] != -1) {
    UpdateScrollBars();
    CentreOnFocus();
  }
  // CharacteristicChartShows tests the category and variant toggles for source 0 only, so for the
  // other two sources they are disabled.
  if (st.source_mode == 1 || st.source_mode == 2) {
    for (int i = 0; i < 4; ++i) {
      GetDlgItem(kCategoryButtons[i]).EnableWindow(false);
      GetDlgItem(kCategoryLamps[i]).EnableWindow(false);
    }
    for (int i = 0; i < 2; ++i) {
      GetDlgItem(kVariantButtons[i]).EnableWindow(false);
      GetDlgItem(kVariantLamps[i]).EnableWindow(false);
    }
  }
  return true;
}

// Fits the pages to the magnification, moves the view to the middle and repaints the view but not
// the lamps. Earlier scroll positions are lost, so a caller that wants its own must set it
// afterwards.
void CharactorMrt::UpdateScrollBars() {
  core::CharactorModuleState& st = core::CharactorState;
  const int RX = st.range_x, RY = st.range_y;
  const double m = st.magnification;
  st.scroll_x = st.scroll_y = 0;
  auto x_bar = GetDlgItem<ui::ScrollBar>(kXBar);
  if (st.view_mode == 0) {
    // At magnification 2 the page is 1801, the position 1800 - 900.5 cut to 899 and the limit
    // 1799. At 1 the page is 3601 and the limit -1, which OnHScroll raises to 0.
    const int page = static_cast<int>(RX / m) + 1;
    const int position = static_cast<int>(RX / 2.0 - page / 2.0);
    SetToolScrollBar(x_bar, RX - 1, page, position, true);
    st.scroll_x_max = RX - page;
    st.scroll_x = position;
  } else if (st.view_mode == 1) {
    // The ladder does not use scroll_x, so the page fills the bar and leaves nothing to scroll.
    SetToolScrollBar(x_bar, RX - 1, RX, 0, true);
    st.scroll_x_max = 0;
  }
  // At magnification 2: page 751, position 750 - 375 = 375 and limit 749.
  const int page = static_cast<int>(RY / m + 1);
  const int position = RY / 2 - page / 2;
  SetToolScrollBar(GetDlgItem<ui::ScrollBar>(kYBar), RY - 1, page, position, true);
  st.scroll_y_max = RY - page;
  st.scroll_y = position;
  // The zoom bar counts tenths above 1, so magnification 2.5 stands at 15. OnHScroll does the
  // reverse sum.
  SetToolScrollBar(GetDlgItem<ui::ScrollBar>(kZoomBar), 99, 1, static_cast<int>(m * 10) - 10, true);
  PaintView();
}

// Scrolls so that the focus colorant stands in the middle of the plot. The sums carry the scales
// of graph 0 for category 0 and of graph 1 for the others, so they fit only the graphs
// OnInitDialog chose. It does not paint.
void CharactorMrt::CentreOnFocus() {
  core::CharactorModuleState& st = core::CharactorState;
  const float M = static_cast<float>(100.0 / st.magnification);
  const double RX = st.range_x, RY = st.range_y;
  const auto& f = core::CharactorFocusValues;
  switch (st.focus[0]) {
    case 0:
      // Half the visible width, 1800 units, is worth 1800 * M / 1000 in hue. At magnification 4, M
      // is 25 and the half is 45, so hue 200 gives (200 - 45) * 3600 / 360 = 1550.
      st.scroll_x = static_cast<int>((f.lab[0][1][4] - 1800.0 * M / 1000) * RX / 360);
      // At magnification 4 the bottom edge stands at 0.75 * 150 = 112.5 when scroll_y is 0 and
      // falls as it grows. Half the visible height is 18.75, so lightness 60 gives (18.75 + 112.5
      // - 60) * 1500 / 150 = 712.
      st.scroll_y = static_cast<int>((750.0 * M / 1000 + (1 - M / 100.0) * 150 - f.lab[0][1][0]) * RY / 150);
      break;
    case 1:
    case 2:
    case 3:
      // The same on the IV-SV scale: at magnification 2, 450 * 50 / 1000 = 22.5 is half of the 45
      // SV units in view.
      st.scroll_x = static_cast<int>((f.xyz[0][3][1] - 450.0 * M / 1000) * RX / 90);
      st.scroll_y = static_cast<int>((2500.0 * M / 1000 + (1 - M / 100.0) * 500 - f.xyz[0][1][1]) * RY / 500);
      break;
    default:
      return;
  }
  // A focus near the edge of the range cannot be centred, so its position is clamped to what the
  // page allows, and bar and state get the same value.
  for (int id : {kXBar, kYBar}) {
    auto bar = GetDlgItem<ui::ScrollBar>(id);
    ui::ScrollInfo info;
    bar.GetScrollInfo(&info);
    int& word = id == kXBar ? st.scroll_x : st.scroll_y;
    word = std::clamp(word, 0, std::max(0, info.nMax - static_cast<int>(info.nPage)));
    bar.SetScrollPos(word, true);
  }
}

// The toggles are ordinary push buttons that show no state, so the lamps are the sign of what is
// on. A lamp whose context cannot be had is skipped.
void CharactorMrt::PaintLamps() {
  const core::CharactorModuleState& st = core::CharactorState;
  const gfx::Color yellow = gfx::RGB(255, 255, 0), green = gfx::RGB(50, 200, 50), off = gfx::RGB(0, 0, 0);
  auto lamp = [&](int id, bool on, gfx::Color colour) {
    ui::Window w = GetDlgItem(id);
    if (auto dc = w.GetDC()) dc->FillSolidRect(w.GetClientRect(), on ? colour : off);
  };
  for (int i = 0; i < 3; ++i) lamp(kViewLamps[i], st.view_mode == i, yellow);
  for (int i = 0; i < 4; ++i) lamp(kCategoryLamps[i], st.category_on[i] != 0, yellow);
  for (int i = 0; i < 2; ++i) lamp(kVariantLamps[i], st.variant_on[i] != 0, yellow);
  lamp(kOutlineLamp, st.outline != 0, yellow);
  lamp(kNameLabelLamp, st.name_label != 0, yellow);
  for (int i = 0; i < 6; ++i) lamp(kHueLamps[i], st.hue_on[i] != 0, yellow);
  for (int i = 0; i < 3; ++i) lamp(kBackgroundLamps[i], st.background == i, green);
}

void CharactorMrt::PaintView() {
  ui::Window chart = GetDlgItem(kChart);
  switch (core::CharactorState.view_mode) {
    case 0:
      PaintCharacteristicChart(chart);
      break;
    case 1:
      PaintCharacteristicLadder(chart);
      break;
    case 2:
      PaintCharacteristicCompareList(chart);
      break;
    default:
      break;
  }
}

void CharactorMrt::Repaint() {
  PaintLamps();
  PaintView();
}

// Nothing is drawn on this context, but it must exist: it marks the window as painted, and without
// it Windows would keep sending the paint message. The drawing goes to the child controls' own
// contexts.
void CharactorMrt::OnPaint() {
  ui::PaintDC dc(*this);
  Repaint();
}

// OnLButtonDown passes over a box of zeros, so nothing can be clicked until the next paint fills
// the boxes again.
void CharactorMrt::ClearHits() {
  for (core::CharacteristicItem& item : core::CharacteristicTable.items)
    std::fill(std::begin(item.hit), std::end(item.hit), 0.0f);
}

// Returning early when the view is already up keeps the zoom and the category choice. Otherwise
// UpdateScrollBars paints once with the old categories, and the closing Repaint shows the preset
// and refills the boxes just cleared.
void CharactorMrt::OnTwoDimension() {
  core::CharactorModuleState& st = core::CharactorState;
  if (st.view_mode == 0) return;
  st.view_mode = 0;
  st.magnification = 1.0;
  GetDlgItem<ui::ScrollBar>(kZoomBar).SetScrollPos(0, true);
  UpdateScrollBars();
  ClearHits();
  if (st.graph_type == 0) std::fill(std::begin(st.category_on), std::end(st.category_on), 1);
  // Graphs 1 to 4 start with only categories 1 and 2 on and graph 0 with all; graph 5 keeps the
  // toggles as they are.
  if (st.graph_type >= 1 && st.graph_type <= 4) {
    st.category_on[0] = 0;
    st.category_on[1] = st.category_on[2] = 1;
    st.category_on[3] = 0;
  }
  Repaint();
}

void CharactorMrt::OnLadder() {
  core::CharactorModuleState& st = core::CharactorState;
  if (st.view_mode == 1) return;
  st.view_mode = 1;
  // The other views fill the whole client, while the ladder by itself erases only its number
  // bands. The flag is set before UpdateScrollBars because that call already paints the ladder.
  st.background_dirty = 1;
  st.magnification = 1.0;
  GetDlgItem<ui::ScrollBar>(kZoomBar).SetScrollPos(0, true);
  UpdateScrollBars();
  ClearHits();
  Repaint();
}

// Magnification, scroll positions and hit boxes stay as they are: the compare list reads none of
// them, and OnLButtonDown deals with this view before it looks at boxes.
void CharactorMrt::OnCompare() {
  core::CharactorState.view_mode = 2;
  Repaint();
}

// The ladder has no graph type, so there the old selection is put back. In the compare view the
// choice is stored and shows at the next switch to the chart. A negative selection means none and
// must not reach the state.
void CharactorMrt::OnGraphType(int) {
  core::CharactorModuleState& st = core::CharactorState;
  auto combo = GetDlgItem<ui::ComboBox>(kGraphType);
  if (st.view_mode == 1) {
    combo.SetCurSel(st.graph_type);
    return;
  }
  if (combo.GetCurSel() < 0) return;
  st.graph_type = combo.GetCurSel();
  ClearHits();
  Repaint();
}

// The mirror image of OnGraphType: the 2-D view refuses the change, and the ladder and compare
// views accept it.
void CharactorMrt::OnLadderAxis(int) {
  core::CharactorModuleState& st = core::CharactorState;
  auto combo = GetDlgItem<ui::ComboBox>(kLadderAxis);
  if (st.view_mode == 0) {
    combo.SetCurSel(st.ladder_axis);
    return;
  }
  if (combo.GetCurSel() < 0) return;
  st.ladder_axis = combo.GetCurSel();
  ClearHits();
  Repaint();
}

// The exclusive or keeps a toggle at 0 or 1, which matters because the ladder tests for exactly 1
// while the chart tests for 0.
void CharactorMrt::OnCategory(int id) {
  for (int i = 0; i < 4; ++i)
    if (kCategoryButtons[i] == id) core::CharactorState.category_on[i] ^= 1;
  Repaint();
}

// These two toggles act on the 2-D chart only; the ladder does not read them.
void CharactorMrt::OnVariant(int id) {
  for (int i = 0; i < 2; ++i)
    if (kVariantButtons[i] == id) core::CharactorState.variant_on[i] ^= 1;
  Repaint();
}

void CharactorMrt::OnOutline() {
  core::CharactorState.outline ^= 1;
  Repaint();
}

void CharactorMrt::OnNameLabel() {
  core::CharactorState.name_label ^= 1;
  Repaint();
}

// The first five toggles filter both the chart and the ladder. The sixth works on the chart alone,
// for colours below chroma 15.
void CharactorMrt::OnHue(int id) {
  for (int i = 0; i < 6; ++i)
    if (kHueButtons[i] == id) core::CharactorState.hue_on[i] ^= 1;
  Repaint();
}

// A click on the current colour does nothing. A new one marks the background dirty, since the
// ladder would otherwise leave the old colour around its bands.
void CharactorMrt::OnBackground(int id) {
  core::CharactorModuleState& st = core::CharactorState;
  for (int i = 0; i < 3; ++i)
    if (kBackgroundButtons[i] == id) {
      if (st.background == i) return;
      st.background = i;
      st.background_dirty = 1;
      Repaint();
    }
}

// Empties the compare list and the pick once the user agrees. Unless a new pick follows, closing
// the chart then writes -1 to MarkedColorant, and the next opening has no focus.
void CharactorMrt::OnDeselect() {
  if (MessageBox("Are you sure? (Y/N)", "", platform::prompt::MB_YESNO) != platform::prompt::IDYES) return;
  core::CharactorModuleState& st = core::CharactorState;
  st.compare_count = 0;
  std::fill(std::begin(st.compare_category), std::end(st.compare_category), -1);
  std::fill(std::begin(st.compare_number), std::end(st.compare_number), -1);
  std::fill(std::begin(st.compare_slot), std::end(st.compare_slot), -1);
  st.pick[0] = st.pick[1] = -1;
  // The pop-ups close with the list: the next ones reuse the shared slots they draw from, so
  // one left open would pick or select a colour it no longer shows.
  popups_.Clear();
  Repaint();
}

// Serves two bars, told apart by their ids. The end-of-scroll message is skipped, as the steps
// before it have already been handled.
void CharactorMrt::OnHScroll(int code, int pos, ui::ScrollBar bar) {
  core::CharactorModuleState& st = core::CharactorState;
  if (code == ui::SB_ENDSCROLL) return;
  const int id = bar.GetDlgCtrlID();
  if (id == kXBar) {
    // At magnification 1 the page is one past the range, so the largest position is below 0.
    const int last = std::max(0, st.scroll_x_max);
    st.scroll_x = std::clamp(StepToolScroll(bar.GetScrollPos(), code, pos, 5, last), 0, last);
    bar.SetScrollPos(st.scroll_x, true);
    PaintView();
  } else if (id == kZoomBar) {
    // Positions 0 to 100 stand for magnifications 1.0 to 11.0: 15 gives (15 + 10) / 10 = 2.5.
    // UpdateScrollBars then moves the view back to the middle and paints it.
    const int position = std::clamp(StepToolScroll(bar.GetScrollPos(), code, pos, 1, 100), 0, 100);
    bar.SetScrollPos(position, true);
    st.magnification = (position + 10) / 10.0;
    UpdateScrollBars();
  }
}

// One bar moves both the chart and the ladder, since both read scroll_y. At magnification 1 the
// limit is -1 and is raised to 0, so the view stays put.
void CharactorMrt::OnVScroll(int code, int pos, ui::ScrollBar bar) {
  core::CharactorModuleState& st = core::CharactorState;
  if (code == ui::SB_ENDSCROLL || bar.GetDlgCtrlID() != kYBar) return;
  const int last = std::max(0, st.scroll_y_max);
  st.scroll_y = std::clamp(StepToolScroll(bar.GetScrollPos(), code, pos, 5, last), 0, last);
  bar.SetScrollPos(st.scroll_y, true);
  PaintView();
}

// Hands on only the number; the category stays in the chart state, where OnInitDialog finds it.
// Without a pick this is -1, which it reads as no marked colorant.
void CharactorMrt::OnDestroy() { core::MarkedColorant = core::CharactorState.pick[1]; }

// Copies the item's name, spectra and figures into the slot for its pop-up and the compare list.
// Storing the item number is what takes the slot. item must be a valid index of the table, as the
// loop in OnLButtonDown ensures.
void CharactorMrt::FillSlot(core::DetailPopupSlot& slot, int item) {
  const core::CharactorModuleState& st = core::CharactorState;
  const core::CharacteristicItem& it = core::CharacteristicTable.items[item];
  std::memcpy(slot.name, it.name, sizeof slot.name);
  slot.item = item;
  // A source the chart has no reading for leaves the slot's colour as it was.
  if (st.source_mode < 0 || st.source_mode > 2) return;

  // Defaults for hits and measured records, where the compare list reads number as an item index.
  // Source 0 replaces both below.
  slot.category = 0;
  slot.number = item;
  // A slot freed by a cancelled pop-up still holds that item's spectra: an item whose spectra
  // cannot be read shows none rather than another item's flake images.
  slot.spectra_a = slot.spectra_b = core::AngleSpectra{};
  if (st.source_mode == 0) {
    PrimaryItemPlace place;
    PrimaryItemPlaceOf(item, place);
    slot.category = place.category;
    slot.number = place.number;
    // The two panels to show per category: 0 and 1 pair two levels over white (1 with 4, 2 with
    // 4), while 2 and 3 show level 1 over white and over black.
    static constexpr int kLevelA[4] = {1, 2, 1, 1};
    static constexpr int kLevelB[4] = {4, 4, 1, 1};
    static constexpr int kVariantB[4] = {0, 0, 1, 1};
    if (const auto* a = PrimaryPanelSpectra(place.category, place.number, kLevelA[place.category], 0))
      slot.spectra_a = *a;
    if (const auto* b =
            PrimaryPanelSpectra(place.category, place.number, kLevelB[place.category], kVariantB[place.category]))
      slot.spectra_b = *b;
  } else if (st.source_mode == 1) {
    // A negative hit marks an item without an entry; its spectra stay empty.
    const int hit = core::CharacteristicTable.source[item];
    const auto& hits = database::DBHitTable;
    if (hit >= 0) {
      // The hit is read from its own set; the set the user works in stays selected.
      const std::int16_t selector = core::DBSetSelector;
      core::DBSetSelector = hits.set_code[hit];
      if (database::AccessDatabaseRecord(database::kDbRead, database::kPartAll, hits.entry[hit], hits.step[hit]) == 0) {
        database::LoadedRecords r;
        database::UnpackLoadedRecords(r);
        WidenSpectra(r.header.targetSpectra, slot.spectra_a);
        WidenSpectra(r.step.trialSpectra, slot.spectra_b);
      }
      // Outside the test of the read, so a failed read also gives the user's set back.
      core::DBSetSelector = selector;
    }
  } else if (st.source_mode == 2) {
    // Each item remembers the record it came from.
    const int record = core::CharacteristicTable.source[item];
    if (record >= 0 && core::AccessMeasureDataFile(core::kMeasureDataRead, record) == 0) {
      core::measure_codec::MeasureFormulationSummary r;
      core::measure_codec::Unpack(core::MeasureDataRecordBuffer, r);
      WidenSpectra(r.target, slot.spectra_a);
      WidenSpectra(r.trial, slot.spectra_b);
    }
  }
  // Highlight figures come from geometry 1 and shade figures from geometry 4, while SV is Y at
  // geometry 3.
  slot.lightness_highlight = it.main.lab[1][0];
  slot.chroma_highlight = it.main.lab[1][3];
  slot.hue_highlight = it.main.lab[1][4];
  slot.lightness_shade = it.main.lab[4][0];
  slot.chroma_shade = it.main.lab[4][3];
  slot.hue_shade = it.main.lab[4][4];
  slot.iv = it.main.xyzxy[1][1];
  slot.sv = it.main.xyzxy[3][1];
  slot.sg = it.main.sparkle;
  slot.g = it.main.graininess;
}

// In the compare view a click picks a column; in the others it opens the detail window of the item
// under it.
void CharactorMrt::OnLButtonDown(unsigned flags, ui::Point pt) {
  core::CharactorModuleState& st = core::CharactorState;
  const ui::Rect chart = GetDlgItem(kChart).GetClientRect();
  const int x = pt.x, y = pt.y;
  if (x < 0 || y < 0 || x > chart.right || y > chart.bottom) return;
  if (st.view_mode == 2) {
    // The buttons where the list drew them, whatever the chart's size.
    const int c = CompareButtonAt({chart.Width(), chart.Height()}, x, y);
    if (c < 0) return;
    // A free column holds -1 in both places, so a click there clears the pick.
    st.pick[0] = st.compare_category[c];
    st.pick[1] = st.compare_number[c];
    Repaint();
    return;
  }
  const core::CharacteristicItemTables& t = core::CharacteristicTable;
  int candidate = -1;
  // The loop runs to the end on purpose of order: where bars overlap, the later item was painted
  // on top, so the last match is the one the user sees. A right or bottom edge of 0 means the item
  // was not drawn.
  for (int i = 0; i < t.count && i < static_cast<int>(t.items.size()); ++i) {
    const float* r = t.items[i].hit;
    if (r[1] != 0 && r[3] != 0 && r[0] <= x && x <= r[1] && r[2] <= y && y <= r[3]) candidate = i;
  }
  if (candidate >= 0) {
    if (IsItemPoppedUp(candidate)) {
      MessageBox("The detail dialog has ALREADY been popuped!", "",
                 platform::prompt::MB_OK | platform::prompt::MB_ICONINFORMATION | platform::prompt::MB_TOPMOST);
      return;
    }
    st.selected_item = candidate;
    core::DetailPopupSlot* slot = nullptr;
    // A slot is free while its item is -1; the first free one is taken.
    for (core::DetailPopupSlot& s : core::DetailPopupSlots)
      if (s.item == -1) {
        slot = &s;
        break;
      }
    if (!slot) {
      MessageBox("Total Pop Up number is more than 20.", "", platform::prompt::MB_OK);
      return;
    }
    // The slot is filled before the pop-up is made, because pop-ups draw from it. The repaint in
    // between shows the cyan selection frame before the window opens, and popups_ then owns the
    // window.
    FillSlot(*slot, candidate);
    Repaint();
    if (auto popup = open_detail_(candidate, *this)) popups_.Add(std::move(popup));
  }
  Dialog::OnLButtonDown(flags, pt);
}

const ui::MessageMap* CharactorMrt::GetMessageMap() const {
  using M = ui::MessageMapOf<CharactorMrt>;
  // Built once and shared, with Dialog's own map behind it. A range takes the ids from its first
  // to its last, so the buttons between must have ids in that span; the handlers compare ids and
  // ignore one they do not know.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CharactorMrt::OnPaint),
          M::HScroll(&CharactorMrt::OnHScroll),
          M::VScroll(&CharactorMrt::OnVScroll),
          M::Clicked(kTwoDimension, &CharactorMrt::OnTwoDimension),
          M::Clicked(kLadder, &CharactorMrt::OnLadder),
          M::Clicked(kCompare, &CharactorMrt::OnCompare),
          M::Clicked(kDeselect, &CharactorMrt::OnDeselect),
          M::Clicked(kOutline, &CharactorMrt::OnOutline),
          M::Clicked(kNameLabel, &CharactorMrt::OnNameLabel),
          M::ClickedRange(kCategoryButtons[0], kCategoryButtons[0], &CharactorMrt::OnCategory),
          M::ClickedRange(kCategoryButtons[1], kCategoryButtons[3], &CharactorMrt::OnCategory),
          M::ClickedRange(kVariantButtons[0], kVariantButtons[1], &CharactorMrt::OnVariant),
          M::ClickedRange(kHueButtons[0], kHueButtons[4], &CharactorMrt::OnHue),
          M::ClickedRange(kHueButtons[5], kHueButtons[5], &CharactorMrt::OnHue),
          M::ClickedRange(kBackgroundButtons[0], kBackgroundButtons[2], &CharactorMrt::OnBackground),
          M::CommandRange(ui::Notify::kSelChange, kGraphType, kGraphType, &CharactorMrt::OnGraphType),
          M::CommandRange(ui::Notify::kSelChange, kLadderAxis, kLadderAxis, &CharactorMrt::OnLadderAxis),
          M::Mouse(ui::WM_LBUTTONDOWN, &CharactorMrt::OnLButtonDown),
          M::Destroy(&CharactorMrt::OnDestroy),
      });
  return &map;
}

int RunCharacteristicsDialog(int source) {
  // A negative source keeps the one used last.
  if (source >= 0) core::CharactorState.source_mode = source;
  CharactorMrt dlg;
  return dlg.DoModal();
}

}  // namespace gui::colourtools
