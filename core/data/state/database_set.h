#pragma once
// DBSetSelector: the formula-database set that every record access, search and database
// image path uses: 0 general, 1 private, 2 user, 10 + n private reading folder n; any other
// value makes every access fail and names no image folder. Written on the user-interface
// thread by the dialogs, loads and searches before they read, and by the search workers
// before each hit they read.

#include <cstdint>

namespace core {

extern std::int16_t DBSetSelector;

// The set chosen for search and display (0 general, 1 private, 2 user), set together with
// DBSetSelector by the database dialogs and by the start-up of the splash editions;
// user-interface thread.
extern std::int16_t DBViewSet;

// The word the database control dialog is given to test at its start; the standard window's
// initialisation clears it. The dialog itself tests nothing at its opening.
extern std::int32_t DBControlStartFlag;

// Puts DBSetSelector back as it was when the scope closes, for a routine that reads hits of
// several sets, each from its own.
class KeptDatabaseSet {
 public:
  KeptDatabaseSet() = default;
  ~KeptDatabaseSet() { DBSetSelector = kept_; }
  KeptDatabaseSet(const KeptDatabaseSet&) = delete;
  KeptDatabaseSet& operator=(const KeptDatabaseSet&) = delete;

 private:
  std::int16_t kept_ = DBSetSelector;
};

}  // namespace core
