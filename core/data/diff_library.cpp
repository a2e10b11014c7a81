/*
 * Loads the colour-difference library at run time and shares it between all users in the process.
 * Each BykDiffCalculationLib object counts as one user of a single binding; the first to succeed
 * in opening the library resolves its calls, and the last to go releases it. The member calls
 * fetch a function pointer from the binding and answer kDiffLibraryAbsent when it is null. The
 * free functions at the end go through DiffLibraryHolder to the same members.
 */
#include "core/data/diff_library.h"

#include <mutex>
#include <optional>

#include "core/data/global_objects.h"
#include "platform/dynlib/dynlib.h"

namespace core {

namespace {

using DiffCall = int(const std::uint8_t*, const std::uint8_t*, const std::uint8_t*, const std::uint8_t*,
                     const std::uint8_t*, const std::uint8_t*, std::uint8_t*, const char*);
using SFactorCall = int(const float*, std::uint16_t, std::uint16_t, std::uint8_t*);
using VersionCall = int(std::int32_t);
using OptionsCall = int(std::uint16_t, std::int32_t);

// The one binding behind every wrapper object; the objects themselves hold no data. The function
// pointers are valid only while `library` holds a value.
struct Binding {
  // Measurement workers and windows open and close the library at the same time; an unguarded
  // count could unload it under a caller still using it.
  std::mutex mutex;
  // Counts living wrapper objects, including those whose attempt to load failed.
  int users = 0;
  std::optional<platform::dynlib::Library> library;
  DiffCall* calc_difference = nullptr;
  DiffCall* calc_difference_from_lab = nullptr;
  SFactorCall* calc_sfactors = nullptr;
  VersionCall* get_math_version = nullptr;
  OptionsCall* get_weighted_options = nullptr;
  OptionsCall* can_calc_sfactors = nullptr;
};

// A function-local static is built on first use, and C++ makes that safe when several threads
// arrive together. It also spares objects built during static initialisation from depending on the
// order of source files.
Binding& State() {
  static Binding b;
  return b;
}

}  // namespace

// The lock covers both the count and the load, so two threads cannot both find the library missing
// and open it twice.
BykDiffCalculationLib::BykDiffCalculationLib() {
  Binding& b = State();
  std::lock_guard lock(b.mutex);
  // Counted before the load is tried, because the destructor takes one off whether or not the load
  // succeeded.
  ++b.users;
  if (b.library) return;
  b.library = platform::dynlib::Library::Open("BykDiffCalculation.dll");
  // All pointers are still null on this way out, so the calls answer 100, and the next
  // construction tries again.
  if (!b.library) return;
  // The names must match the library's exports exactly, and the signatures given here are not
  // checked against it.
  b.get_math_version = b.library->Function<VersionCall>("GetMathVersion");
  b.get_weighted_options = b.library->Function<OptionsCall>("GetWeightedOptions");
  b.calc_difference = b.library->Function<DiffCall>("CalcDifference");
  b.calc_difference_from_lab = b.library->Function<DiffCall>("CalcDifferenceFromLab");
  b.can_calc_sfactors = b.library->Function<OptionsCall>("CanCalcSFactors");
  b.calc_sfactors = b.library->Function<SFactorCall>("CalcSFactors");
}

// With two objects alive, destroying one brings the count from 2 to 1 and leaves the library
// loaded; destroying the other reaches 0 and releases it.
BykDiffCalculationLib::~BykDiffCalculationLib() {
  Binding& b = State();
  std::lock_guard lock(b.mutex);
  // The decrement stands first in the condition so that it happens even when no library was ever
  // loaded.
  if (--b.users > 0 || !b.library) return;
  // Pointers into the library are cleared before it is released, so that a later construction
  // whose load fails finds them null and not dangling.
  b.calc_difference = b.calc_difference_from_lab = nullptr;
  b.calc_sfactors = nullptr;
  b.get_math_version = nullptr;
  b.get_weighted_options = b.can_calc_sfactors = nullptr;
  b.library.reset();
}

// Static, so asking needs no object and adds no user.
bool BykDiffCalculationLib::Loaded() { return State().library.has_value(); }

// The calling object is itself counted as a user, so another object's destructor cannot bring the
// count to 0 during the call. The same holds for the other member calls.
int BykDiffCalculationLib::GetMathVersion(std::int32_t value) const {
  VersionCall* call = State().get_math_version;
  return call ? call(value) : kDiffLibraryAbsent;
}

int BykDiffCalculationLib::GetWeightedOptions(std::uint16_t kind, std::int32_t value) const {
  OptionsCall* call = State().get_weighted_options;
  return call ? call(kind, value) : kDiffLibraryAbsent;
}

int BykDiffCalculationLib::CanCalcSFactors(std::uint16_t kind, std::int32_t value) const {
  OptionsCall* call = State().can_calc_sfactors;
  return call ? call(kind, value) : kDiffLibraryAbsent;
}

// When the pointer is null nothing is written to `result`, so the caller must check for 100 before
// reading it.
int BykDiffCalculationLib::CalcDifference(const std::uint8_t* options, const std::uint8_t* sfactors,
                                          const std::uint8_t* colour1, const std::uint8_t* tolerance1,
                                          const std::uint8_t* colour2, const std::uint8_t* tolerance2,
                                          std::uint8_t* result, const char* installation) const {
  DiffCall* call = State().calc_difference;
  return call ? call(options, sfactors, colour1, tolerance1, colour2, tolerance2, result, installation)
              : kDiffLibraryAbsent;
}

// Has the same parameters as CalcDifference and differs only in the library entry it calls.
int BykDiffCalculationLib::CalcDifferenceFromLab(const std::uint8_t* options, const std::uint8_t* sfactors,
                                                 const std::uint8_t* colour1, const std::uint8_t* tolerance1,
                                                 const std::uint8_t* colour2, const std::uint8_t* tolerance2,
                                                 std::uint8_t* result, const char* installation) const {
  DiffCall* call = State().calc_difference_from_lab;
  return call ? call(options, sfactors, colour1, tolerance1, colour2, tolerance2, result, installation)
              : kDiffLibraryAbsent;
}

// On 100 `sfactors` is left as the caller passed it.
int BykDiffCalculationLib::CalcSFactors(const float* lab, std::uint16_t count, std::uint16_t mask,
                                        std::uint8_t* sfactors) const {
  SFactorCall* call = State().calc_sfactors;
  return call ? call(lab, count, mask, sfactors) : kDiffLibraryAbsent;
}

// An answer of 100 can arise at two levels: here when there is no holder, or in the member when
// the holder exists but its library did not load.
int ForwardCalcDifference(const std::uint8_t* options, const std::uint8_t* sfactors, const std::uint8_t* colour1,
                          const std::uint8_t* tolerance1, const std::uint8_t* colour2, const std::uint8_t* tolerance2,
                          std::uint8_t* result, const char* installation) {
  if (!DiffLibraryHolder) return kDiffLibraryAbsent;
  return DiffLibraryHolder->CalcDifference(options, sfactors, colour1, tolerance1, colour2, tolerance2, result,
                                           installation);
}

int ForwardCalcDifferenceFromLab(const std::uint8_t* options, const std::uint8_t* sfactors, const std::uint8_t* colour1,
                                 const std::uint8_t* tolerance1, const std::uint8_t* colour2,
                                 const std::uint8_t* tolerance2, std::uint8_t* result, const char* installation) {
  if (!DiffLibraryHolder) return kDiffLibraryAbsent;
  return DiffLibraryHolder->CalcDifferenceFromLab(options, sfactors, colour1, tolerance1, colour2, tolerance2, result,
                                                  installation);
}

int ForwardCalcSFactors(const float* lab, std::uint16_t count, std::uint16_t mask, std::uint8_t* sfactors) {
  if (!DiffLibraryHolder) return kDiffLibraryAbsent;
  return DiffLibraryHolder->CalcSFactors(lab, count, mask, sfactors);
}

}  // namespace core
