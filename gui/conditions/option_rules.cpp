/*
 * Moves option values between the running program's settings and a shared draft, so that a dialog
 * can be cancelled without touching the current instrument, language or ports. LoadOptionDraft
 * fills the draft, the Take functions check typed text as it arrives, and CommitOptionDraft copies
 * the draft back and writes both settings copies. Costs are the exception, going straight into the
 * cost table. The draft is one global record, so loading it again discards pending choices.
 */
#include "gui/conditions/option_rules.h"

#include <cstring>
#include <filesystem>

#include "core/data/records/cost_files.h"
#include "core/data/records/settings_file.h"
#include "core/data/settings_block.h"
#include "core/data/state/option_draft.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/edition_profile.h"
#include "gui/conditions/option_editions.h"
#include "instruments/instrument_models.h"
#include "platform/fs/fs.h"
#include "platform/process/process.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace gui::conditions {

namespace {

core::OptionDraftRecord& Draft() { return core::OptionDraft; }

// strncpy adds no terminator when the text fills the count, hence the explicit one in the last
// byte. A path over 255 characters is cut, and a shorter one has the rest of the buffer zeroed,
// leaving nothing of an older path.
void CopyFolder(char (&to)[256], const std::string& from) {
  std::strncpy(to, from.c_str(), sizeof to - 1);
  to[sizeof to - 1] = '\0';
}

}  // namespace

void LoadOptionDraft() {
  auto& d = Draft();
  const core::SettingsRecord& b = core::SettingsBlock;
  // Resetting the whole record first clears members not set below, so no pending value from an
  // earlier dialog survives.
  d = core::OptionDraftRecord{};
  for (int i = 0; i < 4; ++i) d.addressOctets[i] = b.InstrumentIpAddress[i];
  d.wifiOn = b.InstrumentLinkSetting;
  d.instrumentModel = core::CurrentInstrumentModel;
  d.scaleModel = core::CurrentScaleModel;
  d.language = core::CurrentLanguage;
  d.paintSystem = core::CurrentPaintSystem;
  d.indicatorStyle = core::CurrentIndicator;
  d.instrumentPort = b.InstrumentPortSetting;
  d.scalePort = b.ScalePortSetting;
  d.decimals = core::CurrentWeightDecimals;
}

bool TakeAddressOctet(int index, const std::string& text) {
  if (index < 0 || index > 3) return false;
  const int value = platform::text::LeadingInt(text);
  // Both ends are inclusive: 0 and 255 are taken, 256 is refused before the narrowing cast below.
  if (value < 0 || value > 255) {
    platform::prompt::MessageBox("Input IP ivalidate Numver", "", platform::prompt::MB_OK);
    return false;
  }
  Draft().addressOctets[index] = static_cast<std::int16_t>(value);
  return true;
}

float TakeColorantCost(int category, const std::string& text, std::string* shown) {
  // Text that does not parse counts as 0, so it stores a cost of 0.00 and does not keep the old
  // one.
  const float typed = static_cast<float>(platform::text::ParseNumber(text).value_or(0.0));
  const std::string formatted = platform::text::Format("%9.2f", typed);
  if (shown) *shown = formatted;
  // Reading the formatted text back makes the stored cost equal to the displayed one: 3.456
  // becomes "     3.46" and is stored as 3.46.
  const auto cost = static_cast<float>(platform::text::LeadingDouble(formatted));
  if (category >= 0 && category < core::kColorantCategories) {
    const int pick = Draft().costPick[category];
    // Without a valid category and a pick in 0..99 nothing is stored, yet the rounded cost is
    // still returned and shown.
    if (pick >= 0 && pick < 100) core::ColorantCost[category][pick] = cost;
  }
  return cost;
}

std::string FolderLastName(const std::string& folder) {
  const std::size_t slash = folder.rfind('\\');
  // "C:\DATA\2K" gives "2K", a path without a backslash is returned whole, and one that ends in a
  // backslash gives an empty name.
  return slash == std::string::npos ? folder : folder.substr(slash + 1);
}

std::string FindUpdatePaintType(const std::string& data_folder) {
  const std::string last = FolderLastName(data_folder);
  for (const char* type : {"2K", "BASE", "HYDRO"})
    if (last == type) return type;
  return {};
}

