/*
 * Runs the control window from which a sample is registered in a database set or the database is
 * searched. OnInitDialog() fills the shared control state from a work, the measurement tool or the
 * sample snapshot, as DBControlSource says, and the painting reads that state afterwards. Header
 * fields and comment pass into the shared search patterns when they lose focus, and registration
 * and search take their text from there. The option buttons toggle one word of the state and
 * repaint the lamps. A registration or search goes on to the result list and then usually closes
 * the window with IDOK.
 */
#include "gui/database/database_control_dialog.h"

#include <algorithm>
#include <cstring>

#include "core/data/records/history_files.h"
#include "core/data/records/master_files.h"
#include "core/data/records/path_helpers.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/records/tolerance_record.h"
#include "core/data/records/trace_log.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/measure_sides.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/work_tables.h"
#include "database/database_control.h"
#include "database/maintenance/text_import.h"
#include "database/search/database_search.h"
#include "database/store/control_state.h"
#include "database/store/entry_registration.h"
#include "database/store/search_types.h"
#include "database/store/trial_fields.h"
#include "gui/config/configuration_dialog.h"
#include "gui/database/database_painters.h"
#include "gui/database/detail_condition_dialog.h"
#include "gui/database/dialog_helpers.h"
#include "gui/database/open.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"

namespace gui::database {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using ui::ControlKind;
using namespace dbctl;
using ::database::DBControlState;
using ::database::DBControlStateRecord;
using ::database::DBSearchCriteria;
using dbdialog::Candidate;
using dbdialog::Cut;
using dbdialog::Pattern;
using dbdialog::SetPattern;
using dbdialog::ShowsStep;
using dbdialog::Work;

namespace {

constexpr std::uint32_t kEdit = ui::ES_AUTOHSCROLL | ui::WS_BORDER | ui::WS_TABSTOP;
constexpr std::uint32_t kCombo = ui::CBS_DROPDOWN | ui::CBS_SORT | ui::WS_VSCROLL | ui::WS_TABSTOP;

// The controls of header field i have the ids kLabel1 + i, kEdit1 + i and kList1 + i, and the code
// computes them that way, so each group of five has to stay consecutive. The labels are empty here
// and get their captions from the settings.
constexpr ui::ControlTemplate kControls[] = {
    {kGeneral, ControlKind::kButton, "General", 11, 4, 38, 11},
    {kPrivate, ControlKind::kButton, "Private", 113, 4, 38, 11},
    {kUser, ControlKind::kButton, "User", 62, 4, 38, 11},
    {kLampGeneral, ControlKind::kFrame, "", 2, 4, 8, 11},
    {kLampPrivate, ControlKind::kFrame, "", 104, 4, 8, 11},
    {kLampUser, ControlKind::kFrame, "", 53, 4, 8, 11},
    {kFolderPath, ControlKind::kButton, "Folder Path", 393, 4, 54, 11},
    {kFolderText, ControlKind::kStatic, "", 153, 4, 237, 11, ui::SS_LEFTNOWORDWRAP},
    {kAppend, ControlKind::kButton, "Append", 11, 23, 38, 16},
    {kLampAppend, ControlKind::kFrame, "", 2, 23, 8, 16},
    {-1, ControlKind::kGroupBox, "Header Information", 54, 17, 393, 117},
    {kLabel1 + 0, ControlKind::kStatic, "", 72, 26, 73, 12, ui::SS_RIGHT},
    {kLabel1 + 1, ControlKind::kStatic, "", 72, 40, 73, 12, ui::SS_RIGHT},
    {kLabel1 + 2, ControlKind::kStatic, "", 72, 54, 73, 12, ui::SS_RIGHT},
    {kLabel1 + 3, ControlKind::kStatic, "", 72, 68, 73, 12, ui::SS_RIGHT},
    {kLabel1 + 4, ControlKind::kStatic, "", 72, 82, 73, 12, ui::SS_RIGHT},
    {kEdit1 + 0, ControlKind::kEdit, "", 150, 26, 190, 12, kEdit},
    {kList1 + 0, ControlKind::kComboBox, "", 342, 26, 102, 62, kCombo},
    {kEdit1 + 1, ControlKind::kEdit, "", 150, 40, 190, 12, kEdit},
    {kList1 + 1, ControlKind::kComboBox, "", 342, 40, 102, 62, kCombo},
    {kEdit1 + 2, ControlKind::kEdit, "", 150, 54, 190, 12, kEdit},
    {kList1 + 2, ControlKind::kComboBox, "", 342, 54, 102, 62, kCombo},
    {kEdit1 + 3, ControlKind::kEdit, "", 150, 68, 190, 12, kEdit},
    {kList1 + 3, ControlKind::kComboBox, "", 342, 68, 102, 62, kCombo},
    {kEdit1 + 4, ControlKind::kEdit, "", 150, 82, 190, 12, kEdit},
    {kList1 + 4, ControlKind::kComboBox, "", 342, 82, 102, 54, kCombo},
    {1771, ControlKind::kStatic, "Comment", 72, 96, 73, 12, ui::SS_RIGHT},
    {kComment, ControlKind::kEdit, "", 150, 96, 293, 34,
     ui::ES_MULTILINE | ui::ES_AUTOVSCROLL | ui::WS_BORDER | ui::WS_TABSTOP},
    {kMemoryAndReturn, ControlKind::kButton, "Memory and Return", 2, 46, 49, 36, ui::BS_MULTILINE | ui::WS_TABSTOP},
    {kRegister, ControlKind::kDefButton, "Data Base Registration", 2, 83, 49, 36, ui::BS_MULTILINE | ui::WS_TABSTOP},
    {kConv, ControlKind::kButton, "Conv.", 2, 120, 49, 13},
    {kResultPanel, ControlKind::kFrame, "", 2, 135, 445, 181},
    {-1, ControlKind::kGroupBox, "Search", 450, 0, 138, 293},
    {kSearchText, ControlKind::kButton, "       Search (Name, ID, Code)", 456, 11, 128, 16, ui::WS_TABSTOP},
    {kSearchColour, ControlKind::kButton, "       Search (Color)", 456, 28, 128, 16, ui::WS_TABSTOP},
    {kSearchTextColour, ControlKind::kButton, "       Search (Name and Color)", 456, 45, 128, 16, ui::WS_TABSTOP},
    {kSearchDeleted, ControlKind::kButton, "       Search (Deleted Data)", 456, 62, 128, 16, ui::WS_TABSTOP},
    {kSearchAll, ControlKind::kButton, "Search for All", 456, 79, 129, 20, ui::WS_TABSTOP},
    {kFinalOnly, ControlKind::kButton, "Final Only", 466, 103, 49, 16},
    {kLampFinal, ControlKind::kFrame, "", 457, 103, 8, 16},
    {kFirstOnly, ControlKind::kButton, "First Only", 535, 103, 49, 16},
    {kLampFirst, ControlKind::kFrame, "", 526, 103, 8, 16},
    {kCoatButtons[0], ControlKind::kButton, "2-Coat Metallic Only", 466, 120, 118, 16},
    {kCoatButtons[1], ControlKind::kButton, "2-Coat Metallic and Pearl", 466, 136, 118, 16},
    {kCoatButtons[2], ControlKind::kButton, "2-Coat Pearl Only", 466, 152, 118, 16},
    {kCoatButtons[3], ControlKind::kButton, "Solid Only", 466, 168, 118, 16},
    {kCoatButtons[4], ControlKind::kButton, "3-Coat Only", 466, 184, 118, 16},
    {kCoatButtons[5], ControlKind::kButton, "Candy Only", 466, 200, 118, 16},
    {kCoatButtons[6], ControlKind::kButton, "High Complex Only", 466, 216, 118, 16},
    {kCoatLamps[0], ControlKind::kFrame, "", 457, 120, 8, 16},
    {kCoatLamps[1], ControlKind::kFrame, "", 457, 136, 8, 16},
    {kCoatLamps[2], ControlKind::kFrame, "", 457, 152, 8, 16},
    {kCoatLamps[3], ControlKind::kFrame, "", 457, 168, 8, 16},
    {kCoatLamps[4], ControlKind::kFrame, "", 457, 184, 8, 16},
    {kCoatLamps[5], ControlKind::kFrame, "", 457, 200, 8, 16},
    {kCoatLamps[6], ControlKind::kFrame, "", 457, 216, 8, 16},
    {kClassActual, ControlKind::kButton, "Actual Data", 466, 235, 61, 16},
    {kClassLamps[0], ControlKind::kFrame, "", 457, 235, 8, 16},
    {kClassSample, ControlKind::kButton, "Sample Data", 539, 235, 46, 16},
    {kClassLamps[1], ControlKind::kFrame, "", 530, 235, 8, 16},
    {kClassNonSelfLearning, ControlKind::kButton, "Non-Self Learning", 466, 252, 61, 16},
    {kClassLamps[2], ControlKind::kFrame, "", 457, 252, 8, 16},
    {kClassSelfLearning, ControlKind::kButton, "Self Learning", 539, 252, 46, 16},
    {kClassLamps[3], ControlKind::kFrame, "", 530, 252, 8, 16},
    {kDetailHeader, ControlKind::kButton, "Detail Header", 456, 272, 63, 18},
    {kDetailCondition, ControlKind::kButton, "Detail Condition", 522, 272, 63, 18},
    {kReturn, ControlKind::kButton, "Return", 456, 298, 129, 18, ui::WS_TABSTOP},
};
constexpr ui::DialogTemplate kTemplate{kDatabaseControlDialogId,
                                       "Data Base Control",
                                       590,
                                       317,
                                       "Meiryo UI",
                                       11,
                                       ui::WS_POPUP | ui::WS_CAPTION | ui::WS_SYSMENU | ui::DS_MODALFRAME,
                                       kControls};

constexpr gfx::Color kBackground = gfx::RGB(95, 95, 95);

// Field i: its header-text pattern, its longest text and its master-table key offset.
constexpr int kFieldPattern[5] = {3, 1, 2, 4, 5};
constexpr int kFieldLongest[5] = {63, 63, 31, 31, 31};
// Each key takes 13 bytes of a master record, so the key of field 2 lies in bytes 26 to 38.
// MasterKey() reads with the same width.
constexpr std::size_t kFieldKeyOffset[5] = {0, 13, 26, 39, 52};
constexpr int kCommentLongest = 255;

void SetCommentPattern(const std::string& text) { platform::text::CopyToField(text, DBSearchCriteria.comment_pattern); }

// A key that fills all 13 bytes has no terminating zero; the bounded length stops it from running
// into the key of the next field.
std::string MasterKey(int record, std::size_t offset) {
  const char* key = reinterpret_cast<const char*>(core::DbMasterTable[record] + offset);
  return std::string(key, ::strnlen(key, 13));
}

// Copies the plain array of the control state into the spectrum type that the painter takes. All
// 10 geometries and 31 bands are copied, whatever the instrument uses.
core::AngleSpectra AsSpectra(const double (&s)[10][31]) {
  core::AngleSpectra a{};
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) a[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)] = s[g][b];
  return a;
}

