/*
 * Reads and edits INI files by parsing the whole file into a list of classified lines and joining
 * that list again to write it. Each public call loads the file afresh, so no parsed state is kept
 * between calls. Lookups go from a section name to a range of line indexes, and from there to the
 * line of a key. The writing calls hold one process-wide mutex from the read to the rename, change
 * the line list, and hand it to Store together with the original text.
 */
#include "platform/ini/ini.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <fstream>
#include <iterator>
#include <mutex>
#include <optional>

#include "platform/text/text.h"

namespace platform::ini {
namespace {

namespace fs = std::filesystem;

// Read-modify-write of one file must not interleave with another in this process.
std::mutex g_write_mutex;

// Strips blanks and tabs but no carriage return, so Parse removes that one itself. The result is a
// view into the caller's text and must not outlive it.
std::string_view Trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t')) s.remove_suffix(1);
  return s;
}

// Folds only A to Z, byte by byte, so the answer does not depend on the locale; bytes of other
// UTF-8 characters have to match exactly.
bool SameName(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

// kOther takes blank lines, comments, broken headers and lines without a name. Lookups pass over
// them, but they stay in the list so that Render can write them back.
enum class LineKind { kOther, kSection, kKey };

// Render writes only `text`; the other fields are derived from it by Classify. Changing `name` or
// `value` alone would never reach the file.
struct Line {
  std::string text{};  // without its line end
  LineKind kind = LineKind::kOther;
  std::string name{};   // section or key name, trimmed
  std::string value{};  // key value, trimmed
};

struct Profile {
  std::string bom;  // kept as found
  std::string eol = "\r\n";
  bool final_eol = true;  // the last line had a line end
  std::vector<Line> lines;
};

// Expects a fresh Line, since name and value are not cleared for kOther. The ';' test has to come
// before the search for '=', or ";Commented=yes" would become a key.
void Classify(Line& line) {
  const std::string_view t = Trim(line.text);
  line.kind = LineKind::kOther;
  if (t.empty() || t.front() == ';') return;
  if (t.front() == '[') {
    const std::size_t close = t.find(']');
    if (close == std::string_view::npos) return;  // a broken header is neither section nor key
    line.kind = LineKind::kSection;
    line.name = std::string(Trim(t.substr(1, close - 1)));
    return;
  }
  // Only the first '=' splits, so "Expr=a=b=c" gives the value "a=b=c". Without one, eq is npos
  // and substr takes the whole line: "NoEquals" is a key with an empty value.
  const std::size_t eq = t.find('=');
  line.kind = LineKind::kKey;
  line.name = std::string(Trim(t.substr(0, eq)));
  line.value = eq == std::string_view::npos ? std::string() : std::string(Trim(t.substr(eq + 1)));
  if (line.name.empty()) line.kind = LineKind::kOther;
}

Profile Parse(std::string content) {
  Profile p;
  // The byte order mark is set aside so that a header on the first line still begins with '[';
  // Render puts it back in front.
  if (content.starts_with("\xEF\xBB\xBF")) {
    p.bom = content.substr(0, 3);
    content.erase(0, 3);
  }
  const std::size_t first_lf = content.find('\n');
  // The first line feed decides the style for the whole file; with no line feed at all the CR LF
  // default stays.
  if (first_lf != std::string::npos && (first_lf == 0 || content[first_lf - 1] != '\r')) p.eol = "\n";
  p.final_eol = content.empty() || content.back() == '\n';
  std::size_t start = 0;
  while (start < content.size()) {
    std::size_t end = content.find('\n', start);
    const std::size_t next = end == std::string::npos ? content.size() : end + 1;
    if (end == std::string::npos) end = content.size();
    // For "a=1\r\n" the line feed is at 4 and next is 5; end then steps back to 3, which leaves
    // the text "a=1".
    if (end > start && content[end - 1] == '\r') --end;
    Line line{content.substr(start, end - start)};
    Classify(line);
    p.lines.push_back(std::move(line));
    start = next;
  }
  return p;
}

// nullopt means the file could not be opened, while an empty file gives an empty string. The
// delete calls use the difference to return early.
std::optional<std::string> ReadAll(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return std::nullopt;
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Missing or unreadable files read as empty.
Profile Load(const fs::path& file) { return Parse(ReadAll(file).value_or(std::string())); }

// The last line gets a line end only when final_eol is set, so a file that stops in the middle of
// a line can be given back that way.
std::string Render(const Profile& p) {
  std::string out = p.bom;
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    out += p.lines[i].text;
    if (i + 1 < p.lines.size() || p.final_eol) out += p.eol;
  }
  return out;
}

// [begin, end) of the first section of that name: begin is its header line.
struct Range {
  std::size_t begin = 0, end = 0;
};

// The indexes in the result go stale as soon as lines are inserted or erased, so each caller makes
// one change per lookup.
std::optional<Range> FindSection(const Profile& p, std::string_view section) {
  const std::string_view want = Trim(section);
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    if (p.lines[i].kind != LineKind::kSection || !SameName(p.lines[i].name, want)) continue;
    std::size_t end = i + 1;
    while (end < p.lines.size() && p.lines[end].kind != LineKind::kSection) ++end;
    return Range{i, end};
  }
  return std::nullopt;
}

std::optional<std::size_t> FindKey(const Profile& p, const Range& r, std::string_view key) {
  const std::string_view want = Trim(key);
  for (std::size_t i = r.begin + 1; i < r.end; ++i)
    if (p.lines[i].kind == LineKind::kKey && SameName(p.lines[i].name, want)) return i;
  return std::nullopt;
}

// The view points into `p`, which must outlive it. nullopt means missing; a key that is present
// without a value gives an empty view, and ReadString treats the two differently.
std::optional<std::string_view> FindValue(const Profile& p, std::string_view section, std::string_view key) {
  const auto r = FindSection(p, section);
  if (!r) return std::nullopt;
  const auto k = FindKey(p, *r, key);
  if (!k) return std::nullopt;
  std::string_view v = p.lines[*k].value;
  // The size test keeps a lone quote, which is front and back at once, from being cut. Blanks
  // inside the quotes survive because the trimming was done before.
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front()) v = v.substr(1, v.size() - 2);
  return v;
}

