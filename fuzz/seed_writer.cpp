// Writes the seed corpus of every fuzz target into <folder>/<target>/, through the system's
// own writers wherever it has one, so that the seeds hold the layouts the readers expect.

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/colour/illuminant_file.h"
#include "core/colour/measurement_image_file.h"
#include "core/colour/munsell_tables.h"
#include "core/data/records/data_paths.h"
#include "core/data/records/delimited_text.h"
#include "core/data/records/history_files.h"
#include "core/data/records/measure_data_files.h"
#include "core/data/records/measurement_files.h"
#include "core/data/records/output_files.h"
#include "core/data/records/primary_data.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/settings_file.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/settings_passwords.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/work_tables.h"
#include "fuzz/data_support.h"
#include "fuzz/settings_input.h"
#include "platform/cab/cab.h"
#include "platform/fs/fs.h"
#include "platform/gfx/bmp_codec.h"
#include "platform/ini/ini.h"
#include "platform/text/text.h"

namespace {

namespace stdfs = std::filesystem;

// Set once in main before the writers run; each Seed call builds its target folder under it. Left
// empty, it would make the paths relative and drop the seeds into the current directory.
stdfs::path seeds;

// Callers pass __LINE__, so the message points at the failing call and not at this function. The
// exit ends the whole run with status 1 and leaves the seeds written so far in place. As it never
// returns, code after a failed check may use the optional it has just tested.
[[noreturn]] void Fail(int line) {
  std::fprintf(stderr, "seed writer: a writer failed (seed_writer.cpp:%d)\n", line);
  std::exit(1);
}

// The other seed helpers end here. An existing file of the same name is truncated, so two seeds
// with one name in one target leave just the later one.
void Seed(const std::string& target, const std::string& name, const std::vector<std::uint8_t>& bytes) {
  const stdfs::path folder = seeds / target;
  stdfs::create_directories(folder);
  std::ofstream out(folder / name, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "cannot write seed %s/%s\n", target.c_str(), name.c_str());
    Fail(__LINE__);
  }
}

// Takes string literals and std::string alike. A literal converted to string_view ends at its
// first NUL, so a seed that needs a zero byte has to come in as a std::string or a vector with its
// own length.
void Seed(const std::string& target, const std::string& name, std::string_view text) {
  Seed(target, name, std::vector<std::uint8_t>(text.begin(), text.end()));
}

// A file the system wrote, taken whole (or its first `limit` bytes) as a seed.
void SeedFile(const std::string& target, const std::string& name, std::string_view path, std::size_t limit = SIZE_MAX) {
  auto bytes = platform::fs::ReadWholeFile(path);
  if (!bytes) {
    std::fprintf(stderr, "the writer left no file at %s\n", std::string(path).c_str());
    Fail(__LINE__);
  }
  // The limit only cuts. A file shorter than it is taken as it stands and never padded.
  if (bytes->size() > limit) bytes->resize(limit);
  Seed(target, name, *bytes);
}

// The widths 1, 3 and 5 give 24-bit rows of 3, 9 and 15 bytes, which the BMP format pads to 4, 12
// and 16, so the seeds hold both one and three padding bytes. The callback hands the encoder a
// pointer to row y: for the 3x2 image, row 1 starts at pixels + 3.
void Bitmaps() {
  for (const auto& size : {std::pair{1, 1}, std::pair{3, 2}, std::pair{5, 4}}) {
    const int w = size.first, h = size.second;
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(w) * h);
    // Neighbouring pixels differ, as do the three colour bytes: pixel 0 is 0x102030 and pixel 1 is
    // 0x204060. From the sixteenth pixel of the 5x4 image the product passes 24 bits (0x1020300),
    // so the top byte is then not zero.
    for (std::size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<std::uint32_t>(0x102030 * (i + 1));
    Seed("bmp", platform::text::Format("bmp24_%dx%d.bmp", w, h),
         platform::gfx::EncodeBmp24(w, h, [&](int y) { return pixels.data() + static_cast<std::size_t>(y) * w; }));
  }
}

