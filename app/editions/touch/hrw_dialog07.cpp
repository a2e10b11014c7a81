/*
 * Runs the touch edition's configuration page: it loads the stored settings into a working copy,
 * lets lists, edits and drawn areas change that copy, and writes it back when the save area is
 * pressed. Lists hold row numbers, and small table functions translate these to and from paint
 * types, instruments, scales and languages, so the row order of texts and tables has to agree.
 * Some choices skip the working copy: language, colorant prices, default quantities and first-step
 * codes reach the shared core state as soon as they are accepted. Clicks on the picture become
 * commands through the hit table and arrive in the message map beside the controls' notifications.
 * Painting goes in a fixed order, with the picture first, then the captions, then the price list.
 */
#include "app/editions/touch/hrw_dialog07.h"

#include <array>
#include <cstdio>
#include <cstring>
#include <optional>
#include <utility>

#include "core/data/records/cost_files.h"
#include "core/data/settings_block.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/touch_state.h"
#include "engine/recipe/batch_amounts.h"
#include "gui/graphs/touch_dev_price_list.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/process/process.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace app::touch {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace prompt = platform::prompt;
using platform::text::Format;

namespace {

// The commands the page's areas press.
enum Area7 { kManual = 3951, kPageBack, kPageForward, kPriceRow, kSave, kConnection, kWorker };

// The connection switches with the second generation's pictures only.
bool SecondGeneration() { return core::TouchGeneration == 1; }

// Two areas beside the manual's take the click and do nothing.
constexpr std::array<gui::ClickArea, 9> kHits = {{{{431, 422, 712, 464}, kManual},
                                                  {{461, 422, 762, 466}, 0},
                                                  {{461, 471, 762, 515}, 0},
                                                  {{992, 526, 1006, 543}, kPageBack},
                                                  {{1076, 526, 1093, 543}, kPageForward},
                                                  {{863, 77, 883, 517}, kPriceRow},
                                                  {{663, 551, 811, 598}, kSave},
                                                  {{356, 260, 434, 287}, kConnection, &SecondGeneration},
                                                  {{534, 536, 640, 563}, kWorker}}};

// Dialog units of the template to page pixels.
constexpr int X(int du) { return du * 2; }
// Multiplying before dividing keeps the half pixel from being lost too early: Y(35) is 175 / 2 =
// 87, while 35 / 2 * 5 would give 85. The result is cut off, not rounded.
constexpr int Y(int du) { return du * 5 / 2; }
constexpr std::uint32_t kList = ui::WS_VISIBLE | ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL | ui::WS_TABSTOP;
constexpr std::uint32_t kEditStyle = ui::WS_VISIBLE | ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL;
// The height 240 is given in pixels and does not pass through Y: for a drop-down list it covers
// the opened list as well, not just the closed box.
ui::ControlTemplate Combo(int id, int x, int y, int w, std::uint32_t flags = 0) {
  return {id, ui::ControlKind::kComboBox, "", X(x), Y(y), X(w), 240, kList, 0, flags};
}
ui::ControlTemplate EditAt(int id, int x, int y, int w, std::uint32_t extra = 0) {
  return {id, ui::ControlKind::kEdit, "", X(x), Y(y), X(w), Y(9), kEditStyle | extra};
}

// The number of entries is part of the type, so it has to change with the list: one entry too many
// does not compile, and one too few leaves an empty control at the end. The colorimeter's port
// list is created hidden, yet it is filled and read like the visible ones.
const std::array<ui::ControlTemplate, 25> kControls = {{
    CanvasControl(),
    Combo(screen7::kArea, 104, 35, 70),
    Combo(screen7::kLanguage, 104, 58, 70),
    Combo(screen7::kPaintType, 104, 81, 70),
    Combo(screen7::kColorimeter, 104, 103, 70),
    Combo(screen7::kColorimeterPort, 177, 81, 37, ui::kHidden),
    Combo(screen7::kScale, 104, 126, 70),
    Combo(screen7::kScalePort, 177, 126, 37),
    Combo(screen7::kCostDisplay, 104, 148, 70),
    Combo(screen7::kMatchingCount, 104, 170, 70),
    Combo(screen7::kUpdateMessage, 104, 193, 70),
    Combo(screen7::kPreparation, 266, 35, 71),
    Combo(screen7::kSearchFirst, 266, 58, 85),
    Combo(screen7::kSearchSecond, 266, 70, 85),
    Combo(screen7::kSearchRange, 266, 82, 85),
    Combo(screen7::kWeighingSimulation, 104, 216, 71),
    EditAt(screen7::kDefaultBase, 266, 127, 49),
    EditAt(screen7::kDefaultTop, 348, 127, 49),
    EditAt(screen7::kPrice, 439, 224, 36, ui::ES_RIGHT),
    Combo(screen7::kFirstStepBase, 266, 148, 55),
    Combo(screen7::kFirstStepTop, 348, 148, 55),
    Combo(screen7::kMaxWorks, 266, 170, 70),
    Combo(screen7::kAutoAddOn, 266, 193, 70),
    // The colorimeter's network address as "a.b.c.d", as tall as the address control it stands for.
    {screen7::kAddress, ui::ControlKind::kEdit, "", X(226), Y(103), X(88), Y(12), kEditStyle},
    {screen7::kIndicator, ui::ControlKind::kStatic, "", X(177), Y(103), X(13), Y(12), ui::WS_VISIBLE},
}};
const ui::DialogTemplate kTemplate{
    kScreen7DialogId, "",  kScreenWidth, kScreenHeight - kPageTop, "メイリオ", 10, ui::WS_CHILD | ui::DS_CONTROL,
    kControls,        true};

// One paint line under two names: the bare one identifies it to other programs and stays the same
// in all languages, the other is what the list shows. The position in the table is the paint type
// number, so reordering the rows would renumber the stored choices.
struct PaintLine {
  std::string_view bare;
  Text3 name;
};
// The bare names are the last components of the paint lines' data folders.
constexpr PaintLine kPaintLines[core::kPaintLines] = {{"TL_HRW_DATA", {"KST SOLVENT", "KST 溶剤", "KST DUNG MOI"}},
                                                      {"TL_HRW_DATA1", {"ORL SOLVENT", "ORL 溶剤", "ORL DUNG MOI"}},
                                                      {"TL_HRW_DATA2", {"ORX SOLVENT", "ORX 溶剤", "ORX DUNG MOI"}},
                                                      {"TL_HRW_DATA3", {"WB WATER", "WB 水性", "WB GOC NUOC"}},
                                                      {"TL_HRW_DATA4", {"PLV", "PLV", "PLV"}},
                                                      {"TL_HRW_DATA5", {"SLT", "SLT", "SLT"}},
                                                      {"TL_HRW_DATA6", {"AQW WATER", "AQW 水性", "AQW GOC NUOC"}},
                                                      {"TL_HRW_DATA7", {"MRL", "MRL", "MRL"}},
                                                      {"TL_HRW_DATA8", {"NVR", "NVR", "NVR"}}};
// Shown in place of the table's name for paint type 3 when its variant is 1; both variants share
// one table row and one bare name.
constexpr Text3 kWaterVariant{"WB WATER R", "WB 水性 R", "WB GOC NUOC R"};

// Row texts shared by several lists. In the cost, matching and simulation lists "Existence" is row
// 0 and "Nonexistence" row 1, but in the scale list "Nonexistence" is row 0, so the stored number
// cannot be read the same way everywhere.
constexpr Text3 kExistence{"Existence", "あり", "Su ton tai"};
constexpr Text3 kNonexistence{"Nonexistence", "なし", "Khong ton tai"};

const gfx::Color kCaptionGrey = gfx::RGB(55, 55, 55);
const gfx::Color kLight = gfx::RGB(220, 220, 220);

// Prices in yen have no decimals.
constexpr core::LocalText kPriceFormat{"%6.1f", "%6.0f"};
// Stands in the price edit when the selected position has no entry; it follows the decimals of the
// price format above.
constexpr core::LocalText kNoPrice{"0.0", "0"};
// The argument the price-list program takes for its language.
constexpr core::LocalChoice<int> kPriceListLanguage{1, 0, 2};

// The format needs a terminated string, which the literals above provide. A price of 1234 becomes
// "1234.0" with the one-decimal format and "  1234" with the yen format, both six characters wide.
std::string PriceText(float price) { return Format(kPriceFormat.Current().data(), static_cast<double>(price)); }

}  // namespace

