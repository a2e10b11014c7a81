/*
 * Runs the full-screen weighing dialog, in which a paint formula is weighed out primary by primary
 * while the screen shows the live weight and the colour that mix would give. The rules of the
 * procedure sit in a weighing session. The click handlers and the timer call into it, then draw
 * the parts it flags for repainting or close the dialog with the result it returns. The session
 * calls back through hooks to name a primary, predict the weighed mix, write the export and switch
 * the timer. Each prediction turns the job's stored grams plus the present scale reading into
 * percentages, and the colour panels compare its spectra with a saved planned set. Several
 * painters rely on others having drawn first, because the buttons' background picture covers the
 * whole screen.
 */
#include "app/editions/touch/hrw_weighing.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <string>

#include "app/editions/touch/hrw_dialog05.h"
#include "app/editions/touch/touch_bitmaps.h"
#include "core/data/records/delimited_text.h"
#include "core/data/scale_link.h"
#include "core/data/settings_block.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/touch_state.h"
#include "core/data/work_tables.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/recipe/touch_correction.h"
#include "engine/texture/texture_prediction.h"
#include "gui/graphs/appearance_pair_painter.h"
#include "gui/graphs/flake_painters.h"
#include "gui/graphs/formula_text_painter.h"
#include "gui/graphs/touch_dev_gauge.h"
#include "gui/panels/touch_job_painters.h"
#include "platform/text/text.h"

