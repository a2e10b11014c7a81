/*
 * Writes and checks the signed manifest that accompanies a cabinet. Signing hashes the cabinet,
 * prints the manifest and signs those exact bytes. Verifying goes the other way: it parses the
 * text, checks the signature against the caller's keys, compares the fields with what is expected
 * and hashes the cabinet last. Both directions meet in ManifestText, so a change to its lines or
 * their order makes earlier signature files fail to parse.
 */
#include "updater/signing.h"

#include <sodium.h>

#include <fstream>
#include <iterator>

#include "updater/helpers.h"

namespace updater {

namespace stdfs = std::filesystem;

namespace {

constexpr char kFormatLine[] = "orbanth-cabinet-manifest 1";

// Release keys. The matching secret seeds never enter the repository; they stay with the
// release signer (see tools/cabinet_signer).
constexpr char kReleaseKeyHex[] = "29ed2940996d797e8f54788592f1c4da74c8d88ba7748c155f67a23fb599e0f8";
constexpr char kRotationKeyHex[] = "e71589b601f8b4898ad50ad1fe366fbf844535c290871d37ebd89becaae06487";

// sodium_init returns 0 the first time, 1 when already done and -1 on failure, hence the >= 0. The
// static runs it once and remembers a failure too.
bool Init() {
  static const bool ok = sodium_init() >= 0;
  return ok;
}

}  // namespace

// Byte 0x2f gives 2 from the shift and 15 from the mask, so "2f". The digits must stay lower case,
// since hashes are compared as text.
std::string ToHex(const unsigned char* data, std::size_t size) {
  static const char digits[] = "0123456789abcdef";
  std::string out;
  out.reserve(size * 2);
  for (std::size_t i = 0; i < size; ++i) {
    out += digits[data[i] >> 4];
    out += digits[data[i] & 15];
  }
  return out;
}

// The length check comes first, so exactly size bytes are read into out. A bad digit halfway
// leaves the earlier bytes written, so out means nothing after false. "1F" gives 1 * 16 + 15 = 31.
bool FromHex(std::string_view hex, unsigned char* out, std::size_t size) {
  if (hex.size() != size * 2) return false;
  const auto nibble = [](char c) -> int {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  };
  for (std::size_t i = 0; i < size; ++i) {
    const int hi = nibble(hex[2 * i]), lo = nibble(hex[2 * i + 1]);
    if (hi < 0 || lo < 0) return false;
    out[i] = static_cast<unsigned char>(hi * 16 + lo);
  }
  return true;
}

std::vector<PublicKey> ReleaseKeys() {
  std::vector<PublicKey> keys;
  for (const char* hex : {kReleaseKeyHex, kRotationKeyHex}) {
    PublicKey key;
    if (FromHex(hex, key.data(), key.size())) keys.push_back(key);
  }
  return keys;
}

bool KeyPairFromSeed(std::string_view seed_hex, PublicKey& public_key, SecretKey& secret_key) {
  unsigned char seed[crypto_sign_SEEDBYTES];
  if (!Init() || !FromHex(seed_hex, seed, sizeof seed)) return false;
  const bool ok = crypto_sign_seed_keypair(public_key.data(), secret_key.data(), seed) == 0;
  // A compiler may drop a plain memset of a buffer that is not read again; sodium_memzero is made
  // to stay.
  sodium_memzero(seed, sizeof seed);
  return ok;
}

// Nothing is escaped here, so a line break inside a field would print as an extra manifest line.
// SignCabinet keeps them out before calling.
std::string ManifestText(const Manifest& m) {
  return std::string(kFormatLine) + "\nserver=" + m.server_code + "\nname=" + m.cabinet_name +
         "\nversion=" + m.version + "\nsize=" + std::to_string(m.size) + "\nblake2b=" + m.blake2b + "\n";
}

// Fills in size and hash only; the server code, name and version stay empty for the caller. An
// empty file is valid and gives size 0.
std::optional<Manifest> HashCabinet(const stdfs::path& cabinet) {
  if (!Init()) return std::nullopt;
  std::ifstream in(cabinet, std::ios::binary);
  if (!in) return std::nullopt;
  crypto_generichash_state state;
  unsigned char hash[crypto_generichash_BYTES_MAX];
  crypto_generichash_init(&state, nullptr, 0, sizeof hash);
  std::vector<char> block(std::size_t{1} << 16);
  Manifest m;
  while (in) {
    in.read(block.data(), static_cast<std::streamsize>(block.size()));
    // The last block is usually short and sets the fail state, so gcount, not the stream state,
    // tells how much to hash: 70000 bytes come as 65536 and then 4464.
    const auto n = static_cast<std::size_t>(in.gcount());
    if (n == 0) break;
    crypto_generichash_update(&state, reinterpret_cast<const unsigned char*>(block.data()), n);
    m.size += n;
  }
  // A read error ends the loop just as the end of the file does; without this test the hash of a
  // partial read would pass for the whole file.
  if (in.bad()) return std::nullopt;
  crypto_generichash_final(&state, hash, sizeof hash);
  m.blake2b = ToHex(hash, sizeof hash);
  return m;
}

std::optional<std::string> SignCabinet(const stdfs::path& cabinet, std::string_view server_code,
                                       std::string_view version, const SecretKey& key) {
  const std::string name = cabinet.filename().string();
  // A line break in the code or name would add a line of its own to the manifest. filename() has
  // already removed any "/" folders, so only the backslash is left to refuse.
  if (!IsVersion(version) || server_code.empty() || server_code.find_first_of("\r\n=") != std::string_view::npos ||
      name.find_first_of("\r\n\\") != std::string::npos)
    return std::nullopt;
  auto m = HashCabinet(cabinet);
  if (!m) return std::nullopt;
  m->server_code = server_code;
  m->cabinet_name = name;
  m->version = version;
  const std::string text = ManifestText(*m);
  unsigned char signature[crypto_sign_BYTES];
  crypto_sign_detached(signature, nullptr, reinterpret_cast<const unsigned char*>(text.data()), text.size(),
                       key.data());
  // The signature line is added after signing and is not covered by it. Its 64 bytes print as 128
  // hex digits.
  return text + "signature=" + ToHex(signature, sizeof signature) + "\n";
}

namespace {

// The manifest fields of a signature file, its signed text and its signature.
bool ParseSignatureFile(const std::string& content, Manifest& m, std::string& signed_text, unsigned char* signature) {
  const std::string marker = "signature=";
  // The line feed found here ends the last signed line, so the signed text keeps it (at + 1) and
  // the signature starts after the marker.
  const auto at = content.rfind("\n" + marker);
  if (at == std::string::npos) return false;
  signed_text = content.substr(0, at + 1);
  std::string sig = content.substr(at + 1 + marker.size());
  while (!sig.empty() && (sig.back() == '\n' || sig.back() == '\r')) sig.pop_back();
  if (!FromHex(sig, signature, crypto_sign_BYTES)) return false;

  const auto lines = SplitString(signed_text, '\n');
  // Six lines, each ended by a line feed, split into seven pieces, the last one empty.
  if (lines.size() != 7 || lines[0] != kFormatLine || !lines[6].empty()) return false;
  const auto field = [&](int i, std::string_view key, std::string& out) {
    if (lines[i].substr(0, key.size() + 1) != std::string(key) + "=") return false;
    out = lines[i].substr(key.size() + 1);
    return true;
  };
  std::string size;
  if (!field(1, "server", m.server_code) || !field(2, "name", m.cabinet_name) || !field(3, "version", m.version) ||
      !field(4, "size", size) || !field(5, "blake2b", m.blake2b))
    return false;
  // The largest 19-digit number, 9999999999999999999, still fits 64 bits, so stoull cannot throw.
  // A size such as "007" passes here but prints back as "7" and fails the comparison below.
  if (size.empty() || size.size() > 19 || size.find_first_not_of("0123456789") != std::string::npos) return false;
  m.size = std::stoull(size);
  // The signed bytes must be exactly what these fields print, so nothing unsigned rides along.
  return ManifestText(m) == signed_text;
}

}  // namespace

// The first check that fails sets the message and ends the work. The manifest is filled in once
// the signature holds, so a result with ok false may still carry one.
VerifyResult VerifyCabinet(const stdfs::path& cabinet, const stdfs::path& signature, const Expectation& expected,
                           const std::vector<PublicKey>& keys) {
  VerifyResult r;
  const std::string name = cabinet.filename().string();
  if (!Init()) {
    r.message = "the signature library cannot start";
    return r;
  }
  std::ifstream in(signature, std::ios::binary);
  if (!in) {
    r.message = name + " has no signature file " + signature.filename().string();
    return r;
  }
  std::string content(std::istreambuf_iterator<char>(in), {});
  // An oversized file is emptied, so the parser finds no signature line and it is reported as
  // malformed.
  if (content.size() > 4096) content.clear();
  Manifest m;
  std::string signed_text;
  unsigned char sig[crypto_sign_BYTES];
  if (!ParseSignatureFile(content, m, signed_text, sig)) {
    r.message = "the signature file of " + name + " is malformed";
    return r;
  }
  // One matching key is enough, and an empty key list accepts nothing.
  bool trusted = false;
  for (const auto& key : keys)
    if (crypto_sign_verify_detached(sig, reinterpret_cast<const unsigned char*>(signed_text.data()), signed_text.size(),
                                    key.data()) == 0)
      trusted = true;
  if (!trusted) {
    r.message = "the signature of " + name + " is not from a trusted publisher";
    return r;
  }
  r.manifest = m;
  if (m.server_code != expected.server_code) {
    r.message = name + " is signed for server " + m.server_code + ", not " + expected.server_code;
    return r;
  }
  if (m.cabinet_name != expected.cabinet_name) {
    r.message = name + " is signed as " + m.cabinet_name + ", not " + expected.cabinet_name;
    return r;
  }
  if (!IsVersion(m.version) || (!expected.version.empty() && m.version != expected.version)) {
    r.message = name + " is signed as version " + m.version + ", not " + expected.version;
    return r;
  }
  // Versions compare as text, which matches number order while both have 12 digits: "202501011200"
  // is below "202502010000". An equal version passes, so the installed one can be applied again.
  if (!expected.minimum_version.empty() && m.version < expected.minimum_version) {
    r.message = name + " is signed as version " + m.version + ", older than the installed " + expected.minimum_version;
    return r;
  }
  // The cabinet is read last, so a large file is not hashed when its signature or fields are
  // already refused.
  const auto actual = HashCabinet(cabinet);
  if (!actual) {
    r.message = "cannot read " + name;
    return r;
  }
  if (actual->size != m.size || actual->blake2b != m.blake2b) {
    r.message = name + " does not match its signature (size or hash differs)";
    return r;
  }
  r.ok = true;
  return r;
}

}  // namespace updater
