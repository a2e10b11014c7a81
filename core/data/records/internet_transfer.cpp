#include "core/data/records/internet_transfer.h"

#include <cctype>

#include "core/data/progress_window.h"
#include "core/data/records/file_utilities.h"
#include "platform/fs/fs.h"
#include "platform/net/net.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace core {

std::optional<platform::net::Credentials> AskProxyLogin(std::string_view caption) {
  const auto login =
      platform::prompt::AskLogin({std::string(caption), "The proxy server asks for a user name and password."});
  if (!login) return std::nullopt;
  return platform::net::Credentials{login->user, login->password};
}

namespace {

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i)
    if (std::tolower(static_cast<unsigned char>(text[i])) != prefix[i]) return false;
  return true;
}

// Writes the line to the caller's log and, unless `log_only`, shows it.
void Fail(std::string_view log_path, const std::string& text, bool log_only = false) {
  WriteLogLine(log_path, "%s", text.c_str());
  if (!log_only) platform::prompt::MessageBox(text, "", platform::prompt::MB_OK | platform::prompt::MB_ICONERROR);
}

// The server could not be reached, or not safely: what the connect step reports.
bool NoConnection(platform::net::TransferError error) {
  using platform::net::TransferError;
  return error == TransferError::Connect || error == TransferError::Tls ||
         error == TransferError::InsecureCredentials || error == TransferError::Timeout;
}

platform::net::TransferOptions Options(std::string_view user, std::string_view password, bool with_credentials,
                                       ProgressWindow* progress, std::string_view agent) {
  platform::net::TransferOptions options;
  // The caller's agent name is what the servers see.
  if (!agent.empty()) options.user_agent = std::string(agent);
  // A proxy that wants a login asks the person; a refusal fails the transfer.
  options.proxy_login = [] { return AskProxyLogin(); };
  if (with_credentials && !user.empty())
    options.credentials = platform::net::Credentials{std::string(user), std::string(password)};
  if (progress)
    options.progress = [progress](std::uint64_t done, std::uint64_t total) {
      if (total > 1024) {
        const std::uint64_t hundredth = total / 100;
        const int percent = hundredth ? static_cast<int>(done / hundredth) : 0;
        progress->SetProgress(platform::text::Format("Downloading...%02d%%\n%dKB/%dKB", percent,
                                                     static_cast<int>(done / 1024), static_cast<int>(total / 1024)),
                              percent);
      }
      return true;
    };
  return options;
}

// The transfers start only on a connected machine; a server on this machine needs no
// connection. Otherwise the line `format` (with the system's error number) is logged and shown.
bool Connected(std::string_view url, const char* format, std::string_view log_path) {
  std::string host;
  std::uint16_t port = 0;
  int scheme = 0;
  std::size_t path_offset = 0;
  if (ParseUrl(url, host, port, scheme, path_offset) && platform::net::IsLoopbackHost(host)) return true;
  int error = 0;
  if (platform::net::NetworkConnected(error)) return true;
  Fail(log_path, platform::text::Format(format, error));
  return false;
}

}  // namespace

namespace {

// An FTP url, or false after the operation's log line ("[who] ParseUrl failed", or that only
// FTP is supported, which is logged without a box).
bool FtpUrl(const std::string& url, const char* who, std::string_view log_path, std::size_t& path_offset) {
  std::string host;
  std::uint16_t port = 0;
  int scheme = 0;
  if (!ParseUrl(url, host, port, scheme, path_offset)) {
    Fail(log_path, platform::text::Format("[%s] ParseUrl failed %s ", who, url.c_str()));
    return false;
  }
  if (scheme != kSchemeFtp) {
    Fail(log_path, platform::text::Format("[%s] only support FTP now", who), true);
    return false;
  }
  return true;
}

}  // namespace