namespace app::touch {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::Format;

namespace {

constexpr std::uintptr_t kWeighingTimer = 1;
// Once a weighing has started, every later weighing screen of the run paints its gauge over
// the background's: the word is never cleared. It is set where a started function is drawn,
// so a start that the scale check takes back at once (no scale) leaves the picture's gauge.
bool gauge_used = false;
// The prediction reads this many job entries, while the table can show up to kTableRows rows.
constexpr int kMaxPredicted = 15;
constexpr int kTableRows = 20;

// The screen's buttons and its primary table's rows, then the double-click panels.
constexpr std::array<int, 2> kRowBands[21] = {{151, 170}, {172, 191}, {193, 211}, {213, 231}, {233, 252}, {254, 272},
                                              {274, 292}, {294, 313}, {315, 333}, {335, 353}, {355, 374}, {376, 394},
                                              {396, 414}, {416, 435}, {437, 455}, {457, 475}, {477, 496}, {498, 516},
                                              {518, 536}, {538, 557}, {559, 578}};
// The nine buttons fill entries 0 to 8 and the 21 row bands entries 9 to 29. Band 0 is the
// container line above the primaries and bands 1 to 20 are the table rows, so a band's offset from
// kWeighingRow0 is also the step number it picks. The bands have to keep in line with the text
// positions in PaintPrimaryTable.
constexpr std::array<gui::ClickArea, 30> WithRowBands(const std::array<gui::ClickArea, 9>& buttons) {
  std::array<gui::ClickArea, 30> out{};
  for (std::size_t i = 0; i < buttons.size(); ++i) out[i] = buttons[i];
  for (std::size_t i = 0; i < 21; ++i)
    out[9 + i] = {{34, kRowBands[i][0], 467, kRowBands[i][1]}, kWeighingRow0 + static_cast<int>(i)};
  return out;
}
constexpr std::array<gui::ClickArea, 30> kHits = WithRowBands({{
    {{800, 574, 1020, 624}, kWeighingButton},
    {{1030, 574, 1234, 624}, kLeftOverButton},  // narrower than the buttons below it
    {{800, 629, 1020, 679}, kFinalWeighingButton},
    {{1030, 629, 1250, 679}, kZeroResetButton},
    {{800, 686, 1020, 736}, kCorrectionButton},
    {{1030, 686, 1250, 736}, kCompleteButton},
    {{1100, 58, 1250, 101}, kTerminateButton},
    {{476, 176, 520, 258}, kPrevButton},
    {{476, 270, 520, 492}, kNextButton},
}});
// Neither area overlaps an entry of kHits. This matters because Windows sends a button-up message
// both before and after a double click, and each of them is tested against kHits.
constexpr std::array<gui::ClickArea, 2> kDoubleHits = {{
    {{802, 126, 1246, 380}, kAppearancePanel},
    {{36, 60, 73, 97}, kDemonstrationFill},
}};

const gfx::Color kBack = gfx::RGB(55, 52, 52);
const gfx::Color kText = gfx::RGB(220, 220, 220);
const gfx::Color kHighlight = gfx::RGB(230, 180, 30);

const std::array<ui::ControlTemplate, 1> kControls = {{CanvasControl()}};
// No caption text of its own: the screen's name, as its pictures are named.
const ui::DialogTemplate kTemplate{kWeighingDialogId,
                                   "WEIGH",
                                   kScreenWidth,
                                   kScreenHeight,
                                   "MS UI Gothic",
                                   12,
                                   ui::WS_POPUP | ui::WS_VISIBLE | ui::DS_MODALFRAME,
                                   kControls,
                                   true};

// The touch languages; other codes draw no language text.
bool TouchCode() { return core::IsTouchLanguage(core::CurrentLanguage); }

// The Japanese captions are set in a narrower, lighter face.
constexpr core::LocalChoice<TouchFontSize> kCaptionFont{{20, 9, 700}, TouchFontSize{20, 12, 400}};
constexpr core::LocalChoice<TouchFontSize> kTitleFont{{48, 16, 700}, TouchFontSize{48, 20, 500}};
constexpr core::LocalChoice<int> kHintWeight{700, 400};
constexpr core::LocalChoice<int> kHintY{68, 74};
// The gauge's texts and the status lines' blanks are those of the shared gauge.
using gui::graphs::kGaugeActual, gui::graphs::kGaugeNoDelta, gui::graphs::kGaugeNoTarget, gui::graphs::kGaugeOver,
    gui::graphs::kGaugeTarget, gui::graphs::kGaugeUnder, gui::graphs::kStatusBlank;
// Two lines of blanks under Japanese, one else.
constexpr core::LocalChoice<int> kStatusBlankLines{1, 2};
constexpr core::LocalText kTooMuchSecond{"", "計量オーバーです。"};
gfx::Font Gothic(int height, int width = 0, int weight = 400) { return TouchFont("MS Gothic", height, width, weight); }
// While this holds, no prediction is run, both colour panels skip their painting, and PaintButtons
// covers their place with the plain background.
bool SimulationOff() { return core::SettingsBlock.IndicatorSetting == 1; }

gfx::Color BandColour(core::GaugeBand band) {
  switch (band) {
    case core::GaugeBand::kUnder:
      return gfx::RGB(180, 180, 180);
    case core::GaugeBand::kShort:
      return gfx::RGB(200, 200, 80);
    case core::GaugeBand::kOnTarget:
      return gfx::RGB(80, 200, 80);
    case core::GaugeBand::kOver:
      return gfx::RGB(200, 80, 80);
  }
  return kText;
}

// The length is capped at 64 because a name that fills its field may have no terminating zero.
std::string Name64(const char* name) { return std::string(name, ::strnlen(name, 64)); }

// A colorant's chip is its swatch reflectance, the second spectral block of its primary data;
// a solid work, and the three-coat type that names its code, show an absorption colorant by
// the third block of its step series instead. Nullptr for an additive or an unknown colorant.
const core::AngleSpectra* ChipSpectra(int category, int id, int coat_type) {
  const bool step_series =
      category == core::kAbsorption &&
      (core::IsSolid(coat_type) || (core::IsThreeCoat(coat_type) && core::IsCodeNamedType(coat_type)));
  if (step_series) return id >= 0 && id < core::kColorantSlots ? &core::ClStepSpectraW[id][2] : nullptr;
  return gui::graphs::ColorantLevelSpectra(category, id, 1);
}

}  // namespace

// Turns the weighed grams into the stored formula shape of the coat type, either grouped or one
// slot per job entry. It returns false both when nothing has been weighed and when the coat type
// has neither shape; the caller tells these apart by out.total, which is set before the first
// return. Empty slots keep the id -1. in.job must not be null.
bool BuildWeighedFormula(const WeighedFormulaInput& in, WeighedFormula& out) {
  out = WeighedFormula{};
  std::fill(std::begin(out.grouped.Ids), std::end(out.grouped.Ids), -1);
  std::fill(std::begin(out.slots.Ids), std::end(out.slots.Ids), static_cast<std::int16_t>(-1));
  const core::TouchWeighingJobRecord& job = *in.job;
  double total = in.scale_weight >= 0 ? in.scale_weight : 0.0;
  for (int i = 0; i < kMaxPredicted; ++i)
    if (job.colorantIndex[i] != -1) total += job.actual[i];
  out.total = total;
  // Written as a negated comparison so that a total that is not a number is refused too, before
  // share divides by it.
  if (!(total > 0)) return false;
  const bool left_over = job.mode == core::kWeighLeftOver;
  // The primary on the scale gets the live reading on top of its stored grams, as that pour is not
  // in the job yet. With 30 g stored for one primary and 10 g on the scale for the current one,
  // the total is 40 and the shares are 75 and 25 percent.
  const auto share = [&](int i) {
    const double grams = job.actual[i] + (i == in.current_primary ? in.scale_weight : 0.0);
    return grams / total * 100.0;
  };
  // Grouped types keep a separate run of slots for each of the categories 0 to 3, and entries fill
  // their run in job order. The layer of the first used entry decides where some of the runs
  // begin.
  if (core::IsGroupedCoatType(in.coat_type)) {
    int first_layer = -1;
    for (int i = 0; i < kMaxPredicted && first_layer < 0; ++i)
      if (job.colorantIndex[i] != -1) first_layer = job.layer[i];
    // Start positions of the four groups within the stored shape.
    int next[4] = {0, 0, 0, 0};
    // When the first used entry is in layer 1, the leading slots of groups 0 and 3 stay empty. For
    // a three-coat type the first category 0 colorant then lands in slot 4 and the first category
    // 3 colorant in the second slot of its run. A candy type moves the latter one slot further.
    if (first_layer == 1 && core::IsThreeCoat(in.coat_type)) next[0] = 4, next[3] = 1;
    if (first_layer == 1 && core::IsCandy(in.coat_type)) next[0] = 4, next[3] = 2;
    constexpr int kStart[4] = {0, core::kMetallicSlot0, core::kPearlSlot0, core::kFlopSlot0};
    constexpr int kSize[4] = {core::kAbsorptionSlots, core::kEffectSlots, core::kEffectSlots, core::kEffectSlots};
    for (int i = 0; i < kMaxPredicted; ++i) {
      const int c = job.category[i];
      if (job.colorantIndex[i] == -1 || c < 0 || c > 3) continue;
      // A colorant beyond its group's capacity is left out of the formula, but its grams stay in
      // the total, so the remaining shares then add up to less than 100.
      if (next[c] >= kSize[c]) continue;
      const int slot = kStart[c] + next[c]++;
      out.grouped.Ids[slot] = job.colorantIndex[i];
      // In left-over mode the percentages come from the history record, read at the same slot
      // number, and the weighed grams serve just to pass the total test above. This works as long
      // as the history record was filled in the same slot order. Without a history record the
      // amount is 0.
      out.grouped.Amounts[slot] = left_over ? (in.history_grouped ? in.history_grouped->Amounts[slot] : 0.0) : share(i);
    }
    return true;
  }
  // Here the job index is the slot index, so a gap in the job stays a gap with id -1, and layer
  // and category travel with each colorant.
  if (core::IsWorkSlotCoatType(in.coat_type)) {
    out.slot_form = true;
    for (int i = 0; i < kMaxPredicted; ++i) {
      if (job.colorantIndex[i] == -1) continue;
      out.slots.Ids[i] = static_cast<std::int16_t>(job.colorantIndex[i]);
      out.slots.Layers[i] = static_cast<std::uint8_t>(job.layer[i]);
      out.slots.Classes[i] = static_cast<std::uint8_t>(job.category[i]);
      out.slots.Amounts[i] = left_over ? (in.history_slot_amounts ? in.history_slot_amounts[i] : 0.0) : share(i);
    }
    return true;
  }
  return false;
}

// The weight the gauge shows. For weighing, final weighing and correction it is the scale reading
// plus what the current row already holds: a row with W at 12.5 and 3.0 g on the scale shows 15.5.
// Left-over weighing shows the session's own figure instead of the scale's.
double DisplayedWeight(const instruments::WeighingScreenState& s, double scale) {
  // Steps count from 1 while rows count from 0, and step 0 is the container, which has no row.
  // Without this test, step 0 would index before the first row.
  const bool row = s.step >= 1 && s.step <= core::kWeighingPrimaries;
  switch (s.function) {
    case instruments::kFunctionWeighing:
      return scale + (row ? s.rows[static_cast<std::size_t>(s.step - 1)].W : 0.0);
    case instruments::kFunctionLeftOver:
      return s.leftOverWeight;
    case instruments::kFunctionFinal:
    case instruments::kFunctionCorrection:
      return scale + (row ? s.rows[static_cast<std::size_t>(s.step - 1)].CW : 0.0);
    default:
      return scale;
  }
}

// The order of the tests matters, since each one assumes the earlier ones failed. In gauge mode 2,
// with a lower limit of 45, a target of 50 and a tolerance of 0.5, a weight of 44 is grey, 47
// yellow, 50.2 green and 51 red. Exactly 49.5 is still yellow, while exactly 50.5 is green.
gfx::Color ActualTextColour(const instruments::WeighingScreenState& s, double w) {
  if (w < 0) return gfx::RGB(50, 50, 220);
  if (s.gaugeMode != 2) return kText;
  if (s.step < 1) return gfx::RGB(180, 180, 180);
  if (w < s.lowerLimit) return gfx::RGB(180, 180, 180);
  if (w <= s.gaugeTarget - s.tolerance) return gfx::RGB(200, 200, 80);
  if (w <= s.gaugeTarget + s.tolerance) return gfx::RGB(80, 200, 80);
  return gfx::RGB(200, 80, 80);
}

// The session works directly on the shared job record and reaches the screen through these hooks.
// Several of them capture this, so the session must not call them after the dialog object is gone.
HRWWeighing::HRWWeighing(ui::Window parent, WeighingOptions options)
    : TouchPage(kTemplate, parent, kHits),
      options_(options),
      session_(core::TouchWeighingJob,
               instruments::WeighingSession::Hooks{
                   [](int category, int index) {
                     // An index outside the name table gives an empty name instead of a read past
                     // the table, which covers the -1 of an unused job entry.
                     if (category < 0 || category > 3 || index < 0 || index >= core::kColorantSlots)
                       return std::string();
                     return Name64(core::ColorantName[category][index]);
                   },
                   [this](bool planned) { SimulateWeighedFormula(planned); },
                   [] {
                     // The export header is built from the current work at the moment of the call,
                     // so CurrentWork has to point at the work being weighed. The fixed-size text
                     // fields are measured with a limit, as a full field may have no terminating
                     // zero.
                     const core::WorkRecord& work = core::WorkTable[core::CurrentWork];
                     core::WeighingExportHeader header;
                     header.worker = std::string(core::WorkPersonInCharge(core::CurrentWork),
                                                 ::strnlen(core::WorkPersonInCharge(core::CurrentWork), 32));
                     header.carMakerName = core::CarMakerName(
                         std::string(work.HeaderText5, ::strnlen(work.HeaderText5, sizeof work.HeaderText5)), "");
                     header.colourCode = Name64(JobColorCode(work));
                     header.coatType = work.CoatType;
                     core::WriteTouchWeighingExport(header, core::TouchWeighingJob);
                   },
                   [this](bool on) {
                     // The session decides when polling runs. While the timer is on, OnTimer
                     // passes each tick on to the session.
                     if (on)
                       SetTimer(kWeighingTimer, 100);
                     else
                       KillTimer(kWeighingTimer);
                   },
                   options.demonstration, [this] { Repaint(session_.TakeRepaints()); }}) {}

// Covers the ways out that do not pass through EndWith. After a normal exit this is the second
// StopReader call, so that call has to stay harmless when repeated.
HRWWeighing::~HRWWeighing() { session_.StopReader(); }

bool HRWWeighing::OnInitDialog() {
  TouchPage::OnInitDialog();
  RegisterTouchBitmaps();  // the drawn face where the installation has no picture
  LoadScreen("WEIGH1");
  session_.Open();
  // The flags raised while opening are dropped, because the window's first paint message draws
  // every part through OnPaint anyway.
  session_.TakeRepaints();
  return true;
}

// Session hook that predicts the colour and texture of what has been weighed so far. With planned
// set, the result is also stored as the reference the panels compare against, so planned and
// weighed are equal right after such a call.
void HRWWeighing::SimulateWeighedFormula(bool planned) {
  if (SimulationOff()) return;
  const core::TouchWeighingJobRecord& job = core::TouchWeighingJob;
  const instruments::WeighingScreenState& s = session_.state();
  const core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  WeighedFormulaInput in;
  in.job = &job;
  // The step is turned into the job index of the primary being poured, so that BuildWeighedFormula
  // can add the scale reading to the right entry.
  if (s.step >= 1 && s.step <= core::kWeighingPrimaries) in.current_primary = s.rows[s.step - 1].primary;
  in.scale_weight = core::CurrentScaleWeight().grams;
  in.coat_type = work.CoatType;
  // The history pointers refer straight into the global table and are used before this function
  // returns. They are set just for a step inside the table.
  if (core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps) {
    const core::HistoryRecord& h = core::HistoryTable[core::CurrentHistoryStep];
    in.history_grouped = &h.Formula;
    in.history_slot_amounts = h.Slots.Amounts;
  }
  WeighedFormula f;
  const bool predicted = BuildWeighedFormula(in, f);
  // Nothing weighed yet: the spectra are cleared and no prediction is attempted. This is tested on
  // the total and not on the return value, since false can also mean a coat type without a formula
  // shape.
  if (!(f.total > 0)) {
    weighed_ = core::AngleSpectra{};
    return;
  }
  // A coat type without a prediction keeps the last one; the panels are drawn all the same.
  if (predicted) {
    // The texture models read the substrate from its third geometry row on.
    const double* reference = work.SubstrateSpectra[2].data();
    weighed_texture_ = {};
    engine::SimulateStoredFormulaReflectance(work.CoatType, f.grouped, f.slots, weighed_, work.SubstrateSpectra);
    // The texture call has to match the shape BuildWeighedFormula filled, as the other one still
    // holds nothing but empty ids.
    if (f.slot_form)
      engine::PredictTextureSlots(f.slots.Ids, f.slots.Amounts, f.slots.Layers, f.slots.Classes, weighed_texture_,
                                  reference);
    else
      engine::PredictTexture(engine::GroupsOf(f.grouped), weighed_texture_, reference);
    if (planned) {
      planned_ = weighed_;
      planned_texture_ = weighed_texture_;
    }
  }
  // The hook may be called while there is no window, when there is nothing to draw on. The spectra
  // are kept and appear with the next paint.
  if (IsWindow()) {
    PaintAppearancePanel();
    PaintColourDifferencePanels();
  }
}

// The paint DC is opened and closed at once just to mark the window as painted; without it Windows
// would keep sending paint messages. The painters then draw through Canvas. Repaint also calls
// this directly for a full redraw.
void HRWWeighing::OnPaint() {
  { ui::PaintDC begin(*this); }
  // This has to come first, since it copies the screen picture over the whole area and would wipe
  // out everything drawn before it.
  PaintButtons();
  PaintGauge();
  PaintPrimaryTable();
  PaintColourDifferencePanels();
  PaintAppearancePanel();
  PaintStatus();
}

// The argument is a set of flags, so one call can refresh several parts. The full redraw returns
// early because it already includes the others.
void HRWWeighing::Repaint(unsigned what) {
  if (what & instruments::kRepaintAll) {
    OnPaint();
    return;
  }
  if (what & instruments::kRepaintGauge) PaintGauge();
  if (what & instruments::kRepaintTable) PaintPrimaryTable();
  if (what & instruments::kRepaintColourPanels) {
    PaintAppearancePanel();
    PaintColourDifferencePanels();
  }
  if (what & instruments::kRepaintStatus) PaintStatus();
}

// Draws the background picture and, for the touch languages, the captions on top of it. The job's
// mode decides which captions are shown, and the session's running function decides which one is
// lit.
void HRWWeighing::PaintButtons() {
  auto dc = Canvas();
  if (!ScreenImage().IsNull())
    dc->BitBlt(0, 0, ScreenImage().Width(), ScreenImage().Height(), ScreenImage(), 0, 0, gfx::SRCCOPY);
  if (SimulationOff()) dc->FillSolidRect(gfx::Rect{800, 120, 1256, 541}, kBack);
  // For other languages the picture stands without captions, but the background above has been
  // drawn for them all the same.
  if (!TouchCode()) return;
  const int mode = core::TouchWeighingJob.mode;
  const instruments::WeighingScreenState& s = session_.state();
  dc->SetBkMode(gfx::TRANSPARENT);
  dc->SelectFont(TouchFont("MS Gothic", kCaptionFont.Current()));
  struct Caption {
    bool shown;
    bool lit;
    Text3 text;
    core::LocalChoice<int> x;
    int y;
  };
  // Each entry holds whether it is shown, whether it is lit, its text in three languages, an x
  // position that depends on the language, and a common y.
  const Caption captions[] = {
      {true, false, {"  TERMINATE  ", "  計量中断   ", "  BI HUY BO  "}, {1110, 1100}, 68},
      {mode == 1 || mode == 11,
       s.function == instruments::kFunctionWeighing,
       {"     WEIGHING     ", "   計量開始     ", "     CAN     "},
       {810, 825},
       589},
      {mode == 2,
       s.function == instruments::kFunctionLeftOver,
       {"WEIGHING OF LEFT OVER", "    残塗料計量    ", "CAN PHAN CON LAI"},
       {1035, 1030},
       589},
      {mode == 3,
       s.function == instruments::kFunctionFinal,
       {"   FINAL WEIGHING   ", "   最終計量開始     ", "   TRONG LUONG CUOI   "},
       {810, 800},
       643},
      {true,
       s.zeroResetActive == 1,
       {"     ZERO RESET     ", "   ゼロリセット     ", "     SET VE 0      "},
       {1035, 1030},
       643},
      {mode != 2,
       s.function == instruments::kFunctionCorrection,
       {"     CORRECTION     ", "     補正計量     ", "     DUNG TRONG LUONG     "},
       {810, 800},
       699},
      {true, false, {"      COMPLETE      ", "     計量完了      ", "      CAN XONG      "}, {1040, 1030}, 699},
  };
  for (const Caption& c : captions) {
    if (!c.shown) continue;
    dc->SetTextColor(c.lit ? kHighlight : kText);
    dc->TextOut(c.x.Current(), c.y, c.text.Current());
  }
  dc->SelectFont(TouchFont("MS Gothic", kTitleFont.Current()));
  dc->SetTextColor(kHighlight);
  dc->TextOut(806, 58, Text3{"WEIGH", "計量", "CAN"}.Current());
  dc->SelectFont(Gothic(12, 0, kHintWeight.Current()));
  dc->SetTextColor(gfx::RGB(52, 50, 50));
  const Text3 hint = mode == 2   ? Text3{"In the case of weighing, please click WEIGHING OF LEFT OVER.",
                                       "調色開始する場合は「残塗料計量」をクリックして下さい。",
                                       "Truong hop bat dau phoi mau, hay click vao CAN PHAN CON LAI."}
                     : mode == 3 ? Text3{"In the case of weighing, please click FINAL WEIGHING.",
                                         "調色開始する場合は「最終計量開始」をクリックして下さい。",
                                         "Truong hop bat dau phoi mau, hay click vao TRONG LUONG CUOI."}
                                 : Text3{"In the case of weighing, please click WEIGHING.",
                                         "調色開始する場合は「計量開始」をクリックして下さい。",
                                         "Truong hop bat dau phoi mau, hay click vao CAN."};
  if (mode == 1 || mode == 11 || mode == 2 || mode == 3) dc->TextOut(315, kHintY.Current(), hint.Current());
}

// Draws the vertical scale, the bars and the weight texts. The scale runs from y 540 for 0 g up to
// y 140 for the full range, so 400 pixels stand for the range. It can be drawn again without the
// background, because old bars and labels are painted over first.
void HRWWeighing::PaintGauge() {
  auto dc = Canvas();
  instruments::WeighingScreenState& s = session_.mutable_state();
  const double w = DisplayedWeight(s, core::CurrentScaleWeight().grams);
  if (s.function != instruments::kFunctionNone) gauge_used = true;
  if (gauge_used) dc->FillSolidRect(gfx::Rect{545, 140, 781, 551}, kBack);
  // In mode 0 the range follows the weight itself; in the other modes it follows the target, so
  // the scale stays still while pouring.
  const core::GaugeRange g = s.gaugeMode == 0 ? core::AutomaticGaugeRange(w) : core::TargetGaugeRange(s.gaugeTarget);
  // Range and tick count are both used as divisors below, so each gets a floor above zero.
  const double range = g.range > 0 ? g.range : 0.1;
  const int ticks = std::max(g.ticks, 1);
  dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(250, 250, 250)});
  dc->MoveTo(590, 140);
  dc->LineTo(590, 540);
  dc->SelectFont(Gothic(12));
  dc->SetBkMode(gfx::OPAQUE);
  dc->SetBkColor(kBack);
  dc->SetTextColor(gfx::RGB(155, 155, 155));
  for (int i = 0; i <= ticks; ++i) {
    // Tick marks are placed from the top down and their labels from the bottom up. With 5 ticks
    // and a range of 100, i = 2 draws a mark at y 300 and writes 40.0 at y 375, beside the mark at
    // y 380.
    const int y = i * 400 / ticks + 140;
    dc->MoveTo(590, y);
    dc->LineTo(595, y);
    dc->TextOut(550, 540 - i * 400 / ticks - 5, Format("%6.1f", i * range / ticks));
  }
  dc->MoveTo(600, 540);
  dc->LineTo(780, 540);
  const gfx::Color band = BandColour(core::BarBand(w, s.gaugeTarget, s.lowerLimit, s.tolerance));
  dc->SetTextColor(kText);
  // The bar's previous top is remembered in bar_y_ so that its old label can be blanked at the
  // place where it was written. The blanks erase because the text background is opaque.
  dc->TextOut(620, bar_y_[0] - 15, "       ");
  dc->TextOut(620, bar_y_[0] + 5, "       ");
  // With a range of 100, a weight of 25 puts the top at y 440. The clamp keeps the bar inside the
  // scale when the weight is negative or above the range.
  const int y1 = std::clamp(static_cast<int>(540 - 400 * w / range), 140, 540);
  dc->FillSolidRect(gfx::Rect{620, 140, 661, y1}, kBack);
  dc->FillSolidRect(gfx::Rect{620, y1, 661, 541}, band);
  // Set again after the fills so that the opaque label is backed by the panel colour, whatever
  // colour a fill has left in the canvas.
  dc->SetBkColor(kBack);
  dc->TextOut(620, y1 - 15, Format("%6.1fg", w));
  bar_y_[0] = y1;
  // The second bar magnifies the stretch between the lower limit and the target, and it meets the
  // target line exactly when the target is reached. With a range of 100, a lower limit of 40 and a
  // target of 50, a weight of 45 puts its top at y 440 and a weight of 50 at y 340, which is also
  // the line's position.
  if (s.gaugeMode == 2) {
    dc->TextOut(700, bar_y_[1] - 15, "       ");
    dc->TextOut(700, bar_y_[1] + 5, "       ");
    // A lower limit equal to the target leaves no stretch to scale: the bar stays at the
    // bottom, as for a target of 0, instead of dividing by zero.
    int y2 = 540;
    if (s.gaugeTarget != 0 && s.gaugeTarget != s.lowerLimit)
      y2 = std::clamp(
          static_cast<int>(540 - (400 * s.gaugeTarget / range) * (w - s.lowerLimit) / (s.gaugeTarget - s.lowerLimit)),
          140, 540);
    if (s.step >= 1) {
      dc->FillSolidRect(gfx::Rect{700, 140, 741, y2}, kBack);
      dc->FillSolidRect(gfx::Rect{700, y2, 741, 541}, band);
      dc->SetBkColor(kBack);
      dc->TextOut(700, y2 - 15, Format("%6.1fg", w));
    }
    bar_y_[1] = y2;
    const int yt = static_cast<int>(540 - 400 * s.gaugeTarget / range);
    dc->MoveTo(600, yt);
    dc->LineTo(780, yt);
  }
  dc->SelectFont(Gothic(24));
  dc->SetBkColor(kBack);
  dc->SetTextColor(kText);
  if (TouchCode()) {
    if (s.step >= 1)
      dc->TextOut(580, 570, Format(kGaugeTarget.Current().data(), s.gaugeTarget));
    else
      dc->TextOut(580, 570, kGaugeNoTarget.Current());
  }
  dc->SetTextColor(ActualTextColour(s, w));
  // The session is told the weight that has just been drawn. Since s refers to the session's own
  // state, any change it makes there already applies to the texts below.
  session_.GaugeShown(w);
  if (TouchCode()) {
    dc->TextOut(580, 610, Format(kGaugeActual.Current().data(), w));
    if (s.gaugeMode == 2) {
      if (s.step >= 1) {
        // The difference is signed, and a weight exactly on target uses the under wording.
        const double d = w - s.gaugeTarget;
        dc->TextOut(580, 650, Format((d > 0 ? kGaugeOver : kGaugeUnder).Current().data(), d));
      } else {
        dc->TextOut(580, 650, kGaugeNoDelta.Current());
      }
    }
  }
  dc->SetTextColor(kText);
  dc->TextOut(550, 610, s.scaleActive == 1 ? "*" : " ");
}

