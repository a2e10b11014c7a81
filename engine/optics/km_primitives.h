#pragma once
// Kubelka-Munk and surface primitives: reflectance and K/S, R-infinity from readings over
// two backgrounds, a film over a background, the hiding split of a reading, and the
// Saunderson-type surface correction of a measuring geometry. Every operation works on
// one value of one band at one geometry; statuses are 0 for success and -1 for no
// solution, with results written through out-arguments.

namespace engine {

// 0 the full Saunderson form, 1 the internal reflection term only (what the system uses),
// 2 the external term without the (1 - k1) factor.
using SurfaceCorrectionVariant = int;
// 0 measured to internal (removes the surface), 1 internal to measured (adds it).
using SurfaceCorrectionDirection = int;

// Direction 0: reflectance to K/S (form 0) or absorbance (form 1); direction 1 back.
// A value of 0 or below gives 0 in every direction and form.
double KubelkaMunkConvert(double value, int direction, int form);

// The same for reflectances above 1 and negative K/S, without the guard at 0.
double KubelkaMunkConvertSigned(double value, int direction, int form);

// Adds (direction 1) or removes (direction 0) the surface reflection of geometry g.
double SaundersonCorrect(double reflectance, int geometry, SurfaceCorrectionVariant variant,
                         SurfaceCorrectionDirection direction);
// The name the solid models and their constants use; the same operation.
double SaundersonCorrectSolid(double reflectance, int geometry, SurfaceCorrectionVariant variant,
                              SurfaceCorrectionDirection direction);

// R-infinity of a film read as rw over a background of reflectance rgw and rb over rgb.
// On -1 r_infinity is not written (the negative-R∞ case excepted, which writes it).
int RInfinityFromTwoBackgrounds(double rw, double rb, double rgw, double rgb, double* r_infinity);

// RInfinityFromTwoBackgrounds without its rule for equal readings.
int RInfinityFromTwoBackgroundsStrict(double rw, double rb, double rgw, double rgb, double* r_infinity);

// The hyperbolic Kubelka-Munk film of S·X and K·X over a background rg. No guards.
double KubelkaMunkLayerReflectance(double sx, double kx, double rg);

// The reading rw over rgw and rb over rgb split into a fraction f hiding completely with
// reflectance rc and a part showing the background.
int HidingFractionFromTwoBackgrounds(double rw, double rb, double rgw, double rgb, double* f, double* rc);

// The film reflectance of every reflectance model: S and K per unit amount, amount x,
// background rg. Non-positive S, K or R-infinity leave the background unchanged.
double LayerReflectanceOverBackground(double s, double k, double x, double rg);

// Fills GeometryPathFactorTables for the current geometries.
void ComputeGeometryPathFactors();

}  // namespace engine
