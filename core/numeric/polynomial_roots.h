#pragma once
// Complex numbers and the polynomial root finder that the Munsell value and the PCCS
// saturation solve their polynomials with.

namespace core {

struct Complex {
  double re = 0.0;
  double im = 0.0;
};

Complex MakeComplex(double re, double im);
Complex ComplexAdd(Complex a, Complex b);
Complex ComplexSubtract(Complex a, Complex b);
Complex ComplexMultiply(Complex a, Complex b);
// (1, 0) when a and b are equal in both parts, (0, 0) when b is zero, else a / b.
Complex ComplexDivide(Complex a, Complex b);
double ComplexAbs(Complex a);
Complex ComplexExp(Complex a);
// 1 when both parts are equal, else 0.
int ComplexEqual(Complex a, Complex b);
// Horner: coefficients[0] is the highest degree, n the degree.
Complex EvaluatePolynomial(const Complex* coefficients, int n, Complex z);

inline constexpr int kDkaConverged = 0;
inline constexpr int kDkaNotConverged = -1;
inline constexpr int kDkaOutOfMemory = 997;
inline constexpr int kDkaIllegalParameter = 999;

// Durand-Kerner iteration with Aberth's starting values. `coefficients` holds n + 1
// values, highest degree first; the roots go to roots[1..n] (the array holds n + 1).
// Converged when every correction of a sweep is at most `eps`. Diagnostics go to the
// standard error stream. Returns one of the kDka codes.
int dka(const Complex* coefficients, Complex* roots, int n, double eps, int max_iterations);

}  // namespace core
