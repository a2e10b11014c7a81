// The reading-data-file picker and its folder tree, on a small folder hierarchy.

#include "gui/readings/data_file_dialog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/data/records/measure_record_codec.h"
#include "core/data/settings_block.h"
#include "core/data/state/data_file_picker.h"
#include "gui/common/tests/ui_test_support.h"
#include "gui/readings/folder_tree_dialog.h"
#include "platform/testkit/driver.h"
#include "platform/ui/controls.h"

namespace gui::readings {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
namespace codec = core::measure_codec;
namespace fs = std::filesystem;

// Builds a small folder hierarchy for each test, then checks the folder tree made from it and the
// picker dialog that shows it. SetUp writes the files and points core::DataFolder at them before a
// tree is built. The scripts given to RunModal pick tree items, and the outcome is read from
// shared core records: DataFolderTree for the nodes, DataFileSelection for the current file and
// PickedDataFilePath for what the closed dialog hands back. NodeLabelled turns a file name into a
// node index, so it needs a tree that has already been built.
class DataFilePickerTest : public testing::DriveRootTest {
 protected:
  void SetUp() override {
    DriveRootTest::SetUp();
    core::MeasureConditions = core::MeasureConditionsRecord{};
    core::MeasureConditions.GeometryCount = 5;
    core::MeasureConditions.MeasuredGeometryCount = 5;
    core::DataFilePickerMode = 0;
    core::SettingsBlock.IlluminantIndexSetting = -1;
    core::SettingsBlock.WavelengthRange[0] = 400;
    core::SettingsBlock.WavelengthRange[1] = 700;
    core::SettingsBlock.WavelengthRange[2] = 10;
    core::SettingsBlock.RgbWorkingSpaceSetting = 14;
    const float aspecular[5] = {15.0f, 25.0f, 45.0f, 75.0f, 110.0f};
    for (int g = 0; g < 5; ++g) {
      core::SettingsBlock.WorkingGeometry.IncidenceTheta[g] = -45.0f;
      // The mirror direction of light at -45 degrees is +45, and each aspecular angle is counted
      // back from it: 15 gives a detection angle of 30, 110 gives -65.
      core::SettingsBlock.WorkingGeometry.DetectionTheta[g] = 45.0f - aspecular[g];
    }
    core::DataFileSelection = core::DataFileSelectionRecord{};
    data_ = root_ / "data";
    core::DataFolder = data_.string();
    fs::create_directories(data_ / "Lot1" / "Deep");
    fs::create_directories(data_ / "Empty");
    // A folder whose name looks like a CSV file. It must come out as a folder, and the notes.txt
    // written into it below is listed because its path contains .csv, while the notes.txt directly
    // in data is not.
    fs::create_directories(data_ / "Old.csv");
    fs::create_directories(data_ / ".hidden");
    Records(data_ / "A.mdat", 2, 100);
    // Shorter than one record, so the tree lists it but it has no record to show.
    Records(data_ / "Short.mdat", 0, 500);
    Records(data_ / "B.MDAT", 1, 0);
    Records(data_ / "X.csv.mdat", 1, 0);
    Records(data_ / "T.csv", 3, 0);
    Records(data_ / "notes.txt", 1, 0);
    Records(data_ / "Old.csv" / "notes.txt", 1, 0);
    Records(data_ / "Lot1" / "Deep" / "C.mdat", 25, 0);
    Records(data_ / ".hidden" / "H.mdat", 1, 0);
    // The link leads back to data, so a walk that followed it would find Lot1 again inside itself
    // without end.
    fs::create_directory_symlink(data_, data_ / "Lot1" / "loop");
  }
  // n records PANEL-01.. with a tail of `extra` bytes.
  static void Records(const fs::path& path, int n, int extra) {
    // The buffer starts zeroed and the tail is not packed into, so A.mdat is two whole records
    // followed by 100 zero bytes.
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(n) * codec::set::kSize + static_cast<std::size_t>(extra));
    static codec::MeasureSetRecord r;
    for (int i = 0; i < n; ++i) {
      // The record is static and keeps its values between rounds and calls, so it is reset before
      // it is filled.
      r = codec::MeasureSetRecord{};
      r.id = "PANEL-" + std::to_string(i + 1);
      r.comment = "lot " + std::to_string(i + 1);
      for (int g = 0; g < 5; ++g)
        for (int b = 0; b < 31; ++b) r.spectra[g][b] = 0.3f;
      codec::Pack(r, std::span(bytes).subspan(static_cast<std::size_t>(i) * codec::set::kSize, codec::set::kSize));
    }
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  }
  // Searches from node 1, since node 0 is the root, and returns the first match, so of two nodes
  // with the same label the earlier one counts. A missing label gives -1, which must not be used
  // as an index.
  static int NodeLabelled(std::string_view label) {
    for (int k = 1; k < core::DataFolderTree.node_count; ++k)
      if (label == core::DataFolderTree.nodes[k].label) return k;
    return -1;
  }
  fs::path data_;
};

