// The database control windows of the standard, tablet and eight-language editions, run
// headless over small database sets.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/colour/screen_colours.h"
#include "core/data/edition.h"
#include "core/data/records/master_files.h"
#include "core/data/records/sample_images.h"
#include "core/data/records/target_files.h"
#include "core/data/settings_block.h"
#include "core/data/state/busy_animation_state.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/candidate_targets.h"
#include "core/data/state/dialog_words.h"
#include "core/data/state/measure_sides.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/work_tables.h"
#include "database/database_control.h"
#include "database/search/database_search.h"
#include "database/store/control_state.h"
#include "database/store/entry_registration.h"
#include "database/store/tests/db_test_support.h"
#include "database/store/trial_fields.h"
#include "engine/recipe/job_fields.h"
#include "gui/candidates/tablet_dialog.h"
#include "gui/candidates/weighing_dialog.h"
#include "gui/common/tests/owner_draw_test_support.h"
#include "gui/database/database_control_dialog.h"
#include "gui/database/database_control_rd.h"
#include "gui/database/database_list.h"
#include "gui/database/database_painters.h"
#include "gui/database/dialog_helpers.h"
#include "gui/database/hit_candidates.h"
#include "gui/database/record_dialog_wpx.h"
#include "gui/database/user_database_dialog.h"
#include "gui/simulation/compact/compact_dialogs.h"
#include "platform/testkit/driver.h"
#include "platform/text/text.h"

namespace gui::database {
namespace {

namespace ui = platform::ui;
namespace gfx = platform::gfx;
namespace testkit = platform::testkit;
using ::database::DBHitTable;
using ::database::testing::Sample;

// One row of the hit table as the tests compare it. The defaulted comparison checks entry, step
// and set together, so comparing two vectors of these also fixes the number of hits and their
// order.
struct Hit {
  int entry, step, set;
  bool operator==(const Hit&) const = default;
};

// Copies the rows below DBHitTable.count and nothing behind them. The copy matters because the
// table is global: a later search in a window that is still open changes it, while a snapshot
// taken when a list opened stays as it was.
std::vector<Hit> Hits() {
  std::vector<Hit> hits;
  for (int i = 0; i < DBHitTable.count; ++i)
    hits.push_back({DBHitTable.entry[i], DBHitTable.step[i], DBHitTable.set_code[i]});
  return hits;
}

// Common ground of the window tests. SetUp puts the process-wide state that the windows read back
// to fixed values, Register fills a database set through work 0, and RecordLists replaces the list
// windows with a recorder. The fixtures below add the edition or the opening source they need,
// after calling this SetUp.
class DatabaseWindowTest : public ::database::testing::DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    std::filesystem::create_directories(Host(core::DataFolder + "\\WorkData"));
    // The settings file is written at its full block size, filled with zero bytes. A failure here
    // ends SetUp, and gtest then skips the test body.
    ASSERT_TRUE(platform::fs::WriteFileAtomically(core::DataFolder + "\\WorkData\\OCdata.dat",
                                                  std::string(core::kSettingsBlockSize, '\0')));
    for (const std::string* p :
         {&core::DataPathTable.TDdataPath, &core::DataPathTable.TDCdataPath, &core::DataPathTable.TLdataPath,
          &core::DataPathTable.HSTdataPath, &core::DataPathTable.HSTSdataPath, &core::DataPathTable.OPTdataPath,
          &core::DataPathTable.OPTCMPLXdataPath})
      Touch(*p);
    ::database::DBControlState = ::database::DBControlStateRecord{};
    ::database::ClearAppendMode();
    ::database::UserDbEditMode = 0;
    ::database::DbOpenedFromMeasurement = 0;
    ::database::DbBusyState = 0;
    core::BusyFrameMilliseconds = 0;
    // The control window refuses to open while a calculation is marked as running, so each test
    // starts from the finished state.
    core::CalcProgressBlock.CalcStatus = core::kCalcDone;
    core::CurrentLanguage = 0;
    core::CurrentOutput = 0;
    core::EditionVariant = 0;
    std::fill(std::begin(::database::WorkMakerSelection), std::end(::database::WorkMakerSelection), std::int16_t{0});
  }
  void TearDown() override {
    ::database::UserDbEditMode = 0;  // the painters of other tests read it
    DatabaseTest::TearDown();
  }

  // Registers work 0 (a target and one trial near `target`) as a new entry of `set` under
  // header text 3 `code`.
  static void Register(int set, const char* code, const core::AngleSpectra& target) {
    // Registering overwrites work 0, its history and the set selector. Tests therefore register
    // their entries first and build the work that the window is to open on afterwards; the other
    // way round, the window would open on the last registered sample.
    MakeWork(0, target);
    core::ClearHistoryData(0);
    MakeTrial(0, target, 2);
    ClearPatterns();
    // The third text is the code that comes back as HeaderText3 when the entry is read; the other
    // four are the same for every entry registered here, so tests tell entries apart by this one.
    Texts("2CM", "ID", code, "BASE", "MK");
    // The registration goes to the set selected here: 0 is the general set and 1 the private one.
    // The selector keeps this value after the call, which is why tests set it again before they
    // read records directly.
    core::DBSetSelector = static_cast<std::int16_t>(set);
    // A failed assertion leaves Register and not the test that called it: the test is marked as
    // failed but its body goes on with the entry missing.
    ASSERT_EQ(::database::ManageDatabaseEntry(1, 0, 0), 0);
    ::database::ManageDatabaseEntry(4, 0, 0);
  }
  // The same with a trial of its own spectra and the target's TextureValues.
  static void Register(int set, const char* code, const core::AngleSpectra& target, const core::AngleSpectra& trial,
                       float texture = 0) {
    MakeWork(0, target);
    // Gives the ten texture values distinct numbers, so a shifted or partial copy shows. With
    // texture 100 they run from 100 to 109, the values that the weighing dialog's texture test
    // expects back.
    for (int k = 0; k < 10; ++k) core::WorkTable[0].TextureValues[k] = texture + static_cast<float>(k);
    core::ClearHistoryData(0);
    // Target and trial differ in this overload, which lets a test see whether a candidate was
    // measured against its own entry's target or against the work's.
    MakeTrial(0, trial, 2);
    ClearPatterns();
    Texts("2CM", "ID", code, "BASE", "MK");
    core::DBSetSelector = static_cast<std::int16_t>(set);
    ASSERT_EQ(::database::ManageDatabaseEntry(1, 0, 0), 0);
    ::database::ManageDatabaseEntry(4, 0, 0);
  }
  // The list openers record the hit table they are run on and answer `answer`.
  void RecordLists(int answer = ui::IDOK) {
    for (const int id : {kDBDispDialogId, kDBDispLiteDialogId}) {
      // The answer is captured by value and stays valid after RecordLists returns; the fixture is
      // captured by pointer, which holds because answers_ is its own member.
      answers_.Answer(id, [this, answer] {
        lists_.push_back(Hits());
        return answer;
      });
    }
  }
  // Snapshots of the hit table in the order the lists were opened. A test that opens a second
  // window and wants to count afresh clears this itself.
  std::vector<std::vector<Hit>> lists_;
  // Stands in for the dialogs of other areas that the database windows open.
  testkit::ModalAnswers answers_;
};

// Three hits go in and the middle one cannot be read. The two readable ones must close the gap in
// the hit table and in the candidates alike, so that row i of one still belongs to row i of the
// other.
TEST_F(DatabaseWindowTest, UnreadableHitsAreDroppedFromTheCandidates) {
  Register(0, "ONE", Sample(0.2, 0.5, 12));
  Register(0, "TWO", Sample(0.2, 0.5, 13));
  core::ClearOutputData(0);
  // Slot 2 is the place the third hit would take if nothing were dropped. Only two candidates are
  // loaded, so this text stays visible unless the loader also clears the slots behind its last
  // candidate.
  platform::text::CopyToField("stale", core::OutputTable[2].HeaderText1);
  ::database::ClearHitTable();
  const int entries[3] = {0, 7, 1};  // entry 7 does not exist
  for (int i = 0; i < 3; ++i) DBHitTable.entry[i] = entries[i], DBHitTable.step[i] = 0, DBHitTable.set_code[i] = 0;
  DBHitTable.count = 3;
  core::ColourTriple lab[10];
  CurrentTargetLab(lab);
  // The argument is the number of hits offered, the result the number loaded: 3 in, 2 out.
  // DBHitTable.count must follow the result, or later code would run over a row without a
  // candidate.
  EXPECT_EQ(LoadHitsAsCandidates(3, lab), 2);
  EXPECT_EQ(DBHitTable.count, 2);
  EXPECT_EQ(Hits(), (std::vector<Hit>{{0, 0, 0}, {1, 0, 0}}));
  EXPECT_STREQ(core::OutputTable[0].HeaderText3, "ONE");
  EXPECT_STREQ(core::OutputTable[1].HeaderText3, "TWO");
  // The mark carries the entry number of the hit, the link by which a rewrite later finds the
  // record. Entry 1 was in hit row 2 and is now candidate 1.
  EXPECT_EQ(core::OutputTable[1].OutputMark2, 1);
  EXPECT_STREQ(core::OutputTable[2].HeaderText1, "");  // no stale candidate behind them
}

// The entries are registered normally and then get their coat code changed in the stored step
// record, which allows a code that a registration from the work would not produce here.
TEST_F(DatabaseWindowTest, CandidatesTakeTheirCoatTypeOnlyFromAKnownCoatCode) {
  Register(0, "ONE", Sample(0.2, 0.5, 12));
  Register(0, "TWO", Sample(0.2, 0.5, 13));
  const int codes[2] = {7, 2};
  core::DBSetSelector = 0;
  for (int e = 0; e < 2; ++e) {
    // All parts are read but only the step part is written back. The record is unpacked, changed
    // in one field and packed again, so the rest of the step keeps its registered values.
    ASSERT_EQ(::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartAll, e, 0), 0);
    ::database::DBStepRecord step;
    ::database::UnpackStepRecord(core::DBStepRecordBuffer, step);
    step.coatCode = static_cast<std::int16_t>(codes[e]);
    ::database::PackStepRecord(step, core::DBStepRecordBuffer);
    ASSERT_EQ(::database::AccessDatabaseRecord(::database::kDbWrite, ::database::kPartStep, e, 0), 0);
  }
  ::database::ClearHitTable();
  for (int i = 0; i < 2; ++i) DBHitTable.entry[i] = i, DBHitTable.step[i] = 0, DBHitTable.set_code[i] = 0;
  DBHitTable.count = 2;
  core::ColourTriple lab[10];
  CurrentTargetLab(lab);
  core::ClearOutputData(0);
  // Taken after the clearing and before the load, this is the value that an unknown coat code must
  // leave alone. Comparing with it avoids tying the test to the number that a cleared candidate
  // happens to hold.
  const std::int16_t cleared = ::database::OutputCoatType(core::OutputTable[0]);
  ASSERT_EQ(LoadHitsAsCandidates(2, lab), 2);
  EXPECT_EQ(::database::OutputCoatType(core::OutputTable[0]), cleared);  // code 7
  EXPECT_EQ(::database::OutputCoatType(core::OutputTable[1]), 4);        // three-coat
}

// --- the standard window

class StandardWindowTest : public DatabaseWindowTest {
 protected:
  // Source 0 opens the window on the current work and resets its options. The tests that need
  // another source set it themselves after this.
  void SetUp() override {
    DatabaseWindowTest::SetUp();
    ::database::DBSearchCriteria.DBControlSource = 0;
    platform::text::CopyToField("Code", core::SettingsBlock.TermCaptions[0]);
  }
  // Work 0 holds a measured target and trial under header texts that name `code`.
  static void CurrentWork(const char* code) {
    // The trial differs from the target by 0.01 in the first sample parameter, so the work holds
    // two near but distinct measurements. Step 0 is made the shown one, which gives a registration
    // a trial to store.
    MakeWork(0, Sample(0.3, 0.4, 20));
    core::ClearHistoryData(0);
    MakeTrial(0, Sample(0.31, 0.4, 20), 4);
    platform::text::CopyToField(code, core::WorkTable[0].HeaderText3);
    platform::text::CopyToField("2CM", core::WorkTable[0].HeaderText1);
    core::CurrentHistoryStep = 0;
  }
};

