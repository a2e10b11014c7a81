/*
 * Hashes and checks passwords with Argon2id and seals texts with a key kept in the user's
 * configuration folder, using libsodium for both. A sealed text is "s1:" followed by the base64 of
 * nonce, authentication tag and ciphertext. Seal() creates the key file on first use; Unseal()
 * only reads it, because a new key could not open an older text. Failures come back as nullopt or
 * false without a reason.
 */
#include "platform/secret/secret.h"

#include <fcntl.h>
#include <pwd.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <system_error>
#include <vector>

namespace platform::secret {

namespace {

constexpr std::string_view kSealPrefix = "s1:";
using Key = std::array<unsigned char, crypto_secretbox_KEYBYTES>;

std::atomic<HashCost> g_cost{HashCost::kInteractive};

// Initialises libsodium once, on first use. sodium_init() returns 1 when it was already done,
// hence the test for >= 0.
bool Ready() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}

std::filesystem::path ConfigFolder() {
  // A relative XDG_CONFIG_HOME is ignored, as the result would depend on the working directory.
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg && xdg[0] == '/')
    return std::filesystem::path(xdg) / "orbanth";
  const char* home = std::getenv("HOME");
  if (!home || !*home) {
    if (const passwd* pw = getpwuid(geteuid())) home = pw->pw_dir;
  }
  return std::filesystem::path(home ? home : "/") / ".config" / "orbanth";
}

// Reads an existing key; refuses a key that is not the user's own private file.
std::optional<Key> ReadKey(const std::filesystem::path& path, bool& missing) {
  missing = false;
  // A symbolic link fails here with an error other than ENOENT, so it is not reported as missing
  // and no key is created in its place.
  const int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0) {
    missing = errno == ENOENT;
    return std::nullopt;
  }
  struct stat st {};
  Key key{};
  // Checked on the open descriptor, so the file tested is the file read. Mode 0600 passes; 0640
  // leaves 040 under the mask and is refused.
  bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0 &&
            st.st_size == static_cast<off_t>(key.size());
  if (ok) ok = ::read(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size());
  ::close(fd);
  if (!ok) {
    sodium_memzero(key.data(), key.size());
    return std::nullopt;
  }
  return key;
}

std::optional<Key> CreateKey(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  ::chmod(path.parent_path().c_str(), 0700);
  // O_EXCL lets just one process create the file; the loser fails here and UserKey() reads the
  // winner's key.
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return std::nullopt;
  Key key{};
  crypto_secretbox_keygen(key.data());
  // Synced before the key is used, so no text is sealed with a key that a crash could lose.
  const bool ok = ::write(fd, key.data(), key.size()) == static_cast<ssize_t>(key.size()) && ::fsync(fd) == 0;
  ::close(fd);
  // A partial file would fail the size check in ReadKey() yet not count as missing, blocking the
  // creation of a new key.
  if (!ok) {
    ::unlink(path.c_str());
    sodium_memzero(key.data(), key.size());
    return std::nullopt;
  }
  return key;
}

std::optional<Key> UserKey(bool create) {
  const auto path = UserKeyPath();
  bool missing = false;
  if (auto key = ReadKey(path, missing)) return key;
  // A key that exists but was refused is not replaced, since texts sealed with it could then no
  // longer be opened.
  if (!missing || !create) return std::nullopt;
  if (auto key = CreateKey(path)) return key;
  return ReadKey(path, missing);  // another process created it first
}

}  // namespace

void SetHashCost(HashCost cost) { g_cost = cost; }

std::optional<std::string> HashPassword(std::string_view password) {
  if (!Ready()) return std::nullopt;
  const bool fast = g_cost == HashCost::kFast;
  const unsigned long long ops = fast ? crypto_pwhash_OPSLIMIT_MIN : crypto_pwhash_OPSLIMIT_INTERACTIVE;
  const std::size_t mem = fast ? crypto_pwhash_MEMLIMIT_MIN : crypto_pwhash_MEMLIMIT_INTERACTIVE;
  char out[crypto_pwhash_STRBYTES] = {};
  if (crypto_pwhash_str(out, password.data(), password.size(), ops, mem) != 0) return std::nullopt;
  return std::string(out);
}

