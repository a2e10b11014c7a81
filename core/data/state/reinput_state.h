#pragma once
// What the re-input dialogs keep between openings.

namespace core {

// "Labo Size Display": lives across openings, shown only by its lamp.
extern int LaboSizeDisplay;

}  // namespace core