// Follows one registration through its results: the record file grows, the index is rebuilt, the
// list opens on the new entry and the comment reaches the history. The last search goes past the
// window and asks the index directly.
TEST_F(StandardWindowTest, RegistrationAddsTheFourthEntryAndTheRebuiltIndexFindsIt) {
  Register(0, "RED 1", Sample(0.2, 0.5, 12));
  Register(0, "RED 2", Sample(0.2, 0.5, 14));
  Register(0, "BLUE 3", Sample(0.2, 0.5, 25));
  // DBT.dat takes 240 bytes an entry, so its size counts the entries: 720 bytes before the
  // registration and 960 after it.
  ASSERT_EQ(Bytes(SetFile("DBT.dat")).size(), 3u * 240u);
  CurrentWork("GREEN 4");
  RecordLists();

  testkit::Prompts prompts;
  CDBctlDialog dlg;
  const int result = testkit::RunModal(dlg, [](testkit::Driver& d) {
    // The first edit shows header text 3 and the second header text 1, so the order of the edits
    // is not that of the texts in the work.
    EXPECT_EQ(d.Text(dbctl::kEdit1), "GREEN 4");
    EXPECT_EQ(d.Text(dbctl::kEdit1 + 1), "2CM");
    d.Type(dbctl::kComment, "registered from the window");
    d.Click(dbctl::kRegister);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Data Base Registrate Completed."});
  EXPECT_EQ(Bytes(SetFile("DBT.dat")).size(), 4u * 240u);
  // The list ran on the text search of the new entry's texts, over the rebuilt index.
  ASSERT_EQ(lists_.size(), 1u);
  // Entries count from 0: the fourth one is entry 3. The three registered before it have other
  // codes and must not appear.
  EXPECT_EQ(lists_[0], (std::vector<Hit>{{3, 0, 0}}));
  EXPECT_EQ(::database::DBSearchIndex.general.count, 4);
  EXPECT_STREQ(core::HistoryTable[0].Comment, "registered from the window");
  EXPECT_TRUE(platform::fs::FileExists(core::DataFolder + "\\DataBase\\DataBaseInfo.txt"));
  ClearPatterns();
  // The star makes this a prefix search, and "GREEN*" finds "GREEN 4". The patterns are cleared
  // first, because those the window left would narrow the search as well.
  std::strcpy(::database::DBSearchCriteria.header_pattern3, "GREEN*");
  ::database::MakeSearchIndexCurrent(0);
  EXPECT_EQ(::database::SearchDatabase(0, 0, ::database::DBCoatTypeFilter{}, 0), 1);
  EXPECT_EQ(DBHitTable.entry[0], 3);
}

// Each case breaks one condition and leaves the others valid, so the single expected message names
// the check that refused. The clicks are toggles and the general set starts switched on: clicking
// User gives two sets, clicking General gives none. A code that begins with a blank counts as
// missing.
TEST_F(StandardWindowTest, RefusedRegistrationsWriteNothing) {
  struct Case {
    const char* name;
    const char* code;
    int sets[3];  // General, Private, User clicked
    std::uint8_t authority;
    int source;
    const char* message;
  } cases[] = {
      {"general and user", "GREEN", {0, 0, 1}, 0, 0, "Selected DB type should be one."},
      {"no set", "GREEN", {1, 0, 0}, 0, 0, "Selected DB type should be one."},
      {"blank code", " GREEN", {0, 0, 0}, 0, 0, "Not Input Header Data."},
      {"authority", "GREEN", {0, 0, 0}, 1, 0, "This Tessaline setting not permissibly Database Authority."},
      {"snapshot", "GREEN", {0, 0, 0}, 0, 2, "A simulated sample can not be registered."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CurrentWork(c.code);
    // Set in every pass, so the flag of the authority case is back to 0 before the snapshot case
    // runs; otherwise that case could be refused for the wrong reason.
    core::SettingsBlock.AuthorityFlags[1] = c.authority;
    ::database::DBSearchCriteria.DBControlSource = static_cast<std::int16_t>(c.source);
    ::database::ClearSampleSnapshot();
    testkit::Prompts prompts;
    CDBctlDialog dlg;
    const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
      // Source 2 opens on the sample snapshot, which was just cleared. Typing the code makes sure
      // that a missing code cannot be the reason for the refusal.
      if (c.source == 2) d.Type(dbctl::kEdit1, c.code), d.Leave(dbctl::kEdit1);
      const int buttons[3] = {dbctl::kGeneral, dbctl::kPrivate, dbctl::kUser};
      for (int i = 0; i < 3; ++i)
        if (c.sets[i]) d.Click(buttons[i]);
      d.Click(dbctl::kRegister);
      // A refusal must leave the window open, so the user can correct the input; the test then
      // closes it itself, which gives the Cancel result checked below.
      EXPECT_TRUE(d.dialog().IsModalRunning());
      d.Click(dbctl::kReturn);
    });
    EXPECT_EQ(result, ui::IDCANCEL);
    EXPECT_EQ(prompts.Texts(), std::vector<std::string>{c.message});
    EXPECT_TRUE(Bytes(SetFile("DBT.dat")).empty());
    EXPECT_TRUE(Bytes(SetFile("DBT.dat", "DataBaseU")).empty());
    EXPECT_EQ(::database::DBControlState.banner, 0);
  }
}

// In append mode the hits of successive searches collect in one table, though the private folder
// changes in between. A hit from a reading folder gets the set code 10 plus the folder's index:
// folder A becomes 10 and folder B 11. Both hits are entry 0, step 0, so the code alone tells them
// apart.
TEST_F(StandardWindowTest, AppendModePrivateSearchesAroundFolderPathGetReadingFolderCodes) {
  // Two private folders with one entry each.
  const std::string folder_a = "C:\\Shared\\A", folder_b = "C:\\Shared\\B";
  for (const std::string& f : {folder_a, folder_b}) {
    ASSERT_TRUE(platform::fs::CreateFolder(f));
    ::database::PreparePrivateFolder(f);
    // Registered right after its folder was prepared, the entry goes to that folder's database.
    // Each folder thus has an entry 0 of its own, with a different code text.
    Register(1, f == folder_a ? "RED A" : "RED B", Sample(0.2, 0.5, 12));
  }
  ::database::PreparePrivateFolder(folder_a);
  ::database::ManageDatabaseEntry(4, 2, 0);
  // Registering left work 0 holding the last private sample, so the work is rebuilt before the
  // window opens on it.
  CurrentWork("RED");
  RecordLists();
  ClearPatterns();

  testkit::Prompts prompts;
  // Queues the reply of the folder chooser that the folder button opens; the search between the
  // two clicks still runs on folder A.
  prompts.AnswerFolder(folder_b);
  CDBctlDialog dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Click(dbctl::kGeneral);  // off
    d.Click(dbctl::kPrivate);  // on
    d.Click(dbctl::kAppend);
    d.Type(dbctl::kEdit1, "RED*");
    d.Click(dbctl::kSearchText);
    EXPECT_TRUE(d.dialog().IsModalRunning());  // append mode keeps the window open
    d.Click(dbctl::kFolderPath);
    EXPECT_EQ(d.Text(dbctl::kFolderText), folder_b);
    d.Click(dbctl::kSearchText);
    d.Click(dbctl::kReturn);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  ASSERT_EQ(lists_.size(), 2u);
  EXPECT_EQ(lists_[0], (std::vector<Hit>{{0, 0, 10}}));
  // The first hit keeps code 10 after the folder has changed. If it held the plain private code 1,
  // it would now point into folder B.
  EXPECT_EQ(lists_[1], (std::vector<Hit>{{0, 0, 10}, {0, 0, 11}}));
  EXPECT_EQ(::database::DBReadingFolderCount, 2);
  EXPECT_STREQ(::database::DBReadingFolderTable[0], folder_a.c_str());
  EXPECT_STREQ(::database::DBReadingFolderTable[1], folder_b.c_str());
  // The folder existed with a database: no files were made, no message.
  EXPECT_TRUE(prompts.Texts().empty());
  // Each reading-folder hit reads its own folder's entry.
  for (int code : {10, 11}) {
    // The record access resolves the folder from the selector, so a hit stays readable whichever
    // private folder is the current one.
    core::DBSetSelector = static_cast<std::int16_t>(code);
    ASSERT_EQ(::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartHeader, 0, 0), 0);
    EXPECT_EQ(std::string(::database::HeaderTextField(core::DBHeaderRecordBuffer, 3).data()),
              code == 10 ? "RED A" : "RED B");
  }
}

// Checks the search routine directly first and then the window. The direct part leaves append mode
// on with ten folders recorded, and the window part starts from that state.
TEST_F(StandardWindowTest, AppendModeEdges) {
  Register(0, "RED G", Sample(0.2, 0.5, 12));
  CurrentWork("RED");
  RecordLists();
  // A private search that finds nothing records no reading folder.
  ::database::DBAppendMode = 1;
  ::database::DBControlState.usePrivate = 1;
  ::database::DBControlState.useGeneral = 0;
  std::strcpy(::database::DBSearchCriteria.header_pattern3, "RED*");
  // Finding nothing is a normal end and gives kDone. The one matching entry lies in the general
  // set, which is switched off, so the private search has no hit whose folder would need
  // recording.
  EXPECT_EQ(::database::RunControlSearch(::database::ControlSearch::kText), ::database::ControlSearchResult::kDone);
  EXPECT_EQ(DBHitTable.count, 0);
  EXPECT_EQ(::database::DBReadingFolderCount, 0);
  // Ten folders recorded and hits kept: every search is refused, the general set alone too;
  // "Append" off clears the folders.
  ::database::DBReadingFolderCount = 10;
  ::database::DBControlState.hitsKept = 1;
  ::database::DBControlState.useGeneral = 1, ::database::DBControlState.usePrivate = 0;
  EXPECT_EQ(::database::RunControlSearch(::database::ControlSearch::kText),
            ::database::ControlSearchResult::kTooManyFolders);

  // In the window: a general search with append mode on keeps the window open; "Append" off
  // clears the folders, and the next search starts a fresh result and ends the window.
  testkit::Prompts prompts;
  CDBctlDialog dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Type(dbctl::kEdit1, "RED*");
    // The window's first search runs and is not refused, though ten folders were recorded above,
    // while append mode has outlived the opening and keeps the window open. Only the "Append"
    // click afterwards brings a message.
    d.Click(dbctl::kSearchText);
    EXPECT_TRUE(d.dialog().IsModalRunning());
    d.Click(dbctl::kAppend);
    d.Click(dbctl::kSearchText);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Appended Infomation was cleared."});
  EXPECT_EQ(::database::DBAppendMode, 0);
  EXPECT_EQ(::database::DBReadingFolderCount, 0);
  ASSERT_EQ(lists_.size(), 2u);
  EXPECT_EQ(lists_[0], (std::vector<Hit>{{0, 0, 0}}));
  EXPECT_EQ(lists_[1], (std::vector<Hit>{{0, 0, 0}}));  // a fresh result, not appended
}

// Two rules of the edits: leaving one cuts its text to what the pattern can hold, and choosing
// from a list adds to the text and does not replace it.
TEST_F(StandardWindowTest, FieldsCutToTheirWidthsAndListEntriesAppend) {
  CurrentWork("X");
  std::memset(core::DbMasterTable, 0, sizeof core::DbMasterTable);
  // Byte 39 of a master record is where the fourth list finds its key. The rest of the table is
  // zero, so this key is the one entry to choose there besides the empty one.
  std::memcpy(core::DbMasterTable[0] + 39, "KEY4", 4);
  testkit::Prompts prompts;
  CDBctlDialog dlg;
  testkit::RunModal(dlg, [](testkit::Driver& d) {
    d.Type(dbctl::kEdit1, std::string(80, 'a'));
    d.Leave(dbctl::kEdit1);
    // The longest text is one byte shorter than its field, which leaves room for the terminating
    // zero: 63 characters here, 31 in the third edit and 255 in the comment.
    EXPECT_EQ(d.Text(dbctl::kEdit1).size(), 63u);
    d.Type(dbctl::kEdit1 + 2, std::string(40, 'b'));
    d.Leave(dbctl::kEdit1 + 2);
    EXPECT_EQ(d.Text(dbctl::kEdit1 + 2).size(), 31u);
    d.Type(dbctl::kComment, std::string(300, 'c'));
    d.Leave(dbctl::kComment);
    EXPECT_EQ(d.Text(dbctl::kComment).size(), 255u);
    // Item 1 is the key and item 0 the empty line. Each choice is added behind a comma, even an
    // empty or repeated one: "KEY4", then "KEY4,", then "KEY4,,KEY4".
    d.Choose(dbctl::kList1 + 3, 1);
    d.Choose(dbctl::kList1 + 3, 0);
    d.Choose(dbctl::kList1 + 3, 1);
    EXPECT_EQ(d.Text(dbctl::kEdit1 + 3), "KEY4,,KEY4");
    d.Click(dbctl::kReturn);
  });
  EXPECT_STREQ(::database::DBSearchCriteria.header_pattern4, "KEY4,,KEY4");
  EXPECT_EQ(std::strlen(::database::DBSearchCriteria.header_pattern3), 63u);
  EXPECT_EQ(std::strlen(::database::DBSearchCriteria.comment_pattern), 255u);
}

// The step buttons exclude each other, and so do the class buttons: a second button replaces the
// first, and clicking the active one again switches the filter off with value 0. The set buttons
// are independent, so two of them can be lit together.
TEST_F(StandardWindowTest, OptionsToggleAndLampsShowThem) {
  CurrentWork("X");
  testkit::Prompts prompts;
  CDBctlDialog dlg;
  testkit::RunModal(dlg, [](testkit::Driver& d) {
    // A reference to the live record, not a copy, so each check sees what the click just before it
    // changed.
    const ::database::DBControlStateRecord& s = ::database::DBControlState;
    d.Click(dbctl::kFinalOnly);
    EXPECT_EQ(s.stepMode, 1);
    d.Click(dbctl::kFirstOnly);
    EXPECT_EQ(s.stepMode, 2);
    d.Click(dbctl::kFirstOnly);
    EXPECT_EQ(s.stepMode, 0);
    d.Click(dbctl::kClassSample);
    d.Click(dbctl::kClassSelfLearning);
    // The sample class was on when the self-learning class was clicked. The value 4 stands for the
    // second class alone, not for a sum of both.
    EXPECT_EQ(s.classFilter, 4);
    d.Click(dbctl::kClassSelfLearning);
    EXPECT_EQ(s.classFilter, 0);
    d.Click(dbctl::kCoatButtons[4]);
    EXPECT_EQ(s.coatFilter.three_coat_only, 1);
    d.Click(dbctl::kUser);
    d.Paint();
    // The lamps are read after an explicit paint. The dark neighbour shows that one coat button
    // lights its own lamp and not the whole row.
    EXPECT_EQ(d.Pixel(dbctl::kCoatLamps[4], 3, 3), gfx::RGB(255, 255, 0));
    EXPECT_EQ(d.Pixel(dbctl::kCoatLamps[3], 3, 3), gfx::RGB(0, 0, 0));
    EXPECT_EQ(d.Pixel(dbctl::kLampUser, 3, 3), gfx::RGB(255, 255, 0));
    EXPECT_EQ(d.Pixel(dbctl::kLampGeneral, 3, 3), gfx::RGB(255, 255, 0));
    d.Click(dbctl::kReturn);
  });
  // Source 0 resets the options at the next opening.
  CDBctlDialog again;
  testkit::RunModal(again, [](testkit::Driver& d) {
    EXPECT_EQ(::database::DBControlState.coatFilter.three_coat_only, 0);
    EXPECT_EQ(::database::DBControlState.useUser, 0);
    d.Click(dbctl::kReturn);
  });
}

