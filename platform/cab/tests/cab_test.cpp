/*
 * Runs the cabinet calls against real files in a scratch folder that the fixture makes for each
 * test and deletes afterwards. Most tests write source files, pack them with Create or store names
 * unchecked through the raw writer, then compare what List, Test and Extract report with what is
 * on disk. Tree turns a folder into a map, so one comparison catches missing, extra and altered
 * entries alike. Damage tests edit the bytes of a finished cabinet, and BlockChecksum and U16At
 * exist so that such an edit can keep its checksum valid.
 */
#include "platform/cab/cab.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <fstream>
#include <iterator>
#include <map>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/cab/tests/raw_cabinet.h"

namespace platform::cab {
namespace {

namespace stdfs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// A file that cannot be opened reads as an empty string, so a comparison with non-empty text also
// proves that the file exists.
std::string ReadAll(const stdfs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// Replaces any earlier content. The stream is a temporary, so it is closed at the end of the
// statement and the bytes can be read back at once.
void WriteAll(const stdfs::path& p, const std::string& bytes) {
  stdfs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << bytes;
}

// Every entry below `root` (files, folders and links) relative to it, with file contents.
std::map<std::string, std::string> Tree(const stdfs::path& root) {
  std::map<std::string, std::string> out;
  // The iterator does not descend into linked folders, and it throws when `root` does not exist.
  for (auto it = stdfs::recursive_directory_iterator(root); it != stdfs::recursive_directory_iterator(); ++it) {
    const auto rel = it->path().lexically_relative(root).generic_string();
    // The link check must come first: is_directory follows links, so a link to a folder would
    // otherwise be recorded as a folder.
    if (it->is_symlink())
      out[rel] = "<link>";
    else if (it->is_directory())
      out[rel] = "<dir>";
    else
      out[rel] = ReadAll(it->path());
  }
  return out;
}

// A cabinet written through the library itself, so that names our Create refuses can be
// stored as a hostile packer would.
void WriteRawCabinet(const stdfs::path& path, const std::vector<std::pair<std::string, std::string>>& entries) {
  // A failed ASSERT leaves only this helper, not the calling test, which is marked as failed but
  // runs on.
  ASSERT_TRUE(testing::WriteRawCabinet(path, entries)) << path;
}

class CabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and a random number keep test processes running at the same time out of each
    // other's folders.
    root_ = stdfs::temp_directory_path() /
            ("orbanth_cab_test_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
    stdfs::create_directories(root_);
  }
  // remove_all deletes links themselves rather than what they point to, so the tests that plant
  // links are cleaned up without touching the targets separately.
  void TearDown() override { stdfs::remove_all(root_); }

  // A data folder with a nested sub-folder, an empty file, ~200 KB of pseudo-random bytes
  // (which MSZIP cannot shrink, so it is stored across several blocks) and a non-ASCII name.
  stdfs::path MakeDataFolder() {
    const auto folder = root_ / "data";
    // The fixed seed gives the same bytes on each run, so a failure can be repeated. The size,
    // 204817 bytes, is six full 32768-byte blocks and 8209 bytes more.
    std::mt19937 rng(12345);
    std::string random(200 * 1024 + 17, '\0');
    for (auto& c : random) c = static_cast<char>(rng());
    WriteAll(folder / "top.txt", "top level\r\n");
    WriteAll(folder / "sub" / "nested" / "deep.bin", random);
    WriteAll(folder / "sub" / "empty.dat", "");
    WriteAll(folder / "sub" / "Färg 色見本.txt", "ünïcödé\n");
    return folder;
  }

  stdfs::path root_;
};

// Takes one data folder through listing, packing, testing and extracting. The empty file and the
// nested folders matter as much as the large file, since each could be lost without any checksum
// noticing.
TEST_F(CabTest, RoundTripKeepsNamesAndBytes) {
  const auto data = MakeDataFolder();
  std::vector<FileToPack> files;
  ASSERT_TRUE(FilesUnder(data, files).ok);
  const auto cab = root_ / "data.cab";
  const auto created = Create(cab, files);
  ASSERT_TRUE(created.ok) << created.message;

  std::vector<CabEntry> entries;
  ASSERT_TRUE(List(cab, entries).ok);
  std::vector<std::pair<std::string, std::uint64_t>> listed;
  for (const auto& e : entries) listed.emplace_back(e.name, e.size);
  // The order is by byte value, so the capital F of "Färg" sorts before the e of "empty.dat".
  // Sizes count bytes, not characters: four of the eight characters in that file's text take two
  // bytes in UTF-8, giving 12.
  EXPECT_THAT(listed, ElementsAre(std::pair<std::string, std::uint64_t>("sub\\Färg 色見本.txt", 12),
                                  std::pair<std::string, std::uint64_t>("sub\\empty.dat", 0),
                                  std::pair<std::string, std::uint64_t>("sub\\nested\\deep.bin", 200 * 1024 + 17),
                                  std::pair<std::string, std::uint64_t>("top.txt", 11)));

  // The cab:: prefix is needed because inside a fixture the plain name Test means the GoogleTest
  // base class.
  EXPECT_TRUE(cab::Test(cab).ok);

  const auto out = root_ / "out" / "fresh";  // the destination is created
  const auto extracted = Extract(cab, out);
  ASSERT_TRUE(extracted.ok) << extracted.message;
  EXPECT_EQ(Tree(out), Tree(data));  // also: no staging folder left behind
}

TEST_F(CabTest, ExtractedFilesTakeTheEntrysLocalTimeAndReadOnlyBit) {
  const auto cab = root_ / "stamped.cab";
  // The seconds are even because the cabinet format stores times in two-second steps; an odd value
  // could not come back unchanged.
  ASSERT_TRUE(testing::WriteRawCabinet(
      cab, std::vector<testing::StampedEntry>{{"DATA\\sub\\a.txt", "a", 2021, 3, 4, 5, 6, 8, 0x20},
                                              {"DATA\\ro.txt", "ro", 2019, 12, 31, 23, 59, 58, 0x01}}));
  const auto out = root_ / "out";
  const auto extracted = Extract(cab, out);
  ASSERT_TRUE(extracted.ok) << extracted.message;
  const auto local_seconds = [](int y, int mo, int d, int h, int mi, int s) {
    std::tm t{};
    // The tm structure counts years from 1900 and months from 0, so March 2021 becomes 121 and 2.
    t.tm_year = y - 1900, t.tm_mon = mo - 1, t.tm_mday = d, t.tm_hour = h, t.tm_min = mi, t.tm_sec = s;
    // A negative value lets mktime work out whether daylight saving applied on that date, so the
    // expected time holds in whatever zone the test runs.
    t.tm_isdst = -1;
    return std::mktime(&t);
  };
  struct stat a {
  }, ro{};
  ASSERT_EQ(::stat((out / "DATA" / "sub" / "a.txt").c_str(), &a), 0);
  ASSERT_EQ(::stat((out / "DATA" / "ro.txt").c_str(), &ro), 0);
  EXPECT_EQ(a.st_mtime, local_seconds(2021, 3, 4, 5, 6, 8));
  EXPECT_EQ(ro.st_mtime, local_seconds(2019, 12, 31, 23, 59, 58));
  // The ordinary entry must stay writable by its owner, while the read-only one must have no write
  // bit for owner, group or others.
  EXPECT_NE(a.st_mode & 0200, 0u);
  EXPECT_EQ(ro.st_mode & 0222, 0u);
  EXPECT_EQ(ReadAll(out / "DATA" / "ro.txt"), "ro");
}

TEST_F(CabTest, CreateNormalisesSeparatorsAndRefusesUnsafeNames) {
  const auto source = root_ / "a.txt";
  WriteAll(source, "a");
  const auto cab = root_ / "n.cab";

  // Both separators end up as a backslash, and empty or "." components vanish: "./x//a.txt" splits
  // into ".", "x", "" and "a.txt", leaving "x\a.txt".
  const std::pair<const char*, const char*> stored[] = {
      {"x/y/a.txt", "x\\y\\a.txt"}, {"x\\a.txt", "x\\a.txt"}, {"./x//a.txt", "x\\a.txt"}};
  for (const auto& [given, expected] : stored) {
    ASSERT_TRUE(Create(cab, {{given, source}}).ok) << given;
    std::vector<CabEntry> entries;
    ASSERT_TRUE(List(cab, entries).ok);
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].name, expected) << given;
  }

