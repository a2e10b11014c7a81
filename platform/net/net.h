#pragma once
// HTTP, HTTPS and FTP transfers. Each call is independent and may run on any thread.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace platform::net {

struct Credentials {
  std::string user;
  std::string password;
};

struct TransferOptions {
  long connect_timeout_ms = 30000;  // 0 = library default
  long total_timeout_ms = 0;        // 0 = none
  long stall_timeout_ms = 60000;    // abort when no byte moves for this long (0 = never)
  // Sent only over TLS: https, ftps, or ftp upgraded to TLS on both connections.
  // A user and password in the URL count as credentials too.
  std::optional<Credentials> credentials;
  // Called with bytes done and total (0 while unknown), also while nothing moves, so that
  // a cancel is seen within about a second; return false to cancel the transfer.
  std::function<bool(std::uint64_t done, std::uint64_t total)> progress;
  // FTP data connections: passive (the client connects) unless this asks for active mode.
  bool ftp_active = false;
  // The name the servers see in their logs.
  std::string user_agent = "Orbanth";
  // Asked when the system's proxy server wants a login (status 407): the transfer runs once
  // more with the answer; nullopt (the person refused) ends it as ProxyLoginRefused.
  std::function<std::optional<Credentials>()> proxy_login;
  std::optional<Credentials> proxy_credentials;  // the proxy's login, when it is known
};

enum class TransferError {
  None,
  BadUrl,               // not http, https, ftp or ftps, or malformed
  InsecureCredentials,  // credentials would go over a connection without TLS; nothing was sent
  Connect,              // host not found, connection refused or lost, or the FTP log-in refused
  Tls,                  // TLS could not be set up, or the server's certificate is not trusted
  InsecureRedirect,     // an https transfer was sent elsewhere than https; that was not followed
  Timeout,              // connect, total or stall timeout
  HttpStatus,           // the server refused: HTTP status >= 400 or an FTP error reply
  Cancelled,            // the progress callback returned false
  Incomplete,           // the connection ended before all announced bytes arrived
  TooLarge,             // DownloadToString: the body exceeds the limit
  LocalFile,            // the local file could not be read, written or renamed
  Protocol,             // anything else the server or the library reported
  LibraryStart,         // the network library could not start; nothing was sent
  ProxyLoginRefused,    // the proxy wanted a login and the person gave none
};

struct TransferResult {
  TransferError error = TransferError::None;
  long response_code = 0;  // last HTTP status or FTP reply code, 0 if none
  std::string message;     // for people; never contains a password
  // The number behind the failure, for messages that show one: the network library's error
  // code, or the system's error number for a local file; 0 when there is none.
  int system_error = 0;
  bool ok() const { return error == TransferError::None; }
};

// Downloads into a temporary file beside `destination`, renamed over it only when the
// transfer is complete; on any failure an existing destination is left as it was.
TransferResult Download(const std::string& url, const std::filesystem::path& destination,
                        const TransferOptions& options = {});

// Downloads a body of at most `limit` bytes. `out` is replaced only on success.
TransferResult DownloadToString(const std::string& url, std::string& out, const TransferOptions& options = {},
                                std::size_t limit = std::size_t{16} << 20);

// The server's last-modification time of a file (FTP MDTM, HTTP Last-Modified) in seconds
// since the epoch, UTC; nothing is downloaded. Fails when the server gives no time.
TransferResult FileTime(const std::string& url, std::int64_t& seconds, const TransferOptions& options = {});

// Uploads a file: HTTP PUT, or FTP STOR.
TransferResult Upload(const std::filesystem::path& source, const std::string& url, const TransferOptions& options = {});

// Whether the machine is connected: an interface other than the loopback one is up and
// running with an address. `error` gets the system's error number when the interfaces
// cannot be listed (then false), else 0.
bool NetworkConnected(int& error);
// Whether a host name stands for this machine (localhost, 127.x.x.x, ::1), which needs no
// connection.
bool IsLoopbackHost(std::string_view host);
// Tests: answer NetworkConnected with `connected` instead of asking the system; nullopt asks
// it again.
void SetNetworkConnectedForTesting(std::optional<bool> connected);
// Tests: trust only the certificates in this PEM file instead of the system's; nullopt trusts
// the system's again.
void SetTrustedCertificatesForTesting(std::optional<std::filesystem::path> pem_file);

}  // namespace platform::net
