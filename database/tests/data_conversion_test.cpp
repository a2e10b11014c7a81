// Converting a data folder between the data generations: the record layouts in N, the angle
// mapping of each mode, the recomputed colour values, and runs over a small From folder
// into the data folder (work targets, a generation-5 database, a Clean Up), and the Option's
// rescaling of the general set.

#include "database/maintenance/data_conversion.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/data/records/primary_buffers.h"
#include "core/data/records/record_buffers.h"
#include "core/data/records/record_io.h"
#include "core/data/records/target_files.h"
#include "database/store/db_records.h"
#include "database/store/record_access.h"
#include "database/store/tests/db_entries.h"
#include "platform/bytes/bytes.h"

namespace database::testing {
namespace {

using Record = std::vector<std::uint8_t>;

// Every size is linear in the slot count: a fixed part plus n equal shares. For kOutput the share
// is 280 bytes, 248 for 31 doubles and 32 for four colour values, so 408 + 280 * 5 = 1808 and 408
// + 280 * 10 = 3208. A field added to one slot therefore moves all three columns.
TEST(DataGenerations, RecordSizesFollowTheAngleSlots) {
  const struct {
    RecordFamily family;
    std::size_t gen5, gen10, gen20;
  } cases[] = {
      {RecordFamily::kTarget, 4288, 7208, 13048},
      {RecordFamily::kOutput, 1808, 3208, 6008},
      {RecordFamily::kHistory, 1736, 3136, 5936},
      {RecordFamily::kAbsorption, 10064, 19984, 39824},
      {RecordFamily::kAbsorptionA, 22536, 44856, 89496},
      {RecordFamily::kEffect, 15072, 29952, 59712},
      {RecordFamily::kEffectExtended, 26400, 51200, 100800},
      {RecordFamily::kFlop, 27648, 54928, 109488},
      {RecordFamily::kDbHeader, 19704, 21444, 24924},
      {RecordFamily::kDbStep, 19284, 20584, 23184},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RecordSize(c.family, 5), c.gen5) << static_cast<int>(c.family);
    EXPECT_EQ(RecordSize(c.family, 10), c.gen10) << static_cast<int>(c.family);
    EXPECT_EQ(RecordSize(c.family, 20), c.gen20) << static_cast<int>(c.family);
  }
  // Generation 10 is the current layout.
  EXPECT_EQ(RecordSize(RecordFamily::kTarget, 10), core::kTargetRecordSize);
  // Ties the table to the constants the rest of the program reads and writes with. If a record
  // constant in core changes, the converter's layout has to change with it.
  EXPECT_EQ(RecordSize(RecordFamily::kOutput, 10), core::kOutputRecordSize);
  EXPECT_EQ(RecordSize(RecordFamily::kHistory, 10), core::kHistoryRecordSize);
  EXPECT_EQ(RecordSize(RecordFamily::kFlop, 10), core::kFfMainSize);
  EXPECT_EQ(RecordSize(RecordFamily::kEffectExtended, 10), core::kEffectExSize);
  EXPECT_EQ(RecordSize(RecordFamily::kDbStep, 10), core::kDBStepRecordSize);
  EXPECT_EQ(RecordSize(RecordFamily::kDbHeader, 10), core::kDBHeaderRecordSize);
}

// Each letter is one slot, so the expected string shows where every source slot lands. Modes 0 and
// 1 drop source slot 0, mode 2 keeps it, modes 3 and 4 duplicate the first slot, and mode 5 maps
// nothing.
TEST(DataGenerations, EachModeMapsItsAngleSlots) {
  const struct {
    int mode, n_source;
    const char* source;
    const char* expected;  // ten slots of one byte, '.' kept as prepared
  } cases[] = {{0, 10, "mABCDE....", "ABCDE....."},
               {1, 20, "mABCDEFGHIJKLMNOPQRS", "ABCDE....."},
               {2, 20, "mABCDEFGHIJKLMNOPQRS", "mABCDE...."},
               {3, 5, "ABCDE", "AABCDE...."},
               {4, 5, "ABCDE", "AABCDE...."},
               {5, 10, "mABCDE....", ".........."}};
  for (const auto& c : cases) {
    const std::string src(c.source);
    Record source(src.begin(), src.end()), target(10, '.');
    // The element size of 1 makes a slot a single character. The target is filled with dots
    // beforehand, so a dot past the mapped slots means the mapping left that slot alone.
    MapAngleSlots(c.mode, 1, source, c.n_source, target, 10);
    EXPECT_EQ(std::string(target.begin(), target.end()), c.expected) << c.mode;
  }
}

// A record of n slots whose every double of angle slot a in every block reads 100 k + a,
// k the block's index, and whose other bytes are `fill`.
Record SlotRecord(RecordFamily family, int n, std::uint8_t fill) { return Record(RecordSize(family, n), fill); }

// Source bytes are 0x11 and the prepared target is 0xEE, so each byte checked tells whether it was
// carried over or left as prepared. The marked doubles tell which source slot a value came from.
TEST(DataGenerations, TargetRecordFiveAnglesFromTheSixAngleGeneration) {
  Record source = SlotRecord(RecordFamily::kTarget, 10, 0x11);
  platform::bytes::ByteWriter w(source);
  // A block is ten slots of 248 bytes, 2480 in all, and the first starts at 64 after the name.
  // Only the first double of each slot is marked; the other bytes keep the fill.
  for (int block = 0; block < 2; ++block)
    for (int a = 0; a < 10; ++a) w.F64(64 + 2480 * block + 248 * a, 100.0 * block + a);
  // Tolerance rows: entry e of row 0 holds e.
  for (int e = 0; e < 10; ++e) w.F32(6304 + 4 * e, static_cast<float>(e));
  Record current(core::kTargetRecordSize, 0xEE);
  ConvertRecord(RecordFamily::kTarget, 0, source, current);
  platform::bytes::ByteReader r(current);
  for (int block = 0; block < 2; ++block) {
    // Mode 0 drops source slot 0, so target slot a holds source slot a + 1. In block 1, slot 2
    // reads 100 + 2 + 1 = 103.
    for (int a = 0; a < 5; ++a) EXPECT_EQ(r.F64(64 + 2480 * block + 248 * a), 100.0 * block + a + 1) << a;
    EXPECT_EQ(r.U8(64 + 2480 * block + 248 * 5), 0xEE) << "slots past the five angles as prepared";
  }
  EXPECT_EQ(r.U8(0), 0x11) << "the name";
  // 5024 is 64 + 2 * 2480, the first byte after the two spectral blocks. Offsets 253 and 254
  // straddle the edge of a carried run, so a copy that is one byte too long or too short fails
  // here.
  EXPECT_EQ(r.U8(5024 + 254), 0xEE) << "a run of the job block that is not carried";
  EXPECT_EQ(r.U8(5024 + 253), 0x11);
  // The tolerance row is not shifted as the spectra are: entry 0 still reads 0, although spectral
  // slot 0 now holds what was source slot 1.
  for (int e = 0; e < 5; ++e) EXPECT_EQ(r.F32(6304 + 4 * e), static_cast<float>(e));
  EXPECT_EQ(r.U8(6304 + 4 * 5), 0xEE) << "the sixth entry of a tolerance row is not carried";
  EXPECT_EQ(r.U8(6304 + 720), 0xEE) << "the rows at 72N are not carried";
  EXPECT_EQ(r.U8(7204), 0xEE) << "the end";
}

// Mode 3 widens blocks from 1240 to 2480 bytes, so both the place of each block and the slot
// within it change. The checks take the first block of the second group, the last slot of the last
// block, and the tail.
TEST(DataGenerations, FiveAngleRecordsGainTheMinus15Slot) {
  Record source = SlotRecord(RecordFamily::kEffectExtended, 5, 0x22);
  platform::bytes::ByteWriter w(source);
  for (int block = 0; block < 20; ++block)
    for (int a = 0; a < 5; ++a) w.F64(1240 * block + 248 * a, 100.0 * block + a);
  Record current(core::kEffectExSize, 0);
  ConvertRecord(RecordFamily::kEffectExtended, 3, source, current);
  platform::bytes::ByteReader r(current);
  EXPECT_EQ(r.F64(2480 * 10), 1000.0) << "the second group of blocks starts at 12,400 bytes of the source";
  // Slots 0 and 1 both come from source slot 0, hence the same value twice. Source slot 4 moves to
  // slot 5, so block 19 reads 1900 + 4 = 1904 in the next check.
  EXPECT_EQ(r.F64(2480 * 10 + 248), 1000.0);
  EXPECT_EQ(r.F64(2480 * 19 + 248 * 5), 1904.0);
  // The tail starts at 20 * 1240 = 24,800 in the source and at 49,600 in the target. The target
  // was zeroed, so 0x22 can only have been copied.
  EXPECT_EQ(r.U8(2480 * 20), 0x22) << "the tail";
}

TEST_F(DatabaseTest, ConversionColourValuesAgainstTheWorksTarget) {
  Record target(core::kTargetRecordSize, 0), output(core::kOutputRecordSize, 0);
  platform::bytes::ByteWriter t(target), o(output);
  for (int a = 0; a < 10; ++a)
    for (int b = 0; b < 31; ++b) {
      t.F64(64 + 248 * a + 8 * b, 0.4);
      o.F64(248 * a + 8 * b, 0.5);
    }
  const SlotLab lab = TargetRecordLab(target);
  Record empty = output;
  // Only the first double of the first slot is zeroed and the rest stay at 0.5, so this one value
  // is enough for the record to count as having no prediction.
  platform::bytes::ByteWriter(empty).F64(0, 0.0);
  RecomputeColourValues(empty, lab);
  EXPECT_EQ(platform::bytes::ByteReader(empty).F64(2480), 0.0) << "no prediction: the values stay as cleared";
  RecomputeColourValues(output, lab);
  platform::bytes::ByteReader r(output);
  // The colour values follow the ten spectra at 2480, four doubles per slot. The first is the L*
  // difference and the fourth the total difference. Slots 0 and 9 are the two ends of the range.
  for (int a : {0, 9}) {
    EXPECT_GT(r.F64(2480 + 32 * a), 5.0) << "brighter";
    EXPECT_NEAR(r.F64(2480 + 32 * a + 24), std::fabs(r.F64(2480 + 32 * a)), 0.01) << "grey: only L* differs";
  }
}

TEST(DataGenerations, SlotCoatCodeAndMarkerFolder) {
  Record step(core::kDBStepRecordSize, 0);
  platform::bytes::ByteWriter w(step);
  // An id of -1 marks an empty slot. A zeroed record would hold id 0 in all fifteen slots, so they
  // are emptied before single slots are filled.
  for (int k = 0; k < 15; ++k) w.I16(layout::kStepSlotIds + 2 * k, -1);
  w.I16(layout::kStepCoatCode, 0);
  // Coat code 0 yields -1, which is distinct from the two classes 0 and 1 checked below.
  EXPECT_EQ(ClassifySlotCoatCode(step), -1);
  w.I16(layout::kStepCoatCode, 104);
  w.I16(layout::kStepSlotIds, 3), w.U8(layout::kStepSlotLayer, 1), w.U8(layout::kStepSlotClass, 1);
  EXPECT_EQ(ClassifySlotCoatCode(step), 1) << "a metallic in the top layer";
  // The second slot's id lies two bytes on, but its layer and class one byte on, as those are
  // single bytes. The metallic is still in slot 0, so one effect colorant in the base layer
  // decides the result over one in the top layer.
  w.I16(layout::kStepSlotIds + 2, 4), w.U8(layout::kStepSlotLayer + 1, 0), w.U8(layout::kStepSlotClass + 1, 2);
  EXPECT_EQ(ClassifySlotCoatCode(step), 0) << "a pearl in the base layer";

  // The folder comes back without its closing backslash, and the extension matches in either case.
  // A bare file name has no folder to return and gives the same empty result as a file that is no
  // marker.
  EXPECT_EQ(MarkerFolder("D:\\Data\\A.pit"), "D:\\Data");
  EXPECT_EQ(MarkerFolder("D:\\Data\\AB.PIT"), "D:\\Data") << "any marker name";
  EXPECT_EQ(MarkerFolder("D:\\Data\\notes.txt"), "") << "no marker";
  EXPECT_EQ(MarkerFolder("A.pit"), "");
  EXPECT_TRUE(SameDataFolder("C:\\Data\\", "c:\\data"));
  // The comparison ignores case and a closing backslash, but a shared beginning is not enough.
  EXPECT_FALSE(SameDataFolder("C:\\Data", "C:\\Data2"));
}

// Each test lays out records under kFrom with Put, fills in a request and drives a DataConversion
// to its end or to a chosen unit. The results are then read back through the program's own access
// functions.
class ConversionRunTest : public DatabaseTest {
 protected:
  static constexpr const char* kFrom = "C:\\Old";
  // The folder is created first so that a test can write any file of the From tree in any order. A
  // failed ASSERT here leaves Put but not the calling test, which goes on with the record missing.
  static void Put(const std::string& path, std::uint64_t index, const Record& bytes) {
    std::filesystem::create_directories(Host(path).parent_path());
    ASSERT_TRUE(core::record_io::WriteOne(path, index, bytes, true, {}));
  }
  static void Run(const ConversionRequest& request) {
    DataConversion run(request);
    while (run.Step()) {
    }
  }
};

TEST_F(ConversionRunTest, TargetsOfTheSixAngleGenerationBecomeFiveAngleTargets) {
  Record target = SlotRecord(RecordFamily::kTarget, 10, 0);
  platform::bytes::ByteWriter w(target);
  std::memcpy(target.data(), "OLD WORK", 8);
  for (int a = 0; a < 6; ++a)
    for (int b = 0; b < 31; ++b) w.F64(64 + 248 * a + 8 * b, 0.1 * (a + 1));
  Put(std::string(kFrom) + "\\WorkData\\TDdata.dat", 3, target);
  // Index 199 is the last of the 200 works that the progress line counts.
  Put(std::string(kFrom) + "\\WorkData\\TDdata.dat", 199, SlotRecord(RecordFamily::kTarget, 10, 0));
  ConversionRequest request;
  request.mode = 0;
  request.objects = {1, 0, 0, 0, 0, 0};
  request.from_folder = kFrom;
  request.to_folder = core::DataFolder;
  // The To folder is a complete data folder: the image companions exist.
  for (const char* file : {"TDdataImage.dat", "TDdataImage2.dat", "OPTdataImage.dat", "OPTdataImage2.dat"})
    Touch(core::DataFolder + "\\WorkData\\" + file);
  // Starts at a value other than the 3 expected during the run, so that both the switch and the
  // return to 0 can be seen.
  core::MeasureConditions.MeasureType = 0;
  {
    // The block ends the object's life before the check that follows it. The loop stops at the
    // second work's outputs, so the conversion is left unfinished and MeasureType must come back
    // all the same.
    DataConversion run(request);
    // The targets, then the first work's outputs.
    std::vector<std::string> progress;
    while (run.Step() && run.Progress().rfind("Output Data Convert 2", 0) != 0) progress.push_back(run.Progress());
    EXPECT_EQ(progress.front(), "Target Data Convert");
    EXPECT_EQ(progress.back(), "Output Data Convert 1 / 200");
    EXPECT_EQ(core::MeasureConditions.MeasureType, 3) << "the writers write both image companions";
  }
  EXPECT_EQ(core::MeasureConditions.MeasureType, 0) << "the program is back on its own installation";
  // The end of the run put the test's 0 back, so 3 is set by hand and the read below works with
  // the value the writers had.
  core::MeasureConditions.MeasureType = 3;
  // The folder holds no settings or illuminant files: their reads say so; no write failed.
  for (const std::string& text : prompter_->Texts())
    EXPECT_TRUE(text.find("Operation Information") != std::string::npos || text.find("Illuminant") != std::string::npos)
        << text;

  ASSERT_EQ(core::AccessTargetData(3, core::kTargetRead), 0);
  const core::WorkRecord& work = core::WorkTable[3];
  EXPECT_STREQ(work.Name, "OLD WORK");
  // Source slot a held 0.1 * (a + 1) and mode 0 drops slot 0, so target slot 0 reads 0.2 and slot
  // 4 reads 0.6. Every sample of a slot is alike; index 10 is just one of them.
  for (int a = 0; a < 5; ++a) EXPECT_DOUBLE_EQ(work.TargetSpectra[a][10], 0.1 * (a + 2)) << a;
  EXPECT_EQ(work.TargetSpectra[5][10], 0.0);
}

// A window shows the progress line while its unit runs, so the line names a unit before it runs.
TEST_F(ConversionRunTest, TheProgressLineNamesAUnitBeforeItRuns) {
  const Record output = SlotRecord(RecordFamily::kOutput, 10, 0);
  Put(std::string(kFrom) + "\\WorkData\\TDdata.dat", 0, SlotRecord(RecordFamily::kTarget, 10, 0));
  Put(std::string(kFrom) + "\\WorkData\\OPTdata.dat", 0, output);
  for (const char* file : {"TDdataImage.dat", "TDdataImage2.dat", "OPTdataImage.dat", "OPTdataImage2.dat"})
    Touch(core::DataFolder + "\\WorkData\\" + file);
  ConversionRequest request;
  request.mode = 0;
  request.objects = {1, 0, 0, 0, 0, 0};
  request.from_folder = kFrom;
  request.to_folder = core::DataFolder;
  // The error code overload makes a missing file count as not written instead of throwing. An
  // empty file counts as not written too.
  const auto written = [] {
    std::error_code error;
    const auto size = std::filesystem::file_size(Host(core::DataFolder + "\\WorkData\\OPTdata.dat"), error);
    return !error && size > 0;
  };
  DataConversion run(request);
  // Next picks the coming unit without running it, and RunNext runs it. Progress is read between
  // the two, which is the moment this test is about.
  ASSERT_TRUE(run.Next());
  EXPECT_EQ(run.Progress(), "Target Data Convert");
  while (run.Progress() != "Output Data Convert 1 / 200") {
    run.RunNext();
    // Also ends the loop if the units run out before the awaited line appears.
    ASSERT_TRUE(run.Next());
  }
  EXPECT_FALSE(written()) << "the line stands before the first work's outputs are converted";
  run.RunNext();
  EXPECT_TRUE(written());
  ASSERT_TRUE(run.Next());
  EXPECT_EQ(run.Progress(), "Output Data Convert 2 / 200");
}

// Generation-5 database records of the general set: entry 0 has only deleted steps, entry
// 1 a deleted step between two live ones, entry 2 one live step.
TEST_F(ConversionRunTest, AFiveAngleDatabaseIsCompactedAndTagged) {
  const std::string set = std::string(kFrom) + "\\DataBase\\";
  // Builds a step in the five-slot layout: 5 * 248 = 1240 bytes of spectra, then three floats per
  // slot. L* rises by one per slot, so step_of(1, 40) holds 40 to 44 and a shifted slot shows in
  // the value.
  const auto step_of = [](std::int16_t status, float lightness) {
    Record step = SlotRecord(RecordFamily::kDbStep, 5, 0);
    platform::bytes::ByteWriter w(step);
    for (int a = 0; a < 5; ++a) w.F32(1240 + 12 * a, lightness + a);  // L* of slot a
    w.I16(19276, status);
    return step;
  };
  for (int e = 0; e < 3; ++e) {
    Record header = SlotRecord(RecordFamily::kDbHeader, 5, 0);
    std::snprintf(reinterpret_cast<char*>(header.data()), 64, "ENTRY %d", e);
    Put(set + "DBH.dat", static_cast<std::uint64_t>(e), header);
    Record index(240, 0);
    // Numbers from 1000 cannot be mistaken for a destination number, so a later 0 proves that the
    // field was rewritten.
    platform::bytes::ByteWriter(index).I32(0, 1000 + e);
    Put(set + "DBT.dat", static_cast<std::uint64_t>(e), index);
  }
  const std::string steps[3] = {set + "DB000000000.dat", set + "DB000000001.dat", set + "DB000000002.dat"};
  Put(steps[0], 0, step_of(kStatusDeleted, 10));
  Put(steps[1], 0, step_of(1, 20));
  Put(steps[1], 1, step_of(kStatusDeleted, 30));
  Put(steps[1], 2, step_of(1, 40));
  Put(steps[2], 0, step_of(1, 50));
  Record comment(512, 0);
  std::memcpy(comment.data(), "third step", 10);
  // Comments are stored ten to an entry, so entry 1, step 2 is record 1 * 10 + 2 = 12.
  Put(set + "DBCM.dat", 12, comment);  // entry 1, step 2
  ASSERT_TRUE(platform::fs::WriteFileAtomically(set + "DataBaseInfo.txt", std::string_view("2026-12-01")));
  // The name carries entry and step. Entry 1 becomes entry 0 and step 2 becomes step 1, so this
  // image has to arrive as IDB00000000_H01T_M.bmp.
  Touch(std::string(kFrom) + "\\ImageData\\DataBase\\IDB00000001_H02T_M.bmp");
  Touch(std::string(kFrom) + "\\ImageData\\DataBase\\IDB00000001_H01T_M.bmp");  // of the deleted step
  // The To set held three entries of its own, one with an image.
  for (int e = 0; e < 3; ++e) PutEntry(e, {"STALE"}, {StepSpec{}, StepSpec{}, StepSpec{}});
  const std::string to_images = core::DataFolder + "\\ImageData\\DataBase\\";
  Touch(to_images + "IDB00000002_TT_M.bmp");
  // Has the name of a step the converted entry 0 no longer has. If it stayed, it would belong to
  // nothing in the new set.
  Touch(to_images + "IDB00000000_H02T_M.bmp");

  ConversionRequest request;
  request.mode = 3;
  request.objects = {0, 0, 1, 0, 0, 0};
  request.from_folder = kFrom;
  request.to_folder = core::DataFolder;
  Run(request);

  core::DBSetSelector = kGeneralSet;
  EXPECT_EQ(AccessDatabaseRecord(kDbCount, kPartIndex, 0, 0), 2) << "entry 0 had no live step; the old third is gone";
  EXPECT_EQ(AccessDatabaseRecord(kDbCount, 1, 0, 0), 2) << "the old entry's third step is gone";
  EXPECT_TRUE(platform::fs::FileExists(to_images + "IDB00000000_H01T_M.bmp")) << "the image follows its step";
  EXPECT_FALSE(platform::fs::FileExists(to_images + "IDB00000000_H02T_M.bmp"));
  EXPECT_FALSE(platform::fs::FileExists(to_images + "IDB00000002_TT_M.bmp"));
  // Entry 0, step 1 of the result is entry 1, step 2 of the source, as the deleted entry and the
  // deleted step before it are both closed up.
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartAll, 0, 1), 0);
  LoadedRecords r;
  UnpackLoadedRecords(r);
  EXPECT_STREQ(r.header.headerText1, "ENTRY 1");
  EXPECT_FLOAT_EQ(r.step.trialLab[0][0], 40.0f) << "step 2 moved up; the new -15 degree slot copies 15 degrees";
  EXPECT_FLOAT_EQ(r.step.trialLab[1][0], 40.0f);
  EXPECT_FLOAT_EQ(r.step.trialLab[5][0], 44.0f);
  EXPECT_STREQ(r.comment.comment, "third step") << "the comment follows its step";
  platform::bytes::ByteReader index(core::DBIndexRecordBuffer);
  EXPECT_EQ(index.I32(0), 0) << "the destination number";
  // Tags hold L* times 50 as 16-bit integers from byte 60. A step takes 18 bytes and an angle 6,
  // so step 1's second angle is at 60 + 18 + 6 = 84 and reads 41 * 50 = 2050.
  EXPECT_EQ(index.I16(60), 20 * 50) << "step 0, angle 0, L*";
  EXPECT_EQ(index.I16(60 + 18 + 6), 41 * 50) << "step 1, angle 2 (the source's 25 degrees), L*";
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartHeader, 1, 0), 0);
  UnpackLoadedRecords(r);
  EXPECT_STREQ(r.header.headerText1, "ENTRY 2");
  EXPECT_EQ(TextOf(core::DataFolder + "\\DataBase\\DataBaseInfo.txt"), "2026-12-01");
  // An empty list means that the run raised no message, so no read or write was reported as
  // failed.
  EXPECT_EQ(prompter_->Texts(), std::vector<std::string>{});
}

