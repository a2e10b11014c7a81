#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "calc/calc_worker.h"
#include "core/colour/screen_colours.h"
#include "core/data/correction_switches.h"
#include "core/data/edition.h"
#include "core/data/settings_block.h"
#include "core/data/state/calc_progress.h"
#include "core/data/state/dialog_words.h"
#include "core/data/tables/coat_layout.h"
#include "core/data/tables/colorant_substitutes.h"
#include "core/data/tables/colorant_tables.h"
#include "core/data/tables/language_table.h"
#include "core/data/work_tables.h"
#include "engine/recipe/job_fields.h"
#include "gui/common/tests/owner_draw_test_support.h"
#include "gui/simulation/compact/compact_dialogs.h"
#include "gui/simulation/compact/compact_painters.h"
#include "gui/simulation/compact/compact_simulation_core.h"
#include "instruments/instrument_models.h"
#include "platform/fs/fs.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/image.h"
#include "platform/testkit/driver.h"

namespace gui::simulation {
namespace {

namespace ui = platform::ui;
namespace testkit = platform::testkit;

core::AngleSpectra Curve(double level) {
  core::AngleSpectra a{};
  for (int g = 0; g < 6; ++g)
    for (int b = 0; b < 31; ++b)
      a[g][b] = level * (0.12 + 0.4 * std::exp(-std::pow((b - 8) / 6.0, 2))) / (1.0 + 0.5 * g);
  return a;
}

// The prediction follows the first layer's first colorant so that an edit moves the colour.
void FakePredict(core::CompactSimulationTables& t, int, const CompactPolicy&, int mode) {
  if (mode == 1) {
    t.SimSpectra = t.FormulaEditSpectra[0];
    return;
  }
  const double level = 0.8 + t.SimGrouped.Amounts[0] / 200.0;
  t.SimSpectra = t.SimSpectraOverWhite = Curve(level);
  t.SimSpectraOverBlack = Curve(level * 0.7);
}

void EmptyRecord(core::GroupedFormula& f, core::SlotFormula& s, std::int16_t* extras) {
  std::fill(std::begin(f.Ids), std::end(f.Ids), -1);
  std::fill(std::begin(f.Amounts), std::end(f.Amounts), 0.0);
  s = core::SlotFormula{};
  std::fill(std::begin(s.Ids), std::end(s.Ids), -1);
  std::fill(extras, extras + core::kExtraMaterials, -1);
}

class CompactSimulationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    core::ResetCompactSimulationForTests();
    core::ClearWorkSlot(0);
    for (auto& h : core::HistoryTable) {
      h = core::HistoryRecord{};
      EmptyRecord(h.Formula, h.Slots, h.ExtraIds);
    }
    for (auto& o : core::OutputTable) {
      o = core::OutputRecord{};
      EmptyRecord(o.Formula, o.Slots, o.ExtraIds);
      o.OutputMark1 = -1;
    }
    std::memset(core::ColorantName, 0, sizeof core::ColorantName);
    std::memset(core::ColorantType, 0, sizeof core::ColorantType);
    for (int c = 0; c < 4; ++c)
      for (int n = 0; n < 20; ++n) std::snprintf(core::ColorantName[c][n], 64, "C%d-%02d", c, n);
    core::CurrentWork = 0;
    core::CurrentHistoryStep = 0;
    core::CurrentOutput = 0;
    core::CurrentLanguage = 0;
    core::EditionCode = 17;
    core::SimulationEditMode = 0;
    core::CurrentCorrectionMix = 0;
    core::CurrentWeightDecimals = 0;  // amounts shown with one decimal
    // The pictures follow the settings (the flake strips' light angle, the illuminant): each
    // test starts from the defaults, whatever a test before it left, and puts them back.
    kept_settings_ = core::SettingsBlock;
    core::SettingsBlock = core::SettingsRecord{};
    core::SettingsBlock.IlluminantIndexSetting = -1;  // D65
    core::SettingsBlock.ObserverSetting = 1;
    core::CurrentInstrumentModel = 41;
    instruments::LoadInstrumentGeometry();
    core::MeasureConditions.GeometryCount = 6;
    core::MeasureConditions.BandCount = 31;
    core::WorkTable[0].TargetSpectra = Curve(1.0);
    core::HistoryTable[0].TrialSpectra = Curve(0.9);
  }
  void TearDown() override {
    prompts_.reset();
    core::SettingsBlock = kept_settings_;
  }

  // Trial `t` of coat type `coat` with grouped entries (position, colorant, percent).
  struct Grouped {
    int position, colorant;
    double percent;
  };
  void Trial(int t, int coat, std::initializer_list<Grouped> entries, double batch, double base_batch = 0.0) {
    core::WorkTable[0].CoatType = coat;
    core::HistoryRecord& h = core::HistoryTable[t];
    for (const Grouped& e : entries) {
      h.Formula.Ids[e.position] = e.colorant;
      h.Formula.Amounts[e.position] = e.percent;
    }
    engine::FinalWeight(h) = engine::WeightBeforeAdding(h) = batch;
    engine::BaseFinalWeight(h) = engine::BaseWeightBeforeAdding(h) = base_batch;
    core::CurrentHistoryStep = t;
  }

  CompactSimulationCore Core(const CompactPolicy& policy) {
    CompactSimulationCore c(policy);
    c.SetPredictorForTests(FakePredict);
    return c;
  }

  std::unique_ptr<testkit::Prompts> prompts_ = std::make_unique<testkit::Prompts>();
  core::CompactSimulationTables& t_ = core::CompactSimulation;
  core::SettingsRecord kept_settings_{};
};

int EmptyRowsAfter(const core::CompactSimulationTables& t, int layer) {
  int n = 0;
  for (int i = 0; i < core::kCompactSlots; ++i) n += t.SlotLayer[i] == layer && t.SlotColorant[i] == -1 ? 1 : 0;
  return n;
}

TEST_F(CompactSimulationTest, ArrangementSharesTheEmptyRowsBetweenTheLayers) {
  struct Case {
    int base, top, base_empty, top_empty;
  };
  // The longer (or equal) first layer takes the odd empty row.
  for (const Case& c : {Case{6, 4, 5, 4}, Case{7, 4, 4, 4}, Case{3, 5, 5, 6}, Case{4, 4, 6, 5}}) {
    SetUp();
    core::WorkTable[0].CoatType = 108;
    core::HistoryRecord& h = core::HistoryTable[0];
    for (int i = 0; i < c.base + c.top; ++i) {
      h.Slots.Ids[i] = static_cast<std::int16_t>(20 - i);
      h.Slots.Layers[i] = i < c.base ? 0 : 1;
      h.Slots.Amounts[i] = 10;
    }
    engine::FinalWeight(h) = engine::BaseFinalWeight(h) = 100;
    CompactSimulationCore core = Core(kTabletCompact);
    ASSERT_EQ(core.Open(), CompactOpen::kOpened);
    EXPECT_EQ(EmptyRowsAfter(t_, 0), c.base_empty) << c.base << "/" << c.top;
    EXPECT_EQ(EmptyRowsAfter(t_, 1), c.top_empty) << c.base << "/" << c.top;
    EXPECT_EQ(t_.SlotLayer[c.base - 1], 0);
    EXPECT_EQ(t_.SlotLayer[c.base + c.base_empty], 1);
    EXPECT_LT(t_.SlotColorant[0], t_.SlotColorant[1]);  // ordered by colorant number
  }
}

TEST_F(CompactSimulationTest, ArrangementPutsOneEmptyRowBeforeTheAdditives) {
  // Three-coat base: absorption 1-4 and flop control 1 with an additive; top: absorption 5-6.
  Trial(1, 4, {{0, 3, 10}, {1, 1, 10}, {2, 2, 10}, {3, 0, 10}, {12, 0, 10}, {4, 5, 30}, {5, 6, 30}}, 100, 100);
  core::HistoryTable[1].ExtraIds[0] = 10;
  core::HistoryTable[1].ExtraAmounts[0] = 5.0f;
  CompactSimulationCore core = Core(kTabletCompact);
  ASSERT_EQ(core.Open(), CompactOpen::kOpened);
  const int colorants[7] = {0, 1, 2, 3, 0, -1, 10};
  const int classes[7] = {0, 0, 0, 0, 3, 0, 4};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(t_.SlotColorant[i], colorants[i]) << i;
    if (colorants[i] != -1) {
      EXPECT_EQ(t_.SlotClass[i], classes[i]) << i;
    }
  }
  // 6 base and 2 top colorants with 11 empty rows: the separator and 5 more below the base.
  EXPECT_EQ(EmptyRowsAfter(t_, 0), 6);
  EXPECT_EQ(EmptyRowsAfter(t_, 1), 5);
}

