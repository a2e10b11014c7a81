/*
 * Exercises the updater's helpers through real files in scratch folders rather than mocks, so
 * results are judged by return values, error texts and what is left on disk. The plain tests cover
 * choosing the main program, splitting, version files, messages and entry names. The signing
 * fixture builds and signs a small cabinet that its tests then alter, and the later tests carry on
 * to cabinet contents and to swapping folders with rollback. Drive root and locale are
 * process-wide, so the tests that change them put them back at their end.
 */
#include "updater/helpers.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>

#include "platform/cab/cab.h"
#include "platform/fs/fs.h"
#include "platform/ini/ini.h"
#include "updater/install.h"
#include "updater/settings.h"
#include "updater/signing.h"
#include "updater/tests/fixtures.h"

namespace updater {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using namespace updater::testing;

TEST(MainProgramTest, EachServerCodeNamesItsOwnProgram) {
  // A name of nullopt means the pair must be refused. FQN and WQB share one program, and the
  // suffix shows up in the name only for STD: "K-2.1" gives TL_STD_K-2.1.exe. Codes are
  // case-sensitive, hence the refused "std".
  const struct {
    const char *code, *suffix;
    std::optional<std::string> name;
  } cases[] = {
      {"FQN", "P", "C:\\Corvane\\TL_HRW\\TL_HRW1.exe"},
      {"WQB", "P", "C:\\Corvane\\TL_HRW\\TL_HRW1.exe"},
      {"RDM", "P", "C:\\Corvane\\TL_RDM\\TL_RDM2.exe"},
      {"STD", "P", "C:\\Corvane\\TL_STD\\TL_STD_P.exe"},
      {"STD", "K-2.1", "C:\\Corvane\\TL_STD\\TL_STD_K-2.1.exe"},
      // The suffix is downloaded with the command line: it must stay inside the file name.
      {"STD", "", std::nullopt},
      {"STD", "..", std::nullopt},
      {"STD", "a..b", std::nullopt},
      {"STD", "a/b", std::nullopt},
      {"STD", "a\\b", std::nullopt},
      {"std", "P", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(MainProgramName(c.code, c.suffix), c.name) << c.code << " " << c.suffix;
}

// Without a setting the code's own program where it is installed, else the one beside the
// updater; a setting names the program for every code.
TEST(MainProgramTest, TheSettingOrTheInstalledProgramOfTheCode) {
  ScratchFolder root;
  const stdfs::path kept_root = platform::fs::DriveRoot();
  platform::fs::SetDriveRoot(root.path());
  const stdfs::path settings = root.path() / "kvrupdate.ini";
  // Under the scratch drive root, C:\Corvane\TL_STD\TL_STD_P.exe maps to
  // <root>/C/Corvane/TL_STD/TL_STD_P.exe: the drive letter becomes a folder.
  const stdfs::path std_program = root.path() / "C" / "Corvane" / "TL_STD" / "TL_STD_P.exe";
  WriteAll(std_program, "#!/bin/sh\n");
  std::string error;
  const auto installed = LoadMainProgram(settings, "STD", "P", error);
  ASSERT_TRUE(installed) << error;
  EXPECT_EQ(installed->executable, std_program);
  // The lock file takes the program's name without .exe and lies in the root, not in the program's
  // own folder.
  EXPECT_EQ(installed->lock_file, root.path() / "TL_STD_P.lock");
  // No RDM program was written, so this takes the fallback. Only the file name is compared, since
  // the folder depends on where the test binary runs.
  const auto absent = LoadMainProgram(settings, "RDM", "P", error);
  ASSERT_TRUE(absent) << error;
  EXPECT_EQ(absent->executable.filename(), "orbanth");
  EXPECT_FALSE(LoadMainProgram(settings, "STD", "a..b", error));
  EXPECT_THAT(error, HasSubstr("a..b"));
  // The STD program is still installed here, which proves that the setting wins over it.
  platform::ini::WriteString(settings, "Program", "Executable", "/opt/orbanth/bin/orbanth");
  const auto set = LoadMainProgram(settings, "STD", "P", error);
  ASSERT_TRUE(set) << error;
  EXPECT_EQ(set->executable, "/opt/orbanth/bin/orbanth");
  platform::fs::SetDriveRoot(kept_root);
}

// n separators always give n + 1 fields, and empty fields are kept so that later ones don't shift
// position. Empty input therefore gives one empty field, not an empty list.
TEST(SplitStringTest, EverySingleSeparatorSplits) {
  EXPECT_THAT(SplitString("FQN R P /data", ' '), ElementsAre("FQN", "R", "P", "/data"));
  EXPECT_THAT(SplitString("a  b", ' '), ElementsAre("a", "", "b"));
  EXPECT_THAT(SplitString("a b ", ' '), ElementsAre("a", "b", ""));
  EXPECT_THAT(SplitString("", ' '), ElementsAre(""));
}

TEST(VersionTest, OnlyTwelveDigitsAreVersions) {
  EXPECT_TRUE(IsVersion("202501011200"));
  // The first two are one digit short and one digit long. The next three are exactly 12
  // characters, so a length check alone would let them through, the path included.
  for (const char* bad : {"20250101120", "2025010112000", "2025010112a0", "../../etc/pa", "20250101 200", ""})
    EXPECT_FALSE(IsVersion(bad)) << bad;
}

TEST(VersionFileTest, ReadsTrimmedFirstLineAndWritesOverTheStartAtomically) {
  ScratchFolder dir;
  const auto file = dir.path() / "KVRUpdate.txt";
  // A missing file reads as twelve zeros, while an existing empty file reads as an empty string;
  // callers can tell the two apart.
  EXPECT_EQ(ReadVersionLine(file), "000000000000");
  WriteAll(file, "");
  EXPECT_EQ(ReadVersionLine(file), "");
  WriteAll(file, "  000000000000 \r\nsecond\r\n");
  EXPECT_EQ(ReadVersionLine(file), "000000000000");
  EXPECT_THAT(ReadTextLines(file), ElementsAre("000000000000", "second"));

  // What lay beyond the new text stays, as the main program expects of this file.
  WriteAll(file, "000000000000\r\n");
  WriteVersionText(file, "202501011200");
  EXPECT_EQ(ReadAll(file), "202501011200\r\n");
  // The whole list replaces the content, and each line, the last one too, ends in CR LF.
  WriteTextLines(file, {"202401010000", "202501011200"});
  EXPECT_EQ(ReadAll(file), "202401010000\r\n202501011200\r\n");
  // No temporary file is left beside it.
  EXPECT_EQ(Tree(dir.path()).size(), 1u);

  // A folder in the way cannot be replaced: an error, not a silent success.
  const auto blocked = dir.path() / "blocked";
  stdfs::create_directories(blocked / "inner");
  EXPECT_THROW(WriteVersionText(blocked, "202501011200"), FileError);
  // Unlike ReadVersionLine, reading lines from a missing file gives no lines and no zero version.
  EXPECT_THAT(ReadTextLines(dir.path() / "missing.txt"), ::testing::IsEmpty());
}

TEST(MessageTest, JapaneseForAJapaneseUserElseEnglish) {
  const char* saved = std::getenv("LC_ALL");
  // Copied before setenv, which may invalidate the text getenv points to. Afterwards the old
  // pointer serves only to tell an unset variable from a set one.
  const std::string before = saved ? saved : "";
  ::setenv("LC_ALL", "ja_JP.UTF-8", 1);
  EXPECT_EQ(Format(LoadMessageString(31).c_str(), "orbanth"), "アプリケーションorbanthの終了は失敗しました。");
  ::setenv("LC_ALL", "de_DE.UTF-8", 1);
  EXPECT_EQ(Format(LoadMessageString(31).c_str(), "orbanth"), "Failed to kill orbanth");
  // A number without a text gives an empty string.
  EXPECT_EQ(LoadMessageString(15), "");
  if (saved)
    ::setenv("LC_ALL", before.c_str(), 1);
  else
    ::unsetenv("LC_ALL");
}

// The extraction's messages name codes 10 and 11 both as the abort.
TEST(MessageTest, DecompressionErrorNames) {
  // Codes outside the known range, such as 12 and -1, share one fallback name.
  const std::pair<int, const char*> cases[] = {{0, "FDIERROR_NONE"},        {2, "FDIERROR_NOT_A_CABINET"},
                                               {8, "FDIERROR_TARGET_FILE"}, {9, "FDIERROR_RESERVE_MISMATCH"},
                                               {10, "FDIERROR_USER_ABORT"}, {11, "FDIERROR_USER_ABORT"},
                                               {12, "UNKOWN_ERROR"},        {-1, "UNKOWN_ERROR"}};
  for (const auto& [code, name] : cases) EXPECT_EQ(FdiErrorName(code), name) << code;
}

TEST(EntryNameTest, OnlyNamesInsideTheDestinationPass) {
  // Two dots are harmless inside a longer component, so "a..b" passes here although
  // MainProgramName refuses it as a suffix.
  for (const char* ok : {"DATA\\a.txt", "PrimaryData\\sub\\b.dat", "TL_HRW1.exe", "a..b\\c"})
    EXPECT_TRUE(SafeEntryName(ok)) << ok;
  // Both slash kinds count as separators. Absolute paths, drive letters, empty components and "."
  // are refused as well as "..".
  for (const char* bad :
       {"..\\x", "DATA\\..\\..\\x", "\\abs", "/abs", "C:\\x", "DATA\\\\x", "DATA\\.\\x", "", "x/../y"})
    EXPECT_FALSE(SafeEntryName(bad)) << bad;
}

// Each test gets its own folder with a freshly signed cabinet, so it may damage the files freely.
class SigningTest : public ::testing::Test {
 protected:
  void SetUp() override {
    cab_ = dir_.path() / "P202501011200.cab";
    WriteAll(dir_.path() / "src" / "a.txt", "content a");
    ASSERT_TRUE(platform::cab::Create(cab_, {{"DATA\\a.txt", dir_.path() / "src" / "a.txt"}}).ok);
    // Signing comes last because the signature covers the finished cabinet.
    Sign(cab_, "FQN", "202501011200");
  }
  // The fields are server code, cabinet file name, expected version and installed version. An
  // empty version field skips its check, which lets a test single out one cause of refusal.
  VerifyResult Verify(Expectation e = {"FQN", "P202501011200.cab", "202501011200", "202401010000"}) {
    return VerifyCabinet(cab_, cab_.string() + ".sig", e, {TestPublicKey()});
  }
  ScratchFolder dir_;
  stdfs::path cab_;
};

TEST_F(SigningTest, AcceptsTheSignedCabinetAndRefusesEveryMismatch) {
  const auto good = Verify();
  ASSERT_TRUE(good.ok) << good.message;
  EXPECT_EQ(good.manifest.size, stdfs::file_size(cab_));

  EXPECT_THAT(Verify({"WQB", "P202501011200.cab", "202501011200", ""}).message, HasSubstr("server FQN"));
  EXPECT_THAT(Verify({"FQN", "Q202501011200.cab", "202501011200", ""}).message, HasSubstr("signed as P2025"));
  EXPECT_THAT(Verify({"FQN", "P202501011200.cab", "202601011200", ""}).message, HasSubstr("version"));
  // Anti-rollback: the signed version is older than the installed one.
  EXPECT_THAT(Verify({"FQN", "P202501011200.cab", "", "202601011200"}).message, HasSubstr("older than the installed"));
  // With no public keys to check against, even a correctly signed cabinet is refused.
  EXPECT_FALSE(VerifyCabinet(cab_, cab_.string() + ".sig", {"FQN", "P202501011200.cab", "", ""}, {}).ok);
}

TEST_F(SigningTest, RefusesAlteredCabinetsAndSignatures) {
  const std::string sig = ReadAll(cab_.string() + ".sig");
  std::string cab = ReadAll(cab_);
  // Flipping one bit keeps the size the same, so only a check of the content can notice it. The
  // same XOR below restores the byte.
  cab[cab.size() / 2] ^= 1;
  WriteAll(cab_, cab);
  EXPECT_THAT(Verify().message, HasSubstr("does not match"));
  cab[cab.size() / 2] ^= 1;
  WriteAll(cab_, cab);
  ASSERT_TRUE(Verify().ok);

  // A changed manifest field breaks the signature.
  std::string edited = sig;
  // The edited version still has twelve digits, so the manifest stays well formed and the refusal
  // has to come from the signature.
  edited.replace(edited.find("version=2025"), 12, "version=2027");
  WriteAll(cab_.string() + ".sig", edited);
  EXPECT_THAT(Verify({"FQN", "P202501011200.cab", "", ""}).message, HasSubstr("not from a trusted"));
  // Extra text beside the signed fields is refused.
  WriteAll(cab_.string() + ".sig", "extra=1\n" + sig);
  EXPECT_THAT(Verify().message, HasSubstr("malformed"));
  // Signed by another key.
  Sign(cab_, "FQN", "202501011200", ForeignKey());
  EXPECT_THAT(Verify().message, HasSubstr("not from a trusted"));
  stdfs::remove(cab_.string() + ".sig");
  EXPECT_THAT(Verify().message, HasSubstr("no signature"));
}

TEST(CheckCabinetTest, RefusesUnsafeNamesAndBrokenCabinetsEvenWhenSigned) {
  ScratchFolder dir;
  const auto cab = dir.path() / "P202501011200.cab";
  WriteRawCabinet(cab, {{"DATA\\ok.txt", "ok"}, {"..\\x", "evil"}});
  // A valid signature from the accepted key gets past verification, so the refusal must come from
  // the entry names.
  Sign(cab, "FQN", "202501011200");
  EXPECT_THAT(CheckCabinet(cab, cab.string() + ".sig", {"FQN", cab.filename().string(), "", ""}, {TestPublicKey()}),
              HasSubstr("unsafe entry name: ..\\x"));
  WriteAll(cab, "not a cabinet at all");
  // Signed again because the old signature no longer fits the new bytes and would be refused
  // before the cabinet is opened.
  Sign(cab, "FQN", "202501011200");
  EXPECT_THAT(CheckCabinet(cab, cab.string() + ".sig", {"FQN", cab.filename().string(), "", ""}, {TestPublicKey()}),
              HasSubstr("NOT a cab compressed file"));
}

// The three items differ on purpose: A has an earlier backup, B has none, and C has neither a live
// folder nor a staged one.
TEST(SwapperTest, SwapsKeepTheLastBackupAndRollBackCompletely) {
  ScratchFolder dir;
  const auto& d = dir.path();
  WriteAll(d / "A" / "f", "live A");
  WriteAll(d / "A_last" / "f", "older A");
  WriteAll(d / "B" / "f", "live B");
  WriteAll(d / "stage" / "A" / "f", "new A");
  WriteAll(d / "stage" / "B" / "f", "new B");
  stdfs::create_directories(d / "scratch");
  // Taken with the staged folders in place, so a rollback must also move those back, not just
  // restore the live ones.
  const auto before = Tree(d);
  {
    Swapper s(d / "scratch");
    std::string message;
    ASSERT_TRUE(s.Swap(d / "stage" / "A", d / "A", message)) << message;
    ASSERT_TRUE(s.Swap(d / "stage" / "B", d / "B", message)) << message;
    EXPECT_EQ(ReadAll(d / "A" / "f"), "new A");
    // The second staged item is missing: this swap fails and undoes itself.
    EXPECT_FALSE(s.Swap(d / "stage" / "C", d / "C", message));
    EXPECT_THAT(message, ::testing::MatchesRegex("\\[UPDATE\\] MoveFileOW .*stage/C->.*/C failed LastErr=[0-9]+"));
    // The failed swap of C leaves A and B swapped; undoing the earlier swaps is the caller's step.
    s.Rollback();
  }
  EXPECT_EQ(Tree(d), before);

  Swapper s(d / "scratch");
  std::string message;
  // Works a second time only because the rollback returned "new A" to the stage folder.
  ASSERT_TRUE(s.Swap(d / "stage" / "A", d / "A", message));
  // Commit settles the backups: "live A" is now in A_last, "older A" is gone, and scratch is left
  // empty.
  s.Commit();
  EXPECT_EQ(ReadAll(d / "A" / "f"), "new A");
  EXPECT_EQ(ReadAll(d / "A_last" / "f"), "live A");
  EXPECT_TRUE(stdfs::is_empty(d / "scratch"));
}

}  // namespace
}  // namespace updater
