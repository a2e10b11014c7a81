// The Vexa result folder: the four file kinds into their slot of the record, and the ends of
// a read (an empty angle folder, an unknown file, a file larger than its table).

#include "core/data/records/vexa_folder_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/data/records/vexa_primary.h"
#include "platform/prompt/prompt.h"
#include "platform/text/text.h"

namespace core {
namespace {

namespace fs = std::filesystem;
using platform::text::Format;

// The offset counts bytes and the index counts elements of T, so one helper reads any table of a
// slot. The value is copied out with memcpy because a table need not start at an address aligned
// for T.
template <class T>
T At(int slot, std::size_t offset, std::size_t index) {
  T v;
  std::memcpy(&v, VexaPrimaryRecord + slot * vexa::kSlotSize + offset + index * sizeof(T), sizeof v);
  return v;
}

class VexaFolder : public ::testing::Test {
 protected:
  // EntriesThatDoNotReadEndTheRead calls this again for each of its cases, so it has to rebuild
  // the whole tree from nothing. The running test's name is part of the root, which keeps the
  // tests out of each other's folders.
  void SetUp() override {
    // A folder name with a kind word in it does not change how the files are told apart.
    root_ = fs::temp_directory_path() /
            ("vexa-freq-Ldata-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(root_);
    // The tag equals the angle, so a value found in a slot tells which folder it came from: 40.5
    // can only come from folder 40.
    for (int a : {20, 40, 60}) Angle(a, a);
    platform::prompt::InstallPrompter(prompter_);
  }
  void TearDown() override {
    platform::prompt::InstallPrompter(nullptr);
    fs::remove_all(root_);
  }
  // Binary mode keeps each CR LF as written. The temporary stream closes at the end of the
  // statement, so the file is complete before the reader opens it.
  static void Write(const fs::path& p, const std::string& text) { std::ofstream(p, std::ios::binary) << text; }
  // The four files of one angle folder; values carry `tag`.
  void Angle(int angle, int tag) {
    const fs::path dir = root_ / "multi" / std::to_string(angle);
    fs::create_directories(dir);
    Write(dir / "Ldata.csv", Format("%d.5,9.5,3\r\n1,2\r\n", tag));
    Write(dir / "freq.csv", Format("h1\r\nh2\r\n0,%d.25\r\n1,7\r\n", tag));
    // After two header lines, field 3 lands at index 0, field 6 at index 3 and field 8 at index 4;
    // field 7 is passed over between the last two.
    Write(dir / "mm.csv", Format("h\r\nh\r\n0,1,2,3.5,4,5,%d,7,8.5\r\n", tag));
    // Four leading lines, then sections of 30, 20 and 24 rows with three lines between them. The
    // counts must stay as the reader expects them, since a CVresult file that is too short is a
    // read error.
    std::string cv = "a\r\nb\r\nc\r\nd\r\n";
    std::string row = "x,y," + std::to_string(tag);                                    // field 2 the total
    // For g = 3 this puts 28 in field 18, 47 in field 20 and 103 in field 22.
    for (int g = 0; g < 10; ++g) row += Format(",%d,0,%d,0,%d", 25 + g, 47, 100 + g);  // fields 5g+3, 5g+5, 5g+7
    for (int r = 0; r < 30; ++r) cv += row + "\r\n";
    cv += "s\r\ns\r\ns\r\n";
    for (int r = 0; r < 20; ++r) cv += row + "\r\n";
    cv += "s\r\ns\r\ns\r\n";
    for (int r = 0; r < 24; ++r) cv += row + "\r\n";
    Write(dir / "CVresult.csv", cv);
    Write(dir / "notes.txt", "not listed");
  }
  fs::path root_;
  std::shared_ptr<platform::prompt::ScriptedPrompter> prompter_ =
      std::make_shared<platform::prompt::ScriptedPrompter>();
};

TEST_F(VexaFolder, EachKindIntoItsAngleSlot) {
  VexaPrimaryRecord[3 * vexa::kSlotSize] = 7;  // slot 3 is cleared and never read
  ASSERT_EQ(ReadVexaResultFolder(root_.string()), VexaFolderResult::kRead);
  EXPECT_TRUE(prompter_->Texts().empty());
  EXPECT_EQ(VexaPrimaryRecord[3 * vexa::kSlotSize], 0);
  for (int s = 0; s < 3; ++s) {
    const int tag = 20 * (s + 1);
    EXPECT_FLOAT_EQ(At<float>(s, vexa::kLImage, 0), tag + 0.5f);
    EXPECT_FLOAT_EQ(At<float>(s, vexa::kLImage, 1), 9.5f);
    // Rows lie 600 floats apart whatever the length of the line, so index 601 is the second value
    // of the second line.
    EXPECT_FLOAT_EQ(At<float>(s, vexa::kLImage, 600 + 1), 2.0f);
    EXPECT_FLOAT_EQ(At<float>(s, vexa::kFrequencyCurve, 0), tag + 0.25f);
    EXPECT_FLOAT_EQ(At<float>(s, vexa::kFrequencyCurve, 1), 7.0f);
    EXPECT_FLOAT_EQ(At<float>(s, vexa::kMmValues, 0), 3.5f);
    EXPECT_FLOAT_EQ(At<float>(s, vexa::kMmValues, 3), static_cast<float>(tag));
    EXPECT_FLOAT_EQ(At<float>(s, vexa::kMmValues, 4), 8.5f);
    EXPECT_EQ(At<std::int32_t>(s, vexa::kLSliceTotal, 19), tag);
    EXPECT_EQ(At<std::int32_t>(s, vexa::kHueSliceTotal, 23), tag);
    // Cluster 3 of L* slice 5: C* bin 28 / 10, hue bin 47 / 15, count 103.
    EXPECT_EQ(At<std::int32_t>(s, vexa::kLSliceCount, 3 * 20 + 5), 103);
    // A cell is two bytes and cells run cluster by cluster: cluster 3, slice 5 is cell 65, bytes
    // 130 and 131.
    EXPECT_EQ(At<std::uint8_t>(s, vexa::kLSliceCell, (3 * 20 + 5) * 2), 2);
    EXPECT_EQ(At<std::uint8_t>(s, vexa::kLSliceCell, (3 * 20 + 5) * 2 + 1), 3);
    // The hue section divides its second bin by 10.
    EXPECT_EQ(At<std::uint8_t>(s, vexa::kHueSliceCell, (9 * 24 + 23) * 2 + 1), 4);
    EXPECT_EQ(At<std::int32_t>(s, vexa::kCSliceCount, 9 * 20 + 19), 109);
  }
}

TEST_F(VexaFolder, EmptyAngleFolderKeepsTheSlotsBefore) {
  fs::remove_all(root_ / "multi" / "60");
  // The folder is put back empty, so it is the lack of files that ends the read, not a missing
  // folder.
  fs::create_directories(root_ / "multi" / "60");
  EXPECT_EQ(ReadVexaResultFolder(root_.string()), VexaFolderResult::kNoFile);
  EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{"No File."});
  EXPECT_FLOAT_EQ(At<float>(1, vexa::kLImage, 0), 40.5f);
  EXPECT_EQ(At<float>(2, vexa::kLImage, 0), 0.0f);
}

TEST_F(VexaFolder, EntriesThatDoNotReadEndTheRead) {
  struct Case {
    const char* name;
    std::string text;
    bool folder;
    std::vector<std::string> messages;
  };
  std::string tall;
  for (int r = 0; r < 601; ++r) tall += "1\r\n";
  std::string wide = "1";
  for (int k = 0; k < 600; ++k) wide += ",1";
  std::string long_curve = "h\r\nh\r\n";
  for (int r = 0; r < 299; ++r) long_curve += "0,1\r\n";
  // The folder "sub" matches no file kind. The folder zmm.csv.d has mm.csv in its name, so it is
  // taken for a measure file, fails to open and gives one message more.
  const Case cases[] = {
      {"extra.csv", "1,2\r\n", false, {"Read Error."}},
      {"sub", "", true, {"Read Error."}},
      {"zLdata2.csv", tall, false, {"Read Error."}},
      {"zLdata3.csv", wide + "\r\n", false, {"Read Error."}},
      {"zfreq2.csv", long_curve, false, {"Read Error."}},
      {"zCVresult2.csv", "short\r\n", false, {"Read Error."}},
      {"zmm.csv.d", "", true, {"Can't Open Mwasure File !!", "Read Error."}},
  };
  for (const Case& c : cases) {
    // Without a fresh tree the entry of the case before would still lie in folder 40 and could end
    // the read in place of this one.
    SetUp();
    const fs::path p = root_ / "multi" / "40" / c.name;
    if (c.folder) {
      fs::create_directories(p);
    } else {
      Write(p, c.text);
    }
    prompter_->Clear();
    EXPECT_EQ(ReadVexaResultFolder(root_.string()), VexaFolderResult::kReadError) << c.name;
    EXPECT_EQ(prompter_->Texts(), c.messages) << c.name;
    // The bad entry lies in folder 40: slot 0 is already filled from folder 20, and slot 2 is 0
    // because folder 60 is not reached.
    EXPECT_FLOAT_EQ(At<float>(0, vexa::kLImage, 0), 20.5f) << c.name;
    EXPECT_EQ(At<float>(2, vexa::kLImage, 0), 0.0f) << c.name;
  }
}

TEST_F(VexaFolder, ListingHoldsFoldersAndCsvFilesWithFullPaths) {
  fs::create_directories(root_ / "multi" / "20" / "inner");
  const std::string folder = (root_ / "multi" / "20").string();
  // Four CSV files and "inner" make five. Capitals sort before small letters, giving CVresult,
  // Ldata, freq, inner, mm, so "inner" is entry 3.
  ASSERT_EQ(ScanVexaFolder(folder), 5);
  EXPECT_EQ(std::string(FolderFileList[0].Path), folder + "\\CVresult.csv");
  EXPECT_EQ(FolderFileList[0].Kind, kFolderFileCsv);
  EXPECT_EQ(std::string(FolderFileList[3].Path), folder + "\\inner");
  EXPECT_EQ(FolderFileList[3].Kind, kFolderFileFolder);
  // A folder that does not exist counts as 0 entries and also resets the list, so the first entry
  // no longer shows the scan before.
  EXPECT_EQ(ScanVexaFolder((root_ / "none").string()), 0);
  EXPECT_EQ(FolderFileList[0].Kind, kFolderFileNone);
}

}  // namespace
}  // namespace core
