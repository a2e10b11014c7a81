// The autocapture check over a small set of works: effect types from the formulas, the
// result file against its golden copy, and works without a usable image.

#include "engine/recipe/autocapture_check.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "core/data/records/data_paths.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/state/capture_check_results.h"
#include "core/data/work_tables.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"

namespace engine {
namespace {

// Fills the listed slots with id 1 and amount 5 and leaves id -1, the empty mark, in the others.
// The value initialisation comes first, so empty slots also hold amount 0.
core::GroupedFormula Formula(std::initializer_list<int> slots) {
  core::GroupedFormula f{};
  std::fill(std::begin(f.Ids), std::end(f.Ids), -1);
  for (int s : slots) f.Ids[s] = 1, f.Amounts[s] = 5.0;
  return f;
}

TEST(AutocaptureCheck, EffectTypeFollowsTheEffectSlots) {
  using core::kFlopSlot0, core::kMetallicSlot0, core::kPearlSlot0;
  struct Case {
    core::GroupedFormula f;
    int type;
  };
  // Type 2 needs both a metallic and a pearl; 1 and 3 stand for one kind alone, and a flop slot
  // does not count as an effect. The offsets + 1 and + 2 show that a group's later slots count
  // too, not just its first.
  const Case cases[] = {{Formula({0, kFlopSlot0}), 0},
                        {Formula({kMetallicSlot0 + 2}), 1},
                        {Formula({kMetallicSlot0 + 1, kPearlSlot0 + 2}), 2},
                        {Formula({kPearlSlot0}), 3}};
  for (const Case& c : cases) EXPECT_EQ(EffectTypeOf(c.f), c.type);
}

// Runs the check against a private drive root under the temp folder. The process id keeps parallel
// test processes apart; tests in one process share the path, so it is emptied before and after
// each.
class AutocaptureRunTest : public ::testing::Test {
 protected:
  void SetUp() override {
    prompter_ = std::make_shared<platform::prompt::ScriptedPrompter>();
    platform::prompt::InstallPrompter(prompter_);
    root_ = std::filesystem::temp_directory_path() / ("orbanth_autocapture_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    // Has to precede the HostPath calls below, so that the C: paths land under root_.
    platform::fs::SetDriveRoot(root_);
    core::DataFolder = "C:\\Corvane\\RiVodi";
    core::PrimaryDataFolder = core::DataFolder;
    // The DataPathTable entries used below are built here, so both folder names must be set first.
    core::BuildDataPaths();
    std::filesystem::create_directories(platform::fs::HostPath(core::DataFolder + "\\Csv"));
    std::filesystem::create_directories(platform::fs::HostPath(core::DataPathTable.ImageWorkTDFolder));
    // Histories and outputs: work w's first candidate at record 100 w.
    const std::string outputs = platform::fs::HostPath(core::DataPathTable.OPTdataPath).string();
    std::filesystem::create_directories(std::filesystem::path(outputs).parent_path());
    std::ofstream(outputs, std::ios::binary).close();
    // Growing the empty file fills it with zero bytes, so every record Work later overwrites
    // already exists.
    std::filesystem::resize_file(outputs, 20000ull * 3208);
    const std::string history = platform::fs::HostPath(core::DataPathTable.HSTdataPath).string();
    std::ofstream(history, std::ios::binary).close();
    std::filesystem::resize_file(history, 2000ull * 3136);
    core::SettingsBlock = core::SettingsRecord{};
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65
    core::MeasureConditions.GeometryCount = 5;
    // The work table is global: names and spectra of an earlier test would otherwise enter this
    // run.
    for (core::WorkRecord& w : core::WorkTable) {
      w.Name[0] = '\0';
      for (auto& s : w.TargetSpectra) s.fill(0.0);
    }
  }
  void TearDown() override {
    platform::prompt::InstallPrompter(nullptr);
    std::filesystem::remove_all(root_);
  }
  void Work(int w, const char* name, const core::GroupedFormula& f) {
    std::strcpy(core::WorkTable[w].Name, name);
    // Each curve is a bell of height 0.3 on a floor of 0.1, with its peak at band 10 + 2 g: band
    // 10 at geometry 0, 18 at geometry 4 and 28 at geometry 9, still inside the 31 bands.
    for (int g = 0; g < 10; ++g)
      for (int b = 0; b < 31; ++b)
        core::WorkTable[w].TargetSpectra[g][b] = 0.1 + 0.3 * std::exp(-(b - 10.0 - 2 * g) * (b - 10.0 - 2 * g) / 20.0);
    std::vector<char> record(3208, 0);
    for (int i = 0; i < core::kGroupedSlots; ++i) {
      // Ids start at byte 2800 and amounts at 2864. The 64 bytes between hold 16 four-byte ids;
      // more slots would run into the amounts.
      std::memcpy(record.data() + 2800 + 4 * i, &f.Ids[i], 4);
      std::memcpy(record.data() + 2864 + 8 * i, &f.Amounts[i], 8);
    }
    // Opening for input as well as output keeps the existing contents; output alone would truncate
    // the file.
    std::fstream out(platform::fs::HostPath(core::DataPathTable.OPTdataPath),
                     std::ios::binary | std::ios::in | std::ios::out);
    // Work 2 starts at record 200, byte 641600.
    out.seekp(static_cast<std::streamoff>(w) * 100 * 3208);
    out.write(record.data(), static_cast<std::streamsize>(record.size()));
  }
  // A sample image of soft blue-grey flakes, the same on every run.
  void Image(int w, int width, int height) {
    platform::gfx::Image img = platform::gfx::Image::Create(width, height);
    for (int y = 0; y < height; ++y)
      for (int x = 0; x < width; ++x) {
        // A fine pattern of 0 to 59 on a base of 60, or 120 in every fifth 8-pixel block along a
        // row or column, so v stays within 60 to 179. Pixel (8, 0) gives 56 + 60 = 116, hence
        // colour (58, 68, 116).
        const int v = (x * 7 + y * 13) % 60 + ((x / 8 + y / 8) % 5 == 0 ? 120 : 60);
        img.SetPixel(x, y, platform::gfx::RGB(v / 2, v / 2 + 10, v));
      }
    ASSERT_TRUE(img.Save(platform::fs::HostPath(core::BuildSampleImagePath(core::kImageSourceWork, 0, w, 0, 2, 0))));
  }
  std::string Result() const {
    // Binary mode keeps the \r\n line ends for the comparisons; a file that cannot be opened reads
    // as an empty string.
    std::ifstream in(platform::fs::HostPath(core::DataFolder + "\\Csv\\Check_MorP.csv"), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }

  std::filesystem::path root_;
  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_;
};

TEST_F(AutocaptureRunTest, WritesOneLinePerWorkAndCountsOnlyImagedWorks) {
  Work(0, "metallic", Formula({core::kMetallicSlot0}));
  Image(0, 640, 480);
  Work(1, "pearl without image", Formula({core::kPearlSlot0}));
  Work(2, "too large", Formula({core::kMetallicSlot0, core::kPearlSlot0}));
  // This size is refused without a prompt: the text list expected below holds the message for work
  // 1 only.
  Image(2, 1100, 800);
  Work(3, "_hidden", Formula({core::kPearlSlot0}));
  ASSERT_TRUE(RunAutocaptureCheck());
  const std::string result = Result();
  std::ifstream golden(std::string(ORBANTH_TEST_DATA_DIR) + "/Check_MorP.csv", std::ios::binary);
  // Compared byte for byte, so a change to the inputs made by Work or Image can call for a new
  // golden file.
  EXPECT_EQ(result, std::string(std::istreambuf_iterator<char>(golden), {}));
  const auto& r = core::CaptureCheckResults;
  EXPECT_EQ(r.effectType[0], 1);
  EXPECT_EQ(r.effectType[1], 3);
  EXPECT_EQ(r.effectType[2], 2);
  EXPECT_EQ(r.total, 1) << "works without a usable image stay out of the statistics";
  // An unusable image does not keep work 2 from being the last one selected; work 3 is passed over
  // for its leading underscore.
  EXPECT_EQ(r.selectedWork, 2);
  // The missing image of work 1, with the loader's code and its text.
  EXPECT_EQ(prompter_->Texts(),
            std::vector<std::string>{"Load image failed:\n80070002 - The system cannot find the file specified."});

  // A second run starts the file and the counters afresh.
  std::strcpy(core::WorkTable[0].Name, "_gone");
  // Only works 1 and 2 remain, neither with a usable image, so a total carried over from the first
  // run would show as 1.
  ASSERT_TRUE(RunAutocaptureCheck());
  EXPECT_EQ(core::CaptureCheckResults.total, 0);
  // rfind from position 0 tests the prefix only. Work 1 directly after the header shows that the
  // line of work 0 is gone.
  EXPECT_EQ(Result().rfind("No.,Type,LabC,abC,LabR,Lpek,Lhlf,Lbln,IP,CFlp,Ansd\r\n1,3,0,0,0.00,", 0), 0u);
}

TEST_F(AutocaptureRunTest, KeepsTheImageOfTheLastGradedWorkForItsPanel) {
  Work(0, "metallic", Formula({core::kMetallicSlot0}));
  Image(0, 640, 480);
  Work(1, "pearl without image", Formula({core::kPearlSlot0}));
  // Driven step by step, because the image has to be looked at between two works; each Next
  // handles one work.
  AutocaptureCheck check;
  ASSERT_TRUE(check.Start());
  ASSERT_TRUE(check.Next());
  EXPECT_EQ(check.LastImage().Width(), 640);
  EXPECT_EQ(check.LastImage().Height(), 480);
  // A missing image is no failure of the step: Next still returns true and the run can be
  // finished.
  ASSERT_TRUE(check.Next());
  EXPECT_EQ(check.LastImage().Width(), 0) << "a work without an image shows none, not the previous one";
  EXPECT_TRUE(check.Finish());
}

TEST_F(AutocaptureRunTest, AResultFileThatCannotBeWrittenSaysSo) {
  // SetUp created this folder; without it the result file cannot be opened, and the run ends with
  // false and this single message.
  std::filesystem::remove_all(platform::fs::HostPath(core::DataFolder + "\\Csv"));
  EXPECT_FALSE(RunAutocaptureCheck());
  EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{"Can't Open Result !!"});
}

}  // namespace
}  // namespace engine
