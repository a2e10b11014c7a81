/*
 * Runs the modal screen that compares a job's target with its candidate formula and the trial
 * steps made from it, three neighbouring positions at a time. Position 0 is the candidate in the
 * output table and position j is history step j - 1; first_shown_ is the leftmost position, and
 * the painters of the columns, the panels and the trend chart's frame read it. Opening the dialog
 * builds the colorant table and the step cursor, which the painters then only read. Input handlers
 * change first_shown_, view_mode_ or the records, then call the painters directly on the screen's
 * canvas. The header has to be painted first because it lays the background over everything else.
 * Deleting a step is the one action that alters the job's data, and it writes the moved cursor
 * back to the core globals.
 */
#include "app/editions/touch/hrw_history.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <span>
#include <system_error>
#include <vector>

#include "app/editions/touch/hrw_dialog05.h"
#include "app/editions/touch/touch_bitmaps.h"
#include "app/editions/touch/touch_instruments.h"
#include "app/editions/touch/touch_rules.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/delimited_text.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/touch_state.h"
#include "core/data/work_tables.h"
#include "database/store/search_types.h"
#include "database/store/trial_fields.h"
#include "gui/database/open.h"
#include "gui/graphs/appearance_pair_painter.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/formula_text_painter.h"
#include "gui/panels/touch_job_painters.h"
#include "gui/panels/touch_sample_pictures.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace app::touch {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;

// Picks the background when the dialog opens: 0 loads the HISTORY1 picture, 1 loads HISTORY2, and
// any other value leaves the screen without one. It has to be set before OnInitDialog runs.
int ActiveWorkScreen = 0;

namespace {

// The panels' second view exists for the three-angle effect instruments only.
bool PanelViewModel() { return instruments::IsTriEffect(core::CurrentInstrumentModel); }

// Rectangles in screen pixels, each with the command id that a release inside it raises through
// PressArea. The entry with id 0 covers the trend chart. The three tall panel areas carry a
// condition, so they answer only for the instruments PanelViewModel accepts.
constexpr std::array<gui::ClickArea, 9> kHits = {{
    {{35, 696, 289, 746}, history::kReturn},
    {{35, 533, 291, 577}, history::kTrack},
    {{735, 94, 800, 112}, history::kDelete0},
    {{952, 94, 1015, 112}, history::kDelete0 + 1},
    {{1169, 94, 1232, 112}, history::kDelete0 + 2},
    {{36, 374, 290, 544}, 0},
    {{684, 303, 804, 725}, history::kPanel0, &PanelViewModel},
    {{900, 303, 1020, 725}, history::kPanel0 + 1, &PanelViewModel},
    {{1116, 303, 1236, 725}, history::kPanel0 + 2, &PanelViewModel},
}};
// The target and step picture at the top of each column, tested only for double clicks. The
// handler uses the rectangles alone, so the ids have no effect there.
constexpr std::array<gui::ClickArea, 3> kAppearanceAreas = {{
    {{683, 123, 802, 251}, 0},
    {{899, 123, 1020, 251}, 1},
    {{1115, 123, 1234, 251}, 2},
}};
// The step columns' left edges: 685 + trunc(i x 217.0).
int StepColumnX(int column) { return 685 + static_cast<int>(column * 217.0); }
// The BASE PAINT rows: 146 + trunc(k x 20.09) in single precision; the amount columns sit left
// of each step's appearance, the difference panels under it.
int RowY(int k) { return 146 + static_cast<int>(static_cast<float>(k) * 20.09f); }
// Gives 616, 834 and 1052, while StepColumnX gives 685, 902 and 1119. The two pitches differ by a
// pixel, so one cannot be derived from the other by a fixed offset.
int AmountX(int column) { return 616 + static_cast<int>(column * 218.0); }
// drag_ has three states: -1 for no drag, this value while the button is down on the thumb but the
// pointer has not moved away, and 0 while the thumb follows the pointer.
constexpr int kDragPending = 1;
// The chart is 254 x 170 pixels. The frame control and the chart's painter both take their size
// from these four numbers, so the frame stays on the chart when they change.
constexpr int kTrendLeft = 36, kTrendTop = 374, kTrendRight = 290, kTrendBottom = 544;

// The scale panel's frame is the chart's own rectangle: the template's frame, in this screen's
// pixels.
const std::array<ui::ControlTemplate, 2> kControls = {
    {CanvasControl(),
     {kHistoryScaleFrameId, ui::ControlKind::kFrame, "", kTrendLeft, kTrendTop, kTrendRight - kTrendLeft,
      kTrendBottom - kTrendTop, ui::WS_VISIBLE | ui::SS_BLACKFRAME}}};
// The template has no caption text of its own. Every window here with a title bar names itself
// (the other touch screens set theirs when they open): an empty title bar tells the user nothing
// and leaves the window unnamed in the desktop's window list. This one takes the screen's name,
// as its pictures are named.
const ui::DialogTemplate kTemplate{kHistoryDialogId,
                                   "HISTORY",
                                   kScreenWidth,
                                   kScreenHeight,
                                   "メイリオ",
                                   10,
                                   ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                   kControls,
                                   true};

gfx::Font SmallFont() { return TouchFont("MS Gothic", 13, 6, 400); }

// Additives are named from category 3 of the name table whatever the value of their class. An id
// outside the slots, or a kind above 3 that is not the additive class, gives an empty text, which
// keeps the array lookup in range. The length is capped at 64 because a full name field may have
// no terminator.
std::string ColorantText(const engine::HistoryColorantEntry& e) {
  const int category = e.kind == engine::kHistoryAdditiveClass ? 3 : e.kind;
  if (e.id < 0 || e.id >= core::kColorantSlots || category > 3) return {};
  const char* name = core::ColorantName[category][e.id];
  return std::string(name, ::strnlen(name, 64));
}

// All four edges count as inside, unlike the usual rectangle test that leaves out the right and
// bottom edges.
bool Within(const gui::ClickRect& r, ui::Point p) {
  return p.x >= r.left && p.x <= r.right && p.y >= r.top && p.y <= r.bottom;
}

// The difference lines of the trend chart: the highlight, 45 degrees and shade geometries.
constexpr gfx::Color kTrendColours[3] = {gfx::RGB(220, 220, 0), gfx::RGB(30, 240, 20), gfx::RGB(220, 50, 30)};

}  // namespace

// Scales the bitmap's width to the fixed thumb height, so the thumb keeps its proportions. The
// track then leaves one thumb width free at each end, where Click moves by a single position. A
// thumb 28 pixels wide gives a track from 63 to 263. A height of 0 gives width 0 and avoids the
// division.
HistoryTrack HistoryTrack::ForThumb(int bitmap_width, int bitmap_height) {
  HistoryTrack t;
  t.thumb_width = bitmap_height > 0 ? bitmap_width * history::kThumbHeight / bitmap_height : 0;
  t.left = 35 + t.thumb_width;
  t.right = 291 - t.thumb_width;
  return t;
}

// Returns the thumb's left edge for a position. The integer division drops a remainder, so the
// last position is pinned to the right end rather than computed; otherwise the thumb would stop a
// few pixels short. Earlier positions are held back too if the thumb would pass the right end.
int HistoryTrack::ThumbPosition(int p) const {
  const int step = (right - left) / history::kPositions;
  const int x = left + p * step;
  if (x < left) return left;
  if (p == history::kPositions - 1 || right < x + thumb_width) return right - thumb_width;
  return x;
}

