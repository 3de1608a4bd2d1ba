/*
 * Instantiates the simulation for both vector kinds, matching the extern declarations in the
 * header.
 */
#include "screens/forcegraph/simulation/ForceDirected.h"

namespace forcegraph {

template class ForceDirected<FDGVector2>;
template class ForceDirected<FDGVector3>;

}  // namespace forcegraph