// One path for each form of input: a plain one, one with three parent steps from only two folders
// deep, one with dot steps in the middle, a drive-relative one with no separator after the colon,
// mixed slashes, and a bare drive. The seeds are named by position, path0 to path5, so a path
// inserted in the middle renames those after it.
void HostPaths() {
  const char* paths[] = {"C:\\Corvane\\RiVodi\\WorkData\\OCdata.dat",
                         "c:\\corvane\\rivodi\\..\\..\\..\\etc",
                         "D:\\data\\.\\x\\..\\y",
                         "C:..\\outside",
                         "F:/a/b\\c",
                         "E:"};
  int n = 0;
  for (const char* p : paths) Seed("host_path", platform::text::Format("path%d", n++), p);
}

// The three calls build up one file with two sections. It becomes the seed without a selector
// byte, because the ini target uses its whole input as the profile.
void Profiles() {
  const stdfs::path file = fuzz::PrivateRoot() / "seed.ini";
  platform::ini::WriteString(file, "Settings", "Path", "C:\\Corvane\\RiVodi");
  platform::ini::WriteString(file, "Settings", "Count", "42");
  platform::ini::WriteString(file, "Other", "Name", "value with spaces");
  SeedFile("ini", "profile.ini", file.string());
}

void Texts() {
  Seed("text", "fixed", platform::text::Format("%6.2f", 12.345));
  Seed("text", "exponent", platform::text::Format("  %e", -1.5e-7));
  // This is one above the smallest int. The literal 2147483648 does not fit a 32-bit int, so
  // negating it would pass a wider type than %d reads.
  Seed("text", "int", platform::text::Format("%d", -2147483647));
  // If the conversion yields nothing, this seed is skipped and the run goes on, unlike the file
  // writers, which stop it through Fail.
  if (const auto sjis = platform::text::Utf8ToCp932("色見本 ﾃｽﾄ 1.5")) Seed("text", "sjis", *sjis);
  Seed("text", "utf8", std::string_view("色見本"));
}

void Xml() {
  Seed("xml", "doc.xml",
       std::string_view("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<root a=\"1\"><item id=\"x\">text<b/></item>"
                        "<!-- c --><item><a><b>deep</b></a></item></root>\n"));
  // The two escaped bytes are one double-byte character, whose second byte, 0x46, is also the
  // ASCII letter F; a reader going byte by byte would split it. The escapes keep these bytes
  // independent of the encoding of this source file.
  Seed("xml", "sjis.xml", std::string_view("<?xml version=\"1.0\" encoding=\"Shift_JIS\"?><r>\x90\x46</r>"));
}

// The files must be on disk before FilesUnder lists them. The set covers a subfolder, binary
// content and an empty file. The second cabinet packs a.txt again under another name, so its entry
// name differs from the source file's name.
void Cabinets() {
  const stdfs::path folder = fuzz::PrivateRoot() / "cab_seed";
  stdfs::create_directories(folder / "sub");
  platform::fs::WriteFileAtomically((folder / "a.txt").string(), std::string_view("hello cabinet\n"));
  platform::fs::WriteFileAtomically((folder / "sub" / "b.dat").string(), std::string_view("\x01\x02\x03\x04"));
  platform::fs::WriteFileAtomically((folder / "empty").string(), std::string_view(""));
  std::vector<platform::cab::FileToPack> files;
  if (!platform::cab::FilesUnder(folder, files).ok) Fail(__LINE__);
  const stdfs::path cabinet = fuzz::PrivateRoot() / "seed.cab";
  if (!platform::cab::Create(cabinet, files).ok) Fail(__LINE__);
  SeedFile("cab", "three.cab", cabinet.string());
  const stdfs::path one = fuzz::PrivateRoot() / "one.cab";
  if (!platform::cab::Create(one, {{"x.txt", folder / "a.txt"}}).ok) Fail(__LINE__);
  SeedFile("cab", "one.cab", one.string());
}

void Delimited() {
  const std::string path = core::DataFolder + "\\seed.tsv";
  // The second row has a field with both quotes and a comma, which is not the delimiter here, and
  // a run of empty fields, so the seed shows how the writer renders each.
  core::DelimitedTable table = {{"C01", "JPN", "Maker A", "A", "x", "y", "z", "1"},
                                {"C02", "IND", "\"Maker, B\"", "B", "", "", "", "2"}};
  core::WriteDelimitedFile(path, table, '\t');
  SeedFile("delimited_text", "makers.tsv", path);
  const std::string tone = core::DataFolder + "\\tone.tsv";
  core::DelimitedTable tones = {{"K1", "S1", "V1", "x"}, {"K1", "S2", "V2", "y"}, {"K2", "S1", "V3", "z"}};
  core::WriteDelimitedFile(tone, tones, '\t');
  SeedFile("delimited_text", "tone.tsv", tone);
}