// The inverse of ThumbPosition: where that does not clamp, feeding its result back in returns the
// same position. Points left of the track give 0, and points within a thumb width of the right end
// give the last position.
int HistoryTrack::PositionFromX(int x) const {
  if (x < left) return 0;
  if (right < x + thumb_width) return history::kPositions - 1;
  const int step = (right - left) / history::kPositions;
  // Each cell includes its left edge and excludes its right one, so neighbouring cells never both
  // claim a pixel. Whatever the division left over after the last full cell falls through to the
  // last position.
  for (int i = 0; i <= history::kPositions - 2; ++i)
    if (left + i * step <= x && x < left + (i + 1) * step) return i;
  return history::kPositions - 1;
}

// Beyond either end the view moves one position and stops at the first or last; on the track it
// jumps straight to the position under the pointer.
int HistoryTrack::Click(int x, int position) const {
  if (x < left) return std::max(position - 1, 0);
  if (right < x) return std::min(position + 1, history::kPositions - 1);
  return PositionFromX(x);
}

HRWHistory::HRWHistory(ui::Window parent) : TouchPage(kTemplate, parent, kHits) {}

// Sets up all the state the painters rely on. The base class goes first, and the colorant table is
// built last from the chosen candidate and the history.
bool HRWHistory::OnInitDialog() {
  TouchPage::OnInitDialog();
  RegisterTouchBitmaps();
  const char* prefix = core::TouchGeneration == 1 ? "HRW2_" : "HRW_";
  if (ActiveWorkScreen == 0 || ActiveWorkScreen == 1)
    background_ = LoadTouchPicture(std::string(prefix) + (ActiveWorkScreen == 0 ? "HISTORY1.bmp" : "HISTORY2.bmp"));
  thumb_ = LoadTouchPicture("HRW_scrollH2.bmp");
  // Without the thumb picture the track runs from 35 to 291 with a thumb of width 0. Nothing is
  // then drawn for it, and no press can start a drag because the grab test needs a point strictly
  // inside the thumb. Clicks on the track still scroll.
  track_ = thumb_.IsNull() ? HistoryTrack::ForThumb(0, 0) : HistoryTrack::ForThumb(thumb_.Width(), thumb_.Height());
  first_shown_ = 0;
  drag_ = -1;
  view_mode_ = 0;
  // last_filled is an index into the history table and is negative when no step is filled; the job
  // position that shows the step is one higher. The copy in core::LastFilledStep has to follow
  // every change to the cursor, as DeleteHistoryStep does.
  cursor_ = {engine::LastFilledHistoryStep(core::HistoryTable), core::CurrentHistoryStep};
  core::LastFilledStep = cursor_.last_filled;
  const int candidate = core::CurrentOutput;
  const core::OutputRecord* out =
      candidate >= 0 && candidate < core::kOutputCount ? &core::OutputTable[candidate] : nullptr;
  // The table is built once here and not again while scrolling. Its rows are indexed by job
  // position, and the extra order row tells which colorant stands on which line. Without a
  // candidate the coat type is passed as -1.
  table_ = engine::BuildStepColorantTable(out, out ? database::OutputCoatType(core::OutputTable[candidate]) : -1,
                                          core::HistoryTable, core::WorkTable[core::CurrentWork].CoatType);
  return true;
}

// Returns null for a position that has no data, and callers use that as their test for presence.
// Position 3, for example, is HistoryTable[2]. A candidate counts as absent when its first
// predicted value is exactly 0. Both indexes are checked here, so a caller that got a result may
// use job_step - 1 on the history table.
const core::AngleSpectra* HRWHistory::StepSpectra(int job_step) const {
  if (job_step == 0) {
    const int c = core::CurrentOutput;
    if (c < 0 || c >= core::kOutputCount || core::OutputTable[c].PredictedSpectra[0][0] == 0.0) return nullptr;
    return &core::OutputTable[c].PredictedSpectra;
  }
  const int t = job_step - 1;
  if (t < 0 || t >= core::kHistorySteps || !engine::HistoryStepPresent(core::HistoryTable[t])) return nullptr;
  return &core::HistoryTable[t].TrialSpectra;
}

// Caches pictures by path and reloads one when the file's write time changes, so a repaint does
// not read the disk image again. The reference points into pictures_, so it must not be kept
// across DeleteHistoryStep, which empties that cache.
const gfx::Image& HRWHistory::Picture(const std::string& path) {
  static const gfx::Image kNone;
  if (path.empty()) return kNone;
  std::error_code ec;
  const auto host = platform::fs::HostPath(path);
  const auto when = std::filesystem::last_write_time(host, ec);
  const long long time = ec ? -1 : static_cast<long long>(when.time_since_epoch().count());
  CachedPicture& c = pictures_[path];
  // A file that exists but gave no image is tried again on every call, since it may have been read
  // while still being written. A file that has gone gets time -1, and its old image is dropped
  // instead of being shown further.
  if (c.time != time || (time != -1 && c.image.IsNull())) {
    c.time = time;
    c.image = gfx::Image();
    if (time != -1) c.image.Load(host);
  }
  return c.image;
}

// The paint object is opened and closed at once to answer the paint request; the drawing itself
// goes through Canvas(), as it does when a handler repaints. The header comes first because its
// background covers the whole screen and would wipe out anything drawn before it.
void HRWHistory::OnPaint() {
  { ui::PaintDC begin(*this); }
  PaintHeader();
  PaintStepComparisonTable();
  PaintStepPanels();
  PaintStepTrendChart();
}

void HRWHistory::PaintHeader() {
  auto dc = Canvas();
  // A missing picture draws nothing, here and wherever the screen restores from it.
  if (!background_.IsNull())
    dc->BitBlt(0, 0, background_.Width(), background_.Height(), background_, 0, 0, gfx::SRCCOPY);
  // The Japanese faces draw bold enough at lighter weights.
  static constexpr core::LocalChoice<int> kReturnWeight{700, 400}, kTitleWeight{700, 500};
  dc->SetBkMode(gfx::TRANSPARENT);
  dc->SelectFont(TouchFont("MS Gothic", 28, 12, kReturnWeight.Current()));
  dc->SetTextColor(gfx::RGB(220, 220, 220));
  dc->TextOut(127, 707, Only3({"RETURN", " 戻る ", "LUI LAI"}));
  dc->SelectFont(TouchFont("Meiryo UI", 18, 6, kTitleWeight.Current()));
  dc->SetTextColor(gfx::RGB(50, 50, 50));
  dc->TextOut(180, 125, Only3({"HISTORY", "調色履歴", "LICH SU"}));
  static constexpr Text3 kLabels[4] = {{"CAR MAKER", "カーメーカー", "HANG XE HOI"},
                                       {"COLOR CODE", "カラーコード", "CMA MAU"},
                                       {"COATING TYPE", "コートタイプ", "LOAI SON"},
                                       {"Unique Code", "vor番号", "vor"}};
  for (int i = 0; i < 4; ++i) dc->TextOut(40, 160 + 30 * i, Only3(kLabels[i]));
  const int candidate = core::CurrentOutput;
  if (candidate < 0 || candidate >= core::kOutputCount) return;  // no chosen record: the labels alone
  core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  const std::string maker = platform::text::FromField(JobCarMakerCode(w));
  // An empty maker code is not looked up, so only the colon stands on that line.
  dc->TextOut(135, 160, ": " + (maker.empty() ? std::string() : core::CarMakerName(maker, "")));
  dc->TextOut(135, 190, ": " + platform::text::FromField(JobColorCode(w)));
  // The coating type is the chosen record's own, which may differ from the work's.
  static constexpr Text3 kCoats[5] = {{": 2-COAT", ": 2コート", ": 2 LOP AO"},
                                      {": SOLID", ": ソリッド", ": SOLID"},
                                      {": 3-COAT", ": 3コート", ": 3 LOP AO"},
                                      {": CANDY", ": キャンディ", ": CANDY"},
                                      {": DOUBLE", ": ダブル", ": DOUBLE"}};
  // Coat items count from 1, which is why the text index is item - 1. A coat type without an item
  // must be caught first, and then shows just the colon.
  const TouchCoatItem item = CoatItemOf(database::OutputCoatType(core::OutputTable[candidate]));
  dc->TextOut(135, 220, item == kNoCoatItem ? std::string_view(":") : kCoats[item - 1].For(core::CurrentLanguage));
  dc->TextOut(135, 250,
              Format(": %s %s", platform::text::FromField(JobUniqueCode(w)).c_str(),
                     platform::text::FromField(JobSecondCode(w)).c_str()));
}

