/*
 * Reads and writes the library's data files: text tables with one value or one matrix row per
 * line, and binary files of fixed-size records found by offset. File names come from a common stem
 * or from the unit and white tile identifiers in the condition mirror, so a valid condition record
 * must be in the state before the tables of a unit are read. Most routines store the file's name
 * in the state before opening it, so that a later error report can name it. Each call opens and
 * closes its file, and nothing is cached between calls.
 */
#include "sensorlib/library/files.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/bytes/bytes.h"
#include "sensorlib/library/state.h"

namespace sensorlib {
namespace {

// A file closed on every path.
class File {
 public:
  // The readers ask for "r+" or "rb+", so a file without write permission fails to open even when
  // it is just read.
  File(const std::string& name, const char* mode) : f_(std::fopen(DataPath(name).c_str(), mode)) {}
  ~File() {
    if (f_) std::fclose(f_);
  }
  File(const File&) = delete;
  File& operator=(const File&) = delete;
  explicit operator bool() const { return f_ != nullptr; }
  std::FILE* get() const { return f_; }

  // One line of at most size - 1 characters (a longer line is split), CR LF read as LF.
  // 1 read, 0 end of file, -1 read error.
  int Line(char* buffer, int size) {
    buffer[0] = '\0';
    // At the end of the file or on an error buffer is left with nothing usable, so the caller must
    // look at the result first.
    if (!std::fgets(buffer, size, f_)) return std::ferror(f_) ? -1 : 0;
    const std::size_t n = std::strlen(buffer);
    if (n >= 2 && buffer[n - 2] == '\r' && buffer[n - 1] == '\n') {
      buffer[n - 2] = '\n';
      buffer[n - 1] = '\0';
    }
    return 1;
  }
  // A required line: false when it is missing. The value lines that the formats let end
  // early are read this way too: a table cut short fails with a read error instead of
  // repeating the previous line as its next value.
  bool Need(char* buffer, int size) { return Line(buffer, size) == 1; }
  // Counts what Line returns, so a line longer than size - 1 counts more than once. Callers pass
  // the size of their own read buffer to keep the count the same as in their value loops.
  bool Skip(int lines, int size = 512) {
    std::vector<char> b(static_cast<std::size_t>(size));
    for (int i = 0; i < lines; ++i)
      if (!Need(b.data(), size)) return false;
    return true;
  }

