// CZQBaseDataRefInfo over a metallic reference file: entries, scrolling, zoom, Save, Return
// and Delete.

#include "gui/primarydata/reference_info_dialog.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "core/data/records/data_paths.h"
#include "core/data/records/primary_buffers.h"
#include "core/data/records/primary_reference_file.h"
#include "core/data/state/primary_editor_state.h"
#include "gui/primarydata/tests/primary_folder_fixture.h"
#include "platform/bytes/bytes.h"
#include "platform/fs/fs.h"
#include "platform/gfx/gdi.h"
#include "platform/testkit/driver.h"

namespace gui::primarydata {
namespace {

namespace testkit = platform::testkit;
namespace ui = platform::ui;
using platform::bytes::ByteReader;
using platform::bytes::ByteWriter;

// Puts a reference file with known entries into the fixture's folder and runs the dialog on it
// from a script. PutRecord and StoredTitle open the file themselves, so they check the disk and
// not the dialog's buffer.
class ReferenceInfoTest : public testing::PrimaryFolderTest {
 protected:
  void SetUp() override {
    PrimaryFolderTest::SetUp();
    Zeros(core::DataPathTable.emrefPath, core::kPrimaryReferenceSize, 10);
    // Record 7: entry 0 titled, entry 29 with a note; record 6 titled to catch a wrong record.
    std::vector<std::uint8_t> record(core::kPrimaryReferenceSize, 0);
    ByteWriter w(record);
    // A record holds 30 titles of 256 bytes, 7680 in all, and then 30 notes of 4096 bytes. Entry
    // 29 therefore has its title at 7424 and its note at 7680 + 118784 = 126464.
    w.Text(0, 256, "Alu 7 card");
    w.Text(29 * 256, 256, "Last entry");
    w.Text(7680 + 29 * 4096, 4096, "note\r\nof 29");
    PutRecord(7, record);
    std::vector<std::uint8_t> other(core::kPrimaryReferenceSize, 0);
    ByteWriter(other).Text(0, 256, "Alu 6");
    PutRecord(6, other);
    // Kind 1 and colorant 7 are what the dialog opens on, so they have to be set before it is
    // created in Run.
    core::ReferenceArgs = {1, 7};
  }
  // A failed assertion here leaves only this helper; the calling test records the failure and
  // carries on.
  static void PutRecord(std::uint64_t n, const std::vector<std::uint8_t>& bytes) {
    platform::fs::RecordFile f;
    ASSERT_TRUE(f.Open(core::DataPathTable.emrefPath, core::kPrimaryReferenceSize,
                       platform::fs::RecordFile::Access::ReadWrite));
    ASSERT_TRUE(f.Write(n, bytes));
  }
  // Reads the title back from disk, where a title that got no further than the edit field or the
  // buffer would be missing.
  static std::string StoredTitle(std::uint64_t n, int entry) {
    platform::fs::RecordFile f;
    std::vector<std::uint8_t> bytes(core::kPrimaryReferenceSize);
    EXPECT_TRUE(
        f.Open(core::DataPathTable.emrefPath, core::kPrimaryReferenceSize, platform::fs::RecordFile::Access::Read));
    EXPECT_GT(f.Read(n, bytes), 0);
    return ByteReader(bytes).Text(static_cast<std::size_t>(entry) * 256, 256);
  }
  // The script has to close the dialog itself. Save leaves the window open, so scripts end with a
  // click on IDCANCEL.
  int Run(const std::function<void(testkit::Driver&, CZQBaseDataRefInfo&)>& script) {
    CZQBaseDataRefInfo dlg;
    return testkit::RunModal(dlg, [&](testkit::Driver& d) { script(d, dlg); });
  }
};

TEST_F(ReferenceInfoTest, ShowsTheColorantsEntriesAndScrollsToTheLastTen) {
  testkit::Prompts prompts;
  Run([&](testkit::Driver& d, CZQBaseDataRefInfo& dlg) {
    EXPECT_EQ(d.Text(ReferenceTitleEdit(0)), "Alu 7 card");
    EXPECT_EQ(d.Text(kReferenceNoteEdit), "");
    EXPECT_EQ(d.Pixel(kReferenceRowButton0 + 1, 2, 2), platform::gfx::RGB(255, 255, 0)) << "first marker";
    EXPECT_EQ(d.Pixel(kReferencePicture, 20, 20), platform::gfx::RGB(180, 180, 180)) << "no picture: grey";
    // Ten of the 30 entries are visible, so the lowest position starts at entry 20 and row 9 shows
    // entry 29.
    d.Scroll(kReferenceBar, ui::SB_BOTTOM);
    EXPECT_EQ(dlg.FirstEntry(), 20);
    EXPECT_EQ(d.Text(ReferenceTitleEdit(9)), "Last entry");
    // Every row has two buttons, so 18 is the first button of row 9; with the list at 20 this
    // selects entry 20 + 9 = 29.
    d.Click(kReferenceRowButton0 + 18);
    EXPECT_EQ(dlg.SelectedEntry(), 29);
    EXPECT_EQ(d.Text(kReferenceNoteEdit), "note\r\nof 29");
    // More clicks than there are steps left in either direction: the zoom has to stop at 19 and at
    // 0 instead of running on.
    for (int i = 0; i < 12; ++i) d.Click(kReferenceZoomIn);
    EXPECT_EQ(dlg.ZoomStep(), 19);
    for (int i = 0; i < 25; ++i) d.Click(kReferenceZoomOut);
    EXPECT_EQ(dlg.ZoomStep(), 0);
    d.Click(ui::IDCANCEL);  // nothing edited: no question
  });
  EXPECT_TRUE(prompts.Texts().empty());
}

TEST_F(ReferenceInfoTest, ReturnAsksAboutEditsAndSaveStoresTheRecordAndPicture) {
  testkit::Prompts prompts;
  const std::string jpeg = (root_ / "card.png").string();
  platform::gfx::Image picture = platform::gfx::Image::Create(40, 30);
  ASSERT_TRUE(picture.Save(jpeg));
  Run([&](testkit::Driver& d, CZQBaseDataRefInfo& dlg) {
    d.Type(ReferenceTitleEdit(1), "Second title");
    d.Leave(ReferenceTitleEdit(1));
    // Answers are queued before the click that raises the question, as the click returns only
    // after the prompt has been answered.
    prompts.Answer(platform::prompt::IDNO);
    d.Click(ui::IDCANCEL);
    EXPECT_TRUE(d.dialog().IsModalRunning()) << "No keeps the window";
    // The queued index 1 is the type the user switches to in the file prompt; the second opening
    // is expected to start from it.
    prompts.Scripted().QueueFile("C:\\card.png", 1);  // the user switches to another type
    std::filesystem::copy_file(jpeg, platform::fs::HostPath("C:\\card.png"));
    d.Click(kReferenceLoad);
    EXPECT_TRUE(dlg.PictureLoaded());
    // An empty answer stands for a cancelled file prompt.
    prompts.AnswerFile(std::nullopt);
    d.Click(kReferenceLoad);
    std::vector<platform::prompt::ScriptedPrompter::Record> files;
    for (const auto& r : prompts.Scripted().Records())
      if (r.kind == platform::prompt::ScriptedPrompter::Kind::kFile) files.push_back(r);
    // Checked before front and back are used, which need a list that is not empty.
    ASSERT_EQ(files.size(), 2u);
    EXPECT_EQ(files.front().file.filter, platform::gfx::Image::ImporterFilter()) << "the image types it reads";
    EXPECT_EQ(files.front().file.filter_index, 0) << "the first type at the first opening";
    EXPECT_EQ(files.back().file.filter_index, 1) << "then the type chosen last";
    EXPECT_TRUE(dlg.PictureLoaded()) << "a cancelled choice keeps the picture";
    // Saving clears the edited state, so the IDCANCEL after it asks nothing. That is why the
    // expected texts hold the question only once.
    d.Click(ui::IDOK);  // Save, the window stays
    EXPECT_FALSE(dlg.Edited());
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(prompts.Texts(),
            (std::vector<std::string>{"You have edit data. Are you sure quite? (Y/N)", "Data Store Completed."}));
  EXPECT_EQ(StoredTitle(7, 1), "Second title");
  // The neighbouring record keeps its title, so Save wrote record 7 and no other.
  EXPECT_EQ(StoredTitle(6, 0), "Alu 6");
  platform::gfx::Image stored;
  // The chosen file was a PNG, but the stored picture is a .bmp under the colorant's number; its
  // width of 40 shows it is the same picture.
  EXPECT_TRUE(stored.Load(platform::fs::HostPath(ReferencePicturePath(1, 7))));
  EXPECT_EQ(stored.Width(), 40);
  EXPECT_NE(ReferencePicturePath(1, 7).find("\\ImageData\\PrimaryData\\EM\\PDR0007.bmp"), std::string::npos);
}

// A picture that cannot be read or written is named with the image class's code and text; a
// save that failed leaves the edits to be saved again.
TEST_F(ReferenceInfoTest, PictureFailuresGiveTheirCodeAndText) {
  testkit::Prompts prompts;
  // Begins like a bitmap but ends after four bytes, so the file exists and yet cannot be loaded.
  Put("C:\\notes.bmp", std::vector<std::uint8_t>{'B', 'M', 0, 1});
  platform::gfx::Image picture = platform::gfx::Image::Create(20, 10);
  ASSERT_TRUE(picture.Save(platform::fs::HostPath("C:\\card.png")));
  // A folder where the picture file belongs: the save cannot write it.
  std::filesystem::create_directories(platform::fs::HostPath(ReferencePicturePath(1, 7)));
  Run([&](testkit::Driver& d, CZQBaseDataRefInfo& dlg) {
    prompts.Scripted().QueueFile("C:\\notes.bmp", 0);
    d.Click(kReferenceLoad);
    EXPECT_FALSE(dlg.PictureLoaded());
    EXPECT_FALSE(dlg.Edited());
    prompts.Scripted().QueueFile("C:\\card.png", 0);
    d.Click(kReferenceLoad);
    ASSERT_TRUE(dlg.PictureLoaded());
    // The picture cannot be written, so the edited state remains. Closing therefore asks the
    // question, and the queued IDYES lets the window go.
    d.Click(ui::IDOK);
    EXPECT_TRUE(dlg.Edited());
    prompts.Answer(platform::prompt::IDYES);
    d.Click(ui::IDCANCEL);
  });
  // The first text comes from loading notes.bmp and the second from the failed save; both carry
  // the same wording and code.
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"Load image failed:\n80004005 - Unspecified error",
                                                       "Load image failed:\n80004005 - Unspecified error",
                                                       "You have edit data. Are you sure quite? (Y/N)"}));
}

TEST_F(ReferenceInfoTest, DeleteLeavesAnEmptyRecordAndNoPicture) {
  testkit::Prompts prompts;
  // Two bytes will do, since only the existence of the file matters here.
  Put(ReferencePicturePath(1, 7), std::vector<std::uint8_t>{'B', 'M'});
  Run([&](testkit::Driver& d, CZQBaseDataRefInfo&) {
    prompts.Answer(platform::prompt::IDYES);
    d.Click(kReferenceDelete);
    // No answer is queued for this click: after a delete nothing counts as edited, and the
    // completion message stays the last text.
    d.Click(ui::IDCANCEL);
  });
  EXPECT_EQ(StoredTitle(7, 0), "");
  EXPECT_FALSE(std::filesystem::exists(platform::fs::HostPath(ReferencePicturePath(1, 7))));
  EXPECT_EQ(prompts.Texts().back(), "Data Delete Completed.");
}

TEST_F(ReferenceInfoTest, AnUnreadableRecordShowsEmptyEntries) {
  testkit::Prompts prompts;
  // Seven whole records and 100 bytes remain, so a read of record 7 comes back short.
  std::filesystem::resize_file(platform::fs::HostPath(core::DataPathTable.emrefPath),
                               7 * core::kPrimaryReferenceSize + 100);  // record 7 cut short
  // Fills the start of the shared buffer, where title 0 lies. If the dialog showed the buffer
  // after the short read without clearing it, an 'x' would appear.
  std::memset(core::PrimaryRecordBuffers.Reference, 'x', 200);          // another colorant's titles
  Run([&](testkit::Driver& d, CZQBaseDataRefInfo&) {
    EXPECT_EQ(d.Text(ReferenceTitleEdit(0)).find('x'), std::string::npos);
    d.Click(ui::IDCANCEL);
  });
}

TEST_F(ReferenceInfoTest, Screenshot) {
  testkit::Prompts prompts;
  platform::gfx::Image picture = platform::gfx::Image::Create(300, 200);
  // Red runs from 40 to 189 and green from 60 to 159, so a mirrored or shifted picture can be
  // recognised in the screenshot.
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) picture.SetPixel(x, y, platform::gfx::RGB(40 + x / 2, 60 + y / 2, 160));
  const auto host = platform::fs::HostPath(ReferencePicturePath(1, 7));
  std::filesystem::create_directories(host.parent_path());
  // Stored under the dialog's own picture path before the dialog opens, so it appears without a
  // click on Load.
  ASSERT_TRUE(picture.Save(host));
  Run([&](testkit::Driver& d, CZQBaseDataRefInfo&) {
    EXPECT_TRUE(d.Screenshot("primary_reference_info.png"));
    d.Click(ui::IDCANCEL);
  });
}

}  // namespace
}  // namespace gui::primarydata