namespace {

constexpr gfx::Color kTableText = gfx::RGB(220, 220, 220), kTableBack = gfx::RGB(55, 52, 52);
// The number of table lines drawn, and the bound for every row index in both formulation tables.
// Lines are about 20 pixels apart.
constexpr int kTableRows = 30;

// The comparison's fonts: captions, the lists and the pictures' labels.
struct TableFonts {
  gfx::Font caption = TouchFont("MS Gothic", 16, 0, 500);
  gfx::Font list = TouchFont("MS Gothic", 14, 0, 500);
  gfx::Font label = TouchFont("MS Gothic", 9, 0, 400);
};

// A colorant's swatch in the name column: flake strips of the second spectral block of its
// primary data.
void PaintColorantSwatch(ui::Window window, int category, int id, int y) {
  // A colorant without level data simply gets no swatch. The 17-pixel height leaves a small gap
  // within the 20-pixel row pitch.
  if (const core::AngleSpectra* block = gui::graphs::ColorantLevelSpectra(category, id, 1))
    gui::graphs::PaintFlakeChip(window, *block, 342, 388, y, y + 17);
}

}  // namespace

// Draws the top of one column: the target beside the step's sample, as camera pictures or as a
// rendered pair, with the caption and the DELETE label above. Both formulation tables use it, and
// they pass different Vietnamese texts for the first trial.
void HRWHistory::PaintStepColumn(gfx::Canvas& dc, int column, bool image_view, std::string_view init_vietnamese) {
  const int n = first_shown_ + column;
  const int x0 = StepColumnX(column);
  const core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  const TableFonts fonts;
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SetTextColor(kTableText);
  if (image_view) {
    dc.SelectFont(fonts.label);
    PaintStepPictures(dc, x0, n);
  } else {
    // A step without data is drawn all the same, from its empty spectra.
    const int candidate = std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1);
    // The clamps only keep the indexes valid when no candidate is chosen or n is 0; the choice
    // between candidate and trial is made by n itself. The geometry and band counts are limited to
    // 10 and 31 for the same reason, as those are the sizes of the buffers filled below.
    const int trial = std::clamp(n - 1, 0, core::kHistorySteps - 1);
    const core::AngleSpectra& sample =
        n == 0 ? core::OutputTable[candidate].PredictedSpectra : core::HistoryTable[trial].TrialSpectra;
    const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
    const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
    // Entry 0 is the target and entry 1 the step. Only the measured geometries and bands are
    // copied, and the rest stays zero.
    core::AngleSpectra pair[2] = {};
    for (int g = 0; g < geometries; ++g) {
      const auto gi = static_cast<std::size_t>(g);
      std::copy_n(work.TargetSpectra[gi].begin(), bands, pair[0][gi].begin());
      std::copy_n(sample[gi].begin(), bands, pair[1][gi].begin());
    }
    const int horizontal[2] = {x0, x0 + 118}, vertical[2] = {123, 252};
    core::ColourTriple triples[2][10] = {};
    // The step's own texture; the target's only where the instrument's stored values stand.
    core::TextureValues textures[2] = {};
    const float* step_texture =
        n == 0 ? core::OutputTable[candidate].TextureValues : core::HistoryTable[trial].TextureValues;
    std::copy_n(step_texture, textures[1].size(), textures[1].begin());
    // Where the instrument has no stored target texture, the target borrows the step's own. Both
    // halves are then rendered with the same texture, and only their colour can differ.
    if (TouchInstrumentOf(core::CurrentInstrumentModel).stored_target_texture)
      std::copy_n(work.TextureValues, textures[0].size(), textures[0].begin());
    else
      textures[0] = textures[1];
    gui::graphs::PaintAppearancePair(*this, gfx::Rect{0, 768, 1280, 0}, 1, 1, 1, 1.0f, 1.0f, horizontal, vertical, 500,
                                     pair, triples, 0, textures, core::AppearanceRenderMode, 0);
  }
  dc.SelectFont(fonts.caption);
  dc.SetTextColor(kTableText);
  // Position 1 is the first trial, so corrections count from position 2: position 4 reads CORR.3
  // and shows HistoryTable[3].
  const std::string caption = n == 0 ? std::string(Text3{" CAND ", " 候補 ", " CAND "}.Spoken())
                              : n == 1
                                  ? std::string(Text3{" INIT ", " 初回 ", init_vietnamese}.Spoken())
                                  : Format(std::string(Text3{"CORR.%d", "修正 %d", "CORR.%d"}.Spoken()).c_str(), n - 1);
  dc.TextOut(x0 - 45, 98, caption);
  // Only the latest filled step offers deletion. With last_filled 2 that is position 3. The test
  // for n >= 1 keeps the candidate from being offered when last_filled is -1 and the sum is 0.
  const bool deletable = n >= 1 && n == cursor_.last_filled + 1;
  dc.TextOut(x0 + 58, 98, deletable ? Text3{"DELETE", " 削除 ", "XOA BO"}.Spoken() : std::string_view("      "));
}