 private:
  std::FILE* f_;
};

int LineLength(const char* line) { return static_cast<int>(std::strcspn(line, "\r\n")); }
float WholeLine(const char* line) { return ParseFloatField(line, LineLength(line)); }
// Takes at most width characters and stops at the line end, so a short line is not read into its
// line feed.
float Width(const char* line, int width) {
  const int n = LineLength(line);
  return ParseFloatField(line, n < width ? n : width);
}

void Remember(const std::string& name) { State().last_file_name = name; }

// The read buffers of the parameter files: a line and its line feed must fit, or the rest of
// the line would be read back as the next value.
constexpr std::size_t kBamLineBuffer = 30;
constexpr std::size_t kUvdLineBuffer = 20;

// Checks that the "%f" text, its line feed and the NUL fit. For a buffer of 20 the text may have
// 18 characters: 1e11 fits with 11 digits and 7 for the fraction, 1e12 does not. Infinity and NaN
// are refused because their text has no digits and would be read back as 0.
bool FitsValueLine(float v, std::size_t buffer) {
  if (!std::isfinite(v)) return false;
  char text[64];
  const int n = std::snprintf(text, sizeof text, "%f", static_cast<double>(v));
  return n > 0 && static_cast<std::size_t>(n) + 2 <= buffer;
}

// Gives 0 to 2, or -1 for anything else; the callers use the sign as their argument check.
int AreaIndex(char area) { return area >= '0' && area <= '2' ? area - '0' : -1; }

// Record access. A record partly or wholly beyond the end of the file reads as zeros there,
// so a record that was never written is invalid rather than the caller's stale bytes.
int ReadRecord(const RecordPlace& place, std::uint8_t* bytes, std::size_t size) {
  std::memset(bytes, 0, size);
  Remember(place.name);
  File f(place.name, "rb+");
  if (!f) return kFileOpen;
  if (std::fseek(f.get(), place.offset, SEEK_SET) != 0) return kFileRead;
  // The number of bytes read is not tested on purpose: what a short read did not reach keeps the
  // zeros set above.
  std::fread(bytes, 1, size, f.get());
  if (std::ferror(f.get())) return kFileRead;
  return kFileOk;
}

int WriteRecord(const RecordPlace& place, const std::uint8_t* bytes, std::size_t size) {
  Remember(place.name);
  // "rb+" does not create a file, so a missing one is reported rather than started with a single
  // record in it.
  File f(place.name, "rb+");
  if (!f) return kFileOpen;
  if (std::fseek(f.get(), place.offset, SEEK_SET) != 0) return kFileWrite;
  if (std::fwrite(bytes, 1, size, f.get()) != size) return kFileWrite;
  // Flushing here brings out a write error while it can still be returned; the destructor ignores
  // what closing reports.
  if (std::fflush(f.get()) != 0) return kFileWrite;
  return kFileOk;
}

// The layout is fixed by the files: the flag at 0, 40 sample doubles at 4 and 40 reference doubles
// at 324, which ends at 644, the step that LocateReading uses.
void Pack(const CalibrationReadingRecord& r, std::uint8_t (&b)[kCalibrationRecordSize]) {
  platform::bytes::ByteWriter w(b);
  w.I32(0, r.valid);
  for (int i = 0; i < 40; ++i) w.F64(4 + 8 * i, r.sample[i]);
  for (int i = 0; i < 40; ++i) w.F64(324 + 8 * i, r.reference[i]);
}
void Unpack(const std::uint8_t (&b)[kCalibrationRecordSize], CalibrationReadingRecord& r) {
  platform::bytes::ByteReader rd(b);
  r.valid = rd.I32(0);
  for (int i = 0; i < 40; ++i) r.sample[i] = rd.F64(4 + 8 * i);
  for (int i = 0; i < 40; ++i) r.reference[i] = rd.F64(324 + 8 * i);
}
// The flag at 0 and 39 floats from 4 on, 160 bytes in total, the step of the .hsd, .hud, .kis and
// .ris offsets.
void Pack(const FlaggedSpectrumRecord& r, std::uint8_t (&b)[kFlaggedRecordSize]) {
  platform::bytes::ByteWriter w(b);
  w.I32(0, r.valid);
  for (int i = 0; i < 39; ++i) w.F32(4 + 4 * i, r.values[i]);
}
void Unpack(const std::uint8_t (&b)[kFlaggedRecordSize], FlaggedSpectrumRecord& r) {
  platform::bytes::ByteReader rd(b);
  r.valid = rd.I32(0);
  for (int i = 0; i < 39; ++i) r.values[i] = rd.F32(4 + 4 * i);
}

// A fixed-size record through its Pack/Unpack pair.
template <std::size_t N, class Record>
int ReadPacked(Record& r, const RecordPlace& p) {
  // The locating functions return an empty name for arguments that match no record. The caller's
  // record is filled only when the read succeeds.
  if (p.name.empty()) return kFileBadArgs;
  std::uint8_t b[N];
  const int result = ReadRecord(p, b, sizeof b);
  if (result == kFileOk) Unpack(b, r);
  return result;
}
template <std::size_t N, class Record>
int WritePacked(const Record& r, const RecordPlace& p) {
  if (p.name.empty()) return kFileBadArgs;
  std::uint8_t b[N] = {};
  Pack(r, b);
  return WriteRecord(p, b, sizeof b);
}

int ReadCalibration(CalibrationReadingRecord& r, const RecordPlace& p) {
  return ReadPacked<kCalibrationRecordSize>(r, p);
}
int WriteCalibration(const CalibrationReadingRecord& r, const RecordPlace& p) {
  return WritePacked<kCalibrationRecordSize>(r, p);
}
int ReadFlagged(FlaggedSpectrumRecord& r, const RecordPlace& p) { return ReadPacked<kFlaggedRecordSize>(r, p); }
int WriteFlagged(const FlaggedSpectrumRecord& r, const RecordPlace& p) { return WritePacked<kFlaggedRecordSize>(r, p); }

// Five slots of 644 bytes make 3220 per area, and three areas make 9660 for mode 0, after which
// modes 1 and 4 follow. Slot 2, mode 1, area 1 lies at 9660 + 3220 + 644 = 13524. Mode 3 has a
// single record in its own file, though slot and area must still be valid.
RecordPlace LocateReading(std::string_view ext, std::string_view ext_t, int slot, char mode, char area) {
  const int a = AreaIndex(area);
  if (slot < 1 || slot > 5 || a < 0) return {};
  if (mode == '0') return {StemName(ext), a * 3220L + (slot - 1) * 644L};
  if (mode == '1' || mode == '4') return {StemName(ext), 9660L + a * 3220L + (slot - 1) * 644L};
  if (mode == '3') return {StemName(ext_t), 0};
  return {};
}

RecordPlace LocateKis(std::string_view ext, char mode, char area, int uv_code, char step) {
  const int number = KisRecordNumber(mode, area, uv_code, step);
  if (number == 0) return {};
  return {StemName(ext), (number - 1) * 160L};
}

// The three difference readers: A - B of the pair the area chooses.
int ReadDifference(std::string_view ext, float* out, char area) {
  const std::string name = UnitIdName(ext);
  Remember(name);
  File f(name, "r+");
  if (!f) return kFileOpen;
  char line[50];
  if (!f.Skip(3, 50)) return kFileRead;
  float a[39], b[39];
  auto read_pair = [&](bool first) {
    for (int i = 0; i < 39; ++i) {
      // In the first pair a value is the first 5 characters of its line; the later pairs use the
      // whole line.
      if (!f.Need(line, 50)) return false;
      a[i] = first ? Width(line, 5) : WholeLine(line);
    }
    if (!f.Need(line, 50)) return false;
    for (int i = 0; i < 39; ++i) {
      if (!f.Need(line, 50)) return false;
      b[i] = first ? Width(line, 5) : WholeLine(line);
    }
    return true;
  };
  if (!read_pair(true)) return kFileRead;
  if (area != '0') {
    const int sep = f.Line(line, 50);
    if (sep < 0) return kFileRead;
    if (sep == 1) {
      if (!read_pair(false)) return kFileRead;
      if (area == '2') {
        if (!f.Need(line, 50) || !read_pair(false)) return kFileRead;
      }
    }
  }
  for (int i = 0; i < 39; ++i) out[i] = a[i] - b[i];
  return kFileOk;
}

// Forty rows of 40 fields, each 10 characters apart with the first 9 read: column 3 takes
// characters 30 to 38. Fields beyond the end of a short row become 0, but a missing row is a read
// error.
int ReadMatrix(CorrectionMatrix& m, const std::string& name) {
  Remember(name);
  File f(name, "r+");
  if (!f) return kFileOpen;
  char line[410];
  for (int r = 0; r < 40; ++r) {
    if (!f.Need(line, 410)) return kFileRead;
    const int n = LineLength(line);
    for (int c = 0; c < 40; ++c) {
      const int start = 10 * c;
      const int count = start >= n ? 0 : (n - start < 9 ? n - start : 9);
      m.coefficient[r][c] = count > 0 ? ParseDoubleField(line + start, count) : 0.0;
    }
  }
  const int l41 = f.Line(line, 410);
  if (l41 == 0) {
    // Zero for both values makes BandwidthCorrection leave a spectrum as it is.
    m.extra1 = m.extra2 = 0;
    return kFileOk;
  }
  if (l41 < 0) return kFileRead;
  m.extra1 = WholeLine(line);
  // A table that ends after line 41 takes that value for both rather than failing every
  // measurement of the unit.
  const int l42 = f.Line(line, 410);
  if (l42 < 0) return kFileRead;
  m.extra2 = l42 == 0 ? m.extra1 : WholeLine(line);
  return kFileOk;
}

}  // namespace

float ParseFloatField(const char* text, int count) { return static_cast<float>(ParseDoubleField(text, count)); }

// Works from right to left: in "12.5" the 5 is divided by 10 at the point, then 2 and 10 are
// added. Characters other than digits, '.' and '-' are skipped and a '-' counts wherever it
// stands, so "5-" is -5 and "1E3" is 13. A field with no digits, or a count of 0, gives 0.
double ParseDoubleField(const char* text, int count) {
  double value = 0, place = 1;
  bool negative = false;
  for (int i = count - 1; i >= 0; --i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      value += (c - '0') * place;
      place *= 10;
    } else if (c == '.') {
      value /= place;
      place = 1;
    } else if (c == '-') {
      negative = true;
    }
  }
  return negative ? -value : value;
}

