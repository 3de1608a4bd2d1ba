#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/engine/Ref.h"
#include "platform/engine/Transform.h"

// The bones of a loaded model by exact (case-sensitive) name; the first transform of a name wins.
class Skeleton {
public:
    // No bones at all.
    Skeleton() = default;
    // Each present transform under its name, in array order.
    explicit Skeleton(const std::vector<engine::Ref<engine::Transform>>& bones);

    // Null when there is no such bone (or no bones at all).
    engine::Ref<engine::Transform> GetBone(const std::string& name) const;

private:
    std::unordered_map<std::string, engine::Ref<engine::Transform>> _bones;
};
