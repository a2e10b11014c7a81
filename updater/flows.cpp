#include "updater/flows.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <exception>
#include <optional>
#include <thread>

#include "core/data/progress_window.h"
#include "core/data/records/file_utilities.h"
#include "core/data/records/internet_transfer.h"
#include "platform/cab/cab.h"
#include "platform/fs/fs.h"
#include "platform/net/net.h"
#include "platform/process/instance_lock.h"
#include "platform/prompt/prompt.h"
#include "updater/helpers.h"
#include "updater/install.h"
#include "updater/main_program.h"

namespace updater {

namespace stdfs = std::filesystem;
using namespace platform::prompt;

void Context::Log(const std::string& text) const {
  if (!log_path.empty()) core::WriteLogLine(log_path.string(), "%s", text.c_str());
}

stdfs::path Context::ProgramFolder() const {
  return program_folder.empty() ? main_program.executable.parent_path() : program_folder;
}

namespace {

void ErrorBox(const std::string& text) { MessageBox(text, kAppName, MB_OK | MB_ICONERROR); }

// Shown and logged, as every failure of a flow is.
int Fail(const Context& c, const std::string& text) {
  ErrorBox(text);
  c.Log(text);
  return 0;
}

// One progress window of the flow, captioned "UPDATE [step/4] text"; shows nothing when the
// program installed no windows.
class Progress {
 public:
  Progress(int step, const std::string& text)
      : window_(core::OpenProgressWindow(Format(LoadMessageString(16).c_str(), step, 4, text.c_str()))) {}
  ~Progress() {
    if (window_) window_->Close();
  }
  void Set(const std::string& text, int percent) {
    if (window_) window_->SetProgress(text, percent);
  }

