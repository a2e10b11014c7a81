// The program's band kernels against the reference kernels (the scalar formulas with the
// operations of the scalar code): every kernel value and every prediction of every coat type
// within 1e-9 relative, and the program's kernels giving the same bits with a reuse scope
// and without, run after run. Both of the program's sets run here, the one with fused
// multiply-adds and the one without, whichever this processor would choose.

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "engine/optics/band_kernels.h"
#include "engine/optics/concentration_curves.h"
#include "engine/optics/models/prediction_by_coat_type.h"
#include "engine/optics/prediction_reuse.h"
#include "engine/optics/tests/level_patterns.h"
#include "engine/optics/tests/reference_band_kernels.h"
#include "engine/optics/tests/synthetic_colorants.h"

namespace engine::detail {
namespace {

using reference::ReferenceBandKernels;
using reference::ScopedBandKernels;

constexpr double kTolerance = 1e-9;

// The rows of a lane set that its caller fills: the level values and the white substrate.
constexpr double (KubelkaLaneSet::*kLevelRows[])[kSetLanes] = {
    &KubelkaLaneSet::r0, &KubelkaLaneSet::r1, &KubelkaLaneSet::r2, &KubelkaLaneSet::d0,
    &KubelkaLaneSet::d1, &KubelkaLaneSet::d2, &KubelkaLaneSet::gw};

struct NamedSet {
  const char* name;
  const BandKernelSet* set;
};
const NamedSet kSets[] = {{"fused", &FusedBandKernels()}, {"separate", &SeparateBandKernels()}};

// The largest difference relative to the reference value; values below `floor` in size are
// compared as if they were `floor` (a band's S·X next to 0 where its logarithm changes sign).
struct Worst {
  double floor;
  double value = 0.0;
  void Add(double fast, double reference) {
    if (fast == reference) return;
    value = std::max(value, std::fabs(fast - reference) / std::max(std::fabs(reference), floor));
    if (std::isnan(fast) != std::isnan(reference)) value = HUGE_VAL;
  }
};

TEST(KernelAgreementTest, FilmsAgreeWithTheReferenceKernels) {
  for (const NamedSet& named : kSets) {
    SCOPED_TRACE(named.name);
    std::mt19937_64 rng(21);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const BandKernelSet& fast = *named.set;
    const BandKernelSet& ref = ReferenceBandKernels();
    alignas(64) double s[kSetLanes], k[kSetLanes], x[kSetLanes], xp[kSetLanes], rg[kSetLanes];
    alignas(64) double a[kSetLanes], b[kSetLanes], c[kSetLanes], d[kSetLanes];
    Worst film{1e-300}, by_amount{1e-300};
    for (int round = 0; round < 400; ++round) {
      for (int i = 0; i < kSetLanes; ++i) {
        // K/S from 1e-4 to 1e4, paints' films and the darkest ones; amounts from films so thin
        // that their terms cancel to thick opaque films; black backgrounds, where a thin film's
        // reflectance is all there is.
        s[i] = std::exp(10.0 * u(rng) - 5.0);
        k[i] = s[i] * std::exp(18.4 * u(rng) - 9.2);
        x[i] = round % 3 == 0 ? std::exp(-20.0 * u(rng)) * 1e-3 : 30.0 * u(rng);
        rg[i] = i % 4 == 0 ? 0.0 : u(rng);
      }
      // The guards and the edges: no film, amount 0, a subnormal amount, an opaque film.
      s[0] = 0.0, k[1] = -0.1, x[2] = 0.0, x[3] = 1e-310, s[4] = 50.0, k[4] = 40.0, x[4] = 100.0;
      ref.amount_power(x, xp, kSetLanes);
      fast.film(s, k, xp, rg, a, kSetLanes);
      ref.film(s, k, xp, rg, b, kSetLanes);
      fast.film_by_amount(s, k, x, rg, c, kSetLanes);
      ref.film_by_amount(s, k, x, rg, d, kSetLanes);
      for (int i = 0; i < kSetLanes; ++i) {
        film.Add(a[i], b[i]);
        by_amount.Add(c[i], d[i]);
      }
      // The film of the amounts' powers is the film by amount to the bit, where a kept power
      // stands in for its amount.
      fast.amount_power(x, xp, kSetLanes);
      fast.film(s, k, xp, rg, a, kSetLanes);
      EXPECT_EQ(std::memcmp(a, c, sizeof a), 0) << "round " << round;
      EXPECT_EQ(a[0], rg[0]);
      EXPECT_EQ(a[1], rg[1]);
      EXPECT_EQ(a[2], rg[2]);
      EXPECT_EQ(c[2], rg[2]);
    }
    EXPECT_LE(film.value, kTolerance);
    EXPECT_LE(by_amount.value, kTolerance);
  }
}

// The scaled exp and ln, which the band forms of 10^-d, powers and log10 take: the bits of the
// program's exp of the products and of its ln times the factor, lanes the library computes
// included, and so within the tolerance of the reference's.
TEST(KernelAgreementTest, ScaledExpAndLogGiveTheirTwoStepsBits) {
  std::mt19937_64 rng(31);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  alignas(64) double x[kSetLanes];
  for (double& v : x) v = 0.01 + 3.0 * u(rng);
  x[0] = 0.0, x[1] = 1e-310, x[2] = -0.5, x[3] = 800.0, x[kSetLanes - 2] = 1e300;
  const double factors[] = {-2.302585092994045684, 0.7, 0.43429448190325182765};
  const BandKernelSet& ref = ReferenceBandKernels();
  auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
  for (const NamedSet& named : kSets) {
    SCOPED_TRACE(named.name);
    const BandKernelSet& fast = *named.set;
    ASSERT_NE(fast.scaled_exp, nullptr);
    ASSERT_NE(fast.scaled_log, nullptr);
    for (double factor : factors) {
      for (int count : {7, 155, kSetLanes}) {
        SCOPED_TRACE(::testing::Message() << factor << ", " << count << " lanes");
        alignas(64) double product[kSetLanes], e[kSetLanes], two_step_e[kSetLanes], l[kSetLanes], two_step_l[kSetLanes],
            ref_e[kSetLanes], ref_l[kSetLanes];
        for (int i = 0; i < count; ++i) product[i] = x[i] * factor;
        fast.scaled_exp(x, factor, e, count);
        fast.exp(product, two_step_e, count);
        fast.scaled_log(x, factor, l, count);
        fast.log(x, two_step_l, count);
        for (int i = 0; i < count; ++i) two_step_l[i] *= factor;
        ref.exp(product, ref_e, kSetLanes);
        ref.log(x, ref_l, kSetLanes);
        Worst exp_worst{1e-300}, log_worst{1e-300};
        for (int i = 0; i < count; ++i) {
          ASSERT_EQ(bits(e[i]), bits(two_step_e[i])) << i;
          ASSERT_EQ(bits(l[i]), bits(two_step_l[i])) << i;
          exp_worst.Add(e[i], ref_e[i]);
          log_worst.Add(l[i], ref_l[i] * factor);
        }
        EXPECT_LE(exp_worst.value, kTolerance);
        EXPECT_LE(log_worst.value, kTolerance);
      }
    }
  }
}

// Every level pattern on every segment of its schemes, below and above the top level, for
// both selectors, prepared and not: the program's lanes within the tolerance of the reference,
// and the prepared lanes giving the unprepared ones' bits.
TEST(KernelAgreementTest, KubelkaLanesAgreeWithTheReferenceKernels) {
  using testing::Levels;
  const auto& patterns = testing::kLevelPatterns;
  const double concentrations[] = {0.0, 0.5, 2.0, 3.5, 5.0, 7.0, 10.0, 14.0, 25.0, 60.0, 100.0, 150.0};
  for (const NamedSet& named : kSets) {
    SCOPED_TRACE(named.name);
    std::mt19937_64 rng(23);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    const BandKernelSet& fast = *named.set;
    const BandKernelSet& ref = ReferenceBandKernels();
    constexpr int kBlocks = 3;
    static KubelkaLaneSet fast_set, ref_set, pass_set, stale_set;
    // What a pass's set holds beyond the level rows before the pass: another colorant's lanes.
    for (int i = 0; i < kSetLanes; ++i) {
      stale_set.r0[i] = 0.3, stale_set.r1[i] = 0.2, stale_set.r2[i] = 0.1, stale_set.gw[i] = 0.9;
      stale_set.d0[i] = 0.4 + 0.01 * i, stale_set.d1[i] = 1.0, stale_set.d2[i] = 2.0;
    }
    fast.prepare_kubelka(MakeLevelSet(2.0, 5.0, 10.0), 0, MakeLogPosition(MakeLevelSet(2.0, 5.0, 10.0), 10.0),
                         stale_set, kLaneBlocks);
    Worst sx{1e-6}, kx{1e-6};
    for (const Levels& l : patterns) {
      const LevelSet levels = MakeLevelSet(l.l0, l.l1, l.l2);
      const LogPosition top = testing::TopOf(levels, l);
      for (int selector = 0; selector < 2; ++selector) {
        for (int round = 0; round < 4; ++round) {
          for (int i = 0; i < kBlocks * kLanes; ++i) {
            fast_set.r0[i] = 0.02 + 0.96 * u(rng), fast_set.r1[i] = 0.02 + 0.96 * u(rng);
            fast_set.r2[i] = 0.02 + 0.96 * u(rng);
            fast_set.d0[i] = 0.02 + 2.0 * u(rng);
            const bool falls = round == 3 || (round == 2 && i % 3 == 0);
            fast_set.d1[i] = falls ? 0.5 * fast_set.d0[i] : fast_set.d0[i] + u(rng);
            fast_set.d2[i] = falls ? 0.5 * fast_set.d1[i] : fast_set.d1[i] + 3.0 * u(rng);
            fast_set.gw[i] = 0.8 + 0.15 * u(rng);
          }
          // A band without solution (R-infinity above the substrate at no density).
          fast_set.d0[5] = fast_set.d1[5] = fast_set.d2[5] = 0.0;
          std::memcpy(&ref_set, &fast_set, sizeof fast_set);
          fast.prepare_kubelka(levels, selector, top, fast_set, kBlocks);
          ref.prepare_kubelka(levels, selector, top, ref_set, kBlocks);
          for (std::size_t n = 0; n < std::size(concentrations); ++n) {
            const double c = concentrations[n];
            const LogPosition at = MakeLogPosition(levels, c);
            alignas(64) double fs[kSetLanes], fk[kSetLanes], rs[kSetLanes], rk[kSetLanes];
            fast.prepared_kubelka(levels, selector, at, top, fast_set, 0, kBlocks, fs, fk);
            ref.prepared_kubelka(levels, selector, at, top, ref_set, 0, kBlocks, rs, rk);
            for (int i = 0; i < kBlocks * kLanes; ++i) sx.Add(fs[i], rs[i]), kx.Add(fk[i], rk[i]);
            for (int block = 0; block < kBlocks; ++block) {
              const int o = block * kLanes;
              alignas(64) double us[kLanes], uk[kLanes];
              fast.kubelka_curve(levels, selector, at, top, fast_set.r0 + o, fast_set.r1 + o, fast_set.r2 + o,
                                 fast_set.d0 + o, fast_set.d1 + o, fast_set.d2 + o, fast_set.gw + o, us, uk);
              for (int i = 0; i < kLanes; ++i) {
                ASSERT_EQ(std::memcmp(&us[i], &fs[o + i], sizeof(double)), 0)
                    << "S " << l.l0 << "/" << l.l1 << "/" << l.l2 << " selector " << selector << " c " << c;
                ASSERT_EQ(std::memcmp(&uk[i], &fk[o + i], sizeof(double)), 0)
                    << "K " << l.l0 << "/" << l.l1 << "/" << l.l2 << " selector " << selector << " c " << c;
              }
            }
            // The pass over every block at two amounts (this one and one further along the
            // levels, often on another segment or above the top) and at this one alone, in a
            // set whose other rows hold what an earlier colorant left: the prepared lanes' bits.
            const double other_c = concentrations[(n + 5) % std::size(concentrations)];
            const LogPosition pair[2] = {at, MakeLogPosition(levels, other_c)};
            alignas(64) double other_s[kSetLanes], other_k[kSetLanes];
            fast.prepared_kubelka(levels, selector, pair[1], top, fast_set, 0, kBlocks, other_s, other_k);
            for (int amounts = 1; amounts <= 2; ++amounts) {
              std::memcpy(&pass_set, &stale_set, sizeof pass_set);
              for (auto row : kLevelRows) std::memcpy(pass_set.*row, fast_set.*row, sizeof fast_set.r0);
              alignas(64) double ps[2 * kSetLanes], pk[2 * kSetLanes];
              const int lanes = kBlocks * kLanes;
              double* const s_out[2] = {ps, ps + lanes};
              double* const k_out[2] = {pk, pk + lanes};
              fast.kubelka_curves(levels, selector, pair, amounts, top, pass_set, kBlocks, s_out, k_out);
              EXPECT_EQ(std::memcmp(ps, fs, lanes * sizeof(double)), 0) << "S c " << c << " amounts " << amounts;
              EXPECT_EQ(std::memcmp(pk, fk, lanes * sizeof(double)), 0) << "K c " << c << " amounts " << amounts;
              if (amounts == 2) {
                EXPECT_EQ(std::memcmp(ps + lanes, other_s, lanes * sizeof(double)), 0) << "S c " << other_c;
                EXPECT_EQ(std::memcmp(pk + lanes, other_k, lanes * sizeof(double)), 0) << "K c " << other_c;
              }
            }
          }
        }
      }
    }
    EXPECT_LE(sx.value, kTolerance);
    EXPECT_LE(kx.value, kTolerance);
  }
}

// Random formulas on the optics tests' colorant set, amounts from nothing to well above the
// top calibration levels, some entries empty.
std::vector<testing::Formula> RandomFormulas(int count, unsigned seed) {
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> amount(0.0, 1.0);
  std::vector<testing::Formula> formulas;
  for (int n = 0; n < count; ++n) {
    testing::Formula f;
    auto value = [&](double top) { return rng() % 8 == 0 ? 0.0 : top * amount(rng); };
    const int absorption = static_cast<int>(rng() % 5);
    for (int k = 0; k < absorption; ++k) f.abs_ids[k] = 1 + static_cast<int>(rng() % 4), f.abs_amounts[k] = value(60);
    if (rng() % 3 != 0) f.met_ids[0] = testing::kAluminium, f.met_amounts[0] = value(15);
    if (rng() % 2 != 0) f.prl_ids[0] = testing::kPearlId, f.prl_amounts[0] = value(15);
    const int flop = static_cast<int>(rng() % 3);
    for (int k = 0; k < flop; ++k)
      f.flop_ids[k] = k == 0 ? testing::kWhite : testing::kFlop, f.flop_amounts[k] = value(50);
    formulas.push_back(f);
  }
  return formulas;
}

std::vector<core::AngleSpectra> Predict(const std::vector<testing::Formula>& formulas, bool reuse) {
  const core::AngleSpectra substrate = testing::Filled(0.35);
  std::vector<core::AngleSpectra> out(formulas.size());
  auto run = [&] {
    for (std::size_t i = 0; i < formulas.size(); ++i) {
      out[i] = core::AngleSpectra{};
      SimulateFormulaReflectance(formulas[i].Groups(), out[i], i % 2 ? substrate : core::AngleSpectra{});
    }
  };
  if (reuse) {
    const PredictionReuseScope scope;
    run();
    run();  // the second pass from what the scope kept
  } else {
    run();
  }
  return out;
}

// A colorant's curves follow its stored levels when they change between predictions: each
// pattern of levels, asked for after another, agrees with the reference kernels, which read
// the levels afresh, inside a reuse scope and outside one.
TEST(KernelAgreementTest, ColorantCurvesFollowChangedLevels) {
  testing::BuildKnownState();
  const int id = testing::kBlue;
  const double stored[3] = {core::ClLevelConc[id][0], core::ClLevelConc[id][1], core::ClLevelConc[id][2]};
  const double patterns[][3] = {{2.0, 5.0, 10.0}, {2.0, 5.0, 0.0}, {4.0, 0.0, 0.0}, {2.0, 5.0, 10.0}, {3.0, 6.0, 12.0}};
  const double concentration = 7.0;
  const int bands = OpticsBandCount();
  core::Spectrum31 previous_sx{};
  for (const auto& levels : patterns) {
    for (int l = 0; l < 3; ++l) core::ClLevelConc[id][l] = levels[l];
    core::Spectrum31 ref_sx{}, ref_kx{};
    {
      const ScopedBandKernels use_reference;
      ColorantCurvesAtConcentration(ref_sx, ref_kx, id, 1, concentration, 0);
    }
    for (bool scoped : {false, true}) {
      core::Spectrum31 sx{}, kx{};
      if (scoped) {
        const PredictionReuseScope scope;
        ColorantCurvesAtConcentration(sx, kx, id, 1, concentration, 0);
      } else {
        ColorantCurvesAtConcentration(sx, kx, id, 1, concentration, 0);
      }
      Worst worst{1e-12};
      for (int b = 0; b < bands; ++b) worst.Add(sx[b], ref_sx[b]), worst.Add(kx[b], ref_kx[b]);
      EXPECT_LE(worst.value, kTolerance) << levels[0] << " " << levels[1] << " " << levels[2] << " scoped " << scoped;
    }
    // Each pattern gives curves of its own, so stale levels could not pass.
    EXPECT_NE(std::memcmp(&ref_sx, &previous_sx, sizeof ref_sx), 0) << levels[0] << " " << levels[1];
    previous_sx = ref_sx;
  }
  for (int l = 0; l < 3; ++l) core::ClLevelConc[id][l] = stored[l];
}

// A colorant's curves at every geometry at once, for every geometry count an instrument can
// have (the lanes of ten geometries fill more than one geometry array), outside a reuse scope
// and inside one: the same bits either way and the reference kernels' geometry-by-geometry
// curves within the tolerance, the first band's repair and the quarter scale included.
TEST(KernelAgreementTest, ColorantCurvesAtEveryGeometryCountAgree) {
  testing::BuildKnownState();
  // A first band without solution at one geometry, which the curves repair from their next bands.
  for (int l = 0; l < 3; ++l) AbsorptionDensityTable[testing::kBlue][l][3][0] = 0.0;
  struct Case {
    int id, selector;
    double own, total;  // below the middle level; between the upper ones and above the top
  };
  const Case cases[] = {{testing::kBlue, 0, 3.0, 4.9}, {testing::kBlue, 0, 7.0, 14.0}, {testing::kFlop, 1, 1.5, 12.0}};
  for (int geometries = 1; geometries <= kMaxGeometries; ++geometries) {
    core::MeasureConditions.GeometryCount = geometries;
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << "geometries " << geometries << " colorant " << c.id << " at " << c.own);
      const double amounts[2] = {c.own, c.total};
      core::AngleSpectra ref_sx[2]{}, ref_kx[2]{};
      {
        const ScopedBandKernels use_reference;
        for (int a = 0; a < 2; ++a)
          for (int g = 0; g < geometries; ++g)
            ColorantCurvesAtConcentration(ref_sx[a][g], ref_kx[a][g], c.id, g, amounts[a], c.selector);
      }
      const ColorantCurvePlan own = PlanColorantCurves(c.id, c.own, c.selector, c.selector == 1);
      const ColorantCurvePlan total = PlanColorantCurves(c.id, c.total, c.selector, c.selector == 1);
      core::AngleSpectra loose_sx[2], loose_kx[2];
      const core::AngleSpectra* s[2];
      const core::AngleSpectra* k[2];
      ASSERT_TRUE(KeptColorantCurvePair(own, total, geometries, &s[0], &k[0], &s[1], &k[1]));
      for (int a = 0; a < 2; ++a) loose_sx[a] = *s[a], loose_kx[a] = *k[a];
      const PredictionReuseScope scope;
      ASSERT_TRUE(KeptColorantCurvePair(own, total, geometries, &s[0], &k[0], &s[1], &k[1]));
      for (int a = 0; a < 2; ++a) {
        Worst worst{1e-12};
        for (int g = 0; g < geometries; ++g) {
          for (int b = 0; b < kMaxBands; ++b) {
            worst.Add((*s[a])[g][b], ref_sx[a][g][b]), worst.Add((*k[a])[g][b], ref_kx[a][g][b]);
            ASSERT_EQ(std::memcmp(&(*s[a])[g][b], &loose_sx[a][g][b], sizeof(double)), 0) << a << " " << g << " " << b;
            ASSERT_EQ(std::memcmp(&(*k[a])[g][b], &loose_kx[a][g][b], sizeof(double)), 0) << a << " " << g << " " << b;
          }
        }
        EXPECT_LE(worst.value, kTolerance) << "amount " << amounts[a];
      }
      if (c.id == testing::kBlue && geometries > 3) {
        EXPECT_NE(ref_sx[0][3][0], 0.0);  // repaired
        EXPECT_EQ((*s[0])[3][0], 2.0 * (*s[0])[3][1] - (*s[0])[3][2]);
      }
    }
  }
  testing::BuildKnownState();
}