// View suffixes of the images 1-4 of a MeasureType (-1 none).
void ImageViews(int t, int (&views)[4]) {
  // Comes first, so that images a type doesn't use, and all four of an unlisted type, are reported
  // as absent.
  std::fill(std::begin(views), std::end(views), -1);
  switch (t) {
    case 1:
      views[0] = 1;
      break;
    case 2:
      views[0] = 0;
      break;
    case 3:
      views[0] = 1, views[1] = 2, views[2] = 3, views[3] = 4;
      break;
    case 4:
      views[0] = 0, views[1] = 2, views[2] = 3, views[3] = 4;
      break;
    case 5:
    case 7:
      views[0] = 0, views[1] = 5;
      break;
    case 6:
    case 8:
      views[0] = 0, views[1] = 5, views[2] = 6;
      break;
    default:
      break;
  }
}

}  // namespace

CDBctlDialog::CDBctlDialog(ui::Window parent) : Dialog(kTemplate, parent) {}

bool CDBctlDialog::OnInitDialog() {
  Dialog::OnInitDialog();
  // Leaves before any shared state is reset, so an opening that is turned down changes none of it.
  if (dbdialog::EndWhileCalculating(*this)) return true;
  DBControlStateRecord& s = DBControlState;
  s.hitsKept = 0;
  for (int i = 0; i < 5; ++i)
    SetDlgItemText(kLabel1 + i, platform::text::FromField(core::SettingsBlock.TermCaptions[i]));
  SetDlgItemText(kFolderText, platform::text::FromField(core::SettingsBlock.PrivateDatabaseFolder));

  dbdialog::ClearSearchPatterns();
  std::memset(&DBSearchCriteria.header3, 0, sizeof DBSearchCriteria.header3);
  // The initialisers copy only the configured geometries and bands, so the rest has to be zero
  // already. A zero in [0][0] is also read later as "no sample".
  std::memset(s.firstSpectra, 0, sizeof s.firstSpectra);
  std::memset(s.secondSpectra, 0, sizeof s.secondSpectra);
  // Cleared for all sources here, because the snapshot source loads no images and the tool source
  // returns early when neither side holds data.
  std::fill(std::begin(s.firstImageShown), std::end(s.firstImageShown), 0);
  std::fill(std::begin(s.secondImageShown), std::end(s.secondImageShown), 0);
  for (auto& f : fields_) f.clear();
  comment_.clear();

  const int source = DBSearchCriteria.DBControlSource;
  // Has to precede the initialisers: a work fills the snapshot anew, while source 2 takes its
  // samples from it and needs it kept.
  if (source != 2) ::database::ClearSampleSnapshot();
  if (source == 0) InitialiseFromWork();
  if (source == 1) InitialiseFromTool();
  if (source == 2) InitialiseFromSnapshot();

  s.banner = 0;
  // Each opening starts with the General set alone, whatever was selected the last time.
  s.useGeneral = 1, s.usePrivate = 0, s.useUser = 0;

  for (int c = 0; c < 5; ++c) {
    ui::ComboBox list = GetDlgItem<ui::ComboBox>(kList1 + c);
    list.ResetContent();
    // Row 0 is the blank choice and row p stands for master record p - 1, as OnSelectField()
    // computes it. InsertString keeps the order of insertion even in a sorted combo box; AddString
    // would break this link.
    list.InsertString(0, "______________________");
    for (int r = 0; r < core::kDbMasterEntries; ++r) {
      const std::string key = MasterKey(r, kFieldKeyOffset[c]);
      // The first empty key ends the list of its column, so keys are shown only as far as they are
      // stored without a gap.
      if (key.empty()) break;
      list.InsertString(-1, key);
    }
    list.SetCurSel(0);
  }
  return true;
}

