/*
 * Runs the touch page that compares a work's standard colour with a second reading: it takes both
 * readings, draws and prints their differences, and clears the work. The current work, history
 * step and candidate are shared globals, and the last two decide which spectra, texture values and
 * pictures stand as the compare. Choosing a work reads its records, settles step and candidate,
 * then refills the boxes and pictures; each stage uses what the one before has set. A released
 * mouse button is looked up in a table of areas, whose ids lead to handlers through the message
 * map at the end. Painting lays down the background with the header first, then the list, the
 * difference view and the side panel over it.
 */
#include "app/editions/touch/hrw_dialog04.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>

#include "app/editions/touch/hrw_dialog05.h"
#include "app/editions/touch/hrw_measure.h"
#include "app/editions/touch/touch_car_makers.h"
#include "app/editions/touch/touch_instruments.h"
#include "app/editions/touch/touch_result_panels.h"
#include "core/colour/delta_e.h"
#include "core/colour/tristimulus.h"
#include "core/data/global_objects.h"
#include "core/data/records/delimited_text.h"
#include "core/data/records/history_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/measurement_exchange.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/touch_device_state.h"
#include "core/data/touch_state.h"
#include "core/data/work_tables.h"
#include "engine/recipe/touch_correction.h"
#include "gui/graphs/appearance_pair_painter.h"
#include "gui/graphs/flake_painters.h"
#include "gui/reports/touch_colour_sheet.h"
#include "instruments/model_traits.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace app::touch {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace prompt = platform::prompt;
using platform::text::Format;

namespace {

// Guards only the two view areas. Whether sample pictures are loaded is asked through ImageSensor,
// a separate test of the same instrument model.
bool SparkleViewModel() { return instruments::IsTriEffect(core::CurrentInstrumentModel); }

// A work already used (its chosen candidate holds a formula) refuses the reads and DATA CLEAR;
// the views switch only for an instrument with a sparkle view.
constexpr std::array<gui::ClickArea, 10> kHits = {{
    {{851, 463, 1039, 521}, screen4::kUsedWorkRefusal, &ChosenCandidateHasFormula},
    {{851, 463, 1039, 521}, screen4::kReadStandard},
    {{1044, 463, 1234, 521}, screen4::kUsedWorkRefusal, &ChosenCandidateHasFormula},
    {{1044, 463, 1234, 521}, screen4::kReadCompare},
    {{851, 528, 1039, 587}, screen4::kPrint},
    {{1044, 528, 1234, 587}, screen4::kUsedWorkRefusal, &ChosenCandidateHasFormula},
    {{1044, 528, 1234, 587}, screen4::kClear},
    {{37, 121, 293, 592}, screen4::kWorkList},
    {{590, 77, 840, 345}, screen4::kView, &SparkleViewModel},
    {{337, 345, 840, 616}, screen4::kView, &SparkleViewModel},
}};
// Kept apart from the single-press table because a double click is looked up here alone. No area
// of the other table overlaps this rectangle, so the first release of a double click sets nothing
// off.
constexpr std::array<gui::ClickArea, 1> kDoubleHits = {{{{852, 77, 1231, 345}, screen4::kAppearance}}};

// The car-maker box is a list without an edit field: the screen takes only the entry chosen,
// so a typed name would be dropped unseen. The three boxes stand on the captions' row, right of
// each caption, clear of the panels below (the template's dialog units at 2 x 2.5 pixels).
const std::array<ui::ControlTemplate, 4> kControls = {{
    CanvasControl(),
    {screen4::kCarMaker, ui::ControlKind::kComboBox, "", 502, 43, 174, 75,
     ui::WS_VISIBLE | ui::CBS_DROPDOWNLIST | ui::WS_VSCROLL | ui::WS_TABSTOP},
    {screen4::kColourCode, ui::ControlKind::kEdit, "", 770, 43, 76, 27,
     ui::WS_VISIBLE | ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
    {screen4::kNote, ui::ControlKind::kEdit, "", 902, 43, 336, 27,
     ui::WS_VISIBLE | ui::WS_BORDER | ui::WS_TABSTOP | ui::ES_AUTOHSCROLL},
}};
// The page begins kPageTop below the top of the screen, so its height is the screen's less that
// strip, and the positions in the code below count from the page's own top edge.
const ui::DialogTemplate kTemplate{
    kScreen4DialogId, "",  kScreenWidth, kScreenHeight - kPageTop, "メイリオ", 10, ui::WS_CHILD | ui::DS_CONTROL,
    kControls,        true};

// Asked before the three-language captions are drawn or a message is shown, so under another
// language the page keeps its graphics and numbers but leaves those texts out.
bool TouchCode() { return core::IsTouchLanguage(core::CurrentLanguage); }

// The Japanese faces draw narrower and lighter; the captions after them sit where they end.
constexpr core::LocalChoice<int> kButtonWeight{700, 400};
// The second value is for the Japanese caption. Both start points have to let the caption end
// before the colour code box, which begins at x 770.
constexpr core::LocalChoice<int> kColourCodeX{686, 697};
constexpr core::LocalChoice<int> kNoteX{865, 873};
// The blanks set the columns and count on a fixed-width font. A row has a lead 11 columns wide, a
// two-character axis and numbers six wide, so its numbers start at columns 15, 22 and 29; change
// the row format and this header together.
constexpr core::LocalText kLabHeader{"               STD.   CMP.   DLT.", "               基準   比較   色差"};
// Set closer than the L*a*b* header because the sparkle numbers are five wide: after a 13-column
// lead they end at columns 19, 25 and 31, where the headings end too.
constexpr core::LocalText kSparkleHeader{"               STD.  CMP.  DLT.", "               基準  比較   差"};
constexpr core::LocalText kHiliteSa{"HILITE     Sa", "ハイライト Sa"};
constexpr core::LocalText kFortyFiveSa{"45 deg.    Sa", "45°       Sa", "45°    Sa"};
constexpr core::LocalText kAngles[2] = {{"HILITE", "ﾊｲﾗｲﾄ"}, {"45 Deg.", "45°"}};

// A record field may be filled to its last byte with no closing zero, so the length is bounded by
// the width: four letters in a four-byte field come back as four letters.
std::string Field(const char* text, std::size_t width) { return std::string(text, ::strnlen(text, width)); }
// The whole field is zeroed first so that no tail of a longer old text stays in the record. At
// most width - 1 bytes are copied, which keeps a closing zero: 40 bytes sent to a 32-byte field
// leave 31.
void SetField(char* field, std::size_t width, std::string_view text) {
  std::memset(field, 0, width);
  std::memcpy(field, text.data(), std::min(text.size(), width - 1));
}

// Brings the shared candidate number into the table's range before it is used as an index; -1
// gives 0, and a number past the end gives the last candidate.
int Chosen() { return std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1); }
// The work's chosen candidate, the first when it has none.
void TakeChosenCandidate(int work) {
  // Only -1 is translated here. Other values pass into the global unchecked, and Chosen limits
  // them when a table is indexed.
  const int selected = core::WorkTable[work].SelectedOutput;
  core::CurrentOutput = selected == -1 ? 0 : selected;
}

// The car-maker box follows the order of this list with one blank entry in front, so box entry n
// stands for code n - 1.
const core::StringList& CarMakerCodeList() {
  return core::CarMakerRegion == -1 ? core::CarMakerCodes : core::RegionLocalCodes;
}

// Returns a reference that ExchangeWorkFields both reads and writes through, so the candidate must
// be settled before the fields are exchanged; otherwise the note lands on another candidate.
std::string& CandidateComment() { return core::HitDisplayRows[Chosen()][kHitCommentRow.Current()]; }

void Today(int& year, int& month, int& day) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The C library counts years from 1900 and months from 0, so a stored 124 and 0 become 2024 and
  // 1.
  year = local.tm_year + 1900;
  month = local.tm_mon + 1;
  day = local.tm_mday;
}