TEST_F(DataFilePickerTest, TreeListsFoldersAndDataFilesBreadthFirst) {
  const int count = core::BuildDataFolderNodes(core::DataFolder);
  struct Expect {
    const char* label;
    int is_file, kind;
  };
  // Extensions are case-sensitive, the tests look at the whole path, hidden folders and
  // links are not descended into.
  for (const Expect& e : {Expect{"A.mdat", 1, 1}, Expect{"Short.mdat", 1, 1}, Expect{"X.csv.mdat", 1, 1},
                          Expect{"T.csv", 1, 0}, Expect{"Old.csv", 0, 0}, Expect{"notes.txt", 1, 0},
                          Expect{"Lot1", 0, 0}, Expect{"Empty", 0, 0}, Expect{"Deep", 0, 0}, Expect{"C.mdat", 1, 1}}) {
    const int k = NodeLabelled(e.label);
    ASSERT_GT(k, 0) << e.label;
    EXPECT_EQ(core::DataFolderTree.nodes[k].is_file, e.is_file) << e.label;
    if (e.is_file) {
      EXPECT_EQ(core::DataFolderTree.nodes[k].file_kind, e.kind) << e.label;
    }
  }
  for (const char* absent : {"B.MDAT", "H.mdat", "loop"}) EXPECT_EQ(NodeLabelled(absent), -1) << absent;
  // The seven entries are A.mdat, Short.mdat, X.csv.mdat, T.csv, Old.csv, Lot1 and Empty.
  EXPECT_EQ(count, 11);  // the root, 7 entries of data, Old.csv\notes.txt and Lot1\Deep, then C.mdat
  for (int k = 1; k < count; ++k) EXPECT_LT(core::DataFolderTree.nodes[k].parent, k);
  EXPECT_EQ(core::DataFolderTree.nodes[NodeLabelled("C.mdat")].parent, NodeLabelled("Deep"));
  // A folder deeper down comes after every entry of the level above.
  EXPECT_GT(NodeLabelled("Deep"), NodeLabelled("T.csv"));

  fs::create_directories(root_ / "bare");
  // An empty folder and a missing one both give the root alone.
  EXPECT_EQ(core::BuildDataFolderNodes((root_ / "bare").string()), 1);
  EXPECT_EQ(core::BuildDataFolderNodes((root_ / "missing").string()), 1);
}