TEST_F(CompactSimulationTest, SolidWithMetallicRefusesChangesUntilFormulaEditWhereOkRefuses) {
  Trial(0, 3, {{0, 1, 60}, {core::kMetallicSlot0, 2, 40}}, 200);
  CompactSimulationCore core = Core(kTabletCompact);
  ASSERT_EQ(core.Open(), CompactOpen::kOpened);
  const int metallic = t_.SlotClass[0] == 1 ? 0 : 1, absorption = 1 - metallic;
  const double before = t_.SlotAmount[absorption];
  EXPECT_EQ(before, 120.0);
  EXPECT_EQ(core.EnterAmount(absorption, "50"), CompactEdit::kRefused);
  EXPECT_EQ(core.MoveBar(absorption, 100), CompactEdit::kRefused);
  EXPECT_EQ(core.Pick(absorption, 4, 0), CompactEdit::kRefused);
  EXPECT_EQ(t_.SlotAmount[absorption], before);
  EXPECT_EQ(t_.SlotColorant[absorption], 1);
  EXPECT_EQ(prompts_->Texts(), std::vector<std::string>(3, "Total Number of Base Paint is more than the prescribed."));

  core::SimulationEditMode = 1;
  EXPECT_EQ(core.EnterAmount(absorption, "50"), CompactEdit::kChanged);
  EXPECT_EQ(core.Store(), CompactStore::kRefused);
  EXPECT_EQ(core::HistoryTable[0].Formula.Amounts[0], 60.0);  // nothing written
}

TEST_F(CompactSimulationTest, TheEditionTellsEveryLanguageButJapaneseTheLimitInEnglish) {
  Trial(0, 3, {{0, 1, 60}, {core::kMetallicSlot0, 2, 40}}, 200);
  for (const int language : {core::kLanguageChinese, core::kLanguageJapanese}) {
    core::CurrentLanguage = language;
    CompactSimulationCore core = Core(kWeighingCompact);
    ASSERT_EQ(core.Open(), CompactOpen::kOpened);
    EXPECT_EQ(core.MoveBar(0, 100), CompactEdit::kRefused);
  }
  EXPECT_EQ(prompts_->Texts(), (std::vector<std::string>{"Total Number of Base Paint is more than the prescribed.",
                                                         "登録原色の数が規定を超えています"}));
}

TEST_F(CompactSimulationTest, AmountEditsFollowTheDisplayedDecimalsAndTheScrollScale) {
  Trial(0, 0, {{0, 1, 50}, {1, 2, 50}}, 100);
  CompactSimulationCore core = Core(kTabletCompact);
  ASSERT_EQ(core.Open(), CompactOpen::kOpened);
  EXPECT_EQ(core.EnterAmount(0, "50.04"), CompactEdit::kNone);  // shows as 50.0 already
  EXPECT_EQ(core.EnterAmount(0, "-5"), CompactEdit::kChanged);
  EXPECT_EQ(t_.SlotAmount[0], 0.0);  // a negative amount is taken as 0
  EXPECT_EQ(core.MoveBar(1, 10001), CompactEdit::kChanged);
  EXPECT_EQ(t_.SlotAmount[1], 100.0);
  EXPECT_EQ(core.MoveBar(2, 500), CompactEdit::kNone);  // an empty slot only returns to 0
  EXPECT_EQ(core.bar(2), 0);
  ASSERT_EQ(core.Store(), CompactStore::kStored);
  EXPECT_EQ(engine::FinalWeight(core::HistoryTable[0]), 100.0);
  EXPECT_EQ(core::HistoryTable[0].Formula.Ids[0], 1);  // kept at 0 % until deleted
  EXPECT_EQ(core::HistoryTable[0].Formula.Amounts[0], 0.0);
  EXPECT_EQ(core::HistoryTable[0].Formula.Amounts[1], 100.0);
}

TEST_F(CompactSimulationTest, OutputOpensOnTheWorkTotalsAndStoresIntoThem) {
  core::CurrentHistoryStep = -1;
  core::WorkTable[0].CoatType = 6;
  engine::BaseBatchSize(core::WorkTable[0]) = 0.0;  // a base total of 0 takes the top total
  engine::BatchSize(core::WorkTable[0]) = 400.0;
  core::OutputRecord& o = core::OutputTable[0];
  o.Formula.Ids[0] = 3, o.Formula.Amounts[0] = 25;
  o.Formula.Ids[4] = 4, o.Formula.Amounts[4] = 50;
  CompactSimulationCore core = Core(kTabletCompact);
  ASSERT_EQ(core.Open(), CompactOpen::kOpened);
  EXPECT_EQ(t_.LayerFullScale[0], 400.0);
  EXPECT_EQ(t_.LayerFullScale[1], 400.0);
  EXPECT_EQ(t_.SlotAmount[0], 100.0);
  ASSERT_EQ(core.Store(), CompactStore::kStored);
  EXPECT_EQ(engine::BaseBatchSize(core::WorkTable[0]), 100.0);
  EXPECT_EQ(engine::BatchSize(core::WorkTable[0]), 200.0);
  EXPECT_EQ(o.Formula.Amounts[0], 100.0);
  EXPECT_EQ(o.PredictedSpectra[0][0], t_.SimSpectra[0][0]);
}

// A one-layer slot code still keeps the additives it loaded as the second layer's in additives
// 6-10: none of them moves into the first five, where a full first set would drop them.
TEST_F(CompactSimulationTest, OneLayerSlotCodeStoresEachAdditiveBackInItsOwnLayer) {
  const int one_layer_slot_codes[] = {200, 201};
  for (int coat : one_layer_slot_codes) {
    SCOPED_TRACE(coat);
    SetUp();
    Trial(0, coat, {}, 100);
    core::HistoryRecord& h = core::HistoryTable[0];
    h.Slots.Ids[0] = 2, h.Slots.Classes[0] = 0, h.Slots.Amounts[0] = 80;
    for (int k = 0; k < core::kExtraMaterials; ++k)
      h.ExtraIds[k] = static_cast<std::int16_t>(10 + k), h.ExtraAmounts[k] = 2.0f;
    CompactSimulationCore core = Core(kTabletCompact);
    ASSERT_EQ(core.Open(), CompactOpen::kOpened);
    ASSERT_EQ(core.Store(), CompactStore::kStored);
    for (int k = 0; k < core::kExtraMaterials; ++k) EXPECT_EQ(h.ExtraIds[k], 10 + k) << "additive " << k + 1;
    EXPECT_EQ(h.Slots.Ids[0], 2);
  }
}

TEST_F(CompactSimulationTest, ACoatCodeWithoutALayoutStoresNothing) {
  const int unlisted_coat = 50;
  Trial(0, unlisted_coat, {{0, 1, 50}}, 100);
  core::HistoryRecord& h = core::HistoryTable[0];
  h.TrialSpectra[0][0] = 0.5;
  const double batch = engine::FinalWeight(h);
  const int first_id = h.Formula.Ids[0];
  CompactSimulationCore core = Core(kTabletCompact);
  ASSERT_EQ(core.Open(), CompactOpen::kOpened);
  EXPECT_EQ(core.Store(), CompactStore::kStored);
  EXPECT_EQ(h.TrialSpectra[0][0], 0.5);
  EXPECT_EQ(engine::FinalWeight(h), batch);
  EXPECT_EQ(h.Formula.Ids[0], first_id);
}

TEST_F(CompactSimulationTest, FormulaBeyondNineteenEntriesIsRefusedRatherThanCut) {
  Trial(0, 0, {}, 100);
  core::HistoryRecord& h = core::HistoryTable[0];
  for (int i = 0; i < core::kGroupedSlots; ++i) h.Formula.Ids[i] = i, h.Formula.Amounts[i] = 4;
  for (int k = 0; k < 5; ++k) h.ExtraIds[k] = static_cast<std::int16_t>(k), h.ExtraAmounts[k] = 1;
  const auto language = core::CurrentLanguage;
  for (const int l : {core::kLanguageEnglish, core::kLanguageJapanese}) {
    core::CurrentLanguage = l;
    prompts_->Clear();
    CompactSimulationCore core = Core(kTabletCompact);
    EXPECT_EQ(core.Open(), CompactOpen::kTooManyEntries);
    EXPECT_EQ(prompts_->Texts(), std::vector<std::string>{"The formula has more colorants than this dialog can edit."})
        << "language " << l;
  }
  core::CurrentLanguage = language;
}

TEST_F(CompactSimulationTest, EditionReplacementRules) {
  Trial(0, 4, {{0, 1, 50}, {1, 2, 50}, {4, 1, 100}}, 100, 100);
  core::ColorantType[core::kFlopControl][7] = 5;
  CompactSimulationCore core = Core(kWeighingCompact);
  ASSERT_EQ(core.Open(), CompactOpen::kOpened);
  int empty_base = -1, top = -1;
  for (int i = 0; i < core::kCompactSlots; ++i) {
    if (empty_base < 0 && t_.SlotColorant[i] == -1 && t_.SlotLayer[i] == 0) empty_base = i;
    if (t_.SlotColorant[i] != -1 && t_.SlotLayer[i] == 1) top = i;
  }
  ASSERT_GE(empty_base, 0);
  ASSERT_GE(top, 0);
  EXPECT_EQ(core.Pick(empty_base, 2, 0), CompactEdit::kRefused);   // already in the base layer
  EXPECT_EQ(core.Pick(top, 3, 1), CompactEdit::kRefused);          // another category
  EXPECT_EQ(core.Pick(empty_base, 30, 0), CompactEdit::kRefused);  // no such colorant
  EXPECT_EQ(core.Pick(empty_base, 7, 3), CompactEdit::kChanged);   // flop type 5: an additive
  EXPECT_EQ(t_.SlotClass[empty_base], core::kCompactAdditive);
  EXPECT_EQ(prompts_->Texts(),
            (std::vector<std::string>{"Your selected number is already used.", "Can not change different category.",
                                      "Your selected number is not usable."}));
}