// A file of `records` zero records, as a fresh data folder holds them.
void Zeros(const std::string& path, std::size_t record_size, std::uint64_t records) {
  // The parent folder has to exist before Open can create the file in it. SetLength counts in
  // records of record_size bytes, so the 100 illuminant rows of 720 bytes make a file of 72000
  // bytes.
  stdfs::create_directories(platform::fs::HostPath(path).parent_path());
  platform::fs::RecordFile f;
  if (!f.Open(path, record_size, platform::fs::RecordFile::Access::ReadWriteCreate) || !f.SetLength(records))
    Fail(__LINE__);
}

// Puts the byte with which a target chooses its reader in front of the file's bytes; the target
// strips it again with subspan(1). The limit applies to the file alone, so a seed can be limit + 1
// bytes long.
std::vector<std::uint8_t> WithSelector(std::uint8_t selector, std::string_view path, std::size_t limit) {
  auto bytes = platform::fs::ReadWholeFile(path);
  if (!bytes) Fail(__LINE__);
  if (bytes->size() > limit) bytes->resize(limit);
  bytes->insert(bytes->begin(), selector);
  return *bytes;
}

void Settings() {
  const std::string path = core::DataFolder + "\\WorkData\\OCdata.dat";
  Zeros(path, core::kSettingsBlockSize, 1);
  // The assignment replaces the whole shared block, so whatever the reset puts into it has to come
  // afterwards. The same pair at the end keeps the passwords set below from reaching the later
  // writers.
  core::SettingsBlock = core::SettingsRecord{};
  fuzz::ResetDataFolderSettings();
  if (core::AccessSettingsFile(core::kSettingsWriteData) != 0) Fail(__LINE__);
  SeedFile("settings", "plain_block", path);
  // The passwords are set only after the plain seed is taken, and the block is written again so
  // that the file on disk refers to them. The .sec side file is read after that second write.
  if (!core::SetConfigurationPassword("*lock") || !core::SetUploadPassword("upload")) Fail(__LINE__);
  if (core::AccessSettingsFile(core::kSettingsWriteData) != 0) Fail(__LINE__);
  // The passwords' references lie near the start, so a short copy keeps them.
  auto block = platform::fs::ReadWholeFile(path);
  const auto side = platform::fs::ReadWholeFile(path + ".sec");
  if (!block || !side) Fail(__LINE__);
  // The seed joins two files in one run of bytes: 4096 bytes of the block, then the mark, then the
  // side file. The mark comes from settings_input.h, so both sides share one definition of the
  // split.
  block->resize(4096);
  block->insert(block->end(), fuzz::kSideFileMark.begin(), fuzz::kSideFileMark.end());
  block->insert(block->end(), side->begin(), side->end());
  Seed("settings", "protected_short", *block);
  core::SettingsBlock = core::SettingsRecord{};
  fuzz::ResetDataFolderSettings();
}

