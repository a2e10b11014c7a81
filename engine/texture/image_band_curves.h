#pragma once
// The image bands of one effect colorant at any amount, from the calibration panels the
// laboratory measured at three amounts over a black and a white substrate, and the factor
// by which the formula's absorption (tint) colorants change one band, from the colorant's
// two tint-mix panels.
//
// The calibration data hold image tables for image angles 0 and 1 only: image angle 2 has
// no curve (all bands 0) and no tint factor (1).

namespace engine {

// Class 0 metallic, 1 pearl; statistics row (callers pass 3, the colour distance); image
// angle 0 or 1; the colorant's seven band values at `amount` over white and over black,
// and placed between them by the substrate reflectance.
void EffectImageBandsAt(int effect_class, int row, int image_angle, int id, double amount, double substrate_reflectance,
                        double at_substrate[7], double over_white[7], double over_black[7]);

// The factor for band `band` of colorant `id` at image angle 0 or 1 with absorption total
// A and effect total E, over substrate 0 black or 1 white; kind 0 uses the tint-mix panels,
// kind 1 none. 1 for a colorant without usable tint-mix data.
double EffectTintFactor(int id, int band, int image_angle, double absorption_total, double effect_total,
                        int effect_class, int substrate, int kind);

}  // namespace engine