// The edition's engine arguments carry the no-class code in every unused entry, at opening
// and after each rebuild; the tablet dialog's keep class 0 there.
TEST_F(CompactSimulationTest, UnusedSlotArgumentsCarryTheNoClassCodeInTheEdition) {
  const int multi_layer = 108;
  for (const bool weighing : {true, false}) {
    SCOPED_TRACE(weighing);
    SetUp();
    Trial(0, multi_layer, {}, 100, 100);
    core::HistoryRecord& h = core::HistoryTable[0];
    h.Slots.Ids[0] = 2, h.Slots.Classes[0] = 1, h.Slots.Layers[0] = 0, h.Slots.Amounts[0] = 60;
    h.Slots.Ids[1] = 3, h.Slots.Classes[1] = 0, h.Slots.Layers[1] = 1, h.Slots.Amounts[1] = 40;
    CompactSimulationCore core = Core(weighing ? kWeighingCompact : kTabletCompact);
    ASSERT_EQ(core.Open(), CompactOpen::kOpened);
    const int unused = weighing ? core::kCompactNoClass : 0;
    for (int pass = 0; pass < 2; ++pass) {
      const core::SlotFormula& s = t_.SimSlotFormula;
      EXPECT_EQ(s.Ids[0], 2);
      EXPECT_EQ(s.Classes[0], 1);
      EXPECT_EQ(s.Ids[1], 3);
      for (int i = 2; i < core::kSlotCount; ++i) {
        EXPECT_EQ(s.Ids[i], -1) << "entry " << i;
        EXPECT_EQ(s.Classes[i], unused) << "entry " << i;
      }
      t_.SimSlotFormula.Classes[5] = 3;  // a leftover that the rebuild must clear
      core.BuildEngineFormula();
    }
  }
}

TEST_F(CompactSimulationTest, AddOnlyRefusesADroppedColorantBeforeWritingAnything) {
  core::CurrentCorrectionMix = 1;
  Trial(0, 0, {{0, 1, 50}, {1, 2, 50}}, 100);
  Trial(1, 0, {{0, 1, 60}, {1, 2, 40}}, 125);
  double* additions = engine::GroupedAdditions(core::HistoryTable[1]);
  additions[0] = 25, additions[1] = 0;
  core::HistoryTable[1].TrialSpectra = Curve(0.5);
  t_.SimAmountMode = core::kAmountAppend;  // amounts are the grams added to step 0
  {
    CompactSimulationCore core = Core(kWeighingCompact);
    ASSERT_EQ(core.Open(), CompactOpen::kOpened);
    ASSERT_EQ(core.EnterAmount(t_.SlotColorant[0] == 1 ? 0 : 1, "35"), CompactEdit::kChanged);
    ASSERT_EQ(core.Store(), CompactStore::kStored);
    // 85 g and 50 g: 63 % and 37 %; the additions the enlarged batch needs are written.
    EXPECT_NEAR(core::HistoryTable[1].Formula.Amounts[0], 85.0 / 1.35, 1e-9);
    EXPECT_NEAR(additions[0], 35.0, 1e-9);
    EXPECT_NEAR(additions[1], 0.0, 1e-9);
  }
  CompactSimulationCore core = Core(kWeighingCompact);
  ASSERT_EQ(core.Open(), CompactOpen::kOpened);
  prompts_->Answer(platform::prompt::IDYES);
  ASSERT_EQ(core.Delete(t_.SlotColorant[0] == 2 ? 0 : 1), CompactEdit::kChanged);
  core::HistoryRecord stored = core::HistoryTable[1];
  EXPECT_EQ(core.Store(), CompactStore::kRefused);  // colorant 2 cannot leave the can
  EXPECT_EQ(prompts_->Texts().back(), "Invalidate Formulation. (0g) ");
  EXPECT_EQ(core::HistoryTable[1].TrialSpectra, stored.TrialSpectra);
  EXPECT_EQ(core::HistoryTable[1].Formula.Ids[1], 2);
  EXPECT_EQ(engine::FinalWeight(core::HistoryTable[1]), engine::FinalWeight(stored));
}

TEST_F(CompactSimulationTest, AddOnlyWorksOutTheAdditionOfEveryAdditiveOfAOneLayerFormula) {
  // One layer holds ten additives. 5 g on the sixth of six (10 g each, with 40 g of colorant)
  // make a 105 g batch in which only that additive has grown.
  core::CurrentCorrectionMix = 1;
  for (int t = 0; t < 2; ++t) {
    Trial(t, 0, {{0, 1, 40}}, 100);
    core::HistoryRecord& h = core::HistoryTable[t];
    for (int k = 0; k < 6; ++k) h.ExtraIds[k] = static_cast<std::int16_t>(10 + k), h.ExtraAmounts[k] = 10.0f;
  }
  t_.SimAmountMode = core::kAmountAppend;
  CompactSimulationCore core = Core(kWeighingCompact);
  ASSERT_EQ(core.Open(), CompactOpen::kOpened);
  int sixth = -1;
  for (int i = 0; i < core::kCompactSlots; ++i)
    if (t_.SlotClass[i] == core::kCompactAdditive && t_.SlotColorant[i] == 15) sixth = i;
  ASSERT_GE(sixth, 0);
  ASSERT_EQ(core.EnterAmount(sixth, "5"), CompactEdit::kChanged);
  ASSERT_EQ(core.Store(), CompactStore::kStored);
  for (int i = 0; i < core::kCompactSlots; ++i) {
    if (t_.SlotColorant[i] == -1) continue;
    EXPECT_NEAR(t_.SlotAddition[i], i == sixth ? 5.0 : 0.0, 1e-4) << i;
  }
}

TEST_F(CompactSimulationTest, AddOnlyLetsTheBatchGrowAsFarAsTheAppendNeedsButNotFromNothing) {
  struct Case {
    const char* what;
    double batch;
    const char *add_a, *add_b;  // grams typed for A (none when nullptr) and for B
    CompactStore store;
  };
  const Case cases[] = {
      // 200 g of B on 90 g of A and 10 g of B: the can holds three times the batch.
      {"tripled", 100, nullptr, "200", CompactStore::kStored},
      {"no batch in the can", 0, "10", "200", CompactStore::kRefused},
  };
  for (const Case& c : cases) {
    SetUp();
    core::CurrentCorrectionMix = 1;
    Trial(0, 0, {{0, 1, 90}, {1, 2, 10}}, c.batch);
    Trial(1, 0, {{0, 1, 90}, {1, 2, 10}}, c.batch);
    double* additions = engine::GroupedAdditions(core::HistoryTable[1]);
    additions[0] = additions[1] = 0;
    t_.SimAmountMode = core::kAmountAppend;
    CompactSimulationCore core = Core(kWeighingCompact);
    ASSERT_EQ(core.Open(), CompactOpen::kOpened) << c.what;
    const int a = t_.SlotColorant[0] == 1 ? 0 : 1;
    if (c.add_a != nullptr) {
      ASSERT_EQ(core.EnterAmount(a, c.add_a), CompactEdit::kChanged) << c.what;
    }
    ASSERT_EQ(core.EnterAmount(1 - a, c.add_b), CompactEdit::kChanged) << c.what;
    EXPECT_EQ(core.Store(), c.store) << c.what;
    core::HistoryRecord& h = core::HistoryTable[1];
    if (c.store == CompactStore::kStored) {
      EXPECT_NEAR(h.Formula.Amounts[0], 30.0, 1e-9) << c.what;
      EXPECT_NEAR(h.Formula.Amounts[1], 70.0, 1e-9) << c.what;
      EXPECT_NEAR(additions[0], 0.0, 1e-9) << c.what;
      EXPECT_NEAR(additions[1], 200.0, 1e-9) << c.what;
      EXPECT_NEAR(engine::FinalWeight(h), 300.0, 1e-9) << c.what;
    } else {
      EXPECT_EQ(prompts_->Texts().back(), "Invalidate Formulation. (0g) ") << c.what;
      EXPECT_EQ(h.Formula.Amounts[1], 10.0) << c.what;
    }
  }
}