// Draws the three columns, then the colorant names, then the amounts. The names are written
// transparently, so repainting over them is correct only while the list is unchanged; after a
// change the background has to be restored first.
void HRWHistory::PaintStepComparisonTable() {
  auto dc = Canvas();
  const TableFonts fonts;
  // The captions' band comes back from the screen's picture.
  if (!background_.IsNull()) dc->BitBlt(500, 90, 740, 100, background_, 500, 90, gfx::SRCCOPY);
  const bool image_view = view_mode_ == 1;
  for (int c = 0; c < 3; ++c) PaintStepColumn(*dc, c, image_view, " INIT ");

  // The colorant column: numbered per group, a swatch for the colorants, a total line after
  // each group.
  dc->SelectFont(fonts.list);
  dc->SetBkColor(kTableBack);
  dc->SetBkMode(gfx::TRANSPARENT);
  dc->SetTextColor(kTableText);
  dc->TextOut(448, 126, Text3{"BASE PAINT", "  原色名  ", "   SON    "}.Spoken());
  const std::string total_caption(Text3{"   TOTAL  ", "   合計   ", "  TOAN BO "}.Spoken());
  // The order row fixes the line of each colorant for all steps, so index k means the same
  // colorant in every amount column. An empty entry separates two groups, and its line carries the
  // total of the group above.
  const engine::StepColorantRow& list = table_[engine::kColorantOrderRow];
  // An entry beyond the table counts as empty: it ends the group before it.
  auto ends_group = [&list](int k) { return k + 1 >= kTableRows || list[static_cast<std::size_t>(k + 1)].Empty(); };
  // Numbering restarts in each group. With colorants on rows 0 to 2, an empty row 3 and more from
  // row 4, the lines read 1, 2, 3, then the total caption on row 3, then 1 again on row 4.
  int number = 1;
  for (int k = 0; k < kTableRows; ++k) {
    const engine::HistoryColorantEntry& e = list[static_cast<std::size_t>(k)];
    if (e.Empty()) continue;
    const int y = RowY(k);
    dc->TextOut(396, y, Format("%2d:%-20s", number, ColorantText(e).c_str()));
    ++number;
    if (e.kind != engine::kHistoryAdditiveClass) PaintColorantSwatch(*this, e.kind, e.id, y);
    if (ends_group(k)) {
      dc->TextOut(448, RowY(k + 1), total_caption);
      number = 1;
    }
  }

  // The amounts in grams under each step, opaque so that a blank cell erases what stood there.
  dc->SetBkMode(gfx::OPAQUE);
  for (int c = 0; c < 3; ++c) {
    const int n = first_shown_ + c;
    const int ax = AmountX(c);
    dc->SelectFont(fonts.list);
    dc->SetBkColor(kTableBack);
    dc->SetTextColor(kTableText);
    dc->TextOut(ax - 15, 126, Text3{"FORMULATION", "  配合量   ", "So luong pha tron"}.Spoken());
    // The cap keeps a high position from reading the order row, which lies behind the step rows
    // and holds no step's amounts.
    const engine::StepColorantRow& row = table_[static_cast<std::size_t>(std::min(n, engine::kColorantOrderRow - 1))];
    double sum = 0.0;
    for (int k = 0; k < kTableRows; ++k) {
      const engine::HistoryColorantEntry& e = row[static_cast<std::size_t>(k)];
      // The blank is seven characters wide, the same as an amount printed with %6.1fg, so it
      // covers an earlier number completely.
      if (e.Empty() || e.amount == 0.0f) {
        dc->TextOut(ax, RowY(k), "       ");
      } else {
        dc->TextOut(ax, RowY(k), Format("%6.1fg", e.amount));
        sum += e.amount;
      }
      // A group without amounts in this step shows no total: its total row stays blank.
      if (!list[static_cast<std::size_t>(k)].Empty() && ends_group(k) && sum != 0.0) {
        dc->TextOut(ax, RowY(k + 1), Format("%6.1fg", sum));
        sum = 0.0;
        // Skips the line that now holds the total. With 10, 5 and 2.5 g on rows 0 to 2, the total
        // 17.5g is written on row 3 and the loop goes on at row 4. Without the skip, row 3 would
        // be visited as an empty entry and its blank would erase the total.
        ++k;
      }
    }
  }
}

void HRWHistory::PaintStepPictures(gfx::Canvas& dc, int x, int n) {
  // The first and third pictures of the measure type stand for 15 and 45 degrees; each
  // quadrant shows the middle of its picture, or black without one. Only the sparkle
  // instruments' jobs have pictures to load; for another instrument, or a view the type does
  // not load, the quadrant is black: a picture kept from before could only be another
  // screen's or another step's, shown under this step's caption.
  const bool pictured = instruments::DeliversSparkle(core::CurrentInstrumentModel);
  const int type = core::MeasureConditions.MeasureType;
  // The history shows the "_M" picture for type 1, as the colour-management screen does.
  const auto& views = gui::panels::kColourManagementPictureViews;
  // An unknown measure type gives view -1 for both angles, which leads to black quadrants instead
  // of an index beyond the view table.
  const bool known = type >= 0 && type < static_cast<int>(views.size());
  const int view_of[2] = {known ? views[static_cast<std::size_t>(type)][0] : -1,
                          known ? views[static_cast<std::size_t>(type)][2] : -1};
  constexpr int kW = 59, kH = 64;
  // The quadrants run down the left half first: 0 and 1 are the target at 15 and 45 degrees, 2 and
  // 3 the step at the same angles. Each is 59 x 64 pixels.
  for (int q = 0; q < 4; ++q) {
    const bool step = q >= 2;
    const int angle = q % 2;  // 0: 15 degrees, 1: 45 degrees
    const int ox = x + (step ? kW : 0), oy = 123 + angle * kH;
    const int view = view_of[angle];
    // The path stays empty when no picture applies, and Picture answers that with a null image.
    // The second argument selects the source: 0 the target, 1 the candidate, 2 the history step n
    // - 1.
    std::string path;
    if (pictured && view >= 0)
      path = !step    ? core::BuildSampleImagePath(core::kImageSourceWork, 0, core::CurrentWork, 0, 0, view)
             : n == 0 ? core::BuildSampleImagePath(core::kImageSourceWork, 1, core::CurrentWork,
                                                   std::max(core::CurrentOutput, 0), 0, view)
                      : core::BuildSampleImagePath(core::kImageSourceWork, 2, core::CurrentWork, n - 1, 0, view);
    const gfx::Image& picture = Picture(path);
    if (picture.IsNull()) {
      dc.FillSolidRect(gfx::Rect{ox, oy, ox + kW, oy + kH}, gfx::RGB(0, 0, 0));
      continue;
    }
    // The crop is taken at full size from the centre, without scaling. A picture 659 pixels wide
    // is read from column 300 on.
    const int sx = (picture.Width() - kW) / 2, sy = (picture.Height() - kH) / 2;
    picture.Draw(dc, gfx::Rect{ox, oy, ox + kW, oy + kH}, gfx::Rect{sx, sy, sx + kW, sy + kH});
    dc.TextOut(ox + 5, oy + 5, angle == 0 ? "15 deg." : "45 deg.");
  }
}

// Draws the panel chosen by view_mode_ and then the scroll bar, whose thumb shows first_shown_.
void HRWHistory::PaintStepPanels() {
  auto dc = Canvas();
  dc->SelectFont(SmallFont());
  if (view_mode_ == 0)
    PaintColourDifferencePanel(*dc);
  else if (view_mode_ == 1)
    PaintSparklePanel(*dc);
  else
    return;  // a view with no panel draws nothing, its scroll bar included
  // The scroll bar: the track strip from the background, then the thumb.
  const int strip_left = track_.left - track_.thumb_width;
  // With the values ForThumb sets, the thumb width cancels out: the strip always starts at 35 and
  // is 256 pixels wide. It therefore covers the track and both end zones, and the old thumb
  // disappears wherever it stood.
  const int strip_width = track_.right + 2 * track_.thumb_width - track_.left;
  if (!background_.IsNull())
    dc->BitBlt(strip_left, history::kTrackTop, strip_width, history::kThumbHeight, background_, strip_left,
               history::kTrackTop, gfx::SRCCOPY);
  if (!thumb_.IsNull() && track_.thumb_width > 0) {
    const int x = track_.ThumbPosition(first_shown_);
    thumb_.Draw(*dc,
                gfx::Rect{x, history::kTrackTop, x + track_.thumb_width, history::kTrackTop + history::kThumbHeight});
  }
}

namespace {

// The horizontal centre of the first column's plots; kPanelRows holds the vertical centres. The
// plots reach 42 pixels from the centre at full scale.
constexpr int kPanelX = 734;
constexpr int kPanelRows[3] = {378, 518, 658};
constexpr gfx::Color kPanelGrey = gfx::RGB(55, 52, 52);

void PanelPoint(gfx::Canvas& dc, int x, int y) { dc.Ellipse(x - 3, y - 3, x + 3, y + 3); }

// The panel area under a column, from the background where there is one.
void RestorePanel(gfx::Canvas& dc, const gfx::Image& background, int o) {
  // Restores 120 x 440 pixels so that points and numbers from the previous position do not remain.
  // Without a background nothing is erased.
  if (!background.IsNull()) dc.BitBlt(kPanelX + o - 50, 313, 120, 440, background, kPanelX + o - 50, 313, gfx::SRCCOPY);
}

}  // namespace