bool HasLineBreak(std::string_view s) { return s.find_first_of("\r\n") != std::string_view::npos; }

// A ']' inside the name would close the header early: "A]x" would be read back as section A.
bool ValidSection(std::string_view section) {
  const std::string_view t = Trim(section);
  return !t.empty() && !HasLineBreak(section) && section.find(']') == std::string_view::npos;
}

// Refuses names that Classify would read back as something else: "k=v" would return as the key k,
// and ";x" as a comment.
bool ValidKey(std::string_view key) {
  const std::string_view t = Trim(key);
  return !t.empty() && !HasLineBreak(key) && key.find('=') == std::string_view::npos && t.front() != '[' &&
         t.front() != ';';
}

// Temporary file in the same folder, flushed to disk, then renamed over the target, so a
// reader sees the old file or the new one, never a part.
bool WriteAtomically(const fs::path& file, const std::string& content) {
  // The process id separates processes and the counter separates calls within one; O_EXCL makes
  // the open fail if the name is taken all the same.
  static std::atomic<unsigned> counter{0};
  const fs::path folder = file.parent_path().empty() ? fs::path(".") : file.parent_path();
  const fs::path temp = folder / ("." + file.filename().string() + ".tmp" + std::to_string(::getpid()) + "_" +
                                  std::to_string(counter.fetch_add(1)));
  mode_t mode = 0666;
  struct stat st {};
  const bool existed = ::stat(file.c_str(), &st) == 0;
  if (existed) mode = st.st_mode & 07777;
  const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, existed ? mode : 0666);
  if (fd < 0) return false;
  bool ok = true;
  std::size_t done = 0;
  while (ok && done < content.size()) {
    // write may take fewer bytes than offered, so the loop goes on from `done`; an interrupted
    // call is simply repeated.
    const ssize_t n = ::write(fd, content.data() + done, content.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0)
      ok = false;
    else
      done += static_cast<std::size_t>(n);
  }
  if (ok && existed) ok = ::fchmod(fd, mode) == 0;  // the umask must not narrow an existing file's mode
  // The data has to reach the disk before the rename, or a crash could leave the final name on
  // incomplete content. close can report a late write error, so its result counts too.
  if (ok) ok = ::fsync(fd) == 0;
  if (::close(fd) != 0) ok = false;
  if (ok) ok = ::rename(temp.c_str(), file.c_str()) == 0;
  if (!ok) ::unlink(temp.c_str());
  return ok;
}

// Writes the changed profile; an unchanged one leaves the file alone.
bool Store(const fs::path& file, const Profile& changed, const std::string& before) {
  const std::string after = Render(changed);
  if (after == before) return true;
  return WriteAtomically(file, after);
}

}  // namespace

std::string ReadString(const fs::path& file, std::string_view section, std::string_view key,
                       std::string_view default_value, std::size_t buffer_size) {
  // Without this, buffer_size - 1 below would wrap round to the largest size and nothing would be
  // cut.
  if (buffer_size == 0) return {};
  const Profile p = Load(file);
  std::string_view v;
  if (const auto found = FindValue(p, section, key)) {
    v = *found;
  } else {
    v = default_value;
    while (!v.empty() && v.back() == ' ') v.remove_suffix(1);
  }
  // The text is copied here, while the profile that `v` may point into is still alive. With
  // buffer_size 5 at most 4 bytes fit, so two three-byte characters are cut to the first one.
  return std::string(v.substr(0, text::FitOnBoundary(v, buffer_size - 1)));
}