// The first batch has no batch before it in the can: an add-only OK of it takes no additions
// and refuses nothing.
TEST_F(CompactSimulationTest, AddOnlyStoresTheFirstBatchAsEntered) {
  core::CurrentCorrectionMix = 1;
  Trial(0, 0, {{0, 1, 60}, {1, 2, 40}}, 100);
  t_.SimAmountMode = core::kAmountCurrent;
  CompactSimulationCore core = Core(kWeighingCompact);
  ASSERT_EQ(core.Open(), CompactOpen::kOpened);
  const int a = t_.SlotColorant[0] == 1 ? 0 : 1;
  ASSERT_EQ(core.EnterAmount(a, "90"), CompactEdit::kChanged);
  ASSERT_EQ(core.Store(), CompactStore::kStored);
  const core::HistoryRecord& h = core::HistoryTable[0];
  EXPECT_NEAR(h.Formula.Amounts[0], 90.0 * 100.0 / 130.0, 1e-9);
  EXPECT_NEAR(h.Formula.Amounts[1], 40.0 * 100.0 / 130.0, 1e-9);
  const double* additions = engine::GroupedAdditions(core::HistoryTable[0]);
  EXPECT_EQ(additions[0], 0.0);
  EXPECT_EQ(additions[1], 0.0);
}

TEST_F(CompactSimulationTest, FormulaEditShowsTheHandedInColourWhateverTheAmounts) {
  Trial(0, 0, {{0, 1, 40}, {1, 2, 60}}, 300);
  core::SimulationEditMode = 1;
  for (int k = 0; k < 3; ++k) {
    t_.FormulaEditSpectra[k] = Curve(0.5 + 0.1 * k);
    for (int v = 0; v < 10; ++v) t_.FormulaEditTexture[k][v] = k + v;
  }
  CompactSimulationCore core(kWeighingCompact);  // the real prediction: FORMULA EDIT predicts nothing
  ASSERT_EQ(core.Open(), CompactOpen::kOpened);
  ASSERT_EQ(core.EnterAmount(0, "10"), CompactEdit::kChanged);
  EXPECT_EQ(t_.SimSpectra, Curve(0.5));
  EXPECT_EQ(t_.SimSpectraOverBlack, Curve(0.7));
  EXPECT_EQ(t_.SimTextureWhite[3], 4.0f);
  EXPECT_EQ(core.ToggleMode(), CompactEdit::kChanged);  // White/Black: back to SIMULATION
  EXPECT_EQ(core::SimulationEditMode, 0);
}

TEST_F(CompactSimulationTest, EditionThousandGramModeLeavesTheBatchTotalsAlone) {
  Trial(0, 0, {{0, 1, 40}, {1, 2, 60}}, 300);
  t_.SimAmountMode = core::kAmountThousand;
  CompactSimulationCore core = Core(kWeighingCompact);
  ASSERT_EQ(core.Open(), CompactOpen::kOpened);
  EXPECT_EQ(t_.LayerFullScale[0], 1000.0);
  const int first = t_.SlotColorant[0] == 1 ? 0 : 1;
  EXPECT_EQ(t_.SlotAmount[first], 400.0);
  EXPECT_EQ(core.AmountText(first), "  400.0");  // one decimal outside edition 12
  ASSERT_EQ(core.EnterAmount(first, "600"), CompactEdit::kChanged);
  ASSERT_EQ(core.Store(), CompactStore::kStored);
  EXPECT_EQ(core::HistoryTable[0].Formula.Amounts[0], 50.0);
  EXPECT_EQ(engine::FinalWeight(core::HistoryTable[0]), 300.0);
}

TEST_F(CompactSimulationTest, DataClearEmptiesTheStepAndSelectsTheOneBefore) {
  Trial(1, 0, {{0, 1, 100}}, 100);
  core::HistoryTable[1].TrialKind = 2;
  core::HistoryTable[1].TextureValues[9] = 4.5f;
  core::HistoryTable[1].ImageValues[0] = 2.0f;
  CompactSimulationCore core = Core(kWeighingCompact);
  ASSERT_EQ(core.Open(), CompactOpen::kOpened);
  prompts_->Answer(platform::prompt::IDNO);
  EXPECT_FALSE(core.ClearTrialData());
  EXPECT_EQ(core::HistoryTable[1].Formula.Ids[0], 1);
  prompts_->Answer(platform::prompt::IDYES);
  EXPECT_TRUE(core.ClearTrialData());
  EXPECT_EQ(core::HistoryTable[1].Formula.Ids[0], -1);
  EXPECT_EQ(core::HistoryTable[1].TrialKind, 0);
  EXPECT_EQ(engine::FinalWeight(core::HistoryTable[1]), 0.0);
  EXPECT_EQ(core::HistoryTable[1].TextureValues[9], 0.0f);
  EXPECT_EQ(core::HistoryTable[1].ImageValues[0], 0.0f);
  EXPECT_EQ(core::CurrentHistoryStep, 0);
  core::CurrentHistoryStep = -1;  // an output is no history step
  EXPECT_FALSE(core.ClearTrialData());
  EXPECT_EQ(prompts_->Texts().back(), "This is not histry actual data. Operation Invalidate.");
}

TEST_F(CompactSimulationTest, ScalesOfTheDifferenceGraphs) {
  struct Case {
    double d, angle, edition_sparkle;
  };
  for (const Case& c : {Case{0, 200, 80}, Case{0.2, 1, 5}, Case{4.9, 5, 5}, Case{5, 5, 5}, Case{5.01, 8, 8},
                        Case{100, 100, 80}, Case{250, 200, 80}}) {
    EXPECT_EQ(DifferenceScale(c.d), c.angle) << c.d;
    EXPECT_EQ(EditionSparkleScale(c.d), c.edition_sparkle) << c.d;
  }
  SparkleGraphInput same;
  EXPECT_EQ(SparkleDifferenceScale(same), 1.0);  // no difference at all: scale 1
  // A trial equal to the target puts its scale at 200; a flop difference alone sets it too.
  AngleGraphInput in;
  const core::AngleSpectra target = Curve(1.0);
  in.target = in.trial = &target;
  in.geometries = 6;
  EXPECT_EQ(AngleDifferenceScale(in).scale, 200.0);
  EXPECT_EQ(ProgressBarEnd(0, 0), 250);
  EXPECT_EQ(ProgressBarEnd(13, 13), 250);
  EXPECT_EQ(ProgressBarEnd(26, 13), 380);  // beyond the frame when done exceeds the total
}

// The three-panel graph on a 270 x 640 frame: the FLASH square spans x 13 to 127 and y 84 to
// 198 with its centre at (70, 141), and the value column starts at x 195.
TEST_F(CompactSimulationTest, AngleGraphLaysItsPanelsOutByGeometry) {
  const core::AngleSpectra target = Curve(1.0), lighter = Curve(1.1);
  auto paint = [&target](const core::AngleSpectra& trial, int geometries, const std::string& warning) {
    auto dc = platform::gfx::Canvas::Recording({270, 640});
    AngleGraphInput in;
    in.target = &target;
    in.trial = &trial;
    in.geometries = geometries;
    in.warning = warning;
    PaintAngleDifferenceGraph(*dc, {270, 640}, in);
    return dc->Calls();
  };
  auto count = [](const std::vector<std::string>& calls, const std::string& call) {
    return std::count(calls.begin(), calls.end(), call);
  };
  auto any_prefix = [](const std::vector<std::string>& calls, const std::string& prefix) {
    return std::any_of(calls.begin(), calls.end(), [&prefix](const std::string& c) { return c.rfind(prefix, 0) == 0; });
  };

  // No difference: the marker at the centre, the scale at 200, a flat bar in the colour of a
  // ΔL* <= 0, and the three names down the value column.
  const std::vector<std::string> same = paint(target, 6, "");
  EXPECT_EQ(count(same, "Ellipse(65,136,75,146)"), 1);
  EXPECT_EQ(count(same, "TextOut(13,74,\"SCALE:200.0\")"), 1);
  EXPECT_EQ(count(same, "TextOut(195,155,\"⊿E*=  0.00\")"), 1);
  EXPECT_EQ(count(same, "FillSolidRect(141,141,149,141,RGB(50,150,130))"), 1);
  for (const char* name : {"TextOut(195,98,\"FLASH\")", "TextOut(195,312,\"FACE \")", "TextOut(195,526,\"FLOP \")"})
    EXPECT_EQ(count(same, name), 1) << name;
  EXPECT_FALSE(any_prefix(same, "TextOut(184,73,")) << "no warning unless the dialog asks for it";

  // Four geometries: FLASH and FACE only; the warning once, on the first panel.
  const std::vector<std::string> four = paint(target, 4, "O.P. more than 20%");
  EXPECT_EQ(count(four, "TextOut(195,312,\"FACE \")"), 1);
  EXPECT_EQ(count(four, "TextOut(195,526,\"FLOP \")"), 0);
  EXPECT_EQ(count(four, "TextOut(184,73,\"O.P. more than 20%\")"), 1);
  EXPECT_EQ(std::count_if(four.begin(), four.end(),
                          [](const std::string& c) { return c.find("O.P. more") != std::string::npos; }),
            1);

  // A lighter trial: the FLASH lightness bar rises from the zero line in the colour of a
  // positive ΔL*.
  const std::vector<std::string> up = paint(lighter, 6, "");
  EXPECT_TRUE(std::any_of(up.begin(), up.end(), [](const std::string& c) {
    return c.rfind("FillSolidRect(141,", 0) == 0 && c.find(",149,141,RGB(130,180,100))") != std::string::npos;
  }));
}