// Takes the target of the current work as first sample and the current history step or candidate
// as second, presets the text patterns from the work, and then records the whole sample in the
// snapshot.
void CDBctlDialog::InitialiseFromWork() {
  DBControlStateRecord& s = DBControlState;
  const core::WorkRecord& w = core::WorkTable[Work()];
  fields_[0] = platform::text::FromField(w.HeaderText3);
  // A work without this header text offers its name instead, since registration refuses an empty
  // pattern 3.
  if (fields_[0].empty()) fields_[0] = platform::text::FromField(w.Name);
  SetPattern(3, fields_[0]);
  // When the window was opened from a measurement, the other four fields, the tolerance and the
  // comment keep their cleared state.
  if (::database::DbOpenedFromMeasurement != 1) {
    const std::string texts[4] = {platform::text::FromField(w.HeaderText1), platform::text::FromField(w.HeaderText2),
                                  platform::text::FromField(w.HeaderText4), platform::text::FromField(w.HeaderText5)};
    // Field 0 is already taken by HeaderText3, so the other texts move up by one: texts[2], which
    // is HeaderText4, goes to field 3 and pattern 4.
    for (int i = 0; i < 4; ++i) {
      fields_[i + 1] = texts[i];
      SetPattern(kFieldPattern[i + 1], texts[i]);
    }
    core::PackTolerance(w.Tolerance, DBSearchCriteria.tolerance);
    // The comment belongs to a history step. When a candidate is shown the field starts empty.
    comment_ = ShowsStep() ? platform::text::FromField(core::HistoryTable[core::CurrentHistoryStep].Comment) : "";
    SetCommentPattern(comment_);
    for (int i = 0; i < 5; ++i) SetDlgItemText(kEdit1 + i, fields_[i]);
    SetDlgItemText(kComment, comment_);
  }

  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  const bool step = ShowsStep();
  // The second sample is the measured trial of the step or, without a step, the predicted spectrum
  // of the candidate. The reference points into the table and is used again for the snapshot
  // below.
  const core::AngleSpectra& second = step ? core::HistoryTable[core::CurrentHistoryStep].TrialSpectra
                                          : core::OutputTable[Candidate()].PredictedSpectra;
  const float* second_texture =
      step ? core::HistoryTable[core::CurrentHistoryStep].TextureValues : core::OutputTable[Candidate()].TextureValues;
  for (int g = 0; g < geometries; ++g)
    for (int b = 0; b < bands; ++b) {
      s.firstSpectra[g][b] = w.TargetSpectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)];
      s.secondSpectra[g][b] = second[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)];
    }
  for (int i = 0; i < 10; ++i) s.secondTexture[i] = second_texture[i];
  // Without a trial or prediction the target stands in as second sample, so both curves of the
  // panel coincide instead of one lying at zero.
  if (s.secondSpectra[0][0] == 0) {
    std::memcpy(s.secondSpectra, s.firstSpectra, sizeof s.secondSpectra);
    std::copy(std::begin(s.secondTexture), std::end(s.secondTexture), s.secondTextureCopy);
  }
  // The search options are reset for a work only; the tool and snapshot paths leave them as they
  // were.
  s.coatFilter = ::database::DBCoatTypeFilter{};
  s.stepMode = 0;
  s.classFilter = 0;
  // Kind 0 loads the images of the target into sample 0, and kind 1 those of the step or candidate
  // into sample 1.
  LoadSampleImages(0, 0);
  LoadSampleImages(1, 1);

  ::database::SampleSnapshotRecord& snap = ::database::SampleSnapshot;
  // Without a target there is no sample to remember: the marker stays 0 and the rest of the
  // snapshot is left as ClearSampleSnapshot() made it.
  if (s.firstSpectra[0][0] == 0) {
    snap.marker = 0;
    return;
  }
  snap.marker = 1;
  snap.fromDatabase = 0;
  snap.further = 0;
  const int ct = w.CoatType;
  // The layout is looked up only for the coat types that the two tests accept; other types are
  // stored as class 0.
  snap.coatClass = core::IsGroupedCoatType(ct) || core::IsMultiLayer(ct) ? core::CoatLayoutOf(ct).display_group : 0;
  snap.work = Work();
  // Steps are indexed from 0 and trials are counted from 1, so step 0 is stored as trial 1.
  snap.trialNumber = core::CurrentHistoryStep + 1;
  std::memcpy(snap.workName, w.Name, sizeof snap.workName);
  std::memcpy(snap.firstSpectra, s.firstSpectra, sizeof snap.firstSpectra);
  // Only a candidate can be replaced by the target here; the spectrum of a step is stored even
  // when it starts with zero.
  const bool candidate_empty = !step && second[0][0] == 0;
  for (int g = 0; g < 10; ++g)
    for (int b = 0; b < 31; ++b) {
      snap.secondSpectra[g][b] =
          candidate_empty ? s.firstSpectra[g][b] : second[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)];
      snap.substrateSpectra[g][b] = w.SubstrateSpectra[static_cast<std::size_t>(g)][static_cast<std::size_t>(b)];
    }
  // Follows the same idea for the texture: a candidate whose first texture value is 0 takes over
  // the values of the work.
  const float* own_texture = (!step && second_texture[0] == 0) ? w.TextureValues : second_texture;
  // The first ten values belong to the work and the next ten to the second sample, so texture[12]
  // is that sample's value 2.
  for (int i = 0; i < 10; ++i) snap.texture[i] = w.TextureValues[i], snap.texture[10 + i] = own_texture[i];
  // A step takes formula and comment from its history record but the header texts from the work,
  // whereas a candidate's output record supplies all of them.
  if (step) {
    const core::HistoryRecord& h = core::HistoryTable[core::CurrentHistoryStep];
    snap.formula = h.Formula;
    snap.slots = h.Slots;
    std::copy(std::begin(h.ExtraIds), std::end(h.ExtraIds), snap.additiveIds);
    std::copy(std::begin(h.ExtraAmounts), std::end(h.ExtraAmounts), snap.additiveAmounts);
    std::memcpy(snap.headerText1, w.HeaderText1, sizeof snap.headerText1);
    std::memcpy(snap.headerText2, w.HeaderText2, sizeof snap.headerText2);
    std::memcpy(snap.headerText3, w.HeaderText3, sizeof snap.headerText3);
    std::memcpy(snap.headerText4, w.HeaderText4, sizeof snap.headerText4);
    // OnMemoryAndReturn() cuts this text to 29 characters, fewer than the 31 of HeaderText4; it is
    // copied as text and not by the size of the snapshot field.
    platform::text::CopyToField(platform::text::FromField(w.HeaderText5), snap.headerText5);
    // The length is that of the source, so the comment field of the snapshot must be at least as
    // large as the one in the history record.
    std::memcpy(snap.comment, h.Comment, sizeof h.Comment);
  } else {
    const core::OutputRecord& o = core::OutputTable[Candidate()];
    snap.formula = o.Formula;
    snap.slots = o.Slots;
    std::copy(std::begin(o.ExtraIds), std::end(o.ExtraIds), snap.additiveIds);
    std::copy(std::begin(o.ExtraAmounts), std::end(o.ExtraAmounts), snap.additiveAmounts);
    std::memcpy(snap.headerText1, o.HeaderText1, sizeof snap.headerText1);
    std::memcpy(snap.headerText2, o.HeaderText2, sizeof snap.headerText2);
    std::memcpy(snap.headerText3, o.HeaderText3, sizeof snap.headerText3);
    std::memcpy(snap.headerText4, o.HeaderText4, sizeof snap.headerText4);
    std::memcpy(snap.headerText5, o.HeaderText5, sizeof snap.headerText5);
    std::memcpy(snap.comment, o.Comment, sizeof o.Comment);
  }
}

