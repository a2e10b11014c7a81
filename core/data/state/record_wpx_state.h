#pragma once
// What the weighing edition's database record dialog keeps of its search.

#include <cstdint>

namespace core {

// The kind word of each candidate that the search loaded (the leading digits of the entry's
// first 16-character extra header item), which a save writes back.
extern std::int16_t CandidateKindWord[100];

}  // namespace core