// The sparkle graph on a 270 x 640 frame: 15 degrees above 45, each square's centre at x 70
// (y 141 and 354), one scale for both taken from the 15 and 45 degree differences only.
TEST_F(CompactSimulationTest, SparkleGraphPlotsBothAnglesOnOneScale) {
  SparkleGraphInput in;
  in.compared[core::kTextureSg15] = 4;
  in.compared[core::kTextureSa15] = 2;
  in.compared[core::kTextureSi15] = -3;
  in.compared[core::kTextureSg45] = -2;
  in.compared[core::kTextureSa75] = 500;  // not shown, so it does not widen the scale
  in.compared[core::kTextureG] = 500;
  auto paint = [](const SparkleGraphInput& input) {
    auto dc = platform::gfx::Canvas::Recording({270, 640});
    PaintSparkleDifferenceGraph(*dc, {270, 640}, input);
    return dc->Calls();
  };
  auto count = [](const std::vector<std::string>& calls, const std::string& call) {
    return std::count(calls.begin(), calls.end(), call);
  };

  in.language = core::kLanguageEnglish;
  const std::vector<std::string> calls = paint(in);
  for (const char* call :
       {"TextOut(13,74,\"SCALE: 4.0\")", "TextOut(13,287,\"SCALE: 4.0\")",
        // 15 degrees: ΔSa +2 right of the centre, ΔSi -3 below it; ΔSg +4 fills the bar up to the top.
        "Ellipse(93,179,103,189)", "FillSolidRect(141,84,149,141,RGB(130,180,100))", "TextOut(195,98,\"FLASH\")",
        "TextOut(195,113,\"⊿Sg=  4.00\")", "TextOut(195,141,\"⊿Si= -3.00\")",
        // 45 degrees: the point at the centre; ΔSg -2 hangs below the zero line.
        "Ellipse(65,349,75,359)", "FillSolidRect(141,354,149,383,RGB(50,150,130))", "TextOut(195,312,\"FACE \")"})
    EXPECT_EQ(count(calls, call), 1) << call;

  struct Names {
    int language, edition;
    const char *scale, *flash, *face;
  };
  for (const Names& n : {Names{core::kLanguageJapanese, 17, "ｽｹｰﾙ: 4.0", "正反射", " 正面 "},
                         Names{core::kLanguageJapanese, 0, "ｽｹｰﾙ: 4.0", "ハイライト", "チュウカン"},
                         Names{core::kLanguageChinese, 17, "比例: 4.0", "15°", "45°"}}) {
    in.language = n.language;
    in.edition = n.edition;
    const std::vector<std::string> named = paint(in);
    SCOPED_TRACE(n.flash);
    EXPECT_EQ(count(named, std::string("TextOut(13,74,\"") + n.scale + "\")"), 1);
    EXPECT_EQ(count(named, std::string("TextOut(195,98,\"") + n.flash + "\")"), 1);
    EXPECT_EQ(count(named, std::string("TextOut(195,312,\"") + n.face + "\")"), 1);
  }
}

// The progress panel's stage labels: the slot layouts keep their English stage names but
// show the closing stages in the user's language, as the grouped layouts do.
TEST_F(CompactSimulationTest, ProgressLabelsByLayoutAndLanguage) {
  auto label_at = [](int coat_type, int language, int row) {
    auto dc = platform::gfx::Canvas::Recording({420, 660});
    ProgressPanelInput in;
    in.coat_type = coat_type;
    in.language = language;
    PaintCorrectionProgress(*dc, {420, 660}, in);
    const std::string prefix = "TextOut(20," + std::to_string(15 * row) + ",\"";
    std::string found = "(none)";
    for (const std::string& c : dc->Calls())
      if (c.rfind(prefix, 0) == 0) found = c.substr(prefix.size(), c.size() - prefix.size() - 2);
    return found;
  };
  struct Case {
    int coat_type, language, row;
    const char* label;
  };
  for (const Case& c : {Case{108, 5, 32, "Absorption-B"}, Case{108, 5, 33, "Metallic Pre."},
                        Case{109, 9, 38, "Absorption-T"}, Case{108, 5, 39, "最終"}, Case{108, 5, 41, "全体の計算"},
                        Case{200, 9, 39, "最后"}, Case{200, 9, 41, "全体計算"}, Case{200, 0, 41, "TOTAL PROC."},
                        Case{4, 5, 39, "最終"}, Case{6, 5, 38, "ｶﾗｰｸﾘｱ"}, Case{0, 0, 39, "Final"}})
    EXPECT_EQ(label_at(c.coat_type, c.language, c.row), c.label) << c.coat_type << " " << c.language << " " << c.row;
}

// The tablet graphs speak English, Japanese and Chinese, the weighing edition's graph and title
// English and Japanese: the graph in English under any other language, the title not at all.
TEST(CompactTexts, GraphTextsAndTitlesByLanguage) {
  const AngleGraphTexts chinese = TabletAngleTexts(core::kLanguageChinese, 0);
  EXPECT_EQ(chinese.scale, "比例:%4.1f");
  EXPECT_EQ(chinese.flop, "⊿F.I.");
  EXPECT_EQ(chinese.names[2], "105°");
  const AngleGraphTexts korean = TabletAngleTexts(core::kLanguageKorean, 17);
  EXPECT_EQ(korean.scale, "SCALE:%4.1f");
  EXPECT_EQ(korean.names[0], "FLASH");
  EXPECT_EQ(TabletAngleTexts(core::kLanguageJapanese, 0).flop, "⊿ﾌﾛｯﾌﾟ");
  const AngleGraphTexts edition = EditionAngleTexts(core::kLanguageChinese);
  EXPECT_EQ(edition.scale, "SCALE:%4.1f");
  EXPECT_EQ(edition.plot, "⊿HUE/CHROMA");
  EXPECT_EQ(edition.names[0], "Hi-Light[15°]");
  EXPECT_EQ(EditionAngleTexts(core::kLanguageJapanese).names[2], "シェード [105°]");
  EXPECT_EQ(EditionTitleText(0, core::kLanguageJapanese), "シミュレート");
  EXPECT_EQ(EditionTitleText(1, core::kLanguageEnglish), "FORM EDIT");
  EXPECT_EQ(EditionTitleText(0, core::kLanguageChinese), "");
  EXPECT_EQ(EditionTitleText(2, core::kLanguageEnglish), "");
}

TEST_F(CompactSimulationTest, WhatEachEditionShowsInTheCompactDialogs) {
  struct Case {
    int edition;
    const char* tablet_name;
    const char* weighing_name;
    const char* title_english;
    const char* title_japanese;
    const char* flash;  // the tablet dialog's Japanese name of the first panel
  };
  const char* tablet = "C:\\Corvane\\TL_STD\\SIMULATE_ENG.BMP";
  for (const Case& c :
       {Case{0, "", "", "", "", "ハイライト"}, Case{8, "ABCDEF", "ABCDEF", tablet, tablet, "ハイライト"},
        Case{10, "ABCDEF", "ABCDEF", tablet, tablet, "ハイライト"},
        Case{12, "DEF", "DEF", "C:\\Corvane\\TL_WPX\\WPX_SIMULATE_ENG.BMP", "C:\\Corvane\\TL_WPX\\WPX_SIMULATE.BMP",
             "ハイライト"},
        Case{17, "ABCDEF", "", "", "", "正反射"}, Case{13, "", "", "", "", "ハイライト"}}) {
    EXPECT_EQ(ListedName("ABCDEF", c.edition, false),
              std::string(c.tablet_name).append(20 - std::strlen(c.tablet_name), ' '))
        << c.edition;
    EXPECT_EQ(ListedName("ABCDEF", c.edition, true),
              std::string(c.weighing_name).append(20 - std::strlen(c.weighing_name), ' '))
        << c.edition;
    EXPECT_EQ(CompactTitlePath(c.edition, 0), c.title_english) << c.edition;
    EXPECT_EQ(CompactTitlePath(c.edition, 5), c.title_japanese) << c.edition;
    EXPECT_EQ(TabletAngleTexts(5, c.edition).names[0], c.flash) << c.edition;
  }
  // The weighing dialog's amounts: two decimals in edition 12; a change is judged at one
  // decimal in edition 0 and at two elsewhere.
  Trial(0, 0, {{0, 1, 40}, {1, 2, 60}}, 100);
  for (int edition : {0, 12, 17}) {
    core::EditionCode = edition;
    CompactSimulationCore core = Core(kWeighingCompact);
    ASSERT_EQ(core.Open(), CompactOpen::kOpened);
    const int first = t_.SlotColorant[0] == 1 ? 0 : 1;
    EXPECT_EQ(core.AmountText(first), edition == 12 ? "  40.00" : "   40.0") << edition;
    EXPECT_EQ(core.EnterAmount(first, "40.04"), edition == 0 ? CompactEdit::kNone : CompactEdit::kChanged) << edition;
  }
}

