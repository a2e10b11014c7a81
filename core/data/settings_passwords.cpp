/*
 * Keeps the two passwords of SettingsBlock as short references in their fields, with the protected
 * values in a map that is loaded from and saved to a side file. LoadBeside fills the map after a
 * copy is found, and the check and recovery functions look the parsed token up in it. For a write
 * the order is ProtectPlainFields, WriteBeside with false, the block itself, then WriteBeside with
 * true. The setters change memory only.
 */
#include "core/data/settings_passwords.h"

#include <cstring>
#include <map>
#include <random>
#include <set>
#include <sstream>

#include "core/data/settings_block.h"
#include "platform/fs/fs.h"
#include "platform/secret/secret.h"
#include "platform/text/text.h"

namespace core {

namespace {

// A reference is an optional '*', this marker, the kind and 16 token characters: 18 or 19 bytes,
// which fits the 32-byte fields with their terminator.
constexpr char kMarker = '\x1B';
constexpr char kHashKind = 'H';
constexpr char kSealKind = 'S';
constexpr std::size_t kTokenLength = 16;
// Compared as a whole line: after a change here, existing side files read as if they had no
// entries.
constexpr std::string_view kSideHeader = "orbanth-settings-secrets 1";

// Protected values by reference, gathered from every copy read and every password set.
std::map<std::string, std::string>& Secrets() {
  // Entries are added or replaced but not removed while the program runs, so a reference from
  // either settings copy still resolves after the password has changed. The map has no lock of its
  // own.
  static std::map<std::string, std::string> secrets;
  return secrets;
}

// kind and token are filled only for a reference, plain only for a text stored as it stands; set
// covers both.
struct StoredForm {
  bool set = false;
  bool star = false;
  bool is_protected = false;
  char kind = 0;
  std::string token;
  std::string plain;
};

template <std::size_t N>
StoredForm Parse(const char (&field)[N]) {
  StoredForm s;
  std::string text = platform::text::FromField(field);
  s.set = !text.empty();
  std::string_view rest = text;
  // The '*' is split off only when the marker follows it. A plain "*abc" goes to the else branch,
  // which sets star but keeps the '*' in plain, since it belongs to the password.
  if (rest.size() > 1 && rest[0] == '*' && rest[1] == kMarker) {
    s.star = true;
    rest.remove_prefix(1);
  }
  // The exact length is required, so a text that merely begins with the marker counts as plain.
  // The kind is not judged here; the functions that use the value compare it.
  if (rest.size() == 2 + kTokenLength && rest[0] == kMarker) {
    s.is_protected = true;
    s.kind = rest[1];
    s.token = std::string(rest.substr(2));
  } else {
    s.star = !text.empty() && text[0] == '*';
    s.plain = text;
  }
  return s;
}

std::string NewToken() {
  static constexpr char kHex[] = "0123456789abcdef";
  std::random_device random;
  std::string token;
  while (token.size() < kTokenLength) {
    // Each draw supplies eight hex digits, four bits at a time, so two draws make a token.
    unsigned v = random();
    for (int i = 0; i < 8 && token.size() < kTokenLength; ++i, v >>= 4) token.push_back(kHex[v & 15]);
  }
  return token;
}

template <std::size_t N>
void WriteReference(char (&field)[N], bool star, char kind, const std::string& token) {
  std::memset(field, 0, N);  // no byte of an earlier plain text may stay behind
  std::string text;
  if (star) text.push_back('*');
  text.push_back(kMarker);
  text.push_back(kind);
  text += token;
  platform::text::CopyToField(text, field);
}

std::string SidePath(const std::string& settings_path) { return settings_path + ".sec"; }

std::map<std::string, std::string> ReadSide(const std::string& settings_path) {
  std::map<std::string, std::string> entries;
  const auto bytes = platform::fs::ReadWholeFile(SidePath(settings_path));
  // An absent file, an unreadable one and one with another header all give an empty map. Lines
  // must end in a bare newline, because a carriage return would make the header comparison fail.
  if (!bytes) return entries;
  std::istringstream in(std::string(bytes->begin(), bytes->end()));
  std::string line;
  if (!std::getline(in, line) || line != kSideHeader) return entries;
  while (std::getline(in, line)) {
    const auto space = line.find(' ');
    // Lines without their first space right after 16 characters are skipped. The value is the rest
    // of the line, so it may hold spaces but no newline.
    if (space == kTokenLength) entries[line.substr(0, space)] = line.substr(space + 1);
  }
  return entries;
}

std::map<std::string, std::string> CurrentEntries() {
  std::map<std::string, std::string> entries;
  for (const StoredForm& s : {Parse(SettingsBlock.ConfigurationPassword), Parse(SettingsBlock.UploadPassword)}) {
    if (!s.is_protected) continue;
    const auto it = Secrets().find(s.token);
    // A reference whose value was never loaded is left out, so the result has at most two entries.
    if (it != Secrets().end()) entries[s.token] = it->second;
  }
  return entries;
}

bool WriteSide(const std::string& settings_path, const std::map<std::string, std::string>& entries) {
  std::string text(kSideHeader);
  text += '\n';
  for (const auto& [token, value] : entries) text += token + ' ' + value + '\n';
  return platform::fs::WriteFileAtomically(SidePath(settings_path), std::string_view(text));
}

}  // namespace

bool ConfigurationPasswordSet() { return Parse(SettingsBlock.ConfigurationPassword).set; }

bool ConfigurationPasswordStarred() { return Parse(SettingsBlock.ConfigurationPassword).star; }

bool CheckConfigurationPassword(std::string_view typed) {
  const StoredForm s = Parse(SettingsBlock.ConfigurationPassword);
  if (!s.set) return false;
  if (!s.is_protected) return typed == s.plain;
  const auto it = Secrets().find(s.token);
  // The kind is tested so that a sealed value is not handed to the hash check. With the side entry
  // missing, a password is set but no typed text matches it.
  return s.kind == kHashKind && it != Secrets().end() && platform::secret::VerifyPassword(it->second, typed);
}

bool SetConfigurationPassword(std::string_view password) {
  if (password.empty()) {
    std::memset(SettingsBlock.ConfigurationPassword, 0, sizeof SettingsBlock.ConfigurationPassword);
    return true;
  }
  const auto hash = platform::secret::HashPassword(password);
  // Returning before the field is touched keeps the earlier password in force when hashing fails.
  if (!hash) return false;
  // A fresh token for each password leaves the old entry valid for a settings copy that still
  // refers to it.
  const std::string token = NewToken();
  Secrets()[token] = *hash;
  WriteReference(SettingsBlock.ConfigurationPassword, password[0] == '*', kHashKind, token);
  return true;
}

std::optional<std::string> UploadPasswordText() {
  const StoredForm s = Parse(SettingsBlock.UploadPassword);
  if (!s.set) return std::string();
  if (!s.is_protected) return s.plain;
  const auto it = Secrets().find(s.token);
  // A lost value is reported as nullopt, so the caller can tell it from the empty string that
  // means no password.
  if (s.kind != kSealKind || it == Secrets().end()) return std::nullopt;
  return platform::secret::Unseal(it->second);
}

bool SetUploadPassword(std::string_view password) {
  if (password.empty()) {
    std::memset(SettingsBlock.UploadPassword, 0, sizeof SettingsBlock.UploadPassword);
    return true;
  }
  const auto sealed = platform::secret::Seal(password);
  if (!sealed) return false;
  const std::string token = NewToken();
  Secrets()[token] = *sealed;
  WriteReference(SettingsBlock.UploadPassword, false, kSealKind, token);
  return true;
}

namespace settings_secrets {

void LoadBeside(const std::string& settings_path) {
  for (auto& [token, value] : ReadSide(settings_path)) Secrets()[token] = value;
}

void ProtectPlainFields() {
  // When protection is impossible the password is dropped: it is never written in clear.
  const StoredForm config = Parse(SettingsBlock.ConfigurationPassword);
  // Fields already protected are skipped and keep their token. This has to run before WriteBeside,
  // whose entries come from references only.
  if (config.set && !config.is_protected && !SetConfigurationPassword(config.plain)) SetConfigurationPassword("");
  const StoredForm upload = Parse(SettingsBlock.UploadPassword);
  if (upload.set && !upload.is_protected && !SetUploadPassword(upload.plain)) SetUploadPassword("");
}

bool WriteBeside(const std::string& settings_path, bool block_written) {
  const auto current = CurrentEntries();
  const auto existing = ReadSide(settings_path);
  if (!block_written) {
    auto all = existing;
    bool grows = false;
    // second is true only for a token the file does not yet hold, so the file is rewritten only if
    // it gains an entry. Going from token A to B leaves both in it: if the block write fails, the
    // old block still finds A.
    for (const auto& [token, value] : current) grows |= all.insert_or_assign(token, value).second;
    return !grows || WriteSide(settings_path, all);
  }
  if (current == existing) return true;
  // Reached only when the file held entries and the block now refers to none; an already empty
  // state returned above.
  if (current.empty()) return platform::fs::DeleteFile(SidePath(settings_path));
  return WriteSide(settings_path, current);
}

}  // namespace settings_secrets

}  // namespace core