// Decides whether LoadSampleImages does anything and whether clearing a work drops the pictures
// held; the clearing itself is told the answer too.
bool ImageSensor() { return instruments::DeliversSparkle(core::CurrentInstrumentModel); }

// The L*a*b* table of both views; only the Vietnamese 45 degree lead differs between them.
// Its lines exist in the screen's three languages only; another language gets none of them.
void PaintLabTable(gfx::Canvas& dc, const ColourManagementValues& v, const char* vietnamese_45) {
  if (!TouchCode()) return;
  // Opaque text paints its own background, so a new number covers the old one without a separate
  // wipe.
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(55, 52, 52));
  dc.SetTextColor(gfx::RGB(220, 220, 220));
  dc.TextOut(345, 88, kLabHeader.Current());
  const core::LocalText first[3] = {
      {"HILITE     ", "ハイライト "}, {"45 deg.    ", "45°       ", vietnamese_45}, {"SHADE      ", "シェード   "}};
  static const char* kAxes[3] = {"L*", "a*", "b*"};
  for (int k = 0; k < 3; ++k) {
    const int top = 107 + 76 * k;
    for (int c = 0; c < 3; ++c) {
      // The angle's name stands on the L* line only; the other two lines get blanks of the same
      // width so that the numbers stay in their columns.
      const std::string lead(c == 0 ? first[k].Current() : "           ");
      dc.TextOut(345, top + 19 * c,
                 Format("%s%s %6.2f %6.2f %6.2f", lead.c_str(), kAxes[c], v.standard[k][c], v.compare[k][c],
                        v.compare[k][c] - v.standard[k][c]));
    }
    // The leading blanks place the total under the column of differences.
    dc.TextOut(345, top + 57, Format("                            %6.2f", v.deltaE[k]));
  }
}

}  // namespace

// Divides the list's 471 pixels into 20 rows of 23.55 each. A dy of 100 gives 4.25 and so row 4.
// The cast drops the fraction toward zero, and a dy of 471 gives 20, one past the last row, so the
// caller has to check the range.
int ColourManagementWorkAt(int dy) { return static_cast<int>(static_cast<float>(dy) / 471.0f * 20.0f); }

// An id of -1 marks an empty slot. Only the first slot of each group is looked at, and a single
// filled one is enough to count the work as used, which turns the reads and the clearing into a
// refusal.
bool ChosenCandidateHasFormula() {
  const core::OutputRecord& out = core::OutputTable[Chosen()];
  return out.Formula.Ids[0] != -1 || out.Formula.Ids[core::kMetallicSlot0] != -1 ||
         out.Formula.Ids[core::kPearlSlot0] != -1 || out.Formula.Ids[core::kFlopSlot0] != -1 || out.Slots.Ids[0] != -1;
}

// A history step in range wins over the candidate's prediction. The result refers straight into
// the shared tables, so it shows whatever a later read or measurement puts there.
const core::AngleSpectra& CompareSpectra() {
  if (core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps)
    return core::HistoryTable[core::CurrentHistoryStep].TrialSpectra;
  return core::OutputTable[Chosen()].PredictedSpectra;
}

ColourManagementValues CompareStandard(const core::AngleSpectra& standard, const core::AngleSpectra& compare) {
  ColourManagementValues v;
  for (int k = 0; k < 3; ++k) {
    // The three angles shown are spectra 1, 3 and 5 of the set: highlight, 45 degrees and shade.
    const int g = 2 * k + 1;
    v.standard[k] = core::SpectrumToLab(standard[static_cast<std::size_t>(g)], 99, 99);
    v.compare[k] = core::SpectrumToLab(compare[static_cast<std::size_t>(g)], 99, 99);
    v.deltaE[k] = core::DeltaEab(v.compare[k], v.standard[k]);
    // Keeps the largest of the nine single differences, sign dropped, for the plot's scale: 0.4,
    // -1.2 and 0.3 give 1.2. The total differences in deltaE do not count toward it.
    for (int c = 0; c < 3; ++c) v.largest = std::max(v.largest, std::fabs(v.compare[k][c] - v.standard[k][c]));
  }
  return v;
}

HRWDialog04::HRWDialog04(ui::Window parent) : TouchPage(kTemplate, parent, kHits) {}

bool HRWDialog04::OnInitDialog() {
  TouchPage::OnInitDialog();
  LoadScreen("COLORDIF");
  // PaintSparkleView tests this picture for null before copying it, so that view still draws its
  // marks and table without the chart.
  sparkle_chart_ = LoadTouchPicture("image_220.bmp");
  view_mode_ = 0;
  return true;
}

