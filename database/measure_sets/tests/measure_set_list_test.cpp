// The measured-data list's commands on a set of records in a private drive root: paging,
// selection and search, Save, Load, Data Edit and Delete with their images.

#include "database/measure_sets/measure_set_list.h"

#include <array>
#include <cmath>
#include <random>
#include <vector>

#include "core/colour/tristimulus.h"
#include "core/data/records/image_stores.h"
#include "core/data/state/vendor_readings.h"
#include "database/measure_sets/tests/measured_fixture.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "platform/prompt/prompt.h"

namespace database::testing {
namespace {

using platform::prompt::IDCANCEL;
using platform::prompt::IDNO;
using platform::prompt::IDOK;
using platform::prompt::IDYES;

// A list page has ten rows, and the first unused position must be on it. Counts 11 to 19 give top
// 10, but at 20 that position would fall off a page starting at 10, so the top becomes 15 and
// position 20 sits in row 5. An empty list stays at 0 although 0 is also a multiple of ten.
TEST(MeasureListPaging, LastPageShowsTheFreePosition) {
  struct Case {
    int count, top;
  } cases[] = {{0, 0}, {1, 0}, {9, 0}, {10, 5}, {11, 10}, {19, 10}, {20, 15}, {21, 20}, {20000, 19995}};
  for (const Case& c : cases) EXPECT_EQ(LastPageTop(c.count), c.top) << c.count;
}

TEST_F(MeasuredSetTest, OpeningElevenRecordsInWModeStartsAtRecordTen) {
  MakeSet(11);
  core::SettingsBlock.DialogOptionBytes[2] = 1;
  ASSERT_TRUE(OpenMeasureSetList());
  EXPECT_EQ(core::MeasureDataSetRecordCount, 11);
  EXPECT_EQ(core::MeasureListTop, 10);
  EXPECT_EQ(core::MeasureSetMarks[11], core::kMarkSelected);  // the free position, pre-marked
  // With the first row at 10, row 0 holds the last record and row 1 the free position. Row 2 lies
  // beyond both, which the item value 1 stands for.
  EXPECT_EQ(core::MeasureListItems[2], 1);
  EXPECT_EQ(core::MeasureListItems[0], 0);

  // R-Mode keeps the first row of the previous opening.
  core::MeasureListScrollMode = 0;
  // The value 3 is no page start that LastPageTop gives, so finding it again after the open shows
  // that the row was kept and not recomputed.
  core::MeasureListTop = 3;
  ASSERT_TRUE(OpenMeasureSetList());
  EXPECT_EQ(core::MeasureListTop, 3);

  // A path with no file behind it must make the open fail rather than yield an empty list.
  platform::text::CopyToField("C:\\m\\Missing.mdat", core::SettingsBlock.MeasureDataSetPath);
  EXPECT_FALSE(OpenMeasureSetList());
}

TEST_F(MeasuredSetTest, RowClicksInSingleAndMultipleSelection) {
  MakeSet(10);
  ASSERT_TRUE(OpenMeasureSetList());
  // With the first row at 0, row numbers in the clicks below equal record indices in the mark
  // table.
  core::MeasureListTop = 0;
  core::MeasureSetMarks[5] = core::kMarkHit;
  ToggleMeasureRow(3, false);  // single mode: one mark, hits and the pre-mark dropped
  // The table has 20010 entries, so 20009 zeros leave room for one mark, and the next check places
  // it at record 3. Both the hit at 5 and the pre-mark at 10 must therefore be gone.
  EXPECT_EQ(std::count(core::MeasureSetMarks, core::MeasureSetMarks + 20010, 0), 20009);
  EXPECT_EQ(core::MeasureSetMarks[3], core::kMarkSelected);

  ToggleMeasureSelectMode();
  // This plain click sets the anchor that the Shift clicks below measure their range from.
  ToggleMeasureRow(2, false);
  ToggleMeasureRow(7, true);  // Shift: records between the anchor and 7 take the same mark
  for (int i = 2; i <= 7; ++i) EXPECT_EQ(core::MeasureSetMarks[i], core::kMarkSelected) << i;
  ToggleMeasureRow(4, true);  // unselecting differs from the anchor's mark: only record 4 changes
  EXPECT_EQ(core::MeasureSetMarks[4], core::kMarkNone);
  EXPECT_EQ(core::MeasureSetMarks[5], core::kMarkSelected);
  EXPECT_EQ(core::MeasureSetMarks[3], core::kMarkSelected);

  // Rows past the mark table are not addressed.
  core::MeasureListTop = 19999;
  // Row 5 from top 19999 is index 20004. It is still inside the 20010-entry array, so the check
  // below may read it, yet the click must leave it unmarked.
  ToggleMeasureRow(5, false);
  EXPECT_EQ(core::MeasureSetMarks[20004], 0);
}

TEST_F(MeasuredSetTest, SearchMarksHitsAndKeepsSelections) {
  MakeSet(12);
  ASSERT_TRUE(OpenMeasureSetList());
  // Opening the list pre-marks the free position, here 12. Clearing first leaves just the three
  // marks set below, so the results come from the search alone.
  core::ClearMarks(core::MeasureSetMarks);
  core::MeasureSetMarks[0] = core::kMarkSelected;   // S01, no hit
  core::MeasureSetMarks[10] = core::kMarkSelected;  // S11, a hit
  core::MeasureSetMarks[3] = core::kMarkHit;        // an older hit that no longer matches
  core::MeasureListTop = 0;
  // The comma separates alternative patterns and the question mark stands for one character.
  // Identifiers are one higher than indices, so the hits are at 4, 9, 10 and 11.
  EXPECT_EQ(SearchMeasureSet("S1?,S05"), 4);  // S05, S10, S11, S12
  EXPECT_EQ(core::MeasureSetMarks[0], core::kMarkSelected);
  EXPECT_EQ(core::MeasureSetMarks[3], core::kMarkNone);
  EXPECT_EQ(core::MeasureSetMarks[4], core::kMarkHit);
  // A hit on a selected record gives the combined mark, so the selection is still known once the
  // hit is taken away again.
  EXPECT_EQ(core::MeasureSetMarks[10], core::kMarkSelectedHit);
  EXPECT_EQ(core::MeasureListTop, 4);
  EXPECT_EQ(Shown().back(), "4 Data Hit!!");

  // Hit navigation from the first row.
  MeasureListNextHit();
  // The step starts from the first row shown, not from a stored hit: the next hit after 4 is 9,
  // and going back from 9 finds 4.
  EXPECT_EQ(core::MeasureListTop, 9);
  MeasureListPreviousHit();
  EXPECT_EQ(core::MeasureListTop, 4);
  MeasureListPreviousHit();
  // No hit lies before row 4, so the list goes to its start instead of staying where it is.
  EXPECT_EQ(core::MeasureListTop, 0);

  // No hit: the message with 0, older hits removed, the first row stays.
  core::MeasureListTop = 2;
  EXPECT_EQ(SearchMeasureSet("none"), 0);
  EXPECT_EQ(Shown().back(), "0 Data Hit!!");
  EXPECT_EQ(core::MeasureSetMarks[4], core::kMarkNone);
  // Only the hit half of the combined mark is dropped; the selection made before the first search
  // survives both searches.
  EXPECT_EQ(core::MeasureSetMarks[10], core::kMarkSelected);
  EXPECT_EQ(core::MeasureListTop, 2);
  // An empty key-word returns -1, which keeps it apart from a valid search that finds nothing and
  // returns 0.
  EXPECT_EQ(SearchMeasureSet(""), -1);
  EXPECT_EQ(Shown().back(), "Not setted Key-word.");
}

// Saving and editing run in two steps with the identifier dialog between them. The propose step
// picks the position and fills the shared dialog record, the dialog may change it, and the store
// step writes it. Save and Edit replay that sequence without a window and keep what the dialog saw
// for the checks.
class MeasureSaveTest : public MeasuredSetTest {
 protected:
  // Fills the measurement with values that differ by geometry, band and texture index, so a stored
  // value read from the wrong place shows up. The colour is deliberately not set here: a saved
  // record has to compute it from the spectra.
  void Measure() {
    auto& m = core::MeasurementResult;
    for (int g = 0; g < 6; ++g)
      for (int b = 0; b < 31; ++b) m.Spectra[g][b] = 0.3 + 0.002 * b + 0.01 * g;
    for (int k = 0; k < 10; ++k) m.TextureValues[static_cast<std::size_t>(k)] = 1.5f + static_cast<float>(k);
    m.SurfaceValues[0] = 88.5f;
    core::MeasurementAreas.Gloss.gloss[1] = 61.25f;
    core::MeasurementAreas.Gloss.distribution60[49][199] = 3.5f;
    core::CurrentInstrumentModel = 12;
    // The width of 40 pixels identifies this picture later, because the tests recognise an image
    // by its width under its new name.
    const std::string picture = "C:\\capture\\colour.bmp";
    Picture(picture, 40);
    platform::text::CopyToField(picture, std::span<char>(core::MeasurementImagePath(1), 128));
  }
  // Counts the dialogs run, so a test can prove that a save was refused in the propose step,
  // before the user was asked anything.
  int dialogs_ = 0;
  int mode_seen_ = -1;
  std::string id_seen_, comment_seen_;
  // The identifier dialog as the window runs it between the two steps: it sees the proposal,
  // may type a new identifier, and answers.
  int Dialog(int answer, const char* new_id) {
    ++dialogs_;
    mode_seen_ = core::IdDialogMode;
    codec::MeasureSetSummary s;
    // The proposal is read before a new identifier is written over it, otherwise id_seen_ would
    // hold the typed text.
    codec::Unpack(core::IdDialogRecord, s);
    id_seen_ = s.id;
    comment_seen_ = s.comment;
    // The text goes into the dialog record even when the answer is Cancel, as in a real window.
    // The store step must therefore not run after a cancel.
    if (new_id) codec::PutText(new_id, core::IdDialogRecord, codec::set::kId, codec::set::kIdWidth);
    return answer;
  }
  bool Save(int answer, const char* new_id = nullptr) {
    const int position = ProposeMeasureSetSave();
    // The order of the conditions matters: a negative position means the propose step refused, so
    // no dialog runs, and the record is stored only after OK.
    return position >= 0 && Dialog(answer, new_id) == IDOK && StoreMeasureSetRecord(position);
  }
  bool Edit(int answer, const char* new_id = nullptr) {
    const int position = ProposeMeasureSetEdit();
    return position >= 0 && Dialog(answer, new_id) == IDOK && StoreMeasureSetEdit(position);
  }
};

TEST_F(MeasureSaveTest, SaveIntoThePreMarkedSlotAppendsWithItsImage) {
  MakeSet(11);
  ASSERT_TRUE(OpenMeasureSetList());
  Measure();
  Picture(ImagePath(11, 0), 9);  // a stale base image at the free position
  const std::uint64_t before = SizeOf(kSet);
  // The dialog record outlives a single dialog, and an append takes its comment from there.
  // Without this text the comment check below would prove nothing.
  codec::PutText("LAST COMMENT", core::IdDialogRecord, codec::set::kComment, codec::set::kCommentWidth);

  ASSERT_TRUE(Save(IDOK, "NEW ONE"));
  EXPECT_EQ(mode_seen_, core::kIdAppend);
  EXPECT_EQ(id_seen_, "WORK-A");             // the current work's name is proposed
  EXPECT_EQ(comment_seen_, "LAST COMMENT");  // with the comment the dialog last held
  // The file grows by exactly one main record of 19404 bytes.
  EXPECT_EQ(SizeOf(kSet), before + 19404);
  EXPECT_EQ(core::MeasureDataSetRecordCount, 12);
  EXPECT_EQ(core::MeasureListLoaded, 11);
  EXPECT_EQ(PictureWidth(ImagePath(11, 1)), 40);  // MeasureType 1: entry 1 -> "_M"
  // The measurement brings only the "_M" picture, so the old base image has to be deleted or it
  // would appear to belong to the new record.
  EXPECT_FALSE(platform::fs::FileExists(ImagePath(11, 0)));
  EXPECT_EQ(core::MeasureSetMarks[11], core::kMarkNone);
  // The pre-mark moves from the filled position to the next free one, so a second save would
  // append again rather than overwrite the record just stored.
  EXPECT_EQ(core::MeasureSetMarks[12], core::kMarkSelected);
  EXPECT_EQ(core::MeasureListTop, 10);

  const codec::MeasureSetRecord r = Stored(11);
  EXPECT_EQ(r.id, "NEW ONE");
  EXPECT_EQ(r.instrument, 12);
  // Geometry 5, band 30 of Measure's pattern: 0.3 + 0.002 * 30 + 0.01 * 5 = 0.41.
  EXPECT_FLOAT_EQ(r.spectra[5][30], 0.3f + 0.06f + 0.05f);
  EXPECT_FLOAT_EQ(r.texture[core::kTextureSi15], 2.5f);
  EXPECT_FLOAT_EQ(r.image_values[0], 88.5f);
  // The colour is the measurement's own, computed from its spectra, not zeros.
  double s[31];
  for (int b = 0; b < 31; ++b) s[b] = core::MeasurementResult.Spectra[0][static_cast<std::size_t>(b)];
  EXPECT_NEAR(r.lab[0][0], core::SpectrumToLab(s)[0], 1e-3);
  // Companion 3 carries the gloss block.
  codec::GlossRecord g{};
  const auto companion = Bytes(core::CompanionPath(kSet, "mdat3"));
  // A companion record belongs to the main record with the same index. The gloss file must
  // therefore reach 12 records, with the new one at index 11, even though only this save carried
  // gloss data.
  ASSERT_EQ(companion.size(), 12u * codec::gloss::kSize);
  codec::Unpack(std::span(companion).subspan(11 * codec::gloss::kSize), g);
  EXPECT_FLOAT_EQ(g.distribution60[49][199], 3.5f);
  EXPECT_FLOAT_EQ(g.gloss[1], 61.25f);
}

TEST_F(MeasureSaveTest, SaveOverAMarkedRecordProposesItsTextsAndCancelStoresNothing) {
  MakeSet(5);
  ASSERT_TRUE(OpenMeasureSetList());
  Measure();
  core::ClearMarks(core::MeasureSetMarks);
  // This mark comes first in the table, so a save that accepted any mark would overwrite record 1
  // instead of 3. Load and Delete do accept it.
  core::MeasureSetMarks[1] = core::kMarkSelectedHit;  // not taken by Save
  core::MeasureSetMarks[3] = core::kMarkSelected;
  const auto before = Bytes(kSet);
  EXPECT_FALSE(Save(IDCANCEL));
  EXPECT_EQ(mode_seen_, core::kIdOverwrite);
  EXPECT_EQ(id_seen_, "S04");
  EXPECT_EQ(comment_seen_, "comment 4");
  EXPECT_EQ(Bytes(kSet), before);

  ASSERT_TRUE(Save(IDOK));
  EXPECT_EQ(core::MeasureDataSetRecordCount, 5);
  // An overwrite replaces the record in place; a changed size would mean that it had been
  // appended.
  EXPECT_EQ(SizeOf(kSet), before.size());
  EXPECT_EQ(Stored(3).id, "S04");
  EXPECT_FLOAT_EQ(Stored(3).spectra[0][0], 0.3f);

  // Select mode and a list without a position refuse.
  core::MeasureListSelectMode = 1;
  // Both refusals come from the propose step, each with its own message: select mode is tested
  // with a valid mark still set, the missing mark with select mode off.
  EXPECT_FALSE(Save(IDOK));
  EXPECT_EQ(Shown().back(), "Turn Off Select Mode and try again!");
  core::MeasureListSelectMode = 0;
  core::ClearMarks(core::MeasureSetMarks);
  EXPECT_FALSE(Save(IDOK));
  EXPECT_EQ(Shown().back(), "Please choose a correct position to save data!");
}

TEST_F(MeasureSaveTest, ASavedMeasurementCarriesItsOwnColourNotTheLastLoadedRecords) {
  MakeSet(2);
  codec::MeasureSetRecord loaded = Record(0);
  // These figures match no spectrum used here, so they are easy to recognise if they leak into the
  // record saved later.
  loaded.lab[0][0] = 11.0f, loaded.lab[0][1] = 22.0f, loaded.lab[0][2] = 33.0f;
  auto bytes = Bytes(kSet);
  codec::Pack(loaded, std::span(bytes).subspan(0, codec::set::kSize));
  Put(kSet, bytes);
  ASSERT_TRUE(OpenMeasureSetList());
  core::ClearMarks(core::MeasureSetMarks);
  core::MeasureSetMarks[0] = core::kMarkSelected;
  ASSERT_TRUE(LoadMeasureSetRecord());  // the loaded record's L*a*b* stays in the measurement's area

  Measure();  // then another sample is measured and saved
  core::ClearMarks(core::MeasureSetMarks);
  // The set has two records, so index 2 is the free position and the save appends.
  core::MeasureSetMarks[2] = core::kMarkSelected;
  ASSERT_TRUE(Save(IDOK));
  double s[31];
  for (int b = 0; b < 31; ++b) s[b] = core::MeasurementResult.Spectra[0][static_cast<std::size_t>(b)];
  const core::ColourTriple own = core::SpectrumToLab(s);
  // The expected colour is computed from geometry 0 of the new measurement. A stale area would
  // give 11 and 33 for the two components checked.
  EXPECT_NEAR(Stored(2).lab[0][0], own[0], 1e-3);
  EXPECT_NEAR(Stored(2).lab[0][2], own[2], 1e-3);
}

// A record's gloss block, loaded from the list, does not travel with the next sample measured.
TEST_F(MeasureSaveTest, ANewSampleSavedAfterALoadCarriesNoneOfTheLoadedGloss) {
  MakeSet(2);
  ASSERT_TRUE(OpenMeasureSetList());
  core::ClearMarks(core::MeasureSetMarks);
  core::MeasureSetMarks[2] = core::kMarkSelected;
  Measure();
  ASSERT_TRUE(Save(IDOK));  // record 2 with its gloss
  core::ClearMarks(core::MeasureSetMarks);
  core::MeasureSetMarks[2] = core::kMarkSelected;
  ASSERT_TRUE(LoadMeasureSetRecord());
  // The test only means something if the load really brought the gloss value back, so this is
  // asserted before the new sample begins.
  ASSERT_FLOAT_EQ(core::MeasurementAreas.Gloss.gloss[1], 61.25f);

  core::ClearMeasurementResult();  // a new sample is measured, without a gloss reading
  for (int g = 0; g < 6; ++g)
    for (int b = 0; b < 31; ++b) core::MeasurementResult.Spectra[g][b] = 0.5;
  core::ClearMarks(core::MeasureSetMarks);
  core::MeasureSetMarks[3] = core::kMarkSelected;
  ASSERT_TRUE(Save(IDOK));
  codec::GlossRecord g{};
  const auto companion = Bytes(core::CompanionPath(kSet, "mdat3"));
  // Two original records and two saves make four gloss records. The last one exists but must be
  // empty, which keeps the companion in step with the main file.
  ASSERT_EQ(companion.size(), 4u * codec::gloss::kSize);
  codec::Unpack(std::span(companion).subspan(3 * codec::gloss::kSize), g);
  EXPECT_EQ(g.gloss[1], 0.0f);
  EXPECT_EQ(g.distribution60[49][199], 0.0f);
}

// The free position of a set with 20000 records would be index 20000, past the last one a record
// may take. The refusal has to come before the dialog, and the file must keep its size.
TEST_F(MeasureSaveTest, AFullSetTakesNoFurtherRecord) {
  Zeros(kSet, 19404, 20000);
  ASSERT_TRUE(OpenMeasureSetList());
  EXPECT_EQ(core::MeasureDataSetRecordCount, 20000);
  Measure();
  EXPECT_FALSE(Save(IDOK));
  EXPECT_EQ(dialogs_, 0);
  EXPECT_EQ(SizeOf(kSet), 20000u * 19404u);
  EXPECT_EQ(Shown().back(), "Please choose a correct position to save data!");
}

TEST_F(MeasuredSetTest, LoadHandsTheFirstMarkedRecordToTheMeasurement) {
  MakeSet(4);
  ASSERT_TRUE(OpenMeasureSetList());
  core::ClearMarks(core::MeasureSetMarks);
  core::MeasureSetMarks[2] = core::kMarkHit;     // any mark counts for Load
  core::MeasurementAreas.Gloss.gloss[0] = 5.0f;  // the companions are missing: zeros after Load
  // This value is unlike the record's own, so the check of slot 0 below fails if the load fills
  // only the result and not the slot.
  core::SlotTextureValues[0].fill(99.0f);        // an earlier reading's figures
  ASSERT_TRUE(LoadMeasureSetRecord());
  EXPECT_EQ(core::MeasureListLoaded, 2);
  const codec::MeasureSetRecord r = Record(2);
  EXPECT_FLOAT_EQ(static_cast<float>(core::MeasurementResult.Spectra[4][7]), r.spectra[4][7]);
  // The spectra go to two places, the result and slot 0 of the buffer, and the slot is also
  // flagged as filled.
  EXPECT_FLOAT_EQ(static_cast<float>(core::MeasurementBuffer.Slots[0][4][7]), r.spectra[4][7]);
  EXPECT_EQ(core::MeasurementBuffer.SlotFilled[0].load(), 1);
  EXPECT_FLOAT_EQ(core::MeasurementResult.TextureValues[core::kTextureSa45], r.texture[core::kTextureSa45]);
  // Slot 0 carries the record's figures, so averaging the slot keeps them.
  EXPECT_FLOAT_EQ(core::SlotTextureValues[0][core::kTextureSa45], r.texture[core::kTextureSa45]);
  EXPECT_STREQ(core::MeasurementResult.FurtherTexts[0], "S03");
  // The surface row takes geometry 0 of the record and the goniometric rows take the further ones,
  // here geometry 1.
  EXPECT_FLOAT_EQ(core::MeasurementAreas.SurfaceRow[30], r.spectra[0][30]);
  EXPECT_FLOAT_EQ(core::MeasurementAreas.GonioRows[1][1][0], r.spectra[1][0]);
  EXPECT_EQ(core::MeasurementAreas.Gloss.gloss[0], 0.0f);

  // Kind 8 needs a mark but reads nothing.
  core::MeasureListLoaded = -1;
  core::MeasurementResult.ViewerArgs[0] = 8;
  EXPECT_TRUE(LoadMeasureSetRecord());
  EXPECT_EQ(core::MeasureListLoaded, -1);
  core::ClearMarks(core::MeasureSetMarks);
  EXPECT_FALSE(LoadMeasureSetRecord());
  EXPECT_EQ(Shown().back(), "Data not exist! please choose right data");
}

TEST_F(MeasuredSetTest, LoadFillsTheSpectra2ViewsFromTheLoadedRecord) {
  MakeSet(2);
  // Record 0 carries a profiler reflection map, record 1 guide FL spectra.
  std::vector<std::uint8_t> topography(2 * codec::topography::kSize, 0), gonio(2 * codec::gonio::kSize, 0);
  const float map_value = 42.5f, fl_value = 9.25f, kept = 3.0f;
  std::memcpy(&topography[codec::topography::MapAt(codec::topography::kReflection, 3, 5)], &map_value, 4);
  // Adding one record size skips record 0. Inside record 1 the value is row 2, column 7 of rows 43
  // floats wide, or 4 * (2 * 43 + 7) = 372 bytes into the block.
  std::memcpy(&gonio[codec::gonio::kSize + codec::gonio::kFlSpectra + 4 * (2 * 43 + 7)], &fl_value, 4);
  Put(core::CompanionPath(kSet, "mdat4"), topography);
  Put(core::CompanionPath(kSet, "mdat5"), gonio);
  ASSERT_TRUE(OpenMeasureSetList());
  // The buffers are plain bytes, so the float is copied out with memcpy instead of being read
  // through a cast pointer.
  auto at = [](const std::uint8_t* bytes, std::size_t offset) {
    float v;
    std::memcpy(&v, bytes + offset, 4);
    return v;
  };
  // What an earlier reading left: a map pixel, an FL value, and the guide's own values after them.
  std::memcpy(core::DaBBuffer + 4, &kept, 4);
  std::memcpy(core::DatSideBuffer + 5288, &kept, 4);
  // The FL block starts at 5288 and this value lies 2064 bytes further on, which is twelve rows of
  // 43 floats. A load that cleared or copied too much would destroy it.
  std::memcpy(core::DatSideBuffer + 7352, &kept, 4);

  core::ClearMarks(core::MeasureSetMarks);
  core::MeasureSetMarks[0] = core::kMarkSelected;
  ASSERT_TRUE(LoadMeasureSetRecord());
  EXPECT_EQ(at(core::DaBBuffer, 4 * (3 * 512 + 5)), map_value);
  // The whole map is replaced, zeros included, so the pixel left by the earlier reading does not
  // show through.
  EXPECT_EQ(at(core::DaBBuffer, 4), 0.0f);
  EXPECT_EQ(at(core::DatSideBuffer, 5288), 0.0f);

  core::ClearMarks(core::MeasureSetMarks);
  core::MeasureSetMarks[1] = core::kMarkSelected;
  ASSERT_TRUE(LoadMeasureSetRecord());
  EXPECT_EQ(at(core::DatSideBuffer, 5288 + 4 * (2 * 43 + 7)), fl_value);
  // Record 1 has an empty map, and loading it must remove the pixel that record 0 put there a
  // moment ago.
  EXPECT_EQ(at(core::DaBBuffer, 4 * (3 * 512 + 5)), 0.0f);
  EXPECT_EQ(at(core::DatSideBuffer, 7352), kept);
}

TEST_F(MeasureSaveTest, DataEditRewritesTheRecordOrNothing) {
  MakeSet(3);
  ASSERT_TRUE(OpenMeasureSetList());
  core::ClearMarks(core::MeasureSetMarks);
  core::MeasureSetMarks[1] = core::kMarkSelected;
  const auto before = Bytes(kSet);
  // The new identifier is already in the dialog record when the cancel arrives, yet the file must
  // stay the same byte for byte.
  EXPECT_FALSE(Edit(IDCANCEL, "CHANGED"));
  EXPECT_EQ(Bytes(kSet), before);
  EXPECT_EQ(mode_seen_, core::kIdEdit);
  ASSERT_TRUE(Edit(IDOK, "CHANGED"));
  EXPECT_EQ(Stored(1).id, "CHANGED");
  // Only the texts are edited; the measured values of the same record are written back as they
  // were.
  EXPECT_FLOAT_EQ(Stored(1).spectra[2][2], Record(1).spectra[2][2]);
  EXPECT_EQ(Stored(2).id, "S03");
}

TEST_F(MeasuredSetTest, DeletingTwoOfEightRenumbersRecordsAndImages) {
  MakeSet(8);
  // Companion 3 of each record carries its number, so its records must move with the main ones.
  std::vector<std::uint8_t> gloss(8 * codec::gloss::kSize, 0);
  for (int i = 0; i < 8; ++i)
    gloss[static_cast<std::size_t>(i) * codec::gloss::kSize] = static_cast<std::uint8_t>(i + 1);
  Put(core::CompanionPath(kSet, "mdat3"), gloss);
  // An image of a second view, with a width no other picture has, shows that every view of a
  // record moves and not just "_M".
  Picture(ImagePath(7, 2), 77);  // "_S15" of the last record
  ASSERT_TRUE(OpenMeasureSetList());
  ToggleMeasureSelectMode();
  core::MeasureSetMarks[1] = core::kMarkSelected;     // number 2
  core::MeasureSetMarks[4] = core::kMarkSelectedHit;  // number 5

  prompter_->QueueAnswer(IDNO);
  EXPECT_EQ(DeleteSelectedMeasureRecords(), 0);
  EXPECT_EQ(SizeOf(kSet), 8u * 19404u);

  // The marks are set again so that the second attempt does not depend on whether a declined
  // delete keeps them.
  core::MeasureSetMarks[1] = core::kMarkSelected;
  core::MeasureSetMarks[4] = core::kMarkSelectedHit;
  prompter_->QueueAnswer(IDYES);
  EXPECT_EQ(DeleteSelectedMeasureRecords(), 2);
  EXPECT_EQ(core::MeasureDataSetRecordCount, 6);
  EXPECT_EQ(SizeOf(kSet), 6u * 19404u);
  const char* ids[6] = {"S01", "S03", "S04", "S06", "S07", "S08"};
  // Entry i is the old index of the record that ends up at i. For i = 1 that is 2, so its
  // identifier is S03 and both its image width and its gloss tag are 3.
  const int old_index[6] = {0, 2, 3, 5, 6, 7};
  const auto moved = Bytes(core::CompanionPath(kSet, "mdat3"));
  ASSERT_EQ(moved.size(), 6u * codec::gloss::kSize);
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(Stored(i).id, ids[i]);
    EXPECT_EQ(PictureWidth(ImagePath(i, 1)), old_index[i] + 1) << i;
    EXPECT_EQ(moved[static_cast<std::size_t>(i) * codec::gloss::kSize], old_index[i] + 1) << i;
  }
  EXPECT_EQ(PictureWidth(ImagePath(5, 2)), 77);
  // The freed positions keep no image.
  for (int view : kMeasureSetViews) {
    EXPECT_FALSE(platform::fs::FileExists(ImagePath(6, view))) << view;
    EXPECT_FALSE(platform::fs::FileExists(ImagePath(7, view))) << view;
  }
  // The temporary file of the compaction must not remain beside the set.
  EXPECT_FALSE(platform::fs::FileExists(std::string(kSet) + ".compact"));
  EXPECT_EQ(Shown().back(), "Data Delete Completed.");
  // All 20010 marks are zero after a delete, including the one at the new free position. A save
  // straight afterwards would find no position.
  EXPECT_EQ(std::count(core::MeasureSetMarks, core::MeasureSetMarks + 20010, 0), 20010);
}

TEST_F(MeasuredSetTest, ADeleteThatCannotReadARecordChangesNothing) {
  MakeSet(6);
  ASSERT_TRUE(OpenMeasureSetList());
  core::MeasureDataSetRecordCount = 8;  // the file lost two records behind the list's back
  ToggleMeasureSelectMode();
  core::MeasureSetMarks[0] = core::kMarkSelected;
  const auto before = Bytes(kSet);
  prompter_->QueueAnswer(IDYES);
  // An unreadable record ends in the same result as a declined question, 0. Files, images and the
  // count in memory all have to stay as they were, since a partial delete would pair records with
  // the wrong images.
  EXPECT_EQ(DeleteSelectedMeasureRecords(), 0);
  EXPECT_EQ(Bytes(kSet), before);
  EXPECT_EQ(PictureWidth(ImagePath(1, 1)), 2);
  EXPECT_EQ(core::MeasureDataSetRecordCount, 8);
  EXPECT_FALSE(platform::fs::FileExists(std::string(kSet) + ".compact"));
}

TEST_F(MeasuredSetTest, RecordsPastTheMarkTableSurviveADelete) {
  Zeros(kSet, codec::set::kSize, 20002);
  std::vector<std::uint8_t> last(codec::set::kSize, 0);
  codec::PutText("LAST", last, codec::set::kId, codec::set::kIdWidth);
  {
    // The inner scope closes the file before the list opens the same path.
    platform::fs::RecordFile f;
    ASSERT_TRUE(f.Open(kSet, codec::set::kSize, platform::fs::RecordFile::Access::ReadWrite));
    // Index 20001 is the last of 20002 records, above the 20000 positions a save can reach. Its
    // text makes it recognisable after the move.
    ASSERT_TRUE(f.Write(20001, last));
  }
  ASSERT_TRUE(OpenMeasureSetList());
  ToggleMeasureSelectMode();
  core::MeasureSetMarks[0] = core::kMarkSelected;
  prompter_->QueueAnswer(IDYES);
  EXPECT_EQ(DeleteSelectedMeasureRecords(), 1);
  EXPECT_EQ(core::MeasureDataSetRecordCount, 20001);
  platform::fs::RecordFile f;
  ASSERT_TRUE(f.Open(kSet, codec::set::kSize, platform::fs::RecordFile::Access::Read));
  EXPECT_EQ(f.Count().value_or(0), 20001u);
  std::vector<std::uint8_t> moved(codec::set::kSize);
  // One record before it was deleted, so the last record moves from index 20001 to 20000. Copying
  // only the records that can be marked would have lost it.
  ASSERT_EQ(f.Read(20000, moved), static_cast<long long>(moved.size()));
  EXPECT_EQ(codec::GetText(moved, 0, 64), "LAST");
}

TEST_F(MeasuredSetTest, FolderChangeOpensTheStoreNamedAfterTheFolder) {
  std::filesystem::create_directories(Host("C:\\lots\\Lot5"));
  ASSERT_TRUE(ChangeMeasureSetFolder("C:\\lots\\Lot5"));
  EXPECT_EQ(platform::text::FromField(core::SettingsBlock.MeasureDataSetPath), "C:\\lots\\Lot5\\Lot5.mdat");
  EXPECT_TRUE(platform::fs::FileExists("C:\\lots\\Lot5\\Lot5.mdat"));
  EXPECT_TRUE(platform::fs::FileExists("C:\\lots\\Lot5\\Lot5.tld"));
  // In an empty list row 0 is the free position and the other nine rows lie past it.
  EXPECT_EQ(std::count(std::begin(core::MeasureListItems), std::end(core::MeasureListItems), 1), 9);
  EXPECT_EQ(core::MeasureSetMarks[0], core::kMarkSelected);

  // A refused folder must leave the setting on the previous store, so the list still has a valid
  // path afterwards.
  const std::string long_name(70, 'x');
  EXPECT_FALSE(ChangeMeasureSetFolder("C:\\lots\\" + long_name));
  EXPECT_EQ(platform::text::FromField(core::SettingsBlock.MeasureDataSetPath), "C:\\lots\\Lot5\\Lot5.mdat");
}

// The generated record: every spectral value scaled by its geometry's four factors, the
// image and texture values each by their own, the measurement's images but no "_LAB" file.
TEST_F(MeasureSaveTest, ATestRecordScalesTheMeasurementByItsDrawnFactors) {
  MakeSet(3);
  ASSERT_TRUE(OpenMeasureSetList());
  Measure();
  core::MeasureConditions.MeasureType = 7;  // base and "_C2", and a measurement image file
  const std::string c2 = "C:\\capture\\c2.bmp";
  Picture(c2, 17);
  platform::text::CopyToField(c2, std::span<char>(core::MeasurementImagePath(3), 128));
  Picture(ImagePath(5, 7), 4);  // a stale "_LAB" picture at the position

  // The factors in the order they are drawn: four for each of the six geometries, then one for
  // each of the six image values and each of the ten texture values.
  std::minstd_rand random(7);
  // The copy is taken before the call below advances the generator, so both produce the same
  // sequence and the factors can be predicted exactly.
  std::minstd_rand drawn = random;
  std::vector<double> factors;
  // A draw of 0 gives 0.9 and a draw of 32767 gives 1.1. The total is 24 + 6 + 10 = 40 factors,
  // and the draw order is part of what is tested.
  for (int k = 0; k < 6 * 4 + 6 + 10; ++k) factors.push_back(static_cast<int>(drawn() % 32768) / 32767.0 * 0.2 + 0.9);
  for (double f : factors) ASSERT_TRUE(f >= 0.9 && f <= 1.1);
  ASSERT_TRUE(WriteMeasureSetTestRecord(5, random));
  const codec::MeasureSetRecord r = Stored(5);
  // The identifier is the work's name followed by the record number, which is the position plus
  // one in three digits.
  EXPECT_EQ(r.id, "WORK-A-006");
  EXPECT_EQ(r.comment, "TEST DATA");
  for (int g : {0, 5})
    for (int b : {0, 15, 30}) {
      const double* q = &factors[static_cast<std::size_t>(4 * g)];
      // With all four factors at 1 the second and third terms always add up to 0.1, so band 15
      // gives 0.9 and bands 0 and 30 give 0.9 + 15 / 310, about 0.948. The scaled spectrum
      // therefore lies a little below the measured one at mid-range.
      const double f =
          0.8 * q[0] + b / 31.0 * q[1] * 0.1 + (31 - b) / 31.0 * q[2] * 0.1 + std::abs(b - 15) / 31.0 * q[3] * 0.1;
      EXPECT_FLOAT_EQ(r.spectra[g][b],
                      static_cast<float>(core::MeasurementResult.Spectra[g][b]) * static_cast<float>(f))
          << g << " " << b;
    }
  EXPECT_FLOAT_EQ(r.image_values[0], static_cast<float>(88.5 * factors[24]));
  // Texture factors start at index 30, after the 24 for the spectra and the 6 for the image
  // values.
  EXPECT_FLOAT_EQ(r.texture[core::kTextureSi15], static_cast<float>(2.5 * factors[30 + core::kTextureSi15]));
  double s[31];
  // The reference uses the stored, scaled spectrum, because the record's colour has to match its
  // own spectra and not the measurement's.
  for (int b = 0; b < 31; ++b) s[b] = r.spectra[0][b];
  EXPECT_NEAR(r.lab[0][0], core::SpectrumToLab(s)[0], 1e-3);  // its own colour
  // Position 5 lies beyond the three existing records, so the count jumps to 6 and takes in the
  // gap at positions 3 and 4.
  EXPECT_EQ(core::MeasureDataSetRecordCount, 6);
  EXPECT_EQ(core::MeasureSetMarks[5], core::kMarkNone);
  EXPECT_EQ(core::MeasureSetMarks[6], core::kMarkSelected);
  EXPECT_EQ(PictureWidth(ImagePath(5, 0)), 40);  // entry 1 -> base
  EXPECT_EQ(PictureWidth(ImagePath(5, 5)), 17);  // entry 3 -> "_C2"
  EXPECT_FALSE(platform::fs::FileExists(ImagePath(5, 7)));
  // Position 20000 is one past the last usable index, and negative positions are refused as well.
  EXPECT_FALSE(WriteMeasureSetTestRecord(20000));
  EXPECT_FALSE(WriteMeasureSetTestRecord(-1));
}

TEST(MeasureIdWordsTest, BlanksAndSlashesEndWords) {
  struct Case {
    const char* id;
    std::array<std::string, 3> words;
  } cases[] = {
      {"MAKER CODE/NAME REST", {"MAKER", "CODE", "NAME"}},
      {"A//B", {"A", "", "B"}},
      {"ONE", {"ONE", "", ""}},
      {" LEAD", {"", "LEAD", ""}},
  };
  // Each separator ends a word, so two in a row or one at the start produce an empty word instead
  // of being merged. A fourth word is dropped.
  for (const Case& c : cases) EXPECT_EQ(MeasureIdWords(c.id), c.words) << c.id;
  const std::string long_id = std::string(70, 'X');
  // A word without a separator is cut to 64 characters, the width of the identifier field.
  EXPECT_EQ(MeasureIdWords(long_id)[0].size(), 64u);
}

TEST_F(MeasuredSetTest, ConversionWritesEveryRecordAsTheEntryOfItsNumber) {
  MakeSet(3);
  core::MeasureConditions.BandCount = 31;
  const std::string folder = core::DataFolder + "\\DataBase\\";
  for (const char* file : {"DBT.dat", "DBH.dat", "DBH2.dat", "DBH3.dat", "DBCM.dat", "DBT2.dat"})
    Put(folder + file, {});
  std::vector<std::uint8_t> bytes = Bytes(kSet);
  codec::MeasureSetRecord named = Record(1);
  // Four words with both kinds of separator: the first three must land in separate header texts
  // and the fourth nowhere.
  named.id = "NISSAN KH3/SUPER BLACK EXTRA";
  codec::Pack(named, std::span(bytes).subspan(codec::set::kSize, codec::set::kSize));
  Put(kSet, bytes);
  ASSERT_TRUE(OpenMeasureSetList());
  core::DBSetSelector = 0;

  EXPECT_EQ(ConvertMeasureSetToDatabase(), 3);
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartAll, 1, 0), 0);
  DBHeaderRecord header;
  DBStepRecord step;
  DBIndexRecord index;
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
  UnpackStepRecord(core::DBStepRecordBuffer, step);
  UnpackIndexRecord(core::DBIndexRecordBuffer, index);
  // The words are not stored in order: the first goes to text 3, the second to text 1 and the
  // third to text 2. The index record uses yet another order, second, third, first.
  EXPECT_STREQ(header.headerText3, "NISSAN");
  EXPECT_STREQ(header.headerText1, "KH3");
  EXPECT_STREQ(header.headerText2, "SUPER");
  EXPECT_EQ(index.entryId, 1);
  EXPECT_STREQ(index.shortText[0], "KH3");
  EXPECT_STREQ(index.shortText[1], "SUPER");
  EXPECT_STREQ(index.shortText[2], "NISSAN");
  EXPECT_FLOAT_EQ(header.targetSpectra[5][30], named.spectra[5][30]);
  // The same measured spectrum is written twice, as the target in the header and as the trial in
  // step 0.
  EXPECT_FLOAT_EQ(step.trialSpectra[5][30], named.spectra[5][30]);
  double s[31];
  for (int b = 0; b < 31; ++b) s[b] = named.spectra[3][b];
  // The database colour is computed for D65 and the 10 degree observer, separately for each
  // geometry; geometry 3 is compared here.
  const core::ColourTriple lab = core::SpectrumToLab(s, core::kIlluminantD65, core::kObserver10);
  EXPECT_FLOAT_EQ(header.targetLab[3][1], static_cast<float>(lab[1]));
  EXPECT_FLOAT_EQ(step.trialLab[3][1], static_cast<float>(lab[1]));
  EXPECT_EQ(step.trialSpectra[6][0], 0.0f);  // past the six geometries

  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartAll, 2, 0), 0);
  // Each read fills the same shared buffers, so the header has to be unpacked again to see record
  // 2.
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
  EXPECT_STREQ(header.headerText3, "S03");
  // An identifier of one word fills only text 3, and the other texts stay empty rather than
  // keeping those of the record converted before.
  EXPECT_STREQ(header.headerText1, "");
}

}  // namespace
}  // namespace database::testing
