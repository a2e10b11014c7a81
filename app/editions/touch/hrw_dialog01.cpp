/*
 * Shows five works side by side as cards and lets the user select, clear, scroll and assign a
 * person to them. Cards are read from the stored records on demand and kept in cards_ together
 * with their drawn face, so most repaints can be plain copies. The input handlers change
 * WorkListTop, CurrentWork or the render mode and then call PaintWorkCards directly. Reading a
 * card or counting a work disturbs the shared tables, so the current work has to be loaded again
 * afterwards. The shared settings block is borrowed for the work counts and put back each time.
 */
#include "app/editions/touch/hrw_dialog01.h"

#include <algorithm>
#include <cstring>
#include <ctime>

#include "app/editions/touch/hrw_dialog05.h"
#include "app/editions/touch/hrw_dialog06.h"
#include "app/editions/touch/touch_instruments.h"
#include "app/editions/touch/touch_result_panels.h"
#include "core/colour/delta_e.h"
#include "core/data/display_names.h"
#include "core/data/records/delimited_text.h"
#include "core/data/records/history_files.h"
#include "core/data/records/image_stores.h"
#include "core/data/records/output_files.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/touch_device_state.h"
#include "core/data/touch_state.h"
#include "core/data/work_tables.h"
#include "engine/recipe/touch_history.h"
#include "gui/graphs/appearance_pair_painter.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"
#include "platform/ui/cursor.h"

