/*
 * Groups two values of independent types, such as an edge's source and target ids.
 */
#pragma once

namespace forcegraph {

template <class T, class U>
struct Pair {
    T first;
    U second;
};

}  // namespace forcegraph