// The Enter key arrives here as the dialog's OK. It moves to the next control instead of closing
// the page, and the text box that loses the focus then stores its text.
void HRWDialog04::OnOK() { NextDlgCtrl(); }

void HRWDialog04::OnShowWindow(bool show, unsigned) {
  if (!show) {
    // Cleared before the save so that focus and selection messages arriving while the page goes
    // away are ignored by their handlers.
    active_ = false;
    // The boxes are saved into whichever work is current at this moment, so the current work must
    // not be changed until this page has been hidden.
    ExchangeWorkFields(1);
    return;
  }
  // Another screen may have left another work's candidate chosen.
  TakeChosenCandidate(core::CurrentWork);
  if (auto combo = GetDlgItem<ui::ComboBox>(screen4::kCarMaker)) {
    combo.ResetContent();
    // Entry 0 is blank and means no maker, which is why selections and code indexes differ by one
    // throughout. Index -1 appends, and InsertString does not sort, so the entries keep the order
    // of the codes.
    combo.InsertString(-1, "");
    // Unlike the other screens' lists, a maker without a name shows a blank entry.
    const core::StringList& names = CarMakerNames();
    const core::StringList& codes = core::CarMakerRegion == -1 ? core::CarMakerCodes : core::RegionLocalCodes;
    // The loop runs over the codes, not the names, so that a short list of names cannot shift
    // later entries away from their codes.
    for (std::size_t i = 0; i < codes.size(); ++i) combo.InsertString(-1, i < names.size() ? names[i] : std::string());
  }
  // The change handlers return at once until this is set, so refilling the box cannot store a
  // maker in the work.
  active_ = true;
  ExchangeWorkFields(0);
  LoadSampleImages(0);
  LoadSampleImages(1);
}

void HRWDialog04::SaveWork() {
  // Needs a name: the measure type is held only while this object lives, and an unnamed temporary
  // would be gone before the write starts.
  const core::ScopedMeasureType first_image(1);
  core::AccessTargetData(core::CurrentWork, core::kTargetWrite);
}

// Direction 0 fills the boxes from the work and its candidate; any other value takes the boxes
// into them and saves the work. Both ways use the globals as they stand, so work and candidate
// must be set first.
void HRWDialog04::ExchangeWorkFields(int direction) {
  core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  auto combo = GetDlgItem<ui::ComboBox>(screen4::kCarMaker);
  if (direction == 0) {
    // The added 1 steps over the blank entry, so an index of -1 selects the blank and index 4
    // selects entry 5.
    if (combo) combo.SetCurSel(core::CarMakerIndex(Field(work.HeaderText5, sizeof work.HeaderText5)) + 1);
    SetDlgItemText(screen4::kColourCode, Field(JobColorCode(work), sizeof JobColorCode(work)));
    SetDlgItemText(screen4::kNote, CandidateComment());
    return;
  }
  const std::string code = GetDlgItemText(screen4::kColourCode);
  const std::string note = GetDlgItemText(screen4::kNote);
  SetField(JobColorCode(work), sizeof JobColorCode(work), "");
  // Emptied in advance because the copy below is skipped when the blank entry is chosen, when
  // nothing is chosen (-1) or when the selection lies past the codes; the work then holds no
  // maker.
  SetField(work.HeaderText5, sizeof work.HeaderText5, "");
  SetField(work.LongText, sizeof work.LongText, "");
  const int selection = combo ? combo.GetCurSel() : 0;
  core::LastCarMakerSelection = selection;
  const core::StringList& codes = CarMakerCodeList();
  if (selection > 0 && static_cast<std::size_t>(selection - 1) < codes.size())
    SetField(work.HeaderText5, sizeof work.HeaderText5, codes[static_cast<std::size_t>(selection - 1)]);
  SetField(JobColorCode(work), sizeof JobColorCode(work), code);
  // The work's field holds 127 characters; the candidate's comment keeps the note as typed.
  SetField(work.LongText, sizeof work.LongText, note);
  CandidateComment() = note;
  SaveWork();
}

void HRWDialog04::OnSelChangeCarMaker() {
  if (!active_) return;
  core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  auto combo = GetDlgItem<ui::ComboBox>(screen4::kCarMaker);
  const int selection = combo ? combo.GetCurSel() : 0;
  core::LastCarMakerSelection = selection;
  const core::StringList& codes = CarMakerCodeList();
  // The conditional yields a temporary string that lives until the call returns, long enough for
  // the view SetField takes. Entry 3 stores the third code, and the blank entry clears the field.
  SetField(work.HeaderText5, sizeof work.HeaderText5,
           selection > 0 && static_cast<std::size_t>(selection - 1) < codes.size()
               ? codes[static_cast<std::size_t>(selection - 1)]
               : std::string());
  // The number leaves out the blank entry: choosing the blank stores -1, choosing the third maker
  // stores 2.
  JobCarMakerNo(work) = static_cast<std::int16_t>(selection - 1);
  SaveWork();
}

void HRWDialog04::OnKillFocusColourCode() {
  // Once the page is hidden this handler must not write, since OnShowWindow has its own save of
  // the fields.
  if (!active_) return;
  core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  SetField(JobColorCode(work), sizeof JobColorCode(work), GetDlgItemText(screen4::kColourCode));
  SaveWork();
}

// Writes the work's own copy of the note only; the candidate's comment takes the text when
// ExchangeWorkFields saves.
void HRWDialog04::OnKillFocusNote() {
  if (!active_) return;
  core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  std::string note = GetDlgItemText(screen4::kNote);
  if (note.size() > 127) note.resize(127);
  SetField(work.LongText, sizeof work.LongText, note);
  SaveWork();
}