TEST_F(CompactSimulationTest, AutoCorrectionAdoptsOutputZeroIntoALaterTrialAndKeepsTheSelection) {
  Trial(1, 0, {{0, 1, 100}}, 100);
  Trial(2, 0, {{0, 1, 100}}, 100);
  core::WorkTable[0].SelectionStates[0][5] = 2;
  std::fill_n(core::BaseSwitch(core::WorkTable[0]), 5, std::int16_t{0});
  std::int16_t seen[5] = {};
  std::snprintf(core::OutputTable[0].HeaderText1, 64, "old");
  std::snprintf(core::OutputTable[0].HeaderText1, 64, "kept label");
  CompactSimulationCore core = Core(kTabletCompact);
  ASSERT_EQ(core.Open(), CompactOpen::kOpened);
  core.SetWorkerStartForTests([&seen] {
    return calc::StartCalcWorker([&seen](std::stop_token) {
      std::copy_n(core::BaseSwitch(core::WorkTable[0]), 5, seen);
      core::OutputRecord& best = core::OutputTable[0];
      std::snprintf(best.HeaderText1, 64, "worker");
      best.Formula.Ids[0] = 1, best.Formula.Amounts[0] = 70;
      best.Formula.Ids[1] = 3, best.Formula.Amounts[1] = 30;
      best.PredictedSpectra = Curve(0.95);
      best.BatchTotals[0] = 130;
      core::CalcProgressBlock.CalcStatus.store(core::kCalcDone, std::memory_order_release);
    });
  });
  ASSERT_TRUE(core.StartAutoCorrection(0));
  calc::WaitCalcWorker();
  EXPECT_EQ(core.Tick(), CompactTick::kFinished);
  const core::HistoryRecord& h = core::HistoryTable[2];
  EXPECT_EQ(h.Formula.Ids[1], 3);
  EXPECT_EQ(h.Formula.Amounts[0], 70.0);
  EXPECT_EQ(h.TrialSpectra, Curve(0.95));
  EXPECT_STREQ(core::OutputTable[0].HeaderText1, "kept label");
  EXPECT_EQ(core::WorkTable[0].SelectionStates[0][5], 2);  // the worker had its own copy
  // The run may change every class of the two-coat formula; the work keeps its own switches.
  EXPECT_EQ(std::to_array(seen), (std::array<std::int16_t, 5>{1, 1, 1, 1, 1}));
  EXPECT_EQ(core::BaseSwitch(core::WorkTable[0])[0], 0);
  // The dialog shows the adopted formula.
  int filled = 0;
  for (int i = 0; i < core::kCompactSlots; ++i) filled += t_.SlotColorant[i] != -1 ? 1 : 0;
  EXPECT_EQ(filled, 2);
}

TEST_F(CompactSimulationTest, AutoCorrectionIgnoresPairingsAnotherWindowLeft) {
  Trial(1, 0, {{0, 1, 100}}, 100);
  Trial(2, 0, {{0, 1, 100}}, 100);
  for (int n = 1; n <= 3; ++n) core::ClLevelSpectraW[n][1][0][0] = 0.5;
  core::LowAmountSubstitute[core::kAbsorption][3] = 1;  // 3 stands in for 1, which the trial holds
  CompactSimulationCore core = Core(kTabletCompact);
  ASSERT_EQ(core.Open(), CompactOpen::kOpened);
  core.SetWorkerStartForTests([] {
    return calc::StartCalcWorker([](std::stop_token) {
      core::CalcProgressBlock.CalcStatus.store(core::kCalcFailed, std::memory_order_release);
    });
  });
  ASSERT_TRUE(core.StartAutoCorrection(0));
  calc::WaitCalcWorker();
  EXPECT_EQ(core.Tick(), CompactTick::kFailed);
  const auto& absorption = core::CorrectionSelection.states[core::kAbsorption];
  EXPECT_EQ(absorption[1], 0) << "the trial's own colorant";
  EXPECT_EQ(absorption[2], 1);
  EXPECT_EQ(absorption[3], 1) << "no pairing of this run keeps it out";
  EXPECT_EQ(core::LowAmountSubstitute[core::kAbsorption][3], -1);
  for (int n = 1; n <= 3; ++n) core::ClLevelSpectraW[n][1][0][0] = 0.0;
}

TEST_F(CompactSimulationTest, NothingIsEditedOrStoredWhileTheCorrectionRuns) {
  Trial(1, 0, {{0, 1, 100}}, 100);
  CompactSimulationCore core = Core(kTabletCompact);
  ASSERT_EQ(core.Open(), CompactOpen::kOpened);
  core.SetWorkerStartForTests([] {
    return calc::StartCalcWorker([](std::stop_token stop) {
      while (!stop.stop_requested()) std::this_thread::yield();
      core::CalcProgressBlock.CalcStatus.store(core::kCalcStopped, std::memory_order_release);
    });
  });
  ASSERT_TRUE(core.StartAutoCorrection(0));
  EXPECT_FALSE(core.StartAutoCorrection(0));  // one run at a time
  EXPECT_EQ(core.Tick(), CompactTick::kRunning);
  EXPECT_EQ(core::ProgressFirstTick, 0);  // the first drawing clears the panel
  EXPECT_EQ(core.EnterAmount(0, "30"), CompactEdit::kNone);
  EXPECT_EQ(core.MoveBar(0, 10), CompactEdit::kNone);
  EXPECT_EQ(core.Pick(1, 2, 0), CompactEdit::kNone);
  EXPECT_EQ(core.Store(), CompactStore::kRefused);
  EXPECT_EQ(t_.SlotAmount[0], 100.0);
  core.StopAutoCorrection();  // closing the dialog: the run is stopped and collected
  EXPECT_EQ(core.Tick(), CompactTick::kFailed);
  EXPECT_EQ(core.EnterAmount(0, "30"), CompactEdit::kChanged);
}

TEST_F(CompactSimulationTest, AWorkerThatReturnsWithoutAnEndStateEndsTheRunAsAFailure) {
  Trial(1, 0, {{0, 1, 100}}, 100);
  CompactSimulationCore core = Core(kTabletCompact);
  ASSERT_EQ(core.Open(), CompactOpen::kOpened);
  core.SetWorkerStartForTests([] { return calc::StartCalcWorker([](std::stop_token) {}); });
  ASSERT_TRUE(core.StartAutoCorrection(0));
  calc::WaitCalcWorker();
  ASSERT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcRunning);
  EXPECT_EQ(core.Tick(), CompactTick::kFailed) << "the buttons work again";
  EXPECT_EQ(core::CalcProgressBlock.CalcStatus.load(), core::kCalcFailed);
  EXPECT_EQ(core.EnterAmount(0, "30"), CompactEdit::kChanged);
  // A status another run left is none of this dialog's business.
  core::CalcProgressBlock.CalcStatus.store(core::kCalcRunning);
  EXPECT_EQ(core.Tick(), CompactTick::kIdle);
  core::CalcProgressBlock.CalcStatus.store(core::kCalcDone);
}

TEST_F(CompactSimulationTest, AutoCorrectionOfACandidateWithItsOwnCodeFollowsTheWorksCoatType) {
  core::CurrentHistoryStep = -1;
  core::WorkTable[0].CoatType = 4;  // a three-coat work: the worker corrects both layers
  core::OutputRecord& o = core::OutputTable[0];
  o.Formula.Ids[0] = 1, o.Formula.Amounts[0] = 100;
  o.OutputMark1 = 3;  // a solid candidate
  std::fill_n(core::TopSwitch(core::WorkTable[0]), 5, std::int16_t{0});
  std::int16_t top[5] = {};
  CompactSimulationCore core = Core(kTabletCompact);
  ASSERT_EQ(core.Open(), CompactOpen::kOpened);
  core.SetWorkerStartForTests([&top] {
    return calc::StartCalcWorker([&top](std::stop_token) {
      std::copy_n(core::TopSwitch(core::WorkTable[0]), 5, top);
      core::CalcProgressBlock.CalcStatus.store(core::kCalcFailed, std::memory_order_release);
    });
  });
  ASSERT_TRUE(core.StartAutoCorrection(0));
  calc::WaitCalcWorker();
  EXPECT_EQ(core.Tick(), CompactTick::kFailed);
  EXPECT_EQ(std::to_array(top), (std::array<std::int16_t, 5>{1, 1, 1, 1, 1}));
  EXPECT_EQ(core::TopSwitch(core::WorkTable[0])[0], 0);
}

