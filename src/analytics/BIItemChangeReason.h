#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "analytics/BIBase.h"

// Reports a change of gem, cash, energy or a decor item count. Main thread only.
class BIItemChangeReason : public BIBase {
public:
    // `amount` is the signed change; an absent data text is sent empty.
    static void SetData(BiEventHome::ItemChangeReason itemChangeReason, BiEventHome::GamePosition position,
                        BiEventHome::Item item, int64_t amount, uint64_t current, uint32_t roomId,
                        BiEventHome::FurnitureType decorType, uint32_t decorId,
                        const std::optional<std::string>& data1 = std::nullopt,
                        const std::optional<std::string>& data2 = std::nullopt,
                        const std::optional<std::string>& data3 = std::nullopt);
};