// Shows the samples of the measurement tool. Without data on either side the spectra stay zero and
// no image is loaded.
void CDBctlDialog::InitialiseFromTool() {
  DBControlStateRecord& s = DBControlState;
  const bool a = core::SideHoldsData(0);
  const bool b = core::SideHoldsData(1);
  if (!a && !b) return;
  // A single side serves as both samples. With only side 1 filled, first and second are both 1;
  // with both filled they are 0 and 1.
  const int first = a ? 0 : 1;
  const int second = b ? 1 : 0;
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  for (int g = 0; g < geometries; ++g)
    for (int k = 0; k < bands; ++k) {
      // The side spectra are read from band kSideBand400 onwards, so that k = 0 is the first band
      // of the spectra used here.
      s.firstSpectra[g][k] = core::SideSpectra[first][g][core::kSideBand400 + k];
      s.secondSpectra[g][k] = core::SideSpectra[second][g][core::kSideBand400 + k];
    }
  // Kinds 2 and 3 stand for the images of side 0 and side 1.
  LoadSampleImages(2 + first, 0);
  LoadSampleImages(2 + second, 1);
  // The snapshot stays unmarked: it holds none of the tool's samples, and a marker would tell its
  // displays and exports that it holds a sample taken from a work.
}

// Shows the samples already held in the snapshot; no images go with them. The marker is set again
// from the copied spectrum, so a snapshot without a first sample is unmarked.
void CDBctlDialog::InitialiseFromSnapshot() {
  DBControlStateRecord& s = DBControlState;
  ::database::SampleSnapshotRecord& snap = ::database::SampleSnapshot;
  const int geometries = std::clamp(core::MeasureConditions.GeometryCount, 0, 10);
  const int bands = std::clamp(core::MeasureConditions.BandCount, 0, 31);
  for (int g = 0; g < geometries; ++g)
    for (int k = 0; k < bands; ++k) {
      s.firstSpectra[g][k] = snap.firstSpectra[g][k];
      s.secondSpectra[g][k] = snap.secondSpectra[g][k];
    }
  snap.marker = s.firstSpectra[0][0] != 0 ? 1 : 0;
}