// Computes the differences of up to three steps from the target at geometries 1, 3 and 5, the
// highlight, 45 degrees and shade. A null column stays marked absent and does not affect the
// scale. All columns share one scale, taken from the largest single L, a or b difference, so that
// points can be compared between steps.
HistoryPanelValues HistoryColourPanelValues(const core::AngleSpectra& target,
                                            const std::array<const core::AngleSpectra*, 3>& columns) {
  HistoryPanelValues v;
  double m = 0;
  core::ColourTriple standard[3];
  for (int r = 0; r < 3; ++r) standard[r] = core::SpectrumToLab(target[2 * r + 1], 99, 99);
  for (int c = 0; c < 3; ++c) {
    if (!columns[c]) continue;
    v.present[c] = true;
    for (int r = 0; r < 3; ++r) {
      const core::ColourTriple lab = core::SpectrumToLab((*columns[c])[2 * r + 1], 99, 99);
      for (int k = 0; k < 3; ++k) {
        v.delta[c][r][k] = lab[k] - standard[r][k];
        m = std::max(m, std::abs(v.delta[c][r][k]));
      }
      v.delta_e[c][r] = core::DeltaEab(lab, standard[r]);
    }
  }
  v.scale = engine::DifferenceScale(m);
  return v;
}

// Plots each step's difference from the target for three geometries. The panel area is restored
// even for a position without data, so that scrolling there leaves only the headings.
void HRWHistory::PaintColourDifferencePanel(gfx::Canvas& dc) const {
  const bool known = core::IsTouchLanguage(core::CurrentLanguage);
  std::array<const core::AngleSpectra*, 3> columns{};
  for (int c = 0; c < 3; ++c) columns[c] = StepSpectra(first_shown_ + c);
  const HistoryPanelValues v = HistoryColourPanelValues(core::WorkTable[core::CurrentWork].TargetSpectra, columns);
  dc.SelectFont(TouchFont("MS Gothic", 12, 0, 400));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kPanelGrey);
  dc.SetTextColor(gfx::RGB(220, 220, 220));
  dc.SelectBrush(gfx::Brush{gfx::BS_SOLID, gfx::RGB(255, 255, 255)});
  static constexpr Text3 kNames[3] = {
      {"HILITE", "ﾊｲﾗｲﾄ", "HILITE"}, {"45 Deg.", "45°", "45°"}, {"SHADE", "ｼｪｰﾄﾞ", "SHADE"}};
  for (int c = 0; c < 3; ++c) {
    const int o = static_cast<int>(c * 216.0);
    RestorePanel(dc, background_, o);
    for (int r = 0; r < 3; ++r) {
      const int x = kPanelX + o, y = kPanelRows[r];
      if (known) dc.TextOut(x - 45, y - 69, kNames[r].Current());
      if (!v.present[c]) continue;
      const auto& d = v.delta[c][r];
      dc.TextOut(x - 45, y + 51, Format("ΔE*=%5.2f", v.delta_e[c][r]));
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, r == 0 ? gfx::RGB(50, 50, 50) : gfx::RGB(250, 250, 250)});
      // The a difference goes to the right and the b difference upwards, hence the minus sign,
      // since pixel rows grow downwards. The L difference has its own vertical axis 54 pixels to
      // the right. At scale 2 a difference of 1 moves a point 21 pixels.
      PanelPoint(dc, x + static_cast<int>(42 * d[1] / v.scale), y - static_cast<int>(42 * d[2] / v.scale));
      PanelPoint(dc, x + 54, y - static_cast<int>(42 * d[0] / v.scale));
    }
  }
}

// Shows sparkle area against intensity for two angles as arrows from the chart's centre, with the
// numbers below. The scale is taken over all six texture entries and all three columns, including
// entries that are not plotted, so the longest arrow may stay short of the edge.
void HRWHistory::PaintSparklePanel(gfx::Canvas& dc) const {
  const bool known = core::IsTouchLanguage(core::CurrentLanguage);
  static constexpr Text3 kAngles[2] = {{"HILITE", "ﾊｲﾗｲﾄ"}, {"45 Deg.", "45°"}};
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  // The differences of entries 0..5, step minus target; columns without data keep 0.
  double d[3][6] = {};
  bool present[3] = {};
  double m = 0;
  for (int c = 0; c < 3; ++c) {
    const int n = first_shown_ + c;
    // This test also protects the index n - 1 below, because StepSpectra returns null for any
    // position outside the history table.
    if (!StepSpectra(n)) continue;
    present[c] = true;
    const float* step =
        n == 0 ? core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)].TextureValues
               : core::HistoryTable[n - 1].TextureValues;
    for (int k = 0; k < 6; ++k) {
      d[c][k] = double{step[k]} - w.TextureValues[k];
      m = std::max(m, std::abs(d[c][k]));
    }
  }
  const double scale = engine::DifferenceScale(m);
  // Sparkle area and intensity of each angle, in the record's order.
  const int kArea[2] = {core::kTextureSa15, core::kTextureSa45},
            kIntensity[2] = {core::kTextureSi15, core::kTextureSi45};
  const gfx::Image& chart = SparkleChart();
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(kPanelGrey);
  dc.SetTextColor(gfx::RGB(220, 220, 220));
  dc.SelectBrush(gfx::Brush{gfx::BS_SOLID, gfx::RGB(255, 255, 255)});
  for (int c = 0; c < 3; ++c) {
    const int o = static_cast<int>(c * 217.0);
    const int x = kPanelX + o;
    RestorePanel(dc, background_, o);
    if (!chart.IsNull()) {
      dc.BitBlt(x - 48, 316, 115, 115, chart, 0, 0, gfx::SRCCOPY);
      dc.BitBlt(x - 48, 454, 115, 115, chart, 0, 0, gfx::SRCCOPY);
    }
    dc.FillSolidRect(gfx::Rect{x - 48, 592, x + 67, 707}, kPanelGrey);
    dc.SelectFont(TouchFont("MS Gothic", 12, 0, 400));
    dc.TextOut(x - 45, 288, Format("    Scale:%4.1f", scale));
    for (int r = 0; r < 2; ++r) {
      const int y = kPanelRows[r];
      if (known) dc.TextOut(x - 45, y - 69, kAngles[r].Current());
      if (!present[c]) continue;
      // For the upper chart this is its middle: the 115-pixel picture starts at x - 48 and 316,
      // and 57 pixels further lie x + 9 and 373, which is 378 - 5.
      const int cx = x + 9, cy = y - 5;
      const int px = cx + static_cast<int>(d[c][kArea[r]] * 42 / scale);
      const int py = cy - static_cast<int>(d[c][kIntensity[r]] * 42 / scale);
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 250, 50)});
      dc.MoveTo(cx, cy);
      dc.LineTo(px, py);
      dc.SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 50, 50)});
      PanelPoint(dc, px, py);
    }
    dc.SelectFont(TouchFont("MS Gothic", 14, 0, 400));
    if (known) {
      dc.TextOut(x - 40, 598, kAngles[0].Current());
      dc.TextOut(x - 40, 658, "45°");
    }
    // The numbers are printed for absent columns too, where the differences are still 0.
    dc.TextOut(x - 40, 618, Format(" ⊿Sa:%5.1f", d[c][kArea[0]]));
    dc.TextOut(x - 40, 638, Format(" ⊿Si:%5.1f", d[c][kIntensity[0]]));
    dc.TextOut(x - 40, 678, Format(" ⊿Sa:%5.1f", d[c][kArea[1]]));
    dc.TextOut(x - 40, 698, Format(" ⊿Si:%5.1f", d[c][kIntensity[1]]));
  }
}

