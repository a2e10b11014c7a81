/*
 * Shows a picture in a bare popup while the startup loads run, steered by one SplashEdition record
 * for each of three editions. OnInitDialog reads the settings, picks the data folder, loads the
 * picture and sets a timer; the first timer message draws the picture, calls RunStartup and closes
 * the dialog. RunStartup wraps the caller's loads with resets and switches, then reads the master
 * file and finishes it as the edition asks. The settings come first because the language decides
 * the picture and the folder decides where data is read.
 */
#include "gui/splash/splash_dialogs.h"

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "core/colour/illuminant_file.h"
#include "core/data/measure_geometry.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/master_files.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/startup_settings.h"
#include "core/data/state/calculation_state.h"
#include "core/data/state/database_set.h"
#include "core/data/state/reference_colour_list.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/tables/edition_profile.h"
#include "core/data/tables/language_table.h"
#include "core/data/tables/local_text.h"
#include "core/data/work_tables.h"
#include "database/master_start.h"
#include "gui/splash/open.h"
#include "instruments/model_traits.h"
#include "platform/fs/fs.h"
#include "platform/text/text.h"
#include "platform/ui/data_exchange.h"

namespace gui::splash {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
using platform::text::CopyToField;
using platform::text::FromField;
using ui::ControlKind;

namespace {

// Popups without caption or border; the buttons are hidden and only carry Enter and Esc.
constexpr ui::ControlTemplate kWpxControls[] = {
    {kSplashSurfaceId, ControlKind::kFrame, "", 0, 0, 8, 8, ui::SS_BLACKFRAME},
    {ui::IDOK, ControlKind::kDefButton, "OK", 552, 300, 50, 14, ui::WS_TABSTOP, 0, ui::kHidden},
    {ui::IDCANCEL, ControlKind::kButton, "Cancel", 552, 318, 50, 14, ui::WS_TABSTOP, 0, ui::kHidden},
};
constexpr ui::ControlTemplate kRdmControls[] = {
    {kSplashSurfaceId, ControlKind::kFrame, "", 0, 0, 8, 8, ui::SS_BLACKFRAME},
    {ui::IDOK, ControlKind::kDefButton, "OK", 208, 66, 50, 14, ui::WS_TABSTOP, 0, ui::kHidden},
    {ui::IDCANCEL, ControlKind::kButton, "Cancel", 208, 84, 50, 14, ui::WS_TABSTOP, 0, ui::kHidden},
};
constexpr ui::ControlTemplate kOsdControls[] = {
    {kSplashSurfaceId, ControlKind::kFrame, "", 0, 0, 8, 8, ui::SS_BLACKFRAME},
    {ui::IDOK, ControlKind::kDefButton, "OK", 662, 368, 50, 14, ui::WS_TABSTOP, 0, ui::kHidden},
    {ui::IDCANCEL, ControlKind::kButton, "Cancel", 662, 386, 50, 14, ui::WS_TABSTOP, 0, ui::kHidden},
};
constexpr std::uint32_t kSplashStyle = ui::WS_POPUP;
constexpr ui::DialogTemplate kWpxTemplate{341, "", 609, 339, "MS Shell Dlg", 8, kSplashStyle, kWpxControls};
constexpr ui::DialogTemplate kRdmTemplate{319, "", 265, 104, "MS Shell Dlg", 8, kSplashStyle, kRdmControls};
constexpr ui::DialogTemplate kOsdTemplate{306, "", 719, 408, "MS Shell Dlg", 8, kSplashStyle, kOsdControls};

// The paint systems of each edition's customer.
constexpr auto& kWpxFolders = core::edition_detail::kWeighingFolders;
constexpr auto& kOsdFolders = core::edition_detail::kFiveLanguageFolders;

constexpr core::LocalText kWpxBitmap{"C:\\Corvane\\TL_WPX\\WPX_SPLUSH_ENG.bmp", "C:\\Corvane\\TL_WPX\\WPX_SPLUSH.bmp"};
// The colorant names are the Japanese ones (0) under Japanese, the English ones (1) else; the
// master's display texts are shortened for every language but Japanese.
constexpr core::LocalChoice<int> kMaterialNameSetting{1, 0};
constexpr core::LocalChoice<bool> kShortMasterTexts{true, false};

std::string_view WpxBitmap(int language) { return kWpxBitmap.For(language); }

// Named by the language's picture suffix; a code of no language takes the English picture.
std::string_view RdmBitmap(int language) {
  // Built on the first call and kept for the program's run, so the string views handed out stay
  // valid.
  static const std::map<int, std::string> kPaths = [] {
    std::map<int, std::string> paths;
    for (const core::LanguageRow& row : core::kLanguages)
      paths[row.code] = std::string("C:\\Corvane\\TL_RDM\\SPLASH IMAGE_") + row.picture_suffix + ".BMP";
    return paths;
  }();
  static const std::string kUnknown =
      std::string("C:\\Corvane\\TL_RDM\\SPLASH IMAGE_") + core::kUnknownLanguage.picture_suffix + ".BMP";
  const auto it = kPaths.find(language);
  return it != kPaths.end() ? std::string_view(it->second) : std::string_view(kUnknown);
}

// The live language is 0 to 4 by the time the bitmap is chosen.
std::string_view OsdBitmap(int language) {
  static constexpr std::string_view kBitmaps[] = {
      "C:\\Corvane\\TL_OSD\\VLD_SPLUSH_E.bmp", "C:\\Corvane\\TL_OSD\\VLD_SPLUSH_I.bmp",
      "C:\\Corvane\\TL_OSD\\VLD_SPLUSH_F.bmp", "C:\\Corvane\\TL_OSD\\VLD_SPLUSH_G.bmp",
      "C:\\Corvane\\TL_OSD\\VLD_SPLUSH_S.bmp"};
  // The test comes before the indexing, so a code outside 0 to 4 gets the English picture instead
  // of reading past the five entries.
  return core::IsFiveLanguageCode(language) ? kBitmaps[language] : kBitmaps[0];
}

// Fields not set here keep SplashEdition's defaults. Only the first two folders are compared with
// the stored path; a later one in the list can still be reached through the stored index.
const SplashEdition kWpx = [] {
  SplashEdition e;
  e.dialog_template = &kWpxTemplate;
  e.folders = kWpxFolders;
  e.compared_entries = 2;
  e.fallback_writes_data_folder_setting = true;
  e.write_system_settings = true;
  e.weighing_words = true;
  e.image_variation = SplashEdition::ImageVariation::kFromSettings;
  e.bitmap = &WpxBitmap;
  e.colorant_name_choice = true;
  e.view_set = SplashEdition::ViewSet::kTwoThenZero;
  e.after_master = SplashEdition::AfterMaster::kDisplayTextsAndReferences;
  e.reference_colours = "JVQ";
  return e;
}();

const SplashEdition kRdm = [] {
  SplashEdition e;
  e.dialog_template = &kRdmTemplate;
  e.folders_by_edition = true;
  e.image_variation = SplashEdition::ImageVariation::kByInstrument;
  e.bitmap = &RdmBitmap;
  e.view_set = SplashEdition::ViewSet::kTwo;
  return e;
}();

const SplashEdition kOsd = [] {
  SplashEdition e;
  e.dialog_template = &kOsdTemplate;
  e.folders = kOsdFolders;
  e.compared_entries = 3;
  e.fallback_writes_data_folder_setting = true;
  e.fallback_writes_primary_setting = true;
  e.write_system_settings = true;
  e.image_variation = SplashEdition::ImageVariation::kAlwaysThree;
  e.languages_zero_to_four = true;
  e.bitmap = &OsdBitmap;
  e.bitmap_by_edition = true;
  e.after_master = SplashEdition::AfterMaster::kMasterData;
  return e;
}();

// The list of the edition in use; empty when the edition has none.
std::span<const std::string_view> FoldersOf(const SplashEdition& edition) {
  return edition.folders_by_edition ? core::CurrentEdition().paint_system_folders : edition.folders;
}

// The exchange sort of the list, as the text compares names: byte-wise up to the terminator
// (bounded by the field, whose name may fill it).
void SortReferenceColours(int count) {
  auto greater = [](const core::ReferenceColourEntry& a, const core::ReferenceColourEntry& b) {
    return std::strncmp(a.name, b.name, core::kReferenceColourNameSize) > 0;
  };
  // Whole entries change places, so each number stays with its name: C, A, B numbered 0, 1, 2 end
  // as A, B, C numbered 1, 2, 0. The work grows with the square of the count, about 4.5 million
  // comparisons for 3,000.
  for (int i = 0; i + 1 < count; ++i)
    for (int j = i + 1; j < count; ++j)
      if (greater(core::ReferenceColourList[i], core::ReferenceColourList[j]))
        std::swap(core::ReferenceColourList[i], core::ReferenceColourList[j]);
}

}  // namespace

const SplashEdition& WpxSplashEdition() { return kWpx; }
const SplashEdition& RdmSplashEdition() { return kRdm; }
const SplashEdition& OsdSplashEdition() { return kOsd; }

CSprush::CSprush(const SplashEdition& edition, calc::StartupLoads loads)
    : Dialog(*edition.dialog_template), edition_(edition), loads_(std::move(loads)) {}

void CSprush::DoDataExchange(ui::DataExchange& dx) { ui::DDX_Control(dx, kSplashSurfaceId, surface_); }

// Settles folder and index together. A stored path that equals one of the compared names wins over
// the stored index: a path equal to folders[1] with index 0 gives 1. Without a match the stored
// index decides if it lies in the list; otherwise the first folder is taken, so 7 in a list of
// five gives 0.
void CSprush::ChooseDataFolder() {
  const std::span<const std::string_view> folders = FoldersOf(edition_);
  if (folders.empty()) {
    // An edition without a list of its own keeps the data folder it has.
    core::CurrentPaintSystem = core::SettingsBlock.PaintSystemSetting;
    core::PrimaryDataFolder = core::DataFolder;
    return;
  }
  std::int16_t index = core::SettingsBlock.PaintSystemSetting;
  const std::string folder = FromField(core::SettingsBlock.DataFolderSetting);
  const int compared = std::min<int>(edition_.compared_entries, static_cast<int>(folders.size()));
  for (int k = 0; k < compared; ++k) {
    if (folder == folders[k]) {
      index = static_cast<std::int16_t>(k);
      break;
    }
  }
  if (index >= 0 && index < static_cast<int>(folders.size())) {
    core::DataFolder = std::string(folders[index]);
  } else {
    index = 0;
    core::DataFolder = std::string(folders[0]);
    // The stored path is rewritten only on this fallback; a valid index leaves its text as it was.
    if (edition_.fallback_writes_data_folder_setting) CopyToField(folders[0], core::SettingsBlock.DataFolderSetting);
    if (edition_.fallback_writes_primary_setting) CopyToField(folders[0], core::SettingsBlock.PrimaryDataFolderSetting);
  }
  core::SettingsBlock.PaintSystemSetting = index;
  core::CurrentPaintSystem = index;
  core::PrimaryDataFolder = core::DataFolder;
}

// Sets MeasureType by the edition's rule. Under kByInstrument, sparkle is tested first, so a model
// that passes both tests gets 3, and an instrument of neither kind keeps the type already there.
void CSprush::TakeImageVariation() {
  switch (edition_.image_variation) {
    case SplashEdition::ImageVariation::kFromSettings:
      core::MeasureConditions.MeasureType = core::SettingsBlock.MeasureTypeSetting;
      break;
    case SplashEdition::ImageVariation::kAlwaysThree:
      core::MeasureConditions.MeasureType = 3;
      break;
    case SplashEdition::ImageVariation::kByInstrument:
      // The instruments with sparkle images measure with images, the three-angle ones without.
      if (instruments::DeliversSparkle(core::CurrentInstrumentModel)) {
        core::MeasureConditions.MeasureType = 3;
      } else if (instruments::IsThreeAngleModel(core::CurrentInstrumentModel)) {
        core::MeasureConditions.MeasureType = 0;
      }
      break;
  }
}

bool CSprush::OnInitDialog() {
  Dialog::OnInitDialog();
  // Each step goes on with what it has when a settings copy cannot be read or written: the
  // settings routine has already told the user.
  core::ReadStartupSettings({
      .choose_folders =
          [this] {
            ChooseDataFolder();
            return true;
          },
      .write_system_copy = edition_.write_system_settings,
      .more_live_values =
          [this] {
            if (edition_.weighing_words) {
              core::CurrentCorrectionMix = core::SettingsBlock.CorrectionMixSetting;
              core::CurrentWeightDecimals = core::SettingsBlock.WeightDecimalsSetting;
            }
            TakeImageVariation();
          },
      // The language is set before the data copy is read, so that the copy cannot undo it.
      .before_step =
          [this](core::StartupStep step) {
            if (step == core::StartupStep::kDataCopy && edition_.languages_zero_to_four &&
                !core::IsFiveLanguageCode(core::CurrentLanguage))
              core::CurrentLanguage = core::kLanguageEnglish;
          },
  });

  // The picture is loaded into a local and moved over only on success, so a missing file leaves
  // image_ null; OnTimer then draws nothing and startup goes on.
  image_ = gfx::Image();
  if (edition_.bitmap != nullptr) {
    gfx::Image loaded;
    if (loaded.Load(platform::fs::HostPath(edition_.bitmap(core::CurrentLanguage)))) image_ = std::move(loaded);
  }
  // Startup hangs on this timer: without it the dialog would stay open with nothing shown and
  // nothing loaded.
  SetTimer(kSplashTimerId, kSplashTimerMs);
  return true;
}

void CSprush::OnPaint() {
  // Nothing shows until the timer has drawn the picture.
}

void CSprush::OnTimer(std::uintptr_t) {
  // The load runs once: a timer message while it runs (its message boxes let messages through)
  // does nothing.
  if (started_) return;
  // Set before the timer is killed and the load begins: killing a timer does not take back a
  // message already in the queue, and the flag turns such a one away.
  started_ = true;
  KillTimer(kSplashTimerId);
  if (!edition_.bitmap_by_edition || core::CurrentEdition().splash_drawn_while_loading) {
    std::unique_ptr<ui::ClientDC> dc = surface_.GetDC();
    if (dc && !image_.IsNull()) dc->BitBlt(0, 0, image_.Width(), image_.Height(), image_, 0, 0, gfx::SRCCOPY);
  }
  RunStartup();
  OnOK();
}

void CSprush::RunStartup() {
  core::FillEmptyTermCaptions();
  core::ResetLowAmountSubstitutes();
  // Selects work 0, output 0 and no history step (-1) before the loads, so that a selection made
  // by one of them is not undone.
  core::CurrentWork = 0;
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;

  // The standard window's stages, with what these editions do around them.
  calc::StartupLoads loads = loads_;
  // The wrapper holds the original function by value, so it calls that and not itself. The
  // clearing comes first, as it could otherwise wipe what the wrapped load has filled. An empty
  // function counts as failed: the && answers false without calling it.
  loads.work_data = [work = loads_.work_data](std::stop_token stop) {
    core::LoadUserIlluminants();
    core::ClearTargetData(0);
    core::ClearTargetData(1);
    core::ClearOutputData(0);
    core::ClearOutputData(1);
    core::ClearHistoryData(0);
    core::ClearHistoryData(1);
    core::ClearConvertRuleBuffers(0);
    return work && work(stop);
  };
  // The name setting is changed before the wrapped load runs, so the load already sees it: 0 under
  // Japanese, 1 otherwise.
  loads.primary_data = [this, primary = loads_.primary_data](std::stop_token stop) {
    if (edition_.colorant_name_choice) core::SettingsBlock.MaterialNameSetting = kMaterialNameSetting.Current();
    return primary && primary(stop);
  };
  loads.gamut = [gamut = loads_.gamut](std::stop_token stop) {
    const bool built = gamut && gamut(stop);
    // Set even when the gamut load failed or was empty, so a 1 means this stage is over, not that
    // it succeeded. The release order lets a thread that reads the 1 with acquire also see what
    // was written before it.
    core::BaseDataReady.store(1, std::memory_order_release);
    core::ReferenceCorrectionSwitch.store(0, std::memory_order_release);
    return built;
  };
  loads.database_index = [this, index = loads_.database_index](std::stop_token stop) {
    // The index is built with DBViewSet at 2 unless the edition leaves it untouched. Afterwards
    // kTwoThenZero puts it to 0, also after a failed build, while kTwo lets the 2 stand.
    if (edition_.view_set != SplashEdition::ViewSet::kUntouched) core::DBViewSet = 2;
    const bool built = index && index(stop);
    if (edition_.view_set == SplashEdition::ViewSet::kTwoThenZero) core::DBViewSet = 0;
    return built;
  };
  calc::RunStartupLoads(std::stop_token{}, loads);

  core::AccessDbMasterFile(core::kDbMasterRead);
  switch (edition_.after_master) {
    case SplashEdition::AfterMaster::kDisplayTextsAndReferences:
      // The text takes bytes 65 to 124 of an entry; one whose first byte is 0 is empty and
      // skipped.
      if (kShortMasterTexts.Current())
        for (auto& entry : core::DbMasterTable)
          if (entry[65] != 0) ShortenMasterDisplayText(std::span<std::uint8_t, 60>(entry + 65, 60));
      BuildReferenceColourList(core::DataFolder + "\\Measure\\" + std::string(edition_.reference_colours) + "\\" +
                               std::string(edition_.reference_colours) + ".mdat");
      break;
    case SplashEdition::AfterMaster::kMasterData:
      database::BuildDbMasterData();
      break;
    case SplashEdition::AfterMaster::kNothing:
      break;
  }
  OnOK();
}

const ui::MessageMap* CSprush::GetMessageMap() const {
  using M = ui::MessageMapOf<CSprush>;
  static const ui::MessageMap map(Dialog::GetThisMessageMap(),
                                  {M::Timer(&CSprush::OnTimer), M::Paint(&CSprush::OnPaint)});
  return &map;
}

// Keeps the first and third fields of a text whose fields end at a colon or a zero byte:
// "AB:CD:EF:GH" becomes "AB:EF". The second separator is kept, because the count rises before the
// test, and joins the two parts; the third ends the loop. "AB" followed by zeros stays "AB".
void ShortenMasterDisplayText(std::span<std::uint8_t, 60> text) {
  std::uint8_t result[60] = {};
  int kept = 0, separators = 0;
  for (std::uint8_t c : text) {
    if (c == ':' || c == 0) ++separators;
    if (separators == 3) break;
    if (separators == 0 || separators == 2) result[kept++] = c;
  }
  // All 60 bytes are written back, so the unused tail is zero and nothing of the longer text stays
  // behind.
  std::copy(std::begin(result), std::end(result), text.begin());
}

// Fills the list sorted by name, with number as the record's index in the file, so a sorted entry
// still leads back to its record. Clearing first makes an empty or uncountable file give an empty
// list, not the previous one.
void BuildReferenceColourList(std::string_view path) {
  std::fill(std::begin(core::ReferenceColourList), std::end(core::ReferenceColourList), core::ReferenceColourEntry{});
  const std::int32_t records = core::AccessMdFile(path, core::kMdCount, 0);
  if (records <= 0) return;
  // The list holds 3,000: later records of a longer file are left out.
  const int count = std::min<std::int32_t>(records, core::kReferenceColourEntries);
  int read = 0;
  for (; read < count; ++read) {
    // A record that cannot be read ends the list there, rather than repeating the last one.
    if (core::AccessMdFile(path, core::kMdRead, read) != 0) break;
    // The shared buffer is overwritten by the next read, so the name is taken out at once. The
    // whole field is copied and may lack a terminator, hence the bounded compare in the sort.
    std::memcpy(core::ReferenceColourList[read].name, core::MeasureDataSetRecordBuffer, core::kReferenceColourNameSize);
    core::ReferenceColourList[read].number = read;
  }
  // Only the entries read are sorted; the cleared ones behind them have empty names and would
  // otherwise come to the front.
  SortReferenceColours(read);
}

// DoModal comes back once the dialog has closed, which OnTimer does after RunStartup, so on that
// path the startup loads have been run before the caller goes on. The same holds for the two
// functions below.
int RunEightLanguageSplash() {
  CRdmSprush dialog;
  return dialog.DoModal();
}

int RunFiveLanguageSplash() {
  COsdSprush dialog;
  return dialog.DoModal();
}

int RunWeighingSplash() {
  CWpxSprush dialog;
  return dialog.DoModal();
}

}  // namespace gui::splash
