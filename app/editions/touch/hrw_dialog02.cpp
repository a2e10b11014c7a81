/*
 * Runs the search screen for the current work: it loads the work's stored fields into the
 * controls, writes each accepted edit back, and starts target readings, searches and solid
 * calculations. Showing the screen brings memory in line with the job, fills the controls and only
 * then sets the active flag, without which the field handlers return at once. A mouse release
 * becomes a command id, which the message map leads to a handler. Painting goes from the screen
 * picture through the header to the results, with the progress panel on top. Work, history and
 * result records are global tables indexed by the current work, so handlers and painting see the
 * same data.
 */
#include "app/editions/touch/hrw_dialog02.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "app/editions/touch/hrw_dialog05.h"
#include "app/editions/touch/hrw_measure.h"
#include "app/editions/touch/touch_car_makers.h"
#include "app/editions/touch/touch_instruments.h"
#include "app/editions/touch/touch_job_calculation.h"
#include "app/editions/touch/touch_result_panels.h"
#include "app/editions/touch/touch_rules.h"
#include "app/mainwindow/work_context.h"
#include "core/colour/tristimulus.h"
#include "core/data/records/delimited_text.h"
#include "core/data/records/history_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/touch_state.h"
#include "core/data/work_tables.h"
#include "engine/recipe/field_validators.h"
#include "gui/graphs/appearance_pair_painter.h"
#include "gui/measurement/open.h"
#include "instruments/model_traits.h"
#include "platform/text/text.h"
#include "platform/thread/thread.h"

