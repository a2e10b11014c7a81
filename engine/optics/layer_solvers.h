#pragma once
// Closed-form solvers for a calibration film: its S·X and K·X, R-infinity or hiding split
// from its readings over backgrounds of known reflectance, and the variants of the
// film-over-background formula. Rw and Rb are the readings over a white and a black
// background of reflectance Gw and Gb. Statuses: 0 success, -1 no solution.

namespace engine {

// The Kubelka formula for S·X from R-infinity and one reading: pair 0 uses (Rw, Gw),
// pair 1 (Rb, Gb). A non-positive ratio writes 0 to both outputs and returns -1.
int KubelkaMunkLayerConstants(double rw, double rb, double gw, double gb, double r_infinity, double* sx, double* kx,
                              int pair);

// R-infinity from the two readings, then the white-pair formula. On -1 both outputs are 0.
int KubelkaMunkLayerConstantsFromTwoBackgrounds(double rw, double rb, double gw, double gb, double* sx, double* kx);

// The same without the rule for equal readings, and -1 for a negative R-infinity.
int KubelkaMunkLayerConstantsStrict(double rw, double rb, double gw, double gb, double* sx, double* kx);

// Mode 0: R-infinity into `first`; mode 1: the hiding split, covered reflectance into
// `first` and the fraction into `second`. The black-side values are first limited to the
// white-side ones. Another mode returns 0 and writes nothing.
int RInfinityOrHidingFraction(double a, double b, double c, double d, double* first, double* second, int mode);

// S·X and K·X fitted to two readings by a coarse grid and a relative refinement.
void FitLayerConstantsByGrid(double reading_a, double reading_b, double background_a, double background_b, double* sx,
                             double* kx);

// The amount of film (0..10) that turns the background into the target reading.
int LayerAmountForReading(double target, double background, double s, double k, double* amount);

// Variants of LayerReflectanceOverBackground.
double LayerReflectanceOverBackgroundExp(double s, double k, double x, double rg, double amount_exponent,
                                         double hiding_exponent);
double LayerReflectanceOverBackgroundDamped(double s, double k, double x, double rg);
double BackgroundUnderLayer(double s, double k, double x, double reading);
double BackgroundUnderLayerDamped(double s, double k, double x, double reading);
// Per band of the calculation band count.
void LayerReflectanceOverBackgroundBands(const double* s, const double* k, const double* x, double* out,
                                         const double* background);
// Per geometry of the geometry count (arrays of 10).
int KubelkaMunkLayerOverGeometries(const double* s, const double* k, const double* x, const double* background,
                                   double* out);
double LayerTransmissionOverBackground(double s, double k, double x, double rg);
double BackgroundUnderKubelkaMunkLayer(double s, double k, double x, double reading);

}  // namespace engine