int ParseUrl(std::string_view url, std::string& host, std::uint16_t& port, int& scheme, std::size_t& path_offset) {
  std::size_t prefix = 0;
  if (StartsWithNoCase(url, "https://"))
    scheme = kSchemeHttps, prefix = 8, port = 443;
  else if (StartsWithNoCase(url, "http://"))
    scheme = kSchemeHttp, prefix = 7, port = 80;
  else if (StartsWithNoCase(url, "ftp://"))
    scheme = kSchemeFtp, prefix = 6, port = 21;
  else
    return 0;
  if (url.size() > 1023) return 0;
  const std::size_t slash = url.find('/', prefix);
  std::string_view authority =
      url.substr(prefix, slash == std::string_view::npos ? std::string_view::npos : slash - prefix);
  path_offset = slash == std::string_view::npos ? 0 : slash;
  const std::size_t colon = authority.find(':');
  if (colon != std::string_view::npos) {
    unsigned long value = 0;
    for (std::size_t i = colon + 1; i < authority.size() && std::isdigit(static_cast<unsigned char>(authority[i]));
         ++i) {
      value = value * 10 + static_cast<unsigned long>(authority[i] - '0');
      if (value > 65535) return 0;
    }
    if (value == 0) return 0;
    port = static_cast<std::uint16_t>(value);
    authority = authority.substr(0, colon);
  }
  if (authority.size() > 259) return 0;
  host = std::string(authority);
  return 1;
}

int GetRemoteFileTimeStamp(std::string_view url_view, std::string_view user, std::string_view password, std::tm& time,
                           std::string_view agent, std::string_view log_path) {
  const std::string url(url_view);
  if (!Connected(url, "[GetRemoteFileTimeStamp] InternetGetConnectedState Error=%d", log_path)) return 0;
  std::size_t path_offset = 0;
  if (!FtpUrl(url, "GetRemoteFileTimeStamp", log_path, path_offset)) return 0;
  std::int64_t seconds = 0;
  const platform::net::TransferResult result =
      platform::net::FileTime(url, seconds, Options(user, password, true, nullptr, agent));
  if (result.ok()) {
    const std::time_t stamp = static_cast<std::time_t>(seconds);
    if (localtime_r(&stamp, &time) != nullptr) return 1;
  }
  using platform::net::TransferError;
  const int code = result.system_error;  // the library's or the system's number, not our index
  std::string text;
  switch (result.error) {
    case TransferError::LibraryStart:
      text = platform::text::Format("[GetRemoteFileTimeStamp] InternetOpen Error=%d", code);
      break;
    case TransferError::Connect:
    case TransferError::Tls:
    case TransferError::InsecureCredentials:
    case TransferError::Timeout:
      text = platform::text::Format("[GetRemoteFileTimeStamp] InternetConnect Error=%d", code);
      break;
    case TransferError::HttpStatus:
    case TransferError::ProxyLoginRefused:
    case TransferError::Protocol:
      // The server has no such file, or gives no time for it.
      text = platform::text::Format("[GetRemoteFileTimeStamp] FtpFindFirstFile Error=%d", code);
      break;
    default:
      text = platform::text::Format("[GetRemoteFileTimeStamp] Unknown GetRemoteFileTimeStamp Error LastError=%d", code);
      break;
  }
  Fail(log_path, text);
  return 0;
}

int Download(std::string_view url_view, std::string_view user, std::string_view password, std::string_view local_file,
             std::string_view agent, std::string_view log_path) {
  const std::string url(url_view);
  if (!Connected(url, "[Download] InternetGetConnectedState Error %d", log_path)) return 0;
  std::string host;
  std::uint16_t port = 0;
  int scheme = 0;
  std::size_t path_offset = 0;
  if (!ParseUrl(url, host, port, scheme, path_offset)) {
    Fail(log_path, platform::text::Format("[Download] ParseUrl failed %s ", url.c_str()));
    return 0;
  }
  std::string name(local_file);
  const std::string file_name = SplitFileName(name);
  std::unique_ptr<ProgressWindow> progress =
      OpenProgressWindow(platform::text::Format("Downloading...%s", file_name.c_str()));
  // A local path longer than the 259 characters of the old fixed path buffers is taken whole:
  // nothing here has a buffer to cut it to, and a cut path would name another file.
  const auto destination = platform::fs::HostPath(local_file);

  // FTP logs in with the credentials; HTTP sends them only when the server asks, and only
  // over TLS.
  const bool ftp = scheme == kSchemeFtp;
  platform::net::TransferResult result =
      platform::net::Download(url, destination, Options(user, password, ftp, progress.get(), agent));
  if (!ftp && result.response_code == 401 && scheme == kSchemeHttps && !user.empty())
    result = platform::net::Download(url, destination, Options(user, password, true, progress.get(), agent));
  if (progress) progress->Close();
  if (result.ok()) return 1;

  using platform::net::TransferError;
  const int code = result.system_error;  // the library's or the system's number, not our index
  std::string text;
  switch (result.error) {
    case TransferError::BadUrl:
      text = platform::text::Format("[Download] ParseUrl failed %s ", url.c_str());
      break;
    case TransferError::LibraryStart:
      text = platform::text::Format("[Download] InternetOpen Error=%d", code);
      break;
    case TransferError::HttpStatus:
    case TransferError::ProxyLoginRefused:
      // Over HTTP the line names the status; every other line, FTP's too, the library's number.
      text = ftp ? platform::text::Format("[Download] FtpOpenFile Error=%d", code)
                 : platform::text::Format("[Download] got unsucceeded HTTP ResponseCode:%ld", result.response_code);
      break;
    case TransferError::Connect:
    case TransferError::Tls:
    case TransferError::InsecureCredentials:
    case TransferError::Timeout:
      text = platform::text::Format("[Download] InternetConnect Error=%d", code);
      break;
    case TransferError::Protocol:
    case TransferError::InsecureRedirect:
      // The server took the connection but not the request.
      text = ftp ? platform::text::Format("[Download] FtpOpenFile Error=%d", code)
                 : platform::text::Format("[Download] HttpSendRequest Error=%d", code);
      break;
    case TransferError::LocalFile:
      text =
          platform::text::Format("[Download] Failed to create local file to receive download data LastError=%d", code);
      break;
    default:
      text = platform::text::Format("[Download] Unknown download Error LastError=%d", code);
      break;
  }
  Fail(log_path, text);
  return 0;
}

