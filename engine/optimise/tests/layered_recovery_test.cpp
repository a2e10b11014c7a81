// The layered optimisers find known amounts again: the target of each case is the optics
// engine's prediction of a known three-coat, candy or slot formula, and the optimiser
// starts from other amounts of the same combination.

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/data/tables/coat_layout.h"
#include "engine/optics/models/slot_models.h"
#include "engine/optimise/layered_entries.h"
#include "engine/optimise/optimizer_entry.h"
#include "engine/optimise/tests/recovery_fixture.h"
#include "engine/texture/image_band_prediction.h"
#include "engine/texture/texture_prediction.h"

namespace engine::optimise_testing {
namespace {

// A grouped formula with its colorants at given entries: (class, entry, id, amount).
struct Entry {
  int cls, entry, id;
  double amount;
};
Formula Grouped(std::initializer_list<Entry> entries) {
  Formula f;
  for (const Entry& e : entries) {
    f.ids[e.cls][e.entry] = e.id;
    f.amounts[e.cls][e.entry] = e.amount;
    f.counts[e.cls] = std::max(f.counts[e.cls], e.entry + 1);
  }
  return f;
}

struct Slots {
  std::int16_t ids[15];
  std::uint8_t layers[15] = {}, classes[15] = {};
  double amounts[15] = {};
  int n = 0;
  Slots() {
    for (auto& id : ids) id = -1;
  }
  Slots& Add(int id, double amount, int layer, int cls) {
    ids[n] = static_cast<std::int16_t>(id), amounts[n] = amount, layers[n] = static_cast<std::uint8_t>(layer);
    classes[n++] = static_cast<std::uint8_t>(cls);
    return *this;
  }
};

class SlotsPredictor final : public FormulaPredictor {
 public:
  SlotsPredictor(const Slots& s, bool three_coat) : s_(s), three_coat_(three_coat) {}
  void Reflectance(const core::AngleSpectra& substrate, core::AngleSpectra& out) const override {
    if (three_coat_) {
      SimulateSlotsReflectanceThreeCoat(s_.ids, s_.amounts, s_.layers, s_.classes, out, substrate);
    } else {
      SimulateSlotsReflectance(s_.ids, s_.amounts, s_.layers, s_.classes, out, substrate);
    }
  }
  void ImageBands(ImageBandValues& out, const double* substrate) const override {
    PredictImageBandsSlots(s_.ids, s_.amounts, s_.layers, s_.classes, out, substrate);
  }
  void Texture(core::TextureValues& out, const double* substrate) const override {
    PredictTextureSlots(s_.ids, s_.amounts, s_.layers, s_.classes, out, substrate);
  }

 private:
  const Slots& s_;
  bool three_coat_;
};

struct LayeredCase {
  std::string name;
  int coat_type;
  bool slot_form;
  Formula known, start;            // grouped cases
  Slots known_slots, start_slots;  // slot cases
  double amount_tolerance;         // per amount, percent of its layer
};

std::vector<LayeredCase> Cases() {
  std::vector<LayeredCase> cases;
  // Three-coat: a tinted white base (filled up by the white) under a tinted metallic top.
  // The flop control and the metallic trade against each other along a shallow valley, so
  // the flop control starts near its amount.
  cases.push_back(
      {"ThreeCoat",
       4,
       false,
       Grouped({{0, 0, kTint1, 3.0}, {3, 0, kWhite, 97.0}, {0, 4, kTint3, 5.0}, {1, 0, 0, 4.0}, {3, 1, kFlop1, 1.0}}),
       Grouped({{0, 0, kTint1, 3.5}, {3, 0, kWhite, 96.5}, {0, 4, kTint3, 4.2}, {1, 0, 0, 4.6}, {3, 1, kFlop1, 1.1}}),
       {},
       {},
       0.25});
  // Candy: the effect in the base layer, a tint on top.
  cases.push_back({"Candy",
                   6,
                   false,
                   Grouped({{0, 0, kTint1, 2.0}, {1, 0, 0, 6.0}, {3, 0, kWhite, 92.0}, {0, 4, kTint2, 3.0}}),
                   Grouped({{0, 0, kTint1, 2.5}, {1, 0, 0, 5.2}, {3, 0, kWhite, 92.3}, {0, 4, kTint2, 3.6}}),
                   {},
                   {},
                   0.25});
  {
    Slots known, start;
    known.Add(kTint1, 3.0, 0, 0).Add(0, 6.0, 0, 1).Add(kWhite, 91.0, 0, 3).Add(kTint2, 2.0, 1, 0);
    start.Add(kTint1, 3.6, 0, 0).Add(0, 5.3, 0, 1).Add(kWhite, 91.1, 0, 3).Add(kTint2, 2.5, 1, 0);
    cases.push_back({"SlotFormula", 108, true, {}, {}, known, start, 0.25});
  }
  {
    // The three-coat variant: a solid base of a tint and the white under a tinted metallic;
    // the top layer hides the base, so its amounts are found less closely.
    Slots known, start;
    known.Add(kTint1, 3.0, 0, 0).Add(kWhite, 97.0, 0, 3).Add(kTint2, 2.0, 1, 0).Add(0, 5.0, 1, 1);
    start.Add(kTint1, 3.6, 0, 0).Add(kWhite, 96.4, 0, 3).Add(kTint2, 2.5, 1, 0).Add(0, 4.4, 1, 1);
    cases.push_back({"SlotFormulaThreeCoatVariant", 109, true, {}, {}, known, start, 0.6});
  }
  return cases;
}

class LayeredRecoveryTest : public RecoveryTest, public ::testing::WithParamInterface<LayeredCase> {
 protected:
  void SetUp() override {
    RecoveryTest::SetUp();
    // The white has no step amounts to derive a limit from; give it one.
    core::MaximumAmountTable[core::kFlopControl][kWhite] = 100.0;
  }
  static double SlotScore(const Slots& s, bool three_coat) {
    AmountScore scored;
    ScoreFormula(SlotsPredictor(s, three_coat), PrepareSearchTarget(0), AppearanceWeightsFor(0), kScoreAll, &scored);
    return scored.score;
  }

