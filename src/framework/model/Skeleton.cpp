/*
 * Indexes a model's bones by name for lookup; null bones are skipped, and an unknown name gives a
 * null Ref.
 */
#include "framework/model/Skeleton.h"

#include "framework/DebugUtil.h"

Skeleton::Skeleton(const std::vector<engine::Ref<engine::Transform>>& bones) {
    _bones.reserve(bones.size());
    for (const engine::Ref<engine::Transform>& bone : bones) {
        if (!bone) continue;
        // An existing entry is left alone, so the first bone of a name wins and later ones are
        // only logged.
        if (!_bones.emplace(bone->Name(), bone).second) {
            MirelSDK::DebugUtil::Log(
                "Skeleton Add Bone, a bone has already been collected with same name : " + bone->Name());
        }
    }
}

engine::Ref<engine::Transform> Skeleton::GetBone(const std::string& name) const {
    const auto found = _bones.find(name);
    return found == _bones.end() ? engine::Ref<engine::Transform>() : found->second;
}