// Loads up to four images into one of the two samples; the kind decides which record or tool side
// the files belong to. Other sample numbers are ignored, since there are only two rows of images.
void CDBctlDialog::LoadSampleImages(int kind, int sample) {
  if (sample < 0 || sample > 1) return;
  std::int32_t* shown = sample == 0 ? DBControlState.firstImageShown : DBControlState.secondImageShown;
  int views[4];
  ImageViews(core::MeasureConditions.MeasureType, views);
  for (int i = 0; i < 4; ++i) {
    // Flag and old image go before the view is tested, so a slot that the measuring type doesn't
    // use can't keep a picture from an earlier load.
    shown[i] = 0;
    images_[sample][i].Destroy();
    if (views[i] < 0) continue;
    std::string path;
    const int work = Work();
    if (kind == 0) path = core::BuildSampleImagePath(0, 0, work, 0, 0, views[i]);
    if (kind == 1)
      path = ShowsStep() ? core::BuildSampleImagePath(0, 2, work, core::CurrentHistoryStep, 0, views[i])
                         : core::BuildSampleImagePath(0, 1, work, Candidate(), 0, views[i]);
    if (kind == 2 || kind == 3) path = core::BuildSampleImagePath(6, kind - 2, 0, 0, 0, views[i]);
    // The flag is set only after a successful load. A missing or unreadable file simply leaves the
    // slot empty, and DrawResultPanel() then passes a null image.
    if (!path.empty() && images_[sample][i].Load(platform::fs::HostPath(path))) shown[i] = 1;
  }
}

// --- drawing

void CDBctlDialog::OnPaint() {
  DrawResultPanel();
  DrawLamps();
}

gfx::Brush CDBctlDialog::OnCtlColor(gfx::Canvas& dc, ui::Window, int ctl_color) {
  if (ctl_color != ui::CTLCOLOR_DLG) {
    dc.SetTextColor(gfx::RGB(255, 255, 255));
    // Text on the controls gets the same background as the dialog brush, so the captions don't
    // stand out as boxes.
    dc.SetBkColor(kBackground);
  }
  return gfx::Brush::Solid(kBackground);
}

void CDBctlDialog::DrawResultPanel() {
  const DBControlStateRecord& s = DBControlState;
  // The panel input holds only pointers, so both copies have to live until the painter has
  // returned.
  const core::AngleSpectra first = AsSpectra(s.firstSpectra);
  const core::AngleSpectra second = AsSpectra(s.secondSpectra);
  dbpaint::ResultPanelInput in;
  in.first = &first;
  in.second = &second;
  in.substrate = &core::WorkTable[Work()].SubstrateSpectra;
  in.banner = s.banner;
  in.measure_type = core::MeasureConditions.MeasureType;
  for (int i = 0; i < 4; ++i) {
    in.first_images.images[i] = s.firstImageShown[i] == 1 ? &images_[0][i] : nullptr;
    in.second_images.images[i] = s.secondImageShown[i] == 1 ? &images_[1][i] : nullptr;
  }
  dbpaint::DrawResultPanel(GetDlgItem(kResultPanel), in);
}

void CDBctlDialog::DrawLamps() {
  const DBControlStateRecord& s = DBControlState;
  const ::database::DBCoatTypeFilter& f = s.coatFilter;
  // The order has to match kCoatLamps as well as the pointer list in OnCoatFilterButton();
  // otherwise a button would light another button's lamp.
  const std::int32_t coat[7] = {f.metallic_only,   f.metallic_and_pearl, f.pearl_only,  f.solid_only,
                                f.three_coat_only, f.candy_only,         f.high_complex};
  const auto lamp = [this](int id, bool on) {
    ui::Window w = GetDlgItem(id);
    auto dc = w.GetDC();
    dc->FillSolidRect(w.GetClientRect(), on ? gfx::RGB(255, 255, 0) : gfx::RGB(0, 0, 0));
  };
  lamp(kLampFinal, s.stepMode == 1);
  lamp(kLampFirst, s.stepMode == 2);
  for (int i = 0; i < 7; ++i) lamp(kCoatLamps[i], coat[i] != 0);
  // The class filter holds 1 to 4 for the lamps 0 to 3, and 0 lights none of them.
  for (int i = 0; i < 4; ++i) lamp(kClassLamps[i], s.classFilter == i + 1);
  lamp(kLampGeneral, s.useGeneral != 0);
  lamp(kLampPrivate, s.usePrivate != 0);
  lamp(kLampUser, s.useUser != 0);
  lamp(kLampAppend, ::database::DBAppendMode != 0);
}