// Writes the one or two lines of instruction for the session's status number. The old lines are
// blanked first, so a shorter text leaves no remains and a status without a case simply clears the
// area.
void HRWWeighing::PaintStatus() {
  auto dc = Canvas();
  const instruments::WeighingScreenState& s = session_.state();
  dc->SelectFont(Gothic(24));
  dc->SetBkMode(gfx::OPAQUE);
  dc->SetBkColor(kBack);
  dc->SetTextColor(kText);
  if (!TouchCode()) return;
  for (int line = 0; line < kStatusBlankLines.Current(); ++line)
    dc->TextOut(30, 610 + 30 * line, kStatusBlank.Current());
  const char* name = s.itemName.c_str();
  std::string first, second;
  switch (s.status) {
    case 1:
      first = Text3{"Tearing Please.....", "ゼロリセットして下さい。", "Hay set lai ve 0."}.Current();
      break;
    case 2:
      first = Text3{"Tearing Progressing.....", "ゼロリセット中。", "Dang set lai ve 0."}.Current();
      break;
    case 3:
      // The translated text is itself the format string, so each language must keep exactly one %s
      // for the primary's name.
      first = Format(std::string(Text3{"Weighing %s.....", "[%s]の計量です。", "Can[%s]"}.Current()).c_str(), name);
      second = Text3{"Press NEXT button after finished", "計量後は「次へ」ボタンを押して下さい。",
                     "Nhan nut TIEP THEO sau khi do."}
                   .Current();
      break;
    case 4:
      first = Format(std::string(Text3{"%s is too much!!", "[%s]は", "%s la qua nhieu !!"}.Current()).c_str(), name);
      second = kTooMuchSecond.Current();
      if (!second.empty()) dc->SetTextColor(gfx::RGB(255, 0, 0));
      break;
    case 5:
      first = Text3{"Weighing Completed.", "計量は完了しました。", "Can xong."}.Current();
      break;
    case 6:
      first = Text3{"Weighing Left Over......", "残塗料の計量です。", "Can con sot lai"}.Current();
      second = Text3{"Press COMPLETE button after finished", "計量後は「計量完了」ボタンを押して下さい。",
                     "sau khi can xong an nut CAN XONG."}
                   .Current();
      break;
    default:
      return;
  }
  dc->TextOut(30, 610, first);
  if (!second.empty()) dc->TextOut(30, 640, second);
}

