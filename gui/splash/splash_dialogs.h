#pragma once
// The splash dialogs of the weighing-workflow, eight-language and five-language editions. Their
// main window runs one modally before it reads any data: while it opens it chooses the paint
// system's data folder and reads the settings, and 200 ms later it shows its picture, loads the
// whole data model on the user-interface thread and closes. Enter or Esc before then closes it
// without loading anything.
//
// The three are one dialog with per-edition constant data (SplashEdition); the classes the
// editions construct only choose theirs.

#include <cstdint>
#include <span>
#include <string_view>
#include <utility>

#include "calc/startup_loader.h"
#include "platform/gfx/image.h"
#include "platform/ui/dialog.h"

namespace gui::splash {

inline constexpr int kSplashSurfaceId = 2219;
inline constexpr std::uintptr_t kSplashTimerId = 1;
inline constexpr unsigned kSplashTimerMs = 200;

struct SplashEdition {
  const platform::ui::DialogTemplate* dialog_template = nullptr;
  // The paint systems: folders on drive C:, entry 0 the fallback; the edition profile's
  // list instead when `folders_by_edition`.
  std::span<const std::string_view> folders;
  bool folders_by_edition = false;
  // How many entries of the list are compared with the settings' data folder (0: the stored
  // index is taken as it is, and an edition without a list keeps DataFolder).
  int compared_entries = 0;
  bool fallback_writes_data_folder_setting = false;
  bool fallback_writes_primary_setting = false;
  bool write_system_settings = false;  // the paint-system choice goes back to the first drive
  bool weighing_words = false;         // correction mix and weight decimals live from the data copy
  enum class ImageVariation {
    kFromSettings,
    kByInstrument,
    kAlwaysThree
  } image_variation = ImageVariation::kFromSettings;
  bool languages_zero_to_four = false;  // any other language runs in English (the file keeps it)
  std::string_view (*bitmap)(int language) = nullptr;
  bool bitmap_by_edition = false;     // drawn only where the edition profile says so
  bool colorant_name_choice = false;  // the second colorant names outside Japanese
  enum class ViewSet { kTwoThenZero, kTwo, kUntouched } view_set = ViewSet::kUntouched;
  enum class AfterMaster { kDisplayTextsAndReferences, kNothing, kMasterData } after_master = AfterMaster::kNothing;
  std::string_view reference_colours = {};  // short name of the reference colour folder and file
};

const SplashEdition& WpxSplashEdition();
const SplashEdition& RdmSplashEdition();
const SplashEdition& OsdSplashEdition();

class CSprush : public platform::ui::Dialog {
 public:
  // `loads`: the data model's loaders, the standard window's start-up stages.
  explicit CSprush(const SplashEdition& edition, calc::StartupLoads loads = calc::SystemStartupLoads());

  void DoDataExchange(platform::ui::DataExchange& dx) override;
  bool OnInitDialog() override;
  void OnTimer(std::uintptr_t id);
  void OnPaint();
  // The data-model load; ends the dialog with OK.
  void RunStartup();

  const platform::gfx::Image& Bitmap() const { return image_; }
  const platform::ui::MessageMap* GetMessageMap() const override;

 private:
  void ChooseDataFolder();
  void TakeImageVariation();

  const SplashEdition& edition_;
  calc::StartupLoads loads_;
  platform::gfx::Image image_;
  platform::ui::Static surface_;
  bool started_ = false;
};

class CWpxSprush : public CSprush {
 public:
  explicit CWpxSprush(calc::StartupLoads loads = calc::SystemStartupLoads())
      : CSprush(WpxSplashEdition(), std::move(loads)) {}
};
class CRdmSprush : public CSprush {
 public:
  explicit CRdmSprush(calc::StartupLoads loads = calc::SystemStartupLoads())
      : CSprush(RdmSplashEdition(), std::move(loads)) {}
};
class COsdSprush : public CSprush {
 public:
  explicit COsdSprush(calc::StartupLoads loads = calc::SystemStartupLoads())
      : CSprush(OsdSplashEdition(), std::move(loads)) {}
};

// The master display text (60 characters) outside Japanese: of "A:B:C" only "A:C" is kept; a
// text without a colon stays as it is.
void ShortenMasterDisplayText(std::span<std::uint8_t, 60> text);

// Fills core::ReferenceColourList from the measure-data file `path` and sorts it by name; at
// most the list's 3,000 entries are read.
void BuildReferenceColourList(std::string_view path);

}  // namespace gui::splash
