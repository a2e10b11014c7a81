/*
 * Finds a spectrum whose L*a*b* comes close to a target by adjusting three parameters that weight
 * fixed absorption curves. FitSpectrumToLab first runs damped Newton cycles on XYZ, then, if no
 * step came close enough, refines the best cycle's parameters one at a time. Both stages judge a
 * trial through Model::Evaluate, which builds the curve, converts it and measures its distance to
 * the target. The band count, and the illuminant and observer of the current work, come from
 * global state, so these must be set before a call.
 */
#include "core/colour/spectrum_fit.h"

#include <cmath>

#include "core/colour/cielab.h"
#include "core/colour/tristimulus.h"
#include "core/data/settings_block.h"
#include "core/data/work_tables.h"
#include "core/numeric/matrix_inversion.h"

namespace core {

// One row per parameter, one column per band. The three entries of a column add up to 1 or 1.01,
// so equal parameters with equal weights give an almost flat curve.
const double BasisAbsorptionTables[3][31] = {
    {0.94, 0.98, 0.98, 0.94, 0.86, 0.69, 0.54, 0.33, 0.19, 0.12, 0.08, 0.04, 0.02, 0.01, 0, 0,
     0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0,    0},
    {0.01, 0.01, 0.02, 0.05, 0.13, 0.3,  0.44, 0.65, 0.79, 0.85, 0.89, 0.93, 0.95, 0.96, 0.96, 0.96,
     0.92, 0.81, 0.65, 0.45, 0.25, 0.16, 0.1,  0.06, 0.03, 0.01, 0,    0,    0,    0,    0},
    {0.05, 0.01, 0.01, 0.01, 0.01, 0.01, 0.02, 0.02, 0.03, 0.03, 0.03, 0.03, 0.03, 0.03, 0.04, 0.04,
     0.08, 0.19, 0.35, 0.55, 0.75, 0.84, 0.9,  0.94, 0.97, 0.99, 1,    1,    1,    1,    1},
};

namespace {

// Limits the band count to 0..31, the width of the basis tables and of the local curve buffers.
int CalculationBands() {
  const int n = core::MeasureConditions.BandCount;
  return n < 0 ? 0 : (n > 31 ? 31 : n);
}

struct ColourCodes {
  int illuminant = core::kIlluminantCurrent;
  int observer = core::kObserverCurrent;
};

// Takes the codes from the current work when its index is valid; otherwise the "current" defaults
// of ColourCodes stay.
ColourCodes WorkCodes() {
  ColourCodes c;
  if (core::CurrentWork >= 0 && core::CurrentWork < core::kWorkCount) {
    c.illuminant = core::WorkTable[core::CurrentWork].Illuminant;
    c.observer = core::WorkTable[core::CurrentWork].Observer;
  }
  return c;
}

struct Model {
  // Borrowed from the caller, and must hold a value for each calculation band while the model is
  // in use.
  const double* weights;
  ColourCodes codes;
  core::ColourTriple target_lab;

  // The model curve of a parameter triple (a 400..700 nm curve), its XYZ and L*a*b*, and
  // its ΔE*ab to the target.
  double Evaluate(const double p[3], double* curve, core::ColourTriple& xyz, core::ColourTriple& lab) const {
    BasisSpectrumFromParameters(p[0], p[1], p[2], curve, weights);
    core::SpectrumToXYZFrom400(curve, xyz, codes.illuminant, codes.observer);
    core::XYZToLab(xyz, lab, codes.illuminant, codes.observer);
    const double dl = lab[0] - target_lab[0], da = lab[1] - target_lab[1], db = lab[2] - target_lab[2];
    return std::sqrt(dl * dl + da * da + db * db);
  }
};

double Clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }

void CopyCurve(const double* from, double* to) {
  for (int i = 0; i < 31; ++i) to[i] = from[i];
}

}  // namespace

void BasisSpectrumFromParameters(double p0, double p1, double p2, double* spectrum, const double* weights) {
  const int n = CalculationBands();
  const double(&t)[3][31] = BasisAbsorptionTables;
  for (int i = 0; i < n; ++i) {
    // The weighted sum acts as an exponent of 0.1, so larger parameters darken the curve. With all
    // weights 1, parameters of 0 give 3.7 in each band, and parameters of 1 give about 0.37.
    spectrum[i] = 3.7 * std::pow(0.1, (t[0][i] * p0 + t[1][i] * p1 + t[2][i] * p2) * weights[i]);
  }
}