// Draws the container line, one row per primary and the totals. Rows are in the session's weighing
// order, and row.primary leads back to the job entry that holds category and colorant.
void HRWWeighing::PaintPrimaryTable() {
  auto dc = Canvas();
  const instruments::WeighingScreenState& s = session_.state();
  const core::TouchWeighingJobRecord& job = core::TouchWeighingJob;
  dc->SelectFont(Gothic(20, 9));
  dc->SetBkMode(gfx::TRANSPARENT);
  dc->SetTextColor(kHighlight);
  gfx::Rect prev{476, 184, 520, 248}, next{476, 255, 520, 440};
  const unsigned centred = gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE;
  dc->DrawText(std::string(Text3{"PREV", "前へ", "TRUOC"}.Current()), prev, centred);
  dc->DrawText(std::string(Text3{"NEXT", "次へ", "TIEP THEO"}.Current()), next, centred);
  // Final weighing and correction show the corrected pair CT and CW; the other functions show T
  // and W. The headings and the figures both follow this flag, so they have to change together.
  const bool corrected = s.function == instruments::kFunctionFinal || s.function == instruments::kFunctionCorrection;
  dc->SelectFont(Gothic(14));
  dc->SetBkMode(gfx::OPAQUE);
  dc->SetBkColor(kBack);
  dc->SetTextColor(kText);
  if (TouchCode()) {
    dc->TextOut(35, 126, Text3{" NUMBER ", "原色番号", " SON SO "}.Current());
    dc->TextOut(170, 126, Text3{" NAME ", "原色名", "TEN MAU CHINH "}.Current());
    if (s.function == instruments::kFunctionWeighing || s.function == instruments::kFunctionLeftOver) {
      dc->TextOut(297, 126, Text3{"TARGET", " 目標 ", "MUC TIEU"}.Current());
      dc->TextOut(357, 126, Text3{"ACTUAL", " 実績 ", "KET QUA THUC TE"}.Current());
    } else if (corrected) {
      dc->TextOut(287, 126, Text3{"C-TARGET", "補正目標", "MUC TIEU DA SUA"}.Current());
      dc->TextOut(347, 126, Text3{"C-ACTUAL", "補正実績", "KET QUA THUC TE DA SUA"}.Current());
    }
    dc->TextOut(427, 126, Text3{"DELT", " 差 ", "DELT"}.Current());
  }
  double sums[3] = {};
  const int work_coat = core::WorkTable[core::CurrentWork].CoatType;
  for (int i = 0; i < kTableRows; ++i) {
    const core::WeighingRow& row = s.rows[static_cast<std::size_t>(i)];
    // The first row without a primary ends the table, so the session must keep its used rows
    // together at the front.
    if (row.primary < 0) break;
    // The spacing of 20.4 pixels is cut to whole pixels. Row 0 gets y 180 and row 1 gets y 200,
    // inside the click bands 172 to 191 and 193 to 211.
    const int y0 = 160 + static_cast<int>((i + 1) * 20.4f);
    const int category = job.category[static_cast<std::size_t>(row.primary)];
    if (const core::AngleSpectra* chip =
            ChipSpectra(category, job.colorantIndex[static_cast<std::size_t>(row.primary)], work_coat))
      gui::graphs::PaintFlakeChip(*this, *chip, 36, 84, y0 - 6, y0 + 13);
    else
      dc->FillSolidRect(gfx::Rect{36, y0 - 6, 85, y0 + 14}, gfx::RGB(0, 0, 0));  // an additive's has no colour
    const gfx::Color colour = i + 1 == s.step ? kHighlight : kText;
    dc->SetBkColor(kBack);
    dc->SetTextColor(colour);
    dc->SelectFont(Gothic(14, 6));
    dc->TextOut(96, y0 - 4, Format("%-26s", session_.PrimaryName(i).c_str()));
    dc->SelectFont(Gothic(14));
    const double target = corrected ? row.CT : row.T;
    const double actual = corrected ? row.CW : row.W;
    const double delta = actual - target;
    dc->TextOut(292, y0 - 4, Format("%6.1fg", target));
    dc->TextOut(357, y0 - 4, Format("%6.1fg", actual));
    // More than 0.1 g above target is red, more than 0.1 g below is yellow, and anything between
    // keeps the row's own colour.
    dc->SetTextColor(delta > 0.1 ? gfx::RGB(250, 70, 70) : delta < -0.1 ? gfx::RGB(250, 250, 0) : colour);
    dc->TextOut(414, y0 - 4, Format("%6.1fg", delta));
    sums[0] += target;
    sums[1] += actual;
    // The deviations are added as magnitudes so that they cannot cancel out: +0.3 and -0.2 give
    // 0.5. This total is therefore not the difference of the other two.
    sums[2] += std::fabs(delta);
  }
  dc->SetTextColor(kText);
  if (TouchCode()) dc->TextOut(170, 587, Text3{"TOTAL", "合計", "TOAN BO"}.Current());
  dc->TextOut(292, 587, Format("%6.1fg", sums[0]));
  dc->TextOut(357, 587, Format("%6.1fg", sums[1]));
  dc->TextOut(414, 587, Format("%6.1fg", sums[2]));
  // Step 0 is the container, so its line is highlighted while no primary has been picked.
  dc->SetTextColor(s.step == 0 ? kHighlight : kText);
  dc->SelectFont(Gothic(14, 6));
  if (TouchCode()) dc->TextOut(96, 156, Text3{"     Canistor", "     容器重量", "    Trong luong vat chua"}.Current());
  dc->SelectFont(Gothic(14));
  dc->TextOut(292, 156, "-------");
  dc->TextOut(357, 156, Format("%6.1fg", static_cast<double>(job.containerWeight)));
  dc->TextOut(414, 156, "-------");
}