// The seeds of this target carry selector 0 for targets, 1 for formulation output, 2 for
// correction output and 3 for history. In each part the zero files are laid out at full length
// first, then the tables are filled and written into them.
void WorkRecords() {
  const auto& t = core::DataPathTable;
  for (const std::string* p : {&t.TDdataPath}) Zeros(*p, core::kTargetRecordSize, 201);
  Zeros(t.TDCdataPath, core::kTargetComplexRecordSize, 201);
  Zeros(t.TLdataPath, core::kToleranceRecordSize, 201);
  for (const std::string* p : {&t.TDdataImagePath, &t.TDdataImage2Path, &t.TDdataImage3Path})
    Zeros(*p, core::kImageDataRecordSize, 200);
  // Only the first two records get content, which is why the seed keeps two record lengths. The
  // spectra stay between 0 and 0.40: work 1, row 2, band 3 holds 0.01 * (2 + 3 + 1) = 0.06.
  for (int w = 0; w < 2; ++w) {
    core::WorkRecord& work = core::WorkTable[w];
    platform::text::CopyToField(platform::text::Format("Work %d", w), work.Name);
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b) work.TargetSpectra[g][b] = 0.01 * (g + b + w);
    if (core::AccessTargetData(w, core::kTargetWrite) != 0) Fail(__LINE__);
  }
  Seed("work_records", "target", WithSelector(0, t.TDdataPath, 2 * core::kTargetRecordSize));

  // Both kinds go through the same OutputTable rows, filled with the same values each time; the
  // kind decides the files, the record count and the selector, 1 + kind.
  for (int kind = 0; kind < 2; ++kind) {
    const int n = core::OutputCountOfKind(kind);
    Zeros(kind ? t.OPT_CdataPath : t.OPTdataPath, core::kOutputRecordSize, n);
    Zeros(kind ? t.OPTCMPLX_CdataPath : t.OPTCMPLXdataPath, core::kOutputComplexRecordSize, n);
    for (const std::string* p : kind
                                    ? std::vector{&t.OPT_CdataImagePath, &t.OPT_CdataImage2Path, &t.OPT_CdataImage3Path}
                                    : std::vector{&t.OPTdataImagePath, &t.OPTdataImage2Path, &t.OPTdataImage3Path})
      Zeros(*p, core::kImageDataRecordSize, n);
    for (int i = 0; i < 2; ++i) {
      platform::text::CopyToField(platform::text::Format("Output %d", i), core::OutputTable[i].HeaderText1);
      for (int b = 0; b < 31; ++b) core::OutputTable[i].PredictedSpectra[0][b] = 0.02 * (b + i);
    }
    if (core::AccessOutputData(0, core::kOutputWriteAll, kind) != 0) Fail(__LINE__);
    Seed("work_records", kind ? "correction" : "formulation",
         WithSelector(static_cast<std::uint8_t>(1 + kind), kind ? t.OPT_CdataPath : t.OPTdataPath,
                      2 * core::kOutputRecordSize));
  }

  Zeros(t.HSTdataPath, core::kHistoryRecordSize, 20);
  Zeros(t.HSTSdataPath, core::kHistorySideRecordSize, 20);
  for (const std::string* p : {&t.HSTdataImagePath, &t.HSTdataImage2Path, &t.HSTdataImage3Path})
    Zeros(*p, core::kImageDataRecordSize, 20);
  // StepValue matches the index the record is written under. Each step is written by its own call,
  // unlike the outputs above, where one call writes them all.
  for (int step = 0; step < 2; ++step) {
    core::HistoryTable[step].StepValue = step;
    for (int b = 0; b < 31; ++b) core::HistoryTable[step].TrialSpectra[0][b] = 0.03 * (b + step);
    if (core::AccessHistoryData(0, step, core::kHistoryWrite) != 0) Fail(__LINE__);
  }
  Seed("work_records", "history", WithSelector(3, t.HSTdataPath, 2 * core::kHistoryRecordSize));
}

void PrimaryData() {
  const char* names[4] = {"RED OXIDE", "ALU FINE", "PEARL WHITE", "FLOP CTRL"};
  const std::string core::DataPathTableRecord::*mains[4] = {
      &core::DataPathTableRecord::cldataPath, &core::DataPathTableRecord::emdataPath,
      &core::DataPathTableRecord::epdataPath, &core::DataPathTableRecord::ffdataPath};
  const std::string core::DataPathTableRecord::*attributes[4] = {
      &core::DataPathTableRecord::cldata_SPath, &core::DataPathTableRecord::emdata_SPath,
      &core::DataPathTableRecord::epdata_SPath, &core::DataPathTableRecord::ffdata_SPath};
  // The selector byte: category + 4 x the file's place in the family (as the target lists them).
  const int attribute_place[4] = {2, 6, 6, 1};
  // The name must be in the table before PackPrimaryRecord moves it into the record buffers, and
  // the folders must exist before the files are created. The main file has place 0 in its family,
  // so its selector is just the category.
  for (int c = 0; c < 4; ++c) {
    platform::text::CopyToField(names[c], core::ColorantName[c][0]);
    for (const auto member : {mains[c], attributes[c]})
      stdfs::create_directories(platform::fs::HostPath(core::DataPathTable.*member).parent_path());
    core::PackPrimaryRecord(c, 0);
    if (core::WritePrimaryData(core::kPrimaryWriteCreate + c, 0) != 0) Fail(__LINE__);
    Seed("primary_data", platform::text::Format("main%d", c),
         WithSelector(static_cast<std::uint8_t>(c), core::DataPathTable.*mains[c], SIZE_MAX));
    // For category 1 the selector is 1 + 4 * 6 = 25, which the target splits into 25 % 4 = 1 and
    // (25 / 4) % 7 = 6, the place of emdata_SPath. Reordering a family in the target means
    // changing attribute_place too, or the bytes land in another file.
    Seed("primary_data", platform::text::Format("attributes%d", c),
         WithSelector(static_cast<std::uint8_t>(c + 4 * attribute_place[c]), core::DataPathTable.*attributes[c],
                      SIZE_MAX));
  }
}

