/*
 * Checks the file module against a temporary folder that stands in for the drives, so that C:\A
 * names root_/C/A on the host. The FsTest cases mostly build files on the host side, act through
 * drive paths and then look at the host or read back through the module. The drive root is
 * process-wide state: both fixtures reset it, and DriveRootEnvironment also restores the variables
 * it follows. Path mapping is checked by tables and by random paths; listing, copies, deletes,
 * atomic replacement and record files follow, with failing cases among them.
 */
#include "platform/fs/fs.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <random>
#include <string>

namespace platform::fs {
namespace {
namespace stdfs = std::filesystem;

class FsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name give each test its own folder, so test processes running side
    // by side do not delete each other's files.
    root_ = stdfs::temp_directory_path() / ("orbanth_fs_" + std::to_string(::getpid()) + "_" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    stdfs::remove_all(root_);
    stdfs::create_directories(root_);
    SetDriveRoot(root_);
  }
  void TearDown() override {
    // An empty root drops the override, and DriveRoot follows the environment again.
    SetDriveRoot({});
    std::error_code ec;
    stdfs::remove_all(root_, ec);
  }
  // Takes a host path, not a drive path, and makes the folders above it. An existing file is
  // truncated, which the copy test uses to change a source from 4 bytes to 5.
  void Touch(const stdfs::path& p, std::string_view content = "x") {
    stdfs::create_directories(p.parent_path());
    std::ofstream(p, std::ios::binary) << content;
  }
  stdfs::path root_;
};

TEST_F(FsTest, HostPathMapsDrivesSeparatorsAndCase) {
  // Existing names are matched without regard to case, so rivodi comes back as RiVodi; a name not
  // on disk, such as Missing, keeps the spelling given.
  stdfs::create_directories(root_ / "C" / "Corvane" / "RiVodi" / "WorkData");
  struct Case {
    const char* in;
    stdfs::path out;
  };
  for (const Case& c : {
           Case{"C:\\Corvane\\RiVodi\\WorkData\\OCdata.dat", root_ / "C/Corvane/RiVodi/WorkData/OCdata.dat"},
           Case{"c:\\CORVANE\\rivodi\\workdata\\x.dat", root_ / "C/Corvane/RiVodi/WorkData/x.dat"},
           Case{"C:/Corvane/RiVodi", root_ / "C/Corvane/RiVodi"},
           Case{"C:\\Corvane\\Missing\\Sub\\f.txt", root_ / "C/Corvane/Missing/Sub/f.txt"},
           Case{"D:\\Corvane\\x", root_ / "D/Corvane/x"},
           Case{"C:\\Corvane\\RiVodi\\..\\RiVodi\\.\\WorkData", root_ / "C/Corvane/RiVodi/WorkData"},
           Case{"C:\\", root_ / "C"},
           Case{"\\IWT003_TARG.bmp", root_ / "C/IWT003_TARG.bmp"},  // on the current drive, not the host root
           Case{"\\Corvane\\..\\..\\x", root_ / "C/x"},
       }) {
    EXPECT_EQ(HostPath(c.in), c.out.lexically_normal()) << c.in;
  }
  EXPECT_EQ(HostPath("/usr/share/colord"), stdfs::path("/usr/share/colord")) << "host paths pass unchanged";
}

TEST_F(FsTest, SystemPathGivesTheDriveFormOfAHostPathBelowTheDriveRoot) {
  // The drive form needs a one-letter folder directly below the root: C/Corvane/Line4 becomes
  // C:\Corvane\Line4, while Cx, the root itself and paths outside it come back as they are. A
  // lower-case c gives C:, and dot parts and a trailing slash go.
  struct Case {
    stdfs::path in;
    std::string out;
  };
  for (const Case& c : {
           Case{root_ / "C/Corvane/Line4", "C:\\Corvane\\Line4"},
           Case{root_ / "c/Corvane/Line4/A.pit", "C:\\Corvane\\Line4\\A.pit"},
           Case{root_ / "C", "C:\\"},
           Case{root_ / "C/Corvane/../Corvane/./Line4/", "C:\\Corvane\\Line4"},
           Case{root_ / "Cx/Corvane", (root_ / "Cx/Corvane").string()},  // not a drive folder
           Case{root_, root_.string()},
           Case{root_.parent_path() / "elsewhere", (root_.parent_path() / "elsewhere").string()},
           Case{"/usr/share/colord", "/usr/share/colord"},
       }) {
    EXPECT_EQ(SystemPath(c.in), c.out) << c.in;
  }
  // A chosen folder's drive form leads back to it.
  stdfs::create_directories(root_ / "C" / "Corvane" / "Line4");
  EXPECT_EQ(HostPath(SystemPath(root_ / "C" / "Corvane" / "Line4")), (root_ / "C/Corvane/Line4").lexically_normal());
}

TEST_F(FsTest, HostPathPrefersTheExactNameThenTheFirstCaseVariant) {
  stdfs::create_directories(root_ / "C" / "data");
  stdfs::create_directories(root_ / "C" / "DATA");
  // Both spellings exist side by side, which needs a case-sensitive host file system. Data matches
  // neither exactly, and DATA sorts before data because upper-case letters have the smaller codes.
  EXPECT_EQ(HostPath("C:\\DATA"), root_ / "C/DATA");
  EXPECT_EQ(HostPath("C:\\data"), root_ / "C/data");
  EXPECT_EQ(HostPath("C:\\Data"), root_ / "C/DATA") << "of two case variants the smaller name wins, stably";
}

TEST_F(FsTest, DotDotStopsAtTheDriveFolder) {
  stdfs::create_directories(root_ / "T" / "Sub");
  // A .. at the drive folder is dropped and the rest of the path still counts:
  // T:\..\..\..\etc\passwd ends at T/etc/passwd, not in the host's /etc.
  struct Case {
    const char* in;
    stdfs::path out;
  };
  for (const Case& c : {
           Case{"t:..\\..", root_ / "T"}, Case{"T:\\..", root_ / "T"},
           Case{"T:\\..\\..\\..\\etc\\passwd", root_ / "T/etc/passwd"}, Case{"T:/Sub/../../x", root_ / "T/x"},
           Case{"T:\\sub\\..\\SUB\\.\\f", root_ / "T/Sub/f"},
           Case{"T:\\Missing\\..\\sub", root_ / "T/Sub"},  // back on disk after leaving a missing name
           Case{"Q:\\..\\..\\x", root_ / "Q/x"},           // no folder for the drive yet
           Case{"/..\\../usr", stdfs::path("/usr")},
           Case{"a\\..\\..\\b", stdfs::path("../b")},  // relative paths keep their own meaning
       }) {
    EXPECT_EQ(HostPath(c.in), c.out) << c.in;
  }
}

TEST_F(FsTest, DrivePathsNeverLeaveTheDriveFolder) {
  // Random paths over a small alphabet, against a model of the Windows reading: a stack
  // of names that ".." pops and that never goes below the drive folder.
  stdfs::create_directories(root_ / "T" / "a" / "b");
  const std::array<const char*, 5> names = {"..", ".", "a", "b", "new"};
  // A fixed seed: the generator's sequence is set by the standard, so a failing path comes up
  // again on the next run.
  std::mt19937 rng(20240611);
  for (int round = 0; round < 2000; ++round) {
    std::string path = rng() % 2 ? "t:" : "T:";
    std::vector<std::string> model;
    const int n = static_cast<int>(rng() % 8);
    for (int i = 0; i < n; ++i) {
      if (i > 0 || rng() % 2) path += rng() % 3 ? '\\' : '/';
      const std::string name = names[rng() % names.size()];
      path += name;
      if (name == "..") {
        // For t:\a\..\..\b the model pushes a, pops it, ignores the second .. on the empty stack
        // and pushes b, which gives T/b.
        if (!model.empty()) model.pop_back();
      } else if (name != ".") {
        model.push_back(name);
      }
    }
    stdfs::path expected = root_ / "T";
    for (const auto& m : model) expected /= m;
    const stdfs::path got = HostPath(path);
    ASSERT_EQ(got, expected) << path;
    // The drive folder itself gives a single dot, which passes; a path outside it would begin with
    // .. and an unrelated one gives an empty result.
    const auto inside = got.lexically_relative(root_ / "T");
    ASSERT_TRUE(!inside.empty() && *inside.begin() != "..") << path << " -> " << got;
  }
}

// The variables the drive root follows, put back as the test found them.
class DriveRootEnvironment : public ::testing::Test {
 protected:
  void SetUp() override {
    // Copied into strings, since the pointers from getenv may not survive the setenv calls of the
    // test.
    for (int i = 0; i < 3; ++i)
      if (const char* v = std::getenv(kNames[i])) kept_[i] = v;
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) {
      // A variable that was not set is removed again rather than left as an empty string.
      if (kept_[i])
        ::setenv(kNames[i], kept_[i]->c_str(), 1);
      else
        ::unsetenv(kNames[i]);
    }
    SetDriveRoot({});
  }
  static constexpr const char* kNames[3] = {"ORBANTH_ROOT", "XDG_DATA_HOME", "HOME"};
  std::optional<std::string> kept_[3];
};