TEST_F(CompactSimulationTest, SolidCorrectionMayUseOnlyCheckedAbsorptionAndTheDefaultFlopColorant) {
  for (int n = 0; n < 4; ++n) {
    core::ClLevelSpectraW[n][1][0][0] = 0.5;
    core::ClStepSpectraW[n][1][0][0] = n == 1 ? 0.0 : 0.5;  // no solid data
    core::FfLevelSpectraW[n][1][0][0] = 0.5;
    core::EffectTables[0].LevelSpectraW[n][1][0][0] = 0.5;
  }
  core::ColorantType[core::kAbsorption][2] = 3;  // not for corrections
  core::StdTiO2Index = 3;
  std::int32_t states[8][100];
  FillCorrectionSelection(0, 3, states);
  EXPECT_EQ(states[0][0], 1);
  EXPECT_EQ(states[0][1], 0);
  EXPECT_EQ(states[0][2], 0);
  EXPECT_EQ(states[core::kMetallic][0], 0);
  EXPECT_EQ(states[core::kFlopControl][2], 0);
  EXPECT_EQ(states[core::kFlopControl][3], 1);
  for (int k = 4; k < 8; ++k) EXPECT_EQ(states[k][0], 0);
}

TEST_F(CompactSimulationTest, CorrectionClassSwitchesFollowTheLayerMode) {
  using Row = std::array<std::int16_t, 5>;
  constexpr Row kAll{1, 1, 1, 1, 1}, kNone{0, 0, 0, 0, 0}, kSolid{1, 0, 0, 1, 1};
  const struct {
    int coat;
    Row base, top;
  } cases[] = {{0, kAll, kNone}, {3, kSolid, kNone}, {4, kSolid, kAll}, {6, kAll, kSolid}, {109, kSolid, kAll}};
  for (const auto& c : cases) {
    std::int16_t switches[2][5];
    FillCorrectionSwitches(c.coat, switches);
    EXPECT_EQ(std::to_array(switches[0]), c.base) << c.coat;
    EXPECT_EQ(std::to_array(switches[1]), c.top) << c.coat;
  }
}

TEST_F(CompactSimulationTest, DialogsOnAFormula) {
  Trial(0, 4, {{0, 1, 40}, {1, 2, 60}, {core::kFlopSlot0, 0, 10}, {4, 3, 50}, {core::kMetallicSlot0, 2, 50}}, 300, 200);
  core::StdSubstrateSpectraW = Curve(1.1);
  core::StdSubstrateSpectraB = Curve(0.2);
  const float target[10] = {5, 4, 6, 3, 2, 4, 1, 1, 1, 3}, sample[10] = {6.5, 3, 7, 2.5, 2.5, 5, 1, 1, 1, 3};
  std::copy(target, target + 10, core::WorkTable[0].TextureValues);
  std::copy(sample, sample + 10, core::HistoryTable[0].TextureValues);
  {
    CZQSimulateByk dialog;
    dialog.core().SetPredictorForTests(FakePredict);
    testkit::RunModal(dialog, [&](testkit::Driver& d) {
      d.Paint();
      EXPECT_EQ(d.Text(2289), "   80.0");
      d.Type(2289, "120");
      d.Leave(2289);
      EXPECT_EQ(t_.SlotAmount[0], 120.0);
      // A decimal comma reads as a point; a text that is no number is refused with the message
      // and the box shows the amount again.
      d.Type(2289, "112,5");
      d.Leave(2289);
      EXPECT_EQ(t_.SlotAmount[0], 112.5);
      const std::size_t said = prompts_->Texts().size();
      for (const char* typed : {"abc", "11 2", "-"}) {
        SCOPED_TRACE(typed);
        const std::string shown = d.Text(2289);
        d.Type(2289, typed);
        d.Leave(2289);
        EXPECT_EQ(t_.SlotAmount[0], 112.5);
        EXPECT_EQ(d.Text(2289), shown);
      }
      const std::vector<std::string> texts = prompts_->Texts();
      ASSERT_EQ(texts.size(), said + 3);
      EXPECT_EQ(std::vector<std::string>(texts.begin() + static_cast<long>(said), texts.end()),
                std::vector<std::string>(3, "Enter a number."));
      d.Type(2289, "");  // all of it selected, then Delete
      d.PressKey(ui::VK_DELETE);
      EXPECT_EQ(d.Text(2289), "");
      d.Leave(2289);
      EXPECT_EQ(t_.SlotAmount[0], 0.0);  // a cleared box is the amount 0, without a word
      EXPECT_EQ(prompts_->Texts().size(), said + 3);
      // The mode panel is green in SIMULATION; a click in area 1 outside edition 12 does nothing.
      d.LeftClickAt({680, 70});
      EXPECT_EQ(core::SimulationEditMode, 0);
      d.Paint();
      d.Screenshot("compact_simulation_byk.png");
      // A right click on slot 1's colorant button deletes C0-02 after the question.
      ui::Rect button = d.Control(compact::kButton[1]).GetWindowRect();
      dialog.ScreenToClient(&button);
      prompts_->Answer(platform::prompt::IDYES);
      d.RightClickAt({button.left + 2, button.top + 2});
      EXPECT_EQ(prompts_->Texts().back(), "Do you want to delete C0-02?");
      EXPECT_EQ(t_.SlotColorant[1], 0);  // the flop-control colorant moved up
      EXPECT_EQ(t_.SlotClass[1], 3);
      dialog.SetDlgItemText(compact::kHiddenEdit[0], "9");
      d.Click(compact::kReset);  // the stored formula again
      EXPECT_EQ(t_.SlotColorant[1], 2);
      EXPECT_EQ(d.Text(2289), "   80.0");
      // The hidden second edit shows its own string again, never an amount.
      EXPECT_EQ(d.Text(compact::kHiddenEdit[0]), "");
      d.DoubleClickAt({100, 100});  // model 41: the sparkle graph
      EXPECT_EQ(t_.DiffGraphKind, 1);
      d.Paint();
      d.Screenshot("compact_simulation_byk_sparkle.png");
      d.Click(ui::IDCANCEL);
    });
  }
  {
    core::EditionCode = 8;  // the tablet window compares the stored trial
    CZQSimulateByk dialog;
    dialog.core().SetPredictorForTests(FakePredict);
    testkit::RunModal(dialog, [&](testkit::Driver& d) {
      d.Paint();
      d.Screenshot("compact_simulation_byk_tablet.png");
      d.Escape();
    });
  }
  {
    core::EditionCode = 12;
    for (auto& shown : t_.FormulaEditSpectra) shown = core::HistoryTable[0].TrialSpectra;
    for (auto& row : t_.FormulaEditTexture) std::copy(sample, sample + 10, row);
    CZQSimulateWpx dialog;
    dialog.core().SetPredictorForTests(FakePredict);
    testkit::RunModal(dialog, [&](testkit::Driver& d) {
      d.FireTimer(1);
      d.Paint();
      d.LeftClickAt({680, 70});  // White/Black in edition 12
      EXPECT_EQ(core::SimulationEditMode, 1);
      d.Paint();
      d.Screenshot("compact_simulation_wpx.png");
      // Model 41 steps the image area through its three views.
      for (int view : {1, 2, 0}) {
        d.DoubleClickAt({500, 500});
        EXPECT_EQ(t_.ImageViewMode, view);
        d.Paint();
        if (view != 0) d.Screenshot("compact_simulation_wpx_view" + std::to_string(view) + ".png");
      }
      d.LeftClickAt({1141, 664});  // Return
    });
  }
}

// The weighing dialog shows the installed title picture of its edition and language, from the
// path the installation names it by.
TEST_F(CompactSimulationTest, TheWeighingDialogShowsItsInstalledTitlePicture) {
  Trial(0, 3, {{0, 1, 40}}, 300);
  core::EditionCode = 12;
  struct Case {
    int language;
    platform::gfx::Color colour;
  };
  for (const Case c : {Case{0, platform::gfx::RGB(20, 40, 60)}, Case{5, platform::gfx::RGB(70, 10, 90)}}) {
    SCOPED_TRACE(c.language);
    core::CurrentLanguage = c.language;
    const std::filesystem::path file = platform::fs::HostPath(CompactTitlePath(12, c.language));
    std::filesystem::create_directories(file.parent_path());
    platform::gfx::Image face = platform::gfx::Image::Create(1280, 768);
    {
      platform::gfx::Canvas dc(face);
      dc.FillSolidRect(platform::gfx::Rect{0, 0, 1280, 768}, c.colour);
    }
    ASSERT_TRUE(face.Save(file));
    CZQSimulateWpx dialog;
    dialog.core().SetPredictorForTests(FakePredict);
    testkit::RunModal(dialog, [&](testkit::Driver& d) {
      d.Paint();
      EXPECT_EQ(d.Pixel(5, 5), c.colour);
      d.LeftClickAt({1141, 664});  // Return
    });
    std::filesystem::remove(file);
  }
}

