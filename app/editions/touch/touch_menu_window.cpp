#include "app/editions/touch/touch_menu_window.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <stop_token>
#include <thread>

#include "app/editions/touch/touch_bitmaps.h"
#include "app/editions/touch/touch_page.h"
#include "app/editions/touch/touch_rules.h"
#include "app/mainwindow/work_context.h"
#include "calc/startup_loader.h"
#include "core/data/measure_geometry.h"
#include "core/data/records/cost_files.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_launch_state.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/calculation_state.h"
#include "core/data/tables/amount_search_tables.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/language_table.h"
#include "core/data/texture_values.h"
#include "core/data/touch_data_files.h"
#include "core/data/touch_state.h"
#include "core/data/work_tables.h"
#include "database/evaluation/database_references.h"
#include "database/search/search_variants.h"
#include "gui/graphs/appearance_renderer.h"
#include "platform/fs/fs.h"
#include "platform/process/process.h"
#include "platform/text/text.h"
#include "platform/thread/thread.h"

namespace app::touch {

namespace ui = platform::ui;
namespace gfx = platform::gfx;

namespace {

constexpr int kScreenTabId = 2604;
// The screen tabs are painted on the band; this tab control is never shown and only keeps the
// screens' letters. Its place is the template's, scaled to the window's pixels.
const std::array<ui::ControlTemplate, 2> kControls = {{
    CanvasControl(),
    {kScreenTabId, ui::ControlKind::kTab, "", 0, 84, 1278, 684, 0, 0, ui::kHidden},
}};
const ui::DialogTemplate kTemplate{
    kTouchMenuDialogId,
    "",
    kScreenWidth,
    kScreenHeight,
    "MS UI Gothic",
    12,
    ui::WS_POPUP | ui::WS_VISIBLE | ui::WS_CAPTION | ui::WS_SYSMENU | ui::WS_MINIMIZEBOX | ui::DS_MODALFRAME,
    kControls,
    true};

constexpr std::string_view kWindowTitle = "Brenholt";

// The colorants' shown names: the Japanese ones (0) under Japanese, else the English ones.
constexpr core::LocalChoice<int> kMaterialNameSetting{1, 0};
// The guidance band's face draws lighter in Japanese.
constexpr core::LocalChoice<int> kGuidanceWeight{700, 400};

void DrawThick(gfx::Canvas& dc, int x, int y, std::string_view text) {
  // Ten passes on the transparent background thicken the glyphs.
  for (int i = 0; i < 10; ++i) dc.TextOut(x, y, text);
}

}  // namespace

COrbanthDlgZQ::COrbanthDlgZQ(ui::Window parent)
    : Dialog(kTemplate, parent),
      hooks_(TouchEditionHooks::Window{
          [this](int period) { SetTimer(kTouchPollTimer, static_cast<unsigned>(period)); },
          [this] { KillTimer(kTouchPollTimer); },
          [this] {
            const int status = core::CalcProgressBlock.CalcStatus.load();
            const int stage = core::CalcProgressBlock.CalcStage.load();
            std::string_view text;
            if (status == 1)
              text = stage == 0 ? Text3{"Solid CCM Stage", "ｿﾘｯﾄﾞ CCM ｽﾃｰｼﾞ", "SOLID CCM mau thuong"}.Spoken()
                     : stage == 1
                         ? Text3{"Correction Stage", "修正計算 ｽﾃｰｼﾞ", "Giai doan sua chua"}.Spoken()
                         : Text3{"Detail Calculation Stage", "詳細 CCM ｽﾃｰｼﾞ", "Giai doan tinh toan chi tiet"}.Spoken();
            else if (status == 0)
              text = Text3{"Calculate Completed", "計算完了.....", "Da tinh xong"}.Spoken();
            else if (status == -1)
              text = Text3{"Terminate Calculation!!", "計算中断!!", "Bi huy bo!!"}.Spoken();
            // Nothing is drawn on a hidden page; the run itself goes on.
            if (page2_.IsWindowVisible()) page2_.DrawCalcProgress(text);
          },
          [](std::string_view text) { TouchMessage(text, platform::prompt::MB_OK | platform::prompt::MB_ICONERROR); },
          [this] {
            if (page2_.IsWindowVisible()) page2_.Invalidate(false);
          },
          [this] { LoadCurrentWorkState(); }, [this] { Invalidate(false); },
          [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }}),
      core_(hooks_, TouchSetup()),
      page1_(*this, {}),
      page2_(core_, hooks_, *this, {}),
      page3_(core_, *this, {[this](int set, int step) { SetGuidanceStep(set, step), PaintGuidanceBand(set, step); }},
             {}),
      page3b_(core_, *this, {[this](int set, int step) { SetGuidanceStep(set, step), PaintGuidanceBand(set, step); }},
              {}),
      page4_(ui::Window{}),
      page5_(core_, *this, {}),
      page6_(ui::Window{}),
      page7_(ui::Window{}) {
  page5_.SetShowPrevious([this] { ShowScreen(0, 1); });
  page1_.SetUpdateMessageChoice([this] { return page7_.Values().update_message; });
  page6_.SetUpdateMessageChoice([this] { return page7_.Values().update_message; });
  // The desktop's opener stands for the installation's viewer script; the page goes as one
  // argument, never through a shell.
  open_document_ = [](const std::filesystem::path& document) {
    return platform::process::Process::Start("xdg-open", {document.string()}).has_value();
  };
  hooks_.SetPassPreparation(&PrepareSolidCcm);
}

COrbanthDlgZQ::~COrbanthDlgZQ() {
  if (renderer_) gui::graphs::ReleaseAppearanceRenderer();
}

bool COrbanthDlgZQ::OnInitDialog() {
  Dialog::OnInitDialog();
  RegisterTouchBitmaps();
  core::TouchGeneration = 1;
  core::AccessSettingsFile(core::kSettingsReadSystem);
  core::PaintType = core::SettingsBlock.PaintSystemSetting;
  core::Area = core::SettingsBlock.WorkScreenBytes[2];
  core::WorkNameInTitle = core::Area == 1 || core::Area == 3 ? 1 : 0;
  if (core::PaintType >= 0 && core::PaintType < core::kPaintLines) {
    // A data folder given on the command line stays; the paint line names the installation's.
    if (core::DataFolder.empty()) core::DataFolder = std::string(core::TouchPaintLineFolders[core::PaintType]);
  } else {
    core::SettingsBlock.PaintSystemSetting = 0;
    core::SettingsBlock.WorkScreenBytes[2] = 0;
    core::PaintType = 0;
    core::Area = 0;
    if (core::DataFolder.empty()) core::DataFolder = std::string(core::TouchPaintLineFolders[0]);
  }
  // The paint line is the colorant line the workers, the additive rules and the database
  // filters read: the solid worker's series rule would otherwise judge by the start-up line.
  core::CurrentPaintSystem = core::PaintType;
  core::PrimaryDataFolder = core::DataFolder;
  core::PaintTypeVariant = core::SettingsBlock.DialogOptionBytes[60];
  // The region files hang on the paint line alone, whatever its data folder's settings say.
  LoadRegionData();
  core::PaintDataSetStatus = core::AccessSettingsFile(core::kSettingsReadData);
  if (core::PaintDataSetStatus == -1) {
    platform::prompt::MessageBox(
        Text3{"Paint Data Set is illigal.", "塗料シリーズの設定が異常です。", "Cau hinh cua LOAI SON bi sai."}
            .Current(),
        kMessageTitle, platform::prompt::MB_OK);
  } else {
    core::DeltaEVariant = core::SettingsBlock.DeltaEVariantSetting;
    // The work's pictures follow the data folder's image variation; the primary data are
    // read by the first paint's load.
    core::MeasureConditions.MeasureType = core::SettingsBlock.MeasureTypeSetting;
    core::UpdateMeasureGeometry();
    core::BuildDataPaths();
    // The cost data are read by the first paint's load, before any screen shows them: reading
    // them here as well would only tell a missing cost file twice.
    core::TouchBlinkState = {0, 0};
  }
  if (core::StartupLoaded == 0) {
    if (auto tabs = GetDlgItem<ui::TabCtrl>(kScreenTabId)) {
      for (const char* letter : {"A", "B", "C", "D", "E", "F", "G"}) tabs.InsertItem(0, letter);
      tabs.SetCurSel(0);
    }
    core::CurrentScreen = 0;
    core::PreviousScreen = 0;
  }
  // The pages and the menu pictures are this window's own members, so every window sets them up
  // in its own initialisation: one made after the first would otherwise have no screens at all.
  {
    page1_.Create(*this);
    page2_.Create(*this);
    page3_.Create(*this);
    page3b_.Create(*this);
    page4_.Create(*this);
    page5_.Create(*this);
    page6_.Create(*this);
    page7_.Create(*this);
    // Every page starts hidden, below the band.
    for (ui::Dialog* page : AllPages()) {
      page->MoveWindow(0, kPageTop, kScreenWidth, kScreenHeight - kPageTop);
    }
  }
  for (int s = 0; s < 8; ++s)
    menu_[static_cast<std::size_t>(s)] = LoadTouchPicture(ScreenBitmapName(MenuBitmapName(s)));
  SetWindowText(kWindowTitle);
  return true;
}

void COrbanthDlgZQ::LoadStartupData() {
  if (core::PaintDataSetStatus == -1) return;
  BusyGate::Hold hold(core_.Gate(), BusyActivity::kStartupLoader);
  core::FillEmptyTermCaptions();
  ResetWorkTablesForStart();
  // The colorants' shown names are chosen by this switch as their data are read.
  core::SettingsBlock.MaterialNameSetting = kMaterialNameSetting.Current();
  calc::RunStartupLoads(std::stop_token{}, calc::SystemStartupLoads());
  // The trial and candidate are picked after all the loads, and the prices read with the
  // database index, rather than straight after the work files: none of the later loads reads
  // the trial, the candidate or the prices, so the order changes nothing and the loader stays
  // the one every edition runs.
  core::CurrentHistoryStep = -1;
  for (int t = 0; t < core::kHistorySteps; ++t)
    if (core::HistoryTable[t].TrialKind != 0) core::CurrentHistoryStep = t;
  if (const int source = StepSourceCandidate(core::HistoryTable[0]); source >= 0 && source < core::kOutputCount)
    core::CurrentOutput = source;
  // Nothing is evaluated, checked or picked for a run yet.
  core::ReferenceCorrectionSwitch.store(0);
  core::PrimaryDataCheckActive.store(0);
  core::MultiSequenceMode = 0;
  std::fill(std::begin(core::MultiPickFlags), std::end(core::MultiPickFlags), std::int16_t{0});
  if (!renderer_) renderer_ = gui::graphs::InitAppearanceRenderer();
}

void COrbanthDlgZQ::LoadCurrentWork() {
  if (core::PaintDataSetStatus == -1) return;
  // Only the files: a quantity of 0 stays, so that screen three gives such a work the settings'
  // default quantity when it shows it, and each run sets the texture it matches itself.
  core_.Work().Load(core::CurrentWork);
  std::memcpy(core::ToleranceEditBuffer, core::TargetRecordBuffer + core::kTargetToleranceOffset,
              core::kToleranceRecordSize);
  core_.Work().PickShownStep();
}

void COrbanthDlgZQ::LoadCurrentWorkState() {
  if (core::PaintDataSetStatus == -1) return;
  // The results and the history only: the target stays as the screens hold it.
  core_.Work().LoadResults(core::CurrentWork);
  core_.Work().ApplyDefaultWeight(core::CurrentWork);
  core_.Work().PickShownStep();
  // A solid matches colour only; another coat type its texture when the target has one.
  const core::WorkRecord& w = core::WorkTable[core::CurrentWork];
  core::TextureKind = core::IsSolid(w.CoatType) || w.TextureValues[core::kTextureSg15] == 0.0f ? 0 : 3;
}

void COrbanthDlgZQ::WorkChanged() {
  Invalidate(true);
  UpdateWindow();
}

void COrbanthDlgZQ::PaintMenuPanel() {
  ui::ClientDC dc(*this);
  const auto draw = [&](int screen) {
    const gfx::Image& image = menu_[static_cast<std::size_t>(screen)];
    if (image.IsNull()) return;
    // Screen 3's page lies over the picture below the band.
    const int height = screen == 3 ? kPageTop : image.Height();
    dc.BitBlt(0, 0, image.Width(), height, image, 0, 0, gfx::SRCCOPY);
  };
  dc.SetBkMode(gfx::TRANSPARENT);
  if (core::CurrentScreen >= 0 && core::CurrentScreen < 8) draw(core::CurrentScreen);
  dc.SelectFont(TouchFont("MS Gothic", 24, 16, 400));
  if (core::CurrentScreen == 0) {
    dc.SetTextColor(gfx::RGB(50, 220, 120));
    DrawThick(dc, 120, 610, "DATA READING......");
  }
  if (core::StartupLoaded == 0) {
    core::StartupLoaded = 1;  // set first: the load's own repaints must not start it again
    {
      ui::WaitCursor wait;
      LoadStartupData();
    }
    draw(0);
    dc.SetTextColor(gfx::RGB(50, 240, 240));
    DrawThick(dc, 90, 610, "DATA READ COMPLETED!!");
    platform::thread::SleepMs(1200);  // the completion stays on show before screen one
    core::CurrentScreen = 1;
    core::PreviousScreen = 1;
    draw(1);
    page1_.ShowWindow(ui::SW_SHOW);
  }
  dc.SelectFont(TouchFont("MS Gothic", 12, 7, 400));
  dc.SetTextColor(gfx::RGB(70, 70, 70));
  for (int k = 1; k <= 7; ++k) DrawThick(dc, 176 * k - 150, 93, TabCaption(k, core::CurrentLanguage));
  dc.SetTextColor(gfx::RGB(220, 220, 220));
  dc.TextOut(100, 6, VersionCaption(core::TouchGeneration));
  if (core::WorkNameInTitle == 1) {
    const char* name = core::WorkTable[core::CurrentWork].Name;
    gfx::Rect box{300, 5, 977, 24};
    dc.DrawText(std::string(name, ::strnlen(name, 64)), box, gfx::DT_RIGHT | gfx::DT_VCENTER | gfx::DT_SINGLELINE);
  }
}

// The band is drawn at once rather than invalidated and repainted: the pages send their
// guidance from their own paint, where a repaint of the whole tablet window would nest, and the
// prompt is padded to the band's width on an opaque ground, so it covers the one before it.
void COrbanthDlgZQ::PaintGuidanceBand(int set, int step) {
  const std::string text = GuidanceText(set, step, core::CurrentLanguage);
  if (text.empty()) return;
  ui::ClientDC dc(*this);
  dc.SelectFont(TouchFont("MS Gothic", 14, 7, kGuidanceWeight.Current()));
  dc.SetBkMode(gfx::OPAQUE);
  dc.SetBkColor(gfx::RGB(0, 0, 0));
  dc.SetTextColor(gfx::RGB(220, 220, 220));
  dc.TextOut(730, 6, text);
}

void COrbanthDlgZQ::LoadRegionData() {
  core::LoadTouchDataFiles();
  // The database searches drop the hits the region's files name.
  database::SelectedRegionIndex = core::RegionIndex;
  const int area = std::clamp<int>(core::Area, 0, 3);
  for (int region = 0; region < 2; ++region)
    database::RegionFilters.flag_text[region] = core::RegionControlTable[region][1][area];
  database::RegionFilters.exclusions = core::GrayListMap;
}

void COrbanthDlgZQ::OnPaint() {
  { ui::PaintDC begin(*this); }
  PaintMenuPanel();
  PaintGuidanceBand(guidance_set_, guidance_step_);
  SetWindowText(kWindowTitle);
}

void COrbanthDlgZQ::SetGuidanceStep(int set, int step) {
  guidance_set_ = set;
  guidance_step_ = step;
}

void COrbanthDlgZQ::ShowScreen(int screen, int mode) {
  ui::WaitCursor wait;
  const int s = mode == 1 ? core::PreviousScreen : screen;
  // A screen that no tab names changes nothing, not even the current screen's number: the
  // number would then name a screen whose page is not the one showing.
  if (s < 1 || s > 7) return;
  ui::Dialog* page = Page(s);
  // Every other page goes, both variants of screen 3 included: where the variant the job needs
  // changed while the other was showing, that one would stay under the new screen.
  for (ui::Dialog* other : AllPages())
    if (other != page && other->IsWindowVisible()) other->ShowWindow(ui::SW_HIDE);
  page->ShowWindow(ui::SW_SHOW);
  core::CurrentScreen = s;
  // Screen 3's page has just sent its own guidance step: the band keeps it.
  if (s != 3) guidance_set_ = guidance_step_ = 0;
  Invalidate(false);
  SetWindowText(kWindowTitle);
}

std::array<ui::Dialog*, 8> COrbanthDlgZQ::AllPages() {
  return {&page1_, &page2_, &page3_, &page3b_, &page4_, &page5_, &page6_, &page7_};
}

ui::Dialog* COrbanthDlgZQ::Page(int screen) {
  switch (screen) {
    case 1:
      return &page1_;
    case 2:
      return &page2_;
    case 3: {
      const int out = std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1);
      if (UsesWorkScreen(core::WorkTable[core::CurrentWork].CoatType, core::OutputTable[out].Slots)) return &page3b_;
      return &page3_;
    }
    case 4:
      return &page4_;
    case 5:
      return &page5_;
    case 6:
      return &page6_;
    case 7:
      return &page7_;
    default:
      return nullptr;
  }
}

