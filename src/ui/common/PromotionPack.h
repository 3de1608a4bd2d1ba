#pragma once

// Base of the promotion packs on offer; the packs themselves belong to the monetisation layer.
class PromotionPack {
public:
    enum class PackType { Conditional = 0, Activity = 1 };

    virtual ~PromotionPack() = default;
};
