/*
 * Gives a derived test a fresh temporary directory as its drive root, a scripted prompter that
 * records messages, and a filled-in five-angle sample. SetUp remembers the drive root and prompter
 * it replaces, and TearDown puts them back before the base fixture is torn down. The sample is
 * wired to the fixture's own arrays, so a test can rewrite spectra_ after SetUp and pass the same
 * sample_.
 */
#pragma once
// A five-angle sample written into a drive root of its own, with the message boxes recorded.

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "appearance/cg/cg_models.h"
#include "appearance/tests/appearance_fixture.h"
#include "core/data/work_tables.h"
#include "platform/fs/fs.h"
#include "platform/prompt/prompt.h"

namespace appearance_test {

class CgTest : public AppearanceTest {
 protected:
  void SetUp() override {
    AppearanceTest::SetUp();
    static std::atomic<int> counter{0};
    // The process id separates test programs running at once, and the counter separates the tests
    // inside one process.
    root_ = std::filesystem::temp_directory_path() /
            ("orbanth-cg-" + std::to_string(::getpid()) + "-" + std::to_string(counter++));
    std::filesystem::create_directories(root_);
    saved_root_ = platform::fs::DriveRoot();
    platform::fs::SetDriveRoot(root_);
    prompter_ = std::make_shared<platform::prompt::ScriptedPrompter>();
    previous_prompter_ = platform::prompt::CurrentPrompter();
    platform::prompt::InstallPrompter(prompter_);
    // Model 0's five angles are rows 0..4: 15, 25, 45, 75 and 110 degrees aspecular.
    const float detection[5] = {30, 20, 0, -30, -65};
    // With incidence -45 the mirror direction is +45, so the aspecular angle is 45 minus
    // detection: 30 gives 15 and -65 gives 110.
    for (int k = 0; k < 5; ++k) Geometry(k, -45, 0, detection[k], 0);
    // A light metallic: bright near the gloss, darker to the flop, bluish.
    const double level[5] = {0.9, 0.6, 0.3, 0.15, 0.1};
    // Row 0, for example, falls from 0.9 at band 0 to 0.9 * 0.6 = 0.54 at band 30.
    for (int r = 0; r < 5; ++r)
      for (int b = 0; b < 31; ++b) spectra_[r][b] = level[r] * (0.6 + 0.4 * (30 - b) / 30.0);
    sample_.spectra = spectra_;
    sample_.colours = colours_;
    sample_.image_bands = bands_;
    sample_.texture = texture_;
  }
  void TearDown() override {
    platform::prompt::InstallPrompter(previous_prompter_);
    platform::fs::SetDriveRoot(saved_root_);
    std::error_code ec;
    // The error_code overload reports a failed removal without throwing out of TearDown.
    std::filesystem::remove_all(root_, ec);
    AppearanceTest::TearDown();
  }

  static std::filesystem::path Brdf(const std::string& file) {
    return platform::fs::HostPath("c:\\Corvane\\BRDF\\" + file);
  }
  std::vector<std::uint8_t> Read(const std::filesystem::path& p) const {
    // An unreadable file comes back empty, so check the size before Int32At or FloatAt, which do
    // no bounds check.
    return platform::fs::ReadWholeFile(p.string()).value_or(std::vector<std::uint8_t>{});
  }
  static std::int32_t Int32At(const std::vector<std::uint8_t>& b, std::size_t off) {
    std::int32_t v;
    std::memcpy(&v, b.data() + off, 4);
    return v;
  }
  static float FloatAt(const std::vector<std::uint8_t>& b, std::size_t off) {
    float v;
    std::memcpy(&v, b.data() + off, 4);
    return v;
  }
  std::vector<std::string> Messages() const { return prompter_->Texts(); }

  std::filesystem::path root_, saved_root_;
  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_;
  std::shared_ptr<platform::prompt::Prompter> previous_prompter_;
  appearance::MeasurementRow spectra_[appearance::kCgRows]{};
  core::ColourTriple colours_[appearance::kCgRows]{};
  float bands_[21]{};
  float texture_[10]{};
  appearance::CgSample sample_;
};

}  // namespace appearance_test
