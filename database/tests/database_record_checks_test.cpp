// The consistency check of a loaded step, the recalculation of a set's L*a*b* values and
// search tags, and the clearing of amounts above a threshold.

#include "database/maintenance/database_record_checks.h"

#include <filesystem>

#include "core/colour/flop_match_score.h"
#include "database/store/tests/db_entries.h"

namespace database::testing {
namespace {

// Tests the consistency check of a step, the clearing of amounts and the rebuilding of a set's
// derived values. The consistency cases pack a step into the shared record buffers with
// LoadGrouped or LoadSlots, then call a check that takes no arguments and judges what is loaded.
// The recalculation tests work on stored entries instead: Spoil zeroes the derived fields, the run
// rebuilds them, and ExpectRecomputed reads the records back and compares them with values worked
// out from the stored spectra.
struct Used {
  std::vector<int> absorption, metallic, pearl, flop;
};

void LoadGrouped(std::int16_t code, const Used& used) {
  // The buffers are global and outlive a case, so pigments of the previous case must be gone
  // before the new ones are packed.
  core::ClearDbStepBuffers();
  DBStepRecord s;
  UnpackStepRecord(core::DBStepRecordBuffer, s);
  for (auto& id : s.absorptionIds) id = -1;
  // The braces turn the arrays into plain pointers, which carry no length, so the bound of 6 has
  // to be written out.
  for (auto* ids : {s.metallicIds, s.pearlIds, s.flopIds})
    for (int i = 0; i < 6; ++i) ids[i] = -1;
  for (int p : used.absorption) s.absorptionIds[p] = 1;
  for (int p : used.metallic) s.metallicIds[p] = 1;
  for (int p : used.pearl) s.pearlIds[p] = 1;
  for (int p : used.flop) s.flopIds[p] = 1;
  s.coatCode = code;
  PackStepRecord(s, core::DBStepRecordBuffer);
}

// Slots as (layer, class); every other slot empty with layer byte `free_layer`.
void LoadSlots(std::int16_t code, const std::vector<std::pair<int, int>>& slots, int free_layer = 0) {
  // Sets the coat code and leaves every grouped id at -1, so that the slots alone name the
  // pigments.
  LoadGrouped(code, {});
  DBSlotView v;
  UnpackSlotView(core::DBStepRecordBuffer2, v);
  for (int s = 0; s < kDBSlots; ++s)
    v.slotIds[s] = -1, v.slotLayer[s] = static_cast<std::uint8_t>(free_layer), v.slotClass[s] = 0;
  // There must be no more than kDBSlots pairs, as nothing here stops the index. Every used slot
  // gets the same id, so cases differ only in layer and class.
  for (std::size_t s = 0; s < slots.size(); ++s) {
    v.slotIds[s] = 3;
    v.slotLayer[s] = static_cast<std::uint8_t>(slots[s].first);
    v.slotClass[s] = static_cast<std::uint8_t>(slots[s].second);
  }
  PackSlotView(v, core::DBStepRecordBuffer2);
}

TEST(DbRecordEffectsConsistentTest, GroupedForms) {
  // The four lists hold absorption, metallic, pearl and flop positions. Codes 0 and 1 are
  // opposites: absorption 0 with pearl 0 passes under 0 and fails under 1, while a flop entry does
  // not count as an effect pigment for either.
  const struct {
    std::int16_t code;
    Used used;
    int consistent;
  } cases[] = {
      {1, {{0}, {}, {0}, {}}, 0},  // a solid with a pearl
      {0, {{0}, {}, {0}, {}}, 1},    {0, {{0, 1}, {}, {}, {0}}, 0},
      {1, {{0}, {}, {}, {0}}, 1},    {2, {{4, 5}, {}, {}, {}}, 0},  // no base layer
      {2, {{4, 5}, {}, {}, {0}}, 1}, {2, {{0}, {}, {}, {}}, 0},     // no top layer
      {2, {{3}, {1}, {}, {}}, 1},    {3, {{4}, {}, {}, {}}, 0},     // no effect pigment in the base
      {3, {{}, {}, {2}, {2}}, 1},    {3, {{}, {0}, {}, {1}}, 0},    // flop control 2 is a base entry
      {4, {{0}, {0}, {}, {}}, 1},    {-1, {{0}, {0}, {}, {}}, 1},   // no rule: not judged
  };
  for (const auto& c : cases) {
    LoadGrouped(c.code, c.used);
    EXPECT_EQ(DbRecordEffectsConsistent(), c.consistent) << "code " << c.code;
  }
}

TEST(DbRecordEffectsConsistentTest, SlotForms) {
  // Layer 1 is the top and 0 the base; classes 1 and 2 act as effect pigments, class 3 does not.
  // The layer byte of empty slots matters too: a single top slot under code 105 passes when the
  // empty slots say 0 and fails when they say 1.
  const struct {
    std::int16_t code;
    std::vector<std::pair<int, int>> slots;
    int free_layer;
    int consistent;
  } cases[] = {
      {104, {{1, 0}, {1, 3}}, 0, 1},                                 // only the top layer used
      {104, {{0, 1}}, 0, 1},                                         // a base effect pigment
      {104, {{0, 0}, {0, 3}}, 0, 0}, {105, {{0, 0}}, 0, 0},          // only the base layer used
      {105, {{0, 0}, {1, 1}}, 0, 1}, {105, {{0, 2}, {1, 0}}, 0, 0},  // an effect pigment in the base
      {105, {{1, 0}}, 1, 0},                                         // every slot byte says top layer
      {105, {{1, 0}}, 0, 1},         {200, {{0, 1}}, 0, 1},          // no rule: not judged
  };
  for (const auto& c : cases) {
    LoadSlots(c.code, c.slots, c.free_layer);
    EXPECT_EQ(DbRecordEffectsConsistent(), c.consistent) << "code " << c.code;
  }
}

TEST(ClearAmountsAboveTest, StrictlyAboveTheThreshold) {
  // The flags of the first two groups start at 1, so the test also shows that a flag is reset to 0
  // where its amount stays.
  int fa[6] = {1, 1, 1, 1, 1, 1}, fm[3] = {1, 1, 1}, fp[3] = {}, ff[3] = {}, fs[15] = {}, fe[10] = {};
  double a[6] = {6, 5.0001, 5, 4.9, 0, -1}, m[3] = {7, 1, 2}, p[3] = {}, f[3] = {5, 5, 10}, s[15] = {};
  float e[10] = {5.5f, 5.0f};
  // The last element of the longest array, so a loop that ends too early is noticed.
  s[14] = 100;
  ClearAmountsAbove(fa, a, fm, m, fp, p, ff, f, fs, s, fe, e, 5.0);
  // With a threshold of 5.0, the amounts 6 and 5.0001 become 0, while 5 itself and the negative
  // amount stay as they were.
  const double a_after[6] = {0, 0, 5, 4.9, 0, -1};
  const int fa_after[6] = {1, 1, 0, 0, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(a[i], a_after[i]) << i;
  for (int i = 0; i < 6; ++i) EXPECT_EQ(fa[i], fa_after[i]) << i;
  EXPECT_EQ(m[0], 0);
  EXPECT_EQ(fm[0], 1);
  EXPECT_EQ(fm[1], 0);
  EXPECT_EQ(f[2], 0);
  EXPECT_EQ(ff[2], 1);
  EXPECT_EQ(ff[0], 0);
  EXPECT_EQ(s[14], 0);
  EXPECT_EQ(fs[14], 1);
  EXPECT_EQ(e[0], 0.0f);
  EXPECT_EQ(fe[0], 1);
  EXPECT_EQ(e[1], 5.0f);
  EXPECT_EQ(fe[1], 0);
}

class RecalculateTagsTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    StepSpec first, second;
    // One extra material has amount 0 and the other 2, so the run has one to empty and one to
    // keep.
    first.aux = {{3, 4, 0.0f}, {3, 5, 2.0f}};
    second.spectra = Sample(0.1, 0.3, 20.0);
    PutEntry(0, {"ABCDEFGHIJKLMN", "SHORT", "", "0123456789", "X"}, {first, second});
    PutEntry(1, {"B"}, {first});
    // The second argument must match the number of steps written above. Zeroing the derived values
    // first means that a run which does nothing cannot pass the comparisons.
    Spoil(0, 2);
    Spoil(1, 1);
  }
  // Zeroes the stored L*a*b* values and tags of an entry.
  void Spoil(int entry, int steps) {
    ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartIndexHeader, entry, 0), 0);
    DBHeaderRecord header;
    DBIndexRecord index;
    UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
    UnpackIndexRecord(core::DBIndexRecordBuffer, index);
    // The spectra next to these values are left alone, since they are the source for the
    // recalculation.
    for (auto& row : header.targetLab) row[0] = row[1] = row[2] = 0;
    std::memset(index.stepColourTag, 0, sizeof index.stepColourTag);
    std::memset(index.shortText, 0, sizeof index.shortText);
    PackHeaderRecord(header, core::DBHeaderRecordBuffer);
    PackIndexRecord(index, core::DBIndexRecordBuffer);
    ASSERT_EQ(AccessDatabaseRecord(kDbWrite, kPartIndexHeader, entry, 0), 0);
    for (int k = 0; k < steps; ++k) {
      ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartStep, entry, k), 0);
      DBStepRecord step;
      UnpackStepRecord(core::DBStepRecordBuffer, step);
      for (auto& row : step.trialLab) row[0] = row[1] = row[2] = 0;
      PackStepRecord(step, core::DBStepRecordBuffer);
      ASSERT_EQ(AccessDatabaseRecord(kDbWrite, kPartStep, entry, k), 0);
    }
  }
  // The three colour tags of a step come from geometries shift, shift + 2 and shift + 4: 0, 2 and
  // 4 for shift 0, or 1, 3 and 5 for shift 1.
  static void ExpectRecomputed(int entry, int steps, int shift) {
    ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartIndexHeader, entry, 0), 0);
    DBHeaderRecord header;
    DBIndexRecord index;
    UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
    UnpackIndexRecord(core::DBIndexRecordBuffer, index);
    for (int g = 0; g < core::MeasureConditions.GeometryCount; ++g) {
      double curve[31];
      for (int b = 0; b < 31; ++b) curve[b] = header.targetSpectra[g][b];
      // Lab works on doubles while the record keeps floats, so the expected value is narrowed
      // before it is compared.
      EXPECT_FLOAT_EQ(header.targetLab[g][0], static_cast<float>(Lab(curve)[0])) << entry << " " << g;
    }
    for (int k = 0; k < steps; ++k) {
      ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartStep, entry, k), 0);
      DBStepRecord step;
      UnpackStepRecord(core::DBStepRecordBuffer, step);
      double curve[31];
      for (int b = 0; b < 31; ++b) curve[b] = step.trialSpectra[4][b];
      EXPECT_FLOAT_EQ(step.trialLab[4][2], static_cast<float>(Lab(curve)[2]));
      for (int a = 0; a < 3; ++a)
        for (int c = 0; c < 3; ++c)
          EXPECT_EQ(index.stepColourTag[k][a][c], ColourTagValue(step.trialLab[shift + 2 * a][c])) << k << a << c;
      // Guards the comparison above, which would also hold if the L*a*b* values and the tags had
      // both stayed 0.
      EXPECT_NE(index.stepColourTag[k][0][0], 0);
    }
  }
};

