// The entry editor's images, measurements and linked dialogs: the image files of each
// MeasureType, saving and copying the in-memory images, replacing a side's measurement, and
// the buttons over a stored set.

#include "gui/database/entry_images.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/colour/tristimulus.h"
#include "core/data/records/measure_data_files.h"
#include "core/data/records/measure_data_layout.h"
#include "core/data/records/measure_record_codec.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/tolerance_record.h"
#include "core/data/state/accuracy_check_state.h"
#include "core/data/state/database_entry_state.h"
#include "core/data/state/measured_lists.h"
#include "core/data/state/measurement_exchange.h"
#include "database/measure_sets/measure_formulation_list.h"
#include "gui/database/entry_edit_session.h"
#include "gui/database/entry_editor.h"
#include "gui/database/header_dialogs.h"
#include "gui/database/tests/entry_fixture.h"
#include "gui/images/image_capture_dialog.h"
#include "gui/primarydata/accuracy_data.h"
#include "gui/tolerance/tolerance_dialog.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::database {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;
namespace fs = platform::fs;

class EntryImagesTest : public testing::StoredEntriesTest {
 protected:
  void SetUp() override {
    StoredEntriesTest::SetUp();
    core::EditedEntryNumber = 7;
    core::EditedStepIndex = 2;
    core::DBSetSelector = 0;
    std::filesystem::create_directories(Host(core::DataFolder + "\\ImageData\\WorkData\\MV"));
  }
  void TearDown() override {
    core::MeasureConditions.MeasureType = 0;
    StoredEntriesTest::TearDown();
  }
  // A small bitmap of one colour, its file's bytes.
  static std::vector<std::uint8_t> Bitmap(platform::gfx::Color colour, const std::string& path) {
    platform::gfx::Image image = platform::gfx::Image::Create(8, 6);
    image.Fill(colour);
    EXPECT_TRUE(image.Save(Host(path)));
    return Bytes(path);
  }
  static std::string Name(const std::string& path) { return path.substr(path.find_last_of('\\') + 1); }
};

TEST_F(EntryImagesTest, FilesOfEachMeasureType) {
  struct Case {
    int type;
    const char* target[4];  // database files of the entry's target, "" where the type has none
  };
  const Case cases[] = {
      {0, {"", "", "", ""}},
      {1, {"IDB00000007_TT_M.bmp", "", "", ""}},
      {2, {"IDB00000007_TT.bmp", "", "", ""}},
      {3, {"IDB00000007_TT_M.bmp", "IDB00000007_TT_S15.bmp", "IDB00000007_TT_S45.bmp", "IDB00000007_TT_S75.bmp"}},
      {4, {"IDB00000007_TT.bmp", "IDB00000007_TT_S15.bmp", "IDB00000007_TT_S45.bmp", "IDB00000007_TT_S75.bmp"}},
      {5, {"IDB00000007_TT.bmp", "IDB00000007_TT_C2.bmp", "", ""}},
      {6, {"IDB00000007_TT.bmp", "IDB00000007_TT_C2.bmp", "IDB00000007_TT_C3.bmp", ""}},
      {7, {"IDB00000007_TT.bmp", "IDB00000007_TT_C2.bmp", "", "IDB00000007_TT_LAB.lab"}},
      {8, {"IDB00000007_TT.bmp", "IDB00000007_TT_C2.bmp", "IDB00000007_TT_C3.bmp", "IDB00000007_TT_LAB.lab"}},
  };
  for (const Case& c : cases) {
    core::MeasureConditions.MeasureType = c.type;
    for (int i = 0; i < 4; ++i) {
      const std::string path = EntryImagePath(kDatabaseFileSet, kTargetSide, i);
      EXPECT_EQ(path.empty() ? "" : Name(path), c.target[i]) << "type " << c.type << " image " << i;
    }
  }
  core::MeasureConditions.MeasureType = 8;
  EXPECT_EQ(Name(EntryImagePath(kDatabaseFileSet, kTrialSide, 1)), "IDB00000007_H02T_C2.bmp");
  EXPECT_EQ(Name(EntryImagePath(kViewFileSet, kTrialSide, 2)), "IMV_TRIAL_C3.bmp");
  EXPECT_EQ(Name(EntryImagePath(kViewFileSet, kTargetSide, 0)), "IMV_TARGET.bmp");
  core::DBSetSelector = 2;
  EXPECT_NE(EntryImagePath(kDatabaseFileSet, kTargetSide, 0).find("\\DataBaseU\\"), std::string::npos);
}