// Makes another row the current work and rebuilds the shared state from its records. The
// horizontal position is not used, as a row counts over its full width.
void HRWDialog04::SelectWork(int, int dy) {
  const int w = ColourManagementWorkAt(dy);
  // Returns before any global is touched, so a press outside the rows leaves the present work
  // shown.
  if (w < 0 || w >= core::kWorkCount) return;
  core::CurrentWork = w;
  {
    // The enclosing braces end the held measure type right after the target read, so it does not
    // cover the output and history reads that follow.
    const core::ScopedMeasureType first_image(1);
    core::AccessTargetData(w, core::kTargetRead);
  }
  core::AccessOutputData(w, core::kOutputReadAll, 0);
  core::CurrentHistoryStep = -1;
  for (int s = 0; s < core::kHistorySteps; ++s) {
    core::AccessHistoryData(w, s, core::kHistoryRead);
    // The loop does not stop at a hit, so every step is read into the table and the last filled
    // one becomes current: with steps 0 and 2 filled the result is 2. With none filled it stays -1
    // and the candidate's prediction is the compare.
    if (core::HistoryTable[s].TrialKind != 0) core::CurrentHistoryStep = s;
  }
  // Comes after the target read, which brings in the work's selected output, and before the fields
  // are filled, since the note shown belongs to the chosen candidate.
  TakeChosenCandidate(w);
  ExchangeWorkFields(0);
  LoadSampleImages(0);
  LoadSampleImages(1);
  // The whole page, header too: its "Work No." label names the work just chosen.
  Invalidate(false);
}

void HRWDialog04::ReadStandard() {
  core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  const std::string name = core::BuildSampleImagePath(core::kImageSourceWork, 0, core::CurrentWork, 0, 0, 0);
  // The last argument gives the direction: 0 hands the present standard over for the measurement,
  // and 1, after an accepted reading, takes the new values into the record.
  ExchangeSampleMeasurement(0, work.TargetSpectra, work.ImageStats, work.ImageValues, work.TextureValues, name, 0);
  // Leaving here on a cancelled reading changes neither the work's record nor its file.
  if (RunTouchMeasure(kMeasureTarget) != ui::IDOK) return;
  if (work.CorrectionType == 2) {
    // The standard is the compare as well: step 0 takes the same reading.
    core::CurrentHistoryStep = 0;
    core::HistoryRecord& step = core::HistoryTable[0];
    ExchangeSampleMeasurement(0, step.TrialSpectra, step.ImageStats, step.ImageValues, step.TextureValues, name, 1);
    // Standard and compare are the same reading, so the differences are set to zero rather than
    // worked out.
    for (int g = 0; g < std::min(core::MeasureConditions.GeometryCount, 10); ++g)
      for (int c = 0; c < 4; ++c) step.ColourValues[g][c] = 0;
    // SelectWork looks for a kind other than 0 to find the step again. Kind 2 in step 0 also makes
    // the search on screen two refuse this work.
    step.TrialKind = 2;
    core::AccessHistoryData(core::CurrentWork, 0, core::kHistoryWrite);
  }
  ExchangeSampleMeasurement(0, work.TargetSpectra, work.ImageStats, work.ImageValues, work.TextureValues, name, 1);
  SaveWork();
  LoadSampleImages(0);
  Invalidate(false);
}

void HRWDialog04::ReadCompare() {
  core::ClearMeasurementResult();
  const int work = core::CurrentWork;
  {
    // The compare as it stands: the history step, else the chosen candidate's prediction.
    const int step = core::CurrentHistoryStep;
    const bool from_step = step >= 0 && step < core::kHistorySteps;
    // Null stands for no usable step; the exchange below then takes all its values from the
    // candidate instead, never a mix of the two records.
    core::HistoryRecord* h = from_step ? &core::HistoryTable[step] : nullptr;
    core::OutputRecord& o = core::OutputTable[Chosen()];
    // The picture's source number follows the record: 2 for a step and 1 for a candidate, while
    // ReadStandard passes 0 for the target.
    const std::string name =
        core::BuildSampleImagePath(core::kImageSourceWork, from_step ? 2 : 1, work, from_step ? step : Chosen(), 0, 0);
    ExchangeSampleMeasurement(1, h ? h->TrialSpectra : o.PredictedSpectra, h ? h->ImageStats : o.ImageStats,
                              h ? h->ImageValues : o.ImageValues, h ? h->TextureValues : o.TextureValues, name, 0);
  }
  // Without a history step the reading becomes step 0 (never the target, never step -1).
  const int kept_step = core::CurrentHistoryStep;
  if (core::CurrentHistoryStep == -1) core::CurrentHistoryStep = 0;
  if (RunTouchMeasure(kMeasureHistoryStep) != ui::IDOK) {
    // A cancelled reading leaves the compare as it was, not an empty step 0.
    core::CurrentHistoryStep = kept_step;
    return;
  }
  core::HistoryRecord& step = core::HistoryTable[core::CurrentHistoryStep];
  ExchangeSampleMeasurement(1, step.TrialSpectra, step.ImageStats, step.ImageValues, step.TextureValues, "", 1);
  const core::AngleSpectra& target = core::WorkTable[work].TargetSpectra;
  for (int g = 0; g < std::min(core::MeasureConditions.GeometryCount, 10); ++g) {
    const core::ColourTriple s = core::SpectrumToLab(step.TrialSpectra[static_cast<std::size_t>(g)], 99, 99);
    const core::ColourTriple t = core::SpectrumToLab(target[static_cast<std::size_t>(g)], 99, 99);
    // Stored as compare minus standard, so an L* of 52.0 against 50.5 gives 1.5; the fourth value
    // is the total difference. This covers up to ten measured angles, not just the three on the
    // screen.
    for (int c = 0; c < 3; ++c) step.ColourValues[g][c] = s[c] - t[c];
    step.ColourValues[g][3] = core::DeltaEab(s, t);
  }
  // Kind and step value have to be in place before the write below, which saves the record as it
  // stands.
  step.TrialKind = 2;
  step.StepInt16 = 1;
  core::AccessHistoryData(work, core::CurrentHistoryStep, core::kHistoryWrite);
  LoadSampleImages(1);
  Invalidate(false);
}

// Side 0 is the standard and side 1 the compare. With another side, or an instrument without the
// sensor, the pictures held stay unchanged.
void HRWDialog04::LoadSampleImages(int side) {
  if (!ImageSensor() || (side != 0 && side != 1)) return;
  const int type = core::MeasureConditions.MeasureType;
  const auto& views = gui::panels::kColourManagementPictureViews;
  if (side == 0) {
    gui::panels::LoadSamplePictures(pictures_[0], gui::panels::PictureSource::kTarget, core::CurrentWork, 0, type,
                                    views);
    return;
  }
  // Follows the same choice as CompareSpectra, so that the pictures and the numbers belong to one
  // record.
  const int step = core::CurrentHistoryStep;
  if (step >= 0)
    gui::panels::LoadSamplePictures(pictures_[1], gui::panels::PictureSource::kStep, core::CurrentWork, step, type,
                                    views);
  else
    gui::panels::LoadSamplePictures(pictures_[1], gui::panels::PictureSource::kCandidate, core::CurrentWork, Chosen(),
                                    type, views);
}