TEST_F(DataFilePickerTest, PickingAFileShowsItsRecordsAndOkReturnsIt) {
  testkit::Prompts prompts;
  CFileList2 dlg;
  // The script runs while the dialog is open and has to close it itself; RunModal then returns the
  // id of the closing button.
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(kDataFileFolderTextId), core::DataFolder);
    auto tree = d.Get<ui::TreeView>(kDataFileTreeId);
    EXPECT_EQ(tree.GetItemText(tree.GetRootItem()), core::DataFolder);
    EXPECT_EQ(d.Pixel(kDataFilePanelId, 150, 10), gfx::RGB(0, 0, 0));  // nothing selected yet
    // A folder item changes nothing.
    d.ChooseTreeItem(kDataFileTreeId, core::DataFolderTree.items[NodeLabelled("Lot1")]);
    EXPECT_EQ(core::DataFileSelection.selected, 0);
    d.ChooseTreeItem(kDataFileTreeId, core::DataFolderTree.items[NodeLabelled("A.mdat")]);
    EXPECT_EQ(core::DataFileSelection.selected, 1);
    EXPECT_EQ(core::DataFileSelection.count, 2);  // the 100 bytes behind the records are no record
    d.Paint();
    ASSERT_TRUE(d.Screenshot("reading_data_file.png"));
    // The tree stands on the dialog's grey, below its items.
    const fs::path shot = root_ / "tree.png";
    ASSERT_TRUE(d.Screenshot(shot));
    gfx::Image face;
    ASSERT_TRUE(face.Load(shot));
    // The window rectangle is in screen coordinates and the screenshot is read in the dialog's
    // client coordinates, so it is converted before pixels are looked up.
    gfx::Rect tree_area = d.Control(kDataFileTreeId).GetWindowRect();
    dlg.ScreenToClient(&tree_area);
    EXPECT_EQ(face.GetPixel(tree_area.left + 20, tree_area.bottom - 20), gfx::RGB(95, 95, 95));
    // Its items carry pictures even where the installation has no bitmaps for them: the
    // measure-data files a blue ball, the CSV file a red one.
    int blue = 0, red = 0;
    for (int y = tree_area.top; y < tree_area.bottom; ++y)
      for (int x = tree_area.left; x < tree_area.right; ++x) {
        const gfx::Color c = face.GetPixel(x, y);
        const int r = gfx::GetRValue(c), g = gfx::GetGValue(c), b = gfx::GetBValue(c);
        blue += b > 180 && r < 90 && g < 110;
        red += r > 180 && g < 90 && b < 90;
      }
    EXPECT_GT(blue, 20);
    EXPECT_GT(red, 20);
    // Row 1 holds a record: its colour cell is lit; row 3 is empty and its cell black.
    const gfx::Rect panel = d.Control(kDataFilePanelId).GetClientRect();
    // The panel shows 20 rows, and the middle of row n lies at (n - 0.5) row heights: 0.5 for row
    // 1, 2.5 for row 3, the first row past the two records.
    const double row = panel.Height() / 20.0;
    EXPECT_NE(d.Pixel(kDataFilePanelId, 40, static_cast<int>(row * 0.5)), gfx::RGB(0, 0, 0));
    EXPECT_EQ(d.Pixel(kDataFilePanelId, 40, static_cast<int>(row * 2.5)), gfx::RGB(0, 0, 0));
    d.Click(ui::IDOK);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(std::string(core::PickedDataFilePath), core::DataFileSelection.path);
  EXPECT_NE(std::string(core::PickedDataFilePath).find("A.mdat"), std::string::npos);
  EXPECT_EQ(prompts.Count(), 0u);
}

TEST_F(DataFilePickerTest, NoPathWithoutRecordsOrOnReturn) {
  struct Case {
    const char* pick;  // nullptr: nothing picked
    int close;
  };
  // Four ways to end without a path: nothing picked, a file too short for a record, a CSV file
  // although it holds the bytes of three records, and a good file left by Cancel.
  for (const Case& c :
       {Case{nullptr, ui::IDOK}, Case{"Short.mdat", ui::IDOK}, Case{"T.csv", ui::IDOK}, Case{"A.mdat", ui::IDCANCEL}}) {
    // With old text in the field, an empty path afterwards shows that the dialog clears it and
    // does not merely leave it alone.
    std::strcpy(core::PickedDataFilePath, "stale");
    core::DataFileSelection = core::DataFileSelectionRecord{};
    testkit::Prompts prompts;
    CFileList2 dlg;
    const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
      if (c.pick) d.ChooseTreeItem(kDataFileTreeId, core::DataFolderTree.items[NodeLabelled(c.pick)]);
      d.Click(c.close);
    });
    EXPECT_EQ(result, c.close);
    EXPECT_EQ(core::PickedDataFilePath[0], '\0') << (c.pick ? c.pick : "none");
    EXPECT_EQ(prompts.Count(), 0u);
  }
}