// Every loaded image is saved, also after an unloaded one, and the file of an image that is
// not loaded goes, so that the files show what the side holds.
TEST_F(EntryImagesTest, SaveWritesEveryLoadedImageAndRemovesTheOthers) {
  core::MeasureConditions.MeasureType = 3;
  const std::string m = EntryImagePath(kDatabaseFileSet, kTargetSide, 0);
  const std::string s15 = EntryImagePath(kDatabaseFileSet, kTargetSide, 1);
  const std::string s45 = EntryImagePath(kDatabaseFileSet, kTargetSide, 2);
  const auto green = Bitmap(platform::gfx::RGB(0, 200, 0), s15);
  Bitmap(platform::gfx::RGB(9, 9, 9), s45);  // a file the side no longer holds
  EntryEditBuffer e;
  ASSERT_TRUE(ManageEntryImages(e, kImageLoad, kDatabaseFileSet, kTargetSide));
  EXPECT_FALSE(e.images[0][0].loaded());
  EXPECT_TRUE(e.images[0][1].loaded());
  EXPECT_FALSE(e.images[0][1].picture.IsNull());
  e.images[0][2] = EntryImage{};
  ASSERT_TRUE(fs::DeleteFile(s15));
  EXPECT_TRUE(ManageEntryImages(e, kImageSave, kDatabaseFileSet, kTargetSide));
  EXPECT_FALSE(fs::FileExists(m));
  EXPECT_EQ(Bytes(s15), green);
  EXPECT_FALSE(fs::FileExists(s45));
  EXPECT_EQ(e.image_paths[0][1], s15);
  // Delete removes them; a missing file is no error.
  EXPECT_TRUE(ManageEntryImages(e, kImageDelete, kDatabaseFileSet, kTargetSide));
  EXPECT_FALSE(fs::FileExists(s15));
  // MeasureType 0 has no images: nothing is read or written.
  core::MeasureConditions.MeasureType = 0;
  EXPECT_TRUE(ManageEntryImages(e, kImageSave, kDatabaseFileSet, kTargetSide));
  EXPECT_TRUE(e.images[0][1].loaded());
}

TEST_F(EntryImagesTest, CopyTakesTheOtherSidesDataAndImagesFromMemory) {
  core::MeasureConditions.MeasureType = 2;
  EntryEditBuffer e;
  e.coat_code = 104;  // the trial side of a slot step is the slot-form record
  e.slot_step.trialSpectra[3][7] = 0.42f;
  e.slot_step.trialLab[3][1] = -5.5f;
  e.slot_step.substrateSpectra[0][0] = 0.9f;
  e.step_images.Rows[1][3][2] = 12.5f;
  e.records.comment.stepTexture[4] = 3.25f;
  e.records.comment.stepImageValues[0] = 81;
  e.images[1][0].bytes = Bitmap(platform::gfx::RGB(200, 0, 0), core::DataFolder + "\\red.bmp");
  // A view file left by another record must not reach the target.
  const std::string target_view = EntryImagePath(kViewFileSet, kTargetSide, 0);
  Bitmap(platform::gfx::RGB(0, 0, 200), EntryImagePath(kViewFileSet, kTrialSide, 0));
  CopyEntrySide(e, kTrialSide);
  EXPECT_FLOAT_EQ(e.records.header.targetSpectra[3][7], 0.42f);
  EXPECT_FLOAT_EQ(e.records.header.targetLab[3][1], -5.5f);
  EXPECT_FLOAT_EQ(e.entry_images.Rows[1][3][2], 12.5f);
  EXPECT_FLOAT_EQ(e.records.comment.targetTexture[4], 3.25f);
  EXPECT_FLOAT_EQ(e.records.comment.targetImageValues[0], 81);
  EXPECT_FLOAT_EQ(e.records.header.substrateSpectra[0][0], 0.0f);  // the substrate is not copied
  EXPECT_EQ(e.images[0][0].bytes, e.images[1][0].bytes);
  EXPECT_EQ(Bytes(target_view), e.images[1][0].bytes);
  // And back: the trial takes the target's.
  e.records.header.targetSpectra[0][0] = 0.77f;
  CopyEntrySide(e, kTargetSide);
  EXPECT_FLOAT_EQ(e.slot_step.trialSpectra[0][0], 0.77f);
}