// The point is skipped here as well, so "12.5" gives 125. The result is narrowed to 32 bits, so
// fields must be short.
std::int32_t ParseIntegerField(const char* text, int count) {
  std::int64_t value = 0, place = 1;
  bool negative = false;
  for (int i = count - 1; i >= 0; --i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      value += (c - '0') * place;
      place *= 10;
    } else if (c == '-') {
      negative = true;
    }
  }
  return static_cast<std::int32_t>(negative ? -value : value);
}

// An exponent of zero or less gives 1.
float RaiseToPower(float x, int n) {
  float r = 1;
  for (int i = 0; i < n; ++i) r *= x;
  return r;
}

std::string StemName(std::string_view extension) { return "dll3600s" + std::string(extension); }

// Instrument code 12 keeps its conditions under a name of its own, while the other stem files are
// shared.
std::string ConditionFileName() {
  return (State().instrument_code == 12 ? "dll3300s" : "dll3600s") + std::string(".env");
}

// The identifier is taken as it stands in the mirror, eight characters with blanks included, so
// the files on disk must be named the same way.
std::string UnitIdName(std::string_view extension) { return State().mirror.UnitId() + std::string(extension); }

std::string WhiteTileIdName(std::string_view extension) {
  return State().mirror.WhiteTileId() + std::string(extension);
}

