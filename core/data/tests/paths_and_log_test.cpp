/*
 * Checks the path table, the path text helpers, the folder and ini functions and the operation
 * log. Paths are written in Windows form, and Host turns one into the real path where the standard
 * library or a system call needs it. BuildDataPaths derives DataPathTable from the globals
 * DataFolder, PrimaryDataFolder and SettingsBlock, so a test that changes one of them builds again
 * before it looks at the table. Folder dialogs take their answers from a queue, and log text is
 * compared after its time stamps are checked and removed.
 */
#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/file_utilities.h"
#include "core/data/records/operation_log.h"
#include "core/data/records/path_helpers.h"
#include "core/data/settings_block.h"
#include "core/data/tests/data_test_support.h"
#include "platform/text/text.h"

namespace core {
namespace {

class PathsTest : public testing::DataFolderTest {};
class LogTest : public testing::DataFolderTest {
 protected:
  // Line ends come back as a bare LF and the stamps are gone, so a test can compare the whole log
  // with a plain string whatever the time of the run.
  std::string LogText() {
    const auto b = Bytes(DataFolder + "\\useroperation.log");
    return Unstamped(std::string(b.begin(), b.end()));
  }
  // Checks that every line starts with a "[%Y-%m-%d %H:%M:%S] " stamp of the local time
  // and ends with CR LF, and returns the text with the stamps taken out.
  static std::string Unstamped(const std::string& text) {
    // With its trailing space the stamp is 1 + 19 + 1 + 1 = 22 characters long, the count that is
    // cut off below.
    static const std::regex stamp(R"(^\[\d{4}-\d{2}-\d{2} \d{2}:\d{2}:\d{2}\] )");
    std::string out;
    std::size_t at = 0;
    while (at < text.size()) {
      const std::size_t end = text.find("\r\n", at);
      EXPECT_NE(end, std::string::npos) << "a line without CR LF";
      // EXPECT_NE lets the function go on, so the loop has to be left here: npos + 2 wraps round
      // to 1, and the scan would start again near the beginning of the text.
      if (end == std::string::npos) break;
      const std::string line = text.substr(at, end - at);
      EXPECT_TRUE(std::regex_search(line, stamp)) << line;
      // The minimum keeps substr from throwing on a line shorter than the stamp. Such a line has
      // already failed the check above and adds an empty line.
      out += line.substr(std::min<std::size_t>(22, line.size())) + "\n";
      at = end + 2;
    }
    return out;
  }
};

TEST_F(PathsTest, EmptyPrimaryFolderPutsColorantPathsUnderTheDataFolder) {
  DataFolder = "C:\\Corvane\\Paint2";
  PrimaryDataFolder = DataFolder;  // as start-up sets it when the setting is empty
  BuildDataPaths();
  EXPECT_EQ(DataPathTable.cldataPath, "C:\\Corvane\\Paint2\\PrimaryData\\cldata.dat");
  EXPECT_EQ(DataPathTable.epdataImgE_APath, "C:\\Corvane\\Paint2\\PrimaryData\\epdataImgE_A.dat");
  EXPECT_EQ(DataPathTable.ffcostPath, "C:\\Corvane\\Paint2\\Master\\ffcost.dat");
  EXPECT_EQ(DataPathTable.TDdataPath, "C:\\Corvane\\Paint2\\WorkData\\TDdata.dat");
  EXPECT_EQ(DataPathTable.OPT_CdataImage2Path, "C:\\Corvane\\Paint2\\WorkData\\OPT_CdataImage2.dat");
  // This entry stops at the bare "DB", with neither number nor extension. Of the two image entries
  // below, the prefix ends in a backslash and the folder does not, which matters when a name is
  // joined to them.
  EXPECT_EQ(DataPathTable.DBPrefix, "C:\\Corvane\\Paint2\\DataBase\\DB");
  EXPECT_EQ(DataPathTable.DBHPathP, "C:\\Corvane\\Paint2\\DataBaseP\\DBH.dat");
  EXPECT_EQ(DataPathTable.ImageDataBasePFolder, "C:\\Corvane\\Paint2\\ImageData\\DataBaseP");
  EXPECT_EQ(DataPathTable.ImageDataPrefix, "C:\\Corvane\\Paint2\\ImageData\\");

  PrimaryDataFolder = "D:\\Shared\\Primary";
  BuildDataPaths();
  EXPECT_EQ(DataPathTable.cldataPath, "D:\\Shared\\Primary\\PrimaryData\\cldata.dat");
  EXPECT_EQ(DataPathTable.CL_mPath, "C:\\Corvane\\Paint2\\Master\\CL_m.dat");  // masters stay with the data
}

TEST_F(PathsTest, SharedPrivateDatabaseMovesOnlyThePrivateSet) {
  // The shared folder takes the place of DataBaseP itself, so DBH.dat lies directly in it with no
  // DataBaseP level between.
  platform::text::CopyToField("\\\\nas\\private", SettingsBlock.PrivateDatabaseFolder);
  BuildDataPaths();
  // A copy of the whole table, because the second build overwrites the global. Building twice from
  // the same settings has to give the same paths, not paths added onto the earlier ones.
  const DataPathTableRecord first = DataPathTable;
  EXPECT_EQ(DataPathTable.DBHPathP, "\\\\nas\\private\\DBH.dat");
  EXPECT_EQ(DataPathTable.DB2PrefixP, "\\\\nas\\private\\DB2");
  EXPECT_EQ(DataPathTable.ImageDataBasePFolder, "\\\\nas\\private");
  EXPECT_EQ(DataPathTable.DBHPath, "C:\\Corvane\\RiVodi\\DataBase\\DBH.dat");
  EXPECT_EQ(DataPathTable.DBHPathU, "C:\\Corvane\\RiVodi\\DataBaseU\\DBH.dat");
  BuildDataPaths();
  EXPECT_EQ(DataPathTable.DBSMPathP, first.DBSMPathP);
  EXPECT_EQ(DataPathTable.HSTdataImage3Path, first.HSTdataImage3Path);
}

TEST_F(PathsTest, LongDataFolderIsNeverCut) {
  // 300 characters is more than the 260 of MAX_PATH on Windows, so a path kept in a buffer of that
  // size would lose its end.
  DataFolder = "C:\\" + std::string(300, 'x');
  BuildDataPaths();
  EXPECT_EQ(DataPathTable.OPT_CdataImage2Path, DataFolder + "\\WorkData\\OPT_CdataImage2.dat");
}

TEST_F(PathsTest, PathTextHelpers) {
  struct Split {
    std::string in, tail, rest;
  };
  // Without a backslash the whole text is the tail and nothing is left. With a backslash at the
  // end the tail is empty, and the rest loses that backslash.
  for (const Split& c : std::vector<Split>{
           {"C:\\Data\\Paint", "Paint", "C:\\Data"}, {"Paint", "Paint", ""}, {"C:\\Data\\", "", "C:\\Data"}}) {
    std::string path = c.in;
    // The function shortens its argument to the part before the last component, hence the copy
    // made above.
    EXPECT_EQ(SplitLastPathComponent(path), c.tail) << c.in;
    EXPECT_EQ(path, c.rest) << c.in;
  }
  struct Ensure {
    std::string in, out;
  };
  // The empty text and the single character "C" stay as they are; the two characters "C:" are
  // enough to get a backslash.
  for (const Ensure& c : std::vector<Ensure>{{"", ""}, {"C", "C"}, {"C:\\Data\\", "C:\\Data\\"}, {"C:", "C:\\"}}) {
    std::string path = c.in;
    EnsureTrailingBackslash(path);
    EXPECT_EQ(path, c.out);
    EXPECT_EQ(AppendCharIfMissing(c.in, '\\'), c.out);
  }
  // A text that is nothing but the character keeps it, so the root "/" does not turn into an empty
  // path.
  EXPECT_EQ(RemoveTrailingChar("/", '/'), "/");
  EXPECT_EQ(RemoveTrailingChar("a/b/", '/'), "a/b");
  EXPECT_EQ(RemoveTrailingChar("a/b", '/'), "a/b");
  struct FileName {
    std::string in, name, rest;
  };
  // Unlike SplitLastPathComponent, the folder part keeps its backslash here. Where no folder is
  // split off the argument stays whole, and a backslash in the first position counts as no folder.
  for (const FileName& c : std::vector<FileName>{
           {"C:\\a\\b.txt", "b.txt", "C:\\a\\"}, {"b.txt", "b.txt", "b.txt"}, {"\\b.txt", "\\b.txt", "\\b.txt"}}) {
    std::string path = c.in;
    EXPECT_EQ(SplitFileName(path), c.name);
    EXPECT_EQ(path, c.rest);
  }
  // The tail is the name with the folder above it, but a drive, or a folder right after a leading
  // backslash, is left out: "C:\\c.txt" and "\\a\\c.txt" both give "c.txt".
  EXPECT_EQ(GetPathTail("C:\\a\\b\\c.txt"), "b\\c.txt");
  EXPECT_EQ(GetPathTail("C:\\c.txt"), "c.txt");
  EXPECT_EQ(GetPathTail("\\a\\c.txt"), "c.txt");
  EXPECT_EQ(GetPathTail("c.txt"), "c.txt");
}

TEST_F(PathsTest, FolderPickersTrimTrailingBackslashExceptDriveRoots) {
  // The queued answers are used up in order, one for each dialog, and nullopt is a cancelled
  // dialog.
  prompter_->QueueFolder("C:\\");
  prompter_->QueueFolder("C:\\Data\\");
  prompter_->QueueFolder(std::nullopt);
  // The drive root keeps its backslash because on Windows "C:" alone means the current folder of
  // that drive.
  EXPECT_EQ(BrowseForFolder("Pick", "C:\\", true), "C:\\");
  EXPECT_EQ(BrowseForFolder("Pick", "C:\\", true), "C:\\Data");
  // Cancelling gives an empty text here, whereas SelectFolder below falls back on the folder it
  // was given.
  EXPECT_EQ(BrowseForFolder("Pick", "C:\\", true), "");
  prompter_->QueueFolder(std::nullopt);
  EXPECT_EQ(SelectFolder("D:\\Start"), "D:\\Start");  // cancel: the initial folder
  EXPECT_EQ(prompter_->Records().back().folder.title, "Please select");
}

TEST_F(PathsTest, ListFilesSkipsDotNamesAndEntersOnlyMatchingFolders) {
  const std::string base = "C:\\List";
  // The folder "sub.csv" fits the mask "*.csv" while "sub" and "only" do not, which is what
  // decides whether the files in them are found.
  for (const char* f : {"a.csv", "b.txt", ".hidden.csv", "sub.csv\\c.csv", "sub\\d.csv", "only\\e.csv"}) {
    Put(base + "\\" + f, {1});
  }
  std::vector<std::string> list = {"kept"};
  // The 1 is not a count, since two files are found. It says that the folder could be listed, and
  // comes back for "*.zip" without a match as well; a missing folder gives 0. Results are added
  // behind what the list already holds.
  EXPECT_EQ(ListFiles(base, list, "*.csv", false, true), 1);
  EXPECT_EQ(list, (std::vector<std::string>{"kept", "a.csv", "c.csv"}));

  // The first flag asks for full paths, the second for subfolders. With subfolders off, c.csv
  // drops out.
  list.clear();
  EXPECT_EQ(ListFiles(base, list, "*.csv", true, false), 1);
  EXPECT_EQ(list, (std::vector<std::string>{"C:\\List\\a.csv"}));
  EXPECT_EQ(ListFiles(base, list, "*.zip", true, true), 1);
  EXPECT_EQ(list.size(), 1u);
  EXPECT_EQ(ListFiles("C:\\Missing", list, "*.*", true, true), 0);
  EXPECT_EQ(list.size(), 1u);

  EXPECT_EQ(FindFirstMatchingFile(base, "*.txt", true), "C:\\List\\b.txt");
  EXPECT_EQ(FindFirstMatchingFile(base, "sub*", false), "");  // only folders match
  EXPECT_EQ(FindFirstMatchingFile("C:\\Missing", "*", false), "");
}

TEST_F(PathsTest, DeleteFolderTreeNeverFollowsLinksAndReportsFailure) {
  // The file outside the tree is reached through the link alone. The link has to go as an entry of
  // its own while its target stays. The dot name must go too, or the folder would not be empty and
  // could not be removed.
  Put("C:\\Outside\\precious.dat", {7});
  Put("C:\\Tree\\a\\b.dat", {1});
  Put("C:\\Tree\\.dot", {1});
  std::filesystem::create_directory_symlink(Host("C:\\Outside"), Host("C:\\Tree") / "link");
  EXPECT_EQ(DeleteFolderTree("C:\\Tree"), 1);
  EXPECT_FALSE(platform::fs::FolderExists("C:\\Tree"));
  EXPECT_TRUE(platform::fs::FileExists("C:\\Outside\\precious.dat"));
  EXPECT_EQ(DeleteFolderTree("C:\\Tree"), 0);  // missing
}

TEST_F(PathsTest, DeleteFolderTreeReportsWhatItCouldNotDelete) {
  if (::geteuid() == 0) {
    // Permissions do not bind root, the kernel's own folders do; the unprivileged run of
    // the suite takes the locked-folder path below.
    EXPECT_EQ(DeleteFolderTree("/proc/self/fdinfo"), 0);
    EXPECT_TRUE(platform::fs::FolderExists("/proc/self/fdinfo"));
    return;
  }
  // Mode 0500 lets the inner folder be listed and entered but not written, and on POSIX deleting a
  // file needs write permission on its folder.
  Put("C:\\Locked\\inner\\x.dat", {1});
  ::chmod(Host("C:\\Locked\\inner").c_str(), 0500);
  // The result is held until the permissions are back, so that neither the checks nor a later
  // clean-up meets a locked folder.
  const int result = DeleteFolderTree("C:\\Locked");
  ::chmod(Host("C:\\Locked\\inner").c_str(), 0700);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(platform::fs::FileExists("C:\\Locked\\inner\\x.dat"));
}

TEST_F(PathsTest, CopyAndMoveFolderTrees) {
  Put("C:\\Src\\a.dat", {1, 2});
  Put("C:\\Src\\sub\\b.dat", {3});
  EXPECT_EQ(CopyFolderTree("C:\\Src", "C:\\Dst"), 1);
  EXPECT_EQ(Bytes("C:\\Dst\\sub\\b.dat"), std::vector<std::uint8_t>{3});
  // Copying refuses a destination that exists, whereas the move below accepts the same folder. For
  // both, a missing source gives 0.
  EXPECT_EQ(CopyFolderTree("C:\\Src", "C:\\Dst"), 0);  // the destination exists
  EXPECT_EQ(CopyFolderTree("C:\\Nothing", "C:\\Dst2"), 0);

  EXPECT_EQ(MoveFileOrFolder("C:\\Nothing", "C:\\Dst"), 0);
  EXPECT_EQ(MoveFileOrFolder("C:\\Src", "C:\\Dst"), 1);
  EXPECT_FALSE(platform::fs::FolderExists("C:\\Src"));
  EXPECT_EQ(Bytes("C:\\Dst\\a.dat"), (std::vector<std::uint8_t>{1, 2}));
}

TEST_F(PathsTest, ReadIniStringAndDirectoryChecks) {
  const std::string ini = "C:\\Prog\\merge.ini";
  // The blanks around the equals sign and the CR LF must not end up in the value. Section and key
  // are found whatever their case.
  const std::string text = "[Merge]\r\nPaintType = 3\r\n";
  Put(ini, std::vector<std::uint8_t>(text.begin(), text.end()));
  EXPECT_EQ(ReadIniString("merge", "painttype", ini), "3");
  EXPECT_EQ(ReadIniString("Merge", "Missing", ini), "");
  // A missing file reads like a missing key: an empty text, with no way to tell the two apart.
  EXPECT_EQ(ReadIniString("Merge", "PaintType", "C:\\Prog\\none.ini"), "");
  EXPECT_EQ(IsDirectory("C:\\Prog"), 1);
  EXPECT_EQ(IsDirectory(ini), 0);
  EXPECT_EQ(GetModuleFolder().back(), '/');
  // The temporary folder ends with its separator, whether or not the environment gives one.
  const char* kept = std::getenv("TMPDIR");
  // Copied because setenv may overwrite the text that getenv points to. After this the pointer
  // serves just to tell whether the variable was set.
  const std::string kept_value = kept ? kept : "";
  for (const auto& [tmpdir, folder] :
       {std::pair{"/var/tmp/orbanth", "/var/tmp/orbanth/"}, {"/var/tmp/", "/var/tmp/"}}) {
    ::setenv("TMPDIR", tmpdir, 1);
    EXPECT_EQ(GetTempFolder(), folder) << tmpdir;
  }
  // A variable that was not set before is removed again, since an empty TMPDIR is not the same as
  // none.
  if (kept)
    ::setenv("TMPDIR", kept_value.c_str(), 1);
  else
    ::unsetenv("TMPDIR");
}

TEST_F(LogTest, LineReadsAsTheTextShowsWithCrLf) {
  WriteUserOperationLog("Cannot Open %s file", "TONE.tsv");
  WriteUserOperationLog("%s", "second");
  EXPECT_EQ(LogText(), "Cannot Open TONE.tsv file\nsecond\n");
  // std::tm counts years from 1900 and months from 0, so 124 and 0 mean January 2024. One-digit
  // fields must come out padded with a zero.
  std::tm t{};
  t.tm_year = 124, t.tm_mon = 0, t.tm_mday = 31, t.tm_hour = 9, t.tm_min = 5, t.tm_sec = 7;
  EXPECT_EQ(FormatLogLine(t, "second"), "[2024-01-31 09:05:07] second\r\n");
}

TEST_F(LogTest, LongMessageIsCutAndOutsideTextStaysLiteral) {
  // Of 2000 characters 1023 stay, the message part alone: the stamp in front and the line end
  // behind are still written in full.
  WriteUserOperationLog("%s", std::string(2000, 'm').c_str());
  // A file name full of conversions is an argument, so it is written as it stands.
  WriteUserOperationLog("Cannot Open %s", "C:\\%s%n%d.tsv");
  const std::string text = LogText();
  const std::string first = std::string(1023, 'm') + "\n";
  EXPECT_EQ(text.substr(0, first.size()), first);
  EXPECT_EQ(text.substr(first.size()), "Cannot Open C:\\%s%n%d.tsv\n");
}

TEST_F(LogTest, WriteLogLineToFileOrDebugOutput) {
  ::testing::internal::CaptureStderr();
  // A name of blanks alone counts as no file, and the line goes to the debug output, which is
  // captured from stderr here.
  WriteLogLine("   ", "Process %s", "Start");
  EXPECT_EQ(Unstamped(::testing::internal::GetCapturedStderr()), "Process Start\n");
  const std::string log = "C:\\Logs\\merge.log";
  // The folder is made first because the log call does not create one, as the last case below
  // shows.
  std::filesystem::create_directories(Host("C:\\Logs"));
  // Blanks around the name are trimmed, so this call and the next reach the same file, and the
  // second line is added behind the first.
  WriteLogLine("  " + log + " ", "%d items", 3);
  WriteLogLine(log, "done");
  const auto bytes = Bytes(log);
  EXPECT_EQ(Unstamped(std::string(bytes.begin(), bytes.end())), "3 items\ndone\n");
  WriteLogLine("C:\\NoFolder\\x.log", "lost");  // cannot be opened: dropped quietly
  EXPECT_FALSE(platform::fs::FileExists("C:\\NoFolder\\x.log"));
}

}  // namespace
}  // namespace core