// The measurement window sees the side as the database edit's measurement; OK brings the
// new spectra with their L*a*b* and the images it left in the view files.
TEST_F(EntryImagesTest, MeasuringTakesTheResultOnOkAndNothingOtherwise) {
  core::MeasureConditions.MeasureType = 2;
  core::MeasureConditions.InstrumentBandCount = 31;
  for (const int side : {kTargetSide, kTrialSide}) {
    EntryEditBuffer e;
    e.records.header.targetSpectra[1][4] = 0.25f;
    e.records.step.trialSpectra[1][4] = 0.35f;
    const std::string view = EntryImagePath(kViewFileSet, side, 0);
    int seen_kind = -1, seen_part = -1;
    double seen = 0;
    const int answer = MeasureEntrySide(e, side, [&] {
      seen_kind = core::MeasurementResult.ViewerArgs[0];
      seen_part = core::MeasurementResult.ViewerArgs[2];
      seen = core::MeasurementResult.Spectra[1][4];
      for (auto& g : core::MeasurementResult.Spectra) std::fill(g.begin(), g.end(), 0.5);
      core::MeasurementResult.TextureValues[0] = 7;
      Bitmap(platform::gfx::RGB(1, 2, 3), view);
      return ui::IDOK;
    });
    EXPECT_EQ(answer, ui::IDOK);
    EXPECT_EQ(seen_kind, 5);
    EXPECT_EQ(seen_part, side);
    EXPECT_FLOAT_EQ(static_cast<float>(seen), side == kTargetSide ? 0.25f : 0.35f);
    const float(*spectra)[31] = side == kTargetSide ? e.records.header.targetSpectra : e.records.step.trialSpectra;
    const float(*lab)[3] = side == kTargetSide ? e.records.header.targetLab : e.records.step.trialLab;
    EXPECT_FLOAT_EQ(spectra[4][30], 0.5f);
    std::vector<double> half(31, 0.5);
    const core::ColourTriple expected = core::SpectrumToLab(half, 99, 99);
    EXPECT_NEAR(lab[0][0], expected[0], 1e-4);
    EXPECT_NEAR(lab[4][2], expected[2], 1e-4);
    EXPECT_EQ(lab[5][0], 0.0f);  // beyond the five geometries
    EXPECT_FLOAT_EQ((side == kTargetSide ? e.records.comment.targetTexture : e.records.comment.stepTexture)[0], 7);
    EXPECT_TRUE(e.images[static_cast<std::size_t>(side)][0].loaded());
    EXPECT_FALSE(e.images[static_cast<std::size_t>(1 - side)][0].loaded());
  }
  // Cancelled: nothing changes and the side's view files go.
  EntryEditBuffer e;
  e.records.header.targetSpectra[0][0] = 0.25f;
  e.images[0][0].bytes = {1, 2, 3};
  EXPECT_EQ(MeasureEntrySide(e, kTargetSide,
                             [] {
                               for (auto& g : core::MeasurementResult.Spectra) std::fill(g.begin(), g.end(), 0.5);
                               return ui::IDCANCEL;
                             }),
            ui::IDCANCEL);
  EXPECT_FLOAT_EQ(e.records.header.targetSpectra[0][0], 0.25f);
  EXPECT_FALSE(fs::FileExists(EntryImagePath(kViewFileSet, kTargetSide, 0)));
  // The substrate: only its spectra, from the step record.
  e.records.step.substrateSpectra[2][2] = 0.1f;
  int part = -1;
  EXPECT_EQ(MeasureEntrySide(e, kSubstrateSide,
                             [&] {
                               part = core::MeasurementResult.ViewerArgs[2];
                               core::MeasurementResult.Spectra[2][2] = 0.6;
                               return ui::IDOK;
                             }),
            ui::IDOK);
  EXPECT_EQ(part, kSubstrateSide);
  EXPECT_FLOAT_EQ(e.records.step.substrateSpectra[2][2], 0.6f);
  EXPECT_FLOAT_EQ(e.records.header.targetSpectra[0][0], 0.25f);
}

