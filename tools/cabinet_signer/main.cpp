// cabinet_signer: makes update cabinets and their signature files.
//
//   cabinet_signer keygen <seed file>        a new key: the secret seed (mode 0600) into the
//                                            file, the public key (hex) on standard output
//   cabinet_signer public <seed file>        the public key of a seed file
//   cabinet_signer pack <cabinet> <folder>   packs every file below the folder
//   cabinet_signer sign <seed file> <server code> <version> <cabinet>
//                                            writes <cabinet>.sig
//
// The release seed lives only on the signing machine, never in the repository.

#include <fcntl.h>
#include <sodium.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "platform/cab/cab.h"
#include "platform/process/program_info.h"
#include "updater/signing.h"

namespace {

constexpr const char* kUsage =
    "usage: cabinet_signer keygen <seed file>\n"
    "       cabinet_signer public <seed file>\n"
    "       cabinet_signer pack <cabinet> <folder>\n"
    "       cabinet_signer sign <seed file> <server code> <version> <cabinet>\n";

int Usage() {
  std::fputs(kUsage, stderr);
  return 2;
}

bool ReadSeed(const std::string& file, updater::PublicKey& pk, updater::SecretKey& sk) {
  std::ifstream in(file);
  std::string hex;
  in >> hex;
  if (!updater::KeyPairFromSeed(hex, pk, sk)) {
    std::fprintf(stderr, "cabinet_signer: %s holds no usable seed\n", file.c_str());
    return false;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (const auto answered = platform::process::AnswerHelpOrVersion(argc, argv, "cabinet_signer", kUsage)) {
    return *answered;
  }
  const std::vector<std::string> a(argv + 1, argv + argc);
  if (a.empty()) return Usage();
  if (sodium_init() < 0) return 1;
  if (a[0] == "keygen" && a.size() == 2) {
    unsigned char seed[crypto_sign_SEEDBYTES];
    randombytes_buf(seed, sizeof seed);
    const std::string hex = updater::ToHex(seed, sizeof seed) + "\n";
    sodium_memzero(seed, sizeof seed);
    const int fd = ::open(a[1].c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 || ::write(fd, hex.data(), hex.size()) != static_cast<ssize_t>(hex.size()) || ::close(fd) != 0) {
      std::fprintf(stderr, "cabinet_signer: cannot create %s (it must not exist yet)\n", a[1].c_str());
      return 1;
    }
    updater::PublicKey pk;
    updater::SecretKey sk;
    if (!ReadSeed(a[1], pk, sk)) return 1;
    std::printf("%s\n", updater::ToHex(pk.data(), pk.size()).c_str());
    return 0;
  }
  if (a[0] == "public" && a.size() == 2) {
    updater::PublicKey pk;
    updater::SecretKey sk;
    if (!ReadSeed(a[1], pk, sk)) return 1;
    std::printf("%s\n", updater::ToHex(pk.data(), pk.size()).c_str());
    return 0;
  }
  if (a[0] == "pack" && a.size() == 3) {
    std::vector<platform::cab::FileToPack> files;
    auto r = platform::cab::FilesUnder(a[2], files);
    if (r.ok) r = platform::cab::Create(a[1], files);
    if (!r.ok) std::fprintf(stderr, "cabinet_signer: %s\n", r.message.c_str());
    return r.ok ? 0 : 1;
  }
  if (a[0] == "sign" && a.size() == 5) {
    updater::PublicKey pk;
    updater::SecretKey sk;
    if (!ReadSeed(a[1], pk, sk)) return 1;
    const auto text = updater::SignCabinet(a[4], a[2], a[3], sk);
    sodium_memzero(sk.data(), sk.size());
    if (!text) {
      std::fprintf(stderr, "cabinet_signer: cannot sign %s (readable cabinet, 12-digit version?)\n", a[4].c_str());
      return 1;
    }
    std::ofstream out(a[4] + ".sig", std::ios::binary | std::ios::trunc);
    out << *text;
    return out.good() ? 0 : 1;
  }
  return Usage();
}
