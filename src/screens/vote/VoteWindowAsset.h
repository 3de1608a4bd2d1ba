#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/ComponentRegistry.h"

// What the voting window's asset says of how it starts: `_useFakeData`, the tutorial batch (template field
// "_useFakeData", false unless given). The window reads it each time it is made.
class VoteWindowAsset : public engine::Component {
public:
    bool _useFakeData = false;

    std::shared_ptr<engine::Component> Clone() const override {
        return std::make_shared<VoteWindowAsset>(*this);
    }

    static bool RegisterTemplateFields();
};

ENGINE_REGISTER_COMPONENT(VoteWindowAsset, "VoteWindowAsset")

inline const bool voteWindowAssetFieldsRegistered = VoteWindowAsset::RegisterTemplateFields();