TEST_F(EntryImagesTest, AccuracyInputFromTheWorkingCopy) {
  EntryEditBuffer e;
  e.coat_code = 104;
  e.header[0] = "A-text", e.header[1] = "B-text", e.header[2] = "C-text";
  e.slot_ids.fill(-1);
  e.slot_ids[0] = 4, e.slot_class[0] = 2, e.slot_layer[0] = 1, e.slot_percent[0] = 12.5;
  e.slot_step.trialSpectra[2][3] = 0.3f;
  e.records.step.trialSpectra[2][3] = 0.9f;  // the grouped form is not this step's
  e.records.header.targetSpectra[0][0] = 0.2f;
  e.entry_images.Rows[2][3][6] = 4.5f;
  e.entry_images.BandStats[0][1][2][3] = 1.5f;
  e.step_images.Histogram[1][2][3][4] = 7;
  e.step_images.HistogramRanges[2][1][0] = 2.5f;
  FillAccuracyFromEntryEdit(e);
  const auto& in = core::AccuracyInput;
  EXPECT_EQ(in.StructureCode, 104);
  EXPECT_EQ(in.Texts[0], "B-text");  // record order
  EXPECT_EQ(in.Texts[2], "A-text");
  EXPECT_FLOAT_EQ(static_cast<float>(in.TrialSpectra[2][3]), 0.3f);
  EXPECT_FLOAT_EQ(static_cast<float>(in.StandardSpectra[0][0]), 0.2f);
  EXPECT_FLOAT_EQ(in.StandardBands[2][6], 4.5f);
  // The image statistics go whole, of the entry and of its step.
  EXPECT_FLOAT_EQ(in.StandardImageStats.Rows[2][3][6], 4.5f);
  EXPECT_FLOAT_EQ(in.StandardImageStats.BandStats[0][1][2][3], 1.5f);
  EXPECT_EQ(in.TrialImageStats.Histogram[1][2][3][4], 7);
  EXPECT_FLOAT_EQ(in.TrialImageStats.HistogramRanges[2][1][0], 2.5f);
  EXPECT_EQ(std::tuple(in.SlotIds[0], in.SlotClasses[0], in.SlotLayers[0], in.SlotAmounts[0]),
            std::tuple(std::int16_t{4}, std::uint8_t{2}, std::uint8_t{1}, 12.5));
  EXPECT_EQ(in.SlotIds[1], -1);
}

// Over the stored set: "COPY FROM TRIAL" and OK keep the trial's images as the entry's target
// images, though the view files held another record's; Return writes nothing.
TEST_F(EntryImagesTest, CopyFromTrialThenOkKeepsTheImages) {
  core::MeasureConditions.MeasureType = 5;
  core::EditedEntryNumber = 1, core::EditedStepIndex = 0;
  const auto trial0 = Bitmap(platform::gfx::RGB(220, 180, 0), EntryImagePath(kDatabaseFileSet, kTrialSide, 0));
  const auto trial1 = Bitmap(platform::gfx::RGB(0, 160, 220), EntryImagePath(kDatabaseFileSet, kTrialSide, 1));
  Bitmap(platform::gfx::RGB(255, 0, 255), EntryImagePath(kViewFileSet, kTrialSide, 0));
  testkit::OnNextModal([](testkit::Driver& d) {
    d.Click(edit_id::kCopyFromTrial);
    EXPECT_TRUE(d.Screenshot("entry_editor_images.png"));
    d.Click(ui::IDOK);
  });
  EXPECT_TRUE(EditDatabaseHit(0, 1, 0));
  core::EditedEntryNumber = 1, core::EditedStepIndex = 0;
  EXPECT_EQ(Bytes(EntryImagePath(kDatabaseFileSet, kTargetSide, 0)), trial0);
  EXPECT_EQ(Bytes(EntryImagePath(kDatabaseFileSet, kTargetSide, 1)), trial1);
  EXPECT_EQ(Bytes(EntryImagePath(kDatabaseFileSet, kTrialSide, 0)), trial0);
  EXPECT_FALSE(fs::FileExists(EntryImagePath(kViewFileSet, kTrialSide, 0)));
  EXPECT_FALSE(fs::FileExists(EntryImagePath(kViewFileSet, kTargetSide, 0)));
  const auto stored = Stored(1);
  EXPECT_EQ(std::memcmp(stored.header.targetSpectra, stored.step.trialSpectra, sizeof stored.step.trialSpectra), 0);

  testkit::OnNextModal([](testkit::Driver& d) {
    d.Click(edit_id::kCopyFromTarget);
    d.Click(ui::IDCANCEL);
  });
  const auto before = Bytes(SetFile("DBH.dat"));
  EXPECT_FALSE(EditDatabaseHit(0, 0, 0));
  EXPECT_EQ(Bytes(SetFile("DBH.dat")), before);
}

