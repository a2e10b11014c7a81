#pragma once
// The exchange sort of the lists: for i = 0 .. n-2, for j = i+1 .. n-1, positions i and j
// swap when key(i) > key(j). Equal keys are never exchanged with each other, yet their
// order afterwards is not always their first order; a key that compares false with every
// other (a NaN) never moves.
//
// It swaps about n^2 / 4 times on keys in no order, so no shortcut through the search for the
// next smaller key pays; this is the double loop itself. Texts are sorted through their ranks
// (equal texts, equal ranks), which compare as the texts do and cost one integer comparison.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <utility>
#include <vector>

namespace core {

// Sorts `keys` ascending as the double loop does and applies every swap to `order` too (the
// same length). Key is a number type.
//
// Position i is held in a register through its pass instead of being stored and reloaded at
// every exchange; that alone makes the loop about three times as fast. (Selects by masks or
// eight passes interleaved are slower: after the first passes the exchanges come in runs a
// branch predictor follows well.)
template <typename Key>
void ExchangeSortNumbers(std::span<Key> keys, std::span<int> order) {
  const std::size_t n = keys.size();
  Key* const k = keys.data();
  int* const o = order.data();
  for (std::size_t i = 0; i + 1 < n; ++i) {
    Key c = k[i];
    int oc = o[i];
    for (std::size_t j = i + 1; j < n; ++j) {
      const Key x = k[j];
      const int ox = o[j];
      const bool swap = c > x;  // a NaN on either side compares false
      k[j] = swap ? c : x;
      o[j] = swap ? oc : ox;
      c = swap ? x : c;
      oc = swap ? ox : oc;
    }
    k[i] = c;
    o[i] = oc;
  }
}

// NUL-terminated texts in byte order (shorter prefix first), through their ranks.
inline void ExchangeSortTexts(std::span<const char* const> texts, std::span<int> order) {
  const std::size_t n = texts.size();
  std::vector<std::size_t> by_text(n);
  for (std::size_t i = 0; i < n; ++i) by_text[i] = i;
  std::sort(by_text.begin(), by_text.end(),
            [&](std::size_t a, std::size_t b) { return std::strcmp(texts[a], texts[b]) < 0; });
  std::vector<std::int32_t> rank(n);
  std::int32_t r = 0;
  for (std::size_t k = 0; k < n; ++k) {
    if (k > 0 && std::strcmp(texts[by_text[k - 1]], texts[by_text[k]]) != 0) ++r;
    rank[by_text[k]] = r;
  }
  ExchangeSortNumbers<std::int32_t>(rank, order);
}

}  // namespace core