// A number outside the table gives an empty name instead of reading past the array, so callers may
// pass an unchecked paint type.
std::string_view PaintLineBareName(int p) { return p >= 0 && p < core::kPaintLines ? kPaintLines[p].bare : ""; }

std::string PaintLineDisplayName(int p, int variant) { return PaintLineDisplayName(p, variant, core::CurrentLanguage); }

// The variant matters for paint type 3 alone; for other numbers it is ignored, so a leftover
// variant does not change their name. A number outside the table gives an empty text.
std::string PaintLineDisplayName(int p, int variant, int language) {
  if (p < 0 || p >= core::kPaintLines) return {};
  return std::string(p == 3 && variant == 1 ? kWaterVariant.For(language) : kPaintLines[p].name.For(language));
}

// The inverse of RowToPaintType, and the two have to be changed together. In area 3, paint type 5
// gives row 1, and row 1 there gives 5 again. The same number can have different rows: paint type
// 5 is row 1 in areas 1, 2 and 3, but paint type 4 is row 0 in areas 1 and 3 and has none in area
// 2. The variant is looked at in area 0 only.
int PaintTypeToRow(int area, int p, int variant) {
  switch (area) {
    case 0:
      // Rows 3 to 6 belong to numbers 3, 7 and 8: another area's number (4 to 6) has no row
      // here, and falls back to the area's default rather than sit on a row that names
      // another paint line.
      if (p == 3) return variant == 0 ? 3 : variant == 1 ? 4 : -1;
      if (p == 7) return 5;
      if (p == 8) return 6;
      return p >= 0 && p <= 2 ? p : -1;
    case 1:
      return p >= 4 && p <= 6 ? p - 4 : -1;
    case 2:
      return p == 2 ? 0 : p == 5 ? 1 : -1;
    case 3:
      return p == 4 ? 0 : p == 5 ? 1 : p == 3 ? 2 : -1;
    default:
      return -1;
  }
}

// The variant is written on all paths, -1 included, so a caller that must keep its old variant on
// failure has to pass a local. In area 0, rows 3 and 4 both give paint type 3 and differ by
// variant 0 and 1, after which rows 5 and 6 jump to 7 and 8.
int RowToPaintType(int area, int row, int& variant) {
  // A row past the area's list has no paint type (-1): the list is filled up to that row, and
  // a selection outside it falls back to the area's default.
  variant = 0;
  switch (area) {
    case 0:
      if (row == 4) variant = 1;
      if (row == 3 || row == 4) return 3;
      if (row == 5) return 7;
      if (row == 6) return 8;
      return row >= 0 && row <= 2 ? row : -1;
    case 1:
      return row >= 0 && row <= 2 ? row + 4 : -1;
    case 2:
      return row == 0 ? 2 : row == 1 ? 5 : -1;
    case 3:
      return row == 0 ? 4 : row == 1 ? 5 : row == 2 ? 3 : -1;
    default:
      return -1;
  }
}

// Row and paint type are stored side by side and have to agree with RowToPaintType: area 1 answers
// row 2, which that function turns into 2 + 4 = 6. An unknown area gets row 0 and paint type 0.
AreaDefault DefaultPaintTypeRow(int area) {
  switch (area) {
    case 1:
      return {2, 6};
    case 2:
      return {0, 2};
    case 3:
      return {2, 3};
    default:
      return {0, 0};
  }
}

// The layout is the touch generation, and the row order has to match the colorimeter names in
// FillChoiceLists. A row means different things in the two layouts: model 12 is row 1 in layout 0
// but row 0 in layout 1. Anything outside the table gives model -1, which the save takes as "leave
// the stored model alone".
InstrumentRow InstrumentOfRow(int layout, int row) {
  static constexpr InstrumentRow kRows[2][3] = {{{19, 0}, {12, 3}, {33, 0}}, {{12, 3}, {33, 0}, {41, 3}}};
  if (layout < 0 || layout > 1 || row < 0 || row > 2) return {-1, -1};
  return kRows[layout][row];
}

int RowOfInstrument(int layout, int model) {
  for (int r = 0; r < 3; ++r)
    if (InstrumentOfRow(layout, r).model == model) return r;
  return -1;
}

// Row 0 is "no scale" with model 0, and the others follow the order of the list's texts rather
// than of the numbers: row 1 is 103, row 4 is 101. A row outside the list gives -1.
int ScaleModelOfRow(int row) {
  static constexpr int kModels[5] = {0, 103, 102, 100, 101};
  return row >= 0 && row < 5 ? kModels[row] : -1;
}

// The search starts at row 1 because row 0 means that no scale is connected. A connected scale
// whose model is not listed also ends on row 0, so the next save stores it as not connected with
// model 0.
int RowOfScale(int present, int model) {
  if (present == 0) return 0;
  for (int r = 1; r < 5; ++r)
    if (ScaleModelOfRow(r) == model) return r;
  return 0;
}

namespace {
// The languages of the list's rows, in its order ("日本語", "ENGLISH", "VIETNAM").
constexpr int kRowLanguages[3] = {core::kLanguageJapanese, core::kLanguageEnglish, core::kLanguageVietnamese};
}  // namespace

// A row outside the list is English; a language outside it shows the first row.
int LanguageOfRow(int row) { return row >= 0 && row < 3 ? kRowLanguages[row] : core::kLanguageEnglish; }
int RowOfLanguage(int code) {
  for (int row = 0; row < 3; ++row)
    if (kRowLanguages[row] == code) return row;
  return 0;
}

HRWDialog07::HRWDialog07(ui::Window parent) : TouchPage(kTemplate, parent, kHits) {}

