// Copy To on a small set of work files: record positions, the image records and files that the
// image variation selects, a failure part way, and the question and answers around a copy.

#include "app/mainwindow/tools/copy_to.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/data/records/data_paths.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/sample_images.h"
#include "core/data/settings_block.h"
#include "core/data/tests/data_test_support.h"
#include "core/data/work_tables.h"
#include "platform/fs/fs.h"
#include "platform/gfx/image.h"
#include "platform/prompt/prompt.h"
#include "platform/ui/dialog.h"

namespace app {
namespace {

constexpr int kWorks = 4;

struct FileSpec {
  const std::string* path;
  std::size_t size;
  int per_work;  // records per work
  int image;     // image angle the file belongs to, 0 none
};

class CopyToTest : public core::testing::DataFolderTest {
 protected:
  void SetUp() override {
    DataFolderTest::SetUp();
    const core::DataPathTableRecord& p = core::DataPathTable;
    files_ = {
        {&p.TDdataPath, 7208, 1, 0},           {&p.TDCdataPath, 34104, 1, 0},
        {&p.TDdataImagePath, 17848, 1, 1},     {&p.TDdataImage2Path, 17848, 1, 2},
        {&p.TDdataImage3Path, 17848, 1, 3},    {&p.TLdataPath, 900, 1, 0},
        {&p.OPTdataPath, 3208, 100, 0},        {&p.OPTCMPLXdataPath, 1792, 100, 0},
        {&p.OPTdataImagePath, 17848, 100, 1},  {&p.OPT_CdataImagePath, 17848, 20, 1},
        {&p.OPTdataImage2Path, 17848, 100, 2}, {&p.OPT_CdataImage2Path, 17848, 20, 2},
        {&p.OPTdataImage3Path, 17848, 100, 3}, {&p.OPT_CdataImage3Path, 17848, 20, 3},
        {&p.HSTdataPath, 3136, 10, 0},         {&p.HSTSdataPath, 1144, 10, 0},
        {&p.HSTdataImagePath, 17848, 10, 1},   {&p.HSTdataImage2Path, 17848, 10, 2},
        {&p.HSTdataImage3Path, 17848, 10, 3},
    };
    for (std::size_t f = 0; f < files_.size(); ++f) WriteFile(f);
    core::CurrentWork = 1;
  }
  // Every record of work 1 carries its file's and position's mark; the others are zero.
  void WriteFile(std::size_t f) const {
    Zeros(*files_[f].path, files_[f].size, static_cast<std::uint64_t>(kWorks) * files_[f].per_work);
    platform::fs::RecordFile file;
    ASSERT_TRUE(file.Open(*files_[f].path, files_[f].size, platform::fs::RecordFile::Access::ReadWrite));
    for (int r = 0; r < files_[f].per_work; ++r) {
      ASSERT_TRUE(file.Write(files_[f].per_work + r, Mark(f, r, files_[f].size)));
    }
  }
  void TearDown() override {
    core::CurrentWork = 0;  // the windows' tests start on the first work
    DataFolderTest::TearDown();
  }

  static std::vector<std::uint8_t> Mark(std::size_t file, int record, std::size_t size) {
    std::vector<std::uint8_t> bytes(size, static_cast<std::uint8_t>(1 + file));
    bytes[0] = static_cast<std::uint8_t>(record);
    bytes[size - 1] = 0xA5;
    return bytes;
  }
  std::vector<std::uint8_t> Record(std::size_t f, std::uint64_t n) const {
    platform::fs::RecordFile file;
    std::vector<std::uint8_t> bytes(files_[f].size);
    EXPECT_TRUE(file.Open(*files_[f].path, files_[f].size, platform::fs::RecordFile::Access::Read));
    file.Read(n, bytes);
    return bytes;
  }
  // Work `d`'s records of every file: copied (equal to work 1's marks) or untouched (zero).
  void ExpectCopied(int d, int measure_type, std::size_t up_to_file = SIZE_MAX) const {
    for (std::size_t f = 0; f < files_.size(); ++f) {
      const bool selected = files_[f].image == 0 || core::MeasureTypeHasImageAngle(measure_type, files_[f].image);
      for (int r = 0; r < files_[f].per_work; ++r) {
        const bool copied = selected && f < up_to_file;
        const auto expected = copied ? Mark(f, r, files_[f].size) : std::vector<std::uint8_t>(files_[f].size, 0);
        ASSERT_EQ(Record(f, static_cast<std::uint64_t>(d) * files_[f].per_work + r), expected)
            << *files_[f].path << " record " << r << " type " << measure_type;
      }
    }
  }
  static void Bitmap(const std::string& path) {
    std::filesystem::create_directories(Host(path).parent_path());
    ASSERT_TRUE(platform::gfx::Image::Create(4, 3).Save(Host(path)));
  }
  static std::string ImagePath(int part, int work, int sub, int variant, int view) {
    return core::BuildSampleImagePath(core::kImageSourceWork, part, work, sub, variant, view);
  }

