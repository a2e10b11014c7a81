/*
 * Turns an INI file and a server code into what an update run needs: a server URL with its login,
 * and the main program to stop and restart. The loaders keep no state and read the path they are
 * handed; SettingsPath only works out the usual one. StoreCredentials writes the User and Password
 * keys that LoadEndpoint reads back, sealing on the way in and unsealing on the way out.
 * LoadMainProgram asks MainProgramName first, so a bad code or suffix is refused before any
 * setting is read.
 */
#include "updater/settings.h"

#include <cstdlib>

#include "platform/fs/fs.h"
#include "platform/ini/ini.h"
#include "platform/process/process.h"
#include "platform/secret/secret.h"

namespace updater {

namespace stdfs = std::filesystem;

// A variable that is set but empty counts as unset. With XDG_CONFIG_HOME="" and HOME=/home/u the
// result is /home/u/.config/orbanth/kvrupdate.ini. The override is a complete file path; nothing
// is appended to it.
stdfs::path SettingsPath() {
  if (const char* env = std::getenv("ORBANTH_UPDATER_SETTINGS"); env != nullptr && *env != '\0') return env;
  stdfs::path base;
  if (const char* xdg = std::getenv("XDG_CONFIG_HOME"); xdg != nullptr && *xdg != '\0')
    base = xdg;
  else if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0')
    base = stdfs::path(home) / ".config";
  else
    base = "/tmp";
  return base / "orbanth" / "kvrupdate.ini";
}

std::optional<Endpoint> LoadEndpoint(const stdfs::path& settings, const std::string& code, std::string& error) {
  const std::string host = platform::ini::ReadString(settings, code, "Host", "");
  // The host goes into the URL unescaped: a "/" would begin the path early and an "@" would turn
  // the text before it into a login. A ":" is let through, because a port may follow the name.
  if (host.empty() || host.find_first_of("/@ ") != std::string::npos) {
    error = "no usable update server host for " + code + " in " + settings.string();
    return std::nullopt;
  }
  const std::string scheme = platform::ini::ReadString(settings, code, "Scheme", "");
  const bool ftp = code == "RDM" || code == "STD";
  const std::string plain = ftp ? "ftp" : "http";
  const std::string secure = ftp ? "ftps" : "https";
  // The comparison is exact, so "HTTPS" is refused, and so is "https" for RDM or STD, which take
  // ftp or ftps.
  if (!scheme.empty() && scheme != plain && scheme != secure) {
    error = "scheme " + scheme + " is not usable for " + code;
    return std::nullopt;
  }
  Endpoint e;
  e.url = (scheme.empty() ? plain : scheme) + "://" + host;
  // A host that names its own port keeps it (a test server, a relay).
  const bool has_port = host.find(':') != std::string::npos;
  if (code == "FQN")
    e.url += "/webfqn/";
  else if (code == "WQB")
    e.url += std::string(has_port ? "" : ":8080") + "/tavrin/";
  else if (code == "RDM")
    e.url += std::string(has_port ? "" : ":2121") + "/";
  else
    e.url += "/";
  e.ftp_active = code == "STD";

  const std::string user = platform::ini::ReadString(settings, code, "User", "");
  const std::string sealed = platform::ini::ReadString(settings, code, "Password", "");
  if (!user.empty() || !sealed.empty()) {
    platform::net::Credentials c;
    c.user = user;
    if (!sealed.empty()) {
      // A password that cannot be unsealed fails the whole endpoint instead of going on with an
      // empty one.
      auto password = platform::secret::Unseal(sealed);
      if (!password) {
        error = "the stored password of " + code + " cannot be unsealed";
        return std::nullopt;
      }
      c.password = *password;
    }
    e.credentials = c;
  }
  return e;
}

bool StoreCredentials(const stdfs::path& settings, const std::string& code, const std::string& user,
                      const std::string& password) {
  // Sealing comes before any write, so a failure here leaves the stored login as it was.
  const auto sealed = platform::secret::Seal(password);
  if (!sealed) return false;
  std::error_code ec;
  stdfs::create_directories(settings.parent_path(), ec);
  return platform::ini::WriteString(settings, code, "User", user) &&
         platform::ini::WriteString(settings, code, "Password", *sealed);
}

// Only STD looks at the suffix: "A1" gives TL_STD_A1.exe, while "", "a/b" and ".." give nullopt.
// The explicit length 3 keeps the NUL byte in the set of refused characters.
std::optional<std::string> MainProgramName(const std::string& code, const std::string& suffix) {
  if (code == "FQN" || code == "WQB") return "C:\\Corvane\\TL_HRW\\TL_HRW1.exe";
  if (code == "RDM") return "C:\\Corvane\\TL_RDM\\TL_RDM2.exe";
  if (code != "STD") return std::nullopt;
  // The suffix comes from the command line: it may name a file, never another folder.
  if (suffix.empty() || suffix.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos ||
      suffix.find("..") != std::string::npos)
    return std::nullopt;
  return "C:\\Corvane\\TL_STD\\TL_STD_" + suffix + ".exe";
}

std::optional<MainProgram> LoadMainProgram(const stdfs::path& settings, const std::string& code,
                                           const std::string& suffix, std::string& error) {
  const auto name = MainProgramName(code, suffix);
  if (!name) {
    error = "no main program of " + code + " is named by \"" + suffix + "\"";
    return std::nullopt;
  }
  MainProgram m;
  // The setting serves an installation that keeps its program elsewhere (a package's bin folder).
  const std::string exe = platform::ini::ReadString(settings, "Program", "Executable", "");
  // With an error code, is_regular_file returns false instead of throwing when the path cannot be
  // examined, and the choice falls to the next program.
  std::error_code ec;
  if (!exe.empty()) {
    m.executable = exe;
  } else if (const stdfs::path own = platform::fs::HostPath(*name); stdfs::is_regular_file(own, ec)) {
    m.executable = own;
  } else {
    // The code's program is not installed: the one program beside the updater is what runs on
    // the data. Stopping by a name no program has would stop nothing and replace the data
    // under the running program.
    m.executable = platform::process::CurrentExecutable().parent_path() / "orbanth";
  }
  const std::string lock = platform::ini::ReadString(settings, "Program", "LockFile", "");
  // The executable must be settled first, as the default lock takes its stem: TL_HRW1.exe gives
  // TL_HRW1.lock.
  m.lock_file = lock.empty() ? platform::fs::DriveRoot() / (m.executable.stem().string() + ".lock") : stdfs::path(lock);
  m.quit_timeout_ms = platform::ini::ReadInt(settings, "Program", "QuitTimeoutMs", 60000);
  if (m.quit_timeout_ms < 0) m.quit_timeout_ms = 0;
  m.program_folder = platform::ini::ReadString(settings, "Program", "Folder", "");
  return m;
}

}  // namespace updater
