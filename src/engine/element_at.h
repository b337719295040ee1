#pragma once
// Element access by an index that comes from outside the list: scene data, a save record, a counter. Such an
// index may be negative or past the end; these say so instead of indexing out of range.
#include <concepts>
#include <cstddef>
#include <iterator>
#include <type_traits>

namespace citydrive {

/// Whether `index` names an element of `list`.
template <class List, std::integral I>
constexpr bool InRange(const List& list, I index) {
    if constexpr (std::is_signed_v<I>) {
        if (index < 0) return false;
    }
    return static_cast<size_t>(index) < std::size(list);
}

/// The element at `index`, or `fallback` (a value-initialised element: null for pointers) when there is none.
template <class List, std::integral I>
auto ValueAt(const List& list, I index, typename List::value_type fallback = {}) ->
    typename List::value_type {
    return InRange(list, index) ? list[static_cast<size_t>(index)] : fallback;
}

}  // namespace citydrive
