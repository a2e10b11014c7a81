#pragma once
// Only in the test build of kvrupdate (never in the installed program): trusts the test
// key, answers prompts from a script and records them, so that a test can run the real
// program end to end. The script ($ORBANTH_UPDATER_PROMPT_SCRIPT) holds one answer a line:
// "answer <number>" for a message box, "file <path>" or "file" (cancel) for a file pick.
// The texts of all boxes go to $ORBANTH_UPDATER_PROMPT_RECORD, one a line, "\n" escaped.

#include <fstream>
#include <memory>
#include <string>

#include "platform/prompt/prompt.h"
#include "updater/flows.h"

namespace updater::testbuild {

// The public key of the test seed 0x01 0x02 ... 0x20, which the tests sign with.
inline constexpr char kTestSeedHex[] = "0102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f20";

inline std::shared_ptr<platform::prompt::ScriptedPrompter> Install(RunConfig& config) {
  PublicKey pk;
  SecretKey sk;
  if (KeyPairFromSeed(kTestSeedHex, pk, sk)) config.keys.push_back(pk);
  auto prompter = std::make_shared<platform::prompt::ScriptedPrompter>();
  if (const char* path = std::getenv("ORBANTH_UPDATER_PROMPT_SCRIPT"); path != nullptr) {
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
      if (line.rfind("answer ", 0) == 0)
        prompter->QueueAnswer(std::stoi(line.substr(7)));
      else if (line == "file")
        prompter->QueueFile(std::nullopt);
      else if (line.rfind("file ", 0) == 0)
        prompter->QueueFile(line.substr(5));
    }
  }
  platform::prompt::InstallPrompter(prompter);
  return prompter;
}

inline void Finish(const std::shared_ptr<platform::prompt::ScriptedPrompter>& prompter) {
  const char* path = std::getenv("ORBANTH_UPDATER_PROMPT_RECORD");
  if (path == nullptr) return;
  std::ofstream out(path, std::ios::app);
  for (std::string text : prompter->Texts()) {
    for (std::size_t at; (at = text.find('\n')) != std::string::npos;) text.replace(at, 1, "\\n");
    out << text << "\n";
  }
}

}  // namespace updater::testbuild