void MeasureData() {
  const std::string path = core::DataFolder + "\\Measure\\seed.mdat";
  stdfs::create_directories(platform::fs::HostPath(path).parent_path());
  if (core::AccessMeasureDataRecord(path, core::kMeasureDataMainPart, core::kMeasureDataCreate, 0) != 0) Fail(__LINE__);
  // Clears whatever the create call left in the shared buffer. The copy below takes 8 characters
  // without a terminator, so the zeros after them end the text.
  std::memset(core::MeasureDataRecordBuffer, 0, sizeof core::MeasureDataRecordBuffer);
  std::memcpy(core::MeasureDataRecordBuffer, "Sample 1", 8);
  if (core::AccessMeasureDataRecord(path, core::kMeasureDataMainPart, core::kMeasureDataWrite, 0) != 0) Fail(__LINE__);
  Seed("measure_data", "main", WithSelector(0, path, SIZE_MAX));
  const std::string md = core::DataFolder + "\\Measure\\seed.md";
  if (core::AccessMdFile(md, core::kMdCountOrCreate, 0) != 0) Fail(__LINE__);
  std::memcpy(core::MeasureDataSetRecordBuffer, "Set 1", 5);
  if (core::AccessMdFile(md, core::kMdWrite, 0) != 0) Fail(__LINE__);
  Seed("measure_data", "set", WithSelector(2, md, SIZE_MAX));
  std::memcpy(core::ToleranceEditBuffer, "Tolerance", 9);
  // The call takes the measure file's path, but the tolerances live in the file TolerancePath
  // derives from it, so the seed is read from there. The target places its input in the same way.
  if (core::AccessTldFile(md, core::kTldCreate) != 0) Fail(__LINE__);
  Seed("measure_data", "tolerance", WithSelector(3, core::TolerancePath(md), SIZE_MAX));
}

void Illuminants() {
  const std::string& path = core::DataPathTable.IlluminantPath;
  Zeros(path, 720, 100);
  double spd[core::kSpdPoints];
  for (int k = 0; k < core::kSpdPoints; ++k) spd[k] = 50.0 + k;
  // SetIlluminantRecord fills one shared record and AccessIlluminantRecord with 1 writes it to the
  // given row, so each row needs its own pair of calls in this order.
  core::SetIlluminantRecord("Daylight test", spd, 6500.0);
  if (core::AccessIlluminantRecord(0, 1) != 0) Fail(__LINE__);
  for (int k = 0; k < core::kSpdPoints; ++k) spd[k] = 100.0;
  core::SetIlluminantRecord("Equal energy", spd, 0.0);
  if (core::AccessIlluminantRecord(1, 1) != 0) Fail(__LINE__);
  // Three rows of 720 bytes: the two written above and one still all zero, so the reader also
  // meets an unused row.
  SeedFile("illuminant", "two_rows", path, 3 * 720);
}

void MunsellPages() {
  // The pages ship as data, not written by the program; these lines follow their layout.
  std::string c_page, d65_page, pccs;
  for (int v = 1; v <= 3; ++v)
    for (int r = 0; r < 3; ++r) {
      c_page += platform::text::Format("%d,%d", v, r);
      // The counter starts after the fields already written: two here, three on the D65 page,
      // which also carries 10 * v. The first lines thus begin 1,0,0.3200 and 1,0,10.000,0.3400.
      // The C page ends its lines with CR LF and the D65 page with LF alone, so both endings
      // occur.
      for (int f = 2; f < core::kMunsellFieldsC; ++f) c_page += platform::text::Format(",%.4f", 0.30 + 0.01 * (f + r));
      c_page += "\r\n";
      d65_page += platform::text::Format("%d,%d,%.3f", v, r, 10.0 * v);
      for (int f = 3; f < core::kMunsellFieldsD65; ++f)
        d65_page += platform::text::Format(",%.4f", 0.31 + 0.01 * (f + r));
      d65_page += "\n";
    }
  for (int i = 0; i < 4; ++i) pccs += platform::text::Format("v%d,%.2f,%.3f,%.3f\n", i, 20.0 + i, 0.3, 0.33);
  // Selectors 0, 1 and 2 pick the C, D65 and PCCS readers, each with family 0. They are built by
  // count because a literal holding only a NUL would convert to an empty string.
  std::string with_c(1, '\0'), with_d65(1, '\1'), with_pccs(1, '\2');
  Seed("munsell", "page_c", with_c + c_page);
  Seed("munsell", "page_d65", with_d65 + d65_page);
  Seed("munsell", "pccs", with_pccs + pccs);
}