// Draws at once instead of waiting for a paint message, because the callers go straight on with
// work that keeps the message loop from running.
void CDBctlDialog::SetBanner(int banner) {
  DBControlState.banner = banner;
  DrawResultPanel();
}

// --- fields

void CDBctlDialog::OnKillFocusField(int i) {
  fields_[i] = Cut(GetDlgItemText(kEdit1 + i), static_cast<std::size_t>(kFieldLongest[i]));
  // The text goes into the pattern and is read back, so the edit control shows exactly what a
  // search will use, including any shortening.
  SetPattern(kFieldPattern[i], fields_[i]);
  fields_[i] = Pattern(kFieldPattern[i]);
  SetDlgItemText(kEdit1 + i, fields_[i]);
}

// Works like the header fields, with a limit of 255 characters and the separate comment pattern as
// its store.
void CDBctlDialog::OnKillFocusComment() {
  comment_ = Cut(GetDlgItemText(kComment), kCommentLongest);
  SetCommentPattern(comment_);
  comment_ = platform::text::FromField(DBSearchCriteria.comment_pattern);
  SetDlgItemText(kComment, comment_);
}

void CDBctlDialog::OnSelectField(int i) {
  const int p = GetDlgItem<ui::ComboBox>(kList1 + i).GetCurSel();
  // A negative row means that nothing is selected.
  if (p < 0) return;
  const std::string entry = p == 0 ? std::string() : MasterKey(p - 1, kFieldKeyOffset[i]);
  const std::string old = Pattern(kFieldPattern[i]);
  // A picked key is added to the existing pattern after a comma: "AB" and the key "CD" give
  // "AB,CD". An empty pattern takes the key alone.
  const std::string text = old.empty() ? entry : old + "," + entry;
  // The cut applies to the joined text, so a key added near the limit can lose its end.
  SetPattern(kFieldPattern[i], Cut(text, static_cast<std::size_t>(kFieldLongest[i])));
  fields_[i] = Pattern(kFieldPattern[i]);
  SetDlgItemText(kEdit1 + i, fields_[i]);
}

// --- registration

void CDBctlDialog::OnRegister() {
  DBControlStateRecord& s = DBControlState;
  // A nonzero flag bars registration. This and the next checks come before the first write, so a
  // refusal changes no data.
  if (core::SettingsBlock.AuthorityFlags[1] != 0) {
    MessageBox("This Tessaline setting not permissibly Database Authority.");
    return;
  }
  const std::string key = Pattern(3);
  // A leading blank counts as missing input, even if text follows it.
  if (key.empty() || key[0] == ' ') {
    MessageBox("Not Input Header Data.");
    return;
  }
  const int source = DBSearchCriteria.DBControlSource;
  // A simulated sample has no store operation of its own: registering the measurement
  // tool's samples in its place would store something else than the window shows.
  if (source == 2) {
    MessageBox("A simulated sample can not be registered.");
    return;
  }
  SetBanner(1);
  // Operation 1 stores the sample of a work and operation 8 the tool's samples. Source 2 has
  // already been turned away above.
  const int op = source == 0 ? 1 : 8;
  // The flags add up to the number of selected sets. General and User together give 2 and are
  // refused, because an entry goes into exactly one set; a search may cover several.
  const int chosen = (s.useGeneral != 0) + (s.usePrivate != 0) + (s.useUser != 0);
  if (chosen != 1) {
    MessageBox("Selected DB type should be one.");
    SetBanner(0);
    return;
  }
  // Set 0 is General, 1 is Private and 2 is User. With exactly one flag set, the last case needs
  // no test.
  const int set = s.useGeneral != 0 ? 0 : s.usePrivate != 0 ? 1 : 2;
  ::database::SelectDatabaseSet(set);
  // The edited comment is stored in the history step before the registration starts, cut to 127
  // characters although the pattern holds up to 255. An empty comment leaves the step's own text
  // alone.
  if (ShowsStep() && DBSearchCriteria.comment_pattern[0] != '\0') {
    core::HistoryRecord& h = core::HistoryTable[core::CurrentHistoryStep];
    platform::text::CopyToField(Cut(platform::text::FromField(DBSearchCriteria.comment_pattern), 127), h.Comment);
    core::AccessHistoryData(Work(), core::CurrentHistoryStep, core::kHistoryWrite);
  }
  // On failure the window stays open with its fields, and neither the update time nor the tool's
  // images are touched.
  if (::database::RegisterIntoSet(set, op) == -1) {
    SetBanner(0);
    return;
  }
  SetBanner(0);
  MessageBox("Data Base Registrate Completed.");
  core::AccessDbUpdateTime(core::kDbTimeWrite, nullptr);
  // The tool's images are deleted only at this point, since a failed registration has returned
  // before and may be tried again with them.
  if (source == 1) ::database::DeleteMeasurementToolImages(core::MeasureConditions.MeasureType);
  ::database::SearchDatabase(0, 0, ::database::DBCoatTypeFilter{}, 0);
  // The list shows the hits of a new search without filters. Each hit is marked with the set just
  // written to.
  for (int i = 0; i < ::database::DBHitTable.count; ++i)
    ::database::DBHitTable.set_code[i] = static_cast<std::int16_t>(set);
  RunResultList();
  EndDialog(ui::IDOK);
}

