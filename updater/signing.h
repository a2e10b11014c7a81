#pragma once
// Signed update cabinets. Beside every cabinet lies "<name>.cab.sig": a manifest (server
// code, cabinet name, version, size and BLAKE2b-512 hash of the cabinet) and an Ed25519
// signature over it. The publisher's secret key signs; the updater trusts public keys
// given to it, so a test build can add its own key and a release build never does.

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace updater {

using PublicKey = std::array<unsigned char, 32>;
using SecretKey = std::array<unsigned char, 64>;

struct Manifest {
  std::string server_code;
  std::string cabinet_name;
  std::string version;  // 12 digits
  std::uint64_t size = 0;
  std::string blake2b;  // 128 lower-case hex digits
};

// The signed text: a format line, then one "key=value" line each, LF-terminated.
std::string ManifestText(const Manifest& manifest);
// Size and hash of a file, streamed; nullopt when it cannot be read.
std::optional<Manifest> HashCabinet(const std::filesystem::path& cabinet);

// The release keys built into the updater (the second one is kept for key rotation).
std::vector<PublicKey> ReleaseKeys();

std::string ToHex(const unsigned char* data, std::size_t size);
bool FromHex(std::string_view hex, unsigned char* out, std::size_t size);
// A key pair from a 32-byte seed (the signer's key file holds the seed as hex).
bool KeyPairFromSeed(std::string_view seed_hex, PublicKey& public_key, SecretKey& secret_key);

// The signature file's text for the cabinet; nullopt when the cabinet cannot be read or
// the fields are unusable (a version of other than 12 digits, a name with a separator).
std::optional<std::string> SignCabinet(const std::filesystem::path& cabinet, std::string_view server_code,
                                       std::string_view version, const SecretKey& key);

struct Expectation {
  std::string server_code;
  std::string cabinet_name;
  std::string version;          // the version the cabinet must carry; "" = any
  std::string minimum_version;  // the installed version: an older signed version is refused
};

struct VerifyResult {
  bool ok = false;
  std::string message;  // why it was refused
  Manifest manifest;    // what was signed (when the signature held)
};

// Checks the signature file against the trusted keys, then the manifest against the
// expectation and the cabinet on disk.
VerifyResult VerifyCabinet(const std::filesystem::path& cabinet, const std::filesystem::path& signature,
                           const Expectation& expected, const std::vector<PublicKey>& keys);

}  // namespace updater
