#pragma once
// The rules both option dialogs share over core::OptionDraft: loading, the typed cost and
// address values, the update paint type, and the one commit of OK.

#include <map>
#include <optional>
#include <string>
#include <utility>

namespace gui::conditions {

// Every field OK commits, from the current values and the settings block.
void LoadOptionDraft();

// An address octet typed into field `index` (0..3): the leading number, taken when it lies in
// 0..255; otherwise "Input IP ivalidate Numver" is said and false answered (the octet keeps
// its pending value).
bool TakeAddressOctet(int index, const std::string& text);

// The cost per kilogram typed for the picked colorant of `category`, rounded through "%9.2f"
// (what `shown` gets) and stored at once in the cost table.
float TakeColorantCost(int category, const std::string& text, std::string* shown);

// The last component of a drive path.
std::string FolderLastName(const std::string& folder);

// "2K", "BASE" or "HYDRO" when the data folder's last component is exactly one of them.
std::string FindUpdatePaintType(const std::string& data_folder);

// "Sp Language": the language file the instrument's language sender gets in `edition` for
// `language`; empty for an edition or a language without one.
std::string InstrumentLanguageFile(int edition, int language);
// Starts the sender with that file and does not wait for it; false when there is no file or
// the sender cannot be started.
bool SendInstrumentLanguageFile(int edition, int language);

// The data folder each paint system of an edition selects (installation data); none for an
// edition or paint system without one, as in an empty table.
class PaintFolders {
 public:
  void Set(int edition, int paint_system, std::string folder) { folders_[{edition, paint_system}] = std::move(folder); }
  std::optional<std::string> Of(int edition, int paint_system) const {
    const auto it = folders_.find({edition, paint_system});
    if (it == folders_.end()) return std::nullopt;
    return it->second;
  }

 private:
  std::map<std::pair<int, int>, std::string> folders_;
};

// The installation's paint-system folders of `edition`, paint system k being entry k.
PaintFolders InstallationPaintFolders(int edition);

// OK of the option dialogs for `edition`: the start-up copy (language, paint system, indicator,
// and the chosen paint system's folders; the costs in editions 5, 8, 10 and 13), then the
// data-folder copy (instrument, ports, scale, decimals, address, Wi-Fi) with the instrument's
// geometry reloaded. An instrument left as "Unknown Need Setting" (-1) has no geometry to
// load: the measuring conditions stay as they are.
void CommitOptionDraft(int edition, const PaintFolders& folders = {});

}  // namespace gui::conditions
