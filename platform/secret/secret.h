#pragma once
// Passwords and secrets that must never be stored in clear.
//
// A password that is only ever checked is kept as a salted one-way hash (Argon2id, in the
// self-describing "$argon2id$..." text form). A secret that must be handed on later is
// sealed with authenticated encryption under a key of the user's own: 32 random bytes in
// "secret.key" under $XDG_CONFIG_HOME/orbanth (else ~/.config/orbanth), created on first
// use with mode 0600 in a 0700 folder. A key file that others may read, or that another
// user owns, is refused rather than used.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace platform::secret {

// Work factor of new hashes. Interactive is the default; tests choose Fast. Checking a
// hash always uses the cost stored in it.
enum class HashCost { kInteractive, kFast };
void SetHashCost(HashCost cost);

// The salted hash of a password as printable text (at most 127 characters); nullopt when
// the hash cannot be computed (out of memory).
std::optional<std::string> HashPassword(std::string_view password);
// True when `password` is the one hashed into `stored`; false for anything malformed.
bool VerifyPassword(std::string_view stored, std::string_view password);

// The user's key file (whether or not it exists yet).
std::filesystem::path UserKeyPath();

// Seals `plain` under the user's key (created when missing): printable text holding a
// fresh nonce and the authenticated ciphertext. nullopt when no usable key is at hand.
std::optional<std::string> Seal(std::string_view plain);
// The plain text of a sealed text; nullopt when the key is missing or different, or the
// text was altered.
std::optional<std::string> Unseal(std::string_view sealed);

}  // namespace platform::secret
