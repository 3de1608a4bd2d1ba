#pragma once

#include <cstdint>
#include <string>

#include "ui/PopupSubSystem.h"
#include "ui/common/PromotionPack.h"

// The queue of automatic popups.
class UIPopupManager {
public:
    // One queue entry.
    struct PopupData {
        PopupSubSystem::PopupType type = PopupSubSystem::PopupType::LevelUp;
        // The new level of a level-up entry, 0 otherwise.
        uint32_t level = 0;
        // Lower shows first.
        int32_t priority = 0;
        PromotionPack::PackType promotionType = PromotionPack::PackType::Conditional;

        std::string ToString() const;
    };
};