// Charts the differences between the planned and the weighed spectra.
void HRWWeighing::PaintColourDifferencePanels() {
  if (SimulationOff()) return;
  auto dc = Canvas();
  const gui::panels::TouchDifferences d = gui::panels::ComputeTouchDifferences(planned_, weighed_);
  // The background is copied back first, as the charts would otherwise be drawn over the previous
  // ones.
  if (!ScreenImage().IsNull()) dc->BitBlt(800, 400, 450, 130, ScreenImage(), 800, 400, gfx::SRCCOPY);
  constexpr gui::panels::DifferenceChartsLayout kCharts{{867, 1016, 1165}, 465, -65, 56, -58, 61, 55};
  // One scale, taken from the largest difference, serves all the charts, so they can be compared
  // with each other.
  gui::panels::PaintDifferenceCharts(*dc, kCharts, d, engine::DifferenceScale(d.largest),
                                     TouchLanguage(core::CurrentLanguage));
}

// Shows planned and weighed as a pair of surfaces, with a colour difference for each of three
// geometries. Render mode 0 is the flat view, 1 and 2 use the rendered one, and any other value
// draws nothing.
void HRWWeighing::PaintAppearancePanel() {
  if (SimulationOff()) return;
  const int mode = core::AppearanceRenderMode;
  if (mode < 0 || mode > 2) return;
  const gui::panels::TouchDifferences d = gui::panels::ComputeTouchDifferences(planned_, weighed_);
  const int horizontal[2] = {802, 1082}, vertical[2] = {124, 380};
  const core::AngleSpectra pair[2] = {planned_, weighed_};
  core::ColourTriple triples[2][10] = {};
  const core::TextureValues textures[2] = {planned_texture_, weighed_texture_};
  gui::graphs::PaintAppearancePair(*this, gfx::Rect{0, 768, 1280, 0}, 1, 1, 1, 1.0f, 1.0f, horizontal, vertical, 500,
                                   pair, triples, 0, textures, mode == 0 ? 0 : 1, 0);
  // The labels come after the pair because their dots and lines lie partly on top of it.
  auto dc = Canvas();
  dc->SelectFont(Gothic(16));
  dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(140, 140, 140)});
  dc->SetBkMode(gfx::OPAQUE);
  dc->SetBkColor(gfx::RGB(0, 0, 0));
  dc->SetTextColor(gfx::RGB(180, 180, 180));
  struct Label {
    int geometry;  // 0 HILITE, 1 45, 2 SHADE
    gfx::Point dot, bend, end, text;
    Text3 format;
  };
  static const Label kFlat[3] = {
      {0, {1030, 230}, {1080, 240}, {1210, 240}, {1100, 220}, {"HILITE:%5.1f", "ﾊｲﾗｲﾄ:%5.1f", "HILITE:%5.1f"}},
      {1, {1030, 290}, {1080, 300}, {1210, 300}, {1100, 280}, {"45 Deg:%5.1f", "45° :%5.1f", "45 do:%5.1f"}},
      {2, {1030, 350}, {1080, 360}, {1210, 360}, {1100, 340}, {"SHADE :%5.1f", "ｼｪｰﾄﾞ:%5.1f", "SHADE :%5.1f"}}};
  static const Label kRendered[3] = {
      {2, {1040, 210}, {1080, 230}, {1240, 230}, {1130, 212}, {"SHADE : %4.1f", "ｼｪｰﾄﾞ: %4.1f", "SHADE : %4.1f"}},
      {1, {1020, 250}, {1060, 270}, {1220, 270}, {1110, 252}, {"45 Deg: %4.1f", "45° : %4.1f", "45 do:%4.1f"}},
      {0, {1000, 290}, {1040, 310}, {1200, 310}, {1090, 292}, {"HILITE: %4.1f", "ﾊｲﾗｲﾄ: %4.1f", "HILITE: %4.1f"}}};
  // The two tables list the geometries in opposite order to suit their layouts, so delta_e is
  // indexed by the label's geometry and not by its position in the table.
  for (const Label& l : mode == 0 ? kFlat : kRendered) {
    dc->Ellipse(l.dot.x - 3, l.dot.y - 3, l.dot.x + 3, l.dot.y + 3);
    dc->MoveTo(l.dot.x, l.dot.y);
    dc->LineTo(l.bend.x, l.bend.y);
    dc->LineTo(l.end.x, l.end.y);
    if (TouchCode())
      dc->TextOut(l.text.x, l.text.y, Format(std::string(l.format.Current()).c_str(), d.delta_e[l.geometry]));
  }
}