  std::vector<FileSpec> files_;
};

TEST_F(CopyToTest, RecordsOfTheWorkArriveAtTheDestinationByImageVariation) {
  for (int type : {0, 1, 3, 8}) {
    core::MeasureConditions.MeasureType = type;
    const int d = type == 0 ? 0 : type == 8 ? 3 : 2;
    const CopyToResult r = CopyWorkTo(1, d);
    ASSERT_TRUE(r.ok) << r.message;
    ExpectCopied(d, type);
    // The source keeps its records; work 1 onto itself changes nothing.
    ExpectCopied(1, 8);
    ASSERT_TRUE(CopyWorkTo(1, 1).ok);
    ExpectCopied(1, 8);
    // Work 2 was written only by its own copy; clear it for the next variation.
    for (std::size_t f = 0; f < files_.size(); ++f) {
      platform::fs::RecordFile file;
      ASSERT_TRUE(file.Open(*files_[f].path, files_[f].size, platform::fs::RecordFile::Access::ReadWrite));
      for (int rec = 0; rec < files_[f].per_work; ++rec) {
        ASSERT_TRUE(file.Write(2 * files_[f].per_work + rec, std::vector<std::uint8_t>(files_[f].size, 0)));
      }
    }
  }
  EXPECT_TRUE(Shown().empty());
}

// Each record travels through its file's record buffer, so every buffer holds the last record of
// its file that the copy moved: the work's last output, correction image and history step.
TEST_F(CopyToTest, EachRecordPassesThroughItsFilesRecordBuffer) {
  const std::span<std::uint8_t> buffers[] = {
      core::TargetRecordBuffer,       core::TargetComplexRecordBuffer,     core::TargetImageBuffers[0],
      core::TargetImageBuffers[1],    core::TargetImageBuffers[2],         core::ToleranceEditBuffer,
      core::OutputRecordBuffers[0],   core::OutputComplexRecordBuffers[0], core::OutputImageBuffers[0][0],
      core::OutputImageBuffers[1][0], core::OutputImageBuffers[0][1],      core::OutputImageBuffers[1][1],
      core::OutputImageBuffers[0][2], core::OutputImageBuffers[1][2],      core::HistoryRecordBuffer,
      core::HistorySideRecordBuffer,  core::HistoryImageBuffers[0],        core::HistoryImageBuffers[1],
      core::HistoryImageBuffers[2],
  };
  ASSERT_EQ(std::size(buffers), files_.size());
  for (const auto& b : buffers) std::fill(b.begin(), b.end(), std::uint8_t{0x5A});
  core::MeasureConditions.MeasureType = 8;
  ASSERT_TRUE(CopyWorkTo(1, 3).ok);
  for (std::size_t f = 0; f < files_.size(); ++f) {
    ASSERT_EQ(buffers[f].size(), files_[f].size) << *files_[f].path;
    EXPECT_EQ(std::vector<std::uint8_t>(buffers[f].begin(), buffers[f].end()),
              Mark(f, files_[f].per_work - 1, files_[f].size))
        << *files_[f].path;
  }
}

TEST_F(CopyToTest, SampleImagesFollowTheImageVariationAndMissingOnesAreSkipped) {
  core::MeasureConditions.MeasureType = 8;
  // Target: base 'T' and 'D', "_M", "_S15", "_C2", "_C3", "_LAB"; candidate 17 has no "_M".
  for (int view : {0, 1, 2, 5, 6}) Bitmap(ImagePath(0, 1, 0, 0, view));
  Bitmap(ImagePath(0, 1, 0, 2, 0));
  Put(ImagePath(0, 1, 0, 0, 7), {1, 2, 3, 4, 5});
  Bitmap(ImagePath(1, 1, 17, 0, 0));
  Bitmap(ImagePath(2, 1, 9, 0, 5));

  ASSERT_TRUE(CopyWorkTo(1, 3).ok);
  const auto exists = [](const std::string& path) { return platform::fs::FileExists(path); };
  EXPECT_TRUE(exists(ImagePath(0, 3, 0, 0, 0)));
  EXPECT_TRUE(exists(ImagePath(0, 3, 0, 2, 0))) << "the target's 'D' image";
  EXPECT_TRUE(exists(ImagePath(0, 3, 0, 0, 5)));
  EXPECT_TRUE(exists(ImagePath(0, 3, 0, 0, 6)));
  EXPECT_FALSE(exists(ImagePath(0, 3, 0, 0, 1))) << "no \"_M\" for variation 8";
  EXPECT_FALSE(exists(ImagePath(0, 3, 0, 0, 2))) << "no \"_S15\" for variation 8";
  EXPECT_EQ(Bytes(ImagePath(0, 3, 0, 0, 7)), (std::vector<std::uint8_t>{1, 2, 3, 4, 5}));
  EXPECT_TRUE(exists(ImagePath(1, 3, 17, 0, 0)));
  EXPECT_TRUE(exists(ImagePath(2, 3, 9, 0, 5)));
  platform::gfx::Image copied;
  ASSERT_TRUE(copied.Load(Host(ImagePath(1, 3, 17, 0, 0))));
  EXPECT_EQ(copied.Width(), 4);

  core::MeasureConditions.MeasureType = 0;
  ASSERT_TRUE(CopyWorkTo(1, 2).ok);
  EXPECT_FALSE(exists(ImagePath(0, 2, 0, 0, 0))) << "no image files without an image variation";
  EXPECT_TRUE(Shown().empty());
}

TEST_F(CopyToTest, AMissingFileEndsTheCopyWithItsGroupsMessage) {
  core::MeasureConditions.MeasureType = 0;
  ASSERT_TRUE(platform::fs::DeleteFile(core::DataPathTable.HSTSdataPath));
  const CopyToResult r = CopyWorkTo(1, 2);
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.message, "履歴データファイルが開けません。");
  // Targets and candidates were copied before; the history's first step got its HSTdata only.
  for (std::size_t f = 0; f < 8; ++f) {
    if (files_[f].image == 0) {
      EXPECT_EQ(Record(f, 2 * files_[f].per_work), Mark(f, 0, files_[f].size)) << *files_[f].path;
    }
  }
  EXPECT_EQ(Record(14, 20), Mark(14, 0, 3136));
  EXPECT_EQ(Record(14, 21), std::vector<std::uint8_t>(3136, 0));

