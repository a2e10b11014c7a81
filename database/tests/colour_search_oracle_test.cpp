// The colour searches on a seeded synthetic set against the search that pre-filters the
// index rows one by one and reads every record whole: the same hits, scores to the bit and
// record buffers at the end.

#include <bit>
#include <cstdint>
#include <cstring>
#include <filesystem>

#include "core/data/records/record_buffers.h"
#include "database/search/database_search.h"
#include "database/search/search_run.h"
#include "database/store/entry_registration.h"
#include "database/store/tests/db_entries.h"

namespace database::testing {
namespace {

// A small generator whose sequence does not depend on the standard library.
struct Rng {
  std::uint64_t s;
  double Next() {
    s = s * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<double>(s >> 11) / 9007199254740992.0;
  }
};

struct Digest {
  std::uint64_t h = 1469598103934665603ull;
  void Add(const void* p, std::size_t n) {
    const auto* b = static_cast<const std::uint8_t*>(p);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ b[i]) * 1099511628211ull;
  }
  template <class T>
  void Add(const T& v) {
    Add(&v, sizeof v);
  }
};

std::uint64_t HitDigest() {
  Digest d;
  d.Add(DBHitTable.count);
  for (int i = 0; i < DBHitTable.count; ++i) {
    d.Add(DBHitTable.entry[i]);
    d.Add(DBHitTable.step[i]);
    d.Add(DBHitTable.set_code[i]);
    d.Add(std::bit_cast<std::uint64_t>(DBHitTable.score[i]));
    d.Add(std::bit_cast<std::uint64_t>(DBHitTable.texture_distance[i]));
    d.Add(std::bit_cast<std::uint64_t>(DBHitTable.metamerism[i]));
  }
  return d.h;
}

std::uint64_t BufferDigest() {
  Digest d;
  d.Add(core::DBHeaderRecordBuffer, sizeof core::DBHeaderRecordBuffer);
  d.Add(core::DBHeader3RecordBuffer, sizeof core::DBHeader3RecordBuffer);
  d.Add(core::DBCommentRecordBuffer, sizeof core::DBCommentRecordBuffer);
  d.Add(core::DBStepRecordBuffer, sizeof core::DBStepRecordBuffer);
  d.Add(core::DBStepRecordBuffer2, sizeof core::DBStepRecordBuffer2);
  return d.h;
}

class ColourSearchOracleTest : public DatabaseTest {
 protected:
  static constexpr int kEntries = 160;
  void SetUp() override {
    DatabaseTest::SetUp();
    Rng rng{20261227};
    for (int e = 0; e < kEntries; ++e) {
      std::vector<StepSpec> steps(1 + static_cast<std::size_t>(rng.Next() * 3.0));
      for (StepSpec& s : steps) {
        s.spectra = Sample(0.1 + 0.25 * rng.Next(), 0.2 + 0.5 * rng.Next(), 6.0 + 18.0 * rng.Next());
        const double kind = rng.Next();
        s.status = kind < 0.1 ? 9 : kind < 0.25 ? 0 : kind < 0.35 ? 3 : 1;
        s.formula = {{0, static_cast<int>(rng.Next() * 20.0), rng.Next() < 0.15 ? 0.0f : 60.0f}};
        if (rng.Next() < 0.6) s.formula.push_back({1, static_cast<int>(rng.Next() * 20.0), 25.0f});
        if (rng.Next() < 0.2) s.formula.push_back({2, static_cast<int>(rng.Next() * 20.0), 10.0f});
        if (rng.Next() < 0.05) s.formula.push_back({0, 50, 5.0f});  // a colorant the colour data lack
        if (rng.Next() < 0.1) s.coat_code = 1;
        for (float& t : s.texture) t = static_cast<float>(4.0 * rng.Next());
      }
      PutEntry(e, {"2CM/P", "VOR-" + std::to_string(e % 9), e % 3 ? "ALPHA" : "BETA", "", "MK"}, steps);
    }
    // A step file that is gone and a header record cut short read as today.
    std::filesystem::remove(Host(SetFile("DB000000011.dat")));
    const auto dbh = Host(SetFile("DBH.dat"));
    std::filesystem::resize_file(dbh, std::filesystem::file_size(dbh) - kDBHeaderRecordSize + 100);
    ASSERT_EQ(ManageDatabaseEntry(4, 1, 0), 0);
    core::WorkRecord& work = core::WorkTable[0];
    work.TargetSpectra = Sample(0.22, 0.45, 15.0);
    for (float& t : work.TextureValues) t = 2.0f;
    work.AngleWeights[1] = 2;
    work.AngleWeights[3] = 1;
  }
};

TEST_F(ColourSearchOracleTest, HitsScoresAndBuffersAsTheWholeReadSearch) {
  struct Case {
    int type, cls, priority;
    const char* pattern3;
    bool text_list;
  } cases[] = {
      {1, 0, 0, "", false},      {1, 0, 1, "", false},     {1, 1, 0, "", false}, {1, 4, 0, "", false},
      {2, 0, 0, "ALPHA", false}, {3, 0, 0, "", false},     {7, 0, 0, "", false}, {8, 2, 1, "BETA", false},
      {1, 0, 0, "", true},       {2, 3, 0, "ALPHA", true},
  };
  auto run = [](const Case& c, bool reference) {
    ClearPatterns();
    std::strncpy(DBSearchCriteria.header_pattern3, c.pattern3, 63);
    std::memset(core::DBHeaderRecordBuffer, 0xA5, sizeof core::DBHeaderRecordBuffer);
    std::memset(core::DBStepRecordBuffer, 0x5A, sizeof core::DBStepRecordBuffer);
    const int n = detail::RunSearch(c.type, 0, DBCoatTypeFilter{}, c.cls, c.text_list, reference);
    EXPECT_EQ(n, DBHitTable.count);
    return std::make_pair(HitDigest(), BufferDigest());
  };
  int some_hits = 0;
  for (const Case& c : cases) {
    core::WorkTable[0].PriorityOn = static_cast<std::uint8_t>(c.priority);
    const auto expected = run(c, true);
    const int expected_count = DBHitTable.count;
    some_hits += expected_count > 0;
    const auto fast = run(c, false);
    EXPECT_EQ(DBHitTable.count, expected_count) << c.type << " " << c.cls << " " << c.text_list;
    EXPECT_EQ(fast.first, expected.first) << c.type << " " << c.cls << " " << c.priority << " " << c.text_list;
    EXPECT_EQ(fast.second, expected.second) << c.type << " " << c.cls << " " << c.priority << " " << c.text_list;
  }
  EXPECT_GE(some_hits, 8);
}

// Rows written into the current copy without the index functions: the search brings the
// colour columns up to date when the count changed, and RefreshColourColumns otherwise.
TEST_F(ColourSearchOracleTest, ColumnsFollowTheRows) {
  DBSearchIndexCopy& current = DBSearchIndex.current;
  ASSERT_EQ(current.colour.count, current.count);
  const int all = SearchDatabase(1, 0, DBCoatTypeFilter{}, 0);
  ASSERT_GT(all, 1);
  const int first = DBHitTable.entry[0];
  // Moving the first hit's tags far away drops exactly its steps.
  int moved = 0;
  for (int r = 0; r < current.count; ++r)
    if (current.rows[r].entry == first) current.rows[r].colour_tag[0][1] = 30000, ++moved;
  RefreshColourColumns(current);
  SearchDatabase(1, 0, DBCoatTypeFilter{}, 0);
  EXPECT_LE(DBHitTable.count, all - 1);
  for (int i = 0; i < DBHitTable.count; ++i) EXPECT_NE(DBHitTable.entry[i], first);
  EXPECT_GT(moved, 0);
  --current.count;  // a changed count is seen without a refresh
  current.colour.count = current.count + 1;
  const int fewer = SearchDatabase(1, 0, DBCoatTypeFilter{}, 0);
  EXPECT_EQ(current.colour.count, current.count);
  EXPECT_EQ(fewer, detail::RunSearch(1, 0, DBCoatTypeFilter{}, 0, false, true));
}

}  // namespace
}  // namespace database::testing