// The panel frames of the tablet dialog are sunken by a one-pixel static edge.
TEST_F(CompactSimulationTest, TabletPanelFramesHaveAStaticEdge) {
  Trial(0, 4, {{0, 1, 40}}, 300, 200);
  CZQSimulateByk dialog;
  dialog.core().SetPredictorForTests(FakePredict);
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    for (int id : {compact::kGraphFrame, compact::kImageFrame, compact::kValueFrame, compact::kFormulaFrame,
                   compact::kModeFrame}) {
      const ui::Rect outer = d.Control(id).GetWindowRect(), inner = d.Control(id).GetClientRect();
      EXPECT_EQ(inner.right, outer.right - outer.left - 2) << id;
      EXPECT_EQ(inner.bottom, outer.bottom - outer.top - 2) << id;
    }
    d.Click(ui::IDCANCEL);
  });
}

// The owner-drawn buttons: a light face with a raised edge; a focused one also shows its focus
// frame, and inside the raised edge a sunken one while it is pressed.
TEST_F(CompactSimulationTest, OwnerDrawnButtonsShowFocusAndPress) {
  namespace gfx = platform::gfx;
  const gfx::Color white = gfx::RGB(255, 255, 255), face = gfx::RGB(240, 240, 240), dark = gfx::RGB(64, 64, 64);
  const auto cases = gui::testing::OwnerButtonCases(face, dark);  // at (1, 1), inside the raised edge
  Trial(0, 4, {{0, 1, 40}}, 300, 200);
  CZQSimulateByk dialog;
  dialog.core().SetPredictorForTests(FakePredict);
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    for (const auto& c : cases) {
      SCOPED_TRACE(c.state);
      gfx::Image button = gui::testing::DrawnOwnerButton(dialog, ui::IDOK, c.state, 80, 24);
      EXPECT_EQ(button.GetPixel(0, 0), white);
      EXPECT_EQ(button.GetPixel(1, 1), c.corner);
      // The dotted focus frame inverts every other pixel of its edge.
      EXPECT_EQ(button.GetPixel(3, 3) != button.GetPixel(4, 3), c.frame);
      if (c.frame && (c.state & ui::ODS_SELECTED) == 0) {
        EXPECT_EQ(button.GetPixel(3, 3), gfx::RGB(15, 15, 15));
      }
      EXPECT_EQ(button.GetPixel(6, 4), face);  // the face, clear of the centred text
    }
    d.Click(ui::IDCANCEL);
  });
}

// The standard flake panels: the upper row's third strip and the lower row's strip over black
// show the formula and its prediction over black in SIMULATION, and both the stored trial in
// FORMULA EDIT.
TEST_F(CompactSimulationTest, StandardFlakePanelsShowTheStoredColourInFormulaEdit) {
  Trial(0, 4, {{0, 1, 40}, {1, 2, 60}, {core::kMetallicSlot0, 2, 50}}, 300, 200);
  CZQSimulateByk dialog;
  dialog.core().SetPredictorForTests(FakePredict);
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    d.Paint();
    const ui::Rect client = d.Control(compact::kImageFrame).GetClientRect();
    const int w = client.right, h = client.bottom;
    // Logical (125, 400) of each row: the middle of strip x 90..160, in the strips' height.
    const int x = static_cast<int>(0.125f * w) + 125 * w / 240;
    const int upper = static_cast<int>(static_cast<int>(0.45f * h) - 400.0 * h / 2180.0);
    const int lower = static_cast<int>(static_cast<int>(0.9f * h) - 400.0 * h / 2180.0);
    auto apart = [](platform::gfx::Color a, platform::gfx::Color b) {
      namespace gfx = platform::gfx;
      return std::max({std::abs(gfx::GetRValue(a) - gfx::GetRValue(b)), std::abs(gfx::GetGValue(a) - gfx::GetGValue(b)),
                       std::abs(gfx::GetBValue(a) - gfx::GetBValue(b))});
    };
    for (int mode : {0, 1}) {
      SCOPED_TRACE(mode);
      core::SimulationEditMode = mode;
      dialog.Invalidate();
      d.Paint();
      const int difference = apart(d.Pixel(compact::kImageFrame, x, upper), d.Pixel(compact::kImageFrame, x, lower));
      if (mode == 0)
        EXPECT_GT(difference, 20);  // the prediction over black is darker than the formula
      else
        EXPECT_LE(difference, 3);  // the same trial in both
    }
    core::SimulationEditMode = 0;
    d.Escape();
  });
}

// In the tablet window's layout the weighing dialog's lower row is drawn only in the first view:
// the appearance picture shows without it, and the sparkle view is black there.
// A colorant of one colour at every geometry shows that colour in every strip: the blend of
// two equal colours must not lose a unit to rounding on the way.
TEST_F(CompactSimulationTest, FormulaListStripsOfAnEvenColourKeepThatColour) {
  core::Spectrum31 flat;
  flat.fill(0.37);
  for (int g = 1; g <= 5; ++g) core::EmLevelSpectraW[3][0][g] = flat;
  int rgb[3];
  core::SpectrumToDisplayRGB(flat.data(), rgb);
  ASSERT_TRUE(rgb[0] % 2 || rgb[1] % 2 || rgb[2] % 2) << "a channel with a half to lose";
  std::fill(std::begin(t_.SlotColorant), std::end(t_.SlotColorant), -1);
  t_.SlotColorant[0] = 3;
  t_.SlotClass[0] = 1;
  t_.FullRedraw = 1;
  platform::gfx::Image image = platform::gfx::Image::Create(400, 700);
  platform::gfx::Canvas dc(image);
  PaintFormulaList(dc, {400, 700}, kTabletFormulaList, t_, 1);
  const int last = static_cast<int>(kTabletFormulaList.pitch * 60 / 85.0);
  for (int y = 0; y < last; ++y)
    ASSERT_EQ(image.GetPixel(5, y + kTabletFormulaList.strip_top), platform::gfx::RGB(rgb[0], rgb[1], rgb[2])) << y;
}

// The weighing dialog warns of more than 20 % ordinary primaries on the angle graph only in
// SIMULATION, for a mono-coat solid work.
TEST_F(CompactSimulationTest, OverTwentyWarningOnlyForAMonoCoatSolidInSimulation) {
  Trial(0, core::GroupedCoatTypeOf(core::CoatFamily::kSolid), {{0, 1, 40}, {1, 2, 60}}, 300);
  core::WorkTable[0].SolidCoatKind = 1;
  CZQSimulateWpx dialog;
  dialog.core().SetPredictorForTests(FakePredict);
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    auto warned = [&d, &dialog] {
      dialog.Invalidate();
      d.Paint();
      const ui::Rect client = d.Control(compact::kGraphFrame).GetClientRect();
      for (int y = 0; y < client.bottom; ++y)
        for (int x = 0; x < client.right; ++x)
          if (d.Pixel(compact::kGraphFrame, x, y) == platform::gfx::RGB(250, 50, 50)) return true;
      return false;
    };
    struct Case {
      int over_twenty, edit_mode, solid_kind;
      bool warned;
    };
    for (const Case& c : {Case{1, 0, 1, true}, Case{0, 0, 1, false}, Case{1, 1, 1, false}, Case{1, 0, 0, false}}) {
      t_.OverTwentyFlag = c.over_twenty;
      core::SimulationEditMode = c.edit_mode;
      core::WorkTable[0].SolidCoatKind = c.solid_kind;
      EXPECT_EQ(warned(), c.warned) << c.over_twenty << c.edit_mode << c.solid_kind;
    }
    core::SimulationEditMode = 0;
    d.Escape();
  });
}

TEST_F(CompactSimulationTest, TheTabletLayoutDrawsItsLowerRowOnlyInTheFirstView) {
  Trial(0, 4, {{0, 1, 40}, {1, 2, 60}, {core::kMetallicSlot0, 2, 50}}, 300, 200);
  core::EditionCode = 8;
  core::TabletSubMode = 0;
  CZQSimulateWpx dialog;
  dialog.core().SetPredictorForTests(FakePredict);
  testkit::RunModal(dialog, [&](testkit::Driver& d) {
    d.Paint();
    const ui::Rect client = d.Control(compact::kImageFrame).GetClientRect();
    // The top row of the lower row's upper grey block (x -20..160, y 700..780 at f = 0.95),
    // which the appearance picture's pixels (x 0..218, y 303..551) leave uncovered.
    const int x = static_cast<int>(0.1 * client.right) + 70 * client.right / 200;
    const int y = static_cast<int>(static_cast<int>(0.95f * client.bottom) - 780.0 * client.bottom / 1800.0);
    ASSERT_LT(y, 303);
    for (int view : {0, 2}) {
      SCOPED_TRACE(view);
      t_.ImageViewMode = view;
      dialog.Invalidate();
      d.Paint();
      const platform::gfx::Color c = d.Pixel(compact::kImageFrame, x, y);
      EXPECT_EQ(c == platform::gfx::RGB(0, 0, 0), view != 0);
    }
    d.Escape();
  });
}

}  // namespace
}  // namespace gui::simulation