int FitSpectrumToLab(double lab[3], double* spectrum, double params[3], const double* weights, double& difference) {
  // The target is copied, because lab is later overwritten with the colour actually reached.
  Model model{weights, WorkCodes(), {lab[0], lab[1], lab[2]}};
  core::ColourTriple target_xyz;
  // Newton steps aim at XYZ while success is measured in L*a*b*, so the target is needed in both,
  // under the same illuminant and observer.
  core::LabToXYZ(model.target_lab, target_xyz, model.codes.illuminant, model.codes.observer);

  // Curves start as the caller's, so bands beyond the calculation bands keep their values.
  double curve[31], probe[31];
  CopyCurve(spectrum, curve);
  CopyCurve(spectrum, probe);

  double cycle_best_diff[10];
  double cycle_best_params[10][3];
  // Up to ten cycles of 500 steps each; the first step with a difference below 0.005 ends the
  // whole fit with 1.
  for (int cycle = 0; cycle < 10; ++cycle) {
    double p[3] = {params[0], params[1], params[2]};
    double best_diff = 0.0, best_p[3] = {p[0], p[1], p[2]};
    for (int step = 0; step < 500; ++step) {
      core::ColourTriple xyz, reached;
      const double diff = model.Evaluate(p, curve, xyz, reached);
      // Step 0 is accepted unconditionally, since best_diff still holds its 0.0 start value and no
      // difference could be below it.
      if (step == 0 || diff < best_diff) {
        best_diff = diff;
        for (int k = 0; k < 3; ++k) best_p[k] = p[k];
      }
      if (diff < 0.005) {
        for (int k = 0; k < 3; ++k) params[k] = p[k];
        CopyCurve(curve, spectrum);
        for (int k = 0; k < 3; ++k) lab[k] = reached[k];
        difference = diff;
        return 1;
      }
      // Row k: the change of X, Y, Z for a 5 % change of parameter k. A parameter of 0
      // is probed as if it were at the lowest Newton value, 0.01.
      double m[36] = {};
      for (int k = 0; k < 3; ++k) {
        double q[3] = {p[0], p[1], p[2]};
        const double base = p[k] != 0.0 ? p[k] : 0.01;
        q[k] = base * 1.05;
        core::ColourTriple xyz_k, lab_k;
        model.Evaluate(q, probe, xyz_k, lab_k);
        // Rows are 6 apart although only a 3x3 corner is used, the layout in which the matrix and
        // its inverse are indexed here. Dividing by 0.05 * base turns the change into a slope.
        for (int j = 0; j < 3; ++j) m[6 * k + j] = (xyz_k[j] - xyz[j]) / (0.05 * base);
      }
      // The matrix holds the transposed Jacobian, so the Newton step for parameter k
      // takes column k of its inverse. A singular matrix gives no step.
      double inv[36] = {};
      double dp[3] = {0.0, 0.0, 0.0};
      if (core::InvertMatrix6(3, m, inv) == 0) {
        for (int k = 0; k < 3; ++k) {
          for (int j = 0; j < 3; ++j) dp[k] += inv[6 * j + k] * (target_xyz[j] - xyz[j]);
        }
      }
      // With no usable step the search would stay where it is, so all three parameters are moved
      // slightly: 0.2 * 0.01 = 0.002 each.
      if (dp[0] == 0.0 && dp[1] == 0.0 && dp[2] == 0.0) dp[0] = dp[1] = dp[2] = 0.01;
      // Taking a fifth of the Newton step damps overshoot on this strongly curved model, and the
      // limits keep the exponents bounded.
      for (int k = 0; k < 3; ++k) p[k] = Clamp(p[k] + 0.2 * dp[k], 0.01, 8.0);
    }
    cycle_best_diff[cycle] = best_diff;
    for (int k = 0; k < 3; ++k) {
      cycle_best_params[cycle][k] = best_p[k];
      params[k] = best_p[k];
    }
    core::ColourTriple xyz, reached;
    // curve holds the last step tried, which need not be the best one, so the best parameters are
    // evaluated again.
    model.Evaluate(best_p, curve, xyz, reached);
    CopyCurve(curve, spectrum);
    // Shifts the start of the next cycle. From the unchanged best point it would repeat the same
    // steps.
    for (int k = 0; k < 3; ++k) params[k] += 0.05;
  }

  int best_cycle = 0;
  for (int c = 1; c < 10; ++c) {
    // The strict comparison keeps the earlier cycle on a tie.
    if (cycle_best_diff[c] < cycle_best_diff[best_cycle]) best_cycle = c;
  }
  double best[3] = {cycle_best_params[best_cycle][0], cycle_best_params[best_cycle][1],
                    cycle_best_params[best_cycle][2]};
  core::ColourTriple xyz, best_lab;
  double best_diff = model.Evaluate(best, curve, xyz, best_lab);
  CopyCurve(curve, spectrum);

  constexpr double kSteps[8] = {-0.1, -0.05, -0.02, -0.005, 0.1, 0.05, 0.02, 0.005};
  // Skipped when the Newton result is already below 0.1. Otherwise each pass tries the eight steps
  // on each parameter in turn, coarse to fine in each direction.
  for (int pass = 0; pass < 200 && best_diff >= 0.1; ++pass) {
    const double before = best_diff;
    for (int m = 0; m < 3; ++m) {
      for (double step : kSteps) {
        for (;;) {
          double trial[3] = {best[0], best[1], best[2]};
          // The lower limit is 0.001 here, so this stage can go below the 0.01 floor of the Newton
          // steps.
          trial[m] = Clamp(trial[m] + step, 0.001, 8.0);
          core::ColourTriple trial_lab;
          const double diff = model.Evaluate(trial, curve, xyz, trial_lab);
          // A step is repeated while it gains at least 0.0001. That minimum gain ends the loop,
          // and so does a parameter held at its limit, where the trial equals the best point and
          // gains nothing.
          if (best_diff - diff < 0.0001) break;
          best_diff = diff;
          best_lab = trial_lab;
          for (int k = 0; k < 3; ++k) best[k] = trial[k];
          CopyCurve(curve, spectrum);
        }
      }
    }
    // A pass that improved nothing would be repeated identically, so the search stops.
    if (best_diff == before) break;
  }
  difference = best_diff;
  for (int k = 0; k < 3; ++k) lab[k] = best_lab[k];
  // 0 means that no Newton step got below 0.005; spectrum, lab and difference then describe the
  // best point of the refinement.
  return 0;
}

}  // namespace core