TEST_F(DataFilePickerTest, ScrollingFolderRefAndListKind) {
  core::DataFilePickerMode = 12;
  fs::create_directories(root_ / "other");
  testkit::Prompts prompts;
  // The answer is queued before the dialog runs, ready for the folder prompt that the reference
  // button opens.
  prompts.AnswerFolder((root_ / "other").string());
  CFileList2 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    EXPECT_EQ(d.Text(kDataFileFolderTextId), "BYK Mac");
    d.ChooseTreeItem(kDataFileTreeId, core::DataFolderTree.items[NodeLabelled("C.mdat")]);
    EXPECT_EQ(core::DataFileSelection.count, 25);
    // The bar starts at 0 and stops at 5. Line down gives 1; page down adds 20, so the top is 21
    // while the bar sticks at 5; line up from 5 gives 4. After SB_BOTTOM the bar is at 5 again, so
    // line down gives 6. The thumb step takes its target, 3, from pos, and page up from 0 stays at
    // 0.
    struct Step {
      int code, pos, top;
    };
    // The first record may pass the last one (up to 19,999); the bar keeps its own range
    // (25 records, 20 a page: 0..5), and each step starts from the bar's position.
    for (const Step& s : {Step{ui::SB_LINEDOWN, 0, 1}, Step{ui::SB_PAGEDOWN, 0, 21}, Step{ui::SB_LINEUP, 0, 4},
                          Step{ui::SB_BOTTOM, 0, kDataFileLastTop}, Step{ui::SB_LINEDOWN, 0, 6},
                          Step{ui::SB_THUMBTRACK, 3, 3}, Step{ui::SB_TOP, 0, 0}, Step{ui::SB_PAGEUP, 0, 0}}) {
      d.Scroll(kDataFileScrollId, s.code, s.pos);
      EXPECT_EQ(core::DataFileSelection.top, s.top) << s.code;
    }
    // The lamps follow the list kind; pressing the lit one changes nothing.
    EXPECT_EQ(d.Pixel(kDataFileCsvLampId, 2, 5), gfx::RGB(255, 255, 0));
    d.Click(kDataFileCsvId);
    EXPECT_EQ(core::DataFileListKind, 0);
    d.Click(kDataFileTmpId);
    EXPECT_EQ(core::DataFileListKind, 1);
    EXPECT_EQ(d.Pixel(kDataFileTmpLampId, 2, 5), gfx::RGB(255, 255, 0));
    EXPECT_EQ(d.Pixel(kDataFileCsvLampId, 2, 5), gfx::RGB(0, 0, 0));
    // Another folder rebuilds the tree; the selection stays.
    d.Click(kDataFileFolderRefId);
    EXPECT_EQ(d.Text(kDataFileFolderTextId), (root_ / "other").string());
    EXPECT_EQ(core::DataFolderTree.node_count, 1);
    EXPECT_EQ(d.Get<ui::TreeView>(kDataFileTreeId).GetCount(), 1u);
    d.Click(ui::IDOK);
  });
  EXPECT_NE(std::string(core::PickedDataFilePath).find("C.mdat"), std::string::npos);
}

TEST_F(DataFilePickerTest, AFileThatVanishesIsReported) {
  testkit::Prompts prompts;
  CFileList2 dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    // Removed after the dialog has built its tree, so the node is still there to pick and the file
    // is found missing when it is read.
    fs::remove(data_ / "A.mdat");
    d.ChooseTreeItem(kDataFileTreeId, core::DataFolderTree.items[NodeLabelled("A.mdat")]);
    EXPECT_EQ(core::DataFileSelection.count, 0);
    EXPECT_EQ(core::DataFileSelection.selected, 0);
    d.Click(ui::IDOK);
  });
  // Exactly one message: the failed pick reports, and OK with nothing selected adds no second one.
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"MD_File stat fialer."});
  EXPECT_EQ(core::PickedDataFilePath[0], '\0');
}

}  // namespace
}  // namespace gui::readings