// Common end of the button handlers. kWeighingStays keeps the dialog open and draws what the
// session has flagged; any other value closes the dialog and becomes its result.
void HRWWeighing::Finish(int result) {
  if (result != instruments::kWeighingStays) {
    EndWith(result);
    return;
  }
  Repaint(session_.TakeRepaints());
}

// Like most of the handlers below, this lets the session act and then paints whatever it flagged.
// Complete and terminate differ, as the session's return value decides there whether the screen
// closes.
void HRWWeighing::OnWeighingZone() {
  session_.OnWeighing();
  Finish(instruments::kWeighingStays);
}
void HRWWeighing::OnLeftOverZone() {
  session_.OnLeftOver();
  Finish(instruments::kWeighingStays);
}
void HRWWeighing::OnFinalWeighingZone() {
  session_.OnFinalWeighing();
  Finish(instruments::kWeighingStays);
}
void HRWWeighing::OnZeroResetZone() {
  session_.ZeroReset();
  Finish(instruments::kWeighingStays);
}
void HRWWeighing::OnCorrectionZone() {
  session_.OnCorrection();
  Finish(instruments::kWeighingStays);
}
void HRWWeighing::OnCompleteZone() { Finish(session_.OnComplete()); }
void HRWWeighing::OnTerminateZone() { Finish(session_.OnTerminate()); }
void HRWWeighing::OnPrevZone() {
  session_.OnPrev();
  Finish(instruments::kWeighingStays);
}
void HRWWeighing::OnNextZone() {
  session_.OnNext();
  Finish(instruments::kWeighingStays);
}
// The offset from kWeighingRow0 is the step: 0 for the container line, 1 to 20 for the primaries.
void HRWWeighing::OnRowZone(int id) {
  session_.OnPickStep(id - kWeighingRow0);
  Finish(instruments::kWeighingStays);
}

