#pragma once
// What a colorant's primary data hold, by the first values the loader leaves 0 when a panel
// or record is missing. Category and number must be valid (0..3, 0..99).

namespace core {

// The first calibration level's first value (first geometry, first band) over white.
bool ColorantHasSpectra(int category, int r);
// The amount of the first calibration level.
double ColorantFirstAmount(int category, int r);
// Spectra and a first amount: the colorant can take part in a mixture.
bool ColorantUsable(int category, int r);
// Metallic and pearl colorants: the first image-band value of the first level.
bool ColorantHasImageData(int category, int r);

}  // namespace core