// Loads the chart on first use. The separate flag records the attempt, so a missing picture is not
// searched for again at every repaint.
const gfx::Image& HRWHistory::SparkleChart() const {
  if (!sparkle_chart_loaded_) {
    sparkle_chart_ = LoadTouchPicture("image_115.bmp");
    sparkle_chart_loaded_ = true;
  }
  return sparkle_chart_;
}

// Draws the colour difference of every position as lines, with labels and swatches above and a
// frame around the three positions in the columns. The lines and labels use a logical plane with y
// upwards, while the flake swatches are placed in pixels, so the mapping is switched off between
// them and set again for the frame.
void HRWHistory::PaintStepTrendChart() {
  auto dc = Canvas();
  const gfx::Rect chart{kTrendLeft, kTrendTop, kTrendRight, kTrendBottom};
  const int width = chart.right - chart.left, height = chart.bottom - chart.top;
  dc->FillSolidRect(chart, gfx::RGB(0, 0, 0));
  // The chart's logical plane: x 0..400 to the right, y 0..190 upwards, over 437 x 420.
  const int kept_mode = dc->SetMapMode(gfx::MM_ANISOTROPIC);
  // The negative viewport height turns the y axis upwards. The origin falls on pixel (46, 535),
  // and the graph's upper right corner (400, 190) lands near (278, 458). The swatch layout below
  // repeats 437, 420, 0.04 and 0.95, so these numbers must be changed together.
  dc->SetWindowExt(437, 420);
  dc->SetViewportExt(width, -height);
  dc->SetViewportOrg(chart.left + static_cast<int>(static_cast<float>(width) * 0.04f),
                     chart.top + static_cast<int>(static_cast<float>(height) * 0.95f));
  const core::AngleSpectra& target = core::WorkTable[core::CurrentWork].TargetSpectra;
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  core::ColourTriple standard[10] = {};
  for (int g = 0; g < geometries; ++g) standard[g] = core::SpectrumToLab(target[g], 99, 99);
  // Position 0 the candidate, position j history step j - 1 (the last step has no position).
  double values[11][10] = {};
  bool present[11] = {};
  double largest = 0;
  // One position more than there are steps, because position 0 is the candidate; the arrays hold
  // 11 entries for that reason.
  for (int p = 0; p <= core::kHistorySteps; ++p) {
    const core::AngleSpectra* s = StepSpectra(p);
    if (!s) continue;
    present[p] = true;
    for (int g = 0; g < geometries; ++g) {
      values[p][g] = core::DeltaEab(core::SpectrumToLab((*s)[g], 99, 99), standard[g]);
      // The geometries before the highlight, 45 degrees and shade do not set the scale.
      if (g != 0 && g != 2 && g != 4) largest = std::max(largest, values[p][g]);
    }
  }
  const double scale = engine::StepTrendScale(largest);
  dc->SelectFont(TouchFont("MS Gothic", 28, 0, 400));
  dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 50, 200)});
  for (int x = 20; x <= 380; x += 20) {
    dc->MoveTo(x, 0);
    dc->LineTo(x, 190);
  }
  for (int j = 1; j <= 19; ++j) {
    dc->MoveTo(0, static_cast<int>(j * 9.5));
    dc->LineTo(400, static_cast<int>(j * 9.5));
  }
  // Without a candidate no line is drawn; a step draws its segment from the one before it.
  for (int g = 0; g < geometries && present[0]; ++g) {
    if (g == 0 || g == 2 || g == 4) continue;
    // After the skip above, g is 1, 3 or 5 here, and (g - 1) / 2 gives colour 0, 1 or 2. The limit
    // keeps higher geometries from indexing past the three colours.
    if (g <= 5)
      dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kTrendColours[(g - 1) / 2]});  // later geometries keep the shade's
    for (int k = 0; k <= 8; ++k) {
      if (!present[k + 1]) continue;
      // A difference equal to the scale reaches the top of the graph at 190, and half of it lies
      // on the grey line at 95.
      dc->MoveTo(40 * k, static_cast<int>(values[k][g] * 190.0 / scale));
      dc->LineTo(40 * (k + 1), static_cast<int>(values[k + 1][g] * 190.0 / scale));
    }
  }
  dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 200, 200)});
  dc->MoveTo(0, 0);
  dc->LineTo(0, 190);
  dc->LineTo(400, 190);
  dc->LineTo(400, 0);
  dc->LineTo(0, 0);
  dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(150, 150, 150)});
  dc->MoveTo(0, 95);
  dc->LineTo(400, 95);
  dc->SetBkMode(gfx::OPAQUE);
  dc->SetBkColor(gfx::RGB(0, 0, 0));
  dc->SetTextColor(gfx::RGB(255, 0, 0));
  dc->TextOut(0, 220, Format("SCALE:%4.1f", scale));
  for (int j = 0; j < 10; ++j) {
    // The current step's label is red; a read trial is marked green once measured, dark otherwise.
    dc->SetTextColor(j == core::CurrentHistoryStep + 1 ? gfx::RGB(255, 0, 0) : gfx::RGB(150, 150, 150));
    // SC is the candidate, FT the first trial and Cn the nth correction, so position 3 reads C2.
    // With current step 0 the red label is FT.
    dc->TextOut(40 * j + 12, 388, j == 0 ? std::string("SC") : j == 1 ? std::string("FT") : Format("C%d", j - 1));
    if (j >= 1 && core::HistoryTable[j - 1].TrialKind == 2)
      dc->FillSolidRect(gfx::Rect{40 * j, 228, 40 * j + 38, 236},
                        core::HistoryTable[j - 1].StepInt16 == 1 ? gfx::RGB(0, 255, 0) : gfx::RGB(50, 50, 50));
  }
  // The swatch layout converts to pixels itself, so the canvas goes back to its former mapping
  // first; leaving the chart's mapping on would apply the conversion twice.
  dc->SetMapMode(kept_mode);
  // The target (left) and the position's sample (right), empty steps too.
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  auto swatch = [&](const core::AngleSpectra& sample, int x0, int x1) {
    std::array<core::Spectrum31, 10> spectra{};
    for (int g = 0; g < geometries; ++g)
      std::copy_n(sample[static_cast<std::size_t>(g)].begin(), bands, spectra[static_cast<std::size_t>(g)].begin());
    core::ColourTriple xyz[10] = {};
    for (int g = 0; g < geometries; ++g)
      core::SpectrumToXYZ(std::span<const double>(spectra[static_cast<std::size_t>(g)].data(), bands), xyz[g],
                          core::kIlluminantCurrent, core::kObserverCurrent);
    const gui::graphs::FlakeImageLayout layout =
        gui::graphs::FlakeStripLayout(chart, 437, 420, 0.04f, 0.95f, x0, x1, 240, 356, 400);
    gui::graphs::PaintFlakeImage(*this, layout, std::span<const core::Spectrum31>(spectra.data(), geometries),
                                 std::span<const core::ColourTriple>(xyz, geometries), 1, 0);
  };
  // Each position is 40 units wide: the target takes the first 19, the sample the next 19, and 2
  // remain as a gap.
  for (int j = 0; j < 10; ++j) {
    const core::AngleSpectra& sample =
        j == 0 ? core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)].PredictedSpectra
               : core::HistoryTable[j - 1].TrialSpectra;
    swatch(target, 40 * j, 40 * j + 19);
    swatch(sample, 40 * j + 19, 40 * j + 38);
  }
  // The frame around the three steps the columns show.
  dc->SetMapMode(gfx::MM_ANISOTROPIC);
  // Setting another mapping mode discards the extents, so they are given again here with the same
  // values as above.
  dc->SetWindowExt(437, 420);
  dc->SetViewportExt(width, -height);
  dc->SetViewportOrg(chart.left + static_cast<int>(static_cast<float>(width) * 0.04f),
                     chart.top + static_cast<int>(static_cast<float>(height) * 0.95f));
  dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, kTrendColours[0]});
  // The frame spans 122 units, about three positions of 40. With first_shown_ 2 it runs from 75 to
  // 197, around positions 2 to 4.
  const int p = first_shown_;
  dc->MoveTo(40 * p - 5, -10);
  dc->LineTo(40 * p + 117, -10);
  dc->LineTo(40 * p + 117, 392);
  dc->LineTo(40 * p - 5, 392);
  dc->LineTo(40 * p - 5, -10);
}

