#pragma once
// Everything the program does differently by edition, one constant profile per EditionCode.
// Code asks the profile (CurrentEdition().basic_hit_load) instead of comparing edition
// numbers, so that what an edition is stays in this one table.

#include <cstdint>
#include <span>
#include <string_view>

namespace core {

// The window start-up runs modally for the edition; the process ends when it closes.
enum class EditionWindow : std::uint8_t {
  kNone,             // start-up runs no window (the edition's own window is opened elsewhere)
  kTablet,           // the tablet main window
  kStartMenu,        // the start menu, whose painter mode opens the standard main window
  kStandardWindow,   // the standard main window itself
  kCommandFile,      // the command-file main window
  kUnattendedMerge,  // the unattended database-merge window
  kTouchMenu,        // the touch edition's menu window
  kCommandFolder,    // the five-language window driven through the command folder
  kWeighing,         // the weighing edition's main window
  kEightLanguage,    // the eight-language main window (editions 5 and 13)
  kFiveLanguage,     // the five-language painted main window
};

// What the start menu's painter-mode button does.
enum class PainterMode : std::uint8_t {
  kHiddenOnly,      // the menu hides and comes back; no window opens
  kOff,             // the button does nothing at all
  kTabletWindow,    // the tablet main window
  kStandardWindow,  // the standard main window
};

// The splash dialog that the edition's main window runs before it reads any data.
enum class EditionSplash : std::uint8_t { kNone, kWeighing, kEightLanguage, kFiveLanguage };

// The colorant substitution the solid-colour worker applies to each final formula.
enum class SubstitutionRule : std::uint8_t {
  kNone,
  kTouch,        // high and low substitutes of absorption and flop control, below 1.0 %
  kLowLimits,    // low substitutes below each colorant's own limit
  kCommandFile,  // low substitutes of the absorption colorants below 1.0 %
};

// What the detail pop-up of a scatter view or palette offers.
enum class DetailPopupFace : std::uint8_t {
  kStandard,
  // Outside the tablet main window (TabletSubMode 0) the data buttons are hidden and Select OK
  // only picks the item as the current output.
  kOutputPickOutsideTablet,
  kNoDataButtons,  // CG Output, Shader, Data Export and Data Edit are hidden
};

// The eight-language main window's two layouts.
enum class EightLanguageLayout : std::uint8_t { kNone, kStandard, kPlant };

struct Rgb {
  std::uint8_t r = 0, g = 0, b = 0;
  friend constexpr bool operator==(Rgb, Rgb) = default;
};

// The colours in which the tablet editions' owner-drawn dialogs paint their background and
// buttons.
struct OwnerDrawColours {
  Rgb background = {};
  Rgb button_face = {};
  Rgb button_text = {};
};

struct EditionProfile {
  std::int32_t code = 0;
  bool available = false;  // false: a code no edition has
  EditionWindow main_window = EditionWindow::kNone;
  bool unattended = false;                       // prompts are logged and answered, no person watches
  std::span<const std::int32_t> languages = {};  // the LanguageCode values its own texts exist in
  EditionSplash splash = EditionSplash::kNone;
  bool splash_drawn_while_loading = false;  // the splash picture shows while the data loads
  // The paint systems of the installation (folders on drive C:, entry 0 the fallback): the
  // option dialogs name and select them, and a splash that serves several editions reads them
  // here (empty: that splash keeps the data folder the settings name).
  std::span<const std::string_view> paint_system_folders = {};
  PainterMode painter_mode = PainterMode::kHiddenOnly;

  // Instruments and scales report failures by their result codes only, without a message.
  bool silent_instrument_errors = false;

  // The touch edition's rules on shared services.
  bool hit_text_table = false;      // every output write rebuilds the hit display texts
  bool region_search = false;       // with a region selected, the search compares maker names
  bool region_hit_filters = false;  // with a region selected, the hit evaluation drops regions
  bool series_hit_filter = false;   // hits are cut to 200 and checked against the series rules
  bool additive_rules = false;      // the paint line's additive rules rewrite the results
  bool series_rule = false;         // the solid worker drops formulas that break the series sum
  SubstitutionRule substitution_rule = SubstitutionRule::kNone;

