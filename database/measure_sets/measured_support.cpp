#include "database/measure_sets/measured_support.h"

#include <algorithm>
#include <cctype>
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
  record_.id = core::measure_codec::GetText(bytes_, set::kId, set::kIdWidth);
  return true;
}

namespace {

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

void StoreImages::MoveOver(const std::string& from, const std::string& to) {
  Delete(to);
  if (!Exists(from)) return;
  if (platform::fs::MoveFile(from, to)) {
    const std::string f = NameOf(from), t = NameOf(to);
    names_.erase(std::lower_bound(names_.begin(), names_.end(), f));
    names_.insert(std::lower_bound(names_.begin(), names_.end(), t), t);
  }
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
  if (ready) platform::fs::DeleteFile(mark);
  return ready;
}

bool CompactStore(const std::vector<StoreFile>& family, const std::vector<bool>& keep) {
  using platform::fs::RecordFile;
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