// With step -1 a candidate is shown, not a trial. The command then stores the header texts in the
// work but must leave the comments alone, both the candidate's and that of the trial which is
// still in the history.
TEST_F(StandardWindowTest, MemoryAndReturnStoresTheTextsAndNoCandidateComment) {
  CurrentWork("X");
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  platform::text::CopyToField("kept", core::OutputTable[0].Comment);
  testkit::Prompts prompts;
  CDBctlDialog dlg;
  const int result = testkit::RunModal(dlg, [](testkit::Driver& d) {
    d.Type(dbctl::kEdit1, "NEW CODE");
    d.Type(dbctl::kEdit1 + 4, std::string(40, 'm'));
    d.Type(dbctl::kComment, "comment");
    d.Click(dbctl::kMemoryAndReturn);
  });
  EXPECT_EQ(result, ui::IDCANCEL);
  EXPECT_STREQ(core::WorkTable[0].HeaderText3, "NEW CODE");
  // The fifth header text has a shorter field in the work than the others tested here: of the 40
  // characters typed, 29 are stored.
  EXPECT_EQ(std::strlen(core::WorkTable[0].HeaderText5), 29u);
  EXPECT_STREQ(core::OutputTable[0].Comment, "kept");
  // This is the comment that MakeTrial gave the step, not the one typed into the window.
  EXPECT_STREQ(core::HistoryTable[0].Comment, "trial 0");
}

// The tool's sides keep the goniometer's bands from 390 nm; the window takes 400..700 nm,
// and a side counts as measured by its 400 nm value.
TEST_F(StandardWindowTest, TheMeasurementSidesArriveFromTheir400NanometreBand) {
  CurrentWork("TOOL");
  core::MeasureConditions.GeometryCount = 3;
  core::MeasureConditions.BandCount = 31;
  for (int g = 0; g < 3; ++g) {
    // A value that fits nowhere in the formula, placed in the side's first band. If the window
    // copied from the start of the side and not from its 400 nm band, 0.99 would turn up as the
    // first value.
    core::SideSpectra[1][g][0] = 0.99;
    for (int k = 0; k < 31; ++k) core::SideSpectra[1][g][core::kSideBand400 + k] = 0.3 + 0.01 * k + 0.1 * g;
  }
  ::database::DBSearchCriteria.DBControlSource = 1;
  CDBctlDialog dlg;
  testkit::RunModal(dlg, [](testkit::Driver& d) { d.Click(dbctl::kReturn); });
  ::database::DBSearchCriteria.DBControlSource = 0;
  const auto& s = ::database::DBControlState;
  EXPECT_DOUBLE_EQ(s.firstSpectra[2][0], 0.5);
  EXPECT_DOUBLE_EQ(s.firstSpectra[2][30], 0.8);
  EXPECT_DOUBLE_EQ(s.secondSpectra[0][0], 0.3) << "side B stands for the missing side A";
}

// The refusal happens before any interaction: the callback must not run, and RunModal gives the
// Cancel result at once.
TEST_F(StandardWindowTest, RefusesToOpenWhileACalculationRuns) {
  core::CalcProgressBlock.CalcStatus = core::kCalcRunning;
  CDBctlDialog dlg;
  EXPECT_EQ(testkit::RunModal(dlg, [](testkit::Driver&) { ADD_FAILURE() << "the window opened"; }), ui::IDCANCEL);
  core::CalcProgressBlock.CalcStatus = core::kCalcDone;
}

TEST_F(StandardWindowTest, Screenshot) {
  CurrentWork("RED PEARL 7");
  core::MeasureConditions.MeasureType = 0;
  testkit::Prompts prompts;
  CDBctlDialog dlg;
  testkit::RunModal(dlg, [](testkit::Driver& d) {
    d.Click(dbctl::kFinalOnly);
    d.Click(dbctl::kCoatButtons[0]);
    d.Paint();
    // The target's curve (green) and the trial's (yellow) lie inside the result panel.
    EXPECT_TRUE(d.Screenshot("database_control_window.png"));
    d.Click(dbctl::kReturn);
  });
}

// --- the painters

TEST(DatabasePainters, GraphScale) {
  // The scale goes up to the next step that holds the largest value: 45 gives 50, 50 itself still
  // fits, and 50.01 already needs 80. Above 300 the scale stays at 300, and a largest value of
  // zero or less gives 300 too, not the smallest step.
  const std::pair<double, double> cases[] = {{45, 50},   {50, 50}, {50.01, 80}, {0.5, 10}, {320, 300},
                                             {301, 300}, {0, 300}, {-1, 300},   {300, 300}};
  for (const auto& [largest, scale] : cases) EXPECT_EQ(dbpaint::DatabaseGraphScale(largest), scale) << largest;
}

// The first argument is the shown history step, with -1 for a candidate; the second is the
// language. Step 0 is the first formula and reads F, later steps read C and their number. Language
// 1 has no header, and the weighing style drops the one of language 9.
TEST(DatabasePainters, FormulaPanelHeaders) {
  EXPECT_EQ(dbpaint::FormulaPanelHeader(-1, 0), "CANDIDATE");
  EXPECT_EQ(dbpaint::FormulaPanelHeader(0, 0), "HISTORY    :F");
  EXPECT_EQ(dbpaint::FormulaPanelHeader(3, 0), "HISTORY    :C3");
  EXPECT_EQ(dbpaint::FormulaPanelHeader(2, 5), "配合履歴 補正2");
  EXPECT_EQ(dbpaint::FormulaPanelHeader(0, 1), "");
  EXPECT_EQ(dbpaint::FormulaPanelHeader(-1, 9), "捜索候補");
  EXPECT_EQ(dbpaint::FormulaPanelHeader(-1, 9, {.weighing = true}), "");  // the weighing editions have no Chinese
  EXPECT_EQ(dbpaint::FormulaPanelHeader(-1, 5, {.weighing = true}), "検索候補");
}

TEST(DatabasePainters, EightLanguageGraphListsTheOddGeometriesOfBothSamples) {
  core::MeasureConditions.GeometryCount = 5;
  core::MeasureConditions.BandCount = 31;
  // A recording canvas keeps each drawing call as text, so the test can check what was drawn and
  // where without comparing pixels.
  auto dc = gfx::Canvas::Recording({400, 300});
  core::AngleSpectra target{}, trial{};
  // A flat 0.45 is 45 percent as its largest value, which gives the scale of 50 looked for below;
  // the trial at 0.2 lies under it and does not change the scale.
  for (auto& g : target) g.fill(0.45);
  for (auto& g : trial) g.fill(0.2);
  dbpaint::PaintEditionGraph(*dc, {400, 300}, target, trial, dbpaint::EightLanguageGraphStyle(2));
  // With five geometries the rows are those of 15, 45 and 105 degrees, target then trial.
  std::vector<std::string> rows;
  bool scale = false, busy = false;
  for (const std::string& call : dc->Calls()) {
    if (call.find("SCALE:50.0") != std::string::npos) scale = true;
    if (call.find("Now Searching!!") != std::string::npos) busy = true;
    // The prefix picks the calls at x 600 and is 12 characters long, which is why the y value is
    // read from position 12 up to the next comma. Each row is kept as the first three characters
    // of its text and its y, such as " 15@700". The rows lie 45 units apart.
    if (call.rfind("TextOut(600,", 0) == 0 && call.find("ANGL") == std::string::npos &&
        call.find("Now") == std::string::npos)
      rows.push_back(call.substr(call.find('"') + 1, 3) + "@" + call.substr(12, call.find(',', 12) - 12));
  }
  EXPECT_TRUE(scale);
  EXPECT_TRUE(busy);
  EXPECT_EQ(rows, (std::vector<std::string>{" 15@700", " 45@655", "105@610", " 15@565", " 45@520", "105@475"}));
}

TEST(DatabasePainters, FormulaPanelListsEachLayerWithItsTotal) {
  core::CurrentWork = 0;
  core::CurrentLanguage = 0;
  core::CurrentHistoryStep = 0;
  core::ClearWorkSlot(0);
  core::ClearHistoryData(0);
  std::strcpy(core::ColorantName[0][1], "AB-RED");
  std::strcpy(core::ColorantName[0][2], "AB-BLUE");
  std::strcpy(core::ColorantName[0][3], "AB-NONE");
  core::GroupedFormula& f = core::HistoryTable[0].Formula;
  f.Ids[0] = 1, f.Amounts[0] = 2.0;  // base
  f.Ids[1] = 3, f.Amounts[1] = 0.0;  // no amount: no line
  f.Ids[4] = 2, f.Amounts[4] = 3.0;  // top
  // Paints the current globals on a fresh canvas and returns the text between the first and last
  // quotation mark of each TextOut call. The tests below change the globals between calls and not
  // the lambda's arguments, except for the style.
  const auto texts = [](const dbpaint::FormulaPanelStyle& style = {}) {
    auto dc = gfx::Canvas::Recording({300, 400});
    dbpaint::PaintFormulaPanel(*dc, {300, 400}, style);
    std::vector<std::string> out;
    for (const std::string& call : dc->Calls())
      if (call.rfind("TextOut(", 0) == 0)
        out.push_back(call.substr(call.find('"') + 1, call.rfind('"') - call.find('"') - 1));
    return out;
  };
  core::WorkTable[0].CoatType = 4;  // three-coat: absorption 5-6 belong to the top layer
  EXPECT_EQ(texts(), (std::vector<std::string>{"HISTORY    :F", "01:RED                      20.0g",
                                               "                   Total    20.0g", "01:BLUE                     30.0g",
                                               "                   Total    30.0g"}));
  core::WorkTable[0].CoatType = 108;  // no layout of its own in the tablet panel: the header alone
  EXPECT_EQ(texts(), std::vector<std::string>{"HISTORY    :F"});

  // The weighing panel lists a shown candidate's slot formula by layer, by its own coat type.
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  core::ClearOutputData(0);
  core::OutputRecord& o = core::OutputTable[0];
  // In the weighing style a shown candidate brings its coat type in this mark. It selects the slot
  // formula, whose fourth colorant is in layer 1 while the first three are in layer 0.
  o.OutputMark1 = 108;
  for (int k = 0; k < 4; ++k)
    o.Slots.Ids[k] = 1, o.Slots.Classes[k] = 0, o.Slots.Amounts[k] = 1.0, o.Slots.Layers[k] = k < 3 ? 0 : 1;
  auto dc = gfx::Canvas::Recording({300, 400});
  dbpaint::PaintFormulaPanel(*dc, {300, 400}, {true});
  std::vector<std::string> lines;
  for (const std::string& call : dc->Calls())
    if (call.rfind("TextOut(", 0) == 0) lines.push_back(call.substr(call.find('"') + 1, 3));
  // Read as header, three colorants and their total, then one colorant and its total. The blank
  // entries are the total lines, which begin with spaces.
  EXPECT_EQ(lines, (std::vector<std::string>{"CAN", "01:", "02:", "03:", "   ", "01:", "   "}));

  // Under Chinese the weighing panel shows no header and English totals; the tablet panel speaks Chinese.
  core::CurrentLanguage = core::kLanguageChinese;
  const std::vector<std::string> weighing = texts({.weighing = true});
  ASSERT_EQ(weighing.size(), 7u);
  EXPECT_EQ(weighing[0], "");
  EXPECT_EQ(weighing[4], "                   Total    30.0g");
  // The tablet style takes the layout from the work even for a shown candidate: the candidate's
  // own mark is still 108, which would give the header alone.
  core::WorkTable[0].CoatType = 4;
  o.Formula.Ids[0] = 1, o.Formula.Amounts[0] = 2.0;
  const std::vector<std::string> tablet = texts();
  ASSERT_EQ(tablet.size(), 4u);  // the empty top layer keeps its total
  EXPECT_EQ(tablet[0], "捜索候補");
  EXPECT_EQ(tablet[2], "                   合計     20.0g");
  core::CurrentLanguage = 0;
}

// The fills of the colour strips (at x `left`) in paint order: top, bottom and RGB.
struct StripFill {
  int top, bottom;
  std::array<int, 3> rgb;
};
// Picks the strip fills out of all recorded calls. A call counts when all seven numbers were read
// and the rectangle starts at the given x and is 20 units wide, which leaves out the other fills.
// The order of the calls is kept, and the callers rely on it to find a strip's steps by index.
std::vector<StripFill> StripFills(const std::vector<std::string>& calls, int left) {
  std::vector<StripFill> out;
  for (const std::string& call : calls) {
    int x0, y0, x1, y1, r, g, b;
    if (std::sscanf(call.c_str(), "FillSolidRect(%d,%d,%d,%d,RGB(%d,%d,%d))", &x0, &y0, &x1, &y1, &r, &g, &b) == 7 &&
        x0 == left && x1 == left + 20)
      out.push_back({y0, y1, {r, g, b}});
  }
  return out;
}

