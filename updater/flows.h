#pragma once
// The updater's start-up and its two update flows. Everything a flow touches beyond the
// file system comes in through the context: endpoints, trusted keys, the main program and
// a sleep; prompts go through the installed platform::prompt prompter.

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/data/service_slot.h"
#include "updater/settings.h"
#include "updater/signing.h"

namespace updater {

struct Context {
  std::string server_code;
  std::string command_text;      // the arguments joined by blanks, for the log
  std::filesystem::path target;  // the data folder (host path)
  std::filesystem::path log_path;
  Endpoint endpoint;
  std::vector<PublicKey> keys;
  MainProgram main_program;
  // The edition folder that a cabinet's program folder replaces; empty = the executable's.
  std::filesystem::path program_folder;
  std::filesystem::path temp_parent;  // where private download folders are made
  std::function<void(int)> sleep;

  void Log(const std::string& text) const;
  std::filesystem::path ProgramFolder() const;
};

// 1 when the new version was installed and the main program restarted, else 0.
int UpdateFromHttpServer(Context& context, bool offline, const std::string& paint_type);

// Asks which parts of the FTP flow to update: 100 only the newer ones, 200 all, 2 cancelled.
// The choice dialog belongs to the user interface, so the updater's main installs it in
// UpdateModeChoosers(); the default asks with message boxes.
class UpdateModeChooser {
 public:
  virtual ~UpdateModeChooser() = default;
  virtual int Choose() = 0;
};
core::ServiceSlot<UpdateModeChooser>& UpdateModeChoosers();
std::shared_ptr<UpdateModeChooser> MessageBoxModeChooser();

// 100 "N", 200 "F" (case ignored); otherwise the installed chooser answers.
int ChooseUpdateMode(const std::string& token);

// 1 when at least one part was installed and the main program restarted, else 0.
int UpdateFromFtpServer(Context& context, const std::string& mode_token, const std::string& program_server_folder,
                        const std::string& data_server_folder);

// The updater's file and product version, its own and not the main program's.
inline constexpr const char* kUpdaterVersion = "3.0.0.0";

// What the program takes, for the person at a terminal.
inline constexpr const char* kUsage =
    "usage: kvrupdate <server code> <mode> <paint type or server folder> <folder>\n"
    "       kvrupdate --store-credentials <server code>   (user name and password on standard input)\n"
    "       kvrupdate --help | --version\n";

// Exit codes of the program.
enum RunResult : int { kUpdated = 0, kNotUpdated = 1, kRefused = 2, kAlreadyRunning = 3 };

struct RunConfig {
  std::filesystem::path settings;      // the updater's settings file
  std::filesystem::path updater_lock;  // its own single-instance lock
  std::vector<PublicKey> keys;
  std::function<void(int)> sleep;
};

// $XDG_RUNTIME_DIR/kvrupdate.lock, else kvrupdate-<uid>.lock in the temporary folder.
std::filesystem::path DefaultUpdaterLock();

// The start-up: one instance, exactly four arguments (server code, mode, paint type or
// server folder, target folder) without blanks, an existing target folder, then the flow.
int RunUpdater(const std::vector<std::string>& args, const RunConfig& config);

}  // namespace updater