// Joins without adding a separator: data_folder must end in one or be empty.
std::string DataPath(const std::string& name) { return State().data_folder + name; }

void GetCurrentConditions(SensorConditions& record) { record = State().mirror; }
void SetCurrentConditions(const SensorConditions& record) { State().mirror = record; }

int ReadConditionFile(SensorConditions& record) {
  const std::string name = ConditionFileName();
  Remember(name);
  File f(name, "rb+");
  if (!f) return kFileOpen;
  // Reads into a local record, so the caller's record and the mirror both keep their old contents
  // unless the whole file is good.
  SensorConditions read;
  // A short file is a failed read, and a record that does not validate is refused, so a
  // count of 00 can never reach a measurement.
  if (std::fread(read.bytes.data(), 1, read.bytes.size(), f.get()) != read.bytes.size()) return kFileRead;
  if (ValidateConditions(read) != 0) return kFileBadArgs;
  record = read;
  SetCurrentConditions(read);
  return kFileOk;
}

int WriteConditionFile(const SensorConditions& record) {
  // Must come before the file is opened, because "wb+" empties it.
  if (ValidateConditions(record) != 0) return kFileBadArgs;
  const std::string name = ConditionFileName();
  Remember(name);
  File f(name, "wb+");
  if (!f) return kFileOpen;
  if (std::fwrite(record.bytes.data(), 1, record.bytes.size(), f.get()) != record.bytes.size()) return kFileWrite;
  if (std::fflush(f.get()) != 0) return kFileWrite;
  // The mirror follows the file only after the write has succeeded, so the two agree.
  SetCurrentConditions(record);
  return kFileOk;
}

int ReadErrorOutputMode(char& mode) {
  // This routine and the next two do not store their file name, so last_file_name still names the
  // file of the failure being reported.
  File f(StemName(".ems"), "r+");
  if (!f) return kFileOpen;
  char line[10];
  if (!f.Need(line, 10)) return kFileRead;
  mode = line[0];
  return kFileOk;
}

int WriteErrorOutputMode(char mode) {
  File f(StemName(".ems"), "w+");
  if (!f) return kFileOpen;
  if (std::fprintf(f.get(), "%c\n", mode) < 0 || std::fflush(f.get()) != 0) return kFileWrite;
  return kFileOk;
}

int WriteErrorLog(std::string_view text) {
  // "w+" empties the file, so the log holds the last text alone.
  File f(StemName(".log"), "w+");
  if (!f) return kFileOpen;
  if (std::fwrite(text.data(), 1, text.size(), f.get()) != text.size() || std::fflush(f.get()) != 0) return kFileWrite;
  return kFileOk;
}

int ReadCorrectionSwitch(char& value) {
  const std::string name = UnitIdName(".inf");
  Remember(name);
  File f(name, "rb+");
  if (!f) return kFileOpen;
  char line[10];
  if (!f.Need(line, 10)) return kFileRead;
  value = line[0];
  return kFileOk;
}

RecordPlace LocateWhiteCalRecord(int slot, char mode, char area) {
  return LocateReading(".wcr", ".wct", slot, mode, area);
}
RecordPlace LocateZeroCalRecord(int slot, char mode, char area) {
  return LocateReading(".zcr", ".zct", slot, mode, area);
}