// Each colorant with an amount gets a strip of 60 fills that walks through its geometries in the
// order 2, 1, 0, 1, 2, 3, 4, with ten steps from one to the next. The test works out every step
// from the colorant's spectra and compares it with what was painted.
TEST_F(DatabaseWindowTest, FormulaPanelColourStrips) {
  core::CurrentWork = 0;
  core::CurrentLanguage = 0;
  core::CurrentHistoryStep = 0;
  core::ClearWorkSlot(0);
  core::ClearHistoryData(0);
  core::MeasureConditions.BandCount = 31;
  std::strcpy(core::ColorantName[core::kAbsorption][1], "AB-BLUE");
  std::strcpy(core::ColorantName[core::kMetallic][2], "EM-ALU");
  std::strcpy(core::ColorantName[core::kFlopControl][4], "FF-ADD");
  // The absorption colorant's panels: the first level panel and the solid colours' third.
  core::ClLevelSpectraW[1][0] = Sample(0.05, 0.6, 5);
  // The two absorption panels get different spectra, so the test can see which one the layout
  // used: the level panel for the two-coat type and the third step panel for the solid type.
  core::ClStepSpectraW[1][2] = Sample(0.05, 0.6, 28);
  core::EmLevelSpectraW[2][0] = Sample(0.3, 0.3, 15);
  core::GroupedFormula& f = core::HistoryTable[0].Formula;
  f.Ids[0] = 1, f.Amounts[0] = 2.0;
  f.Ids[1] = 3, f.Amounts[1] = 0.0;  // no amount: neither line nor strip
  f.Ids[core::kMetallicSlot0] = 2, f.Amounts[core::kMetallicSlot0] = 1.0;
  core::HistoryTable[0].ExtraIds[0] = 4, core::HistoryTable[0].ExtraAmounts[0] = 0.5f;  // an additive: no strip

  struct Case {
    const char* name;
    int coat, geometries;
    const core::AngleSpectra* absorption;
  } cases[] = {
      {"two-coat", 0, 5, &core::ClLevelSpectraW[1][0]},
      {"solid", 3, 5, &core::ClStepSpectraW[1][2]},
      {"three geometries", 0, 3, &core::ClLevelSpectraW[1][0]},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    core::WorkTable[0].CoatType = c.coat;
    core::MeasureConditions.GeometryCount = c.geometries;
    auto dc = gfx::Canvas::Recording({300, 400});
    dbpaint::PaintFormulaPanel(*dc, {300, 400});
    // With a width of 300 the strips start at x 11; the repeated check at the end of the test uses
    // that number directly.
    const int left = 300 * 2 / 100 + 5;
    const std::vector<StripFill> fills = StripFills(dc->Calls(), left);
    ASSERT_EQ(fills.size(), 120u);  // two strips of 60 steps; the additive has none
    // The strips cover the top 18 units of rows 2 and 3 (24 units a row).
    EXPECT_EQ(fills[0].top, 48);
    EXPECT_EQ(fills[59].bottom, 66);
    EXPECT_EQ(fills[60].top, 72);
    EXPECT_EQ(fills[119].bottom, 90);
    EXPECT_NE(fills[0].rgb, fills[20].rgb);  // geometries 2 and 0 differ: the colours are real

    // The strips follow the lines of the panel: absorption first, metallic second. The metallic
    // source is the same in all cases, while the absorption source depends on the coat type.
    const core::AngleSpectra* sets[2] = {c.absorption, &core::EmLevelSpectraW[2][0]};
    for (int k = 0; k < 2; ++k) {
      int colour[5][3];
      // With three geometries the index stops at 2, so colours 3 and 4 are copies of colour 2.
      // That is the same fallback the panel must make when the spectra of the last two are not in
      // use.
      for (int g = 0; g < 5; ++g)
        core::SpectrumToDisplayRGB((*sets[k])[static_cast<std::size_t>(std::min(g, c.geometries - 1))].data(),
                                   colour[g]);
      // Six pairs of start and end geometry. Each pair starts where the one before ended, so the
      // strip has no jump in colour.
      constexpr int kSegments[6][2] = {{2, 1}, {1, 0}, {0, 1}, {1, 2}, {2, 3}, {3, 4}};
      for (int i = 0; i < 60; ++i) {
        // t is the position inside a segment. For i = 13 the segment is 1 and t is 3: seven tenths
        // of geometry 1 and three tenths of geometry 0, so a channel going from 100 to 50 gives
        // 85. The sum is cut to a whole number, not rounded, and the test does the same.
        const int t = i % 10;
        const int* from = colour[kSegments[i / 10][0]];
        const int* to = colour[kSegments[i / 10][1]];
        for (int ch = 0; ch < 3; ++ch)
          ASSERT_EQ(fills[static_cast<std::size_t>(60 * k + i)].rgb[static_cast<std::size_t>(ch)],
                    static_cast<int>(from[ch] * (10 - t) / 10.0 + to[ch] * t / 10.0))
              << "strip " << k << " step " << i;
      }
    }
    if (c.geometries == 3) {
      // Without a fourth and fifth geometry the last two segments hold the third one's colour.
      for (int i = 40; i < 60; ++i) EXPECT_EQ(fills[static_cast<std::size_t>(i)].rgb, fills[0].rgb) << i;
    }
  }
  // The absorption strip differs between the solid and the two-coat layout.
  core::WorkTable[0].CoatType = 0;
  core::MeasureConditions.GeometryCount = 5;
  auto plain = gfx::Canvas::Recording({300, 400});
  dbpaint::PaintFormulaPanel(*plain, {300, 400});
  core::WorkTable[0].CoatType = 3;
  auto solid = gfx::Canvas::Recording({300, 400});
  dbpaint::PaintFormulaPanel(*solid, {300, 400});
  EXPECT_NE(StripFills(plain->Calls(), 11)[0].rgb, StripFills(solid->Calls(), 11)[0].rgb);

  // The panel tables are global and outlive the fixture, so the spectra set here are removed
  // again; other tests would otherwise paint them.
  core::ClLevelSpectraW[1][0] = {};
  core::ClStepSpectraW[1][2] = {};
  core::EmLevelSpectraW[2][0] = {};
}

// --- the tablet dialog

class TabletDialogTest : public DatabaseWindowTest {
 protected:
  void SetUp() override {
    DatabaseWindowTest::SetUp();
    // Edition 10 is one in which "All search by colour" acts. Tests that check edition 8 or 12
    // change the code in their own body.
    core::EditionCode = 10;
  }
};

// The work is at hue centre 15.0 and the entries at offsets 0.3, 0.1, 0.2 and 0.4, mixed over both
// sets. The candidates must come out by closeness and not by set or order of registration: AB2,
// AB3, AB1, AB4, hence the sets 1, 0, 1, 0.
TEST_F(TabletDialogTest, AllSearchByColorStartsTheEditModeWithCandidatesByScore) {
  // Private entries at distances 3 and 1, general ones at 2 and 4 (hue centre offsets).
  Register(1, "AB1", Sample(0.20, 0.50, 15.3));
  Register(1, "AB2", Sample(0.20, 0.50, 15.1));
  Register(0, "AB3", Sample(0.20, 0.50, 15.2));
  Register(0, "AB4", Sample(0.20, 0.50, 15.4));
  MakeWork(0, Sample(0.20, 0.50, 15.0));
  core::ClearHistoryData(0);
  // No history step is shown, as when the user has a target but has not chosen a trial yet.
  core::CurrentHistoryStep = -1;
  platform::text::CopyToField("AB", core::WorkTable[0].HeaderText3);
  std::vector<std::string> seen_codes;
  std::vector<int> seen_sets;
  // The candidate dialog is replaced by this reader. It looks at the candidates at the moment the
  // real dialog would open, which also proves that they were loaded before that.
  answers_.Answer(candidates::kCandidateTabletDialogId, [&] {
    for (int i = 0; i < DBHitTable.count; ++i) {
      seen_codes.push_back(core::OutputTable[i].HeaderText3);
      seen_sets.push_back(core::OutputTable[i].OutputMark4);
    }
    return static_cast<int>(ui::IDOK);
  });
  testkit::Prompts prompts;
  CDBctlDialogByk dlg;
  const int result = testkit::RunModal(dlg, [](testkit::Driver& d) { d.Click(userdb::kAllSearchByColor); });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Start User Data Base Edit Mode."});
  EXPECT_EQ(::database::UserDbEditMode, 1);
  EXPECT_EQ(seen_codes, (std::vector<std::string>{"AB2", "AB3", "AB1", "AB4"}));
  EXPECT_EQ(seen_sets, (std::vector<int>{1, 0, 1, 0}));
  // A lower score is a better match. Hit row and candidate row must still agree after the sorting,
  // which the marks for entry and set check below.
  for (int i = 1; i < DBHitTable.count; ++i) EXPECT_LE(DBHitTable.score[i - 1], DBHitTable.score[i]);
  for (int i = 0; i < DBHitTable.count; ++i) {
    EXPECT_EQ(core::OutputTable[i].OutputMark2, DBHitTable.entry[i]);
    EXPECT_EQ(core::OutputTable[i].OutputMark4, DBHitTable.set_code[i]);
  }
  // The prefix '*' was the search's only: the patterns hold the text as typed.
  EXPECT_STREQ(::database::DBSearchCriteria.header_pattern3, "AB");
}

// A candidate's colour values are differences from a reference. For a private hit that reference
// is the target stored with its entry, for a general hit the target of the current work. Both
// kinds are loaded in one search here, so a reference kept from one candidate to the next would
// show.
TEST_F(TabletDialogTest, AllSearchByColorPrivateCandidatesKeepTheirEntrysTarget) {
  const core::AngleSpectra own_target = Sample(0.30, 0.40, 12), private_trial = Sample(0.20, 0.50, 15.1);
  const core::AngleSpectra general_trial = Sample(0.20, 0.50, 15.2);
  Register(1, "AB1", own_target, private_trial);
  Register(0, "AB3", Sample(0.25, 0.45, 13), general_trial);
  const core::AngleSpectra current = Sample(0.20, 0.50, 15.0);
  MakeWork(0, current);
  core::ClearHistoryData(0);
  core::CurrentHistoryStep = -1;
  platform::text::CopyToField("AB", core::WorkTable[0].HeaderText3);
  // Stands in the target slot of the second candidate. A general hit there brings no target of its
  // own, so the load has to clear the slot and not just skip it.
  core::CandidateTargetSpectra[1][0][0] = 9.0;  // left from an earlier load
  struct Seen {
    int set;
    core::AngleSpectra target;
    double colour[10][4];
  };
  std::vector<Seen> seen;
  answers_.Answer(candidates::kCandidateTabletDialogId, [&] {
    for (int i = 0; i < DBHitTable.count; ++i) {
      Seen v{core::OutputTable[i].OutputMark4, core::CandidateTargetSpectra[i], {}};
      std::memcpy(v.colour, core::OutputTable[i].ColourValues, sizeof v.colour);
      seen.push_back(v);
    }
    return static_cast<int>(ui::IDOK);
  });
  testkit::Prompts prompts;
  CDBctlDialogByk dlg;
  EXPECT_EQ(testkit::RunModal(dlg, [](testkit::Driver& d) { d.Click(userdb::kAllSearchByColor); }), ui::IDOK);
  ASSERT_EQ(seen.size(), 2u);
  // One private hit, set 1, and one general hit, set 0, add up to 1. The two are then told apart
  // by set, which keeps the test independent of their order in the list.
  ASSERT_EQ(seen[0].set + seen[1].set, 1);
  const Seen& mine = seen[0].set == 1 ? seen[0] : seen[1];
  const Seen& general = seen[0].set == 1 ? seen[1] : seen[0];
  for (int g = 0; g < 5; ++g) {
    SCOPED_TRACE(g);
    for (int b = 0; b < 31; ++b)
      ASSERT_FLOAT_EQ(static_cast<float>(mine.target[g][b]), static_cast<float>(own_target[g][b])) << b;
    EXPECT_EQ(general.target[g], core::Spectrum31{});  // general hits bring no target of their own
    // The private candidate is measured against its entry's target, the general one against the work's.
    const core::ColourTriple own = ::database::testing::StoredLab(own_target[g]);
    const core::ColourTriple work = core::SpectrumToLab(current[g]);
    const core::ColourTriple mine_lab = ::database::testing::StoredLab(private_trial[g]);
    const core::ColourTriple general_lab = ::database::testing::StoredLab(general_trial[g]);
    for (int c = 0; c < 3; ++c) {
      EXPECT_NEAR(mine.colour[g][c], mine_lab[c] - own[c], 1e-6);
      EXPECT_NEAR(general.colour[g][c], general_lab[c] - work[c], 1e-6);
    }
    EXPECT_GT(std::abs(own[0] - work[0]) + std::abs(own[1] - work[1]) + std::abs(own[2] - work[2]),
              0.1);  // the references differ
  }
}