// The reader and the timer are stopped before the dialog ends, so that neither keeps feeding a
// screen that is closing.
void HRWWeighing::EndWith(int result) {
  session_.StopReader();
  KillTimer(kWeighingTimer);
  EndDialog(result);
}

// Buttons act on release, and the area's id is one of those the message map ties to a handler.
void HRWWeighing::OnLButtonUp(unsigned, ui::Point pt) { gui::PressArea(*this, kHits, pt); }

void HRWWeighing::OnLButtonDblClk(unsigned, ui::Point pt) { gui::PressArea(*this, kDoubleHits, pt); }

std::span<const gui::ClickArea> HRWWeighing::DoubleHits() { return kDoubleHits; }

void HRWWeighing::OnAppearanceZone() {
  // The mode is a global setting, so the choice outlives this dialog.
  core::AppearanceRenderMode = core::FlipRenderMode(core::AppearanceRenderMode);
  auto dc = Canvas();
  // The two views place their labels differently, so the background is restored under the old ones
  // before the new view is drawn.
  if (!ScreenImage().IsNull()) dc->BitBlt(1000, 126, 250, 254, ScreenImage(), 1000, 126, gfx::SRCCOPY);
  PaintAppearancePanel();
}

void HRWWeighing::OnDemonstrationFillZone() {
  session_.FillAllTargets();
  Repaint(session_.TakeRepaints());
}