int ReadInt(const fs::path& file, std::string_view section, std::string_view key, int default_value) {
  const Profile p = Load(file);
  const auto v = FindValue(p, section, key);
  if (!v || v->empty()) return default_value;
  return text::LeadingInt(*v);
}

bool WriteString(const fs::path& file, std::string_view section, std::string_view key, std::string_view value) {
  // Checked before the lock and the read, so a refused call does not touch the file.
  if (!ValidSection(section) || !ValidKey(key) || HasLineBreak(value)) return false;
  std::lock_guard lock(g_write_mutex);
  const std::string before = ReadAll(file).value_or(std::string());
  Profile p = Parse(before);
  auto line_for = [&](std::string_view name) {
    // Classify runs on the new line as well, so its kind and name agree with its text like those
    // of parsed lines.
    Line l{std::string(Trim(name)) + "=" + std::string(value)};
    Classify(l);
    return l;
  };
  const auto r = FindSection(p, section);
  if (!r) {
    if (!p.lines.empty()) {
      p.final_eol = true;
      // One blank line sets a new section apart from what comes before, unless the file already
      // ends in a blank line.
      if (!Trim(p.lines.back().text).empty()) p.lines.push_back(Line{});
    }
    Line header{"[" + std::string(Trim(section)) + "]"};
    Classify(header);
    p.lines.push_back(std::move(header));
    p.lines.push_back(line_for(key));
    p.final_eol = true;
  } else if (const auto k = FindKey(p, *r, key)) {
    const std::string name(p.lines[*k].name);  // keep the key as the file spells it
    p.lines[*k] = line_for(name);
  } else {
    // After the section's last non-blank line, so blank lines before the next header stay.
    std::size_t at = r->end;
    while (at > r->begin + 1 && Trim(p.lines[at - 1].text).empty()) --at;
    // The new line becomes the last one here and gets a line end. Inserted further up, it leaves
    // the file's own ending as it was.
    if (at == p.lines.size()) p.final_eol = true;
    p.lines.insert(p.lines.begin() + static_cast<std::ptrdiff_t>(at), line_for(key));
  }
  return Store(file, p, before);
}

// Removes the first match only. After "Dup=first" is gone, a later "dup=second" in the same
// section is the one that reads find.
bool DeleteKey(const fs::path& file, std::string_view section, std::string_view key) {
  std::lock_guard lock(g_write_mutex);
  const auto before = ReadAll(file);
  if (!before) return true;
  Profile p = Parse(*before);
  const auto r = FindSection(p, section);
  if (!r) return true;
  const auto k = FindKey(p, *r, key);
  if (!k) return true;
  p.lines.erase(p.lines.begin() + static_cast<std::ptrdiff_t>(*k));
  return Store(file, p, *before);
}

// Only the first section of that name goes, so a later one with the same name is then the one that
// is read.
bool DeleteSection(const fs::path& file, std::string_view section) {
  std::lock_guard lock(g_write_mutex);
  const auto before = ReadAll(file);
  if (!before) return true;
  Profile p = Parse(*before);
  const auto r = FindSection(p, section);
  if (!r) return true;
  p.lines.erase(p.lines.begin() + static_cast<std::ptrdiff_t>(r->begin),
                p.lines.begin() + static_cast<std::ptrdiff_t>(r->end));
  return Store(file, p, *before);
}

std::vector<std::string> SectionNames(const fs::path& file) {
  const Profile p = Load(file);
  std::vector<std::string> out;
  for (const Line& l : p.lines) {
    if (l.kind != LineKind::kSection) continue;
    // Names are compared without case against those already listed, so the spelling of the first
    // occurrence is kept.
    if (std::none_of(out.begin(), out.end(), [&](const std::string& s) { return SameName(s, l.name); }))
      out.emplace_back(l.name);
  }
  return out;
}

// Lists just the first section of that name, which matches the keys that ReadString can reach.
std::vector<std::string> KeyNames(const fs::path& file, std::string_view section) {
  const Profile p = Load(file);
  std::vector<std::string> out;
  const auto r = FindSection(p, section);
  if (!r) return out;
  for (std::size_t i = r->begin + 1; i < r->end; ++i) {
    const Line& l = p.lines[i];
    if (l.kind != LineKind::kKey) continue;
    if (std::none_of(out.begin(), out.end(), [&](const std::string& s) { return SameName(s, l.name); }))
      out.emplace_back(l.name);
  }
  return out;
}

}  // namespace platform::ini
