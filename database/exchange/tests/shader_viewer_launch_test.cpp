/*
 * Tests the launch of an external viewer by putting a small shell script where the program
 * belongs. LaunchShaderViewer is expected to write both Rlzd files first and then start the
 * script, which logs what it found. The tests wait for the process to end before they read that
 * log. The global core::EditionCode decides which program path is used.
 */
#include "database/exchange/shader_viewer_launch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/data/edition.h"
#include "database/exchange/tests/exchange_fixture.h"

namespace database {
namespace {

class ShaderViewerTest : public testing::ExchangeTest {
 protected:
  // A stand-in viewer: notes its argument count and whether both files were there when it
  // started.
  static void InstallStub(const std::string& program) {
    const auto path = Host(program);
    std::filesystem::create_directories(path.parent_path());
    // The script looks for Information next to its own folder, and the braces gather both echoes
    // into one log beside the script, under the name Launched reads. With no arguments and both
    // files present the log holds "args 0" and then "files".
    std::ofstream(path)
        << "#!/bin/sh\n"
           "info=\"$(dirname \"$0\")/../Information\"\n"
           "{ echo \"args $#\"; test -f \"$info/Rlzd_A.csv\" && test -f \"$info/Rlzd_B.csv\" && echo files; }"
           " > \"$0.log\"\n";
    // Starting the script needs the execute permission, which a file newly written through a
    // stream does not have.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  }
  static std::string Launched(const std::string& program) { return TextOf(program + ".log"); }

  core::AngleSpectra a_{}, b_{};
  core::TextureValues ta_{}, tb_{};
};

TEST_F(ShaderViewerTest, BothFilesAreWrittenBeforeTheViewerStartsWithoutArguments) {
  std::filesystem::create_directories(Host("C:\\Corvane\\Information"));
  InstallStub(kShaderViewerProgram);
  for (auto& row : a_) row.fill(0.4);
  // Different constants per side make the two files differ, so the comparison below would catch
  // one side being written twice.
  for (auto& row : b_) row.fill(0.6);
  auto viewer = LaunchShaderViewer(a_, b_, ta_, tb_, 0, 0);
  ASSERT_TRUE(viewer);
  EXPECT_EQ(viewer->Wait(10000), 0);
  EXPECT_EQ(Launched(kShaderViewerProgram), "args 0\nfiles\n");
  const std::string side_a = TextOf("C:\\Corvane\\Information\\Rlzd_A.csv");
  const std::string side_b = TextOf("C:\\Corvane\\Information\\Rlzd_B.csv");
  EXPECT_NE(side_a, side_b);
  // The same sample on both sides gives two identical files.
  auto again = LaunchShaderViewer(a_, a_, ta_, ta_, 0, 0);
  ASSERT_TRUE(again);
  again->Wait(10000);
  // Each file begins with the time it was written: the rows after it are compared.
  const auto rows = [](const std::string& text) { return text.substr(text.find('\n') + 1); };
  EXPECT_EQ(rows(TextOf("C:\\Corvane\\Information\\Rlzd_B.csv")), rows(side_a));
}

TEST_F(ShaderViewerTest, EditionsEightAndTwelveStartTheirOwnViewerAndAMissingOneIsReported) {
  std::filesystem::create_directories(Host("C:\\Corvane\\Information"));
  core::EditionCode = 12;
  EXPECT_EQ(ShaderViewerProgram(), kShaderViewerVariantProgram);
  // No stub is installed yet, so the launch must give an empty result and a message naming the
  // path.
  EXPECT_FALSE(LaunchShaderViewer(a_, b_, ta_, tb_, 0, 0));
  ASSERT_FALSE(prompter_->Texts().empty());
  EXPECT_EQ(prompter_->Texts().back(),
            std::string("The shader viewer cannot be started: ") + kShaderViewerVariantProgram);
  InstallStub(kShaderViewerVariantProgram);
  auto viewer = LaunchShaderViewer(a_, b_, ta_, tb_, 0, 0);
  ASSERT_TRUE(viewer);
  viewer->Wait(10000);
  EXPECT_EQ(Launched(kShaderViewerVariantProgram), "args 0\nfiles\n");
  core::EditionCode = 8;
  EXPECT_EQ(ShaderViewerProgram(), kShaderViewerVariantProgram);
  core::EditionCode = 17;
  EXPECT_EQ(ShaderViewerProgram(), kShaderViewerProgram);
}

}  // namespace
}  // namespace database