TEST(KernelAgreementTest, PredictionsOfEveryCoatTypeAgreeWithTheReferenceAndRepeat) {
  testing::BuildKnownState();
  const std::vector<testing::Formula> formulas = RandomFormulas(60, 31);
  const int geometries = 5, bands = 31;
  for (int coat = 0; coat <= 7; ++coat) {
    core::WorkTable[0].CoatType = coat;
    std::vector<core::AngleSpectra> reference;
    {
      const ScopedBandKernels use_reference;
      reference = Predict(formulas, true);
    }
    for (const NamedSet& named : kSets) {
      const BandKernelSet* previous = UseBandKernels(named.set);
      const std::vector<core::AngleSpectra> fast = Predict(formulas, true);
      const std::vector<core::AngleSpectra> fast_full = Predict(formulas, false);
      const std::vector<core::AngleSpectra> fast_again = Predict(formulas, true);
      UseBandKernels(previous);
      Worst worst{1e-12};
      for (std::size_t i = 0; i < formulas.size(); ++i) {
        for (int g = 0; g < geometries; ++g)
          for (int b = 0; b < bands; ++b) worst.Add(fast[i][g][b], reference[i][g][b]);
        // The same bits with the scope and without, and run after run.
        EXPECT_EQ(std::memcmp(&fast[i], &fast_full[i], sizeof fast[i]), 0)
            << named.name << " coat " << coat << " formula " << i;
        EXPECT_EQ(std::memcmp(&fast[i], &fast_again[i], sizeof fast[i]), 0)
            << named.name << " coat " << coat << " formula " << i;
      }
      EXPECT_LE(worst.value, kTolerance) << named.name << " coat type " << coat;
    }
  }
  core::WorkTable[0].CoatType = 0;
}

}  // namespace
}  // namespace engine::detail