  // The names cover absolute paths with either separator, a drive prefix and ".." at the start, in
  // the middle and at the end. Even "x\..", which would not climb above the destination, is
  // refused.
  for (const char* bad : {"", "/abs.txt", "\\abs.txt", "C:\\a.txt", "..\\a.txt", "x/../../a.txt", "x\\.."}) {
    const auto r = Create(root_ / "bad.cab", {{bad, source}});
    EXPECT_FALSE(r.ok) << bad;
    EXPECT_THAT(r.message, HasSubstr(bad));
  }
  EXPECT_FALSE(stdfs::exists(root_ / "bad.cab"));
  // The name limit and the ban on duplicates are checked apart from the list above, as neither
  // concerns where a name leads.
  EXPECT_FALSE(Create(root_ / "long.cab", {{std::string(256, 'n'), source}}).ok);
  EXPECT_FALSE(Create(root_ / "dup.cab", {{"a.txt", source}, {"a.txt", source}}).ok);
}

TEST_F(CabTest, FailedCreateKeepsThePreviousCabinet) {
  const auto data = MakeDataFolder();
  std::vector<FileToPack> files;
  ASSERT_TRUE(FilesUnder(data, files).ok);
  const auto cab = root_ / "data.cab";
  ASSERT_TRUE(Create(cab, files).ok);
  const auto before = ReadAll(cab);

  const auto missing = data / "sub" / "gone.txt";
  // The missing file goes last, after four good ones, so the pack has valid input before it meets
  // the failure.
  files.push_back({"sub\\gone.txt", missing});
  const auto r = Create(cab, files);
  EXPECT_FALSE(r.ok);
  EXPECT_THAT(r.message, HasSubstr(missing.string()));
  EXPECT_EQ(ReadAll(cab), before);

  // Failing at the final rename, after the whole cabinet was written beside it.
  files.pop_back();
  // A file cannot be renamed over a folder, so using an existing folder as the cabinet's name
  // makes the last step fail while the sources are all good.
  const auto occupied = root_ / "occupied";
  WriteAll(occupied / "inside.txt", "inside");
  EXPECT_FALSE(Create(occupied, files).ok);
  EXPECT_EQ(ReadAll(occupied / "inside.txt"), "inside");

  std::vector<std::string> names;
  for (const auto& e : stdfs::directory_iterator(root_)) names.push_back(e.path().filename().string());
  // Directory iteration has no defined order, so the names are sorted before the exact comparison.
  std::sort(names.begin(), names.end());
  EXPECT_THAT(names, ElementsAre("data", "data.cab", "occupied"));  // no temporary left behind
}

