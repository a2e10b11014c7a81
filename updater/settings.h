#pragma once
// The updater's own settings: the endpoint of each server code and the main program it
// stops and restarts. An INI file; passwords are sealed (platform::secret) and never
// appear in clear, on a command line or in the log.
//
//   [FQN]  Host=updates.example.com  Scheme=https  User=...  Password=<sealed>
//   [Program]  Executable=/opt/orbanth/bin/orbanth  Folder=...  LockFile=...  QuitTimeoutMs=60000

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/net/net.h"

namespace updater {

// $ORBANTH_UPDATER_SETTINGS, else kvrupdate.ini in $XDG_CONFIG_HOME/orbanth (~/.config).
std::filesystem::path SettingsPath();

struct Endpoint {
  std::string url;  // the server URL of the code, ending with '/'
  std::optional<platform::net::Credentials> credentials;
  bool ftp_active = false;
};

// The server URL of FQN ("<scheme>://<host>/webfqn/"), WQB (":8080/tavrin/"), RDM
// (":2121/", passive) or STD (port 21, active). The scheme is http or ftp unless the
// settings name the TLS one. nullopt with a reason when the code has no host or its
// password cannot be unsealed.
std::optional<Endpoint> LoadEndpoint(const std::filesystem::path& settings, const std::string& server_code,
                                     std::string& error);

// Seals the password and stores user and password for the code.
bool StoreCredentials(const std::filesystem::path& settings, const std::string& server_code, const std::string& user,
                      const std::string& password);

struct MainProgram {
  std::filesystem::path executable;  // the installed program; restarted after the update
  std::filesystem::path lock_file;   // its single-instance lock; the holder is the program to stop
  int quit_timeout_ms = 60000;       // how long a quit request may take before forcing is offered
  // The edition folder that a program cabinet replaces; empty = the executable's folder.
  std::filesystem::path program_folder;
};

// The program a server code stops and restarts: "C:\Corvane\TL_HRW\TL_HRW1.exe" (FQN, WQB),
// "C:\Corvane\TL_RDM\TL_RDM2.exe" (RDM), "C:\Corvane\TL_STD\TL_STD_<suffix>.exe" (STD, the
// suffix the third argument). nullopt for another code and for a suffix with a separator or "..".
std::optional<std::string> MainProgramName(const std::string& server_code, const std::string& suffix);

// Executable: the setting, else the code's program (MainProgramName) where it is installed,
// else "orbanth" beside the running updater. Lock file: the setting, else "<name>.lock" in the
// drive root, as the main program takes it. nullopt with a reason when the code names no program.
std::optional<MainProgram> LoadMainProgram(const std::filesystem::path& settings, const std::string& server_code,
                                           const std::string& suffix, std::string& error);

}  // namespace updater