// --- searches

void CDBctlDialog::Search(int kind) {
  using ::database::ControlSearch;
  // Indexed by the number that the five OnSearch handlers pass, so the order here has to follow
  // theirs.
  static constexpr ControlSearch kKinds[5] = {ControlSearch::kText, ControlSearch::kColour,
                                              ControlSearch::kTextAndColour, ControlSearch::kDeleted,
                                              ControlSearch::kAll};
  const DBControlStateRecord& s = DBControlState;
  // One selected set is enough for a search; several are allowed, unlike in OnRegister().
  if (s.useGeneral == 0 && s.usePrivate == 0 && s.useUser == 0) {
    MessageBox("Need more than one DB Type selection for Search.");
    return;
  }
  SetBanner(2);
  const ::database::ControlSearchResult r = ::database::RunControlSearch(kKinds[kind]);
  // The search was given up, so the result list isn't opened and the window stays for another
  // choice of folders.
  if (r == ::database::ControlSearchResult::kTooManyFolders) {
    MessageBox("Private Reading File is now more than 10.");
    SetBanner(0);
    return;
  }
  RunResultList();
  SetBanner(0);
  // In append mode the window stays open after the list, so that further searches can follow;
  // otherwise one search ends it.
  if (::database::DBAppendMode == 0) EndDialog(ui::IDOK);
}

void CDBctlDialog::OnSearchByText() { Search(0); }
void CDBctlDialog::OnSearchByColour() { Search(1); }
void CDBctlDialog::OnSearchByTextAndColour() { Search(2); }
void CDBctlDialog::OnSearchDeleted() { Search(3); }
void CDBctlDialog::OnSearchForAll() { Search(4); }

// --- options

void CDBctlDialog::OnFinalOnly() {
  // Final and first steps share one word, so they exclude each other: pressing this button while
  // First Only is lit changes 2 to 1. A second press returns to 0, which means no restriction.
  DBControlState.stepMode = DBControlState.stepMode == 1 ? 0 : 1;
  DrawLamps();
}

void CDBctlDialog::OnFirstOnly() {
  DBControlState.stepMode = DBControlState.stepMode == 2 ? 0 : 2;
  DrawLamps();
}

void CDBctlDialog::OnCoatFilterButton(int id) {
  ::database::DBCoatTypeFilter& f = DBControlState.coatFilter;
  std::int32_t* words[7] = {&f.metallic_only,   &f.metallic_and_pearl, &f.pearl_only,  &f.solid_only,
                            &f.three_coat_only, &f.candy_only,         &f.high_complex};
  // The coat filters are independent flags, so several can be on together. The position of the id
  // in kCoatButtons picks the word to flip.
  for (int i = 0; i < 7; ++i)
    if (kCoatButtons[i] == id) *words[i] = *words[i] == 1 ? 0 : 1;
  DrawLamps();
}

void CDBctlDialog::OnClassFilterButton(int id) {
  // An id that matches none of the first three becomes 4, so the message map may send only the
  // four class buttons here.
  const int value = id == kClassActual ? 1 : id == kClassSample ? 2 : id == kClassNonSelfLearning ? 3 : 4;
  // The classes exclude each other; pressing the lit one again turns the filter off.
  DBControlState.classFilter = DBControlState.classFilter == value ? 0 : value;
  DrawLamps();
}

void CDBctlDialog::OnSetButton(int id) {
  // Binds to the flag itself, so the toggle below changes the shared state. An id other than
  // General or Private is taken as User.
  std::int32_t& use = id == kGeneral   ? DBControlState.useGeneral
                      : id == kPrivate ? DBControlState.usePrivate
                                       : DBControlState.useUser;
  use = use == 0 ? 1 : 0;
  DrawLamps();
}

void CDBctlDialog::OnAppend() {
  // Switching the mode off goes through ClearAppendMode() and tells the user that the appended
  // information is gone; switching it on only sets the flag.
  if (::database::DBAppendMode == 1) {
    MessageBox("Appended Infomation was cleared.");
    ::database::ClearAppendMode();
  } else {
    ::database::DBAppendMode = 1;
  }
  DrawLamps();
}

// --- the other commands

void CDBctlDialog::OnMemoryAndReturn() {
  // Saves the texts in the work itself instead of the database. They are read straight from the
  // edit controls, so text that hasn't reached the patterns yet is included.
  core::WorkRecord& w = core::WorkTable[Work()];
  for (int i = 0; i < 5; ++i) fields_[i] = GetDlgItemText(kEdit1 + i);
  // Field 0 belongs to HeaderText3; fields 1 and 2 go to HeaderText1 and HeaderText2, the same
  // assignment as in InitialiseFromWork().
  platform::text::CopyToField(Cut(fields_[0], 63), w.HeaderText3);
  platform::text::CopyToField(Cut(fields_[1], 63), w.HeaderText1);
  platform::text::CopyToField(Cut(fields_[2], 31), w.HeaderText2);
  platform::text::CopyToField(Cut(fields_[3], 31), w.HeaderText4);
  platform::text::CopyToField(Cut(fields_[4], 29), w.HeaderText5);
  core::AccessTargetData(Work(), core::kTargetWrite);
  // Only a history step can hold the comment; for a candidate the text in the comment field isn't
  // saved.
  if (ShowsStep()) {
    platform::text::CopyToField(Cut(GetDlgItemText(kComment), 127),
                                core::HistoryTable[core::CurrentHistoryStep].Comment);
    core::AccessHistoryData(Work(), core::CurrentHistoryStep, core::kHistoryWrite);
  }
  // Gives the caller the same result as Return, since nothing was registered or searched.
  EndDialog(ui::IDCANCEL);
}

