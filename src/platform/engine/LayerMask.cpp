/*
 * Keeps the layer names in one process-wide table, guarded by its own mutex, and converts between
 * names, indices and bit masks. GetMask takes the lock once per name through NameToLayer, so a
 * rename on another thread can fall between two lookups.
 */
#include "platform/engine/LayerMask.h"

#include <array>
#include <mutex>

namespace engine {
namespace {

struct LayerNames {
    std::mutex mutex;
    // The built-in layers, then the project's own: "Item" 8 carries the item models' boxes.
    std::array<std::string, LayerMask::kLayerCount> names{
        "Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "", "Item"};
};

LayerNames& Names() {
    static LayerNames names;
    return names;
}

bool InRange(int layer) {
    return layer >= 0 && layer < LayerMask::kLayerCount;
}

}  // namespace

int LayerMask::NameToLayer(const std::string& name) {
    // Unnamed slots hold empty strings, so without this check an empty name would match the first
    // of them.
    if (name.empty()) return -1;
    LayerNames& names = Names();
    std::lock_guard lock(names.mutex);
    // When two layers share a name, the lowest index wins.
    for (int layer = 0; layer < kLayerCount; ++layer) {
        if (names.names[layer] == name) return layer;
    }
    return -1;
}

std::string LayerMask::LayerToName(int layer) {
    if (!InRange(layer)) return {};
    LayerNames& names = Names();
    std::lock_guard lock(names.mutex);
    return names.names[layer];
}

int LayerMask::GetMask(std::initializer_list<std::string> layerNames) {
    unsigned mask = 0;
    for (const std::string& name : layerNames) {
        const int layer = NameToLayer(name);
        // "Default" (0) and "UI" (5) give 1 | 32 = 33. The unsigned 1 keeps the shift for layer 31
        // well defined.
        if (layer >= 0) mask |= 1u << layer;
    }
    return static_cast<int>(mask);
}

void LayerMask::SetLayerName(int layer, std::string name) {
    if (!InRange(layer)) return;
    LayerNames& names = Names();
    std::lock_guard lock(names.mutex);
    names.names[layer] = std::move(name);
}

}  // namespace engine