gui::reports::ColourSheetInput HRWDialog04::SheetInput() const {
  const core::WorkRecord& work = core::WorkTable[core::CurrentWork];
  gui::reports::ColourSheetInput in;
  in.language = TouchLanguage(core::CurrentLanguage);
  in.layoutVersion = core::TouchGeneration;
  in.maker = core::CarMakerName(Field(work.HeaderText5, sizeof work.HeaderText5), "");
  // The texts as the screen holds them: the work's fields are cut to their widths.
  in.colourCode = GetDlgItemText(screen4::kColourCode);
  in.note = GetDlgItemText(screen4::kNote);
  for (int k = 0; k < 3; ++k) {
    in.standard[k] = values_.standard[k];
    in.compare[k] = values_.compare[k];
    in.deltaE[k] = values_.deltaE[k];
  }
  return in;
}

void HRWDialog04::PrintColourManagementSheet() {
  // The sheet takes the maker from the work's field, not from the box, so the boxes must be stored
  // before its input is put together.
  ExchangeWorkFields(1);
  gui::reports::PrintColourSheet(SheetInput());
}

void HRWDialog04::ClearWorkData() {
  if (core::PaintDataSetStatus == -1) return;
  // The question has no text in other languages, and nothing is erased without asking.
  if (!TouchCode()) return;
  // The second button is the default, so a stray Enter answers No. Any answer but Yes leaves the
  // work as it is.
  if (TouchMessage(
          Text3{"Data Delete. Are you sure? (Y/N)", "データ消去します。 宜しいですか？　(Y/N)", "Ban co xoa khong?"}
              .Current(),
          prompt::MB_YESNO | prompt::MB_ICONQUESTION | prompt::MB_DEFBUTTON2) != prompt::IDYES)
    return;
  int year = 0, month = 0, day = 0;
  Today(year, month, day);
  {
    ui::WaitCursor wait;
    core::ClearTouchWorkData(core::CurrentWork, ImageSensor(), year, month, day);
  }
  // The emptied work has no pictures: the slots let go of the ones they showed.
  if (ImageSensor()) pictures_[0] = pictures_[1] = gui::panels::SamplePictures{};
  // The boxes still hold the old texts at this point. Left there, they would be written back into
  // the emptied work by the next save, for instance when the page is hidden.
  ExchangeWorkFields(0);
  if (core::WorkNameInTitle == 1)
    if (ui::Window parent = GetParent()) {
      parent.Invalidate(true);
      parent.UpdateWindow();
    }
  Invalidate(false);
  // Forces the repaint now, because the message below waits for an answer and the old data would
  // otherwise stay in view behind it.
  UpdateWindow();
  TouchMessage(Text3{"Data Delete Completed.", "データ消去完了しました。", "Da xoa du lieu."}.Current(),
               prompt::MB_OK | prompt::MB_ICONINFORMATION);
}

// The short-lived PaintDC marks the window as painted, without which the system would go on
// sending paint messages. The drawing goes to the page's canvas, and the header must come first
// because it lays the background.
void HRWDialog04::OnPaint() {
  { ui::PaintDC begin(*this); }
  PaintHeader();
  PaintWorkList();
  PaintDifferenceView();
  PaintSidePanel();
}

void HRWDialog04::PaintHeader() {
  auto dc = Canvas();
  // Drawn ahead of the language test, so the background appears under every language.
  DrawScreen(*dc);
  if (!TouchCode()) return;
  dc->SetBkMode(gfx::TRANSPARENT);
  dc->SelectFont(TouchFont("MS Gothic", 20, 12, kButtonWeight.Current()));
  dc->SetTextColor(gfx::RGB(200, 200, 200));
  dc->TextOut(861, 483, Text3{"READ STANDARD ", "基準色読み込み", "DOC STD."}.Current());
  dc->TextOut(1054, 483, Text3{" READ COMPARE ", "比較色読み込み", " DOC CMP."}.Current());
  dc->TextOut(861, 548, Text3{"   PRINTING   ", "     印刷     ", "   IN   "}.Current());
  dc->TextOut(1054, 548, Text3{" DATA CLEAR  ", " データクリア ", " XOA DU LIEU "}.Current());
  dc->SelectFont(TouchFont("Meiryo UI", kTouchLabelFont.Current()));
  dc->SetTextColor(gfx::RGB(50, 50, 50));
  // Works are counted from 0 inside and from 1 on the screen. The text is copied into a string
  // first to give Format a closing zero.
  dc->TextOut(30, 80,
              Format(std::string(Text3{"Work No.%d:%s", "ワークNo.%d:%s", "CONG VIEC so %d:%s"}.Current()).c_str(),
                     core::CurrentWork + 1, Field(core::WorkPersonInCharge(core::CurrentWork), 32).c_str()));
  dc->SetTextColor(gfx::RGB(250, 250, 250));
  dc->TextOut(430, 44, Text3{"CAR MAKER", "カーメーカー", "HANG XE HOI"}.Current());
  dc->TextOut(kColourCodeX.Current(), 44, Text3{"COLOR CODE", "カラーコード", "MA MAU"}.Current());
  PaintNoteCaption(*dc);
}

// Sets its own font, colour and mode instead of relying on the header's, because OnAppearanceArea
// calls it alone after wiping that part of the page.
void HRWDialog04::PaintNoteCaption(gfx::Canvas& dc) const {
  if (!TouchCode()) return;
  dc.SetBkMode(gfx::TRANSPARENT);
  dc.SelectFont(TouchFont("Meiryo UI", kTouchLabelFont.Current()));
  dc.SetTextColor(gfx::RGB(250, 250, 250));
  dc.TextOut(kNoteX.Current(), 44, Text3{"NOTE", "メモ", " GC "}.Current());
}