 private:
  std::unique_ptr<core::ProgressWindow> window_;
};

platform::net::TransferOptions TransferOptionsOf(const Context& c) {
  platform::net::TransferOptions o;
  o.credentials = c.endpoint.credentials;
  o.ftp_active = c.endpoint.ftp_active;
  // The servers tell the editions apart by the server code.
  o.user_agent = c.server_code;
  // A proxy that wants a login: the person types it, as in the system's internet dialog.
  o.proxy_login = [] { return core::AskProxyLogin(kAppName); };
  return o;
}

bool IsFtpUrl(const std::string& url) {
  return url.size() >= 3 && std::tolower(static_cast<unsigned char>(url[0])) == 'f' &&
         std::tolower(static_cast<unsigned char>(url[1])) == 't' &&
         std::tolower(static_cast<unsigned char>(url[2])) == 'p';
}

// The updater's own text of a failed transfer: what the box shows.
std::string TransferMessage(const platform::net::TransferResult& r, const std::string& url) {
  using platform::net::TransferError;
  const bool ftp = IsFtpUrl(url);
  const int code = r.system_error;
  std::string text;
  switch (r.error) {
    case TransferError::BadUrl:
      return Format("ParseUrl failed %s ", url.c_str());
    case TransferError::Connect:
    case TransferError::Timeout:
    case TransferError::InsecureCredentials:
      text = Format(LoadMessageString(19).c_str(), code);
      break;
    case TransferError::Tls:
    case TransferError::InsecureRedirect:
      text = Format(LoadMessageString(22).c_str(), code);
      break;
    case TransferError::HttpStatus:
      text = ftp ? Format(LoadMessageString(20).c_str(), static_cast<int>(r.response_code))
                 : Format(LoadMessageString(25).c_str(), static_cast<int>(r.response_code));
      break;
    case TransferError::Protocol:
      text = Format(LoadMessageString(ftp ? 20 : 22).c_str(), code);
      break;
    case TransferError::LibraryStart:
      text = Format(LoadMessageString(18).c_str(), code);
      break;
    case TransferError::LocalFile:
      text = Format(LoadMessageString(24).c_str(), code);
      break;
    default:
      text = Format(LoadMessageString(26).c_str(), code);
      break;
  }
  return text;
}

// A failed transfer in a box and in the log. The person gets the updater's own text; the log
// also keeps the library's detail (address, cause), for whoever looks into the failed update.
void ReportTransfer(const Context& c, const platform::net::TransferResult& r, const std::string& url) {
  const std::string text = TransferMessage(r, url);
  ErrorBox(text);
  c.Log(r.error == platform::net::TransferError::BadUrl || r.message.empty() ? text : text + " " + r.message);
}

// The text of an unconnected machine, or nothing when the transfer may start; a server on
// this machine needs no network.
std::optional<std::string> NotConnected(const std::string& url) {
  std::string host;
  std::uint16_t port = 0;
  int scheme = 0;
  std::size_t path_offset = 0;
  if (core::ParseUrl(url, host, port, scheme, path_offset) && platform::net::IsLoopbackHost(host)) return std::nullopt;
  int error = 0;
  if (platform::net::NetworkConnected(error)) return std::nullopt;
  return Format(LoadMessageString(17).c_str(), error);
}

bool FetchOnce(const Context& c, const std::string& url, const stdfs::path& destination) {
  if (const auto text = NotConnected(url)) {
    ErrorBox(*text);
    c.Log(*text);
    return false;
  }
  // The window comes with the first news of the file (its size or its first bytes), when the
  // server has taken the request, and goes before any failure is shown.
  std::optional<Progress> window;
  const std::string caption = Format(LoadMessageString(34).c_str(), destination.filename().c_str());
  auto options = TransferOptionsOf(c);
  int shown = -1;
  // Nothing may unwind through the network library: a failure of the window stops the
  // transfer and is raised again once the library has let go.
  std::exception_ptr raised;
  options.progress = [&](std::uint64_t done, std::uint64_t total) {
    try {
      if (!window && done == 0 && total == 0) return true;
      if (!window) window.emplace(1, caption);
      // Whole percents only: a large cabinet moves many blocks per percent. The full 64-bit
      // size is kept: a cut to 32 bits would give a cabinet over 4 GiB wrong percents.
      if (total <= 1024) return true;
      const int percent = static_cast<int>(done / (total / 100));
      if (percent != shown) {
        shown = percent;
        window->Set(Format(LoadMessageString(23).c_str(), percent, static_cast<int>(done / 1024),
                           static_cast<int>(total / 1024)),
                    percent);
      }
      return true;
    } catch (...) {
      raised = std::current_exception();
      return false;
    }
  };
  auto r = platform::net::Download(url, destination, options);
  if (raised) std::rethrow_exception(raised);
  window.reset();
  // An HTTP answer outside 2xx that came through (a 3xx with nowhere to go) is no file either.
  if (r.ok() && !IsFtpUrl(url) && r.response_code / 100 != 2) r.error = platform::net::TransferError::HttpStatus;
  if (r.ok()) return true;
  if (r.error == platform::net::TransferError::ProxyLoginRefused) {
    c.Log("user refused InternetErrorDlg for Proxy");  // the person answered already: no box
    return false;
  }
  // Shown also when the send after a login fails or a read breaks off mid-transfer: an update
  // that stops without a word leaves the person guessing, and a cut file is no file.
  ReportTransfer(c, r, url);
  return false;
}

// Downloads `url` into `destination` (complete or not at all); shows and logs a failure,
// also one that nobody foresaw, so that the flow ends with a word and not a crash.
bool Fetch(const Context& c, const std::string& url, const stdfs::path& destination) {
  try {
    return FetchOnce(c, url, destination);
  } catch (...) {
    const int code = errno;
    const std::string text = Format(LoadMessageString(26).c_str(), code);
    ErrorBox(text);
    c.Log(text);
    return false;
  }
}

// The cabinet and its signature file, both into the private folder.
bool FetchCabinet(const Context& c, const std::string& url, const stdfs::path& destination) {
  return Fetch(c, url, destination) && Fetch(c, url + ".sig", destination.string() + ".sig");
}

bool AskForce() {
  return MessageBox("The main program did not quit in time.\nForce it to end? Unsaved work may be lost.", kAppName,
                    MB_YESNO | MB_ICONWARNING | MB_DEFBUTTON2) == IDYES;
}

// The extraction's per-file line: the share of the cabinet done before this file.
platform::cab::ExtractProgress ExtractionProgress(Progress& window) {
  return [&window](std::size_t index, std::size_t total, const std::string& name) {
    const int percent = static_cast<int>(index * 100 / total);
    window.Set(Format(LoadMessageString(7).c_str(), percent, name.c_str()), percent);
  };
}

// Extracts `cabinet` under its progress window, which ends at "Finished" and 100 and is closed
// before a failure is shown. The cabinet library needs no decompression context made or
// released and throws nothing: each failure comes back here with its kind, which the box
// names; the log also keeps the library's own detail.
bool ExtractCabinet(const Context& c, const stdfs::path& cabinet, const std::string& name,
                    const stdfs::path& destination) {
  platform::cab::CabResult x;
  {
    Progress window(3, Format(LoadMessageString(10).c_str(), name.c_str()));
    x = platform::cab::Extract(cabinet, destination, ExtractionProgress(window));
    window.Set("Finished", 100);
  }
  if (x.ok) return true;
  const std::string text = Format(LoadMessageString(11).c_str(), FdiErrorName(x.extract_error).c_str());
  ErrorBox(text);
  c.Log(x.message.empty() ? text : text + " " + x.message);
  return false;
}

// A folder that is not there has no backup to make; the move goes on, as it says in the log.
void NoteMissing(const Context& c, const stdfs::path& live) {
  std::error_code ec;
  if (stdfs::symlink_status(live, ec).type() == stdfs::file_type::not_found)
    c.Log(Format("[UPDATE] MoveFileOW failed %s not exist", live.c_str()));
}

std::function<void(int)> SleepOf(const Context& c) {
  if (c.sleep) return c.sleep;
  return [](int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); };
}

// The main program would not quit: said and logged; the flow ends with nothing changed.
int ReportStopFailure(const Context& c, const StopOutcome& stop) {
  const std::string text = Format(LoadMessageString(31).c_str(), c.main_program.executable.filename().c_str());
  ErrorBox(text);
  c.Log(text + " (" + stop.message + ")");
  return 0;
}

// The main program while a flow has it stopped. It comes back once, also when the flow is
// abandoned after the stop: an update that ended anyhow must not leave the colourist without
// the program.
class StoppedProgram {
 public:
  explicit StoppedProgram(const Context& c) : c_(c) {}
  StopOutcome Stop() {
    control_.emplace(c_.main_program, SleepOf(c_), AskForce);
    StopOutcome stop = control_->Stop();
    stopped_ = stop.ok;
    previous_ = stop.stopped;
    return stop;
  }
  // Starts the program again after a stop; a failed start is shown and logged.
  bool Restart() {
    if (!stopped_) return false;
    stopped_ = false;
    std::string error;
    if (control_->Start(previous_, error)) return true;
    Fail(c_, "[UPDATE] the main program " + c_.main_program.executable.string() + " could not be started: " + error);
    return false;
  }

