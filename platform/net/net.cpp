/*
 * Downloads files, uploads them and asks for their time over http, https, ftp and ftps with
 * libcurl, and reports each outcome as a TransferResult. A public transfer call goes through
 * WithProxyLogin to a function that builds a Transfer, calls Prepare to check the URL and set the
 * common options, adds its own callbacks to the handle and then calls Perform. The callbacks note
 * local errors in small structs, from which Perform tells a local failure from a remote one. The
 * handle exists only after Prepare has succeeded. Separate functions at the end report whether a
 * network interface is up and whether a host name means this machine.
 */
#include "platform/net/net.h"

#include <curl/curl.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cctype>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <random>
#include <system_error>
#include <utility>

namespace platform::net {
namespace {

namespace stdfs = std::filesystem;
using Clock = std::chrono::steady_clock;

// Has to agree with the schemes that ParseUrl accepts; one added there alone would pass the check
// and then be refused by the library.
constexpr const char* kAllowedSchemes = "http,https,ftp,ftps";

// call_once lets several threads start their first transfer together. The result is kept, so later
// callers see the same failure instead of going on with a library that did not start.
CURLcode GlobalInit() {
  static std::once_flag once;
  static CURLcode result = CURLE_OK;
  std::call_once(once, [] { result = curl_global_init(CURL_GLOBAL_DEFAULT); });
  return result;
}

// libcurl objects must go back through their own release functions, so each kind gets a deleter
// for unique_ptr.
struct EasyCleanup {
  void operator()(CURL* h) const { curl_easy_cleanup(h); }
};
struct UrlCleanup {
  void operator()(CURLU* h) const { curl_url_cleanup(h); }
};
struct CurlFree {
  void operator()(char* p) const { curl_free(p); }
};
using CurlString = std::unique_ptr<char, CurlFree>;

// The result takes the response code before the message, unlike the parameters here.
TransferResult Failure(TransferError error, std::string message, long code, int system_error) {
  return {error, code, std::move(message), system_error};
}

std::string SysError(int err) { return std::generic_category().message(err); }

std::string ShortBy(const char* what, curl_off_t moved, curl_off_t expected) {
  return std::string(what) + " " + std::to_string(moved) + " of " + std::to_string(expected) + " bytes";
}

// What a request needs from its URL: the URL without any user or password in it (that is
// what is sent and shown), and the credentials that were in it.
struct Target {
  std::string url;
  std::string scheme;
  // Set when the URL has a user or a password; the one that is absent is then an empty string.
  std::optional<Credentials> credentials;
};

std::optional<Target> ParseUrl(const std::string& url) {
  std::unique_ptr<CURLU, UrlCleanup> u(curl_url());
  if (!u || curl_url_set(u.get(), CURLUPART_URL, url.c_str(), 0) != CURLUE_OK) return std::nullopt;
  // A URL names a file: one with nothing after its host is refused (the library would ask for "/").
  if (const auto host = url.find("://"); host == std::string::npos || url.find('/', host + 3) == std::string::npos)
    return std::nullopt;
  // The library allocates each part it returns, and `owned` frees it after the copy. A part that
  // the URL lacks gives an error code and becomes nullopt.
  auto part = [&](CURLUPart which, unsigned flags) -> std::optional<std::string> {
    char* raw = nullptr;
    if (curl_url_get(u.get(), which, &raw, flags) != CURLUE_OK) return std::nullopt;
    CurlString owned(raw);
    return std::string(raw);
  };
  Target t;
  auto scheme = part(CURLUPART_SCHEME, 0);
  if (!scheme) return std::nullopt;
  t.scheme = *scheme;
  if (t.scheme != "http" && t.scheme != "https" && t.scheme != "ftp" && t.scheme != "ftps") return std::nullopt;
  // The library takes port 0 and tries to connect to it; no server listens there.
  if (auto port = part(CURLUPART_PORT, 0); port && std::strtol(port->c_str(), nullptr, 10) == 0) return std::nullopt;
  // Percent codes are decoded because a login needs the real characters: "p%40ss" becomes "p@ss".
  auto user = part(CURLUPART_USER, CURLU_URLDECODE);
  auto password = part(CURLUPART_PASSWORD, CURLU_URLDECODE);
  if (user || password) t.credentials = Credentials{user.value_or(""), password.value_or("")};
  // A null value removes the part. This has to come after the credentials were read and before the
  // URL is taken back as text.
  curl_url_set(u.get(), CURLUPART_USER, nullptr, 0);
  curl_url_set(u.get(), CURLUPART_PASSWORD, nullptr, 0);
  auto clean = part(CURLUPART_URL, 0);
  if (!clean) return std::nullopt;
  t.url = *clean;
  return t;
}

// Where a redirect may lead: an http transfer may move up to https, but never an https one
// down to http, nor one that carries credentials (FTP does not redirect).
const char* RedirectProtocols(const Target& t) { return t.scheme == "http" && !t.credentials ? "http,https" : "https"; }

std::mutex trusted_mutex;
std::optional<std::string> trusted_for_testing;

// Returns a copy, so the lock is not held while a transfer is being set up.
std::optional<std::string> TrustedForTesting() {
  std::lock_guard lock(trusted_mutex);
  return trusted_for_testing;
}

// The suffix only makes clashes rare; O_EXCL in the caller settles them. Each thread has its own
// generator, so no lock is needed.
std::string RandomSuffix() {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  thread_local std::mt19937_64 rng{std::random_device{}()};
  std::string s(10, 'x');
  // sizeof counts the closing zero of the string, hence the minus one: the index runs from 0 to
  // 35.
  for (auto& c : s) c = kChars[rng() % (sizeof kChars - 1)];
  return s;
}

// A new file beside `final_path` with the usual permissions (the umask applies).
int CreateTemporaryBeside(const stdfs::path& final_path, stdfs::path& temp_path) {
  // The temporary file has to be in the target's folder because rename cannot move a file between
  // file systems.
  const stdfs::path folder = final_path.has_parent_path() ? final_path.parent_path() : stdfs::path(".");
  for (int attempt = 0; attempt < 100; ++attempt) {
    temp_path = folder / ("." + final_path.filename().string() + ".part-" + RandomSuffix());
    int fd = ::open(temp_path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a name that is already taken is worth another try. Other errors return at once, with
    // errno left for the caller to report.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  return -1;
}

// Shared between Perform and the callback. `stalled` records why the callback ended the transfer,
// since libcurl reports a stall and a cancellation with the same code.
struct Progress {
  const TransferOptions* options = nullptr;
  bool upload = false;
  Clock::time_point last_move = Clock::now();
  curl_off_t last_moved = 0;
  bool stalled = false;
};

// libcurl also calls this while no data moves, which makes the stall check possible. A result
// other than 0 ends the transfer with CURLE_ABORTED_BY_CALLBACK.
int OnProgress(void* data, curl_off_t dltotal, curl_off_t dlnow, curl_off_t ultotal, curl_off_t ulnow) {
  auto* p = static_cast<Progress*>(data);
  const auto now = Clock::now();
  const curl_off_t moved = dlnow + ulnow;
  // Any change of the count restarts the clock. With a limit of 5000 ms and the count standing at
  // 4096, the first call at least 5000 ms after the last change ends the transfer.
  if (moved != p->last_moved) {
    p->last_moved = moved;
    p->last_move = now;
  } else if (p->options->stall_timeout_ms > 0 &&
             now - p->last_move >= std::chrono::milliseconds(p->options->stall_timeout_ms)) {
    p->stalled = true;
    return 1;
  }
  if (p->options->progress) {
    const curl_off_t done = p->upload ? ulnow : dlnow;
    // libcurl passes 0 while the size is not known, so a progress function must be ready for a
    // total of 0.
    const curl_off_t total = p->upload ? ultotal : dltotal;
    if (!p->options->progress(static_cast<std::uint64_t>(done), static_cast<std::uint64_t>(total))) return 1;
  }
  return 0;
}

// `error` keeps the errno of a failed write, because libcurl itself only reports that the callback
// failed. The descriptor is closed by DownloadOnce, not here.
struct FileSink {
  int fd = -1;
  int error = 0;
};

// A return value other than `total` makes libcurl stop with CURLE_WRITE_ERROR. write may take only
// part of the block, so the loop goes on until all of it is stored.
size_t WriteToFile(char* ptr, size_t size, size_t count, void* data) {
  auto* sink = static_cast<FileSink*>(data);
  const size_t total = size * count;
  size_t done = 0;
  while (done < total) {
    const ssize_t n = ::write(sink->fd, ptr + done, total - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      sink->error = errno;
      return 0;
    }
    done += static_cast<size_t>(n);
  }
  return total;
}

struct StringSink {
  std::string body;
  std::size_t limit = 0;
  bool too_large = false;
};

size_t WriteToString(char* ptr, size_t size, size_t count, void* data) {
  auto* sink = static_cast<StringSink*>(data);
  const size_t total = size * count;
  // The body never grows past the limit, so the subtraction cannot wrap, whereas adding the sizes
  // could. With a limit of 100 and 60 bytes held, a block of 40 still fits and one of 41 is
  // refused whole.
  if (total > sink->limit - sink->body.size()) {
    sink->too_large = true;
    return 0;
  }
  sink->body.append(ptr, total);
  return total;
}

struct FileSource {
  int fd = -1;
  int error = 0;
};

// A short read is fine, and 0 at the end of the file tells libcurl that the body is complete. Only
// an interrupted read is repeated.
size_t ReadFromFile(char* ptr, size_t size, size_t count, void* data) {
  auto* source = static_cast<FileSource*>(data);
  for (;;) {
    const ssize_t n = ::read(source->fd, ptr, size * count);
    if (n >= 0) return static_cast<size_t>(n);
    if (errno != EINTR) break;
  }
  source->error = errno;
  return CURL_READFUNC_ABORT;
}

// Authentication may need the body sent again.
int SeekFile(void* data, curl_off_t offset, int origin) {
  auto* source = static_cast<FileSource*>(data);
  return ::lseek(source->fd, static_cast<off_t>(offset), origin) < 0 ? CURL_SEEKFUNC_CANTSEEK : CURL_SEEKFUNC_OK;
}

// One transfer on its own easy handle.
class Transfer {
 public:
  // The verb and the options are kept by pointer and reference, here and in progress_, so both
  // must outlive the transfer.
  Transfer(const char* verb, const TransferOptions& options, bool upload) : verb_(verb), options_(options) {
    progress_.options = &options;
    progress_.upload = upload;
    error_buffer_[0] = '\0';
  }

  // Checks the URL and credentials and sets up the handle; nothing is sent yet.
  std::optional<TransferResult> Prepare(const std::string& url) {
    // Comes before ParseUrl, which already uses the library. In this function a returned result
    // means failure, and nullopt means the handle is ready.
    if (const CURLcode rc = GlobalInit(); rc != CURLE_OK)
      return Fail(TransferError::LibraryStart, "The network library could not start", 0, rc);
    auto target = ParseUrl(url);
    // The message leaves the URL out: it was not taken apart, so a password in it could not be
    // recognised and hidden.
    if (!target)
      return Fail(TransferError::BadUrl, std::string(verb_) + ": not an http, https, ftp or ftps URL with a path");
    url_ = target->url;
    scheme_ = target->scheme;
    // Credentials from the options replace those in the URL. A pair with both parts empty counts
    // as no login, so it does not trigger the refusal of plain http below.
    if (options_.credentials) target->credentials = options_.credentials;
    if (target->credentials && target->credentials->user.empty() && target->credentials->password.empty())
      target->credentials.reset();
    // Stored before the next failure can be reported, because Hide needs it to blank the password
    // out of messages.
    if (target->credentials) password_ = target->credentials->password;
    // Plain ftp passes this test because a login there makes TLS compulsory further down.
    if (target->credentials && target->scheme == "http")
      return Fail(TransferError::InsecureCredentials,
                  std::string(verb_) + " " + url_ + ": refusing to send credentials without TLS; use https");

    easy_.reset(curl_easy_init());
    if (!easy_) return Fail(TransferError::LibraryStart, "The network library could not start");
    CURL* h = easy_.get();
    curl_easy_setopt(h, CURLOPT_URL, url_.c_str());
    curl_easy_setopt(h, CURLOPT_PROTOCOLS_STR, kAllowedSchemes);
    curl_easy_setopt(h, CURLOPT_REDIR_PROTOCOLS_STR, RedirectProtocols(*target));
    // The given file takes the place of the usual certificate authorities. Clearing the folder
    // option keeps the system's own certificates from being accepted beside it.
    if (auto trusted = TrustedForTesting()) {
      trusted_ = std::move(*trusted);
      curl_easy_setopt(h, CURLOPT_CAINFO, trusted_.c_str());
      curl_easy_setopt(h, CURLOPT_CAPATH, nullptr);
    }
    curl_easy_setopt(h, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(h, CURLOPT_MAXREDIRS, 10L);
    // After a redirect to another host the login is not sent along.
    curl_easy_setopt(h, CURLOPT_UNRESTRICTED_AUTH, 0L);
    // Keeps libcurl from using signals for its timeouts, which would not work well with transfers
    // on several threads.
    curl_easy_setopt(h, CURLOPT_NOSIGNAL, 1L);
    // Statuses from 400 up become an error code; otherwise the server's error page would be stored
    // as if it were the file.
    curl_easy_setopt(h, CURLOPT_FAILONERROR, 1L);
    // libcurl copies the strings it is given, but keeps the plain addresses of this buffer and of
    // progress_. The Transfer must therefore stay where it is until Perform is done.
    curl_easy_setopt(h, CURLOPT_ERRORBUFFER, error_buffer_);
    curl_easy_setopt(h, CURLOPT_USERAGENT, options_.user_agent.c_str());
    // A value of 0 or less leaves libcurl's own setting in force, here and for the total time.
    if (options_.connect_timeout_ms > 0) curl_easy_setopt(h, CURLOPT_CONNECTTIMEOUT_MS, options_.connect_timeout_ms);
    if (options_.total_timeout_ms > 0) curl_easy_setopt(h, CURLOPT_TIMEOUT_MS, options_.total_timeout_ms);
    // Progress calls are off by default; without this neither the stall limit nor cancelling would
    // work.
    curl_easy_setopt(h, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(h, CURLOPT_XFERINFOFUNCTION, OnProgress);
    curl_easy_setopt(h, CURLOPT_XFERINFODATA, &progress_);
    if (target->credentials) {
      curl_easy_setopt(h, CURLOPT_USERNAME, target->credentials->user.c_str());
      curl_easy_setopt(h, CURLOPT_PASSWORD, target->credentials->password.c_str());
      // Lets the library pick a method from those the server offers. That can take more than one
      // request, which is why uploads have SeekFile.
      curl_easy_setopt(h, CURLOPT_HTTPAUTH, static_cast<long>(CURLAUTH_ANY));
      // Plain ftp with a login must switch both connections to TLS or fail.
      curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    } else if (target->scheme == "ftps") {
      curl_easy_setopt(h, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
    }
    // "-" leaves it to the library to choose the local address that the server connects back to.
    if (options_.ftp_active) curl_easy_setopt(h, CURLOPT_FTPPORT, "-");
    if (options_.proxy_credentials) {
      proxy_password_ = options_.proxy_credentials->password;
      curl_easy_setopt(h, CURLOPT_PROXYUSERNAME, options_.proxy_credentials->user.c_str());
      curl_easy_setopt(h, CURLOPT_PROXYPASSWORD, options_.proxy_credentials->password.c_str());
      curl_easy_setopt(h, CURLOPT_PROXYAUTH, static_cast<long>(CURLAUTH_ANY));
    }
    return std::nullopt;
  }

  CURL* handle() const { return easy_.get(); }

  // Runs the transfer. The sinks fill in `local_error` (errno of a failed local read or
  // write) and `too_large` (a body refused for its size) while it runs.
  TransferResult Perform(const int* local_error, const bool* too_large = nullptr) {
    // The stall clock starts here and not in the constructor, so time spent on preparing the local
    // file does not count.
    progress_.last_move = Clock::now();
    const CURLcode rc = curl_easy_perform(easy_.get());
    long code = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_RESPONSE_CODE, &code);
    if (rc == CURLE_OK) return {TransferError::None, code, {}};
    // A proxy that wants a login answers the tunnel's CONNECT, not the request.
    long connect_code = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_HTTP_CONNECTCODE, &connect_code);
    // The response code does not carry this answer. Copying it over gives WithProxyLogin one value
    // to test for both kinds of proxy refusal.
    if (connect_code == 407) code = 407;

    curl_off_t down = 0, up = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_SIZE_DOWNLOAD_T, &down);
    curl_easy_getinfo(easy_.get(), CURLINFO_SIZE_UPLOAD_T, &up);
    // The buffer usually says more than the general text for the code, but the library does not
    // fill it for every error.
    std::string detail = error_buffer_[0] ? error_buffer_ : curl_easy_strerror(rc);
    TransferError error = TransferError::Protocol;
    switch (rc) {
      case CURLE_ABORTED_BY_CALLBACK:
        if (progress_.stalled) {
          error = TransferError::Timeout;
          detail = "no data moved for " + std::to_string(options_.stall_timeout_ms) + " ms";
        } else {
          error = TransferError::Cancelled;
          detail = "cancelled";
        }
        break;
      case CURLE_WRITE_ERROR:
        // Both write callbacks end in this code, so the flag separates a body over the limit from
        // a disk error.
        if (too_large && *too_large) {
          error = TransferError::TooLarge;
          detail = "the response is larger than expected";
        } else {
          error = TransferError::LocalFile;
          if (local_error && *local_error) detail = "cannot write the local file: " + SysError(*local_error);
        }
        break;
      case CURLE_READ_ERROR:
        error = TransferError::LocalFile;
        if (local_error && *local_error) detail = "cannot read the local file: " + SysError(*local_error);
        break;
      case CURLE_UNSUPPORTED_PROTOCOL:
        // A forbidden redirect gives the same code as a scheme the library does not support. Only
        // a transfer that began as https and was in fact redirected is reported as insecure; the
        // rest falls through to BadUrl.
        if (scheme_ == "https" && Redirected()) {
          error = TransferError::InsecureRedirect;
          detail = "redirected to " + EffectiveUrl() + ", which is not https; not followed";
          break;
        }
        [[fallthrough]];
      case CURLE_URL_MALFORMAT:
        error = TransferError::BadUrl;
        break;
      // A server that refuses the FTP log-in has refused the connection: nothing can be asked of it.
      case CURLE_LOGIN_DENIED:
      case CURLE_COULDNT_RESOLVE_HOST:
      case CURLE_COULDNT_RESOLVE_PROXY:
      case CURLE_COULDNT_CONNECT:
      case CURLE_FTP_CANT_GET_HOST:
      case CURLE_FTP_ACCEPT_FAILED:
        error = TransferError::Connect;
        break;
      case CURLE_RECV_ERROR:
      case CURLE_SEND_ERROR:
      case CURLE_GOT_NOTHING:
        // If any bytes moved, the connection had worked and was cut off; if none did, it counts as
        // never made.
        error = down + up > 0 ? TransferError::Incomplete : TransferError::Connect;
        break;
      case CURLE_PARTIAL_FILE:
        error = TransferError::Incomplete;
        break;
      case CURLE_OPERATION_TIMEDOUT:
        error = TransferError::Timeout;
        break;
      case CURLE_SSL_CONNECT_ERROR:
      case CURLE_PEER_FAILED_VERIFICATION:
      case CURLE_USE_SSL_FAILED:
      case CURLE_SSL_CERTPROBLEM:
      case CURLE_SSL_CIPHER:
      case CURLE_SSL_CACERT_BADFILE:
      case CURLE_SSL_ENGINE_NOTFOUND:
      case CURLE_SSL_ENGINE_SETFAILED:
      case CURLE_SSL_ENGINE_INITFAILED:
      case CURLE_SSL_ISSUER_ERROR:
      case CURLE_SSL_CRL_BADFILE:
      case CURLE_SSL_PINNEDPUBKEYNOTMATCH:
      case CURLE_SSL_INVALIDCERTSTATUS:
      case CURLE_SSL_SHUTDOWN_FAILED:
        error = TransferError::Tls;
        break;
      // Here the server was reached but refused the request; FTP refusals are put together with
      // HTTP error statuses.
      case CURLE_HTTP_RETURNED_ERROR:
      case CURLE_REMOTE_FILE_NOT_FOUND:
      case CURLE_REMOTE_ACCESS_DENIED:
      case CURLE_UPLOAD_FAILED:
      case CURLE_FTP_COULDNT_RETR_FILE:
      case CURLE_REMOTE_DISK_FULL:
      case CURLE_REMOTE_FILE_EXISTS:
      case CURLE_QUOTE_ERROR:
        error = TransferError::HttpStatus;
        break;
      default:
        break;
    }
    // Comes after the switch because a refused CONNECT can end with a general code, such as a
    // receive error, that the switch would put under Connect.
    if (code == 407) error = TransferError::HttpStatus;
    // The number is an errno for local files and a libcurl code otherwise, so it has meaning only
    // together with `error`. On Linux 28 is a full disk under LocalFile, but a timeout under
    // Timeout.
    const int number = error == TransferError::LocalFile && local_error && *local_error ? *local_error : rc;
    return Fail(error, Describe(detail), code, number);
  }

  // The failures of a Transfer are built here, so their messages pass through Hide.
  TransferResult Fail(TransferError error, std::string message, long code = 0, int system_error = 0) const {
    return Failure(error, Hide(std::move(message)), code, system_error);
  }

  std::string Describe(const std::string& detail) const { return std::string(verb_) + " " + url_ + ": " + detail; }

  // A failure found on this side of the transfer, after it was prepared.
  TransferResult Failed(TransferError error, const std::string& detail, long code = 0, int system_error = 0) const {
    return Fail(error, Describe(detail), code, system_error);
  }

 private:
  bool Redirected() const {
    long count = 0;
    curl_easy_getinfo(easy_.get(), CURLINFO_REDIRECT_COUNT, &count);
    return count > 0;
  }
  std::string EffectiveUrl() const {
    // This string belongs to the handle, so it is copied and not freed, unlike the parts in
    // ParseUrl.
    char* url = nullptr;
    curl_easy_getinfo(easy_.get(), CURLINFO_EFFECTIVE_URL, &url);
    return url ? url : "another address";
  }

  // Messages go to people and logs: a password never appears in them, whatever a server
  // echoes back.
  std::string Hide(std::string text) const {
    for (const std::string* secret : {&password_, &proxy_password_}) {
      // An empty string is found at the start of any text, so without this test the loop below
      // would never end.
      if (secret->empty()) continue;
      for (std::size_t at; (at = text.find(*secret)) != std::string::npos;) text.replace(at, secret->size(), "***");
    }
    return text;
  }

  const char* verb_;
  const TransferOptions& options_;
  std::unique_ptr<CURL, EasyCleanup> easy_;
  std::string url_;
  std::string scheme_;
  std::string trusted_;
  std::string password_;
  std::string proxy_password_;
  Progress progress_;
  char error_buffer_[CURL_ERROR_SIZE];
};

TransferResult DownloadOnce(const std::string& url, const stdfs::path& destination, const TransferOptions& options) {
  Transfer t("Download", options, false);
  if (auto refused = t.Prepare(url)) return *refused;

  // The local file is made before anything is asked of the server: a folder that cannot take
  // it fails at once instead of after a large cabinet has come over the line. When both sides
  // are at fault, the local one is reported; it is as true as the other.
  stdfs::path temp;
  FileSink sink;
  sink.fd = CreateTemporaryBeside(destination, temp);
  if (sink.fd < 0) {
    // errno is saved first, because the calls that build the message may change it.
    const int err = errno;
    return t.Failed(TransferError::LocalFile, "cannot create " + temp.string() + ": " + SysError(err), 0, err);
  }
  auto discard = [&](TransferResult r) {
    // The descriptor is -1 once it has been closed below, which prevents closing it a second time.
    if (sink.fd >= 0) ::close(sink.fd);
    ::unlink(temp.c_str());
    return r;
  };

  curl_easy_setopt(t.handle(), CURLOPT_WRITEFUNCTION, WriteToFile);
  curl_easy_setopt(t.handle(), CURLOPT_WRITEDATA, &sink);
  TransferResult r = t.Perform(&sink.error);
  if (!r.ok()) return discard(std::move(r));

  curl_off_t expected = -1, received = 0;
  curl_easy_getinfo(t.handle(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
  curl_easy_getinfo(t.handle(), CURLINFO_SIZE_DOWNLOAD_T, &received);
  // The expected size is -1 when the server named none, and the check is then skipped. With 25
  // announced and 10 received, the temporary file is dropped and the result is Incomplete.
  if (expected >= 0 && received != expected)
    return discard(t.Failed(TransferError::Incomplete, ShortBy("received", received, expected), r.response_code));

  // The content must be on disk before the rename makes it visible. exchange sets the descriptor
  // to -1 before close runs, so discard leaves it alone even when close fails.
  if (::fsync(sink.fd) != 0 || ::close(std::exchange(sink.fd, -1)) != 0) {
    const int err = errno;
    return discard(t.Failed(TransferError::LocalFile, "cannot write " + temp.string() + ": " + SysError(err), 0, err));
  }
  // Replaces an existing destination in one step; a failure before this point leaves the old file
  // as it was.
  if (::rename(temp.c_str(), destination.c_str()) != 0) {
    const int err = errno;
    return discard(
        t.Failed(TransferError::LocalFile, "cannot replace " + destination.string() + ": " + SysError(err), 0, err));
  }
  return r;
}

TransferResult DownloadToStringOnce(const std::string& url, std::string& out, const TransferOptions& options,
                                    std::size_t limit) {
  Transfer t("Download", options, false);
  if (auto refused = t.Prepare(url)) return *refused;
  StringSink sink;
  sink.limit = limit;
  curl_easy_setopt(t.handle(), CURLOPT_WRITEFUNCTION, WriteToString);
  curl_easy_setopt(t.handle(), CURLOPT_WRITEDATA, &sink);
  TransferResult r = t.Perform(nullptr, &sink.too_large);
  if (!r.ok()) return r;

  curl_off_t expected = -1;
  curl_easy_getinfo(t.handle(), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &expected);
  const auto received = static_cast<curl_off_t>(sink.body.size());
  if (expected >= 0 && received != expected)
    return t.Failed(TransferError::Incomplete, ShortBy("received", received, expected), r.response_code);
  // `out` is assigned only after the checks, so a failed call leaves the caller's string
  // unchanged.
  out = std::move(sink.body);
  return r;
}

TransferResult FileTimeOnce(const std::string& url, std::int64_t& seconds, const TransferOptions& options) {
  Transfer t("File time", options, false);
  if (auto refused = t.Prepare(url)) return *refused;
  // Asks for the headers alone; the file itself is not transferred.
  curl_easy_setopt(t.handle(), CURLOPT_NOBODY, 1L);
  curl_easy_setopt(t.handle(), CURLOPT_FILETIME, 1L);
  // The header lines that FTP reports as text are not wanted.
  StringSink discard;
  // 65536 bytes are enough room for header text. Without a write function of its own, the library
  // would print that text to standard output.
  discard.limit = 1 << 16;
  curl_easy_setopt(t.handle(), CURLOPT_WRITEFUNCTION, WriteToString);
  curl_easy_setopt(t.handle(), CURLOPT_WRITEDATA, &discard);
  TransferResult r = t.Perform(nullptr);
  if (!r.ok()) return r;
  curl_off_t time = -1;
  curl_easy_getinfo(t.handle(), CURLINFO_FILETIME_T, &time);
  // libcurl gives -1 when the time is unknown, so 0 is still accepted as a time. `seconds` is not
  // changed on failure.
  if (time < 0) return t.Failed(TransferError::Protocol, "the server gave no file time", r.response_code);
  seconds = static_cast<std::int64_t>(time);
  return r;
}

TransferResult UploadOnce(const stdfs::path& source, const std::string& url, const TransferOptions& options) {
  Transfer t("Upload", options, true);
  if (auto refused = t.Prepare(url)) return *refused;

  FileSource file;
  file.fd = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
  if (file.fd < 0) {
    const int err = errno;
    return t.Failed(TransferError::LocalFile, "cannot open " + source.string() + ": " + SysError(err), 0, err);
  }
  // Closes the file on each way out from here on; it is set up only after the open has succeeded.
  struct CloseFd {
    int fd;
    ~CloseFd() { ::close(fd); }
  } close_fd{file.fd};
  struct stat st;
  // A regular file has a size that can be announced before sending, and it can be rewound if the
  // body has to go out again.
  if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
    return t.Failed(TransferError::LocalFile, source.string() + " is not a regular file");
  const auto size = static_cast<curl_off_t>(st.st_size);

  CURL* h = t.handle();
  curl_easy_setopt(h, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(h, CURLOPT_INFILESIZE_LARGE, size);
  curl_easy_setopt(h, CURLOPT_READFUNCTION, ReadFromFile);
  curl_easy_setopt(h, CURLOPT_READDATA, &file);
  curl_easy_setopt(h, CURLOPT_SEEKFUNCTION, SeekFile);
  curl_easy_setopt(h, CURLOPT_SEEKDATA, &file);
  TransferResult r = t.Perform(&file.error);
  if (!r.ok()) return r;
  curl_off_t sent = 0;
  curl_easy_getinfo(h, CURLINFO_SIZE_UPLOAD_T, &sent);
  // The announced size was taken before the transfer, so a different count means that not exactly
  // that many bytes went out.
  if (sent != size) return t.Failed(TransferError::Incomplete, ShortBy("sent", sent, size), r.response_code);
  return r;
}

// A proxy that wants a login is asked for one through the options, and the transfer runs
// once more with it.
template <class Run>
TransferResult WithProxyLogin(const TransferOptions& options, Run run) {
  TransferResult r = run(options);
  // Asks only when the proxy wanted a login, a way to ask exists and none was given yet. A login
  // that is refused is not asked for again, so there are at most two runs.
  if (r.response_code != 407 || !options.proxy_login || options.proxy_credentials) return r;
  const std::optional<Credentials> login = options.proxy_login();
  // No answer means that the login was declined; the code and message of the first run are kept
  // and only the kind of error changes.
  if (!login) {
    r.error = TransferError::ProxyLoginRefused;
    return r;
  }
  TransferOptions again = options;
  again.proxy_credentials = *login;
  return run(again);
}

}  // namespace

// The options reach the inner function as a parameter and not through the capture, so the second
// run gets the copy that holds the proxy login. Each run starts with a new handle and a new
// temporary file.
TransferResult Download(const std::string& url, const stdfs::path& destination, const TransferOptions& options) {
  return WithProxyLogin(options, [&](const TransferOptions& o) { return DownloadOnce(url, destination, o); });
}

TransferResult DownloadToString(const std::string& url, std::string& out, const TransferOptions& options,
                                std::size_t limit) {
  return WithProxyLogin(options, [&](const TransferOptions& o) { return DownloadToStringOnce(url, out, o, limit); });
}

TransferResult FileTime(const std::string& url, std::int64_t& seconds, const TransferOptions& options) {
  return WithProxyLogin(options, [&](const TransferOptions& o) { return FileTimeOnce(url, seconds, o); });
}

TransferResult Upload(const stdfs::path& source, const std::string& url, const TransferOptions& options) {
  return WithProxyLogin(options, [&](const TransferOptions& o) { return UploadOnce(source, url, o); });
}

namespace {
// -1 asks the system; 0 and 1 are a test's answer.
std::atomic<int> connected_override{-1};
}  // namespace

// False with `error` 0 means that no interface qualifies; false with another value means that the
// system could not be asked. True says only that an interface is running with an address, not that
// a server can be reached.
bool NetworkConnected(int& error) {
  error = 0;
  if (const int forced = connected_override.load(); forced >= 0) return forced == 1;
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) != 0) {
    error = errno;
    return false;
  }
  bool connected = false;
  for (const ifaddrs* i = list; i != nullptr && !connected; i = i->ifa_next) {
    // Some interfaces are listed without an address, so the null test comes before any use of it.
    // Loopback is skipped because it is normally up even without a network.
    if (i->ifa_addr == nullptr || (i->ifa_flags & IFF_LOOPBACK) != 0) continue;
    if ((i->ifa_flags & IFF_UP) == 0 || (i->ifa_flags & IFF_RUNNING) == 0) continue;
    connected = i->ifa_addr->sa_family == AF_INET || i->ifa_addr->sa_family == AF_INET6;
  }
  freeifaddrs(list);
  return connected;
}

bool IsLoopbackHost(std::string_view host) {
  // IPv6 hosts stand in brackets within a URL, so "[::1]" is reduced to "::1" before the
  // comparison.
  if (!host.empty() && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
  if (host == "::1") return true;
  std::string lower(host);
  // tolower is undefined for negative values, and plain char may be signed, hence the cast for
  // bytes above 127.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // ".localhost" has 10 characters, so the size test asks for at least one more in front of it, as
  // in "a.localhost".
  if (lower == "localhost" || (lower.size() > 10 && lower.ends_with(".localhost"))) return true;
  return lower.starts_with("127.");
}

void SetNetworkConnectedForTesting(std::optional<bool> connected) {
  // nullopt becomes -1, which hands the question back to the system.
  connected_override.store(connected ? (*connected ? 1 : 0) : -1);
}

// Affects transfers prepared after this call, since Prepare takes its own copy; nullopt brings
// back the usual certificates.
void SetTrustedCertificatesForTesting(std::optional<std::filesystem::path> pem_file) {
  std::lock_guard lock(trusted_mutex);
  trusted_for_testing = pem_file ? std::optional<std::string>(pem_file->string()) : std::nullopt;
}

}  // namespace platform::net