TEST_F(DriveRootEnvironment, FollowsTheEnvironmentWhenNotSet) {
  // The root is worked out anew at each call: the three answers below differ with no SetDriveRoot
  // between them. ORBANTH_ROOT is used as it stands, XDG_DATA_HOME gets orbanth added, and HOME
  // gets .local/share/orbanth. Each variable is unset before the next is tried, so that the
  // fallback is reached.
  SetDriveRoot({});
  ::setenv("ORBANTH_ROOT", "/srv/orbanth", 1);
  EXPECT_EQ(DriveRoot(), stdfs::path("/srv/orbanth"));
  ::unsetenv("ORBANTH_ROOT");
  ::setenv("XDG_DATA_HOME", "/home/u/.data", 1);
  EXPECT_EQ(DriveRoot(), stdfs::path("/home/u/.data/orbanth"));
  ::unsetenv("XDG_DATA_HOME");
  ::setenv("HOME", "/home/u", 1);
  EXPECT_EQ(DriveRoot(), stdfs::path("/home/u/.local/share/orbanth"));
  // HOME is still set here, so this shows that an explicit root wins over the environment.
  SetDriveRoot("/explicit");
  EXPECT_EQ(DriveRoot(), stdfs::path("/explicit"));
}

// Test processes that ctest runs side by side must not share the files they write.
TEST_F(DriveRootEnvironment, ATestProcessWorksInARootOfItsOwn) {
  SetDriveRoot({});
  const char* set = std::getenv("ORBANTH_ROOT");
  ASSERT_NE(set, nullptr);
  const stdfs::path root = DriveRoot();
  EXPECT_EQ(root, stdfs::path(set));
  EXPECT_TRUE(stdfs::is_directory(root));
  EXPECT_EQ(root.filename().string().rfind("orbanth-test-", 0), 0u) << root;
  if (const char* home = std::getenv("HOME")) {
    EXPECT_NE(root, stdfs::path(home) / ".local" / "share" / "orbanth");
  }
}