// Draws the formulation split into two coat layers, each with its own total. The lines come from
// one reference formula, and the amounts are then looked up for each shown position. Unlike the
// comparison table it works from the records directly and does not use table_.
void HRWHistory::PaintLayeredFormulationTable() {
  const int language = core::CurrentLanguage;
  // The texts exist in the edition's three languages only; the swatches and the appearance
  // pairs are drawn under any language.
  const bool speaks = core::IsTouchLanguage(language);
  auto dc = Canvas();
  auto text = [&](int x, int y, std::string_view s) {
    if (speaks) dc->TextOut(x, y, s);
  };
  const gfx::Color back = kTableBack;
  const TableFonts fonts;
  dc->SelectFont(fonts.list);
  dc->SetBkMode(gfx::OPAQUE);
  dc->SetBkColor(back);
  dc->SetTextColor(gfx::RGB(220, 220, 220));
  text(438, 126, Text3{"BASE PAINT", "  原色名  ", "   SON    "}.Current());
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  const int coat = w.CoatType;
  const int c = core::CurrentOutput;
  const core::OutputRecord* candidate = c >= 0 && c < core::kOutputCount ? &core::OutputTable[c] : nullptr;
  const engine::JobFormulas job{candidate, core::HistoryTable, core::CurrentHistoryStep};
  const bool slot_form = core::IsWorkSlotCoatType(coat);
  const core::CoatLayout& layout = core::CoatLayoutOf(coat);
  // Another coat type lists no rows; the headings and the step columns are drawn all the same.
  const bool layered = slot_form || core::IsLayeredGrouped(coat);
  // The reference formula's slots, group by group: (class, slot, search range) per line.
  struct Line {
    // One table line. kind is the colorant class and slot its place in the formula. start and
    // count bound the search for its amount; count receives the end of the range, which is
    // exclusive, and not a length. layer is set only for colorants of the slot form and is -1
    // otherwise.
    int kind, slot, start, count, layer;
  };
  std::vector<Line> layers[2];
  // The reference is the current history step when its index is valid, otherwise the candidate,
  // otherwise nothing.
  const bool has_step = job.current_step >= 0 && job.current_step < core::kHistorySteps;
  const core::GroupedFormula* ref_grouped = has_step    ? &core::HistoryTable[job.current_step].Formula
                                            : candidate ? &candidate->Formula
                                                        : nullptr;
  const core::SlotFormula* ref_slots = has_step    ? &core::HistoryTable[job.current_step].Slots
                                       : candidate ? &candidate->Slots
                                                   : nullptr;
  const std::int16_t* ref_extras = has_step    ? core::HistoryTable[job.current_step].ExtraIds
                                   : candidate ? candidate->ExtraIds
                                               : nullptr;
  // The first slot of each class in the grouped id list; a slot counted within its class is added
  // to it.
  static constexpr int kStart[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
  // The three reference pointers are chosen by the same conditions and so are null together, which
  // is why testing ref_grouped also covers the slots and the extra ids.
  for (int l = 0; l < 2 && layered && ref_grouped; ++l) {
    // The slot form stores a class and a layer with every slot, so the slots are searched once per
    // class to bring each layer into class order. The grouped form finds its layer through the
    // ranges of the coat layout instead.
    if (slot_form) {
      for (int k = 0; k < 4; ++k)
        for (int s = 0; s < core::kSlotCount; ++s)
          if (ref_slots->Ids[s] != -1 && ref_slots->Layers[s] == l && ref_slots->Classes[s] == k)
            layers[l].push_back({k, s, 0, core::kSlotCount, l});
    } else {
      for (int k = 0; k < 4; ++k) {
        const core::CoatRange r = layout.layer[l].kinds[k];
        for (int i = r.from; i < r.to; ++i)
          if (ref_grouped->Ids[kStart[k] + i] != -1) layers[l].push_back({k, i, r.from, r.to, -1});
      }
    }
    // Additives come after the colorants of their layer, and in both forms their ranges are read
    // from the coat layout.
    const core::CoatRange a = layout.layer[l].additives;
    for (int i = a.from; i < a.to; ++i)
      if (ref_extras[i] != -1) layers[l].push_back({engine::kHistoryAdditiveClass, i, a.from, a.to, -1});
  }
  auto y_of = [](int r) { return RowY(r); };
  constexpr int kRows = kTableRows;
  // The name column.
  int r = 0;
  // The line number is the table row plus one and goes on across the layers. With three lines in
  // the first layer, its total is on row 3, row 4 stays free, and the second layer starts on row 5
  // with number 6.
  for (int l = 0; l < 2 && layered; ++l) {
    for (const Line& line : layers[l]) {
      if (r >= kRows) break;
      // The id is read from the slot list, the additive list or the grouped list, matching the
      // place the line was collected from above.
      const int id = slot_form && line.kind < 4                   ? ref_slots->Ids[line.slot]
                     : line.kind == engine::kHistoryAdditiveClass ? ref_extras[line.slot]
                                                                  : ref_grouped->Ids[kStart[line.kind] + line.slot];
      const engine::HistoryColorantEntry e{static_cast<std::int16_t>(id), 0, static_cast<std::uint8_t>(line.kind), 0};
      text(396, y_of(r), Format("%2d:%-20s", r + 1, ColorantText(e).c_str()));
      if (line.kind != engine::kHistoryAdditiveClass) {
        PaintColorantSwatch(*this, line.kind, id, y_of(r));
      } else {
        dc->FillSolidRect(gfx::Rect{342, y_of(r), 388, y_of(r) + 17}, back);
        dc->SetBkColor(back);  // a fill leaves its colour as the text background
      }
      ++r;
    }
    text(438, y_of(r), Text3{" TOTAL", " 合計 ", " TOAN BO"}.Current());
    r += l == 0 ? 2 : 1;
  }
  // The step columns.
  for (int k = 0; k < 3; ++k) PaintStepColumn(*dc, k, false, " F ");
  // The amount columns.
  dc->SetBkMode(gfx::OPAQUE);
  for (int k = 0; k < 3; ++k) {
    const int s = first_shown_ + k;
    const int x = 616 + static_cast<int>(static_cast<float>(k) * 218.0f);
    dc->SelectFont(fonts.list);
    dc->SetBkColor(back);
    dc->SetTextColor(kTableText);
    text(x - 15, 126, Text3{"FORMULATION", "  配合量   ", "So luong pha tron"}.Current());
    r = 0;
    for (int l = 0; l < 2 && layered; ++l) {
      double total = 0;
      for (const Line& line : layers[l]) {
        if (r >= kRows) break;
        // Filled in by the lookup call; it stays -1 when the call reports no colorant.
        int id = -1;
        const double amount =
            slot_form && line.kind < 4
                ? engine::ReferenceSlotAmountInColumn(job, line.kind, line.layer, s, line.slot, 10.0, id)
                : engine::ReferenceAmountInColumn(job, line.kind, s, line.slot, line.start, line.count, 10.0, id);
        // A negative amount means there is none to print or add. The line still takes its row,
        // with a blank over the old number, if a colorant id was reported; otherwise no row is
        // used.
        if (amount >= 0) {
          total += amount;
          text(x, y_of(r), Format("%6.1fg", amount));
          ++r;
        } else if (id != -1) {
          text(x, y_of(r), "       ");
          ++r;
        }
      }
      // The total is printed even when it is 0, whereas the comparison table leaves such a row
      // blank.
      text(x, y_of(r), Format("%6.1fg", total));
      r += l == 0 ? 2 : 1;
    }
  }
}

// A click that does not change the position returns early and avoids a repaint. The header does
// not depend on the position and is left alone.
void HRWHistory::ScrollByClick(int x) {
  const int next = track_.Click(x, first_shown_);
  if (next == first_shown_) return;
  first_shown_ = next;
  PaintStepComparisonTable();
  PaintStepPanels();
  PaintStepTrendChart();
}

// The delete areas react on every column, whether or not the label is shown, so the plan has to
// turn down a press on the wrong one. A refusal is silent. The question has No as its default
// button, and any answer but Yes leaves the data unchanged.
void HRWHistory::DeleteHistoryStep(int column) {
  const int s = cursor_.last_filled;
  if (s < 0) return;
  const bool append = core::WorkTable[core::CurrentWork].CorrectionType != 0;  // remake 0, else append
  const engine::StepDeletionPlan plan =
      engine::PlanStepDeletion(column, first_shown_, s, append, core::HistoryTable[s]);
  if (!plan.allowed) return;
  const int answer =
      TouchMessage(engine::StepDeletionQuestion(plan, core::CurrentLanguage),
                   platform::prompt::MB_YESNO | platform::prompt::MB_ICONQUESTION | platform::prompt::MB_DEFBUTTON2);
  if (answer != platform::prompt::IDYES) return;
  // The current step may have changed since the dialog opened, so it is read again before the
  // deletion. Afterwards both cursor values are copied back, because the labels and the layered
  // table read the globals.
  cursor_.current = core::CurrentHistoryStep;
  engine::DeleteHistoryStep(core::CurrentWork, plan.step, instruments::DeliversSparkle(core::CurrentInstrumentModel),
                            table_, cursor_);
  core::CurrentHistoryStep = cursor_.current;
  core::LastFilledStep = cursor_.last_filled;
  // The cached pictures may belong to the deleted step, so all are dropped. The full repaint is
  // needed because the colorant names are drawn transparently and a shorter list would otherwise
  // stand over the old one.
  pictures_.clear();
  OnPaint();
}

void HRWHistory::OnLButtonUp(unsigned, ui::Point pt) {
  drag_ = -1;
  // Has to be stored before PressArea runs: the track command carries only its id, and OnTrackArea
  // takes the x position from here. After a drag that ends on the track, the release maps to the
  // position already shown, so nothing scrolls again.
  released_at_ = pt;
  gui::PressArea(*this, kHits, pt);
}

void HRWHistory::OnTrackArea() { ScrollByClick(released_at_.x); }
// The three ids are consecutive, so the difference is the column, 0 to 2.
void HRWHistory::OnDeleteArea(int id) { DeleteHistoryStep(id - history::kDelete0); }

// Switches all three columns together, whichever panel was pressed. The trend chart looks the same
// in both views and is not repainted.
void HRWHistory::OnPanelArea(int /*id*/) {
  view_mode_ = core::FlipRenderMode(view_mode_);
  PaintStepComparisonTable();
  PaintStepPanels();
}

// Only a press strictly inside the thumb prepares a drag. The view does not move yet, so a plain
// click on the thumb is left to the release handler.
void HRWHistory::OnLButtonDown(unsigned, ui::Point pt) {
  drag_ = -1;
  const int x = track_.ThumbPosition(first_shown_);
  if (x < pt.x && pt.x < x + track_.thumb_width && history::kTrackTop < pt.y &&
      pt.y < history::kTrackTop + history::kThumbHeight) {
    drag_ = kDragPending;
    pressed_at_ = pt;
  }
}

void HRWHistory::OnMouseMove(unsigned, ui::Point pt) {
  // The drag begins once the pointer has left the press point far enough for MovedOffPress, so a
  // slight tremor during a click does not scroll. From then on every move repaints until the
  // button is released.
  if (drag_ == kDragPending && MovedOffPress(pressed_at_, pt)) drag_ = 0;
  if (drag_ != 0) return;
  first_shown_ = track_.PositionFromX(pt.x);
  PaintStepComparisonTable();
  PaintStepPanels();
  PaintStepTrendChart();
}

// Flips the render mode shared through the core globals, so all three columns change and the
// choice outlives this dialog.
void HRWHistory::OnLButtonDblClk(unsigned, ui::Point pt) {
  for (const gui::ClickArea& a : kAppearanceAreas) {
    if (!Within(a.rect, pt)) continue;
    core::AppearanceRenderMode = core::FlipRenderMode(core::AppearanceRenderMode);
    PaintStepComparisonTable();
    return;
  }
}

const ui::MessageMap* HRWHistory::GetMessageMap() const {
  using M = ui::MessageMapOf<HRWHistory>;
  // Built on the first call and shared by all instances; being static, it stays valid after the
  // pointer is returned.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&HRWHistory::OnPaint),
          M::Mouse(ui::WM_LBUTTONUP, &HRWHistory::OnLButtonUp),
          M::Clicked(history::kTrack, &HRWHistory::OnTrackArea),
          M::ClickedRange(history::kDelete0, history::kDelete0 + 2, &HRWHistory::OnDeleteArea),
          M::ClickedRange(history::kPanel0, history::kPanel0 + 2, &HRWHistory::OnPanelArea),
          M::Mouse(ui::WM_LBUTTONDOWN, &HRWHistory::OnLButtonDown),
          M::Mouse(ui::WM_MOUSEMOVE, &HRWHistory::OnMouseMove),
          M::Mouse(ui::WM_LBUTTONDBLCLK, &HRWHistory::OnLButtonDblClk),
      });
  return &map;
}