void HRWDialog04::PaintWorkList() {
  auto dc = Canvas();
  dc->SelectFont(TouchFont("MS Gothic", 14, 0, 700));
  dc->SetBkMode(gfx::OPAQUE);
  const gfx::Color grey = gfx::RGB(196, 195, 196);
  dc->SetBkColor(grey);
  dc->SetTextColor(gfx::RGB(52, 50, 50));
  if (TouchCode())
    dc->TextOut(
        37, 106,
        Text3{"PLEASE SELECT A WORK ITEM.", "ワークを選択して下さい。", "HAY CHON MOT MUC CONG VIEC."}.Current());
  core::ColourTriple triples[10] = {};
  // Limits the count to the ten triples set aside above, and turns a negative count into an empty
  // span.
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  for (int i = 0; i < 20; ++i) {
    // Rows stand 23.6 pixels apart with the fraction dropped: row 1 is at 151 and row 19 at 576.
    // This pitch has to stay close to the 23.55 used to turn a press into a row.
    const int y = 128 + static_cast<int>(static_cast<float>(i) * 23.6f);
    const core::WorkRecord& work = core::WorkTable[i];
    dc->SetTextColor(gfx::RGB(250, 250, 250));
    // Only the number is marked for the current work; the background goes back to grey before the
    // two texts.
    dc->SetBkColor(i == core::CurrentWork ? gfx::RGB(220, 120, 30) : grey);
    dc->TextOut(40, y, Format("  %02d  ", i + 1));
    dc->SetTextColor(gfx::RGB(52, 50, 50));
    dc->SetBkColor(grey);
    dc->TextOut(100, y, Field(work.HeaderText2, sizeof work.HeaderText2));
    dc->TextOut(170, y, Field(work.HeaderText4, sizeof work.HeaderText4));
    gui::graphs::FlakeImageLayout layout;
    layout.target = gfx::Rect{0, 768, 1280, 0};
    layout.logical_width = layout.logical_height = 1;
    layout.placement = 1;
    layout.origin_x = layout.origin_y = 1.0f;
    layout.x_left = 235;
    layout.x_right = 290;
    // The colour strip is 19 pixels high, less than the row pitch, so neighbouring strips do not
    // touch.
    layout.y0 = y - 5;
    layout.y1 = y + 14;
    layout.band_count = 500;
    gui::graphs::PaintFlakeImage(
        *this, layout, std::span<const core::Spectrum31>(work.TargetSpectra.data(), geometries), triples, 0, 0);
  }
}

void HRWDialog04::PaintDifferenceView() {
  if (view_mode_ == 1)
    PaintSparkleView();
  else if (view_mode_ == 0)
    PaintColourDifferenceView();
}

void HRWDialog04::PaintColourDifferenceView() {
  values_ = CompareStandard(core::WorkTable[core::CurrentWork].TargetSpectra, CompareSpectra());
  const ColourManagementValues& v = values_;
  const double scale = engine::DifferenceScale(v.largest);
  auto dc = Canvas();
  // Puts the background back over the whole view, which removes the marks and numbers of the last
  // drawing or of the sparkle view.
  DrawScreenBlock(*dc, 330, 80, 520, 520, 330, 80);
  dc->SelectFont(TouchFont("MS Gothic", 14, 0, 400));
  dc->SetBkMode(gfx::OPAQUE);
  dc->SetBkColor(gfx::RGB(55, 52, 52));
  dc->SetTextColor(gfx::RGB(220, 220, 220));
  constexpr int kCentres[3][2] = {{693, 210}, {441, 482}, {693, 482}};
  static const Text3 kNames[3] = {
      {"HILITE", "ﾊｲﾗｲﾄ", "HILITE"}, {"45 Deg.", "45°", "45°"}, {"SHADE", "ｼｪｰﾄﾞ", "SHADE"}};
  // A difference as large as the scale lies 83 pixels from the centre. At scale 2, a difference of
  // 1 gives 41.5, cut to 41.
  const auto offset = [&](double d) { return static_cast<int>(d * 83 / scale); };
  for (int k = 0; k < 3; ++k) {
    const int x = kCentres[k][0], y = kCentres[k][1];
    if (TouchCode()) dc->TextOut(x - 95, y - 102, kNames[k].Current());
    dc->TextOut(x - 95, y + 102, Format("ΔE*= %5.2f", v.deltaE[k]));
    dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, k == 0 ? gfx::RGB(50, 50, 50) : gfx::RGB(250, 250, 250)});
    const double dl = v.compare[k][0] - v.standard[k][0], da = v.compare[k][1] - v.standard[k][1],
                 db = v.compare[k][2] - v.standard[k][2];
    // a* moves the mark to the right and b* moves it up; b* is subtracted because y grows
    // downward.
    const int cx = x + offset(da), cy = y - offset(db);
    dc->Ellipse(cx - 4, cy - 4, cx + 4, cy + 4);
    const int ly = y - offset(dl);
    dc->Ellipse(x + 122 - 4, ly - 4, x + 122 + 4, ly + 4);
  }
  PaintLabTable(*dc, v, "45 deg.    ");
}

