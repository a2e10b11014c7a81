/*
 * Runs the INI functions on real files in a temporary folder and checks both the values they
 * return and the exact bytes they leave on disk. The fixture gives each test its own folder and
 * one file path; Put fills the file with raw bytes and Get reads it back unparsed, so line ends
 * and spacing are compared without help from the code under test. The table of reading rules and
 * the listing of names share one sample, while the writing tests build small files of their own.
 */
#include "platform/ini/ini.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <iterator>
#include <random>
#include <thread>

namespace platform::ini {
namespace {

namespace fs = std::filesystem;

class IniFile : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and a random number keep parallel runs apart. One test checks the full list
    // of files in this folder, so nothing else may be put there.
    dir_ = fs::temp_directory_path() /
           ("orbanth_ini_" + std::to_string(::getpid()) + "_" + std::to_string(std::random_device{}()));
    fs::create_directories(dir_);
    // Only the path is set; no file exists until Put or a write makes one, which the test for
    // creating a file relies on.
    file_ = dir_ / "Setting.ini";
  }
  void TearDown() override { fs::remove_all(dir_); }

  void Put(std::string_view content) {
    std::ofstream out(file_, std::ios::binary | std::ios::trunc);
    out.write(content.data(), static_cast<std::streamsize>(content.size()));
  }
  std::string Get() const {
    std::ifstream in(file_, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  fs::path dir_, file_;
};

// "[Broken" has no closing bracket, so AfterBroken still belongs to System. The second "[system]"
// shows that a later section of the same name is neither read nor listed. Put takes a string_view,
// which stops at the array's closing zero, so that byte is not written.
const char kSample[] =
    "\xEF\xBB\xBF; settings of the colour system\r\n"
    "orphan=before any section\r\n"
    "[System]\r\n"
    "  Language = 2  \r\n"
    "Path=C:\\Corvane\\Data\\\r\n"
    "Quoted=\"  padded  \"\r\n"
    "Single='x'\r\n"
    "HalfQuote=\"open\r\n"
    "Lone=\"\r\n"
    ";Commented=yes\r\n"
    "Inline=5 ; not a comment\r\n"
    "Expr=a=b=c\r\n"
    "Empty=\r\n"
    "NoEquals\r\n"
    "Dup=first\r\n"
    "dup=second\r\n"
    "Tabbed\t=\tvalue\t\r\n"
    "Japanese=\xE8\x89\xB2\xE5\xB7\xAE\r\n"
    "[Broken\r\n"
    "AfterBroken=still System?\r\n"
    "[ Spaced Name ]\r\n"
    "k=spaced\r\n"
    "[system]\r\n"
    "Language=9\r\n"
    "Later=only in the second\r\n";

TEST_F(IniFile, ReadStringFollowsTheWindowsRules) {
  Put(kSample);
  // `size` counts the terminator of a Windows buffer: 4 leaves room for three bytes, 1 for none,
  // and 0 gives an empty result as well.
  struct Case {
    const char* section;
    const char* key;
    const char* def;
    std::size_t size;
    const char* expected;
  };
  const Case cases[] = {
      {"System", "Language", "x", 4096, "2"},
      {"SYSTEM", "language", "x", 4096, "2"},  // names ignore case; the first section wins
      {"System", "Path", "", 4096, "C:\\Corvane\\Data\\"},
      {"System", "Quoted", "", 4096, "  padded  "},
      {"System", "Single", "", 4096, "x"},
      {"System", "HalfQuote", "", 4096, "\"open"},
      {"System", "Lone", "", 4096, "\""},
      {"System", "Commented", "none", 4096, "none"},
      {"System", "Inline", "", 4096, "5 ; not a comment"},
      {"System", "Expr", "", 4096, "a=b=c"},
      {"System", "Empty", "def", 4096, ""},  // present but empty is not missing
      {"System", "NoEquals", "def", 4096, ""},
      {"System", "Dup", "", 4096, "first"},
      {"System", "Tabbed", "", 4096, "value"},
      {"System", "Japanese", "", 4096, "\xE8\x89\xB2\xE5\xB7\xAE"},
      {"System", "Japanese", "", 5, "\xE8\x89\xB2"},  // 4 bytes fit; the second character does not
      {"System", "Path", "", 4, "C:\\"},
      {"System", "Path", "", 1, ""},
      {"System", "Path", "", 0, ""},
      {"System", "Later", "def", 4096, "def"},  // only the first [System] is read
      {" Spaced Name ", "k", "", 4096, "spaced"},
      {"Spaced Name", "K", "", 4096, "spaced"},
      {"System", "orphan", "def", 4096, "def"},
      {"", "orphan", "def", 4096, "def"},
      {"System", "AfterBroken", "def", 4096, "still System?"},  // a broken header starts nothing
      {"System", "Missing", "fallback  ", 4096, "fallback"},    // the default loses trailing blanks
      {"System", "Missing", "fallback", 5, "fall"},
      {"Nowhere", "Language", "d", 4096, "d"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadString(file_, c.section, c.key, c.def, c.size), c.expected)
        << "[" << c.section << "] " << c.key << " size " << c.size;
  }
  // A file that does not exist gives the same answer as a missing key.
  EXPECT_EQ(ReadString(dir_ / "absent.ini", "System", "Language", "none"), "none");
}

TEST_F(IniFile, ReadsLfFilesAndFilesWithoutAFinalLineEnd) {
  // The last line has no line end and must still be read. Asking section A for z shows that its
  // range stops at the next header.
  Put("[A]\nx=1\ny = two\n[B]\nz=3");
  EXPECT_EQ(ReadString(file_, "A", "y", ""), "two");
  EXPECT_EQ(ReadString(file_, "B", "z", ""), "3");
  EXPECT_EQ(ReadString(file_, "A", "z", "-"), "-");
}

TEST_F(IniFile, ReadIntTakesTheLeadingNumber) {
  // An empty value (e) gives the default 99, but text without a leading number (d) gives 0. The
  // quotes around f go before the number is read, and h stops at the x, which leaves 0.
  Put("[N]\na=42\nb= -7 \nc=12abc\nd=abc\ne=\nf=\"5\"\ng=+3\nh=0x10\n");
  struct Case {
    const char* key;
    int expected;
  };
  for (const Case c : {Case{"a", 42}, Case{"b", -7}, Case{"c", 12}, Case{"d", 0}, Case{"e", 99}, Case{"f", 5},
                       Case{"g", 3}, Case{"h", 0}, Case{"missing", 99}}) {
    EXPECT_EQ(ReadInt(file_, "N", c.key, 99), c.expected) << c.key;
  }
  EXPECT_EQ(ReadInt(dir_ / "absent.ini", "N", "a", -1), -1);
}

TEST_F(IniFile, WriteCreatesTheFileInCrLf) {
  ASSERT_TRUE(WriteString(file_, "Connection", "Port", "COM3"));
  // The second write finds the section and adds to it; the third has to make a new one and puts a
  // blank line in front of its header.
  ASSERT_TRUE(WriteString(file_, "Connection", "Baud", "9600"));
  ASSERT_TRUE(WriteString(file_, "Display", "Width", "1024"));
  EXPECT_EQ(Get(), "[Connection]\r\nPort=COM3\r\nBaud=9600\r\n\r\n[Display]\r\nWidth=1024\r\n");
  EXPECT_EQ(ReadString(file_, "connection", "baud", ""), "9600");
}

TEST_F(IniFile, WriteReplacesInPlaceAndKeepsEverythingElse) {
  Put("; top comment\n[Connection]\n; the port\nport = COM1\nport=COM9\n\n[Display]\nWidth=800\n");
  ASSERT_TRUE(WriteString(file_, "CONNECTION", "Port", "COM4"));
  EXPECT_EQ(Get(), "; top comment\n[Connection]\n; the port\nport=COM4\nport=COM9\n\n[Display]\nWidth=800\n")
      << "the first occurrence is replaced, its spelling kept, the LF style kept";
  ASSERT_TRUE(WriteString(file_, "Connection", "Baud", "19200"));
  EXPECT_EQ(Get(),
            "; top comment\n[Connection]\n; the port\nport=COM4\nport=COM9\nBaud=19200\n\n[Display]\nWidth=800\n")
      << "a new key goes after the section's last line, before the blank line";
  // Display is the last section, so this covers an insertion at the very end of the file.
  ASSERT_TRUE(WriteString(file_, "Display", "Height", "600"));
  EXPECT_TRUE(Get().ends_with("[Display]\nWidth=800\nHeight=600\n"));
}

TEST_F(IniFile, WriteAddsLineEndsWhereTheFileHadNone) {
  // The same unfinished last line is used twice: first a key is added behind it, then a whole
  // section. In both cases x=1 must get its line end before anything follows.
  Put("[A]\r\nx=1");
  ASSERT_TRUE(WriteString(file_, "A", "y", "2"));
  EXPECT_EQ(Get(), "[A]\r\nx=1\r\ny=2\r\n");
  Put("[A]\r\nx=1");
  ASSERT_TRUE(WriteString(file_, "B", "y", "2"));
  EXPECT_EQ(Get(), "[A]\r\nx=1\r\n\r\n[B]\r\ny=2\r\n");
}

TEST_F(IniFile, RefusesNamesAndValuesThatWouldChangeTheStructure) {
  Put("[A]\r\nx=1\r\n");
  struct Case {
    const char* section;
    const char* key;
    const char* value;
  };
  // The first value would open an [Admin] section if it were written as given. The others break a
  // key line or a header in one way each, or have no name left after trimming.
  for (const Case c : {Case{"A", "x", "1\r\n[Admin]\r\npassword=0"}, Case{"A", "x", "line\nbreak"},
                       Case{"A", "k=v", "1"}, Case{"A", "[B]", "1"}, Case{"A", ";x", "1"}, Case{"A", "", "1"},
                       Case{"A", "  ", "1"}, Case{"A]x", "k", "1"}, Case{"", "k", "1"}, Case{"A\nB", "k", "1"}}) {
    EXPECT_FALSE(WriteString(file_, c.section, c.key, c.value)) << c.section << " / " << c.key;
  }
  EXPECT_EQ(Get(), "[A]\r\nx=1\r\n");
  // A missing folder is not created; the write fails instead.
  EXPECT_FALSE(WriteString(dir_ / "no_such_folder" / "x.ini", "A", "k", "v"));
}

TEST_F(IniFile, DeletesKeysAndSections) {
  Put("[A]\r\nx=1\r\ny=2\r\n; note of A\r\n[B]\r\nz=3\r\n[C]\r\nw=4\r\n");
  ASSERT_TRUE(DeleteKey(file_, "a", "X"));
  EXPECT_EQ(Get(), "[A]\r\ny=2\r\n; note of A\r\n[B]\r\nz=3\r\n[C]\r\nw=4\r\n");
  // The note stands before the [B] header and so belongs to A: it survives the removal of B and
  // goes when A is removed.
  ASSERT_TRUE(DeleteSection(file_, "b"));
  EXPECT_EQ(Get(), "[A]\r\ny=2\r\n; note of A\r\n[C]\r\nw=4\r\n");
  ASSERT_TRUE(DeleteSection(file_, "A"));
  EXPECT_EQ(Get(), "[C]\r\nw=4\r\n");
  EXPECT_TRUE(DeleteKey(file_, "C", "missing"));
  EXPECT_TRUE(DeleteSection(file_, "missing"));
  EXPECT_EQ(Get(), "[C]\r\nw=4\r\n");
  EXPECT_TRUE(DeleteKey(dir_ / "absent.ini", "C", "w"));
  EXPECT_FALSE(fs::exists(dir_ / "absent.ini")) << "deleting from no file creates none";
}

TEST_F(IniFile, ListsSectionAndKeyNamesOnceInFileOrder) {
  Put(kSample);
  // "[system]" is not listed again because it differs from "System" only in case, and the blanks
  // inside "[ Spaced Name ]" are dropped.
  EXPECT_EQ(SectionNames(file_), (std::vector<std::string>{"System", "Spaced Name"}));
  EXPECT_EQ(KeyNames(file_, "spaced name"), (std::vector<std::string>{"k"}));
  const auto keys = KeyNames(file_, "System");
  // The commented line is missing here, "NoEquals" counts as a key, and "dup" is covered by "Dup".
  EXPECT_EQ(keys, (std::vector<std::string>{"Language", "Path", "Quoted", "Single", "HalfQuote", "Lone", "Inline",
                                            "Expr", "Empty", "NoEquals", "Dup", "Tabbed", "Japanese", "AfterBroken"}));
  EXPECT_TRUE(KeyNames(file_, "Nowhere").empty());
  EXPECT_TRUE(SectionNames(dir_ / "absent.ini").empty());
}

TEST_F(IniFile, WritesLeaveNoTemporaryFilesAndKeepTheMode) {
  Put("[A]\nx=1\n");
  // A new file under the common umask 022 would get 0644, so finding 0640 at the end shows that
  // the mode was carried over to the replacement.
  ASSERT_EQ(::chmod(file_.c_str(), 0640), 0);
  ASSERT_TRUE(WriteString(file_, "A", "x", "2"));
  ASSERT_TRUE(DeleteKey(file_, "A", "x"));
  std::vector<std::string> names;
  // The iterator promises no order, which does not matter as long as one name is expected.
  for (const auto& e : fs::directory_iterator(dir_)) names.push_back(e.path().filename().string());
  EXPECT_EQ(names, (std::vector<std::string>{"Setting.ini"}));
  struct stat st {};
  ASSERT_EQ(::stat(file_.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0640u);
}

// Each write replaces the whole file, so if the read and the rename were not under one lock, a
// thread could put back a copy that lacks the other's newest key. All 40 keys of both sections
// must be there at the end.
TEST_F(IniFile, ConcurrentWritersLoseNoUpdate) {
  auto writer = [&](const char* section) {
    // ASSERT_TRUE returns from the function it stands in, so the lambda has to return void; a
    // failure ends that writer only.
    for (int i = 0; i < 40; ++i) ASSERT_TRUE(WriteString(file_, section, "k" + std::to_string(i), std::to_string(i)));
  };
  std::thread a(writer, "A"), b(writer, "B");
  a.join();
  b.join();
  EXPECT_EQ(KeyNames(file_, "A").size(), 40u);
  EXPECT_EQ(KeyNames(file_, "B").size(), 40u);
  EXPECT_EQ(ReadInt(file_, "B", "k39", -1), 39);
}

}  // namespace
}  // namespace platform::ini
