#pragma once
// Services of higher subsystems that the colour science calls: the matrix inversion of the
// formulation maths and the basis spectrum of the appearance model. The colour science
// sits below them, so each is reached through a hook that its owner installs at start-up
// (engine::InstallMatrixInversion, appearance::InstallBasisSpectrum).

namespace core {

// `InvertMatrix6`: n ≤ 6, row stride 6; 0 with the inverse in `destination`, -1 for a
// singular matrix. Without an installed inverter it returns -1 and writes nothing.
using MatrixInverter = int (*)(int n, const double* source, double* destination);
void InstallMatrixInverter(MatrixInverter inverter);
int InvertMatrix6(int n, const double* source, double* destination);

// `BasisSpectrumFromParameters`: the model curve of a parameter triple over band weights.
// Returns false, writing nothing, when no builder is installed.
using BasisSpectrumBuilder = void (*)(double p0, double p1, double p2, double* curve, const double* weights);
void InstallBasisSpectrumBuilder(BasisSpectrumBuilder builder);
bool BasisSpectrumFromParameters(double p0, double p1, double p2, double* curve, const double* weights);

}  // namespace core
