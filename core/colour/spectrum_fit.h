#pragma once
// A plausible reflectance curve for a colour: a three-parameter absorption model whose
// parameters are fitted so that the curve's colour matches a target L*a*b*.

namespace core {

// The basis absorption curves A, B, C at 400..700 nm in 10 nm steps.
extern const double BasisAbsorptionTables[3][31];

// R_i = 3.7 · 0.1^((A_i·p0 + B_i·p1 + C_i·p2) · weight_i) for the calculation bands of the
// measuring conditions; values beyond them are not touched.
void BasisSpectrumFromParameters(double p0, double p1, double p2, double* spectrum, const double* weights);

// Fits the parameters (in: the start point; out: the converged point, else the last
// cycle's result + 0.05) so that the model's colour under the current work's illuminant
// and observer matches `lab` (in: the target; out: the L*a*b* reached). `spectrum`
// receives the best curve and `difference` its ΔE*ab. 1 when a Newton cycle reached a
// difference below 0.005, else 0.
int FitSpectrumToLab(double lab[3], double* spectrum, double params[3], const double* weights, double& difference);

}  // namespace core