// Each set's hits are ranked before the joined ranking, which does not keep the order of
// equal scores: a private copy of a general entry lists ahead of it.
TEST_F(TabletDialogTest, AllSearchByColorRanksEachSetBeforeJoiningThem) {
  Register(1, "AB1", Sample(0.20, 0.50, 15.2));
  Register(0, "AB3", Sample(0.20, 0.50, 15.2));  // the same colour in the general set
  // Registered last, this entry is found behind AB3 although it is closer, so the general set has
  // something to put in order before the sets are joined.
  Register(0, "AB4", Sample(0.20, 0.50, 15.1));  // closer, found after it
  MakeWork(0, Sample(0.20, 0.50, 15.0));
  core::ClearHistoryData(0);
  core::CurrentHistoryStep = -1;
  platform::text::CopyToField("AB", core::WorkTable[0].HeaderText3);
  std::vector<std::string> seen;
  answers_.Answer(candidates::kCandidateTabletDialogId, [&] {
    for (int i = 0; i < DBHitTable.count; ++i) seen.push_back(core::OutputTable[i].HeaderText3);
    return static_cast<int>(ui::IDOK);
  });
  testkit::Prompts prompts;
  CDBctlDialogByk dlg;
  EXPECT_EQ(testkit::RunModal(dlg, [](testkit::Driver& d) { d.Click(userdb::kAllSearchByColor); }), ui::IDOK);
  ASSERT_EQ(DBHitTable.count, 3);
  // The tie must be exact for this test to mean anything: with any difference in score the order
  // of AB1 and AB3 would follow from the ranking alone.
  EXPECT_EQ(DBHitTable.score[1], DBHitTable.score[2]);
  EXPECT_EQ(seen, (std::vector<std::string>{"AB4", "AB1", "AB3"}));
}

TEST_F(TabletDialogTest, AllSearchByColorChecks) {
  // The work has a valid target here, so the missing reaction comes from the edition and not from
  // the input: no message appears and the edit mode stays off.
  core::EditionCode = 8;  // the button does nothing
  MakeWork(0, Sample(0.2, 0.5, 15));
  testkit::Prompts prompts;
  {
    CDBctlDialogByk dlg;
    testkit::RunModal(dlg, [](testkit::Driver& d) {
      d.Click(userdb::kAllSearchByColor);
      EXPECT_TRUE(d.dialog().IsModalRunning());
      d.Click(userdb::kCancel);
    });
  }
  EXPECT_EQ(prompts.Count(), 0u);
  EXPECT_EQ(::database::UserDbEditMode, 0);
  core::EditionCode = 10;
  // Back in an edition that has the button, now without a target. The same prompt recorder is used
  // for both parts, so the one message expected below must come from this part.
  MakeWork(0, core::AngleSpectra{});  // no target
  {
    CDBctlDialogByk dlg;
    testkit::RunModal(dlg, [](testkit::Driver& d) {
      d.Click(userdb::kAllSearchByColor);
      d.Click(userdb::kCancel);
    });
  }
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Target Color Information not Input."});
}

// Edition 8's window speaks English, Japanese and Chinese: its captions and messages; under
// another language the template's English captions stand and no message is shown.
TEST_F(TabletDialogTest, EditionEightSpeaksEnglishJapaneseAndChineseAlone) {
  core::EditionCode = 8;
  MakeWork(0, core::AngleSpectra{});  // no target
  const struct {
    int language;
    const char* cancel;
    std::vector<std::string> messages;  // the user database's colour search, then the database's
  } cases[] = {
      {core::kLanguageEnglish,
       "Cancel",
       {"Target Color Information not Input.", "Target Color Information not Input."}},
      {core::kLanguageJapanese, "戻る", {"目標色が計測されていません.", "目標色が計測されていません."}},
      {core::kLanguageChinese, "返回", {"未測量目標顔色.", "未測量目標顔色"}},
      {core::kLanguageKorean, "Cancel", {}},
      {core::kLanguageVietnamese, "Cancel", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    core::CurrentLanguage = c.language;
    testkit::Prompts prompts;
    CDBctlDialogByk dlg;
    testkit::RunModal(dlg, [&c](testkit::Driver& d) {
      EXPECT_EQ(d.Text(userdb::kCancel), c.cancel);
      d.Click(userdb::kUserDbSearchByColor);
      d.Click(userdb::kDbSearchByColor);
      d.Click(userdb::kCancel);
    });
    EXPECT_EQ(prompts.Texts(), c.messages);
  }
  core::CurrentLanguage = 0;
}

// Two refusals come first, each for a single reason: a blank code with a step shown, then a good
// code with no step shown. The private set must still be empty after both. The accepted save then
// stores the correction step together with the steps before it.
TEST_F(TabletDialogTest, SaveRefusalsAndASavedCorrectionStep) {
  MakeWork(0, Sample(0.2, 0.5, 15));
  core::ClearHistoryData(0);
  for (int t = 0; t < 3; ++t) MakeTrial(t, Sample(0.2, 0.5, 15.0 + t * 0.1), 2);
  const std::string comment(60, 'k');  // longer than the 31 of a search pattern
  testkit::Prompts prompts;
  {
    core::CurrentHistoryStep = 2;
    CDBctlDialogByk dlg;
    testkit::RunModal(dlg, [](testkit::Driver& d) {
      d.Type(userdb::kColorCode, " ");
      d.Click(userdb::kSaveInUserDb);
      d.Click(userdb::kCancel);
    });
    // Step -1 means that a candidate is shown. The code is valid this time, so the message about
    // missing data is about the step.
    core::CurrentHistoryStep = -1;
    CDBctlDialogByk candidate;
    testkit::RunModal(candidate, [](testkit::Driver& d) {
      d.Type(userdb::kColorCode, "RED");
      d.Click(userdb::kSaveInUserDb);
      d.Click(userdb::kCancel);
    });
  }
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"Not Input Header Data.", "Actual data is nothing."}));
  EXPECT_TRUE(Bytes(SetFile("DBT.dat", "DataBaseP")).empty());

  prompts.Clear();
  core::CurrentHistoryStep = 2;
  CDBctlDialogByk dlg;
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Type(userdb::kColorCode, "RED 9");
    d.Type(userdb::kComment, comment);
    d.Leave(userdb::kComment);
    EXPECT_EQ(d.Text(userdb::kComment), comment);
    d.Click(userdb::kSaveInUserDb);
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Data Base Registrate Completed."});
  // The typed comment goes to every step that is saved, from the first trial to the shown one, and
  // not just to step 2.
  for (int s = 0; s <= 2; ++s) EXPECT_EQ(std::string(core::HistoryTable[s].Comment), comment) << s;
  // Three steps make one entry, so the header file holds a single record of 240 bytes. The search
  // index counts steps instead and has three rows for it.
  EXPECT_EQ(Bytes(SetFile("DBT.dat", "DataBaseP")).size(), 240u);
  EXPECT_STREQ(core::WorkTable[0].HeaderText3, "RED 9");
  // The entry's comment is the full one, not the 31 characters of the search pattern.
  core::DBSetSelector = 1;
  ASSERT_EQ(::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartComment, 0, 2), 0);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(core::DBCommentRecordBuffer)), comment);
  EXPECT_EQ(::database::DBSearchIndex.private_set.count, 3);
}

// In the edit mode a save rewrites the entry of the shown candidate, found by its marks:
// OutputMark4 holds the set and OutputMark2 the entry. A candidate of the general set has to be
// refused, since its entry number would otherwise hit an unrelated private entry; here both sets
// have an entry 0.
TEST_F(TabletDialogTest, EditModeRewritesOnlyAPrivateCandidate) {
  Register(1, "P1", Sample(0.2, 0.5, 15));
  Register(0, "G1", Sample(0.2, 0.5, 15));
  MakeWork(0, Sample(0.2, 0.5, 15));
  core::ClearHistoryData(0);
  MakeTrial(0, Sample(0.2, 0.5, 15), 3);
  ::database::UserDbEditMode = 1;
  core::CurrentHistoryStep = -1;
  core::CurrentOutput = 0;
  core::ClearOutputData(0);
  core::OutputTable[0].OutputMark5 = 1;
  core::OutputTable[0].OutputMark4 = 0;  // a general-set candidate
  platform::text::CopyToField("G1", core::OutputTable[0].HeaderText3);
  testkit::Prompts prompts;
  {
    CDBctlDialogByk dlg;
    testkit::RunModal(dlg, [](testkit::Driver& d) {
      EXPECT_EQ(d.Text(userdb::kColorCode), "G1");  // the texts come from the shown hit
      d.Click(userdb::kSaveInUserDb);
      d.Click(userdb::kCancel);
    });
  }
  EXPECT_EQ(prompts.Texts(),
            std::vector<std::string>{"The shown candidate is not a User DB entry: it can not be rewritten."});
  // The edit mode is off after the refused save and Cancel, so the second part has to switch it on
  // again before it opens the dialog.
  EXPECT_EQ(::database::UserDbEditMode, 0);

  prompts.Clear();
  ::database::UserDbEditMode = 1;
  core::OutputTable[0].OutputMark4 = 1;
  core::OutputTable[0].OutputMark2 = 0;
  // The new code is not typed: the dialog takes it from the shown candidate when it opens and the
  // save writes it from there.
  platform::text::CopyToField("P1 NEW", core::OutputTable[0].HeaderText3);
  CDBctlDialogByk dlg;
  EXPECT_EQ(testkit::RunModal(dlg, [](testkit::Driver& d) { d.Click(userdb::kSaveInUserDb); }), ui::IDOK);
  EXPECT_EQ(Bytes(SetFile("DBT.dat", "DataBaseP")).size(), 240u);  // rewritten, not added
  core::DBSetSelector = 1;
  ASSERT_EQ(::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartHeader, 0, 0), 0);
  EXPECT_EQ(std::string(::database::HeaderTextField(core::DBHeaderRecordBuffer, 3).data()), "P1 NEW");
}

TEST_F(TabletDialogTest, DataEditOfAShownTrialStoresItsBatchTotalInTheWork) {
  for (const int answer : {ui::IDCANCEL, ui::IDOK}) {
    SCOPED_TRACE(answer);
    MakeWork(0, Sample(0.2, 0.5, 15));
    core::ClearHistoryData(0);
    MakeTrial(0, Sample(0.2, 0.5, 15), 2);
    MakeTrial(1, Sample(0.2, 0.5, 15.1), 3);
    ::database::TrialBatchTotal(core::HistoryTable[1]) = 345.5;
    engine::BatchSize(core::WorkTable[0]) = 12.0;
    core::CurrentHistoryStep = 1;
    core::SimulationEditMode = 0;
    // Starts at a value the dialog does not use, so the check for 1 also fails if the dialog was
    // not opened at all.
    int mode = -1;
    answers_.Answer(simulation::kCompactTabletDialogId, [&] {
      mode = core::SimulationEditMode;
      return answer;
    });
    CDBctlDialogByk dlg;
    testkit::RunModal(dlg, [](testkit::Driver& d) {
      d.Click(userdb::kDataEdit);
      EXPECT_TRUE(d.dialog().IsModalRunning());  // Data Edit leaves the dialog open
      d.Click(userdb::kCancel);
    });
    EXPECT_EQ(mode, 1);  // opened as the formula edit
    // The Cancel pass comes first and the OK pass last, so the stored work read after the loop is
    // the one of the OK pass.
    const double expected = answer == ui::IDOK ? 345.5 : 12.0;
    EXPECT_EQ(engine::BatchSize(core::WorkTable[0]), expected);
  }
  // The stored work carries it too.
  engine::BatchSize(core::WorkTable[0]) = 0;
  // The value in memory was set to 0 just before, so 345.5 can only come back from the work's
  // file.
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  EXPECT_EQ(engine::BatchSize(core::WorkTable[0]), 345.5);

  // The edition-12 picture's formula edit opens the same dialog but stores nothing.
  core::EditionCode = 12;
  engine::BatchSize(core::WorkTable[0]) = 12.0;
  core::SimulationEditMode = 0;
  int opened = 0;
  answers_.Answer(simulation::kCompactTabletDialogId, [&] {
    // Adds the edit mode instead of counting calls: the sum is 1 when the dialog opened once as
    // the formula edit, and stays 0 when it opened in the other mode or not at all.
    opened += core::SimulationEditMode;
    return static_cast<int>(ui::IDOK);
  });
  CDBctlDialogByk dlg;
  testkit::RunModal(dlg, [](testkit::Driver& d) {
    d.LeftClickAt({400, 660});
    d.LeftClickAt({900, 660});  // Cancel
  });
  EXPECT_EQ(opened, 1);
  EXPECT_EQ(engine::BatchSize(core::WorkTable[0]), 12.0);
}