namespace app::touch {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::CopyToField;
using platform::text::Format;

namespace {

// Pixel rectangles on the page, each with the command that a release inside it gives. The three
// result columns stand 300 pixels apart: their headers start at x 346, 646 and 946.
constexpr std::array<gui::ClickArea, 13> kHits = {{
    {{35, 240, 290, 270}, screen2::kTargetReadingArea},
    {{166, 555, 289, 587}, screen2::kCcmArea},
    {{35, 555, 159, 587}, screen2::kSearchArea},
    {{347, 52, 1225, 68}, screen2::kResultBar},
    {{612, 267, 628, 484}, screen2::kLineBar0},
    {{910, 267, 926, 484}, screen2::kLineBar0 + 1},
    {{1209, 267, 1225, 484}, screen2::kLineBar0 + 2},
    {{402, 13, 419, 28}, screen2::kLayerSwitch},
    {{346, 76, 612, 104}, screen2::kHeader0},
    {{646, 76, 912, 104}, screen2::kHeader0 + 1},
    {{946, 76, 1212, 104}, screen2::kHeader0 + 2},
}};
// Kept apart from the table above because OnLButtonUp tests it first, before it asks HitAt.
constexpr gui::ClickArea kCommentArea{{511, 13, 527, 27}, screen2::kCommentSwitch};
// After the comment switch in the order of the regions.
// The picture views exist for the three-angle effect instruments only.
bool PictureViewModel() { return instruments::IsTriEffect(core::CurrentInstrumentModel); }
// Asked only when neither the comment switch nor the main table was hit. The third member is the
// condition for the area, so a release on a result body gives no command with other instruments.
constexpr std::array<gui::ClickArea, 3> kBodyHits = {{
    {{347, 268, 606, 485}, screen2::kResultBody0, &PictureViewModel},
    {{647, 268, 906, 485}, screen2::kResultBody0 + 1, &PictureViewModel},
    {{947, 268, 1206, 485}, screen2::kResultBody0 + 2, &PictureViewModel},
}};
// The target panel and the three result pictures, where a double click flips the appearance.
constexpr std::array<gui::ClickRect, 4> kAppearancePanels = {
    {{34, 281, 288, 545}, {346, 105, 625, 262}, {644, 105, 925, 262}, {944, 105, 1225, 262}}};
// PaintWorkHeader draws into this rectangle, as one simulated picture or as two camera pictures
// above each other.
constexpr gfx::Rect kTargetPanel{35, 280, 290, 545};
constexpr gfx::Color kPageBackground = gfx::RGB(35, 35, 35);

// The rectangles of the screen's template in pixels, at the dialog font's 8 x 20 base units.
// The three read-only multi-line edits are hidden and hold nothing.
constexpr std::uint32_t kHiddenNote =
    ui::WS_VSCROLL | ui::ES_MULTILINE | ui::ES_UPPERCASE | ui::ES_AUTOVSCROLL | ui::ES_READONLY;
// The two combos are lists to pick from, in the order they are filled: their handlers take only
// a chosen entry (a typed text would be dropped without a word) and read the entry's code by its
// position in the list, which a sorted list would no longer match.
const std::array<ui::ControlTemplate, 10> kControls = {{
    CanvasControl(),
    {screen2::kCarMaker, ui::ControlKind::kComboBox, "", 118, 103, 174, 440,
     ui::WS_VISIBLE | ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL | ui::WS_TABSTOP},
    {screen2::kColorCode, ui::ControlKind::kEdit, "", 120, 133, 172, 22,
     ui::WS_VISIBLE | ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
    {screen2::kCoatType, ui::ControlKind::kComboBox, "", 118, 158, 174, 235,
     ui::WS_VISIBLE | ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL | ui::WS_TABSTOP},
    {screen2::kResultNote0, ui::ControlKind::kEdit, "", 342, 558, 284, 82, kHiddenNote, 0, ui::kHidden},
    {screen2::kUniqueCode, ui::ControlKind::kEdit, "", 120, 188, 172, 22,
     ui::WS_VISIBLE | ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
    {screen2::kResultNote1, ui::ControlKind::kEdit, "", 644, 558, 284, 82, kHiddenNote, 0, ui::kHidden},
    {screen2::kResultNote2, ui::ControlKind::kEdit, "", 946, 558, 284, 82, kHiddenNote, 0, ui::kHidden},
    // Beside the result toolbar's "JOB ID", shown only where the work's name is its job id.
    {screen2::kJobId, ui::ControlKind::kEdit, "", 646, 8, 198, 22, ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
    {screen2::kPersonInCharge, ui::ControlKind::kEdit, "", 120, 213, 172, 22,
     ui::WS_VISIBLE | ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
}};
const ui::DialogTemplate kTemplate{
    kScreen2DialogId, "",  kScreenWidth, kScreenHeight - kPageTop, "メイリオ", 10, ui::WS_CHILD | ui::DS_CONTROL,
    kControls,        true};

// The Japanese faces draw narrower and lighter; the captions sit where their texts fit.
constexpr core::LocalChoice<TouchFontSize> kLabelFont{{18, 5, 700}, TouchFontSize{18, 0, 500}};
constexpr core::LocalChoice<TouchFontSize> kCaptionFont{{20, 9, 700}, TouchFontSize{20, 12, 400}};
constexpr core::LocalChoice<int> kPictureLabelWidth{6, 0};
constexpr core::LocalChoice<int> kTargetReadingX{95, 80};
constexpr core::LocalChoice<int> kSearchX{70, 50, 60};

gfx::Font LabelFont() { return TouchFont("Meiryo UI", kLabelFont.Current()); }
gfx::Font CaptionFont() { return TouchFont("MS Gothic", kCaptionFont.Current()); }

// A field filled to its full width has no terminator, so the length search must stop at the width
// or it would run on into the next member of the record.
std::string FieldText(const char* field, std::size_t width) { return std::string(field, ::strnlen(field, width)); }

// The first value of the first angle stands for the whole reading: exactly 0 there means that no
// target has been read.
bool HasTarget() { return core::WorkTable[core::CurrentWork].TargetSpectra[0][0] != 0.0; }

}  // namespace

HRWDialog02::HRWDialog02(MainWindowCore& core, TouchEditionHooks& hooks, TouchWorkAccess& access, ui::Window parent)
    : TouchPage(kTemplate, parent, kHits), core_(core), hooks_(hooks), access_(access) {}

bool HRWDialog02::OnInitDialog() {
  TouchPage::OnInitDialog();
  // Only the two sets have pictures of this screen.
  const bool picture_set = core::TouchGeneration == 0 || core::TouchGeneration == 1;
  // For other generations calc_sim_ stays null, which PaintStatusPanel checks before it copies
  // from it.
  if (picture_set) {
    LoadScreen("SEARCH");
    calc_sim_ = LoadTouchPicture(ScreenBitmapName("CALCSIM1"));
  }
  // The brushes are members because OnCtlColor hands them out again each time a control asks for
  // its colours.
  dialog_brush_ = gfx::Brush::Solid(kPageBackground);
  static_brush_ = gfx::Brush::Solid(kPageBackground);
  selected_ = core::CurrentOutput;
  // The car-maker list of this screen and the tone names come from the paint line's folder.
  if (core::PaintDataSetStatus != -1) {
    core::ReadCarMakerMaster();
    core::ReadToneMaster();
  }
  // This first fill uses the stored coat type alone. Each showing of the screen fills the list
  // again through ExchangeToControls, which also looks at whether a type was chosen.
  const core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  FillCoatTypeCombo(CoatItemOfWork(core::PaintType, work.CoatType, work.SolidCoatKind));
  scroll_h_ = LoadTouchPicture("HRW_scrollH.bmp");
  scroll_v_ = LoadTouchPicture("HRW_scrollV.bmp");
  // This is only the starting state. ExchangeToControls decides again at each showing, so a
  // changed setting takes effect without building the dialog anew.
  if (core::WorkNameInTitle == 0)
    if (auto job_id = GetDlgItem<ui::Window>(screen2::kJobId)) {
      job_id.EnableWindow(false);
      job_id.ShowWindow(ui::SW_HIDE);
    }
  return true;
}

// Empties the list and fills it again, so it can be called any number of times. The selection is
// an item number of CoatTypeItems, the same numbering that CoatOfItem turns back into a coat type.
void HRWDialog02::FillCoatTypeCombo(int selection) {
  auto combo = GetDlgItem<ui::ComboBox>(screen2::kCoatType);
  if (!combo) return;
  // The paint line's list in the current language.
  combo.ResetContent();
  const CoatItems items = CoatTypeItems(core::PaintType, core::CurrentLanguage);
  // Position -1 appends, which keeps the combo's positions equal to the item numbers.
  for (int i = 0; i < items.count; ++i) combo.InsertString(-1, items.texts[static_cast<std::size_t>(i)]);
  combo.SetCurSel(selection);
}

// The base class runs first and its brush stands for every kind of control not handled here.
// Static controls also get their text and background colours set, while the dialog itself needs
// only a brush.
gfx::Brush HRWDialog02::OnCtlColor(gfx::Canvas& dc, ui::Window wnd, int ctl_color) {
  const gfx::Brush brush = Dialog::OnCtlColor(dc, wnd, ctl_color);
  if (ctl_color == ui::CTLCOLOR_DLG) return dialog_brush_;
  if (ctl_color != ui::CTLCOLOR_STATIC) return brush;
  dc.SetBkColor(gfx::RGB(55, 52, 52));
  dc.SetTextColor(gfx::RGB(220, 200, 220));
  return static_brush_;
}

// Copies from the work to the controls only; the way back goes through the field handlers and
// SaveSearchFields. The caller keeps screen_active_ false meanwhile, so that a handler set off by
// these changes stores nothing.
void HRWDialog02::ExchangeToControls() {
  const core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  SetDlgItemText(screen2::kColorCode, FieldText(JobColorCode(work), sizeof JobColorCode(work)));
  SetDlgItemText(screen2::kPersonInCharge, FieldText(core::WorkPersonText(core::CurrentWork, 0), 32));
  // A coat type the list has no entry for shows the empty entry, not the entry of a coat type
  // the work no longer has.
  FillCoatTypeCombo(core::WorkCoatTypeChosen[static_cast<std::size_t>(core::CurrentWork)]
                        ? CoatItemOfWork(core::PaintType, work.CoatType, work.SolidCoatKind)
                        : 0);
  SetDlgItemText(screen2::kUniqueCode, FieldText(work.HeaderText2, sizeof work.HeaderText2));
  // Remembers the code as the edit shows it, so that OnKillFocusUniqueCode can put it back when a
  // new text is refused.
  unique_code_ = GetDlgItemText(screen2::kUniqueCode);
  if (auto maker = GetDlgItem<ui::ComboBox>(screen2::kCarMaker)) {
    // The list must be filled before the selection is set, since the selection is a position in
    // it.
    FillCarMakerList(maker);
    maker.SetCurSel(CarMakerItemOfCode(FieldText(work.HeaderText5, sizeof work.HeaderText5)));
  }
  if (auto job_id = GetDlgItem<ui::Window>(screen2::kJobId)) {
    job_id.ShowWindow(core::WorkNameInTitle != 0 ? ui::SW_SHOW : ui::SW_HIDE);
    job_id.EnableWindow(core::WorkNameInTitle != 0);
    SetDlgItemText(screen2::kJobId, core::WorkNameInTitle != 0 ? FieldText(work.Name, sizeof work.Name) : "");
  }
}

void HRWDialog02::OnShowWindow(bool show, unsigned) {
  // The old state is taken before the flag is cleared, because the hiding branch needs it to tell
  // a screen that was in use from one never shown.
  const bool was_active = screen_active_;
  screen_active_ = false;
  // Drops a press begun before the switch, so that it cannot carry on in the screen shown next.
  press_ = {};
  if (!show) {
    // Leaving the screen stores what its fields show. A page hidden before it was ever shown
    // holds empty fields, which would clear the work's texts.
    if (was_active) SaveSearchFields();
    return;
  }
  // The work's tables are stored at every change, so what memory holds is what the files
  // hold: the shown step is its last trial and the chosen result the first trial's source.
  if (access_.MayAct()) {
    ShowReloadedJob(core::WorkTable[core::CurrentWork]);
  }
  // Taken after the job has been reloaded, so that the marked result is the one current at that
  // point.
  selected_ = core::CurrentOutput;
  // Scroll positions and view switches belong to the work shown before; each showing starts at the
  // first line with the plain views.
  line_scroll_.fill(0);
  layer_view_ = show_comment_ = 0;
  target_panel_mode_ = result_panel_mode_ = 0;
  if (instruments::DeliversSparkle(core::CurrentInstrumentModel)) LoadTargetPictures();
  // The screen turns active only once its fields are loaded: hiding the job id edit or
  // refilling a combo can move the focus or the selection, and a handler acting then would
  // store a half-loaded field into the work.
  ExchangeToControls();
  // From here on the field handlers store what they are given.
  screen_active_ = true;
  Invalidate(true);
}

// The paint device context is opened and closed at once, which marks the window as painted; the
// drawing itself goes through Canvas(). The order matters, because the screen picture covers the
// whole page and everything else is drawn over it.
void HRWDialog02::OnPaint() {
  { ui::PaintDC begin(*this); }
  auto dc = Canvas();
  DrawScreen(*dc);
  dc->SelectFont(LabelFont());
  dc->SetBkMode(gfx::TRANSPARENT);
  dc->SetTextColor(gfx::RGB(50, 50, 50));
  dc->TextOut(35, 108, Text3{"CAR MAKER", "カーメーカー", "HANG XE HOI"}.Current());
  dc->TextOut(35, 135, Text3{"COLOR CODE", "カラーコード", "MA MAU"}.Current());
  dc->TextOut(35, 162, Text3{"COATING TYPE", "コートタイプ", "LOAI SON"}.Current());
  dc->TextOut(35, 189, Text3{"Unique Code", "vor番号", "Vor"}.Current());
  dc->TextOut(35, 216, Text3{"Person in Charge", "担当者", "CONG NHAN"}.Current());
  // The captions stand on the screen picture's own button faces.
  dc->SelectFont(CaptionFont());
  // Yellow tells the operator that this step is done: the target caption turns yellow once a
  // target has been read.
  dc->SetTextColor(HasTarget() ? gfx::RGB(255, 255, 0) : gfx::RGB(250, 250, 250));
  dc->TextOut(kTargetReadingX.Current(), 245, Text3{"TARGET READING", "目標色読み込み", "DOC MUC TIEU"}.Current());
  // SEARCH, and CCM beside it for a solid work, in yellow once result 0 holds a formula.
  dc->SetTextColor(SearchCaptionLit(core::OutputTable[0]) ? gfx::RGB(255, 255, 0) : gfx::RGB(250, 250, 250));
  dc->TextOut(kSearchX.Current(), 562, Text3{"SEARCH", "配合検索", "TIM KIEM"}.Current());
  // The background mode is transparent here, so for a work that is not solid the blanks draw
  // nothing and the button face stays empty.
  dc->TextOut(178, 562, core::IsSolid(core::WorkTable[core::CurrentWork].CoatType) ? "   CCM   " : "         ");
  PaintWorkHeader();
  DrawResults();
  // The worker's panel stands over the list while it runs.
  if (core_.Calc().Active()) DrawCalcProgress(progress_);
}

// Draws the work's title line and the target panel. It is also called outside OnPaint, after a
// double click or a press on a result body, so it sets its own font and colours and relies on
// nothing selected before.
void HRWDialog02::PaintWorkHeader() {
  const int w = core::CurrentWork;
  const core::WorkRecord& work = core::WorkTable[w];
  auto dc = Canvas();
  dc->SelectFont(TouchFont("Meiryo UI", kTouchLabelFont.Current()));
  // Opaque text paints its own background, so that the title replaces the one already there when
  // only this part is drawn again.
  dc->SetBkMode(gfx::OPAQUE);
  dc->SetBkColor(gfx::RGB(217, 161, 31));
  dc->SetTextColor(gfx::RGB(50, 50, 50));
  // Works are counted from 0 in the tables and from 1 on the screen: index 0 reads "WORK No.1".
  dc->TextOut(30, 80,
              Format(Text3{"WORK No.%d:%s", "ワークNo.%d:%s", "CONG VIEC so %d:%s"}.Current().data(), w + 1,
                     FieldText(core::WorkPersonInCharge(w), 32).c_str()));
  const bool pictures = instruments::IsTriEffect(core::CurrentInstrumentModel);
  if (target_panel_mode_ == 0) {
    const core::AngleSpectra pair[2] = {work.TargetSpectra, work.TargetSpectra};
    // The triples stay zero, and so do the textures unless the instrument delivers sparkle values;
    // the painter gets arrays of the full size either way.
    core::ColourTriple triples[2][10] = {};
    core::TextureValues textures[2]{};
    if (instruments::DeliversSparkle(core::CurrentInstrumentModel))
      for (auto& t : textures) std::copy(std::begin(work.TextureValues), std::end(work.TextureValues), t.begin());
    const int horizontal[2] = {kTargetPanel.left, kTargetPanel.right},
              vertical[2] = {kTargetPanel.top, kTargetPanel.bottom};
    // One picture across the panel: the target is both of its samples.
    gui::graphs::PaintAppearancePair(*this, gfx::Rect{0, 768, 1280, 0}, 1, 1, 1, 1.0f, 1.0f, horizontal, vertical, 500,
                                     pair, triples, 0, textures, core::AppearanceRenderMode, 0);
  } else if (pictures) {
    dc->SelectFont(TouchFont("Meiryo UI", 14, kPictureLabelWidth.Current(), 400));
    dc->SetBkColor(gfx::RGB(0, 0, 0));
    dc->SetTextColor(gfx::RGB(240, 240, 240));
    // A picture not loaded leaves its half as it was.
    const int half = (kTargetPanel.bottom - kTargetPanel.top) / 2;
    // Slot 0 fills the upper half and slot 2 the lower one. The panel is 265 pixels high, so a
    // half is 132: the pictures cover 280 to 412 and 412 to 544.
    for (int k = 0; k < 2; ++k) {
      const int slot = k == 0 ? 0 : 2;
      if (target_pictures_.loaded[slot] == 0) continue;
      const gfx::Rect box{kTargetPanel.left, kTargetPanel.top + half * k, kTargetPanel.right,
                          kTargetPanel.top + half * (k + 1)};
      PaintCentredPicture(*dc, &target_pictures_.images[slot], box, k == 0 ? "15 deg." : "45 deg.");
    }
  }
}

// Fills target_pictures_ ahead of painting, at each showing and after each reading, so that
// PaintWorkHeader only has to look at the loaded flags.
void HRWDialog02::LoadTargetPictures() {
  gui::panels::LoadSamplePictures(target_pictures_, gui::panels::PictureSource::kTarget, core::CurrentWork, 0,
                                  core::MeasureConditions.MeasureType, screen2::kPictureViews);
}

// Takes a new target reading for the current work. The exchange runs with 0 before the measurement
// and with 1 after it, when the reading goes into the records that are then written. A model
// without a reading on this screen, or a result other than IDOK, leaves before any record is
// written.
void HRWDialog02::ReadTarget() {
  const int w = core::CurrentWork;
  core::WorkRecord& work = core::WorkTable[w];
  const std::string name = core::BuildSampleImagePath(core::kImageSourceWork, 0, w, 0, 0, 0);
  ExchangeSampleMeasurement(0, work.TargetSpectra, work.ImageStats, work.ImageValues, work.TextureValues, name, 0);
  const TouchMeasuring how = SearchScreenReading(core::CurrentInstrumentModel);
  if (how == TouchMeasuring::kNone) return;
  // Both ways of measuring return a dialog result, so the one test below serves them both.
  const int result = how == TouchMeasuring::kSensorMemory ? RunTouchMeasure(kMeasureTarget, *this)
                                                          : gui::measurement::RunMeasureDialog();
  if (result != ui::IDOK) return;
  if (work.CorrectionType == 2) {
    // An initial-formula job: the target is its first trial as well.
    core::CurrentHistoryStep = 0;
    // Step 0 takes the same reading as the target. Its colour values are cleared because they
    // belonged to whatever that step held before, and the step is written here since the target
    // write below covers the target only.
    core::HistoryRecord& step = core::HistoryTable[0];
    ExchangeSampleMeasurement(0, step.TrialSpectra, step.ImageStats, step.ImageValues, step.TextureValues, name, 1);
    for (auto& g : step.ColourValues)
      for (double& v : g) v = 0;
    step.TrialKind = 2;
    core::AccessHistoryData(w, 0, core::kHistoryWrite);
  }
  ExchangeSampleMeasurement(0, work.TargetSpectra, work.ImageStats, work.ImageValues, work.TextureValues, name, 1);
  {
    // The braces limit the replaced measure type to the target write, so the pictures loaded
    // afterwards use the normal one again.
    const core::ScopedMeasureType first_image(1);
    // Set before the write, and set both ways: a work read again on another paint line loses a
    // flag left from before.
    core::WorkRheologyFlag[static_cast<std::size_t>(w)] = core::PaintType == 3 && core::PaintTypeVariant == 1 ? 1 : 0;
    core::AccessTargetData(w, core::kTargetWrite);
  }
  if (instruments::DeliversSparkle(core::CurrentInstrumentModel)) LoadTargetPictures();
  Invalidate(false);
}

// Flips how the simulated pictures are rendered. A point in the gaps does nothing: x 630, y 200
// lies between the first result picture, which ends at 625, and the second, which starts at 644.
void HRWDialog02::OnLButtonDblClk(unsigned, ui::Point pt) {
  bool inside = false;
  for (const gui::ClickRect& r : kAppearancePanels) inside = inside || r.Contains(pt);
  if (!inside) return;
  // The mode is one global value shared by the target panel and the result pictures, so both are
  // painted again to keep them comparable.
  core::AppearanceRenderMode = core::FlipRenderMode(core::AppearanceRenderMode);
  PaintResultList();
  PaintWorkHeader();
}

// Draws the whole panel anew at each call, from the given text and the shared progress record,
// which the worker updates while this reads it.
void HRWDialog02::DrawCalcProgress(std::string_view text) {
  // Keeps the text so that OnPaint can restore the panel. OnPaint passes progress_ itself, so the
  // copy is completed before the member is replaced.
  progress_ = std::string(text);
  auto dc = Canvas();
  dc->SelectFont(TouchFont("MS Gothic", 14, 0, 400));
  dc->FillSolidRect(gfx::Rect{380, 50, 901, 521}, gfx::RGB(0, 0, 0));
  dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(220, 220, 0)});
  dc->MoveTo(380, 50);
  dc->LineTo(380, 520);
  dc->LineTo(900, 520);
  dc->LineTo(900, 50);
  dc->LineTo(380, 50);
  dc->SetBkMode(gfx::OPAQUE);
  dc->SetBkColor(gfx::RGB(0, 0, 0));
  dc->SetTextColor(gfx::RGB(255, 0, 0));
  dc->TextOut(580, 64, progress_);
  const core::CalcProgressRecord& b = core::CalcProgressBlock;
  // The set-up leaves the first ids 0 until the worker works on a formula.
  if (b.absorptionIds[0].load() == 0 && b.absorptionIds[1].load() == 0) return;
  struct Line {
    int category, id;
    double amount;
  };
  std::vector<Line> lines;
  // The record has two layouts. Ordinary coat types keep four groups of 6, 3, 3 and 3 entries,
  // where -1 marks an unused one that is left out. Slot coat types keep 15 slots that each carry
  // their own category.
  if (!core::IsSlotCoatType(core::WorkTable[core::CurrentWork].CoatType)) {
    const auto group = [&](int category, const auto& ids, const auto& amounts, int count) {
      for (int i = 0; i < count; ++i)
        if (ids[i].load() != -1) lines.push_back({category, ids[i].load(), amounts[i].load()});
    };
    group(0, b.absorptionIds, b.absorptionAmounts, 6);
    group(1, b.metallicIds, b.metallicAmounts, 3);
    group(2, b.pearlIds, b.pearlAmounts, 3);
    group(3, b.flopIds, b.flopAmounts, 3);
  } else {
    // Slots are taken over unfiltered and in order; the drawing loop below stops at the first
    // empty one.
    for (int i = 0; i < 15; ++i)
      lines.push_back({b.slotClasses[i].load(), b.slotIds[i].load(), b.slotAmounts[i].load()});
  }
  dc->SetTextColor(gfx::RGB(255, 255, 255));
  for (std::size_t i = 0; i < lines.size() && i < 15; ++i) {
    const Line& l = lines[i];
    if (l.id < 0) break;
    // An id or a category outside the name table gives an empty name instead of a read past the
    // table; the amount is still shown.
    const std::string name = l.id < core::kColorantSlots && l.category >= 0 && l.category < core::kColorantCategories
                                 ? FieldText(core::ColorantName[l.category][l.id], 64)
                                 : std::string();
    // Lines are 16 pixels apart from y 96 on. The fifteenth stands at (14 + 6) * 16 = 320, well
    // above the counter at 432.
    dc->TextOut(520, (static_cast<int>(i) + 6) * 16, Format("%-30s %6.2f", name.c_str(), l.amount));
  }
  const int total = b.totalCalculationNumber;
  const int done = b.calculationsDone.load();
  dc->SetTextColor(gfx::RGB(0, 230, 230));
  dc->TextOut(558, 432,
              Format(std::string(Text3{"TOTAL PROC：%d/%d", "計算進行：%d/%d", "Tinh toan :%d/%d"}.Spoken()).c_str(),
                     done, total));
  dc->FillSolidRect(gfx::Rect{558, 460, 783, 479}, gfx::RGB(30, 30, 150));
  // Without a total the bar is drawn full; a count past its total stops at the frame's end
  // rather than drawing over the screen beside the panel.
  const int right = total > 0 ? 560 + std::clamp(done * 220 / total, 0, 220) : 780;
  // The end is one more than right because the rectangle's right edge is not filled. With 30 of
  // 120 done, 30 * 220 / 120 gives 55, so right is 615. A full bar ends at 781, which leaves the
  // frame two pixels wide on each side.
  dc->FillSolidRect(gfx::Rect{560, 462, right + 1, 477}, gfx::RGB(74, 250, 250));
}

void HRWDialog02::DrawResults() { PaintResultList(); }

// An id of -1 marks an empty place. Only the first place of each group and of the slot list is
// looked at, so one filled first place is enough, for instance a formula that starts in the pearl
// group.
bool SearchCaptionLit(const core::OutputRecord& first) {
  return first.Formula.Ids[0] != -1 || first.Formula.Ids[core::kMetallicSlot0] != -1 ||
         first.Formula.Ids[core::kPearlSlot0] != -1 || first.Formula.Ids[core::kFlopSlot0] != -1 ||
         first.Slots.Ids[0] != -1;
}

// Gives the smallest step that holds m: 63.2 gives 100, exactly 50 gives 50, and anything above
// 200 stays at 200. The result is at least 2, so PaintStatusPanel can divide by it.
double LabChartScaleFor(double m) {
  constexpr double kSteps[7] = {2, 5, 10, 20, 50, 100, 200};
  for (double step : kSteps)
    if (m <= step) return step;
  return 200;
}

// Draws the search panel with the target's colour at three angles: mode 0 while searching, any
// other mode as complete. The call with mode 0 must come first, because it sets the chart scale
// that the later call uses.
void HRWDialog02::PaintStatusPanel(int mode) {
  const core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  core::ColourTriple lab[3];
  double m = 0;
  for (int k = 0; k < 3; ++k) {
    // Takes angles 1, 3 and 5 of the target for the highlight, 45 degree and shade charts.
    lab[k] = core::SpectrumToLab(work.TargetSpectra[static_cast<std::size_t>(1 + 2 * k)]);
    for (double v : lab[k]) m = std::max(m, std::abs(v));
  }
  // One scale serves all three charts, chosen from the largest absolute L*, a* or b* among them,
  // so that the circles can be compared and stay where they are when the panel turns to complete.
  if (mode == 0) lab_scale_ = LabChartScaleFor(m);
  auto dc = Canvas();
  dc->FillSolidRect(gfx::Rect{300, 190, 981, 351}, gfx::RGB(52, 52, 52));
  dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(255, 255, 50)});
  dc->MoveTo(300, 190);
  dc->LineTo(980, 190);
  dc->LineTo(980, 350);
  dc->LineTo(300, 350);
  dc->LineTo(300, 190);
  if (!calc_sim_.IsNull()) dc->BitBlt(530, 205, 440, 130, calc_sim_, 340, 480, gfx::SRCCOPY);
  dc->SetBkMode(gfx::TRANSPARENT);
  dc->SetTextColor(gfx::RGB(240, 240, 100));
  dc->SelectFont(TouchFont("MS Gothic", 32, 0, 400));
  dc->TextOut(320, 250,
              mode == 0 ? Text3{"SEARCH", "検索中", "DANG TIM KIEM"}.Current()
                        : Text3{"COMPLETE", "検索終了", "TIM KIEM XONG"}.Current());
  dc->SelectFont(TouchFont("MS Gothic", 12, 5, 400));
  dc->SetTextColor(gfx::RGB(220, 220, 220));
  dc->SelectBrush(gfx::Brush{gfx::BS_HOLLOW});
  static constexpr Text3 kTitles[3] = {
      {"HILITE", "ﾊｲﾗｲﾄ", "HILITE"}, {"45 Deg.", "45°", "45°"}, {"SHADE", "ｼｪｰﾄﾞ", "SHADE"}};
  // The chart centres are at x 594, 744 and 894.
  for (int k = 0; k < 3; ++k) {
    const int cx = 594 + 150 * k, cy = 269;
    const core::ColourTriple& v = lab[k];
    dc->TextOut(cx - 58, cy - 65, kTitles[k].Current());
    dc->TextOut(cx - 58, cy + 56, Format("L*%5.1f a*%5.1f b*%5.1f", v[0], v[1], v[2]));
    // The highlight chart gets a dark pen and the other two a light one.
    dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, k == 0 ? gfx::RGB(50, 50, 50) : gfx::RGB(250, 250, 250)});
    // Full scale is 48 pixels from the centre. At a scale of 50 an a* of 25 puts the circle 24
    // pixels to the right; b* is subtracted because y grows downwards.
    const int ax = cx + static_cast<int>(48 * v[1] / lab_scale_), ay = cy - static_cast<int>(48 * v[2] / lab_scale_);
    // Lightness has a column of its own, 61 pixels right of the centre, and goes up from the
    // chart's middle: L* 100 at a scale of 100 stands 48 pixels above it.
    const int ly = cy - static_cast<int>(48 * v[0] / lab_scale_);
    dc->Ellipse(ax - 4, ay - 4, ax + 4, ay + 4);
    dc->Ellipse(cx + 61 - 4, ly - 4, cx + 61 + 4, ly + 4);
  }
  // "COMPLETE" stays on show a moment before the caller repaints the screen over it.
  if (mode == 1) platform::thread::SleepMs(400);
}

