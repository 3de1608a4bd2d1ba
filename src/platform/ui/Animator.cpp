/*
 * Keeps animation parameters and per-layer states in maps and reads them back. Reading a name or
 * layer that was never set gives false, zero or an empty text and adds no entry. Play replaces a
 * layer's whole record, and its time stays as given until the next Play.
 */
#include "platform/ui/Animator.h"

namespace engine {
namespace {

template <class Map>
typename Map::mapped_type ValueOr(const Map& map, const std::string& name,
                                  typename Map::mapped_type fallback) {
    const auto found = map.find(name);
    return found == map.end() ? fallback : found->second;
}

}  // namespace

bool Animator::GetBool(const std::string& name) const {
    return ValueOr(bools_, name, false);
}
int Animator::GetInteger(const std::string& name) const {
    return ValueOr(ints_, name, 0);
}
float Animator::GetFloat(const std::string& name) const {
    return ValueOr(floats_, name, 0.0f);
}
bool Animator::IsTriggerSet(const std::string& name) const {
    return ValueOr(triggers_, name, false);
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    // Only Play folds negative layers into 0; the readers look up the layer as given, so state
    // played on -1 is read back from 0.
    layers_[layer < 0 ? 0 : layer] = {stateName, normalizedTime};
}

std::string Animator::CurrentStateName(int layer) const {
    const auto found = layers_.find(layer);
    return found == layers_.end() ? std::string() : found->second.state;
}

float Animator::NormalizedTime(int layer) const {
    const auto found = layers_.find(layer);
    return found == layers_.end() ? 0.0f : found->second.normalizedTime;
}

}  // namespace engine