// The working copy has to be complete before FillChoiceLists, which takes the selected rows from
// it, and the price list has to exist before ShowPrice. The opening values of language, area and
// paint type are kept apart so that the save can pass both the old and the new choice.
bool HRWDialog07::OnInitDialog() {
  TouchPage::OnInitDialog();
  LoadScreen("CONFIG");
  core::SettingsRecord& b = core::SettingsBlock;
  const int layout = core::TouchGeneration;
  // Choosing a language changes core::CurrentLanguage at once, so by the time of the save only
  // this copy still tells what the page opened with.
  w_.language_row = opening_language_row_ = RowOfLanguage(core::CurrentLanguage);
  w_.paint_type = opening_paint_type_ = core::PaintType;
  w_.area = opening_area_ = core::Area;
  w_.variant = core::PaintTypeVariant;
  w_.instrument_row = RowOfInstrument(layout, b.InstrumentModelSetting);
  if (w_.instrument_row < 0) {
    // A colorimeter the layout does not list becomes its third one.
    b.InstrumentModelSetting = static_cast<std::int16_t>(InstrumentOfRow(layout, 2).model);
    w_.instrument_row = 2;
  }
  w_.instrument_port = b.InstrumentPortSetting;
  w_.connection = b.InstrumentLinkSetting;
  w_.scale_row = RowOfScale(b.ScaleConnectedSetting, b.ScaleModelSetting);
  w_.scale_port = b.ScalePortSetting;
  // The slot numbers are a contract with SaveConfiguration: WorkScreenChoices holds cost, matching
  // and update message in 0 to 2 and the three search choices in 3 to 5. A slot changed here has
  // to change there too.
  w_.cost = b.WorkScreenChoices[0];
  w_.matching = b.WorkScreenChoices[1];
  w_.update_message = b.WorkScreenChoices[2];
  for (int k = 0; k < 3; ++k) w_.search[k] = b.WorkScreenChoices[3 + k];
  w_.preparation = b.CorrectionMixSetting;
  w_.simulation = b.IndicatorSetting;
  w_.default_base = b.DefaultQuantity;
  w_.default_top = b.SecondDefaultQuantity;
  // Slots 0 and 1 of the byte array go through the working copy; slots 3 and 4 hold the first-step
  // codes, which the page reads and writes directly in the settings block.
  w_.auto_add_on = b.WorkScreenBytes[0];
  w_.max_works = b.WorkScreenBytes[1];
  FillChoiceLists();
  prices_ = core::BuildPriceList();
  page_ = selected_ = 0;
  ShowPrice();
  SetDlgItemText(screen7::kDefaultBase, Format("%6.1f", static_cast<double>(w_.default_base)));
  SetDlgItemText(screen7::kDefaultTop, Format("%6.1f", static_cast<double>(w_.default_top)));
  // Prices can be typed in the first generation only. In the other one the edit still exists and
  // ShowPrice still fills it, but it stays hidden.
  if (auto price = GetDlgItem<ui::Edit>(screen7::kPrice)) price.ShowWindow(layout == 0 ? ui::SW_SHOW : ui::SW_HIDE);
  ShowAddress();
  return true;
}

// Decides for both the indicator's background and the captions, so the two cannot disagree about
// whether a connection state is shown. Row 0 and a missing row (-1) have none.
bool HRWDialog07::ShowsConnectionPatch() const {
  return (w_.instrument_row == 1 || w_.instrument_row == 2) && core::TouchGeneration == 1;
}

// The base class answers first, and its brush is kept for all controls but the indicator. Text
// background and brush get the same colour, since a difference would show as a box behind the
// text. The colours repeat those PaintLabels fills in: yellow for connection 1, black otherwise,
// grey when there is no state to show.
gfx::Brush HRWDialog07::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  gfx::Brush brush = Dialog::OnCtlColor(dc, wnd, ctl_color);
  if (ctl_color != ui::CTLCOLOR_STATIC || wnd.GetDlgCtrlID() != screen7::kIndicator) return brush;
  const gfx::Color patch = !ShowsConnectionPatch() ? gfx::RGB(191, 191, 191)
                           : w_.connection == 1    ? gfx::RGB(255, 255, 0)
                                                   : gfx::RGB(0, 0, 0);
  dc.SetBkColor(patch);
  return gfx::Brush::Solid(patch);
}

// Visibility depends on the colorimeter, while enabling depends on the connection: a wired
// instrument shows its address but does not let it be edited. It has to run after a change of
// either value.
void HRWDialog07::ShowAddress() {
  const bool shown = core::TouchGeneration == 1 && w_.instrument_row != 0;
  for (int id : {screen7::kIndicator, screen7::kAddress}) {
    ui::Window control = GetDlgItem(id);
    if (!control) continue;
    control.ShowWindow(shown ? ui::SW_SHOW : ui::SW_HIDE);
    control.EnableWindow(w_.connection == 1);
  }
}

// selected_ counts through the whole list, not within the page on view, so it is split here: with
// 20 rows to a page, 45 is page 2, row 5. That is why the edit keeps its entry while other pages
// are leafed through.
void HRWDialog07::ShowPrice() {
  const core::PriceListEntry* e =
      core::PriceEntryAt(prices_, selected_ / core::kPriceRows, selected_ % core::kPriceRows);
  SetDlgItemText(screen7::kPrice,
                 e ? PriceText(core::ColorantCost[e->category][e->index]) : std::string(kNoPrice.Current()));
}