TEST(ColourTagTest, WorkedExamples) {
  // A tag counts steps of 0.02 and drops the fraction towards zero: 52.37 / 0.02 is 2618.5 and
  // gives 2618, and -3.99 gives -199 rather than -200.
  EXPECT_EQ(ColourTagValue(52.37f), 2618);
  EXPECT_EQ(ColourTagValue(-3.99f), -199);
  // Two-decimal values on a multiple of 0.02 land on their whole tag.
  EXPECT_EQ(ColourTagValue(0.04f), 2);
  EXPECT_EQ(ColourTagValue(-0.12f), -6);
  // The float nearest to 10.2 lies slightly below it, so 50 times its exact value is just under
  // 510 and plain truncation would give 509.
  EXPECT_EQ(ColourTagValue(10.2f), 510);
}

TEST_F(RecalculateTagsTest, EveryEntryOfTheSet) {
  EXPECT_EQ(RecalculateDatabaseTags(kGeneralSet), 1);
  EXPECT_EQ(core::DBSetSelector, kGeneralSet);
  ExpectRecomputed(0, 2, 0);
  ExpectRecomputed(1, 1, 0);
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartIndex, 0, 0), 0);
  DBIndexRecord index;
  UnpackIndexRecord(core::DBIndexRecordBuffer, index);
  EXPECT_STREQ(index.shortText[0], "ABCDEFGHIJ");  // cut to ten characters
  EXPECT_STREQ(index.shortText[1], "SHORT");
  EXPECT_STREQ(index.shortText[2], "");
  EXPECT_STREQ(index.shortText[3], "0123456789");
  // The extra materials of step 0 with an amount of 0 are emptied.
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartComment, 0, 0), 0);
  DBCommentRecord comment;
  UnpackCommentRecord(core::DBCommentRecordBuffer, comment);
  // An emptied material is marked by the id -1, while its neighbour keeps its place in the list.
  EXPECT_EQ(comment.auxMaterialIds[0], -1);
  EXPECT_EQ(comment.auxMaterialIds[1], 5);
  EXPECT_EQ(comment.auxMaterialAmounts[1], 2.0f);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(RecalculateTagsTest, SixGeometriesWithALeadingMinus15Degrees) {
  core::MeasureConditions.GeometryCount = 6;
  core::CurrentInstrumentModel = 12;  // lists a -15 degree geometry first
  // The shift of 1 expected below rests on this table entry, so the test stops here if the table
  // says otherwise.
  ASSERT_EQ(core::FlopAngleIndexTable[12][0], 1);
  EXPECT_EQ(RecalculateDatabaseTags(kGeneralSet), 1);
  ExpectRecomputed(0, 2, 1);
  core::MeasureConditions.GeometryCount = 5;  // five geometries: 0, 2 and 4 whatever the table
  // Nothing is spoiled in between: this run must replace the tags taken from geometries 1, 3 and 5
  // by those of 0, 2 and 4.
  EXPECT_EQ(RecalculateDatabaseTags(kGeneralSet), 1);
  ExpectRecomputed(0, 2, 0);
}

