#pragma once
// Crash tests of the data files: a child process runs a real operation on a folder and is
// killed with SIGKILL at its n-th write (crash_test::KillAtWrite), some kills tearing the
// write they hit; the parent then opens the folder with the program's own readers and checks
// that every record of every file holds its old or its new bytes.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <mutex>
#include <random>
#include <string>
#include <vector>

#include "platform/fs/fs.h"

namespace platform::fs::crash_harness {

namespace stdfs = std::filesystem;

// The regular files below a folder by their relative path, hidden ones (journals and
// temporaries) left out.
using Snapshot = std::map<std::string, std::vector<std::uint8_t>>;

inline bool Hidden(const stdfs::path& relative) {
  for (const auto& part : relative)
    if (!part.empty() && part.string()[0] == '.' && part != "." && part != "..") return true;
  return false;
}

// Reads the folder into `into`, reusing its buffers: the harness frees little, so the
// sanitizers' quarantine stays small and each fork stays cheap.
inline void Take(const stdfs::path& folder, Snapshot& into) {
  std::vector<std::string> seen;
  for (const auto& e : stdfs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    const stdfs::path rel = e.path().lexically_relative(folder);
    if (Hidden(rel)) continue;
    seen.push_back(rel.string());
    auto& bytes = into[seen.back()];
    bytes.resize(static_cast<std::size_t>(e.file_size()));
    std::ifstream(e.path(), std::ios::binary)
        .read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  for (auto it = into.begin(); it != into.end();)
    it = std::find(seen.begin(), seen.end(), it->first) == seen.end() ? into.erase(it) : std::next(it);
}
inline Snapshot Take(const stdfs::path& folder) {
  Snapshot s;
  Take(folder, s);
  return s;
}

// The journals a run left below the folder.
inline std::vector<std::string> Journals(const stdfs::path& folder) {
  std::vector<std::string> found;
  for (const auto& e : stdfs::recursive_directory_iterator(folder))
    if (e.path().extension() == ".journal") found.push_back(e.path().lexically_relative(folder).string());
  return found;
}

// Puts the folder back as `s` holds it; files that equal it are left alone.
inline void Restore(const stdfs::path& folder, const Snapshot& s, const Snapshot& now) {
  std::vector<stdfs::path> extra;
  for (const auto& e : stdfs::recursive_directory_iterator(folder)) {
    if (!e.is_regular_file()) continue;
    const std::string rel = e.path().lexically_relative(folder).string();
    if (s.count(rel) == 0) extra.push_back(e.path());
  }
  for (const auto& p : extra) stdfs::remove(p);
  for (const auto& [rel, bytes] : s) {
    const auto it = now.find(rel);
    if (it != now.end() && it->second == bytes) continue;
    stdfs::create_directories((folder / rel).parent_path());
    std::ofstream(folder / rel, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
}

// What the recovery of one kill point reported.
inline std::vector<std::string>& Reports() {
  static std::vector<std::string> reports;
  return reports;
}
inline void Collect(const std::string& text) { Reports().push_back(text); }

struct ChildEnd {
  bool killed = false;
  bool succeeded = false;     // the operation returned success
  std::uint64_t writes = 0;   // when it finished
  std::uint64_t reports = 0;  // recoveries it reported
};

// Runs `operation` in a child, so that the parent's tables stay as they are; with `kill_at`
// > 0 the child dies at that write.
inline ChildEnd RunChild(const std::function<bool()>& operation, std::uint64_t kill_at, std::uint64_t tear_seed) {
  int pipe_fds[2];
  if (::pipe(pipe_fds) != 0) return {};
  std::fflush(nullptr);
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::close(pipe_fds[0]);
    Reports().clear();
    SetRecoveryReporter(&Collect);
    crash_test::KillAtWrite(kill_at, tear_seed);
    const bool ok = operation();
    const std::uint64_t counts[2] = {crash_test::WriteCount(), Reports().size()};
    crash_test::KillAtWrite(0);
    if (::write(pipe_fds[1], counts, sizeof counts) != sizeof counts) ::_exit(3);
    ::_exit(ok ? 0 : 1);
  }
  ::close(pipe_fds[1]);
  ChildEnd end;
  std::uint64_t counts[2] = {0, 0};
  if (::read(pipe_fds[0], counts, sizeof counts) == sizeof counts) {
    end.writes = counts[0];
    end.reports = counts[1];
  }
  ::close(pipe_fds[0]);
  int status = 0;
  ::waitpid(pid, &status, 0);
  end.killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
  end.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return end;
}

// The size of the records a file is written in; 0 for a file written whole.
using RecordSizeOf = std::function<std::size_t(const std::string& relative)>;

enum class State { Old, New, Between, Corrupt };

// Each record of each file against the folder before and after the operation.
inline State Compare(const Snapshot& before, const Snapshot& after, const Snapshot& now, const RecordSizeOf& size_of,
                     const std::function<bool(const std::string&)>& skip, std::string& fault) {
  bool any_old = false, any_new = false;
  std::map<std::string, int> names;
  for (const auto* s : {&before, &after, &now})
    for (const auto& kv : *s) names[kv.first] = 0;
  static const std::vector<std::uint8_t> kNone;
  // A missing record file and an empty one hold the same: no records.
  const auto bytes_of = [](const Snapshot& s, const std::string& rel) -> const std::vector<std::uint8_t>& {
    const auto it = s.find(rel);
    return it == s.end() ? kNone : it->second;
  };
  for (const auto& [rel, unused] : names) {
    (void)unused;
    if (skip(rel)) continue;
    const auto& bb = bytes_of(before, rel);
    const auto& ab = bytes_of(after, rel);
    const auto& nb = bytes_of(now, rel);
    std::size_t r = size_of(rel);
    const std::size_t longest = std::max({bb.size(), ab.size(), nb.size()});
    if (r == 0) r = std::max<std::size_t>(longest, 1);
    const auto same = [r](const std::vector<std::uint8_t>& x, const std::vector<std::uint8_t>& y, std::size_t i) {
      const std::size_t xf = std::min(x.size(), i * r), xt = std::min(x.size(), (i + 1) * r);
      const std::size_t yf = std::min(y.size(), i * r), yt = std::min(y.size(), (i + 1) * r);
      return xt - xf == yt - yf && (xt == xf || std::memcmp(x.data() + xf, y.data() + yf, xt - xf) == 0);
    };
    for (std::size_t i = 0; i * r < longest; ++i) {
      const bool old = same(nb, bb, i), neu = same(nb, ab, i);
      if (!old && !neu) {
        fault = rel + ": record " + std::to_string(i) + " is neither old nor new";
        return State::Corrupt;
      }
      any_old |= old && !neu;
      any_new |= neu && !old;
    }
  }
  if (any_old && any_new) return State::Between;
  return any_new ? State::New : State::Old;
}

struct Table {
  std::string operation;
  int kill_points = 0;
  int old_state = 0, new_state = 0, between = 0, torn_detected = 0, corrupt = 0, unreadable = 0;
  std::uint64_t writes = 0;
};

inline void Print(const Table& t) {
  std::printf(
      "CRASH %-44s writes %5llu  kill points %4d  old %4d  new %4d  between %4d  torn-detected %4d  corrupt %d  "
      "unreadable %d\n",
      t.operation.c_str(), static_cast<unsigned long long>(t.writes), t.kill_points, t.old_state, t.new_state,
      t.between, t.torn_detected, t.corrupt, t.unreadable);
  std::fflush(stdout);
}

struct Run {
  std::string name;
  stdfs::path folder;               // what the operation changes
  std::function<bool()> operation;  // runs in the child
  std::function<bool()> read_back;  // the program's readers, in the parent; false when they fail
  RecordSizeOf record_size = [](const std::string&) { return std::size_t{0}; };
  // Files that hold neither the old nor the new bytes by design (a side file that holds both
  // states while the main file changes): read_back checks them.
  std::function<bool(const std::string&)> checked_by_readers = [](const std::string&) { return false; };
  int kill_points = 300;
  // The readers run in the parent, saving a fork per kill point; read_back must then leave
  // what the operation reads as it found it.
  bool read_in_parent = false;
  std::uint64_t seed = 1;
};

// Kills the operation at `kill_points` writes (every write, torn and not, when there are few;
// else seeded picks, every other one torn) and checks the folder after each.
inline Table RunKillPoints(const Run& run) {
  Table t;
  t.operation = run.name;
  crash_test::SetFlushes(false);
  const Snapshot before = Take(run.folder);
  const ChildEnd clean = RunChild(run.operation, 0, 0);
  EXPECT_TRUE(clean.succeeded) << run.name << ": the operation fails without a kill";
  EXPECT_TRUE(Journals(run.folder).empty()) << run.name << ": a finished operation leaves a journal";
  const Snapshot after = Take(run.folder);
  EXPECT_NE(before, after) << run.name << ": the operation changes nothing";
  t.writes = clean.writes;

  // Every write untorn when they are fewer than the kill points, the rest seeded picks of a
  // write, every other one (or all, after the untorn round) torn at a seeded byte.
  std::vector<std::pair<std::uint64_t, std::uint64_t>> points;  // write, tear seed
  std::mt19937_64 rng(run.seed);
  const auto budget = static_cast<std::uint64_t>(run.kill_points);
  const bool every = clean.writes > 0 && clean.writes <= budget / 2;
  if (every)
    for (std::uint64_t n = 1; n <= clean.writes; ++n) points.emplace_back(n, 0);
  while (clean.writes > 0 && points.size() < budget) {
    const std::uint64_t n = 1 + rng() % clean.writes;
    points.emplace_back(n, (every || points.size() % 2 != 0) ? (rng() | 1) : 0);
  }
  Snapshot now = after;
  for (const auto& [n, tear] : points) {
    Restore(run.folder, before, now);
    const ChildEnd end = RunChild(run.operation, n, tear);
    EXPECT_TRUE(end.killed) << run.name << ": not killed at write " << n;
    // The readers run in a child too; they reopen every record file of the folder, as the
    // program's other readers would.
    const auto read_folder = [&run] {
      const bool ok = run.read_back();
      for (const auto& e : stdfs::recursive_directory_iterator(run.folder))
        if (e.is_regular_file() && !Hidden(e.path().lexically_relative(run.folder))) {
          RecordFile f;
          f.OpenHost(e.path(), 1, RecordFile::Access::Read);
        }
      return ok;
    };
    ChildEnd read;
    if (run.read_in_parent) {
      Reports().clear();
      SetRecoveryReporter(&Collect);
      read.succeeded = read_folder();
      read.reports = Reports().size();
      SetRecoveryReporter(nullptr);
    } else {
      read = RunChild(read_folder, 0, 0);
    }
    const bool readable = read.succeeded;
    const auto left = Journals(run.folder);
    EXPECT_TRUE(left.empty()) << run.name << ": a journal outlives the reopen at write " << n << ": " << left[0];
    Take(run.folder, now);
    std::string fault;
    const State s = Compare(before, after, now, run.record_size, run.checked_by_readers, fault);
    ++t.kill_points;
    t.unreadable += !readable;
    EXPECT_TRUE(readable) << run.name << ": the readers fail after a kill at write " << n;
    EXPECT_NE(s, State::Corrupt) << run.name << ": kill at write " << n << " tear " << tear << ": " << fault;
    if (read.reports > 0) ++t.torn_detected;
    switch (s) {
      case State::Old:
        ++t.old_state;
        break;
      case State::New:
        ++t.new_state;
        break;
      case State::Between:
        ++t.between;
        break;
      case State::Corrupt:
        ++t.corrupt;
        break;
    }
  }
  Restore(run.folder, before, now);
  crash_test::SetFlushes(true);
  Print(t);
  return t;
}

}  // namespace platform::fs::crash_harness
