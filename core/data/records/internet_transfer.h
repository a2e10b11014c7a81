#pragma once
// URL splitting and the FTP, HTTP and HTTPS transfers of the utility module. The caller
// supplies every URL, user name, password and log path; nothing of them is kept. Every
// failure is written to the caller's log and, except where noted, shown in a box.

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/net/net.h"

namespace core {

// The login a proxy server asks for, typed by the person in a login box captioned `caption`
// (empty: the default caption); nothing when they cancel.
std::optional<platform::net::Credentials> AskProxyLogin(std::string_view caption = {});

inline constexpr int kSchemeFtp = 1;
inline constexpr int kSchemeHttp = 3;
inline constexpr int kSchemeHttps = 4;

// Scheme (case ignored), host, port (the scheme's default when none is given) and the
// position in `url` of the '/' that begins the path (0 when there is none). 1, or 0 for
// an unknown scheme or a port of 0.
int ParseUrl(std::string_view url, std::string& host, std::uint16_t& port, int& scheme, std::size_t& path_offset);

// FTP only: the server's last-write time of the file at `url`, as local calendar time in
// `time`. An HTTP or HTTPS URL is only logged. 1 on success, 0 on failure.
int GetRemoteFileTimeStamp(std::string_view url, std::string_view user, std::string_view password, std::tm& time,
                           std::string_view agent, std::string_view log_path);

// Fetches the file at `url` into `local_file`. The transfer goes to a temporary file that
// replaces the local file only when complete and answered with success, so a failed or
// refused transfer leaves an earlier file in place. The user name and password are sent
// only over TLS. 1 on success, 0 on failure.
int Download(std::string_view url, std::string_view user, std::string_view password, std::string_view local_file,
             std::string_view agent, std::string_view log_path);

// Puts each file into the FTP folder that `url` names (credentials only over TLS); an
// HTTP URL is only logged. 1 when every file was put, 0 otherwise.
int Upload(const std::vector<std::string>& files, std::string_view url, std::string_view user,
           std::string_view password, std::string_view agent, std::string_view log_path);

}  // namespace core