// Three areas of 156 bytes for mode 0, then three for mode 1 from 468 on: mode 1, area 2 lies at
// 468 + 312 = 780.
RecordPlace LocateUserCalRecord(char mode, char area) {
  const int a = AreaIndex(area);
  // The transmittance record is one for every area: UCR and UCS with component 3 reach it
  // whatever area they name.
  if (mode == '3') return {StemName(".cdt"), 0};
  if (a < 0) return {};
  if (mode == '0') return {StemName(".cdr"), a * 156L};
  if (mode == '1') return {StemName(".cdr"), 468L + a * 156L};
  return {};
}

RecordPlace LocateHsdRecord(int slot, char area) {
  const int a = AreaIndex(area);
  if (slot < 1 || slot > 6 || a < 0) return {};
  // Six slots of 160 bytes make 960 per area, so slot 6 of area 1 lies at 800 + 960 = 1760.
  return {StemName(".hsd"), (slot - 1) * 160L + a * 960L};
}

RecordPlace LocateHudRecord(char mode, char area) {
  const int a = AreaIndex(area);
  if ((mode != '0' && mode != '1') || a < 0) return {};
  // Here the two modes lie side by side within an area, unlike the .cdr file, where the areas lie
  // within a mode.
  return {StemName(".hud"), a * 320L + (mode - '0') * 160L};
}

// Numbers start at 1 and 0 means no such record. Four UV codes in two modes make 8, four steps
// make 32 per area: code 141, mode 1, step 2, area 1 is 6 + 16 + 32 = 54, which LocateKis places
// at 53 * 160 = 8480.
int KisRecordNumber(char mode, char area, int uv_code, char step) {
  const int a = AreaIndex(area);
  if (a < 0 || uv_code < 140 || uv_code > 143 || (mode != '0' && mode != '1') || step < '0' || step > '3') return 0;
  const int u = (uv_code - 139) + (mode == '1' ? 4 : 0);
  return u + 8 * (step - '0') + 32 * a;
}

int WriteWhiteCalRecord(const CalibrationReadingRecord& r, int slot, char mode, char area) {
  return WriteCalibration(r, LocateWhiteCalRecord(slot, mode, area));
}
int ReadWhiteCalRecord(CalibrationReadingRecord& r, int slot, char mode, char area) {
  return ReadCalibration(r, LocateWhiteCalRecord(slot, mode, area));
}
int WriteZeroCalRecord(const CalibrationReadingRecord& r, int slot, char mode, char area) {
  return WriteCalibration(r, LocateZeroCalRecord(slot, mode, area));
}
int ReadZeroCalRecord(CalibrationReadingRecord& r, int slot, char mode, char area) {
  return ReadCalibration(r, LocateZeroCalRecord(slot, mode, area));
}

// This record has no valid flag, so one that was never written reads back as 39 zeros with a good
// result.
int WriteUserCalRecord(const UserCalibrationRecord& r, char mode, char area) {
  const RecordPlace p = LocateUserCalRecord(mode, area);
  if (p.name.empty()) return kFileBadArgs;
  std::uint8_t b[kUserRecordSize] = {};
  platform::bytes::ByteWriter w(b);
  for (int i = 0; i < 39; ++i) w.F32(4 * i, r.values[i]);
  return WriteRecord(p, b, sizeof b);
}
int ReadUserCalRecord(UserCalibrationRecord& r, char mode, char area) {
  const RecordPlace p = LocateUserCalRecord(mode, area);
  if (p.name.empty()) return kFileBadArgs;
  std::uint8_t b[kUserRecordSize];
  const int result = ReadRecord(p, b, sizeof b);
  if (result != kFileOk) return result;
  platform::bytes::ByteReader rd(b);
  for (int i = 0; i < 39; ++i) r.values[i] = rd.F32(4 * i);
  return kFileOk;
}

int WriteHsdRecord(const FlaggedSpectrumRecord& r, int slot, char area) {
  return WriteFlagged(r, LocateHsdRecord(slot, area));
}
int ReadHsdRecord(FlaggedSpectrumRecord& r, int slot, char area) { return ReadFlagged(r, LocateHsdRecord(slot, area)); }
int WriteHudRecord(const FlaggedSpectrumRecord& r, char mode, char area) {
  return WriteFlagged(r, LocateHudRecord(mode, area));
}
int ReadHudRecord(FlaggedSpectrumRecord& r, char mode, char area) {
  return ReadFlagged(r, LocateHudRecord(mode, area));
}