namespace {

// True when the cost stored in an "$argon2id$v=19$m=<KiB>,t=<passes>,p=<lanes>$..." hash is
// at most what the program itself asks of a new hash: a stored file must not be able to
// make a check take minutes or exhaust the memory.
bool CostWithinOurs(std::string_view hash) {
  const std::string_view prefix = "$argon2id$v=19$";
  if (hash.substr(0, prefix.size()) != prefix) return false;
  unsigned long long m = 0, t = 0, p = 0;
  int used = 0;
  const std::string params(hash.substr(prefix.size(), 64));
  // sscanf does not count %n, so a full match is 3; used stays 0 when the "$" after p is missing.
  if (std::sscanf(params.c_str(), "m=%llu,t=%llu,p=%llu$%n", &m, &t, &p, &used) != 3 || used == 0) return false;
  // m is in KiB and the library's limit in bytes: 64 MiB allows m=65536 and refuses 65537.
  const bool within =
      m <= crypto_pwhash_MEMLIMIT_INTERACTIVE / 1024 && t <= crypto_pwhash_OPSLIMIT_INTERACTIVE && p == 1;
  if (!within)
    std::fprintf(stderr,
                 "orbanth: a stored password hash asks for more work (m=%llu, t=%llu, p=%llu) than the "
                 "program's own; it is refused\n",
                 m, t, p);
  return within;
}

}  // namespace

bool VerifyPassword(std::string_view stored, std::string_view password) {
  // crypto_pwhash_STRBYTES includes the closing zero, so a stored hash must be shorter.
  if (!Ready() || stored.empty() || stored.size() >= crypto_pwhash_STRBYTES) return false;
  if (!CostWithinOurs(stored)) return false;
  const std::string hash(stored);
  return crypto_pwhash_str_verify(hash.c_str(), password.data(), password.size()) == 0;
}

std::filesystem::path UserKeyPath() { return ConfigFolder() / "secret.key"; }

std::optional<std::string> Seal(std::string_view plain) {
  if (!Ready()) return std::nullopt;
  auto key = UserKey(true);
  if (!key) return std::nullopt;
  // Five bytes of text need 24 + 16 + 5 = 45 bytes, which become 60 base64 characters.
  std::vector<unsigned char> box(crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES + plain.size());
  // A fresh nonce for each call; repeating one under the same key would expose how two texts
  // relate.
  randombytes_buf(box.data(), crypto_secretbox_NONCEBYTES);
  crypto_secretbox_easy(box.data() + crypto_secretbox_NONCEBYTES, reinterpret_cast<const unsigned char*>(plain.data()),
                        plain.size(), box.data(), key->data());
  sodium_memzero(key->data(), key->size());
  std::string text(sodium_base64_encoded_len(box.size(), sodium_base64_VARIANT_ORIGINAL), '\0');
  sodium_bin2base64(text.data(), text.size(), box.data(), box.size(), sodium_base64_VARIANT_ORIGINAL);
  // The encoded length includes the closing zero, which is cut off here.
  text.resize(text.find('\0'));
  return std::string(kSealPrefix) + text;
}

std::optional<std::string> Unseal(std::string_view sealed) {
  if (!Ready() || sealed.substr(0, kSealPrefix.size()) != kSealPrefix) return std::nullopt;
  const std::string_view b64 = sealed.substr(kSealPrefix.size());
  if (b64.empty()) return std::nullopt;
  std::vector<unsigned char> box(b64.size());
  std::size_t len = 0;
  // With no end pointer given, trailing characters make the decoding fail. The length check keeps
  // the subtractions below from wrapping; exactly 40 bytes is a sealed empty text.
  if (sodium_base642bin(box.data(), box.size(), b64.data(), b64.size(), nullptr, &len, nullptr,
                        sodium_base64_VARIANT_ORIGINAL) != 0 ||
      len < crypto_secretbox_NONCEBYTES + crypto_secretbox_MACBYTES)
    return std::nullopt;
  auto key = UserKey(false);
  if (!key) return std::nullopt;
  std::string plain(len - crypto_secretbox_NONCEBYTES - crypto_secretbox_MACBYTES, '\0');
  const int rc = crypto_secretbox_open_easy(reinterpret_cast<unsigned char*>(plain.data()),
                                            box.data() + crypto_secretbox_NONCEBYTES, len - crypto_secretbox_NONCEBYTES,
                                            box.data(), key->data());
  // Wiped before the result is looked at, so both outcomes clear the key.
  sodium_memzero(key->data(), key->size());
  if (rc != 0) return std::nullopt;
  return plain;
}

}  // namespace platform::secret