// Rebuilds the lists in the current language from the working copy; it runs at the start and after
// a change of language or area. It also writes: a paint type the area does not offer is replaced
// in w_ by the area's default, and a first-step code that is too large is reset.
void HRWDialog07::FillChoiceLists() {
  // Position -1 appends, so the texts keep the order given and the row number can serve as the
  // stored value. The selection is set last because emptying the list drops it.
  const auto fill = [this](int id, std::initializer_list<std::string_view> rows, int selected) {
    auto combo = GetDlgItem<ui::ComboBox>(id);
    if (!combo) return;
    combo.ResetContent();
    for (std::string_view row : rows) combo.InsertString(-1, row);
    combo.SetCurSel(selected);
  };
  fill(screen7::kArea,
       {Text3{"Japan Area", "日本エリア", "Nhat Ban"}.Current(),
        Text3{"Global Area", "グローバルエリア", "Toan cau"}.Current(),
        Text3{"Russia Area", "ロシアエリア", "Nga"}.Current(), Text3{"Asia Area", "アジアエリア", "Chau A"}.Current()},
       w_.area);
  fill(screen7::kLanguage, {"日本語", "ENGLISH", "VIETNAM"}, w_.language_row);
  int row = PaintTypeToRow(w_.area, w_.paint_type, w_.variant);
  // Reached when the area has changed under the paint type. With area 1 and paint type 0 there is
  // no row, so the default {2, 6} selects row 2 and paint type 6. RowToPaintType is called here
  // for the variant it writes; its result is already known from the default.
  if (row < 0) {
    const AreaDefault d = DefaultPaintTypeRow(w_.area);
    row = d.row;
    RowToPaintType(w_.area, d.row, w_.variant);
    w_.paint_type = d.paint_type;
  }
  if (auto combo = GetDlgItem<ui::ComboBox>(screen7::kPaintType)) {
    combo.ResetContent();
    // The list has no length of its own: the first row without a paint type ends it. Area 0 thus
    // gets seven rows, areas 1 and 3 three and area 2 two, and an unknown area stays empty. A gap
    // in RowToPaintType would cut off the rows behind it.
    for (int r = 0;; ++r) {
      int variant = 0;
      const int p = RowToPaintType(w_.area, r, variant);
      if (p < 0) break;
      combo.InsertString(-1, PaintLineDisplayName(p, variant));
    }
    combo.SetCurSel(row);
  }
  if (core::TouchGeneration == 1)
    fill(screen7::kColorimeter, {"BYK mac i", "BYK micro TRI color", "BYK micro TRI effect"}, w_.instrument_row);
  else
    fill(screen7::kColorimeter, {"BYK 3", "BYK mac i", "BYK micro TRI color"}, w_.instrument_row);
  const std::int16_t* a = core::SettingsBlock.InstrumentIpAddress;
  SetDlgItemText(screen7::kAddress, Format("%d.%d.%d.%d", a[0], a[1], a[2], a[3]));
  std::array<std::string, 30> ports;
  // The space before one-digit numbers makes "COM 9" as long as "COM10". The stored port is the
  // row, counted from 0, so 0 stands for COM 1.
  for (int p = 0; p < 30; ++p)
    ports[static_cast<std::size_t>(p)] = p < 9 ? Format("COM %d", p + 1) : Format("COM%d", p + 1);
  for (int id : {screen7::kColorimeterPort, screen7::kScalePort}) {
    auto combo = GetDlgItem<ui::ComboBox>(id);
    if (!combo) continue;
    combo.ResetContent();
    for (const std::string& port : ports) combo.InsertString(-1, port);
    combo.SetCurSel(id == screen7::kScalePort ? w_.scale_port : w_.instrument_port);
  }
  fill(screen7::kScale,
       {kNonexistence.Current(), Text3{"Harwick", "ハーウィック", "Harwick"}.Current(),
        Text3{"Sartorius(MZ-R)", "ザルトリウス(MZ-R)", "Sartorius(MZ-R)"}.Current(),
        Text3{"A and D", "Ａ&Ｄ", "A&D"}.Current(),
        Text3{"Mettler(BBA242)", "メトラー(BBA242)", "Mettler(BBA242)"}.Current()},
       w_.scale_row);
  fill(screen7::kCostDisplay, {kExistence.Current(), kNonexistence.Current()}, w_.cost);
  fill(screen7::kMatchingCount, {kExistence.Current(), kNonexistence.Current()}, w_.matching);
  fill(screen7::kUpdateMessage, {Text3{"Existence", "３０日", "Su ton tai"}.Current(), kNonexistence.Current()},
       w_.update_message);
  fill(screen7::kPreparation,
       {Text3{"Easy Mode", "再作成", "TAO LAI"}.Current(),
        Text3{"Professional Mode", "追加作成", "CHE DO PHE DUYET"}.Current()},
       w_.preparation);
  // A first step can be chosen only when the preparation is not row 0; OnSelPreparation applies
  // the same rule after a change, so both places have to stay alike.
  for (int id : {screen7::kFirstStepBase, screen7::kFirstStepTop})
    if (ui::Window c = GetDlgItem(id)) c.EnableWindow(w_.preparation != 0);
  fill(screen7::kSearchFirst, {Text3{"Customer DB", "ユーザーＤＢ優先", "DU LIEU NGUOI DUNG"}.Current()}, 0);
  fill(screen7::kSearchSecond, {Text3{"Color Diff.", "ΔＥ優先", "Uu tien ΔＥ"}.Current()}, 0);
  fill(screen7::kSearchRange, {Text3{"No Limited", "全て", "Khong gioi han"}.Current()}, 0);
  fill(screen7::kWeighingSimulation, {kExistence.Current(), kNonexistence.Current()}, w_.simulation);
  // The code is passed by reference into the settings block, so filling the list can correct the
  // setting itself and not just what is shown.
  FillFirstStep(screen7::kFirstStepBase, core::SettingsBlock.WorkScreenBytes[3], w_.default_base);
  FillFirstStep(screen7::kFirstStepTop, core::SettingsBlock.WorkScreenBytes[4], w_.default_top);
  fill(screen7::kMaxWorks, {"20", "100"}, w_.max_works);
  fill(screen7::kAutoAddOn, {Text3{"AUTOMATIC", "自動", "TU DONG"}.Current(), Text3{"OFF", "オフ", "Tat"}.Current()},
       w_.auto_add_on);
  RedrawWindow();
}

// The row number is the code: row 0 is the automatic choice, and rows 1 to 11 show the batch size
// the engine gives for that code. Another order or an extra row in between would shift the meaning
// of stored codes.
void HRWDialog07::FillFirstStep(int id, std::uint8_t& code, float default_quantity) {
  auto combo = GetDlgItem<ui::ComboBox>(id);
  if (!combo) return;
  combo.ResetContent();
  combo.InsertString(-1, Text3{"AUTO CALC.", "自動設定", "TU DONG"}.Current());
  for (unsigned c = 1; c <= 11; ++c) combo.InsertString(-1, Format("%.1fg", engine::BatchSizeForCode(c)));
  // The first step may equal the default quantity but not exceed it; a code that does goes back to
  // 0, the automatic row, without a message.
  if (engine::BatchSizeForCode(code) > default_quantity) code = 0;
  combo.SetCurSel(code);
}

// Takes the chosen row straight into the settings block, under the same limit as FillFirstStep but
// with a message, because here the user has just made the choice. A refused row puts both the list
// and the code back to automatic, not to the earlier choice.
void HRWDialog07::FirstStepChosen(bool top) {
  auto combo = GetDlgItem<ui::ComboBox>(top ? screen7::kFirstStepTop : screen7::kFirstStepBase);
  if (!combo) return;
  const int row = combo.GetCurSel();
  std::uint8_t& code = core::SettingsBlock.WorkScreenBytes[top ? 4 : 3];
  if (row < 0) return;
  if (engine::BatchSizeForCode(static_cast<unsigned>(row)) > (top ? w_.default_top : w_.default_base)) {
    TouchMessage(
        Text3{"Please select first quantity should not be bigger than default quantity.",
              "初回作成量は目標量より小さい値を選択してください。", "Vui long chon muc tieu nho hon so luong dau tien."}
            .Current(),
        prompt::MB_OK | prompt::MB_ICONINFORMATION);
    combo.SetCurSel(0);
    code = 0;
    return;
  }
  code = static_cast<std::uint8_t>(row);
}