TEST_F(RecalculateTagsTest, MissingStepFileEndsTheRunIncomplete) {
  std::filesystem::remove(Host(StepFile(1)));
  // The result 0 does not undo earlier work: entry 0 comes before the failure and keeps its
  // recomputed values.
  EXPECT_EQ(RecalculateDatabaseTags(kGeneralSet), 0);
  ExpectRecomputed(0, 2, 0);
  ASSERT_EQ(AccessDatabaseRecord(kDbRead, kPartHeader, 1, 0), 0);
  DBHeaderRecord header;
  UnpackHeaderRecord(core::DBHeaderRecordBuffer, header);
  // Spoil had set this value to 0, so a 0 here shows that the header was not rewritten before the
  // step failed to load.
  EXPECT_EQ(header.targetLab[0][0], 0.0f);  // the entry was not touched
}

TEST_F(RecalculateTagsTest, FailedCommentReadSkipsTheCommentStep) {
  std::filesystem::remove(Host(SetFile("DBCM.dat")));
  // Unlike a missing step file, a missing comment file does not end the run; it only turns the
  // result to 0.
  EXPECT_EQ(RecalculateDatabaseTags(kGeneralSet), 0);  // reported incomplete
  ExpectRecomputed(0, 2, 0);                           // the rest of each entry is still done
  ExpectRecomputed(1, 1, 0);
  EXPECT_FALSE(std::filesystem::exists(Host(SetFile("DBCM.dat"))));  // nothing written in its place
  EXPECT_TRUE(Shown().empty());                                      // no write of a comment was tried
}

TEST_F(RecalculateTagsTest, SetWithoutIndexFile) {
  std::filesystem::remove(Host(SetFile("DBT.dat", "DataBaseU")));
  EXPECT_EQ(RecalculateDatabaseTags(kUserSet), 0);
  // The selector moves to the requested set even when that set cannot be processed, so a caller
  // must not expect its former choice back.
  EXPECT_EQ(core::DBSetSelector, kUserSet);
}

}  // namespace
}  // namespace database::testing
