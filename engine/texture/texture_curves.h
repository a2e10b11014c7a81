#pragma once
// Texture of one effect colorant at any amount, from the texture measured on its
// calibration panels, and the conversions from sparkle intensity and area to a grade.

namespace engine {

// The texture of metallic (class 0) or pearl (class 1) colorant `id` at `amount`: over
// the white substrate in outWhite, over the black one in outBlack, and placed between them
// by `substrateLevel` in outAtSubstrate. The first `count` (at most 10) values are written.
void EffectTextureAt(int effect_class, int id, double amount, double* outAtSubstrate, double* outWhite,
                     double* outBlack, double substrateLevel, int count);

// The factor by which the formula's absorption colorants (absorptionTotal) change texture
// value k of effect colorant `id` at effectTotal, on substrate 0 white or 1 black. Never
// negative.
double EffectTextureTintFactor(int id, int k, double absorptionTotal, double effectTotal, int effect_class,
                               int substrate);

}  // namespace engine
