/*
 * Predicts the reflectance of a two-coat film band by band at a single geometry, building the
 * stack from the background upwards. The background and its clear-layer reading come first, then
 * the effect groups' densities and transmissions, then the scattering and absorption sums of the
 * absorption and flop-control entries. The last band loop joins these: the effect reflectance is
 * dimmed by the flop factor, covered by the top film and blended by hiding with the absorption
 * film. Intermediate spectra live in a per-thread work area, and the layer quantities also go into
 * row g of PredictionLayerTables, so a later run at the same geometry overwrites them.
 */
#include "engine/optics/models/two_coat_at_angle.h"

#include <cmath>

#include "core/data/state/calculation_state.h"
#include "core/data/tables/colorant_tables.h"
#include "engine/optics/coefficient_curves.h"
#include "engine/optics/concentration_curves.h"
#include "engine/optics/conditioned_readings.h"
#include "engine/optics/km_primitives.h"
#include "engine/optics/level_curves.h"
#include "engine/optics/models/model_support.h"
#include "engine/optics/optical_tables.h"
#include "engine/optics/optics_access.h"
#include "engine/optics/thread_scratch.h"

namespace engine {

namespace {

using detail::EffectiveGroup;

// Sums here are set to zero or assigned before anything is added to them. The per-entry absorption
// curves and ratios are filled just for entries with an amount, so read them through the list of
// used entries.
struct AtAngleWorkArea {
  EffectiveGroup absorption, metallic, pearl, flop;
  core::Spectrum31 background, clear, rabs;
  core::Spectrum31 s1, k1, s_tot, k_tot, s_own, k_own, s_pow, k_pow;
  core::Spectrum31 s_at_total[6], k_at_total[6], ratio[6];
  core::Spectrum31 s, k;
  // Per effect entry: densities and their hidings at the own amount (o) and at the group
  // sum (t), and the film reflectances.
  core::Spectrum31 d_o[2][3], d_t[2][3], q_o[2][3], q_t[2][3];
  core::Spectrum31 co_sum[2], ct_sum[2], do_sum[2], dt_sum[2], min_o, min_t, curve;
};

// Turns a density into the fraction hidden: density 0 gives 0, density 1 gives 0.9. Densities may
// be added before this step, but hidden fractions may not.
inline double Hiding(double d) { return 1.0 - std::pow(10.0, -d); }

}  // namespace

void ComputeTwoCoatReflectanceAtAngle(const GroupedFormula& formula, core::Spectrum31& result,
                                      const core::Spectrum31& substrate, int g) {
  // A geometry outside the tables returns with the result and the layer tables untouched.
  if (g < 0 || g >= kMaxGeometries) return;
  AtAngleWorkArea& w = detail::ThreadWorkArea<AtAngleWorkArea>();
  const int bands = OpticsBandCount();
  const core::Spectrum31& sw = ConditionedStdSubstrateSpectraW()[g];
  const core::Spectrum31& sb = ConditionedStdSubstrateSpectraB()[g];
  for (int b = 0; b < bands; ++b) {
    // The first band alone decides for the whole spectrum: exactly 0 there selects the standard
    // white substrate in every band. The substrate is read only in this loop, so result may be the
    // same spectrum.
    w.background[b] = substrate[0] == 0.0 ? sw[b] : substrate[b];
    const double pos = detail::SubstratePosition(w.background[b], sw[b], sb[b]);
    // The clear-layer reading over the background.
    w.clear[b] = (ConditionedReferencePanelSpectraW()[g][b] - ConditionedReferencePanelSpectraB()[g][b]) * pos +
                 ConditionedReferencePanelSpectraB()[g][b];
  }

  // Effective amounts, with the amount factors always applied.
  detail::MakeEffectiveGroup(formula.absorption, core::kAbsorption, true, &w.absorption);
  detail::MakeEffectiveGroup(formula.metallic, core::kMetallic, true, &w.metallic);
  detail::MakeEffectiveGroup(formula.pearl, core::kPearl, true, &w.pearl);
  detail::MakeEffectiveGroup(formula.flop_control, core::kFlopControl, true, &w.flop);
  const double a_sum = w.absorption.sum, m_sum = w.metallic.sum, p_sum = w.pearl.sum, fl_sum = w.flop.sum;
  const double e_sum = m_sum + p_sum;

  // The effect groups' densities, fits and transmissions at the own amount
  // and at the group sum. Group 0 is the pearl group, 1 the metallic group.
  const EffectiveGroup* effect[2] = {&w.pearl, &w.metallic};
  // The category numbers run opposite to the index e: pearl is index 0 but category 1, metallic
  // index 1 but category 0.
  const int category[2] = {1, 0};
  for (int e = 0; e < 2; ++e) {
    for (int b = 0; b < bands; ++b) w.co_sum[e][b] = w.ct_sum[e][b] = w.do_sum[e][b] = w.dt_sum[e][b] = 0.0;
    for (int i = 0; i < 3; ++i) {
      // All three slots are cleared, even for a group without amount, because the final band loop
      // adds up all three whatever the list length.
      for (int b = 0; b < bands; ++b) w.d_o[e][i][b] = w.d_t[e][i][b] = w.q_o[e][i][b] = w.q_t[e][i][b] = 0.0;
    }
    const EffectiveGroup& ge = *effect[e];
    const double sum = ge.sum;
    if (sum == 0.0) continue;
    for (int b = 0; b < bands; ++b) w.min_o[b] = w.min_t[b] = 0.0;
    for (int i = 0; i < ge.list_end; ++i) {
      const int id = ge.id[i];
      const double a = ge.amount[i];
      ColorantConcentrationCurve(w.d_o[e][i], id, g, a, category[e]);
      ColorantConcentrationCurve(w.d_t[e][i], id, g, sum, category[e]);
      ColorantQuadraticFit(w.q_o[e][i], id, g, a, category[e]);
      ColorantQuadraticFit(w.q_t[e][i], id, g, sum, category[e]);
      for (int b = 0; b < bands; ++b) {
        // The density read at the group sum is cut to the entry's share: with amounts 2 and 6, the
        // first entry takes a quarter of its density at 8.
        w.d_t[e][i][b] = w.d_t[e][i][b] * a / sum;
        w.do_sum[e][b] += w.d_o[e][i][b];
        w.dt_sum[e][b] += w.d_t[e][i][b];
        // From here the entry tables hold hidden fractions, which later weight the quadratic fits.
        // The group sums above must take the densities first.
        w.d_o[e][i][b] = Hiding(w.d_o[e][i][b]);
        w.d_t[e][i][b] = Hiding(w.d_t[e][i][b]);
      }
      ColorantCoefficientCurves(w.curve, id, g, a, category[e], 0);
      for (int b = 0; b < bands; ++b) {
        w.co_sum[e][b] += w.curve[b] * a / sum;
        if (i == 0 || w.curve[b] < w.min_o[b]) w.min_o[b] = w.curve[b];
      }
      ColorantCoefficientCurves(w.curve, id, g, sum, category[e], 0);
      for (int b = 0; b < bands; ++b) {
        w.ct_sum[e][b] += w.curve[b] * a / sum;
        if (i == 0 || w.curve[b] < w.min_t[b]) w.min_t[b] = w.curve[b];
      }
    }
    if (e == 1) {
      for (int b = 0; b < bands; ++b) {
        // Metallic transmission is pulled toward the weakest entry: coefficients 0.2 and 0.6 at
        // equal shares have mean 0.4 and minimum 0.2, giving 0.12 + 0.14 = 0.26. A single entry
        // holding the whole sum keeps its value.
        w.co_sum[e][b] = 0.3 * w.co_sum[e][b] + 0.7 * w.min_o[b];
        w.ct_sum[e][b] = 0.3 * w.ct_sum[e][b] + 0.7 * w.min_t[b];
      }
    }
  }

  // Effect transmission and hiding from the untransformed density sums.
  core::Spectrum31 transmission, hiding;
  for (int b = 0; b < bands; ++b) {
    const double pdo = w.do_sum[0][b], mdo = w.do_sum[1][b];
    // With both at 0, the final blend leaves just the absorption film.
    if (e_sum == 0.0) {
      transmission[b] = 0.0;
      hiding[b] = 0.0;
    } else {
      // Layers without density hide nothing; their transmission is then the amount-weighted one.
      transmission[b] = (pdo + mdo) != 0.0 ? (w.co_sum[0][b] * pdo + w.co_sum[1][b] * mdo) / (pdo + mdo)
                                           : (w.co_sum[0][b] * p_sum + w.co_sum[1][b] * m_sum) / e_sum;
      hiding[b] = Hiding(pdo + mdo);
    }
    for (int e = 0; e < 2; ++e) {
      // The sums change from densities to hidden fractions here, so transmission and hiding have
      // to be formed before this loop.
      w.do_sum[e][b] = Hiding(w.do_sum[e][b]);
      w.dt_sum[e][b] = Hiding(w.dt_sum[e][b]);
    }
    // Metallic counts three times as much as pearl in the effect blend. The recorded metallic
    // value is this tripled weight and can exceed 1, unlike the overall hiding above.
    w.do_sum[1][b] *= 3.0;
    w.dt_sum[1][b] *= 3.0;
    PredictionLayerTables[kRecordTransmission][g][b] = transmission[b];
    PredictionLayerTables[kRecordOneMinusTransmission][g][b] = 1.0 - transmission[b];
    PredictionLayerTables[kRecordMetallicHiding][g][b] = w.do_sum[1][b];
    PredictionLayerTables[kRecordPearlHiding][g][b] = w.do_sum[0][b];
  }

  // The absorption film constants and the top-film sums.
  for (int b = 0; b < bands; ++b) {
    w.s1[b] = w.k1[b] = w.s_tot[b] = w.k_tot[b] = w.s_own[b] = w.k_own[b] = w.s_pow[b] = w.k_pow[b] = 0.0;
  }
  if (a_sum != 0.0) {
    const EffectiveGroup& ga = w.absorption;
    int used[6], n = 0;
    for (int i = 0; i < 6; ++i) {
      if (!ga.present[i] || ga.amount[i] == 0.0) continue;
      used[n++] = i;
      ColorantCurvesAtConcentration(w.s_at_total[i], w.k_at_total[i], ga.id[i], g, a_sum, 0);
      ColorantCurvesAtConcentration(w.s, w.k, ga.id[i], g, ga.amount[i], 0);
      const double share = ga.amount[i] / a_sum;
      for (int b = 0; b < bands; ++b) {
        w.s1[b] += w.s_at_total[i][b] * share;
        w.k1[b] += w.k_at_total[i][b] * share;
        w.s_own[b] += w.s[b];
        w.k_own[b] += w.k[b];
        w.ratio[i][b] = w.s_at_total[i][b] > 0.0 ? w.k_at_total[i][b] / w.s_at_total[i][b] : 0.0;
      }
    }
    for (int b = 0; b < bands; ++b) {
      w.s_tot[b] = w.s1[b];
      w.k_tot[b] = w.k1[b];
      double mean = 0.0;
      // The mean ratio is taken over the entries alike, without their amounts.
      for (int u = 0; u < n; ++u) mean += w.ratio[used[u]][b];
      mean /= n;
      for (int u = 0; u < n; ++u) {
        const int i = used[u];
        const double share = ga.amount[i] / a_sum;
        const double st = w.s_at_total[i][b];
        const double r = w.ratio[i][b];
        // A band without scattering has no ratio to emphasise; it enters with its plain share.
        if (st > 0.0 && r > 0.0 && mean > 0.0) {
          // Entries with an above-average absorption-to-scattering ratio gain weight, the others
          // lose it. Ratios 3 and 1 at equal shares have mean 2 and exponent 0.57, giving factors
          // of about 1.26 and 0.68. A sole entry has share 1, hence exponent 0 and factor 1.
          // Scattering and absorption take the same factor, so the entry's own ratio is kept.
          const double emphasis = std::pow(r / mean, 0.8 * std::sqrt(1.0 - share));
          w.s_pow[b] += st * emphasis * share;
          w.k_pow[b] += r * st * emphasis * share;
        } else {
          w.s_pow[b] += st * share;
          w.k_pow[b] += w.k_at_total[i][b] * share;
        }
      }
    }
  }
  if (fl_sum != 0.0) {
    const EffectiveGroup& gf = w.flop;
    for (int i = 0; i < 3; ++i) {
      if (!gf.present[i] || gf.amount[i] == 0.0) continue;
      const double share = gf.amount[i] / fl_sum;
      ColorantCurvesAtConcentration(w.s, w.k, gf.id[i], g, fl_sum, 1);
      for (int b = 0; b < bands; ++b) {
        // Curves read at the group sum are weighted by share; those read at the own amount below
        // are added whole, since the amount is already in them. Flop-control entries get no ratio
        // emphasis.
        w.s1[b] += w.s[b] * share;
        w.s_tot[b] += w.s[b] * share;
        w.k1[b] += w.k[b] * share;
        w.k_tot[b] += w.k[b] * share;
      }
      ColorantCurvesAtConcentration(w.s, w.k, gf.id[i], g, gf.amount[i], 1);
      for (int b = 0; b < bands; ++b) {
        w.s_own[b] += w.s[b];
        w.s_pow[b] += w.s[b];
        w.k_own[b] += w.k[b];
        w.k_pow[b] += w.k[b];
      }
    }
  }

  // The absorption film over the clear-layer reading.
  for (int b = 0; b < bands; ++b) w.rabs[b] = LayerReflectanceOverBackground(w.s1[b], w.k1[b], 1.0, w.clear[b]);

  const bool check_dialog_open = core::PrimaryDataCheckActive.load(std::memory_order_relaxed) == 1;
  // A selection of -1 skips the measured ratio at the end of the band loop.
  const int selected = check_dialog_open ? -1 : detail::SelectedFlopControlColorant();
  const double top_blend = 0.5;  // own-amount share of the top film's second part, at every geometry
  for (int b = 0; b < bands; ++b) {
    double q[2][2] = {};  // [pearl, metallic][own amount, group sum]
    for (int e = 0; e < 2; ++e) {
      double qo = 0.0, qt = 0.0, so = 0.0, st = 0.0;
      for (int i = 0; i < 3; ++i) {
        qo += w.q_o[e][i][b] * w.d_o[e][i][b];
        qt += w.q_t[e][i][b] * w.d_t[e][i][b];
        so += w.d_o[e][i][b];
        st += w.d_t[e][i][b];
      }
      // Each group's reflectance is the mean of its entries' fits weighted by their hidden
      // fractions, or 0 where nothing hides.
      q[e][0] = so != 0.0 ? qo / so : 0.0;
      q[e][1] = st != 0.0 ? qt / st : 0.0;
    }
    double r_e = 0.0;
    if (e_sum != 0.0) {
      const double pdo = w.do_sum[0][b], mdo = w.do_sum[1][b], pdt = w.dt_sum[0][b], mdt = w.dt_sum[1][b];
      // Equal hidden fractions of 0.5 enter as 0.5 for pearl and 1.5 for metallic, so metallic
      // supplies three quarters of the blend.
      const double own = (pdo + mdo) != 0.0 ? (q[0][0] * pdo + q[1][0] * mdo) / (pdo + mdo) : 0.0;
      const double total = (pdt + mdt) != 0.0 ? (q[0][1] * pdt + q[1][1] * mdt) / (pdt + mdt) : 0.0;
      r_e = 0.5 * own + 0.5 * total;
      PredictionLayerTables[kRecordMetallicLayer][g][b] = 0.5 * (q[1][0] + q[1][1]);
      PredictionLayerTables[kRecordPearlLayer][g][b] = 0.5 * (q[0][0] + q[0][1]);
    } else {
      PredictionLayerTables[kRecordMetallicLayer][g][b] = 0.0;
      PredictionLayerTables[kRecordPearlLayer][g][b] = 0.0;
    }
    PredictionLayerTables[kRecordEffectLayer][g][b] = r_e;

    // The flop-control factor from each entry's own amount.
    double f = 1.0;
    if (e_sum != 0.0 && fl_sum != 0.0) {
      double sum = 0.0;
      for (int i = 0; i < w.flop.list_end; ++i) {
        const int id = w.flop.id[i];
        int level;
        double frac;
        // An entry for which no level segment is found adds nothing. Otherwise its coefficient is
        // interpolated between two neighbouring levels: 0.2 and 0.4 at fraction 0.5 give 0.3,
        // which alone makes a factor of about 0.5.
        if (!detail::FlopLevelSegment(core::FfStepConc[id], w.flop.amount[i], &level, &frac)) continue;
        const double v0 = FlopFitCoefficientTable[id][level][g][b];
        const double v1 = FlopFitCoefficientTable[id][level + 1][g][b];
        sum += v0 + frac * (v1 - v0);
      }
      f = std::pow(10.0, -sum);
      // The floor applies before the geometry's exponent, so an exponent above 1 can still take
      // the factor below 0.01. A negative sum gives a factor above 1, which is not capped.
      if (f < 0.01) f = 0.01;
      f = std::pow(f, FlopFactorExponentTable[g]);
    }
    PredictionLayerTables[kRecordFlopFactor][g][b] = f;

    // With the blend at 0.5 the weights are 0.6 for the group-sum curves and 0.2 each for the
    // own-amount and the emphasised sums.
    const double s_top = 0.6 * w.s_tot[b] + 0.4 * (top_blend * w.s_own[b] + (1.0 - top_blend) * w.s_pow[b]);
    const double k_top = 0.6 * w.k_tot[b] + 0.4 * (top_blend * w.k_own[b] + (1.0 - top_blend) * w.k_pow[b]);
    PredictionLayerTables[kRecordTopScatter][g][b] = s_top;
    PredictionLayerTables[kRecordTopAbsorb][g][b] = k_top;
    double r = r_e * f;
    // The effect transmission serves as the film amount here, and the dimmed effect layer as its
    // background. Hiding is applied afterwards, so at hiding 0.9 the absorption film still
    // contributes a tenth.
    r = LayerReflectanceOverBackground(s_top, k_top, transmission[b], r);
    r = hiding[b] * r + (1.0 - hiding[b]) * w.rabs[b];

    // The measured ratio of the flop-control colorant the work selects.
    if (selected >= 0) {
      const double qw = detail::SevenLevelPanelRatio(selected, 0, g, b);
      const double qb = detail::SevenLevelPanelRatio(selected, 1, g, b);
      // The ratio runs linearly from qb at substrate position 0 to qw at position 1: 0.9 and 1.1
      // at position 0.5 leave the reflectance unchanged.
      r *= (qw - qb) * detail::SubstratePosition(w.background[b], sw[b], sb[b]) + qb;
    }
    result[b] = r;
  }
}

}  // namespace engine