// The .kis and .ris routines name their file before they check the arguments.
int WriteKisRecord(const FlaggedSpectrumRecord& r, char mode, char area, int uv_code, char step) {
  Remember(StemName(".kis"));
  return WriteFlagged(r, LocateKis(".kis", mode, area, uv_code, step));
}
int ReadKisRecord(FlaggedSpectrumRecord& r, char mode, char area, int uv_code, char step) {
  Remember(StemName(".kis"));
  return ReadFlagged(r, LocateKis(".kis", mode, area, uv_code, step));
}
int WriteRisRecord(const FlaggedSpectrumRecord& r, char mode, char area, int uv_code, char step) {
  Remember(StemName(".ris"));
  return WriteFlagged(r, LocateKis(".ris", mode, area, uv_code, step));
}
int ReadRisRecord(FlaggedSpectrumRecord& r, char mode, char area, int uv_code, char step) {
  Remember(StemName(".ris"));
  return ReadFlagged(r, LocateKis(".ris", mode, area, uv_code, step));
}

// Joins 80 two-character entries with commas into one string: 3 bytes per entry, the last of the
// 240 being the NUL in place of a comma.
int ReadGainTable(char (&text)[240]) {
  const std::string name = UnitIdName(".gan");
  Remember(name);
  File f(name, "r+");
  if (!f) return kFileOpen;
  char line[5];
  for (int i = 0; i < 80; ++i) {
    // A missing line is a failed read rather than the previous line sent again.
    if (!f.Need(line, 5)) return kFileRead;
    text[3 * i] = line[0];
    text[3 * i + 1] = line[0] ? line[1] : '\0';
    if (i < 79) text[3 * i + 2] = ',';
  }
  text[239] = '\0';
  return kFileOk;
}

// Selectors 0 to 2 are the measuring areas, 3 the transmittance table and 4 the reference
// channels. A value is the first 6 characters of its line.
int ReadPkTable(float* out, char selector) {
  static constexpr const char* kExt[] = {".pkl", ".pkm", ".pks", ".pkt", ".pkr"};
  if (selector < '0' || selector > '4') return kFileBadArgs;
  const std::string name = UnitIdName(kExt[selector - '0']);
  Remember(name);
  File f(name, "r+");
  if (!f) return kFileOpen;
  char line[10];
  for (int i = 0; i < 40; ++i) {
    if (!f.Need(line, 10)) return kFileRead;
    out[i] = Width(line, 6);
  }
  return kFileOk;
}

namespace {
// Any other character falls to the last name, so callers must check the area first.
const char* IeExt(char area) { return area == '0' ? ".iel" : area == '1' ? ".iem" : ".ies"; }
const char* CxExt(char area) { return area == '0' ? ".cxl" : area == '1' ? ".cxm" : ".cxs"; }
}  // namespace

int ReadIeBaseBlocks(float* out, char area) {
  if (AreaIndex(area) < 0) return kFileBadArgs;
  const std::string name = UnitIdName(IeExt(area));
  Remember(name);
  File f(name, "r+");
  if (!f) return kFileOpen;
  char line[20];
  // Each block is a heading line and 39 values; the five blocks fill entries 0 to 194 of out.
  for (int b = 0; b < 5; ++b) {
    if (!f.Need(line, 20)) return kFileRead;
    for (int i = 0; i < 39; ++i) {
      if (!f.Need(line, 20)) return kFileRead;
      out[39 * b + i] = Width(line, 9);
    }
  }
  return kFileOk;
}

int ReadIeSection(float* out, int section, char area) {
  if (AreaIndex(area) < 0 || section < 1 || section > 3) return kFileBadArgs;
  const std::string name = UnitIdName(IeExt(area));
  Remember(name);
  File f(name, "r+");
  if (!f) return kFileOpen;
  // Behind the 200 lines of the base blocks each section has four blocks of 40 lines, of which the
  // first three are read. Section 2 starts after 200 + 160 = 360 lines. The values go to entries
  // 195 to 311, so out needs 312.
  if (!f.Skip(5 * 40, 20) || !f.Skip((section - 1) * 4 * 40, 20)) return kFileRead;
  char line[20];
  for (int b = 0; b < 3; ++b) {
    if (!f.Need(line, 20)) return kFileRead;
    for (int i = 0; i < 39; ++i) {
      if (!f.Need(line, 20)) return kFileRead;
      out[195 + 39 * b + i] = Width(line, 9);
    }
  }
  return kFileOk;
}