 private:
  const Context& c_;
  std::optional<MainProgramControl> control_;
  std::optional<RunningProgram> previous_;
  bool stopped_ = false;
};

// Top-level names a cabinet may not bring into the data folder: the updater's own files
// and the backups.
bool ReservedTopLevel(const std::string& name) {
  std::string lower;
  for (char ch : name) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
  return lower == "kvrupdate.txt" || lower == "useroperation.log" ||
         (lower.size() > 5 && lower.compare(lower.size() - 5, 5, "_last") == 0) || lower.rfind(".kvrupdate-", 0) == 0;
}

// Whatever a flow raised ends it with string 29 (a file that exists but cannot be read or
// written, or anything nobody foresaw), shown and logged; a stopped program comes back.
int AbandonFlow(const Context& c, StoppedProgram& program, const std::exception_ptr& raised) {
  const int last_error = errno;
  std::string text;
  try {
    std::rethrow_exception(raised);
  } catch (const FileError& e) {
    text = Format(LoadMessageString(29).c_str(), e.error()) + " (" + e.what() + ")";
  } catch (const std::exception& e) {
    text = Format(LoadMessageString(29).c_str(), last_error) + " (" + e.what() + ")";
  } catch (...) {
    text = Format(LoadMessageString(29).c_str(), last_error);
  }
  Fail(c, text);
  program.Restart();
  return 0;
}

// Paint types and server folders go into URLs and local file names: a plain name only.
bool PlainName(const std::string& s) {
  if (s.empty() || s == "." || s == "..") return false;
  for (const char ch : s)
    if (!std::isalnum(static_cast<unsigned char>(ch)) && ch != '_' && ch != '-' && ch != '.') return false;
  return true;
}

}  // namespace