void COrbanthDlgZQ::CommitScreenFields() {
  if (core::CurrentScreen == 2) core_.RunGated([this] { page2_.OnKillFocusPersonInCharge(); });
  if (core::CurrentScreen == 5) page5_.OnKillFocusEntry();
}

bool COrbanthDlgZQ::MayLeaveJobScreen() {
  return !(core::CurrentScreen == 3 &&
           (page3b_.IsWindowVisible() ? static_cast<TouchJobScreen&>(page3b_) : page3_).ConfirmDiscardChanges() == 1);
}

bool COrbanthDlgZQ::LeaveScreen() {
  CommitScreenFields();
  return MayLeaveJobScreen();
}

// The close box ends the edition, after what leaving the shown screen keeps or asks; Enter and
// Esc end nothing (OnOK, OnCancel), so no key closes the touch screens unasked.
void COrbanthDlgZQ::OnClose() {
  if (!LeaveScreen()) return;
  EndDialog(ui::IDCANCEL);
}

void COrbanthDlgZQ::OnLButtonUp(unsigned, ui::Point pt) {
  const int region = gui::HitArea(kScreenTabRegions, pt);
  if (region == core::CurrentScreen) return;
  if (region == kManualRegion) {
    if (core::TouchGeneration == 1) OpenManual();
    return;
  }
  CommitScreenFields();
  // A touch beside the tabs changes no screen (the START state is only the first paint's).
  if (region < 1 || region > 7) return;
  const int w = core::CurrentWork;
  TabGuardFacts facts;
  facts.db_mode = core::WorkDbMode[static_cast<std::size_t>(w)];
  facts.coat_type_chosen = core::WorkCoatTypeChosen[static_cast<std::size_t>(w)] != 0;
  facts.candidate_computed =
      core::CurrentOutput >= 0 &&
      core::OutputTable[std::clamp(core::CurrentOutput, 0, core::kOutputCount - 1)].PredictedSpectra[0][0] != 0.0;
  facts.current_trial = core::CurrentHistoryStep;
  switch (GuardTab(region, facts)) {
    case TabRefusal::kNotPossible:
      TouchMessage(
          Text3{"Can not perform this operation.", "その操作は出来ません。", "Cac hoat dong la khong the."}.Current(),
          platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
      return;
    case TabRefusal::kSelectCoatType:
      TouchMessage(Text3{"Select COATING TYPE.", "コートタイプを選択してください。", "Chon LOAI SON."}.Current(),
                   platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
      return;
    case TabRefusal::kNone:
      break;
  }
  // Asked only for a move that happens: Yes drops the job page's edits.
  if (!MayLeaveJobScreen()) return;
  const int previous = core::CurrentScreen;
  ShowScreen(region, 0);
  if (core::CurrentScreen == region) core::PreviousScreen = previous;
}

void COrbanthDlgZQ::OpenManual() {
  const std::string page = core::TouchManualPage(core::CurrentScreen);
  if (!platform::fs::FileExists(page)) {
    TouchMessage(std::string(Text3{"Can not find the manual.", "マニュアルがみつかりません。",
                                   "Khong the tim thay tai lieu huong dan."}
                                 .Current()) +
                     "\n" + platform::fs::HostPath(page).string(),
                 platform::prompt::MB_OK | platform::prompt::MB_ICONINFORMATION);
    return;
  }
  if (!open_document_(platform::fs::HostPath(page)))
    TouchMessage(
        Text3{"Can not start the manual viewer.", "マニュアルを表示できません。", "Khong the mo tai lieu huong dan."}
            .Current(),
        platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
}

void COrbanthDlgZQ::OnTimer(std::uintptr_t id) {
  if (id == kTouchPollTimer) core_.OnPollTimer();
}

const ui::MessageMap* COrbanthDlgZQ::GetMessageMap() const {
  using M = ui::MessageMapOf<COrbanthDlgZQ>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {
                                      M::Paint(&COrbanthDlgZQ::OnPaint),
                                      M::Mouse(ui::WM_LBUTTONUP, &COrbanthDlgZQ::OnLButtonUp),
                                      M::Timer(&COrbanthDlgZQ::OnTimer),
                                      M::Close(&COrbanthDlgZQ::OnClose),
                                  });
  return &map;
}

void RunTouchWindow() {
  COrbanthDlgZQ window;
  window.DoModal();
}

}  // namespace app::touch