namespace app::touch {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;

// Zero-based number of the work in the leftmost card; card k shows work WorkListTop + k, and the
// user sees that number plus one.
int HRWDialog01::WorkListTop = 0;

namespace {

constexpr std::uintptr_t kRepeatTimer = 1;
constexpr int kBarTop = 52;
// The size includes both edges of the frame that PaintWorkCards draws: x0 to x0 + 163 is 164
// pixels, and 76 to 616 is 541.
constexpr int kCardFaceWidth = 164, kCardFaceHeight = 541;

// A horizontal dialog unit is a quarter of the base width and a vertical one an eighth of the base
// height: 70 * 8 / 4 = 140, and 211 * 20 / 8 = 527.5, placed at 528.
const std::array<ui::ControlTemplate, 2> kControls = {{
    CanvasControl(),
    // The template's 70, 211 / 76 x 61 dialog units at the dialog font's 8 x 20 base units.
    {kPersonListId, ui::ControlKind::kComboBox, "", 140, 528, 152, 152,
     ui::WS_VISIBLE | ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL | ui::WS_TABSTOP},
}};
const ui::DialogTemplate kTemplate{
    kScreen1DialogId, "",  kScreenWidth, kScreenHeight - kPageTop, "メイリオ", 10, ui::WS_CHILD | ui::DS_CONTROL,
    kControls,        true};

// The Japanese faces draw narrower and lighter; the captions sit where their texts fit.
constexpr core::LocalChoice<TouchFontSize> kLargeFont{{20, 9, 700}, TouchFontSize{20, 8, 400}};
constexpr core::LocalChoice<int> kCoatCaptionX{410, 390, 400};
constexpr core::LocalChoice<int> kNotSearchedX{371, 407};
constexpr core::LocalChoice<int> kTitleX{180, 240};
constexpr core::LocalChoice<int> kDateX{233, 195};
constexpr core::LocalText kDateFormat{"%4d/%2d/%2d", "%4d年%2d月%2d日"};
constexpr core::LocalText kUpdateDateFormat{"%s/%s/%s", "%s年%s月%s日"};
// Japanese names the steps in two lines (初回, 修正 over its count); the others by letter.
constexpr core::LocalChoice<bool> kTwoLineStepNames{false, true};

gfx::Font LargeFont() { return TouchFont("MS Gothic", kLargeFont.Current()); }
gfx::Font SmallFont() { return TouchFont("Meiryo UI", kTouchLabelFont.Current()); }

// Packs the local date into one number that sorts by date: 7 March 2024 becomes 2024 * 10000 + 3 *
// 100 + 7 = 20240307. The optional output hands back the parts from the same clock reading; there
// the year still counts from 1900 and the month from 0.
int Today(std::tm* out = nullptr) {
  const std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  if (out) *out = local;
  return (local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday;
}

// The switch for use is tested before the model, so a scale that is off shows as absent whatever
// code is stored. A code outside 100 to 103 gets the invalid line.
std::string_view ScaleLine(int in_use, int scale_code) {
  if (in_use == 0) return Text3{"SCALE  Nonexistence", "使用天秤 なし", "khong bi"}.Current();
  switch (scale_code) {
    case 100:
      return Text3{"SCALE  A and D", "使用天秤 エーアンドディー", "A and D"}.Current();
    case 101:
      return Text3{"SCALE  Mettler", "使用天秤 メトラー", "Mettler"}.Current();
    case 102:
      return Text3{"SCALE  Sartorius", "使用天秤 ザルトリウス", "Sartorius"}.Current();
    case 103:
      return Text3{"SCALE  vorScale", "使用天秤 vorScale", "VorScale"}.Current();
    default:
      return Text3{"SCALE  INVALID", "使用天秤 設定無効", "khong hop le"}.Current();
  }
}

// The captions are indexed by distance from kTwoCoatItem, so their order must follow the order of
// the coat items. A coat type without an item gives an empty caption.
std::string_view CoatCaption(int coat_type) {
  static constexpr Text3 kCaptions[] = {{"2COAT", " ２コート ", "2 LOP AO"},
                                        {"SOLID", " ソリッド ", " SOLID  "},
                                        {"3COAT", " ３コート ", "3 LOP AO"},
                                        {"CANDY", "キャンディ", " CANDY  "},
                                        {"MULTI", "  マルチ  ", " MULTI  "}};
  const TouchCoatItem item = CoatItemOf(coat_type);
  return item == kNoCoatItem ? std::string_view() : kCaptions[item - kTwoCoatItem].Current();
}

// Cards repeat every 179 pixels, so the offset for card 0 serves all five: with an offset of 410
// the caption of card 2 starts at 358 + 410 = 768.
int CoatCaptionX(int k) { return k * 179 + kCoatCaptionX.Current(); }

// Looks at the first slot of each group, where -1 means empty; one filled leading slot is enough
// to call the formula present.
bool HoldsFormula(const core::GroupedFormula& f, const core::SlotFormula& s) {
  return f.Ids[0] != -1 || f.Ids[core::kMetallicSlot0] != -1 || f.Ids[core::kPearlSlot0] != -1 ||
         f.Ids[core::kFlopSlot0] != -1 || s.Ids[0] != -1;
}

// The stored fields have a fixed width and may be full to the last byte without a closing zero, so
// the length search stops at the width.
std::string FieldText(const char* field, std::size_t width) { return std::string(field, ::strnlen(field, width)); }

}  // namespace

// Gathers what one card shows from the target, history and output stores. It overwrites shared
// buffers and OutputTable on the way, so a caller must load the current work again once its reads
// are done; PaintWorkCards does this through card_reads_.
WorkCard ReadWorkCard(int w) {
  WorkCard card;
  core::AccessTargetData(w, core::kTargetRead);
  char* person = core::WorkPersonInCharge(w);
  // A person field of three 1 bytes is a leftover of an older version: cleared for good.
  if (person[0] == 1 && person[1] == 1 && person[2] == 1) {
    std::memset(person, 0, 32);
    for (int k = 0; k < 3; ++k) std::memset(core::WorkPersonText(w, k), 0, 32);
    const core::ScopedMeasureType first_image(1);
    core::AccessTargetData(w, core::kTargetWrite);
  }
  const core::WorkRecord& work = core::WorkTable[w];
  card.maker = core::CarMakerName(FieldText(work.HeaderText5, sizeof work.HeaderText5), "");
  card.colour_code = FieldText(JobColorCode(work), sizeof JobColorCode(work));
  card.person = FieldText(person, 32);
  card.coat_type = work.CoatType;
  card.rheology = core::WorkRheologyFlag[static_cast<std::size_t>(w)] == 1;
  card.target = work.TargetSpectra;
  std::copy(std::begin(work.TextureValues), std::end(work.TextureValues), card.target_texture.begin());
  std::array<core::TextureValues, 4> step_textures{};
  for (int s = 0; s < 4; ++s) {
    core::HistoryRecord h{};
    // A step that cannot be read leaves h zeroed, so it counts as not measured and its spectra
    // stay zero.
    if (core::AccessHistoryData(w, s, core::kHistoryReadBuffers) == 0) core::UnpackHistoryBuffers(h);
    card.steps[static_cast<std::size_t>(s)] = h.TrialSpectra;
    std::copy(std::begin(h.TextureValues), std::end(h.TextureValues),
              step_textures[static_cast<std::size_t>(s)].begin());
    // A first reading of zero marks an unmeasured step. The loop keeps the highest measured one
    // and does not stop at gaps: with steps 0 and 2 measured and 1 empty, last_step ends as 2.
    if (h.TrialSpectra[0][0] != 0.0) card.last_step = s;
  }
  card.trial_texture = step_textures[static_cast<std::size_t>(card.last_step)];
  if (instruments::IsTriEffect(core::CurrentInstrumentModel)) {
    const int type = core::MeasureConditions.MeasureType;
    // Picture set 0 belongs to the target and set s + 1 to step s, the same offset PaintWorkCards
    // uses when it draws the steps.
    gui::panels::LoadSamplePictures(card.pictures[0], gui::panels::PictureSource::kTarget, w, 0, type);
    for (int s = 0; s < 4; ++s)
      gui::panels::LoadSamplePictures(card.pictures[static_cast<std::size_t>(s) + 1], gui::panels::PictureSource::kStep,
                                      w, s, type);
  }
  // For an instrument without a stored target texture the trial's texture is used on both sides,
  // so it must be copied after trial_texture has been chosen from the steps.
  if (!TouchInstrumentOf(core::CurrentInstrumentModel).stored_target_texture) card.target_texture = card.trial_texture;
  // Output 0 alone tells whether the work was searched.
  if (core::AccessOutputData(w, core::kOutputReadAll, 0) == 0)
    card.searched = HoldsFormula(core::OutputTable[0].Formula, core::OutputTable[0].Slots);
  return card;
}

HRWDialog01::HRWDialog01(TouchWorkAccess& access, ui::Window parent)
    : TouchPage(kTemplate, parent, kWorkCardHits), access_(access) {}

// Starts at the first work, which is loaded just when a data set is present and the tables may be
// used. The track length set here is provisional; OnShowWindow derives it from the settings.
bool HRWDialog01::OnInitDialog() {
  TouchPage::OnInitDialog();
  LoadScreen("SELECT");
  WorkListTop = 0;
  core::CurrentWork = 0;
  if (core::PaintDataSetStatus != -1 && access_.MayAct()) access_.LoadCurrentWork();
  dragging_ = -1;
  thumb_ = LoadTouchPicture("HRW_scrollH.bmp");
  // Without a thumb picture the length is 0. The press test in OnLButtonDown then has no width to
  // hit and PaintWorkCards skips the drawing, so the page works without a draggable thumb.
  track_.thumb_length = thumb_.IsNull() ? 0 : ThumbSide(thumb_.Width(), thumb_.Height());
  track_.positions = 16;
  press_x_ = 0;
  update_info_ = core::ReadUpdateInfoText();
  // Reading the system settings overwrites the shared block, from which just the four counts are
  // wanted. The copy is put back so that values held in memory survive the read.
  const core::SettingsRecord kept = core::SettingsBlock;
  core::AccessSettingsFile(core::kSettingsReadSystem);
  counts_ = {core::SettingsBlock.WorkCountTotal, core::SettingsBlock.WorkCountYear, core::SettingsBlock.WorkCountMonth,
             core::SettingsBlock.WorkCountDate};
  core::SettingsBlock = kept;
  FillPersonList();
  return true;
}

void HRWDialog01::FillPersonList() {
  auto list = GetDlgItem<ui::ComboBox>(kPersonListId);
  if (!list) return;
  core::AccessPicStore(core::kPicStoreRead);
  list.ResetContent();
  list.InsertString(-1, "");
  // Entry i + 1 is record i: the list ends at the first empty record, as a record behind it
  // would have no place of its own.
  for (int i = 0; i < 100; ++i) {
    // Records lie 34 bytes apart and the name takes up to 28 of them, so record 2 starts at byte
    // 68 and becomes entry 3, after the blank entry. OnSelChangePerson relies on the same
    // numbering.
    const char* name = reinterpret_cast<const char*>(core::PicStoreBuffer + 34 * i);
    if (name[0] == '\0') break;
    list.InsertString(-1, std::string(name, ::strnlen(name, 28)));
  }
  list.SetCurSel(0);
}

// Settings and works may have changed while the page was hidden, so the list length, the cards and
// the person list are renewed on each showing.
void HRWDialog01::OnShowWindow(bool show, unsigned) {
  if (!show) return;
  track_.positions = ListPositions(core::SettingsBlock.WorkScreenBytes[1]);
  // With 16 positions the list top goes up to 15 and the last card shows work 15 + 4 = 19. A
  // current work of 20 or above could not be reached there, so the selection returns to the first
  // work.
  if (track_.positions == 16 && core::CurrentWork >= 20 && access_.MayAct()) {
    WorkListTop = 0;
    core::CurrentWork = 0;
    access_.LoadCurrentWork();
  }
  // A list top past the last position of a shorter list would show works the list does not
  // hold, under a thumb at the end of its track.
  WorkListTop = std::clamp(WorkListTop, 0, track_.Last());
  cards_.clear();  // other screens may have changed any work
  FillPersonList();
  Invalidate(true);
}

// Returns null for a number outside the works, or for an unread card while the tables are in use;
// the caller then draws an empty frame. A card already read is returned even during a calculation.
WorkCard* HRWDialog01::Card(int w) {
  if (w < 0 || w >= core::kWorkCount) return nullptr;
  if (auto it = cards_.find(w); it != cards_.end()) return &it->second;
  // A card is read from the work tables only while no calculation owns them.
  const bool tables_free = access_.MayAct();
  if (!tables_free) return nullptr;
  WorkCard& card = cards_[w] = ReadWorkCard(w);
  // Lets PaintWorkCards see that a read took place and the shared tables need restoring.
  ++card_reads_;
  return &card;
}

// The labels come first because PaintScreenLabels also draws the screen itself; the panel and the
// cards are laid over it.
void HRWDialog01::OnPaint() {
  { ui::PaintDC begin(*this); }
  PaintScreenLabels();
  PaintInfoPanel();
  PaintWorkCards();
}

void HRWDialog01::PaintScreenLabels() {
  auto dc = Canvas();
  DrawScreen(*dc);
  dc->SetBkMode(gfx::TRANSPARENT);
  dc->SelectFont(LargeFont());
  dc->SetTextColor(gfx::RGB(220, 220, 220));
  for (int k = 0; k < 5; ++k)
    dc->TextOut(k * 179 + 384, 576, Text3{"DATA CLEAR", "データクリア", "XOA DU LIEU"}.Current());
  dc->SelectFont(SmallFont());
  dc->SetTextColor(gfx::RGB(50, 50, 50));
  dc->TextOut(kTitleX.Current(), 80, Text3{"WORK DATA SELECT", "ワーク選択", "CHON CONG VIEC"}.Current());
}

// Writes the left column in fixed rows. The text colour is set once for the whole panel, so the
// red of the overdue warning has to be undone before the rows below it.
void HRWDialog01::PaintInfoPanel() {
  auto dc = Canvas();
  dc->SelectFont(SmallFont());
  dc->SetBkMode(gfx::TRANSPARENT);
  dc->SetTextColor(gfx::RGB(50, 50, 50));
  std::tm now{};
  Today(&now);
  const int year = now.tm_year + 1900, month = now.tm_mon + 1;
  dc->TextOut(kDateX.Current(), 103, Format(kDateFormat.Current().data(), year, month, now.tm_mday));
  // A paint type outside the known lines leaves this row blank.
  if (core::PaintType >= 0 && core::PaintType < core::kPaintLines) {
    // The installation names its lines; the fourth has a rheology variant of its own.
    std::string line = Format(std::string(Text3{"PAINT LINE %d", "塗料ライン %d", "DONG SON %d"}.Current()).c_str(),
                              core::PaintType + 1);
    if (core::PaintType == 3 && core::PaintTypeVariant == 1)
      line += Text3{" RHEOLOGY", " レオロジー", " LUU BIEN"}.Current();
    dc->TextOut(30, 140, line);
  }
  // The text starts with year, month and day as four, two and two characters. The length tests
  // keep substr within a short text: "202403" gives 2024, 03 and an empty day.
  const std::string y = update_info_.substr(0, std::min<std::size_t>(update_info_.size(), 4));
  const std::string m = update_info_.size() > 4 ? update_info_.substr(4, 2) : std::string();
  const std::string d = update_info_.size() > 6 ? update_info_.substr(6, 2) : std::string();
  const std::string date = Format(kUpdateDateFormat.Current().data(), y.c_str(), m.c_str(), d.c_str());
  dc->TextOut(
      30, 190,
      Format(std::string(Text3{"UPDATE DATA  %s", "データ更新日 %s", "CAP NHAT NGAY THANG %s"}.Current()).c_str(),
             date.c_str()));
  const int update_message = update_message_ ? update_message_() : core::SettingsBlock.WorkScreenChoices[2];
  warning_drawn_ = IsUpdateOverdue(update_info_, update_message, std::time(nullptr));
  if (warning_drawn_) {
    dc->SetTextColor(gfx::RGB(255, 0, 0));
    dc->TextOut(30, 210,
                Text3{"Not update for more than 30 days", "３０日以上更新されていません。", "Hon 30 ngay chua cap nhat"}
                    .Current());
    dc->SetTextColor(gfx::RGB(50, 50, 50));
  }
  if (core::SettingsBlock.WorkScreenChoices[1] == 0) {
    // The columns start where the layout puts them, or a gap after the widest text before
    // them where this font draws it wider than the layout allowed. The caption and the first
    // column are both capitals, so one narrow space between them reads as one phrase.
    const std::string caption(Text3{"WORK COUNT", "調色件数", "Dem"}.Current());
    const std::string rows[3] = {
        Format(std::string(Text3{"YEAR %4d %2d TOTAL", "%4d年%2d月 累計", "%4d/%2d TOAN BO"}.Current()).c_str(), year,
               month),
        Format(std::string(Text3{"YEAR %4d TOTAL", "%4d年 累計    ", "%4d TOAN BO   "}.Current()).c_str(), year),
        std::string(Text3{"TOTAL", "全累計", "TOAN BO"}.Current())};
    const int counts[3] = {counts_.month, counts_.year, counts_.total};
    const int space = dc->GetTextExtent(" ").cx;
    // If the caption measures 100 and three spaces 12, the labels move from 120 to 30 + 112 = 142.
    // A row 130 wide plus a space of 4 then moves the counts from 250 to 276.
    const int label_x = std::max(120, 30 + dc->GetTextExtent(caption).cx + dc->GetTextExtent("   ").cx);
    int count_x = 250;
    for (const std::string& row : rows) count_x = std::max(count_x, label_x + dc->GetTextExtent(row).cx + space);
    dc->TextOut(30, 240, caption);
    for (int r = 0; r < 3; ++r) {
      dc->TextOut(label_x, 240 + 20 * r, rows[r]);
      dc->TextOut(count_x, 240 + 20 * r, Format(": %d", counts[r]));
    }
  }
  dc->TextOut(30, 320, InstrumentCaption(core::CurrentInstrumentModel));
  dc->TextOut(30, 360, ScaleLine(core::SettingsBlock.ScaleConnectedSetting, core::SettingsBlock.ScaleModelSetting));
  dc->TextOut(30, 530, Text3{"Person in Charge", "ワーク担当者", "Nguoi lam viec"}.Current());
}

// Paints the five visible cards, copying a kept face where its key still fits and drawing the
// others anew. Without a data set it leaves the card area and the track untouched.
void HRWDialog01::PaintWorkCards() {
  if (core::PaintDataSetStatus == -1) return;
  auto dc = Canvas();
  // Restores the background behind the coat captions, which are drawn transparently and would
  // otherwise mix with the text of the card shown there before.
  DrawScreenBlock(*dc, 340, 528, 910, 40, 340, 528);
  const int reads_before = card_reads_;
  for (int k = 0; k < 5; ++k) {
    const int w = WorkListTop + k;
    const int x0 = CardLeft(k);
    WorkCard* card = Card(w);
    // Packs what changes a card's look besides its data: bit 0 for the selected work, bit 1 for a
    // render mode other than 0, the language above them. A selected card in such a mode with
    // language 1 has 1 + 2 + 4 = 7. The work's data is not part of the key, so code that changes a
    // work must drop its card from cards_.
    const int key = (w == core::CurrentWork ? 1 : 0) | (core::AppearanceRenderMode != 0 ? 2 : 0) |
                    (TouchLanguage(core::CurrentLanguage) << 2);
    if (card != nullptr && card->face_key == key && !card->face.IsNull()) {
      dc->BitBlt(x0, 76, kCardFaceWidth, kCardFaceHeight, card->face, 0, 0, gfx::SRCCOPY);
      continue;
    }
    const bool rheology = card != nullptr && card->rheology;
    // Selection is tested before rheology, so a selected rheology work shows the selection colour
    // and is still told apart by the R after its number.
    const gfx::Color state = w == core::CurrentWork ? gfx::RGB(250, 180, 30)
                             : rheology             ? gfx::RGB(250, 250, 250)
                                                    : gfx::RGB(110, 110, 110);
    dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, state});
    dc->MoveTo(x0, 76);
    dc->LineTo(x0, 616);
    dc->LineTo(x0 + 163, 616);
    dc->LineTo(x0 + 163, 76);
    dc->FillSolidRect(gfx::Rect{x0, 76, x0 + 163, 104}, state);
    dc->SelectFont(SmallFont());
    dc->SetBkMode(gfx::OPAQUE);
    dc->SetBkColor(state);
    dc->SetTextColor(gfx::RGB(50, 50, 50));
    dc->TextOut(x0 + 76, 81, Format(rheology ? "%d  R" : "%d", w + 1));
    // No face is stored for such a card, so the next paint tries to read it again.
    if (card == nullptr) continue;
    const int horizontal[2] = {x0 + 10, x0 + 153}, vertical[2] = {114, 267};
    // The large square sets the target against the latest measured step; the four small ones below
    // compare it with each step in turn.
    const core::AngleSpectra pair[2] = {card->target, card->steps[static_cast<std::size_t>(card->last_step)]};
    core::ColourTriple triples[2][10] = {};
    const core::TextureValues textures[2] = {card->target_texture, card->trial_texture};
    gui::graphs::PaintAppearancePair(*this, gfx::Rect{0, 768, 1280, 0}, 1, 1, 1, 1.0f, 1.0f, horizontal, vertical, 500,
                                     pair, triples, 0, textures, core::AppearanceRenderMode, 0);
    dc->SetBkMode(gfx::OPAQUE);
    dc->SetBkColor(gfx::RGB(55, 52, 52));
    dc->SetTextColor(gfx::RGB(220, 220, 220));
    for (int j = 0; j < 4; ++j) {
      // Multiplying before dividing keeps the rounding from adding up: the offsets are 0, 35, 71
      // and 107, so the last square, 34 wide, ends at 141 of the 143 pixels.
      const int tx = x0 + 10 + (143 * j) / 4;
      if (kTwoLineStepNames.Current()) {
        if (j == 0) dc->TextOut(tx, 270, "初回");
        if (j > 0) {
          dc->TextOut(tx, 270, "修正");
          dc->TextOut(tx, 286, j == 1 ? "１回" : j == 2 ? "２回" : "３回");
        }
      } else {
        dc->TextOut(j == 0 ? tx + 15 : tx + 8, 286, j == 0 ? std::string("F") : Format("C%d", j));
      }
      const int hs[2] = {tx, tx + 34}, vs[2] = {306, 386};
      const core::AngleSpectra one[2] = {card->target, card->steps[static_cast<std::size_t>(j)]};
      gui::graphs::PaintAppearancePair(*this, gfx::Rect{0, 768, 1280, 0}, 1, 1, 1, 1.0f, 1.0f, hs, vs, 500, one,
                                       triples, 0, textures, 0, 0);
      // Under the flakes, the centres of the first and third pictures: target left, step right.
      if (instruments::IsTriEffect(core::CurrentInstrumentModel)) {
        const gui::panels::SamplePictures* sides[2] = {&card->pictures[0],
                                                       &card->pictures[static_cast<std::size_t>(j) + 1]};
        for (int side = 0; side < 2; ++side)
          for (int slot : {0, 2}) {
            const auto i = static_cast<std::size_t>(slot);
            const gfx::Image* image = sides[side]->loaded[i] == 1 ? &sides[side]->images[i] : nullptr;
            // Two pictures of 17 pixels fill the 34 of the square above them, and the second row
            // starts where the first ends, at 389 + 35 = 424.
            const int left = tx + 17 * side, top = slot == 0 ? 389 : 424;
            PaintCentredPicture(*dc, image, gfx::Rect{left, top, left + 17, top + 35}, "");
          }
      }
    }
    dc->SelectFont(LargeFont());
    const std::string lines[3] = {card->maker, card->colour_code, card->person};
    for (int l = 0; l < 3; ++l) {
      gfx::Rect box{x0 + 10, 476 + 20 * l, x0 + 163, 496 + 20 * l};
      // Padding to 20 bytes widens the opaque background, so a short text also covers the end of a
      // longer one drawn there earlier. Longer texts are not cut by the format.
      dc->DrawText(Format("%-20s", lines[l].c_str()), box, gfx::DT_SINGLELINE);
    }
    // The caption is drawn dark and then light, one pixel further right and down, to give it a
    // shadow. With an opaque background the second drawing would wipe out the first.
    dc->SetBkMode(gfx::TRANSPARENT);
    std::string_view caption;
    int x = CoatCaptionX(k);
    if (!card->searched) {
      caption = Text3{"NOT SEARCHED", "未検索", "CHUA TIM KIEM"}.Current();
      x = k * 179 + kNotSearchedX.Current();
    } else {
      caption = CoatCaption(card->coat_type);
    }
    dc->SetTextColor(gfx::RGB(30, 30, 30));
    dc->TextOut(x, 544, caption);
    dc->SetTextColor(gfx::RGB(220, 220, 220));
    dc->TextOut(x + 1, 545, caption);
    // Kept, so that scrolling and dragging only copy the card.
    card->face = gfx::Image::Create(kCardFaceWidth, kCardFaceHeight);
    gfx::Canvas face(card->face);
    face.BitBlt(0, 0, kCardFaceWidth, kCardFaceHeight, *dc, x0, 76, gfx::SRCCOPY);
    card->face_key = key;
  }
  // Reading cards went through the output table: the current work's outputs come back.
  if (card_reads_ != reads_before) access_.LoadCurrentWork();
  // The track from the picture, which erases the old thumb, then the thumb.
  const int t = track_.thumb_length;
  // The restored strip reaches one thumb length beyond the track on both sides, so it also covers
  // a thumb standing over an end; a thumb of 20 makes it 847 + 40 = 887 wide.
  DrawScreenBlock(*dc, WorkListTrack::kLeft - t, kBarTop, 847 + 2 * t, 16, WorkListTrack::kLeft - t, kBarTop);
  if (!thumb_.IsNull() && t > 0)
    dc->StretchBlt(track_.ThumbLeft(WorkListTop), kBarTop, t, 16, thumb_, 0, 0, thumb_.Width(), thumb_.Height(),
                   gfx::SRCCOPY);
}