void HRWWeighing::OnTimer(std::uintptr_t id) {
  if (id != kWeighingTimer) return;
  session_.Tick();
  Repaint(session_.TakeRepaints());
}

// The map is built on the first call and shared by all instances. It hands unlisted messages on to
// Dialog's map. The row range ends at offset 20 to match the 21 bands in kHits, so a change to one
// needs the same change in the other.
const ui::MessageMap* HRWWeighing::GetMessageMap() const {
  using M = ui::MessageMapOf<HRWWeighing>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&HRWWeighing::OnPaint),
                                      M::Mouse(ui::WM_LBUTTONUP, &HRWWeighing::OnLButtonUp),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &HRWWeighing::OnLButtonDblClk),
                                      M::Timer(&HRWWeighing::OnTimer),
                                      M::Clicked(kWeighingButton, &HRWWeighing::OnWeighingZone),
                                      M::Clicked(kLeftOverButton, &HRWWeighing::OnLeftOverZone),
                                      M::Clicked(kFinalWeighingButton, &HRWWeighing::OnFinalWeighingZone),
                                      M::Clicked(kZeroResetButton, &HRWWeighing::OnZeroResetZone),
                                      M::Clicked(kCorrectionButton, &HRWWeighing::OnCorrectionZone),
                                      M::Clicked(kCompleteButton, &HRWWeighing::OnCompleteZone),
                                      M::Clicked(kTerminateButton, &HRWWeighing::OnTerminateZone),
                                      M::Clicked(kPrevButton, &HRWWeighing::OnPrevZone),
                                      M::Clicked(kNextButton, &HRWWeighing::OnNextZone),
                                      M::ClickedRange(kWeighingRow0, kWeighingRow0 + 20, &HRWWeighing::OnRowZone),
                                      M::Clicked(kAppearancePanel, &HRWWeighing::OnAppearanceZone),
                                      M::Clicked(kDemonstrationFill, &HRWWeighing::OnDemonstrationFillZone),
                                  });
  return &map;
}

// Blocks until the dialog ends and returns the value given to EndDialog. The screen is a local
// object, so its destructor has stopped the reader by the time the caller gets the result.
int RunTouchWeighing(ui::Window parent, WeighingOptions options) {
  HRWWeighing screen(parent, options);
  return screen.DoModal();
}

}  // namespace app::touch