void CDBctlDialog::OnReturn() { EndDialog(ui::IDCANCEL); }

void CDBctlDialog::OnConv() {
  if (MessageBox("Data Base Import Program. [Yes:Continue / No:Return]", "", platform::prompt::MB_YESNO) !=
      platform::prompt::IDYES)
    return;
  // The database windows number customer types as the configuration numbers its customer rows
  // (the master table's text order is chosen by the same rows 0, 1 and 18), not by stored code.
  if (config::CustomerRowOfCode(core::DeltaEVariant) == 18) ::database::ImportDatabaseText();
}

void CDBctlDialog::OnDetailCondition() { RunDetailConditionDialog(); }

void CDBctlDialog::OnDetailHeader() { RunExtraHeaderEditor(); }

void CDBctlDialog::OnFolderPath() {
  std::string parent = platform::text::FromField(core::SettingsBlock.PrivateDatabaseFolder);
  // Leaves the parent of the current folder, so the browser opens one level up, where neighbouring
  // folders can be chosen.
  core::SplitLastPathComponent(parent);
  const std::string folder = core::BrowseForFolder("Please choose new folder to store measure data", parent, true);
  // An empty name means that no folder was chosen; the private database then stays as it is.
  if (folder.empty()) return;
  const ::database::FolderPreparation prepared = ::database::PreparePrivateFolder(folder);
  SetDlgItemText(kFolderText, folder);
  // Failures are reported one by one and don't stop the steps that follow.
  for (const std::string& failure : prepared.failures) MessageBox(failure);
  if (prepared.created) MessageBox("Data Base File Prepaeration has done.");
  SetBanner(3);
  ::database::ManageDatabaseEntry(4, 2, 0);
  SetBanner(0);
}

const ui::MessageMap* CDBctlDialog::GetMessageMap() const {
  using M = ui::MessageMapOf<CDBctlDialog>;
  // Built once, on the first call, and chained to the map of the base class. The range handlers
  // receive the button id; OnSetButton() and OnClassFilterButton() take an unknown id as their
  // last choice, so a range must not cover foreign ids.
  static const ui::MessageMap map(
      Dialog::GetThisMessageMap(),
      {
          M::Paint(&CDBctlDialog::OnPaint),
          M::CtlColor(&CDBctlDialog::OnCtlColor),
          M::Clicked(kRegister, &CDBctlDialog::OnRegister),
          M::Clicked(kReturn, &CDBctlDialog::OnReturn),
          M::Clicked(kSearchText, &CDBctlDialog::OnSearchByText),
          M::Clicked(kSearchColour, &CDBctlDialog::OnSearchByColour),
          M::Clicked(kSearchTextColour, &CDBctlDialog::OnSearchByTextAndColour),
          M::Clicked(kSearchDeleted, &CDBctlDialog::OnSearchDeleted),
          M::Clicked(kMemoryAndReturn, &CDBctlDialog::OnMemoryAndReturn),
          M::Clicked(kSearchAll, &CDBctlDialog::OnSearchForAll),
          M::Clicked(kFinalOnly, &CDBctlDialog::OnFinalOnly),
          M::Clicked(kFirstOnly, &CDBctlDialog::OnFirstOnly),
          M::ClickedRange(kCoatButtons[0], kCoatButtons[3], &CDBctlDialog::OnCoatFilterButton),
          M::ClickedRange(kCoatButtons[4], kCoatButtons[6], &CDBctlDialog::OnCoatFilterButton),
          M::ClickedRange(kClassActual, kClassActual, &CDBctlDialog::OnClassFilterButton),
          M::ClickedRange(kClassSample, kClassSample, &CDBctlDialog::OnClassFilterButton),
          M::ClickedRange(kClassNonSelfLearning, kClassSelfLearning, &CDBctlDialog::OnClassFilterButton),
          M::ClickedRange(kGeneral, kPrivate, &CDBctlDialog::OnSetButton),
          M::ClickedRange(kUser, kUser, &CDBctlDialog::OnSetButton),
          M::Clicked(kAppend, &CDBctlDialog::OnAppend),
          M::Clicked(kConv, &CDBctlDialog::OnConv),
          M::Clicked(kDetailCondition, &CDBctlDialog::OnDetailCondition),
          M::Clicked(kDetailHeader, &CDBctlDialog::OnDetailHeader),
          M::Clicked(kFolderPath, &CDBctlDialog::OnFolderPath),
          M::KillFocus(kEdit1 + 0, &CDBctlDialog::OnKillFocusHeaderText3),
          M::KillFocus(kEdit1 + 1, &CDBctlDialog::OnKillFocusHeaderText1),
          M::KillFocus(kEdit1 + 2, &CDBctlDialog::OnKillFocusHeaderText2),
          M::KillFocus(kEdit1 + 3, &CDBctlDialog::OnKillFocusHeaderText4),
          M::KillFocus(kEdit1 + 4, &CDBctlDialog::OnKillFocusHeaderText5),
          M::KillFocus(kComment, &CDBctlDialog::OnKillFocusComment),
          M::SelChange(kList1 + 0, &CDBctlDialog::OnSelectHeaderText3),
          M::SelChange(kList1 + 1, &CDBctlDialog::OnSelectHeaderText1),
          M::SelChange(kList1 + 2, &CDBctlDialog::OnSelectHeaderText2),
          M::SelChange(kList1 + 3, &CDBctlDialog::OnSelectHeaderText4),
          M::SelChange(kList1 + 4, &CDBctlDialog::OnSelectHeaderText5),
      });
  return &map;
}

int RunDatabaseControl() {
  CDBctlDialog control;
  // Gives IDOK after a registration or a search that closed the window, and IDCANCEL after Return
  // or Memory and Return.
  return control.DoModal();
}

}  // namespace gui::database
