#pragma once
// The reference colours of the weighing edition by name: each entry the 64-character name of
// a record of the edition's reference colour file and that record's number, sorted by name.
// Filled by the edition's start-up on the user-interface thread, read by its main window.
// Entries past the file's records are all zero (an empty name).

#include <cstdint>

namespace core {

inline constexpr int kReferenceColourEntries = 3000;
inline constexpr int kReferenceColourNameSize = 64;

struct ReferenceColourEntry {
  char name[kReferenceColourNameSize];
  std::int32_t number;
};

extern ReferenceColourEntry ReferenceColourList[kReferenceColourEntries];

}  // namespace core
