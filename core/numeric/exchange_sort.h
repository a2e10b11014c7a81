#pragma once
// The exchange sort of the lists: for i = 0 .. n-2, for j = i+1 .. n-1, positions i and j
// swap when key(i) > key(j). Equal keys are never exchanged with each other, yet their
// order afterwards is not always their first order; a key that compares false with every
// other (a NaN) never moves.
//
// ExchangeSort gives exactly the order of that double loop without its n^2/2 comparisons:
// within one pass i the swaps happen only at the successive strict minima after i, which a
// tree of range minima finds in logarithmic time. Its cost grows with the number of swaps,
// which is small unless the keys come in falling order.

#include <cstddef>
#include <span>
#include <utility>
#include <vector>

namespace core {

// Sorts `keys` ascending as the double loop does and applies every swap to `order` too
// (the same length). `less(a, b)` must be a strict weak order in which the keys that compare
// false with everything (`fixed(key)`, a NaN) sort after all others.
template <typename Key, typename Less, typename Fixed>
void ExchangeSort(std::span<Key> keys, std::span<int> order, Less less, Fixed fixed) {
  const std::size_t n = keys.size();
  if (n < 2) return;
  std::size_t size = 1;
  while (size < n) size *= 2;
  // tree[node] is the position of the smallest key under the node; n stands for none.
  std::vector<std::size_t> tree(2 * size, n);
  auto better = [&](std::size_t a, std::size_t b) {
    if (a == n) return b;
    if (b == n) return a;
    return less(keys[b], keys[a]) ? b : a;
  };
  for (std::size_t i = 0; i < n; ++i) tree[size + i] = i;
  for (std::size_t node = size - 1; node > 0; --node) tree[node] = better(tree[2 * node], tree[2 * node + 1]);
  auto update = [&](std::size_t pos) {
    for (std::size_t node = (size + pos) / 2; node > 0; node /= 2)
      tree[node] = better(tree[2 * node], tree[2 * node + 1]);
  };
  // The first position at or after `from` whose key is smaller than `v`; n when none.
  auto first_smaller = [&](std::size_t from, const Key& v) {
    std::size_t node = size + from;
    if (from >= n) return n;
    if (less(keys[from], v)) return from;
    // Climb while the subtrees to the right hold nothing smaller, then descend into the first that does.
    while (true) {
      while (node % 2 == 1) {
        node /= 2;
        if (node <= 1) return n;
      }
      ++node;
      const std::size_t m = tree[node];
      if (m != n && less(keys[m], v)) break;
    }
    while (node < size) {
      const std::size_t left = tree[2 * node];
      node = (left != n && less(keys[left], v)) ? 2 * node : 2 * node + 1;
    }
    return node - size;
  };
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (fixed(keys[i])) continue;
    std::size_t j = i;
    while ((j = first_smaller(j + 1, keys[i])) != n) {
      std::swap(keys[i], keys[j]);
      std::swap(order[i], order[j]);
      update(j);
    }
  }
}

// Float and double keys: a NaN is fixed and sorts last.
template <typename Float>
void ExchangeSortNumbers(std::span<Float> keys, std::span<int> order) {
  auto is_nan = [](Float v) { return v != v; };
  ExchangeSort(
      keys, order, [&](Float a, Float b) { return !is_nan(a) && (is_nan(b) || a < b); }, is_nan);
}

}  // namespace core