  EXPECT_FALSE(CopyWorkTo(1, 200).ok);
  EXPECT_FALSE(CopyWorkTo(-1, 0).ok);
  EXPECT_TRUE(Shown().empty()) << "the window shows the message";
}

TEST_F(CopyToTest, TheDestinationKeepsNoPictureOfTheWorkItOverwrote) {
  // Work 3's own pictures, of the views the copy writes and of one the variation leaves out.
  struct View {
    int part, sub, variant, view;
    const char* why;
  };
  const View views[] = {
      {0, 0, 0, 0, "source missing"}, {0, 0, 2, 0, "source does not load"},     {1, 17, 0, 0, "source missing"},
      {2, 9, 0, 5, "source missing"}, {0, 0, 0, 7, "measurement file missing"}, {0, 0, 0, 1, "view not of variation 8"},
  };
  core::MeasureConditions.MeasureType = 8;
  for (const View& v : views) Bitmap(ImagePath(v.part, 3, v.sub, v.variant, v.view));
  Put(ImagePath(0, 1, 0, 2, 0), {'B', 'M', 0, 0});  // a 'D' picture that does not load
  Bitmap(ImagePath(0, 1, 0, 0, 1));                 // "_M" of work 1, not copied for variation 8

  ASSERT_TRUE(CopyWorkTo(1, 3).ok);
  for (const View& v : views)
    EXPECT_FALSE(platform::fs::FileExists(ImagePath(v.part, 3, v.sub, v.variant, v.view))) << v.why;
  // A work copied onto itself keeps every picture it has.
  ASSERT_TRUE(CopyWorkTo(1, 1).ok);
  EXPECT_TRUE(platform::fs::FileExists(ImagePath(0, 1, 0, 2, 0)));
  EXPECT_TRUE(platform::fs::FileExists(ImagePath(0, 1, 0, 0, 1)));
}

TEST_F(CopyToTest, ASourceRecordCutShortEndsTheCopyAsAFailedRead) {
  core::MeasureConditions.MeasureType = 0;
  struct Case {
    std::size_t file;  // index in files_
    int record;        // work 1's record the file ends inside
    const char* message;
  };
  for (const Case c :
       {Case{0, 0, "見本データファイルを読み込めません。"}, Case{6, 50, "出力データファイルを読み込めません。"},
        Case{14, 9, "履歴データファイルを読み込めません。"}}) {
    SCOPED_TRACE(*files_[c.file].path);
    const FileSpec& f = files_[c.file];
    // Work 0 holds a record of its own that the copy must not overwrite with zeros.
    const std::vector<std::uint8_t> own(f.size, 0x77);
    {
      platform::fs::RecordFile file;
      ASSERT_TRUE(file.Open(*f.path, f.size, platform::fs::RecordFile::Access::ReadWrite));
      ASSERT_TRUE(file.Write(c.record, own));
    }
    std::filesystem::resize_file(Host(*f.path), (static_cast<std::uint64_t>(f.per_work) + c.record) * f.size + 10);
    const CopyToResult r = CopyWorkTo(1, 0);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(Record(c.file, c.record), own);
    WriteFile(c.file);
  }
}

TEST_F(CopyToTest, TheWindowsCopyOnlyAfterYesAndAnswerAsTheirPromptsSay) {
  namespace prompt = platform::prompt;
  core::MeasureConditions.MeasureType = 0;
  platform::ui::Dialog window;
  const CopyToPrompts quiet{}, talkative{.question = "Copy onto %d (was %d)?", .say_completed = true};
  // Nothing picked or no work number: no question.
  for (std::optional<int> none : {std::optional<int>(), std::optional<int>(-1), std::optional<int>(core::kWorkCount)})
    EXPECT_EQ(AskAndCopyWork(window, 1, none, talkative), CopyToOutcome::kNotCopied);
  EXPECT_TRUE(Shown().empty());

  prompter_->QueueAnswer(prompt::IDNO);
  EXPECT_EQ(AskAndCopyWork(window, 1, 2, quiet), CopyToOutcome::kNotCopied);
  ExpectCopied(2, 0, 0);
  prompter_->QueueAnswer(prompt::IDYES);
  EXPECT_EQ(AskAndCopyWork(window, 1, 2, quiet), CopyToOutcome::kCopied);
  ExpectCopied(2, 0);
  prompter_->QueueAnswer(prompt::IDYES);
  EXPECT_EQ(AskAndCopyWork(window, 1, 3, talkative), CopyToOutcome::kCopied);
  ExpectCopied(3, 0);
  const std::string question = "This data copy to Number 3. Previous Number 3 data will be over writed. Are you OK?";
  EXPECT_EQ(Shown(), (std::vector<std::string>{question, question, "Copy onto 4 (was 4)?", "Copy Completed."}));

  ASSERT_TRUE(platform::fs::DeleteFile(core::DataPathTable.HSTSdataPath));
  prompter_->Clear();
  for (const CopyToPrompts& failing : {talkative, CopyToPrompts{.failure_as_error = true}}) {
    prompter_->QueueAnswer(prompt::IDYES);
    EXPECT_EQ(AskAndCopyWork(window, 1, 0, failing), CopyToOutcome::kFailed);
  }
  EXPECT_EQ(Shown()[1], "履歴データファイルが開けません。") << "no completion after a failure";
  EXPECT_EQ(prompter_->Styles(), (std::vector<unsigned>{unsigned{prompt::MB_YESNO}, unsigned{prompt::MB_OK},
                                                        unsigned{prompt::MB_YESNO}, unsigned{prompt::MB_ICONERROR}}));
}

}  // namespace
}  // namespace app