TEST_F(ConversionRunTest, CleanUpCompactsReclassifiesAndCopiesTheImages) {
  // The From folder in the current layout, written by the store itself.
  const std::string to = core::DataFolder;
  // PutEntry writes to the program's current data folder, so the program is pointed at the From
  // folder while the source set is made. Paths are rebuilt after each switch; without that they
  // would still name the previous folder.
  core::DataFolder = kFrom;
  core::BuildDataPaths();
  for (const char* file : {"DBT.dat", "DBH.dat", "DBH2.dat", "DBH3.dat", "DBCM.dat", "DBT2.dat"})
    Touch(std::string(kFrom) + "\\DataBase\\" + file);
  StepSpec deleted;
  deleted.status = kStatusDeleted;
  StepSpec slots;
  slots.coat_code = 104;
  slots.formula = {{0, 1, 30.0f, 0}, {1, 2, 20.0f, 1}};  // the metallic in the top layer
  // Entry 0 has nothing but a deleted step and drops out, so KEPT moves from entry 1 to entry 0
  // and its image must be renamed with it.
  PutEntry(0, {"GONE"}, {deleted});
  PutEntry(1, {"KEPT"}, {slots});
  Touch(std::string(kFrom) + "\\ImageData\\DataBase\\IDB00000001_TT_M.bmp");
  core::DataFolder = to;
  core::BuildDataPaths();

  ConversionRequest request;
  request.mode = kConvertCleanUp;
  request.objects = {0, 0, 1, 0, 0, 0};
  request.from_folder = kFrom;
  request.to_folder = to;
  Run(request);

  core::DBSetSelector = kGeneralSet;
  EXPECT_EQ(AccessDatabaseRecord(kDbCount, kPartIndex, 0, 0), 1);
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartAll, 0, 0), 0);
  LoadedRecords r;
  UnpackLoadedRecords(r);
  EXPECT_STREQ(r.header.headerText1, "KEPT");
  // The step was stored with code 104, so this value comes from the reclassification and not from
  // a plain copy.
  EXPECT_EQ(r.step.coatCode, kCoatThreeCoatVariant) << "no effect colorant in the base layer";
  EXPECT_EQ(platform::bytes::ByteReader(core::DBIndexRecordBuffer).I16(60), ColourTagValue(r.step.trialLab[0][0]))
      << "the tags name the step's new place";
  EXPECT_TRUE(platform::fs::FileExists(to + "\\ImageData\\DataBase\\IDB00000000_TT_M.bmp"));
}