// Matching ignores case, and the dot is special: *.* also takes README, *. takes names without an
// extension, and readme.* takes plain readme. A ? stands for one character, so TD?.dat refuses
// TD12.dat. An empty pattern does not match x.
TEST(WildcardMatch, WindowsRules) {
  struct Case {
    const char* pattern;
    const char* name;
    bool match;
  };
  for (const Case c :
       {Case{"*.*", "README", true}, Case{"*.*", "a.b.c", true}, Case{"*", ".hidden", true},
        Case{"*.txt", "Notes.TXT", true}, Case{"*.txt", "notes.txt.bak", false}, Case{"*.", "README", true},
        Case{"*.", "a.txt", false}, Case{"TD?.dat", "TD1.dat", true}, Case{"TD?.dat", "TD12.dat", false},
        Case{"*_m.dat", "DB_m.dat", true}, Case{"readme.*", "readme", true}, Case{"readme.*", "readme.md", true},
        Case{"a*b*c", "aXbYc", true}, Case{"a*b*c", "aXbY", false}, Case{"", "x", false}}) {
    EXPECT_EQ(WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " ~ " << c.name;
  }
}

TEST_F(FsTest, FindFilesListsMatchesSortedWithoutDots) {
  Touch(root_ / "C/W/b.dat", "12345");
  Touch(root_ / "C/W/A.DAT");
  Touch(root_ / "C/W/c.txt");
  Touch(root_ / "C/W/noext");
  stdfs::create_directories(root_ / "C/W/Sub.dat");
  // The order is not plain byte order, which would put Sub.dat before b.dat. Lower-case w in the
  // pattern finds the folder W.
  const auto dats = FindFiles("C:\\w\\*.dat");
  ASSERT_EQ(dats.size(), 3u);
  EXPECT_EQ(dats[0].name, "A.DAT");
  EXPECT_EQ(dats[1].name, "b.dat");
  EXPECT_EQ(dats[1].size, 5u);
  EXPECT_TRUE(dats[2].is_folder);
  EXPECT_EQ(FindFiles("C:\\W\\*.*").size(), 5u);
  EXPECT_TRUE(FindFiles("C:\\Nowhere\\*.*").empty());
}

// A record file of few written records and long unwritten stretches, as the work files are,
// copies to the same bytes and mode without writing its holes out.
TEST_F(FsTest, CopyKeepsTheHolesAndModeOfTheSource) {
  const stdfs::path src = root_ / "C/A/records.dat";
  stdfs::create_directories(src.parent_path());
  constexpr off_t kMiB = 1 << 20;
  {
    std::ofstream out(src, std::ios::binary);
    out << "first";
    out.seekp(32 * kMiB) << "middle";
  }
  stdfs::resize_file(src, 64 * kMiB);  // ends in a hole
  // Set after the last change to the file, because resizing needs the write permission that this
  // mode takes away.
  stdfs::permissions(src, stdfs::perms::owner_read | stdfs::perms::group_read);
  ASSERT_TRUE(CopyFile("C:\\A\\records.dat", "C:\\A\\copy.dat"));
  const stdfs::path dst = root_ / "C/A/copy.dat";
  EXPECT_EQ(ReadWholeFile("C:\\A\\copy.dat"), ReadWholeFile("C:\\A\\records.dat"));
  EXPECT_EQ(stdfs::status(dst).permissions(), stdfs::status(src).permissions());
  struct stat st;
  ASSERT_EQ(::stat(dst.c_str(), &st), 0);
  // st_blocks counts 512-byte units on Linux. A copy with its holes written out would take 131072
  // of them for 64 MiB, while the limit of 1 MiB is 2048.
  EXPECT_LT(st.st_blocks * 512, kMiB) << "the holes were written out";
}

TEST_F(FsTest, CopyMoveDeleteAndCreateFolders) {
  ASSERT_TRUE(CreateFolder("C:\\A\\B\\C"));
  EXPECT_TRUE(CreateFolder("C:\\A\\B\\C")) << "an existing folder is success";
  Touch(root_ / "C/A/src.bin", "data");
  EXPECT_TRUE(CopyFile("C:\\A\\src.bin", "C:\\A\\B\\dst.bin"));
  EXPECT_EQ(FileSize("C:\\A\\B\\dst.bin"), 4u);
  Touch(root_ / "C/A/src.bin", "other");
  // The third argument refuses an existing target; the size stays 4, from the old data, where a
  // copy would make it 5.
  EXPECT_FALSE(CopyFile("C:\\A\\src.bin", "C:\\A\\B\\dst.bin", true));
  EXPECT_EQ(FileSize("C:\\A\\B\\dst.bin"), 4u);
  EXPECT_TRUE(CopyFile("C:\\A\\src.bin", "C:\\A\\B\\dst.bin"));
  EXPECT_EQ(FileSize("C:\\A\\B\\dst.bin"), 5u);
  EXPECT_FALSE(CopyFile("C:\\A\\missing", "C:\\A\\x"));
  EXPECT_FALSE(FileExists("C:\\A\\x"));
  EXPECT_FALSE(MoveFile("C:\\A\\src.bin", "C:\\A\\B\\dst.bin")) << "never replaces";
  EXPECT_TRUE(MoveFile("C:\\A\\src.bin", "C:\\A\\moved.bin"));
  EXPECT_TRUE(DeleteFile("C:\\A\\moved.bin"));
  EXPECT_FALSE(DeleteFile("C:\\A\\moved.bin"));
  EXPECT_FALSE(DeleteFile("C:\\A\\B")) << "a folder is not a file";
  EXPECT_EQ(std::distance(stdfs::directory_iterator(root_ / "C/A/B"), {}), 2) << "no temporary files left";
}

TEST_F(FsTest, DeleteTreeNeverFollowsLinks) {
  Touch(root_ / "keep/precious.txt");
  Touch(root_ / "C/T/a/b/file.txt");
  stdfs::create_directory_symlink(root_ / "keep", root_ / "C/T/a/link");
  stdfs::create_symlink(root_ / "keep/precious.txt", root_ / "C/T/filelink");
  const auto r = DeleteTree("C:\\T");
  EXPECT_TRUE(r.ok);
  EXPECT_FALSE(stdfs::exists(root_ / "C/T"));
  EXPECT_TRUE(stdfs::exists(root_ / "keep/precious.txt"));
  EXPECT_FALSE(DeleteTree("C:\\T").ok) << "a missing folder is reported";
}

TEST_F(FsTest, DeleteTreeReportsWhatRemains) {
  if (::geteuid() == 0) {
    // Permissions do not bind root, but the kernel's own folders still refuse it; the
    // unprivileged run of the suite takes the branch below.
    const auto r = DeleteTree("/proc/self/fdinfo");
    EXPECT_FALSE(r.ok);
    ASSERT_FALSE(r.not_deleted.empty());
    // A folder comes after its contents in the list, so the tree's own root is last.
    EXPECT_EQ(r.not_deleted.back(), "/proc/self/fdinfo");
    EXPECT_TRUE(stdfs::is_directory("/proc/self/fdinfo"));
    return;
  }
  Touch(root_ / "C/T/locked/f.txt");
  Touch(root_ / "C/T/free/g.txt");
  // Without write permission the folder can be listed but nothing in it can be unlinked.
  stdfs::permissions(root_ / "C/T/locked", stdfs::perms::owner_read | stdfs::perms::owner_exec);
  const auto r = DeleteTree("C:\\T");
  // Restored before the checks so that TearDown can remove the tree.
  stdfs::permissions(root_ / "C/T/locked", stdfs::perms::owner_all);
  EXPECT_FALSE(r.ok);
  // What could go went; what remains is the locked file and the folders holding it.
  const std::vector<std::string> remaining = {(root_ / "C/T/locked/f.txt").string(), (root_ / "C/T/locked").string(),
                                              (root_ / "C/T").string()};
  EXPECT_EQ(r.not_deleted, remaining);
  EXPECT_TRUE(stdfs::exists(root_ / "C/T/locked/f.txt"));
  EXPECT_FALSE(stdfs::exists(root_ / "C/T/free"));
}

TEST_F(FsTest, WriteFileAtomicallyReplacesWhole) {
  ASSERT_TRUE(CreateFolder("C:\\W"));
  ASSERT_TRUE(WriteFileAtomically("C:\\W\\f.txt", std::string_view("first version")));
  // Shorter than the first text: overwriting in place without a cut would leave "secondversion".
  ASSERT_TRUE(WriteFileAtomically("C:\\W\\f.txt", std::string_view("second")));
  const auto bytes = ReadWholeFile("C:\\W\\f.txt");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "second");
  EXPECT_EQ(std::distance(stdfs::directory_iterator(root_ / "C/W"), {}), 1);
  EXPECT_FALSE(WriteFileAtomically("C:\\NoFolder\\f.txt", std::string_view("x")));
  EXPECT_FALSE(ReadWholeFile("C:\\NoFolder\\f.txt"));
  // Linux lets a folder be opened for reading and fails at the read, so a successful open is not
  // enough.
  EXPECT_FALSE(ReadWholeFile("C:\\W"));  // a folder, as an empty name from the settings names
  EXPECT_FALSE(ReadWholeFile(""));
}