// The three readers share one array of 117 values, each with its own 39, so they can be called in
// any order.
int ReadBdtDifference(float* out, char area) { return ReadDifference(".bdt", out, area); }
int ReadMdtDifference(float* out, char area) { return ReadDifference(".mdt", out + 39, area); }
int ReadPdtDifference(float* out, char area) { return ReadDifference(".pdt", out + 78, area); }

// Stores from entry 78 on, leaving 0 to 77 untouched; the correction reads the blocks at 78 and
// 117.
int ReadCxBaseBlocks(float* out, char area) {
  if (AreaIndex(area) < 0) return kFileBadArgs;
  const std::string name = UnitIdName(CxExt(area));
  Remember(name);
  File f(name, "r+");
  if (!f) return kFileOpen;
  if (!f.Skip(2, 20)) return kFileRead;
  char line[20];
  for (int b = 0; b < 2; ++b) {
    if (!f.Need(line, 20)) return kFileRead;
    for (int i = 0; i < 39; ++i) {
      if (!f.Need(line, 20)) return kFileRead;
      out[78 + 39 * b + i] = WholeLine(line);
    }
  }
  return kFileOk;
}

int ReadCxSection(float* out, int section, char area) {
  if (AreaIndex(area) < 0 || section < 1) return kFileBadArgs;
  const std::string name = UnitIdName(CxExt(area));
  Remember(name);
  File f(name, "r+");
  if (!f) return kFileOpen;
  // Two lines, the 80 lines of the base blocks, then 81 per section: section 3 starts after 2 + 80
  // + 162 = 244 lines. A section number beyond the file has no check of its own and ends as a read
  // error.
  if (!f.Skip(2 + 80 + (section - 1) * 81, 20)) return kFileRead;
  char line[20];
  if (!f.Need(line, 20)) return kFileRead;
  for (int i = 0; i < 80; ++i) {
    if (!f.Need(line, 20)) return kFileRead;
    out[156 + i] = WholeLine(line);
  }
  return kFileOk;
}

int ReadCorrectionMatrix(CorrectionMatrix& m, int n, char area) {
  static constexpr const char* kExt[4][3] = {
      {".ivl", ".ivm", ".ivs"}, {".i0l", ".i0m", ".i0s"}, {".i2l", ".i2m", ".i2s"}, {".ivt", nullptr, nullptr}};
  const int a = AreaIndex(area);
  // The fourth matrix exists for area 0 alone; without this test its empty table entries would be
  // used as names.
  if (n < 1 || n > 4 || a < 0 || (n == 4 && a != 0)) return kFileBadArgs;
  return ReadMatrix(m, UnitIdName(kExt[n - 1][a]));
}

// One file serves every area; the area is checked but does not choose. Bad arguments have their
// own result here, apart from kFileBadArgs.
int ReadReferenceMatrix(CorrectionMatrix& m, int k, char area) {
  static constexpr const char* kExt[] = {".ivr", ".i0r", ".i2r"};
  if (k < 0 || k > 2 || AreaIndex(area) < 0) return kFileMatrixArgs;
  return ReadMatrix(m, UnitIdName(kExt[k]));
}

namespace {
const char* CwExt(char area) { return area == '0' ? ".cwl" : area == '1' ? ".cwm" : ".cws"; }

int ReadTileBlocks(float* out, char area, bool reference) {
  const std::string name = WhiteTileIdName(CwExt(area));
  Remember(name);
  File f(name, "r+");
  if (!f) return kFileOpen;
  char line[20];
  // The results of these two reads can be ignored: if the file ends here, the first Need below
  // fails.
  f.Line(line, 20);
  f.Line(line, 20);
  if (reference && !f.Skip(80, 20)) return kFileRead;
  // The reference values are the second group of 80 lines and go to entries 236 to 313, so that
  // call needs an array of 314 while the other needs 78.
  const int base = reference ? 236 : 0;
  for (int b = 0; b < 2; ++b) {
    if (!f.Need(line, 20)) return kFileRead;
    for (int i = 0; i < 39; ++i) {
      if (!f.Need(line, 20)) return kFileRead;
      out[base + 39 * b + i] = WholeLine(line);
    }
  }
  return kFileOk;
}
}  // namespace

int ReadWhiteTileBlocks(float* out, char area) {
  // An area outside the three names no tile table; refuse it rather than read another area's.
  if (AreaIndex(area) < 0) return kFileBadArgs;
  return ReadTileBlocks(out, area, false);
}