// Beyond writing the picture, the test checks that the absorption strip can be seen in it. It
// works out ten colours of the strip beforehand, reads the saved file back and counts the pixels
// that have one of them.
TEST_F(TabletDialogTest, Screenshot) {
  MakeWork(0, Sample(0.2, 0.5, 15));
  core::ClearHistoryData(0);
  MakeTrial(0, Sample(0.22, 0.45, 14), 1);
  core::HistoryTable[0].ExtraIds[0] = 4, core::HistoryTable[0].ExtraAmounts[0] = 0.5f;
  core::CurrentHistoryStep = 0;
  core::ClLevelSpectraW[1][0] = Sample(0.05, 0.6, 5);
  core::EmLevelSpectraW[1][0] = Sample(0.3, 0.3, 15);
  // The colours of the absorption strip's steps within geometries 0 to 1.
  int rgb[2][3];
  for (int g = 0; g < 2; ++g)
    core::SpectrumToDisplayRGB(core::ClLevelSpectraW[1][0][static_cast<std::size_t>(g)].data(), rgb[g]);
  std::vector<gfx::Color> steps;
  for (int t = 0; t < 10; ++t) {
    int c[3];
    // The same blend and the same cut to whole numbers as in the panel's strips, here for the
    // segment from geometry 0 to geometry 1. A rounded value could miss the painted colour by one
    // and not be found.
    for (int k = 0; k < 3; ++k) c[k] = static_cast<int>(rgb[0][k] * (10 - t) / 10.0 + rgb[1][k] * t / 10.0);
    steps.push_back(gfx::RGB(c[0], c[1], c[2]));
  }
  CDBctlDialogByk dlg;
  testkit::RunModal(dlg, [](testkit::Driver& d) {
    d.Paint();
    // The graph shows target and trial; the formula panel lists the absorption and metallic
    // colorants with their colour strips and the additive without one.
    EXPECT_TRUE(d.Screenshot("user_database_dialog.png"));
    d.Click(userdb::kCancel);
  });
  gfx::Image shot;
  ASSERT_TRUE(shot.Load(testkit::ScreenshotDir() / "user_database_dialog.png"));
  int strip_pixels = 0;
  // The whole picture is searched, so the check does not depend on the place of the panel. A match
  // adds 1, and one pixel is enough.
  for (int y = 0; y < shot.Height(); ++y)
    for (int x = 0; x < shot.Width(); ++x)
      strip_pixels += std::find(steps.begin(), steps.end(), shot.GetPixel(x, y)) != steps.end();
  EXPECT_GT(strip_pixels, 0);  // the absorption strip is on screen
  core::ClLevelSpectraW[1][0] = {};
  core::EmLevelSpectraW[1][0] = {};
}

TEST_F(TabletDialogTest, EditionFaces) {
  testkit::Prompts prompts;
  // The variant shows or hides two commands within edition 10. Edition 12 hides most of the
  // controls instead, because its commands are areas of a picture.
  for (int variant : {0, 1}) {
    core::EditionVariant = variant;
    CDBctlDialogByk dlg;
    testkit::RunModal(dlg, [variant](testkit::Driver& d) {
      EXPECT_EQ(d.Visible(userdb::kConvert), variant == 1);
      EXPECT_EQ(d.Visible(userdb::kSaveInDb), variant == 1);
      d.Click(userdb::kCancel);
    });
  }
  core::EditionCode = 12;
  CDBctlDialogByk dlg;
  testkit::RunModal(dlg, [](testkit::Driver& d) {
    EXPECT_FALSE(d.Visible(userdb::kSaveInUserDb));
    EXPECT_FALSE(d.Visible(userdb::kAllSearchByColor));
    EXPECT_FALSE(d.Visible(userdb::kLabels[0]));
    EXPECT_TRUE(d.Visible(userdb::kDataEdit));
    EXPECT_FALSE(d.Visible(userdb::kSaveInDb));
    bool opened = false;
    // The handler has to be set before the click: the click opens the edit dialog and does not
    // return until that has closed.
    testkit::OnNextModal([&opened](testkit::Driver& edit) {
      opened = edit.Visible(1045);  // the compact dialog's difference graph
      edit.Escape();
    });
    d.LeftClickAt({400, 670});  // the picture's formula-edit area
    EXPECT_TRUE(opened);
    d.Escape();
  });
  EXPECT_TRUE(prompts.Texts().empty());
}

// The owner-drawn buttons: the edition's face and a raised edge; a focused one also shows its
// focus frame, and a sunken edge while it is pressed.
TEST_F(TabletDialogTest, ButtonEdgesFollowFocusAndPress) {
  const gfx::Color white = gfx::RGB(255, 255, 255), dark = gfx::RGB(64, 64, 64);
  const gfx::Color face = gfx::RGB(77, 124, 168);
  const auto cases = gui::testing::OwnerButtonCases(face, dark);  // at (1, 1), inside the raised edge
  CDBctlDialogByk dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.state);
      // Draws a single button in the given state into its own image of 80 by 24 pixels, so neither
      // the real focus nor the mouse has to be moved. The outer corner is white in every state,
      // and the pixel inside it tells raised from sunken.
      gfx::Image button = gui::testing::DrawnOwnerButton(dlg, userdb::kCancel, c.state, 80, 24);
      EXPECT_EQ(button.GetPixel(0, 0), white);
      EXPECT_EQ(button.GetPixel(1, 1), c.corner);
      // The dotted focus frame inverts every other pixel of its edge.
      EXPECT_EQ(button.GetPixel(3, 3) != button.GetPixel(4, 3), c.frame);
    }
    d.Click(userdb::kCancel);
  });
}

// Three records share the key MAKERA and one has MAKERB. The list shows the empty line and one
// line a key, three items in all, and the index table leads from an item back to its record.
TEST_F(TabletDialogTest, MakerListListsEachKeyOnce) {
  std::memset(core::DbMasterTable, 0, sizeof core::DbMasterTable);
  for (int r = 0; r < 4; ++r) {
    std::memcpy(core::DbMasterTable[r], r < 3 ? "MAKERA" : "MAKERB", 6);
    // The key is at the start of the record and the display line at byte 65. The list groups by
    // the key and shows the line.
    std::memcpy(core::DbMasterTable[r] + 65, r < 3 ? "Maker A line" : "Maker B line", 12);
  }
  testkit::Prompts prompts;
  CDBctlDialogByk dlg;
  testkit::RunModal(dlg, [](testkit::Driver& d) {
    ui::ComboBox list = d.Get<ui::ComboBox>(userdb::kCarMaker);
    ASSERT_EQ(list.GetCount(), 3);
    EXPECT_EQ(list.GetLBText(2), "Maker B line");
    d.Choose(userdb::kCarMaker, 2);
    d.Click(userdb::kCancel);
  });
  // Item 0 is the empty line and has -1, item 1 the first MAKERA record, item 2 the MAKERB record
  // in row 3. The value after the last item is 4, the row behind the records in use.
  EXPECT_EQ((std::vector<int>{::database::MakerListIndex[0], ::database::MakerListIndex[1],
                              ::database::MakerListIndex[2], ::database::MakerListIndex[3]}),
            (std::vector<int>{-1, 0, 3, 4}));
  EXPECT_STREQ(core::WorkTable[0].HeaderText4, "Maker B line");
  EXPECT_EQ(::database::WorkMakerSelection[0], 2);
}

// The texts come from the work, or from the shown hit in the edit mode; the comment from the
// shown step or candidate alone. A text left in its edit is cut to its pattern.
TEST_F(TabletDialogTest, OpeningTextsAndTheirCutOnLeavingAnEdit) {
  testkit::Prompts prompts;
  platform::text::CopyToField("WORK", core::WorkTable[0].HeaderText3);
  platform::text::CopyToField("HIT", core::OutputTable[0].HeaderText3);
  platform::text::CopyToField("candidate note", core::OutputTable[0].Comment);
  platform::text::CopyToField("step note", core::HistoryTable[2].Comment);
  const struct {
    int edit_mode, trial;
    const char *code, *comment;
  } cases[] = {{0, -1, "WORK", "candidate note"}, {1, 2, "HIT", "step note"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.edit_mode);
    ::database::UserDbEditMode = c.edit_mode;
    core::CurrentOutput = 0;
    core::CurrentHistoryStep = c.trial;
    CDBctlDialogByk dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      EXPECT_EQ(d.Text(userdb::kColorCode), c.code);
      // The pattern must hold the text from the opening on, before any edit has been left, since a
      // search or save may follow without typing.
      EXPECT_EQ(dbdialog::Pattern(3), c.code);
      EXPECT_EQ(d.Text(userdb::kComment), c.comment);
      d.Type(userdb::kColorCode, std::string(70, 'k'));
      d.Leave(userdb::kColorCode);
      EXPECT_EQ(d.Text(userdb::kColorCode), std::string(63, 'k'));
      EXPECT_EQ(dbdialog::Pattern(3), std::string(63, 'k'));
      d.Type(userdb::kIdNumber, std::string(40, 'i'));
      d.Leave(userdb::kIdNumber);
      EXPECT_EQ(dbdialog::Pattern(2), std::string(31, 'i'));
      d.Click(userdb::kCancel);
    });
  }
}

// A display line that fills its record to the last byte is listed at its 60 characters.
TEST_F(TabletDialogTest, MakerListShowsSixtyCharactersOfTheDisplayLine) {
  std::memset(core::DbMasterTable, 0, sizeof core::DbMasterTable);
  std::memcpy(core::DbMasterTable[0], "MAKERA", 6);
  // Fills the record to its end and leaves no terminating zero, so the list has to stop at its own
  // limit. Reading on to the next zero would run into the next record.
  std::memset(core::DbMasterTable[0] + 65, 'L', sizeof core::DbMasterTable[0] - 65);
  CDBctlDialogByk dlg;
  testkit::RunModal(dlg, [](testkit::Driver& d) {
    EXPECT_EQ(d.Get<ui::ComboBox>(userdb::kCarMaker).GetLBText(1), std::string(60, 'L'));
    d.Click(userdb::kCancel);
  });
}

// --- the eight-language window

class EightLanguageTest : public DatabaseWindowTest {
 protected:
  void SetUp() override {
    DatabaseWindowTest::SetUp();
    core::EditionCode = 5;
  }
};

// The list answers Cancel, yet the window ends with OK, because the registration itself has
// succeeded. OTHER is already private entry 0, so the new one is entry 1 of set 1.
TEST_F(EightLanguageTest, RegistrationAddsAPrivateEntryAndListsIt) {
  Register(1, "OTHER", Sample(0.2, 0.5, 12));
  MakeWork(0, Sample(0.3, 0.4, 20));
  core::ClearHistoryData(0);
  MakeTrial(0, Sample(0.31, 0.4, 20), 4);
  core::CurrentHistoryStep = 0;
  platform::text::CopyToField("RDM 1", core::WorkTable[0].HeaderText3);
  RecordLists(ui::IDCANCEL);
  testkit::Prompts prompts;
  CDBctlDialogRd dlg;
  const int result = testkit::RunModal(dlg, [](testkit::Driver& d) {
    d.LeftClickAt({924, 399});  // just outside region 1
    EXPECT_TRUE(d.dialog().IsModalRunning());
    // Longer than the 31 characters of a short search pattern, the comment must still reach the
    // history whole.
    d.Type(dbrd::kComment, std::string(40, 'c'));
    d.Leave(dbrd::kComment);
    d.LeftClickAt({820, 399});
  });
  EXPECT_EQ(result, ui::IDOK);
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Data Base Registrate Completed."});
  EXPECT_EQ(Bytes(SetFile("DBT.dat", "DataBaseP")).size(), 2u * 240u);
  ASSERT_EQ(lists_.size(), 1u);
  EXPECT_EQ(lists_[0], (std::vector<Hit>{{1, 0, 1}}));
  EXPECT_EQ(std::string(core::HistoryTable[0].Comment), std::string(40, 'c'));
  // The row behind the only hit carries -1 as its set code and so cannot be taken for a hit of set
  // 0.
  EXPECT_EQ(DBHitTable.set_code[1], -1);
}

// The private entries are registered first but must be listed after the general ones, so the order
// comes from the join and not from the age of the entries.
TEST_F(EightLanguageTest, JoinedSearchListsGeneralHitsFirstAndRegionsFollowTheEdition) {
  for (int i = 0; i < 3; ++i) Register(1, "CODE P", Sample(0.2, 0.5, 12));
  for (int i = 0; i < 5; ++i) Register(0, "CODE G", Sample(0.2, 0.5, 12));
  MakeWork(0, Sample(0.2, 0.5, 12));
  platform::text::CopyToField("CODE*", core::WorkTable[0].HeaderText3);
  RecordLists(ui::IDCANCEL);
  testkit::Prompts prompts;
  CDBctlDialogRd dlg;
  testkit::RunModal(dlg, [](testkit::Driver& d) {
    d.LeftClickAt({700, 600});                 // region 6: the joined search by code
    EXPECT_TRUE(d.dialog().IsModalRunning());  // the list was cancelled
    d.Escape();
  });
  ASSERT_EQ(lists_.size(), 1u);
  const std::vector<Hit> expected = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0},
                                     {4, 0, 0}, {0, 0, 1}, {1, 0, 1}, {2, 0, 1}};
  EXPECT_EQ(lists_[0], expected);

  // Under edition 13 the joined search does nothing, and the general search still finds its five
  // entries. The recorder goes on answering Cancel, yet this search ends the window with OK, while
  // the joined search above left it open.
  core::EditionCode = 13;
  lists_.clear();
  CDBctlDialogRd second;
  const int result = testkit::RunModal(second, [](testkit::Driver& d) {
    d.LeftClickAt({700, 600});  // region 6 does nothing under edition 13
    EXPECT_TRUE(d.dialog().IsModalRunning());
    d.LeftClickAt({120, 600});  // region 2: the general set by code
  });
  EXPECT_EQ(result, ui::IDOK);
  ASSERT_EQ(lists_.size(), 1u);
  EXPECT_EQ(lists_[0].size(), 5u);
  EXPECT_EQ(dlg.picture_path(), "C:\\Corvane\\TL_RDM\\DATABASE_CONTROL_ENG.BMP");
}

