/*
 * Groups three values of independent types, such as two end ids and edge data.
 */
#pragma once

namespace forcegraph {

template <class T, class U, class V>
struct Triple {
    T first;
    U second;
    V third;
};

}  // namespace forcegraph