  // The amounts a case's search finds (the grouped entries in use, or the slots), with the
  // score before and after.
  struct Recovered {
    std::vector<double> amounts;
    double before = 0.0, after = 0.0;
  };
  static Recovered Recover(const LayeredCase& c) {
    core::WorkTable[0].CoatType = c.coat_type;
    Recovered r;
    if (!c.slot_form) {
      MakeTarget(c.known, c.coat_type);
      Formula f = c.start;
      r.before = ScoreOf(f);
      FormulaArgs a = f.Args();
      OptimizeFormula(0, 0.0, a.ids[0], a.amounts[0], a.counts[0], a.ids[1], a.amounts[1], a.counts[1], a.ids[2],
                      a.amounts[2], a.counts[2], a.ids[3], a.amounts[3], a.counts[3], 100);
      r.after = ScoreOf(f);
      for (int cls = 0; cls < 4; ++cls)
        for (int k = 0; k < kClassSlots[cls]; ++k)
          if (f.ids[cls][k] != -1) r.amounts.push_back(f.amounts[cls][k]);
      return r;
    }
    const bool three_coat = core::IsThreeCoatVariant(c.coat_type);
    const Slots known = c.known_slots;
    SlotsPredictor(known, three_coat)
        .Reflectance(core::WorkTable[0].SubstrateSpectra, core::WorkTable[0].TargetSpectra);
    Slots s = c.start_slots;
    r.before = SlotScore(s, three_coat);
    OptimizeSlotFormula(0, 0.0, 100.0, s.ids, s.layers, s.classes, s.amounts, 100);
    r.after = SlotScore(s, three_coat);
    r.amounts.assign(s.amounts, s.amounts + s.n);
    return r;
  }
  static std::vector<double> KnownAmounts(const LayeredCase& c) {
    std::vector<double> amounts;
    if (c.slot_form) return std::vector<double>(c.known_slots.amounts, c.known_slots.amounts + c.known_slots.n);
    for (int cls = 0; cls < 4; ++cls)
      for (int k = 0; k < kClassSlots[cls]; ++k)
        if (c.start.ids[cls][k] != -1) amounts.push_back(c.known.amounts[cls][k]);
    return amounts;
  }
};

TEST_P(LayeredRecoveryTest, RecoversTheKnownAmounts) {
  const LayeredCase& c = GetParam();
  const Recovered r = Recover(c);
  EXPECT_LT(r.after, kStopScore) << "from " << r.before;
  EXPECT_LT(r.after, r.before);
  const std::vector<double> known = KnownAmounts(c);
  ASSERT_EQ(r.amounts.size(), known.size());
  for (std::size_t i = 0; i < known.size(); ++i)
    EXPECT_NEAR(r.amounts[i], known[i], c.amount_tolerance) << "amount " << i << " after " << r.after;
}

// The program's band kernels find the amounts that the reference kernels find, as shown.
TEST_P(LayeredRecoveryTest, FindsTheReferenceKernelsAmountsToTheHundredth) {
  ExpectTheReferenceKernelsAmounts([&] { return Recover(GetParam()).amounts; });
}

void PrintTo(const LayeredCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Searches, LayeredRecoveryTest, ::testing::ValuesIn(Cases()),
                         [](const ::testing::TestParamInfo<LayeredCase>& info) { return info.param.name; });

}  // namespace
}  // namespace engine::optimise_testing