int Upload(const std::vector<std::string>& files, std::string_view url_view, std::string_view user,
           std::string_view password, std::string_view agent, std::string_view log_path) {
  const std::string url = RemoveTrailingChar(url_view, '/');
  if (!Connected(url, "[Upload] InternetGetConnectedState Error=%d", log_path)) return 0;
  std::size_t path_offset = 0;
  if (!FtpUrl(url, "Upload", log_path, path_offset)) return 0;
  // The folder on the server: the URL's path with a trailing '/', or "/" without a path.
  std::string folder = "/";
  if (path_offset) {
    folder = url.substr(path_offset + 1);
    if (folder.empty() || folder.back() != '/') folder.push_back('/');
  }
  const std::string server = path_offset ? url.substr(0, path_offset) : url;

  platform::net::TransferOptions options = Options(user, password, false, nullptr, agent);
  if (!user.empty()) options.credentials = platform::net::Credentials{std::string(user), std::string(password)};
  // The start-up or connection failure of a transfer, as its line; empty for any other.
  auto connection_failure = [](const platform::net::TransferResult& result) {
    const int code = result.system_error;  // the library's or the system's number, not our index
    if (result.error == platform::net::TransferError::LibraryStart)
      return platform::text::Format("[Upload] InternetOpen failed Err=%d", code);
    if (NoConnection(result.error)) return platform::text::Format("[Upload] InternetConnect failed Err=%d", code);
    return std::string();
  };

  std::unique_ptr<ProgressWindow> progress = OpenProgressWindow("Uploading...");
  // Log in once before any file (a listing of the log-in folder), so that an unreachable server
  // or a refused log-in fails the upload also when the list is empty. Only that is judged here:
  // a listing the server refuses is left to the puts to report.
  std::string listing;
  const std::string failure =
      connection_failure(platform::net::DownloadToString(server + "/", listing, options, std::size_t{64} << 10));
  int ok = 1;
  if (!failure.empty()) {
    Fail(log_path, failure);
    ok = 0;
  }
  for (std::size_t i = 0; ok && i < files.size(); ++i) {
    std::string local = files[i];
    const std::string name = SplitFileName(local);
    const std::string remote = folder + name;
    if (progress) progress->SetProgress(files[i], static_cast<int>(i * 100 / files.size()));
    const platform::net::TransferResult result =
        platform::net::Upload(platform::fs::HostPath(files[i]), server + "/" + remote, options);
    if (!result.ok()) {
      const std::string line = connection_failure(result);
      Fail(log_path, !line.empty()
                         ? line
                         : platform::text::Format("[Upload] FTP upload Failed LastErr=%d, Local=%s, Remote=%s",
                                                  result.system_error, files[i].c_str(), remote.c_str()));
      ok = 0;
    }
  }
  if (progress) progress->Close();
  return ok;
}

}  // namespace core