// A click on the picture takes the text still being typed: the search reads the code typed, not
// the one the edit held before.
TEST_F(EightLanguageTest, AClickOnThePictureTakesTheTextBeingTyped) {
  for (int i = 0; i < 2; ++i) Register(0, "CODE G", Sample(0.2, 0.5, 12));
  Register(0, "OTHER", Sample(0.2, 0.5, 12));
  MakeWork(0, Sample(0.2, 0.5, 12));
  platform::text::CopyToField("OTHER", core::WorkTable[0].HeaderText3);
  RecordLists(ui::IDOK);
  testkit::Prompts prompts;
  CDBctlDialogRd dlg;
  const int result = testkit::RunModal(dlg, [](testkit::Driver& d) {
    d.Type(dbrd::kEditText3, "CODE G");
    // The edit still has the focus and has not been left, which is the step that normally takes
    // over its text. The click on the picture has to do it instead.
    EXPECT_EQ(d.Focused(), dbrd::kEditText3);
    d.LeftClickAt({120, 600});  // region 2: the general set by code
  });
  EXPECT_EQ(result, ui::IDOK);
  ASSERT_EQ(lists_.size(), 1u);
  EXPECT_EQ(lists_[0].size(), 2u);
  EXPECT_EQ(dbdialog::Pattern(3), "CODE G");
}

// Without the installation's picture each area that acts is drawn as a place to click; the
// private and joined searches only where the edition has them.
TEST_F(EightLanguageTest, WithoutItsPictureTheActingAreasAreDrawn) {
  for (const int edition : {5, 13}) {
    core::EditionCode = edition;
    CDBctlDialogRd dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      for (const ClickArea& a : kDatabaseControlAreas) {
        // An area without a guard acts in every edition; a guard is asked each time, under the
        // edition set for this pass. The pixel lies three units inside the area's corner.
        const bool acts = !a.guard || a.guard();
        const bool drawn = d.Pixel(a.rect.left + 3, a.rect.top + 3) == gfx::RGB(70, 110, 150);
        EXPECT_EQ(drawn, acts) << edition << " " << a.caption;
      }
      d.Escape();
    });
  }
}

// The edition chooses the file set and the language its ending. More than one language code leads
// to the English picture, such as 2 under edition 5 and 5 under edition 13. An edition without
// this window gets an empty path.
TEST(EightLanguageWindow, PicturePaths) {
  EXPECT_EQ(DatabaseControlPicturePath(5, 2), "C:\\Corvane\\TL_RDM\\DATABASE_CONTROL_ENG.BMP");
  EXPECT_EQ(DatabaseControlPicturePath(5, 7), "C:\\Corvane\\TL_RDM\\DATABASE_CONTROL_RUS.BMP");
  EXPECT_EQ(DatabaseControlPicturePath(13, 5), "C:\\Corvane\\TL_RDM\\DATABASE_CONTROL2_ENG.BMP");
  EXPECT_EQ(DatabaseControlPicturePath(13, 6), "C:\\Corvane\\TL_RDM\\DATABASE_CONTROL2_KOR.BMP");
  EXPECT_EQ(DatabaseControlPicturePath(8, 0), "");
}

// The register area's corners, a pixel beside it, the updater's area; the private and all-set
// areas act only where the edition searches the private set.
TEST(EightLanguageWindow, PictureAreas) {
  struct Case {
    platform::ui::Point at;
    int edition, command;
  };
  // The register area includes x 820 to 923 and y 399 to 438, so 924 is already outside. The
  // points at 450 and 850 act under edition 5 and give 0 under edition 13, while the general
  // search at 150 works there.
  const Case cases[] = {
      {{820, 399}, 5, dbrd::kRegisterArea},
      {{923, 438}, 5, dbrd::kRegisterArea},
      {{924, 399}, 5, 0},
      {{730, 30}, 5, dbrd::kUpdate},
      {{450, 600}, 5, dbrd::kPrivateByCode},
      {{850, 600}, 5, dbrd::kAllByColor},
      {{450, 600}, 13, 0},
      {{850, 600}, 13, 0},
      {{150, 600}, 13, dbrd::kRdmByCode},
  };
  // This test has no fixture to restore the edition, so it does that itself. The checks inside the
  // loop do not end the test when they fail, and the restoring line is still reached.
  const int edition = core::EditionCode;
  for (const Case& c : cases) {
    core::EditionCode = c.edition;
    EXPECT_EQ(HitArea(kDatabaseControlAreas, c.at), c.command) << c.at.x << "," << c.at.y << " " << c.edition;
  }
  core::EditionCode = edition;
}

// --- the weighing record dialog

class WeighingDialogTest : public DatabaseWindowTest {
 protected:
  void SetUp() override {
    DatabaseWindowTest::SetUp();
    core::EditionCode = 12;
    // The process codes are global, 32 bytes for each work, and a save in one test would otherwise
    // leave its codes for the next.
    for (int w = 0; w < core::kWorkCount; ++w) std::memset(::database::CoatingProcessCodes(w), 0, 32);
  }
};

// The cases show what the code fields accept. "123" is too long for the two-digit code and is
// emptied. "07" keeps its display but is stored as "7", while "0042" in the four-digit code
// becomes "42" in both. Letters, negative numbers, "-0" and a leading blank are emptied, but a
// plain "0" is valid.
TEST_F(WeighingDialogTest, CodesKeepTheirRangesAndTextsTheirLengths) {
  struct Case {
    int edit;
    const char* typed;
    const char* shown;
    const char* stored;  // the code's characters
    int offset, width;
  } cases[] = {
      {wpx::kCodes[0], "123", "", "", 0, 2},      {wpx::kCodes[0], "07", "07", "7", 0, 2},
      {wpx::kCodes[1], "0042", "42", "42", 2, 4}, {wpx::kCodes[3], "0", "0", "0", 10, 1},
      {wpx::kCodes[5], "abc", "", "", 12, 1},     {wpx::kCodes[6], "-3", "", "", 13, 1},
      {wpx::kCodes[4], " 0", "", "", 11, 1},      {wpx::kCodes[4], "-0", "", "", 11, 1},
  };
  testkit::Prompts prompts;
  CDBctlDialogWpxD dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (const Case& c : cases) {
      SCOPED_TRACE(c.typed);
      d.Type(c.edit, c.typed);
      d.Leave(c.edit);
      EXPECT_EQ(d.Text(c.edit), c.shown);
      // The codes lie side by side in one buffer, and a full field has no terminating zero. The
      // length is therefore limited to the field's width, or the text would run on into the next
      // code.
      EXPECT_EQ(
          std::string(dlg.codes() + c.offset, ::strnlen(dlg.codes() + c.offset, static_cast<std::size_t>(c.width))),
          c.stored);
    }
    d.Type(wpx::kIdNumber, std::string(25, 'i'));
    d.Leave(wpx::kIdNumber);
    EXPECT_EQ(d.Text(wpx::kIdNumber), std::string(20, 'i'));
    d.Type(wpx::kComment, std::string(130, 'c'));
    d.Leave(wpx::kComment);
    EXPECT_EQ(d.Text(wpx::kComment).size(), 120u);
    // The colour code is cut to 63 characters without a message; the two messages expected below
    // belong to the ID number and the comment.
    d.Type(wpx::kColorCode, std::string(70, 'k'));
    d.Leave(wpx::kColorCode);
    EXPECT_EQ(d.Text(wpx::kColorCode).size(), 63u);
    d.Enter();
    d.Escape();
    EXPECT_TRUE(d.dialog().IsModalRunning());  // neither key closes the dialog
    d.LeftClickAt({505, 660});                 // between two command areas: nothing
    EXPECT_TRUE(d.dialog().IsModalRunning());
    d.LeftClickAt({900, 660});  // Cansel
  });
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"Charactor length is more than 20. Please reduce sentence.",
                                                       "Charactor length is more than 120. Please reduce sentence."}));
  EXPECT_EQ(std::string(::database::DBSearchCriteria.header_pattern2), std::string(20, 'i'));
}

// The limit counts display columns, not bytes. Half-width katakana take 3 bytes but one column, so
// three of them fit whole in 9 bytes. Kanji take two columns: two use 4 of the 5, the third would
// need 6 and is dropped. In the mixed text A, full-width A and B use 4 columns and 5 bytes.
TEST(DatabaseDialogTexts, HalfWidthLengthCountsFullWidthCharactersTwice) {
  const struct {
    const char* text;
    std::size_t length;
    std::size_t cut_at_5;  // bytes kept by CutHalfWidth(text, 5)
  } cases[] = {
      {"ABCDEFG", 7, 5},
      {"\xEF\xBD\xB1\xEF\xBD\xB2\xEF\xBE\x9F", 3, 9},  // three half-width katakana
      {"\xE8\x89\xB2\xE7\x95\xAA\xE5\x8F\xB7", 6, 6},  // three kanji: two fit
      {"A\xEF\xBC\xA1"
       "B\xEF\xBC\xA2",
       6, 5},  // A, full-width A, B, full-width B
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(dbdialog::HalfWidthLength(c.text), c.length);
    EXPECT_EQ(dbdialog::CutHalfWidth(c.text, 5).size(), c.cut_at_5);
  }
}

TEST_F(WeighingDialogTest, IdNumberLimitCountsFullWidthCharactersAsTwo) {
  const std::string ten =
      "\xEF\xBC\xA1\xEF\xBC\xA2\xEF\xBC\xA3\xEF\xBC\xA4\xEF\xBC\xA5"
      "\xEF\xBC\xA6\xEF\xBC\xA7\xEF\xBC\xA8\xEF\xBC\xA9\xEF\xBC\xAA";  // ten full-width letters
  testkit::Prompts prompts;
  CDBctlDialogWpxD dlg;
  testkit::RunModal(dlg, [&](testkit::Driver& d) {
    d.Type(wpx::kIdNumber, ten);  // 20 half-width units in 30 bytes: within the limit
    d.Leave(wpx::kIdNumber);
    EXPECT_EQ(d.Text(wpx::kIdNumber), ten);
    EXPECT_EQ(std::string(::database::DBSearchCriteria.header_pattern2), ten);
    EXPECT_TRUE(prompts.Texts().empty());
    d.Type(wpx::kIdNumber, ten + "X");  // 21 units: the message, then the ten letters
    d.Leave(wpx::kIdNumber);
    EXPECT_EQ(d.Text(wpx::kIdNumber), ten);
    std::string katakana;  // twelve half-width katakana: 12 units but 36 bytes, past the field
    for (int i = 0; i < 12; ++i) katakana += "\xEF\xBD\xB1";
    d.Type(wpx::kIdNumber, katakana);
    d.Leave(wpx::kIdNumber);
    // The second limit is the field of 31 bytes. Ten characters of 3 bytes make 30, and the
    // eleventh would be split, so the cut falls on the character before it. The message is the
    // same as for too many columns.
    EXPECT_EQ(d.Text(wpx::kIdNumber), katakana.substr(0, 30));
    d.LeftClickAt({900, 660});  // Cansel
  });
  EXPECT_EQ(prompts.Texts(), (std::vector<std::string>{"Charactor length is more than 20. Please reduce sentence.",
                                                       "Charactor length is more than 20. Please reduce sentence."}));
}

// A text cut at its limit always says so: in Japanese under Japanese, in English under every
// other language.
TEST_F(WeighingDialogTest, LengthMessagesSpeakEveryLanguage) {
  const struct {
    int language;
    const char* id_message;
  } cases[] = {
      {core::kLanguageEnglish, "Charactor length is more than 20. Please reduce sentence."},
      {core::kLanguageJapanese, "入力文字数が半角20文字を超えています。文字数を減らしてください。"},
      {core::kLanguageChinese, "Charactor length is more than 20. Please reduce sentence."},
      {core::kLanguageKorean, "Charactor length is more than 20. Please reduce sentence."},
  };
  const int language = core::CurrentLanguage;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    core::CurrentLanguage = c.language;
    testkit::Prompts prompts;
    CDBctlDialogWpxD dlg;
    testkit::RunModal(dlg, [&](testkit::Driver& d) {
      d.Type(wpx::kIdNumber, std::string(21, 'i'));
      d.Leave(wpx::kIdNumber);
      d.Type(wpx::kComment, std::string(121, 'c'));
      d.Leave(wpx::kComment);
      d.LeftClickAt({900, 660});  // Cansel
    });
    // The size is asserted before the two texts are read by index, since a missing message would
    // otherwise mean reading past the end.
    ASSERT_EQ(prompts.Texts().size(), 2u);
    EXPECT_EQ(prompts.Texts()[0], c.id_message);
    EXPECT_NE(prompts.Texts()[1].find("120"), std::string::npos);
  }
  core::CurrentLanguage = language;
}

TEST_F(WeighingDialogTest, WithoutItsPictureTheButtonsAndLabelsShowAndCanselCloses) {
  // No face picture is installed here: the template's commands and labels take its place.
  const struct {
    int id;
    const char* caption;
  } shown[] = {{wpx::kEdit, "Edit"}, {wpx::kSearch, "Search"}, {wpx::kSave, "Save"}, {wpx::kCansel, "Cansel"},
               {2745, "Car Maker"},  {2746, "Color Code"},     {2747, "ID Number"},  {2748, "Comment"}};
  CDBctlDialogWpxD dlg;
  // The commands are clicked here as buttons and not as places on the picture, as in the other
  // weighing tests; both ways of closing must give the same Cancel result.
  const int result = testkit::RunModal(dlg, [&](testkit::Driver& d) {
    for (const auto& c : shown) {
      EXPECT_TRUE(d.Visible(c.id)) << c.caption;
      EXPECT_EQ(d.Text(c.id), c.caption);
    }
    d.Escape();
    EXPECT_TRUE(d.dialog().IsModalRunning());  // Esc still closes nothing
    EXPECT_TRUE(d.Click(wpx::kCansel));
  });
  EXPECT_EQ(result, ui::IDCANCEL);
}