TEST_F(CabTest, DamagedCabinetFailsTestAndExtractsNothing) {
  const auto data = MakeDataFolder();
  std::vector<FileToPack> files;
  ASSERT_TRUE(FilesUnder(data, files).ok);
  const auto good = root_ / "good.cab";
  ASSERT_TRUE(Create(good, files).ok);
  const auto bytes = ReadAll(good);

  // The middle of the cabinet lies inside the random file's stored blocks, where only the
  // block checksum can notice a change.
  std::string flipped = bytes;
  // Flips a single bit and leaves the length alone, so headers and block sizes still agree and
  // reading gets as far as the damaged data.
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
  const auto bad = root_ / "flipped.cab";
  WriteAll(bad, flipped);
  EXPECT_FALSE(cab::Test(bad).ok);
  const auto out = root_ / "out";
  EXPECT_FALSE(Extract(bad, out).ok);
  // Tree throws on a missing folder, so this also relies on Extract having created the destination
  // before it failed.
  EXPECT_TRUE(Tree(out).empty());

  const auto cut = root_ / "cut.cab";
  // The last block holds over 8 KB of mostly random data, so losing 1000 bytes cuts that block
  // short and leaves the earlier ones whole.
  WriteAll(cut, bytes.substr(0, bytes.size() - 1000));
  EXPECT_FALSE(cab::Test(cut).ok);

  const auto junk = root_ / "junk.cab";
  WriteAll(junk, "not a cabinet at all");
  std::vector<CabEntry> entries;
  EXPECT_FALSE(List(junk, entries).ok);
  EXPECT_FALSE(cab::Test(root_ / "absent.cab").ok);
}

// The cabinet's data-block checksum: the block's bytes XORed as little-endian words (a
// short tail high byte first), then the block's two size fields folded in as one word.
std::uint32_t BlockChecksum(const std::string& bytes, std::size_t at, std::size_t n, std::uint32_t seed) {
  // The seed lets calls be chained: the result over one range becomes the start for the next, as
  // if both were XORed into one sum.
  std::uint32_t sum = seed;
  std::size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    // Going through unsigned char keeps bytes of 0x80 and above from being sign-extended and
    // spoiling the higher bits of the word.
    sum ^= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i])) |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i + 3])) << 24;
  }
  // With n = 6 the loop above stops at i = 4, and the two bytes left are shifted by 8 and 0, so
  // the first becomes the higher one.
  std::uint32_t tail = 0;
  for (std::size_t k = 0; i + k < n; ++k)
    tail |= static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[at + i + k])) << (8 * (n - i - 1 - k));
  return sum ^ tail;
}