// Shared by the repeat timer and the click on release. At an end of the track the position stays
// the same and nothing is repainted.
void HRWDialog01::StepListScroll(int x) {
  const int next = track_.Step(x, WorkListTop);
  if (next == WorkListTop) return;
  WorkListTop = next;
  PaintWorkCards();
}

// CurrentWork must be set before the load, which works on that number. The repaint then redraws
// the old and the new selection, since bit 0 of their keys has changed.
void HRWDialog01::SelectCard(int k) {
  core::CurrentWork = std::clamp(WorkListTop + k, 0, core::kWorkCount - 1);
  // The reference correction belonged to the work left behind.
  core::ReferenceCorrectionSwitch = 0;
  access_.LoadCurrentWork();
  PaintWorkCards();
  if (core::WorkNameInTitle == 1) access_.WorkChanged();
}

// Adds a work to the counts if its first history step is measured, of trial kind 2, and has both
// an id and an amount among the leading slots. ClearWork calls it while the history still exists.
void HRWDialog01::CountFinishedWork(int w) {
  if (core::PaintDataSetStatus == -1) return;
  // The load follows CurrentWork, so the number is switched for the call and then restored. The
  // tables still hold work w afterwards; ClearWork loads the current work again later.
  if (w != core::CurrentWork) {
    const int kept = core::CurrentWork;
    core::CurrentWork = w;
    access_.LoadCurrentWork();
    core::CurrentWork = kept;
  }
  const core::HistoryRecord& first = core::HistoryTable[0];
  const core::GroupedFormula& f = first.Formula;
  const int slots[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
  bool id = false, amount = false;
  // The id and the amount are gathered separately over the four groups and need not come from the
  // same slot.
  for (int s : slots) id = id || f.Ids[s] != -1, amount = amount || f.Amounts[s] != 0.0;
  if (core::CurrentHistoryStep == -1 || first.TrialSpectra[0][0] == 0.0 || first.TrialKind != 2 || !id || !amount)
    return;
  // The order matters: read the stored settings, change the four counts, write, and then put the
  // kept block back. This way values held just in memory do not reach the file, and the counts
  // build on the stored ones.
  const core::SettingsRecord kept = core::SettingsBlock;
  core::AccessSettingsFile(core::kSettingsReadSystem);
  counts_ = CountOneMore({core::SettingsBlock.WorkCountTotal, core::SettingsBlock.WorkCountYear,
                          core::SettingsBlock.WorkCountMonth, core::SettingsBlock.WorkCountDate},
                         Today());
  core::SettingsBlock.WorkCountTotal = counts_.total;
  core::SettingsBlock.WorkCountYear = counts_.year;
  core::SettingsBlock.WorkCountMonth = counts_.month;
  core::SettingsBlock.WorkCountDate = counts_.date;
  core::AccessSettingsFile(core::kSettingsWriteSystem);
  core::SettingsBlock = kept;
}

// Asks first, with No as the default button, and then empties the work on card k, which need not
// be the selected one.
void HRWDialog01::ClearWork(int k) {
  if (core::PaintDataSetStatus == -1) return;
  const int w = WorkListTop + k;
  const std::string question =
      Format(std::string(Text3{"No.%d Data Delete. Are you sure? (Y/N)",
                               "データ No.%dを消去します。 宜しいですか？　(Y/N)", "Ban co xoa %d khong?"}
                             .Current())
                 .c_str(),
             w + 1);
  if (TouchMessage(question, platform::prompt::MB_YESNO | platform::prompt::MB_ICONQUESTION |
                                 platform::prompt::MB_DEFBUTTON2) != platform::prompt::IDYES)
    return;
  // Must come before the work is emptied, because it judges the history that is about to
  // disappear.
  CountFinishedWork(w);
  // A cleared work is judged by CIE 1994, as a new touch job is.
  core::EmptyTouchWork(w, static_cast<std::int16_t>(core::kDeltaE94));
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  core::WorkRheologyFlag[static_cast<std::size_t>(w)] = 0;
  // The cleared work must not show the pictures its target, results and steps left behind.
  if (instruments::DeliversSparkle(core::CurrentInstrumentModel)) {
    engine::RemoveWorkPictures(0, w, 0);
    for (int r = 0; r < core::kOutputCount; ++r) engine::RemoveWorkPictures(1, w, r);
    for (int s = 0; s < core::kHistorySteps; ++s) engine::RemoveWorkPictures(2, w, s);
  }
  // This page's pictures live in the work's card; the other screens load theirs from the files
  // each time they show a work, so dropping the card leaves no picture of the cleared work.
  cards_.erase(w);
  // Brings back the current work's tables, which the counting may have replaced with those of work
  // w, and takes up the emptied data if w is the current work.
  access_.LoadCurrentWork();
  if (auto list = GetDlgItem<ui::ComboBox>(kPersonListId)) list.SetCurSel(0);
  PaintWorkCards();
  if (core::IsTouchLanguage(core::CurrentLanguage))
    TouchMessage(Text3{"Data Delete Completed.", "データ消去完了しました。", "Da xoa du lieu."}.Current(),
                 platform::prompt::MB_OK | platform::prompt::MB_ICONINFORMATION);
  if (core::WorkNameInTitle == 1) access_.WorkChanged();
}

// Stores the chosen person in the current work. Entry 0 and a missing selection, which is
// negative, both clear the field and leave the three person texts as they are.
void HRWDialog01::OnSelChangePerson() {
  auto list = GetDlgItem<ui::ComboBox>(kPersonListId);
  const int p = list ? list.GetCurSel() : 0;
  const int w = core::CurrentWork;
  char* person = core::WorkPersonInCharge(w);
  if (p <= 0) {
    std::memset(person, 0, 32);
  } else {
    const char* record = reinterpret_cast<const char*>(core::PicStoreBuffer + 34 * (p - 1));
    if (record[0] == '\0') return;
    std::memcpy(person, record, 32);
    const std::string name(record, ::strnlen(record, 28));
    for (int t = 0; t < 3; ++t) {
      char* text = core::WorkPersonText(w, t);
      // A text that was never filled stays empty; the new name goes just into texts that already
      // exist.
      if (text[0] == '\0') continue;
      const std::string rewritten = RewritePersonText(std::string_view(text, 32), name);
      // Zeroing the whole field first keeps the tail of a longer old text from showing behind a
      // shorter new one.
      std::memset(text, 0, 32);
      std::memcpy(text, rewritten.data(), rewritten.size());
    }
  }
  // The write has to precede the repaint: the dropped card is read again from the store and would
  // otherwise bring back the old person.
  core::AccessTargetData(w, core::kTargetWrite);
  cards_.erase(w);
  PaintWorkCards();
}

// Sorts a press into two cases: the ends of the scroll bar, which start repeating steps, and the
// thumb, which may become a drag. Other presses take effect on release.
void HRWDialog01::OnLButtonDown(unsigned, ui::Point pt) {
  dragging_ = -1;
  thumb_press_ = false;
  const gui::ClickRect bar = kWorkCardHits[10].rect;
  if (bar.Contains(pt) && (pt.x < WorkListTrack::kLeft || pt.x > WorkListTrack::kRight)) {
    // The first repeated step comes after 200 ms. A shorter press is served by the release, which
    // reaches OnListScroll and moves the list once.
    SetTimer(kRepeatTimer, 200);
    press_x_ = pt.x;
    return;
  }
  // A press on the thumb becomes a drag once the system detects one: the pointer has left the
  // drag distance while held (DragDetect waits for that; here the moves tell it).
  const int left = track_.ThumbLeft(WorkListTop);
  thumb_press_ = pt.x > left && pt.x < left + track_.thumb_length && pt.y > kBarTop && pt.y < kBarTop + 16;
  press_at_ = pt;
}

// The move that turns a press into a drag goes on to set the list position at once, so the thumb
// does not wait for a further move.
void HRWDialog01::OnMouseMove(unsigned, ui::Point pt) {
  if (thumb_press_ && ui::DragDetected(press_at_, pt)) {
    thumb_press_ = false;
    dragging_ = 0;
  }
  if (dragging_ == -1) return;
  WorkListTop = track_.PositionAt(pt.x);
  PaintWorkCards();
}

void HRWDialog01::OnTimer(std::uintptr_t id) {
  // Uses the point of the press, so the direction does not change when the pointer wanders while
  // held.
  if (id == kRepeatTimer) StepListScroll(press_x_);
}

// Ends repeating and dragging before the click is passed on. released_at_ must be set before
// PressArea, since OnListScroll takes its direction from it.
void HRWDialog01::OnLButtonUp(unsigned, ui::Point pt) {
  KillTimer(kRepeatTimer);
  dragging_ = -1;
  thumb_press_ = false;
  released_at_ = pt;
  gui::PressArea(*this, kWorkCardHits, pt);
}

void HRWDialog01::OnCardHeader(int id) {
  const int k = id - kCardHeader0;
  // The comparison has to come before SelectCard changes CurrentWork. Pressing the header of the
  // selected work again leaves the person list alone.
  if (WorkListTop + k != core::CurrentWork)
    if (auto list = GetDlgItem<ui::ComboBox>(kPersonListId)) list.SetCurSel(0);
  SelectCard(k);
}

void HRWDialog01::OnCardDataClear(int id) { ClearWork(id - kDataClear0); }

void HRWDialog01::OnListScroll() { StepListScroll(released_at_.x); }

// Double clicks are matched against a table of their own, so a single click on a picture does not
// turn it.
void HRWDialog01::OnLButtonDblClk(unsigned, ui::Point pt) { gui::PressArea(*this, kAppearanceSquares, pt); }

// The render mode is shared by all cards, so the id is not needed. Bit 1 of the face key follows
// the mode and makes kept faces redraw when it changes between 0 and another value.
void HRWDialog01::OnAppearanceSquare(int /*id*/) {
  core::AppearanceRenderMode = core::FlipRenderMode(core::AppearanceRenderMode);
  PaintWorkCards();
}

const ui::MessageMap* HRWDialog01::GetMessageMap() const {
  using M = ui::MessageMapOf<HRWDialog01>;
  // Built once on the first call and shared by all pages of this class. The ranges need five
  // consecutive ids each, because the handlers get the card number by subtracting the first id.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&HRWDialog01::OnPaint),
          M::Mouse(ui::WM_LBUTTONUP, &HRWDialog01::OnLButtonUp),
          M::Mouse(ui::WM_LBUTTONDOWN, &HRWDialog01::OnLButtonDown),
          M::Mouse(ui::WM_MOUSEMOVE, &HRWDialog01::OnMouseMove),
          M::Mouse(ui::WM_LBUTTONDBLCLK, &HRWDialog01::OnLButtonDblClk),
          M::Timer(&HRWDialog01::OnTimer),
          M::ShowWindow(&HRWDialog01::OnShowWindow),
          M::Gated(M::SelChange(kPersonListId, &HRWDialog01::OnSelChangePerson)),
          // Choosing and clearing a work wait for the gate; the list
          // scrolls and the cards' pictures turn always.
          M::Gated(M::ClickedRange(kCardHeader0, kCardHeader0 + 4, &HRWDialog01::OnCardHeader)),
          M::Gated(M::ClickedRange(kDataClear0, kDataClear0 + 4, &HRWDialog01::OnCardDataClear)),
          M::Clicked(kListScroll, &HRWDialog01::OnListScroll),
          M::ClickedRange(kAppearance0, kAppearance0 + 4, &HRWDialog01::OnAppearanceSquare),
      });
  return &map;
}

}  // namespace app::touch