int ReadWhiteTileReference(float* out, char area) {
  if (AreaIndex(area) < 0) return kFileBadArgs;
  return ReadTileBlocks(out, area, true);
}

int ReadTransmittanceTile(float* out) {
  const std::string name = WhiteTileIdName(".ctr");
  Remember(name);
  File f(name, "r+");
  if (!f) return kFileOpen;
  char line[20];
  // Three lines stand before the values. Like the reference blocks, the values are stored from
  // entry 236 on.
  for (int i = 0; i < 3; ++i) f.Line(line, 20);
  for (int i = 0; i < 39; ++i) {
    if (!f.Need(line, 20)) return kFileRead;
    out[236 + i] = WholeLine(line);
  }
  return kFileOk;
}

int ReadBamValues(float (&out)[78]) {
  const std::string name = StemName(".bam");
  Remember(name);
  File f(name, "r+");
  if (!f) return kFileOpen;
  char line[30];
  for (int i = 0; i < 78; ++i) {
    if (!f.Need(line, 30)) return kFileRead;
    out[i] = WholeLine(line);
  }
  return kFileOk;
}

int WriteBamValues(const float (&values)[78]) {
  // All values are checked before the file is opened, since "w+" empties it and a refusal later
  // would lose the old table.
  for (float v : values)
    if (!FitsValueLine(v, kBamLineBuffer)) return kFileBadArgs;
  const std::string name = StemName(".bam");
  Remember(name);
  File f(name, "w+");
  if (!f) return kFileOpen;
  for (float v : values)
    if (std::fprintf(f.get(), "%f\n", static_cast<double>(v)) < 0) return kFileWrite;
  return std::fflush(f.get()) == 0 ? kFileOk : kFileWrite;
}

// The order of the lines is the format: identifier, first mode, step, then the values. Fields are
// filled as they are read, so a failure leaves s partly changed.
int ReadUvAdjustment(UvAdjustmentSettings& s) {
  const std::string name = StemName(".uvd");
  Remember(name);
  File f(name, "r+");
  if (!f) return kFileOpen;
  char line[20];
  if (!f.Need(line, 20)) return kFileRead;
  s.identifier.assign(line, static_cast<std::size_t>(LineLength(line)));
  if (!f.Need(line, 20)) return kFileRead;
  s.first_mode = line[0];
  if (!f.Need(line, 20)) return kFileRead;
  s.step = line[0];
  for (float& v : s.values) {
    if (!f.Need(line, 20)) return kFileRead;
    v = WholeLine(line);
  }
  return kFileOk;
}

int WriteUvAdjustment(const UvAdjustmentSettings& s) {
  // Leaves room for the line feed and the NUL, so an identifier may have at most 18 characters. A
  // longer one would be split on reading and its rest taken for the mode.
  if (s.identifier.size() + 2 > kUvdLineBuffer) return kFileBadArgs;
  for (float v : s.values)
    if (!FitsValueLine(v, kUvdLineBuffer)) return kFileBadArgs;
  const std::string name = StemName(".uvd");
  Remember(name);
  File f(name, "w+");
  if (!f) return kFileOpen;
  if (std::fprintf(f.get(), "%s\n%c\n%c\n", s.identifier.c_str(), s.first_mode, s.step) < 0) return kFileWrite;
  for (float v : s.values)
    if (std::fprintf(f.get(), "%f\n", static_cast<double>(v)) < 0) return kFileWrite;
  return std::fflush(f.get()) == 0 ? kFileOk : kFileWrite;
}

// Three blocks of a heading and 41 values fill entries 0 to 122; a last heading and three single
// values fill 123 to 125.
int ReadJisTable(float (&out)[126]) {
  const std::string name = StemName(".jis");
  Remember(name);
  File f(name, "r+");
  if (!f) return kFileOpen;
  char line[30];
  for (int b = 0; b < 3; ++b) {
    if (!f.Need(line, 30)) return kFileRead;
    for (int i = 0; i < 41; ++i) {
      if (!f.Need(line, 30)) return kFileRead;
      out[41 * b + i] = WholeLine(line);
    }
  }
  if (!f.Need(line, 30)) return kFileRead;
  for (int i = 0; i < 3; ++i) {
    if (!f.Need(line, 30)) return kFileRead;
    out[123 + i] = WholeLine(line);
  }
  return kFileOk;
}

}  // namespace sensorlib