std::string InstrumentLanguageFile(int edition, int language) {
  const OptionEditionPolicy* policy = OptionEditionOf(edition);
  if (policy == nullptr) return {};
  // The fixed file wins over the per-language list, so editions 5, 8 and 10 ignore the language.
  // Edition 13 has neither and falls through to the empty name.
  if (policy->any_language_file != nullptr) return policy->any_language_file;
  for (const OptionEntry& e : policy->language_files)
    if (e.value == language) return e.caption;
  return {};
}

bool SendInstrumentLanguageFile(int edition, int language) {
  const std::string file = InstrumentLanguageFile(edition, language);
  // Checked first so that the sender is not started without a file name. A true result below means
  // only that the process started, not that the instrument received the file.
  if (file.empty()) return false;
  const std::filesystem::path sender = platform::fs::HostPath("C:\\Corvane\\TL_OSD\\SendLanguage_BykMulti");
  return platform::process::Process::Start(sender, {file}).has_value();
}

PaintFolders InstallationPaintFolders(int edition) {
  PaintFolders folders;
  const auto list = core::ProfileFor(edition).paint_system_folders;
  // The position in the profile's list becomes the paint system number, so its order must match
  // the entries of the dialog's paint list.
  for (std::size_t k = 0; k < list.size(); ++k) folders.Set(edition, static_cast<int>(k), std::string(list[k]));
  return folders;
}

void CommitOptionDraft(int edition, const PaintFolders& folders) {
  const auto& d = Draft();
  core::SettingsRecord& b = core::SettingsBlock;
  if (const OptionEditionPolicy* policy = OptionEditionOf(edition)) {
    // Each settings copy is read, changed and written in turn through the same block. The read
    // comes before the assignments so that fields the dialog does not edit keep their filed
    // values; placed after them, it could undo the new ones.
    core::AccessSettingsFile(core::kSettingsReadSystem);
    core::CurrentPaintSystem = static_cast<std::int16_t>(d.paintSystem);
    b.PaintSystemSetting = static_cast<std::int16_t>(d.paintSystem);
    core::CurrentIndicator = d.indicatorStyle;
    b.IndicatorSetting = static_cast<std::int16_t>(d.indicatorStyle);
    core::CurrentLanguage = d.language;
    b.LanguageSetting = static_cast<std::int16_t>(d.language);
    // The new folder takes effect when the main window starts again. The start-up copy is the
    // installation's one and every main window's start reads its folder, so another edition
    // started afterwards on the same installation opens on this paint line's folder too.
    if (const std::optional<std::string> folder = folders.Of(edition, d.paintSystem)) {
      // Both folder settings get the same path. A paint system without a folder leaves both as
      // they were read.
      CopyFolder(b.DataFolderSetting, *folder);
      CopyFolder(b.PrimaryDataFolderSetting, *folder);
    }
    if (policy->saves_costs) core::AccessCostData(core::kCostWrite);
    core::AccessSettingsFile(core::kSettingsWriteSystem);
  }
  // The start-up copy has to be written before this point, since the block is now reused for the
  // data-folder copy. This part also runs for an edition without a row.
  core::AccessSettingsFile(core::kSettingsReadData);
  core::CurrentInstrumentModel = d.instrumentModel;
  b.InstrumentModelSetting = static_cast<std::int16_t>(d.instrumentModel);
  for (int i = 0; i < 4; ++i) b.InstrumentIpAddress[i] = d.addressOctets[i];
  b.InstrumentLinkSetting = d.wifiOn;
  // The call takes no model argument, so the current model has to be assigned before it.
  if (d.instrumentModel >= 0) instruments::LoadInstrumentGeometry();
  b.InstrumentPortSetting = d.instrumentPort;
  core::CurrentScaleModel = d.scaleModel;
  b.ScaleModelSetting = static_cast<std::int16_t>(d.scaleModel);
  b.ScalePortSetting = d.scalePort;
  core::CurrentWeightDecimals = d.decimals;
  b.WeightDecimalsSetting = static_cast<std::int16_t>(d.decimals);
  core::AccessSettingsFile(core::kSettingsWriteData);
}

}  // namespace gui::conditions