// Runs when an edit loses the focus and again from the save. The accepted value goes to the
// working copy, the settings block and the edit, so all three show the same number afterwards,
// also when the limit has raised it.
void HRWDialog07::CommitDefaultQuantity(bool top) {
  const int id = top ? screen7::kDefaultTop : screen7::kDefaultBase;
  float& working = top ? w_.default_top : w_.default_base;
  // A text that is no number, or one past the float, is refused, and the quantity stays; below
  // 50 the quantity's own limit raises it.
  const std::optional<double> typed = ui::TakeTypedNumber(GetDlgItem(id), Format("%6.1f", static_cast<double>(working)),
                                                          ui::kAnyNumber.InFloat().Shown("%6.1f"));
  if (!typed) return;
  bool raised = false;
  const float value = core::DefaultQuantityOf(*typed, raised);
  // The message depends on the language, the limit does not: in a language without a text the
  // quantity is raised silently.
  if (raised && core::IsTouchLanguage(core::CurrentLanguage))
    TouchMessage(Text3{"Cannot < 50", "50以上に設定してください", "Hay set(dinh chi so) tren 50"}.Current(),
                 prompt::MB_OK | prompt::MB_ICONINFORMATION);
  working = value;
  (top ? core::SettingsBlock.SecondDefaultQuantity : core::SettingsBlock.DefaultQuantity) = value;
  SetDlgItemText(id, Format("%6.1f", static_cast<double>(value)));
}

// An accepted price goes straight into the shared cost table, without waiting for the save area,
// and the drawn list is painted again to show it. With no entry selected nothing is stored, and
// only the edit's text is put into the price format.
void HRWDialog07::OnKillFocusPrice() {
  const core::PriceListEntry* e =
      core::PriceEntryAt(prices_, selected_ / core::kPriceRows, selected_ % core::kPriceRows);
  const float old = e != nullptr ? core::ColorantCost[e->category][e->index] : 0.0f;
  // A text that is no price (no number, a negative one, one past the float) is refused, and the
  // price stays.
  const std::optional<double> typed = ui::TakeTypedNumber(
      GetDlgItem(screen7::kPrice), PriceText(old), ui::kCostRange.InFloat().Shown(kPriceFormat.Current().data()));
  if (!typed) return;
  const float price = core::PriceOf(*typed);
  if (e != nullptr) core::ColorantCost[e->category][e->index] = price;
  SetDlgItemText(screen7::kPrice, PriceText(price));
  PaintPriceList();
}

// The row counts within the page on view and is turned into a position in the whole list: with 20
// rows to a page, row 3 of page 2 becomes 43. A row without an entry, as on a last page that is
// not full, leaves the selection and the edit as they were.
void HRWDialog07::SelectPriceRow(int row) {
  // The bottom edge of the touch area computes row 20: it belongs to no entry.
  if (row < 0 || row >= core::kPriceRows) return;
  if (!core::PriceEntryAt(prices_, page_, row)) return;
  selected_ = page_ * core::kPriceRows + row;
  ShowPrice();
  PaintPriceList();
}

// The page is held between 0 and lastPage, and at either end nothing is repainted. The selection
// does not move with the page, so the price edit goes on belonging to the entry chosen before.
void HRWDialog07::TurnPricePage(int forward) {
  const int page = forward ? std::min(page_ + 1, prices_.lastPage) : std::max(page_ - 1, 0);
  if (page == page_) return;
  page_ = page;
  PaintPriceList();
}

// Enter goes on to the next control instead of closing the page. Leaving an edit this way also
// runs its kill-focus handler, which takes over the typed number.
void HRWDialog07::OnOK() { NextDlgCtrl(); }

void HRWDialog07::OnShowWindow(bool show, unsigned) {
  // The menu window makes its pages before the start-up load names the colorants, so a list
  // built with the page is empty on a fresh start: it is built again once names are there.
  if (show && prices_.count == 0) {
    prices_ = core::BuildPriceList();
    page_ = selected_ = 0;
    ShowPrice();
  }
}

// The PaintDC lives only for its own block: creating and ending it tells the window system that
// the paint request is answered, without which the request would keep coming. The drawing itself
// uses the page's own canvas afterwards.
void HRWDialog07::OnPaint() {
  { ui::PaintDC begin(*this); }
  PaintScreen();
  PaintPriceList();
}

void HRWDialog07::PaintScreen() {
  // Always the picture first: a page the window system asks to paint again has been erased, so
  // captions drawn over "what is there" after a colorimeter choice stood on a blank page (behind
  // the save's message, for one). The choice itself redraws only the captions (PaintLabels).
  {
    auto dc = Canvas();
    DrawScreen(*dc);
  }
  PaintLabels();
}