// Reads a little-endian 16-bit field: bytes 34 12 give 0x1234. The caller must make sure that at +
// 1 is inside the string.
std::uint16_t U16At(const std::string& b, std::size_t at) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at]) | static_cast<unsigned char>(b[at + 1]) << 8);
}

// Makes data block `index` of the (single) folder undecodable while its checksum still
// holds: its first deflate block is given the reserved block type.
std::string WithUndecodableBlock(std::string bytes, int index) {
  // The folder record directly follows the 36-byte fixed header, which holds only for a cabinet
  // without optional header fields. It starts with the 32-bit offset of the first data block, then
  // the 16-bit block count.
  const std::size_t folder = 36;
  std::size_t block = U16At(bytes, folder) | static_cast<std::size_t>(U16At(bytes, folder + 2)) << 16;
  // EXPECT is used because ASSERT needs a function returning void; a wrong index is therefore
  // reported but does not stop the code below.
  EXPECT_GT(U16At(bytes, folder + 4), index) << "not that many blocks";
  // Each block has an 8-byte header (checksum, compressed size, uncompressed size) before its
  // data, so the next one starts 8 plus the compressed size further on.
  for (int i = 0; i < index; ++i) block += 8 + U16At(bytes, block + 4);
  const std::size_t compressed = U16At(bytes, block + 4);
  EXPECT_EQ(bytes.substr(block + 8, 2), "CK");
  // Past the block header and the two "CK" bytes, the first deflate byte holds the final flag in
  // bit 0 and the block type in bits 1 and 2. Setting both type bits gives 3, the reserved type.
  bytes[block + 10] = static_cast<char>(bytes[block + 10] | 0x06);
  // Must follow the edit above. The data is summed first and its result seeds the sum over the two
  // size fields; the checksum field itself is left out.
  const std::uint32_t sum = BlockChecksum(bytes, block + 4, 4, BlockChecksum(bytes, block + 8, compressed, 0));
  for (int k = 0; k < 4; ++k) bytes[block + k] = static_cast<char>(sum >> (8 * k));
  return bytes;
}

TEST_F(CabTest, UndecodableBlockFailsTestAndExtractsNothing) {
  // An empty entry stored before a multi-block one that fills its blocks exactly, then a
  // small entry alone in the third block: the layout on which libgcab, left to extract the
  // empty entry itself, starts over from the first block and loses its decompressor state,
  // which the leak check reports. Damage before that point and after it.
  const auto data = root_ / "data";
  std::mt19937 rng(777);
  // With the 5 bytes of "first" this makes 65536, exactly two blocks, so "last" begins the third.
  // Changing either text's length means adjusting this size.
  std::string random(2 * 32768 - 5, '\0');
  for (auto& c : random) c = static_cast<char>(rng());
  WriteAll(data / "a.txt", "first");
  WriteAll(data / "b.dat", "");
  WriteAll(data / "c.bin", random);
  WriteAll(data / "d.txt", "last");
  std::vector<FileToPack> files;
  ASSERT_TRUE(FilesUnder(data, files).ok);
  const auto good = root_ / "good.cab";
  ASSERT_TRUE(Create(good, files).ok);
  const auto bytes = ReadAll(good);
  // Block 0 fails before anything has been decoded; block 2 fails only after a.txt, b.dat and
  // c.bin have been decoded in full, and still none of them may appear.
  for (int index : {0, 2}) {
    const auto bad = root_ / ("bad" + std::to_string(index) + ".cab");
    WriteAll(bad, WithUndecodableBlock(bytes, index));
    std::vector<CabEntry> entries;
    EXPECT_TRUE(List(bad, entries).ok) << "the directory is intact";
    EXPECT_FALSE(cab::Test(bad).ok) << index;
    const auto out = root_ / ("out" + std::to_string(index));
    const auto r = Extract(bad, out);
    EXPECT_FALSE(r.ok) << index;
    EXPECT_THAT(r.message, HasSubstr(bad.string()));
    EXPECT_TRUE(Tree(out).empty()) << index;
  }
}