void HRWDialog04::PaintSparkleView() {
  auto dc = Canvas();
  DrawScreenBlock(*dc, 330, 80, 520, 520, 330, 80);
  if (!sparkle_chart_.IsNull()) {
    dc->BitBlt(605, 105, 220, 220, sparkle_chart_, 0, 0, gfx::SRCCOPY);
    dc->BitBlt(353, 375, 220, 220, sparkle_chart_, 0, 0, gfx::SRCCOPY);
  }
  // Clears the lower right quarter for the sparkle table, whose heading and rows are written
  // there.
  dc->FillSolidRect(gfx::Rect{605, 375, 826, 596}, gfx::RGB(55, 52, 52));
  float standard[6] = {}, compare[6] = {};
  // For other instruments both arrays stay zero, so the marks rest on the centres and the table
  // shows 0.0 instead of values that do not belong to a reading.
  if (TouchInstrumentOf(core::CurrentInstrumentModel).stored_target_texture) {
    const core::WorkRecord& work = core::WorkTable[core::CurrentWork];
    const float* other = core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps
                             ? core::HistoryTable[core::CurrentHistoryStep].TextureValues
                             : core::OutputTable[Chosen()].TextureValues;
    for (int e = 0; e < 6; ++e) {
      standard[e] = work.TextureValues[e];
      compare[e] = other[e];
    }
  }
  double m = 0;
  for (int e = 0; e < 6; ++e) m = std::max(m, std::fabs(static_cast<double>(compare[e] - standard[e])));
  const double scale = engine::DifferenceScale(m);
  dc->SelectFont(TouchFont("MS Gothic", 14, 0, 400));
  dc->SetBkMode(gfx::OPAQUE);
  dc->SetBkColor(gfx::RGB(55, 52, 52));
  dc->SetTextColor(gfx::RGB(220, 220, 220));
  constexpr int kCentres[2][2] = {{714, 215}, {463, 484}};
  // Each pair names the entries for Sa and Si, first for the highlight and then for 45 degrees,
  // and must agree with the table rows below. Sa moves the mark across and Si moves it up.
  constexpr int kEntries[2][2] = {{1, 2}, {4, 5}};
  for (int k = 0; k < 2; ++k) {
    const int x = kCentres[k][0], y = kCentres[k][1];
    if (TouchCode()) dc->TextOut(x - 115, y - 120, kAngles[k].Current());
    // Written once, beside the first chart, because both charts share the scale.
    if (k == 0) dc->TextOut(x + 50, y - 120, Format("Scale:%4.1f", scale));
    const double d1 = compare[kEntries[k][0]] - standard[kEntries[k][0]];
    const double d2 = compare[kEntries[k][1]] - standard[kEntries[k][1]];
    const int px = x + static_cast<int>(d1 * 83 / scale), py = y - static_cast<int>(d2 * 83 / scale);
    dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 250, 50)});
    dc->MoveTo(x, y);
    dc->LineTo(px, py);
    dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(50, 50, 50)});
    dc->Ellipse(px - 3, py - 3, px + 3, py + 3);
  }
  PaintLabTable(*dc, CompareStandard(core::WorkTable[core::CurrentWork].TargetSpectra, CompareSpectra()), "45°   ");
  if (!TouchCode()) return;  // the sparkle table, like the L*a*b* table, has no other language
  dc->SetTextColor(gfx::RGB(250, 250, 250));
  dc->TextOut(600, 380, kSparkleHeader.Current());
  // Each row holds its y position and its texture entry; the wider step from 420 to 460 parts the
  // two angles.
  const int rows[4][2] = {{400, 1}, {420, 2}, {460, 4}, {480, 5}};
  for (const auto& r : rows) {
    // The bare pointers go to a %s and so need a closing zero. The literals behind these texts
    // have one, but a view cut from a longer text would not.
    const char* lead = r[1] == 1   ? kHiliteSa.Current().data()
                       : r[1] == 4 ? kFortyFiveSa.Current().data()
                                   : "           Si";
    dc->TextOut(600, r[0],
                Format("%s %5.1f %5.1f %5.1f", lead, static_cast<double>(standard[r[1]]),
                       static_cast<double>(compare[r[1]]), static_cast<double>(compare[r[1]] - standard[r[1]])));
  }
}

void HRWDialog04::PaintSampleImages() {
  auto dc = Canvas();
  dc->FillSolidRect(gfx::Rect{1110, 78, 1231, 347}, gfx::RGB(0, 0, 0));
  dc->SelectFont(TouchFont("MS Gothic", 14, 0, 400));
  dc->SetBkMode(gfx::TRANSPARENT);
  dc->SetTextColor(gfx::RGB(240, 240, 240));
  // Standard left, compare right; 15 degrees (picture A) above 45 (picture C).
  QuadrantPictures q;
  for (int k = 0; k < 2; ++k) {
    // A picture that is not loaded is not entered. The pointers refer to the page's own slots,
    // which must stay unchanged until the quadrants are painted.
    if (pictures_[0].loaded[2 * k] >= 1) q.target[k] = &pictures_[0].images[2 * k];
    if (pictures_[1].loaded[2 * k] >= 1) q.trial[k] = &pictures_[1].images[2 * k];
  }
  PaintPictureQuadrants(*dc, QuadrantFrame{853, 78, 257, 268}, q);
}