// Draws the captions without the picture beneath, so it can also run alone after a colorimeter or
// connection change. Only the connection state can differ between two such runs in one language,
// and it clears its own background first.
void HRWDialog07::PaintLabels() {
  auto dc = Canvas();
  dc->SetBkMode(gfx::TRANSPARENT);
  dc->SelectFont(TouchFont("MS Gothic", 20, 12, 400));
  dc->SetTextColor(kLight);
  dc->TextOut(670, 563, Text3{"SAVE CONFIG.", "  設定保存  ", "LUU CAU HINH."}.Current());
  dc->SelectFont(TouchFont("Meiryo UI", 17, 0, 400));
  dc->SetTextColor(kCaptionGrey);
  // The captions keep clear of the controls beside them: the left column's lists, the middle
  // column's, and the quantities' "(B)".
  constexpr int kLeftRoom = X(104) - 70 - 4, kMiddleRoom = X(266) - 430 - 4, kQuantityRoom = 506 - 430 - 4;
  // The room is the width in pixels up to the next control, less a gap of 4: 208 - 70 - 4 = 134 on
  // the left, 532 - 430 - 4 = 98 in the middle and 72 beside the quantities. Longer translations
  // are fitted into it, so a moved control needs its room changed too.
  const auto caption = [&](int x, int y, std::string_view text, int room) {
    TextOutWithin(*dc, "Meiryo UI", 17, 400, x, y, text, room);
  };
  caption(70, 92, Text3{"AREA", "エリア", "DIEN TICH"}.Current(), kLeftRoom);
  caption(70, 150, Text3{"LANGUAGE(使用言語)", "使用言語(LANGUAGE)", "NGON NGU"}.Current(), kLeftRoom);
  caption(70, 208, Text3{"PAINT TYPE", "塗料タイプ", "LOAI SON"}.Current(), kLeftRoom);
  caption(70, 263, Text3{"COLORIMETER", "測色機", "MAY DO MAU"}.Current(), kLeftRoom);
  // Sixteen spaces in opaque mode wipe out the state drawn before. Otherwise "(Wired)" would be
  // written over "(Wireless)", or a state would stay visible for a colorimeter that has none.
  dc->SetBkMode(gfx::OPAQUE);
  dc->SetBkColor(gfx::RGB(191, 191, 191));
  dc->TextOut(383, 263, std::string(16, ' '));
  // Only the two rows that can be wired or wireless; a colorimeter outside the list (-1) has neither.
  if (ShowsConnectionPatch()) {
    if (ui::Window indicator = GetDlgItem(screen7::kIndicator)) {
      // The window rectangle comes in screen coordinates and the canvas draws in those of the
      // page, so it has to be converted before the fill.
      ui::Rect r = indicator.GetWindowRect();
      ScreenToClient(&r);
      dc->FillSolidRect(gfx::Rect{r.left, r.top, r.right, r.bottom},
                        w_.connection == 1 ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
      // The fill leaves its colour as the text background: the state stands on the indicator's grey.
      dc->SetBkColor(gfx::RGB(191, 191, 191));
    }
    // The state ends before the address box beside it, condensed as the captions are.
    TextOutWithin(*dc, "Meiryo UI", 17, 400, 383, 263,
                  w_.connection == 1 ? Text3{"(Wireless)", "（無線）", "Khong day"}.Current()
                                     : Text3{"(Wired)    ", "（有線）", "co day    "}.Current(),
                  X(226) - 383 - 2);
  }
  // Back to transparent, or the captions that follow would stand on grey boxes over the picture.
  dc->SetBkMode(gfx::TRANSPARENT);
  // A caption of two lines at y1 and y2, or of one at `single_y` in a language whose second
  // line is empty.
  const auto two = [&](const Text3& first, const Text3& second, int x, int y1, int y2, int single_y, int room) {
    if (second.Current().empty()) {
      caption(x, single_y, first.Current(), room);
      return;
    }
    caption(x, y1, first.Current(), room);
    caption(x, y2, second.Current(), room);
  };
  caption(70, 318, Text3{"SCALE", "天秤", "CAI CAN"}.Current(), kLeftRoom);
  caption(70, 375, Text3{"COST DISPLAY", "価格表示", "GIA"}.Current(), kLeftRoom);
  two({"THE NUMBER OF", "調色件数表示", "SO LUONG MAU SAC"}, {"COLOR MATCHING", "", ""}, 70, 423, 439, 431, kLeftRoom);
  caption(70, 488, Text3{"UPDATE MESSAGE", "更新メッセージ", "CAP NHAT TIN NHAN"}.Current(), kLeftRoom);
  caption(70, 545, Text3{"WEIGHING SIMULATION", "計量シミュレーション", "Mo phong can"}.Current(), kLeftRoom);
  two({"PREPARATION", "作業モード", "CHE DO LAM VIEC"}, {"METHOD", "", "PHUONG PHAP"}, 430, 85, 101, 94, kMiddleRoom);
  two({"SEARCH", "検索オプション", "TUY CHON"}, {"CONDITION", "", "TIM KIEM"}, 430, 143, 159, 150, kMiddleRoom);
  two({"DEFAULT", "作成量", "SO LUONG"}, {"QUANTITY", "", "MAC DINH"}, 430, 311, 327, 318, kQuantityRoom);
  two({"FIRST STEP", "初回作成量", "BUOC DAU TIEN"}, {"QUANTITY", "", "SO LUONG"}, 430, 368, 384, 375, kQuantityRoom);
  for (int y : {318, 375}) {
    dc->TextOut(506, y, "(B)");
    dc->TextOut(670, y, "(T)");
  }
  dc->TextOut(710, 150, Text3{"(PRIORITY)", "(優先)", "(SU UU TIEN)"}.Current());
  dc->TextOut(710, 180, Text3{"(PRIORITY)", "(優先)", "(SU UU TIEN)"}.Current());
  dc->TextOut(710, 210, Text3{"(CONDITION)", "(で検索)", "(TIM KIEM BOI)"}.Current());
  dc->TextOut(637, 318, "g");
  dc->TextOut(800, 318, "g");
  caption(430, 431, Text3{"Max Work Num", "最大ワーク件数", "SO CONG VIEC"}.Current(), kMiddleRoom);
  caption(430, 488, Text3{"Auto Add-On", "オートチャージ", "ACC"}.Current(), kMiddleRoom);
  two({"Person", "ワーク担当者", "Nguoi lam viec"}, {"in charge", "", ""}, 430, 537, 553, 545, kMiddleRoom);
  dc->SelectFont(TouchFont("MS Gothic", 18, 9, 400));
  dc->SetTextColor(kLight);
  dc->TextOut(535, 545, Text3{"    EDIT    ", " 追加・編集 ", " CHINH SUA  "}.Current());
}

// The view only points to prices_ and is used up within the call. The page and the selection are
// passed separately, because the selected entry may lie on a page that is not on view.
void HRWDialog07::PaintPriceList() {
  auto dc = Canvas();
  const gui::graphs::PriceListView view{&prices_, page_, selected_, core::CurrentLanguage, core::TouchGeneration};
  gui::graphs::PaintPriceList(*dc, gui::graphs::PriceListLayout{}, view);
}

// The point has to be stored before the area is pressed: the area's command carries no position,
// and OnPriceRowArea reads it from released_at_.
void HRWDialog07::OnLButtonUp(unsigned, ui::Point pt) {
  released_at_ = pt;
  gui::PressArea(*this, kHits, pt);
}

void HRWDialog07::OnPageBack() { TurnPricePage(0); }
void HRWDialog07::OnPageForward() { TurnPricePage(1); }
// The area is 440 pixels high from y = 77, which makes 20 rows of 22 pixels. A release at y = 120
// gives 43 / 22 = 1.95 and so row 1; y = 517 gives 20, which SelectPriceRow turns away.
void HRWDialog07::OnPriceRowArea() { SelectPriceRow(static_cast<int>((released_at_.y - 77) / 440.0 * 20)); }

// The hit table limits this area to the second generation, and the check here leaves out the
// colorimeters without a choice of connection. The change stays in the working copy until the
// save; only the address box and the captions follow at once.
void HRWDialog07::ToggleConnection() {
  if (w_.instrument_row != 1 && w_.instrument_row != 2) return;
  w_.connection = w_.connection == 1 ? 0 : 1;
  ShowAddress();
  PaintLabels();
}

// The language has to be set before the lists are filled, as their texts are picked by the current
// language. The parent window is invalidated as well, not just the page.
void HRWDialog07::OnSelLanguage() {
  auto combo = GetDlgItem<ui::ComboBox>(screen7::kLanguage);
  if (!combo || combo.GetCurSel() < 0) return;
  w_.language_row = combo.GetCurSel();
  core::CurrentLanguage = LanguageOfRow(w_.language_row);
  if (ui::Window parent = GetParent()) parent.Invalidate(false);
  Invalidate(false);
  FillChoiceLists();
}

// Paint type and variant are worked out in locals and taken over together, only once the row has
// passed its checks. Row 4 of area 0, for instance, is paint type 3 with variant 1.
void HRWDialog07::OnSelPaintType() {
  auto combo = GetDlgItem<ui::ComboBox>(screen7::kPaintType);
  if (!combo) return;
  int variant = 0;
  const int p = RowToPaintType(w_.area, combo.GetCurSel(), variant);
  const auto fall_back = [&] {
    const AreaDefault d = DefaultPaintTypeRow(w_.area);
    w_.paint_type = d.paint_type;
    RowToPaintType(w_.area, d.row, w_.variant);
    combo.SetCurSel(d.row);
  };
  if (p < 0) {
    fall_back();
    return;
  }
  // A paint line without its data folder cannot be chosen; the list goes back silently.
  if (platform::fs::FolderExists(core::TouchPaintLineFolders[static_cast<std::size_t>(p)])) {
    // The folder is looked up by paint type alone, so rows 3 and 4 of area 0 depend on the same
    // folder.
    w_.paint_type = p;
    w_.variant = variant;
    return;
  }
  // The variant goes with its paint type: a refused row leaves the working pair as it was.
  const int row = PaintTypeToRow(w_.area, w_.paint_type, w_.variant);
  // The list goes back to the row of the pair still in use; if the area has no row for that pair,
  // the area's default replaces it.
  if (row < 0)
    fall_back();
  else
    combo.SetCurSel(row);
}

// The earlier row is kept so that a "no" can restore both the list and the working copy. The
// question comes only for row 1 in the second generation, has "no" as its default button, and is
// left out, with the change accepted, in a language that has no text for it.
void HRWDialog07::OnSelColorimeter() {
  auto combo = GetDlgItem<ui::ComboBox>(screen7::kColorimeter);
  if (!combo) return;
  const int previous = w_.instrument_row;
  w_.instrument_row = combo.GetCurSel();
  if (core::TouchGeneration == 1 && w_.instrument_row == 1) {
    const bool asked = core::IsTouchLanguage(core::CurrentLanguage);
    if (asked &&
        TouchMessage(Text3{"When changing to Micro Tri Color, granularity information is not be applied. Is it OK?",
                           "Micro Tri Colorに変更すると、粒子感情報が反映されなくなりますが、変更しますか？",
                           "Khi doi sang Micro Tri Color, thong tin chi tiet khong duoc ap dung. La no on?"}
                         .Current(),
                     prompt::MB_YESNO | prompt::MB_ICONQUESTION | prompt::MB_DEFBUTTON2) != prompt::IDYES) {
      w_.instrument_row = previous;
      combo.SetCurSel(previous);
      return;
    }
  }
  ShowAddress();
  PaintLabels();
}

// A refusal returns to the area the page opened with, not to the one chosen last: opened with 0,
// changed to 1 and then refused at 2, the page stands at 0 again. Going back to the opening area
// asks nothing. The lists are refilled in all cases, which sets the area list and the paint types
// right.
void HRWDialog07::OnSelArea() {
  auto combo = GetDlgItem<ui::ComboBox>(screen7::kArea);
  if (!combo) return;
  w_.area = combo.GetCurSel();
  if (w_.area != opening_area_ &&
      TouchMessage(Text3{"If you changed area, current paint type may not be available!",
                         "エリアを変更すると、現在の品種が使用できなくなる可能性がありますがよろしいでしょうか？",
                         "Da thau doi ngon ngu , hay khoi dong lai he thong"}
                       .Current(),
                   prompt::MB_YESNO | prompt::MB_ICONQUESTION | prompt::MB_DEFBUTTON2) != prompt::IDYES)
    w_.area = opening_area_;
  FillChoiceLists();
}

// The choice has to be taken over first, because enabling the first-step lists depends on the new
// value.
void HRWDialog07::OnSelPreparation() {
  OnSelOther(screen7::kPreparation);
  for (int id : {screen7::kFirstStepBase, screen7::kFirstStepTop})
    if (ui::Window c = GetDlgItem(id)) c.EnableWindow(w_.preparation != 0);
}

// Only the list the user picked from is taken: the search lists show a single row whatever
// their loaded values are, so reading every list would overwrite those values.
void HRWDialog07::OnSelOther(int id) {
  // Connects list ids with their fields in the working copy, so one handler serves all the ranges
  // in the message map. A new plain list needs an entry here as well as a place in a range; an id
  // without an entry is ignored. An empty selection (-1) leaves the old value standing.
  const std::pair<int, int*> lists[] = {
      {screen7::kScale, &w_.scale_row},
      {screen7::kCostDisplay, &w_.cost},
      {screen7::kMatchingCount, &w_.matching},
      {screen7::kUpdateMessage, &w_.update_message},
      {screen7::kWeighingSimulation, &w_.simulation},
      {screen7::kPreparation, &w_.preparation},
      {screen7::kScalePort, &w_.scale_port},
      {screen7::kColorimeterPort, &w_.instrument_port},
      {screen7::kMaxWorks, &w_.max_works},
      {screen7::kAutoAddOn, &w_.auto_add_on},
      {screen7::kSearchFirst, &w_.search[0]},
      {screen7::kSearchSecond, &w_.search[1]},
      {screen7::kSearchRange, &w_.search[2]},
  };
  for (const auto& [list, value] : lists) {
    if (list != id) continue;
    auto combo = GetDlgItem<ui::ComboBox>(id);
    const int r = combo ? combo.GetCurSel() : -1;
    if (r >= 0) *value = r;
    return;
  }
}

// Moves the working copy into the settings block and the live values in core, then has core write
// them. The block is changed before the write is known to succeed; only the paint variant waits
// for the result.
void HRWDialog07::SaveConfiguration() {
  core::SettingsRecord& b = core::SettingsBlock;
  const int layout = core::TouchGeneration;
  const InstrumentRow instrument = InstrumentOfRow(layout, w_.instrument_row);
  if (instrument.model >= 0) {
    b.InstrumentModelSetting = static_cast<std::int16_t>(instrument.model);
    core::MeasureConditions.MeasureType = instrument.measure_type;
  }
  // Also when no row chose: the data folder's write takes the model from its live copy, so a
  // stale one would replace the stored model.
  core::CurrentInstrumentModel = b.InstrumentModelSetting;
  b.MeasureTypeSetting = core::MeasureConditions.MeasureType;
  b.InstrumentPortSetting = w_.instrument_port;
  // The address is read only for a wireless instrument of this kind, and it is stored only if all
  // four numbers were found. A part of 300 is stored as 255, while a text with three numbers
  // leaves the stored address as it was.
  if (layout == 1 && instruments::IsTriEffect(instrument.model) && w_.connection == 1) {
    int a[4] = {};
    if (std::sscanf(GetDlgItemText(screen7::kAddress).c_str(), "%d.%d.%d.%d", &a[0], &a[1], &a[2], &a[3]) == 4)
      for (int k = 0; k < 4; ++k) b.InstrumentIpAddress[k] = static_cast<std::int16_t>(std::clamp(a[k], 0, 255));
  }
  b.InstrumentLinkSetting = static_cast<std::int16_t>(w_.connection);
  // Row 0 stores "not connected" with model 0, row 2 stores "connected" with model 102. A row
  // outside the list changes neither setting.
  if (const int model = ScaleModelOfRow(w_.scale_row); model >= 0) {
    b.ScaleConnectedSetting = w_.scale_row == 0 ? 0 : 1;
    b.ScaleModelSetting = static_cast<std::int16_t>(model);
  }
  core::CurrentScaleModel = b.ScaleModelSetting;
  b.ScalePortSetting = w_.scale_port;
  b.WorkScreenChoices[0] = static_cast<std::int16_t>(w_.cost);
  b.WorkScreenChoices[1] = static_cast<std::int16_t>(w_.matching);
  b.WorkScreenChoices[2] = static_cast<std::int16_t>(w_.update_message);
  for (int k = 0; k < 3; ++k) b.WorkScreenChoices[3 + k] = static_cast<std::int16_t>(w_.search[k]);
  b.CorrectionMixSetting = static_cast<std::int16_t>(w_.preparation);
  b.IndicatorSetting = static_cast<std::int16_t>(w_.simulation);
  core::CurrentIndicator = w_.simulation;
  core::CurrentCorrectionMix = w_.preparation;
  core::CurrentScaleConnected = b.ScaleConnectedSetting;
  // Takes numbers still standing in the edits, in case neither has lost the focus since it was
  // typed in. This can bring up the message about the lower limit in the middle of the save.
  CommitDefaultQuantity(false);
  CommitDefaultQuantity(true);
  // The first-step choices have no field in the working copy, so they are read from the lists
  // themselves; without a selection the stored code stays.
  for (int top = 0; top < 2; ++top)
    if (auto combo = GetDlgItem<ui::ComboBox>(top ? screen7::kFirstStepTop : screen7::kFirstStepBase))
      if (combo.GetCurSel() >= 0) b.WorkScreenBytes[3 + top] = static_cast<std::uint8_t>(combo.GetCurSel());
  b.WorkScreenBytes[0] = static_cast<std::uint8_t>(w_.auto_add_on);
  b.WorkScreenBytes[1] = static_cast<std::uint8_t>(w_.max_works);
  core::AreaByte(b) = static_cast<std::uint8_t>(w_.area);
  // The page leaves core::PaintTypeVariant alone until a save has succeeded, so it still holds the
  // old variant here and needs no opening copy of its own.
  const core::MasterChoices opening{static_cast<std::int16_t>(LanguageOfRow(opening_language_row_)),
                                    static_cast<std::uint8_t>(opening_area_),
                                    static_cast<std::int16_t>(opening_paint_type_), core::PaintTypeVariant};
  const core::MasterChoices chosen{static_cast<std::int16_t>(LanguageOfRow(w_.language_row)),
                                   static_cast<std::uint8_t>(w_.area), static_cast<std::int16_t>(w_.paint_type),
                                   static_cast<std::uint8_t>(w_.variant)};
  ui::WaitCursor wait;
  const core::ConfigurationSaved saved = core::SaveConfiguration(opening, chosen, layout == 0);
  // The live variant follows only a stored configuration; after any other result it keeps matching
  // what was in use before.
  if (saved == core::ConfigurationSaved::kStored) {
    core::PaintTypeVariant = chosen.paintVariant;
    Invalidate(false);
  }
}

void HRWDialog07::OpenManual() {
  const std::string manual = std::string(core::kTouchPictureFolder) + "\\Tavrin.pdf";
  // The desktop's opener stands for the shell's "open" verb; its outcome is not examined.
  platform::process::Process::Start("xdg-open", {platform::fs::HostPath(manual).string()});
}

// The file is looked for first so that a missing program gives a message instead of a click
// without effect.
void HRWDialog07::StartWorkerRegistration() {
  const std::string program = std::string(core::kTouchPictureFolder) + "\\Crewpad.exe";
  if (!platform::fs::FileExists(program)) {
    TouchMessage(Text3{"Can not find Crewpad.exe to register.", "登録用Crewpad.exeがみつかりません",
                       "Khong the tim thay Crewpad.exe de dang ky."}
                     .Current(),
                 prompt::MB_OK | prompt::MB_ICONINFORMATION);
    return;
  }
  // The program gets the running paint line from core::PaintType, not the one picked on the page,
  // so a choice that has not been saved does not reach it. The bare name is used because it does
  // not change with the language.
  const int language = kPriceListLanguage.Current();
  platform::process::Process::Start(platform::fs::HostPath(program),
                                    {std::string(PaintLineBareName(core::PaintType)), std::to_string(language)});
}

// The table is built once and shared by all instances, with the base dialog's map to fall back on.
// The Area7 numbers arrive as clicks from the drawn areas, the screen7 ids from real controls. The
// ranges hand the control's id to OnSelOther, so they depend on the order of the ids: renumbering
// them can move a list out of its range.
const ui::MessageMap* HRWDialog07::GetMessageMap() const {
  using M = ui::MessageMapOf<HRWDialog07>;
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&HRWDialog07::OnPaint),
          M::CtlColor(&HRWDialog07::OnCtlColor),
          M::ShowWindow(&HRWDialog07::OnShowWindow),
          M::Mouse(ui::WM_LBUTTONUP, &HRWDialog07::OnLButtonUp),
          M::Clicked(kManual, &HRWDialog07::OpenManual),
          M::Clicked(kPageBack, &HRWDialog07::OnPageBack),
          M::Clicked(kPageForward, &HRWDialog07::OnPageForward),
          M::Clicked(kPriceRow, &HRWDialog07::OnPriceRowArea),
          M::Clicked(kSave, &HRWDialog07::SaveConfiguration),
          M::Clicked(kConnection, &HRWDialog07::ToggleConnection),
          M::Clicked(kWorker, &HRWDialog07::StartWorkerRegistration),
          M::SelChange(screen7::kLanguage, &HRWDialog07::OnSelLanguage),
          M::SelChange(screen7::kPaintType, &HRWDialog07::OnSelPaintType),
          M::SelChange(screen7::kColorimeter, &HRWDialog07::OnSelColorimeter),
          M::SelChange(screen7::kArea, &HRWDialog07::OnSelArea),
          // Scale, cost display and matching count; the weighing simulation and both ports; the
          // largest work count and the automatic add-on.
          M::CommandRange(ui::Notify::kSelChange, screen7::kScale, screen7::kMatchingCount, &HRWDialog07::OnSelOther),
          M::CommandRange(ui::Notify::kSelChange, screen7::kUpdateMessage, screen7::kUpdateMessage,
                          &HRWDialog07::OnSelOther),
          M::SelChange(screen7::kPreparation, &HRWDialog07::OnSelPreparation),
          M::CommandRange(ui::Notify::kSelChange, screen7::kWeighingSimulation, screen7::kColorimeterPort,
                          &HRWDialog07::OnSelOther),
          M::CommandRange(ui::Notify::kSelChange, screen7::kMaxWorks, screen7::kAutoAddOn, &HRWDialog07::OnSelOther),
          // A search list's single row is always selected: picking it is no change of selection.
          M::CommandRange(ui::Notify::kSelEndOk, screen7::kSearchFirst, screen7::kSearchRange,
                          &HRWDialog07::OnSelOther),
          M::SelChange(screen7::kFirstStepBase, &HRWDialog07::OnSelFirstStepBase),
          M::SelChange(screen7::kFirstStepTop, &HRWDialog07::OnSelFirstStepTop),
          M::KillFocus(screen7::kPrice, &HRWDialog07::OnKillFocusPrice),
          M::KillFocus(screen7::kDefaultBase, &HRWDialog07::OnKillFocusDefaultBase),
          M::KillFocus(screen7::kDefaultTop, &HRWDialog07::OnKillFocusDefaultTop),
      });
  return &map;
}

}  // namespace app::touch