// The import format as the formula lists come: two header lines, then 233 tab-separated fields.
void ImportText() {
  auto line = [](const std::string& coat, const std::vector<std::pair<std::string, std::string>>& base,
                 const std::string& unique) {
    std::vector<std::string> f(233);
    f[0] = "N1", f[1] = "N2", f[2] = "N3";
    for (int i = 4; i <= 158; ++i) f[static_cast<std::size_t>(i)] = platform::text::Format("%.2f", 40.0 + i % 7);
    f[166] = coat;
    // Code and amount alternate from field 168, so the third pair fills 172 and 173. At most 31
    // pairs fit before they would run into field 231. Field 232 stays empty, and each line
    // therefore ends with a tab.
    for (std::size_t i = 0; i < base.size(); ++i) f[168 + 2 * i] = base[i].first, f[169 + 2 * i] = base[i].second;
    f[231] = unique;
    std::string text;
    for (std::size_t i = 0; i < f.size(); ++i) text += (i ? "\t" : "") + f[i];
    return text + "\r\n";
  };
  const std::string header = "header one\r\nheader two\r\n";
  Seed("text_import", "accepted", header + line("2CM/P", {{"ABS1", "30"}, {"ALU1", "10"}, {"AUX1", "5"}}, "U1"));
  // Three rows under one header: another coat with two components, an unlisted-looking coat, and a
  // row with an odd code and an empty last value, so one import meets different kinds of row.
  Seed("text_import", "mixed",
       header + line("1CS", {{"ABS1", "5"}, {"ABS2", "1"}}, "U2") + line("XX", {{"ABS1", "5"}}, "U3") +
           line("2CM/P", {{"NOPE", "5"}}, ""));
}

}  // namespace

// Lane values: a ramp over every byte, and the ends of each range.
void LaneValues() {
  // The ramp runs through the odd values 1 to 255 without wrapping. The other seed alternates 0x00
  // and 0xff but flips at every group of four: bytes 0 to 3 are 00 ff 00 ff and bytes 4 to 7 are
  // ff 00 ff 00, so each lane sees both ends.
  std::vector<std::uint8_t> ramp(4 * 32), ends(4 * 32);
  for (std::size_t i = 0; i < ramp.size(); ++i) {
    ramp[i] = static_cast<std::uint8_t>(i * 2 + 1);
    ends[i] = (i / 4 + i) % 2 ? 0xff : 0x00;
  }
  Seed("band_kernels", "ramp", ramp);
  Seed("band_kernels", "ends", ends);
}

// Command files as the other program writes them: each command with the rows it reads.
void CommandFiles() {
  // 31 rows of three tab-separated values; the first column climbs from 40 to 70 while the others
  // stay flat. Both SET commands use this same block.
  std::string reflectance;
  for (int band = 0; band < 31; ++band)
    reflectance += platform::text::Format("%.2f\t%.2f\t%.2f\r\n", 40.0 + band, 30.0, 20.0);
  Seed("command_file", "set_target", "SET_TARGET\r\n" + reflectance);
  Seed("command_file", "set_trial", "SET_TRIAL\r\n1\r\n" + reflectance + "L\tSYN-A04\t8\r\nL\tSYN-F03\t92\r\n");
  Seed("command_file", "ccm", std::string_view("CCM\r\n"));
  Seed("command_file", "search", std::string_view("SEARCH\r\nAB12\r\n\r\n\r\n\r\n"));
  Seed("command_file", "correction", std::string_view("CORRECTION\r\n1\r\n2\r\n100\r\n500\r\n"));
  Seed("command_file", "sim_popup", std::string_view("SIM_POPUP\r\n0\r\n1\r\n2\r\n"));
  Seed("command_file", "delete", std::string_view("DELETE\r\n0\r\n"));
  Seed("command_file", "read_history", std::string_view("READ_HISTORY\r\n0\r\n"));
  std::string overflow;
  for (int line = 0; line < 61; ++line) overflow += "SEARCH\r\n";
  Seed("command_file", "overflow", overflow);
}