  // A chosen database hit loads in its basic form: no question, the target only when the
  // work has none.
  bool basic_hit_load = false;
  bool shader_viewer_variant = false;  // the appearance hand-over starts the viewer variant

  EightLanguageLayout eight_language_layout = EightLanguageLayout::kNone;
  bool private_database_searches = true;  // the database window's private and joined searches
  int last_reading_number = 20;           // the compact measurement's highest reading number
  // The weighing edition's guided weighing: its correction multiple has no limit, the cup of
  // an APPEND correction trial is weighed like any other, and the colour check stays black.
  bool weighing_workflow = false;

  // The tablet editions: their dialogs are owner-drawn in `dialog_colours` and show the
  // tablet pictures; any other edition keeps the system colours.
  bool tablet_dialogs = false;
  OwnerDrawColours dialog_colours = {};
  bool database_picture_face = false;     // the database dialogs are a picture with command areas
  bool database_dialog_searches = true;   // the database dialogs' search commands act
  bool user_database_captions = false;    // the user-database dialog translates its captions
  bool difference_view_captions = false;  // the colour-difference view translates three captions
  bool user_database_convert = false;     // "Convert" and "Save in DB" follow EditionVariant
  DetailPopupFace detail_popup = DetailPopupFace::kStandard;
};

namespace edition_detail {

inline constexpr std::int32_t kFiveLanguages[] = {0, 1, 2, 3, 4};
inline constexpr std::int32_t kEightLanguages[] = {0, 4, 5, 6, 7, 8, 9, 10};
inline constexpr std::int32_t kTouchLanguages[] = {0, 5, 12};
inline constexpr std::int32_t kEnglishJapanese[] = {0, 5};
inline constexpr std::int32_t kTabletDialogLanguages[] = {0, 5, 9};
inline constexpr std::int32_t kEnglish[] = {0};
inline constexpr std::int32_t kJapanese[] = {5};

inline constexpr std::string_view kFiveLanguageFolders[] = {"C:\\OSD_Solvent", "C:\\OSD_Water", "C:\\OSD_Industrial",
                                                            "C:\\OSD_Plastic"};
inline constexpr std::string_view kWeighingFolders[] = {"C:\\WPX_Solvent", "C:\\WPX_Water", "C:\\WPX_Industrial",
                                                        "C:\\WPX_Plastic", "C:\\WPX_Fleet", "C:\\WPX_Refinish"};
// The paint lines of the eight-language window's combo, in its rows: Quenlo, VELBAR, TEST; and
// the plant's 1K, 2K, TEMP, PX318. The first folder's name is also the updater's paint type.
inline constexpr std::string_view kEightLanguageFolders[] = {"C:\\TL_RDM", "C:\\TL_VELBAR", "C:\\TL_TORNEC"};
inline constexpr std::string_view kPlantFolders[] = {"C:\\TL_PX3317", "C:\\TL_2K_SOLID", "C:\\TL_TEMP", "C:\\TL_PX318"};

inline constexpr OwnerDrawColours kGreyTablet{{105, 105, 105}, {240, 240, 240}, {0, 0, 0}};
inline constexpr OwnerDrawColours kBlueTablet{{233, 239, 244}, {77, 124, 168}, {255, 255, 255}};

}  // namespace edition_detail

// A code that names no edition: nothing of any edition applies, and start-up has no window.
inline constexpr EditionProfile kUnknownEdition{};

inline constexpr EditionProfile kEditionProfiles[] = {
    // No delivered edition starts on it; code 0 opens the standard main window directly, as
    // the start menu's painter mode does, for a colourist at the desktop.
    {.code = 0,
     .available = true,
     .main_window = EditionWindow::kStandardWindow,
     .languages = edition_detail::kEnglish},
    {.code = 1, .available = true, .painter_mode = PainterMode::kOff},
    {.code = 2,
     .available = true,
     .main_window = EditionWindow::kFiveLanguage,
     .languages = edition_detail::kFiveLanguages,
     .splash = EditionSplash::kFiveLanguage,
     .splash_drawn_while_loading = true,
     .paint_system_folders = edition_detail::kFiveLanguageFolders},
    {.code = 3,
     .available = true,
     .main_window = EditionWindow::kTouchMenu,
     .languages = edition_detail::kTouchLanguages,
     .hit_text_table = true,
     .region_search = true,
     .region_hit_filters = true,
     .series_hit_filter = true,
     .additive_rules = true,
     .series_rule = true,
     .substitution_rule = SubstitutionRule::kTouch},
    {.code = 5,
     .available = true,
     .main_window = EditionWindow::kEightLanguage,
     .languages = edition_detail::kEightLanguages,
     .splash = EditionSplash::kEightLanguage,
     .paint_system_folders = edition_detail::kEightLanguageFolders,
     .basic_hit_load = true,
     .eight_language_layout = EightLanguageLayout::kStandard,
     .last_reading_number = 10},
    // The five-language edition beside Dunmark, driven by another program through its
    // command folder.
    {.code = 7,
     .available = true,
     .main_window = EditionWindow::kCommandFolder,
     .languages = edition_detail::kFiveLanguages},
    {.code = 8,
     .available = true,
     .main_window = EditionWindow::kTablet,
     .languages = edition_detail::kTabletDialogLanguages,
     .painter_mode = PainterMode::kTabletWindow,
     .shader_viewer_variant = true,
     .tablet_dialogs = true,
     .dialog_colours = edition_detail::kGreyTablet,
     .database_dialog_searches = false,
     .user_database_captions = true,
     .difference_view_captions = true,
     .detail_popup = DetailPopupFace::kOutputPickOutsideTablet},
    {.code = 9,
     .available = true,
     .main_window = EditionWindow::kStartMenu,
     .languages = edition_detail::kEnglish,
     .painter_mode = PainterMode::kStandardWindow},
    {.code = 10,
     .available = true,
     .languages = edition_detail::kTabletDialogLanguages,
     .tablet_dialogs = true,
     .dialog_colours = edition_detail::kBlueTablet,
     .user_database_convert = true,
     .detail_popup = DetailPopupFace::kNoDataButtons},
    {.code = 12,
     .available = true,
     .main_window = EditionWindow::kWeighing,
     .languages = edition_detail::kEnglishJapanese,
     .splash = EditionSplash::kWeighing,
     .paint_system_folders = edition_detail::kWeighingFolders,
     .substitution_rule = SubstitutionRule::kLowLimits,
     .shader_viewer_variant = true,
     .weighing_workflow = true,
     .database_picture_face = true},
    {.code = 13,
     .available = true,
     .main_window = EditionWindow::kEightLanguage,
     .languages = edition_detail::kEightLanguages,
     .splash = EditionSplash::kEightLanguage,
     .paint_system_folders = edition_detail::kPlantFolders,
     .eight_language_layout = EightLanguageLayout::kPlant,
     .private_database_searches = false},
    {.code = 16, .available = true, .silent_instrument_errors = true},
    {.code = 17,
     .available = true,
     .main_window = EditionWindow::kCommandFile,
     .unattended = true,
     .languages = edition_detail::kJapanese,
     .substitution_rule = SubstitutionRule::kCommandFile},
    {.code = 18, .available = true, .main_window = EditionWindow::kUnattendedMerge, .unattended = true},
};

constexpr const EditionProfile& ProfileFor(std::int32_t code) {
  for (const EditionProfile& profile : kEditionProfiles)
    if (profile.code == code) return profile;
  return kUnknownEdition;
}

// The profile of the running edition (EditionCode).
const EditionProfile& CurrentEdition();

}  // namespace core