// Each failure of an extraction comes with its kind in the decompression library's numbering.
TEST_F(CabTest, FailedExtractionsNameTheirKind) {
  const auto data = MakeDataFolder();
  std::vector<FileToPack> files;
  ASSERT_TRUE(FilesUnder(data, files).ok);
  const auto good = root_ / "good.cab";
  ASSERT_TRUE(Create(good, files).ok);
  std::string flipped = ReadAll(good);
  flipped[flipped.size() / 2] = static_cast<char>(flipped[flipped.size() / 2] ^ 0x10);
  WriteAll(root_ / "flipped.cab", flipped);
  WriteAll(root_ / "junk.cab", "not a cabinet at all");
  // The cabinet needs "sub" as a folder, so this plain file stands in the way of its first entry.
  WriteAll(root_ / "blocked" / "sub", "a file where the cabinet has a folder");
  const auto unsafe = root_ / "unsafe.cab";
  WriteRawCabinet(unsafe, {{"..\\evil.txt", "evil"}});
  struct Case {
    stdfs::path cabinet, destination;
    int kind;
  };
  // Each case has its own destination, so no result depends on what an earlier one left. The first
  // three fail on the cabinet itself, the last three with intact data that cannot be placed.
  const Case cases[] = {
      {root_ / "absent.cab", root_ / "o1", kCabinetNotFound},
      {root_ / "junk.cab", root_ / "o2", kNotACabinet},
      {root_ / "flipped.cab", root_ / "o3", kCorruptCabinet},
      {good, root_ / "blocked", kUserAbort},             // a file cannot be created
      {good, root_ / "junk.cab" / "below", kUserAbort},  // nor the destination
      {unsafe, root_ / "o4", kUserAbort},
  };
  for (const Case& c : cases) {
    const auto r = Extract(c.cabinet, c.destination);
    EXPECT_FALSE(r.ok) << c.cabinet << " " << c.destination;
    EXPECT_EQ(r.extract_error, c.kind) << c.cabinet << " " << c.destination << ": " << r.message;
  }
  const auto r = Extract(good, root_ / "o5");
  EXPECT_TRUE(r.ok);
  EXPECT_EQ(r.extract_error, 0);
}

TEST_F(CabTest, ExtractRefusesNamesThatLeaveTheDestination) {
  const auto cab = root_ / "evil.cab";
  // Good entries stand between and after the refused ones, which shows that a refused name is
  // skipped and does not end the extraction.
  WriteRawCabinet(cab, {{"..\\evil.txt", "evil"},
                        {"good.txt", "good"},
                        {"sub\\..\\..\\evil2.txt", "evil"},
                        {"\\abs.txt", "evil"},
                        {"C:\\drive.txt", "evil"},
                        {"sub\\fine.txt", "fine"}});
  // Placing the destination one level down means that both ".." entries would land in "outer",
  // where the Tree comparison would show them.
  const auto dest = root_ / "outer" / "dest";
  const auto r = Extract(cab, dest);
  EXPECT_FALSE(r.ok);
  EXPECT_THAT(r.message, HasSubstr("..\\evil.txt"));
  EXPECT_THAT(r.message, HasSubstr("sub\\..\\..\\evil2.txt"));
  EXPECT_THAT(r.message, HasSubstr("\\abs.txt"));
  EXPECT_THAT(r.message, HasSubstr("C:\\drive.txt"));
  EXPECT_THAT(r.message, ::testing::Not(HasSubstr("good.txt")));

  const std::map<std::string, std::string> only_dest = {
      {"dest", "<dir>"}, {"dest/good.txt", "good"}, {"dest/sub", "<dir>"}, {"dest/sub/fine.txt", "fine"}};
  EXPECT_EQ(Tree(root_ / "outer"), only_dest);
  EXPECT_FALSE(stdfs::exists(root_ / "evil.txt"));
}

TEST_F(CabTest, ExtractNeverWritesThroughLinks) {
  const auto outside = root_ / "outside";
  WriteAll(outside / "target.txt", "keep me");
  const auto dest = root_ / "dest";
  stdfs::create_directories(dest);
  // Following this link would put linked\planted.txt into "outside"; the file link tests the same
  // for the last component of a name.
  stdfs::create_directory_symlink(outside, dest / "linked");
  stdfs::create_symlink(outside / "target.txt", dest / "file.txt");

  const auto cab = root_ / "links.cab";
  // The order matters: file.txt is placed before the failing entry and later.txt would come after
  // it, so the test sees both sides of the stop.
  WriteRawCabinet(cab, {{"file.txt", "replaced"}, {"linked\\planted.txt", "x"}, {"later.txt", "later"}});
  const auto r = Extract(cab, dest);
  EXPECT_FALSE(r.ok);
  EXPECT_THAT(r.message, HasSubstr("linked\\planted.txt"));
  // The entry that cannot be placed ends the copy there.
  EXPECT_FALSE(stdfs::exists(dest / "later.txt"));

  EXPECT_EQ(Tree(outside), (std::map<std::string, std::string>{{"target.txt", "keep me"}}));
  // The link itself was replaced by the entry, not the file it pointed to.
  EXPECT_FALSE(stdfs::is_symlink(dest / "file.txt"));
  // Reading follows links, so this proves a replacement only together with the check that the name
  // is no longer a link.
  EXPECT_EQ(ReadAll(dest / "file.txt"), "replaced");
}