// Requests of the standard window's communication folder: 72 rows, five geometries a sample.
void CommunicationRequests() {
  // Each row starts with its label, so values begin at field 1. Rows 16 to 46 are the 31 bands
  // with five values a sample: row 18, value 3 is 20 + 3 + 0.5 * 2 = 24.00.
  const auto request = [](int kind, int samples, const std::string& formula) {
    std::string text;
    for (int row = 0; row < 72; ++row) {
      text += platform::text::Format("ROW%02d", row);
      if (row == 2) text += platform::text::Format(",%d", kind);
      if (row == 3 || row == 4) text += ",1";
      if (row == 5) text += ",";
      if (row == 9) text += ",2MP";
      if (row >= 16 && row < 47)
        for (int v = 0; v < samples * 5; ++v) text += platform::text::Format(",%.2f", 20.0 + v + 0.5 * (row - 16));
      if (row == 54) text += formula;
      text += "\r\n";
    }
    return text;
  };
  Seed("communication_request", "store", request(0, 1, ""));
  // The formula text follows the label of row 54 directly, so its leading commas set the position:
  // 123 falls in field 6 and 40 in field 7. In the next request the second pair falls in 12 and
  // 13, six fields further on.
  Seed("communication_request", "calculate_trial", request(4, 2, ",,,,,,123,40"));
  Seed("communication_request", "correct_next", request(3, 3, ",,,,,,123,40,,,,,123,38"));
}

// Request lines of the five-language command folder, one per command word.
void CommandFolderRequests() {
  for (const char* line : {"1,L,7,T\r\n", "1,A,7\r\n", "1,R3,7,2\r\n", "2\r\n", "3,7,M,MAKER,CODE\r\n", "4,7,C1,1\r\n",
                           "4,7,A\r\n", "5,7\r\n", "6,2,2,192,168,0,10\r\n"})
    Seed("command_folder", platform::text::Format("word_%c_%zu", line[0], std::string_view(line).size()), line);
  Seed("command_folder", "too_long", std::string_view("1,2,3,4,5,6,7,8,9,10,11\r\n"));
}

// A measurement-image file as its writer leaves it, cut after a few rows: the rest reads as
// zero pixels. The first byte picks the measure type of three images.
void MeasureImages() {
  const std::string path = core::DataFolder + "\\Measure\\seed.img";
  stdfs::create_directories(platform::fs::HostPath(path).parent_path());
  // Type 6 is entry 1 of the target's list and gives three images, so it has to agree with
  // selector 1 below. It must be set before the write and is shared state, hence the reset after
  // it.
  core::MeasureConditions.MeasureType = 6;
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j)
      for (int x = 0; x < core::kMeasureImageColumns; ++x) {
        core::MeasurementImageTable[i][j][x][0] = 50.0f + i;
        core::MeasurementImageTable[i][j][x][1] = 0.01f * x;
        core::MeasurementImageTable[i][j][x][2] = -0.02f * j;
      }
  if (core::AccessMeasureImageFile(path, 1) != 0) Fail(__LINE__);
  fuzz::ResetDataFolderSettings();
  Seed("measure_image", "rows", WithSelector(1, path, 4 * core::kMeasureImageRowSize));
}

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <seed folder>\n", argv[0]);
    return 2;
  }
  // Everything inside the named folder is deleted below, so it must hold nothing but seeds. Errors
  // here only go into ec; a folder that cannot be used shows up when the first Seed call fails to
  // write.
  seeds = argv[1];
  // The folder's contents go, the folder stays: another user's run may own it.
  std::error_code ec;
  stdfs::create_directories(seeds, ec);
  for (const auto& entry : stdfs::directory_iterator(seeds, ec)) stdfs::remove_all(entry.path(), ec);
  // Has to come before the writers, which build their paths from core::DataFolder and
  // core::DataPathTable.
  fuzz::DataFolder();
  Bitmaps();
  HostPaths();
  Profiles();
  Texts();
  Xml();
  Cabinets();
  Delimited();
  Settings();
  WorkRecords();
  PrimaryData();
  MeasureData();
  Illuminants();
  MunsellPages();
  ImportText();
  LaneValues();
  CommandFiles();
  CommunicationRequests();
  CommandFolderRequests();
  MeasureImages();
  return 0;
}