int UpdateFromHttpServer(Context& c, bool offline, const std::string& paint_type) {
  // The version file and the installed version stay with this flow: nothing else in the run
  // reads them, and the FTP flow keeps its own.
  const stdfs::path version_file = c.target / (std::string(kAppName) + ".txt");
  StoppedProgram program(c);
  try {
    const std::string current = ReadVersionLine(version_file);
    if (!IsVersion(current)) {
      ErrorBox(LoadMessageString(3));
      return 0;
    }
    PrivateFolder work(c.temp_parent);
    if (!work.ok()) return Fail(c, "[UPDATE] failed. cannot create a private folder in " + c.temp_parent.string());

    std::string new_version;
    stdfs::path cabinet;
    if (offline) {
      FileRequest request;
      request.default_extension = "cab";
      request.initial_name = "*.cab";
      request.must_exist = true;
      const auto picked = PickFile(request);
      if (!picked) {
        c.Log("[UPDATE] Offline Update failed. user cancelled");
        return 0;
      }
      const stdfs::path chosen = platform::fs::HostPath(*picked);
      const std::string name = chosen.filename().string();
      if (name.rfind(paint_type, 0) != 0)
        return Fail(c, Format("[UPDATE] Offline Update failed. cab file[%s]'s paint type is NOT %s", name.c_str(),
                              paint_type.c_str()));
      // A name too short for its extension has no version, which the version check refuses.
      const std::string rest = name.substr(paint_type.size());
      new_version = rest.size() < 4 ? std::string() : rest.substr(0, rest.size() - 4);
      c.Log(Format("[UPDATE] Offline Target=%s, Cab=%s", c.target.c_str(), chosen.c_str()));
      if (!IsVersion(new_version)) {
        const std::string text = Format(LoadMessageString(4).c_str(), new_version.c_str());
        ErrorBox(text);
        c.Log("[UPDATE] " + text);
        return 0;
      }
      // Checked and extracted from a private copy, which nobody can change meanwhile.
      cabinet = work.path() / name;
      std::error_code ec;
      stdfs::copy_file(chosen, cabinet, ec);
      if (!ec) stdfs::copy_file(chosen.string() + ".sig", cabinet.string() + ".sig", ec);
      if (ec && !stdfs::exists(cabinet))
        return Fail(c, "[UPDATE] Offline Update failed. cannot read " + chosen.string() + ": " + ec.message());
    } else {
      const stdfs::path downloaded = work.path() / "Version.txt";
      if (!Fetch(c, c.endpoint.url + paint_type + "Version.txt", downloaded)) return 0;
      new_version = ReadVersionLine(downloaded);
      c.Log(Format("[UPDATE] Online PaintType=%s, TargetFolder=%s", paint_type.c_str(), c.target.c_str()));
      if (!IsVersion(new_version)) {
        const std::string text = Format(LoadMessageString(4).c_str(), new_version.c_str());
        ErrorBox(text);
        c.Log("[UPDATE] " + text);
        return 0;
      }
    }

    if (new_version < current) {
      const std::string text = Format(LoadMessageString(6).c_str(), current.c_str());
      MessageBox(text, kAppName, MB_OK);
      c.Log("[UPDATE] " + text);
      return 0;
    }
    const std::string question = new_version == current
                                     ? Format(LoadMessageString(32).c_str(), current.c_str())
                                     : Format(LoadMessageString(5).c_str(), new_version.c_str(), current.c_str());
    if (MessageBox(question, kAppName, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) {
      c.Log("[UPDATE] abort.user cancelled");
      return 0;
    }

    const std::string cabinet_name = paint_type + new_version + ".cab";
    if (!offline) {
      cabinet = work.path() / cabinet_name;
      if (!FetchCabinet(c, c.endpoint.url + cabinet_name, cabinet)) return 0;
    }
    // Everything about the cabinet is settled before the main program is touched.
    const std::string refused =
        CheckCabinet(cabinet, cabinet.string() + ".sig", {c.server_code, cabinet_name, new_version, current}, c.keys);
    if (!refused.empty()) return Fail(c, "[UPDATE] failed. " + refused);
    std::vector<platform::cab::CabEntry> entries;
    platform::cab::List(cabinet, entries);
    for (const auto& e : entries) {
      const std::string top = e.name.substr(0, e.name.find('\\'));
      if (ReservedTopLevel(top)) return Fail(c, "[UPDATE] failed. the cabinet may not bring " + e.name);
    }

    // Staged on the data folder's own file system, so that the swaps are renames; all of it
    // before the main program is touched.
    PrivateFolder staging(c.target);
    if (!staging.ok()) return Fail(c, "[UPDATE] failed. cannot create a staging folder in " + c.target.string());
    if (!ExtractCabinet(c, cabinet, cabinet_name, staging.path() / "new")) {
      c.Log("[UPDATE] failed. ExtractCabFile failed.");
      return 0;
    }

    const StopOutcome stop = program.Stop();
    if (!stop.ok) return ReportStopFailure(c, stop);

    bool installed = false;
    {
      Swapper swapper(staging.path());
      std::string message;
      bool ok = true;
      const stdfs::path program_folder = c.ProgramFolder();
      const std::string exe_name = c.main_program.executable.filename().string();
      std::error_code ec;
      std::vector<stdfs::directory_entry> items;
      for (const auto& item : stdfs::directory_iterator(staging.path() / "new", ec)) items.push_back(item);
      if (ec) ok = false, message = "cannot list the extracted files: " + ec.message();
      // The data folders in their backup order, so that the bar only moves on; the rest after.
      const auto rank = [](const stdfs::directory_entry& item) {
        const std::string name = item.path().filename().string();
        return name == "PrimaryData" ? 0 : name == "DataBase" ? 1 : name == "DATA" ? 2 : 3;
      };
      std::sort(items.begin(), items.end(), [&](const auto& a, const auto& b) {
        return rank(a) != rank(b) ? rank(a) < rank(b) : a.path().filename() < b.path().filename();
      });
      const std::string edition = program_folder.filename().string();
      const auto is_folder = [&](const stdfs::directory_entry& item) {
        return item.path().filename() == edition && item.is_directory();
      };
      const auto is_exe = [&](const stdfs::directory_entry& item) {
        return item.path().filename() == exe_name && item.is_regular_file();
      };
      if (ok) {
        Progress backup(2, "Backup...");
        for (const auto& item : items) {
          if (is_folder(item) || is_exe(item)) continue;
          const std::string name = item.path().filename().string();
          backup.Set("Backup " + name, name == "PrimaryData" ? 20 : name == "DataBase" ? 80 : name == "DATA" ? 90 : 50);
          NoteMissing(c, c.target / name);
          if (!swapper.Swap(item.path(), c.target / name, message)) {
            ok = false;
            break;
          }
        }
      }
      if (ok) {
        // The program itself: the edition folder first, then the executable.
        Progress install(4, "Update " + edition);
        for (const bool folder_pass : {true, false}) {
          for (const auto& item : items) {
            if (!ok || (folder_pass ? !is_folder(item) : !is_exe(item))) continue;
            install.Set(folder_pass ? "update " + edition + " folder" : "update " + edition + ".exe",
                        folder_pass ? 20 : 70);
            // Cabinets carry no modes: only the main program's executable becomes executable.
            if (!folder_pass) ::chmod(item.path().c_str(), 0755);
            NoteMissing(c, folder_pass ? program_folder : c.main_program.executable);
            ok = swapper.Swap(item.path(), folder_pass ? program_folder : c.main_program.executable, message);
          }
        }
        // A cabinet of data only: the program stays, as the log says.
        if (ok && std::none_of(items.begin(), items.end(), is_exe)) {
          install.Set("update " + edition + ".exe", 70);
          c.Log(Format("[UPDATE] MoveFileOW failed %s not exist", (c.target / exe_name).c_str()));
        }
        if (ok && !offline) install.Set("delete downloaded cab file", 80);
        if (ok) {
          try {
            WriteVersionText(version_file, new_version);
          } catch (const FileError& e) {
            ok = false;
            message = e.what();
          }
        }
      }
      if (ok) {
        swapper.Commit();
        installed = true;
      } else {
        swapper.Rollback();
        Fail(c, "[UPDATE] failed. the previous state is restored. " + message);
      }
    }
    if (installed) MessageBox(LoadMessageString(30), kAppName, MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
    const bool restarted = program.Restart();
    if (!installed) return 0;
    c.Log(Format("[UPDATE] succeeded Version From:%s To:%s", current.c_str(), new_version.c_str()));
    return restarted ? 1 : 0;
  } catch (...) {
    return AbandonFlow(c, program, std::current_exception());
  }
}

namespace {

class MessageBoxChooser final : public UpdateModeChooser {
 public:
  int Choose() override {
    while (true) {
      const int answer =
          MessageBox("Yes: Update Only New\nNo: Force Update All", "Please choose", MB_YESNOCANCEL | MB_ICONQUESTION);
      if (answer == IDYES) return 100;
      if (answer == IDNO) return 200;
      if (MessageBox("Are you sure you want to cancel update?", "Confirmation",
                     MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) == IDYES)
        return 2;
    }
  }
};

core::ServiceSlot<UpdateModeChooser> g_choosers("the update mode choice", std::make_shared<MessageBoxChooser>());

}  // namespace

core::ServiceSlot<UpdateModeChooser>& UpdateModeChoosers() { return g_choosers; }

std::shared_ptr<UpdateModeChooser> MessageBoxModeChooser() { return std::make_shared<MessageBoxChooser>(); }

int ChooseUpdateMode(const std::string& token) {
  if (token == "N" || token == "n") return 100;
  if (token == "F" || token == "f") return 200;
  return g_choosers.Get()->Choose();
}

namespace {

struct Part {
  std::string server_url;
  std::string cabinet_name;
  stdfs::path live;  // the folder the part replaces
  std::string installed = kNoVersion;
  std::string server = kNoVersion;
  bool update = false;
  stdfs::path cabinet{};  // the downloaded copy
};

Part MakePart(std::string url, std::string name, stdfs::path live) {
  Part p;
  p.server_url = std::move(url);
  p.cabinet_name = std::move(name);
  p.live = std::move(live);
  return p;
}

std::string LocalVersion(std::int64_t seconds) {
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm local{};
  localtime_r(&t, &local);
  return Format("%04u%02u%02u%02u%02u", static_cast<unsigned>(local.tm_year + 1900),
                static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday),
                static_cast<unsigned>(local.tm_hour), static_cast<unsigned>(local.tm_min));
}

std::string WithSlash(const std::string& s) { return !s.empty() && s.back() != '/' ? s + "/" : s; }

}  // namespace

int UpdateFromFtpServer(Context& c, const std::string& mode_token, const std::string& program_server_folder,
                        const std::string& data_server_folder) {
  const int mode = ChooseUpdateMode(mode_token);
  if (mode == 2) return 0;
  const stdfs::path edition_folder = c.ProgramFolder();
  const std::string edition_name = edition_folder.filename().string();
  const stdfs::path maker_folder = edition_folder.parent_path();
  const std::string program_url = WithSlash(WithSlash(c.endpoint.url) + program_server_folder);
  const std::string data_url = WithSlash(WithSlash(c.endpoint.url) + data_server_folder);
  const stdfs::path program_version_file = maker_folder / (std::string(kAppName) + ".txt");
  const stdfs::path data_version_file = c.target / (std::string(kAppName) + ".txt");
  StoppedProgram program(c);
  try {
    Part parts[3] = {MakePart(program_url + edition_name + ".cab", edition_name + ".cab", edition_folder),
                     MakePart(data_url + "PrimaryData.cab", "PrimaryData.cab", c.target / "PrimaryData"),
                     MakePart(data_url + "DataBase.cab", "DataBase.cab", c.target / "DataBase")};
    parts[0].installed = ReadVersionLine(program_version_file);
    const auto lines = ReadTextLines(data_version_file);
    if (lines.size() >= 2) parts[1].installed = lines[0], parts[2].installed = lines[1];
    for (auto& p : parts)
      if (!IsVersion(p.installed)) p.installed = kNoVersion;

    for (auto& p : parts) {
      std::int64_t seconds = 0;
      const auto offline = NotConnected(p.server_url);
      // The FTP codes' endpoints take only ftp and ftps (LoadEndpoint), so no server file here
      // is ever of another scheme, for which the time query would fail without a text.
      const auto r = offline ? platform::net::TransferResult{}
                             : platform::net::FileTime(p.server_url, seconds, TransferOptionsOf(c));
      if (offline || !r.ok()) {
        // The query's own failure first, then what it means for the update.
        if (offline) {
          ErrorBox(*offline);
          c.Log(*offline);
        } else {
          ReportTransfer(c, r, p.server_url);
        }
        ErrorBox(LoadMessageString(33));
        return 0;
      }
      p.server = LocalVersion(seconds);
    }
    bool any = false;
    for (auto& p : parts) any |= p.update = mode != 100 || p.server > p.installed;
    if (!any) {
      const std::string text = "No need update!\nCurrent version is the latest.";
      MessageBox(text, kAppName, MB_OK);
      c.Log("[UPDATE] " + text);
      return 0;
    }

    PrivateFolder work(c.temp_parent);
    if (!work.ok()) return Fail(c, "[UPDATE] failed. cannot create a private folder in " + c.temp_parent.string());
    for (auto& p : parts) {
      if (!p.update) continue;
      p.cabinet = work.path() / p.cabinet_name;
      if (!FetchCabinet(c, p.server_url, p.cabinet)) return 0;
      const std::string refused = CheckCabinet(p.cabinet, p.cabinet.string() + ".sig",
                                               {c.server_code, p.cabinet_name, "", p.installed}, c.keys);
      if (!refused.empty()) return Fail(c, "[UPDATE] failed. " + refused);
    }

    // Each part staged beside the folder it replaces, before anything is stopped.
    std::vector<std::unique_ptr<PrivateFolder>> stagings;
    std::vector<stdfs::path> staged(3);
    for (int i = 0; i < 3; ++i) {
      if (!parts[i].update) continue;
      auto staging = std::make_unique<PrivateFolder>(parts[i].live.parent_path());
      if (!staging->ok())
        return Fail(c, "[UPDATE] failed. cannot create a staging folder in " + parts[i].live.parent_path().string());
      staged[i] = staging->path() / "new";
      if (!ExtractCabinet(c, parts[i].cabinet, parts[i].cabinet_name, staged[i])) {
        c.Log(Format("[UPDATE] failed. ExtractCabFile %s failed.", parts[i].cabinet.c_str()));
        return 0;
      }
      // Cabinets carry no modes: the main program in a new edition folder must stay startable.
      if (i == 0) {
        const stdfs::path exe = staged[0] / c.main_program.executable.filename();
        std::error_code ec;
        if (stdfs::is_regular_file(stdfs::symlink_status(exe, ec))) ::chmod(exe.c_str(), 0755);
      }
      stagings.push_back(std::move(staging));
    }

    const StopOutcome stop = program.Stop();
    if (!stop.ok) return ReportStopFailure(c, stop);

    bool installed = false;
    {
      std::vector<std::unique_ptr<Swapper>> swappers;
      std::string message;
      bool ok = true;
      Progress backup(2, "Backup Current Data");
      for (int i = 0, s_index = 0; i < 3 && ok; ++i) {
        if (!parts[i].update) continue;
        backup.Set("Backup ...", 20 + 30 * i);
        NoteMissing(c, parts[i].live);
        auto swapper = std::make_unique<Swapper>(stagings[s_index++]->path());
        ok = swapper->Swap(staged[i], parts[i].live, message);
        swappers.push_back(std::move(swapper));
      }
      if (ok) {
        try {
          Progress renew(4, "Renew Version");
          if (parts[0].update) WriteVersionText(program_version_file, parts[0].server);
          if (parts[1].update || parts[2].update)
            WriteTextLines(data_version_file, {parts[1].update ? parts[1].server : parts[1].installed,
                                               parts[2].update ? parts[2].server : parts[2].installed});
        } catch (const FileError& e) {
          ok = false;
          message = e.what();
        }
      }
      if (ok) {
        for (auto& s : swappers) s->Commit();
        installed = true;
      } else {
        for (auto it = swappers.rbegin(); it != swappers.rend(); ++it) (*it)->Rollback();
        Fail(c, "[UPDATE] failed. the previous state is restored. " + message);
      }
      swappers.clear();  // before the staging folders go
    }
    if (installed) MessageBox(LoadMessageString(30), kAppName, MB_OK | MB_ICONINFORMATION | MB_TOPMOST);
    const bool restarted = program.Restart();
    if (!installed) return 0;
    c.Log(Format("[UPDATE] succeeded. %s%s%s Updated", parts[0].update ? "Program" : "",
                 parts[1].update ? " PrimaryData" : "", parts[2].update ? " DataBase" : ""));
    return restarted ? 1 : 0;
  } catch (...) {
    return AbandonFlow(c, program, std::current_exception());
  }
}

stdfs::path DefaultUpdaterLock() {
  if (const char* dir = std::getenv("XDG_RUNTIME_DIR"); dir != nullptr && *dir != '\0')
    return stdfs::path(dir) / "kvrupdate.lock";
  return platform::fs::TempFolder() / ("kvrupdate-" + std::to_string(::getuid()) + ".lock");
}

int RunUpdater(const std::vector<std::string>& args, const RunConfig& config) {
  const platform::process::InstanceLock lock(config.updater_lock);
  // Only another updater stops this one: a lock that cannot be made at all is done without.
  if (!lock.Held() && lock.HeldElsewhere()) {
    MessageBox(
        "KVRUpdate is already running!\nTo fix this problem you need reboot your computer or kill the running "
        "KVRUpdate process",
        kAppName, MB_OK | MB_ICONWARNING);
    return kAlreadyRunning;
  }
  std::string text;
  for (std::size_t i = 0; i < args.size(); ++i) text += (i ? " " : "") + args[i];
  // Four blank-free, non-empty tokens: a blank inside one would have split the starter's line.
  const auto tokens = SplitString(text, ' ');
  bool well_formed = tokens.size() == 4;
  for (const auto& t : tokens) well_formed = well_formed && !t.empty();
  well_formed = well_formed && PlainName(tokens[2]);
  // The upload line ('U') carries the log-in besides the four items; the updater has no upload
  // and answers it as a line of the wrong length.
  well_formed = well_formed && tokens[1] != "U";
  if (!well_formed) {
    MessageBox("KVRUpdate input parameter is wrong!", kAppName, MB_OK | MB_ICONWARNING);
    // The box names no argument; started by hand, the terminal says what is needed.
    std::fprintf(stderr, "kvrupdate: needs four arguments without blanks, the third a plain name; got \"%s\"\n%s",
                 text.c_str(), kUsage);
    return kRefused;
  }
  const stdfs::path target = platform::fs::HostPath(tokens[3]);
  std::error_code ec;
  const auto status = stdfs::status(target, ec);
  if (!stdfs::exists(status)) {
    ErrorBox(Format(LoadMessageString(13).c_str(), tokens[3].c_str()));
    return kRefused;
  }
  if (!stdfs::is_directory(status)) {
    ErrorBox(Format(LoadMessageString(14).c_str(), tokens[3].c_str()));
    return kRefused;
  }

  Context c;
  c.server_code = tokens[0];
  c.command_text = text;
  c.target = target;
  c.log_path = target / "useroperation.log";
  c.keys = config.keys;
  c.sleep = config.sleep;
  c.temp_parent = platform::fs::TempFolder();
  const std::string& code = c.server_code;
  if (code != "FQN" && code != "WQB" && code != "RDM" && code != "STD") {
    const std::string t = Format("[UPDATE] %s server NOT SUPPORT!\nCmdLine: %s", code.c_str(), text.c_str());
    c.Log(t);
    MessageBox(t, kAppName, MB_OK);
    return kRefused;
  }
  c.Log("[UPDATE] start CmdLine: " + text);
  // An offline update reads the cabinet the user picks: it asks nothing of a server, so it
  // runs where none is configured.
  const bool offline = (code == "FQN" || code == "WQB") && tokens[1] == "L";
  if (!offline) {
    std::string error;
    const auto endpoint = LoadEndpoint(config.settings, code, error);
    if (!endpoint) return Fail(c, "[UPDATE] " + error), kRefused;
    c.endpoint = *endpoint;
  }
  {
    std::string error;
    auto program = LoadMainProgram(config.settings, code, tokens[2], error);
    if (!program) return Fail(c, "[UPDATE] " + error), kRefused;
    c.main_program = std::move(*program);
  }
  c.program_folder = c.main_program.program_folder;
  int result = 0;
  if (code == "FQN" || code == "WQB")
    result = UpdateFromHttpServer(c, offline, tokens[2]);
  else if (code == "RDM")
    result = UpdateFromFtpServer(c, tokens[1], tokens[2], tokens[2]);
  else
    result = UpdateFromFtpServer(c, tokens[1], "Corvane", tokens[2]);
  return result == 1 ? kUpdated : kNotUpdated;
}

}  // namespace updater