TEST_F(CabTest, ExtractMatchesExistingNamesIgnoringCase) {
  const auto dest = root_ / "dest";
  WriteAll(dest / "Data" / "Old.TXT", "old");
  const auto cab = root_ / "case.cab";
  // "DATA" and "data" both resolve to the existing "Data", and old.txt to "Old.TXT". The spelling
  // on disk wins and only the content changes; a name without a match, added.txt, keeps the
  // entry's spelling.
  WriteRawCabinet(cab, {{"DATA\\old.txt", "new"}, {"data\\added.txt", "added"}});
  ASSERT_TRUE(Extract(cab, dest).ok);
  EXPECT_EQ(Tree(dest), (std::map<std::string, std::string>{
                            {"Data", "<dir>"}, {"Data/Old.TXT", "new"}, {"Data/added.txt", "added"}}));
}

TEST_F(CabTest, NamesWithoutTheUtf8FlagAreReadAsShiftJis) {
  const auto cab = root_ / "sjis.cab";
  WriteRawCabinet(cab, {{"\x83\x66\x81\x5B\x83\x5E.txt", "d"}});  // "データ.txt" in Shift-JIS
  // The library flags every non-ASCII name as UTF-8; clear the flag as Windows leaves it.
  std::string bytes = ReadAll(cab);
  // Bytes 16 and 17 of the header are the low half of the offset of the first file record, which
  // is enough for a cabinet this small.
  const std::size_t first_file = static_cast<unsigned char>(bytes[16]) | static_cast<unsigned char>(bytes[17]) << 8;
  // Size (4), offset in the folder (4), folder index (2), date (2) and time (2) come before the
  // attributes, hence 14; the name follows at 16.
  const std::size_t attributes = first_file + 14;
  ASSERT_EQ(bytes.substr(first_file + 16, 10), "\x83\x66\x81\x5B\x83\x5E.txt");
  ASSERT_TRUE(bytes[attributes] & 0x80);
  // Clears bit 0x80 and keeps the other attributes. No checksum needs redoing, since those in a
  // cabinet cover only the data blocks.
  bytes[attributes] = static_cast<char>(bytes[attributes] & 0x7F);
  WriteAll(cab, bytes);

  std::vector<CabEntry> entries;
  ASSERT_TRUE(List(cab, entries).ok);
  ASSERT_EQ(entries.size(), 1u);
  EXPECT_EQ(entries[0].name, "データ.txt");
  const auto dest = root_ / "dest";
  ASSERT_TRUE(Extract(cab, dest).ok);
  EXPECT_EQ(ReadAll(dest / "データ.txt"), "d");
}

TEST_F(CabTest, FilesUnderSkipsLinksAndFailsOnMissingFolder) {
  const auto data = MakeDataFolder();
  stdfs::create_symlink(data / "top.txt", data / "alias.txt");
  // The link points to the parent of `data`, so a listing that followed it would come back into
  // `data` again.
  stdfs::create_directory_symlink(root_, data / "loop");
  std::vector<FileToPack> files;
  ASSERT_TRUE(FilesUnder(data, files).ok);
  std::vector<std::string> names;
  for (const auto& f : files) names.push_back(f.name_in_cabinet);
  EXPECT_THAT(names, ElementsAre("sub\\Färg 色見本.txt", "sub\\empty.dat", "sub\\nested\\deep.bin", "top.txt"));
  EXPECT_EQ(files.back().source, data / "top.txt");

  EXPECT_FALSE(FilesUnder(root_ / "missing", files).ok);
  // The vector still held four files from the first call, so a failed listing must clear it and
  // not leave old names for a caller to pack.
  EXPECT_TRUE(files.empty());
}

}  // namespace
}  // namespace platform::cab
