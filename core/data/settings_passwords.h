#pragma once
// The configuration and upload passwords of the settings block, never stored in clear.
//
// The configuration password is kept as a salted one-way hash and only ever checked; the
// upload password, which the updater must be handed, is sealed under the user's own key
// (platform::secret). Neither result fits its 32-byte field, so the field holds a short
// reference (a leading '*' kept when the configuration password begins with one, so the
// prompt rules read the field as before) and the protected value is kept in a side file
// beside each copy of the settings ("OCdata.dat.sec").
//
// A plain password found in an older file is accepted as it stands and replaced by its
// protected form at the next write of the settings.

#include <optional>
#include <string>
#include <string_view>

namespace core {

// Whether a configuration password is set, and whether it begins with "*" (the main
// windows then ask for it before the configuration dialog opens).
bool ConfigurationPasswordSet();
bool ConfigurationPasswordStarred();
// The typed text against the whole password, a leading "*" included. False when no
// password is set, so an empty entry never opens a lock.
bool CheckConfigurationPassword(std::string_view typed);
// Stores the protected form in the in-memory block (write the settings afterwards, as
// for every setting); an empty text removes the password. False when it cannot be hashed.
bool SetConfigurationPassword(std::string_view password);

// The upload password to hand to the updater: "" when none is set, nullopt when it cannot
// be recovered (for example the side file or the user's key is missing).
std::optional<std::string> UploadPasswordText();
bool SetUploadPassword(std::string_view password);

namespace settings_secrets {
// Used by AccessSettingsFile around each transfer of a copy.
void LoadBeside(const std::string& settings_path);
// Replaces plain passwords of the in-memory block by their protected forms.
void ProtectPlainFields();
// Before the block is written: the side file holds the old and the current entries, so a
// failed block write loses nothing. After a successful write: only the current ones.
bool WriteBeside(const std::string& settings_path, bool block_written);
}  // namespace settings_secrets

}  // namespace core