// Without database authority the measuring buttons only say so (a measurement window that
// opened would find no script and fail the test); the tolerance edits reach the entry.
TEST_F(EntryImagesTest, MeasuringNeedsAuthorityAndToleranceEditsAreStored) {
  core::SettingsBlock.AuthorityFlags[1] = 1;
  testkit::OnNextModal([](testkit::Driver& d) {
    d.Click(edit_id::kMeasureTarget);
    d.Click(edit_id::kMeasureSubstrate);
    d.Click(ui::IDCANCEL);
  });
  EXPECT_FALSE(EditDatabaseHit(0, 0, 0));
  EXPECT_EQ(prompter_->Texts(),
            std::vector<std::string>(2, "This Tessaline setting not permissibly Database Authority."));
  core::SettingsBlock.AuthorityFlags[1] = 0;

  testkit::OnNextModal([](testkit::Driver& d) {
    testkit::OnNextModal([](testkit::Driver& t) {
      t.Type(tolerance::ToleranceCellId(0, 0), "2.5");
      t.Leave(tolerance::ToleranceCellId(0, 0));
      t.Click(ui::IDOK);
    });
    d.Click(edit_id::kTolerance);
    EXPECT_EQ(testkit::PendingModalScripts(), 0u);
    d.Click(ui::IDOK);
  });
  EXPECT_TRUE(EditDatabaseHit(0, 2, 0));
  core::ToleranceRecord stored;
  core::UnpackTolerance(Stored(2).header.tolerance, stored);
  EXPECT_NE(std::find(std::begin(stored.DeltaEab), std::end(stored.DeltaEab), 2.5f), std::end(stored.DeltaEab));
  core::ToleranceRecord kept;
  core::UnpackTolerance(core::ToleranceEditBuffer, kept);
  EXPECT_EQ(std::memcmp(&kept.DeltaEab, &stored.DeltaEab, sizeof kept.DeltaEab), 0);
}

}  // namespace
}  // namespace gui::database

namespace gui::database {
namespace {

// The measure-and-formulation browser's Data Edit: the record is edited through the view
// files; "COPY FROM TRIAL" and OK write the trial as the record's target, its image too.
TEST_F(EntryImagesTest, BrowserDataEditKeepsTheRecordsImages) {
  namespace codec = core::measure_codec;
  namespace off = core::measure_data_layout;
  core::MeasureConditions.MeasureType = 2;
  const std::string file = "C:\\m\\Pairs.mdat";
  platform::text::CopyToField(file, core::SettingsBlock.MeasureDataFilePath);
  std::vector<std::uint8_t> bytes(2 * 41200, 0);
  for (int i = 0; i < 2; ++i) {
    auto rec = std::span(bytes).subspan(static_cast<std::size_t>(i) * 41200, 41200);
    codec::PutText(platform::text::Format("PAIR-%d", i + 1), rec, off::kName, 64);
    for (int g = 0; g < 5; ++g)
      for (int b = 0; b < 31; ++b) {
        const float t = 0.1f + 0.02f * static_cast<float>(b), r = 0.6f - 0.015f * static_cast<float>(b) + 0.01f * i;
        std::memcpy(rec.data() + off::kTargetSpectra + 4 * (31 * g + b), &t, 4);
        std::memcpy(rec.data() + off::kTrialSpectra + 4 * (31 * g + b), &r, 4);
      }
  }
  std::filesystem::create_directories(Host("C:\\m"));
  ASSERT_TRUE(fs::WriteFileAtomically(file, bytes));
  const std::string trial_image = core::BuildSampleImagePath(core::kImageSourceMeasureFile, 1, 1, 0, 0, 0);
  const std::string target_image = core::BuildSampleImagePath(core::kImageSourceMeasureFile, 0, 1, 0, 0, 0);
  const auto trial = Bitmap(platform::gfx::RGB(30, 200, 90), trial_image);
  ASSERT_FALSE(fs::FileExists(target_image));
  ASSERT_EQ(core::AccessMeasureDataFile(core::kMeasureDataCount, 0), 0);
  core::MatchListSelectMode = 0;
  core::ClearMarks(core::MatchFileMarks);
  core::MatchFileMarks[1] = core::kMarkSelected;

  testkit::OnNextModal([](testkit::Driver& d) {
    EXPECT_EQ(d.Text(edit_id::kHistory), "First");
    d.Click(edit_id::kCopyFromTrial);
    d.Click(ui::IDOK);
  });
  EXPECT_TRUE(::database::EditMeasureFormulationRecord(RunMeasuredRecordEditor));
  EXPECT_EQ(testkit::PendingModalScripts(), 0u);
  const auto stored = Bytes(file);
  ASSERT_EQ(stored.size(), bytes.size());
  codec::MeasureFormulationSummary r;
  codec::Unpack(std::span(stored).subspan(41200, 41200), r);
  EXPECT_EQ(r.name, "PAIR-2");
  EXPECT_EQ(std::memcmp(r.target, r.trial, sizeof r.target), 0);
  EXPECT_FLOAT_EQ(r.target[2][30], 0.6f - 0.015f * 30 + 0.01f);
  EXPECT_EQ(Bytes(target_image), trial);
  EXPECT_EQ(Bytes(trial_image), trial);
  codec::Unpack(std::span(stored).subspan(0, 41200), r);  // the other record is untouched
  EXPECT_FLOAT_EQ(r.target[0][0], 0.1f);
}

}  // namespace
}  // namespace gui::database

