#include "updater/helpers.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <system_error>

#include "core/data/records/cabinet_packing.h"

namespace updater {

namespace stdfs = std::filesystem;

std::vector<std::string> SplitString(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  for (std::size_t at; (at = text.find(separator, start)) != std::string_view::npos; start = at + 1)
    pieces.emplace_back(text.substr(start, at - start));
  pieces.emplace_back(text.substr(start));
  return pieces;
}

bool IsVersion(std::string_view text) {
  if (text.size() != 12) return false;
  for (const char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

namespace {

std::string Trim(std::string_view s) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!s.empty() && blank(s.front())) s.remove_prefix(1);
  while (!s.empty() && blank(s.back())) s.remove_suffix(1);
  return std::string(s);
}

bool ReadWhole(const stdfs::path& path, std::string& out) {
  std::error_code ec;
  if (stdfs::is_directory(path, ec)) {
    errno = EISDIR;
    return false;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  try {
    out.assign(std::istreambuf_iterator<char>(in), {});
  } catch (const std::ios_base::failure&) {
    return false;
  }
  return !in.bad();
}

void ReplaceFile(const stdfs::path& path, const std::string& content) {
  std::random_device rd;
  const stdfs::path temp = path.string() + ".tmp" + std::to_string(rd() % 1000000);
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
  if (fd < 0) throw FileError("cannot create " + temp.string(), errno);
  std::size_t done = 0;
  while (done < content.size()) {
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      const int err = errno;
      ::close(fd);
      ::unlink(temp.c_str());
      throw FileError("cannot write " + temp.string(), err);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0 || ::close(fd) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    throw FileError("cannot write " + temp.string(), err);
  }
  if (::rename(temp.c_str(), path.c_str()) != 0) {
    const int err = errno;
    ::unlink(temp.c_str());
    throw FileError("cannot replace " + path.string(), err);
  }
}

}  // namespace

std::string ReadVersionLine(const stdfs::path& path) {
  std::error_code ec;
  if (!stdfs::exists(path, ec)) return kNoVersion;
  std::string content;
  if (!ReadWhole(path, content)) throw FileError("cannot read " + path.string(), errno);
  return Trim(content.substr(0, content.find('\n')));
}

std::vector<std::string> ReadTextLines(const stdfs::path& path) {
  std::string content;
  if (!ReadWhole(path, content)) return {};
  std::vector<std::string> lines = SplitString(content, '\n');
  if (!lines.empty() && lines.back().empty()) lines.pop_back();
  for (auto& line : lines) line = Trim(line);
  return lines;
}

void WriteVersionText(const stdfs::path& path, std::string_view text) {
  std::string old;
  std::error_code ec;
  if (stdfs::exists(path, ec) && !ReadWhole(path, old)) throw FileError("cannot read " + path.string(), errno);
  std::string content(text);
  if (old.size() > content.size()) content += old.substr(content.size());
  ReplaceFile(path, content);
}

void WriteTextLines(const stdfs::path& path, const std::vector<std::string>& lines) {
  std::string text;
  for (const auto& line : lines) text += line + "\r\n";
  WriteVersionText(path, text);
}

namespace {

struct Texts {
  const char* english;
  const char* japanese;
};

const std::map<int, Texts>& MessageTable() {
  static const std::map<int, Texts> table = {
      {3, {"Failed to get current version.", "現バージョンの取得は失敗しました。"}},
      {4, {"Wrong version format %s", "バージョン文字列のフォーマットは正しくありません。%s"}},
      {5,
       {"Found new version: %s\ncurrent is: %s\nApplication will be restarted during update.Do you want to update?",
        "新しいバージョンがありました：%s\n現バージョンは：%s\n更新中アプリケーションが再起動します。更新しますか？"}},
      {6,
       {"No need update!\nCurrent version: %s is the latest.",
        "更新の必要がありません。\n現バージョン：%s は既に最新バージョンです。"}},
      {7, {"Extract...%02d%%\n%s", "解凍中...%02d%%\n%s"}},
      {8, {"Decompression failed in FDICreate ErrorCode:%s", "解凍失敗 FDICreate ErrorCode:%s"}},
      {9, {"%s is NOT a cab compressed file!", "%s はCabで圧縮されたファイルではありません。"}},
      {10, {"Extract %s", "%s解凍"}},
      {11, {"Decompression failed in FDICopy ErrorCode:%s", "解凍失敗 FDICopy ErrorCode:%s"}},
      {12, {"Decompression failed in FDIDestroy ErrorCode:%s", "解凍失敗 FDIDestroy ErrorCode:%s"}},
      {13, {"Local folder does NOT exist: %s", "ローカルフォルダ %s は存在しません。"}},
      {14, {"%s is NOT a folder", "%s はフォルダではありません。"}},
      {16, {"UPDATE [%d/%d] %s", "更新 [%d/%d] %s"}},
      {17,
       {"This computer is not connected to any network LastError=%d",
        "このパソコンはネットワークに接続されていません。LastError=%d"}},
      {18, {"InternetOpen Failed LastError=%d", "ダウンロード失敗 InternetOpen LastError=%d"}},
      {19, {"InternetConnect Failed LastError=%d", "ダウンロード失敗 InternetConnect LastError=%d"}},
      {20, {"FtpOpenFile Failed  LastError=%d", "ダウンロード失敗 FtpOpenFile LastError=%d"}},
      {21, {"HttpOpenRequest Failed LastError=%d", "ダウンロード失敗 HttpOpenRequest LastError=%d"}},
      {22, {"HttpSendRequest failed LastError=%d", "ダウンロード失敗 HttpSendRequest LastError=%d"}},
      {23, {"Downloading...%02d%%\n%dKB/%dKB", "ダウンロード中...%02d%%\n%dKB/%dKB"}},
      {24,
       {"Failed to create local file to receive download data LastError=%d",
        "ダウンロードデータを保存するファイルの作成は失敗しました。LastError=%d"}},
      {25, {"Download got unsucceeded HTTP ResponseCode:%d", "成功ではないHTTP応答コードを受信しました。:%d"}},
      {26, {"Unknown download Error LastError=%d", "ダウンロード中原因不明エラー発生しました。LastError=%d"}},
      {28, {"Unknown Error in Decompression LastError=%d", "解凍中原因不明エラー発生しました。LastError=%d"}},
      {29, {"Unknown Error in Update LastError=%d", "更新中原因不明エラー発生しました。LastError=%d"}},
      {30, {"Update Finished!\nProgram will restart automatically.", "更新完了\nプログラムが自動で再起動します。"}},
      {31, {"Failed to kill %s", "アプリケーション%sの終了は失敗しました。"}},
      {32,
       {"Found same version: %s as current\nDo you want to proceed update?",
        "現バージョン：%sと同じです\nデータ更新しますか？"}},
      {33,
       {"Failed to get timestamp from cab file on server.",
        "サーバーのCabファイルからタイムスタンプの取得は失敗しました。"}},
      {34, {"Download %s", "%sダウンロード"}},
  };
  return table;
}

bool JapaneseUser() {
  for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') return std::string_view(value).substr(0, 2) == "ja";
  }
  return false;
}

}  // namespace

std::string LoadMessageString(int id) {
  const auto& table = MessageTable();
  const auto it = table.find(id);
  if (it == table.end()) return {};
  return JapaneseUser() ? it->second.japanese : it->second.english;
}

std::string FdiErrorName(int code) {
  // The updater names code 10 as the abort too; the program's own table calls it the wrong cabinet.
  return code == 10 ? "FDIERROR_USER_ABORT" : core::FdiErrorName(code);
}

std::string Format(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int n = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  std::string out(n > 0 ? static_cast<std::size_t>(n) : 0, '\0');
  if (n > 0) std::vsnprintf(out.data(), out.size() + 1, format, args);
  va_end(args);
  return out;
}

}  // namespace updater