// Opens the 3D colour difference display on the job's history and returns the number of steps
// passed to it, or -1 when the instrument has no such display.
int ShowTargetInDatabaseDisplay() {
  if (!TouchInstrumentOf(core::CurrentInstrumentModel).database_display) return -1;
  // The display's history mode reads its count from the hit table: the steps before the first
  // empty one; with every step filled it keeps the count it had.
  for (int t = 0; t < core::kHistorySteps; ++t)
    if (!engine::HistoryStepPresent(core::HistoryTable[t])) {
      // The index of the first empty step equals the number of filled ones before it: with steps 0
      // to 2 present and step 3 empty, the count is 3.
      database::DBHitTable.count = t;
      break;
    }
  // Read before the display opens, so the returned number does not depend on what happens to the
  // shared table meanwhile.
  const int count = database::DBHitTable.count;
  gui::database::RunColourDifference3d(gui::database::kSourceHistory);
  return count;
}

// Sets the screen selector before the dialog opens, because OnInitDialog chooses the background
// from it. The call returns when the dialog closes; any deletion is by then already in the core
// tables.
void RunJobHistory(int active_work_screen) {
  ActiveWorkScreen = active_work_screen;
  HRWHistory dialog;
  dialog.DoModal();
}

}  // namespace app::touch