// Checks the colour code when the edit loses the focus. The single-byte test comes first so that
// such a text gets its own message; the second test looks at the kind of characters. A refused
// text empties the edit and returns before the record is written.
void HRWDialog02::OnKillFocusColorCode() {
  if (!screen_active_) return;
  ReadUniqueCode();
  const std::string text = GetDlgItemText(screen2::kColorCode);
  if (engine::IsSingleByteText(text.c_str()) == 0) {
    TouchMessage(Format(std::string(Text3{"Input include NONE ASCII character:\n%s",
                                          "入力の文字列にはASCII以外の文字が含まれます:\n%s",
                                          "Cac ky tu khong phai ASCII ton tai:\n%s"}
                                        .Current())
                            .c_str(),
                        text.c_str()),
                 platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
    SetDlgItemText(screen2::kColorCode, "");
    return;
  }
  if (engine::IsCodeText(text.c_str()) == 0) {
    TouchMessage(Format(std::string(Text3{"Input sentence is included character except chapital, numeric and -:\n%s",
                                          "半角大文字英数または-以外の文字が含まれます:\n%s",
                                          "Chi chu hoa, chu so hoac dau gach noi.:\n%s"}
                                        .Current())
                            .c_str(),
                        text.c_str()),
                 platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
    SetDlgItemText(screen2::kColorCode, "");
    return;
  }
  // The record in memory is changed first, since StoreWork takes no text and works from what
  // memory holds.
  CopyToField(text, JobColorCode(core::WorkTable[core::CurrentWork]));
  StoreWork();
}

void HRWDialog02::OnKillFocusPersonInCharge() {
  if (!screen_active_) return;
  ReadUniqueCode();
  const std::string text = GetDlgItemText(screen2::kPersonInCharge);
  // This is a view of the record's own 32 bytes: a refusal reads the old text back from it, and an
  // accepted text is copied straight into it.
  const std::span<char> stored(core::WorkPersonText(core::CurrentWork, 0), 32);
  // A text the field cannot hold whole is refused, not cut.
  if (text.size() > 31) {
    SetDlgItemText(screen2::kPersonInCharge, platform::text::FromField(stored));
    TellPersonTooLong();
    return;
  }
  // A shape of -1 means refused. The message appears only when the text is marked broken and the
  // language has one; the stored person comes back in either case.
  const PersonParts parts = CheckPersonInChargeFormat(text, true);
  if (parts.shape == -1) {
    // The format message exists in the screen's three languages only.
    if (const std::string_view message = kPersonFormatMessage.Spoken(); parts.broken && !message.empty())
      TouchMessage(message, platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
    SetDlgItemText(screen2::kPersonInCharge, platform::text::FromField(stored));
    return;
  }
  CopyToField(text, stored);
  StoreWork();
}

// Makes the selected item the work's coat type. OnCalculation calls it directly as well, so that a
// calculation starts from what the list shows.
void HRWDialog02::OnSelChangeCoatType() {
  if (!screen_active_) return;
  auto combo = GetDlgItem<ui::ComboBox>(screen2::kCoatType);
  const int selection = combo ? combo.GetCurSel() : 0;
  core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  const CoatChoice choice = CoatOfItem(core::PaintType, selection, -1);
  work.CoatType = choice.coat_type;
  // A negative kind means that the item says nothing about it, and the work keeps the kind it had.
  if (choice.solid_kind >= 0) work.SolidCoatKind = static_cast<std::int16_t>(choice.solid_kind);
  // Item 0 is the empty entry. Picking it clears the mark, and ExchangeToControls then shows the
  // empty entry again whatever coat type the record holds; item 2, for instance, sets the mark.
  core::WorkCoatTypeChosen[static_cast<std::size_t>(core::CurrentWork)] = selection > 0 ? 1 : 0;
  StoreWork();
  Invalidate(false);
}

// The two refusals differ. A text with characters beyond single bytes empties the edit and the
// remembered code, while a wrong single-byte character brings the remembered code back.
void HRWDialog02::OnKillFocusUniqueCode() {
  if (!screen_active_) return;
  const std::string text = GetDlgItemText(screen2::kUniqueCode);
  if (engine::IsSingleByteText(text.c_str()) == 0) {
    TouchMessage(Format(std::string(Text3{"Input include NONE ASCII character:\n%s",
                                          "入力の文字列にはASCII以外の文字が含まれます:\n%s",
                                          "Cac ky tu khong phai ASCII ton tai:\n%s"}
                                        .Current())
                            .c_str(),
                        text.c_str()),
                 platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
    SetDlgItemText(screen2::kUniqueCode, "");
    unique_code_.clear();
    return;
  }
  if (engine::IsCodeText(text.c_str()) == 0) {
    TouchMessage(Format(std::string(Text3{"Input sentence is included character except chapital, numeric and -:\n%s",
                                          "半角大文字英数または-以外の文字が含まれます:\n%s",
                                          "Chi chu hoa, chu so hoac dau gach noi.:\n%s"}
                                        .Current())
                            .c_str(),
                        text.c_str()),
                 platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
    // The code the edit held before comes back.
    SetDlgItemText(screen2::kUniqueCode, unique_code_);
    return;
  }
  CopyToField(text, JobUniqueCode(core::WorkTable[core::CurrentWork]));
  // The accepted text becomes the one that a later refusal restores.
  unique_code_ = text;
  StoreWork();
}

// Works only while the work's name serves as the job id, which is also when the edit is shown. An
// empty text is ignored, so a work cannot lose its name here.
void HRWDialog02::OnKillFocusJobId() {
  if (!screen_active_ || core::WorkNameInTitle == 0) return;
  ReadUniqueCode();
  const std::string text = GetDlgItemText(screen2::kJobId);
  if (text.empty()) return;
  CopyToField(text, core::WorkTable[core::CurrentWork].Name);
  StoreWork();
  // Of the field handlers this one alone also reports the change, since it changes the work's name
  // and not just one of its details.
  access_.WorkChanged();
}

// Stores the chosen maker twice, as a code and as a number, and the two must stay in step. The
// list starts with an entry for no maker, so the number is the item less one: item 0 gives -1 and
// item 3 gives 2.
void HRWDialog02::OnSelChangeCarMaker() {
  if (!screen_active_) return;
  auto maker = GetDlgItem<ui::ComboBox>(screen2::kCarMaker);
  const int item = maker ? maker.GetCurSel() : 0;
  core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  CopyToField(CarMakerCodeOfItem(item), JobCarMakerCode(work));
  JobCarMakerNo(work) = static_cast<std::int16_t>(item - 1);
  StoreWork();
  Invalidate(false);
}

// One button both starts and stops. With no run active, the coat type is taken over, checked and
// the calculation set up; with a run active all of that is skipped, so that a stop is never
// refused because of the coat type.
void HRWDialog02::OnCalculation() {
  if (!core_.Calc().Active()) {
    core_.RunGated([this] { OnSelChangeCoatType(); });  // the coat type the list shows is the work's
    // Looked at after the list's coat type has been stored, so that the solid check below sees the
    // new type.
    const core::WorkRecord& work = core::WorkTable[core::CurrentWork];
    if (!core::IsSolid(work.CoatType)) {
      // A language the screen does not speak ends the action without a word.
      const std::string_view text = Text3{"Please choose solid coat type", "ソリッド以外のコートタイプは計算できません",
                                          "Vui long chi chon loai ao khoac SOLID."}
                                        .Spoken();
      if (!text.empty()) TouchMessage(text, platform::prompt::MB_OK | platform::prompt::MB_ICONINFORMATION);
      return;
    }
    // The request starts afresh before the set-up, so that nothing of an earlier request's passes
    // carries over into this one.
    hooks_.NewRequest();
    // A paint line without a preset calculates nothing, but the work keeps its set-up.
    if (core_.Gate().Busy() || !PrepareSolidCcm(core::CurrentWork, 0)) return;
  }
  // Reached on both ways, to start a prepared run or to stop the active one.
  core_.OnCalculation(core::CurrentWork);
  // A press that stopped the run goes back to the first pass too (a run that had ended was
  // completed in the call, with its own pass).
  if (!core_.Calc().Active()) hooks_.NewRequest();
  Invalidate(false);
}

// Ends the press and turns the release point into a command. The comment switch is tried first,
// then the main areas, then the result bodies; 0 means that nothing was hit.
void HRWDialog02::OnLButtonUp(unsigned, ui::Point pt) {
  // The timer and the drag are ended before the hit test, so a release outside every area stops
  // them too.
  if (press_timer_ != 0) KillTimer(press_timer_);
  press_timer_ = 0;
  drag_ = -1;
  int command = kCommentArea.rect.Contains(pt) ? screen2::kCommentSwitch : HitAt(pt);
  if (command == 0) command = gui::HitArea(kBodyHits, pt, 0);
  // A hit waits under the wait cursor; a release elsewhere only ends the press.
  if (command == 0) return;
  // Must be set before the command runs: OnResultBar and OnLineBar get only a command and read the
  // point from here.
  released_at_ = pt;
  ui::WaitCursor wait;
  PressCommand(command);
}

void HRWDialog02::OnCcmArea() {
  // Only a solid work calculates here; a running calculation can always be stopped.
  if (core_.Calc().Active() || core::IsSolid(core::WorkTable[core::CurrentWork].CoatType)) OnCalculation();
}

void HRWDialog02::OnSearchArea() {
  // A work opened from the user database is not searched here.
  if (JobOpenMode(core::CurrentWork) == 0) OnSearch();
}

// Moves the result columns by a press on the horizontal bar. The work's data stays as it is; only
// the list is painted again.
void HRWDialog02::OnResultBar() {
  // The thumb's length is the picture's width once its height is scaled to the bar's 16 pixels: a
  // picture of 64 by 32 gives 32. A missing picture gives 0, which also avoids a division by zero.
  const int h_thumb = scroll_h_.IsNull() || scroll_h_.Height() <= 0 ? 0 : scroll_h_.Width() * 16 / scroll_h_.Height();
  const int p = ResultColumnBar(h_thumb).Step(released_at_.x, first_column_);
  if (p == first_column_) return;
  first_column_ = p;
  PaintResultList();
}

void HRWDialog02::OnLineBar(int id) {
  const int v_thumb = scroll_v_.IsNull() || scroll_v_.Width() <= 0 ? 0 : scroll_v_.Height() * 16 / scroll_v_.Width();
  // The bar's number is a column on the screen, so the first shown column is added to get the
  // result: with first_column_ at 1, the middle bar scrolls result 2. The limit keeps the index
  // within the results.
  const int r = std::min(first_column_ + id - screen2::kLineBar0, core::kOutputCount - 1);
  // Each result has a scroll position of its own, held by reference so that the new value stays
  // with that result when the columns move.
  int& scroll = line_scroll_[static_cast<std::size_t>(r)];
  const int p = ResultLineBar(v_thumb).Step(released_at_.y, scroll);
  if (p == scroll) return;
  scroll = p;
  PaintResultList();
}

void HRWDialog02::OnHeader(int id) { SelectResultColumn(id - screen2::kHeader0); }

// Whichever body is pressed, the target and all results change together between simulation and
// pictures. OnShowWindow sets both modes to 0, so they stay in step.
void HRWDialog02::OnResultBody(int /*id*/) {
  target_panel_mode_ = target_panel_mode_ == 0 ? 1 : 0;
  result_panel_mode_ = result_panel_mode_ == 0 ? 1 : 0;
  PaintResultList();
  PaintWorkHeader();
}

// The map is built at the first call and shared from then on. The six handlers that store an
// edited field are gated; the calculation area is not, because its press must also be able to stop
// a run. A direct call goes past this gate, which is why OnCalculation wraps OnSelChangeCoatType
// in RunGated.
const ui::MessageMap* HRWDialog02::GetMessageMap() const {
  using M = ui::MessageMapOf<HRWDialog02>;
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&HRWDialog02::OnPaint),
          M::ShowWindow(&HRWDialog02::OnShowWindow),
          M::Mouse(ui::WM_LBUTTONUP, &HRWDialog02::OnLButtonUp),
          M::Mouse(ui::WM_LBUTTONDOWN, &HRWDialog02::OnLButtonDown),
          M::Mouse(ui::WM_MOUSEMOVE, &HRWDialog02::OnMouseMove),
          M::Mouse(ui::WM_LBUTTONDBLCLK, &HRWDialog02::OnLButtonDblClk),
          M::Clicked(screen2::kTargetReadingArea, &HRWDialog02::ReadTarget),
          M::Clicked(screen2::kCcmArea, &HRWDialog02::OnCcmArea),
          M::Clicked(screen2::kSearchArea, &HRWDialog02::OnSearchArea),
          M::Clicked(screen2::kResultBar, &HRWDialog02::OnResultBar),
          M::ClickedRange(screen2::kLineBar0, screen2::kLineBar0 + 2, &HRWDialog02::OnLineBar),
          M::Clicked(screen2::kLayerSwitch, &HRWDialog02::ToggleCoatLayerView),
          M::Clicked(screen2::kCommentSwitch, &HRWDialog02::ToggleCommentView),
          M::ClickedRange(screen2::kHeader0, screen2::kHeader0 + 2, &HRWDialog02::OnHeader),
          M::ClickedRange(screen2::kResultBody0, screen2::kResultBody0 + 2, &HRWDialog02::OnResultBody),
          M::Timer(&HRWDialog02::OnTimer),
          M::CtlColor(&HRWDialog02::OnCtlColor),
          M::Gated(M::KillFocus(screen2::kColorCode, &HRWDialog02::OnKillFocusColorCode)),
          M::Gated(M::KillFocus(screen2::kPersonInCharge, &HRWDialog02::OnKillFocusPersonInCharge)),
          M::Gated(M::SelChange(screen2::kCoatType, &HRWDialog02::OnSelChangeCoatType)),
          M::Gated(M::SelChange(screen2::kCarMaker, &HRWDialog02::OnSelChangeCarMaker)),
          M::Gated(M::KillFocus(screen2::kUniqueCode, &HRWDialog02::OnKillFocusUniqueCode)),
          M::Gated(M::KillFocus(screen2::kJobId, &HRWDialog02::OnKillFocusJobId)),
      });
  return &map;
}

}  // namespace app::touch
