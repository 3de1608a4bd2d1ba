/*
 * The set decides whether an id is new; only then does the vector record its position.
 */
#include "game/player/InsertionOrderedIds.h"

bool InsertionOrderedIds::insert(int32_t id) {
    if (!_held.insert(id).second) return false;
    _order.push_back(id);
    return true;
}