namespace gui::database {
namespace {

// "Header3" hands the entry's extra items to the dialog through the search area, which is
// cleared afterwards: Cancel keeps the items, OK's edits reach the entry with the editor's OK.
TEST_F(EntryImagesTest, ExtraHeaderItemsTravelThroughTheSearchAreaAndAreSaved) {
  auto& area = ::database::DBSearchCriteria.header3;
  testkit::OnNextModal([&](testkit::Driver& d) {
    testkit::OnNextModal([](testkit::Driver& h) {
      EXPECT_EQ(h.Text(kHeader3FirstEdit), "H3-1");
      h.Type(kHeader3FirstEdit, "dropped");
      h.Click(ui::IDCANCEL);
    });
    d.Click(edit_id::kHeader3);
    EXPECT_STREQ(area.item16[0], "");
    testkit::OnNextModal([](testkit::Driver& h) {
      EXPECT_EQ(h.Text(kHeader3FirstEdit), "H3-1");
      h.Type(kHeader3FirstEdit, "NEW-ITEM");
      h.Click(ui::IDOK);
    });
    d.Click(edit_id::kHeader3);
    EXPECT_STREQ(area.item16[0], "");
    d.Click(ui::IDOK);
  });
  EXPECT_TRUE(EditDatabaseHit(0, 1, 0));
  EXPECT_EQ(testkit::PendingModalScripts(), 0u);
  Stored(1);
  ::database::DBHeader3Record items;
  ::database::UnpackHeader3Record(core::DBHeader3RecordBuffer, items);
  EXPECT_STREQ(items.item16[0], "NEW-ITEM");
  Stored(0);
  ::database::UnpackHeader3Record(core::DBHeader3RecordBuffer, items);
  EXPECT_STREQ(items.item16[0], "H3-0");
}

}  // namespace
}  // namespace gui::database

namespace gui::database {
namespace {

// Each image button shows its own side's first image; a "Clear" there and OK leave the side
// without it, and the editor's OK removes the entry's file.
TEST_F(EntryImagesTest, ImageViewerShowsItsSideAndItsClearReachesTheEntry) {
  core::MeasureConditions.MeasureType = 2;
  core::EditedEntryNumber = 1, core::EditedStepIndex = 0;
  const std::string target = EntryImagePath(kDatabaseFileSet, kTargetSide, 0);
  const std::string trial = EntryImagePath(kDatabaseFileSet, kTrialSide, 0);
  Bitmap(platform::gfx::RGB(200, 40, 40), target);
  Bitmap(platform::gfx::RGB(40, 40, 200), trial);
  testkit::OnNextModal([&](testkit::Driver& d) {
    testkit::OnNextModal([](testkit::Driver& v) {
      auto& viewer = static_cast<images::CZQImage&>(v.dialog());
      EXPECT_EQ(viewer.GetWindowText(), "TRIAL IMAGE");
      ASSERT_FALSE(viewer.Picture().IsNull());
      EXPECT_EQ(viewer.Picture().GetPixel(2, 2), platform::gfx::RGB(40, 40, 200));
      v.Click(images::kClearImage);
      v.Click(ui::IDOK);
    });
    d.Click(edit_id::kTrialImage);
    EXPECT_EQ(testkit::PendingModalScripts(), 0u);
    d.Click(ui::IDOK);
  });
  EXPECT_TRUE(EditDatabaseHit(0, 1, 0));
  EXPECT_FALSE(fs::FileExists(trial));
  EXPECT_TRUE(fs::FileExists(target));
}

}  // namespace
}  // namespace gui::database