TEST_F(FsTest, AppendToFileCreatesAndAppends) {
  ASSERT_TRUE(CreateFolder("C:\\L"));
  EXPECT_TRUE(AppendToFile("C:\\L\\log.txt", "one\r\n"));
  EXPECT_TRUE(AppendToFile("C:\\l\\LOG.TXT", "two\r\n"));
  const auto bytes = ReadWholeFile("C:\\L\\log.txt");
  ASSERT_TRUE(bytes);
  EXPECT_EQ(std::string(bytes->begin(), bytes->end()), "one\r\ntwo\r\n");
  EXPECT_FALSE(AppendToFile("C:\\Nowhere\\log.txt", "x"));
}

TEST_F(FsTest, RecordFileReadsWritesCountsAndSizes) {
  ASSERT_TRUE(CreateFolder("C:\\R"));
  RecordFile f;
  EXPECT_FALSE(f.Open("C:\\R\\r.dat", 8, RecordFile::Access::ReadWrite)) << "must exist";
  ASSERT_TRUE(f.Open("C:\\R\\r.dat", 8, RecordFile::Access::ReadWriteCreate));
  EXPECT_EQ(f.Count(), 0u);
  const std::array<std::uint8_t, 8> rec3{1, 2, 3, 4, 5, 6, 7, 8};
  // Record 3 starts at byte 3 * 8 = 24, so the empty file grows to 32 bytes, four records.
  ASSERT_TRUE(f.Write(3, rec3));
  EXPECT_EQ(f.Count(), 4u) << "records before a written one read as zeros";
  std::array<std::uint8_t, 8> buf;
  buf.fill(0xEE);
  EXPECT_EQ(f.Read(1, buf), 8);
  EXPECT_EQ(buf, (std::array<std::uint8_t, 8>{}));
  EXPECT_EQ(f.Read(3, buf), 8);
  EXPECT_EQ(buf, rec3);
  f.Close();

  // Reopening for writing one record keeps the others: no truncation.
  ASSERT_TRUE(f.Open("C:\\R\\r.dat", 8, RecordFile::Access::ReadWriteCreate));
  const std::array<std::uint8_t, 8> rec0{9, 9, 9, 9, 9, 9, 9, 9};
  ASSERT_TRUE(f.Write(0, rec0));
  EXPECT_EQ(f.Count(), 4u);
  EXPECT_EQ(f.Read(3, buf), 8);
  EXPECT_EQ(buf, rec3);

  ASSERT_TRUE(f.SetLength(2));
  EXPECT_EQ(f.SizeInBytes(), 16u);
  ASSERT_TRUE(f.SetLength(5));
  EXPECT_EQ(f.SizeInBytes(), 40u);
  EXPECT_EQ(f.Read(4, buf), 8);
  EXPECT_EQ(buf, (std::array<std::uint8_t, 8>{})) << "extension is zero bytes";
}

