#pragma once
// The automatic colorant selection for a new formulation: from the target's spectra, the
// statistics of its analysed sample image (CapturedImageStats) and the colorants' mixing loci
// it proposes the target's effect class, the Combination numbers and the selection state of
// every colorant per category and coat, and fills CaptureScores. Synchronous, on the
// user-interface thread; no files, no messages.

#include <cstdint>

namespace engine {

// What the selection writes into the caller's working copies, by ColorantCategory
// (absorption, metallic, pearl, flop control): the Combination number of coat 0 and coat 1,
// and the ColorantSelectionState of numbers 0..99 in coat 0 (entries 0..99) and coat 1
// (100..199): 0 not used, 1 may be used, 2 must be used.
struct ColorantSelectionDraft {
  std::int16_t combination[4][2];
  std::int32_t states[4][200];
};

// Dispatches on the current work's CoatType to the member of its coat: two-coat (0, 1, 2),
// three-coat (4, 5, 109), candy (6, 7), multi-layer (108) and solid (3), one algorithm with a
// profile per member. False, with nothing written, for other types.
//
// Without a standard black the target's tint direction has no origin: the tint and direction
// matches are left out (their scores stay 0 and they mark nothing) and no colorant is made
// essential. Without an image plane count the effect class comes from the spectra.
bool AutoSelectColorants(ColorantSelectionDraft& draft);

// The correction's selection: the same algorithm on the current work's target, written into
// the lower coat of `selection_work` (its ColorantCounts and SelectionStates 0..3); the upper
// coat is left as it is. The score rows hold five geometries and the total in column 5, so
// an instrument with more geometries is judged on its first five.
void AutoSelectColorantsAlt(int selection_work);

// The member of `coat_type`, whatever the current work's; nothing for a type without one.
void AutoSelectColorantsForCoatType(int coat_type, ColorantSelectionDraft& draft);

}  // namespace engine
