/*
 * Reads main records one at a time, tracks the images lying beside a store, and drops records from
 * a store's files. A deletion survives a kill because each stage leaves a trace: a hidden plan of
 * image moves, copies holding the kept records, a mark saying the copies are complete, then the
 * renames and the image moves. At an open, FinishCompaction must come before
 * FinishImageRenumbering, which judges by the main file's record count whether the compaction took
 * place. The two writers at the end put down a main record before they touch its companions.
 */
#include "database/measure_sets/measured_support.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <span>
#include <system_error>

#include "core/data/records/measure_data_files.h"
#include "core/data/records/record_buffers.h"
#include "core/data/settings_block.h"
#include "platform/text/text.h"

namespace database {

MeasureSetMainReader::MeasureSetMainReader(const std::string& path) : bytes_(core::measure_codec::set::kSize) {
  file_.Open(path, bytes_.size(), platform::fs::RecordFile::Access::Read);
}

bool MeasureSetMainReader::Read(int i) {
  namespace set = core::measure_codec::set;
  if (!file_.IsOpen() || i < 0) return false;
  const std::uint64_t at = static_cast<std::uint64_t>(i) * set::kSize;
  // Two ranges are read, the record's start and everything from the comment on. The bytes between
  // them are not fetched and keep the zeros the buffer was built with, so Unpack still gets a
  // full-size record.
  const std::span<std::uint8_t> head(bytes_.data(), set::kBlock);
  const std::span<std::uint8_t> tail(bytes_.data() + set::kComment, set::kSize - set::kComment);
  if (file_.ReadAt(at, head) != static_cast<long long>(head.size()) ||
      file_.ReadAt(at + set::kComment, tail) != static_cast<long long>(tail.size()))
    return false;
  core::measure_codec::Unpack(bytes_, record_);
  return true;
}

bool MeasureSetMainReader::ReadId(int i) {
  namespace set = core::measure_codec::set;
  if (!file_.IsOpen() || i < 0) return false;
  const std::uint64_t at = static_cast<std::uint64_t>(i) * set::kSize;
  // The record must be whole: its last byte is in the file.
  std::uint8_t last = 0;
  if (file_.ReadAt(at + set::kSize - 1, std::span(&last, 1)) != 1) return false;
  const std::span<std::uint8_t> id(bytes_.data(), set::kIdWidth);
  if (file_.ReadAt(at, id) != static_cast<long long>(id.size())) return false;
  // Just the ID is replaced: the other fields of record_ still hold what the last successful Read
  // left, so after ReadId use Id() and not the whole Record().
  record_.id = core::measure_codec::GetText(bytes_, set::kId, set::kIdWidth);
  return true;
}

namespace {

// Lower case makes lookups ignore case, as Windows file names do: "C:\m\A_MS.BMP" becomes
// "a_ms.bmp". The folder is lost, so the paths given to StoreImages must lie in the folder it
// listed.
std::string NameOf(const std::string& path) {
  const auto slash = path.find_last_of("\\/");
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  return name;
}

}  // namespace

StoreImages::StoreImages(const std::string& any_image_path) {
  const auto slash = any_image_path.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? "" : any_image_path.substr(0, slash + 1);
  for (const auto& f : platform::fs::FindFiles(folder + "*"))
    if (!f.is_folder) names_.push_back(NameOf(f.name));
  std::sort(names_.begin(), names_.end());
}

bool StoreImages::Exists(const std::string& path) const {
  return std::binary_search(names_.begin(), names_.end(), NameOf(path));
}

void StoreImages::Delete(const std::string& path) {
  const std::string name = NameOf(path);
  const auto it = std::lower_bound(names_.begin(), names_.end(), name);
  if (it == names_.end() || *it != name) return;
  platform::fs::DeleteFile(path);
  names_.erase(it);
}

// The old image at `to` goes first, even when `from` has none, so a record without an image does
// not inherit another's. The two paths must differ, or the image would be deleted before the move.
void StoreImages::MoveOver(const std::string& from, const std::string& to) {
  Delete(to);
  if (!Exists(from)) return;
  if (platform::fs::MoveFile(from, to)) {
    const std::string f = NameOf(from), t = NameOf(to);
    names_.erase(std::lower_bound(names_.begin(), names_.end(), f));
    names_.insert(std::lower_bound(names_.begin(), names_.end(), t), t);
  }
}

namespace {

// "C:\m\Pairs.mdat" gives "C:\m\.Pairs.mdat.images".
std::string PlanPath(const std::string& main_path) {
  const auto slash = main_path.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? "" : main_path.substr(0, slash + 1);
  return folder + "." + main_path.substr(slash == std::string::npos ? 0 : slash + 1) + ".images";
}

// The hidden name beside a move's new place that the first round moves the image to.
std::string Parked(const std::string& to) {
  const auto slash = to.find_last_of("\\/");
  const std::string folder = slash == std::string::npos ? "" : to.substr(0, slash + 1);
  return folder + "." + to.substr(slash == std::string::npos ? 0 : slash + 1) + ".moving";
}

// The plan: "records <n> round <r>", then a line a move ("M", had, from, to) and a line a
// removal ("R", path), fields separated by tabs.
std::string PlanText(const ImageRenumbering& plan, std::uint64_t records_after, int round) {
  std::string text = "records " + std::to_string(records_after) + " round " + std::to_string(round) + "\n";
  for (const auto& m : plan.moves)
    text += std::string("M\t") + (m.had ? "1" : "0") + "\t" + m.from + "\t" + m.to + "\n";
  for (const auto& r : plan.removals) text += "R\t" + r + "\n";
  return text;
}

// Appends to the plan's lists, so the caller passes an empty plan. False when the file cannot be
// read, is empty or does not start with the two numbers; later lines of another shape are skipped.
bool ReadPlan(const std::string& main_path, ImageRenumbering& plan, std::uint64_t& records_after, int& round) {
  const auto bytes = platform::fs::ReadWholeFile(PlanPath(main_path));
  if (!bytes) return false;
  const std::string text(bytes->begin(), bytes->end());
  std::size_t at = 0;
  bool first = true;
  while (at < text.size()) {
    const std::size_t end = std::min(text.find('\n', at), text.size());
    const std::string line = text.substr(at, end - at);
    at = end + 1;
    if (first) {
      unsigned long long n = 0;
      if (std::sscanf(line.c_str(), "records %llu round %d", &n, &round) != 2) return false;
      records_after = n;
      first = false;
      continue;
    }
    std::vector<std::string> f;
    for (std::size_t p = 0;;) {
      const std::size_t tab = line.find('\t', p);
      f.push_back(line.substr(p, tab == std::string::npos ? std::string::npos : tab - p));
      if (tab == std::string::npos) break;
      p = tab + 1;
    }
    if (f.size() == 4 && f[0] == "M") plan.moves.push_back({f[2], f[3], f[1] == "1"});
    if (f.size() == 2 && f[0] == "R") plan.removals.push_back(f[1]);
  }
  return !first;
}

}  // namespace

bool PlanImageRenumbering(const std::string& main_path, const ImageRenumbering& plan, std::uint64_t records_after) {
  return platform::fs::WriteFileAtomically(PlanPath(main_path), PlanText(plan, records_after, 1));
}

void DropImageRenumbering(const std::string& main_path) { platform::fs::DeleteFile(PlanPath(main_path)); }

// Sources and targets overlap: when record 1 goes, image 2 moves to 1 and image 3 to 2. Direct
// moves cut short would leave no way to tell whether the image at 2 is the old or the new one,
// hence the stop at hidden names. A plan found in round 2 skips the parking.
void CarryOutImageRenumbering(const std::string& main_path) {
  ImageRenumbering plan;
  std::uint64_t records_after = 0;
  int round = 0;
  if (!ReadPlan(main_path, plan, records_after, round)) return;
  if (round == 1) {
    // Only hidden names are written in this round, so every image still at `from` is unmoved.
    for (const auto& m : plan.moves)
      if (m.had && platform::fs::FileExists(m.from) && !platform::fs::FileExists(Parked(m.to)))
        platform::fs::MoveFile(m.from, Parked(m.to));
    // Round 2 is on disk before any final name is written. From then on a `from` path may hold an
    // image already put in place for another record, and parking it again would misplace it. When
    // the write fails, the images wait at their hidden names for a later open.
    if (!platform::fs::WriteFileAtomically(PlanPath(main_path), PlanText(plan, records_after, 2))) return;
  }
  for (const auto& m : plan.moves) {
    if (m.had && !platform::fs::FileExists(Parked(m.to))) continue;  // already in place
    // Reached also for a record without an image: what lies at its new number belonged to another
    // record and goes.
    platform::fs::DeleteFile(m.to);
    if (m.had) platform::fs::MoveFile(Parked(m.to), m.to);
  }
  for (const auto& r : plan.removals) platform::fs::DeleteFile(r);
  // Comes last, so that an earlier kill leaves the plan and the next open repeats round 2, where
  // moves already done are skipped.
  DropImageRenumbering(main_path);
}

void FinishImageRenumbering(const std::string& main_path, std::size_t record_size) {
  ImageRenumbering plan;
  std::uint64_t records_after = 0;
  int round = 0;
  if (!platform::fs::FileExists(PlanPath(main_path))) return;
  if (!ReadPlan(main_path, plan, records_after, round)) {
    DropImageRenumbering(main_path);
    return;
  }
  // Whole records are counted: 123,600 bytes of 41,200-byte records are 3. A deletion lowers the
  // count, so equality with the planned number means that the compacted file is in place.
  const auto size = platform::fs::FileSize(main_path);
  // The records were compacted: the images follow; else the deletion never happened.
  if (size && record_size != 0 && *size / record_size == records_after)
    CarryOutImageRenumbering(main_path);
  else
    DropImageRenumbering(main_path);
}

std::vector<StoreFile> MeasureSetFamily(const std::string& main_path) {
  return {{main_path, core::kMeasureDataSetRecordSize, true},
          {core::CompanionPath(main_path, "mdat2"), core::kMeasureDataSetRecord2Size, false},
          {core::CompanionPath(main_path, "mdat3"), core::kMeasureDataSetRecord3Size, false},
          {core::CompanionPath(main_path, "mdat4"), core::kMeasureDataSetRecord4Size, false},
          {core::CompanionPath(main_path, "mdat5"), core::kMeasureDataSetRecord5Size, false}};
}

std::vector<StoreFile> MeasureFormulationFamily(const std::string& main_path) {
  return {{main_path, core::kMeasureDataRecordSize, true},
          {core::CompanionPath(main_path, "mdat2"), core::kMeasureDataImageRecordSize, false}};
}

namespace {

std::string ReadyMark(const std::vector<StoreFile>& family) {
  for (const StoreFile& f : family)
    if (f.main) return f.path + ".compact.ready";
  return {};
}

}  // namespace

bool FinishCompaction(const std::vector<StoreFile>& family) {
  const std::string mark = ReadyMark(family);
  if (mark.empty()) return false;
  const bool ready = platform::fs::FileExists(mark);
  // Companions are handled in pass 0 and the main file in pass 1, whatever the family's order, so
  // the main file's record count changes after the companions have had their turn.
  for (int pass = 0; pass < 2; ++pass)
    for (const StoreFile& f : family) {
      if (f.main != (pass == 1)) continue;
      const std::string copy = f.path + ".compact";
      if (!platform::fs::FileExists(copy)) continue;
      if (ready)
        platform::fs::ReplaceFile(copy, f.path);
      else
        platform::fs::DeleteFile(copy);
    }
  // Removed after the renames: without the mark, the next run would take any remaining copies for
  // unfinished ones and delete them.
  if (ready) platform::fs::DeleteFile(mark);
  return ready;
}

bool CompactStore(const std::vector<StoreFile>& family, const std::vector<bool>& keep) {
  using platform::fs::RecordFile;
  // A mark left from an earlier run would vouch for the half-written copies of this one, so old
  // leftovers are settled first.
  FinishCompaction(family);
  std::vector<std::string> copies;
  auto discard = [&copies] {
    for (const std::string& c : copies) platform::fs::DeleteFile(c);
    return false;
  };
  std::vector<const StoreFile*> present;
  for (const StoreFile& f : family) {
    if (!platform::fs::FileExists(f.path)) {
      if (f.main) return discard();
      continue;
    }
    RecordFile source;
    if (!source.Open(f.path, f.record_size, RecordFile::Access::Read)) return discard();
    const std::string copy = f.path + ".compact";
    platform::fs::DeleteFile(copy);
    copies.push_back(copy);
    // A companion shorter than the main file reads as zeros past its end: its copy stays as
    // short, holding the kept records it has.
    const std::uint64_t present_records =
        f.main ? keep.size() : std::min<std::uint64_t>(source.Count().value_or(0), keep.size());
    // With keep = {true, false, true, true}, a companion of 2 records has 1 kept record, while the
    // main file's copy gets 3.
    const auto kept_here = static_cast<std::uint64_t>(
        std::count(keep.begin(), keep.begin() + static_cast<std::ptrdiff_t>(present_records), true));
    RecordFile target;
    if (!target.Open(copy, f.record_size, RecordFile::Access::ReadWriteCreate) || !target.SetLength(kept_here))
      return discard();
    std::vector<std::uint8_t> record(f.record_size);
    const std::vector<std::uint8_t> zeros(f.record_size, 0);
    std::uint64_t j = 0;
    for (std::size_t i = 0; i < present_records; ++i) {
      if (!keep[i]) continue;
      const long long n = source.Read(i, record);
      if (n < 0 || (f.main && n != static_cast<long long>(f.record_size))) return discard();
      if (std::memcmp(record.data(), zeros.data(), record.size()) != 0 && !target.Write(j, record)) return discard();
      // Counts the skipped zero records too: SetLength already gave them their place, and record j
      // must mean the same sample in each copy.
      ++j;
    }
    if (!target.Flush()) return discard();
    present.push_back(&f);
  }
  // The family changes by several renames; the mark says every copy is complete, so that a
  // kill among the renames is finished by the next open instead of leaving companions that
  // no longer match the main file's records.
  if (!platform::fs::WriteFileAtomically(ReadyMark(family), std::string_view())) return discard();
  FinishCompaction(family);
  return true;
}

namespace {

// Record n of every existing companion of the family becomes empty: rewritten as zeros when
// the file holds it, else the file is extended to it without writing.
void EmptyCompanionRecords(const std::vector<StoreFile>& family, int n) {
  for (const StoreFile& f : family) {
    if (f.main || !platform::fs::FileExists(f.path)) continue;
    platform::fs::RecordFile file;
    if (!file.Open(f.path, f.record_size, platform::fs::RecordFile::Access::ReadWrite)) continue;
    // With 3 records in the file and n = 5, the length becomes 6 records and the new ones read as
    // zeros; with n = 1, record 1 is overwritten.
    const auto records = file.Count().value_or(0);
    const auto index = static_cast<std::uint64_t>(n);
    if (records > index)
      file.Write(index, std::vector<std::uint8_t>(f.record_size, 0));
    else
      file.SetLength(index + 1);
  }
}

}  // namespace

int WriteMeasureSetRecordWithEmptyCompanions(int n) {
  // The main record comes first; when it fails, the companions stay as they were.
  if (core::AccessMeasureSetMainFile(core::kMeasureDataWrite, n) != 0) return -1;
  EmptyCompanionRecords(MeasureSetFamily(platform::text::FromField(core::SettingsBlock.MeasureDataSetPath)), n);
  return 0;
}

int WriteMeasureFormulationRecordWithEmptyCompanion(int n) {
  const std::string path = platform::text::FromField(core::SettingsBlock.MeasureDataFilePath);
  if (core::AccessMeasureDataRecord(path, core::kMeasureDataMainPart, core::kMeasureDataWrite, n) != 0) return -1;
  EmptyCompanionRecords(MeasureFormulationFamily(path), n);
  return 0;
}

}  // namespace database