TEST_F(FsTest, RecordFileShortReadsLeaveNoStaleBytes) {
  Touch(root_ / "C/R/short.dat", std::string("ABCDEFGHIJK"));  // one record of 8 and 3 bytes
  RecordFile f;
  ASSERT_TRUE(f.Open("C:\\R\\short.dat", 8, RecordFile::Access::Read));
  EXPECT_EQ(f.Count(), 1u) << "a trailing partial record is not counted";
  std::array<std::uint8_t, 8> buf;
  // Fills the buffer first, so bytes left over from record 0 would show in the short read that
  // follows.
  ASSERT_EQ(f.Read(0, buf), 8);
  EXPECT_EQ(f.Read(1, buf), 3) << "the caller learns of the short read";
  EXPECT_EQ(std::string(buf.begin(), buf.begin() + 3), "IJK");
  EXPECT_EQ(buf[3], 0);
  EXPECT_EQ(buf[7], 0) << "the previous record's bytes are gone";
  buf.fill(0x55);
  EXPECT_EQ(f.Read(10, buf), 0);
  EXPECT_EQ(buf, (std::array<std::uint8_t, 8>{}));
  EXPECT_FALSE(f.Write(0, buf)) << "read-only access";
  // Record 2^62 - 1 times 8 is 2^65 - 8, which 64 bits would wrap to 2^64 - 8.
  EXPECT_EQ(f.Read(UINT64_MAX / 4, buf), -1) << "an offset past 2^63 is an error, not a wrap";
}

TEST_F(FsTest, RecordFileHandlesOffsetsPastFourGigabytes) {
  ASSERT_TRUE(CreateFolder("C:\\R"));
  RecordFile f;
  ASSERT_TRUE(f.Open("C:\\R\\big.dat", 1000, RecordFile::Access::ReadWriteCreate));
  const std::uint64_t n = 5'000'000;  // record at 5 GB: a sparse file
  std::array<std::uint8_t, 4> tail{0xDE, 0xAD, 0xBE, 0xEF};
  // Byte 5,000,000,000 is past 2^32; an offset cut to 32 bits would land at 705,032,704. The 4
  // bytes given are less than a record, so the size ends in 4 and Count stays at n.
  ASSERT_TRUE(f.Write(n, tail));
  EXPECT_EQ(f.SizeInBytes(), n * 1000 + 4);
  EXPECT_EQ(f.Count(), n);
  std::array<std::uint8_t, 4> back{};
  EXPECT_EQ(f.Read(n, back), 4);
  EXPECT_EQ(back, tail);
}

}  // namespace
}  // namespace platform::fs