// The five entries cover a plain rescale, a flop slot that must move up, an empty formula, a coat
// code that is left alone, and the solid case with its own total. Entries 0, 1 and 4 change, hence
// 3 rescaled out of 5.
TEST_F(DatabaseTest, OptionRescalesStepZeroOfTheGeneralSet) {
  std::strcpy(core::SettingsBlock.DataFolderSetting, core::DataFolder.c_str());
  StepSpec two_coat;
  two_coat.formula = {{0, 1, 30.0f}, {0, 2, 30.0f}, {3, 4, 10.0f}};
  StepSpec flops;
  flops.formula = {{0, 1, 60.0f}, {3, 4, 5.0f}, {3, 7, 2.0f}};
  StepSpec nothing;
  nothing.formula = {};
  nothing.aux = {{0, 3, 1.0f}};
  StepSpec three_coat;
  three_coat.coat_code = kCoatThreeCoat;
  three_coat.aux = {{0, 5, 2.0f}};
  StepSpec solid;
  solid.coat_code = kCoatSolid;
  solid.formula = {{0, 1, 40.0f}, {0, 2, 5.0f}};
  PutEntry(0, {"A"}, {two_coat});
  PutEntry(1, {"B"}, {flops});
  PutEntry(2, {"C"}, {nothing});
  PutEntry(3, {"D"}, {three_coat});
  PutEntry(4, {"E"}, {solid});
  // The set lies in the folder named by the setting, while the program is elsewhere. The call must
  // work on the former and leave the latter in place.
  core::DataFolder = "C:\\Elsewhere";
  const RescaleResult result = RescaleGeneralFormulas();
  EXPECT_EQ(result.entries, 5);
  EXPECT_EQ(result.rescaled, 3);
  EXPECT_EQ(core::DataFolder, "C:\\Elsewhere") << "the program stays on its data folder";
  core::DataFolder = core::SettingsBlock.DataFolderSetting;
  core::BuildDataPaths();

  const auto read = [](int e) {
    core::DBSetSelector = kGeneralSet;
    EXPECT_EQ(AccessDatabaseRecord(kDbRead, kPartAll, e, 0), 0);
    LoadedRecords r;
    UnpackLoadedRecords(r);
    return r;
  };
  LoadedRecords r = read(0);
  // Without colorant 4 the formula sums to 30 + 30 = 60 and is scaled to 75, so each 30 becomes 30
  // * 75 / 60 = 37.5. The extra material's 25 brings the total to 100.
  EXPECT_FLOAT_EQ(r.step.absorptionAmounts[0], 37.5f);
  EXPECT_FLOAT_EQ(r.step.absorptionAmounts[1], 37.5f);
  EXPECT_EQ(r.step.flopIds[0], -1) << "flop-control colorant 4 leaves the formula";
  EXPECT_EQ(r.comment.auxMaterialIds[0], 6);
  EXPECT_FLOAT_EQ(r.comment.auxMaterialAmounts[0], 25.0f);
  r = read(1);
  EXPECT_EQ(r.step.flopIds[0], 7) << "the slots behind move up";
  // Colorant 4's amount is left out before the sum is taken: 60 + 2 = 62, so the 2.0 becomes about
  // 2.42.
  EXPECT_FLOAT_EQ(r.step.flopAmounts[0], static_cast<float>(75.0 / 62.0 * 2.0));
  EXPECT_EQ(r.step.flopIds[1], -1);
  r = read(2);
  EXPECT_EQ(r.comment.auxMaterialIds[0], 3) << "nothing to scale: the entry stays as it is";
  r = read(3);
  EXPECT_EQ(r.comment.auxMaterialIds[0], 5) << "another coat code keeps its formula and extra materials";
  EXPECT_FLOAT_EQ(r.step.absorptionAmounts[0], 50.0f);
  r = read(4);
  // A solid is scaled to 90 and gets 10 of the extra material: 40 + 5 = 45 doubles to 90, so 40
  // becomes 80.
  EXPECT_FLOAT_EQ(r.step.absorptionAmounts[0], 80.0f);
  EXPECT_FLOAT_EQ(r.comment.auxMaterialAmounts[0], 10.0f);
}

}  // namespace
}  // namespace database::testing