void HRWDialog04::PaintSidePanel() {
  if (view_mode_ == 1) {
    PaintSampleImages();
    return;
  }
  if (view_mode_ != 0) return;
  const ColourManagementValues v = CompareStandard(core::WorkTable[core::CurrentWork].TargetSpectra, CompareSpectra());
  // The painter takes both sides as one array, so the spectra are copied: standard first, compare
  // second, the same order as the textures.
  const core::AngleSpectra pair[2] = {core::WorkTable[core::CurrentWork].TargetSpectra, CompareSpectra()};
  core::ColourTriple triples[2][10] = {};
  core::TextureValues textures[2]{};
  const float* compare_texture = core::CurrentHistoryStep >= 0 && core::CurrentHistoryStep < core::kHistorySteps
                                     ? core::HistoryTable[core::CurrentHistoryStep].TextureValues
                                     : core::OutputTable[Chosen()].TextureValues;
  std::copy(compare_texture, compare_texture + 10, textures[1].begin());
  const bool own = TouchInstrumentOf(core::CurrentInstrumentModel).stored_target_texture;
  // An instrument without a stored target texture lends the compare's texture to both sides, so
  // the pair then differs by colour alone.
  const float* standard_texture = own ? core::WorkTable[core::CurrentWork].TextureValues : compare_texture;
  std::copy(standard_texture, standard_texture + 10, textures[0].begin());
  const int mode = core::AppearanceRenderMode;
  // Modes 0 and 1 leave the strip right of the pair for the leaders; mode 2 is the larger framed panel.
  const bool large = mode == 2;
  const int horizontal[2] = {large ? 848 : 853, large ? 1232 : 1110};
  const int vertical[2] = {large ? 73 : 78, large ? 408 : 346};
  if (mode >= 0 && mode <= 2)
    gui::graphs::PaintAppearancePair(*this, gfx::Rect{0, 768, 1280, 0}, 1, 1, 1, 1.0f, 1.0f, horizontal, vertical, 500,
                                     pair, triples, 0, textures, mode == 0 ? 0 : 1, 0);
  auto dc = Canvas();
  dc->SelectFont(TouchFont("MS Gothic", 14, 0, 400));
  dc->SelectPen(gfx::Pen{gfx::PS_SOLID, 1, gfx::RGB(140, 140, 140)});
  dc->SetBkMode(gfx::TRANSPARENT);
  dc->SetTextColor(gfx::RGB(180, 180, 180));
  // The larger panel covers the place of the leaders, so it gets a frame and nothing more.
  if (large) {
    dc->MoveTo(848, 73);
    dc->LineTo(1232, 73);
    dc->LineTo(1232, 408);
    dc->LineTo(848, 408);
    dc->LineTo(848, 73);
    return;
  }
  if (mode != 0 && mode != 1) return;
  static const Text3 kLabels[3] = {{"HILITE:%5.1f", "ﾊｲﾗｲﾄ:%5.1f", "HILITE:%5.1f"},
                                   {"45 Deg:%5.1f", "45° :%5.1f", "45 do:%5.1f"},
                                   {"SHADE :%5.1f", "ｼｪｰﾄﾞ:%5.1f", "SHADE :%5.1f"}};
  for (int k = 0; k < 3; ++k) {
    // The ray-traced picture shows the shade at the top, so its leaders run the other way.
    const int row = mode == 0 ? k : 2 - k;
    int dot_x = 1080, dot_y = 0, bend_x = 1130, bend_y = 0, end_x = 1220, text_x = 1140, text_y = 0;
    if (mode == 0) {
      constexpr int kY[3] = {180, 240, 320};
      dot_y = kY[k];
      bend_y = dot_y + 10;
      text_y = dot_y - 10;
    } else {
      // The leaders step down and to the left: for k = 1 the dot is at (1030, 220), the bend at
      // (1050, 240) and the text at (1130, 222).
      dot_x = 1050 - 20 * k, dot_y = 180 + 40 * k;
      bend_x = 1070 - 20 * k, bend_y = 200 + 40 * k;
      end_x = 1230 - 15 * k;
      text_x = 1145 - 15 * k, text_y = 182 + 40 * k;
    }
    dc->Ellipse(dot_x - 3, dot_y - 3, dot_x + 3, dot_y + 3);
    dc->MoveTo(dot_x, dot_y);
    dc->LineTo(bend_x, bend_y);
    dc->LineTo(end_x, bend_y);
    // Dots and lines are drawn under every language; only the captions depend on it.
    if (TouchCode())
      dc->TextOut(text_x, text_y,
                  Format(std::string(kLabels[row].Current()).c_str(), v.deltaE[static_cast<std::size_t>(row)]));
  }
}

void HRWDialog04::OnLButtonUp(unsigned, ui::Point pt) {
  // Stored before the lookup because the handler for the work list takes no position and reads it
  // from here.
  released_at_ = pt;
  gui::PressArea(*this, kHits, pt);
}

void HRWDialog04::OnUsedWorkRefusal() {
  if (TouchCode())
    TouchMessage(Text3{"ALREADY USED", "ワークは既に使われています（配合あり）", "DA DUOC SU DUNG"}.Current(),
                 prompt::MB_OK | prompt::MB_ICONERROR);
}

// Takes off the list area's left and top edge. A release at y 245 gives 124, which is row 5 and so
// work No. 6.
void HRWDialog04::OnWorkListArea() { SelectWork(released_at_.x - 37, released_at_.y - 121); }

void HRWDialog04::OnViewArea() {
  // Only the difference view and the side panel depend on the mode, so those two are redrawn
  // directly and the header and list stay as they are.
  view_mode_ = view_mode_ == 0 ? 1 : 0;
  PaintDifferenceView();
  PaintSidePanel();
}

void HRWDialog04::OnLButtonDblClk(unsigned, ui::Point pt) { gui::PressArea(*this, kDoubleHits, pt); }

void HRWDialog04::OnAppearanceArea() {
  const int mode = core::AppearanceRenderMode;
  // Goes round 0, 1, 2 and back to 0; an unexpected value returns to 0 as well.
  core::AppearanceRenderMode = mode == 0 ? 1 : mode == 1 ? 2 : 0;
  auto dc = Canvas();
  // The square behind the panel starts above the page (the background's top rows belong to the
  // window's bar), so the button captions below the panel are left alone and the larger panel's
  // top edge is cleared.
  DrawScreenBlock(*dc, 840, -45, 470, 470, 840, -45);
  // The square reaches up over the NOTE caption left of the note box.
  PaintNoteCaption(*dc);
  // Has to come last: the background block covers the panel's place, so drawing the panel earlier
  // would wipe it out.
  PaintSidePanel();
}

const ui::MessageMap* HRWDialog04::GetMessageMap() const {
  using M = ui::MessageMapOf<HRWDialog04>;
  // Built on the first call and shared by all pages of this class; messages not listed go on to
  // the map of Dialog. The area ids arrive as button clicks, so an id added to either area table
  // also needs an entry here.
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&HRWDialog04::OnPaint),
                                      M::ShowWindow(&HRWDialog04::OnShowWindow),
                                      M::Mouse(ui::WM_LBUTTONUP, &HRWDialog04::OnLButtonUp),
                                      M::Mouse(ui::WM_LBUTTONDBLCLK, &HRWDialog04::OnLButtonDblClk),
                                      M::Clicked(screen4::kReadStandard, &HRWDialog04::ReadStandard),
                                      M::Clicked(screen4::kReadCompare, &HRWDialog04::ReadCompare),
                                      M::Clicked(screen4::kPrint, &HRWDialog04::PrintColourManagementSheet),
                                      M::Clicked(screen4::kClear, &HRWDialog04::ClearWorkData),
                                      M::Clicked(screen4::kWorkList, &HRWDialog04::OnWorkListArea),
                                      M::Clicked(screen4::kView, &HRWDialog04::OnViewArea),
                                      M::Clicked(screen4::kUsedWorkRefusal, &HRWDialog04::OnUsedWorkRefusal),
                                      M::Clicked(screen4::kAppearance, &HRWDialog04::OnAppearanceArea),
                                      M::SelChange(screen4::kCarMaker, &HRWDialog04::OnSelChangeCarMaker),
                                      M::KillFocus(screen4::kColourCode, &HRWDialog04::OnKillFocusColourCode),
                                      M::KillFocus(screen4::kNote, &HRWDialog04::OnKillFocusNote),
                                  });
  return &map;
}

}  // namespace app::touch