// Goes through the whole edit cycle with two dialogs. The first searches, starts the edit mode and
// closes once a candidate is adopted; the second opens on the state left behind and its save
// rewrites that candidate's entry. What links them is global: the edit mode, the shown candidate
// and its marks.
TEST_F(WeighingDialogTest, TextSearchStartsTheEditModeAndASaveRewritesTheChosenEntry) {
  Register(1, "AB1", Sample(0.2, 0.5, 15));
  Register(1, "AB2", Sample(0.2, 0.5, 15.2));
  Register(1, "XY3", Sample(0.2, 0.5, 15.4));
  Register(0, "AB4", Sample(0.2, 0.5, 15.1));
  // Without a target the search goes by text in the private set alone. That is why AB4, a general
  // entry with a fitting code, must not be listed.
  MakeWork(0, core::AngleSpectra{});  // no target: a text search of the private set
  core::ClearHistoryData(0);
  core::CurrentHistoryStep = -1;
  std::vector<std::string> listed;
  answers_.Answer(candidates::kCandidateWeighingDialogId, [&] {
    for (int i = 0; i < DBHitTable.count; ++i) listed.push_back(core::OutputTable[i].HeaderText3);
    // The user adopts the second candidate as the work's first batch.
    core::CurrentOutput = 1;
    MakeTrial(0, Sample(0.25, 0.4, 16), 9);
    // A trial is now shown in place of the candidate, and the save has to combine the two: the
    // formula comes from the trial and the place to write from the candidate.
    core::HistoryTable[0].TrialSpectra = Sample(0.25, 0.4, 16);
    core::CurrentHistoryStep = 0;
    return static_cast<int>(ui::IDOK);
  });
  testkit::Prompts prompts;
  {
    CDBctlDialogWpxD dlg;
    const int result = testkit::RunModal(dlg, [](testkit::Driver& d) {
      d.Type(wpx::kColorCode, "AB");
      d.LeftClickAt({600, 670});  // Search
    });
    EXPECT_EQ(result, ui::IDOK);
  }
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Start User Data Base Edit Mode."});
  EXPECT_EQ(::database::UserDbEditMode, 1);
  EXPECT_EQ(listed, (std::vector<std::string>{"AB1", "AB2"}));
  EXPECT_EQ(std::string(::database::DBSearchCriteria.header_pattern3), "AB");  // no '*' left behind
  EXPECT_EQ(::database::CandidatesLoaded, 1);

  // The save rewrites candidate 1's entry in place with the work's trial and the codes.
  prompts.Clear();
  CDBctlDialogWpxD save;
  EXPECT_EQ(testkit::RunModal(save,
                              [](testkit::Driver& d) {
                                d.Type(wpx::kColorCode, "AB2 NEW");
                                d.Type(wpx::kCodes[0], "42");
                                d.Leave(wpx::kCodes[0]);
                                d.LeftClickAt({700, 670});  // Save
                              }),
            ui::IDOK);
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Data Base Registrate Completed."});
  EXPECT_EQ(Bytes(SetFile("DBT.dat", "DataBaseP")).size(), 3u * 240u);  // no entry added
  core::DBSetSelector = 1;
  ASSERT_EQ(::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartAll, 1, 0), 0);
  EXPECT_EQ(std::string(::database::HeaderTextField(core::DBHeaderRecordBuffer, 3).data()), "AB2 NEW");
  // The first code lies at byte 16 of the third header record and is two characters wide, so the
  // length is given and not taken from a terminating zero.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(core::DBHeader3RecordBuffer + 16), 2), "42");
  ::database::DBStepRecord step;
  ::database::UnpackStepRecord(core::DBStepRecordBuffer, step);
  // Colorant 9 was given to the adopted trial alone, so finding it proves that the formula was
  // replaced along with the texts.
  EXPECT_EQ(step.absorptionIds[0], 9);
  EXPECT_STREQ(::database::CoatingProcessCodes(0), "42");
}

TEST_F(WeighingDialogTest, EditModeCandidatesKeepTheirEntrysTargetAndTexture) {
  const core::AngleSpectra own_target = Sample(0.30, 0.40, 12), trial = Sample(0.20, 0.50, 15.1);
  Register(1, "AB1", own_target, trial, 100.0f);
  MakeWork(0, core::AngleSpectra{});  // no target: a text search that starts the edit mode
  core::ClearHistoryData(0);
  core::CurrentHistoryStep = -1;
  // The search finds one entry, so slot 1 gets no candidate. Its old texture must still be
  // cleared, or it would pass for the target texture of a second hit.
  core::CandidateTargetTexture[1][0] = 7.0f;  // left from an earlier load
  core::AngleSpectra seen_target{};
  core::TextureValues seen_texture{}, seen_stale{};
  double seen_colour[4] = {};
  answers_.Answer(candidates::kCandidateWeighingDialogId, [&] {
    seen_target = core::CandidateTargetSpectra[0];
    seen_texture = core::CandidateTargetTexture[0];
    seen_stale = core::CandidateTargetTexture[1];
    // Colour values are kept by geometry; index 2 belongs to the same geometry whose target is
    // compared below.
    std::memcpy(seen_colour, core::OutputTable[0].ColourValues[2], sizeof seen_colour);
    return static_cast<int>(ui::IDCANCEL);
  });
  testkit::Prompts prompts;
  CDBctlDialogWpxD dlg;
  testkit::RunModal(dlg, [](testkit::Driver& d) {
    d.Type(wpx::kColorCode, "AB");
    d.LeftClickAt({600, 670});  // Search
    d.LeftClickAt({900, 660});  // Cansel
  });
  // Cancelling the candidate list does not end the edit mode that the search started.
  ASSERT_EQ(::database::UserDbEditMode, 1);
  for (int b = 0; b < 31; ++b)
    EXPECT_FLOAT_EQ(static_cast<float>(seen_target[2][b]), static_cast<float>(own_target[2][b]));
  for (int k = 0; k < 10; ++k)
    EXPECT_FLOAT_EQ(seen_texture[static_cast<std::size_t>(k)], 100.0f + static_cast<float>(k)) << k;
  EXPECT_EQ(seen_stale, core::TextureValues{});
  const core::ColourTriple own = ::database::testing::StoredLab(own_target[2]);
  const core::ColourTriple lab = ::database::testing::StoredLab(trial[2]);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(seen_colour[c], lab[c] - own[c], 1e-6);
}

// Both sets have pictures stored for their entry 0, so a missing copy cannot be explained by a
// missing source. The private hit's pictures must be copied to the work under the hit's row, the
// general hit's must not.
TEST_F(WeighingDialogTest, OnlyPrivateCandidatesBringTheirStoredImages) {
  Register(1, "AB1", Sample(0.2, 0.5, 15));
  Register(0, "AB4", Sample(0.2, 0.5, 15.1));
  core::CurrentInstrumentModel = 41;
  const auto stored = [](int set, int view) {
    // The path is built for the set that is selected at the time, so the selector has to be set
    // before the call.
    core::DBSetSelector = static_cast<std::int16_t>(set);
    return core::BuildSampleImagePath(core::kImageSourceDatabase, 1, 0, 0, 0, view);
  };
  for (const int set : {0, 1})
    for (const int view : {0, 1, 3}) {
      const std::string path = stored(set, view);
      std::filesystem::create_directories(Host(path).parent_path());
      ASSERT_TRUE(gfx::Image::Create(2, 2).Save(Host(path)));
    }
  std::filesystem::create_directories(
      Host(core::BuildSampleImagePath(core::kImageSourceWork, 1, 0, 0, 0, 0)).parent_path());
  MakeWork(0, Sample(0.2, 0.5, 15));  // measured: both sets are searched
  core::ClearHistoryData(0);
  core::CurrentHistoryStep = -1;
  std::vector<Hit> hits;
  answers_.Answer(candidates::kCandidateWeighingDialogId, [&] {
    hits = Hits();
    return static_cast<int>(ui::IDCANCEL);
  });
  testkit::Prompts prompts;
  CDBctlDialogWpxD dlg;
  testkit::RunModal(dlg, [](testkit::Driver& d) {
    d.LeftClickAt({600, 670});  // Search
    d.LeftClickAt({900, 660});  // Cansel
  });
  ASSERT_EQ(hits.size(), 2u);
  for (int row = 0; row < 2; ++row) {
    SCOPED_TRACE(row);
    ASSERT_EQ(hits[static_cast<std::size_t>(row)].step, 0);
    const bool private_hit = hits[static_cast<std::size_t>(row)].set == 1;
    for (const int view : {0, 1, 3}) {
      // The work's pictures are named by the candidate's row, so the test goes by the recorded
      // hits and needs no fixed order of the two sets. View 0 is not copied even for the private
      // hit, though its file exists.
      const std::string copy = core::BuildSampleImagePath(core::kImageSourceWork, 1, 0, row, 0, view);
      EXPECT_EQ(std::filesystem::exists(Host(copy)), private_hit && view != 0) << view;
    }
  }
}

// Outside the edit mode a save adds an entry. It is checked in three places: the header records,
// the step comment in the history, and the work's own file.
TEST_F(WeighingDialogTest, SaveRegistersANewEntryWithTheCodes) {
  MakeWork(0, Sample(0.2, 0.5, 15));
  core::ClearHistoryData(0);
  MakeTrial(0, Sample(0.2, 0.5, 15), 2);
  MakeTrial(1, Sample(0.2, 0.5, 15.1), 3);
  core::CurrentHistoryStep = 1;
  // Coat type 3 together with solid kind 2 gives the fifth header text "2S" checked below. The
  // kind is set back after the dialog because it is global.
  core::WorkTable[0].CoatType = 3;
  ::database::WorkSolidKind[0] = 2;
  testkit::Prompts prompts;
  CDBctlDialogWpxD dlg;
  EXPECT_EQ(testkit::RunModal(dlg,
                              [](testkit::Driver& d) {
                                d.Type(wpx::kColorCode, "SOLID 1");
                                d.Type(wpx::kComment, "step comment");
                                d.Type(wpx::kCodes[1], "150");
                                d.Leave(wpx::kCodes[1]);
                                d.LeftClickAt({700, 670});
                              }),
            ui::IDOK);
  ::database::WorkSolidKind[0] = 0;
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Data Base Registrate Completed."});
  EXPECT_EQ(Bytes(SetFile("DBT.dat", "DataBaseP")).size(), 240u);
  EXPECT_STREQ(core::HistoryTable[1].Comment, "step comment");
  core::DBSetSelector = 1;
  ASSERT_EQ(::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartAll, 0, 0), 0);
  EXPECT_EQ(std::string(::database::HeaderTextField(core::DBHeaderRecordBuffer, 5).data()), "2S");
  // The second code has its place at byte 32 of the third header record, 16 bytes after the first
  // one.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(core::DBHeader3RecordBuffer + 32)), "150");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(core::DBHeader3RecordBuffer)), "0");  // the kind word
  // The work file keeps the codes: read back, the work shows the first dilution typed.
  std::memset(::database::CoatingProcessCodes(0), 0, 32);
  ASSERT_EQ(core::AccessTargetData(0, core::kTargetRead), 0);
  // The code's field is four bytes wide, and "150" is followed by a zero. Both strings are built
  // with an explicit length so that this last byte is compared too.
  EXPECT_EQ(std::string(::database::CoatingProcessCodes(0) + 2, 4), std::string("150\0", 4));
}

TEST_F(WeighingDialogTest, SaveKeepsTheIdAndCommentItOpenedWith) {
  // Texts longer than what the edits let one type (20 and 120), brought in by the work and its
  // step, are not the user's typing: a save without touching them stores them whole.
  const std::string id(25, 'i'), comment(125, 'c');
  MakeWork(0, Sample(0.2, 0.5, 15));
  core::ClearHistoryData(0);
  MakeTrial(0, Sample(0.2, 0.5, 15), 2);
  platform::text::CopyToField(id, core::WorkTable[0].HeaderText2);
  platform::text::CopyToField(comment, core::HistoryTable[0].Comment);
  core::CurrentHistoryStep = 0;
  testkit::Prompts prompts;
  CDBctlDialogWpxD dlg;
  // Only the colour code is typed, so the ID number of 25 and the comment of 125 characters stay
  // untouched in their edits. No length message may appear, and the same lengths must be found
  // afterwards in the work and the step, and the ID number also in the entry.
  EXPECT_EQ(testkit::RunModal(dlg,
                              [](testkit::Driver& d) {
                                d.Type(wpx::kColorCode, "LONG 1");
                                d.LeftClickAt({700, 670});
                              }),
            ui::IDOK);
  EXPECT_EQ(prompts.Texts(), std::vector<std::string>{"Data Base Registrate Completed."});
  EXPECT_EQ(platform::text::FromField(core::WorkTable[0].HeaderText2), id);
  EXPECT_EQ(platform::text::FromField(core::HistoryTable[0].Comment), comment);
  core::DBSetSelector = 1;
  ASSERT_EQ(::database::AccessDatabaseRecord(::database::kDbRead, ::database::kPartAll, 0, 0), 0);
  EXPECT_EQ(std::string(::database::HeaderTextField(core::DBHeaderRecordBuffer, 2).data()), id);
}

}  // namespace
}  // namespace gui::database
